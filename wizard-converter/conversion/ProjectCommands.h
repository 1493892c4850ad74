#pragma once
#include <string>

class CVexlOutputFile;

// What the project-level commands leave for the rest of the conversion.
struct ProjectLevelSettings {
    std::string holidayName;  // "Observed Holidays" or "Standard US Holidays"
    int analysisYear = 0;
    int compliance = 0;       // MainWiz Compliance, 0 when none
    int codeVintage = -1;     // MainWiz CodeVintage, read only for compliance runs
};

// The commands that describe the run as a whole, before any geometry: INPUT,
// LIST, macros, the first include files (only with an include folder),
// parameters, TITLE, RUN-PERIOD-QZ, DESIGN-DAYs, HOLIDAYS, COMPLIANCE,
// SITE-PARAMETERS, BUILD-PARAMETERS and BASELINE. inputFolder ends with "/".
// engineVersion is Project SimvraVersion (1: no compliance data).
ProjectLevelSettings WriteProjectLevelCommands(CVexlOutputFile& file, const std::string& inputFolder,
                                               const char* includeFolder, int engineVersion);
