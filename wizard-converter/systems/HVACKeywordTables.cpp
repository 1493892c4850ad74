/*
 * Turns a system type code into its abbreviation by its place in a fixed table.
 */
#include "wizard-converter/systems/HVACKeywordTables.h"

namespace {

const char* const kSystemTypeAbbrevs[] = {
    "SUM",    "SZRH",     "MZS",   "DDS",    "SZCI",      "UVT",    "UHT",     "FPH",     "FC",      "*SYS-10",
    "IU",     "*SYS-12",  "VAVS",  "RHFS",   "HP",        "HVSYS",  "RESYS",   "CBVAV",   "PSZ",     "PMZS",
    "PVAVS",  "PTAC",     "PIU",   "FNSYS1", "PTGSD",     "EVAP-COOL", "RESVVT", "PVVT",  "RESYS2",  "*SYS-30",
    "*SYS-31", "*SYS-32",
};
static_assert(sizeof(kSystemTypeAbbrevs) / sizeof(kSystemTypeAbbrevs[0]) == 32);

}  // namespace

// Code 1 reads slot 0 and code 32 slot 31, so reordering the table changes what the codes mean.
const char* GetSystemTypeAbbrev(int code) { return code >= 1 && code <= 32 ? kSystemTypeAbbrevs[code - 1] : nullptr; }
