#pragma once
#include <string>
#include <vector>

#include "browser/core/Statement.h"

// The measure list and the look-ups of the measure definition panel.
namespace mirvane {

// The server-side search of the measure list: every term (upper-cased) must
// occur in the measure ID, or in the description.
struct MeasureSearch {
    std::vector<std::string> terms;
    bool inDescription = false;
    bool operator==(const MeasureSearch&) const = default;
};

// The search as typed: nothing, or the prompt "<any text>", searches for
// nothing; else the text is upper-cased and split at its first " AND ".
MeasureSearch MeasureSearchFor(const std::string& text, bool inDescription);

struct MeasureListQuery {
    int userLevel = 1;
    MeasureSearch search;

    // The statement without the search: what the SQL panel shows.
    std::vector<std::string> PanelLines() const;
    // The statement run: the search joins the WHERE clause before the ordering.
    Statement Build() const;
};

// The scale basis value ("ScaleVal") and type ("ScaleBas") of a technology.
Statement TechScaleBasisStatement(const std::string& technologyName);

}  // namespace mirvane
