#pragma once
#include <memory>
#include <string>
#include <vector>

#include "wizard-converter/model/WizardSchedules.h"

class CNamePrefixSuffix;
class CQzWizAASpace;

// Schedules derived from the wizard schedules without end-use detail: per
// zone group the occupancy, lighting and equipment fractions of its activity
// areas, the thermostat set points and the infiltration multiplier; per HVAC
// system its fan, infiltration, minimum outside air and loop operation. Each
// is an annual schedule with its week and day schedules, equal ones shared
// within the schedule.

constexpr int kMaxSchedulePeriods = 10;

// Zone-group kinds.
enum ZoneGroupScheduleKind { kOccupancySchedule = 0, kLightingSchedule = 1, kEquipmentSchedule = 2 };
// System schedule kinds. The night cycle is the fan's form under names of
// its own (the fan schedule's would name two schedules alike).
enum SystemScheduleKind {
    kFanSchedule = 0,
    kInfiltrationSchedule = 1,
    kNamedSchedule = 2,
    kMinOutsideAirSchedule = 3,
    kNightCycleSchedule = 4
};

class CQzVexlDaySched {
public:
    virtual ~CQzVexlDaySched() = default;

    std::string m_strName;
    std::string m_strType;
    float m_fValues[kHoursPerDay] = {};
    int m_iKind = -1;  // zone-group kind, -1 otherwise
    // Per wizard schedule 0 and 1: the season and kind of day, -1 when that
    // schedule is not in use. A system day keeps its own in slot 0.
    int m_iSeason[2] = {-1, -1};
    int m_iDayKind[2] = {-1, -1};
    int m_iRamped = 0;  // 1: the ramped on-hours
};

class CQzVexlWeekSched {
public:
    virtual ~CQzVexlWeekSched() = default;

    // The day of this week with these kinds of day, made when new.
    CQzVexlDaySched* FindDay(int dayKind0, int dayKind1) const;

    std::string m_strName;
    std::string m_strType;
    CQzVexlDaySched* m_pDays[kDayTypes] = {};  // not owned
    int m_iKind = -1;
    int m_iSeason[2] = {-1, -1};
    std::vector<std::unique_ptr<CQzVexlDaySched>> m_Days;
};

class CQzVexlSchedule {
public:
    CQzVexlSchedule() = default;
    virtual ~CQzVexlSchedule() = default;
    CQzVexlSchedule(const CQzVexlSchedule&) = delete;
    CQzVexlSchedule& operator=(const CQzVexlSchedule&) = delete;

    // "Occ", "Ltg" or "Eqp" of a zone group, mixed from its activity areas.
    void BuildZoneGroupSchedule(const CNamePrefixSuffix* affixes, const CQzWizAASpace& zoneGroup,
                                const CQzWizSchedule& wizardSchedule, int kind);
    // Occupied temperature in the open hours of the occupancy schedule's
    // days, unoccupied elsewhere. 0 when the temperatures are missing.
    int BuildThermostatSchedule(const CNamePrefixSuffix* affixes, const CQzWizAASpace& zoneGroup,
                                const CQzWizSchedule& wizardSchedule, int systemIndex, int cooling,
                                const CQzVexlSchedule& occupancy);
    // Multipliers from the system fan and the occupancy changes. 0 when an
    // input is missing or either schedule has no period; a fan schedule
    // without name or TYPE counts as no fan.
    int BuildInfiltrationSchedule(const CNamePrefixSuffix* affixes, const CQzWizAASpace& zoneGroup,
                                  const CQzWizSchedule& wizardSchedule, int systemIndex, const CQzVexlSchedule* fan,
                                  const CQzVexlSchedule& occupancy, float floor);
    // Kinds 0-4 of an HVAC or primary-equipment wizard schedule; nothing
    // without one.
    void BuildSystemSchedule(const CNamePrefixSuffix* affixes, const CQzWizSchedule* wizardSchedule, int systemIndex,
                             const char* nameText, int kind, float scale, float defaultValue, float floor);
    // Values 0 become value and values 1 become -999.0 (a minimum outside air
    // schedule from a copy of a fan schedule).
    void ConvertFanToMinOA(float value);

    int m_iDuplicateCheck = 0;
    int m_iType = -1;
    int m_iIndex = -1;
    std::string m_strName;
    std::string m_strType;
    int m_iNumPeriods = 0;
    int m_iEndMonth[kMaxSchedulePeriods] = {};
    int m_iEndDay[kMaxSchedulePeriods] = {};
    CQzVexlWeekSched* m_pWeeks[kMaxSchedulePeriods] = {};  // not owned
    // Its wizard dates did not end the year on 12/31: the last period was
    // made to; said when the schedule is written.
    bool m_bYearEndExtended = false;
    int m_iKind = -1;
    std::vector<std::unique_ptr<CQzVexlWeekSched>> m_Weeks;

private:
    void Reset();
    CQzVexlWeekSched* AddWeek(std::string name, int season0, int season1);
};

// The schedules a zone group record carries (the zone-group record has no
// place of its own for them yet): its "Occ", "Ltg" and "Eqp" schedules, the
// cooling and heating thermostats and the infiltration schedule.
class CQzWizAASpaceSchedules {
public:
    virtual ~CQzWizAASpaceSchedules() = default;

    // The cooling (from the "Occ" schedule) and heating thermostats of system
    // systemIndex, with ShellWiz PreventDupComps as their duplicate check.
    void LoadSystemSchedules(const CQzWizAASpace& zoneGroup, int systemIndex, const CQzWizSchedule& wizardSchedule);

    CQzVexlSchedule m_ZoneGroupSchedules[3];
    CQzVexlSchedule m_CoolingSchedule;
    CQzVexlSchedule m_HeatingSchedule;
    CQzVexlSchedule m_InfiltrationSchedule;
};
