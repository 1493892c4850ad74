/*
 * Checks the floor, wall, window, skylight and roof commands written for one space or roof zone of
 * a shell. Load puts wizard values in the database, a test shapes the shell, floor and space, and
 * Surfaces passes them with the fixture's other members to WriteShellSurfaces; roof zone walls go
 * through WriteRoofZoneSurfaces instead. The surface counters live in the fixture and run on from
 * one call to the next, so tests that compare full names again reset them first. Two derived
 * fixtures add neighbouring spaces with floor records, and a facet that carries windows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "outside/interfaces/NorvikRecords.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/ShellSurfaces.h"
#include "wizard-converter/envelope/SpaceSurfaceWriter.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A polygon of the corners given, counter-clockwise; every segment valid and
// exterior.
std::unique_ptr<CNvbZonePolygon> Polygon(std::vector<std::pair<double, double>> corners, int column = 0) {
    // Segment i runs from corner i to the next one, so with a rectangle given from its south-west
    // corner segment 0 is the south wall at angle 0 and segment 1 the east wall at 90 degrees.
    // Tests rely on that order when they pick segments by index.
    auto p = std::make_unique<CNvbZonePolygon>();
    p->m_iColumn = column;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [x1, y1] = corners[i];
        // The remainder closes the ring: the last of four corners, index 3, joins to (3 + 1) % 4 =
        // 0.
        const auto [x2, y2] = corners[(i + 1) % corners.size()];
        CNvbWallSegment s;
        s.m_dX1 = x1, s.m_dY1 = y1, s.m_dX2 = x2, s.m_dY2 = y2;
        s.m_dLength = std::hypot(x2 - x1, y2 - y1);
        s.m_dAngle = std::atan2(y2 - y1, x2 - x1);
        s.m_bValid = 1;
        s.m_bExterior = 1;
        p->m_Segments.push_back(s);
    }
    p->m_fSpaceHeight = 10.0f;
    return p;
}

// Takes the start of each segment as a vertex and moves nothing, so coordinates expected in the
// output are the polygon's own. The count is cut at kNvbMaxPolygonVertices; a polygon with more
// segments loses its last corners here.
CNvbShiftedPolygon Shifted(const CNvbZonePolygon& p) {
    CNvbShiftedPolygon s;
    s.m_iNumVertices = std::min(static_cast<int>(p.m_Segments.size()), kNvbMaxPolygonVertices);
    for (int i = 0; i < s.m_iNumVertices; ++i) {
        s.m_dX[i] = p.m_Segments[static_cast<std::size_t>(i)].m_dX1;
        s.m_dY[i] = p.m_Segments[static_cast<std::size_t>(i)].m_dY1;
    }
    return s;
}

// Holds every argument of WriteShellSurfaces as a member with a plain default, so a test sets just
// what its case is about and calls Surfaces again. A change to a member lasts for the rest of the
// test, including counters, the space kind and the names above and below.
class ShellSurfaces : public EnvelopeBuilding {
protected:
    void SetUp() override {
        // Gives each construction kind a name of the form "S EWall Construction", which the
        // expected text quotes. Having a name is not enough for some surfaces: the database must
        // also give the construction, or the shell must mark it custom.
        for (int k = 0; k < kConstructionKinds; ++k)
            shell.m_sConsNames[k] = std::string("S ") + kConstructionKindNames[k] + " Construction";
        // A floor is 12 feet from the next while the space is 10 feet high by default, so tests
        // can tell which of the two heights a wall was given.
        shell.m_fFlrToFlr = 12.0f;
        shell.m_iGrndFlrExposure = 6;  // no floor unless a test asks
        floor.m_iKind = kFloorGround;
        floor.m_sCode = "G";
    }

    // One space: the shell's only polygon unless the test built a list.
    CNvbZonePolygon& Single(std::unique_ptr<CNvbZonePolygon> p) {
        // Clearing the list destroys the previous space, so a reference from an earlier call must
        // not be used after this one. The shifted copy is taken again so that it matches the new
        // polygon.
        shell.m_Spaces.clear();
        shell.m_Spaces.push_back(std::move(p));
        shifted = Shifted(*shell.m_Spaces.front());
        return *shell.m_Spaces.front();
    }

    // One call with the arguments of this fixture.
    std::string Surfaces(const CNvbZonePolygon& space, const std::function<void(CVexlOutputFile&)>& also = {}) {
        // Planning is repeated before every write, since tests change neighbours, plenums and
        // floors between calls and the numbers in the names depend on them.
        if (planned) PlanShellSpaces(shell);
        return Write([&](CVexlOutputFile& f) {
            WriteShellSurfaces({.file = f,
                                .shell = shell,
                                .counters = counters,
                                .adjacentWalls = adjacent,
                                .writeCompliance = compliance,
                                .complianceMode = complianceMode,
                                .namePiece = piece,
                                .spaceName = spaceName,
                                .space = space,
                                .floor = *level,
                                .spaceNumber = spaceNumber,
                                .spaceHeight = height,
                                .spaceKind = spaceKind,
                                .multiLevelPart = multiLevelPart,
                                .partOffset = partOffset,
                                .spaceBelow = below,
                                .spaceAbove = above,
                                .topFloor = topFloor,
                                .shifted = &shifted,
                                .facetRecord = facetRecord,
                                .skylights = skylights,
                                .skylightRoofZ = 14.0f});
            if (also) also(f);
        });
    }

    CVexlShellInfo shell;
    CVexlShellFloor floor;
    // The floor record written on, and whether the shell's spaces are
    // planned first (as the conversion plans them).
    CVexlShellFloor* level = &floor;
    bool planned = false;
    CNvbShiftedPolygon shifted;
    // Numbering starts at 1 and a counter moves on with the surfaces written, so the first
    // exterior wall is E1. Exterior, interior and underground surfaces count apart.
    SurfaceCounters counters;
    // The bracket stays open on purpose: a surface name appends its own part and closes it, which
    // gives "South Wall (G.C1.E1)".
    std::string piece = " (G.C1";
    // The tests use 0 for the space itself, 1 for its plenum and 2 for its supply plenum.
    int spaceKind = 0;
    std::string spaceName = "Core Spc (G.C1)";
    // Names of the spaces under and over this one; empty means there is none. They appear as the
    // NEXT-TO of an interior floor or ceiling.
    std::string below, above;
    // The space number counts from 1, so space 1 reads entry 0 of the skylight placement's lists.
    int topFloor = 0, spaceNumber = 1;
    const CVexlFacetRecord* facetRecord = nullptr;
    const CNvbSkylightPlacement* skylights = nullptr;
    float height = 10.0f;
    int complianceMode = 0, compliance = 0;
    // The tests of multi-level spaces set this to 0; with 2 the space is written as an ordinary
    // one.
    int multiLevelPart = 2;
    float partOffset = 0.0f;
    CAdjWallArray* adjacent = nullptr;
};

const std::vector<std::pair<double, double>> kRectangle = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};

// Only the first (south) segment counts.
std::unique_ptr<CNvbZonePolygon> SouthWallOnly() {
    // The other three segments stay in the list and are only marked invalid, so vertex numbers do
    // not move and the south wall is still SPACE-V1.
    auto p = Polygon(kRectangle);
    for (std::size_t i = 1; i < p->m_Segments.size(); ++i) p->m_Segments[i].m_bValid = 0;
    return p;
}

TEST_F(ShellSurfaces, FloorWithoutSpaceBelowByGroundExposure) {
    // Giving layers for the ground floor and the interior floor makes both constructions count as
    // written. The last part of the test takes them away again.
    Load(R"(OBJECT ShellWiz "S"
  GFlrConsNumLayers = 2
  IFlrConsNumLayers = 2
)");
    // A polygon without segments has no walls, so the output holds the floor and nothing else.
    auto p = std::make_unique<CNvbZonePolygon>();
    CNvbZonePolygon& space = Single(std::move(p));
    // Ground exposure picks the command: 0 an underground wall, 1 an adiabatic interior wall, 2 an
    // exterior wall, 6 no floor. The exterior one still takes its name from the interior counter,
    // I1 and not E1, and changing that would rename surfaces.
    const std::pair<int, const char*> cases[] = {
        {0,
         "\"Flr (G.C1.U1)\" = UNDERGROUND-WALL\n"
         "   CONSTRUCTION     = \"S GFlr Construction\"\n"
         "   LOCATION         = BOTTOM\n"
         "   ..\n\n"},
        {1,
         "\"Flr (G.C1.I1)\" = INTERIOR-WALL\n"
         "   INT-WALL-TYPE    = ADIABATIC\n"
         "   CONSTRUCTION     = \"S GFlr Construction\"\n"
         "   LOCATION         = BOTTOM\n"
         "   ..\n\n"},
        {2,
         "\"Flr (G.C1.I1)\" = EXTERIOR-WALL\n"
         "   CONSTRUCTION     = \"S GFlr Construction\"\n"
         "   LOCATION         = BOTTOM\n"
         "   ..\n\n"},
        {6, ""},
    };
    for (const auto& [exposure, expected] : cases) {
        shell.m_iGrndFlrExposure = exposure;
        // Every case expects the number 1, so the counters go back before each write.
        counters.exterior = counters.interior = counters.underground = 1;
        EXPECT_EQ(Surfaces(space), Crlf(expected)) << exposure;
    }
    // A plenum has no floor; a space over another is NEXT-TO it.
    shell.m_iGrndFlrExposure = 2;
    spaceKind = 1;
    EXPECT_EQ(Surfaces(space), "");
    spaceKind = 0;
    below = "Core Spc (B1.C1)";
    // Starting at 4 shows that the floor takes the current interior number, I4.
    counters.interior = 4;
    EXPECT_EQ(Surfaces(space), Crlf("\"Flr (G.C1.I4)\" = INTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S IFlr Construction\"\n"
                                    "   LOCATION         = BOTTOM\n"
                                    "   NEXT-TO          = \"Core Spc (B1.C1)\"\n"
                                    "   ..\n\n"));

    // A kind the shell does not give is no construction the file defines:
    // the floor is left out, unless a custom construction stands for it.
    NorvikStandIn_Clear();
    // Only the exterior walls have layers now, so neither floor construction is given.
    Load(R"(OBJECT ShellWiz "S"
  ExtConsNumLayers = 2
)");
    // A space is still named below at this point, so this checks the interior floor. After the
    // name is cleared, the loop checks the ground floor for each exposure that would otherwise
    // write one.
    EXPECT_EQ(Surfaces(space), "");
    below.clear();
    for (const int exposure : {0, 1, 2}) {
        shell.m_iGrndFlrExposure = exposure;
        EXPECT_EQ(Surfaces(space), "") << exposure;
    }
    // The loop left the exposure at 2, hence an exterior wall. The custom flag alone makes the
    // floor come back, and the construction's name is used as it stands.
    shell.m_bCustomCons[kConsGFlr] = true;
    shell.m_sConsNames[kConsGFlr] = "Slab Deck";
    counters.exterior = counters.interior = counters.underground = 1;
    EXPECT_EQ(Surfaces(space), Crlf("\"Flr (G.C1.I1)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"Slab Deck\"\n"
                                    "   LOCATION         = BOTTOM\n"
                                    "   ..\n\n"));
}

TEST_F(ShellSurfaces, WallSplitAroundAnAdjacentPortionInFivePieces) {
    Load(R"(OBJECT ShellWiz "S"
  IntWConsNumLayers = 2
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    // The wall is 100 wide and 10 high, and the adjacent portion covers 20 to 60 across and 2 to 6
    // up. That leaves 20 feet on the left, a strip 2 high below, the portion 4 high, a strip 10 -
    // 6 = 4 high above, and 100 - 60 = 40 feet on the right. The left piece starts at the vertex
    // and can use SPACE-V1; the others need X and Y.
    floor.m_iaAdjacencyKind.SetAtGrow(0, kAdjacencyWall);
    floor.m_faLeft.SetAtGrow(0, 20.0f);
    floor.m_faRight.SetAtGrow(0, 60.0f);
    floor.m_faBottom.SetAtGrow(0, 2.0f);
    floor.m_faTop.SetAtGrow(0, 6.0f);
    EXPECT_EQ(Surfaces(space), Crlf("\"South Wall (G.C1.E1)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                    "   LOCATION         = SPACE-V1\n"
                                    "   WIDTH            = 20\n"
                                    "   ..\n\n"
                                    "\"South Wall (G.C1.E2)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                    "   X                = 20\n"
                                    "   Y                = 0\n"
                                    "   AZIMUTH          = 180\n"
                                    "   HEIGHT           = 2\n"
                                    "   WIDTH            = 40\n"
                                    "   ..\n\n"
                                    "\"South Wall (G.C1.I1)\" = INTERIOR-WALL\n"
                                    "   INT-WALL-TYPE    = ADIABATIC\n"
                                    "   CONSTRUCTION     = \"S IWall Construction\"\n"
                                    "   X                = 20\n"
                                    "   Y                = 0\n"
                                    "   Z                = 2\n"
                                    "   AZIMUTH          = 180\n"
                                    "   HEIGHT           = 4\n"
                                    "   WIDTH            = 40\n"
                                    "   ..\n\n"
                                    "\"South Wall (G.C1.E3)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                    "   X                = 20\n"
                                    "   Y                = 0\n"
                                    "   AZIMUTH          = 180\n"
                                    "   Z                = 6\n"
                                    "   HEIGHT           = 4\n"
                                    "   WIDTH            = 40\n"
                                    "   ..\n\n"
                                    "\"South Wall (G.C1.E4)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                    "   X                = 60\n"
                                    "   Y                = 0\n"
                                    "   AZIMUTH          = 180\n"
                                    "   WIDTH            = 40\n"
                                    "   ..\n\n"));
    // A portion over the whole height leaves no piece above or below it.
    floor.m_faBottom.m_pData[0] = 0.0f;
    // The portion now reaches 12 feet, above the 10-foot space, and is cut to the space height, so
    // nothing remains over it.
    floor.m_faTop.m_pData[0] = 12.0f;
    counters.exterior = counters.interior = 1;
    const std::string bytes = Surfaces(space);
    // Matches a quoted name that stands before an equals sign, which is only the head of a
    // command. Quoted values such as a construction's name stand after the sign and are not picked
    // up.
    const std::regex header("\"([^\"]*)\" = ");
    std::string names;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), header); it != std::sregex_iterator(); ++it)
        names += (*it)[1].str() + ";";
    EXPECT_EQ(names, "South Wall (G.C1.E1);South Wall (G.C1.I1);South Wall (G.C1.E2);");
}

TEST_F(ShellSurfaces, WallSharedByTwoShellsWrittenOnceByTheSecond) {
    Load(R"(OBJECT ShellWiz "S"
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    // The registry outlives the separate writes and is how the two sides find each other: the
    // first leaves its wall there and the second takes it up.
    CAdjWallArray registry;
    adjacent = &registry;
    // Makes the whole south wall adjacent, 0 to 100 across and 0 to 12 up, so no exterior piece is
    // left to write. Calling it with the two shell numbers swapped describes the same wall from
    // the other side.
    auto share = [&](int own, int adj) {
        floor.m_iaAdjacencyKind.SetAtGrow(0, kAdjacencyWall);
        floor.m_faLeft.SetAtGrow(0, 0.0f);
        floor.m_faRight.SetAtGrow(0, 100.0f);
        floor.m_faBottom.SetAtGrow(0, 0.0f);
        floor.m_faTop.SetAtGrow(0, 12.0f);
        floor.m_iaShellIndex.SetAtGrow(0, own);
        floor.m_iaWallIndex.SetAtGrow(0, 0);
        floor.m_iaAdjShellIndex.SetAtGrow(0, adj);
        floor.m_iaAdjWallIndex.SetAtGrow(0, 0);
        floor.m_saAdjWallCons.assign(1, "Party Wall");
    };
    share(0, 1);
    // The name has to be set before the write, because it is what the other side later gives as
    // its NEXT-TO.
    spaceName = "Core Spc (A.C1)";
    EXPECT_EQ(Surfaces(space), "");
    share(1, 0);
    spaceName = "Core Spc (B.C1)";
    // The number is still I1: the first side wrote no wall and so used up no number. The height is
    // the space's 10 feet, not the portion's 12.
    EXPECT_EQ(Surfaces(space), Crlf("\"South Wall (G.C1.I1)\" = INTERIOR-WALL\n"
                                    "   NEXT-TO          = \"Core Spc (A.C1)\"\n"
                                    "   CONSTRUCTION     = \"Party Wall\"\n"
                                    "   X                = 0\n"
                                    "   Y                = 0\n"
                                    "   Z                = 0\n"
                                    "   AZIMUTH          = 180\n"
                                    "   HEIGHT           = 10\n"
                                    "   WIDTH            = 100\n"
                                    "   ..\n\n"));
    // Paired once: a third side finds nothing to pair with.
    EXPECT_EQ(Surfaces(space), "");
}

TEST_F(ShellSurfaces, SlabEdgeNumberedLikeTheWallAfterItAndEmissivity) {
    // An emissivity of 0.9 adds no line while 0.95 does, so 0.9 is treated as the value that need
    // not be stated.
    const std::pair<const char*, const char*> cases[] = {
        {"0.9", ""},
        {"0.95", "   OUTSIDE-EMISS    = 0.95\n"},
    };
    for (const auto& [emissivity, line] : cases) {
        Load(plat::Format("OBJECT ShellWiz \"S\"\n  VertExtEmiss = %s\n", emissivity));
        CNvbZonePolygon& space = Single(SouthWallOnly());
        // A slab edge height above 0 adds an exterior surface of that height ahead of each wall.
        shell.m_fGrndFlrPTSlabHt = 0.5f;
        // The slab edge takes the number 3 without using it up, so the wall after it is E3 as well
        // and the counter ends at 4, not 5.
        counters.exterior = 3;
        EXPECT_EQ(Surfaces(space), Crlf(std::string("\"South Slab (G.C1.S3)\" = EXTERIOR-WALL\n"
                                                    "   CONSTRUCTION     = \"S GFSHL Construction\"\n"
                                                    "   HEIGHT           = 0.5\n"
                                                    "   LOCATION         = SPACE-V1\n"
                                                    "   ..\n\n"
                                                    "\"South Wall (G.C1.E3)\" = EXTERIOR-WALL\n"
                                                    "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                                    "   LOCATION         = SPACE-V1\n") +
                                        line + "   ..\n\n"));
        EXPECT_EQ(counters.exterior, 4);
    }
}

TEST_F(ShellSurfaces, EachExteriorSegmentWrittenOnceUpTo120Vertices) {
    Load(R"(OBJECT ShellWiz "S"
)");
    // A plain square, and then one corner more than the limit of 120.
    for (int corners : {4, 121}) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < corners; ++i) {
            // Corners on a circle of radius 50 with the angle rising, so the polygon is convex and
            // counter-clockwise at any number of corners.
            const double a = 2.0 * kPi * i / corners;
            points.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
        }
        CNvbZonePolygon& space = Single(Polygon(points));
        // Keeps a report from one size out of the check for the next.
        messages.clear();
        const std::string bytes = Surfaces(space);
        std::map<std::string, int> locations;
        // The digits are matched greedily, so SPACE-V12 and SPACE-V120 are counted as separate
        // vertices.
        const std::regex location("SPACE-V[0-9]+");
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), location); it != std::sregex_iterator(); ++it)
            ++locations[it->str()];
        // The map has one entry for each distinct vertex, so its size is the number of walls that
        // were placed, and the counts below show that none was written twice.
        EXPECT_EQ(static_cast<int>(locations.size()), std::min(corners, 120));
        for (const auto& [name, count] : locations) EXPECT_EQ(count, 1) << name;
        EXPECT_EQ(locations.count("SPACE-V121"), 0u);
        const bool reported =
            messages.find("Space 'Core Spc (G.C1)' has more than 120 vertices; walls beyond SPACE-V120 left out.") !=
            std::string::npos;
        EXPECT_EQ(reported, corners > 120);
    }
}

TEST_F(ShellSurfaces, BelowGradeWallsGetSoilConstructions) {
    // With no layers given for the underground wall, its construction is made from the soil
    // values. The resistance fits the wall height over F2, less the combined resistance: 8 / 0.1 -
    // 5 = 75. The material, the layers and the construction come before the wall, each named by
    // the next.
    Load(R"(OBJECT ShellWiz "S"
  UndWConsNumLayers = 0
  UndWConsF2 = 0.1
  UndWConsRComb = 5
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    floor.m_iKind = kFloorBottomBelowGrade;
    // One floor of 12 feet lies below grade, so the 8-foot wall is wholly underground and no
    // exterior part follows.
    shell.m_fFlrsBelowGrade = 1.0f;
    height = 8.0f;
    EXPECT_EQ(Surfaces(space), Crlf("\"UWMat (G.C1.U1.M1)\" = MATERIAL\n"
                                    "   TYPE             = RESISTANCE\n"
                                    "   RESISTANCE       = 75\n"
                                    "   ..\n\n"
                                    "\"UWLyrs (G.C1.U1)\" = LAYERS\n"
                                    "   MATERIAL         = ( \"UWMat (G.C1.U1.M1)\" )\n"
                                    "   ..\n\n"
                                    "\"UWCons (G.C1.U1)\" = CONSTRUCTION\n"
                                    "   TYPE             = LAYERS\n"
                                    "   LAYERS           = \"UWLyrs (G.C1.U1)\"\n"
                                    "   ..\n\n"
                                    "\"South Wall (G.C1.U1)\" = UNDERGROUND-WALL\n"
                                    "   CONSTRUCTION     = \"UWCons (G.C1.U1)\"\n"
                                    "   LOCATION         = SPACE-V1\n"
                                    "   ..\n\n"));
}

// Two spaces beside each other on a floor of a shell with a footprint: the
// east segment of the first is interior, next to the second.
class InteriorWalls : public ShellSurfaces {
protected:
    void SetUp() override {
        ShellSurfaces::SetUp();
        Load(R"(OBJECT ShellWiz "S"
  IntWConsNumLayers = 2
)");
        // The footprint comes first in the list with column -1, so a zone number on a floor is one
        // less than its place: neighbour 1 is m_Spaces[2].
        shell.m_Spaces.push_back(Polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, -1));
        shell.m_Spaces.push_back(Polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 0));
        shell.m_Spaces.push_back(Polygon({{50, 0}, {100, 0}, {100, 50}, {50, 50}}, 1));
        shell.m_iZonesPerFloor = 2;
        shell.m_iaZoneIsPerim.SetSize(2);
        AddLevels({"G"});
        // Leaves only the shared east segment, so each command in the output is a wall towards the
        // neighbour.
        for (auto& segment : First().m_Segments) segment.m_bValid = 0;
        CNvbWallSegment& east = First().m_Segments[1];
        east.m_bValid = 1;
        east.m_bExterior = 0;
        east.m_iNeighbour = 1;
        shifted = Shifted(First());
    }
    // Fixed places in the list. A test that inserts a polygon before them has to take its own
    // references instead.
    CNvbZonePolygon& First() { return *shell.m_Spaces[1]; }
    CNvbZonePolygon& Second() { return *shell.m_Spaces[2]; }

    // The shell's floor records, one floor each, 12 ft apart from the ground
    // up; the walls are written on the first.
    void AddLevels(std::initializer_list<const char*> codes) {
        shell.m_Floors.m_Floors.clear();
        int f = 0;
        for (const char* code : codes) {
            auto record = std::make_unique<CVexlShellFloor>();
            // The kinds follow on from kFloorGround, one per code. The index is raised only where
            // the elevation is set, so three codes lie at 0, 12 and 24 feet.
            record->m_iKind = kFloorGround + f;
            record->m_iNumFloors = 1;
            record->m_iRepresentativeFloor = 1;
            record->m_fBaseElevation = 12.0f * static_cast<float>(f++);
            record->m_sCode = code;
            shell.m_Floors.m_Floors.push_back(std::move(record));
        }
        // The old records were destroyed with the list, so the pointer must be set again; it
        // stands on the lowest floor until a test moves it.
        level = shell.m_Floors.GetAt(0);
        planned = true;
    }

    // The name the SPACE writer gives the second space.
    std::string NameOfSecond(const char* floorCode, int number, const char* kind) {
        // Builds the expected name with the same function that names spaces, so a test states only
        // the floor, number and kind. The tag it also returns is not needed here.
        std::string name, tag;
        MakeZoneName({.affixes = &shell.m_NameAffix,
                      .zone = ZoneNameRecordOf(&Second()),
                      .floorLabel = floorCode,
                      .number = number,
                      .kind = kind,
                      .zoneGroup = level->m_iRepresentativeFloor},
                     name, tag);
        return name;
    }

    // Returns the neighbours in the order in which their walls are written, which lets a test
    // check names without depending on the counters. In the pattern, " +" stands for the padding
    // before the equals sign.
    std::vector<std::string> NextTo(const std::string& bytes) {
        std::vector<std::string> out;
        const std::regex next("NEXT-TO += \"([^\"]*)\"");
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), next); it != std::sregex_iterator(); ++it)
            out.push_back((*it)[1].str());
        return out;
    }
};

// Without the shell's interior wall values no construction is written for
// them: the wall is left out, unless the segment names its own.
TEST_F(InteriorWalls, LeftOutWhenTheShellGivesNoConstruction) {
    // The fixture's SetUp has already given the interior wall its layers, and they must go before
    // the shell is loaded without them.
    NorvikStandIn_Clear();
    Load(R"(OBJECT ShellWiz "S"
)");
    EXPECT_EQ(Surfaces(First()), "");
    shell.m_bCustomCons[kConsIWall] = true;  // as a construction written under that name
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 2, "Spc")});
}

TEST_F(InteriorWalls, NeighbourOnTheSameLevel) {
    EXPECT_EQ(Surfaces(First()), Crlf("\"East Wall (G.C1.I1)\" = INTERIOR-WALL\n"
                                      "   LOCATION         = SPACE-V2\n"
                                      "   CONSTRUCTION     = \"S IWall Construction\"\n"
                                      "   NEXT-TO          = \"Core Spc (G.C2)\"\n"
                                      "   ..\n\n"));
    // The counter has moved on to I2 by now, but only the neighbour's name is compared, so it
    // needs no reset.
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 2, "Spc")});

    // A plenum beside a space without a return plenum faces that space.
    spaceKind = 1;
    // A plenum height on the shell is not enough for the neighbour to have a plenum: until its own
    // return plenum flag is set, the plenum's wall faces the neighbour's space.
    shell.m_fPlenumHeight = 2.0f;
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 2, "Spc")});
    Second().m_iReturnPlenum = 1;
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 4, "Plnm")});

    // A supply plenum, numbered one level past its space, faces the
    // neighbour's supply plenum or, without one, the neighbour.
    spaceKind = 2;
    shell.m_fSupplyPlenumHt = 1.5f;
    // The flag is set first on this space alone, so the wall has no supply plenum opposite and
    // falls back to the space.
    First().m_iSupplyPlenum = 1;
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 2, "Spc")});
    Second().m_iSupplyPlenum = 1;
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 4, "SPln")});
    // Both spaces now have supply plenums, yet a return plenum must still face the return plenum
    // and not a supply one.
    spaceKind = 1;
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{NameOfSecond("G", 4, "Plnm")});

    // No neighbour, or one past the zones of a floor: nothing.
    for (int neighbour : {-1, 2}) {
        First().m_Segments[1].m_iNeighbour = neighbour;
        EXPECT_EQ(Surfaces(First()), "") << neighbour;
    }
}

TEST_F(InteriorWalls, MultiLevelSpaceFacesEachFloorBand) {
    // Three floors of 12 feet beside one space of 36, so the shared wall is cut at 12 and 24, and
    // each band faces the neighbour's space on that floor.
    AddLevels({"G", "M", "T"});
    First().m_bMultiLevel = 1;
    shell.m_iSpaceCounts[0] = shell.m_iSpaceCounts[1] = 1;
    First().m_fSpaceHeight = 36.0f;
    multiLevelPart = 0;
    height = 36.0f;
    std::string bytes = Surfaces(First());
    // The space itself holds number 1 and the neighbour's spaces take 2, 3 and 4 up the floors.
    // The lowest band gives no Z, since it starts at the floor of the space.
    EXPECT_EQ(bytes, Crlf("\"East Wall (G.C1.I1)\" = INTERIOR-WALL\n"
                          "   LOCATION         = SPACE-V2\n"
                          "   CONSTRUCTION     = \"S IWall Construction\"\n"
                          "   HEIGHT           = 12\n"
                          "   NEXT-TO          = \"Core Spc (G.C2)\"\n"
                          "   ..\n\n"
                          "\"East Wall (G.C1.I2)\" = INTERIOR-WALL\n"
                          "   LOCATION         = SPACE-V2\n"
                          "   CONSTRUCTION     = \"S IWall Construction\"\n"
                          "   Z                = 12\n"
                          "   HEIGHT           = 12\n"
                          "   NEXT-TO          = \"Core Spc (M.C3)\"\n"
                          "   ..\n\n"
                          "\"East Wall (G.C1.I3)\" = INTERIOR-WALL\n"
                          "   LOCATION         = SPACE-V2\n"
                          "   CONSTRUCTION     = \"S IWall Construction\"\n"
                          "   Z                = 24\n"
                          "   HEIGHT           = 12\n"
                          "   NEXT-TO          = \"Core Spc (T.C4)\"\n"
                          "   ..\n\n"));
    // With plenums each floor's plenum band gets a wall of its own, which
    // faces the neighbour's space there when it has no return plenum.
    shell.m_fPlenumHeight = 2.0f;
    counters.interior = 1;
    bytes = Surfaces(First());
    // Each floor now takes two numbers, so the neighbour's spaces are 2, 4 and 6. The plenum's
    // number is passed over even where the neighbour has no return plenum and its space is named
    // twice.
    EXPECT_EQ(NextTo(bytes), (std::vector<std::string>{"Core Spc (G.C2)", "Core Spc (G.C2)", "Core Spc (M.C4)",
                                                       "Core Spc (M.C4)", "Core Spc (T.C6)", "Core Spc (T.C6)"}));
    Second().m_iReturnPlenum = 1;
    bytes = Surfaces(First());
    EXPECT_EQ(NextTo(bytes), (std::vector<std::string>{"Core Spc (G.C2)", "Core Plnm (G.C3)", "Core Spc (M.C4)",
                                                       "Core Plnm (M.C5)", "Core Spc (T.C6)", "Core Plnm (T.C7)"}));
    // An attic over the top floor, but none over a neighbour of 100 ft or
    // more there: its space is faced instead.
    shell.m_iHasAttic = 1;
    EXPECT_EQ(NextTo(Surfaces(First())).back(), "Core Attc (T.C7)");
    Second().m_fSpaceHeight = 100.0f;
    EXPECT_EQ(NextTo(Surfaces(First())).back(), "Core Spc (T.C6)");
}

// Below grade every neighbour is a core space, as the space writer and the
// HVAC section name it; above grade a perimeter one keeps its orientation.
TEST_F(InteriorWalls, NeighboursBelowGradeAreCoreSpaces) {
    // Marks the second zone as a perimeter one. The flag stays set for both halves of the test, so
    // the floor kind alone decides whether the name says Core or Perim.
    shell.m_iaZoneIsPerim.SetAtGrow(1, 1);
    // The pointer leads to the shell's own floor record, so the planning sees the new kind and
    // code too.
    level->m_iKind = kFloorBottomBelowGrade;
    level->m_sCode = "B";
    EXPECT_EQ(NextTo(Surfaces(First())), std::vector<std::string>{"Core Spc (B.C2)"});
    level->m_iKind = kFloorGround;
    level->m_sCode = "G";
    const std::vector<std::string> above = NextTo(Surfaces(First()));
    // The element is read below, so a wrong count has to stop the test first.
    ASSERT_EQ(above.size(), 1u);
    EXPECT_NE(above[0].find(" Perim Spc (G."), std::string::npos) << above[0];
}

TEST_F(InteriorWalls, OrdinarySpaceBesideAMultiLevelNeighbour) {
    // The neighbour's space reaches from 0 to 20 feet and its plenum from 20 to 22, across two
    // floors of this ordinary space.
    Second().m_bMultiLevel = 1;
    Second().m_fSpaceHeight = 20.0f;
    Second().m_fPlenumHeight = 2.0f;
    shell.m_iSpaceCounts[0] = shell.m_iSpaceCounts[1] = shell.m_iSpaceCounts[2] = 1;
    // Below the neighbour's space top: one wall over the whole height.
    std::string bytes = Surfaces(First());
    EXPECT_EQ(NextTo(bytes), std::vector<std::string>{NameOfSecond("ML", 1, "ML Spc")});
    // The space from 0 to 10 feet lies wholly beside the neighbour's space, so the wall needs no
    // height of its own.
    EXPECT_EQ(bytes.find("HEIGHT"), std::string::npos);
    // The floor above faces the top of the neighbour's space and its plenum.
    AddLevels({"G", "T"});
    // On the upper floor the space runs from 12 to 22 feet. It meets the neighbour's space up to
    // 20, which is 8 feet of wall, and its plenum for the last 2, starting at Z = 8.
    level = shell.m_Floors.GetAt(1);
    counters.interior = 1;
    bytes = Surfaces(First());
    EXPECT_EQ(NextTo(bytes),
              (std::vector<std::string>{NameOfSecond("ML", 1, "ML Spc"), NameOfSecond("ML", 2, "ML Plnm")}));
    EXPECT_NE(bytes.find(Crlf("   HEIGHT           = 8\n   NEXT-TO")), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(Crlf("   Z                = 8\n   HEIGHT           = 2\n")), std::string::npos) << bytes;
}

// A polygon of a multi-level room that carries no space takes no number:
// past one, the neighbour's numbers are those of the spaces written before.
TEST_F(InteriorWalls, MultiLevelNeighbourPastAPolygonThatCarriesNoSpace) {
    // Put in straight after the footprint, the new polygon becomes zone 0 and moves the other two
    // up by one. The zone count, the references and the neighbour's index below all follow from
    // that.
    shell.m_Spaces.insert(shell.m_Spaces.begin() + 1, Polygon({{100, 0}, {150, 0}, {150, 50}, {100, 50}}, 0));
    shell.m_Spaces[1]->m_bMultiLevel = 1;
    shell.m_Spaces[1]->m_bMultiLevelBase = 1;
    shell.m_iZonesPerFloor = 3;
    CNvbZonePolygon& space = *shell.m_Spaces[2];
    CNvbZonePolygon& neighbour = *shell.m_Spaces[3];
    space.m_Segments[1].m_iNeighbour = 2;
    neighbour.m_bMultiLevel = 1;
    neighbour.m_fSpaceHeight = 20.0f;
    shell.m_iSpaceCounts[0] = 2;
    shell.m_iSpaceCounts[1] = 1;
    // The neighbour is the second multi-level polygon in the list but is numbered C1, since the
    // one before it carries no space.
    EXPECT_EQ(NextTo(Surfaces(space)), std::vector<std::string>{"Core ML Spc (ML.C1)"});
}

TEST_F(ShellSurfaces, MultiLevelBasementWallWithAPartAboveGrade) {
    // Layers are given for the underground wall, so it names the shell's construction instead of
    // having one made from soil values.
    Load(R"(OBJECT ShellWiz "S"
  UndWConsNumLayers = 2
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    space.m_fSpaceHeight = 20.0f;
    floor.m_iKind = kFloorBottomBelowGrade;
    // One floor below grade puts the ground 12 feet up the 20-foot wall: 12 feet are underground,
    // and the 8 above become an exterior wall starting at Z = 12.
    shell.m_fFlrsBelowGrade = 1.0f;
    multiLevelPart = 0;
    height = 20.0f;
    EXPECT_EQ(Surfaces(space), Crlf("\"South Wall (G.C1.U1)\" = UNDERGROUND-WALL\n"
                                    "   CONSTRUCTION     = \"S UWall Construction\"\n"
                                    "   LOCATION         = SPACE-V1\n"
                                    "   HEIGHT           = 12\n"
                                    "   ..\n\n"
                                    "\"South Wall (G.C1.E1)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                    "   LOCATION         = SPACE-V1\n"
                                    "   Z                = 12\n"
                                    "   HEIGHT           = 8\n"
                                    "   ..\n\n"));
}

TEST_F(ShellSurfaces, SkylightsUnderAPlenumNumberedAfterTheLastInteriorSurface) {
    Load(R"(OBJECT ShellWiz "S"
  SkyltGlassType = "Clear Dome"
  SKYLIGHTS 0 0
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    // With the only wall switched off, the output holds just the roof surface and its skylights.
    space.m_Segments[0].m_bValid = 0;
    shell.m_iHasExposedRoof = 1;
    shell.m_iSkyGlassTypeOK = 1;
    topFloor = 1;
    // A named space lies above, so the skylights get a roof surface of their own, "Skylt Roof",
    // instead of the shell's flat roof.
    above = "Plnm (T.1)";
    // The skylight names carry the last interior number used, 5 - 1 = 4, although the surface that
    // holds them is E1.
    counters.interior = 5;
    CNvbSkylightPlacement placement;
    // Space 1 owns three entries starting at entry 0 of the lists of centres.
    placement.m_SpaceCount = {3};
    placement.m_SpaceFirst = {0};
    // Lengths are in hundredths of a foot, and centres are also offset by 1,000,000. The first
    // centre lies at (1001000 - 1000000) / 100 = 10 feet; less the origin of 5 and half the width
    // of 4, X is 3. In the same way Y is 20 - 0 - 1.5 = 18.5.
    placement.m_Width = {400};
    placement.m_Length = {300};
    placement.m_OriginX = {500};
    placement.m_OriginY = {0};
    placement.m_CentreX = {1001000, 1003000, 1005000};
    placement.m_CentreY = {1002000, 1002000, 1002000};
    skylights = &placement;
    const std::string bytes = Surfaces(space);
    EXPECT_EQ(bytes, Crlf("\"Skylt Roof (G.C1.E1)\" = EXTERIOR-WALL\n"
                          "   CONSTRUCTION     = \"Skylt Roof Construction\"\n"
                          "   LOCATION         = TOP\n"
                          "   ..\n\n"
                          "\"Skylt (G.C1.E4.S1)\" = WINDOW\n"
                          "   GLASS-TYPE       = \"Clear Dome\"\n"
                          "   X                = 3\n"
                          "   Y                = 18.5\n"
                          "   HEIGHT           = 3\n"
                          "   WIDTH            = 4\n"
                          "   WINDOW-TYPE      = SKYLIGHT-FLAT\n"
                          "   DIFFUSING-GLASS  = NO\n"
                          "   C-IS-SKYLIGHT    = 11\n"
                          "   ..\n\n"
                          "\"Skylt (G.C1.E4.S2)\" = WINDOW\n"
                          "   GLASS-TYPE       = \"Clear Dome\"\n"
                          "   X                = 23\n"
                          "   Y                = 18.5\n"
                          "   HEIGHT           = 3\n"
                          "   WIDTH            = 4\n"
                          "   WINDOW-TYPE      = SKYLIGHT-FLAT\n"
                          "   DIFFUSING-GLASS  = NO\n"
                          "   C-IS-SKYLIGHT    = 11\n"
                          "   ..\n\n"
                          "\"Skylt (G.C1.E4.S3)\" = WINDOW\n"
                          "   GLASS-TYPE       = \"Clear Dome\"\n"
                          "   X                = 43\n"
                          "   Y                = 18.5\n"
                          "   HEIGHT           = 3\n"
                          "   WIDTH            = 4\n"
                          "   WINDOW-TYPE      = SKYLIGHT-FLAT\n"
                          "   DIFFUSING-GLASS  = NO\n"
                          "   C-IS-SKYLIGHT    = 11\n"
                          "   ..\n\n"));
    // A space the placement record holds nothing for gets no skylights.
    spaceNumber = 4;
    EXPECT_EQ(Surfaces(space).find("WINDOW"), std::string::npos);
}

// The database names the same glass type in both writes, so only the name recorded in the shell
// can account for the difference. Only the GLASS-TYPE line is looked for, which leaves the
// counters free to run on.
TEST_F(ShellSurfaces, SkylightsNameTheShellGlassTypeAsItWasWritten) {
    Load(R"(OBJECT ShellWiz "S"
  SkyltGlassType = "Clear Dome"
  GlazingCategory = 99
  SKYLIGHTS 0 0
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    shell.m_iHasExposedRoof = 1;
    shell.m_iSkyGlassTypeOK = 1;
    topFloor = 1;
    CNvbSkylightPlacement placement;
    placement.m_SpaceCount = {1};
    placement.m_SpaceFirst = {0};
    placement.m_Width = {400};
    placement.m_Length = {300};
    placement.m_OriginX = {500};
    placement.m_OriginY = {0};
    placement.m_CentreX = {1001000};
    placement.m_CentreY = {1002000};
    skylights = &placement;
    // Not recorded (no glass type phase ran): the shell's own name.
    EXPECT_NE(Surfaces(space).find("   GLASS-TYPE       = \"Clear Dome\"\r\n"), std::string::npos);
    // Recorded: an equal glass type of an earlier shell stood in for it.
    shell.m_sSkyGlassTypeName = "E-Clear Dome";
    EXPECT_NE(Surfaces(space).find("   GLASS-TYPE       = \"E-Clear Dome\"\r\n"), std::string::npos);
}

TEST_F(ShellSurfaces, PerSkylightPlacementTubesAndTinySkylights) {
    Load(R"(OBJECT ShellWiz "S"
  SKYLIGHTS 3 0
OBJECT SkyTypWiz "Tube"
  GlazingCategory = 97
  Diffusing = 1
OBJECT SkyltWiz "T1"
  TubeDiameter = 1.5
  CurbHeight = 0.5 !
)");
    CNvbZonePolygon& space = Single(SouthWallOnly());
    space.m_Segments[0].m_bValid = 0;
    shell.m_iHasExposedRoof = 1;
    shell.m_iSkyGlassTypeOK = 1;
    topFloor = 1;
    complianceMode = 1;
    CNvbSkylightPlacement placement;
    // The first of the two entries is 0.01 foot wide and is dropped. The one that is written is
    // numbered S1, so numbers go to the skylights written and not to the entries.
    placement.m_SpaceCount = {2};
    placement.m_SpaceFirst = {0};
    placement.m_Width = {1, 200};  // 0.01 is too narrow
    placement.m_Length = {200, 200};
    placement.m_OriginX = {0, 0};
    placement.m_OriginY = {0, 0};
    placement.m_CentreX = {1001000, 1002000};
    placement.m_CentreY = {1001000, 1002000};
    // Both entries point at the skylight object and the skylight type loaded above, from which the
    // diameter, the curb and the diffusing glass are taken. A tubular skylight is written with a
    // diameter in place of a glass type, height and width.
    placement.m_SkyltWiz = {0, 0};
    placement.m_SkyTypWiz = {0, 0};
    skylights = &placement;
    // No space above: the flat roof carries them.
    EXPECT_EQ(Surfaces(space), Crlf("\"Roof (G.C1.E1)\" = EXTERIOR-WALL\n"
                                    "   CONSTRUCTION     = \"S Roof Construction\"\n"
                                    "   LOCATION         = TOP\n"
                                    "   ..\n\n"
                                    "\"Skylt (G.C1.E1.S1)\" = WINDOW\n"
                                    "   X                = 19\n"
                                    "   Y                = 19\n"
                                    "   WINDOW-TYPE      = SKYLIGHT-TUBULAR\n"
                                    "   TUBE-DIAMETER    = 1.5\n"
                                    "   DIFFUSING-GLASS  = YES\n"
                                    "   CURB-HEIGHT      = 0.5\n"
                                    "   ..\n\n"));
}

TEST_F(ShellSurfaces, PitchedRoofSurfacesAndSkylightsOnThem) {
    Load(R"(OBJECT ShellWiz "S"
  SKYLIGHTS 1 1
)");
    // The south wall is switched off below, so the gable is the first exterior surface and takes
    // E1.
    CNvbZonePolygon& space = Single(SouthWallOnly());
    space.m_Segments[0].m_bValid = 0;
    shell.m_iHasExposedRoof = 1;
    shell.m_iSkyGlassTypeOK = 1;
    topFloor = 1;
    complianceMode = 1;
    // One slope whose eave runs at 179.995 degrees, and a gable a hair off 90.
    const double edge = 179.995 * kPi / 180.0;
    auto slope = new CRoofSurface("Slope");
    slope->m_Vertices = {Roof3DPoint(0, 0, 12), Roof3DPoint(10 * std::cos(edge), 10 * std::sin(edge), 12)};
    slope->m_Angles = {30.0};
    slope->PolyName("Roof Wall 1");
    slope->Azimuth(180.0f);
    auto gable = std::make_unique<CRoofSurface>("Gable");
    // Half a millionth of a degree past upright must still count as a vertical gable, not as a
    // roof slope, and be written with a tilt of 90.
    gable->m_Angles = {90.0000005};
    // The polygon name is what the POLYGON keyword refers to. It is set by hand here because no
    // polygon writer runs before the surfaces in this test.
    gable->PolyName("Roof Wall 2");
    gable->GableX(3.0f);
    gable->GableY(4.0f);
    auto zone = std::make_unique<CRoofZone>();
    zone->Name("Attic Zone");
    zone->AddSurface(slope);
    shell.m_RoofZones.push_back(std::move(zone));
    space.m_RoofSurfaces.push_back(std::move(gable));
    above = "";
    CNvbSkylightPlacement placement;
    placement.m_SpaceCount = {1};
    placement.m_SpaceFirst = {0};
    placement.m_Width = {200};
    placement.m_Length = {200};
    placement.m_CentreX = {1001000};
    placement.m_CentreY = {1000000};
    // -1 points at no skylight object and no skylight type, so the entry relies on the shell's
    // values.
    placement.m_SkyltWiz = {-1};
    placement.m_SkyTypWiz = {-1};
    // These two lists tie the skylight to surface 0 of roof zone 0, the slope whose eave and tilt
    // its roof surface must follow.
    placement.m_Space = {0};
    placement.m_RoofSurface = {0};
    skylights = &placement;
    std::string bytes = Surfaces(space);
    // Cuts the output at the first roof, so the comparison covers only the gable that comes before
    // it.
    EXPECT_EQ(bytes.substr(0, bytes.find("\"Roof (G.C1")), Crlf("\"Gable (G.C1.E1)\" = EXTERIOR-WALL\n"
                                                                "   CONSTRUCTION     = \"S EWall Construction\"\n"
                                                                "   POLYGON          = \"Roof Wall 2\"\n"
                                                                "   AZIMUTH          = 0\n"
                                                                "   TILT             = 90\n"
                                                                "   SHADING-SURFACE  = YES\n"
                                                                "   X                = 3\n"
                                                                "   Y                = 4\n"
                                                                "   Z                = 12\n"
                                                                "   ..\n\n"));
    // Under a named space the skylights' roof surface runs along the eave.
    above = "Attc (T.1)";
    // Reset so that the gable is E1 again and the skylights' roof surface becomes E2. Its Z of 14
    // is the skylight roof height that Surfaces passes.
    counters.exterior = 1;
    bytes = Surfaces(space);
    EXPECT_NE(bytes.find(Crlf("\"Skylt Roof (G.C1.E2)\" = EXTERIOR-WALL\n"
                              "   CONSTRUCTION     = \"Skylt Roof Construction\"\n"
                              "   LOCATION         = TOP\n"
                              "   POLYGON          = \"Roof Wall 1\"\n"
                              "   AZIMUTH          = -0.005\n"
                              "   TILT             = 30\n"
                              "   X                = 0\n"
                              "   Y                = 0\n"
                              "   Z                = 14\n"
                              "   ..\n\n")),
              std::string::npos)
        << bytes;
}

// The south wall of a middle floor with one facet on it.
class WallWindows : public ShellSurfaces {
protected:
    void SetUp() override {
        ShellSurfaces::SetUp();
        // A middle floor leaves out the ground floor's own windows and any top-floor roof, so only
        // the wall and what it carries are written.
        floor.m_iKind = kFloorMiddle;
        shell.m_iWinGlassTypeOK[0] = 1;
        shell.m_sWinGlassTypeNames[0] = "Clear";
        // The facet has direction 0 and spans 0 to 100 along the south wall, so its windows belong
        // to the one valid segment.
        facet = facets.AddFacet(0, 0, 0, 100.0f, 10.0f, 0, 0, 100, 0, 0);
        record.m_pFacets = &facets;
        facetRecord = &record;
    }
    std::string Windows() {
        counters.exterior = 1;
        std::string bytes = Surfaces(Single(SouthWallOnly()));
        // A command ends in two dots, a line break and an empty line, 6 characters in all.
        // Everything up to the end of the first command, the wall, is cut off; if no end is found
        // the whole text comes back, so a failed comparison shows it.
        const std::size_t wall = bytes.find("..\r\n\r\n");
        return wall == std::string::npos ? bytes : bytes.substr(wall + 6);
    }
    CQzWizFacetList facets;
    CQzWizFacet* facet = nullptr;
    CVexlFacetRecord record;
};

TEST_F(WallWindows, PlacedWindowKeepsGlassInsideItsFrame) {
    Load(R"(OBJECT ShellWiz "S"
)");
    // 0.4 wide: a 2-inch frame leaves 0.0667 of glass, a 3-inch one none.
    facet->AddWindows(0, 3.0f, 5.0f, 2.0f, 0.4f, 10.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f);
    // The frame is given in inches: 2 / 12 = 0.1667 foot on each side. The glass moves in by that
    // much, X from 10 to 10.1667, and shrinks by twice as much, the height from 5 to 4.6667 and
    // the width from 0.4 to 0.0667.
    EXPECT_EQ(Windows(), Crlf("\"South Win (G.C1.E1.W1)\" = WINDOW\n"
                              "   GLASS-TYPE       = \"Clear\"\n"
                              "   X                = 10.1667\n"
                              "   Y                = 3.16667\n"
                              "   HEIGHT           = 4.66667\n"
                              "   WIDTH            = 0.0666667\n"
                              "   FRAME-WIDTH      = 0.166667\n"
                              "   ..\n\n"));
    // Two frames of 3 inches take 0.5 foot, more than the 0.4 there is, so the whole window is
    // left out.
    facet->m_Windows.front()->m_fFrameWidth = 3.0f;
    EXPECT_EQ(Windows(), "");
}

TEST_F(WallWindows, FacetObjectWithoutChildrenReplacesPlacedWindows) {
    Load(R"(OBJECT FacetWiz "F1"
  ParentZoneIdx = 0
  SegmentNumber = 0
OBJECT ShellWiz "S"
  MidAboveExtFacets[0] = @FacetWiz:"F1"
)");
    // A window is placed on the facet all the same. The empty result shows that a drawn facet
    // overrides the placement even when nothing is drawn on it.
    facet->AddWindows(0, 3.0f, 5.0f, 0.0f, 4.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f);
    EXPECT_EQ(Windows(), "");
}

TEST_F(WallWindows, DrawnGlassDoorOnTheGroundFloorOnly) {
    Load(R"(OBJECT FacetWiz "F1"
  ParentZoneIdx = 0
  SegmentNumber = 0
  CHILD WinWiz "W1"
    X = 10.0
    Y = 0.0
    Width = 3.0
    Height = 7.0
    FramePercent = 0.0
    FrameWidth = 0.0
    GlassTypeIdx = 0
    IsDoor = 1
    GroundFlrOnly = 1
OBJECT ShellWiz "S"
  GroundExtFacets[0] = @FacetWiz:"F1"
  MidAboveExtFacets[0] = @FacetWiz:"F1"
)");
    // The ground floor and the middle floor refer to the same facet object, so the door is missing
    // here only because it is marked for the ground floor.
    EXPECT_EQ(Windows(), "");
    floor.m_iKind = kFloorGround;
    // A glass door is still a WINDOW command; only its name differs, with Door and D1 instead of
    // Win and W1.
    EXPECT_EQ(Windows(), Crlf("\"South Door (G.C1.E1.D1)\" = WINDOW\n"
                              "   GLASS-TYPE       = \"Clear\"\n"
                              "   X                = 10\n"
                              "   Y                = 0\n"
                              "   HEIGHT           = 7\n"
                              "   WIDTH            = 3\n"
                              "   FRAME-WIDTH      = 0\n"
                              "   ..\n\n"));
}

// A roof zone's own walls: a slope, a gable, a soffit and a surface whose
// POLYGON was never written, the zone's floor 24 above the ground.
TEST_F(ShellSurfaces, RoofZoneWallsByTiltFromTheirFirstVertex) {
    Load(R"(OBJECT ShellWiz "S"
  RoofEmiss = 0.7
)");
    shell.m_NameAffix.m_strPrefix = "A-";
    CRoofZone zone;
    // Adds a surface with the same azimuth each time, so the cases differ in tilt, polygon name
    // and first vertex only. That vertex is the point from which X, Y and Z are written.
    auto add = [&](double tilt, const char* polygon, Roof3DPoint first) {
        auto* s = new CRoofSurface("s");
        s->m_Angles = {tilt};
        s->PolyName(polygon);
        s->Azimuth(90.0f);
        s->m_Vertices[0] = first;
        zone.AddSurface(s);
    };
    // The tilt picks the name and the construction: 30 degrees is a roof with the roof
    // construction, about 90 a gable and 180 a soffit, both with the wall construction.
    add(30.0, "RZ Wall 1", Roof3DPoint(0, 0, 24));
    add(90.0000005, "RZ Wall 2", Roof3DPoint(40, 0, 24));
    // Heights are written relative to the zone's floor at 24, so this vertex gives 23.5 - 24 =
    // -0.5 and the ones at 24 give 0.
    add(180.0, "RZ Wall 3", Roof3DPoint(40, 30, 23.5));
    add(30.0, "", Roof3DPoint(0, 30, 24));
    counters.exterior = 7;
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteRoofZoneSurfaces(f, shell, zone, " (RZ1", &counters.exterior, 24.0); });
    EXPECT_EQ(bytes, Crlf("\"A-Roof (RZ1.E7)\" = EXTERIOR-WALL\n"
                          "   CONSTRUCTION     = \"S Roof Construction\"\n"
                          "   POLYGON          = \"RZ Wall 1\"\n"
                          "   AZIMUTH          = 90\n"
                          "   TILT             = 30\n"
                          "   SHADING-SURFACE  = YES\n"
                          "   X                = 0\n"
                          "   Y                = 0\n"
                          "   Z                = 0\n"
                          "   OUTSIDE-EMISS    = 0.7\n"
                          "   ..\n\n"
                          "\"A-Gable (RZ1.E8)\" = EXTERIOR-WALL\n"
                          "   CONSTRUCTION     = \"S EWall Construction\"\n"
                          "   POLYGON          = \"RZ Wall 2\"\n"
                          "   AZIMUTH          = 90\n"
                          "   TILT             = 90\n"
                          "   SHADING-SURFACE  = YES\n"
                          "   X                = 40\n"
                          "   Y                = 0\n"
                          "   Z                = 0\n"
                          "   OUTSIDE-EMISS    = 0.7\n"
                          "   ..\n\n"
                          "\"A-Soffet (RZ1.E9)\" = EXTERIOR-WALL\n"
                          "   CONSTRUCTION     = \"S EWall Construction\"\n"
                          "   POLYGON          = \"RZ Wall 3\"\n"
                          "   AZIMUTH          = 90\n"
                          "   TILT             = 180\n"
                          "   SHADING-SURFACE  = YES\n"
                          "   X                = 40\n"
                          "   Y                = 30\n"
                          "   Z                = -0.5\n"
                          "   OUTSIDE-EMISS    = 0.7\n"
                          "   ..\n\n"));
    // Three of the four surfaces were written, 7 to 9. The one without a polygon name is skipped
    // and uses no number.
    EXPECT_EQ(counters.exterior, 10);
}

// A top-floor space wholly under the roof, with something named above it:
// its ceiling is left out only where its under-roof surfaces take its place,
// and names an attic floor only when that construction is written.
TEST_F(ShellSurfaces, CeilingUnderTheRoofLeftOnlyToUnderRoofSurfaces) {
    // Each case gives the construction expected for the ceiling. The plain ceiling needs no
    // layers, an R-value is enough, while an attic floor given by R-value alone is not written,
    // and the ceiling that would name it is left out.
    struct Case {
        const char* what;
        bool underRoofSurfaces;
        int attic;
        const char* atticLayers;
        const char* construction;  // null: no ceiling
    } cases[] = {
        {"no under-roof surfaces", false, 0, "", "S Ceilg Construction"},
        {"under-roof surfaces", true, 0, "", nullptr},
        {"attic floor by layers", false, 1, "  AFlrConsNumLayers = 1\n  AFlrConsRValue[0] = 19\n",
         "S AFlr Construction"},
        {"attic floor by R-value alone", false, 1, "  AFlrConsNumLayers = 0\n  AFlrConsRValue[0] = 19\n",
         nullptr},
    };
    for (const Case& c : cases) {
        Load(std::string("OBJECT ShellWiz \"S\"\n  CeilConsNumLayers = 0\n  CeilConsRValue[0] = 2\n") +
             c.atticLayers);
        CNvbZonePolygon& space = Single(SouthWallOnly());
        space.m_Segments[0].m_bValid = 0;
        // The whole ceiling lies under the roof, which is the condition for under-roof surfaces to
        // stand in for it.
        space.m_fPctCeilingUnderRoof = 100.0f;
        space.m_pCeiling = std::make_unique<CRoofSurface>("Ceiling");
        shell.m_iHasExposedRoof = 1;
        shell.m_iHasAttic = c.attic;
        shell.m_fPlenumHeight = 3.0f;
        // The shell outlives each case, so the zones are cleared to leave exactly one.
        shell.m_RoofZones.clear();
        shell.m_RoofZones.push_back(std::make_unique<CRoofZone>());
        shell.m_RoofZones.front()->Name("Roof Space 1");
        auto slope = std::make_unique<CRoofSurface>("Slope");
        slope->m_Angles = {30.0};
        // The pitched surface belongs to the space in every case, so a slope alone must not remove
        // the ceiling; only the interior roof surfaces added next may do so.
        space.m_RoofSurfaces.push_back(std::move(slope));
        if (c.underRoofSurfaces) space.m_IntRoofSurfaces.push_back(std::make_unique<CRoofSurface>("Under"));
        topFloor = 1;
        above = "Over";
        counters.interior = 1;
        const std::string bytes = Surfaces(space);
        // Leaves the loop body before the expected text is put together, because a null
        // construction cannot be joined to a string.
        if (!c.construction) {
            EXPECT_EQ(bytes.find("\"Ceiling ("), std::string::npos) << c.what << bytes;
            continue;
        }
        // A flat top: the pitched ceiling's polygon is not its shape.
        EXPECT_NE(bytes.find(Crlf(std::string("\"Ceiling (G.C1.I1)\" = INTERIOR-WALL\n   CONSTRUCTION     = \"") +
                                   c.construction + "\"\n   LOCATION         = TOP\n   NEXT-TO          = \"Over\"\n   ..\n")),
                  std::string::npos)
            << c.what << bytes;
    }
}

// A top-floor space with neither plenum nor attic meets the roof zone over it
// through its attic floor, or through an air wall when that construction is
// not written.
TEST_F(ShellSurfaces, TopSpaceMeetsTheRoofZoneThroughAWrittenAtticFloorOrAnAirWall) {
    // The two cases differ only in the number of layers. With none, the R-value does not count as
    // a written construction, and the space opens to the roof zone through an air wall, which
    // needs both the default construction and the AIR type.
    const struct {
        const char* layers;
        const char* top;
    } cases[] = {
        {"  AFlrConsNumLayers = 1\n  AFlrConsRValue[0] = 19\n",
         "   CONSTRUCTION     = \"S AFlr Construction\"\n"},
        {"  AFlrConsNumLayers = 0\n  AFlrConsRValue[0] = 19\n",
         "   CONSTRUCTION     = \"Default Air Wall Construction\"\n   INT-WALL-TYPE    = AIR\n"},
    };
    for (const auto& c : cases) {
        Load(std::string("OBJECT ShellWiz \"S\"\n") + c.layers);
        CNvbZonePolygon& space = Single(SouthWallOnly());
        space.m_Segments[0].m_bValid = 0;
        shell.m_iHasExposedRoof = 1;
        shell.m_RoofZones.clear();
        shell.m_RoofZones.push_back(std::make_unique<CRoofZone>());
        topFloor = 1;
        // The roof zone's name is passed as the space above and has to come back as the NEXT-TO in
        // both cases.
        above = "Roof Space 1";
        counters.interior = 1;
        EXPECT_EQ(Surfaces(space), Crlf(std::string("\"UnderRf (G.C1.I1)\" = INTERIOR-WALL\n") + c.top +
                                        "   LOCATION         = TOP\n   NEXT-TO          = \"Roof Space 1\"\n   ..\n\n"))
            << c.layers;
    }
}

}  // namespace
