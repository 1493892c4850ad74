/*
 * Finds the name of the zone that holds a system's ducts. The loss zone kind, the floor and the
 * shell first choose a route: search the served zones of the floor, take the one zone the record
 * points to, or go straight to the roof zones. The first two routes fall through to the roof zones
 * when they yield no name, so an empty result means that no route found a zone.
 */
#include "wizard-converter/systems/DuctZoneName.h"

#include "outside/interfaces/NorvikRoof.h"
#include "platform/StringUtil.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/systems/SystemEnumeration.h"

namespace {

// The spaces a floor's zones are walked over: past the footprint when there
// are several.
struct SpaceWalk {
    const CNvbZonePolygonList& spaces;
    std::size_t first;
    // With four spaces the walk starts at entry 1, so At(0) is the second entry, At(2) the last
    // and At(3) null. A single space is itself the walk.
    explicit SpaceWalk(const CNvbZonePolygonList& list) : spaces(list), first(list.size() > 1 ? 1 : 0) {}
    const CNvbZonePolygon* At(int i) const {
        const std::size_t at = first + static_cast<std::size_t>(i);
        return i >= 0 && at < spaces.size() ? spaces[at].get() : nullptr;
    }
    bool Empty() const { return first >= spaces.size(); }
};

bool Qualifies(const CNvbZonePolygon& space, int floorIndex) {
    return space.m_bMultiLevel == 0 || (space.m_bMultiLevelBase == 0 && floorIndex == 0);
}

}  // namespace

void FindDuctZoneName(std::string& ductZoneName, const CQzVexlHVACInfo& record, CVexlShellInfo& shell,
                      const CVexlShellFloor& floor, int ductLossZoneKind, int shellIndex, int floorKind, int attic,
                      int floorIndex, bool roofZonesWritten) {
    ductZoneName.clear();
    const SpaceWalk walk(shell.m_Spaces);
    // Only a zone the HVAC section writes can hold the ducts, as it names
    // it: a multi-level zone (or its plenum) on the first floor, or the
    // plenum or attic over a space.
    auto name = [&](const CNvbZonePolygon& space, int column) {
        // Sets the result only when the plan has a zone name for the space. The return value tells
        // the search below whether the space may count as the best so far.
        if (!Qualifies(space, floorIndex)) return false;
        std::string zone;
        if (space.m_bMultiLevel) {
            const CShellSpacePlan::MultiLevel* room = shell.m_SpacePlan.MultiLevelAt(column);
            zone = PlannedMultiLevelZoneName(
                shell, column, room && !room->plenum.empty() ? PlannedZone::kPlenum : PlannedZone::kSpace);
        } else {
            zone = PlannedZoneName(shell, floorIndex, column, PlannedZone::kPlenum);
        }
        if (zone.empty()) return false;
        ductZoneName = zone;
        return true;
    };
    const bool several = shell.m_Spaces.size() >= 2 && floor.m_iWholeZoneGroup == 0;

    // 1-4: plenum, attic and multi-level zones.
    int step = 5;
    // Step 3 searches the floor, 4 takes the record's own zone and 5 leaves only the roof zones.
    // Without plenum height or an attic the step stays 5 whatever the kind.
    if (shell.m_fPlenumHeight > 0.0f || attic) {
        if (ductLossZoneKind == 1) step = 3;
        else if (ductLossZoneKind == 2) step = floor.m_iKind == floorKind ? 3 : 5;
        else if (ductLossZoneKind == 3)
            step = record.m_iDuctLossShell == shellIndex && floor.m_iKind == floorKind &&
                           record.m_iDuctLossZoneIdx >= 0 && !walk.Empty()
                       ? 4
                       : 5;
    }
    if (step == 3) {
        if (several) {
            // A space must be larger than the best, served by the system and named, in that order,
            // since name() overwrites the result. With areas 400, 900 and 900 the second wins. If
            // the second has no zone name, 400 stays the mark and the third can still win.
            double best = -1.0;
            for (int z = 1; z <= shell.m_iZonesPerFloor; ++z) {
                const CNvbZonePolygon* space = walk.At(z - 1);
                if (!space) break;
                if (space->m_dArea > best && shell.HasZoneGroupServedBy(&record, floor.m_iKind, z - 1) &&
                    name(*space, z - 1))
                    best = space->m_dArea;
            }
        } else if (const CNvbZonePolygon* space = walk.At(0);
                   space && shell.HasZoneGroupServedBy(&record, floorKind, 0)) {
            // The outcome can be ignored: a failure leaves the name empty, and the roof zones are
            // tried next.
            name(*space, 0);
        }
    } else if (step == 4) {
        // The index counts from 0 without the footprint, hence the comparison of g + 1 with the
        // zones per floor.
        const int g = record.m_iDuctLossZoneIdx;
        if (const CNvbZonePolygon* space = walk.At(g);
            g + 1 <= shell.m_iZonesPerFloor && space && shell.HasZoneGroupServedBy(&record, floorKind, g))
            name(*space, g);
    }

    // 5. The largest roof zone, when its ZONE is written; the last of equal
    // volumes loses to the first.
    if (!ductZoneName.empty() || shell.m_RoofZones.empty() || !roofZonesWritten) return;
    // Kind 1 takes a roof zone for the top floor only; kinds 2 and 3 take one for any floor.
    if (!((ductLossZoneKind == 1 && shell.IsTopFloor(floorIndex)) || ductLossZoneKind == 2 || ductLossZoneKind == 3))
        return;
    double largest = -1.0;
    for (std::size_t i = 0; i < shell.m_RoofZones.size(); ++i) {
        const CRoofZone* zone = shell.m_RoofZones[i].get();
        if (!zone || zone->GetVolumeUnderRoofZone() <= largest) continue;
        largest = zone->GetVolumeUnderRoofZone();
        // The number is the list position plus one, and null entries count too: volumes 500, 800
        // and 800 give "Roof Zone 2". The name is formatted afresh for each new largest zone, so
        // the affix is applied to it once.
        ductZoneName = plat::Format("Roof Zone %d", static_cast<int>(i) + 1);
        shell.m_NameAffix.ApplyToName(ductZoneName, 1, 1);
    }
}
