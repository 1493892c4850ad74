// The duplicate-component registries over one large conversion: 10^4 distinct
// day schedules, the same 10^4 again (each found equal), and 10^5 alias
// look-ups of annual schedules, beside inserting and finding the same records
// in a std::unordered_map keyed on the keys and the rounded values, measured
// in the same run (aim: the "ratio" counter at most 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "wizard-converter/core/DuplicateComponents.h"

namespace {

// DayValues() has 24 starts x 12 lengths x 35 levels = 10,080 different days. Above that number
// days would repeat within the first pass and no longer be distinct.
constexpr int kSchedules = 10000;
constexpr int kAnnual = 1000;
constexpr int kAliasLookUps = 100000;

// Occupancy-like days: a plateau of one level over part of the day. Days that
// differ only in where the plateau starts have equal sums.
std::array<float, 24> DayValues(int n) {
    // For n = 1000 the start is 16, the length 41 % 12 + 1 = 6 and the level 0.3 + 0.02 * 3 =
    // 0.36, so hours 16 to 21 hold 0.36 and the others 0.05.
    const int start = n % 24, length = (n / 24) % 12 + 1;
    const float level = 0.3f + 0.02f * static_cast<float>((n / 288) % 35);
    std::array<float, 24> v;
    // Adding 24 keeps the left side of % from going negative, which lets a plateau run past
    // midnight: start 22 and length 4 cover hours 22, 23, 0 and 1.
    for (int h = 0; h < 24; ++h) v[h] = (h - start + 24) % 24 < length ? level : 0.05f;
    return v;
}

struct Workload {
    std::vector<std::array<float, 24>> days;
    std::vector<std::string> dayNames, aliasQueries;
    Workload() {
        for (int n = 0; n < kSchedules; ++n) {
            days.push_back(DayValues(n));
            dayNames.push_back("Day Sch " + std::to_string(n));
        }
        // Every fourth query is a name that was never registered, so 75,000 look-ups hit and
        // 25,000 miss.
        for (int i = 0; i < kAliasLookUps; ++i)
            aliasQueries.push_back(i % 4 == 3 ? "Unknown " + std::to_string(i) : "Ann Alias " + std::to_string(i % kAnnual));
    }
};
// Built on the first call and then shared, so both sides work on identical records.
const Workload& Work() {
    static const Workload w;
    return w;
}

// One conversion's registries, as the writers hold them.
CDuplicateComponentArray_AnnSched g_annual;
// Emptied and refilled by each Registries() run, whereas g_annual is filled once by
// PrepareAnnual() and then only looked up.
CDuplicateComponentArray_DaySched g_days;

// Each schedule is entered twice with equal contents under two names, the second being the alias
// looked up later. The week name differs for each i, which keeps the schedules apart from one
// another.
void PrepareAnnual() {
    g_annual.DeleteContents();
    const std::vector<int> months{12}, days{31};
    for (int i = 0; i < kAnnual; ++i) {
        const std::vector<std::string> weeks{"Wk " + std::to_string(i)};
        std::string name = "Ann " + std::to_string(i), alias = "Ann Alias " + std::to_string(i);
        g_annual.FindOrAdd(name, 0, 0, "FRACTION", weeks, months, days, 1);
        g_annual.FindOrAdd(alias, 0, 0, "FRACTION", weeks, months, days, 1);
    }
}

long Registries() {
    const Workload& w = Work();
    // Without this the days of the previous run would already be found in the first pass, and the
    // count would no longer match HashMap().
    g_days.DeleteContents();
    long found = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < kSchedules; ++n) {
            std::string name = w.dayNames[static_cast<std::size_t>(n)];
            found += g_days.FindOrAdd(name, 0, 0, w.days[static_cast<std::size_t>(n)]);
        }
    for (const std::string& q : w.aliasQueries) {
        std::string name = q;
        found += g_annual.LookUpAlias(name) ? 1 : 0;
    }
    return found;
}

std::unordered_map<std::string, std::string> g_aliasMap;

void PrepareMapAliases() {
    g_aliasMap.clear();
    for (int i = 0; i < kAnnual; ++i) g_aliasMap.emplace("Ann Alias " + std::to_string(i), "Ann " + std::to_string(i));
}

// Does the work of Registries() with plain maps. The day map is local, so each run starts empty;
// the result is 10,000 repeated days plus 75,000 alias hits, 85,000 in all.
long HashMap() {
    const Workload& w = Work();
    std::unordered_map<std::string, std::string> days;
    long found = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < kSchedules; ++n) {
            std::string key(2 * sizeof(int) + 24 * sizeof(std::int32_t), '\0');
            const int keys[2] = {0, 0};
            std::memcpy(key.data(), keys, sizeof keys);
            for (int h = 0; h < 24; ++h) {
                // Rounding to four decimals makes the key exact bytes: 0.32 becomes 3200 and 0.05
                // becomes 500. The levels lie 200 units apart, so different days keep different
                // keys.
                const auto r = static_cast<std::int32_t>(std::lround(w.days[static_cast<std::size_t>(n)][h] * 1e4));
                std::memcpy(key.data() + sizeof keys + h * sizeof r, &r, sizeof r);
            }
            std::string name = w.dayNames[static_cast<std::size_t>(n)];
            // On a repeated key emplace leaves the map as it is and returns the first entry, whose
            // name then replaces the caller's.
            auto [it, fresh] = days.emplace(std::move(key), name);
            if (!fresh) {
                name = it->second;
                ++found;
            }
        }
    for (const std::string& q : w.aliasQueries) {
        std::string name = q;
        if (auto it = g_aliasMap.find(name); it != g_aliasMap.end()) {
            name = it->second;
            ++found;
        }
    }
    return found;
}

double Milliseconds(long (*run)()) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy, so sorting leaves the caller's rounds in order. It needs at least one value; for
// an even count it returns the upper middle one, the 16th of 30.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Registry(benchmark::State& state) {
    PrepareAnnual();
    for (auto _ : state) benchmark::DoNotOptimize(Registries());
}

void Map(benchmark::State& state) {
    PrepareMapAliases();
    for (auto _ : state) benchmark::DoNotOptimize(HashMap());
}

// Both back to back in every round, alternating which goes first.
void Ratio(benchmark::State& state) {
    PrepareAnnual();
    PrepareMapAliases();
    // Both sides must find the same number of records, or the times would compare different work.
    // These calls also build the shared workload before the first timed round.
    if (Registries() != HashMap()) std::abort();
    std::vector<double> registry, map, ratios;
    for (auto _ : state) {
        // The parity of the rounds done so far picks the order, so over 30 rounds each side goes
        // first 15 times.
        const bool registryFirst = ratios.size() % 2 == 0;
        const double first = Milliseconds(registryFirst ? Registries : HashMap);
        const double second = Milliseconds(registryFirst ? HashMap : Registries);
        registry.push_back(registryFirst ? first : second);
        map.push_back(registryFirst ? second : first);
        ratios.push_back(registry.back() / map.back());
    }
    state.counters["registry_ms"] = Median(registry);
    state.counters["map_ms"] = Median(map);
    // The median of the per-round ratios, which may differ from the ratio of the two medians
    // above.
    state.counters["ratio"] = Median(ratios);
}

BENCHMARK(Registry)->Unit(benchmark::kMillisecond);
BENCHMARK(Map)->Unit(benchmark::kMillisecond);
BENCHMARK(Ratio)->Iterations(30)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
