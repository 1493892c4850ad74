/*
 * Builds weighted impact records for utility territories from simulation records kept per climate
 * zone and vintage. AddIOUTerrWeightsToDbaseArrayMode prepares the counters, the missing-inputs
 * file and the run window, then lets a TerritoryArrayWalk go through building types, TechIDs,
 * HVAC, tstat and schedule choices and case codes. Base cases are collected until the "Msr" case
 * comes up; each then gets a reading pass followed by a writing pass. The walk keeps the current
 * building type, measure, weights and sums in its fields, so VintageLists, ReadWeights and
 * SumWeights must have run before Group.
 */
#include <algorithm>
#include <cmath>
#include <exception>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TimeStamps.h"
#include "controller/results/ResultsLog.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/StringUtil.h"

// The utility-territory weighting in array mode: per base-case group, every
// input (climate zone and input vintage) is read once and added into one
// existing-vintage record and up to two new-vintage records per selected
// territory.

namespace {

using weighting_run::SetField;

constexpr double kTolerance = weighting_core::kZeroWeight;
// Index n here goes with the label at n, with newVintage[n] and with ids[1 + n].
const char* const kNewVintages[] = {"N5", "N8"};
const char* const kNewVintageLabels[] = {"New 2005 Code", "New 2008 Code"};

// None also stands for skipped work, such as a measure that does not apply, and the loops then go
// on. The other two values are passed up through the loops and end the walk.
enum class Stop { None, Cancelled, FileFailed };

// The weighted records and load shapes of one territory.
struct TerritoryAccumulator {
    weighting_run::WeightedInputs existing;
    weighting_run::WeightedInputs newVintage[2];
    std::string ids[3];  // "Ex", "N5", "N8" weighted ImpactIDs
    // E sums the weights of the applicable existing vintages over the climate zones, N those of
    // the newest existing vintage alone. SumWeights resets both for each case code, and Accumulate
    // uses them to turn weights into shares.
    double E = 0.0, N = 0.0;
    bool missingWeight = false;  // an applicable weight has no row: nothing is written
};

// One run over the selections. The calls go in the order ReadSelections, ReadLayout, Walk,
// ShowEnd: the first sizes acc_, the second gives its entries their record layout, and Walk
// attaches the outputs that ShowEnd uses.
class TerritoryArrayWalk : weighting_run::WalkOutputs {
public:
    TerritoryArrayWalk(CWeightImpacts& w, weighting_core::Counters& counters, CRunID& selection, CFile* log,
                       bool onlyUpdateOutdated)
        : w_(w),
          n_(counters),
          sel_(selection),
          log_(log),
          onlyUpdateOutdated_(onlyUpdateOutdated),
          level_(w.m_iLogLevel) {}

    // A territory has the same index in territories_, acc_ and weights_. A false result does not
    // stop the run; the caller joins it with Result() at the end.
    bool ReadSelections() {
        const bool ok = weighting_run::ReadSelections(sel_, bldgs_, zones_, cases_, techIDs_, territories_, lists_);
        total_ = weighting_run::ImpactIDTotal(bldgs_, zones_, cases_, techIDs_);
        acc_.assign(territories_.size(), TerritoryAccumulator());
        return ok;
    }

    void ReadLayout() {
        if (!w_.m_pGlobal) return;
        std::vector<std::string> types, names;
        w_.m_pGlobal->getFieldTypes(DatabaseNames::AnnualSim, types, log_, level_);
        w_.m_pGlobal->GetFieldNames(DatabaseNames::AnnualSim, names, log_, level_);
        // The input and the weighted records are built from the same types and names, so that
        // their fields line up when one is added to the other.
        input_ = CImpactsTableRecord(types, names);
        for (auto& a : acc_) {
            a.existing.record = CImpactsTableRecord(types, names);
            a.newVintage[0].record = a.newVintage[1].record = CImpactsTableRecord(types, names);
        }
        baseTechDescIndex_ = input_.GetFieldIndex("basetechdesc");
    }

    int Total() const { return total_; }
    bool Result() const { return result_; }

    Stop Walk(weighting_run::RunWindow& window, weighting_run::MissingInputsFile& missing, CStatusText* status,
              CStatusText* timeText, CProgressBar* progress, std::time_t start) {
        // Attached before the database test, since ShowEnd uses these outputs even if nothing was
        // walked.
        Attach(window, missing, status, timeText, progress, start);
        if (!w_.m_pGlobal) return Stop::None;
        for (size_t bi = 0; bi < bldgs_.size(); ++bi) {
            const std::string& bldg = bldgs_[bi];
            if (!weighting_run::BuildingTypeHasInputs(*w_.m_pGlobal, sel_, bldg, &w_.m_errorLogFile, level_)) continue;
            VintageLists(bldg);
            // Progress moves by whole building types: with 50 TechIDs, the third building type
            // starts at 2 * 50 = 100, whether or not the earlier ones were skipped. The value then
            // stays put while its TechIDs are processed.
            done_ = static_cast<int>(bi * techIDs_.size());
            for (const std::string& techID : techIDs_) {
                const Stop stop = Measure(bldg, techID);
                if (stop != Stop::None) return stop;
            }
        }
        return Stop::None;
    }

    void ShowEnd(std::time_t now) {
        weighting_run::ShowTerritoryEnd(n_, total_, status_, timeText_, progress_,
                                        weighting_run::ElapsedMinutes(now, start_));
    }

private:
    // Sets the vintages that have weights (existing_) and the inputs to read (inputs_). Other
    // methods rely on inputs_ starting with existing_ in the same order: a position from
    // existing_.size() on is taken as an input of a new-vintage record. The indexes are not
    // tested, so the vocabulary needs at least 12 entries for "DMO", 6 for "SFM" and "MFM" and 8
    // for the rest.
    void VintageLists(const std::string& bldg) {
        const auto& all = sel_.m_cVintage.m_saValues;
        mobileHome_ = plat::EqualsNoCase(bldg, "DMO");
        residential_ = mobileHome_ || plat::EqualsNoCase(bldg, "SFM") || plat::EqualsNoCase(bldg, "MFM");
        existing_.clear();
        inputs_.clear();
        if (mobileHome_) {
            // IDs use the vintage without its first character; WeightGroup puts an "M" in front
            // for its applicability test.
            for (size_t i = 8; i < 12; ++i) existing_.push_back(all[i].substr(1));
            inputs_ = existing_;
            // The newest existing vintage is read a second time as the single new-vintage input,
            // which makes 5 inputs for 4 existing vintages.
            inputs_.push_back(existing_.back());
        } else if (residential_) {
            existing_.assign(all.begin(), all.begin() + 5);
            inputs_ = existing_;
            // Entry 4 serves twice, as the newest existing vintage and as the input for "N5", and
            // entry 5 feeds "N8". That makes 7 inputs for 5 existing vintages, so newCount_
            // becomes 2.
            inputs_.push_back(all[4]);
            inputs_.push_back(all[5]);
        } else {
            existing_.assign(all.begin(), all.begin() + 5);
            // The slot of a new-vintage input follows from its position, so leaving out "11" moves
            // the entries after it one place forward.
            for (size_t i = 0; i < 8; ++i)
                if (all[i] != "11") inputs_.push_back(all[i]);
        }
        newCount_ = std::max(0, static_cast<int>(inputs_.size()) - static_cast<int>(existing_.size()));
    }

    // Handles one TechID for one building type. A TechID that has no inputs, cannot be parsed or
    // does not fit the building type is passed over before the poll for cancelling and before the
    // counters change.
    Stop Measure(const std::string& bldg, const std::string& techID) {
        if (!weighting_run::TechIDHasInputs(*w_.m_pGlobal, techID, &w_.m_errorLogFile, level_)) return Stop::None;
        if (!cursor_.Parse(techID)) {
            ::LogAbove(level_, 2, log_,
                       plat::Format("AddIOUTerrWeightsToDbaseArrayMode Failed cTechID.ParseTechIDFields For TechID = "
                                    "%s \r\n",
                                    techID.c_str()));
            return Stop::None;
        }
        if (weighting_run::SectorExcludesBuilding(cursor_.Sector(), bldg)) return Stop::None;
        cursor_.Find(techID, lists_);
        // Comes after Find, which is given the same lists, so that for residential measures the
        // selected schedules are the ones left standing.
        if (cursor_.Residential()) sel_.GetSelectedValues(lists_.schedules, sel_.m_cSchedule);
        // Sectors without a measure list ("A", "I") are not weighted.
        if (!cursor_.Measure()) {
            ::LogAbove(level_, 0, log_,
                       plat::Format("Failed Find TechID pointer from MeasureList For TechID = %s \r\n",
                                    techID.c_str()));
            return Stop::None;
        }
        endUse_ = weighting_run::HasEndUseShape(*cursor_.Measure());
        if (Cancelled(w_)) return Stop::Cancelled;
        n_.total = n_.Done();
        if (w_.m_bIncludeImplementedMeasuresOnly && !weighting_run::IsImplemented(*cursor_.Measure())) {
            ::LogAbove(level_, 3, log_, plat::Format("Measure Not Implemented For TechID %s \r\n", techID.c_str()));
            // Counted once for the whole measure, as climate zones times inputs: 16 zones and 7
            // inputs add 112.
            n_.notApplicable += static_cast<int>(zones_.size() * inputs_.size());
            return Stop::None;
        }
        // The notes are keyed by base case alone, so those of the previous measure have to go
        // first.
        descIsVariable_.clear();
        weighting_run::NoteVariableDescriptions(*cursor_.Measure(), cases_, descIsVariable_, log_);
        for (const std::string& hvac : lists_.hvacs) {
            // The building type used for the weights depends on the HVAC choice. The table is
            // therefore read once per HVAC entry and shared by the tstats and schedules below it.
            ReadWeights(weighting_run::WeightsBuildingType(bldg, hvac));
            for (const std::string& tstat : lists_.tstats)
                for (const std::string& schedule : lists_.schedules) {
                    const Stop stop = Cases(bldg, hvac, tstat, schedule);
                    if (stop != Stop::None) return stop;
                }
        }
        return Stop::None;
    }

    // Weights by territory, climate zone and existing vintage; a weight
    // without a row keeps its place, marked missing.
    void ReadWeights(const std::string& weightsBldg) {
        // Passes on result_, the value that Result() returns and that the other methods leave
        // alone. Whatever the outcome, the walk goes on with the weights it has.
        weights_ = weighting_run::ReadWeightTableLogged(w_, territories_, zones_, existing_, weightsBldg, log_, level_,
                                                        result_);
    }

    bool VintageApplies(const std::string& vintage, const std::string& caseCode) {
        return w_.CheckVintageCatApplicability(cursor_.Measure(), vintage, !mobileHome_) &&
               w_.m_pApplicability->IsCaseVintageCombinationValid(vintage, caseCode);
    }

    // E[t], N[t] and the presence flags for one case.
    void SumWeights(const std::string& caseCode) {
        // The presence flags span the territories: a single weight above the tolerance in one
        // territory sets the flag for the whole group. WriteTerritory therefore tests the
        // territory's own sum as well.
        existingPresent_ = newPresent_ = false;
        bool newApplies = true;
        if (!residential_) {
            // One of the two new vintages is enough here, and the measure test and the case test
            // may be met by different ones. WeightGroup later tests each input by itself.
            // Residential types skip this and count as applicable.
            newApplies = (w_.CheckVintageCatApplicability(cursor_.Measure(), "N5", !mobileHome_) ||
                          w_.CheckVintageCatApplicability(cursor_.Measure(), "N8", !mobileHome_)) &&
                         (w_.m_pApplicability->IsCaseVintageCombinationValid("N5", caseCode) ||
                          w_.m_pApplicability->IsCaseVintageCombinationValid("N8", caseCode));
        }
        for (size_t t = 0; t < territories_.size(); ++t) {
            TerritoryAccumulator& a = acc_[t];
            a.E = a.N = 0.0;
            a.missingWeight = false;
            for (size_t c = 0; c < zones_.size(); ++c)
                for (size_t v = 0; v < existing_.size(); ++v) {
                    const bool applies = VintageApplies(existing_[v], caseCode);
                    // New-vintage records have no weights of their own and borrow that of the
                    // newest existing vintage. The same weight can thus go into both E and N.
                    const bool newest = newApplies && v + 1 == existing_.size();
                    const double wv = weights_[t][c][v];
                    // Being needed for N is enough to make a weight applicable. A missing row for
                    // the newest vintage then blocks the territory even if that vintage itself is
                    // ruled out for the measure.
                    const weighting_core::WeightUse use = weighting_core::ClassifyWeight(applies || newest, wv,
                                                                                         kTolerance);
                    if (use == weighting_core::WeightUse::Stray)
                        ::LogAbove(level_, 4, log_,
                                   plat::Format("NonZero Weight For Inapplicable Vintage for CZ= %s Measure = %s "
                                                "vint = %s \r\n",
                                                zones_[c].c_str(), cursor_.Measure()->sTechID.c_str(),
                                                existing_[v].c_str()));
                    if (use == weighting_core::WeightUse::Missing) a.missingWeight = true;
                    if (use != weighting_core::WeightUse::Summed) continue;
                    if (applies) {
                        a.E += wv;
                        if (wv > kTolerance) existingPresent_ = true;
                    }
                    if (newest) {
                        a.N += wv;
                        if (wv > kTolerance) newPresent_ = true;
                    }
                }
        }
    }

    // Takes the case codes in their given order. Base cases that apply wait in baseCases until
    // "Msr" comes and then form one group each, so "Msr" has to follow them in cases_. If "Msr"
    // does not apply, the collected base cases are not weighted.
    Stop Cases(const std::string& bldg, const std::string& hvac, const std::string& tstat,
               const std::string& schedule) {
        std::vector<std::string> baseCases;
        for (const std::string& caseCode : cases_) {
            const bool systemOK = cursor_.SystemApplies(bldg, hvac, tstat, true);
            // Runs before the applicability test and overwrites the sums in acc_ for each case
            // code. When Group is called, they are the sums made for "Msr".
            SumWeights(caseCode);
            const bool applicable = cursor_.CaseApplies(bldg, caseCode, schedule, systemOK);
            if (!applicable) {
                // "Msr" is left out of this count, because inputs are read per base case.
                if (caseCode != "Msr") n_.notApplicable += static_cast<int>(zones_.size() * inputs_.size());
            } else if (caseCode != "Msr") {
                baseCases.push_back(caseCode);
            } else {
                for (const std::string& base : baseCases) {
                    const Stop stop = Group(bldg, hvac, tstat, base);
                    if (stop != Stop::None) return stop;
                }
            }
            ShowProgress();
        }
        return Stop::None;
    }

    std::string ID(const std::string& bldg, const std::string& zoneField, const std::string& vintage,
                   const std::string& hvac, const std::string& tstat, const std::string& caseCode) const {
        // Inputs and weighted records share this pattern. An input has its climate zone after "-w"
        // and its own vintage after "-v"; a weighted record has the territory code there and "Ex",
        // "N5" or "N8". A change here alters both the IDs looked up and the IDs stored.
        return bldg + "-w" + zoneField + "-v" + vintage + weighting_run::HvacTstatPart(hvac, tstat) + "-b" + caseCode +
               "-eMsr-m" + cursor_.MeasureCode();
    }

    Stop Group(const std::string& bldg, const std::string& hvac, const std::string& tstat, const std::string& base) {
        bool flag = false;
        // The weighted IDs use the case code as resolved for the first existing vintage, while
        // WeightGroup resolves it again for the vintage of each input.
        const std::string code = w_.m_pApplicability->ResolveCaseCode(cursor_.Measure(), base, bldg, existing_.front(),
                                                                      flag);
        for (size_t t = 0; t < territories_.size(); ++t) {
            acc_[t].ids[0] = ID(bldg, territories_[t], "Ex", hvac, tstat, code);
            for (int n = 0; n < 2; ++n) {
                // An ID left empty here keeps WriteTerritory from storing that new-vintage record.
                const bool built = onlyUpdateOutdated_ || residential_ ||
                                   w_.m_pApplicability->IsCaseVintageCombinationValid(kNewVintages[n], base);
                acc_[t].ids[1 + n] = built ? ID(bldg, territories_[t], kNewVintages[n], hvac, tstat, code) : "";
            }
        }
        // The test goes by the "Ex" ID alone and stops at the first outdated territory. The group
        // is then weighted again for the other territories too, since they share one pass over the
        // inputs.
        if (onlyUpdateOutdated_) {
            bool outdated = false;
            for (size_t t = 0; t < territories_.size() && !outdated; ++t)
                outdated = w_.CheckVintExistenceAndTimeStampForIOUwMode(acc_[t].ids[0], existing_, zones_,
                                                                        territories_[t], log_, level_);
            if (!outdated) return Stop::None;
        }
        return WeightGroup(bldg, hvac, tstat, base);
    }

    // Has to run before each group: the accumulators are reused, and what the previous base case
    // left in them would be added into the new records.
    void ClearAccumulators() {
        input_.ClearValues();
        for (auto& a : acc_) {
            a.existing.Clear(endUse_, log_, level_);
            for (auto& vintage : a.newVintage) vintage.Clear(endUse_, log_, level_);
        }
    }

    // Reads the inputs of one base case, adds each to the territories as it comes, and starts
    // writing after the last one. The first missing input ends the reading, and then no territory
    // is written, because its sums would lack a share.
    Stop WeightGroup(const std::string& bldg, const std::string& hvac, const std::string& tstat,
                     const std::string& base) {
        auto it = descIsVariable_.find(base);
        const bool descVariable = it != descIsVariable_.end() && it->second;
        weighting_core::DescriptionWatch descriptions;
        ClearAccumulators();
        // ownShapes stays true once an input with its own load shape has been met, and load shapes
        // are read from then on. ownInputs counts such inputs exactly, which is what Ownership
        // needs.
        bool inputsComplete = true, shapesComplete = true, ownShapes = false;
        int readInputs = 0, ownInputs = 0;
        std::vector<bool> newApplicable;
        std::string lastInputID, lastShapeID;
        const size_t existingCount = existing_.size();

        for (size_t c = 0; c < zones_.size() && inputsComplete && shapesComplete; ++c) {
            for (size_t p = 0; p < inputs_.size() && inputsComplete && shapesComplete; ++p) {
                const std::string& vintage = inputs_[p];
                // Mobile homes are tested with the "M" form of the vintage and skip the test of
                // vintage against base case.
                bool applicable = w_.m_pApplicability->CheckVintageApplicability(cursor_.Measure(),
                                                                                 mobileHome_ ? "M" + vintage : vintage,
                                                                                 !mobileHome_);
                if (!mobileHome_)
                    applicable = applicable && w_.m_pApplicability->IsCaseVintageCombinationValid(vintage, base);
                // Noted in the first climate zone alone, since the tests do not involve the zone.
                // It has to come before the skip below, so that index n in the list stays the n-th
                // new-vintage input.
                if (c == 0 && p >= existingCount) newApplicable.push_back(applicable);
                if (!applicable) continue;
                bool flag = false;
                const std::string code = w_.m_pApplicability->ResolveCaseCode(cursor_.Measure(), base, bldg, vintage,
                                                                              flag);
                const std::string inputID = ID(bldg, zones_[c], vintage, hvac, tstat, code);
                try {
                    // input_ is overwritten by each read. After the loops it holds the last input,
                    // from which WriteTerritory copies the text fields.
                    inputsComplete = w_.m_pGlobal->GetImpactsTableRecord(inputID, &input_, log_,
                                                                         DatabaseNames::AnnualSim, level_, false);
                } catch (const std::exception& e) {
                    ::LogAbove(level_, 1, log_,
                               plat::Format("GetImpactsTableRecord Failed to read ImpactID %s with exception %s \r\n",
                                            inputID.c_str(), results_log::ExceptionText(e).c_str()));
                    // An exception counts as a missing input: it is noted in the missing-inputs
                    // file and ends this group, not the run.
                    inputsComplete = false;
                }
                if (inputsComplete) {
                    if (descVariable) {
                        // The index can be -1, for instance when no layout was read, so it is
                        // tested against both ends; a null then stands for a description that
                        // could not be read.
                        const bool read = baseTechDescIndex_ >= 0 &&
                                          baseTechDescIndex_ < static_cast<int>(input_.m_saStringValues.size());
                        descriptions.See(read ? &input_.m_saStringValues[baseTechDescIndex_] : nullptr);
                    }
                    lastShapeID = w_.m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue("LoadshapeID",
                                                                                           DatabaseNames::AnnualSim,
                                                                                           "ImpactID", inputID,
                                                                                           &w_.m_errorLogFile, level_);
                    const std::string endUseID = endUse_ ? w_.m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue(
                                                               "LoadShapeID_EU", DatabaseNames::AnnualSim, "ImpactID",
                                                               inputID, &w_.m_errorLogFile, level_)
                                                         : std::string();
                    // An input has its own load shape when the shape ID equals its ImpactID. Any
                    // other ID refers to a shape kept under a different impact.
                    if (lastShapeID == inputID) ownShapes = true;
                    if (ownShapes) {
                        try {
                            shapesComplete = w_.m_pGlobal->GetLoadShape(lastShapeID, &inputShape_, log_,
                                                                        DatabaseNames::HourlySim, level_);
                            // The end-use shape is read even if the first read returned false, and
                            // the trailing test keeps that earlier failure from being overwritten.
                            if (endUse_)
                                shapesComplete = w_.m_pGlobal->GetLoadShape(endUseID, &inputEndUse_, log_,
                                                                            DatabaseNames::HourlySim, level_) &&
                                                 shapesComplete;
                        } catch (const std::exception& e) {
                            ::LogAbove(level_, 1, log_,
                                       plat::Format("GetLoadShape Failed to read loadshape for ImpactID %s with "
                                                    "exception %s \r\n",
                                                    inputID.c_str(), results_log::ExceptionText(e).c_str()));
                            shapesComplete = false;
                        }
                    }
                }
                lastInputID = inputID;
                if (inputsComplete && shapesComplete) {
                    ++readInputs;
                    if (lastShapeID == inputID) ++ownInputs;
                    Accumulate(c, p, ownShapes);
                    continue;
                }
                // Adds at most one per group, because the loop conditions no longer hold after a
                // missing input.
                ++n_.missing;
                // The line gives the ImpactID in both cases, also when the load shape was the
                // missing part. If it cannot be written, the whole run ends.
                if (!missing_->Write((inputsComplete ? "Missing LoadshapeID=" : "Missing ImpactID=") + inputID, log_,
                                     level_, 4))
                    return Stop::FileFailed;
            }
        }
        lastInputID_ = lastInputID;
        if (!inputsComplete || !shapesComplete) {
            for (const auto& a : acc_)
                ::LogAbove(level_, 2, log_,
                           plat::Format("AddIOUTerrWeight Failed to find all input ImpactIDs to create %s  \r\n",
                                        a.ids[0].c_str()));
            return Stop::None;
        }
        // With 112 inputs read, 112 own shapes mean All and 40 mean Some. For Some, WriteTerritory
        // stores nothing.
        const weighting_core::ShapeOwnership ownership = weighting_core::Ownership(ownInputs, readInputs);
        ownShapes_ = ownership == weighting_core::ShapeOwnership::All;
        // n is 0 for "N5" and 1 for "N8". Mobile homes have a newCount_ of 1, which rules out "N8"
        // for them. The size test covers a list that stayed short because no climate zone was
        // walked.
        auto newApplies = [&](int n) {
            return n < newCount_ && n < static_cast<int>(newApplicable.size()) && newApplicable[n] &&
                   (mobileHome_ ||
                    w_.m_pApplicability->IsCaseVintageCombinationValid(inputs_[existingCount + n], base));
        };
        for (size_t t = 0; t < territories_.size(); ++t)
            WriteTerritory(t, descVariable && descriptions.Differs(), lastShapeID, newApplies, ownership);
        return Stop::None;
    }

    void Accumulate(size_t c, size_t p, bool ownShapes) {
        const size_t existingCount = existing_.size();
        for (size_t t = 0; t < territories_.size(); ++t) {
            TerritoryAccumulator& a = acc_[t];
            // With a weight missing, the sums E and N are incomplete and the shares would be too
            // large, so the territory takes no part.
            if (a.missingWeight) continue;
            const auto& list = weights_[t][c];
            // The list holds one weight per existing vintage, so a position past its end is a
            // new-vintage input and gets the last weight divided by N. If the newest vintage has
            // weights 0.2 and 0.3 in two climate zones, N is 0.5 and the shares are 0.4 and 0.6.
            // An N within the tolerance gives 0, which avoids a division by zero.
            double wv = 0.0, wNew = 0.0;
            if (p < list.size())
                wv = list[p];
            else
                wNew = std::fabs(a.N) > kTolerance ? list.back() / a.N : 0.0;
            wv = weighting_core::NormalizedWeight(wv, a.E, kTolerance);
            // Counts an input once for each territory it is offered to, not once per read.
            ++n_.complete;
            // Null stands for no shape: without ownShapes nothing was read for this input, and the
            // buffer may hold the shape of an earlier group.
            const CLoadshapeData* shape = ownShapes ? &inputShape_ : nullptr;
            const CLoadshapeData* endUse = ownShapes && endUse_ ? &inputEndUse_ : nullptr;
            if (p < existingCount) {
                a.existing.Add(input_, shape, endUse, wv, log_, level_);
            } else if (std::fabs(wNew) > kTolerance) {
                const size_t n = p - existingCount;
                // newVintage has two slots, so a third new-vintage input is passed over.
                if (n >= 2) continue;
                a.newVintage[n].Add(input_, shape, endUse, wNew, log_, level_);
            }
        }
    }

    // The field edits of a weighted record: vintage label, territory label,
    // stamps and load-shape IDs.
    void EditFields(CImpactsTableRecord& record, const std::string& id, const std::string& vintageLabel,
                    const std::string& vintageCode, size_t t, bool noteDescription, const std::string& lastShapeID) {
        // The edits go into the field map, so they have to follow
        // WriteFloatsAndStringsIntoRecordFieldsMap, which puts the record's own values there.
        auto& fields = record.m_RecordFieldsMap;
        SetField(fields, "ImpactID", id);
        SetField(fields, "comment", "Created by Varnholt Weighting");
        SetField(fields, "time_stamp", GetTimeStampText());
        SetField(fields, "Vint", vintageLabel);
        // The climate zone copied from the input goes here, and the territory label takes its
        // place under "CZ" at the end.
        weighting_run::RemoveField(fields, "cz");
        weighting_run::RemoveField(fields, "datasource");
        SetField(fields, "datasource", "2");
        // The description in the map came from the last input read, so the note offers it as one
        // example among several that differ.
        if (noteDescription) {
            if (std::string* desc = weighting_run::FindField(fields, "BaseTechDesc"))
                *desc = "multiple base efficiency levels used, example: " + *desc;
            else
                ::LogAbove(level_, 1, log_,
                           "AddCSModeArrayWeights failed to find basetechdesc in map for WtdImpactID = " + id);
        }
        // A weighted shape is stored under the weighted ID itself. Otherwise the field gets the
        // last input's shape ID, converted to the weighted form for this vintage and territory.
        std::string shapeID = id;
        if (!ownShapes_) {
            shapeID = CWeightImpacts::ConvertLShapeToWtdForm(lastShapeID, vintageCode, territories_[t]);
            if (shapeID.empty())
                ::LogAbove(level_, 1, log_,
                           "ConvertLShapeToWtdForm failed to create WtdLoadShape for WtdImpactID = " + id + "\r\n");
        }
        weighting_run::RemoveField(fields, "LoadshapeID");
        weighting_run::RemoveField(fields, "LoadShapeID_EU");
        SetField(fields, "LoadshapeID", shapeID);
        // The "_EU" ending has to match the ID that PrepareShapes gives the end-use shape. Without
        // an end-use shape both fields name the same one.
        SetField(fields, "LoadShapeID_EU", endUse_ ? shapeID + "_EU" : shapeID);
        SetField(fields, "CZ", TerritoryLabel(t));
    }

    // Labels follow the utility's place in the vocabulary, whatever was selected.
    size_t VocabularyPosition(size_t t) const {
        const auto& codes = sel_.m_cUtility.m_saValues;
        return static_cast<size_t>(std::find(codes.begin(), codes.end(), territories_[t]) - codes.begin());
    }
    std::string TerritoryLabel(size_t t) const {
        const size_t p = VocabularyPosition(t);
        return p < w_.m_saIOUTerrCZDesc.size() ? w_.m_saIOUTerrCZDesc[p] : std::string();
    }
    std::string ExistingLabel(size_t t) const {
        // The vintage labels have one entry ahead of those for the territories, so position 0 in
        // the vocabulary takes entry 1. A position past the end of the labels gives an empty text.
        const size_t p = VocabularyPosition(t) + 1;
        return p < w_.m_saCZWtdVintDesc.size() ? w_.m_saCZWtdVintDesc[p] : std::string();
    }

    // The weighted records of one territory, each stored with its load shapes
    // in one unit of the store; with inputs that only partly have their own
    // shapes, none of them (and what an earlier run stored under their IDs
    // goes).
    template <class NewApplies>
    void WriteTerritory(size_t t, bool noteDescription, const std::string& lastShapeID, NewApplies newApplies,
                        weighting_core::ShapeOwnership ownership) {
        TerritoryAccumulator& a = acc_[t];
        CFile* errLog = &w_.m_errorLogFile;
        if (a.missingWeight) return;  // logged when the weights were read
        const bool writeExisting = existingPresent_ && a.E > kTolerance;
        bool writeNew[2];
        for (int n = 0; n < 2; ++n)
            writeNew[n] = newPresent_ && a.N > kTolerance && newApplies(n) && !a.ids[1 + n].empty();
        // Drops just the IDs that would have been written for this territory. IDs ruled out by the
        // flags, the sums or the applicability tests are left as they are.
        if (ownership == weighting_core::ShapeOwnership::Some) {
            for (int i = 0; i < 3; ++i)
                if (i == 0 ? writeExisting : writeNew[i - 1])
                    weighting_run::DropWeighted(*w_.m_pGlobal, DatabaseNames::AnnualWtd, DatabaseNames::HourlyWtd,
                                                a.ids[i], "AddIOUTerrWeight", log_, level_);
            return;
        }
        bool copyOK = true;
        if (newPresent_)
            for (int n = 0; n < 2; ++n)
                if (newApplies(n)) copyOK = a.newVintage[n].record.CopyStringFields(input_, errLog, level_);
        // The numbers of a weighted record come from the sums, but text cannot be summed and is
        // taken from the last input read. EditFields later replaces the fields that must not stay
        // as they were in that input.
        if (existingPresent_ && (!a.existing.record.CopyStringFields(input_, errLog, level_) || !copyOK)) {
            ::LogAbove(level_, 1, log_,
                       plat::Format("CopyStringFields Failed copy for input ImpactID %s \r\n", lastInputID_.c_str()));
            return;
        }
        if (newPresent_)
            for (int n = 0; n < 2; ++n)
                if (newApplies(n))
                    copyOK = a.newVintage[n].record.WriteFloatsAndStringsIntoRecordFieldsMap(errLog, level_) && copyOK;
        if (existingPresent_) {
            if (!a.existing.record.WriteFloatsAndStringsIntoRecordFieldsMap(errLog, level_) || !copyOK) {
                ::LogAbove(level_, 1, log_,
                           plat::Format("Failed WriteFloatsAndStringsIntoRecordFieldsMap to cSummingImpactsTableRecord "
                                        "Writing  for  ImpactID %s   \r\n",
                                        lastInputID_.c_str()));
                return;
            }
            EditFields(a.existing.record, a.ids[0], ExistingLabel(t), "Ex", t, noteDescription, lastShapeID);
            PrepareShapes(a.existing.shape, a.existing.endUse, a.ids[0]);
        }
        if (newPresent_)
            for (int n = 0; n < 2; ++n)
                if (newApplies(n)) {
                    // The label depends on the vintage and not on the territory. The false keeps
                    // the note about differing base descriptions out of the new-vintage records.
                    EditFields(a.newVintage[n].record, a.ids[1 + n], kNewVintageLabels[n], kNewVintages[n], t, false,
                               lastShapeID);
                    PrepareShapes(a.newVintage[n].shape, a.newVintage[n].endUse, a.ids[1 + n]);
                }
        // A failed store is logged and the new-vintage records are still tried, since each record
        // is a unit of its own.
        if (writeExisting) {
            const Stored stored = Store(a.ids[0], a.existing.record, a.existing.shape, a.existing.endUse);
            if (!stored.record)
                ::LogAbove(level_, 1, log_,
                           plat::Format("LoadImpactsTableRecord Failed to load IOU Terr Weighted ImpactID %s with no "
                                        "exception \r\n",
                                        a.ids[0].c_str()));
            if (!stored.shapes)
                ::LogAbove(
                    level_, 1, log_,
                    plat::Format("LoadLoadshapesTableRecord Failed to load IOU Terr Weighted ImpactID %s with no "
                                 "exception \r\n",
                                 a.ids[0].c_str()));
        }
        // The results of the two new vintages are joined, so a failure gives one log line per
        // kind. That line names the "N5" ID whenever there is one, whichever of the two failed.
        bool recordsN = true, shapesN = true;
        for (int n = 0; n < 2; ++n)
            if (writeNew[n]) {
                const Stored stored = Store(a.ids[1 + n], a.newVintage[n].record, a.newVintage[n].shape,
                                            a.newVintage[n].endUse);
                recordsN = recordsN && stored.record;
                shapesN = shapesN && stored.shapes;
            }
        if (!recordsN)
            ::LogAbove(level_, 1, log_,
                       plat::Format("LoadImpactsTableRecord Failed to load IOU Terr New Vint ImpactID %s with no "
                                    "exception \r\n",
                                    NewVintageID(a).c_str()));
        if (!shapesN)
            ::LogAbove(level_, 1, log_,
                       plat::Format("LoadLoadshapesTableRecord Failed to load IOU New Vint ImpactID %s with no "
                                    "exception \r\n",
                                    NewVintageID(a).c_str()));
    }

    void PrepareShapes(CLoadshapeData& shape, CLoadshapeData& endUse, const std::string& id) {
        CFile* errLog = &w_.m_errorLogFile;
        // The input shape passed along is the one read last. The IDs must agree with those that
        // EditFields writes into the record.
        weighting_run::PrepareWeightedShape(shape, inputShape_, id, errLog, level_);
        if (endUse_) weighting_run::PrepareWeightedShape(endUse, inputEndUse_, id + "_EU", errLog, level_);
    }

    struct Stored {
        // Both start as true, so a record that stores no shapes of its own does not count as a
        // shape failure.
        bool record = true, shapes = true;
    };

    // One weighted record with its own weighted shapes (or, when its inputs
    // use other impacts' shapes, without an own shape of an earlier run), in
    // one unit: a failed shape takes the record back with it.
    Stored Store(const std::string& id, CImpactsTableRecord& record, CLoadshapeData& shape, CLoadshapeData& endUse) {
        CFile* errLog = &w_.m_errorLogFile;
        Stored stored;
        weighting_run::WeightedUnit unit(*w_.m_pGlobal, id, errLog, level_);
        try {
            stored.record = unit.Take(
                w_.m_pGlobal->LoadImpactsTableRecord(id, &record, errLog, DatabaseNames::AnnualWtd, level_));
            if (ownShapes_) {
                auto storeShape = [&](CLoadshapeData& s) {
                    return w_.m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct("Created by Varnholt", &s, errLog,
                                                                                     DatabaseNames::HourlyWtd, level_,
                                                                                     true);
                };
                stored.shapes = storeShape(shape);
                // The end-use shape is tried even after the first shape failed, and the unit is
                // told the joint result.
                if (endUse_) stored.shapes = storeShape(endUse) && stored.shapes;
                unit.Take(stored.shapes);
            } else {
                // If the record names its own ID as its load shape, a shape under that ID is still
                // referred to and has to stay.
                const std::string* named = weighting_run::FindField(record.m_RecordFieldsMap, "LoadshapeID");
                if (!named || *named != id) unit.RemoveShapes(DatabaseNames::HourlyWtd, id);
            }
        } catch (const std::exception& e) {
            // The unit is told of the failure before End, which runs on this path too. Since the
            // record is marked as failed, the caller logs a line of its own in addition to the one
            // here.
            unit.Take(false);
            stored.record = false;
            ::LogAbove(level_, 1, log_,
                       plat::Format("LoadLoadshapesTableRecord Failed to load Weighted LoadShape ImpactID= %s with "
                                    "exception %s \r\n",
                                    id.c_str(), results_log::ExceptionText(e).c_str()));
        }
        unit.End();
        return stored;
    }

    // The ImpactID the new-vintage failure lines name: "N5", else "N8".
    static const std::string& NewVintageID(const TerritoryAccumulator& a) {
        return a.ids[1].empty() ? a.ids[2] : a.ids[1];
    }

    void ShowProgress() {
        const double elapsed = weighting_run::ElapsedMinutes(w_.Now(), start_);
        // The remaining time is estimated from done_, which counts TechIDs over the building
        // types, and so from a total of TechIDs times building types.
        weighting_run::ShowTerritoryProgress(
            n_, total_, lastInputID_, status_, timeText_, progress_, elapsed,
            weighting_run::RemainingMinutes(elapsed, done_, static_cast<int>(techIDs_.size() * bldgs_.size())));
    }

    // These references belong to the caller, which has to keep the objects alive as long as the
    // walk.
    CWeightImpacts& w_;
    weighting_core::Counters& n_;
    CRunID& sel_;
    CFile* log_;
    bool onlyUpdateOutdated_;
    int level_;
    bool result_ = true;
    std::vector<std::string> bldgs_, zones_, cases_, techIDs_, territories_;
    // Passed to Find for each measure, so the HVAC, tstat and schedule lists hold for the current
    // TechID.
    weighting_run::SectorLists lists_;
    int total_ = 0, done_ = 0;
    std::vector<std::string> existing_, inputs_;
    int newCount_ = 0;
    bool mobileHome_ = false, residential_ = false;
    // Built from w_ and sel_, so it must stay declared after them: members are initialized in the
    // order of their declaration.
    weighting_run::MeasureCursor cursor_{w_, sel_};
    bool endUse_ = false;
    std::map<std::string, bool> descIsVariable_;
    weighting_core::WeightTable weights_;  // [territory][zone][existing vintage]
    bool existingPresent_ = false, newPresent_ = false;
    std::vector<TerritoryAccumulator> acc_;
    CImpactsTableRecord input_;
    // Buffers for the input being read. They keep their contents between groups, which is why
    // Accumulate passes them on only when ownShapes is set.
    CLoadshapeData inputShape_, inputEndUse_;
    int baseTechDescIndex_ = -1;
    std::string lastInputID_;
    // Set per group once its inputs are read, and true if Ownership gave All. EditFields and Store
    // must see the same value, as one names the shape that the other stores.
    bool ownShapes_ = false;
};

}  // namespace

// Returns false without applicability tests or a selection, if the missing-inputs file cannot be
// made or written, on a cancel, and if the selections or the walk's result failed. Weighted
// records stored before a cancel are not taken back here.
bool CWeightImpacts::AddIOUTerrWeightsToDbaseArrayMode(CRunID* selection, CFile* log, CStatusText* statusText,
                                                       CStatusText* timeText, CProgressBar* progressBar,
                                                       CParentWnd* page, bool showCancel, bool onlyUpdateOutdated) {
    const int level = m_iLogLevel;
    weighting_run::PublishedCounters counters(*this, false);
    if (!m_pApplicability || !selection) {
        ::LogAbove(level, 0, log,
                   "AddIOUTerrWeightsToDbaseArrayMode has no run controller for its applicability tests \r\n");
        return false;
    }
    TerritoryArrayWalk walk(*this, counters.counts, *selection, log, onlyUpdateOutdated);
    // Kept for the return value: a failed selection does not end the run at this point.
    const bool selected = walk.ReadSelections();
    const std::time_t start = Now();
    weighting_run::MissingInputsFile missing;
    if (!missing.CreateLogged(m_strMissingInputIDsFile, log, level)) return false;
    walk.ReadLayout();
    // Polled once per TechID, with twice the climate-zone pause.
    weighting_run::RunWindow window(page, showCancel, 2 * m_iCancelPollPauseMs);
    if (statusText) statusText->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", walk.Total()));
    // A cancel or a failed file returns at once; the closing steps below follow a walk that went
    // through to its end.
    switch (walk.Walk(window, missing, statusText, timeText, progressBar, start)) {
        case Stop::Cancelled:
            return false;
        case Stop::FileFailed:
            missing.ReportFailure(log, level);
            return false;
        case Stop::None:
            break;
    }
    window.EnableParent();
    walk.ShowEnd(Now());
    missing.Close();
    return selected && walk.Result();
}
