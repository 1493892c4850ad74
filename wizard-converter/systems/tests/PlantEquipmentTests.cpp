/*
 * Checks the text written for chillers, boilers, economizers, heat rejection, water heaters and
 * ground loop exchangers. A test loads a plant from a fixture file or an inline text, runs a
 * writer through Write and compares the returned text with a golden file or a literal, or searches
 * it for single keywords. The writers take their plant data from the loaded building, so the load
 * has to come before the write. Most of the inline cases sit at the edge of a table or range, to
 * fix what is left out and what is still written.
 */
#include <functional>
#include <string>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/systems/PlantEquipment.h"
#include "wizard-converter/systems/WaterHeaters.h"
#include "wizard-converter/systems/tests/PlantTest.h"

namespace {

// The loops the plant names are written before it.
class PlantEquipment : public PlantTest {
protected:
    PlantEquipment() {
        earlier = {"Chilled Water Loop", "Hot Water Loop", "Condenser Water Loop", "WLHP Loop", "WLHP Water Loop",
                   "WS Econ CW Loop"};
    }
};

TEST_F(PlantEquipment, GoldenFiles) {
    // Each row ties a fixture to a writer call with its own arguments. Several rows share a
    // fixture and differ only in those arguments, so their golden files show what the engine
    // version or the loop kind changes.
    struct Case {
        const char* fixture;
        const char* golden;
        std::function<void(CVexlOutputFile&)> write;
    };
    const Case cases[] = {
        {"chillers.nvk", "chillers-v2.vexl", [](CVexlOutputFile& f) { WriteChillers(f, 2, 1); }},
        {"chillers.nvk", "chillers-v1.vexl", [](CVexlOutputFile& f) { WriteChillers(f, 1, 1); }},
        {"boilers.nvk", "boilers.vexl",
         [](CVexlOutputFile& f) {
             // Both boiler calls write into the same file, so one golden file covers the two sets
             // and their order.
             WriteBoilers(f, 0);
             WriteBoilers(f, 1);
         }},
        {"economizer.nvk", "economizer-v2.vexl", [](CVexlOutputFile& f) { WriteWaterSideEconomizer(f, 2); }},
        {"water-heater.nvk", "water-heater-gas-v2.vexl",
         [](CVexlOutputFile& f) {
             WriteWaterHeater(kNonResidentialHotWaterLoop, f, 2, 2, 0.25f, nullptr, nullptr, "Mech Room", 0);
         }},
        {"water-heater.nvk", "water-heater-gas-v1.vexl",
         [](CVexlOutputFile& f) {
             WriteWaterHeater(kNonResidentialHotWaterLoop, f, 1, 2, 0.25f, nullptr, nullptr, "Mech Room", 0);
         }},
        {"water-heater.nvk", "water-heater-res.vexl",
         [](CVexlOutputFile& f) {
             WriteWaterHeater(kResidentialHotWaterLoop, f, 2, 1, 1.0f, nullptr, nullptr, "M", 0);
         }},
        {"ground-loop.nvk", "ground-loop.vexl", [](CVexlOutputFile& f) { WriteGroundLoopHX(f); }},
    };
    for (const Case& c : cases) {
        // Loaded again for each row, also when the row before used the same fixture, so a row does
        // not depend on what an earlier writer did.
        LoadBuilding(std::string("plant/") + c.fixture);
        EXPECT_EQ(Write([&](CVexlOutputFile& f) { c.write(f); }), PlantFile(c.golden)) << c.golden;
        EXPECT_EQ(messages, "") << c.golden;
    }
}

TEST_F(PlantEquipment, GroupOfMoreChillersThanLettersIsReportedAndLeftOut) {
    // Group 1 asks for 27 units and there are only 26 letters, so the whole group is dropped and
    // not just its last unit. Group 2 has one unit and is written as usual.
    LoadBuildingText(R"(
OBJECT PrimWiz "Central Plant"
  ChillerType[0] = 3 6
  ChillerCount[0] = 27 1
  ChillerEff[0] = 0.6 0.7
)");
    const std::string bytes = Write([&](CVexlOutputFile& f) { WriteChillers(f, 2, 0); });
    // The number in the name is the group's position, not a count of what was written: the second
    // group stays "Chiller2" although the first is missing. A single unit gets no letter.
    EXPECT_EQ(bytes, "\"Chiller2 (1StageAbs)\" = CHILLER\r\n"
                     "   TYPE             = ABSOR-1\r\n"
                     "   CHW-LOOP         = \"Chilled Water Loop\"\r\n"
                     "   COEF-OF-PERFOR   = 0.7\r\n"
                     "   ..\r\n\r\n");
    EXPECT_EQ(messages, Collected({"Error:  Chiller group 1 has 27 units, more than the 26 that can be named; none "
                                   "of them is written."}));

    // Fewer than one unit writes none and divides nothing.
    messages.clear();
    // A count of 0 next to a capacity ratio of 0.5 would be a division by zero if the ratio were
    // shared out among the units.
    LoadBuildingText("OBJECT PrimWiz \"P\"\n  BoilerType[0] = 1 0\n  BoilerCount[0] = 0\n  BoilerCapRatio[0] = 0.5\n");
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteBoilers(f, 0); }), "");
    EXPECT_EQ(messages, "");
}

TEST_F(PlantEquipment, ChillerTypesOutsideTheTableWriteNothing) {
    // The two values just outside the table, whose last entry is 13, as the lookups below show.
    for (const char* type : {"0", "14"}) {
        LoadBuildingText(std::string("OBJECT PrimWiz \"P\"\n  ChillerType[0] = ") + type + "\n");
        EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteChillers(f, 2, 1); }), "") << type;
    }
    EXPECT_STREQ(GetChillerTypeSymbol(13), "ELEC-HERM-CENT");
    EXPECT_STREQ(GetChillerTypeAbbrev(13), "Scroll");
    EXPECT_STREQ(GetBoilerTypeSymbol(7), "HW-CONDENSING");
    // A type without a symbol gives a null pointer and not an empty text, so a caller has to test
    // for it before using the result as a string.
    EXPECT_EQ(GetBoilerTypeSymbol(8), nullptr);
}

// A setpoint outside its range loses only its own keyword, and the control keyword is still
// written: 59.9 and the difference of 30.1 are dropped, while 130 is kept.
TEST_F(PlantEquipment, RemoteCondenserBounds) {
    struct Case {
        const char* values;
        const char* expected;
    };
    const Case cases[] = {
        {"  RemCondSetptCtrl[0] = 0\n  RemCondSetptTemp[0] = 59.9\n", "   COND-SETPT-CTRL  = FIXED\r\n   ..\r\n"},
        {"  RemCondSetptCtrl[0] = 0\n  RemCondSetptTemp[0] = 130.0\n",
         "   COND-SETPT-CTRL  = FIXED\r\n   COND-SETPT-T     = 130\r\n   ..\r\n"},
        {"  RemCondSetptCtrl[0] = 1\n  RemCondSetptDT[0] = 30.1\n  RemCondFanCtrl[0] = 4\n",
         "   COND-SETPT-CTRL  = VARIABLE\r\n   COND-FAN-CTRL    = VFD-ON-FANS\r\n   ..\r\n"},
    };
    for (const Case& c : cases) {
        // Condenser type 3 has no symbol but takes the remote keywords.
        LoadBuildingText(std::string("OBJECT PrimWiz \"P\"\n  ChillerType[0] = 4\n  CondenserType[0] = 3\n") +
                         c.values);
        const std::string bytes = Write([&](CVexlOutputFile& f) { WriteChillers(f, 2, 0); });
        EXPECT_EQ(bytes, "\"Chiller1 (ElRecipHerm)\" = CHILLER\r\n   TYPE             = ELEC-HERM-REC\r\n"
                         "   CHW-LOOP         = \"Chilled Water Loop\"\r\n" +
                             std::string(c.expected) + "\r\n")
            << c.values;
    }
}

// Each loop kind reads its own wizard object and names its components in its own way, while the
// meaning of WCondConfig is shared: 2 gives OPEN-TWR&HX for both the plant and the heat pump loop.
// Without a tower pump the default pump is named; with HaveTowerPump = 1 a PUMP command comes
// first and the tower refers to it. Configuration 5 writes nothing for the packaged loop.
TEST_F(PlantEquipment, HeatRejectionByLoopKind) {
    struct Case {
        int kind;
        const char* fixture;
        const char* expected;
    };
    const Case cases[] = {
        {kEconomizerCondenserLoop, "OBJECT WSECWWiz \"W\"\n  WCondConfig = 3\n  WCondCapControl = 4\n",
         "\"WSE CW Fluid Cooler\" = HEAT-REJECTION\r\n   TYPE             = FLUID-COOLER\r\n"
         "   CW-LOOP          = \"WS Econ CW Loop\"\r\n   CAPACITY-CTRL    = VARIABLE-SPEED-FAN\r\n   ..\r\n\r\n"},
        {kCondenserWaterLoop, "OBJECT PrimWiz \"P\"\n  WCondConfig = 2\n  WCondNumCells = 2.0\n",
         "\"Open Tower w/ HX\" = HEAT-REJECTION\r\n   TYPE             = OPEN-TWR&HX\r\n"
         "   CW-LOOP          = \"Condenser Water Loop\"\r\n   NUMBER-OF-CELLS  = 2\r\n"
         "   CW-PUMP          = \"DEFAULT-TWR-PUMP\"\r\n   ..\r\n\r\n"},
        {kWaterLoopHeatPumpLoop,
         "OBJECT WLHPWiz \"H\"\n  WCondConfig = 2\n  SysLoopFlow = 1\n  HaveTowerPump = 1\n  WCondPumpCtrl = 2\n"
         "  WCondPumpHead = 35.0\n  WCondEIR = 0.02\n",
         "\"WLHP HtRej Pump\" = PUMP\r\n   CAP-CTRL         = TWO-SPEED-PUMP\r\n   HEAD             = 35\r\n   ..\r\n\r\n"
         "\"WLHP Open Twr w/ HX\" = HEAT-REJECTION\r\n   TYPE             = OPEN-TWR&HX\r\n"
         "   CW-LOOP          = \"WLHP Water Loop\"\r\n   CW-PUMP          = \"WLHP HtRej Pump\"\r\n"
         "   ELEC-INPUT-RATIO = 0.02\r\n   ..\r\n\r\n"},
        {kPackagedCondenserLoop, "OBJECT DXCWWiz \"D\"\n  WCondConfig = 5\n", ""},
    };
    for (const Case& c : cases) {
        LoadBuildingText(c.fixture);
        EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteHeatRejection(f, 2, c.kind, nullptr); }), c.expected) << c.kind;
    }
    // The older dialect names the tower's exchanger too.
    LoadBuildingText("OBJECT DXCWWiz \"D\"\n  WCondConfig = 2\n");
    const std::string older = Write(
        [&](CVexlOutputFile& f) { WriteHeatRejection(f, 1, kPackagedCondenserLoop, nullptr); });
    EXPECT_NE(older.find("   CW-PUMP          = \"DX CW Tower Pump\"\r\n   CW-HX            = \"DX CW OpenTwr-HX\"\r\n"),
              std::string::npos)
        << older;
}

TEST_F(PlantEquipment, FanOffAirFlowLeftOutWhenTheEngineReservesIt) {
    LoadBuildingText("OBJECT PrimWiz \"P\"\n  WCondConfig = 1\n  Vexl_FanOffAirFlow = 0.1\n");
    // Static so that the lambda below can set it without a capture. A static keeps its value when
    // the test runs again in the same process, hence the separate reset on the next line.
    static int askedType = 0;
    askedType = 0;
    // Answers yes for one command and keyword pair only, so any other keyword is written as usual.
    // The type is noted on every call, which means askedType ends up holding the one from the last
    // question.
    const auto reserved = [](const char* command, const char* keyword, int type) {
        askedType = type;
        return std::string(command) == "HEAT-REJECTION" && std::string(keyword) == "FAN-OFF-AIR-FLOW";
    };
    EXPECT_EQ(Write([&](CVexlOutputFile& f) {
                  WriteHeatRejection(f, 2, kCondenserWaterLoop, reserved);
              }).find("FAN-OFF-AIR-FLOW"),
              std::string::npos);
    EXPECT_EQ(askedType, 1);
    // The same building without a callback writes the keyword, which proves that the value was
    // there and that only the callback's answer kept it out.
    EXPECT_NE(Write([&](CVexlOutputFile& f) {
                  WriteHeatRejection(f, 2, kCondenserWaterLoop, nullptr);
              }).find("   FAN-OFF-AIR-FLOW = 0.1\r\n"),
              std::string::npos);
}

// The pump is a command of its own and the economizer refers to it by name, so the name has to be
// the same in both places.
TEST_F(PlantEquipment, EconomizerInTheOlderDialectHasBothPumps) {
    LoadBuilding("plant/economizer.nvk");
    const std::string bytes = Write([&](CVexlOutputFile& f) { WriteWaterSideEconomizer(f, 1); });
    EXPECT_NE(bytes.find("\"Water Econo CHW Pump\" = PUMP\r\n   MOTOR-CLASS      = HI-EFF\r\n   ..\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("   CHW-PUMP         = \"Water Econo CHW Pump\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("   WATER-ECONO-EFF  = 0.8\r\n   ..\r\n"), std::string::npos);
}

TEST_F(PlantEquipment, WaterHeaterCases) {
    // The expected numbers are derived: the electric input ratio is the inverse of the COP, 1 /
    // 2.5 = 0.4, and the rating of 4.5 becomes a capacity of 0.0153584, about 0.003413 for each
    // unit of rating. The loop name passed in, "Tower Loop", is the one written.
    LoadBuildingText(R"(
OBJECT DHWWiz "Hot Water 1"
  Name = "Residential Tower A1"
  ResDHWType = 3
  ResDHWInputRating = 4.5
  ResDHWStorageCap = 50.0
  ResDHWTankInsRVal = 12.5
  ResVexlTankUA = 0.0
  ResDHWHIRfPLRCurve = "Res PLR"
  ResDHWCOP = 2.5
)");
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteWaterHeater(kResidentialHotWaterLoop, f, 2, 1, 1.0f, nullptr, "Tower Loop", "Z", 0);
    });
    // 20 characters leave no room for the numbered residential ending; a
    // tank UA of 0 counts as given; a heat pump has no part-load curve.
    EXPECT_EQ(bytes, "\"Residential Tower A1 Wtr Htr\" = DW-HEATER\r\n"
                     "   TYPE             = HEAT-PUMP\r\n"
                     "   DHW-LOOP         = \"Tower Loop\"\r\n"
                     "   CAPACITY         = 0.0153584\r\n"
                     "   TANK-VOLUME      = 50\r\n"
                     "   C-TANK-EXT-RVAL  = 12.5\r\n"
                     "   ELEC-INPUT-RATIO = 0.4\r\n"
                     "   ..\r\n\r\n");
    // The building is still the one loaded above, so the empty result comes from the changed
    // arguments alone. The check on messages below also covers this call, which must stay silent.
    EXPECT_EQ(Write([&](CVexlOutputFile& f) {
                  WriteWaterHeater(kResidentialHotWaterLoop, f, 2, 0, 1.0f, nullptr, nullptr, nullptr, 0);
              }),
              "")
        << "no fuel, no heater";
    EXPECT_EQ(messages, "");
}

// A meter name holding a double quote is written cleaned, as the meter's own
// header writes it.
TEST_F(PlantEquipment, WaterHeaterTextsThatBreakQuotesAreCleaned) {
    LoadBuilding("plant/water-heater.nvk");
    const auto& ids = WizardDatabaseIDs;
    // Stops the test if the value cannot be stored, as the checks below would then be looking at
    // the fixture's own meter name.
    ASSERT_NE(Nvx_SetBDData(ids.DHWWiz_DHWFuelMeter, 3, "Gas \"1\"", 0, 0, 7, 0, 1, 0), 0);
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteWaterHeater(kNonResidentialHotWaterLoop, f, 2, 2, 1.0f, nullptr, nullptr, nullptr, 0);
    });
    EXPECT_NE(bytes.find("   FUEL-METER       = \"Gas '1'\"\r\n"), std::string::npos) << bytes;
    // The name holds two double quotes and both are replaced, but the keyword is reported once.
    EXPECT_EQ(messages, Collected({"Warning:  Value of keyword FUEL-METER holds a double quote, written as a single "
                                   "quote (')."}));
}

TEST_F(PlantEquipment, GroundLoopBounds) {
    struct Case {
        const char* values;
        const char* expected;
    };
    // The second row's diffusivity of 0.2 is left out, and so is its antifreeze concentration,
    // with water as the fluid. The third row's ground temperature of 34.9 is dropped too, while
    // the adjustment factor of 1.5 in the last row is written.
    const Case cases[] = {
        {"  GHXType = 2\n", ""},
        {"  GHXType = 5\n  GroundDiffus = 0.2\n  FluidType = 0\n  AntiFrzConcen = 20.0\n",
         "   FLUID            = WATER\r\n"},
        {"  GHXType = 5\n  SpecifyGrndTemp = 1\n  UndistGrndTemp = 34.9\n", ""},
        {"  GHXType = 5\n  SpecifyGrndTemp = 0\n  GrndTempAdjFactor = 1.5\n", "   REF-GRND-ADJ     = 1.5\r\n"},
    };
    for (const Case& c : cases) {
        LoadBuildingText(std::string("OBJECT GSHPWiz \"G\"\n") + c.values);
        const std::string bytes = Write([&](CVexlOutputFile& f) { WriteGroundLoopHX(f); });
        // This row is told apart by its input text, because an empty expected text is not enough:
        // the 34.9 row has one too and still writes a command. If the row's text changes, this
        // comparison must change with it.
        if (std::string(c.values) == "  GHXType = 2\n") {
            EXPECT_EQ(bytes, "");
            continue;
        }
        // The first three lines and the ending are the same for the remaining rows, so expected
        // holds only the keywords that depend on the row's values.
        EXPECT_EQ(bytes, "\"GLHX (VertWell-CM)\" = GROUND-LOOP-HX\r\n   TYPE             = VERT-WELL-NEW\r\n"
                         "   CIRCULATION-LOOP = \"GSHP Water Loop\"\r\n" +
                             std::string(c.expected) + "   ..\r\n\r\n")
            << c.values;
    }
}

}  // namespace
