/*
 * Loads an hourly results file whole into memory, indexes its series and hours, and answers
 * requests from that copy. PrepareHourlyFile has to succeed first: it fills the directory vectors,
 * the hour map and the data position in ResultsFile that the other functions rely on.
 * ReadHourlyFile then aggregates the reference series, if there is one, before the requested
 * series, because its tracked hours in the shared AggregationContext decide which hours filtered
 * series take. Whole-year series skip aggregation and are read together at the end. Values land in
 * the request's block at the positions given by ValueSlots.
 */
#include "result-reader/HourlyFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/File.h"
#include "platform/StringUtil.h"
#include "result-reader/Calendar.h"

namespace ostrel {
namespace {

// Payload sizes, without the two length words: a 188-byte report record takes 196 bytes of the
// file.
constexpr std::int32_t kHeaderBytes = 632;
constexpr std::int32_t kReportBytes = 188;
constexpr std::int32_t kItemBytes = 40;
constexpr std::int32_t kDataWords = 5;  // year, month, day, hour, one more

// Copies the bytes because an offset in the buffer need not be aligned for an int32. The caller
// must have checked that four bytes follow the offset.
std::int32_t Int32At(std::string_view bytes, size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Walks records of an in-memory file: int32 length, payload, length again.
class RecordCursor {
public:
    explicit RecordCursor(std::string_view bytes) : bytes_(bytes) {}
    // The next record's payload offset and length when both lengths agree and
    // the payload is expected bytes (any size when expected is -1).
    bool Next(std::int32_t expected, size_t& payload, std::int32_t& length) {
        // at_ never passes the end, so this unsigned subtraction cannot wrap. A refused record
        // leaves at_ where it was.
        if (bytes_.size() - at_ < 4) return false;
        length = Int32At(bytes_, at_);
        if (length < 0 || (expected >= 0 && length != expected)) return false;
        // Room is needed for the payload and the closing length word. The first length word was
        // already counted, hence the 4 taken off the right side; adding on the left in size_t
        // avoids 32-bit overflow.
        if (static_cast<size_t>(length) + 4 > bytes_.size() - at_ - 4) return false;
        payload = at_ + 4;
        if (Int32At(bytes_, payload + static_cast<size_t>(length)) != length) return false;
        at_ = payload + static_cast<size_t>(length) + 4;
        return true;
    }
    // Offset just after the last accepted record.
    size_t Position() const { return at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

int YearAt(std::string_view bytes, size_t at, size_t end) {
    int year = 0;
    while (at < end && bytes[at] == ' ') ++at;
    // Nine digits at most keep the number within an int. Text without a leading digit gives 0,
    // which the year range check in PrepareHourlyFile refuses.
    for (int digits = 0; at < end && digits < 9 && bytes[at] >= '0' && bytes[at] <= '9'; ++at, ++digits)
        year = year * 10 + (bytes[at] - '0');
    return year;
}

// The data records are read forward only: an hour whose record lies before
// the last one read gets that last one again.
class ForwardReader {
public:
    explicit ForwardReader(const ResultsFile& file) : file_(file) {}
    // The record for the hour, 0 when the file has none.
    int RecordFor(int hour) {
        // The hour must be 0 to 8759, since it indexes hourMap unchecked. Map entries are record
        // numbers counted from 1, so 0 means no record.
        int r = file_.hourMap[static_cast<size_t>(hour)];
        if (r <= 0 || r > file_.recordCount) return 0;
        // If one hour maps to record 10 and the next to record 7, both get record 10.
        if (r > last_) last_ = r;
        return last_;
    }
    float Value(int record, int series) const {
        // Skips the earlier records, the opening length word and the five leading words. With 3
        // series recordBytes is (5 + 3) * 4 + 8 = 40, so record 2, series 1 lies at dataStart + 40
        // + 4 + 20 + 4 = dataStart + 68. Neither argument is checked here: record must come from
        // RecordFor and not be 0, and series must be below seriesCount.
        size_t at = file_.dataStart + static_cast<size_t>(record - 1) * file_.recordBytes + 4 + kDataWords * 4 +
                    4 * static_cast<size_t>(series);
        float v;
        std::memcpy(&v, file_.data.get() + at, 4);
        return v;
    }

private:
    const ResultsFile& file_;
    int last_ = 0;
};

void Store(ResultsRequest& request, int slot, const std::vector<float>& values) {
    // A negative slot means the series has no place in the block.
    if (slot < 0) return;
    for (int j = 0; j < request.itemCount && static_cast<size_t>(j) < values.size(); ++j)
        if (static_cast<size_t>(slot + j) < request.block.size())
            request.block[static_cast<size_t>(slot + j)] = values[static_cast<size_t>(j)];
}

// Hours 0 to 8759 of several series into their block positions (at most the
// request's item count each): a series the file does not have reads as zeros,
// hours without a record stay -99999.
void ReadYearOfSeries(const ResultsFile& file, const std::vector<std::pair<int, int>>& series,
                      ResultsRequest& request) {
    int hours = std::min(request.itemCount, kHoursPerYear);
    auto blockAt = [&](int slot, int h) -> double* {
        if (slot < 0 || static_cast<size_t>(slot + h) >= request.block.size()) return nullptr;
        return &request.block[static_cast<size_t>(slot + h)];
    };
    ForwardReader reader(file);
    for (int h = 0; h < hours; ++h) {
        // One lookup per hour serves all the series, so they share the same record and the forward
        // order holds across them.
        int record = reader.RecordFor(h);
        for (const auto& [number, slot] : series) {
            double* out = blockAt(slot, h);
            if (!out) continue;
            // Tested before the record, so an unknown series gets 0 even in an hour that has no
            // record.
            if (number < 0 || number >= file.seriesCount)
                *out = 0.0;
            else if (record > 0)
                *out = reader.Value(record, number);
        }
    }
}

// Fills a filtered series from the hours tracked while the reference series was aggregated,
// instead of aggregating it by itself. Track starts are relative to ctx.rangeStart, which must
// still be the reference's.
void TakeCoincidentValues(AggregationContext& ctx, const ResultsSeries& series, const ResultsFilter& filter,
                          const ResultsFile& file, ResultsRequest& request, int slot) {
    std::vector<float> out(static_cast<size_t>(std::max(ctx.outputCount, 0)), 0.0f);
    int number = file.kind == ResultsFile::Hourly ? FindSeriesInFile(file, series) : -1;
    auto read = [&](int start, int hours, std::vector<float>& values) {
        if (file.kind == ResultsFile::Hourly)
            ReadHourlyValues(file, start, hours, number, values);
        else
            values.assign(static_cast<size_t>(hours), 0.0f);
    };
    bool applied = false;
    std::vector<float> hours;
    // Hourly output copies the hours of the first track one by one; the other case below reduces
    // each track to one value.
    if (filter.word[15] == 5) {
        int d = ctx.trackLength.empty() ? 0 : ctx.trackLength[0];
        if (d > 0) {
            int from = ctx.rangeStart + ctx.trackStart[0];
            read(from, d, hours);
            // The offset shifts where the hours land in the output; hours that fall outside it are
            // dropped.
            int offset = filter.word[14] == 3 ? WeekOffset(ctx, filter, from) : 0;
            for (int i = 0; i < d; ++i)
                if (offset + i >= 0 && static_cast<size_t>(offset + i) < out.size())
                    out[static_cast<size_t>(offset + i)] = hours[static_cast<size_t>(i)];
            applied = true;
        }
    } else if (ctx.savedLevel2Op != kNoOp) {
        // Output i belongs to track i. A track of length 0 or less is skipped and leaves its
        // output at 0.
        for (size_t i = 0; i < out.size() && i < ctx.trackLength.size(); ++i) {
            int d = ctx.trackLength[i];
            if (d <= 0) continue;
            read(ctx.rangeStart + ctx.trackStart[i], d, hours);
            float sum = 0;
            for (float x : hours) sum += x;
            // Uses the reference's operation on this series' values. For tracked hours 2, 4, 6
            // kSum gives 12 and kAverage 4, while kMax and kMin both give 2: the value at the
            // track's first hour, not this series' own extreme. The length check above guarantees
            // hours[0] exists.
            switch (ctx.savedLevel2Op) {
                case kMax:
                case kMin:
                    out[i] = hours[0];
                    break;
                case kSum:
                    out[i] = sum;
                    break;
                case kAverage:
                    out[i] = sum / static_cast<float>(d);
                    break;
                default:
                    break;
            }
        }
        applied = true;
    }
    // When no case applied, the block keeps the missing values it was filled with.
    if (applied) Store(request, slot, out);
}

}  // namespace

int PrepareHourlyFile(const ReaderSettings& settings, ResultsFile& file) {
    file.componentNames.clear();
    file.seriesItem.clear();
    file.seriesReport.clear();
    file.seriesVariable.clear();
    // The counts and the data pointer are set again only once the whole directory has been
    // accepted, so a refused file keeps 0 series, 0 records and no data.
    file.seriesCount = 0;
    file.hourMap.assign(kHoursPerYear, 0);
    file.data.reset();
    file.recordCount = 0;
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    try {
        CFile in;
        OpenWithRetry(settings, file.path, [&] { return in.Open(file.path.c_str(), CFile::modeRead); });
        size = static_cast<size_t>(in.GetLength());
        buffer.reset(new char[size]);
        // A short read refuses the file, because all later offsets count on the full size.
        if (in.Read(buffer.get(), static_cast<unsigned>(size)) != size) return 0;
        in.Close();
    } catch (CException* e) {
        // MFC-style exceptions are caught by pointer and must be released with Delete.
        e->Delete();
        return 0;
    }
    std::string_view bytes(buffer.get(), size);
    RecordCursor cursor(bytes);
    size_t payload = 0;
    std::int32_t length = 0;
    if (!cursor.Next(kHeaderBytes, payload, length)) return 0;
    std::int32_t reports = Int32At(bytes, payload);
    // The header holds the year as text from byte 14. The range check applies to this year; data
    // records replace it further down.
    file.year = YearAt(bytes, payload + 14, payload + kHeaderBytes);
    if (file.year < kFirstYear || file.year > kLastYear) return 0;
    if (reports < 0) return 0;
    // Runs on across reports, because it indexes componentNames, which holds the items of all
    // reports in one list.
    int itemOrdinal = 0;
    for (std::int32_t r = 0; r < reports; ++r) {
        if (!cursor.Next(kReportBytes, payload, length)) return 0;
        // The item count is the last word of the report record, at byte 184.
        std::int32_t items = Int32At(bytes, payload + kReportBytes - 4);
        if (items < 0) return 0;
        for (std::int32_t i = 0; i < items; ++i, ++itemOrdinal) {
            if (!cursor.Next(-1, payload, length) || length < kItemBytes) return 0;
            std::int32_t variables = Int32At(bytes, payload + 36);
            // The length must match the variable count exactly: 3 variables need 40 + 12 = 52
            // bytes. The 64-bit product keeps a huge count from wrapping to a matching length.
            if (variables < 0 || std::int64_t(variables) * 4 + kItemBytes != length) return 0;
            // The name is a fixed 32-byte field: it is cut at the first null byte, then leading
            // spaces and trailing white space go. A blank field becomes an empty name.
            // FindSeriesInFile compares with this trimmed form.
            std::string name(bytes.substr(payload, 32));
            name = name.substr(0, strnlen(name.c_str(), 32));
            name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
            while (!name.empty() && std::strchr(" \t\r\n", name.back())) name.pop_back();
            file.componentNames.push_back(name);
            std::int32_t reportId = Int32At(bytes, payload + 32);
            for (std::int32_t v = 0; v < variables; ++v) {
                // The three vectors grow together, one entry per variable. The common index is the
                // series number and also the position of the series' value in each data record, so
                // this order must not change.
                file.seriesItem.push_back(itemOrdinal);
                file.seriesReport.push_back(reportId);
                file.seriesVariable.push_back(Int32At(bytes, payload + kItemBytes + 4 * static_cast<size_t>(v)));
            }
        }
    }
    if (file.seriesItem.empty()) return 0;
    // A data record's length word must hold it.
    const std::int64_t recordPayload = (kDataWords + std::int64_t(file.seriesItem.size())) * 4;
    if (recordPayload > INT32_MAX) return 0;
    file.seriesCount = static_cast<int>(file.seriesItem.size());
    const std::int32_t payloadBytes = static_cast<std::int32_t>(recordPayload);
    // The distance from one data record to the next, including both length words.
    file.recordBytes = static_cast<size_t>(payloadBytes) + 8;
    // Must be taken before the loop moves the cursor, as record 1 starts here.
    size_t dataStart = cursor.Position();
    int number = 0;
    // A record of another length, or one cut short, ends the data without failing the file; the
    // records before it stay usable.
    while (cursor.Next(payloadBytes, payload, length)) {
        std::int32_t year = Int32At(bytes, payload), month = Int32At(bytes, payload + 4),
                     day = Int32At(bytes, payload + 8), hour = Int32At(bytes, payload + 12);
        if (year == 0 && month == 0 && day == 0 && hour == 0) break;
        // Counted even when the date has no slot, because the number stands for the record's place
        // in the file and Value computes offsets from it.
        ++number;
        file.year = year;
        // A month outside the year has no slot (the month table has none for it).
        if (hour >= 1 && hour <= 24 && month >= 1 && month <= 12) {
            // Hours run from 1 to 24. With a MonthStart of 31, day 1, hour 1 gives (31 + 0) * 24 +
            // 0 = slot 744. A day out of range can push the slot outside the year, hence the check
            // below. Two records for the same slot leave the later number.
            std::int64_t slot = (std::int64_t(MonthStart(month, false)) + day - 1) * 24 + hour - 1;
            if (slot >= 0 && slot < kHoursPerYear) file.hourMap[static_cast<size_t>(slot)] = number;
        }
    }
    file.recordCount = number;
    file.dataStart = dataStart;
    // The buffer changes owner without moving, and only on success.
    file.data = std::move(buffer);
    return 1;
}

// Linear search; when several series match, the one with the lowest number wins.
int FindSeriesInFile(const ResultsFile& file, const ResultsSeries& series) {
    for (int i = 0; i < file.seriesCount; ++i) {
        size_t s = static_cast<size_t>(i);
        if (file.seriesReport[s] == series.reportNumber && file.seriesVariable[s] == series.variableId &&
            file.componentNames[static_cast<size_t>(file.seriesItem[s])] == series.keyName)
            return i;
    }
    return -1;
}

void ReadHourlyValues(const ResultsFile& file, int startHour, int hours, int series, std::vector<float>& out) {
    hours = std::max(hours, 0);
    if (series < 0 || series >= file.seriesCount) {
        out.assign(static_cast<size_t>(hours), 0.0f);
        return;
    }
    out.assign(static_cast<size_t>(hours), kMissing);
    // A new reader for each call, so the forward-only rule starts afresh with every series.
    ForwardReader reader(file);
    for (int k = 0; k < hours; ++k) {
        // Hours outside 0 to 8759 stay missing. A start of -2 with 5 hours leaves the first two
        // missing and reads hours 0, 1 and 2 into the rest.
        std::int64_t hour = std::int64_t(startHour) + k;
        if (hour < 0) continue;
        if (hour >= kHoursPerYear) break;
        if (int record = reader.RecordFor(static_cast<int>(hour)))
            out[static_cast<size_t>(k)] = reader.Value(record, series);
    }
}

int ReadHourlyFile(AggregationContext& ctx, ResultsRequest& request, const ResultsFile& file) {
    std::vector<int> slots = request.ValueSlots();
    const int n = request.n;
    ctx.year = file.year;
    ctx.outputCount = request.itemCount;
    // The reference series sits behind the n requested ones, at index n.
    ResultsSeries& reference = request.series[static_cast<size_t>(n)];
    auto validFilter = [&](int index) { return index >= 0 && index <= n; };
    ResultsFilter referenceFilter = DefaultFilter();
    if (validFilter(reference.filterIndex))
        referenceFilter = request.filters[static_cast<size_t>(reference.filterIndex)];
    else
        reference.filterIndex = -1;
    std::vector<float> hours, out;
    if (reference.fileIndex == 0) {
        SetupHourlyPeriod(ctx, reference, referenceFilter);
        if (reference.filterIndex != -1) {
            // Tracking must be on before the aggregation, which notes the hours that
            // TakeCoincidentValues reads later.
            ctx.StartTracking(request.itemCount);
            ReadHourlyValues(file, PeriodReadStart(ctx, referenceFilter), ctx.rangeHours,
                             FindSeriesInFile(file, reference), hours);
            AggregateHourlyValues(ctx, reference, referenceFilter, hours, out);
            // Keeps the reference's operation for the coincident series.
            ctx.savedLevel2Op = ctx.level2Op;
        }
    }
    // Series of the whole year as it is are read together, record by record.
    std::vector<std::pair<int, int>> plain;  // series number in the file, block position
    for (int i = 0; i < n; ++i) {
        const ResultsSeries& s = request.series[static_cast<size_t>(i)];
        if (s.fileIndex != 0) continue;
        int slot = slots[static_cast<size_t>(i)];
        // Settled before tracking is looked at, so a series without a valid filter, or with words
        // 14 and 15 at 0 and 5, is read as it is even when there is a reference.
        if (!validFilter(s.filterIndex) || (request.filters[static_cast<size_t>(s.filterIndex)].word[14] == 0 &&
                                            request.filters[static_cast<size_t>(s.filterIndex)].word[15] == 5)) {
            plain.emplace_back(FindSeriesInFile(file, s), slot);
            continue;
        }
        const ResultsFilter& filter = request.filters[static_cast<size_t>(s.filterIndex)];
        // No period is set up on this path, so the context keeps the reference's range for all
        // coincident series.
        if (ctx.tracking) {
            TakeCoincidentValues(ctx, s, filter, file, request, slot);
            continue;
        }
        // Sets the range that PeriodReadStart and rangeHours on the next line depend on, so it has
        // to run for each series.
        SetupHourlyPeriod(ctx, s, filter);
        ReadHourlyValues(file, PeriodReadStart(ctx, filter), ctx.rangeHours, FindSeriesInFile(file, s), hours);
        AggregateHourlyValues(ctx, s, filter, hours, out);
        Store(request, slot, out);
    }
    ReadYearOfSeries(file, plain, request);
    // The context outlives the request; without this the next one would start with tracking on.
    ctx.StopTracking();
    return 1;
}

}  // namespace ostrel
