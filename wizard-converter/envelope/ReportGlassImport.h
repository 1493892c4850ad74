#pragma once
#include <string>

class CVexlOutputFile;

enum ReportGlassKind : int { kReportGlassWindow = 1, kReportGlassDoor = 2, kReportGlassSkylight = 3 };

// Imports the window-program report that the active shell names for a window
// or door glass type entry or its skylight glass: the report becomes a
// glass-type include file in the project folder, stamped with the local time,
// and an "##include" line for it goes into the input file. 1 with the glass
// type's name; 0 with one conversion message.
int ImportReportGlassType(int kind, std::string& glassTypeName, int shellIndex, int glassTypeIndex,
                          const char* reportFolder, const char* projectFolder, CVexlOutputFile& file);

// The same for a report whose name (in the report folder, without ".txt") is
// already known.
int ImportReportGlassFile(int kind, std::string& glassTypeName, int shellIndex, int glassTypeIndex,
                          const char* reportFolder, const char* projectFolder, const std::string& reportName,
                          CVexlOutputFile& file);
