// Fetching every window's vertex list one by one (the object count, then each
// object by number) at 1,000 and 4,000 windows, beside one pass that lists the
// references and slots and fetches each list by reference. Aim: within 3
// times at 4,000 windows (the "ratio" counter of Ratio/4000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "common/TypedArrays.h"
#include "keyword-reader/Pallit.h"
#include "language-extension/Tolvane.h"
#include "outside/cantrel/CantrelStandIn.h"
#include "tools/keyword-file/KeywordFile.h"

namespace {

constexpr int kWindowType = 12;

// A space, a wall and the windows, each window with lists at slots 0 and 1.
void LoadBuilding(int windows) {
    static const bench_support::TempFolder temp("tolvane-bench");  // removed at exit
    const std::string& folder = temp.Path();
    if (folder.empty()) std::abort();
    const std::string key = folder + "/vexl.bin", building = folder + "/building.txt";
    if (!keyfile::WriteKeyFile(key, keyfile::FixtureVocabulary())) std::abort();
    std::ofstream out(building);
    out << "COMPONENT FLOOR \"F\"\nCOMPONENT SPACE \"S\"\n  PARENT = \"F\"\n";
    out << "COMPONENT EXTERIOR-WALL \"W\"\n  PARENT = \"S\"\n";
    for (int i = 0; i < windows; ++i) {
        out << "COMPONENT WINDOW \"N" << i << "\"\n  PARENT = \"W\"\n";
        out << "  VERTICES 0  0 0 0  1 0 0  1 0 1  0 0 1\n  VERTICES 1  0 0 0  1 0 0\n";
    }
    out.close();
    if (!CantrelStandIn_Load(key.c_str(), building.c_str()) || !Tolvane_Init("")) std::abort();
    LoadVexlKeyFile(key.c_str(), "bench", (folder + "/vexl.cache").c_str());
    if (VexlExt_GetNumObjects(kWindowType) != 2 * windows) std::abort();
}

std::int64_t FetchOneByOne() {
    const int n = VexlExt_GetNumObjects(kWindowType);
    std::int64_t vertices = 0;
    for (int i = 0; i < n; ++i) {
        int reference = 0;
        if (const int* list = VexlExt_GetGeometry(kWindowType, i, &reference)) vertices += list[0];
    }
    return vertices;
}

std::int64_t FetchOnePass() {
    CLongArray references, slots;
    const int n = VexlExt_GetGeometryRefsAndOffsets(kWindowType, &references, &slots, 0);
    std::int64_t vertices = 0;
    for (int i = 0; i < n; ++i)
        if (const int* list = VexlExt_GetGeometryByRefIdx(kWindowType, references.m_pData[i], slots.m_pData[i]))
            vertices += list[0];
    return vertices;
}

void OneByOne(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FetchOneByOne());
}

void OnePass(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FetchOnePass());
}

double Milliseconds(std::int64_t (*fetch)()) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(fetch());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Both paths timed back to back in every round, their order alternating, so
// that load from elsewhere on the machine falls on both alike; the figures
// are the medians over the rounds.
void Ratio(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    if (FetchOneByOne() != FetchOnePass()) std::abort();
    for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(FetchOneByOne() + FetchOnePass());
    std::vector<double> byOne, onePass, ratios;
    for (auto _ : state) {
        const bool oneFirst = ratios.size() % 2 == 0;
        const double first = Milliseconds(oneFirst ? FetchOneByOne : FetchOnePass);
        const double second = Milliseconds(oneFirst ? FetchOnePass : FetchOneByOne);
        byOne.push_back(oneFirst ? first : second);
        onePass.push_back(oneFirst ? second : first);
        ratios.push_back(byOne.back() / onePass.back());
    }
    state.counters["one_by_one_ms"] = Median(byOne);
    state.counters["one_pass_ms"] = Median(onePass);
    state.counters["ratio"] = Median(ratios);
}

// Warm-up, then five rounds each; the median of the rounds is reported.
BENCHMARK(OneByOne)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(OnePass)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Ratio)->Arg(1000)->Arg(4000)->Iterations(200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
