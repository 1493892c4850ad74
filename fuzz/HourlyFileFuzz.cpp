// Hourly report files: the series directory, the hour map and the reading
// of series through every filter level, with and without a reference series.
#include "fuzz/FuzzDriver.h"
#include "fuzz/ResultReaderSeeds.h"
#include "result-reader/OstrelApp.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "hourly_file";
    t.seeds = {fuzz::HourlyBytes(), fuzz::HourlyBytes(30)};
    fuzz::WriteInput("NHRList.txt", resultfiles::ReportListText({}));
    t.run = [](const std::string& input) {
        ostrel::COstrelApp app;
        app.settings.openAttempts = 1;
        const std::string folder = fuzz::WorkFolder() + "/", base = folder + "proj";
        fuzz::WriteInput("proj.lin", input);
        std::vector<float> values(64);
        HourlySeriesKey keys[2] = {{5001, 1, 0, "ZONE 1"}, {5002, 7, 0, "Zone 1"}};
        HourlySeriesKey reference{5001, 2, 0, "ZONE 1"};
        for (const ResultsFilter& f : fuzz::Filters()) {
            app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 3, 5001, 1, values.data(), 64, "ZONE 1", nullptr,
                                       &f, nullptr);
            app.ReadMultipleHourlyResult(folder.c_str(), base.c_str(), 3, values.data(), 64, 2, keys, nullptr, &f,
                                         &reference);
        }
    };
    return t;
}
