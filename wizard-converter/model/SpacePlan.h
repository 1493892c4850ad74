#pragma once
#include <cstddef>
#include <string>
#include <vector>

class CVexlShellInfo;

// The spaces of one shell as the conversion writes them: their numbers and
// names, the companions above and below each (plenum or attic, supply
// plenum, crawl space) and which polygon and facets each stands on. Made once
// per shell before any writer runs (PlanShellSpaces); the SPACE and surface
// writers and the HVAC section's ZONEs, systems and duct zones read it
// instead of working numbers and names out again.
//
// One numbering of polygons: the zoning list holds the footprint first when
// it has several polygons; zone z of a floor is the polygon at position
// z + footprintPolygons, and the facets of that polygon are numbered z (they
// are made from the spaces only). Skylight entries and ceiling polygons go by
// the 1-based position.
struct CShellSpacePlan {
    struct Space {
        int number = 0;
        int companionNumber = 0;              // of the plenum, attic or supply plenum
        std::string name, tag;                // the space
        std::string plenum, plenumTag;        // the plenum or attic over it
        std::string supply, supplyTag;        // the supply plenum under it
        std::string crawl, crawlTag;          // the crawl space under it
    };
    // A multi-level space of the first floor (and its plenum).
    struct MultiLevel {
        int number = 0;
        int plenumNumber = 0;
        std::string name, tag, plenum, plenumTag, crawl, crawlTag;
    };

    int footprintPolygons = 0;
    std::vector<int> firstSpaceNumbers;          // per floor record
    std::vector<std::vector<Space>> spaces;      // per floor record and zone
    std::vector<MultiLevel> multiLevel;          // per zone

    const MultiLevel* MultiLevelAt(int zone) const {
        return zone >= 0 && zone < static_cast<int>(multiLevel.size()) ? &multiLevel[static_cast<std::size_t>(zone)]
                                                                       : nullptr;
    }
    std::size_t PositionOf(int zone) const { return static_cast<std::size_t>(zone + footprintPolygons); }
    // The facet number of the polygon at a 1-based position.
    int FacetIndexOf(int spaceNumber) const { return spaceNumber - 1 - footprintPolygons; }
    const Space* At(int floorIndex, int zone) const {
        if (floorIndex < 0 || floorIndex >= static_cast<int>(spaces.size())) return nullptr;
        const auto& floor = spaces[static_cast<std::size_t>(floorIndex)];
        return zone >= 0 && zone < static_cast<int>(floor.size()) ? &floor[static_cast<std::size_t>(zone)] : nullptr;
    }
    std::string NameOf(int floorIndex, int zone) const {
        const Space* s = At(floorIndex, zone);
        return s ? s->name : std::string();
    }
    // What a level's floor faces below: the plenum over the level below when
    // there is one, else its space.
    std::string FacedBelow(int floorIndex, int zone) const {
        const Space* s = At(floorIndex - 1, zone);
        if (!s) return {};
        return s->plenum.empty() ? s->name : s->plenum;
    }
    // What the level below's ceiling faces: the supply plenum of this level
    // when there is one, else its space.
    std::string FacedAbove(int floorIndex, int zone) const {
        const Space* s = At(floorIndex, zone);
        if (!s) return {};
        return s->supply.empty() ? s->name : s->supply;
    }
};

// Numbers and names the spaces of the shell into shell.m_SpacePlan; their
// custom names are handed out here, once per conversion.
void PlanShellSpaces(CVexlShellInfo& shell);

// The ZONE of a planned space or of one of its companions; empty when the
// plan has no such space. A ZONE is named by its space's number; its custom
// name is handed out when it is first asked for, as the HVAC section writes
// the zones.
enum class PlannedZone { kSpace, kPlenum, kSupply, kCrawl };
std::string PlannedZoneName(CVexlShellInfo& shell, int floorIndex, int zone, PlannedZone part);
// The same of a multi-level space of the first floor (kSpace, kPlenum, kCrawl).
std::string PlannedMultiLevelZoneName(CVexlShellInfo& shell, int zone, PlannedZone part);
