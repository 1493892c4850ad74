/*
 * Writes the INTERIOR-WALL commands for one segment of a space's outline. WriteInteriorWalls looks
 * up the neighbour and a construction, and NeighbourFinder lists the pieces: Find picks one of
 * three cases from the multi-level flags, and the chosen case fills entries_. The multi-level
 * cases first set bottom_ and top_, the elevations of the part being written, and measure the
 * neighbour against them. Each piece then becomes one command, with Z and HEIGHT only where it
 * does not cover the full height.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/model/ShellFloors.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/SpaceSurfaceWriter.h"

// The walls between a space and its neighbour, named from the shell's space
// plan; where either space spans several floors the wall is cut into one
// piece per level it faces.

namespace {

// The least height worth a wall of its own; smaller overlaps between levels are dropped.
constexpr float kMinimumOverlap = 0.5f;

// One wall to write: the neighbour's name and the Z and HEIGHT of the wall
// (below 0: not written).
struct Neighbour {
    std::string name;
    float z = -1.0f;
    float height = -1.0f;
};

class NeighbourFinder {
public:
    // The finder keeps references to its arguments, so they must outlive it.
    NeighbourFinder(const SpaceSurfaceArgs& a, int index, const CNvbZonePolygon& neighbour)
        : a_(a), shell_(a.shell), plan_(a.shell.m_SpacePlan), i_(index), n_(neighbour) {}

    // Call once per finder, since the list is moved out. When none of the three cases applies, as
    // for a single-level space beside a multi-level neighbour whose m_bMultiLevelBase is nonzero,
    // the list is empty and no wall is written.
    std::vector<Neighbour> Find() {
        const CNvbZonePolygon& space = a_.space;
        if (!space.m_bMultiLevel && !n_.m_bMultiLevel)
            SameLevel();
        else if (space.m_bMultiLevel && space.m_bMultiLevelBase == 0 && !n_.m_bMultiLevel)
            FromMultiLevelSpace();
        else if (n_.m_bMultiLevel && n_.m_bMultiLevelBase == 0)
            ToMultiLevelNeighbour();
        return std::move(entries_);
    }

private:
    // Where multi-level spaces start, as an elevation: 2 floors below grade at 12 each give -24.
    float Depth() const { return -(shell_.m_fFlrsBelowGrade * shell_.m_fFlrToFlr); }

    // The floor record of this level, by its place among the shell's.
    int FloorIndex() const {
        // Compares addresses, so a_.floor must be the shell's own record and not a copy.
        for (int f = 0; f < shell_.m_Floors.GetSize(); ++f)
            if (shell_.m_Floors.GetAt(f) == &a_.floor) return f;
        return -1;
    }

    // A neighbour without the plenum (or supply plenum) faced is faced by
    // its space.
    void SameLevel() {
        // One entry without Z or HEIGHT, since both sides are on the same level.
        const int k = a_.spaceKind;
        const CShellSpacePlan::Space* s = plan_.At(FloorIndex(), i_);
        if (!s) return;
        const std::string& companion = k == 2 ? s->supply : k == 1 ? s->plenum : s->name;
        Neighbour e;
        e.name = companion.empty() ? s->name : companion;
        entries_.push_back(e);
    }

    // An entry when the band lo..hi overlaps the space's bottom..top enough.
    bool Band(float lo, float hi, const std::string& name) {
        const float span = top_ - bottom_;
        const float overlap = std::min(hi, top_) - std::max(lo, bottom_);
        if (overlap < kMinimumOverlap) return false;
        // Z is measured up from the bottom of this space. For a space 0..24 the band 12..21 gives
        // z = 12 and h = 9.
        const float z = std::max(lo - bottom_, 0.0f);
        const float h = std::min(hi, top_) - bottom_ - z;
        if (!(z <= span - kMinimumOverlap && h >= kMinimumOverlap && h <= span)) return false;
        Neighbour e;
        e.name = name;
        // Within 0.1 of the full extent the value is left out, so a piece covering the whole
        // height gets neither keyword.
        e.z = z < 0.1f ? -1.0f : z;
        e.height = h > span - 0.1f ? -1.0f : h;
        entries_.push_back(e);
        return true;
    }

    // The neighbour's space on each level, and its plenum or attic (its
    // space where it has none).
    void FromMultiLevelSpace() {
        const CNvbZonePolygon& space = a_.space;
        const bool body = a_.spaceKind == 0;
        // Any kind but 0 is taken as the plenum, which sits on top of the space.
        bottom_ = Depth() + (body ? 0.0f : space.m_fSpaceHeight);
        top_ = bottom_ + (body ? space.m_fSpaceHeight : space.m_fPlenumHeight);
        const float plenum = shell_.m_fPlenumHeight;
        const CVexlShellFloorArray& floors = shell_.m_Floors;
        for (int f = 0; f < floors.GetSize(); ++f) {
            const CVexlShellFloor& floor = *floors.GetAt(f);
            if (floor.m_iNumFloors < 1) continue;
            const CShellSpacePlan::Space* s = plan_.At(f, i_);
            const std::string name = s ? s->name : std::string();
            const float lo = floor.m_fBaseElevation;
            // The plenum fills the top of each level. With base 12, floor to floor 12 and a plenum
            // of 3, the space band is 12..21 and the plenum band 21..24.
            const float hi = lo + shell_.m_fFlrToFlr - plenum;
            Band(lo, hi, name);
            if (plenum > 0.0f) Band(hi, hi + plenum, s && !s->plenum.empty() ? s->plenum : name);
        }
    }

    void ToMultiLevelNeighbour() {
        const CNvbZonePolygon& space = a_.space;
        const int k = a_.spaceKind;
        const CVexlShellInfo& s = shell_;
        if (!space.m_bMultiLevel) {
            // With base 12, floor to floor 12 and a plenum of 3, kind 0 covers 12..21 and kind 1
            // covers 21..24.
            bottom_ = a_.floor.m_fBaseElevation + (k == 1 ? s.m_fFlrToFlr - s.m_fPlenumHeight : 0.0f);
            top_ = bottom_ + (k == 0   ? s.m_fFlrToFlr - s.m_fPlenumHeight
                              : k == 1 ? s.m_fPlenumHeight
                                       : s.m_fSupplyPlenumHt);
        } else {
            bottom_ = Depth() + (k == 1 ? space.m_fSpaceHeight : 0.0f);
            top_ = bottom_ + (k == 1 ? space.m_fPlenumHeight : space.m_fSpaceHeight);
        }
        const CShellSpacePlan::MultiLevel* room = plan_.MultiLevelAt(i_);
        const std::string body = room ? room->name : std::string();
        const std::string plenum = room ? room->plenum : std::string();
        // The elevation where the neighbour's space ends and its plenum begins.
        const float t = Depth() + n_.m_fSpaceHeight;
        auto add = [&](const std::string& name, float z, float height) {
            Neighbour e;
            e.name = name;
            e.z = z;
            e.height = height;
            entries_.push_back(e);
        };
        // A wall above t faces the plenum alone, one below it the space alone, and one across it
        // is cut in two. For 12..21 with t = 18 and a plenum of 6, the space gets height 6 and the
        // plenum z = 6, height 3.
        if (n_.m_fPlenumHeight > 0.1f && top_ > t + kMinimumOverlap) {
            if (bottom_ >= t - kMinimumOverlap) {
                add(plenum, -1.0f, -1.0f);
            } else {
                if (t - bottom_ >= kMinimumOverlap) add(body, -1.0f, t - bottom_);
                const float h = std::min(top_, t + n_.m_fPlenumHeight) - t;
                if (h >= kMinimumOverlap) add(plenum, t - bottom_, h);
            }
        } else {
            add(body, -1.0f, -1.0f);
        }
    }

    const SpaceSurfaceArgs& a_;
    CVexlShellInfo& shell_;
    const CShellSpacePlan& plan_;
    int i_;
    const CNvbZonePolygon& n_;
    float bottom_ = 0.0f;
    float top_ = 0.0f;
    std::vector<Neighbour> entries_;
};

}  // namespace

void WriteInteriorWalls(const SpaceSurfaceArgs& a, int segmentIndex) {
    const CNvbWallSegment& segment = a.space.m_Segments[static_cast<std::size_t>(segmentIndex)];
    CVexlShellInfo& shell = a.shell;
    const int i = segment.m_iNeighbour;
    // An index outside the floor's zones means that there is no neighbour on this segment.
    if (i < 0 || i >= shell.m_iZonesPerFloor) return;
    const std::size_t position = shell.m_SpacePlan.PositionOf(i);
    if (position >= shell.m_Spaces.size() || !shell.m_Spaces[position]) return;
    const CNvbZonePolygon& neighbour = *shell.m_Spaces[position];

    const std::vector<Neighbour> entries = NeighbourFinder(a, i, neighbour).Find();
    const char* word = OrientationWord(SegmentOrientation(a, segment));
    const std::string construction =
        ConstructionOrDefault(a, segment.m_sIntWallCons, DescribedConstruction(shell, kConsIWall));
    // Without a construction no wall is written, and the wall counter does not move.
    if (construction.empty()) return;
    // Vertices are numbered from 1, so segment 0 is SPACE-V1. The pieces of one segment share this
    // location and differ in Z and HEIGHT.
    const std::string location = plat::Format("SPACE-V%d", segmentIndex + 1);
    for (const Neighbour& e : entries) {
        const std::string& name = e.name;
        // Takes a new number for each piece, which keeps the names of pieces on one segment apart.
        VexlCommand wall(a.file, "INTERIOR-WALL",
                         SurfaceName(a, plat::Format("%s Wall%s.I%d)", word, a.namePiece.c_str(),
                                                     NextNumber(a.counters.interior))));
        wall.Symbol("LOCATION", location);
        WriteConstructionKeyword(wall, construction);
        if (e.z > 0.0f) wall.Number("Z", e.z);
        if (e.height > 0.0f) wall.Number("HEIGHT", e.height);
        // A level without a named space still gets its wall, but no neighbour is written for it.
        if (!name.empty()) WriteNextTo(wall, a, name);
    }
}
