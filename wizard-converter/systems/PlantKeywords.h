#pragma once
#include <optional>
#include <string>
#include <vector>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/model/HVACKeywordTables.h"

// What the loop, plant and water heater writers share: reads that answer
// "absent", keywords written only when their value is there, the fixed code
// tables and the names they make. Not for other writers.

namespace plant {

// A text from the database that would break a quoted name: reported as
// "Error:  <what> holds a double quote or a control character and is left
// out." and answered false; true for a text that may be written.
bool CheckQuotedText(const CVexlOutputFile& file, const std::string& text, const char* what);

// The project-wide prefix and suffix put on a generated name.
std::string ProjectAffixedName(const ConversionNaming& naming, const std::string& name);
// The name with the first ending that keeps it, with the project-wide
// affixes, within 32 characters (none when none does); the affixes go on when
// they fit.
std::string NameWithEnding(const ConversionNaming& naming, const std::string& name,
                           const std::vector<std::string>& endings);

// A value of the object (-1: the active one); none when absent or id < 1.
std::optional<int> Int(int id, int objectIndex = -1);
std::optional<float> Float(int id, int objectIndex = -1);
// Element of an array property, none when the property has no such element.
std::optional<int> ElementInt(int id, int element, int objectIndex = -1);
std::optional<float> ElementFloat(int id, int element, int objectIndex = -1);
// The id of element k, 0 (none) when the property has no such element.
int ElementId(int id, int element);

// Each writes nothing for a code without a symbol or an absent value.
template <std::size_t N>
void MappedKeyword(VexlCommand& command, const char* keyword, const CodeSymbol (&table)[N], std::optional<int> code) {
    command.Symbol(keyword, code ? LookUpCodeSymbol(table, *code) : nullptr);
}
void NumberAbove(VexlCommand& command, const char* keyword, std::optional<float> value, float bound);
void NumberAtLeast(VexlCommand& command, const char* keyword, std::optional<float> value, float bound);

// A unit's letter in its name: "a " for unit 0 of several, one blank for a
// single unit. Groups of more units than letters are refused by UnitCountFits.
std::string UnitText(int unit, int count);
// False, reported, for a group of more than 26 units: their names would run
// past "z".
bool UnitCountFits(const CVexlOutputFile& file, const char* equipment, int group, int count);

}  // namespace plant
