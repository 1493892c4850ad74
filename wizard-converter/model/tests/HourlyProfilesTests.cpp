/*
 * Checks how the hourly profiles behind the schedules are built from the wizard database: system
 * operation, infiltration, thermostat, primary loops and building end uses. Values are held by
 * season, day and hour, and the loaders fill numbered slots of a profile set along with the season
 * periods. The fixture loads one building and picks the active objects, and the infiltration test
 * feeds a finished system set and an occupancy block into a second loader. The last two tests
 * stand outside the fixture: one brings its own building text, the other works on profile blocks
 * in memory.
 */
#include <vector>

#include "platform/Messages.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/HourlyProfiles.h"
#include "wizard-converter/model/tests/SystemsTest.h"

namespace {

// A day's values as one character an hour: 'h' for on (1.0 or the given
// value), '.' for 0, '?' for anything else.
std::string Day(const float* values, float on = 1.0f) {
    std::string out;
    // The on value is compared first and exactly, so a level such as 1.25 in a day read with on =
    // 1.0 shows as '?' instead of passing for on.
    for (int h = 0; h < kHoursPerDay; ++h) out += values[h] == on ? 'h' : (values[h] == 0.0f ? '.' : '?');
    return out;
}

// The loaders are handed no database object, so the objects made active here decide which
// building, shell, systems and plant they read.
class HourlyProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuilding("building.nvk");
        MakeActive("MainWiz", "Riverside Clinic");
        MakeActive("ShellWiz", "Clinic");
        MakeActive("HVACWiz", "Rooftop Units");
        MakeActive("PrimWiz", "Central Plant");
    }
    void TearDown() override { NorvikStandIn_Clear(); }
};

TEST_F(HourlyProfiles, SystemFanPumpNightVentilationAndMinimumOutsideAir) {
    CNamePrefixSuffix affixes;
    // The prefix goes on the schedule name only; the profile's own name stays without it.
    affixes.m_strPrefix = "E-";
    CWizHourlyProfiles set;
    ASSERT_EQ(set.LoadSystemProfiles(&affixes, 19, 0, 1, 1, 1, 1, 1, 0.0f), 1);
    EXPECT_EQ(set.m_iSetType, kSystemOperationProfiles);
    // A period is written as its last day and its season, so this is a single period of season 0
    // ending on 12/31.
    EXPECT_EQ(Periods(set.m_Seasons), "1231/0");

    const CSeasonalHourlyProfiles& fan = set.m_Profiles[0];
    EXPECT_EQ(fan.m_strName, "Sys1 (PSZ) Fan");
    EXPECT_EQ(fan.m_strScheduleName, "E-Sys1 (PSZ) Fan Sch");
    EXPECT_EQ(fan.m_iDuplicateCheck, 1);
    EXPECT_EQ(fan.m_iSetType, kSystemOperationProfiles);
    EXPECT_EQ(fan.m_iIndex, 0);
    struct Case {
        const char* what;
        const char* fan;
        const char* nightVent;
    };
    // One row for each of the first five days of season 0. A fan runs from its on hour up to, but
    // not including, its off hour, and wraps past midnight: 18 to 6 fills indexes 18 to 23 and 0
    // to 5. Night ventilation takes the indexes three and two before the on hour, so on hour 8
    // gives 5 and 6, the sixth and seventh hours of the day. On hour 25 means all day, 0 means not
    // at all, and equal hours count as all day here.
    const Case days[] = {
        {"on hour 25", "hhhhhhhhhhhhhhhhhhhhhhhh", "........................"},
        {"on and off 8", "hhhhhhhhhhhhhhhhhhhhhhhh", "........................"},
        {"on hour 0", "........................", "........................"},
        {"18 to 6", "hhhhhh............hhhhhh", "...............hh......."},
        {"8 to 17: night ventilation at hours 6 and 7", "........hhhhhhhhh.......", ".....hh................."},
    };
    const CSeasonalHourlyProfiles& pump = set.m_Profiles[1];
    const CSeasonalHourlyProfiles& vent = set.m_Profiles[2];
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(Day(fan.m_fValues[0][d]), days[d].fan) << days[d].what;
        // The hot water pump follows the fan's hours.
        EXPECT_EQ(Day(pump.m_fValues[0][d]), days[d].fan) << days[d].what;
        EXPECT_EQ(Day(vent.m_fValues[0][d]), days[d].nightVent) << days[d].what;
    }
    EXPECT_EQ(Day(fan.m_fValues[1][0]), "........................") << "no second-season hours";
    EXPECT_EQ(pump.m_strName, "Res/NRes DHW Pump");
    EXPECT_EQ(vent.m_strScheduleName, "E-Sys1 (PSZ) NgtVent Sch");

    const CSeasonalHourlyProfiles& minOA = set.m_Profiles[3];
    EXPECT_EQ(minOA.m_strName, "Sys1 (PSZ) MinOA");
    // While the fan runs this profile holds -999 instead of a fraction, so that is the on value to
    // look for; outside those hours it is 0.
    EXPECT_EQ(Day(minOA.m_fValues[0][4], -999.0f), "........hhhhhhhhh.......");

    CWizHourlyProfiles other;
    // Type 33 lies past the system type table, so the name keeps empty parentheses. An empty
    // schedule name marks a profile that was not built.
    other.LoadSystemProfiles(nullptr, 33, 1, 1, 2, 0, 1, 0, -1.0f);
    EXPECT_EQ(other.m_Profiles[0].m_strScheduleName, "Sys2 () Fan Sch") << "a code without an abbreviation";
    EXPECT_EQ(Day(other.m_Profiles[0].m_fValues[0][0]), "........................") << "the second system's hours";
    EXPECT_EQ(other.m_Profiles[1].m_strName, "Res DHW Pump");
    EXPECT_EQ(other.m_Profiles[2].m_strScheduleName, "");
    EXPECT_EQ(other.m_Profiles[3].m_strScheduleName, "") << "minimum outside air -1";

    CWizHourlyProfiles unbuilt;
    // The return value is 1 although nothing is built, so a caller must look at the schedule names
    // to know what the set holds.
    EXPECT_EQ(unbuilt.LoadSystemProfiles(nullptr, 19, 0, 0, 1, 1, 1, 1, 0.0f), 1);
    for (const CSeasonalHourlyProfiles& p : unbuilt.m_Profiles) EXPECT_EQ(p.m_strScheduleName, "");
}

TEST_F(HourlyProfiles, PerimeterInfiltrationRisesNextToOccupancyChanges) {
    CWizSingleEnduseHourlyProfile occupancy;
    // One occupancy step for each day. The expected rise is the step less 0.05: 0.3 gives 0.25,
    // 0.175 gives 0.125 and 0.05 gives nothing.
    const float steps[] = {0.3f, 0.05f, 0.175f};
    for (int d = 0; d < 3; ++d)
        for (int h = 8; h < 16; ++h) occupancy.m_fValues[0][d][h] = steps[d];

    // Without a fan set: 1.0 everywhere, the main wizard's seasons.
    CWizHourlyProfiles set;
    ASSERT_EQ(set.LoadInfiltrationProfiles(nullptr, 19, 0, nullptr, &occupancy, 0.5f, 0), 1);
    EXPECT_EQ(Periods(set.m_Seasons), "1231/0");
    const CSeasonalHourlyProfiles& perimeter = set.m_Profiles[0];
    const CSeasonalHourlyProfiles& core = set.m_Profiles[1];
    EXPECT_EQ(perimeter.m_strScheduleName, "S1 (PSZ) P-Inf Sch");
    EXPECT_EQ(core.m_strScheduleName, "S1 (PSZ) C-Inf Sch");
    EXPECT_EQ(perimeter.m_iDuplicateCheck, 1);
    for (int h = 0; h < kHoursPerDay; ++h) {
        // Occupancy changes between 7 and 8 and between 15 and 16, and the hours on both sides of
        // a change are raised.
        const bool edge = h == 7 || h == 8 || h == 15 || h == 16;
        EXPECT_FLOAT_EQ(perimeter.m_fValues[0][0][h], edge ? 1.25f : 1.0f) << "change 0.3, hour " << h;
        EXPECT_FLOAT_EQ(perimeter.m_fValues[0][1][h], 1.0f) << "change 0.05, hour " << h;
        EXPECT_FLOAT_EQ(perimeter.m_fValues[0][2][h], edge ? 1.125f : 1.0f) << "change 0.175, hour " << h;
        // The core profile does not react to occupancy; without a fan set it stays at 1.0.
        EXPECT_FLOAT_EQ(core.m_fValues[0][0][h], 1.0f);
    }

    // With the fan set: its seasons, and the fan-on multiplier while it runs.
    CWizHourlyProfiles fans;
    fans.LoadSystemProfiles(nullptr, 19, 0, 1, 1, 0, 0, 0, -1.0f);
    CWizHourlyProfiles withFans;
    withFans.LoadInfiltrationProfiles(nullptr, 19, 1, &fans, &occupancy, 0.5f, 0);
    EXPECT_EQ(withFans.m_Profiles[0].m_strName, "S2 (PSZ) P-Inf");
    // Day 4 is the fan day from 8 to 17. The '?' hours are those at 1.0, since only the fan-on
    // multiplier 0.5 counts as on here.
    EXPECT_EQ(Day(withFans.m_Profiles[1].m_fValues[0][4], 0.5f), "????????hhhhhhhhh???????");
    EXPECT_FLOAT_EQ(withFans.m_Profiles[1].m_fValues[0][4][0], 1.0f);

    CWizHourlyProfiles withoutOccupancy;
    // A fan set alone is not enough: without occupancy the perimeter profile is not built.
    withoutOccupancy.LoadInfiltrationProfiles(nullptr, 19, 0, &fans, nullptr, 0.5f, 0);
    EXPECT_EQ(withoutOccupancy.m_Profiles[0].m_strScheduleName, "");
}

TEST_F(HourlyProfiles, ThermostatShiftsConstantPeriodsAndNightVentilation) {
    CWizHourlyProfiles set;
    ASSERT_EQ(set.LoadThermostatProfiles(nullptr, 19, 0, 1, 1, 0, 1), 1);
    const CSeasonalHourlyProfiles& cool = set.m_Profiles[0];
    const CSeasonalHourlyProfiles& heat = set.m_Profiles[1];
    const CSeasonalHourlyProfiles& vent = set.m_Profiles[2];
    EXPECT_EQ(cool.m_strScheduleName, "Sys1 (PSZ) Cool Sch");
    EXPECT_EQ(cool.m_iSetType, kThermostatProfiles);
    EXPECT_EQ(heat.m_strName, "Sys1 (PSZ) Heat");
    // The flag only withholds the schedule name. The profile's name and its values are still
    // filled, which is why the heating hours can be checked below.
    EXPECT_EQ(heat.m_strScheduleName, "") << "heating flag 0";
    EXPECT_EQ(vent.m_strScheduleName, "Sys1 (PSZ) NgtVentT Sch");

    // The constant set point from 7/1 to 8/31 as the added season.
    EXPECT_EQ(Periods(set.m_CoolingSeasons), "630/0 831/1 1231/0");
    EXPECT_EQ(set.m_CoolingSeasons.m_iNumAddedSeasons, 1);
    // Only the cooling list gains the constant period; the heating list and the set's own list
    // keep the plain year.
    EXPECT_EQ(Periods(set.m_HeatingSeasons), "1231/0");
    EXPECT_EQ(Periods(set.m_Seasons), "1231/0");
    EXPECT_EQ(Day(cool.m_fValues[1][3], 78.0f), "hhhhhhhhhhhhhhhhhhhhhhhh");
    // In the added season the night ventilation temperature is the constant 78 itself, without the
    // 5 degrees taken off in the ordinary season.
    EXPECT_EQ(Day(vent.m_fValues[1][0], 78.0f), "hhhhhhhhhhhhhhhhhhhhhhhh");
    EXPECT_EQ(Day(vent.m_fValues[0][0], 80.0f), "hhhhhhhhhhhhhhhhhhhhhhhh") << "85 less 5";

    struct Case {
        const char* what;
        const char* occupied;
    };
    // Opening an hour earlier and closing two later.
    const Case days[] = {
        {"8 to 17 becomes 7 to 19", ".......hhhhhhhhhhhh....."},
        {"1 to 5 becomes 24 to 7", "hhhhhhh................."},
        {"on hour 0", "........................"},
        {"on hour 25", "hhhhhhhhhhhhhhhhhhhhhhhh"},
        {"equal hours", "........................"},
    };
    // Hours 0 and 25 are markers and are not shifted. Equal hours are recognised before the shift:
    // 8 to 8 moved by one and two would otherwise become 7 to 10 and count as occupied.
    for (int d = 0; d < 5; ++d) {
        std::string cooling, heating;
        for (int h = 0; h < kHoursPerDay; ++h) {
            // Occupied hours hold 75 for cooling and 71 for heating, unoccupied ones 85 and 61; a
            // third level shows as '?'.
            cooling += cool.m_fValues[0][d][h] == 75.0f ? 'h' : (cool.m_fValues[0][d][h] == 85.0f ? '.' : '?');
            heating += heat.m_fValues[0][d][h] == 71.0f ? 'h' : (heat.m_fValues[0][d][h] == 61.0f ? '.' : '?');
        }
        EXPECT_EQ(cooling, days[d].occupied) << days[d].what;
        EXPECT_EQ(heating, days[d].occupied) << days[d].what << " (heating, adjusted by 1)";
    }

    // System 2 keeps sixteen more hours: a 9-hour day is occupied all day.
    CWizHourlyProfiles second;
    second.LoadThermostatProfiles(nullptr, 19, 1, 2, 1, 1, 1);
    // Ten hours earlier and six later would turn 8 to 17 into 22 to 23, a single hour. Since 9 +
    // 16 exceeds 24, the whole day has to be taken as occupied instead.
    EXPECT_EQ(Day(second.m_Profiles[0].m_fValues[0][0], 74.0f), "hhhhhhhhhhhhhhhhhhhhhhhh");
    // Indexes 11 to 14 are unoccupied and show as '?' because their level is neither 74 nor 0.
    EXPECT_EQ(Day(second.m_Profiles[0].m_fValues[0][1], 74.0f), "hhhhhhhhhhh????hhhhhhhhh") << "1 to 5 becomes 15 to 11";
    EXPECT_EQ(second.m_Profiles[2].m_strScheduleName, "") << "no temperature difference for system 2";

    CWizHourlyProfiles off;
    off.LoadThermostatProfiles(nullptr, 19, 0, 1, 0, 0, 1);
    // With the cooling and heating flags both 0, night ventilation is left out too.
    for (const CSeasonalHourlyProfiles& p : off.m_Profiles) EXPECT_EQ(p.m_strScheduleName, "");
}

TEST_F(HourlyProfiles, PrimaryLoops) {
    CWizHourlyProfiles set;
    // The loop number is also the slot in the set. Both loops go into the same set, so the second
    // call must leave the first one's slot alone, and loop 0 is refused.
    ASSERT_EQ(set.LoadPrimaryLoopProfiles(1, 1.0f, "CHW Loop", "CHW Loop Sch"), 1);
    ASSERT_EQ(set.LoadPrimaryLoopProfiles(2, 0.8f, "HW Loop", "HW Loop Sch"), 1);
    EXPECT_EQ(set.LoadPrimaryLoopProfiles(0, 1.0f, "Other", "Other Sch"), 0);
    const CSeasonalHourlyProfiles& chilled = set.m_Profiles[1];
    EXPECT_EQ(chilled.m_strScheduleName, "CHW Loop Sch");
    EXPECT_EQ(chilled.m_iDuplicateCheck, 1);
    EXPECT_EQ(chilled.m_iSetType, kHotWaterOrPrimaryLoopProfiles);
    EXPECT_EQ(chilled.m_iIndex, 1);
    // Unlike the system fan, a loop with equal on and off hours stands still.
    EXPECT_EQ(Day(chilled.m_fValues[0][0]), "........................") << "equal hours: no operation";
    EXPECT_EQ(Day(chilled.m_fValues[1][0]), "hhhhhhhhhhhhhhhhhhhhhhhh") << "on hour 25";
    // The given 0.8 is the running value, from hour 20 past midnight to hour 4.
    EXPECT_EQ(Day(set.m_Profiles[2].m_fValues[0][0], 0.8f), "hhhh................hhhh");
    EXPECT_EQ(set.m_Profiles[0].m_strScheduleName, "");
}

TEST_F(HourlyProfiles, BuildingEndUsesAndTheInvalidCategory) {
    plat::RecordingMessageSink sink;
    // Declared after the sink it points to, so it is destroyed first and the sink outlives its
    // use.
    plat::ScopedMessageSink scope(&sink);
    CWizHourlyProfiles invalid;
    EXPECT_EQ(invalid.LoadProfiles(nullptr, 3, "Bldg "), 0);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"CWizHourlyProfiles::LoadProfiles() Error:  Invalid Profile Category."});

    // The clinic's occupancy and lighting come per activity area (7, 8).
    CWizHourlyProfiles clinic;
    EXPECT_EQ(clinic.LoadProfiles(nullptr, 0, "Bldg "), 1);
    EXPECT_EQ(clinic.m_iSetType, kBuildingEnduseProfiles);
    for (const CSeasonalHourlyProfiles& p : clinic.m_Profiles) EXPECT_EQ(p.m_strScheduleName, "");

    // A shape number naming no ShapeWiz object, or one without values,
    // leaves zeros.
    for (const char* shape : {"2", "1", "0", "-3", "1e30"}) {
        LoadBuildingText(std::string("OBJECT MainWiz \"M\"\n  NumSeasons = 1\nOBJECT ShapeWiz \"Blank\"\n"
                                     "OBJECT ShellWiz \"S\"\n  PreventDupComps = 0\n  ModelEnduse = 1\n"
                                     "  ILtModelInputs = 2\n  ILShape = ") +
                         shape + "\n");
        CWizHourlyProfiles set;
        set.LoadProfiles(nullptr, 0, "Bldg ");
        const CSeasonalHourlyProfiles& lighting = set.m_Profiles[1];
        EXPECT_EQ(lighting.m_strName, "Bldg InsLt") << shape;
        // The schedule keeps its name even when the shape cannot be read, so the profile still
        // counts as built, with zeros.
        EXPECT_EQ(lighting.m_strScheduleName, "Bldg InsLt Sch") << shape;
        EXPECT_EQ(lighting.m_iDuplicateCheck, 0);
        EXPECT_EQ(lighting.m_iIndex, 1);
        EXPECT_EQ(Day(lighting.m_fValues[0][0]), "........................") << shape;
    }
    // Still the one message from the invalid category: unusable shapes are passed over silently.
    EXPECT_EQ(sink.Texts().size(), 1u);
}

// Needs a database that holds the day shapes' 24 values and a shape per season.
TEST(HourlyProfilesShapes, DayShapesByPercent) {
    // An empty building is loaded first so that the element counts can be asked for.
    LoadBuildingText("");
    if (!DatabaseHoldsElements("ShapeWiz", "FinalMon", 24) || !DatabaseHoldsElements("ShellWiz", "ILShape", 2))
        GTEST_SKIP() << "the database holds one element of the day shapes";
    // Shape values are percentages. ILShape holds one shape number for each season: 2 picks the
    // second ShapeWiz object, Office Lights, for season 0, and 0 picks none for season 1.
    LoadBuildingText(R"(OBJECT MainWiz "M"
  NumSeasons = 2
OBJECT ShapeWiz "Unused"
OBJECT ShapeWiz "Office Lights"
  FinalMon[0] = 10 10 10 10 10 10 10 50 90 90 90 90 90 90 90 90 90 50 20 10 10 10 10 10
  FinalCDD[0] = 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100
OBJECT ShellWiz "S"
  ModelEnduse = 1
  ILtModelInputs = 2
  ILShape[0] = 2 0
)");
    CWizHourlyProfiles set;
    set.LoadProfiles(nullptr, 0, "Bldg ");
    const CSeasonalHourlyProfiles& lighting = set.m_Profiles[1];
    // Day 0 is Monday, so its first value 10 becomes 0.1 and the ninth, 90, becomes 0.9.
    EXPECT_FLOAT_EQ(lighting.m_fValues[0][0][0], 0.1f);
    EXPECT_FLOAT_EQ(lighting.m_fValues[0][0][8], 0.9f);
    EXPECT_FLOAT_EQ(lighting.m_fValues[0][9][23], 1.0f) << "the cooling design day";
    EXPECT_EQ(lighting.m_fValues[0][1][8], 0.0f) << "no Tuesday values";
    EXPECT_EQ(lighting.m_fValues[1][0][8], 0.0f) << "shape 0 in the second season";
    // This test has no fixture to clear the database for it.
    NorvikStandIn_Clear();
}

TEST(HourlyProfileBlocks, WeightedProfileAndBlockCopy) {
    CSeasonalHourlyProfiles ones, peak;
    // 960 is 4 seasons of 10 days of 24 hours, filled as one run of floats.
    std::fill(&ones.m_fValues[0][0][0], &ones.m_fValues[0][0][0] + 960, 1.0f);
    peak.m_fValues[1][2][3] = 2.0f;
    // The null entry ends the list. The weights have no end mark of their own, so there must be
    // one for each source before the null.
    const CSeasonalHourlyProfiles* sources[] = {&ones, &peak, nullptr};
    const float weights[] = {0.25f, 0.5f};
    CSeasonalHourlyProfiles mixed;
    // Set beforehand to show that building the mix resets it.
    mixed.m_iDuplicateCheck = 1;
    std::string name;
    ASSERT_EQ(mixed.BuildWeightedProfile("ExWg", "Cook", name, weights, sources), 1);
    EXPECT_EQ(name, "ExWg Cook Sch");
    EXPECT_EQ(mixed.m_strName, "ExWg Cook");
    EXPECT_EQ(mixed.m_iDuplicateCheck, 0);
    EXPECT_EQ(mixed.m_iSetType, -1);
    // Weights are used as given and not scaled to a sum of 1: 0.25 * 1 + 0.5 * 0 is 0.25, and
    // where the peak is 2 the sum is 0.25 + 1.0.
    EXPECT_FLOAT_EQ(mixed.m_fValues[0][0][0], 0.25f);
    EXPECT_FLOAT_EQ(mixed.m_fValues[1][2][3], 1.25f);
    // An empty prefix leaves no leading blank in the name.
    ASSERT_EQ(mixed.BuildWeightedProfile("", "Cook", name, weights, sources), 1);
    EXPECT_EQ(name, "Cook Sch");

    // With no source at all the call fails and also empties the name left from the call before.
    const CSeasonalHourlyProfiles* none[] = {nullptr};
    EXPECT_EQ(mixed.BuildWeightedProfile("ExWg", "Cook", name, weights, none), 0);
    EXPECT_EQ(name, "");

    CWizHourlyProfiles set;
    // The very last value of the block, so a copy that stops short would be noticed.
    set.m_Profiles[0].m_fValues[3][9][23] = 0.7f;
    CWizSingleEnduseHourlyProfile block;
    CopyHourlyProfileBlock(block, set, 0);
    EXPECT_FLOAT_EQ(block.m_fValues[3][9][23], 0.7f);
    // The set holds 0 here, so a copy made for slot 7 or -1 would wipe out the 5.
    block.m_fValues[0][0][0] = 5.0f;
    CopyHourlyProfileBlock(block, set, 7);
    CopyHourlyProfileBlock(block, set, -1);
    EXPECT_FLOAT_EQ(block.m_fValues[0][0][0], 5.0f);
}

}  // namespace
