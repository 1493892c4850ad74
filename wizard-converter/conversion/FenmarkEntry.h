#pragma once
#include <cstddef>
#include <string>

#include "platform/Export.h"

// The tables the host hands the conversion to learn about the systems
// written. The host allocates and initializes them; the conversion appends
// while the count allows and never resets them.
struct FmkApplicableSystemTable {
    int count;                // entries used
    int codes[1024];          // one code per entry, always the SYSTEM command's
    char names[1024][33];     // the SYSTEM name, at most 32 characters, zero-terminated
};
struct FmkSystemDXTable {
    int count;                // entries used
    float ratios[2048];       // detailed DX sensible-to-total capacity ratio, or -1.0
    float flows[2048];        // detailed DX airflow per unit of capacity, or -1.0
};
static_assert(offsetof(FmkApplicableSystemTable, codes) == 4 && offsetof(FmkApplicableSystemTable, names) == 4100);
static_assert(offsetof(FmkSystemDXTable, ratios) == 4 && offsetof(FmkSystemDXTable, flows) == 8196);
static_assert(sizeof(FmkApplicableSystemTable) == 37892 && sizeof(FmkSystemDXTable) == 16388);

// Writes the building held by the database's open project as one input file
// (and, with end-use detail, its ".xeu" file beside it). Messages go to
// messageText when appendMessages is nonzero, else to message boxes.
// userRateFolder null: user rate files are never used; includeFolder null: no
// include files. Either table may be null. 1 when the file was written to its
// end, 0 when the conversion stopped.
TRESK_EXPORT int Fmk_WizardToVexlFile(const char* inputFilePath, const char* userRateFolder, std::string& messageText,
                                      int appendMessages, const char* windowReportFolder, const char* includeFolder,
                                      FmkApplicableSystemTable* applicableSystemTable,
                                      FmkSystemDXTable* systemDXTable);
