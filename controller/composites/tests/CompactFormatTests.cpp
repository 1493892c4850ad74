/*
 * Checks the conversion of annual_sim and annual_wtd rows into energyimpacts, where each row of
 * convert_annual_to_energyimpacts names a target column, a source column and an optional divisor
 * column. The fixture empties the tables and seeds technologies and annual rows; each test adds
 * its conversion rows, runs the conversion and reads energyimpacts back through SQL. The tests
 * cover the computed values, failures that must leave earlier rows alone, the insert and update
 * steps run one by one, a call without a database, and the conversion rows of the sample
 * workspace.
 */
#include <gtest/gtest.h>

#include "controller/composites/CompactMeasureFormat.h"
#include "controller/composites/tests/CompositesStoreSupport.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "tools/sample-workspace/SampleWorkspace.h"

using namespace composites_test;
using results_test::TestLog;

namespace {

// What I1 must become: technology T has id 7, kwh_savings is impact001 = 4, and kw_savings is
// impact002 / base001 = 6 / 3 = 2. The last field is a NULL therm_savings, which kSelect turns
// into an empty string.
const std::vector<std::string> kRow = {"I1", "T", "T", "7", "2.500000", "4.000000", "2.000000", ""};
const char kSelect[] =
    "SELECT ImpactID, msr_tech_desc, msr_sub_tech_desc, msr_tech_Index, unit1val, kwh_savings, kw_savings, "
    "IFNULL(therm_savings, '') FROM energyimpacts ORDER BY ImpactID";

class CompactFormat : public ::testing::Test {
public:
    void SetUp() override {
        // Emptying first lets a test call SetUp again in its own loop without key clashes or
        // leftover rows.
        EmptyTables({"technologies", "energyimpacts", "convert_annual_to_energyimpacts", "annual_sim", "annual_wtd"});
        Store().executeSQLStatement("INSERT INTO technologies (id, techid) VALUES (7, 'T'), (8, 'U')");
        // I2 names a techid that technologies does not hold, so no energyimpacts row may come from
        // it.
        Store().executeSQLStatement(
            "INSERT INTO annual_sim (ImpactID, techid, unit1val, impact001, impact002, base001) VALUES "
            "('I1', 'T', 2.5, 4, 6, 3), ('I2', 'Unknown', 1, 1, 1, 1)");
        Store().executeSQLStatement(
            "INSERT INTO annual_wtd (ImpactID, techid, unit1val, impact001, impact002, base001) VALUES "
            "('W1', 'U', 1, 10, 9, 2)");
    }
    static void Convert(const std::string& compact, const std::string& annual, const std::string& divisor) {
        // "NULL" arrives in the table as the four-letter text, not as an SQL NULL, because the
        // values are put between quotes. They must not contain a single quote themselves.
        Store().executeSQLStatement(
            "INSERT INTO convert_annual_to_energyimpacts (cmpt_format_col_name, tresk2008_col_name, "
            "tresk2008_divisor_col_name) VALUES ('" +
            compact + "', '" + annual + "', '" + divisor + "')");
    }
    // An energyimpacts row of an earlier run, which a failed run must leave alone.
    static void EarlierRow() {
        Store().executeSQLStatement(
            "INSERT INTO energyimpacts (ImpactID, msr_tech_desc, msr_tech_Index, kwh_savings) VALUES ('I1', 'old', 1, "
            "99)");
    }
};

}  // namespace

TEST_F(CompactFormat, FillsRowsOfBothAnnualTablesFromTheConversionRows) {
    Convert("therm_savings", "NULL", "NULL");  // ignored, and no comma ahead of the first assignment
    Convert("kwh_savings", "impact001", "NULL");
    Convert("kw_savings", "impact002", "base001");
    Convert("unit1val", "unit1val", "");  // same name on both sides
    // Shares the key I1 with a seeded annual row, so the result must show T, 7 and 4 in place of
    // 'old', 1 and 99.
    EarlierRow();
    TestLog log;
    ASSERT_TRUE(compact_format::ConvertT08ToCompactMsrFormat(&Global(), log.File(), 3)) << log.Text();
    // W1 comes from annual_wtd: technology U has id 8, and kw_savings is 9 / 2 = 4.5.
    EXPECT_EQ(Rows(kSelect),
              (std::vector<std::vector<std::string>>{kRow,
                                                     {"W1", "U", "U", "8", "1.000000", "10.000000", "4.500000", ""}}));
    EXPECT_EQ(log.Text(), "");
}

TEST_F(CompactFormat, FailuresLeaveEnergyImpactsAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> conversions;
        std::string logged;
    } cases[] = {
        {"a name that is no column",
         {{"kwh_savings", "impact001`; DROP TABLE technologies; --", "NULL"}},
         "is not a column of table annual_sim"},
        {"a compact name that is no column",
         {{"kwh_savings; DROP TABLE x", "impact001", "NULL"}},
         "is not a column of table energyimpacts"},
        {"a divisor that is no column",
         {{"kw_savings", "impact002", "base001 OR 1=1"}},
         "is not a column of table annual_sim"},
        {"an empty conversion table",
         {},
         "UpdateEnergyImpactTableRows Failed to get conversion values rows from convert_annual_to_energyimpacts table  "
         "for input annual table =  annual_sim with incorrect number records returned iNumRec = 0 \r\n"},
    };
    for (const Case& c : cases) {
        // GoogleTest calls SetUp once per test, so each further case has to restore the tables
        // itself.
        SetUp();
        for (const auto& row : c.conversions) Convert(row[0], row[1], row[2]);
        // A valid row beside the bad one shows that a single bad name fails the whole conversion.
        // The case without conversions deletes it again.
        Convert("unit1val", "unit1val", "NULL");
        if (c.conversions.empty()) Store().executeSQLStatement("DELETE FROM convert_annual_to_energyimpacts");
        EarlierRow();
        TestLog log;
        EXPECT_FALSE(compact_format::ConvertT08ToCompactMsrFormat(&Global(), log.File(), 3)) << c.what;
        EXPECT_EQ(Rows("SELECT ImpactID, msr_tech_desc, msr_tech_Index, kwh_savings FROM energyimpacts"),
                  (std::vector<std::vector<std::string>>{{"I1", "old", "1", "99.000000"}}))
            << c.what;
        // Both technologies are still there, so the DROP TABLE text in a column name was not
        // executed.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM technologies"), "2") << c.what;
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.what << "\n" << log.Text();
        // Nothing is written at level 1.
        TestLog quiet;
        EXPECT_FALSE(compact_format::ConvertT08ToCompactMsrFormat(&Global(), quiet.File(), 1)) << c.what;
        EXPECT_EQ(quiet.Text(), "") << c.what;
    }
}

TEST_F(CompactFormat, StepsCanRunAlone) {
    Convert("kwh_savings", "impact001", "NULL");
    Convert("kw_savings", "impact002", "base001");
    Convert("unit1val", "unit1val", "NULL");
    TestLog log;
    // Rows of an impact whose techid names no technology are not made.
    EXPECT_TRUE(compact_format::InsertEnergyImpactTableRows(&Global(), log.File(), 3, "annual_sim"));
    // The insert step leaves kwh_savings NULL; the update step below fills it. W1 is absent
    // because only annual_sim is passed.
    EXPECT_EQ(Rows("SELECT ImpactID, kwh_savings IS NULL FROM energyimpacts"),
              (std::vector<std::vector<std::string>>{{"I1", "1"}}));
    EXPECT_TRUE(compact_format::UpdateEnergyImpactTableRows(&Global(), log.File(), 3, "annual_sim"));
    EXPECT_EQ(Rows(kSelect), (std::vector<std::vector<std::string>>{kRow}));
}

TEST(CompactFormatWithoutStore, OneLogLineAndFalse) {
    TestLog log;
    EXPECT_FALSE(compact_format::ConvertT08ToCompactMsrFormat(nullptr, log.File(), 3));
    // Skips the 23 characters ahead of the message and compares all the rest, so a second log line
    // would fail too.
    EXPECT_EQ(log.Text().substr(23),
              "ConvertT08ToCompactMsrFormat called without a database connection, nothing done \r\n");
}

// The sample workspace seeds kwh_savings = impact001 / unit1val;
// unit1val is a column of energyimpacts too, so an unqualified divisor made
// the UPDATE ambiguous and the whole conversion rolled back.
TEST_F(CompactFormat, ConvertsTheSampleWorkspacesSeededRowsWithADivisorOfBothTables) {
    const sample_workspace::WorkspaceOptions options;
    for (const std::string& sql : sample_workspace::WeightingSeedStatements(options)) Store().executeSQLStatement(sql);
    const std::string tech = options.nonResidential.front().techID;
    Store().executeSQLStatement("DELETE FROM annual_sim");
    Store().executeSQLStatement("DELETE FROM annual_wtd");
    Store().executeSQLStatement(
        "INSERT INTO annual_sim (ImpactID, techid, unit1val, unit2val, impact001, impact002, impact003) VALUES ('S1', "
        "'" +
        tech + "', 2, 4, 10, 6, 8)");
    Store().executeSQLStatement(
        "INSERT INTO annual_wtd (ImpactID, techid, unit1val, unit2val, impact001, impact002, impact003) VALUES ('W1', "
        "'" +
        tech + "', 5, 2, 10, 20, 1)");
    // An energyimpacts value of unit1val that must not be the divisor taken.
    Store().executeSQLStatement("INSERT INTO energyimpacts (ImpactID, unit1val) VALUES ('S1', 1000)");
    TestLog log;
    ASSERT_TRUE(compact_format::ConvertT08ToCompactMsrFormat(&Global(), log.File(), 3)) << log.Text();
    // For S1 kwh_savings and kw_savings are divided by unit1val, 10 / 2 = 5 and 6 / 2 = 3, and
    // therm_savings by unit2val, 8 / 4 = 2. For W1 the same columns give 10 / 5 = 2, 20 / 5 = 4
    // and 1 / 2 = 0.5.
    EXPECT_EQ(Rows("SELECT ImpactID, kwh_savings, kw_savings, therm_savings FROM energyimpacts ORDER BY ImpactID"),
              (std::vector<std::vector<std::string>>{{"S1", "5.000000", "3.000000", "2.000000"},
                                                     {"W1", "2.000000", "4.000000", "0.500000"}}));
    EXPECT_EQ(log.Text(), "");
}
