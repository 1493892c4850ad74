#include <cstring>

#include "ReaderFixture.h"
#include "result-reader/WeatherFile.h"

namespace ostrel::testing {
namespace {

using resultfiles::HourlyFileBytes;
using resultfiles::HourlyReport;

// Series 0: the hour itself; series 1: peaks at 15:00 every day; others: the generator's sample.
float Value(int series, int hour) {
    if (series == 0) return static_cast<float>(hour);
    if (series == 1) return static_cast<float>(1000 - (hour % 24 - 15) * (hour % 24 - 15));
    return resultfiles::SampleValue(series, hour);
}

const std::vector<HourlyReport> kReports = {
    {{"ZONE 1", 5001, {1, 2}}, {"ZONE 2", 5001, {1}}},
    {{"Zone 1", 5002, {7}}},
};

class HourlyTest : public ReaderTest {
protected:
    HourlyTest() {
        Write("NHRList.txt", resultfiles::ReportListText({}));
        Write("proj.lin", HourlyFileBytes(2011, kReports, Value));
    }
    int Hourly(int report, int variable, const char* name, int count, const ResultsFilter* filter = nullptr,
               HourlySeriesKey* reference = nullptr) {
        values.assign(static_cast<size_t>(count) + 1, 1.0f);
        return app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 3, report, variable, values.data(), count, name,
                                          nullptr, filter, reference);
    }
    static HourlySeriesKey Key(int report, int variable, const char* name) {
        HourlySeriesKey key{};
        key.reportId = report;
        key.variableId = variable;
        key.status = 7;
        std::strncpy(key.componentName, name, sizeof key.componentName);
        return key;
    }
    std::vector<float> values;
};

TEST_F(HourlyTest, TheYearOfASeriesAndNamesMatchedExactly) {
    ASSERT_EQ(Hourly(5001, 2, "ZONE 1", 8760), 8760);
    for (int h = 0; h < 8760; ++h) ASSERT_EQ(values[static_cast<size_t>(h)], Value(1, h)) << h;
    EXPECT_EQ(values[8760], 1);
    ASSERT_EQ(Hourly(5002, 7, "Zone 1", 8760), 8760);
    EXPECT_EQ(values[8759], Value(3, 8759));

    // Another case of the name is another series: none, so zeros.
    ASSERT_EQ(Hourly(5001, 1, "zone 1", 8760), 8760);
    EXPECT_EQ(std::count(values.begin(), values.begin() + 8760, 0.0f), 8760);
}

TEST_F(HourlyTest, MultipleSeriesShareTheBufferEvenly) {
    HourlySeriesKey keys[] = {Key(5001, 1, "ZONE 1"), Key(5001, 1, "ZONE 2"), Key(5002, 7, "Zone 1")};
    std::vector<float> out(101, 1.0f);
    EXPECT_EQ(app.ReadMultipleHourlyResult(folder.c_str(), base.c_str(), 3, out.data(), 100, 3, keys, nullptr, nullptr,
                                           nullptr),
              99);
    for (int s = 0; s < 3; ++s)
        for (int h = 0; h < 33; ++h)
            ASSERT_EQ(out[static_cast<size_t>(s * 33 + h)], Value(s == 0 ? 0 : s + 1, h)) << s << " " << h;
    EXPECT_EQ(out[99], -99999);
    EXPECT_EQ(out[100], 1);
    EXPECT_EQ(keys[1].status, 0);
    EXPECT_EQ(app.ReadMultipleHourlyResult(folder.c_str(), base.c_str(), 3, out.data(), 100, 0, keys, nullptr, nullptr,
                                           nullptr),
              0);
}

TEST_F(HourlyTest, FilesThatCannotBePrepared) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"year 1899", HourlyFileBytes(1899, kReports, Value, 24)},
        {"no series", HourlyFileBytes(2011, {{{"Z", 5001, {}}}}, Value, 24)},
        {"cut header", HourlyFileBytes(2011, kReports, Value, 24).substr(0, 300)},
    };
    for (const Case& c : cases) {
        Write("proj.lin", c.bytes);
        EXPECT_EQ(Hourly(5001, 1, "ZONE 1", 24), kFileUnreadable) << c.name;
    }
}

TEST_F(HourlyTest, TheHourMapUsesTheNormalYear) {
    using resultfiles::Float32;
    using resultfiles::Int32;
    using resultfiles::Record;
    auto data = [](int month, int day, int hour, float v) {
        return Record(Int32(2012) + Int32(month) + Int32(day) + Int32(hour) + Int32(0) + Float32(v));
    };
    std::vector<HourlyReport> one = {{{"Z", 5001, {1}}}};
    Write("proj.lin", HourlyFileBytes(2012, one, Value, 0, false) + data(2, 29, 1, 6) + data(3, 1, 1, 7) +
                          data(12, 31, 24, 5) + data(13, 1, 1, 8) + Record(std::string(24, '\0')) + data(1, 1, 1, 9));
    ASSERT_EQ(Hourly(5001, 1, "Z", 8760), 8760);
    EXPECT_EQ(values[8759], 5);
    EXPECT_EQ(values[1416], 7);    // 29 February and 1 March share a slot: the later record wins
    EXPECT_EQ(values[0], -99999);  // the record after the end record is not read
    EXPECT_EQ(values[1415], -99999);
}

// Filter words: range kind 14, step kind 15, range selection 16, period 18/19,
// level-1 code 21 with day flags 22..28 and hours 30/31, date range 32/33 to
// 35/36, level-2 code 38 with day flags 39..45 and hours 47/48, peak code 49
// with day flags 50..56 and hours 58/59.
ResultsFilter Filter(std::initializer_list<std::pair<int, int>> words) {
    ResultsFilter f = DefaultFilter();
    f.word[0] = 1;
    f.word[21] = f.word[49] = 99;   // levels 1 and peak unset unless given
    for (int first : {22, 39, 50})  // every day and hour counts at each level unless given
        for (int d = first; d < first + 7; ++d) f.word[d] = 1;
    f.word[31] = f.word[48] = f.word[59] = 23;
    for (auto [w, v] : words) f.word[w] = v;
    return f;
}

TEST_F(HourlyTest, FiltersChooseAndReduceHours) {
    // One day by its month and day: 4 July.
    ResultsFilter day = Filter({{14, 4}, {15, 5}, {16, 1}, {18, 6}, {19, 3}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 24, &day), 24);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], 4416 + i);

    // A date range, 1 to 28 February.
    ResultsFilter february = Filter({{14, 1}, {15, 5}, {32, 1}, {33, 0}, {35, 1}, {36, 27}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 700, &february), 700);
    EXPECT_EQ(values[0], 744);
    EXPECT_EQ(values[671], 744 + 671);
    EXPECT_EQ(values[672], -99999);

    // Daily sums over the year.
    ResultsFilter sums = Filter({{15, 4}, {38, 7}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 365, &sums), 365);
    for (int d : {0, 1, 200, 364}) EXPECT_EQ(values[static_cast<size_t>(d)], 576.0f * d + 276) << d;

    // Only 8:00 to 17:00 of Monday to Friday count; 1 January 2011 is a Saturday.
    ResultsFilter workdays = Filter({{15, 4}, {38, 7}, {39, 0}, {45, 0}, {47, 8}, {48, 17}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 365, &workdays), 365);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 240.0f * 2 + 125);
    EXPECT_EQ(values[6], 240.0f * 6 + 125);
    EXPECT_EQ(values[7], 0);

    // Level 1 (the day of the largest hour) in a two-week date range opens its
    // period for level 2: daily sums of that period, the rest cleared.
    ResultsFilter peakPeriod = Filter({{14, 1}, {15, 4}, {21, 2}, {36, 13}, {38, 7}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 20, &peakPeriod), 20);
    for (int d : {0, 13}) EXPECT_EQ(values[static_cast<size_t>(d)], 576.0f * d + 276) << d;
    EXPECT_EQ(values[14], 0);
    EXPECT_EQ(values[19], 0);

    // The peak level picks each day's largest hour.
    ResultsFilter dailyMax = Filter({{15, 4}, {38, 1}, {49, 0}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 365, &dailyMax), 365);
    for (int d : {0, 1, 364}) EXPECT_EQ(values[static_cast<size_t>(d)], 24.0f * d + 23) << d;
    ASSERT_EQ(Hourly(5001, 2, "ZONE 1", 3, &dailyMax), 3);
    EXPECT_EQ(values[2], 1000);
}

TEST_F(HourlyTest, AReferenceSeriesChoosesTheHoursOfTheOthers) {
    // The reference peaks at 15:00 each day; the series reports its own value then.
    ResultsFilter dailyPeak = Filter({{15, 4}, {38, 1}});
    HourlySeriesKey reference = Key(5001, 2, "ZONE 1");
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 365, &dailyPeak, &reference), 365);
    for (int d : {0, 1, 364}) EXPECT_EQ(values[static_cast<size_t>(d)], 24.0f * d + 15) << d;
    EXPECT_EQ(reference.status, 7);  // the single export leaves the caller's key as it is

    // A reference of daily sums: each output sums the series' own hours of that day.
    ResultsFilter dailySums = Filter({{15, 4}, {38, 7}});
    ASSERT_EQ(Hourly(5001, 1, "ZONE 1", 365, &dailySums, &reference), 365);
    for (int d : {0, 1, 364}) EXPECT_EQ(values[static_cast<size_t>(d)], 576.0f * d + 276) << d;
}

TEST_F(HourlyTest, FilterDataFiles) {
    std::array<std::int32_t, 61> words{};
    std::memcpy(words.data(), Filter({{15, 4}, {38, 7}}).word, sizeof words);
    Write("sums.flt", resultfiles::FilterDataText(1, "sums", words));
    Write("future.flt", resultfiles::FilterDataText(2, "ignored", words));
    auto filtered = [&](const std::string& file, int count) {
        values.assign(static_cast<size_t>(count), 1.0f);
        return app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 3, 5001, 1, values.data(), count, "ZONE 1",
                                          (dir / file).c_str(), nullptr, nullptr);
    };
    ASSERT_EQ(filtered("sums.flt", 365), 365);
    EXPECT_EQ(values[1], 576.0f + 276);
    // Another version: the default filter stays, so the hours as they are.
    ASSERT_EQ(filtered("future.flt", 8760), 8760);
    EXPECT_EQ(values[8759], 8759);
    EXPECT_EQ(filtered("missing.flt", 10), kFileUnreadable);

    ResultsFilter read = DefaultFilter();
    ReadFilterDataFile(read, dir / "future.flt");
    EXPECT_EQ(read.word[0], 2);
    EXPECT_EQ(read.word[15], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&read.word[1])), (dir / "future.flt").substr(0, 48));
    ReadFilterDataFile(read, dir / "sums.flt");
    EXPECT_STREQ(reinterpret_cast<const char*>(&read.word[1]), "sums");
    EXPECT_EQ(read.word[38], 7);
}

TEST_F(HourlyTest, WeatherFiles) {
    using resultfiles::PackWeather;
    auto words = [](int h) { return PackWeather(h % 400, 70, h % 50, 71); };
    Write("w.bin", resultfiles::WeatherFileBytes(1997, words));
    std::vector<float> out(8760);
    for (int variable = 1; variable <= 4; ++variable) {
        ASSERT_EQ(app.ReadSingleHourlyResult("", (dir / "w.bin").c_str(), 5, 0, variable, out.data(), 8760, "", nullptr,
                                             nullptr, nullptr),
                  8760);
        for (int h : {0, 743, 744, 1416, 8759}) {
            float expected[] = {float(h % 400), 70, float(h % 50), 71};
            EXPECT_EQ(out[static_cast<size_t>(h)], expected[variable - 1]) << variable << " " << h;
        }
    }
    std::vector<char> header(6208);
    EXPECT_EQ(GetWeatherFileHeader((dir / "w.bin").c_str(), header.data()), 1997);
    EXPECT_EQ(GetWeatherFileHeader((dir / "none.bin").c_str(), header.data()), -1);

    Write("short.bin", resultfiles::WeatherFileBytes(1997, words, 23));
    EXPECT_EQ(app.ReadSingleHourlyResult("", (dir / "short.bin").c_str(), 5, 0, 1, out.data(), 10, "", nullptr, nullptr,
                                         nullptr),
              kFileUnreadable);

    // Slot of each hour: the months' days are padded to 32.
    std::string block(147456, '\0');
    for (std::int32_t slot = 0; slot < 9216; ++slot) {
        std::int32_t word1 = (slot % 1024) * 1024;
        std::memcpy(&block[static_cast<size_t>(slot) * 16 + 4], &word1, 4);
    }
    std::vector<float> run(100, -99999);
    UnpackWeather(700, 100, 1, run.data(), block);
    EXPECT_EQ(run[0], 700);
    EXPECT_EQ(run[43], 743);
    EXPECT_EQ(run[44], 768);
    EXPECT_EQ(run[99], 823);
    float one = 0;
    UnpackWeather(8759, 5, 1, &one, block);
    EXPECT_EQ(one, 9191 % 1024);
    UnpackWeather(1416, 1, 1, &one, block);
    EXPECT_EQ(one, 1536 % 1024);
    auto [w0, w1] = PackWeather(400, 70, 51, 71);
    EXPECT_EQ(w0, 150 * 256 + 170);
    EXPECT_EQ(w1, 70 * 1048576 + 400 * 1024);
}

}  // namespace
}  // namespace ostrel::testing
