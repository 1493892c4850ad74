/*
 * Turns the soil against a ground floor or a wall below grade into a layer of that surface's
 * construction. A layer count above 0 only returns the shell's own construction name. Otherwise,
 * for these two kinds, a soil resistance is derived from the F- or C-factor, and a material, a
 * LAYERS list and a construction are put out in that order, as each names the one before. The
 * active ShellWiz object must belong to the shell passed in: factors and layers are read from the
 * object, names and depth from the shell.
 */
#include "wizard-converter/envelope/UndergroundConstructions.h"

#include <algorithm>
#include <vector>

#include "outside/interfaces/NorvikRecords.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/ComplianceKeywords.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/envelope/CrawlSpaceInfiltration.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/model/ShellInfo.h"

namespace {

// Both numbers must stay equal to kConsGFlr and kConsUWall in SpaceSurfaceWriter.h, because the
// kind also indexes the shell's construction names.
constexpr int kGroundFloorKind = 6;      // GFlr
constexpr int kUndergroundWallKind = 7;  // UWall
// The soil of a surface whose factor says nothing usable.
constexpr float kDeepSoilResistance = 100.0f;
// The surface's own resistance is subtracted from the total, which can leave nothing or less for
// the soil; this lower bound keeps the material's resistance positive.
constexpr float kMinimumSoilResistance = 0.1f;

struct LayerIds {
    int numLayers = 0;
    int layer = 0;
};

// Kinds described by the same wizard values share their ids: 2 uses those of 1, 11 those of 5 and
// 12 those of 6. A kind without a case gets zero ids.
LayerIds LayerIdsOf(int kind) {
    const auto& ids = WizardDatabaseIDs;
    switch (kind) {
        case 0:
            return {ids.ShellWiz_ExtConsNumLayers, ids.ShellWiz_ExtConsLayer};
        case 1:
        case 2:
            return {ids.ShellWiz_RoofConsNumLayers, ids.ShellWiz_RoofConsLayer};
        case 3:
            return {ids.ShellWiz_CeilConsNumLayers, ids.ShellWiz_CeilConsLayer};
        case 4:
            return {ids.ShellWiz_IntWConsNumLayers, ids.ShellWiz_IntWConsLayer};
        case 5:
        case 11:
            return {ids.ShellWiz_IFlrConsNumLayers, ids.ShellWiz_IFlrConsLayer};
        case 6:
        case 12:
            return {ids.ShellWiz_GFlrConsNumLayers, ids.ShellWiz_GFlrConsLayer};
        case 7:
            return {ids.ShellWiz_UndWConsNumLayers, ids.ShellWiz_UndWConsLayer};
        case 8:
            return {ids.ShellWiz_AFlrConsNumLayers, ids.ShellWiz_AFlrConsLayer};
        case 9:
            return {ids.ShellWiz_GFSHLConsNumLayers, ids.ShellWiz_GFSHLConsLayer};
        case 10:
            return {ids.ShellWiz_IFSHLConsNumLayers, ids.ShellWiz_IFSHLConsLayer};
        default:
            return {};
    }
}

}  // namespace

UndergroundConstruction WriteUndergroundConstruction(CVexlOutputFile& file, CVexlShellInfo& shell,
                                                     const UndergroundSurface& surface) {
    UndergroundConstruction result;
    const int kind = surface.kind;
    // The kind indexes the shell's arrays below, so one out of range leaves early with an empty
    // name and the factor 0.0001.
    if (kind < 0 || kind >= kConstructionKinds) return result;
    const auto& ids = WizardDatabaseIDs;
    const LayerIds layerIds = LayerIdsOf(kind);
    int numLayers = 0;
    if (!ReadWizardInt(layerIds.numLayers, numLayers)) return result;
    if (numLayers > 0) {
        // Only a construction the file defines.
        if (!shell.m_bConsTracked || shell.m_bConsWritten[kind]) result.name = shell.m_sConsNames[kind];
        return result;
    }
    // From here on the layer count is 0 or negative, a form handled just for ground floors and
    // underground walls; other kinds return an empty name.
    if (kind != kGroundFloorKind && kind != kUndergroundWallKind) return result;
    const bool floor = kind == kGroundFloorKind;
    const CNvbZonePolygon* space = surface.space;
    const float floorsBelowGrade = shell.m_fFlrsBelowGrade;

    // The soil's resistance. A factor not above 0 would divide by zero: the
    // soil is then taken as deep.
    float resistance = kDeepSoilResistance;
    if (floor) {
        // Without a space the perimeter is 0, so the branch that reads the space's area is not
        // entered. A floor below grade, or one with less than 1 of flagged perimeter, keeps the
        // deep soil and the factor 0.0001.
        const float perimeter = space ? SumFlaggedChildLengths(space) : 0.0f;
        if (floorsBelowGrade <= 0.0f && perimeter >= 1.0f) {
            float f2 = 0.0f, rc = 0.0f;
            ReadWizardFloat(ids.ShellWiz_GFlrConsF2, f2);
            ReadWizardFloat(ids.ShellWiz_GFlrConsRValue, rc);
            if (f2 > 0.0f) {
                const float area = static_cast<float>(space->m_dArea);
                // Total resistance from the F-factor, less the floor's own. An area of 1000, a
                // perimeter of 100, a factor of 0.5 and an own resistance of 5 give 1000 / 50 - 5
                // = 15.
                resistance = std::max(area / (f2 * perimeter) - rc, kMinimumSoilResistance);
                result.factor = f2;
            } else {
                shell.ReportOnce(file, plat::Format("Warning:  Ground floor F-factor of shell '%s' is not above 0; "
                                                    "a soil resistance of 100 is used.",
                                                    shell.m_sName.c_str()));
            }
        }
    } else if (!(surface.floorKind == 0 && floorsBelowGrade > 1.0f)) {
        // The share scales only the returned factor, not the resistance: at 3 floors below grade
        // it is 1 / (3 - 1) = 0.5, at 2 or fewer it is 1. Walls of floor kind 0 with more than one
        // floor below grade skip this branch and keep the deep soil.
        const float share = surface.floorKind != 0 && floorsBelowGrade > 2.0f ? 1.0f / (floorsBelowGrade - 1.0f) : 1.0f;
        float c = 0.0f, rc = 0.0f;
        ReadWizardFloat(ids.ShellWiz_UndWConsF2, c);
        ReadWizardFloat(ids.ShellWiz_UndWConsRComb, rc);
        if (c > 0.0f) {
            // A height of 10, a C-factor of 0.5 and an own resistance of 5 give 10 / 0.5 - 5 = 15.
            resistance = std::max(surface.wallHeight / c - rc, kMinimumSoilResistance);
            result.factor = c * share;
        } else {
            shell.ReportOnce(file, plat::Format("Warning:  Underground wall C-factor of shell '%s' is not above 0; "
                                                "a soil resistance of 100 is used.",
                                                shell.m_sName.c_str()));
        }
    }

    const char* tag = floor ? "UF" : "UW";
    auto makeName = [&](const std::string& text) {
        std::string name = text;
        shell.m_NameAffix.ApplyToName(name, 1, 1);
        return name;
    };
    float prevent = 0.0f;
    ReadWizardFloat(ids.ShellWiz_PreventDupComps, prevent);
    const bool reuse = prevent > 0.5f;

    std::string material = makeName(
        plat::Format("%sMat%s.U%d.M%d)", tag, surface.namePiece.c_str(), surface.counter, 1));
    WriteResistanceMaterial(file, material, resistance, reuse);

    // The user's layers follow the soil: -n - 1 of them, within the property.
    std::vector<std::string> materials{material};
    // A count of -3 means two user layers; 0 and -1 mean none, so the construction is soil alone.
    const int layers = std::clamp(-numLayers - 1, 0, PropertyElementCount(layerIds.layer));
    for (int i = 0; i < layers; ++i) {
        int code = 0;
        std::string name;
        if (ReadElementInt(layerIds.layer, i, code) && code >= 1 && code <= 1000 &&
            ReadElementString(layerIds.layer, i, name) && !name.empty()) {
            materials.push_back(name);
        } else {
            shell.ReportOnce(file, "Error Loading Undergound Construction Layer!");
            // A layer that cannot be read keeps its place as an empty name, so the later layers do
            // not move up.
            materials.emplace_back();
        }
    }

    std::string layersName = makeName(plat::Format("%sLyrs%s.U%d)", tag, surface.namePiece.c_str(), surface.counter));
    const int count = static_cast<int>(materials.size());
    // Without reuse the registry is not consulted and the LAYERS command is written each time;
    // with it, the command is left out when FindOrAdd reports a match.
    if (!(reuse && file.Context().registries.layerSets.FindOrAdd(layersName, materials, count, -1.0f, {}, 0))) {
        VexlCommand layerSet(file, "LAYERS", layersName);
        layerSet.StringList("MATERIAL", materials, count, 0);
    }

    result.name = makeName(plat::Format("%sCons%s.U%d)", tag, surface.namePiece.c_str(), surface.counter));
    std::vector<std::string> keywords;
    std::vector<float> values, tolerances;
    GetConstructionComplianceKeywords(kind, keywords, values, tolerances, file.m_strMessageText,
                                      file.m_nAppendMessages);
    WriteLayersConstruction(file, result.name, -kind, layersName, keywords, values, tolerances, reuse);
    return result;
}
