// Whole conversions through the host program's code (libFenmark.so loaded
// with dlopen) of the reference building scaled up: copies of its shell on a
// grid, each with its own name prefix and its own copy of the reference
// system, F floors and G zone groups. Every conversion must answer 1 with no
// message. Per size: the time per MB of output beside std::ofstream writing
// the same bytes (aim: at most 6 times), and the peak RSS of the host program
// converting it (aim for 80 shells x 40 floors x 5 zone groups: 45 MiB);
// then duplicate prevention on beside off (aim 1.5) and ten times the shells
// (aim 12). Six rounds, the sides of each round back to back; median and
// maximum of the per-round ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "outside/norvik/NorvikStandIn.h"
#include "tools/wizard-convert/WizardConvert.h"

extern char** environ;

namespace {

using bench_support::Max;
using bench_support::Median;

struct Scale {
    int shells;
    int floors;
    int zoneGroups;
    bool preventDuplicates = true;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool StartsWith(const std::string& line, const char* key) { return line.rfind(key, 0) == 0; }

// The reference fixture's objects: the lines of each "OBJECT" block, the
// comment lines before the first dropped.
std::vector<std::vector<std::string>> Objects(const std::string& fixture) {
    std::vector<std::vector<std::string>> objects;
    std::istringstream in(fixture);
    for (std::string line; std::getline(in, line);) {
        if (StartsWith(line, "OBJECT ")) objects.emplace_back();
        if (!objects.empty()) objects.back().push_back(line);
    }
    return objects;
}

// Zone column areas of the reference zoning (RECT 150 x 100, 15 ft
// perimeter): south, east, north, west, core.
constexpr double kColumnArea[5] = {2025, 1275, 2025, 1275, 8400};

// Floor kind 0 ground, 1 middle, 2 top: the zone group of a column.
int GroupOf(int kind, int column, int groups) { return (kind * 5 + column) % groups; }

std::string GroupRefs(int shell, int kind, int groups) {
    std::string refs;
    for (int column = 0; column < 5; ++column)
        refs += " @ZnGrpWiz:\"Shell " + std::to_string(shell + 1) + " Group " +
                std::to_string(GroupOf(kind, column, groups) + 1) + "\"";
    return refs;
}

std::string ScaledReference(const std::string& fixture, const Scale& scale) {
    const std::string prevent = scale.preventDuplicates ? "1" : "0";
    std::ostringstream out;
    std::vector<std::string> shell, system;
    for (const auto& object : Objects(fixture)) {
        if (StartsWith(object[0], "OBJECT ShellWiz")) {
            shell = object;
        } else if (StartsWith(object[0], "OBJECT HVACWiz")) {
            system = object;
        } else {
            for (const std::string& line : object)
                out << (StartsWith(line, "  PreventDupComps =") ? "  PreventDupComps = " + prevent : line) << "\n";
        }
    }
    const int middle = scale.floors - 2;
    for (int s = 0; s < scale.shells; ++s) {
        const std::string number = std::to_string(s + 1), prefix = "B" + number + " ";
        const std::string systemName = "Packaged Units " + number;
        for (const std::string& line : shell) {
            if (StartsWith(line, "  CHILD ")) break;
            if (StartsWith(line, "OBJECT ")) {
                out << "OBJECT ShellWiz \"Office Shell " << number << "\"\n";
            } else if (StartsWith(line, "  Name =")) {
                out << "  Name = \"Office Shell " << number << "\" !\n";
                out << "  BldgX = " << (s % 10) * 200 << "\n  BldgY = " << (s / 10) * 150 << "\n";
            } else if (StartsWith(line, "  NamePrefix =")) {
                out << "  NamePrefix = \"" << prefix << "\"\n";
            } else if (StartsWith(line, "  PreventDupComps =")) {
                out << "  PreventDupComps = " << prevent << "\n";
            } else if (StartsWith(line, "  FlrsAboveGrade =")) {
                out << "  FlrsAboveGrade = " << scale.floors << " !\n";
            } else if (StartsWith(line, "  CalcBldgArea[0] =")) {
                out << "  CalcBldgArea[0] = " << 15000 * scale.floors << " " << 15000 * scale.floors << "\n";
            } else if (StartsWith(line, "  GroundZnGrp[0] =")) {
                out << "  GroundZnGrp[0] =" << GroupRefs(s, 0, scale.zoneGroups) << "\n";
                out << "  MidAboveZnGrp[0] =" << GroupRefs(s, 1, scale.zoneGroups) << "\n";
            } else if (StartsWith(line, "  TopAboveZnGrp[0] =")) {
                out << "  TopAboveZnGrp[0] =" << GroupRefs(s, 2, scale.zoneGroups) << "\n";
            } else {
                out << line << "\n";
            }
        }
        for (int g = 0; g < scale.zoneGroups; ++g) {
            double area = 0;
            for (int column = 0; column < 5; ++column) {
                if (GroupOf(0, column, scale.zoneGroups) == g) area += kColumnArea[column];
                if (GroupOf(1, column, scale.zoneGroups) == g) area += middle * kColumnArea[column];
                if (GroupOf(2, column, scale.zoneGroups) == g) area += kColumnArea[column];
            }
            out << "  CHILD ZnGrpWiz \"Shell " << number << " Group " << g + 1 << "\"\n";
            out << "    UnqShortName = \"G" << g + 1 << "\"\n    TotalArea = " << area
                << "\n    ActAreaPct[0] = 100\n    AssignedSystem = @HVACWiz:\"" << systemName << "\"\n";
        }
        for (const std::string& line : system) {
            if (StartsWith(line, "OBJECT "))
                out << "OBJECT HVACWiz \"" << systemName << "\"\n";
            else if (StartsWith(line, "  Name ="))
                out << "  Name = \"" << systemName << "\" !\n";
            else if (StartsWith(line, "  NamePrefix ="))
                out << "  NamePrefix = \"" << prefix << "\"\n";
            else
                out << line << "\n";
        }
    }
    return out.str();
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The host program converting the building file: its peak RSS in MiB, or -1
// when it did not convert. A child starts with its parent's peak (the kernel
// carries it over the exec), so this runs before the parent converts anything.
double HostPeakMiB(const std::string& building, const std::string& output) {
    const std::string program = WIZARD_CONVERT_PROGRAM;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(building.c_str()),
                            const_cast<char*>(output.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Case {
    std::string name;
    Scale scale;
    bool measureRss;
    std::vector<double> times, plain, ratios, rss;
    std::size_t bytes = 0;
};

// One conversion and the plain write of its bytes; false when it did not
// convert cleanly.
bool Round(Case& c, const std::string& folder, const std::string& fixture) {
    const std::string building = folder + "/building.nvk", output = folder + "/building.inp";
    {
        std::ofstream out(building, std::ios::binary);
        out << ScaledReference(fixture, c.scale);
    }
    if (NorvikStandIn_LoadText(ReadFile(building).c_str(), building.c_str()) != 1) {
        std::fprintf(stderr, "%s: %s\n", c.name.c_str(), NorvikStandIn_LastError());
        return false;
    }
    wizconvert::Conversion conversion;
    conversion.inputFilePath = output;
    wizconvert::ConversionResult result;
    const double ours = Seconds([&] { result = wizconvert::Convert(conversion); });
    if (result.result != 1 || !result.messages.empty()) {
        std::fprintf(stderr, "%s: answered %d %s\n%s\n", c.name.c_str(), result.result, result.loadError.c_str(),
                     result.messages.c_str());
        return false;
    }
    const std::string text = ReadFile(output);
    c.bytes = text.size();
    const double plain = Seconds([&] {
        std::ofstream out(folder + "/plain.inp", std::ios::binary);
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            out.write(text.data() + start, static_cast<std::streamsize>(end + 1 - start));
            start = end + 1;
        }
    });
    c.times.push_back(ours);
    c.plain.push_back(plain);
    c.ratios.push_back(ours / plain);
    return true;
}

// The host program converting the building; false when it did not convert.
bool HostRound(Case& c, const std::string& folder, const std::string& fixture) {
    const std::string building = folder + "/host.nvk";
    {
        std::ofstream out(building, std::ios::binary);
        out << ScaledReference(fixture, c.scale);
    }
    const double rss = HostPeakMiB(building, folder + "/host.inp");
    if (rss < 0) {
        std::fprintf(stderr, "%s: the host program did not convert\n", c.name.c_str());
        return false;
    }
    c.rss.push_back(rss);
    return true;
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(a[i] / b[i]);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    bench_support::TempFolder folder("wizard-convert-bench");
    if (folder.Path().empty()) return 1;
    const std::string fixture = ReadFile(REFERENCE_FIXTURE);
    std::vector<Case> cases;
    cases.push_back({"8 x 40 floors x 5 groups", {8, 40, 5}, false, {}, {}, {}, {}});
    cases.push_back({"80 x 40 floors x 5 groups", {80, 40, 5}, true, {}, {}, {}, {}});
    cases.push_back({"80 x 40 x 5, prevention off", {80, 40, 5, false}, false, {}, {}, {}, {}});
    for (int r = 0; r < rounds; ++r)
        for (Case& c : cases)
            if (c.measureRss && !HostRound(c, folder.Path(), fixture)) return 1;
    for (int r = 0; r < rounds; ++r)
        for (Case& c : cases)
            if (!Round(c, folder.Path(), fixture)) return 1;
    std::printf("%d rounds; per round the conversion, then std::ofstream writing its bytes\n", rounds);
    for (const Case& c : cases) {
        const double mb = static_cast<double>(c.bytes) / 1e6;
        std::printf("%-30s %7.1f MB  %8.1f ms/MB  std::ofstream %6.2f ms/MB  ratio %5.2f (max %5.2f; aim <= 6)", c.name.c_str(),
                    mb, 1000 * Median(c.times) / mb, 1000 * Median(c.plain) / mb, Median(c.ratios), Max(c.ratios));
        if (!c.rss.empty()) std::printf("  host peak RSS %.1f MiB (max %.1f; aim <= 45)", Median(c.rss), Max(c.rss));
        std::printf("\n");
    }
    const std::vector<double> prevention = Ratios(cases[1].times, cases[2].times);
    const std::vector<double> tenfold = Ratios(cases[1].times, cases[0].times);
    std::printf("prevention on / off:   %5.2f (max %5.2f; aim <= 1.5)\n", Median(prevention), Max(prevention));
    std::printf("80 / 8 shells:         %5.2f (max %5.2f; aim <= 12)\n", Median(tenfold), Max(tenfold));
    return 0;
}
