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
// FlrToFlr and PlenumHeight. No space reaches into a roof: the slopes, the
// gables and the volume under them belong to the roof zone, so a space's
// roof, plenum-wall and under-roof lists stay empty, it has no ceiling
// surface or pitch, and none of its ceiling lies under a roof of its own.
// False without geometry.
struct ZoningIds {
    long width = 0, depth = 0, perimDepth = 0;
};
bool BuildSpaces(const Store& store, int shellIndex, const ZoningIds& ids, CNvbZonePolygonList& spaces);

// Each polygon moved to its first vertex as the origin.
void ShiftSpaces(const CNvbZonePolygonList& spaces, CNvbShiftedPolygonList& shifted);

// The shell's shifted zoning list as the database holds it, for calls that get
// no geometry from their caller; false without geometry.
bool ShiftedZoning(const Store& store, int shellIndex, CNvbShiftedPolygonList& shifted);

// Fills the placement record from the shell's SKYLIGHT lines over its shifted
// zoning list: one per-space entry per polygon (the footprint's stays empty),
// skylights grouped by space. With perSkylight every skylight has its own size
// and origin, else the size of a space is that of its first skylight; the
// origin is the space's. False when a skylight names no space of the list.
bool PlaceSkylights(const ShellGeometry& shell, const CNvbShiftedPolygonList* shifted, bool perSkylight,
                    CNvbSkylightPlacement& placement);

// A gable roof over the RoofZone's rectangle: its south slope, east gable,
// north slope and west gable.
void BuildRoof(const RoofSpec& roof, CRoofZone& zone);

}  // namespace norvik
