/*
 * Checks the results library in temporary folders at two levels. The first test writes runs and
 * inspects the report text directly: line positions, line endings, fields and the saving of a
 * measure run. The second points an engine object at a written library through its settings
 * folder, feeds it a batch file and compares the placed output with the library's copy. The run
 * IDs below are shared by both tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "outside/engine/SimvraStandIn.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "tools/results-library/ResultsLibrary.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// The three IDs vary one thing at a time: kMeasure keeps the configuration of kBase but is a
// measure run, while kOtherTstat changes only t1 to t2.
const std::string kBase = "SFM-w03-v75-hAC-t1-cCAv-mRE-Appl-EffCW";
const std::string kMeasure = "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef";
const std::string kOtherTstat = "SFM-w03-v75-hAC-t2-cCAv-mRE-Appl-EffCW";

// Splits at the newline only, so each line keeps its carriage return, which is why the expected
// texts below end in \r. The empty piece after a final newline is dropped so that the size equals
// the number of lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = plat::Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(ResultsLibrary, WritesOneHourlyReportPerRun) {
    TempDir tmp;
    const std::string library = tmp / "library";
    ASSERT_TRUE(results_library::WriteLibrary(library, {kBase, kMeasure, kOtherTstat}));

    std::string base = ReadFile(library + "/" + kBase + "/" + kBase + ".csv");
    std::string measure = ReadFile(library + "/" + kMeasure + "/" + kMeasure + ".csv");
    auto baseLines = Lines(base);
    // Nine heading lines come before one line for each of the 8760 hours of a year, so hourly row
    // n, counted from 0, is at index 9 + n.
    ASSERT_EQ(baseLines.size(), 9u + 8760u);
    EXPECT_EQ(baseLines[1], "Annual Data\r");
    EXPECT_EQ(baseLines[6], "Hourly Data\r");
    // Field 9 holds the TechID; the quoted description holds a comma.
    EXPECT_EQ(plat::Split(Lines(measure)[4], ',')[9], "T08-RE-Appl-EffCW-1p8mef");

    // Base and measure runs of one configuration pair up; the measure saves.
    EXPECT_EQ(results_library::RunScale(kBase), results_library::RunScale(kMeasure));
    EXPECT_NE(results_library::RunScale(kBase), results_library::RunScale(kOtherTstat));
    // Index 9 + 19 = 28 is the twentieth hourly row; both runs are read at the same row and field
    // so that only the measure can make the difference.
    double baseLighting = plat::Atof(plat::Split(baseLines[9 + 19], ',')[2]);
    double measureLighting = plat::Atof(plat::Split(Lines(measure)[9 + 19], ',')[2]);
    EXPECT_LT(measureLighting, baseLighting);

    EXPECT_TRUE(results_library::IsMeasureRun("OfS-w01-v75-hPVAV-cM05-mNE-HV-x"));
    // The trailing Msr belongs to the measure name here; the case field is cC05, and that alone
    // must decide.
    EXPECT_FALSE(results_library::IsMeasureRun("OfS-w01-v75-hPVAV-cC05-mNE-HV-Msr"));
    // From the library folder this ID would resolve to the escape folder beside it, so the check
    // after it looks there.
    EXPECT_FALSE(results_library::WriteRun(library, "../escape"));
    EXPECT_FALSE(fs::exists(tmp / "escape"));
}

TEST(ResultsLibrary, StandInPlacesTheLibraryItWasPointedAt) {
    TempDir tmp;
    results_library::LibraryOptions options;
    options.hourlyLines = 24;
    ASSERT_TRUE(results_library::WriteLibrary(tmp / "library", {kBase}, options));
    ASSERT_TRUE(results_library::WriteStandInSettings(tmp / "Simvra", tmp / "library"));

    CSimvraStandIn engine;
    // Starting at -1 shows that the engine really wrote the count.
    std::int32_t result = 0, failed = -1;
    ASSERT_EQ(engine.InitializeEngine("", tmp / "Simvra/", "", "", "", "", "", "", &result), ENGINE_S_OK);
    WriteFile(tmp / "batch.csv", "; header\r\n1,,;,version\r\n1,CAv,Res,SFM,,RAC,1,03,75,1,2,3,,,,,," + tmp / "out" +
                                     "," + kBase + ",1,0,1; \r\r\n1,Msr,Res,SFM,,RAC,1,03,75,1,2,3,,,,,," +
                                     tmp / "out" + "," + kMeasure + ",1,0,1; \r\r\n-1,,,\r\n");
    ASSERT_EQ(engine.BatchProcess08MeasureAnalysis(0, tmp / "batch.csv", "", "", "", "", "", "", "", "", "", "", 0, 1,
                                                   &failed),
              ENGINE_S_OK);
    // The batch asks for a base and a measure run, but the library holds only kBase, so exactly
    // one fails and the other must still be placed byte for byte.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ReadFile(tmp / ("out/" + kBase + ".csv")), ReadFile(tmp / ("library/" + kBase + "/" + kBase + ".csv")));
}

}  // namespace
