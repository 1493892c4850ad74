#pragma once
#include <string>

// Pieces of SQL text built from values and names that come from outside the
// statement's author: files, records, table contents.
namespace sqltext {

// value inside single quotes, each "'" and "\" doubled, so that it can never
// end the literal.
std::string Literal(const std::string& value);

// name inside backquotes, each "`" doubled: always one identifier.
std::string Identifier(const std::string& name);

}  // namespace sqltext
