#pragma once
#include <string>

class CQzVexlHVACInfo;
class CQzWizAASpace;
class CQzWizAASpaceSchedules;
class CVexlOutputFile;

// Zone kinds of the ZONE TYPE texts (exact, case-sensitive); -1 for others.
enum ZoneKind { kZoneConditioned = 1, kZoneUnconditioned = 2, kZonePlenum = 3 };
int GetZoneKind(const std::string& zoneType);

// One ZONE command of a space served by the system record, whose HVACWiz
// object must be active. zoneGroup may be null (plenum, roof and crawl-space
// zones). Design temperatures below 0 come from the wizard; minFlowFlag
// nonzero (the SYSTEM wrote MIN-FLOW-RATIO) leaves out the zone's.
// zoneGroupSchedules: the thermostats the shell keeps for the zone group,
// named when neither the library nor the system names one.
void WriteZone(CVexlOutputFile& file, int engineVersion, CQzVexlHVACInfo& record, const std::string& zoneName,
               const std::string& spaceName, const std::string& zoneType, CQzWizAASpace* zoneGroup,
               float outsideAirPerPerson, float perimeterArea, float coreArea, float designCoolTemp,
               float designHeatTemp, int residential, const std::string& zoneFanScheduleName, int systemType,
               int compliance, int minFlowFlag, int unconditionedAdjustment, int skipDesignValues,
               const CQzWizAASpaceSchedules* zoneGroupSchedules = nullptr);
