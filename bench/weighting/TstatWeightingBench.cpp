// The thermostat weighting of one run's five result files (the sample's
// generated files: 8760 hourly rows, 11 texts and 158 values of run case)
// into its weighted file, per result file, beside reading the same files
// whole and parsing every number in them with std::from_chars. Both are
// timed back to back in every round. Aim: at most 2 times the reference.
//
//   weighting_tstat_bench [rounds]   (30 by default)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controller/results/CSVOutputFile.h"
#include "controller/weighting/TstatWeighter.h"
#include "platform/Paths.h"
#include "tools/results-library/ResultsLibrary.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the file whole and adds up every number in it (fields that do not
// start a number count 0); the sum keeps the work from being dropped.
double ReadAndParse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double sum = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        double value = 0;
        const auto [next, ec] = std::from_chars(p, end, value);
        if (ec == std::errc()) sum += value;
        p = next;
        while (p < end && *p != ',' && *p != '\n') ++p;
        ++p;
    }
    return sum;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 1000) : 30;
    std::string folder = (fs::temp_directory_path() / "tstat-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;

    // Five variants of one run, as the engine leaves them, in one folder.
    const std::string pattern = "SFM-w03-v75-hAC-t%s-cMsr-mRE-Appl-EffCW";
    auto runID = [&](const std::string& code) {
        std::string id = pattern;
        return id.replace(id.find("%s"), 2, code);
    };
    std::vector<std::string> ids, files;
    for (int k = 1; k <= 5; ++k) ids.push_back(runID(std::to_string(k)));
    const std::string library = folder + "/library";
    if (!sample_workspace::WriteResultsLibrary(library, ids)) return 1;
    for (const std::string& id : ids) {
        files.push_back(plat::JoinPath(folder, id + ".csv"));
        fs::copy_file(plat::JoinPath(results_library::RunFolder(library, id), results_library::ResultFileName(id)),
                      files.back());
    }
    std::ofstream(folder + "/Tresk08_ResTstatWtg.csv", std::ios::binary) << sample_workspace::TstatWeightTableText();
    const std::string weighted = plat::JoinPath(folder, runID("Wt") + ".csv");

    CTstatWeighter weighter(folder);
    std::vector<double> weighting, reference, ratios, reading;
    double sink = 0;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        if (!weighter.WeightCombinedTstatFilesIntoCombinedWeightedFile(weighted, nullptr, 5, 1, 1.0, 1.0, 3)) {
            std::fprintf(stderr, "weighting_tstat_bench: the weighting failed in %s\n", folder.c_str());
            return 1;
        }
        weighting.push_back(MsSince(start) / 5);
        start = Clock::now();
        for (const std::string& file : files) sink += ReadAndParse(file);
        reference.push_back(MsSince(start) / 5);
        ratios.push_back(weighting.back() / reference.back());
        // The weighting's own read of the same files, for the split.
        start = Clock::now();
        for (const std::string& file : files) {
            CCSVCombinedOutputFile result(plat::FileNameOf(file), folder, 1);
            if (!result.ReadCSVFile(file, nullptr)) return 1;
        }
        reading.push_back(MsSince(start) / 5);
    }
    std::printf("result file: %.0f KB, %d rounds (sum %g)\n", static_cast<double>(fs::file_size(files[0])) / 1024,
                rounds, sink);
    std::printf("thermostat weighting per result file: %8.2f ms\n", Median(weighting));
    std::printf("  of which its reading of the file:   %8.2f ms\n", Median(reading));
    std::printf("whole read + from_chars per file:     %8.2f ms\n", Median(reference));
    std::printf("ratio: median %.2f, range %.2f-%.2f (aim: at most 2)\n", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    fs::remove_all(folder);
    return 0;
}
