// Wall time of quiet runs of the load-shape processor on generated inputs,
// beside the time of copying the same two input files with cp in the same
// run. Aim: a quiet run takes no more than ten times the copy.
//
//   curvato_bench [runs]   (200 by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds that one run of argv took; negative when it failed.
double TimeRun(const std::vector<std::string>& argv, const std::string& folder) {
    const auto start = Clock::now();
    const auto result = plat::RunProcess(argv, folder, 60000);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return result.exited && result.exitCode == 0 ? ms : -1.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::string folder = (std::filesystem::temp_directory_path() / "curvato-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("curvato_bench: temporary folder");
        return 1;
    }

    // The processor's folder, as the controller prepares it: settings beside
    // the program, relative paths, the inputs under data/.
    loadshape_inputs::WorkspaceOptions options;
    options.absolutePaths = false;
    const auto workspace = loadshape_inputs::WriteWorkspace(folder, options);
    const std::string program = folder + "/Curvato";
    std::filesystem::copy_file(CURVATO_PROGRAM, program);
    std::vector<std::string> run{program};
    run.insert(run.end(), workspace.values.begin(), workspace.values.end());
    const std::vector<std::string> copy{"cp", workspace.dataRoot + workspace.values[5],
                                        workspace.dataRoot + workspace.values[6], folder + "/Logs/"};

    std::vector<double> runTimes, copyTimes;
    for (int i = 0; i < runs; ++i) {
        const double r = TimeRun(run, folder);
        const double c = TimeRun(copy, folder);
        if (r < 0 || c < 0) {
            std::fprintf(stderr, "curvato_bench: run %d failed (see %s/Logs)\n", i + 1, folder.c_str());
            return 1;
        }
        runTimes.push_back(r);
        copyTimes.push_back(c);
    }
    const double runMedian = Median(runTimes), copyMedian = Median(copyTimes);
    std::printf("quiet runs: %d\n", runs);
    std::printf("median quiet run:        %8.2f ms\n", runMedian);
    std::printf("median cp of the inputs: %8.2f ms\n", copyMedian);
    std::printf("ratio:                   %8.2f (aim: at most 10)\n", runMedian / copyMedian);

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
