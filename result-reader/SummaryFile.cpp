/*
 * Loads a summary report file whole, splits it into length-framed records, keeps it in a small
 * cache and copies requested values into the request's block. ReadSummaryFile gets the file from
 * LoadSummaryReportFile, then takes one of two ways: several one-item series share a single pass
 * over the records, other requests read series by series. Both ways first find the unique id of a
 * report instance by report number and title, then hand its data records to ReadRecordValues. The
 * cache owns the loaded files, so a pointer to one shows other contents once its slot is reused.
 */
#include "result-reader/SummaryFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/File.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace ostrel {
namespace {

std::int32_t ReadInt32(const char* p) {
    // Built byte by byte as little-endian, so p needs no alignment. The top byte is widened to
    // unsigned first, because a value of 128 or more would otherwise be shifted into the sign bit
    // of an int.
    std::uint32_t v = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8) |
                      (static_cast<unsigned char>(p[2]) << 16) |
                      (std::uint32_t(static_cast<unsigned char>(p[3])) << 24);
    return static_cast<std::int32_t>(v);
}

// These are payload offsets: a title starts after three 4-byte words, hence the 12.
constexpr int kTitleKeyStart = 12 + 36;  // title characters 37 to 68
constexpr int kTitleKeyLength = 32;
constexpr int kDesignDayStart = 12 + 70;  // title characters 71 to 80
constexpr char kDesignDay[] = "DESIGN DAY";

std::string PaddedKey(const std::string& key) {
    // An empty key stays empty, which the searches take as a match for any title; "abc" becomes
    // abc and 29 spaces, the form TitleKeyIs compares.
    if (key.empty()) return key;
    std::string padded = key.substr(0, kTitleKeyLength);
    padded.resize(kTitleKeyLength, ' ');
    return padded;
}

// Splits the bytes of a file into records; false on a cut record or a
// trailing length that differs from the leading one.
bool ParseRecords(const std::string& bytes, CNhrFile& file) {
    size_t at = 0;
    bool first = true;
    // at never passes the end, so the unsigned subtraction cannot wrap. One to three bytes left
    // over at the end are ignored, and an empty file gives no records and true.
    while (bytes.size() - at >= 4) {
        std::int32_t length = ReadInt32(bytes.data() + at);
        at += 4;
        if (length < 0 || static_cast<size_t>(length) > bytes.size() - at) return false;
        SummaryRecord record;
        record.payload.assign(bytes.data() + at, bytes.data() + at + length);
        // The added zero ends the text, so Title() can build its string straight from the payload.
        record.payload.push_back('\0');
        at += static_cast<size_t>(length);
        // The version stands in bytes 40 to 47 of the first record, so that record needs at least
        // 48 bytes; a shorter one leaves the version empty.
        if (first && length > 47) {
            std::string version(record.payload.data() + 40, 8);
            version = version.substr(0, strnlen(version.c_str(), 8));
            while (!version.empty() && std::strchr(" \t\r\n", version.back())) version.pop_back();
            file.version = version;
        }
        first = false;
        // The same length stands before and after the payload: one of 20 bytes takes 28 in the
        // file.
        if (bytes.size() - at < 4 || ReadInt32(bytes.data() + at) != length) return false;
        at += 4;
        // Word leaves its target alone when the record is too short, so the members then keep
        // their initial values.
        record.Word(1, record.uid);
        record.Word(2, record.code);
        record.Word(3, record.word3);
        int index = static_cast<int>(file.records.size());
        // Indexes are appended in file order, so each list ascends; the upper_bound searches in
        // TitleAfter and FindUniqueIDMult depend on that.
        file.recordsOfUid[record.uid].push_back(index);
        file.records.push_back(std::move(record));
    }
    return true;
}

// Values of one series being read: single-precision values and text.
struct SeriesTarget {
    // Sized by the caller: places beyond the end are dropped, while text grows as needed.
    std::vector<float>& values;
    std::string& text;
};

// Reads one data record into the target; position counts the items of a
// one-item-per-record layout.
void ReadRecordValues(const SummaryRecord& record, const ResultsSeries& s, SeriesTarget target, int& position) {
    int n = record.DataCount();
    if (s.secondKeyId > 0) {
        // The record must hold the whole name: position 2 and length 3 need words 2 to 4, so n
        // must be at least 4.
        if (s.itemNamePosition < 1 || s.itemNameLength < 0 ||
            n < std::int64_t(s.itemNamePosition) + s.itemNameLength - 1)
            return;
        std::string name;
        for (int k = 0; k < s.itemNameLength; ++k) {
            std::int32_t w = record.DataWord(s.itemNamePosition + k);
            // Copying the word back as bytes restores the characters of the file on a
            // little-endian machine.
            name.append(reinterpret_cast<const char*>(&w), 4);
        }
        std::string wanted = plat::ToUpper(s.itemName.substr(0, static_cast<size_t>(s.itemNameLength) * 4));
        // Only as many characters as were asked for are compared, ignoring case, so a blank-padded
        // name in the record still matches. A mismatch returns before position moves, so position
        // counts matching records only.
        if (plat::ToUpper(name).compare(0, wanted.size(), wanted) != 0) return;
    }
    auto put = [&](size_t at, std::int32_t word) {
        if (s.valueType == 2) {
            if (target.text.size() < 4 * at + 4) target.text.resize(4 * at + 4, '\0');
            std::memcpy(&target.text[4 * at], &word, 4);
            return;
        }
        if (at >= target.values.size()) return;
        float real;
        // The same 32 bits are a number or a float depending on valueType, so the float is taken
        // by copying bits, not by converting.
        std::memcpy(&real, &word, 4);
        target.values[at] = s.multiplier * (s.valueType == 0 ? static_cast<float>(word) : real);
    };
    if (s.layout != 0) {
        // A single text item spreads over length words; otherwise one word is taken per item.
        std::int64_t count = s.valueType == 2 && s.itemCount == 1 ? s.length : s.itemCount;
        // Only the items whose words the record holds: 1 <= position + i <= n.
        std::int64_t first = std::max<std::int64_t>(0, 1 - std::int64_t(s.valuePosition));
        // With position 3, 12 items and 10 words held, end is 10 - 3 + 1 = 8: words 3 to 10 are
        // read and the last four items keep what the caller preset.
        std::int64_t end = std::min<std::int64_t>(count, std::int64_t(n) - s.valuePosition + 1);
        for (std::int64_t i = first; i < end; ++i)
            put(static_cast<size_t>(i), record.DataWord(static_cast<int>(s.valuePosition + i)));
        return;
    }
    // Here a record gives one item, so successive matching records fill places 0, 1, 2 and so on
    // until itemCount is reached.
    if (position >= s.itemCount || s.valuePosition < 1 || s.valuePosition > n) return;
    if (s.valueType == 2) {
        for (int w = 0; w < s.length && s.valuePosition + w <= n; ++w)
            put(static_cast<size_t>(position) + static_cast<size_t>(w), record.DataWord(s.valuePosition + w));
    } else {
        put(static_cast<size_t>(position), record.DataWord(s.valuePosition));
    }
    ++position;
}

// 1 when the instance's end record follows at least one data record read.
int ReadSummarySeries(const CNhrFile& file, const ResultsSeries& s, SeriesTarget target) {
    std::int32_t uid = FindReportInstance(file, s);
    if (uid == kAbsentWord) return 0;
    auto found = file.recordsOfUid.find(uid);
    if (found == file.recordsOfUid.end()) return 0;
    int position = 0;
    bool read = false;
    for (int r : found->second) {
        const SummaryRecord& record = file.records[static_cast<size_t>(r)];
        // Code 7 closes the instance. Without it the result is 0 even if values were read, because
        // the instance is incomplete.
        if (record.code == 7) return read ? 1 : 0;
        // Code 2 restarts the item count, so the data records after it overwrite the values of
        // those before it.
        if (record.code == 2) position = 0;
        if (record.code == 1 && record.word3 == s.recordType) {
            ReadRecordValues(record, s, target, position);
            // Set even when the record held another item name and nothing was stored; the caller
            // then keeps kMissing instead of 0.
            read = true;
        }
    }
    return 0;
}

void ReadSingleSeries(const CNhrFile& file, ResultsRequest& request, int i, int slot) {
    ResultsSeries& s = request.series[static_cast<size_t>(i)];
    int count = s.valueType == 2 ? s.length : request.itemCount;
    if (count < 0) count = 0;
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    // Only the series' own items are preset to missing: with 12 requested and 8 in the series,
    // places 0 to 7 start as kMissing and 8 to 11 as 0.
    int preset = std::min(std::max(s.itemCount, 0), count);
    std::fill_n(values.begin(), preset, kMissing);
    std::string& text = request.TextArea(i);
    // Zero stands for no complete instance, and replaces values already read from an incomplete
    // one; kMissing remains where a complete instance had no value.
    if (!ReadSummarySeries(file, s, {values, text})) std::fill_n(values.begin(), preset, 0.0f);
    if (slot < 0 || static_cast<size_t>(slot) >= request.block.size()) return;
    if (s.valueType == 2) {
        // Text goes into the block as raw characters, 8 to a double, so the limit is counted in
        // bytes: 5 words are 20 bytes and reach into the third double.
        size_t room = (request.block.size() - static_cast<size_t>(slot)) * sizeof(double);
        size_t bytes = std::min({static_cast<size_t>(count) * 4, text.size(), room});
        if (bytes > 0) std::memcpy(&request.block[static_cast<size_t>(slot)], text.data(), bytes);
        return;
    }
    for (int j = 0; j < request.itemCount && j < count && static_cast<size_t>(slot + j) < request.block.size(); ++j)
        request.block[static_cast<size_t>(slot + j)] = values[static_cast<size_t>(j)];
}

void WriteInstanceListing(const CNhrFile& file) {
    plat::TextWriter out;
    // The listing is replaced on each call, in the current directory. It is optional: when it
    // cannot be opened, the search goes on without it.
    if (!out.Open("FindUniqueID_Mult Dbg.txt", plat::TextWriter::Mode::Replace)) return;
    std::string text = "   UID Cod  PrimID / Title\n ---------------------------\n";
    for (const SummaryRecord& r : file.records) {
        if (r.code == 6)
            text += plat::Format("%6d%4d  %68s\n", r.uid, 6, r.Title().c_str());
        else if (r.code == 4)
            text += plat::Format("%6d%4d%4d\n", r.uid, 4, r.word3);
        else
            text += plat::Format("%6d%4d\n", r.uid, r.code);
    }
    out.Write(text);
    out.Close();
}

// What the shared pass knows of one series: where its value goes, the padded key it looks for, the
// instance chosen so far and whether its value has been found. designDay marks a choice that a
// later normal instance may still replace.
struct MultiSeries {
    int index;
    int slot;
    std::string key;
    std::int32_t uid = kAbsentWord;
    bool designDay = false;
    bool done = false;
    std::vector<float> values;
};

// Finds an instance for each series; design-day instances give way to normal ones.
int FindUniqueIDMult(const CNhrFile& file, const ResultsRequest& request, std::vector<MultiSeries>& all) {
    WriteInstanceListing(file);
    auto seriesOf = [&](const MultiSeries& m) -> const ResultsSeries& {
        return request.series[static_cast<size_t>(m.index)];
    };
    std::unordered_set<std::int32_t> met;
    for (size_t r = 0; r < file.records.size(); ++r) {
        const SummaryRecord& header = file.records[r];
        // The first record of each unique id serves as the header, and headers stand together at
        // the start: with ids 1, 2, 3, 1 the fourth record ends the search.
        if (!met.insert(header.uid).second) break;
        if (std::all_of(all.begin(), all.end(), [](const MultiSeries& m) { return m.uid != kAbsentWord; })) break;
        bool wanted = std::any_of(all.begin(), all.end(), [&](const MultiSeries& m) {
            return seriesOf(m).reportNumber == header.word3 && (m.uid == kAbsentWord || m.designDay);
        });
        if (!wanted) continue;
        // ParseRecords entered each record's unique id in the map, so at() finds it.
        const std::vector<int>& ofUid = file.recordsOfUid.at(header.uid);
        auto next = std::upper_bound(ofUid.begin(), ofUid.end(), static_cast<int>(r));
        bool anyTitle = false;
        // The run of records of this unique id that starts at the first one after the header.
        for (int t = next == ofUid.end() ? -1 : *next; t >= 0 && static_cast<size_t>(t) < file.records.size() &&
                                                       file.records[static_cast<size_t>(t)].uid == header.uid;
             ++t) {
            const SummaryRecord& title = file.records[static_cast<size_t>(t)];
            if (title.code != 6) continue;
            anyTitle = true;
            bool designDay = title.IsDesignDayTitle();
            for (MultiSeries& m : all) {
                if (seriesOf(m).reportNumber != header.word3) continue;
                // A series with no instance takes any matching one; one holding a design-day
                // instance changes only to a normal one. With a design-day match on id 3 and then
                // a normal one on id 7, it ends with 7.
                if (!(m.uid == kAbsentWord || (m.designDay && !designDay))) continue;
                if (!m.key.empty() && !title.TitleKeyIs(m.key)) continue;
                m.uid = header.uid;
                m.designDay = designDay;
            }
        }
        // Without a title there is no key to compare, so the report number alone decides, and only
        // for series still without an instance.
        if (!anyTitle)
            for (MultiSeries& m : all)
                if (seriesOf(m).reportNumber == header.word3 && m.uid == kAbsentWord) m.uid = header.uid;
    }
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](const MultiSeries& m) { return m.uid != kAbsentWord; }));
}

void ReadMultipleSeries(const CNhrFile& file, ResultsRequest& request, const std::vector<int>& slots) {
    std::vector<MultiSeries> all;
    for (int i = 0; i < request.n; ++i) {
        const ResultsSeries& s = request.series[static_cast<size_t>(i)];
        if (s.fileIndex != 0) continue;
        // At least one place, because values[0] is read below whatever the list entry says.
        size_t width = static_cast<size_t>(std::max(1, std::max(s.itemCount, s.valueType == 2 ? s.length : 0)));
        all.push_back({i, slots[static_cast<size_t>(i)], PaddedKey(s.keyName), kAbsentWord, false, false,
                       std::vector<float>(width, kMissing)});
    }
    int found = FindUniqueIDMult(file, request, all);
    if (found > 0) {
        // The range of chosen ids lets the pass skip most foreign data records without going
        // through the series.
        std::int32_t low = INT32_MAX, high = INT32_MIN;
        for (const MultiSeries& m : all)
            if (m.uid != kAbsentWord) low = std::min(low, m.uid), high = std::max(high, m.uid);
        int remaining = found;
        for (const SummaryRecord& record : file.records) {
            if (remaining == 0) break;
            if (record.code != 1 || record.uid < low || record.uid > high) continue;
            for (MultiSeries& m : all) {
                const ResultsSeries& s = request.series[static_cast<size_t>(m.index)];
                if (m.done || m.uid != record.uid || s.recordType != record.word3) continue;
                // Starting from 0 for each record puts a one-item record's value into values[0],
                // the only place copied to the block.
                int position = 0;
                ReadRecordValues(record, s, {m.values, request.TextArea(m.index)}, position);
                // A record with another item name leaves kMissing here, so the series goes on
                // looking; the first value found is kept. Once remaining reaches 0 the pass stops.
                if (m.values[0] != kMissing) {
                    m.done = true;
                    --remaining;
                }
            }
        }
    }
    // A series without an instance leaves kMissing in the block, where ReadSingleSeries would
    // leave 0.
    for (const MultiSeries& m : all)
        if (m.slot >= 0 && static_cast<size_t>(m.slot) < request.block.size())
            request.block[static_cast<size_t>(m.slot)] = m.values[0];
}

}  // namespace

bool SummaryRecord::Word(int k, std::int32_t& value) const {
    // k counts payload words from 0. The 64-bit product keeps a large k from overflowing past the
    // length check.
    if (k < 0 || std::int64_t(k) * 4 + 4 > Length()) return false;
    value = ReadInt32(payload.data() + 4 * k);
    return true;
}

int SummaryRecord::DataCount() const {
    std::int32_t n = 0;
    if (code != 1 || !Word(4, n) || n < 0) return 0;
    // Word 4 holds the count and data starts at word 5, so a 40-byte record has room for 10 - 5 =
    // 5 data words; a stored count of 8 is cut to 5.
    int held = Length() / 4 - 5;
    return std::max(0, std::min<int>(n, held));
}

// Data words count from 1: DataWord(1) is payload word 5. A word past the end reads as 0.
std::int32_t SummaryRecord::DataWord(int k) const {
    std::int32_t value = 0;
    Word(4 + k, value);
    return value;
}

bool SummaryRecord::IsDesignDayTitle() const {
    return Length() >= kDesignDayStart + 10 && std::memcmp(payload.data() + kDesignDayStart, kDesignDay, 10) == 0;
}

// The comparison is exact, with case and blanks, so key has to come from PaddedKey; a key of
// another length never matches.
bool SummaryRecord::TitleKeyIs(const std::string& key) const {
    return Length() >= kTitleKeyStart + kTitleKeyLength && key.size() == kTitleKeyLength &&
           std::memcmp(payload.data() + kTitleKeyStart, key.data(), kTitleKeyLength) == 0;
}

std::string SummaryRecord::Title() const {
    if (Length() <= 12) return {};
    return std::string(payload.data() + 12);
}

void CNhrFile::Free() {
    records.clear();
    recordsOfUid.clear();
    // The empty path is what marks a slot as free for LoadSummaryReportFile.
    path.clear();
    version.clear();
    stamp = {};
}

int CNhrFile::TitleAfter(int r, std::int32_t uid) const {
    auto found = recordsOfUid.find(uid);
    if (found == recordsOfUid.end()) return -1;
    // upper_bound skips r itself and the records before it, so only a title that follows the
    // header counts.
    for (auto it = std::upper_bound(found->second.begin(), found->second.end(), r); it != found->second.end(); ++it)
        if (records[static_cast<size_t>(*it)].code == 6) return *it;
    return -1;
}

std::int32_t FindReportInstance(const CNhrFile& file, const ResultsSeries& s) {
    std::string key = PaddedKey(s.keyName);
    std::unordered_set<std::int32_t> met;
    for (size_t r = 0; r < file.records.size(); ++r) {
        const SummaryRecord& record = file.records[r];
        // As in FindUniqueIDMult, the first repeated unique id ends the headers.
        if (!met.insert(record.uid).second) return kAbsentWord;
        if (record.word3 != s.reportNumber) continue;
        int t = file.TitleAfter(static_cast<int>(r), record.uid);
        // A report instance without a title is taken at once, whatever key was asked for.
        if (t < 0) return record.uid;
        const SummaryRecord& title = file.records[static_cast<size_t>(t)];
        // Design-day instances are passed over entirely here; with an empty key the first other
        // instance is taken.
        if (title.IsDesignDayTitle()) continue;
        if (key.empty() || title.TitleKeyIs(key)) return record.uid;
    }
    return kAbsentWord;
}

CNhrFile* LoadSummaryReportFile(const ReaderSettings& settings, SummaryCache& cache, const std::string& path) {
    CNhrFile* slot = nullptr;
    for (CNhrFile& f : cache.slots)
        if (!f.path.empty() && plat::EqualsNoCase(f.path, path)) slot = &f;
    FileStamp now;
    bool known = ReadFileStamp(path, now);
    // A loaded copy is also served when the status of the file cannot be read, for instance after
    // it was deleted.
    if (slot && (!known || now == slot->stamp)) return slot;
    if (!slot) {
        for (CNhrFile& f : cache.slots)
            if (f.path.empty()) {
                slot = &f;
                break;
            }
    }
    // With no free slot, the file loaded longest ago gives way. Serving a file from the cache does
    // not renew its loadOrder, so this goes by loading, not by use.
    if (!slot)
        slot = &*std::min_element(cache.slots.begin(), cache.slots.end(),
                                  [](const CNhrFile& a, const CNhrFile& b) { return a.loadOrder < b.loadOrder; });
    CFile file;
    try {
        OpenWithRetry(settings, path, [&] { return file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite); });
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    // Emptied only once the file is open, so a failed open leaves the slot's old contents in
    // place.
    slot->Free();
    std::string bytes;
    bool ok = true;
    try {
        std::int64_t length = file.GetLength();
        bytes.resize(static_cast<size_t>(length));
        ok = file.Read(bytes.data(), static_cast<unsigned>(bytes.size())) == bytes.size();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        ok = false;
    }
    // A short read or a broken record empties the slot again, so no half-parsed file stays in the
    // cache.
    if (!ok || !ParseRecords(bytes, *slot)) {
        slot->Free();
        return nullptr;
    }
    // The path is set last, after the parse succeeded, because it makes the slot count as taken.
    slot->path = path;
    // The status read before the bytes: a rewrite meanwhile reloads next time.
    slot->stamp = known ? now : FileStamp{};
    slot->loadOrder = ++cache.loads;
    return slot;
}

int ReadSummaryFile(const ReaderSettings& settings, SummaryCache& cache, ResultsRequest& request,
                    const std::string& path) {
    CNhrFile* file = LoadSummaryReportFile(settings, cache, path);
    if (!file) return 0;
    std::vector<int> slots = request.ValueSlots();
    // The shared pass writes one value per series, so it needs a one-item request in which each
    // series has its own place in the block.
    if (request.n >= 2 && request.n == request.blockSeriesCount && request.itemCount == 1) {
        ReadMultipleSeries(*file, request, slots);
    } else {
        for (int i = 0; i < request.n; ++i)
            if (request.series[static_cast<size_t>(i)].fileIndex == 0)
                ReadSingleSeries(*file, request, i, slots[static_cast<size_t>(i)]);
    }
    // 1 means that the file was loaded; a series that was not found shows only in its values.
    return 1;
}

int ReadResultFileVersion(const ReaderSettings& settings, SummaryCache& cache, const char* path, char* buffer,
                          int size) {
    if (!path || !buffer || size < 1) return 0;
    // The kind is checked first, so a path with another ending is never opened or put in the
    // cache.
    if (ResultsFile(path).kind != ResultsFile::Summary) return 0;
    CNhrFile* file = LoadSummaryReportFile(settings, cache, path);
    if (!file || file->version.empty()) return 0;
    // One place is kept for the zero: a version of 8 characters and size 6 copy 5.
    size_t n = std::min(file->version.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, file->version.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace ostrel
