#pragma once
#include <string>

#include "wizard-converter/envelope/ShellSurfaces.h"

class VexlCommand;

// What the surface writers of one space share: the parameters of
// WriteShellSurfaces and the values read once per space.
struct SpaceSurfaceArgs : ShellSurfaceParams {
    int roofKind;          // Roof or ResRf
    float wallEmissivity;  // ShellWiz VertExtEmiss, -1 when missing
};

// Construction kinds by index.
enum : int {
    kConsEWall = 0,
    kConsRoof = 1,
    kConsResRf = 2,
    kConsCeilg = 3,
    kConsIWall = 4,
    kConsIFlr = 5,
    kConsGFlr = 6,
    kConsUWall = 7,
    kConsAFlr = 8,
    kConsGFSHL = 9,
    kConsIFSHL = 10,
    kConsIFlSP = 11,
    kConsGFlSP = 12,
    kConsSPlFl = 13,
};

// The name made from a pattern, with the shell's affixes.
std::string SurfaceName(const SpaceSurfaceArgs& a, std::string pattern);
// CONSTRUCTION = "name" when there is a name.
void WriteConstructionKeyword(VexlCommand& surface, const std::string& name);
// The written construction of a wizard name, else the fallback.
std::string ConstructionOrDefault(const SpaceSurfaceArgs& a, const std::string& wizardName,
                                  const std::string& fallback);
// The shell's construction of a kind, or none when no step writes it (neither
// custom nor described by the kind's values): a surface falling back on it is
// then left out, as an undescribed ceiling is, rather than name it.
std::string DescribedConstruction(const CVexlShellInfo& shell, int kind);
// The shell's construction of a kind when the file defines it (a shell whose
// constructions the conversion did not write keeps its name).
std::string WrittenConstruction(const CVexlShellInfo& shell, int kind);
// NEXT-TO the space; toward a space the conversion leaves out nothing is
// modelled, so the surface is adiabatic instead.
void WriteNextTo(VexlCommand& surface, const SpaceSurfaceArgs& a, const std::string& space);
// The next number of a counter.
int NextNumber(int& counter);
// OUTSIDE-EMISS when the value is 0 or above and not the engine's 0.9.
void WriteWallEmissivity(VexlCommand& wall, const SpaceSurfaceArgs& a);
// The segment's azimuth in degrees.
double SegmentAzimuth(const CNvbWallSegment& segment);
// Its orientation number for the names.
int SegmentOrientation(const SpaceSurfaceArgs& a, const CNvbWallSegment& segment);

// The interior walls of an interior segment to the neighbouring space.
void WriteInteriorWalls(const SpaceSurfaceArgs& a, int segmentIndex);
// Whether the space gets the pitched roof surfaces below.
bool WritesPitchedRoof(const SpaceSurfaceArgs& a);
// Pitched roofs, plenum-level walls and under-roof surfaces over the space.
void WriteRoofSurfaces(const SpaceSurfaceArgs& a);
// The ceiling or exposed flat roof; false when the skylights are not reached.
bool WriteCeilingOrRoof(const SpaceSurfaceArgs& a);
void WriteSkylights(const SpaceSurfaceArgs& a);
// The windows and doors of one exterior wall piece (left..right along the
// wall, bottom..top above the floor level) just written.
void WriteWallPieceWindows(const SpaceSurfaceArgs& a, int segmentIndex, int orientation, float left, float right,
                           float bottom, float top);
