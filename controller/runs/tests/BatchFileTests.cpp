#include <gtest/gtest.h>

#include <filesystem>

#include "controller/runs/AnalysisController.h"
#include "controller/runs/BatchFile.h"
#include "controller/runs/tests/ControllerTestSupport.h"
#include "platform/testing/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

const std::string kGolden = std::string(TEST_SOURCE_DIR) + "/batch-fixtures/BatchFileGolden.csv";

// The two run lines of the golden file, as fields.
const std::vector<std::string> kRunA = {"1",
                                        "CAv",
                                        "Res",
                                        "SFM",
                                        "",
                                        "RAC",
                                        "1",
                                        "03",
                                        "75",
                                        "101",
                                        "202",
                                        "303",
                                        "d1",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "/runs/SFM/w03/v75",
                                        "SFM-w03-v75-hAC-t1-cCAv-mRE-Appl-EffCW",
                                        "1",
                                        "0",
                                        "1"};
// Like kRunA this has 22 fields. Index 17 is the output folder and index 18 the run ID, which
// tests below overwrite by position. It fills fields 13 to 16, which kRunA leaves empty, and
// leaves field 6 empty, so blanks are tested in different columns.
const std::vector<std::string> kRunB = {"1",
                                        "Msr",
                                        "NonRes",
                                        "OfS",
                                        "1",
                                        "PVAV",
                                        "",
                                        "12",
                                        "N5",
                                        "7",
                                        "8",
                                        "9",
                                        "p1",
                                        "p2",
                                        "p3",
                                        "p4",
                                        "p5",
                                        "/runs/OfS/w12/vN5",
                                        "OfS-w12-vN5-hPVAV-s1-cMsr-mNE-HV-x",
                                        "14",
                                        "0",
                                        "2"};

std::string GoldenBytes() { return ReadFile(kGolden); }

// Splits the golden file into the part before its run lines, the run lines
// and the footer (run lines end in CR CR LF).
struct GoldenParts {
    // Adjoining slices: header, runA, runB and footer joined in this order give the golden file
    // again, so a test can build the expected bytes for any subset of run lines.
    std::string header, runA, runB, footer;
};
GoldenParts SplitGolden() {
    std::string bytes = GoldenBytes();
    // The three markers have to occur in this order, as each slice ends where the next one begins.
    // If one is missing, its position is npos and substr throws std::out_of_range, so the test
    // stops instead of comparing wrong slices.
    size_t a = bytes.find("1,CAv,");
    size_t b = bytes.find("1,Msr,");
    size_t f = bytes.find("; END OF FILE");
    return {bytes.substr(0, a), bytes.substr(a, b - a), bytes.substr(b, f - b), bytes.substr(f)};
}

// An engine that records what the controller asks of it.
struct EngineCalls {
    // One entry of eight texts for each InitializeEngine call, so the size tells how often the
    // engine was set up.
    std::vector<std::vector<std::string>> init;
    std::vector<std::vector<std::string>> batches;  // the fourteen inputs as texts
    int shutdowns = 0;
    // Handed back as the failed-run count of a batch call, even when batchResult is a failure.
    std::int32_t failedToReport = 0;
    EngineResult batchResult = ENGINE_S_OK;
    // Set by InitializeEngine and cleared by ShutdownEngine; a batch call is refused while it is
    // false.
    bool initialized = false;
};

// Holds the record through a shared pointer, so the test can read it whatever the lifetime of the
// engine object, and another engine made by the same creator adds to the same record.
class RecordingEngine : public ISimvraCOM {
public:
    explicit RecordingEngine(std::shared_ptr<EngineCalls> calls) : calls_(std::move(calls)) {}
    EngineResult InitializeEngine(const std::string& a, const std::string& b, const std::string& c,
                                  const std::string& d, const std::string& e, const std::string& f,
                                  const std::string& g, const std::string& h, std::int32_t* result) override {
        calls_->init.push_back({a, b, c, d, e, f, g, h});
        calls_->initialized = true;
        *result = 0;
        return ENGINE_S_OK;
    }
    EngineResult BatchProcess08MeasureAnalysis(std::int32_t i1, const std::string& s1, const std::string& s2,
                                               const std::string& s3, const std::string& s4, const std::string& s5,
                                               const std::string& s6, const std::string& s7, const std::string& s8,
                                               const std::string& s9, const std::string& s10, const std::string& s11,
                                               std::int32_t i2, std::int32_t i3, std::int32_t* failed) override {
        // Returns before recording, so batches holds only calls made to an engine that was set up.
        if (!calls_->initialized) return ENGINE_E_UNEXPECTED;  // a dead engine
        // Integers become texts so that one vector can hold the inputs in call order: index 1 is
        // the batch file path and index 13 the output mode.
        calls_->batches.push_back(
            {std::to_string(i1), s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, std::to_string(i2), std::to_string(i3)});
        *failed = calls_->failedToReport;
        return calls_->batchResult;
    }
    EngineResult ShutdownEngine(std::int32_t* result) override {
        ++calls_->shutdowns;
        calls_->initialized = false;
        *result = 0;
        return ENGINE_S_OK;
    }

private:
    std::shared_ptr<EngineCalls> calls_;
};

class BatchFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Messages().Clear();
        // The lambda keeps its own copy of the shared pointer and does not refer to the fixture.
        // It must be installed before MakeBatchFile, whose CBatchFile asks for an engine while it
        // is being built.
        SetSimvraCOMCreator([calls = calls] { return std::make_unique<RecordingEngine>(calls); });
    }
    // The creator is process-wide, so the default is restored here; otherwise later tests would
    // still get the fake engine.
    void TearDown() override { SetSimvraCOMCreator({}); }

    // The temporary folder serves as the program folder, and the batch file lies directly in it.
    std::unique_ptr<CBatchFile> MakeBatchFile() {
        auto batch = std::make_unique<CBatchFile>(tmp.Path());
        batch->m_strBatchFilePath = tmp / "batch.csv";
        return batch;
    }
    // Closes the log before reading it back, so call this after the last step that should log
    // something.
    std::string LogText() {
        log.Close();
        return ReadFile(tmp / "log.txt");
    }

    // Member order matters: log opens a file inside tmp, so tmp has to be constructed first, and
    // log is then destroyed before tmp.
    TempDir tmp;
    std::shared_ptr<EngineCalls> calls = std::make_shared<EngineCalls>();
    CFile log{(tmp / "log.txt").c_str(), CFile::modeCreate | CFile::modeWrite};
};

TEST_F(BatchFileTest, WritesTheGoldenFileByteForByte) {
    auto batch = MakeBatchFile();
    ASSERT_TRUE(batch->AddRunLine(kRunA));
    ASSERT_TRUE(batch->AddRunLine(kRunB));
    ASSERT_TRUE(batch->WriteBatchFile(&log, false));
    // The comparison covers the line ends too, including the CR CR LF after run lines.
    EXPECT_EQ(ReadFile(batch->m_strBatchFilePath), GoldenBytes());

    // Without run lines: header and footer only; the old file is replaced.
    batch->ClearRunLines();
    // With append false the two run lines written before must vanish, which shows that the file is
    // replaced and not extended.
    ASSERT_TRUE(batch->WriteBatchFile(&log, false));
    GoldenParts golden = SplitGolden();
    EXPECT_EQ(ReadFile(batch->m_strBatchFilePath), golden.header + golden.footer);
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST_F(BatchFileTest, AppendPutsNewRunLinesBeforeTheExistingFooter) {
    GoldenParts golden = SplitGolden();
    auto batch = MakeBatchFile();
    // Appending to a missing file writes a whole file.
    ASSERT_TRUE(batch->AddRunLine(kRunA));
    ASSERT_TRUE(batch->WriteBatchFile(&log, true));
    EXPECT_EQ(ReadFile(batch->m_strBatchFilePath), golden.header + golden.runA + golden.footer);

    // The lines already written are cleared first; otherwise run A would be appended a second
    // time.
    batch->ClearRunLines();
    ASSERT_TRUE(batch->AddRunLine(kRunB));
    ASSERT_TRUE(batch->WriteBatchFile(&log, true));
    // The second append has to insert run B between run A and the footer, so the result equals a
    // file written in one go.
    EXPECT_EQ(ReadFile(batch->m_strBatchFilePath), GoldenBytes()) << "one header, one footer";

    // A file without an end marker is not a batch file: it is left alone.
    WriteFile(batch->m_strBatchFilePath, "not a batch file\n");
    EXPECT_FALSE(batch->WriteBatchFile(&log, true));
    EXPECT_EQ(ReadFile(batch->m_strBatchFilePath), "not a batch file\n");
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"Error opening Batch file: " + batch->m_strBatchFilePath});
}

TEST_F(BatchFileTest, RefusesRunLinesWhoseFieldsWouldShiftColumns) {
    auto batch = MakeBatchFile();
    struct Case {
        size_t field;
        // One case for each character that would break the column layout: comma, semicolon, line
        // feed and carriage return, placed in different fields.
        std::string value;
    } cases[] = {{17, "/runs/a,b"}, {11, "Pump;Motor"}, {12, "two\nlines"}, {18, "id\r"}};
    for (const auto& c : cases) {
        auto fields = kRunA;
        fields[c.field] = c.value;
        std::string bad;
        EXPECT_FALSE(batch->AddRunLine(fields, &bad)) << c.value;
        // The refused value itself is handed back, so a caller can name it in a message.
        EXPECT_EQ(bad, c.value);
    }
    // With its last field removed the line has 21 fields instead of 22 and is refused as well,
    // here without asking for the offending value.
    auto shortLine = kRunA;
    shortLine.pop_back();
    EXPECT_FALSE(batch->AddRunLine(shortLine));
    // Refused lines must leave nothing behind, or a later write would put them into the file.
    EXPECT_TRUE(batch->m_saRunLines.empty());
}

TEST_F(BatchFileTest, UnwritableFileIsReportedAndRunLinesStay) {
    auto batch = MakeBatchFile();
    batch->m_strBatchFilePath = tmp / "missing-folder/batch.csv";
    ASSERT_TRUE(batch->AddRunLine(kRunA));
    EXPECT_FALSE(batch->WriteBatchFile(&log, false));
    // The failed write keeps the run line, so the caller can correct the path and write again
    // without rebuilding it.
    EXPECT_EQ(batch->m_saRunLines.size(), 1u);
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"Error opening Batch file: " + batch->m_strBatchFilePath});
    EXPECT_EQ(Messages().Messages()[0].type, MB_OK | MB_ICONEXCLAMATION);
    // Writing must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(tmp / "missing-folder"));
}

TEST_F(BatchFileTest, DebugLevelGatesTheWriteLogLines) {
    auto batch = MakeBatchFile();
    ASSERT_TRUE(batch->AddRunLine(kRunA));
    batch->m_iDebugLevel = 0;
    ASSERT_TRUE(batch->WriteBatchFile(&log, false));
    // The level is read at each write, so it can be changed on an existing object: the write at
    // level 0 logs nothing, this one logs two lines.
    batch->m_iDebugLevel = 2;
    ASSERT_TRUE(batch->WriteBatchFile(&log, false));
    std::string text = LogText();
    // The time stamp takes 23 characters: 11 for the date, a space, 8 for the time and 3 for the
    // separator. Finding the text at exactly 23 also proves that this is the first line of the
    // log, so the write at level 0 left none.
    EXPECT_EQ(text.find("Opening  Batch Output file for writing: " + batch->m_strBatchFilePath + " \n"), 23u);
    EXPECT_NE(text.find(" - Number of batch file batch run lines = 1 \n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(BatchFileTest, DeleteRemovesOnlyTheBatchFile) {
    auto batch = MakeBatchFile();
    WriteFile(batch->m_strBatchFilePath, "x");
    EXPECT_TRUE(batch->DeleteBatchFile());
    EXPECT_FALSE(fs::exists(batch->m_strBatchFilePath));
    // The file is already gone, so a second delete answers false.
    EXPECT_FALSE(batch->DeleteBatchFile());
    // Puts a folder where the batch file was, to show that the delete checks what kind of entry it
    // finds.
    fs::create_directories(batch->m_strBatchFilePath);
    EXPECT_FALSE(batch->DeleteBatchFile()) << "a folder is never taken for the batch file";
    EXPECT_TRUE(fs::is_directory(batch->m_strBatchFilePath));
}

TEST_F(BatchFileTest, EngineGetsTheFoldersBesideTheProgramInOrder) {
    auto batch = MakeBatchFile();
    const std::string dir = tmp.Path();
    // No batch has been run yet: building the batch file alone has set the engine up, and exactly
    // once.
    ASSERT_EQ(calls->init.size(), 1u);
    // The inputs are told apart by position only, so the empty texts at 0, 3 and 6 have to stay in
    // place. Folders end in a slash, file paths do not.
    EXPECT_EQ(calls->init[0],
              (std::vector<std::string>{"", dir + "/Simvra/", dir + "/Tresk/Ruleset/Tresk Norvik.bin", "",
                                        dir + "/Tresk/Ruleset/Tresk Rules.bin", dir + "/Simvra/VIZI_Rules.bin", "",
                                        dir + "/Simvra/Arvolo_Lib.dat"}));

    int failed = 0;
    // The path given here differs from m_strBatchFilePath on purpose, so the checks can tell which
    // of the two reaches the engine and which the log.
    ASSERT_TRUE(batch->RunBatchFile(tmp / "given.csv", &log, &failed, 2));
    ASSERT_EQ(calls->batches.size(), 1u);
    EXPECT_EQ(calls->batches[0],
              (std::vector<std::string>{"0", tmp / "given.csv", dir + "/Tresk/Prototypes/", dir + "/Simvra/",
                                        dir + "/SimvraR/", dir + "/Weather/", dir + "/Rates/",
                                        dir + "/Tresk/Processing/",
                                        dir + "/Tresk/Processing/Tresk08 Batch Processing-Log.txt",
                                        dir + "/Tresk/Processing/Tresk08 Batch Processing-Results.csv",
                                        dir + "/Tresk/Processing/Tresk Processing-Hourly.csv", "3.62.5833", "0", "2"}));
    // The log names the object's path, the engine got the argument.
    std::string text = LogText();
    EXPECT_NE(text.find("Before Calling Batch Output file: " + batch->m_strBatchFilePath + " \n"), std::string::npos);
    EXPECT_NE(text.find("After Calling Batch Output file: " + batch->m_strBatchFilePath + " \n"), std::string::npos);
    EXPECT_EQ(text.find("given.csv"), std::string::npos);
}

TEST_F(BatchFileTest, OutputModesPassedToTheEngine) {
    auto batch = MakeBatchFile();
    // Pairs of the mode given and the mode the engine must receive: 0, 1, 2, 5 and -3 go through
    // unchanged, while 3, 4, 6 and 11 become 1.
    const std::pair<int, int> modes[] = {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {-3, -3}, {3, 1}, {4, 1}, {6, 1}, {11, 1}};
    for (auto [given, passed] : modes) {
        int failed = 0;
        // The log pointer may be null; the batch runs without logging.
        ASSERT_TRUE(batch->RunBatchFile("b.csv", nullptr, &failed, given));
        EXPECT_EQ(calls->batches.back()[13], std::to_string(passed)) << given;
    }
}

TEST_F(BatchFileTest, FailedRunsAddToTheCounterAndAreLogged) {
    auto batch = MakeBatchFile();
    batch->m_iDebugLevel = 0;
    // Starts above zero to show that the count is added and not assigned: the first batch reports
    // 0 and leaves 3, the second reports 4 and gives 3 + 4 = 7.
    int failed = 3;
    ASSERT_TRUE(batch->RunBatchFile("b.csv", &log, &failed, 1));
    EXPECT_EQ(failed, 3);
    calls->failedToReport = 4;
    ASSERT_TRUE(batch->RunBatchFile("b.csv", &log, &failed, 1));
    EXPECT_EQ(failed, 7);
    std::string text = LogText();
    // Everything after the first stamp must equal this one message, so any further log line would
    // fail the comparison.
    EXPECT_EQ(text.substr(23),
              "BatchProcess08MeasureAnalysis returned 4 failed runs After Calling Batch Output file: " +
                  batch->m_strBatchFilePath + " \n")
        << "debug level 0 and no failures write nothing";
}

TEST_F(BatchFileTest, FailingEngineCallIsReportedNotCounted) {
    auto batch = MakeBatchFile();
    calls->batchResult = ENGINE_E_FAIL;
    // A count is supplied along with the failure, so that the check for 0 below proves it is
    // ignored when the call itself fails.
    calls->failedToReport = 2;
    int failed = 0;
    EXPECT_FALSE(batch->RunBatchFile("b.csv", &log, &failed, 1));
    EXPECT_EQ(failed, 0);
    // The result code is logged in hexadecimal; 0x80004005 is the usual value of E_FAIL.
    EXPECT_NE(LogText().find("BatchProcess08MeasureAnalysis failed with result 0x80004005"), std::string::npos);
}

TEST_F(BatchFileTest, EngineIsSetUpAgainAfterAShutdown) {
    auto batch = MakeBatchFile();
    EXPECT_TRUE(batch->ReleaseSimvraCOM());
    EXPECT_EQ(calls->shutdowns, 1);
    int failed = 0;
    // The fake refuses a batch after a shutdown until it is initialized again, so this succeeds
    // only if RunBatchFile repeats the setup first. That is why two init calls are expected below.
    ASSERT_TRUE(batch->RunBatchFile("b.csv", nullptr, &failed, 1));
    EXPECT_EQ(calls->init.size(), 2u);
    EXPECT_EQ(calls->batches.size(), 1u);
}

TEST_F(BatchFileTest, FailedCreationIsShownOnceAndTheControllerGoesOn) {
    int created = 0;
    // Refers to a local counter, so the creator must not be called once the test body has ended;
    // TearDown then drops it.
    SetSimvraCOMCreator([&created]() -> std::unique_ptr<ISimvraCOM> {
        ++created;
        return nullptr;
    });
    auto batch = MakeBatchFile();
    EXPECT_EQ(Messages().Texts(),
              std::vector<std::string>{"Failed To Create SimvraCOM object, Kes Tool will not function"});
    EXPECT_FALSE(batch->IsEngineReady());

    ASSERT_TRUE(batch->AddRunLine(kRunA));
    // Writing a batch file needs no engine, so it still succeeds.
    EXPECT_TRUE(batch->WriteBatchFile(&log, false));
    int failed = 0;
    EXPECT_FALSE(batch->RunBatchFile(batch->m_strBatchFilePath, &log, &failed, 1)) << "nothing was run";
    EXPECT_EQ(failed, 0);
    // With no engine to shut down, the release counts as done.
    EXPECT_TRUE(batch->ReleaseSimvraCOM());
    // Still the one message from construction: the later write, run and release add no box, and
    // the failed run only leaves a log line.
    EXPECT_EQ(Messages().Texts().size(), 1u);
    EXPECT_NE(LogText().find("No SimvraCOM object"), std::string::npos);
}

TEST(SimvraCOMFactory, ModulesThatCannotMakeAnEngineGiveNone) {
    std::string error;
    EXPECT_EQ(CreateSimvraCOMFromModule("/nonexistent/libSimvraCOM.so", &error), nullptr);
    // The wording comes from the system's loader and can vary, so only its presence is checked.
    EXPECT_FALSE(error.empty());
    error.clear();
    // The C library loads without trouble but lacks the entry point, so this reaches the second
    // failure, after dlopen has succeeded. The text there is the factory's own and can be compared
    // exactly.
    EXPECT_EQ(CreateSimvraCOMFromModule("libc.so.6", &error), nullptr) << "no entry point";
    EXPECT_EQ(error, "no entry point SimvraCOM_CreateInstance");
}

// The real stand-in engine module, loaded through the factory.
TEST(BatchFileWithStandIn, WrittenBatchTurnsIntoResultFiles) {
#ifndef SIMVRA_ENGINE_MODULE
    // The build gives the module's path in SIMVRA_ENGINE_MODULE; without it the test is skipped,
    // not failed.
    GTEST_SKIP() << "the stand-in engine module is not part of this build";
#else
    // There is no fixture here, so the test clears the messages and installs the creator itself,
    // and restores the default at its end.
    Messages().Clear();
    SetSimvraCOMCreator([] { return CreateSimvraCOMFromModule(SIMVRA_ENGINE_MODULE); });
    TempDir tmp;
    fs::create_directories(tmp / "Simvra");
    // The slash binds tighter than the plus, so the joined library path lands inside the text. The
    // file is written before the CBatchFile is built, because building it already hands the Simvra
    // folder to the engine.
    WriteFile(tmp / "Simvra/StandIn.ini", "[Results]\nLibraryFolder=" + tmp / "library" + "\n");
    const std::string runs[] = {"SFM-w03-v75-hAC-t1-cCAv-mRE-A", "SFM-w03-v75-hAC-t1-cMsr-mRE-A",
                                "SFM-w03-v75-hAC-t2-cCAv-mRE-A"};
    // Only the first and third runs get a result in the library; the second is left out so that
    // exactly one run fails.
    for (const auto& id : {runs[0], runs[2]}) {
        fs::create_directories(tmp / ("library/" + id));
        WriteFile(tmp / ("library/" + id + "/" + id + ".csv"), id);
    }

    CBatchFile batch(tmp.Path());
    ASSERT_TRUE(batch.IsEngineReady());
    batch.m_strBatchFilePath = tmp / "batch.csv";
    const std::string out = tmp / "out/SFM/w03/v75";
    for (const auto& id : runs) {
        auto fields = kRunA;
        // Sends the three runs to the same output folder, which does not exist yet, and gives each
        // its own run ID.
        fields[17] = out;
        fields[18] = id;
        ASSERT_TRUE(batch.AddRunLine(fields));
    }
    ASSERT_TRUE(batch.WriteBatchFile(nullptr, false));
    int failed = 0;
    ASSERT_TRUE(batch.RunBatchFile(batch.m_strBatchFilePath, nullptr, &failed, 1));
    // One failed run does not make RunBatchFile answer false; it shows only in the counter, and
    // the other two results are still delivered.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ReadFile(out + "/" + runs[0] + ".csv"), runs[0]);
    EXPECT_EQ(ReadFile(out + "/" + runs[2] + ".csv"), runs[2]);
    EXPECT_FALSE(fs::exists(out + "/" + runs[1] + ".csv"));

    // A cancel shuts the engine down; the next batch still runs.
    fs::remove_all(tmp / "out");
    batch.ReleaseSimvraCOM();
    ASSERT_TRUE(batch.RunBatchFile(batch.m_strBatchFilePath, nullptr, &failed, 1));
    // The counter was not reset, so the run that fails again raises it from 1 to 2. The output
    // folder was removed before, so the file found next must come from this second batch.
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(fs::exists(out + "/" + runs[0] + ".csv"));
    EXPECT_TRUE(Messages().Texts().empty());
    SetSimvraCOMCreator({});
#endif
}

}  // namespace

// The controller builds its engine with its batch file: a failed creation is
// shown once, and the controller is built and writes batch files all the same.
namespace {

using ControllerWithoutEngine = ControllerFixture;

// No creator is installed, so the default search for the module runs. The test therefore relies on
// no engine module being found beside the test program or on the loader's path.
TEST_F(ControllerWithoutEngine, ShowsTheMessageOnceAndGoesOn) {
    WriteIni("[preferences]\nKesDebugLevel=0\n[files]\nBatchFile=batch.csv\n");
    CAnalysisController controller(programPath);
    EXPECT_EQ(Shown("Failed To Create SimvraCOM object, Kes Tool will not function"), 1);
    // The level comes from KesDebugLevel in the ini file, which shows that the settings are still
    // applied after the failed creation.
    EXPECT_EQ(controller.m_BatchFile.m_iDebugLevel, 0);
    EXPECT_TRUE(controller.m_BatchFile.WriteBatchFile(&controller.m_LogFile, false));
    // The ini file gives a bare file name, and the batch file is expected in the program folder.
    EXPECT_TRUE(std::filesystem::exists(program.Path() + "/batch.csv"));
}

}  // namespace
