// Packed weather files and Filter Data files: the first input byte chooses
// which; a filter read from the file shapes a fixed hourly file's series.
#include "fuzz/FuzzDriver.h"
#include "fuzz/ResultReaderSeeds.h"
#include "result-reader/OstrelApp.h"
#include "result-reader/WeatherFile.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "weather_filter";
    // Words not set below stay zero.
    std::array<std::int32_t, 61> words{};
    words[14] = 3, words[15] = 4, words[21] = 4, words[38] = 8, words[36] = 9, words[60] = 2;
    for (int d = 22; d < 29; ++d) words[d] = 1;
    words[31] = 23;
    // The leading "w" is not part of the weather file; the run strips it before writing. The two
    // record counts give a file of 24 records and a very short one of 2.
    auto weather = [](int records) {
        return "w" + resultfiles::WeatherFileBytes(
                         2011, [](int hour) { return resultfiles::PackWeather(hour % 1000, 70, 51, 71); }, records);
    };
    t.seeds = {weather(24), weather(2), "f" + resultfiles::FilterDataText(1, "Peak week", words)};
    t.dictionary = {"\"", "2147483647", "-2147483648", "1", ";", ",", "\n"};
    fuzz::WriteInput("NHRList.txt", resultfiles::ReportListText({}));
    fuzz::WriteInput("proj.lin", fuzz::HourlyBytes());
    t.run = [](const std::string& input) {
        // The first byte is looked at below, so an empty input has nothing to choose by.
        if (input.empty()) return;
        ostrel::COstrelApp app;
        app.settings.openAttempts = 1;
        const std::string folder = fuzz::WorkFolder() + "/", base = folder + "proj";
        std::vector<float> values(64);
        // Anything other than "w" is taken as a filter, so a mutated first byte can send weather
        // data to the filter reader. An input of one byte writes an empty file.
        if (input[0] == 'w') {
            const std::string path = fuzz::WriteInput("weather.bin", input.substr(1));
            // The header call gets no size, so this buffer has to hold all that it writes.
            std::vector<char> header(6208);
            ostrel::GetWeatherFileHeader(path.c_str(), header.data());
            // Variables 1 to 5 are asked for as series 5001 to 5005, with the weather file's own
            // path in place of the project's.
            for (int variable = 1; variable <= 5; ++variable)
                app.ReadSingleHourlyResult(folder.c_str(), path.c_str(), 5, 5000 + variable, variable, values.data(),
                                           64, "", nullptr, nullptr, nullptr);
        } else {
            const std::string path = fuzz::WriteInput("peak.filter", input.substr(1));
            HourlySeriesKey reference{5001, 2, 0, "ZONE 1"};
            // The filter is given by its path and the filter pointer is null, so the mutated text
            // is parsed; the hourly harness passes a filled filter instead.
            app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 3, 5001, 1, values.data(), 64, "ZONE 1",
                                       path.c_str(), nullptr, &reference);
        }
    };
    return t;
}
