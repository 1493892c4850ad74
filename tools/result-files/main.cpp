// Writes a sample project's result files into a folder: NHRList.txt,
// sample.NHK, sample.lrp, sample.lin, sample.bin and sample.filter.
#include <cstdio>
#include <cstring>

#include "tools/result-files/ResultFiles.h"

using namespace resultfiles;

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs("usage: result-files <folder>\n", stdout);
        return 0;
    }
    // An option where the path belongs is never taken for a path.
    if (argc != 2 || argv[1][0] == '-') {
        if (argc >= 2 && argv[1][0] == '-') std::fprintf(stderr, "result-files: unknown option %s\n", argv[1]);
        std::fputs("usage: result-files <folder>\n", stderr);
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    // Report 1001: a real value of a key object (items follow one another in one record).
    std::vector<ListEntry> list = {{1001001, {1001, 0, 10, 1, 1, 3, 1, 1, 0, 0, 0, 0, 0, 2001}}};
    SummaryFile summary("2.3.1");
    summary.Header(1, 1001)
        .Title(1, "zone 1")
        .Data(1, 10, {SummaryFile::RealWord(1.5f), SummaryFile::RealWord(2.5f), SummaryFile::RealWord(3.5f)})
        .End(1);
    std::vector<HourlyReport> reports = {{{"ZONE 1", 5001, {1, 2}}, {"ZONE 2", 5001, {1}}}};
    std::array<std::int32_t, 61> filter{};
    filter[15] = 4;
    filter[38] = 7;
    bool ok = WriteBytes(folder + "NHRList.txt", ReportListText(list)) &&
              WriteBytes(folder + "sample.NHK", KeyObjectText({{2001, "Zone 1", {{"LIGHTS", 3}, {"FAN", 4}}}})) &&
              WriteBytes(folder + "sample.lrp", summary.Bytes()) &&
              WriteBytes(folder + "sample.lin", HourlyFileBytes(2011, reports, SampleValue)) &&
              WriteBytes(folder + "sample.bin",
                         WeatherFileBytes(2011, [](int h) { return PackWeather(h % 400, 70, 51, 71); })) &&
              WriteBytes(folder + "sample.filter", FilterDataText(1, "daily sums", filter));
    if (!ok) {
        std::fprintf(stderr, "result-files: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
