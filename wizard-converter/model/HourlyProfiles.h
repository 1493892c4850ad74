#pragma once
#include <string>

#include "wizard-converter/model/ProfileSeasons.h"
#include "wizard-converter/model/WizardSchedules.h"

class CNamePrefixSuffix;

// 24-hour profiles per season and day type, which describe loads and system
// operation in end-use detail mode. Hours 1-24 are stored at index hour - 1.

// The main wizard's seasons and the constant set-point season.
constexpr int kProfileSeasons = kMaxWizardSeasons + 1;
constexpr int kProfilesPerSet = 7;

// One profile with the keys its schedules are registered under.
class CSeasonalHourlyProfiles {
public:
    virtual ~CSeasonalHourlyProfiles() = default;

    // The weighted sum of the null-terminated list of profiles (weight k for
    // profile k), named after the prefix and the name; scheduleName receives
    // the schedule name. 0, with scheduleName emptied, for an empty list.
    int BuildWeightedProfile(const char* namePrefix, const char* name, std::string& scheduleName,
                             const float* weights, const CSeasonalHourlyProfiles* const* profiles);

    // 1: the schedule registries may put an equal schedule in its place.
    int m_iDuplicateCheck = 0;
    int m_iSetType = -1;
    int m_iIndex = -1;
    std::string m_strName;
    // Empty: the profile is not written.
    std::string m_strScheduleName;
    float m_fValues[kProfileSeasons][kDayTypes][kHoursPerDay] = {};
};

// A bare block of profile values.
class CWizSingleEnduseHourlyProfile {
public:
    virtual ~CWizSingleEnduseHourlyProfile() = default;

    float m_fValues[kProfileSeasons][kDayTypes][kHoursPerDay] = {};
};

enum HourlyProfileSetType {
    kBuildingEnduseProfiles = 0,
    kBuildingProcessProfiles = 1,
    kExteriorEnduseProfiles = 2,
    kSystemOperationProfiles = 3,
    kSystemInfiltrationProfiles = 4,
    kThermostatProfiles = 5,
    kHotWaterOrPrimaryLoopProfiles = 6,
};

// Up to seven profiles that share one season list, loaded in one of the ways
// below. Reads are of the active object of each wizard component unless an
// object index is given.
class CWizHourlyProfiles {
public:
    virtual ~CWizHourlyProfiles() = default;

    // Building end uses from the shell wizard's day shapes: category 0, 1, 2
    // or 6. 1; 0 with a message box for any other category.
    int LoadProfiles(const CNamePrefixSuffix* affixes, int category, const char* namePrefix);
    // Fan, hot water pump, night ventilation and minimum outside air of one
    // system; nothing without the build flag. 1.
    int LoadSystemProfiles(const CNamePrefixSuffix* affixes, int systemTypeCode, int secondSystem, int build,
                           int systemNumber, int nonResidentialHotWater, int residentialHotWater,
                           int nightVentilation, float minimumOutsideAir);
    // Perimeter and core infiltration multipliers from the fan profile and the
    // building occupancy; nothing without the occupancy block. 1.
    int LoadInfiltrationProfiles(const CNamePrefixSuffix* affixes, int systemTypeCode, int systemIndex,
                                 const CWizHourlyProfiles* fanProfiles,
                                 const CWizSingleEnduseHourlyProfile* occupancy, float fanOnMultiplier,
                                 int hvacObjectIndex);
    // Cooling and heating set points (system index 0 or 1) and the night
    // ventilation temperature. 1.
    int LoadThermostatProfiles(const CNamePrefixSuffix* affixes, int systemTypeCode, int systemIndex,
                               int systemNumber, int cooling, int heating, int nightVentilation);
    // Chilled (profile 1) or hot water (profile 2) loop operation. 1; 0 for
    // another profile index.
    int LoadPrimaryLoopProfiles(int profileIndex, float onValue, const char* name, const char* scheduleName);

    int m_iSetType = -1;
    CWizHourlyProfileSeasons m_Seasons;
    // The season list with the constant set-point periods (thermostat sets).
    CWizHourlyProfileSeasons m_CoolingSeasons;
    CWizHourlyProfileSeasons m_HeatingSeasons;
    CSeasonalHourlyProfiles m_Profiles[kProfilesPerSet];
    // Set once a profile's schedules are written.
    int m_iWritten[kProfilesPerSet] = {};

private:
    // The first load of a set names its type and takes its seasons (from the
    // source, or the main wizard).
    void BeginLoad(int setType, const CWizHourlyProfileSeasons* seasonSource);
};

// The values of one profile of a set; nothing for an index outside 0-6.
void CopyHourlyProfileBlock(CWizSingleEnduseHourlyProfile& destination, const CWizHourlyProfiles& profiles,
                            int profileIndex);

