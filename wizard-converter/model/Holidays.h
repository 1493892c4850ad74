#pragma once
#include <cstdint>

class CVexlOutputFile;

// The holidays a building observes: 20 holidays with a month each and a rule
// for the day (holiday 6, Easter Sunday, has its month per year, known for
// 1971 to 2030).
constexpr int kHolidayCount = 20;
constexpr int kEasterHoliday = 6;
constexpr int kFirstEasterYear = 1971, kLastEasterYear = 2030;

// True when MainWiz has an object and the user entered (status 7) at least
// one element of HolidayChecked.
bool HasUserHolidays();

// The day of month of holiday index in year; 0 (with a message box) for an
// index outside 0..19, and 0 for Easter outside 1971..2030.
std::int16_t GetHolidayDay(int index, int year);

// Month and day of holiday index in year; Easter outside 1971..2030 leaves
// both untouched. Always 1.
int GetHolidayMonthDay(std::int16_t& month, std::int16_t& day, int year, int index);

// The keywords of the HOLIDAYS command for the ticked holidays of year.
void WriteHolidays(CVexlOutputFile& file, int year);
