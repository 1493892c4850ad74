#pragma once
#include <string>
#include <vector>

#include "result-reader/Ostrel.h"
#include "tools/result-files/ResultFiles.h"

// Valid result files for the result reader's harnesses, and the requests
// that read every kind of entry of them.
namespace fuzz {

inline std::int32_t R(float v) { return resultfiles::SummaryFile::RealWord(v); }
inline std::int32_t T(const char* four) { return resultfiles::SummaryFile::TextWord(four); }

// id: report, spare, record type, position, value type, items, length, layout,
// unused, second key, item name length, item name position, spare, first key
inline const std::vector<resultfiles::ListEntry>& ListEntries() {
    static const std::vector<resultfiles::ListEntry> entries = {
        {1001001, {1001, 0, 10, 1, 1, 3, 1, 1, 0, 0, 0, 0, 0, 2001}},
        {1001002, {1001, 0, 11, 1, 0, 1, 1, 0, 0, 5, 2, 2, 0, 0}},
        {1001003, {1001, 0, 12, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2001}},
        {1002001, {1002, 0, 10, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0}},
        {1002002, {1002, 0, 10, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
    };
    return entries;
}

inline std::string SummaryBytes() {
    resultfiles::SummaryFile f("2.3.1");
    f.Header(1, 1001).Header(2, 1001).Header(4, 1002);
    f.Title(1, "ZONE A", true).Data(1, 10, {R(9), R(9), R(9)}).End(1);
    f.Title(2, "ZONE A").Data(2, 10, {R(1.5f), R(2.5f), R(3.5f)}).Data(2, 12, {R(2.25f)}).Separator(2);
    f.Data(2, 11, {42, T("LIGH"), T("TS")}).Data(2, 11, {43, T("FANS"), T("")}).End(2);
    f.Title(4, "BUILDING").Data(4, 10, {T("ABCD"), T("EFGH")}).End(4);
    return f.Bytes();
}

inline const std::vector<resultfiles::HourlyReport>& HourlyReports() {
    static const std::vector<resultfiles::HourlyReport> reports = {
        {{"ZONE 1", 5001, {1, 2}}, {"ZONE 2", 5001, {1}}},
        {{"Zone 1", 5002, {7}}},
    };
    return reports;
}

// A short year keeps each run quick; the reader pads the rest.
inline std::string HourlyBytes(int hours = 200) {
    return resultfiles::HourlyFileBytes(2011, HourlyReports(), resultfiles::SampleValue, hours);
}

// Filters that reach each level of the aggregation.
inline std::vector<ResultsFilter> Filters() {
    std::vector<ResultsFilter> filters;
    auto make = [](std::initializer_list<std::pair<int, int>> words) {
        ResultsFilter f{};
        f.word[0] = 1;
        f.word[15] = 5;
        f.word[21] = f.word[38] = f.word[49] = 99;
        for (int first : {22, 39, 50})
            for (int d = 0; d < 7; ++d) f.word[first + d] = 1;
        f.word[31] = f.word[48] = f.word[59] = 23;
        for (auto [w, v] : words) f.word[w] = v;
        return f;
    };
    filters.push_back(make({}));
    filters.push_back(make({{14, 4}, {16, 1}, {18, 0}, {19, 3}}));
    filters.push_back(make({{14, 1}, {15, 4}, {32, 0}, {33, 2}, {35, 0}, {36, 8}, {38, 7}}));
    filters.push_back(make({{14, 2}, {15, 3}, {16, 1}, {18, 0}, {38, 11}, {49, 2}, {60, 1}}));
    filters.push_back(make({{14, 3}, {15, 4}, {16, 0}, {21, 4}, {35, 1}, {36, 2}, {38, 8}}));
    filters.push_back(make({{14, 3}, {15, 5}, {16, 0}, {21, 5}, {36, 20}, {60, 3}}));
    return filters;
}

}  // namespace fuzz
