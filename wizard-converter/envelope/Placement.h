#pragma once
#include <string>

#include "platform/Export.h"
#include "wizard-converter/envelope/Facets.h"

// Doors and windows of the active shell placed on its facets. The wizard
// values are read first (ReadDoorEntries, ReadWindowWizard); placing them
// needs nothing else.

struct DoorEntry {
    int type = 0;
    float height = 0.0f;
    float width = 0.0f;
    float frameWidth = 0.0f;
    int counts[kFacetDirections] = {};
    float frameConductance = 0.0f;
    long spacerType = 0;
};

struct WindowTypeWizard {
    int category = 0;          // GTCCategory
    int spaceType = 0;         // WinAssignSpcType: the pass that places it
    float height = 0.0f;
    float sill = 0.0f;
    float framePercent = 0.0f;
    float frameWidth = 0.0f;
    float typicalWidth = 0.0f;
    int widthPrecedence = 0;
    int finsPresent = 0;
    float minimumWidth = 0.0f;
    float percentGlass[kFacetDirections] = {};
    float frameConductance = 0.0f;
    long spacerType = 0;
};

struct WindowWizard {
    float floorsAboveGrade = 0.0f;  // kept at 0 when the shell has none
    float floorToCeiling = 0.0f;
    float finDistance = 0.0f;
    int sideBySide12 = 0;
    int sideBySide13 = 0;
    int sideBySide23 = 0;
    float finDepth[kFacetDirections] = {};
    WindowTypeWizard types[kWindowTypes];
    float mlSpaceFacetsByDir[kFacetDirections + 1] = {};
};

// false when a value the placement needs is missing.
bool ReadDoorEntries(DoorEntry (&entries)[kDoorEntries], int skipFrameProperties);
bool ReadWindowWizard(WindowWizard& wizard, int skipFrameProperties);

// Shares each direction's doors among its facets by width, then centres each
// facet's doors as one block.
void PlaceDoors(CQzWizFacetList& facets, const DoorEntry (&entries)[kDoorEntries]);
// Sizes, spaces and adds the windows of every facet, then the ground-floor
// windows. 0 when the sizing of a facet did not settle (logged under the
// shell's name; that facet gets no windows), else 1.
int PlaceWindows(CQzWizFacetList& facets, const WindowWizard& wizard, const std::string& shellName);

// 1 when the doors were placed; 0, placing none, when a wizard value is missing.
int CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties);
// 1 when every facet got its windows; 0 when a wizard value is missing
// (nothing placed) or a facet's sizing did not settle.
int CalculateWindowPlacement(CQzWizFacetList* facets, int skipFrameProperties);

extern "C" {
TRESK_EXPORT int Fmk_CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties);
TRESK_EXPORT int Fmk_CalculateWindowPlacement(CQzWizFacetList* facets, int skipFrameProperties);
}
