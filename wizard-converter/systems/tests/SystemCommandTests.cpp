#include "wizard-converter/systems/SystemCommand.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "wizard-converter/core/ModuleObjects.h"
#include "wizard-converter/envelope/ShellInfo.h"
#include "wizard-converter/systems/HVACInfo.h"
#include "wizard-converter/systems/SystemLibrary.h"
#include "wizard-converter/systems/tests/HVACTest.h"

namespace {

// Writes SYSTEM commands of the records of a fixture building, with the
// converter vocabulary's SYSTEM keywords and these compiler defaults: the
// engine works out ZONE-HEAT-SOURCE of a PSZ system itself.
class SystemCommands : public HVACTest {
protected:
    void SetUp() override {
        LoadVocabulary("DEFAULT SYSTEM ZONE-HEAT-SOURCE SET 19 = RESERVED\n");
        ResetWrittenCurveNames();
    }

    void LoadRecords(const std::string& building, int engineVersion = 2) {
        LoadBuildingText(building);
        shells = std::make_unique<CVexlShellInfoArray>();
        ASSERT_GT(records.LoadHVACInfo(engineVersion, 1, messages, shells.get(), 1, 1), 0) << messages;
    }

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
            WriteSystem(f, a.version, record, name, a.controlZone, a.type, a.size, a.compliance, "Attic", 1, messages,
                        "", a.ductZone, nullptr, a.hwLoop, a.units, a.applicability, a.detailedDX, a.returnAirPath,
                        minFlow, "");
        });
    }

    std::unique_ptr<CVexlShellInfoArray> shells;
    CQzVexlHVACInfoArray records;
    int minFlow = -1;
};

std::string Fixture(const std::string& name) { return HVACFile(name); }

TEST_F(SystemCommands, SumWritesItsTypeMetersAndTables) {
    LoadRecords(Fixture("psz.nvk"));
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

const char* const kHeatPumpValues =
    "  HVACSysType[0] = 1\n  SystemPerWhat[0] = 1\n  VentMethod[0] = 0\n  ZoneFanPwrInput[0] = 0\n"
    "  ZoneVentAdjFrac[0] = 1\n  OSAMultiplier[0] = 1\n  CoolSource[0] = 2\n  HeatSource[0] = 4\n"
    "  EnableDuctLosses[0] = 0\n  ModelDuctLosses[0] = 0\n  VexlReturnAirPath[0] = 0\n"
    "  CreateCoolTempSch[0] = 0\n  CreateHeatTempSch[0] = 0\n"
    "  SystemType[0] = 15\n  SysHeatSource[0] = 4\n  SysCoolingEIR[0] = 0.5\n  SysHeatingEIR[0] = 0.4\n"
    "  SysCoolCap_fT[0] = 0:\"Wizard Cap\"\n  SysCWLoop[0] = 0:\"WLHP Loop\"\n"
    "  AllowDXCondType = 1\n  DXCondenserType = 4\n"
    "  Lib_HP_SelValid[0] = 1\n  Lib_HP_WhichLib[0] = \"Heat Pumps\"\n  Lib_HP_SelItem[0] = \"HP-3\"\n";

std::string HeatPumps(const std::string& item) {
    std::string text = HVACFile("heat-pumps.nvk");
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
    auto both = [&] {
        return Write([&](CVexlOutputFile& f) {
            for (int i = 0; i < 2; ++i)
                WriteSystem(f, 2, *records.GetAt(i), i == 0 ? "HP North" : "HP South", nullptr, 15, 1.0f, 0, "", 1,
                            messages, "", "", nullptr, nullptr, 1, nullptr, nullptr, 3, minFlow, "");
        });
    };
    EXPECT_EQ(both(), HVACFile("heat-pumps.vexl"));
    // The next conversion writes the curves again.
    ResetWrittenCurveNames();
    EXPECT_EQ(both(), HVACFile("heat-pumps.vexl"));
    EXPECT_EQ(messages, "");
}

TEST_F(SystemCommands, LibraryItemShortOfValuesIsReported) {
    LoadRecords(HeatPumps("  ITEM \"HP-3\" \"HP-3\" \"HP\" 0.28"));
    const std::string written = Write([&](CVexlOutputFile& f) {
        WriteSystem(f, 2, *records.GetAt(0), "HP North", nullptr, 15, 1.0f, 0, "", 1, messages, "", "", nullptr,
                    nullptr, 1, nullptr, nullptr, 3, minFlow, "");
    });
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
