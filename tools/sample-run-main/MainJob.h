#pragma once
#include "controller/identifiers/WindowInterfaces.h"

class CAnalysisController;

// The main job on a sample workspace, without a window: what kestrun-headless
// runs and the main-job benchmark times.
namespace sample_run_main {

// The number of copies of the sample measure the workspace's residential
// list holds (sample-workspace --measures).
int WorkspaceMeasureCount(const CAnalysisController& controller);

// Selects the sample selection and every residential TechID of the list, as
// the window's preselection and a click on each measure would.
void SelectSample(CAnalysisController& controller);

// "Run Whole Process For Selected IDs (Kes,Weight,LoadShape,CopyFiles)" with
// the database option on: the batch file starts anew.
bool RunWholeProcess(CAnalysisController& controller, CStatusText& totalText, CStatusText& elapsedText);

// Weights the loaded impacts over their vintages in all five modes with the
// weights the workspace's store was made with, as the Weight Impacts page
// does; the counts text receives the page's counts.
bool WeightLoadedImpacts(CAnalysisController& controller, CStatusText& countsText);

}  // namespace sample_run_main
