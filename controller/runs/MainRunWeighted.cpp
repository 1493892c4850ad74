/*
 * Sorts the weighted thermostat runs into a valid and an outdated list and, when the arguments ask
 * for it, weights them anew from their variant files. Each call handles one run: it derives the
 * file name, compares the weighted file with its variants, lists the ID and then decides on
 * weighting. Runs of single variants leave early, after the phase text is set.
 */
#include "controller/identifiers/TextioFile.h"
#include "controller/runs/AnalysisController.h"
#include "controller/runs/MainRunSteps.h"
#include "controller/weighting/TstatWeighter.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

CWeightedRunPass::CWeightedRunPass(CAnalysisController& controller, const MainRunSettings& settings,
                                   const MainRunArgs& args)
    : m_controller(controller), m_settings(settings), m_args(args), m_weighter(settings.programDir) {}

void CWeightedRunPass::Step(const FolderContext& folder, const RunContext& run, std::string& phase,
                            CTextioFile* validList, CTextioFile* outdatedList) {
    phase = (m_args.reweight ? std::string("Checking ForUnweighted FilesWeighting \n")
                             : std::string("Checking ForUnweighted Files \n")) +
            plat::Format("Current Directory = %s \r\n", folder.outputDir.c_str());

    std::string runID = run.runID;
    const std::string& caseCode = run.caseCode;
    // Only base runs are shortened to the shared ID; measure runs keep their full one.
    if (m_settings.simulationEfficiency && caseCode != "Msr" && caseCode != "M05" && caseCode != "M08")
        runID = m_controller.SubtractParams(runID, run.record, caseCode);
    if (run.tstat != "Wt") return;
    // A base run without a derivable ID has no file to weight (the run pass
    // counted it as failed).
    if (runID.empty()) return;
    const std::string runFile = runID + m_settings.csvExt;

    const std::string weightedPath = plat::JoinPath(folder.searchDir, runFile);
    CTstatWeighter& weighter = m_weighter;
    std::vector<std::string> variants, missing;
    // FindTstatFiles must come first, as it fills the variants that the check reads. If it fails,
    // the file is not current and missing stays empty.
    const bool current = weighter.FindTstatFiles(weightedPath, variants, 5) &&
                         weighter.CheckWeightedFileCurrent(variants, missing) == 1;
    if (!missing.empty())
        m_controller.LogAbove(0, "Missing Precursor File = " + missing.front() + " For Weighted RunID = " + runID +
                                     " \r\n");

    bool weigh;
    if (folder.searchable && plat::FileExists(weightedPath)) {
        if (current) {
            m_controller.WriteIDToFile(runID, validList);
            // A current file is weighted again only on request for all existing files, and only
            // with a full set of variants.
            weigh = m_args.reweightAllExisting && missing.empty();
        } else {
            m_controller.WriteIDToFile(runID, outdatedList);
            weigh = m_args.reweight && missing.empty();
        }
    } else {
        m_controller.WriteIDToFile(runID, outdatedList);
        // With no weighted file yet, the ID still goes to the outdated list, and reweight alone
        // decides, whether or not variants are missing.
        weigh = m_args.reweight;
    }
    if (weigh && !weighter.WeightCombinedTstatFilesIntoCombinedWeightedFile(weightedPath, m_settings.controllerLog, 5,
                                                                            1, 1.0, 1.0, 3))
        m_controller.LogAbove(0, "Error Weighting RunID  " + runID + "\r\n");
}
