/*
 * Runs the main job from the command line and prints what the store holds after each stage. It
 * builds the controller, selects the sample, runs the whole process, lists the loaded impacts and
 * load shapes, then weights them and lists the weighted rows. Weighting is tried even when the
 * main run reported failures, so one start shows the outcome of both. The exit code is 0 only when
 * both stages succeeded.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/Global.h"
#include "controller/runs/AnalysisController.h"
#include "tools/sample-run-main/MainJob.h"

namespace {

// Prints the impacts and load shapes the store holds.
void PrintLoaded(CGlobal& db) {
    std::vector<std::vector<std::string>> rows;
    db.m_store->executeSQLStatement("SELECT ImpactID FROM annual_sim ORDER BY ImpactID", rows);
    std::printf("annual_sim: %zu impacts\n", rows.size());
    for (const auto& row : rows) std::printf("  %s\n", row.at(0).c_str());
    // The vector is reused, so it is emptied to keep the impact rows out of the load-shape count.
    rows.clear();
    db.m_store->executeSQLStatement("SELECT loadshapeid, LENGTH(LoadShape) FROM hourly_sim ORDER BY loadshapeid", rows);
    std::printf("hourly_sim: %zu load shapes\n", rows.size());
    for (const auto& row : rows) {
        CLoadshapeData shape;
        // Reading each shape back through the global object tests more than the row count: a row
        // that exists but cannot be read is listed as unreadable.
        const bool read = db.GetLoadShape(row.at(0), &shape, nullptr, "hourly_sim", 0);
        double sum = 0.0;
        for (double value : shape.m_dHourlyData) sum += value;
        // The text built for a readable shape is a temporary that lives until the end of this
        // whole statement, so its pointer stays valid during the print. Moving it into a pointer
        // variable beforehand would leave that pointer dangling.
        std::printf(
            "  %s  (%s bytes zipped, %s)\n", row.at(0).c_str(), row.at(1).c_str(),
            read ? (std::to_string(shape.m_dHourlyData.size()) + " hourly values, sum " + std::to_string(sum)).c_str()
                 : "unreadable");
    }
}

}  // namespace

int main() {
    try {
        CAnalysisController controller;
        // Everything below uses the global object and its store without further checks, so a
        // missing one ends the program here.
        if (!controller.m_pGlobal || !controller.m_pGlobal->m_store) {
            std::fprintf(stderr,
                         "kestrun-headless: no database (ConnectToMysqlDBase is not TRUE "
                         "or the store did not start)\n");
            return 1;
        }
        sample_run_main::SelectSample(controller);
        CRecordingStatusText total, elapsed;
        const bool ok = sample_run_main::RunWholeProcess(controller, total, elapsed);

        std::printf("%s\n%s\n", total.m_strText.c_str(), elapsed.m_strText.c_str());
        std::printf("ImpactIDs: %d complete, %d missing before the load-shape processor ran\n", controller.m_nComplete,
                    controller.m_nMissing);
        PrintLoaded(*controller.m_pGlobal);
        std::printf("main run %s\n", ok ? "succeeded" : "reported failures (see QuilletErrorLog.txt)");
        CRecordingStatusText counts;
        const bool weighted = sample_run_main::WeightLoadedImpacts(controller, counts);
        std::printf("%s", counts.m_strText.c_str());
        // The weighted rows are read back from the store, so the listing shows what was saved, not
        // what the weighter reported.
        std::vector<std::vector<std::string>> rows;
        controller.m_pGlobal->m_store->executeSQLStatement(
            "SELECT ImpactID, Vint, impact001 FROM annual_wtd ORDER BY ImpactID", rows);
        std::printf("annual_wtd: %zu weighted impacts\n", rows.size());
        for (const auto& row : rows)
            std::printf("  %s  %s  impact001 %s\n", row.at(0).c_str(), row.at(1).c_str(), row.at(2).c_str());
        std::printf("weighting %s\n", weighted ? "succeeded" : "reported failures (see WeightImpactsErrorLog.txt)");
        return ok && weighted ? 0 : 1;
    } catch (const std::exception& e) {
        // This also catches the out-of-range error of row.at when a query returns fewer columns
        // than expected.
        std::fprintf(stderr, "kestrun-headless: %s\n", e.what());
        return 1;
    }
}
