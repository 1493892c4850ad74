#pragma once
#include <string>

class CVexlShellInfo;
class VexlCommand;
class CVexlShellFloor;
class CQzWizFacetList;
struct CNvbZonePolygon;
struct CNvbShiftedPolygon;
struct CNvbSkylightPlacement;

// Nonzero when the space has glazing that admits daylight (more than 0.1 of
// area): a window or glass door on one of its exterior walls or, with
// checkSkylights on the top floor of a shell with an exposed roof, its
// skylights. Reads address the active ShellWiz object.
int SpaceHasDaylightingGlazing(const CNvbZonePolygon* space, const CVexlShellFloor* floor, int checkSkylights,
                               int topFloor, int spaceNumber, CQzWizFacetList* facets,
                               const CNvbSkylightPlacement* skylights, CVexlShellInfo& shell,
                               const CNvbShiftedPolygon* shifted);

// The daylighting keywords of a SPACE command from the shell wizard's
// daylighting values of that zone; zonesPerFloor is the stride of the
// per-zone arrays.
void WriteDaylighting(VexlCommand& space, const CVexlShellFloor* floor, int topFloor, int zoneIndex, int zonesPerFloor);

// The facet segment's position in the shifted polygon: (first vertex +
// segment) modulo the vertex count; 0 when either is missing.
int FacetSegmentKey(const CNvbShiftedPolygon* shifted, int facetSegment);
