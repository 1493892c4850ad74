// The group download of 200 and of 2,000 generated measures (50 impact rows
// each) into one CSV file, beside a plain libpq program that runs the same
// per-measure impact statement and writes the same lines, measured in the
// same run on a local PostgreSQL: six rounds, the browser and the statement
// prepared once taking turns to go first (aim: at most 2 times that).
#include <libpq-fe.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/browser/BenchSupport.h"
#include "platform/qt/Choosers.h"
#include "tools/mirvane-db/GeneratedMeasures.h"

namespace {

using browser_bench::Clock;
using browser_bench::Ms;

struct NeverCancel : mirvane::CancelPoll {
    bool Cancelled() override { return false; }
};

constexpr int kFirstIndex = 5000;
constexpr int kImpacts = 50;

// The reference: one connection, the statement sent with its values per
// measure as the browser sends it (or prepared once), every value quoted by
// hand with its inner quotes doubled, lines written with fwrite.
double Reference(const std::string& conninfo, const std::string& sql, int measures, const std::string& file,
                 bool prepared) {
    auto start = Clock::now();
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (prepared) PQclear(PQprepare(c, "impacts", sql.c_str(), 0, nullptr));
    FILE* out = std::fopen(file.c_str(), "wb");
    size_t rows = 0;
    for (int m = 0; m < measures; ++m) {
        char id[32], index[16];
        std::snprintf(id, sizeof id, "IMP-GRP-%05d", kFirstIndex + m);
        std::snprintf(index, sizeof index, "%d", kFirstIndex + m);
        const char* values[] = {id, "PGE", index};
        PGresult* r = prepared ? PQexecPrepared(c, "impacts", 3, values, nullptr, nullptr, 0)
                               : PQexecParams(c, sql.c_str(), 3, nullptr, values, nullptr, nullptr, 0);
        std::string lines;
        for (int i = 0; i < PQntuples(r); ++i, ++rows) {
            for (int f = 0; f < PQnfields(r); ++f) {
                lines += '"';
                for (const char* p = PQgetvalue(r, i, f); *p; ++p) {
                    if (*p == '"') lines += '"';
                    lines += *p;
                }
                lines += "\",";
            }
            lines += "\r\n";
        }
        std::fwrite(lines.data(), 1, lines.size(), out);
        PQclear(r);
    }
    std::fclose(out);
    PQfinish(c);
    if (rows != static_cast<size_t>(measures) * kImpacts) std::fprintf(stderr, "reference: %zu rows\n", rows);
    return Ms(start);
}

}  // namespace

int main(int argc, char** argv) {
    browser_bench::BenchDatabase db("mirvane-group-bench");
    QApplication app(argc, argv);
    auto& server = *db.server;
    const std::string conninfo = db.ConnInfo();
    const std::string home = db.home;
    std::printf("%-9s %12s %12s %8s %16s %14s %12s\n", "measures", "browser ms", "libpq ms", "ratio", "ms per measure",
                "prepared ms", "vs prepared");
    int loaded = 0;
    double perMeasure[2] = {0, 0};
    const int sizes[2] = {200, 2000};
    for (int k = 0; k < 2; ++k) {
        server.Exec("tresk_mirvane",
                    mirvane_db::GeneratedImpactMeasuresSql(sizes[k] - loaded, kFirstIndex + loaded, kImpacts));
        server.Exec("tresk_mirvane", "ANALYZE");
        loaded = sizes[k];
        browser_bench::QuietEnvironment quiet(db);
        NeverCancel cancel;
        plat::ScriptedChoosers choosers;
        mirvane::BrowserEnvironment env = quiet.env;
        env.choosers = &choosers;
        env.cancel = &cancel;

        TForm1 form(env);
        form.UserLevel = 4;
        form.PageControl1->setCurrentWidget(form.TabMeasures);
        // The generated measures alone.
        form.MeasuresPage->PgQ_MeasDefn.SetFilter({}, [](const mirvane::Dataset::Row& row) {
            return row[0] && std::stoi(*row[0]) >= kFirstIndex;
        });
        form.MeasuresPage->PgQ_MeasDefn.SetFiltered(true);
        form.MeasuresPage->PgQ_MeasDefn.First();
        form.ImpactsPage->cbDefIOU->setCurrentText("PGE");
        std::vector<std::string> lines;
        mirvane::PgParams params;
        form.BuildImpactSql("Standard", "PGE", lines, params);
        std::string sql;
        for (const auto& line : lines) sql += line + "\n";

        const std::string file = home + "/group.csv";
        auto browserSide = [&] {
            choosers.Choose(file);
            auto start = Clock::now();
            form.DownloadGroupImpacts();
            return Ms(start);
        };
        // Six rounds, the browser and the prepared reference taking turns to
        // go first; the unprepared reference after each pair.
        std::vector<double> unprepared;
        const bench_support::Rounds r = bench_support::TakeTurns(6, browserSide, [&] {
            const double prepared = Reference(conninfo, sql, sizes[k], home + "/prepared.csv", true);
            unprepared.push_back(Reference(conninfo, sql, sizes[k], home + "/reference.csv", false));
            return prepared;
        });
        std::uintmax_t bytes = std::filesystem::file_size(file);
        if (bytes < std::filesystem::file_size(home + "/reference.csv"))
            std::fprintf(stderr, "the group file is shorter than the reference\n");
        const double browser = bench_support::Median(r.a), reference = bench_support::Median(unprepared);
        perMeasure[k] = browser / sizes[k];
        std::printf("%-9d %12.1f %12.1f %8.2f %16.3f %14.1f %12.2f (max %.2f)\n", sizes[k], browser, reference,
                    browser / reference, perMeasure[k], bench_support::Median(r.b), bench_support::Median(r.ratios),
                    bench_support::Max(r.ratios));
    }
    std::printf("time per measure at 2,000 over 200: %.2fx\n", perMeasure[1] / perMeasure[0]);
    return 0;
}
