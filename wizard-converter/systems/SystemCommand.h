#pragma once
#include <string>

class CQzVexlHVACInfo;
class CVexlOutputFile;

// The two result tables the conversion's caller passes in (either may be
// null), little-endian blocks the SYSTEM writer appends to while their counts
// allow:
//   measure applicability, 37,892 bytes: int count (0-1024) at 0, int codes
//   at 4, names of up to 32 characters NUL-filled to 33 bytes at 4100;
//   detailed DX values, 16,388 bytes: int count (0-2048) at 0, float
//   sensible-to-total ratios at 4, float flows per capacity at 8196.
constexpr int kApplicabilityEntries = 1024, kApplicabilityNameBytes = 33;
constexpr int kApplicabilityCodesAt = 4, kApplicabilityNamesAt = 4 + 4 * kApplicabilityEntries;
constexpr int kApplicabilityTableBytes = kApplicabilityNamesAt + kApplicabilityNameBytes * kApplicabilityEntries;
constexpr int kDetailedDXEntries = 2048;
constexpr int kDetailedDXRatiosAt = 4, kDetailedDXFlowsAt = 4 + 4 * kDetailedDXEntries;
constexpr int kDetailedDXTableBytes = kDetailedDXFlowsAt + 4 * kDetailedDXEntries;
static_assert(kApplicabilityTableBytes == 37892 && kDetailedDXTableBytes == 16388);

// The SYSTEM command number of the keyword definitions, stored as the code of
// a measure-applicability entry.
constexpr int kSystemCommandNumber = 48;

// One SYSTEM command for a system record, with the reset schedules it names
// before it and the library heat pump's curves.
struct SystemParams {
    CVexlOutputFile& file;
    int engineVersion;
    CQzVexlHVACInfo& record;

    const char* systemName;
    const char* controlZoneName = nullptr;
    int systemType;
    float sizeFactor = 1.0f;
    int returnAirPath;
    int numUnits = 1;
    // What the system serves and is served by; empty or null for none.
    std::string ductLocation = {};
    std::string ductZoneName = {};
    std::string supplyPlenumName = {};
    std::string dhwLoopName = {};
    const char* chwLoopName = nullptr;
    const char* hwLoopName = nullptr;
    int compliance = 0;
    // The result tables (see above); null for none.
    void* applicabilityTable = nullptr;
    void* detailedDXTable = nullptr;
};
// 1 when MIN-FLOW-RATIO was written (its zones then leave theirs out); 0.
int WriteSystem(const SystemParams& p);
