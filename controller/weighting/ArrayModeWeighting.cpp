/*
 * Walks the selected buildings, measures, climate zones, HVAC types, thermostats, schedules and
 * cases, and stores weighted averages over vintages for each base case paired with the measure
 * case. The entry method at the end reads the selections and the table layout before it starts the
 * walk. For each combination the walk first sums the weights per mode, then names the results,
 * then accumulates the inputs, then writes. The modes in the run state are shared by these steps
 * and reused for the next combination, so the order matters. A missing input gives up one
 * combination, while a failed missing-inputs file, a cancel or an invalid sector ends the walk.
 */
#include <array>
#include <cmath>
#include <exception>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TimeStamps.h"
#include "controller/results/ResultsLog.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/StringUtil.h"

// The climate-zone weighting in all five modes at once: each input of a
// combination is read once and added into the five weighted records and load
// shapes.

namespace {

using ::kNonResidentialSector;
using ::kResidentialSector;
using weighting_run::SetField;

// Sizes every per-mode array here; the same index m picks a mode's weights, its state, its vintage
// description and its vintage field, so these must stay in the same order.
constexpr int kModes = kVintageModeCount;
using weighting_core::kMinWeightSum;
using weighting_core::kZeroWeight;

// One weighted mode of a combination: its record and shapes.
struct ModeState : weighting_run::WeightedInputs {
    // Set for each combination before accumulation; it keys the stored record and, when the inputs
    // have their own shapes, the stored whole-building shape too.
    std::string wtdImpactID;
    // Total weight of the vintages that apply to the case last summed. It is the base for
    // normalizing each input's weight, and a total not above kMinWeightSum keeps the mode from
    // being stored.
    double sum = 0.0;
    bool missingWeight = false;  // an applicable vintage has no weight row: nothing is written
};

// Everything one run keeps between combinations.
struct ArrayRun {
    // Refilled by each input read. After accumulation it still holds the last input, whose string
    // fields become those of all the weighted records.
    CImpactsTableRecord input;
    CLoadshapeData inputWholeBuilding;
    CLoadshapeData inputEndUse;
    std::array<ModeState, kModes> modes;
    // Stays -1 until the layout has been read; users test the range before indexing with it.
    int baseTechDescIndex = -1;
    std::string lastInputImpactID;
    // Filled measure by measure and keyed by the base case as selected, not by the code it
    // resolves to. A base case without an entry counts as not variable.
    std::map<std::string, bool> baseCaseDescIsVariable;
};

// One combination as the accumulation and the writing see it.
struct Combination {
    // The pointers in this struct are borrowed from the walk and own nothing, so a combination
    // must not outlive the step of the walk that built it.
    const MeasureStruct* measure = nullptr;
    // An impact ID is prefix, "v", a vintage and suffix. For building SFM, zone 03 and vintage 75
    // it begins "SFM-w03-v75". The weighted IDs are built alike, with the mode's vintage field in
    // place of the vintage.
    std::string prefix, suffix, baseCase, zone;
    // Position v here is also position v in each mode's weights, so neither may be reordered or
    // filtered alone.
    const std::vector<std::string>* vintages = nullptr;
    bool standardVintages = true;
    bool endUse = false;
    // weights[m][v]
    const std::array<std::vector<double>, kModes>* weights = nullptr;
    // Filled by the accumulation.
    bool ownLoadShapes = false;
    int inputs = 0, ownInputs = 0;  // inputs read, and those with their own load shape
    bool descriptionVariable = false;
    bool descriptionsDiffer = false;
    // Names the shape of the last input read. The writing uses it only when no input has its own
    // shape, to derive the name of the weighted one.
    std::string inputLoadShapeID;
};

}  // namespace

namespace weighting_detail {

// Reads every weighted input of a combination once and adds it into the five
// modes; false (with the first missing input listed) when one is missing.
bool AccumulateArrayCombination(CWeightImpacts& w, weighting_core::Counters& n, ArrayRun& run, Combination& c,
                                CFile* log, weighting_run::MissingInputsFile& missing, bool& fileFailed) {
    const int level = w.m_iLogLevel;
    auto it = run.baseCaseDescIsVariable.find(c.baseCase);
    c.descriptionVariable = it != run.baseCaseDescIsVariable.end() && it->second;
    c.descriptionsDiffer = false;
    c.ownLoadShapes = false;
    // These counts decide afterwards whether anything may be written, so they must start from zero
    // for each combination.
    c.inputs = c.ownInputs = 0;
    weighting_core::DescriptionWatch descriptions;
    run.input.ClearValues();
    // Clears only the accumulated records and shapes. The sum, the missing-weight flag and the ID
    // were set by the walk just before and must survive this.
    for (auto& mode : run.modes) {
        mode.Clear(c.endUse, log, level);
    }

    for (size_t v = 0; v < c.vintages->size(); ++v) {
        const std::string& vintage = (*c.vintages)[v];
        // The case is fixed to "Msr" because the mode sums in force were made for that case. The
        // vintages accepted here must be those that were summed, or the normalized weights would
        // not add up to one.
        if (!w.CheckVintageCatApplicability(c.measure, vintage, c.standardVintages) ||
            !w.m_pApplicability->IsCaseVintageCombinationValid(vintage, "Msr"))
            continue;
        // A vintage is read when at least one usable mode gives it a weight. One that no mode
        // needs is skipped, so its absence from the store does not spoil the combination.
        bool weighted = false;
        for (int m = 0; m < kModes; ++m)
            if (!run.modes[m].missingWeight && std::fabs((*c.weights)[m][v]) > kZeroWeight) weighted = true;
        if (!weighted) continue;

        const std::string inputID = c.prefix + "v" + vintage + c.suffix;
        bool annualOK = false;
        // Starts true because the shapes are not read at all while no input has its own; the
        // record alone then decides.
        bool shapesOK = true;
        try {
            // A null store, a false return and an exception all end the same way: the input counts
            // as missing.
            annualOK = w.m_pGlobal && w.m_pGlobal->GetImpactsTableRecord(inputID, &run.input, log,
                                                                         DatabaseNames::AnnualSim, level, false);
        } catch (const std::exception& e) {
            ::LogAbove(level, 1, log,
                       plat::Format("GetImpactsTableRecord Failed to read ImpactID %s with exception %s \r\n",
                                    inputID.c_str(), results_log::ExceptionText(e).c_str()));
        }
        if (annualOK) {
            if (c.descriptionVariable) {
                const bool read = run.baseTechDescIndex >= 0 &&
                                  run.baseTechDescIndex < static_cast<int>(run.input.m_saStringValues.size());
                // A null pointer stands for a description that could not be read, either because
                // the column was not found or because the record has too few strings.
                descriptions.See(read ? &run.input.m_saStringValues[run.baseTechDescIndex] : nullptr);
                c.descriptionsDiffer = descriptions.Differs();
            }
            c.inputLoadShapeID = w.m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue("LoadshapeID",
                                                                                         DatabaseNames::AnnualSim,
                                                                                         "ImpactID", inputID,
                                                                                         &w.m_errorLogFile, level);
            std::string endUseID;
            if (c.endUse)
                endUseID = w.m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue("LoadShapeID_EU",
                                                                                   DatabaseNames::AnnualSim, "ImpactID",
                                                                                   inputID, &w.m_errorLogFile, level);
            // An input owns its shape when the shape ID equals its own ID. The flag stays on for
            // the rest of the combination, so later inputs have their shapes read even when these
            // belong to other impacts. Such a mixture is turned away before writing, so the partly
            // filled shapes are not stored.
            if (!c.ownLoadShapes && c.inputLoadShapeID == inputID) c.ownLoadShapes = true;
            if (c.ownLoadShapes) {
                try {
                    shapesOK = w.m_pGlobal->GetLoadShape(c.inputLoadShapeID, &run.inputWholeBuilding, log,
                                                         DatabaseNames::HourlySim, level);
                    if (!shapesOK && level >= 3)
                        WriteLogLineQuietly(log, plat::Format("GetLoadShape Failed to read loadshape= %s for ImpactID= "
                                                              "%s with no exception \r\n",
                                                              c.inputLoadShapeID.c_str(), inputID.c_str()));
                    if (c.endUse) {
                        // The earlier result is tested last so that the end-use shape is read, and
                        // its failure noticed, even after the whole-building read has failed.
                        shapesOK = w.m_pGlobal->GetLoadShape(endUseID, &run.inputEndUse, log, DatabaseNames::HourlySim,
                                                             level) &&
                                   shapesOK;
                        if (!shapesOK && level >= 3)
                            WriteLogLineQuietly(log, plat::Format("GetLoadShape Failed to read loadshape= %s for "
                                                                  "ImpactID= %s with no exception \r\n",
                                                                  endUseID.c_str(), inputID.c_str()));
                    }
                } catch (const std::exception& e) {
                    shapesOK = false;
                    ::LogAbove(level, 1, log,
                               plat::Format("GetLoadShape Failed to read loadshape= %s for ImpactID= %s with "
                                            "exception %s \r\n",
                                            c.inputLoadShapeID.c_str(), inputID.c_str(),
                                            results_log::ExceptionText(e).c_str()));
                }
            }
        }
        // One absent input would leave the average short of part of its weight, so the first one
        // ends the combination. What the modes have gathered so far is discarded by the next
        // clearing.
        if (!annualOK || !shapesOK) {
            ++n.missing;
            // Failing to list the input is graver than the input being absent: the flag makes the
            // walk stop, whereas a listed missing input lets it go on.
            if (!missing.Write(inputID, log, level)) fileFailed = true;
            if (level > 2)
                for (const auto& mode : run.modes)
                    WriteLogLineQuietly(log, plat::Format("AddCZModeArrayWeightsToDbase Failed to find all input "
                                                          "ImpactIDs to create %s  \r\n",
                                                          mode.wtdImpactID.c_str()));
            return false;
        }

        // Counts inputs, not combinations. Those read before a missing one stay counted.
        ++n.complete;
        ++c.inputs;
        if (c.inputLoadShapeID == inputID) ++c.ownInputs;
        run.lastInputImpactID = inputID;
        for (int m = 0; m < kModes; ++m) {
            ModeState& mode = run.modes[m];
            if (mode.missingWeight) continue;
            // The weight is taken relative to the mode's own sum. With vintage weights 30 and 10
            // the sum is 40, and the inputs enter with 0.75 and 0.25. Each mode has its own sum,
            // so the same input can enter the modes with different shares.
            const double weight = weighting_core::NormalizedWeight((*c.weights)[m][v], mode.sum, kZeroWeight);
            // Null shape pointers tell the mode to add the annual record only. The end-use shape
            // is passed only when the measure has one and it was read above.
            mode.Add(run.input, c.ownLoadShapes ? &run.inputWholeBuilding : nullptr,
                     c.ownLoadShapes && c.endUse ? &run.inputEndUse : nullptr, weight, log, level);
        }
    }
    // True says that no needed input was missing; it does not say that any input was added.
    return true;
}

// Writes the weighted record of every mode that has its weights, each with
// its load shapes in one unit of the store. Inputs that only partly have
// their own load shapes give no record at all; inputs that all use the shapes
// of other impacts give records that name the weighted form of those shapes.
void WriteArrayCombination(CWeightImpacts& w, weighting_core::Counters& n, ArrayRun& run, const Combination& c,
                           CFile* log) {
    const int level = w.m_iLogLevel;
    // Writing failures go to the controller's error log, whereas dropping records below uses the
    // run's log.
    CFile* errLog = &w.m_errorLogFile;
    const weighting_core::ShapeOwnership ownership = weighting_core::Ownership(c.ownInputs, c.inputs);
    if (ownership == weighting_core::ShapeOwnership::Some) {
        // Uses the same two conditions as the storing below, so a weighted result is dropped only
        // for modes that would otherwise have been written now. Results of a mode without weights
        // are left as they are.
        for (const ModeState& mode : run.modes)
            if (w.m_pGlobal && !mode.missingWeight && mode.sum > kMinWeightSum)
                weighting_run::DropWeighted(*w.m_pGlobal, DatabaseNames::AnnualWtd, DatabaseNames::HourlyWtd,
                                            mode.wtdImpactID, "AddCZModeArrayWeightsToDbase", log, level);
        return;
    }
    const bool own = ownership == weighting_core::ShapeOwnership::All;
    for (int m = 0; m < kModes; ++m) {
        ModeState& mode = run.modes[m];
        if (mode.missingWeight) continue;
        // The strings come from the last input read, so fields that differ between vintages must
        // be set again below. A failure here skips this mode only; the others are still tried.
        if (!mode.record.CopyStringFields(run.input, errLog, level)) {
            ::LogAbove(level, 1, errLog,
                       plat::Format("CopyStringFields Failed copy for input ImpactID %s \r\n",
                                    run.lastInputImpactID.c_str()));
            continue;
        }
        if (!mode.record.WriteFloatsAndStringsIntoRecordFieldsMap(errLog, level)) {
            ::LogAbove(level, 1, errLog,
                       plat::Format("Failed WriteFloatsAndStringsIntoRecordFieldsMap to "
                                    "cSummingImpactsTableRecord Writing  for  ImpactID %s   \r\n",
                                    run.lastInputImpactID.c_str()));
            continue;
        }
        // These fields are set after the map has been filled. Set earlier, they would be
        // overwritten by the values of the last input, including its ImpactID.
        auto& fields = mode.record.m_RecordFieldsMap;
        SetField(fields, "ImpactID", mode.wtdImpactID);
        SetField(fields, "comment", "Created by Varnholt Weighting");
        SetField(fields, "time_stamp", GetTimeStampText());
        SetField(fields, "Vint", w.m_saCZWtdVintDesc[m]);
        // The text keeps the last input's description as the example, since one record cannot list
        // the descriptions of all its vintages.
        if (c.descriptionVariable && c.descriptionsDiffer) {
            if (std::string* desc = weighting_run::FindField(fields, "BaseTechDesc"))
                *desc = "multiple base efficiency levels used, example: " + *desc;
            else
                ::LogAbove(level, 1, errLog,
                           "AddCSModeArrayWeights failed to find basetechdesc in map for WtdImpactID = " +
                               mode.wtdImpactID + "\r\n");
        }
        // With own shapes the record and its shape share one ID. Otherwise the name is derived
        // from the last input's shape ID and the mode's vintage field, and points to the weighted
        // shape of another impact.
        std::string shapeID = mode.wtdImpactID;
        if (!own) {
            shapeID = CWeightImpacts::ConvertLShapeToWtdForm(c.inputLoadShapeID, w.m_saCZWtdImpactVintageField[m]);
            if (shapeID.empty())
                ::LogAbove(level, 1, errLog,
                           "ConvertLShapeToWtdForm failed to create WtdLoadShape for WtdImpactID = " +
                               mode.wtdImpactID);
        }
        // Takes out the shape names copied from the last input, so that the record names only
        // weighted shapes.
        weighting_run::RemoveField(fields, "LoadshapeID");
        weighting_run::RemoveField(fields, "LoadShapeID_EU");
        SetField(fields, "LoadshapeID", shapeID);
        // A measure without an end-use shape names its whole-building shape in both fields. With
        // one, shape X is paired with X_EU, matching the ID given to the end-use shape below.
        SetField(fields, "LoadShapeID_EU", c.endUse ? shapeID + "_EU" : shapeID);
        SetField(fields, "datasource", "2");

        // Done for every mode that gets here, but the prepared shapes are stored only when the
        // inputs have their own.
        weighting_run::PrepareWeightedShape(mode.shape, run.inputWholeBuilding, mode.wtdImpactID, errLog, level);
        if (c.endUse)
            weighting_run::PrepareWeightedShape(mode.endUse, run.inputEndUse, mode.wtdImpactID + "_EU", errLog, level);
        // A record comes with the shape it names, or neither is stored.
        if (!w.m_pGlobal || mode.sum <= kMinWeightSum) continue;
        // One unit per mode, so that a failure in one mode does not affect the records of the
        // others. Each step reports its outcome to the unit before it is ended.
        weighting_run::WeightedUnit unit(*w.m_pGlobal, mode.wtdImpactID, errLog, level);
        try {
            if (!unit.Take(w.m_pGlobal->LoadImpactsTableRecord(mode.wtdImpactID, &mode.record, errLog,
                                                               DatabaseNames::AnnualWtd, level)))
                ::LogAbove(level, 1, errLog,
                           plat::Format("LoadImpactsTableRecord Failed to load Weighted ImpactID %s with "
                                        "no exception \n",
                                        mode.wtdImpactID.c_str()));
        } catch (const std::exception& e) {
            // The exception stops here so that the remaining modes are still written, and the unit
            // is told of the failure as if the load had returned false.
            unit.Take(false);
            ::LogAbove(level, 1, errLog,
                       plat::Format("LoadImpactsTableRecord Failed to load Weighted ImpactID %s with "
                                    "exception %s \n",
                                    mode.wtdImpactID.c_str(), e.what()));
        }
        // Here the record names a shape that belongs to another weighted impact, so no shape is
        // written with it. The test on the two names protects the shape when both are the same:
        // removing it would leave the record without the shape it names.
        if (!own) {
            // An own weighted shape of an earlier run goes with the name.
            if (shapeID != mode.wtdImpactID) unit.RemoveShapes(DatabaseNames::HourlyWtd, mode.wtdImpactID);
            unit.End();
            continue;
        }
        try {
            bool ok = w.m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct("Created by Varnholt", &mode.shape,
                                                                               errLog, DatabaseNames::HourlyWtd, level,
                                                                               w.m_bOverwriteMysqlDBaseRecords);
            // The earlier result is tested last, so the end-use shape is loaded even when the
            // whole-building one failed. The unit gets a single answer for both.
            if (c.endUse)
                ok = w.m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct("Created by Varnholt", &mode.endUse,
                                                                              errLog, DatabaseNames::HourlyWtd, level,
                                                                              w.m_bOverwriteMysqlDBaseRecords) &&
                     ok;
            if (!unit.Take(ok))
                ::LogAbove(level, 1, errLog,
                           plat::Format("LoadLoadshapesTableRecord Failed to load Weighted ImpactID %s with no "
                                        "exception \r\n",
                                        mode.wtdImpactID.c_str()));
        } catch (const std::exception& e) {
            unit.Take(false);
            ::LogAbove(level, 1, errLog,
                       plat::Format("LoadLoadshapesTableRecord Failed to load Weighted LoadShape ImpactID= %s "
                                    "with exception %s \r\n",
                                    mode.wtdImpactID.c_str(), e.what()));
        }
        // Counts records stored together with their own shapes, and only once the unit has ended
        // well.
        if (unit.End()) ++n.loadedOK;
    }
}

}  // namespace weighting_detail

namespace {

// Passed up unchanged from the innermost step to the entry method, which turns it into the result.
// None also covers a building or measure that was skipped, so the loops go on after it.
enum class Stop { None, Cancelled, FileFailed, InvalidSector };

// The walk of one array-mode run: building types, measures, climate zones,
// HVAC types, thermostats, schedules, cases and base cases.
class ArrayModeWalk : weighting_run::WalkOutputs {
public:
    // Keeps references to the controller, counters and selection and a pointer to the log, so all
    // four must outlive the walk.
    ArrayModeWalk(CWeightImpacts& w, weighting_core::Counters& counters, CRunID& selection, CFile& log,
                  bool onlyUpdateOutdated)
        : w_(w),
          n_(counters),
          sel_(selection),
          log_(&log),
          onlyUpdateOutdated_(onlyUpdateOutdated),
          level_(w.m_iLogLevel) {}

    // Must run before the walk, whose loops run over the lists filled here. The pair total serves
    // the time estimate: 3 measures and 2 building types give 6.
    bool ReadSelections() {
        std::vector<std::string> utilities;
        const bool ok = weighting_run::ReadSelections(sel_, bldgs_, zones_, cases_, techIDs_, utilities, lists_);
        total_ = weighting_run::ImpactIDTotal(bldgs_, zones_, cases_, techIDs_);
        totalPairs_ = static_cast<int>(techIDs_.size() * bldgs_.size());
        return ok;
    }

    // The field layout of annual_sim for the records; false when unreadable.
    bool ReadLayout() {
        // Without a store there is no layout to read; this is not treated as an error, and the
        // walk then ends at once without doing anything.
        if (!w_.m_pGlobal) return true;
        const weighting_run::TableLayout layout =
            weighting_run::ReadTableLayout(*w_.m_pGlobal, DatabaseNames::AnnualSim, log_, level_);
        if (!layout.typesOK) {
            ::LogAbove(level_, 1, log_,
                       plat::Format("GetFieldTypes In AddCZWeightsToDbase Failed to read getfieldtypes with exception "
                                    "%s \r\n",
                                    layout.typesError.c_str()));
            return false;
        }
        if (!layout.namesOK) {
            ::LogAbove(level_, 1, log_,
                       plat::Format("GetFieldNames In AddCZWeightsToDbase Failed to read getfield names  with "
                                    "exception %s \r\n",
                                    layout.namesError.c_str()));
            return false;
        }
        // The input and all modes are built from the same layout, so a field has the same position
        // in each of them. The index looked up below therefore holds for every input read later.
        run_.input = CImpactsTableRecord(layout.types, layout.names);
        for (auto& mode : run_.modes) mode.record = CImpactsTableRecord(layout.types, layout.names);
        run_.baseTechDescIndex = run_.input.GetFieldIndex("basetechdesc");
        return true;
    }

    Stop Walk(weighting_run::RunWindow& window, weighting_run::MissingInputsFile& missing, CStatusText* status1,
              CStatusText* status2, CProgressBar* progress, std::time_t start) {
        // Must come first: the cancel test, the progress display and the missing-inputs file are
        // all reached through what is attached here.
        Attach(window, missing, status1, status2, progress, start);
        if (!w_.m_pGlobal) return Stop::None;
        for (size_t bi = 0; bi < bldgs_.size(); ++bi) {
            const std::string& bldg = bldgs_[bi];
            // Tested before the inner loops, so that a building type without inputs does not list
            // every one of its impacts as missing.
            if (!weighting_run::BuildingTypeHasInputs(*w_.m_pGlobal, sel_, bldg, &w_.m_errorLogFile, level_)) continue;
            // The vintages depend on the building type. The weights are read later for exactly
            // this list, which keeps the positions of both in step.
            vintages_ = weighting_run::InputVintages(sel_, bldg, standard_);
            for (const std::string& techID : techIDs_) {
                donePairs_ = static_cast<int>(bi * techIDs_.size());
                Stop stop = Measure(bldg, techID);
                if (stop != Stop::None) return stop;
            }
        }
        return Stop::None;
    }

    // Call it after the walk, since the start time it measures from is attached there. Any of the
    // three controls may be null and is then skipped.
    void ShowEnd(CStatusText* status1, CStatusText* status2, CProgressBar* progress, std::time_t now) {
        n_.total = n_.Done();
        if (status1)
            status1->SetWindowText(plat::Format("Completed,Total Number Of ImpactIDs = %d \n", n_.total) +
                                   plat::Format("Number Of input ImpactIDs Complete = %d \n", n_.complete) +
                                   plat::Format("Number Of input ImpactIDs Missing = %d \n", n_.missing) +
                                   plat::Format("Number Of input ImpactIDs Not Applicable = %d \n", n_.notApplicable) +
                                   plat::Format("Number Of Wtd ImpactIDs Loaded to Dbase OK = %d \n", n_.loadedOK));
        // An empty selection has a total of 0; the bar is then set to 0 instead of dividing by it.
        if (progress) progress->SetPos(total_ > 0 ? static_cast<int>(n_.loadedOK * 100.0 / total_) : 0);
        if (status2)
            status2->SetWindowText(kHeader +
                                   plat::Format("Elapsed Time = %8.2f mins \nFinished CZModeArrayWeights \r\n",
                                                weighting_run::ElapsedMinutes(now, start_)));
    }

    int Total() const { return total_; }
    // Whether a mode of some combination went unwritten for want of a weight.
    bool MissedWeights() const { return missedWeights_; }

private:
    static inline const std::string kHeader = "Adding IOU ClimateZone/Vintage Weights ArrayMode To mysql database \n";

    Stop Measure(const std::string& bldg, const std::string& techID) {
        // Relies on the walk having tested the store for null already. This and the checks that
        // follow run from general to specific, so that unusable measures are dropped before any
        // weights are read.
        if (!weighting_run::TechIDHasInputs(*w_.m_pGlobal, techID, &w_.m_errorLogFile, level_)) return Stop::None;
        if (!cursor_.Parse(techID)) {
            ::LogAbove(level_, 2, log_,
                       plat::Format("AddCZModeArrayWeightsToDbaseArrayMode Failed cTechID.ParseTechIDFields "
                                    "For TechID = %s \r\n",
                                    techID.c_str()));
            return Stop::None;
        }
        // Unlike a measure that cannot be parsed, which is merely skipped, a sector of 4 or more
        // ends the whole walk.
        if (cursor_.Sector() >= 4) {
            ::LogAbove(level_, 0, log_,
                       plat::Format("Failed to find valid MeasureList type For TechID = %s \r\n", techID.c_str()));
            return Stop::InvalidSector;
        }
        if (weighting_run::SectorExcludesBuilding(cursor_.Sector(), bldg)) return Stop::None;
        cursor_.Find(techID, lists_);
        // Sectors without a measure list ("A", "I") are not weighted.
        if (!cursor_.Measure()) {
            ::LogAbove(level_, 0, log_,
                       plat::Format("Failed Find TechID pointer from MeasureList For TechID = %s, TechID will "
                                    "not be weighted !! \r\n",
                                    techID.c_str()));
            // One case is taken off because the measure case is paired with the others rather than
            // counted itself. With 2 cases, 2 zones and 2 vintages this adds 1 * 4 = 4.
            n_.notApplicable += (static_cast<int>(cases_.size()) - 1) *
                                static_cast<int>(zones_.size() * vintages_.size());
            return Stop::None;
        }
        if (w_.m_bIncludeImplementedMeasuresOnly && !weighting_run::IsImplemented(*cursor_.Measure())) {
            ::LogAbove(level_, 3, log_, plat::Format("Measure Not Implemented For TechID %s  \r\n", techID.c_str()));
            return Stop::None;
        }
        // Must precede the combinations of this measure, which look up here whether the
        // descriptions of their base case can vary.
        weighting_run::NoteVariableDescriptions(*cursor_.Measure(), cases_, run_.baseCaseDescIsVariable, log_);
        endUse_ = weighting_run::HasEndUseShape(*cursor_.Measure());

        for (const std::string& zone : zones_) {
            // The only point where the walk asks for a cancel, so a zone once begun is finished
            // with all its combinations.
            if (Cancelled(w_)) return Stop::Cancelled;
            for (const std::string& hvac : lists_.hvacs) {
                // Read inside the HVAC loop because the building type used for the weights depends
                // on the HVAC type. Thermostats, schedules and cases then share the table without
                // further reads.
                weighting_core::WeightTable table =
                    weighting_run::ReadWeightTable(w_, w_.m_saWtsModeName, {zone}, vintages_,
                                                   weighting_run::WeightsBuildingType(bldg, hvac), log_, level_);
                // Just one zone was asked for, so its row is number 0. The table is local and not
                // used again, so the rows can be moved out.
                for (int m = 0; m < kModes; ++m) weights_[m] = std::move(table[m][0]);
                for (const std::string& tstat : lists_.tstats)
                    for (const std::string& schedule : lists_.schedules) {
                        Stop stop = Cases(bldg, zone, hvac, tstat, schedule);
                        if (stop != Stop::None) return stop;
                    }
            }
        }
        return Stop::None;
    }

    Stop Cases(const std::string& bldg, const std::string& zone, const std::string& hvac, const std::string& tstat,
               const std::string& schedule) {
        // Collects the applicable base cases met so far. The measure case is paired only with
        // these, so base cases must come before "Msr" in the selection.
        std::vector<std::string> baseCases;
        for (const std::string& caseCode : cases_) {
            const bool systemOK = cursor_.SystemApplies(bldg, hvac, tstat, true);
            // Redone for every case because the applicable vintages differ by case. When "Msr" is
            // reached, the modes hold the sums that its combinations need.
            ModeSums(zone, caseCode);
            const bool applicable = cursor_.CaseApplies(bldg, caseCode, schedule, systemOK);
            if (!applicable) {
                if (caseCode != "Msr") ++n_.notApplicable;
            } else if (caseCode != "Msr") {
                baseCases.push_back(caseCode);
            } else {
                // Several base cases can resolve to CB8 and would then give identical impact IDs.
                // Only the first is weighted; otherwise the same result would be computed, counted
                // and stored again.
                bool cb8Done = false;
                for (const std::string& base : baseCases) {
                    bool toCB8 = false;
                    // Resolved once, with vintage "75", and the code is then used in the IDs of
                    // all vintages of the combination.
                    const std::string code = w_.m_pApplicability->ResolveCaseCode(cursor_.Measure(), base, bldg, "75",
                                                                                  toCB8);
                    if (plat::EqualsNoCase(code, "CB8")) {
                        if (cb8Done) continue;
                        cb8Done = true;
                    }
                    Combination c;
                    c.measure = cursor_.Measure();
                    c.zone = zone;
                    // Kept as selected, because the variable-description map is keyed that way;
                    // the resolved code goes into the suffix only.
                    c.baseCase = base;
                    c.prefix = bldg + "-w" + zone + "-";
                    c.suffix = weighting_run::HvacTstatPart(hvac, tstat) + "-b" + code + "-e" + caseCode + "-m" +
                               cursor_.MeasureCode();
                    c.vintages = &vintages_;
                    c.standardVintages = standard_;
                    c.endUse = endUse_;
                    c.weights = &weights_;
                    if (!OneCombination(c)) return Stop::FileFailed;
                }
            }
            ShowProgress();
        }
        return Stop::None;
    }

    // Mode sums over the vintages that apply to the case; a mode whose
    // applicable vintage has no weight row is left out.
    void ModeSums(const std::string& zone, const std::string& caseCode) {
        // The modes are shared by all cases, so sums and flags of the previous case must be wiped
        // first.
        for (auto& mode : run_.modes) {
            mode.sum = 0.0;
            mode.missingWeight = false;
        }
        for (size_t v = 0; v < vintages_.size(); ++v) {
            const bool applies = w_.CheckVintageCatApplicability(cursor_.Measure(), vintages_[v], standard_) &&
                                 w_.m_pApplicability->IsCaseVintageCombinationValid(vintages_[v], caseCode);
            for (int m = 0; m < kModes; ++m) {
                const double wv = weights_[m][v];
                // If two vintages weigh 30 and 10 and only the first applies, the sum is 30 and
                // the 10 is merely logged. If the first applies but has no weight row, the mode is
                // left out. The loop still goes on, so that every gap gets logged.
                switch (weighting_core::ClassifyWeight(applies, wv, kZeroWeight)) {
                    case weighting_core::WeightUse::Missing:
                        run_.modes[m].missingWeight = true;
                        ::LogAbove(level_, 1, log_,
                                   plat::Format("GetWeight Failed returned -1 for CZ %s Vintage %s \r\n", zone.c_str(),
                                                vintages_[v].c_str()));
                        break;
                    case weighting_core::WeightUse::Summed:
                        run_.modes[m].sum += wv;
                        break;
                    case weighting_core::WeightUse::Stray:
                        ::LogAbove(level_, 4, log_,
                                   plat::Format("NonZero Weight For Inapplicable Vintage for CZ= %s Measure = %s "
                                                "vint = %s \r\n",
                                                zone.c_str(), cursor_.Measure()->sTechID.c_str(),
                                                vintages_[v].c_str()));
                        break;
                    case weighting_core::WeightUse::Unused:
                        break;
                }
            }
        }
    }

    // False when the missing-inputs file failed and the run must end.
    bool OneCombination(Combination& c) {
        // One mode with a usable sum is enough to read the inputs. If there is none, all vintages
        // are counted as not applicable and the walk continues.
        bool anyWeight = false;
        for (const auto& mode : run_.modes)
            if (!mode.missingWeight && std::fabs(mode.sum) > kMinWeightSum) anyWeight = true;
        if (!anyWeight) {
            n_.notApplicable += static_cast<int>(vintages_.size());
            return true;
        }
        for (int m = 0; m < kModes; ++m) {
            // The IDs must be in place before the check for outdated results and before
            // accumulation, which both use them.
            run_.modes[m].wtdImpactID = c.prefix + "v" + w_.m_saCZWtdImpactVintageField[m] + c.suffix;
            if (run_.modes[m].missingWeight) missedWeights_ = true;
        }
        // The modes share their inputs, so the combination is taken or left as a whole: the first
        // mode answered with false skips all of them.
        if (onlyUpdateOutdated_)
            for (int m = 0; m < kModes; ++m)
                if (!w_.CheckVintExistenceAndTimeStampForCZwMode(run_.modes[m].wtdImpactID, vintages_, log_, level_, m))
                    return true;
        // Set only when the missing-inputs file cannot be written. A combination given up for a
        // missing input leaves it false, so the walk goes on with the next one.
        bool fileFailed = false;
        if (weighting_detail::AccumulateArrayCombination(w_, n_, run_, c, log_, *missing_, fileFailed))
            weighting_detail::WriteArrayCombination(w_, n_, run_, c, log_);
        return !fileFailed;
    }

    void ShowProgress() {
        const int done = n_.Done();
        // Redraws only at multiples of 5, to save work in the innermost loops. Zero passes as
        // well: the texts are then shown, but the bar is left alone.
        if (done % 5 != 0) return;
        if (status_)
            status_->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", total_) +
                                   plat::Format("Number Of ImpactIDs Complete = %d \n", n_.complete) +
                                   plat::Format("Number Of ImpactIDs Missing = %d \n", n_.missing) +
                                   plat::Format("Number Of ImpactIDs Not Applicable = %d \n", n_.notApplicable) +
                                   plat::Format("Number Of Wtd ImpactIDs Loaded OK = %d \n", n_.loadedOK) +
                                   plat::Format("Last Input ImpactID = %s \n", run_.lastInputImpactID.c_str()));
        n_.total = done;
        // With 10 of 40 impacts done this gives 25.
        if (progress_ && done != 0 && total_ > 0) progress_->SetPos(static_cast<int>(done * 100.0 / total_));
        const double elapsed = weighting_run::ElapsedMinutes(w_.Now(), start_);
        if (timeText_)
            timeText_->SetWindowText(kHeader + weighting_run::ElapsedAndEstimateText(elapsed, donePairs_, totalPairs_));
    }

    CWeightImpacts& w_;
    weighting_core::Counters& n_;
    CRunID& sel_;
    CFile* log_;
    bool onlyUpdateOutdated_;
    int level_;
    std::vector<std::string> bldgs_, zones_, cases_, techIDs_;
    weighting_run::SectorLists lists_;
    int total_ = 0, totalPairs_ = 0, donePairs_ = 0;
    std::vector<std::string> vintages_;
    bool standard_ = true;
    // Must stay declared after w_ and sel_: members are initialized in order of declaration, and
    // the cursor is built from both.
    weighting_run::MeasureCursor cursor_{w_, sel_};
    bool endUse_ = false;
    // One row per mode with an entry for each of vintages_, replaced for every zone and HVAC type.
    std::array<std::vector<double>, kModes> weights_;
    ArrayRun run_;
    // Gathers over the whole run and is not reset between combinations, since one gap is enough to
    // change the final result.
    bool missedWeights_ = false;
};

}  // namespace

// The list of modes is left unnamed because all modes are computed together whatever it holds. The
// result is true only if the selections were read, the walk was not cut short by a cancel or file
// failure, and, for a completed walk, no combination lost a mode for want of a weight.
bool CWeightImpacts::AddCZModeArrayWeightsToDbase(CRunID& selection, CFile& log, std::vector<enumVintageMode>&,
                                                  CStatusText* status1, CStatusText* status2, CProgressBar* progress,
                                                  CParentWnd* parent, bool interactive, bool onlyUpdateOutdated) {
    const int level = m_iLogLevel;
    weighting_run::PublishedCounters counters(*this, true);
    // Checked once up front because the walk uses the applicability tests without testing the
    // pointer again.
    if (!m_pApplicability) {
        ::LogAbove(level, 0, &log,
                   "AddCZModeArrayWeightsToDbase has no run controller for its applicability tests \r\n");
        return false;
    }
    ArrayModeWalk walk(*this, counters.counts, selection, log, onlyUpdateOutdated);
    // A false here does not stop the run: what could be read is still weighted, and the failure
    // shows in the return value.
    bool result = walk.ReadSelections();
    const std::time_t start = Now();

    weighting_run::MissingInputsFile missing;
    // The file must exist before the walk, which writes each missing input to it as soon as it is
    // found.
    if (!missing.CreateLogged(m_strMissingInputIDsFile, &log, level)) return false;
    if (!walk.ReadLayout()) return false;

    weighting_run::RunWindow window(parent, interactive, m_iCancelPollPauseMs);
    if (status1) status1->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", walk.Total()));
    const Stop stop = walk.Walk(window, missing, status1, status2, progress, start);
    switch (stop) {
        // Returns before the closing texts, so a cancelled run is not shown as completed.
        case Stop::Cancelled:
            return false;
        case Stop::FileFailed:
            missing.ReportFailure(&log, level);
            return false;
        case Stop::InvalidSector:
            return result;
        case Stop::None:
            break;
    }
    window.EnableParent();
    walk.ShowEnd(status1, status2, progress, Now());
    missing.Close();
    // A mode left out for a missing weight makes the run one with errors.
    return result && !walk.MissedWeights();
}
