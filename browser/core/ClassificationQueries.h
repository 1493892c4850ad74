#pragma once

// The six tables of the classification page: each upper table and the
// lower one that names its rows.
namespace mirvane::classification {

extern const char* const kTechGroups;
extern const char* const kTechTypes;
extern const char* const kUseCategories;
extern const char* const kUseSubCategories;
extern const char* const kSectors;
extern const char* const kSubSectors;

}  // namespace mirvane::classification
