/*
 * Drives complete main runs and checks what they leave behind: list files, the batch file, copied
 * folders, log lines, window texts and the controller's counts. Tests on the fixture change
 * `options` before Build or controller members after it, then run with a few step flags. Some run
 * twice on one controller, because the second run has to see the files, settings or failure count
 * left by the first. The last test needs no workspace and calls the case list expansion directly.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "controller/runs/tests/MainRunTestSupport.h"

namespace mainrun_test {
namespace {

namespace fs = std::filesystem;
using sample_workspace::Measure;
using testing_support::Messages;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Run lines of a batch run definitions file ("1," and a run type).
std::vector<std::string> RunLines(const std::string& batchFile) {
    // The second comparison drops lines whose run type is empty: "1,Msr,Res" is kept, "1,,," is
    // not, and a footer starting with "-1," already fails the first.
    std::vector<std::string> runs;
    for (const std::string& line : Lines(batchFile))
        if (line.compare(0, 2, "1,") == 0 && line.compare(0, 3, "1,,") != 0) runs.push_back(line);
    return runs;
}

// Field 19 of a run line: its run ID.
std::string RunIDOf(const std::string& runLine) { return plat::Split(runLine, ',').at(18); }

// Adds nothing to the fixture; it gives these tests their own suite name.
class MainRunWalk : public MainRunFixture {};

// The sample selection spans zones 03 and 12 and vintages 75 and 85, which makes four folders.
// Each holds two cases with five thermostat variants and one weighted run, so 2 x 6 x 4 = 48 run
// IDs, of which 2 x 4 = 8 are weighted.
TEST_F(MainRunWalk, WholeProcessSimulatesWeightsAndCopiesThenFindsEverythingComplete) {
    Build();
    Flags whole = WholeProcess(false);
    // WholeProcess switches this step on and the folder copies off; this test wants the reverse.
    whole.callCurvato = false;
    whole.copyOutputDirs = true;

    ASSERT_TRUE(Run(whole));
    EXPECT_EQ(CountingEngine::Batches(), 4);  // one batch per folder
    // Variants 1 to 5 of both cases, and the weighted runs not yet made.
    EXPECT_EQ(List("MissingRunIDs.txt").size(), 48u);
    // Before the first run no weighted file exists, so all eight are listed here and again among
    // the 48 above.
    EXPECT_EQ(List("MissingOrOutdatedWghtingIDs.txt").size(), 8u);
    for (const char* zone : {"03", "12"})
        for (const char* vintage : {"75", "85"}) {
            const std::string folder = Folder(zone, vintage);
            const std::string weighted = "SFM-w" + std::string(zone) + "-v" + vintage +
                                         "-hAC-tWt-cMsr-mRE-Appl-EffCW.csv";
            EXPECT_TRUE(fs::exists(folder + "/" + weighted)) << weighted;
            // The batch file goes into the folder it ran for, then away.
            EXPECT_TRUE(fs::exists(folder + "/BatchFile.csv"));
            // Newer-only copies of a residential building take the weighted files only.
            const std::string copies = w.copyDir + "/SFM/w" + zone + "/v" + vintage;
            // The same file name with t1 in place of tWt is a single variant, which the masked
            // copy has to leave behind.
            EXPECT_TRUE(fs::exists(copies + "/" + weighted));
            EXPECT_FALSE(fs::exists(copies + "/" + plat::ReplaceAll(weighted, "tWt", "t1")));
        }
    // With the batch step on, no batch file stays at its working path once the last folder is
    // done.
    EXPECT_FALSE(fs::exists(w.batchFile));

    // The same steps again, now over the finished files. The count is not reset between the runs,
    // so a total still at 4 means that no folder was simulated a second time, and the 48 IDs move
    // from the missing to the completed list.
    ASSERT_TRUE(Run(whole));
    EXPECT_EQ(CountingEngine::Batches(), 4);
    EXPECT_TRUE(List("MissingRunIDs.txt").empty());
    EXPECT_EQ(List("CompletedRunIDs.txt").size(), 48u);
    EXPECT_EQ(List("ValidWtdIDs.txt").size(), 8u);
    EXPECT_TRUE(List("MissingOrOutdatedWghtingIDs.txt").empty());
}

// The batch step is off, so the file stays at its working path and collects the runs of all four
// folders. Of the 48 missing IDs the 8 weighted ones are left out, which gives 40 lines.
TEST_F(MainRunWalk, EachFolderBatchAddsItsOwnMissingRunsOnce) {
    Build();
    Flags batchOnly;
    batchOnly.listRuns = batchOnly.writeBatch = true;

    ASSERT_TRUE(Run(batchOnly));
    const std::vector<std::string> runs = RunLines(w.batchFile);
    ASSERT_EQ(runs.size(), 40u);  // the weighted runs are never simulated
    std::set<std::string> ids;
    for (const std::string& line : runs) ids.insert(RunIDOf(line));
    // A set drops duplicates, so equal sizes prove that no run was written for two folders.
    EXPECT_EQ(ids.size(), runs.size());
    for (const std::string& id : ids) EXPECT_FALSE(Contains(id, "-tWt-")) << id;
    // One header and one footer around all of them.
    const std::vector<std::string> lines = Lines(w.batchFile);
    // One occurrence in the whole file, found again as the last line, shows that the footer is not
    // repeated between folders.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "-1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"), 1);
    EXPECT_EQ(lines.back(), "-1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,");
    // Lines still held here after writing could end up in the next batch as well.
    EXPECT_TRUE(controller->m_BatchFile.m_saRunLines.empty());
}

// A base run's ID is derived by taking parameters off the measure run's ID. Here that fails for
// CAv, so those runs can be neither listed nor simulated and are counted as failures.
TEST_F(MainRunWalk, BaseRunWithoutDerivableIDCountsAsFailedRun) {
    // One parameter to subtract from CAv runs, and no parameter text to find.
    options.residential.front().paramsToSubtract = {1, 0, 0, 0};
    // One variant in four folders gives four measure runs and four base runs. The measure runs are
    // listed as missing, the base runs make the failure count 4.
    options.selection.tstats = {"1"};
    options.errorAction = 4;
    Build();
    Flags batchOnly;
    batchOnly.listRuns = batchOnly.writeBatch = true;

    ASSERT_TRUE(Run(batchOnly));
    for (const std::string& id : List("MissingRunIDs.txt")) EXPECT_TRUE(Contains(id, "-cMsr-")) << id;
    EXPECT_EQ(List("MissingRunIDs.txt").size(), 4u);
    EXPECT_EQ(controller->m_nFailedSimulations, 4);
    // A base run without an ID must not reach the batch file as a line with an empty field.
    for (const std::string& line : RunLines(w.batchFile)) EXPECT_NE(RunIDOf(line), "") << line;
    EXPECT_TRUE(Contains(Log(), "counted as a failed run"));
    const auto texts = Messages().Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), " Number Of Failed Simulations Non-Zero = 4 \r\n"), texts.end());

    // Failed runs add up over the controller's main runs.
    ASSERT_TRUE(Run(batchOnly));
    // The count is not cleared as a run starts: 4 from the first run and 4 from this one. The
    // message shows the sum, not the share of the latest run.
    EXPECT_EQ(controller->m_nFailedSimulations, 8);
    EXPECT_EQ(Messages().Texts().back(), " Number Of Failed Simulations Non-Zero = 8 \r\n");
}

// A single folder without a thermostat group keeps the expected order readable. The case list is
// expanded to CAv, C05, M05, C08, M08 and MAv, so both code cases get a measure run of their own.
TEST_F(MainRunWalk, CodeCaseMeasureRunsEachCodeCaseAndPairsItsBaseCases) {
    Measure& m = options.residential.front();
    m.caseFlags = {1, 1, 1, 1, 2};
    options.selection.zones = {"03"};
    options.selection.vintages = {"75"};
    options.selection.tstats = {""};
    options.selection.cases = {"CAv", "C05", "C08", "MAv", "Msr"};
    Build();
    Windows windows;
    Flags f;
    f.listRuns = f.writeBatch = f.checkImpactIDs = true;

    ASSERT_TRUE(Run(f, &windows));
    // Every held-back line goes out at the measure run of its code case, once.
    std::vector<std::string> batchCases;
    // Joins the case field with the case part of the run ID. In "SFM-w03-v75-hAC-cM05-..." that
    // part starts at position 16, which holds only while the ID has no thermostat group. The pair
    // "Msr cM05" shows that the batch field stays Msr while the ID names the code case.
    for (const std::string& line : RunLines(w.batchFile))
        batchCases.push_back(plat::Split(line, ',')[1] + " " + RunIDOf(line).substr(16, 4));
    EXPECT_EQ(batchCases, (std::vector<std::string>{"CAv cCAv", "C05 cC05", "Msr cM05", "C08 cC08", "Msr cM08"}));
    const std::string prefix = "SFM-w03-v75-hAC-b";
    // Each base case is paired with the measure case, whose part reads eMsr even for C05 and C08.
    EXPECT_EQ(List("MissingImpactIDs.txt"),
              (std::vector<std::string>{prefix + "CAv-eMsr-mRE-Appl-EffCW", prefix + "C05-eMsr-mRE-Appl-EffCW",
                                        prefix + "C08-eMsr-mRE-Appl-EffCW"}));
    // Five cases a TechID, plus one for the expansion of its case list; the
    // non-residential TechID is not applicable in SFM.
    EXPECT_TRUE(Contains(windows.total.m_strText, "Total Number Of RunIDs = 11 \n"));
    // The six missing runs are the six cases of the expanded list. The batch above has five lines,
    // since MAv is listed but gets no line.
    EXPECT_TRUE(Contains(windows.total.m_strText, "Number Of Runs Missing = 6 \n"));
}

// The selection says M85, while the run ID has to say v85. The batch line tests cover the way
// back, where v72 of a DMO run is written as M72.
TEST_F(MainRunWalk, MobileHomeRunsUseTheirVintageWithoutItsLetter) {
    Measure& m = options.residential.front();
    m.buildingTypes = {"DMO"};
    m.vintages = {"M85"};
    options.selection.buildingTypes = {"DMO"};
    options.selection.zones = {"03"};
    options.selection.vintages = {"M85"};
    options.selection.tstats = {""};
    Build();
    Flags list;
    list.listRuns = true;

    ASSERT_TRUE(Run(list));
    EXPECT_EQ(List("MissingRunIDs.txt"),
              (std::vector<std::string>{"DMO-w03-v85-hAC-cCAv-mRE-Appl-EffCW", "DMO-w03-v85-hAC-cMsr-mRE-Appl-EffCW"}));
}

// A cancelled run returns false but keeps what it has already written. The dialog is created once
// for the run, and the page must be enabled again afterwards or the user could not go on working
// with it.
TEST_F(MainRunWalk, CancelAtTheNthPollKeepsTheListsWrittenSoFar) {
    Build();
    Windows windows;
    windows.page.m_nCancelAfterPolls = 10;
    Flags f;
    f.listRuns = f.showCancelDialog = true;

    EXPECT_FALSE(Run(f, &windows));
    EXPECT_EQ(windows.page.m_naDialogTemplates, std::vector<int>{230});
    EXPECT_TRUE(windows.page.m_bEnabled);
    // One poll as pass 0 begins, then one before each run: the eleventh
    // poll cancels before the tenth run.
    EXPECT_EQ(List("MissingRunIDs.txt").size(), 9u);
}

// The counts have to reach the controller on the cancel path too, and must agree with the list
// file at that moment. The total is the exception: it covers the whole selection, however early
// the cancel comes.
TEST_F(MainRunWalk, CancelledRunStillLeavesItsImpactCountsOnTheController) {
    Build();
    Windows windows;
    windows.page.m_nCancelAfterPolls = 30;
    Flags f;
    f.checkImpactIDs = f.showCancelDialog = true;

    EXPECT_FALSE(Run(f, &windows));
    const size_t listed = List("MissingImpactIDs.txt").size();
    EXPECT_GT(listed, 0u);
    EXPECT_EQ(controller->m_nMissing, static_cast<int>(listed));
    EXPECT_EQ(controller->m_nComplete, 0);
    // (cases - 1) x RunIDs / cases: 1 x 96 / 2, the two TechIDs included.
    EXPECT_EQ(controller->m_nTotal, 48);
    // What the progress last showed as checked, before the cancel.
    EXPECT_GT(controller->m_nChecked, 0);
    // Nothing is complete here, so missing and not applicable make up everything counted. The
    // figure last shown may lag behind that sum but must not exceed it.
    EXPECT_LE(controller->m_nChecked, controller->m_nMissing + controller->m_nNotApplicable);
}

// A page whose event pump changes a setting during the run, as the window
// lets the user do between runs.
class SettingChangingPage : public CRecordingParentWnd {
public:
    // Takes the change as a callback, so that a test decides which setting moves while the run is
    // under way.
    explicit SettingChangingPage(std::function<void()> change) : m_change(std::move(change)) {}
    void PumpWaitingMessages() override {
        // exchange empties the member before the callback runs, so the change happens at the first
        // pump and later pumps do nothing.
        if (m_change) std::exchange(m_change, nullptr)();
    }

private:
    std::function<void()> m_change;
};

// Guards against a run that reads its settings again halfway, which would treat the first runs of
// a selection differently from the rest.
TEST_F(MainRunWalk, SettingsAreReadOnceAsTheRunStarts) {
    options.residential.front().implStatus = "planned";
    Build();
    controller->m_bIncludeImplementedMeasuresOnly = false;
    CAnalysisController& c = *controller;
    // The measure is "planned", so once this flag is true none of its runs may be listed.
    SettingChangingPage page([&c] { c.m_bIncludeImplementedMeasuresOnly = true; });

    // Called directly, because the fixture's Run passes a page of type CRecordingParentWnd from
    // Windows and not this one. The first true is the list step.
    ASSERT_TRUE(c.RunMeasureAnalysis(c.m_strCompletedRunsSearchRootDir, &c.m_LogFile, true, false, false, false, false,
                                     false, false, false, false, false, nullptr, nullptr, nullptr, nullptr, &page,
                                     false, false, false, true));
    // Every run of the planned measure is listed: the change waits for the next run.
    EXPECT_EQ(List("MissingRunIDs.txt").size(), 48u);

    // The empty list confirms both that the setting now counts and that the callback did run
    // during the first call, although that call showed no cancel dialog.
    ASSERT_TRUE(Run(Flags{.listRuns = true}));
    EXPECT_TRUE(List("MissingRunIDs.txt").empty());
}

// The root is removed after Build, which creates it. The run has to notice this before it opens
// any list for writing, since opening would wipe the results of an earlier run.
TEST_F(MainRunWalk, MissingSearchRootFailsAndLeavesTheListsAlone) {
    Build();
    fs::remove_all(w.runsDir);
    const std::string missingList = sample_workspace::ListFile(w, "MissingRunIDs.txt");
    // Known content makes a truncated or rewritten list visible, which a plain existence check
    // would miss.
    testing_support::WriteFile(missingList, "from an earlier run\r\n");
    Flags list;
    list.listRuns = list.checkImpactIDs = true;

    EXPECT_FALSE(Run(list));
    EXPECT_EQ(testing_support::ReadFile(missingList), "from an earlier run\r\n");
    EXPECT_FALSE(fs::exists(sample_workspace::ListFile(w, "CompletedRunIDs.txt")));
    EXPECT_TRUE(Contains(Log(), "does not exist, cannot check for RunIDs,etc."));
}

// The unusable path belongs to the impact list, though only the run list was asked for: the lists
// are opened together, and one failure ends the run.
TEST_F(MainRunWalk, ListFileThatCannotBeCreatedStopsTheRun) {
    options.errorAction = 3;
    Build();
    controller->m_strMissingImpactIDsFile = dir / "no-such-folder/MissingImpactIDs.txt";
    Flags list;
    list.listRuns = true;

    EXPECT_FALSE(Run(list));
    const auto texts = Messages().Texts();
    ASSERT_FALSE(texts.empty());
    // rfind with position 0 tests for a prefix. The path that failed appears further on in the
    // same message.
    EXPECT_EQ(texts.back().rfind("Error opening files: " + controller->m_strCompletedRunIDsFile, 0), 0u);
    EXPECT_TRUE(Contains(texts.back(), " Or" + controller->m_strMissingImpactIDsFile));
    EXPECT_TRUE(List("MissingRunIDs.txt").empty());
}

// No result files exist, yet the run returns true: absent results are counted and logged, not
// treated as a failure. One weighted impact, CAv against Msr, in four folders gives the 4.
TEST_F(MainRunWalk, DatabaseLoadWithoutResultsCountsIncludedImpactsMissing) {
    Build();
    Flags load;
    load.loadDatabase = load.showCancelDialog = true;
    Windows windows;

    ASSERT_TRUE(Run(load, &windows));
    // The weighted runs' impacts only: single thermostat variants take no part.
    EXPECT_EQ(controller->m_nMissing, 4);
    EXPECT_EQ(controller->m_nComplete, 0);
    const std::string log = Log();
    // One folder, zone 12 with vintage 85, stands for the four. The log has to give the impact ID
    // as well as the path where its annual file was expected.
    EXPECT_TRUE(Contains(log, "hourly or annual file missing = SFM-w12-v85-hAC-tWt-bCAv-eMsr-mRE-Appl-EffCW\r\n"));
    EXPECT_TRUE(Contains(log, "Expected annual file = " + Folder("12", "85") +
                                  "/SFM-w12-v85-hAC-tWt-bCAv-eMsr-mRE-Appl-EffCW.annual.csv at dir = " +
                                  Folder("12", "85") + " \r\n"));
    EXPECT_TRUE(Contains(windows.elapsed.m_strText, "Loading Results to mysql Database \n"));
}

// An empty list in the selection is no error and does not mean "all". The totals are still shown,
// as zeros, while the progress bar and the elapsed text are left untouched.
TEST_F(MainRunWalk, EmptySelectionVisitsNothing) {
    options.selection.vintages = {};
    Build();
    Windows windows;
    Flags list;
    list.listRuns = true;

    ASSERT_TRUE(Run(list, &windows));
    EXPECT_EQ(windows.total.m_strText,
              "Total Number Of RunIDs = 0 \nNumber Of Runs Complete = 0 \nNumber Of Runs Missing = 0 \n"
              "Number Of Runs Not Applicable = 0 \nNumber Of Failed Simulation RunIDs = 0 \n");
    EXPECT_EQ(windows.progress.m_nPos, 0);
    EXPECT_EQ(windows.elapsed.m_strText, "");
    EXPECT_EQ(CountingEngine::Batches(), 0);
}

TEST(ExpandCodeCaseList, AddsMeasureCasesAfterCodeCasesAndDropsMsr) {
    testing_support::TempDir program;
    // The creator that yields no engine is in place just for the constructor. It is cleared at
    // once so that no later test picks it up.
    SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(); });
    CAnalysisController c(program.Path() + "/Kestrun");
    SetSimvraCOMCreator({});
    struct Case {
        std::vector<std::string> in, out;
    };
    // Msr is dropped wherever it stands, even first. Codes match without regard to case: "c08"
    // keeps its spelling, while the added code is written "M08".
    const Case cases[] = {
        {{"CAv", "C05", "C08", "MAv", "Msr"}, {"CAv", "C05", "M05", "C08", "M08", "MAv"}},
        {{"Msr", "C05"}, {"C05", "M05"}},
        {{"c08", "msr"}, {"c08", "M08"}},
    };
    // The list is expanded in place, so the constant input is copied first.
    for (const Case& k : cases) {
        std::vector<std::string> list = k.in;
        EXPECT_TRUE(c.ExpandCodeCaseList(list));
        EXPECT_EQ(list, k.out);
    }
}

}  // namespace
}  // namespace mainrun_test
