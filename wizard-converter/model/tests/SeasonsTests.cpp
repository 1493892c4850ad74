/*
 * Checks how the year is cut into periods, each stored as its last month and day with a season
 * number. A list is built from the main wizard's dates or from an array of date ranges, and can
 * then be edited by shifting slots or cutting in a further period. Dates are written as month *
 * 100 + day, and the expected texts give each period as end date and season, so 531/0 930/1 1231/0
 * is a summer from 6/1 to 9/30. A list that is not empty ends on 12/31.
 */
#include <vector>

#include "wizard-converter/model/ProfileSeasons.h"
#include "wizard-converter/model/tests/SystemsTest.h"

namespace {

// Only clears the database; tests that need a building load their own.
class Seasons : public ::testing::Test {
protected:
    void TearDown() override { NorvikStandIn_Clear(); }
};

TEST_F(Seasons, MainWizardDatePeriodsCoverTheYearInOrder) {
    struct Case {
        const char* what;
        const char* mainWizard;
        int numSeasons;
        const char* periods;
    };
    // A range closes the period before it on the previous day, so a start of 601 yields 531/0. One
    // that runs over the year end is split into two periods of the same season. If either date is
    // not a calendar day, the whole range is dropped and the year stays in one piece.
    const Case cases[] = {
        {"summer", "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n", 2,
         "531/0 930/1 1231/0"},
        {"over the year end", "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 1101\n  SecSeasEndMoDa = 228\n",
         2, "228/1 1031/0 1231/1"},
        {"ending 12/31 ends the walk",
         "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 1001\n  SecSeasEndMoDa = 1231\n", 2,
         "930/0 1231/1"},
        {"start 0 ignored", "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 0\n  SecSeasEndMoDa = 930\n", 2,
         "1231/0"},
        {"end 1232 ignored", "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 1232\n",
         2, "1231/0"},
        {"1/99 is no date", "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 199\n  SecSeasEndMoDa = 930\n", 2,
         "1231/0"},
        {"2/30 is no date", "NumSeasons = 2\n  NumDatePeriods = 1\n  SecSeasStartMoDa = 1101\n  SecSeasEndMoDa = 230\n",
         2, "1231/0"},
        {"no periods given", "NumSeasons = 2\n", 2, "1231/0"},
        {"one season", "NumSeasons = 1\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n", 1, "1231/0"},
        {"more seasons than the wizard has", "NumSeasons = 7\n", kMaxWizardSeasons, "1231/0"},
        {"no seasons", "NumSeasons = 0\n", 0, ""},
        {"absent", "", 0, ""},
    };
    for (const Case& c : cases) {
        LoadBuildingText(std::string("OBJECT MainWiz \"Building\"\n  ") + c.mainWizard);
        CWizHourlyProfileSeasons seasons;
        seasons.Load(nullptr);
        EXPECT_EQ(Periods(seasons), c.periods) << c.what;
        // The season count is limited to kMaxWizardSeasons, and a count of 0 leaves the list
        // empty.
        EXPECT_EQ(seasons.m_iNumSeasons, c.numSeasons) << c.what;
        EXPECT_EQ(seasons.m_iNumAddedSeasons, 0) << c.what;
        EXPECT_FALSE(seasons.m_bPeriodsCut) << c.what;

        CWizHourlyProfileSeasons copy;
        // Given another list, Load has to reproduce its periods, the empty list included.
        copy.Load(&seasons);
        EXPECT_EQ(Periods(copy), c.periods) << c.what;
    }
}

TEST_F(Seasons, OverlappingRangesKeepCalendarOrder) {
    struct Case {
        const char* what;
        std::vector<SeasonDateRange> ranges;
        const char* periods;
    };
    // A day already covered stays with the earlier range and a later one gets only what is left:
    // 8/1 to 10/31 after 6/1 to 9/30 keeps just October. A range wholly inside an earlier one
    // disappears.
    const Case cases[] = {
        {"tail overlaps", {{601, 930, 1}, {801, 1031, 2}}, "531/0 930/1 1031/2 1231/0"},
        {"inside an earlier range", {{601, 930, 1}, {701, 731, 2}}, "531/0 930/1 1231/0"},
        {"equal starts: the first wins", {{601, 700, 2}, {601, 930, 1}}, "531/0 700/2 930/1 1231/0"},
        {"from 1 January", {{101, 131, 1}}, "131/1 1231/0"},
    };
    for (const Case& c : cases) {
        CWizHourlyProfileSeasons seasons;
        BuildSeasonPeriods(seasons, c.ranges.data(), static_cast<int>(c.ranges.size()));
        EXPECT_EQ(Periods(seasons), c.periods) << c.what;
    }
}

TEST_F(Seasons, MorePeriodsThanTheListHoldsAreCutAtTheYearEnd) {
    // The 10th of each month: 24 periods and the tail.
    std::vector<SeasonDateRange> ranges;
    // Each one-day range adds two periods, the gap up to the 9th and the 10th itself, so the uncut
    // list would need 25.
    for (int month = 1; month <= 12; ++month) ranges.push_back({month * 100 + 10, month * 100 + 10, 1});
    CWizHourlyProfileSeasons seasons;
    BuildSeasonPeriods(seasons, ranges.data(), static_cast<int>(ranges.size()));
    // Nine months give 18 periods up to 9/10, and the last slot is then stretched to the year end
    // so that no day is left uncovered.
    EXPECT_EQ(seasons.m_iNumPeriods, kMaxSeasonPeriods);
    EXPECT_TRUE(seasons.m_bPeriodsCut);
    EXPECT_EQ(seasons.m_iEndMonth[kMaxSeasonPeriods - 1], 12);
    EXPECT_EQ(seasons.m_iEndDay[kMaxSeasonPeriods - 1], 31);
    // ..., 9/10 season 1, then 9/11 to the year end in place of 9/11-10/9.
    EXPECT_EQ(seasons.m_iEndMonth[kMaxSeasonPeriods - 2] * 100 + seasons.m_iEndDay[kMaxSeasonPeriods - 2], 910);
    EXPECT_EQ(seasons.m_iSeason[kMaxSeasonPeriods - 1], 0);
}

TEST_F(Seasons, DaySteppingOverMonthAndYearEnds) {
    struct Case {
        bool forward;
        int month, day;  // month index 0-11
        int result, newMonth, newDay;
    };
    // The month and day are changed in place. February has 28 days here. Going forward from 12/31
    // wraps to 1 January, but going back from 1 January fails with 0, and a failed step leaves
    // both values as they were.
    const Case cases[] = {
        {true, 1, 28, 1, 2, 1},    {false, 2, 1, 1, 1, 28},   {false, 0, 1, 0, 0, 1},   {true, 11, 31, 1, 0, 1},
        {true, 0, 30, 1, 0, 31},   {false, 6, 15, 1, 6, 14},  {true, 12, 1, 0, 12, 1},  {false, -1, 5, 0, -1, 5},
    };
    for (const Case& c : cases) {
        int month = c.month, day = c.day;
        const int result = c.forward ? NextMonthDay(month, day) : PreviousMonthDay(month, day);
        EXPECT_EQ(result, c.result) << c.month << "/" << c.day;
        EXPECT_EQ(month, c.newMonth) << c.month << "/" << c.day;
        EXPECT_EQ(day, c.newDay) << c.month << "/" << c.day;
    }
    // Here months count from 1, unlike the month index used for stepping, and 2/29 is not
    // accepted.
    EXPECT_TRUE(IsCalendarMonthDay(228));
    EXPECT_FALSE(IsCalendarMonthDay(229));
    EXPECT_FALSE(IsCalendarMonthDay(1300));
    EXPECT_FALSE(IsCalendarMonthDay(-101));
}

TEST_F(Seasons, ShiftPeriodsOpensAndRemovesSlots) {
    const SeasonDateRange summer[] = {{601, 930, 1}};
    CWizHourlyProfileSeasons seasons;
    BuildSeasonPeriods(seasons, summer, 1);
    ASSERT_EQ(Periods(seasons), "531/0 930/1 1231/0");

    // Two slots open at position 1, so the period ending 9/30 moves from 1 to 3 and the last one
    // from 2 to 4.
    EXPECT_TRUE(seasons.ShiftPeriods(2, 1));
    EXPECT_EQ(seasons.m_iNumPeriods, 5);
    EXPECT_EQ(seasons.m_iEndMonth[3] * 100 + seasons.m_iEndDay[3], 930);
    EXPECT_EQ(seasons.m_iSeason[4], 0);

    // Slots 3 and 4 are removed, and the period that is now last gets 12/31 as its end.
    EXPECT_TRUE(seasons.ShiftPeriods(-2, 3));
    EXPECT_EQ(seasons.m_iNumPeriods, 3);
    EXPECT_EQ(seasons.m_iEndMonth[2] * 100 + seasons.m_iEndDay[2], 1231) << "the new last period ends the year";

    const CWizHourlyProfileSeasons before = seasons;
    struct Refused {
        int n, position;
    };
    // From three periods: 16 more would make 19, above the limit of 18; removing three would leave
    // none; removing two at 2 runs past the end; and position 4 lies beyond the append position 3.
    // A refused call must not change the list.
    for (const Refused r : {Refused{16, 0}, Refused{-3, 0}, Refused{-2, 2}, Refused{1, -1}, Refused{1, 4},
                            Refused{-1, -1}}) {
        EXPECT_FALSE(seasons.ShiftPeriods(r.n, r.position)) << r.n << " at " << r.position;
        EXPECT_EQ(Periods(seasons), Periods(before));
    }
    EXPECT_TRUE(seasons.ShiftPeriods(15, 3)) << "up to 18 periods";
    // A shift by 0 has nothing to move, so even position 99 is accepted.
    EXPECT_TRUE(seasons.ShiftPeriods(0, 99));
}

TEST_F(Seasons, ConstantPeriodCutIntoTheList) {
    const SeasonDateRange summer[] = {{601, 930, 1}};
    struct Case {
        int start, end;
        const char* periods;
    };
    // A period inside the summer splits it in two, one that covers it swallows it, and one that
    // matches an existing period exactly replaces it without leaving an empty piece.
    const Case cases[] = {
        {701, 831, "531/0 630/1 831/2 930/1 1231/0"},
        {501, 1015, "430/0 1015/2 1231/0"},
        {101, 1231, "1231/2"},
        {101, 531, "531/2 930/1 1231/0"},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case because the cut changes the list in place.
        CWizHourlyProfileSeasons seasons;
        BuildSeasonPeriods(seasons, summer, 1);
        EXPECT_TRUE(CutSeasonPeriod(seasons, c.start, c.end, 2));
        EXPECT_EQ(Periods(seasons), c.periods) << c.start << "-" << c.end;
    }
    CWizHourlyProfileSeasons seasons;
    BuildSeasonPeriods(seasons, summer, 1);
    // 9/31, 2/30 and day 0 are not calendar days, so both calls are refused and the list stays as
    // it was.
    EXPECT_FALSE(CutSeasonPeriod(seasons, 931, 230, 2));
    EXPECT_FALSE(CutSeasonPeriod(seasons, 900, 800, 2));
    EXPECT_EQ(Periods(seasons), "531/0 930/1 1231/0");
}

}  // namespace
