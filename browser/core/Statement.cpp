/*
 * Joins a statement's lines into the text to run, or lists them with the bound values numbered
 * from $1, a null shown as NULL.
 */
#include "browser/core/Statement.h"

namespace mirvane {

std::string Statement::Text() const {
    std::string sql;
    for (const auto& line : lines) sql += line + "\n";
    return sql;
}

std::vector<std::string> Statement::WithBoundValues() const {
    std::vector<std::string> shown = lines;
    for (size_t i = 0; i < params.size(); ++i)
        shown.push_back("-- $" + std::to_string(i + 1) + " = " + params[i].value_or("NULL"));
    return shown;
}

}  // namespace mirvane
