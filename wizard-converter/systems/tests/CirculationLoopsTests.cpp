#include <string>
#include <vector>

#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/systems/tests/PlantTest.h"

namespace {

class CirculationLoops : public PlantTest {
protected:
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
        return Write([&](CVexlOutputFile& f) {
            const int r = WriteCirculationLoops(f, loop.kind, loop.engineVersion, zoneGroups, loop.scheduled, 1,
                                                loop.fraction, 1, messages, loop.loopName, loop.pumpName,
                                                loop.hotWaterUse, loop.processSchedule, loop.lossZone, loop.dhwIndex,
                                                residentialLoops);
            if (result) *result = r;
        });
    }

    // One zone group of hot water system 0 on ZnGrpWiz object 0, its hot
    // water profiles 1 and 2 flat at 0.5 and 0.25.
    void AddOfficeZoneGroup() {
        zoneGroups.assignments.AllocateAASpaces(1);
        CQzWizAASpace& space = zoneGroups.assignments.m_pAASpaces[0];
        space.m_iHotWaterSystem = 0;
        space.m_iObjectIndex = 0;
        space.m_fOccupants = 12.0f;
        for (int profile = 1; profile <= 2; ++profile) {
            float* values = &space.m_HotWaterProfiles[profile].m_fValues[0][0][0];
            const size_t count = sizeof(space.m_HotWaterProfiles[profile].m_fValues) / sizeof(float);
            for (size_t v = 0; v < count; ++v) values[v] = profile == 1 ? 0.5f : 0.25f;
        }
        zoneGroups.occupancyNames = {"Offices Occ Sch"};
    }

    std::vector<std::string> residentialLoops;
    OneShellZoneGroups zoneGroups;
};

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
        int result = -1;
        EXPECT_EQ(WriteLoop(loop, &result), PlantFile(c.golden)) << c.fixture;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(messages, "") << c.fixture;
    }
}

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
    EXPECT_NE(std::string(NorvikStandIn_WriteBacks()).find("DHWWiz DHWCircLoopName[0] 0 7 \"Northwing Domestic Hot Water Lp\""),
              std::string::npos)
        << NorvikStandIn_WriteBacks();
    EXPECT_TRUE(residentialLoops.empty());
}

}  // namespace
