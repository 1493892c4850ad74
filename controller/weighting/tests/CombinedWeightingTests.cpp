/*
 * Checks the weighting of combined output files by running CTstatWeighter on real files in a
 * temporary folder. The fixture puts a weights table beside the running program, writes one file
 * per thermostat variant from a row function, and lists whatever else the folder holds afterwards.
 * The success tests compare the weighted file with sums worked out by hand, and two of them read
 * it back with the normal reader. The failure test walks through a table of broken inputs and
 * checks the log, the message boxes and that the folder is unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "controller/results/CSVOutputFile.h"
#include "controller/weighting/TstatWeighter.h"
#include "controller/weighting/tests/TstatTestFiles.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using results_test::TestLog;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
using namespace tstat_test;

namespace {

class CombinedWeighting : public ::testing::Test {
public:
    // Also called by hand between the cases of the failure test, so it has to restore everything a
    // case may have spoiled, the weights table included.
    void SetUp() override {
        table_.Put();
        Messages().Clear();
    }

    // Writes variants 1 to n; the row function receives the variant number and the hour and
    // returns one line of values.
    void WriteVariants(const std::string& pattern, int n, const RowMaker& row) {
        for (int k = 1; k <= n; ++k) WriteFile(dir_ / RunFile(pattern, std::to_string(k)), CombinedText(k, row));
    }

    // Files the weighting left in the folder besides the variants.
    std::vector<std::string> Leftovers(const std::string& pattern) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
            std::string name = entry.path().filename().string();
            bool variant = false;
            // Variants 1 to 5 are left out whatever number a test wrote, which covers the largest
            // set used here.
            for (int k = 1; k <= 5; ++k) variant = variant || name == RunFile(pattern, std::to_string(k));
            if (!variant) names.push_back(name);
        }
        return names;
    }

    // The table lies beside the running program.
    WeightsTable table_{plat::ExecutableFolder()};
    // Members are initialised in the order they are declared, so table_ has to stay above this
    // line.
    const std::string tablePath_ = table_.Path();
    TempDir dir_{"tstat-combined"};
};

// RunFile puts a variant number or "Wt" in place of the placeholder.
const std::string kSFM = "SFM-w01-v75-hAC-t%d-cMsr-mRE-HV-X";

}  // namespace

TEST_F(CombinedWeighting, WritesTheHandComputedWeightedSums) {
    // Weights 0.1, 0.2, 0.3, 0.15, 0.25: sum of k * w(k) is 3.25.
    WriteVariants(kSFM, 5, [](int k, int h) {
        // Each column tests one thing: 10k gives 32.5, 0.5k gives 1.625 and 20k gives 65. The
        // column that is 5 in variant 1 alone gives 5 * 0.1 = 0.5, which shows that the first
        // weight goes to the first variant.
        return plat::Format("%d,%d,%g,%d,%d", h, 10 * k, 0.5 * k, k == 1 ? 5 : 0, 20 * k);
    });
    const std::string weighted = dir_ / RunFile(kSFM, "Wt");
    TestLog log;
    CTstatWeighter weighter;
    ASSERT_TRUE(weighter.WeightCombinedTstatFilesIntoCombinedWeightedFile(weighted, log.File(), 5, 1, 1.0, 1.0, 4))
        << log.Text();
    // Compares everything after the first 23 characters, so a further log line would fail the
    // test.
    EXPECT_EQ(log.Text().substr(23), "Opening  Weighting Output file: " + weighted);
    EXPECT_TRUE(Messages().Texts().empty());

    const std::string text = ReadFile(weighted);
    // Run-case texts of variant 1 with the variant replaced, then (j + 1) * 3.25.
    EXPECT_NE(text.find("\r\n\"SFM\",\"01\",\"75\",\"AC\",\"Msr\",\"RE-HV-X\",\"Wtd\",\"x8\",\"x9\",\"x10\",\"x11\","
                        "3.25, 6.5,9.75,13,16.25,"),
              std::string::npos);
    // Hour copied; whole numbers short, others padded to four, the last always padded.
    EXPECT_NE(text.find("\r\nMonth,Day,Hour,DayType,COOL,HEAT\r\n1,32.5,1.625, 0.5,  65\r\n2,32.5,1.625, 0.5,  65\r\n"),
              std::string::npos);
    // Being the very end of the text, this row shows that the output runs through hour 8760 and
    // that nothing follows it.
    const std::string lastRow = "\r\n8760,32.5,1.625, 0.5,  65\r\n";
    EXPECT_EQ(text.substr(text.size() - lastRow.size()), lastRow);
    // No temporary file may remain once the weighted file is in place.
    EXPECT_EQ(Leftovers(kSFM), std::vector<std::string>{RunFile(kSFM, "Wt")});

    // The weighted file is a combined output file itself.
    CCSVCombinedOutputFile reread;
    ASSERT_TRUE(reread.ReadCSVFile(weighted, log.File()));
    ASSERT_EQ(reread.m_vecHourlyRows.size(), size_t(kHours));
    // Index 99 is hour 100. These sums have exact float values, so they can be compared for
    // equality.
    EXPECT_EQ(reread.m_vecHourlyRows[99], (std::vector<float>{100, 32.5f, 1.625f, 0.5f, 65}));
    EXPECT_EQ(reread.m_vecRunCaseValues[157], 158 * 3.25f);
}

TEST_F(CombinedWeighting, TwoMeterFilesAreFoldedFirstAndKeepOnlyTheRunCaseTexts) {
    // Any building type, vintage "85": weights 0.2 each. Meters at columns 4-5 and 6-7.
    const std::string pattern = "MFM-w09-v85-hHP-t%d-cCAv-mRE-HV-X";
    // Folding averages the two meters: (10k + 30k) / 2 = 20k, and (4 + 8) / 2 = 6. With weights of
    // 0.2 the first becomes 20 * 3 = 60 and the second stays 6, so eight columns shrink to six.
    WriteVariants(pattern, 5,
                  [](int k, int h) { return plat::Format("%d,1,2,3,%d,%d,%d,%d", h, 10 * k, 4, 30 * k, 8); });
    const std::string weighted = dir_ / RunFile(pattern, "Wt");
    TestLog log;
    ASSERT_TRUE(
        CTstatWeighter().WeightCombinedTstatFilesIntoCombinedWeightedFile(weighted, log.File(), 5, 2, 1.0, 1.0, 3))
        << log.Text();
    // With 3 as the last argument a successful call logs nothing, while the first test passes 4
    // and finds the opening line.
    EXPECT_EQ(log.Text(), "");
    const std::string text = ReadFile(weighted);
    EXPECT_NE(text.find(
                  "\r\n\"SFM\",\"01\",\"75\",\"AC\",\"Msr\",\"RE-HV-X\",\"Wtd\",\"x8\",\"x9\",\"x10\",\"x11\",\r\n"),
              std::string::npos);

    CCSVCombinedOutputFile reread;
    reread.m_nValueColumnCount = 0;  // the run-case line holds texts only
    ASSERT_TRUE(reread.ReadCSVFile(weighted, log.File())) << log.Text();
    ASSERT_EQ(reread.m_vecHourlyRows.size(), size_t(kHours));
    const std::vector<float>& row = reread.m_vecHourlyRows[10];
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], 11);
    // A weight of 0.2 has no exact binary value, hence the tolerance. The size check above has to
    // stop the test before a shorter row is indexed.
    for (size_t j = 1; j < row.size(); ++j) EXPECT_NEAR(row[j], (std::vector<float>{0, 1, 2, 3, 60, 6})[j], 1e-4) << j;
}

TEST_F(CombinedWeighting, MobileHomeVintageUsesItsOwnNumbers) {
    // "DMO" with vintage 06 is looked up as vintage 5: weights 0.5 and 0.5.
    const std::string pattern = "DMO-w16-v06-t%d-cMsr-mRE-HV-X";
    // The weighted sum is 0.5 * 10 + 0.5 * 30 = 20, which the divisor then halves to 10.
    WriteVariants(pattern, 2, [](int k, int h) { return plat::Format("%d,%d", h, k == 1 ? 10 : 30); });
    const std::string weighted = dir_ / RunFile(pattern, "Wt");
    TestLog log;
    ASSERT_TRUE(
        CTstatWeighter().WeightCombinedTstatFilesIntoCombinedWeightedFile(weighted, log.File(), 2, 1, 2.0, 1.0, 3))
        << log.Text();
    // Divided by the divisor 2 as well.
    EXPECT_NE(ReadFile(weighted).find("\r\n1,  10\r\n"), std::string::npos);
}

// Every case has to return false, report the expected text and leave the folder as it was,
// including a weighted file from an earlier run.
TEST_F(CombinedWeighting, FailuresWriteNothingAndSayWhy) {
    const RowMaker rows = [](int k, int h) { return plat::Format("%d,%d,%d", h, k, 2 * k); };
    struct Case {
        const char* what;
        std::string pattern;
        // Receives the fixture and the pattern, writes the variants and then breaks one thing if
        // the case calls for it.
        std::function<void(CombinedWeighting&, const std::string&)> setUp;
        int meters;
        std::string weightedName;  // empty: the "tWt" file of the pattern
        std::string log;           // expected inside the log
        std::string message;       // expected message box
    } cases[] = {
        {"a weight of -1 for variant 3", "SFM-w05-v96-hAC-t%d-cMsr-mRE-HV-X",
         [&](CombinedWeighting& f, const std::string& p) { f.WriteVariants(p, 5, rows); }, 1, "",
         " - WeightCombinedTstatFilesIntoCombinedWeightedFile failed to GetValue from WghtgTable  " + tablePath_ +
             ", for bldgtype 23,vintage 2 ,cz 4 \r\n",
         ""},
        {"no table beside the program", kSFM,
         [&](CombinedWeighting& f, const std::string& p) {
             f.WriteVariants(p, 5, rows);
             // The SetUp call in the loop below puts the table back for the next case.
             std::filesystem::remove(f.tablePath_);
         },
         1, "", "failed to GetValue from WghtgTable  " + tablePath_ + ", for bldgtype 23,vintage 0 ,cz 0 \r\n",
         "Error opening file: " + tablePath_},
        {"a variant with fewer values per row", kSFM,
         [&](CombinedWeighting& f, const std::string& p) {
             f.WriteVariants(p, 5, rows);
             // Variant 4 gets two values per row where the others have three; the log has to name
             // it and variant 1, the file it is measured against.
             WriteFile(f.dir_ / RunFile(p, "4"), CombinedText(4, [](int, int h) { return plat::Format("%d,4", h); }));
         },
         1, "",
         "input file  " + RunFile(kSFM, "4") + " has fewer hourly rows or values than  " + RunFile(kSFM, "1") +
             ", failed \r\n",
         ""},
        {"a missing variant", kSFM,
         [&](CombinedWeighting& f, const std::string& p) {
             f.WriteVariants(p, 5, rows);
             std::filesystem::remove(f.dir_ / RunFile(p, "3"));
         },
         1, "", "failed to read input file  " + RunFile(kSFM, "3") + ", \r\n", ""},
        {"an odd two-meter file", kSFM,
         [&](CombinedWeighting& f, const std::string& p) {
             // Seven columns less the four that are not weighted leave three, which cannot be
             // split between two meters.
             f.WriteVariants(p, 5, [](int k, int h) { return plat::Format("%d,1,2,3,%d,%d,%d", h, k, k, k); });
         },
         2, "", "Number of columns in CSV File (minus nonweighted columns) is not divisible by 2", ""},
        {"three meters", kSFM, [&](CombinedWeighting& f, const std::string& p) { f.WriteVariants(p, 5, rows); }, 3, "",
         "", "Invalid Number Of Meters in 1 or 2Meter Weighting Function, does not permit 2 meter weighting"},
        {"not a csv file", kSFM, [&](CombinedWeighting& f, const std::string& p) { f.WriteVariants(p, 5, rows); }, 1,
         "SFM-w01-v75-hAC-tWt-cMsr-mRE-HV-X.txt",
         "Called with non .csv file input SFM-w01-v75-hAC-tWt-cMsr-mRE-HV-X.txt, failed", ""},
        {"a mobile home of an unknown vintage", "DMO-w01-v99-t%d-cMsr-mRE-HV-X",
         [&](CombinedWeighting& f, const std::string& p) { f.WriteVariants(p, 5, rows); }, 1, "",
         "failed to get int for Mobile Home Vint 99 from  m_mapMobHomVintToInt \r\n", ""},
        {"a weighted file that cannot be replaced", kSFM,
         [&](CombinedWeighting& f, const std::string& p) {
             f.WriteVariants(p, 5, rows);
             // A folder bearing the weighted file's name makes opening that file for writing fail.
             std::filesystem::create_directory(f.dir_ / RunFile(p, "Wt"));
         },
         1, "", "", "Error opening file: " + dir_ / RunFile(kSFM, "Wt")},
    };
    for (const Case& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) std::filesystem::remove_all(entry);
        // The test framework calls SetUp once per test, not once per case. Without this call,
        // messages and a deleted table would carry over to the next case.
        SetUp();
        c.setUp(*this, c.pattern);
        const std::string weightedName = c.weightedName.empty() ? RunFile(c.pattern, "Wt") : c.weightedName;
        // An earlier weighted file stays as it was.
        const std::string earlier = dir_ / RunFile(c.pattern, "Wt");
        // Skipped where the case has already put a folder under this name.
        if (!std::filesystem::exists(earlier)) WriteFile(earlier, "earlier weighted file\r\n");
        // Taken after the case's own changes, so that the later comparison shows only what the
        // weighting added or removed.
        const std::vector<std::string> before = Leftovers(c.pattern);

        TestLog log;
        EXPECT_FALSE(CTstatWeighter().WeightCombinedTstatFilesIntoCombinedWeightedFile(dir_ / weightedName, log.File(),
                                                                                       5, c.meters, 1.0, 1.0, 3))
            << c.what;
        if (!c.log.empty()) {
            EXPECT_NE(log.Text().find(c.log), std::string::npos) << c.what << "\n" << log.Text();
        }
        // Compares the whole list, so an unexpected or repeated message box fails as well.
        EXPECT_EQ(Messages().Texts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.what;
        EXPECT_EQ(Leftovers(c.pattern), before) << c.what;
        // The case with a folder under this name has no text to compare.
        if (std::filesystem::is_regular_file(earlier)) {
            EXPECT_EQ(ReadFile(earlier), "earlier weighted file\r\n") << c.what;
        }
    }
}
