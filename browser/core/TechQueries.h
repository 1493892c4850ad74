#pragma once
#include <string>
#include <vector>

#include "browser/core/Statement.h"

// The technologies of a tech type: its parameters, one row per technology
// with a column per parameter, a parameter's value list, the type's names.
namespace mirvane {

// The column name a parameter code gives in the technologies list.
std::string MakeColumnAlias(const std::string& code);

// The parameters of the tech type, in their order.
Statement TechParamsStatement(int techTypeIndex);
// One row per technology of the type, one column per parameter code; each
// code is a bound value.
Statement TechnologiesStatement(int techTypeIndex, const std::vector<std::string>& paramCodes);
// The codes and descriptions of a parameter value list.
Statement ParamValuesStatement(const std::string& list);
// The tech type's "Description" and its group's "Name".
Statement TechTypeNamesStatement(int techTypeIndex);

}  // namespace mirvane
