#pragma once
#include <string>
#include <vector>

#include "platform/Export.h"

class CInputTextFile;
struct GlazingRecord;

// Writes one glass type: a GLASS-TYPE-CODE command, or (asLibraryEntry) a
// "$LIBRARY-ENTRY" of a glass-type library with its comment lines. 1; 0 after
// a write error.
int WriteGlassTypeLibraryEntry(CInputTextFile& file, const GlazingRecord& record, const std::string& outputPath,
                               std::vector<std::string>& messages, int asLibraryEntry, const char* entryCode,
                               const char* entryName, const char* comment1, const char* comment2);

// The include file beside a report: its extension (taken from the file name
// alone) replaced by ".inc", or ".inc" added.
std::string IncludePathForReport(const std::string& reportPath);

// Lines of a library run go to the host: code 10 for progress, 0 otherwise.
using WindowLibraryCallback = void (*)(const char* text, int code);

// Turns the first entry of a report into a glass-type include file. 1 with
// reportPath holding the include file's path and glassTypeName the glass
// type's name; 0 with the problems in messages.
TRESK_EXPORT int Fmk_ParseWindowReportFile(void* parentWindow, std::string& reportPath,
                                           std::vector<std::string>& messages, int firstNameNumber,
                                           int checkDuplicateNames, std::string& glassTypeName,
                                           int askBeforeOverwrite, const char* outputPath);

// Writes entry i of the report as library entry i (code, name, comments). The
// number of entries written, or -1 when an error stopped the run.
TRESK_EXPORT int Fmk_GenerateWindowLibrary(const std::string& reportPath, const std::string& libraryPath,
                                           const char* libraryName, const char* units,
                                           const std::vector<std::string>& entryCodes,
                                           const std::vector<std::string>& entryNames,
                                           const std::vector<std::string>& comments1,
                                           const std::vector<std::string>& comments2,
                                           WindowLibraryCallback callback);
