/*
 * Walks the system records of the HVAC section and writes, for each one, its SYSTEM commands, the
 * loops and heaters they name, and the ZONE commands that follow them. WriteSystemsAndZones first
 * notes which shells will have roof zones, then runs one RecordEnumerator per record, which goes
 * down through shells, floors and columns. A system is prepared at the level it serves (building,
 * shell, floor or zone) but held as pending until the first served zone is reached, so that zone
 * can be its control zone. Zones take their type and flags from the system last written.
 * MakeActive calls switch between record and shell, so their order matters.
 */
#include "wizard-converter/systems/SystemEnumeration.h"

#include <algorithm>

#include "outside/interfaces/Norvik.h"
#include "outside/interfaces/NorvikRoof.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/systems/DuctZoneName.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/HVACKeywordTables.h"
#include "wizard-converter/systems/SystemCommand.h"
#include "wizard-converter/systems/TemperatureSchedules.h"
#include "wizard-converter/systems/WaterHeaters.h"
#include "wizard-converter/systems/ZoneCommand.h"
#include "wizard-converter/systems/ZoneGroupSchedules.h"

// The size is narrowed to int to match the %d in the format. Nothing in this code catches the
// exception, so a bad index ends WriteSystemsAndZones in the middle of the current record, which
// is why the text speaks of incomplete output.
HVACListIndexError::HVACListIndexError(const std::string& list, long index, std::size_t size)
    : std::out_of_range(plat::Format("Error:  Index %ld lies outside the %s list (%d entries); the HVAC components "
                                     "were not written completely.",
                                     index, list.c_str(), static_cast<int>(size))) {}

namespace {

// Bounds-checked access that names the list in the error. It returns a reference into the caller's
// list, so the result must not be kept across a resize. With three entries, index 2 gives the last
// one, while 3 and -1 throw.
template <typename Vector>
auto& At(Vector& list, long index, const char* name) {
    // The sign is tested first, so the cast to an unsigned type sees nothing below zero.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) throw HVACListIndexError(name, index, list.size());
    return list[static_cast<std::size_t>(index)];
}

// Replaces the first "%s" by plain text search, not by formatting, so other percent signs in a
// name are left alone. "CHW %s Sys3" filled with "2-Lp" gives "CHW 2-Lp Sys3"; a pattern without
// "%s" comes back unchanged.
std::string Fill(const std::string& pattern, const char* text) {
    std::string out = pattern;
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, text);
    return out;
}

bool IsMultiLevel(const CNvbZonePolygon& p) { return p.m_bMultiLevel != 0; }

// The space of a zone from the shell's space plan: the space of a floor and
// column (pass 1) or the first floor's multi-level room (pass 0).
const CShellSpacePlan::Space* PlannedSpace(const CVexlShellInfo& shell, int floorIndex, int column) {
    return shell.m_SpacePlan.At(floorIndex, column);
}
const CShellSpacePlan::MultiLevel* PlannedRoom(const CVexlShellInfo& shell, int column) {
    return shell.m_SpacePlan.MultiLevelAt(column);
}

// Duct-loss floor kinds tried after the system's own, by that kind.
const int kDuctFloorOrder[5][4] = {{1, 2, 3, 4}, {0, 2, 3, 4}, {3, 4, 1, 0}, {2, 4, 1, 0}, {3, 2, 1, 0}};

}  // namespace

// Builds the system name and three patterns for the names of its loops, pumps and heater. The
// patterns keep a literal "%s" that WriteSystemCommand fills later through Fill. For number 2,
// abbreviation "AB" and a floor with code "G", the system of a floor becomes "Sys2 (AB) (G)"
// before prefixes and suffixes.
SystemNames MakeSystemNames(const SystemNaming& p) {
    SystemNames names;
    const char* abbreviation = GetSystemTypeAbbrev(p.systemType);
    // A std::string must not be built from a null pointer, so a type without an abbreviation gives
    // empty parentheses, as in "Sys3 ()".
    const std::string type = abbreviation ? abbreviation : "";
    // A system for the whole building carries no number in its names.
    if (p.perWhat == 3) {
        names.system = "Sys (" + type + ")";
        names.chw = "CHW %s Sys";
        names.hw = "HW %s Sys";
        names.dhw = "DHW %s Sys";
    } else {
        names.system = plat::Format("Sys%d (%s)", p.number, type.c_str());
        // The doubled percent sign survives formatting as "%s", leaving the place for Fill.
        names.chw = plat::Format("CHW %%s Sys%d", p.number);
        names.hw = plat::Format("HW %%s Sys%d", p.number);
        names.dhw = plat::Format("DHW %%s Sys%d", p.number);
    }
    // Both stay empty for a shell's or the building's system; a shell's system is told apart by
    // the affixes the caller passes.
    std::string tail, shortTail;
    if (p.perWhat == 1 && p.floor) {
        tail = " (" + p.floor->m_sCode + ")";
    } else if (p.perWhat == 0 && p.floor) {
        std::string zone, tag;
        // A multi-level space is labelled "ML" in place of the floor's code. The polygon pointer
        // is tested before it is read, since it may be null here.
        MakeZoneName({.affixes = p.affixes,
                      .zone = ZoneNameRecordOf(p.polygon),
                      .floorLabel = p.polygon && IsMultiLevel(*p.polygon) ? "ML" : p.floor->m_sCode.c_str(),
                      .number = p.zoneNumber,
                      .kind = "Sys",
                      .plainNumbering = p.single,
                      .perimeter = p.perimeter,
                      .orientationOffset = p.azimuth,
                      .customName = p.namingScheme,
                      .zoneGroup = p.floor->m_iRepresentativeFloor},
                     zone, tag);
        tail = zone + ")";
        // The zone's code alone, where the whole zone name leaves the
        // name too long: it still tells the zones of a floor apart.
        shortTail = tag + ")";
    }
    // Each of the four names is judged by its own length, so one may carry the full zone name
    // while a longer one falls back to the zone's code.
    for (std::string* name : {&names.system, &names.chw, &names.hw, &names.dhw}) {
        // The bare name stays untouched until the end of the turn, so the short form can start
        // from it again without getting the prefix and suffix twice.
        std::string whole = *name + tail;
        ApplyComponentNamePrefixSuffix(whole, p.affixes, 1, 1);
        // "%s" is filled with at most four characters.
        const std::size_t filled = whole.size() + (whole.find("%s") != std::string::npos ? 2 : 0);
        // The two characters of "%s" become at most four, hence the 2 added above: "CHW %s Sys3"
        // has 11 characters and counts as 13, the length of "CHW Loop Sys3". The short form exists
        // for systems of a single zone only.
        if (!shortTail.empty() && filled > static_cast<std::size_t>(kMaxComponentNameLength)) {
            whole = *name + shortTail;
            ApplyComponentNamePrefixSuffix(whole, p.affixes, 1, 1);
        }
        *name = whole;
    }
    return names;
}

namespace {

// A record with exactly this name is skipped by ReadKind and so writes nothing.
const char* const kIgnoredSystem = "Refrig Systems - Ignore";

// One record's turn: the system being prepared and the zones it serves.
class RecordEnumerator {
public:
    // Keeps references to the context and the record, so both must outlive the enumerator. The
    // position in the record list is passed in because it may become the number in the system's
    // name.
    RecordEnumerator(HVACSectionContext& c, CQzVexlHVACInfo& r, int recordPosition)
        : c_(c), r_(r), ids_(WizardDatabaseIDs), sys_(r.m_iSystemIndex), position_(recordPosition) {}

    // Step 1: false when the record writes nothing.
    bool ReadKind();
    // Calls ReadKind itself, so it needs no earlier call and returns without output for a record
    // that writes nothing.
    void Run();
    // Whether the record writes a zone on the shell's top floor record, with
    // the first of which the shell's roof zones are written.
    bool ReachesTopFloor(const CVexlShellInfo& shell) const;

private:
    // The system being prepared. The pending flag is set once the names are made and dropped right
    // after the SYSTEM command is written, so later zones of the same system don't write it again.
    // The names stay in use after that, for the custom zones.
    struct Pending {
        bool pending = false;
        SystemNames names;
        float sizeMultiplier = 1.0f;
        int dhwComponent = 0;
        float hotWaterFlow = 0.0f;
        float hotWaterUse = 0.0f;
        std::string ductZone;
        std::string location;
    };

    // The position of a shell among the record's served shells; -1 when not served.
    long ShellPosition(int shellIndex) const {
        // The result indexes the record's per-shell lists, which run parallel to its list of
        // served shells. If the record serves shells 4 and 7, shell 7 has position 1.
        const auto at = std::find(r_.m_Shells.begin(), r_.m_Shells.end(), shellIndex);
        return at == r_.m_Shells.end() ? -1 : static_cast<long>(at - r_.m_Shells.begin());
    }
    // A shell that isn't served counts as zero, which also zeroes the hot water amounts derived
    // from it. A served shell whose list is too short throws instead.
    float PerShell(const std::vector<float>& values, long position, const char* name) const {
        return position < 0 ? 0.0f : At(values, position, name);
    }
    // The shares are held by floor kind, 0 to 4, and then by shell position. A kind outside that
    // range or an unserved shell has no share, so callers can add or multiply the result without
    // testing.
    float AreaShare(int kind, long position) const {
        if (kind < 0 || kind > 4 || position < 0) return 0.0f;
        return At(r_.m_faAreaShares[kind], position, "system area share");
    }
    // The value of one system lies at the base ID plus the system's index: base 500 and index 3
    // read item 503. A base ID of zero or less is not looked up, and the call reports failure.
    bool SysFloat(int id, float& value) const { return id > 0 && ReadWizardFloat(id + sys_, value); }
    bool SysInt(int id, int& value) const { return id > 0 && ReadWizardInt(id + sys_, value); }
    // Only kinds 1 to 3 ask for a duct zone; 0 or a larger number means none, even where duct
    // losses are modelled.
    bool HasDuctLossZone() const { return r_.m_iModelDuctLosses && r_.m_iDuctLossZone >= 1 && r_.m_iDuctLossZone <= 3; }
    // Looks in the list gathered before any output, not in the list of roof zones already written,
    // so it also answers yes for a shell whose roof zones are still to come.
    bool RoofZonesWritten(int shellIndex) const {
        return std::find(c_.roofZoneShells.begin(), c_.roofZoneShells.end(), shellIndex) != c_.roofZoneShells.end();
    }
    // Clears everything prepared for the system before, including the location, which Floor
    // therefore saves around the call. The hot water component starts as the highest ranked one,
    // or 0 with no ranking. Clearing the schedule name lets the new system get a schedule of its
    // own.
    void NewSystem() {
        system_ = Pending();
        system_.dhwComponent = c_.dhwRanking.empty() ? 0 : c_.dhwRanking.front();
        zoneFlowSchedule_.clear();
    }
    // The highest-ranked hot water component of a zone group of the kind,
    // before the best position found so far.
    void ScanRanking(CVexlShellInfo& shell, int kind, std::size_t& best) {
        // The search stops short of the best position so far, so a later floor can only improve
        // the choice. With the ranking 7, 4, 9, a floor using 9 sets best to 2, a next one using 4
        // sets it to 1, and after that only 7 is still looked for. Callers start best at the
        // ranking's size; without a match the component set by NewSystem stays.
        for (std::size_t i = 0; i < best && i < c_.dhwRanking.size(); ++i)
            if (shell.HasZoneGroupWithDHWSystem(c_.dhwRanking[i], kind, -1)) {
                system_.dhwComponent = c_.dhwRanking[i];
                best = i;
                return;
            }
    }
    int DuctFloorKind(CVexlShellInfo& shell) const;
    void BuildingDuctZone();
    void Shell(int shellIndex);
    void Floor(CVexlShellInfo& shell, int shellIndex, long shellPosition, int fi);
    void WriteSystemCommand(CVexlShellInfo& shell, int shellIndex, long shellPosition, int fi, int column,
                            const CNvbZonePolygon& polygon, const CQzWizAASpace* zoneGroup,
                            const std::string& controlZone);
    int EffectiveType(CVexlShellInfo& shell, int fi, int column, const CQzWizAASpace* zoneGroup) const;
    void Zone(CVexlShellInfo& shell, long shellPosition, const CNvbZonePolygon& polygon, int pass, int sub,
              CQzWizAASpace* zoneGroup, bool perimeter, const std::string& zoneName, const std::string& spaceName);
    void PlenumZone(CVexlShellInfo& shell, int fi, int column, bool atticTop, const CQzWizAASpace* zoneGroup);
    void RoofZones(CVexlShellInfo& shell, int shellIndex);
    void ZoneOf(const ZoneSpec& zone);
    const CQzWizAASpaceSchedules* SchedulesOf(CVexlShellInfo& shell, const CQzWizAASpace* zoneGroup) const;

    HVACSectionContext& c_;
    CQzVexlHVACInfo& r_;
    const WizardDatabaseIDRecord& ids_;
    int sys_;
    int position_;
    int type_ = 0;
    // What one system serves: 3 the building, 2 a shell, 1 a floor, 0 a single zone. It decides
    // where NewSystem is called and which areas enter the sizes.
    int perWhat_ = 0;
    int number_ = 0;
    // The type the current system was written with, which may be 1 in place of the record's type
    // (see EffectiveType). Its zones are written with this value.
    int effectiveType_ = 0;
    // The result of the last WriteSystem call, handed on to the zones that follow it.
    int minFlowFlag_ = 0;
    // The floor kind on which the current shell's duct zone is looked for; -1 for none.
    int ductFloorKind_ = -1;
    // The number of custom zones the wizard holds for the current shell.
    int customZones_ = 0;
    // The schedule name shared by the zones of one system; empty until a zone needs it.
    std::string zoneFlowSchedule_;
    Pending system_;
};

// Besides giving its answer, it makes the record active and fills in the type and the level
// served, on which the later steps rely. Types outside 1 to 32 write nothing, and neither does a
// record for which either value can't be read.
bool RecordEnumerator::ReadKind() {
    if (r_.m_strName == kIgnoredSystem) return false;
    r_.MakeActive();
    if (!SysInt(ids_.HVACWiz_SystemType, type_) || !SysInt(ids_.HVACWiz_SystemPerWhat, perWhat_)) return false;
    return type_ >= 1 && type_ <= 32;
}

// Repeats the floor, column and pass tests that Floor applies to the last floor record, because
// RoofZones is called from there. A change to the tests in one has to be made in the other, or
// duct zones may refer to roof zones that don't get written.
bool RecordEnumerator::ReachesTopFloor(const CVexlShellInfo& shell) const {
    const int last = shell.m_Floors.GetSize() - 1;
    const CVexlShellFloor* floor = shell.m_Floors.GetAt(last);
    if (!floor || floor->m_iNumFloors < 1) return false;
    const CNvbZonePolygonList& spaces = shell.m_Spaces;
    // With several spaces, entry 0 is not a zone of its own: its area serves as the area of the
    // floor, and columns count from entry 1. Five entries give columns 0 to 3. A single entry is
    // both the floor and column 0.
    const std::size_t first = spaces.size() > 1 ? 1 : 0;
    // Multi-level rooms are written with floor record 0 only, so they count for the top floor only
    // where that record is also the last.
    const bool multiLevelPass = last == 0 && shell.m_iSpaceCounts[1] >= 1;
    for (std::size_t i = first; i < spaces.size(); ++i) {
        const CNvbZonePolygon& polygon = *spaces[i];
        const bool inPass = !IsMultiLevel(polygon) || (multiLevelPass && !polygon.m_bMultiLevelBase);
        if (inPass && shell.HasZoneGroupServedBy(&r_, floor->m_iKind, static_cast<int>(i - first))) return true;
    }
    return false;
}

void RecordEnumerator::Run() {
    // 1.
    if (!ReadKind()) return;
    // With several records the position in the list gives the number, so the third record writes
    // "Sys3". A lone record uses its own system index plus one.
    number_ = c_.records->GetSize() > 1 ? position_ + 1 : sys_ + 1;
    effectiveType_ = type_;
    NewSystem();

    // 2.
    if (perWhat_ == 3) {
        // The building's system is prepared once, before any shell, and takes the record's own
        // affixes. Its size multiplier stays at 1.
        system_.names = MakeSystemNames(
            {.affixes = &r_.m_NameAffix, .number = number_, .systemType = type_, .perWhat = 3});
        system_.pending = true;
        system_.hotWaterFlow = r_.SumDHWSpcHtUsageFrac();
        if (system_.hotWaterFlow > 0.0f) {
            for (std::size_t s = 0; s < r_.m_Shells.size(); ++s) {
                CVexlShellInfo* shell = c_.shells->GetShell(r_.m_Shells[s]);
                if (!shell || shell->m_Spaces.empty()) continue;
                const long position = static_cast<long>(s);
                // Served area of the shell: share times floor area times number of floors, added
                // up over its floor records. With an area of 10,000, a share of 0.5 on one floor
                // and 1.0 on three floors give 5,000 + 30,000 = 35,000.
                float area = 0.0f;
                for (const auto& floor : shell->m_Floors.m_Floors)
                    if (floor->m_iNumFloors >= 1 && floor->m_iKind >= 0 && floor->m_iKind <= 4)
                        area += AreaShare(floor->m_iKind, position) * static_cast<float>(shell->m_Spaces[0]->m_dArea) *
                                static_cast<float>(floor->m_iNumFloors);
                // Continuing with 35,000, a flow of 0.001 per area and a shell multiplier of 2 add
                // 70 to the building's use.
                system_.hotWaterUse += area * PerShell(r_.m_faDHWSpcHtFlow, position, "hot water flow per area") *
                                       shell->m_fShellMult;
            }
        }
        // Has to be settled before the shells are walked: the SYSTEM command goes out with the
        // first served zone, which may lie in a shell other than the one holding the ducts.
        BuildingDuctZone();
    }

    // 3. Shells with a building area first.
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 0; s < c_.shells->NumShells(); ++s) {
            CVexlShellInfo* shell = c_.shells->GetShell(s);
            // Each shell passes this test in exactly one of the two passes. The order matters for
            // a building-wide system, whose control zone is the first zone reached.
            if ((shell->m_fBldgArea >= 1.0f) != (pass == 0)) continue;
            Shell(s);
        }
}

// Prefers the record's own kind, provided the shell has such a floor with at least one storey and
// a zone served by this record. Otherwise the row of kDuctFloorOrder for that kind is tried in
// turn: for own kind 2 the order is 3, 4, 1, 0. Returns -1 when none is served or the own kind is
// outside 0 to 4.
int RecordEnumerator::DuctFloorKind(CVexlShellInfo& shell) const {
    const int own = r_.m_iDuctLossZone;
    if (own < 0 || own > 4) return -1;
    if (const CVexlShellFloor* floor = shell.m_Floors.FindFloor(own);
        floor && floor->m_iNumFloors >= 1 && shell.HasZoneGroupServedBy(&r_, own, -1))
        return own;
    for (int kind : kDuctFloorOrder[own])
        if (shell.HasZoneGroupServedBy(&r_, kind, -1)) return kind;
    return -1;
}

// Finds the duct zone of a building-wide system in the one shell the record names. The ductZone
// string stays empty when that shell is missing, isn't in the record's list or has no zone served
// by it.
void RecordEnumerator::BuildingDuctZone() {
    if (!HasDuctLossZone()) return;
    CVexlShellInfo* shell = c_.shells->GetShell(r_.m_iDuctLossShell);
    if (!shell || ShellPosition(r_.m_iDuctLossShell) < 0 || !shell->HasZoneGroupServedBy(&r_, -1, -1)) return;
    shell->MakeActive();
    const int kind = DuctFloorKind(*shell);
    const int last = shell->m_Floors.GetSize() - 1;
    // Stops at the first floor record that yields a name; further floors of the same kind are then
    // not asked.
    for (int fi = 0; fi <= last && system_.ductZone.empty(); ++fi) {
        const CVexlShellFloor& floor = *shell->m_Floors.GetAt(fi);
        if (floor.m_iNumFloors < 1 || !shell->HasZoneGroupServedBy(&r_, floor.m_iKind, -1)) continue;
        const bool atticTop = shell->m_iHasAttic && fi == last;
        if (floor.m_iKind == kind)
            FindDuctZoneName(system_.ductZone, r_, *shell, floor, r_.m_iDuctLossZone, r_.m_iDuctLossShell, kind,
                             atticTop ? 1 : 0, fi, RoofZonesWritten(r_.m_iDuctLossShell));
    }
    // The search made the shell active, while Run expects the record to be the active one, as
    // ReadKind left it.
    r_.MakeActive();
}

// Handles one shell for the record. A system per shell is started here; a building-wide one
// carries on from Run, and those per floor or zone are started in Floor. Shells without a zone
// served by the record are left before anything is changed.
void RecordEnumerator::Shell(int shellIndex) {
    CVexlShellInfo& shell = *c_.shells->GetShell(shellIndex);
    if (!shell.HasZoneGroupServedBy(&r_, -1, -1)) return;
    shell.MakeActive();
    customZones_ = static_cast<int>(
        Nvx_GetNumChildren(ids_.ShellWiz, shell.m_iObjectIndex, 0, ids_.CustomZone, 0));
    const long position = ShellPosition(shellIndex);

    // 4.
    if (perWhat_ == 2) {
        // Must come before the names and amounts are filled in, since it wipes the whole pending
        // system.
        NewSystem();
        system_.names = MakeSystemNames(
            {.affixes = &shell.m_NameAffix, .number = number_, .systemType = type_, .perWhat = 2});
        system_.pending = true;
        system_.hotWaterFlow = PerShell(r_.m_faDHWSpcHtUsage, position, "hot water usage");
        const float area = shell.m_Spaces.empty() ? 0.0f : static_cast<float>(shell.m_Spaces[0]->m_dArea);
        float served = 0.0f;
        if (area > 0.0f) {
            // Starts past the last rank so that the first match of any rank is taken. The same
            // variable runs through all floors, which leaves the best rank found in the shell.
            std::size_t best = c_.dhwRanking.size();
            for (const auto& floor : shell.m_Floors.m_Floors) {
                if (floor->m_iNumFloors < 1) continue;
                const float share = AreaShare(floor->m_iKind, position);
                served += share * area * static_cast<float>(floor->m_iNumFloors);
                if (share > 0.0f) ScanRanking(shell, floor->m_iKind, best);
            }
        }
        if (system_.hotWaterFlow > 0.0f)
            system_.hotWaterUse = served * PerShell(r_.m_faDHWSpcHtFlow, position, "hot water flow per area") *
                                  shell.m_fShellMult;
        // The system's values are read with the record active; the shell is put back afterwards
        // for the floors.
        r_.MakeActive();
        float perSystem = 0.0f;
        // The number of units the served area calls for. With a multiplier of 1, 60,000 served and
        // 20,000 per system give 3. Without a positive area per system the multiplier stays at 1.
        if (served > 0.0f && SysFloat(ids_.HVACWiz_CondSqFtPerSystem, perSystem) && perSystem > 0.0f)
            system_.sizeMultiplier = shell.m_fShellMult * served / perSystem;
        shell.MakeActive();
    }
    // Reset for each shell, so that a kind found in the shell before isn't carried over.
    ductFloorKind_ = -1;
    if (HasDuctLossZone() && (perWhat_ == 1 || perWhat_ == 2 || (perWhat_ == 3 && r_.m_iDuctLossShell == shellIndex)))
        ductFloorKind_ = DuctFloorKind(shell);

    // 5.
    for (int fi = 0; fi < shell.m_Floors.GetSize(); ++fi) Floor(shell, shellIndex, position, fi);
    r_.MakeActive();
}

// Writes one floor record: the systems that begin on it, its zones and its plenum or attic zones.
// A record with no storeys or no zone served by this system is skipped. Systems for a shell or the
// building arrive already prepared, and are written here at the first zone that has an entry in
// the space plan.
void RecordEnumerator::Floor(CVexlShellInfo& shell, int shellIndex, long position, int fi) {
    const CVexlShellFloor& floor = *shell.m_Floors.GetAt(fi);
    if (floor.m_iNumFloors < 1) return;
    const int last = shell.m_Floors.GetSize() - 1;
    const bool atticTop = shell.m_iHasAttic && fi == last;
    const bool plenum = shell.m_fPlenumHeight > 0.0f;
    const int kind = floor.m_iKind;
    if (!shell.HasZoneGroupServedBy(&r_, kind, -1)) return;
    // The location is worked out for compliance runs only, and the first match wins: attic, then
    // ceiling plenum, then roof. A shell's system on a single floor record of kind 3, with neither
    // attic nor plenum, is "On Roof"; with two floor records it is "In Conditioned Space". It is
    // set anew on each floor, but a shared system keeps what held when its command was written.
    if (c_.compliance > 0) {
        if (atticTop) system_.location = "In Unconditioned Space";
        else if (plenum) system_.location = "Ceiling Plenum";
        else if ((fi == last && (perWhat_ == 0 || perWhat_ == 1)) || (kind >= 2 && shell.m_Floors.GetSize() == 1))
            system_.location = "On Roof";
        else system_.location = "In Conditioned Space";
    }
    const float area = shell.m_Spaces.empty() ? 0.0f : static_cast<float>(shell.m_Spaces[0]->m_dArea);
    if (perWhat_ == 1) {
        // NewSystem would wipe the location just worked out for this floor.
        const std::string location = system_.location;
        NewSystem();
        system_.location = location;
        system_.names = MakeSystemNames(
            {.affixes = &shell.m_NameAffix, .number = number_, .systemType = type_, .perWhat = 1, .floor = &floor});
        system_.pending = true;
        if (area > 0.0f) {
            const float share = AreaShare(kind, position);
            const float floors = static_cast<float>(floor.m_iNumFloors);
            r_.MakeActive();
            float perSystem = 0.0f;
            if (SysFloat(ids_.HVACWiz_CondSqFtPerSystem, perSystem) && perSystem > 0.0f && share > 0.0f) {
                // Same rule as for a shell, for this floor record alone: a share of 0.5 of 20,000
                // on 2 floors, with a multiplier of 1 and 10,000 per system, gives 2.
                system_.sizeMultiplier = share * area * floors * shell.m_fShellMult / perSystem;
                std::size_t best = c_.dhwRanking.size();
                ScanRanking(shell, kind, best);
            }
            shell.MakeActive();
            if (share > 0.0f)
                system_.hotWaterUse = share * area * floors * shell.m_fShellMult *
                                      PerShell(r_.m_faDHWSpcHtFlow, position, "hot water flow per area");
        }
        // The range is tested first because At throws on a negative position, and a shell missing
        // from the record's list should count as zero here.
        system_.hotWaterFlow = kind >= 0 && kind <= 4 && position >= 0
                                   ? At(r_.m_faDHWSpcHtFracs[kind], position, "hot water space-heat fraction")
                                   : 0.0f;
    }
    // Done ahead of the zones, because WriteSystemCommand reads the duct zone at the first one. A
    // building's system got its duct zone in Run, and a single zone's system gets it in
    // WriteSystemCommand.
    if ((perWhat_ == 1 || perWhat_ == 2) && HasDuctLossZone())
        FindDuctZoneName(system_.ductZone, r_, shell, floor, r_.m_iDuctLossZone, shellIndex, ductFloorKind_,
                         atticTop ? 1 : 0, fi, RoofZonesWritten(shellIndex));

    const CNvbZonePolygonList& spaces = shell.m_Spaces;
    const std::size_t first = spaces.size() > 1 ? 1 : 0;
    const bool single = spaces.size() == 1;
    // Pass 0 covers the multi-level rooms, on the first floor record only, and pass 1 the ordinary
    // spaces. As the rooms go first, one of them may become the control zone of a shared system.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 && !(fi == 0 && shell.m_iSpaceCounts[1] >= 1)) continue;
        for (std::size_t i = first; i < spaces.size(); ++i) {
            const int column = static_cast<int>(i - first);
            const CNvbZonePolygon& polygon = *spaces[i];
            // The base polygon of a multi-level space matches neither pass and so gets no zone.
            const bool inPass = pass == 1 ? !IsMultiLevel(polygon) : IsMultiLevel(polygon) && !polygon.m_bMultiLevelBase;
            if (!inPass || !shell.HasZoneGroupServedBy(&r_, kind, column)) continue;
            // The zone is named by its space's number in the shell's plan.
            const CShellSpacePlan::Space* planned = pass == 1 ? PlannedSpace(shell, fi, column) : nullptr;
            const CShellSpacePlan::MultiLevel* room = pass == 0 ? PlannedRoom(shell, column) : nullptr;
            // A polygon without an entry in the plan has no names to write, so it is skipped
            // before any system is started for it. Past this point exactly one of the two pointers
            // is set.
            if (!planned && !room) continue;
            auto zoneNameOf = [&](PlannedZone part) {
                return room ? PlannedMultiLevelZoneName(shell, column, part) : PlannedZoneName(shell, fi, column, part);
            };
            // Floor kinds 0 and 1 have no perimeter zones here, wherever the column lies.
            const bool perimeter = shell.IsPerimeterZone(column) && kind >= 2;
            CQzWizAASpace* zoneGroup = shell.m_ActAreaAssignments.GetAASpace(kind, column);
            if (perWhat_ == 0) {
                const std::string location = system_.location;
                NewSystem();
                system_.location = location;
                // A single zone's system uses the hot water component of its own zone group in
                // place of the top-ranked one. Without a zone group the ranked one stays.
                if (zoneGroup) system_.dhwComponent = zoneGroup->m_iHotWaterSystem;
                system_.names = MakeSystemNames({.affixes = &shell.m_NameAffix,
                                                 .number = number_,
                                                 .systemType = type_,
                                                 .perWhat = 0,
                                                 .floor = &floor,
                                                 .polygon = &polygon,
                                                 .zoneNumber = room ? room->number : planned->number,
                                                 .single = single ? 1 : 0,
                                                 .perimeter = perimeter ? 1 : 0,
                                                 .azimuth = shell.m_fBldgAzimuth,
                                                 .namingScheme = shell.m_iZoneNamingScheme});
                system_.pending = true;
                const float polygonArea = static_cast<float>(polygon.m_dArea);
                const float floors = static_cast<float>(floor.m_iNumFloors);
                r_.MakeActive();
                // The zone's air flow divided by the flow of one system fan: 2 floors of 1,000 at
                // 0.8 per area, with a multiplier of 1 and a denominator of 400, give 4. If either
                // value can't be read, the multiplier stays at 1.
                float flow = 0.0f, denominator = 0.0f;
                if (polygonArea > 0.0f &&
                    SysFloat(perimeter ? ids_.HVACWiz_PerimFlowPerSqFt : ids_.HVACWiz_CoreFlowPerSqFt, flow) &&
                    SysFloat(ids_.HVACWiz_SysFanFlowDenom, denominator) && denominator > 0.0f)
                    system_.sizeMultiplier = floors * polygonArea * flow * shell.m_fShellMult / denominator;
                shell.MakeActive();
                // The zone's part of the group's occupants, by area: 50 people in a group of 5,000
                // put 10 in a polygon of 1,000, before the shell multiplier. The test on the
                // group's area also keeps the division from a zero divisor.
                float occupants = 0.0f;
                if (zoneGroup && polygonArea > 0.0f && zoneGroup->m_fOccupants > 0.0f && zoneGroup->m_fArea > 0.0f)
                    occupants = shell.m_fShellMult * zoneGroup->m_fOccupants * polygonArea / zoneGroup->m_fArea;
                system_.hotWaterFlow =
                    floors * occupants * PerShell(r_.m_faDHWSpcHtUsagePerOccupant, position, "usage per occupant");
                if (polygonArea > 0.0f)
                    system_.hotWaterUse = shell.m_fShellMult * polygonArea * floors *
                                          PerShell(r_.m_faDHWSpcHtFlow, position, "hot water flow per area");
            }
            // A multi-level room with a plenum higher than 0.1 is written as two zones, the room
            // itself and then its plenum.
            const int subZones = pass == 0 && polygon.m_fPlenumHeight > 0.1f ? 2 : 1;
            for (int sub = 0; sub < subZones; ++sub) {
                const std::string zoneName = zoneNameOf(sub == 1 ? PlannedZone::kPlenum : PlannedZone::kSpace);
                const std::string spaceName = room ? (sub == 1 ? room->plenum : room->name) : planned->name;
                // The SYSTEM command has to come before the first of its zones, and it sets the
                // type and flow flag they are written with. The zone reached here becomes the
                // control zone.
                if (system_.pending) {
                    WriteSystemCommand(shell, shellIndex, position, fi, column, polygon, zoneGroup, zoneName);
                    system_.pending = false;
                }
                // Comes after the system, since the roof zones are written with its settings.
                // Further calls for the same shell return at once.
                if (fi == last) RoofZones(shell, shellIndex);
                Zone(shell, position, polygon, pass, sub, zoneGroup, perimeter, zoneName, spaceName);

                // 8. The wizard's custom zone of this column learns the names.
                if (customZones_ >= column + 1 && kind >= 0 && kind <= 4) {
                    int error = 0, flag = 0;
                    // The wizard counts custom zones from 1, so column 0 is child 1.
                    const int child = Nvx_GetChildObjectIndex(ids_.ShellWiz, ids_.CustomZone, error, flag, column + 1,
                                                              shell.m_iObjectIndex, 0, 0);
                    if (child >= 0 && error == 0) {
                        // Each floor kind has its own item after the base ID, so kind 2 goes to
                        // the base plus 2.
                        Nvx_SetBDData(ids_.CustomZone_VexlComp_Space + kind, 3, spaceName.c_str(), 0, child, 7, 0, 1, 0);
                        Nvx_SetBDData(ids_.CustomZone_VexlComp_Zone + kind, 3, zoneName.c_str(), 0, child, 7, 0, 1, 0);
                        Nvx_SetBDData(ids_.CustomZone_VexlComp_System + kind, 3, system_.names.system.c_str(), 0,
                                      child, 7, 0, 1, 0);
                    }
                }
                // 9. Crawl space under the ground floor.
                const std::string crawlSpace = sub == 1 ? std::string() : room ? room->crawl : planned->crawl;
                if (!crawlSpace.empty()) {
                    VexlCommand zone(*c_.file, "ZONE", zoneNameOf(PlannedZone::kCrawl));
                    zone.Symbol("TYPE", "UNCONDITIONED");
                    zone.Quoted("SPACE", crawlSpace);
                }
            }
            // 10. The zone's own supply plenum and plenum or attic.
            if (perWhat_ == 0 && planned) {
                if (!planned->supply.empty())
                    ZoneOf({.zoneName = zoneNameOf(PlannedZone::kSupply),
                            .spaceName = planned->supply,
                            .zoneType = "PLENUM",
                            .unconditionedAdjustment = 1});
                if (!planned->plenum.empty()) PlenumZone(shell, fi, column, atticTop, zoneGroup);
            }
        }
    }

    // 10. A shared system's plenum or attic zones of the floor.
    if (perWhat_ >= 1 && (plenum || atticTop))
        for (std::size_t i = first; i < spaces.size(); ++i) {
            const int column = static_cast<int>(i - first);
            // Plenums are written for at most the shell's number of zones per floor; columns
            // beyond that have none here.
            if (column >= shell.m_iZonesPerFloor) break;
            const CShellSpacePlan::Space* planned = PlannedSpace(shell, fi, column);
            if (planned && !planned->plenum.empty() && shell.HasZoneGroupServedBy(&r_, kind, column))
                PlenumZone(shell, fi, column, atticTop, shell.m_ActAreaAssignments.GetAASpace(kind, column));
        }
}

// Gives type 1 to a system that would serve no conditioned zone, and the record's type otherwise.
// A missing zone group or an empty zone type counts as conditioned. For a floor's system of type 5
// met at an unconditioned column 0, a conditioned column 2 keeps type 5; without one it becomes 1.
// A building-wide system keeps its type without any search.
int RecordEnumerator::EffectiveType(CVexlShellInfo& shell, int fi, int column, const CQzWizAASpace* zoneGroup) const {
    auto conditioned = [](const CQzWizAASpace* group) {
        return !group || group->m_strOccupiedZoneType.empty() || group->m_strOccupiedZoneType == "CONDITIONED";
    };
    if (type_ <= 1 || conditioned(zoneGroup) || perWhat_ == 3) return type_;
    if (perWhat_ == 0) return 1;
    // A conditioned zone served later keeps the type.
    const std::size_t first = shell.m_Spaces.size() > 1 ? 1 : 0;
    const int columns = static_cast<int>(shell.m_Spaces.size() - first);
    // A shell's system may still reach zones on higher floor records, whereas a floor's system
    // ends with this one.
    const int lastFloor = perWhat_ == 2 ? shell.m_Floors.GetSize() - 1 : fi;
    for (int f = fi; f <= lastFloor; ++f) {
        const CVexlShellFloor* floor = shell.m_Floors.GetAt(f);
        if (!floor || floor->m_iNumFloors < 1 || !shell.HasZoneGroupServedBy(&r_, floor->m_iKind, -1)) continue;
        // The current floor is searched from the next column on; the floors after it are searched
        // from column 0.
        for (int c = f == fi ? column + 1 : 0; c < columns; ++c)
            if (shell.HasZoneGroupServedBy(&r_, floor->m_iKind, c) &&
                conditioned(shell.m_ActAreaAssignments.GetAASpace(floor->m_iKind, c)))
                return type_;
    }
    return 1;
}

// Writes the pending system together with what it refers to: hot water schedule, loop, pump and
// heater, then secondary loops, then the SYSTEM command. Called once per prepared system, at its
// first zone. It leaves the type and flow flag behind for the zones, and the record active.
void RecordEnumerator::WriteSystemCommand(CVexlShellInfo& shell, int shellIndex, long position, int fi, int column,
                                          const CNvbZonePolygon& polygon, const CQzWizAASpace* zoneGroup,
                                          const std::string& controlZone) {
    (void)shellIndex;
    // The system is named before the commands it refers to, and each of
    // those before the system refers to it: all under the names written.
    system_.names.system = NameComponent(*c_.file, "SYSTEM", system_.names.system);
    const CVexlShellFloor& floor = *shell.m_Floors.GetAt(fi);
    const int last = shell.m_Floors.GetSize() - 1;
    const bool atticTop = shell.m_iHasAttic && fi == last;
    const bool plenum = shell.m_fPlenumHeight > 0.0f;
    const int kind = floor.m_iKind;
    effectiveType_ = EffectiveType(shell, fi, column, zoneGroup);
    int returnAirPath = r_.m_iReturnAirPath;
    // Path 2 is kept where the floor has a plenum, or has an attic above it and the system isn't
    // one for a whole shell. Otherwise -1 is passed, except for a building-wide system, which
    // keeps the record's value.
    if (returnAirPath == 2 && perWhat_ != 3 && !plenum && (!atticTop || perWhat_ == 2)) returnAirPath = -1;

    // Hot water of this system alone.
    std::string dhwLoopName;
    // Adds a fifth to the flow, so 10 becomes 12. It changes the prepared value in place, so a
    // second run on the same system would add it again.
    if (system_.hotWaterFlow > 0.0f) system_.hotWaterFlow *= 1.2f;
    float fuel = 0.0f, modelOccupancy = 0.0f;
    // A system gets its own hot water loop and heater only if its component has a fuel and the
    // model's occupancy is positive. The tests stop at the first failure, and the loop name then
    // stays empty.
    if (ReadWizardFloat(ids_.DHWWiz_DHWFuel, fuel, system_.dhwComponent) && fuel > 0.0f &&
        ReadWizardFloat(ids_.MainWiz_DHWModelOccup, modelOccupancy) && modelOccupancy > 0.0f) {
        // Goes first because the loop below refers to the shell's process schedule by name.
        WriteDHWProcessSchedule(*c_.file, shell);
        // The names returned by NameComponent are used from here on, so that pump, heater and
        // system all refer to the loop under one name.
        dhwLoopName = NameComponent(*c_.file, "CIRCULATION-LOOP", Fill(system_.names.dhw, "Loop"));
        const std::string pump = NameComponent(*c_.file, "PUMP", Fill(system_.names.dhw, "Pump"));
        const std::string heater = NameComponent(*c_.file, "DW-HEATER", Fill(system_.names.dhw, "Htr"));
        WriteCirculationLoops({.file = *c_.file,
                               .loopKind = kSystemHotWaterLoop,
                               .engineVersion = c_.engineVersion,
                               .zoneGroups = c_.zoneGroups,
                               .residentialLoopNames = *c_.residentialLoopNames,
                               .flowFraction = system_.hotWaterFlow,
                               .loopName = dhwLoopName.c_str(),
                               .pumpName = pump.c_str(),
                               .hotWaterUse = system_.hotWaterUse,
                               .processScheduleName = shell.m_sDHWProcessSchedule.c_str(),
                               .dhwIndex = system_.dhwComponent});
        WriteWaterHeater(kSystemHotWaterLoop, *c_.file, c_.engineVersion, static_cast<int>(fuel), system_.hotWaterFlow,
                         heater.c_str(), dhwLoopName.c_str(), nullptr, system_.dhwComponent);
    }

    // Secondary loops held by the floor's largest zone.
    std::string chwLoop, hwLoop;
    // The position and kind are tested before At, which would throw on -1. A negative largest-zone
    // entry for this floor kind means no secondary loops are written.
    if ((r_.m_iCHWSecondaryLoop || r_.m_iHWSecondaryLoop) && kind >= 0 && kind <= 4 && position >= 0 &&
        At(r_.m_iaLargestZoneIds[kind], position, "largest zone") >= 0) {
        std::string zone;
        shell.FindSpaceNameOnFloor(zone, fi, column);
        // Without a zone name neither loop is written, and the system is then given null for both.
        if (!zone.empty()) {
            if (r_.m_iCHWSecondaryLoop) {
                chwLoop = NameComponent(*c_.file, "CIRCULATION-LOOP", Fill(system_.names.chw, "2-Lp"));
                WriteCirculationLoops({.file = *c_.file,
                                       .loopKind = kSecondaryChilledWaterLoop,
                                       .engineVersion = c_.engineVersion,
                                       .zoneGroups = c_.zoneGroups,
                                       .residentialLoopNames = *c_.residentialLoopNames,
                                       .loopName = chwLoop.c_str(),
                                       .lossZoneName = zone.c_str()});
            }
            if (r_.m_iHWSecondaryLoop) {
                hwLoop = NameComponent(*c_.file, "CIRCULATION-LOOP", Fill(system_.names.hw, "2-Lp"));
                WriteCirculationLoops({.file = *c_.file,
                                       .loopKind = kSecondaryHotWaterLoop,
                                       .engineVersion = c_.engineVersion,
                                       .zoneGroups = c_.zoneGroups,
                                       .residentialLoopNames = *c_.residentialLoopNames,
                                       .loopName = hwLoop.c_str(),
                                       .lossZoneName = zone.c_str()});
            }
        }
    }

    // A per-zone system's ducts lie in the zone's plenum or attic: no
    // duct-loss zone kind picks it (the wizard gives one only for systems that
    // serve a shell or the building).
    const bool multiLevelPlenum =
        IsMultiLevel(polygon) && fi == 0 && !polygon.m_bMultiLevelBase && polygon.m_fPlenumHeight > 0.1f;
    // A multi-level room uses its own plenum if it has one and gets no duct zone otherwise; an
    // ordinary space uses the plenum zone from the plan. This replaces whatever was prepared
    // before.
    if (perWhat_ == 0 && r_.m_iModelDuctLosses && (plenum || atticTop))
        system_.ductZone = multiLevelPlenum     ? PlannedMultiLevelZoneName(shell, column, PlannedZone::kPlenum)
                           : IsMultiLevel(polygon) ? std::string()
                                                   : PlannedZoneName(shell, fi, column, PlannedZone::kPlenum);
    // Supply plenums are named for engine version 2 only, and not for multi-level rooms.
    const std::string supplyPlenum = c_.engineVersion == 2 && perWhat_ == 0 && !IsMultiLevel(polygon)
                                         ? PlannedZoneName(shell, fi, column, PlannedZone::kSupply)
                                         : std::string();
    // In compliance runs, or with a jurisdiction of 1 or more, a floor's system stands for one
    // unit per storey: a record of 4 floors gives 4. In other cases it is 1.
    const int units = perWhat_ == 1 && (c_.compliance != 0 || c_.jurisdiction >= 1) ? floor.m_iNumFloors : 1;
    c_.systemNames->push_back(system_.names.system);
    r_.MakeActive();
    // The pointers passed here point into local strings and the prepared system, so they hold for
    // the length of this call. Empty loop names are turned into null, which stands for none.
    minFlowFlag_ = WriteSystem({.file = *c_.file,
                                .engineVersion = c_.engineVersion,
                                .record = r_,
                                .systemName = system_.names.system.c_str(),
                                .controlZoneName = controlZone.c_str(),
                                .systemType = effectiveType_,
                                .sizeFactor = system_.sizeMultiplier,
                                .returnAirPath = returnAirPath,
                                .numUnits = units,
                                .ductLocation = system_.location,
                                .ductZoneName = system_.ductZone,
                                .supplyPlenumName = supplyPlenum,
                                .dhwLoopName = dhwLoopName,
                                .chwLoopName = chwLoop.empty() ? nullptr : chwLoop.c_str(),
                                .hwLoopName = hwLoop.empty() ? nullptr : hwLoop.c_str(),
                                .compliance = c_.compliance,
                                .applicabilityTable = c_.applicabilityTable,
                                .detailedDXTable = c_.detailedDXTable});
    // The record, not the shell, is active on return; code after the call that reads shell items
    // has to activate the shell first.
    r_.MakeActive();
}

// The schedules run parallel to the shell's zone groups, so the group's offset in its array picks
// the entry: the fourth group has entry 3. The pointer must therefore come from this shell's own
// array. Returns null when there is no group or no schedules.
const CQzWizAASpaceSchedules* RecordEnumerator::SchedulesOf(CVexlShellInfo& shell,
                                                            const CQzWizAASpace* zoneGroup) const {
    const CQzWizActAreaAssignments& assignments = shell.m_ActAreaAssignments;
    if (!zoneGroup || !shell.m_pZoneGroupSchedules || !assignments.m_pAASpaces) return nullptr;
    const long position = zoneGroup - assignments.m_pAASpaces.get();
    return position >= 0 && position < assignments.m_iNumZoneGroups ? &shell.m_pZoneGroupSchedules[position]
                                                                      : nullptr;
}

// The common way to WriteZone for every zone except crawl spaces. It adds the settings of the
// system last written, so it must not run before WriteSystemCommand has been called for that
// system.
void RecordEnumerator::ZoneOf(const ZoneSpec& zone) {
    r_.MakeActive();
    WriteZone({.file = *c_.file,
               .engineVersion = c_.engineVersion,
               .record = r_,
               .zone = zone,
               .zoneFanScheduleName = zoneFlowSchedule_,
               .systemType = effectiveType_,
               .compliance = c_.compliance,
               .minFlowFlag = minFlowFlag_});
}

// Writes one occupied zone, or the plenum of a multi-level room, after working out its outside
// air, its terminal schedule and its type. The zone group may be null; outside air is then 0.
void RecordEnumerator::Zone(CVexlShellInfo& shell, long position, const CNvbZonePolygon& polygon, int pass, int sub,
                            CQzWizAASpace* zoneGroup, bool perimeter, const std::string& zoneName,
                            const std::string& spaceName) {
    (void)position;
    const float area = static_cast<float>(polygon.m_dArea);
    float oa = zoneGroup ? zoneGroup->GetWeightedActAreaValue(1, 0.0f) * r_.m_fOSAMultiplier : 0.0f;
    if (zoneGroup) {
        const float f = zoneGroup->m_fResidentialVentAreaFraction;
        // Both the residential fraction and the residential area must reach the shell's minimums
        // for the special outside air rule to apply. A fraction of 0.25 in an area of 1,000 is
        // tested as 250.
        if (shell.m_fMinResVentFrac <= f && shell.m_fMinResVentArea <= f * area) {
            const float perArea = zoneGroup->GetWeightedActAreaValue(0, 0.0f);
            // No area leaves no outside air per person to share out.
            if (f >= 1.0f || perArea <= 0.0f || area <= 0.0f) {
                oa = 0.0f;
            } else {
                const float perPerson = zoneGroup->GetWeightedActAreaValue(38, 0.0001f);
                // Spreads the air of the non-residential occupants over all occupants. With f =
                // 0.25, an area of 1,000, value 0 at 100, value 38 at 150 and value 37 at 15, that
                // is 15 × (750 / 150) / (1,000 / 100) = 7.5.
                oa = zoneGroup->GetWeightedActAreaValue(37, 0.0f) * ((1.0f - f) * area / perPerson) / (area / perArea);
            }
        }
    }
    // The whole area goes to one side and the other is zero, so only the matching terminal type is
    // looked at below.
    const float perimeterArea = perimeter ? area : 0.0f;
    const float coreArea = perimeter ? 0.0f : area;
    // Tried for each zone until one has terminal type 4; the name is then set and the schedule
    // isn't written again for this system. Zones written earlier have gone out without it.
    if (zoneFlowSchedule_.empty() && c_.engineVersion != 2) {
        r_.MakeActive();
        int perimeterTerminal = 0, coreTerminal = 0;
        float cool = 0.0f, heat = 0.0f;
        const bool piu = (perimeterArea > 0.01f && SysInt(ids_.HVACWiz_PerimZoneTermType, perimeterTerminal) &&
                          perimeterTerminal == 4) ||
                         (coreArea > 0.01f && SysInt(ids_.HVACWiz_CoreZoneTermType, coreTerminal) && coreTerminal == 4);
        if (piu && SysFloat(ids_.HVACWiz_CoolOccTemp, cool) && SysFloat(ids_.HVACWiz_HeatOccTemp, heat)) {
            const char* abbreviation = GetSystemTypeAbbrev(type_);
            std::string name = plat::Format("Sys%d (%s) ZFTemp", number_, abbreviation ? abbreviation : "");
            AddNamePrefixOrSuffix(name, r_.m_NameAffix.m_strPrefix, true);
            // The schedule holds the midpoint of the occupied set points: 76 for cooling and 70
            // for heating give 73.
            WriteTemperatureSchedule(*c_.file, c_.file->Context().ProjectAffixes(), name, (cool + heat) / 2.0f);
            zoneFlowSchedule_ = name;
        }
    }
    std::string type = zoneGroup && !zoneGroup->m_strOccupiedZoneType.empty() ? zoneGroup->m_strOccupiedZoneType
                                                                              : "CONDITIONED";
    // For multi-level rooms the part being written decides the type, whatever the zone group says.
    if (pass == 0) type = sub == 1 ? "PLENUM" : "CONDITIONED";
    if (zoneGroup && !zoneGroup->m_strZoneParamName.empty()) {
        WriteStringParameter(*c_.file, zoneGroup->m_strZoneParamName.c_str(), zoneName.c_str());
        // Cleared so that the parameter is written once, with the first zone of the group.
        zoneGroup->m_strZoneParamName.clear();
    }
    ZoneOf({.zoneName = zoneName,
            .spaceName = spaceName,
            .zoneType = type,
            .zoneGroup = zoneGroup,
            .outsideAirPerPerson = oa,
            .perimeterArea = perimeterArea,
            .coreArea = coreArea,
            .residential = zoneGroup ? zoneGroup->m_iResidentialHotWater : 0,
            .zoneGroupSchedules = SchedulesOf(shell, zoneGroup)});
    if (zoneGroup) zoneGroup->m_iConverted = 1;
}

// Writes the space above a zone. Under an attic it is unconditioned and takes the shell's attic
// design temperatures. Elsewhere it takes the group's plenum type, or "PLENUM" if there is none,
// and -1 for both temperatures.
void RecordEnumerator::PlenumZone(CVexlShellInfo& shell, int fi, int column, bool atticTop,
                                  const CQzWizAASpace* zoneGroup) {
    const std::string zoneName = PlannedZoneName(shell, fi, column, PlannedZone::kPlenum);
    const CShellSpacePlan::Space* planned = PlannedSpace(shell, fi, column);
    std::string type = "UNCONDITIONED";
    if (!atticTop)
        type = zoneGroup && !zoneGroup->m_strPlenumZoneType.empty() ? zoneGroup->m_strPlenumZoneType : "PLENUM";
    ZoneOf({.zoneName = zoneName,
            .spaceName = planned ? planned->plenum : std::string(),
            .zoneType = type,
            .designCoolTemp = atticTop ? shell.m_fAtticDesCoolTemp : -1.0f,
            .designHeatTemp = atticTop ? shell.m_fAtticDesHeatTemp : -1.0f,
            .unconditionedAdjustment = 1});
}

// Writes the shell's roof zones once, under whichever system first reaches the top floor. The list
// of finished shells lives in the context, so this also holds across records.
void RecordEnumerator::RoofZones(CVexlShellInfo& shell, int shellIndex) {
    std::vector<int>& written = c_.roofZonesWritten;
    if (std::find(written.begin(), written.end(), shellIndex) != written.end()) return;
    for (std::size_t i = 0; i < shell.m_RoofZones.size(); ++i) {
        std::string name = plat::Format("Roof Zone %d", static_cast<int>(i) + 1);
        shell.m_NameAffix.ApplyToName(name, 1, 1);
        // An empty slot still gets its numbered zone, with no space name, so the numbers keep
        // matching the positions in the list.
        const CRoofZone* zone = shell.m_RoofZones[i].get();
        ZoneOf({.zoneName = name,
                .spaceName = zone ? zone->Name() : std::string(),
                .zoneType = "UNCONDITIONED",
                .designCoolTemp = shell.m_fAtticDesCoolTemp,
                .designHeatTemp = shell.m_fAtticDesHeatTemp});
    }
    written.push_back(shellIndex);
}

}  // namespace

// Entry point for the section. The list of finished roof zones is not cleared here, so a shell
// already in it gets none.
void WriteSystemsAndZones(HVACSectionContext& context) {
    // A duct zone may name a roof zone before the system that writes it.
    context.roofZoneShells.clear();
    for (int i = 0; i < context.records->GetSize(); ++i) {
        RecordEnumerator enumerator(context, *context.records->GetAt(i), i);
        if (!enumerator.ReadKind()) continue;
        // A shell is listed once for each record that reaches its top floor; the repeats don't
        // matter, as the list is only searched.
        for (int s = 0; s < context.shells->NumShells(); ++s)
            if (enumerator.ReachesTopFloor(*context.shells->GetShell(s))) context.roofZoneShells.push_back(s);
    }
    for (int i = 0; i < context.records->GetSize(); ++i) {
        // A fresh enumerator per record keeps types, names and schedules from passing from one
        // record to the next; what they share lies in the context.
        RecordEnumerator enumerator(context, *context.records->GetAt(i), i);
        enumerator.Run();
    }
}
