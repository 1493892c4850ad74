#include <ctime>
#include <utility>
#include <vector>

#include "wizard-converter/model/WizardSchedules.h"
#include "wizard-converter/model/tests/SystemsTest.h"

namespace {

// The hours (indexes 0-23) of a day array, "h" where open, "." where shut,
// "r" where ramped to 0.5.
std::string Hours(const float* values) {
    // A null array reads as "none", so a refused argument can't be mistaken for a closed day,
    // which gives 24 dots.
    if (!values) return "none";
    std::string out;
    for (int h = 0; h < kHoursPerDay; ++h) out += values[h] == 1.0f ? 'h' : (values[h] == 0.5f ? 'r' : '.');
    return out;
}

// LoadFromWizard takes a source number and no object name, so SetUp chooses the active object of
// each wizard component beforehand. The three names must exist in building.nvk, or MakeActive
// fails.
class WizardSchedules : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuilding("building.nvk");
        MakeActive("ShellWiz", "Clinic");
        MakeActive("HVACWiz", "Rooftop Units");
        MakeActive("PrimWiz", "Central Plant");
    }
    void TearDown() override { NorvikStandIn_Clear(); }
};

// The closing hour is exclusive: 8 to 17 opens indexes 8 to 16. The ramped form adds 0.5 in the
// hour before opening and the hour after closing, here 7 and 17. Both wrap at midnight, so 1 to 24
// puts its closing ramp at index 0, the same hour as its opening ramp.
TEST_F(WizardSchedules, OpenHoursPlainAndRamped) {
    CQzWizSchedule hvac;
    ASSERT_EQ(hvac.LoadFromWizard(kHVACWizardSchedule), 1);
    struct Case {
        const char* what;
        int season, kind;
        const char* plain;
        const char* ramped;
    };
    const Case cases[] = {
        {"8 to 17", 0, 0, "........hhhhhhhhh.......", ".......rhhhhhhhhhr......"},
        {"22 to 6 over midnight", 0, 1, "hhhhhh................hh", "hhhhhhr..............rhh"},
        {"1 to 24: the hour after closing is hour 0", 1, 0, ".hhhhhhhhhhhhhhhhhhhhhhh",
         "rhhhhhhhhhhhhhhhhhhhhhhh"},
        {"equal hours: all day", 1, 1, "hhhhhhhhhhhhhhhhhhhhhhhh", "hhhhhhhhhhhhhhhhhhhhhhhh"},
        {"closing 30 is no hour", 1, 2, "........................", "........................"},
        {"a kind the first season does not define", 0, 2, "........................",
         "........................"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hours(hvac.GetDayHours(0, c.season, c.kind, 0)), c.plain) << c.what;
        EXPECT_EQ(Hours(hvac.GetDayHours(0, c.season, c.kind, 1)), c.ramped) << c.what;
    }
}

TEST_F(WizardSchedules, DayKindsAreClampedToTheKindsDefined) {
    CQzWizSchedule hvac;
    hvac.LoadFromWizard(kHVACWizardSchedule);
    // First season: two kinds, so 2 is used as 1 and -1 as 0.
    const int first[kDayTypes] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
    // The second season defines a third kind, so 2 stays 2 here where the first season brings it
    // down to 1.
    const int second[kDayTypes] = {0, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int d = 0; d < kDayTypes; ++d) {
        EXPECT_EQ(hvac.GetDayKind(0, 0, d), first[d]) << d;
        EXPECT_EQ(hvac.GetDayKind(0, 1, d), second[d]) << d;
    }
}

TEST_F(WizardSchedules, SeasonOfADate) {
    CQzWizSchedule hvac;
    hvac.LoadFromWizard(kHVACWizardSchedule);
    // The dates sit on both sides of each season boundary, because an end date still belongs to
    // the season it closes.
    const CalendarDate march31{2026, 3, 31}, april1{2026, 4, 1}, september30{2026, 9, 30}, october1{2026, 10, 1},
        december31{2026, 12, 31}, january1{2027, 1, 1};
    EXPECT_EQ(hvac.m_YearEnd, december31) << "element 1 of the first-season ends: the schedule has a second season";
    EXPECT_EQ(hvac.m_Sched0FirstSeasonEnd, march31);
    struct Case {
        CalendarDate date;
        int season;
    };
    // The first season comes back after the second one ends: 31 March gives 0, 1 April to 30
    // September gives 1, and 1 October to the year end gives 0 again. A date past the year end and
    // an unset date both give -1.
    for (const Case c : {Case{{2026, 1, 1}, 0}, Case{march31, 0}, Case{april1, 1}, Case{september30, 1},
                         Case{october1, 0}, Case{december31, 0}, Case{january1, -1}, Case{{}, -1}})
        EXPECT_EQ(hvac.GetSeasonForDate(0, c.date), c.season)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    // Only schedules 0 and 1 exist, so the indexes just outside them give -1 even for a date that
    // has a season.
    EXPECT_EQ(hvac.GetSeasonForDate(2, march31), -1);
    EXPECT_EQ(hvac.GetSeasonForDate(-1, march31), -1);
}

// A database date is a day of the calendar: seconds at its midnight UTC, read
// in 64 bits whatever the time zone, with no 29 February.
TEST(DatabaseDates, AreCalendarDays) {
    struct Case {
        long long seconds;
        CalendarDate date;
    };
    // Zero and negative seconds mean no date, so the first day of 1970 can't be expressed. At the
    // other end 31 December 9999 is still read, and the midnight after it gives an unset date.
    const Case cases[] = {
        {1798675200LL, {2026, 12, 31}},
        {1798675200LL + 86399, {2026, 12, 31}},  // a time of day stays on its day
        {2147483647LL, {2038, 1, 19}},           // the last second of 32-bit time
        {2147483648LL, {2038, 1, 19}},
        {2240524800LL, {2040, 12, 31}},
        {1835395200LL, {2028, 2, 28}},  // 2028-02-29 is 28 February
        {1835481600LL, {2028, 3, 1}},
        {951782400LL, {2000, 2, 28}},  // 2000-02-29
        {253402214400LL, {9999, 12, 31}},
        {253402300800LL, {}},
        {0, {}},
        {-86400, {}},
    };
    for (const Case& c : cases) {
        const CalendarDate date = CalendarDateOfDatabaseValue(c.seconds);
        EXPECT_EQ(date, c.date) << c.seconds << ": " << date.year << "-" << date.month << "-" << date.day;
    }
}

// The calendar has no 29 February in any year: a leap year's 29 February is
// 28 February, and the days round it stay themselves in leap and common years
// alike. Seconds come from the C library, not from the reader's own arithmetic.
TEST(DatabaseDates, LeapAndCommonYearsShareOneCalendar) {
    struct Case {
        int year, month, day;
        CalendarDate date;
    };
    // 2000 and 2400 are leap years and 2100 is not, so the century rule is covered both ways.
    const Case cases[] = {
        {2026, 2, 28, {2026, 2, 28}}, {2026, 3, 1, {2026, 3, 1}},   {2026, 12, 31, {2026, 12, 31}},
        {2027, 2, 28, {2027, 2, 28}}, {2027, 3, 1, {2027, 3, 1}},   {2028, 2, 28, {2028, 2, 28}},
        {2028, 2, 29, {2028, 2, 28}}, {2028, 3, 1, {2028, 3, 1}},   {2028, 12, 31, {2028, 12, 31}},
        {2000, 2, 29, {2000, 2, 28}}, {2100, 2, 28, {2100, 2, 28}}, {2100, 3, 1, {2100, 3, 1}},
        {2400, 2, 29, {2400, 2, 28}}, {2400, 3, 1, {2400, 3, 1}},
    };
    for (const Case& c : cases) {
        std::tm civil{};
        // std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, where
        // mktime would shift the day by the local time zone.
        civil.tm_year = c.year - 1900;
        civil.tm_mon = c.month - 1;
        civil.tm_mday = c.day;
        const long long seconds = timegm(&civil);
        // timegm normalizes an impossible day and writes it back, for example 29 February 2100
        // becomes 1 March. A changed tm_mday therefore reveals a wrong row in the table.
        ASSERT_EQ(civil.tm_mday, c.day) << "no such day: " << c.year << "-" << c.month << "-" << c.day;
        const CalendarDate date = CalendarDateOfDatabaseValue(seconds);
        EXPECT_EQ(date, c.date) << c.year << "-" << c.month << "-" << c.day << ": " << date.year << "-"
                                << date.month << "-" << date.day;
        // The same rows go in as year, month and day too, so both ways into the calendar must
        // agree.
        EXPECT_EQ(OnConversionCalendar({c.year, c.month, c.day}), c.date) << c.year << "-" << c.month << "-" << c.day;
    }
    // Month-days (a rate's season dates) follow the same rule; what is no day
    // stays for the reader to refuse.
    const std::pair<int, int> monthDays[] = {{229, 228}, {228, 228}, {301, 301}, {1231, 1231},
                                             {230, 230}, {199, 199}, {0, 0}};
    // The numbers are month * 100 + day. Only 229 is changed; 230, 199 and 0 come back as given.
    for (auto [given, taken] : monthDays) EXPECT_EQ(MonthDayOnConversionCalendar(given), taken) << given;
}

TEST(DatabaseDates, PastTheYear2038AreRead) {
    // SchSeas1End gets two elements here: element 0 ends the first season and element 1 is the
    // year end. All three dates lie past January 2038, where 32-bit seconds run out.
    LoadBuildingText(
        "OBJECT HVACWiz \"Late\"\n  SystemType[0] = 1\n  SchHaveSecSeas[0] = 1\n"
        "  SchSeas1End[0] = 2040-03-31 2040-12-31\n  SchSecSeasEnd[0] = 2040-09-30\n");
    MakeActive("HVACWiz", "Late");
    CQzWizSchedule hvac;
    hvac.LoadFromWizard(kHVACWizardSchedule);
    // The extra parentheses keep the preprocessor from splitting the braced date at its commas
    // into more macro arguments.
    EXPECT_EQ(hvac.m_Sched0FirstSeasonEnd, (CalendarDate{2040, 3, 31}));
    EXPECT_EQ(hvac.m_Sched0SecondSeasonEnd, (CalendarDate{2040, 9, 30}));
    EXPECT_EQ(hvac.m_YearEnd, (CalendarDate{2040, 12, 31}));
    EXPECT_EQ(hvac.GetSeasonForDate(0, {2040, 6, 30}), 1);
    // There is no fixture to clear the shared database in this test.
    NorvikStandIn_Clear();
}

TEST_F(WizardSchedules, ArgumentsOutsideTheirRangesIndexNothing) {
    CQzWizSchedule hvac;
    hvac.LoadFromWizard(kHVACWizardSchedule);
    // A date after the year end has season -1, which callers pass on.
    const int season = hvac.GetSeasonForDate(0, {2027, 1, 1});
    ASSERT_EQ(season, -1);
    EXPECT_EQ(hvac.GetDayKind(0, season, 0), -1);
    EXPECT_EQ(hvac.GetDayHours(0, season, 0, 0), nullptr);
    EXPECT_EQ(hvac.GetOccupancyFraction(0, season, 0), 0.0f);
    struct Case {
        int schedule, season, kind, ramped, dayType;
    };
    for (const Case c : {Case{-1, 0, 0, 0, 0}, Case{2, 0, 0, 0, 0}, Case{0, 2, 0, 0, 0}, Case{0, 0, -1, 0, -1},
                         Case{0, 0, 3, 2, 10}, Case{0, 0, 0, -1, 0}}) {
        // The remaining cases have a valid schedule and season, for which day type 0 does have a
        // kind.
        if (c.schedule != 0 || c.season != 0) {
            EXPECT_EQ(hvac.GetDayKind(c.schedule, c.season, 0), -1);
        }
        EXPECT_EQ(hvac.GetDayHours(c.schedule, c.season, c.kind, c.ramped), nullptr);
        // The last case is wrong only in its ramped argument, which the fraction getters don't
        // take, so it is left out here.
        if (c.schedule != 0 || c.season != 0 || c.kind < 0 || c.kind > 2) {
            EXPECT_EQ(hvac.GetLightingFraction(c.schedule, c.season, c.kind), 0.0f);
            EXPECT_EQ(hvac.GetEquipmentFraction(c.schedule, c.season, c.kind), 0.0f);
        }
    }
    // Day types run from 0 to 9; these are the nearest values outside.
    EXPECT_EQ(hvac.GetDayKind(0, 0, -1), -1);
    EXPECT_EQ(hvac.GetDayKind(0, 0, 10), -1);
}

TEST_F(WizardSchedules, SourcesAndTheirSchedules) {
    CQzWizSchedule shell;
    shell.LoadFromWizard(kShellWizardSchedule);
    EXPECT_FLOAT_EQ(shell.GetOccupancyFraction(0, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(shell.GetLightingFraction(0, 0, 0), 0.8f);
    EXPECT_FLOAT_EQ(shell.GetEquipmentFraction(0, 0, 0), 0.7f);
    EXPECT_FLOAT_EQ(shell.GetOccupancyFraction(0, 0, 2), 0.1f) << "percentages of all three kinds are read";
    EXPECT_EQ(Hours(shell.GetDayHours(0, 0, 0, 0)), "........hhhhhhhhh.......");
    EXPECT_EQ(Hours(shell.GetDayHours(1, 0, 0, 0)), "........................") << "no alternate schedule";

    // The HVAC wizard's second system and the second primary schedule (flag 2,
    // not 1) do not exist; only the shell wizard has percentages.
    CQzWizSchedule hvac, primary;
    hvac.LoadFromWizard(kHVACWizardSchedule);
    primary.LoadFromWizard(kPrimaryWizardSchedule);
    EXPECT_FALSE(hvac.m_Sched1FirstSeasonEnd.IsSet());
    EXPECT_EQ(Hours(hvac.GetDayHours(1, 0, 0, 0)), "........................");
    EXPECT_EQ(hvac.GetOccupancyFraction(0, 0, 0), 0.0f);
    EXPECT_EQ(Hours(primary.GetDayHours(0, 0, 0, 0)), "......hhhhhhhhhhhhhh....");
    EXPECT_EQ(Hours(primary.GetDayHours(1, 0, 0, 0)), "........................");

    CQzWizSchedule none;
    // Source 3 still reports success and leaves a schedule that is closed all day, so the return
    // value doesn't show that hours were found.
    EXPECT_EQ(none.LoadFromWizard(3), 1);
    EXPECT_EQ(Hours(none.GetDayHours(0, 0, 0, 0)), "........................");
}

// Missing data differs from bad arguments: the getters still return a closed day and kind 0, not
// null and -1. Only the season lookup gives -1, because no year end is set.
TEST(WizardSchedulesEmpty, MissingPropertiesLeaveZeros) {
    LoadBuildingText("OBJECT ShellWiz \"Bare\"\nOBJECT HVACWiz \"Bare\"\n  SystemType[0] = 1\n");
    for (int source : {kShellWizardSchedule, kHVACWizardSchedule, kPrimaryWizardSchedule}) {
        CQzWizSchedule schedule;
        EXPECT_EQ(schedule.LoadFromWizard(source), 1);
        EXPECT_FALSE(schedule.m_YearEnd.IsSet());
        EXPECT_EQ(schedule.GetSeasonForDate(0, {2026, 6, 30}), -1);
        // Asking for the ramped form shows that a day without open hours gets no ramp either.
        EXPECT_EQ(Hours(schedule.GetDayHours(0, 0, 0, 1)), "........................");
        EXPECT_EQ(schedule.GetDayKind(0, 0, 6), 0);
    }
    NorvikStandIn_Clear();
}

}  // namespace
