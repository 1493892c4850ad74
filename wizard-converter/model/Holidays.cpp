/*
 * Works out the dates of the holidays and gathers those ticked in the main wizard.
 * ReadObservedHolidays walks the elements of HolidayChecked and asks GetHolidayMonthDay for each
 * date, which takes the month from a table and the day from GetHolidayDay. A day is fixed, counted
 * forward to a weekday by OnOrAfter, or moved off the weekend by Observed; Easter comes from a
 * table of years. The position in HolidayChecked is the holiday index, so kMonths, the switch and
 * that property must keep the same order.
 */
#include "wizard-converter/model/Holidays.h"

#include <vector>

#include "outside/interfaces/Norvik.h"
#include "platform/Messages.h"
#include "result-reader/Ostrel.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

// The 0 at position 6 belongs to Easter, whose month depends on the year and is taken from
// kEaster.
constexpr int kMonths[kHolidayCount] = {1, 1, 1, 2, 3, 4, 0, 5, 6, 7, 7, 9, 10, 11, 11, 11, 12, 12, 12, 12};

struct MonthDay {
    std::int16_t month, day;
};
// Gregorian Easter Sunday, 1971 to 2030.
constexpr MonthDay kEaster[kLastEasterYear - kFirstEasterYear + 1] = {
    {4, 11}, {4, 2}, {4, 22}, {4, 14}, {3, 30}, {4, 18}, {4, 10}, {3, 26}, {4, 15}, {4, 6},   // 1971-1980
    {4, 19}, {4, 11}, {4, 3}, {4, 22}, {4, 7}, {3, 30}, {4, 19}, {4, 3}, {3, 26}, {4, 15},   // 1981-1990
    {3, 31}, {4, 19}, {4, 11}, {4, 3}, {4, 16}, {4, 7}, {3, 30}, {4, 12}, {4, 4}, {4, 23},   // 1991-2000
    {4, 15}, {3, 31}, {4, 20}, {4, 11}, {3, 27}, {4, 16}, {4, 8}, {3, 23}, {4, 12}, {4, 4},  // 2001-2010
    {4, 24}, {4, 8}, {3, 31}, {4, 20}, {4, 5}, {3, 27}, {4, 16}, {4, 1}, {4, 21}, {4, 12},   // 2011-2020
    {4, 4}, {4, 17}, {4, 9}, {3, 31}, {4, 20}, {4, 5}, {3, 28}, {4, 16}, {4, 1}, {4, 21},    // 2021-2030
};

constexpr int kUserEntered = 7;

// The type record of HolidayChecked when MainWiz has an object; else null.
const NvbPropertyType* HolidayCheckedType() {
    if (Nvx_GetNumObjects(WizardDatabaseIDs.MainWiz, 0, 0) < 1) return nullptr;
    int error = 0;
    return Nvx_GetPropertyTypeFromDBID(WizardDatabaseIDs.MainWiz_HolidayChecked, error);
}

// Weekday numbers as the rules below expect them from the reader, with Sunday as 1 and Saturday as
// 7.
constexpr int kSunday = 1, kMonday = 2, kThursday = 5, kSaturday = 7;

bool EasterKnown(int year) { return year >= kFirstEasterYear && year <= kLastEasterYear; }

int Weekday(int year, int month, int day) { return Osr_GetDayOfWeek(year, month, day, 1); }

// Days from weekday `from` forward to weekday `to` (0..6), whatever the
// reader answers: computed, never searched for.
int DaysForward(int from, int to) { return ((to - from) % 7 + 7) % 7; }

// The first day on or after `day` that falls on `weekday`.
int OnOrAfter(int year, int month, int day, int weekday) {
    // If the 15th is a Wednesday (4) and a Monday (2) is wanted, DaysForward gives ((2 - 4) % 7 +
    // 7) % 7 = 5 and the result is the 20th. Starting from 15 the result lies in 15 to 21, which
    // makes it the third such weekday of the month.
    return day + DaysForward(Weekday(year, month, day), weekday);
}

// The date itself, the day before when it is a Saturday, the day after when a Sunday.
int Observed(int year, int month, int day) {
    // Only the day moves and the month stays, so this suits dates away from the ends of a month.
    const int w = Weekday(year, month, day);
    return w == kSaturday ? day - 1 : w == kSunday ? day + 1 : day;
}

}  // namespace

std::int16_t GetHolidayDay(int index, int year) {
    int day = 0;
    switch (index) {
        case 0: day = 1; break;
        // A Saturday stays on the 1st, because the day before lies in the previous year; only a
        // Sunday moves, to the 2nd.
        case 1: day = Weekday(year, 1, 1) == kSunday ? 2 : 1; break;
        case 2: day = OnOrAfter(year, 1, 15, kMonday); break;
        case 3: day = OnOrAfter(year, 2, 15, kMonday); break;
        case 4: day = 17; break;
        case 5: day = OnOrAfter(year, 4, 15, kMonday); break;
        case 6:
            // The table covers 1971..2030 only; nothing is read outside it.
            if (!EasterKnown(year)) return 0;
            day = kEaster[year - kFirstEasterYear].day;
            if (day < 1 || day > 31) AfxMessageBox("GetHolidayDay() Error:  Invalid holiday day-of-month value.", MB_OK);
            break;
        // The last Monday of May, counted back from the 31st: if that is a Wednesday,
        // DaysForward(2, 4) is 2 and the day is the 29th.
        case 7: day = 31 - DaysForward(kMonday, Weekday(year, 5, 31)); break;
        case 8: day = 14; break;
        case 9: day = 4; break;
        case 10: day = Observed(year, 7, 4); break;
        case 11: day = OnOrAfter(year, 9, 1, kMonday); break;
        // The first Monday from the 8th on is the second of the month; likewise the first Thursday
        // from the 22nd on, below, is the fourth.
        case 12: day = OnOrAfter(year, 10, 8, kMonday); break;
        case 13: day = Observed(year, 11, 11); break;
        case 14: day = OnOrAfter(year, 11, 22, kThursday); break;
        // Adding one cannot leave November, as the fourth Thursday is the 28th at the latest.
        case 15: day = OnOrAfter(year, 11, 22, kThursday) + 1; break;
        case 16: day = 24; break;
        case 17: day = 25; break;
        case 18: day = Observed(year, 12, 25); break;
        case 19: day = 31; break;
        default:
            AfxMessageBox("GetHolidayDay() Error:  Invalid holiday index.", MB_OK);
            return 0;
    }
    return static_cast<std::int16_t>(day);
}

int GetHolidayMonthDay(std::int16_t& month, std::int16_t& day, int year, int index) {
    if (index < 0 || index >= kHolidayCount) {
        day = GetHolidayDay(index, year);  // reports the index; no month to give
        return 1;
    }
    if (index == kEasterHoliday) {
        // The return value is 1 here too, so a caller must test EasterKnown itself to learn
        // whether the date was set, as ReadObservedHolidays does.
        if (!EasterKnown(year)) return 1;
        month = kEaster[year - kFirstEasterYear].month;
    } else {
        month = static_cast<std::int16_t>(kMonths[index]);
    }
    day = GetHolidayDay(index, year);
    return 1;
}

// Looks at the status of each element and not at its value, so a holiday the user entered as
// unticked counts as well.
bool HasUserHolidays() {
    const NvbPropertyType* type = HolidayCheckedType();
    if (!type) return false;
    for (int i = 0; i < type->m_iNumValues; ++i)
        if (Nvx_GetBDDataStatus(WizardDatabaseIDs.MainWiz_HolidayChecked + i, -1, 0, 0) == kUserEntered) return true;
    return false;
}

// Appends to both vectors without clearing them, so entries already there stay, and the last of
// them takes part in the duplicate test.
bool ReadObservedHolidays(int year, std::vector<std::int16_t>& months, std::vector<std::int16_t>& days) {
    const NvbPropertyType* type = HolidayCheckedType();
    if (!type) return false;
    for (int i = 0; i < type->m_iNumValues; ++i) {
        int checked = 0;
        if (!ReadWizardInt(WizardDatabaseIDs.MainWiz_HolidayChecked + i, checked) || checked <= 0) continue;
        if (i == kEasterHoliday && !EasterKnown(year)) continue;
        std::int16_t month = 0, day = 0;
        GetHolidayMonthDay(month, day, year, i);
        // A holiday observed on the date of the one before is written once.
        if (!months.empty() && months.back() == month && days.back() == day) continue;
        // When 4 July is a weekday, holidays 9 and 10 give the same date and, with both ticked,
        // only 9 gets here. The vectors grow together, so one position in both is one date.
        months.push_back(month);
        days.push_back(day);
    }
    return true;
}
