/*
 * Turns the wizard's hours, seasons and load fractions into annual schedules made of periods, each
 * pointing to a week that in turn points to a day for each day type. Weeks and days with the same
 * inputs are shared: m_Weeks and m_Days own them, while m_pWeeks and m_pDays just point at them.
 * The zone group and system builds work from the wizard data; the thermostat and infiltration
 * builds take their periods from a finished occupancy schedule and so have to come after it. Each
 * build starts with Reset, so one that gives up leaves no periods behind.
 */
#include "wizard-converter/model/SystemSchedules.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ActivityAreas.h"

namespace {

// Indexed by schedule kind, so the order has to follow the kind values. BuildZoneGroupSchedule
// turns away kinds outside the range before it indexes.
const char* const kZoneGroupKindNames[3] = {"Occ", "Ltg", "Eqp"};
constexpr int kZoneGroupScheduleType = 7;
constexpr int kThermostatScheduleType = 5;
constexpr int kInfiltrationScheduleType = 4;
// A system of this type runs no fan the infiltration follows.
constexpr int kSystemTypeWithoutFan = 7;
constexpr float kMinOutsideAirDesign = -999.0f;

// The setting is read as a float, hence the test against 0.5. A failed read counts as off.
bool ShellPreventsDuplicates() {
    float value = 0.0f;
    return ReadWizardFloat(WizardDatabaseIDs.ShellWiz_PreventDupComps, value) && value > 0.5f;
}

std::string AffixedName(std::string name, const CNamePrefixSuffix* affixes) {
    ApplyComponentNamePrefixSuffix(name, affixes, 1, 1);
    return name;
}

// The date and the month and day differ when the last period is stretched: a year end of 12/30
// keeps 12/30 for the season lookup, but the period is written as ending on 12/31.
struct PeriodEnd {
    CalendarDate date;  // the date whose season the period takes
    int month, day;
};

// The period ends of the wizard schedules in use: their season end dates
// (each once) and the year-end date, in date order, each a day of the year
// after the one before. The periods cover the year once: the last one runs
// to 12/31 (extended says when the wizard's dates did not get there).
std::vector<PeriodEnd> PeriodEnds(const CQzWizSchedule& schedule, bool use0, bool use1, bool& extended) {
    std::vector<CalendarDate> dates;
    if (use0) dates.insert(dates.end(), {schedule.m_Sched0FirstSeasonEnd, schedule.m_Sched0SecondSeasonEnd});
    if (use1) dates.insert(dates.end(), {schedule.m_Sched1FirstSeasonEnd, schedule.m_Sched1SecondSeasonEnd});
    dates.push_back(schedule.m_YearEnd);
    std::erase_if(dates, [](const CalendarDate& d) { return !d.IsSet(); });
    // Sorting has to come first, since std::unique drops equal neighbours only. Two wizard
    // schedules that end a season on the same day thus give one period end.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    std::vector<PeriodEnd> ends;
    extended = false;
    for (const CalendarDate& date : dates) {
        // A date of a later year that falls before the last end adds nothing.
        if (!ends.empty() && date.month * 100 + date.day <= ends.back().month * 100 + ends.back().day) {
            // With ends of 5/31 and 9/15 followed by 1/10 of the next year, 110 is not above 915:
            // the 1/10 is dropped and the 9/15 period runs on to 12/31.
            extended = true;
            continue;
        }
        ends.push_back({date, date.month, date.day});
        // The builds store periods in fixed arrays without a check of their own, so the list may
        // not grow beyond kMaxSchedulePeriods. When the limit cuts it short, the last end kept is
        // stretched below.
        if (static_cast<int>(ends.size()) == kMaxSchedulePeriods || (date.month == 12 && date.day == 31)) break;
    }
    // With no date set the list stays empty, and the schedule built from it has a name but no
    // periods.
    if (!ends.empty() && !(ends.back().month == 12 && ends.back().day == 31)) {
        ends.back().month = 12;
        ends.back().day = 31;
        extended = true;
    }
    return ends;
}

// The peak level, reached when the wizard schedule is fully on. UnoccupiedFraction gives the level
// for closed hours and has to sort the kinds the same way, equipment being the default in both.
float Fraction(const CQzWizSchedule& schedule, int kind, int wizardSchedule, int season, int dayKind) {
    switch (kind) {
        case kOccupancySchedule:
            return schedule.GetOccupancyFraction(wizardSchedule, season, dayKind);
        case kLightingSchedule:
            return schedule.GetLightingFraction(wizardSchedule, season, dayKind);
        default:
            return schedule.GetEquipmentFraction(wizardSchedule, season, dayKind);
    }
}

float UnoccupiedFraction(const CQzWizActArea& area, int kind) {
    switch (kind) {
        case kOccupancySchedule:
            return area.m_fUnoccOccupants;
        case kLightingSchedule:
            return area.m_fUnoccLighting;
        default:
            return area.m_fUnoccPlugLoad;
    }
}

bool HasOnHour(const float* hours) {
    return hours && std::any_of(hours, hours + kHoursPerDay, [](float v) { return v > 0.0f; });
}

// The weight of activity area i of the zone group in a schedule of kind.
float AreaWeight(const CQzWizAASpace& zoneGroup, int i, int kind, const CQzWizActArea*& area) {
    float areaShare = 0.0f, occupantShare = 0.0f;
    area = zoneGroup.GetActArea(i, areaShare, occupantShare);
    return kind == kOccupancySchedule ? occupantShare : areaShare;
}

// The hours in which some activity area with occupants is open on a day of
// the occupancy schedule.
bool IsOpenHour(const CQzWizAASpace& zoneGroup, const CQzWizSchedule& schedule, const CQzVexlDaySched& day, int h) {
    for (int i = 0; i < static_cast<int>(zoneGroup.m_ActAreas.size()); ++i) {
        const CQzWizActArea* area = nullptr;
        if (AreaWeight(zoneGroup, i, kOccupancySchedule, area) <= 0.0f || !area) continue;
        const int w = area->m_iWizardSchedule;
        if (w < 0 || w > 1) continue;
        // Season and day kind are those of the area's own wizard schedule. They are not the -1 of
        // an unused schedule as long as the day comes from this zone group's occupancy schedule,
        // because that build marks schedules in use by the same test.
        const float* hours = schedule.GetDayHours(w, day.m_iSeason[w], day.m_iDayKind[w], day.m_iRamped);
        if (hours && hours[h] > 0.0f) return true;
    }
    return false;
}

}  // namespace

// A day is known by its pair of day kinds, with -1 for a wizard schedule not in use. The builds
// look here before making a day, so day types with equal pairs share one.
CQzVexlDaySched* CQzVexlWeekSched::FindDay(int dayKind0, int dayKind1) const {
    for (const auto& day : m_Days)
        if (day->m_iDayKind[0] == dayKind0 && day->m_iDayKind[1] == dayKind1) return day.get();
    return nullptr;
}

// Clears the pointers along with the weeks they point into. The duplicate check, type, index and
// period end dates keep their old values; the end dates mean nothing beyond m_iNumPeriods.
void CQzVexlSchedule::Reset() {
    m_strName.clear();
    m_strType.clear();
    m_iNumPeriods = 0;
    std::fill(std::begin(m_pWeeks), std::end(m_pWeeks), nullptr);
    m_bYearEndExtended = false;
    m_iKind = -1;
    m_Weeks.clear();
}

// The schedule's type and kind are copied into the week, so they have to be set before the first
// call. The returned pointer stays good as more weeks are added, because the list holds the weeks
// by unique_ptr.
CQzVexlWeekSched* CQzVexlSchedule::AddWeek(std::string name, int season0, int season1) {
    auto week = std::make_unique<CQzVexlWeekSched>();
    week->m_strName = std::move(name);
    week->m_strType = m_strType;
    week->m_iKind = m_iKind;
    week->m_iSeason[0] = season0;
    week->m_iSeason[1] = season1;
    m_Weeks.push_back(std::move(week));
    return m_Weeks.back().get();
}

// Blends the activity areas of a zone group into one schedule. Each hour is the weighted sum of
// the areas' levels, and each area follows its own one of the two wizard schedules.
void CQzVexlSchedule::BuildZoneGroupSchedule(const CNamePrefixSuffix* affixes, const CQzWizAASpace& zoneGroup,
                                             const CQzWizSchedule& wizardSchedule, int kind) {
    Reset();
    if (kind < kOccupancySchedule || kind > kEquipmentSchedule) return;
    const char* kindName = kZoneGroupKindNames[kind];
    const char* group = zoneGroup.m_strName.c_str();
    const int areas = static_cast<int>(zoneGroup.m_ActAreas.size());

    // A wizard schedule counts as in use when an area with weight in this kind follows it. One not
    // in use adds no period ends and has season and day kind -1, so it cannot split periods, weeks
    // or days without need.
    bool inUse[2] = {false, false};
    for (int i = 0; i < areas; ++i) {
        const CQzWizActArea* area = nullptr;
        if (AreaWeight(zoneGroup, i, kind, area) > 0.0f && area && area->m_iWizardSchedule >= 0 &&
            area->m_iWizardSchedule <= 1)
            inUse[area->m_iWizardSchedule] = true;
    }

    m_strName = AffixedName(plat::Format("%s %s Sch", group, kindName), affixes);
    m_strType = "FRACTION";
    m_iKind = kind;
    m_iDuplicateCheck = ShellPreventsDuplicates() ? 1 : 0;
    m_iType = kZoneGroupScheduleType;
    m_iIndex = kind;

    for (const PeriodEnd& end : PeriodEnds(wizardSchedule, inUse[0], inUse[1], m_bYearEndExtended)) {
        const int s0 = inUse[0] ? wizardSchedule.GetSeasonForDate(0, end.date) : -1;
        const int s1 = inUse[1] ? wizardSchedule.GetSeasonForDate(1, end.date) : -1;
        // Periods with the same pair of seasons share a week: seasons 1, 2, 1 over the year give
        // three periods but two weeks.
        auto found = std::find_if(m_Weeks.begin(), m_Weeks.end(),
                                  [&](const auto& w) { return w->m_iSeason[0] == s0 && w->m_iSeason[1] == s1; });
        CQzVexlWeekSched* week = found != m_Weeks.end() ? found->get() : nullptr;
        if (!week) {
            // Names show the seasons counted from 1, so an unused wizard schedule appears as 0:
            // "1/0 W1" is the first week, in the first season of schedule 0 alone.
            week = AddWeek(AffixedName(plat::Format("%s %s %d/%d W%d", group, kindName, s0 + 1, s1 + 1,
                                                    static_cast<int>(m_Weeks.size()) + 1),
                                       affixes),
                           s0, s1);
            for (int d = 0; d < kDayTypes; ++d) {
                const int k0 = inUse[0] ? wizardSchedule.GetDayKind(0, s0, d) : -1;
                const int k1 = inUse[1] ? wizardSchedule.GetDayKind(1, s1, d) : -1;
                CQzVexlDaySched* day = week->FindDay(k0, k1);
                if (!day) {
                    auto made = std::make_unique<CQzVexlDaySched>();
                    day = made.get();
                    day->m_strName = AffixedName(plat::Format("%s %s %d/%d D%d", group, kindName, s0 + 1, s1 + 1,
                                                              static_cast<int>(week->m_Days.size()) + 1),
                                                 affixes);
                    day->m_strType = m_strType;
                    day->m_iKind = kind;
                    day->m_iSeason[0] = s0, day->m_iSeason[1] = s1;
                    day->m_iDayKind[0] = k0, day->m_iDayKind[1] = k1;
                    // Lighting alone asks for the ramped hours, which may lie between 0 and 1. The
                    // flag is kept on the day so that a later reader of the hours asks for the
                    // same ones.
                    day->m_iRamped = kind == kLightingSchedule ? 1 : 0;
                    for (int i = 0; i < areas; ++i) {
                        const CQzWizActArea* area = nullptr;
                        const float w = AreaWeight(zoneGroup, i, kind, area);
                        if (w <= 0.0f || !area || area->m_iWizardSchedule < 0 || area->m_iWizardSchedule > 1) continue;
                        const int ws = area->m_iWizardSchedule;
                        const int season = day->m_iSeason[ws], dayKind = day->m_iDayKind[ws];
                        const float* on = wizardSchedule.GetDayHours(ws, season, dayKind, day->m_iRamped);
                        const float peak = Fraction(wizardSchedule, kind, ws, season, dayKind);
                        float base = UnoccupiedFraction(*area, kind);
                        // A peak of zero is handled apart because the cap below would pull the
                        // unoccupied level down to zero too. For a closed day, a level of 0.1 and
                        // a weight of 0.6 add 0.06 to every hour.
                        if (peak == 0.0f) {
                            // Closed all day: the unoccupied level; open without
                            // a level: nothing.
                            if (!HasOnHour(on))
                                for (float& v : day->m_fValues) v += base * w;
                            continue;
                        }
                        // Keeps the unoccupied level from exceeding the peak, which would put open
                        // hours below closed ones. A level of 0.5 with a peak of 0.3 becomes 0.3,
                        // and the area is flat all day.
                        base = std::min(base, peak);
                        // Runs from the unoccupied level at 0 to the peak at 1. With peak 0.9,
                        // base 0.1 and weight 0.6, a closed hour adds 0.06, a half ramped one 0.3
                        // and an open one 0.54. The areas add up in the same values, so a new day
                        // has to start at zero.
                        for (int h = 0; h < kHoursPerDay; ++h)
                            day->m_fValues[h] += ((on ? on[h] : 0.0f) * (peak - base) + base) * w;
                    }
                    week->m_Days.push_back(std::move(made));
                }
                week->m_pDays[d] = day;
            }
        }
        m_iEndMonth[m_iNumPeriods] = end.month;
        m_iEndDay[m_iNumPeriods] = end.day;
        m_pWeeks[m_iNumPeriods++] = week;
    }
}

// Copies the period, week and day layout of the occupancy schedule and puts one of two
// temperatures in each hour. The occupancy schedule has to be built from the same zone group and
// wizard schedule. Returns 0 with an emptied schedule when a temperature cannot be read or the
// occupancy has no periods.
int CQzVexlSchedule::BuildThermostatSchedule(const CNamePrefixSuffix* affixes, const CQzWizAASpace& zoneGroup,
                                             const CQzWizSchedule& wizardSchedule, int systemIndex, int cooling,
                                             const CQzVexlSchedule& occupancy) {
    Reset();
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    if (systemIndex < 0) return 0;
    float occupied = 0.0f, unoccupied = 0.0f;
    // The database IDs are those of the first system; adding the index reaches the same field of
    // another.
    if (!ReadWizardFloat((cooling ? ids.HVACWiz_CoolOccTemp : ids.HVACWiz_HeatOccTemp) + systemIndex, occupied) ||
        !ReadWizardFloat((cooling ? ids.HVACWiz_CoolUnoccTemp : ids.HVACWiz_HeatUnoccTemp) + systemIndex, unoccupied))
        return 0;
    // The adjustment is signed and moves both heating temperatures: 70 and 64 with -2 become 68
    // and 62. Cooling has none.
    if (!cooling) {
        float adjustment = 0.0f;
        if (!ReadWizardFloat(ids.HVACWiz_HeatTempAdj + systemIndex, adjustment)) return 0;
        occupied += adjustment;
        unoccupied += adjustment;
    }
    if (occupancy.m_iNumPeriods < 1) return 0;

    const char* group = zoneGroup.m_strName.c_str();
    const char* word = cooling ? "Cool" : "Heat";
    m_strName = AffixedName(plat::Format("%s Sys%d %s Sch", group, systemIndex + 1, word), affixes);
    m_strType = "TEMPERATURE";
    // Maps each occupancy week to its copy, so periods that shared a week there share one here.
    // The map of days below does the same within a week.
    std::map<const CQzVexlWeekSched*, CQzVexlWeekSched*> weeks;
    for (int k = 0; k < occupancy.m_iNumPeriods; ++k) {
        const CQzVexlWeekSched* source = occupancy.m_pWeeks[k];
        if (!source) continue;
        CQzVexlWeekSched*& week = weeks[source];
        if (!week) {
            const int s0 = source->m_iSeason[0], s1 = source->m_iSeason[1];
            week = AddWeek(AffixedName(plat::Format("%s Sys%d %s %d/%d W%d", group, systemIndex + 1, word, s0 + 1,
                                                    s1 + 1, static_cast<int>(m_Weeks.size()) + 1),
                                       affixes),
                           s0, s1);
            std::map<const CQzVexlDaySched*, CQzVexlDaySched*> days;
            for (const auto& sourceDay : source->m_Days) {
                auto day = std::make_unique<CQzVexlDaySched>();
                day->m_strName = AffixedName(plat::Format("%s Sys%d %s %d/%d D%d", group, systemIndex + 1, word, s0 + 1,
                                                          s1 + 1, static_cast<int>(week->m_Days.size()) + 1),
                                             affixes);
                day->m_strType = m_strType;
                std::copy(std::begin(sourceDay->m_iSeason), std::end(sourceDay->m_iSeason), day->m_iSeason);
                std::copy(std::begin(sourceDay->m_iDayKind), std::end(sourceDay->m_iDayKind), day->m_iDayKind);
                day->m_iRamped = sourceDay->m_iRamped;
                // The hours are looked up again because the occupancy values do not tell open from
                // closed: a closed hour may hold an unoccupied level such as 0.06, yet needs the
                // unoccupied temperature.
                for (int h = 0; h < kHoursPerDay; ++h)
                    day->m_fValues[h] = IsOpenHour(zoneGroup, wizardSchedule, *sourceDay, h) ? occupied : unoccupied;
                days[sourceDay.get()] = day.get();
                week->m_Days.push_back(std::move(day));
            }
            for (int d = 0; d < kDayTypes; ++d)
                week->m_pDays[d] = source->m_pDays[d] ? days[source->m_pDays[d]] : nullptr;
        }
        m_iEndMonth[m_iNumPeriods] = occupancy.m_iEndMonth[k];
        m_iEndDay[m_iNumPeriods] = occupancy.m_iEndDay[k];
        m_pWeeks[m_iNumPeriods++] = week;
    }
    return m_iNumPeriods > 0 ? 1 : 0;
}

// Gives each hour a multiplier: 1 as a start, 0.5 while the fan runs, 1.25 around a change in
// occupancy, and never less than a floor above zero. Periods come from the fan and occupancy
// schedules together, as either may change its week on a date the other does not have.
int CQzVexlSchedule::BuildInfiltrationSchedule(const CNamePrefixSuffix* affixes, const CQzWizAASpace& zoneGroup,
                                               const CQzWizSchedule& /*wizardSchedule*/, int systemIndex,
                                               const CQzVexlSchedule* fan, const CQzVexlSchedule& occupancy,
                                               float floor) {
    Reset();
    if (systemIndex < 0 || occupancy.m_iNumPeriods < 1) return 0;
    // A fan schedule without name or TYPE stands for no fan.
    const bool haveFan = fan && !fan->m_strName.empty() && !fan->m_strType.empty();
    if (haveFan && fan->m_iNumPeriods < 1) return 0;
    int systemType = 0;
    // When the system type cannot be read, the fan does not lower the multiplier.
    const bool fanHalves = ReadWizardInt(WizardDatabaseIDs.HVACWiz_SystemType + systemIndex, systemType) &&
                           systemType != kSystemTypeWithoutFan;

    const char* group = zoneGroup.m_strName.c_str();
    m_strName = AffixedName(plat::Format("%s Sys%d Infil Sch", group, systemIndex + 1), affixes);
    m_strType = "MULTIPLIER";
    m_iDuplicateCheck = ShellPreventsDuplicates() ? 1 : 0;
    m_iType = kInfiltrationScheduleType;
    m_iIndex = 0;

    using WeekPair = std::pair<const CQzVexlWeekSched*, const CQzVexlWeekSched*>;
    using DayPair = std::pair<const CQzVexlDaySched*, const CQzVexlDaySched*>;
    // Keyed by both source weeks, since the result depends on the two; the map of days below is
    // keyed by pairs for the same reason.
    std::map<WeekPair, CQzVexlWeekSched*> weeks;
    // The merge of both lists of period ends; an exhausted list keeps its
    // last week.
    constexpr int kNone = 9999;
    auto endOf = [](const CQzVexlSchedule& s, int k) {
        return k < s.m_iNumPeriods ? s.m_iEndMonth[k] * 100 + s.m_iEndDay[k] : kNone;
    };
    int a = 0, b = 0;
    while (m_iNumPeriods < kMaxSchedulePeriods) {
        const int fanEnd = haveFan ? endOf(*fan, a) : kNone;
        const int occEnd = endOf(occupancy, b);
        const int end = std::min(fanEnd, occEnd);
        if (end == kNone) break;
        // The weeks are picked before the indexes move on. With fan ends of 6/30 and 12/31 and
        // occupancy ends of 9/15 and 12/31, the periods end on 630, 915 and 1231 and pair fan week
        // 1 with occupancy week 1, then 2 with 1, then 2 with 2.
        const CQzVexlWeekSched* fanWeek = haveFan ? fan->m_pWeeks[std::min(a, fan->m_iNumPeriods - 1)] : nullptr;
        const CQzVexlWeekSched* occWeek = occupancy.m_pWeeks[std::min(b, occupancy.m_iNumPeriods - 1)];
        if (fanEnd == end) ++a;
        if (occEnd == end) ++b;
        // Comes after the indexes have moved, so a period without an occupancy week is passed over
        // and the loop still ends.
        if (!occWeek) continue;

        CQzVexlWeekSched*& week = weeks[{fanWeek, occWeek}];
        if (!week) {
            const int s0 = occWeek->m_iSeason[0], s1 = occWeek->m_iSeason[1];
            week = AddWeek(AffixedName(plat::Format("%s Sys%d %s %d/%d W%d", group, systemIndex + 1, "Infil", s0 + 1,
                                                    s1 + 1, static_cast<int>(m_Weeks.size()) + 1),
                                       affixes),
                           s0, s1);
            std::map<DayPair, CQzVexlDaySched*> days;
            for (int d = 0; d < kDayTypes; ++d) {
                const CQzVexlDaySched* fanDay = fanWeek ? fanWeek->m_pDays[d] : nullptr;
                const CQzVexlDaySched* occDay = occWeek->m_pDays[d];
                if (!occDay) continue;
                CQzVexlDaySched*& day = days[{fanDay, occDay}];
                if (!day) {
                    auto made = std::make_unique<CQzVexlDaySched>();
                    day = made.get();
                    day->m_strName = AffixedName(plat::Format("%s Sys%d Inf %d/%d/%d D%d", group, systemIndex + 1,
                                                              occDay->m_iSeason[0] + 1, occDay->m_iSeason[1] + 1,
                                                              fanDay ? fanDay->m_iSeason[0] + 1 : 0,
                                                              static_cast<int>(week->m_Days.size()) + 1),
                                                 affixes);
                    day->m_strType = m_strType;
                    std::copy(std::begin(occDay->m_iSeason), std::end(occDay->m_iSeason), day->m_iSeason);
                    std::copy(std::begin(occDay->m_iDayKind), std::end(occDay->m_iDayKind), day->m_iDayKind);
                    float* v = day->m_fValues;
                    std::fill(v, v + kHoursPerDay, 1.0f);
                    // Any fan value above zero counts as running, so the fan schedule has to hold
                    // plain on and off values here, not those ConvertFanToMinOA leaves.
                    if (fanHalves && fanDay)
                        for (int h = 0; h < kHoursPerDay; ++h)
                            if (fanDay->m_fValues[h] > 0.0f) v[h] = 0.5f;
                    // Both hours beside a change get 1.25, and the last hour is compared with the
                    // first of the same day. If occupancy first rises at index 8, hours 7 and 8
                    // are set. This has to follow the fan step, whose 0.5 it replaces.
                    for (int h = 0; h < kHoursPerDay; ++h) {
                        const int next = (h + 1) % kHoursPerDay;
                        if (occDay->m_fValues[h] != occDay->m_fValues[next]) v[h] = v[next] = 1.25f;
                    }
                    // Applied last so that it holds for the fan hours: a floor of 0.6 lifts 0.5 to
                    // 0.6 and leaves 1 and 1.25 alone. Zero or less means no floor.
                    if (floor > 0.0f)
                        for (int h = 0; h < kHoursPerDay; ++h) v[h] = std::max(v[h], floor);
                    week->m_Days.push_back(std::move(made));
                }
                week->m_pDays[d] = day;
            }
        }
        // Takes the merged key apart again: 915 is month 9, day 15.
        m_iEndMonth[m_iNumPeriods] = end / 100;
        m_iEndDay[m_iNumPeriods] = end % 100;
        m_pWeeks[m_iNumPeriods++] = week;
        if (end == 1231) break;
    }
    return m_iNumPeriods > 0 ? 1 : 0;
}

// Builds a schedule from a single wizard schedule, the one with the system's index, which is why 0
// and 1 alone are accepted. With no wizard schedule, or a kind or index out of range, the schedule
// is left emptied.
void CQzVexlSchedule::BuildSystemSchedule(const CNamePrefixSuffix* affixes, const CQzWizSchedule* wizardSchedule,
                                          int systemIndex, const char* nameText, int kind, float scale,
                                          float defaultValue, float floor) {
    Reset();
    if (!wizardSchedule || kind < kFanSchedule || kind > kNightCycleSchedule || systemIndex < 0 || systemIndex > 1)
        return;
    // All three tables are indexed by kind and have to keep the same order. The schedule and its
    // parts differ in the fan's word: "Sys1 (X) Fan Sch" has the week "Sys1 (X) Fans W1" and the
    // day "Sys1 (X) Fans D1-1", before affixes.
    static const char* const kScheduleWords[5] = {" Fan", " Inf", "", " MnOA", " NCyc"};
    static const char* const kPartWords[5] = {" Fans", " Inf", "", " MnOA", " NCyc"};
    static const char* const kTypes[5] = {"ON/OFF/FLAG", "MULTIPLIER", "ON/OFF/TEMP", "FRAC/DESIGN", "ON/OFF/FLAG"};
    const std::string text = nameText ? nameText : "";
    const std::string base = kind == kNamedSchedule ? text : plat::Format("Sys%d (%s)", systemIndex + 1, text.c_str());
    const std::string part = base + kPartWords[kind];

    m_strName = AffixedName(base + kScheduleWords[kind] + " Sch", affixes);
    m_strType = kTypes[kind];
    const CQzWizSchedule& schedule = *wizardSchedule;
    for (const PeriodEnd& end : PeriodEnds(schedule, systemIndex == 0, systemIndex == 1, m_bYearEndExtended)) {
        const int season = schedule.GetSeasonForDate(systemIndex, end.date);
        auto found = std::find_if(m_Weeks.begin(), m_Weeks.end(),
                                  [&](const auto& w) { return w->m_iSeason[0] == season; });
        CQzVexlWeekSched* week = found != m_Weeks.end() ? found->get() : nullptr;
        if (!week) {
            week = AddWeek(AffixedName(plat::Format("%s W%d", part.c_str(), static_cast<int>(m_Weeks.size()) + 1),
                                       affixes),
                           season, -1);
            for (int d = 0; d < kDayTypes; ++d) {
                const int dayKind = schedule.GetDayKind(systemIndex, season, d);
                // Only the first day kind is set on a new day, so finding it again relies on the
                // second one starting at -1.
                CQzVexlDaySched* day = week->FindDay(dayKind, -1);
                if (!day) {
                    auto made = std::make_unique<CQzVexlDaySched>();
                    day = made.get();
                    day->m_strName = AffixedName(plat::Format("%s D%d-%d", part.c_str(), season + 1,
                                                              static_cast<int>(week->m_Days.size()) + 1),
                                                 affixes);
                    day->m_strType = m_strType;
                    day->m_iSeason[0] = season;
                    day->m_iDayKind[0] = dayKind;
                    const float* on = schedule.GetDayHours(systemIndex, season, dayKind, 0);
                    for (int h = 0; h < kHoursPerDay; ++h) {
                        // Hours that are off, or that have no data, take the default, and the
                        // floor then applies to both cases. With scale 0.5, default 1 and floor
                        // 0.6, an hour at 1 becomes 0.5 and then 0.6, while an off hour stays 1.
                        float v = on && on[h] > 0.0f ? on[h] * scale : defaultValue;
                        if (floor > 0.0f) v = std::max(v, floor);
                        day->m_fValues[h] = v;
                    }
                    week->m_Days.push_back(std::move(made));
                }
                week->m_pDays[d] = day;
            }
        }
        m_iEndMonth[m_iNumPeriods] = end.month;
        m_iEndDay[m_iNumPeriods] = end.day;
        m_pWeeks[m_iNumPeriods++] = week;
    }
}

// Rewrites a fan schedule in place: off hours take the given value, fully on hours the design
// marker, and others stay. It goes through the owned days, not the day type slots, so a shared day
// is changed once. It cannot be repeated freely, since zeros turned into 1 would become the marker
// on a second run.
void CQzVexlSchedule::ConvertFanToMinOA(float value) {
    for (auto& week : m_Weeks)
        for (auto& day : week->m_Days)
            for (float& v : day->m_fValues) {
                // The tests have to stay one if and else chain: with a value of 1, a separate
                // second test would at once turn the new off hours into the marker.
                if (v == 0.0f)
                    v = value;
                else if (v == 1.0f)
                    v = kMinOutsideAirDesign;
            }
}

// The zone group's occupancy schedule has to be built before this call, as both thermostat
// schedules copy its layout. The build results are not looked at; a schedule that could not be
// built is known by having no periods.
void CQzWizAASpaceSchedules::LoadSystemSchedules(const CQzWizAASpace& zoneGroup, int systemIndex,
                                                 const CQzWizSchedule& wizardSchedule) {
    const CQzVexlSchedule& occupancy = m_ZoneGroupSchedules[kOccupancySchedule];
    m_CoolingSchedule.BuildThermostatSchedule(zoneGroup.m_pNameAffixes, zoneGroup, wizardSchedule, systemIndex, 1,
                                              occupancy);
    m_HeatingSchedule.BuildThermostatSchedule(zoneGroup.m_pNameAffixes, zoneGroup, wizardSchedule, systemIndex, 0,
                                              occupancy);
    const int check = ShellPreventsDuplicates() ? 1 : 0;
    int index = 0;
    // The thermostat build does not set these fields and Reset does not clear them, so they are
    // filled in here whether or not the build succeeded. Cooling gets index 0 and heating 1, by
    // their order in the list.
    for (CQzVexlSchedule* schedule : {&m_CoolingSchedule, &m_HeatingSchedule}) {
        schedule->m_iDuplicateCheck = check;
        schedule->m_iType = kThermostatScheduleType;
        schedule->m_iIndex = index++;
    }
}
