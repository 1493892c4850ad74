// Impacts scaled or copied from a reference impact's output files.
#include <gtest/gtest.h>

#include <memory>

#include "loadshape/core/Calculation.h"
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

// The reference's load shape: ten header lines with the scale basis, then
// 8760 values (hour h: h / 1000).
std::string ReferenceShape(const std::string& scaleLine, int headerLines = 10) {
    std::string text;
    // One line fewer than headerLines is written here, so the scale line is always the last header
    // line: the 10th by default, the 17th when 17 is asked for.
    for (int i = 1; i < headerLines; ++i) text += "header " + std::to_string(i) + ",x\r\n";
    text += scaleLine + "\r\n";
    for (int h = 1; h <= kHours; ++h) text += plat::Format("%g\r\n", h / 1000.0);
    return text;
}

// The reference's annual results: texts t1..t28, scalable 29 (empty) and
// 30 = 20, base values 31..180 = their slot number, impacts 181 (empty),
// 182..330 = their slot number.
std::string ReferenceAnnual() {
    std::string line;
    // Slots 29 and 181 match no branch and add only their comma, which keeps the later slots in
    // position. The comma after slot 330 ends the record.
    for (int slot = 1; slot <= 330; ++slot) {
        if (slot <= 28)
            line += "t" + std::to_string(slot);
        else if (slot == 30)
            line += "20";
        else if (slot != 29 && slot != 181)
            line += std::to_string(slot);
        line += ",";
    }
    return "2008 Tresk Hourly Impacts\r\n" + line + "\r\n";
}

// The tests call SetUp again between their parts to start from a new state. The folder stays, so
// reference files written earlier in a test remain until they are overwritten or removed.
class Reference : public ::testing::Test {
protected:
    void SetUp() override {
        // A new state also has to start with no messages, since the tests count the messages of
        // each part separately.
        state = calc_test::NewRunState(dir.Path() + "/");
        ProcessorState& s = *state;
        s.inputs.edImpactID = s.inputs.edLoadShapeID = "Imp-mHVAC";
        s.inputs.edReferenceFN = "Ref";
        // Against the default reference basis of 1000 this gives a scale ratio of 2.
        s.inputs.edScaleBasis = "2000";
        s.MeasureTechID = "T08-HVAC";
    }

    // The helper returns void because the ASSERT macros leave the function with a plain return.
    // Such a failure ends the helper, not the calling test.
    void WriteReference(const TempDir& folder, bool zipped, const std::string& scaleLine = "Scale Basis,1000") {
        const std::string shape = ReferenceShape(scaleLine), annual = ReferenceAnnual();
        std::string error;
        if (zipped) {
            ASSERT_TRUE(plat::WriteSingleEntryZip(folder / "Ref.hourly.zip", "Ref.hourly.csv", shape, 6, &error));
            ASSERT_TRUE(plat::WriteSingleEntryZip(folder / "Ref.annual.zip", "Ref.annual.csv", annual, 6, &error));
        } else {
            testing_support::WriteFile(folder / "Ref.hourly.csv", shape);
            testing_support::WriteFile(folder / "Ref.annual.csv", annual);
        }
    }

    TempDir dir;
    std::unique_ptr<ProcessorState> state;
};

}  // namespace

// The ratio is 2000 / 1000 = 2, so slot 30 goes from 20 to 40, slot 182 to 364 and slot 330 to
// 660. The descriptive texts and the base values in slots 31 to 180 keep their values.
TEST_F(Reference, ScaledDoublesScalableValuesAndImpactsOnly) {
    for (bool zipped : {false, true}) {
        // Each pass has its own folder. In a shared one the CSV files of the first pass could
        // serve the zipped pass and would spoil the existence checks at the end.
        TempDir folder;
        SetUp();
        ProcessorState& s = *state;
        s.inputs.edDataRootDir = folder.Path() + "/";
        s.CalcType = kCalcScale;
        WriteReference(folder, zipped);
        RunCalculation(s);
        EXPECT_TRUE(Messages().Texts().empty()) << zipped;

        const AnnualRecord& r = s.annualRecord;
        EXPECT_EQ(r[1], "t1");
        EXPECT_EQ(r[28], "t28");
        // The technology id comes from this run's state and replaces the reference's "t18".
        EXPECT_EQ(r[18], "T08-HVAC");
        // An empty reference field is not treated as 0: scalable slot 29 becomes -999, and impact
        // slot 181 becomes -998.
        EXPECT_EQ(r[29], "-999");
        EXPECT_EQ(r[30], "40");
        EXPECT_EQ(r[31], "31");
        EXPECT_EQ(r[180], "180");
        EXPECT_EQ(r[181], "-998");
        EXPECT_EQ(r[182], "364");
        EXPECT_EQ(r[330], "660");
        EXPECT_EQ(r[331], "-998");                    // the reference record ends at slot 330
        EXPECT_FLOAT_EQ(s.HourlySavings[1], 0.001f);  // the shape itself is not scaled
        EXPECT_FLOAT_EQ(s.HourlySavings[8760], 8.76f);
        // Zipped references are read in place: nothing is extracted beside them.
        EXPECT_EQ(plat::FileExists(folder / "Ref.hourly.csv"), !zipped);
        EXPECT_EQ(plat::FileExists(folder / "Ref.annual.csv"), !zipped);
        EXPECT_EQ(plat::FileExists(folder / "Ref.hourly.zip"), zipped);
    }
}

// A ratio that cannot be formed falls back to 1, so slot 30 stays at 20 and the run still
// completes. A zero reference scale belongs here because it would be the divisor.
TEST_F(Reference, ScaleTextsThatAreNoNumbersOrZeroGiveRatioOne) {
    // A scale line without a comma gives two messages: one for the missing text, and one because
    // the empty text is then converted like any other and fails.
    struct Case {
        const char* basis;
        const char* scaleLine;
        std::vector<std::string> said;
    } cases[] = {
        {"abc",
         "Scale Basis,xyz",
         {"ERROR translating the Scale Basis: abc", "ERROR translating the Reference Scale: xyz"}},
        {"2000", "Scale Basis,0", {"ERROR: Reference Scale is translated as 0 (not allowed): 0"}},
        {"2000",
         "Scale Basis",
         {"ERROR reading the reference file, can't find the Reference Scale Basis",
          "ERROR translating the Reference Scale: "}},
    };
    for (const auto& c : cases) {
        SetUp();
        state->CalcType = kCalcScale;
        state->inputs.edScaleBasis = c.basis;
        WriteReference(dir, false, c.scaleLine);
        RunCalculation(*state);
        for (const auto& text : c.said) EXPECT_TRUE(Said(text)) << text;
        // The count is checked as well as the texts, so an unexpected extra message fails the
        // case.
        EXPECT_EQ(Messages().Texts().size(), c.said.size()) << c.basis << " " << c.scaleLine;
        EXPECT_EQ(state->annualRecord[30], "20") << c.basis << " " << c.scaleLine;
    }
}

TEST_F(Reference, ProblemsWithTheReferenceFilesAreReported) {
    ProcessorState& s = *state;
    s.CalcType = kCalcScale;
    // No reference file exists yet. Both missing files are reported in the same run, and the
    // record stays empty.
    RunCalculation(s);
    EXPECT_TRUE(Said("Can't find the Reference File (CSV or ZIP): " + dir.Path() + "/Ref.hourly"));
    EXPECT_TRUE(Said("Can't find the Annual Reference File (CSV or ZIP): " + dir.Path() + "/Ref.annual"));
    EXPECT_TRUE(s.annualRecord[1].empty());

    SetUp();
    state->CalcType = kCalcScale;
    std::string shape = ReferenceShape("Scale Basis,1000", 17);
    // The line ends on both sides make the search match a whole line. Adding 2 skips the leading
    // CR LF, and 5 is the length of "0.005".
    shape.replace(shape.find("\r\n0.005\r\n") + 2, 5, "abc");  // hour 5
    testing_support::WriteFile(dir / "Ref.hourly.csv", shape);
    testing_support::WriteFile(dir / "Ref.annual.csv", ReferenceAnnual());
    // The preset value shows that an unreadable line leaves its hour untouched, while hour 6 still
    // lands in its own place.
    state->HourlySavings[5] = -3.0f;
    RunCalculation(*state);
    EXPECT_TRUE(Said("ERROR reading the reference file, read past 15 lines looking for data"));
    EXPECT_TRUE(Said("problem conveting reference data to value: abc"));
    EXPECT_FLOAT_EQ(state->HourlySavings[5], -3.0f);
    EXPECT_FLOAT_EQ(state->HourlySavings[6], 0.006f);
    EXPECT_EQ(state->annualRecord[30], "40");

    SetUp();
    state->CalcType = kCalcCopy;
    // Nine header lines of 12 characters and a scale line of 18 leave 274 characters, enough for
    // hours 1 to 40. The read after them finds nothing and is reported with an empty value.
    testing_support::WriteFile(dir / "Ref.hourly.csv", ReferenceShape("Scale Basis,1000").substr(0, 400));
    RunCalculation(*state);
    EXPECT_TRUE(Said("problem converting reference data to value: "));
}

TEST_F(Reference, CopiedTakesTheRecordAndTheScaleBasisUnchanged) {
    ProcessorState& s = *state;
    s.CalcType = kCalcCopy;
    WriteReference(dir, false);
    RunCalculation(s);
    EXPECT_TRUE(Messages().Texts().empty());
    // Copying replaces this run's basis of 2000 with the reference's, so that the basis matches
    // the unscaled values.
    EXPECT_EQ(s.inputs.edScaleBasis, "1000");
    EXPECT_EQ(s.annualRecord[18], "T08-HVAC");
    // Unlike scaling, copying leaves an empty field empty and puts no -999 in it.
    EXPECT_EQ(s.annualRecord[29], "");
    EXPECT_EQ(s.annualRecord[30], "20");
    EXPECT_EQ(s.annualRecord[182], "182");
    EXPECT_FLOAT_EQ(s.HourlySavings[2], 0.002f);

    // Another load shape: no hourly file is needed or read.
    SetUp();
    state->CalcType = kCalcCopy;
    state->WriteHourlyShape = false;
    // With the file gone, an attempt to read it would produce a message, and the test expects
    // none.
    std::remove((dir / "Ref.hourly.csv").c_str());
    RunCalculation(*state);
    EXPECT_TRUE(Messages().Texts().empty());
    // The basis comes from the hourly file, so without that file the run keeps its own.
    EXPECT_EQ(state->inputs.edScaleBasis, "2000");
    EXPECT_FLOAT_EQ(state->HourlySavings[2], 0.0f);
    EXPECT_EQ(state->annualRecord[1], "t1");
}
