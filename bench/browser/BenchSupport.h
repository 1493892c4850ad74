#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "bench/support/BenchSupport.h"
#include "browser/testing/LocalServers.h"
#include "browser/ui/Form1.h"

// What the browser benchmarks share: a local PostgreSQL with the sample
// database, and a main window's environment that answers no dialog.
namespace browser_bench {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from);

struct NoDialog : mirvane::ServerDialogRunner {
    bool Run(TServerDiag&) override { return false; }
};
struct NoColors : mirvane::ColorChooser {
    std::optional<std::uint32_t> Choose(std::uint32_t) override { return std::nullopt; }
};
struct NoUrls : mirvane::UrlOpener {
    void Open(const std::string&) override {}
};
struct NoPopups : mirvane::PopupRunner {
    bool Run(QDialog&) override { return false; }
};

// Sets up the offscreen platform and a data folder of its own (before the
// QApplication), then starts the server with the sample database.
struct BenchDatabase {
    explicit BenchDatabase(const std::string& folderName);
    bench_support::TempFolder folder;  // goes last, after the server
    std::string home;
    std::string password = "bench-view-only";
    std::unique_ptr<mirvane_testing::LocalPostgres> server;
    std::string ConnInfo() const;
    // Program settings for a direct log-in with the view-only account.
    mirvane::ProgramSettings Program() const;
};

// An environment whose dialogs are never shown.
struct QuietEnvironment {
    explicit QuietEnvironment(const BenchDatabase& db);
    mirvane::FileSecretStore secrets;
    NoDialog dialog;
    NoColors colors;
    NoUrls urls;
    NoPopups popups;
    mirvane::BrowserEnvironment env;
};

}  // namespace browser_bench
