// Result reader reads on generated files, each beside its reference measured
// in the same run:
// - 50 series of an hourly report file with 500 series and 8760 hours, beside
//   one read of the whole file (aim: within 3 times);
// - one single result of a cached summary report file of 100,000 records,
//   beside one pass over its records (aim: at most 2 passes);
// - a multiple result of 100 entries, with its listing file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "result-reader/OstrelApp.h"
#include "tools/result-files/ResultFiles.h"

namespace {

using namespace resultfiles;

constexpr int kHourlySeries = 500;
constexpr int kRequestedSeries = 50;
constexpr int kReports = 20;
constexpr int kInstancesPerReport = 100;
constexpr int kDataPerInstance = 47;  // with header, title and end: 100,000 records

struct Files {
    std::string folder;
    std::string base;
    ostrel::COstrelApp app;

    Files() {
        folder = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        base = folder + "/proj";
        if (chdir(folder.c_str()) != 0) std::abort();
        // The slash is added only after base is formed, so folder ends in a slash while base has a
        // single one before "proj". The reads are given both in this form.
        folder += "/";
        app.settings.retryWaitMs = 0;

        HourlyReport items;
        // All 500 series share 5001 and differ in their item names, by which the requests pick
        // them.
        for (int i = 0; i < kHourlySeries; ++i) items.push_back({"ITEM " + std::to_string(i), 5001, {1}});
        WriteBytes(base + ".lin", HourlyFileBytes(2011, {items}, SampleValue));

        std::vector<ListEntry> list;
        SummaryFile summary("1.0");
        int uid = 0;
        // All headers come before the first title. The numbering restarts for the second pair of
        // loops, so each instance meets its header's uid again: r = 2 and k = 5 give 206 both
        // times.
        for (int r = 0; r < kReports; ++r)
            for (int k = 0; k < kInstancesPerReport; ++k) summary.Header(++uid, 1001 + r);
        uid = 0;
        for (int r = 0; r < kReports; ++r) {
            // Report 1003 is listed under result 1003001, the form in which the benchmarks ask for
            // it.
            list.push_back({(1001 + r) * 1000 + 1, {1001 + r, 0, 10, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2001}});
            for (int k = 0; k < kInstancesPerReport; ++k) {
                summary.Title(++uid, "ZONE " + std::to_string(k));
                // Only the last of the 47 data records carries 10, a number also found in the list
                // entry; the 46 before it carry 11. The value is the uid, so it differs from
                // instance to instance.
                for (int d = 0; d < kDataPerInstance; ++d)
                    summary.Data(uid, d == kDataPerInstance - 1 ? 10 : 11, {SummaryFile::RealWord(float(uid))});
                summary.End(uid);
            }
        }
        WriteBytes(folder + "NHRList.txt", ReportListText(list));
        WriteBytes(base + ".lrp", summary.Bytes());
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

// One set of files serves all the benchmarks, written on the first call and removed at exit. The
// application object inside it, with its summary cache, is shared as well.
Files& Shared() {
    static Files files;
    return files;
}

void BM_MultipleHourly50Of500(benchmark::State& state) {
    Files& f = Shared();
    std::vector<HourlySeriesKey> keys(kRequestedSeries);
    for (int i = 0; i < kRequestedSeries; ++i) {
        keys[static_cast<size_t>(i)] = {5001, 1, 0, {}};
        // Every tenth series is asked for, ITEM 0 to ITEM 490, so the requests spread over the
        // whole file instead of its start.
        std::string name = "ITEM " + std::to_string(i * (kHourlySeries / kRequestedSeries));
        // The key was zeroed above and at most 39 characters are copied, so the bytes after the
        // name stay zero.
        std::strncpy(keys[static_cast<size_t>(i)].componentName, name.c_str(), 39);
    }
    std::vector<float> values(static_cast<size_t>(kRequestedSeries) * 8760);
    for (auto _ : state) {
        int n = f.app.ReadMultipleHourlyResult(f.folder.c_str(), f.base.c_str(), 3, values.data(),
                                               static_cast<int>(values.size()), kRequestedSeries, keys.data(), nullptr,
                                               nullptr, nullptr);
        if (n != static_cast<int>(values.size())) state.SkipWithError("hourly read failed");
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_WholeHourlyFileRead(benchmark::State& state) {
    Files& f = Shared();
    std::string path = f.base + ".lin";
    std::vector<char> bytes(std::filesystem::file_size(path));
    for (auto _ : state) {
        // Opening and closing count towards the time, while the buffer is allocated once, before
        // the loop.
        FILE* in = std::fopen(path.c_str(), "rb");
        size_t n = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        if (n != bytes.size()) state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_SingleResultOfCachedSummary(benchmark::State& state) {
    Files& f = Shared();
    float value = 0;
    int call = 0;
    for (auto _ : state) {
        int report = 1001 + call % kReports;
        // 7 shares no factor with 100, so 100 calls in a row reach all 100 zones. Call 3 asks
        // report 1004 for "ZONE 21".
        std::string key = "ZONE " + std::to_string(call * 7 % kInstancesPerReport);
        ++call;
        if (f.app.GetSingleResult(f.folder.c_str(), f.base.c_str(), report * 1000 + 1, &value, 1, key.c_str(),
                                  nullptr) != 1)
            state.SkipWithError("summary read failed");
        benchmark::DoNotOptimize(value);
    }
}

void BM_OnePassOverSummaryRecords(benchmark::State& state) {
    Files& f = Shared();
    float value = 0;
    // The read and the load come before the loop and use the application's own settings and cache,
    // so that only the walk over the records is timed.
    f.app.GetSingleResult(f.folder.c_str(), f.base.c_str(), 1001001, &value, 1, "ZONE 0", nullptr);
    const ostrel::CNhrFile* file = ostrel::LoadSummaryReportFile(f.app.settings, f.app.summaryCache, f.base + ".lrp");
    for (auto _ : state) {
        long sum = 0;
        for (const ostrel::SummaryRecord& r : file->records) sum += r.word3 + r.Length();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = static_cast<double>(file->records.size());
}

void BM_MultipleResult100Entries(benchmark::State& state) {
    Files& f = Shared();
    std::vector<ResultRequestEntry> entries(100);
    for (int i = 0; i < 100; ++i) {
        ResultRequestEntry& e = entries[static_cast<size_t>(i)];
        e = {};
        // Entry 45 asks for result 1006001 and "ZONE 45": the reports repeat after 20 entries, the
        // zones do not repeat.
        e.resultId = (1001 + i % kReports) * 1000 + 1;
        std::string key = "ZONE " + std::to_string(i);
        std::strncpy(e.keyName, key.c_str(), 39);
    }
    std::vector<float> values(100);
    for (auto _ : state) {
        if (f.app.GetMultipleResult(f.folder.c_str(), f.base.c_str(), 0, values.data(), 100, 100, entries.data()) !=
            100)
            state.SkipWithError("multiple read failed");
        benchmark::DoNotOptimize(values.data());
    }
}

BENCHMARK(BM_MultipleHourly50Of500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeHourlyFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleResultOfCachedSummary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnePassOverSummaryRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultipleResult100Entries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
