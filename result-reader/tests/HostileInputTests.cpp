// Files as an attacker (or a damaged disk) may hand the reader: counts that
// would size memory, words that would overflow, records out of order. Each
// case runs in a child whose address space is limited, so a regression that
// reserves what a count asks for fails instead of swapping.
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>

#include "ReaderFixture.h"
#include "platform/testing/ChildProcess.h"
#include "result-reader/Calendar.h"

namespace ostrel::testing {
namespace {

using resultfiles::Float32;
using resultfiles::Int32;
using resultfiles::ListEntry;
using resultfiles::Record;
using resultfiles::SummaryFile;
using testing_support::InBoundedChild;

// id: report, spare, record type, position, value type, items, length, layout,
// unused, second key, item name length, item name position, spare, first key
ListEntry Entry(std::int32_t id, std::int32_t valueType, std::int32_t items, std::int32_t length,
                std::int32_t position = 1, std::int32_t layout = 1) {
    return {id, {1001, 0, 10, position, valueType, items, length, layout, 0, 0, 0, 0, 0, 0}};
}

std::string SmallSummary() {
    SummaryFile f("2.3.1");
    f.Header(1, 1001).Title(1, "ZONE A");
    f.Data(1, 10, {SummaryFile::RealWord(1.5f), SummaryFile::RealWord(2.5f), SummaryFile::RealWord(3.5f)});
    f.Data(1, 11, {5, SummaryFile::TextWord("LIGH"), SummaryFile::TextWord("TS")});
    f.End(1);
    return f.Bytes();
}

class HostileSummaryTest : public ReaderTest {};

TEST_F(HostileSummaryTest, CountsBeyondTheFileGiveTheBadFileResultWithBoundedMemory) {
    struct Case {
        const char* what;
        ListEntry entry;
        int single;   // Osr_GetSingleResult with a 16-value buffer
        float first;  // its first value when it reads
    } cases[] = {
        {"300 million items", Entry(1001001, 1, 300000000, 1), kFileUnreadable, 0},
        {"the largest item count", Entry(1001002, 1, INT32_MAX, 1), kFileUnreadable, 0},
        {"a text of the largest length", Entry(1001003, 2, 1, INT32_MAX), kFileUnreadable, 0},
        {"a number whose length word is huge", Entry(1001004, 1, 1, 1 << 30), 1, 1.5f},
        {"a value position at the end of the words", Entry(1001005, 1, 3, 1, INT32_MAX), 3, -99999},
        {"a value position at the start of the words", Entry(1001006, 1, 3, 1, INT32_MIN + 1), 3, -99999},
        {"one item per record from the last position", Entry(1001007, 1, 2, 1, INT32_MAX, 0), 2, -99999},
    };
    Write("proj.lrp", SmallSummary());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = InBoundedChild([&] {
            Write("NHRList.txt", resultfiles::ReportListText({c.entry}));
            std::vector<float> values(16, 7.0f);
            int got = app.GetSingleResult(folder.c_str(), base.c_str(), c.entry.id, values.data(), 16, "ZONE A", "");
            return std::to_string(got) + " " + std::to_string(got > 0 ? values[0] : 0.0f);
        });
        EXPECT_EQ(answer, std::to_string(c.single) + " " + std::to_string(c.first));
    }

    // Several entries: each must fit the file, and their values a 32-bit count.
    Write("NHRList.txt", resultfiles::ReportListText({Entry(1001001, 1, 3, 1), Entry(1001002, 1, 100000, 1)}));
    std::string answer = InBoundedChild([&] {
        std::vector<float> values(4, 7.0f);
        ResultRequestEntry entries[2] = {{1001001, 0, "ZONE A", ""}, {1001002, 0, "ZONE A", ""}};
        int got = app.GetMultipleResult(folder.c_str(), base.c_str(), 0, values.data(), 4, 2, entries);
        return std::to_string(got);
    });
    EXPECT_EQ(answer, std::to_string(kItemCountsDiffer));
    Write("NHRList.txt", resultfiles::ReportListText({Entry(1001001, 1, 100000, 1), Entry(1001002, 1, 100000, 1)}));
    answer = InBoundedChild([&] {
        std::vector<float> values(4, 7.0f);
        ResultRequestEntry entries[2] = {{1001001, 0, "ZONE A", ""}, {1001002, 0, "ZONE A", ""}};
        return std::to_string(app.GetMultipleResult(folder.c_str(), base.c_str(), 0, values.data(), 4, 2, entries));
    });
    EXPECT_EQ(answer, std::to_string(kFileUnreadable));
    // Item counts below 0: accepted entries times items would overflow.
    for (std::int32_t items : {INT32_MIN, -1}) {
        SCOPED_TRACE(items);
        Write("NHRList.txt",
              resultfiles::ReportListText({Entry(1001001, 1, items, 1), Entry(1001002, 1, items, 1)}));
        ASSERT_EQ(app.LoadNHRList(folder.c_str()), 0);
        answer = InBoundedChild([&] {
            std::vector<float> values(4, 7.0f);
            ResultRequestEntry entries[2] = {{1001001, 0, "ZONE A", ""}, {1001002, 0, "ZONE A", ""}};
            return std::to_string(
                app.GetMultipleResult(folder.c_str(), base.c_str(), 0, values.data(), 4, 2, entries));
        });
        EXPECT_EQ(answer, std::to_string(kFileUnreadable));
    }
}

TEST_F(HostileSummaryTest, AListEntryWhoseTotalLengthLeaves32BitsIsABadList) {
    Write("proj.lrp", SmallSummary());
    for (auto [items, length] : {std::pair{65536, 65536}, std::pair{INT32_MAX, -2}, std::pair{-65536, 65537}}) {
        Write("NHRList.txt", resultfiles::ReportListText({Entry(1001001, 1, 3, 1), Entry(1001002, 2, items, length)}));
        testing_support::Messages().Clear();
        EXPECT_EQ(app.LoadNHRList(folder.c_str()), -13) << items << " x " << length;
        ASSERT_EQ(MessageTexts().size(), 1u);
        EXPECT_EQ(MessageTexts()[0], "Unexpected Error Reading NHRList File: " + folder + "NHRList.txt");
        int n = 0, total = 0, type = 0, k1 = 0, k2 = 0;
        EXPECT_EQ(app.GetNumItemsLengthTypeAndKeyIDs(1001002, &n, &total, &type, &k1, &k2), 0);
    }
    // The largest total that fits still loads.
    Write("NHRList.txt", resultfiles::ReportListText({Entry(1001002, 2, 1, INT32_MAX)}));
    EXPECT_EQ(app.LoadNHRList(folder.c_str()), 0);
    int n = 0, total = 0, type = 0, k1 = 0, k2 = 0;
    EXPECT_EQ(app.GetNumItemsLengthTypeAndKeyIDs(1001002, &n, &total, &type, &k1, &k2), 1);
    EXPECT_EQ(total, INT32_MAX);
}

// An hourly file of one series whose data records stand in the order given
// (hour of the year, value); the reader reads forward only.
std::string HourlyFile(const std::vector<std::pair<int, float>>& records) {
    std::string header(632, '\0');
    std::memcpy(header.data(), Int32(1).data(), 4);
    std::memcpy(header.data() + 14, "2011", 4);
    std::string report(188, '\0');
    std::memcpy(report.data() + 184, Int32(1).data(), 4);
    std::string item = std::string("ZONE 1") + std::string(26, ' ') + Int32(5001) + Int32(1) + Int32(7);
    std::string bytes = Record(header) + Record(report) + Record(item);
    for (auto [hour, value] : records) {
        int day = hour / 24;  // January
        bytes += Record(Int32(2011) + Int32(1) + Int32(day + 1) + Int32(hour % 24 + 1) + Int32(0) + Float32(value));
    }
    return bytes + Record(std::string(24, '\0'));
}

class HostileHourlyTest : public ReaderTest {
protected:
    HostileHourlyTest() { Write("NHRList.txt", resultfiles::ReportListText({})); }
    std::vector<float> Read(int count, const ResultsFilter* filter = nullptr, HourlySeriesKey* reference = nullptr) {
        std::vector<float> values(static_cast<size_t>(count), 1.0f);
        int got = app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 4, 5001, 7, values.data(), count, "ZONE 1",
                                             nullptr, filter, reference);
        EXPECT_EQ(got, count);
        return values;
    }
};

TEST_F(HostileHourlyTest, ARecordBeforeOneAlreadyReadGivesTheLastOneReadAgain) {
    // Records in the file: hour 0, hour 2, hour 1.
    Write("proj.sin", HourlyFile({{0, 1.5f}, {2, 3.5f}, {1, 2.5f}}));
    EXPECT_EQ(Read(4), (std::vector<float>{1.5f, 2.5f, 2.5f, -99999}));
    // The same through a filter that reads hours 1 and 2 of the range only.
    ResultsFilter f = DefaultFilter();
    f.word[14] = 1;  // a date range: 1 January, both ends
    f.word[15] = 5;
    f.word[21] = -1;  // no level: the hours as they are
    EXPECT_EQ(Read(24, &f)[2], 2.5f);
}

TEST_F(HostileHourlyTest, FilterWordsAtTheEndsOfTheirRangeReadQuicklyInBoundedMemory) {
    Write("proj.sin", HourlyFile({{0, 1.5f}, {1, 2.5f}, {2, 3.5f}}));
    struct Case {
        const char* what;
        std::function<void(ResultsFilter&)> set;
    } cases[] = {
        {"date range from the largest month and day",
         [](ResultsFilter& f) { f.word[14] = 1, f.word[32] = f.word[33] = f.word[35] = f.word[36] = INT32_MAX; }},
        {"date range to the smallest day",
         [](ResultsFilter& f) { f.word[14] = 1, f.word[35] = INT32_MIN, f.word[36] = INT32_MIN; }},
        {"one month, the largest", [](ResultsFilter& f) { f.word[14] = 2, f.word[16] = 1, f.word[18] = INT32_MAX; }},
        {"one week, first weekday the smallest",
         [](ResultsFilter& f) { f.word[14] = 3, f.word[16] = 1, f.word[19] = INT32_MAX, f.word[60] = INT32_MIN; }},
        {"a range of every hour summed by the range, peak by the sum",
         [](ResultsFilter& f) {
             f.word[14] = 1, f.word[15] = 2, f.word[36] = INT32_MAX - 1, f.word[38] = 19, f.word[49] = 2;
             f.word[47] = 0, f.word[48] = 23;
             for (int d = 39; d <= 45; ++d) f.word[d] = 1;
         }},
        {"level 1 by the range and weeks from the largest weekday",
         [](ResultsFilter& f) {
             f.word[14] = 3, f.word[15] = 3, f.word[21] = 8, f.word[38] = 7, f.word[60] = INT32_MAX;
             f.word[36] = INT32_MAX;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = InBoundedChild([&] {
            ResultsFilter f = DefaultFilter();
            c.set(f);
            // With the series as its own reference, the tracked hours are read again.
            HourlySeriesKey reference{5001, 7, 0, "ZONE 1"};
            std::vector<float> values(48, 1.0f);
            int got = app.ReadSingleHourlyResult(folder.c_str(), base.c_str(), 4, 5001, 7, values.data(), 48, "ZONE 1",
                                                 nullptr, &f, &reference);
            return std::to_string(got);
        });
        EXPECT_EQ(answer, "48");
    }
}

TEST(HostileCalendar, DaysAndMonthsBeyondTheTablesWrapOrLimitInsteadOfOverflowing) {
    EXPECT_EQ(MakeJulian(2011, 3, INT32_MAX, 0), INT32_MIN + 58);  // 59 + the largest day, wrapped
    EXPECT_EQ(MakeJulian(2011, INT32_MIN, INT32_MIN, 1), INT32_MIN);
    EXPECT_EQ(HourOfYear(2011, 3, INT32_MAX), (59 + std::int64_t(INT32_MAX)) * 24);
    EXPECT_EQ(HourOfYear(2011, std::int64_t(INT32_MAX) + 1, 0), 0);
    EXPECT_EQ(GetDayOfWeek(2011, 3, INT32_MAX, 1), 1);
}

}  // namespace
}  // namespace ostrel::testing
