/*
 * Checks the text that WriteZone produces for a ZONE command, and GetZoneKind's matching of zone
 * type names. Load puts a building text in the database and points the shared record at its first
 * system, so it has to run before WriteOne. WriteOne turns a Zone of test inputs into the argument
 * structure and returns the written text. One test compares a whole command, a table of cases
 * checks single keywords against small changes of input, and the last one adds a library item to
 * the building.
 */
#include "wizard-converter/systems/ZoneCommand.h"

#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/SystemSchedules.h"
#include "wizard-converter/model/tests/HVACTest.h"

namespace {

// A packaged terminal system with PIU terminals: zone shares of 500 cfm per 1,000 ft2 of
// perimeter (0.5) and 0.4 of core over a 1,000 cfm fan.
const char* const kVav =
    "OBJECT HVACWiz \"VAV\"\n"
    "  PerimFlowPerSqFt[0] = 0.5\n  CoreFlowPerSqFt[0] = 0.4\n  SysFanFlowDenom[0] = 1000\n"
    "  DesCoolCapacity[0] = 10\n  DesCoolSHCapacity[0] = 8\n  DesHeatCapacity[0] = 100\n  HeatSource[0] = 2\n"
    "  SysFanFlow[0] = 1000\n  SysHFanFlow[0] = 5\n  MinAllowedAirflow[0] = 0.1\n"
    "  PerimVAVMinFlow[0] = 0.3\n  CoreVAVMinFlow[0] = 0.2\n  PerimZoneTermType[0] = 4\n  CoreZoneTermType[0] = 1\n"
    "  VexlThermostatType[0] = 1\n  VexlThermostatLoc[0] = 1 !\n"
    "  DesignCoolTemp[0] = 75\n  DesignHeatTemp[0] = 70 !\n  UCondDesCoolDeltT[0] = 5\n  UCondDesHeatDeltT[0] = -10\n"
    "  ZoneBBDRating[0] = 1\n  ZoneBBDRatingBPSF[0] = 10\n  ZoneBBDControl[0] = 2\n";

class ZoneCommands : public HVACTest {
protected:
    // The schedules a ZONE names are written before it.
    ZoneCommands() { earlier = {"ZG Heat", "ZFan"}; }
protected:
    // The test framework calls this before each test body, so the vocabulary is in place by the
    // time Load reads a building text.
    void SetUp() override { LoadVocabulary(""); }

    // Extra text goes after the HVACWiz object, so that object keeps index 0. The record is not
    // filled from the text: its indices are set by hand, and they must be set before MakeActive.
    // The 30 percent maximum outside air is there because a value of 0 would turn OA-FLOW/PER into
    // 0.
    void Load(const std::string& extra = "") {
        LoadBuildingText(std::string(kVav) + extra);
        record.m_iObjectIndex = 0;
        record.m_iSystemIndex = 0;
        record.m_fMaxOSAPercent = 30.0f;
        record.MakeActive();
    }

    // The defaults describe a conditioned zone of 1,000 ft2, all perimeter, with no zone group.
    // The -1 in cool and heat stands for a temperature that was not entered. 0 cannot serve for
    // that, since a design temperature of 0 is written as given.
    struct Zone {
        std::string type = "CONDITIONED";
        float oa = 15.0f;
        float perimeter = 1000.0f;
        float core = 0.0f;
        float cool = -1.0f;
        float heat = -1.0f;
        int residential = 0;
        int version = 2;
        int systemType = 22;
        int compliance = 0;
        int minFlow = 0;
        int adjust = 0;
        int skipDesign = 0;
        CQzWizAASpace* group = nullptr;
    };

    // Zone and space names are fixed, so a group that should recognise this zone must hold "Spc
    // (G.N1)" as its largest space. The group is passed as a bare pointer and WriteZone may store
    // a name in it, so it has to outlive the call. The designated initializers must stay in the
    // order in which the structure declares its members.
    std::string WriteOne(const Zone& z) {
        return Write([&](CVexlOutputFile& f) {
            WriteZone({.file = f,
                       .engineVersion = z.version,
                       .record = record,
                       .zone = {.zoneName = "Zn (G.N1)",
                                .spaceName = "Spc (G.N1)",
                                .zoneType = z.type,
                                .zoneGroup = z.group,
                                .outsideAirPerPerson = z.oa,
                                .perimeterArea = z.perimeter,
                                .coreArea = z.core,
                                .designCoolTemp = z.cool,
                                .designHeatTemp = z.heat,
                                .residential = z.residential,
                                .unconditionedAdjustment = z.adjust,
                                .skipDesignValues = z.skipDesign,
                                .zoneGroupSchedules = &schedules},
                       .zoneFanScheduleName = "ZFan",
                       .systemType = z.systemType,
                       .compliance = z.compliance,
                       .minFlowFlag = z.minFlow});
        });
    }

    // Shared by every WriteOne call within a test, so a field changed for one call is still
    // changed for the next. The framework builds a new fixture for each test, so nothing carries
    // over between tests.
    CQzVexlHVACInfo record;
    CQzWizAASpaceSchedules schedules;
};

TEST_F(ZoneCommands, ConditionedPerimeterZoneOfAPiuSystem) {
    Load();
    CQzWizAASpace group;
    // Four times the zone's 1,000 ft2, so the zone gets a quarter of the group's exhaust: 800 *
    // 1000 / 4000 = 200.
    group.m_fArea = 4000.0f;
    // Differs from the 0.1 of MinAllowedAirflow in the building text, so FLOW/AREA = 0.15 shows
    // that the group's value wins.
    group.m_fMinAllowedFlow = 0.15f;
    group.m_fPerimeterMinFlow = 0.4f;
    group.m_iExhaustFans = 1;
    group.m_fExhaustFlow = 800.0f;
    group.m_fExhaustEfficiency = 0.5f;
    group.m_strLargestSpaceName[kLargestConditionedZone] = "Spc (G.N1)";
    group.m_strCoolSetPointLibrarySchedule = "Lib Cool";
    schedules.m_HeatingSchedule.m_strName = "ZG Heat";
    record.m_iCoolSource = 1;
    record.m_iHeatSource = 0;  // heating schedule through the baseboards
    Zone z;
    z.group = &group;
    z.residential = 1;
    z.compliance = 1;
    context.loopNames.residentialComplianceDHW = "Res Compliance DHW";
    const std::string written = WriteOne(z);
    // The zone's share is 1000 * 0.5 / 1000 = 0.5. Cooling is 10 tons * 12,000 * 0.5 = 60000, its
    // sensible part 8 * 12,000 * 0.5 = 48000, heating 100 * 3412 * 0.5 = 170600 with a minus sign,
    // and flow 1000 * 0.5 = 500. The baseboard rating goes by area, 10 * 1000 = 10000, and the
    // minimum flow ratio is a hundredth of the group's 0.4. DESIGN-COOL-T is missing because no
    // cooling temperature was entered.
    EXPECT_EQ(written,
              "\"Zn (G.N1)\" = ZONE\r\n"
              "   TYPE             = CONDITIONED\r\n"
              "   SPACE            = \"Spc (G.N1)\"\r\n"
              "   DESIGN-HEAT-T    = 70\r\n"
              "   COOLING-CAPACITY = 60000\r\n"
              "   COOL-SH-CAP      = 48000\r\n"
              "   HEATING-CAPACITY = -170600\r\n"
              "   ASSIGNED-FLOW    = 500\r\n"
              "   FLOW/AREA        = 0.15\r\n"
              "   MIN-FLOW-RATIO   = 0.004\r\n"
              "   TERMINAL-TYPE    = PARALLEL-PIU\r\n"
              "   ZONE-FAN-T-SCH   = \"ZFan\"\r\n"
              "   THERMOSTAT-TYPE  = PROPORTIONAL\r\n"
              "   THERMOSTAT-LOCN  = ZONE-RETURN\r\n"
              "   OA-FLOW/PER      = 15\r\n"
              "   BASEBOARD-RATING = 10000\r\n"
              "   BASEBOARD-CTRL   = OUTDOOR-RESET\r\n"
              "   COOL-TEMP-SCH    = \"Lib Cool\"\r\n"
              "   HEAT-TEMP-SCH    = \"ZG Heat\"\r\n"
              "   EXHAUST-FLOW     = 200\r\n"
              "   EXHAUST-EFF      = 0.5\r\n"
              "   C-COMPLIANCE-DHW = \"Res Compliance DHW\"\r\n"
              "   ..\r\n\r\n");
    // Writing also changes the group: since the space is its largest conditioned one, the zone's
    // name is stored beside it.
    EXPECT_EQ(group.m_strLargestZoneName[kLargestConditionedZone], "Zn (G.N1)");
    EXPECT_EQ(messages, "");
}

// What one argument or value changes; each line of `present` must appear and
// each of `absent` must not.
struct ZoneCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They reach
    // the record and the Zone fields through these references alone; a case that needs another
    // input, such as the heating temperature, needs another parameter here and in every lambda.
    void (*change)(CQzVexlHVACInfo&, int& version, std::string& type, float& oa, float& perimeter, float& core,
                   float& cool, int& minFlow, int& adjust, int& systemType);
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Entries in `present` mostly hold the full line with its padding and line end, which pins the
// value. Those in `absent` are bare keywords, so they fail on any value.
const ZoneCase kZoneCases[] = {
    {"a plenum zone writes no terminal, baseboard or schedule keywords",
     [](CQzVexlHVACInfo&, int&, std::string& type, float&, float&, float&, float&, int&, int& adjust, int&) {
         type = "PLENUM";
         // With the adjustment on, the heating temperature moves by UCondDesHeatDeltT: 70 + (-10)
         // = 60.
         adjust = 1;
     },
     {"   TYPE             = PLENUM\r\n", "   DESIGN-HEAT-T    = 60\r\n", "   OA-FLOW/PER      = 15\r\n"},
     {"TERMINAL-TYPE", "BASEBOARD", "MIN-FLOW-RATIO", "ASSIGNED-FLOW", "THERMOSTAT"}},
    {"MAX-OA-FRACTION written as 0 gives OA-FLOW/PER 0",
     [](CQzVexlHVACInfo& r, int&, std::string&, float&, float&, float&, float&, int&, int&, int&) {
         r.m_fMaxOSAPercent = 0.0f;
     },
     {"   OA-FLOW/PER      = 0\r\n"},
     {"   OA-FLOW/PER      = 15\r\n"}},
    {"a share of 1.2 writes no zone capacities or flows",
     [](CQzVexlHVACInfo&, int&, std::string&, float&, float& perimeter, float&, float&, int&, int&, int&) {
         // 2400 * 0.5 = 1200 cfm against the 1,000 cfm fan gives the share of 1.2. MIN-FLOW-RATIO
         // does not depend on that share and stays.
         perimeter = 2400.0f;
     },
     {"   MIN-FLOW-RATIO   ="},
     {"COOLING-CAPACITY", "COOL-SH-CAP", "HEATING-CAPACITY", "ASSIGNED-FLOW"}},
    {"the SYSTEM's minimum-flow flag leaves the zone's out",
     [](CQzVexlHVACInfo&, int&, std::string&, float&, float&, float&, float&, int& minFlow, int&, int&) {
         minFlow = 1;
     },
     {"   TERMINAL-TYPE    = PARALLEL-PIU\r\n"},
     {"MIN-FLOW-RATIO"}},
    {"a design cooling temperature of 0 is written as given",
     [](CQzVexlHVACInfo&, int& version, std::string&, float&, float&, float&, float& cool, int&, int&, int&) {
         version = 1;
         // The heating temperature is left at -1, so DESIGN-HEAT-T falls back to the 70 of the
         // building text.
         cool = 0.0f;
     },
     {"   SIZING-OPTION    = \"ADJUST-LOADS\"\r\n", "   DESIGN-COOL-T    = 0\r\n", "   DESIGN-HEAT-T    = 70\r\n"},
     {"THERMOSTAT-LOCN"}},
    {"lower-case conditioned is no conditioned zone",
     [](CQzVexlHVACInfo&, int&, std::string& type, float&, float&, float&, float&, int&, int&, int&) {
         type = "conditioned";
     },
     {"   TYPE             = conditioned\r\n"},
     {"TERMINAL-TYPE", "FLOW/AREA", "BASEBOARD"}},
    {"system type 7 writes no OA-FLOW/PER; a core zone its core terminal",
     [](CQzVexlHVACInfo&, int&, std::string&, float&, float& perimeter, float& core, float&, int&, int&,
        int& systemType) {
         systemType = 7;
         perimeter = 0.0f;
         // Core area uses the core flow: 1000 * 0.4 = 400 cfm. The terminal likewise follows
         // CoreZoneTermType, 1, and not the perimeter's 4.
         core = 1000.0f;
     },
     {"   TERMINAL-TYPE    = SVAV\r\n", "   ASSIGNED-FLOW    = 400\r\n"},
     {"OA-FLOW/PER", "BASEBOARD", "ZONE-FAN-T-SCH"}},
    {"system type 19 writes no MIN-FLOW-RATIO; engine version 2 no DESIGN-COOL-T the wizard did not enter",
     [](CQzVexlHVACInfo&, int&, std::string&, float&, float&, float&, float&, int&, int&, int& systemType) {
         systemType = 19;
     },
     {"   DESIGN-HEAT-T    = 70\r\n"},
     {"MIN-FLOW-RATIO", "DESIGN-COOL-T", "ASSIGNED-FLOW"}},
};

TEST_F(ZoneCommands, ArgumentsAndValuesDecideTheKeywords) {
    Load();
    for (const ZoneCase& c : kZoneCases) {
        // The record outlives a case, while the Zone is new each time. This is the one record
        // field the cases change; a case that touches another must have it reset here too, or the
        // later cases will see it.
        record.m_fMaxOSAPercent = 30.0f;
        Zone z;
        c.change(record, z.version, z.type, z.oa, z.perimeter, z.core, z.cool, z.minFlow, z.adjust, z.systemType);
        const std::string written = WriteOne(z);
        for (const std::string& line : c.present) EXPECT_NE(written.find(line), std::string::npos) << c.what << "\n" << written;
        for (const std::string& text : c.absent) EXPECT_EQ(written.find(text), std::string::npos) << c.what << "\n" << written;
    }
    EXPECT_EQ(messages, "");
}

// Case matters: "Conditioned" gives -1 just as an empty text does, which is why the lower-case
// table entry loses its terminal and baseboard keywords.
TEST_F(ZoneCommands, ZoneKindIsTheExactText) {
    EXPECT_EQ(GetZoneKind("CONDITIONED"), 1);
    EXPECT_EQ(GetZoneKind("UNCONDITIONED"), 2);
    EXPECT_EQ(GetZoneKind("PLENUM"), 3);
    EXPECT_EQ(GetZoneKind("Conditioned"), -1);
    EXPECT_EQ(GetZoneKind(""), -1);
}


TEST_F(ZoneCommands, LibraryZoneKeywordsReplaceTheWizards) {
    // The three TYPE lines are columns, and the values after the item's own name fill them in
    // order: "HP-3" for NAME, "REVERSE-ACTION" for the ZONE's THERMOSTAT-TYPE and "DDTU" for the
    // SYSTEM's TERMINAL-TYPE.
    Load("LIBRARY \"Heat Pumps\" \"HeatPump\"\n"
         "  TYPE 2 \"ZONE\" \"NAME\" 0\n"
         "  TYPE 2 \"ZONE\" \"THERMOSTAT-TYPE[1]\" 0\n"
         "  TYPE 2 \"SYSTEM\" \"TERMINAL-TYPE\" 0\n"
         "  ITEM \"HP-3\" \"HP-3\" \"REVERSE-ACTION\" \"DDTU\"\n");
    record.m_iLibraryHeatPump = 1;
    record.m_strLibraryName = "Heat Pumps";
    record.m_strLibraryItemName = "HP-3";
    const std::string written = WriteOne(Zone());
    // The library's ZONE keyword takes the wizard's place; its SYSTEM ones are not the zone's.
    EXPECT_EQ(written.find("THERMOSTAT-TYPE"), std::string::npos) << written;
    // PARALLEL-PIU is still the building text's terminal, so the "DDTU" of the SYSTEM column has
    // not leaked into the zone.
    EXPECT_NE(written.find("   TERMINAL-TYPE    = PARALLEL-PIU\r\n"), std::string::npos) << written;
}

}  // namespace
