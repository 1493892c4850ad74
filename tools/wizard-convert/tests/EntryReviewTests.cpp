/*
 * Runs whole building conversions and checks the simulation input file, the side files and the
 * messages they leave. A test edits a small or reference building text, passes it to LoadText,
 * sets folders or tables on the shared conversion settings, calls Run, and then searches Output
 * and the returned messages. The settings take raw pointers, so the strings and tables behind them
 * must live until Run returns. Tests that loop over cases reuse one fixture object, so each pass
 * loads its own text and ends with NorvikStandIn_Clear. Pieces of expected text carry their CRLF
 * line ends, since the output is compared as raw bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/StringUtil.h"
#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// Lines that end the small building's text: objects after its HVACWiz.
const std::string kGridRate =
    "OBJECT ERateWiz \"Grid Power\"\n  Name = \"Grid Power\"\n  RateType = 1\n  RateBlockType = 0\n"
    "  ElecMeterNames[0] = \"EM1\"\n  HaveSecSeason = 0\n  CustChargeType = 1\n  CustChargeAmt[0] = 18.5 0\n"
    "  UniformChargeKW = 9.75\n  UniformChargeKWH = 0.112\n";
const std::string kTownGas = "OBJECT FRateWiz \"Town Gas\"\n  Name = \"Town Gas\"\n  UniformChargeUse = 0.5\n";
// Option 1 with season 0, given once, is the combination for which the rate test expects demand
// reports. Option 0, season 1 or a second prototype each bring the wizard's rate back.
std::string Proto(const char* name, int option, int season) {
    return std::string("OBJECT TreskProto \"") + name + "\"\n  NumMeters = 1\n  DemandResultOpt = " +
           std::to_string(option) + "\n  DemandSeasonFlag = " + std::to_string(season) + "\n";
}
// The quoted name stands twice, as the object's key and as its Name. The long-name test replaces
// both by matching the name with its quotes, so the two must stay spelled alike.
const std::string kCanopy =
    "OBJECT ShadeWiz \"Canopy\"\n  Name = \"Canopy\"\n  Vexl_X = 10\n  Vexl_Y = -40\n  Vexl_Z = 12\n"
    "  Vexl_Height = 20\n  Vexl_Width = 60\n  Vexl_Azimuth = 180\n  Vexl_Tilt = 90\n";

// A ShapeWiz object whose every day type is flat at 100%.
std::string FlatShape(const std::string& name) {
    std::string hours;
    // Each value brings its own leading space, which is why the lines below end in "=" with no
    // space after it.
    for (int h = 0; h < 24; ++h) hours += " 100";
    std::string text = "OBJECT ShapeWiz \"" + name + "\"\n";
    // All ten day types get a full row of 24 values, so the load is the same at any hour of any
    // day and a peak equals the average.
    for (const char* day : {"FinalMon", "FinalTue", "FinalWed", "FinalThu", "FinalFri", "FinalSat", "FinalSun",
                            "FinalHol", "FinalCDD", "FinalHDD"})
        text += std::string("  ") + day + "[0] =" + hours + "\n";
    return text;
}

// Every piece present, none absent.
void ExpectPieces(const std::string& what, const std::string& text, const std::vector<std::string>& present,
                  const std::vector<std::string>& absent) {
    // EXPECT rather than ASSERT, so one run reports every missing or unwanted piece of a case; the
    // label tells which case it was.
    for (const std::string& p : present) EXPECT_TRUE(Has(text, p)) << what << ": missing " << p;
    for (const std::string& a : absent) EXPECT_FALSE(Has(text, a)) << what << ": has " << a;
}

// Every phase of a conversion, include files between them, in the entry's
// order; the last include group is copied after the file is closed.
TEST_F(Entry, AllPhasesAndIncludeGroupsComeInTheEntrysOrder) {
    // The closing slash matters: file names are appended directly to this string.
    const std::string includes = dir.Path() + "/includes/";
    fs::create_directories(includes);
    for (const char* name : {"first", "pregeom", "prehvac", "posthvac", "others"})
        std::ofstream(includes + name + ".inc", std::ios::binary) << "$ " << name << "\r\n";
    // Only the pointer is handed over, so the local string has to stay alive and unchanged until
    // Run is done.
    conversion.includeFolder = includes.c_str();
    // One property or object is added for each phase to be seen: the end-use settings for the
    // exterior lighting schedule and the detail file, ElecUtility -1 with the grid rate for the
    // utility rate, the report switches for the report blocks, and the canopy for the shade.
    // Dropping one of them removes its piece from the expected order.
    LoadText(Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n  ElecUtility = -1\n"
                                    "  WriteToSim_NHrlyRpts = 1\n  WriteToSim_HrlyRpts = 1\n  HrlyRptOption = 1\n"
                                    "  VexlInc_First[0] = \"first.inc\"\n  VexlInc_PreGeom[0] = \"pregeom.inc\"\n"
                                    "  VexlInc_PreHVAC[0] = \"prehvac.inc\"\n  VexlInc_PostHVAC[0] = \"posthvac.inc\"\n"
                                    "  VexlInc_Others[0] = \"others.inc\"\n"),
                      "  Percent[0] = 100\n", "  Percent[0] = 100\n  ModelEnduse[0] = 0 1\n  ELElecLoad = 2.5\n") +
             kGridRate + kCanopy);
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    const std::string out = Output();
    // A landmark from each phase, in file order. All schedules come before the pregeom include,
    // and the meters stand between the spaces and the prehvac include. A new phase belongs at the
    // place where its text is written, because the search below never goes back.
    const char* const order[] = {"##include first.inc\r\n",
                                 "\"Baseline Data\" = BASELINE\r\n",
                                 "\"EWall Construction\" = CONSTRUCTION\r\n",
                                 "\"Floor Polygon\" = POLYGON\r\n",
                                 "\"Canopy\" = BUILDING-SHADE\r\n",
                                 "$ SCHEDULE (space & zone) commands for ShellWiz component 'Hall'\r\n",
                                 "\"Ext Lighting Sch\" = SCHEDULE-QZ\r\n",
                                 "$ SCHEDULE (system) commands for HVACWiz component 'Hall Unit'\r\n",
                                 "##include pregeom.inc\r\n",
                                 "\"Ground Flr\" = FLOOR\r\n",
                                 "\"South Perim Spc (G.S1)\" = SPACE\r\n",
                                 "\"South Perim Spc (G.S2)\" = SPACE\r\n",
                                 "$ Activity Area Summary:\r\n",
                                 "\"EM1\" = ELEC-METER\r\n",
                                 "MASTER-METERS\r\n",
                                 "##include prehvac.inc\r\n",
                                 "\" = SYSTEM\r\n",
                                 "##include posthvac.inc\r\n",
                                 "\"Grid Power\" = UTILITY-RATE\r\n",
                                 "LOADS-REPORT\r\n",
                                 "SYSTEMS-REPORT\r\n",
                                 "PLANT-REPORT\r\n",
                                 "ECONOMICS-REPORT\r\n",
                                 "\"Hourly Report\" = HOURLY-REPORT\r\n",
                                 "END ..\r\nCOMPUTE ..\r\nSTOP ..\r\n"};
    // Each search starts where the previous match ended, so a piece that exists only earlier in
    // the file counts as missing. This checks order as well as presence.
    std::size_t last = 0;
    for (const char* piece : order) {
        const std::size_t at = out.find(piece, last);
        ASSERT_NE(at, std::string::npos) << piece;
        last = at + std::strlen(piece);
    }
    // The last landmark ends exactly at the end of the file, so nothing may follow STOP.
    EXPECT_EQ(last, out.size());
    // The last group gets no include line in the output; its file is only copied next to the input
    // file, which the next check reads back.
    EXPECT_FALSE(Has(out, "others.inc"));
    EXPECT_EQ(ReadFile(dir.Path() + "/others.inc"), "$ others\r\n");
    const std::string enduse = ReadFile(dir.Path() + "/building.xeu");
    // One SPACE record for each of the building's two spaces.
    EXPECT_EQ(Count(enduse, "\r\nSPACE,   \""), 2u) << enduse;
    EXPECT_TRUE(enduse.ends_with("\r\nEND-OF-FILE\r\n")) << enduse;
}

// Affixes make names of the reference building longer, but the names it
// makes are cut to 32 characters; names the user gave longer are cut too,
// and reported with the name written. The file still holds together.
TEST_F(Entry, NamesPastThirtyTwoCharactersAreReportedInAWholeBuilding) {
    // 38 characters; the first 32 are "North Parking Canopy Over Bays 1". The report name below
    // has 41 and is cut in the middle of a word, to "Hourly Zone Temperatures and Loa".
    const std::string shade = "North Parking Canopy Over Bays 1 to 12";
    const std::string report = "Hourly Zone Temperatures and Loads Report";
    // Prefix and suffix add 10 characters to a component name, which is enough to bring the
    // warning about their combined length. That warning is expected once for the whole run, not
    // once per name.
    std::string text = Replaced(ReadFile(kFixtures + "reference.nvk"), "  CompNamePfxSfx[0] = \"\" \"\"\n",
                                "  CompNamePfxSfx[0] = \"Wing\" \"-North\"\n");
    text = Replaced(text, "  WriteToSim_HrlyRpts = 0\n",
                    "  WriteToSim_HrlyRpts = 1\n  HrlyRptOption = 1\n  HrlyRptName = \"" + report + "\"\n");
    // The replacement runs over both places where the canopy's name stands, so key and Name stay
    // equal.
    LoadText(text + std::regex_replace(kCanopy, std::regex("\"Canopy\""), "\"" + shade + "\""));
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    EXPECT_EQ(Count(result.messages, "Warning:  The sum of the lengths of the component name prefix and"), 1u);
    FileCheck check;
    check.Run(Output());
    for (const std::string& p : check.problems) ADD_FAILURE() << p;
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // names that are too long.
    EXPECT_EQ(check.longNames, std::vector<std::string>{});
    for (const std::string& name : {shade, report}) {
        // The same cut is expected in the message and in the output, so a user can find the
        // written name from the warning.
        const std::string written = name.substr(0, 32);
        EXPECT_TRUE(Has(result.messages, "component name '" + name + "' exceeds the maximum of 32 characters; " +
                                             "written as '" + written + "'."))
            << name << result.messages;
        EXPECT_TRUE(Has(Output(), "\"" + written + "\" = ")) << written;
    }
    // Exactly at the limit: 4 for the prefix, 22 for "West Perim Spc (T.W14)" and 6 for the suffix
    // make 32, so this name must come out whole.
    EXPECT_TRUE(Has(Output(), "\"WingWest Perim Spc (T.W14)-North\" = SPACE\r\n"));
}

// An end-use detail file that cannot be created stops the conversion before
// anything is written: the earlier input file stays as it was.
TEST_F(Entry, AnEnduseFileThatCannotBeCreatedLeavesTheEarlierInputFile) {
    std::ofstream(InputPath(), std::ios::binary) << "earlier";
    // A folder that already has the detail file's name makes creating the file fail, without
    // depending on access rights.
    fs::create_directories(dir.Path() + "/building.xeu");
    LoadText(SmallBuilding("  EnduseDetails = 1\n"));
    const auto result = Run();
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(Has(result.messages, "Error:  Unable to create Vexl input file '" + dir.Path() + "/building.xeu'."))
        << result.messages;
    EXPECT_EQ(ReadFile(InputPath()), "earlier");
    // The two entries are the earlier input file and the blocking folder; a third would be
    // something the stopped conversion left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// The seven switches: on when absent or above 0.5, each leaving out only its
// own commands; the file is still written to its end.
TEST_F(Entry, EachSwitchLeavesOutOnlyItsOwnCommands) {
    // The pieces need not cover the whole file: each case names what its switch must remove and
    // some neighbours that must survive.
    struct Case {
        const char* mainWiz;
        std::vector<std::string> present, absent;
    };
    const std::string shade = "\"Canopy\" = BUILDING-SHADE\r\n";
    const std::string space = "\"South Perim Spc (G.S1)\" = SPACE\r\n";
    const std::string system = "\" = SYSTEM\r\n";
    const std::string rate = "\"Grid Power\" = UTILITY-RATE\r\n";
    const std::string shellSchedules = "$ SCHEDULE (space & zone) commands";
    const std::string systemSchedules = "$ SCHEDULE (system) commands";
    // The first case sets no switch and shows that all pieces are there by default, which gives
    // the absences in the later cases their meaning. The values 0.6 and 0.5 lie on either side of
    // the threshold: 0.5 itself still counts as off.
    const Case cases[] = {
        {"", {shade, space, system, rate, shellSchedules, systemSchedules, "MASTER-METERS", "LOADS-REPORT"}, {}},
        {"  WriteToSim_BldgShds = 0\n", {space, system, rate}, {shade}},
        {"  WriteToSim_BldgShds = 0.6\n", {shade}, {}},
        // The HVAC section finds its zones through the activity areas the
        // shells' schedules load, so it writes no SYSTEM here either.
        {"  WriteToSim_Shells = 0\n",
         {shade, rate, systemSchedules},
         {space, "= FLOOR\r\n", "= POLYGON\r\n", "= CONSTRUCTION\r\n", shellSchedules}},
        {"  WriteToSim_AllHVAC = 0.5\n", {space, rate, shellSchedules}, {system, "= ZONE\r\n", systemSchedules}},
        {"  WriteToSim_UtilRts = 0\n", {space, system}, {rate}},
        {"  WriteToSim_Meters = 0\n", {rate}, {"MASTER-METERS"}},
        {"  WriteToSim_NHrlyRpts = 0\n", {rate}, {"LOADS-REPORT", "ECONOMICS-REPORT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainWiz);
        // The case's text comes after the shared properties. The last case therefore gives
        // WriteToSim_NHrlyRpts twice, first 1 and then 0, and expects the later value to hold.
        LoadText(SmallBuilding("  ElecUtility = -1\n  WriteToSim_NHrlyRpts = 1\n" + std::string(c.mainWiz)) +
                 kGridRate + kCanopy);
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        ExpectPieces(c.mainWiz, out, c.present, c.absent);
        // Checked for every switch, since a skipped section must not cut the file short.
        EXPECT_TRUE(out.ends_with("END ..\r\nCOMPUTE ..\r\nSTOP ..\r\n"));
        NorvikStandIn_Clear();
    }
}

// Where the electric and gas rates come from, by the utility code, the rate
// code, the rate wizards present and the user's rate folder.
TEST_F(Entry, UtilityRatesComeFromTheBranchTheirCodesChoose) {
    const std::string rates = dir.Path() + "/rates/";
    fs::create_directories(rates);
    // The expected text runs on into the line after the header, so a rate written out from the
    // wizard cannot be confused with one that only refers to a library entry.
    const std::string wizardElectric = "\"Grid Power\" = UTILITY-RATE\r\n   TYPE             = ELECTRICITY\r\n";
    const std::string libraryElectric = "\"Lib Power\" = UTILITY-RATE\r\n   LIBRARY-ENTRY \"Lib Power\"\r\n   ..\r\n";
    const std::string wizardGas = "\"Town Gas\" = UTILITY-RATE\r\n";
    const std::string libraryGas = "\"Lib Gas\" = UTILITY-RATE\r\n   LIBRARY-ENTRY \"Lib Gas\"\r\n   ..\r\n";
    // Matches any hourly report, whatever its name. The base building asks for none, so a match
    // here comes from the demand reports.
    const std::string demand = "= HOURLY-REPORT\r\n";
    const std::string library = "  ElecRateName = \"Lib Power\"\n";
    struct Case {
        const char* what;
        std::string mainWiz, objects;
        bool userFolder;
        std::vector<std::string> present;  // of the five above; the others must be absent
    };
    // Code -1 takes the wizard's rate and falls back to the library if there is none. A code above
    // 0 goes to the library and writes nothing when the rate is absent or 9999, or has no name.
    // Code 0 depends on the folder: without one it acts as a library code; with one, rates such as
    // 1, 12 and 1000 take the wizard's rate, and 0 or no rate writes nothing. Rates above 1000
    // name a user's file and are tested separately below.
    const Case cases[] = {
        {"wizard rate", "  ElecUtility = -1\n", kGridRate, false, {wizardElectric}},
        {"no wizard rate: library", "  ElecUtility = -1\n  ElecRate = 5\n" + library, "", false, {libraryElectric}},
        {"library code", "  ElecUtility = 7\n  ElecRate = 5\n" + library, kGridRate, false, {libraryElectric}},
        {"library code, rate 9999", "  ElecUtility = 7\n  ElecRate = 9999\n" + library, "", false, {}},
        {"library code, no rate", "  ElecUtility = 7\n" + library, "", false, {}},
        {"library code, no name", "  ElecUtility = 7\n  ElecRate = 5\n", "", false, {}},
        {"code 0 without a user folder: library", "  ElecUtility = 0\n  ElecRate = 5\n" + library, kGridRate, false,
         {libraryElectric}},
        {"code 0, rate 1000: wizard", "  ElecUtility = 0\n  ElecRate = 1000\n" + library, kGridRate, true,
         {wizardElectric}},
        {"code 0, rate 1: wizard", "  ElecUtility = 0\n  ElecRate = 1\n" + library, kGridRate, true, {wizardElectric}},
        {"code 0, rate 1 without wizard rates", "  ElecUtility = 0\n  ElecRate = 1\n" + library, "", true, {}},
        {"code 0, rate 0", "  ElecUtility = 0\n  ElecRate = 0\n" + library, kGridRate, true, {}},
        {"code 0 and no rate", "  ElecUtility = 0\n" + library, kGridRate, true, {}},
        {"demand reports take the rate's place", "  ElecUtility = -1\n", kGridRate + Proto("Proto", 1, 0), false,
         {demand}},
        {"no demand result", "  ElecUtility = -1\n", kGridRate + Proto("Proto", 0, 0), false, {wizardElectric}},
        {"season past the rates", "  ElecUtility = -1\n", kGridRate + Proto("Proto", 1, 1), false, {wizardElectric}},
        {"two prototypes", "  ElecUtility = -1\n", kGridRate + Proto("Proto", 1, 0) + Proto("Other", 1, 0), false,
         {wizardElectric}},
        {"gas wizard rate, never demand reports", "  GasUtility = -1\n", kTownGas + Proto("Proto", 1, 0), false,
         {wizardGas}},
        {"gas library", "  GasUtility = 3\n  GasRate = 2\n  GasRateName = \"Lib Gas\"\n", kTownGas, false,
         {libraryGas}},
        {"gas code 0, rate 12: wizard", "  GasUtility = 0\n  GasRate = 12\n", kTownGas, true, {wizardGas}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set on every pass, also to null, because the settings carry over from one case to the
        // next and the folder changes what code 0 means.
        conversion.userRateFolder = c.userFolder ? rates.c_str() : nullptr;
        LoadText(SmallBuilding(c.mainWiz) + c.objects);
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        // All five pieces are looked for in every case, so a rate from the wrong branch fails the
        // case just as a missing one does.
        for (const std::string& piece : {wizardElectric, libraryElectric, wizardGas, libraryGas, demand}) {
            const bool expected = std::find(c.present.begin(), c.present.end(), piece) != c.present.end();
            EXPECT_EQ(Has(out, piece), expected) << piece;
        }
        // Demand reports replace the rate, so they count as zero UTILITY-RATE commands, as does a
        // case that writes nothing. The test for empty must come first, as present[0] does not
        // exist then.
        EXPECT_EQ(Count(out, "= UTILITY-RATE\r\n"), c.present.empty() || c.present[0] == demand ? 0u : 1u);
        NorvikStandIn_Clear();
    }
}

// The user's rate file under a name too long for the input folder, and a
// copy that fails: reported, no include line, the conversion goes on.
TEST_F(Entry, UserRateFileNamesAreShortenedAndFailedCopiesReported) {
    const std::string rates = dir.Path() + "/rates/";
    fs::create_directories(rates);
    // 64 characters before the extension. The expected copy keeps 59 of them and adds "1", which
    // with ".ert" makes 64 in all.
    const std::string longName(64, 'r');
    std::ofstream(rates + longName + ".ert", std::ios::binary) << "$ long\r\n";
    std::ofstream(rates + "Peak Rate.grt", std::ios::binary) << "$ peak\r\n";
    // A folder where the copy should go.
    fs::create_directories(dir.Path() + "/Peak_Rate.grt");
    conversion.userRateFolder = rates.c_str();
    // Rate 1001 with a quoted text selects a file from the user's folder, the text being its name
    // without extension. The electric and the gas rate share one run to show that the failure of
    // one copy does not stop the other.
    LoadText(SmallBuilding("  ElecUtility = 0\n  ElecRate = 1001:\"" + longName +
                           "\"\n  GasUtility = 0\n  GasRate = 1001:\"Peak Rate\"\n"));
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    const std::string out = Output();
    const std::string shortened = std::string(59, 'r') + "1";
    EXPECT_TRUE(Has(out, "##include " + shortened + ".ert\r\n\r\n")) << out;
    EXPECT_EQ(ReadFile(dir.Path() + "/" + shortened + ".ert"), "$ long\r\n");
    // The copy's name has an underscore in place of the blank. No include line may name it,
    // because the simulation would then look for a file that was never copied.
    EXPECT_FALSE(Has(out, "Peak_Rate"));
    EXPECT_TRUE(Has(result.messages, "Error copying Vexl gas rate include file:")) << result.messages;
    // The message has to give both ends of the copy, the source here and the target below, so the
    // user can see which one is in the way.
    EXPECT_TRUE(Has(result.messages, rates + "Peak Rate.grt")) << result.messages;
    EXPECT_TRUE(Has(result.messages, dir.Path() + "/Peak_Rate.grt")) << result.messages;
}

// A rate name is a file name in the user's folder: a folder part or a
// control character is refused as ".." is, before any file is looked at.
TEST_F(Entry, UserRateNamesWithAFolderPartOrControlCharacterAreRefused) {
    const std::string rates = dir.Path() + "/rates/";
    fs::create_directories(rates + "sub");
    // This file really exists, so the refusal of "sub/Rate" has to come from the name itself and
    // not from a failed lookup.
    std::ofstream(rates + "sub/Rate.ert", std::ios::binary) << "$ sub\r\n";
    conversion.userRateFolder = rates.c_str();
    // The fixture text escapes a backslash.
    for (const std::string name : {"sub/Rate", "sub\\\\Rate", "Night\tRate"}) {
        SCOPED_TRACE(name);
        LoadText(SmallBuilding("  ElecUtility = 0\n  ElecRate = 1001:\"" + name + "\"\n"));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        EXPECT_TRUE(Has(result.messages, "ERROR:  Invalid Vexl electric rate file name:  '")) << result.messages;
        EXPECT_FALSE(Has(Output(), "##include"));
        // Only the rates folder and the written input file: the count does not go into subfolders,
        // and a copied rate file would make it three.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
        NorvikStandIn_Clear();
    }
}

// With end-use detail the electric meter carries the exterior lighting and,
// in this order, remote refrigeration and electric hot water; gas hot water
// gets a fuel meter of the project's fuel, also when nothing is electric.
TEST_F(Entry, EnduseMetersListTheirLoadsInOrderUnderTheProjectsFuel) {
    // The places in ModelEnduse switch the loads on: the second exterior lighting, the fifth
    // remote refrigeration, the seventh hot water. Each also needs its own load properties, given
    // after it.
    const std::string loads =
        "  Percent[0] = 100\n  ModelEnduse[0] = 0 1 0 0 1 0 1\n  ELElecLoad = 2.5\n  RRfModelInputs = 4\n"
        "  RFPeakByMonth[0] = 4 4 4 4 4 4 4 4 4 4 4 4\n  DHWModelInputs = 3\n  DHWShape[0] = 1\n"
        "  DHWElecUseByMonth[0] = 50 50 50 50 50 50 50 50 50 50 50 50\n"
        "  DHWGasUseByMonth[0] = 7 7 7 7 7 7 7 7 7 7 7 7\n";
    const std::string gasOnly = "  Percent[0] = 100\n  ModelEnduse[0] = 0 0 0 0 0 0 1\n  DHWModelInputs = 3\n"
                                "  DHWShape[0] = 1\n  DHWGasUseByMonth[0] = 7 7 7 7 7 7 7 7 7 7 7 7\n";
    // Entries at the same place in the three INTERIOR lists belong together, so the order has to
    // agree in all of them. The powers fit the hall's floor of 100 by 50: 4 * 5000 / 1000 = 20,
    // and 50 * 5000 / 672 = 372.02, where 672 is the number of hours in a 28-day month, the one in
    // which equal monthly use gives the highest rate.
    const std::string electric =
        "\"EM1\" = ELEC-METER\r\n   TYPE             = UTILITY\r\n   EXTERIOR-POWER   = 2.5\r\n"
        "   EXTERIOR-SCH     = \"Ext Lighting Sch\"\r\n   EXTERIOR-EU      = EXT-USAGE\r\n"
        "   INTERIOR-POWER   = ( 20, 372.02 )\r\n   INTERIOR-SCH     = ( \"Remote Refrig Sch\", \"DHW Elec Sch\" )\r\n"
        "   INTERIOR-EU      = ( REFRIG-DISPLAY, DOMEST-HOT-WTR )\r\n   ..\r\n\r\n";
    // Equal profiles: the gas one is written under the electric one's name.
    const std::string gasLoad = "   INTERIOR-POWER   = 0.0520833\r\n   INTERIOR-SCH     = \"DHW Elec Sch\"\r\n"
                                "   INTERIOR-EU      = DOMEST-HOT-WTR\r\n   ..\r\n";
    struct Case {
        const char* mainWiz;
        std::vector<std::string> present, absent;
        // Points at a string declared above in this test, so it stays valid through the loop.
        const std::string* shellLoads = nullptr;  // else all of them
    };
    // Fuel 2 gives natural gas, 3 LPG and 4 fuel oil; 9 falls back to natural gas. With the meters
    // switched off, fuel oil still gets a bare FM1 that states its type and carries no loads,
    // while natural gas gets no meter at all. In the gas-only case there is no electric profile to
    // share, so the schedule appears under its own gas name.
    const Case cases[] = {
        {"  FuelType = 2\n",
         {electric + "\"FM1\" = FUEL-METER\r\n   TYPE             = NATURAL-GAS\r\n" + gasLoad + "\r\nMASTER-METERS"},
         {}},
        {"  FuelType = 4\n", {"\"FM1\" = FUEL-METER\r\n   TYPE             = FUEL-OIL\r\n" + gasLoad}, {}},
        {"  FuelType = 9\n", {"\"FM1\" = FUEL-METER\r\n   TYPE             = NATURAL-GAS\r\n" + gasLoad}, {}},
        {"  FuelType = 4\n  WriteToSim_Meters = 0\n",
         {"\"FM1\" = FUEL-METER\r\n   TYPE             = FUEL-OIL\r\n   ..\r\n"},
         {"\" = ELEC-METER", "MASTER-METERS", "INTERIOR-POWER"}},
        {"  FuelType = 2\n  WriteToSim_Meters = 0\n", {}, {"\" = ELEC-METER", "FUEL-METER", "MASTER-METERS"}},
        {"  FuelType = 3\n",
         {"\n\"DHW Gas Sch\" = SCHEDULE-QZ\r\n",
          "\"FM1\" = FUEL-METER\r\n   TYPE             = LPG\r\n   INTERIOR-POWER   = 0.0520833\r\n"
          "   INTERIOR-SCH     = \"DHW Gas Sch\"\r\n   INTERIOR-EU      = DOMEST-HOT-WTR\r\n   ..\r\n\r\nMASTER-METERS"},
         {"\" = ELEC-METER"},
         &gasOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainWiz);
        LoadText(Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n" + std::string(c.mainWiz)),
                          "  Percent[0] = 100\n", c.shellLoads ? *c.shellLoads : loads) +
                 FlatShape("Flat"));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        ExpectPieces(c.mainWiz, out, c.present, c.absent);
        // Natural gas may leave no fuel meter when the meters are off, so this sets only an upper
        // bound; the exact text is checked per case above.
        EXPECT_LE(Count(out, "= FUEL-METER\r\n"), 1u);
        FileCheck check;
        check.Run(out);
        for (const std::string& p : check.problems) ADD_FAILURE() << p;
        NorvikStandIn_Clear();
    }
}

// The occupancy reviews of a compliance project are reported after the file
// is written, Title 24 first; more than 15 spaces give one line instead.
TEST_F(Entry, OccupancyReviewsNameTheSpacesUpToFifteen) {
    // Two activity areas of different schedule types share each space.
    auto mixed = [](std::string text, const std::string& vintage) {
        text = Replaced(text, "  CodeVintage = 2\n", "  CodeVintage = " + vintage + "\n");
        text = Replaced(text, "  ActAreaType[0] = 1\n  ActAreaAbrev[0] = \"Office\"\n  Percent[0] = 100\n",
                        "  ActAreaType[0] = 1 1\n  ActAreaAbrev[0] = \"Office\" \"Store\"\n  Percent[0] = 50 50\n"
                        "  A901SchedType[0] = 1 2\n  AASchedType[0] = 1 2\n");
        return Replaced(text, "    ActAreaPct[0] = 100\n", "    ActAreaPct[0] = 50 50\n");
    };
    // The hall cut into n strips, one space each.
    auto strips = [](std::string text, int n) {
        std::string polygons, perimeter, groups;
        for (int k = 0; k < n; ++k) {
            // With n = 16 the strips are 6.25 wide: strip 0 runs from 0 to 6.25 and strip 1 from
            // 6.25 to 12.5. A strip's right edge and its neighbour's left edge come from the same
            // formula, so they print alike and leave no gap.
            const double a = 100.0 * k / n, b = 100.0 * (k + 1) / n;
            polygons += plat::Format("  POLYGON %d 1  %g 0 %g 0 %g 50 %g 50\n", k, a, b, b, a);
            perimeter += " 1";
            groups += " @ZnGrpWiz:\"Hall Area\"";
        }
        const std::string two = " @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n";
        text = Replaced(text, "  POLYGON 0 1  0 0 50 0 50 50 0 50\n  POLYGON 1 1  50 0 100 0 100 50 50 50\n", polygons);
        text = Replaced(text, "  NumZones = 2\n  ZoneIsPerim[0] = 1 1\n",
                        "  NumZones = " + std::to_string(n) + "\n  ZoneIsPerim[0] =" + perimeter + "\n");
        text = Replaced(text, "  GroundZnGrp[0] =" + two, "  GroundZnGrp[0] =" + groups + "\n");
        return Replaced(text, "  TopAboveZnGrp[0] =" + two, "  TopAboveZnGrp[0] =" + groups + "\n");
    };
    const std::string ashrae = "The following space(s) should be reviewed for appropriate ASHRAE 90.1 occupancy type "
                               "selections:\r\n";
    const std::string title24 =
        "The following space(s) should be reviewed for appropriate Title 24 occupancy type selections:\r\n";
    const std::string allAshrae = "All spaces should be reviewed for appropriate ASHRAE 90.1 occupancy type selections.";
    // Line breaks go between the names and not after the last one, so the result can be matched as
    // one block of the message. The numbers start at 1, as the space names do.
    auto listed = [](int n) {
        std::string names;
        for (int k = 1; k <= n; ++k)
            names += plat::Format("%s                          South Perim Spc (G.S%d)", k > 1 ? "\r\n" : "", k);
        return names;
    };
    struct Case {
        const char* what;
        std::string building;
        std::vector<std::string> inOrder;  // message pieces, in this order
        std::vector<std::string> absent;
    };
    // Fifteen and sixteen stand on either side of the limit. Above it no space name may appear,
    // not even the first few.
    const Case cases[] = {
        {"one space passing", SmallBuilding(), {}, {"should be reviewed"}},
        {"90.1 only", mixed(SmallBuilding(), "2"), {ashrae, listed(2)}, {"Title 24"}},
        {"Title 24, then 90.1", mixed(SmallBuilding(), "0"), {title24, listed(2), ashrae, listed(2)}, {}},
        {"fifteen spaces named", strips(mixed(SmallBuilding(), "2"), 15), {ashrae, listed(15)}, {"All spaces"}},
        {"sixteen spaces", strips(mixed(SmallBuilding(), "2"), 16), {allAshrae}, {"South Perim Spc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadText(c.building);
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        // The Title 24 case lists the same spaces twice. Since the search goes on from the end of
        // the last match, the second list has to be found after the 90.1 heading and cannot be
        // satisfied by the first.
        std::size_t last = 0;
        for (const std::string& piece : c.inOrder) {
            const std::size_t at = result.messages.find(piece, last);
            ASSERT_NE(at, std::string::npos) << piece << "\n" << result.messages;
            last = at + piece.size();
        }
        ExpectPieces(c.what, result.messages, {}, c.absent);
        NorvikStandIn_Clear();
    }
}

// The DX table takes the detailed equipment's two values only when the
// system has a detailed DX abbreviation (type above 10000); the applicability
// table only systems whose MsrApplicable is set.
TEST_F(Entry, CallerTablesTakeDetailedDXValuesAndApplicableSystemsOnly) {
    struct Case {
        const char* what;
        std::string system;
        bool applicable;
        float ratio, flow;
    };
    // Used with type 10001 and with type 10000, so the two cases differ in the type and not in the
    // values present: 10000 itself does not count as detailed.
    const std::string detailed = "  DetDXEquipAbrev[0] = \"Split 5T\"\n  DetDXClSensTotRat[0] = 0.72\n"
                                 "  DetDXCFMPerBTUH[0] = 0.033\n";
    // -1 marks a value that was not taken from detailed equipment.
    const Case cases[] = {
        {"no applicability", "", false, -1.0f, -1.0f},
        {"applicability 0", "  MsrApplicable[0] = 0\n", false, -1.0f, -1.0f},
        {"detailed DX", "  MsrApplicable[0] = 2\n  DetDXEquipType[0] = 10001\n" + detailed, true, 0.72f, 0.033f},
        {"type 10000", "  DetDXEquipType[0] = 10000\n" + detailed, false, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The properties go directly after the object's opening line, so they belong to the system
        // and not to the object that follows.
        LoadText(Replaced(SmallBuilding(), "OBJECT HVACWiz \"Hall Unit\"\n", "OBJECT HVACWiz \"Hall Unit\"\n" + c.system));
        // New tables for each case, so counts and rows cannot carry over. The settings hold plain
        // pointers to them, and both are pointed at the new tables before Run.
        auto applicable = std::make_unique<FmkApplicableSystemTable>();
        auto dx = std::make_unique<FmkSystemDXTable>();
        conversion.applicableSystemTable = applicable.get();
        conversion.systemDXTable = dx.get();
        ASSERT_EQ(Run().result, 1);
        EXPECT_EQ(Count(Output(), "\" = SYSTEM\r\n"), 1u);
        EXPECT_EQ(applicable->count, c.applicable ? 1 : 0);
        if (c.applicable) {
            EXPECT_EQ(applicable->codes[0], 48);
            EXPECT_STREQ(applicable->names[0], "Sys1 (SUM) (G)");
        }
        // The system gets its DX row in every case, also when it is not applicable or has no
        // detailed equipment. The count is asserted first because the checks below read row 0.
        ASSERT_EQ(dx->count, 1);
        EXPECT_FLOAT_EQ(dx->ratios[0], c.ratio);
        EXPECT_FLOAT_EQ(dx->flows[0], c.flow);
        NorvikStandIn_Clear();
    }
}

// The host program as the README runs it: from the source folder, on the
// reference building; it writes what the library writes for the same call.
TEST_F(Entry, HostProgramConvertsTheReferenceBuildingAsTheReadmeShows) {
    const std::string out = dir.Path() + "/reference.inp";
    // The fixture path is relative and is resolved against the working folder given as the second
    // argument; the output path is absolute and does not depend on it.
    const plat::ProcessResult run = plat::RunProcess(
        {WIZARD_CONVERT_PROGRAM, "outside/norvik/fixtures/reference.nvk", out}, SOURCE_ROOT_DIR, 120000);
    // The exit code means something only if the process ran to its end, so this stops the test
    // first.
    ASSERT_TRUE(run.exited) << run.errorText;
    EXPECT_EQ(run.exitCode, 0);
    const std::string written = ReadFile(out);
    FileCheck check;
    check.Run(written);
    for (const std::string& p : check.problems) ADD_FAILURE() << p;

    // The program was given just the two paths. The comparison below therefore also requires that
    // these three folder settings lead to the same text as the ones it chooses itself.
    const std::string folder = kFixtures;
    conversion.windowReportFolder = folder.c_str();
    conversion.userRateFolder = folder.c_str();
    conversion.includeFolder = folder.c_str();
    LoadText(ReadFile(kFixtures + "reference.nvk"));
    ASSERT_EQ(Run().result, 1);
    // Byte for byte, between the program's file and the one the library wrote in this process.
    EXPECT_EQ(written, Output());

    // A wrong call is refused without a file.
    const std::string missing = dir.Path() + "/missing.inp";
    // A single argument is too few. The path is that of the finished output, so only the exit code
    // is checked here.
    const plat::ProcessResult usage = plat::RunProcess({WIZARD_CONVERT_PROGRAM, out}, "", 120000);
    EXPECT_EQ(usage.exitCode, 2);
    const plat::ProcessResult noFixture =
        plat::RunProcess({WIZARD_CONVERT_PROGRAM, dir.Path() + "/none.nvk", missing}, "", 120000);
    EXPECT_EQ(noFixture.exitCode, 2);
    // A fixture that does not exist must be noticed before the output is created, so no empty file
    // may remain.
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
