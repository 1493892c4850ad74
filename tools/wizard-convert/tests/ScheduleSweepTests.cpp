// Schedules and systems of the whole building: buildings whose dates, systems
// and plants once lost schedules or named ones never written, each through the
// whole-file check (every annual schedule covers the year once; every
// schedule and loop a keyword names is in the file), with what each case adds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// The season end dates of a wizard schedule; no second-season end: one
// season. Empty texts: no dates at all.
struct Dates {
    std::string firstEnd, secondEnd, yearEnd;
};
const Dates kSeasons2026{"2026-03-31", "2026-09-30", "2026-12-31"};

std::string DateLines(const Dates& d) {
    if (d.yearEnd.empty()) return "";
    if (d.secondEnd.empty()) return "  SchHaveSecSeas[0] = 0\n  SchSeas1End[0] = " + d.yearEnd + "\n";
    return "  SchHaveSecSeas[0] = 1\n  SchSeas1End[0] = " + d.firstEnd + " " + d.yearEnd +
           "\n  SchSecSeasEnd[0] = " + d.secondEnd + "\n";
}

// The hall's schedule: offices open 8 to 18 on weekdays, 10 to 14 on
// weekends; in the second season 7 to 19 every day.
std::string ShellSchedule(const Dates& d) {
    return "  OccupDensity[0] = 200\n  UnoccOccup[0] = 5\n  UnoccLights[0] = 10\n  UnoccPlugLds[0] = 20\n" +
           DateLines(d) +
           "  SchedDayFlag1[0] = 0 1 0\n  SchedDayAssign1[0] = 0 0 0 0 0 1 1 1 0 0\n  SchedOpen1[0] = 8 10\n"
           "  SchedClose1[0] = 18 14\n  SchedOccupPct1[0] = 90 40\n  SchedLightPct1[0] = 80 40\n"
           "  SchedEquipPct1[0] = 70 30\n  SchedDayFlag2[0] = 0 0 0\n  SchedOpen2[0] = 7\n  SchedClose2[0] = 19\n"
           "  SchedOccupPct2[0] = 80\n  SchedLightPct2[0] = 70\n  SchedEquipPct2[0] = 60\n";
}

// One packaged single-zone system with its set points (cooling occupied and
// unoccupied, heating occupied and unoccupied) and its fan schedule.
struct System {
    explicit System(std::string systemName) : name(std::move(systemName)) {}
    std::string name;
    int type = 19;
    int perWhat = 1;
    float cool[2] = {75, 82}, heat[2] = {70, 60};
    std::string extra;
};

std::string SystemObject(const System& s, const Dates& d) {
    auto number = [](float v) { return std::to_string(static_cast<int>(v)); };
    return "OBJECT HVACWiz \"" + s.name + "\"\n  Name = \"" + s.name +
           "\" !\n  HVACSysType[0] = 1\n  SystemType[0] = " + std::to_string(s.type) +
           "\n  CoolSource[0] = 1\n  HeatSource[0] = 1\n  SystemPerWhat[0] = " + std::to_string(s.perWhat) +
           "\n  VentMethod[0] = 0\n  ZoneFanPwrInput[0] = 0\n  ZoneVentAdjFrac[0] = 1\n  OSAMultiplier[0] = 1\n"
           "  EnableDuctLosses[0] = 0\n  ModelDuctLosses[0] = 0\n  VexlReturnAirPath[0] = 0\n"
           "  CreateCoolTempSch[0] = 1\n  CreateHeatTempSch[0] = 1\n  CoolOccTemp[0] = " +
           number(s.cool[0]) + "\n  CoolUnoccTemp[0] = " + number(s.cool[1]) +
           "\n  HeatOccTemp[0] = " + number(s.heat[0]) + "\n  HeatUnoccTemp[0] = " + number(s.heat[1]) +
           "\n  HeatTempAdj[0] = 0\n" + DateLines(d) +
           "  SchedDayFlag1[0] = 0 1 0\n  SchedDayAssign1[0] = 0 0 0 0 0 1 1 1 0 0\n  SchedOn1[0] = 7 9\n"
           "  SchedOff1[0] = 19 15\n  SchedDayFlag2[0] = 0 0 0\n  SchedOn2[0] = 6\n  SchedOff2[0] = 20\n"
           "  Sys1FanOnSeas1[0] = 7 7 7 7 7 9 9 9 7 7\n  Sys1FanOffSeas1[0] = 19 19 19 19 19 15 15 15 19 19\n" +
           s.extra;
}

class ScheduleSweep : public Entry {
protected:
    // The hall with its schedule, served by the given systems (the first
    // serves the hall's zone group); the shell's dates and the systems'.
    std::string Hall(const Dates& shellDates, const std::vector<System>& systems, const Dates& systemDates,
                     const std::string& mainWiz = "") {
        std::string text = SmallBuilding(mainWiz);
        text = text.substr(0, text.find("OBJECT HVACWiz \"Hall Unit\"\n"));
        text = Replaced(text, "OBJECT ShellWiz \"Hall\"\n", "OBJECT ShellWiz \"Hall\"\n" + ShellSchedule(shellDates));
        // No zone group counts as residential: its infiltration follows the fan.
        text = Replaced(text, "  MinResVentFrac = 0\n", "  MinResVentFrac = 0.5\n");
        text = Replaced(text, "AssignedSystem = @HVACWiz:\"Hall Unit\"",
                        "AssignedSystem = @HVACWiz:\"" + systems.front().name + "\"");
        for (const System& s : systems) text += SystemObject(s, systemDates);
        return text;
    }
    std::string Hall(const Dates& dates, const std::string& mainWiz = "") {
        return Hall(dates, {System{"Hall Unit"}}, dates, mainWiz);
    }
};

// The values of every day of an annual schedule of the file.
std::set<float> ScheduleValues(const std::vector<ScheduleCommand>& commands, const std::string& annual) {
    std::set<float> values;
    auto find = [&](const std::string& name, const char* kind) -> const ScheduleCommand* {
        for (const ScheduleCommand& c : commands)
            if (c.name == name && c.kind == kind) return &c;
        return nullptr;
    };
    const ScheduleCommand* schedule = find(annual, "SCHEDULE-QZ");
    if (!schedule) return values;
    for (const std::string& weekName : ListItems(schedule->Value("WEEK-SCHEDULES"))) {
        const ScheduleCommand* week = find(weekName.substr(1, weekName.size() - 2), "WEEK-SCHEDULE-QZ");
        if (!week) continue;
        for (const std::string& dayName : ListItems(week->Value("DAY-SCHEDULES")))
            if (const ScheduleCommand* day = find(dayName.substr(1, dayName.size() - 2), "DAY-SCHEDULE-QZ"))
                for (const std::string& v : ListItems(day->Value("VALUES"))) values.insert(std::stof(v));
    }
    return values;
}

// Dates past the 32-bit seconds, and 29 February, convert as the same
// calendar days of another year do; the year is covered to 12/31 whatever
// the last date; a system or plant without dates names no schedule.
TEST_F(ScheduleSweep, DatesAndSystemsConvertToSchedulesThatCoverTheYear) {
    const std::string base = ConvertChecked(Hall(kSeasons2026));
    ASSERT_TRUE(Has(base, "\"Hall Occ Sch\" = SCHEDULE-QZ")) << base;
    EXPECT_TRUE(Has(base, "\"Hall Sys1 Cool Sch\" = SCHEDULE-QZ"));
    EXPECT_TRUE(Has(base, "\"Hall Sys1 Infil Sch\" = SCHEDULE-QZ"));
    EXPECT_TRUE(Has(base, "\"Sys1 (PSZ) Fan Sch\" = SCHEDULE-QZ"));
    EXPECT_TRUE(Has(base, "   FAN-SCHEDULE     = \"Sys1 (PSZ) Fan Sch\""));

    // Past 2038 the same days give the same file.
    EXPECT_EQ(ConvertChecked(Hall({"2040-03-31", "2040-09-30", "2040-12-31"})), base);

    // 29 February is 28 February, in a leap analysis year and a common one.
    for (const char* year : {"2028", "2027"}) {
        SCOPED_TRACE(year);
        const std::string main = std::string("  AnalysisYear = ") + year + "\n";
        const std::string leap = ConvertChecked(Hall({"2028-02-29", "2028-09-30", "2028-12-31"}, main));
        EXPECT_EQ(leap, ConvertChecked(Hall({"2028-02-28", "2028-09-30", "2028-12-31"}, main)));
        EXPECT_TRUE(Has(leap, "   MONTH            = ( 2, 9, 12 )\r\n   DAY              = ( 28, 30, 31 )"));
    }

    // A year end of 30 November: the last period runs on to 12/31, said once
    // per schedule.
    LoadText(Hall({"", "", "2026-11-30"}));
    const auto result = Run();
    EXPECT_EQ(result.result, 1);
    EXPECT_TRUE(Has(result.messages,
                    "Warning:  The wizard dates of schedule 'Hall Occ Sch' do not end the year on "
                    "12/31; its last period was extended to 12/31."))
        << result.messages;
    FileCheck check;
    check.Run(Output());
    EXPECT_EQ(check.problems, std::vector<std::string>{});
    NorvikStandIn_Clear();

    // The night cycle's minimum air is a schedule of its own, beside the
    // fan's.
    System nightCycle{"Hall Unit"};
    nightCycle.extra = "  CollectFanNtCycl[0] = 1\n  FanNightCycleOpt[0] = 3\n  FanNightCycleCtrl[0] = 1\n";
    const std::string cycled = ConvertChecked(Hall(kSeasons2026, {nightCycle}, kSeasons2026));
    EXPECT_TRUE(Has(cycled, "   FAN-SCHEDULE     = \"Sys1 (PSZ) Fan Sch\"\r\n"));
    EXPECT_TRUE(Has(cycled, "   MIN-AIR-SCH      = \"Sys1 (PSZ) NCyc Sch\"\r\n"));
    const std::vector<ScheduleCommand> commands = ScheduleCommands(cycled);
    EXPECT_EQ(ScheduleValues(commands, "Sys1 (PSZ) Fan Sch"), (std::set<float>{0, 1}));
    EXPECT_EQ(ScheduleValues(commands, "Sys1 (PSZ) NCyc Sch"), (std::set<float>{-999, 0}));

    // No dates: no schedule is written, and none is named, the fan's and
    // the night cycle's included.
    const std::string undated = ConvertChecked(Hall({}, {nightCycle}, {}));
    EXPECT_FALSE(Has(undated, "FAN-SCHEDULE"));
    EXPECT_FALSE(Has(undated, "MIN-AIR-SCH"));
    EXPECT_FALSE(Has(undated, "= SCHEDULE-QZ\r\n   TYPE             = FRACTION"));
    ConvertChecked(ReadFile(kFixtures + "reference.nvk"));
}

// The dates are calendar days: the file is the same whatever time zone the
// conversion runs in.
TEST_F(ScheduleSweep, TheFileIsTheSameInEveryTimeZone) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    std::vector<std::string> files;
    for (const char* zone : {"UTC0", "<-05>5", "<+09>-9"}) {
        setenv("TZ", zone, 1);
        tzset();
        files.push_back(ConvertChecked(Hall(kSeasons2026)));
    }
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_TRUE(Has(files[0], "   MONTH            = ( 3, 9, 12 )\r\n   DAY              = ( 31, 30, 31 )"));
    EXPECT_EQ(files[1], files[0]) << "west of UTC";
    EXPECT_EQ(files[2], files[0]) << "east of UTC";
}

// With two systems, each zone group's thermostats and infiltration follow
// the system that serves it, not the one read last.
TEST_F(ScheduleSweep, EachZoneGroupTakesItsOwnSystemsSetPoints) {
    System office{"Office Unit"};
    System lobby{"Lobby Unit"};
    lobby.type = 7;  // unit heaters: no fan for the infiltration to follow
    lobby.cool[0] = 70, lobby.cool[1] = 90, lobby.heat[0] = 68, lobby.heat[1] = 55;
    std::string text = Hall(kSeasons2026, {office, lobby}, kSeasons2026);
    text = Replaced(text, "  GroundZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n",
                    "  GroundZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Lobby Area\"\n");
    text = Replaced(text, "  TopAboveZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n",
                    "  TopAboveZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Lobby Area\"\n");
    text = Replaced(text, "    TotalArea = 5000\n", "    TotalArea = 2500\n");
    text = Replaced(text, "\nOBJECT HVACWiz \"Office Unit\"",
                    "  CHILD ZnGrpWiz \"Lobby Area\"\n    UnqShortName = \"Lobby\"\n    TotalArea = 2500\n"
                    "    ActAreaPct[0] = 100\n    AssignedSystem = @HVACWiz:\"Lobby Unit\"\n"
                    "\nOBJECT HVACWiz \"Office Unit\"");
    const std::string out = ConvertChecked(text);
    const std::vector<ScheduleCommand> commands = ScheduleCommands(out);
    EXPECT_EQ(ScheduleValues(commands, "Hall Sys1 Cool Sch"), (std::set<float>{75, 82})) << out;
    EXPECT_EQ(ScheduleValues(commands, "Hall Sys1 Heat Sch"), (std::set<float>{60, 70}));
    EXPECT_EQ(ScheduleValues(commands, "Lobby Sys1 Cool Sch"), (std::set<float>{70, 90}));
    EXPECT_EQ(ScheduleValues(commands, "Lobby Sys1 Heat Sch"), (std::set<float>{55, 68}));
    EXPECT_TRUE(ScheduleValues(commands, "Hall Sys1 Infil Sch").count(0.5f)) << "the office fan halves it";
    EXPECT_FALSE(ScheduleValues(commands, "Lobby Sys1 Infil Sch").count(0.5f));
    // Each zone names its own group's thermostat.
    std::string system;
    for (const ScheduleCommand& c : commands) {
        if (c.kind == "SYSTEM") system = c.name;
        if (c.kind != "ZONE" || c.Value("COOL-TEMP-SCH").empty()) continue;
        const bool lobbyZone = Has(c.Value("COOL-TEMP-SCH"), "Lobby");
        EXPECT_EQ(lobbyZone, system.rfind("Sys2", 0) == 0) << c.name << " under " << system;
    }
}

// A plant that names loops no boiler or condenser writes, systems and
// plants without dates, and end-use detail with and without seasons: every
// name a keyword gives is in the file.
TEST_F(ScheduleSweep, KeywordsNameOnlyWhatTheFileWrites) {
    const std::string plant =
        "OBJECT PrimWiz \"Plant\"\n  HaveChiller = 1\n  HaveBoiler = 0\n  HaveWaterCond = 0\n  ChillerType[0] = 3\n"
        "  ChillerCount[0] = 1\n  AssignHWToChlr[0] = 1\n  CondenserType[0] = 1\n  CHWSysOperation = 4\n"
        "  CHWSysControl = 1\n  CHWSysSetpoint = 44\n";
    System loops{"Hall Unit"};
    loops.extra =
        "  SysCHWLoop[0] = \"Chilled Water Loop\"\n  SysHWLoop[0] = \"Hot Water Loop\"\n"
        "  SysCWLoop[0] = \"Condenser Water Loop\"\n";
    for (const bool dated : {true, false}) {
        SCOPED_TRACE(dated ? "dated" : "no dates");
        const Dates dates = dated ? kSeasons2026 : Dates{};
        LoadText(Hall(dates, {loops}, dates) + plant);
        const auto result = Run();
        EXPECT_EQ(result.result, 1);
        const std::string out = Output();
        FileCheck check;
        check.Run(out);
        EXPECT_EQ(check.problems, std::vector<std::string>{});
        EXPECT_TRUE(Has(out, "   CHW-LOOP         = \"Chilled Water Loop\"")) << out;
        EXPECT_FALSE(Has(out, "\"Hot Water Loop\""));
        EXPECT_FALSE(Has(out, "\"Condenser Water Loop\""));
        EXPECT_TRUE(Has(result.messages,
                        "Warning:  HW-LOOP names 'Hot Water Loop', which the input file does not "
                        "define; keywords naming it are left out."))
            << result.messages;
        EXPECT_EQ(Count(result.messages, "'Hot Water Loop'"), 1u);
        NorvikStandIn_Clear();
    }

    // End-use detail: the building's occupancy shape, with and without the
    // seasons its schedules need.
    const std::string shape =
        "OBJECT ShapeWiz \"Day\"\n  FinalMon[0] = 0 0 0 0 0 0 10 50 90 90 90 90 90 90 90 90 90 "
        "50 10 0 0 0 0 0\n";
    for (const bool seasons : {true, false}) {
        SCOPED_TRACE(seasons ? "with NumSeasons" : "without NumSeasons");
        std::string text = Hall(kSeasons2026,
                                std::string("  EnduseDetails = 1\n") + (seasons ? "  NumSeasons = 1\n" : ""));
        text = Replaced(text, "OBJECT ShellWiz \"Hall\"\n",
                        "OBJECT ShellWiz \"Hall\"\n  ModelEnduse[0] = 1 0 1 0 0 0 0 1\n  OccModelInputs = 1\n"
                        "  ILtModelInputs = 1\n  OffModelInputs = 1\n  OccShape[0] = 1\n  ILShape[0] = 1\n"
                        "  OEShape[0] = 1\n  OEElecIntens[0] = 1\n");
        const std::string out = ConvertChecked(text + shape);
        EXPECT_EQ(Has(out, "   PEOPLE-SCHEDULE  = \"Bldg Occup Sch\""), seasons) << out;
        EXPECT_EQ(Has(out, "   INF-SCHEDULE     = \"ZG0-S1 (PSZ) P-Inf Sch\""), seasons);
    }
}

// A per-zone system models its duct losses in the zone's plenum.
TEST_F(ScheduleSweep, PerZoneSystemsKeepTheirDuctLosses) {
    System perZone{"Hall Unit"};
    perZone.perWhat = 0;
    perZone.extra =
        "  EnableDuctLosses[0] = 1\n  ModelDuctLosses[0] = 1\n  DuctAirLoss[0] = 5\n"
        "  DuctAirLossOA[0] = 0\n  DuctDeltaT[0] = 2\n";
    std::string text = Hall(kSeasons2026, {perZone}, kSeasons2026);
    text = Replaced(text, "  EnableDuctLosses[0] = 0\n  ModelDuctLosses[0] = 0\n", "");
    text = Replaced(
        text, "  POLYGON 0 1  0 0 50 0 50 50 0 50\n  POLYGON 1 1  50 0 100 0 100 50 50 50\n",
        "  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n  POLYGON 1 1 PLENUMS 0 1  50 0 100 0 100 50 50 50\n");
    const std::string out = ConvertChecked(text);
    int systems = 0;
    for (const ScheduleCommand& c : ScheduleCommands(out)) {
        if (c.kind != "SYSTEM") continue;
        ++systems;
        EXPECT_EQ(c.Value("DUCT-AIR-LOSS"), "0.05") << c.name;
        EXPECT_EQ(c.Value("DUCT-DT"), "2") << c.name;
        EXPECT_TRUE(Has(c.Value("DUCT-ZONE"), "Pl Zn")) << c.name;
    }
    EXPECT_EQ(systems, 2) << out;
}

// A zone group that no system serves is named; with none served the
// conversion stops and leaves no file.
TEST_F(ScheduleSweep, AZoneGroupWithoutASystemIsNamed) {
    LoadText(Replaced(ReadFile(kFixtures + "reference.nvk"), "    AssignedSystem = @HVACWiz:\"Packaged Units\"\n", ""));
    auto result = Run();
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(Has(result.messages,
                    "Warning:  Zone group 'Office Area' of shell 'Office Shell' is served by no HVAC "
                    "system; its spaces and zones are not written."))
        << result.messages;
    EXPECT_TRUE(Has(result.messages,
                    "Error:  No zone group is served by an HVAC system; the input file would hold no "
                    "SPACE."));
    EXPECT_FALSE(fs::exists(InputPath()));
    NorvikStandIn_Clear();

    // One zone group of two: the other is written.
    std::string text = Hall(kSeasons2026);
    text = Replaced(text, "  GroundZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n",
                    "  GroundZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Store Area\"\n");
    text = Replaced(text, "\nOBJECT HVACWiz \"Hall Unit\"",
                    "  CHILD ZnGrpWiz \"Store Area\"\n    UnqShortName = \"Store\"\n    TotalArea = 2500\n"
                    "    ActAreaPct[0] = 100\n\nOBJECT HVACWiz \"Hall Unit\"");
    LoadText(text);
    result = Run();
    EXPECT_EQ(result.result, 1);
    EXPECT_TRUE(Has(result.messages, "Warning:  Zone group 'Store Area' of shell 'Hall' is served by no HVAC system"))
        << result.messages;
    EXPECT_TRUE(Has(Output(), "= SPACE\r\n"));
}

}  // namespace
