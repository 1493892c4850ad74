/*
 * Turns the callers' ids, names and buffers into a ResultsRequest, has the matching file reader
 * fill it, and copies the block back as floats. The value reads share one path: mark the buffer
 * missing, build and check the file name, describe the series, size the block, then call
 * ReadResultValues, which picks the reader by file kind. MakeResultFileName comes before the
 * series lookups because it also loads the report list they search. Hourly reads additionally go
 * through ReadHourlyRequest, which sets the one filter their series share.
 */
#include "result-reader/OstrelApp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/InputTextFile.h"
#include "result-reader/HourlyFile.h"
#include "result-reader/WeatherFile.h"

namespace ostrel {
namespace {

// Runs before any check in the value reads, so a call that ends with an error code leaves missing
// values in the buffer rather than old ones.
void FillMissing(float* values, int count) {
    if (values && count > 0) std::fill_n(values, count, kMissing);
}

// An hourly series of a request from the caller's names.
void SetHourlySeries(ResultsSeries& s, int reportId, int variableId, int items, const std::string& component) {
    s.reportNumber = reportId;
    s.variableId = variableId;
    s.itemCount = items;
    // Component names in an hourly file have 32 bytes, while the caller's field has 40; a longer
    // name could never match.
    s.keyName = component.substr(0, 32);
    s.layoutMode = 0;
    // ReadHourlyFile passes over series whose fileIndex is not 0.
    s.fileIndex = 0;
    // Points to filters[0], which ReadHourlyRequest fills.
    s.filterIndex = 0;
}

}  // namespace

int COstrelApp::GetNumItemsLengthTypeAndKeyIDs(int resultId, int* items, int* totalLength, int* valueType,
                                               int* firstKey, int* secondKey) const {
    // An unknown id returns before any output is written.
    const CNHRListEntry* e = reportList.list.Find(resultId);
    if (!e) return 0;
    if (items) *items = e->m_nItemCount;
    // The list refuses entries whose total length leaves 32 bits.
    if (totalLength) *totalLength = static_cast<int>(std::int64_t(e->m_nLength) * e->m_nItemCount);
    if (valueType) *valueType = e->m_nValueType;
    if (firstKey) *firstKey = e->m_nFirstKeyID;
    if (secondKey) *secondKey = e->m_nSecondKeyID;
    return 1;
}

int COstrelApp::GetComponentName(int typeId, int componentType, int n, char* buffer, int size, int* typeOut) const {
    // The type is checked by itself first, so that an unknown type (-1) can be told from a missing
    // component (-2).
    if (!keyObjects.Find(typeId)) return -1;
    const CNHKeyObjectName* c = keyObjects.Component(typeId, componentType, n);
    if (!c) return -2;
    if (typeOut) *typeOut = c->m_nComponentType;
    return CopyName(c->m_strName, buffer, size);
}

int COstrelApp::MakeResultFileName(std::string& path, const char* baseName, int fileType, const char* folder) {
    // Type 5 takes the base name as the complete path and needs no report list. For the other
    // types a list error is reported before a bad base name or file type.
    if (fileType != 5) {
        int code = LoadNHRList(folder);
        if (code != 0) return code;
    }
    // Indexed by file type, so the order is fixed and the range check below must come before its
    // use.
    static const char* const kExtensions[] = {".lrp", ".srp", ".erp", ".lin", ".sin", ""};
    if (!baseName || !*baseName) return kEmptyBaseName;
    if (fileType < 0 || fileType > 5) return kBadFileType;
    path = std::string(baseName) + kExtensions[fileType];
    if (!FileExists(path)) return kResultFileMissing;
    return 0;
}

int COstrelApp::ReadResultValues(const std::string& path, ResultsRequest& request) {
    ResultsFile file(path);
    // The readers leave gaps untouched, so hours without a record keep this value.
    std::fill(request.block.begin(), request.block.end(), kMissingValue);
    int result = 1;
    // A request with nothing active succeeds with the block all missing.
    if (request.AnyActive()) {
        switch (file.kind) {
            case ResultsFile::Hourly:
                // The order matters: reading needs the directory and hour map that the preparation
                // builds, and && skips it when that fails.
                result = PrepareHourlyFile(settings, file) && ReadHourlyFile(aggregation, request, file);
                break;
            case ResultsFile::Weather:
                result = ReadWeatherFile(request, file);
                break;
            case ResultsFile::Summary:
                result = ReadSummaryFile(settings, summaryCache, request, path);
                break;
            default:
                break;
        }
    }
    request.status = result;
    return result;
}

int COstrelApp::GetSingleResult(const char* folder, const char* baseName, int resultId, float* values, int count,
                                const char* keyName, const char* itemName) {
    FillMissing(values, count);
    std::string path;
    // Id 2005001 gives 2 - 1 = 1, the type with extension .srp. An id from 0 to 999999 gives -1,
    // which is refused as a bad file type.
    if (int code = MakeResultFileName(path, baseName, resultId / 1000000 - 1, folder)) return code;
    if (!values) return kNoValueBuffer;
    ResultsRequest request(1);
    ResultsSeries& s = request.series[0];
    if (int code = s.SetFromListEntry(reportList.list, resultId, keyName, itemName)) return code;
    // Values the file cannot hold are never reserved: the list does not fit the file.
    if (s.BlockValues() > FileWords(path)) return kFileUnreadable;
    // A text result (value type 2) needs room for its length in words; a number needs one value
    // per item.
    request.SetRequestSize(s.itemCount, s.valueType == 2 ? s.length : 1);
    if (!ReadResultValues(path, request)) return kFileUnreadable;
    int n = std::max(0, std::min(count, s.itemCount));
    // A single text is copied as raw bytes instead of being converted to floats. With length 10
    // and count 6 the limits are 40 and 24 bytes, so 24 are copied, and the return value is still
    // 1 item.
    if (n == 1 && s.valueType == 2) {
        // The text, never more than the caller's buffer holds.
        size_t bytes = std::min({static_cast<size_t>(std::max(s.length, 0)) * 4, static_cast<size_t>(count) * 4,
                                 request.block.size() * sizeof(double)});
        if (bytes > 0) std::memcpy(values, request.block.data(), bytes);
        return 1;
    }
    CopyBlockValues(request, n, values, count);
    return n;
}

int COstrelApp::GetMultipleResult(const char* folder, const char* baseName, int fileType, float* values, int count,
                                  int n, ResultRequestEntry* entries) {
    FillMissing(values, count);
    std::string path;
    if (int code = MakeResultFileName(path, baseName, fileType, folder)) return code;
    if (!values) return kNoValueBuffer;
    // Without entries the request is empty, whatever n says.
    if (!entries || n < 0) n = 0;
    ResultsRequest request(n);
    int accepted = 0, items = 0;
    bool differ = false, beyondFile = false;
    const std::int64_t words = FileWords(path);
    for (int i = 0; i < n; ++i) {
        ResultRequestEntry& entry = entries[i];
        // The size goes along because a name that fills its 40 bytes leaves no room for a
        // terminator.
        std::string key = FixedText(entry.keyName, sizeof entry.keyName);
        std::string item = FixedText(entry.itemName, sizeof entry.itemName);
        ResultsSeries& s = request.series[static_cast<size_t>(i)];
        entry.status = s.SetFromListEntry(reportList.list, entry.resultId, key.c_str(), item.c_str());
        // A rejected entry keeps its code in status and the others are still read.
        if (entry.status != 0) continue;
        if (s.BlockValues() > words) beyondFile = true;
        // The first accepted entry sets the item count that the rest must share, since the block
        // has one item count for all series.
        if (accepted++ == 0)
            items = s.itemCount;
        else if (s.itemCount != items)
            differ = true;
    }
    // Checked after the loop, so each entry has its status even when the call fails here.
    if (differ) return kItemCountsDiffer;
    // The values returned are counted in 32 bits; an item count below 0 is
    // no count a file can hold.
    if (beyondFile || items < 0 || std::int64_t(items) * n > INT32_MAX) return kFileUnreadable;
    // The block is sized for all n entries, but only accepted ones count in the result: 3 entries
    // of 12 items with one rejected reserve 36 values and return 24.
    request.SetRequestSize(items, n);
    if (!ReadResultValues(path, request)) return kFileUnreadable;
    CopyBlockValues(request, accepted * items, values, count);
    return accepted * items;
}

bool COstrelApp::ReadHourlyRequest(const std::string& path, ResultsRequest& request, const char* filterPath,
                                   const ResultsFilter* filter) {
    ResultsFilter& f = request.filters[0];
    f = DefaultFilter();
    // A filter file takes precedence over a filter record, and with neither the default stays. A
    // file that cannot be read fails the request instead of falling back to the default.
    if (filterPath) {
        try {
            ReadFilterDataFile(f, filterPath);
        } catch (CException* e) {
            e->Delete();
            return false;
        }
    } else if (filter) {
        // Takes the version and the settings only; name words 1 to 13 keep their defaults.
        f.word[0] = filter->word[0];
        std::copy(filter->word + 14, filter->word + 61, f.word + 14);
    }
    return ReadResultValues(path, request) != 0;
}

int COstrelApp::ReadSingleHourlyResult(const char* folder, const char* baseName, int fileType, int reportId,
                                       int variableId, float* values, int count, const char* componentName,
                                       const char* filterPath, const ResultsFilter* filter,
                                       HourlySeriesKey* reference) {
    FillMissing(values, count);
    std::string path;
    if (int code = MakeResultFileName(path, baseName, fileType, folder)) return code;
    if (!values) return kNoValueBuffer;
    // A negative count becomes 0 here, before it is used as the item count and the block size.
    count = std::max(count, 0);
    ResultsRequest request(1);
    SetHourlySeries(request.series[0], reportId, variableId, count, componentName ? componentName : "");
    // Index 1 is the reference's place in a request for one series. Without a reference that entry
    // stays as the request created it.
    if (reference)
        SetHourlySeries(request.series[1], reference->reportId, reference->variableId, count,
                        FixedText(reference->componentName, sizeof reference->componentName));
    request.SetRequestSize(count, 1);
    if (!ReadHourlyRequest(path, request, filterPath, filter)) return kFileUnreadable;
    CopyBlockValues(request, count, values, count);
    return count;
}

int COstrelApp::ReadMultipleHourlyResult(const char* folder, const char* baseName, int fileType, float* values,
                                         int count, int n, HourlySeriesKey* keys, const char* filterPath,
                                         const ResultsFilter* filter, HourlySeriesKey* reference) {
    FillMissing(values, count);
    std::string path;
    if (int code = MakeResultFileName(path, baseName, fileType, folder)) return code;
    if (!values) return kNoValueBuffer;
    // Also keeps the division below from dividing by zero.
    if (n < 1 || !keys) return 0;
    // Rounds down, so up to n - 1 values at the end of the buffer belong to no series.
    int items = std::max(count, 0) / n;
    ResultsRequest request(n);
    for (int i = 0; i < n; ++i) {
        SetHourlySeries(request.series[static_cast<size_t>(i)], keys[i].reportId, keys[i].variableId, items,
                        FixedText(keys[i].componentName, sizeof keys[i].componentName));
        // Written before the file is read and not changed afterwards: a series that an hourly file
        // does not have still shows 0 here, and its values read as zeros.
        keys[i].status = 0;
    }
    if (reference) {
        // The reference goes behind the n requested series, where ReadHourlyFile looks for it.
        SetHourlySeries(request.series[static_cast<size_t>(n)], reference->reportId, reference->variableId, items,
                        FixedText(reference->componentName, sizeof reference->componentName));
        reference->status = 0;
    }
    request.SetRequestSize(items, n);
    if (!ReadHourlyRequest(path, request, filterPath, filter)) return kFileUnreadable;
    CopyBlockValues(request, n * items, values, count);
    // Cannot exceed count, because items was rounded down from it.
    return n * items;
}

}  // namespace ostrel
