// Zoning, shifted polygons, the roof zone, skylight placement and the
// simulation library over the three-shell fixture building.
#include <cmath>
#include <string>

#include "outside/norvik/tests/NorvikTest.h"
#include "platform/testing/TestSupport.h"

using namespace norvik_test;

namespace {

// Every test gets the three-shell building loaded anew, so a test may change the active shell or
// load another building without affecting the next. The usual path is to choose a shell with
// Nvx_SetActiveObjectIndex, call Zone to fill a list of polygons, and pass that list on to the
// shifting or skylight calls. The component number in shell is kept across later loads, which
// several tests rely on.
class NorvikGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        Load(FixtureFile("parts/three-shells.nvk"));
        shell = Comp("ShellWiz");
    }
    // The arguments are property numbers, not values: the zoning looks the values up in the
    // ShellWiz object that is active at the time. Choose the shell before calling this. It returns
    // 1 with the list filled, or 0 when the shell gives nothing to zone by.
    int Zone(CNvbZonePolygonList& spaces) {
        return Nvx_PerformZoning(spaces, Id("ShellWiz", "X"), Id("ShellWiz", "Y"), Id("ShellWiz", "Footprint"),
                                 Id("ShellWiz", "PerimDepth"), Id("ShellWiz", "MinSpaceArea"),
                                 Id("ShellWiz", "ZoningPattern"), 1, Id("ShellWiz", "NumFloorVertices"),
                                 Id("ShellWiz", "FloorVertX"), Id("ShellWiz", "FloorVertY"), 0, 1);
    }
    long shell = 0;
};

TEST_F(NorvikGeometry, RectangularZoningGivesTheFootprintFourPerimeterZonesAndACore) {
    CNvbZonePolygonList spaces;
    ASSERT_EQ(1, Zone(spaces));
    // The six entries are the footprint at 0, the four perimeter zones at 1 to 4 and the core at
    // 5. The size is asserted because the lines below index the list directly.
    ASSERT_EQ(6u, spaces.size());
    EXPECT_DOUBLE_EQ(8000.0, spaces[0]->m_dArea);
    // A perimeter depth of 15 is taken off both sides: 100 - 30 = 70 and 80 - 30 = 50.
    EXPECT_DOUBLE_EQ(70.0 * 50.0, spaces[5]->m_dArea);
    EXPECT_FLOAT_EQ(9.0f, spaces[1]->m_fSpaceHeight);  // FlrToFlr less the plenum
    EXPECT_FLOAT_EQ(3.0f, spaces[1]->m_fPlenumHeight);
    // Perimeter zones face south, east, north, west in turn.
    const int sectors[] = {8, 12, 0, 4};
    for (int z = 1; z <= 4; ++z) {
        EXPECT_EQ(1, spaces[z]->m_bPerimeter);
        // Columns number the spaces without the footprint, so the zone at list position 1 has
        // column 0.
        EXPECT_EQ(z - 1, spaces[z]->m_iColumn);
        EXPECT_EQ(sectors[z - 1], Nvx_AzimuthToOrientation(spaces[z]->m_dDirection)) << z;
    }
    EXPECT_EQ(0, spaces[5]->m_bPerimeter);
    // The south zone: its first segment exterior, the others meet east, core and west
    // (neighbours numbered among the spaces, the footprint not counted).
    const auto& south = spaces[1]->m_Segments;
    ASSERT_EQ(4u, south.size());
    EXPECT_EQ(1, south[0].m_bExterior);
    EXPECT_DOUBLE_EQ(100.0, south[0].m_dLength);
    EXPECT_DOUBLE_EQ(0.0, south[0].m_dAngle);
    EXPECT_EQ(0, south[1].m_bExterior);
    // Neighbour numbers are one less than list positions: 1 is the east zone at spaces[2], 4 the
    // core at spaces[5] and 3 the west zone at spaces[4].
    EXPECT_EQ(1, south[1].m_iNeighbour);
    EXPECT_EQ(4, south[2].m_iNeighbour);
    EXPECT_EQ(3, south[3].m_iNeighbour);
    for (const auto& s : spaces[5]->m_Segments) EXPECT_EQ(0, s.m_bExterior);

    CNvbShiftedPolygonList shifted;
    ASSERT_EQ(1, Nvx_ShiftSpacePolygons(spaces, shifted));
    ASSERT_EQ(6u, shifted.size());
    EXPECT_EQ(4, shifted[5]->m_iNumVertices);
    // A shifted polygon is stored relative to its own origin. The core starts at x = 15 and its
    // second corner is at 70 from there, which is 85 in the building.
    EXPECT_DOUBLE_EQ(15.0, shifted[5]->m_dOriginX);
    EXPECT_DOUBLE_EQ(70.0, shifted[5]->m_dX[1]);
}

TEST_F(NorvikGeometry, PolygonLinesZoneAsGivenAndAShellWithoutGeometryFails) {
    // The third shell is the one described by POLYGON lines. Zone reads whichever shell is active,
    // so this has to come first.
    ASSERT_EQ(1, Nvx_SetActiveObjectIndex(shell, 2, 0, 0));
    CNvbZonePolygonList spaces;
    ASSERT_EQ(1, Zone(spaces));
    ASSERT_EQ(3u, spaces.size());
    // The two spaces lie side by side and must name each other: the first has number 1 as its
    // neighbour and the second has number 0.
    EXPECT_EQ(1, spaces[1]->m_Segments[1].m_iNeighbour);
    EXPECT_EQ(0, spaces[2]->m_Segments[3].m_iNeighbour);

    // The FAIL line makes Nvx_ShiftSpacePolygons return 0 for as long as this building is loaded.
    // It does not touch the zoning, which is tested with the same text.
    ASSERT_EQ(1, NorvikStandIn_LoadText("OBJECT ShellWiz \"Bare\"\nFAIL Nvx_ShiftSpacePolygons\n"
                                        "OBJECT ShellWiz \"Sized\"\n  X = 60\n  Y = 40\n  PerimDepth = 10\n",
                                        "bare.nvk"));
    CNvbZonePolygonList none;
    EXPECT_EQ(0, Zone(none));
    // Without zoning lines the shell's own width, depth and perimeter depth zone it.
    ASSERT_EQ(1, Nvx_SetActiveObjectIndex(shell, 1, 0, 0));
    CNvbZonePolygonList sized;
    ASSERT_EQ(1, Zone(sized));
    ASSERT_EQ(6u, sized.size());
    // With a perimeter depth of 10, the 60 by 40 shell keeps a core of 60 - 20 = 40 by 40 - 20 =
    // 20.
    EXPECT_DOUBLE_EQ(40.0 * 20.0, sized[5]->m_dArea);
    CNvbShiftedPolygonList shifted;
    // The list passed in is the good one zoned from the earlier building, so the 0 can only come
    // from the FAIL line. The output list must then stay empty.
    EXPECT_EQ(0, Nvx_ShiftSpacePolygons(spaces, shifted));
    EXPECT_TRUE(shifted.empty());
}

TEST_F(NorvikGeometry, AnMLPolygonCarriesItsFlagsAndHeightsAndTheOthersTheShells) {
    // The polygon with column -1 is the footprint, and the two others split it at x = 20. The
    // values after ML are the base flag, the space height and the plenum height, all given before
    // the corners.
    ASSERT_EQ(1, NorvikStandIn_LoadText("OBJECT ShellWiz \"Atrium\"\n  FlrToFlr = 12\n  PlenumHeight = 2\n"
                                        "  POLYGON -1 0  0 0 40 0 40 20 0 20\n"
                                        "  POLYGON 0 1  0 0 20 0 20 20 0 20\n"
                                        "  POLYGON 1 1 ML 1 30 4  20 0 40 0 40 20 20 20\n",
                                        "atrium.nvk"))
        << NorvikStandIn_LastError();
    ASSERT_EQ(1, Nvx_SetActiveObjectIndex(shell, 0, 0, 0));
    CNvbZonePolygonList spaces;
    ASSERT_EQ(1, Zone(spaces));
    ASSERT_EQ(3u, spaces.size());
    EXPECT_EQ(0, spaces[1]->m_bMultiLevel);
    // Without ML values the heights come from the shell: 12 floor to floor less a plenum of 2
    // leaves 10.
    EXPECT_FLOAT_EQ(10.0f, spaces[1]->m_fSpaceHeight);
    EXPECT_FLOAT_EQ(2.0f, spaces[1]->m_fPlenumHeight);
    EXPECT_EQ(1, spaces[2]->m_bMultiLevel);
    EXPECT_EQ(1, spaces[2]->m_bMultiLevelBase);
    EXPECT_FLOAT_EQ(30.0f, spaces[2]->m_fSpaceHeight);
    EXPECT_FLOAT_EQ(4.0f, spaces[2]->m_fPlenumHeight);
    // Segment 3 closes the polygon from (20, 20) back to (20, 0), the edge shared with space 0. If
    // any ML value were taken for a corner, the edges would no longer meet and the neighbour would
    // be lost.
    EXPECT_EQ(0, spaces[2]->m_Segments[3].m_iNeighbour);  // its corners are read past the ML values
}

TEST_F(NorvikGeometry, APolygonCarriesTheSupplyAndReturnPlenumFlagsItIsGiven) {
    // The second space has both groups, PLENUMS before ML, and the last has neither, so flags
    // carried over from one line to the next would show up there.
    ASSERT_EQ(1, NorvikStandIn_LoadText("OBJECT ShellWiz \"Wing\"\n  FlrToFlr = 12\n  PlenumHeight = 2\n"
                                        "  POLYGON -1 0  0 0 60 0 60 20 0 20\n"
                                        "  POLYGON 0 1 PLENUMS 1 0  0 0 20 0 20 20 0 20\n"
                                        "  POLYGON 1 1 PLENUMS 0 1 ML 0 30 4  20 0 40 0 40 20 20 20\n"
                                        "  POLYGON 2 1  40 0 60 0 60 20 40 20\n",
                                        "wing.nvk"))
        << NorvikStandIn_LastError();
    ASSERT_EQ(1, Nvx_SetActiveObjectIndex(shell, 0, 0, 0));
    CNvbZonePolygonList spaces;
    ASSERT_EQ(1, Zone(spaces));
    ASSERT_EQ(4u, spaces.size());
    const int expected[3][3] = {{1, 0, 0}, {0, 1, 1}, {0, 0, 0}};  // supply, return, multi-level
    for (int i = 0; i < 3; ++i) {
        // The + 1 steps over the footprint, which has no row in the table.
        EXPECT_EQ(expected[i][0], spaces[i + 1]->m_iSupplyPlenum) << i;
        EXPECT_EQ(expected[i][1], spaces[i + 1]->m_iReturnPlenum) << i;
        EXPECT_EQ(expected[i][2], spaces[i + 1]->m_bMultiLevel) << i;
    }
    EXPECT_FLOAT_EQ(30.0f, spaces[2]->m_fSpaceHeight);
    EXPECT_EQ(0, spaces[2]->m_Segments[3].m_iNeighbour);  // its corners are read past both groups
}

TEST_F(NorvikGeometry, RoofZoneIsAGableRoofWithItsEdgesAndAreas) {
    int error = 0, flag = 0;
    const long roofComp = Comp("RoofZone");
    ASSERT_EQ(1.0, Nvx_GetNumChildren(shell, 0, 0, roofComp, 0));
    const int roof = Nvx_GetChildObjectIndex(shell, roofComp, error, flag, 1, 0, 0, 0);
    ASSERT_GE(roof, 0);
    CRoofZone zone("Roof Space 1");
    // Starting from 5 shows that the roof's 8000 is added to the total and does not replace it.
    double total = 5.0;
    std::string messages;
    ASSERT_EQ(1, zone.PopulateFromNorvik(roof, messages, total));
    EXPECT_DOUBLE_EQ(8005.0, total);
    EXPECT_EQ("Roof Space 1", zone.Name());
    ASSERT_EQ(4, zone.NumSurfaces());
    ASSERT_EQ(4, zone.NumEdgeVertices());
    EXPECT_DOUBLE_EQ(100.0, zone.GetEdgeVertex(1).x);
    // Four vertices have indexes 0 to 3. Both 4 and -1 lie outside them and must read as zero
    // coordinates instead of reaching past the array.
    EXPECT_DOUBLE_EQ(0.0, zone.GetEdgeVertex(4).x);
    EXPECT_DOUBLE_EQ(0.0, zone.GetEdgeVertex(-1).z);
    // The peak height counts from below the roof, so it is 34 although the roof itself rises only
    // 10. The volume and the gable areas use the rise alone.
    EXPECT_DOUBLE_EQ(34.0, zone.GetPeakHeight());
    // The cross-section is a triangle of 80 * 10 / 2 = 400, and along the length of 100 that makes
    // 40000.
    EXPECT_DOUBLE_EQ(100.0 * 80.0 * 10.0 / 2.0, zone.GetVolumeUnderRoofZone());
    EXPECT_DOUBLE_EQ(2 * 80.0 * 10.0 / 2.0, zone.GetSumOfGableAreas());
    const CRoofSurface* south = zone.GetSurface(0);
    EXPECT_DOUBLE_EQ(100.0, south->GetVertex(1).x);
    // A surface keeps only the two ends of its edge as vertices, so index 2 is already outside and
    // reads as 0. The full outline is in the polygon vertices below.
    EXPECT_DOUBLE_EQ(0.0, south->GetVertex(2).x);
    // Its polygon lies in its own plane: 100 along the eave, the slope's length up.
    ASSERT_EQ(4, south->NumPolyVertices());
    EXPECT_NEAR(100.0, south->GetPolyVertex(2).x, 1e-9);
    // The slope covers half the depth, 40, while rising 10, so its length is about 41.23. That is
    // longer than its plan depth, which would be the result if the polygon were merely projected
    // onto the ground.
    EXPECT_NEAR(std::hypot(40.0, 10.0), south->GetPolyVertex(2).y, 1e-9);
    const CRoofSurface* east = zone.GetSurface(1);
    ASSERT_EQ(3, east->NumPolyVertices());
    EXPECT_NEAR(40.0, east->GetPolyVertex(2).x, 1e-9);  // the gable's apex
    EXPECT_NEAR(10.0, east->GetPolyVertex(2).y, 1e-9);
    EXPECT_DOUBLE_EQ(400.0, east->GableArea());
    // The slope's tilt is about 14.04 degrees, and the upright gable below has 90. Reading with
    // at() makes an empty list of angles throw rather than return garbage.
    EXPECT_NEAR(std::atan2(10.0, 40.0) * 180 / M_PI, south->m_Angles.at(0), 1e-9);
    EXPECT_DOUBLE_EQ(90.0, zone.GetSurface(1)->m_Angles.at(0));
    EXPECT_DOUBLE_EQ(0.0, Nvx_CalcVexlAngle(south->GetVertex(0), south->GetVertex(1)));
    // A RoofZone without ROOF geometry fails, and so does a FAIL line.
    CRoofZone bare("Roof Space 2");
    // The next RoofZone object has no geometry of its own. A failed call must leave the zone
    // without surfaces, so the caller never sees half a roof.
    EXPECT_EQ(0, bare.PopulateFromNorvik(roof + 1, messages, total));
    EXPECT_EQ(0, bare.NumSurfaces());
}

TEST_F(NorvikGeometry, SpacesUnderTheRoofZoneLeaveTheRoofToIt) {
    // The office's roof zone spans its whole footprint; the slopes and gables
    // are the roof zone's alone, so no space reaches into the roof.
    ASSERT_EQ(1.0, Nvx_GetNumChildren(shell, 0, 0, Comp("RoofZone"), 0));
    CNvbZonePolygonList spaces;
    ASSERT_EQ(1, Zone(spaces));
    ASSERT_EQ(6u, spaces.size());
    // The loop begins at 0, so the footprint is held to the same rule as the spaces.
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        const CNvbZonePolygon& space = *spaces[i];
        EXPECT_TRUE(space.m_RoofSurfaces.empty()) << i;
        EXPECT_TRUE(space.m_RoofPlenumSurfaces.empty()) << i;
        EXPECT_TRUE(space.m_IntPlenumSurfaces.empty()) << i;
        EXPECT_TRUE(space.m_IntRoofSurfaces.empty()) << i;
        EXPECT_FALSE(space.m_pCeiling) << i;
        EXPECT_EQ(0.0, space.m_dRoofPitch) << i;
        EXPECT_EQ(0.0f, space.m_fPctCeilingUnderRoof) << i;
    }
}

// The fourteen arrays, compared one by one so that a failure names the array.
void ExpectPlacement(const CNvbSkylightPlacement& expected, const CNvbSkylightPlacement& actual) {
    EXPECT_EQ(expected.m_SpaceCount, actual.m_SpaceCount);
    EXPECT_EQ(expected.m_SpaceFirst, actual.m_SpaceFirst);
    EXPECT_EQ(expected.m_Width, actual.m_Width);
    EXPECT_EQ(expected.m_Length, actual.m_Length);
    EXPECT_EQ(expected.m_Reserved1, actual.m_Reserved1);
    EXPECT_EQ(expected.m_Reserved2, actual.m_Reserved2);
    EXPECT_EQ(expected.m_OriginX, actual.m_OriginX);
    EXPECT_EQ(expected.m_OriginY, actual.m_OriginY);
    EXPECT_EQ(expected.m_CentreX, actual.m_CentreX);
    EXPECT_EQ(expected.m_CentreY, actual.m_CentreY);
    EXPECT_EQ(expected.m_SkyltWiz, actual.m_SkyltWiz);
    EXPECT_EQ(expected.m_SkyTypWiz, actual.m_SkyTypWiz);
    EXPECT_EQ(expected.m_Space, actual.m_Space);
    EXPECT_EQ(expected.m_RoofSurface, actual.m_RoofSurface);
}

// These tests use the same building and zoning helper as the geometry tests and add the steps that
// lead to a skylight placement.
class NorvikSkylights : public NorvikGeometry {
protected:
    int Position(CNvbSkylightPlacement& placement) {
        CNvbZonePolygonList spaces;
        CNvbShiftedPolygonList shifted;
        // The zoning has to run first because shifting works on its list. A failure here returns
        // -1, so tests that expect 0 from the positioning are not satisfied by a shell that could
        // not be zoned.
        if (Zone(spaces) != 1 || Nvx_ShiftSpacePolygons(spaces, shifted) != 1) return -1;
        // The geometry holds only pointers to the two local lists, so both must live until the
        // positioning call has returned.
        CNvbSkylightGeometry geometry{&spaces, &shifted};
        std::string messages;
        return Nvx_PositionSkylights(geometry, placement, Id("ShellWiz", "SkyltZones"), Id("ShellWiz", "SkyltCoverage"),
                                     Id("ShellWiz", "Dimensions"), 1, Id("ShellWiz", "DebugSkyPosToLog"),
                                     Id("ShellWiz", "SkyltOption"), 1, messages);
    }
};

// The office's zoning list is the footprint, the south, east, north and west
// zones and the core (origin 15, 15); its core has two 4 ft skylights, its
// south zone (origin 0, 0) one of 3 ft. Entry i of the per-space arrays
// belongs to the polygon at position i + 1, the number the surface writer
// is given for the space.
TEST_F(NorvikSkylights, PlacementFollowsTheZoningListFootprintIncluded) {
    EXPECT_EQ(0, Nvx_GetCustomSkyltFlags());
    EXPECT_EQ(1, Nvx_GetPitchedRoof());
    CNvbSkylightPlacement placement;
    ASSERT_EQ(1, Position(placement));
    CNvbSkylightPlacement expected;
    expected.m_SpaceCount = {0, 1, 0, 0, 0, 2};
    // This is the index of a space's first skylight in the per-skylight arrays. The south zone
    // starts at 0 and the core at 1, after the south zone's single skylight. A 0 means nothing
    // where the count is 0.
    expected.m_SpaceFirst = {0, 0, 0, 0, 0, 1};
    // Sizes and origins are whole hundredths of a foot: 3 ft is 300, and the core's origin of 15
    // ft is 1500.
    expected.m_Width = {0, 300, 0, 0, 0, 400};
    expected.m_Length = {0, 300, 0, 0, 0, 400};
    expected.m_Reserved1 = {0, 0, 0};
    expected.m_Reserved2 = {0, 0, 0};
    expected.m_OriginX = {0, 0, 0, 0, 0, 1500};
    expected.m_OriginY = {0, 0, 0, 0, 0, 1500};
    expected.m_CentreX = {1005000, 1004000, 1006000};
    expected.m_CentreY = {1000800, 1004000, 1004000};
    expected.m_SkyltWiz = {0, 0, 0};
    expected.m_SkyTypWiz = {0, 0, 0};
    // There is one entry for each of the three skylights, giving its space's position in the
    // zoning list: one in the south zone at 1, two in the core at 5.
    expected.m_Space = {1, 5, 5};
    expected.m_RoofSurface = {0, 0, 0};
    ExpectPlacement(expected, placement);

    // Per skylight (custom, or on roof surfaces, whose writer reads each
    // skylight's size): its own size, and the origin of the space it lies in.
    expected.m_Width = {300, 400, 400};
    expected.m_Length = {300, 400, 400};
    expected.m_OriginX = {0, 1500, 1500};
    expected.m_OriginY = {0, 1500, 1500};
    CNvbSkylightPlacement own;
    ASSERT_EQ(1, Nvx_PositionCustomSkylights(own));
    ExpectPlacement(expected, own);

    const std::string path = FixtureFile("parts/three-shells.nvk");
    std::string text = testing_support::ReadFile(path);
    // The 13 characters are the exact length of the text replaced. If the fixture no longer has
    // this line, find returns npos and replace throws, so the test cannot pass on an unchanged
    // building.
    text.replace(text.find("SKYLIGHTS 0 1"), 13, "SKYLIGHTS 1 1");
    ASSERT_EQ(1, NorvikStandIn_LoadText(text.c_str(), path.c_str())) << NorvikStandIn_LastError();
    CNvbSkylightPlacement onRoof;
    ASSERT_EQ(1, Position(onRoof));
    ExpectPlacement(expected, onRoof);
}

TEST_F(NorvikSkylights, ASkylightOutsideEverySpaceFailsThePositioning) {
    struct Case {
        const char* what;
        const char* shell;
    };
    // A rectangle zones into six polygons, and SKYLIGHT lines number them from 1 with the
    // footprint first. Spaces are therefore 2 to 6, which makes 1 and 7 the two nearest wrong
    // numbers.
    const char* rect = "  ZONING RECT 40 30 10\n";
    const char* hall = "  POLYGON 0 0  0 0 40 0 40 30 0 30\n";
    const Case cases[] = {{"on the footprint", "  SKYLIGHT 1 20 15 2 2 0 0 0\n"},
                          {"past the last space", "  SKYLIGHT 7 20 15 2 2 0 0 0\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mode 3 goes through the custom call, which takes no zoning lists, and mode 0 through the
        // ordinary one. Both must refuse the same skylights.
        for (const int mode : {0, 3}) {
            const std::string text = "OBJECT ShellWiz \"Hall\"\n" + std::string(rect) + "  SKYLIGHTS " +
                                     std::to_string(mode) + " 0\n" + c.shell;
            ASSERT_EQ(1, NorvikStandIn_LoadText(text.c_str(), "hall.nvk")) << NorvikStandIn_LastError();
            CNvbSkylightPlacement placement;
            EXPECT_EQ(0, mode == 3 ? Nvx_PositionCustomSkylights(placement) : Position(placement)) << mode;
            // A refused placement leaves the arrays empty, including entries for skylights that
            // come before the bad one.
            EXPECT_TRUE(placement.m_SpaceCount.empty()) << mode;
        }
    }
    // A single polygon is the space itself: its number is 1.
    ASSERT_EQ(1, NorvikStandIn_LoadText(
                     ("OBJECT ShellWiz \"Hall\"\n" + std::string(hall) + "  SKYLIGHT 1 20 15 2 2 0 0 0\n").c_str(),
                     "hall.nvk"));
    CNvbSkylightPlacement placement;
    ASSERT_EQ(1, Position(placement));
    EXPECT_EQ(placement.m_SpaceCount, (std::vector<std::int16_t>{1}));
    // The number 1 in the SKYLIGHT line becomes index 0 in the record.
    EXPECT_EQ(placement.m_Space, (std::vector<std::int16_t>{0}));
}

TEST_F(NorvikGeometry, SimulationLibraryItemsAndCurvesByName) {
    const long id = Id("HVACWiz", "Lib_HP_Name");
    CBSLib_Library* lib = Nvx_GetNvbSimLibrary("Compact Heat Pumps");
    ASSERT_NE(nullptr, lib);
    EXPECT_EQ(nullptr, Nvx_GetNvbSimLibrary("Tall Chillers"));
    EXPECT_EQ(1, Nvx_NvbSimLibraryItemExists("Compact Heat Pumps", "CHP-36", id));
    EXPECT_EQ(0, Nvx_NvbSimLibraryItemExists("Compact Heat Pumps", "CHP-99", id));
    CBSLib_Item* item = Nvx_GetNvbSimLibraryItem("Compact Heat Pumps", "CHP-36", id);
    ASSERT_NE(nullptr, item);
    // An item's values run parallel to the library's property types: m_Values[i] is the value of
    // the property in m_Types[i]. The lines below rely on this when they use one index for both.
    ASSERT_EQ(lib->m_Types.size(), item->m_Values.size());
    EXPECT_EQ("COOLING-EIR", lib->m_Types[1]->m_sKeyword);
    EXPECT_EQ(2, item->m_Values[1]->m_iKind);
    EXPECT_FLOAT_EQ(0.31f, item->m_Values[1]->m_fValue);
    EXPECT_EQ(3, item->m_Values[2]->m_iKind);
    EXPECT_EQ(1, lib->m_Types[3]->m_iCapacity);
    EXPECT_EQ(1, item->m_Values[3]->m_iKind);

    CBSLib_Library* curves = nullptr;
    // The search is not told which library to look in. It reports the library where it found the
    // item through the last argument.
    CBSLib_Item* curve = Nvx_GetNvbSimLibraryItemByTypeAndName("Curve", 0, "CHP Cool EIR fT", "NAME", curves);
    ASSERT_NE(nullptr, curve);
    ASSERT_NE(nullptr, curves);
    EXPECT_EQ("Curves", curves->m_sName);
    EXPECT_EQ("COEFFICIENTS[2]", curves->m_Types[3]->m_sKeyword);
    EXPECT_EQ(nullptr, Nvx_GetNvbSimLibraryItemByTypeAndName("Curve", 0, "No Curve", "NAME", curves));
}

TEST_F(NorvikGeometry, DumpsWriteFiles) {
    // The files go to the build folder, so the source folder stays as it was.
    const std::string base = std::string(TEST_BINARY_DIR) + "/three-shells";
    EXPECT_EQ(1, Nvx_WriteProjectFile((base + "Qz2D2-0").c_str()));
    EXPECT_EQ(1, DumpNvb_SkylightData((base + "Qz2D3-0").c_str()));
    EXPECT_EQ(0, Nvx_WriteProjectFile("/nonexistent-folder/x"));
    // The recorded arguments are kept as text, in parentheses and with strings in quotes, exactly
    // as passed in the call.
    EXPECT_EQ("(\"" + base + "Qz2D3-0\")", std::string(NorvikStandIn_LastArguments("DumpNvb_SkylightData")));
}

TEST(NorvikFixtures, TheReferenceBuildingLoads) {
    Load(FixtureFile("reference.nvk"));
    EXPECT_EQ(1, Nvx_GetNumObjects(Comp("ShellWiz"), 0, 0));
    EXPECT_EQ(1, Nvx_GetNumObjects(Comp("HVACWiz"), 0, 0));
    EXPECT_EQ(1, Nvx_GetNumObjects(Comp("ERateWiz"), 0, 0));
    long floors = 0;
    EXPECT_EQ(1, Nvx_SetDataInteger(Id("ShellWiz", "FlrsAboveGrade"), floors, 0, -1, -1, 0, 0));
    EXPECT_EQ(2, floors);
    // The expected value is 0, so starting from -1 proves that the call wrote it.
    long supPlenum = -1;
    EXPECT_EQ(1, Nvx_SetDataInteger(Id("ShellWiz", "ZoneHasSupPlenum[201]"), supPlenum, 0, -1, -1, 0, 0));
    EXPECT_EQ(0, supPlenum);
}

}  // namespace
