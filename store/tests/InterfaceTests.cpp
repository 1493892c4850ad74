// What DataStore implements itself, the progress pair and the script
// splitter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "store/DataStore.h"
#include "store/ScriptSplitter.h"
#include "store/tests/StoreTestSupport.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;
using testing_support::WriteFile;

// Checks three helpers against exact expected output: reading one statement from a file, stepping
// progress clients, and cutting a script into statements. The file cases pass through a temporary
// folder and this process's store, while the other two work in memory and need no database. Each
// table of cases pairs an input with its full expected result, so a change in spacing or in where
// the input is cut shows up as a failure.
TEST(StatementFile, LinesAreJoinedUpToTheFirstLineThatDoesNotFit) {
    TempDir dir("store-stmt");
    struct Case {
        std::string text;
        std::string expected;
    };
    // The limit applies to each line, not to the statement: two lines of 254 characters join to
    // 508, but one of 300 ends the reading, and the short line after it is not picked up.
    const std::string line254(254, 'a'), line300(300, 'b');
    const Case cases[] = {
        {"CREATE TABLE t\n (a int,\n b int)\n", "CREATE TABLE t (a int, b int)"},
        {"SELECT 1\r\n FROM t\r\n", "SELECT 1 FROM t"},
        {"first\n" + line300 + "\nthird\n", "first"},
        {line254 + "\n" + line254, line254 + line254},
    };
    DataStore* store = &store_testing::Store();
    for (const Case& c : cases) {
        WriteFile(dir / "s.sql", c.text);
        EXPECT_EQ(c.expected, store->getSQLStatementFromFile(dir / "s.sql"));
    }
    // A missing file gives an empty string instead of an exception.
    EXPECT_EQ("", store->getSQLStatementFromFile(dir / "missing.sql"));
    EXPECT_EQ("", store->showThyself());
}

TEST(ProgressClients, EachRegistrationIsCalledOncePerStep) {
    DataStoreProgress progress;
    progress.step();  // no clients: nothing happens
    store_testing::CountingClient a, b;
    progress.registerProgressClient(&a);
    progress.registerProgressClient(&b);
    progress.registerProgressClient(&a);
    // The copy carries all three registrations, so its step calls a twice more, from 2 to 4.
    DataStoreProgress copy(progress);
    progress.step();
    EXPECT_EQ(2, a.steps);
    EXPECT_EQ(1, b.steps);
    copy.step();
    EXPECT_EQ(4, a.steps);
}

TEST(ScriptSplitter, StatementsSplitOutsideQuotesAndComments) {
    struct Case {
        std::string script;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {"A;\nB;", {"A", "B"}},
        {"A;;\n;B", {"A", "B"}},
        {"A; B; -- tail; not a statement\nC", {"A", "B", "C"}},
        {"# note;\nINSERT INTO t VALUES ('a;b', \"c;d\", 'it''s', 'x\\';y');",
         {"INSERT INTO t VALUES ('a;b', \"c;d\", 'it''s', 'x\\';y')"}},
        {"CREATE /* a; b */ TABLE `odd;name` (a int)", {"CREATE   TABLE `odd;name` (a int)"}},
        {"/*!40101 SET NAMES latin1 */;", {"/*!40101 SET NAMES latin1 */"}},
        {"SELECT 1-- 1;", {"SELECT 1"}},
        {"SELECT 1--1;", {"SELECT 1--1"}},
        {" \n\t;\n", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(c.statements, halvern::SplitScript(c.script, &error)) << c.script;
        EXPECT_EQ("", error) << c.script;
    }
    // An unclosed quote or comment sets the error and drops the unfinished tail, but the statement
    // completed before it is still returned.
    for (const char* open : {"A; INSERT INTO t VALUES ('open;", "A; /* open"}) {
        std::string error;
        EXPECT_THAT(halvern::SplitScript(open, &error), ElementsAre("A"));
        EXPECT_FALSE(error.empty()) << open;
    }
}
