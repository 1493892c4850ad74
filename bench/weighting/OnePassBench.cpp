// CreateAllCZ_IOUWtd over 100 groups of 16 zones (an argument sets another
// count of groups) on stores of 10^4 and 10^5 annual_sim rows (at least the
// groups' inputs), beside the same run's bare CGlobal reads of the groups'
// inputs and shapes and writes of their rows and shapes for every mode and
// zone into annual_sim and hourly_sim. Each group is one residential TechID of
// the double-wide mobile home, whose inputs are the four vintages 72, 85, 00
// and 06 of each zone. Goals: at most 1.3 times the bare reads and writes;
// tenfold rows at most 1.5 times the time per group. A timed program: it makes
// its own per-user folder, program folder and store.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/weighting/BenchStore.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"
#include "tools/sample-workspace/SampleWorkspace.h"

using namespace weighting_bench;

namespace {

const std::vector<std::string> kInputs = {"72", "85", "00", "06"};
const std::vector<std::string> kWritten = {"Ex", "PGx", "SCx", "SDx", "SGx"};
const std::vector<std::string> kModes = {"vintage", "PGE", "SCE", "SDGE", "SCG"};
constexpr int kZones = 16;

std::string GroupTechID(int group) { return plat::Format("T08-RE-Appl-G%06d", group); }

std::string GroupID(int group, const std::string& zone, const std::string& vintage) {
    return plat::Format("DMO-w%s-v%s-hAC-tWt-bCAv-eMsr-mRE-Appl-G%06d", zone.c_str(), vintage.c_str(), group);
}

std::string Zone(int z) { return plat::Format("%02d", z + 1); }

// A weighter over the folders' store for the groups' residential measures,
// with the mobile-home selection, everything applicable and window recorders.
class MobileRig {
    bool ok_;  // the measure lists were written: first, the weighter reads them

    static bool WriteMeasureLists(const BenchFolders& folders, const std::vector<std::string>& techIDs) {
        std::vector<sample_workspace::Measure> measures;
        for (const auto& techID : techIDs) measures.push_back(sample_workspace::MobileHomeMeasure(techID));
        return plat::WriteFileBytesAtomic(folders.ProgramFolder() + "/Tresk08MeasureList_Res.csv",
                                          sample_workspace::MeasureListText(true, measures)) &&
               plat::WriteFileBytesAtomic(folders.ProgramFolder() + "/Tresk08MeasureList_NonRes.csv",
                                          sample_workspace::MeasureListText(false, {}));
    }

public:
    MobileRig(const BenchFolders& folders, const std::vector<std::string>& techIDs,
              const std::vector<std::string>& zones)
        : ok_(WriteMeasureLists(folders, techIDs)),
          global(false, "tresk2008.ini", "tresk2008"),
          weighter(folders.ProgramPath()) {
        weighter.SetGlobalPtr(&global);
        weighter.SetApplicability(&applicability);
        weighter.m_iCancelPollPauseMs = 0;
        sample_workspace::Select(selection, sample_workspace::MobileHomeSelection(zones));
        selection.m_cTechID.m_saValues = techIDs;
        selection.m_cTechID.m_abSelected.assign(techIDs.size(), true);
        const std::string logPath = folders.ProgramFolder() + "/bench-log.txt";
        log.Open(logPath.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    bool ok() const { return ok_ && global.m_store; }

    CGlobal global;
    AllApplicable applicability;
    CWeightImpacts weighter;
    CRunID selection;
    CFile log;
    CRecordingStatusText status1, status2;
    CRecordingProgressBar progress;
    CRecordingParentWnd parent;
};

}  // namespace

int main(int argc, char** argv) {
    const int groups = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 10000) : 100;
    BenchFolders folders;
    if (!folders.ok()) return 1;

    std::vector<std::string> techIDs, zones;
    for (int g = 0; g < groups; ++g) techIDs.push_back(GroupTechID(g));
    for (int z = 0; z < kZones; ++z) zones.push_back(Zone(z));

    int status = 0;
    {
        MobileRig rig(folders, techIDs, zones);
        if (!rig.ok()) return 1;
        DataStore& store = *rig.global.m_store;
        const std::vector<double> weights = {0.25, 0.25, 0.5, 0};
        for (const auto& mode : kModes)
            for (const auto& zone : zones)
                for (size_t k = 0; k < kInputs.size(); ++k)
                    store.executeSQLStatement("REPLACE INTO weightsbyczvintage VALUES ('" + mode + "','CZ" + zone +
                                              "','" + kInputs[k] + "','DMO-HC'," + std::to_string(weights[k]) + ")");
        std::vector<std::string> inputs;
        for (int g = 0; g < groups; ++g)
            for (const auto& zone : zones)
                for (const auto& vintage : kInputs) inputs.push_back(GroupID(g, zone, vintage));
        StoreShapes(rig.global, inputs);
        const std::string dropOutputs =
            "DELETE FROM annual_sim WHERE ImpactID LIKE 'DMO-%' AND (ImpactID LIKE '%-vEx-%' OR ImpactID LIKE "
            "'%-v__x-%')";

        double perGroup[2] = {};  // by store size
        const int sizes[2] = {10000, 100000};
        for (int size = 0; size < 2; ++size) {
            Fill(rig.global, sizes[size], inputs);
            store.executeSQLStatement(
                "UPDATE annual_sim SET bldgtype = 'Residential - Double-Wide Mobile' WHERE ImpactID LIKE 'DMO-%'");
            const int rows = std::max(sizes[size], static_cast<int>(inputs.size()));

            auto start = std::chrono::steady_clock::now();
            for (int g = 0; g < groups; ++g) {
                std::vector<std::string> groupInputs, outputs;
                for (const auto& zone : zones) {
                    for (const auto& vintage : kInputs) groupInputs.push_back(GroupID(g, zone, vintage));
                    for (const auto& written : kWritten) outputs.push_back(GroupID(g, zone, written));
                }
                if (!BareReadsAndWrites(rig.global, groupInputs, outputs, "annual_sim", "hourly_sim")) status = 1;
            }
            const double bare = Seconds(start);
            store.executeSQLStatement(dropOutputs);

            start = std::chrono::steady_clock::now();
            const bool ok = rig.weighter.CreateAllCZ_IOUWtd(&rig.selection, &rig.log, &rig.status1, &rig.status2,
                                                            &rig.progress, &rig.parent, true);
            const double took = Seconds(start);
            std::vector<std::vector<std::string>> count;
            store.executeSQLStatement("SELECT count(*) FROM annual_sim WHERE Vint LIKE '%Existing'", count);
            const int written = count.empty() ? -1 : std::atoi(count[0][0].c_str());
            const int expected = groups * kZones * static_cast<int>(kWritten.size());
            if (!ok || written != expected) {
                std::printf("the weighting answered %s with %d weighted rows in annual_sim, %d expected\n",
                            ok ? "true" : "false", written, expected);
                status = 1;
            }
            store.executeSQLStatement(dropOutputs);
            perGroup[size] = took / groups;
            PrintRatio(rows, false, groups, "groups", took, bare);
        }
        std::printf("all: tenfold rows take %.2f times as long per group (goal at most 1.5)\n",
                    perGroup[1] / perGroup[0]);
    }
    return status;
}
