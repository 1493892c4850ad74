// The main run's listing over every building type, climate zone and vintage
// of the vocabularies with a few hundred TechIDs, no result files and no
// database: run IDs visited per second. The time grows linearly with the
// TechIDs (the complexity line of the report), since measures are found by
// an index instead of a search of the list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controller/runs/AnalysisController.h"
#include "controller/runs/SimvraCOM.h"
#include "platform/StringUtil.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace {

namespace fs = std::filesystem;
using sample_workspace::Measure;

const std::vector<std::string> kResidential = {"SFM", "MFM", "DMO"};
const std::vector<std::string> kAllVintages = {"75", "85", "96",  "03",  "07",  "11",
                                               "N5", "N8", "M72", "M85", "M00", "M06"};

// count measures, half residential and half not, each applicable to every
// building type, vintage and case of its sector.
void AddMeasures(int count, sample_workspace::WorkspaceOptions& options) {
    options.residential.clear();
    options.nonResidential.clear();
    CRunID ids;
    std::vector<std::string> nonResidential;
    for (const std::string& b : ids.m_cBldgType.m_saValues)
        if (b != "SFM" && b != "MFM" && b != "DMO") nonResidential.push_back(b);
    for (int i = 0; i < count; ++i) {
        Measure m;
        const bool residential = i % 2 == 0;
        m.techID = plat::Format(residential ? "T08-RE-Appl-M%04d" : "T08-NE-Ltg-M%04d", i);
        m.buildingTypes = residential ? kResidential : nonResidential;
        m.vintages = kAllVintages;
        m.caseFlags = {1, 1, 1, 1, 1};
        (residential ? options.residential : options.nonResidential).push_back(m);
    }
}

void SelectAll(CNameField& field) { field.m_abSelected.assign(field.m_saValues.size(), true); }

void BM_ListingWalk(benchmark::State& state) {
    const int techIDs = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("tresk-walk-bench-" + std::to_string(techIDs));
    fs::remove_all(folder);
    setenv("XDG_DATA_HOME", (folder / "userdata").c_str(), 1);

    sample_workspace::WorkspaceOptions options;
    AddMeasures(techIDs, options);
    options.selection.buildingTypes.clear();  // no results library
    options.errorAction = 1;
    sample_workspace::Workspace w;
    if (!sample_workspace::WriteWorkspace(folder.string(), options, w)) {
        state.SkipWithError("the workspace could not be written");
        return;
    }
    SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(); });
    auto controller = std::make_unique<CAnalysisController>(w.programPath);
    CRunID& ids = controller->m_RunID;
    for (CNameField* field : {&ids.m_cBldgType, &ids.m_cClimateZone, &ids.m_cVintage, &ids.m_cCase, &ids.m_cTechID})
        SelectAll(*field);
    for (CNameField* field : {&ids.m_cHVAC, &ids.m_cTstat, &ids.m_cSchedule})
        sample_workspace::SelectOnly(*field, {""});
    const double runIDs = static_cast<double>(ids.m_cBldgType.m_saValues.size() * ids.m_cClimateZone.m_saValues.size() *
                                              ids.m_cVintage.m_saValues.size() * ids.m_cCase.m_saValues.size() *
                                              techIDs);

    for (auto _ : state) {
        // "List completed and missing runs" with folder lists.
        const bool ok = controller->RunMeasureAnalysis(controller->m_strCompletedRunsSearchRootDir,
                                                       &controller->m_LogFile, true, false, false, false, false, false,
                                                       true, false, false, false, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, false, false, false, true);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["RunIDs"] = runIDs;
    state.counters["RunIDs/s"] = benchmark::Counter(runIDs, benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(techIDs);

    controller.reset();
    SetSimvraCOMCreator({});
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ListingWalk)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
