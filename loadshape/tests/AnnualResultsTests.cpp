/*
 * Checks the annual results file, a title line and one comma-separated data line, first through
 * WriteAnnualResults on a prepared state and then by running the whole program. AnnualFixture
 * fills the state, its Write commits the pending output and reads the file back, and Fields splits
 * the data line. Record slots count from 1 and fields from 0, so slot n is expected at fields[n -
 * 1]. ProgramRun starts the program in a workspace of its own and judges it by exit code, log and
 * the files left in the data folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "loadshape/core/AnnualResults.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

using namespace curvato;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

struct AnnualFixture {
    TempDir dir;
    std::unique_ptr<ProcessorState> state = std::make_unique<ProcessorState>();

    AnnualFixture() {
        FormInputs& in = state->inputs;
        in.edDataRootDir = dir.Path() + "/";
        in.edMeasHourly = "m.csv";
        in.edImpactID = "Res-b01-e02-mILtg";
        in.edLoadShapeID = "LS1";
        in.edReferenceFN = "R";
        state->DirectEU = true;
        // Each of these slots holds its own number as text, so a field that is shifted or left out
        // shows up as a wrong number, for example "29" anywhere but at fields[28].
        for (int slot = 29; slot <= 330; ++slot) state->annualRecord[slot] = std::to_string(slot);
        state->annualRecord[18] = "T08-ILtg";
        // Holds the characters that would break the line apart. The file is expected to show
        // "text; with quotes": the comma becomes a semicolon, the quotes and the line end are
        // dropped.
        state->annualRecord[20] = "text, with \"quotes\"\r\n";
        Messages().Clear();
    }
    // Writes and puts the file in place; its two lines.
    std::vector<std::string> Write() {
        WriteAnnualResults(*state);
        state->outputs.Commit();
        const std::string text = ReadFile(AnnualResultsPath(*state));
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        // The final line end is cut off before the split so that it does not add an empty third
        // line; the carriage return left on the title line is removed below.
        auto lines = plat::Split(text.substr(0, text.size() - 2), '\n');
        for (auto& line : lines)
            if (!line.empty() && line.back() == '\r') line.pop_back();
        return lines;
    }
};

// The data line has a comma after its last value too. It is checked and cut off first, so that the
// count of fields equals the count of values.
std::vector<std::string> Fields(const std::string& line) {
    EXPECT_EQ(line.back(), ',');
    return plat::Split(line.substr(0, line.size() - 1), ',');
}

}  // namespace

TEST(AnnualResults, TwoLinesWithTheSlotsInOrder) {
    AnnualFixture f;
    const auto lines = f.Write();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2008 Tresk Hourly Impacts");
    const auto fields = Fields(lines[1]);
    ASSERT_EQ(fields.size(), 330u);
    EXPECT_EQ(fields[0], "Res-b01-e02-mILtg");
    EXPECT_EQ(fields[1], "LS1");
    EXPECT_EQ(fields[2], "Tresk2008");
    EXPECT_EQ(fields[3], "2");
    EXPECT_EQ(fields[4], "loaded via Kes tool");
    EXPECT_EQ(fields[5], "no comment");
    // The time of writing differs from run to run, so only its shape is checked.
    EXPECT_TRUE(std::regex_match(fields[6], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << fields[6];
    EXPECT_EQ(fields[7], "1");
    EXPECT_EQ(fields[16], "I");
    EXPECT_EQ(fields[17], "T08-ILtg");
    EXPECT_EQ(fields[18], "0");
    EXPECT_EQ(fields[19], "text; with quotes");
    EXPECT_EQ(fields[27], "LS1_EU");
    EXPECT_EQ(fields[28], "29");
    EXPECT_EQ(fields[329], "330");
    EXPECT_TRUE(Messages().Texts().empty());
    EXPECT_EQ(f.state->StoppingMessages, 0);
    EXPECT_EQ(AnnualResultsPath(*f.state), f.dir / "Res-b01-e02-mILtg.annual.csv");
}

TEST(AnnualResults, CommentAndEndUseLetterByCalculation) {
    struct Case {
        std::uint8_t calcType;
        const char* techID;
        const char* comment;
        const char* letter;
    };
    const Case cases[] = {
        {kCalcStandard, "T08-ILtg", "no comment", "I"},
        {kCalcScale, "X", "Scaled from R", "X"},
        {kCalcCopy, "", "Copied from R", ""},
        {kCalcDirMult, "AB-", "no comment", ""},
        {kCalcNone, "a-b-c", "No Smoothing Applied to Hourly Data", "b"},
    };
    for (const auto& c : cases) {
        AnnualFixture f;
        f.state->CalcType = c.calcType;
        f.state->annualRecord[18] = c.techID;
        const auto fields = Fields(f.Write()[1]);
        EXPECT_EQ(fields[5], c.comment);
        EXPECT_EQ(fields[16], c.letter) << c.techID;
    }
}

TEST(AnnualResults, InsertedIDFieldAndFolderOfTheMeasureFile) {
    AnnualFixture f;
    // The inserted field stands first and moves the others up by one: 331 fields instead of 330,
    // and the load shape ID at 28 instead of 27. With DirectEU off, that ID loses its "_EU"
    // ending.
    f.state->settings.db_InsertIDfield = true;
    f.state->DirectEU = false;
    std::filesystem::create_directories(f.dir / "runs");
    f.state->inputs.edMeasHourly = f.dir / "runs/m.csv";
    const auto fields = Fields(f.Write()[1]);
    ASSERT_EQ(fields.size(), 331u);
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[28], "LS1");
    EXPECT_TRUE(plat::FileExists(f.dir / "runs/Res-b01-e02-mILtg.annual.csv"));
}

TEST(AnnualResults, NumericSlotsThatAreNoNumbersAreMarkedAndReported) {
    AnnualFixture f;
    f.state->QuietMode = true;
    f.state->inputs.edLogFN = f.dir / "log.txt";
    f.state->annualRecord[40].clear();
    // The comma must be replaced inside the error mark as well, or "1,5" would split into two
    // fields and the count would no longer be 330.
    f.state->annualRecord[41] = "1,5";
    const auto fields = Fields(f.Write()[1]);
    ASSERT_EQ(fields.size(), 330u);
    EXPECT_EQ(fields[39], "invalid float ()");
    EXPECT_EQ(fields[40], "invalid float (1;5)");
    // Two bad slots give one stopping message, which carries their count.
    EXPECT_EQ(f.state->StoppingMessages, 1);
    EXPECT_NE(ReadFile(f.dir / "log.txt")
                  .find(",2 errors trying to write annual data as values to " + f.dir / "Res-b01-e02-mILtg.annual.csv"),
              std::string::npos);
}

TEST(AnnualResults, FileThatCannotBeCreatedIsReportedAndNothingIsLeft) {
    AnnualFixture f;
    f.state->inputs.edMeasHourly = f.dir / "missing-folder/m.csv";
    WriteAnnualResults(*f.state);
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"ERROR: new annual results file could not be written: " +
                                                           f.dir / "missing-folder/Res-b01-e02-mILtg.annual.csv"});
    // A file that could not be opened must not be listed, or a later Commit would have an entry
    // with nothing behind it.
    EXPECT_TRUE(f.state->outputs.Entries().empty());
}

// The program itself, as the controller starts it: its folder holds its
// settings and is the current folder.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        loadshape_inputs::WorkspaceOptions options;
        options.absolutePaths = false;
        workspace_ = loadshape_inputs::WriteWorkspace(dir_.Path(), options);
        std::filesystem::copy_file(CURVATO_PROGRAM, dir_ / "Curvato");
        std::filesystem::permissions(dir_ / "Curvato", std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    }
    plat::ProcessResult Run(std::vector<std::string> values) {
        values.insert(values.begin(), dir_ / "Curvato");
        // No display: a quiet run must not need one.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Without a display the xcb platform cannot start, so a quiet run that opened a Qt GUI
        // would fail here.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        auto result = plat::RunProcess(values, dir_.Path(), 60000);
        unsetenv("QT_QPA_PLATFORM");
        return result;
    }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(workspace_.dataRoot))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives names in no fixed order; sorting lets tests compare the
        // list directly.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Log() const { return ReadFile(dir_ / "Logs/PostProcessing.log"); }

    TempDir dir_;
    loadshape_inputs::Workspace workspace_;
};

TEST_F(ProgramRun, QuietRunWritesTheAnnualFileAndEndsWithZero) {
    const auto result = Run(workspace_.values);
    ASSERT_TRUE(result.exited) << result.errorText;
    EXPECT_EQ(result.exitCode, 0) << Log();
    const std::string annual = workspace_.dataRoot + "Res-w03-b01-e02-mILtg.annual.csv";
    ASSERT_TRUE(plat::FileExists(annual));
    const std::string text = ReadFile(annual);
    const size_t first = text.find("\r\n");
    EXPECT_EQ(text.substr(0, first), "2008 Tresk Hourly Impacts");
    const std::string line = text.substr(first + 2);
    EXPECT_EQ(line.substr(line.size() - 3), ",\r\n");
    // One comma for each of the 330 fields, the last included; a comma kept inside a value would
    // raise the count.
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 330);
    for (const auto& name : DataFiles()) EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
}

TEST_F(ProgramRun, MissingInputLeavesNoOutputsAndANonZeroExitCode) {
    std::filesystem::remove(workspace_.dataRoot + "Res-w03-c02-mILtg.csv");
    const auto result = Run(workspace_.values);
    ASSERT_TRUE(result.exited) << result.errorText;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"Res-w03-c01-mILtg.csv"});
    EXPECT_NE(Log().find("ERROR reading the measure case Arvolo output file, can't open the file: " +
                         workspace_.dataRoot + "Res-w03-c02-mILtg.csv"),
              std::string::npos);
}

TEST_F(ProgramRun, ShortInputFailsTheRun) {
    loadshape_inputs::WorkspaceOptions options;
    options.absolutePaths = false;
    // One hour short of a full year of 8760. The workspace from SetUp is written again in the same
    // folder, so workspace_ still describes it.
    options.measureHourlyLines = 8759;
    loadshape_inputs::WriteWorkspace(dir_.Path(), options);
    const auto result = Run(workspace_.values);
    EXPECT_NE(result.exitCode, 0);
    // The two files are the measure inputs, so the failed run has left no output beside them.
    EXPECT_EQ(DataFiles().size(), 2u);
    EXPECT_NE(Log().find("Problem reading measure hourly data, end of hourly data was hour 8759"), std::string::npos);
}
