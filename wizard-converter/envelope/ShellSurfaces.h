#pragma once
#include <string>

#include "outside/interfaces/NorvikRecords.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/envelope/Facets.h"

class CVexlShellInfo;
class CVexlShellFloor;
class CVexlConstructionArray;
class CAdjWallArray;

// What the windows and doors of a shell's walls read besides the shell: its
// facets and the overhangs and fins of each facet direction and window type.
struct CVexlFacetRecord {
    CQzWizFacetList* m_pFacets = nullptr;
    float m_fOverhangDepth[kFacetDirections] = {};
    float m_fFinDepth[kFacetDirections] = {};
    float m_fOverhangDist = 0.0f;
    float m_fFinDist = 0.0f;
    int m_iOverhangPresent[kWindowTypes] = {};
    int m_iFinsPresent[kWindowTypes] = {};
};
// The record of a loaded shell.
CVexlFacetRecord FacetRecordOf(const CVexlShellInfo& shell);

// The numbers the surface names of a shell take, one counter per kind of
// name (".E", ".I", ".U", ".S"); they run through the whole shell.
struct SurfaceCounters {
    int exterior = 1;
    int interior = 1;
    int underground = 1;
    int skylight = 1;
};

// What WriteShellSurfaces writes one space with. Members without a default
// are required; the defaults are what the main conversion passes.
struct ShellSurfaceParams {
    // The output, the shell and the conversion's records.
    CVexlOutputFile& file;
    CVexlShellInfo& shell;
    SurfaceCounters& counters;
    CVexlConstructionArray* constructions = nullptr;  // none: no ConsWiz look-ups
    CAdjWallArray* adjacentWalls = nullptr;           // none: walls shared with another shell are not paired
    int writeCompliance = 0;                          // nonzero writes compliance keywords
    int complianceMode = 0;                           // 1 turns them off all the same

    // The space. spaceKind: 0 a space, 1 a plenum or attic above spaces (also
    // the plenum part of a multi-level space), 2 a supply plenum.
    // multiLevelPart: 0 the body of a multi-level space, 1 its plenum part, 2
    // an ordinary level; partOffset the height the part starts above the
    // floor level. spaceNumber is the 1-based position of the space polygon
    // in the shell's list.
    std::string namePiece;
    std::string spaceName;  // registered for a wall another shell shares
    const CNvbZonePolygon& space;
    CVexlShellFloor& floor;
    int spaceNumber;
    float spaceHeight;
    int spaceKind = 0;
    int multiLevelPart = 2;
    float partOffset = 0.0f;
    std::string spaceBelow = {};  // empty on the lowest level
    std::string spaceAbove = {};  // empty when there is none
    int topFloor = 0;
    int crawlSpaceBelow = 0;
    const CNvbShiftedPolygon* shifted = nullptr;
    float polygonAzimuth = 0.0f;                    // the shifted polygon's, which wall pieces are turned against
    const CVexlFacetRecord* facetRecord = nullptr;  // none: no windows or doors
    const CNvbSkylightPlacement* skylights = nullptr;
    float skylightRoofZ = 0.0f;
    int shadingSurfaces = 0;  // nonzero marks every exterior wall a shading surface
    int occupancyCode = 0;    // 2 and 3 take the ResRf roofs when the shell asks for separate roofs
};

// Every surface command of one space, written right after its SPACE command:
// its floor, the walls of each segment with their windows and doors, the
// surfaces above it and its skylights. Surface names continue the space's
// name piece and take the next number of their counter. ShellWiz reads
// address the active object.
void WriteShellSurfaces(const ShellSurfaceParams& params);

// Among the first n polygons of the shell's list (past the footprint of a
// list of several), those that are multi-level and, with withPlenum, have a
// plenum above 0.1.
int CountMultiLevelPolygons(const CNvbZonePolygonList& spaces, int n, int withPlenum = 0);

// An exterior wall piece whose windows and doors are written: the piece runs
// left..right along the wall and bottom..top above the floor level; the names
// take the number of the wall just written and its orientation word.
// segmentKey finds the FacetWiz object of the facet (the shifted polygon's
// first-vertex offset plus the facet's segment, modulo its vertex count).
struct WallPieceOpenings {
    CVexlOutputFile& file;
    CVexlShellInfo& shell;
    const CVexlFacetRecord& facetRecord;
    const CQzWizFacet* facet;
    std::string namePiece;
    int floorKind;
    int wallNumber;
    int orientation;
    float left, right, bottom, top;
    int segmentKey = 0;
    int writeCompliance = 0;  // nonzero writes compliance keywords
    int complianceMode = 0;   // 1 turns them off all the same
};

// The windows and doors the user drew on a wall with the facet wizard: 1 when
// a FacetWiz object of this facet exists and was written (it replaces the
// placed windows and doors), else 0.
int WriteWindowsAndDoors(const WallPieceOpenings& piece);

// The roof, gable and soffit walls of a roof zone's own SPACE, written right
// after it; their names continue the name piece with the exterior counter.
// floorLevel is the height of the zone's floor in the roof records' terms (a
// wall's Z is its first vertex above it). ShellWiz reads address the active
// object.
void WriteRoofZoneSurfaces(CVexlOutputFile& file, CVexlShellInfo& shell, const CRoofZone& zone,
                           const std::string& namePiece, int* exteriorCounter, double floorLevel);

// The glass type written for a SkyTypWiz object; 0 (name empty) when none.
int FindSkylightGlassTypeName(const ConversionContext& context, std::string& name, int skyTypeObject);
