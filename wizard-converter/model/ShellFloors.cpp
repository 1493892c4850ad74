/*
 * Divides a shell into floor records, marks on them the part of a footprint edge that is adiabatic
 * or shared with another shell, and pairs up shared walls reported from both sides. Building
 * starts from at most five groups of floors; a wall portion then splits the groups where it begins
 * and ends, so that a partly covered floor stands alone. Next the groups are broken into single
 * floors unless multipliers are in use, and codes come last because they depend on the final
 * number of records. Footprint and wall data are read from the active ShellWiz object, and a
 * failed build leaves no records.
 */
#include "wizard-converter/model/ShellFloors.h"

#include <cmath>
#include <new>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionMessages.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/model/ShellInfo.h"

const char kAdjSpaceAlreadyReturned[] = "ADJ SPACE ALREADY RETURNED";

namespace {

// Floors above or below grade beyond what floor codes can name.
constexpr int kMaxFloorsPerSide = 685;

// Copies element by element into the target's own storage, so a split record can change its edges
// without touching the record it came from.
template <typename Array>
void CopyArray(Array& to, const Array& from) {
    to.SetSize(from.m_nSize);
    for (int i = 0; i < from.m_nSize; ++i) to.m_pData[i] = from.m_pData[i];
}

// Edges without an adjacency are skipped, so the first edge set may be 3, say; the array then
// grows to hold index 3 instead of being appended to.
template <typename T, typename Array>
void SetEdgeValue(Array& array, int edge, T value) {
    array.SetAtGrow(edge, value);
}

// Sets the wall portion of one edge on a record.
void SetEdge(CVexlShellFloor& floor, int edge, float left, float right, float bottom, float top) {
    SetEdgeValue<float>(floor.m_faLeft, edge, left);
    SetEdgeValue<float>(floor.m_faRight, edge, right);
    SetEdgeValue<float>(floor.m_faBottom, edge, bottom);
    SetEdgeValue<float>(floor.m_faTop, edge, top);
}

// Called along with SetEdge for the same edge, which keeps the per-edge arrays of a record equally
// long. The construction name is set to a single blank, so AdjacentWallCons can tell a marked edge
// (" ") from one that was passed over while growing (empty).
void SetEdgeLinks(CVexlShellFloor& floor, int edge, int kind, int shell, int wall, int adjShell, int adjWall) {
    SetEdgeValue<int>(floor.m_iaAdjacencyKind, edge, kind);
    SetEdgeValue<int>(floor.m_iaShellIndex, edge, shell);
    SetEdgeValue<int>(floor.m_iaWallIndex, edge, wall);
    SetEdgeValue<int>(floor.m_iaAdjShellIndex, edge, adjShell);
    SetEdgeValue<int>(floor.m_iaAdjWallIndex, edge, adjWall);
    if (static_cast<int>(floor.m_saAdjWallCons.size()) <= edge) floor.m_saAdjWallCons.resize(edge + 1);
    floor.m_saAdjWallCons[static_cast<std::size_t>(edge)] = " ";
}

}  // namespace

CVexlShellFloor::~CVexlShellFloor() = default;

void CVexlShellFloor::CopyEdgesFrom(const CVexlShellFloor& other) {
    CopyArray(m_faLeft, other.m_faLeft);
    CopyArray(m_faRight, other.m_faRight);
    CopyArray(m_faBottom, other.m_faBottom);
    CopyArray(m_faTop, other.m_faTop);
    CopyArray(m_iaAdjacencyKind, other.m_iaAdjacencyKind);
    CopyArray(m_iaShellIndex, other.m_iaShellIndex);
    CopyArray(m_iaWallIndex, other.m_iaWallIndex);
    CopyArray(m_iaAdjShellIndex, other.m_iaAdjShellIndex);
    CopyArray(m_iaAdjWallIndex, other.m_iaAdjWallIndex);
    m_saAdjWallCons = other.m_saAdjWallCons;
}

std::string CVexlShellFloor::AdjacentWallCons(int edge) const {
    return edge >= 0 && edge < static_cast<int>(m_saAdjWallCons.size())
               ? m_saAdjWallCons[static_cast<std::size_t>(edge)]
               : std::string();
}

// With a height of 10, elevation 10 is a boundary and gives 1, 15 gives 1 (floor 2 holds it), 0
// gives -1, -5 gives -2 and -10 gives -2. Callers use the result as the last floor entirely below
// the elevation. The height must not be 0; BuildFloors checks that before any level is computed.
int FloorLevel(float elevation, float floorHeight, bool& onBoundary) {
    const double e = elevation, h = floorHeight;
    // The remainder takes the sign of the elevation, hence the test on both sides of 0.
    const double r = std::fmod(e, h);
    double n;
    onBoundary = -0.005 < r && r < 0.005;
    if (onBoundary)
        n = e >= 0 ? e / h + 0.8 : e / h - 0.8;
    else
        n = e < 0 ? e / h - 1.0 : e / h;
    // Held well inside int before it is truncated.
    if (!(n < 1e7)) n = 1e7;
    // Both limits are written as negated comparisons so that a NaN, which fails them, is replaced
    // as well; the first one turns it into 1e7.
    if (!(n > -1e7)) n = -1e7;
    int level = static_cast<int>(n);
    // Truncation yields 0 for the level just below floor 1. Moving everything under 1 down by one
    // closes the gap left by the absent floor 0: 0 becomes -1 and -1 becomes -2.
    if (level < 1) level -= 1;
    return level;
}

int NextFloorAbove(int floor) { return floor == -1 ? 1 : floor + 1; }

std::string FloorCodeLetters(int counter) {
    auto one = [](int c) -> char {
        // Capitals start at C, so a "B" followed by a counter letter cannot come out as "BB", the
        // code of the bottom below-grade floor.
        if (c >= 1 && c <= 26) return static_cast<char>('a' + c - 1);
        if (c >= 27 && c <= 36) return static_cast<char>('0' + c - 27);
        return static_cast<char>('C' + c - 37);
    };
    if (counter < 1) return "";
    if (counter <= 60) return std::string(1, one(counter));
    // Pairs run through 25 letters, b to z, in both places. For 61, 25 / 25 gives 1 and so 'b',
    // and remainder 0 asks for letter 2, again 'b'. 85 gives "bz", 86 gives "cb" and 685 gives
    // "zz"; 686 would need a first letter past z and returns empty.
    const int first = (counter - 36) / 25;
    if (first > 25) return "";
    return std::string{static_cast<char>('a' + first), one((counter - 36) % 25 + 2)};
}

CVexlShellFloorArray::~CVexlShellFloorArray() = default;

// The last floor is plain addition, so the floors must lie on one side of grade: -3 with 2 floors
// ends at -2, but a range across grade would count a floor 0. A position equal to the count is
// refused with 0; appending needs a negative one. The template supplies edges alone, not codes or
// descriptions.
int CVexlShellFloorArray::AddFloor(int, std::string&, int kind, int firstFloor, int numFloors, float baseElevation,
                                   int representativeFloor, int position, const CVexlShellFloor* templateFloor) {
    try {
        auto floor = std::make_unique<CVexlShellFloor>();
        floor->m_iKind = kind;
        floor->m_iNumFloors = numFloors;
        floor->m_iFirstFloor = firstFloor;
        floor->m_iLastFloor = firstFloor + numFloors - 1;
        floor->m_fBaseElevation = baseElevation;
        floor->m_iRepresentativeFloor = representativeFloor;
        if (templateFloor) floor->CopyEdgesFrom(*templateFloor);
        if (position < 0)
            m_Floors.push_back(std::move(floor));
        else if (position < GetSize())
            m_Floors.insert(m_Floors.begin() + position, std::move(floor));
        else
            return 0;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Relies on records being in order and not overlapping, so at most one holds the floor. When none
// does, as for floor -1 without floors below grade, nothing is split and the result is still 1.
int CVexlShellFloorArray::SplitFloorsAt(int appendMessages, std::string& messageText, int floor, int alsoNext,
                                        float floorHeight) {
    const int passes = alsoNext ? 2 : 1;
    int target = floor;
    // The second pass cuts above the next floor too, which leaves that floor in a record of its
    // own. A wall starting at 15 with height 10 splits after floor 1 and after floor 2, so its
    // partial offsets apply to floor 2 and not to a whole group.
    for (int pass = 0; pass < passes; ++pass, target = NextFloorAbove(target)) {
        for (int r = 0; r < GetSize(); ++r) {
            CVexlShellFloor& record = *m_Floors[static_cast<std::size_t>(r)];
            // A record already ends here, so there is nothing to cut.
            if (record.m_iLastFloor == target) break;
            if (record.m_iFirstFloor > target || target >= record.m_iLastFloor) continue;
            // A record lies wholly above or below grade: no floor 0 within.
            const int count = target - record.m_iFirstFloor + 1;
            // The lower part is inserted at r and pushes the existing record to r + 1, where it
            // becomes the upper part. Floors 2 to 5 based at 10, cut after 3 with height 10,
            // become 2 to 3 based at 10 and 4 to 5 based at 30, both with the same edge values.
            if (!AddFloor(appendMessages, messageText, record.m_iKind, record.m_iFirstFloor, count,
                          record.m_fBaseElevation, record.m_iRepresentativeFloor, r, &record))
                return 0;
            CVexlShellFloor& rest = *m_Floors[static_cast<std::size_t>(r) + 1];
            CVexlShellFloor& split = *m_Floors[static_cast<std::size_t>(r)];
            split.m_iLastFloor = target;
            rest.m_iNumFloors -= count;
            rest.m_iFirstFloor = NextFloorAbove(target);
            rest.m_fBaseElevation += static_cast<float>(count) * floorHeight;
            break;
        }
    }
    return 1;
}

// Splits first and marks afterwards, so that a record is covered wholly, or is a single floor
// covered in part. With height 10, a portion from 5 to 25 isolates floors 1 and 3: floor 1 gets
// offsets 5 to 10, a record of floor 2 gets 0 to 10 and floor 3 gets 0 to 5. If a split fails, the
// existing records are still marked, but the result is 0 and BuildFloors discards them.
int CVexlShellFloorArray::AddWallAdjacency(int appendMessages, std::string& messageText, const WallAdjacency& wall,
                                           float floorHeight) {
    if (wall.edge < 0) return 0;
    bool fb = false, ft = false;
    const int nb = FloorLevel(wall.bottom, floorHeight, fb);
    int result = SplitFloorsAt(appendMessages, messageText, nb, !fb, floorHeight);
    const int nt = FloorLevel(wall.top, floorHeight, ft);
    if (result) result = SplitFloorsAt(appendMessages, messageText, nt, !ft, floorHeight);
    const int first = NextFloorAbove(nb);
    // On a boundary the level itself is the last floor covered; otherwise the portion reaches into
    // the floor above it.
    const int last = ft ? nt : NextFloorAbove(nt);

    for (auto& r : m_Floors) {
        CVexlShellFloor& f = *r;
        const float whole = static_cast<float>(f.m_iNumFloors) * floorHeight;
        // Tested before the last floor because a portion can begin and end in the same record;
        // endsInside then supplies the partial top.
        if (f.m_iFirstFloor == first) {
            const bool endsInside = f.m_iNumFloors == 1 && f.m_iLastFloor == last && !ft;
            SetEdge(f, wall.edge, wall.left, wall.right, fb ? 0.0f : wall.bottom - f.m_fBaseElevation,
                    endsInside ? wall.top - f.m_fBaseElevation : whole);
        } else if (f.m_iLastFloor == last) {
            SetEdge(f, wall.edge, wall.left, wall.right, 0.0f, ft ? whole : wall.top - f.m_fBaseElevation);
        } else if (first < f.m_iFirstFloor && f.m_iLastFloor < last) {
            SetEdge(f, wall.edge, wall.left, wall.right, 0.0f, whole);
        } else {
            continue;
        }
        SetEdgeLinks(f, wall.edge, wall.kind, wall.shellIndex, wall.wallIndex, wall.adjShellIndex, wall.adjWallIndex);
    }
    return result;
}

// The pointer belongs to the array: it stays valid while records are inserted around it, but not
// past DeleteContents, which BuildFloors calls first.
CVexlShellFloor* CVexlShellFloorArray::FindFloor(int kind) const {
    for (const auto& f : m_Floors)
        if (f->m_iKind == kind) return f.get();
    return nullptr;
}

// For 5 floors above grade, 3 below and height 10 the groups are -3 based at -30, -2 to -1 based
// at -20, 1 at 0, 2 to 4 at 10 and 5 at 40. The wall portions must be added before the split into
// single floors and the naming. With no floors on either side the result is 0 too, without a
// message.
int CVexlShellFloorArray::BuildFloors(int appendMessages, std::string& messageText, int floorsAboveGrade,
                                      int floorsBelowGrade, float floorHeight, CVexlShellInfo* shell) {
    DeleteContents();
    // Levels divide by the height: none at or below 0 (nor NaN).
    if (!(floorHeight > 0.0f) || !std::isfinite(floorHeight)) {
        ReportConversionMessage(appendMessages, messageText, "Invalid floor-to-floor height.");
        return 0;
    }
    if (floorsAboveGrade > kMaxFloorsPerSide || floorsBelowGrade > kMaxFloorsPerSide) {
        ReportConversionMessage(appendMessages, messageText, "Invalid number of floors.");
        return 0;
    }
    const int a = floorsAboveGrade, b = floorsBelowGrade;
    const float h = floorHeight;
    bool ok = true;
    // Once one record fails, the short circuit skips the remaining ones and the failure is handled
    // at the end.
    auto add = [&](int kind, int first, int number, float base, int representative) {
        ok = ok && AddFloor(appendMessages, messageText, kind, first, number, base, representative, -1, nullptr);
    };
    if (b >= 1) add(kFloorBottomBelowGrade, -b, 1, static_cast<float>(-b) * h, b == 1 ? -1 : -2);
    if (b >= 2) add(kFloorBelowGrade, 1 - b, b - 1, static_cast<float>(-(b - 1)) * h, -1);
    if (a >= 1) add(kFloorGround, 1, 1, 0.0f, 1);
    if (a >= 3) add(kFloorMiddle, 2, a - 2, h, 2);
    if (a >= 2) add(kFloorTop, a, 1, static_cast<float>(a - 1) * h, a > 2 ? 3 : 2);

    if (ok) ok = AddEdgeAdjacencies(appendMessages, messageText, a, b, h) != 0;
    if (ok) {
        // Groups are kept when a shell is given and both of its flags are set; a null shell gets
        // single floors.
        const bool multipliers = shell && shell->m_iUseFloorMults != 0 && shell->m_iAllowFloorMults != 0;
        if (!multipliers) SplitIntoSingleFloors(h);
        NameFloors(b);
    }
    if (!ok) {
        DeleteContents();
        return 0;
    }
    return GetSize();
}

// Gives an edge one adjacency at most. Adiabatic data with positive percent and height, starting
// within the edge, takes precedence; otherwise the largest fitting AdjWall child of that edge is
// used. Edges with unreadable vertices are passed over, while a failed AddWallAdjacency ends the
// whole build.
int CVexlShellFloorArray::AddEdgeAdjacencies(int appendMessages, std::string& messageText, int floorsAboveGrade,
                                             int floorsBelowGrade, float floorHeight) {
    const auto& ids = WizardDatabaseIDs;
    float bldgZ = 0.0f;
    ReadWizardFloat(ids.ShellWiz_BldgZ, bldgZ);
    int vertices = 0;
    ReadWizardInt(ids.ShellWiz_NumFloorVertices, vertices);
    // Edges index the footprint's vertex arrays: no more than they hold.
    const int held = PropertyElementCount(ids.ShellWiz_FloorVertX);
    if (vertices > held) vertices = held;

    const int shellIndex = Nvx_GetActiveObjectIndex(ids.ShellWiz, 0);
    const int children =
        shellIndex < 0 ? 0
                       : TruncateCount(static_cast<float>(Nvx_GetNumChildren(ids.ShellWiz, shellIndex, 0, ids.AdjWall, 0)),
                                       1 << 20);
    // These limits include the building's base elevation, as do the child walls compared with
    // them; the base is subtracted when a wall is handed to AddWallAdjacency, which measures from
    // floor 1.
    const float topZ = bldgZ + static_cast<float>(floorsAboveGrade) * floorHeight;
    const float bottomZ = bldgZ - static_cast<float>(floorsBelowGrade) * floorHeight;

    for (int i = 0; i < vertices; ++i) {
        // The last edge closes the footprint by running back to vertex 0.
        const int j = i + 1 < vertices ? i + 1 : 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!ReadElementFloat(ids.ShellWiz_FloorVertX, i, x1) || !ReadElementFloat(ids.ShellWiz_FloorVertY, i, y1) ||
            !ReadElementFloat(ids.ShellWiz_FloorVertX, j, x2) || !ReadElementFloat(ids.ShellWiz_FloorVertY, j, y2))
            continue;
        if (std::fabs(x1 - x2) < 0.005f && std::fabs(y1 - y2) < 0.005f) continue;
        const float length = std::hypot(x2 - x1, y2 - y1);

        float p = 0, a = 0, x0 = 0;
        if (ReadElementFloat(ids.ShellWiz_AdiabaticPercent, i, p) &&
            ReadElementFloat(ids.ShellWiz_AdiabaticHeight, i, a) && ReadElementFloat(ids.ShellWiz_AdiabaticX, i, x0) &&
            p > 0 && a > 0 && length > x0) {
            // A portion higher than the shell's top is not used, and the edge's child walls are
            // not looked at either.
            if (topZ < a) continue;
            // The percentage is a share of the wall area up to topZ, turned into a width at height
            // a. With topZ 30, length 100, 20 percent and height 10, the area is 600 and the width
            // 60. Starting at 10 it covers 10 to 70; starting at 50 it would pass the end and is
            // cut to a width of 50.
            float w = topZ * length * p / 100.0f / a;
            if (x0 + w > length) w = length - x0;
            if (!AddWallAdjacency(
                    appendMessages, messageText,
                    {.edge = i, .left = x0, .right = x0 + w, .bottom = 0.0f, .top = a, .kind = kAdjacencyAdiabatic},
                    floorHeight))
                return 0;
            continue;
        }

        if (children < 1) continue;
        float bestArea = 0.0f, bestLeft = 0, bestRight = 0, bestBottom = 0, bestTop = 0;
        int bestAdjShell = -1, bestAdjWall = -1;
        bool chosen = false;
        for (int k = 1; k <= children; ++k) {
            int error = 0, flag = 0;
            const int child = Nvx_GetChildObjectIndex(ids.ShellWiz, ids.AdjWall, error, flag, k, shellIndex, 0, 0);
            if (child < 0) continue;
            int wall = -1;
            float l = 0, r = 0, bt = 0, tp = 0;
            if (!ReadWizardInt(ids.AdjWall_WallIdx, wall, child) || wall != i) continue;
            if (!ReadWizardFloat(ids.AdjWall_Left, l, child) || !ReadWizardFloat(ids.AdjWall_Right, r, child) ||
                !ReadWizardFloat(ids.AdjWall_Bottom, bt, child) || !ReadWizardFloat(ids.AdjWall_Top, tp, child))
                continue;
            // The wall must lie within the edge and the shell's height, give or take 0.01. Written
            // as a negation, the test also rejects NaN values.
            if (!(l > -0.01f && r < length + 0.01f && bt > bottomZ - 0.01f && tp < topZ + 0.01f)) continue;
            const float area = (r - l) * (tp - bt);
            // Equal areas keep the earlier child, and as the best area starts at 0, a wall with no
            // extent is not chosen.
            if (!(area > bestArea)) continue;
            bestArea = area;
            bestLeft = l;
            bestRight = r;
            bestBottom = bt;
            bestTop = tp;
            NvbObject* adjShell = nullptr;
            bestAdjShell = Nvx_SetDataObject(ids.AdjWall_AdjShell, adjShell, -1, child, 0, 0) && adjShell
                               ? Nvx_GetObjectIndex(ids.ShellWiz, adjShell, 0)
                               : -1;
            // Cleared before the read so that the wall index of an earlier candidate cannot be
            // paired with this one's shell.
            bestAdjWall = -1;
            ReadWizardInt(ids.AdjWall_AdjWallIdx, bestAdjWall, child);
            chosen = true;
        }
        if (chosen && bestArea >= 0.01f &&
            !AddWallAdjacency(appendMessages, messageText,
                              {.edge = i,
                               .left = bestLeft,
                               .right = bestRight,
                               .bottom = bestBottom - bldgZ,
                               .top = bestTop - bldgZ,
                               .kind = kAdjacencyWall,
                               .shellIndex = shellIndex,
                               .wallIndex = i,
                               .adjShellIndex = bestAdjShell,
                               .adjWallIndex = bestAdjWall},
                              floorHeight))
            return 0;
    }
    return 1;
}

// Peels the lowest floor off a group and inserts the rest right behind it, where the loop meets it
// next: 2 to 4 becomes 2 and 3 to 4, then 2, 3 and 4. The copy has to take its count and last
// floor before the source is reduced to one floor.
void CVexlShellFloorArray::SplitIntoSingleFloors(float h) {
    for (std::size_t r = 0; r < m_Floors.size(); ++r) {
        CVexlShellFloor& source = *m_Floors[r];
        if (source.m_iNumFloors <= 1) {
            source.m_iRepresentativeFloor = source.m_iFirstFloor;
            continue;
        }
        auto copy = std::make_unique<CVexlShellFloor>();
        copy->m_iKind = source.m_iKind;
        copy->CopyEdgesFrom(source);
        copy->m_iNumFloors = source.m_iNumFloors - 1;
        copy->m_iFirstFloor = NextFloorAbove(source.m_iFirstFloor);
        copy->m_iLastFloor = source.m_iLastFloor;
        copy->m_fBaseElevation = source.m_fBaseElevation + h;
        copy->m_iRepresentativeFloor = copy->m_iFirstFloor;
        source.m_iNumFloors = 1;
        source.m_iLastFloor = source.m_iFirstFloor;
        source.m_iRepresentativeFloor = source.m_iFirstFloor;
        for (int e = 0; e < source.m_faTop.m_nSize; ++e) {
            const float t = source.m_faTop.m_pData[e];
            if (!(t >= 0.01f)) continue;
            // A portion reaching the top of the peeled floor goes on above it: with height 10, a
            // top of 30 over three floors leaves 10 here and passes 20 on, starting from offset 0.
            // One that ends within this floor has nothing left for the rest, whose extents are
            // zeroed.
            if (t >= h) {
                source.m_faTop.m_pData[e] = h;
                copy->m_faTop.m_pData[e] = t - h;
                SetEdgeValue<float>(copy->m_faBottom, e, 0.0f);
            } else {
                SetEdge(*copy, e, 0.0f, 0.0f, 0.0f, 0.0f);
            }
        }
        m_Floors.insert(m_Floors.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(copy));
    }
}

// Counts the records of the repeatable kinds first, since the wording and codes depend on whether
// there is one or several. It therefore has to run after all splitting.
void CVexlShellFloorArray::NameFloors(int floorsBelowGrade) {
    int upper = 0, middle = 0;
    for (const auto& f : m_Floors) {
        if (f->m_iKind == kFloorBelowGrade) ++upper;
        if (f->m_iKind == kFloorMiddle) ++middle;
    }
    const int d = floorsBelowGrade;
    int m = 0, u = 0;
    for (auto& r : m_Floors) {
        CVexlShellFloor& f = *r;
        const bool several = f.m_iNumFloors > 1;
        switch (f.m_iKind) {
            case kFloorBottomBelowGrade:
                // "B" is free for a lone below-grade floor; when upper records exist, the bottom
                // one takes "BB" and the first of several upper ones may use "B".
                f.m_sCode = upper > 0 ? "BB" : "B";
                f.m_sDescription = upper > 0 ? "Bottom Below-Grade Flr" : "Below-Grade Flr";
                break;
            case kFloorBelowGrade:
                ++u;
                if (upper < 2) {
                    f.m_sCode = "UB";
                    f.m_sDescription = several ? "Upper Below-Grade Flrs" : "Upper Below-Grade Flr";
                } else {
                    f.m_sDescription = several ? plat::Format("%d-%d Blw-Grade Flrs", -f.m_iFirstFloor, -f.m_iLastFloor)
                                               : plat::Format("%d Below-Grade Flr", -f.m_iFirstFloor);
                    // The counter starts at 1 and the first record has no letter, so the codes run
                    // "B", "Bb", "Bc"; the middle floors follow the same pattern with "M", "Mb",
                    // "Mc".
                    f.m_sCode = u == 1 ? "B" : "B" + FloorCodeLetters(u);
                }
                break;
            case kFloorGround:
                f.m_sCode = "G";
                f.m_sDescription = "Ground Flr";
                break;
            case kFloorMiddle:
                ++m;
                f.m_sCode = "M";
                if (middle < 2) {
                    f.m_sDescription = std::string(d > 0 ? "Above-Grade " : "Mid ") + (several ? "Flrs" : "Flr");
                } else {
                    if (d == 0)
                        f.m_sDescription = several ? plat::Format("Floors %d-%d", f.m_iFirstFloor, f.m_iLastFloor)
                                                   : plat::Format("Floor %d", f.m_iFirstFloor);
                    else
                        f.m_sDescription = several
                                               ? plat::Format("Abv-Grade Flrs %d-%d", f.m_iFirstFloor, f.m_iLastFloor)
                                               : plat::Format("Above-Grade Flr %d", f.m_iFirstFloor);
                    if (m > 1) f.m_sCode += FloorCodeLetters(m);
                }
                break;
            case kFloorTop:
                f.m_sCode = "T";
                f.m_sDescription = std::string("Top ") + (d > 0 ? "Abv-Grade " : "") + "Flr";
                break;
            default:
                break;
        }
    }
}

CAdjWallArray::~CAdjWallArray() = default;

// Looks for the entry the other side left, with own and adjacent swapped: an entry from shell 0
// wall 2 towards shell 1 wall 3 matches a call from shell 1 wall 3 towards shell 0 wall 2. Bottom
// and top must agree within 0.1; the two positions are stored but not compared. A call that
// matches adds no entry of its own, and if the name was handed out before, adjacentSpaceName is
// left as it came in.
void CAdjWallArray::MatchOrAddWall(std::string& adjacentSpaceName, const std::string& spaceName, int ownShell,
                                   int ownWall, int adjShell, int adjWall, float firstPosition, float secondPosition,
                                   float bottom, float top) {
    bool matched = false;
    for (int i = 0; i < GetSize(); ++i) {
        if (m_iaAdjShell.m_pData[i] != ownShell || m_iaAdjWall.m_pData[i] != ownWall ||
            m_iaOwnShell.m_pData[i] != adjShell || m_iaOwnWall.m_pData[i] != adjWall)
            continue;
        if (!(std::fabs(m_faBottom.m_pData[i] - bottom) < 0.1f && std::fabs(m_faTop.m_pData[i] - top) < 0.1f)) continue;
        matched = true;
        std::string& name = m_saSpaceName[static_cast<std::size_t>(i)];
        // The name is copied out before it is overwritten, since both use the same stored string.
        // Without a break, further matching entries are marked as well, and the last one still
        // holding a name wins.
        if (name != kAdjSpaceAlreadyReturned) adjacentSpaceName = name;
        name = kAdjSpaceAlreadyReturned;
    }
    if (matched) return;
    // Taken before the first array grows, because GetSize reads that array's size; the entries
    // must share one index across all the arrays.
    const int n = GetSize();
    m_iaAdjShell.SetAtGrow(n, adjShell);
    m_iaAdjWall.SetAtGrow(n, adjWall);
    m_iaOwnShell.SetAtGrow(n, ownShell);
    m_iaOwnWall.SetAtGrow(n, ownWall);
    m_faFirst.SetAtGrow(n, firstPosition);
    m_faSecond.SetAtGrow(n, secondPosition);
    m_faBottom.SetAtGrow(n, bottom);
    m_faTop.SetAtGrow(n, top);
    m_saSpaceName.push_back(spaceName);
}
