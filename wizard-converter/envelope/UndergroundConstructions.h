#pragma once
#include <string>

#include "wizard-converter/core/VexlWriter.h"

class CVexlShellInfo;
struct CNvbZonePolygon;
struct CNvbWallSegment;

// Ground floors (kind GFlr) and walls below grade (kind UWall) that the shell
// wizard describes by an R-value and an F- or C-factor: the soil becomes a
// resistive material in front of the user's layers, and the construction is
// named after the surface that uses it. Reads address the active ShellWiz
// object.
//
// consName receives the construction to write on the surface (empty when the
// kind has none); factor the F- or C-factor used (0.0001 when none applies).
// counter is the surface's underground number.
void WriteUndergroundConstruction(CVexlOutputFile& file, std::string& consName, float& factor,
                                  const std::string& namePiece, int counter, int kind, int floorKind,
                                  float floorsBelowGrade, const CNvbZonePolygon* space, const CNvbWallSegment* segment,
                                  float wallHeight, int appendMessages, std::string& messageText,
                                  CVexlShellInfo& shell);
