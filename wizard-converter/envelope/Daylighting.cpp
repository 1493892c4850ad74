/*
 * Finds out whether a space has glazing that can serve daylighting, and writes the daylighting
 * keywords of a zone. The glazing check goes from exterior segments through their facets to
 * windows and glass doors, then to skylights, and stops at the first opening large enough. The
 * writer reads the required wizard data of up to two controls before it writes DAYLIGHTING, so a
 * failed read gives a message and no half-written block.
 */
#include "wizard-converter/envelope/Daylighting.h"

#include "outside/interfaces/NorvikRecords.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/ShellFloors.h"
#include "wizard-converter/model/ShellInfo.h"

namespace {

// An opening has to exceed this area to count as glazing; one of exactly this size does not.
constexpr float kDaylightArea = 0.1f;

// The wizard's method number, less one, is the index here, so the order must stay as it is and the
// length must match the range test in WriteDaylighting.
const char* const kLightingControlMethods[25] = {
    "DefaultOrSpecified",
    "On/Off",
    "Switch:2Level+Off",
    "Switch:3Level+Off",
    "Switch:1/2On/Off",
    "Switch:1/3On/Off",
    "Switch:2/3On/Off",
    "Fluor:Dimming:5%Light",
    "Fluor:Dimming:10%Light",
    "Fluor:Dimming:20%Light",
    "Fluor:Hi/LoBallast",
    "MH:HighBay:Dimming:25%",
    "MH:HighBay:Hi/LoBallast",
    "MH:HighBay:3PhaseHi/LoBallast",
    "MH:LowBay:Dimming:20%",
    "MH:LowBay:Hi/LoBallast",
    "MH:LowBay:3PhaseHi/LoBallast",
    "HPS:HighBay:Dimming:5%",
    "HPS:HighBay:Hi/LoBallast",
    "HPS:HighBay:3PhaseHi/LoBallast",
    "HPS:HighBay:3-LevelBallast",
    "HPS:LowBay:Dimming:10%",
    "HPS:LowBay:Hi/LoBallast",
    "HPS:LowBay:3PhaseHi/LoBallast",
    "HPS:LowBay:3-LevelBallast",
};

// Both sides are tested first, as two negative ones would give a positive product.
bool HasArea(float height, float width) { return height > 0.0f && width > 0.0f && height * width > kDaylightArea; }

bool FacetHasDaylightGlazing(const CQzWizFacet& facet, int segmentKey, int floorKind) {
    int found = 0;
    // When this call gives an answer it is final, even if it found no window area. The facet's own
    // lists are searched only when it gives none.
    if (FacetHasWindowArea(found, facet.m_nFloor, segmentKey, floorKind)) return found != 0;
    // The ground floor has its own window list, and doors are considered on that floor alone.
    const auto& windows = floorKind == kFloorGround ? facet.m_GroundFloorWindows : facet.m_Windows;
    for (const auto& w : windows)
        if (HasArea(w->m_fHeight, w->m_fWidth)) return true;
    if (floorKind == kFloorGround)
        for (const auto& d : facet.m_Doors)
            if (Fmk_DoorTypeIsGlass(d->m_nDoorType) && HasArea(d->m_fHeight, d->m_fWidth)) return true;
    return false;
}

// One control's reference point, set point, method and view azimuth.
struct Control {
    const char* refPoint;
    const char* fraction;
    const char* setPoint;
    const char* method;
    const char* viewAzimuth;
};

}  // namespace

// Counts from the polygon's first vertex and wraps round: with 5 vertices, first vertex 3 and
// segment 4, the key is (3 + 4) % 5 = 2. A missing or empty polygon or a negative segment gives 0,
// which also avoids dividing by zero.
int FacetSegmentKey(const CNvbShiftedPolygon* shifted, int facetSegment) {
    if (!shifted || shifted->m_iNumVertices <= 0 || facetSegment < 0) return 0;
    return (shifted->m_iFirstVertex + facetSegment) % shifted->m_iNumVertices;
}

int SpaceHasDaylightingGlazing(const CNvbZonePolygon* space, const CVexlShellFloor* floor, int checkSkylights,
                               int topFloor, int spaceNumber, CQzWizFacetList* facets,
                               const CNvbSkylightPlacement* skylights, CVexlShellInfo& shell,
                               const CNvbShiftedPolygon* shifted) {
    if (!space || !floor) return 0;
    // Floors at or below the below-grade kind skip the facets but can still count through
    // skylights.
    if (floor->m_iKind > kFloorBelowGrade && facets) {
        for (std::size_t i = 0; i < space->m_Segments.size(); ++i) {
            const CNvbWallSegment& s = space->m_Segments[i];
            if (!s.m_bValid || !s.m_bExterior) continue;
            // Facets are found by the segment's index in the space, so skipped segments keep their
            // place in the count.
            const CQzWizFacet* facet =
                facets->GetFacet(shell.m_SpacePlan.FacetIndexOf(spaceNumber), static_cast<int>(i));
            if (facet && FacetHasDaylightGlazing(*facet, FacetSegmentKey(shifted, facet->m_nSegment), floor->m_iKind))
                return 1;
        }
    }
    if (shell.m_iHasExposedRoof && topFloor && checkSkylights && skylights) {
        // Space numbers start at 1 and the skylight vectors at 0. Each vector's size is tested
        // before use, so a short one means no skylight.
        const int index = spaceNumber - 1;
        const auto& counts = skylights->m_SpaceCount;
        if (index >= 0 && index < static_cast<int>(counts.size()) && counts[static_cast<std::size_t>(index)] != 0 &&
            index < static_cast<int>(skylights->m_Width.size()) &&
            index < static_cast<int>(skylights->m_Length.size())) {
            // Skylight sizes are stored in hundredths: 400 by 200 becomes 4 * 2 = 8, well above
            // the limit.
            const float width = skylights->m_Width[static_cast<std::size_t>(index)] / 100.0f;
            const float length = skylights->m_Length[static_cast<std::size_t>(index)] / 100.0f;
            if (width * length > kDaylightArea) return 1;
        }
    }
    return 0;
}

void WriteDaylighting(VexlCommand& space, const CVexlShellFloor* floor, int topFloor, int zoneIndex,
                      int zonesPerFloor) {
    if (!floor) return;
    const auto& ids = WizardDatabaseIDs;
    // Floor groups are 0 for ground, 1 for those between and 2 for top. Top wins, so a ground
    // floor that is also the top floor uses group 2.
    const int k = topFloor ? 2 : floor->m_iKind != kFloorGround ? 1 : 0;
    // Zone data lies group after group: with 5 zones per floor, zone index 3 of the top group is
    // element 2 * 5 + 3 = 13.
    const int zone = k * zonesPerFloor + zoneIndex;
    int daylit = 0;
    // Values other than 2, or a failed read, leave the zone without daylighting and give no
    // message.
    if (!ReadElementInt(ids.ShellWiz_DayltZones, zone, daylit) || daylit != 2) return;

    float setPoint[2] = {}, height[2] = {}, controls = 0.0f;
    // Light levels and heights hold two entries per floor group, one for each control, so group 1
    // uses elements 2 and 3. They are not kept per zone.
    if (!ReadElementFloat(ids.ShellWiz_DesignLtLevel, 2 * k, setPoint[0]) ||
        !ReadElementFloat(ids.ShellWiz_DesignLtLevel, 2 * k + 1, setPoint[1]) ||
        !ReadElementFloat(ids.ShellWiz_ControlHeight, 2 * k, height[0]) ||
        !ReadElementFloat(ids.ShellWiz_ControlHeight, 2 * k + 1, height[1]) ||
        !ReadElementFloat(ids.ShellWiz_VexlNumDayltCtrls, zone, controls)) {
        ReportConversionMessage(space.File(), "Error retrieving general daylighting wizard data.");
        return;
    }
    float fraction[2] = {}, x[2] = {}, y[2] = {};
    // A control's data is read only if the number of controls includes it. Otherwise its fraction
    // stays 0, which ends the function or the loop below.
    if (controls > 0.0f && !(ReadElementFloat(ids.ShellWiz_VexlDayltZoneFrac1, zone, fraction[0]) &&
                             ReadElementFloat(ids.ShellWiz_VexlDayltCtrl1X, zone, x[0]) &&
                             ReadElementFloat(ids.ShellWiz_VexlDayltCtrl1Y, zone, y[0]))) {
        ReportConversionMessage(space.File(), "Error retrieving daylighting control #1 wizard data.");
        return;
    }
    if (controls > 1.0f && !(ReadElementFloat(ids.ShellWiz_VexlDayltZoneFrac2, zone, fraction[1]) &&
                             ReadElementFloat(ids.ShellWiz_VexlDayltCtrl2X, zone, x[1]) &&
                             ReadElementFloat(ids.ShellWiz_VexlDayltCtrl2Y, zone, y[1]))) {
        ReportConversionMessage(space.File(), "Error retrieving daylighting control #2 wizard data.");
        return;
    }
    // The first control is required: without a share of the zone for it, the second one is not
    // written either.
    if (!(fraction[0] > 0.0f)) return;

    static const Control kControls[2] = {
        {"LIGHT-REF-POINT1", "ZONE-FRACTION1", "LIGHT-SET-POINT1", "LTG-CTRL-METHOD1", "VIEW-AZIMUTH"},
        {"LIGHT-REF-POINT2", "ZONE-FRACTION2", "LIGHT-SET-POINT2", "LTG-CTRL-METHOD2", "VIEW-AZIMUTH2"},
    };
    // Kept outside the static table because the ids are read at run time, while the keywords are
    // constants.
    const int viewIds[2] = {ids.ShellWiz_VexlDayltViewAz, ids.ShellWiz_VexlDayltViewAz2};
    space.Symbol("DAYLIGHTING", "YES");
    for (int c = 0; c < 2; ++c) {
        // The second control needs both a count above 1 and a share of the zone.
        if (c == 1 && !(controls > 1.0f && fraction[1] > 0.0f)) break;
        const Control& control = kControls[c];
        const float point[3] = {x[c], y[c], height[c]};
        space.NumberList(control.refPoint, point, 3, 0, 2);
        space.Number(control.fraction, fraction[c]);
        space.Number(control.setPoint, setPoint[c]);
        int method = 0;
        // Method 3 gives entry 2, "Switch:2Level+Off". An unread or out-of-range number drops just
        // this keyword, and the rest of the control stands.
        if (ReadElementInt(ids.ShellWiz_LtgControlMethod, 2 * k + c, method) && method >= 1 && method <= 25)
            space.Symbol(control.method, kLightingControlMethods[method - 1]);
        float view = 0.0f;
        // The view azimuth is optional too, and is written only within one full turn either way.
        if (ReadElementFloat(viewIds[c], zone, view) && view >= -360.0f && view <= 360.0f)
            space.Number(control.viewAzimuth, view);
    }
}
