// 10^6 Nvx_SetDataFloat reads over a 50-shell generated building beside as
// many std::unordered_map finds of the same (id + element, object) keys.
// Aim: the reads within twice the finds (the "ratio" counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <unordered_map>
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"
#include "tools/wizard-buildings/WizardBuildings.h"

namespace {

constexpr int kReads = 1000000;

struct Key {
    long id;
    int object;
};

struct Bench {
    std::vector<Key> keys;  // kReads of them, in a shuffled order
    std::unordered_map<std::uint64_t, float> map;
};

// The id goes in the upper 32 bits and the object in the lower: id 5 and object 3 give
// 21474836483. The cast to uint32_t keeps a negative object from spreading its sign bits over the
// id.
std::uint64_t Pack(const Key& k) {
    return (static_cast<std::uint64_t>(k.id) << 32) | static_cast<std::uint32_t>(k.object);
}

// The float values every shell and system holds, read by explicit object.
const Bench& TheBench() {
    // Built on the first call and kept until exit. The generated building stays loaded behind the
    // Nvx calls, and ReadAll depends on that.
    static const Bench bench = [] {
        Bench b;
        const std::string text = wizbuild::WizardBuilding({50, 3, 10});
        if (!NorvikStandIn_LoadText(text.c_str(), "bench.nvk")) std::abort();
        std::vector<Key> distinct;
        for (const char* component : {"ShellWiz", "HVACWiz", "ZnGrpWiz"}) {
            const long comp = Nvx_GetDBComponentID(component);
            for (const char* property :
                 {"X", "Y", "FlrToFlr", "PlenumHeight", "CalcArea", "PerimInfil", "CoreInfil", "AtticDesCoolTemp",
                  "DesCoolEff", "DesHeatEff", "CoolOccTemp", "HeatOccTemp", "TotalArea"}) {
                const long id = Nvx_GetDatabaseID(property, comp, 0, 0);
                // One property list serves all three components; a pair without a valid ID is
                // skipped.
                if (id < 1) continue;
                for (int o = 0; o < Nvx_GetNumObjects(comp, 0, 0); ++o) {
                    float v = 0;
                    // Only reads that succeed become keys, so the timed reads ask for values that
                    // exist and the map holds the same numbers.
                    if (Nvx_SetDataFloat(id, v, 0, -1, o, 0, 0)) {
                        distinct.push_back({id, o});
                        b.map[Pack({id, o})] = v;
                    }
                }
            }
        }
        if (distinct.size() < 500) std::abort();
        // The fixed seed gives the same key sequence on each run. From 500 keys, the fewest
        // accepted, each would be drawn about 2000 times.
        std::mt19937 random(43);
        b.keys.reserve(kReads);
        for (int i = 0; i < kReads; ++i) b.keys.push_back(distinct[random() % distinct.size()]);
        return b;
    }();
    return bench;
}

double ReadAll() {
    double sum = 0;
    for (const Key& k : TheBench().keys) {
        float v = 0;
        Nvx_SetDataFloat(k.id, v, 0, -1, k.object, 0, 0);
        sum += v;
    }
    return sum;
}

double FindAll() {
    const auto& b = TheBench();
    double sum = 0;
    for (const Key& k : b.keys) {
        auto it = b.map.find(Pack(k));
        if (it != b.map.end()) sum += it->second;
    }
    return sum;
}

double Milliseconds(double (*run)()) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With an even count this is the upper of the two middle values: {1, 2, 3, 4} gives 3.
    return v.empty() ? 0 : v[v.size() / 2];
}

void Reads(benchmark::State& state) {
    // Called ahead of the loop to keep the building of the data out of the timing.
    TheBench();
    for (auto _ : state) benchmark::DoNotOptimize(ReadAll());
}

void Finds(benchmark::State& state) {
    TheBench();
    for (auto _ : state) benchmark::DoNotOptimize(FindAll());
}

// Both timed back to back in every round, their order alternating, so that
// load from elsewhere on the machine falls on both alike.
void Ratio(benchmark::State& state) {
    // An exact comparison works because both sums add the same floats in the same key order, so a
    // difference means a wrong value. The call also builds the data before the first round is
    // timed.
    if (ReadAll() != FindAll()) std::abort();
    std::vector<double> reads, finds, ratios;
    for (auto _ : state) {
        // The count of finished rounds picks the order, so of the 20 rounds 10 start with the
        // reads and 10 with the finds.
        const bool readFirst = ratios.size() % 2 == 0;
        const double first = Milliseconds(readFirst ? ReadAll : FindAll);
        const double second = Milliseconds(readFirst ? FindAll : ReadAll);
        reads.push_back(readFirst ? first : second);
        finds.push_back(readFirst ? second : first);
        ratios.push_back(reads.back() / finds.back());
    }
    state.counters["reads_ms"] = Median(reads);
    state.counters["finds_ms"] = Median(finds);
    state.counters["ratio"] = Median(ratios);
}

BENCHMARK(Reads)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Finds)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Ratio)->Iterations(20)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
