// Load shapes per second for format+zip and for unzip+parse of 8760-value
// shapes, beside zlib's own deflate and inflate of the same bytes. At the end
// the round trip is set against zlib's: the goal is at most 1.5 times.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "controller/results/Global.h"
#include "controller/results/LoadShape.h"
#include "platform/zip/Zip.h"

namespace {

LoadShapeInputData MakeShape() {
    LoadShapeInputData data;
    const char* labels[] = {"2008 Tresk Hourly Impacts", "", "Tresk Impact ID", "T08-OfL-CZ12"};
    for (int n = 1; n <= 4; ++n) data.Text(n) = labels[n - 1];
    for (int n = 5; n <= 25; ++n) data.Text(n) = "label" + std::to_string(n);
    double sum = 0;
    for (int h = 0; h < kHoursPerYear; ++h) {
        // A daily and a yearly wave around 1. The year holds 365 whole days, so both waves sum to
        // about zero and the total ends near 8760. The lowest value is -0.1, at hour 6570, where
        // both are at their bottom. Dividing by the total then makes the values add up to 1.
        const double v = 1.0 + 0.8 * std::sin(h * 2 * M_PI / 24) + 0.3 * std::sin(h * 2 * M_PI / 8760);
        data.dHourlyData.push_back(v);
        sum += v;
    }
    for (double& v : data.dHourlyData) v /= sum;
    return data;
}

const LoadShapeInputData& Shape() {
    static const LoadShapeInputData shape = MakeShape();
    return shape;
}
// Image and Deflated are both made from this one text, so the zip functions and plain zlib work on
// the same bytes.
const std::string& Text() {
    static const std::string text = FormatLoadShapeBlobText(Shape());
    return text;
}
const std::string& Image() {
    static const std::string image = [] {
        std::string out;
        plat::BuildSingleEntryZip("T08-OfL-CZ12.hourly.csv", Text(), plat::kZipDefaultLevel, out);
        return out;
    }();
    return image;
}
const std::string& Deflated() {
    static const std::string deflated = [] {
        // compressBound gives the worst case; compress2 puts the real length into size, and resize
        // cuts off the rest.
        uLongf size = compressBound(Text().size());
        std::string out(size, '\0');
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Text().data()),
                  Text().size(), plat::kZipDefaultLevel);
        out.resize(size);
        return out;
    }();
    return deflated;
}

void BM_FormatAndZip(benchmark::State& state) {
    std::string image;
    for (auto _ : state) {
        std::string text = FormatLoadShapeBlobText(Shape());
        plat::BuildSingleEntryZip("T08-OfL-CZ12.hourly.csv", text, plat::kZipDefaultLevel, image);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_UnzipAndParse(benchmark::State& state) {
    LoadShapeInputData data;
    for (auto _ : state) {
        CZipAutoBuffer entry;
        plat::ExtractFirstZipEntry(Image().data(), Image().size(), entry);
        // Read before the call, since the entry could already be moved from by the time another
        // argument is evaluated.
        const unsigned size = static_cast<unsigned>(entry.size());
        CGlobal::ParseBlob(std::move(entry), size, &data, nullptr, 0);
        benchmark::DoNotOptimize(data.dHourlyData.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ZlibDeflate(benchmark::State& state) {
    std::string out(compressBound(Text().size()), '\0');
    for (auto _ : state) {
        // Capacity on the way in and length on the way out, so it is set again in each pass;
        // otherwise the second pass would take the compressed length of the first for the room in
        // the buffer.
        uLongf size = out.size();
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Text().data()),
                  Text().size(), plat::kZipDefaultLevel);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ZlibInflate(benchmark::State& state) {
    // uncompress needs a buffer with room for the whole result, so the known length of the text is
    // used.
    std::string out(Text().size(), '\0');
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Deflated().data()),
                   Deflated().size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FormatAndZip);
BENCHMARK(BM_UnzipAndParse);
BENCHMARK(BM_ZlibDeflate);
BENCHMARK(BM_ZlibInflate);

// Keeps each benchmark's time per load shape for the closing comparison.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual table first, then keeps real time over iterations, in seconds: 0.5 s over
    // 1000 iterations is stored as 0.0005. Aggregate rows are passed over, and with repetitions
    // the last one stays.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds_[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    // A benchmark that did not run, for instance because of a filter, gives 0; main prints no
    // comparison when either sum is 0.
    double Time(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions. 300 and 200 us against 250 and 100 us come to
    // 500 / 350, or 1.43 times.
    const double ours = reporter.Time("BM_FormatAndZip") + reporter.Time("BM_UnzipAndParse");
    const double zlib = reporter.Time("BM_ZlibDeflate") + reporter.Time("BM_ZlibInflate");
    if (ours > 0 && zlib > 0)
        std::printf(
            "text %zu bytes, image %zu bytes; round trip %.1f us, zlib %.1f us: "
            "%.2f times zlib (goal: at most 1.50)\n",
            Text().size(), Image().size(), ours * 1e6, zlib * 1e6, ours / zlib);
    benchmark::Shutdown();
    return 0;
}
