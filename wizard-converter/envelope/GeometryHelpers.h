#pragma once

// Small numeric helpers of the envelope writers: angles, window frames and
// rectangles on wall portions, which constructions the user defined, and the
// matching of wall segments of neighbouring spaces. Lengths are in the
// building's length unit, angles in degrees unless said otherwise.

// Computed once when the library loads; the facet direction code uses them.
extern const double kEnvelopePi;
extern const double kEnvelopeTwoPi;
extern const double kEnvelopeHalfPi;
extern const double kEnvelopeThreeHalvesPi;

// Into -180..180.
float NormalizeAngle(float angle);

// The width, in twelfths of the length unit, of a uniform border around a
// width x height rectangle whose area is fraction of the rectangle's. The
// fraction is held to 0..1. Always 1.
int FrameWidthFromFraction(const float& width, const float& height, float& frameWidth, float fraction);

// Places a window (lower-left corner x, y; size w, h) on the wall portion
// left..right, bottom..top, clipping what hangs over when each side overlaps
// by at least minimum. 1 with the corner made relative to the portion; 0 when
// it does not fit (unchanged when the overlap is too small).
int FitRectangleInBounds(float& x, float& y, float& w, float& h, float minimum, float left, float right, float bottom,
                         float top);

// 1 when the active shell has a user-defined construction of kind 0..13.
int ConstructionKindDefined(int kind);

// 1 when the active shell has a facet object for the space polygon (the
// facet's first index) and this segment on a floor of that kind; found then
// tells whether one of its windows has real area. The facet records pass
// their space index; without a facet there is nothing to find.
int FacetHasWindowArea(int& found, int facetSpaceIndex, int segmentNumber, int floorKind);

// Left (smallest x), top (largest y), right (largest x), bottom (smallest y).
struct SegmentBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A segment's line: intercept, slope and the vertical code (0 not vertical,
// 1 vertical and rising, 2 any other vertical).
struct SegmentLine {
    float intercept = 0.0f;
    float slope = 0.0f;
    int vertical = 0;
};

int LineFromSegment(float x1, float y1, float x2, float y2, SegmentLine& line, SegmentBox& box);
int PointInBox(const SegmentBox& box, float x, float y);
int BoxesOverlap(const SegmentBox& a, const SegmentBox& b);
int SegmentsOnSameLine(const SegmentBox& boxB, const SegmentBox& boxA, int verticalB, int verticalA, float slopeA,
                       float interceptA, float slopeB, float interceptB);
// A segment of the plan, (x1, y1)-(x2, y2).
struct PlanSegment {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};
// The part that segment a shares with segment b: 1 with it in shared, 0 when
// they are not on one line (shared unchanged).
int SharedSegment(const PlanSegment& a, const PlanSegment& b, PlanSegment& shared);
