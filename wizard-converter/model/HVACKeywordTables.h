#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Fixed tables that turn wizard codes of the HVAC wizard into texts of the
// input language, and the lookups the HVAC writers share.

// The abbreviation of system type codes 1-32, written after SYSTEM TYPE and
// into names; null for any other code.
const char* GetSystemTypeAbbrev(int code);

// CURVE-FIT TYPE symbols of codes 1-14; null for any other code.
const char* GetCurveTypeSymbol(int code);
// Coefficients a curve of that type takes; 0 for a code outside 0-14.
int GetCurveTypeCoefficientCount(int code);

// A code and the symbol it is written as.
struct CodeSymbol {
    int code;
    const char* symbol;
};

// The symbol of code in a table; null when the table does not hold it.
template <std::size_t N>
const char* LookUpCodeSymbol(const CodeSymbol (&table)[N], int code) {
    for (const CodeSymbol& entry : table)
        if (entry.code == code) return entry.symbol;
    return nullptr;
}

// The heat-source map (HEAT-SOURCE, ZONE-HEAT-SOURCE, HUMIDIFIER-TYPE).
extern const CodeSymbol kHeatSourceSymbols[10];
// The fan-control map (FAN-CONTROL, RETURN-FAN-CONTR, HFAN-CONTROL).
extern const CodeSymbol kFanControlSymbols[8];
extern const CodeSymbol kVentMethodSymbols[3];
// OA-CONTROL: engine version 1, and every other version.
extern const CodeSymbol kEconomizerSymbolsV1[3];
extern const CodeSymbol kEconomizerSymbols[5];

// Each reads the integer element systemIndex of the property on the active
// object and answers its symbol; null when the value is absent or not mapped.
const char* GetHeatSourceSymbol(int systemIndex, int propertyId);
const char* GetHumidifierTypeSymbol(int systemIndex, int propertyId);
const char* GetVentMethodSymbol(int systemIndex, int propertyId);
const char* GetEconomizerSymbol(int systemIndex, int propertyId, int engineVersion);

// True when the keyword definitions hold the keyword under the command and
// the compiler's default of it for typeCode is the reserved value: the
// engine works the value out itself, and callers leave the keyword out.
bool IsReservedDefault(const char* command, const char* keyword, int typeCode);

// True when the database answers the property with its second mark 1 and a
// third mark of 0 or more; the writers then leave design capacities out.
bool TestBDDataCondition(int propertyId);

// The number between the first "[" (not the first character) and the first
// "]" after it; 1 when there is none.
int ParseBracketIndex(const std::string& text);
// The keyword name before its first "[" when that is not the first character.
std::string KeywordBaseName(const std::string& name);

