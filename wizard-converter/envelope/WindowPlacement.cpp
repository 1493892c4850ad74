/*
 * Reads the wizard's window settings and turns them into single windows on the facets of a shell.
 * PlaceWindows goes through the directions, picks the window types active in each, and gives
 * PlaceFacet its own copy of them for each matching facet. PlaceFacet works in a fixed order:
 * first sizes, cuts until the rows fit, a split at the doors, then placement. Each step builds on
 * the counts and totals in TypeSize that the step before left behind. A facet whose sizes do not
 * settle is left without windows and makes the result 0, while the remaining facets are still laid
 * out.
 */
#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/Placement.h"

namespace {

constexpr int kMaxSizingIterations = 20;
// Cannot clash with the shared row's columns 0 to 2, which are used as array indexes.
constexpr int kOwnRow = -1;
// Clearance kept between windows and the door block, in feet.
constexpr float kDoorClearance = 1.0f;

// The fraction is the share of a full width that one narrowed window gets: 14.4 windows of 5 feet
// are 14 full ones and one of 2 feet.
float Fraction(float count) { return count - std::floor(count); }

// The sizing of one window type on one part of a facet.
struct TypeSize {
    float count = 0.0f;
    float windowWidth = 0.0f;
    // Length of wall taken by the windows and their fins together. AddFins adds to it, so it has
    // to hold the bare window width before that call.
    float total = 0.0f;
    float finGap = 0.0f;
    // Window width the glass percentage asks for, before any rounding. Cut goes back to it for a
    // type without a typical width.
    float required = 0.0f;
};

// What the sizing of one facet keeps per active type.
struct ActiveType {
    int type = 0;
    int column = kOwnRow;
    bool finsApply = false;
    float finDistance = 0.0f;
    TypeSize whole;     // the left part, or the whole facet
    TypeSize right;     // the part right of the doors, when split
    bool split = false;
    // Set in PlaceFacet just before RoundHalf is called, and passed to it for both halves.
    float limit = 0.0f;  // what a split half's narrowed window must fit
};

void AddFins(TypeSize& size, const ActiveType& a) {
    size.finGap = a.finsApply ? a.finDistance : 0.0f;
    if (a.finsApply) size.total += 2.0f * std::ceil(size.count) * a.finDistance;
}

// Divides the wanted glass area by the window height to get a width. A facet of 100 by 9 feet with
// 40 percent glass and windows 5 feet high needs 9 * 100 * 40 / 100 / 5 = 72 feet, or 14.4 windows
// of 5 feet. The height must not be zero; PlaceWindows leaves such types out.
void FirstSize(ActiveType& a, const WindowTypeWizard& t, float facetWidth, float facetHeight, int direction) {
    TypeSize& s = a.whole;
    s.required = facetHeight * facetWidth * t.percentGlass[direction] / 100.0f / t.height;
    if (t.typicalWidth > 0.0f) {
        s.windowWidth = t.typicalWidth;
        const float windows = s.required / t.typicalWidth;
        if (t.widthPrecedence > 0) {
            // Rounds to whole windows, with an exact half going down: 14.5 gives 14, 14.6 gives
            // 15.
            s.count = std::ceil(windows - 0.5f);
        } else {
            s.count = windows;
            // The rest of the width becomes one narrowed window unless that would be under the
            // minimum. With 14.4 windows of 5 feet the rest is 2 feet, so a minimum of 2.5 feet
            // leaves 14 windows.
            if (t.minimumWidth > 0.0f && t.minimumWidth > t.typicalWidth * Fraction(windows))
                s.count = std::floor(windows);
        }
        s.total = s.count * s.windowWidth;
    } else {
        // Without a typical width, one window takes the whole required width.
        s.count = 1.0f;
        s.windowWidth = s.total = s.required;
    }
    AddFins(s, a);
}

// Shrinks a type that is too wide by the given length. With a typical width it takes off one
// window at most per call, unless the whole type fits into the cut, so PlaceFacet measures again
// and calls it as often as needed.
void Cut(ActiveType& a, const WindowTypeWizard& t, float cut) {
    TypeSize& s = a.whole;
    if (s.total <= cut) {
        s.count = 0.0f;
        s.total = 0.0f;
    } else if (t.typicalWidth > 0.0f) {
        if (t.widthPrecedence > 0) {
            if (s.count > 0.0f) s.count -= 1.0f;
        } else if (Fraction(s.count) > 0.0001f) {
            // The narrowed window goes before a full one does. A fraction of 0.0001 or less counts
            // as none, so that a cut is not spent on a sliver.
            s.count = std::floor(s.count);
        } else {
            s.count -= 1.0f;
        }
        s.count = std::max(s.count, 0.0f);
        s.total = s.count * t.typicalWidth;
    } else if (s.required <= cut) {
        s.count = 0.0f;
        s.total = 0.0f;
    } else {
        s.count = 1.0f;
        // The cut was measured on a total with fins, and AddFins puts the fins back afterwards.
        // With 50 feet required, fins 1 foot away and 40 feet of room, the cut is 52 - 40 = 12,
        // the window becomes 38 and the total is 40 again.
        s.windowWidth = s.total = s.required - cut;
    }
    if (s.count > 0.0f) AddFins(s, a);
}

// Rounds one half of a count split at the doors.
void RoundHalf(TypeSize& s, const ActiveType& a, const WindowTypeWizard& t, float limit) {
    const float fraction = Fraction(s.count);
    if (t.typicalWidth > 0.0f && t.widthPrecedence > 0) {
        // Whole windows only: five windows split evenly are 2.5 a side and become two on each
        // side.
        s.count = std::trunc(s.count);
    } else if (fraction > 0.0f && t.minimumWidth > s.windowWidth * fraction) {
        s.count = std::floor(s.count);
    } else {
        s.total = s.count * s.windowWidth;
        AddFins(s, a);
        const float excess = s.total - limit;
        if (excess > 0.0f && s.windowWidth > 0.0f) {
            // The excess comes out of the narrowed window alone. For 2.4 windows of 5 feet without
            // fins and a limit of 11.5, the total is 12 and the narrowed window shrinks from 2 to
            // 1.5 feet, giving a count of 2.3. If the minimum is above 1.5, two full windows stay.
            const float narrowed = s.windowWidth * fraction - excess;
            s.count = std::floor(s.count);
            if (narrowed > 0.0f && t.minimumWidth <= narrowed) s.count += narrowed / s.windowWidth;
        }
    }
    // The count may have changed above, so the total is built anew before the fins are added.
    s.total = s.count * s.windowWidth;
    AddFins(s, a);
}

// Supplies the shell name for the log line about a failed facet; without an active object it falls
// back to a fixed text.
std::string ActiveShellName() {
    const long shellComponent = WizardDatabaseIDs.ShellWiz;
    const int index = Nvx_GetActiveObjectIndex(shellComponent, 0);
    int error = 0;
    const NvbObject* object = index >= 0 ? Nvx_GetObject(shellComponent, error, index, 0, 0) : nullptr;
    return object ? object->Name() : std::string("(unknown)");
}

// The columns of the shared row: -1 for a type with a row of its own.
void ArrangeColumns(std::vector<ActiveType>& active, const WindowWizard& w) {
    const bool s12 = w.sideBySide12 > 0, s13 = w.sideBySide13 > 0, s23 = w.sideBySide23 > 0;
    for (auto& a : active) a.column = kOwnRow;
    if (active.size() == 2) {
        const int x = active[0].type, y = active[1].type;
        // PlaceWindows collects the types in rising order, so x is below y and the last case can
        // only be types 1 and 2.
        const bool paired = (x == 0 && y == 1) ? s12 : (x == 0 && y == 2) ? s13 : s23;
        if (paired) {
            active[0].column = 0;
            active[1].column = 1;
        }
    } else if (active.size() == 3) {
        // Indexed by type, not by position in the active list. Two types that are not paired with
        // each other, but are both paired with the third, share a column: with s12 and s13 set,
        // type 0 gets column 0 and types 1 and 2 both get column 1.
        int c[3] = {kOwnRow, kOwnRow, kOwnRow};
        if (s12 && s13 && s23) c[0] = 0, c[1] = 1, c[2] = 2;
        else if (s12 && s13) c[0] = 0, c[1] = 1, c[2] = 1;
        else if (s12 && s23) c[0] = 0, c[1] = 1, c[2] = 0;
        else if (s12) c[0] = 0, c[1] = 1;
        else if (s13 && s23) c[0] = 0, c[1] = 0, c[2] = 1;
        else if (s13) c[0] = 0, c[2] = 1;
        else if (s23) c[1] = 0, c[2] = 1;
        for (auto& a : active) a.column = c[a.type];
    }
}

// Lays out one facet; false when its sizing did not settle.
bool PlaceFacet(CQzWizFacet& facet, int direction, std::vector<ActiveType> active, const WindowWizard& w,
                bool singleStorey, long long& leftOut) {
    const float width = facet.m_fWidth;
    const float height = facet.m_fHeight;
    float available = width;
    float highestDoor = -1.0f;
    const bool doorsMatter = singleStorey || facet.m_bMLSpace;
    if (doorsMatter && !facet.m_Doors.empty()) {
        // Twice the wall left of the doors, less the clearance, so both sides count as equally
        // long. Doors from 27 to 33 on a facet of 60 feet leave 2 * (27 - 1) = 52 feet.
        available = std::max(2.0f * (facet.m_fDoorStart - kDoorClearance), 0.0f);
        highestDoor = facet.m_fMaxDoorHeight;
    }
    // No room beside the doors is not an error: the facet stays empty and the caller does not log
    // it.
    if (!(available > 0.0f)) return true;

    float groupSill = w.floorToCeiling;
    bool sharedRow = false;
    for (const auto& a : active) {
        if (a.column == kOwnRow) continue;
        // The shared row is as low as its lowest sill, which later decides whether it has to pass
        // the doors.
        groupSill = sharedRow ? std::min(groupSill, w.types[a.type].sill) : w.types[a.type].sill;
        sharedRow = true;
    }

    // Sizing.
    for (auto& a : active) FirstSize(a, w.types[a.type], width, height, direction);
    float columnWidth[3] = {};
    // Measures all rows, cuts the worst offender and measures again, because one cut can change
    // which type is widest. It ends when nothing exceeds its room.
    for (int iteration = 0;; ++iteration) {
        int widestRow = -1, widestDoorRow = -1;
        int columnType[3] = {-1, -1, -1};
        std::fill(columnWidth, columnWidth + 3, 0.0f);
        for (int i = 0; i < static_cast<int>(active.size()); ++i) {
            const ActiveType& a = active[static_cast<size_t>(i)];
            if (a.column == kOwnRow) {
                // A type whose sill is no higher than the highest door must fit beside the doors,
                // while a higher one may use the full facet width. The widest of each kind is
                // tracked apart.
                int& best = doorsMatter && w.types[a.type].sill <= highestDoor ? widestDoorRow : widestRow;
                if (best < 0 || a.whole.total > active[static_cast<size_t>(best)].whole.total) best = i;
            } else if (columnType[a.column] < 0 || a.whole.total > columnWidth[a.column]) {
                // A column is as wide as its widest type, and that type is the one to cut when the
                // shared row is too long.
                columnType[a.column] = i;
                columnWidth[a.column] = a.whole.total;
            }
        }
        int cutType = -1;
        float cut = 0.0f;
        const float sum = columnWidth[0] + columnWidth[1] + columnWidth[2];
        // One cut per round, in this order: rows above the doors, rows at door height, then the
        // shared row.
        if (widestRow >= 0 && active[static_cast<size_t>(widestRow)].whole.total > width) {
            cutType = widestRow;
            cut = active[static_cast<size_t>(widestRow)].whole.total - width;
        } else if (doorsMatter && highestDoor > 0.0f && widestDoorRow >= 0 &&
                   active[static_cast<size_t>(widestDoorRow)].whole.total > available) {
            cutType = widestDoorRow;
            cut = active[static_cast<size_t>(widestDoorRow)].whole.total - available;
        } else if (sum > available) {
            const float* c = columnWidth;
            const int column = (c[2] > c[0] && c[2] > c[1]) ? 2 : (c[0] >= c[1]) ? 0 : (c[1] > c[2]) ? 1 : 0;
            cutType = columnType[column];
            cut = sum - available;
            // The excess of the whole row can be larger than this one type; capping it at the
            // type's own total makes Cut remove the type entirely.
            if (cutType >= 0) cut = std::min(cut, active[static_cast<size_t>(cutType)].whole.total);
        }
        if (cutType < 0) break;
        // The last round may only confirm that all fits, so at most 19 cuts are made. Returning
        // here comes before any window or target area is added to the facet.
        if (iteration + 1 >= kMaxSizingIterations) return false;
        Cut(active[static_cast<size_t>(cutType)], w.types[active[static_cast<size_t>(cutType)].type], cut);
    }

    // The shared row.
    float rowWidth = width;
    const bool passDoors = doorsMatter && highestDoor > 0.0f && groupSill <= highestDoor;
    if (passDoors) rowWidth = available;
    const float sum = columnWidth[0] + columnWidth[1] + columnWidth[2];
    float share[3] = {}, start[3] = {}, move[3] = {};
    int splitColumn = -1;
    float ratio = 1.0f;
    if (sharedRow && sum > 0.0f) {
        const float leftover = rowWidth - sum;
        // Spare length is shared in proportion to column width. In a row of 100 feet, columns of
        // 30 and 20 feet get shares of 30 and 20, so the second column starts at 60.
        for (int k = 0; k < 3; ++k) share[k] = leftover * columnWidth[k] / sum;
        start[1] = columnWidth[0] > 0.0f ? columnWidth[0] + share[0] : 0.0f;
        start[2] = columnWidth[1] > 0.0f ? start[1] + columnWidth[1] + share[1] : start[1];
        if (passDoors) {
            for (int k = 0; k < 3; ++k) {
                const float full = columnWidth[k] + share[k];
                // The first column that reaches past the middle of the row is split there. In the
                // row of 100 feet, a column from 0 to 60 keeps 50 / 60 of its windows on the left.
                // A column that starts exactly at the middle gets ratio 0 and goes to the right as
                // a whole.
                if (splitColumn < 0 && start[k] + full > rowWidth / 2.0f) {
                    splitColumn = k;
                    ratio = full > 0.0f ? std::clamp((rowWidth / 2.0f - start[k]) / full, 0.0f, 1.0f) : 1.0f;
                } else if (splitColumn >= 0) {
                    // Columns after the split one jump over the door block and its clearance: 60 -
                    // 52 = 8 feet for doors from 27 to 33.
                    move[k] = width - rowWidth;
                }
            }
        }
    }

    // Counts split at the doors.
    if (doorsMatter && highestDoor > 0.0f) {
        for (auto& a : active) {
            const WindowTypeWizard& t = w.types[a.type];
            float leftShare = 0.0f;
            if (a.column == kOwnRow && t.sill <= highestDoor) {
                // A type with a row of its own is shared evenly between the two sides of the
                // doors.
                leftShare = 0.5f;
                a.limit = available;
            } else if (a.column != kOwnRow && a.column == splitColumn) {
                leftShare = ratio;
                a.limit = columnWidth[a.column] + share[a.column];
            } else {
                continue;
            }
            a.split = true;
            // The right half has to be copied and scaled before the left count is overwritten,
            // since both start from the full count.
            a.right = a.whole;
            a.right.count = a.whole.count * (1.0f - leftShare);
            a.whole.count *= leftShare;
            RoundHalf(a.whole, a, t, a.limit);
            RoundHalf(a.right, a, t, a.limit);
        }
    }

    // Placement.
    for (const auto& a : active) {
        const WindowTypeWizard& t = w.types[a.type];
        // Adds what the settings ask for, whatever the cuts and the split left of it.
        facet.m_fTargetGlassArea += height * width * t.percentGlass[direction] / 100.0f;
    }
    for (int part = 0; part < 2; ++part) {
        for (const auto& a : active) {
            if (part == 1 && !a.split) continue;
            const TypeSize& s = part == 0 ? a.whole : a.right;
            if (!(s.count > 0.0f)) continue;
            const WindowTypeWizard& t = w.types[a.type];
            // No more windows than the facet holds: a count read from the
            // database may ask for millions.
            const double wanted = std::min(std::ceil(static_cast<double>(s.count)), 1e15);
            // Two limits apply: how many windows of this width the facet takes, and how much of
            // its overall capacity the windows already on it have left.
            const long long room =
                std::min(OpeningsAFacetHolds(width, s.windowWidth),
                         std::max(OpeningsAFacetHolds(width, 0.0f) - static_cast<long long>(facet.m_Windows.size()),
                                  0LL));
            if (wanted > static_cast<double>(room)) leftOut += static_cast<long long>(wanted) - room;
            const int n = static_cast<int>(std::min(wanted, static_cast<double>(room)));
            if (n <= 0) continue;
            const bool cut = wanted > static_cast<double>(room);
            float space = 0.0f, first = 0.0f;
            if (a.column == kOwnRow) {
                // At the doors, each half has the wall from the facet's end to the clearance;
                // otherwise the row has the whole width.
                space = a.split ? facet.m_fDoorStart - kDoorClearance : width;
                first = part == 1 ? facet.m_fDoorEnd + kDoorClearance : 0.0f;
            } else {
                float scale = 1.0f;
                // The left half of a split column gets its ratio of the column's length and the
                // right half the rest, starting just past the doors.
                if (a.split) scale = part == 0 ? ratio : 1.0f - ratio;
                space = (columnWidth[a.column] + share[a.column]) * scale;
                first = part == 1 ? facet.m_fDoorEnd + kDoorClearance : start[a.column] + move[a.column];
            }
            // Each window has half a gap on either side. Two windows of 5 feet in 26 feet of space
            // have gaps of 8, so they start at 4 and 17 and leave 4 feet at the end.
            const float gap = (space - s.total) / static_cast<float>(n);
            // If the count was reduced to the room available, the windows placed all keep their
            // full width.
            const float fraction = Fraction(s.count);
            // A fractional window is the last of the left part, the first of the right.
            const int narrow = fraction > 0.0f && !cut ? (part == 0 ? n - 1 : 0) : -1;
            float position = first + gap / 2.0f;
            for (int k = 0; k < n; ++k) {
                const float windowWidth = k == narrow ? s.windowWidth * fraction : s.windowWidth;
                facet.AddWindows(a.type, t.sill, t.height, t.frameWidth, windowWidth, position + s.finGap, s.finGap,
                                 std::min(t.minimumWidth, gap), t.frameConductance, t.spacerType, t.framePercent);
                position += windowWidth + 2.0f * s.finGap + gap;
            }
        }
    }
    return true;
}

}  // namespace

// Returns false as soon as a required value cannot be read, with the wizard then only partly
// filled. The two floor values and the facet counts by direction are optional: their read results
// are ignored.
bool ReadWindowWizard(WindowWizard& w, int skipFrameProperties) {
    const auto& ids = WizardDatabaseIDs;
    ReadWizardFloat(ids.ShellWiz_FlrsAboveGrade, w.floorsAboveGrade);
    ReadWizardFloat(ids.ShellWiz_FlrToCeiling, w.floorToCeiling);
    if (!ReadWizardFloat(ids.ShellWiz_WindowFinDist, w.finDistance) ||
        !ReadWizardInt(ids.ShellWiz_SideBySide12, w.sideBySide12) ||
        !ReadWizardInt(ids.ShellWiz_SideBySide13, w.sideBySide13) ||
        !ReadWizardInt(ids.ShellWiz_SideBySide23, w.sideBySide23))
        return false;
    for (int d = 0; d < kFacetDirections; ++d)
        if (!ReadElementFloat(ids.ShellWiz_WindowFinDepth, d, w.finDepth[d])) return false;
    // Glass percentages are stored as one property per direction, with the window type as the
    // element index.
    const int glassIds[kFacetDirections] = {ids.ShellWiz_PercentGlass1, ids.ShellWiz_PercentGlass2,
                                            ids.ShellWiz_PercentGlass3, ids.ShellWiz_PercentGlass4,
                                            ids.ShellWiz_PercentGlass5};
    for (int i = 0; i < kWindowTypes; ++i) {
        WindowTypeWizard& t = w.types[i];
        if (!ReadElementInt(ids.ShellWiz_GTCCategory, i, t.category) ||
            !ReadElementInt(ids.ShellWiz_WinAssignSpcType, i, t.spaceType) ||
            !ReadElementFloat(ids.ShellWiz_WindowHeight, i, t.height) ||
            !ReadElementFloat(ids.ShellWiz_WinSillHeight, i, t.sill) ||
            !ReadElementFloat(ids.ShellWiz_WinFramePercent, i, t.framePercent) ||
            !ReadElementFloat(ids.ShellWiz_VexlWinFrameWidth, i, t.frameWidth) ||
            !ReadElementFloat(ids.ShellWiz_TypWindowWidth, i, t.typicalWidth) ||
            !ReadElementInt(ids.ShellWiz_WinWdPrecedence, i, t.widthPrecedence) ||
            !ReadElementInt(ids.ShellWiz_FinsPresent, i, t.finsPresent) ||
            !ReadElementFloat(ids.ShellWiz_MinWindowWidth, i, t.minimumWidth))
            return false;
        for (int d = 0; d < kFacetDirections; ++d)
            if (!ReadElementFloat(glassIds[d], i, t.percentGlass[d])) return false;
        // When skipped, conductance and spacer type stay as the wizard was created.
        if (!skipFrameProperties) {
            int spacer = 0;
            if (!ReadElementFloat(ids.ShellWiz_WinFrameConduct, i, t.frameConductance) ||
                !ReadElementInt(ids.ShellWiz_WinSpacerType, i, spacer))
                return false;
            t.spacerType = spacer;
        }
    }
    // Reads one element more than there are directions; PlaceWindows uses that last one to decide
    // whether a second pass is needed.
    for (int d = 0; d <= kFacetDirections; ++d)
        ReadElementFloat(ids.ShellWiz_MLSpaceFacetsByDir, d, w.mlSpaceFacetsByDir[d]);
    return true;
}

// The first pass lays out facets without m_bMLSpace using types of space type 0, the second those
// with it using types of space type 1. Returns 0 if any facet failed. Windows dropped for lack of
// room do not change the result but are added to leftOut, which may be null.
int PlaceWindows(CQzWizFacetList& facets, const WindowWizard& w, const std::string& shellName, long long* leftOut) {
    int result = 1;
    long long left = 0;
    facets.ResetRemainingWidths();
    const bool singleStorey = w.floorsAboveGrade < 1.5f;
    const int passes = w.mlSpaceFacetsByDir[kFacetDirections] > 0.0f ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int d = 0; d < kFacetDirections; ++d) {
            if (pass == 1 && w.mlSpaceFacetsByDir[d] < 1.0f) continue;
            std::vector<ActiveType> active;
            for (int t = 0; t < kWindowTypes; ++t) {
                const WindowTypeWizard& type = w.types[t];
                if (type.spaceType != pass || !(type.category > 0) || !(type.percentGlass[d] > 0.0f) ||
                    !(type.height > 0.0f))
                    continue;
                ActiveType a;
                a.type = t;
                // Fins depend on the direction too: a fin depth of zero there switches them off
                // even if the type has them.
                a.finsApply = w.finDistance > 0.0f && type.finsPresent > 0 && w.finDepth[d] != 0.0f;
                a.finDistance = w.finDistance;
                active.push_back(a);
            }
            if (active.empty()) continue;
            ArrangeColumns(active, w);
            const std::vector<CQzWizFacet*> order = facets.m_DirectionLists[d].m_Facets;
            for (size_t k = 0; k < order.size(); ++k) {
                CQzWizFacet& facet = *order[k];
                if ((facet.m_bMLSpace != 0) != (pass == 1)) continue;
                if (PlaceFacet(facet, d, active, w, singleStorey, left)) continue;
                result = 0;
                // The facet ends up empty and the loop goes on, so one failure does not cost the
                // others their windows.
                facet.m_Windows.clear();
                const std::string line = plat::Format(
                    "Error positioning windows for shell '%s', direction #%d, facet #%d, (%g, %g) -> (%g, %g)",
                    shellName.c_str(), d, static_cast<int>(k), static_cast<double>(facet.m_fX1),
                    static_cast<double>(facet.m_fY1), static_cast<double>(facet.m_fX2),
                    static_cast<double>(facet.m_fY2));
                Nvx_WriteLogFile(line.c_str(), 0, 0, 0);
            }
        }
    }
    if (singleStorey) {
        // With one storey, all windows are on the ground floor, so each is copied into an object
        // of its own and the two lists can be changed apart.
        for (auto& facet : facets.m_Facets)
            for (const auto& window : facet->m_Windows)
                facet->m_GroundFloorWindows.push_back(std::make_unique<CQzWizWindow>(*window));
    } else {
        const float minimumWidths[kWindowTypes] = {w.types[0].minimumWidth, w.types[1].minimumWidth,
                                                   w.types[2].minimumWidth};
        facets.GenerateGroundFloorWindows(minimumWidths);
    }
    if (leftOut) *leftOut += left;
    return result;
}

int CalculateWindowPlacement(CQzWizFacetList* facets, int skipFrameProperties, long long* leftOut) {
    if (!facets) return 0;
    WindowWizard wizard;
    if (!ReadWindowWizard(wizard, skipFrameProperties)) return 0;
    long long left = 0;
    const int result = PlaceWindows(*facets, wizard, ActiveShellName(), &left);
    // A caller that passes a counter gets the number added to it and nothing is logged here; with
    // null the number goes to the log instead.
    if (leftOut)
        *leftOut += left;
    else
        LogPlacementLeftOut(left, "windows");
    return result;
}

// Takes no counter, so windows left out are reported through the log.
int Fmk_CalculateWindowPlacement(CQzWizFacetList* facets, int skipFrameProperties) {
    return plat::NoThrow(0, [&] { return CalculateWindowPlacement(facets, skipFrameProperties); });
}
