#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "language-extension/Geometry.h"
#include "language-extension/Linkage.h"
#include "language-extension/NumberFormat.h"
#include "language-extension/VexlLibrary.h"
#include "language-extension/VexlSymbols.h"

struct VexlStruct;

namespace tolvane {

// The two settings files and the folder they live in ("/"-ended).
struct IniPaths {
    std::string iniFolder;
    std::string settingsFile;   // "Tolvane.INI" unless the host names another
    std::string catalogueFile;  // "VexlLib.INI"
    std::string moduleFolder;   // the library's own folder

    void SetIniPaths(const std::string& name);
    // False (nothing changed) for a null or empty folder or one without a final "/".
    bool UpdateIniPaths(const char* folder);
    // At most 259 characters; a relative value made absolute against the INI
    // folder when asked.
    std::string GetIniPathString(const std::string& section, const std::string& key, const std::string& def,
                                 bool absolute) const;
    int GetIniInt(const std::string& section, const std::string& key, int def) const;
};

// The library's module-wide state.
class CTolvaneApp {
public:
    // Paths beside the library, the user's number format.
    bool InitInstance();

    IniPaths paths;
    LocaleNumberFormat numberFormat;
    VexlStruct* vexl = nullptr;  // the compiler's data, bound by Tolvane_Init
    CVexlSymArray symbols;       // kind 0
    CVexlSymArray hourlySeries;  // kind 1
    std::string engineFolder;
    GeometryIds geometry;
    // Writes this library made to the compiler's data (values, statuses,
    // records, default fills): a numbered geometry query walks from the
    // first component again after one.
    std::uint64_t compilerEdits = 0;
    RecreationLists recreation;
    std::vector<int> plantKeywordIds;  // empty until all the plant's keywords are found
    LibraryCatalogue catalogue;
};

CTolvaneApp& TheApp();

}  // namespace tolvane
