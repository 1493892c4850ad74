#pragma once
#include <string>
#include <vector>

#include "browser/core/PgConnection.h"

namespace mirvane {

// A statement as the SQL panel shows it, line by line, with its bound values.
struct Statement {
    std::vector<std::string> lines;
    PgParams params;

    // The text sent to the server: every line ended by "\n".
    std::string Text() const;
    // The lines followed by one "-- $n = value" line per bound value.
    std::vector<std::string> WithBoundValues() const;
    bool operator==(const Statement&) const = default;
};

}  // namespace mirvane
