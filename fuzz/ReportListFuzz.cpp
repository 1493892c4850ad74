// The report list "NHRList.txt": its counts and positions then drive summary
// and hourly requests over fixed files.
#include <cstring>

#include "fuzz/FuzzDriver.h"
#include "fuzz/ResultReaderSeeds.h"
#include "result-reader/OstrelApp.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "report_list";
    t.seeds = {resultfiles::ReportListText(fuzz::ListEntries()), resultfiles::ReportListText({})};
    t.dictionary = {"1001001", "1002001", "2147483647", "-2147483648", "0", ";", ",", "\n", " 0\n"};
    // The result files are written once and stay valid, while the list is rewritten in each run,
    // so what goes wrong in a request comes from the list.
    fuzz::WriteInput("proj.lrp", fuzz::SummaryBytes());
    fuzz::WriteInput("proj.lin", fuzz::HourlyBytes());
    t.run = [](const std::string& input) {
        ostrel::COstrelApp app;
        app.settings.openAttempts = 1;
        fuzz::WriteInput("NHRList.txt", input);
        const std::string folder = fuzz::WorkFolder() + "/", base = folder + "proj";
        // The requests pass 16 as the room in this buffer. A mutated list can claim far more items
        // than the 3 of entry 1001001, and the reader must still stop at 16.
        std::vector<float> values(16);
        // The ids come from the unmutated entries, so a mutated list may lack an id that is asked
        // for, or describe it differently.
        for (const auto& e : fuzz::ListEntries()) {
            int items = 0, total = 0, type = 0, k1 = 0, k2 = 0;
            app.GetNumItemsLengthTypeAndKeyIDs(e.id, &items, &total, &type, &k1, &k2);
            app.GetSingleResult(folder.c_str(), base.c_str(), e.id, values.data(), 16, "ZONE A", "LIGHTS");
        }
        ResultRequestEntry entries[3] = {{1001001, 0, "ZONE A", ""}, {1001003, 0, "ZONE A", ""}, {1002001, 0, "", ""}};
        app.GetMultipleResult(folder.c_str(), base.c_str(), 0, values.data(), 16, 3, entries);
        // The hourly request reads a different file with the same mutated list in place.
        app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 3, 5001, 1, values.data(), 16, "ZONE 1", nullptr,
                                   nullptr, nullptr);
    };
    return t;
}
