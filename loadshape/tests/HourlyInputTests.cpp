/*
 * Checks how the hourly and annual data of a base and a measure report end up in a ProcessorState.
 * Most tests declare column kinds through HourlyFixture, put generated reports in its temporary
 * folder, call ReadHourlyData or ReadAnnualData, and then compare the state's arrays and the
 * collected messages. The reports have to be on disk before the read call, because the readers
 * find them through the folder and file names stored in the state. Messages() is shared between
 * tests, so the fixture empties it at the start.
 */
#include <gtest/gtest.h>

#include "loadshape/core/HourlyInput.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

using namespace curvato;
using loadshape_inputs::HourlyReportText;
using loadshape_inputs::HourlyValues;
using testing_support::Messages;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

struct HourlyFixture {
    TempDir dir;
    std::unique_ptr<ProcessorState> state = std::make_unique<ProcessorState>();

    // Takes one kind per report column, from left to right. The folder name gets a trailing slash
    // because the messages expected below show folder and file name joined as one path.
    HourlyFixture(std::initializer_list<std::uint8_t> kinds) {
        state->inputs.edDataRootDir = dir.Path() + "/";
        state->inputs.edBaseHourly = "base.csv";
        state->inputs.edMeasHourly = "measure.csv";
        state->ReportColumnCount = static_cast<int>(kinds.size());
        int c = 0;
        for (auto kind : kinds) {
            // Columns count from 1, so the increment comes before the store and slot 0 stays
            // unused. With {kColTotal, kColDayType} the kinds land in slots 1 and 2 and
            // ReportColumnCount is 2.
            state->ReportColumnType[++c] = kind;
            state->EndUseMultiplier[c] = 1.0f;
        }
        Messages().Clear();
    }
    // By default this writes a full year of lines and an empty annual text. Passing fewer lines
    // makes a file that ends early.
    void Write(const char* name, const HourlyValues& values, int lines = kHours, const std::string& annual = "") {
        WriteFile(dir / name, HourlyReportText({annual, lines, values}));
    }
};

// Each line carries its own number as its value, so the value found at an hour tells which line of
// the file was read for it.
HourlyValues LineNumber() {
    return [](int line) { return std::vector<double>{static_cast<double>(line)}; };
}

}  // namespace

TEST(HourlyInput, DaylightSavingRepeatsOneHourAndSkipsAnother) {
    HourlyFixture f({kColTotal});
    f.Write("base.csv", LineNumber());
    // The measure values are negated, so a mix-up of the two files would show as a wrong sign.
    f.Write("measure.csv", [](int line) { return std::vector<double>{-static_cast<double>(line)}; });
    ReadHourlyData(*f.state);
    EXPECT_TRUE(Messages().Texts().empty());
    const std::pair<int, float> expected[] = {{1, 1},       {2809, 2809}, {2810, 2809}, {2811, 2810},
                                              {7177, 7176}, {7178, 7178}, {7179, 7179}, {8760, 8760}};
    for (const auto& [hour, line] : expected) {
        EXPECT_FLOAT_EQ(f.state->BaseTotal[hour], line) << hour;
        EXPECT_FLOAT_EQ(f.state->MeasTotal[hour], -line) << hour;
    }
}

TEST(HourlyInput, ShortFileIsReportedAndLeavesTheLastHourAtZero) {
    HourlyFixture f({kColTotal});
    f.Write("base.csv", LineNumber(), 8759);
    f.Write("measure.csv", LineNumber());
    f.state->BaseTotal[8760] = 5.0f;  // cleared before reading
    ReadHourlyData(*f.state);
    EXPECT_EQ(Messages().Texts(),
              std::vector<std::string>{"Problem reading base hourly data, end of hourly data was hour 8759"});
    // A short base file counts as one stopping message, yet the measure file is still read to its
    // last hour, as the checks below show.
    EXPECT_EQ(f.state->StoppingMessages, 1);
    EXPECT_FLOAT_EQ(f.state->BaseTotal[8759], 8759.0f);
    EXPECT_FLOAT_EQ(f.state->BaseTotal[8760], 0.0f);
    EXPECT_FLOAT_EQ(f.state->MeasTotal[8760], 8760.0f);
}

TEST(HourlyInput, ColumnKindsFillTheirArrays) {
    HourlyFixture f(
        {kColDayDef1, kColDayDef2, kColMeasure, kColTotal, kColDayType, kColSkip, kColResVent, kColDayDef1});
    // Columns 1 and 8 are both kColDayDef1, so their scaled values add up: 1.0 * 2.0 + 8.0 * 0.5
    // gives the 2 + 4 expected in BaseEndUse1.
    f.state->EndUseMultiplier[1] = 2.0f;
    f.state->EndUseMultiplier[8] = 0.5f;
    // Odd lines: column 2 above column 3, so ResVent counts with end use 2.
    auto values = [](double dayTypeOffset) {
        return [dayTypeOffset](int line) {
            const double second = line % 2 ? 10.0 : 2.0;
            const double dayType = (line - 1) / 24 % 7 + 1 + dayTypeOffset;
            return std::vector<double>{1.0, second, 3.0, 4.0, dayType, 99.0, 5.0, 8.0};
        };
    };
    f.Write("base.csv", values(0.0));
    f.Write("measure.csv", values(0.5));  // rounded half to even: the measure's codes replace the base's
    ReadHourlyData(*f.state);
    EXPECT_TRUE(Messages().Texts().empty());
    const ProcessorState& s = *f.state;
    // These hours lie outside the shifted stretch 2810 to 7177, so hour and line number agree and
    // the parity of the hour is that of the line.
    for (int hour : {1, 2, 3, 100, 8760}) {
        const bool odd = hour % 2;
        EXPECT_FLOAT_EQ(s.BaseEndUse1[hour], 2.0f + 4.0f + (odd ? 0.0f : 5.0f)) << hour;
        EXPECT_FLOAT_EQ(s.BaseEndUse2[hour], (odd ? 10.0f : 2.0f) + (odd ? 5.0f : 0.0f)) << hour;
        EXPECT_FLOAT_EQ(s.BaseMeasureUse[hour], 3.0f);
        EXPECT_FLOAT_EQ(s.BaseTotal[hour], 4.0f);
        EXPECT_FLOAT_EQ(s.MeasEndUse1[hour], s.BaseEndUse1[hour]);
        EXPECT_FLOAT_EQ(s.MeasEndUse2[hour], s.BaseEndUse2[hour]);
    }
    // Days 1..7 have codes 1..7 (+0.5, rounded to even: 2, 2, 4, 4, 6, 6, 8).
    const int codes[] = {2, 2, 4, 4, 6, 6, 8};
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(s.ReportDayType[day], codes[day - 1]) << day;
}

TEST(HourlyInput, UnreadableNumbersAndDayCodesOutOfRange) {
    HourlyFixture f({kColTotal, kColDayType});
    f.Write("base.csv", [](int line) { return std::vector<double>{1.0, line == 12 ? 300.0 : 1.0}; });
    WriteFile(f.dir / "measure.csv", HourlyReportText({"", kHours, [](int) { return std::vector<double>{2.0, 1.0}; }}));
    // One measure line holds a text where a number belongs.
    std::string text = testing_support::ReadFile(f.dir / "measure.csv");
    // The first match is the first data line, hence hour 1. The 13 characters replaced leave out
    // the line end, so the number of lines stays the same.
    const size_t at = text.find("2.0000,1.0000\r\n");
    text.replace(at, 13, "x,1.0000");
    WriteFile(f.dir / "measure.csv", text);
    ReadHourlyData(*f.state);
    const auto texts = Messages().Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Day type out of range (0 to 255) at hour 12 of: " + f.dir / "base.csv" + ": 300");
    EXPECT_EQ(texts[1], "Error reading measure hourly data from: \"x,1.0000\"");
    EXPECT_EQ(f.state->ReportDayType[1], 1);  // the measure file's code
    // An unreadable number is stored as -999, and the next line is read as usual.
    EXPECT_FLOAT_EQ(f.state->MeasTotal[1], -999.0f);
    EXPECT_FLOAT_EQ(f.state->MeasTotal[2], 2.0f);
}

TEST(HourlyInput, HourlyDataSkippedOnlyForOtherLoadShapesWithSynchronizedDemand) {
    ProcessorState state;
    EXPECT_TRUE(HourlyDataNeeded(state));
    // Synchronized demand alone makes the hourly data unnecessary; asking for the hourly shape as
    // well makes it needed again.
    state.settings.opt_SynchDemand = true;
    EXPECT_FALSE(HourlyDataNeeded(state));
    state.WriteHourlyShape = true;
    EXPECT_TRUE(HourlyDataNeeded(state));
}

TEST(AnnualInput, RecordSlotsFromTheBaseAndMeasureLines) {
    HourlyFixture f({kColTotal});
    const loadshape_inputs::AnnualLayout layout;
    // Value k is 1000 + 10k, so the text replaced next is k = 3, which belongs in slot 33. The
    // measure value is lower by 0.5k, and its replaced text 1047.5 is k = 5.
    std::string base = loadshape_inputs::BaseAnnualLine(layout, [](int k) { return 1000.0 + 10.0 * k; });
    base.replace(base.find(",1030.0000,"), 11, ",abc,");
    std::string measure = loadshape_inputs::MeasureAnnualLine(layout, "T08-ILtg-CFL",
                                                              [](int k) { return 1000.0 + 10.0 * k - 0.5 * k; });
    measure.replace(measure.find(",1047.5000,"), 11, ",?,");
    f.Write("base.csv", LineNumber(), kHours, base);
    f.Write("measure.csv", LineNumber(), kHours, measure);
    ReadAnnualData(*f.state);
    const AnnualRecord& r = f.state->annualRecord;
    EXPECT_EQ(r[9], "BaseRun");
    EXPECT_EQ(r[20], "Base case, synthetic");
    EXPECT_EQ(r[10], "MeasureRun");
    EXPECT_EQ(r[11], "measure text 3");
    EXPECT_EQ(r[16], "measure text 8");
    EXPECT_EQ(r[17], "");
    EXPECT_EQ(r[18], "T08-ILtg-CFL");
    EXPECT_EQ(r[21], "measure text 10");
    EXPECT_EQ(r[27], "measure text 16");
    // Base values in slots 31..184 as read; impacts in 181..330.
    EXPECT_EQ(r[31], "1010.0000");
    EXPECT_EQ(r[33], "abc");
    EXPECT_EQ(r[180], "2500.0000");
    // Impact k sits in slot 180 + k and is base minus measure: 1010 - 1009.5 gives 0.5 for k = 1,
    // and k = 150 gives 75 in slot 330.
    EXPECT_EQ(r[181], "0.5");
    EXPECT_EQ(r[183], "-1028.5");  // the base value that is no number counts as 0
    EXPECT_EQ(r[185], "0");        // the measure value that is no number gives an impact of 0
    EXPECT_EQ(r[330], "75");
    EXPECT_EQ(r[331], "");
    EXPECT_EQ(Messages().Texts(),
              (std::vector<std::string>{"ERROR reading the base annual data, can't convert: abc",
                                        "ERROR reading the measures annual data, can't convert: ?"}));
    // Values that cannot be converted are reported but do not count as stopping messages.
    EXPECT_EQ(f.state->StoppingMessages, 0);
}

TEST(AnnualInput, MissingFileOrBlockIsAStoppingMessage) {
    HourlyFixture f({kColTotal});
    // The base file is left out on purpose. The measure file has the Annual Data line and a
    // heading but no data line after it, which is reported as if the block were absent.
    WriteFile(f.dir / "measure.csv", "no blocks here\r\nAnnual Data\r\nheading\r\n");
    ReadAnnualData(*f.state);
    EXPECT_EQ(Messages().Texts(),
              (std::vector<std::string>{
                  "ERROR reading the base case Arvolo output file, can't open the file: " + f.dir / "base.csv",
                  "ERROR reading the measure case Arvolo output file, didn't find Annual Data in: " +
                      f.dir / "measure.csv"}));
    // Both files are tried, so a missing base file does not hide the problem in the measure file.
    EXPECT_EQ(f.state->StoppingMessages, 2);
}
