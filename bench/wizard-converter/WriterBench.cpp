// The writer core writing an input file of about 12 MB of mixed commands
// (banners, and commands written through their scopes: headers, numeric,
// text and symbol keywords, numeric, integer and text lists, terminators)
// beside std::ofstream writing the same lines with CR LF, both in every
// round. Aim: at most 3 times the plain write. The same lines written
// through the text file alone show its share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"

namespace {

constexpr int kComponents = 20000;  // about 10 MB

const std::string& Folder() {
    static std::string folder;
    if (folder.empty()) {
        folder = (std::filesystem::temp_directory_path() / "fenmark-writer-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
    }
    return folder;
}

void WriteMixed(const std::string& path) {
    std::string messages;
    ConversionContext context;
    CVexlOutputFile file(context, 1, messages);
    if (!file.Open(path, 3)) std::abort();
    std::vector<float> hours(24);
    std::vector<int> counts(12);
    const char* days[] = {"Wkdy Sch", "Wkdy Sch", "Wkdy Sch", "Wkdy Sch", "Wkdy Sch",
                          "Sat Sch",  "Sun Sch",  "Sun Sch",  "Hol Sch",  "Wkdy Sch"};
    for (int c = 0; c < kComponents; ++c) {
        std::string name = "Perim Spc (G.N" + std::to_string(c) + ")";
        if (c % 50 == 0) WriteComponentBanner(file, "SPACE", "ShellWiz", "Tower");
        VexlCommand space(file, "SPACE", name);
        space.Symbol("SHAPE", "POLYGON");
        space.Text("POLYGON", "Space Polygon 12", 2);
        space.Number("AREA", 1250.5f + c);
        space.Number("VOLUME", 12505.25f);
        space.Number("PEOPLE-HEAT-GAIN", 450.0f);
        for (int h = 0; h < 24; ++h) hours[h] = (h < 8 || h > 17) ? 0.05f : 0.9f + 0.001f * (c % 7);
        space.NumberList("VALUES", hours.data(), 24, 1, 3);
        for (int m = 0; m < 12; ++m) counts[m] = c * 12 + m;
        space.IntList("MONTHS", counts.data(), 12);
        space.StringList("DAY-SCHEDULES", days, 10, 2);
    }
    file.Close();
}

std::vector<std::string> ReferenceLines() {
    const std::string path = Folder() + "/reference.inp";
    WriteMixed(path);
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    std::vector<std::string> lines;
    const std::string text = bytes.str();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    if (!out) std::abort();
}

// The same lines through the text file alone: its share of the writer's time.
void WriteTextFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string messages;
    ConversionContext context;
    CVexlOutputFile file(context, 1, messages);
    if (!file.Open(path, 3)) std::abort();
    for (const std::string& line : lines) file.WriteLine(line);
    file.Close();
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

// Both writes back to back in every round, so that the load of the machine
// falls on both alike; the medians and their ratio are reported.
void Ratio(benchmark::State& state) {
    const std::vector<std::string> lines = ReferenceLines();
    const std::string core = Folder() + "/core.inp", plain = Folder() + "/plain.inp";
    const std::string text = Folder() + "/text.inp";
    std::vector<double> coreTimes, plainTimes, textTimes;
    for (auto _ : state) {
        coreTimes.push_back(Seconds([&] { WriteMixed(core); }));
        plainTimes.push_back(Seconds([&] { WriteLines(plain, lines); }));
        textTimes.push_back(Seconds([&] { WriteTextFile(text, lines); }));
    }
    if (std::filesystem::file_size(core) != std::filesystem::file_size(plain)) std::abort();
    state.counters["core_ms"] = Median(coreTimes) * 1000;
    state.counters["ofstream_ms"] = Median(plainTimes) * 1000;
    state.counters["textfile_ms"] = Median(textTimes) * 1000;
    state.counters["ratio"] = Median(coreTimes) / Median(plainTimes);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(core)) / 1e6;
}

BENCHMARK(Ratio)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
}
