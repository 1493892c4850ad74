#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/InputTextFile.h"
#include "wizard-converter/conversion/FenmarkEntry.h"
#include "wizard-converter/conversion/ProjectCommands.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/HVACInfo.h"

// What one conversion works with, from the entry through its phases. It
// lives for one call; nothing in it outlives the call.

// The MainWiz switches that say what goes into the input file; on when the
// property holds no value or one above 0.5.
struct ConversionSwitches {
    bool buildingShades = true;
    bool shells = true;
    bool meters = true;
    bool allHVAC = true;
    bool utilityRates = true;
    bool nonHourlyReports = true;
    bool hourlyReports = true;
};

// A whole-building end-use profile as the meters see it.
struct ExteriorProfileTotal {
    float total = 0.0f;
    std::string scheduleName;
    bool Present() const { return total > 0.0f && !scheduleName.empty(); }
};
enum ExteriorProfileIndex { kExtLighting, kRemoteRefrig, kDHWElec, kDHWGas, kDHWEqpNRes, kDHWEqpRes, kExteriorProfiles };

struct ConversionState {
    // The phases report through the file's message channel.
    explicit ConversionState(CVexlOutputFile& output) : file(output) {}

    CVexlOutputFile& file;
    CInputTextFile* enduseFile = nullptr;  // only with end-use detail

    std::string inputFilePath;
    std::string inputFolder;  // ends with "/"
    const char* userRateFolder = nullptr;
    const char* includeFolder = nullptr;
    FmkApplicableSystemTable* applicableSystemTable = nullptr;
    FmkSystemDXTable* systemDXTable = nullptr;

    int engineVersion = 0;  // Project SimvraVersion
    ConversionSwitches switches;
    int enduseDetails = 0;
    int wizardType = 0;
    ProjectLevelSettings project;

    // The shells' facet lists, owned here (the shell records hold them
    // without owning); declared first so that they outlive the shells.
    std::vector<std::unique_ptr<CQzWizFacetList>> facetLists;
    CVexlShellInfoArray shells;
    CQzVexlHVACInfoArray hvac;
    CVexlConstructionArray constructions;

    // Filled while spaces are written, read by the meters and the HVAC section.
    ExteriorProfileTotal exterior[kExteriorProfiles];
    float ventFanKW = 0.0f;
    float residentialArea = 0.0f;
    float otherArea = 0.0f;
    std::string title24Review, ashraeReview;
    int title24Count = 0, ashraeCount = 0;
    // Shared by the HVAC writer and the demand reports.
    std::vector<std::string> sharedStrings;

    void Report(const std::string& message) { ReportConversionMessage(file, message); }
};

// The phases after the project-level commands, in the order they write.
void WriteSchedulesFloorsAndSpaces(ConversionState& state);
// false when the HVAC section stopped short: the conversion is then dropped.
bool WriteMetersRatesReportsAndEnd(ConversionState& state);

// The folder part of a path, up to and including its last "/" (empty when it
// has none), and the path with the file name's extension replaced (or added).
std::string FolderOfPath(const std::string& path);
std::string ReplaceFileExtension(const std::string& path, const std::string& extension);
