/*
 * Turns the wizard's stored schedule properties into in-memory on-hour profiles, day-kind
 * assignments and season dates, then answers lookups on them. Loading first maps the source to its
 * property ids, then walks schedules 0 and 1 and fills one week schedule for each season in use.
 * The ids are bases to which schedule, day kind and day type are added as offsets, so the reading
 * code is the same for the three sources. The lookups read only what loading stored, so loading
 * has to come first. They range-check their arguments before indexing.
 */
#include "wizard-converter/model/WizardSchedules.h"

#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

// The properties one source keeps its schedules in; [0] first season, [1]
// second season. The percentages are the shell wizard's alone (0 elsewhere).
struct ScheduleProperties {
    // Base ids. For schedule i the reads add i to the season flag, 2 * i to the first season end,
    // 5 * i to the second season end, 3 * i + day kind to flags, hours and percentages, and 10 * i
    // + day type to the assignments.
    int secondSeasonFlag = 0;
    int firstSeasonEnd = 0;
    int secondSeasonEnd = 0;
    int dayFlag[2] = {};
    int dayAssign[2] = {};
    int open[2] = {};
    int close[2] = {};
    int occupancyPct[2] = {};
    int lightingPct[2] = {};
    int equipmentPct[2] = {};
};

// Returns false for an unknown source and leaves p untouched, which makes both loaders stop before
// they read anything.
bool PropertiesOf(int source, ScheduleProperties& p) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    switch (source) {
    case kShellWizardSchedule:
        p.secondSeasonFlag = ids.ShellWiz_SchHaveSecSeas;
        p.firstSeasonEnd = ids.ShellWiz_SchSeas1End;
        p.secondSeasonEnd = ids.ShellWiz_SchSecSeasEnd;
        p.dayFlag[0] = ids.ShellWiz_SchedDayFlag1, p.dayFlag[1] = ids.ShellWiz_SchedDayFlag2;
        p.dayAssign[0] = ids.ShellWiz_SchedDayAssign1, p.dayAssign[1] = ids.ShellWiz_SchedDayAssign2;
        p.open[0] = ids.ShellWiz_SchedOpen1, p.open[1] = ids.ShellWiz_SchedOpen2;
        p.close[0] = ids.ShellWiz_SchedClose1, p.close[1] = ids.ShellWiz_SchedClose2;
        p.occupancyPct[0] = ids.ShellWiz_SchedOccupPct1, p.occupancyPct[1] = ids.ShellWiz_SchedOccupPct2;
        p.lightingPct[0] = ids.ShellWiz_SchedLightPct1, p.lightingPct[1] = ids.ShellWiz_SchedLightPct2;
        p.equipmentPct[0] = ids.ShellWiz_SchedEquipPct1, p.equipmentPct[1] = ids.ShellWiz_SchedEquipPct2;
        return true;
    case kHVACWizardSchedule:
        p.secondSeasonFlag = ids.HVACWiz_SchHaveSecSeas;
        p.firstSeasonEnd = ids.HVACWiz_SchSeas1End;
        p.secondSeasonEnd = ids.HVACWiz_SchSecSeasEnd;
        p.dayFlag[0] = ids.HVACWiz_SchedDayFlag1, p.dayFlag[1] = ids.HVACWiz_SchedDayFlag2;
        p.dayAssign[0] = ids.HVACWiz_SchedDayAssign1, p.dayAssign[1] = ids.HVACWiz_SchedDayAssign2;
        p.open[0] = ids.HVACWiz_SchedOn1, p.open[1] = ids.HVACWiz_SchedOn2;
        p.close[0] = ids.HVACWiz_SchedOff1, p.close[1] = ids.HVACWiz_SchedOff2;
        return true;
    case kPrimaryWizardSchedule:
        p.secondSeasonFlag = ids.PrimWiz_SchHaveSecSeas;
        p.firstSeasonEnd = ids.PrimWiz_SchSeas1End;
        p.secondSeasonEnd = ids.PrimWiz_SchSecSeasEnd;
        p.dayFlag[0] = ids.PrimWiz_SchedDayFlag1, p.dayFlag[1] = ids.PrimWiz_SchedDayFlag2;
        p.dayAssign[0] = ids.PrimWiz_SchedDayAssign1, p.dayAssign[1] = ids.PrimWiz_SchedDayAssign2;
        p.open[0] = ids.PrimWiz_SchedOn1, p.open[1] = ids.PrimWiz_SchedOn2;
        p.close[0] = ids.PrimWiz_SchedOff1, p.close[1] = ids.PrimWiz_SchedOff2;
        return true;
    default:
        return false;
    }
}

// The test differs by source: the first shell schedule needs no property to exist, HVAC takes a
// value above 0, and primary equipment takes exactly 1.
bool ScheduleExists(int source, int i) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    int value = 0;
    switch (source) {
    case kShellWizardSchedule:
        return i == 0 || (ReadWizardInt(ids.ShellWiz_HaveAltSched, value) && value > 0);
    case kHVACWizardSchedule:
        return ReadWizardInt(ids.HVACWiz_SystemType + i, value) && value > 0;
    case kPrimaryWizardSchedule:
        return ReadWizardInt(ids.PrimWiz_SchPrimSeasFlag + i, value) && value == 1;
    default:
        return false;
    }
}

CalendarDate ReadDate(int id) {
    CalendarDate date;
    ReadWizardDate(id, date);
    return date;
}

// An opening or closing hour 1-24; 0 when missing or outside.
int ReadHour(int id) {
    float hour = 0.0f;
    // Written as a negated range so that a NaN is rejected too. The cast then drops a fraction:
    // 8.5 becomes 8.
    if (!ReadWizardFloat(id, hour) || !(hour >= 1.0f && hour <= 24.0f)) return 0;
    return static_cast<int>(hour);
}

}  // namespace

// Returns 1 even when the arguments are out of range, so the result does not tell whether anything
// was read. Arrays are not cleared first; what is not read keeps its earlier value.
int CQzWizWeekSchedule::LoadFromWizard(int source, int scheduleNumber, int firstSeason) {
    ScheduleProperties p;
    if (!PropertiesOf(source, p) || scheduleNumber < 0 || scheduleNumber > 1) return 1;
    const int season = firstSeason ? 0 : 1;
    const int i = scheduleNumber;

    // Kind 0 needs no flag. A set flag for kind 2 admits kind 1 as well, whatever that kind's own
    // flag says.
    int flag1 = 0, flag2 = 0;
    ReadWizardInt(p.dayFlag[season] + 3 * i + 1, flag1);
    ReadWizardInt(p.dayFlag[season] + 3 * i + 2, flag2);
    const int highestKind = flag2 != 0 ? 2 : (flag1 != 0 ? 1 : 0);

    for (int d = 0; d < kDayTypes; ++d) {
        int kind = 0;
        ReadWizardInt(p.dayAssign[season] + 10 * i + d, kind);
        // Keeps each day type on a kind in use: with highestKind 1, a stored 2 becomes 1 and a
        // negative value becomes 0.
        m_iDayKind[d] = kind < 1 ? 0 : (kind > highestKind ? highestKind : kind);
    }

    for (int k = 0; k <= highestKind; ++k) {
        const int open = ReadHour(p.open[season] + 3 * i + k);
        const int close = ReadHour(p.close[season] + 3 * i + k);
        // Without both hours the kind is skipped, so in a fresh object its profiles stay all zero,
        // meaning off all day.
        if (open == 0 || close == 0) continue;
        float* plain = m_fOnHours[k];
        float* ramped = m_fRampedOnHours[k];
        for (int h = 0; h < kHoursPerDay; ++h) {
            // Equal hours mean open around the clock. Open 8 and close 17 sets h 8 to 16; open 22
            // and close 6 runs past midnight and sets h 22, 23 and 0 to 5.
            const bool isOpen = open == close || (open < close ? (h >= open && h < close) : (h < close || h >= open));
            plain[h] = ramped[h] = isOpen ? 1.0f : 0.0f;
        }
        // The half hours fall just outside the open span: for 8 to 17 they are h 7 and h 17. A
        // close of 24 wraps to h 0. With equal hours there is no closed hour to ramp, and a 0.5
        // would overwrite an open one.
        if (open != close) {
            ramped[open - 1] = 0.5f;
            ramped[close % kHoursPerDay] = 0.5f;
        }
    }

    // The other sources have no percentage ids, so their fractions stay 0. All three kinds are
    // read here, even those above highestKind; 85 percent is stored as 0.85, with no clamping.
    if (source == kShellWizardSchedule) {
        for (int k = 0; k < kDayKinds; ++k) {
            float pct = 0.0f;
            if (ReadWizardFloat(p.occupancyPct[season] + 3 * i + k, pct)) m_fOccupancyFraction[k] = pct / 100.0f;
            pct = 0.0f;
            if (ReadWizardFloat(p.lightingPct[season] + 3 * i + k, pct)) m_fLightingFraction[k] = pct / 100.0f;
            pct = 0.0f;
            if (ReadWizardFloat(p.equipmentPct[season] + 3 * i + k, pct)) m_fEquipmentFraction[k] = pct / 100.0f;
        }
    }
    return 1;
}

int CQzWizSchedule::LoadFromWizard(int source) {
    ScheduleProperties p;
    if (!PropertiesOf(source, p)) return 1;
    for (int i = 0; i < 2; ++i) {
        const bool exists = ScheduleExists(source, i);
        int secondSeason = 0;
        // Read even when the schedule does not exist, because the year end below depends on it.
        ReadWizardInt(p.secondSeasonFlag + i, secondSeason);
        if (exists) {
            CalendarDate& firstEnd = i == 0 ? m_Sched0FirstSeasonEnd : m_Sched1FirstSeasonEnd;
            CalendarDate& secondEnd = i == 0 ? m_Sched0SecondSeasonEnd : m_Sched1SecondSeasonEnd;
            firstEnd = ReadDate(p.firstSeasonEnd + 2 * i);
            // Slot 2 * i + season must match the index used by WeekSchedule.
            m_WeekSchedules[2 * i].LoadFromWizard(source, i, 1);
            if (secondSeason != 0) {
                secondEnd = ReadDate(p.secondSeasonEnd + 5 * i);
                m_WeekSchedules[2 * i + 1].LoadFromWizard(source, i, 0);
            }
        }
        // The first schedule that gives a set date decides the year end for both. With a second
        // season it is the id after the first season end; without one, the first season end itself
        // closes the year.
        if (!m_YearEnd.IsSet()) m_YearEnd = ReadDate(p.firstSeasonEnd + 2 * i + (secondSeason != 0 ? 1 : 0));
    }
    return 1;
}

// The day kind does not select the week schedule. It is checked here so that callers can index the
// per-kind arrays with it once the pointer is not null.
const CQzWizWeekSchedule* CQzWizSchedule::WeekSchedule(int schedule, int season, int dayKind) const {
    if (schedule < 0 || schedule > 1 || season < 0 || season > 1 || dayKind < 0 || dayKind >= kDayKinds)
        return nullptr;
    return &m_WeekSchedules[2 * schedule + season];
}

int CQzWizSchedule::GetDayKind(int schedule, int season, int dayType) const {
    if (dayType < 0 || dayType >= kDayTypes) return -1;
    // Kind 0 is passed only to satisfy the range check.
    const CQzWizWeekSchedule* week = WeekSchedule(schedule, season, 0);
    return week ? week->m_iDayKind[dayType] : -1;
}

int CQzWizSchedule::GetSeasonForDate(int schedule, const CalendarDate& date) const {
    if (schedule < 0 || schedule > 1 || !date.IsSet()) return -1;
    const CalendarDate& firstEnd = schedule == 0 ? m_Sched0FirstSeasonEnd : m_Sched1FirstSeasonEnd;
    const CalendarDate& secondEnd = schedule == 0 ? m_Sched0SecondSeasonEnd : m_Sched1SecondSeasonEnd;
    // The order of the tests matters, since the first season also covers the rest of the year
    // after the second. With ends 5/31 and 8/31 and year end 12/31, 3/1 gives 0, 7/1 gives 1 and
    // 10/1 gives 0 again.
    if (date <= firstEnd) return 0;
    if (date <= secondEnd) return 1;
    if (date <= m_YearEnd) return 0;
    return -1;
}

const float* CQzWizSchedule::GetDayHours(int schedule, int season, int dayKind, int ramped) const {
    const CQzWizWeekSchedule* week = WeekSchedule(schedule, season, dayKind);
    if (!week || ramped < 0 || ramped > 1) return nullptr;
    // Points into this object's own arrays, so it must not outlive the object, and a later load
    // can change the values behind it.
    return ramped ? week->m_fRampedOnHours[dayKind] : week->m_fOnHours[dayKind];
}

float CQzWizSchedule::GetOccupancyFraction(int schedule, int season, int dayKind) const {
    const CQzWizWeekSchedule* week = WeekSchedule(schedule, season, dayKind);
    // A 0 can be a stored fraction as well as the answer to a bad argument; callers cannot tell
    // the two apart.
    return week ? week->m_fOccupancyFraction[dayKind] : 0.0f;
}

float CQzWizSchedule::GetLightingFraction(int schedule, int season, int dayKind) const {
    const CQzWizWeekSchedule* week = WeekSchedule(schedule, season, dayKind);
    return week ? week->m_fLightingFraction[dayKind] : 0.0f;
}

float CQzWizSchedule::GetEquipmentFraction(int schedule, int season, int dayKind) const {
    const CQzWizWeekSchedule* week = WeekSchedule(schedule, season, dayKind);
    return week ? week->m_fEquipmentFraction[dayKind] : 0.0f;
}
