// The category schedules of 500 and 4,000 zone groups (8 activity areas, 13
// categories; every other zone group repeats the mix before it, some mixes
// come back by their values), beside std::ofstream writing the same lines
// with CR LF, both in every round. Aims: 8 times the zone groups in at most
// 10 times the time, and each size within 20 times the plain write ("ratio").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "bench/wizard-converter/PlainWrite.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/systems/ActAreaSchedules.h"

namespace {

// Made on first use, removed at exit.
const std::string& Folder() {
    static const bench_support::TempFolder folder("fenmark-act-area-bench");
    if (folder.Path().empty()) std::abort();
    return folder.Path();
}

// One shell of n zone groups, each holding all eight activity areas.
struct Building {
    CQzWizActAreaAssignments shell;
    explicit Building(int zoneGroups) {
        for (int s = 0; s < kActAreaSlots; ++s) {
            auto area = std::make_unique<CQzWizActArea>(-1, 3, 0.0f, 0.0f, 0);
            area->m_iSlot = s;
            shell.m_ActAreas.push_back(std::move(area));
        }
        shell.AllocateAASpaces(zoneGroups);
        shell.m_iNumZoneGroups = zoneGroups;
        for (int g = 0; g < zoneGroups; ++g) {
            CQzWizAASpace& group = shell.m_pAASpaces[g];
            group.m_strName = plat::Format("ZG%d", g + 1);
            group.m_fArea = 100.0f;
            // Odd groups repeat the mix before them; every tenth mixes two
            // equal slots the other way round.
            const unsigned seed = static_cast<unsigned>(g - (g % 2)) * 2654435761u;
            float shares[kActAreaSlots], sum = 0.0f;
            for (int s = 0; s < kActAreaSlots; ++s)
                sum += shares[s] = 1.0f + static_cast<float>((seed >> (s * 3)) % 29);
            if (g % 10 == 9) std::swap(shares[6], shares[7]);
            for (int s = 0; s < kActAreaSlots; ++s) {
                group.m_ActAreas.push_back(shell.m_ActAreas[s].get());
                group.m_AreaShares.SetAtGrow(s, shares[s] / sum);
                group.m_OccupantShares.SetAtGrow(s, shares[s] / sum);
            }
        }
    }
};

std::unique_ptr<CWizSeasonalActAreaHourlyProfile> Profiles() {
    auto profiles = std::make_unique<CWizSeasonalActAreaHourlyProfile>();
    CWizHourlyProfileSeasons& seasons = profiles->m_Seasons;
    seasons.m_iNumSeasons = 2;
    seasons.m_iNumPeriods = 3;
    const int ends[3][3] = {{5, 31, 0}, {9, 30, 1}, {12, 31, 0}};
    for (int k = 0; k < 3; ++k)
        seasons.m_iEndMonth[k] = ends[k][0], seasons.m_iEndDay[k] = ends[k][1], seasons.m_iSeason[k] = ends[k][2];
    for (int c = 0; c < kWrittenActAreaCategories; ++c) {
        profiles->m_iLoaded[c] = 1;
        for (int s = 0; s < kActAreaSlots; ++s) {
            CSeasonalHourlyProfiles& p = profiles->SlotProfile(c, s);
            p.m_strName = plat::Format("C%d-%d", c, s + 1);
            p.m_strScheduleName = p.m_strName + " Sch";
            // Slots 6 and 7 are equal, so swapped shares give equal values.
            const int shape = s == 7 ? 6 : s;
            for (int season = 0; season < 2; ++season)
                for (int d = 0; d < kDayTypes; ++d)
                    for (int h = 0; h < kHoursPerDay; ++h)
                        p.m_fValues[season][d][h] = (h >= 7 + shape % 3 && h < 17 + season)
                                                        ? (d < 5 ? 0.9f : 0.3f) - 0.05f * c / 13
                                                        : 0.05f;
        }
    }
    return profiles;
}

double WriteSchedules(Building& building, const std::string& path) {
    for (int g = 0; g < building.shell.m_iNumZoneGroups; ++g)
        for (auto& name : building.shell.m_pAASpaces[g].m_strCategoryScheduleNames) name.clear();
    auto profiles = Profiles();
    const std::vector<const CQzWizActAreaAssignments*> shells{&building.shell};
    std::string messages;
    const auto start = std::chrono::steady_clock::now();
    {
        ConversionContext context;
        CVexlOutputFile file(context, 1, messages);
        if (!file.Open(path, 3)) std::abort();
        for (int g = 0; g < building.shell.m_iNumZoneGroups; ++g)
            profiles->WriteActivityAreaSchedules(building.shell.m_pAASpaces[g], shells, 0, g, file, nullptr);
        file.Close();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ActAreaSchedules(benchmark::State& state) {
    Building building(static_cast<int>(state.range(0)));
    const std::string ours = Folder() + "/schedules.inp", plain = Folder() + "/plain.inp";
    WriteSchedules(building, ours);
    const std::vector<std::string> lines = plain_write::Lines(ours);
    double oursTotal = 0.0, plainTotal = 0.0;
    for (auto _ : state) {
        const double a = WriteSchedules(building, ours);
        const double b = plain_write::WritePlain(lines, plain);
        state.SetIterationTime(a);
        oursTotal += a, plainTotal += b;
    }
    state.counters["plain_ms"] = benchmark::Counter(plainTotal * 1e3 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(oursTotal / plainTotal);
    state.counters["MB"] = benchmark::Counter(static_cast<double>(std::filesystem::file_size(ours)) / 1e6);
}
BENCHMARK(BM_ActAreaSchedules)->Arg(500)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
