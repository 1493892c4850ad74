#pragma once
#include <string>

#include "wizard-converter/core/VexlWriter.h"

class CRoofZone;
class CRoofSurface;

// POLYGON commands of a roof zone (its edge vertices) and of each of its
// surfaces, named "<zone's polygon name> Wall <j>"; the names are stored back
// into the records, where the surface writers find them.
void WriteRoofPolygon(CVexlOutputFile& file, CRoofZone* roofZone, const char* polygonName);
// The POLYGON command of one roof, gable, plenum-wall or ceiling surface.
void WriteGablePolygon(CVexlOutputFile& file, CRoofSurface* surface, const char* polygonName);
// WriteLibraryEntryKeyword is the writer core's (VexlWriter.h).
