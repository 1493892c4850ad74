#pragma once
#include <string>

class CVexlOutputFile;
class CVexlShellInfo;
class CVexlShellInfoArray;

// After the constructions: the database places each shell's skylights into
// its record, the POLYGON commands that floors, spaces and roofs refer to are
// written under the names those commands use, and the free-standing
// BUILDING-SHADE commands follow.

// The start of the skylight debug dumps' names: the input file's path up to
// and including the dot before its extension ("a.b/x.inp" gives "a.b/x."); a
// file name without an extension gets the dot added ("x" gives "x.").
std::string SkylightDumpBase(const std::string& inputFilePath);

// Asks the database for the shell's skylight placement (custom placement when
// the shell asks for it). On failure the message is reported and the shell
// keeps no skylights.
void PositionShellSkylights(CVexlShellInfo& shell, int shellIndex, const std::string& inputFilePath,
                            int appendMessages, std::string& messageText);
void PositionSkylights(CVexlShellInfoArray& shells, const std::string& inputFilePath, int appendMessages,
                       std::string& messageText);

// The floor and space polygons of the shell, the polygons of their roof,
// plenum and ceiling surfaces, and of its roof zones.
void WriteShellPolygons(CVexlOutputFile& file, CVexlShellInfo& shell);
// Every shell's polygons, then an empty line.
void WritePolygons(CVexlOutputFile& file, CVexlShellInfoArray& shells);

// One BUILDING-SHADE per ShadeWiz object with a name, every position value
// and a size above 0.
void WriteBuildingShades(CVexlOutputFile& file);
