#pragma once
#include <stdexcept>
#include <string>
#include <vector>

class CLoopZoneGroupSearch;
class CNamePrefixSuffix;
class CQzVexlHVACInfoArray;
class CVexlOutputFile;
class CVexlShellFloor;
class CVexlShellInfo;
class CVexlShellInfoArray;
struct CNvbZonePolygon;

// An index outside one of the lists the HVAC section walks (zone groups,
// floors, polygons, per-shell values of a system record, writer lists). The
// section writer catches it and ends the section with a message naming the
// list.
class HVACListIndexError : public std::out_of_range {
public:
    HVACListIndexError(const std::string& list, long index, std::size_t size);
};

// The names of one system: "Sys (TYPE)" for the building, "Sys%d (TYPE)"
// otherwise, and the chilled, hot and domestic hot water loop patterns whose
// "%s" the caller fills ("Htr", "Loop", "Pump", "2-Lp"). A per-floor system
// carries the floor's code, a per-zone one its zone's name.
struct SystemNames {
    std::string system;
    std::string chw;
    std::string hw;
    std::string dhw;
};
struct SystemNaming {
    const CNamePrefixSuffix* affixes;
    int number;
    int systemType;
    int perWhat;  // 0 per zone, 1 per floor, 2 per shell, 3 the building
    // The floor of a per-floor or per-zone system; the zone of a per-zone one,
    // named as MakeZoneName names it.
    const CVexlShellFloor* floor = nullptr;
    const CNvbZonePolygon* polygon = nullptr;
    int zoneNumber = 0;
    int single = 0;
    int perimeter = 0;
    float azimuth = 0.0f;
    int namingScheme = 0;
};
SystemNames MakeSystemNames(const SystemNaming& naming);

// The HVAC section's part of a conversion: what the conversion hands it, and
// what the section works out for the systems and zones it writes. The file
// carries the message channel and the conversion context (loop names,
// registries, naming).
struct HVACSectionContext {
    CVexlOutputFile* file = nullptr;
    int engineVersion = 0;
    CVexlShellInfoArray* shells = nullptr;
    CQzVexlHVACInfoArray* records = nullptr;
    int compliance = 0;
    // Residential and other floor area shares, and the hot water process
    // schedules of the whole building (null when none).
    float residentialFloorArea = 0.0f;
    float residentialAreaFraction = 0.0f;
    float nonResidentialAreaFraction = 1.0f;
    const char* nonResidentialDHWSchedule = nullptr;
    const char* residentialDHWSchedule = nullptr;
    int enduseDetails = 0;
    void* applicabilityTable = nullptr;
    void* detailedDXTable = nullptr;
    // The SYSTEM names written, for the caller.
    std::vector<std::string>* systemNames = nullptr;

    // Worked out by the section before the systems.
    int jurisdiction = 0;
    // DHWWiz object indexes, largest process flow first.
    std::vector<int> dhwRanking;
    CLoopZoneGroupSearch* zoneGroups = nullptr;
    std::vector<std::string>* residentialLoopNames = nullptr;
    // Shells whose roof zones are written: once per shell, by the first
    // system that reaches its top floor.
    std::vector<int> roofZonesWritten;
    // Shells whose roof zones some system writes, known before the first
    // SYSTEM.
    std::vector<int> roofZoneShells;
};

// Every system record as SYSTEM commands, each followed by the ZONE commands
// of the zones it serves, with the roof, crawl-space, plenum and attic zones.
// Throws HVACListIndexError.
void WriteSystemsAndZones(HVACSectionContext& context);
