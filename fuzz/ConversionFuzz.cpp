// A whole conversion of a mutated building: the stand-in loads it, the
// converter writes its input file (and ".xeu") into the work folder, as the
// host program does.
#include "fuzz/BuildingSeeds.h"
#include "fuzz/FuzzDriver.h"
#include "outside/norvik/NorvikStandIn.h"
#include "tools/wizard-convert/WizardConvert.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "conversion";
    t.seeds = fuzz::BuildingSeeds();
    t.dictionary = fuzz::BuildingWords();
    t.run = [](const std::string& input) {
        const std::string path = fuzz::WriteInput("building.nvk", input);
        if (!fuzz::LoadRepaired(input, path)) return;
        const std::string folder = fuzz::WorkFolder() + "/";
        wizconvert::Conversion conversion;
        conversion.inputFilePath = folder + "building.inp";
        conversion.windowReportFolder = folder.c_str();
        conversion.userRateFolder = folder.c_str();
        conversion.includeFolder = folder.c_str();
        wizconvert::Convert(conversion);
        NorvikStandIn_Clear();
    };
    return t;
}
