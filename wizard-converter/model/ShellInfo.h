#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/TypedArrays.h"
#include "outside/interfaces/Norvik.h"
#include "platform/Export.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionMessages.h"
#include "wizard-converter/model/ShellFloors.h"
#include "wizard-converter/model/SpacePlan.h"
#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/HourlyProfiles.h"
#include "wizard-converter/model/SystemSchedules.h"

// Built by the facet code, which hands the list over with its own deleter.
class CQzWizFacetList;
class CQzVexlHVACInfo;
class CWizExteriorEnduseHourlyProfile;

// The construction kinds of a shell, in index order, and the names generated
// for each: "<kind> R-val Material", "<kind> Cons Layers", "<kind> Construction".
constexpr int kConstructionKinds = 14;
extern const char* const kConstructionKindNames[kConstructionKinds];

// The arguments of one space name the conversion made, kept to name the
// space's zone again later.
struct SetSpaceNameArguments {
    int m_iFloorIndex = 0;
    const CNvbZonePolygon* m_pPolygon = nullptr;  // in the shell's spaces, not owned
    std::string m_sFloorCode;
    int m_iZoneNumber = 0;
    std::string m_sSpaceKind;  // "Spc", "ML Spc", "ML Plnm", "Plnm" or "Attc"
    int m_iColumn = -1;        // -1: the floor's single space
    int m_iPerimeter = 0;
    float m_fAzimuth = 0.0f;
    int m_iNamingScheme = 0;
    int m_iRepresentativeFloor = 0;
};

// The HVAC system serving a zone group, as the activity-area loading asks the
// conversion's system records for it: its HVACWiz object, the system's number
// and fan schedule.
struct ZoneGroupSystem {
    int m_iObjectIndex = -1;
    int m_iSystemNumber = -1;
    const CQzVexlSchedule* m_pFanSchedule = nullptr;
};
// true with the system serving the ZnGrpWiz object of that index.
using ZoneGroupSystemLookup = std::function<bool(int zoneGroupObject, ZoneGroupSystem& system)>;

// What the zone names read of a space polygon: no custom-name object of its
// own, and the direction it faces (degrees from north) as the angle the names
// take 180 degrees off.
ZoneNameRecord ZoneNameRecordOf(const CNvbZonePolygon* polygon);

// The name affixes of a building's shells, so that no two shells write their
// components under one name: the pairs the user gave, and those handed out.
struct ShellAffixesInUse {
    using Pair = std::pair<std::string, std::string>;
    std::set<Pair> given;         // by the user, to any shell
    std::set<Pair> handedOut;     // to the shells loaded so far
};

// Everything the writers need about one shell (one ShellWiz object), and the
// working values some of them keep in it while they write.
class CVexlShellInfo : public CObject {
public:
    TRESK_EXPORT CVexlShellInfo();
    TRESK_EXPORT ~CVexlShellInfo() override;

    // Loads the shell from ShellWiz object objectIndex; 1, or 0 when it
    // cannot be converted (all shells are then discarded).
    TRESK_EXPORT int InitShellInfo(int appendMessages, std::string& messageText, int objectIndex);
    // Property reads address the active object: writers call this first.
    TRESK_EXPORT void MakeActive();
    TRESK_EXPORT int IsPerimeterZone(int zoneIndex);
    // The floor's description with the shell's and the project's affixes; 0
    // for no floor.
    TRESK_EXPORT int GetFloorName(std::string& name, CVexlShellFloor* floor);
    TRESK_EXPORT int IsTopFloor(int floorIndex);
    TRESK_EXPORT int HasSingleFloor(int flag);
    // Whether a plenum or attic lies over the space on that floor record: a
    // return plenum under a plenum band, or the attic over the top floor;
    // none over a top-floor space of 100 ft or more.
    bool HasPlenumOver(const CNvbZonePolygon& space, int floorIndex) const;
    // 1 when a zone group of a floor kind (all kinds when negative) and
    // column (all when negative) on the shell's floors is served by that
    // domestic hot water system.
    TRESK_EXPORT int HasZoneGroupWithDHWSystem(int hotWaterSystem, int floorKind, int column);
    // 1 when a zone group of a floor kind (all kinds when negative) and
    // column (all when negative) on the shell's floors is served by the
    // system record.
    TRESK_EXPORT int HasZoneGroupServedBy(const CQzVexlHVACInfo* system, int floorKind, int column) const;
    // The same walk for any test of a zone-group record; the HVAC records ask
    // it whether a system serves one of the shell's zone groups.
    bool HasZoneGroupWhere(int floorKind, int column,
                           const std::function<bool(const CQzWizActAreaAssignments&, int row, int column)>& test) const;
    TRESK_EXPORT void AddSetSpaceNameArguments(int floorIndex, const CNvbZonePolygon* polygon, const char* floorCode,
                                               int zoneNumber, const char* spaceKind, int column, int perimeter,
                                               float azimuth, int namingScheme, int representativeFloor);
    // The zone name of a recorded space of a floor: plenums before attics,
    // multi-level spaces, then spaces; a floor's single space before the
    // column asked for.
    TRESK_EXPORT int FindSpaceNameOnFloor(std::string& name, int floorIndex, int column);

    // Fills the shell's activity areas, zone-group records and their table
    // by floor kind and column, and (mode, MainWiz EnduseDetails, below 1)
    // the zone-group schedules and, for zone groups a system serves, their
    // thermostat and infiltration schedules. 1, or 0 when a zone group does
    // not load. The shell's ShellWiz object must be active.
    int LoadActivityAreas(const ZoneGroupSystemLookup& systems, int mode);
    // The shell's "DHW Proc" profile, keyed for the duplicate registries; the
    // object active before is active again after.
    void LoadDHWProcessProfile(CWizExteriorEnduseHourlyProfile& profile);

    // 1 object index
    int m_iObjectIndex = -1;
    // 2-3
    std::string m_sName;
    CNamePrefixSuffix m_NameAffix;
    // Set by the shell array while it loads the building's shells; a shell
    // loaded on its own takes its default affix by its number alone.
    ShellAffixesInUse* m_pAffixesInUse = nullptr;
    // 4-18
    int m_iZoneNamingScheme = 0;
    int m_iUseFloorMults = 0;
    int m_iAllowFloorMults = 0;
    float m_fBldgAzimuth = 0.0f;
    int m_iDaylighting = 0;
    float m_fFlrsAboveGrade = 0.0f;
    float m_fFlrsBelowGrade = 0.0f;
    float m_fFlrToFlr = 0.0f;
    float m_fPlenumHeight = 0.0f;
    float m_fSupplyPlenumHt = 0.0f;
    int m_iZoneHasSupPlenum = 0;
    int m_iPlnmFlrInsLayer = 0;
    std::string m_sPlnmFlrInsLayer;
    // What LoadRequiredProperties missed first: "no value for <property>", or
    // "ZoneGroupsOK = 0".
    std::string m_sMissingProperty;
    float m_fFloorArea = 0.0f;
    float m_fBldgArea = 0.0f;
    // 19-21 roof
    int m_iHasExposedRoof = 0;
    std::vector<std::unique_ptr<CRoofZone>> m_RoofZones;
    double m_dRoofTotal = 0.0;
    // 22-24 zoning: with more than one polygon the first is the footprint
    CNvbZonePolygonList m_Spaces;
    CNvbShiftedPolygonList m_ShiftedSpaces;
    int m_iZonesPerFloor = 0;
    // 25-26 the spaces' numbers and names: m_SpacePlan
    // 27 ZnGrpWiz children with area, in child order
    CIntArray m_iaZoneGroups;
    // 28-31 glass types; a name is used only while its flag is nonzero
    std::string m_sWinGlassTypeNames[3];
    int m_iWinGlassTypeOK[3] = {0, 0, 0};
    std::string m_sDoorGlassTypeNames[3];
    int m_iDoorGlassTypeOK[3] = {0, 0, 0};
    int m_iSkyGlassTypeOK = 0;
    // The shell's own skylight glass type as written, or the equal one
    // written before it when duplicates are prevented; empty when none.
    std::string m_sSkyGlassTypeName;
    // 32 per construction kind
    std::string m_sMaterialNames[kConstructionKinds];
    std::string m_sLayersNames[kConstructionKinds];
    std::string m_sConsNames[kConstructionKinds];
    // 33 filled by the database's skylight positioning
    CNvbSkylightPlacement m_Skylights;
    // 34-45 areas, overhangs, fins, infiltration and window shading
    float m_fTotalFloorArea = 0.0f;
    float m_fOverhangDepth[5] = {};
    float m_fFinDepth[5] = {};
    int m_iOverhangOption = 0;
    int m_iFinOption = 0;
    float m_fOverhangDist = 0.0f;
    float m_fFinDist = 0.0f;
    int m_iOverhangPresent[3] = {};
    int m_iFinsPresent[3] = {};
    float m_fPerimInfil = 0.0f;
    float m_fCoreInfil = 0.0f;
    std::string m_sWinShadeSch[3];
    std::string m_sWinConductSch[3];
    std::string m_sWinMaxSolarSch[3];
    std::string m_sWinOpenShdSch[3];
    float m_fWinSunCtrlProb[3] = {};
    std::string m_sWinShadeType[3];
    // 46-47 facets, built from the spaces; zone-group records, filled by
    // the activity-area loading
    std::shared_ptr<CQzWizFacetList> m_pFacets;
    CQzWizActAreaAssignments m_ActAreaAssignments;
    // The schedules of each zone-group record, by its position.
    std::unique_ptr<CQzWizAASpaceSchedules[]> m_pZoneGroupSchedules;
    // 48 end-use detail mode: profile names of the first building profile set
    std::string m_sEnduseProfileNames1[6];
    std::string m_sEnduseProfileNames2[7];
    // 49-51
    CIntArray m_iaZoneIsPerim;
    int m_iSpaceCounts[3] = {0, 0, 0};
    int m_iSpaceWriterCounters[2] = {0, 0};
    // 52 end-use detail mode: copied by the conversion
    CWizSingleEnduseHourlyProfile m_ShadeProfile;
    // 53-54
    std::string m_sWinShadeSchByDir[5];
    int m_iWinShadeSchWritten = 0;
    // 55-68
    int m_iHasAttic = 0;
    float m_fAtticHeight = 0.0f;
    float m_fAtticDesCoolTemp = -1.0f;
    float m_fAtticDesHeatTemp = -1.0f;
    int m_iPerimInfMethod = 0;
    int m_iCoreInfMethod = 0;
    int m_iInfilOption = 0;
    int m_iInfilSchedOption = 0;
    int m_iGrndFlrExposure = 0;
    int m_iModelCrawlSpaces = 0;
    std::string m_sCrawlSpaceCons[3];
    std::string m_sAdjShellWallCons;
    float m_fGrndFlrPTSlabHt = 0.0f;
    float m_fIntFlrPTSlabHt = 0.0f;
    float m_fMinResVentArea = 0.0f;
    float m_fMinResVentFrac = 0.0f;
    float m_fResVentACH = 0.0f;
    float m_fShellMult = 0.0f;
    std::string m_sDiagLink;
    int m_iPrcBTULoadType = 2;
    // 69-72
    CVexlShellFloorArray m_Floors;
    std::string m_sDHWProcessSchedule;
    std::vector<std::unique_ptr<SetSpaceNameArguments>> m_SpaceNames;
    // The spaces the space writer leaves out (a zone group no system serves)
    // with their plenums, by name: no surface may name them.
    std::set<std::string> m_UnwrittenSpaces;
    // Kinds whose name above is a custom construction: written even when the
    // kind's own values are not given.
    bool m_bCustomCons[kConstructionKinds] = {};
    // Kinds whose CONSTRUCTION the file defines (written, taken from an equal
    // one written before, or custom): a surface names only these.
    bool m_bConsWritten[kConstructionKinds] = {};
    // Whether the conversion wrote the kinds (else the kinds' own values tell).
    bool m_bConsTracked = false;
    // The spaces as the conversion writes them, made before the first FLOOR.
    CShellSpacePlan m_SpacePlan;
    // What was left out and reported already, once per shell.
    std::set<std::string> m_ReportedOmissions;
    // Reports a message about the shell as a whole (what is left out, a
    // construction's missing value) the first time only: the surfaces that
    // meet the same cause would repeat it.
    void ReportOnce(int appendMessages, std::string& messageText, const std::string& text);
    void ReportOnce(const ConversionMessages& channel, const std::string& text) {
        ReportOnce(channel.m_nAppendMessages, channel.m_strMessageText, text);
    }
    int m_iSepRoofCons = 0;

private:
    int LoadRequiredProperties();
    void LoadWindowSettings(int appendMessages, std::string& messageText);
    int LoadRoofZones(int appendMessages, std::string& messageText);
    void CountSpaces();
    void MakeGlassAndConstructionNames();
};

// The shells of the building, in ShellWiz object order.
class CVexlShellInfoArray : public CObject {
public:
    TRESK_EXPORT CVexlShellInfoArray();
    TRESK_EXPORT ~CVexlShellInfoArray() override;

    // Builds one record per ShellWiz object; the number of shells, 0 on
    // failure (no records then). wizardType: MainWiz WizardType, 0 for a
    // schematic design project.
    TRESK_EXPORT int InitShellInfoArray(int appendMessages, std::string& messageText, long wizardType);
    TRESK_EXPORT int NumShells();
    TRESK_EXPORT CVexlShellInfo* GetShell(int index);
    TRESK_EXPORT void DeleteContents();
    TRESK_EXPORT CVexlShellInfo* GetShellByChildZoneGroupIdx(int zoneGroupObjectIndex);
    // Gives each wall shared with another shell its construction: this
    // shell's AdjShellWallCons, else the other shell's.
    TRESK_EXPORT void InitAdjacentShellWallConsNames(int appendMessages, std::string& messageText, long wizardType);

    // Searches over the zone-group records of every shell, in shell order.
    // The record with the most occupants (selector: -1 all, 0 not converted,
    // 1 converted); the earlier shell's among equals; null when none.
    CQzWizAASpace* GetMaxOccupancyAASpacePtr(int selector);
    // The zone name of the largest qualifying record of a hot water system
    // across the shells; 1 when one was found (name then set).
    int FindLargestDHWZnGrpZoneName(int hotWaterSystem, int zoneKind, int nonResidential, std::string& name);
    // The three lists emptied, then filled shell by shell; the sum of the
    // shells' results.
    float LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes, CFloatArray& values,
                                  std::vector<CQzWizAASpace*>& records, int propertyId, long element);

    // How the shells name their components: the project-wide affixes and
    // the custom names handed out. The conversion gives its own before it
    // loads the shells, and the exported entries, which take no conversion,
    // reach it through each shell's affixes (CNamePrefixSuffix::m_pNaming);
    // an array loaded on its own names through a naming of its own.
    void UseNaming(ConversionNaming& naming) { m_pNaming = &naming; }

    std::vector<std::unique_ptr<CVexlShellInfo>> m_Shells;
    CAdjWallArray m_AdjWalls;

private:
    ConversionNaming m_OwnNaming;
    ConversionNaming* m_pNaming = &m_OwnNaming;
};
