/*
 * Turns HVAC wizard codes into input-language texts and answers a few lookups the HVAC writers
 * share. Codes that run without gaps index plain arrays after a range check; codes with gaps or
 * negative values sit in code and symbol pairs, which ReadMapped searches after reading the
 * property from the active object. The getters that take a property id only choose the table.
 * Symbols come back as string literals that live as long as the program, or as null, which a
 * caller must test before writing.
 */
#include "wizard-converter/model/HVACKeywordTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "keyword-reader/Pallit.h"
#include "outside/interfaces/Cantrel.h"
#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

// Indexed by code minus one, so the order carries the meaning. The starred entries hold their
// places: without "*SYS-10", code 13 would give RHFS instead of VAVS.
const char* const kSystemTypeAbbrevs[] = {
    "SUM",    "SZRH",     "MZS",   "DDS",    "SZCI",      "UVT",    "UHT",     "FPH",     "FC",      "*SYS-10",
    "IU",     "*SYS-12",  "VAVS",  "RHFS",   "HP",        "HVSYS",  "RESYS",   "CBVAV",   "PSZ",     "PMZS",
    "PVAVS",  "PTAC",     "PIU",   "FNSYS1", "PTGSD",     "EVAP-COOL", "RESVVT", "PVVT",  "RESYS2",  "*SYS-30",
    "*SYS-31", "*SYS-32",
};
static_assert(sizeof(kSystemTypeAbbrevs) / sizeof(kSystemTypeAbbrevs[0]) == 32);

// Indexed by code minus one, while the coefficient counts below are indexed by the code itself:
// code 4 is BI-QUADRATIC at position 3 and takes kCurveCoefficientCounts[4], six coefficients.
const char* const kCurveTypeSymbols[] = {
    "LINEAR",         "BI-LINEAR",         "QUADRATIC",            "BI-QUADRATIC",  "CUBIC",
    "BI-LINEAR-T",    "QUADRATIC-T",       "BI-QUADRATIC-T",       "BI-QUADRATIC-DT&T",
    "BI-QUADRATIC-RATIO&T",                "CUBIC-T",              "BI-QUADRATIC-T&RATIO",
    "QUADRATIC-DT",   "BI-QUADRATIC-RATIO&DT",
};
static_assert(sizeof(kCurveTypeSymbols) / sizeof(kCurveTypeSymbols[0]) == 14);

// Type 2 takes four coefficients.
const int kCurveCoefficientCounts[15] = {0, 2, 4, 3, 6, 4, 4, 3, 6, 6, 6, 4, 6, 3, 6};

const char* ReadMapped(int systemIndex, int propertyId, const CodeSymbol* table, std::size_t n) {
    int code = 0;
    // The id is tested before systemIndex is added, since an id of 0 plus index 1 would pass for a
    // real property.
    if (propertyId < 1 || !ReadWizardInt(propertyId + systemIndex, code)) return nullptr;
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].code == code) return table[i].symbol;
    return nullptr;
}

template <std::size_t N>
const char* ReadMapped(int systemIndex, int propertyId, const CodeSymbol (&table)[N]) {
    return ReadMapped(systemIndex, propertyId, table, N);
}

}  // namespace

// Codes 3, 6 and 7 have no entry and give null, whereas code 0 gives the symbol NONE; the two
// answers differ.
const CodeSymbol kHeatSourceSymbols[10] = {{-3, "DHW-LOOP"}, {-2, "STEAM"},   {-1, "HOT-WATER"},      {0, "NONE"},
                                           {1, "ELECTRIC"},  {2, "FURNACE"},  {4, "HEAT-PUMP"},       {5, "GAS-HYDRONIC"},
                                           {8, "CONDENSING-UNIT"},            {9, "GAS-HEAT-PUMP"}};
const CodeSymbol kFanControlSymbols[8] = {{0, "CONSTANT-VOLUME"}, {1, "SPEED"},      {2, "INLET"},
                                          {3, "DISCHARGE"},       {4, "CYCLING"},    {10, "TWO-SPEED"},
                                          {11, "FAN-EIR-FPLR"},   {-1, "DEFAULT-FAN-CTRL"}};
const CodeSymbol kVentMethodSymbols[3] = {{0, "NONE"}, {1, "AIR-CHANGE"}, {2, "S-G"}};
// Version 1 spells codes 1 and 2 differently and has no entry for 3 and 4, which therefore give
// null there.
const CodeSymbol kEconomizerSymbolsV1[3] = {{0, "FIXED"}, {1, "TEMP"}, {2, "ENTHALPY"}};
const CodeSymbol kEconomizerSymbols[5] = {
    {0, "FIXED"}, {1, "OA-TEMP"}, {2, "OA-ENTHALPY"}, {3, "DUAL-TEMP"}, {4, "DUAL-ENTHALPY"}};

const char* GetSystemTypeAbbrev(int code) { return code >= 1 && code <= 32 ? kSystemTypeAbbrevs[code - 1] : nullptr; }

const char* GetCurveTypeSymbol(int code) { return code >= 1 && code <= 14 ? kCurveTypeSymbols[code - 1] : nullptr; }

int GetCurveTypeCoefficientCount(int code) { return code >= 0 && code <= 14 ? kCurveCoefficientCounts[code] : 0; }

const char* GetHeatSourceSymbol(int systemIndex, int propertyId) {
    return ReadMapped(systemIndex, propertyId, kHeatSourceSymbols);
}

const char* GetHumidifierTypeSymbol(int systemIndex, int propertyId) {
    return ReadMapped(systemIndex, propertyId, kHeatSourceSymbols);
}

const char* GetVentMethodSymbol(int systemIndex, int propertyId) {
    return ReadMapped(systemIndex, propertyId, kVentMethodSymbols);
}

const char* GetEconomizerSymbol(int systemIndex, int propertyId, int engineVersion) {
    return engineVersion == 1 ? ReadMapped(systemIndex, propertyId, kEconomizerSymbolsV1)
                              : ReadMapped(systemIndex, propertyId, kEconomizerSymbols);
}

bool IsReservedDefault(const char* command, const char* keyword, int typeCode) {
    VexlInfo info{};
    info.pszCommand = command;
    info.pszKeyword = keyword;
    if (!GetVexlInfo(&info, 1) || info.iCommand <= 0 || info.iKeyword <= 0) return false;
    // Room for a default of any kind: one word for a number or a symbol, the
    // words per text of a literal, which the keyword definitions give (and
    // which are bounded before they size the buffer).
    constexpr int kMaxDefaultWords = 1 << 16;
    // A literal with 100 words per text gets a buffer of 100; anything up to 64 gets 64, so the
    // retrieval below has room even for a one-word default.
    const int words = info.iKeywordType == 4 ? std::max(info.iSymbolType, 1) : 1;
    if (words > kMaxDefaultWords) return false;
    std::vector<std::int32_t> value(static_cast<std::size_t>(std::max(words, 64)), 0);
    VexlExpRetrieveDefault(0, info.iCommand, info.iKeyword, value.data(), 0, typeCode);
    // Only the answer 2 counts as reserved; any other nonzero answer is false here.
    return IsVexlReservedValue(value.data()) == 2;
}

bool TestBDDataCondition(int propertyId) {
    long status = 0, second = 0, third = 0;
    if (!Nvx_GetBDData(propertyId, status, second, third, -1, 0, 0, 0)) return false;
    return third >= 0 && second == 1;
}

// "X[3]" gives 3, while "X", "[3]" and "X[]" give 1, so a keyword without an index addresses its
// first element.
int ParseBracketIndex(const std::string& text) {
    const std::size_t i = text.find('[');
    const std::size_t j = text.find(']');
    if (i == std::string::npos || i == 0 || j == std::string::npos || j <= i + 1) return 1;
    return plat::Atoi(text.substr(i + 1, j - i - 1));
}

// The other half of ParseBracketIndex: "X[3]" gives "X", and "[3]" stays whole because an empty
// keyword name would be of no use.
std::string KeywordBaseName(const std::string& name) {
    const std::size_t i = name.find('[');
    return i != std::string::npos && i > 0 ? name.substr(0, i) : name;
}
