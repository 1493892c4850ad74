#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/wizard-convert/WizardConvert.h"

// wizard-convert <fixture> <input file>: converts the fixture building held
// by the database stand-in into an input file (and its ".xeu" file with
// end-use detail). The fixture's folder serves as the window report, user
// rate and include folder. Prints the conversion's messages; exit status 0
// when the conversion answered 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wizard-convert <fixture> <input file>\n");
        return 2;
    }
    std::string error;
    if (!wizconvert::LoadFixture(argv[1], error)) {
        std::fprintf(stderr, "wizard-convert: %s\n", error.c_str());
        return 2;
    }
    std::string folder = std::filesystem::absolute(argv[1]).parent_path().string() + "/";
    wizconvert::Conversion conversion;
    conversion.inputFilePath = std::filesystem::absolute(argv[2]).string();
    conversion.windowReportFolder = folder.c_str();
    conversion.userRateFolder = folder.c_str();
    conversion.includeFolder = folder.c_str();
    const wizconvert::ConversionResult result = wizconvert::Convert(conversion);
    if (!result.loadError.empty()) {
        std::fprintf(stderr, "wizard-convert: %s\n", result.loadError.c_str());
        return 2;
    }
    if (!result.messages.empty()) std::printf("%s\n", result.messages.c_str());
    std::printf("%s: %s\n", argv[2], result.result == 1 ? "converted" : "not converted");
    return result.result == 1 ? 0 : 1;
}
