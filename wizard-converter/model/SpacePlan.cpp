/*
 * Gives the spaces of a shell, and the plenums, attics, supply plenums and crawl spaces that go
 * with them, their numbers and names, and later names the thermal zones of the same parts.
 * PlanShellSpaces walks the floor records once with a running number and stores the result in the
 * shell's plan. The two zone name functions make their names from the numbers stored there, so
 * PlanShellSpaces has to run before them. An empty stored name marks a part that was not planned,
 * and they answer it with an empty string.
 */
#include "wizard-converter/model/SpacePlan.h"

#include <algorithm>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/ShellFloors.h"
#include "wizard-converter/model/ShellInfo.h"

namespace {

// Holds references to the shell and to the plan inside it, so a new Planner sees a plan made
// earlier. The zone name functions depend on that: they make one without calling ResetNumbering or
// Plan and still find the right polygon through the stored footprintPolygons.
class Planner {
public:
    explicit Planner(CVexlShellInfo& shell) : shell_(shell), plan_(shell.m_SpacePlan) {}

    // A level's plenums follow its spaces, one number per zone (the
    // multi-level spaces apart).
    void ResetNumbering() {
        shell_.m_iSpaceWriterCounters[0] = 0;
        // This count is both the step from a space to its companion and the usual size of a
        // floor's plenum band. With 6 zones per floor and m_iSpaceCounts[0] at 1 it is 5. The
        // limit of zero keeps a companion's number from falling below its space's.
        shell_.m_iSpaceWriterCounters[1] = std::max(shell_.m_iZonesPerFloor - shell_.m_iSpaceCounts[0], 0);
    }

    // Spaces are numbered through the shell: on the first floor the
    // multi-level spaces (each followed by its plenum) come first; a
    // multi-level polygon has no ordinary space. A crawl space takes its
    // space's number, a plenum, attic or supply plenum the number one level
    // of zones on. Each space is named with its ZONE.
    void Plan() {
        const int floors = shell_.m_Floors.GetSize();
        const int zones = std::max(shell_.m_iZonesPerFloor, 0);
        // Has to be set before the first SpaceAt, which adds it to the zone index.
        plan_.footprintPolygons = shell_.m_Spaces.size() >= 2 ? 1 : 0;
        // Every floor and zone gets a slot, blank and numbered 0 until it is filled, so a skipped
        // floor shows by its empty names and not by a shorter list.
        plan_.spaces.assign(static_cast<std::size_t>(floors),
                            std::vector<CShellSpacePlan::Space>(static_cast<std::size_t>(zones)));
        plan_.multiLevel.assign(static_cast<std::size_t>(zones), {});
        plan_.firstSpaceNumbers.assign(static_cast<std::size_t>(floors), 1);
        // Two floors of 5 zones with a plenum height, a companion step of 5, no multi-level space
        // and no whole zone group: the first floor's spaces take 1 to 5, its plenums 6 to 10, and
        // the second floor starts at 11.
        int next = 0;
        for (int f = 0; f < floors; ++f) {
            CVexlShellFloor* floor = shell_.m_Floors.GetAt(f);
            plan_.firstSpaceNumbers[static_cast<std::size_t>(f)] = next + 1;
            // A skipped floor uses up no numbers, so its first number is the same as that of the
            // floor after it.
            if (!floor || floor->m_iNumFloors < 1) continue;
            if (f == 0 && shell_.m_iSpaceCounts[1] >= 1) {
                for (int z = 0; z < zones; ++z) {
                    const CNvbZonePolygon* space = SpaceAt(z);
                    if (!space || !space->m_bMultiLevel || space->m_bMultiLevelBase) continue;
                    CShellSpacePlan::MultiLevel& ml = plan_.multiLevel[static_cast<std::size_t>(z)];
                    ml.number = ++next;
                    Name(*space, *floor, z, "ML", ml.number, "ML Spc", ml.name, ml.tag);
                    if (space->m_fPlenumHeight > 0.1f) {
                        ml.plenumNumber = ++next;
                        Name(*space, *floor, z, "ML", ml.plenumNumber, "ML Plnm", ml.plenum, ml.plenumTag);
                    }
                    if (CrawlSpaceUnder(*floor)) Name(*space, *floor, z, "ML", ml.number, "ML CrS", ml.crawl, ml.crawlTag);
                }
                // Moves the first number past the multi-level spaces: with one of them and its
                // plenum at 1 and 2, the ordinary spaces start at 3.
                plan_.firstSpaceNumbers[static_cast<std::size_t>(f)] = next + 1;
            }
            const char* code = floor->m_sCode.c_str();
            for (int z = 0; z < zones; ++z) {
                const CNvbZonePolygon* found = SpaceAt(z);
                if (found && found->m_bMultiLevel) continue;
                CShellSpacePlan::Space& entry = plan_.spaces[static_cast<std::size_t>(f)][static_cast<std::size_t>(z)];
                // The number is used up before the polygon is checked. A zone without one leaves a
                // gap, and its entry keeps the number with an empty name.
                const int number = ++next;
                entry.number = number;
                if (!found) continue;
                const CNvbZonePolygon& space = *found;
                Name(space, *floor, z, code, number, "Spc", entry.name, entry.tag);
                // Gets the same label, number and kind as the Name call above; the two have to
                // change together to go on describing the same space.
                shell_.AddSetSpaceNameArguments(f, &space, code, number, "Spc", space.m_iColumn, Perimeter(*floor, z),
                                                shell_.m_fBldgAzimuth, shell_.m_iZoneNamingScheme,
                                                floor->m_iRepresentativeFloor);
                // Stored even when the space has no companion. Plenum, attic and supply plenum
                // share it and differ by their kind text: with a step of 5, space 3 gives 8 to its
                // "Plnm" and its "SPln" alike.
                const int companion = entry.companionNumber = number + shell_.m_iSpaceWriterCounters[1];
                if (shell_.HasPlenumOver(space, f))
                    Name(space, *floor, z, code, companion, IsAtticFloor(f) ? "Attc" : "Plnm", entry.plenum,
                         entry.plenumTag);
                if (HasSupplyPlenum(space)) Name(space, *floor, z, code, companion, "SPln", entry.supply, entry.supplyTag);
                if (CrawlSpaceUnder(*floor)) Name(space, *floor, z, code, number, "CrS", entry.crawl, entry.crawlTag);
            }
            next += PlenumBand(*floor, f);
        }
    }

    const CNvbZonePolygon* SpaceAt(int z) const {
        // With several polygons position 0 is the footprint. Of 4 polygons, zone 0 is position 1,
        // zone 2 is position 3, and zone 3 falls past the end and gives null.
        const std::size_t position = plan_.PositionOf(z);
        return position < shell_.m_Spaces.size() ? shell_.m_Spaces[position].get() : nullptr;
    }

    bool IsAtticFloor(int floorIndex) const {
        return shell_.m_iHasAttic && floorIndex == shell_.m_Floors.GetSize() - 1;
    }

    // A supply plenum takes the bottom of its level, under the space; one
    // that leaves the space no height is not modelled.
    bool HasSupplyPlenum(const CNvbZonePolygon& space) const {
        // On a level 13 high with a plenum of 3, a supply plenum has to stay below 10: 1 passes,
        // 10 does not. Heights up to 0.1 count as none.
        return shell_.m_fSupplyPlenumHt > 0.1f && space.m_iSupplyPlenum > 0 && !space.m_bMultiLevel &&
               shell_.m_fSupplyPlenumHt < shell_.m_fFlrToFlr - shell_.m_fPlenumHeight;
    }

    // The numbers a floor's plenum band holds past its spaces: one per zone
    // whether or not the zone has a plenum (one for a floor that is a single
    // zone group).
    int PlenumBand(const CVexlShellFloor& floor, int floorIndex) const {
        // The attic floor holds its band even without a plenum height, because the attics take
        // their numbers from it.
        if (shell_.m_fPlenumHeight <= 0.0f && !IsAtticFloor(floorIndex)) return 0;
        return floor.m_iWholeZoneGroup ? 1 : shell_.m_iSpaceWriterCounters[1];
    }

    bool CrawlSpaceUnder(const CVexlShellFloor& floor) const {
        return floor.m_iKind == kFloorGround && shell_.m_iModelCrawlSpaces > 0;
    }

    // Below grade every space is a core space.
    int Perimeter(const CVexlShellFloor& floor, int z) const {
        return shell_.IsPerimeterZone(z) && floor.m_iKind >= 2 ? 1 : 0;
    }

    bool IsAtticFloorOf(int floorIndex) const { return IsAtticFloor(floorIndex); }

    // Making a name can hand out a custom name, so callers first test that the part exists. Plain
    // numbering is asked for when the shell has a single polygon.
    void Name(const CNvbZonePolygon& space, const CVexlShellFloor& floor, int z, const char* label, int number,
              const char* kind, std::string& name, std::string& tag) const {
        MakeZoneName({.affixes = &shell_.m_NameAffix,
                      .zone = ZoneNameRecordOf(&space),
                      .floorLabel = label,
                      .number = number,
                      .kind = kind,
                      .plainNumbering = shell_.m_Spaces.size() == 1 ? 1 : 0,
                      .perimeter = Perimeter(floor, z),
                      .orientationOffset = shell_.m_fBldgAzimuth,
                      .customName = shell_.m_iZoneNamingScheme,
                      .zoneGroup = floor.m_iRepresentativeFloor},
                     name, tag);
    }

private:
    CVexlShellInfo& shell_;
    CShellSpacePlan& plan_;
};

}  // namespace

void PlanShellSpaces(CVexlShellInfo& shell) {
    Planner planner(shell);
    // Plan reads the companion step for each space and band, so the counters have to be set first.
    planner.ResetNumbering();
    planner.Plan();
}

std::string PlannedZoneName(CVexlShellInfo& shell, int floorIndex, int zone, PlannedZone part) {
    const CShellSpacePlan::Space* s = shell.m_SpacePlan.At(floorIndex, zone);
    const CVexlShellFloor* floor = shell.m_Floors.GetAt(floorIndex);
    Planner planner(shell);
    const CNvbZonePolygon* space = planner.SpaceAt(zone);
    // The entry is also blank for a zone taken by a multi-level space, which
    // PlannedMultiLevelZoneName answers instead.
    if (!s || !floor || !space || s->name.empty()) return {};
    std::string name, tag;
    const char* code = floor->m_sCode.c_str();
    switch (part) {
        case PlannedZone::kSpace: planner.Name(*space, *floor, zone, code, s->number, "Zn", name, tag); break;
        // The plenum's zone goes by the companion number: for space 3 with companion 8, the
        // space's zone is numbered 3, the plenum's 8 and the crawl space's 3 again.
        case PlannedZone::kPlenum:
            if (!s->plenum.empty())
                planner.Name(*space, *floor, zone, code, s->companionNumber,
                             planner.IsAtticFloorOf(floorIndex) ? "At Zn" : "Pl Zn", name, tag);
            break;
        case PlannedZone::kSupply:
            if (!s->supply.empty()) planner.Name(*space, *floor, zone, code, s->companionNumber, "SP Zn", name, tag);
            break;
        case PlannedZone::kCrawl:
            if (!s->crawl.empty()) planner.Name(*space, *floor, zone, code, s->number, "CrZ", name, tag);
            break;
    }
    return name;
}

// Multi-level spaces are planned on the first floor record alone, hence floor 0 here. kSupply
// matches none of the tests below and gives an empty string.
std::string PlannedMultiLevelZoneName(CVexlShellInfo& shell, int zone, PlannedZone part) {
    const CShellSpacePlan::MultiLevel* ml = shell.m_SpacePlan.MultiLevelAt(zone);
    const CVexlShellFloor* floor = shell.m_Floors.GetAt(0);
    Planner planner(shell);
    const CNvbZonePolygon* space = planner.SpaceAt(zone);
    if (!ml || !floor || !space || ml->name.empty()) return {};
    std::string name, tag;
    if (part == PlannedZone::kSpace) planner.Name(*space, *floor, zone, "ML", ml->number, "ML Zn", name, tag);
    if (part == PlannedZone::kPlenum && !ml->plenum.empty())
        planner.Name(*space, *floor, zone, "ML", ml->plenumNumber, "ML PlZn", name, tag);
    if (part == PlannedZone::kCrawl && !ml->crawl.empty())
        planner.Name(*space, *floor, zone, "ML", ml->number, "ML CrZ", name, tag);
    return name;
}
