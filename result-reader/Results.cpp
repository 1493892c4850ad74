/*
 * Keeps the state of a request: its series, filled from report list entries, the flat block of
 * doubles that receives their values, and separate text areas. SetFromListEntry makes a series
 * active; ValueSlots then gives each active series a stretch of itemCount places in the block, so
 * SetRequestSize has to run before it. The kind of a result file comes from the last three
 * characters of its path alone.
 */
#include "result-reader/Results.h"

#include <algorithm>
#include <cstring>

#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace ostrel {

int ResultsSeries::SetFromListEntry(const CNHRListFileArray& list, int resultId, const char* key, const char* item) {
    const CNHRListEntry* e = list.Find(resultId);
    if (!e) return kResultIdUnknown;
    reportNumber = e->m_nReportNumber;
    variableId = e->m_nSpare2;
    recordType = e->m_nRecordType;
    valuePosition = e->m_nValuePosition;
    valueType = e->m_nValueType;
    itemCount = e->m_nItemCount;
    length = e->m_nLength;
    layout = e->m_nLayout;
    secondKeyId = e->m_nSecondKeyID;
    itemNameLength = e->m_nItemNameLength;
    itemNamePosition = e->m_nItemNamePosition;
    spare = e->m_nSpare13;
    bool noKey = !key || !*key;
    bool noItem = !item || !*item;
    if (e->m_nSecondKeyID > 0 && noItem) return kItemNameRequired;
    if (e->m_nFirstKeyID > 0 && noKey) return kKeyNameRequired;
    if (!noKey) keyName = FixedText(key, 32);
    if (!noItem) itemName = FixedText(item, 32);
    layoutMode = 0;
    // Set only here: a series refused above keeps its former fileIndex, though its list fields are
    // already overwritten.
    fileIndex = 0;
    return 0;
}

std::int64_t ResultsSeries::BlockValues() const {
    std::int64_t items = std::max(itemCount, 0);
    return valueType == 2 ? items * std::max(length, 1) : items;
}

std::int64_t FileWords(const std::string& path) {
    std::int64_t size = 0;
    return plat::GetFileSize(path, size) ? size / 4 : 0;
}

ResultsFilter DefaultFilter() {
    ResultsFilter f{};
    f.word[15] = 5;
    return f;
}

// The vectors size themselves from n, so n must stay declared before them.
ResultsRequest::ResultsRequest(int seriesCount)
    : n(seriesCount < 0 ? 0 : seriesCount),
      series(static_cast<size_t>(n) + 1),
      filters(static_cast<size_t>(n) + 1, DefaultFilter()),
      textAreas(static_cast<size_t>(n) + 1) {}

void ResultsRequest::SetRequestSize(int items, int seriesSlots) {
    itemCount = items < 0 ? 0 : items;
    blockSeriesCount = seriesSlots < 0 ? 0 : seriesSlots;
    // assign resets the whole block to kMissingValue, even when its size stays the same.
    block.assign(static_cast<size_t>(itemCount) * static_cast<size_t>(blockSeriesCount), kMissingValue);
}

std::string& ResultsRequest::TextArea(int i) {
    const ResultsSeries& s = series[static_cast<size_t>(i)];
    // Only text values use it; a number's length word sizes nothing.
    size_t wanted = s.valueType != 2 ? 0
                                     : 4 * (static_cast<size_t>(s.length > 0 ? s.length : 0) +
                                            static_cast<size_t>(s.itemCount > 0 ? s.itemCount : 0));
    std::string& area = textAreas[static_cast<size_t>(i)];
    // Text of 3 words and 5 items asks for 32 characters. The area only grows, so text already in
    // it is kept.
    if (area.size() < wanted) area.resize(wanted, '\0');
    return area;
}

bool ResultsRequest::AnyActive() const {
    for (int i = 0; i < n; ++i)
        if (series[static_cast<size_t>(i)].fileIndex == 0) return true;
    return false;
}

std::vector<int> ResultsRequest::ValueSlots() const {
    std::vector<int> slots(series.size(), -1);
    int k = 0;
    // With itemCount 12 and the middle one of three series inactive, the slots are 0, -1 and 12;
    // the reference series keeps -1.
    for (int i = 0; i < n; ++i)
        if (series[static_cast<size_t>(i)].fileIndex != -1) slots[static_cast<size_t>(i)] = k++ * itemCount;
    return slots;
}

ResultsFile::ResultsFile(const std::string& p) : path(p) {
    std::string tail = path.size() >= 3 ? plat::ToLower(path.substr(path.size() - 3)) : std::string();
    if (tail == "lrp" || tail == "srp" || tail == "erp")
        kind = Summary;
    else if (tail == "lin" || tail == "sin" || tail == "ein")
        kind = Hourly;
    else if (tail == "bin")
        kind = Weather;
}

void CopyBlockValues(const ResultsRequest& request, int values, float* out, int count) {
    // Stops at the smallest of values, count and the block size, and leaves the rest of out as it
    // was.
    for (int i = 0; i < values && i < count && static_cast<size_t>(i) < request.block.size(); ++i)
        out[i] = static_cast<float>(request.block[static_cast<size_t>(i)]);
}

}  // namespace ostrel
