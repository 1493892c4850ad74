/*
 * Runs the result store's query calls against live tables: Global() makes the calls under test,
 * while Store() sets rows up with plain SQL and Scalar() reads them back without going through
 * those calls. The tests hand over a TestLog and a level, then compare the collected text, so
 * silence on success and the wording of a failure are both checked. Rows stay in the tables after
 * a call, which is why two of the tests begin by deleting the rows they are about to insert.
 */
#include <gtest/gtest.h>

#include "controller/results/tests/ResultsTestSupport.h"
#include "controller/results/tests/store/GlobalStoreSupport.h"

using namespace results_store_test;
using results_test::TestLog;

TEST(Columns, AnnualSimNamesAndTypesWithNumericColumnsRecognized) {
    TestLog log;
    CStringArray types;
    // The second round passes the array already filled by the first: 330 again, not 660, shows
    // that the call replaces the contents instead of appending.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Global().getFieldTypes("annual_sim", types, log.File(), 2));
        EXPECT_EQ(types.size(), 330u);
    }
    int numeric = 0;
    for (const auto& t : types) numeric += IsNumericFieldType(t) ? 1 : 0;
    // 302 of the 330 types count as numeric, which leaves 28 that do not. A change to the table's
    // columns or to the recognized types moves this number.
    EXPECT_EQ(numeric, 302);

    std::vector<std::string> names, types2;
    ASSERT_TRUE(Global().GetFieldNamesTypes("annual_sim", names, types2, log.File(), 2));
    EXPECT_EQ(names.size(), types2.size());
    EXPECT_EQ(names.front(), "ImpactID");
    // types still holds the result of the second round, so equality also shows that both calls
    // report the columns in the same order.
    EXPECT_EQ(types2, types);

    // The map form adds to what it is given, unlike the array form: the entry put in beforehand
    // must survive both calls.
    std::map<std::string, std::string> byName = {{"keep", "me"}};
    ASSERT_TRUE(Global().getFieldTypes("annual_sim", byName, log.File(), 2));
    ASSERT_TRUE(Global().getFieldTypes("hourly_sim", byName, log.File(), 2));
    EXPECT_EQ(byName.at("keep"), "me");
    EXPECT_EQ(byName.at("LoadShape"), "longblob");
    EXPECT_TRUE(IsNumericFieldType(byName.at("impact150")));

    CStringArray fieldNames;
    ASSERT_TRUE(Global().GetFieldNames("annual_sim", fieldNames, log.File(), 2));
    EXPECT_EQ(fieldNames, names);
    // This must stand before the failing call below, which writes to the same log.
    EXPECT_EQ(log.Text(), "");

    EXPECT_FALSE(Global().getFieldTypes("no_such_table", types, log.File(), 2));
    EXPECT_NE(log.Text().find("getFieldTypes Failed to get Table =  no_such_table with  exception: "),
              std::string::npos);
    // At level 1 the failure still returns false but writes nothing: the level decides about the
    // text, not about the result.
    TestLog quiet;
    EXPECT_FALSE(Global().GetFieldNamesTypes("no_such_table", names, types2, quiet.File(), 1));
    EXPECT_EQ(quiet.Text(), "");
}

TEST(SingleValues, KeyValueWithQuoteAndBackslashMatchesExactlyOneRow) {
    // The first key is O'Brien followed by one backslash. The others are what it could be confused
    // with if quoting went wrong: the backslash lost, the backslash doubled, or the quote doubled.
    const std::vector<std::pair<std::string, std::string>> rows = {{"O'Brien\\", "one"},
                                                                   {"O'Brien", "two"},
                                                                   {"O'Brien\\\\", "three"},
                                                                   {"O''Brien\\", "four"}};
    for (const auto& [id, comment] : rows) {
        std::map<std::string, std::string> fields = {{"ImpactID", id}, {"comment", comment}};
        ASSERT_TRUE(Global().LoadAnnualRecordMap(fields, nullptr, "annual_wtd", 2));
    }
    TestLog log;
    // An unescaped quote would end the SQL literal early, and an unescaped backslash at the end
    // would swallow the closing quote. Only "one" proves that the key arrived unchanged.
    EXPECT_EQ(Global().GetFieldValFromTableByFieldNameAndKeyValue("comment", "annual_wtd", "ImpactID", "O'Brien\\",
                                                                  log.File(), 2),
              "one");
    EXPECT_EQ(Global().GetFieldRowCountFromTableByKeyFieldAndKeyValue("annual_wtd", "ImpactID", "O'Brien\\", log.File(),
                                                                      2),
              1);
    EXPECT_TRUE(Global().DeleteRecord("annual_wtd", "ImpactID", "O'Brien\\", log.File(), 2));
    EXPECT_EQ(Global().GetFieldRowCountFromTableByKeyFieldAndKeyValue("annual_wtd", "ImpactID", "O'Brien\\", log.File(),
                                                                      2),
              0);
    // Each neighbour must still be there once, so the delete matched the exact key and nothing
    // close to it.
    for (const char* other : {"O'Brien", "O'Brien\\\\", "O''Brien\\"})
        EXPECT_EQ(Global().GetFieldRowCountFromTableByKeyFieldAndKeyValue("annual_wtd", "ImpactID", other, log.File(),
                                                                          2),
                  1)
            << other;
    // Deleting a key that matches no row counts as success and leaves the log empty.
    EXPECT_TRUE(Global().DeleteRecord("annual_wtd", "ImpactID", "no such key", log.File(), 2));
    EXPECT_EQ(log.Text(), "");
}

TEST(SingleValues, CountsPositionsAndWrongRowCounts) {
    // Rows left under this key by an earlier run would break the exact count of 2 expected further
    // down.
    Store().executeSQLStatement("DELETE FROM custombuildingweights WHERE bldgcode = 'Gro'");
    TestLog log;
    EXPECT_EQ(Global().CountTableRows("daytypes", log.File(), 2), 0);
    // A failed count gives -1, so that it can be told from the 0 of an empty table.
    EXPECT_EQ(Global().CountTableRows("no_such_table", log.File(), 2), -1);
    EXPECT_NE(log.Text().find("CGlobal::CountTableRows Failed to count rows  with exception =  "
                              "exception: "),
              std::string::npos);

    for (const char* source : {"Asm", "OfL"})
        Store().executeSQLStatement(std::string("INSERT INTO custombuildingweights VALUES ('Gro', '") + source +
                                    "', 0.5)");
    const int count = Global().CountTableRows("custombuildingweights", log.File(), 2);
    // The table may hold rows of other codes, hence at least 2 and not exactly 2.
    EXPECT_GE(count, 2);
    // The index starts at 0, so count is one past the last row. With 2 rows, index 2 finds no
    // record, and the call returns an empty string and logs iNumRec = 0.
    EXPECT_EQ(Global().GetFieldValFromTableByFieldNameAndIndex("bldgcode", "custombuildingweights", count, log.File(),
                                                               2),
              "");
    EXPECT_NE(log.Text().find("GetFieldValFromTableByFieldNameAndIndex Failed  incorrect number "
                              "records returned iNumRec = 0 \r\n"),
              std::string::npos);
    // Both inserted rows share this key. A single-value read needs exactly one match, so two give
    // an empty string and not the first row's value.
    EXPECT_EQ(Global().GetFieldValFromTableByFieldNameAndKeyValue("srcbldgcode", "custombuildingweights", "bldgcode",
                                                                  "Gro", log.File(), 2),
              "");
    EXPECT_NE(log.Text().find("iNumRec = 2 sFieldName = srcbldgcode sKeyField = bldgcode "
                              "sKeyValue = Gro\r\n"),
              std::string::npos);

    TestLog quiet;
    EXPECT_EQ(Global().CountTableRows("no_such_table", quiet.File(), 1), -1);
    EXPECT_EQ(quiet.Text(), "");
}

TEST(TechnologyJoin, FieldNamesFromTechnologiesMustNameAColumnAndStayIdentifiers) {
    Store().executeSQLStatement("DELETE FROM technologies WHERE techid LIKE 'T08-join-%'");
    // The second row keeps SQL text where a column name belongs. It is valid data for the insert;
    // the danger arises only when it is later placed in a statement as an identifier.
    Store().executeSQLStatement(
        "INSERT INTO technologies (techid, UnitCalcType1CA, ImpFld1A, ImpFld1B, ImpCst1CA) VALUES "
        "('T08-join-good', 'Calc1-CA', 'impact001', 'IMPACT002', '4'), "
        "('T08-join-sql', 'Calc1-CA', 'impact001` = 1; DROP TABLE annual_wtd; -- ', 'x', '4')");
    // The id is read back because annual_wtd refers to a technology by this number and not by its
    // techid.
    const std::string techIndex = Scalar("select id from technologies where techid = 'T08-join-good'");
    const std::string id = "T08-join-impact";
    Store().executeSQLStatement(
        "REPLACE INTO annual_wtd (ImpactID, techindex, basecase, impact001, "
        "impact002, unit1val) VALUES ('" +
        id + "', " + techIndex + ", 'Bob''s base', 3, 2, 0)");

    TestLog log;
    // The upper-case name matches the column impact002, so the check ignores case.
    EXPECT_TRUE(Global().IsColumnOfTable("annual_wtd", "IMPACT002", log.File(), 2));
    const std::string hostile = Global().GetFieldValFromTableByFieldNameAndKeyValue("ImpFld1A", "technologies",
                                                                                    "techid", "T08-join-sql",
                                                                                    log.File(), 2);
    EXPECT_FALSE(Global().IsColumnOfTable("annual_wtd", hostile, log.File(), 2));
    EXPECT_FALSE(Global().IsColumnOfTable("annual_wtd", "nosuchcolumn", log.File(), 2));
    EXPECT_NE(log.Text().find("\"nosuchcolumn\" is not a column of table annual_wtd"), std::string::npos);

    CTechJoinQueries queries;
    const std::string update = queries.BuildScaledUpdateQuery("annual_wtd", "UnitCalcType1CA", "Calc1-CA", "unit1val",
                                                              "Bob's base", "ImpCst1CA", "impact001", "IMPACT002",
                                                              "ImpFld1A", "ImpFld1B");
    ASSERT_EQ(Store().executeSQLStatement(update), 0);
    // unit1val was stored as 0, so 1.500000 can only come from the update. It also shows that the
    // base case with its quote matched the stored row.
    EXPECT_EQ(Scalar("select unit1val from annual_wtd where ImpactID = '" + id + "'"), "1.500000");

    // Even built and run, a hostile name stays one (unknown) identifier.
    const std::string quoted = queries.BuildRatioUpdateQuery("annual_wtd", "UnitCalcType1CA", "Calc1-CA", "unit1val",
                                                             "Bob's base", "ImpCst1CA", hostile, "ImpFld1A");
    EXPECT_THROW(Store().executeSQLStatement(quoted), std::exception);
    // The row can only be counted if annual_wtd still exists, so the DROP TABLE inside the name
    // was not carried out.
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID = '" + id + "'"), "1");

    // The copy has no zero test: a constant of 0 is copied.
    Store().executeSQLStatement("UPDATE technologies SET ImpCst1CA = '0' WHERE techid = 'T08-join-good'");
    ASSERT_EQ(Store().executeSQLStatement(queries.BuildCopyUpdateQuery("annual_wtd", "UnitCalcType1CA", "Calc1-CA",
                                                                       "unit1val", "Bob's base", "ImpCst1CA")),
              0);
    // The earlier update left 1.5 here, so the zero shows that the copy really wrote to the row.
    EXPECT_EQ(Scalar("select unit1val from annual_wtd where ImpactID = '" + id + "'"), "0.000000");
}
