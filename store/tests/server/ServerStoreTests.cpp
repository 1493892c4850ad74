// The four-value constructor against a real MariaDB server that this test
// starts on a loopback port in a temporary folder and stops at the end.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/Loopback.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"
#include "store/DataStore.h"

// POSIX leaves it to the program to declare this variable; Spawn hands it on so that the child
// gets the same environment.
extern char** environ;

using testing::HasSubstr;

namespace {

// Looks through fixed folders and not PATH, because the server is often installed in an sbin
// folder that an ordinary user's PATH lacks.
std::string FindProgram(const std::string& name) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"})
        if (plat::FileExists(std::string(dir) + "/" + name)) return std::string(dir) + "/" + name;
    // posix_spawn does not search PATH, so a bare name is looked for in the current folder only.
    return name;
}

// Starts a program with its output going to a file; the caller waits for it.
pid_t Spawn(std::vector<std::string> args, const std::string& outputFile) {
    // The pointers lead into the strings of args, which is a copy owned by this call and lives
    // until posix_spawn has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to come after the open: descriptor 2 then becomes a copy of the file just opened as 1,
    // and both outputs go to one file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number and leaves no usable pid on failure, so failure is
    // turned into -1 for the callers to test.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// One server for the whole test program.
class LoopbackServer : public testing::Environment {
public:
    // Works in a fixed order: create the system tables, start the server, wait until it answers,
    // then log in as root to create the database, user and table that the tests use.
    void SetUp() override {
        dir_ = std::make_unique<testing_support::TempDir>("store-server");
        std::vector<std::string> userOption;
        // The server refuses to run as root unless that user is named outright, as happens when
        // the tests run in a container.
        if (geteuid() == 0) userOption.push_back("--user=root");

        // A temporary folder of its own: a starting server empties its
        // temporary folder of other servers' tables.
        std::filesystem::create_directories(*dir_ / "tmp");
        std::vector<std::string> install = {
            FindProgram("mariadb-install-db"), "--no-defaults",  "--force",
            "--datadir=" + *dir_ / "data",     "--skip-test-db", "--auth-root-authentication-method=normal",
            "--tmpdir=" + *dir_ / "tmp"};
        install.insert(install.end(), userOption.begin(), userOption.end());
        pid_t installer = Spawn(install, *dir_ / "install.log");
        // The value -1 does not read as a normal exit, so the check below also fails when waitpid
        // itself fails.
        int status = -1;
        waitpid(installer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFile(*dir_ / "install.log");

        // A free port may be taken by another process before the server binds
        // it: the server then ends and starts again on another. The server
        // makes its socket file only after its TCP port is bound, so with the
        // file there the port that answers is ours.
        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
            // Each attempt takes a new port. Host() reads the same variable, so the tests connect
            // to the port that finally worked.
            port_ = plat::FreeLoopbackPort();
            std::vector<std::string> args = {FindProgram("mariadbd"),
                                             "--no-defaults",
                                             "--datadir=" + *dir_ / "data",
                                             "--socket=" + *dir_ / "server.sock",
                                             "--port=" + std::to_string(port_),
                                             "--bind-address=127.0.0.1",
                                             "--pid-file=" + *dir_ / "server.pid",
                                             "--tmpdir=" + *dir_ / "tmp",
                                             "--skip-log-bin",
                                             "--innodb-log-file-size=16M",
                                             "--innodb-use-native-aio=0",
                                             "--log-error=" + *dir_ / "server.err"};
            args.insert(args.end(), userOption.begin(), userOption.end());
            pid_ = Spawn(args, *dir_ / "server.out");
            ASSERT_GT(pid_, 0);
            // At most 600 rounds of 50 ms, about 30 seconds for each attempt.
            for (int i = 0; i < 600 && pid_ > 0; ++i) {
                if (std::filesystem::exists(*dir_ / "server.sock") && plat::LoopbackPortAnswers(port_)) break;
                // With WNOHANG the pid comes back only once the server has ended. Setting pid_ to
                // 0 then leaves this loop and lets the outer one try again; a server that runs but
                // stays silent keeps its pid and fails the checks below.
                if (waitpid(pid_, &status, WNOHANG) == pid_)
                    pid_ = 0;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        ASSERT_GT(pid_, 0) << testing_support::ReadFile(*dir_ / "server.err");
        ASSERT_TRUE(std::filesystem::exists(*dir_ / "server.sock") && plat::LoopbackPortAnswers(port_))
            << testing_support::ReadFile(*dir_ / "server.err");

        // The database name is empty because tresk2008 does not exist until the next statement.
        std::unique_ptr<DataStore> root(DataStoreFactory().createDataStore("", Host(), "root", ""));
        ASSERT_TRUE(root->isConnected());
        root->executeSQLStatement("CREATE DATABASE tresk2008");
        // The password passes two levels of escaping: C++ turns the four backslashes into two, and
        // SQL reads those as one and the doubled quote as one. The result is pa'ss\word, the same
        // text as kPassword.
        root->executeSQLStatement("CREATE USER 'tresk'@'127.0.0.1' IDENTIFIED BY 'pa''ss\\\\word'");
        root->executeSQLStatement("GRANT ALL ON tresk2008.* TO 'tresk'@'127.0.0.1'");
        root->executeSQLStatement("GRANT PROCESS, CONNECTION ADMIN ON *.* TO 'tresk'@'127.0.0.1'");
        root->executeSQLStatement("CREATE TABLE tresk2008.rec (id varchar(20) PRIMARY KEY, a varchar(40))");
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waits for the server to finish writing before the folder under it is removed.
            waitpid(pid_, &status, 0);
        }
        dir_.reset();
    }
    // Static, like port_, because the tests have no pointer to the environment object.
    static std::string Host() { return "127.0.0.1:" + std::to_string(port_); }
    static inline const std::string kPassword = "pa'ss\\word";

private:
    std::unique_ptr<testing_support::TempDir> dir_;
    pid_t pid_ = 0;
    static inline int port_ = 0;
};

// Registered while static objects are set up, so before the tests run. The framework owns the
// object and deletes it, so nothing here may.
const auto* const g_server = testing::AddGlobalTestEnvironment(new LoopbackServer);

std::unique_ptr<DataStore> Connect(const std::string& host, const std::string& password) {
    return std::unique_ptr<DataStore>(DataStoreFactory().createDataStore("tresk2008", host, "tresk", password));
}

}  // namespace

TEST(ServerStore, ConnectsWithDatabaseHostUserAndPassword) {
    auto store = Connect(LoopbackServer::Host(), LoopbackServer::kPassword);
    ASSERT_TRUE(store->isConnected());
    EXPECT_EQ("tresk2008", store->GetDBaseName());

    // The length is given because the text contains a zero byte: it is the ninth of ten, and
    // without the count the string would end after eight.
    const std::string value("it's \\ a\0b", 10);
    FieldMap fields{{"id", "s1"}, {"a", value}};
    store->addRecord(fields, "rec", true);
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(1, store->executeSQLStatement("SELECT a FROM rec WHERE id = 's1'", rows));
    EXPECT_EQ(value, rows[0][0]);
    // The same awkward value now serves as a condition, so it must be quoted correctly there too.
    // It also removes the row again.
    EXPECT_EQ(1u, store->removeRecords(FieldMap{{"a", value}}, "rec"));
}

TEST(ServerStore, RefusedConnectionsGiveAnUnconnectedStore) {
    struct Case {
        std::string host, password, message;
    };
    // The first case uses a port on which nothing listens, the second the real server with a wrong
    // password. They separate a failed connection from a refused login.
    const Case cases[] = {
        {"127.0.0.1:" + std::to_string(plat::FreeLoopbackPort()), LoopbackServer::kPassword, "Can't connect"},
        {LoopbackServer::Host(), "wrong", "Access denied"},
    };
    for (const Case& c : cases) {
        // The constructor does not throw on a failed connection but prints the reason, so standard
        // output is the place to look for it.
        testing::internal::CaptureStdout();
        auto store = Connect(c.host, c.password);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(store->isConnected()) << c.host;
        EXPECT_THAT(out, HasSubstr("Error: "));
        EXPECT_THAT(out, HasSubstr(c.message));
        // The failure surfaces as an exception once the store is used.
        EXPECT_THROW(store->executeSQLStatement("SELECT 1"), std::exception);
    }
}

TEST(ServerStore, ReconnectOptionSurvivesCloseAndOpen) {
    auto store = Connect(LoopbackServer::Host(), LoopbackServer::kPassword);
    // A second connection does the killing, so the one under test meets the loss only at its next
    // statement.
    auto killer = Connect(LoopbackServer::Host(), LoopbackServer::kPassword);
    ASSERT_TRUE(store->isConnected());
    auto killStore = [&] {
        // Asked for anew each time, because a reconnected session has another id.
        std::string id;
        store->executeSQLStatement("SELECT CONNECTION_ID()", &id);
        killer->executeSQLStatement("KILL CONNECTION " + id);
    };

    // The option outlives a close: the store opens the same server again.
    EXPECT_TRUE(store->SetBoolConnectionOption("opt_reconnect", true));
    EXPECT_TRUE(store->CloseMySQLConnection());
    EXPECT_TRUE(store->OpenMySQLConnection());
    EXPECT_TRUE(store->SelectDBase(store->GetDBaseName()));
    // The statement that meets the lost connection fails; with the option on,
    // the next one connects again, to the same database.
    std::string count;
    auto firstAfterKill = [&] {
        killStore();
        try {
            store->executeSQLStatement("SELECT 1");
        } catch (const std::exception&) {
        }
    };
    firstAfterKill();
    // The table name has no database in front, so this also fails if the new connection has not
    // gone back to tresk2008.
    EXPECT_EQ(1, store->executeSQLStatement("SELECT COUNT(*) FROM rec", &count));

    EXPECT_TRUE(store->SetBoolConnectionOption("opt_reconnect", false));
    firstAfterKill();
    // The statement in firstAfterKill has already used up the first error; this second one shows
    // that the store stays disconnected with the option off.
    EXPECT_THROW(store->executeSQLStatement("SELECT COUNT(*) FROM rec", &count), std::exception);
}
