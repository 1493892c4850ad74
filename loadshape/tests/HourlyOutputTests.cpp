// The hourly load-shape files, their header, number format and zips.
#include <gtest/gtest.h>

#include <memory>

#include "loadshape/core/Calculation.h"
#include "loadshape/core/HourlyOutput.h"
#include "loadshape/core/NumberFormat.h"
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

// Gives each test a fresh run state whose outputs go to a temporary folder. The hourly writer only
// stages its files, so a test has to call Commit on the state's outputs before it looks for them
// under their final names.
class Output : public ::testing::Test {
protected:
    void SetUp() override {
        state = calc_test::NewRunState(dir.Path() + "/");
        ProcessorState& s = *state;
        // The definition names carry a folder on purpose: the header is expected to show the bare
        // file name, Std.txt and Rep.txt.
        s.inputs.edDayDef = "DayTypeDefs/Std.txt";
        s.inputs.edHrlyRep = "ReportDefs/Rep.txt";
        s.inputs.edReferenceFN = "na";
        s.inputs.edScaleBasis = "1.0000";
        s.inputs.edImpactID = s.inputs.edLoadShapeID = "Imp";
        s.inputs.rgResultOptions = kCopyCsvToZip;
        // Constant savings make the normalized values easy to work out: each hour is its value
        // divided by the sum over the year.
        s.HourlySavings.Fill(2.0f);
        s.EndUseSavings.Fill(1.0f);
    }

    // Splitting at the line feed leaves the carriage return on each line and an empty last element
    // after the final line end, so expected texts end in \r.
    std::vector<std::string> Lines(const std::string& path) {
        return plat::Split(testing_support::ReadFile(path), '\n');
    }

    TempDir dir;
    std::unique_ptr<ProcessorState> state;
};

}  // namespace

TEST_F(Output, HeaderLinesFollowTheCalculationType) {
    struct Case {
        std::uint8_t type;
        const char* calc;
        const char* files;
        const char* definitions;
        const char* reference;
    } cases[] = {
        {kCalcStandard, "Calculation Type,Standard",
         "Simvra Base File,Res-w03-c01.csv,Simvra Measure File,Res-w03-c02.csv",
         "Day Definition File,Std.txt,Report Configuration File,Rep.txt", "Reference Impact ID,na"},
        {kCalcDirMult, "Calculation Type,Standard",
         "Simvra Base File,Res-w03-c01.csv,Simvra Measure File,Res-w03-c02.csv",
         "Day Definition File,Std.txt,Report Configuration File,Rep.txt", "Reference Impact ID,na"},
        {kCalcNone, "Calculation Type,NoSmoothing",
         "Simvra Base File,Res-w03-c01.csv,Simvra Measure File,Res-w03-c02.csv",
         "Day Definition File,na,Report Configuration File,Rep.txt", "Reference Impact ID,na"},
        {kCalcScale, "Calculation Type,Scaled", "Simvra Base File,na,Simvra Measure File,na",
         "Day Definition File,na,Report Configuration File,na", "Reference Impact ID,Ref-1"},
        {kCalcCopy, "Calculation Type,Copied", "Simvra Base File,na,Simvra Measure File,na",
         "Day Definition File,na,Report Configuration File,na", "Reference Impact ID,Ref-1"},
    };
    for (const auto& c : cases) {
        state->CalcType = c.type;
        // A reference is set for all types, yet only the scaled and copied ones show it, without
        // its folder. The others must still print na.
        state->inputs.edReferenceFN = "refs/Ref-1";
        auto lines = plat::Split(LoadShapeText(*state, true), '\n');
        // Ten header lines, 8760 hourly values and the empty element after the last line end make
        // 8771.
        ASSERT_EQ(lines.size(), 8771u);
        EXPECT_EQ(lines[4], std::string(c.calc) + "\r");
        EXPECT_EQ(lines[5], std::string(c.files) + "\r");
        EXPECT_EQ(lines[6], std::string(c.definitions) + "\r");
        EXPECT_EQ(lines[7], std::string(c.reference) + "\r");
    }
}

TEST_F(Output, WholeFileWithDemandLineAndNormalizedValues) {
    ProcessorState& s = *state;
    s.CalcType = kCalcStandard;
    s.DirectEU = true;
    // The demand line shows demand times 1000 over the annual savings: 0.5 * 1000 / 1000 gives
    // 0.5.
    s.AnnualkWhSavings = 1000;
    s.SummerProcDemand = 0.5;
    s.T08ProcDemand = 0.6;
    // 8759 hours of 2 plus one of 4 make 17522, and the odd last hour shows that the final line
    // really belongs to hour 8760.
    s.HourlySavings[8760] = 4.0f;  // sum 17522
    ASSERT_TRUE(WriteHourlyOutputs(s));
    // Has to come before the files are read, since until then they exist only under their staged
    // names.
    ASSERT_TRUE(s.outputs.Commit());

    std::string text = testing_support::ReadFile(dir / "Imp.hourly.csv");
    auto lines = plat::Split(text, '\n');
    ASSERT_EQ(lines.size(), 8771u);
    EXPECT_EQ(lines.back(), "");
    const char* expected[] = {
        "2008 Tresk Hourly Impacts",
        "Tresk Impact ID,Imp",
        "Loadshape Type,Whole Building Normalized",
        "Normalized Demand SavingsSummer and Tresk (W/annual-kWh-savings),0.5000000000,0.6000000000",
        "Calculation Type,Standard",
        "Simvra Base File,Res-w03-c01.csv,Simvra Measure File,Res-w03-c02.csv",
        "Day Definition File,Std.txt,Report Configuration File,Rep.txt",
        "Reference Impact ID,na",
        "Year Basis,1991",
        "Scale Basis,1.0000",
    };
    int fields = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lines[i], std::string(expected[i]) + "\r");
        fields += static_cast<int>(plat::Split(lines[i], ',').size());
    }
    EXPECT_EQ(fields, 24);
    // Hour h stands at index 9 + h, so index 10 is hour 1 and index 8769 is hour 8760.
    EXPECT_EQ(lines[10], GeneralNumberFormat(2.0 / 17522) + "\r");
    EXPECT_EQ(lines[10], "0.000114142221207625\r");
    EXPECT_EQ(lines[8769], "0.000228284442415249\r");

    // End use: its own label and, without end-use savings, the plain demand line.
    auto eu = Lines(dir / "Imp_EU.hourly.csv");
    EXPECT_EQ(eu[2], "Loadshape Type,End-Use Normalized\r");
    EXPECT_EQ(eu[3], "Normalized Demand Savings (W/annual-kWh-savings),0,0\r");
    // The end-use savings are 1 in each hour, so this is 1 / 8760: the end-use shape is divided by
    // its own sum, not by that of the whole building.
    EXPECT_EQ(eu[10], "0.000114155251141553\r");
    s.EUAnnualkWhSavings = 100;
    s.SummerEUDemand = 0.25;
    s.T08EUDemand = 1.0 / 3;
    // The text is built straight from the changed state, without writing files again: 0.25 * 1000
    // / 100 gives 2.5, and a third gives 3.3333333333.
    EXPECT_EQ(plat::Split(LoadShapeText(s, false), '\n')[3],
              "Normalized Demand SavingsSummer and T08 (W/annual-kWh-savings),2.5000000000,3.3333333333\r");

    // The zip beside each file holds that file alone, under its own name.
    for (const char* name : {"Imp.hourly", "Imp_EU.hourly"}) {
        std::string back, error;
        ASSERT_TRUE(plat::ReadZipEntry(dir / (std::string(name) + ".zip"), std::string(name) + ".csv", back, &error));
        EXPECT_EQ(back, testing_support::ReadFile(dir / (std::string(name) + ".csv")));
        EXPECT_TRUE(plat::TestZip(dir / (std::string(name) + ".zip"), std::string(name) + ".csv", &back, &error));
    }
}

TEST_F(Output, ZeroSumsAreWrittenUnnormalized) {
    ProcessorState& s = *state;
    // A sum of zero cannot serve as divisor, so the values are expected as they are.
    s.HourlySavings.Fill(0.0f);
    auto zeros = plat::Split(LoadShapeText(s, true), '\n');
    EXPECT_EQ(zeros[10], "0\r");
    EXPECT_EQ(zeros[8769], "0\r");
    // Savings that cancel out also sum to zero although single hours do not, so it is the sum that
    // decides, not whether all hours are zero.
    s.HourlySavings[1] = 1.5f;
    s.HourlySavings[2] = -1.5f;
    auto mixed = plat::Split(LoadShapeText(s, true), '\n');
    EXPECT_EQ(mixed[10], "1.5\r");
    EXPECT_EQ(mixed[11], "-1.5\r");
}

TEST_F(Output, ResultOptionsDecideWhichFilesStay) {
    struct Case {
        int option;
        bool sameIDs;
        bool csv, zip;
    } cases[] = {{kCsvOnly, true, true, false},
                 {kCopyCsvToZip, true, true, true},
                 {kMoveCsvToZip, true, false, true},
                 {kCopyCsvToZip, false, false, false}};
    for (const auto& c : cases) {
        TempDir folder;
        // Builds a new state so that no options or staged files carry over from the case before.
        // The reference below has to be taken afterwards, because this call replaces the object it
        // refers to.
        SetUp();
        ProcessorState& s = *state;
        s.inputs.edDataRootDir = folder.Path() + "/";
        s.inputs.rgResultOptions = c.option;
        s.DirectEU = true;
        s.settings.test_zip_file = true;
        // Without the hourly shape neither a CSV nor a zip is written, whatever the result option
        // says; the last case covers this.
        s.WriteHourlyShape = c.sameIDs;
        ASSERT_TRUE(WriteHourlyOutputs(s));
        ASSERT_TRUE(s.outputs.Commit());
        for (const char* stem : {"/Imp.hourly", "/Imp_EU.hourly"}) {
            EXPECT_EQ(plat::FileExists(folder.Path() + stem + ".csv"), c.csv) << c.option << stem;
            EXPECT_EQ(plat::FileExists(folder.Path() + stem + ".zip"), c.zip) << c.option << stem;
        }
        // Here the zip is the only copy left, so its content has to be readable.
        if (c.option == kMoveCsvToZip) {
            std::string back, error;
            EXPECT_TRUE(plat::ReadZipEntry(folder / "Imp.hourly.zip", "Imp.hourly.csv", back, &error));
        }
        EXPECT_TRUE(Messages().Texts().empty());
    }
}

TEST_F(Output, AZipThatCannotBeWrittenFailsTheRunAndPutsNothingInPlace) {
    ProcessorState& s = *state;
    s.inputs.rgResultOptions = kMoveCsvToZip;
    // Something that is no file where the zip is written.
    const std::string blocked = s.outputs.Stage(dir / "Imp.hourly.zip");
    // Writing a file below the staged path turns that path into a folder, so the zip cannot be
    // created there.
    testing_support::WriteFile(blocked + "/inside", "x");
    EXPECT_FALSE(WriteHourlyOutputs(s));
    // The message names the final path, not the staged one that actually failed.
    EXPECT_TRUE(Said("ERROR: the hourly results zip file could not be written: " + dir.Path() + "/Imp.hourly.zip"));
    EXPECT_EQ(s.StoppingMessages, 1);
    // The CSV waits, staged, for the form's user; a quiet run discards it.
    EXPECT_FALSE(plat::PathExists(dir / "Imp.hourly.csv"));
    // StagedPath gives the temporary name of an output, where the CSV is complete but not yet in
    // place.
    EXPECT_TRUE(plat::FileExists(s.outputs.StagedPath(dir / "Imp.hourly.csv")));
    s.outputs.Discard();
    EXPECT_FALSE(plat::PathExists(dir / "Imp.hourly.zip"));
    EXPECT_FALSE(plat::PathExists(dir / "Imp.hourly.csv"));
    EXPECT_FALSE(plat::PathExists(dir / "Imp.hourly.csv.partial"));
}

TEST(StagedOutputs, ACommitThatFailsTakesBackWhatItHadPutInPlace) {
    TempDir dir;
    StagedOutputs outputs;
    std::vector<std::string> finals;
    for (const char* name : {"Imp.annual.csv", "Imp.hourly.csv", "Imp.hourly.zip"}) {
        // Each output is staged under its final path and then filled through the path Stage
        // returns; the file's own name serves as content.
        finals.push_back(dir / name);
        testing_support::WriteFile(outputs.Stage(finals.back()), name);
    }
    // The middle one cannot be renamed: a folder that holds a file is there.
    testing_support::WriteFile(finals[1] + "/inside", "x");
    std::vector<std::string> failed;
    // The one failed rename makes the whole commit fail, and only that path is listed, not the
    // outputs withdrawn because of it.
    EXPECT_FALSE(outputs.Commit(&failed));
    EXPECT_EQ(failed, std::vector<std::string>{finals[1]});
    // Neither neighbour of the blocked output may remain, whichever order the renames ran in: a
    // set of outputs is complete or absent.
    EXPECT_FALSE(plat::PathExists(finals[0]));
    EXPECT_FALSE(plat::PathExists(finals[2]));
    for (const auto& path : finals) EXPECT_FALSE(plat::PathExists(path + ".partial")) << path;
}

TEST_F(Output, ACsvThatCannotBeWrittenGetsNoZip) {
    ProcessorState& s = *state;
    const std::string blocked = s.outputs.Stage(dir / "Imp.hourly.csv");
    // As with the blocked zip, a folder at the staged path makes writing the CSV fail.
    testing_support::WriteFile(blocked + "/inside", "x");
    EXPECT_FALSE(WriteHourlyOutputs(s));
    EXPECT_TRUE(Said("ERROR: new hourly results file could not be written: " + dir.Path() + "/Imp.hourly.csv"));
    // An empty staged path means the zip was never staged: it is made from the CSV, so it is not
    // attempted once that has failed.
    EXPECT_TRUE(s.outputs.StagedPath(dir / "Imp.hourly.zip").empty());
}

TEST(CommasToSemicolons, ReplacesCommasAndDropsQuotesAndLineEnds) {
    // The blank survives while quotes, carriage return and line feed vanish, so the result holds
    // nothing that would split or end a comma-separated field.
    EXPECT_EQ(CommasToSemicolons("a,b \"c\"\r\n,d"), "a;b c;d");
    EXPECT_EQ(CommasToSemicolons(""), "");
}
