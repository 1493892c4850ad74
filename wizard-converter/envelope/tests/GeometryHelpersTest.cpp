/*
 * Checks the small geometry functions the envelope code builds on: angles, frame widths, clipping
 * a window to part of a wall, and finding the stretch two wall segments share. Most take plain
 * numbers and return 1 or 0, with the result left in reference arguments, so the tests look at
 * both the return value and what the arguments hold afterwards. The last two tests load a building
 * instead and ask whether a construction kind is defined and whether a facet has windows of real
 * size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

TEST(GeometryHelpers, AngleConstantsAndNormalizedAngles) {
    EXPECT_DOUBLE_EQ(kEnvelopePi, M_PI);
    EXPECT_DOUBLE_EQ(kEnvelopeTwoPi, 2 * M_PI);
    EXPECT_DOUBLE_EQ(kEnvelopeHalfPi, M_PI / 2);
    EXPECT_DOUBLE_EQ(kEnvelopeThreeHalvesPi, 1.5 * M_PI);
    // Whole turns are added or taken until the angle lies in -180 to 180. Both ends are kept as
    // they are: -540 + 360 = -180 stops there and does not become 180, while 725 - 720 = 5.
    const float cases[][2] = {{190, -170}, {-540, -180}, {180, 180}, {-180, -180}, {725, 5}, {-190, 170}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(NormalizeAngle(c[0]), c[1]) << c[0];
}

TEST(GeometryHelpers, FrameWidthIsTheBorderOfTheGivenShare) {
    // Starts at -1 so that the 0 expected for a zero share must have been written by the call.
    float d = -1;
    EXPECT_EQ(FrameWidthFromFraction(4, 5, d, 0.0f), 1);
    EXPECT_FLOAT_EQ(d, 0.0f);

    EXPECT_EQ(FrameWidthFromFraction(4, 5, d, 0.2f), 1);
    // The width comes back in inches while the window is in feet. The border is 4 x 5 less the
    // opening inside it, and a share of 0.2 has to make that 4 square feet.
    const float feet = d / 12.0f;
    EXPECT_NEAR(4 * 5 - (4 - 2 * feet) * (5 - 2 * feet), 4.0f, 1e-4);

    // A frame percent over 100 from the database: held to the whole window.
    EXPECT_EQ(FrameWidthFromFraction(4, 5, d, 1.5f), 1);
    ASSERT_TRUE(std::isfinite(d));
    float whole = 0;
    FrameWidthFromFraction(4, 5, whole, 1.0f);
    EXPECT_FLOAT_EQ(d, whole);
    // d / 6 is twice the width in feet. The opening closes when the border takes up the shorter
    // side, at 2 feet or 24 inches, and then the whole 20 square feet are frame.
    EXPECT_NEAR(4 * 5 - (4 - d / 6) * (5 - d / 6), 20.0f, 1e-3);
    FrameWidthFromFraction(4, 5, d, -0.5f);
    EXPECT_FLOAT_EQ(d, 0.0f);
}

TEST(GeometryHelpers, WindowsFitOnWallPortions) {
    struct Case {
        const char* what;
        float x, y, w, h, minimum;
        int result;
        float rx, ry, rw, rh;
    };
    // The portion spans 10..20 and 0..8.
    const Case cases[] = {
        {"wholly inside: corner made relative", 12, 2, 4, 3, 0.5f, 1, 2, 2, 4, 3},
        {"one over the right end: clipped", 17, 2, 4, 3, 0.5f, 1, 7, 2, 3, 3},
        {"over the left and the top: clipped", 8, 6, 4, 4, 0.5f, 1, 0, 6, 2, 2},
        {"overlapping by 0.3 only: unchanged", 19.7f, 2, 4, 3, 0.5f, 0, 19.7f, 2, 4, 3},
    };
    for (const auto& c : cases) {
        // The function changes its arguments in place, so it works on copies and the table stays
        // readable for the messages.
        float x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(FitRectangleInBounds(x, y, w, h, c.minimum, 10, 20, 0, 8), c.result) << c.what;
        EXPECT_FLOAT_EQ(x, c.rx) << c.what;
        EXPECT_FLOAT_EQ(y, c.ry) << c.what;
        EXPECT_FLOAT_EQ(w, c.rw) << c.what;
        EXPECT_FLOAT_EQ(h, c.rh) << c.what;
    }
    // A portion narrower than the minimum: clipped, relative, and refused.
    float x = 9, y = 1, w = 3, h = 2;
    // The window from 9 to 12 is clipped to 10 to 10.4, and 0.4 is below the minimum of 0.5.
    // Unlike the slight overlap in the table, this refusal has already changed the arguments, so
    // after a 0 a caller cannot count on the old values.
    EXPECT_EQ(FitRectangleInBounds(x, y, w, h, 0.5f, 10, 10.4f, 0, 8), 0);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_NEAR(w, 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(h, 2);
}

TEST(GeometryHelpers, LinesBoxesAndSharedSegments) {
    SegmentLine up, down, flat;
    SegmentBox upBox, downBox, flatBox;
    LineFromSegment(0, 0, 0, 5, up, upBox);
    LineFromSegment(0, 5, 0, 0, down, downBox);
    LineFromSegment(2, 1, 6, 3, flat, flatBox);
    // 1 stands for a vertical line drawn upwards, 2 for one drawn downwards and 0 for any other
    // line, which has a slope and an intercept instead.
    EXPECT_EQ(up.vertical, 1);
    EXPECT_EQ(down.vertical, 2);
    EXPECT_EQ(flat.vertical, 0);
    EXPECT_FLOAT_EQ(flat.slope, 0.5f);
    EXPECT_FLOAT_EQ(flat.intercept, 0.0f);
    EXPECT_FLOAT_EQ(flatBox.left, 2);
    EXPECT_FLOAT_EQ(flatBox.top, 3);
    EXPECT_FLOAT_EQ(flatBox.right, 6);
    EXPECT_FLOAT_EQ(flatBox.bottom, 1);
    // Both lines run along x = 0 between the same points, yet they do not match because they are
    // drawn in opposite directions.
    EXPECT_EQ(SegmentsOnSameLine(downBox, upBox, down.vertical, up.vertical, 0, 0, 0, 0), 0);
    // Points slightly outside still count: 0.005 beyond the corner is accepted and 0.02 beyond the
    // right edge is not.
    EXPECT_EQ(PointInBox(flatBox, 6.005f, 0.995f), 1);
    EXPECT_EQ(PointInBox(flatBox, 6.02f, 2), 0);

    struct Case {
        const char* what;
        float a[4], b[4];
        int result;
        float shared[4];
    };
    // The shared stretch runs from the later start to the earlier end: 0 to 10 and 4 to 20 give 4
    // to 10. The crossing pair has slopes 1 and -1 with intercept 0 for both, so comparing
    // intercepts alone would wrongly join them.
    const Case cases[] = {
        {"collinear, overlapping", {0, 0, 10, 0}, {4, 0, 20, 0}, 1, {4, 0, 10, 0}},
        {"B within A", {0, 0, 10, 0}, {2, 0, 6, 0}, 1, {2, 0, 6, 0}},
        {"parallel, apart", {0, 0, 10, 0}, {0, 1, 10, 1}, 0, {}},
        {"apart on one line", {0, 0, 10, 0}, {12, 0, 20, 0}, 0, {}},
        {"vertical, one way", {0, 0, 0, 10}, {0, 4, 0, 20}, 1, {0, 4, 0, 10}},
        {"crossing slopes through one intercept", {-5, -5, 5, 5}, {-5, 5, 5, -5}, 0, {}},
    };
    for (const auto& c : cases) {
        PlanSegment shared{-1, -1, -1, -1};
        EXPECT_EQ(SharedSegment({c.a[0], c.a[1], c.a[2], c.a[3]}, {c.b[0], c.b[1], c.b[2], c.b[3]}, shared), c.result)
            << c.what;
        if (!c.result) continue;
        const float s[4] = {shared.x1, shared.y1, shared.x2, shared.y2};
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(s[i], c.shared[i]) << c.what << " " << i;
    }
}

// Small boxes still need a real overlap; boxes of a point touch.
TEST(GeometryHelpers, BoxOverlapTolerance) {
    // The boxes have no height, as for horizontal walls. Meeting at x = 10 is not an overlap,
    // while sharing the 0.1 from 9.9 to 10 is.
    const SegmentBox a{0, 0, 10, 0}, touching{10, 0, 20, 0}, overlapping{9.9f, 0, 20, 0};
    EXPECT_EQ(BoxesOverlap(a, touching), 0);
    EXPECT_EQ(BoxesOverlap(a, overlapping), 1);
}

class ConstructionKinds : public EnvelopeBuilding {};

TEST_F(ConstructionKinds, LayersOrAPositiveRValueDefineAKind) {
    Load(R"(OBJECT ShellWiz "S"
  ExtConsNumLayers = 2
  RoofConsNumLayers = 0
  RoofConsRValue = 19
  CeilConsNumLayers = 0
  CeilConsRValue = 0
  IntWConsNumLayers = 0
  UndWConsNumLayers = 0
  UndWConsRComb = 7.5
)");
    // Zero layers do not rule a kind out: an R-value of 19 or a combined one of 7.5 still defines
    // it, while zero layers with an R-value of 0 do not.
    const int expected[14] = {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    for (int kind = 0; kind < 14; ++kind) EXPECT_EQ(ConstructionKindDefined(kind), expected[kind]) << kind;
    EXPECT_EQ(ConstructionKindDefined(14), 0);
    EXPECT_EQ(ConstructionKindDefined(-1), 0);
}

TEST_F(ConstructionKinds, FacetWindowsOfRealArea) {
    Load(R"(OBJECT FacetWiz "F1"
  ParentZoneIdx = 2
  SegmentNumber = 1
  CHILD WinWiz "Tiny"
    Width = 0.3
    Height = 0.3
  CHILD WinWiz "Real"
    Width = 3
    Height = 4
OBJECT FacetWiz "F2"
  ParentZoneIdx = 2
  SegmentNumber = 2
  CHILD WinWiz "Tiny too"
    Width = 0.2
    Height = 0.2
OBJECT ShellWiz "S"
  GroundExtFacets[0] = @FacetWiz:"F2" @FacetWiz:"F1"
  TopAboveExtFacets[0] = @FacetWiz:"F2"
)");
    struct Case {
        int space, segment, floorKind, result, found;
    };
    // The return value says whether the facet is on the list for that floor kind, and found
    // whether it has a window of real area. F1 is second on the ground list and its 3 x 4 window
    // follows one of 0.09 square feet, so neither search may stop at the first entry.
    const Case cases[] = {
        {2, 1, 2, 1, 1},  // the second window has area
        {2, 2, 2, 1, 0},  // a facet, no window of real area
        {2, 2, 4, 1, 0},
        {2, 1, 4, 0, 0},  // not on the top floor's list
        {3, 1, 2, 0, 0},
        {2, 1, 3, 0, 0},  // no middle floor list
        {2, 1, 0, 0, 0},  // below grade: none
    };
    for (const auto& c : cases) {
        int found = 0;
        EXPECT_EQ(FacetHasWindowArea(found, c.space, c.segment, c.floorKind), c.result) << c.space << c.segment;
        EXPECT_EQ(found, c.found) << c.space << " " << c.segment << " " << c.floorKind;
    }
}

}  // namespace
