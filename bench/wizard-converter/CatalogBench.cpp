// Loading the wizard id catalog (29 components and 1,493 properties looked up
// by name in the database stand-in) beside 1,522 std::unordered_map finds of
// the same names, both in every round. Aim: at most 3 times the finds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"

namespace {

// The catalog's names as the lookups pass them: components by name,
// properties as "<component id>.<name>".
std::vector<std::string> CatalogNames() {
    std::vector<std::string> names;
#define WIZ_COMPONENT(component) names.push_back(#component);
#define WIZ_PROPERTY(component, member, name) names.push_back(#component "." name);
#include "wizard-converter/core/WizardCatalog.inc"
#undef WIZ_COMPONENT
#undef WIZ_PROPERTY
    return names;
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Ratio(benchmark::State& state) {
    if (!NorvikStandIn_LoadText("", "bench.nvk")) std::abort();
    const std::vector<std::string> names = CatalogNames();
    std::unordered_map<std::string, int> map;
    for (const std::string& name : names) map.emplace(name, static_cast<int>(map.size()) + 1);
    std::vector<double> loadTimes, findTimes;
    for (auto _ : state) {
        std::string message;
        loadTimes.push_back(Seconds([&] {
            if (!LoadNorvikDatabaseIDs(message)) std::abort();
        }));
        long sum = 0;
        findTimes.push_back(Seconds([&] {
            for (const std::string& name : names) sum += map.find(name)->second;
        }));
        benchmark::DoNotOptimize(sum);
    }
    state.counters["load_us"] = Median(loadTimes) * 1e6;
    state.counters["finds_us"] = Median(findTimes) * 1e6;
    state.counters["ratio"] = Median(loadTimes) / Median(findTimes);
}

BENCHMARK(Ratio)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
