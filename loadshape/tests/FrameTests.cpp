/*
 * Checks the start of the program from its argument list: which mode is chosen, how values and
 * switches fill the state, and how a quiet run ends when something is wrong. Most tests generate a
 * workspace with an INI file, definitions and two hourly inputs, then pass its values to
 * StartProcessor through Start. The outcome is read from the state, the log text, the files in the
 * folders and the exit code. Appending /LOADONLY fills the inputs without the quiet run that
 * eleven values otherwise start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "loadshape/core/AnnualResults.h"
#include "loadshape/core/Frame.h"
#include "loadshape/tests/FrameTestSupport.h"
#include "platform/Paths.h"

using namespace curvato;
using curvato_test::CommandLine;
using curvato_test::LogText;
using curvato_test::Start;
using loadshape_inputs::WorkspaceOptions;
using loadshape_inputs::WriteWorkspace;
using testing_support::Messages;
using testing_support::TempDir;

namespace {

// The order matters, as values are taken by position: calculation type, direct end use, day type
// file, report file, data folder, base and measure hourly files, impact ID, load shape ID,
// reference file, scale basis.
std::vector<std::string> ElevenValues() {
    return {"Smooth", "Lighting", "d.txt", "r.txt", "root/", "b.csv", "m.csv", "I", "I", "na", "1"};
}

// Takes the list by value, so the caller's list stays as it was and can be extended again.
std::vector<std::string> With(std::vector<std::string> values, std::initializer_list<const char*> more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

// Lists one level, with folders counted as entries. The names are sorted because
// directory_iterator gives no fixed order.
std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(CommandLine, ModeFollowsValuesSwitchesAndRunMode) {
    struct Case {
        std::vector<std::string> values;
        const char* runMode;
        RunModeKind mode;
        int positional;
    };
    const auto eleven = ElevenValues();
    std::vector<std::string> ten(eleven.begin(), eleven.end() - 1);
    // Eleven values mean a quiet run even if RunMode says Interactive. With ten values RunMode
    // decides, in upper or lower case, between the form and an error. None or a single value opens
    // the form even under QUIET, and /BATCH accepts exactly one. Switches and empty arguments are
    // left out of the positional count.
    const Case cases[] = {
        {eleven, "Interactive", RunModeKind::Quiet, 11},
        {With(eleven, {"/nozip", "/logdem"}), "QUIET", RunModeKind::Quiet, 11},
        {With(eleven, {""}), "QUIET", RunModeKind::Quiet, 11},  // an empty argument is none
        {With(eleven, {"/LOADONLY"}), "QUIET", RunModeKind::Interactive, 11},
        {ten, "quiet", RunModeKind::ParameterError, 10},
        {ten, "Interactive", RunModeKind::Interactive, 10},
        {With(eleven, {"extra"}), "QUIET", RunModeKind::ParameterError, 12},
        {{}, "QUIET", RunModeKind::Interactive, 0},
        {{"one"}, "QUIET", RunModeKind::Interactive, 1},
        {{"batch.txt", "/batch"}, "Interactive", RunModeKind::BatchCheck, 1},
        {{"a", "b", "/BATCH"}, "QUIET", RunModeKind::ParameterError, 2},
    };
    for (const auto& c : cases) {
        ProcessorState state;
        state.settings.RunMode = c.runMode;
        EXPECT_EQ(ChooseMode(state, CommandLine(c.values)), c.mode) << c.values.size() << " " << c.runMode;
        EXPECT_EQ(state.PositionalCount, c.positional);
    }
}

TEST(CommandLine, ValuesFillTheInputsWithoutSurroundingBlanks) {
    TempDir dir;
    const auto ws = WriteWorkspace(dir.Path());
    auto state = Start(ws, With(ws.values, {"/LOADONLY"}));
    const FormInputs& in = state->inputs;
    EXPECT_EQ(state->Mode, RunModeKind::Interactive);
    EXPECT_EQ(in.edDayDef, dir / "DayTypeDefs/StdDayTypes.txt");
    EXPECT_EQ(in.edHrlyRep, dir / "ReportDefs/StdReport.txt");
    EXPECT_EQ(in.edDataRootDir, ws.dataRoot);
    EXPECT_EQ(in.edImpactID, "Res-w03-b01-e02-mILtg");
    EXPECT_EQ(in.edReferenceFN, "na");
    EXPECT_EQ(in.edScaleBasis, "1.0000");    // "%9.4f" arrives with leading blanks
    EXPECT_EQ(state->ReportColumnCount, 5);  // the report definition was read at once
    EXPECT_EQ(in.LSIgrid[2][2], "Weekday");  // and the day type definitions
    EXPECT_TRUE(state->DirectEU);
    EXPECT_TRUE(state->results.processEnabled);
    EXPECT_EQ(state->EndUse1Label, "Cooling");
    EXPECT_EQ(state->EndUse2Label, "Heating");

    // A switch before the values shifts each value by one.
    std::vector<std::string> values{"/nozip"};
    // Positions are taken from the whole list, switches included. The impact ID, normally value 7
    // counted from 0, becomes value 6, the measure file name, and the scale basis becomes the "na"
    // meant for the reference file.
    values.insert(values.end(), ws.values.begin(), ws.values.end());
    values.push_back("/LOADONLY");
    auto shifted = Start(ws, values);
    EXPECT_EQ(shifted->inputs.edImpactID, ws.values[6]);
    EXPECT_EQ(shifted->inputs.edScaleBasis, "na");
    // The first value is now "/nozip", which names no calculation type and so gives the standard
    // one.
    EXPECT_EQ(shifted->CalcType, kCalcStandard);
}

TEST(CommandLine, CalculationTypeAndDirectEndUseValues) {
    struct Case {
        const char* type;
        const char* directEU;
        std::uint8_t calcType;
        bool direct;
    };
    // Names match in upper or lower case and an unknown type gives kCalcStandard. For the direct
    // end use, "none" is the word that switches it off: "False" and "0" leave it on.
    const Case cases[] = {
        {"Smooth", "Lighting", kCalcStandard, true},
        {"scale", "NONE", kCalcScale, false},
        {"Copy", "none", kCalcCopy, false},
        {"DIRMULT", "False", kCalcDirMult, true},
        {"None", "x", kCalcNone, true},
        {"whatever", "0", kCalcStandard, true},
    };
    for (const auto& c : cases) {
        ProcessorState state;
        auto values = ElevenValues();
        values[0] = c.type;
        values[1] = c.directEU;
        values.push_back("/LOADONLY");
        StartProcessor(state, CommandLine(values), "absent.ini");
        EXPECT_EQ(state.CalcType, c.calcType) << c.type;
        EXPECT_EQ(state.DirectEU, c.direct) << c.directEU;
    }
}

TEST(CommandLine, SwitchesSetTheResultOptionAndTheDemandLog) {
    struct Case {
        std::initializer_list<const char*> switches;
        int option;
        bool logDemand;
    };
    // Without a switch the CSV is kept and copied to a zip. If /delcsv and /nozip are both given,
    // /nozip wins and the CSV stays.
    const Case cases[] = {
        {{}, kCopyCsvToZip, false},          {{"/nozip"}, kCsvOnly, false},
        {{"/DELCSV"}, kMoveCsvToZip, false}, {{"/delcsv", "/NoZip"}, kCsvOnly, false},
        {{"/logdem"}, kCopyCsvToZip, true},
    };
    TempDir dir;
    const auto ws = WriteWorkspace(dir.Path());
    for (const auto& c : cases) {
        auto state = Start(ws, With(With(ws.values, c.switches), {"/loadonly"}));
        EXPECT_EQ(state->inputs.rgResultOptions, c.option);
        EXPECT_EQ(state->inputs.cbLogDemandComparison, c.logDemand);
    }
}

TEST(CommandLine, MeasureTechIDAndHourlyShapeFromTheIDs) {
    // The technology is the text after "-m", up to a dot if there is one, with "T08-" put in
    // front. The "m" must be lower case, so "X-MHVAC" is not recognised.
    EXPECT_EQ(MeasureTechIDOf("Res-w03-b01-e02-mILtg"), "T08-ILtg");
    EXPECT_EQ(MeasureTechIDOf("X-mHVAC.xyz"), "T08-HVAC");
    EXPECT_EQ(MeasureTechIDOf("X-MHVAC"), "measure TechID not found");
    EXPECT_EQ(MeasureTechIDOf("plain"), "measure TechID not found");

    TempDir dir;
    WorkspaceOptions options;
    // Differs from the impact ID in case alone. The two must count as equal for the hourly shape
    // to be written, and the technology must come from the impact ID, as "-M" in this one would
    // not be found.
    options.loadShapeID = "RES-W03-B01-E02-MILTG";
    const auto ws = WriteWorkspace(dir.Path(), options);
    auto state = Start(ws);
    EXPECT_TRUE(state->WriteHourlyShape);
    EXPECT_EQ(state->MeasureTechID, "T08-ILtg");
}

TEST(QuietRun, TenValuesWithQuietSettingLogTheParameterErrorAndWriteNothing) {
    TempDir dir;
    const auto ws = WriteWorkspace(dir.Path());
    Messages().Clear();
    auto state = Start(ws, std::vector<std::string>(ws.values.begin(), ws.values.end() - 1));
    EXPECT_EQ(state->Mode, RunModeKind::ParameterError);
    EXPECT_FALSE(state->ShowForm);
    EXPECT_NE(LogText(ws).find(",Incorrect Number of Parameters sent to program\r\n"), std::string::npos);
    EXPECT_EQ(Files(ws.dataRoot).size(), 2u);  // only the two inputs
    // The error went to the log; in this mode nothing may reach the dialogs, as the run has no
    // form to show.
    EXPECT_TRUE(Messages().Texts().empty());
    EXPECT_NE(ProcessorExitCode(*state), 0);
}

TEST(QuietRun, MessagesBeforeTheModeIsKnownGoToTheLog) {
    TempDir dir;
    WorkspaceOptions options;
    // The blank demand hour is met while the INI file is read, before the arguments have settled
    // the mode. RunMode says Interactive, yet the eleven values make the run quiet, so the message
    // must end up in the log and not in a dialog.
    options.ini = {{{"general", "RunMode"}, "Interactive"}, {{"first demand hour", "T05_CZ2"}, ""}};
    const auto ws = WriteWorkspace(dir.Path(), options);
    Messages().Clear();
    auto state = Start(ws);
    EXPECT_TRUE(Messages().Texts().empty());
    EXPECT_NE(LogText(ws).find("Problem reading demand periods from INI file for CZ2"), std::string::npos);
    // The stopping message makes the run a failure: nothing normal-looking stays.
    EXPECT_FALSE(plat::PathExists(AnnualResultsPath(*state)));
    EXPECT_NE(ProcessorExitCode(*state), 0);
}

TEST(QuietRun, BatchCheckOpensTheFileAndEnds) {
    TempDir dir;
    const auto ws = WriteWorkspace(dir.Path());
    testing_support::WriteFile(dir / "batch.txt", "1,run\r\n");
    auto good = Start(ws, {dir / "batch.txt", "/BATCH"});
    EXPECT_EQ(good->Mode, RunModeKind::BatchCheck);
    EXPECT_TRUE(good->EndRequested);
    EXPECT_EQ(ProcessorExitCode(*good), 0);
    // Has to be checked before the second start, which writes its error to the same log. The good
    // run opens the batch file, ends and logs nothing.
    EXPECT_EQ(LogText(ws), "");

    auto bad = Start(ws, {dir / "missing.txt", "/BATCH"});
    EXPECT_NE(LogText(ws).find("Error: cannot open Batch file: " + dir / "missing.txt"), std::string::npos);
    EXPECT_NE(ProcessorExitCode(*bad), 0);
}

TEST(QuietRun, IDsThatAreNoPlainFileNamesAreRefused) {
    for (const char* id : {"../escape", "a/b", ".", ".."}) {
        TempDir dir;
        WorkspaceOptions options;
        // Both IDs are set to the bad name, as each is used for output files.
        options.impactID = options.loadShapeID = id;
        const auto ws = WriteWorkspace(dir.Path(), options);
        auto state = Start(ws);
        EXPECT_NE(LogText(ws).find("is not a plain file name"), std::string::npos) << id;
        EXPECT_EQ(Files(ws.dataRoot).size(), 2u) << id;
        // The data folder lies inside dir, so "../escape" would put a file here, one level up; the
        // count of five entries shows that nothing landed there.
        EXPECT_EQ(Files(dir.Path()).size(), 5u) << id;  // Curvato.ini, data, DayTypeDefs, Logs, ReportDefs
        EXPECT_NE(ProcessorExitCode(*state), 0);
    }
}

TEST(QuietRun, LogFallsBackToTheErrorLogInTheCurrentFolder) {
    TempDir dir;
    WorkspaceOptions options;
    options.ini = {{{"paths", "LogFile"}, dir / "no-such-folder/run.log"}};
    const auto ws = WriteWorkspace(dir.Path(), options);
    // ERROR.LOG.TXT goes to the current folder, which belongs to the whole process. It is moved to
    // dir for the run and set back right after, before any check, so that later tests do not start
    // from a temporary folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Ten values produce the parameter error, which gives the run a message to log.
    auto state = Start(ws, std::vector<std::string>(ws.values.begin(), ws.values.end() - 1));
    std::filesystem::current_path(previous);
    const std::string text = testing_support::ReadFile(dir / "ERROR.LOG.TXT");
    const std::string lead = "Error attemting to write to log file: " + dir / "no-such-folder/run.log\r\n" +
                             "   log file message: ";
    EXPECT_EQ(text.substr(0, lead.size()), lead);
    EXPECT_NE(text.find("," + state->inputs.edImpactID + ",Incorrect Number of Parameters sent to program\r\n"),
              std::string::npos);
}
