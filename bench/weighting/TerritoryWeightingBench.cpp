// AddIOUTerrWeightsToDbaseArrayMode over 100 groups of 16 zones and 7 inputs
// each (an argument sets another count of groups) on stores of 10^4 and 10^5
// annual_sim rows (at least the groups' inputs), with and without
// onlyUpdateOutdated, beside the same run's bare CGlobal reads of the groups'
// inputs and shapes and writes of their three territory rows and shapes.
// Goals: at most 1.3 times the bare reads and writes; tenfold rows at most 1.5
// times the time per group. A timed program: it makes its own per-user
// folder, program folder and store.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/weighting/BenchStore.h"
#include "platform/StringUtil.h"
#include "tools/sample-workspace/SampleWorkspace.h"

using namespace weighting_bench;

namespace {

// The first five codes match kVintages and get weights in main; N5 and N8 get none there, yet each
// is both an input and a written row.
const std::vector<std::string> kInputs = {"75", "85", "96", "03", "07", "N5", "N8"};
const std::vector<std::string> kWritten = {"Ex", "N5", "N8"};
constexpr int kZones = 16;

std::string GroupTechID(int group) { return plat::Format("T08-NE-InLt-T%06d", group); }

// The zone slot also takes a utility code: zone "01" names an input, while "PGE" with "Ex" names a
// territory row, OfS-wPGE-vEx-.... The tail must keep matching GroupTechID, because Fill takes
// each row's TechID from the end of its ID.
std::string GroupID(int group, const std::string& zone, const std::string& vintage) {
    return plat::Format("OfS-w%s-v%s-bCAv-eMsr-mNE-InLt-T%06d", zone.c_str(), vintage.c_str(), group);
}

std::string Zone(int z) { return plat::Format("%02d", z + 1); }

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to one group.
    const int groups = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 10000) : 100;
    BenchFolders folders;
    if (!folders.ok()) return 1;

    std::vector<std::string> techIDs;
    for (int g = 0; g < groups; ++g) techIDs.push_back(GroupTechID(g));

    // Becomes 1 when a bare pass or a weighting fails or the row count is off; missing a speed
    // goal leaves it alone.
    int status = 0;
    {
        // Declared in an inner block so that the rig, with its open log and store, is destroyed
        // before the folders it works in.
        OfficeRig rig(folders, techIDs, kInputs);
        if (!rig.ok()) return 1;
        DataStore& store = *rig.global.m_store;
        CRunID& selection = rig.selection;
        std::vector<std::string> zones;
        for (int z = 0; z < kZones; ++z) zones.push_back(Zone(z));
        sample_workspace::SelectOnly(selection.m_cClimateZone, zones);
        // One utility keeps the output at three rows per group, which the count check below relies
        // on.
        sample_workspace::SelectOnly(selection.m_cUtility, {"PGE"});
        // In kVintages order: 75 and 85 weigh 1, 96 and 03 weigh 0, 07 weighs 2, the same in every
        // zone.
        const std::vector<double> weights = {1, 1, 0, 0, 2};
        for (const auto& zone : zones)
            for (size_t k = 0; k < kVintages.size(); ++k)
                store.executeSQLStatement("REPLACE INTO weightsbyczvintage VALUES ('PGE','CZ" + zone + "','" +
                                          kVintages[k] + "','OfS'," + std::to_string(weights[k]) + ")");
        std::vector<std::string> inputs;
        for (int g = 0; g < groups; ++g)
            for (const auto& zone : zones)
                for (const auto& vintage : kInputs) inputs.push_back(GroupID(g, zone, vintage));
        // Done once, since the loop over sizes refills annual_sim and empties only the weighted
        // tables.
        StoreShapes(rig.global, inputs);

        double perGroup[2][2] = {};  // [store size][onlyUpdateOutdated]
        const int sizes[2] = {10000, 100000};
        for (int size = 0; size < 2; ++size) {
            Fill(rig.global, sizes[size], inputs);
            // 100 groups make 100 * 16 * 7 = 11200 inputs, more than the small size, so its line
            // reports 11200 rows.
            const int rows = std::max(sizes[size], static_cast<int>(inputs.size()));
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("DELETE FROM hourly_wtd");

            auto start = std::chrono::steady_clock::now();
            for (int g = 0; g < groups; ++g) {
                std::vector<std::string> groupInputs, outputs;
                // Inputs run over every zone, 112 per group, but outputs are per territory, so
                // three per group. Building these IDs counts towards the bare time.
                for (const auto& zone : zones)
                    for (const auto& vintage : kInputs) groupInputs.push_back(GroupID(g, zone, vintage));
                for (const auto& written : kWritten) outputs.push_back(GroupID(g, "PGE", written));
                if (!BareReadsAndWrites(rig.global, groupInputs, outputs, "annual_wtd", "hourly_wtd")) status = 1;
            }
            const double bare = Seconds(start);
            // The bare pass wrote the same output IDs; left in place, they would be counted as the
            // weighting's rows.
            store.executeSQLStatement("DELETE FROM annual_wtd");
            store.executeSQLStatement("DELETE FROM hourly_wtd");

            // The full run goes first and nothing is deleted in between, so the onlyUpdateOutdated
            // run starts with the weighted rows already present. Both are compared with the same
            // bare time.
            for (int outdated = 0; outdated < 2; ++outdated) {
                start = std::chrono::steady_clock::now();
                const bool ok = rig.weighter.AddIOUTerrWeightsToDbaseArrayMode(&selection, &rig.log, &rig.status1,
                                                                               &rig.status2, &rig.progress, &rig.parent,
                                                                               true, outdated == 1);
                const double took = Seconds(start);
                std::vector<std::vector<std::string>> count;
                store.executeSQLStatement("SELECT count(*) FROM annual_wtd", count);
                // No result gives -1, which can never equal the expected count.
                const int written = count.empty() ? -1 : std::atoi(count[0][0].c_str());
                // The 3 is the size of kWritten, so 100 groups expect 300 rows. A mismatch still
                // lets the timing print.
                if (!ok || written != 3 * groups) {
                    std::printf("the weighting answered %s with %d rows in annual_wtd, %d expected\n",
                                ok ? "true" : "false", written, 3 * groups);
                    status = 1;
                }
                perGroup[size][outdated] = took / groups;
                PrintRatio(rows, outdated == 1, groups, "groups", took, bare);
            }
        }
        // Needs both sizes measured, as it compares them separately for each run kind.
        PrintGrowth("group", perGroup);
    }
    return status;
}
