#pragma once
#include <string>

#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/tests/WizardBuildingFixture.h"
#include "wizard-converter/model/ShellInfo.h"

// A building whose shells load, named through the test's conversion context
// (empty registries and no project affixes, as at the start of a conversion).
class ConversionBuilding : public WizardBuilding {
protected:
    void SetUp() override { shells.UseNaming(context.naming); }

    // Loads the building and its shells; the number of shells.
    int LoadShells(const std::string& fixtureText) {
        Load(fixtureText);
        return shells.InitShellInfoArray(1, messages, 1);
    }

    CVexlShellInfo& Shell(int index) { return *shells.GetShell(index); }

    CVexlShellInfoArray shells;
};

// A ShellWiz object that loads: a 40 x 30 ft floor zoned into four perimeter
// zones and a core, with one zone group. Extra lines go into the object and
// replace the defaults of the properties (and the zoning) they give.
inline std::string ShellObject(const std::string& name, const std::string& extra, int floors = 1) {
    const std::string defaults[] = {
        "BldgAzimuth = 0", "ZoneGroupsOK = 1", "Daylighting = 0", "FlrsAboveGrade = " + std::to_string(floors),
        "FlrsBelowGrade = 0", "FlrToFlr = 12", "PlenumHeight = 0", "SupplyPlenumHt = 0", "ZoneHasSupPlenum[201] = 0",
        "PlnmFlrInsLayer = 0", "CalcArea = 1200", "CalcBldgArea[0] = 1200 1200", "PerimInfil = 0.04",
        "CoreInfil = 0.04", "HasAttic = 0", "AtticHeight = 0", "PerimInfMethod = 1", "CoreInfMethod = 1",
        "GrndFlrExposure = 1", "ModelCrawlSpaces = 0", "IntFlrPTSlabHt = 0", "GrndFlrPTSlabHt = 0",
        "MinResVentArea = 0", "MinResVentFrac = 0", "ResVentACH = 0", "ShellMult = 1", "InfilOption = 0",
        "InfilSchedOption = 0", "AtticDesCoolTemp = 95", "AtticDesHeatTemp = 65", "ZoneNamingScheme = 0",
        "OverhangDepth[0] = 0 0 0 0 0", "WindowFinDepth[0] = 0 0 0 0 0", "OverhangOption = 0",
        "WindowFinOption = 0", "WindowOverDist = 0", "WindowFinDist = 0", "OverhangPresent[0] = 0 0 0",
        "FinsPresent[0] = 0 0 0", "NumZones = 5", "ZoneIsPerim[0] = 1 1 1 1 0", "HasExposedRoof = 1",
    };
    std::string text = "OBJECT ShellWiz \"" + name + "\"\n  Name = \"" + name + "\" !\n";
    for (const std::string& line : defaults) {
        const std::string key = "  " + line.substr(0, line.find(" =")) + " =";
        if (("\n" + extra).find("\n" + key) == std::string::npos) text += "  " + line + "\n";
    }
    if (extra.find("  ZONING") == std::string::npos && extra.find("  POLYGON") == std::string::npos)
        text += "  ZONING RECT 40 30 10\n";
    return text + extra + "  CHILD ZnGrpWiz \"" + name + " Rooms\"\n    TotalArea = 1200\n";
}
