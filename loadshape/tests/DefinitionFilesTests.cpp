/*
 * Checks how the two text definition files are read into a processor state and how the day type
 * definition is written back. Each test puts small files in a temporary folder, reads them into a
 * state from FormState and compares the fields filled in and the messages recorded. Several reads
 * often share one state, so the tests also pin down what a read resets and what it leaves from the
 * one before. The last test reads the generated standard definitions with a heat wave day type put
 * in front.
 */
#include <gtest/gtest.h>

#include "loadshape/core/DefinitionFiles.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

using namespace curvato;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Reports reach the recording sink (the form's dialogs).
std::unique_ptr<ProcessorState> FormState() {
    auto state = std::make_unique<ProcessorState>();
    state->QuietMode = false;
    // The recorder is shared, so making a second state also wipes what was reported for the first.
    // Check messages before calling this again.
    Messages().Clear();
    return state;
}

}  // namespace

TEST(ReportDefinition, LabelsAndTheLastColumnListWithMultipliers) {
    TempDir dir;
    WriteFile(dir / "r.txt",
              "Label:DayDef1 Cooling\r\n"
              "Report:\r\n"
              "Total\r\n"
              "Measure\r\n"
              "Label:DayDef2 Heating\r\n"
              "Report:\r\n"
              "DayDef1,2.5\r\n"
              "DayDef2 0.5\r\n"
              "not a column\r\n"
              "Measure\r\n"
              "Total\r\n"
              "DayType\r\n"
              "Skip\r\n"
              "ResVent\n");
    auto state = FormState();
    ReadReportDefinition(*state, dir / "r.txt");
    EXPECT_EQ(state->EndUse1Label, "Cooling");
    EXPECT_EQ(state->EndUse2Label, "Heating");
    EXPECT_FALSE(state->results.lblWarning2Visible);
    // Eight lines follow the last "Report:" and "not a column" is passed over, which leaves 7. The
    // Total and Measure of the first list are dropped, not added to.
    ASSERT_EQ(state->ReportColumnCount, 7);
    const std::uint8_t kinds[] = {kColDayDef1, kColDayDef2, kColMeasure, kColTotal, kColDayType, kColSkip, kColResVent};
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(state->ReportColumnType[c], kinds[c - 1]) << c;
    // Multipliers are stored by column position, not by DayDef number. Both a comma and a blank
    // may stand before the number, and a column without one gets 1.
    EXPECT_FLOAT_EQ(state->EndUseMultiplier[1], 2.5f);
    EXPECT_FLOAT_EQ(state->EndUseMultiplier[2], 0.5f);
    EXPECT_FLOAT_EQ(state->EndUseMultiplier[3], 1.0f);
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST(ReportDefinition, ProblemsAreReportedAndLeaveTheColumnsAlone) {
    TempDir dir;
    auto state = FormState();
    // Stands for the result of an earlier read, so that the checks can tell untouched columns from
    // reset ones.
    state->ReportColumnCount = 2;
    state->ReportColumnType[1] = kColTotal;
    ReadReportDefinition(*state, dir / "missing.txt");
    ASSERT_EQ(Messages().Texts().size(), 1u);
    EXPECT_EQ(Messages().Texts()[0],
              "Error reading hourly report definition file: " + dir / "missing.txt" + " not found.");
    // The mask keeps the bits that choose the buttons, so an icon flag in the type does not matter
    // here.
    EXPECT_EQ(Messages().Messages()[0].type & MB_TYPEMASK, MB_ABORTIGNORE);

    // Without labels or a column list: the warning, multipliers 1, columns unchanged.
    WriteFile(dir / "plain.txt", "Total\r\n");
    // A leftover that the next read must set back to 1, although it leaves the columns themselves
    // alone.
    state->EndUseMultiplier[1] = 3.0f;
    ReadReportDefinition(*state, dir / "plain.txt");
    EXPECT_TRUE(state->results.lblWarning2Visible);
    EXPECT_EQ(state->results.lblWarning2Text, "Warning: End-Use Labels for DayDefs not found!");
    EXPECT_EQ(state->ReportColumnCount, 2);
    EXPECT_FLOAT_EQ(state->EndUseMultiplier[1], 1.0f);

    // A multiplier that is no number: -999 and the line in the message.
    Messages().Clear();
    WriteFile(dir / "bad.txt", "Report:\r\nTotal\r\nDayDef1 abc\r\n");
    ReadReportDefinition(*state, dir / "bad.txt");
    // DayDef1 is the second column of bad.txt, hence index 2.
    EXPECT_FLOAT_EQ(state->EndUseMultiplier[2], -999.0f);
    ASSERT_EQ(Messages().Texts().size(), 1u);
    EXPECT_EQ(Messages().Texts()[0], "Error reading end use multiplier fromDayDef1 abc");
    // The count is kept in the state, so clearing the recorder does not reset it: it covers all
    // three reads.
    EXPECT_EQ(state->StoppingMessages, 2);
}

TEST(DayTypeDefinition, WrittenFileReadsBackToTheSameDefinitions) {
    TempDir dir;
    auto written = FormState();
    FormInputs& in = written->inputs;
    // Rows 2 to 11 are the ten day types and columns 2 to 9 their eight fields. Rows 3, 6 and 9
    // are left blank to check that an empty day type keeps its place and later ones do not move
    // up.
    for (int row = 2; row <= 11; ++row)
        for (int column = 2; column <= 9; ++column)
            in.LSIgrid[row][column] = row % 3 == 0 ? "" : "r" + std::to_string(row) + "c" + std::to_string(column);
    in.WtGrid = {"0.10", "0.20", "0.40", "0.20", "0.10"};
    in.edDemFrom = "9";
    in.edDemTo = "20";
    in.cbPreInDir = false;
    in.cbPostInDir = true;
    in.cbFinalImp = true;
    in.cbMonAveDirMult = false;
    in.cbFilterInDirLS = true;
    in.edInDirRatio = "2.2";
    in.cbFilterInDirDaily = true;
    in.cbSumImpactsbyDayType = true;
    // A folder that does not exist makes the write fail with false and one message. This has to be
    // checked before the second FormState call, which clears the recorder.
    EXPECT_FALSE(WriteDayTypeDefinition(*written, dir / "no-folder/saved.txt"));
    EXPECT_EQ(Messages().Texts(),
              std::vector<std::string>{"Error writing daytype definition file: " + dir / "no-folder/saved.txt"});
    ASSERT_TRUE(WriteDayTypeDefinition(*written, dir / "saved.txt"));
    const std::string text = ReadFile(dir / "saved.txt");
    // The line ends on both sides make this match a whole line, with the comma after the eighth
    // field.
    EXPECT_NE(text.find("\r\nDay Type 1,r2c2,r2c3,r2c4,r2c5,r2c6,r2c7,r2c8,r2c9,\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSum Impacts by Day Type,YES\r\n"), std::string::npos);

    // Starting from a new state means that the row and column texts compared below can have come
    // from the saved file alone.
    auto read = FormState();
    ReadDayTypeDefinition(*read, dir / "saved.txt");
    EXPECT_TRUE(Messages().Texts().empty());
    for (int row = 2; row <= 11; ++row)
        for (int column = 2; column <= 9; ++column)
            EXPECT_EQ(read->inputs.LSIgrid[row][column], in.LSIgrid[row][column]) << row << "," << column;
    const FormInputs& back = read->inputs;
    EXPECT_EQ(back.WtGrid, in.WtGrid);
    EXPECT_EQ(back.edDemFrom, "9");
    EXPECT_EQ(back.edDemTo, "20");
    EXPECT_EQ(back.cbPreInDir, false);
    EXPECT_EQ(back.cbPostInDir, true);
    EXPECT_EQ(back.cbFinalImp, true);
    EXPECT_EQ(back.cbMonAveDirMult, false);
    EXPECT_EQ(back.cbFilterInDirLS, true);
    EXPECT_EQ(back.edInDirRatio, "2.2");
    EXPECT_EQ(back.cbFilterInDirDaily, true);
    EXPECT_EQ(back.cbSumImpactsbyDayType, true);
}

TEST(DayTypeDefinition, CommentsBlankLinesAndMissingSections) {
    TempDir dir;
    WriteFile(dir / "short.txt",
              "!comment\r\n"
              "$also a comment\r\n"
              "\r\n"
              ",skipped: empty first field is read as the next one\r\n"
              "; comment\r\n"
              "Day Type 1,Weekday,Cooling,0,30,30,Energy,6/1/1991,9/30/1991,\r\n"
              "\r\n"
              "Day Type 2,Weekend,Remainder\r\n");
    auto state = FormState();
    // The opposite of what the read must restore, as the file has no line for this option.
    state->inputs.cbMonAveDirMult = false;
    ReadDayTypeDefinition(*state, dir / "short.txt");
    const FormInputs& in = state->inputs;
    // ",skipped..." has the first field "skipped: ..." and takes a row.
    EXPECT_EQ(in.LSIgrid[2][2], "");
    // Rows are filled in the order of the lines, not by the number in the label: "Day Type 1" is
    // the second line accepted and lands in row 3.
    EXPECT_EQ(in.LSIgrid[3][2], "Weekday");
    EXPECT_EQ(in.LSIgrid[3][9], "9/30/1991");
    EXPECT_EQ(in.LSIgrid[4][3], "Remainder");
    const std::string path = dir / "short.txt";
    EXPECT_EQ(Messages().Texts(),
              (std::vector<std::string>{
                  "Error reading daytype definition file: " + path + "; not enough day type definition lines",
                  "Error reading daytype definition file: " + path + "; hourly weights not found",
                  "Error reading daytype definition file: " + path + "; Demand Start Hour not found",
                  "Error reading daytype definition file: " + path + "; Demand End Hour not found"}));
    // A missing weights line gives "na" in all five places, while the demand hours fall back to 12
    // and 18.
    EXPECT_EQ(in.WtGrid, (std::array<std::string, 5>{"na", "na", "na", "na", "na"}));
    EXPECT_EQ(in.edDemFrom, "12");
    EXPECT_EQ(in.edDemTo, "18");
    EXPECT_TRUE(in.cbMonAveDirMult);  // options reset to their state after a read
    // Four messages were recorded but the count is 1, so it must not be taken for the number of
    // messages.
    EXPECT_EQ(state->StoppingMessages, 1);

    // Ten day types, then a search that finds its label on the file's last line.
    std::string full;
    for (int n = 1; n <= 10; ++n) full += "Day Type " + std::to_string(n) + ",All Days\r\n";
    // The last line has no line end and must still be read. The file also lacks the option lines,
    // and their absence raises no message.
    WriteFile(dir / "full.txt", full + "Weights,0,0,1,0,0,\r\nDemand From,10\r\nDemand To,16");
    Messages().Clear();
    // The same state is used again, so the "na" weights and the hours 12 and 18 from the short
    // file must be replaced.
    ReadDayTypeDefinition(*state, dir / "full.txt");
    EXPECT_TRUE(Messages().Texts().empty());
    EXPECT_EQ(state->inputs.LSIgrid[11][2], "All Days");
    EXPECT_EQ(state->inputs.WtGrid[2], "1");
    EXPECT_EQ(state->inputs.edDemFrom, "10");
    EXPECT_EQ(state->inputs.edDemTo, "16");
}

TEST(DayTypeDefinition, HeatWaveDayTypeTakesItsDatesFromTheClimateZone) {
    TempDir dir;
    WriteFile(dir / "std.txt", loadshape_inputs::DayTypeDefinitionText());
    auto state = FormState();
    state->settings.HeatWaveDayTypeUsed = true;
    // 183 * 24 = 4392 hours lie before day 184, so hour 4400 falls on that day; June ends with day
    // 181. The day type covers three days from there, 3 to 5 July.
    state->T08FirstDemandHour[5] = 4400;  // day 184, 3 July
    state->inputs.edBaseHourly = "sub/Res-w05-c01.csv";
    ReadDayTypeDefinition(*state, dir / "std.txt");
    const auto& row = state->inputs.LSIgrid[2];
    // The range from begin() + 2 up to begin() + 10 is columns 2 to 9, the fields that a line of
    // the file fills.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.begin() + 10),
              (std::vector<std::string>{"HeatWave", "Cooling", "0", "100", "3", "Energy", "7/3/1991", "7/5/1991"}));
    EXPECT_EQ(state->inputs.LSIgrid[3][2], "Weekday");    // the file's first day type moves to row 3
    EXPECT_EQ(state->inputs.LSIgrid[10][2], "All Days");  // the file's day type 8
    EXPECT_TRUE(Messages().Texts().empty());

    // This name has no zone. The second read must also empty the two dates left by the first,
    // which belonged to zone 5.
    state->inputs.edBaseHourly = "Res-c01.csv";
    ReadDayTypeDefinition(*state, dir / "std.txt");
    ASSERT_EQ(Messages().Texts().size(), 1u);
    EXPECT_NE(Messages().Texts()[0].find(",Tresk Heat wave day type not possible (CZ out-of-range)"),
              std::string::npos);
    EXPECT_EQ(state->inputs.LSIgrid[2][8], "");
    EXPECT_EQ(state->inputs.LSIgrid[2][9], "");
}
