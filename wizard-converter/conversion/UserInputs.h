#pragma once
#include <span>
#include <string>
#include <vector>

class CVexlOutputFile;

// What the user added in the wizard database: PARAMETER commands, include
// files, macros; and the small look-ups and the floor POLYGON the conversion
// entry writes.

// One PARAMETER command per VexlParam object with a name and a value.
void WriteWizardParameters(CVexlOutputFile& file);

// Writes (writeLines nonzero) a "##include" line for each element of the
// MainWiz include property includeId that names a file in the project folder,
// copying it there from alternativeFolder first when it is only there. Names
// that are absolute, climb out with "..", or hold a line break are refused.
// The first problem is reported and ends the walk. Answers the number of
// include files found or copied.
int WriteVexlIncludeFiles(int includeId, int writeLines, const char* alternativeFolder,
                          const std::string& projectFolder, CVexlOutputFile& file);

// "##type  name  value" lines for the MainWiz macros, set off by empty lines.
void WriteVexlMacros(CVexlOutputFile& file);

// One macro element as read; a text not held is empty.
struct VexlMacro {
    std::string type, name, value;
};
// The lines of the macros whose three texts are not empty; one whose texts
// hold a line break is reported (by its 1-based element) and left out.
void WriteVexlMacroLines(CVexlOutputFile& file, const std::vector<VexlMacro>& macros);

// A POLYGON command of the vertices (x[k], y[k]) in order.
void WriteFloorPolygon(CVexlOutputFile& file, std::span<const float> x, std::span<const float> y, const char* name);

// The symbol for MainWiz HrlyRptFormat; null for other values or none.
const char* GetHourlyReportFormatSymbol();
// Reads MainWiz FuelType into value (left as preset when none is held) and
// answers its symbol; null for other values or none.
const char* GetFuelTypeSymbol(int& value);
