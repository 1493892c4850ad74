#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/Global.h"
#include "controller/runs/AnalysisController.h"
#include "controller/weighting/WeightImpacts.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace {

// Prints the impacts and load shapes the store holds.
void PrintLoaded(CGlobal& db) {
    std::vector<std::vector<std::string>> rows;
    db.m_store->executeSQLStatement("SELECT ImpactID FROM annual_sim ORDER BY ImpactID", rows);
    std::printf("annual_sim: %zu impacts\n", rows.size());
    for (const auto& row : rows) std::printf("  %s\n", row.at(0).c_str());
    rows.clear();
    db.m_store->executeSQLStatement("SELECT loadshapeid, LENGTH(LoadShape) FROM hourly_sim ORDER BY loadshapeid", rows);
    std::printf("hourly_sim: %zu load shapes\n", rows.size());
    for (const auto& row : rows) {
        CLoadshapeData shape;
        const bool read = db.GetLoadShape(row.at(0), &shape, nullptr, "hourly_sim", 0);
        double sum = 0.0;
        for (double value : shape.m_dHourlyData) sum += value;
        std::printf(
            "  %s  (%s bytes zipped, %s)\n", row.at(0).c_str(), row.at(1).c_str(),
            read ? (std::to_string(shape.m_dHourlyData.size()) + " hourly values, sum " + std::to_string(sum)).c_str()
                 : "unreadable");
    }
}

// Seeds the weighting tables and weights the loaded impacts over their
// vintages in all five modes, as the Weight Impacts page does; prints the
// weighted records.
bool WeightLoadedImpacts(CAnalysisController& controller) {
    for (const std::string& statement : sample_workspace::WeightingSeedStatements({}))
        controller.m_pGlobal->m_store->executeSQLStatement(statement);
    CWeightImpacts weighter;
    weighter.SetGlobalPtr(controller.m_pGlobal);
    weighter.SetApplicability(&controller);
    weighter.m_iCancelPollPauseMs = 0;
    std::vector<enumVintageMode> modes = {eVintageModeVintage, eVintageModePGE, eVintageModeSCE, eVintageModeSDGE,
                                          eVintageModeSCG};
    CRecordingStatusText counts, times;
    CRecordingProgressBar progress;
    CRecordingParentWnd window;
    const bool ok = weighter.AddCZModeArrayWeightsToDbase(controller.m_RunID, weighter.m_errorLogFile, modes, &counts,
                                                          &times, &progress, &window, true, false);
    std::printf("%s", counts.m_strText.c_str());
    std::vector<std::vector<std::string>> rows;
    controller.m_pGlobal->m_store->executeSQLStatement(
        "SELECT ImpactID, Vint, impact001 FROM annual_wtd ORDER BY ImpactID", rows);
    std::printf("annual_wtd: %zu weighted impacts\n", rows.size());
    for (const auto& row : rows)
        std::printf("  %s  %s  impact001 %s\n", row.at(0).c_str(), row.at(1).c_str(), row.at(2).c_str());
    return ok;
}

}  // namespace

int main() {
    try {
        CAnalysisController controller;
        if (!controller.m_pGlobal || !controller.m_pGlobal->m_store) {
            std::fprintf(stderr,
                         "kestrun-headless: no database (ConnectToMysqlDBase is not TRUE "
                         "or the store did not start)\n");
            return 1;
        }
        sample_workspace::Select(controller.m_RunID, sample_workspace::Selection());
        sample_workspace::SelectOnly(controller.m_RunID.m_cTechID, {sample_workspace::SampleMeasure().techID});
        controller.m_iCancelPollPauseMs = 0;  // no window to repaint

        // "Run Whole Process For Selected IDs (Kes,Weight,LoadShape,CopyFiles)"
        // with the database option on: the batch file starts anew.
        controller.m_BatchFile.ClearRunLines();
        controller.m_BatchFile.DeleteBatchFile();
        CRecordingStatusText total, elapsed;
        CRecordingProgressBar progress;
        CRecordingRunList dirList;
        CRecordingParentWnd window;
        const bool ok = controller.RunMeasureAnalysis(controller.m_strCompletedRunsSearchRootDir, &controller.m_LogFile,
                                                      true, true, true, true, true, false, true, true,
                                                      controller.m_bCopyOutputDirs, false, &total, &elapsed, &progress,
                                                      &dirList, &window, true, true, false, true);

        std::printf("%s\n%s\n", total.m_strText.c_str(), elapsed.m_strText.c_str());
        std::printf("ImpactIDs: %d complete, %d missing before the load-shape processor ran\n", controller.m_nComplete,
                    controller.m_nMissing);
        PrintLoaded(*controller.m_pGlobal);
        std::printf("main run %s\n", ok ? "succeeded" : "reported failures (see QuilletErrorLog.txt)");
        const bool weighted = WeightLoadedImpacts(controller);
        std::printf("weighting %s\n", weighted ? "succeeded" : "reported failures (see WeightImpactsErrorLog.txt)");
        return ok && weighted ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrun-headless: %s\n", e.what());
        return 1;
    }
}
