// The store's first start killed at any moment, and what the next start
// makes of the folder it left: each start runs in a child process that the
// test ends with SIGKILL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/IniFile.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestSupport.h"
#include "store/tests/StoreTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using store_testing::InstallUserFolder;
using testing::HasSubstr;
using testing::Not;
using testing_support::Child;
using testing_support::ChildOptions;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// Runs a child program on a freshly installed folder, kills it or damages its files, then starts
// it again on the same folder and judges the result. Install keeps the paths and builds the
// child's arguments, so the interrupted start and the next one see the same installation. The
// verdict comes from the exit code, output.txt, rerid.log and the folders lying beside the data
// folder. The table line declared here is what a successful start has to print.
const char* const kTables = "TABLES annual_sim annual_wtd convert_annual_to_energyimpacts";

// An installation in root; the data folder is the template in place, or a
// folder that my.ini names and the first start copies the template into.
struct Install {
    // Without copy, dataDir is the data folder inside the installed user folder. With copy, my.ini
    // points elsewhere; the ini value ends in a slash but dataDir does not, because the tests
    // append both ".partial" and "/ibdata1" to it.
    Install(const std::string& rootFolder, bool copy) : root(rootFolder) {
        const std::string folder = InstallUserFolder(root);
        dataDir = folder + "/data";
        if (copy) {
            dataDir = root + "/elsewhere/data";
            plat::WriteProfileString(folder + "/my.ini", "server", "datadir", dataDir + "/");
            plat::WriteProfileString(folder + "/my.ini", "server", "language", folder + "/data");
        }
    }
    // The child gets the root and the output path first; extra words such as "hold" and an ID
    // follow them.
    std::vector<std::string> Argv(std::vector<std::string> more = {}) const {
        std::vector<std::string> argv{STORE_CHILD_PROGRAM, root, root + "/output.txt"};
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    }
    ChildOptions Options() const {
        ChildOptions options;
        options.workDir = root;  // where "./rerid.log" goes
        return options;
    }
    struct Start {
        int exitCode;
        std::string output;
    };
    // Waits for the child to end before reading its output, so the text is complete. A child that
    // did not exit by itself gives -1, which cannot be mistaken for the expected codes 0 and 2.
    Start Run() const {
        const auto end = Child(Argv(), Options()).Wait();
        return {end.exited ? end.exitCode : -1, ReadFile(root + "/output.txt")};
    }
    // Looks in the parent of the data folder, since a folder set aside becomes its sibling. The
    // result holds full paths in no particular order.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(dataDir).parent_path()))
            if (entry.path().filename().string().rfind("data.set-aside-", 0) == 0) names.push_back(entry.path());
        return names;
    }
    std::string StoreLog() const { return fs::exists(root + "/rerid.log") ? ReadFile(root + "/rerid.log") : ""; }

    std::string root, dataDir;
};

// Polls because the file belongs to another process and may not exist yet. Running out of time
// returns false and leaves it to the caller to fail the test.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(path) && ReadFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

}  // namespace

TEST(StoreKilled, AFirstStartKilledAtAnyMomentOpensAtTheNextStart) {
    // One undisturbed start with the copy is timed first, and its length is the upper bound for
    // the random kill moments. The seed is fixed but this bound is measured, so the delays still
    // vary with the machine's speed.
    long firstStartMs;
    {
        TempDir scratch("store-kill-length");
        const Install install(scratch.Path(), true);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(install.Run().exitCode, 0);
        firstStartMs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }
    std::mt19937 random(19);
    std::uniform_int_distribution<long> moment(0, firstStartMs);
    int killed = 0;
    for (const bool copy : {false, true}) {
        // During the copy of the template, then at fixed-seed moments of a
        // whole first start (the copy, createDB, the connection).
        std::vector<long> delays{-1, moment(random), moment(random), moment(random)};
        // With the template in place there is no copy to interrupt, so the -1 entry, which stands
        // for that moment, is removed.
        if (!copy) delays.erase(delays.begin());
        for (const long delay : delays) {
            SCOPED_TRACE(std::string(copy ? "copied template" : "template in place") + ", killed " +
                         (delay < 0 ? std::string("during the copy") : std::to_string(delay) + " ms in"));
            TempDir root("store-kill");
            const Install install(root.Path(), copy);
            Child first(install.Argv(), install.Options());
            if (delay < 0) {
                EXPECT_TRUE(first.WaitForPath(install.dataDir + ".partial", 60s));
            }
            // The -1 marker becomes a delay of 0, so the kill follows as soon as the partial
            // folder has been seen. A random moment can fall after the child has finished, so
            // kills are counted here and the test requires at least one at the end.
            killed += first.KillAfter(std::chrono::milliseconds(std::max(delay, 0L))).killed;

            const auto next = install.Run();
            ASSERT_EQ(next.exitCode, 0) << next.output << install.StoreLog();
            EXPECT_THAT(next.output, HasSubstr(kTables));
            EXPECT_FALSE(fs::exists(install.dataDir + ".partial"));
            // A folder set aside is said so, in the store log and on standard output.
            for (const auto& aside : install.SetAside()) {
                EXPECT_THAT(next.output, HasSubstr("it is set aside as " + aside));
                EXPECT_THAT(install.StoreLog(), HasSubstr("it is set aside as " + aside));
            }
        }
    }
    EXPECT_GT(killed, 0);
}

TEST(StoreKilled, AStoreThatHeldRowsKeepsThemAfterAKill) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied template" : "template in place");
        TempDir root("store-kill-rows");
        const Install install(root.Path(), copy);
        // This start runs to its end, so the database is complete before the second child adds its
        // row and is killed.
        ASSERT_EQ(install.Run().exitCode, 0);
        Child holding(install.Argv({"hold", "T08-kept"}), install.Options());
        // Killing before the marker appears could hit a store that holds no row yet, and the test
        // would then prove nothing.
        ASSERT_TRUE(WaitForText(root / "output.txt", "HELD", 60s)) << ReadFile(root / "output.txt");
        EXPECT_TRUE(holding.KillAfter(0ms).killed);

        const auto next = install.Run();
        ASSERT_EQ(next.exitCode, 0) << next.output;
        // The row has to be found in the original folder: a store that held data must be recovered
        // where it is, not set aside and made anew.
        EXPECT_THAT(next.output, HasSubstr("ROWS 1"));
        EXPECT_EQ(install.SetAside(), std::vector<std::string>{});
    }
}

TEST(StoreKilled, OnlyAFolderWithoutTheUsersDataIsSetAsideAndMadeAgain) {
    struct Case {
        const char* name;
        bool databaseFinished;
    } cases[] = {{"a database whose creation did not finish", false}, {"a database of the user's", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root("store-aside");
        const Install install(root.Path(), true);
        ASSERT_EQ(install.Run().exitCode, 0);
        // This marker file is the only difference between the two cases. Without it, the folder
        // counts as the remains of an unfinished first start, even though the start before it
        // succeeded.
        if (!c.databaseFinished) fs::remove(install.dataDir + "/tresk2008.created");
        // A folder that will not start again.
        fs::resize_file(install.dataDir + "/ibdata1", 4096);

        const auto next = install.Run();
        const auto aside = install.SetAside();
        // With the marker present the start must refuse with exit code 2 and leave the damaged
        // folder alone, since making it again would lose the user's rows.
        if (c.databaseFinished) {
            EXPECT_EQ(next.exitCode, 2);
            EXPECT_THAT(next.output, HasSubstr("Error: The embedded server did not start"));
            EXPECT_THAT(install.StoreLog(), HasSubstr("In MySQLDataStore(string inifile, string section)"));
            EXPECT_EQ(aside, std::vector<std::string>{});
            EXPECT_EQ(fs::file_size(install.dataDir + "/ibdata1"), 4096u);  // untouched
        } else {
            ASSERT_EQ(next.exitCode, 0) << next.output;
            EXPECT_THAT(next.output, HasSubstr(kTables));
            ASSERT_EQ(aside.size(), 1u);
            // The truncated size of 4096 identifies the damaged folder, proving that it was moved
            // and not deleted or rebuilt.
            EXPECT_EQ(fs::file_size(aside[0] + "/ibdata1"), 4096u);  // kept as it was
            const std::string line = "The data folder " + install.dataDir +
                                     " was left by a first start that did not finish and holds no data of the "
                                     "user's: it is set aside as " +
                                     aside[0] + " and made again from the template.";
            EXPECT_THAT(next.output, HasSubstr(line));
            EXPECT_THAT(install.StoreLog(), HasSubstr(line));
        }
    }
}
