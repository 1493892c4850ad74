/*
 * Checks the text of SYSTEM commands written from wizard records and library items, either whole
 * against fixture files or by the keyword lines that must and must not occur. LoadRecords puts a
 * building text into the wizard database and reads it into `records`; System or WriteHeatPump then
 * hands one record to WriteSystem inside a Write call, which returns the text. Warnings gather in
 * `messages` and the writer's result in `minFlow`, so both are read after the write. The last
 * tests need no records and give the library keyword writers hand-made property types and values.
 */
#include "wizard-converter/systems/SystemCommand.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/systems/SystemLibrary.h"
#include "wizard-converter/model/tests/HVACTest.h"

namespace {

// Writes SYSTEM commands of the records of a fixture building, with the
// converter vocabulary's SYSTEM keywords and these compiler defaults: the
// engine works out ZONE-HEAT-SOURCE of a PSZ system itself.
class SystemCommands : public HVACTest {
protected:
    // The loops and the fan schedule a SYSTEM names are written before it.
    SystemCommands() {
        earlier = {"Chilled Water Loop", "Hot Water Loop", "Condenser Water Loop", "WLHP Loop", "WLHP Water Loop",
                   "Rooftop Fan Sch"};
    }
    void SetUp() override { LoadVocabulary("DEFAULT SYSTEM ZONE-HEAT-SOURCE SET 19 = RESERVED\n"); }

    // Nothing here empties `records`, so a test that loads more than once calls DeleteContents
    // first. A failed ASSERT leaves this helper only and the calling test runs on, which is why
    // the messages are printed with it.
    void LoadRecords(const std::string& building, int engineVersion = 2) {
        LoadBuildingText(building);
        shells = std::make_unique<CVexlShellInfoArray>();
        ASSERT_GT(records.LoadHVACInfo(context.naming, engineVersion, 1, messages, shells.get(), 1, 1), 0) << messages;
    }

    // The defaults describe a system of type 19 at full size with compliance on, so a test sets
    // just the members it is about. Null stands for no control zone, no hot water loop and no
    // table.
    struct Arguments {
        int version = 2;
        int type = 19;
        float size = 1.0f;
        int compliance = 1;
        const char* controlZone = "Core Zn (G.C1)";
        std::string ductZone = "Attic (G.1)";
        const char* hwLoop = nullptr;
        int units = 3;
        void* applicability = nullptr;
        void* detailedDX = nullptr;
        int returnAirPath = 1;
    };

    std::string System(CQzVexlHVACInfo& record, const char* name, const Arguments& a) {
        return Write([&](CVexlOutputFile& f) {
            minFlow = WriteSystem({.file = f,
                                   .engineVersion = a.version,
                                   .record = record,
                                   .systemName = name,
                                   .controlZoneName = a.controlZone,
                                   .systemType = a.type,
                                   .sizeFactor = a.size,
                                   .returnAirPath = a.returnAirPath,
                                   .numUnits = a.units,
                                   .ductLocation = "Attic",
                                   .ductZoneName = a.ductZone,
                                   .hwLoopName = a.hwLoop,
                                   .compliance = a.compliance,
                                   .applicabilityTable = a.applicability,
                                   .detailedDXTable = a.detailedDX});
        });
    }

    // The SYSTEM of library heat pump record i, "HP North" or "HP South".
    void WriteHeatPump(CVexlOutputFile& f, int i) {
        // Takes the open file instead of returning text, so that two systems can go into one
        // output. Arguments not named here keep the defaults of the argument struct.
        minFlow = WriteSystem({.file = f,
                               .engineVersion = 2,
                               .record = *records.GetAt(i),
                               .systemName = i == 0 ? "HP North" : "HP South",
                               .systemType = 15,
                               .returnAirPath = 3});
    }

    std::unique_ptr<CVexlShellInfoArray> shells;
    CQzVexlHVACInfoArray records;
    // Starts at -1, a value no test expects, so that a check for 0 also shows that a write took
    // place.
    int minFlow = -1;
};

std::string Fixture(const std::string& name) { return HVACFile(name); }

TEST_F(SystemCommands, SumWritesItsTypeMetersAndTables) {
    LoadRecords(Fixture("psz.nvk"));
    // Both vectors start as zero bytes, which makes the count in the first four bytes 0; one write
    // must bring it to 1.
    std::vector<unsigned char> applicability(kApplicabilityTableBytes), detailed(kDetailedDXTableBytes);
    Arguments a;
    a.type = 1;
    a.applicability = applicability.data();
    a.detailedDX = detailed.data();
    EXPECT_EQ(System(*records.GetAt(0), "Sum Sys", a), Fixture("sum.vexl"));
    std::int32_t count = 0;
    std::memcpy(&count, detailed.data(), 4);
    EXPECT_EQ(count, 1);  // a SUM system is an entry too
    std::memcpy(&count, applicability.data(), 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(minFlow, 0);
}

TEST_F(SystemCommands, PackagedSingleZoneByEngineVersion) {
    for (int version : {2, 1}) {
        records.DeleteContents();
        LoadRecords(Fixture("psz.nvk"), version);
        CQzVexlHVACInfo& record = *records.GetAt(0);
        record.m_strFanSchName = "Rooftop Fan Sch";
        Arguments a;
        a.version = version;
        EXPECT_EQ(System(record, "Rooftop", a), Fixture(version == 2 ? "psz-v2.vexl" : "psz-v1.vexl")) << version;
        EXPECT_EQ(record.m_fMaxOSAPercent, 100.0f);
    }
    EXPECT_EQ(messages, "");
}

}  // namespace

namespace {

// These are the wizard's own settings, with the library choice in the last line. Where the library
// item cannot be used the command falls back on them, as with COOLING-EIR 0.5, HEATING-EIR 0.4 and
// the curve "Wizard Cap".
const char* const kHeatPumpValues =
    "  HVACSysType[0] = 1\n  SystemPerWhat[0] = 1\n  VentMethod[0] = 0\n  ZoneFanPwrInput[0] = 0\n"
    "  ZoneVentAdjFrac[0] = 1\n  OSAMultiplier[0] = 1\n  CoolSource[0] = 2\n  HeatSource[0] = 4\n"
    "  EnableDuctLosses[0] = 0\n  ModelDuctLosses[0] = 0\n  VexlReturnAirPath[0] = 0\n"
    "  CreateCoolTempSch[0] = 0\n  CreateHeatTempSch[0] = 0\n"
    "  SystemType[0] = 15\n  SysHeatSource[0] = 4\n  SysCoolingEIR[0] = 0.5\n  SysHeatingEIR[0] = 0.4\n"
    "  SysCoolCap_fT[0] = \"Wizard Cap\"\n  SysCWLoop[0] = \"WLHP Loop\"\n"
    "  AllowDXCondType = 1\n  DXCondenserType = 4\n"
    "  Lib_HP_SelValid[0] = 1\n  Lib_HP_WhichLib[0] = \"Heat Pumps\"\n  Lib_HP_SelItem[0] = \"HP-3\"\n";

// A non-empty `item` takes the place of the first HP-3 line in the fixture. It must be the whole
// line without a line break, because the one in the fixture stays.
std::string HeatPumps(const std::string& item) {
    std::string text = HVACFile("heat-pumps.nvk");
    // 19 is the length of the marker line: two spaces, 16 characters and the line break. The loop
    // ends because the values put in do not hold the marker themselves.
    for (std::size_t at; (at = text.find("  INCLUDE_REQUIRED\n")) != std::string::npos;)
        text.replace(at, 19, kHeatPumpValues);
    if (!item.empty()) text.replace(text.find("  ITEM \"HP-3\""), text.find('\n', text.find("  ITEM \"HP-3\"")) -
                                                                       text.find("  ITEM \"HP-3\""),
                                    item);
    return text;
}

TEST_F(SystemCommands, LibraryHeatPumpsShareTheirCurves) {
    LoadRecords(HeatPumps(""));
    ASSERT_EQ(records.GetSize(), 2);
    auto both = [&](ConversionContext& conversion) {
        return Write(conversion, [&](CVexlOutputFile& f) {
            for (int i = 0; i < 2; ++i) WriteHeatPump(f, i);
        });
    };
    EXPECT_EQ(both(context), HVACFile("heat-pumps.vexl"));
    // The next conversion writes the curves again.
    ConversionContext next;
    // The same text is expected with a new context; a list of written curves kept outside the
    // context would leave the curves out here.
    EXPECT_EQ(both(next), HVACFile("heat-pumps.vexl"));
    EXPECT_EQ(messages, "");
}

// A library curve whose name holds a double quote is written, its header and
// the system's reference cleaned alike, and said once.
TEST_F(SystemCommands, LibraryCurveNameWithAQuoteIsCleanedAlike) {
    std::string text = HeatPumps("");
    // Every occurrence is changed, so that the curve and whatever refers to it still agree. 13 is
    // the length of the name with its two outer quotes.
    for (std::size_t at; (at = text.find("\"HP Cool Cap\"")) != std::string::npos;)
        text.replace(at, 13, "\"HP \\\"Cool\\\" Cap\"");
    LoadRecords(text);
    const std::string written = Write([&](CVexlOutputFile& f) { WriteHeatPump(f, 0); });
    EXPECT_NE(written.find("\"HP 'Cool' Cap\" = CURVE-FIT\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("   COOL-CAP-FT      = \"HP 'Cool' Cap\"\r\n"), std::string::npos) << written;
    EXPECT_EQ(messages, Collected({"Warning:  Simvra CURVE-FIT component name 'HP 'Cool' Cap' holds a double quote, "
                                   "written as a single quote (')."}));
}

// The item line here stops after one number, 0.28, too short to be matched with the library's
// properties. The rule is all or nothing: no part of the item reaches the command, and no curve is
// written before it.
TEST_F(SystemCommands, LibraryItemShortOfValuesIsReported) {
    LoadRecords(HeatPumps("  ITEM \"HP-3\" \"HP-3\" \"HP\" 0.28"));
    const std::string written = Write([&](CVexlOutputFile& f) { WriteHeatPump(f, 0); });
    // The plain header and TYPE, and the wizard's own keywords.
    EXPECT_EQ(written,
              "\"HP North\" = SYSTEM\r\n   TYPE             = HP\r\n   HEAT-SOURCE      = HEAT-PUMP\r\n"
              "   CW-LOOP          = \"WLHP Loop\"\r\n   CONDENSER-TYPE   = EVAP-COOLED\r\n"
              "   COOLING-EIR      = 0.5\r\n   HEATING-EIR      = 0.4\r\n   COOL-CAP-FT      = \"Wizard Cap\"\r\n"
              "   ..\r\n\r\n");
    EXPECT_EQ(messages, Collected({"Warning:  Library item 'HP-3' of 'Heat Pumps' holds fewer values than its library "
                                   "has properties;\nSYSTEM 'HP North' is written without the library's values."}));
}

}  // namespace

namespace {

// A bare HVACWiz object that loads as one record. The text ends inside the object, so a test sets
// further values by appending lines.
const char* const kPlainSystem =
    "OBJECT HVACWiz \"Unit\"\n"
    "  HVACSysType[0] = 1\n  SystemPerWhat[0] = 1\n  VentMethod[0] = 0\n  ZoneFanPwrInput[0] = 0\n"
    "  ZoneVentAdjFrac[0] = 1\n  OSAMultiplier[0] = 1\n  CoolSource[0] = 1\n  HeatSource[0] = 2\n"
    "  EnableDuctLosses[0] = 0\n  ModelDuctLosses[0] = 0\n  VexlReturnAirPath[0] = 0\n"
    "  CreateCoolTempSch[0] = 0\n  CreateHeatTempSch[0] = 0\n";

// Each case appends a few values to the plain system and searches the command. Some limits are
// tried from both sides: a minimum flow ratio of 1 is written and 1.01 left out, a sizing ratio of
// 1.5 is written while those of 1 are not. A kW per flow of 0 counts as given and keeps static
// pressure and motor class out.
TEST_F(SystemCommands, KeywordRules) {
    // Fragments that span several lines also pin the order of the keywords. For the furnace, 50 at
    // size factor 0.5 gives -85300, which is 25 times 3412 with the sign turned. For the decks the
    // third temperature becomes the set point and the first the reset limit: 55 0 60 0 gives
    // COOL-SET-T 60 and COOL-MAX-RESET-T 55.
    const struct {
        const char* what;
        const char* values;
        int type;
        int version;
        float size;
        std::vector<std::string> written;
        std::vector<std::string> absent;
    } cases[] = {
        {"heating capacity of a furnace, half size", "  DesHeatCapacity[0] = 50\n", 19, 2, 0.5f,
         {"HEATING-CAPACITY = -85300\r\n"}, {}},
        {"heating capacity 0", "  DesHeatCapacity[0] = 0\n", 19, 2, 1.0f, {"HEATING-CAPACITY = 0\r\n"}, {}},
        {"no capacities for terminal units", "  DesHeatCapacity[0] = 5\n  DesCoolCapacity[0] = 5\n  SysFanFlow[0] = 900\n"
                                             "  SysFanControl[0] = 0\n  SysSupplyStatic[0] = 1\n",
         22, 2, 1.0f, {"FAN-CONTROL      = CONSTANT-VOLUME\r\n", "SUPPLY-STATIC    = 1\r\n"},
         {"CAPACITY", "SUPPLY-FLOW"}},
        {"capacity the database marks", "  DesCoolCapacity[0] = 5\n  MARK DesCoolCapacity[0] 1 0\n", 19, 2, 1.0f, {},
         {"COOLING-CAPACITY"}},
        {"sizing ratios of 1", "  VexlSysSizingRats[0] = 1 1 1.5\n", 19, 2, 1.0f, {"HEAT-SIZING-RATI = 1.5\r\n"},
         {"   SIZING-RATIO", "COOL-SIZING-RATI"}},
        {"warmest cold deck", "  ColdDeckReset[0] = 3\n  ColdDeckTemps[0] = 55 0 60 0\n", 19, 2, 1.0f,
         {"COOL-CONTROL     = WARMEST\r\n   COOL-SET-T       = 60\r\n   COOL-MAX-RESET-T = 55\r\n"}, {}},
        {"coldest hot deck", "  HotDeckReset[0] = 2\n  HotDeckTemps[0] = 70 0 95 0\n", 19, 2, 1.0f,
         {"HEAT-CONTROL     = COLDEST\r\n   HEAT-SET-T       = 95\r\n   HEAT-MIN-RESET-T = 70\r\n"}, {}},
        {"hot deck code 3", "  HotDeckReset[0] = 3\n  HotDeckTemps[0] = 70 0 95 0\n", 19, 2, 1.0f, {},
         {"HEAT-CONTROL", "HEAT-SET-T"}},
        {"maximum outside air 100.5", "  EconMaxOSAPercent[0] = 100.5\n", 19, 2, 1.0f, {}, {"MAX-OA-FRACTION"}},
        {"no heat recovery type", "  HeatRecType[0] = 0\n  HeatRecOper[0] = 1\n  HeatRecSensEff[0] = 0.7\n", 19, 2,
         1.0f, {}, {"RECOVER-EXHAUST", "ERV-"}},
        {"heat recovery", "  HeatRecType[0] = 4\n  HeatRecOper[0] = 1\n  HeatRecSensEff[0] = 0.7\n", 19, 2, 1.0f,
         {"RECOVER-EXHAUST  = YES\r\n   ERV-RECOVER-TYPE = ENTHALPY-WHEEL\r\n   ERV-RUN-CTRL     = WHEN-FANS-ON\r\n"
          "   ERV-SENSIBLE-EFF = 0.7\r\n"},
         {}},
        {"minimum flow ratio 1", "  SysMinFlowRat[0] = 1.0\n", 13, 2, 1.0f, {"MIN-FLOW-RATIO   = 1\r\n"}, {}},
        {"minimum flow ratio 1.01", "  SysMinFlowRat[0] = 1.01\n", 13, 2, 1.0f, {}, {"MIN-FLOW-RATIO"}},
        {"dual-temperature economizer, version 2", "  EconomizerType[0] = 3\n  EconHighLimit[0] = 75\n", 19, 2, 1.0f,
         {"OA-CONTROL       = DUAL-TEMP\r\n"}, {"DRYBULB-LIMIT"}},
        {"dual-temperature economizer, version 1", "  EconomizerType[0] = 3\n  EconHighLimit[0] = 75\n", 19, 1, 1.0f,
         {"DRYBULB-LIMIT    = 75\r\n"}, {"OA-CONTROL"}},
        {"kW per flow 0", "  SysSupKWPerFlow[0] = 0\n  SysSupplyStatic[0] = 1\n  SFanMotorEff[0] = 2\n  SysFanFlow[0] = 900\n",
         19, 2, 1.0f, {"SUPPLY-KW/FLOW   = 0\r\n", "SUPPLY-FLOW      = 900\r\n"}, {"SUPPLY-STATIC", "SUPPLY-MTR-CLASS"}},
        {"evaporative cooling none", "  SysEvapClType[0] = 0\n  SysEvapIndEff[0] = 0.1\n  SysEvapDirEff[0] = 1.01\n",
         19, 2, 1.0f, {"EVAP-CL-TYPE     = NONE\r\n   INDIR-EFF        = 0.1\r\n"}, {"DIRECT-EFF"}},
        {"humidity through its minimum", "  VexlHumidityMin[0] = 30\n  VexlHumidifierLoc[0] = 1\n", 19, 2, 1.0f,
         {"MIN-HUMIDITY     = 30\r\n   HUMIDIFIER-LOC   = IN-SPACE\r\n"}, {"MAX-HUMIDITY"}},
        {"heat source 3", "  SysHeatSource[0] = 3\n", 19, 2, 1.0f, {}, {"HEAT-SOURCE"}},
        {"compliance ends with the SEER", "  DXSystemType[0] = 1\n  DesCoolEffUnits[0] = 0\n  DesCoolEff[0] = 14\n", 19,
         2, 1.0f, {"   C-SEER           = 14\r\n   C-NUM-OF-UNITS   = 3\r\n   ..\r\n"}, {"C-AFUE", "C-HSPF"}},
    };
    for (const auto& c : cases) {
        records.DeleteContents();
        // The version goes to the loader here and to the writer through `a`; the two have to
        // agree.
        LoadRecords(std::string(kPlainSystem) + c.values, c.version);
        Arguments a;
        a.type = c.type;
        // The economizer cases turn on this: with the same values version 2 writes OA-CONTROL and
        // no DRYBULB-LIMIT, version 1 the limit of 75 and no OA-CONTROL.
        a.version = c.version;
        a.size = c.size;
        a.controlZone = nullptr;
        const std::string written = System(*records.GetAt(0), "Unit", a);
        for (const std::string& text : c.written) EXPECT_NE(written.find(text), std::string::npos) << c.what << "\n" << written;
        for (const std::string& text : c.absent) EXPECT_EQ(written.find(text), std::string::npos) << c.what << "\n" << written;
    }
    EXPECT_EQ(minFlow, 0);
}

// Three texts that would change how the command is read: two words where one is due, a word
// followed by the two dots that end a command, and a name with double quotes inside. The first two
// keywords are left out, the third is written with single quotes, and each gives one warning.
TEST_F(SystemCommands, DatabaseTextsThatWouldBreakTheCommand) {
    LoadRecords(std::string(kPlainSystem) +
                "  SysFanPlacement[0] = \"DRAW THROUGH\"\n  SysAirTempCtrl[0] = \"X ..\"\n"
                "  SysFanEirFplr[0] = \"Fan \\\"A\\\"\"\n");
    Arguments a;
    const std::string written = System(*records.GetAt(0), "Unit", a);
    EXPECT_EQ(written.find("FAN-PLACEMENT"), std::string::npos);
    EXPECT_EQ(written.find("AIR/TEMP-CONTROL"), std::string::npos);
    // A quoted name is cleaned as the curve's own header cleans it; a bare
    // word that is none is left out.
    EXPECT_NE(written.find("   FAN-EIR-FPLR     = \"Fan 'A'\"\r\n"), std::string::npos) << written;
    EXPECT_EQ(messages, Collected({"Warning:  Value of keyword FAN-EIR-FPLR holds a double quote, written as a single "
                                   "quote (').",
                                   "Warning:  Keyword AIR/TEMP-CONTROL left out: its value is not a single word.",
                                   "Warning:  Keyword FAN-PLACEMENT left out: its value is not a single word."}));
}

// The temperatures 65 80 55 60 become, in this order, the schedule's OUTSIDE-HI, OUTSIDE-LO,
// SUPPLY-LO and SUPPLY-HI. The schedule has to stand before the SYSTEM, which names it in
// COOL-RESET-SCH.
TEST_F(SystemCommands, ResetSchedulesBeforeTheSystem) {
    LoadRecords(std::string(kPlainSystem) +
                "  NameSuffix = \"-N\"\n  ColdDeckReset[0] = 4\n  ColdDeckTemps[0] = 65 80 55 60\n");
    Arguments a;
    const std::string written = System(*records.GetAt(0), "Unit-N", a);
    // The name less its suffix, then the suffix again.
    EXPECT_NE(written.find("\"Unit CRS-N\" = SCHEDULE-QZ\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("   SUPPLY-LO        = 55\r\n   SUPPLY-HI        = 60\r\n   OUTSIDE-LO       = 80\r\n"
                           "   OUTSIDE-HI       = 65\r\n"),
              std::string::npos);
    EXPECT_NE(written.find("   COOL-CONTROL     = RESET\r\n   COOL-RESET-SCH   = \"Unit CRS-N\"\r\n"), std::string::npos);
    // Without cooling no reset schedule is named.
    records.GetAt(0)->m_iCoolingAllowed = 0;
    EXPECT_EQ(System(*records.GetAt(0), "Unit-N", a).find("COOL-RESET-SCH"), std::string::npos);
}

// The caller's tables as bytes worked out by hand.
TEST_F(SystemCommands, CallerTables) {
    // Each table is a block of the caller's memory: a four-byte count, then arrays of fixed
    // length. The applicability table has 1024 four-byte codes from byte 4, so its names of 33
    // bytes each start at 4 + 4 x 1024 = 4100. The detailed table has 2048 floats from byte 4 and
    // a second such array from byte 8196.
    LoadRecords(std::string(kPlainSystem) +
                "  MsrApplicable[0] = 1\n  DetDXEquipType[0] = 10001\n  DetDXEquipAbrev[0] = \"DX\"\n"
                "  DetDXClSensTotRat[0] = 0.75\n  DetDXCFMPerBTUH[0] = 0.0333\n");
    const std::string name40 = "Forty Character System Name ABCDEFGHIJKL";
    ASSERT_EQ(name40.size(), 40u);
    // Filled with 0xAB instead of zeros, so that a byte written outside the intended places, or a
    // missing end of the name, shows up in the comparison.
    std::vector<unsigned char> applicability(kApplicabilityTableBytes, 0xAB), detailed(kDetailedDXTableBytes, 0xAB);
    auto putCount = [](std::vector<unsigned char>& table, std::int32_t count) { std::memcpy(table.data(), &count, 4); };
    // With 5 entries present the new one goes to index 5 and the count becomes 6. The other table
    // starts at 2047, which leaves just its last place free.
    putCount(applicability, 5);
    putCount(detailed, 2047);
    Arguments a;
    a.applicability = applicability.data();
    a.detailedDX = detailed.data();
    System(*records.GetAt(0), name40.c_str(), a);

    std::vector<unsigned char> expected(kApplicabilityTableBytes, 0xAB);
    putCount(expected, 6);
    const std::int32_t code = 48;
    std::memcpy(expected.data() + 4 + 4 * 5, &code, 4);
    std::memset(expected.data() + 4100 + 33 * 5, 0, 33);
    // The name is cut to 32 of its 40 characters; the 33rd byte of the slot stays zero and ends
    // it.
    std::memcpy(expected.data() + 4100 + 33 * 5, name40.data(), 32);
    EXPECT_TRUE(applicability == expected);

    std::vector<unsigned char> expectedDX(kDetailedDXTableBytes, 0xAB);
    putCount(expectedDX, 2048);
    const float ratio = 0.75f, flow = 0.0333f;
    // The last places: 4 + 8188 = 8192 for the ratio, right before the second array, and 8196 +
    // 8188 = 16384 for the flow.
    std::memcpy(expectedDX.data() + 4 + 4 * 2047, &ratio, 4);
    std::memcpy(expectedDX.data() + 8196 + 4 * 2047, &flow, 4);
    EXPECT_TRUE(detailed == expectedDX);

    // Full tables, and counts no caller may give, leave the blocks as they are.
    for (std::int32_t count : {1024, -1, 1 << 30}) {
        // For the count 1 << 30 the offset, four times as much, is 2 to the 32nd and would wrap to
        // 0 in 32 bits. The count therefore has to be checked before it is multiplied.
        std::vector<unsigned char> table(kApplicabilityTableBytes, 0xAB), dx(kDetailedDXTableBytes, 0xAB);
        putCount(table, count);
        putCount(dx, count == 1024 ? 2048 : count);
        const std::vector<unsigned char> before = table, beforeDX = dx;
        a.applicability = table.data();
        a.detailedDX = dx.data();
        System(*records.GetAt(0), name40.c_str(), a);
        EXPECT_TRUE(table == before) << count;
        EXPECT_TRUE(dx == beforeDX) << count;
    }
}

}  // namespace

namespace {

CBSLib_PropertyType Type(const char* keyword) {
    CBSLib_PropertyType type;
    type.m_iKind = 2;
    type.m_sCommand = "SYSTEM";
    type.m_sKeyword = keyword;
    return type;
}

// The callers pair kind 1 with `integer`, kind 2 with `real` and kind 3 with the text alone. The
// number not used stays 0, so a writer that took the wrong one would show it.
CBSLib_Property Value(const char* text, int kind, float real = 0.0f, int integer = 0) {
    CBSLib_Property value;
    value.m_sValue = text;
    value.m_iKind = kind;
    value.m_fValue = real;
    value.m_iValue = integer;
    return value;
}

// Three elements are offered and one is written. Element 2 gets 0.4, with &D holding the place of
// element 1; element 2000000000 lies past the array and N/A is no value, so both are dropped
// without lengthening the list.
TEST_F(SystemCommands, ArrayKeywordElementsWithinTheArraySize) {
    const CBSLib_PropertyType t1 = Type("COOL-STAGES[2]"), t2 = Type("COOL-STAGES[2000000000]"),
                              t3 = Type("COOL-STAGES[3]");
    const CBSLib_Property v1 = Value("0.4", 3), v2 = Value("9", 3), v3 = Value("N/A", 3);
    std::string base = "COOL-STAGES";
    std::vector<const CBSLib_PropertyType*> types = {&t1, &t2, &t3};
    std::vector<const CBSLib_Property*> values = {&v1, &v2, &v3};
    int result = -1;
    EXPECT_EQ(Keywords([&](VexlCommand& c) { result = WriteLibraryArrayKeyword(48, c, base, types, values); }),
              "   COOL-STAGES      = ( &D, 0.4 )\r\n");
    EXPECT_EQ(result, 1);
    // The name and both lists are emptied through their references, after a failure too, so that
    // no leftovers join the next array keyword.
    EXPECT_TRUE(base.empty() && types.empty() && values.empty());
    // A keyword the definitions do not hold.
    base = "NO-SUCH";
    types = {&t1};
    values = {&v1};
    EXPECT_EQ(Keywords([&](VexlCommand& c) { result = WriteLibraryArrayKeyword(48, c, base, types, values); }), "");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(base.empty() && types.empty() && values.empty());
}

TEST_F(SystemCommands, LibraryKeywordsByTheirType) {
    // The result tells more than the text: 0 means that the keyword is unknown or its value does
    // not fit, while 1 with no text is the answer to command number 0. COOL-STAGE-FT[2] keeps its
    // brackets, unlike the elements of an array keyword.
    const struct {
        const char* keyword;
        CBSLib_Property value;
        int command;
        int result;
        const char* written;
    } cases[] = {
        {"COOLING-EIR", Value("0.31", 2, 0.31f), 48, 1, "   COOLING-EIR      = 0.31\r\n"},
        {"COOLING-EIR", Value("2", 1, 0.0f, 2), 48, 1, "   COOLING-EIR      = 2\r\n"},
        {"COOLING-EIR", Value("fast", 3), 48, 0, ""},  // a numeric keyword given a text
        {"COOL-CAP-FT", Value("HP Cap", 3), 48, 1, "   COOL-CAP-FT      = \"HP Cap\"\r\n"},
        {"COOL-STAGE-FT[2]", Value("Stage 2", 3), 48, 1, "   COOL-STAGE-FT[2] = \"Stage 2\"\r\n"},
        {"TYPE", Value("PSZ", 3), 48, 1, "   TYPE             = PSZ\r\n"},
        {"TYPE", Value("BI-QUADRATIC", 3), 61, 1, "   TYPE             = BI-QUADRATIC\r\n"},
        {"NO-SUCH", Value("1", 1, 0.0f, 1), 48, 0, ""},
        {"COOLING-EIR", Value("1", 1, 0.0f, 1), 0, 1, ""},  // no command
    };
    for (const auto& c : cases) {
        const CBSLib_PropertyType type = Type(c.keyword);
        int result = -1;
        EXPECT_EQ(Keywords([&](VexlCommand& s) { result = WriteLibraryKeyword(s, &type, c.command, &c.value); }),
                  c.written)
            << c.keyword;
        EXPECT_EQ(result, c.result) << c.keyword;
    }
    EXPECT_EQ(messages, "");
    const CBSLib_PropertyType type = Type("TYPE");
    // Written as it stands, this text would add a HEAT-SOURCE line to the command. The whole
    // keyword is left out, not just the part after the line break.
    const CBSLib_Property value = Value("PSZ\r\n   HEAT-SOURCE = NONE", 3);
    EXPECT_EQ(Keywords([&](VexlCommand& system) { WriteLibraryKeyword(system, &type, 48, &value); }), "");
    EXPECT_EQ(messages, Collected({"Warning:  Keyword TYPE left out: its value is not a single word."}));
}

}  // namespace
