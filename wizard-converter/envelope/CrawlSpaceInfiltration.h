#pragma once
#include <string>

#include "wizard-converter/core/VexlWriter.h"

class CVexlShellInfo;
class CVexlConstructionArray;
class CQzWizAASpace;
struct CNvbZonePolygon;

// What the infiltration of a space reads of the HVAC system serving it.
struct SpaceVentilationSystem {
    int m_iVentMethod = 0;
    float m_fZoneFanPwrInput = 0.0f;
    float m_fZoneVentAdjFrac = 1.0f;
};

// The floor and perimeter walls of a crawl space under a ground-floor space
// (its SPACE command is written just before); 0 when neither construction
// is a written construction-wizard entry of its kind (nothing written).
int WriteCrawlSpaceSurfaces(CVexlOutputFile& file, int* exteriorCounter, int* undergroundCounter,
                            const std::string& namePiece, const CNvbZonePolygon* space, CVexlShellInfo& shell,
                            int shading, CVexlConstructionArray* constructions);

// The infiltration keywords of a SPACE command, with the ventilation residential
// zones must receive added; ventilationPower (when given) receives the zone fan
// power of that ventilation.
void WriteSpaceInfiltration(CVexlOutputFile& file, const SpaceVentilationSystem* system, float floorArea, float volume,
                            float exteriorWallArea, const std::string& scheduleName, int perimeter,
                            float* ventilationPower, const CNvbZonePolygon* space, const CQzWizAASpace* zoneGroup,
                            CVexlShellInfo& shell);

// The exposed perimeter: the lengths of the segments marked exterior.
float SumFlaggedChildLengths(const CNvbZonePolygon* space);
