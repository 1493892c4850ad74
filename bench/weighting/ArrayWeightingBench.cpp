// AddCZModeArrayWeightsToDbase over 1000 combinations (an argument up to
// 100000 sets another count) on stores of 10^4 and 10^5 annual_sim rows, with
// and without onlyUpdateOutdated, beside the same run's bare CGlobal reads of
// the combinations' five inputs and shapes and writes of their five weighted
// rows and shapes. Goals: at most 1.3 times the bare reads and writes; tenfold
// rows at most 1.5 times the time per combination. A timed program: it makes
// its own per-user folder, program folder and store.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/weighting/BenchStore.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/File.h"
#include "platform/TextFile.h"
#include "tools/sample-workspace/SampleWorkspace.h"

using namespace weighting_bench;

namespace {

const std::vector<std::string> kWeighted = {"Ex", "PGx", "SCx", "SDx", "SGx"};

// Every building, HVAC, vintage and case applies; cases resolve to themselves.
class AllApplicable : public IWeightingApplicability {
public:
    bool CheckBldgHVACApplicability(const std::string&, const std::string&) override { return true; }
    bool CheckVintageApplicability(const MeasureStruct*, const std::string&, bool) override { return true; }
    bool IsCaseVintageCombinationValid(const std::string&, const std::string&) override { return true; }
    std::string ResolveCaseCode(const MeasureStruct*, const std::string& caseCode, const std::string&,
                                const std::string&, bool& resolvedToCB8) override {
        resolvedToCB8 = false;
        return caseCode;
    }
};

// What the weighting reads and writes per combination, through CGlobal alone.
bool BareReadsAndWrites(CGlobal& global, int measure) {
    bool ok = true;
    CImpactsTableRecord record;
    CLoadshapeData shape;
    for (const auto& vintage : kVintages) {
        const std::string id = InputID(measure, vintage);
        ok = global.GetImpactsTableRecord(id, &record, nullptr, "annual_sim", 0, true) &&
             global.GetLoadShape(id, &shape, nullptr, "hourly_sim", 0) && ok;
    }
    ok = record.WriteFloatsAndStringsIntoRecordFieldsMap(nullptr, 0) && ok;
    for (const auto& mode : kWeighted) {
        const std::string id = InputID(measure, mode);
        weighting_run::SetField(record.m_RecordFieldsMap, "ImpactID", id);
        CLoadshapeData out;
        out.CopyInputDataFrom(shape, nullptr, 0, false);
        out.CopyHourlyDataToStruct(nullptr, 0);
        out.SetInputDataImpactID(id, nullptr, 0);
        out.sImpactID = id;
        ok = global.LoadImpactsTableRecord(id, &record, nullptr, "annual_wtd", 0) &&
             global.LoadLoadShapeTableRecordByCompressingStruct("bench", &out, nullptr, "hourly_wtd", 0, true) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int combinations = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 100000) : 1000;
    BenchFolders folders;
    if (!folders.ok()) return 1;

    std::vector<sample_workspace::Measure> measures;
    for (int m = 0; m < combinations; ++m) {
        sample_workspace::Measure measure = sample_workspace::SampleNonResidentialMeasure();
        measure.techID = TechID(m);
        measure.vintages = kVintages;
        measures.push_back(measure);
    }
    if (!plat::WriteFileBytesAtomic(folders.ProgramFolder() + "/Tresk08MeasureList_Res.csv", sample_workspace::MeasureListText(true, {})) ||
        !plat::WriteFileBytesAtomic(folders.ProgramFolder() + "/Tresk08MeasureList_NonRes.csv",
                   sample_workspace::MeasureListText(false, measures)))
        return 1;

    int status = 0;
    {
        CGlobal global(false, "tresk2008.ini", "tresk2008");
        if (!global.m_store) return 1;
        DataStore& store = *global.m_store;
        AllApplicable applicability;
        CWeightImpacts weighter(folders.ProgramPath());
        weighter.SetGlobalPtr(&global);
        weighter.SetApplicability(&applicability);
        weighter.m_iCancelPollPauseMs = 0;

        const sample_workspace::Selection s = sample_workspace::OfficeSelection();
        CRunID selection;
        sample_workspace::Select(selection, s);
        sample_workspace::Select(weighter.m_RunID, s);
        for (int m = 0; m < combinations; ++m) {
            selection.m_cTechID.m_saValues.push_back(TechID(m));
            selection.m_cTechID.m_abSelected.push_back(true);
        }
        const std::vector<std::pair<std::string, std::vector<double>>> weights = {
            {"vintage", {0.5, 0.25, 0.125, 0.125, 0}}, {"PGE", {1, 1, 0, 0, 2}}, {"SCE", {1, 0, 0, 0, 0}},
            {"SDGE", {0, 1, 0, 0, 0}},                 {"SCG", {0, 0, 1, 0, 0}}};
        for (const auto& [mode, values] : weights)
            for (size_t k = 0; k < kVintages.size(); ++k)
                store.executeSQLStatement("REPLACE INTO weightsbyczvintage VALUES ('" + mode + "','CZ05','" +
                                          kVintages[k] + "','OfS'," + std::to_string(values[k]) + ")");
        StoreShapes(global, combinations);

        CFile log;
        const std::string logPath = folders.ProgramFolder() + "/bench-log.txt";
        log.Open(logPath.c_str(), CFile::modeCreate | CFile::modeWrite);
        CRecordingStatusText status1, status2;
        CRecordingProgressBar progress;
        CRecordingParentWnd parent;
        std::vector<enumVintageMode> modes = {eVintageModeVintage};

        double perCombination[2][2] = {};  // [store size][onlyUpdateOutdated]
        const int sizes[2] = {std::max(10000, 5 * combinations), std::max(100000, 5 * combinations)};
        for (int size = 0; size < 2; ++size) {
            const int rows = sizes[size];
            Fill(global, rows);
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("DELETE FROM hourly_wtd");

            auto start = std::chrono::steady_clock::now();
            for (int m = 0; m < combinations; ++m)
                if (!BareReadsAndWrites(global, m)) status = 1;
            const double bare = Seconds(start);
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("DELETE FROM hourly_wtd");

            for (int outdated = 0; outdated < 2; ++outdated) {
                start = std::chrono::steady_clock::now();
                const bool ok = weighter.AddCZModeArrayWeightsToDbase(selection, log, modes, &status1, &status2,
                                                                      &progress, &parent, true, outdated == 1);
                const double took = Seconds(start);
                // The first run weights every combination in all five modes;
                // the second finds them all fresh and writes nothing.
                const int expected = outdated ? 0 : 5 * combinations;
                if (!ok || weighter.m_nLoadedOK != expected) {
                    std::printf("the weighting answered %s with %d rows loaded, %d expected\n", ok ? "true" : "false",
                                weighter.m_nLoadedOK, expected);
                    status = 1;
                }
                perCombination[size][outdated] = took / combinations;
                std::printf("%d rows, %s: %d combinations at %.0f/s, bare reads and writes %.0f/s: %.2f times "
                            "(goal at most 1.3)\n",
                            rows, outdated ? "onlyUpdateOutdated" : "all", combinations, combinations / took,
                            combinations / bare, took / bare);
            }
        }
        for (int outdated = 0; outdated < 2; ++outdated)
            std::printf("%s: tenfold rows take %.2f times as long per combination (goal at most 1.5)\n",
                        outdated ? "onlyUpdateOutdated" : "all", perCombination[1][outdated] / perCombination[0][outdated]);
    }
    return status;
}
