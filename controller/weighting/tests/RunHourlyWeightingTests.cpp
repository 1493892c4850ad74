/*
 * Checks the weighting of per-run hourly files, started either from one file name of a set or from
 * a run folder. The fixture makes a temporary folder the current directory, because the weighter's
 * ErrorLog is looked for there, and puts the weights table beside the running program. Small
 * generated files keep the expected sums simple, and most comparisons look at the end of the
 * output, where the weighted rows stand. The last test runs broken inputs and checks that an
 * earlier weighted file survives.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/weighting/TstatWeighter.h"
#include "controller/weighting/tests/TstatTestFiles.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using results_test::ScopedCurrentDir;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

constexpr int kRows = 3;
// Keys 0, 0, 0: the first building type, vintage and climate zone of the vocabularies.
const std::string kMeasure = "RE-Appl-EffCW-1p8mef-sml-ElecDHW-gasCDryer";
const std::string kRunPattern = "Asm-w01-v75-hAC-t%s-cMsr-m" + kMeasure;

// The pattern needs a "%s": without one, find returns npos and replace throws. Only the first is
// replaced.
std::string RunName(const std::string& code, const std::string& pattern = kRunPattern) {
    std::string id = pattern;
    return id.replace(id.find("%s"), 2, code);
}

// A per-run hourly file of variant k: the first two values differ by
// variant, so that copying them from variant 1 shows.
std::string HourlyText(int k) {
    std::string t = "Hourly Results\r\nMonth,Day,Hour,Cool,Heat\r\n";
    // Variant 2 starts with "2,1,20,1,0". The weighted file has to begin with variant 1's own
    // "1,1"; weighting the first column as well would give 3.25 there.
    for (int h = 1; h <= kRows; ++h) t += plat::Format("%d,%d,%d,%g,%d\r\n", k, h, 10 * k, 0.5 * k, k == 1 ? 5 : 0);
    return t;
}

// Weights 0.1, 0.2, 0.3, 0.15, 0.25: the sum of k * w(k) is 3.25.
const std::string kWeightedRows = "1,1,32.5,1.625, 0.5,\r\n1,2,32.5,1.625, 0.5,\r\n1,3,32.5,1.625, 0.5,\r\n";

class RunHourlyWeighting : public ::testing::Test {
public:
    void SetUp() override { Messages().Clear(); }

    std::string ErrorLog() const { return ReadFile(dir_ / "ErrorLog"); }

    // Has to come before tablePath_, which is initialised from it.
    tstat_test::WeightsTable table_{plat::ExecutableFolder()};
    const std::string tablePath_ = table_.Path();
    TempDir dir_{"tstat-run"};
    // Declared after dir_, so it is set up once the folder exists and destroyed before the folder
    // object is.
    ScopedCurrentDir cwd_{dir_.Path()};
};

}  // namespace

// The annual file is only named, never written: its name alone has to lead to the five hourly
// files and the output name.
TEST_F(RunHourlyWeighting, AnnualFileOfVariantTwoWeightsTheHourlyFiles) {
    const std::string pattern = "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X";
    for (int k = 1; k <= 5; ++k) WriteFile(dir_ / (RunName(std::to_string(k), pattern) + ".Hourly.csv"), HourlyText(k));
    // Old log text that would upset the exact log comparison below if the call appended to it.
    WriteFile(dir_ / "ErrorLog", "earlier call\r\n");

    CTstatWeighter weighter;
    ASSERT_TRUE(weighter.WeightTstatCSVFiles(dir_ / (RunName("2", pattern) + "_annual.csv"), "", 5, 1, 1.0, 0, 0))
        << ErrorLog();
    const std::string output = dir_ / (RunName("Wt", pattern) + ".Hourly.csv");
    const std::string text = ReadFile(output);
    EXPECT_EQ(text.substr(text.size() - kWeightedRows.size()), kWeightedRows);
    // The header of variant 1 comes first, on lines of its own.
    EXPECT_EQ(text.rfind("\"Hourly Result", 0), 0u) << text;
    // The character just before the rows has to end a line, or the first row would be glued to the
    // header.
    EXPECT_EQ(text[text.size() - kWeightedRows.size() - 1], '\n');
    // A fresh log per call.
    EXPECT_EQ(ErrorLog().substr(23), "Opening  Weighting Output file: " + output);
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST_F(RunHourlyWeighting, RunFoldersGiveTheSameFoldersWithOrWithoutATrailingSlash) {
    // Folders and the files inside them share one name, with two-digit codes "01" to "05" here.
    for (int k = 1; k <= 5; ++k) {
        const std::string folder = dir_ / RunName("0" + std::to_string(k));
        std::filesystem::create_directory(folder);
        WriteFile(folder + "/" + RunName("0" + std::to_string(k)) + ".hourly.csv", HourlyText(k));
    }
    const std::string weightedDir = dir_ / RunName("Wt");
    const std::string output = weightedDir + "/" + RunName("Wt") + ".hourly.csv";
    for (const std::string& given : {weightedDir, weightedDir + "/"}) {
        // Removed before each pass, so that this call has to create the folder itself and cannot
        // profit from the previous pass.
        std::filesystem::remove_all(weightedDir);
        CTstatWeighter weighter;
        ASSERT_TRUE(weighter.WeightTstatRunDirs(given, 5, 1, 1.0, 0)) << given << "\n" << ErrorLog();
        const std::string text = ReadFile(output);
        EXPECT_EQ(text.substr(text.size() - kWeightedRows.size()), kWeightedRows) << given;
        EXPECT_EQ(ErrorLog().substr(23), "Opening  Weighting Output file: " + output + " \r\n ");
    }
    // A variant folder ("t01" is no thermostat code of a run ID) finds the
    // folders and creates the weighted one, then the weighting fails.
    for (const std::string& given : {dir_ / RunName("01"), dir_ / RunName("01") + "/"}) {
        std::filesystem::remove_all(weightedDir);
        EXPECT_FALSE(CTstatWeighter().WeightTstatRunDirs(given, 5, 1, 1.0, 0)) << given;
        // The folder without an output file shows that the search for folders worked and only the
        // later weighting step failed.
        EXPECT_TRUE(std::filesystem::is_directory(weightedDir)) << given;
        EXPECT_FALSE(std::filesystem::exists(output)) << given;
    }
}

TEST_F(RunHourlyWeighting, TwoMeterFilesAreFoldedFirst) {
    const std::string pattern = "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X";
    for (int k = 1; k <= 5; ++k)
        WriteFile(dir_ / (RunName(std::to_string(k), pattern) + ".Hourly.csv"),
                  "Month,Day,Hour,DayType,M1,M2\r\n1,1,1,1," + std::to_string(10 * k) + ",30\r\n");
    // Starts from the name of the weighted file, which does not exist yet; any member of the set
    // will do as a starting point.
    ASSERT_TRUE(
        CTstatWeighter().WeightTstatCSVFiles(dir_ / (RunName("Wt", pattern) + ".Hourly.csv"), "", 5, 2, 1.0, 0, 0))
        << ErrorLog();
    // Meters blended to their mean (5k + 15), then weighted: 5 * 3.25 + 15.
    const std::string text = ReadFile(dir_ / (RunName("Wt", pattern) + ".Hourly.csv"));
    EXPECT_NE(text.find("\n1,1,1,1,31.25,\r\n"), std::string::npos) << text;
}

// Every case has to return false, keep the earlier weighted file unchanged and leave no extra file
// behind.
TEST_F(RunHourlyWeighting, FailuresLeaveTheWeightedFileAsItWas) {
    struct Case {
        const char* what;
        std::string pattern;
        // The file of this variant is not written at all.
        int removeVariant;  // 0: none
        // If not empty, this text takes the place of variant 4's normal content.
        std::string shortVariant;
        int meters;
        std::string given;  // the file name given; empty: the annual file of variant 2
        std::string log;
        std::string message;
    } cases[] = {
        {"no weight for the keys", "EPr-w01-v85-hAC-t%s-cMsr-mRE-HV-X", 0, "", 1, "",
         "WeightTstatCSVFiles failed to GetValue from WghtgTable  " + tablePath_ +
             ", for bldgtype 1,vintage 1 ,cz 0 (no weight for variant 1) \r\n",
         ""},
        {"an unreadable variant", "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X", 3, "", 1, "",
         "WeightTstatCSVFiles failed to read input file  ", "Error opening file: "},
        {"a variant with fewer rows", "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X", 0, "Month,Day,Hour\r\n1,1,2,3,4\r\n", 1, "",
         "has fewer hourly rows or values than", ""},
        {"three meters", "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X", 0, "", 3, "", "",
         "Invalid Number Of Meters in 2Meter Weighting Function, does not permit 2 meter weighting"},
        {"neither hourly nor annual", "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X", 0, "", 1,
         "Asm-w01-v75-hAC-t2-cMsr-mX.hourly.csv", " Input File is not hourly or annual, weighting failed for file ",
         "Input File is not hourly or annual, cannot find matching files"},
        {"no run ID", "Asm-w01-v75-hAC-t%s-cMsr-mRE-HV-X", 0, "", 1, "Asm-w77-t2_annual.csv", "", ""},
    };
    for (const Case& c : cases) {
        // Empties the folder, ErrorLog included, so that each case finds only its own log.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) std::filesystem::remove_all(entry);
        Messages().Clear();
        // The short text holds one data row against three in the other variants, which triggers
        // the error about fewer rows.
        for (int k = 1; k <= 5; ++k)
            if (k != c.removeVariant)
                WriteFile(dir_ / (RunName(std::to_string(k), c.pattern) + ".Hourly.csv"),
                          k == 4 && !c.shortVariant.empty() ? c.shortVariant : HourlyText(k));
        const std::string output = dir_ / (RunName("Wt", c.pattern) + ".Hourly.csv");
        WriteFile(output, "earlier weighted file\r\n");
        const std::string given = dir_ / (c.given.empty() ? RunName("2", c.pattern) + "_annual.csv" : c.given);

        EXPECT_FALSE(CTstatWeighter().WeightTstatCSVFiles(given, "", 5, c.meters, 1.0, 0, 0)) << c.what;
        EXPECT_EQ(ReadFile(output), "earlier weighted file\r\n") << c.what;
        if (!c.log.empty()) {
            EXPECT_NE(ErrorLog().find(c.log), std::string::npos) << c.what << "\n" << ErrorLog();
        }
        if (c.message.empty()) {
            EXPECT_TRUE(Messages().Texts().empty()) << c.what;
        } else {
            ASSERT_EQ(Messages().Texts().size(), 1u) << c.what;
            // Only the beginning is compared, because a message such as "Error opening file: "
            // goes on with a path that the case does not spell out.
            EXPECT_EQ(Messages().Texts()[0].rfind(c.message, 0), 0u) << c.what << ": " << Messages().Texts()[0];
        }
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++files;
        // Five variants, the weighted file and ErrorLog make 7, or 6 when a variant was left out.
        EXPECT_EQ(files, 7u - (c.removeVariant ? 1 : 0)) << c.what << ": a temporary file stayed";
    }
}
