/*
 * Pins down how HVAC codes and keyword texts become keyword symbols. The first three tests call
 * the lookups and text helpers directly with literal values. The others share a fixture that loads
 * a vocabulary with two RESERVED defaults and a small building, then makes its HVACWiz object
 * active, because those lookups take a database ID and read the value behind it.
 */
#include "wizard-converter/model/HVACKeywordTables.h"

#include <cstring>

#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/tests/HVACTest.h"

namespace {

// Both tables start at code 1 and end at 32 and 14. The codes on either side give null, so a
// caller has to check before using the text.
TEST(HVACKeywordTables, CodesOutsideTheTablesHaveNoSymbol) {
    EXPECT_STREQ(GetSystemTypeAbbrev(1), "SUM");
    EXPECT_STREQ(GetSystemTypeAbbrev(19), "PSZ");
    EXPECT_STREQ(GetSystemTypeAbbrev(32), "*SYS-32");
    EXPECT_EQ(GetSystemTypeAbbrev(0), nullptr);
    EXPECT_EQ(GetSystemTypeAbbrev(33), nullptr);
    EXPECT_STREQ(GetCurveTypeSymbol(1), "LINEAR");
    EXPECT_STREQ(GetCurveTypeSymbol(14), "BI-QUADRATIC-RATIO&DT");
    EXPECT_EQ(GetCurveTypeSymbol(0), nullptr);
    EXPECT_EQ(GetCurveTypeSymbol(15), nullptr);
    // Type 2 takes four coefficients.
    const int counts[] = {0, 2, 4, 3, 6, 4, 4, 3, 6, 6, 6, 4, 6, 3, 6};
    // The array has an entry for code 0, so each code is its own index.
    for (int code = 0; code <= 14; ++code) EXPECT_EQ(GetCurveTypeCoefficientCount(code), counts[code]) << code;
    EXPECT_EQ(GetCurveTypeCoefficientCount(15), 0);
    EXPECT_EQ(GetCurveTypeCoefficientCount(-1), 0);
    // -1 is a real entry of this table, so a negative code is not by itself out of range.
    EXPECT_STREQ(LookUpCodeSymbol(kFanControlSymbols, -1), "DEFAULT-FAN-CTRL");
    EXPECT_EQ(LookUpCodeSymbol(kFanControlSymbols, 5), nullptr);
}

// An index needs a name before the bracket and a number inside it, otherwise the answer is 1. The
// first bracket wins, so X[2][5] gives 2, and a written 0 stays 0.
TEST(HVACKeywordTables, BracketIndex) {
    const struct {
        const char* text;
        int index;
    } cases[] = {{"COOL-STAGES[3]", 3}, {"COOL-STAGES", 1}, {"[3]", 1},   {"X[]", 1},
                 {"X[12]", 12},         {"X]3[", 1},        {"X[2][5]", 2}, {"X[0]", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseBracketIndex(c.text), c.index) << c.text;
    EXPECT_EQ(KeywordBaseName("COOL-STAGES[3]"), "COOL-STAGES");
    EXPECT_EQ(KeywordBaseName("[3]"), "[3]");
}

// A dot may stand inside a word, but a text ending in two dots is refused, like blanks, quotes,
// control characters and the empty text.
TEST(HVACKeywordTables, SafeDatabaseTexts) {
    for (const char* good : {"VAV", "FAN-PLACEMENT", "A.B", "DRAW-THROUGH"}) EXPECT_TRUE(IsSingleWord(good)) << good;
    for (const char* bad : {"", "TWO WORDS", "A\"B", "LINE\nBREAK", "TAB\tX", "..", "X..", "A\x7f"})
        EXPECT_FALSE(IsSingleWord(bad)) << bad;
}

class HVACLookups : public HVACTest {
protected:
    void SetUp() override {
        LoadVocabulary(
            "DEFAULT SYSTEM DRYBULB-LIMIT SET 19 = RESERVED\n"
            "DEFAULT SYSTEM OA-CONTROL SET 2 = RESERVED\n");
        // Each MARK line sets the second and third mark of one capacity; element 3 has a value but
        // no marks.
        LoadBuildingText(
            "OBJECT HVACWiz \"Units\"\n"
            "  SysHeatSource[0] = 3 -3\n"
            "  VexlHumidifierType[0] = 9\n"
            "  NatVentMethod[0] = 2 4\n"
            "  EconomizerType[0] = 3 2\n"
            "  DesCoolCapacity[0] = 10 20 30 40\n"
            "  MARK DesCoolCapacity[0] 1 0\n"
            "  MARK DesCoolCapacity[1] 1 -1\n"
            "  MARK DesCoolCapacity[2] 2 5\n");
        MakeActive("HVACWiz", "Units");
    }
};

TEST_F(HVACLookups, MapsReadTheSystemsElement) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    EXPECT_EQ(GetHeatSourceSymbol(0, ids.HVACWiz_SysHeatSource), nullptr);  // code 3
    EXPECT_STREQ(GetHeatSourceSymbol(1, ids.HVACWiz_SysHeatSource), "DHW-LOOP");
    EXPECT_EQ(GetHeatSourceSymbol(2, ids.HVACWiz_SysHeatSource), nullptr);  // absent
    EXPECT_STREQ(GetHumidifierTypeSymbol(0, ids.HVACWiz_VexlHumidifierType), "GAS-HEAT-PUMP");
    EXPECT_STREQ(GetVentMethodSymbol(0, ids.HVACWiz_NatVentMethod), "S-G");
    EXPECT_EQ(GetVentMethodSymbol(1, ids.HVACWiz_NatVentMethod), nullptr);
    // The last argument decides what a code means: 3 has a symbol with 2 but none with 1, and 2
    // reads ENTHALPY with 1 but OA-ENTHALPY with 0.
    EXPECT_EQ(GetEconomizerSymbol(0, ids.HVACWiz_EconomizerType, 1), nullptr);
    EXPECT_STREQ(GetEconomizerSymbol(0, ids.HVACWiz_EconomizerType, 2), "DUAL-TEMP");
    EXPECT_STREQ(GetEconomizerSymbol(1, ids.HVACWiz_EconomizerType, 1), "ENTHALPY");
    EXPECT_STREQ(GetEconomizerSymbol(1, ids.HVACWiz_EconomizerType, 0), "OA-ENTHALPY");
}

TEST_F(HVACLookups, ReservedDefaultsFollowTheSystemType) {
    // A default is reserved for a command, keyword and system type together, and unknown names
    // answer false.
    EXPECT_TRUE(IsReservedDefault("SYSTEM", "DRYBULB-LIMIT", 19));
    EXPECT_FALSE(IsReservedDefault("SYSTEM", "DRYBULB-LIMIT", 2));
    EXPECT_TRUE(IsReservedDefault("SYSTEM", "OA-CONTROL", 2));
    EXPECT_FALSE(IsReservedDefault("SYSTEM", "OA-CONTROL", 19));
    EXPECT_FALSE(IsReservedDefault("SYSTEM", "NO-SUCH-KEYWORD", 19));
    EXPECT_FALSE(IsReservedDefault("NO-SUCH-COMMAND", "DRYBULB-LIMIT", 19));
    EXPECT_FALSE(IsReservedDefault("SYSTEM", "NAME", 19));  // keyword index 0
}

TEST_F(HVACLookups, DatabaseConditionNeedsBothMarks) {
    // Consecutive IDs address consecutive elements, so id + 4 lies just past the four capacities.
    const int id = WizardDatabaseIDs.HVACWiz_DesCoolCapacity;
    EXPECT_TRUE(TestBDDataCondition(id));
    EXPECT_FALSE(TestBDDataCondition(id + 1));  // third mark -1
    EXPECT_FALSE(TestBDDataCondition(id + 2));  // second mark 2
    EXPECT_FALSE(TestBDDataCondition(id + 3));  // no marks: 0 and -1
    EXPECT_FALSE(TestBDDataCondition(id + 4));  // no value
}

}  // namespace
