#pragma once
#include <string>

#include "wizard-converter/core/VexlWriter.h"

class CVexlShellInfo;
struct CNvbZonePolygon;

// A surface below grade that takes a soil construction: its name piece and
// underground number, its construction kind (GFlr or UWall) and its floor's
// kind; a floor gives its space polygon, a wall its height.
struct UndergroundSurface {
    const std::string& namePiece;
    int counter;
    int kind;
    int floorKind;
    const CNvbZonePolygon* space = nullptr;
    float wallHeight = 0.0f;
};

// The construction to write on the surface (empty when the kind has none) and
// the F- or C-factor used (0.0001 when none applies).
struct UndergroundConstruction {
    std::string name;
    float factor = 0.0001f;
};

// Ground floors (kind GFlr) and walls below grade (kind UWall) that the shell
// wizard describes by an R-value and an F- or C-factor: the soil becomes a
// resistive material in front of the user's layers, and the construction is
// named after the surface that uses it. Reads address the active ShellWiz
// object; the depth below grade is the shell's FlrsBelowGrade.
UndergroundConstruction WriteUndergroundConstruction(CVexlOutputFile& file, CVexlShellInfo& shell,
                                                     const UndergroundSurface& surface);
