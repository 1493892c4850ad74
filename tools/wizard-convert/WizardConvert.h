#pragma once
#include <string>

#include "wizard-converter/conversion/FenmarkEntry.h"

// The host side of a conversion: libFenmark.so loaded with dlopen, the
// building held by the database stand-in, Fmk_WizardToVexlFile found by name
// and called as a host program calls it.
namespace wizconvert {

struct Conversion {
    std::string inputFilePath;
    const char* userRateFolder = nullptr;
    const char* windowReportFolder = "";
    const char* includeFolder = nullptr;
    int appendMessages = 1;
    FmkApplicableSystemTable* applicableSystemTable = nullptr;
    FmkSystemDXTable* systemDXTable = nullptr;
};

struct ConversionResult {
    int result = 0;          // the export's answer
    std::string messages;    // the message text it appended to
    std::string loadError;   // set when the library or the export was not found
};

// The library the host loads: $FENMARK_LIBRARY when set, else the one built
// beside this program.
std::string FenmarkLibraryPath();

// Loads the library (once per process) and runs one conversion of the
// building the stand-in holds.
ConversionResult Convert(const Conversion& conversion);

// The library copied to copyPath and loaded from there: an instance of its
// own beside the one Convert uses, which has run no conversion yet (its
// catalog of database ids not looked up), as in a host program that has just
// loaded it. Unloaded with the object.
class FreshLibrary {
public:
    explicit FreshLibrary(const std::string& copyPath);
    ~FreshLibrary();
    FreshLibrary(const FreshLibrary&) = delete;
    FreshLibrary& operator=(const FreshLibrary&) = delete;

    ConversionResult Convert(const Conversion& conversion) const;

private:
    void* handle_ = nullptr;
    void* entry_ = nullptr;
    std::string error_;
};

// Loads the fixture into the stand-in; the stand-in's error text on failure.
bool LoadFixture(const std::string& fixturePath, std::string& error);

}  // namespace wizconvert
