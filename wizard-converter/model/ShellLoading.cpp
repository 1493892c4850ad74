// Loading one shell record from its ShellWiz object: properties, floors,
// zone groups, zoning, perimeter flags, names, window settings, roof zones.
#include <algorithm>
#include <string>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionMessages.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/model/ShellInfo.h"

namespace {

// Child counts come from the database as floating values.
constexpr int kMaxChildren = 1 << 20;
// Limit of 1,048,576 handed to TruncateCount for the floors above grade and again for those below.
constexpr int kMaxFloorCount = 1 << 20;

// First line of the message InitShellInfo reports; the property that was missing follows on the
// second line.
const char kPropertiesMissing[] = "Error retrieving ShellWiz properties.";

// Indexed by the VexlWinShadeType value. LoadWindowSettings accepts 0 to 4, so a change in the
// table's length needs the same change in that check.
const char* const kShadeTypeKeywords[] = {"NO-SHADE", "MOVABLE-INTERIOR", "MOVABLE-EXTERIOR", "FIXED-INTERIOR",
                                          "FIXED-EXTERIOR"};

int ChildCount(long parentComponent, int parentIndex, long childComponent) {
    return TruncateCount(static_cast<float>(Nvx_GetNumChildren(parentComponent, parentIndex, 0, childComponent, 0)),
                         kMaxChildren);
}

// Children are numbered from 1, as the callers' loops are. The error and flag outputs are dropped:
// callers recognise a failure by a negative index.
int ChildIndex(long parentComponent, long childComponent, int number, int parentIndex) {
    int error = 0, flag = 0;
    return Nvx_GetChildObjectIndex(parentComponent, childComponent, error, flag, number, parentIndex, 0, 0);
}

}  // namespace

// Reads from the active ShellWiz object, so InitShellInfo activates it first. Members after the
// first missing property keep the values they had, which is why a result of 0 must end the loading
// of the shell.
int CVexlShellInfo::LoadRequiredProperties() {
    const auto& ids = WizardDatabaseIDs;
    int zoneGroupsOK = 0;
    float hasAttic = 0.0f;
    // In the order the wizard lists them; the first one missing ends loading
    // and is named in m_sMissingProperty.
    m_sMissingProperty.clear();
    // Passes the read's result through, so that it can stand in an && chain, and notes the
    // property's name on the first failure.
    auto need = [&](bool read, const char* property) {
        if (!read && m_sMissingProperty.empty()) m_sMissingProperty = std::string("no value for ") + property;
        return read;
    };
    // The && chain stops at the first failure: if FlrToFlr is missing, PlenumHeight and the rest
    // are never read and the text becomes "no value for FlrToFlr". ZoneGroupsOK has to be nonzero
    // as well as present; its comma expression stores the other text and then yields false.
    // PlnmFlrInsLayer is read twice, as a number and as a string.
    const bool read = need(ReadWizardFloat(ids.ShellWiz_BldgAzimuth, m_fBldgAzimuth), "BldgAzimuth") &&
                      need(ReadWizardInt(ids.ShellWiz_ZoneGroupsOK, zoneGroupsOK), "ZoneGroupsOK") &&
                      (zoneGroupsOK != 0 || (m_sMissingProperty = "ZoneGroupsOK = 0", false)) &&
                      need(ReadWizardInt(ids.ShellWiz_Daylighting, m_iDaylighting), "Daylighting") &&
                      need(ReadWizardFloat(ids.ShellWiz_FlrsAboveGrade, m_fFlrsAboveGrade), "FlrsAboveGrade") &&
                      need(ReadWizardFloat(ids.ShellWiz_FlrsBelowGrade, m_fFlrsBelowGrade), "FlrsBelowGrade") &&
                      need(ReadWizardFloat(ids.ShellWiz_FlrToFlr, m_fFlrToFlr), "FlrToFlr") &&
                      need(ReadWizardFloat(ids.ShellWiz_PlenumHeight, m_fPlenumHeight), "PlenumHeight") &&
                      need(ReadWizardFloat(ids.ShellWiz_SupplyPlenumHt, m_fSupplyPlenumHt), "SupplyPlenumHt") &&
                      need(ReadWizardInt(ids.ShellWiz_ZoneHasSupPlenum201, m_iZoneHasSupPlenum),
                           "ZoneHasSupPlenum[201]") &&
                      need(ReadWizardInt(ids.ShellWiz_PlnmFlrInsLayer, m_iPlnmFlrInsLayer), "PlnmFlrInsLayer") &&
                      need(ReadWizardString(ids.ShellWiz_PlnmFlrInsLayer, m_sPlnmFlrInsLayer), "PlnmFlrInsLayer") &&
                      need(ReadWizardFloat(ids.ShellWiz_CalcArea, m_fFloorArea), "CalcArea") &&
                      need(ReadElementFloat(ids.ShellWiz_CalcBldgArea, 1, m_fBldgArea), "CalcBldgArea[1]") &&
                      need(ReadWizardFloat(ids.ShellWiz_PerimInfil, m_fPerimInfil), "PerimInfil") &&
                      need(ReadWizardFloat(ids.ShellWiz_CoreInfil, m_fCoreInfil), "CoreInfil") &&
                      need(ReadWizardFloat(ids.ShellWiz_HasAttic, hasAttic), "HasAttic") &&
                      need(ReadWizardFloat(ids.ShellWiz_AtticHeight, m_fAtticHeight), "AtticHeight") &&
                      need(ReadWizardInt(ids.ShellWiz_PerimInfMethod, m_iPerimInfMethod), "PerimInfMethod") &&
                      need(ReadWizardInt(ids.ShellWiz_CoreInfMethod, m_iCoreInfMethod), "CoreInfMethod") &&
                      need(ReadWizardInt(ids.ShellWiz_GrndFlrExposure, m_iGrndFlrExposure), "GrndFlrExposure") &&
                      need(ReadWizardInt(ids.ShellWiz_ModelCrawlSpaces, m_iModelCrawlSpaces), "ModelCrawlSpaces") &&
                      need(ReadWizardFloat(ids.ShellWiz_IntFlrPTSlabHt, m_fIntFlrPTSlabHt), "IntFlrPTSlabHt") &&
                      need(ReadWizardFloat(ids.ShellWiz_GrndFlrPTSlabHt, m_fGrndFlrPTSlabHt), "GrndFlrPTSlabHt") &&
                      need(ReadWizardFloat(ids.ShellWiz_MinResVentArea, m_fMinResVentArea), "MinResVentArea") &&
                      need(ReadWizardFloat(ids.ShellWiz_MinResVentFrac, m_fMinResVentFrac), "MinResVentFrac") &&
                      need(ReadWizardFloat(ids.ShellWiz_ResVentACH, m_fResVentACH), "ResVentACH") &&
                      need(ReadWizardFloat(ids.ShellWiz_ShellMult, m_fShellMult), "ShellMult") &&
                      need(ReadWizardInt(ids.ShellWiz_InfilOption, m_iInfilOption), "InfilOption") &&
                      need(ReadWizardInt(ids.ShellWiz_InfilSchedOption, m_iInfilSchedOption), "InfilSchedOption") &&
                      need(ReadWizardFloat(ids.ShellWiz_AtticDesCoolTemp, m_fAtticDesCoolTemp), "AtticDesCoolTemp") &&
                      need(ReadWizardFloat(ids.ShellWiz_AtticDesHeatTemp, m_fAtticDesHeatTemp), "AtticDesHeatTemp") &&
                      need(ReadWizardInt(ids.ShellWiz_ZoneNamingScheme, m_iZoneNamingScheme), "ZoneNamingScheme");
    // Read as a float and reduced to a flag: anything above zero means an attic. If the chain
    // ended before HasAttic, the local is still 0 and the flag is off.
    m_iHasAttic = hasAttic > 0.0f ? 1 : 0;
    return read ? 1 : 0;
}

// Counts three nested groups of spaces: the multi-level ones, those of them that are not the base,
// and those of the latter with a plenum of their own. With three multi-level spaces, one of them
// the base and one other with a plenum height of 3, the counts are 3, 2 and 1. It adds to the
// counters, which start at zero in a new record.
void CVexlShellInfo::CountSpaces() {
    // With more than one polygon the first is the footprint and not a space, so counting starts
    // after it; a lone polygon is itself the space.
    const std::size_t first = m_Spaces.size() > 1 ? 1 : 0;
    for (std::size_t i = first; i < m_Spaces.size(); ++i) {
        const CNvbZonePolygon& space = *m_Spaces[i];
        if (!space.m_bMultiLevel) continue;
        ++m_iSpaceCounts[0];
        if (space.m_bMultiLevelBase) continue;
        ++m_iSpaceCounts[1];
        // Heights up to 0.1 are treated as no plenum.
        if (space.m_fPlenumHeight > 0.1f) ++m_iSpaceCounts[2];
    }
}

// Must run after InitShellInfo has settled the prefix and suffix, because they are worked into the
// names here and a later change would not reach them.
void CVexlShellInfo::MakeGlassAndConstructionNames() {
    for (int k = 0; k < 3; ++k) {
        m_sWinGlassTypeNames[k] = plat::Format("Window Type #%d GT", k + 1);
        m_NameAffix.ApplyToName(m_sWinGlassTypeNames[k], 1, 1);
        m_sDoorGlassTypeNames[k] = plat::Format("Door Type #%d GT", k + 1);
        m_NameAffix.ApplyToName(m_sDoorGlassTypeNames[k], 1, 1);
        m_iWinGlassTypeOK[k] = 1;
        m_iDoorGlassTypeOK[k] = 1;
    }
    // Only the flag is set for skylights; unlike windows and doors, their glass type gets no
    // generated name here.
    m_iSkyGlassTypeOK = 1;
    for (int k = 0; k < kConstructionKinds; ++k) {
        const std::string kind = kConstructionKindNames[k];
        m_sMaterialNames[k] = kind + " R-val Material";
        m_sLayersNames[k] = kind + " Cons Layers";
        m_sConsNames[k] = kind + " Construction";
        // The names above are generated ones, so no kind starts out as a custom construction.
        m_bCustomCons[k] = false;
        m_NameAffix.ApplyToName(m_sMaterialNames[k], 1, 1);
        m_NameAffix.ApplyToName(m_sLayersNames[k], 1, 1);
        m_NameAffix.ApplyToName(m_sConsNames[k], 1, 1);
    }
}

// Nothing here stops the loading: failed overhang and fin reads are reported, and the shell goes
// on with what its members hold.
void CVexlShellInfo::LoadWindowSettings(int appendMessages, std::string& messageText) {
    const auto& ids = WizardDatabaseIDs;
    for (int i = 0; i < 5; ++i) {
        // Both reads are done before the results are tested; calling them inside the || would skip
        // the fin depth whenever the overhang depth failed. The pairs below follow the same
        // pattern.
        const bool overhang = ReadElementFloat(ids.ShellWiz_OverhangDepth, i, m_fOverhangDepth[i]);
        const bool fin = ReadElementFloat(ids.ShellWiz_WindowFinDepth, i, m_fFinDepth[i]);
        if (!overhang || !fin)
            ReportConversionMessage(appendMessages, messageText, "Error Loading Window Overhang/Fin Depths!");
    }
    const bool overhangOption = ReadWizardInt(ids.ShellWiz_OverhangOption, m_iOverhangOption);
    const bool finOption = ReadWizardInt(ids.ShellWiz_WindowFinOption, m_iFinOption);
    if (!overhangOption || !finOption)
        ReportConversionMessage(appendMessages, messageText, "Error Loading Window Overhang/Fin Options!");
    const bool overhangDist = ReadWizardFloat(ids.ShellWiz_WindowOverDist, m_fOverhangDist);
    const bool finDist = ReadWizardFloat(ids.ShellWiz_WindowFinDist, m_fFinDist);
    if (!overhangDist || !finDist)
        ReportConversionMessage(appendMessages, messageText, "Error Loading Window Overhang/Fin Distances!");

    for (int k = 0; k < 3; ++k) {
        const bool overhang = ReadElementInt(ids.ShellWiz_OverhangPresent, k, m_iOverhangPresent[k]);
        const bool fins = ReadElementInt(ids.ShellWiz_FinsPresent, k, m_iFinsPresent[k]);
        if (!overhang || !fins)
            ReportConversionMessage(appendMessages, messageText, "Error Loading Window Overhang/Fin Present flags!");
        // The schedules and the sun control probability may be absent: their results are ignored
        // and no message is given.
        ReadElementString(ids.ShellWiz_VexlWinShadeSch, k, m_sWinShadeSch[k]);
        ReadElementString(ids.ShellWiz_VexlWinConductSch, k, m_sWinConductSch[k]);
        ReadElementString(ids.ShellWiz_VexlWinMaxSolarSch, k, m_sWinMaxSolarSch[k]);
        ReadElementString(ids.ShellWiz_VexlWinOpenShdSch, k, m_sWinOpenShdSch[k]);
        ReadElementFloat(ids.ShellWiz_VexlWinSunCtrlProb, k, m_fWinSunCtrlProb[k]);
        // A missing or out-of-range type leaves the keyword as it was, empty in a new record. A
        // value of 2 gives "MOVABLE-EXTERIOR".
        int shadeType = -1;
        if (ReadElementInt(ids.ShellWiz_VexlWinShadeType, k, shadeType) && shadeType >= 0 && shadeType <= 4)
            m_sWinShadeType[k] = kShadeTypeKeywords[shadeType];
    }
}

int CVexlShellInfo::LoadRoofZones(int appendMessages, std::string& messageText) {
    const auto& ids = WizardDatabaseIDs;
    // Cleared before the loop because the same total is handed to every zone's PopulateFromNorvik.
    m_dRoofTotal = 0.0;
    // A shell set up with a negative index stands for the active ShellWiz object, so the children
    // are looked up under that one.
    const int parent = m_iObjectIndex >= 0 ? m_iObjectIndex : Nvx_GetActiveObjectIndex(ids.ShellWiz, 0);
    const int children = ChildCount(ids.ShellWiz, parent, ids.RoofZone);
    for (int r = 1; r <= children; ++r) {
        const int child = ChildIndex(ids.ShellWiz, ids.RoofZone, r, parent);
        // A child that cannot be found fails the whole shell, whereas a zone that is found but
        // does not populate is reported and still added.
        if (child < 0) {
            ReportConversionMessage(appendMessages, messageText, "Invalid RoofZone child object index.");
            return 0;
        }
        // The name carries the child's number, so the third RoofZone child becomes "Roof Space 3"
        // before the affixes are applied.
        std::string name = plat::Format("Roof Space %d", r);
        m_NameAffix.ApplyToName(name, 1, 1);
        auto zone = std::make_unique<CRoofZone>(name);
        if (!zone->PopulateFromNorvik(child, messageText, m_dRoofTotal))
            ReportConversionMessage(appendMessages, messageText, "Error Loading RoofZone Information!");
        m_RoofZones.push_back(std::move(zone));
    }
    return 1;
}

// Loads in an order the steps depend on: activate the object, settle the affixes, read the
// required properties, build the floors, collect the zone groups, run the zoning, then make names
// and read window and roof data. A result of 0 makes InitShellInfoArray discard all the shells.
int CVexlShellInfo::InitShellInfo(int appendMessages, std::string& messageText, int objectIndex) {
    const auto& ids = WizardDatabaseIDs;
    m_iObjectIndex = objectIndex;
    // The property reads below carry no object index and address the active object, so this comes
    // before them. A negative index keeps whichever ShellWiz object is active.
    if (objectIndex > -1) Nvx_SetActiveObjectIndex(ids.ShellWiz, objectIndex, 0, 0);

    ReadWizardString(ids.ShellWiz_Name, m_sName);
    m_NameAffix.m_strPrefix.clear();
    m_NameAffix.m_strSuffix.clear();
    if (!ReadWizardString(ids.ShellWiz_NamePrefix, m_NameAffix.m_strPrefix)) m_NameAffix.m_strPrefix.clear();
    if (!ReadWizardString(ids.ShellWiz_NameSuffix, m_NameAffix.m_strSuffix)) m_NameAffix.m_strSuffix.clear();
    // Cleaned before the comparison below, since the pairs in handedOut were stored in cleaned
    // form too.
    CleanNameAffix(m_NameAffix.m_strPrefix, "component name prefix of shell '" + m_sName + "'", appendMessages,
                   messageText);
    CleanNameAffix(m_NameAffix.m_strSuffix, "component name suffix of shell '" + m_sName + "'", appendMessages,
                   messageText);
    // Shells after the first without affixes, or with the affixes of a shell
    // before them, would write their components under that shell's names:
    // each takes a prefix of its number that no other shell uses.
    const ShellAffixesInUse::Pair own{m_NameAffix.m_strPrefix, m_NameAffix.m_strSuffix};
    const bool none = own.first.empty() && own.second.empty();
    // A pair without text is left to the other condition, so the first shell may go without
    // affixes. A shell loaded on its own has no sets to compare with and is never taken.
    const bool taken = m_pAffixesInUse && !none && m_pAffixesInUse->handedOut.count(own) > 0;
    if ((none && objectIndex >= 1) || taken) {
        auto inUse = [&](const ShellAffixesInUse::Pair& pair) {
            return m_pAffixesInUse && (m_pAffixesInUse->given.count(pair) || m_pAffixesInUse->handedOut.count(pair));
        };
        std::string prefix;
        // Tries numbers from the shell's own, at least 1, up to 98. If the default prefix of
        // number 2 is in use, the shell with index 2 gets that of number 3. When no number is
        // free, or the index is 99 or more, the prefix stays empty and the shell keeps the affixes
        // it has.
        for (int n = std::max(objectIndex, 1); n < 99 && prefix.empty(); ++n)
            if (!inUse({DefaultShellPrefix(n), ""})) prefix = DefaultShellPrefix(n);
        if (!prefix.empty()) {
            m_NameAffix.m_strPrefix = prefix;
            // The pair found free was the prefix with an empty suffix, so a suffix kept from
            // before would make a pair that was not checked.
            m_NameAffix.m_strSuffix.clear();
            ReportConversionMessage(
                appendMessages, messageText,
                plat::Format(taken ? "Warning:  Shell '%s' has the component name prefix and suffix of another "
                                     "shell; its component names take the prefix '%s'."
                                   : "Warning:  Shell '%s' has no component name prefix or suffix; its "
                                     "component names take the prefix '%s'.",
                             m_sName.c_str(), prefix.c_str()));
        }
    }
    // Recorded after the choice, so that later shells are compared with the affixes this one
    // really uses.
    if (m_pAffixesInUse) m_pAffixesInUse->handedOut.insert({m_NameAffix.m_strPrefix, m_NameAffix.m_strSuffix});
    // A warning only: a prefix of 3 and a suffix of 2 characters add up to 5 and bring it up, but
    // the names are still made with them.
    if (m_NameAffix.m_strPrefix.size() + m_NameAffix.m_strSuffix.size() > 4)
        ReportConversionMessage(appendMessages, messageText,
                                "Warning:  The sum of the lengths of the shell component name prefix and\n"
                                "suffix strings exceeds 4 characters.  This may cause some component names\n"
                                "to exceed their maximum length of 32 characters.");

    m_iWinShadeSchWritten = 0;
    if (!LoadRequiredProperties()) {
        // A shell without a name is shown by its number counted from 1, so index 0 appears as
        // "#1". The temporary string behind c_str() lives until the whole call has ended.
        ReportConversionMessage(appendMessages, messageText,
                                plat::Format("%s\nShellWiz object '%s' has %s.", kPropertiesMissing,
                                             m_sName.empty() ? plat::Format("#%d", objectIndex + 1).c_str()
                                                             : m_sName.c_str(),
                                             m_sMissingProperty.c_str()));
        return 0;
    }

    // Uses the floor counts as read, while BuildFloors gets them through TruncateCount: 2.5 floors
    // above and 1 below with an area of 10,000 give 35,000.
    m_fTotalFloorArea = (m_fFlrsAboveGrade + m_fFlrsBelowGrade) * m_fFloorArea;
    ReadWizardInt(ids.ShellWiz_UseFloorMults, m_iUseFloorMults);
    ReadWizardInt(ids.ShellWiz_AllowFloorMults, m_iAllowFloorMults);

    // Its result does not stop loading: a shell without floors writes none.
    m_Floors.BuildFloors(appendMessages, messageText, TruncateCount(m_fFlrsAboveGrade, kMaxFloorCount),
                         TruncateCount(m_fFlrsBelowGrade, kMaxFloorCount), m_fFlrToFlr, this);

    float exposedRoof = 0.0f;
    // A value that cannot be read counts as no exposed roof and is not an error.
    m_iHasExposedRoof = ReadWizardFloat(ids.ShellWiz_HasExposedRoof, exposedRoof) && exposedRoof > 0.0f ? 1 : 0;

    int result = 1;
    const int parent = objectIndex >= 0 ? objectIndex : Nvx_GetActiveObjectIndex(ids.ShellWiz, 0);
    const int zoneGroups = ChildCount(ids.ShellWiz, parent, ids.ZnGrpWiz);
    for (int k = 1; k <= zoneGroups; ++k) {
        const int child = ChildIndex(ids.ShellWiz, ids.ZnGrpWiz, k, parent);
        if (child < 0) {
            ReportConversionMessage(appendMessages, messageText, "Invalid ZnGrpWiz child object index.");
            result = 0;
            break;
        }
        float area = 0.0f;
        // Reads the child by its index without making it active, so the shell stays the active
        // object for the reads that follow. Groups without area are dropped silently: areas of
        // 500, 0 and 1,200 leave the first and third child in the list, in that order.
        if (ReadWizardFloat(ids.ZnGrpWiz_TotalArea, area, child) && area > 0.0f)
            m_iaZoneGroups.SetAtGrow(m_iaZoneGroups.m_nSize, child);
    }

    // Crawl spaces are on above 0, for every writer alike.
    m_iModelCrawlSpaces = m_iModelCrawlSpaces > 0 ? 1 : 0;
    // Crawl spaces need all three constructions. One that cannot be read turns them off for the
    // shell, and the cleared flag also ends this loop.
    if (result == 1)
        for (int j = 0; j < 3 && m_iModelCrawlSpaces > 0; ++j)
            if (!ReadElementString(ids.ShellWiz_CrawlSpaceCons, j, m_sCrawlSpaceCons[j])) m_iModelCrawlSpaces = 0;
    // Optional for the shell itself; once all shells are loaded, InitAdjacentShellWallConsNames
    // uses it for the walls shared with others.
    ReadWizardString(ids.ShellWiz_AdjShellWallCons, m_sAdjShellWallCons);
    if (result == 0) return 0;
    // Reached also when children exist but none has a positive area.
    if (m_iaZoneGroups.m_nSize == 0) {
        ReportConversionMessage(appendMessages, messageText, "ShellWiz has no valid ZnGrpWiz children.");
        return 0;
    }

    float separateRoof = 0.0f;
    // The stored value is a float; above 0.5 it counts as yes, and a value that cannot be read
    // counts as no.
    m_iSepRoofCons = ReadWizardFloat(ids.ShellWiz_T24SepRoofConsReq, separateRoof) && separateRoof > 0.5f ? 1 : 0;

    // Fills m_Spaces, which the shifting, the zone count check and CountSpaces below depend on, so
    // it has to come before them.
    if (!Nvx_PerformZoning(m_Spaces, ids.ShellWiz_X, ids.ShellWiz_Y, ids.ShellWiz_Footprint, ids.ShellWiz_PerimDepth,
                           ids.ShellWiz_MinSpaceArea, ids.ShellWiz_ZoningPattern, 1, ids.ShellWiz_NumFloorVertices,
                           ids.ShellWiz_FloorVertX, ids.ShellWiz_FloorVertY, 0, 1)) {
        ReportConversionMessage(appendMessages, messageText, "Wizard Zoning Failed!");
        return 0;
    }
    if (!Nvx_ShiftSpacePolygons(m_Spaces, m_ShiftedSpaces)) {
        ReportConversionMessage(appendMessages, messageText, "Wizard Space Polygon Shifting Failed!");
        return 0;
    }

    long zones = 0;
    // The zoning made the zone polygons every writer walks: a count other
    // than theirs would name spaces that are never written.
    const long zoned = m_Spaces.size() > 1 ? static_cast<long>(m_Spaces.size() - 1) : static_cast<long>(m_Spaces.size());
    // Fetches the stored count into zones, which starts at 0 so that an unset value fails the
    // test. Six polygons are a footprint and five zones, so the count must be 5; a single polygon
    // requires 1.
    if (!Nvx_SetDataInteger(ids.ShellWiz_NumZones, zones, 0, 0, -1, 0, 0) || zones < 1 || zones != zoned) {
        ReportConversionMessage(appendMessages, messageText, "Invalid number of zones per floor.");
        return 0;
    }
    // A count past the flags the database holds ends at the first missing one.
    const int flagsHeld = PropertyElementCount(ids.ShellWiz_ZoneIsPerim);
    // Going one past the held flags makes the loop below meet the missing flag and fail, without
    // walking a very large count. With 12 zones and 10 flags the value is 11, and z = 10 returns
    // 0.
    m_iZonesPerFloor = zones > flagsHeld ? flagsHeld + 1 : static_cast<int>(zones);
    for (int z = 0; z < m_iZonesPerFloor; ++z) {
        long perimeter = 0;
        // The flags are addressed as consecutive property ids starting at ZoneIsPerim, one for
        // each zone. A missing flag fails the shell without a message.
        if (z >= flagsHeld || !Nvx_SetDataInteger(ids.ShellWiz_ZoneIsPerim + z, perimeter, 0, 0, -1, 0, 0)) return 0;
        // Stored as 0 or 1 whatever nonzero value the database holds, at the zone's own position,
        // which is how IsPerimeterZone looks it up.
        m_iaZoneIsPerim.SetAtGrow(z, perimeter != 0 ? 1 : 0);
    }

    CountSpaces();
    MakeGlassAndConstructionNames();
    LoadWindowSettings(appendMessages, messageText);
    if (!LoadRoofZones(appendMessages, messageText)) result = 0;

    // These two are optional: their results are ignored and the shell counts as loaded without
    // them.
    if (result == 1) {
        ReadWizardString(ids.ShellWiz_DiagLink, m_sDiagLink);
        ReadWizardInt(ids.ShellWiz_PrcBTULoadType, m_iPrcBTULoadType);
    }
    return result;
}
