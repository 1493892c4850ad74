/*
 * Turns a filter's numeric words into an hour range with group lengths, then reduces the hourly
 * values of that range to output values. SetupHourlyPeriod fills the context first;
 * AggregateHourlyValues then walks the range once, counting hours per period, step and group, and
 * has a Reducer recompute an output when a group beats the best so far. The walk changes lengths
 * in the context as months pass, so set-up has to be repeated before another run. While tracking
 * is on, the context also records which hours an output came from.
 */
#include "result-reader/Aggregation.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "result-reader/Calendar.h"

namespace ostrel {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
// Lengths that follow the calendar or the range, resolved at set-up.
constexpr int kMonth = -1, kRange = -2;

// Filter words.
enum : int {
    kRangeKind = 14,
    kStepKind = 15,
    kRangeSelection = 16,
    kPeriodMonth = 18,
    kPeriodDay = 19,
    kLevel1Code = 21,
    // First of seven words, one for each weekday: Counts adds a weekday of 0 to 6, so level 1
    // reads words 22 to 28. The day words of level 2 and of the peak are laid out alike.
    kLevel1Days = 22,
    kLevel1FirstHour = 30,
    kLevel1LastHour = 31,
    kStartMonth = 32,
    kStartDay = 33,
    kEndMonth = 35,
    kEndDay = 36,
    kLevel2Code = 38,
    kLevel2Days = 39,
    kLevel2FirstHour = 47,
    kLevel2LastHour = 48,
    kPeakCode = 49,
    kPeakDays = 50,
    kPeakFirstHour = 58,
    kPeakLastHour = 59,
    kFirstWeekday = 60,
};

// The length is in hours, or kMonth or kRange until Resolve turns it into hours.
struct Level {
    int length, op;
};

// Codes run in pairs, the even one a maximum and the odd one a minimum, over an hour, a day, a
// week, a month and the range. Code 5 is the minimum over 168 hours. An unknown code leaves level
// unchanged.
bool Level1(int code, Level& level) {
    static const Level table[] = {{1, kMax},   {1, kMin},      {24, kMax},     {24, kMin},     {168, kMax},
                                  {168, kMin}, {kMonth, kMax}, {kMonth, kMin}, {kRange, kMax}, {kRange, kMin}};
    if (code < 0 || code > 9) return false;
    level = table[code];
    return true;
}

// Codes 0 to 4 work on single hours. After them come groups of four for day, week, month and
// range: maximum and minimum of single hours, then sum and average over the whole length. Code 11
// is thus the sum over 168 hours.
bool Level2(int code, Level& level) {
    static const Level table[] = {{1, kValue},        {1, kMax}, {1, kMin}, {1, kSum},
                                  {1, kAverage},      {1, kMax}, {1, kMin}, {24, kSum},
                                  {24, kAverage},     {1, kMax}, {1, kMin}, {168, kSum},
                                  {168, kAverage},    {1, kMax}, {1, kMin}, {kMonth, kSum},
                                  {kMonth, kAverage}, {1, kMax}, {1, kMin}, {kRange, kSum},
                                  {kRange, kAverage}};
    if (code < 0 || code > 20) return false;
    level = table[code];
    return true;
}

// Codes 0 and 1 look for a peak hour, codes 2 and 3 for a peak period whose length follows the
// group of the level-2 code. Code 2 with level-2 code 11 gives a maximum over 168 hours.
bool PeakLevel(int code, int level2Code, Level& level) {
    if (code < 0 || code > 3) return false;
    level.op = code == 0 || code == 2 ? kMax : kMin;
    level.length = 1;
    if (code >= 2) {
        if (level2Code >= 5 && level2Code <= 8)
            level.length = 24;
        else if (level2Code >= 9 && level2Code <= 12)
            level.length = 168;
        else if (level2Code >= 13 && level2Code <= 16)
            level.length = kMonth;
        else if (level2Code == 17)
            level.length = kRange;
    }
    return true;
}

// A length or hour from filter words, held within what a loop over at most a
// year of hours tells apart from the 64-bit value, so sums of them never overflow.
int LengthWord(std::int64_t value) {
    constexpr std::int64_t kBeyond = std::int64_t(1) << 20;
    return static_cast<int>(std::clamp(value, -kBeyond, kBeyond));
}

// Days from a weekday back to the filter's first day of the week (0 to 6).
std::int64_t DaysBack(int weekday, std::int32_t firstWeekday) {
    // The remainder of a negative difference is negative in C++, hence the added 7: weekday 1 with
    // first weekday 3 gives -2, then 5. The subtraction is done in 64 bits because firstWeekday
    // comes from the filter unchecked.
    return ((std::int64_t(weekday) - firstWeekday) % 7 + 7) % 7;
}

// Hours of the whole month that contains the given hour of the year.
int MonthHours(const AggregationContext& ctx, int hour) {
    return DaysInMonthOfDayNumber(DayNumberOfHour(ctx.year, hour)) * 24;
}

int WeekdayIndex(const AggregationContext& ctx, int hour) {
    return WeekdayOfDayNumber(DayNumberOfHour(ctx.year, hour)) - 1;
}

// A month length is that of the month in which the range starts; AggregateHourlyValues replaces it
// as the walk reaches later months.
int Resolve(const AggregationContext& ctx, int length) {
    if (length == kMonth) return MonthHours(ctx, ctx.rangeStart);
    if (length == kRange) return ctx.rangeHours;
    return length;
}

// Outputs of one aggregation with the filter's hour and day limits.
class Reducer {
public:
    Reducer(AggregationContext& ctx, const ResultsFilter& f, const std::vector<float>& hours, std::vector<float>& out)
        : ctx_(ctx), f_(f), hours_(hours), out_(out) {}

    // Both hour limits are inclusive: 8 and 17 admit ten hours of the day. With the first above
    // the last, no hour counts.
    bool Counts(int days, int firstHour, int lastHour, int weekday, int hourOfDay) const {
        return hourOfDay >= f_.word[firstHour] && hourOfDay <= f_.word[lastHour] && f_.word[days + weekday] != 0;
    }

    // Does nothing while tracking is off or for an output outside 0 to outputCount - 1. The
    // arrays' own size is not looked at, so StartTracking must have been given at least
    // outputCount outputs.
    void Track(int m, int start, int length) {
        if (!ctx_.tracking || m < 0 || m >= ctx_.outputCount) return;
        ctx_.trackStart[static_cast<size_t>(m)] = start;
        ctx_.trackLength[static_cast<size_t>(m)] = length;
    }
    void ClearTracking() {
        if (!ctx_.tracking) return;
        std::fill(ctx_.trackStart.begin(), ctx_.trackStart.end(), 0);
        std::fill(ctx_.trackLength.begin(), ctx_.trackLength.end(), 0);
    }
    // Cuts a group at the end of the range, so that Hour is not asked for values beyond it.
    int End(int a, int length) const { return std::min(a + length, ctx_.rangeHours); }
    float Hour(int j) const { return hours_[static_cast<size_t>(j)]; }
    bool Has(int m) const { return m >= 0 && static_cast<size_t>(m) < out_.size(); }

    // One group of a level into out[m].
    void ReduceGroup(bool level1, int a, int length, int m) {
        if (!Has(m)) return;
        int op = level1 ? ctx_.level1Op : ctx_.level2Op;
        int days = level1 ? kLevel1Days : kLevel2Days;
        int first = level1 ? kLevel1FirstHour : kLevel2FirstHour;
        int last = level1 ? kLevel1LastHour : kLevel2LastHour;
        a = std::max(a, 0);
        float& o = out_[static_cast<size_t>(m)];
        // A maximum starts at 0, so only values above 0 can replace it. When no hour counts, a
        // minimum stays at kLargest and the other operations at 0.
        o = op == kMin ? kLargest : 0.0f;
        // Marks the whole group first; a maximum or minimum then narrows the mark to the one hour
        // that supplied the value.
        Track(m, a, length);
        int weekday = WeekdayIndex(ctx_, ctx_.rangeStart + a), hourOfDay = 0, counted = 0;
        for (int j = a; j < End(a, length); ++j) {
            float x = Hour(j);
            if (Counts(days, first, last, weekday, hourOfDay)) {
                ++counted;
                if (op == kValue)
                    o = x;
                else if (op == kMax && x > o)
                    o = x, Track(m, j, 1);
                else if (op == kMin && x < o)
                    o = x, Track(m, j, 1);
                else if (op == kSum || op == kAverage)
                    o += x;
            }
            if (++hourOfDay > 23) hourOfDay = 0, weekday = (weekday + 1) % 7;
        }
        // Divides by the hours that counted, not by the group's length, and leaves 0 when there
        // were none.
        if (op == kAverage && counted > 0) o /= static_cast<float>(counted);
    }

    // The level-2 reduction of the whole period in which level 1 found its peak.
    void ReducePeriodLevel2(int a, int length) {
        // An earlier period with a lesser peak may have filled the outputs, so they are cleared
        // before this one is written.
        std::fill(out_.begin(), out_.end(), 0.0f);
        a = std::max(a, 0);
        int op = ctx_.level2Op;
        float restart = op == kMin ? kLargest : 0.0f;
        int t = f_.word[kStepKind] == 3 ? WeekOffset(ctx_, f_, ctx_.rangeStart + a) : 0;
        ClearTracking();
        Track(0, a, ctx_.stepLength - t);
        float sum = 0, candidate = restart, best = restart;
        int g = 0, counted = 0, j = 0;
        int weekday = WeekdayIndex(ctx_, ctx_.rangeStart + a), hourOfDay = 0;
        int end = End(a, length);
        for (int q = a; q < end; ++q) {
            ++g;
            if (Counts(kLevel2Days, kLevel2FirstHour, kLevel2LastHour, weekday, hourOfDay)) {
                sum += Hour(q);
                ++counted;
            }
            bool stepEnds = t + 1 >= ctx_.stepLength;
            if (op == kMax || op == kMin) {
                bool better = op == kMax ? sum > candidate : (sum != 0 && sum < candidate);
                // A sum may compete only once its group is full: g counts the hours since the last
                // group ended.
                if (g >= ctx_.level2Length && better) candidate = sum;
                if (op == kMax ? candidate > best : candidate < best) {
                    best = candidate;
                    if (Has(j)) out_[static_cast<size_t>(j)] = best;
                    Track(j, q - g + 1, ctx_.level2Length);
                }
                // Only maximum and minimum start a new sum here; sum and average keep adding until
                // the output step ends.
                if (g >= ctx_.level2Length) sum = 0, g = 0;
            } else if ((op == kSum || op == kAverage) && (stepEnds || q == end - 1)) {
                // Reached at the end of a step and also at the last hour of the period, so a step
                // cut short by the period still gets its value.
                if (op == kSum) {
                    if (Has(j)) out_[static_cast<size_t>(j)] = sum;
                    Track(j, q - t, t + 1);
                } else if (counted > 0) {
                    // An average with no counted hour writes nothing, and the output keeps the 0
                    // set at the start.
                    if (Has(j)) out_[static_cast<size_t>(j)] = sum / static_cast<float>(counted);
                    Track(j, q - t, t + 1);
                }
                sum = 0;
            }
            if (stepEnds) {
                // Each step searches for its own best value, so nothing found in one step may
                // carry over to the next.
                candidate = best = restart;
                t = 0;
                ++j;
                counted = 0;
            } else {
                ++t;
            }
            if (++hourOfDay > 23) hourOfDay = 0, weekday = (weekday + 1) % 7;
        }
    }

    // The hours of the period in which level 1 found its peak, as they are.
    void CopyPeriod(int a, int length, int m) {
        std::fill(out_.begin(), out_.end(), 0.0f);
        a = std::max(a, 0);
        int w = ctx_.weekOffset;
        int from = w == 0 ? a : a + length - w;
        int to = End(a, length);
        int at = w == 0 ? 0 : length - w;
        from = std::max(from, 0);
        for (int j = from; j < to; ++j, ++at)
            if (Has(at)) out_[static_cast<size_t>(at)] = Hour(j);
        // Marks of an earlier period are dropped first, so that afterwards only output m names a
        // span of hours.
        ClearTracking();
        Track(m, from, std::max(0, to - from));
    }

private:
    AggregationContext& ctx_;
    const ResultsFilter& f_;
    const std::vector<float>& hours_;
    std::vector<float>& out_;
};

}  // namespace

// Every output starts with an empty span, 0 and 0. A negative count is taken as none.
void AggregationContext::StartTracking(int outputs) {
    tracking = true;
    trackStart.assign(static_cast<size_t>(std::max(outputs, 0)), 0);
    trackLength.assign(static_cast<size_t>(std::max(outputs, 0)), 0);
}

// Also forgets the saved level-2 operation, so that it does not outlast the tracking.
void AggregationContext::StopTracking() {
    tracking = false;
    trackStart.clear();
    trackLength.clear();
    savedLevel2Op = kNoOp;
}

// Fills in the range, period, step and level lengths from the filter. A series without a filter
// (index -1) keeps the defaults set first: 24 hours from hour 0 in steps of one hour. outputCount
// is not set here.
void SetupHourlyPeriod(AggregationContext& ctx, const ResultsSeries& series, const ResultsFilter& f) {
    ctx.rangeStart = 0;
    ctx.rangeHours = 24;
    ctx.periodLength = 24;
    ctx.stepLength = 1;
    ctx.weekOffset = 0;
    ctx.level1Length = ctx.level2Length = ctx.peakLength = 0;
    ctx.level1Op = ctx.level2Op = ctx.peakOp = kNoOp;
    if (series.filterIndex == -1) return;
    const auto& w = f.word;
    int rangeKind = w[kRangeKind], stepKind = w[kStepKind];
    // The words come from a file: the range is worked out in 64 bits and
    // limited at the end, lengths derived from it are held to what a loop
    // over at most a year of hours can tell apart.
    std::int64_t start = 0, hours = 24;
    if (rangeKind == 0) {
        start = 0;
        hours = kHoursPerYear;
    } else if (w[kRangeSelection] == 0) {
        // Month words count from 0 while HourOfYear takes months from 1. The end day is included
        // by taking the start of the day after it, so a range that starts and ends on the same day
        // has 24 hours.
        start = HourOfYear(ctx.year, std::int64_t(w[kStartMonth]) + 1, w[kStartDay]);
        hours = HourOfYear(ctx.year, std::int64_t(w[kEndMonth]) + 1, std::int64_t(w[kEndDay]) + 1) - start;
    } else {
        std::int64_t dayStart = HourOfYear(ctx.year, std::int64_t(w[kPeriodMonth]) + 1, w[kPeriodDay]);
        switch (rangeKind) {
            case 2:
                start = HourOfYear(ctx.year, std::int64_t(w[kPeriodMonth]) + 1, 0);
                // A month word outside 0 to 11 must not reach DaysInMonth, so such a range gets no
                // hours.
                hours = w[kPeriodMonth] >= 0 && w[kPeriodMonth] <= 11 ? DaysInMonth(w[kPeriodMonth] + 1, false) * 24
                                                                      : 0;
                break;
            case 3:
                start = dayStart, hours = 168;
                break;
            case 4:
                start = dayStart, hours = 24;
                break;
            case 5:
                start = dayStart, hours = 1;
                break;
            case 1:
                start = 0, hours = 24;
                break;
            default:
                break;
        }
    }
    ctx.rangeStart = LengthWord(start);
    ctx.rangeHours = LengthWord(hours);
    switch (rangeKind) {
        case 0:
            ctx.periodLength = DaysInYear(DayNumberOfHour(ctx.year, ctx.rangeStart)) * 24;
            break;
        case 1:
            ctx.periodLength = ctx.rangeHours;
            break;
        case 2:
            ctx.periodLength = MonthHours(ctx, ctx.rangeStart);
            break;
        case 3:
            ctx.periodLength = 168;
            break;
        case 4:
            ctx.periodLength = 24;
            break;
        case 5:
            ctx.periodLength = 1;
            break;
        default:
            break;
    }
    bool levels = true;
    switch (stepKind) {
        case 0:
            ctx.stepLength = kHoursPerYear;
            break;
        case 1:
            ctx.stepLength = ctx.rangeHours, levels = false;
            break;
        case 2:
            ctx.stepLength = MonthHours(ctx, ctx.rangeStart);
            break;
        case 3:
            ctx.stepLength = 168;
            break;
        case 4:
            ctx.stepLength = 24;
            break;
        case 5:
            ctx.stepLength = 1;
            break;
        default:
            break;
    }
    // Only step kinds 2 to 5 use levels. Level 1 also needs a range given by dates and not the
    // whole year, and level 2 and the peak need steps longer than an hour.
    if (levels && stepKind >= 2 && stepKind <= 5) {
        Level level{};
        if (w[kRangeSelection] == 0 && rangeKind != 0 && Level1(w[kLevel1Code], level))
            ctx.level1Length = Resolve(ctx, level.length), ctx.level1Op = level.op;
        if (stepKind != 5) {
            int code2 = w[kLevel2Code];
            if (Level2(code2, level)) ctx.level2Length = Resolve(ctx, level.length), ctx.level2Op = level.op;
            // When the level-2 period is the step itself, such as step kind 4 with codes 5 to 8,
            // the peak word is ignored: a step holds just one such period, so there is nothing to
            // choose between.
            bool peakByLevel2 = (stepKind == 2 && code2 >= 13 && code2 <= 16) ||
                                (stepKind == 3 && code2 >= 9 && code2 <= 12) ||
                                (stepKind == 4 && code2 >= 5 && code2 <= 8);
            if (!peakByLevel2 && PeakLevel(w[kPeakCode], code2, level))
                ctx.peakLength = Resolve(ctx, level.length), ctx.peakOp = level.op;
        }
    }
    // Judged on the 64-bit values, and only after the lengths above were derived from the range.
    // Moving this up would change them: for step kind 1, stepLength is the range before this
    // limit. An end date well before the start gives negative hours and so falls back to 24.
    if (hours < 0 || hours > kHoursPerYear) ctx.rangeHours = 24;
    if (start < 0 || start > kHoursPerYear) ctx.rangeStart = 0;
}

// Gives the hour from which values are to be read. With a level set that is the range start;
// without one it comes from the period words, whatever the range selection says.
int PeriodReadStart(const AggregationContext& ctx, const ResultsFilter& f) {
    if (ctx.AnyLevel()) return ctx.rangeStart;
    const auto& w = f.word;
    // Any hour outside the year reads nothing: held just beyond it.
    auto hourWord = [](std::int64_t hour) {
        return static_cast<int>(std::clamp<std::int64_t>(hour, -kHoursPerYear, kHoursPerYear));
    };
    switch (w[kRangeKind]) {
        case 2:
            return hourWord(HourOfYear(ctx.year, std::int64_t(w[kPeriodMonth]) + 1, 0));
        case 4:
            return hourWord(HourOfYear(ctx.year, std::int64_t(w[kPeriodMonth]) + 1, w[kPeriodDay]));
        case 3: {
            std::int64_t hour = HourOfYear(ctx.year, std::int64_t(w[kPeriodMonth]) + 1, w[kPeriodDay]);
            // Steps back to the first day of the week, but not before the start of the year: hour
            // 240 with 3 days back gives 168, while hour 48 with 3 days back gives 0.
            std::int64_t back = DaysBack(WeekdayIndex(ctx, hourWord(hour)), w[kFirstWeekday]);
            return hourWord(std::max<std::int64_t>(0, hour - back * 24));
        }
        default:
            return ctx.rangeStart;
    }
}

// Hours from this weekday forward to the next first day of the week, 0 when it is that day
// already. First weekday 0 and weekday 2 give -48, then 120. Only whole days enter, so the time of
// day does not matter.
int WeekOffset(const AggregationContext& ctx, const ResultsFilter& f, int hour) {
    std::int64_t hours = (std::int64_t(f.word[kFirstWeekday]) - WeekdayIndex(ctx, hour)) * 24;
    return LengthWord(hours < 0 ? hours + 168 : hours);
}

// Expects ctx as SetupHourlyPeriod left it, with outputCount set. Both vectors are changed: hours
// is scaled and fitted to the range, and out is filled anew.
void AggregateHourlyValues(AggregationContext& ctx, const ResultsSeries& series, const ResultsFilter& f,
                           std::vector<float>& hours, std::vector<float>& out) {
    const auto& w = f.word;
    // Missing hours keep their marker, which scaling would turn into an ordinary-looking number.
    if (series.multiplier != 1.0f)
        for (float& x : hours)
            if (x != kMissing) x *= series.multiplier;
    // From here on hours has one value for each hour of the range, so the loops below can index it
    // without a check.
    hours.resize(static_cast<size_t>(std::max(ctx.rangeHours, 0)), kMissing);
    out.assign(static_cast<size_t>(std::max(ctx.outputCount, 0)), kMissing);
    int rangeKind = w[kRangeKind], stepKind = w[kStepKind];
    // The hour of day starts at 0, so the range has to begin at midnight for the hour limits to
    // match.
    int k = WeekdayIndex(ctx, ctx.rangeStart), h = 0;

    if (!ctx.AnyLevel()) {
        // A week that starts before the year is read from hour 0 and shifted to its weekday. With
        // the year starting on weekday 2 and first weekday 0, the values begin at output 48. Any
        // other week starts on its first weekday and has shift 0.
        int shift = 0;
        if (rangeKind == 3)
            shift = 24 * static_cast<int>(DaysBack(WeekdayIndex(ctx, PeriodReadStart(ctx, f)), w[kFirstWeekday]));
        for (int i = 0; i < ctx.rangeHours; ++i)
            if (static_cast<size_t>(shift + i) < out.size())
                out[static_cast<size_t>(shift + i)] = hours[static_cast<size_t>(i)];
        return;
    }

    Reducer reduce(ctx, f, hours, out);
    bool level1 = ctx.level1Op != kNoOp, level2 = ctx.level2Op != kNoOp, peak = ctx.peakOp != kNoOp;
    auto restart = [&] {
        bool largest = (level1 && ctx.level1Op == kMin) || (!level1 && !peak && ctx.level2Op == kMin);
        return largest ? kLargest : 0.0f;
    };
    // Hours so far in the period (W), the step (N), the level-1 group (V), the level-2 group (U)
    // and the peak group (X); m is the output being filled. v is the last counted value, s the sum
    // of counted values, e the current candidate and b the best one acted on.
    int W = 0, N = 0, V = 0, U = 0, X = 0, m = 0, c = 0;
    float v = 0, s = 0, e = restart(), b = e;
    bool periodOpen = true;
    if (rangeKind == 3) {
        ctx.weekOffset = WeekOffset(ctx, f, ctx.rangeStart);
        // The first week may have begun before the range: with an offset of 48, W starts at 120
        // and that week closes after 48 hours.
        W = ctx.periodLength - ctx.weekOffset;
    }
    if (stepKind == 3) N = WeekOffset(ctx, f, ctx.rangeStart);
    // With hourly steps, or with both levels set, the outputs describe one chosen period. m then
    // stays 0 and the best value is kept across the whole range, not started afresh at each step.
    bool stepping = !(stepKind == 5 || (level1 && level2));
    auto put = [&](int at, float value) {
        if (at >= 0 && static_cast<size_t>(at) < out.size()) out[static_cast<size_t>(at)] = value;
    };
    // Called at the last hour of a month. Adding 48 hours lands safely inside the next one: from
    // hour 743, the end of January, it reaches hour 791 in February.
    auto nextMonth = [&](int l) { return MonthHours(ctx, ctx.rangeStart + l + 48); };

    for (int l = 0; l < ctx.rangeHours; ++l) {
        float x = hours[static_cast<size_t>(l)];
        ++W, ++N, ++U, ++V, ++X;
        if (peak) {
            if (reduce.Counts(kPeakDays, kPeakFirstHour, kPeakLastHour, k, h)) v = x, ++c, s += x;
            int code = w[kPeakCode];
            bool max = code == 0 || code == 2;
            // For codes 0 and 1 the peak is a single hour, and the level-2 group around it is
            // reduced once that group is full. With code 0 and level-2 code 7 the output is the
            // sum of the day that holds the highest hour.
            if (code <= 1) {
                if ((max ? v > e : (v < e && v != 0)) && X >= ctx.peakLength) e = v;
                if (level2 && (max ? e > b : e < b) && U >= ctx.level2Length) {
                    reduce.ReduceGroup(false, l - U + 1, ctx.level2Length, m);
                    b = e;
                }
            } else {
                // For codes 2 and 3 whole periods compete by their sums. With code 2, level-2 code
                // 7 and monthly steps, day sums of 10, 14 and 12 reduce the first day, then the
                // second, whose result stays.
                if (X >= ctx.peakLength && (max || v != 0)) e = s;
                if (level2 && (max ? e > b : e < b) && X >= ctx.peakLength) {
                    reduce.ReduceGroup(false, l - X + 1, ctx.peakLength, m);
                    b = e;
                }
            }
            if (X >= ctx.peakLength) X = 0, c = 0, v = 0, s = 0;
            if (U >= ctx.level2Length) {
                U = 0;
                if (w[kLevel2Code] >= 13 && w[kLevel2Code] <= 16) ctx.level2Length = nextMonth(l);
            }
        } else if (level1) {
            bool max = ctx.level1Op == kMax;
            // v is 0 when no hour of a group counted, so a 0 is not allowed to win a minimum. The
            // comparison is strict, so the earlier of two equal peaks stays.
            auto beats = [&](float a, float z) { return max ? a > z : (a < z && a != 0); };
            if (reduce.Counts(kLevel1Days, kLevel1FirstHour, kLevel1LastHour, k, h)) v = x, ++c, s += x;
            if (V >= ctx.level1Length && beats(v, e)) e = v;
            if (level2 || stepKind == 5) {
                // The whole period goes to the outputs the first time it beats the best, including
                // its hours still to come, so it need not be written again.
                if (periodOpen && beats(e, b) && V >= ctx.level1Length) {
                    if (level2)
                        reduce.ReducePeriodLevel2(l - W + 1, ctx.periodLength);
                    else
                        reduce.CopyPeriod(l - W + 1, ctx.periodLength, m);
                    b = e;
                    periodOpen = false;
                }
                // Later and better hours of a period already written only raise the mark that the
                // next period has to beat.
                if (beats(e, b)) b = e;
            } else if (beats(e, b) && V >= ctx.level1Length) {
                reduce.ReduceGroup(true, l - V + 1, ctx.level1Length, m);
                b = e;
            }
            if (V >= ctx.level1Length) {
                V = 0, c = 0, v = 0, s = 0;
                // Codes 6 and 7 are the monthly ones, whose length changes from month to month.
                if (w[kLevel1Code] == 6 || w[kLevel1Code] == 7) ctx.level1Length = nextMonth(l);
            }
            if (W >= ctx.periodLength) {
                // Only the first week can be a partial one, so the offset is dropped once it
                // closes.
                ctx.weekOffset = 0;
                W = 0;
                periodOpen = true;
                if (rangeKind == 2) ctx.periodLength = nextMonth(l);
            }
        } else if (level2) {
            if (reduce.Counts(kLevel2Days, kLevel2FirstHour, kLevel2LastHour, k, h)) v = x, ++c, s += x;
            bool within = U <= ctx.level2Length;
            // First hour of the current group: U already includes hour l, so with l 30 and U 7 it
            // is 24.
            int start = l - U + 1;
            switch (ctx.level2Op) {
                case kMax:
                case kMin: {
                    bool max = ctx.level2Op == kMax;
                    if ((max ? v > e : (v < e && v != 0)) && within) e = v;
                    if ((max ? e > b : e < b) && within) {
                        // Recomputes the output from the group that holds the new best, which also
                        // moves the tracked hour to it.
                        reduce.ReduceGroup(false, start, ctx.level2Length, m);
                        b = e;
                    }
                    break;
                }
                case kSum:
                    // Written at every hour, so a group cut off by the end of the range still
                    // leaves its total so far.
                    if (within) put(m, s), reduce.Track(m, start, ctx.level2Length);
                    break;
                case kAverage:
                    // With no counted hour the output keeps kMissing, where a sum would write 0.
                    if (within && c > 0) put(m, s / static_cast<float>(c)), reduce.Track(m, start, ctx.level2Length);
                    break;
                case kValue:
                    // The last counted hour wins, and tracking names that single hour.
                    if (within && c > 0) put(m, v), reduce.Track(m, l, 1);
                    break;
                default:
                    break;
            }
            if (U >= ctx.level2Length) {
                U = 0, c = 0, v = 0, s = 0;
                if (w[kLevel2Code] >= 13 && w[kLevel2Code] <= 16) ctx.level2Length = nextMonth(l);
            }
        }
        if (N >= ctx.stepLength) {
            N = 0;
            c = 0;
            if (stepping) {
                // The next output starts its own search, so both the candidate and the best go
                // back to their start value.
                ++m;
                e = b = restart();
            }
            // Monthly steps take the length of the month that begins with the next hour.
            if (stepKind == 2) ctx.stepLength = nextMonth(l);
        }
        // The weekday moves on at midnight, in step with the hour limits that Counts checks.
        if (++h > 23) h = 0, k = (k + 1) % 7;
    }
}

}  // namespace ostrel
