/*
 * Converts between date texts, day numbers and month and day, ranks the days of a year by a daily
 * value, and sorts them into numbered day types. RankDays carries day numbers along with the
 * values, and AssignDayTypes uses such rank lists to turn a percentage band into an upper and a
 * lower value. The rank lists must therefore be ready before the assignment. Day numbers count
 * from 1 on a 365-day year throughout.
 */
#include "loadshape/core/DayRanking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "loadshape/core/NumberFormat.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

// Day number on which each month ends in a common year; the entry before a month's own is the
// number of days that precede it.
constexpr int kMonthEndDay[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// At most nine characters are accepted, so the number fits an int. On failure value is left
// untouched.
bool ParseWholeInt(const std::string& text, int& value) {
    std::string t = plat::Trim(text);
    if (t.empty() || t.size() > 9) return false;
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return false;
    value = std::atoi(t.c_str());
    return true;
}

// A year of 0 stands for a date without a year and counts as a common year, so 2/29 without a year
// is refused.
bool DayOfYear(int year, int month, int day, int& dayOfYear) {
    if (month < 1 || month > 12 || day < 1) return false;
    bool leap = year > 0 && IsLeapYear(year);
    int monthLength = kMonthEndDay[month - 1] - (month == 1 ? 0 : kMonthEndDay[month - 2]);
    if (month == 2 && leap) monthLength = 29;
    if (day > monthLength) return false;
    // March 1 of a leap year gives 59 + 1 + 1 = 61. December 31 gives 366 and is cut to 365 below,
    // the number December 30 also has.
    dayOfYear = (month == 1 ? 0 : kMonthEndDay[month - 2]) + day + (leap && month > 2 ? 1 : 0);
    // The processor works on a 365-day year.
    dayOfYear = std::min(dayOfYear, kDays);
    return true;
}

// Rounds halves to even, as the band limits are specified.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// The order list must already hold the day numbers that belong to the values, since it is only
// permuted here. Values 3, 5, 5 with order 1, 2, 3 end as order 2, 3, 1. The sort works on a copy,
// so the daily values keep their calendar order.
void RankDays(const DailyValues& values, RankList& order) {
    DailyValues work = values;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < kDays; ++i) {
            if (work[i] < work[i + 1]) {
                std::swap(work[i], work[i + 1]);
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
    }
}

bool DateTextToDayOfYear(const std::string& text, int& dayOfYear) {
    std::string t = plat::Trim(text);
    // A dash anywhere selects year-month-day, so 7-4-1991 fails because 1991 is read as the day.
    if (t.find('-') != std::string::npos) {
        auto parts = plat::Split(t, '-');
        int y, m, d;
        return parts.size() == 3 && ParseWholeInt(parts[0], y) && ParseWholeInt(parts[1], m) &&
               ParseWholeInt(parts[2], d) && DayOfYear(y, m, d, dayOfYear);
    }
    auto parts = plat::Split(t, '/');
    int m, d, y = 0;
    if (parts.size() < 2 || parts.size() > 3 || !ParseWholeInt(parts[0], m) || !ParseWholeInt(parts[1], d))
        return false;
    if (parts.size() == 3 && !ParseWholeInt(parts[2], y)) return false;
    return DayOfYear(y, m, d, dayOfYear);
}

void DayToMonthDay(int dayOfYear, int& month, int& dayOfMonth) {
    while (dayOfYear > kDays) dayOfYear -= kDays;
    // Day 60 passes 31 and 59, stops at month 3 and gives day 60 - 59 = 1.
    month = 1;
    while (month < 12 && kMonthEndDay[month - 1] < dayOfYear) ++month;
    dayOfMonth = month >= 2 ? dayOfYear - kMonthEndDay[month - 2] : dayOfYear;
}

void AssignDayTypes(DayBytes& assigned, const DayBytes& reportDayType, const RankingInputs& in, const DayTypeRows& rows,
                    const std::string& endUse1Label, const std::string& endUse2Label, const ProblemReport& report) {
    assigned.Fill(0);
    // Days with positive energy are the base for the percentages, also for rows ranked by peak.
    int n1 = 0, n2 = 0;
    for (int d = 1; d <= kDays; ++d) {
        if ((*in.energy1)[d] > 0) ++n1;
        if ((*in.energy2)[d] > 0) ++n2;
    }

    for (int k = 1; k <= kDayTypes; ++k) {
        const DayTypeDefinition& row = rows[k];
        int first = 1, last = kDays, minDays = 10;
        // An unreadable or empty date opens that end of the range; both ends belong to it.
        if (!DateTextToDayOfYear(row.startDate, first)) first = 1;
        if (!DateTextToDayOfYear(row.stopDate, last)) last = kDays;
        if (!ParseWholeInt(row.minDays, minDays)) minDays = 10;

        int lowCode = 1, highCode = 8;
        if (row.days == "Weekday")
            highCode = 5;
        else if (row.days == "Weekend")
            lowCode = 6;

        // These stay null when the end use matches neither label; the row then takes days by date
        // and day code alone.
        const DailyValues* values = nullptr;
        const RankList* ranks = nullptr;
        int n = 0;
        bool energy = row.rankType == "Energy";
        if (row.endUse == endUse1Label) {
            values = energy ? in.energy1 : in.peak1;
            ranks = energy ? in.energyRank1 : in.peakRank1;
            n = n1;
        } else if (row.endUse == endUse2Label) {
            values = energy ? in.energy2 : in.peak2;
            ranks = energy ? in.energyRank2 : in.peakRank2;
            n = n2;
        }

        double upper = 0, lower = 0;
        if (values) {
            double from = 0, to = 0;
            // The band is set wide open from 0.001 up, so that the row takes the days with use
            // that earlier rows left over.
            if (row.percentFrom == "Remainder" || n == 0) {
                upper = 999999.0;
                lower = 0.001;
            } else if (!ParseNumberText(row.percentFrom, from) || !ParseNumberText(row.percentTo, to)) {
                if (report)
                    report(
                        plat::Format("Day Type %d: the %% From and %% To cells must be numbers (\"%s\", \"%s\"); "
                                     "no day takes this day type",
                                     k, row.percentFrom.c_str(), row.percentTo.c_str()));
                continue;
            } else {
                // With n = 200, a band from 10 to 20 percent gives r = 20 and ranks 21 to 40, so
                // it starts right after a band that ends at 10 percent. A larger minDays extends
                // the band: 25 would move its end to rank 45.
                int r = RoundHalfEven(from / 100.0 * n);
                int fromRank = std::clamp(r + 1, 1, kDays);
                int toRank = std::max(r + minDays, RoundHalfEven(to / 100.0 * n));
                toRank = std::clamp(std::min(toRank, n), 1, kDays);
                // The limits are values, not ranks, so days that tie with a limit also fall inside
                // the band.
                upper = (*values)[(*ranks)[fromRank]];
                lower = (*values)[(*ranks)[toRank]];
            }
        }

        for (int d = first; d <= last; ++d) {
            int code = reportDayType[d];
            // Skipping days that already have a type is what lets the earlier row win.
            if (code < lowCode || code > highCode || assigned[d] != 0) continue;
            if (values) {
                double v = (*values)[d];
                if (v < lower || v > upper) continue;
            }
            assigned[d] = static_cast<std::uint8_t>(k);
        }
    }
}

}  // namespace curvato
