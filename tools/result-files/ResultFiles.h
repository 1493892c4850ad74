#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Writers of the result reader's inputs, byte for byte as the engine lays
// them out: report lists, key-object files, summary report files, hourly
// report files, packed weather files and Filter Data files.
namespace resultfiles {

// An unformatted sequential record: int32 length, payload, length again.
std::string Record(const std::string& payload);
std::string Int32(std::int32_t v);
std::string Float32(float v);

// "NHRList.txt": each entry is a result id and its fourteen fields.
struct ListEntry {
    std::int32_t id;
    std::array<std::int32_t, 14> fields;
};
// closing: the id that ends the list (0), written unless omitted.
std::string ReportListText(const std::vector<ListEntry>& entries, bool closing = true);

// A project's ".NHK" key-object file; trailer is the token after the last block.
struct KeyObject {
    std::int32_t typeId;
    std::string name;
    std::vector<std::pair<std::string, std::int32_t>> components;
};
std::string KeyObjectText(const std::vector<KeyObject>& objects, const std::string& trailer = "END");

// A summary report file (".lrp", ".srp", ".erp"), record by record.
class SummaryFile {
public:
    // The engine version text goes into the first record's bytes 40 to 47.
    explicit SummaryFile(const std::string& version = "");
    SummaryFile& Header(std::int32_t uid, std::int32_t primaryId);
    // Title text: characters 37 to 68 the key padded to 32, 71 to 80 "DESIGN DAY" when asked.
    SummaryFile& Title(std::int32_t uid, const std::string& key, bool designDay = false);
    // A data record: record type, then the data words.
    SummaryFile& Data(std::int32_t uid, std::int32_t recordType, const std::vector<std::int32_t>& words);
    SummaryFile& Separator(std::int32_t uid);
    SummaryFile& End(std::int32_t uid);
    // Any payload as it stands.
    SummaryFile& Raw(const std::string& payload);
    std::string Bytes() const { return bytes_; }

    static std::int32_t RealWord(float v);
    // Four characters of text as one word.
    static std::int32_t TextWord(const std::string& four);

private:
    std::string Payload(std::int32_t uid, std::int32_t code, const std::string& rest);
    std::string version_;
    std::string bytes_;
    bool first_ = true;
};

// An hourly report file (".lin", ".sin"): reports of items, each with its
// variables; value(series, hour) gives the hour's value of series number
// series (file order) for hours 0 to 8759 of a 365-day year.
struct HourlyItem {
    std::string name;
    std::int32_t reportId;
    std::vector<std::int32_t> variables;
};
using HourlyReport = std::vector<HourlyItem>;
std::string HourlyFileBytes(int year, const std::vector<HourlyReport>& reports,
                            const std::function<float(int series, int hour)>& value, int hours = 8760,
                            bool endRecord = true);
// The value the generator's sample series give: distinct for every series and hour.
float SampleValue(int series, int hour);

// A packed weather file: 24 records of 6,208 bytes; words(hour) gives the
// two data words of each hour of a 365-day year.
std::string WeatherFileBytes(int year, const std::function<std::pair<std::int32_t, std::int32_t>(int hour)>& words,
                             int records = 24);
// The data words that unpack to the four weather variables.
std::pair<std::int32_t, std::int32_t> PackWeather(int v1, int v2, int v3, int v4);

// A Filter Data file: version, quoted name, then filter words 14 to 60.
std::string FilterDataText(std::int32_t version, const std::string& name, const std::array<std::int32_t, 61>& words);

// Writes bytes to path; false on failure.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace resultfiles
