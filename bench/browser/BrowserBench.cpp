// The measure page's first load and "Reset Filters" over 3,000 and 30,000
// generated measures, beside a plain libpq fetch of the same query that
// reads every value, measured in the same run on a local PostgreSQL.
#include <libpq-fe.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "browser/testing/LocalServers.h"
#include "browser/ui/Form1.h"
#include "tools/mirvane-db/GeneratedMeasures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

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

// The best of a few runs.
template <typename F>
double Best(int runs, F f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, f());
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string home = (std::filesystem::temp_directory_path() / "mirvane-bench-home").string();
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    QApplication app(argc, argv);
    mirvane_testing::LocalPostgres server;
    const std::string password = "bench-view-only";
    server.CreateDatabase("tresk_mirvane", {{"mirvaneviewer", password}},
                          {std::string(MIRVANE_DB_DIR) + "/schema.sql", std::string(MIRVANE_DB_DIR) + "/seed.sql"});
    const std::string conninfo = "host=127.0.0.1 port=" + std::to_string(server.Port()) +
                                 " dbname=tresk_mirvane user=mirvaneviewer password=" + password;
    std::printf("%-8s %14s %14s %10s %14s\n", "rows", "page ms", "libpq ms", "ratio", "reset ms");
    int loaded = 0;
    double pageAt[2] = {0, 0};
    int sizes[2] = {3000, 30000};
    for (int k = 0; k < 2; ++k) {
        server.Exec("tresk_mirvane", mirvane_db::GeneratedMeasuresSql(sizes[k] - loaded, 1000 + loaded));
        server.Exec("tresk_mirvane", "ANALYZE");
        loaded = sizes[k];
        mirvane::ProgramSettings program;
        program.PublicHost = "127.0.0.1";
        program.DatabasePort = server.Port();
        program.DefaultUser = "mirvaneviewer";
        program.DefaultUserPassword = password;
        program.KeyCheckWaitMs = program.SplashWaitMs = program.NoticeWaitMs = 0;
        mirvane::FileSecretStore secrets(home + "/secret");
        NoDialog dialog;
        NoColors colors;
        NoUrls urls;
        NoPopups popups;
        mirvane::BrowserEnvironment env{program, home, &secrets, &dialog, &colors, &urls, nullptr, &popups};
        std::string sql;
        for (const auto& line : TForm1::MeasureListSql(1)) sql += line + "\n";

        double page = Best(3, [&] {
            TForm1 form(env);
            auto start = Clock::now();
            form.PageControl1->setCurrentWidget(form.TabMeasures);
            double ms = Ms(start);
            if (form.PgQ_MeasDefn.RecordCount() < sizes[k]) std::fprintf(stderr, "short list\n");
            return ms;
        });
        double reset = Best(3, [&] {
            TForm1 form(env);
            form.PageControl1->setCurrentWidget(form.TabMeasures);
            auto start = Clock::now();
            form.ResetMeasureFilters();
            return Ms(start);
        });
        double fetch = Best(3, [&] {
            auto start = Clock::now();
            PGconn* c = PQconnectdb(conninfo.c_str());
            PGresult* r = PQexec(c, sql.c_str());
            size_t bytes = 0;
            for (int i = 0; i < PQntuples(r); ++i)
                for (int f = 0; f < PQnfields(r); ++f) bytes += std::string(PQgetvalue(r, i, f)).size();
            PQclear(r);
            PQfinish(c);
            if (bytes == 0) std::fprintf(stderr, "nothing fetched\n");
            return Ms(start);
        });
        pageAt[k] = page;
        std::printf("%-8d %14.1f %14.1f %10.2f %14.1f\n", sizes[k], page, fetch, page / fetch, reset);
    }
    std::printf("page time at 10x the rows: %.1fx\n", pageAt[1] / pageAt[0]);
    return 0;
}
