#pragma once
#include <cstdint>

// Table-driven calendar of the result reader: days of 1 January 1900 to
// 31 December 2050 are numbered 1 to 55153, every year divisible by 4 (1900
// included) counting 366 days, so weekday numbers (1 Sunday) hold from
// 1 March 1900 on. Hours of a year are 0-based; the internal operations use
// the normal-year month table whatever the year.
namespace ostrel {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2050;
constexpr int kLastDayNumber = 55153;
constexpr int kHoursPerYear = 8760;

// Days from 1 January 1900 to 1 January of year (1900 to 2051).
int YearStart(int year);
// Day of year before month 1..12 begins; leap selects the leap-year table.
int MonthStart(int month, bool leap);
int DaysInMonth(int month, bool leap);

int MakeJulian(int year, int month, int day, int leapFlag);
int GetDayOfWeek(int year, int month, int day, int leapFlag);

// In 64 bits: month and day may come from a file and lie anywhere.
std::int64_t HourOfYear(int year, std::int64_t month, std::int64_t day);
int DayNumberOfHour(int year, int hour);
int WeekdayOfDayNumber(int n);
int DaysInYear(int n);
int DaysInMonthOfDayNumber(int n);
// Month 1..12 of a 0-based hour of a 365-day year (December past the end).
int MonthOfHour(int hour);

// Input-language command number <-> key-object type id; 0 when not paired.
int VexlCommandToNHKID(int command);
int NHKIDToVexlCommand(int typeId);

}  // namespace ostrel
