#pragma once
#include <cstdint>
#include <vector>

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

// The month and day of each ticked holiday of year, in holiday order, a
// holiday on the date of the one before left out; Easter outside 1971..2030
// is left out. False, with nothing read, when the database has no MainWiz
// HolidayChecked property.
bool ReadObservedHolidays(int year, std::vector<std::int16_t>& months, std::vector<std::int16_t>& days);
