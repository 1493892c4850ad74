#pragma once
#include <string>
#include <vector>

#include "wizard-converter/core/VexlWriter.h"

class CBSLib_PropertyType;
class CBSLib_Property;
class CQzVexlHVACInfo;

// SYSTEM keywords and CURVE-FIT commands copied from a heat pump of the
// simulation library, and the curve keywords every SYSTEM names.

constexpr int kCurveFitCommandNumber = 61;
constexpr int kZoneCommandNumber = 55;

// 1 when the text was appended; 0 when the list held it already.
int AddStringIfAbsent(std::vector<std::string>& list, const std::string& text);

// The elements of one array keyword collected from library values; the name
// and both lists are emptied on return. 1 when written or nothing was to be
// written; 0 when the definitions lack the keyword or its type is not handled.
int WriteLibraryArrayKeyword(int command, CVexlOutputFile& file, std::string& baseName,
                             std::vector<const CBSLib_PropertyType*>& types,
                             std::vector<const CBSLib_Property*>& values);

// With a library heat pump chosen and found: its CURVE-FIT commands not
// written yet, the SYSTEM header and the library's SYSTEM keywords, each
// added to excluded so that the ordinary writer leaves it out. False, having
// written nothing, when the record has no usable library heat pump.
bool WriteLibrarySystem(CVexlOutputFile& file, const CQzVexlHVACInfo& record, const char* systemName,
                        ExcludedKeywords& excluded);

// The performance curve keywords and the outdoor fan of one SYSTEM.
void WriteSystemCurveKeywords(CVexlOutputFile& file, const CQzVexlHVACInfo& record, int systemType,
                              const ExcludedKeywords& excluded);

// The ZONE keywords of the record's library heat pump: every one goes into
// excluded; written for a conditioned zone (kind 1) only.
void WriteLibraryZoneKeywords(CVexlOutputFile& file, const CQzVexlHVACInfo& record, int zoneKind,
                              ExcludedKeywords& excluded);
