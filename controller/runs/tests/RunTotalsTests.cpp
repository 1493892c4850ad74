/*
 * Checks how a long run reports its progress: the text that estimates when it will finish, and the
 * table of counts for the current folder, the previous folder and the running total. The estimate
 * is compared as one whole string against a fixed clock. The counts are fed in folder by folder,
 * then read back from a recording list's cells or from the totals object's own fields.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/runs/DirRunTotals.h"

namespace {

// Finish time as a person reads it off the clock: hour without a leading zero.
std::string ClockText(std::time_t when) {
    struct tm parts {};
    // Local time on purpose: the expected text then follows whatever time zone the test machine
    // uses.
    localtime_r(&when, &parts);
    char buf[64];
    strftime(buf, sizeof buf, "%I:%M:%S %p , %a ,%b %d", &parts);
    std::string text = buf;
    if (text[0] == '0') text.erase(0, 1);
    return text;
}

struct EstimateCase {
    const char* name;
    int elapsedSecs;
    int done;
    int total;
    const char* elapsedLine;
    const char* remainingLine;
    // Seconds from now to the expected finish, negative when it lies in the past.
    int finishOffsetSecs;
};

}  // namespace

TEST(FormatTimeEstimate, TextsForElapsedAndRemainingTimes) {
    const std::time_t now = 1268000000;  // a fixed clock
    // The remaining time is elapsed * (total - done) / done: 30 s with 1 of 3 done leaves 30 * 2 /
    // 1 = 60 s. With nothing done the remainder is 0 and the finish is now. With 4 of 2 done it is
    // 120 * -2 / 4 = -60 s: the remaining line shows 0, but the finish time still moves back a
    // minute.
    const EstimateCase cases[] = {
        {"half a minute, one of three done", 30, 1, 3, "Elapsed Time = 0 hours,  0.50 mins \n",
         "Estimated Additional Time To Finish = 0 hours,  1.00 mins \n", 60},
        {"exactly sixty minutes stay minutes", 3600, 1, 1, "Elapsed Time = 0 hours, 60.00 mins \n",
         "Estimated Additional Time To Finish = 0 hours,  0.00 mins \n", 0},
        {"61.5 minutes split into hours", 3690, 1, 1, "Elapsed Time = 1 hours,  1.50 mins \n",
         "Estimated Additional Time To Finish = 0 hours,  0.00 mins \n", 0},
        {"24 remaining hours without days", 60, 1, 1441, "Elapsed Time = 0 hours,  1.00 mins \n",
         "Estimated Additional Time To Finish = 24 hours,  0.00 mins \n", 86400},
        {"25 remaining hours give a day", 60, 1, 1501, "Elapsed Time = 0 hours,  1.00 mins \n",
         "Estimated Additional Time To Finish = 1 days, 1 hours,     0.00 mins \n", 90000},
        {"nothing done yet", 600, 0, 10, "Elapsed Time = 0 hours, 10.00 mins \n",
         "Estimated Additional Time To Finish = 0 hours,  0.00 mins \n", 0},
        {"done above total runs into the past", 120, 4, 2, "Elapsed Time = 0 hours,  2.00 mins \n",
         "Estimated Additional Time To Finish = 0 hours,  0.00 mins \n", -60},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = FormatTimeEstimateAt(static_cast<int>(now - c.elapsedSecs), c.done, c.total, now);
        EXPECT_EQ(text, std::string(c.elapsedLine) + c.remainingLine + "Estimated Finish Time Is " +
                            ClockText(now + c.finishOffsetSecs) + " \n");
    }
}

TEST(DirRunTotals, RowsFollowTheFoldersAndTotals) {
    CDirRunTotals totals;
    CRecordingRunList list;
    totals.SetCurrentDir("A");
    totals.AddCounts(7, 2, 1);
    totals.SetCurrentDir("B");
    // AddCounts pushes the counts of A down to the previous row and adds to the total: 7 + 3 = 10.
    totals.AddCounts(3, 0, 0);
    ASSERT_TRUE(totals.ShowInListCtrl(&list));
    const std::vector<std::vector<std::string>> expected = {
        {"CurrentDir", "B", "3", "0", "0"},
        {"PrevDir", "A", "7", "2", "1"},
        {"RunningTotal", "", "10", "2", "1"},
    };
    EXPECT_EQ(list.m_cells, expected);

    // SetCurrentDir moves only the names.
    totals.SetCurrentDir("C");
    // Until the next AddCounts the names are one step ahead of the counts: the previous name is B,
    // its count still that of A.
    EXPECT_EQ(totals.m_strPrevDir, "B");
    EXPECT_EQ(totals.m_nCurrentApplicable, 3);
    EXPECT_EQ(totals.m_nPrevApplicable, 7);
}

TEST(DirRunTotals, CurrentCountsShowWithoutBeingAdded) {
    CDirRunTotals totals;
    totals.AddDirCounts("A", 10, 2, 1);
    CRecordingRunList list;
    ASSERT_TRUE(totals.ShowCurrentCounts(&list, 3, 1, 0));
    EXPECT_EQ(list.m_cells[0], (std::vector<std::string>{"", "", "3", "1", "0"}));
    EXPECT_EQ(list.m_cells[1], (std::vector<std::string>(5)));
    // The total row is the stored total plus the passed counts, 10 + 3, 2 + 1 and 1 + 0; the
    // stored totals stay as they were.
    EXPECT_EQ(list.m_cells[2], (std::vector<std::string>{"", "", "13", "3", "1"}));
    EXPECT_EQ(totals.m_nTotalApplicable, 10);
    EXPECT_EQ(totals.m_nTotalMissing, 2);
    EXPECT_EQ(totals.m_nTotalFailed, 1);
}

TEST(DirRunTotals, WithoutAListNothingIsShownButCountsGoOn) {
    CDirRunTotals totals;
    EXPECT_FALSE(totals.ShowInListCtrl(nullptr));
    EXPECT_FALSE(totals.ShowCurrentCounts(nullptr, 1, 1, 1));
    totals.AddCounts(4, 1, 0);
    totals.AddCounts(2, 2, 2);
    EXPECT_EQ(totals.m_nTotalApplicable, 6);
    // The second AddCounts made the first call's 1 the previous value.
    EXPECT_EQ(totals.m_nPrevMissing, 1);
    EXPECT_EQ(totals.m_nTotalFailed, 2);
}
