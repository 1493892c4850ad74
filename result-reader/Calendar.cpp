/*
 * Converts between dates, hours of a year and day numbers by lookup in tables of cumulative days,
 * and pairs two sets of ids. The year table is built at compile time, and a date's number is its
 * year start plus its month start plus the day. Functions with a leap argument can pick the leap
 * month table; the others that need months use the normal one. Nothing here changes at run time,
 * so calls may come in any order, and bad input gives a fallback number, not an error.
 */
#include "result-reader/Calendar.h"

#include <algorithm>
#include <array>

namespace ostrel {
namespace {

// The thirteenth entry closes December, so a month's length is the difference of two neighbours:
// 365 - 334 = 31.
constexpr std::array<int, 13> kNormalStarts = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kLeapStarts = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// The extra last entry, for 2051, lets callers look one year ahead to find where 2050 ends.
constexpr std::array<int, kLastYear - kFirstYear + 2> MakeYearStarts() {
    std::array<int, kLastYear - kFirstYear + 2> starts{};
    for (int y = kFirstYear + 1; y <= kLastYear + 1; ++y)
        starts[y - kFirstYear] = starts[y - 1 - kFirstYear] + ((y - 1) % 4 == 0 ? 366 : 365);
    return starts;
}
constexpr auto kYearStarts = MakeYearStarts();
static_assert(kYearStarts[2000 - kFirstYear] == 36525 && kYearStarts[2050 - kFirstYear] == 54788);

struct IdPair {
    int command, typeId;
};
constexpr IdPair kIdMap[] = {
    {8, 2070},  {10, 2020}, {12, 2050}, {13, 2046}, {14, 2040}, {33, 2055}, {48, 2010}, {55, 2019}, {63, 2061},
    {64, 2062}, {65, 2063}, {66, 2064}, {67, 2065}, {68, 2066}, {70, 2068}, {71, 2069}, {75, 2085}, {76, 2086},
    {77, 2087}, {78, 2088}, {80, 2091}, {86, 2001}, {89, 2005}, {90, 2006}, {91, 2007},
};

bool InYears(int year) { return year >= kFirstYear && year <= kLastYear; }
bool InDays(int n) { return n >= 1 && n <= kLastDayNumber; }
// Both must agree: 1 March 2000 is day 61 with the flag set and day 60 without it.
bool UseLeapTable(int year, int leapFlag) { return leapFlag != 0 && year % 4 == 0; }

}  // namespace

int YearStart(int year) {
    if (year < kFirstYear || year > kLastYear + 1) return 0;
    return kYearStarts[year - kFirstYear];
}

int MonthStart(int month, bool leap) {
    // A month outside 1..12 counts from the start of the year.
    if (month < 1 || month > 12) return 0;
    return (leap ? kLeapStarts : kNormalStarts)[month - 1];
}

int DaysInMonth(int month, bool leap) {
    if (month < 1 || month > 12) return 0;
    const auto& starts = leap ? kLeapStarts : kNormalStarts;
    return starts[month] - starts[month - 1];
}

int MakeJulian(int year, int month, int day, int leapFlag) {
    // Whatever the tables give, wrapped to 32 bits as the callers' integers are.
    std::int64_t julian = std::int64_t(MonthStart(month, UseLeapTable(year, leapFlag))) + day;
    return static_cast<int>(static_cast<std::uint32_t>(julian));
}

// 1 January 2000 is 36525 + 0 + 1 = 36526, a multiple of 7, so the remainder 0 becomes 7,
// Saturday. The fallback 1 is also Sunday's number.
int GetDayOfWeek(int year, int month, int day, int leapFlag) {
    if (!InYears(year) || month < 1 || month > 12) return 1;
    long n = long(YearStart(year)) + MonthStart(month, UseLeapTable(year, leapFlag)) + day;
    if (n < 1 || n > kLastDayNumber) return 1;
    int w = static_cast<int>(n % 7);
    return w == 0 ? 7 : w;
}

// January with day 1 gives 24 and with day 0 gives 0.
std::int64_t HourOfYear(int /*year*/, std::int64_t month, std::int64_t day) {
    int start = month < 1 || month > 12 ? 0 : MonthStart(static_cast<int>(month), false);
    // A day word beyond any calendar still gives a product that fits.
    day = std::clamp<std::int64_t>(day, -(std::int64_t(1) << 40), std::int64_t(1) << 40);
    return (start + day) * 24;
}

int DayNumberOfHour(int year, int hour) {
    int start = InYears(year) ? YearStart(year) : 0;
    if (hour < 0 || hour >= kHoursPerYear) return start + 1;
    return start + 1 + hour / 24;
}

int WeekdayOfDayNumber(int n) {
    if (!InDays(n)) return 1;
    int w = n % 7;
    return w == 0 ? 7 : w;
}

int DaysInYear(int n) { return InDays(n) ? 365 : 0; }

int DaysInMonthOfDayNumber(int n) {
    if (!InDays(n)) return 0;
    int year = kFirstYear;
    while (year < kLastYear && YearStart(year + 1) < n) ++year;
    // This day is 1-based, so the month search below compares with a strict less-than; MonthOfHour
    // has a 0-based day and needs less-or-equal, which puts hour 744 (day 31) in February.
    int dayOfYear = n - YearStart(year);
    int month = 1;
    while (month < 12 && kNormalStarts[month] < dayOfYear) ++month;
    return DaysInMonth(month, false);
}

int MonthOfHour(int hour) {
    int day = hour / 24;
    int month = 1;
    while (month < 12 && kNormalStarts[month] <= day) ++month;
    return month;
}

int VexlCommandToNHKID(int command) {
    for (const IdPair& p : kIdMap)
        if (p.command == command) return p.typeId;
    return 0;
}

// Commands and type ids each occur once in the table, so this exactly reverses the other lookup.
int NHKIDToVexlCommand(int typeId) {
    for (const IdPair& p : kIdMap)
        if (p.typeId == typeId) return p.command;
    return 0;
}

}  // namespace ostrel
