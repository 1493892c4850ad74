// Number texts, day ranking, day-type assignment, profiles, weights and the
// direct multiplier, over plain arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>

#include "loadshape/core/DayRanking.h"
#include "loadshape/core/DirectMultiplier.h"
#include "loadshape/core/IndirectProfiles.h"
#include "loadshape/core/NumberFormat.h"
#include "platform/StringUtil.h"

using namespace curvato;

// Values are rounded to 15 significant digits. Fixed notation holds from 0.0001 to just under
// 1E15, and outside it the exponent has neither a plus sign nor leading zeros. The float 0.1f,
// widened to double, shows its rounding error within those 15 digits. Negative zero loses its
// sign.
TEST(NumberText, GeneralFormatSwitchesToExponentOutsideFixedRange) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00005, "5E-5"},
        {-1.5e-10, "-1.5E-10"},
        {1.0 / 8760.0, "0.000114155251141553"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {999999999999999.0, "999999999999999"},
        {0.1f, "0.100000001490116"},
        {1e100, "1E100"},
        {-2.5e-300, "-2.5E-300"},
        {0.000099999999999999995, "0.0001"},  // rounded first, then placed
        {123.456, "123.456"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralNumberFormat(c.value), c.text) << c.value;
}

TEST(NumberText, FixedFormatRoundsToDecimalsWithoutNegativeZero) {
    EXPECT_EQ(FixedNumberFormat(1.25, 10), "1.2500000000");
    EXPECT_EQ(FixedNumberFormat(0.05, 1), "0.1");
    EXPECT_EQ(FixedNumberFormat(-0.00001, 5), "-0.00001");
    // Rounds to zero at five decimals, so the sign must go too; the value one line up still has a
    // last digit of 1 and keeps it.
    EXPECT_EQ(FixedNumberFormat(-0.000001, 5), "0.00000");
    EXPECT_EQ(FixedNumberFormat(1234.6, 0), "1235");
}

// The whole text has to be a number, apart from spaces around it. Words and hexadecimal forms that
// strtod would take are refused, yet "1e400" is accepted and gives infinity, so a true result does
// not promise a finite value.
TEST(NumberText, ParseAcceptsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},      {" -2 ", true, -2}, {".5", true, 0.5}, {"1e3", true, 1000},
        {"2.5E-2", true, 0.025}, {"", false, 0},     {"  ", false, 0},  {"abc", false, 0},
        {"1.5x", false, 0},      {"1 2", false, 0},  {"inf", false, 0}, {"nan", false, 0},
        {"0x10", false, 0},      {"-", false, 0},    {"1e", false, 0},  {".", false, 0},
        // A plus sign, bare points, signs doubled, and values out of double's
        // range (strtod's overflow and underflow results).
        {"+.5", true, 0.5},      {"5.", true, 5},    {"-1.e2", true, -100}, {"+-5", false, 0},
        {"-+5", false, 0},       {"1e+", false, 0},  {"1e400", true, HUGE_VAL}, {"-1e-400", true, -0.0},
    };
    for (const auto& c : cases) {
        // No case expects -7, so a parse that returns true without storing a value is caught.
        double v = -7;
        EXPECT_EQ(ParseNumberText(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberText, ParseGivesStrtodsValueBitForBit) {
    // Decimals of every length and place of the point, with and without an
    // exponent, as the hourly files and settings hold them.
    std::mt19937_64 random(69);
    // The generator has a fixed seed, so each run tests the same texts and a failure can be
    // repeated.
    for (int n = 0; n < 200000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        // Lengths run from 1 to 22 digits, beyond what a double or a 64-bit integer can hold
        // exactly, so rounding of long texts is covered too.
        const int digits = 1 + static_cast<int>(random() % 22);
        // The point can stand before any digit. When it equals digits, the loop below never
        // reaches it and the text has no point.
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        // Every fifth text gets an exponent from -40 to 39.
        if (n % 5 == 0) text += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        double parsed = 0;
        ASSERT_TRUE(ParseNumberText(text, parsed)) << text;
        const double expected = plat::Strtod(text.c_str(), nullptr);
        // Comparing the bytes tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&parsed, &expected, sizeof parsed), 0) << text;
    }
}

namespace {

// Days in calendar order, 1 to 365. The lists count from 1 and begin() is element 1, so order[1]
// is day 1 before ranking and the day with the largest value after it.
RankList Identity() {
    RankList order;
    std::iota(order.begin(), order.end(), 1);
    return order;
}

RankList Ranked(const DailyValues& values) {
    RankList order = Identity();
    RankDays(values, order);
    return order;
}

// Days 6 and 7 are the first weekend, then 13 and 14, and so on; day 1 starts a run of five
// weekdays.
bool IsWeekend(int day) { return day % 7 == 6 || day % 7 == 0; }

}  // namespace

TEST(DayRanking, RanksLargestFirstAndKeepsTiesInDayOrder) {
    DailyValues equal;
    equal.Fill(3.0f);
    EXPECT_EQ(Ranked(equal).data, Identity().data);

    DailyValues values;
    values[10] = 5;
    values[5] = 7;
    values[200] = 5;  // tied with day 10
    // Days without a value are 0, so they rank between the 5s and this -1. Day 1 is the first of
    // them and takes rank 4, right after days 5, 10 and 200; day 3 falls to rank 365.
    values[3] = -1;   // below the zero days
    RankList order = Ranked(values);
    EXPECT_EQ(order[1], 5);
    EXPECT_EQ(order[2], 10);
    EXPECT_EQ(order[3], 200);
    EXPECT_EQ(order[4], 1);
    EXPECT_EQ(order[365], 3);
    EXPECT_EQ(values[5], 7);  // values taken by value
}

// The table is that of a year without a leap day, so day 60 is March 1. Day 366 wraps round to
// January 1.
TEST(DayRanking, DayToMonthDay) {
    struct Case {
        int day, month, dom;
    } cases[] = {{1, 1, 1}, {59, 2, 28}, {60, 3, 1}, {365, 12, 31}, {366, 1, 1}, {182, 7, 1}};
    for (const auto& c : cases) {
        int m = 0, d = 0;
        DayToMonthDay(c.day, m, d);
        EXPECT_EQ(m, c.month) << c.day;
        EXPECT_EQ(d, c.dom) << c.day;
    }
}

// The year in the text decides on the leap day: March 1 is day 61 in 1992 and would be 60 in 1991,
// and February 29, 1991 is refused. December 31, 1992 would be day 366 but is held at 365, the
// last element of the daily arrays. Without a year, "7/1" counts as in an ordinary year.
TEST(DayRanking, DateTexts) {
    struct Case {
        const char* text;
        bool ok;
        int day;
    } cases[] = {{"1/1/1991", true, 1},     {"7/1/1991", true, 182},   {"12/31/1991", true, 365},
                 {"3/1/1992", true, 61},    {"12/31/1992", true, 365}, {"2/29/1991", false, 0},
                 {"1991-07-01", true, 182}, {"7/1", true, 182},        {"", false, 0},
                 {"13/1/1991", false, 0},   {"x/1/1991", false, 0}};
    for (const auto& c : cases) {
        int day = 0;
        EXPECT_EQ(DateTextToDayOfYear(c.text, day), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(day, c.day) << c.text;
        }
    }
}

namespace {

// End-use 1 energy = day number on days 1..n1 (0 elsewhere); peaks and
// end-use 2 energy 0; weekdays code 2, days 6, 7, 13, 14, .. weekend code 7.
struct Year {
    DailyValues e1, e2, p1, p2;
    RankList r1, r2, rp1, rp2;
    DayBytes codes;

    explicit Year(int n1) {
        for (int d = 1; d <= n1; ++d) e1[d] = static_cast<float>(d);
        for (int d = 1; d <= kDays; ++d) codes[d] = IsWeekend(d) ? 7 : 2;
    }
    // Ranks are worked out anew at each call, so a test may change energies or codes after
    // construction and call again. End use 1 answers to the label "Cooling" and end use 2 to
    // "Heating". Without a problems list, messages are dropped.
    DayBytes Assign(const DayTypeRows& rows, std::vector<std::string>* problems = nullptr) {
        r1 = Ranked(e1), r2 = Ranked(e2), rp1 = Ranked(p1), rp2 = Ranked(p2);
        DayBytes out;
        AssignDayTypes(out, codes, {&e1, &e2, &p1, &p2, &r1, &r2, &rp1, &rp2}, rows, "Cooling", "Heating",
                       [&](const std::string& m) {
                           if (problems) problems->push_back(m);
                       });
        return out;
    }
};

// Days come out in ascending order, as Range builds them, so the two lists can be compared
// directly. Type 0 asks for the days that no row took.
std::vector<int> DaysOf(const DayBytes& assigned, int type) {
    std::vector<int> days;
    for (int d = 1; d <= kDays; ++d)
        if (assigned[d] == type) days.push_back(d);
    return days;
}

// Both ends are included, and a start after the end gives an empty list.
std::vector<int> Range(int from, int to, bool weekdaysOnly = false, bool weekendsOnly = false) {
    std::vector<int> days;
    for (int d = from; d <= to; ++d)
        if (!(weekdaysOnly && IsWeekend(d)) && !(weekendsOnly && !IsWeekend(d))) days.push_back(d);
    return days;
}

}  // namespace

// The percentages apply to the days with end-use energy, not to the whole year. With 200 such
// days, 0 to 30 percent is 60 ranks; rank 60 has the value 141, so days 141 to 200 qualify and the
// weekdays among them are taken. With 50 such days, 30 percent is 15 ranks, and the minimum of 30
// widens the band to days 21 to 50.
TEST(DayTypeAssignment, BandsFollowRankValuesAndMinimum) {
    struct Case {
        const char* name;
        int n1;
        DayTypeDefinition row;
        std::vector<int> expected;
    } cases[] = {
        // R 0, toRank max(30, 60): values 141..200, weekdays only.
        {"band of 60", 200, {"Weekday", "Cooling", "0", "30", "30", "Energy", "", ""}, Range(141, 200, true)},
        // toRank max(30, 15) = 30: the 30 highest values.
        {"minimum wins", 50, {"Weekday", "Cooling", "0", "30", "30", "Energy", "", ""}, Range(21, 50, true)},
        {"remainder", 50, {"All Days", "Cooling", "Remainder", "", "", "Energy", "", ""}, Range(1, 50)},
        // A label matching neither end use: no ranking.
        {"unranked", 50, {"Weekend", "Lighting", "0", "10", "1", "Energy", "", ""}, Range(1, 365, false, true)},
        {"empty row", 50, {}, Range(1, 365)},
        {"period", 0, {"", "", "", "", "", "", "7/1/1991", "7/31/1991"}, Range(182, 212)},
        {"stop before start", 0, {"", "", "", "", "", "", "7/31/1991", "7/1/1991"}, {}},
        // No day with end-use energy: the band is 0.001..999999 of the peaks, all 0.
        {"no ranked days", 0, {"All Days", "Cooling", "10", "20", "5", "Demand", "", ""}, {}},
    };
    for (auto& c : cases) {
        Year year(c.n1);
        DayTypeRows rows;
        // The rows after this one stay empty, and an empty row takes every day still free. The
        // check therefore looks at type 1 alone.
        rows[1] = c.row;
        EXPECT_EQ(DaysOf(year.Assign(rows), 1), c.expected) << c.name;
    }
}

// The band is applied by value, not by rank. Of the 20 days with energy, 10 percent is 2 ranks,
// both with the value 9, so all ten days of that value get type 1. The remainder row takes the ten
// days at 4, and row 3 the days without energy. Later rows match as well but find no day left.
TEST(DayTypeAssignment, FirstMatchingRowWinsAndTiesAtTheEdgeAreAllTaken) {
    Year year(0);
    for (int d = 1; d <= 20; ++d) year.e1[d] = d <= 10 ? 9.0f : 4.0f;  // ten days tied at the top
    // One weekday code for the whole year, so the expected ranges need no gaps for weekends.
    year.codes.Fill(1);
    DayTypeRows rows;
    rows[1] = {"Weekday", "Cooling", "0", "10", "2", "Energy", "", ""};  // n 20: ranks 1..2, value 9
    rows[2] = {"Weekday", "Cooling", "Remainder", "", "", "Energy", "", ""};
    rows[3] = {"All Days", "", "", "", "", "", "", ""};
    for (int k = 4; k <= kDayTypes; ++k) rows[k] = {"Weekday", "Cooling", "0", "100", "1", "Energy", "", ""};
    DayBytes assigned = year.Assign(rows);
    EXPECT_EQ(DaysOf(assigned, 1), Range(1, 10));
    EXPECT_EQ(DaysOf(assigned, 2), Range(11, 20));
    EXPECT_EQ(DaysOf(assigned, 3), Range(21, 365));

    year.codes.Fill(0);  // no DayType column in the report: nothing is typed
    EXPECT_EQ(DaysOf(year.Assign(rows), 0).size(), 365u);
}

TEST(DayTypeAssignment, BandTextsThatAreNoNumbersAreReported) {
    Year year(100);
    DayTypeRows rows;
    rows[1] = {"All Days", "Cooling", "ten", "20", "5", "Energy", "", ""};
    std::vector<std::string> problems;
    DayBytes assigned = year.Assign(rows, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Day Type 1"), std::string::npos);
    EXPECT_TRUE(DaysOf(assigned, 1).empty());
    EXPECT_EQ(DaysOf(assigned, 2).size(), 365u);  // the next row still takes the days
}

// The middle weight is the hour's own share and the others go to its neighbours, in a circle. From
// 4 in hour 1, half stays and a quarter goes to hour 2 and to hour 8760, so the sum is still 4.
// Hour 2 must be worked out from the original 4; from the already halved 2 it would get 0.5.
TEST(HourlyWeights, SpreadAroundTheYearAndTheDay) {
    HourArray series;
    series[1] = 4.0f;
    ApplyHourlyWeights(series, kDefaultHourlyWeights);
    EXPECT_FLOAT_EQ(series[1], 2.0f);
    EXPECT_FLOAT_EQ(series[2], 1.0f);
    EXPECT_FLOAT_EQ(series[8760], 1.0f);
    EXPECT_FLOAT_EQ(std::accumulate(series.begin(), series.end(), 0.0f), 4.0f);

    ProfileTable table;
    table[1][1] = 4.0f;
    table[2][24] = 8.0f;
    // A profile row is a circle of 24 hours. The 4 in hour 1 gives 0.2 of itself to hour 24 and
    // 0.1 to hour 23 of row 1.
    ApplyHourlyWeightsToProfiles(table, {0.1f, 0.2f, 0.4f, 0.2f, 0.1f}, 1);
    EXPECT_FLOAT_EQ(table[1][24], 0.8f);  // hour 24 of the same row
    EXPECT_FLOAT_EQ(table[1][23], 0.4f);
    EXPECT_FLOAT_EQ(table[1][2], 0.8f);
    EXPECT_FLOAT_EQ(table[2][1], 1.6f);  // row 2's hour 24 wraps into its own hour 1
    EXPECT_FLOAT_EQ(table[3][1], 0.0f);  // never into another day type

    ProfileTable kept;
    kept[1][6] = 3.0f;
    kept[2][6] = 3.0f;
    ApplyHourlyWeightsToProfiles(kept, kDefaultHourlyWeights, 2);
    EXPECT_FLOAT_EQ(kept[1][6], 3.0f);  // rows before the start row stay
    EXPECT_FLOAT_EQ(kept[2][6], 1.5f);

    // With the whole weight in the middle, the series must come back exactly, negative values
    // included.
    HourArray same;
    for (int h = 1; h <= kHours; ++h) same[h] = static_cast<float>(h % 17) - 3.0f;
    HourArray copy = same;
    ApplyHourlyWeights(same, {0, 0, 1, 0, 0});
    EXPECT_EQ(same.data, copy.data);
}

TEST(HourlyWeights, ParseRejectsTextsThatAreNoNumbers) {
    HourlyWeights w = kDefaultHourlyWeights;
    EXPECT_TRUE(ParseHourlyWeights({"0.1", "0.2", "0.4", "0.2", "0.1"}, w));
    EXPECT_FLOAT_EQ(w[2], 0.4f);
    // One bad text among the five fails the whole list.
    EXPECT_FALSE(ParseHourlyWeights({"0.1", "na", "0.4", "0.2", "0.1"}, w));
    EXPECT_FLOAT_EQ(w[2], 0.4f);
}

namespace {

// Days fromDay..toDay get the type and the 24 total values (direct 0).
void SetDays(HourArray& total, DayBytes& assigned, int type, const std::array<float, 24>& day, int fromDay, int toDay) {
    for (int d = fromDay; d <= toDay; ++d) {
        assigned[d] = static_cast<std::uint8_t>(type);
        // Day d covers hours (d - 1) * 24 + 1 to d * 24, so day 11 starts at hour 241. The day
        // array counts from 0, which is why its element 12 is hour 13.
        for (int hr = 1; hr <= 24; ++hr) total[(d - 1) * 24 + hr] = day[hr - 1];
    }
}

}  // namespace

TEST(IndirectProfiles, NormalizesAveragesAndFlattensCancellingRows) {
    HourArray total, direct;
    DayBytes assigned;
    std::array<float, 24> peaked{};
    peaked[12] = 3.0f;  // hour 13
    peaked[13] = 1.0f;
    SetDays(total, assigned, 1, peaked, 1, 10);
    // Dividing by the sum of 1 would give shares as large as -5, so a row that cancels to this
    // degree is replaced by the flat share of 1/24 in every hour. The next row sums to 0 and could
    // not be divided at all.
    std::array<float, 24> cancelling{1, 2, 3, -5};  // sum 1, absolute sum 11
    SetDays(total, assigned, 2, cancelling, 11, 20);
    std::array<float, 24> zeroSum{};
    zeroSum[5] = 2, zeroSum[6] = -2;
    SetDays(total, assigned, 3, zeroSum, 21, 22);

    ProfileTable profile, normalized;
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, ProfileOptions{});
    EXPECT_FLOAT_EQ(profile[1][13], 3.0f);
    // The ten equal days average to 3 and 1 in these two hours, a sum of 4, so the shares are 0.75
    // and 0.25.
    EXPECT_FLOAT_EQ(normalized[1][13], 0.75f);
    EXPECT_FLOAT_EQ(normalized[1][14], 0.25f);
    EXPECT_FLOAT_EQ(normalized[1][1], 0.0f);
    for (int hr = 1; hr <= 24; ++hr) {
        EXPECT_EQ(normalized[2][hr], 0.041666668f);
        EXPECT_EQ(normalized[3][hr], 0.041666668f);
        // A type without days stays at 0 and does not get the flat share.
        EXPECT_EQ(normalized[5][hr], 0.0f);  // a type without days
        EXPECT_EQ(profile[5][hr], 0.0f);
    }
}

TEST(IndirectProfiles, NormalizedTableIsWeightedOnceForEveryRow) {
    HourArray total, direct;
    DayBytes assigned;
    std::array<float, 24> day{};
    day[12] = 1.0f;  // hour 13
    // Type t gets the 30 days that end at day t * 30, so each type has days of its own with the
    // same shape.
    for (int t = 1; t <= kDayTypes; ++t) SetDays(total, assigned, t, day, t * 30 - 29, t * 30);
    ProfileOptions options;
    options.weightProfiles = true;
    ProfileTable profile, normalized;
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, options);
    for (int t = 1; t <= kDayTypes; ++t) {
        // One pass of the weights turns the single 1 into 0.5 with 0.25 on either side. A second
        // pass would leave 0.375 here and 0.0625 in hour 11, which is why the zero there is
        // checked too.
        EXPECT_FLOAT_EQ(normalized[t][13], 0.5f) << "type " << t;
        EXPECT_FLOAT_EQ(normalized[t][12], 0.25f) << "type " << t;
        EXPECT_FLOAT_EQ(normalized[t][11], 0.0f) << "type " << t;
    }
    options.profileStartRow = 2;  // heat-wave row left unweighted
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, options);
    EXPECT_FLOAT_EQ(normalized[1][13], 1.0f);
    EXPECT_FLOAT_EQ(normalized[2][13], 0.5f);
}

TEST(IndirectProfiles, FlaggedHoursRepeatTheLastAcceptedIndirectValue) {
    HourArray total, direct;
    DayBytes assigned;
    // With a single typed day, the average profile of type 1 shows that day's hourly values
    // unchanged.
    assigned[1] = 1;
    // Hour 1 flagged (indirect 10 against direct 1): 0. Hour 2 accepted: 0.5.
    // Hours 3 and 4 flagged: 0.5 each.
    direct[1] = 1, total[1] = 11;
    // Indirect 0.5 and total 1.5 against direct 1 both stay under the limit of 2, so this hour is
    // accepted.
    direct[2] = 1, total[2] = 1.5f;
    direct[3] = 1, total[3] = 9;
    // Direct and total are both negative, but the ratios count by size: 9 and 8 are over the
    // limit.
    direct[4] = -1, total[4] = -9;
    ProfileOptions options;
    options.ratioTest = {true, 2.0};
    ProfileTable profile, normalized;
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, options);
    EXPECT_FLOAT_EQ(profile[1][1], 0.0f);
    EXPECT_FLOAT_EQ(profile[1][2], 0.5f);
    EXPECT_FLOAT_EQ(profile[1][3], 0.5f);
    EXPECT_FLOAT_EQ(profile[1][4], 0.5f);

    IndirectRatioTest test{true, 2.0};
    EXPECT_FALSE(test.Flags(0.001, 100));  // direct too small to judge
    // The first argument is the direct value. The larger of two ratios counts: the second value
    // over direct, and the difference of the two over direct.
    EXPECT_FALSE(test.Flags(1, 1));        // max(0, 1) = 1
    EXPECT_TRUE(test.Flags(1, -1.5));      // |(1 + 1.5) / 1| = 2.5
    IndirectRatioTest off{false, 2.0};
    EXPECT_FALSE(off.Flags(1, 100));
}

TEST(IndirectProfiles, TypedDaysKeepTheirTotalUntypedDaysTheirRawHours) {
    HourArray total, direct, raw, hourly;
    DayBytes assigned;
    ProfileTable normalized;
    normalized[1][1] = 0.5f;
    normalized[1][24] = 0.5f;
    DailyValues dailyTotal, dailyDirect;
    for (int hr = 1; hr <= 24; ++hr) {
        total[hr] = 2.0f, direct[hr] = 1.0f;         // day 1, typed
        total[24 + hr] = 3.0f, direct[24 + hr] = 1;  // day 2, untyped
    }
    assigned[1] = 1;
    dailyTotal[1] = 48, dailyDirect[1] = 24;
    ApplyDayTypeProfiles(raw, hourly, normalized, dailyTotal, dailyDirect, total, direct, assigned);
    // The day's indirect total is 48 - 24 = 24. Hour 1 gets half of it on top of its direct 1,
    // which makes 13; hour 6 has no share and keeps its direct 1. The day still adds up to 48.
    EXPECT_FLOAT_EQ(hourly[1], 13.0f);
    EXPECT_FLOAT_EQ(hourly[6], 1.0f);
    EXPECT_FLOAT_EQ(std::accumulate(hourly.begin(), hourly.begin() + 24, 0.0f), 48.0f);
    EXPECT_FLOAT_EQ(hourly[31], 3.0f);
    EXPECT_FLOAT_EQ(raw[1], 2.0f);
}

TEST(DirectMultiplier, MonthlyRatioRoundsDirectAndSkipsEmptyMonths) {
    HourArray total, direct, raw, hourly;
    total.Fill(3.0f);
    direct.Fill(1.0f);
    for (int h = 745; h <= 744 + 672; ++h)  // February: no direct savings
        direct[h] = 0.0f;
    direct[1] = 0.0004f;  // rounds to 0 in January's direct sum and hour
    DirectMultiplierMonthly(raw, hourly, total, direct);
    // January totals 3 * 744 = 2232 over a direct sum of 743, because the 0.0004 in hour 1 counts
    // as 0. Hour 1 itself therefore stays 0, while the other hours carry the slightly higher
    // multiplier.
    double janMultiplier = 3.0 * 744 / 743;
    EXPECT_FLOAT_EQ(hourly[1], 0.0f);
    EXPECT_FLOAT_EQ(hourly[2], static_cast<float>(janMultiplier));
    // February's direct sum is 0, so there is nothing to divide by and the result is 0; the raw
    // series still holds the total of 3.
    EXPECT_FLOAT_EQ(hourly[800], 0.0f);
    EXPECT_FLOAT_EQ(raw[800], 3.0f);
    EXPECT_FLOAT_EQ(hourly[8760], 3.0f);
}

// A half window of 1 covers three hours. For hour 4 the totals 1 + 1 + 4 over a direct sum of 3
// give 2. For hour 1 the window is hours 8760, 1 and 2, and 7 + 1 + 1 over 3 gives 3.
TEST(DirectMultiplier, WindowCoversTwoHalfWindowsAndTheHourAroundTheYear) {
    HourArray total, direct, raw, hourly;
    direct.Fill(1.0f);
    total.Fill(1.0f);
    total[5] = 4.0f;
    total[8760] = 7.0f;  // inside hour 1's window
    DirectMultiplierWindow(raw, hourly, total, direct, 1);
    EXPECT_FLOAT_EQ(hourly[3], 1.0f);
    EXPECT_FLOAT_EQ(hourly[4], 2.0f);
    EXPECT_FLOAT_EQ(hourly[5], 2.0f);
    EXPECT_FLOAT_EQ(hourly[6], 2.0f);
    EXPECT_FLOAT_EQ(hourly[7], 1.0f);
    EXPECT_FLOAT_EQ(hourly[1], 3.0f);
    EXPECT_FLOAT_EQ(hourly[8759], 3.0f);
    EXPECT_FLOAT_EQ(raw[5], 4.0f);
}

TEST(DirectMultiplier, WindowWithCancellingDirectSavingsUsesOneAfterLargeValues) {
    HourArray total, direct, raw, hourly;
    total.Fill(5.0f);
    const float pattern[3] = {0.1f, 0.1f, -0.2f};  // every three hours sum to exactly 0
    for (int h = 1; h <= kHours; ++h) direct[h] = pattern[h % 3];
    // Puts values of up to about 5e8 into the direct series. A window sum kept by adding and
    // subtracting could carry a rounding rest of these past hour 600.
    for (int h = 300; h < 600; ++h)
        direct[h] = (h % 2 ? 1.0f : -1.0f) * (1000.7f + 0.013f * (h % 7)) * (h % 5 + 1) * 1e5f + 1e-3f * (h % 11);
    DirectMultiplierWindow(raw, hourly, total, direct, 1);
    // These windows lie well past the large values, and their direct sum must be exactly 0, which
    // means a multiplier of 1 and the direct value unchanged. Any rest left in the sum would
    // divide the total of 15 and give a huge result.
    for (int h = 700; h < 8000; ++h) ASSERT_FLOAT_EQ(hourly[h], direct[h]) << "hour " << h;
}
