// The HVAC section of one generated shell: N zone groups over the five floor
// kinds (N / 5 columns), a per-zone system serving the three lower kinds and a
// per-floor system the two upper ones, at N = 500 and 4,000; beside
// std::ofstream writing the same lines with CR LF, both in every round.
// Aims: 8 times the zones in at most 10 times the time ("zones_per_s"), and
// each size within 20 times the plain write ("ratio").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "bench/wizard-converter/PlainWrite.h"
#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/systems/HVACComponents.h"
#include "wizard-converter/model/HVACInfo.h"

namespace {

// Made on first use, removed at exit.
const std::string& Folder() {
    // The function-local static makes the folder once, on the first call, so both sizes write into
    // the same folder.
    static const bench_support::TempFolder folder("fenmark-hvac-bench");
    // The benchmark body has no way to return a failure, so a folder that could not be made ends
    // the run here, before a path is built from an empty string.
    if (folder.Path().empty()) std::abort();
    return folder.Path();
}

// The order of the objects matters: the one shell and the two systems are numbered from 0 within
// their class, and Building's constructor uses those numbers as m_iObjectIndex. The system names
// are repeated there as well, so a system that is added, renamed or moved here needs the same
// change in the record loop.
const char* const kBuilding =
    "OBJECT ShellWiz \"Tower\"\n"
    "OBJECT HVACWiz \"Zones\"\n  SystemType[0] = 19\n  SystemPerWhat[0] = 0\n  DesignCoolTemp[0] = 75\n"
    "OBJECT HVACWiz \"Floors\"\n  SystemType[0] = 13\n  SystemPerWhat[0] = 1\n  PerimZoneTermType[0] = 1\n"
    "  CoreZoneTermType[0] = 1\n  VexlThermostatType[0] = 1\n";

// Fills the shell and system records by hand, so that the section writer can be timed alone. A
// zone group, its activity area and its database object share one number, kind * columns + column,
// and the index table, the zone group list and the two system records all rely on it.
struct Building {
    CVexlShellInfoArray shells;
    CQzVexlHVACInfoArray records;
    int zones = 0;

    explicit Building(int zoneGroups) {
        // Integer division drops a remainder: 503 zone groups would give 100 columns and 500
        // zones. The speed counter therefore uses zones, not the argument.
        const int columns = zoneGroups / 5;
        zones = columns * 5;
        auto shell = std::make_unique<CVexlShellInfo>();
        shell->m_iObjectIndex = 0;
        shell->m_fBldgArea = 1000.0f;
        shell->m_fShellMult = 1.0f;
        // The first polygon is the whole floor, with the area of all columns together, so the
        // polygon of column c sits at m_Spaces[c + 1].
        auto footprint = std::make_unique<CNvbZonePolygon>();
        footprint->m_dArea = 100.0 * columns;
        shell->m_Spaces.push_back(std::move(footprint));
        for (int c = 0; c < columns; ++c) {
            auto space = std::make_unique<CNvbZonePolygon>();
            space->m_iColumn = c;
            space->m_dArea = 100.0;
            shell->m_Spaces.push_back(std::move(space));
            // Every fourth column counts as perimeter: 25 of the 100 columns at 500 zone groups.
            shell->m_iaZoneIsPerim.SetAtGrow(c, c % 4 == 0 ? 1 : 0);
        }
        shell->m_iZonesPerFloor = columns;
        shell->m_iSpaceWriterCounters[1] = columns;
        const char* codes[5] = {"B", "L", "G", "M", "T"};
        for (int kind = 0; kind < 5; ++kind) {
            auto floor = std::make_unique<CVexlShellFloor>();
            floor->m_iKind = kind;
            floor->m_iNumFloors = 1;
            floor->m_iRepresentativeFloor = kind - 1;
            floor->m_sCode = codes[kind];
            shell->m_Floors.m_Floors.push_back(std::move(floor));
        }
        CQzWizActAreaAssignments& assignments = shell->m_ActAreaAssignments;
        // The spaces and the index table are sized before the loop below, which writes them by
        // position up to zones - 1.
        assignments.AllocateAASpaces(zones);
        assignments.CreateIndexTable(columns);
        std::vector<int> lower, upper;
        for (int kind = 0; kind < 5; ++kind)
            for (int c = 0; c < columns; ++c) {
                // With 100 columns, kind 3 and column 7 give position 307. Kinds 0 to 2 fill
                // positions 0 to 299 for the per-zone system, kinds 3 and 4 positions 300 to 499
                // for the per-floor one, so no zone group is served twice.
                const int position = kind * columns + c;
                assignments.m_pAASpaces[position].m_iObjectIndex = position;
                assignments.m_pAASpaces[position].m_fArea = 100.0f;
                assignments.SetIndex(kind, c, position);
                shell->m_iaZoneGroups.SetAtGrow(position, position);
                (kind < 3 ? lower : upper).push_back(position);
            }
        shells.m_Shells.push_back(std::move(shell));
        // Record r describes the HVACWiz object r of kBuilding.
        for (int r = 0; r < 2; ++r) {
            auto record = std::make_unique<CQzVexlHVACInfo>();
            record->m_iObjectIndex = r;
            record->m_iSystemIndex = 0;
            record->m_strName = r == 0 ? "Zones" : "Floors";
            record->m_ZoneGroups = r == 0 ? lower : upper;
            // One shell is served, so each of the lists below holds a single entry.
            record->m_Shells = {0};
            for (int k = 0; k < kFloorKinds; ++k) {
                record->m_faAreaShares[k] = {0.2f};
                record->m_faDHWSpcHtFracs[k] = {0.0f};
                record->m_iaLargestZoneIds[k] = {-1};
            }
            record->m_faDHWSpcHtUsage = {0.0f};
            record->m_faDHWSpcHtUsagePerOccupant = {0.0f};
            record->m_faDHWSpcHtFlow = {0.0f};
            // Called after m_ZoneGroups is set, since the index has to cover the finished list.
            record->IndexZoneGroups();
            records.m_Records.push_back(std::move(record));
        }
    }
};

// Returns the seconds for one whole section. The inner block destroys the file and the context
// before the clock is read again, so closing and flushing count, as they do in WritePlain(). The
// list of system names starts empty on each call, so no run sees the names of an earlier one.
double WriteSection(Building& building, const std::string& path) {
    std::string messages;
    std::vector<std::string> systems;
    const auto start = std::chrono::steady_clock::now();
    {
        ConversionContext context;
        CVexlOutputFile file(context, 1, messages);
        if (!file.Open(path, 3)) std::abort();
        HVACSectionContext section;
        section.file = &file;
        section.engineVersion = 2;
        section.shells = &building.shells;
        section.records = &building.records;
        section.systemNames = &systems;
        if (!WriteHVACComponents(section)) std::abort();
        file.Close();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HVACSection(benchmark::State& state) {
    if (!NorvikStandIn_LoadText(kBuilding, "bench.nvk")) std::abort();
    std::string message;
    if (!LoadNorvikDatabaseIDs(message)) std::abort();
    Building building(static_cast<int>(state.range(0)));
    const std::string ours = Folder() + "/hvac.inp", plain = Folder() + "/plain.inp";
    // This untimed run supplies the lines that the plain write repeats, so both sides write the
    // same text.
    WriteSection(building, ours);
    const std::vector<std::string> lines = plain_write::Lines(ours);
    double oursTotal = 0.0, plainTotal = 0.0;
    for (auto _ : state) {
        const double a = WriteSection(building, ours);
        const double b = plain_write::WritePlain(lines, plain);
        // Only the section's own time is reported as the benchmark time; the plain write in the
        // same round shows up in the counters alone.
        state.SetIterationTime(a);
        oursTotal += a, plainTotal += b;
    }
    const double rounds = static_cast<double>(state.iterations());
    // The time aim can be read from this counter: 8 times the zones in 10 times the time means
    // that the value at 4,000 is 0.8 of the value at 500.
    state.counters["zones_per_s"] = benchmark::Counter(building.zones * rounds / oursTotal);
    state.counters["plain_ms"] = benchmark::Counter(plainTotal * 1e3 / rounds);
    // A ratio of the summed times, so a slow round weighs more than it would in a mean of
    // per-round ratios.
    state.counters["ratio"] = benchmark::Counter(oursTotal / plainTotal);
    state.counters["MB"] = benchmark::Counter(static_cast<double>(std::filesystem::file_size(ours)) / 1e6);
    NorvikStandIn_Clear();
}
BENCHMARK(BM_HVACSection)->Arg(500)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
