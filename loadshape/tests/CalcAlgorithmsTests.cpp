// Number texts, day ranking, day-type assignment, profiles, weights and the
// direct multiplier, over plain arrays.
#include <gtest/gtest.h>

#include <numeric>

#include "loadshape/core/DayRanking.h"
#include "loadshape/core/DirectMultiplier.h"
#include "loadshape/core/IndirectProfiles.h"
#include "loadshape/core/NumberFormat.h"

using namespace curvato;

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralNumberFormat(c.value), c.text) << c.value;
}

TEST(NumberText, FixedFormatRoundsToDecimalsWithoutNegativeZero) {
    EXPECT_EQ(FixedNumberFormat(1.25, 10), "1.2500000000");
    EXPECT_EQ(FixedNumberFormat(0.05, 1), "0.1");
    EXPECT_EQ(FixedNumberFormat(-0.00001, 5), "-0.00001");
    EXPECT_EQ(FixedNumberFormat(-0.000001, 5), "0.00000");
    EXPECT_EQ(FixedNumberFormat(1234.6, 0), "1235");
}

TEST(NumberText, ParseAcceptsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},     {" -2 ", true, -2},  {".5", true, 0.5},   {"1e3", true, 1000},
        {"2.5E-2", true, 0.025}, {"", false, 0},     {"  ", false, 0},    {"abc", false, 0},
        {"1.5x", false, 0},     {"1 2", false, 0},   {"inf", false, 0},   {"nan", false, 0},
        {"0x10", false, 0},     {"-", false, 0},     {"1e", false, 0},    {".", false, 0},
    };
    for (const auto& c : cases) {
        double v = -7;
        EXPECT_EQ(ParseNumberText(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

namespace {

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

}  // namespace

TEST(DayRanking, RanksLargestFirstAndKeepsTiesInDayOrder) {
    DailyValues equal;
    equal.fill(3.0f);
    EXPECT_EQ(Ranked(equal), Identity());

    DailyValues values{};
    values[9] = 5;    // day 10
    values[4] = 7;    // day 5
    values[199] = 5;  // day 200, tied with day 10
    values[2] = -1;   // day 3, below the zero days
    RankList order = Ranked(values);
    EXPECT_EQ(order[0], 5);
    EXPECT_EQ(order[1], 10);
    EXPECT_EQ(order[2], 200);
    EXPECT_EQ(order[3], 1);
    EXPECT_EQ(order[364], 3);
    EXPECT_EQ(values[4], 7);  // values taken by value
}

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

TEST(DayRanking, DateTexts) {
    struct Case {
        const char* text;
        bool ok;
        int day;
    } cases[] = {{"1/1/1991", true, 1},   {"7/1/1991", true, 182}, {"12/31/1991", true, 365},
                 {"3/1/1992", true, 61},  {"12/31/1992", true, 365}, {"2/29/1991", false, 0},
                 {"1991-07-01", true, 182}, {"7/1", true, 182},     {"", false, 0},
                 {"13/1/1991", false, 0}, {"x/1/1991", false, 0}};
    for (const auto& c : cases) {
        int day = 0;
        EXPECT_EQ(DateTextToDayOfYear(c.text, day), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(day, c.day) << c.text;
        }
    }
}

namespace {

// Daily arrays with end-use 1 energy = day number on days 1..n1 (0 elsewhere);
// all peaks 0; end-use 2 energy 0.
struct Year {
    DailyValues e1{}, e2{}, p1{}, p2{};
    RankList r1, r2, rp1, rp2;
    DayCodes codes{};

    explicit Year(int n1) {
        for (int d = 1; d <= n1; ++d)
            e1[d - 1] = static_cast<float>(d);
        for (int d = 1; d <= kYearDays; ++d)
            codes[d - 1] = (d % 7 == 6 || d % 7 == 0) ? 7 : 2;  // days 6, 7, 13, 14, .. weekend
    }
    DayCodes Assign(const std::array<DayTypeDefinition, kDayTypeCount>& rows,
                    std::vector<std::string>* problems = nullptr) {
        r1 = Ranked(e1), r2 = Ranked(e2), rp1 = Ranked(p1), rp2 = Ranked(p2);
        DayCodes out;
        AssignDayTypes(out, codes, {&e1, &e2, &p1, &p2, &r1, &r2, &rp1, &rp2}, rows, "Cooling",
                       "Heating", [&](const std::string& m) {
                           if (problems)
                               problems->push_back(m);
                       });
        return out;
    }
};

std::vector<int> DaysOf(const DayCodes& assigned, int type) {
    std::vector<int> days;
    for (int d = 1; d <= kYearDays; ++d)
        if (assigned[d - 1] == type)
            days.push_back(d);
    return days;
}

std::vector<int> Range(int from, int to, bool weekdaysOnly) {
    std::vector<int> days;
    for (int d = from; d <= to; ++d)
        if (!weekdaysOnly || !(d % 7 == 6 || d % 7 == 0))
            days.push_back(d);
    return days;
}

}  // namespace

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
        // Remainder: every day of the set with at least 0.001.
        {"remainder", 50, {"All Days", "Cooling", "Remainder", "", "", "Energy", "", ""}, Range(1, 50, false)},
        // A label matching neither end use: no ranking.
        {"unranked", 50, {"Weekend", "Lighting", "0", "10", "1", "Energy", "", ""}, [] {
             std::vector<int> d;
             for (int x = 1; x <= kYearDays; ++x)
                 if (x % 7 == 6 || x % 7 == 0)
                     d.push_back(x);
             return d;
         }()},
        {"empty row", 50, {}, Range(1, 365, false)},
        {"period", 0, {"", "", "", "", "", "", "7/1/1991", "7/31/1991"}, Range(182, 212, false)},
        {"stop before start", 0, {"", "", "", "", "", "", "7/31/1991", "7/1/1991"}, {}},
        // Peak ranking with no end-use energy (n 0) takes every day valued in 0.001..999999.
        {"no ranked days", 0, {"All Days", "Cooling", "10", "20", "5", "Demand", "", ""}, {}},
    };
    for (auto& c : cases) {
        Year year(c.n1);
        std::array<DayTypeDefinition, kDayTypeCount> rows{};
        rows[0] = c.row;
        for (int k = 1; k < kDayTypeCount; ++k)
            rows[k].days = "None";  // "None" reads as all days; make them unreachable
        for (int k = 1; k < kDayTypeCount; ++k)
            rows[k].startDate = "12/31/1991", rows[k].stopDate = "1/1/1991";
        EXPECT_EQ(DaysOf(year.Assign(rows), 1), c.expected) << c.name;
    }
}

TEST(DayTypeAssignment, FirstMatchingRowWinsAndTiesAtTheEdgeAreAllTaken) {
    Year year(0);
    for (int d = 1; d <= 20; ++d)
        year.e1[d - 1] = d <= 10 ? 9.0f : 4.0f;  // ten days tied at the top
    year.codes.fill(1);
    std::array<DayTypeDefinition, kDayTypeCount> rows{};
    rows[0] = {"Weekday", "Cooling", "0", "10", "2", "Energy", "", ""};  // n 20: ranks 1..2, value 9
    rows[1] = {"Weekday", "Cooling", "Remainder", "", "", "Energy", "", ""};
    rows[2] = {"All Days", "", "", "", "", "", "", ""};
    for (int k = 3; k < kDayTypeCount; ++k)
        rows[k] = {"Weekday", "Cooling", "0", "100", "1", "Energy", "", ""};
    DayCodes assigned = year.Assign(rows);
    EXPECT_EQ(DaysOf(assigned, 1), Range(1, 10, false));
    EXPECT_EQ(DaysOf(assigned, 2), Range(11, 20, false));
    EXPECT_EQ(DaysOf(assigned, 3), Range(21, 365, false));

    year.codes.fill(0);  // no DayType column in the report: nothing is typed
    EXPECT_TRUE(DaysOf(year.Assign(rows), 0).size() == kYearDays);
}

TEST(DayTypeAssignment, BandTextsThatAreNoNumbersAreReported) {
    Year year(100);
    std::array<DayTypeDefinition, kDayTypeCount> rows{};
    rows[0] = {"All Days", "Cooling", "ten", "20", "5", "Energy", "", ""};
    std::vector<std::string> problems;
    DayCodes assigned = year.Assign(rows, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Day Type 1"), std::string::npos);
    EXPECT_TRUE(DaysOf(assigned, 1).empty());
    EXPECT_EQ(DaysOf(assigned, 2).size(), 365u);  // the next row still takes the days
}

TEST(HourlyWeights, SpreadAroundTheYearAndTheDay) {
    HourlySeries series{};
    series[0] = 4.0f;
    ApplyHourlyWeights(series, kDefaultHourlyWeights);
    EXPECT_FLOAT_EQ(series[0], 2.0f);
    EXPECT_FLOAT_EQ(series[1], 1.0f);
    EXPECT_FLOAT_EQ(series[8759], 1.0f);
    EXPECT_FLOAT_EQ(std::accumulate(series.begin(), series.end(), 0.0f), 4.0f);

    DayTypeTable table{};
    table[0][0] = 4.0f;
    table[1][23] = 8.0f;
    ApplyHourlyWeightsToProfiles(table, {0.1f, 0.2f, 0.4f, 0.2f, 0.1f}, 1);
    EXPECT_FLOAT_EQ(table[0][23], 0.8f);  // hour 24 of the same row
    EXPECT_FLOAT_EQ(table[0][22], 0.4f);  // hour 23
    EXPECT_FLOAT_EQ(table[0][1], 0.8f);
    EXPECT_FLOAT_EQ(table[1][0], 1.6f);   // row 2's hour 24 wraps into its own hour 1
    EXPECT_FLOAT_EQ(table[2][0], 0.0f);   // never into another day type

    DayTypeTable kept{};
    kept[0][5] = 3.0f;
    kept[1][5] = 3.0f;
    ApplyHourlyWeightsToProfiles(kept, kDefaultHourlyWeights, 2);
    EXPECT_FLOAT_EQ(kept[0][5], 3.0f);  // rows before the start row stay
    EXPECT_FLOAT_EQ(kept[1][5], 1.5f);

    HourlySeries same;
    for (int h = 0; h < kYearHours; ++h)
        same[h] = static_cast<float>(h % 17) - 3.0f;
    HourlySeries copy = same;
    ApplyHourlyWeights(same, {0, 0, 1, 0, 0});
    EXPECT_EQ(same, copy);
}

TEST(HourlyWeights, ParseRejectsTextsThatAreNoNumbers) {
    HourlyWeights w = kDefaultHourlyWeights;
    EXPECT_TRUE(ParseHourlyWeights({"0.1", "0.2", "0.4", "0.2", "0.1"}, w));
    EXPECT_FLOAT_EQ(w[2], 0.4f);
    EXPECT_FALSE(ParseHourlyWeights({"0.1", "na", "0.4", "0.2", "0.1"}, w));
    EXPECT_FLOAT_EQ(w[2], 0.4f);
}

namespace {

// Every day of type 1 with the given 24 indirect values (direct 0).
void SetDays(HourlySeries& total, DayCodes& assigned, int type, const std::array<float, 24>& day,
             int fromDay, int toDay) {
    for (int d = fromDay; d <= toDay; ++d) {
        assigned[d - 1] = static_cast<std::uint8_t>(type);
        for (int hr = 0; hr < 24; ++hr)
            total[(d - 1) * 24 + hr] = day[hr];
    }
}

}  // namespace

TEST(IndirectProfiles, NormalizesAveragesAndFlattensCancellingRows) {
    HourlySeries total{}, direct{};
    DayCodes assigned{};
    std::array<float, 24> peaked{};
    peaked[12] = 3.0f;
    peaked[13] = 1.0f;
    SetDays(total, assigned, 1, peaked, 1, 10);
    std::array<float, 24> cancelling{};
    cancelling[0] = 1, cancelling[1] = 2, cancelling[2] = 3, cancelling[3] = -5;  // sum 1, abs 11
    SetDays(total, assigned, 2, cancelling, 11, 20);
    std::array<float, 24> zeroSum{};
    zeroSum[5] = 2, zeroSum[6] = -2;
    SetDays(total, assigned, 3, zeroSum, 21, 22);

    DayTypeTable profile, normalized;
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, ProfileOptions{});
    EXPECT_FLOAT_EQ(profile[0][12], 3.0f);
    EXPECT_FLOAT_EQ(normalized[0][12], 0.75f);
    EXPECT_FLOAT_EQ(normalized[0][13], 0.25f);
    EXPECT_FLOAT_EQ(normalized[0][0], 0.0f);
    for (int hr = 0; hr < 24; ++hr) {
        EXPECT_EQ(normalized[1][hr], 0.041666668f);
        EXPECT_EQ(normalized[2][hr], 0.041666668f);
        EXPECT_EQ(normalized[4][hr], 0.0f);  // a type without days
        EXPECT_EQ(profile[4][hr], 0.0f);
    }
}

TEST(IndirectProfiles, NormalizedTableIsWeightedOnceForEveryRow) {
    HourlySeries total{}, direct{};
    DayCodes assigned{};
    std::array<float, 24> day{};
    day[12] = 1.0f;
    for (int t = 1; t <= kDayTypeCount; ++t)
        SetDays(total, assigned, t, day, t * 30 - 29, t * 30);
    ProfileOptions options;
    options.weightProfiles = true;
    DayTypeTable profile, normalized;
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, options);
    for (int t = 0; t < kDayTypeCount; ++t) {
        EXPECT_FLOAT_EQ(normalized[t][12], 0.5f) << "type " << t + 1;
        EXPECT_FLOAT_EQ(normalized[t][11], 0.25f) << "type " << t + 1;
        EXPECT_FLOAT_EQ(normalized[t][10], 0.0f) << "type " << t + 1;
    }
    options.profileStartRow = 2;  // heat-wave row left unweighted
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, options);
    EXPECT_FLOAT_EQ(normalized[0][12], 1.0f);
    EXPECT_FLOAT_EQ(normalized[1][12], 0.5f);
}

TEST(IndirectProfiles, FlaggedHoursRepeatTheLastAcceptedIndirectValue) {
    HourlySeries total{}, direct{};
    DayCodes assigned{};
    assigned[0] = 1;
    // Hour 1 flagged (indirect 10 against direct 1): 0. Hour 2 accepted: 0.5.
    // Hours 3 and 4 flagged: 0.5 each.
    direct[0] = 1, total[0] = 11;
    direct[1] = 1, total[1] = 1.5f;
    direct[2] = 1, total[2] = 9;
    direct[3] = -1, total[3] = -9;
    ProfileOptions options;
    options.ratioTest = {true, 2.0};
    DayTypeTable profile, normalized;
    CalcIndirectImpacts(profile, normalized, assigned, total, direct, options);
    EXPECT_FLOAT_EQ(profile[0][0], 0.0f);
    EXPECT_FLOAT_EQ(profile[0][1], 0.5f);
    EXPECT_FLOAT_EQ(profile[0][2], 0.5f);
    EXPECT_FLOAT_EQ(profile[0][3], 0.5f);

    IndirectRatioTest test{true, 2.0};
    EXPECT_FALSE(test.Flags(0.001, 100));  // direct too small to judge
    EXPECT_FALSE(test.Flags(1, 1));         // max(0, 1) = 1
    EXPECT_TRUE(test.Flags(1, -1.5));       // |(1 + 1.5) / 1| = 2.5
    IndirectRatioTest off{false, 2.0};
    EXPECT_FALSE(off.Flags(1, 100));
}

TEST(IndirectProfiles, TypedDaysKeepTheirTotalUntypedDaysTheirRawHours) {
    HourlySeries total{}, direct{}, raw, hourly;
    DayCodes assigned{};
    DayTypeTable normalized{};
    normalized[0].fill(0.0f);
    normalized[0][0] = 0.5f;
    normalized[0][23] = 0.5f;
    DailyValues dailyTotal{}, dailyDirect{};
    for (int hr = 0; hr < 24; ++hr) {
        total[hr] = 2.0f, direct[hr] = 1.0f;        // day 1, typed
        total[24 + hr] = 3.0f, direct[24 + hr] = 1;  // day 2, untyped
    }
    assigned[0] = 1;
    dailyTotal[0] = 48, dailyDirect[0] = 24;
    ApplyDayTypeProfiles(raw, hourly, normalized, dailyTotal, dailyDirect, total, direct, assigned);
    EXPECT_FLOAT_EQ(hourly[0], 13.0f);
    EXPECT_FLOAT_EQ(hourly[5], 1.0f);
    EXPECT_FLOAT_EQ(std::accumulate(hourly.begin(), hourly.begin() + 24, 0.0f), 48.0f);
    EXPECT_FLOAT_EQ(hourly[30], 3.0f);
    EXPECT_FLOAT_EQ(raw[0], 2.0f);
}

TEST(DirectMultiplier, MonthlyRatioRoundsDirectAndSkipsEmptyMonths) {
    HourlySeries total, direct, raw, hourly;
    total.fill(3.0f);
    direct.fill(1.0f);
    for (int h = 744; h < 744 + 672; ++h)  // February: no direct savings
        direct[h] = 0.0f;
    direct[0] = 0.0004f;  // rounds to 0 in January's direct sum and hour
    DirectMultiplierMonthly(raw, hourly, total, direct);
    double janMultiplier = 3.0 * 744 / 743;
    EXPECT_FLOAT_EQ(hourly[0], 0.0f);
    EXPECT_FLOAT_EQ(hourly[1], static_cast<float>(janMultiplier));
    EXPECT_FLOAT_EQ(hourly[800], 0.0f);
    EXPECT_FLOAT_EQ(raw[800], 3.0f);
    EXPECT_FLOAT_EQ(hourly[8759], 3.0f);
}

TEST(DirectMultiplier, WindowCoversTwoHalfWindowsAndTheHourAroundTheYear) {
    HourlySeries total, direct, raw, hourly;
    direct.fill(1.0f);
    total.fill(1.0f);
    total[4] = 4.0f;     // hour 5
    total[8759] = 7.0f;  // hour 8760, inside hour 1's window
    DirectMultiplierWindow(raw, hourly, total, direct, 1);
    EXPECT_FLOAT_EQ(hourly[2], 1.0f);
    EXPECT_FLOAT_EQ(hourly[3], 2.0f);
    EXPECT_FLOAT_EQ(hourly[4], 2.0f);
    EXPECT_FLOAT_EQ(hourly[5], 2.0f);
    EXPECT_FLOAT_EQ(hourly[6], 1.0f);
    EXPECT_FLOAT_EQ(hourly[0], 3.0f);
    EXPECT_FLOAT_EQ(hourly[8758], 3.0f);
    EXPECT_FLOAT_EQ(raw[4], 4.0f);
}

TEST(DirectMultiplier, WindowWithCancellingDirectSavingsUsesOneAfterLargeValues) {
    HourlySeries total, direct, raw, hourly;
    total.fill(5.0f);
    const float pattern[3] = {0.1f, 0.1f, -0.2f};  // every three hours sum to exactly 0
    for (int h = 0; h < kYearHours; ++h)
        direct[h] = pattern[h % 3];
    for (int h = 300; h < 600; ++h)
        direct[h] = (h % 2 ? 1.0f : -1.0f) * (1000.7f + 0.013f * (h % 7)) * (h % 5 + 1) * 1e5f +
                    1e-3f * (h % 11);
    DirectMultiplierWindow(raw, hourly, total, direct, 1);
    for (int h = 700; h < 8000; ++h)
        ASSERT_FLOAT_EQ(hourly[h], direct[h]) << "hour " << h + 1;
}
