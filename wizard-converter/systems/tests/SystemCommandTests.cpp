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
