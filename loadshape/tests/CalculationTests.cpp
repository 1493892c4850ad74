// The standard calculation (Standard, DirMult, None) and the demand savings
// on a prepared processor state.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "loadshape/core/Calculation.h"
#include "loadshape/core/DemandSavings.h"
#include "platform/zip/Zip.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "loadshape/tests/CalcTestSupport.h"
#include "platform/testing/TestSupport.h"

using namespace curvato;
using calc_test::Said;
using testing_support::Messages;
using testing_support::TempDir;

namespace {

// gtest calls SetUp once before each test body. Tests that loop over cases or check a second
// situation call it again themselves: that swaps in a new state and clears the recorded messages,
// but dir stays the same, so files from an earlier round are still there. A reference taken from
// *state before such a call must be taken again.
class Calc : public ::testing::Test {
protected:
    void SetUp() override {
        state = calc_test::NewRunState(dir.Path() + "/");
        ProcessorState& s = *state;
        s.inputs.edImpactID = s.inputs.edLoadShapeID = "Res-w03-mILtg";
        s.inputs.edDemCompLogFN = dir / "demand.log";
        s.MeasureTechID = "T08-ILtg";
        s.EndUse1Label = "Cooling";
        s.EndUse2Label = "Heating";
        // Index 3 is the climate zone in the hourly file names that NewRunState sets ("-w03-").
        // Hour 4400 is hour 8 of day 184, as 183 * 24 + 8 = 4400.
        s.T08FirstDemandHour[3] = 4400;
        s.T05FirstDemandHour[3] = 4800;
    }

    // Every hour: whole-building savings total, direct savings direct.
    void Flat(float total, float direct) {
        // Savings are base minus measure, so the base stays at 10 and 1 and the measure side
        // carries the difference: Flat(1.0f, 0.25f) sets 9 and 0.75. Hours count from 1 to kHours.
        for (int h = 1; h <= kHours; ++h) {
            state->BaseTotal[h] = 10.0f;
            state->MeasTotal[h] = 10.0f - total;
            state->BaseMeasureUse[h] = 1.0f;
            state->MeasMeasureUse[h] = 1.0f - direct;
        }
    }

    // Both ends are included, so day d is (d - 1) * 24 + 1 to d * 24. The sum is a double to keep
    // rounding small over 8760 floats.
    static double Total(const HourArray& a, int from = 1, int to = kHours) {
        double sum = 0;
        for (int h = from; h <= to; ++h) sum += a[h];
        return sum;
    }

    TempDir dir;
    std::unique_ptr<ProcessorState> state;
};

}  // namespace

TEST_F(Calc, NoneTakesRawSavingsAndFillsTheRecordSlots) {
    for (bool directEU : {true, false}) {
        SetUp();
        ProcessorState& s = *state;
        s.CalcType = kCalcNone;
        s.DirectEU = directEU;
        Flat(1.0f, 0.25f);
        // Markers unrelated to the savings. They must turn up unchanged in slots 31 and 41, which
        // shows that these are taken from the record and not worked out from the hours.
        s.annualRecord[73] = "123.5";
        s.annualRecord[226] = "-4";
        RunCalculation(s);

        EXPECT_EQ(s.HourlySavings.data, s.RawSavings.data);
        EXPECT_FLOAT_EQ(s.HourlySavings[100], 1.0f);
        EXPECT_FLOAT_EQ(s.EndUseSavings[100], directEU ? 0.25f : 1.0f);
        EXPECT_DOUBLE_EQ(s.AnnualkWhSavings, 8760);
        EXPECT_DOUBLE_EQ(s.AnnualBasekWh, 87600);
        // 8760 hours of 0.25 make 2190. Without direct data the end-use savings are the
        // whole-building ones.
        EXPECT_DOUBLE_EQ(s.EUAnnualkWhSavings, directEU ? 2190 : 8760);
        EXPECT_TRUE(Messages().Texts().empty()) << directEU;

        const AnnualRecord& r = s.annualRecord;
        EXPECT_EQ(r[29], "87600");
        EXPECT_EQ(r[31], "123.5");
        EXPECT_EQ(r[39], "8760");
        EXPECT_EQ(r[41], "-4");
        EXPECT_EQ(r[33], directEU ? "0.25" : "1");  // summer end-use demand (dB_NoScale + 5)
        EXPECT_EQ(r[34], "1");                      // summer processed demand
        // With direct data slots 30 and 40 hold the measure's own year, 8760 * 1 and 8760 * 0.25.
        // Without it the end-use slots repeat their whole-building neighbours, the markers 123.5
        // and -4 included.
        if (directEU) {
            EXPECT_EQ(r[30], "8760");
            EXPECT_EQ(r[32], "0");
            EXPECT_EQ(r[40], "2190");
            EXPECT_EQ(r[42], "0");
        } else {
            EXPECT_EQ(r[30], r[29]);
            EXPECT_EQ(r[32], r[31]);
            EXPECT_EQ(r[40], r[39]);
            EXPECT_EQ(r[42], r[41]);
        }
        EXPECT_EQ(s.results.ledAnnualkWh, "8760.0");
        // The interactive part is the total less the end use: 8760 - 2190 = 6570.
        EXPECT_EQ(s.results.ledAnnualInter, directEU ? "6570.0" : "0.0");
    }
}

TEST_F(Calc, EnergyBalanceRescalesIndirectPartsBeyondOneKilowattHour) {
    // The final weights add extra / 8760 of each hour's neighbour: the
    // processed year is off from the raw one by about extra kWh.
    struct Case {
        double extra;
        bool rescaled;
    } cases[] = {{1.5, true}, {0.9, false}};
    for (const auto& c : cases) {
        SetUp();
        ProcessorState& s = *state;
        s.CalcType = kCalcNone;
        s.DirectEU = true;
        s.inputs.cbFinalImp = true;
        s.inputs.cbLogDemandComparison = true;
        // The weights add up to 1 + extra / 8760. The last one is tiny, about 0.00017 for 1.5, and
        // passes through text, so it is printed with twelve digits.
        s.inputs.WtGrid = {"0", "0", "1", "0", plat::Format("%.12g", c.extra / 8760)};
        Flat(1.0f, 0.25f);
        for (int h = 1; h <= 24; ++h)  // no indirect part: left alone by the balance
            s.MeasTotal[h] = 10.0f - 0.25f;
        RunCalculation(s);

        // The raw year is 8736 * 1 + 24 * 0.25 = 8742 kWh. An extra of 1.5 adds 8742 * 1.5 / 8760,
        // about 1.497, which is beyond one kWh and is scaled back. An extra of 0.9 adds about
        // 0.898, which stays in and raises no message.
        const double raw = Total(s.RawSavings);
        EXPECT_NEAR(Total(s.HourlySavings), c.rescaled ? raw : raw + c.extra, 0.01) << c.extra;
        EXPECT_EQ(Said(plat::Format("Processed annual savings is different than the raw annual savings (fixed)! "
                                    "(8742 vs. %.0f)",
                                    raw + c.extra * raw / 8760)),
                  c.rescaled);
        // This holds in both cases: the correction goes to the indirect part, and day 1 has none,
        // so its hours keep their weighted value even when the year is rescaled.
        EXPECT_NEAR(s.HourlySavings[5], 0.25f * (1 + c.extra / 8760), 1e-6) << "direct-only hour";
    }
}

TEST_F(Calc, StandardSpreadsEachTypedDaysIndirectSavingsByItsProfile) {
    ProcessorState& s = *state;
    s.CalcType = kCalcStandard;
    s.DirectEU = true;
    s.inputs.cbPreInDir = s.inputs.cbPostInDir = false;
    // Row 2 belongs to day type 1. Column 2 holds its name, and the run writes the number of
    // assigned days to column 10.
    s.inputs.LSIgrid[2] = {"", "", "All Days", "", "", "", "", "", "", "", ""};
    Flat(1.0f, 1.0f);
    // Days 1 to 299 get type 1, the rest type 0, which means untyped. Lowering MeasTotal raises
    // the whole-building savings alone, so the added 2 is indirect.
    for (int d = 1; d <= kDays; ++d) {
        s.ReportDayType[d] = d < 300 ? 1 : 0;
        s.MeasTotal[(d - 1) * 24 + 13] -= 2.0f;  // indirect 2 at hour 13
    }
    s.MeasTotal[4 * 24 + 14] -= 3.0f;  // and 3 more at hour 14 of day 5
    RunCalculation(s);

    EXPECT_EQ(s.AssignedDayType[299], 1);
    EXPECT_EQ(s.AssignedDayType[300], 0);
    EXPECT_EQ(s.inputs.LSIgrid[2][10], "299");
    EXPECT_EQ(s.inputs.LSIgrid[12][10], "299");
    EXPECT_TRUE(s.results.lblTotAssignedVisible);
    // The mean indirect savings over the 299 days are 2 at hour 13 and 3 / 299, about 0.01, at
    // hour 14. Divided by their sum, hour 13 gets a share of about 0.995 and hour 14 about 0.005.
    EXPECT_NEAR(s.NormDayTypeProfile[1][13], 2.0 / (2.0 + 3.0 / 299), 1e-6);
    // Day 5 keeps its total but its extra indirect savings follow the profile.
    EXPECT_NEAR(Total(s.HourlySavings, 4 * 24 + 1, 5 * 24), 24 + 5, 1e-4);
    // Day 5 has 2 + 3 = 5 indirect kWh to spread. Hour 14 falls from 4 to about 1.025 and hour 13
    // rises from 3 to about 5.975; the two still add up to 7.
    EXPECT_NEAR(s.HourlySavings[4 * 24 + 14], 1 + 5 * (3.0 / 299) / (2 + 3.0 / 299), 1e-5);
    // RawSavings[13] is 3; less the indirect 2 it leaves the direct 1 to which the spread amount
    // is added.
    EXPECT_FLOAT_EQ(s.HourlySavings[4 * 24 + 13], s.RawSavings[13] + 5 * s.NormDayTypeProfile[1][13] - 2);
    // An untyped day keeps its raw hours.
    EXPECT_FLOAT_EQ(s.HourlySavings[300 * 24 + 13], 3.0f);
    // Typed days keep their daily totals and untyped days their hours, so the year is unchanged
    // but for float rounding.
    EXPECT_NEAR(Total(s.HourlySavings), Total(s.RawSavings), 0.05);
}

TEST_F(Calc, DailyFilterCarriesTheLastAcceptedIndirectSavings) {
    ProcessorState& s = *state;
    s.CalcType = kCalcStandard;
    s.inputs.cbPreInDir = s.inputs.cbPostInDir = false;
    s.inputs.cbFilterInDirLS = s.inputs.cbFilterInDirDaily = true;
    // The limit is set twice, as the text of the input and as the number IndirectRatioLimit; keep
    // the two equal.
    s.inputs.edInDirRatio = "2.0";
    s.IndirectRatioLimit = 2.0;
    s.inputs.LSIgrid[2] = {"", "", "All Days", "", "", "", "", "", "", "", ""};
    Flat(1.5f, 1.0f);  // indirect 0.5
    s.ReportDayType[1] = 1;
    // The ratio here is 10 indirect to 1 direct, beyond the limit of 2, while the hours before it
    // have 0.5 to 1 and pass.
    s.MeasTotal[24] = 10.0f - 11.0f;  // hour 24 of day 1: indirect 10, flagged
    RunCalculation(s);
    // 23 hours of 1.5 and the flagged hour as direct 1 + carried 0.5.
    EXPECT_NEAR(Total(s.HourlySavings, 1, 24), 36.0, 1e-4);
    // The filter changes the processed hours alone; the raw savings still hold the outlier.
    EXPECT_FLOAT_EQ(s.RawSavings[24], 11.0f);
}

TEST_F(Calc, SumByDayTypeGivesEveryDayOfATypeItsAverage) {
    ProcessorState& s = *state;
    s.CalcType = kCalcStandard;
    s.inputs.cbPreInDir = s.inputs.cbPostInDir = false;
    s.inputs.cbSumImpactsbyDayType = true;
    s.inputs.LSIgrid[2] = {"", "", "All Days", "", "", "", "", "", "", "", ""};
    Flat(0.0f, 0.0f);
    s.ReportDayType[1] = s.ReportDayType[2] = 1;
    // Day 1 saves 24 * 1 = 24 and day 2 saves 24 * 2 = 48. Both get the mean, 36, so the sum of 72
    // over the two days is kept.
    for (int hr = 1; hr <= 24; ++hr) s.MeasTotal[hr] = 10.0f - 1.0f, s.MeasTotal[24 + hr] = 10.0f - 2.0f;
    RunCalculation(s);
    EXPECT_NEAR(Total(s.HourlySavings, 1, 24), 36.0, 1e-4);
    EXPECT_NEAR(Total(s.HourlySavings, 25, 48), 36.0, 1e-4);
}

TEST_F(Calc, WeightsThatAreNoNumbersAreReplacedOnceAndReported) {
    ProcessorState& s = *state;
    s.CalcType = kCalcStandard;
    s.QuietMode = true;  // day counts are then left alone
    s.inputs.edLogFN = dir / "run.log";
    s.inputs.WtGrid = {"0", "x", "1", "0", "0"};
    s.inputs.cbFinalImp = true;
    Flat(1.0f, 0.5f);
    RunCalculation(s);
    std::string log = testing_support::ReadFile(dir / "run.log");
    size_t first = log.find("Warning: incorrect weights encountered, .25/.5/.25 used.");
    ASSERT_NE(first, std::string::npos);
    // Searching on from first + 1 checks for a single report. The first check writes usable
    // weights back to WtGrid, so the later step for the final impacts finds numbers and has
    // nothing to report.
    EXPECT_EQ(log.find("Warning: incorrect weights", first + 1), std::string::npos);
    EXPECT_EQ(log.find("Problem applying the hourly weights"), std::string::npos);
    EXPECT_EQ(s.inputs.WtGrid[1], "0.25");
    EXPECT_TRUE(s.results.lblWarning2Visible);
    EXPECT_TRUE(s.inputs.LSIgrid[2][10].empty());

    // Under kCalcNone the step for the final impacts meets the bad weight itself, so its own
    // message appears as well. This state is not set to quiet, and the messages are looked up in
    // the recorder instead of a log file.
    SetUp();
    state->CalcType = kCalcNone;
    state->inputs.cbFinalImp = true;
    state->inputs.WtGrid = {"0", "x", "1", "0", "0"};
    RunCalculation(*state);
    EXPECT_TRUE(Said("Warning: incorrect weights encountered"));
    EXPECT_TRUE(Said("Problem applying the hourly weights to the Final Impacts, 0.25/0.5/0.25 used"));
}

TEST_F(Calc, DirMultTakesTheMonthlyOrTheWindowMultiplier) {
    for (bool monthly : {true, false}) {
        SetUp();
        ProcessorState& s = *state;
        s.CalcType = kCalcDirMult;
        s.inputs.cbMonAveDirMult = monthly;
        // The window is the hour and 24 on each side, 49 in all. Around hour 740 it covers 716 to
        // 764: total savings 49 * 2 = 98, direct savings 29 * 1 from hours 716 to 744, so the
        // multiplier is 98 / 29, about 3.38. By month, January gives 2 / 1 = 2.
        s.settings.DirMultHalfWin = 24;
        Flat(2.0f, 1.0f);
        // January ends at hour 744 and 28 days more end at 1416. Equal base and measure use makes
        // the direct savings 0 while the whole building still saves 2.
        for (int h = 745; h <= 1416; ++h)  // February without direct savings
            s.MeasMeasureUse[h] = 1.0f;
        RunCalculation(s);
        // The multiplier is applied to the direct savings, so an hour with none stays at 0 and the
        // raw 2 is not carried over.
        EXPECT_FLOAT_EQ(s.HourlySavings[800], 0.0f);
        EXPECT_FLOAT_EQ(s.RawSavings[800], 2.0f);
        // Late January: the window reaches into February, the month does not.
        EXPECT_FLOAT_EQ(s.HourlySavings[740], monthly ? 2.0f : 2.0f * 49 / 29);
    }
}

// The folder part of a path does not count, so "d-w04-/x-w07-z" gives 7, and a name without a
// usable number gives 0. Zone 17 is returned as it stands; CompareDemandSavings is where it is
// reported as out of range.
TEST(ClimateZone, TakenFromTheBaseFileName) {
    struct Case {
        const char* name;
        int zone;
    } cases[] = {{"Res-w03-c01.csv", 3}, {"x-w17-y", 17},       {"x-w5", 0}, {"x-wab-y", 0},
                 {"plain.csv", 0},       {"d-w04-/x-w07-z", 7}, {"x-w-y", 0}};
    for (const auto& c : cases) EXPECT_EQ(ClimateZoneOf(c.name), c.zone) << c.name;
}

TEST_F(Calc, DemandPeriodsAverageTheirHours) {
    ProcessorState& s = *state;
    s.inputs.cbLogDemandComparison = true;
    // From the first demand hour 4400 the period takes three hours on three days in a row. Each
    // hour holds its own number, so a window shifted by one hour would miss the mean of 4425.
    for (int h : {4400, 4401, 4402, 4424, 4425, 4426, 4448, 4449, 4450}) s.RawSavings[h] = static_cast<float>(h);
    // Days 182 to 243 are 1 July to 31 August: 62 days of 4 hours, 248 hours. They give 248 * 2 =
    // 496 kWh, of which 248 * (2 - 0.5) = 372 are interactive.
    for (int d = 182; d <= 243; ++d)
        for (int t = 14; t <= 17; ++t) s.RawSavings[(d - 1) * 24 + t] = 2.0f, s.EndUseSavings[(d - 1) * 24 + t] = 0.5f;
    CompareDemandSavings(s);
    EXPECT_DOUBLE_EQ(s.T08RawDemand, 4425);
    // HourlySavings is not filled in this test, so the processed demand is 0 beside a raw one of
    // 4425.
    EXPECT_DOUBLE_EQ(s.T08ProcDemand, 0);
    EXPECT_DOUBLE_EQ(s.SummerRawDemand, 2);
    EXPECT_DOUBLE_EQ(s.SummerEUDemand, 0.5);
    EXPECT_EQ(s.results.ledSummerkWh, "496.0");
    EXPECT_EQ(s.results.ledSummerInter, "372.0");
    EXPECT_EQ(s.results.ledT08RawDem, "4425.00000");

    auto fields = plat::Split(plat::Trim(testing_support::ReadFile(dir / "demand.log")), ',');
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(fields[1], "Res-w03-mILtg");
    EXPECT_EQ(fields[6], "T08 Raw Demand");
    EXPECT_EQ(fields[7], "4425.00000");
    EXPECT_EQ(fields[12], "Summer Raw Demand");
    EXPECT_EQ(fields[13], "2.00000");

    SetUp();
    state->inputs.edBaseHourly = "Res-w17-c01.csv";
    // Averaging any period would now give 1, so the zeros below show that an out-of-range zone
    // stops the summer demand too.
    state->RawSavings.Fill(1.0f);
    CompareDemandSavings(*state);
    EXPECT_TRUE(Said(",Tresk Demand Savings not accessible (CZ out-of-range)"));
    EXPECT_DOUBLE_EQ(state->T08RawDemand, 0);
    EXPECT_DOUBLE_EQ(state->SummerRawDemand, 0);
}

TEST_F(Calc, WithoutHourlyDataDemandComesFromTheExistingLoadShape) {
    // The values after the tag are W per annual kWh, so the demand in kW is value * kWh / 1000:
    // 0.5 * 1000 / 1000 = 0.5 here and 2 * 100 / 1000 = 0.2 in the end-use file. The titles differ
    // after "Normalized Demand Savings", and both must be found.
    const std::string shape =
        "t\r\nx\r\ny\r\nNormalized Demand SavingsSummer and Tresk (W/annual-kWh-savings),0.5,0.6\r\n";
    const std::string euShape = "t\r\nx\r\ny\r\nNormalized Demand SavingsSummer and T08 (W/annual-kWh-savings),2,3\r\n";
    for (bool zipped : {false, true}) {
        SetUp();
        ProcessorState& s = *state;
        s.CalcType = kCalcStandard;
        s.DirectEU = true;
        s.settings.opt_SynchDemand = true;
        s.inputs.edImpactID = "Res-w03-mILtg-other";  // writes no load shape
        s.WriteHourlyShape = false;
        s.MeasureTechID = "T08-ILtg-x";
        // Without hourly data the annual figures come from the record: slot 205 the savings, 52
        // the base use and 193 the end-use savings that scale the end-use demand.
        s.annualRecord[205] = "1000";
        s.annualRecord[52] = "50000";
        s.annualRecord[193] = "100";
        s.annualRecord[40] = "5000";
        // A marker that must survive the run, since this path does not recalculate the hourly
        // savings.
        s.HourlySavings[1] = 7.0f;
        const std::string stem = dir / "Res-w03-mILtg";
        std::string error;
        if (zipped) {
            // The first round left its CSV files in dir; with them gone the archives are the one
            // source of the load shape.
            std::remove((stem + ".hourly.csv").c_str());
            std::remove((stem + "_EU.hourly.csv").c_str());
            ASSERT_TRUE(plat::WriteSingleEntryZip(stem + ".hourly.zip", "Res-w03-mILtg.hourly.csv", shape, 6, &error));
            ASSERT_TRUE(
                plat::WriteSingleEntryZip(stem + "_EU.hourly.zip", "Res-w03-mILtg_EU.hourly.csv", euShape, 6, &error));
        } else {
            testing_support::WriteFile(stem + ".hourly.csv", shape);
            testing_support::WriteFile(stem + "_EU.hourly.csv", euShape);
        }
        RunCalculation(s);
        EXPECT_TRUE(Messages().Texts().empty()) << zipped;
        EXPECT_DOUBLE_EQ(s.AnnualkWhSavings, 1000);
        EXPECT_DOUBLE_EQ(s.AnnualBasekWh, 50000);
        EXPECT_DOUBLE_EQ(s.SummerProcDemand, 0.5);
        EXPECT_DOUBLE_EQ(s.T08ProcDemand, 0.6);
        EXPECT_DOUBLE_EQ(s.SummerEUDemand, 0.2);
        EXPECT_DOUBLE_EQ(s.T08EUDemand, 0.3);
        EXPECT_DOUBLE_EQ(s.T05RawDemand, -999);
        EXPECT_DOUBLE_EQ(s.T08RawDemand, -999);
        EXPECT_FLOAT_EQ(s.HourlySavings[1], 7.0f);
        EXPECT_EQ(plat::FileExists(stem + ".hourly.csv"), !zipped);  // nothing extracted
    }
}

TEST_F(Calc, WithoutHourlyDataProblemsAreReported) {
    ProcessorState& s = *state;
    s.DirectEU = true;
    s.settings.opt_SynchDemand = true;
    s.WriteHourlyShape = false;
    s.MeasureTechID = "T08-HVAC";
    // This load shape file has no tag line, and there is no _EU file at all. The run goes on after
    // each problem, so a single call raises all the messages below.
    testing_support::WriteFile(dir / "Res-w03-mILtg.hourly.csv", "a\r\nb\r\n0.1\r\n");
    RunCalculation(s);
    EXPECT_TRUE(Said("can not determine end-use category for this run, impactID: Res-w03-mILtg"));
    EXPECT_TRUE(
        Said("ERROR reading the referenced loadshape file, did not find demand tag (\"Normalized Demand Savings\")"));
    EXPECT_TRUE(Said("ERROR translating the T05 normalized demand value: "));
    EXPECT_TRUE(Said("Can't find the Referenced LoadShape hourly File (CSV or ZIP): " + dir.Path() +
                     "/Res-w03-mILtg_EU.hourly"));
    // The -999 that takes the place of the missing value goes through the same conversion from W
    // per annual kWh as a real one.
    EXPECT_DOUBLE_EQ(s.SummerProcDemand, -999.0 / 1000 * s.AnnualkWhSavings);
}
