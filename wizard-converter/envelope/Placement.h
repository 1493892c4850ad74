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

// What one wall can hold: the writers leave out a door or window glass not
// wider than kNarrowestOpening and a wall piece wider than kWidestWallPiece
// (both in feet), so a facet never gets more openings than its width, at
// most kWidestWallPiece, holds at kNarrowestOpening each. Counts read from
// the database are bounded by this before anything is made of them.
constexpr double kNarrowestOpening = 0.01;
constexpr double kWidestWallPiece = 2000.0;
// How many openings of the given width (at least kNarrowestOpening) a facet
// of facetWidth holds; 0 for a width that is not a positive number.
long long OpeningsAFacetHolds(float facetWidth, float openingWidth);
// The product's log line for openings left out when no caller counts them.
void LogPlacementLeftOut(long long count, const char* what);

// false when a value the placement needs is missing.
bool ReadDoorEntries(DoorEntry (&entries)[kDoorEntries], int skipFrameProperties);
bool ReadWindowWizard(WindowWizard& wizard, int skipFrameProperties);

// Shares each direction's doors among its facets by width, then centres each
// facet's doors as one block. Answers the number of doors left out because
// their facet could not hold them.
long long PlaceDoors(CQzWizFacetList& facets, const DoorEntry (&entries)[kDoorEntries]);
// Sizes, spaces and adds the windows of every facet, then the ground-floor
// windows. 0 when the sizing of a facet did not settle (logged under the
// shell's name; that facet gets no windows), else 1. Windows a facet cannot
// hold are left out and added to leftOut when given.
int PlaceWindows(CQzWizFacetList& facets, const WindowWizard& wizard, const std::string& shellName,
                 long long* leftOut = nullptr);

// 1 when the doors were placed; 0, placing none, when a wizard value is
// missing. Doors left out go to leftOut when given, else to the product's log.
int CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties, long long* leftOut = nullptr);
// 1 when every facet got its windows; 0 when a wizard value is missing
// (nothing placed) or a facet's sizing did not settle. Windows left out as
// for the doors.
int CalculateWindowPlacement(CQzWizFacetList* facets, int skipFrameProperties, long long* leftOut = nullptr);

extern "C" {
TRESK_EXPORT int Fmk_CalculateDoorPlacement(CQzWizFacetList* facets, int skipFrameProperties);
TRESK_EXPORT int Fmk_CalculateWindowPlacement(CQzWizFacetList* facets, int skipFrameProperties);
}
