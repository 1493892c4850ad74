// Closing, opening, selecting and the reconnect option, on this process's
// store, also handed to another thread as the controller's worker does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mysql++.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "store/StatementThread.h"
#include "store/tests/StoreTestSupport.h"

using store_testing::Scalar;
using store_testing::Store;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Back to a connected store with its database selected.
void Reopen(DataStore& store) {
    store.OpenMySQLConnection();
    store.SelectDBase(store.GetDBaseName());
}

}  // namespace

TEST(StoreConnection, CloseOpenAndSelectBringStatementsBack) {
    DataStore& store = Store();
    EXPECT_EQ("tresk2008", store.GetDBaseName());
    EXPECT_EQ("", store.showThyself());
    ASSERT_TRUE(store.isConnected());

    EXPECT_TRUE(store.CloseMySQLConnection());
    EXPECT_FALSE(store.isConnected());
    EXPECT_THROW(store.executeSQLStatement("SELECT 1"), std::exception);

    EXPECT_TRUE(store.OpenMySQLConnection());
    EXPECT_TRUE(store.isConnected());
    EXPECT_THROW(store.executeSQLStatement("SELECT COUNT(*) FROM annual_sim"), std::exception);  // no database yet
    EXPECT_TRUE(store.SelectDBase(store.GetDBaseName()));
    EXPECT_EQ("0", Scalar(store, "SELECT COUNT(*) FROM annual_sim WHERE ImpactID = 'none'"));
}

TEST(StoreConnection, FailuresAreShownOnceAndRaisedWithTheSameText) {
    DataStore& store = Store();
    auto& messages = testing_support::Messages();

    messages.Clear();
    try {
        store.SelectDBase("");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ("MySQLDataStore.SelectDBase() called with empty dBaseName string: ", e.what());
    }
    EXPECT_THAT(messages.Texts(), ElementsAre("MySQLDataStore.SelectDBase() called with empty dBaseName string: "));
    EXPECT_EQ(MB_OK | MB_ICONERROR, messages.Messages()[0].type);

    messages.Clear();
    try {
        store.SelectDBase("no_such_database");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("Mysqlpp::Exception Error in MySQLDataStore.SelectDBase() : "));
        EXPECT_THAT(messages.Texts(), ElementsAre(e.what()));
    }
    Reopen(store);

    messages.Clear();
    EXPECT_TRUE(store.SetBoolConnectionOption("opt_reconnect", true));
    EXPECT_FALSE(store.SetBoolConnectionOption("opt_compress", true));
    EXPECT_TRUE(store.SetBoolConnectionOption("opt_reconnect", false));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(StoreConnection, AnotherThreadCanTakeTheStoreInTurn) {
    DataStore& store = Store();
    // The controller's hand-over: the first thread closes, the worker opens,
    // works and closes, the first thread opens again.
    store.CloseMySQLConnection();
    store.SetBoolConnectionOption("opt_reconnect", false);
    std::string seen;
    std::string failure;
    std::thread worker([&] {
        try {
            store.SetBoolConnectionOption("opt_reconnect", true);
            Reopen(store);
            FieldMap fields{{"ImpactID", "THREAD-1"}, {"comment", "from the worker"}};
            store.addRecord(fields, "annual_wtd", true);
            seen = Scalar(store, "SELECT comment FROM annual_wtd WHERE ImpactID = 'THREAD-1'");
            store.CloseMySQLConnection();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    worker.join();
    EXPECT_EQ("", failure);
    EXPECT_EQ("from the worker", seen);
    store.SetBoolConnectionOption("opt_reconnect", true);
    Reopen(store);
    EXPECT_EQ(1u, store.removeRecords(FieldMap{{"ImpactID", "THREAD-1"}}, "annual_wtd"));
}

TEST(StoreConnection, PassThroughStoreHandsBackLibraryResults) {
    auto& store = dynamic_cast<MySQLppStore&>(Store());
    mysqlpp::StoreQueryResult stored;
    store.executeSQLStatement("SELECT seq FROM seq_1_to_3", stored);
    ASSERT_EQ(3u, stored.num_rows());
    EXPECT_EQ(3, static_cast<int>(stored[2][0]));

    mysqlpp::UseQueryResult used;
    store.executeSQLStatement("SELECT seq FROM seq_1_to_4", used);
    int rows = 0;
    while (mysqlpp::Row row = used.fetch_row()) ++rows;
    EXPECT_EQ(4, rows);

    EXPECT_THROW(store.executeSQLStatement("SELECT * FROM no_such_table", stored), std::exception);
}

// The thread a connection's statements run on: one thread for every call,
// answers (also move-only ones) and failures back to the caller as they were
// made there, a call from the thread itself run at once.
TEST(StatementThread, AnswersAndFailuresComeBackAsMade) {
    struct Refusal {
        int code;
    };
    halvern::StatementThread statements;
    const auto first = statements.Run([] { return std::this_thread::get_id(); });
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(statements.Run([] { return std::this_thread::get_id(); }), first);
    EXPECT_EQ(*statements.Run([] { return std::make_unique<int>(57); }), 57);
    EXPECT_EQ(statements.Run([&] { return statements.Run([] { return 2; }) + 1; }), 3);
    try {
        statements.Run([]() -> int { throw Refusal{1146}; });
        ADD_FAILURE() << "no failure came back";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.code, 1146);
    }
    try {
        statements.Run([] { throw mysqlpp::BadQuery("no such table", 1146); });
        ADD_FAILURE() << "no failure came back";
    } catch (const mysqlpp::BadQuery& e) {
        EXPECT_STREQ(e.what(), "no such table");
        EXPECT_EQ(e.errnum(), 1146);
    }
    int after = 0;
    statements.Run([&] { after = 1; });
    EXPECT_EQ(after, 1);
}

// Hand-overs where either side has fallen asleep (a long job, a long pause
// between jobs) and callers on several threads at once: every job runs once,
// one at a time, and every caller gets its own answer.
TEST(StatementThread, SleepingSidesAndCallersAtOnceHandOverEveryJob) {
    halvern::StatementThread statements;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(statements.Run([i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            return i;
        }),
                  i);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    int running = 0, most = 0;
    long total = 0;
    std::vector<std::thread> callers;
    std::vector<long> sums(4, 0);
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&, c] {
            for (int i = 1; i <= 500; ++i) {
                sums[c] += statements.Run([&, i] {
                    most = std::max(most, ++running);
                    total += i;
                    --running;
                    return i;
                });
                if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(most, 1);
    EXPECT_EQ(total, 4 * 500 * 501 / 2);
    EXPECT_THAT(sums, testing::Each(500 * 501 / 2));
}

// Statements from this thread and from another, one after the other, reach
// the same connection without a hand-over.
TEST(StatementThread, EveryCallerReachesTheOneConnection) {
    DataStore& store = Store();
    // A temporary table lives in one connection only.
    store.executeSQLStatement("CREATE TEMPORARY TABLE caller_turns (n INT)");
    std::thread other([&] { store.executeSQLStatement("INSERT INTO caller_turns VALUES (1)"); });
    other.join();
    store.executeSQLStatement("INSERT INTO caller_turns VALUES (2)");
    EXPECT_EQ(Scalar(store, "SELECT SUM(n) FROM caller_turns"), "3");
    store.executeSQLStatement("DROP TEMPORARY TABLE caller_turns");
}
