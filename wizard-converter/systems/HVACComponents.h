#pragma once
#include <string>
#include <vector>

#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/systems/SystemEnumeration.h"

class CQzVexlHVACInfoArray;
class CVexlOutputFile;
class CVexlShellInfoArray;

// The hot water loops' searches over the zone groups, answered by the shells.
class CShellZoneGroupSearch : public CLoopZoneGroupSearch {
public:
    explicit CShellZoneGroupSearch(CVexlShellInfoArray& shells) : shells_(shells) {}
    CQzWizAASpace* GetMaxOccupancyAASpacePtr(int selector) override;
    float LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes, CFloatArray& values,
                                  std::vector<CQzWizAASpace*>& records, int propertyId, long element) override;
    std::string GetOccupancyScheduleName(const CQzWizAASpace& zoneGroup) override;

private:
    CVexlShellInfoArray& shells_;
};

// At most this many residential hot water loops go into C-LOOPS.
constexpr int kMaxComplianceLoops = 25;

// The HVAC section of the input file: meters, detailed DX curves, plant loops
// and their schedules, hot water loops, plant equipment, every SYSTEM with
// its ZONEs, water heaters and the residential COMPLIANCE-DHW. The loop name
// tables are filled for the call and emptied at its end. 1; 0, reported,
// when a list index lay outside its list (the section is then incomplete and
// the caller drops the file). The section's inputs come in the context; what
// it works out goes there too.
int WriteHVACComponents(HVACSectionContext& section);
