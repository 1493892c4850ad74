/*
 * Spreads the shell's exterior doors over its facets. The door entries are read from the database
 * first, then handed out widest entry first, so that wide doors get their facets before narrow
 * ones use up the width. Within a direction the doors are shared by facet width, with the last
 * facet taking what rounding leaves. The direction lists must be filled beforehand, and positions
 * are set only once the last entry is placed. Doors beyond what a facet can hold are counted and
 * either returned to the caller or logged.
 */
#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/Placement.h"

// A NaN facet width fails the test below and holds nothing. An opening width of 0 asks how many
// openings fit at the narrowest width.
long long OpeningsAFacetHolds(float facetWidth, float openingWidth) {
    const double width = std::min(static_cast<double>(facetWidth), kWidestWallPiece);
    if (!(width > 0.0)) return 0;
    const double opening = std::max(static_cast<double>(openingWidth), kNarrowestOpening);  // NaN: the narrowest
    return static_cast<long long>(std::floor(width / (std::isnan(opening) ? kNarrowestOpening : opening)));
}

// Stops at the first failed read, leaving the entries partly filled. With skipFrameProperties the
// conductance and spacer type keep the values they had.
bool ReadDoorEntries(DoorEntry (&entries)[kDoorEntries], int skipFrameProperties) {
    const auto& ids = WizardDatabaseIDs;
    const int countIds[kFacetDirections] = {ids.ShellWiz_NumExtDoors1, ids.ShellWiz_NumExtDoors2,
                                            ids.ShellWiz_NumExtDoors3, ids.ShellWiz_NumExtDoors4,
                                            ids.ShellWiz_NumExtDoors5};
    for (int i = 0; i < kDoorEntries; ++i) {
        DoorEntry& e = entries[i];
        if (!ReadElementInt(ids.ShellWiz_DoorType, i, e.type) || !ReadElementFloat(ids.ShellWiz_DoorHeight, i, e.height) ||
            !ReadElementFloat(ids.ShellWiz_DoorWidth, i, e.width) ||
            !ReadElementFloat(ids.ShellWiz_VexlDoorFrameWidth, i, e.frameWidth))
            return false;
        // Each direction has its own count item, indexed by door entry.
        for (int d = 0; d < kFacetDirections; ++d)
            if (!ReadElementInt(countIds[d], i, e.counts[d])) return false;
        if (!skipFrameProperties) {
            int spacer = 0;
            if (!ReadElementFloat(ids.ShellWiz_DoorFrameConduct, i, e.frameConductance) ||
                !ReadElementInt(ids.ShellWiz_DoorSpacerType, i, spacer))
                return false;
            e.spacerType = spacer;
        }
    }
    return true;
}

long long PlaceDoors(CQzWizFacetList& facets, const DoorEntry (&entries)[kDoorEntries]) {
    long long leftOut = 0;
    // Widest entries first; among equal widths the lower index.
    bool taken[kDoorEntries] = {};
    for (;;) {
        int best = -1;
        // Starting below zero lets an entry of width 0 still be chosen.
        float bestWidth = -1.0f;
        for (int i = 0; i < kDoorEntries; ++i) {
            if (taken[i] || entries[i].type <= 0) continue;
            if (entries[i].width > bestWidth) {
                bestWidth = entries[i].width;
                best = i;
            }
        }
        if (best < 0) break;
        taken[best] = true;
        const DoorEntry& e = entries[best];
        // Opaque doors have no frame.
        const float frameWidth = Fmk_DoorTypeIsGlass(e.type) ? e.frameWidth : 0.0f;
        for (int d = 0; d < kFacetDirections; ++d) {
            CQzWizDirectionFacetList& list = facets.m_DirectionLists[d];
            const int n = e.counts[d];
            if (list.m_Facets.empty() || n <= 0) continue;
            // Adding doors lowers remaining widths; the list is sorted again
            // only after all five directions.
            const std::vector<CQzWizFacet*> order = list.m_Facets;
            long long rest = n;
            for (size_t k = 0; k < order.size(); ++k) {
                CQzWizFacet* facet = order[k];
                long long share = rest;
                // Example: 5 doors on facets of 20 and 30 with a total of 50. The first gets 5 x
                // 20 / 50 + 0.49 = 2.49, so 2, and the last gets the remaining 3. The test against
                // n + 1 also keeps the cast within range.
                if (k + 1 < order.size()) {
                    // Facets used up (total not above 0) leave every door to the last.
                    const float part = static_cast<float>(n) * facet->m_fWidth / list.m_fTotalWidth + 0.49f;
                    share = list.m_fTotalWidth > 0.0f && std::isfinite(part) && part < static_cast<float>(n) + 1.0f
                                ? static_cast<long long>(std::trunc(part))
                                : 0;
                }
                // Taken off before the cap below, so doors that do not fit are counted as left out
                // and not passed on to the next facet.
                rest -= share;
                // Doors narrow to fit their facet, down to the narrowest the
                // writers keep; the rest are left out.
                const long long room = std::max(
                    OpeningsAFacetHolds(facet->m_fWidth, 0.0f) - static_cast<long long>(facet->m_Doors.size()), 0LL);
                if (share > room) {
                    leftOut += share - room;
                    share = room;
                }
                // The x of 0 is a placeholder until PositionAllDoors runs.
                if (share > 0)
                    facet->AddDoors(best, e.type, e.height, e.width, frameWidth, 0.0f, static_cast<int>(share),
                                    e.frameConductance, e.spacerType);
            }
        }
        // The next entry needs the lists and totals rebuilt from the lowered widths.
        facets.ReOrganizeDirectionalFacets();
    }
    // Runs once at the end because it needs the final remaining widths and may shrink the doors.
    facets.PositionAllDoors();
    return leftOut;
}

void LogPlacementLeftOut(long long count, const char* what) {
    if (count <= 0) return;
    const std::string line =
        plat::Format("%lld %s of the active shell left out: more than its walls can hold", count, what);
    Nvx_WriteLogFile(line.c_str(), 0, 0, 0);
}

// Returns 0 before any door is added when the list is null or a read fails. leftOut is added to,
// not set, so the caller must initialize it and can sum over several calls.
int CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties, long long* leftOut) {
    if (!facets) return 0;
    DoorEntry entries[kDoorEntries];
    if (!ReadDoorEntries(entries, skipFrameProperties)) return 0;
    const long long left = PlaceDoors(*facets, entries);
    if (leftOut)
        *leftOut += left;
    else
        LogPlacementLeftOut(left, "doors");
    return 1;
}

int Fmk_CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties) {
    return plat::NoThrow(0, [&] { return CalculateDoorPlacement(facets, skipFrameProperties); });
}
