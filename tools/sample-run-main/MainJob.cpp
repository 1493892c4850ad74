/*
 * Drives an analysis controller through the main job with recording objects in place of window
 * controls. The caller selects the sample first, then runs the whole process, then weights what
 * that run loaded, all on the same controller. Status texts passed in by the caller carry the
 * messages out, while progress bars, lists and parent windows live only for the call.
 */
#include "tools/sample-run-main/MainJob.h"

#include <string>
#include <vector>

#include "controller/runs/AnalysisController.h"
#include "controller/weighting/WeightImpacts.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace sample_run_main {

int WorkspaceMeasureCount(const CAnalysisController& controller) {
    return static_cast<int>(controller.m_ResMeasureList.m_aMeasures.size());
}

void SelectSample(CAnalysisController& controller) {
    // This call does not touch the TechID field, so the loop below gathers every TechID of the
    // residential list and selects them separately.
    sample_workspace::Select(controller.m_RunID, sample_workspace::Selection());
    std::vector<std::string> techIDs;
    for (const auto& measure : controller.m_ResMeasureList.m_aMeasures) techIDs.push_back(measure->sTechID);
    sample_workspace::SelectOnly(controller.m_RunID.m_cTechID, techIDs);
}

bool RunWholeProcess(CAnalysisController& controller, CStatusText& totalText, CStatusText& elapsedText) {
    controller.m_iCancelPollPauseMs = 0;  // no window to repaint
    // Run lines left from an earlier call must not join the new batch, so a repeated run starts
    // from the same state as the first.
    controller.m_BatchFile.ClearRunLines();
    controller.m_BatchFile.DeleteBatchFile();
    CRecordingProgressBar progress;
    CRecordingRunList dirList;
    CRecordingParentWnd window;
    return controller.RunMeasureAnalysis(controller.m_strCompletedRunsSearchRootDir, &controller.m_LogFile, true, true,
                                         true, true, true, false, true, true, controller.m_bCopyOutputDirs, false,
                                         &totalText, &elapsedText, &progress, &dirList, &window, true, true, false,
                                         true);
}

bool WeightLoadedImpacts(CAnalysisController& controller, CStatusText& countsText) {
    // The weights come from the workspace's store, as for the window.
    CWeightImpacts weighter;
    // The weighter works on the controller's own global object, and so on the store the main run
    // has just loaded; it must not outlive the controller.
    weighter.SetGlobalPtr(controller.m_pGlobal);
    weighter.SetApplicability(&controller);
    weighter.m_iCancelPollPauseMs = 0;
    std::vector<enumVintageMode> modes = {eVintageModeVintage, eVintageModePGE, eVintageModeSCE, eVintageModeSDGE,
                                          eVintageModeSCG};
    CRecordingStatusText times;
    // Times, progress and window are needed by the call but dropped on return; only the counts
    // text reaches the caller.
    CRecordingProgressBar progress;
    CRecordingParentWnd window;
    return weighter.AddCZModeArrayWeightsToDbase(controller.m_RunID, weighter.m_errorLogFile, modes, &countsText,
                                                 &times, &progress, &window, true, false);
}

}  // namespace sample_run_main
