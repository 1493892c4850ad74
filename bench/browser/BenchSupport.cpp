/*
 * Starts a local PostgreSQL loaded with schema and seed, and offers two ways to it: a libpq
 * connection string and settings for the main window. Both take the port from the running server
 * and use the same account, so a plain fetch and the page read the same database.
 */
#include "bench/browser/BenchSupport.h"

#include <stdlib.h>

#include <cstdlib>

namespace browser_bench {

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

BenchDatabase::BenchDatabase(const std::string& folderName) : folder(folderName) {
    // The 0 keeps a platform the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    home = folder.Path();
    if (home.empty()) std::abort();
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    server = std::make_unique<mirvane_testing::LocalPostgres>();
    server->CreateDatabase("tresk_mirvane", {{"mirvaneviewer", password}},
                           {std::string(MIRVANE_DB_DIR) + "/schema.sql", std::string(MIRVANE_DB_DIR) + "/seed.sql"});
}

std::string BenchDatabase::ConnInfo() const {
    return "host=127.0.0.1 port=" + std::to_string(server->Port()) +
           " dbname=tresk_mirvane user=mirvaneviewer password=" + password;
}

mirvane::ProgramSettings BenchDatabase::Program() const {
    mirvane::ProgramSettings program;
    program.PublicHost = "127.0.0.1";
    program.DatabasePort = server->Port();
    program.DefaultUser = "mirvaneviewer";
    program.DefaultUserPassword = password;
    program.KeyCheckWaitMs = program.SplashWaitMs = program.NoticeWaitMs = 0;
    return program;
}

QuietEnvironment::QuietEnvironment(const BenchDatabase& db) : secrets(db.home + "/secret") {
    env.program = db.Program();
    env.programFolder = db.home;
    // These pointers lead into this object's own members, so env must not be used after it is
    // gone.
    env.secrets = &secrets;
    env.serverDialog = &dialog;
    env.colors = &colors;
    env.urls = &urls;
    env.popups = &popups;
}

}  // namespace browser_bench
