/*
 * Answers the writers' questions about a loaded shell and loads the shells of a building.
 * InitShellInfoArray first gathers the affixes given to the ShellWiz objects, then loads one
 * record after another with InitShellInfo, and last settles the wall constructions that shells
 * share, since that step reads across shells. The zone-group questions go through one walk,
 * HasZoneGroupWhere, which takes the test as an argument. Space names work in two steps:
 * AddSetSpaceNameArguments keeps the arguments of a name, and FindSpaceNameOnFloor later builds a
 * zone name from them.
 */
#include "wizard-converter/model/ShellInfo.h"

#include <numbers>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionMessages.h"
#include "wizard-converter/core/DelimitedText.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/HVACInfo.h"

// A position here is also the index into the shell's per-kind arrays, such as m_sConsNames and
// m_bCustomCons, so moving an entry gives its names to another kind. Index 1, for example, yields
// "Roof Construction".
const char* const kConstructionKindNames[kConstructionKinds] = {
    "EWall", "Roof", "ResRf", "Ceilg", "IWall", "IFlr", "GFlr", "UWall", "AFlr", "GFSHL", "IFSHL", "IFlSP", "GFlSP", "SPlFl",
};

ZoneNameRecord ZoneNameRecordOf(const CNvbZonePolygon* polygon) {
    ZoneNameRecord record;
    // Turned half a circle and converted to radians: a direction of 90 degrees gives 270 degrees,
    // about 4.712. Without a polygon the record keeps its default angle.
    if (polygon) record.angle = (polygon->m_dDirection + 180.0) * std::numbers::pi / 180.0;
    return record;
}

// --- CVexlShellInfo ---

CVexlShellInfo::CVexlShellInfo() = default;

// The roof zones' destructor is the database's; it deletes their surfaces.
CVexlShellInfo::~CVexlShellInfo() = default;

void CVexlShellInfo::MakeActive() { Nvx_SetActiveObjectIndex(WizardDatabaseIDs.ShellWiz, m_iObjectIndex, 0, 0); }

int CVexlShellInfo::IsPerimeterZone(int zoneIndex) {
    // An index outside the flags counts as not perimeter, so callers need no range check of their
    // own.
    return zoneIndex >= 0 && zoneIndex < m_iaZoneIsPerim.m_nSize && m_iaZoneIsPerim.m_pData[zoneIndex] != 0 ? 1 : 0;
}

int CVexlShellInfo::GetFloorName(std::string& name, CVexlShellFloor* floor) {
    if (!floor) return 0;
    name = floor->m_sDescription;
    m_NameAffix.ApplyToName(name, 1, 1);
    return 1;
}

int CVexlShellInfo::IsTopFloor(int floorIndex) {
    // The size test matters for an empty list: there GetSize() - 1 is -1, and a floorIndex of -1
    // would pass as the top floor.
    return m_Floors.GetSize() > 0 && floorIndex == m_Floors.GetSize() - 1 ? 1 : 0;
}

bool CVexlShellInfo::HasPlenumOver(const CNvbZonePolygon& space, int floorIndex) const {
    const bool lastFloor = floorIndex == m_Floors.GetSize() - 1;
    const bool atticTop = m_iHasAttic && lastFloor;
    // The attic case does not ask for a return plenum, and the height limit binds the last floor
    // alone. With an attic, a top-floor space 12 high qualifies and one 100 high does not, while a
    // 120 high space on a lower floor still does if it has a return plenum under a plenum band.
    return ((m_fPlenumHeight > 0.0f && space.m_iReturnPlenum) || atticTop) &&
           (!lastFloor || space.m_fSpaceHeight < 100.0f);
}

int CVexlShellInfo::HasSingleFloor(int flag) { return flag == 0 && m_Floors.GetSize() == 1 ? 1 : 0; }

void CVexlShellInfo::ReportOnce(int appendMessages, std::string& messageText, const std::string& text) {
    // insert() reports true only when the text was not in the set yet, so the full text is the
    // key: two messages that differ in one name are both reported.
    if (m_ReportedOmissions.insert(text).second) ReportConversionMessage(appendMessages, messageText, text);
}

bool CVexlShellInfo::HasZoneGroupWhere(
    int floorKind, int column,
    const std::function<bool(const CQzWizActAreaAssignments&, int row, int column)>& test) const {
    // A negative column widens the range to 0 up to m_iZonesPerFloor - 1, which is empty when
    // there are no zones. A column that is given is used as it is, without a check against the
    // zone count, so the test has to cope with a position that holds no zone group.
    const int first = column >= 0 ? column : 0;
    const int last = column >= 0 ? column : m_iZonesPerFloor - 1;
    // The test reads a floor's kind only: each kind is tested once, however
    // many floors share it (a tall shell has one floor record per floor).
    unsigned testedKinds = 0;
    for (const auto& floor : m_Floors.m_Floors) {
        if (floor->m_iNumFloors < 1 || (floorKind >= 0 && floor->m_iKind != floorKind)) continue;
        // The mask has room for kinds 0 to 31, and shifting by more would be undefined; other
        // kinds are tested again for each floor. With floors of kinds 0, 1, 1, 1, 2 and five
        // columns, at most 15 tests run instead of 25.
        if (floor->m_iKind >= 0 && floor->m_iKind < 32) {
            const unsigned bit = 1u << floor->m_iKind;
            if (testedKinds & bit) continue;
            testedKinds |= bit;
        }
        for (int c = first; c <= last; ++c)
            if (test(m_ActAreaAssignments, floor->m_iKind, c)) return true;
    }
    return false;
}

int CVexlShellInfo::HasZoneGroupServedBy(const CQzVexlHVACInfo* system, int floorKind, int column) const {
    if (!system) return 0;
    return HasZoneGroupWhere(floorKind, column,
                             [system](const CQzWizActAreaAssignments& assignments, int row, int c) {
                                 const int index = assignments.GetZoneGroupObjectIndex(row, c);
                                 // A negative index marks a position without a zone group object
                                 // and is not passed on to the system.
                                 return index >= 0 && system->ServesZoneGroup(index);
                             })
               ? 1
               : 0;
}

int CVexlShellInfo::HasZoneGroupWithDHWSystem(int hotWaterSystem, int floorKind, int column) {
    return HasZoneGroupWhere(floorKind, column,
                             [&](const CQzWizActAreaAssignments& assignments, int row, int c) {
                                 const CQzWizAASpace* zoneGroup = assignments.GetAASpace(row, c);
                                 return zoneGroup && zoneGroup->m_iHotWaterSystem == hotWaterSystem;
                             })
               ? 1
               : 0;
}

void CVexlShellInfo::AddSetSpaceNameArguments(int floorIndex, const CNvbZonePolygon* polygon, const char* floorCode,
                                              int zoneNumber, const char* spaceKind, int column, int perimeter,
                                              float azimuth, int namingScheme, int representativeFloor) {
    auto args = std::make_unique<SetSpaceNameArguments>();
    args->m_iFloorIndex = floorIndex;
    args->m_pPolygon = polygon;
    // A std::string cannot be assigned a null pointer, so null texts are stored as empty ones.
    args->m_sFloorCode = floorCode ? floorCode : "";
    args->m_iZoneNumber = zoneNumber;
    args->m_sSpaceKind = spaceKind ? spaceKind : "";
    args->m_iColumn = column;
    args->m_iPerimeter = perimeter;
    args->m_fAzimuth = azimuth;
    args->m_iNamingScheme = namingScheme;
    args->m_iRepresentativeFloor = representativeFloor;
    // The order of recording matters: FindSpaceNameOnFloor takes the first record that matches.
    m_SpaceNames.push_back(std::move(args));
}

int CVexlShellInfo::FindSpaceNameOnFloor(std::string& name, int floorIndex, int column) {
    name.clear();
    if (!m_Floors.GetAt(floorIndex) || m_SpaceNames.empty()) return 0;
    struct Kind {
        const char* space;
        const char* zone;
    };
    // The order is the search priority, and each space kind is paired with the kind text its zone
    // name takes. If a floor has a "Plnm" record in column -1 and a "Spc" record in column 3,
    // asking for column 3 gives the plenum's zone name, made with "Pl Zn".
    static const Kind kinds[] = {
        {"Plnm", "Pl Zn"}, {"Attc", "At Zn"}, {"ML Plnm", "ML PlZn"}, {"ML Spc", "ML Zn"}, {"Spc", "Zn"},
    };
    for (const Kind& kind : kinds)
        for (int wanted : {-1, column}) {
            for (const auto& args : m_SpaceNames) {
                if (args->m_sSpaceKind != kind.space || args->m_iFloorIndex != floorIndex || args->m_iColumn != wanted)
                    continue;
                std::string tag;
                MakeZoneName({.affixes = &m_NameAffix,
                              .zone = ZoneNameRecordOf(args->m_pPolygon),
                              .floorLabel = args->m_sFloorCode.c_str(),
                              .number = args->m_iZoneNumber,
                              .kind = kind.zone,
                              .plainNumbering = args->m_iColumn == -1 ? 1 : 0,
                              .perimeter = args->m_iPerimeter,
                              .orientationOffset = args->m_fAzimuth,
                              .customName = args->m_iNamingScheme,
                              .zoneGroup = args->m_iRepresentativeFloor},
                             name, tag);
                // One match ends this scan even when it produced an empty name; the search then
                // goes on with the next column or kind.
                break;
            }
            if (!name.empty()) return 1;
        }
    return 0;
}

// --- CVexlShellInfoArray ---

CVexlShellInfoArray::CVexlShellInfoArray() = default;

CVexlShellInfoArray::~CVexlShellInfoArray() { DeleteContents(); }

int CVexlShellInfoArray::NumShells() { return static_cast<int>(m_Shells.size()); }

CVexlShellInfo* CVexlShellInfoArray::GetShell(int index) {
    return index >= 0 && index < NumShells() ? m_Shells[static_cast<std::size_t>(index)].get() : nullptr;
}

// Shells are destroyed last to first, the reverse of the order in which they were loaded.
void CVexlShellInfoArray::DeleteContents() {
    while (!m_Shells.empty()) m_Shells.pop_back();
}

// The lists hold zone groups with a positive area only, so an index of one without area finds no
// shell and gives null.
CVexlShellInfo* CVexlShellInfoArray::GetShellByChildZoneGroupIdx(int zoneGroupObjectIndex) {
    for (const auto& shell : m_Shells)
        if (shell->m_iaZoneGroups.Contains(zoneGroupObjectIndex)) return shell.get();
    return nullptr;
}

// The result 0 covers both a failure and a project without ShellWiz objects. An exception that
// escapes the inner handler also discards the records loaded so far.
int CVexlShellInfoArray::InitShellInfoArray(int appendMessages, std::string& messageText, long wizardType) {
    try {
        DeleteContents();
        const int objects = Nvx_GetNumObjects(WizardDatabaseIDs.ShellWiz, 0, 0);
        if (wizardType == 0 && objects > 1) {
            ReportConversionMessage(appendMessages, messageText,
                                    "Schematic Design wizard projects can only have one ShellWiz component.");
            return 0;
        }
        ShellAffixesInUse affixes;
        // A separate pass ahead of loading, so that a default prefix chosen for an early shell
        // cannot collide with one the user gave to a later shell.
        for (int i = 0; i < objects; ++i) {
            std::string prefix, suffix;
            Nvx_SetActiveObjectIndex(WizardDatabaseIDs.ShellWiz, i, 0, 0);
            if (!ReadWizardString(WizardDatabaseIDs.ShellWiz_NamePrefix, prefix)) prefix.clear();
            if (!ReadWizardString(WizardDatabaseIDs.ShellWiz_NameSuffix, suffix)) suffix.clear();
            if (!prefix.empty() || !suffix.empty())
                affixes.given.insert({CleanDelimitedText(prefix, '"'), CleanDelimitedText(suffix, '"')});
        }
        for (int i = 0; i < objects; ++i) {
            std::unique_ptr<CVexlShellInfo> shell;
            int loaded = 0;
            try {
                shell = std::make_unique<CVexlShellInfo>();
                // The naming and the affix sets must be in place before InitShellInfo, which
                // chooses the shell's affix and applies it to the names it builds.
                shell->m_NameAffix.m_pNaming = m_pNaming;
                shell->m_pAffixesInUse = &affixes;
                loaded = shell->InitShellInfo(appendMessages, messageText, i);
                // The sets are local to this function while the shell outlives it, so the pointer
                // must not stay behind.
                shell->m_pAffixesInUse = nullptr;
            } catch (...) {
                // The shell is left out of the file: say so.
                ReportConversionMessage(appendMessages, messageText,
                                        plat::Format("Error loading ShellWiz object #%d.", i + 1));
                // A shell that throws is skipped and loading goes on, so later shells move up one
                // position: if object 1 throws, object 2 is found at position 1. m_iObjectIndex
                // still tells the object.
                continue;
            }
            // Unlike an exception, a result of 0 gives up the whole building, including the shells
            // already loaded.
            if (!loaded) {
                shell.reset();
                DeleteContents();
                return 0;
            }
            m_Shells.push_back(std::move(shell));
        }
        InitAdjacentShellWallConsNames(appendMessages, messageText, wizardType);
        return NumShells();
    } catch (...) {
        DeleteContents();
        return 0;
    }
}

void CVexlShellInfoArray::InitAdjacentShellWallConsNames(int, std::string&, long) {
    const int shells = NumShells();
    auto text = [&](int index) -> const std::string& { return m_Shells[static_cast<std::size_t>(index)]->m_sAdjShellWallCons; };
    for (const auto& shell : m_Shells)
        for (const auto& floor : shell->m_Floors.m_Floors) {
            if (floor->m_iNumFloors < 1) continue;
            // The two index lists run in parallel by edge; the shorter length keeps both reads in
            // range.
            const int edges = std::min(floor->m_iaShellIndex.m_nSize, floor->m_iaAdjShellIndex.m_nSize);
            for (int e = 0; e < edges; ++e) {
                const int own = floor->m_iaShellIndex.m_pData[e], adjacent = floor->m_iaAdjShellIndex.m_pData[e];
                // An index that names no loaded shell means the edge has no shared wall to settle.
                if (own < 0 || own >= shells || adjacent < 0 || adjacent >= shells) continue;
                const std::string* name = nullptr;
                // A text of one character or none counts as not given. The edge's own shell goes
                // first, so the other shell's construction is used only when the own text is that
                // short.
                if (text(own).size() > 1)
                    name = &text(own);
                else if (text(adjacent).size() > 1)
                    name = &text(adjacent);
                if (!name) continue;
                // Grown only as far as this edge: with two entries and e = 4 the list becomes five
                // long, and entries 2 and 3 stay at their default.
                if (static_cast<int>(floor->m_saAdjWallCons.size()) <= e) floor->m_saAdjWallCons.resize(e + 1);
                floor->m_saAdjWallCons[static_cast<std::size_t>(e)] = *name;
            }
        }
}
