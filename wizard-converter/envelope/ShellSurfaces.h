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

// Every surface command of one space, written right after its SPACE command:
// its floor, the walls of each segment with their windows and doors, the
// surfaces above it and its skylights. Surface names continue the space's
// name piece and take the next number of their counter (exterior, interior,
// underground, skylight), which run through the whole shell. ShellWiz reads
// address the active object.
//
// spaceKind: 0 a space, 1 a plenum or attic above spaces (also the plenum part
// of a multi-level space), 2 a supply plenum. multiLevelPart: 0 the body of a
// multi-level space, 1 its plenum part, 2 an ordinary level; partOffset the
// height the part starts above the floor level. spaceNumber is the 1-based
// position of the space polygon in the shell's list.
void WriteShellSurfaces(CVexlOutputFile& file, int complianceMode, int* exteriorCounter, int* interiorCounter,
                        int* undergroundCounter, int* unusedCounter, int* unusedCounterAgain, int* skylightCounter,
                        const std::string& namePiece, const CNvbZonePolygon* space, CVexlShellFloor* floor,
                        int spaceKind, const std::string& spaceName, const std::string& spaceBelow,
                        const std::string& spaceAbove, int firstSpaceNumber, int topFloor, int spaceNumber,
                        const CVexlFacetRecord* facetRecord, const CNvbSkylightPlacement* skylights,
                        float skylightRoofZ, float floorsBelowGrade, float spaceHeight, int writeCompliance,
                        int appendMessages, std::string& messageText, CVexlShellInfo& shell, float polygonAzimuth,
                        int shadingSurfaces, const CNvbShiftedPolygon* shifted, int multiLevelPart, float partOffset,
                        float unusedValue, CVexlConstructionArray* constructions, int crawlSpaceBelow,
                        CAdjWallArray* adjacentWalls, int occupancyCode);

// Among the first n polygons of the shell's list (past the footprint of a
// list of several), those that are multi-level and, with withPlenum, have a
// plenum above 0.1.
int CountMultiLevelPolygons(const CNvbZonePolygonList& spaces, int n, int withPlenum = 0);

// The windows and doors the user drew on a wall with the facet wizard: 1 when
// a FacetWiz object of this facet exists and was written (it replaces the
// placed windows and doors), else 0.
int WriteWindowsAndDoors(CVexlOutputFile& file, int complianceMode, CVexlShellInfo& shell, const CQzWizFacet* facet,
                         int segmentKey, int floorKind, int wallNumber, int orientation,
                         const CVexlFacetRecord& facetRecord, int writeCompliance, const std::string& namePiece,
                         float left, float right, float bottom, float top, int appendMessages,
                         std::string& messageText);

// The roof, gable and soffit walls of a roof zone's own SPACE, written right
// after it; their names continue the name piece with the exterior counter.
// floorLevel is the height of the zone's floor in the roof records' terms (a
// wall's Z is its first vertex above it). ShellWiz reads address the active
// object.
void WriteRoofZoneSurfaces(CVexlOutputFile& file, CVexlShellInfo& shell, const CRoofZone& zone,
                           const std::string& namePiece, int* exteriorCounter, double floorLevel, int appendMessages,
                           std::string& messageText);

// The glass type written for a SkyTypWiz object; 0 (name empty) when none.
int FindSkylightGlassTypeName(const ConversionContext& context, std::string& name, int skyTypeObject);
