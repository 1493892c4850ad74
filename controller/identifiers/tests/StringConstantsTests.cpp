/*
 * Pins down string constants whose exact characters matter, such as a trailing blank or odd
 * capitals, and checks that constants with equal text remain separate objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "controller/identifiers/StringConstants.h"

namespace {

// Evaluated at compile time, so dropping const from either constant breaks the build instead of a
// test run.
static_assert(std::is_const_v<decltype(MeasureVocabulary::T08)>);
static_assert(std::is_const_v<decltype(WeightingLabels::MultipleBaseEff)>);

TEST(StringConstants, ValuesWithEasilyLostCharacters) {
    EXPECT_TRUE(Delimiters::Empty.empty());
    EXPECT_EQ(Delimiters::Blank, " ");
    EXPECT_EQ(AnalysisScopes::Both, "BOth");
    EXPECT_EQ(WeightingLabels::MultipleBaseEff, "multiple base efficiency levels used, example: ");
    EXPECT_EQ(WeightingLabels::MultipleBaseEff.substr(WeightingLabels::MultipleBaseEff.size() - 2), ": ");
    EXPECT_EQ(MeasureVocabulary::TerritorySDGE, "SDG&E Territory (Weighted)");
}

TEST(StringConstants, SharedValuesStaySeparateConstants) {
    EXPECT_EQ(MeasureVocabulary::VintEx, MeasureVocabulary::ExVintEx);
    // Comparing addresses shows that neither name is an alias, so one text can change without the
    // other.
    EXPECT_NE(&MeasureVocabulary::VintEx, &MeasureVocabulary::ExVintEx);
    EXPECT_EQ(DatabaseNames::HourlyZipSuffix, DatabaseNames::HourlyZipSuffix2);
    EXPECT_NE(&DatabaseNames::HourlyZipSuffix, &DatabaseNames::HourlyZipSuffix2);
    EXPECT_EQ(ApplicabilityFields::Implemented, WeightingLabels::Implemented);
    EXPECT_NE(&ApplicabilityFields::Implemented, &WeightingLabels::Implemented);
}

}  // namespace
