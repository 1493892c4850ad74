/*
 * Checks the small text rules applied to measure records: the index of a base case, the record
 * case that serves a run case, and which calculation types are standard. Each test runs a table of
 * inputs through one rule, and the second also feeds its result into BaseCaseIndex.
 */
#include <gtest/gtest.h>

#include "controller/identifiers/RecordRules.h"

TEST(RecordRules, BaseCaseIndexKnowsTheFourBaseCasesInTheirListSpelling) {
    const struct {
        const char* text;
        int index;
    } cases[] = {
        {"CAv", 0},
        {"C05", 1},
        {"C08", 2},
        {"MAv", 3},
        // Other spellings, the measure cases and CB8 have no per-case texts of their own.
        {"cav", -1},
        {"CAV", -1},
        {"c05", -1},
        {"CB8", -1},
        {"Msr", -1},
        {"M05", -1},
        {"", -1},
        {"CAv ", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseCaseIndex(c.text), c.index) << '"' << c.text << '"';
}

// RecordCaseOf puts a base case into list spelling and returns texts it does not know unchanged.
TEST(RecordRules, RecordCaseOfARunCaseIgnoresLetterCaseAndRunsCB8AsTheCodeCase) {
    const struct {
        const char* runCase;
        const char* recordCase;
        int index;
    } cases[] = {
        {"CAv", "CAv", 0},  {"cav", "CAv", 0},  {"c05", "C05", 1}, {"CB8", "C05", 1},
        {"cb8", "C05", 1},  {"C08", "C08", 2},  {"mav", "MAv", 3}, {"Msr", "Msr", -1},
        {"M08", "M08", -1}, {"X05", "X05", -1}, {"", "", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordCaseOf(c.runCase), c.recordCase) << c.runCase;
        // BaseCaseIndex compares letter case exactly, so a run case has to pass through
        // RecordCaseOf first: "cb8" becomes "C05" and gets index 1, while "CB8" given directly
        // yields -1.
        EXPECT_EQ(BaseCaseIndex(RecordCaseOf(c.runCase)), c.index) << c.runCase;
    }
}

TEST(RecordRules, StandardCalcTypesAreWholeTextsInAnyLetterCase) {
    const struct {
        const char* calcType;
        bool standard;
    } cases[] = {
        {"Standard", true},
        {"standard", true},
        {"NONE", true},
        {"DirMult", true},
        {"dirmult", true},
        {"Scale", false},
        {"Copy", false},
        {"Weight", false},
        {"Interpolate", false},
        // Only whole texts count: a longer text holding a standard name does not.
        {"StandardX", false},
        {"Non", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStandardCalcType(c.calcType), c.standard) << c.calcType;
}
