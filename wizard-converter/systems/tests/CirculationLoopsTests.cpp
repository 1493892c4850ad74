#include <string>
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/systems/tests/PlantTest.h"

namespace {

class CirculationLoops : public PlantTest {
protected:
    // The schedules the loops name are written before them.
    CirculationLoops() { earlier = {"CHW Loop Oper", "DHW Pump Sched", "Offices Occ Sch"}; }
    // The arguments of one call. Left alone they describe a scheduled chilled water loop of engine
    // version 2 with the full flow, no names and no hot water object, so a test sets just what it
    // is about.
    struct Loop {
        int kind = 0;
        int engineVersion = 2;
        int scheduled = 1;
        float fraction = 1.0f;
        const char* loopName = nullptr;
        const char* pumpName = nullptr;
        float hotWaterUse = -1.0f;
        const char* processSchedule = nullptr;
        const char* lossZone = nullptr;
        int dhwIndex = -1;
    };

    // The loop's bytes; result receives what the writer answered.
    std::string WriteLoop(const Loop& loop, int* result = nullptr, CLoopZoneGroupSearch* zoneGroups = nullptr) {
        // The writer runs inside the callback, since the output file exists only there; its answer
        // is carried out through result. Passing no zone groups tests a loop without a search for
        // them.
        return Write([&](CVexlOutputFile& f) {
            const int r = WriteCirculationLoops({.file = f,
                                                 .loopKind = loop.kind,
                                                 .engineVersion = loop.engineVersion,
                                                 .zoneGroups = zoneGroups,
                                                 .residentialLoopNames = residentialLoops,
                                                 .scheduled = loop.scheduled,
                                                 .flowFraction = loop.fraction,
                                                 .loopName = loop.loopName,
                                                 .pumpName = loop.pumpName,
                                                 .hotWaterUse = loop.hotWaterUse,
                                                 .processScheduleName = loop.processSchedule,
                                                 .lossZoneName = loop.lossZone,
                                                 .dhwIndex = loop.dhwIndex});
            if (result) *result = r;
        });
    }

    // One zone group of hot water system 0 on ZnGrpWiz object 0, its hot
    // water profiles 1 and 2 flat at 0.5 and 0.25.
    void AddOfficeZoneGroup() {
        // Both indices are 0, so the group belongs to the hot water object that the tests address
        // with dhwIndex 0.
        zoneGroups.assignments.AllocateAASpaces(1);
        CQzWizAASpace& space = zoneGroups.assignments.m_pAASpaces[0];
        space.m_iHotWaterSystem = 0;
        space.m_iObjectIndex = 0;
        space.m_fOccupants = 12.0f;
        for (int profile = 1; profile <= 2; ++profile) {
            // Fills the whole array through a pointer to its first element, so the profiles are
            // flat over all seasons, days and hours and the order of the dimensions does not
            // matter.
            float* values = &space.m_HotWaterProfiles[profile].m_fValues[0][0][0];
            const size_t count = sizeof(space.m_HotWaterProfiles[profile].m_fValues) / sizeof(float);
            for (size_t v = 0; v < count; ++v) values[v] = profile == 1 ? 0.5f : 0.25f;
        }
        // The name is also among the schedules written earlier, so a loop that refers to it finds
        // it defined.
        zoneGroups.occupancyNames = {"Offices Occ Sch"};
    }

    // Receives the names of residential loops from the writer; other loops must leave it alone.
    std::vector<std::string> residentialLoops;
    OneShellZoneGroups zoneGroups;
};

// Compares whole outputs of the plant loops. The second case differs in having no operation
// schedule, which must take the reference to it out as well.
TEST_F(CirculationLoops, PlantLoopGoldenFiles) {
    struct Case {
        const char* fixture;
        const char* golden;
        int kind;
        int scheduled;
    };
    const Case cases[] = {
        {"chilled-water-loop.nvk", "chilled-water-loop.vexl", kChilledWaterLoop, 1},
        // No operation schedule written: no COOLING-SCHEDULE.
        {"chilled-water-no-pump.nvk", "chilled-water-no-pump.vexl", kChilledWaterLoop, 0},
        {"condenser-loop.nvk", "condenser-loop.vexl", kCondenserWaterLoop, 1},
    };
    for (const Case& c : cases) {
        LoadBuilding(std::string("plant/") + c.fixture);
        Loop loop;
        loop.kind = c.kind;
        loop.scheduled = c.scheduled;
        // Starts at a value the test does not accept, so a writer that was never reached shows up
        // as a failure.
        int result = -1;
        EXPECT_EQ(WriteLoop(loop, &result), PlantFile(c.golden)) << c.fixture;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(messages, "") << c.fixture;
    }
}

// The fullest hot water case: a shell process schedule, a zone group with its own profiles and a
// golden file for everything written from them.
TEST_F(CirculationLoops, HotWaterLoopWithZoneGroupProcessSchedules) {
    LoadBuilding("plant/hot-water-loop.nvk");
    AddOfficeZoneGroup();
    Loop loop;
    loop.kind = kNonResidentialHotWaterLoop;
    loop.processSchedule = "Clinic DHW Proc Sch";
    loop.dhwIndex = 0;
    int result = -1;
    EXPECT_EQ(WriteLoop(loop, &result, &zoneGroups), PlantFile("hot-water-loop.vexl"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messages, "");
    // The final loop name is stored back in the DHWWiz object: 28 characters of component name and
    // " Lp" make 31. Commands written later can read it from there.
    EXPECT_NE(std::string(NorvikStandIn_WriteBacks()).find("DHWWiz DHWCircLoopName[0] 0 7 \"Northwing Domestic Hot Water Lp\""),
              std::string::npos)
        << NorvikStandIn_WriteBacks();
    // A non-residential loop must not enter the residential list.
    EXPECT_TRUE(residentialLoops.empty());
}

// The first two cases differ in the engine version alone, so their golden files show the two
// dialects for the same building and flow fraction.
TEST_F(CirculationLoops, SystemAndSecondaryLoopGoldenFiles) {
    struct Case {
        int kind;
        int engineVersion;
        float fraction;
        const char* loopName;
        const char* golden;
    };
    const Case cases[] = {
        {kSystemHotWaterLoop, 2, 0.25f, "Sys 1 DHW Loop", "system-hot-water-v2.vexl"},
        {kSystemHotWaterLoop, 1, 0.25f, "Sys 1 DHW Loop", "system-hot-water-v1.vexl"},
        {kSecondaryHotWaterLoop, 2, 1.0f, "Sec HW Loop", "secondary-hot-water.vexl"},
    };
    for (const Case& c : cases) {
        LoadBuilding("plant/system-hot-water.nvk");
        // The list outlives a case, so without this the names of the per-system loops before it
        // would still be there for the secondary loop, which expects none.
        residentialLoops.clear();
        Loop loop;
        loop.kind = c.kind;
        loop.engineVersion = c.engineVersion;
        loop.fraction = c.fraction;
        loop.loopName = c.loopName;
        loop.hotWaterUse = 1.5f;
        loop.dhwIndex = 0;
        int result = -1;
        EXPECT_EQ(WriteLoop(loop, &result), PlantFile(c.golden)) << c.golden;
        EXPECT_EQ(result, 1);
        // The per-system loop takes the residential side.
        EXPECT_EQ(residentialLoops, c.kind == kSystemHotWaterLoop ? std::vector<std::string>{"Sys 1 DHW Loop"}
                                                                  : std::vector<std::string>{});
    }
    EXPECT_EQ(messages, "");
}

// The pump count is scaled by the flow fraction and made whole: 3 x 0.25 = 0.75 gives 1, 3 x 0.5 =
// 1.5 gives 2 and the full fraction keeps 3.
TEST_F(CirculationLoops, PumpNumberAndMotorEfficiency) {
    struct Case {
        float fraction;
        int motorClass;
        const char* expected;
    };
    // A known motor class is written as its symbol and hides the efficiency of 91 that the
    // building also gives. Class 99 has no symbol, so the efficiency goes out as the fraction
    // 0.91.
    const Case cases[] = {
        {0.25f, 2, "   NUMBER           = 1\r\n   MOTOR-CLASS      = HI-EFF\r\n   ..\r\n"},
        {0.5f, 2, "   NUMBER           = 2\r\n   MOTOR-CLASS      = HI-EFF\r\n   ..\r\n"},
        {1.0f, 99, "   NUMBER           = 3\r\n   MOTOR-EFF        = 0.91\r\n   ..\r\n"},
    };
    for (const Case& c : cases) {
        LoadBuildingText("OBJECT PrimWiz \"Plant\"\n  CHWSysNumPumps = 3\n  CHWSysPumpMtrEff = 91.0\n"
                         "  CHWSysPumpEff = " + std::to_string(c.motorClass) + "\n");
        const auto& ids = WizardDatabaseIDs;
        const std::string bytes = Write([&](CVexlOutputFile& f) {
            WritePump(f, "P", ids.PrimWiz_CHWSysNumPumps, 0, ids.PrimWiz_CHWSysPumpHead, ids.PrimWiz_CHWSysPumpFlow,
                      ids.PrimWiz_CHWSysPumpEff, ids.PrimWiz_CHWSysPumpMtrEff, c.fraction, -1);
        });
        // The building sets neither head nor flow, so their keywords are missing from the expected
        // command.
        EXPECT_EQ(bytes, std::string("\"P\" = PUMP\r\n") + c.expected + "\r\n") << c.fraction;
    }
}

// Two hot water objects are used: the first with a process flow, the second with a name only. The
// number in brackets is dhwIndex + 1, hence "(1)" and "(2)".
TEST_F(CirculationLoops, ResidentialLoopNamesAndCompliance) {
    LoadBuildingText(R"(
OBJECT DHWWiz "Hot Water 1"
  Name = "Suites"
  ResDHWProcessFlow[0] = 4.0
  ResDHWRecircPercent = 5.0
OBJECT DHWWiz "Hot Water 2"
  Name = "Annex"
)");
    Loop loop;
    loop.kind = kResidentialHotWaterLoop;
    loop.processSchedule = "Suites Occ";
    loop.dhwIndex = 0;
    int result = -1;
    const std::string bytes = WriteLoop(loop, &result);
    EXPECT_EQ(result, 1);
    EXPECT_NE(bytes.find("\"Suites Res Loop Pump (1)\" = PUMP\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"Suites Res Loop (1)\" = CIRCULATION-LOOP\r\n"), std::string::npos) << bytes;
    // The recirculation is a percentage of the process flow: 5 percent of 4.0 is 0.2.
    EXPECT_NE(bytes.find("   LOOP-RECIRC-FLOW = 0.2\r\n   C-RES-DHW-TYPE   = 7\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(residentialLoops, std::vector<std::string>{"Suites Res Loop (1)"});

    // No process entry: the name is still stored, nothing is written.
    loop.dhwIndex = 1;
    loop.processSchedule = nullptr;
    // The result of 0 tells the caller that no loop command exists, although the name has been
    // written back.
    EXPECT_EQ(WriteLoop(loop, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_NE(std::string(NorvikStandIn_WriteBacks()).find("DHWWiz ResDHWCircLoopName[0] 1 7 \"Annex Res Loop (2)\""),
              std::string::npos)
        << NorvikStandIn_WriteBacks();
    EXPECT_EQ(messages, "");
}

// A name may have 32 characters. With " Lp" the first component comes to 31 and the second would
// come to 33, so the second goes without its ending.
TEST_F(CirculationLoops, NameEndingsGiveWayToTheLimit) {
    // 28 characters take " Lp"; 30 take no ending; the process schedules are
    // named from the first 15 characters either way.
    struct Case {
        const char* component;
        const char* loop;
        const char* schedule;
    };
    const Case cases[] = {
        {"Northwing Domestic Hot Water", "Northwing Domestic Hot Water Lp", "Northwing Domes Lp Prc1 Sch"},
        {"Northwing Domestic Hot Water A", "Northwing Domestic Hot Water A", "Northwing Domes Lp Prc1 Sch"},
    };
    for (const Case& c : cases) {
        LoadBuilding("plant/hot-water-loop.nvk");
        // Replaces the component name after loading, so both cases share one building and differ
        // only in the length of the name.
        ASSERT_NE(Nvx_SetBDData(WizardDatabaseIDs.DHWWiz_Name, 3, c.component, 0, 0, 7, 0, 1, 0), 0);
        AddOfficeZoneGroup();
        Loop loop;
        loop.kind = kNonResidentialHotWaterLoop;
        loop.dhwIndex = 0;
        // No process schedule is passed, so the schedules found below come from the zone group's
        // profiles.
        const std::string bytes = WriteLoop(loop, nullptr, &zoneGroups);
        EXPECT_NE(bytes.find("\"" + std::string(c.loop) + "\" = CIRCULATION-LOOP"), std::string::npos) << bytes;
        EXPECT_NE(bytes.find("\"" + std::string(c.schedule) + "\" = SCHEDULE-QZ"), std::string::npos) << bytes;
        // Element 0 takes the most occupied zone group's "Occ" schedule.
        EXPECT_NE(bytes.find("( \"Offices Occ Sch\", "), std::string::npos) << bytes;
    }
}

// The project's prefix and suffix are part of the final name, so the room for an ending shrinks by
// their four characters.
TEST_F(CirculationLoops, ProjectAffixesCountAgainstTheEndings) {
    context.naming.prefix = "AB";
    context.naming.suffix = "CD";
    struct Case {
        const char* component;
        const char* loop;
    };
    // The full ending " Res Loop (1)" has 13 characters: 6 + 13 + 4 = 23 fits, while 20 + 13 + 4 =
    // 37 does not. The short ending brings the second name to 20 + 5 + 4 = 29.
    const Case cases[] = {
        {"Suites", "ABSuites Res Loop (1)CD"},
        // 20 + 4 leaves room for " R-Lp" only.
        {"Residential Tower A1", "ABResidential Tower A1 R-LpCD"},
        // 29 + 4 takes no ending, and the affixes would pass 32: none go on.
        {"Residential Tower Annex B1234", "Residential Tower Annex B1234"},
    };
    for (const Case& c : cases) {
        LoadBuildingText(std::string("OBJECT DHWWiz \"H\"\n  Name = \"") + c.component +
                         "\"\n  ResDHWProcessFlow[0] = 1.0\n");
        Loop loop;
        // Only a residential loop has these endings; the process flow and the schedule are there
        // so that a command is written at all.
        loop.kind = kResidentialHotWaterLoop;
        loop.processSchedule = "Occ";
        loop.dhwIndex = 0;
        const std::string bytes = WriteLoop(loop);
        EXPECT_NE(bytes.find("\"" + std::string(c.loop) + "\" = CIRCULATION-LOOP"), std::string::npos) << bytes;
    }
}

// Engine version 1 has no process lists in the loop. It takes a PROCESS-LOAD command of its own
// that points back to the loop by name.
TEST_F(CirculationLoops, OlderDialectWritesProcessLoadsWhateverMessagesCameBefore) {
    LoadBuilding("plant/hot-water-loop.nvk");
    // Messages are already waiting before the writer starts. The process load must still be
    // written, so its success cannot be judged by whether the message text is empty.
    messages = "Messages from conversion of Wizard Inputs to Vexl:\r\n                       an earlier warning";
    const std::string before = messages;
    Loop loop;
    loop.kind = kNonResidentialHotWaterLoop;
    loop.engineVersion = 1;
    loop.processSchedule = "Clinic DHW Proc Sch";
    loop.dhwIndex = 0;
    const std::string bytes = WriteLoop(loop);
    // The load's name is cut to the first 17 characters of the component before " Lp PrcLd1" is
    // added, while the reference at its end uses the loop's full name.
    const std::string load =
        "\"Northwing Domesti Lp PrcLd1\" = PROCESS-LOAD\r\n"
        "   TYPE             = DOM-HOT-WATER\r\n"
        "   PROCESS-FLOW     = 2\r\n"
        "   PROCESS-SCH      = \"Clinic DHW Proc Sch\"\r\n"
        "   RECIRC-FLOW      = 0.2\r\n"
        "   BALANCE-VALVE    = MANUAL\r\n"
        "   PROCESS-T        = 140\r\n"
        "   CIRCULATION-LOOP = \"Northwing Domestic Hot Water Lp\"\r\n"
        "   ..\r\n";
    EXPECT_NE(bytes.find(load), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("PROCESS-FLOW     = ("), std::string::npos) << "the loop itself has no process entries";
    // The recirculation has moved into the process load as RECIRC-FLOW, so the loop must not state
    // it a second time.
    EXPECT_EQ(bytes.find("LOOP-RECIRC-FLOW"), std::string::npos);
    EXPECT_NE(bytes.find("   FLUID            = WATER\r\n"), std::string::npos);
    // The earlier text stands unchanged: this loop adds no message and removes none.
    EXPECT_EQ(messages, before);
}

TEST_F(CirculationLoops, AbsentValuesLeaveControlKeywordsOut) {
    // Control 1 without a set point, control 4 without a maximum, a reset
    // control without its outside temperatures: no keyword, no schedule.
    const char* fixtures[] = {
        "OBJECT PrimWiz \"P\"\n  CHWSysControl = 1\n",
        "OBJECT PrimWiz \"P\"\n  CHWSysControl = 4\n  CHWSysSetpoint = 44.0\n",
        "OBJECT PrimWiz \"P\"\n  CHWSysControl = 2\n  CHWSysSetpoint = 44.0\n  CHWSysMaxTemp = 54.0\n",
    };
    // The control symbol goes out in each case. Control 4 also keeps its set point 44 as
    // MIN-RESET-T, while control 2 writes neither its 44 nor its 54, as a reset needs the outside
    // temperatures too.
    const char* expected[] = {
        "   COOL-SETPT-CTRL  = FIXED\r\n   ..\r\n",
        "   COOL-SETPT-CTRL  = LOAD-RESET\r\n   MIN-RESET-T      = 44\r\n   ..\r\n",
        "   COOL-SETPT-CTRL  = OA-RESET\r\n   ..\r\n",
    };
    for (int i = 0; i < 3; ++i) {
        LoadBuildingText(fixtures[i]);
        Loop loop;
        // Without an operation schedule the expected text needs no COOLING-SCHEDULE line, which
        // leaves the control keywords as the only difference between cases.
        loop.scheduled = 0;
        const std::string bytes = WriteLoop(loop);
        // The leading remark comes from the default fraction of 1.0, shown as 100.00%.
        EXPECT_EQ(bytes, "$ Represents 100.00% of total flow\r\n\"Chilled Water Loop\" = CIRCULATION-LOOP\r\n"
                         "   TYPE             = CHW\r\n" + std::string(expected[i]) + "\r\n")
            << i;
    }
}

// A component name or schedule name holding a control character or a double
// quote is cleaned where it is written, the reference as its definition.
TEST_F(CirculationLoops, NamesThatWouldBreakQuotesAreCleanedAlike) {
    LoadBuildingText(R"(
OBJECT HVACWiz "Main Systems"
  VexlDHWPumpSchName[0] = "x" "y"
OBJECT DHWWiz "Hot Water 1"
  Name = "x"
  DHWProcessFlow[0] = 2.0
  DHWPumpTimeclkSys = @HVACWiz:"Main Systems"
)");
    const auto& ids = WizardDatabaseIDs;
    // The quote and the line break are set through the database call, since the building text is
    // itself made of lines and quoted strings.
    ASSERT_NE(Nvx_SetBDData(ids.HVACWiz_VexlDHWPumpSchName, 3, "Pump \"Night\"", 0, 0, 7, 0, 1, 0), 0);
    ASSERT_NE(Nvx_SetBDData(ids.DHWWiz_Name, 3, "Bad\nName", 0, 0, 7, 0, 1, 0), 0);
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        // The schedule is defined first under the same raw name, so the loop's reference can be
        // found in the file and both go through the same cleaning.
        WriteComponentHeader(f, "SCHEDULE-QZ", "Pump \"Night\"");
        WriteCommandTerminator(f);
        WriteCirculationLoops({.file = f,
                               .loopKind = kNonResidentialHotWaterLoop,
                               .engineVersion = 2,
                               .zoneGroups = nullptr,
                               .residentialLoopNames = residentialLoops,
                               .scheduled = 1,
                               .loopName = "DHW Loop",
                               .processScheduleName = "Proc Sch",
                               .dhwIndex = 0});
    });
    EXPECT_NE(bytes.find("\"Pump 'Night'\" = SCHEDULE-QZ\r\n"), std::string::npos) << bytes;
    // The component name of the hot water object wins over the loopName passed in, and its line
    // break has become a blank.
    EXPECT_NE(bytes.find("\"Bad Name Loop (1)\" = CIRCULATION-LOOP\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("   PUMP-SCHEDULE    = \"Pump 'Night'\"\r\n"), std::string::npos) << bytes;
    // Two warnings are expected, one for each definition. The reference in PUMP-SCHEDULE is
    // cleaned as well but must not warn a second time.
    EXPECT_EQ(messages,
              Collected({"Warning:  Simvra SCHEDULE-QZ component name 'Pump 'Night'' holds a double quote, written "
                         "as a single quote (').",
                         "Warning:  Simvra CIRCULATION-LOOP component name 'Bad Name Loop (1)' holds a control "
                         "character, written as a blank."}));
}

// Process temperatures form a list by position, so a first entry that is not written as a number
// still needs a placeholder before the second.
TEST_F(CirculationLoops, LaterProcessTemperatureMarksEarlierOnesDefault) {
    LoadBuildingText("");
    if (!DatabaseHoldsElements("DHWWiz", "DHWProcessTemp", 6))
        GTEST_SKIP() << "the database stand-in holds one element of DHWProcessTemp";
    std::string fixture = PlantFile("hot-water-loop.nvk");
    const std::string temperature = "DHWProcessTemp = 140.0";
    // The fixture must contain this exact text: if it were not found, the replacement would throw
    // for a position past the end.
    fixture.replace(fixture.find(temperature), temperature.size(), "DHWProcessTemp[0] = 20.0 140.0");
    LoadBuildingText(fixture);
    AddOfficeZoneGroup();
    Loop loop;
    loop.kind = kNonResidentialHotWaterLoop;
    loop.processSchedule = "Clinic DHW Proc Sch";
    loop.dhwIndex = 0;
    const std::string bytes = WriteLoop(loop, nullptr, &zoneGroups);
    // The first temperature, 20, appears as the default mark &D and 140 keeps its second place.
    EXPECT_NE(bytes.find("   PROCESS-T        = ( &D, 140 )\r\n"), std::string::npos) << bytes;
}

}  // namespace
