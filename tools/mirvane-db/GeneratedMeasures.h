#pragma once
#include <string>

// SQL that adds `count` generated measures to the sample database, Index
// from `firstIndex` up, every one visible to the view-only account, over the
// sample's classifications, each with a comment of its own.
namespace mirvane_db {

std::string GeneratedMeasuresSql(int count, int firstIndex = 1000);

}  // namespace mirvane_db
