/*
 * Writes the surfaces of a crawl space and the infiltration keywords of a space. The surface
 * writer looks up constructions that must already have been written, and their surface type
 * decides which command a wall becomes. The infiltration writer picks a rate by precedence,
 * converts it to a flow per floor area, adds residential ventilation where the zone group calls
 * for it and returns the fan power of that addition.
 */
#include "wizard-converter/envelope/CrawlSpaceInfiltration.h"

#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/ActivityAreas.h"

namespace {

constexpr int kCrawlFloorSurfaceType = 10;
constexpr int kExteriorWallSurfaceType = 1;
constexpr int kUndergroundWallSurfaceType = 15;
constexpr int kInfiltrationOptionByActivity = 10;
constexpr int kInfiltrationActAreaCode = 8;
constexpr float kMinimumResidentialVentilation = 50.0f;  // cfm

// A construction of that wizard name that was written: its name, U-value and
// surface type.
bool FindWrittenConstruction(CVexlConstructionArray* constructions, const std::string& wizardName,
                             std::string& writtenName, float& u, int& surfaceType) {
    // Two lookups are needed: FindByWizardName gives the name and U-value of a written
    // construction, and FindByName gives access to its surface type.
    if (wizardName.empty() || !constructions) return false;
    if (!constructions->FindByWizardName(wizardName.c_str(), writtenName, u) || writtenName.empty()) return false;
    const CVexlConstruction* c = constructions->FindByName(wizardName.c_str());
    surfaceType = c ? c->m_iSurfaceType : 0;
    return true;
}

}  // namespace

// A null space, or one without exterior segments, gives 0.
float SumFlaggedChildLengths(const CNvbZonePolygon* space) {
    if (!space) return 0.0f;
    float sum = 0.0f;
    for (const CNvbWallSegment& s : space->m_Segments)
        if (s.m_bExterior) sum += static_cast<float>(s.m_dLength);
    return sum;
}

// The counters belong to the caller and go on from one space to the next, which keeps surface
// names distinct. The floor and underground walls draw from the same counter.
int WriteCrawlSpaceSurfaces(CVexlOutputFile& file, int* exteriorCounter, int* undergroundCounter,
                            const std::string& namePiece, const CNvbZonePolygon* space, CVexlShellInfo& shell,
                            int shading, CVexlConstructionArray* constructions) {
    if (!space || !exteriorCounter || !undergroundCounter) return 0;
    int wrote = 0;
    // Takes its argument by value so that the affix is applied to a copy.
    auto affixed = [&](std::string name) {
        shell.m_NameAffix.ApplyToName(name, 1, 1);
        return name;
    };

    std::string written;
    float u = -1.0f;
    int surfaceType = 0;
    // When the shell models crawl spaces its own constructions apply, entry 1 for the floor and
    // entry 2 for the walls; otherwise the space brings its own.
    const std::string& floorName = shell.m_iModelCrawlSpaces ? shell.m_sCrawlSpaceCons[1]
                                                             : space->m_sCrawlSpaceFloorCons;
    if (FindWrittenConstruction(constructions, floorName, written, u, surfaceType) &&
        surfaceType == kCrawlFloorSurfaceType) {
        // The format closes a parenthesis it does not open, so namePiece has to supply the opening
        // one.
        VexlCommand floor(file, "UNDERGROUND-WALL",
                          affixed(plat::Format("Flr%s.U%d)", namePiece.c_str(), (*undergroundCounter)++)));
        if (u > 0.0f) floor.Number("U-EFFECTIVE", u);
        floor.Quoted("CONSTRUCTION", written);
        floor.Symbol("LOCATION", "BOTTOM");
        wrote = 1;
    }

    const std::string& wallName = shell.m_iModelCrawlSpaces ? shell.m_sCrawlSpaceCons[2] : space->m_sCrawlSpaceWallCons;
    // Cleared so that nothing found for the floor can carry over to the walls.
    written.clear();
    u = -1.0f;
    surfaceType = 0;
    if (!FindWrittenConstruction(constructions, wallName, written, u, surfaceType)) return wrote;
    // Any other surface type writes no walls, and the result then tells whether the floor was
    // written.
    if (surfaceType != kExteriorWallSurfaceType && surfaceType != kUndergroundWallSurfaceType) return wrote;
    const bool exterior = surfaceType == kExteriorWallSurfaceType;
    for (std::size_t i = 0; i < space->m_Segments.size(); ++i) {
        const CNvbWallSegment& s = space->m_Segments[i];
        if (!s.m_bValid || !s.m_bExterior) continue;
        // Converts the segment angle from radians: 0 gives 180 degrees and a quarter turn gives
        // 90. With a building azimuth of 30, the quarter turn is looked up as -90 - 30 = -120.
        const double azimuth = 180.0 - s.m_dAngle * 180.0 / kEnvelopePi;
        const char* word = OrientationWord(Nvx_AzimuthToOrientation(-azimuth - shell.m_fBldgAzimuth));
        const std::string name =
            exterior ? affixed(plat::Format("%s Wall%s.E%d)", word, namePiece.c_str(), (*exteriorCounter)++))
                     : affixed(plat::Format("%s Wall%s.U%d)", word, namePiece.c_str(), (*undergroundCounter)++));
        VexlCommand wall(file, exterior ? "EXTERIOR-WALL" : "UNDERGROUND-WALL", name);
        if (exterior) {
            // An exterior wall shades if its segment or the caller asks for it. U-EFFECTIVE is
            // written for underground walls alone.
            if (s.m_bShading || shading) wall.Symbol("SHADING-SURFACE", "YES");
        } else if (u > 0.0f) {
            wall.Number("U-EFFECTIVE", u);
        }
        wall.Quoted("CONSTRUCTION", written);
        // The number is the segment's place among all segments, not among the walls written. If
        // the first two are interior, the first wall is at SPACE-V3.
        wall.Symbol("LOCATION", plat::Format("SPACE-V%d", static_cast<int>(i) + 1));
    }
    return 1;
}

// The space's own rate comes first, then the zone group's or shell's by activity, then the shell's
// perimeter or core rate. Without a positive rate nothing is written, and no residential
// ventilation is added either.
float WriteSpaceInfiltration(const SpaceInfiltrationParams& p) {
    float ventilationPower = 0.0f;
    int method = 0;
    float rate = 0.0f;
    // A rate of 0 counts as the space's own, so it ends with no infiltration instead of falling
    // back to the shell.
    if (p.space && p.space->m_iInfilMethod != -1 && p.space->m_fInfil >= 0.0f) {
        method = p.space->m_iInfilMethod;
        rate = p.space->m_fInfil;
    } else if (p.shell.m_iInfilOption == kInfiltrationOptionByActivity) {
        method = 0;
        // Rates by activity are air changes, hence method 0 above.
        rate = p.zoneGroup ? p.zoneGroup->GetWeightedActAreaValue(kInfiltrationActAreaCode, 0.0f)
                           : (p.perimeter ? p.shell.m_fPerimInfil : p.shell.m_fCoreInfil);
    } else {
        method = p.perimeter ? p.shell.m_iPerimInfMethod : p.shell.m_iCoreInfMethod;
        rate = p.perimeter ? p.shell.m_fPerimInfil : p.shell.m_fCoreInfil;
    }

    if (method < 0 || method > 2 || !(rate > 0.0f)) return 0.0f;
    // A flow per floor area needs an area, and air changes a p.volume.
    if (!(p.floorArea > 0.0f) || !(p.volume > 0.0f)) {
        // Reached only with a positive rate, so a space that asks for no infiltration causes no
        // warning.
        ReportConversionMessage(p.command.File(),
                                "Warning:  A space without floor area or volume gets no infiltration.");
        return 0.0f;
    }
    float flow = 0.0f;
    switch (method) {
        case 0:
            // Air changes per hour to flow per minute and area: 0.5 changes of 9000 over 1000 of
            // floor give 0.5 * 9000 / 60 / 1000 = 0.075.
            flow = rate * p.volume / 60.0f / p.floorArea;
            break;
        case 1:
            flow = rate;
            break;
        case 2:
            // Rate per exterior wall area, spread over the floor: 0.05 * 400 / 1000 = 0.02.
            flow = rate * p.exteriorWallArea / p.floorArea;
            break;
        default:
            return 0.0f;
    }
    if (!(flow > 0.0f) || !std::isfinite(flow)) return 0.0f;

    // Both limits must be met: the residential share of the floor and the area it amounts to.
    if (p.zoneGroup && p.zoneGroup->m_fResidentialVentAreaFraction >= p.shell.m_fMinResVentFrac &&
        p.zoneGroup->m_fResidentialVentAreaFraction * p.floorArea >= p.shell.m_fMinResVentArea) {
        const float fraction = p.zoneGroup->m_fResidentialVentAreaFraction;
        // 0.3 air changes of 8000 at a share of 0.5 give 20 cfm, which is raised to 50.
        const float ventilation = std::max(p.shell.m_fResVentACH * p.volume * fraction / 60.0f,
                                           kMinimumResidentialVentilation);
        // Ventilation methods 0 and 3 add no fan power, and neither does a missing system. The
        // power is based on the ventilation before the adjustment fraction below.
        ventilationPower = p.system && p.system->m_iVentMethod != 0 && p.system->m_iVentMethod != 3
                               ? p.system->m_fZoneFanPwrInput * ventilation
                               : 0.0f;
        // Continuing with 50 cfm in 8000 and a fraction of 1: 0.375 air changes, which over 1000
        // of floor add 0.05 to the flow.
        const float airChanges = ventilation * 60.0f / p.volume * (p.system ? p.system->m_fZoneVentAdjFrac : 1.0f);
        const float addition = p.volume * airChanges / 60.0f / p.floorArea;
        p.command.File().WriteLine(
            plat::Format("$ Adjusting INF-FLOW/AREA by %.3f (%.3f ACH) to account for residential zone "
                         "ventilation",
                         static_cast<double>(addition), static_cast<double>(airChanges)));
        flow += addition;
    }

    p.command.Number("INF-FLOW/AREA", flow);
    // The same method is written whichever one the rate came from, because flow is already per
    // floor area.
    p.command.Symbol("INF-METHOD", "AIR-CHANGE");
    p.command.Schedule("INF-SCHEDULE", p.scheduleName);
    return ventilationPower;
}
