#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/TypedArrays.h"
#include "wizard-converter/model/HourlyProfiles.h"

class CNamePrefixSuffix;
struct NvbObject;

// The activity areas of one shell (up to eight ShellWiz slots) and its zone
// groups (ZnGrpWiz children, each a part of the shell with its own mix of
// activity areas). Reads are of the active ShellWiz object, which the shell
// loader selects, and of the zone group's own ZnGrpWiz object.

constexpr int kActAreaSlots = 8;
constexpr int kLightingKinds = 4;
constexpr int kZoneGroupRows = 5;  // floor kinds 0-4
constexpr int kEnduseCategories = 19;
constexpr int kHotWaterProfiles = 12;  // "WH1".."WH6", non-residential then residential
constexpr int kLargestZoneSlots = 4;
// The largest-zone slots the space writer fills.
enum LargestZoneSlot { kLargestConditionedZone = 0, kLargestUnconditionedZone = 1, kLargestPlenumZone = 2 };

// One activity-area slot of the shell.
class CQzWizActArea {
public:
    // mode: MainWiz EnduseDetails (0 when absent); above 0 reads the end-use
    // detail values. A negative slot makes an empty record.
    CQzWizActArea(int slot, int activityType, float percent, float shellFloorArea, int mode);
    virtual ~CQzWizActArea() = default;

    int m_iSlot;
    int m_iActivityType;
    int m_iWizardSchedule = 0;  // 0 the shell's primary schedule, 1 its alternate
    float m_fAreaShare;
    float m_fOccupantDensity = 0.0f;  // floor area per occupant
    float m_fVentilation = 0.0f;
    float m_fLighting = 0.0f;
    float m_fTaskLighting = 0.0f;
    float m_fPlugLoad = 0.0f;
    float m_fUnoccOccupants = 0.0f;
    float m_fUnoccLighting = 0.0f;
    float m_fUnoccTaskLighting = 0.0f;
    float m_fUnoccPlugLoad = 0.0f;
    float m_fOccupantSensibleGain = 0.0f;
    float m_fOccupantLatentGain = 0.0f;
    float m_fWaterHeating = 0.0f;
    float m_fInfiltration = 0.0f;
    float m_fSlotArea;
    int m_iScheduleType = 0;
    int m_iOccupancyType = 0;
    int m_iAltCodeScheduleType = 0;
    int m_iAltCodeOccupancyType = 0;
    int m_iResidentialHotWater = 0;  // nonzero: a residential area
    // End-use detail values, in the order of the weighted-value codes 9-36.
    float m_fMiscElecIntensity = 0.0f;
    float m_fMiscGasIntensity = 0.0f;
    float m_fCookingElecIntensity = 0.0f;
    float m_fCookingGasIntensity = 0.0f;
    float m_fOfficeEquipment = 0.0f;
    float m_fInteriorLighting = 0.0f;
    float m_fCookingElecSensibleFrac = 0.0f;
    float m_fCookingGasSensibleFrac = 0.0f;
    float m_fCookingElecLatentFrac = 0.0f;
    float m_fCookingGasLatentFrac = 0.0f;
    float m_fTaskLightingIntensity = 0.0f;
    float m_fAirCompressors = 0.0f;
    float m_fMotors = 0.0f;
    float m_fProcessElecIntensity = 0.0f;
    float m_fProcessGasIntensity = 0.0f;
    float m_fProcessElecSensibleFrac = 0.0f;
    float m_fProcessGasSensibleFrac = 0.0f;
    float m_fProcessElecLatentFrac = 0.0f;
    float m_fProcessGasLatentFrac = 0.0f;
    float m_fSelfContainedRefrigeration = 0.0f;
    float m_fComputerServers = 0.0f;
    float m_fMiscElecSensibleFrac = 0.0f;
    float m_fMiscGasSensibleFrac = 0.0f;
    float m_fMiscElecLatentFrac = 0.0f;
    float m_fMiscGasLatentFrac = 0.0f;
    float m_fRefrigerationSensibleFrac = 0.0f;
    float m_fAirCompressorSensibleFrac = 0.0f;
    float m_fMotorSensibleFrac = 0.0f;
    float m_fResidentialVentilationArea = 0.0f;
    float m_fLightingKind[kLightingKinds] = {};
    float m_fLightingKindToSpace[kLightingKinds] = {};
    float m_fLightingKindRadiant[kLightingKinds] = {};
    float m_fLightingKindOtherRadiant[kLightingKinds] = {};
    std::string m_strAbbreviation;

private:
    void LoadEnduseDetails(int mode);
};

class CQzWizActAreaAssignments;

// A zone group's profiles, each made when first written: most zone groups
// use few of them, and none without end-use detail.
template <int N>
class CProfilesOnUse {
public:
    CSeasonalHourlyProfiles& operator[](int i) {
        std::unique_ptr<CSeasonalHourlyProfiles>& profile = m_Profiles[i];
        if (!profile) profile = std::make_unique<CSeasonalHourlyProfiles>();
        return *profile;
    }
    // One not yet made reads as an empty profile.
    const CSeasonalHourlyProfiles& operator[](int i) const {
        static const CSeasonalHourlyProfiles empty;
        return m_Profiles[i] ? *m_Profiles[i] : empty;
    }

private:
    std::unique_ptr<CSeasonalHourlyProfiles> m_Profiles[N];
};

// One zone group.
class CQzWizAASpace {
public:
    CQzWizAASpace() = default;
    virtual ~CQzWizAASpace() = default;
    CQzWizAASpace(const CQzWizAASpace&) = delete;
    CQzWizAASpace& operator=(const CQzWizAASpace&) = delete;

    // Reads the ZnGrpWiz object of that index and finds its activity areas in
    // the shell's list. 0 when there is no such object or a percentage names a
    // slot the shell has no activity area for; the record is then reset.
    int LoadFromDatabase(int objectIndex, float area, const CQzWizActAreaAssignments& assignments);
    // Occupants and the occupant and lighting-kind shares.
    void ComputeTotals();
    // The i-th activity area with its area and occupant shares; null outside.
    const CQzWizActArea* GetActArea(int i, float& areaShare, float& occupantShare) const;
    // The weighted sum of one activity-area value (codes 0-54), at least floor.
    float GetWeightedActAreaValue(int code, float floor) const;
    // Residential occupants / occupants; 0 without occupants.
    float GetResidentialShare() const;

    std::string m_strName;
    float m_fArea = 0.0f;
    float m_fOccupants = 0.0f;
    float m_fResidentialOccupants = 0.0f;
    std::vector<const CQzWizActArea*> m_ActAreas;  // the shell's, not owned
    CFloatArray m_AreaShares;
    CFloatArray m_OccupantShares;
    CFloatArray m_LightingKindShares[kLightingKinds];
    std::string m_strCategoryScheduleNames[kEnduseCategories];
    CProfilesOnUse<kEnduseCategories> m_CategoryProfiles;
    int m_iHotWaterSystem = -1;  // DHWWiz object index
    CProfilesOnUse<kHotWaterProfiles> m_HotWaterProfiles;
    int m_iNonResidentialHotWater = 0;
    int m_iResidentialHotWater = 0;  // also the zone group's residential flag
    // Per zone kind: the largest space's area (-1 until one is recorded), its
    // name and the name of the zone written for it.
    float m_fLargestZoneArea[kLargestZoneSlots] = {-1.0f, -1.0f, -1.0f, -1.0f};
    std::string m_strLargestSpaceName[kLargestZoneSlots];
    std::string m_strLargestZoneName[kLargestZoneSlots];
    int m_iConverted = 0;  // set by the zone writer
    // The combined gas and electric schedule names the conversion writes.
    std::string m_strCombinedScheduleNames[2];
    const NvbObject* m_pDatabaseObject = nullptr;
    int m_iObjectIndex = -1;
    const CNamePrefixSuffix* m_pNameAffixes = nullptr;  // the shell's
    float m_fResidentialVentAreaFraction = 0.0f;
    std::string m_strOccupiedZoneType;
    std::string m_strPlenumZoneType;
    float m_fPerimeterMinFlow = 0.0f;
    float m_fCoreMinFlow = 0.0f;
    float m_fMinAllowedFlow = 0.0f;
    int m_iExhaustFans = 0;
    float m_fExhaustStatic = 0.0f;
    float m_fExhaustFlow = 0.0f;
    float m_fExhaustEfficiency = 0.0f;
    std::string m_strSpaceParamName;
    std::string m_strZoneParamName;
    // The PARAMETER still to be written before the group's first SPACE (named
    // m_strSpaceParamName, valued the space name); emptied once written.
    std::string m_strPendingSpaceParamName;
    float m_fTemperature = -99.0f;
    float m_fEquipmentToReturn = -99.0f;
    std::string m_strCoolSetPointLibrarySchedule;
    std::string m_strHeatSetPointLibrarySchedule;
    int m_iCoolingAllowed = 1;
    int m_iHeatingSystemClass = -1;

private:
    void Reset();
};

// The shell's activity areas and zone groups.
class CQzWizActAreaAssignments {
public:
    CQzWizActAreaAssignments() = default;
    virtual ~CQzWizActAreaAssignments() { DeleteContents(); }
    CQzWizActAreaAssignments(const CQzWizActAreaAssignments&) = delete;
    CQzWizActAreaAssignments& operator=(const CQzWizActAreaAssignments&) = delete;

    // The new activity area, appended to the list.
    CQzWizActArea* AddActArea(int slot, int activityType, float percent, float shellFloorArea, int mode);
    void DeleteContents();
    // count zone-group records (0 or more) in one block, replacing any held.
    void AllocateAASpaces(int count);
    // A table of `columns` columns, every entry -1.
    void CreateIndexTable(int columns);
    // Sets one table entry; false outside the table.
    bool SetIndex(int row, int column, int position);

    CQzWizAASpace* GetAASpace(int row, int column) const;
    int GetZoneGroupObjectIndex(int row, int column) const;
    CQzWizAASpace* FindAASpaceByObjectIndex(int objectIndex) const;
    // selector -1 all records, 0 those not converted, 1 those converted.
    CQzWizAASpace* GetMaxOccupancyAASpace(int selector) const;
    bool FindLargestDHWZnGrpZoneName(int hotWaterSystem, int zoneKind, bool nonResidential, std::string& name,
                                     float& bestArea) const;
    float LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes, CFloatArray& values,
                                  std::vector<CQzWizAASpace*>& records, int propertyId, int element) const;
    // The activity area of that slot; null when the shell has none.
    const CQzWizActArea* FindActArea(int slot) const;

    std::vector<std::unique_ptr<CQzWizActArea>> m_ActAreas;
    std::unique_ptr<CQzWizAASpace[]> m_pAASpaces;
    int m_iNumZoneGroups = 0;
    int m_iNumColumns = 0;
    // kZoneGroupRows x m_iNumColumns positions, row by row; empty: no table.
    std::vector<int> m_IndexTable;
};
