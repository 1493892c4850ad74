#pragma once
#include <optional>
#include <string>
#include <vector>

#include "wizard-converter/core/VexlCommand.h"

class CBSLib_Item;
class CBSLib_Library;
class CBSLib_PropertyType;
class CBSLib_Property;
class CQzVexlHVACInfo;

// SYSTEM keywords and CURVE-FIT commands copied from a heat pump of the
// simulation library, and the curve keywords every SYSTEM names. The library
// keywords of a command are written before the command excludes them.

constexpr int kCurveFitCommandNumber = 61;
constexpr int kZoneCommandNumber = 55;

// 1 when the text was appended; 0 when the list held it already.
int AddStringIfAbsent(std::vector<std::string>& list, const std::string& text);

// Writes one keyword from a simulation-library value under the command
// number, by the keyword's type in the keyword definitions. 1 when written or
// nothing was to be written; 0 when the definitions do not hold the keyword,
// its type is not handled, or the value does not fit it.
int WriteLibraryKeyword(VexlCommand& command, const CBSLib_PropertyType* propertyType, int commandNumber,
                        const CBSLib_Property* value);

// The elements of one array keyword collected from library values; the name
// and both lists are emptied on return. 1 when written or nothing was to be
// written; 0 when the definitions lack the keyword or its type is not handled.
int WriteLibraryArrayKeyword(int commandNumber, VexlCommand& command, std::string& baseName,
                             std::vector<const CBSLib_PropertyType*>& types,
                             std::vector<const CBSLib_Property*>& values);

// The library heat pump a system record chose, as the simulation library
// holds it.
struct LibraryHeatPump {
    const CBSLib_Library* library;
    const CBSLib_Item* item;
};

// The record's library heat pump when one is chosen, found and holds a value
// for every keyword property; none otherwise (an item short of values is
// reported, and the system is written without the library).
std::optional<LibraryHeatPump> FindLibrarySystem(CVexlOutputFile& file, const CQzVexlHVACInfo& record,
                                                 const char* systemName);

// The heat pump's CURVE-FIT commands not written yet, which go before the
// SYSTEM that names them.
void WriteLibraryCurves(CVexlOutputFile& file, const LibraryHeatPump& heatPump);

// The heat pump's SYSTEM keywords, each added to excluded so that the
// ordinary writer leaves it out.
void WriteLibrarySystemKeywords(VexlCommand& system, const CQzVexlHVACInfo& record, const LibraryHeatPump& heatPump,
                                ExcludedKeywords& excluded);

// The performance curve keywords and the outdoor fan of one SYSTEM.
void WriteSystemCurveKeywords(VexlCommand& system, const CQzVexlHVACInfo& record, int systemType);

// The ZONE keywords of the record's library heat pump: every one goes into
// excluded; written for a conditioned zone (kind 1) only.
void WriteLibraryZoneKeywords(VexlCommand& zone, const CQzVexlHVACInfo& record, int zoneKind,
                              ExcludedKeywords& excluded);
