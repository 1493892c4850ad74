#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "result-reader/Ostrel.h"
#include "result-reader/ReportList.h"

namespace ostrel {

constexpr float kMissing = -99999.0f;
constexpr double kMissingValue = -99999.0;

// Result codes of the result exports.
enum ResultCode {
    kEmptyBaseName = -1,
    kBadFileType = -2,
    kResultFileMissing = -3,
    kNoValueBuffer = -4,
    kResultIdUnknown = -5,
    kKeyNameRequired = -7,
    kItemNameRequired = -8,
    kFileUnreadable = -9,
    kItemCountsDiffer = -11,
};

// One requested series.
struct ResultsSeries {
    std::int32_t layoutMode = 1;
    std::int32_t fileIndex = -1;  // 0: reads from the request's file; -1 inactive
    std::int32_t filterIndex = -1;
    std::int32_t reportNumber = 0;
    std::int32_t variableId = 0;
    std::int32_t recordType = 0;
    std::int32_t valueType = 1;  // 0 integer, 1 real, 2 text
    std::int32_t length = 1;
    std::int32_t valuePosition = -1;
    std::int32_t itemCount = 0;
    std::int32_t secondKeyId = 1;
    std::int32_t itemNameLength = 1;
    std::int32_t itemNamePosition = -1;
    std::int32_t spare = 0;
    std::string itemName;  // at most 32 characters
    std::string keyName;   // at most 32 characters
    std::int32_t layout = 0;
    float multiplier = 1.0f;

    // 0, or -5, -7, -8 (an item name missing wins over a key name missing).
    int SetFromListEntry(const CNHRListFileArray& list, int resultId, const char* key, const char* item);
    // Value block slots of the series: its items, times its words for text.
    std::int64_t BlockValues() const;
};

// Words (4 bytes) of a result file: no entry of it holds more values than
// that, so an item count or text length beyond it comes from a bad list.
std::int64_t FileWords(const std::string& path);

// Range kind 0 (the year), step kind 5 (hours).
ResultsFilter DefaultFilter();

struct ResultsRequest {
    explicit ResultsRequest(int seriesCount);
    void SetRequestSize(int itemCount, int blockSeriesCount);
    // The characters of series i's text values, sized for its length and items.
    std::string& TextArea(int i);
    bool AnyActive() const;
    // Block position of each active series; -1 for inactive ones.
    std::vector<int> ValueSlots() const;

    int status = 0;
    int itemCount = 0;
    int blockSeriesCount = 0;
    int n = 0;
    std::vector<ResultsSeries> series;   // n + 1; index n is the reference series
    std::vector<ResultsFilter> filters;  // n + 1
    std::vector<std::string> textAreas;
    std::vector<double> block;
};

// The file a request reads; hourly report files fill the series directory.
struct ResultsFile {
    enum Kind { Hourly = 0, Summary = 1, Weather = 2, Other = 7 };
    explicit ResultsFile(const std::string& path);

    std::string path;
    int kind = Other;
    std::vector<std::string> componentNames;
    std::vector<int> seriesItem, seriesReport, seriesVariable;
    int seriesCount = 0;
    std::vector<std::int32_t> hourMap;
    int year = 0;
    // The file's bytes; its data records start at dataStart, recordCount
    // records of recordBytes each.
    std::unique_ptr<char[]> data;
    std::size_t dataStart = 0;
    int recordCount = 0;
    std::size_t recordBytes = 0;
};

// Copies values of the block into a caller's buffer of count floats.
void CopyBlockValues(const ResultsRequest& request, int values, float* out, int count);

}  // namespace ostrel
