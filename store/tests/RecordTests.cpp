// Records and statements through the DataStore interface, on this process's
// embedded store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <list>

#include "platform/testing/TestSupport.h"
#include "store/tests/StoreTestSupport.h"

using store_testing::Rows;
using store_testing::Scalar;
using store_testing::Store;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Exercises adding, changing, removing and querying records, mostly on a small table named rec
// that is created before each test and dropped after it. The store itself is shared by the whole
// process, so tests that touch other tables must clean those up themselves. Overloads of the same
// method report differently: some raise an exception and others print to standard output and
// return 0. The tests therefore capture the output where a failure is expected to be printed.
class StoreRecords : public testing::Test {
protected:
    // Dropping first lets the setup succeed even if a table of that name is left over. The primary
    // key on id is what the duplicate test depends on.
    void SetUp() override {
        Store().executeSQLStatement("DROP TABLE IF EXISTS rec");
        Store().executeSQLStatement(
            "CREATE TABLE rec (id varchar(20) PRIMARY KEY, a varchar(40), b varchar(40), n int)");
    }
    void TearDown() override { Store().executeSQLStatement("DROP TABLE IF EXISTS rec"); }

    // Passes false for replacing, so adding the same id twice raises an exception. Numbers travel
    // as text, like every other field.
    void Add(const std::string& id, const std::string& a, const std::string& b = "", const std::string& n = "0") {
        FieldMap fields{{"id", id}, {"a", a}, {"b", b}, {"n", n}};
        Store().addRecord(fields, "rec", false);
    }
    std::string Count() { return Scalar(Store(), "SELECT COUNT(*) FROM rec"); }
};

}  // namespace

TEST_F(StoreRecords, ValuesWithQuotesBackslashesAndNulBytesAreStoredUnchanged) {
    // The length 8 is given explicitly because the string would otherwise end at the NUL byte,
    // after "nul".
    const std::string awkward[] = {"it's", "back\\slash", std::string("nul\0byte", 8), "\"dq\" \\' --", "é\xff\x01"};
    int i = 0;
    for (const std::string& value : awkward) {
        std::string id = "v" + std::to_string(i++);
        Add(id, value);
        std::vector<std::vector<std::string>> rows;
        Store().executeSQLStatement("SELECT a FROM rec WHERE id = '" + id + "'", rows);
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(value, rows[0][0]);
        // The same value works as a condition.
        FieldMap where{{"a", value}};
        // Add stored n as 0, so setting 5 really changes the row, and the count of 1 shows that
        // the escaped value matched as a condition too.
        FieldMap set{{"n", "5"}};
        EXPECT_EQ(1u, Store().modifySingleRecord(set, where, "rec")) << id;
    }
}

TEST_F(StoreRecords, AddInsertsOrReplaces) {
    FieldMap fields{{"id", "k1"}, {"a", "first"}};
    EXPECT_EQ(0, Store().addRecord(fields, "rec", false));
    fields["a"] = "second";
    try {
        Store().addRecord(fields, "rec", false);
        FAIL() << "a duplicate key was inserted";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("Duplicate entry 'k1'"));
    }
    // With true, the row under the same key is replaced: the value becomes "second" and the table
    // still holds one row.
    EXPECT_EQ(0, Store().addRecord(fields, "rec", true));
    EXPECT_EQ("second", Scalar(Store(), "SELECT a FROM rec WHERE id = 'k1'"));
    EXPECT_EQ("1", Count());
}

TEST_F(StoreRecords, ModifyByConditionsCountsRowsAndRefusesNoConditions) {
    Add("m1", "x", "p");
    Add("m2", "x", "q");
    Add("m3", "y", "p");
    FieldMap set{{"n", "9"}, {"b", "z"}};
    // Conditions are joined with AND. m2 matches only a and m3 only b, so m1 alone is changed,
    // although the update also overwrites b, which is one of the conditions.
    FieldMap both{{"a", "x"}, {"b", "p"}};
    EXPECT_EQ(1u, Store().modifySingleRecord(set, both, "rec"));
    FieldMap none{{"a", "nothing"}};
    EXPECT_EQ(0u, Store().modifySingleRecord(set, none, "rec"));

    // An update without conditions would reach every row, so it is refused. The count of rows with
    // n = 9 stays at 1, which shows that nothing was sent.
    FieldMap empty;
    EXPECT_THROW(Store().modifySingleRecord(set, empty, "rec"), std::invalid_argument);
    EXPECT_EQ("1", Scalar(Store(), "SELECT COUNT(*) FROM rec WHERE n = 9"));
    // No fields: nothing is sent.
    EXPECT_EQ(0u, Store().modifySingleRecord(empty, both, "rec"));

    testing::internal::CaptureStdout();
    FieldMap bad{{"nosuchcolumn", "1"}};
    // This overload both prints the failure and raises it.
    EXPECT_THROW(Store().modifySingleRecord(bad, none, "rec"), std::exception);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Unknown column 'nosuchcolumn'"));
}

TEST_F(StoreRecords, ModifyByKeyReportsFailuresOnStandardOutput) {
    Add("k1", "old");
    FieldMap set{{"a", "new"}};
    EXPECT_EQ(0, Store().modifySingleRecord(set, "rec", "id", "k1"));
    EXPECT_EQ("new", Scalar(Store(), "SELECT a FROM rec WHERE id = 'k1'"));

    FieldMap bad{{"nosuchcolumn", "1"}};
    testing::internal::CaptureStdout();
    // The overload by key prints the failure but returns 0, the same as on success, so a caller
    // cannot tell the two apart by the return value.
    EXPECT_EQ(0, Store().modifySingleRecord(bad, "rec", "id", "k1"));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Unknown column 'nosuchcolumn'"));
}

TEST_F(StoreRecords, RemoveByConditionsOrByValueList) {
    // The second character of the id picks the value: r1 and r2 get "x", r3 and r4 get "y".
    for (const char* id : {"r1", "r2", "r3", "r4"}) Add(id, id[1] == '1' || id[1] == '2' ? "x" : "y");
    FieldMap empty;
    EXPECT_THROW(Store().removeRecords(empty, "rec"), std::invalid_argument);
    EXPECT_EQ("4", Count());

    EXPECT_EQ(2u, Store().removeRecords(FieldMap{{"a", "x"}}, "rec"));
    EXPECT_EQ(0u, Store().removeRecords(FieldMap{{"a", "x"}}, "rec"));

    testing::internal::CaptureStdout();
    // An empty value list is not refused beforehand as empty conditions are. The server rejects
    // the statement, the error is only printed, and both remaining rows stay.
    EXPECT_EQ(0, Store().removeRecords(std::vector<std::string>{}, "rec", "id"));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("SQL syntax"));
    EXPECT_EQ("2", Count());

    // The unknown r9 is ignored. This overload returns 0 and not the number of rows removed, so
    // the table is counted separately.
    EXPECT_EQ(0, Store().removeRecords({"r3", "r4", "r9"}, "rec", "id"));
    EXPECT_EQ("0", Count());
}

TEST_F(StoreRecords, StatementsDeliverEachResultShape) {
    Store().executeSQLStatement(
        "INSERT INTO rec (id, a, b, n) SELECT seq, CONCAT('a', seq), NULL, seq FROM seq_1_to_250");
    // Ordering by n gives numeric order; ordering by id, which is text, would put "10" before "2".
    std::string sql = "SELECT id, a, b FROM rec ORDER BY n";

    store_testing::CountingClient client;
    Store().getDataStoreProgress()->registerProgressClient(&client);
    std::vector<FieldMap> maps(1);  // containers are appended to
    EXPECT_EQ(250, Store().executeSQLStatement(sql, maps));
    EXPECT_EQ(251u, maps.size());
    EXPECT_EQ(3, client.steps);  // after rows 0, 100 and 200
    // Index 1 is the first row fetched, because the container already held one empty map. A
    // database NULL arrives as the text "NULL".
    EXPECT_EQ((FieldMap{{"id", "1"}, {"a", "a1"}, {"b", "NULL"}}), maps[1]);

    std::list<FieldMap> list;
    EXPECT_EQ(250, Store().executeSQLStatement(sql, list));
    // The count is still 3 after a second query of 250 rows, so the client was not stepped again.
    EXPECT_EQ(3, client.steps);
    EXPECT_EQ("a250", list.back().at("a"));

    std::vector<std::vector<std::string>> table;
    EXPECT_EQ(250, Store().executeSQLStatement(sql, table));
    EXPECT_THAT(table[1], ElementsAre("2", "a2", "NULL"));

    std::vector<std::string> lines;
    EXPECT_EQ(250, Store().executeSQLStatement("SELECT id, a FROM rec ORDER BY n", lines));
    // Each value is followed by a space, the last one included.
    EXPECT_EQ("1 a1 ", lines[0]);

    std::string first = "untouched";
    // The string receives the first column of the first row, while the return value is the number
    // of rows. An empty result leaves the string as it was, and an UPDATE returns 0 even though it
    // changes rows.
    EXPECT_EQ(250, Store().executeSQLStatement(sql, &first));
    EXPECT_EQ("1", first);
    first = "untouched";
    EXPECT_EQ(0, Store().executeSQLStatement("SELECT id FROM rec WHERE id = 'none'", &first));
    EXPECT_EQ("untouched", first);
    EXPECT_EQ(0, Store().executeSQLStatement("UPDATE rec SET n = 0", &first));

    EXPECT_EQ(0, Store().executeSQLStatement("DELETE FROM rec WHERE n > 0"));
    try {
        Store().executeSQLStatement("SELECT * FROM no_such_table");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("no_such_table' doesn't exist"));
    }
}

TEST_F(StoreRecords, FieldNamesAndDroppedTables) {
    std::vector<std::string> names = Store().getFieldNames("annual_sim");
    ASSERT_EQ(330u, names.size());
    EXPECT_EQ("ImpactID", names[0]);
    // Index 27 is the 28th column, the last of the text columns; the numeric ones follow it.
    EXPECT_EQ("LoadShapeID_EU", names[27]);
    EXPECT_EQ("impact150", names[329]);

    testing::internal::CaptureStdout();
    // An unknown table gives an empty list and a printed message, not an exception.
    EXPECT_TRUE(Store().getFieldNames("no_such_table").empty());
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("no_such_table' doesn't exist"));

    Store().executeSQLStatement("CREATE TABLE drop1 (a int)");
    Store().executeSQLStatement("CREATE TABLE drop2 (a int)");
    // Tables are dropped in the order given and the first failure stops the work, so drop1 is gone
    // while drop2 is still there and needs the last call.
    EXPECT_THROW(Store().dropTablesFromDatabase({"drop1", "no_such_table", "drop2"}), std::exception);
    EXPECT_EQ("0", Scalar(Store(), "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'drop1'"));
    EXPECT_EQ("1", Scalar(Store(), "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'drop2'"));
    EXPECT_EQ(0, Store().dropTablesFromDatabase({"drop2"}));
}

TEST_F(StoreRecords, TableFilesAndDayTypesComeFromTheDataFolderOfTheParentMyIni) {
    testing_support::TempDir root("store-files");
    std::string files = root / "files";
    testing_support::WriteFile(root / "my.ini", "[server]\ndatadir=" + files + "/\n");
    testing_support::WriteFile(files + "/extra.sql", "CREATE TABLE extra (\n a int,\n b varchar(10))\n");
    testing_support::WriteFile(files + "/days.csv", "1,Weekday,Mon\r\n2,Weekend,Sat\r\n");
    std::filesystem::create_directories(root / "work");
    {
        // my.ini is looked up in the parent of the current folder, so both calls must run while
        // "work" is current.
        store_testing::ScopedCurrentFolder cwd(root / "work");
        Store().addTablesToDatabase({"extra.sql"});
        Store().loadDayTypesData("days.csv");
    }
    EXPECT_THAT(Store().getFieldNames("extra"), ElementsAre("a", "b"));
    EXPECT_THAT(Rows(Store(), "SELECT * FROM daytypes ORDER BY dayindex"),
                ElementsAre(ElementsAre("1", "Weekday", "Mon"), ElementsAre("2", "Weekend", "Sat")));
    // These tables lie outside what TearDown drops, so they are cleared here for later tests.
    Store().executeSQLStatement("DROP TABLE extra");
    Store().executeSQLStatement("DELETE FROM daytypes");
}
