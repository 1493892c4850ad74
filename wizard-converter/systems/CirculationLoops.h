#pragma once
#include <string>
#include <vector>

#include "common/TypedArrays.h"

class CVexlOutputFile;
class CQzWizAASpace;

// Circulation loops of the plant and of the hot water systems, with their
// pumps. Loop kinds index every loop table (the conversion context's
// loopNames and the tables below).
enum CirculationLoopKind {
    kChilledWaterLoop = 0,
    kHotWaterLoop = 1,
    kCondenserWaterLoop = 2,
    kPackagedCondenserLoop = 3,
    kEconomizerCondenserLoop = 4,
    kWaterLoopHeatPumpLoop = 5,
    kGroundSourceHeatPumpLoop = 6,
    kNonResidentialHotWaterLoop = 7,
    kResidentialHotWaterLoop = 8,
    kSystemHotWaterLoop = 9,
    kSecondaryChilledWaterLoop = 10,
    kSecondaryHotWaterLoop = 11,
};

struct CirculationLoopKindInfo {
    const char* type;  // TYPE
    // Empty for the kinds whose names come from their caller or component.
    const char* loopName;
    const char* operationScheduleName;
    const char* pumpName;
};

// The kind's row; null outside 0-11.
const CirculationLoopKindInfo* GetCirculationLoopKind(int loopKind);

// Whether a hot water loop of the kind reads the residential DHWWiz
// properties: kind 8 does, kind 9 unless its heater is a space heat source.
bool UsesResidentialHotWaterSide(int kind, int dhwIndex);

// The searches over the zone groups of all shells that the hot water loops
// make. The HVAC section answers them from the shell array (its searches of
// the same names, and the "Occ" schedule its shells keep per zone group).
class CLoopZoneGroupSearch {
public:
    virtual ~CLoopZoneGroupSearch() = default;
    // The zone group with the most occupants (selector as the shells take it).
    virtual CQzWizAASpace* GetMaxOccupancyAASpacePtr(int selector) = 0;
    // The zone groups of the hot water system with a value above 0.0001 of
    // the property at element; the sum of those values.
    virtual float LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes, CFloatArray& values,
                                          std::vector<CQzWizAASpace*>& records, int propertyId, long element) = 0;
    // The name of the zone group's "Occ" schedule as written; empty when none.
    virtual std::string GetOccupancyScheduleName(const CQzWizAASpace& zoneGroup) = 0;
};

// One CIRCULATION-LOOP of the kind with what it needs written before it: its
// pump, reset schedule or hot water process schedules.
struct CirculationLoopParams {
    CVexlOutputFile& file;
    int loopKind;
    int engineVersion;
    CLoopZoneGroupSearch* zoneGroups;
    // Receives the name of each residential hot water loop.
    std::vector<std::string>& residentialLoopNames;

    int scheduled = 0;
    int residentialSplit = 1;
    float flowFraction = 1.0f;
    // Null, or -1, for none.
    const char* loopName = nullptr;
    const char* pumpName = nullptr;
    float hotWaterUse = -1.0f;
    const char* processScheduleName = nullptr;
    const char* lossZoneName = nullptr;
    int dhwIndex = -1;
};
// 1; 0 when a hot water loop of kind 7 or 8 has no process entry (nothing is
// written after its process schedules then).
int WriteCirculationLoops(const CirculationLoopParams& p);

// One PUMP command; an id of 0 leaves its keyword out. Values are read of the
// object (-1: the active one) of each id's component.
void WritePump(CVexlOutputFile& file, const char* pumpName, int numberId, int capacityControlId, int headId, int flowId,
               int motorClassId, int motorEfficiencyId, float flowFraction, int objectIndex);

// The older dialect's PROCESS-LOAD commands of a hot water loop (kind 7 or 8).
void WriteProcessLoads(CVexlOutputFile& file, int loopKind, int count, const float* flows, const float* temperatures,
                       const float* recirculationFlows, const std::vector<std::string>& scheduleNames,
                       const std::string& loopName, int dhwIndex);
