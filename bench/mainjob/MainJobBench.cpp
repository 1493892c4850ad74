// The main job ("Run Whole Process" with the store, then the impact
// weighting) on sample workspaces of 1, 4 and 16 copies of the sample
// measure, in a fresh process per run as the program runs it. Reports the
// time per impact of the main run and of the weighting, the main run again
// one pass at a time (engine runs, thermostat weighting, processor runs,
// folder copies, store load), and cp -r of the files the job wrote as the
// floor. With --reference <build folder> the same program of another build
// runs beside this one in every round, and the ratios are this one's times
// over the reference's.
//
//   mainjob_bench [--rounds R] [--sizes 1,4,16] [--reference <build folder>] [--keep]
//
// The program runs itself as the workspace's "Kestrun" (the controller reads
// its lists beside the executable): mainjob_bench --job <whole|phases>
// <workspace> <timings file>.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "controller/results/Global.h"
#include "controller/runs/AnalysisController.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tools/sample-run-main/MainJob.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The table name is pasted into the statement as it stands, so pass literal names as Job does. The
// count comes back as text; if that text stays empty, atoi makes it 0.
int CountRows(CAnalysisController& controller, const char* table) {
    std::string count;
    controller.m_pGlobal->m_store->executeSQLStatement(std::string("SELECT COUNT(*) FROM ") + table, &count);
    return std::atoi(count.c_str());
}

// ------------------------------------------------------------------ the job

// One of the main run's steps alone: the whole process's switches with only
// the named passes on.
struct Passes {
    // Job fills these by position, so a new or moved field needs its five initializer lists
    // changed too.
    bool listAndRun = false, tstat = false, processor = false, copy = false, load = false;
};

// Passes the switches in their fixed order, each step turning on its own group: listAndRun fills
// three of them, tstat and processor two each. The recording objects take the place of the
// window's controls and are dropped on return, so the caller learns only whether the call
// succeeded.
bool RunPasses(CAnalysisController& c, const Passes& p) {
    CRecordingStatusText total, elapsed;
    CRecordingProgressBar progress;
    CRecordingRunList dirList;
    CRecordingParentWnd window;
    // The copy step also needs the controller's own setting for folder copies; with that off, its
    // time is that of a call without copying.
    return c.RunMeasureAnalysis(c.m_strCompletedRunsSearchRootDir, &c.m_LogFile, p.listAndRun, p.listAndRun,
                                p.listAndRun, p.tstat, p.tstat, false, p.processor, p.processor,
                                p.copy && c.m_bCopyOutputDirs, false, &total, &elapsed, &progress, &dirList, &window,
                                true, p.load, false, true);
}

// Runs the job in the workspace and writes "name ms" lines to timings.
int Job(const std::string& mode, const std::string& workspace, const std::string& timings) {
    // Set before the controller is built, so that what it looks up under the user data home is the
    // workspace's and not that of the person running the benchmark.
    setenv("XDG_DATA_HOME", (workspace + "/userdata").c_str(), 1);
    std::vector<std::pair<std::string, double>> times;
    bool ok = true;
    CAnalysisController controller;
    if (!controller.m_pGlobal || !controller.m_pGlobal->m_store) return 3;
    sample_run_main::SelectSample(controller);
    controller.m_iCancelPollPauseMs = 0;
    if (mode == "whole") {
        CRecordingStatusText total, elapsed;
        auto start = Clock::now();
        ok = sample_run_main::RunWholeProcess(controller, total, elapsed);
        times.emplace_back("main", MsSince(start));
    } else {
        // Any mode but "whole" comes here. The batch file is emptied once, before the clock
        // starts, and not between the steps.
        controller.m_BatchFile.ClearRunLines();
        controller.m_BatchFile.DeleteBatchFile();
        // The steps stand in the order in which the data moves, from the engine runs to the store
        // load. The flags follow the field order of Passes, so {false, true, false, false, false}
        // is tstat alone.
        const std::pair<const char*, Passes> steps[] = {{"engine", {true, false, false, false, false}},
                                                        {"tstat", {false, true, false, false, false}},
                                                        {"processor", {false, false, true, false, false}},
                                                        {"copy", {false, false, false, true, false}},
                                                        {"load", {false, false, false, false, true}}};
        for (const auto& [name, passes] : steps) {
            auto start = Clock::now();
            // RunPasses stands left of && so that a step still runs and gets its time after an
            // earlier one failed; the failure stays in ok and shows in the exit code.
            ok = RunPasses(controller, passes) && ok;
            times.emplace_back(name, MsSince(start));
        }
    }
    CRecordingStatusText counts;
    auto start = Clock::now();
    ok = sample_run_main::WeightLoadedImpacts(controller, counts) && ok;
    times.emplace_back("weighting", MsSince(start));
    // From here the values are row counts, not milliseconds. They travel through the same name and
    // value lines, and main tells them apart by these three names.
    times.emplace_back("impacts", CountRows(controller, "annual_sim"));
    times.emplace_back("shapes", CountRows(controller, "hourly_sim"));
    times.emplace_back("weighted", CountRows(controller, "annual_wtd"));
    std::ofstream out(timings);
    for (const auto& [name, value] : times) out << name << ' ' << value << '\n';
    return ok && out ? 0 : 1;
}

// ----------------------------------------------------------------- the driver

struct Build {
    std::string label, folder, program;
};

std::string TempFolder(const char* name) {
    std::string folder = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(folder.data())) return {};
    return folder;
}

// A fresh workspace of count measures for the build's programs.
bool WriteWorkspace(const Build& build, const std::string& folder, int count) {
    sample_workspace::WorkspaceOptions options;
    options.residential = sample_workspace::SampleMeasures(count);
    options.curvatoProgram = build.folder + "/loadshape/Curvato";
    options.storeTemplateDir = build.folder + "/data/Tresk_v3_0";
    options.connectToDatabase = true;
    sample_workspace::Workspace w;
    if (!sample_workspace::WriteWorkspace(folder, options, w)) return false;
    // The processor zips at the level its build ships with.
    const std::string shipped = build.folder + "/loadshape/Curvato.ini";
    if (plat::HasProfileKey(shipped, "zip file", "compression") &&
        !plat::WriteProfileString(plat::JoinPath(w.curvatoDir, "Curvato.ini"), "zip file", "compression",
                                  plat::GetProfileString(shipped, "zip file", "compression", "")))
        return false;
    std::error_code ec;
    // The error_code overloads report a failure instead of throwing. The program is copied only
    // once the library has arrived, so ec still holds the first error at the return.
    fs::copy_file(build.folder + "/outside/engine/libSimvraCOM.so", w.programDir + "/libSimvraCOM.so", ec);
    if (!ec) fs::copy_file(build.program, w.programPath, ec);
    return !ec;
}

// Reading stops at the first entry that is not a name and a number. A file that cannot be opened
// gives an empty map, which main takes as a failed run; a repeated name keeps its last value.
std::map<std::string, double> ReadTimings(const std::string& path) {
    std::map<std::string, double> values;
    std::ifstream in(path);
    std::string name;
    double value = 0;
    while (in >> name >> value) values[name] = value;
    return values;
}

// One run of a mode; empty when it failed.
std::map<std::string, double> RunJob(const Build& build, const std::string& root, int count, const std::string& mode,
                                     bool floor) {
    // For example "this-whole-4" under the root. Each round uses the same names, so the folder of
    // the round before is deleted first and the job starts on an unused workspace.
    const std::string folder = root + "/" + build.label + "-" + mode + "-" + std::to_string(count);
    fs::remove_all(folder);
    if (!WriteWorkspace(build, folder, count)) return {};
    const std::string timings = folder + "/timings.txt";
    const auto result = plat::RunProcess({folder + "/program/Kestrun", "--job", mode, folder, timings}, folder,
                                         30 * 60 * 1000);
    // The folder is left in place here, and main returns before its own clean-up, so the path in
    // the message can still be looked at.
    if (!result.exited || result.exitCode != 0) {
        std::fprintf(stderr, "mainjob_bench: the %s job of %s at %dx failed (code %d; see %s)\n", mode.c_str(),
                     build.label.c_str(), count, result.exitCode, folder.c_str());
        return {};
    }
    auto values = ReadTimings(timings);
    // The copy is timed after the job because it copies the runs that the job wrote. A failed copy
    // is stored as -1 and does not fail the run.
    if (floor) {
        auto start = Clock::now();
        const auto copy = plat::RunProcess({"cp", "-r", folder + "/runs", folder + "/runs-copy"}, folder, 600000);
        values["cp"] = copy.exited && copy.exitCode == 0 ? MsSince(start) : -1;
    }
    return values;
}

// Takes a copy because sorting the caller's vector would lose the round order by which main pairs
// the builds. {3, 1, 2} gives 2, {1, 2, 3, 4} gives 2.5, and no values give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Range(const std::vector<double>& v) {
    if (v.empty()) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f-%.2f", *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && !std::strcmp(argv[1], "--job")) return Job(argv[2], argv[3], argv[4]);

    int rounds = 3;
    std::vector<int> sizes{1, 4, 16};
    std::vector<Build> builds{{"this", TRESK_BUILD_DIR, fs::canonical("/proc/self/exe").string()}};
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::clamp(std::atoi(argv[++i]), 1, 100);
        } else if (arg == "--sizes" && i + 1 < argc) {
            sizes.clear();
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');)
                sizes.push_back(std::clamp(std::atoi(n.c_str()), 1, sample_workspace::kMaxSampleMeasures));
        } else if (arg == "--reference" && i + 1 < argc) {
            const std::string folder = fs::absolute(argv[++i]).string();
            // The other build must have its benchmark at this same place, and that program must
            // accept the same --job arguments and write the same timing names.
            builds.push_back({"reference", folder, folder + "/bench/mainjob/mainjob_bench"});
        } else if (arg == "--keep") {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: mainjob_bench [--rounds R] [--sizes 1,4,16] [--reference <build>] [--keep]\n");
            return 2;
        }
    }
    const std::string root = TempFolder("mainjob-bench");
    if (root.empty()) return 1;

    // samples[size][build][name]: one value per round.
    std::map<int, std::map<std::string, std::map<std::string, std::vector<double>>>> samples;
    for (int round = 0; round < rounds; ++round)
        for (int count : sizes)
            for (const Build& build : builds) {
                auto whole = RunJob(build, root, count, "whole", true);
                auto phases = RunJob(build, root, count, "phases", false);
                if (whole.empty() || phases.empty()) return 1;
                auto& s = samples[count][build.label];
                // The main run's impacts divide the pass times too. A count of 0 is raised to 1 to
                // keep the division defined. With 4 impacts, 1200 ms become 300.
                const double impacts = std::max(1.0, whole["impacts"]);
                for (const auto& [name, ms] : whole)
                    s[name].push_back(name == "impacts" || name == "shapes" || name == "weighted" ? ms : ms / impacts);
                // The prefix keeps this mode's weighting apart from the main run's, as both report
                // that name. The counts are already taken from the whole run.
                for (const auto& [name, ms] : phases)
                    if (name != "impacts" && name != "shapes" && name != "weighted")
                        s["pass " + name].push_back(ms / impacts);
                std::fprintf(stderr, "round %d, %2dx, %s: main run %.1f ms per impact\n", round + 1, count,
                             build.label.c_str(), whole["main"] / impacts);
            }

    std::printf("ms per impact, median over %d rounds (range)\n", rounds);
    for (int count : sizes) {
        auto& mine = samples[count]["this"];
        std::printf("\n%dx: %.0f impacts, %.0f load shapes, %.0f weighted impacts\n", count, Median(mine["impacts"]),
                    Median(mine["shapes"]), Median(mine["weighted"]));
        for (const char* name : {"main", "weighting", "pass engine", "pass tstat", "pass processor", "pass copy",
                                 "pass load", "pass weighting", "cp"}) {
            if (!mine.count(name)) continue;
            std::printf("  %-16s %9.2f (%s)", name, Median(mine[name]), Range(mine[name]).c_str());
            if (builds.size() > 1) {
                // Each ratio pairs the two builds within one round, so a slow round weighs on both
                // sides. With 10, 30, 20 here against 10, 10, 20 there, the ratios are 1, 3, 1 and
                // their median is 1, while the medians alone would give 2. Above 1, this build is
                // the slower. Rounds without a positive reference time are left out.
                auto& ref = samples[count]["reference"][name];
                std::vector<double> ratios;
                for (size_t r = 0; r < ref.size() && r < mine[name].size(); ++r)
                    if (ref[r] > 0) ratios.push_back(mine[name][r] / ref[r]);
                std::printf("   reference %9.2f   ratio %.2f (%s)", Median(ref), Median(ratios), Range(ratios).c_str());
            }
            std::printf("\n");
        }
    }
    if (keep)
        std::printf("\nworkspaces kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
    return 0;
}
