/*
 * Builds annual schedules with their weeks and days from the wizard data of a shell and an HVAC
 * system, then checks the built values, the names and the written text. The fixture loads one
 * building, forms one zone group and reads both wizard schedules; each test builds from these or
 * from changed copies. Infiltration comes last in the chain because it takes the finished
 * occupancy and fan schedules as input. Messages collected on the way are compared too, so a
 * correct schedule with an unexpected warning still fails.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/SystemSchedules.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"
#include "wizard-converter/model/tests/SystemsTest.h"
#include "wizard-converter/systems/ProfileSchedules.h"
#include "wizard-converter/systems/ZoneGroupSchedules.h"

namespace {

CalendarDate Date(int year, int month, int day) { return {year, month, day}; }

class SystemSchedules : public ::testing::Test, protected ScheduleOutput {
protected:
    // The order matters: LoadFromWizard is told only the kind of wizard, not which object, so both
    // objects must be made active first. The zone group needs its space allocated before it can be
    // loaded and its totals computed.
    void SetUp() override {
        LoadBuilding("depot.nvk");
        MakeActive("ShellWiz", "Depot");
        MakeActive("HVACWiz", "Units");
        assignments.AddActArea(0, 3, 100, 1000, 0);
        assignments.AllocateAASpaces(1);
        // A fatal failure here keeps the test body from running, so no test works on a zone group
        // that was not loaded. TearDown still runs.
        ASSERT_EQ(zoneGroup().LoadFromDatabase(0, 1000, assignments), 1);
        zoneGroup().ComputeTotals();
        shell.LoadFromWizard(kShellWizardSchedule);
        hvac.LoadFromWizard(kHVACWizardSchedule);
    }
    // The database is reached through free functions and outlives the fixture, so it is emptied
    // for the next test.
    void TearDown() override { NorvikStandIn_Clear(); }

    // Valid only after AllocateAASpaces(1) in SetUp, since it refers to the first element of that
    // allocation.
    CQzWizAASpace& zoneGroup() { return assignments.m_pAASpaces[0]; }

    CQzWizActAreaAssignments assignments;
    CQzWizSchedule shell, hvac;
};

TEST_F(SystemSchedules, ZoneGroupFractionsThermostatsAndInfiltration) {
    CQzWizAASpaceSchedules schedules;
    // The kind is also the slot in the array; the infiltration call below relies on this when it
    // picks its input with kOccupancySchedule as the index.
    for (int kind = 0; kind < 3; ++kind)
        schedules.m_ZoneGroupSchedules[kind].BuildZoneGroupSchedule(nullptr, zoneGroup(), shell, kind);
    schedules.LoadSystemSchedules(zoneGroup(), 0, shell);
    CQzVexlSchedule fan;
    // The last three arguments are the level in the on hours, the level in the other hours and the
    // floor: here 1, 0 and no raising.
    fan.BuildSystemSchedule(nullptr, &hvac, 0, "PSZ", kFanSchedule, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(schedules.m_InfiltrationSchedule.BuildInfiltrationSchedule(
                  nullptr, zoneGroup(), shell, 0, &fan, schedules.m_ZoneGroupSchedules[kOccupancySchedule], 0.0f),
              1);
    EXPECT_EQ(schedules.m_HeatingSchedule.m_iType, 5);
    EXPECT_EQ(schedules.m_HeatingSchedule.m_iIndex, 1);

    // The golden file is compared byte for byte, so the zone group's own schedules must be written
    // before the system schedules.
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        for (const CQzVexlSchedule& s : schedules.m_ZoneGroupSchedules) WriteSchedule(f, s);
        WriteZoneGroupSystemSchedules(f, schedules);
    });
    EXPECT_EQ(bytes, Golden("zone-group.vexl"));
    EXPECT_EQ(messages, "");
}

TEST_F(SystemSchedules, SystemKindsNameTheirPartsAndScaleTheOnHours) {
    struct Case {
        int kind;
        const char* text;
        const char* names;
        const char* type;
    };
    const Case cases[] = {
        {kFanSchedule, "PSZ", "Sys1 (PSZ) Fans D1-1\nSys1 (PSZ) Fans W1\nSys1 (PSZ) Fan Sch\n", "ON/OFF/FLAG"},
        {kInfiltrationSchedule, "PSZ", "Sys1 (PSZ) Inf D1-1\nSys1 (PSZ) Inf W1\nSys1 (PSZ) Inf Sch\n", "MULTIPLIER"},
        {kNamedSchedule, "CHW Loop", "CHW Loop D1-1\nCHW Loop W1\nCHW Loop Sch\n", "ON/OFF/TEMP"},
        {kMinOutsideAirSchedule, "PSZ", "Sys1 (PSZ) MnOA D1-1\nSys1 (PSZ) MnOA W1\nSys1 (PSZ) MnOA Sch\n",
         "FRAC/DESIGN"},
    };
    for (const Case& c : cases) {
        ConversionContext conversion;  // each case a conversion of its own
        CQzVexlSchedule schedule;
        // 44 and -1 are levels no kind would choose by itself, so finding them in the day shows
        // that they come from the arguments, whatever the kind.
        schedule.BuildSystemSchedule(nullptr, &hvac, 0, c.text, c.kind, 44.0f, -1.0f, 0.0f);
        EXPECT_EQ(schedule.m_strType, c.type);
        const std::string bytes = Write(conversion, [&](CVexlOutputFile& f) { WriteSchedule(f, schedule); });
        // The names come in writing order: day, week, then the annual schedule, each defined
        // before the one that refers to it.
        EXPECT_EQ(Names(bytes), c.names);
        // Stops the case before m_Weeks[0] is used below if no week was built.
        ASSERT_EQ(schedule.m_Weeks.size(), 1u);
        const float* v = schedule.m_Weeks[0]->m_Days[0]->m_fValues;
        // Entries 6 and 7 are the start of the on hours and 18 and 19 their end, so a shift by one
        // hour in either direction fails.
        EXPECT_EQ(v[6], -1.0f);
        EXPECT_EQ(v[7], 44.0f);
        EXPECT_EQ(v[18], 44.0f);
        EXPECT_EQ(v[19], -1.0f);
    }

    // A floor raises the default; a copy of a fan schedule becomes minimum
    // outside air.
    CQzVexlSchedule floored;
    // Entry 0 lies outside the on hours: its level of 0 is below the floor of 0.3, so 0.3 is
    // stored.
    floored.BuildSystemSchedule(nullptr, &hvac, 0, "PSZ", kFanSchedule, 1.0f, 0.0f, 0.3f);
    EXPECT_EQ(floored.m_Weeks[0]->m_Days[0]->m_fValues[0], 0.3f);
    CQzVexlSchedule minimumAir;
    minimumAir.BuildSystemSchedule(nullptr, &hvac, 0, "PSZ", kFanSchedule, 1.0f, 0.0f, 0.0f);
    // The conversion changes the schedule in place: entry 0, an off hour, goes from 0 to 0.15, and
    // entry 7, an on hour, from 1 to -999.
    minimumAir.ConvertFanToMinOA(0.15f);
    EXPECT_EQ(minimumAir.m_Weeks[0]->m_Days[0]->m_fValues[0], 0.15f);
    EXPECT_EQ(minimumAir.m_Weeks[0]->m_Days[0]->m_fValues[7], -999.0f);

    // Without a wizard schedule nothing.
    CQzVexlSchedule none;
    none.BuildSystemSchedule(nullptr, nullptr, 0, "PSZ", kFanSchedule, 1, 0, 0);
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteSchedule(f, none); }), "");
}

TEST_F(SystemSchedules, ALevelOfZeroCountsOnlyOnDaysWithoutOpenHours) {
    // Lighting 0 on open days: nothing; closed all day: the unoccupied level.
    CQzWizSchedule dark = shell;
    // Only the first season's occupied level is set to 0; the open hours stay, so the day still
    // counts as open and its closed hours become 0 as well, as entry 0 shows.
    dark.m_WeekSchedules[0].m_fLightingFraction[0] = 0.0f;
    CQzVexlSchedule open;
    open.BuildZoneGroupSchedule(nullptr, zoneGroup(), dark, kLightingSchedule);
    const float* v = open.m_Weeks[0]->m_Days[0]->m_fValues;
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[12], 0.0f);
    // Clears the 24 hours of the first day only. With no open hour left, the same lighting level
    // of 0 no longer blanks the day, and every checked entry takes 0.05.
    std::fill(&dark.m_WeekSchedules[0].m_fRampedOnHours[0][0], &dark.m_WeekSchedules[0].m_fRampedOnHours[0][0] + 24,
              0.0f);
    CQzVexlSchedule closed;
    closed.BuildZoneGroupSchedule(nullptr, zoneGroup(), dark, kLightingSchedule);
    v = closed.m_Weeks[0]->m_Days[0]->m_fValues;
    EXPECT_FLOAT_EQ(v[0], 0.05f);
    EXPECT_FLOAT_EQ(v[12], 0.05f);
}

// Two season ends and the year end give three periods: to 3/31, to 9/30 and to the end of the
// year. The first and third are both season one, so their entries in m_pWeeks are the same
// pointer, while m_Weeks holds just the two distinct weeks.
TEST_F(SystemSchedules, PeriodsOfOneSeasonShareTheirWeekInTheThermostatToo) {
    CQzWizSchedule seasons = shell;
    seasons.m_Sched0FirstSeasonEnd = Date(2026, 3, 31);
    seasons.m_Sched0SecondSeasonEnd = Date(2026, 9, 30);
    // Both seasons now have equal contents and still get two weeks: sharing goes by season, not by
    // comparing values.
    seasons.m_WeekSchedules[1] = seasons.m_WeekSchedules[0];
    CQzWizAASpaceSchedules schedules;
    schedules.m_ZoneGroupSchedules[0].BuildZoneGroupSchedule(nullptr, zoneGroup(), seasons, kOccupancySchedule);
    schedules.LoadSystemSchedules(zoneGroup(), 0, seasons);
    for (const CQzVexlSchedule* s : {&schedules.m_ZoneGroupSchedules[0], &schedules.m_CoolingSchedule}) {
        ASSERT_EQ(s->m_iNumPeriods, 3);
        EXPECT_EQ(s->m_Weeks.size(), 2u);
        EXPECT_EQ(s->m_pWeeks[0], s->m_pWeeks[2]);
    }
    EXPECT_EQ(schedules.m_CoolingSchedule.m_Weeks[1]->m_strName, "ZG Sys1 Cool 2/0 W2");
}

// Whatever the wizard's dates, the periods cover the year once, in order,
// the last one ending 12/31; a schedule stretched to get there says so.
TEST_F(SystemSchedules, PeriodsCoverTheYearOnceInDateOrder) {
    struct Case {
        const char* what;
        CalendarDate first, second, yearEnd;
        const char* ends;
        bool extended;
    };
    // A default-constructed date means that the wizard gives no date.
    const CalendarDate none;
    // The ends are written as month * 100 + day, so 331 is March 31. A year end of 11/30 alone
    // yields the single end 1231 with the flag set. The dates in 2040 lie beyond what a signed
    // 32-bit count of seconds since 1970 can hold, and must give the same ends as those in 2026.
    const Case cases[] = {
        {"seasons and year end", Date(2026, 3, 31), Date(2026, 9, 30), Date(2026, 12, 31), "331 930 1231", false},
        {"past 2038", Date(2040, 3, 31), Date(2040, 9, 30), Date(2040, 12, 31), "331 930 1231", false},
        {"a year end of 30 November", none, none, Date(2026, 11, 30), "1231", true},
        {"a year end before a season end", Date(2026, 6, 30), none, Date(2026, 3, 31), "331 1231", true},
        {"a season end past the year end adds nothing", Date(2027, 2, 28), Date(2026, 9, 30), Date(2026, 12, 31),
         "930 1231", false},
        {"a date of a later year before the last end adds nothing", Date(2026, 9, 30), Date(2027, 3, 31),
         Date(2027, 11, 30), "930 1231", true},
        {"no date at all", none, none, none, "", false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no date is carried over from the one before.
        CQzWizSchedule wizard = hvac;
        wizard.m_Sched0FirstSeasonEnd = c.first;
        wizard.m_Sched0SecondSeasonEnd = c.second;
        wizard.m_YearEnd = c.yearEnd;
        CQzVexlSchedule schedule;
        schedule.BuildSystemSchedule(nullptr, &wizard, 0, "PSZ", kFanSchedule, 1, 0, 0);
        std::string ends;
        for (int k = 0; k < schedule.m_iNumPeriods; ++k)
            ends += (k ? " " : "") + std::to_string(schedule.m_iEndMonth[k] * 100 + schedule.m_iEndDay[k]);
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(schedule.m_bYearEndExtended, c.extended) << c.what;
        // Writing is done here for the messages, which must agree with m_bYearEndExtended: a
        // stretched schedule is reported, any other is not.
        const std::string out = Write([&](CVexlOutputFile& f) { WriteSchedule(f, schedule); });
        EXPECT_EQ(messages.find("do not end the year on 12/31") != std::string::npos, c.extended) << c.what;
        // Messages pile up across writes; without this the fifth case, which expects no warning,
        // would find the one from the fourth.
        messages.clear();
    }
}

TEST_F(SystemSchedules, ThermostatsNeedTheirTemperaturesAndInfiltrationIgnoresAFanOfTypeSeven) {
    // Only hvac is read again from this text. The zone group and shell keep what SetUp read from
    // the first building, so the hours of this shell do not enter the occupancy schedule built
    // below.
    LoadBuildingText(R"(
OBJECT ShellWiz "Depot"
  ActAreaType[0] = 3
  Percent[0] = 100
  OccupDensity[0] = 100
  SchSeas1End[0] = 1798675200
  SchedOpen1[0] = 8
  SchedClose1[0] = 18
  SchedOccupPct1[0] = 90
  CHILD ZnGrpWiz "Depot Floor"
    UnqShortName = "ZG"
    ActAreaPct[0] = 100
OBJECT HVACWiz "Exhaust Only"
  SystemType[0] = 7
  SchSeas1End[0] = 2026-12-31
  SchedOn1[0] = 1
  SchedOff1[0] = 24
  CoolOccTemp[0] = 75
  CoolUnoccTemp[0] = 85
  HeatOccTemp[0] = 70
  HeatUnoccTemp[0] = 60
)");
    MakeActive("ShellWiz", "Depot");
    MakeActive("HVACWiz", "Exhaust Only");
    // Starts from an empty schedule so that nothing of the first system's hours can remain.
    hvac = CQzWizSchedule();
    hvac.LoadFromWizard(kHVACWizardSchedule);
    CQzWizAASpaceSchedules schedules;
    schedules.m_ZoneGroupSchedules[0].BuildZoneGroupSchedule(nullptr, zoneGroup(), shell, kOccupancySchedule);
    schedules.LoadSystemSchedules(zoneGroup(), 0, shell);
    EXPECT_EQ(schedules.m_CoolingSchedule.m_iNumPeriods, 1);
    // No HeatTempAdj: no heating schedule.
    EXPECT_EQ(schedules.m_HeatingSchedule.m_iNumPeriods, 0);
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteSchedule(f, schedules.m_HeatingSchedule); }), "");

    CQzVexlSchedule fan;
    fan.BuildSystemSchedule(nullptr, &hvac, 0, "EXH", kFanSchedule, 1, 0, 0);
    ASSERT_EQ(schedules.m_InfiltrationSchedule.BuildInfiltrationSchedule(nullptr, zoneGroup(), shell, 0, &fan,
                                                                         schedules.m_ZoneGroupSchedules[0], 0.0f),
              1);
    const float* v = schedules.m_InfiltrationSchedule.m_Weeks[0]->m_Days[0]->m_fValues;
    // The factor is 1 before the step, 1.25 in both entries 7 and 8, and 1 again by entry 12,
    // although the fan's hours span the day.
    EXPECT_EQ(v[6], 1.0f);
    EXPECT_EQ(v[7], 1.25f);
    EXPECT_EQ(v[8], 1.25f);
    EXPECT_EQ(v[12], 1.0f);
    EXPECT_EQ(schedules.m_InfiltrationSchedule.m_Weeks[0]->m_Days[0]->m_strName, "ZG Sys1 Inf 1/0/1 D1");

    // A floor raises every hour below it; no occupancy schedule, no
    // infiltration schedule.
    CQzVexlSchedule floored, empty, none;
    // A null fan is accepted and still gives a schedule. The last number in the day's name is then
    // 0, where the call with a fan gave 1.
    ASSERT_EQ(floored.BuildInfiltrationSchedule(nullptr, zoneGroup(), shell, 0, nullptr,
                                                schedules.m_ZoneGroupSchedules[0], 1.1f),
              1);
    EXPECT_EQ(floored.m_Weeks[0]->m_Days[0]->m_fValues[0], 1.1f);
    EXPECT_EQ(floored.m_Weeks[0]->m_Days[0]->m_strName, "ZG Sys1 Inf 1/0/0 D1");
    EXPECT_EQ(none.BuildInfiltrationSchedule(nullptr, zoneGroup(), shell, 0, &fan, empty, 0.0f), 0);
    empty.m_strName = "Fan Sch", empty.m_strType = "ON/OFF/FLAG";
    // A fan schedule that is passed must have periods: with a name and type but none of them the
    // build returns 0, unlike a null fan, which is allowed.
    EXPECT_EQ(none.BuildInfiltrationSchedule(nullptr, zoneGroup(), shell, 0, &empty, schedules.m_ZoneGroupSchedules[0],
                                             0.0f),
              0);
}

}  // namespace
