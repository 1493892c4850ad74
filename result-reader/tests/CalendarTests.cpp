/*
 * Pins down the calendar arithmetic and the command id mapping with fixed expected values.
 * Weekdays run from 1 for Sunday to 7 for Saturday, and many cases sit on the edges of the
 * supported ranges, where the functions return a fallback value instead of failing.
 */
#include <gtest/gtest.h>

#include "result-reader/Calendar.h"

namespace ostrel {
namespace {

TEST(Calendar, WeekdaysAndDaysOfYear) {
    // With leap 0 the 29th of February is not counted, so 1 March 2012 moves from weekday 5 to 4.
    // Years 1899 and 2051 and months 0 and 13 answer 1.
    struct Case {
        int year, month, day, leap, weekday;
    } cases[] = {
        {2011, 1, 1, 1, 7},   {2011, 7, 8, 1, 6},   {2012, 3, 1, 1, 5},  {2012, 3, 1, 0, 4},
        {1899, 12, 31, 1, 1}, {2051, 1, 1, 1, 1},   {2011, 13, 1, 1, 1}, {2011, 0, 1, 1, 1},
        {2050, 12, 31, 1, 7}, {2050, 12, 32, 1, 1}, {1900, 3, 1, 1, 5},  {2026, 12, 17, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDayOfWeek(c.year, c.month, c.day, c.leap), c.weekday)
            << c.year << "-" << c.month << "-" << c.day << " leap " << c.leap;

    EXPECT_EQ(MakeJulian(2012, 3, 1, 1), 61);
    EXPECT_EQ(MakeJulian(2012, 3, 1, 0), 60);
    EXPECT_EQ(MakeJulian(2011, 3, 1, 1), 60);
    // 1900 counts as a leap year here, which puts 1 March on day 61.
    EXPECT_EQ(MakeJulian(1900, 3, 1, 1), 61);
}

TEST(Calendar, HoursAndDayNumbers) {
    EXPECT_EQ(DayNumberOfHour(1999, 24), DayNumberOfHour(1999, 0) + 1);
    // Hour 8760 is one past the year's end and comes back to 1 January of the same year.
    EXPECT_EQ(DayNumberOfHour(1999, 8760), YearStart(1999) + 1);
    EXPECT_EQ(DayNumberOfHour(1800, 48), 3);
    EXPECT_EQ(DaysInMonthOfDayNumber(YearStart(1995) + 365), 31);
    EXPECT_EQ(DaysInMonthOfDayNumber(YearStart(1995) + 32), 28);
    EXPECT_EQ(DaysInMonthOfDayNumber(YearStart(1996) + 366), 31);  // 31 December of a leap year
    EXPECT_EQ(DaysInMonthOfDayNumber(0), 0);
    EXPECT_EQ(DaysInYear(kLastDayNumber), 365);
    EXPECT_EQ(DaysInYear(kLastDayNumber + 1), 0);
    EXPECT_EQ(WeekdayOfDayNumber(7), 7);
    EXPECT_EQ(WeekdayOfDayNumber(-3), 1);
    // The day counts from 0: 181 days up to July plus 3 make 184, times 24 is 4416, the first hour
    // of 4 July.
    EXPECT_EQ(HourOfYear(2011, 7, 3), 4416);
    EXPECT_EQ(HourOfYear(2011, 12, 31), 8760);
}

TEST(IdMap, AllPairsBothWays) {
    const int pairs[][2] = {{8, 2070},  {10, 2020}, {12, 2050}, {13, 2046}, {14, 2040}, {33, 2055}, {48, 2010},
                            {55, 2019}, {63, 2061}, {64, 2062}, {65, 2063}, {66, 2064}, {67, 2065}, {68, 2066},
                            {70, 2068}, {71, 2069}, {75, 2085}, {76, 2086}, {77, 2087}, {78, 2088}, {80, 2091},
                            {86, 2001}, {89, 2005}, {90, 2006}, {91, 2007}};
    for (const auto& p : pairs) {
        EXPECT_EQ(VexlCommandToNHKID(p[0]), p[1]) << p[0];
        EXPECT_EQ(NHKIDToVexlCommand(p[1]), p[0]) << p[1];
    }
    // An id without a partner gives 0 in either direction.
    EXPECT_EQ(VexlCommandToNHKID(1), 0);
    EXPECT_EQ(NHKIDToVexlCommand(2000), 0);
}

}  // namespace
}  // namespace ostrel
