#pragma once
#include <string>

class CQzVexlHVACInfo;
class CQzWizAASpace;
class CQzWizAASpaceSchedules;
class CVexlOutputFile;

// Zone kinds of the ZONE TYPE texts (exact, case-sensitive); -1 for others.
enum ZoneKind { kZoneConditioned = 1, kZoneUnconditioned = 2, kZonePlenum = 3 };
int GetZoneKind(const std::string& zoneType);

// A zone and its space. zoneGroup may be null (plenum, roof and crawl-space
// zones). Design temperatures below 0 come from the wizard, raised for
// unconditioned and plenum zones when unconditionedAdjustment is nonzero;
// skipDesignValues leaves them out.
struct ZoneSpec {
    const std::string& zoneName;
    const std::string& spaceName;
    const std::string& zoneType;
    CQzWizAASpace* zoneGroup = nullptr;
    float outsideAirPerPerson = 0.0f;
    float perimeterArea = 0.0f;
    float coreArea = 0.0f;
    float designCoolTemp = -1.0f;
    float designHeatTemp = -1.0f;
    int residential = 0;
    int unconditionedAdjustment = 0;
    int skipDesignValues = 0;
    // The thermostats the shell keeps for the zone group, named when neither
    // the library nor the system names one.
    const CQzWizAASpaceSchedules* zoneGroupSchedules = nullptr;
};

// One ZONE command of a space served by the system record, whose HVACWiz
// object must be active.
struct ZoneParams {
    CVexlOutputFile& file;
    int engineVersion;
    CQzVexlHVACInfo& record;
    ZoneSpec zone;

    // What the system's SYSTEM command settled. minFlowFlag nonzero (it wrote
    // MIN-FLOW-RATIO) leaves out the zone's.
    const std::string& zoneFanScheduleName;
    int systemType;
    int compliance = 0;
    int minFlowFlag = 0;
};
void WriteZone(const ZoneParams& p);
