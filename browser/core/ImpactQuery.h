#pragma once
#include <string>

#include "browser/core/Statement.h"

// The energy impact statement of one measure, by its calculation type.
namespace mirvane {

struct ImpactRequest {
    std::string calcType;      // "Standard", "Scaled", "DirectIE" or "ScaledDirectIE"
    std::string impactId;      // the measure's first impact ID
    std::string measureIndex;  // its "Index" on the server
    bool local = false;        // a measure of the local list: no server row to join
    bool extended = false;     // the measure's descriptions go with each row
    std::string iou;           // empty: every IOU
    // The shown scale values; read only where ShownScalesApply.
    double custScale = 0, codeScale = 0;
    std::string ieTable;  // the interactive-effects table in schema ie

    // A local scaled measure and the scaled IE type multiply by the shown scale values.
    bool ShownScalesApply() const;
    // The IE types read an interactive-effects table.
    bool ReadsIeTable() const;
};

// Values bound in order: impact ID, IOU (when one), measure index (unless
// local), then the two scale values (where they apply).
Statement ImpactStatement(const ImpactRequest& request);

// One row when the interactive-effects table exists.
Statement IeTableExistsStatement(const std::string& table);

}  // namespace mirvane
