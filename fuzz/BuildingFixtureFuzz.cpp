// The building stand-in's fixture reader: objects, values of every kind,
// geometry lines, libraries and includes, then reads of what loaded.
#include "fuzz/BuildingSeeds.h"
#include "fuzz/FuzzDriver.h"
#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "building_fixture";
    t.seeds = fuzz::BuildingSeeds();
    t.dictionary = fuzz::BuildingWords();
    t.run = [](const std::string& input) {
        const std::string path = fuzz::WriteInput("building.nvk", input);
        // The input as it stands (the reader's refusals), then with the lines
        // it refuses dropped (what the accepted lines hold).
        NorvikStandIn_LoadText(input.c_str(), path.c_str());
        if (!fuzz::LoadRepaired(input, path)) return;
        // Values of every kind read back from each object of the components
        // the converter reads most.
        const char* const properties[] = {"Name", "NumZones", "ZoneIsPerim[0]", "ZoneIsPerim[4]", "FlrToFlr",
                                          "ModelCrawlSpaces", "X", "NumExtDoors1[0]", "TypWindowWidth[2]",
                                          "GroundZnGrp[0]", "TotalArea", "ElecRate", "RunDate", "AnalysisYear"};
        for (const char* component : {"Project", "MainWiz", "ShellWiz", "ZnGrpWiz", "HVACWiz", "ShadeWiz"}) {
            const long id = Nvx_GetDBComponentID(component);
            const int objects = Nvx_GetNumObjects(id, 0, 0);
            for (int index = 0; index < objects && index < 32; ++index) {
                for (const char* property : properties) {
                    const long p = Nvx_GetDatabaseID(property, id, 0, 0);
                    long i = 0;
                    float f = 0.0f;
                    std::string s;
                    NvbObject* o = nullptr;
                    Nvx_SetDataInteger(p, i, 0, -1, index, 0, 0);
                    Nvx_SetDataFloat(p, f, 0.0f, -1, index, 0, 0);
                    Nvx_SetDataString(p, s, 1, 0, -1, index, 0, 0, 0, 0);
                    Nvx_SetDataObject(p, o, -1, index, 0, 0);
                    Nvx_GetBDDataStatus(p, index, 0, 0);
                }
            }
        }
        NorvikStandIn_Clear();
    };
    return t;
}
