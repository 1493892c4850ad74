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

#include "bench/browser/BenchSupport.h"
#include "tools/mirvane-db/GeneratedMeasures.h"

namespace {

using browser_bench::Clock;
using browser_bench::Ms;

// The best of a few runs.
template <typename F>
double Best(int runs, F f) {
    // Starts above any real timing, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, f());
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which reads QT_QPA_PLATFORM while it is constructed.
    browser_bench::BenchDatabase db("mirvane-bench-home");
    QApplication app(argc, argv);
    auto& server = *db.server;
    const std::string conninfo = db.ConnInfo();
    std::printf("%-8s %14s %14s %10s %14s\n", "rows", "page ms", "libpq ms", "ratio", "reset ms");
    int loaded = 0;
    double pageAt[2] = {0, 0};
    int sizes[2] = {3000, 30000};
    for (int k = 0; k < 2; ++k) {
        // Adds only the missing measures: 3,000 from index 1000, then 27,000 from index 4000, so
        // the indexes don't collide.
        server.Exec("tresk_mirvane", mirvane_db::GeneratedMeasuresSql(sizes[k] - loaded, 1000 + loaded));
        // Refreshes the planner's statistics after the bulk insert, before anything is timed.
        server.Exec("tresk_mirvane", "ANALYZE");
        loaded = sizes[k];
        browser_bench::QuietEnvironment quiet(db);
        const mirvane::BrowserEnvironment& env = quiet.env;
        std::string sql;
        for (const auto& line : TForm1::MeasureListSql(1)) sql += line + "\n";

        // A new form for each run keeps every load a first one. Building the form and checking the
        // count stay outside the measured time.
        double page = Best(3, [&] {
            TForm1 form(env);
            auto start = Clock::now();
            form.PageControl1->setCurrentWidget(form.TabMeasures);
            double ms = Ms(start);
            if (form.MeasuresPage->PgQ_MeasDefn.RecordCount() < sizes[k]) std::fprintf(stderr, "short list\n");
            return ms;
        });
        // The page is loaded before the clock starts, so this covers the reset alone.
        double reset = Best(3, [&] {
            TForm1 form(env);
            form.PageControl1->setCurrentWidget(form.TabMeasures);
            auto start = Clock::now();
            form.ResetMeasureFilters();
            return Ms(start);
        });
        // Connecting and disconnecting count towards this time. Copying each value into a string
        // makes the loop read it to its end. A failed connection or query gives no rows, so bytes
        // stays 0 and the message is printed.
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
    // Ten times the rows, so a page time that grows linearly prints about 10x.
    std::printf("page time at 10x the rows: %.1fx\n", pageAt[1] / pageAt[0]);
    return 0;
}
