/*
 * Checks how a utility rate's seasons, block tables and time-of-use periods are read from building
 * data and written as schedules and block charges. The tests follow the data's path: season dates
 * become the values b and c with monthly shares, which feed the season schedule; rate tables
 * become compacted type, size and cost rows, which WriteBlockCharge groups into keywords. Input is
 * given as short object texts through LoadBuildingText, which has to run before a reader is
 * called, and output is compared as text with CRLF line ends. Dates are integers of month * 100 +
 * day, so 601 is 1 June.
 */
#include <array>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/systems/RateSchedules.h"
#include "wizard-converter/model/tests/RatesTest.h"

namespace {

// The order is flag, start date, end date; all three fields are ids of the same kind, so the
// compiler would not notice a swap.
RateSeasonProperties ElectricSeason() {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    return {ids.ERateWiz_HaveSecSeason, ids.ERateWiz_SecSeasStartMoDa, ids.ERateWiz_SecSeasEndMoDa};
}

// The flag is set in every text built here, so the dates alone decide whether a second season
// results. Nothing checks them, which lets the table below pass dates such as 1301 or 230.
std::string RateWithSeason(int start, int end) {
    return "OBJECT ERateWiz \"Rate\"\n  HaveSecSeason = 1\n  SecSeasStartMoDa = " + std::to_string(start) +
           "\n  SecSeasEndMoDa = " + std::to_string(end) + "\n";
}

// The season schedule with prefix "S" and name "Sched", as written.
std::string SeasonSchedule(int dayValue, bool twoSeasons, const std::string& periods) {
    // dayValue is the flag of the first day schedule: 1 for the ordinary first season, 2 when the
    // second season fills the whole year. In that case the schedule still uses the S1 names, and
    // no S2 day or week is written.
    std::string text = "\"S1 Day\" = DAY-SCHEDULE-QZ\n   TYPE             = FLAG\n   VALUES           = ( " +
                       std::to_string(dayValue) +
                       " )\n   ..\n\n"
                       "\"S1 Week\" = WEEK-SCHEDULE-QZ\n   TYPE             = FLAG\n"
                       "   DAY-SCHEDULES    = ( \"S1 Day\" )\n   ..\n\n";
    if (twoSeasons)
        text +=
            "\"S2 Day\" = DAY-SCHEDULE-QZ\n   TYPE             = FLAG\n   VALUES           = ( 2 )\n   ..\n\n"
            "\"S2 Week\" = WEEK-SCHEDULE-QZ\n   TYPE             = FLAG\n"
            "   DAY-SCHEDULES    = ( \"S2 Day\" )\n   ..\n\n";
    return Crlf(text + "\"Sched\" = SCHEDULE-QZ\n   TYPE             = FLAG\n" + periods + "   ..\n\n");
}

// A single period ending 12/31, shared by a rate without a second season and one whose second
// season lasts all year; only the day value tells the two apart.
const std::string kOneSeasonPeriods =
    "   MONTH            = ( 12 )\n   DAY              = ( 31 )\n   WEEK-SCHEDULES   = ( \"S1 Week\" )\n";

// The date is changed in place. The pairs cover the wrap from 1 January to 31 December, the step
// into a shorter month, and 1 March, which gives 228 because February has 28 days here.
TEST(RateSeasons, DayBefore) {
    const std::array<std::pair<int, int>, 5> cases = {
        {{101, 1231}, {301, 228}, {1201, 1130}, {615, 614}, {1231, 1230}}};
    for (auto [date, before] : cases) {
        int moDa = date;
        DayBeforeMoDa(moDa);
        EXPECT_EQ(moDa, before) << date;
    }
}

TEST(RateSeasons, PartMonthsShareTheirDays) {
    struct Case {
        int b, c, month;
        float fraction;
    };
    // The fraction is the first season's share of the month. With 614 and 1015 the second season
    // runs from 15 June to 15 October: June keeps 14 of 30 days, October 16 of 31, August none.
    // With 609 and 620 it lies inside June and takes 11 days, leaving 19. With 619 and 610 it
    // wraps round the year, so June keeps only the 11th to the 19th, 9 days, and May nothing.
    // Equal dates leave the first season no day at all.
    const Case cases[] = {
        {614, 1015, 6, 14.0f / 30},  {614, 1015, 10, 16.0f / 31}, {614, 1015, 8, 0}, {614, 1015, 12, 1},
        {609, 620, 6, 19.0f / 30},   {619, 610, 6, 9.0f / 30},    {619, 610, 5, 0},  {1014, 315, 3, 16.0f / 31},
        {1014, 315, 10, 14.0f / 31}, {1014, 315, 7, 1},           {531, 531, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SeasonFractionOfMonth(c.month, c.b, c.c), c.fraction) << c.b << "-" << c.c << " " << c.month;
}

class RateSeasonTable : public RatesTest {};

TEST_F(RateSeasonTable, DatesGiveSeasonFractionsAndScheduleTogether) {
    using Fractions = std::array<float, 12>;
    const Fractions ones = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, zeros = {};
    struct Case {
        int start, end;
        int has, wholeYear, b, c;
        Fractions fractions;
        int dayValue;
        const char* periods;  // of two seasons; null for one
    };
    // Each row gives the entered dates, the values read from them, and the schedule written from
    // those. For 601 to 930, b is 531, the day before the start, and c is 930, so June to
    // September have share 0 and the periods end on 5/31, 9/30 and 12/31. A start on 101 makes b
    // 1231, and the year then needs two periods instead of three. An end on the day before the
    // start, as in 601 to 531, counts as the whole year.
    const Case cases[] = {
        {601,
         930,
         1,
         0,
         531,
         930,
         {1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1},
         1,
         "   MONTH            = ( 5, 9, 12 )\n   DAY              = ( 31, 30, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S1 Week\", \"S2 Week\", \"S1 Week\" )\n"},
        {1101,
         228,
         1,
         0,
         1031,
         228,
         {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
         1,
         "   MONTH            = ( 2, 10, 12 )\n   DAY              = ( 28, 31, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S2 Week\", \"S1 Week\", \"S2 Week\" )\n"},
        {101,
         630,
         1,
         0,
         1231,
         630,
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
         1,
         "   MONTH            = ( 6, 12 )\n   DAY              = ( 30, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S2 Week\", \"S1 Week\" )\n"},
        {601,
         1231,
         1,
         0,
         531,
         1231,
         {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
         1,
         "   MONTH            = ( 5, 12 )\n   DAY              = ( 31, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S1 Week\", \"S2 Week\" )\n"},
        {101, 1231, 0, 1, 1231, 1231, zeros, 2, nullptr},
        {601, 531, 0, 1, 531, 531, zeros, 2, nullptr},
        {1301, 0, 0, 0, 0, 0, ones, 1, nullptr},
        // Only real days: 1/99 would give a day 99 and shares above 1.
        {199, 930, 0, 0, 0, 0, ones, 1, nullptr},
        {230, 930, 0, 0, 0, 0, ones, 1, nullptr},
        {601, 132, 0, 0, 0, 0, ones, 1, nullptr},
        // 29 February is 28 February, as in the schedules' dates.
        {229,
         930,
         1,
         0,
         227,
         930,
         {1, 27.0f / 28, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
         1,
         "   MONTH            = ( 2, 9, 12 )\n   DAY              = ( 27, 30, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S1 Week\", \"S2 Week\", \"S1 Week\" )\n"},
        {1101,
         229,
         1,
         0,
         1031,
         228,
         {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
         1,
         "   MONTH            = ( 2, 10, 12 )\n   DAY              = ( 28, 31, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S2 Week\", \"S1 Week\", \"S2 Week\" )\n"},
        {229,
         229,
         1,
         0,
         227,
         228,
         {1, 27.0f / 28, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         1,
         "   MONTH            = ( 2, 2, 12 )\n   DAY              = ( 27, 28, 31 )\n"
         "   WEEK-SCHEDULES   = ( \"S1 Week\", \"S2 Week\", \"S1 Week\" )\n"},
        {301, 229, 0, 1, 228, 228, zeros, 2, nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.start) + "-" + std::to_string(c.end);
        LoadBuildingText(RateWithSeason(c.start, c.end));
        const RateSecondSeason season = ReadRateSecondSeason(ElectricSeason(), true);
        EXPECT_EQ(season.hasSecondSeason, c.has) << what;
        EXPECT_EQ(season.wholeYear, c.wholeYear) << what;
        EXPECT_EQ(season.b, c.b) << what;
        EXPECT_EQ(season.c, c.c) << what;
        for (int m = 0; m < 12; ++m) EXPECT_FLOAT_EQ(season.monthFractions[m], c.fractions[m]) << what << " " << m;

        // The writer gets no wholeYear flag and has to tell the two one-season cases apart by the
        // dates: without a second season, 0 and 0 give day value 1, while equal dates such as 1231
        // and 1231 give day value 2.
        const std::string bytes = Write([&](CVexlOutputFile& f) {
            WriteSeasonSchedule(f, "Sched", "S", season.hasSecondSeason, season.b, season.c);
        });
        EXPECT_EQ(bytes, SeasonSchedule(c.dayValue, c.periods != nullptr, c.periods ? c.periods : kOneSeasonPeriods))
            << what;
    }
    // Dates that are not real days are treated as no second season without any message.
    EXPECT_EQ(messages, "");
}

TEST_F(RateSeasonTable, NoSecondSeasonAsked) {
    // A missing flag and a flag of 0 have to behave alike, even though valid dates are stored
    // beside them.
    for (const char* have : {"", "  HaveSecSeason = 0\n"}) {
        LoadBuildingText(std::string("OBJECT ERateWiz \"Rate\"\n") + have +
                         "  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n");
        const RateSecondSeason season = ReadRateSecondSeason(ElectricSeason(), true);
        EXPECT_EQ(season.hasSecondSeason + season.wholeYear + season.b + season.c, 0) << have;
        for (float f : season.monthFractions) EXPECT_EQ(f, 1.0f);
    }
}

TEST_F(RateSeasonTable, DemandReportsTakeAWholeYearAsOneSeason) {
    LoadBuildingText(RateWithSeason(101, 1231));
    // With false as the second argument a whole-year second season is reported neither as a second
    // season nor as wholeYear, but b and c still hold 1231. Code using this form cannot take
    // nonzero dates as a sign of two seasons.
    const RateSecondSeason season = ReadRateSecondSeason(ElectricSeason(), false);
    EXPECT_EQ(season.hasSecondSeason, 0);
    EXPECT_EQ(season.wholeYear, 0);
    EXPECT_EQ(season.b, 1231);
    EXPECT_EQ(season.c, 1231);
}

// Ten-element arrays of another component stand for a rate's block table: the
// database stand-in holds fewer elements of the rate tables.
class RateBlocks : public RatesTest {
protected:
    // Returns the reader's row count and leaves the rows in the member arrays, which are not
    // cleared here between calls. The arrays need kMaxRateBlocks elements, since the reader is
    // given no length.
    int Read(const std::string& rows, int blocksAre) {
        LoadBuildingText("OBJECT ConsWiz \"Blocks\"\n" + rows);
        const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
        return ReadRateBlocks(ids.ConsWiz_MatType, ids.ConsWiz_MatThickness, ids.ConsWiz_MatConductivity, types, sizes,
                              costs, blocksAre);
    }
    int types[kMaxRateBlocks] = {};
    float sizes[kMaxRateBlocks] = {}, costs[kMaxRateBlocks] = {};
};

TEST_F(RateBlocks, OpenLastBlockEndsTheTable) {
    const std::string rows =
        "  MatType[0] = 1 1 1\n  MatThickness[0] = 100 99999 50\n  MatConductivity[0] = 0.10 0.08 0.05\n";
    // A size of 99999 marks the open block, and the row after it is ignored. The size stored in
    // its place depends on the blocksAre code: 99999999 for code 1, but 1 for codes 0 and -1. The
    // count is 2 in each case.
    for (auto [code, last] : {std::pair{1, 99999999.0f}, std::pair{0, 1.0f}, std::pair{-1, 1.0f}}) {
        ASSERT_EQ(Read(rows, code), 2) << code;
        EXPECT_EQ(types[0], 1);
        EXPECT_EQ(sizes[0], 100.0f);
        EXPECT_FLOAT_EQ(costs[0], 0.10f);
        EXPECT_EQ(sizes[1], last) << code;
        EXPECT_FLOAT_EQ(costs[1], 0.08f);
        EXPECT_EQ(sizes[2], 0.0f) << "nothing stored after the open block";
    }
}

TEST_F(RateBlocks, RowsWithoutSizeAndCostAboveZero) {
    struct Case {
        const char* what;
        const char* rows;
        int result;
    };
    // Rows at the end with zero cost are dropped, so four rows give 2; if no cost is above zero
    // the result is the negative row count, here -3. A size entered as 0 still counts as a size,
    // whereas a size that was never entered makes its row be skipped, as does type 0. In the
    // fourth case row 1 has no type and row 2 no size, which leaves rows 0 and 3.
    const Case cases[] = {
        {"trailing zero costs dropped",
         "  MatType[0] = 1 1 4 4\n  MatThickness[0] = 100 200 300 400\n  MatConductivity[0] = 0.1 0.08 0 0\n", 2},
        {"all zero costs", "  MatType[0] = 1 1 4\n  MatThickness[0] = 100 200 300\n  MatConductivity[0] = 0 0 0\n", -3},
        {"a zero size before the last counts",
         "  MatType[0] = 1 1\n  MatThickness[0] = 0 200\n  MatConductivity[0] = 1 2\n", 2},
        {"untyped and unsized rows skipped",
         "  MatType[0] = 1 0 1 4\n  MatThickness[0] = 100 200\n  MatThickness[3] = 5\n"
         "  MatConductivity[0] = 0.1 0.2 0.3 3\n",
         2},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.rows, 1), c.result) << c.what;
    // The last case's rows, kept where they were stored.
    Read(cases[3].rows, 1);
    // Kept rows are closed up: source row 3 is stored in slot 1, directly after row 0. The call
    // above picks its case by position, so a row inserted earlier in the table would change what
    // is tested here.
    EXPECT_EQ(types[1], 4);
    EXPECT_EQ(sizes[1], 5.0f);
    EXPECT_EQ(costs[1], 3.0f);
}

class BlockCharges : public RatesTest {};

TEST_F(BlockCharges, RunsOfEqualTypeShareTheirKeywords) {
    // Neighbouring rows of equal type form one run with one TYPE, BLOCKS and COSTS group, so types
    // 1, 1, 4 give an energy run of two blocks and a demand run of one. The large size appears as
    // 1e+08 because the nearest float to 99999999 is 100000000.
    const int types[] = {1, 1, 4};
    const float sizes[] = {100, 99999999.0f, 1}, costs[] = {0.1f, 0.08f, 8.5f};
    std::string schedule = "Rate Sched";
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        EXPECT_EQ(WriteBlockCharge(f, "Energy", schedule, 1.0f, types, sizes, costs, 3, kBlocksCumulative), 1);
    });
    EXPECT_EQ(bytes, Crlf("\"Energy\" = BLOCK-CHARGE\n"
                          "   BLOCKS-ARE       = CUMULATIVE\n"
                          "   BLOCK-SCH        = \"Rate Sched\"\n"
                          "   SCH-FLAG         = 1\n"
                          "   BLOCK1-TYPE      = ENERGY\n"
                          "   BLOCKS-1         = ( 100, 1e+08 )\n"
                          "   COSTS-1          = ( 0.1, 0.08 )\n"
                          "   BLOCK2-TYPE      = DEMAND\n"
                          "   BLOCKS-2         = ( 1 )\n"
                          "   COSTS-2          = ( 8.5 )\n"
                          "   ..\n\n"));
}

TEST_F(BlockCharges, FiveRunsOfKnownTypesAtMost) {
    struct Case {
        const char* what;
        std::vector<int> types;
        std::vector<std::string> symbols;
    };
    // Types 1 to 4 have a symbol each. Seven alternating rows would make seven runs, and those
    // after the fifth are cut. Rows of type 9 or 0 are left out and take no run number, so the
    // demand run after them is number 2.
    const Case cases[] = {
        {"seven alternating", {1, 4, 1, 4, 1, 4, 1}, {"ENERGY", "DEMAND", "ENERGY", "DEMAND", "ENERGY"}},
        {"every type", {2, 3, 3, 4}, {"KWH/KW", "KWH/KW-LIMITSUM", "DEMAND"}},
        {"unknown types left out", {1, 9, 0, 4}, {"ENERGY", "DEMAND"}},
    };
    for (const Case& c : cases) {
        const int rows = static_cast<int>(c.types.size());
        std::vector<float> sizes, costs;
        for (int i = 0; i < rows; ++i) {
            sizes.push_back(static_cast<float>(10 * (i + 1)));
            costs.push_back(static_cast<float>(i + 1));
        }
        std::string schedule = "S";
        const std::string bytes = Write([&](CVexlOutputFile& f) {
            WriteBlockCharge(f, "B", schedule, 2.0f, c.types.data(), sizes.data(), costs.data(), rows, kBlocksNotGiven);
        });
        EXPECT_EQ(bytes.find("BLOCKS-ARE"), std::string::npos) << c.what;
        std::string expected;
        for (size_t r = 0; r < c.symbols.size(); ++r)
            expected += plat::Format("   BLOCK%zu-TYPE      = %s\r\n", r + 1, c.symbols[r].c_str());
        std::string written;
        // Collects only the BLOCKn-TYPE lines. BLOCK-SCH and the BLOCKS-n lines start with the
        // same characters and are filtered out by the two comparisons, whose lengths, 11 and 9,
        // have to match their literals.
        for (size_t at = bytes.find("   BLOCK"); at != std::string::npos; at = bytes.find("   BLOCK", at + 1)) {
            const size_t end = bytes.find("\r\n", at) + 2;
            if (bytes.compare(at, 11, "   BLOCK-SC") != 0 && bytes.compare(at, 9, "   BLOCKS") != 0)
                written += bytes.substr(at, end - at);
        }
        EXPECT_EQ(written, expected) << c.what;
    }
    // The unknown rows' sizes are nowhere.
    std::string schedule = "S";
    // The middle row has the unknown type 9 and size 20, a number that occurs nowhere else in the
    // output, so searching for "20" shows whether the row leaked. The demand row moves up to
    // BLOCKS-2.
    const int types[] = {1, 9, 4};
    const float sizes[] = {10, 20, 30}, costs[] = {1, 2, 3};
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteBlockCharge(f, "B", schedule, 1, types, sizes, costs, 3, 0); });
    EXPECT_EQ(bytes.find("20"), std::string::npos);
    EXPECT_NE(bytes.find("   BLOCKS-2         = ( 30 )\r\n"), std::string::npos);
    EXPECT_EQ(messages, "");
}

TEST_F(BlockCharges, ScheduleFoundEqualToAnEarlierOneIsNamedByIt) {
    const std::string weeks[] = {"W"};
    const int months[] = {12}, days[] = {31};
    std::string first = "Earlier Sched", later = "Rate Sched";
    // FindOrAdd returns 0 for a schedule it adds and nonzero for one equal to an entry already
    // there. Both calls pass the same keys, type, weeks and dates, so the second name becomes an
    // alias of the first, which is the state WriteBlockCharge has to resolve.
    ASSERT_EQ(context.registries.annualSchedules.FindOrAdd(first, 1, 1, "FLAG", weeks, months, days, 1), 0);
    ASSERT_NE(context.registries.annualSchedules.FindOrAdd(later, 1, 1, "FLAG", weeks, months, days, 1), 0);
    std::string schedule = "Rate Sched";
    const int types[] = {4};
    const float sizes[] = {1}, costs[] = {8.5f};
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteBlockCharge(f, "B", schedule, 1, types, sizes, costs, 1, -1); });
    EXPECT_NE(bytes.find("   BLOCK-SCH        = \"Earlier Sched\"\r\n"), std::string::npos);
    EXPECT_EQ(schedule, "Earlier Sched") << "the caller's later block charges take it too";
}

TEST(UniformCharges, EnergyBeforeDemand) {
    struct Case {
        float demand, energy;
        std::vector<std::pair<int, float>> rows;
    };
    // Demand is the first argument but energy, type 1, comes first in the rows; type 4 is demand.
    // A charge of 0 produces no row, and each row produced has size 1, so the rows can go straight
    // to a block charge.
    const Case cases[] = {
        {8.5f, 0.12f, {{1, 0.12f}, {4, 8.5f}}},
        {0, 0.12f, {{1, 0.12f}}},
        {8.5f, 0, {{4, 8.5f}}},
    };
    for (const Case& c : cases) {
        int types[2] = {};
        float sizes[2] = {}, costs[2] = {};
        const int n = UniformChargeRows(c.demand, c.energy, types, sizes, costs);
        ASSERT_EQ(n, static_cast<int>(c.rows.size())) << c.demand << " " << c.energy;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(types[i], c.rows[i].first);
            EXPECT_EQ(sizes[i], 1.0f);
            EXPECT_EQ(costs[i], c.rows[i].second);
        }
    }
}

// Both seasons: every day of day kind 0. Season 1 is period 1 all day; season
// 2 periods 3, 2 and 1 for eight hours each.
const char kTwoSeasonRate[] =
    "OBJECT ERateWiz \"Rate\"\n"
    "  TOUDayAssignSeas1[0] = 0 0 0 0 0 0 0 0\n"
    "  TOUDayAssignSeas2[0] = 0 0 0 0 0 0 0 0\n"
    "  TOUPeriodHrsSeas1[18] = 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "  TOUPeriodHrsSeas2[18] = 3 3 3 3 3 3 3 3 2 2 2 2 2 2 2 2 1 1 1 1 1 1 1 1\n";

class TimeOfUseSchedules : public RatesTest {
protected:
    // The writer's result goes into a member because Write returns the file's text.
    std::string WriteSchedule(int twoSeasons, int b, int c, int onOff) {
        return Write([&](CVexlOutputFile& f) {
            written = WriteTimeOfUseSchedule({.file = f,
                                              .scheduleName = "Sched",
                                              .prefix = "P",
                                              .twoSeasons = twoSeasons,
                                              .b = b,
                                              .c = c,
                                              .hours1 = hours1,
                                              .hours2 = hours2,
                                              .onOffForm = onOff});
        });
    }
    // Starts at -1 so that a writer that never ran cannot be mistaken for one that returned 0.
    int written = -1;
    int hours1[kTimeOfUsePeriods] = {}, hours2[kTimeOfUsePeriods] = {};
};

TEST_F(TimeOfUseSchedules, FlagsAndHoursOfTwoSeasons) {
    LoadBuildingText(kTwoSeasonRate);
    const std::string bytes = WriteSchedule(1, 531, 930, 0);
    EXPECT_EQ(written, 1);
    // Element 0 counts the hours of period 1. The hours are those of one day, not a sum over the
    // eight day assignments: season 1 has 24 in period 1, and season 2 has 8 in each of periods 1
    // to 3.
    EXPECT_EQ(std::vector<int>(hours1, hours1 + 5), (std::vector<int>{24, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(hours2, hours2 + 5), (std::vector<int>{8, 8, 8, 0, 0}));
    // A flag value is season, point, period: 2.3 is season 2, period 3. It is written only at the
    // hour where the period changes, hours 0, 8 and 16 here, and the hours between hold &D.
    EXPECT_NE(bytes.find("\"P2 Day1\" = DAY-SCHEDULE-QZ\r\n   TYPE             = FLAG\r\n"
                         "   VALUES           = ( 2.3, &D, &D, &D, &D, &D, &D, &D, 2.2, &D, &D, &D, &D,\r\n"
                         "                        &D, &D, &D, 2.1, &D, &D, &D, &D, &D, &D, &D )\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\"P1 Day1\" = DAY-SCHEDULE-QZ\r\n   TYPE             = FLAG\r\n"
                         "   VALUES           = ( 1.1, &D, &D,"),
              std::string::npos);
    EXPECT_NE(bytes.find(Crlf("\"Sched\" = SCHEDULE-QZ\n   TYPE             = FLAG\n"
                              "   MONTH            = ( 5, 9, 12 )\n   DAY              = ( 31, 30, 31 )\n"
                              "   WEEK-SCHEDULES   = ( \"P1 Week\", \"P2 Week\", \"P1 Week\" )\n   ..\n\n")),
              std::string::npos)
        << bytes;
}

TEST_F(TimeOfUseSchedules, OnOffFormIsOnInPeriodTwo) {
    LoadBuildingText(kTwoSeasonRate);
    const std::string bytes = WriteSchedule(1, 531, 930, 1);
    EXPECT_NE(bytes.find("\"P2 Day1\" = DAY-SCHEDULE-QZ\r\n   TYPE             = ON/OFF\r\n"
                         "   VALUES           = ( 0, &D, &D, &D, &D, &D, &D, &D, 1, &D, &D, &D, &D, &D,\r\n"
                         "                        &D, &D, 0, &D, &D, &D, &D, &D, &D, &D )\r\n"),
              std::string::npos)
        << bytes;
    // One day and one week schedule for each of the two seasons, plus the year schedule, make 5;
    // the on/off type has to be the same on all of them.
    EXPECT_EQ(Occurrences(bytes, "   TYPE             = ON/OFF\r\n"), 5);
}

TEST_F(TimeOfUseSchedules, SecondSeasonAllYear) {
    LoadBuildingText(kTwoSeasonRate);
    // Equal dates mean that the second season lasts all year, even with twoSeasons set. The first
    // season is then skipped entirely: no P1 component is written and its hours stay 0, while the
    // schedule has a single period ending 12/31.
    const std::string bytes = WriteSchedule(1, 531, 531, 0);
    EXPECT_EQ(bytes.find("P1 "), std::string::npos) << bytes;
    EXPECT_EQ(hours1[0], 0);
    EXPECT_EQ(hours2[1], 8);
    EXPECT_NE(bytes.find("   MONTH            = ( 12 )\r\n   DAY              = ( 31 )\r\n"
                         "   WEEK-SCHEDULES   = ( \"P2 Week\" )\r\n"),
              std::string::npos);
}

TEST_F(TimeOfUseSchedules, SeasonWithoutADayKindWritesNothing) {
    // The appended line replaces the season 2 assignment given earlier in the text. Neither 3 nor
    // -1 is one of the day kinds 0 to 2, so season 2 has no usable day. Season 1 is still
    // complete, yet nothing is written for it either, because the year schedule would have to name
    // a week that does not exist.
    LoadBuildingText(std::string(kTwoSeasonRate) + "  TOUDayAssignSeas2[0] = 3 3 3 3 3 3 3 -1\n");
    EXPECT_EQ(WriteSchedule(1, 531, 930, 0), "");
    EXPECT_EQ(written, 0);
    EXPECT_EQ(messages, Collected({"Error:  Season 2 of time-of-use schedule 'Sched' assigns no day one of the three "
                                   "day types;\nthe schedule and the charges on it are not written."}));
}

}  // namespace
