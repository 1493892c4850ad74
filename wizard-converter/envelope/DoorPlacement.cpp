#include <cmath>

#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/envelope/EnvelopeReads.h"
#include "wizard-converter/envelope/Placement.h"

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

void PlaceDoors(CQzWizFacetList& facets, const DoorEntry (&entries)[kDoorEntries]) {
    // Widest entries first; among equal widths the lower index.
    bool taken[kDoorEntries] = {};
    for (;;) {
        int best = -1;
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
            int rest = n;
            for (size_t k = 0; k < order.size(); ++k) {
                CQzWizFacet* facet = order[k];
                int share = rest;
                if (k + 1 < order.size()) {
                    // Facets used up (total not above 0) leave every door to the last.
                    const float part = static_cast<float>(n) * facet->m_fWidth / list.m_fTotalWidth + 0.49f;
                    share = list.m_fTotalWidth > 0.0f && std::isfinite(part) && part < static_cast<float>(n) + 1.0f
                                ? static_cast<int>(std::trunc(part))
                                : 0;
                }
                if (share > 0)
                    facet->AddDoors(best, e.type, e.height, e.width, frameWidth, 0.0f, share, e.frameConductance,
                                    e.spacerType);
                rest -= share;
            }
        }
        facets.ReOrganizeDirectionalFacets();
    }
    facets.PositionAllDoors();
}

int CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties) {
    if (!facets) return 0;
    DoorEntry entries[kDoorEntries];
    if (!ReadDoorEntries(entries, skipFrameProperties)) return 0;
    PlaceDoors(*facets, entries);
    return 1;
}

int Fmk_CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties) {
    return plat::NoThrow(0, [&] { return CalculateDoorPlacement(facets, skipFrameProperties); });
}
