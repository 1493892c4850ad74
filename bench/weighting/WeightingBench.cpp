// Freshness checks per second on stores of 10^4 and 10^5 annual_sim rows,
// beside the same run's primary-key select of the same five input rows (goal:
// at most 2 times, at both sizes); ReadWeightsByCZVintage beside a raw select
// of its row (goal: at most 1.5 times). A timed program: it makes its own
// per-user folder, program folder and store.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "bench/weighting/BenchStore.h"
#include "controller/weighting/WeightImpacts.h"

using namespace weighting_bench;

namespace {

// Calls per round: some tenths of a second, so that one turn of another
// program on a shared machine (several ms) does not decide a round.
constexpr int kRounds = 5000;

}  // namespace

int main() {
    BenchFolders folders;
    if (!folders.ok()) return 1;

    int status = 0;
    {
        CGlobal global(false, "tresk2008.ini", "tresk2008");
        if (!global.m_store) return 1;
        CWeightImpacts weighter(folders.ProgramPath());
        weighter.SetGlobalPtr(&global);
        DataStore& store = *global.m_store;
        store.executeSQLStatement("REPLACE INTO weightsbyczvintage VALUES ('vintage','CZ05','85','OfS',0.25)");

        for (int rows : {10000, 100000}) {
            Fill(global, rows);
            const int measure = rows / 10;  // a measure in the middle of the table
            const std::string weighted = InputID(measure, "Ex");
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("INSERT INTO annual_wtd (ImpactID, time_stamp) VALUES ('" + weighted +
                                      "','2010-01-01 00:00:00')");
            std::string inList;
            for (const auto& v : kVintages) inList += (inList.empty() ? "'" : ",'") + InputID(measure, v) + "'";

            int wrong = 0;
            auto checks = [&] {
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kRounds; ++i)
                    if (weighter.CheckVintExistenceAndTimeStampForCZwMode(weighted, kVintages, nullptr, 0, 0)) ++wrong;
                return Seconds(start);
            };
            auto selects = [&] {
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kRounds; ++i) {
                    std::vector<std::vector<std::string>> result;
                    if (store.executeSQLStatement("SELECT ImpactID, time_stamp FROM annual_sim WHERE ImpactID IN (" +
                                                      inList + ")",
                                                  result) != 5)
                        ++wrong;
                }
                return Seconds(start);
            };
            const bench_support::Rounds r = bench_support::TakeTurns(6, checks, selects);
            std::printf(
                "%d rows: freshness check %.0f/s, primary-key select of its five rows %.0f/s: %.2f times "
                "(max %.2f over 6 rounds; goal at most 2)\n",
                rows, kRounds / bench_support::Median(r.a), kRounds / bench_support::Median(r.b),
                bench_support::Median(r.ratios), bench_support::Max(r.ratios));
            if (wrong) {
                std::printf("%d answers were wrong\n", wrong);
                status = 1;
            }
        }

        double read = 1e30, raw = 1e30;
        for (int round = 0; round < 3; ++round) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kRounds; ++i)
                if (weighter.ReadWeightsByCZVintage("vintage", "05", "85", "OfS", nullptr, 0) != 0.25f) status = 1;
            read = std::min(read, Seconds(start));
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kRounds; ++i) {
                std::vector<std::vector<std::string>> result;
                store.executeSQLStatement(
                    "SELECT * FROM weightsbyczvintage WHERE mode = 'vintage' AND climate = "
                    "'CZ05' AND vintage = '85' AND bldgtype = 'OfS'",
                    result);
            }
            raw = std::min(raw, Seconds(start));
        }
        std::printf("ReadWeightsByCZVintage %.0f/s, raw select of its row %.0f/s: %.2f times (goal at most 1.5)\n",
                    kRounds / read, kRounds / raw, read / raw);
    }
    return status;
}
