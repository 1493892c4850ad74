/*
 * Does the arithmetic for placing windows and matching walls, plus two lookups in the wizard
 * database. Wall matching is a chain: SharedSegment has LineFromSegment turn both segments into a
 * line and a box, SegmentsOnSameLine asks BoxesOverlap before it compares the lines, and
 * PointInBox then picks the ends of the shared part. The database lookups depend on which shell is
 * active, and FacetHasWindowArea changes the active facet and window as it walks.
 */
#include "wizard-converter/envelope/GeometryHelpers.h"

#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

// These need a run-time initialiser, so static initialisers in other source files must not rely on
// them: the order between files is not fixed.
const double kEnvelopePi = std::acos(-1.0);
const double kEnvelopeTwoPi = 2.0 * kEnvelopePi;
const double kEnvelopeHalfPi = std::asin(1.0);
const double kEnvelopeThreeHalvesPi = 3.0 * kEnvelopeHalfPi;

namespace {

bool Within(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

}  // namespace

// Turns by whole circles until the angle is in range: 450 becomes 90. Both -180 and 180 are kept,
// so one direction can come back in two forms.
float NormalizeAngle(float angle) {
    // A non-finite angle would never leave the loops.
    if (!std::isfinite(angle)) return angle;
    while (angle < -180.0f) angle += 360.0f;
    while (angle > 180.0f) angle -= 360.0f;
    return angle;
}

int FrameWidthFromFraction(const float& width, const float& height, float& frameWidth, float fraction) {
    // A frame percent over 100 would take the root of a negative number.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float s = width + height;
    // A border t wide covers 2t(width + height) - 4t*t. This is the smaller root for t, times 12.
    // For 4 x 5 and 0.4 the root is 7, giving 3 * (9 - 7) = 6 twelfths: a border of 0.5 leaves 3 x
    // 4 = 12 of 20.
    frameWidth = 3.0f * (s - std::sqrt(s * s - 4.0f * width * height * fraction));
    return 1;
}

int FitRectangleInBounds(float& x, float& y, float& w, float& h, float minimum, float left, float right, float bottom,
                         float top) {
    // A window already inside is only shifted; its size is not held against minimum here.
    if (left <= x && bottom <= y && x + w <= right && y + h <= top) {
        x -= left;
        y -= bottom;
        return 1;
    }
    // Written as a negated test so that a NaN coordinate is refused too.
    if (!(x + minimum <= right && y + minimum <= top && x + w - minimum >= left && y + h - minimum >= bottom))
        return 0;
    // Moving the left edge shrinks w by the same amount, so x + w is still the old right edge when
    // it is tested below. On a portion 10..20, x = 8 and w = 5 become x = 10 and w = 3, then x = 0
    // after the shift.
    if (x < left) {
        w -= left - x;
        x = left;
    }
    if (y < bottom) {
        h -= bottom - y;
        y = bottom;
    }
    if (x + w > right) w = right - x;
    if (y + h > top) h = top - y;
    x -= left;
    y -= bottom;
    // A narrow portion clipped on both sides can leave less than minimum. With this 0 the caller's
    // values have already been clipped and shifted.
    return w >= minimum && h >= minimum ? 1 : 0;
}

// A nonzero layer count settles it; with zero layers an R-value above 0 is needed. A failed read
// counts as not defined.
int ConstructionKindDefined(int kind) {
    const auto& ids = WizardDatabaseIDs;
    int layersId = 0, rValueId = 0;
    switch (kind) {
        case 0: layersId = ids.ShellWiz_ExtConsNumLayers; rValueId = ids.ShellWiz_ExtConsRValue; break;
        case 1:
        case 2: layersId = ids.ShellWiz_RoofConsNumLayers; rValueId = ids.ShellWiz_RoofConsRValue; break;
        case 3: layersId = ids.ShellWiz_CeilConsNumLayers; rValueId = ids.ShellWiz_CeilConsRValue; break;
        case 4: layersId = ids.ShellWiz_IntWConsNumLayers; rValueId = ids.ShellWiz_IntWConsRValue; break;
        case 5:
        case 11: layersId = ids.ShellWiz_IFlrConsNumLayers; rValueId = ids.ShellWiz_IFlrConsRValue; break;
        case 6:
        case 12: layersId = ids.ShellWiz_GFlrConsNumLayers; rValueId = ids.ShellWiz_GFlrConsRValue; break;
        case 7: layersId = ids.ShellWiz_UndWConsNumLayers; rValueId = ids.ShellWiz_UndWConsRComb; break;
        case 8: layersId = ids.ShellWiz_AFlrConsNumLayers; rValueId = ids.ShellWiz_AFlrConsRValue; break;
        case 9: layersId = ids.ShellWiz_GFSHLConsNumLayers; rValueId = ids.ShellWiz_GFSHLConsRValue; break;
        case 10: layersId = ids.ShellWiz_IFSHLConsNumLayers; rValueId = ids.ShellWiz_IFSHLConsRValue; break;
        case 13: break;  // no property of its own: the database answers for id 0
        default: return 0;
    }
    int layers = 0;
    if (!ReadWizardInt(layersId, layers)) return 0;
    if (layers != 0) return 1;
    float rValue = 0.0f;
    return ReadWizardFloat(rValueId, rValue) && rValue > 0.0f ? 1 : 0;
}

// The caller must set found to 0 first: a nonzero value stops the walk before it starts, and the
// result is 0.
int FacetHasWindowArea(int& found, int facetSpaceIndex, int segmentNumber, int floorKind) {
    const auto& ids = WizardDatabaseIDs;
    long listId = 0;
    switch (floorKind) {
        case 2: listId = ids.ShellWiz_GroundExtFacets; break;
        case 3: listId = ids.ShellWiz_MidAboveExtFacets; break;
        case 4: listId = ids.ShellWiz_TopAboveExtFacets; break;
        default: return 0;
    }
    int error = 0;
    if (!Nvx_GetObject(ids.ShellWiz, error, -1, 0, 0)) return 0;

    // The list's length bounds the walk; without a type record the walk ends
    // at the first missing element.
    int length = 1 << 30;
    int typeError = 0;
    if (const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(listId, typeError))
        length = type->m_iNumValues;
    bool matched = false;
    for (int k = 0; k < length && !matched && found == 0; ++k) {
        NvbObject* facet = nullptr;
        if (!Nvx_SetDataObject(listId + k, facet, -1, -1, 0, 0) || !facet) break;
        const int index = Nvx_GetObjectIndex(ids.FacetWiz, facet, 0);
        // The reads below name a property but no object, so the facet has to be made active first.
        if (index < 0 || !Nvx_SetActiveObjectIndex(ids.FacetWiz, index, 0, 0)) continue;
        int parent = -1, segment = -1;
        const bool read = ReadWizardInt(ids.FacetWiz_ParentZoneIdx, parent) &&
                          ReadWizardInt(ids.FacetWiz_SegmentNumber, segment);
        if (!read || parent != facetSpaceIndex || segment != segmentNumber) continue;
        matched = true;
        const int windows = static_cast<int>(Nvx_GetNumChildren(ids.FacetWiz, index, 0, ids.WinWiz, 0));
        // Child windows are numbered from 1, and the first with an area over 0.1 ends the search:
        // 0.3 x 0.3 = 0.09 is too small, 0.5 x 0.5 = 0.25 counts.
        for (int w = 1; w <= windows && found == 0; ++w) {
            int childError = 0, flag = 0;
            const int window = Nvx_GetChildObjectIndex(ids.FacetWiz, ids.WinWiz, childError, flag, w, index, 0, 0);
            if (window < 0 || !Nvx_SetActiveObjectIndex(ids.WinWiz, window, 0, 0)) continue;
            float width = 0.0f, height = 0.0f;
            const bool both = ReadWizardFloat(ids.WinWiz_Width, width) && ReadWizardFloat(ids.WinWiz_Height, height);
            found = both && width > 0.0f && height > 0.0f && width * height > 0.1f ? 1 : 0;
        }
    }
    return matched ? 1 : 0;
}

int LineFromSegment(float x1, float y1, float x2, float y2, SegmentLine& line, SegmentBox& box) {
    // Treating a run under 0.01 as vertical avoids dividing by almost zero. Slope and intercept
    // are then mere zeros, so verticals must be compared by code and box.
    if (Within(x2 - x1, 0.0f, 0.01f)) {
        line.intercept = 0.0f;
        line.slope = 0.0f;
        line.vertical = y1 < y2 ? 1 : 2;
    } else {
        line.slope = (y2 - y1) / (x2 - x1);
        line.intercept = y1 - x1 * line.slope;
        line.vertical = 0;
    }
    box.left = std::min(x1, x2);
    box.top = std::max(y1, y2);
    box.right = std::max(x1, x2);
    box.bottom = std::min(y1, y2);
    return 1;
}

// The box of a horizontal or vertical segment has no thickness; without the 0.01 margin, rounding
// could push a point on the wall outside.
int PointInBox(const SegmentBox& box, float x, float y) {
    return box.top > y - 0.01f && y + 0.01f > box.bottom && x + 0.01f > box.left && box.right > x - 0.01f ? 1 : 0;
}

int BoxesOverlap(const SegmentBox& a, const SegmentBox& b) {
    // A flat side gives -0.01, so boxes may miss by a hair; a side of 0.06 or more gives 0.05, so
    // walls 0..10 and 10..20 that merely meet do not overlap.
    auto t = [](float v) { return std::clamp(v, 0.0f, 0.06f) - 0.01f; };
    const float heightA = a.top - a.bottom, widthA = a.right - a.left;
    const float heightB = b.top - b.bottom, widthB = b.right - b.left;
    return b.top > a.bottom + t(heightA) && a.top > b.bottom + t(heightB) && b.right > a.left + t(widthA) &&
                   a.right > b.left + t(widthB)
               ? 1
               : 0;
}

int SegmentsOnSameLine(const SegmentBox& boxB, const SegmentBox& boxA, int verticalB, int verticalA, float slopeA,
                       float interceptA, float slopeB, float interceptB) {
    if (!BoxesOverlap(boxB, boxA)) return 0;
    // Both tolerances grow with the values: slope 10 allows 0.03, intercept 100 allows 0.5.
    const float slopeTolerance = std::max(0.01f, 0.003f * std::max(std::fabs(slopeA), std::fabs(slopeB)));
    const float interceptTolerance =
        std::max(0.1f, 0.005f * std::max(std::fabs(interceptA), std::fabs(interceptB)));
    // The box test has already put both at about the same x, so the codes decide: a rising wall
    // matches only a rising one.
    if (verticalA == 1 || verticalA == 2) return verticalB == verticalA ? 1 : 0;
    if (verticalA != 0 || verticalB != 0) return 0;
    const bool interceptsEqual = Within(interceptA, interceptB, interceptTolerance);
    // Opposite slopes through one intercept cross there; they are not one line.
    if (!Within(slopeA, 0.0f, 0.005f) && Within(slopeA, -slopeB, slopeTolerance) && interceptsEqual) return 0;
    return Within(slopeA, slopeB, slopeTolerance) && interceptsEqual ? 1 : 0;
}

int SharedSegment(const PlanSegment& a, const PlanSegment& b, PlanSegment& shared) {
    SegmentLine lineA, lineB;
    SegmentBox boxA, boxB;
    LineFromSegment(a.x1, a.y1, a.x2, a.y2, lineA, boxA);
    LineFromSegment(b.x1, b.y1, b.x2, b.y2, lineB, boxB);
    if (!SegmentsOnSameLine(boxB, boxA, lineB.vertical, lineA.vertical, lineA.slope, lineA.intercept, lineB.slope,
                            lineB.intercept))
        return 0;
    // An end of a that lies on b is kept, otherwise b's end is taken. For walls running the same
    // way, a 0..10 and b 5..15 give 5..10.
    const bool startsTogether = Within(a.x1, b.x1, 0.01f) && Within(a.y1, b.y1, 0.01f);
    if (startsTogether || PointInBox(boxB, a.x1, a.y1)) {
        shared.x1 = a.x1;
        shared.y1 = a.y1;
    } else {
        shared.x1 = b.x1;
        shared.y1 = b.y1;
    }
    const bool endsTogether = Within(a.x2, b.x2, 0.01f) && Within(a.y2, b.y2, 0.01f);
    if (endsTogether || PointInBox(boxB, a.x2, a.y2)) {
        shared.x2 = a.x2;
        shared.y2 = a.y2;
    } else {
        shared.x2 = b.x2;
        shared.y2 = b.y2;
    }
    return 1;
}
