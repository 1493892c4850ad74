/*
 * Reads packed weather files and filter text files for the result reader. A weather file is 24
 * fixed-size records. ReadWeatherBlock joins their data bytes into one block, UnpackWeather
 * decodes one variable of it hour by hour, and ReadWeatherFile puts the decoded hours into a
 * request's value block. The two year functions need only the start of the first record.
 */
#include "result-reader/WeatherFile.h"

#include <algorithm>
#include <cstring>

#include "common/InputTextFile.h"
#include "platform/File.h"
#include "result-reader/Calendar.h"

namespace ostrel {
namespace {

constexpr int kHeaderBytes = 60;
constexpr int kYearOffset = 24;
// Hours by which the months before each month fall short of 32 days.
constexpr int kShortDays[12] = {0, 1, 5, 6, 8, 9, 11, 12, 13, 15, 16, 18};

// Reads up to count bytes of the file's start; the bytes read, -1 when it cannot be opened.
int ReadStart(const std::string& path, char* buffer, unsigned count) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) return -1;
    try {
        return static_cast<int>(file.Read(buffer, count));
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

}  // namespace

// The 60 header bytes and the last 4 bytes of each 6208-byte record are dropped, so hour data runs
// on without gaps from one record to the next. On failure block keeps its old content.
bool ReadWeatherBlock(const std::string& path, std::string& block) {
    std::string bytes(static_cast<size_t>(kWeatherRecordBytes) * kWeatherRecords, '\0');
    if (ReadStart(path, bytes.data(), static_cast<unsigned>(bytes.size())) != static_cast<int>(bytes.size()))
        return false;
    block.clear();
    block.reserve(static_cast<size_t>(kWeatherDataBytes) * kWeatherRecords);
    for (int r = 0; r < kWeatherRecords; ++r)
        block.append(bytes, static_cast<size_t>(r) * kWeatherRecordBytes + kHeaderBytes, kWeatherDataBytes);
    return true;
}

// Hours outside the year, and hours past the end of block, leave their places in out untouched, so
// the caller must fill out beforehand.
void UnpackWeather(int startHour, int hours, int variable, float* out, const std::string& block) {
    if (variable < 1 || variable > 4) return;
    for (int p = 0; p < hours; ++p) {
        int hour = startHour + p;
        if (hour < 0) continue;
        if (hour >= kHoursPerYear) break;
        // Each month takes 32 days of slots. Hour 1416, the start of 1 March, moves on by 5 days:
        // 1416 + 24 * 5 = 1536, which is 2 * 768.
        size_t slot = static_cast<size_t>(hour + 24 * kShortDays[MonthOfHour(hour) - 1]);
        if (slot * 16 + 8 > block.size()) break;
        std::int32_t word0, word1;
        std::memcpy(&word0, block.data() + slot * 16, 4);
        std::memcpy(&word1, block.data() + slot * 16 + 4, 4);
        int value = 0;
        // Two values share each word. A word1 of 70 * 1048576 + 400 * 1024 gives 400 for variable
        // 1 and 70 for variable 2. Variables 3 and 4 are stored with 99 added: a word0 of 150 *
        // 256 + 170 gives 51 and 71.
        switch (variable) {
            case 1:
                value = (word1 % 1048576) / 1024;
                break;
            case 2:
                value = word1 / 1048576;
                break;
            case 3:
                value = ((word0 % 65536) / 256) - 99;
                break;
            case 4:
                value = (word0 % 256) - 99;
                break;
        }
        out[p] = static_cast<float>(value);
    }
}

int GetWeatherFileYear(const std::string& path) {
    char record[kWeatherRecordBytes];
    if (ReadStart(path, record, sizeof record) < kYearOffset + 4) return 0;
    std::int32_t year;
    std::memcpy(&year, record + kYearOffset, 4);
    return year;
}

int ReadWeatherFile(ResultsRequest& request, const ResultsFile& file) {
    std::string block;
    if (!ReadWeatherBlock(file.path, block)) return 0;
    std::vector<int> slots = request.ValueSlots();
    std::vector<float> hours(kHoursPerYear);
    for (int i = 0; i < request.n; ++i) {
        const ResultsSeries& s = request.series[static_cast<size_t>(i)];
        if (s.fileIndex != 0 || slots[static_cast<size_t>(i)] < 0) continue;
        // Refilled for each series, because a variable outside 1 to 4 unpacks nothing and would
        // otherwise repeat the hours of the series before it.
        std::fill(hours.begin(), hours.end(), kMissing);
        UnpackWeather(0, kHoursPerYear, s.variableId, hours.data(), block);
        for (int j = 0; j < request.itemCount && j < kHoursPerYear; ++j) {
            size_t at = static_cast<size_t>(slots[static_cast<size_t>(i)] + j);
            if (at < request.block.size()) request.block[at] = hours[static_cast<size_t>(j)];
        }
    }
    return 1;
}

// The caller's buffer must have room for kWeatherRecordBytes. A shorter file still succeeds once
// the year's 4 bytes are in.
int GetWeatherFileHeader(const char* path, char* buffer) {
    if (!path || !buffer) return -1;
    int read = ReadStart(path, buffer, kWeatherRecordBytes);
    if (read < kYearOffset + 4) return -1;
    std::int32_t year;
    std::memcpy(&year, buffer + kYearOffset, 4);
    return year;
}

void ReadFilterDataFile(ResultsFilter& filter, const std::string& path) {
    CInputTextFile file(path, 1);
    filter.word[0] = file.ReadLong();
    char* name = reinterpret_cast<char*>(&filter.word[1]);
    // Only version 1 supplies a name and words 14 to 60; with another version those words keep the
    // values the caller set.
    if (filter.word[0] == 1) {
        std::string text;
        file.ReadQuotedString(text, false);
        std::memset(name, 0, 52);
        // The name fills words 1 to 13, 52 bytes; copying at most 48 keeps a zero byte at its end.
        std::memcpy(name, text.data(), std::min<size_t>(text.size(), 48));
        for (int w = 14; w <= 60; ++w) filter.word[w] = file.ReadLong();
    }
    if (name[0] == '\0') {
        std::memset(name, 0, 52);
        std::memcpy(name, path.data(), std::min<size_t>(path.size(), 48));
    }
    file.Close();
}

}  // namespace ostrel
