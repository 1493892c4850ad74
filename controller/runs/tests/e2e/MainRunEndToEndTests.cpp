/*
 * Runs the whole main run against a real store and the real load-shape processor, and checks that
 * an impact is stored completely or not at all. Most tests build a sample workspace, produce
 * result files, run a load pass and compare row counts: one annual row and two hourly rows per
 * impact. The load is then disturbed by cancelling it, by a damaged zip or by killing a child
 * process, and a later load must fill in what is missing. The last test calls the processor alone,
 * without the store.
 */
#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "controller/results/Global.h"
#include "controller/runs/tests/MainRunTestSupport.h"
#include "platform/testing/ChildProcess.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

// The main run with the real load-shape processor and the embedded store of
// this process's per-user folder.
namespace mainrun_test {
namespace {

namespace fs = std::filesystem;

// Overlapping matches count too, as the search resumes one character after each hit.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const char* const kFolders[][2] = {{"03", "75"}, {"03", "85"}, {"12", "75"}, {"12", "85"}};

// Zone 12 with vintage 85 gives SFM-w12-v85-hAC-tWt-bCAv-eMsr-mRE-Appl-EffCW. The end-use shape of
// the same impact is stored under this ID with _EU added.
std::string ImpactID(const std::string& zone, const std::string& vintage) {
    return "SFM-w" + zone + "-v" + vintage + "-hAC-tWt-bCAv-eMsr-mRE-Appl-EffCW";
}

// SetUp only fills in the options, so a test can still change them before it calls BuildConnected.
// The store helpers below dereference the controller's store and work only after that call.
class MainRunEndToEnd : public MainRunFixture {
protected:
    void SetUp() override {
        MainRunFixture::SetUp();
        // A quote in the result folders' path must reach the store as part
        // of the path, escaped once.
        workspaceFolder = quotedDir.Path();
        options.curvatoProgram = CURVATO_PROGRAM;
        options.storeTemplateDir = STORE_TEMPLATE_DIR;
        options.connectToDatabase = true;
    }
    void BuildConnected() {
        Build();
        ASSERT_NE(controller->m_pGlobal, nullptr);
        ASSERT_NE(controller->m_pGlobal->m_store, nullptr);
        // The store belongs to the process, not to the test, so rows of an earlier test could
        // still be there.
        for (const char* table : {"annual_sim", "hourly_sim"})
            Store().executeSQLStatement(std::string("DELETE FROM ") + table);
    }
    DataStore& Store() { return *controller->m_pGlobal->m_store; }
    std::string Scalar(const std::string& sql) {
        std::string value;
        Store().executeSQLStatement(sql, &value);
        return value;
    }
    // COUNT(*) always yields a number; if the statement gave no value, stoi would throw on the
    // empty string.
    int Rows(const std::string& table) { return std::stoi(Scalar("SELECT COUNT(*) FROM " + table)); }
    // Counts over the whole log so far, so an unchanged number after a second run means no new
    // start.
    int ProcessorStarts() { return Count(Log(), "Before Calling Curvato file=: "); }

    testing_support::TempDir quotedDir{"main'run"};
};

TEST_F(MainRunEndToEnd, WholeProcessLoadsEachImpactOnceAndASecondCallAddsNothing) {
    BuildConnected();
    ASSERT_TRUE(Run(WholeProcess(true)));

    // One engine batch and one processor start for each of the four folders.
    EXPECT_EQ(CountingEngine::Batches(), 4);
    EXPECT_EQ(ProcessorStarts(), 4);
    for (const auto& [zone, vintage] : kFolders) {
        const std::string folder = Folder(zone, vintage);
        const std::string id = ImpactID(zone, vintage);
        EXPECT_TRUE(fs::exists(folder + "/" + id + ".annual.csv")) << id;
        EXPECT_TRUE(fs::exists(folder + "/" + id + ".hourly.zip")) << id;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM annual_sim WHERE ImpactID = '" + id + "'"), "1");
    }
    EXPECT_EQ(Rows("annual_sim"), 4);
    EXPECT_EQ(Rows("hourly_sim"), 8);  // whole building and end use
    CLoadshapeData shape;
    ASSERT_TRUE(controller->m_pGlobal->GetLoadShape(ImpactID("12", "85"), &shape, nullptr, "hourly_sim", 0));
    // One value for each hour of a 365-day year: 365 * 24 = 8760.
    EXPECT_EQ(shape.m_dHourlyData.size(), 8760u);
    EXPECT_EQ(controller->m_nMissing, 4);  // listed before the processor made them

    // What is stored stays: without overwriting nothing is loaded again.
    Store().executeSQLStatement("UPDATE hourly_sim SET comment = 'kept'");
    ASSERT_TRUE(Run(WholeProcess(true)));
    EXPECT_EQ(CountingEngine::Batches(), 4);
    EXPECT_EQ(ProcessorStarts(), 4);
    EXPECT_EQ(controller->m_nComplete, 4);
    EXPECT_EQ(controller->m_nMissing, 0);
    EXPECT_EQ(Rows("annual_sim"), 4);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM hourly_sim WHERE comment = 'kept'"), "8");
}

TEST_F(MainRunEndToEnd, OverwritingReplacesAnImpactsRowsAndDeletingRemovesThem) {
    options.overwriteDatabaseRecords = true;
    BuildConnected();
    ASSERT_TRUE(Run(WholeProcess(true)));
    // Spoils both the comment and the shape itself, so that the checks below can tell replaced
    // rows from kept ones.
    Store().executeSQLStatement("UPDATE hourly_sim SET comment = 'old', LoadShape = 'x'");

    Flags load;
    load.loadDatabase = true;
    // Only the load pass runs here; it reads the result files the whole process left behind.
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(Rows("hourly_sim"), 8) << Log();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM hourly_sim WHERE comment = 'sample workspace'"), "8");
    CLoadshapeData shape;
    // The stored shape was just 'x', so a readable one proves that the data was replaced as well
    // as the comment.
    EXPECT_TRUE(controller->m_pGlobal->GetLoadShape(ImpactID("03", "75") + "_EU", &shape, nullptr, "hourly_sim", 0));

    // The page's delete: count in the database, then delete what is there.
    controller->m_bSelectFromDirectoryStructure = false;
    Flags check;
    check.checkImpactIDs = true;
    ASSERT_TRUE(Run(check));
    EXPECT_EQ(controller->m_nComplete, 4);
    EXPECT_EQ(controller->m_nMissing, 0);
    Flags erase;
    erase.deleteImpacts = true;
    ASSERT_TRUE(Run(erase));
    EXPECT_EQ(Rows("annual_sim"), 0);
    EXPECT_EQ(Rows("hourly_sim"), 0);
}

TEST_F(MainRunEndToEnd, CancelledLoadLeavesNoImpactHalfLoaded) {
    BuildConnected();
    // Produces the result files without loading them, so that the cancelled pass below starts from
    // empty tables.
    Flags whole = WholeProcess(false);
    ASSERT_TRUE(Run(whole));
    ASSERT_EQ(Rows("annual_sim"), 0);

    Windows windows;
    // Per folder: one poll per pass and one per applicable run; the third
    // folder's load pass is cut short.
    windows.page.m_nCancelAfterPolls = 2 * (6 + 12) + 5 + 10;
    Flags load;
    load.loadDatabase = load.showCancelDialog = true;
    EXPECT_FALSE(Run(load, &windows));

    const int loaded = Rows("annual_sim");
    // The count must lie strictly between none and all, otherwise the cancel missed the middle of
    // the load and the checks below prove little.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 4);
    std::vector<std::vector<std::string>> ids;
    Store().executeSQLStatement("SELECT ImpactID FROM annual_sim", ids);
    for (const auto& row : ids) {
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM hourly_sim WHERE loadshapeid IN ('" + row[0] + "', '" + row[0] +
                         "_EU')"),
                  "2")
            << row[0];
    }
    // The loop starts from the annual rows and cannot see shapes without an impact; this total
    // catches them.
    EXPECT_EQ(Rows("hourly_sim"), 2 * loaded);
}

TEST_F(MainRunEndToEnd, AnImpactWhoseLoadShapeFailsIsNotStoredAtAll) {
    BuildConnected();
    ASSERT_TRUE(Run(WholeProcess(false)));
    const std::string id = ImpactID("12", "75");
    const std::string endUseZip = Folder("12", "75") + "/" + id + "_EU.hourly.zip";
    const std::string good = testing_support::ReadFile(endUseZip);
    // Eight bytes are too few for a readable zip. The annual file and the whole-building shape of
    // this impact stay good, so the load has to hold them back because of the end-use shape alone.
    testing_support::WriteFile(endUseZip, good.substr(0, 8));  // cut short

    Flags load;
    load.loadDatabase = true;
    // The load reports failure but still stores the other three impacts, with 3 * 2 = 6 shapes.
    EXPECT_FALSE(Run(load));
    EXPECT_EQ(Rows("annual_sim"), 3) << Log();
    EXPECT_EQ(Rows("hourly_sim"), 6);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM annual_sim WHERE ImpactID = '" + id + "'"), "0");
    EXPECT_EQ(Count(Log(), "Error Loading ImpactID " + id + " to mysql database: nothing of it was stored"), 1);

    // The next load completes it.
    testing_support::WriteFile(endUseZip, good);
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(Rows("annual_sim"), 4);
    EXPECT_EQ(Rows("hourly_sim"), 8);

    // An impact stored without a load shape (by an earlier version) counts
    // as missing in the database check.
    Store().executeSQLStatement("DELETE FROM hourly_sim WHERE loadshapeid = '" + id + "_EU'");
    controller->m_bSelectFromDirectoryStructure = false;
    Flags check;
    check.checkImpactIDs = true;
    ASSERT_TRUE(Run(check));
    // The annual row is still there, so only a check that also looks for both shapes can list this
    // impact as missing.
    EXPECT_EQ(controller->m_nComplete, 3);
    EXPECT_EQ(controller->m_nMissing, 1);
    EXPECT_EQ(List("MissingImpactIDs.txt"), std::vector<std::string>{id});
}

// The load pass in a process of its own, killed at fixed-seed moments: no
// impact is ever stored without its load shapes, and the next main run
// completes the rest.
TEST_F(MainRunEndToEnd, AKilledLoadLeavesNoImpactHalfStoredAndTheNextRunCompletesIt) {
    const std::string zones = "01,03,05,07,09,11,12,14";
    // Two vintages for each of the eight zones.
    const int impacts = 2 * 8;
    options.selection.zones = plat::Split(zones, ',');
    testing_support::TempDir userData("load-kill");
    // The children get their own per-user folder, and with it a store apart from the one this
    // process uses.
    options.userDataDir = userData.Path();
    // Writes the workspace without building a controller here; only the child processes open its
    // store.
    ASSERT_TRUE(sample_workspace::WriteWorkspace(workspaceFolder, options, w));
    const std::string marker = dir / "loading", output = dir / "child.txt";
    testing_support::ChildOptions child;
    child.environment = {{"XDG_DATA_HOME", userData.Path()}};
    child.outputFile = output;
    auto argv = [&](const char* mode) {
        return std::vector<std::string>{LOAD_CHILD_PROGRAM, mode, w.programPath, zones, marker};
    };
    ASSERT_EQ(testing_support::Child(argv("prepare"), child).Wait().exitCode, 0) << Log();
    // An uninterrupted load first, to measure how long the pass takes; that time bounds the
    // moments of the kills.
    ASSERT_EQ(testing_support::Child(argv("load"), child).Wait().exitCode, 0) << Log();
    const std::string loaded = testing_support::ReadFile(output);
    // Searching backwards from position 0 is a prefix test. The prefix has 7 characters, so
    // "LOADED 850" yields 850 below.
    ASSERT_EQ(loaded.rfind("LOADED ", 0), 0u) << loaded;
    const long loadMs = std::stol(loaded.substr(7));

    // The fixed seed repeats the same random sequence, but the moments still scale with the
    // measured load time.
    std::mt19937 random(19);
    std::uniform_int_distribution<long> moment(0, loadMs);
    int killed = 0;
    for (int i = 0; i < 5; ++i) {
        const auto delay = std::chrono::milliseconds(moment(random));
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " ms into the load");
        // A marker left by the previous load would end the wait below at once, before the new
        // child has emptied the tables.
        fs::remove(marker);
        testing_support::Child load(argv("load"), child);
        ASSERT_TRUE(load.WaitForPath(marker, std::chrono::minutes(1))) << testing_support::ReadFile(output);
        // The delay counts from the marker, which the child creates after emptying the tables and
        // just before the load pass. A child that finishes first is not counted as killed.
        killed += load.KillAfter(delay).killed;
        // The check child counts half-stored impacts and orphaned shapes before it loads the rest,
        // so its first line shows the state the kill left behind.
        ASSERT_EQ(testing_support::Child(argv("check"), child).Wait().exitCode, 0) << testing_support::ReadFile(output);
        // Both counts must be 0, followed by 16 annual and 32 hourly rows.
        EXPECT_EQ(testing_support::ReadFile(output), "HALF 0 ORPHAN 0\nANNUAL " + std::to_string(impacts) + " HOURLY " +
                                                         std::to_string(2 * impacts) + "\n");
    }
    // If every child had finished before its kill, the loop would have tested nothing.
    EXPECT_GT(killed, 0);
}

// The processor started as the controller starts it leaves its two result
// files in the output folder.
TEST(CallCurvatoProgram, LeavesTheAnnualFileAndTheHourlyZip) {
    testing_support::TempDir tmp;
    loadshape_inputs::WorkspaceOptions inputs;
    inputs.calcType = "Standard";
    inputs.impactID = "SFM-w03-v75-hAC-bCAv-eMsr-mRE-Appl-EffCW";
    inputs.loadShapeID = inputs.impactID;
    inputs.baseFile = "SFM-w03-v75-hAC-cCAv-mRE-Appl-EffCW.csv";
    inputs.measureFile = "SFM-w03-v75-hAC-cMsr-mRE-Appl-EffCW.csv";
    const auto workspace = loadshape_inputs::WriteWorkspace(tmp.Path(), inputs);
    // The controller starts the processor from its run folder, so the program is copied there
    // under the name Curvato.
    fs::copy_file(CURVATO_PROGRAM, workspace.folder + "/Curvato");

    // The controller is built with a creator that returns a null engine, as this test simulates
    // nothing. The creator is reset right afterwards so that it does not carry over into other
    // tests.
    SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(); });
    CAnalysisController c(tmp / "program/Kestrun");
    SetSimvraCOMCreator({});
    c.m_strCurvatoRunDir = workspace.folder;
    c.m_iMissingFileWaitMs = 0;
    MeasureStruct measure;
    measure.sTechID = "T08-RE-Appl-EffCW";
    measure.sCalcType = "Standard";
    measure.sEndUseShape = "Lighting";
    measure.sDayTypeDefFile = "StdDayTypes.txt";
    measure.sReportDefFile = "StdReport.txt";
    // The case texts match the file names above: CAv appears as cCAv in the base file and as bCAv
    // in the impact ID.
    measure.saCaseTextA[0] = measure.sTechID;
    measure.saCaseTextB[0] = "CAv";

    const std::string data = workspace.folder + "/data";
    EXPECT_EQ(c.CallCurvato(&measure, data, inputs.baseFile, inputs.measureFile, inputs.impactID, 1.0f, &c.m_LogFile,
                            false, "", "", "", false, false, false, false),
              0);
    EXPECT_TRUE(fs::exists(data + "/" + inputs.impactID + ".annual.csv"));
    EXPECT_TRUE(fs::exists(data + "/" + inputs.impactID + ".hourly.zip"));
}

}  // namespace
}  // namespace mainrun_test
