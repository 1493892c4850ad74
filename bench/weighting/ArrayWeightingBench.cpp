// AddCZModeArrayWeightsToDbase over 1000 combinations (an argument up to
// 100000 sets another count) on stores of 10^4 and 10^5 annual_sim rows, with
// and without onlyUpdateOutdated, beside the same run's bare CGlobal reads of
// the combinations' five inputs and shapes and writes of their five weighted
// rows and shapes. Goals: at most 1.3 times the bare reads and writes; tenfold
// rows at most 1.5 times the time per combination. A timed program: it makes
// its own per-user folder, program folder and store.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/weighting/BenchStore.h"

using namespace weighting_bench;

namespace {

const std::vector<std::string> kWeighted = {"Ex", "PGx", "SCx", "SDx", "SGx"};

}  // namespace

int main(int argc, char** argv) {
    const int combinations = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 100000) : 1000;
    BenchFolders folders;
    if (!folders.ok()) return 1;
    std::vector<std::string> techIDs;
    for (int m = 0; m < combinations; ++m) techIDs.push_back(TechID(m));

    int status = 0;
    {
        OfficeRig rig(folders, techIDs, kVintages);
        if (!rig.ok()) return 1;
        DataStore& store = *rig.global.m_store;
        const std::vector<std::pair<std::string, std::vector<double>>> weights = {{"vintage",
                                                                                   {0.5, 0.25, 0.125, 0.125, 0}},
                                                                                  {"PGE", {1, 1, 0, 0, 2}},
                                                                                  {"SCE", {1, 0, 0, 0, 0}},
                                                                                  {"SDGE", {0, 1, 0, 0, 0}},
                                                                                  {"SCG", {0, 0, 1, 0, 0}}};
        for (const auto& [mode, values] : weights)
            for (size_t k = 0; k < kVintages.size(); ++k)
                store.executeSQLStatement("REPLACE INTO weightsbyczvintage VALUES ('" + mode + "','CZ05','" +
                                          kVintages[k] + "','OfS'," + std::to_string(values[k]) + ")");
        StoreShapes(rig.global, MeasureInputs(combinations));
        std::vector<enumVintageMode> modes = {eVintageModeVintage};

        double perCombination[2][2] = {};  // [store size][onlyUpdateOutdated]
        const int sizes[2] = {std::max(10000, 5 * combinations), std::max(100000, 5 * combinations)};
        for (int size = 0; size < 2; ++size) {
            const int rows = sizes[size];
            Fill(rig.global, rows);
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("DELETE FROM hourly_wtd");

            auto start = std::chrono::steady_clock::now();
            for (int m = 0; m < combinations; ++m) {
                std::vector<std::string> inputs, outputs;
                for (const auto& vintage : kVintages) inputs.push_back(InputID(m, vintage));
                for (const auto& mode : kWeighted) outputs.push_back(InputID(m, mode));
                if (!BareReadsAndWrites(rig.global, inputs, outputs, "annual_wtd", "hourly_wtd")) status = 1;
            }
            const double bare = Seconds(start);
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("DELETE FROM hourly_wtd");

            for (int outdated = 0; outdated < 2; ++outdated) {
                start = std::chrono::steady_clock::now();
                const bool ok = rig.weighter.AddCZModeArrayWeightsToDbase(rig.selection, rig.log, modes, &rig.status1,
                                                                          &rig.status2, &rig.progress, &rig.parent,
                                                                          true, outdated == 1);
                const double took = Seconds(start);
                // The first run weights every combination in all five modes;
                // the second finds them all fresh and writes nothing.
                const int expected = outdated ? 0 : 5 * combinations;
                if (!ok || rig.weighter.m_nLoadedOK != expected) {
                    std::printf("the weighting answered %s with %d rows loaded, %d expected\n", ok ? "true" : "false",
                                rig.weighter.m_nLoadedOK, expected);
                    status = 1;
                }
                perCombination[size][outdated] = took / combinations;
                PrintRatio(rows, outdated == 1, combinations, "combinations", took, bare);
            }
        }
        PrintGrowth("combination", perCombination);
    }
    return status;
}
