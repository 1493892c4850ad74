#pragma once
#include <compare>
#include <string>

// Reads of one wizard property value through the database: of the
// component's active object (objectIndex -1) or of an indexed one. Each
// answers true when a value is held and stored; false leaves the caller's
// value (its default) as it was.
bool ReadWizardInt(int id, int& value, int objectIndex = -1);
bool ReadWizardFloat(int id, float& value, int objectIndex = -1);
bool ReadWizardString(int id, std::string& value, int objectIndex = -1);

// A day of the conversion's calendar, which has no 29 February; unset (all
// 0) when the database holds no date. Dates compare in calendar order.
struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool IsSet() const { return month > 0; }
    auto operator<=>(const CalendarDate&) const = default;
};

// The conversion's day of a civil date: the calendar has no 29 February, so
// that day is taken as 28 February; every other date stays as it is. The one
// rule for schedule dates and rate season dates alike.
CalendarDate OnConversionCalendar(CalendarDate civil);
// The same for a month x 100 + day value (229 becomes 228); a value that is
// no day stays as it is, for the caller to refuse.
int MonthDayOnConversionCalendar(int monthDay);

// The calendar day of a database date value: 64-bit seconds since 1970 at the
// day's midnight UTC. No time zone enters: a date is the same day wherever the
// conversion runs; taken onto the conversion's calendar. Unset for a value of
// 0 or less or past the year 9999.
CalendarDate CalendarDateOfDatabaseValue(long long seconds);
// A date property; false, leaving the date, when it holds no date.
bool ReadWizardDate(int id, CalendarDate& date, int objectIndex = -1);
