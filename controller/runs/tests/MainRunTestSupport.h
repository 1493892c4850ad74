#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/runs/AnalysisController.h"
#include "controller/runs/SimvraCOM.h"
#include "outside/engine/SimvraStandIn.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace mainrun_test {

// The stand-in engine, counting the batches it is given.
class CountingEngine : public CSimvraStandIn {
public:
    // A static count, because the engines are made inside the creator callback and a test holds no
    // pointer to them. It is shared by all instances, hence the reset in SetUp.
    static int& Batches() {
        static int batches = 0;
        return batches;
    }
    EngineResult BatchProcess08MeasureAnalysis(std::int32_t option1, const std::string& batchFile,
                                               const std::string& prototypesDir, const std::string& engineDir,
                                               const std::string& engineDir2, const std::string& weatherDir,
                                               const std::string& ratesDir, const std::string& processingDir,
                                               const std::string& logFile, const std::string& resultsFile,
                                               const std::string& hourlyFile, const std::string& engineVersion,
                                               std::int32_t option2, std::int32_t outputMode,
                                               std::int32_t* failedRuns) override {
        ++Batches();
        return CSimvraStandIn::BatchProcess08MeasureAnalysis(option1, batchFile, prototypesDir, engineDir, engineDir2,
                                                             weatherDir, ratesDir, processingDir, logFile, resultsFile,
                                                             hourlyFile, engineVersion, option2, outputMode,
                                                             failedRuns);
    }
};

// The step flags of RunMeasureAnalysis, named; the windows come separately.
struct Flags {
    // Everything is off by default, so a test sets just the steps it needs. The names also guard
    // against swapping two of the thirteen bools, which the compiler would not notice.
    bool listRuns = false, writeBatch = false, runBatch = false, checkWeighted = false, reweight = false,
         includeCompleteRuns = false, checkImpactIDs = false, callCurvato = false, copyOutputDirs = false,
         reweightAllExisting = false, showCancelDialog = false, loadDatabase = false, deleteImpacts = false;
};

// "Run Whole Process For Selected IDs", without the folder copies.
inline Flags WholeProcess(bool loadDatabase) {
    Flags f;
    f.listRuns = f.writeBatch = f.runBatch = f.checkWeighted = f.reweight = true;
    f.checkImpactIDs = f.callCurvato = true;
    f.loadDatabase = loadDatabase;
    return f;
}

// Run passes the addresses of these recorders, and tests read them after it returns, so the object
// has to be declared outside the call.
struct Windows {
    CRecordingStatusText total, elapsed;
    CRecordingProgressBar progress;
    CRecordingRunList dirList;
    CRecordingParentWnd page;
};

// Gives the non-blank lines without their line ends: "a\r\n\r\nb" yields "a" and "b". A file that
// does not exist gives an empty vector, just like an empty file, so a test that must tell them
// apart has to check for existence itself.
inline std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(path)) return lines;
    for (std::string line : plat::Split(testing_support::ReadFile(path), '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// A written workspace, its INI in this process's per-user folder, and a
// controller built over it with the counting stand-in engine.
class MainRunFixture : public ::testing::Test {
protected:
    // The user data folder is shared by the tests of the process, so the INI and error log of the
    // previous test are removed; otherwise Log() could find its lines. Removing a file that is
    // absent is no error.
    void SetUp() override {
        appData = testing_support::UserDataRoot() + "/Tresk_v3_0";
        std::filesystem::remove(appData + "/Kestrun.ini");
        std::filesystem::remove(appData + "/QuilletErrorLog.txt");
        SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(new CountingEngine); });
        CountingEngine::Batches() = 0;
        testing_support::Messages().Clear();
        options.userDataDir = testing_support::UserDataRoot();
    }
    void TearDown() override {
        // The controller goes first, while the creator is still installed and the temporary folder
        // still exists.
        controller.reset();
        SetSimvraCOMCreator({});
    }

    // Writes the workspace and builds the controller over it.
    void Build() {
        // ASSERT_TRUE needs a function returning void, so Build reports failure through the test
        // framework and not by a result.
        ASSERT_TRUE(sample_workspace::WriteWorkspace(workspaceFolder, options, w));
        controller = std::make_unique<CAnalysisController>(w.programPath);
        controller->m_iCancelPollPauseMs = 0;
        controller->m_iMissingFileWaitMs = 0;
        // The selection lives in the controller, not in the workspace files, so it is applied
        // after construction.
        sample_workspace::Select(controller->m_RunID, options.selection);
    }

    // Without `windows` all five window pointers are null, which also exercises a run that has
    // nothing to report to. The final argument is true in every call made here.
    bool Run(const Flags& f, Windows* windows = nullptr) {
        CAnalysisController& c = *controller;
        return c.RunMeasureAnalysis(c.m_strCompletedRunsSearchRootDir, &c.m_LogFile, f.listRuns, f.writeBatch,
                                    f.runBatch, f.checkWeighted, f.reweight, f.includeCompleteRuns, f.checkImpactIDs,
                                    f.callCurvato, f.copyOutputDirs, f.reweightAllExisting,
                                    windows ? &windows->total : nullptr, windows ? &windows->elapsed : nullptr,
                                    windows ? &windows->progress : nullptr, windows ? &windows->dirList : nullptr,
                                    windows ? &windows->page : nullptr, f.showCancelDialog, f.loadDatabase,
                                    f.deleteImpacts, true);
    }

    std::vector<std::string> List(const std::string& name) { return Lines(sample_workspace::ListFile(w, name)); }
    // A missing log reads as empty text, so a search in it fails an expectation and does not
    // throw.
    std::string Log() const {
        return std::filesystem::exists(appData + "/QuilletErrorLog.txt")
                   ? testing_support::ReadFile(appData + "/QuilletErrorLog.txt")
                   : std::string();
    }
    // Zone "03" and vintage "75" give the run folder ending in /SFM/w03/v75.
    std::string Folder(const std::string& zone, const std::string& vintage) const {
        return w.runsDir + "/SFM/w" + zone + "/v" + vintage;
    }

    // Declared before `workspaceFolder`, which is initialised from it. Members are destroyed in
    // reverse order, so the folder also outlasts the controller.
    testing_support::TempDir dir{"mainrun"};
    std::string workspaceFolder = dir.Path();
    std::string appData;
    sample_workspace::WorkspaceOptions options;
    sample_workspace::Workspace w;
    std::unique_ptr<CAnalysisController> controller;
};

}  // namespace mainrun_test
