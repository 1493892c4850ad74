#pragma once

#include "wizard-converter/core/WizardReads.h"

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
    // The season a date falls in; -1 past the year end, for an unset date or a
    // schedule outside 0-1.
    int GetSeasonForDate(int schedule, const CalendarDate& date) const;
    // The 24 on-hour values; null for arguments outside their ranges.
    const float* GetDayHours(int schedule, int season, int dayKind, int ramped) const;
    // 0 for arguments outside their ranges.
    float GetOccupancyFraction(int schedule, int season, int dayKind) const;
    float GetLightingFraction(int schedule, int season, int dayKind) const;
    float GetEquipmentFraction(int schedule, int season, int dayKind) const;

    // Unset when the wizard gives none.
    CalendarDate m_Sched0FirstSeasonEnd;
    CalendarDate m_Sched0SecondSeasonEnd;
    CalendarDate m_Sched1FirstSeasonEnd;
    CalendarDate m_Sched1SecondSeasonEnd;
    // Schedule 0 first season, schedule 0 second season, schedule 1 first,
    // schedule 1 second.
    CQzWizWeekSchedule m_WeekSchedules[4];
    CalendarDate m_YearEnd;

private:
    // The week schedule of (schedule, season, kind); null outside the ranges.
    const CQzWizWeekSchedule* WeekSchedule(int schedule, int season, int dayKind) const;
};
