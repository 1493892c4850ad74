/*
 * Turns loaded shells into skylight placements and POLYGON commands, and writes the free-standing
 * shades straight from the wizard objects. PositionSkylights fills each shell's m_Skylights from
 * the geometry in m_Spaces and m_ShiftedSpaces, while WritePolygons walks the same two lists, plus
 * the roof zones, and writes them under numbered names. Because the numbers come from counters and
 * list positions, changing what is skipped renames polygons that other commands may refer to. The
 * shell functions make their shell the active one before they do anything else, since several
 * database calls take no shell argument. The shades need no shell at all.
 */
#include "wizard-converter/conversion/SkylightsPolygonsShades.h"

#include <algorithm>
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/conversion/ConversionState.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/conversion/UserInputs.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/RoofPolygons.h"
#include "wizard-converter/model/ShellInfo.h"

namespace {

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

// Compared for equality with the whole flags value, so a result of 1 or 2 takes the ordinary
// placement path.
constexpr int kCustomSkylightFlags = 3;

// Roof pitches that make a ceiling of its own.
bool HasPitchedCeiling(const CNvbZonePolygon& space) {
    // Both ends are excluded: a pitch of 0 or of 100 gives no ceiling polygon. The pointer test
    // belongs here because the caller dereferences m_pCeiling as soon as this answers true.
    return space.m_dRoofPitch > 0.0 && space.m_dRoofPitch < 100.0 && space.m_pCeiling;
}

// Named "<head> <n> <tail> <j>".
void WriteSurfacePolygons(CVexlOutputFile& file, const std::vector<std::unique_ptr<CRoofSurface>>& surfaces,
                          const char* head, const char* tail, int n) {
    // The number in the name is the slot in the list, not a count of what was written. With slot 1
    // empty, three slots give names ending in 0 and 2.
    for (std::size_t j = 0; j < surfaces.size(); ++j) {
        if (!surfaces[j]) continue;
        const std::string name = plat::Format("%s %d %s %d", head, n, tail, static_cast<int>(j));
        WriteGablePolygon(file, surfaces[j].get(), name.c_str());
    }
}

// Units are converted to the input file's (mode 1).
bool ReadShadeFloat(int id, float& value, int objectIndex) {
    return Nvx_SetDataFloat(id, value, 0.0f, 1, objectIndex, 0, 0) != 0;
}

}  // namespace

std::string SkylightDumpBase(const std::string& inputFilePath) { return ReplaceFileExtension(inputFilePath, "."); }

void PositionShellSkylights(CVexlShellInfo& shell, int shellIndex, const std::string& inputFilePath,
                            int appendMessages, std::string& messageText) {
    const auto& ids = Ids();
    shell.MakeActive();
    const std::string base = SkylightDumpBase(inputFilePath);
    int debug = 0;
    // An ID that is not above 0 is never read, which leaves debug at 0 and both dumps off.
    if (ids.ShellWiz_DebugSkyPosToLog > 0) ReadWizardInt(ids.ShellWiz_DebugSkyPosToLog, debug);
    // For "a.b/x.inp" and shell 2 this gives "a.b/x.Qz2D2-2". The index keeps the dumps of several
    // shells apart.
    if (debug) Nvx_WriteProjectFile(plat::Format("%s%s-%d", base.c_str(), "Qz2D2", shellIndex).c_str());

    int placed = 0;
    if (Nvx_GetCustomSkyltFlags() == kCustomSkylightFlags) {
        placed = Nvx_PositionCustomSkylights(shell.m_Skylights);
    } else {
        // Holds only pointers to the shell's own lists, so the shell must outlive the call and
        // keep its lists in place meanwhile.
        CNvbSkylightGeometry geometry{&shell.m_Spaces, &shell.m_ShiftedSpaces};
        placed = Nvx_PositionSkylights(geometry, shell.m_Skylights, ids.ShellWiz_SkyltZones,
                                       ids.ShellWiz_SkyltCoverage, ids.ShellWiz_Dimensions, 1,
                                       ids.ShellWiz_DebugSkyPosToLog, ids.ShellWiz_SkyltOption, appendMessages,
                                       messageText);
    }
    if (!placed) {
        ReportConversionMessage(appendMessages, messageText, "Wizard Skylight Positioning Failed!");
        // Whatever a failed call left in the record is no placement.
        shell.m_Skylights = CNvbSkylightPlacement();
    }

    // Comes after the failure handling, so a failed placement is dumped too.
    if (debug) DumpNvb_SkylightData(plat::Format("%s%s-%d", base.c_str(), "Qz2D3", shellIndex).c_str());
}

void PositionSkylights(CVexlShellInfoArray& shells, const std::string& inputFilePath, int appendMessages,
                       std::string& messageText) {
    // A null shell is passed over but still uses up its index, and a shell whose placement fails
    // does not stop the ones after it.
    for (int s = 0; s < shells.NumShells(); ++s)
        if (CVexlShellInfo* shell = shells.GetShell(s))
            PositionShellSkylights(*shell, s, inputFilePath, appendMessages, messageText);
}

void WriteShellPolygons(CVexlOutputFile& file, CVexlShellInfo& shell) {
    shell.MakeActive();
    WriteComponentBanner(file, "POLYGON", "ShellWiz", shell.m_sName.c_str());

    const bool severalFloors = shell.m_Floors.GetSize() > 1;
    int n = 0;
    // The two lists are parallel: entry i of one belongs to entry i of the other, so the walk ends
    // with the shorter one.
    for (std::size_t i = 0; i < shell.m_Spaces.size() && i < shell.m_ShiftedSpaces.size(); ++i) {
        // n counts polygons written, with the floor as number 0. With 5 zones per floor, 0 to 5
        // are written and the walk stops at 6: one floor and five spaces.
        if (n > shell.m_iZonesPerFloor) break;
        CNvbZonePolygon* space = shell.m_Spaces[i].get();
        const CNvbShiftedPolygon* polygon = shell.m_ShiftedSpaces[i].get();
        // Skipping leaves n unchanged, so space numbers stay consecutive even when the lists have
        // gaps.
        if (!space || !polygon) continue;

        std::string name = n == 0 ? std::string("Floor Polygon") : plat::Format("Space Polygon %d", n);
        shell.m_NameAffix.ApplyToName(name, 1, 1);
        // The clamp keeps a negative count from turning into a huge vector size and keeps k below
        // kNvbMaxPolygonVertices. A count of 0 still writes the command, only without vertices.
        const int vertices = std::clamp(polygon->m_iNumVertices, 0, kNvbMaxPolygonVertices);
        std::vector<float> x(static_cast<std::size_t>(vertices)), y(static_cast<std::size_t>(vertices));
        for (int k = 0; k < vertices; ++k) {
            x[static_cast<std::size_t>(k)] = static_cast<float>(polygon->m_dX[k]);
            y[static_cast<std::size_t>(k)] = static_cast<float>(polygon->m_dY[k]);
        }
        WriteFloorPolygon(file, x, y, name.c_str());

        WriteSurfacePolygons(file, space->m_RoofSurfaces, "Space Roof Poly", "Wall", n);
        WriteSurfacePolygons(file, space->m_RoofPlenumSurfaces, "Space Roof Poly", "Plnm", n);
        WriteSurfacePolygons(file, space->m_IntPlenumSurfaces, "Space Poly", "Int Plnm", n);
        WriteSurfacePolygons(file, space->m_IntRoofSurfaces, "Space Poly", "Int Roof", n);
        if (HasPitchedCeiling(*space)) {
            // For n = 2 the name ends in 3 in a shell with one floor and in 2 in a shell with
            // several.
            const std::string ceiling = plat::Format("Space Ceiling Poly %d", severalFloors ? n : n + 1);
            WriteGablePolygon(file, space->m_pCeiling.get(), ceiling.c_str());
        }
        ++n;
    }

    if (shell.m_iHasExposedRoof) {
        // Unlike the spaces, roof zones are numbered by position: if the second of three is null,
        // the names are "Roof Polygon 1" and "Roof Polygon 3".
        for (std::size_t i = 0; i < shell.m_RoofZones.size(); ++i) {
            if (!shell.m_RoofZones[i]) continue;
            std::string name = plat::Format("Roof Polygon %d", static_cast<int>(i + 1));
            shell.m_NameAffix.ApplyToName(name, 1, 1);
            WriteRoofPolygon(file, shell.m_RoofZones[i].get(), name.c_str());
        }
    }
}

void WritePolygons(CVexlOutputFile& file, CVexlShellInfoArray& shells) {
    for (int s = 0; s < shells.NumShells(); ++s)
        if (CVexlShellInfo* shell = shells.GetShell(s)) WriteShellPolygons(file, *shell);
    file.WriteNewLine();
}

void WriteBuildingShades(CVexlOutputFile& file) {
    const auto& ids = Ids();
    const int objects = Nvx_GetNumObjects(ids.ShadeWiz, 0, 0);
    for (int i = 0; i < objects; ++i) {
        std::string name;
        if (!ReadWizardString(ids.ShadeWiz_Name, name, i) || name.empty()) continue;
        struct Value {
            const char* keyword;
            int id;
            float value;
        };
        // The order matters twice: it is the order in which the keywords are written, and the size
        // test below picks HEIGHT and WIDTH by their positions 3 and 4.
        Value values[] = {
            {"X", ids.ShadeWiz_Vexl_X, 0.0f},           {"Y", ids.ShadeWiz_Vexl_Y, 0.0f},
            {"Z", ids.ShadeWiz_Vexl_Z, 0.0f},           {"HEIGHT", ids.ShadeWiz_Vexl_Height, 0.0f},
            {"WIDTH", ids.ShadeWiz_Vexl_Width, 0.0f},   {"AZIMUTH", ids.ShadeWiz_Vexl_Azimuth, 0.0f},
            {"TILT", ids.ShadeWiz_Vexl_Tilt, 0.0f},
        };
        bool complete = true;
        // Once one read fails, the rest are not attempted, and the object is dropped as a whole
        // rather than written with zeros.
        for (Value& v : values) complete = complete && ReadShadeFloat(v.id, v.value, i);
        // Written as "not above 0" so that a NaN size is refused along with zero and negative
        // ones.
        if (!complete || !(values[3].value > 0.0f) || !(values[4].value > 0.0f)) continue;

        VexlCommand shade(file, "BUILDING-SHADE", name);
        for (const Value& v : values) shade.Number(v.keyword, v.value);
        int schedule = 0;
        std::string scheduleName;
        // The same property is read twice, first as a number and then as text. Unless the number
        // is above 0 and the text is not empty, the shade is still written, just without a
        // schedule.
        if (ReadWizardInt(ids.ShadeWiz_Vexl_TransSched, schedule, i) && schedule > 0 &&
            ReadWizardString(ids.ShadeWiz_Vexl_TransSched, scheduleName, i) && !scheduleName.empty()) {
            shade.Schedule("SHADE-SCHEDULE", scheduleName);
        }
    }
}
