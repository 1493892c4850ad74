#include <algorithm>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/envelope/ShellFloors.h"
#include "wizard-converter/envelope/ShellInfo.h"
#include "wizard-converter/envelope/SpaceSurfaceWriter.h"

// The walls between a space and its neighbour. The neighbour's name is made
// again from the pieces the SPACE writer names it by, so both must number the
// spaces alike; where either space spans several floors the wall is cut into
// one piece per level it faces.

namespace {

constexpr float kMinimumOverlap = 0.5f;

// One wall to write: the neighbour's floor label, number and kind tag, and the
// Z and HEIGHT of the wall (below 0: not written).
struct Neighbour {
    std::string floor;
    int number = 0;
    std::string tag;
    // The floor record the neighbour is named on: perimeter zones are above
    // grade only, custom names go by its representative floor.
    int kind = 0;
    int representativeFloor = 0;
    float z = -1.0f;
    float height = -1.0f;
    // The neighbour's name from the shell's space plan, when it has one.
    std::string planned;
};

int ListedZone(const CIntArray& list, int column) {
    return column >= 0 && column < list.m_nSize ? list.m_pData[column] : 0;
}

class NeighbourFinder {
public:
    NeighbourFinder(const SpaceSurfaceArgs& a, int index, const CNvbZonePolygon& neighbour)
        : a_(a), shell_(a.shell), i_(index), n_(neighbour) {}

    std::vector<Neighbour> Find() {
        const CNvbZonePolygon& space = a_.space;
        if (!space.m_bMultiLevel && !n_.m_bMultiLevel)
            SameLevel();
        else if (space.m_bMultiLevel && space.m_bMultiLevelBase == 0 && !n_.m_bMultiLevel)
            FromMultiLevelSpace();
        else if (n_.m_bMultiLevel && n_.m_bMultiLevelBase == 0)
            ToMultiLevelNeighbour();
        return entries_;
    }

private:
    int Count(int withPlenum) const { return CountMultiLevelPolygons(shell_.m_Spaces, i_, withPlenum); }
    int CountCarriers(int withPlenum) const {
        const std::size_t first = shell_.m_Spaces.size() >= 2 ? 1 : 0;
        int count = 0;
        for (std::size_t p = first; p < shell_.m_Spaces.size() && static_cast<int>(p - first) < i_; ++p) {
            const CNvbZonePolygon* polygon = shell_.m_Spaces[p].get();
            if (polygon && polygon->m_bMultiLevel && !polygon->m_bMultiLevelBase &&
                (!withPlenum || polygon->m_fPlenumHeight > 0.1f))
                ++count;
        }
        return count;
    }
    int PerLevel() const { return shell_.m_Spaces.size() == 1 ? 1 : shell_.m_iSpaceWriterCounters[1]; }
    float Depth() const { return -(shell_.m_fFlrsBelowGrade * shell_.m_fFlrToFlr); }
    bool AtticAbove() const { return a_.topFloor && shell_.m_iHasAttic; }
    // The plenum numbers listed per column, which the HVAC section adds to a
    // plenum zone's number too; the first group's column numbers are for
    // supply plenums and do not enter a plenum's neighbour.
    static Neighbour On(const CVexlShellFloor& floor) {
        Neighbour e;
        e.floor = floor.m_sCode;
        e.kind = floor.m_iKind;
        e.representativeFloor = floor.m_iRepresentativeFloor;
        return e;
    }
    const CIntArray& PlenumList() const { return shell_.m_iaFloorKindLists[1][std::clamp(a_.floor.m_iKind, 0, 4)]; }

    // The floor record of this level, by its place among the shell's.
    int FloorIndex() const {
        for (int f = 0; f < shell_.m_Floors.GetSize(); ++f)
            if (shell_.m_Floors.GetAt(f) == &a_.floor) return f;
        return -1;
    }

    void SameLevel() {
        const int k = a_.spaceKind;
        // The plan names the neighbour and what lies over and under it: a
        // neighbour without the plenum faced is faced by its space.
        if (const CShellSpacePlan::Space* s = shell_.m_SpacePlan.At(FloorIndex(), i_); s && !s->name.empty()) {
            Neighbour e;
            const std::string& companion = k == 2 ? s->supply : k == 1 ? s->plenum : s->name;
            e.planned = companion.empty() ? s->name : companion;
            entries_.push_back(e);
            return;
        }
        Neighbour e = On(a_.floor);
        e.tag = k == 0 ? "Spc" : k == 2 ? "SPln" : AtticAbove() ? "Attc" : "Plnm";
        e.number = i_ + a_.firstSpaceNumber - (k == 1 ? ListedZone(PlenumList(), n_.m_iColumn) : 0) - Count(0);
        // A neighbour without the plenum faced is faced by its space. Supply
        // plenums are numbered one level of zones past their spaces, as the
        // HVAC section names them.
        if (k == 2 && n_.m_iSupplyPlenum == 0) {
            e.tag = "Spc";
            e.number -= PerLevel();
        } else if (k == 1 && n_.m_iReturnPlenum == 0 && !AtticAbove()) {
            e.tag = "Spc";
            // Multi-level columns before the neighbour take no number on the level.
            e.number = n_.m_iColumn + a_.firstSpaceNumber - PerLevel() - Count(0) -
                       shell_.m_iFloorKindCounters[0][std::clamp(a_.floor.m_iKind, 0, 4)];
        }
        entries_.push_back(e);
    }

    // An entry when the band lo..hi overlaps the space's bottom..top enough.
    bool Band(const CVexlShellFloor& floor, float lo, float hi, const char* tag, int number) {
        const float span = top_ - bottom_;
        const float overlap = std::min(hi, top_) - std::max(lo, bottom_);
        if (overlap < kMinimumOverlap) return false;
        const float z = std::max(lo - bottom_, 0.0f);
        const float h = std::min(hi, top_) - bottom_ - z;
        if (!(z <= span - kMinimumOverlap && h >= kMinimumOverlap && h <= span)) return false;
        Neighbour e = On(floor);
        e.tag = tag;
        e.number = number;
        e.z = z < 0.1f ? -1.0f : z;
        e.height = h > span - 0.1f ? -1.0f : h;
        entries_.push_back(e);
        return true;
    }

    void FromMultiLevelSpace() {
        const CNvbZonePolygon& space = a_.space;
        const bool body = a_.spaceKind == 0;
        bottom_ = Depth() + (body ? 0.0f : space.m_fSpaceHeight);
        top_ = bottom_ + (body ? space.m_fSpaceHeight : space.m_fPlenumHeight);
        int running = shell_.m_iSpaceCounts[1] + shell_.m_iSpaceCounts[2] + shell_.m_iFloorWriterCounters[0];
        const float plenum = shell_.m_fPlenumHeight;
        const CVexlShellFloorArray& floors = shell_.m_Floors;
        for (int f = 0; f < floors.GetSize(); ++f) {
            const CVexlShellFloor& floor = *floors.GetAt(f);
            if (floor.m_iNumFloors < 1) continue;
            const float lo = floor.m_fBaseElevation;
            const float hi = lo + shell_.m_fFlrToFlr - plenum;
            const int spaceNumber = i_ + running - Count(0);
            Band(floor, lo, hi, "Spc", spaceNumber);
            running += PerLevel();
            if (plenum > 0.0f) {
                const bool single = floor.m_iWholeZoneGroup != 0;
                const bool attic = shell_.m_iHasAttic && shell_.IsTopFloor(f);
                // A neighbour without a plenum or attic of its own is faced by
                // its space there, as a plenum on the same level faces it.
                if (!single && !shell_.HasPlenumOver(n_, f))
                    Band(floor, hi, hi + plenum, "Spc", spaceNumber);
                else
                    Band(floor, hi, hi + plenum, attic ? "Attc" : "Plnm", i_ + running - (single ? 0 : Count(0)));
                running += single ? 1 : PerLevel();
            }
        }
    }

    void ToMultiLevelNeighbour() {
        const CNvbZonePolygon& space = a_.space;
        const int k = a_.spaceKind;
        const CVexlShellInfo& s = shell_;
        if (!space.m_bMultiLevel) {
            bottom_ = a_.floor.m_fBaseElevation + (k == 1 ? s.m_fFlrToFlr - s.m_fPlenumHeight : 0.0f);
            top_ = bottom_ + (k == 0   ? s.m_fFlrToFlr - s.m_fPlenumHeight
                              : k == 1 ? s.m_fPlenumHeight
                                       : s.m_fSupplyPlenumHt);
        } else {
            bottom_ = Depth() + (k == 1 ? space.m_fSpaceHeight : 0.0f);
            top_ = bottom_ + (k == 1 ? space.m_fPlenumHeight : space.m_fSpaceHeight);
        }
        // Only the polygons that carry a multi-level space take its numbers;
        // the others of the room take none.
        const int m = CountCarriers(1);
        const int c = CountCarriers(0) - m;
        const int base = c + s.m_iFloorWriterCounters[0] + 2 * m;
        const float t = Depth() + n_.m_fSpaceHeight;
        auto add = [&](const char* tag, int number, float z, float height) {
            // Multi-level spaces are named on the first floor record.
            Neighbour e = s.m_Floors.GetSize() > 0 ? On(*s.m_Floors.GetAt(0)) : Neighbour{};
            e.floor = "ML";
            e.tag = tag;
            e.number = number;
            e.z = z;
            e.height = height;
            entries_.push_back(e);
        };
        if (n_.m_fPlenumHeight > 0.1f && top_ > t + kMinimumOverlap) {
            if (bottom_ >= t - kMinimumOverlap) {
                add("ML Plnm", base + 1, -1.0f, -1.0f);
            } else {
                if (t - bottom_ >= kMinimumOverlap) add("ML Spc", base, -1.0f, t - bottom_);
                const float h = std::min(top_, t + n_.m_fPlenumHeight) - t;
                if (h >= kMinimumOverlap) add("ML Plnm", base + 1, t - bottom_, h);
            }
        } else {
            add("ML Spc", base, -1.0f, -1.0f);
        }
    }

    const SpaceSurfaceArgs& a_;
    CVexlShellInfo& shell_;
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
    if (i < 0 || i >= shell.m_iZonesPerFloor) return;
    const std::size_t position = shell.m_SpacePlan.spaces.empty()
                                     ? (shell.m_Spaces.size() >= 2 ? 1 : 0) + static_cast<std::size_t>(i)
                                     : shell.m_SpacePlan.PositionOf(i);
    if (position >= shell.m_Spaces.size() || !shell.m_Spaces[position]) return;
    const CNvbZonePolygon& neighbour = *shell.m_Spaces[position];

    const std::vector<Neighbour> entries = NeighbourFinder(a, i, neighbour).Find();
    const char* word = OrientationWord(SegmentOrientation(a, segment));
    const std::string construction =
        ConstructionOrDefault(a, segment.m_sIntWallCons, DescribedConstruction(shell, kConsIWall));
    if (construction.empty()) return;
    for (const Neighbour& e : entries) {
        std::string name = e.planned, tag;
        if (name.empty())
            MakeZoneName(&shell.m_NameAffix, name, tag, ZoneNameRecordOf(&neighbour), e.floor.c_str(), e.number,
                         e.tag.c_str(), shell.m_Spaces.size() == 1 ? 1 : 0,
                         shell.IsPerimeterZone(i) && e.kind >= 2 ? 1 : 0, shell.m_fBldgAzimuth,
                         shell.m_iZoneNamingScheme, e.representativeFloor);
        SurfaceHeader(a, "INTERIOR-WALL",
                      SurfaceName(a, plat::Format("%s Wall%s.I%d)", word, a.namePiece.c_str(),
                                                  NextNumber(a.interiorCounter))));
        WriteSymbolKeyword(a.file, "LOCATION", plat::Format("SPACE-V%d", segmentIndex + 1).c_str(), nullptr);
        WriteConstructionKeyword(a, construction);
        if (e.z > 0.0f) WriteNumericKeyword(a.file, "Z", e.z, nullptr);
        if (e.height > 0.0f) WriteNumericKeyword(a.file, "HEIGHT", e.height, nullptr);
        if (!name.empty()) WriteNextTo(a, name);
        WriteCommandTerminator(a.file);
    }
}
