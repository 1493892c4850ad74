// Start-up: the per-user folder, my.ini, the template data folder and the
// first-start script. Starts that need a server of their own run in child
// processes; the rest use this process's server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "platform/IniFile.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "store/tests/StoreTestSupport.h"

namespace fs = std::filesystem;
using store_testing::InstallUserFolder;
using store_testing::RunChild;
using store_testing::Scalar;
using store_testing::Store;
using testing::HasSubstr;
using testing::Not;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// One name for each statement of the installed script, twelve in all. The first start is checked
// against the size of this list as well as its names, so a table added to the script has to be
// added here too.
const char* const kAllTables[] = {"annual_sim",
                                  "annual_wtd",
                                  "convert_annual_to_energyimpacts",
                                  "custombuildingweights",
                                  "daytypes",
                                  "energyimpacts",
                                  "hourly_sim",
                                  "hourly_wtd",
                                  "impacts",
                                  "loadshapes",
                                  "technologies",
                                  "weightsbyczvintage"};

// Counts every full stop in the text, not just progress dots, so callers pass only the part of a
// child's output that comes before "TABLES".
size_t Dots(const std::string& output) { return std::count(output.begin(), output.end(), '.'); }

// Asks information_schema instead of selecting the database, so the shared store keeps its current
// database and a missing one gives "0", not an error. The name goes into the SQL text as it is and
// must hold no quotes.
bool DatabaseExists(const std::string& name) {
    return Scalar(Store(), "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" + name + "'") ==
           "1";
}

// The cast is to a reference, so a store of another class throws std::bad_cast here instead of
// giving a null pointer.
MySQLDataStore& Mysql() { return dynamic_cast<MySQLDataStore&>(Store()); }

// Sets an environment variable for a scope.
class ScopedEnv {
public:
    // Whether the variable was set is kept apart from its text, because a variable set to empty
    // text is not the same as an unset one. The old text is copied before setenv, which may
    // invalidate the pointer from getenv.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // Removes the variable again if it was not there before, so later code does not find an empty
    // value in its place.
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace

// Three starts share one folder and depend on their order: the first builds the database, the
// second finds it, and the third meets a my.ini spoiled after both.
TEST(StoreStartup, FirstStartCreatesEverythingAndLaterStartsOnlyConnect) {
    TempDir root("store-first");
    std::string folder = InstallUserFolder(root.Path());

    // The same folder is the data root and the current folder, so child-output.txt and rerid.log
    // land beside Tresk_v3_0.
    auto first = RunChild(root.Path(), root.Path());
    ASSERT_EQ(0, first.exitCode) << first.output;
    // Needs the exit code check above: the child prints "TABLES" before it can return 0, and
    // without that word find gives npos and substr throws.
    std::string tables = first.output.substr(first.output.find("TABLES"));
    // The space in front belongs to the child's list format and keeps "impacts" from being found
    // inside "energyimpacts".
    for (const char* table : kAllTables) EXPECT_THAT(tables, HasSubstr(std::string(" ") + table)) << table;
    // One dot per statement of the script.
    EXPECT_EQ(std::size(kAllTables), Dots(first.output.substr(0, first.output.find("TABLES"))));
    // my.ini now points the server at the per-user folder.
    std::string myIni = folder + "/my.ini";
    // Of the three values only datadir ends in a slash, and the comparison is exact.
    EXPECT_EQ(folder, plat::GetProfileString(myIni, "server", "basedir", ""));
    EXPECT_EQ(folder + "/data/", plat::GetProfileString(myIni, "server", "datadir", ""));
    EXPECT_EQ(folder + "/data", plat::GetProfileString(myIni, "server", "language", ""));

    auto second = RunChild(root.Path(), root.Path());
    ASSERT_EQ(0, second.exitCode) << second.output;
    // No dots means that no statement of the script ran again.
    EXPECT_EQ(0u, Dots(second.output.substr(0, second.output.find("TABLES"))));
    EXPECT_THAT(second.output, HasSubstr(" annual_sim"));

    // A server that cannot start over the existing database is recorded in
    // the store log of the current folder and raised.
    WriteFile(myIni, ReadFile(myIni) + "no_such_server_option=1\n");
    auto broken = RunChild(root.Path(), root.Path());
    // The child returns 2 for any exception it catches, so the text below is what tells the causes
    // apart.
    EXPECT_EQ(2, broken.exitCode);
    EXPECT_THAT(broken.output, HasSubstr("Error: The embedded server did not start"));
    const std::string storeLog = ReadFile(root / "rerid.log");
    // The log ends this line with a carriage return and a line feed, and the check includes both.
    EXPECT_THAT(storeLog, HasSubstr("In MySQLDataStore(string inifile, string section) \r\n"));
    // The server's own words on why, which it writes to standard error only.
    EXPECT_THAT(storeLog, HasSubstr("It said: "));
    EXPECT_THAT(storeLog, HasSubstr("no_such_server_option"));
}

// None of the three folder levels under the root exists beforehand, so a good start also shows
// that missing parent folders are made.
TEST(StoreStartup, DataFolderNamedInMyIniIsMadeFromTheTemplate) {
    TempDir root("store-datadir");
    std::string folder = InstallUserFolder(root.Path());
    // Ends in a slash because the checks below append file names to it directly.
    std::string dataDir = root.Path() + "/elsewhere/deeper/data/";
    plat::WriteProfileString(folder + "/my.ini", "server", "datadir", dataDir);
    // The language folder stays in the installation, apart from the new data folder.
    plat::WriteProfileString(folder + "/my.ini", "server", "language", folder + "/data");

    auto run = RunChild(root.Path(), root.Path());
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_TRUE(fs::exists(dataDir + "errmsg.sys"));
    EXPECT_TRUE(fs::exists(dataDir + "mysql/plugin.frm"));
    // The first two files come from the template; this one shows that the script's table was also
    // made here and not in the installation's own data folder.
    EXPECT_TRUE(fs::exists(dataDir + "tresk2008/annual_sim.frm"));
}

// The cases share one folder and each spoils one installation file, which is put back before the
// next case, so that every failure has a single cause.
TEST(StoreStartup, BadInstallationFilesLeaveNothingThatPassesForADatabase) {
    TempDir root("store-bad");
    std::string folder = InstallUserFolder(root.Path());
    std::string myIni = folder + "/my.ini";
    // Read before any start, because a start rewrites my.ini.
    std::string goodIni = ReadFile(myIni);
    std::string script = folder + "/tresk2008.dbdata";
    std::string goodScript = ReadFile(script);

    // Without the settings file no database is named: nothing is made.
    std::string settings = folder + "/tresk2008.ini";
    std::string goodSettings = ReadFile(settings);
    fs::remove(settings);
    auto noSettings = RunChild(root.Path(), root.Path());
    EXPECT_EQ(2, noSettings.exitCode);
    // With no database name the script path shrinks to the folder, a slash and the bare extension,
    // which is why the message names "/.dbdata".
    EXPECT_THAT(noSettings.output, HasSubstr("EXCEPTION Error: Didn't open data source file: " + folder + "/.dbdata"));
    // The cause reaches the store log, not only the output.
    EXPECT_THAT(ReadFile(root / "rerid.log"), HasSubstr("Didn't open data source file: " + folder + "/.dbdata"));
    WriteFile(settings, goodSettings);
    WriteFile(myIni, goodIni);

    fs::remove(myIni);
    auto noIni = RunChild(root.Path(), root.Path());
    EXPECT_EQ(2, noIni.exitCode);
    EXPECT_THAT(noIni.output,
                HasSubstr("EXCEPTION Error in createDb() : The server option file " + myIni + " does not exist."));

    WriteFile(myIni, goodIni);
    // The first statement is good, so the database already holds a table when the second one
    // fails. Only then does the missing tresk2008 folder below show that a half-built database is
    // taken away again.
    WriteFile(script, "CREATE TABLE annual_sim (ImpactID varchar(10));\nCREATE TABLE broken (;\n");
    auto badScript = RunChild(root.Path(), root.Path());
    EXPECT_EQ(2, badScript.exitCode);
    EXPECT_THAT(badScript.output, HasSubstr("EXCEPTION Error in createDb() : "));
    EXPECT_THAT(badScript.output, HasSubstr("statement 2 of " + script + ": CREATE TABLE broken ("));
    EXPECT_FALSE(fs::exists(folder + "/data/tresk2008"));

    fs::remove(script);
    auto noScript = RunChild(root.Path(), root.Path());
    EXPECT_THAT(noScript.output, HasSubstr("EXCEPTION Error: Didn't open data source file: " + script));
    EXPECT_FALSE(fs::exists(folder + "/data/tresk2008"));

    // With the files mended the next start builds the whole database.
    WriteFile(script, goodScript);
    // Runs over the same data folder as the failed starts, so it also shows that nothing they left
    // stands in the way of a good one.
    auto mended = RunChild(root.Path(), root.Path());
    ASSERT_EQ(0, mended.exitCode) << mended.output;
    for (const char* table : kAllTables) EXPECT_THAT(mended.output, HasSubstr(std::string(" ") + table));
}

// Both calls throw before they need a server, so they can run in this process without a child.
TEST(StoreStartup, MissingFolderOrBasedirGivesThePartText) {
    TempDir root("store-nofolder");
    {
        // The inner block ends the override together with the checks, so the variable has its
        // former value again when the test is over.
        ScopedEnv xdg("XDG_DATA_HOME", root.Path());
        DataStoreFactory factory;
        try {
            // The delete matters only if no exception comes: the store is then freed before the
            // test is marked as failed.
            delete factory.createDataStore("tresk2008.ini", "tresk2008");
            // FAIL returns from the test and does not throw, so the handler below cannot mistake
            // it for the expected exception.
            FAIL() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ("Failed to retrieve application data directory.", e.what());
        }

        // A data folder without the database folder and a my.ini without basedir.
        std::string folder = root.Path() + "/Tresk_v3_0";
        // The named data folder exists and the settings file is written below, which leaves the
        // missing basedir as the one reason to fail.
        fs::create_directories(root.Path() + "/somedata");
        WriteFile(folder + "/my.ini", "[server]\ndatadir=" + root.Path() + "/somedata/\n");
        WriteFile(folder + "/tresk2008.ini", "[tresk2008]\ndatabase=tresk2008\n");
        try {
            delete factory.createDataStore("tresk2008.ini", "tresk2008");
            FAIL() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ("Can't find basedir tag in my.ini.", e.what());
        }
    }
}

TEST(StoreScript, RunsEveryStatementAndReportsTheOneThatFails) {
    // Called for its effect: it starts the server now, so that any output of that start comes
    // before the capture below.
    Store();
    TempDir folder("store-script");
    // An empty statement, a statement after ";" on the same line, one longer
    // than 255 characters, ";" inside quotes and comments.
    std::string longComment(300, 'x');
    WriteFile(folder / "scripta.dbdata",
              "CREATE TABLE one (a varchar(300) DEFAULT 'semi;colon');;\n"
              "-- a comment; with a semicolon\n"
              "CREATE TABLE two (a int); CREATE TABLE three (a int);\n"
              "INSERT INTO one VALUES ('" +
                  longComment +
                  "');\n"
                  "/* block; comment */ INSERT INTO two VALUES (1)\n");
    testing::internal::CaptureStdout();
    Mysql().createDB(folder.Path(), "scripta");
    // Five statements give five dots: three tables and two inserts. The empty statement between
    // the two semicolons gives none, and neither do the semicolons in quotes and comments.
    EXPECT_EQ(".....", testing::internal::GetCapturedStdout());
    // All 300 characters come back, so the long statement was not cut on its way to the server.
    EXPECT_EQ(longComment, Scalar(Store(), "SELECT a FROM scripta.one"));
    // The script's last statement has no semicolon after it, and this row shows that it runs all
    // the same.
    EXPECT_EQ("1", Scalar(Store(), "SELECT a FROM scripta.two"));
    // A missing table would throw here, so "0" means that table three exists and is empty.
    EXPECT_EQ("0", Scalar(Store(), "SELECT COUNT(*) FROM scripta.three"));

    WriteFile(folder / "scriptb.dbdata", "CREATE TABLE one (a int);\nINSERT INTO nowhere VALUES (1);\n");
    try {
        Mysql().createDB(folder.Path(), "scriptb");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        // The server puts the database name before the table, which shows that the script ran
        // inside the new database and not in the store's own.
        EXPECT_THAT(e.what(), HasSubstr("Error in createDb() : Table 'scriptb.nowhere' doesn't exist"));
        EXPECT_THAT(e.what(), HasSubstr("statement 2 of "));
    }
    // The first statement had succeeded, so the database has been dropped and not merely left
    // uncreated.
    EXPECT_FALSE(DatabaseExists("scriptb"));

    // The quote is never closed, so the semicolon belongs to the text and the statement has no
    // end.
    WriteFile(folder / "scriptc.dbdata", "CREATE TABLE one (a varchar(10) DEFAULT 'open);\n");
    EXPECT_THROW(Mysql().createDB(folder.Path(), "scriptc"), std::runtime_error);
    EXPECT_FALSE(DatabaseExists("scriptc"));
    // The server is shared by the whole process, so the one database that remains is dropped here.
    Store().executeSQLStatement("DROP DATABASE scripta");
}

TEST(StoreScript, AnExistingDatabaseIsNeverDroppedOrRefilled) {
    Store();
    TempDir folder("store-keep");
    WriteFile(folder / "keepdb.dbdata", "CREATE TABLE kept (a int);\n");
    Mysql().createDB(folder.Path(), "keepdb");
    Store().executeSQLStatement("INSERT INTO keepdb.kept VALUES (7)");
    // The script now fails at once: were it run, the call would throw.
    WriteFile(folder / "keepdb.dbdata", "THIS IS NOT SQL;\n");
    Mysql().createDB(folder.Path(), "keepdb");
    // The script never inserts a row, so a 7 can only be the one stored by hand above.
    EXPECT_EQ("7", Scalar(Store(), "SELECT a FROM keepdb.kept"));
    Store().executeSQLStatement("DROP DATABASE keepdb");
}

TEST(StoreFolders, TemplateIsCopiedOnlyIntoANewOrEmptyFolder) {
    Store();
    TempDir root("store-copy");
    // The plain form of the path passed below with mixed separators; the checks look here to see
    // that both name one folder.
    std::string fresh = root.Path() + "/a/b/data";
    // "\" separators and a trailing separator name the same folder.
    EXPECT_TRUE(Mysql().setupNewDatabaseDir(STORE_TEMPLATE_DIR, root.Path() + "/a\\b/data/"));
    EXPECT_TRUE(fs::exists(fresh + "/errmsg.sys"));
    EXPECT_TRUE(fs::exists(fresh + "/mysql/plugin.frm"));

    std::string live = root.Path() + "/live";
    // A single file is enough to make the folder count as in use. It has the name of a template
    // file but other content, so overwriting it would show.
    WriteFile(live + "/errmsg.sys", "mine");
    EXPECT_FALSE(Mysql().setupNewDatabaseDir(STORE_TEMPLATE_DIR, live));
    EXPECT_EQ("mine", ReadFile(live + "/errmsg.sys"));
    // The refusal is complete: files that the folder lacks are not added either.
    EXPECT_FALSE(fs::exists(live + "/mysql"));
}

TEST(StoreFolders, ModifyMyIniPointsTheServerAtABaseFolder) {
    TempDir folder("store-ini");
    // The extra option is there to show that keys other than the three path keys survive the
    // change.
    WriteFile(folder / "my.ini", "[server]\nlower_case_table_names=1\n");
    // The base folder goes in with backslashes and is stored with forward slashes:
    // C:\Users\me\Tresk becomes C:/Users/me/Tresk, and the data paths are built on that form.
    EXPECT_TRUE(Store().modifyMyINIfile(folder.Path(), "C:\\Users\\me\\Tresk"));
    std::string ini = folder / "my.ini";
    EXPECT_EQ("C:/Users/me/Tresk", plat::GetProfileString(ini, "server", "basedir", ""));
    EXPECT_EQ("C:/Users/me/Tresk/data/", plat::GetProfileString(ini, "server", "datadir", ""));
    EXPECT_EQ("C:/Users/me/Tresk/data", plat::GetProfileString(ini, "server", "language", ""));
    EXPECT_EQ("1", plat::GetProfileString(ini, "server", "lower_case_table_names", ""));

    TempDir empty("store-noini");
    EXPECT_FALSE(Store().modifyMyINIfile(empty.Path(), "/base"));
    // A missing my.ini is reported with false and is not created.
    EXPECT_FALSE(fs::exists(empty / "my.ini"));
    EXPECT_FALSE(Store().modifyMyINIfile("", "/base"));
    EXPECT_FALSE(Store().modifyMyINIfile(folder.Path(), ""));
}
