/*
 * Builds every file in memory as a byte string, which WriteBytes then puts on disk. Int32 and
 * Float32 make the four-byte words, and Record frames a payload for the summary and hourly files.
 * SummaryFile appends one record per call, so the order of calls is the order in the file. The
 * weather file has fixed-size blocks instead of framed records, and the report list, key objects
 * and filter are plain text.
 */
#include "tools/result-files/ResultFiles.h"

#include <cstring>

#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace resultfiles {

// Low byte first, whatever the host's byte order: 1001 is 0x3E9 and becomes E9 03 00 00. The
// unsigned cast makes the shifts well defined for negative values.
std::string Int32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string Float32(float v) {
    std::int32_t bits;
    // Copies the bit pattern instead of converting the number: 1.5f is 0x3FC00000 and is written
    // as 00 00 C0 3F.
    std::memcpy(&bits, &v, 4);
    return Int32(bits);
}

std::string Record(const std::string& payload) {
    // The length counts the payload alone, so a record takes eight bytes more than its payload.
    std::string length = Int32(static_cast<std::int32_t>(payload.size()));
    return length + payload + length;
}

std::string ReportListText(const std::vector<ListEntry>& entries, bool closing) {
    std::string text = "; report list\n";
    for (const ListEntry& e : entries) {
        text += plat::Format("%d", e.id);
        for (std::int32_t f : e.fields) text += plat::Format(" %d", f);
        text += "\n";
    }
    if (closing) text += "0\n";
    return text;
}

std::string KeyObjectText(const std::vector<KeyObject>& objects, const std::string& trailer) {
    std::string text = "; key objects\n";
    for (const KeyObject& o : objects) {
        text += plat::Format("KEYOBJ %d \"%s\" %d\n", o.typeId, o.name.c_str(), static_cast<int>(o.components.size()));
        for (const auto& c : o.components) text += plat::Format("  \"%s\", %d\n", c.first.c_str(), c.second);
    }
    text += trailer + "\n";
    return text;
}

SummaryFile::SummaryFile(const std::string& version) : version_(version) {}

// Each payload starts with three words: 0, uid and code. The first record is also padded to 48
// bytes and gets the version at bytes 40 to 47, cut or padded to eight characters. These bytes are
// overwritten, not inserted; in a title they fall on the blanks before the key.
std::string SummaryFile::Payload(std::int32_t uid, std::int32_t code, const std::string& rest) {
    std::string payload = Int32(0) + Int32(uid) + Int32(code) + rest;
    if (first_ && !version_.empty()) {
        if (payload.size() < 48) payload.resize(48, ' ');
        std::string v = version_.substr(0, 8);
        v.resize(8, ' ');
        payload.replace(40, 8, v);
    }
    first_ = false;
    return payload;
}

SummaryFile& SummaryFile::Raw(const std::string& payload) {
    // A raw payload that opens the file uses up the first place, so no later record gets the
    // version.
    first_ = false;
    bytes_ += Record(payload);
    return *this;
}

SummaryFile& SummaryFile::Header(std::int32_t uid, std::int32_t primaryId) {
    bytes_ += Record(Payload(uid, 4, Int32(primaryId)));
    return *this;
}

SummaryFile& SummaryFile::Title(std::int32_t uid, const std::string& key, bool designDay) {
    std::string title(80, ' ');
    title.replace(0, 12, "REPORT TITLE");
    // Cutting and padding to exactly 32 keeps the replace from changing the title's length of 80.
    std::string padded = key.substr(0, 32);
    padded.resize(32, ' ');
    title.replace(36, 32, padded);
    if (designDay) title.replace(70, 10, "DESIGN DAY");
    bytes_ += Record(Payload(uid, 6, title));
    return *this;
}

SummaryFile& SummaryFile::Data(std::int32_t uid, std::int32_t recordType, const std::vector<std::int32_t>& words) {
    // The word count precedes the words: three values give 12 + 8 + 12 = 32 bytes of payload.
    std::string rest = Int32(recordType) + Int32(static_cast<std::int32_t>(words.size()));
    for (std::int32_t w : words) rest += Int32(w);
    bytes_ += Record(Payload(uid, 1, rest));
    return *this;
}

SummaryFile& SummaryFile::Separator(std::int32_t uid) {
    bytes_ += Record(Payload(uid, 2, Int32(0)));
    return *this;
}

SummaryFile& SummaryFile::End(std::int32_t uid) {
    bytes_ += Record(Payload(uid, 7, Int32(0)));
    return *this;
}

std::int32_t SummaryFile::RealWord(float v) {
    std::int32_t bits;
    // Keeps the float's bits in an integer, so Data can mix real, text and integer words in one
    // list.
    std::memcpy(&bits, &v, 4);
    return bits;
}

std::int32_t SummaryFile::TextWord(const std::string& four) {
    std::string t = four.substr(0, 4);
    t.resize(4, ' ');
    std::int32_t w;
    // Takes the characters in the host's order. On a little-endian host Int32 then writes them
    // back in reading order.
    std::memcpy(&w, t.data(), 4);
    return w;
}

std::string HourlyFileBytes(int year, const std::vector<HourlyReport>& reports,
                            const std::function<float(int, int)>& value, int hours, bool endRecord) {
    // The report count fills bytes 0 to 3, zeros run to byte 13, the year stands as text from byte
    // 14, and blanks fill up to 632.
    std::string header = Int32(static_cast<std::int32_t>(reports.size()));
    header.resize(14, '\0');
    header += plat::Format("%d", year);
    header.resize(632, ' ');
    std::string bytes = Record(header);
    int series = 0;
    for (const HourlyReport& report : reports) {
        std::string r(184, ' ');
        bytes += Record(r + Int32(static_cast<std::int32_t>(report.size())));
        for (const HourlyItem& item : report) {
            std::string name = item.name.substr(0, 32);
            name.resize(32, ' ');
            std::string block = name + Int32(item.reportId) + Int32(static_cast<std::int32_t>(item.variables.size()));
            for (std::int32_t v : item.variables) block += Int32(v);
            bytes += Record(block);
            // Counts the variables over all reports and items, which gives the series number
            // passed to value. Items with two variables and one make three series, numbered 0 to
            // 2.
            series += static_cast<int>(item.variables.size());
        }
    }
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Runs on across months and days, and all three loops stop when it reaches hours. With hours =
    // 25 the last record is January 2, hour 1; beyond 8760 the calendar ends first.
    int hour = 0;
    std::string payload;
    for (int month = 1; month <= 12 && hour < hours; ++month)
        for (int day = 1; day <= kDays[month - 1] && hour < hours; ++day)
            for (int h = 1; h <= 24 && hour < hours; ++h, ++hour) {
                payload = Int32(year) + Int32(month) + Int32(day) + Int32(h) + Int32(0);
                for (int s = 0; s < series; ++s) payload += Float32(value(s, hour));
                bytes += Record(payload);
            }
    // The end record is as long as an hour's record, five words and one per series, but all zero.
    if (endRecord) bytes += Record(std::string(static_cast<size_t>(20 + 4 * series), '\0'));
    return bytes;
}

// Series 2, hour 5 gives 20005 / 4 = 5001.25. Steps of 10000 exceed the 8760 hours, so series
// don't overlap, and quarters are exact in a float while the numerator stays below 2^24.
float SampleValue(int series, int hour) { return static_cast<float>(series * 10000 + hour) / 4.0f; }

std::string WeatherFileBytes(int year, const std::function<std::pair<std::int32_t, std::int32_t>(int)>& words,
                             int records) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Each month owns 768 slots of 16 bytes, which is two blocks of 6144. January fills 744 slots
    // and leaves the last 24 zero; February starts at slot 768, byte 12288.
    std::string data(static_cast<size_t>(24) * 6144, '\0');
    int hour = 0;
    for (int month = 0; month < 12; ++month)
        for (int slot = 0; slot < kDays[month] * 24; ++slot, ++hour) {
            auto w = words(hour);
            size_t at = static_cast<size_t>(month * 768 + slot) * 16;
            data.replace(at, 4, Int32(w.first));
            data.replace(at + 4, 4, Int32(w.second));
        }
    std::string bytes;
    for (int r = 0; r < records; ++r) {
        std::string header(60, '\0');
        header.replace(24, 4, Int32(year));
        // 60 + 6144 + 4 makes the 6208 bytes of a record. Data exists for 24 records, so records
        // must not exceed that.
        bytes += header + data.substr(static_cast<size_t>(r) * 6144, 6144) + std::string(4, '\0');
    }
    return bytes;
}

std::pair<std::int32_t, std::int32_t> PackWeather(int v1, int v2, int v3, int v4) {
    // The first word holds v3 and v4, each raised by 99, in its two low bytes; the second holds v2
    // from bit 20 and v1 from bit 10. For 0, 70, 51, 71 that is 150 * 256 + 170 = 38570 and
    // 73400320. v1 must stay within 0 to 1023 and v4 within -99 to 156, or they spill into their
    // neighbour.
    return {(v3 + 99) * 256 + (v4 + 99), v2 * 1048576 + v1 * 1024};
}

std::string FilterDataText(std::int32_t version, const std::string& name, const std::array<std::int32_t, 61>& words) {
    std::string text = "; filter\n" + plat::Format("%d\n\"%s\"\n", version, name.c_str());
    // The array is indexed by word number, so entries 0 to 13 are not written. Lines break after
    // words 20, 30 and so on, which leaves seven words on the first line.
    for (int w = 14; w <= 60; ++w)
        text += plat::Format("%d%s", words[static_cast<size_t>(w)], w % 10 == 0 ? "\n" : " ");
    return text + "\n";
}

bool WriteBytes(const std::string& path, const std::string& bytes) { return plat::WriteFileBytesAtomic(path, bytes); }

}  // namespace resultfiles
