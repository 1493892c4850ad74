// Fetching every window's vertex list one by one (the object count, then each
// object by number, every call walking from the first component) at 1,000 and
// 4,000 windows, beside one pass that lists the references and slots and
// fetches each list by reference. Aim: within 3 times at 4,000 windows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/TypedArrays.h"
#include "keyword-reader/Pallit.h"
#include "language-extension/Tolvane.h"
#include "outside/cantrel/CantrelStandIn.h"
#include "tools/keyword-file/KeywordFile.h"

namespace {

constexpr int kWindowType = 12;

// A space, a wall and the windows, each window with lists at slots 0 and 1.
void LoadBuilding(int windows) {
    static std::string folder;
    if (folder.empty()) {
        folder = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
    }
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

void OneByOne(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int n = VexlExt_GetNumObjects(kWindowType);
        std::int64_t vertices = 0;
        for (int i = 0; i < n; ++i) {
            int reference = 0;
            if (const int* list = VexlExt_GetGeometry(kWindowType, i, &reference)) vertices += list[0];
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.SetComplexityN(state.range(0));
}

void OnePass(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CLongArray references, slots;
        const int n = VexlExt_GetGeometryRefsAndOffsets(kWindowType, &references, &slots, 0);
        std::int64_t vertices = 0;
        for (int i = 0; i < n; ++i)
            if (const int* list = VexlExt_GetGeometryByRefIdx(kWindowType, references.m_pData[i], slots.m_pData[i]))
                vertices += list[0];
        benchmark::DoNotOptimize(vertices);
    }
}

BENCHMARK(OneByOne)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePass)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
