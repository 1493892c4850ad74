// The main run in a process of its own, for tests that kill it:
//   mainrun_load_child prepare|load|check <program path> <zones, comma-separated> [<marker file>]
// prepare: the whole process without the database load; load: empties the
// two tables, creates the marker file, then runs the load pass and prints
// "LOADED <ms>"; check: prints "HALF <impacts without all their shapes>
// ORPHAN <shapes without their impact>", then runs the load pass and prints
// "ANNUAL <rows> HOURLY <rows>". XDG_DATA_HOME names the per-user folder.
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/Global.h"
#include "controller/runs/AnalysisController.h"
#include "controller/runs/SimvraCOM.h"
#include "outside/engine/SimvraStandIn.h"
#include "platform/StringUtil.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace {

bool RunMain(CAnalysisController& c, bool wholeProcess, bool load) {
    CRecordingStatusText total, elapsed;
    CRecordingProgressBar progress;
    CRecordingRunList dirList;
    CRecordingParentWnd window;
    const bool w = wholeProcess;
    return c.RunMeasureAnalysis(c.m_strCompletedRunsSearchRootDir, &c.m_LogFile, w, w, w, w, w, false, w, w, false,
                                false, &total, &elapsed, &progress, &dirList, &window, false, load, false, true);
}

std::string Scalar(DataStore& store, const std::string& sql) {
    std::string value;
    store.executeSQLStatement(sql, &value);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 64;
    const std::string mode = argv[1];
    try {
        SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(new CSimvraStandIn); });
        CAnalysisController c(argv[2]);
        c.m_iCancelPollPauseMs = 0;
        c.m_iMissingFileWaitMs = 0;
        sample_workspace::Selection selection;
        selection.zones = plat::Split(argv[3], ',');
        sample_workspace::Select(c.m_RunID, selection);
        if (!c.m_pGlobal || !c.m_pGlobal->m_store) return 3;
        DataStore& store = *c.m_pGlobal->m_store;

        if (mode == "prepare") return RunMain(c, true, false) ? 0 : 1;
        if (mode == "load") {
            if (argc < 5) return 64;
            store.executeSQLStatement("DELETE FROM annual_sim");
            store.executeSQLStatement("DELETE FROM hourly_sim");
            std::fclose(std::fopen(argv[4], "w"));
            const auto start = std::chrono::steady_clock::now();
            const bool ok = RunMain(c, false, true);
            std::printf("LOADED %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                    std::chrono::steady_clock::now() - start)
                                                                    .count()));
            return ok ? 0 : 1;
        }
        if (mode == "check") {
            const std::string shapesOf = "h.loadshapeid IN (a.ImpactID, CONCAT(a.ImpactID, '_EU'))";
            std::printf("HALF %s ORPHAN %s\n",
                        Scalar(store,
                               "SELECT COUNT(*) FROM annual_sim a WHERE (SELECT COUNT(*) FROM hourly_sim h "
                               "WHERE " +
                                   shapesOf + ") <> 2")
                            .c_str(),
                        Scalar(store,
                               "SELECT COUNT(*) FROM hourly_sim h WHERE NOT EXISTS (SELECT 1 FROM "
                               "annual_sim a WHERE " +
                                   shapesOf + ")")
                            .c_str());
            const bool ok = RunMain(c, false, true);
            std::printf("ANNUAL %s HOURLY %s\n", Scalar(store, "SELECT COUNT(*) FROM annual_sim").c_str(),
                        Scalar(store, "SELECT COUNT(*) FROM hourly_sim").c_str());
            return ok ? 0 : 1;
        }
        return 64;
    } catch (const std::exception& e) {
        std::printf("EXCEPTION %s\n", e.what());
        return 2;
    }
}
