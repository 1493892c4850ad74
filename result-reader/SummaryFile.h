#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "result-reader/ReaderSupport.h"
#include "result-reader/Results.h"

namespace ostrel {

// One record of a summary report file: its payload (with a terminating zero
// byte) and the words every search looks at. A word the payload does not hold
// reads as kAbsentWord.
constexpr std::int32_t kAbsentWord = INT32_MIN;

struct SummaryRecord {
    std::vector<char> payload;  // length L + 1
    std::int32_t uid = kAbsentWord;
    std::int32_t code = kAbsentWord;
    std::int32_t word3 = kAbsentWord;

    std::int32_t Length() const { return static_cast<std::int32_t>(payload.size()) - 1; }
    bool Word(int k, std::int32_t& value) const;
    // Data words 1..N of a data record, N cut to what the payload holds.
    int DataCount() const;
    std::int32_t DataWord(int k) const;
    bool IsDesignDayTitle() const;
    // Title characters 37 to 68 equal the 32-character key.
    bool TitleKeyIs(const std::string& key) const;
    // The title text (payload from byte 12 up to its first zero byte).
    std::string Title() const;
};

// One cached summary report file.
struct CNhrFile {
    std::vector<SummaryRecord> records;
    std::string path;  // empty: the slot is free
    std::uint64_t loadOrder = 0;
    FileStamp stamp;
    std::string version;
    // Record indices of each unique id, ascending.
    std::unordered_map<std::int32_t, std::vector<int>> recordsOfUid;

    void Free();
    // The first title record of uid after record r, or -1.
    int TitleAfter(int r, std::int32_t uid) const;
};

struct SummaryCache {
    std::array<CNhrFile, 10> slots;
    std::uint64_t loads = 0;
};

// The slot that holds the file's records, loading it when new or changed
// (size or modification time); null when it cannot be read.
CNhrFile* LoadSummaryReportFile(const ReaderSettings& settings, SummaryCache& cache, const std::string& path);

// Reads the request's active series from a summary report file; 1 or 0.
int ReadSummaryFile(const ReaderSettings& settings, SummaryCache& cache, ResultsRequest& request,
                    const std::string& path);

// The engine version of a summary report file into buffer (cut to size - 1
// characters); its length, or 0.
int ReadResultFileVersion(const ReaderSettings& settings, SummaryCache& cache, const char* path, char* buffer,
                          int size);

// The unique id of the report instance that holds series, or kAbsentWord.
std::int32_t FindReportInstance(const CNhrFile& file, const ResultsSeries& series);

}  // namespace ostrel
