// The database that the first-start script makes, used the way the
// controller's statements use it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "store/tests/StoreTestSupport.h"

using store_testing::Rows;
using store_testing::Scalar;
using store_testing::Store;
using testing::ElementsAre;

namespace {

// An annual results file as the load-shape processor writes it: a title line,
// then 28 text fields and 302 values, each followed by ",", CR LF.
std::string AnnualFile(const std::string& impactID, double scale) {
    std::string line;
    for (int c = 1; c <= 28; ++c) {
        std::string text = plat::Format("t%d", c);
        // Other text fields simply carry their position, such as t2. This one is the impact ID
        // that the tests select by, and field 7 is a time stamp that is read back unchanged.
        if (c == 1) text = impactID;
        if (c == 7) text = "2009-03-14 15:07:09";
        if (c == 19) text = "0";
        line += text + ",";
    }
    // Each value is its column number times scale, so column 330 holds 330 at scale 1 and 660 at
    // scale 2, which tells the two loads apart. Column 100 holds text that is no number; the load
    // must accept it and store 0.000000.
    for (int c = 29; c <= 330; ++c)
        line += (c == 100 ? std::string("invalid float ()") : plat::Format("%g", c * scale)) + ",";
    return "2008 Tresk Hourly Impacts\r\n" + line + "\r\n";
}

}  // namespace

TEST(StoreSchema, AnnualResultsFilesBulkLoadAndReplace) {
    Store();
    testing_support::TempDir dir("store-annual");
    std::string path = dir / "IMP-LOAD.annual.csv";
    testing_support::WriteFile(path, AnnualFile("IMP-LOAD", 1.0));
    // The %s takes either nothing or "REPLACE ", so the same statement serves both kinds of load.
    // IGNORE 1 LINES skips the title line.
    std::string load = "LOAD DATA INFILE '" + path +
                       "' %sINTO TABLE annual_sim FIELDS TERMINATED BY ',' LINES TERMINATED BY '\\r\\n' IGNORE 1 LINES";
    Store().executeSQLStatement(plat::Format(load.c_str(), ""));
    EXPECT_THAT(Rows(Store(),
                     "SELECT ImpactID, time_stamp, unit1val, base070, impact150 FROM annual_sim "
                     "WHERE ImpactID = 'IMP-LOAD'"),
                ElementsAre(ElementsAre("IMP-LOAD", "2009-03-14 15:07:09", "29.000000", "0.000000", "330.000000")));

    // Without REPLACE a second load of the impact is refused; with it, replaced.
    testing_support::WriteFile(path, AnnualFile("IMP-LOAD", 2.0));
    // The file now has doubled values under the same ImpactID. The plain load fails on the
    // existing key, and only the REPLACE load brings 330 * 2 = 660.
    EXPECT_THROW(Store().executeSQLStatement(plat::Format(load.c_str(), "")), std::exception);
    Store().executeSQLStatement(plat::Format(load.c_str(), "REPLACE "));
    EXPECT_EQ("660.000000", Scalar(Store(), "SELECT impact150 FROM annual_sim WHERE ImpactID = 'IMP-LOAD'"));
    // The freshness checks count through impacts and read time stamps as text.
    EXPECT_EQ("1", Scalar(Store(), "select count(*) from impacts where impactid regexp  'IMP-(LOAD|NONE)'"));
    // Here time_stamp is an alias of the table, not of the column; max(time_stamp) must still find
    // the column and return its text unchanged.
    EXPECT_EQ("2009-03-14 15:07:09",
              Scalar(Store(), "select max(time_stamp) from annual_sim as time_stamp where impactid regexp 'IMP-LOAD'"));

    // Text columns and numeric ones as the record readers tell them apart.
    auto types = Rows(Store(), "show columns from Annual_Sim");
    // The position decides the type: indexes 0 to 27 are text and 28 to 329 are DECIMAL. Moving a
    // column across that boundary would break readers that rely on it.
    ASSERT_EQ(330u, types.size());
    for (size_t c = 0; c < types.size(); ++c)
        EXPECT_EQ(c >= 28, plat::StartsWithNoCase(types[c][1], "DECIMAL")) << types[c][0];
    // The store outlives the test, and a row left here would disturb later tests that count rows
    // in annual_sim.
    Store().executeSQLStatement("DELETE FROM annual_sim WHERE ImpactID = 'IMP-LOAD'");
}

TEST(StoreSchema, TechnologyJoinAndCompactFormatStatementsRun) {
    Store();
    // ImpFld1A and ImpFld1B hold the names of annual_sim columns as text, and the divisor
    // ImpCst1CA is text as well.
    Store().executeSQLStatement(
        "INSERT INTO technologies (id, techid, UnitCalcType1CA, ImpFld1A, ImpFld1B, ImpCst1CA, CustBasDesc_CA) "
        "VALUES (7, 'T08-R-TEST', 'Calc1-CA', 'base001', 'base002', '4', 'Old unit')");
    // The row can be joined in two ways, both used below: techindex 7 matches technologies.id, and
    // techid matches the column of the same name.
    Store().executeSQLStatement(
        "INSERT INTO annual_sim (ImpactID, techid, techindex, basecase, base001, base002) "
        "VALUES ('IMP-JOIN', 'T08-R-TEST', 7, 'Customer Average', 3, 8)");
    // Computes 3 * 8 / 4 = 6. The divisor is a text column that may hold "na" or zero, so both are
    // excluded before dividing.
    Store().executeSQLStatement(
        "UPDATE annual_sim JOIN technologies ON annual_sim.techindex = technologies.id "
        "SET unit1val = base001 * base002 / ImpCst1CA WHERE UnitCalcType1CA = 'Calc1-CA' AND ImpCst1CA <> 'na' "
        "AND ImpCst1CA <> 0 AND basecase = 'Customer Average' AND ImpFld1A = 'base001' AND ImpFld1B = 'base002'");
    EXPECT_EQ("6.000000", Scalar(Store(), "SELECT unit1val FROM annual_sim WHERE ImpactID = 'IMP-JOIN'"));

    std::string count;
    // The return value 1 is the number of result rows, and the count itself arrives in the string.
    EXPECT_EQ(1, Store().executeSQLStatement("SELECT COUNT(*) FROM annual_sim JOIN technologies USING (techid) "
                                             "WHERE UnitCalcType1CA = 'Calc1-CA' AND basecase = 'Customer Average'",
                                             &count));
    EXPECT_EQ("1", count);

    // This only shows that the table accepts such a row; the statements that follow name their
    // columns directly and do not read it.
    Store().executeSQLStatement(
        "INSERT INTO convert_annual_to_energyimpacts (cmpt_format_col_name, tresk2008_col_name,"
        " tresk2008_divisor_col_name) VALUES ('unit1val', 'unit1val', 'base001')");
    // Fills the descriptions and the index but not unit1val, which the next UPDATE supplies. That
    // UPDATE joins on ImpactID, so the row has to exist first.
    Store().executeSQLStatement(
        "REPLACE INTO energyimpacts ( ImpactID,msr_tech_desc,msr_sub_tech_desc,msr_tech_Index )  ( SELECT "
        "ImpactID,techid,techid,technologies.id FROM annual_sim JOIN technologies USING (techid))");
    // Divides the 6 computed above by base001, which is 3, giving the expected 2.000000.
    Store().executeSQLStatement(
        "UPDATE energyimpacts JOIN annual_sim USING (ImpactID) SET "
        "energyimpacts.unit1val = annual_sim.unit1val/base001");
    EXPECT_THAT(Rows(Store(), "SELECT msr_tech_desc, msr_tech_Index, unit1val FROM energyimpacts"),
                ElementsAre(ElementsAre("T08-R-TEST", "7", "2.000000")));

    // Empties the tables completely instead of deleting by ID, so no test should expect its own
    // rows in them to outlast this one.
    for (const char* table : {"energyimpacts", "convert_annual_to_energyimpacts", "technologies", "annual_sim"})
        Store().executeSQLStatement(std::string("DELETE FROM ") + table);
}
