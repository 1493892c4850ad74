/*
 * Turns per-vintage simulation results into weighted annual records and load shapes, each stored
 * under a weighted ImpactID. The three public entry points differ in the Kind they pass to
 * RunClassicWeighting, which opens the missing-inputs file, reads the table layout and lets one
 * ClassicWalk loop from buildings and TechIDs down to pairs of a base case and "Msr". The loops
 * hand state down through members: the weight table is read first, then summed, and the sum scales
 * the inputs as they are added up. The layout must be read before the walk, and the closing
 * display relies on state the walk has set.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TimeStamps.h"
#include "controller/results/ResultsLog.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "loadshape-contract/HourlyFile.h"
#include "platform/StringUtil.h"

// The single-mode weightings: by climate zone in the "vintage" mode, by
// climate zone in one given mode, and by utility territory over all selected
// climate zones. Each weighted ImpactID is read, summed and written on its own.

namespace {

using weighting_run::SetField;

using weighting_core::kMinWeightSum;

// Kept in the anonymous namespace, so it travels through RunClassicWeighting as a plain int and is
// cast back there. A new kind needs a look at each switch and each test on kind_, as many tests
// treat two of the kinds alike.
enum class Kind { ClimateZone, ClimateZoneMode, Territory };

// Holds the state of one run. The nested loops keep the current utility, vintages, weights and
// sums in members, so the inner methods work only when called from the outer ones in that order.
class ClassicWalk : weighting_run::WalkOutputs {
public:
    ClassicWalk(CWeightImpacts& w, weighting_core::Counters& counters, Kind kind, int mode, CFile* log,
                bool onlyUpdateOutdated)
        : w_(w),
          n_(counters),
          kind_(kind),
          mode_(mode),
          log_(log),
          onlyUpdateOutdated_(onlyUpdateOutdated),
          level_(w.m_iLogLevel) {
        weighting_run::ReadSelections(w_.m_RunID, bldgs_, zones_, cases_, techIDs_, utilities_, lists_);
        total_ = weighting_run::ImpactIDTotal(bldgs_, zones_, cases_, techIDs_);
        // Measured in TechIDs times buildings, not ImpactIDs: 3 buildings and 40 TechIDs give 120.
        // The time estimate of the one-mode weighting is made from this.
        totalPairs_ = static_cast<int>(techIDs_.size() * bldgs_.size());
        // One entry makes the utility loop in Walk run exactly once for the two climate-zone
        // kinds; an empty list would skip the walk altogether.
        if (kind_ != Kind::Territory) utilities_ = {""};
    }

    // The field layout of annual_sim; a failure is logged and the run goes
    // on with what was read.
    void ReadLayout() {
        // Without a store there is no layout to read, and both records stay as they were
        // constructed.
        if (!w_.m_pGlobal) return;
        const weighting_run::TableLayout layout =
            weighting_run::ReadTableLayout(*w_.m_pGlobal, DatabaseNames::AnnualSim, &w_.m_errorLogFile, level_);
        if (kind_ != Kind::ClimateZone) {
            const char* name = kind_ == Kind::Territory ? "AddIOUTerrWeightsToDbase" : "AddCZWeightsToDbase";
            if (!layout.typesOK)
                ::LogAbove(level_, 1, log_,
                           plat::Format("GetFieldTypes In %s Failed to read getfield types  for "
                                        "cSummingImpactsTableRecord ImpactID %s with exception %s \n",
                                        name, "", layout.typesError.c_str()));
            if (!layout.namesOK)
                ::LogAbove(level_, 1, log_,
                           plat::Format("GetFieldNames In %s Failed to read getfield names  for "
                                        "cSummingImpactsTableRecord ImpactID %s with exception %s \n",
                                        name, "", layout.namesError.c_str()));
        }
        // The input and the sum get the same types and names, since Write later copies string
        // fields from one to the other.
        input_ = CImpactsTableRecord(layout.types, layout.names);
        sum_.record = CImpactsTableRecord(layout.types, layout.names);
    }

    // Whether a weighted ImpactID was left out for a missing weight.
    bool MissedWeights() const { return missedWeights_; }

    int Total() const { return total_; }
    bool ParsesOK() const { return parsesOK_; }

    // False after a cancel or a failed missing-inputs file.
    bool Walk(weighting_run::RunWindow& window, weighting_run::MissingInputsFile& missing, CStatusText* status,
              CStatusText* timeText, CProgressBar* progress, std::time_t start) {
        // Hands the outputs and the start time to the base class. The progress display, the
        // missing-inputs writing and ShowEnd depend on them, so this comes before the loops.
        Attach(window, missing, status, timeText, progress, start);
        for (const std::string& utility : utilities_) {
            utility_ = utility;
            for (size_t bi = 0; bi < bldgs_.size(); ++bi) {
                const std::string& bldg = bldgs_[bi];
                // The one-mode weighting passes over buildings without inputs. A null store also
                // skips the building here, which is what lets Measure dereference m_pGlobal for
                // this kind without a test of its own.
                if (kind_ == Kind::ClimateZoneMode &&
                    (!w_.m_pGlobal || !weighting_run::BuildingTypeHasInputs(*w_.m_pGlobal, w_.m_RunID, bldg,
                                                                            &w_.m_errorLogFile, level_)))
                    continue;
                // The vintages belong to the building and give the columns of weights_, so they
                // are set before Measure leads to a new weight table being read.
                vintages_ = weighting_run::InputVintages(w_.m_RunID, bldg, standard_);
                for (const std::string& techID : techIDs_) {
                    // Counts the pairs of the buildings already finished, so it moves in steps of
                    // a whole building: with 40 TechIDs it stays at 80 throughout the third
                    // building (bi = 2). It starts again for another utility, but its one reader
                    // is the one-mode progress text, where the utility loop has a single pass.
                    donePairs_ = static_cast<int>(bi * techIDs_.size());
                    if (!Measure(bldg, techID)) return false;
                }
            }
        }
        return true;
    }

    // Call it after Walk, because the elapsed time is measured from the start time that Walk
    // attached.
    void ShowEnd(CStatusText* status, CStatusText* timeText, CProgressBar* progress, std::time_t now) {
        // Brought up to date first, since Remaining and ShowPercent work from n_.total and
        // ShowProgress refreshes it only at some counts.
        n_.total = n_.Done();
        const double elapsed = weighting_run::ElapsedMinutes(now, start_);
        std::string head = plat::Format("Completed,Total Number Of ImpactIDs = %d \n", total_);
        std::string time;
        switch (kind_) {
            case Kind::ClimateZone:
                time = "Adding ClimateZone/Vintage Weights To mysql database" +
                       plat::Format("Elapsed Time = %8.2f mins, Finished AddCZWeightsToDatabasemins \r\n", elapsed);
                break;
            case Kind::Territory:
                head = plat::Format("Completed, Total Number Of ImpactIDs = %d \n", total_);
                time = "Adding IOU Territory Weighted Impacts To mysql database" +
                       plat::Format("Elapsed Time = %8.2f mins, Estimated Additional Time To Finish = %8.2f mins \n",
                                    elapsed, Remaining(elapsed));
                break;
            case Kind::ClimateZoneMode:
                time = "Adding ClimateZone/Vintage Weights To mysql database \nWtgMode =  Finished \n" +
                       plat::Format("Elapsed Time = %8.2f mins \n", elapsed);
                break;
        }
        if (status) status->SetWindowText(head + Counts());
        ShowPercent(progress);
        if (timeText) timeText->SetWindowText(time);
    }

private:
    std::string Counts() const {
        return plat::Format("Number Of ImpactIDs Complete = %d \n", n_.complete) +
               plat::Format("Number Of ImpactIDs Missing = %d \n", n_.missing) +
               plat::Format("Number Of ImpactIDs Not Applicable = %d \n", n_.notApplicable);
    }

    void ShowPercent(CProgressBar* progress) const {
        // The factor 100.0 makes this a floating-point division, and the cast cuts off the
        // fraction: 1 of 3 shows 33. A run with a total of zero shows 0 instead of dividing by it.
        if (progress) progress->SetPos(total_ > 0 ? static_cast<int>(n_.total * 100.0 / total_) : 0);
    }

    double Remaining(double elapsed) const { return weighting_run::RemainingMinutes(elapsed, n_.total, total_); }

    // False when the walk must end (cancel).
    bool Measure(const std::string& bldg, const std::string& techID) {
        if (kind_ == Kind::ClimateZoneMode &&
            !weighting_run::TechIDHasInputs(*w_.m_pGlobal, techID, &w_.m_errorLogFile, level_))
            return true;
        // The climate-zone kinds log the failure and leave the TechID here. The territory kind
        // records it in parsesOK_, which turns the final result false, and goes on to the Find
        // below.
        if (!cursor_.Parse(techID)) {
            if (kind_ == Kind::Territory) {
                parsesOK_ = false;  // the run goes on, its result is false
            } else {
                ::LogAbove(level_, 2, log_,
                           plat::Format(kind_ == Kind::ClimateZone
                                            ? "AddCZWeightsToDbase Failed cTechID.ParseTechIDFields For TechID = %s \n"
                                            : "AddCZModeWeightsToDbase Failed cTechID.ParseTechIDFields For TechID = "
                                              "%s \n",
                                        techID.c_str()));
                return true;
            }
        }
        // Needs the parsed TechID, because the sector comes from the cursor. A building that the
        // sector excludes is passed over without being counted.
        if (kind_ == Kind::ClimateZoneMode && weighting_run::SectorExcludesBuilding(cursor_.Sector(), bldg))
            return true;
        // TechIDs of other sectors (and unparsed ones) have no measure list: not weighted.
        if (!cursor_.Find(techID, lists_)) {
            ::LogAbove(level_, 0, log_,
                       plat::Format("Failed Find TechID pointer from MeasureList For TechID = %s \n", techID.c_str()));
            // Only the one-mode weighting counts such a measure's inputs.
            if (kind_ == Kind::ClimateZoneMode)
                n_.notApplicable += (static_cast<int>(cases_.size()) - 1) *
                                    static_cast<int>(zones_.size() * vintages_.size());
            // In the one-mode weighting, 3 cases, 4 zones and 5 vintages have just added (3 - 1) *
            // 4 * 5 = 40 to the count. One case is taken off to match "Msr", which Cases does not
            // count as a base either. The walk then goes on with the next TechID.
            return true;
        }
        // A territory sums over the selected zones inside one weighted ImpactID, so there is a
        // single Zone call, and its zone stays empty because the ID carries the utility instead.
        // Cancelling is polled once per TechID here, but before each zone in the loop below.
        if (kind_ == Kind::Territory) {
            if (Cancelled(w_)) return false;
            return Zone(bldg, "");
        }
        for (const std::string& zone : zones_) {
            if (Cancelled(w_)) return false;
            Zone(bldg, zone);
        }
        return true;
    }

    // The input zones of one weighted ImpactID: the zone itself, or every
    // selected zone for a territory.
    std::vector<std::string> InputZones(const std::string& zone) const {
        return kind_ == Kind::Territory ? zones_ : std::vector<std::string>{zone};
    }

    // Names the set of weights to read. The vintage weighting uses slot 0 whatever mode_ holds;
    // the one-mode weighting indexes with mode_, whose range AddCZModeWeightsToDbase has checked.
    std::string ModeName() const {
        if (kind_ == Kind::Territory) return utility_;
        return w_.m_saWtsModeName[kind_ == Kind::ClimateZone ? 0 : mode_];
    }

    bool Zone(const std::string& bldg, const std::string& zone) {
        // The order of this list fixes the rows of weights_. Sum and Weighted index the table by
        // position, so they must be given this same list and not one built or sorted anew.
        const std::vector<std::string> inputZones = InputZones(zone);
        for (const std::string& hvac : lists_.hvacs) {
            // One mode name is asked for, so the first table of the result is the one wanted. The
            // building type used for the weights depends on the HVAC category, hence a read per
            // category; the thermostats and schedules below share it.
            weights_ = std::move(weighting_run::ReadWeightTable(w_, {ModeName()}, inputZones, vintages_,
                                                                weighting_run::WeightsBuildingType(bldg, hvac), log_,
                                                                level_)[0]);
            for (const std::string& tstat : lists_.tstats)
                for (const std::string& schedule : lists_.schedules)
                    if (!Cases(bldg, zone, inputZones, hvac, tstat, schedule)) return false;
        }
        return true;
    }

    bool Cases(const std::string& bldg, const std::string& zone, const std::vector<std::string>& inputZones,
               const std::string& hvac, const std::string& tstat, const std::string& schedule) {
        // Collects the applicable bases until "Msr" comes up and is paired with them. The order of
        // cases_ therefore matters: with "A", "B", "Msr" the pairs are A with Msr and B with Msr,
        // while a base listed after "Msr" would get no pair.
        std::vector<std::string> baseCases;
        for (const std::string& caseCode : cases_) {
            const bool systemOK = cursor_.SystemApplies(bldg, hvac, tstat, false);
            bool implemented = true;
            // An unimplemented measure does not leave the loop. It clears the flag, so the case
            // takes the not-applicable path below and the progress display still gets its turn.
            if (w_.m_bIncludeImplementedMeasuresOnly && !weighting_run::IsImplemented(*cursor_.Measure())) {
                implemented = false;
                ::LogAbove(level_, 3, log_,
                           plat::Format("Measure Not Implemented For TechID %s BldgType %s HVACCat %s  Case %s \r\n",
                                        cursor_.Measure()->sTechID.c_str(), bldg.c_str(), hvac.c_str(),
                                        caseCode.c_str()));
                if (kind_ == Kind::ClimateZone) n_.notApplicable += 5 * (static_cast<int>(cases_.size()) - 1);
            }
            // Sets normSum_ and missingWeight_, which Weighted reads, so it must run before the
            // pairs are made. The result depends on the measure, the vintages and the weight
            // table, not on the case.
            Sum(inputZones);
            const bool applicable = cursor_.CaseApplies(bldg, caseCode, schedule, systemOK) && implemented;
            if (!applicable) {
                // An inapplicable "Msr" case adds nothing to the count. The bases collected so far
                // then simply stay unpaired.
                if (caseCode != "Msr") ++n_.notApplicable;
            } else if (caseCode != "Msr") {
                baseCases.push_back(caseCode);
            } else {
                // One weighted ImpactID comes from each applicable base. A false result means the
                // missing-inputs file could not be written and is passed straight up.
                for (const std::string& base : baseCases)
                    if (!Weighted(bldg, zone, inputZones, hvac, tstat, base, caseCode)) return false;
            }
            ShowProgress();
        }
        return true;
    }

    // The normalization sum over the applicable vintages of every input zone;
    // a missing weight there is noted.
    void Sum(const std::vector<std::string>& inputZones) {
        // Both results start afresh, because the members still hold those of the previous case. An
        // empty missingWeight_ is also the sign that no weight was missing, so a leftover text
        // would block the next record.
        normSum_ = 0.0;
        missingWeight_.clear();
        for (size_t z = 0; z < inputZones.size(); ++z)
            for (size_t v = 0; v < vintages_.size(); ++v) {
                const double wv = weights_[z][v];
                const bool applies = w_.CheckVintageCatApplicability(cursor_.Measure(), vintages_[v], standard_);
                // Sorts the weight by whether its vintage applies to the measure. Just the Summed
                // class enters the sum; a missing weight is noted for Weighted to act on, and a
                // stray one is logged and otherwise left out.
                const weighting_core::WeightUse use = weighting_core::ClassifyWeight(applies, wv, kMinWeightSum);
                if (use == weighting_core::WeightUse::Missing) {
                    // The first missing weight is the one reported.
                    if (missingWeight_.empty())
                        missingWeight_ = plat::Format("GetWeight Failed returned -1 for CZ %s Vintage %s \r\n",
                                                      inputZones[z].c_str(), vintages_[v].c_str());
                } else if (use == weighting_core::WeightUse::Summed) {
                    // If 0.2 and 0.3 are classed as Summed and a 0.5 as Stray, the sum ends at
                    // 0.5, not 1.0. The weights used later are thus taken relative to the
                    // applicable vintages alone.
                    normSum_ += wv;
                } else if (use == weighting_core::WeightUse::Stray) {
                    ::LogAbove(level_, 4, log_,
                               plat::Format(kind_ == Kind::ClimateZoneMode
                                                ? "NonZero Weight For Inapplicable Vintage for CZ= %s Measure = %s \n"
                                                : "NonZero Weight For Inapplicable Vintage for CZ= %s Measure = %s "
                                                  "\r\n",
                                            inputZones[z].c_str(), cursor_.Measure()->sTechID.c_str()));
                }
            }
    }

    std::string WeightedID(const std::string& bldg, const std::string& zone, const std::string& hvac,
                           const std::string& tstat, const std::string& base, const std::string& caseCode) const {
        // The vintage field holds a label for the whole weighting, not one of the input vintages.
        // The vintage and territory kinds share "Ex", and the one-mode kind takes the label of its
        // mode so that modes do not overwrite one another.
        const std::string vintage = kind_ == Kind::ClimateZoneMode ? w_.m_saCZWtdImpactVintageField[mode_] : "Ex";
        // A territory puts its utility code where an input ImpactID has the climate zone. The
        // remaining parts follow the pattern of the input IDs built in Weighted, so for zone "Z" a
        // vintage weighting gives an ID starting with the building and "-wZ-vEx".
        const std::string field = kind_ == Kind::Territory ? utility_ : zone;
        return bldg + "-w" + field + "-v" + vintage + weighting_run::HvacTstatPart(hvac, tstat) + "-b" + base + "-e" +
               caseCode + "-m" + cursor_.MeasureCode();
    }

    // The checks on w_ answer whether the weighted ImpactID still has to be made, so their result
    // is turned round here.
    bool IsCurrent(const std::string& wtdID, const std::vector<std::string>& inputZones) {
        switch (kind_) {
            case Kind::ClimateZone:
                return !w_.CheckVintExistenceAndTimeStampForCZ(wtdID, log_, static_cast<int>(vintages_.size()), level_);
            case Kind::ClimateZoneMode:
                return !w_.CheckVintExistenceAndTimeStampForCZwMode(wtdID, vintages_, log_, level_, mode_);
            case Kind::Territory:
                return !w_.CheckVintExistenceAndTimeStampForIOUwMode(wtdID, vintages_, inputZones, utility_, log_,
                                                                     level_);
        }
        // Reached only by a value outside the enum. False means not current, so the ImpactID would
        // be weighted rather than skipped.
        return false;
    }

    // False when the missing-inputs file failed and the run must end.
    bool Weighted(const std::string& bldg, const std::string& zone, const std::vector<std::string>& inputZones,
                  const std::string& hvac, const std::string& tstat, const std::string& base,
                  const std::string& caseCode) {
        const std::string wtdID = WeightedID(bldg, zone, hvac, tstat, base, caseCode);
        // With a sum this near zero there is nothing to normalize by, and these two kinds count
        // the ImpactID as not applicable. The test comes before the one for missing weights, so
        // when no weight could be summed, a missing one does not make the run end with errors. The
        // vintage weighting does not stop here.
        if (kind_ != Kind::ClimateZone && std::fabs(normSum_) < kMinWeightSum) {
            ++n_.notApplicable;
            return true;
        }
        // A weight that is missing for an applicable input leaves the record unwritten.
        if (!missingWeight_.empty()) {
            ::LogAbove(level_, 1, log_, missingWeight_);
            // The walk goes on with the next ImpactID, but RunClassicWeighting returns false at
            // the end because of this flag.
            missedWeights_ = true;
            return true;
        }
        // Placed after the weight checks, so a missing weight is reported even if the stored
        // record is up to date. An ImpactID skipped here adds nothing to the counters.
        if (onlyUpdateOutdated_ && IsCurrent(wtdID, inputZones)) return true;

        // The records are reused from one ImpactID to the next, so values left by the previous one
        // would otherwise enter this sum.
        input_.ClearValues();
        sum_.Clear(false, log_, level_);
        // The first counts the inputs added to the sum, the second those among them whose annual
        // record names their own load shape. Comparing them after the loop decides whether the
        // result may be stored.
        int inputs = 0, ownInputs = 0;
        for (size_t z = 0; z < inputZones.size(); ++z)
            for (size_t v = 0; v < vintages_.size(); ++v) {
                // The same test as in Sum, and it must stay the same: a vintage let in here but
                // left out there would be scaled by a sum that does not contain it.
                if (!w_.CheckVintageCatApplicability(cursor_.Measure(), vintages_[v], standard_)) continue;
                const double weight = weighting_core::NormalizedWeight(weights_[z][v], normSum_, kMinWeightSum);
                // Same pattern as the weighted ID, but with the real zone and vintage of one
                // input. It is kept in a member because Write names it in its log lines and the
                // one-mode progress text shows it.
                lastInputID_ = bldg + "-w" + inputZones[z] + "-v" + vintages_[v] +
                               weighting_run::HvacTstatPart(hvac, tstat) + "-b" + base + "-e" + caseCode + "-m" +
                               cursor_.MeasureCode();
                // An input counts as complete only when both its annual record and its load shape
                // were read. The sum takes them together with one weight.
                if (ReadInput(lastInputID_)) {
                    ++n_.complete;
                    ++inputs;
                    if (OwnsItsShape(lastInputID_)) ++ownInputs;
                    sum_.Add(input_, &inputShape_, nullptr, weight, log_, level_);
                    continue;
                }
                // One missing input gives up the whole weighted ImpactID, since a sum over the
                // rest would no longer match the normalization. Inputs after it are neither read
                // nor counted, though those already read stay counted as complete.
                ++n_.missing;
                if (kind_ == Kind::ClimateZoneMode)
                    ::LogAbove(level_, 2, log_,
                               plat::Format("AddCZModeWeights Failed to get all input ImpactIDs to create %s create "
                                            "failed \r\n",
                                            wtdID.c_str()));
                return missing_->Write(lastInputID_, log_, level_);
            }
        // The inputs' shapes are read by their ImpactIDs: only inputs that
        // name those very shapes give a weighted shape the record can name.
        if (w_.m_pGlobal && weighting_core::Ownership(ownInputs, inputs) != weighting_core::ShapeOwnership::All) {
            // With 5 inputs of which 2 own their shapes, the reason given is the one for some
            // inputs; with 0 it is the one for shapes of other impacts. The weighted shape table
            // is passed along with annual_wtd because a weighted ImpactID has its data in both.
            weighting_run::DropWeighted(*w_.m_pGlobal, DatabaseNames::AnnualWtd, WeightedShapeTable(), wtdID,
                                        OperationName(), log_, level_,
                                        ownInputs == 0 ? "its inputs use the load shapes of other impacts"
                                                       : weighting_run::kSomeInputsOwnShapes);
            // Not treated as an error: the walk continues and the result of the run is unaffected.
            return true;
        }
        Write(wtdID);
        return true;
    }

    // Gives the name of the public entry point for log texts. The one-mode case leaves the switch
    // by break, so the last return serves it and the function has a value on every path.
    const char* OperationName() const {
        switch (kind_) {
            case Kind::ClimateZone:
                return "AddCZWeightsToDbase";
            case Kind::Territory:
                return "AddIOUTerrWeightsToDbase";
            case Kind::ClimateZoneMode:
                break;
        }
        return "AddCZModeWeightsToDbase";
    }

    // The compressing store writes hourly_wtd; the zip-file route loads into
    // hourly_sim.
    std::string WeightedShapeTable() const {
        // Must agree with the branch taken in StoreShape, or DropWeighted would be pointed at a
        // table that the weighted shape is not stored in.
        return w_.m_bLoadByCompressingStruct ? DatabaseNames::HourlyWtd : DatabaseNames::HourlySim;
    }

    // Looks up the LoadshapeID in the annual record and compares it with the input's own ImpactID.
    // An input that refers to another impact's shape gives false; without a store the answer is
    // true.
    bool OwnsItsShape(const std::string& id) {
        if (!w_.m_pGlobal) return true;
        return w_.m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue("LoadshapeID", DatabaseNames::AnnualSim,
                                                                        "ImpactID", id, &w_.m_errorLogFile,
                                                                        level_) == id;
    }

    bool ReadInput(const std::string& id) {
        if (!w_.m_pGlobal) return true;  // nothing to read: counted, never written
        const char* end = kind_ == Kind::Territory ? "\r\n" : "\n";
        // The two reads are tried independently, so a failed annual record does not hide a failure
        // of the shape from the log. An exception leaves its flag false, and the input is then
        // handled as missing.
        bool annual = false, shape = false;
        try {
            annual = w_.m_pGlobal->GetImpactsTableRecord(id, &input_, log_, DatabaseNames::AnnualSim, level_, false);
        } catch (const std::exception& e) {
            ::LogAbove(level_, 1, log_,
                       plat::Format("GetImpactsTableRecord Failed to read ImpactID %s with exception %s %s", id.c_str(),
                                    results_log::ExceptionText(e).c_str(), end));
        }
        try {
            shape = w_.m_pGlobal->GetLoadShape(id, &inputShape_, log_, DatabaseNames::HourlySim, level_);
        } catch (const std::exception& e) {
            ::LogAbove(level_, 1, log_,
                       plat::Format("GetLoadShape Failed to read loadshape for ImpactID %s with exception %s %s",
                                    id.c_str(), results_log::ExceptionText(e).c_str(), end));
        }
        return annual && shape;
    }

    // The weighted record and its load shape, stored in one unit of the store.
    void Write(const std::string& wtdID) {
        CFile* errLog = &w_.m_errorLogFile;
        // The text fields come from the last input read, as they cannot be summed. Those that must
        // describe the weighted result are overwritten further down. A failure returns before the
        // store is touched.
        if (!sum_.record.CopyStringFields(input_, errLog, level_)) {
            ::LogAbove(level_, 1, log_,
                       plat::Format(kind_ == Kind::Territory ? "CopyStringFields Failed copy for input ImpactID %s \r\n"
                                                             : "CopyStringFields Failed copy for input ImpactID %s \n",
                                    lastInputID_.c_str()));
            return;
        }
        if (kind_ != Kind::ClimateZoneMode && w_.m_pGlobal) {
            // The layout is read again for every record written; a failure is only logged.
            const weighting_run::TableLayout layout =
                weighting_run::ReadTableLayout(*w_.m_pGlobal, DatabaseNames::AnnualSim, errLog, level_);
            if (!layout.typesOK)
                ::LogAbove(level_, 1, log_,
                           plat::Format("GetFieldTypes In AddCZWeightsToDbase Failed to read getfield types  for "
                                        "cSummingImpactsTableRecord ImpactID %s with exception %s %s",
                                        lastInputID_.c_str(), layout.typesError.c_str(),
                                        kind_ == Kind::Territory ? "\r\n" : "\n"));
            if (!layout.namesOK)
                ::LogAbove(level_, 1, log_,
                           plat::Format("GetFieldNames In AddCZWeightsToDbase Failed to read getfield names  for "
                                        "cSummingImpactsTableRecord ImpactID %s with exception %s \n",
                                        lastInputID_.c_str(), layout.namesError.c_str()));
        }
        // Fills the field map from the summed numbers and copied strings. It has to run before the
        // SetField calls, which replace single entries in that map.
        if (!sum_.record.WriteFloatsAndStringsIntoRecordFieldsMap(errLog, level_)) {
            ::LogAbove(level_, 1, log_,
                       plat::Format("Failed WriteFloatsAndStringsIntoRecordFieldsMap to cSummingImpactsTableRecord "
                                    "Writing  for  ImpactID %s   \n",
                                    lastInputID_.c_str()));
            return;
        }
        auto& fields = sum_.record.m_RecordFieldsMap;
        SetField(fields, "ImpactID", wtdID);
        SetField(fields, "comment", "Created by Varnholt Weighting");
        SetField(fields, "time_stamp", GetTimeStampText());
        if (kind_ == Kind::Territory) {
            // Labels by the utility's place in the vocabulary, not in the selection.
            const auto& codes = w_.m_RunID.m_cUtility.m_saValues;
            // For the utility in third place, p is 2: the vintage label comes from entry 3, as
            // entry 0 serves the vintage weighting, and the zone label from entry 2. A code that
            // is not found gives p equal to the size of the list. The bounds tests guard the label
            // arrays, and a label out of range leaves the field as copied.
            const size_t p = static_cast<size_t>(std::find(codes.begin(), codes.end(), utility_) - codes.begin());
            if (p + 1 < w_.m_saCZWtdVintDesc.size()) SetField(fields, "Vint", w_.m_saCZWtdVintDesc[p + 1]);
            if (p < w_.m_saIOUTerrCZDesc.size()) SetField(fields, "CZ", w_.m_saIOUTerrCZDesc[p]);
        } else {
            // Entry 0 labels the vintage weighting, and the one-mode weighting picks the entry of
            // its mode.
            SetField(fields, "Vint", w_.m_saCZWtdVintDesc[kind_ == Kind::ClimateZone ? 0 : mode_]);
            SetField(fields, "datasource", "2");
        }
        // The record names the weighted shape stored with it, never the last
        // input's; no end-use shape is weighted here.
        SetField(fields, "LoadshapeID", wtdID);
        SetField(fields, "LoadShapeID_EU", wtdID);
        weighting_run::PrepareWeightedShape(sum_.shape, inputShape_, wtdID, errLog, level_);
        // Without a store the record has been prepared but is not written, and loadedOK stays as
        // it is.
        if (!w_.m_pGlobal) return;
        // Ties the record and its shape together: Take is given the outcome of each step and End
        // tells whether the unit succeeded. The shape is still tried after the record has failed,
        // so both problems reach the log.
        weighting_run::WeightedUnit unit(*w_.m_pGlobal, wtdID, errLog, level_);
        try {
            if (!unit.Take(w_.m_pGlobal->LoadImpactsTableRecord(wtdID, &sum_.record, errLog, DatabaseNames::AnnualWtd,
                                                                level_)))
                ::LogAbove(level_, 1, log_,
                           plat::Format("LoadImpactsTableRecord Failed to load Weighted ImpactID %s with no "
                                        "exception \n",
                                        wtdID.c_str()));
        } catch (const std::exception& e) {
            // The exception left the call before Take could see a result, so the failure is
            // reported to the unit by hand; otherwise End would know nothing of it.
            unit.Take(false);
            ::LogAbove(level_, 1, log_,
                       plat::Format("LoadImpactsTableRecord Failed to load Weighted ImpactID %s with exception %s "
                                    "\n",
                                    wtdID.c_str(), results_log::ExceptionText(e).c_str()));
        }
        try {
            if (!unit.Take(StoreShape(wtdID)))
                ::LogAbove(level_, 1, log_,
                           plat::Format("LoadLoadshapesTableRecord Failed to load Weighted ImpactID %s with no "
                                        "exception \r\n",
                                        wtdID.c_str()));
        } catch (const std::exception& e) {
            unit.Take(false);
            ::LogAbove(level_, 1, log_,
                       plat::Format("LoadLoadshapesTableRecord Failed to load Weighted LoadShape ImpactID= %s with "
                                    "exception %s \r\n",
                                    wtdID.c_str(), results_log::ExceptionText(e).c_str()));
        }
        // Counts weighted ImpactIDs, not inputs, and does so once for the record and shape
        // together.
        if (unit.End()) ++n_.loadedOK;
    }

    // The weighted shape compressed in memory into hourly_wtd, or, with the
    // weighter's compressing switch cleared, written as its zip file and
    // loaded from it into hourly_sim (the file goes either way).
    bool StoreShape(const std::string& wtdID) {
        // Write has already returned if there is no store, so m_pGlobal is used here without a
        // test.
        CFile* errLog = &w_.m_errorLogFile;
        if (w_.m_bLoadByCompressingStruct)
            return w_.m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct("Created by Varnholt", &sum_.shape, errLog,
                                                                             DatabaseNames::HourlyWtd, level_,
                                                                             w_.m_bOverwriteMysqlDBaseRecords);
        // The shape must be written out before the load below, which is given the ImpactID and not
        // the shape itself.
        sum_.shape.WriteStructBlobToCharPtr(sum_.shape.structInputData, errLog, level_);
        const bool ok = w_.m_pGlobal->LoadLoadshapesTableRecord(wtdID, wtdID, "Created by Varnholt", errLog,
                                                                w_.m_bOverwriteMysqlDBaseRecords, true, level_);
        // The error code overload keeps a failed removal from throwing, and the result returned is
        // that of the load, so cleaning up cannot turn a stored shape into a failure.
        std::error_code ignored;
        std::filesystem::remove(lsc::HourlyZipName(wtdID), ignored);
        return ok;
    }

    void ShowProgress() {
        const int done = n_.Done();
        // Limits the display to counts divisible by five. Several inputs may be counted between
        // two calls, so a step from 8 to 13 shows nothing for 10.
        if (done % 5 != 0) return;
        // Stored before the texts are built, because Remaining and ShowPercent read it.
        n_.total = done;
        const double elapsed = weighting_run::ElapsedMinutes(w_.Now(), start_);
        std::string status, time;
        if (kind_ == Kind::ClimateZoneMode) {
            status = plat::Format("Total Number Of  input ImpactIDs = %d \n", total_) +
                     plat::Format("Number Of ImpactIDs input Complete = %d \n", n_.complete) +
                     plat::Format("Number Of input ImpactIDs Missing = %d \n", n_.missing) +
                     plat::Format("Number Of input ImpactIDs Not Applicable = %d \n", n_.notApplicable) +
                     plat::Format("Last input ImpactID = %s\n", lastInputID_.c_str());
            time = "Adding ClimateZone/Vintage Weights To mysql database \nWtgMode = " + ModeName() + "\n" +
                   weighting_run::ElapsedAndEstimateText(elapsed, donePairs_, totalPairs_);
        } else {
            status = plat::Format("Total Number Of ImpactIDs = %d \n", total_) + Counts();
            time = std::string(kind_ == Kind::Territory ? "Adding IOU Territory Weighted Impacts To mysql database"
                                                        : "Adding ClimateZone/Vintage Weights To mysql database") +
                   plat::Format("\nElapsed Time = %8.2f mins, \nEstimated Additional Time To Finish = %8.2f mins \n",
                                elapsed, Remaining(elapsed));
        }
        if (status_) status_->SetWindowText(status);
        // Zero is divisible by five too, so the texts already appear before anything is counted;
        // the progress bar is left alone until then.
        if (done != 0) ShowPercent(progress_);
        if (timeText_) timeText_->SetWindowText(time);
    }

    // Must stay declared before cursor_, whose initializer uses it: members are initialized in the
    // order of declaration.
    CWeightImpacts& w_;
    // Refers to counts owned by the caller, which must outlive the walk.
    weighting_core::Counters& n_;
    Kind kind_;
    // Read only by the one-mode weighting; the other entry points pass 0.
    int mode_;
    CFile* log_;
    bool onlyUpdateOutdated_;
    int level_;
    bool parsesOK_ = true;
    std::vector<std::string> bldgs_, zones_, cases_, techIDs_, utilities_;
    weighting_run::SectorLists lists_;
    int total_ = 0, totalPairs_ = 0, donePairs_ = 0;
    std::string utility_;
    // Those of the current building. The second index of weights_ is a position in this list.
    std::vector<std::string> vintages_;
    bool standard_ = true;
    weighting_run::MeasureCursor cursor_{w_, w_.m_RunID};
    // Valid for the current HVAC category and zone, and replaced in Zone.
    std::vector<std::vector<double>> weights_;  // [input zone][vintage]
    double normSum_ = 0.0;
    std::string missingWeight_;
    bool missedWeights_ = false;
    std::string lastInputID_;
    CImpactsTableRecord input_;
    CLoadshapeData inputShape_;
    weighting_run::WeightedInputs sum_;  // no end-use shape is weighted here
};

}  // namespace

bool CWeightImpacts::RunClassicWeighting(int kind, int mode, CFile* log, CStatusText* statusText, CStatusText* timeText,
                                         CProgressBar* progressBar, CParentWnd* parentWnd, bool interactive,
                                         bool onlyUpdateOutdated) {
    const int level = m_iLogLevel;
    // Declared before the walk, which keeps a reference to its counts; as locals are destroyed in
    // reverse order, the counts outlast the walk.
    weighting_run::PublishedCounters counters(*this, true);
    // The int has to be one of the Kind values, which the three entry points below ensure by
    // casting from the enum.
    ClassicWalk walk(*this, counters.counts, static_cast<Kind>(kind), mode, log, onlyUpdateOutdated);
    const std::time_t start = Now();
    weighting_run::MissingInputsFile missing;
    // Opened before any weighting, so a run that cannot list its missing inputs ends without
    // having written a weighted record.
    if (!missing.CreateLogged(m_strMissingInputIDsFile, log, level)) return false;
    // Must come before Walk: it builds the input and sum records with the fields of the table.
    walk.ReadLayout();
    weighting_run::RunWindow window(parentWnd, interactive, m_iCancelPollPauseMs);
    if (statusText) statusText->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", walk.Total()));
    if (!walk.Walk(window, missing, statusText, timeText, progressBar, start)) {
        // Walk returns the same false for a cancel and for a failed missing-inputs file; the
        // cancel flag tells them apart, so that a cancel is not logged as a file failure.
        if (!m_bCancelled) missing.ReportFailure(log, level);
        return false;
    }
    window.EnableParent();
    walk.ShowEnd(statusText, timeText, progressBar, Now());
    missing.Close();
    // A weighted ImpactID left out for a missing weight makes the run one with errors.
    return walk.ParsesOK() && !walk.MissedWeights();
}

bool CWeightImpacts::AddCZWeightsToDbase(CFile* log, CStatusText* statusText, CStatusText* timeText,
                                         CProgressBar* progressBar, CParentWnd* parentWnd, bool interactive,
                                         bool onlyUpdateOutdated) {
    return RunClassicWeighting(static_cast<int>(Kind::ClimateZone), 0, log, statusText, timeText, progressBar,
                               parentWnd, interactive, onlyUpdateOutdated);
}

bool CWeightImpacts::AddIOUTerrWeightsToDbase(CFile* log, CStatusText* statusText, CStatusText* timeText,
                                              CProgressBar* progressBar, CParentWnd* parentWnd, bool interactive,
                                              bool onlyUpdateOutdated) {
    return RunClassicWeighting(static_cast<int>(Kind::Territory), 0, log, statusText, timeText, progressBar, parentWnd,
                               interactive, onlyUpdateOutdated);
}

bool CWeightImpacts::AddCZModeWeightsToDbase(CFile* log, CStatusText* statusText, CStatusText* timeText,
                                             CProgressBar* progressBar, CParentWnd* parentWnd, bool interactive,
                                             bool onlyUpdateOutdated, int vintageMode) {
    // The mode is used directly as an index for the weight name, the vintage field and the vintage
    // label, so a value out of range has to be stopped here, before a walk exists.
    if (vintageMode < 0 || vintageMode >= kVintageModeCount) {
        const weighting_run::PublishedCounters none(*this, false);
        ::LogAbove(m_iLogLevel, 1, log,
                   plat::Format("AddCZModeWeightsToDbase called with invalid  enumVintageMode = %d \n", vintageMode));
        return false;
    }
    return RunClassicWeighting(static_cast<int>(Kind::ClimateZoneMode), vintageMode, log, statusText, timeText,
                               progressBar, parentWnd, interactive, onlyUpdateOutdated);
}
