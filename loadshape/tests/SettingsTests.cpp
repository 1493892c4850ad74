/*
 * Runs ReadSettings on absent, shipped, generated and hand-written INI files, then checks the
 * values left in the state and the problems that CheckSettings lists. Both work on one
 * ProcessorState, which holds the settings and also the tables derived from them: the demand day
 * types and the first demand hours by climate zone. Reading must come before checking, since the
 * check judges what the reading left there.
 */
#include <gtest/gtest.h>

#include "loadshape/core/Settings.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

using namespace curvato;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Value initialization yields the defaults declared in the struct, so the tests need not repeat
// those numbers.
CurvatoSettings Defaults() { return {}; }

}  // namespace

// A missing file is not an error in itself, because each plain setting has a default. The first
// demand hours have none, so each of the 16 zones is reported twice, once for the regular and once
// for the ALT period.
TEST(Settings, MissingFileGivesDefaultsAndThirtyTwoZoneProblems) {
    TempDir dir;
    ProcessorState state;
    ReadSettings(state, dir / "absent.ini");
    EXPECT_EQ(state.settings.RunMode, "Interactive");
    EXPECT_EQ(state.settings.dB_NoScale, 28);
    EXPECT_EQ(state.settings.DayDefDir, "DayTypeDefs/");
    EXPECT_EQ(state.settings.FirstLine, "2008 Tresk Hourly Impacts");
    const auto problems = CheckSettings(state);
    ASSERT_EQ(problems.size(), 32u);
    EXPECT_EQ(problems.front(), "Problem reading demand periods from INI file for CZ1");
    EXPECT_EQ(problems.back(), "Problem reading ALT demand periods from INI file for T08_CZ16");
    // Demand day types from the default "1,2,3,4,5".
    for (int code = 1; code <= 8; ++code) EXPECT_EQ(state.DemandDayTypes[code], code <= 5) << code;
}

TEST(Settings, ShippedFileHoldsTheDefaultsAndEveryDemandHour) {
    ProcessorState state;
    ReadSettings(state, std::string(TEST_SOURCE_DIR) + "/../Curvato.ini");
    const CurvatoSettings d = Defaults();
    const CurvatoSettings& s = state.settings;
    // The shipped file deliberately differs from the built-in default here, which is
    // "Interactive".
    EXPECT_EQ(s.RunMode, "QUIET");
    EXPECT_EQ(s.dB_NoScale, 28);
    EXPECT_EQ(s.dB_Scale, d.dB_Scale);
    EXPECT_EQ(s.Arvolo_Params, d.Arvolo_Params);
    EXPECT_EQ(s.Arvolo_BaseImpact, d.Arvolo_BaseImpact);
    EXPECT_EQ(s.db_TotkWhImpact, d.db_TotkWhImpact);
    EXPECT_EQ(s.LogFile, d.LogFile);
    EXPECT_EQ(s.YearBasis, "Year Basis,1991");
    EXPECT_EQ(s.dem_daytypes, d.dem_daytypes);
    EXPECT_EQ(s.option, d.option);
    EXPECT_FALSE(s.db_InsertIDfield);
    EXPECT_TRUE(CheckSettings(state).empty());
    // The generator writes the same settings.
    TempDir dir;
    WriteFile(dir / "Curvato.ini", loadshape_inputs::CurvatoIniText());
    ProcessorState generated;
    ReadSettings(generated, dir / "Curvato.ini");
    EXPECT_EQ(generated.settings.compression, s.compression);
    // Comparing each zone keeps the generator and the shipped file in step: a demand hour changed
    // in only one of them fails here.
    for (int n = 1; n <= kClimateZones; ++n) {
        EXPECT_EQ(generated.T05FirstDemandHour[n], state.T05FirstDemandHour[n]) << n;
        EXPECT_EQ(generated.T08FirstDemandHour[n], state.T08FirstDemandHour[n]) << n;
    }
}

// "1", "TRUE" and "2" all read as true, while "false" and "0" read as false. Spaces around a
// number are ignored, and a number that is empty or unreadable falls back to its default.
TEST(Settings, BooleansIntegersAndFloatsAsWritten) {
    TempDir dir;
    WriteFile(dir / "Curvato.ini",
              "[general]\r\n"
              "db_InsertIDfield=1\r\n"
              "opt_SynchDemand=TRUE\r\n"
              "HeatWaveDayTypeUsed=false\r\n"
              "debugparams=2\r\n"
              "Arvolo_Params=abc\r\n"
              "dB_TechID= 17 \r\n"
              "set_LSratio=1.75\r\n"
              "[zip file]\r\n"
              "test_zip_file=0\r\n"
              "compression=\r\n"
              "[hourly output]\r\n"
              "dem_daytypes=x7;1\r\n");
    ProcessorState state;
    // Set to true beforehand, so that the false expected below can come only from the file.
    state.settings.HeatWaveDayTypeUsed = true;
    ReadSettings(state, dir / "Curvato.ini");
    const CurvatoSettings& s = state.settings;
    EXPECT_TRUE(s.db_InsertIDfield);
    EXPECT_TRUE(s.opt_SynchDemand);
    EXPECT_FALSE(s.HeatWaveDayTypeUsed);
    EXPECT_TRUE(s.debugparams);
    EXPECT_EQ(s.Arvolo_Params, 164);  // not a number: the default
    EXPECT_EQ(s.dB_TechID, 17);
    EXPECT_DOUBLE_EQ(s.set_LSratio, 1.75);
    EXPECT_FALSE(s.test_zip_file);
    EXPECT_EQ(s.compression, 6);
    // Each digit in the text switches on its day type, and other characters are skipped: "x7;1"
    // selects 7 and 1 in spite of the letter, the semicolon and the order.
    for (int code = 1; code <= 8; ++code) EXPECT_EQ(state.DemandDayTypes[code], code == 1 || code == 7);
}

TEST(Settings, ValuesThatWouldIndexOutOfRangeAreReportedAndReplaced) {
    TempDir dir;
    WriteFile(dir / "Curvato.ini", loadshape_inputs::CurvatoIniText({
                                       {{"general", "db_TotkWhImpact"}, "401"},
                                       {{"general", "dB_TechID"}, "0"},
                                       {{"hourly output", "dem_end_day"}, "366"},
                                       {{"first demand hour", "T08_CZ4"}, "8750"},
                                       {{"general", "Arvolo_BaseImpact"}, "190"},
                                   }));
    ProcessorState state;
    ReadSettings(state, dir / "Curvato.ini");
    const auto problems = CheckSettings(state);
    // Five bad entries give exactly five problems, listed in the order of the checks and not in
    // that of the entries above.
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_EQ(problems[0], "Problem reading ALT demand periods from INI file for T08_CZ4");
    EXPECT_NE(problems[1].find("dB_TechID"), std::string::npos);
    EXPECT_NE(problems[2].find("db_TotkWhImpact"), std::string::npos);
    EXPECT_NE(problems[3].find("dem_end_day"), std::string::npos);
    // This is the entry for Arvolo_BaseImpact. Its value of 190 is below 400 itself, so the check
    // concerns the slots that follow from it and not just the starting index.
    EXPECT_NE(problems[4].find("does not fit 400 slots"), std::string::npos);
    // A refused demand hour becomes 0, as it has no default to return to; the settings below get
    // their defaults back.
    EXPECT_EQ(state.T08FirstDemandHour[4], 0);
    EXPECT_EQ(state.settings.db_TotkWhImpact, 205);
    EXPECT_EQ(state.settings.dB_TechID, 18);
    EXPECT_EQ(state.settings.dem_end_day, 243);
    EXPECT_EQ(state.settings.Arvolo_BaseImpact, 150);
}
