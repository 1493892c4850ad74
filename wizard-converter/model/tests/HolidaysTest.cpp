#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/model/Holidays.h"

namespace {

// Gregorian Easter Sunday (the anonymous Gregorian computus).
std::pair<int, int> ComputedEaster(int y) {
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    return {(h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1};
}

std::pair<int, int> MonthDay(int year, int index) {
    std::int16_t month = -7, day = -7;
    EXPECT_EQ(GetHolidayMonthDay(month, day, year, index), 1);
    return {month, day};
}

TEST(Holidays, EasterTableIsTheGregorianEasterOfEachYear) {
    for (int year = kFirstEasterYear; year <= kLastEasterYear; ++year)
        EXPECT_EQ(MonthDay(year, kEasterHoliday), ComputedEaster(year)) << year;
    EXPECT_EQ(MonthDay(2000, kEasterHoliday), std::make_pair(4, 23));
}

TEST(Holidays, EasterOutsideTheTableIsNotRead) {
    EXPECT_EQ(GetHolidayDay(kEasterHoliday, 1970), 0);
    EXPECT_EQ(GetHolidayDay(kEasterHoliday, 2035), 0);
    EXPECT_EQ(MonthDay(2035, kEasterHoliday), std::make_pair(-7, -7));
}

TEST(Holidays, RulesOfTheTable) {
    struct Row {
        int year, index, month, day;
    } rows[] = {
        {2012, 7, 5, 28},   {2012, 14, 11, 22}, {2012, 15, 11, 23},  // last Monday of May, fourth Thursday, day after
        {2021, 10, 7, 5},   {2020, 10, 7, 3},   {2019, 10, 7, 4},    // the 4th of July observed
        {2023, 1, 1, 2},    {2022, 1, 1, 1},                         // January 2nd when the 1st is a Sunday
        {2024, 2, 1, 15},   {2024, 3, 2, 19},   {2024, 5, 4, 15},    // third Mondays
        {2024, 11, 9, 2},   {2024, 12, 10, 14},                      // first and second Mondays
        {2017, 13, 11, 10}, {2018, 13, 11, 12},                      // the 11th observed
        {2021, 18, 12, 24}, {2022, 18, 12, 26},                      // the 25th observed
        {2015, 7, 5, 25},   {2021, 7, 5, 31},                        // May 31st a Monday
        {2024, 19, 12, 31}, {2024, 4, 3, 17},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MonthDay(r.year, r.index), std::make_pair(r.month, r.day)) << r.year << " holiday " << r.index;
}

TEST(Holidays, YearsTheCalendarDoesNotKnowStillGiveDaysOfTheMonth) {
    // The result reader answers Sunday for every date outside 1900..2050: the
    // rules still give a day of the right month, without searching.
    EXPECT_EQ(GetHolidayDay(2, 1850), 16);
    EXPECT_EQ(GetHolidayDay(7, 2100), 25);
    EXPECT_EQ(GetHolidayDay(14, 2100), 26);
}

TEST(Holidays, InvalidIndexShowsOneBoxAndGivesZero) {
    auto& sink = testing_support::Messages();
    sink.Clear();
    std::int16_t month = 3, day = 9;
    EXPECT_EQ(GetHolidayMonthDay(month, day, 2012, 20), 1);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(GetHolidayDay(-1, 2012), 0);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"GetHolidayDay() Error:  Invalid holiday index.",
                                                      "GetHolidayDay() Error:  Invalid holiday index."}));
}

}  // namespace
