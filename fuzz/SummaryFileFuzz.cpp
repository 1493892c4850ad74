// Summary report files: records, instances, titles and values of every entry kind.
#include "fuzz/FuzzDriver.h"
#include "fuzz/ResultReaderSeeds.h"
#include "result-reader/OstrelApp.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "summary_file";
    // There is no dictionary for this binary format, so the mutator's insertion of a word does
    // nothing here.
    t.seeds = {fuzz::SummaryBytes()};
    // The list stays fixed and the summary file changes, the reverse of the report list harness.
    fuzz::WriteInput("NHRList.txt", resultfiles::ReportListText(fuzz::ListEntries()));
    t.run = [](const std::string& input) {
        ostrel::COstrelApp app;
        app.settings.openAttempts = 1;
        const std::string folder = fuzz::WorkFolder() + "/", base = folder + "proj";
        fuzz::WriteInput("proj.lrp", input);
        std::vector<float> values(16);
        // Each entry is asked for under both titles, so some requests name a title its report
        // lacks: in the seed, "BUILDING" belongs to report 1002 and not to 1001.
        for (const auto& e : fuzz::ListEntries())
            for (const char* key : {"ZONE A", "BUILDING"})
                app.GetSingleResult(folder.c_str(), base.c_str(), e.id, values.data(), 16, key, "LIGHTS");
        ResultRequestEntry entries[3] = {{1001003, 0, "ZONE A", ""}, {1001002, 0, "", "FANS"}, {1002001, 0, "", ""}};
        app.GetMultipleResult(folder.c_str(), base.c_str(), 0, values.data(), 16, 3, entries);
        // The seed's "2.3.1" fits easily; a mutated version text may not, so the size goes with
        // the buffer.
        char version[16];
        app.GetResultFileVersion((base + ".lrp").c_str(), version, sizeof version);
    };
    return t;
}
