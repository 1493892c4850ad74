#pragma once
#include <gtest/gtest.h>

#include <string>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/model/tests/RatesTest.h"

// The loop and plant writers' tests: the rates tests' file and message
// handling, and the loop name tables as the HVAC section fills them.
class PlantTest : public RatesTest {
protected:
    void SetUp() override {
        for (int kind = 0; kind < kLoopKinds; ++kind) {
            const CirculationLoopKindInfo* info = GetCirculationLoopKind(kind);
            context.loopNames.loops[kind] = info->loopName;
            context.loopNames.operationSchedules[kind] = info->operationScheduleName;
            context.loopNames.pumps[kind] = info->pumpName;
        }
    }
};

// A file beside the tests, in plant/.
inline std::string PlantFile(const std::string& name) {
    return testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/plant/" + name);
}

// The zone groups of one shell, searched as the HVAC section searches all
// shells; the "Occ" schedule of zone group i is named occupancyNames[i].
class OneShellZoneGroups : public CLoopZoneGroupSearch {
public:
    CQzWizAASpace* GetMaxOccupancyAASpacePtr(int selector) override {
        return assignments.GetMaxOccupancyAASpace(selector);
    }
    float LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes, CFloatArray& values,
                                  std::vector<CQzWizAASpace*>& records, int propertyId, long element) override {
        objectIndexes.SetSize(0);
        values.SetSize(0);
        records.clear();
        return assignments.LoadDHWZnGrpFloatArrays(hotWaterSystem, objectIndexes, values, records, propertyId,
                                                   static_cast<int>(element));
    }
    std::string GetOccupancyScheduleName(const CQzWizAASpace& zoneGroup) override {
        for (int i = 0; i < assignments.m_iNumZoneGroups; ++i)
            if (&assignments.m_pAASpaces[i] == &zoneGroup && i < static_cast<int>(occupancyNames.size()))
                return occupancyNames[i];
        return {};
    }

    CQzWizActAreaAssignments assignments;
    std::vector<std::string> occupancyNames;
};
