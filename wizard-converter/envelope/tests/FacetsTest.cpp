/*
 * Checks how the outer walls of a building become facets and how doors and windows are laid out on
 * them. Wall segments give facets with a direction, and each direction keeps a list of facets
 * sorted by remaining width. Doors are added to a facet and then positioned, after which ground
 * floor windows are copied from the facet's windows and fitted around the door block. The door
 * block must be positioned before that fitting, because its start and end decide where a window is
 * cut. Pointers in the direction lists refer to facets owned by the facet list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

const double kPi = std::acos(-1.0);

// Sets the end point as if the wall began at the origin, so that length, angle and coordinates
// agree. Passing 0 for valid makes a segment that facet creation has to skip.
CNvbWallSegment Segment(double angle, double length, int valid = 1) {
    CNvbWallSegment s;
    s.m_dAngle = angle;
    s.m_dLength = length;
    s.m_dX2 = length * std::cos(angle);
    s.m_dY2 = length * std::sin(angle);
    s.m_bValid = valid;
    s.m_bExterior = 1;
    return s;
}

std::unique_ptr<CNvbZonePolygon> Polygon(std::vector<CNvbWallSegment> segments) {
    auto p = std::make_unique<CNvbZonePolygon>();
    p->m_Segments = std::move(segments);
    return p;
}

class Facets : public EnvelopeBuilding {};

TEST_F(Facets, FootprintAnglesGiveDirections) {
    Load("OBJECT ShellWiz \"S\"\n  Footprint = 0\n  FlrToCeiling = 10\n");
    CNvbZonePolygonList spaces;
    // Four walls of a rectangle, followed by a segment marked invalid. The last one must yield no
    // facet, which is why four are expected from five segments.
    spaces.push_back(Polygon({Segment(0, 40), Segment(kPi / 2, 20), Segment(kPi, 40), Segment(-kPi / 2, 20),
                              Segment(0.5, 5, 0)}));
    CQzWizFacetList facets;
    EXPECT_EQ(Fmk_CreateFacets(&spaces, &facets), 0);
    ASSERT_EQ(facets.m_Facets.size(), 4u);
    // For this footprint, angle 0 gives direction 0, a positive angle below pi gives 1 and a
    // negative angle gives 2. Exactly pi fits none of these and gives -1.
    const int directions[4] = {0, 1, -1, 2};
    for (int i = 0; i < 4; ++i) {
        const CQzWizFacet& f = *facets.m_Facets[static_cast<size_t>(i)];
        EXPECT_EQ(f.m_nFloor, 0);
        EXPECT_EQ(f.m_nSegment, i);
        EXPECT_EQ(f.m_nDirection, directions[i]) << i;
        EXPECT_FLOAT_EQ(f.m_fHeight, 10.0f);
        EXPECT_FLOAT_EQ(f.m_fRemainingWidth, f.m_fWidth);
    }
    // The segment at exactly pi stays a facet in no direction list.
    EXPECT_EQ(facets.m_DirectionLists[0].m_Facets.size() + facets.m_DirectionLists[1].m_Facets.size() +
                  facets.m_DirectionLists[2].m_Facets.size(),
              3u);
    EXPECT_FLOAT_EQ(facets.m_DirectionLists[1].m_fTotalWidth, 20.0f);
    // Facets are looked up by floor and segment number. Segment 4 was the invalid one, so the next
    // lookup returns null and a caller has to allow for that.
    EXPECT_EQ(facets.GetFacet(0, 3), facets.m_Facets[3].get());
    EXPECT_EQ(facets.GetFacet(0, 4), nullptr);
}

TEST_F(Facets, DirectionRulesPerFootprint) {
    Load("OBJECT ShellWiz \"S\"\n");
    // Half of the 0.000001 tolerance, so an angle off by this much still counts as equal to 0 or
    // pi. The 0.00001 used for footprint 5 is ten times the tolerance and no longer matches.
    const double e = 0.0000005;
    const struct {
        int footprint;
        double angle;
        int direction;
    } cases[] = {
        {0, 0.0, 0}, {0, e, 0}, {0, kPi, -1}, {0, 3.0, 1}, {0, -0.1, 2},
        {2, 0.0, 1}, {2, kPi - e, 0}, {2, 1.0, 2}, {2, 4.0, 3},
        {7, kPi / 2, 2}, {7, 3 * kPi / 2, 3}, {7, 2.0, 4}, {7, 1.0, -1},
        {5, kPi, 0}, {5, kPi / 2 + 0.00001, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FacetDirection(c.footprint, c.angle, 0), c.direction) << c.footprint << " " << c.angle;
    EXPECT_EQ(IsNearlyEqual(1.0, 1.0000011), 0);
    EXPECT_EQ(IsNearlyEqual(1.0, 1.0000009), 1);
    // The comparison is strict: a difference of exactly 0.5 is not within a tolerance of 0.5.
    EXPECT_EQ(IsWithinTolerance(1.0, 1.5, 0.5), 0);
}

TEST_F(Facets, Footprint999TakesTheReferenceSegmentsIndexes) {
    Load("OBJECT ShellWiz \"S\"\n  Footprint = 999\n  FlrToCeiling = 9\n  EWallDirIndex[0] = 3 1 4 7\n");
    CNvbZonePolygonList spaces;
    // The first polygon serves as the reference outline and yields no facets itself. The five
    // facets come from the four segments of the second polygon and the single one of the third.
    spaces.push_back(Polygon({Segment(0, 40), Segment(kPi / 2, 20), Segment(kPi, 40), Segment(3 * kPi / 2, 20)}));
    // The first matches the footprint's segment 2 within 0.0087; the second
    // matches none and uses its own index; a database index past the five
    // lists gives no direction.
    spaces.push_back(
        Polygon({Segment(kPi + 0.008, 10), Segment(0.3, 10), Segment(0.1, 10), Segment(3 * kPi / 2 + 0.001, 10)}));
    auto ml = Polygon({Segment(kPi / 2 - 0.005, 12)});
    ml->m_bMultiLevel = 1;
    ml->m_fSpaceHeight = 14;
    ml->m_fFloorZ = 2;
    ml->m_fPlenumHeight = 3;
    spaces.push_back(std::move(ml));
    CQzWizFacetList facets;
    CreateFacets(&spaces, &facets);
    ASSERT_EQ(facets.m_Facets.size(), 5u);
    // The angle is 0.008 from pi, so it matches reference segment 2, and EWallDirIndex[2] = 4 is
    // used directly as the direction.
    EXPECT_EQ(facets.m_Facets[0]->m_nDirection, 4);
    // The angle 0.3 is far from each reference angle, so the segment's own index 1 is used, and
    // EWallDirIndex[1] is 1.
    EXPECT_EQ(facets.m_Facets[1]->m_nDirection, 1);
    EXPECT_EQ(facets.m_Facets[2]->m_nDirection, 4);  // own index 2
    // It matches reference segment 3, whose database value is 7. The lists run from 0 to 4, so the
    // facet is kept with -1 instead of indexing past them.
    EXPECT_EQ(facets.m_Facets[3]->m_nDirection, -1);
    EXPECT_FLOAT_EQ(facets.m_Facets[3]->m_fHeight, 9.0f);
    EXPECT_EQ(facets.m_Facets[4]->m_nFloor, 1);
    EXPECT_EQ(facets.m_Facets[4]->m_nDirection, 1);
    EXPECT_EQ(facets.m_Facets[4]->m_bMLSpace, 1);
    // A multi-level space has a height of its own: 14 + 2 - 3 = 13 from space height, floor level
    // and plenum, where the other facets take the shell's 9.
    EXPECT_FLOAT_EQ(facets.m_Facets[4]->m_fHeight, 13.0f);
    EXPECT_EQ(facets.m_DirectionLists[4].m_Facets.size(), 2u);
}

TEST_F(Facets, InvalidFootprintShowsAMessageAndLeavesNoFacets) {
    Load("OBJECT ShellWiz \"S\"\n  Footprint = 12\n");
    auto& sink = testing_support::Messages();
    // The message sink is shared between tests, so texts left by an earlier one would spoil the
    // exact comparison at the end.
    sink.Clear();
    CNvbZonePolygonList spaces;
    spaces.push_back(Polygon({Segment(0, 40)}));
    CQzWizFacetList facets;
    // A facet left from before. It shows that the list is emptied even when the footprint is
    // refused, so no stale facets survive a failed call.
    facets.AddFacet(0, 0, 0, 5, 10, 0, 0, 5, 0, 0);
    EXPECT_EQ(CreateFacets(&spaces, &facets), 0);
    EXPECT_TRUE(facets.m_Facets.empty());
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Error in CreateFacets():  Invalid Footprint."});
}

TEST(FacetLists, EqualWidthsListTheNewestFirstAndReorganizeByRemainingWidth) {
    CQzWizFacetList facets;
    CQzWizFacet* a = facets.AddFacet(0, 0, 0, 10, 10, 0, 0, 10, 0, 0);
    CQzWizFacet* b = facets.AddFacet(0, 1, 0, 30, 10, 0, 0, 0, 30, 0);
    CQzWizFacet* c = facets.AddFacet(0, 2, 0, 10, 10, 0, 0, 0, 0, 0);
    auto& list = facets.m_DirectionLists[0];
    for (auto* f : {a, b, c}) list.AddFacet(f);
    // A null facet is refused with 0 and changes neither the list nor its total width, as the next
    // two checks confirm.
    EXPECT_EQ(list.AddFacet(nullptr), 0);
    // Narrowest first. c has the same width as a and was added later, so it goes in front of it.
    EXPECT_EQ(list.m_Facets, (std::vector<CQzWizFacet*>{c, a, b}));
    EXPECT_FLOAT_EQ(list.m_fTotalWidth, 50.0f);
    // Changing the remaining width does not move the facet by itself. The order and the total stay
    // out of date until the lists are reorganized, which then gives 4 + 10 + 10 = 24.
    b->m_fRemainingWidth = 4;
    facets.ReOrganizeDirectionalFacets();
    EXPECT_EQ(list.m_Facets, (std::vector<CQzWizFacet*>{b, c, a}));
    EXPECT_FLOAT_EQ(list.m_fTotalWidth, 24.0f);
    facets.ResetRemainingWidths();
    EXPECT_FLOAT_EQ(b->m_fRemainingWidth, 30.0f);
}

TEST(FacetLists, DoorsAreCentredAndShrunkWhenTheyOverfill) {
    CQzWizFacetList facets;
    CQzWizFacet* wide = facets.AddFacet(0, 0, 0, 30, 10, 0, 0, 30, 0, 0);
    CQzWizFacet* narrow = facets.AddFacet(0, 1, 0, 10, 10, 0, 0, 10, 0, 0);
    CQzWizFacet* none = facets.AddFacet(0, 2, 0, 0, 10, 0, 0, 0, 0, 0);
    // The seventh argument is the number of doors. With 0 nothing is added and null comes back, so
    // the result must be checked before use.
    EXPECT_EQ(wide->AddDoors(0, 1, 7, 3, 0, 0, 0, 0, 0), nullptr);
    wide->AddDoors(0, 3, 7, 3, 0, 0, 1, 0, 0);
    narrow->AddDoors(1, 1, 8, 6, 0, 0, 2, 0, 0);
    narrow->AddDoors(2, 4, 6, 6, 0, 0, 0, 0, 0);
    none->AddDoors(1, 3, 8, 6, 0, 0, 1, 0, 0);
    facets.PositionAllDoors();
    // The block of doors is centred: (30 - 3) / 2 = 13.5, and it ends 3 feet later. Type 3 counts
    // as glass, which gives 7 x 3 = 21 square feet.
    EXPECT_FLOAT_EQ(wide->m_fDoorStart, 13.5f);
    EXPECT_FLOAT_EQ(wide->m_fDoorEnd, 16.5f);
    EXPECT_FLOAT_EQ(wide->m_fGlassDoorArea, 21.0f);
    // 12 feet of doors on 10: each narrows by 1 + (-2 / 10).
    EXPECT_FLOAT_EQ(narrow->m_fDoorStart, 0.0f);
    EXPECT_FLOAT_EQ(narrow->m_Doors[1]->m_fWidth, 4.8f);
    EXPECT_FLOAT_EQ(narrow->m_Doors[1]->m_fX, 4.8f);
    EXPECT_FLOAT_EQ(narrow->m_fDoorEnd, 9.6f);
    EXPECT_FLOAT_EQ(narrow->m_fMaxDoorHeight, 8.0f);
    EXPECT_FLOAT_EQ(narrow->m_fGlassDoorArea, 0.0f);
    // A facet of no width keeps no door width (no NaN positions).
    EXPECT_FLOAT_EQ(none->m_Doors[0]->m_fWidth, 0.0f);
    EXPECT_FLOAT_EQ(none->m_fDoorEnd, 0.0f);
}

TEST(FacetLists, WindowsSpreadWithEqualGaps) {
    CQzWizFacetList facets;
    CQzWizFacet* f = facets.AddFacet(0, 0, 0, 20, 10, 0, 0, 20, 0, 0);
    f->AddWindows(0, 3, 5, 0, 4, 0, 0, 0, 0, 0, 0);
    f->AddWindows(0, 3, 5, 0, 4, 0, 0, 0, 0, 0, 0);
    facets.PositionAllWindows();
    // Two windows of 4 feet on 20 leave 12, shared by three gaps of 4. The second window starts at
    // 4 + 4 + 4 = 12.
    EXPECT_FLOAT_EQ(f->m_Windows[0]->m_fX, 4.0f);
    EXPECT_FLOAT_EQ(f->m_Windows[1]->m_fX, 12.0f);
}

TEST(FacetWindows, FrameWidthFromThePercentAreaCappedAtTheSmallerSide) {
    EXPECT_NEAR(CQzWizWindow(0, 3, 5, 2.0f, 4).m_fFrameWidth, 2.0f, 1e-6);  // no percent: kept
    CQzWizWindow ten(0, 3, 5, 2.0f, 4, 0, 0, 0, 0, 0, 10);
    // Ten percent of 4 x 5 feet is 2 square feet. A border of 0.114 feet covers 20 - 3.772 x
    // 4.772, about 2, and 0.114 feet is 1.368 inches.
    EXPECT_NEAR(ten.m_fFrameWidth, 1.368f, 0.001f);
    CQzWizWindow ninety(0, 3, 1, 2.0f, 1, 0, 0, 0, 0, 0, 90);
    // On a window of 1 x 1 foot, 90 percent would take a border of about 4.1 inches, since (1 -
    // 2d)^2 = 0.1 gives d = 0.342 feet. The cap holds it at 3.9.
    EXPECT_NEAR(ninety.m_fFrameWidth, 3.9f, 1e-5);
    // A copy recomputes from its own size.
    CQzWizWindow copy(ten);
    EXPECT_EQ(copy.m_nType, 0);
    EXPECT_NEAR(copy.m_fFrameWidth, 1.368f, 0.001f);
    // Objects built without arguments start at -1, so a type, entry or direction that was not set
    // cannot pass for index 0.
    CQzWizWindow defaults;
    EXPECT_EQ(defaults.m_nType, -1);
    EXPECT_EQ(CQzWizDoor().m_nEntry, -1);
    EXPECT_EQ(CQzWizFacet().m_nDirection, -1);
}

// A facet of 40 feet with a block of doors from 18 to 22, 7 feet high.
struct DoorFacet {
    DoorFacet(int doorType) {
        facet = facets.AddFacet(0, 0, 0, 40, 10, 0, 0, 40, 0, 0);
        facet->AddDoors(0, doorType, 7, 4, 0, 0, 1, 0, 0);
        facets.PositionAllDoors();
    }
    CQzWizFacetList facets;
    // Points into the list above, so it is valid for as long as this struct lives.
    CQzWizFacet* facet;
};

// The doors take up 18 to 22 and reach 7 feet. A window from 10 to 19 is cut at 18 and keeps 8
// feet. One from 17 to 23 has 1 foot on each side, less than the minimum of 2, so it survives just
// where enough height remains above the doors: from 4 to 10 feet it becomes 7 to 10, while from 1
// to 5 nothing is left.
TEST(GroundFloorWindows, TrimmedRaisedOrSplitAroundTheDoors) {
    const float minimum[3] = {2, 2, 2};
    const struct {
        const char* what;
        float x, width, sill, height;
        std::vector<std::vector<float>> expected;  // x, width, sill, height of each copy
    } cases[] = {
        {"clear of the doors", 2, 10, 3, 5, {{2, 10, 3, 5}}},
        {"above the door head", 15, 10, 7, 2, {{15, 10, 7, 2}}},
        {"trimmed to the left part", 10, 9, 3, 5, {{10, 8, 3, 5}}},
        {"trimmed to the right part", 21, 9, 3, 5, {{22, 8, 3, 5}}},
        {"raised over the doors", 17, 6, 4, 6, {{17, 6, 7, 3}}},
        {"split on both sides", 10, 20, 3, 5, {{10, 8, 3, 5}, {22, 8, 3, 5}}},
        {"too narrow to split", 17, 6, 1, 4, {}},
    };
    for (const auto& c : cases) {
        DoorFacet d(1);
        // Type 1 doors add no glass area, so a target this high is not met by the doors and the
        // windows are still generated.
        d.facet->m_fTargetGlassArea = 500;
        d.facet->AddWindows(0, c.sill, c.height, 0, c.width, c.x, 0, 0, 0, 0, 0);
        d.facets.GenerateGroundFloorWindows(minimum);
        ASSERT_EQ(d.facet->m_GroundFloorWindows.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const CQzWizWindow& w = *d.facet->m_GroundFloorWindows[i];
            EXPECT_EQ((std::vector<float>{w.m_fX, w.m_fWidth, w.m_fSill, w.m_fHeight}), c.expected[i]) << c.what;
        }
    }
}

TEST(GroundFloorWindows, GlassDoorsMeetingTheTargetLeaveNone) {
    const float minimum[3] = {2, 2, 2};
    DoorFacet d(3);
    EXPECT_FLOAT_EQ(d.facet->m_fGlassDoorArea, 28.0f);
    // Equal to the 7 x 4 = 28 square feet of the glass doors. Reaching the target is enough to
    // drop the windows; it need not be exceeded.
    d.facet->m_fTargetGlassArea = 28;
    d.facet->AddWindows(0, 3, 5, 0, 4, 2, 0, 0, 0, 0, 0);
    d.facets.GenerateGroundFloorWindows(minimum);
    EXPECT_TRUE(d.facet->m_GroundFloorWindows.empty());

    // Without doors (or on an ML space) every window is copied.
    CQzWizFacetList plain;
    CQzWizFacet* f = plain.AddFacet(0, 0, 0, 40, 10, 0, 0, 40, 0, 1);
    f->AddDoors(0, 3, 7, 4, 0, 0, 1, 0, 0);
    f->AddWindows(0, 3, 5, 0, 30, 2, 0, 0, 0, 0, 0);
    // The last argument of AddFacet marked the facet as multi-level, so its window is copied
    // despite the door. The minimum widths are not needed on this path, and null is accepted for
    // them.
    plain.GenerateGroundFloorWindows(nullptr);
    EXPECT_EQ(f->m_GroundFloorWindows.size(), 1u);
}

}  // namespace
