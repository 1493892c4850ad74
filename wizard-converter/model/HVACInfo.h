#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "outside/interfaces/CObject.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/SystemSchedules.h"

class CVexlShellInfo;
class CVexlShellInfoArray;
class CQzVexlHVACInfoArray;

// The air-side HVAC systems of the building: one record per system that an
// HVACWiz object describes (a schematic design project's single HVACWiz
// object describes up to two, every other project one per object). Array
// properties of HVACWiz hold one element (or block of elements) per system.

constexpr int kFloorKinds = 5;
constexpr int kDetailedCurveSlots = 11;

// One performance curve of the detailed DX equipment.
struct CQzVexlCurve {
    std::string m_strName;
    int m_iType = 0;  // a CURVE-FIT type code, 1-14
    int m_iNumCoefficients = 0;
    float m_fCoefficients[10] = {};
    float m_fInputLimits[4] = {-999.0f, -999.0f, -999.0f, -999.0f};
    float m_fOutputMin = 0.0f;
    float m_fOutputMax = 0.0f;
};

class CQzVexlHVACInfo : public CObject {
public:
    CQzVexlHVACInfo() { Init(); }
    ~CQzVexlHVACInfo() override = default;
    CQzVexlHVACInfo(const CQzVexlHVACInfo&) = delete;
    CQzVexlHVACInfo& operator=(const CQzVexlHVACInfo&) = delete;

    // Every field back to its default.
    void Init();
    // 1 when the record is complete; only CQzVexlHVACInfoArray::LoadHVACInfo calls it.
    // Its names take the conversion's project-wide affixes.
    int LoadFromWizard(ConversionNaming& naming, int engineVersion, int appendMessages, std::string& messageText,
                       CVexlShellInfoArray* shells, int wizardType, int enduseDetails, int objectIndex,
                       int systemIndex);
    bool ServesZoneGroup(int zoneGroupObjectIndex) const;
    // Indexes the served zone groups (loading does it once), so that the
    // per-zone searches need not scan them; called again whenever they
    // change.
    void IndexZoneGroups();

    bool ServesWholeShellFloorKind(int floorKind, int shellIndex, const CVexlShellInfo* shell,
                                   bool defaultResult) const;
    float SumDHWSpcHtUsageFrac() const;
    int GetZoneGroupInfilSchName(std::string& name, int zoneGroupObjectIndex, int perimeter) const;
    // Property reads address the active object: the record's HVACWiz object.
    void MakeActive() const;

    // 1-8
    int m_iObjectIndex;
    int m_iSystemIndex;
    std::string m_strName;
    CNamePrefixSuffix m_NameAffix;
    std::string m_strMasterElecMeter;
    std::string m_strMasterFuelMeter;
    int m_iHVACSysType;
    int m_iSystemPerWhat;
    // The first required property without a value, with its element; empty
    // when each was read.
    std::string m_strMissingProperty;
    // 9-16, per served zone group (9) and per served shell (10-16); whole
    // ints, as object indexes may exceed 16 bits
    std::vector<int> m_ZoneGroups;
    std::vector<int> m_Shells;
    std::vector<float> m_faAreaShares[kFloorKinds];
    std::vector<float> m_faDHWSpcHtFracs[kFloorKinds];
    std::vector<float> m_faDHWSpcHtUsage;
    std::vector<float> m_faDHWSpcHtUsagePerOccupant;
    std::vector<float> m_faDHWSpcHtFlow;
    std::vector<int> m_iaLargestZoneIds[kFloorKinds];
    // 17-22: the fan schedule, the night-cycle (minimum air) schedule built
    // when the flow ratio is above -0.001, and the night-cycle values
    std::unique_ptr<CQzVexlSchedule> m_pFanSchedule;
    std::unique_ptr<CQzVexlSchedule> m_pNightCycleSchedule;
    float m_fNightCycleFlowRatio;
    float m_fEconoLowLimit;
    std::string m_strNightCycleCtrl;
    std::string m_strMinAirSchName;
    // 23
    std::unique_ptr<CQzVexlSchedule> m_pInfilSchedule;
    // 24-28, set by the conversion
    std::string m_strFanSchName;
    std::string m_strCoolTempSchName;
    std::string m_strHeatTempSchName;
    std::string m_strNightVentSchName;
    std::string m_strNightVentTempSchName;
    // 29-32
    int m_iCreateCoolTempSch;
    int m_iCreateHeatTempSch;
    std::vector<std::string> m_PerimInfilSchNames;
    std::vector<std::string> m_CoreInfilSchNames;
    // 33-38
    int m_iVentMethod;
    float m_fZoneFanPwrInput;
    float m_fZoneVentAdjFrac;
    float m_fOSAMultiplier;
    int m_iCoolSource;
    int m_iHeatSource;
    // 39-47
    int m_iModelDuctLosses;
    int m_iDuctLossShell;
    int m_iDuctLossZone;
    int m_iDuctLossZoneIdx;
    float m_fDuctDeltaT;
    float m_fDuctAirLoss;
    float m_fDuctAirLossOA;
    float m_fSupplyDuctUA;
    float m_fReturnDuctUA;
    // 48-49
    int m_iCHWSecondaryLoop;
    int m_iHWSecondaryLoop;
    // 50-63 detailed DX equipment
    int m_iDetDXEquipType;
    std::string m_strDetDXEquipAbrev;
    float m_fDetDXCoolSEER;
    float m_fDetDXClSensTotRat;
    float m_fDetDXCoolEIR;
    float m_fDetDXCFMPerBTUH;
    float m_fDetDXFanWPerCFM;
    float m_fDetDXCondFanElec;
    CQzVexlCurve m_Curves[kDetailedCurveSlots];
    float m_fDetDXNumCompSpds;
    float m_fDetDXLoSpdCFMRat;
    float m_fDetDXLoSpdCapRat;
    float m_fDetHPHeatHSPF;
    float m_fDetHPHeatEIR;
    // 64-70
    int m_iCoolingAllowed;
    int m_iLibraryHeatPump;
    int m_iLibraryCapacity;
    std::string m_strLibraryName;
    std::string m_strLibraryItemName;
    float m_fMaxOSAPercent;
    int m_iReturnAirPath;
    // Whether a served zone group's residential ventilation share reaches its
    // shell's threshold (the infiltration schedule's third value).
    int m_iResVentIndicator;

private:
    // Position of each served zone group, valid while it covers m_ZoneGroups.
    std::unordered_map<int, std::size_t> m_ZoneGroupPositions;
    std::size_t m_iIndexedZoneGroups = 0;
    // The array whose index of zone groups holds this record's as they are;
    // indexing them again, or starting over, drops it.
    friend class CQzVexlHVACInfoArray;
    const CQzVexlHVACInfoArray* m_pZoneGroupsIndexedBy = nullptr;
    // The position of a served zone group, or -1.
    long ZoneGroupPosition(int zoneGroupObjectIndex) const;

    // Step 6 of loading: the zone groups and shells served. 0 when a shell
    // record is missing.
    int LoadServedZoneGroups(CVexlShellInfoArray* shells, int wizardType, int appendMessages, std::string& messageText);
    void LoadSystemSchedules();
    void LoadDetailedDX(int engineVersion);
    void LoadLibraryHeatPump();
};

class CQzVexlHVACInfoArray : public CObject {
public:
    CQzVexlHVACInfoArray() = default;
    ~CQzVexlHVACInfoArray() override = default;

    // The records of every HVACWiz object; their number.
    int LoadHVACInfo(ConversionNaming& naming, int engineVersion, int appendMessages, std::string& messageText,
                     CVexlShellInfoArray* shells, int wizardType, int enduseDetails);
    CQzVexlHVACInfo* FindByZoneGroup(int zoneGroupObjectIndex) const;
    bool AnyServesWholeShellFloorKind(int floorKind, int shellIndex, const CVexlShellInfo* shell) const;
    void DeleteContents() { m_Records.clear(); }
    int GetSize() const { return static_cast<int>(m_Records.size()); }
    CQzVexlHVACInfo* GetAt(int i) const { return m_Records[static_cast<std::size_t>(i)].get(); }

    std::vector<std::unique_ptr<CQzVexlHVACInfo>> m_Records;
    // One line per object left out for a missing value ("\nHVACWiz object
    // '<name>' has no value for <property>."), for the message that none loaded.
    std::string m_strNotLoaded;

private:
    // The first record serving each zone group, by its object index: every
    // space asks, and a scan asks every system. Made on first use and made
    // again when a record is not the one indexed (each record knows the
    // array that indexed its zone groups, until they are indexed again).
    bool ServingIndexCurrent() const;
    mutable std::unordered_map<int, CQzVexlHVACInfo*> m_FirstServing;
    mutable std::vector<std::pair<const CQzVexlHVACInfo*, std::size_t>> m_ServingMadeFrom;
};
