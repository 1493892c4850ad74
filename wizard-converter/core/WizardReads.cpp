/*
 * Reads single property values through the database interface and turns its date values into
 * calendar days. A date passes from ReadWizardDate to CalendarDateOfDatabaseValue, which works out
 * the civil date with integer arithmetic alone, and then through OnConversionCalendar, which folds
 * 29 February into the 28th.
 */
#include "wizard-converter/core/WizardReads.h"

#include <climits>

#include "outside/interfaces/Norvik.h"

bool ReadWizardInt(int id, int& value, int objectIndex) {
    long read = value;
    if (!Nvx_SetDataInteger(id, read, 0, -1, objectIndex, 0, 0)) return false;
    // A long can be wider than an int, so the value is checked before the cast; one out of range
    // leaves the caller's default in place.
    if (read < INT_MIN || read > INT_MAX) return false;
    value = static_cast<int>(read);
    return true;
}

bool ReadWizardFloat(int id, float& value, int objectIndex) {
    return Nvx_SetDataFloat(id, value, 0.0f, -1, objectIndex, 0, 0) != 0;
}

bool ReadWizardString(int id, std::string& value, int objectIndex) {
    return Nvx_SetDataString(id, value, 0, 0, -1, objectIndex, 0, 0, 0, 0) != 0;
}

CalendarDate CalendarDateOfDatabaseValue(long long seconds) {
    constexpr long long kSecondsPerDay = 86400;
    constexpr long long kLastSecond = 253402300799LL;  // 9999-12-31 23:59:59 UTC
    if (seconds <= 0 || seconds > kLastSecond) return {};
    // The civil date of a day count from 1970-01-01 (proleptic Gregorian).
    const long long z = seconds / kSecondsPerDay + 719468;
    // Years are counted from 1 March in eras of 400 years (146097 days), which puts the leap day
    // last in its year. For 86400 seconds, z is 719469, era 4, yearOfEra 369, dayOfYear 307 and
    // monthFromMarch 10, giving 2 January 1970.
    const long long era = z / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return OnConversionCalendar(date);
}

CalendarDate OnConversionCalendar(CalendarDate civil) {
    if (civil.month == 2 && civil.day == 29) civil.day = 28;
    return civil;
}

int MonthDayOnConversionCalendar(int monthDay) {
    if (monthDay <= 0) return monthDay;
    // Only 229 changes: 230 splits into month 2 and day 30 and is put together again as 230.
    const CalendarDate date = OnConversionCalendar({0, monthDay / 100, monthDay % 100});
    return date.month * 100 + date.day;
}

bool ReadWizardDate(int id, CalendarDate& date, int objectIndex) {
    static_assert(sizeof(long) >= 8, "database dates are 64-bit seconds");
    long read = 0;
    if (!Nvx_SetDataInteger(id, read, 0, -1, objectIndex, 0, 0)) return false;
    date = CalendarDateOfDatabaseValue(read);
    return true;
}
