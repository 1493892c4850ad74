/*
 * Runs whole conversions and checks what they leave behind: the written input file, the files
 * beside it, the messages, the caller's tables and the values written back. A test composes a
 * building text, mostly by swapping lines of a fixture text, hands it to LoadText, converts it
 * with Run or a separately loaded library, and searches the output for exact pieces of text. The
 * loaded text stays for later runs, so LoadText has to come before the conversion it is meant for.
 * The fixture's conversion structure carries paths, folders and table pointers into the run, and
 * what they point to must live until the run is over. HotWater extends the fixture with a building
 * that has a hot water heater.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// The catalog is looked up once per process: a library loaded afresh, as a
// host program that has just loaded it, sees the miss whatever ran before.
TEST_F(Entry, ACatalogMissCreatesNothingAndTheNextCallLooksAgain) {
    // One library object serves both calls below, so the second call meets whatever the miss left
    // in its process state. A new library for the retry would prove nothing about looking again.
    const wizconvert::FreshLibrary library(dir.Path() + "/libFenmark-fresh.so");
    // This test calls the library directly and passes no path as Run can, so the output path is
    // set by hand before the first call.
    conversion.inputFilePath = InputPath();
    LoadText(SmallBuilding() + "UNKNOWN ShellWiz.Daylighting\n");
    const auto missed = library.Convert(conversion);
    // An empty loadError tells a conversion that ran and answered 0 from a library that never
    // loaded, which would leave no output file either.
    EXPECT_EQ(missed.loadError, "");
    EXPECT_EQ(missed.result, 0);
    EXPECT_TRUE(Has(missed.messages, "Error loading the following Norvik IDs:")) << missed.messages;
    EXPECT_FALSE(fs::exists(InputPath()));

    // The same building without the UNKNOWN line. It can convert only if the catalog is asked
    // again; a remembered miss would answer 0 here too.
    LoadText(SmallBuilding());
    const auto retried = library.Convert(conversion);
    EXPECT_EQ(retried.result, 1) << retried.messages;
    EXPECT_TRUE(fs::exists(InputPath()));
}

TEST_F(Entry, SmallBuildingWritesThePhasesInOrderAfterTheProjectCommands) {
    LoadText(SmallBuilding());
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    const std::string out = Output();
    // The project commands must open the output byte for byte. If the output is shorter than the
    // project file, substr returns what there is and the comparison fails without throwing.
    const std::string project = ReadFile(kProject + "compliance.vexl");
    EXPECT_EQ(out.substr(0, project.size()), project);

    // The order of this table is the order under test, so a new phase has to be entered at the
    // place where it is written. No entry is the beginning of its neighbour, which the search
    // below relies on.
    const char* const phases[] = {"\"Baseline Data\" = BASELINE\r\n",
                                  "\"EWall Construction\" = CONSTRUCTION\r\n",
                                  "\"Floor Polygon\" = POLYGON\r\n",
                                  "$ SCHEDULE (space & zone) commands for ShellWiz component 'Hall'\r\n",
                                  "$ SCHEDULE (system) commands for HVACWiz component 'Hall Unit'\r\n",
                                  "$ FLOOR, SPACE... commands for ShellWiz component 'Hall'\r\n",
                                  "\"Ground Flr\" = FLOOR\r\n",
                                  "\"South Perim Spc (G.S1)\" = SPACE\r\n",
                                  "\"South Perim Spc (G.S2)\" = SPACE\r\n",
                                  "$ Activity Area Summary:\r\n",
                                  "MASTER-METERS\r\n",
                                  "END ..\r\nCOMPUTE ..\r\nSTOP ..\r\n"};
    // Each search starts where the previous phrase was found, so a phrase that occurs only earlier
    // in the file counts as missing.
    std::size_t last = 0;
    for (const char* phase : phases) {
        const std::size_t at = out.find(phase, last);
        // This has to stop the test: npos as the next starting point would make the later searches
        // fail as well and hide which phase was lost.
        ASSERT_NE(at, std::string::npos) << phase;
        last = at;
    }
    // After the loop last is the start of the closing phrase, which is 29 bytes long (8 + 12 + 9
    // with the line ends). The size matches only if nothing is written after STOP.
    EXPECT_EQ(out.size(), last + std::strlen(phases[std::size(phases) - 1]));
    // A 90.1 compliance project: each space carries its occupancy summary
    // and the compliance lists of its activity areas.
    EXPECT_EQ(Count(out, "$    Area Sum:   2500.0 SqFt\r\n"), 2u);
    EXPECT_TRUE(Has(out, "   C-901-OCC-TYPE   = ( 0 )\r\n   C-SUB-AREA       = ( 2500 )\r\n   ..\r\n"));
    // The second space starts at x = 50, on no vertex of the floor; the
    // office fills it, so its description gives no share.
    EXPECT_TRUE(Has(out, "\"Space Polygon 2\"\r\n   C-ACTIVITY-DESC  = \"Office\"\r\n   X                = 50\r\n"));
    // This building does not switch EnduseDetails on, so no detail file may appear beside the
    // output. The next two tests switch it on and expect one.
    EXPECT_FALSE(fs::exists(dir.Path() + "/building.xeu"));
}

TEST_F(Entry, EnduseDetailFileHoldsOneRowPerSpace) {
    LoadText(SmallBuilding("  EnduseDetails = 1\n"));
    ASSERT_EQ(Run().result, 1);
    // The file is compared as a whole, so a changed column, number format or line end fails here
    // just as a missing or extra row does.
    EXPECT_EQ(ReadFile(dir.Path() + "/building.xeu"), ReadFile(kTests + "hall.xeu"));
}

TEST_F(Entry, EnduseDetailFileTakesItsExtensionFromTheFileName) {
    LoadText(SmallBuilding("  EnduseDetails = 1\n"));
    // The folder has a dot in its name and the file has none. Cutting the whole path at its last
    // dot would turn site.v2/hall into site.xeu, one folder too high. The folder must exist
    // beforehand, because a missing one aborts the conversion.
    fs::create_directories(dir.Path() + "/site.v2");
    ASSERT_EQ(Run(dir.Path() + "/site.v2/hall").result, 1);
    EXPECT_TRUE(fs::exists(dir.Path() + "/site.v2/hall.xeu"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/site.xeu"));
}

TEST_F(Entry, AbortsAnswerZeroWithTheirMessageAndLeaveAnEarlierFile) {
    const std::string hall = SmallBuilding();
    // The reference to the system goes first; left in place it would name an object that the next
    // line cuts away.
    std::string noHVAC = Replaced(hall, "    AssignedSystem = @HVACWiz:\"Hall Unit\"\n", "");
    // Cuts from the first HVACWiz object to the end of the text, so whatever follows that object
    // in the building is dropped with it.
    noHVAC.resize(noHVAC.find("OBJECT HVACWiz"));
    struct Case {
        const char* what;
        std::string building;
        std::string path;
        std::string message;
    };
    // The first two cases fail on the building's content with a writable path, the third on the
    // path with a sound building. The messages are matched as parts of the whole message text, so
    // other messages beside them do no harm.
    const Case cases[] = {
        {"no shell", ReadFile(kProject + "compliance.nvk") + kMainWiz, InputPath(),
         "Error:  No ShellWiz components exist."},
        {"no system", noHVAC, InputPath(), "Error:  No HVACWiz components exist."},
        {"no folder", hall, dir.Path() + "/missing/building.inp",
         "Error:  Unable to create Vexl input file '" + dir.Path() + "/missing/building.inp'."},
    };
    for (const Case& c : cases) {
        // Written anew for every case, so the check below speaks for this run alone. The temporary
        // stream closes at the end of the statement, and the text is on disk before the conversion
        // starts.
        std::ofstream(InputPath(), std::ios::binary) << "earlier";
        LoadText(c.building);
        const auto result = Run(c.path);
        EXPECT_EQ(result.result, 0) << c.what;
        EXPECT_TRUE(Has(result.messages, c.message)) << c.what << ": " << result.messages;
        // Holds only if the missing shell or system is noticed before the output is opened for
        // writing, since opening would already have emptied the earlier file.
        EXPECT_EQ(ReadFile(InputPath()), "earlier") << c.what;
    }
}

TEST_F(Entry, ProjectAffixesLongerThanFourCharactersAreReportedOnce) {
    // The prefix has 3 characters and the suffix 2, together 5, one more than the four allowed.
    LoadText(Replaced(SmallBuilding(), "  SimvraVersion = 2\n", "  SimvraVersion = 2\n  CompNamePfxSfx[0] = \"ABC\" \"DE\"\n"));
    const auto result = Run();
    EXPECT_EQ(result.result, 1);
    // The building has many named components that all take the affixes, yet the warning belongs to
    // the project and may appear a single time.
    EXPECT_EQ(Count(result.messages, "Warning:  The sum of the lengths of the component name prefix and"), 1u)
        << result.messages;
    // The warning changes nothing in the names: prefix, own name and suffix are still joined in
    // full.
    EXPECT_TRUE(Has(Output(), "\"ABCGround FlrDE\" = FLOOR"));
}

// Meters and reports by the switches and MainWiz values.
TEST_F(Entry, MetersAndReportCommandsFollowTheirSwitches) {
    struct Case {
        const char* mainWiz;
        // Both lists are searched in the output of the same run: each text in present must occur,
        // none in absent may.
        std::vector<std::string> present, absent;
    };
    // Many expected texts run on into the line that follows, so they fix the order of neighbouring
    // commands as well as their content; PLANT-REPORT, for example, must come directly after the
    // block with HOURLY-DATA-SAVE. The last two cases differ in the report format: 3 writes no
    // HOURLY-DATA-SAVE, 1 writes it as BINARY.
    const Case cases[] = {
        {"  WriteToSim_Meters = 1\n",
         {"MASTER-METERS\r\n   MSTR-ELEC-METER = EM1\r\n   MSTR-FUEL-METER = FM1\r\n   ..\r\n\r\n"},
         {"= ELEC-METER", "= FUEL-METER", "LOADS-REPORT"}},
        {"  WriteToSim_Meters = 0\n  FuelType = 4\n",
         {"\"FM1\" = FUEL-METER\r\n   TYPE             = FUEL-OIL\r\n   ..\r\n\r\n"},
         {"MASTER-METERS"}},
        {"  WriteToSim_NHrlyRpts = 1\n  HrlyRptFormat = 3\n",
         {"LOADS-REPORT\r\n   VERIFICATION    =(ALL-VERIFICATION)\r\n   SUMMARY         =(ALL-SUMMARY)\r\n   ..\r\n"
          "SYSTEMS-REPORT\r\n",
          "ECONOMICS-REPORT\r\n   VERIFICATION    =(ALL-VERIFICATION)\r\n   SUMMARY         =(ALL-SUMMARY)\r\n   "
          "..\r\n\r\nEND ..\r\n"},
         {"HOURLY-DATA-SAVE"}},
        {"  WriteToSim_NHrlyRpts = 1\n  HrlyRptFormat = 1\n  WriteToSim_HrlyRpts = 1\n  HrlyRptOption = 1\n",
         {"   HOURLY-DATA-SAVE = BINARY\r\n   ..\r\nPLANT-REPORT",
          "\"Hourly Report\" = HOURLY-REPORT\r\n   LIBRARY-ENTRY \"Hourly Report\"\r\n   ..\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        LoadText(SmallBuilding(c.mainWiz));
        ASSERT_EQ(Run().result, 1) << c.mainWiz;
        const std::string out = Output();
        for (const std::string& p : c.present) EXPECT_TRUE(Has(out, p)) << c.mainWiz << p;
        for (const std::string& a : c.absent) EXPECT_FALSE(Has(out, a)) << c.mainWiz << a;
    }
}

TEST_F(Entry, ExteriorLightingOfTheShellsIsScheduledAndMeteredWithEnduseDetail) {
    // The Percent line is merely the place to insert the shell's exterior lighting: the text found
    // is put back with the new lines behind it.
    LoadText(Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n  WriteToSim_Meters = 1\n"),
                      "  Percent[0] = 100\n", "  Percent[0] = 100\n  ModelEnduse[0] = 0 1\n  ELElecLoad = 2.5\n"));
    ASSERT_EQ(Run().result, 1);
    const std::string out = Output();
    const std::size_t schedule = out.find("\"Ext Lighting Sch\" = SCHEDULE-QZ\r\n");
    const std::size_t meter = out.find("\"EM1\" = ELEC-METER\r\n   TYPE             = UTILITY\r\n"
                                       "   EXTERIOR-POWER   = 2.5\r\n   EXTERIOR-SCH     = \"Ext Lighting Sch\"\r\n"
                                       "   EXTERIOR-EU      = EXT-USAGE\r\n   ..\r\n");
    // Both positions are asserted before they are compared. npos is the largest size_t, so a
    // missing meter would otherwise pass as standing after the schedule.
    ASSERT_NE(schedule, std::string::npos);
    ASSERT_NE(meter, std::string::npos);
    // The meter names the schedule in EXTERIOR-SCH, and a name has to be defined before a command
    // refers to it.
    EXPECT_LT(schedule, meter);
}

// The user's own rate files: copied beside the input file and included, or
// refused with a message; the conversion goes on.
TEST_F(Entry, UserRateFilesAreCopiedAndIncludedOrRefused) {
    const std::string rates = dir.Path() + "/rates/";
    fs::create_directories(rates);
    std::ofstream(rates + "My Rate.ert", std::ios::binary) << "$ my rate\r\n";
    // A second file of the same name, one level above the rate folder. It is exactly what "../My
    // Rate" would reach from rates/, and its different text shows which of the two was copied.
    std::ofstream(dir.Path() + "/My Rate.ert", std::ios::binary) << "$ beside the folder\r\n";
    // The conversion gets a pointer into the string rates, which therefore stays a named local
    // until the last Run of this test.
    conversion.userRateFolder = rates.c_str();
    struct Case {
        const char* mainWiz;
        const char* include;  // expected "##include" line, or null
        const char* message;  // expected message, or null
    };
    // A rate is given as a code and a name; the name plus .ert is looked up in the rate folder,
    // and the copy has its blank turned into an underscore, so "My Rate" is included as
    // My_Rate.ert. With ElecUtility 9999 the same rate is ignored without a message. In the gas
    // case the .ert file exists, but a file for the electric rate does not answer for a gas rate.
    const Case cases[] = {
        {"  ElecUtility = 0\n  ElecRate = 1001:\"My Rate\"\n", "##include My_Rate.ert\r\n\r\n", nullptr},
        {"  ElecUtility = 9999\n  ElecRate = 1001:\"My Rate\"\n", nullptr, nullptr},
        {"  ElecUtility = 0\n  ElecRate = 1001:\"../My Rate\"\n", nullptr,
         "ERROR:  Invalid Vexl electric rate file name:  '../My Rate'"},
        {"  ElecUtility = 0\n  ElecRate = 1001:\"Their Rate\"\n", nullptr,
         "The following user-specified Vexl electric rate file does not exist:"},
        {"  ElecUtility = 0\n  ElecRate = 1001:\"\"\n", nullptr, "No Vexl electric rate file (*.ert) specified!"},
        {"  GasUtility = 0\n  GasRate = 1002:\"My Rate\"\n", nullptr,
         "The following user-specified Vexl gas rate file does not exist:"},
    };
    for (const Case& c : cases) {
        // The first case leaves a copy that would make the later cases look as if they had copied
        // a refused file. Removing a file that is not there is no error for fs::remove.
        fs::remove(dir.Path() + "/My_Rate.ert");
        // ElecUtility and GasUtility are given in kMainWiz; a second value
        // for the same property replaces it.
        LoadText(SmallBuilding(c.mainWiz));
        const auto result = Run();
        EXPECT_EQ(result.result, 1) << c.mainWiz;
        const std::string out = Output();
        // Counting instead of searching also catches a second include, such as one for the gas
        // rate beside the electric one.
        EXPECT_EQ(Count(out, "##include"), c.include ? 1u : 0u) << c.mainWiz;
        if (c.include) {
            EXPECT_TRUE(Has(out, c.include)) << c.mainWiz;
            // The text must be that of the file in the rate folder, not of the one beside the
            // output.
            EXPECT_EQ(ReadFile(dir.Path() + "/My_Rate.ert"), "$ my rate\r\n");
        } else {
            EXPECT_FALSE(fs::exists(dir.Path() + "/My_Rate.ert")) << c.mainWiz;
        }
        if (c.message) {
            EXPECT_TRUE(Has(result.messages, c.message)) << c.mainWiz << result.messages;
        }
        // Neither an included nor a refused user file is made up for by a rate the converter
        // writes itself.
        EXPECT_FALSE(Has(out, "UTILITY-RATE")) << c.mainWiz;
    }
}

TEST_F(Entry, IncludeFilesGoBetweenThePhasesAndAMissingOneIsReported) {
    const std::string includes = dir.Path() + "/includes/";
    fs::create_directories(includes);
    // Two of the three files named by the building are created; lost.inc is not, and that is what
    // brings up the error message while the conversion still answers 1.
    std::ofstream(includes + "pre-hvac.inc", std::ios::binary) << "$ before the systems\r\n";
    std::ofstream(includes + "others.inc", std::ios::binary) << "$ beside the file\r\n";
    conversion.includeFolder = includes.c_str();
    LoadText(SmallBuilding("  VexlInc_PreHVAC[0] = \"pre-hvac.inc\"\n  VexlInc_PostHVAC[0] = \"lost.inc\"\n"
                           "  VexlInc_Others[0] = \"others.inc\"\n"));
    const auto result = Run();
    EXPECT_EQ(result.result, 1);
    EXPECT_TRUE(Has(result.messages, "ERROR:  Vexl include file not found:")) << result.messages;
    const std::string out = Output();
    const std::size_t include = out.find("##include pre-hvac.inc");
    ASSERT_NE(include, std::string::npos);
    // The include has to land after the meters and before the first system. Texts of both
    // neighbours are searched, since the position is what the PreHVAC group stands for.
    EXPECT_LT(out.find("MASTER-METERS"), include);
    EXPECT_LT(include, out.find("= SYSTEM\r\n"));
    // The last group is copied beside the input file, not included.
    EXPECT_FALSE(Has(out, "others.inc"));
    // Being copied, the file must arrive with its bytes unchanged, line ends included.
    EXPECT_EQ(ReadFile(dir.Path() + "/others.inc"), "$ beside the file\r\n");
}

TEST_F(Entry, AnUnreadUtilityWritesNoRateOfThatKindAndSaysSoOnce) {
    // Dropping the line leaves ElecUtility unset, which differs from the value 9999 it had: that
    // value chooses no rate silently, while an unset one is worth a warning.
    LoadText(Replaced(SmallBuilding(), "  ElecUtility = 9999\n", ""));
    const auto result = Run();
    EXPECT_EQ(result.result, 1);
    EXPECT_EQ(Count(result.messages, "Warning:  MainWiz ElecUtility is not set; no electric utility rate is written."),
              1u);
    // GasUtility is still given in the building, so the warning must not spread to the kind that
    // was read.
    EXPECT_EQ(Count(result.messages, "GasUtility"), 0u);
}

TEST_F(Entry, AShellWithoutActivityAreaFloorAreaShowsZeroPercent) {
    // Without its percentage the only activity area has no floor area, and the total the share is
    // taken of is zero. The share must come out as 0.0 and not as the nan that dividing zero by
    // zero gives.
    LoadText(Replaced(SmallBuilding(), "  Percent[0] = 100\n", ""));
    ASSERT_EQ(Run().result, 1);
    const std::string out = Output();
    EXPECT_TRUE(Has(out, "$    ActArea 1:   0.0% of Bldg, or      0 SqFt\r\n")) << out;
    EXPECT_FALSE(Has(out, "nan"));
}

TEST_F(Entry, WholeBuildingsReferToNamesDefinedBeforeAndEndEveryCommand) {
    const std::pair<const char*, std::string> buildings[] = {
        {"reference", ReadFile(kFixtures + "reference.nvk")},
        {"reference with end-use detail",
         Replaced(ReadFile(kFixtures + "reference.nvk"), "  EnduseDetails = 0\n", "  EnduseDetails = 1\n")},
        {"three shells", ThreeShells()},
    };
    // Switches are added behind the WizardType line, which is put back first; the building is
    // otherwise the plain three-shell one.
    const std::string threeShellsDetail =
        Replaced(buildings[2].second, "  WizardType = 1\n", "  WizardType = 1\n  EnduseDetails = 1\n  NumSeasons = 1\n");
    // The office with an attic over its top floor and crawl spaces under its
    // ground floor, both floors served, its system one per zone: the HVAC section's ZONEs name
    // the attic, crawl and roof spaces, which must be written first.
    const std::string threeShellsAttic = Replaced(
        Replaced(Replaced(buildings[2].second, "  HasAttic = 0\n",
                          "  HasAttic = 1\n  AFlrConsNumLayers = 0\n  AFlrConsRValue[0] = 4\n"), "  ModelCrawlSpaces = 0\n",
                 "  ModelCrawlSpaces = 1\n  CrawlSpaceCons[0] = \"Crawl Ceiling\"\n"
                 "  CrawlSpaceCons[1] = \"Crawl Floor\"\n  CrawlSpaceCons[2] = \"Crawl Wall\"\n"),
        "  SystemPerWhat[0] = 1\n", "  SystemPerWhat[0] = 0\n");
    // The ground floor line of the office names this one group five times. The list is built here
    // because the replaced text has to match that line exactly, and the same five references then
    // serve the floor above as TopAboveZnGrp.
    const std::string officeFloor = "@ZnGrpWiz:\"Office Floor\"";
    const std::string officeGroups = officeFloor + " " + officeFloor + " " + officeFloor + " " + officeFloor + " " + officeFloor;
    const std::string threeShellsAtticServed =
        Replaced(threeShellsAttic, "  GroundZnGrp[0] = " + officeGroups + "\n",
                 "  GroundZnGrp[0] = " + officeGroups + "\n  TopAboveZnGrp[0] = " + officeGroups + "\n");
    // The annex's second room reaches through two levels under a plenum of
    // its own, its first room through one without: the HVAC section's
    // "ML Zn"/"ML PlZn" ZONEs name "ML Spc"/"ML Plnm" SPACEs.
    // Crawl spaces under every shell: the first room's "ML CrS" too.
    const std::string threeShellsMultiLevel =
        Replaced(Replaced(std::regex_replace(buildings[2].second, std::regex("  ModelCrawlSpaces = 0\n"),
                                             "  ModelCrawlSpaces = 1\n  CrawlSpaceCons[0] = \"Crawl Ceiling\"\n"
                                             "  CrawlSpaceCons[1] = \"Crawl Floor\"\n  CrawlSpaceCons[2] = \"Crawl Wall\"\n"), "  POLYGON 1 0  20 0 40 0 40 30 20 30\n",
                          "  POLYGON 1 0 ML 0 24 3  20 0 40 0 40 30 20 30\n"),
                 "  POLYGON 0 0  0 0 20 0 20 30 0 30\n", "  POLYGON 0 0 ML 0 20 0  0 0 20 0 20 30 0 30\n");
    // The label is for messages only. The special checks further down pick their building by
    // comparing the text, so they keep working if a label changes.
    for (const auto& [what, text] :
         {buildings[0], buildings[1], buildings[2],
          std::pair<const char*, std::string>{"three shells with end-use detail", threeShellsDetail},
          std::pair<const char*, std::string>{"three shells with attic and crawl spaces", threeShellsAtticServed},
          std::pair<const char*, std::string>{"three shells with multi-level spaces", threeShellsMultiLevel}}) {
        LoadText(text);
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << what << result.messages;
        // A new check for every building: names defined by one output must not count as defined in
        // the next.
        FileCheck check;
        check.Run(Output());
        // A non-fatal failure per problem, so one run lists everything wrong with a building and
        // the remaining buildings are still converted.
        for (const std::string& p : check.problems) ADD_FAILURE() << what << ": " << p;
        if (text == threeShellsAtticServed) {
            // The ZONEs do name them (the check above found them defined).
            for (const char* kind : {"Attc", "CrS", "Roof Space 1"})
                EXPECT_TRUE(std::regex_search(Output(), std::regex(std::string("\n   SPACE *= \"[^\"]*") + kind)))
                    << what << ": " << kind;
            // An attic has walls of its own, written after its SPACE, and
            // meets the roof zone over it through its top.
            const std::string out = Output();
            // The expression needs a name of its own, because the iterators below keep a pointer
            // to it; the same goes for out, into which their matches point.
            const std::regex attic("\n\"([^\"]*Attc[^\"]*)\" = SPACE\r\n");
            int attics = 0;
            for (auto it = std::sregex_iterator(out.begin(), out.end(), attic); it != std::sregex_iterator(); ++it) {
                ++attics;
                const std::string name = (*it)[1];
                // The attic's own part begins behind its SPACE line and ends at the next SPACE
                // header, or at the end of the file for the last one. With a header at 100 of
                // length 30 and the next at 900, body is 130 and 770 characters are taken. The
                // walls of another space therefore cannot satisfy the checks.
                const std::size_t body = static_cast<std::size_t>(it->position(0) + it->length(0));
                const std::size_t next = out.find(" = SPACE\r\n", body);
                const std::string own = out.substr(body, next == std::string::npos ? std::string::npos : next - body);
                // Its walls between attics face the neighbouring attics.
                EXPECT_TRUE(std::regex_search(own, std::regex("Wall \\([^\"]*\" = INTERIOR-WALL\r\n(   [^\r]*\r\n)*?"
                                                              "   NEXT-TO *= \"[^\"]*Attc")))
                    << name;
                // The middle of the pattern steps over indented lines only. The next command
                // starts with a quote in the first column, so the NEXT-TO found must belong to
                // this same wall.
                EXPECT_TRUE(std::regex_search(own, std::regex("\"UnderRf[^\"]*\" = INTERIOR-WALL\r\n(   [^\r]*\r\n)*?"
                                                              "   NEXT-TO *= \"Roof Space 1\""))) << name;
            }
            // With no attic in the output the loop would check nothing and the test would pass.
            EXPECT_GT(attics, 0);
        }
        if (text == threeShellsMultiLevel) {
            const std::string out = Output();
            // Every ZONE's SPACE is written before it (the check above); here
            // the three multi-level spaces are numbered before the ordinary
            // ones, the plenum right after its space, above it, and unloaded.
            std::vector<std::string> spaces;
            // Group 1 is the name, group 2 tells space from plenum, and group 3 takes the indented
            // lines that form the body. Crawl spaces named "ML CrS" do not match and are looked
            // for separately.
            const std::regex space("\n\"([^\"]*ML (Spc|Plnm)[^\"]*)\" = SPACE\r\n((   [^\r]*\r\n)*)");
            EXPECT_TRUE(std::regex_search(out, std::regex("\n\"[^\"]*ML CrS[^\"]*\" = SPACE"))) << what;
            for (auto it = std::sregex_iterator(out.begin(), out.end(), space); it != std::sregex_iterator(); ++it)
                spaces.push_back((*it)[1].str() + "|" + (*it)[3].str());
            // Stops here on any other number, as the lines below index the list. The matches come
            // in file order, so the index is the order in which the spaces were written.
            ASSERT_EQ(spaces.size(), 3u) << what;
            EXPECT_TRUE(std::regex_search(spaces[0], std::regex("ML Spc"))) << spaces[0];
            // From the polygon line "ML 0 20 0" of the first room: 20 high and, with 0 at the end,
            // no plenum.
            EXPECT_TRUE(std::regex_search(spaces[0], std::regex("HEIGHT *= 20"))) << spaces[0];
            EXPECT_TRUE(std::regex_search(spaces[1], std::regex("ML Spc"))) << spaces[1];
            // From "ML 0 24 3" of the second room: the space is 24 high and has a plenum over it.
            EXPECT_TRUE(std::regex_search(spaces[1], std::regex("HEIGHT *= 24"))) << spaces[1];
            EXPECT_TRUE(std::regex_search(spaces[1], std::regex("LIGHTING-W/AREA"))) << spaces[1];
            EXPECT_TRUE(std::regex_search(spaces[2], std::regex("ML Plnm"))) << spaces[2];
            EXPECT_TRUE(std::regex_search(spaces[2], std::regex("ZONE-TYPE *= PLENUM"))) << spaces[2];
            // The plenum starts where its space ends: a space of height 24 puts it at Z 24.
            EXPECT_TRUE(std::regex_search(spaces[2], std::regex("Z *= 24"))) << spaces[2];
            // The space below carries a lighting load; the plenum must not repeat it, or the load
            // would be counted for both.
            EXPECT_FALSE(std::regex_search(spaces[2], std::regex("LIGHTING-W/AREA"))) << spaces[2];
            for (const char* zone : {"ML Zn", "ML PlZn", "ML CrZ"})
                EXPECT_TRUE(std::regex_search(out, std::regex(std::string("\n\"[^\"]*") + zone + "[^\"]*\" = ZONE")))
                    << zone;
        }
        // Names over the limit are written all the same, but every one that the check finds must
        // be reported by name.
        for (const std::string& name : check.longNames)
            EXPECT_TRUE(Has(result.messages, "component name '" + name + "' exceeds the maximum of 32 characters."))
                << what << ": " << name;
    }
}

TEST_F(Entry, AZoneGroupsGasEndUsesShareOneScheduleOrUseTheirOwn) {
    // Misc and cooking gas: mixed into "MscCook Gas"; misc gas alone: the
    // misc schedule itself.
    const std::string detail =
        Replaced(ReadFile(kFixtures + "reference.nvk"), "  EnduseDetails = 0\n", "  EnduseDetails = 1\n");
    // The two intensities are chosen to differ, so that 0.5 and 0.8 can be told apart in the
    // C-SUB-SRC-BTUH list checked below.
    const std::string gas = "OBJECT ShellWiz \"Office Shell\"\n  ModelEnduse[3] = 1\n  ModelEnduse[5] = 1\n"
                            "  MiscDivGIntens[0] = 0.5\n  CEDivGIntens[0] = 0.8\n  CEIsKitchenArea[0] = 1\n";
    LoadText(Replaced(detail, "OBJECT ShellWiz \"Office Shell\"\n", gas));
    auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    // The match m keeps iterators into this string, and m[1] is read after the search, so the
    // output is held in a variable.
    const std::string out = Output();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("\n\"([^\"]*MscCook Gas[^\"]*)\" = SCHEDULE")))
        << result.messages;
    // The SPACE burns it at the space's rate.
    EXPECT_TRUE(Has(out, "   SOURCE-TYPE      = GAS\r\n")) << out;
    // Compares with the name captured from the SCHEDULE command, so the SPACE must refer to the
    // very schedule that was written, whatever its name has around "MscCook Gas".
    EXPECT_TRUE(Has(out, "   SOURCE-SCHEDULE  = \"" + m[1].str() + "\"\r\n")) << out;
    EXPECT_TRUE(Has(out, "   C-SUB-SRC-BTUH   = ( 0.5, 0.8, 0 )\r\n")) << out;
    FileCheck check;
    check.Run(Output());
    for (const std::string& p : check.problems) ADD_FAILURE() << p;

    // Starts again from the unchanged detail building, so cooking gas is off and only the misc
    // intensity is left.
    LoadText(Replaced(detail, "OBJECT ShellWiz \"Office Shell\"\n",
                      "OBJECT ShellWiz \"Office Shell\"\n  ModelEnduse[5] = 1\n  MiscDivGIntens[0] = 0.5\n"));
    result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    // One use needs no mix, and therefore no schedule with " Gas" in its name may be written.
    EXPECT_FALSE(Has(Output(), " Gas")) << Output();
}

TEST_F(Entry, ProcessAndOfficeElectricityShareTheOtherEquipmentSchedule) {
    // No air compressors: the mix is named after the first use missing.
    const std::string detail =
        Replaced(ReadFile(kFixtures + "reference.nvk"), "  EnduseDetails = 0\n", "  EnduseDetails = 1\n");
    // Two uses that end up in the same equipment entry, with 0.7 and 0.3 as their intensities.
    LoadText(Replaced(detail, "OBJECT ShellWiz \"Office Shell\"\n",
                      "OBJECT ShellWiz \"Office Shell\"\n  ModelEnduse[2] = 1\n  ModelEnduse[10] = 1\n"
                      "  OEElecIntens[0] = 0.7\n  PrcDivEIntens[0] = 0.3\n"));
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    const std::string out = Output();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("\n\"([^\"]*MtrPrOE Elc[^\"]*)\" = SCHEDULE"))) << out;
    // The fifth entry is the sum of both uses, 0.7 + 0.3 = 1; the four before it stay zero.
    EXPECT_TRUE(Has(out, "   EQUIPMENT-W/AREA = ( 0, 0, 0, 0, 1 )\r\n")) << out;
    EXPECT_TRUE(Has(out, "\"" + m[1].str() + "\" )\r\n")) << out;  // the last EQUIP-SCHEDULE entry
}

TEST_F(Entry, ASpaceOfMixedActivitiesIsDescribedByTheLargestWithItsShare) {
    std::string text = ReadFile(kFixtures + "reference.nvk");
    // Both areas have the same type 1 and differ in name and share alone, so they must be kept
    // apart by more than their type.
    text = Replaced(text, "  ActAreaType[0] = 1\n  ActAreaAbrev[0] = \"Office\"\n  Percent[0] = 100\n",
                    "  ActAreaType[0] = 1 1\n  ActAreaAbrev[0] = \"Office\" \"Lobby\"\n  Percent[0] = 60 40\n");
    // The zone group gets the shares 60 and 40 as well. Office is the larger, which gives "Office
    // (60%)"; a space filled by one activity shows no share.
    LoadText(Replaced(text, "    ActAreaPct[0] = 100\n", "    ActAreaPct[0] = 60 40\n"));
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    EXPECT_TRUE(Has(Output(), "   C-ACTIVITY-DESC  = \"Office (60%)\"\r\n")) << Output();
}

TEST_F(Entry, CallerTablesTakeOneEntryPerSystemWrittenWhileThereIsRoom) {
    LoadText(Replaced(SmallBuilding(), "OBJECT HVACWiz \"Hall Unit\"\n",
                      "OBJECT HVACWiz \"Hall Unit\"\n  MsrApplicable[0] = 1\n"));
    // make_unique fills both tables with zeros, so what is found in them later was put there
    // either by this test or by the conversion.
    auto applicable = std::make_unique<FmkApplicableSystemTable>();
    auto dx = std::make_unique<FmkSystemDXTable>();
    // The tables arrive with one entry of the host in use. The conversion has to append behind it
    // and add to count, not start again from 0.
    applicable->count = 1;
    applicable->codes[0] = 7;
    std::strcpy(applicable->names[0], "Host Entry");
    dx->count = 1;
    dx->ratios[0] = 0.75f;
    dx->flows[0] = 0.04f;
    // The conversion borrows the tables; the two unique_ptrs keep owning them.
    conversion.applicableSystemTable = applicable.get();
    conversion.systemDXTable = dx.get();
    ASSERT_EQ(Run().result, 1);

    std::vector<std::string> systems;
    const std::regex system("\"([^\"]*)\" = SYSTEM\r\n");
    const std::string out = Output();
    for (auto m = std::sregex_iterator(out.begin(), out.end(), system); m != std::sregex_iterator(); ++m)
        systems.push_back((*m)[1]);
    // With no system found, the counts would be expected to stay at 1 and the loop below would
    // compare nothing.
    ASSERT_FALSE(systems.empty());
    const int n = static_cast<int>(systems.size());
    EXPECT_EQ(applicable->count, 1 + n);
    EXPECT_EQ(applicable->codes[0], 7);
    EXPECT_STREQ(applicable->names[0], "Host Entry");
    EXPECT_EQ(dx->count, 1 + n);
    EXPECT_EQ(dx->ratios[0], 0.75f);
    // Entry 1 + i belongs to the system written at place i, so the tables follow the order of the
    // SYSTEM commands in the file.
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(applicable->codes[1 + i], 48);
        EXPECT_EQ(applicable->names[1 + i], systems[static_cast<std::size_t>(i)]);
        EXPECT_EQ(dx->ratios[1 + i], -1.0f);
        EXPECT_EQ(dx->flows[1 + i], -1.0f);
    }

    // Full tables take no more; null ones are skipped.
    applicable->count = 1024;
    dx->count = 2048;
    // The building loaded at the start is converted again. Its systems find no room, and count
    // must stay at the table size instead of running past the arrays.
    ASSERT_EQ(Run().result, 1);
    EXPECT_EQ(applicable->count, 1024);
    EXPECT_EQ(dx->count, 2048);
    // Setting the pointers to null tests that they are optional, and it also leaves the fixture
    // without pointers to tables that end with this test.
    conversion.applicableSystemTable = nullptr;
    conversion.systemDXTable = nullptr;
    EXPECT_EQ(Run().result, 1);
}


}  // namespace

// Hot water with end-use detail: the equipment profiles follow the shell's
// share of the project's occupancy when a heater serves that side, and the
// heater's pumps run on the time clock of the system it names.
class HotWater : public Entry {
protected:
    // The shell lines go in behind the defaults set here, and the heater lines behind the whole
    // text. A later value for a property replaces an earlier one, so a case can override a
    // default. The heater lines continue whatever object comes last, so hot-water.nvk has to end
    // with the one they are meant for.
    std::string Building(const std::string& shell, const std::string& heater = "") {
        // The project's occupancies are 20 on the non-residential and 8 on the residential side.
        // The cases give the shell's own values in the same places.
        std::string text = SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n  DHWEquipOccup[0] = 0 20 8\n");
        text = Replaced(text, "OBJECT ShellWiz \"Hall\"\n",
                        "OBJECT ShellWiz \"Hall\"\n  ModelEnduse[6] = 1\n  DHWModelInputs = 5\n  DHWShape[0] = 1\n" +
                            shell);
        // Equal profiles would be written once under the first name.
        text = Replaced(text, "  PreventDupComps = 1\n  BldgAzimuth", "  PreventDupComps = 0\n  BldgAzimuth");
        return text + ReadFile(kTests + "hot-water.nvk") + heater;
    }
};

TEST_F(HotWater, EquipmentProfilesNeedAHeaterOnTheirSideAndAShareOfTheProject) {
    // A shell occupancy of 10 and 4 against the project's 20 and 8 is a share of one half on both
    // sides. The pair 0.004 and 0.005 brackets the fraction below which the heater counts as
    // serving space heating alone; then neither profile is written, on either side.
    struct Case {
        const char* name;
        std::string shell, heater;
        bool nonResidential, residential;
    } cases[] = {
        {"both sides", "  DHWEquipOccup[0] = 0 10 4\n", "", true, true},
        {"no residential occupancy", "  DHWEquipOccup[0] = 0 10 0\n", "", true, false},
        // 20.5 is at most the project's 20 plus 0.5; 9 is more than 8.5.
        {"above the project", "  DHWEquipOccup[0] = 0 20.5 9\n", "", true, false},
        {"heater all for space heating", "  DHWEquipOccup[0] = 0 10 4\n",
         "  NonResDHWSpcHtSrc = 1\n  DHWNonSpcHtFrac = 0.004\n", false, false},
        {"heater partly for space heating", "  DHWEquipOccup[0] = 0 10 4\n",
         "  NonResDHWSpcHtSrc = 1\n  DHWNonSpcHtFrac = 0.005\n", true, true},
        {"no residential use", "  DHWEquipOccup[0] = 0 10 4\n", "  ResDHWUsage = 0\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadText(Building(c.shell, c.heater));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        // Tested against a flag instead of mere presence, so a profile written without need fails
        // as much as a missing one.
        EXPECT_EQ(Has(out, "\"DHW Eqp NRes Sch\" = SCHEDULE-QZ\r\n"), c.nonResidential) << out;
        EXPECT_EQ(Has(out, "\"DHW Eqp Res Sch\" = SCHEDULE-QZ\r\n"), c.residential);
        EXPECT_FALSE(Has(out, "nan"));
        EXPECT_FALSE(Has(result.messages, "Unknown DHW modeling setting")) << result.messages;
        NorvikStandIn_Clear();
    }
}

TEST_F(HotWater, PumpsOnTheSystemsTimeClockGetItsPumpScheduleWrittenBack) {
    // An empty schedule means that no pump schedule is expected anywhere in the output.
    struct Case {
        const char* name;
        std::string heater, schedule;
        bool nonResidential, residential;
    } cases[] = {
        {"both sides", "", "Res/NRes DHW Pump", true, true},
        {"residential on its own clock", "  ResDHWPumpTimeclock = 0\n", "NRes DHW Pump", true, false},
        {"no non-residential fuel", "  DHWFuel = 0\n", "Res DHW Pump", false, true},
        {"no use on either side", "  DHWUsage = 0\n  ResDHWUsage = 0\n", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadText(Building("", c.heater));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        const std::string writeBacks = NorvikStandIn_WriteBacks();
        // The opening quote is part of the search: without it "Res DHW Pump Sch" would also be
        // found inside "NRes DHW Pump Sch".
        const std::string quoted = "\"" + c.schedule + " Sch\"";
        EXPECT_EQ(Has(out, "\n" + quoted + " = SCHEDULE"), !c.schedule.empty()) << out;
        // Looks for a pump schedule of any name. This carries the last case, where the quoted name
        // has no schedule in it to search for.
        EXPECT_EQ(Has(out, "DHW Pump Sch\" = SCHEDULE"), !c.schedule.empty());
        // Index 0 is the non-residential and index 1 the residential side. When both run on the
        // system's clock they share one schedule, and the same name is written back to both
        // places.
        EXPECT_EQ(Has(writeBacks, "HVACWiz VexlDHWPumpSchName[0] 0 7 " + quoted), c.nonResidential) << writeBacks;
        EXPECT_EQ(Has(writeBacks, "HVACWiz VexlDHWPumpSchName[1] 0 7 " + quoted), c.residential) << writeBacks;
        // What this case wrote back must not be found by the next one, which may expect nothing
        // there.
        NorvikStandIn_Clear();
    }
}

// With end-use detail the equipment keywords are lists by end use: only the
// electric uses return heat, only self-contained refrigeration follows the
// shell's power curve when its rated temperature is sound.
TEST_F(Entry, DetailedEquipmentListsSetOnlyTheirOwnEntry) {
    struct Case {
        const char* name;
        std::string shell;
        const char* ratedList;  // null: no curve
    } cases[] = {
        {"curve", "  SCRElecIntens[0] = 0.4\n  SCRPwrFTRatedTemp = 75\n", "( &D, &D, &D, 75 )"},
        {"rated 100", "  SCRElecIntens[0] = 0.4\n  SCRPwrFTRatedTemp = 100\n", "( &D, &D, &D, 100 )"},
        {"rated above 100", "  SCRElecIntens[0] = 0.4\n  SCRPwrFTRatedTemp = 101\n", nullptr},
        {"no rated temperature", "  SCRElecIntens[0] = 0.4\n  SCRPwrFTRatedTemp = 0\n", nullptr},
        {"no refrigeration", "  SCRElecIntens[0] = 0\n  SCRPwrFTRatedTemp = 75\n", nullptr},
        // The curve is a code with its name: a name without a code is none.
        {"curve code 0", "  SCRElecIntens[0] = 0.4\n  SCRPwrFTRatedTemp = 75\n  SCRPwrFTCurve = 0:\"Case Curve\"\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The curve with code 3 comes before the lines of the case, so the case with curve code 0
        // replaces it. A rated temperature of 100 is still accepted, while 101 and 0 leave the
        // curve out.
        std::string text = Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n"), "OBJECT ShellWiz \"Hall\"\n",
                                    "OBJECT ShellWiz \"Hall\"\n  ModelEnduse[11] = 1\n  SCRPwrFTCurve = 3:\"Case Curve\"\n" +
                                        c.shell);
        LoadText(Replaced(text, "    ActAreaPct[0] = 100\n", "    ActAreaPct[0] = 100\n    VexlEquipToReturn = 0.3\n"));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        // One list for each of the building's two spaces, in every case: returning heat does not
        // depend on refrigeration or its curve.
        EXPECT_EQ(Count(out, "   EQUIP-TO-RETURN  = ( &D, &D, 0.3 )\r\n"), 2u) << out;
        // The curve and its rated temperature go together, either in both spaces or in none.
        const std::size_t spaces = c.ratedList ? 2u : 0u;
        EXPECT_EQ(Count(out, "   EQUIP-PWR-FT     = ( &D, &D, &D, \"Case Curve\" )\r\n"), spaces) << out;
        EXPECT_EQ(Count(out, "   EQUIP-RATED-T    = " + std::string(c.ratedList ? c.ratedList : "") + "\r\n"), spaces);
        NorvikStandIn_Clear();
    }
}
