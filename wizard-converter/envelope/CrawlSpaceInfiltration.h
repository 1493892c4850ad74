#pragma once
#include <string>

#include "wizard-converter/core/VexlCommand.h"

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
// zones must receive added.
struct SpaceInfiltrationParams {
    VexlCommand& command;  // the SPACE command being written
    CVexlShellInfo& shell;
    float floorArea;
    float volume;
    float exteriorWallArea = 0.0f;
    int perimeter = 0;
    // The rate is the space's own when it has one, else its zone group's or
    // the shell's; any may be null.
    const CNvbZonePolygon* space = nullptr;
    const CQzWizAASpace* zoneGroup = nullptr;
    const SpaceVentilationSystem* system = nullptr;
    std::string scheduleName = {};  // empty: none
};
// The zone fan power of the residential ventilation added; 0 when none.
float WriteSpaceInfiltration(const SpaceInfiltrationParams& p);

// The exposed perimeter: the lengths of the segments marked exterior.
float SumFlaggedChildLengths(const CNvbZonePolygon* space);
