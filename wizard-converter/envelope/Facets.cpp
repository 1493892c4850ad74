/*
 * Turns the exterior wall segments of a shell into facets, sorts them by direction and lays doors
 * and windows out along them. CreateFacets comes first, then openings are added, which lowers a
 * facet's remaining width, and then the positioning methods turn that width into margins and gaps.
 * Ground-floor windows come last, since they need positioned windows, the door block's extent and
 * the target glass area. CQzWizFacetList owns the facets, while its direction lists hold plain
 * pointers that must be rebuilt after widths change.
 */
#include "wizard-converter/envelope/Facets.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "platform/Messages.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/GeometryHelpers.h"

namespace {

constexpr double kNearlyEqual = 0.000001;
// Segments of a polygon and of the footprint face the same way within this.
constexpr double kSameAngle = 0.0087;
// This footprint takes directions from the database, not from wall angles.
constexpr int kFootprintFromWallIndexes = 999;
// Footprints 0 to 9 are accepted besides the one above.
constexpr int kFootprintKinds = 10;
// A frame band never takes more than this share of the window's smaller side.
constexpr float kMaxFrameShare = 0.65f;

// The share of its width that a facet's doors or windows keep when they
// overfill it; the remaining width then becomes 0. A facet of no width keeps
// nothing of them.
float OverfillScale(CQzWizFacet& facet) {
    if (!(facet.m_fRemainingWidth < 0.0f)) return 1.0f;
    float scale = facet.m_fWidth > 0.0f ? 1.0f + facet.m_fRemainingWidth / facet.m_fWidth : 0.0f;
    // With nothing left over, the positioning methods start the openings at the facet's start
    // point.
    facet.m_fRemainingWidth = 0.0f;
    return std::max(scale, 0.0f);
}

// The ends are excluded, so callers test the exact axis angles separately.
bool InOpenInterval(double angle, double low, double high) { return angle > low && angle < high; }

bool IsValidDirection(int direction) { return direction >= 0 && direction < kFacetDirections; }

// A copy of a window in a new place and size, its frame width recomputed;
// its area counts towards the target.
void AddGroundFloorCopy(CQzWizFacet& facet, const CQzWizWindow& window, float x, float width, float sill, float height,
                        float& area) {
    // The frame width is recomputed after the new size is set, since it depends on both sides.
    // Without a frame percent the copy keeps the original frame width.
    auto copy = std::make_unique<CQzWizWindow>(window);
    copy->m_fX = x;
    copy->m_fWidth = width;
    copy->m_fSill = sill;
    copy->m_fHeight = height;
    copy->AdjustFrameWidthBasedOnPercentArea();
    area += width * height;
    facet.m_GroundFloorWindows.push_back(std::move(copy));
}

}  // namespace

int IsNearlyEqual(double a, double b) { return IsWithinTolerance(a, b, kNearlyEqual); }

int IsWithinTolerance(double a, double b, double tolerance) { return (b - tolerance < a && a < b + tolerance) ? 1 : 0; }

// --- Doors and windows ---

CQzWizDoor::CQzWizDoor(int entry, int doorType, float height, float width, float frameWidth, float x,
                       float frameConductance, long spacerType)
    : m_nEntry(entry),
      m_nDoorType(doorType),
      m_fHeight(height),
      m_fWidth(width),
      m_fFrameWidth(frameWidth),
      m_fX(x),
      m_fFrameConductance(frameConductance),
      m_lSpacerType(spacerType) {}

CQzWizDoor::~CQzWizDoor() = default;

CQzWizWindow::CQzWizWindow(int type, float sill, float height, float frameWidth, float width, float x, float finGap,
                           float sideClearance, float frameConductance, long spacerType, float framePercent)
    : m_nType(type),
      m_fX(x),
      m_fSill(sill),
      m_fFramePercent(framePercent),
      m_fFrameWidth(frameWidth),
      m_fHeight(height),
      m_fWidth(width),
      m_fFinGap(finGap),
      m_fSideClearance(sideClearance),
      m_fFrameConductance(frameConductance),
      m_lSpacerType(spacerType) {
    // Replaces the frame width passed in when the percent and both sides are above 0.
    AdjustFrameWidthBasedOnPercentArea();
}

// The members are copied by hand, so a new field must be added here too or ground-floor copies
// lose it.
CQzWizWindow::CQzWizWindow(const CQzWizWindow& other)
    : CObject(other),
      m_nType(other.m_nType),
      m_fX(other.m_fX),
      m_fSill(other.m_fSill),
      m_fFramePercent(other.m_fFramePercent),
      m_fFrameWidth(other.m_fFrameWidth),
      m_fHeight(other.m_fHeight),
      m_fWidth(other.m_fWidth),
      m_fFinGap(other.m_fFinGap),
      m_fSideClearance(other.m_fSideClearance),
      m_fFrameConductance(other.m_fFrameConductance),
      m_lSpacerType(other.m_lSpacerType) {
    AdjustFrameWidthBasedOnPercentArea();
}

CQzWizWindow::~CQzWizWindow() = default;

void CQzWizWindow::AdjustFrameWidthBasedOnPercentArea() {
    if (!(m_fFramePercent > 0.0f && m_fWidth > 0.0f && m_fHeight > 0.0f)) return;
    FrameWidthFromFraction(m_fWidth, m_fHeight, m_fFrameWidth, m_fFramePercent / 100.0f);
    // Example: with a smaller side of 2 feet both bands together may take 1.3 feet, so one band is
    // limited to 0.65 x 2 x 6 = 7.8 inches.
    const float smaller = std::min(m_fWidth, m_fHeight);
    // Two frame bands (inches) against the smaller side (feet).
    if (2.0f * m_fFrameWidth / 12.0f > kMaxFrameShare * smaller) m_fFrameWidth = kMaxFrameShare * smaller * 6.0f;
}

// --- Facet ---

CQzWizFacet::CQzWizFacet(int floor, int segment, int direction, float width, float height, float x1, float y1,
                         float x2, float y2, int mlSpace)
    : m_nFloor(floor),
      m_nSegment(segment),
      m_nDirection(direction),
      m_fWidth(width),
      m_fRemainingWidth(width),
      m_fHeight(height),
      m_fDoorStart(0.0f),
      m_fDoorEnd(0.0f),
      m_fMaxDoorHeight(0.0f),
      m_fGlassDoorArea(0.0f),
      m_fTargetGlassArea(0.0f),
      m_fX1(x1),
      m_fX2(x2),
      m_fY1(y1),
      m_fY2(y2),
      m_bMLSpace(mlSpace) {}

CQzWizFacet::~CQzWizFacet() { DeleteContents(); }

// Removes the openings only; the remaining width and the door extent keep their values.
void CQzWizFacet::DeleteContents() {
    m_Doors.clear();
    m_Windows.clear();
    m_GroundFloorWindows.clear();
}

// The facet owns the doors, and the returned pointer stays valid while more are added. If memory
// runs out, the doors already added stay even though null is returned.
CQzWizDoor* CQzWizFacet::AddDoors(int entry, int doorType, float height, float width, float frameWidth, float x,
                                  int count, float frameConductance, long spacerType) {
    CQzWizDoor* last = nullptr;
    for (int i = 0; i < count; ++i) {
        try {
            m_Doors.push_back(
                std::make_unique<CQzWizDoor>(entry, doorType, height, width, frameWidth, x, frameConductance, spacerType));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        last = m_Doors.back().get();
        // Lowered only after the door is stored, so a failure leaves width and doors in step. It
        // may go below 0, which is how overfilling is recognized later.
        m_fRemainingWidth -= width;
    }
    return last;
}

CQzWizWindow* CQzWizFacet::AddWindows(int type, float sill, float height, float frameWidth, float width, float x,
                                      float finGap, float sideClearance, float frameConductance, long spacerType,
                                      float framePercent) {
    try {
        m_Windows.push_back(std::make_unique<CQzWizWindow>(type, sill, height, frameWidth, width, x, finGap,
                                                           sideClearance, frameConductance, spacerType, framePercent));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_fRemainingWidth -= width;
    return m_Windows.back().get();
}

// Appends to m_GroundFloorWindows without clearing it, so a second call would duplicate the
// windows. Needs the results of PositionAllDoors and PositionAllWindows.
void CQzWizFacet::GenerateGroundFloorWindows(const float* minimumWidths) {
    if (m_Windows.empty()) return;
    try {
        // With no doors to avoid, or in a multi-level space, the typical windows are copied
        // unchanged.
        if (m_Doors.empty() || m_bMLSpace) {
            for (const auto& window : m_Windows) m_GroundFloorWindows.push_back(std::make_unique<CQzWizWindow>(*window));
            return;
        }
        // Glass doors count towards the target; when they already reach it, the ground floor gets
        // no windows.
        if (!(m_fTargetGlassArea > m_fGlassDoorArea)) return;
        float area = m_fGlassDoorArea;
        // Points into m_Windows, which does not change here; only the ground-floor list grows.
        std::vector<const CQzWizWindow*> conflicts;
        for (const auto& w : m_Windows) {
            // The clearance a window needs on either side, so it is kept free between glass and
            // doors as well.
            const float e = w->m_fFinGap + w->m_fSideClearance;
            // A window stays whole when it sits above the tallest door or lies entirely to one
            // side of the door block. These are copied even if the target is passed.
            if (w->m_fSill >= m_fMaxDoorHeight || w->m_fX - e >= m_fDoorEnd || w->m_fX + w->m_fWidth + e <= m_fDoorStart)
                AddGroundFloorCopy(*this, *w, w->m_fX, w->m_fWidth, w->m_fSill, w->m_fHeight, area);
            else
                conflicts.push_back(w.get());
        }
        // The passes try trimming to one side, then raising above the doors, then splitting in
        // two. The target is checked only between passes, so one pass may overshoot it. Without
        // minimum widths the conflicting windows are left out.
        for (int pass = 0; pass < 3; ++pass) {
            if (!minimumWidths || !(m_fTargetGlassArea > area) || conflicts.empty()) return;
            std::vector<const CQzWizWindow*> left;
            for (const CQzWizWindow* w : conflicts) {
                // A type outside the table has no minimum width.
                const float v = w->m_nType >= 0 && w->m_nType < kWindowTypes ? minimumWidths[w->m_nType] : 0.0f;
                const float e = w->m_fFinGap + w->m_fSideClearance;
                const float x = w->m_fX;
                const float width = w->m_fWidth;
                bool copied = false;
                if (pass == 0) {
                    // r is the smallest door start that leaves a piece of width v on the left, and
                    // l the largest door end that leaves one on the right. Example: x 2, width 10,
                    // v 3 and e 0.5 give r 5.5 and l 8.5.
                    const float r = x + v + e;
                    const float l = x + width - v - e;
                    // Only the left side has room. With the numbers above and doors from 6 to 13,
                    // the piece starts at 2 and is 6 - 2 - 0.5 = 3.5 wide. Windows with room on
                    // both sides wait for the split.
                    if (m_fDoorStart >= r && m_fDoorEnd > l) {
                        AddGroundFloorCopy(*this, *w, x, m_fDoorStart - x - e, w->m_fSill, w->m_fHeight, area);
                        copied = true;
                    } else if (m_fDoorStart < r && m_fDoorEnd <= l) {
                        // Only the right side has room. Doors from 0 to 5 give a start of 5.5 and
                        // a width of 12 - 5.5 = 6.5.
                        const float start = m_fDoorEnd + e;
                        AddGroundFloorCopy(*this, *w, start, x + width - start, w->m_fSill, w->m_fHeight, area);
                        copied = true;
                    }
                } else if (pass == 1) {
                    // Raised only if at least half the height remains; the top edge does not move.
                    // Example: sill 3, height 8 and doors 7 high give 3 + 4 >= 7, so the sill
                    // becomes 7 and the height 4.
                    if (w->m_fSill + w->m_fHeight / 2.0f >= m_fMaxDoorHeight) {
                        AddGroundFloorCopy(*this, *w, x, width, m_fMaxDoorHeight,
                                           w->m_fHeight - (m_fMaxDoorHeight - w->m_fSill), area);
                        copied = true;
                    }
                } else {
                    // Both pieces must reach the minimum width. With the window from the first
                    // pass and doors from 6 to 8, the pieces are 3.5 wide, starting at 2 and 8.5.
                    const float leftWidth = m_fDoorStart - x - e;
                    const float rightStart = m_fDoorEnd + e;
                    const float rightWidth = x + width - rightStart;
                    if (v <= leftWidth && v <= rightWidth) {
                        AddGroundFloorCopy(*this, *w, x, leftWidth, w->m_fSill, w->m_fHeight, area);
                        AddGroundFloorCopy(*this, *w, rightStart, rightWidth, w->m_fSill, w->m_fHeight, area);
                        copied = true;
                    }
                }
                // Tried again in the next pass; after the third it gets no ground-floor window.
                if (!copied) left.push_back(w);
            }
            conflicts.swap(left);
        }
    } catch (const std::bad_alloc&) {
        // The copies made so far stay.
    }
}

// --- Direction lists ---

CQzWizDirectionFacetList::CQzWizDirectionFacetList() : m_fTotalWidth(0.0f) {}

CQzWizDirectionFacetList::~CQzWizDirectionFacetList() = default;

int CQzWizDirectionFacetList::AddFacet(CQzWizFacet* facet) {
    if (!facet) return 0;
    // Total and order reflect the remaining width at this moment. Later changes to the facet are
    // not followed until ReOrganizeDirectionalFacets.
    m_fTotalWidth += facet->m_fRemainingWidth;
    auto at = std::find_if(m_Facets.begin(), m_Facets.end(), [facet](const CQzWizFacet* listed) {
        return listed->m_fRemainingWidth >= facet->m_fRemainingWidth;
    });
    m_Facets.insert(at, facet);
    return 1;
}

// Forgets the facets without destroying them.
void CQzWizDirectionFacetList::Clear() {
    m_fTotalWidth = 0.0f;
    m_Facets.clear();
}

// --- Facet list ---

CQzWizFacetList::CQzWizFacetList() = default;

CQzWizFacetList::~CQzWizFacetList() { DeleteContents(); }

// The list owns the facet, and the returned pointer stays valid while further facets are added.
CQzWizFacet* CQzWizFacetList::AddFacet(int floor, int segment, int direction, float width, float height, float x1,
                                        float y1, float x2, float y2, int mlSpace) {
    try {
        m_Facets.push_back(
            std::make_unique<CQzWizFacet>(floor, segment, direction, width, height, x1, y1, x2, y2, mlSpace));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_Facets.back().get();
}

CQzWizFacet* CQzWizFacetList::GetFacet(int floor, int segment) {
    for (const auto& facet : m_Facets)
        if (facet->m_nFloor == floor && facet->m_nSegment == segment) return facet.get();
    return nullptr;
}

void CQzWizFacetList::DeleteContents() {
    // The direction lists point into m_Facets, so they are emptied before the facets are
    // destroyed.
    for (auto& list : m_DirectionLists) list.Clear();
    m_Facets.clear();
}

// Gives facets their full width back without removing openings. The direction lists keep their old
// order and totals until they are rebuilt.
void CQzWizFacetList::ResetRemainingWidths() {
    for (auto& facet : m_Facets) facet->m_fRemainingWidth = facet->m_fWidth;
}

// Facets without a valid direction stay reachable through m_Facets only.
void CQzWizFacetList::ReOrganizeDirectionalFacets() {
    for (auto& list : m_DirectionLists) list.Clear();
    for (auto& facet : m_Facets)
        if (IsValidDirection(facet->m_nDirection)) m_DirectionLists[facet->m_nDirection].AddFacet(facet.get());
}

void CQzWizFacetList::PositionAllDoors() {
    for (auto& facet : m_Facets) {
        // Reset so that repeated calls do not add the glass area up.
        facet->m_fGlassDoorArea = 0.0f;
        if (facet->m_Doors.empty()) continue;
        const float scale = OverfillScale(*facet);
        // Half the leftover goes on either side. Example: a width of 20 with two doors of 3 leaves
        // 14, so the doors start at 7 and 10 and the block ends at 13.
        float position = facet->m_fRemainingWidth / 2.0f;
        facet->m_fDoorStart = position;
        for (auto& door : facet->m_Doors) {
            door->m_fWidth *= scale;
            door->m_fX = position;
            position += door->m_fWidth;
            facet->m_fMaxDoorHeight = std::max(facet->m_fMaxDoorHeight, door->m_fHeight);
            if (Fmk_DoorTypeIsGlass(door->m_nDoorType)) facet->m_fGlassDoorArea += door->m_fWidth * door->m_fHeight;
        }
        facet->m_fDoorEnd = position;
    }
}

void CQzWizFacetList::PositionAllWindows() {
    for (auto& facet : m_Facets) {
        const size_t n = facet->m_Windows.size();
        if (n == 0) continue;
        const float scale = OverfillScale(*facet);
        // n windows have n + 1 gaps, counting both ends. Example: a width of 30 with two windows
        // of 6 leaves 18, so the gap is 6 and the windows start at 6 and 18. Doors reduce the
        // leftover too unless the remaining widths were reset after placing them.
        const float gap = facet->m_fRemainingWidth / static_cast<float>(n + 1);
        float position = gap;
        for (auto& window : facet->m_Windows) {
            window->m_fWidth *= scale;
            window->m_fX = position;
            position += window->m_fWidth + gap;
        }
    }
}

void CQzWizFacetList::GenerateGroundFloorWindows(const float* minimumWidths) {
    for (auto& facet : m_Facets)
        if (!facet->m_Windows.empty()) facet->GenerateGroundFloorWindows(minimumWidths);
}

// --- Creation ---

int FacetDirection(int footprint, double angle, int sourceIndex) {
    if (footprint == kFootprintFromWallIndexes) {
        int direction = -1;
        // A failed read gives no direction. The value read is not range-checked here, so callers
        // must do that before indexing.
        if (!ReadElementInt(WizardDatabaseIDs.ShellWiz_EWallDirIndex, sourceIndex, direction)) return -1;
        return direction;
    }
    // Adds a single turn, so -pi/2 becomes 3 pi/2; angles are expected above -2 pi.
    if (angle < 0.0) angle += kEnvelopeTwoPi;
    const double pi = kEnvelopePi;
    switch (footprint) {
    // Three directions: angle 0 itself, then the two half turns on either side of pi. For example,
    // pi/2 gives 1 and 3 pi/2 gives 2.
    case 0:
        if (IsNearlyEqual(angle, 0.0)) return 0;
        if (InOpenInterval(angle, 0.0, pi)) return 1;
        if (InOpenInterval(angle, pi, kEnvelopeTwoPi)) return 2;
        return -1;
    // Angles 0 and pi have their own directions; slanted walls fall into 2 or 3 by half turn.
    case 2:
        if (IsNearlyEqual(angle, 0.0)) return 1;
        if (IsNearlyEqual(angle, pi)) return 0;
        if (InOpenInterval(angle, 0.0, pi)) return 2;
        if (InOpenInterval(angle, pi, kEnvelopeTwoPi)) return 3;
        return -1;
    // Only walls along the axes get a direction here, except that footprint 7 also puts angles
    // between pi/2 and pi, such as 3 pi/4, into direction 4.
    default:
        if (IsNearlyEqual(angle, 0.0)) return 1;
        if (IsNearlyEqual(angle, kEnvelopeHalfPi)) return 2;
        if (IsNearlyEqual(angle, pi)) return 0;
        if (IsNearlyEqual(angle, kEnvelopeThreeHalvesPi)) return 3;
        if (footprint == 7 && InOpenInterval(angle, kEnvelopeHalfPi, pi)) return 4;
        return -1;
    }
}

int CreateFacets(const CNvbZonePolygonList* spacePolygons, CQzWizFacetList* facets) {
    std::string shownAtOnce;
    return CreateFacets(spacePolygons, facets, 0, shownAtOnce);
}

int CreateFacets(const CNvbZonePolygonList* spacePolygons, CQzWizFacetList* facets, int appendMessages,
                 std::string& messageText) {
    if (!facets) return 0;
    // Emptied before any check, so an early return never leaves facets from a previous call.
    facets->DeleteContents();
    // Starts out invalid, so a footprint that is not filled in is refused below.
    int footprint = -1;
    ReadWizardInt(WizardDatabaseIDs.ShellWiz_Footprint, footprint);
    if (footprint < 0 || (footprint >= kFootprintKinds && footprint != kFootprintFromWallIndexes)) {
        ReportConversionMessage(appendMessages, messageText, "Error in CreateFacets():  Invalid Footprint.");
        return 0;
    }
    float floorToCeiling = 0.0f;
    ReadWizardFloat(WizardDatabaseIDs.ShellWiz_FlrToCeiling, floorToCeiling);
    if (!spacePolygons || spacePolygons->empty()) return 0;

    // A single polygon is itself the floor, so there is no footprint outline to match walls
    // against.
    const CNvbZonePolygon* reference = spacePolygons->size() > 1 ? spacePolygons->front().get() : nullptr;
    int floor = 0;
    // Floors count from 0 after the footprint outline. A null polygon still uses up its number,
    // which keeps later floors in step.
    for (size_t p = reference ? 1 : 0; p < spacePolygons->size(); ++p, ++floor) {
        const CNvbZonePolygon* polygon = (*spacePolygons)[p].get();
        if (!polygon) continue;
        const bool mlSpace = polygon->m_bMultiLevel && !polygon->m_bMultiLevelBase;
        // Example: a space height of 12, a floor Z of 10 and a plenum of 3 give a height of 19.
        // Other spaces use the shell's floor-to-ceiling height.
        const float height =
            mlSpace ? polygon->m_fSpaceHeight + polygon->m_fFloorZ - polygon->m_fPlenumHeight : floorToCeiling;
        for (size_t s = 0; s < polygon->m_Segments.size(); ++s) {
            const CNvbWallSegment& segment = polygon->m_Segments[s];
            // Skipped segments still count in s, so a facet's segment number indexes the polygon's
            // own segment list.
            if (!(segment.m_bValid && segment.m_bExterior)) continue;
            int source = static_cast<int>(s);
            // The database lists directions by footprint wall, so the first footprint wall facing
            // the same way supplies the index. Without a match the segment's own index is used.
            if (footprint == kFootprintFromWallIndexes && reference) {
                for (size_t r = 0; r < reference->m_Segments.size(); ++r) {
                    if (std::fabs(reference->m_Segments[r].m_dAngle - segment.m_dAngle) < kSameAngle) {
                        source = static_cast<int>(r);
                        break;
                    }
                }
            }
            int direction = FacetDirection(footprint, segment.m_dAngle, source);
            // A direction from the database indexes the five lists.
            if (!IsValidDirection(direction)) direction = -1;
            // A facet without a direction is still created, and GetFacet finds it, but doors
            // shared out by direction do not reach it.
            CQzWizFacet* facet = facets->AddFacet(floor, static_cast<int>(s), direction,
                                                  static_cast<float>(segment.m_dLength), height,
                                                  static_cast<float>(segment.m_dX1), static_cast<float>(segment.m_dY1),
                                                  static_cast<float>(segment.m_dX2), static_cast<float>(segment.m_dY2),
                                                  mlSpace ? 1 : 0);
            if (facet && direction >= 0) facets->m_DirectionLists[direction].AddFacet(facet);
        }
    }
    return 0;
}

int Fmk_CreateFacets(const CNvbZonePolygonList* spacePolygons, CQzWizFacetList* facets) {
    return plat::NoThrow(0, [&] {
        std::string message;
        // CreateFacets reads the database through these ids, so they must be loaded first. The
        // result is 0 either way, so callers have to look at the list itself.
        if (!WizardDatabaseIDsLoaded && !EnsureNorvikDatabaseIDs(message)) return 0;
        return CreateFacets(spacePolygons, facets);
    });
}

int Fmk_DoorTypeIsGlass(int doorType) { return doorType >= kFirstGlassDoorType ? 1 : 0; }
