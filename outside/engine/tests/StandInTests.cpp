#include <gtest/gtest.h>

#include <filesystem>

#include "outside/engine/SimvraStandIn.h"
#include "platform/testing/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Comment lines surround the version line, so the reader has to skip them both before and after
// it. The version line's first field is "1", the one supported version.
const char* kHeader =
    ";   Batch,,,\r\n"
    "1,,;,version line,,\r\n"
    ";,,Measure,,\r\n";
const char* kFooter =
    "; END OF FILE,,,\r\n"
    "-1,,,,\r\n";

// A run line as the controller writes it: 22 fields, "; " and CR CR LF.
std::string RunLine(const std::string& runID, const std::string& dir, const std::string& process = "1") {
    // The five commas after "d1" leave fields 13 to 16 empty, which puts dir at field 17 and runID
    // at 18; the closing "1,0,1" brings the count to 22. Adding or dropping a comma shifts the
    // fields the engine reads.
    return process + ",Msr,Res,SFM,,RAC,1,03,75,1,2,3,d1,,,,," + dir + "," + runID + ",1,0,1; \r\r\n";
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp / "Simvra");
        fs::create_directories(tmp / "library");
        // The library path is relative to the engine folder, so it leads from Simvra up to its
        // sibling "library".
        WriteFile(tmp / "Simvra/StandIn.ini", "[Results]\r\nLibraryFolder=../library\r\n");
    }
    void AddToLibrary(const std::string& runID, const std::string& file, const std::string& bytes) {
        fs::create_directories(tmp / ("library/" + runID));
        WriteFile(tmp / ("library/" + runID + "/" + file), bytes);
    }
    EngineResult Initialize() {
        std::int32_t ignored = -5;
        return engine.InitializeEngine("", tmp / "Simvra/", "", "", "", "", "", "", &ignored);
    }
    // Adds only the header; the body has to bring its own end marker where a test needs one.
    EngineResult Run(const std::string& body, std::int32_t* failed) {
        WriteFile(tmp / "batch.csv", std::string(kHeader) + body);
        return engine.BatchProcess08MeasureAnalysis(0, tmp / "batch.csv", "", "", "", "", "", "", Log(), "", "",
                                                    "3.62.5833", 0, 1, failed);
    }
    // The batch processing log the controller names.
    std::string Log() const { return tmp / "Processing/Batch Processing-Log.txt";
    }
    TempDir tmp;
    CSimvraStandIn engine;
};

TEST_F(StandInTest, PlacesLibraryFilesAndCountsRunsItLacks) {
    AddToLibrary("SFM-w03-v75-hAC-t1-cCAv-mRE-A", "SFM-w03-v75-hAC-t1-cCAv-mRE-A.csv", "base,1\r\n");
    AddToLibrary("SFM-w03-v75-hAC-t1-cCAv-mRE-A", "extra.txt", "x");
    ASSERT_EQ(Initialize(), ENGINE_S_OK);
    // The path is joined but not normalized, so the ".." stays in it.
    EXPECT_EQ(engine.LibraryFolder(), tmp / "Simvra/../library");

    std::string out = tmp / "out/SFM/w03/v75";
    // Starts at -1, a value the engine never stores, so a count left unwritten would show.
    std::int32_t failed = -1;
    ASSERT_EQ(Run(RunLine("SFM-w03-v75-hAC-t1-cCAv-mRE-A", out) + RunLine("SFM-w03-v75-hAC-t1-cMsr-mRE-A", out) +
                      kFooter,
                  &failed),
              ENGINE_S_OK);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ReadFile(out + "/SFM-w03-v75-hAC-t1-cCAv-mRE-A.csv"), "base,1\r\n");
    EXPECT_EQ(ReadFile(out + "/extra.txt"), "x");
    // Exactly two entries: the run missing from the library added nothing, and no temporary file
    // stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
}

TEST_F(StandInTest, ReadsOnlyUpToTheFirstEndMarker) {
    AddToLibrary("A", "A.csv", "a");
    // B is in the library, so its absence from the output can only come from the "0" line being
    // skipped and the later line never being read.
    AddToLibrary("B", "B.csv", "b");
    ASSERT_EQ(Initialize(), ENGINE_S_OK);
    std::string out = tmp / "out";
    std::int32_t failed = -1;
    // "0" lines are not processed; a short line fails as a run.
    ASSERT_EQ(Run(RunLine("A", out) + RunLine("B", out, "0") + "1,Msr,Res\r\n" + kFooter + RunLine("B", out) + kFooter,
                  &failed),
              ENGINE_S_OK);
    // Only the three-field line counts; the skipped "0" line is not a failure.
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(fs::exists(out + "/A.csv"));
    EXPECT_FALSE(fs::exists(out + "/B.csv"));
}

TEST_F(StandInTest, FailedRunLeavesNothingBehind) {
    // The second file cannot be renamed into place: a folder holds its name.
    AddToLibrary("A", "A1.csv", "1");
    // Sorted order places A1.csv before A2.csv fails, so the missing A1.csv checked below proves
    // the rollback and not just an early stop.
    AddToLibrary("A", "A2.csv", "2");
    AddToLibrary("B", "B.csv", "b");
    fs::create_directories(tmp / "out/A2.csv");
    WriteFile(tmp / "blocked", "a file where a folder should be");
    ASSERT_EQ(Initialize(), ENGINE_S_OK);
    std::int32_t failed = -1;
    // Three different causes: A fails while copying, B because "blocked" is a file and can't hold
    // a folder, and the third on its run ID. The batch itself still succeeds.
    ASSERT_EQ(Run(RunLine("A", tmp / "out") + RunLine("B", tmp / "blocked/sub") + RunLine("../library/A", tmp / "out") +
                      kFooter,
                  &failed),
              ENGINE_S_OK);
    EXPECT_EQ(failed, 3);
    // Each failed run is logged with its cause.
    const std::string log = ReadFile(Log());
    EXPECT_NE(log.find("Run A failed: " + std::string(tmp / "out/A2.csv") + " cannot be written: "), std::string::npos)
        << log;
    EXPECT_NE(log.find("Run B failed: the output folder " + std::string(tmp / "blocked/sub") + " cannot be made"),
              std::string::npos)
        << log;
    // From the library folder this ID would lead back to the existing folder A, so only the name
    // check gives this cause.
    EXPECT_NE(log.find("Run ../library/A failed: the run ID is not a plain name\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(tmp / "out/A1.csv"));
    EXPECT_FALSE(fs::exists(tmp / "out/A2.csv.standin-tmp"));
    EXPECT_FALSE(fs::exists(tmp / "blocked/sub"));
}

TEST_F(StandInTest, RefusesBatchesItCannotRun) {
    std::int32_t failed = -1;
    EXPECT_EQ(Run(RunLine("A", tmp / "out") + kFooter, &failed), ENGINE_E_UNEXPECTED) << "not initialized";

    ASSERT_EQ(Initialize(), ENGINE_S_OK);
    EXPECT_EQ(engine.BatchProcess08MeasureAnalysis(0, tmp / "missing.csv", "", "", "", "", "", "", "", "", "", "", 0, 1,
                                                   &failed),
              ENGINE_E_FAIL);
    // The file opens but ends before any version line, which fails the batch as a whole, not one
    // run.
    WriteFile(tmp / "noversion.csv", "; comment only\r\n");
    EXPECT_EQ(engine.BatchProcess08MeasureAnalysis(0, tmp / "noversion.csv", "", "", "", "", "", "", "", "", "", "", 0,
                                                   1, &failed),
              ENGINE_E_FAIL);

    std::int32_t result = -5;
    EXPECT_EQ(engine.ShutdownEngine(&result), ENGINE_S_OK);
    // An initialized engine would accept this batch with no runs, so the refusal comes from the
    // cleared flag alone.
    EXPECT_EQ(Run(kFooter, &failed), ENGINE_E_UNEXPECTED) << "shut down";
}

TEST_F(StandInTest, WithoutSettingsEveryRunFails) {
    // SetUp has already written the settings, so they are removed before Initialize reads them. A
    // is in the library, which leaves the unset folder as the only reason to fail.
    fs::remove(tmp / "Simvra/StandIn.ini");
    AddToLibrary("A", "A.csv", "a");
    ASSERT_EQ(Initialize(), ENGINE_S_OK);
    std::int32_t failed = -1;
    ASSERT_EQ(Run(RunLine("A", tmp / "out") + kFooter, &failed), ENGINE_S_OK);
    EXPECT_EQ(failed, 1);
    // The missing library is noticed before the output folder would be created.
    EXPECT_FALSE(fs::exists(tmp / "out"));
}

}  // namespace
