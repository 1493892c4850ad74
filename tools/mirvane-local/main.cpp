// mirvane-local: a PostgreSQL server of its own on 127.0.0.1 with the sample
// database, and MirvaneViewer started on it from a temporary program folder.
// The server stops when the browser closes.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "browser/core/ProgramSettings.h"
#include "browser/testing/LocalServers.h"
#include "platform/IniFile.h"

namespace {
// The handler does nothing but set this flag, of a type a signal handler may write; the wait loop
// in main does the actual stopping.
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

// The server is a local of the try block, created before the viewer and still alive while the loop
// waits for it. Exceptions from any step end in the message below and exit code 1.
int main() {
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    try {
        std::random_device rd;
        // Made anew for each start. The same text must reach both CreateDatabase and the
        // DefaultUserPassword setting, or the viewer's login would not match the account.
        const std::string password = "local-" + std::to_string(rd()) + std::to_string(rd());
        mirvane_testing::LocalPostgres server;
        server.CreateDatabase("tresk_mirvane", {{"mirvaneviewer", password}},
                              {std::string(MIRVANE_DB_DIR) + "/schema.sql", std::string(MIRVANE_DB_DIR) + "/seed.sql"});
        const std::string folder = server.Folder() + "/program";
        std::filesystem::create_directory(folder);
        const std::string program = folder + "/MirvaneViewer";
        std::filesystem::copy_file(MIRVANE_PROGRAM, program);
        const std::string ini = folder + "/" + mirvane::kProgramSettingsFile;
        auto put = [&](const char* section, const char* key, const std::string& value) {
            plat::WriteProfileString(ini, section, key, value);
        };
        put("Server", "PublicHost", "127.0.0.1");
        put("Server", "DatabasePort", std::to_string(server.Port()));
        put("Server", "DefaultUser", "mirvaneviewer");
        put("Server", "DefaultUserPassword", password);
        put("Server", "PrivateKeyName", "quilbonext");
        // The settings now include the password, so only the owner may read or write the file. It
        // has to exist first, hence the place after the writes.
        chmod(ini.c_str(), 0600);
        std::printf("PostgreSQL with the sample database on 127.0.0.1:%d; starting MirvaneViewer\n", server.Port());
        // Brings the line out before the viewer starts, even when stdout is a buffered pipe.
        std::fflush(stdout);
        pid_t viewer = mirvane_testing::StartBackground({program}, folder + "/viewer.log");
        if (viewer < 0) throw std::runtime_error("MirvaneViewer did not start");
        int status = 0;
        // Ctrl-C ends the browser, then the server.
        while (waitpid(viewer, &status, WNOHANG) == 0) {
            if (g_stop) {
                mirvane_testing::StopBackground(viewer, SIGTERM);
                return 1;
            }
            // waitpid with WNOHANG returns 0 while the viewer runs, so the loop checks for its end
            // and for a signal about ten times a second.
            usleep(100000);
        }
        // Passes on the viewer's own exit code; an end by a signal has none and counts as 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mirvane-local: %s\n", e.what());
        return 1;
    }
}
