// Writing synthetic buildings of 1,000, 4,000 and 16,000 components (spaces
// with a wall each, loops each naming a pump) as an input file, beside
// writing the same bytes with stdio; and building the plant model over 2,000
// loops and 2,000 pumps. Aims: at most about 2.5 times more time per doubling
// of components, within 20 times of the plain write at 16,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/BenchSupport.h"
#include "keyword-reader/Pallit.h"
#include "language-extension/Tolvane.h"
#include "language-extension/VexlPlant.h"
#include "outside/cantrel/CantrelStandIn.h"
#include "tools/keyword-file/KeywordFile.h"

namespace {

// Made on first use, removed at exit.
const std::string& Folder() {
    static const bench_support::TempFolder folder("tolvane-writer-bench");
    if (folder.Path().empty()) std::abort();
    return folder.Path();
}

// components / 4 each of spaces, walls, pumps and loops.
void LoadBuilding(int components) {
    const std::string key = Folder() + "/vexl.bin", building = Folder() + "/building.txt";
    if (!keyfile::WriteKeyFile(key, keyfile::FixtureVocabulary())) std::abort();
    std::ofstream out(building);
    const int n = components / 4;
    for (int i = 0; i < n; ++i) {
        out << "COMPONENT SPACE \"S" << i << "\"\n  X = " << i << "\n";
        out << "COMPONENT EXTERIOR-WALL \"W" << i << "\"\n  PARENT = \"S" << i << "\"\n  HEIGHT = 3\n";
        out << "COMPONENT PUMP \"P" << i << "\"\n  FLOW = 12.5\n";
        out << "COMPONENT CIRCULATION-LOOP \"L" << i << "\"\n  TYPE = " << (i % 2 ? "HW" : "CHW")
            << "\n  SUBTYPE = PRIMARY\n  LOOP-PUMP = \"P" << i << "\"\n  PROCESS-LOAD = 1 2 3\n";
    }
    out.close();
    std::ofstream(Folder() + "/Tolvane.INI")
        << "[CommandOrder]\nMaxCommand=4\nCommand1=SPACE\nCommand2=PUMP\nCommand3=CIRCULATION-LOOP\n"
           "Command4=linefeed\n[Parent-Child]\nSPACE=EXTERIOR-WALL\n[Children]\nMaxChild=1\nChild1=EXTERIOR-WALL\n";
    if (!CantrelStandIn_Load(key.c_str(), building.c_str()) || !Tolvane_Init(Folder() + "/Tolvane.INI")) std::abort();
    LoadVexlKeyFile(key.c_str(), "bench", (Folder() + "/vexl.cache").c_str());
}

void Writer(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    const std::string path = Folder() + "/out.inp";
    for (auto _ : state)
        if (!WriteVexlToFile(path.c_str(), 0, 0)) std::abort();
    state.SetComplexityN(state.range(0));
}

// The same bytes through stdio.
void PlainWrite(benchmark::State& state) {
    LoadBuilding(static_cast<int>(state.range(0)));
    const std::string path = Folder() + "/out.inp", copy = Folder() + "/plain.inp";
    if (!WriteVexlToFile(path.c_str(), 0, 0)) std::abort();
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    const std::string text = bytes.str();
    for (auto _ : state) {
        FILE* f = std::fopen(copy.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) std::abort();
    }
}

void PlantInit(benchmark::State& state) {
    LoadBuilding(4 * static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CVexlPlant plant;
        benchmark::DoNotOptimize(plant.m_equipment.size());
    }
}

BENCHMARK(Writer)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWrite)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlantInit)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
