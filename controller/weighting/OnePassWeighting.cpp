/*
 * Walks the selected buildings, TechIDs, systems and cases, and turns each base and measure pair
 * into weighted annual records and load shapes. CreateAllCZ_IOUWtd drives an OnePassWalk, which
 * must read the selections and the column layout before it walks. Group collects one pair's input
 * records and shapes for its zones into a OnePassGroup and hands it to CrtnLdCZWtd, which sums and
 * stores them by mode and zone. Weights, zones and vintages are matched by position throughout, so
 * their lists must keep their order between reading and weighting.
 */
#include <exception>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TimeStamps.h"
#include "controller/results/ResultsLog.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/StringUtil.h"

// The one-pass weighting: each group's inputs are gathered over every
// selected climate zone, then weighted for all five modes and every zone
// into annual_sim, with their weighted load shapes in hourly_sim.

namespace db = DatabaseNames;

namespace {

constexpr int kModes = kVintageModeCount;
using weighting_core::kZeroWeight;

// The exact name of a column, looked up without regard to case.
std::string ColumnName(const std::vector<std::string>& names, const std::string& name) {
    // Returns the column's own spelling. A name that matches no column comes back unchanged.
    for (const auto& n : names)
        if (plat::EqualsNoCase(n, name)) return n;
    return name;
}

std::vector<std::string> HeaderTexts(const LoadShapeInputData& data) {
    std::vector<std::string> texts;
    // Text() counts from 1 while the vector counts from 0, so Text(1) ends up at index 0.
    for (int n = 1; n <= LoadShapeTexts::kTextCount; ++n) texts.push_back(data.Text(n));
    return texts;
}

// Carries the state of the nested loops: vintages_ changes per building, cursor_, endUse_ and
// descIsVariable_ per TechID, weights_ per HVAC system and sums_ per case. A step reads what the
// outer ones have set, so the order of the loops matters. The controller, counters and selection
// are held by reference and must outlive the walk.
class OnePassWalk : weighting_run::WalkOutputs {
public:
    OnePassWalk(CWeightImpacts& w, weighting_core::Counters& counters, CRunID& selection, CFile* log)
        : w_(w), n_(counters), sel_(selection), log_(log), level_(w.m_iLogLevel) {}

    bool ReadSelections() {
        std::vector<std::string> utilities;
        const bool ok = weighting_run::ReadSelections(sel_, bldgs_, zones_, cases_, techIDs_, utilities, lists_);
        total_ = weighting_run::ImpactIDTotal(bldgs_, zones_, cases_, techIDs_);
        // Used for the time estimate: 3 buildings and 10 TechIDs make 30 pairs.
        pairs_ = static_cast<int>(techIDs_.size() * bldgs_.size());
        return ok;
    }

    // False when the columns of annual_sim cannot be read.
    bool ReadLayout() {
        // Without a database there is no layout to read. That is not an error here, and Walk then
        // returns true without visiting a building.
        if (!w_.m_pGlobal) return true;
        if (!w_.m_pGlobal->GetFieldNamesTypes(db::AnnualSim, w_.m_AnnualSimFieldNames, w_.m_AnnualSimFieldTypes, log_,
                                              level_) ||
            w_.m_AnnualSimFieldNames.empty()) {
            ::LogAbove(level_, 1, log_,
                       "GetFieldNamesTypes In CreateAllCZ_IOUWtd Failed to read getfieldnames  for "
                       "cSummingImpactsTableRecord ImpactID  with exception  \r\n");
            return false;
        }
        // Has to be built from the columns just read before the indexes below are looked up in it.
        // The same record object is then refilled for each input.
        record_ = CAnnualRecord(w_.m_AnnualSimFieldTypes, w_.m_AnnualSimFieldNames);
        const auto& names = w_.m_AnnualSimFieldNames;
        // These are positions among the string values, not among all columns, and Group uses them
        // on m_vecStringValues.
        descIndex_ = record_.GetStringFieldIndex(ColumnName(names, "basetechdesc"));
        shapeIndex_ = record_.GetStringFieldIndex(ColumnName(names, "LoadshapeID"));
        endUseIndex_ = record_.GetStringFieldIndex(ColumnName(names, "LoadShapeID_EU"));
        return true;
    }

    int Total() const { return total_; }
    bool Result() const { return result_; }

    // False after a cancel or a failed missing-inputs file (fileFailed set).
    bool Walk(weighting_run::RunWindow& window, weighting_run::MissingInputsFile& missing, CStatusText* status,
              CStatusText* timeText, CProgressBar* progress, std::time_t start, bool& fileFailed) {
        // Must come first: the steps below and ShowEnd use the window, the missing-inputs file and
        // the controls handed over here.
        Attach(window, missing, status, timeText, progress, start);
        if (!w_.m_pGlobal) return true;
        for (size_t bi = 0; bi < bldgs_.size(); ++bi) {
            const std::string& bldg = bldgs_[bi];
            if (!weighting_run::BuildingTypeHasInputs(*w_.m_pGlobal, sel_, bldg, log_, level_)) continue;
            // Sets both the vintage list and standard_ for this building. The third index of
            // weights_ follows this list, so it must not change until the building is done.
            vintages_ = weighting_run::InputVintages(sel_, bldg, standard_);
            for (const std::string& techID : techIDs_) {
                if (!weighting_run::TechIDHasInputs(*w_.m_pGlobal, techID, log_, level_)) continue;
                done_ = static_cast<int>(bi * techIDs_.size());
                if (!Measure(bldg, techID, fileFailed)) return false;
            }
        }
        return true;
    }

    void ShowEnd(std::time_t now) {
        weighting_run::ShowTerritoryEnd(n_, total_, status_, timeText_, progress_,
                                        weighting_run::ElapsedMinutes(now, start_));
    }

private:
    // Returns true also when the TechID is skipped, so that the walk goes on with the next one.
    // False ends the whole run, after a cancel or with fileFailed set.
    bool Measure(const std::string& bldg, const std::string& techID, bool& fileFailed) {
        if (!cursor_.Parse(techID)) {
            ::LogAbove(level_, 2, log_,
                       plat::Format("AddIOUTerrWeightsToDbaseArrayMode Failed cTechID.ParseTechIDFields For TechID = "
                                    "%s \r\n",
                                    techID.c_str()));
            return true;
        }
        if (weighting_run::SectorExcludesBuilding(cursor_.Sector(), bldg)) return true;
        // Needs the fields parsed above, and sets the measure that the steps below dereference,
        // hence the null test that follows.
        cursor_.Find(techID, lists_);
        if (cursor_.Residential()) sel_.GetSelectedValues(lists_.schedules, sel_.m_cSchedule);
        if (!cursor_.Measure()) {
            ::LogAbove(level_, 0, log_,
                       plat::Format("Failed Find TechID pointer from MeasureList For TechID = %s \r\n",
                                    techID.c_str()));
            return true;
        }
        // Kept for the whole TechID: it decides whether Group reads and weights a second, end-use
        // shape beside the main one.
        endUse_ = weighting_run::HasEndUseShape(*cursor_.Measure());
        if (Cancelled(w_)) return false;
        if (w_.m_bIncludeImplementedMeasuresOnly && !weighting_run::IsImplemented(*cursor_.Measure())) {
            ::LogAbove(level_, 3, log_, plat::Format("Measure Not Implemented For TechID %s \r\n", techID.c_str()));
            return true;
        }
        // The map is reused from one TechID to the next, so flags of the previous measure must go
        // first.
        descIsVariable_.clear();
        weighting_run::NoteVariableDescriptions(*cursor_.Measure(), cases_, descIsVariable_, log_);
        for (const std::string& hvac : lists_.hvacs) {
            // The table depends on the building and the HVAC system only, so one read serves the
            // thermostat and schedule combinations inside.
            ReadWeights(weighting_run::WeightsBuildingType(bldg, hvac));
            for (const std::string& tstat : lists_.tstats)
                for (const std::string& schedule : lists_.schedules)
                    if (!Cases(bldg, hvac, tstat, schedule, fileFailed)) return false;
        }
        return true;
    }

    // A missing weight keeps its place: the mode and zone that need it write nothing.
    void ReadWeights(const std::string& weightsBldg) {
        weights_ = weighting_run::ReadWeightTableLogged(w_, w_.m_saWtsModeName, zones_, vintages_, weightsBldg, log_,
                                                        level_, result_);
    }

    void Sums() {
        // Rebuilt from zero on each call, so nothing is carried over from the case before.
        sums_.assign(kModes, std::vector<double>(zones_.size(), 0.0));
        for (int m = 0; m < kModes; ++m)
            for (size_t z = 0; z < zones_.size(); ++z)
                for (size_t k = 0; k < vintages_.size(); ++k) {
                    const double wv = weights_[m][z][k];
                    const bool applies = w_.CheckVintageCatApplicability(cursor_.Measure(), vintages_[k], standard_);
                    // A missing weight was logged as it was read.
                    switch (weighting_core::ClassifyWeight(applies, wv, kZeroWeight)) {
                        case weighting_core::WeightUse::Summed:
                            // Weights add up over the vintages of one mode and zone: summed
                            // weights of 2 and 3 leave 5 here.
                            sums_[m][z] += wv;
                            break;
                        // A weight on a vintage the measure does not apply to is reported but kept
                        // out of the sum.
                        case weighting_core::WeightUse::Stray:
                            ::LogAbove(level_, 4, log_,
                                       plat::Format("NonZero Weight For Inapplicable Vintage for CZ= %s Measure = %s "
                                                    "vint = %s \r\n",
                                                    zones_[z].c_str(), cursor_.Measure()->sTechID.c_str(),
                                                    vintages_[k].c_str()));
                            break;
                        case weighting_core::WeightUse::Missing:
                        case weighting_core::WeightUse::Unused:
                            break;
                    }
                }
    }

    // Pairs each applicable base case with the measure case "Msr". Bases are gathered as the list
    // is walked, so they must stand before "Msr" in cases_: a list of A, B, Msr yields the groups
    // A with Msr and B with Msr. The schedule takes part only in the applicability test and is not
    // passed on to Group.
    bool Cases(const std::string& bldg, const std::string& hvac, const std::string& tstat, const std::string& schedule,
               bool& fileFailed) {
        std::vector<std::string> baseCases;
        for (const std::string& caseCode : cases_) {
            const bool systemOK = cursor_.SystemApplies(bldg, hvac, tstat, true);
            Sums();
            const bool applicable = cursor_.CaseApplies(bldg, caseCode, schedule, systemOK);
            if (!applicable) {
                // Only base cases are counted as not applicable; a refused "Msr" just forms no
                // groups.
                if (caseCode != "Msr") ++n_.notApplicable;
            } else if (caseCode != "Msr") {
                baseCases.push_back(caseCode);
            } else {
                for (const std::string& base : baseCases)
                    if (!Group(bldg, hvac, tstat, base, caseCode)) {
                        fileFailed = true;
                        return false;
                    }
            }
            ShowProgress();
        }
        return true;
    }

    // False when the missing-inputs file failed and the run must end.
    bool Group(const std::string& bldg, const std::string& hvac, const std::string& tstat, const std::string& base,
               const std::string& caseCode) {
        // A base case that was never noted counts as having a fixed description.
        auto it = descIsVariable_.find(base);
        const bool descVariable = it != descIsVariable_.end() && it->second;
        weighting_core::DescriptionWatch descriptions;
        weighting_core::OnePassGroup g;
        // readShapes belongs to the whole group and never goes back to false: from the first input
        // that has its own shape, the shapes of the later inputs are read too.
        bool annualOK = true, shapesOK = true, readShapes = false;
        // Inputs and weighted results share this tail, so their IDs differ only in the text after
        // "-v".
        const std::string part = weighting_run::HvacTstatPart(hvac, tstat) + "-b" + base + "-e" + caseCode + "-m" +
                                 cursor_.MeasureCode();
        for (size_t z = 0; z < zones_.size() && annualOK && shapesOK; ++z) {
            // One weighted ID per mode. The list is indexed [zone][mode], the reverse of the
            // weights, which are [mode][zone][vintage].
            std::vector<std::string> ids;
            for (int m = 0; m < kModes; ++m)
                ids.push_back(bldg + "-w" + zones_[z] + "-v" + w_.m_saCZWtdImpactVintageField[m] + part);
            g.wtdImpactIDs.push_back(ids);
            weighting_core::OnePassZone zone;
            std::string inputID, shapeID, endUseID;
            for (size_t k = 0; k < vintages_.size() && annualOK && shapesOK; ++k) {
                // Skipped vintages leave no gap in the zone's vectors, so a record's index there
                // is not its vintage index. vintagePositions keeps the link: with vintages 0 and 2
                // applicable it holds 0 and 2, and the second record belongs to weight 2.
                if (!w_.CheckVintageCatApplicability(cursor_.Measure(), vintages_[k], standard_)) continue;
                inputID = bldg + "-w" + zones_[z] + "-v" + vintages_[k] + part;
                try {
                    annualOK = w_.m_pGlobal->GetAnnualRecord(inputID, &record_, log_, db::AnnualSim, level_) &&
                               annualOK;
                } catch (const std::exception& e) {
                    ::LogAbove(level_, 1, log_,
                               plat::Format("CreateAllCZ_IOUWtd GetAnnualRecord Failed to read ImpactID %s with "
                                            "exception %s \r\n",
                                            inputID.c_str(), results_log::ExceptionText(e).c_str()));
                    annualOK = false;
                }
                // Leaves the vintage loop; the flag then ends the zone loop as well.
                if (!annualOK) break;
                // Copied because record_ is overwritten by the next read.
                zone.floats.push_back(record_.m_vecFloatValues);
                zone.strings.push_back(record_.m_vecStringValues);
                zone.vintagePositions.push_back(static_cast<int>(k));
                // Gives an empty text when the column was not found (index -1) or the record has
                // fewer strings.
                auto text = [&](int index) {
                    return index >= 0 && index < static_cast<int>(record_.m_vecStringValues.size())
                               ? record_.m_vecStringValues[index]
                               : std::string();
                };
                if (descVariable) {
                    const std::string description = text(descIndex_);
                    descriptions.See(&description);
                }
                // Declared outside the loop because the last vintage's value is used after it to
                // form the zone's weighted shape IDs.
                shapeID = text(shapeIndex_);
                endUseID = endUse_ ? text(endUseIndex_) : std::string();
                // An input owns its shape when the shape ID equals its own ImpactID; otherwise it
                // points to a shape stored under another ID. The count later decides what happens
                // to the weighted shape.
                if (shapeID == inputID) ++zone.ownInputs;
                if (!readShapes && shapeID == inputID) readShapes = true;
                // No shape is fetched while the group has shown only shapes stored under other
                // IDs. If just the second and third of three inputs own theirs, hourly gets two
                // entries for three records; a zone where all inputs own theirs gets one per
                // record.
                if (!readShapes) continue;
                try {
                    shapesOK = w_.m_pGlobal->GetLoadShape(shapeID, &shape_, log_, db::HourlySim, level_);
                    if (endUse_)
                        shapesOK = w_.m_pGlobal->GetLoadShape(endUseID, &endUseShape_, log_, db::HourlySim, level_) &&
                                   shapesOK;
                } catch (const std::exception& e) {
                    ::LogAbove(level_, 1, log_,
                               plat::Format("GetLoadShape Failed to read loadshape for ImpactID %s with exception %s "
                                            "\r\n",
                                            inputID.c_str(), results_log::ExceptionText(e).c_str()));
                    shapesOK = false;
                }
                // Leaves the record in zone.floats without its shape, which does no harm because a
                // failed zone is not added to the group.
                if (!shapesOK) break;
                zone.hourly.push_back(shape_.GetHourlyData(log_, level_));
                zone.headers.push_back(HeaderTexts(shape_.structInputData));
                if (endUse_) {
                    zone.endUseHourly.push_back(endUseShape_.GetHourlyData(log_, level_));
                    zone.endUseHeaders.push_back(HeaderTexts(endUseShape_.structInputData));
                }
            }
            if (annualOK && shapesOK) {
                zone.descriptionsDiffer = descriptions.Differs();
                descriptions.NextRecord();
                for (int m = 0; m < kModes; ++m) {
                    // Derived from the shape ID of the last vintage read, with the mode's vintage
                    // field put in, one entry per mode in mode order.
                    zone.shapeIDs.push_back(
                        CWeightImpacts::ConvertLShapeToWtdForm(shapeID, w_.m_saCZWtdImpactVintageField[m]));
                    zone.endUseIDs.push_back(
                        endUse_ ? CWeightImpacts::ConvertLShapeToWtdForm(endUseID, w_.m_saCZWtdImpactVintageField[m])
                                : std::string());
                }
                g.zones.push_back(std::move(zone));
                // Counts zones whose inputs were all read, not single inputs.
                ++n_.complete;
                lastInputID_ = inputID;
            } else {
                // One unreadable input ends the group: only its ID is written, later zones are not
                // tried, and nothing of the group is weighted.
                ++n_.missing;
                lastInputID_ = inputID;
                if (!missing_->Write(inputID, log_, level_, 4)) return false;
            }
        }
        if (annualOK && shapesOK) {
            // The group gets its own copies, so the weighting step depends only on what it is
            // passed.
            g.weights = weights_;
            g.sums = sums_;
            // Its checks stop a group on their own; a record or shape that
            // was not stored makes the run one with errors.
            bool storeFailed = false;
            w_.CrtnLdCZWtd(g, static_cast<int>(zones_.size()), static_cast<int>(vintages_.size()), level_, log_,
                           &storeFailed);
            if (storeFailed) result_ = false;
        }
        return true;
    }

    void ShowProgress() {
        // Runs after each case, whether or not it applied, so the display also moves through
        // stretches that produce nothing.
        const double elapsed = weighting_run::ElapsedMinutes(w_.Now(), start_);
        weighting_run::ShowTerritoryProgress(n_, total_, lastInputID_, status_, timeText_, progress_, elapsed,
                                             weighting_run::RemainingMinutes(elapsed, done_, pairs_));
    }

    CWeightImpacts& w_;
    weighting_core::Counters& n_;
    CRunID& sel_;
    CFile* log_;
    int level_;
    // Lowered when a store fails, without stopping the walk; the caller sees it at the end through
    // Result().
    bool result_ = true;
    std::vector<std::string> bldgs_, zones_, cases_, techIDs_;
    weighting_run::SectorLists lists_;
    int total_ = 0, pairs_ = 0, done_ = 0;
    std::vector<std::string> vintages_;
    bool standard_ = true;
    weighting_run::MeasureCursor cursor_{w_, sel_};
    bool endUse_ = false;
    std::map<std::string, bool> descIsVariable_;
    weighting_core::WeightTable weights_;                    // [mode][zone][vintage]
    std::vector<std::vector<double>> sums_;                  // [mode][zone]
    CAnnualRecord record_;
    // -1 means no such column, which the text lookup in Group turns into an empty string.
    int descIndex_ = -1, shapeIndex_ = -1, endUseIndex_ = -1;
    CLoadshapeData shape_, endUseShape_;
    std::string lastInputID_;
};

}  // namespace

bool CWeightImpacts::CreateAllCZ_IOUWtd(CRunID* selection, CFile* log, CStatusText* statusText, CStatusText* timeText,
                                        CProgressBar* progressBar, CParentWnd* page, bool showCancel) {
    const int level = m_iLogLevel;
    weighting_run::PublishedCounters counters(*this, false);
    // Both are required: the walk dereferences the selection throughout, and the applicability
    // tests depend on the other.
    if (!m_pApplicability || !selection) {
        ::LogAbove(level, 0, log, "CreateAllCZ_IOUWtd has no run controller for its applicability tests \r\n");
        return false;
    }
    OnePassWalk walk(*this, counters.counts, *selection, log);
    // A failed selection does not stop the run, but makes the final result false even if
    // everything else succeeds.
    const bool selected = walk.ReadSelections();
    const std::time_t start = Now();
    weighting_run::MissingInputsFile missing;
    // Created before the walk, which writes to it as soon as an input is missing. Failure here
    // ends the run before any weighting.
    if (!missing.Create(m_strMissingInputIDsFile, log, level)) return false;
    ::LogAbove(level, 1, log,
               plat::Format("Opening MissingInputImpactIDs Output file: %s \r\n", m_strMissingInputIDsFile.c_str()));
    if (!walk.ReadLayout()) return false;
    // Polled once per TechID, with twice the climate-zone pause.
    weighting_run::RunWindow window(page, showCancel, 2 * m_iCancelPollPauseMs);
    if (statusText) statusText->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", walk.Total()));
    bool fileFailed = false;
    // A cancel and a failed missing-inputs file both return false; fileFailed tells them apart, so
    // that only the file failure is reported.
    if (!walk.Walk(window, missing, statusText, timeText, progressBar, start, fileFailed)) {
        if (fileFailed) missing.ReportFailure(log, level);
        return false;
    }
    window.EnableParent();
    walk.ShowEnd(Now());
    missing.Close();
    // True only if the selections were read and the walk recorded no error, even though the walk
    // itself ran to its end.
    return selected && walk.Result();
}

// Works through modes, then zones. A missing weight or a failed store makes the result false but
// goes on with the next zone, while a size mismatch ends the call, after earlier modes and zones
// have already been through their store step. storeFailed may be null and is set only for failed
// stores, so the caller can tell those from the other causes.
bool CWeightImpacts::CrtnLdCZWtd(const weighting_core::OnePassGroup& g, int zoneCount, int vintageCount, int logLevel,
                                 CFile* log, bool* storeFailed) {
    bool result = true;
    CAnnualRecord weighted(m_AnnualSimFieldTypes, m_AnnualSimFieldNames);
    // Logs the name of what ran short and returns false, so that a check can log and leave in one
    // statement.
    auto overran = [&](const char* what) {
        WriteLogLineQuietly(log, std::string("CrtnLdCZWtd overran ") + what + ",FAILS Weighting  \r\n");
        return false;
    };
    for (int m = 0; m < kModes; ++m) {
        if (m >= static_cast<int>(g.weights.size())) return overran("vvdWeightsThisVintMode");
        for (int z = 0; z < zoneCount; ++z) {
            if (z >= static_cast<int>(g.zones.size())) return overran("vvvdInputAnnualRecFldsbyClimZone");
            if (z >= static_cast<int>(g.weights[m].size())) return overran("vvdWeightsThisVintMode");
            const weighting_core::OnePassZone& zone = g.zones[z];
            // Also protects the reads of the first record below, which need at least one.
            if (zone.floats.empty() || static_cast<int>(zone.floats.size()) > vintageCount)
                return overran("vvdInputAnnualRecsThisCZ");
            // Each record takes the weight of its own vintage.
            weighting_core::ZoneWeights zoneWeights;
            if (!weighting_core::ZoneRecordWeights(g, static_cast<size_t>(m), static_cast<size_t>(z), zoneWeights))
                return overran("vvdWeightsThisCZ");
            if (zoneWeights.missing) {
                result = false;  // logged when the weights were read
                continue;
            }
            const std::vector<double>& weights = zoneWeights.weights;
            // The texts come from the zone's first record. Those that would be wrong for a
            // weighted result, such as the IDs and the vintage, are replaced below.
            weighted.SetStringValues(zone.strings[0]);
            // The first record's length sets the number of sums, so the zone's records are
            // expected to share one layout.
            weighted.SetFloatValues(weighting_core::WeightedSum(zone.floats, weights, zone.floats[0].size()));
            auto fields = weighted.ConvertToMap(log, logLevel);
            const std::string& id = g.wtdImpactIDs[z][m];
            const std::string& shapeID = zone.shapeIDs[m];
            weighting_run::SetField(fields, "ImpactID", id);
            weighting_run::SetField(fields, "LoadshapeID", shapeID);
            weighting_run::SetField(fields, "LoadShapeID_EU", zone.endUseIDs[m]);
            weighting_run::SetField(fields, "comment", "Created by Varnholt Weighting");
            weighting_run::SetField(fields, "time_stamp", GetTimeStampText());
            weighting_run::SetField(fields, "Vint", m_saCZWtdVintDesc[m]);
            // The text kept from the first record is then only one of several, so it is marked as
            // an example.
            if (zone.descriptionsDiffer) {
                if (std::string* desc = weighting_run::FindField(fields, "BaseTechDesc"))
                    *desc = "multiple base efficiency levels used, example: " + *desc;
                else
                    ::LogAbove(1, 0, log,
                               "CrtnLdCZWtd failed to find basetechdesc in map for WtdImpactID = " + id + "\r\n");
            }
            // Without a database the weighting is still worked through, but nothing is stored.
            if (!m_pGlobal) continue;
            const weighting_core::ShapeOwnership ownership =
                weighting_core::Ownership(zone.ownInputs, static_cast<int>(zone.floats.size()));
            // With only some inputs owning a shape there is no full set to weight, so this ID's
            // weighted results are dropped from both tables. This does not count as a failure.
            if (ownership == weighting_core::ShapeOwnership::Some) {
                weighting_run::DropWeighted(*m_pGlobal, db::AnnualSim, db::HourlySim, id, "CrtnLdCZWtd", log,
                                            m_iLogLevel);
                continue;
            }
            // Ties the annual record and its shapes together: each step's outcome goes to Take,
            // and End gives the verdict for all of them.
            weighting_run::WeightedUnit unit(*m_pGlobal, id, log, m_iLogLevel);
            unit.Take(m_pGlobal->LoadAnnualRecordMap(fields, log, db::AnnualSim, m_iLogLevel));
            if (ownership == weighting_core::ShapeOwnership::All) {
                unit.Take(StoreOnePassShape(zone.hourly, zone.headers, weights, shapeID, zone.floats.size(), id, log));
                // The end-use ID is empty for measures without an end-use shape, which then have
                // nothing more to store.
                if (!zone.endUseIDs[m].empty())
                    unit.Take(StoreOnePassShape(zone.endUseHourly, zone.endUseHeaders, weights, zone.endUseIDs[m],
                                                zone.floats.size(), id, log));
            } else if (shapeID != id) {
                // The record names the weighted form of shared shapes: an own
                // weighted shape of an earlier run goes.
                unit.RemoveShapes(db::HourlySim, id);
            }
            if (!unit.End()) {
                result = false;
                if (storeFailed) *storeFailed = true;
            }
        }
    }
    return result;
}

// Called only after the database pointer was tested, since it is dereferenced here without a test.
// A false return goes into the caller's unit and counts as a failed store.
bool CWeightImpacts::StoreOnePassShape(const std::vector<std::vector<double>>& hourly,
                                       const std::vector<std::vector<std::string>>& headers,
                                       const std::vector<double>& weights, const std::string& shapeID,
                                       size_t recordCount, const std::string& wtdImpactID, CFile* log) {
    // Only a zone whose every input brought its own shape has a weighted one.
    if (hourly.size() != recordCount || hourly.empty()) {
        ::LogAbove(m_iLogLevel, 1, log,
                   "CrtnLdCZWtd stores no weighted load shape for " + wtdImpactID +
                       ": only some of its inputs have their own load shape \r\n");
        return false;
    }
    if (shapeID.empty()) {
        ::LogAbove(m_iLogLevel, 1, log,
                   "ConvertLShapeToWtdForm failed to create WtdLoadShape for WtdImpactID = " + wtdImpactID + "\r\n");
        return false;
    }
    // Weights and hourly vectors are matched by index, one per input record, which is why the
    // count was checked above.
    const std::vector<double> values = weighting_core::WeightedSum(hourly, weights, kHoursPerYear);
    CLdShape shape;
    // The first input's texts serve as the header. headers is filled together with hourly, so it
    // is not empty here either.
    shape.SetStringData(headers.front(), log, m_iLogLevel);
    shape.SetHourlyData(values, log, m_iLogLevel);
    shape.CopyHourlyDataToStruct(log, m_iLogLevel);
    // Has to follow SetStringData, so that the weighted ID is not overwritten by the texts taken
    // from the first input.
    shape.SetInputDataImpactID(shapeID, log, m_iLogLevel);
    shape.sImpactID = shapeID;
    return m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct("Created by Varnholt", &shape, log, db::HourlySim,
                                                                  m_iLogLevel, true);
}
