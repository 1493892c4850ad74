#pragma once
#include <ctime>

// The compact operating schedules of the shell, HVAC and primary-equipment
// wizards: up to two schedules per wizard object, each with one or two
// seasons, and per season up to three kinds of day with opening and closing
// hours. Day types 0-9: Monday .. Sunday, holiday, heating and cooling design
// day. Hour index h is the hour ending at h + 1 o'clock.

constexpr int kDayTypes = 10;
constexpr int kHoursPerDay = 24;
constexpr int kDayKinds = 3;

// Where a wizard schedule is read from.
enum WizardScheduleSource { kShellWizardSchedule = 0, kHVACWizardSchedule = 1, kPrimaryWizardSchedule = 2 };

// One season of one schedule.
class CQzWizWeekSchedule {
public:
    virtual ~CQzWizWeekSchedule() = default;

    // Reads schedule number 0 or 1 of the source's active object, with the
    // first- or second-season properties. 1.
    int LoadFromWizard(int source, int scheduleNumber, int firstSeason);

    int m_iDayKind[kDayTypes] = {};
    float m_fOnHours[kDayKinds][kHoursPerDay] = {};
    // The same with 0.5 in the hour before opening and the hour after closing.
    float m_fRampedOnHours[kDayKinds][kHoursPerDay] = {};
    // Shell wizard only.
    float m_fOccupancyFraction[kDayKinds] = {};
    float m_fLightingFraction[kDayKinds] = {};
    float m_fEquipmentFraction[kDayKinds] = {};
};

class CQzWizSchedule {
public:
    virtual ~CQzWizSchedule() = default;

    // Source 0, 1 or 2 (any other loads nothing). 1.
    int LoadFromWizard(int source);

    // -1 for a schedule or season outside 0-1 or a day type outside 0-9.
    int GetDayKind(int schedule, int season, int dayType) const;
    // The season a database date falls in; -1 past the year end, for a date of
    // 0 or less or a schedule outside 0-1.
    int GetSeasonForDate(int schedule, long date) const;
    // The 24 on-hour values; null for arguments outside their ranges.
    const float* GetDayHours(int schedule, int season, int dayKind, int ramped) const;
    // 0 for arguments outside their ranges.
    float GetOccupancyFraction(int schedule, int season, int dayKind) const;
    float GetLightingFraction(int schedule, int season, int dayKind) const;
    float GetEquipmentFraction(int schedule, int season, int dayKind) const;

    // Database dates: seconds since 1970.
    long m_lSched0FirstSeasonEnd = 0;
    long m_lSched0SecondSeasonEnd = 0;
    long m_lSched1FirstSeasonEnd = 0;
    long m_lSched1SecondSeasonEnd = 0;
    // Schedule 0 first season, schedule 0 second season, schedule 1 first,
    // schedule 1 second.
    CQzWizWeekSchedule m_WeekSchedules[4];
    long m_lYearEnd = 0;

private:
    // The week schedule of (schedule, season, kind); null outside the ranges.
    const CQzWizWeekSchedule* WeekSchedule(int schedule, int season, int dayKind) const;
};

// The month (1-12) and day of a database date in the local time zone; false,
// leaving both, for a date the calendar cannot place.
bool DatabaseDateToMonthDay(long date, int& month, int& day);
