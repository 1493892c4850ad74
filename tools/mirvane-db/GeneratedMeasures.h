#pragma once
#include <string>

// SQL that adds `count` generated measures to the sample database, Index
// from `firstIndex` up, every one visible to the view-only account, over the
// sample's classifications, each with a comment of its own.
namespace mirvane_db {

std::string GeneratedMeasuresSql(int count, int firstIndex = 1000);

}  // namespace mirvane_db

namespace mirvane_db {

// SQL that adds `count` "Standard" measures of tech group ILtg for IOU PGE,
// Index from `firstIndex` up, each with its own impact ID ("IMP-GRP-<n>")
// and `impactsPerMeasure` PGE impact rows over the sample's building types,
// vintages, HVAC types and locations.
std::string GeneratedImpactMeasuresSql(int count, int firstIndex, int impactsPerMeasure);

}  // namespace mirvane_db
