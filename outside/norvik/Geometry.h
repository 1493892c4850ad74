#pragma once
#include <string>

#include "outside/interfaces/NorvikRecords.h"
#include "outside/interfaces/NorvikRoof.h"
#include "outside/norvik/Store.h"

namespace norvik {

// The space polygons of one shell: the footprint first, then the perimeter
// zones counter-clockwise from the south side, then the core (rectangular
// zoning), or the POLYGON lines as given. Without either in the fixture the
// footprint is the rectangle of the shell's values under the ids given
// (width, depth, perimeter depth). Space heights come from the shell's
// FlrToFlr and PlenumHeight. False without geometry.
struct ZoningIds {
    long width = 0, depth = 0, perimDepth = 0;
};
bool BuildSpaces(const Store& store, int shellIndex, const ZoningIds& ids, CNvbZonePolygonList& spaces);

// Each polygon moved to its first vertex as the origin.
void ShiftSpaces(const CNvbZonePolygonList& spaces, CNvbShiftedPolygonList& shifted);

// Fills the placement record from the shell's SKYLIGHT lines; with perSkylight
// every skylight has its own size and origin, else the size and origin of a
// space are those of its first skylight.
bool PlaceSkylights(const ShellGeometry& shell, const CNvbShiftedPolygonList* shifted, bool perSkylight,
                    CNvbSkylightPlacement& placement);

// A gable roof over the RoofZone's rectangle: its south slope, east gable,
// north slope and west gable.
void BuildRoof(const RoofSpec& roof, CRoofZone& zone);

// A space's share of a gable roof: the parts of the slopes above it and the
// gables over its walls at the roof's ends (its roof surfaces), its ceiling
// at the eaves, the roof's pitch in degrees.
void AddRoofSurfaces(const RoofSpec& roof, CNvbZonePolygon& space);

}  // namespace norvik
