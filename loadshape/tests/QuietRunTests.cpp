// The program run quietly, as the controller starts it, from generated
// inputs to the annual file, the load-shape files and their zips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/zip/Zip.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// Each test gets a fresh temporary folder that holds the generated inputs and its own copy of the
// program. Prepare must come before Run, DataFiles and Lines, because it fills workspace and puts
// the executable in place.
class Quiet : public ::testing::Test {
protected:
    // The caller's absolutePaths is overruled, since Run starts the program with this folder as
    // its working folder. Overwriting the executable lets one test call Prepare several times.
    void Prepare(loadshape_inputs::WorkspaceOptions options = {}) {
        options.absolutePaths = false;
        workspace = loadshape_inputs::WriteWorkspace(dir.Path(), options);
        std::filesystem::copy_file(CURVATO_PROGRAM, dir / "Curvato", std::filesystem::copy_options::overwrite_existing);
    }
    // Runs the program in its folder; the exit code.
    int Run(std::vector<std::string> values, std::initializer_list<const char*> switches = {}) {
        // The list is a copy, so workspace.values can be used again for the next run. The
        // program's path goes first and the switches go after the positional values.
        values.insert(values.begin(), dir / "Curvato");
        values.insert(values.end(), switches.begin(), switches.end());
        const auto result = plat::RunProcess(values, dir.Path(), 60000);
        // A run that does not exit is recorded as a failure here, and the caller still receives
        // the exit code for its own check.
        EXPECT_TRUE(result.exited) << result.errorText;
        return result.exitCode;
    }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(workspace.dataRoot))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Log() const {
        const std::string path = dir / "Logs/PostProcessing.log";
        // A missing log reads as empty text, so a failure message can print it even when the
        // program stopped before logging.
        return plat::FileExists(path) ? ReadFile(path) : std::string();
    }
    std::vector<std::string> Lines(const std::string& name) const {
        // Splitting at the line feed leaves the carriage return on each line, and the final line
        // feed adds one empty element: 10 header lines and 8760 hours give 8771.
        return plat::Split(ReadFile(workspace.dataRoot + name), '\n');
    }

    TempDir dir;
    loadshape_inputs::Workspace workspace;
};

// Whole building 10 against 9 every hour; the measure's own end use 1
// against 0.5.
loadshape_inputs::HourlyValues Flat(double measureUse, double total) {
    return [=](int line) {
        return std::vector<double>{0, 0, measureUse, total,
                                   static_cast<double>(loadshape_inputs::DayCode((line - 1) / 24 + 1))};
    };
}

}  // namespace

TEST_F(Quiet, HandCaseOfTypeNone) {
    loadshape_inputs::WorkspaceOptions options;
    options.calcType = "None";
    options.impactID = options.loadShapeID = "Res-w03-mILtg";
    options.baseValues = Flat(1.0, 10.0);
    options.measureValues = Flat(0.5, 9.0);
    Prepare(options);
    ASSERT_EQ(Run(workspace.values), 0) << Log();
    // The whole folder is compared, so an extra file fails as surely as a missing one. The list is
    // in byte order, where '.' comes before '_'.
    EXPECT_EQ(DataFiles(),
              (std::vector<std::string>{"Res-w03-c01-mILtg.csv", "Res-w03-c02-mILtg.csv", "Res-w03-mILtg.annual.csv",
                                        "Res-w03-mILtg.hourly.csv", "Res-w03-mILtg.hourly.zip",
                                        "Res-w03-mILtg_EU.hourly.csv", "Res-w03-mILtg_EU.hourly.zip"}));

    for (const char* name : {"Res-w03-mILtg.hourly", "Res-w03-mILtg_EU.hourly"}) {
        const auto lines = Lines(std::string(name) + ".csv");
        ASSERT_EQ(lines.size(), 8771u) << name;
        // 1 kW saved every hour: the demand averages 1, the year 8760 kWh
        // (0.5 and 4380 for the end use): 1000 / 8760 W per annual kWh.
        EXPECT_EQ(lines[3], std::string(name[13] == '_' ? "Normalized Demand SavingsSummer and T08"
                                                        : "Normalized Demand SavingsSummer and Tresk") +
                                " (W/annual-kWh-savings),0.1141552511,0.1141552511\r");
        EXPECT_EQ(lines[4], "Calculation Type,NoSmoothing\r");
        EXPECT_EQ(lines[6], "Day Definition File,na,Report Configuration File,StdReport.txt\r");
        // Indices 0 to 9 are the header. Each hour holds 1 / 8760, a thousandth of the figure in
        // the header, which is in W. The assertion stops at the first wrong hour instead of
        // reporting thousands.
        for (size_t i = 10; i < 8770; ++i) ASSERT_EQ(lines[i], "0.000114155251141553\r") << name << " line " << i + 1;

        std::string entry, error;
        ASSERT_TRUE(plat::ReadZipEntry(workspace.dataRoot + name + ".zip", std::string(name) + ".csv", entry, &error));
        EXPECT_EQ(entry, ReadFile(workspace.dataRoot + name + ".csv"));
        EXPECT_TRUE(plat::TestZip(workspace.dataRoot + name + ".zip", std::string(name) + ".csv", &entry, &error));
    }

    // Element 1 is the record below the title line. Fields count from 0 and slots from 1, so
    // fields[28] is slot 29. Ten every hour gives 87600 for the year, and the end use's 1 gives
    // 8760.
    const auto fields = plat::Split(Lines("Res-w03-mILtg.annual.csv")[1], ',');
    ASSERT_EQ(fields.size(), 331u);  // 330 slots, each followed by ","
    EXPECT_EQ(fields[5], "No Smoothing Applied to Hourly Data");
    EXPECT_EQ(fields[27], "Res-w03-mILtg_EU");
    EXPECT_EQ(fields[28], "87600");  // slot 29: base kWh
    EXPECT_EQ(fields[29], "8760");   // end-use base kWh
    EXPECT_EQ(fields[31], "0");      // end-use base therms
    EXPECT_EQ(fields[32], "0.5");    // summer end-use demand
    EXPECT_EQ(fields[33], "1");      // summer processed demand
    EXPECT_EQ(fields[38], "8760");   // slot 39: kWh savings
    EXPECT_EQ(fields[39], "4380");   // end-use kWh savings
    EXPECT_EQ(fields[41], "0");      // end-use therm savings
}

// The last case shows two rules: switches work in capitals too, and /nozip overrides /delcsv, so
// the hourly values never lose both of their files.
TEST_F(Quiet, SwitchesDecideWhetherTheCsvOrTheZipStays) {
    struct Case {
        std::initializer_list<const char*> switches;
        bool csv, zip;
    } cases[] = {{{}, true, true},
                 {{"/nozip"}, true, false},
                 {{"/delcsv"}, false, true},
                 {{"/NOZIP", "/DELCSV"}, true, false}};
    for (const auto& c : cases) {
        Prepare();
        // Prepare does not empty the folder, so the outputs of the previous case are removed here.
        // Otherwise an old zip or CSV could pass for one that this run wrote.
        for (const auto& entry : std::filesystem::directory_iterator(workspace.dataRoot))
            if (entry.path().string().find(".hourly.") != std::string::npos ||
                entry.path().string().find(".annual.") != std::string::npos)
                std::filesystem::remove(entry.path());
        ASSERT_EQ(Run(workspace.values, c.switches), 0) << Log();
        const std::string stem = workspace.dataRoot + "Res-w03-b01-e02-mILtg";
        for (const char* kind : {".hourly", "_EU.hourly"}) {
            EXPECT_EQ(plat::FileExists(stem + kind + ".csv"), c.csv) << kind;
            EXPECT_EQ(plat::FileExists(stem + kind + ".zip"), c.zip) << kind;
        }
        // The switches touch the hourly files alone; the annual file is there in each case.
        EXPECT_TRUE(plat::FileExists(stem + ".annual.csv"));
        if (c.zip) {
            std::string text, error;
            ASSERT_TRUE(plat::ReadZipEntry(stem + ".hourly.zip", "Res-w03-b01-e02-mILtg.hourly.csv", text, &error));
            const auto lines = plat::Split(text, '\n');
            ASSERT_EQ(lines.size(), 8771u);
            // Each hour is a share of the annual savings, so the 8760 shares must add up to 1
            // whatever the inputs are. The small tolerance absorbs the rounding of the printed
            // digits.
            double sum = 0;
            for (size_t i = 10; i < 8770; ++i) sum += plat::Atof(lines[i]);
            EXPECT_NEAR(sum, 1.0, 1e-9);
        }
    }
}

TEST_F(Quiet, CopiedImpactFromAZippedReference) {
    Prepare();
    // Deleting the CSV leaves the zip as the only source of the reference's hourly values for the
    // copy below.
    ASSERT_EQ(Run(workspace.values, {"/delcsv"}), 0) << Log();
    const std::string reference = "Res-w03-b01-e02-mILtg";

    // The same load shape: its hourly values come from the reference's zip.
    std::vector<std::string> copy = workspace.values;
    copy[0] = "COPY";
    // Values 7 and 8 are the two ids, equal here so that hourly files are written; value 9 names
    // the reference.
    copy[7] = copy[8] = "Res-w03-b02-e02-mILtg";
    copy[9] = reference;
    ASSERT_EQ(Run(copy), 0) << Log();
    std::string mine, theirs, error;
    ASSERT_TRUE(plat::ReadZipEntry(workspace.dataRoot + "Res-w03-b02-e02-mILtg.hourly.zip",
                                   "Res-w03-b02-e02-mILtg.hourly.csv", mine, &error));
    ASSERT_TRUE(
        plat::ReadZipEntry(workspace.dataRoot + reference + ".hourly.zip", reference + ".hourly.csv", theirs, &error));
    const auto mineLines = plat::Split(mine, '\n'), theirLines = plat::Split(theirs, '\n');
    EXPECT_EQ(mineLines[4], "Calculation Type,Copied\r");
    EXPECT_EQ(mineLines[7], "Reference Impact ID," + reference + "\r");
    ASSERT_EQ(mineLines.size(), theirLines.size());
    for (size_t i = 10; i < 8770; ++i) {  // held as single-precision hours in between
        const double a = plat::Atof(mineLines[i]), b = plat::Atof(theirLines[i]);
        // The tolerance is relative because the hours are tiny. Single precision is off by about
        // 6e-8 of the value at most, well inside 1e-6, whereas comparing the texts would fail.
        ASSERT_NEAR(a, b, 1e-6 * std::fabs(b)) << "line " << i + 1;
    }
    EXPECT_FALSE(plat::FileExists(workspace.dataRoot + reference + ".hourly.csv"));  // nothing extracted

    // Another load shape: only the annual file, and no hourly reference read.
    std::filesystem::remove(workspace.dataRoot + reference + ".hourly.zip");
    // Only one of the two ids changes. That they now differ is what limits the run to the annual
    // file.
    copy[7] = "Res-w03-b03-e02-mILtg";
    ASSERT_EQ(Run(copy), 0) << Log();
    EXPECT_TRUE(plat::FileExists(workspace.dataRoot + "Res-w03-b03-e02-mILtg.annual.csv"));
    EXPECT_FALSE(plat::FileExists(workspace.dataRoot + "Res-w03-b03-e02-mILtg.hourly.csv"));
    const auto fields = plat::Split(Lines("Res-w03-b03-e02-mILtg.annual.csv")[1], ',');
    const auto refFields = plat::Split(Lines(reference + ".annual.csv")[1], ',');
    EXPECT_EQ(fields[5], "Copied from " + reference);
    // From slot 29 on the record must match the reference text for text. The earlier slots
    // describe the impact itself and may differ, as slot 6 does above.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 28, fields.end()),
              std::vector<std::string>(refFields.begin() + 28, refFields.end()));
}
