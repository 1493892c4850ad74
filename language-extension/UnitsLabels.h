#pragma once

// The display labels of the keywords' units codes.
namespace tolvane {

constexpr int kUnitsCodes = 141;

// Label of code 1..141, variant 0..2, units type 0 (English) or 1 (metric);
// null outside those.
const char* UnitsLabel(int code, int variant, int unitsType);

}  // namespace tolvane
