/*
 * Checks the time stamp helpers, the token readers, the progress estimate and the run totals table
 * against exact results. The token tests pass one position from call to call, so each read starts
 * where the previous one stopped and their order matters. The current stamp changes with the
 * clock, so only its form is matched.
 */
#include <gtest/gtest.h>

#include <regex>

#include "controller/identifiers/TimeStamps.h"
#include "log-ini/tests/LocalTime.h"

namespace {

TEST(TimeStamps, StampTextHasTheDatabaseForm) {
    EXPECT_TRUE(std::regex_match(GetTimeStampText(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST(TimeStamps, ComparisonStopsAtTheMinute) {
    // notOlder is the expected answer for first against second. The hours 9 and 10 need a
    // comparison by number: as text "9" sorts after "10" and the answer would turn to true.
    struct {
        const char* first;
        const char* second;
        bool notOlder;
    } cases[] = {
        {"2010-03-05 14:03:59", "2010-03-05 14:03:00", true},
        {"2010-03-05 14:03:00", "2010-03-05 14:03:59", true},  // seconds never count
        {"2010-03-05 14:04:00", "2010-03-05 14:03:00", true},
        {"2010-03-05 14:03:00", "2010-03-05 14:04:00", false},
        {"2009-12-31 23:59:59", "2010-01-01 00:00:00", false},
        {"2010-11-05 09:00:00", "2010-03-25 10:00:00", true},  // numbers, not texts
        {"2010-03-05 9:03:00", "2010-03-05 10:03:00", false},
        {"", "2010-03-05 14:03:00", true},
        {"2010-03-05 14:03:00", "", true},
        {"2010-03-05", "2010-03-06", true},  // runs out of separators before the day is compared
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTimeStampNotOlder(c.first, c.second), c.notOlder) << c.first << " vs " << c.second;
}

TEST(LineTokens, FloatsAcrossLinesLeaveThePositionOnTheEndingCharacter) {
    std::string text = "1.5,-2\r\n3e2,4\r\n";
    int position = 0;
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) values.push_back(ParseNextFloatToken(text, position));
    EXPECT_EQ(values, (std::vector<float>{1.5f, -2.0f, 300.0f, 4.0f}));
    // The text has 15 characters, so the position is 13, the '\r' after the 4. The next call finds
    // no number there, gives 0 and sets the position to -1, where a further call leaves it.
    EXPECT_EQ(position, static_cast<int>(text.size()) - 2);
    EXPECT_EQ(ParseNextFloatToken(text, position), 0.0f);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(ParseNextFloatToken(text, position), 0.0f);
    EXPECT_EQ(position, -1);
}

TEST(LineTokens, StringsPassOverTheirCommaOrLineEnd) {
    std::string text = "Tresk Impact ID,R-SFm-w01\r\nLoadshape Type,Whole\r\n";
    int position = 0;
    EXPECT_EQ(ParseNextStringToken(text, position), "Tresk Impact ID");
    EXPECT_EQ(ParseNextStringToken(text, position), "R-SFm-w01");
    // Unlike the float reader, this one has stepped over both characters of the line end and
    // stands on the next line's first letter.
    EXPECT_EQ(position, static_cast<int>(text.find("Loadshape")));
    EXPECT_EQ(ParseNextStringToken(text, position), "Loadshape Type");
    EXPECT_EQ(ParseNextStringToken(text, position), "Whole");
    EXPECT_EQ(ParseNextStringToken(text, position), "");
    EXPECT_EQ(position, -1);
}

TEST(TimeEstimate, ElapsedRemainingAndFinish) {
    // The remaining time is the elapsed time per finished item times the items left: 90 * 3 = 270
    // minutes, and 14:03:09 plus 4.5 hours is 6:33:09 PM. The 2970 minutes of the second case are
    // 2880 for two days plus 90.
    std::time_t now = LocalTime(2010, 3, 5, 14, 3, 9);
    // 90 minutes for 1 of 4: 270 minutes to go.
    EXPECT_EQ(GetTimeEstimateTextAt(now, static_cast<int>(now - 90 * 60), 1, 4),
              "Elapsed Time = 1 hours, 30.00 mins \r\n"
              "Estimated Additional Time To Finish = 4 hours, 30.00 mins \r\n"
              "Estimated Finish Time Is 6:33:09 PM , Fri ,Mar 05 \r\n");
    // 30 minutes for 1 of 100: 2970 minutes, two days and more.
    EXPECT_EQ(GetTimeEstimateTextAt(now, static_cast<int>(now - 30 * 60), 1, 100),
              "Elapsed Time = 0 hours, 30.00 mins \r\n"
              "Estimated Additional Time To Finish = 2 days, 1 hours,    30.00 mins \r\n"
              "Estimated Finish Time Is 3:33:09 PM , Sun ,Mar 07 \r\n");
    // Nothing done yet: no estimate, the finish is now.
    EXPECT_EQ(GetTimeEstimateTextAt(now, static_cast<int>(now - 60), 0, 10),
              "Elapsed Time = 0 hours,  1.00 mins \r\n"
              "Estimated Additional Time To Finish = 0 hours,  0.00 mins \r\n"
              "Estimated Finish Time Is 2:03:09 PM , Fri ,Mar 05 \r\n");
}

TEST(RunTotals, FillsThreeRowsOfFiveColumns) {
    CRecordingRunList list;
    EXPECT_TRUE(ShowRunTotalsInListCtrl(&list, "cur", "prev", 1, 2, 3, 4, 5, 6, 7, 8, 9));
    // The nine numbers run down the columns, not along the rows: 1, 2, 3 fill the third column, so
    // the first row shows 1, 4, 7.
    std::vector<std::vector<std::string>> expected = {{"CurrentDir", "cur", "1", "4", "7"},
                                                      {"PrevDir", "prev", "2", "5", "8"},
                                                      {"RunningTotal", "", "3", "6", "9"}};
    EXPECT_EQ(list.m_cells, expected);
    // Three rows of five cells, each written once, the empty one included.
    EXPECT_EQ(list.m_nWrites, 15);
    EXPECT_FALSE(ShowRunTotalsInListCtrl(nullptr, "cur", "prev", 1, 2, 3, 4, 5, 6, 7, 8, 9));
}

}  // namespace
