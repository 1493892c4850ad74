/*
 * Exercises the thermostat weighter's folding of two-meter results into one-meter results, at
 * three levels: rows of numbers already in memory, one line of text, and a whole hourly file. In
 * each, the leading values stay as they are and each value of the first half is blended with the
 * value at the same place in the second half. The in-memory form takes its blend from two factors,
 * while the text forms use fixed shares. Number reading is tested by itself, as are the two ways a
 * failure is reported, in a log or in a message box.
 */
#include <gtest/gtest.h>

#include "controller/weighting/TstatWeighter.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "platform/StringUtil.h"

using results_test::TestLog;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The results fit ((f - 1) * first + (2 - f) * second) / d, after 4 leading values. For f 1.5 and
// d 1, 10 and 30 give 5 + 15 = 20; d 2 halves that to 10. At f 1 just the second half remains, at
// f 2 just the first.
TEST(WeightTwoMeterToOneMeter, BlendsEachSecondMeterColumnWithItsPartner) {
    const std::vector<float> row = {1, 2, 3, 4, 10, 20, 30, 50};
    struct Case {
        double f, d;
        std::vector<float> expected;
    } cases[] = {
        {1.5, 1.0, {1, 2, 3, 4, 20, 35}},
        {1.0, 1.0, {1, 2, 3, 4, 30, 50}},
        {2.0, 1.0, {1, 2, 3, 4, 10, 20}},
        {1.5, 2.0, {1, 2, 3, 4, 10, 17.5}},
    };
    for (const Case& c : cases) {
        CTstatWeighter weighter;
        TestLog log;
        const CSVRowTable folded = weighter.WeightTwoMeterToOneMeter(CSVRowTable{row, {5, 6, 7, 8, 0, 1, 2, 3}},
                                                                     log.File(), c.f, c.d, 4);
        ASSERT_EQ(folded.size(), 2u);
        EXPECT_EQ(folded[0], c.expected) << "f " << c.f << " d " << c.d;
        EXPECT_EQ(weighter.WeightTwoMeterToOneMeter(row, log.File(), c.f, c.d, 4), c.expected);
        EXPECT_EQ(log.Text(), "");
    }
}

// The table form writes its complaint to the log and shows no box; the single-row form shows the
// box. The messages are cleared first because the collector is shared between tests.
TEST(WeightTwoMeterToOneMeter, OddValueCountGivesNothing) {
    CTstatWeighter weighter;
    TestLog log;
    Messages().Clear();
    const std::vector<float> odd = {1, 2, 3, 4, 10, 20, 30};
    EXPECT_TRUE(weighter.WeightTwoMeterToOneMeter(CSVRowTable{odd, odd}, log.File(), 1.5, 1.0, 4).empty());
    EXPECT_NE(log.Text().find(" - Number of columns in CSV File (minus nonweighted columns) is not divisible by 2, "
                              "does not permit 2 meter weighting"),
              std::string::npos);
    EXPECT_TRUE(Messages().Texts().empty());

    EXPECT_TRUE(weighter.WeightTwoMeterToOneMeter(odd, log.File(), 1.5, 1.0, 4).empty());
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"Number of columns in CSV File (minus nonweighted "
                                                           "columns) is not divisible by 2, does not permit 2 "
                                                           "meter weighting"});
    // Fewer values than the leading count: nothing to fold, nothing read past the row.
    EXPECT_TRUE(weighter.WeightTwoMeterToOneMeter(CSVRowTable{{1, 2}}, log.File(), 1.5, 1.0, 4).empty());
}

TEST(WeightCSVLineHalves, BlendsTheHalvesFourToSix) {
    struct Case {
        const char* line;
        int u;
        const char* expected;
    } cases[] = {
        {"1,10,20,30,40", 1, "1.000000,22.000000,32.000000,"},
        // A trailing comma adds a value 0.
        {"1,10,20,30,", 1, "1.000000,22.000000,8.000000,"},
        // An odd count leaves the last value out.
        {"1,10,20,30", 1, "1.000000,16.000000,"},
        {" 7, 8 ,x,2.5", 2, "7.000000,8.000000,1.500000,"},
        {"", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CTstatWeighter().WeightCSVLineHalves(c.line, c.u), c.expected) << c.line;
}

// The position moves to the comma that ended the field, and becomes -1 after the last field, which
// is what ends the loop below. Text after a number is skipped, and an empty field reads as 0.
TEST(ReadNextCSVNumber, WalksTheFieldsAndEndsAtMinusOne) {
    CTstatWeighter weighter;
    int position = 0;
    EXPECT_EQ(weighter.ReadNextCSVNumber("  12.5abc", position), 12.5f);
    EXPECT_EQ(position, -1);

    const std::string line = "3,,x,-4e1";
    position = 0;
    std::vector<float> values;
    std::vector<int> positions;
    while (position >= 0) {
        values.push_back(weighter.ReadNextCSVNumber(line, position));
        positions.push_back(position);
    }
    EXPECT_EQ(values, (std::vector<float>{3, 0, 0, -40}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 4, -1}));
}

// The head lines are copied, with the bare line feed of the second one written as a carriage
// return and line feed. In the long row, 1000.25 and 2000.25 blend to 400.1 + 1200.15 = 1600.25.
TEST(RewriteHourlyCSV, CopiesTheHeadAndBlendsEveryWholeRow) {
    TempDir dir("tstat-rewrite");
    // A row far longer than the old 511-character pieces.
    std::string longRow = "9";
    for (int i = 0; i < 100; ++i) longRow += ",1000.25";
    for (int i = 0; i < 100; ++i) longRow += ",2000.25";
    std::string expectedLong = "9.000000,";
    for (int i = 0; i < 100; ++i) expectedLong += "1600.250000,";

    WriteFile(dir / "in.csv", "\"Run SFM\"\r\nMonth,Day,Hour,A,B,A2,B2\n1,10,20,30,40\r\n" + longRow + "\r\n");
    CTstatWeighter weighter;
    ASSERT_TRUE(weighter.RewriteHourlyCSV(dir / "in.csv", dir / "out.csv", 0));
    EXPECT_EQ(ReadFile(dir / "out.csv"),
              "\"Run SFM\"\r\nMonth,Day,Hour,A,B,A2,B2\r\n1.000000,22.000000,32.000000,\r\n" + expectedLong + "\r\n");
    // The members still hold the last row and its blended form, both without a line end.
    EXPECT_EQ(weighter.m_strLine, longRow);
    EXPECT_EQ(weighter.m_strWeightedLine, expectedLong);
}

// An output file from an earlier run must survive, so the output may not be emptied before the
// input is known to open.
TEST(RewriteHourlyCSV, MissingInputIsShownAndLeavesTheOutputAlone) {
    TempDir dir("tstat-rewrite");
    WriteFile(dir / "out.csv", "earlier output\r\n");
    Messages().Clear();
    EXPECT_FALSE(CTstatWeighter().RewriteHourlyCSV(dir / "none.csv", dir / "out.csv", 0));
    EXPECT_EQ(Messages().Texts(),
              std::vector<std::string>{"Error opening file: " + dir / "none.csv" + " and/or " + dir / "out.csv"});
    EXPECT_EQ(ReadFile(dir / "out.csv"), "earlier output\r\n");
}
