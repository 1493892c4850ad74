/*
 * Writes the floor, walls, ceiling or roof and skylights of one space of a building shell as
 * commands in an input file. WriteShellSurfaces gathers its parameters into one SpaceSurfaceArgs,
 * which the helpers take by reference, then writes the floor, the walls segment by segment, and
 * the roof parts last. An exterior segment is first matched against the floor's table of contacts
 * with other shells and, where one applies, cut into up to five pieces around the contact. Surface
 * names draw on counters shared through the arguments, so the order of the calls and the point
 * where a number is taken decide the names in the output. Constructions are looked up by the
 * space's own wizard name first and then by the shell's name for that kind; a surface left without
 * one is usually skipped.
 */
#include "wizard-converter/envelope/ShellSurfaces.h"

#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/ShellFloors.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/SpaceSurfaceWriter.h"
#include "wizard-converter/envelope/UndergroundConstructions.h"

namespace {

// Parts of a wall narrower or lower than this, or beyond the second limit,
// are not written.
constexpr float kMinimumPiece = 0.01f;
constexpr float kMaximumPiece = 2000.0f;
constexpr float kSameEndTolerance = 0.005f;

// The part of a footprint edge that touches another shell, moved onto one
// segment of the space.
struct Adjacency {
    // Kind 0 means no contact. Start and end are distances along the wall, bottom and top are
    // heights; FindAdjacency reads start and end relative to the footprint edge and rebases them
    // when the segment is only part of that edge.
    int kind = 0;
    float start = 0.0f;
    float end = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    int ownShell = -1, ownWall = -1, adjShell = -1, adjWall = -1;
    std::string construction;
};

// One piece of a wall: along the segment from x for width, from z up for
// height (full height for pieces 0 and 4).
struct Piece {
    // 0 is the part before the contact, 1 below it, 2 the contact itself, 3 above it and 4 the
    // part after it. An uncut wall is also piece 0, so code that tests the index must consult
    // split_ to tell the two apart.
    int index = 0;
    float x = 0.0f;
    float z = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
};

// An index outside the array reads as 0, so adjacency arrays of unequal length can be read with
// the same index.
float Element(const CFloatArray& a, int i) { return i >= 0 && i < a.m_nSize ? a.m_pData[i] : 0.0f; }
int Element(const CIntArray& a, int i) { return i >= 0 && i < a.m_nSize ? a.m_pData[i] : 0; }

// The adjacency entry of the floor that covers this exterior segment.
bool FindAdjacency(const SpaceSurfaceArgs& a, const CNvbWallSegment& segment, Adjacency& out) {
    const CVexlShellFloor& floor = a.floor;
    const int entries = floor.m_iaAdjacencyKind.m_nSize;
    if (entries <= 0 || a.shell.m_Spaces.empty()) return false;
    const CNvbZonePolygon& footprint = *a.shell.m_Spaces.front();
    const auto fx = [](double v) { return static_cast<float>(v); };
    for (int p = 0; p < entries && p < static_cast<int>(footprint.m_Segments.size()); ++p) {
        const int kind = Element(floor.m_iaAdjacencyKind, p);
        if (kind == 0) continue;
        const CNvbWallSegment& f = footprint.m_Segments[static_cast<std::size_t>(p)];
        Adjacency e;
        e.kind = kind;
        e.start = Element(floor.m_faLeft, p);
        e.end = Element(floor.m_faRight, p);
        e.bottom = Element(floor.m_faBottom, p);
        e.top = Element(floor.m_faTop, p);
        e.ownShell = Element(floor.m_iaShellIndex, p);
        e.ownWall = Element(floor.m_iaWallIndex, p);
        e.adjShell = Element(floor.m_iaAdjShellIndex, p);
        e.adjWall = Element(floor.m_iaAdjWallIndex, p);
        e.construction = floor.AdjacentWallCons(p);
        // Ends are compared in order, so a segment that runs the opposite way along the edge does
        // not match here and goes on to the SharedSegment test.
        const bool sameEnds = std::fabs(f.m_dX1 - segment.m_dX1) < kSameEndTolerance &&
                              std::fabs(f.m_dY1 - segment.m_dY1) < kSameEndTolerance &&
                              std::fabs(f.m_dX2 - segment.m_dX2) < kSameEndTolerance &&
                              std::fabs(f.m_dY2 - segment.m_dY2) < kSameEndTolerance;
        if (sameEnds) {
            out = e;
            return true;
        }
        PlanSegment common;
        if (!SharedSegment({fx(f.m_dX1), fx(f.m_dY1), fx(f.m_dX2), fx(f.m_dY2)},
                           {fx(segment.m_dX1), fx(segment.m_dY1), fx(segment.m_dX2), fx(segment.m_dY2)}, common))
            continue;
        const float length = static_cast<float>(segment.m_dLength);
        const float shared = std::hypot(common.x2 - common.x1, common.y2 - common.y1);
        // Distance from the start of the footprint edge to the start of the shared part; the
        // entry's start and end are measured from that same edge start.
        const float d = std::hypot(common.x1 - fx(f.m_dX1), common.y1 - fx(f.m_dY1));
        // The whole segment must lie on the edge, within 0.01 of its length, and the contact must
        // reach past its start. A failure ends the search at this edge; later edges are not tried.
        if (!(shared > 0.0f) || std::fabs(shared - length) >= 0.01f || !(e.end > d)) return false;
        // Clip the contact to the shared part, then measure from its start. With a contact from 2
        // to 8 on an edge of 10 and a segment covering 4 to 10, d is 4 and shared is 6, so start
        // becomes 0 and end becomes 4.
        e.start = std::max(e.start, d) - d;
        e.end = std::min(e.end, d + shared) - d;
        // The end may pass the segment's length by less than 0.01, which is why Write clamps the
        // width of the last piece at 0.
        if (!(e.start >= -0.001f && e.end > e.start && e.end < length + 0.01f)) return false;
        out = e;
        return true;
    }
    return false;
}

// Vertex i of the shifted polygon; the origin outside its table.
void ShiftedVertex(const SpaceSurfaceArgs& a, int i, double& x, double& y) {
    x = y = 0.0;
    if (!a.shifted || i < 0 || i >= a.shifted->m_iNumVertices || i >= kNvbMaxPolygonVertices) return;
    x = a.shifted->m_dX[i];
    y = a.shifted->m_dY[i];
}

// Height is tested only for pieces 1 to 3, since pieces 0 and 4 take the full height of the space.
// A contact that begins at 0 leaves piece 0 with no width, and it is dropped here. The negated
// comparisons also reject NaN.
bool Writable(const Piece& p) {
    if (!(p.width > 0.0f) || p.width < kMinimumPiece || p.width > kMaximumPiece) return false;
    if (p.index >= 1 && p.index <= 3 && (!(p.height > 0.0f) || p.height < kMinimumPiece || p.height > kMaximumPiece))
        return false;
    return true;
}

// Serves one segment. Write must run first because it sets orientation_, word_ and split_, which
// the private methods read. The arguments and the segment are held by reference and must outlive
// the writer.
class ExteriorSegmentWriter {
public:
    ExteriorSegmentWriter(const SpaceSurfaceArgs& a, int index)
        : a_(a), index_(index), segment_(a.space.m_Segments[static_cast<std::size_t>(index)]) {}

    void Write() {
        orientation_ = SegmentOrientation(a_, segment_);
        word_ = OrientationWord(orientation_);
        const float length = static_cast<float>(segment_.m_dLength);
        const float s = a_.partOffset;
        const float h = a_.spaceHeight;
        Adjacency e;
        const bool used = FindAdjacency(a_, segment_, e);
        // A contact counts only if it overlaps the segment's length and reaches more than 0.5 into
        // this part's height from both sides. With a part offset of 10 and a height of 10, its top
        // must be above 10.5 and its bottom below 19.5.
        split_ = used && e.end > 0.0f && e.start < length && e.bottom - s < h - 0.5f && e.top > s + 0.5f;
        if (!split_) {
            // An uncut wall goes straight to WritePiece without the size test of Writable.
            WritePiece({0, 0.0f, 0.0f, h, length});
            return;
        }
        // Contact heights become relative to this part and are limited to it. For height 10,
        // length 20 and a contact from 5 to 15 between heights 2 and 8, the pieces are 5 wide at x
        // 0, then 10 wide at x 5 with heights 2, 6 and 2, then 5 wide at x 15.
        const float lo = std::max(e.bottom - s, 0.0f);
        const float hi = std::min(e.top - s, h);
        const Piece pieces[5] = {
            {0, 0.0f, 0.0f, h, e.start},
            {1, e.start, 0.0f, lo, e.end - e.start},
            {2, e.start, lo, hi - lo, e.end - e.start},
            {3, e.start, hi, h - hi, e.end - e.start},
            {4, e.end, 0.0f, h, std::max(length - e.end, 0.0f)},
        };
        for (const Piece& p : pieces) {
            if (!Writable(p)) continue;
            if (p.index == 2)
                WriteTouchingPiece(p, e);
            else
                WritePiece(p);
        }
    }

private:
    bool BelowGrade() const {
        return a_.floor.m_iKind == kFloorBottomBelowGrade || a_.floor.m_iKind == kFloorBelowGrade;
    }

    // LOCATION for piece 0; X, Y and AZIMUTH along the segment for the others.
    void WritePlacement(VexlCommand& wall, const Piece& p) {
        if (p.index == 0) {
            // Piece 0 starts at the segment's first vertex, so the vertex name places it; vertex
            // names count from 1 while index_ counts from 0.
            wall.Symbol("LOCATION", plat::Format("SPACE-V%d", index_ + 1));
            return;
        }
        const double azimuth = SegmentAzimuth(segment_);
        // SegmentAzimuth is 180 minus the segment's angle, so this comes to the polygon azimuth
        // plus that angle, in radians. With both at 0, a piece at x 5 lands 5 further along X from
        // the shifted vertex.
        const double direction = (a_.polygonAzimuth + 180.0 - azimuth) * kEnvelopePi / 180.0;
        double vx = 0.0, vy = 0.0;
        ShiftedVertex(a_, index_, vx, vy);
        wall.Number("X", static_cast<float>(vx + p.x * std::cos(direction)));
        wall.Number("Y", static_cast<float>(vy + p.x * std::sin(direction)));
        // Piece 2 gets its Z here because WriteTouchingPiece does not call WriteSizes, which
        // supplies the Z of piece 3.
        if (p.index == 2) wall.Number("Z", p.z);
        wall.Number("AZIMUTH", NormalizeAngle(static_cast<float>(azimuth - a_.polygonAzimuth)));
    }

    // Pieces 0 and 4 get no HEIGHT here, and an uncut wall gets no WIDTH either.
    void WriteSizes(VexlCommand& wall, const Piece& p) {
        if (p.index == 3) wall.Number("Z", p.z);
        if (p.index == 1 || p.index == 3) wall.Number("HEIGHT", p.height);
        if (split_) wall.Number("WIDTH", p.width);
    }

    void WriteShading(VexlCommand& wall) {
        if (segment_.m_bShading || a_.shadingSurfaces) wall.Symbol("SHADING-SURFACE", "YES");
        WriteWallEmissivity(wall, a_);
    }

    // The space's own choice wins over the shell's exterior wall construction. The result can be
    // empty, and callers must then leave the wall out.
    std::string ExteriorWallConstruction() const {
        return ConstructionOrDefault(a_, a_.space.m_sExtWallCons, WrittenConstruction(a_.shell, kConsEWall));
    }

    void WriteWindows(const Piece& p, float bottom, float top) {
        WriteWallPieceWindows(a_, index_, orientation_, p.x, p.x + p.width, bottom, top);
    }

    void WritePiece(const Piece& p) {
        if (BelowGrade())
            WriteBelowGradePiece(p);
        else
            WriteAboveGradePiece(p);
    }

    void WriteAboveGradePiece(const Piece& p) {
        // A wall the file has no construction for is left out with its windows.
        const std::string construction = ExteriorWallConstruction();
        if (construction.empty()) return;
        const bool ground = a_.floor.m_iKind == kFloorGround;
        const float slab = ground ? a_.shell.m_fGrndFlrPTSlabHt : a_.shell.m_fIntFlrPTSlabHt;
        const std::string slabConstruction = WrittenConstruction(a_.shell, ground ? kConsGFSHL : kConsIFSHL);
        // The slab edge is a strip at the foot of the wall, so only pieces that stand on the floor
        // get one: 0, 4, and 1 when it is taller than the slab. Pieces 2 and 3 start higher up.
        if (a_.spaceKind == 0 && slab > 0.01f && !slabConstruction.empty() &&
            (p.index == 0 || p.index == 4 || (p.index == 1 && p.height > slab))) {
            // The exterior counter is read but not advanced, so the slab edge shares its number
            // with the wall written next: S3 goes with E3. Taking a number here would break that
            // pairing.
            VexlCommand edge(a_.file, "EXTERIOR-WALL",
                             SurfaceName(a_, plat::Format("%s Slab%s.S%d)", word_, a_.namePiece.c_str(),
                                                          a_.counters.exterior)));
            WriteConstructionKeyword(edge, slabConstruction);
            edge.Number("HEIGHT", slab);
            WritePlacement(edge, p);
            if (split_) edge.Number("WIDTH", p.width);
        }
        {
            VexlCommand wall(a_.file, "EXTERIOR-WALL",
                             SurfaceName(a_, plat::Format("%s Wall%s.E%d)", word_, a_.namePiece.c_str(),
                                                          NextNumber(a_.counters.exterior))));
            WriteConstructionKeyword(wall, construction);
            WritePlacement(wall, p);
            WriteSizes(wall, p);
            WriteShading(wall);
        }
        // Window limits are measured from the base of the floor, so the part offset that Write
        // subtracted is added back. A piece 3 from 8 to 10 in a part with offset 10 covers 18 to
        // 20.
        const float bottom = p.z + a_.partOffset;
        const float top = (p.index == 0 || p.index == 4 ? a_.spaceHeight : p.z + p.height) + a_.partOffset;
        WriteWindows(p, bottom, top);
    }

    // Compares the bottom and top of the space with grade at 0 to choose between an underground
    // wall, an exterior wall, or one of each stacked.
    void WriteBelowGradePiece(const Piece& p) {
        const CVexlShellInfo& shell = a_.shell;
        const float depth = -(shell.m_fFlrsBelowGrade * shell.m_fFlrToFlr);
        bool exposed = false, aboveGrade = false;
        float g = 0.0f, top = 0.0f;
        // Parts numbered 2 and up skip this test and are written as wholly underground.
        if (depth < 0.0f && a_.multiLevelPart < 2) {
            // A nonzero spaceKind sits on top of the space below it. With 0.5 floors below grade
            // at 12 each, depth is -6: a space 9 high runs from -6 to 3 and is partly exposed with
            // g at 6, while the 3 high plenum above it runs from 3 to 6 and lies above grade.
            const float bottom = depth + (a_.spaceKind != 0 ? a_.space.m_fSpaceHeight : 0.0f);
            top = bottom + (a_.spaceKind != 0 ? a_.space.m_fPlenumHeight : a_.space.m_fSpaceHeight);
            if (top >= 0.5f && bottom < -0.5f) {
                exposed = true;
                g = -bottom;
            } else if (top >= 0.5f) {
                aboveGrade = true;
            }
        }
        // A part that lies above grade is an exterior wall at its full height.
        if (aboveGrade) {
            // Negative values keep Z and HEIGHT out of the command. Returning here also leaves the
            // underground counter unspent.
            WriteExposedPart(p, -1.0f, -1.0f);
            return;
        }

        // The number is taken before the construction is known because
        // WriteUndergroundConstruction needs it as its counter. It stays spent even if no wall
        // follows.
        const int number = NextNumber(a_.counters.underground);
        std::string construction = WriteUndergroundConstruction(a_.file, a_.shell,
                                                                {.namePiece = a_.namePiece,
                                                                 .counter = number,
                                                                 .kind = kConsUWall,
                                                                 .floorKind = a_.floor.m_iKind,
                                                                 .wallHeight = a_.spaceHeight})
                                       .name;
        if (construction.empty()) construction = DescribedConstruction(shell, kConsUWall);
        if (!construction.empty()) {
            VexlCommand wall(a_.file, "UNDERGROUND-WALL",
                             SurfaceName(a_, plat::Format("%s Wall%s.U%d)", word_, a_.namePiece.c_str(), number)));
            WriteConstructionKeyword(wall, construction);
            WritePlacement(wall, p);
            // An exposed space has g above 0.5 and an unexposed one has 0, so this test just tells
            // the two apart. In the example above the underground wall gets a height of 6.
            if (p.index == 0 && g > 0.49f) wall.Number("HEIGHT", g);
            WriteSizes(wall, p);
        }
        // The exposed part of full-height pieces follows, with its windows.
        if (exposed && (p.index == 0 || p.index == 4) && WriteExposedPart(p, g, top)) WriteWindows(p, 0.0f, top);
    }

    // z and height below 0 are not written.
    bool WriteExposedPart(const Piece& p, float z, float height) {
        const std::string construction = ExteriorWallConstruction();
        if (construction.empty()) return false;
        VexlCommand wall(a_.file, "EXTERIOR-WALL",
                         SurfaceName(a_, plat::Format("%s Wall%s.E%d)", word_, a_.namePiece.c_str(),
                                                      NextNumber(a_.counters.exterior))));
        WriteConstructionKeyword(wall, construction);
        WritePlacement(wall, p);
        if (z >= 0.0f) wall.Number("Z", z);
        if (height >= 0.0f) wall.Number("HEIGHT", height);
        if (split_) wall.Number("WIDTH", p.width);
        WriteShading(wall);
        return true;
    }

    // A contact with a named construction and four valid indices is paired with the wall of the
    // other shell through MatchOrAddWall. Without them the piece becomes an adiabatic interior
    // wall.
    void WriteTouchingPiece(const Piece& p, const Adjacency& e) {
        std::string partner;
        bool paired = false;
        if (e.construction.size() >= 2 && a_.adjacentWalls && e.ownShell >= 0 && e.ownWall >= 0 && e.adjShell >= 0 &&
            e.adjWall >= 0) {
            a_.adjacentWalls->MatchOrAddWall(partner, a_.spaceName, e.ownShell, e.ownWall, e.adjShell, e.adjWall,
                                             e.start, e.end, e.bottom, e.top);
            // The first side leaves the wall to the other shell.
            if (partner.empty()) return;
            paired = true;
        }
        std::string construction = e.construction;
        if (!paired) {
            // An unpaired contact ignores the entry's own construction: an adiabatic one takes the
            // shell's exterior wall construction, other kinds take the interior wall one.
            construction = e.kind == kAdjacencyAdiabatic ? WrittenConstruction(a_.shell, kConsEWall)
                                                         : DescribedConstruction(a_.shell, kConsIWall);
            if (construction.empty()) return;
        }
        VexlCommand wall(a_.file, "INTERIOR-WALL",
                         SurfaceName(a_, plat::Format("%s Wall%s.I%d)", word_, a_.namePiece.c_str(),
                                                      NextNumber(a_.counters.interior))));
        if (paired) {
            wall.Quoted("NEXT-TO", partner);
        } else {
            wall.Symbol("INT-WALL-TYPE", "ADIABATIC");
        }
        WriteConstructionKeyword(wall, construction);
        WritePlacement(wall, p);
        wall.Number("HEIGHT", p.height);
        wall.Number("WIDTH", p.width);
    }

    const SpaceSurfaceArgs& a_;
    int index_;
    const CNvbWallSegment& segment_;
    int orientation_ = 0;
    const char* word_ = "";
    bool split_ = false;
};

// With a space below, the floor is an interior wall next to it. Otherwise the ground floor
// exposure decides the command: 0 gives an underground wall, 1 an adiabatic interior wall and 2 to
// 5 an exterior wall. A space of kind 1 gets no floor.
void WriteFloor(const SpaceSurfaceArgs& a, bool supplyPlenumFloor) {
    if (a.spaceKind == 1) return;
    const CVexlShellInfo& shell = a.shell;
    const auto& cons = shell.m_sConsNames;
    std::string construction;
    // Stays negative unless the lookup supplies a value, so U-EFFECTIVE is written only for an
    // underground floor whose construction was found by wizard name.
    float u = -1.0f;
    auto find = [&](const std::string& wizardName) {
        return !wizardName.empty() && a.constructions &&
               a.constructions->FindByWizardName(wizardName.c_str(), construction, u);
    };

    if (!a.spaceBelow.empty()) {
        bool found = false;
        // When the shell models crawl spaces its own construction is tried, otherwise the one
        // named by the space. If that lookup fails, the interior floor construction is tried next.
        if (a.crawlSpaceBelow)
            found = find(shell.m_iModelCrawlSpaces ? shell.m_sCrawlSpaceCons[0] : a.space.m_sCrawlFloorCons);
        if (!found) found = find(a.space.m_sInteriorFloorCons);
        if (!found) {
            construction = supplyPlenumFloor ? WrittenConstruction(shell, kConsSPlFl)
                                             : DescribedConstruction(shell, a.spaceKind == 2 && !cons[kConsIFlSP].empty()
                                                                                ? kConsIFlSP
                                                                                : kConsIFlr);
            if (construction.empty()) return;
        }
        // Taken only once a construction is certain, so a skipped floor leaves no gap in the
        // numbering.
        const int number = NextNumber(a.counters.interior);
        VexlCommand floor(a.file, "INTERIOR-WALL",
                          SurfaceName(a, plat::Format("Flr%s.I%d)", a.namePiece.c_str(), number)));
        WriteConstructionKeyword(floor, construction);
        floor.Symbol("LOCATION", "BOTTOM");
        WriteNextTo(floor, a, a.spaceBelow);
        return;
    }

    const int exposure = shell.m_iGrndFlrExposure;
    if (exposure < 0 || exposure > 5) return;
    const bool found = find(a.space.m_sGroundFloorCons);
    const bool underground = exposure == 0;
    int number = 0;
    if (underground) {
        // Taken ahead of the lookup because the underground construction uses the same number as
        // its counter; a floor that is then skipped still uses it up.
        number = NextNumber(a.counters.underground);
        if (!found) {
            construction = WriteUndergroundConstruction(a.file, a.shell,
                                                        {.namePiece = a.namePiece,
                                                         .counter = number,
                                                         .kind = kConsGFlr,
                                                         .floorKind = a.floor.m_iKind,
                                                         .space = &a.space})
                               .name;
            if (construction.empty()) construction = DescribedConstruction(shell, kConsGFlr);
            if (construction.empty()) return;
        }
    } else {
        if (!found) {
            int kind = supplyPlenumFloor ? kConsGFlSP : kConsGFlr;
            // For a space of kind 2 the exposure picks a separate construction kind, but only if
            // the shell has a name for it; otherwise the choice above stands.
            const int plenumKind = exposure == 1 ? kConsIFlSP : kConsGFlSP;
            if (a.spaceKind == 2 && !cons[plenumKind].empty()) kind = plenumKind;
            construction = DescribedConstruction(shell, kind);
            if (construction.empty()) return;
        }
        number = NextNumber(a.counters.interior);
    }
    VexlCommand floor(a.file,
                      underground     ? "UNDERGROUND-WALL"
                      : exposure == 1 ? "INTERIOR-WALL"
                                      : "EXTERIOR-WALL",
                      SurfaceName(a, plat::Format(underground ? "Flr%s.U%d)" : "Flr%s.I%d)", a.namePiece.c_str(),
                                                  number)));
    if (underground && u > 0.0f) floor.Number("U-EFFECTIVE", u);
    if (exposure == 1) floor.Symbol("INT-WALL-TYPE", "ADIABATIC");
    WriteConstructionKeyword(floor, construction);
    floor.Symbol("LOCATION", "BOTTOM");
}

}  // namespace

CVexlFacetRecord FacetRecordOf(const CVexlShellInfo& shell) {
    CVexlFacetRecord r;
    // The facets stay owned by the shell, so the record must not outlive it; the overhang and fin
    // arrays are copied.
    r.m_pFacets = shell.m_pFacets.get();
    std::copy(std::begin(shell.m_fOverhangDepth), std::end(shell.m_fOverhangDepth), r.m_fOverhangDepth);
    std::copy(std::begin(shell.m_fFinDepth), std::end(shell.m_fFinDepth), r.m_fFinDepth);
    r.m_fOverhangDist = shell.m_fOverhangDist;
    r.m_fFinDist = shell.m_fFinDist;
    std::copy(std::begin(shell.m_iOverhangPresent), std::end(shell.m_iOverhangPresent), r.m_iOverhangPresent);
    std::copy(std::begin(shell.m_iFinsPresent), std::end(shell.m_iFinsPresent), r.m_iFinsPresent);
    return r;
}

// The pattern must already be formatted, since the affix is applied to the finished text. It is
// taken by value so it can be changed in place and returned.
std::string SurfaceName(const SpaceSurfaceArgs& a, std::string pattern) {
    a.shell.m_NameAffix.ApplyToName(pattern, 1, 1);
    return pattern;
}

void WriteConstructionKeyword(VexlCommand& surface, const std::string& name) {
    if (!name.empty()) surface.Quoted("CONSTRUCTION", name);
}

// A space listed as unwritten cannot be referred to by name in the file, so the surface becomes
// adiabatic instead.
void WriteNextTo(VexlCommand& surface, const SpaceSurfaceArgs& a, const std::string& space) {
    if (a.shell.m_UnwrittenSpaces.count(space))
        surface.Symbol("INT-WALL-TYPE", "ADIABATIC");
    else
        surface.Quoted("NEXT-TO", space);
}

// While constructions are tracked, a name is returned only if that construction was written;
// untracked, the name is returned as it stands. The kind indexes the arrays unchecked.
std::string WrittenConstruction(const CVexlShellInfo& shell, int kind) {
    return !shell.m_bConsTracked || shell.m_bConsWritten[kind] ? shell.m_sConsNames[kind] : std::string();
}

// Differs from WrittenConstruction only when nothing is tracked: the kind must then be custom or
// defined, or the result is empty and the caller drops the surface.
std::string DescribedConstruction(const CVexlShellInfo& shell, int kind) {
    if (shell.m_bConsTracked) return shell.m_bConsWritten[kind] ? shell.m_sConsNames[kind] : std::string();
    return shell.m_bCustomCons[kind] || ConstructionKindDefined(kind) ? shell.m_sConsNames[kind] : std::string();
}

std::string ConstructionOrDefault(const SpaceSurfaceArgs& a, const std::string& wizardName,
                                  const std::string& fallback) {
    std::string written;
    float u = -1.0f;
    if (!wizardName.empty() && a.constructions && a.constructions->FindByWizardName(wizardName.c_str(), written, u))
        return written;
    return fallback;
}

// Returns the value before the increase: a counter at 4 gives 4 and is left at 5.
int NextNumber(int& counter) { return counter++; }

void WriteWallEmissivity(VexlCommand& wall, const SpaceSurfaceArgs& a) {
    // A negative value means none was given, and values within 0.001 of 0.9 are left out of the
    // command: 0.9005 is skipped, 0.85 is written.
    if (a.wallEmissivity >= 0.0f && std::fabs(a.wallEmissivity - 0.9f) >= 0.001f)
        wall.Number("OUTSIDE-EMISS", a.wallEmissivity);
}

// The segment's angle is in radians and the result in degrees, not normalized: an angle of 0 gives
// 180, a quarter turn gives 90 and three quarters give -90.
double SegmentAzimuth(const CNvbWallSegment& segment) { return 180.0 - segment.m_dAngle * 180.0 / kEnvelopePi; }

int SegmentOrientation(const SpaceSurfaceArgs& a, const CNvbWallSegment& segment) {
    return Nvx_AzimuthToOrientation(-SegmentAzimuth(segment) - a.shell.m_fBldgAzimuth);
}

// Skips the first polygon when the list has two or more. The limit n applies to the polygons
// looked at, not to the matches, so with five polygons and n at 2 only entries 1 and 2 are
// examined. Null entries use up the limit too.
int CountMultiLevelPolygons(const CNvbZonePolygonList& spaces, int n, int withPlenum) {
    const std::size_t first = spaces.size() >= 2 ? 1 : 0;
    int count = 0;
    for (std::size_t i = first; i < spaces.size() && static_cast<int>(i - first) < n; ++i) {
        const CNvbZonePolygon* p = spaces[i].get();
        if (p && p->m_bMultiLevel && (!withPlenum || p->m_fPlenumHeight > 0.1f)) ++count;
    }
    return count;
}

void WriteShellSurfaces(const ShellSurfaceParams& params) {
    const CVexlShellInfo& shell = params.shell;
    // Starts at the negative value that WriteWallEmissivity takes as not given.
    float emissivity = -1.0f;
    ReadWizardFloat(WizardDatabaseIDs.ShellWiz_VertExtEmiss, emissivity);
    const int roofKind = shell.m_iSepRoofCons && (params.occupancyCode == 2 || params.occupancyCode == 3) ? kConsResRf
                                                                                                          : kConsRoof;
    const SpaceSurfaceArgs a{params, roofKind, emissivity};

    // Needs a space of kind 0 with another space below it, a supply plenum height above 0.01 in
    // the shell and the space's own supply plenum flag.
    const bool supplyPlenumFloor = !a.spaceBelow.empty() && shell.m_fSupplyPlenumHt > 0.01f &&
                                   a.space.m_iSupplyPlenum > 0.5f && a.spaceKind == 0;
    // The floor comes before the walls, so it takes its number from the shared counters first;
    // moving it would renumber the surfaces.
    WriteFloor(a, supplyPlenumFloor);

    // Walls are located by the vertices of the space, of which the input
    // file and the shifted polygon hold the first kNvbMaxPolygonVertices.
    bool reported = false;
    for (int i = 0; i < static_cast<int>(a.space.m_Segments.size()); ++i) {
        const CNvbWallSegment& segment = a.space.m_Segments[static_cast<std::size_t>(i)];
        // Invalid segments are skipped but keep their index, because segment i starts at vertex i
        // and the wall location relies on that.
        if (!segment.m_bValid) continue;
        if (i >= kNvbMaxPolygonVertices) {
            // One message covers the space, however many of its walls are left out.
            if (!reported)
                ReportConversionMessage(
                    a.file, plat::Format("Space '%s' has more than 120 vertices; walls beyond SPACE-V120 left out.",
                                         a.spaceName.c_str()));
            reported = true;
            continue;
        }
        if (segment.m_bExterior)
            ExteriorSegmentWriter(a, i).Write();
        else
            WriteInteriorWalls(a, i);
    }

    if (WritesPitchedRoof(a)) WriteRoofSurfaces(a);
    // Skylights depend on the result of WriteCeilingOrRoof, so that call must come first.
    if (WriteCeilingOrRoof(a)) WriteSkylights(a);
}
