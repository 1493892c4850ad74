// Whole buildings whose names the Parts' own naming makes too long or alike,
// and texts that would end their quotes early: each converts to a file whose
// names are at most 32 characters, unique, and referred to as written (the
// whole-file check of ConvertChecked), with each renaming said once.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

class Names : public Entry {
protected:
    // Converts text; fails on each problem of the whole-file check and
    // answers the file, with the conversion's messages.
    std::string Checked(const std::string& text, std::string& messages) {
        LoadText(text);
        const auto result = Run();
        EXPECT_EQ(result.result, 1) << result.messages;
        messages = result.messages;
        const std::string out = Output();
        FileCheck check;
        check.Run(out);
        for (const std::string& p : check.problems) ADD_FAILURE() << p;
        NorvikStandIn_Clear();
        return out;
    }

    // The hall's one floor as three perimeter rooms facing south, each a
    // zone of the hall's system, one system per zone.
    std::string ThreeSouthRooms(const std::string& mainWiz = "") {
        std::string text = SmallBuilding(mainWiz);
        text = Replaced(text, "  NumZones = 2\n  ZoneIsPerim[0] = 1 1\n", "  NumZones = 3\n  ZoneIsPerim[0] = 1 1 1\n");
        const std::string area = " @ZnGrpWiz:\"Hall Area\"";
        text = Replaced(text, "  GroundZnGrp[0] =" + area + area + "\n  TopAboveZnGrp[0] =" + area + area + "\n",
                        "  GroundZnGrp[0] =" + area + area + area + "\n  TopAboveZnGrp[0] =" + area + area + area +
                            "\n");
        text = Replaced(text,
                        "  POLYGON -1 0  0 0 100 0 100 50 0 50\n  POLYGON 0 1  0 0 50 0 50 50 0 50\n"
                        "  POLYGON 1 1  50 0 100 0 100 50 50 50\n",
                        "  POLYGON -1 0  0 0 150 0 150 50 0 50\n  POLYGON 0 1  0 0 50 0 50 50 0 50\n"
                        "  POLYGON 1 1  50 0 100 0 100 50 50 50\n  POLYGON 2 1  100 0 150 0 150 50 100 50\n");
        return Replaced(text, "  SystemPerWhat[0] = 1\n", "  SystemPerWhat[0] = 0\n");
    }
};

std::vector<std::string> NamesOf(const std::string& out, const std::string& kind) {
    std::vector<std::string> names;
    for (const Command& c : Commands(out)) {
        if (c.kind == kind) names.push_back(c.name);
    }
    return names;
}

// "Sys1 (SUM)" and the zone's whole name pass 32 characters: each system
// takes its zone's code instead, which tells the rooms of one floor and
// orientation apart, and its demand report block is named from the name
// written.
TEST_F(Names, PerZoneSystemsOfOneOrientationTakeTheirZonesCodes) {
    const std::string proto = "OBJECT TreskProto \"Proto\"\n  NumMeters = 1\n  DemandResultOpt = 3\n  DemandSeasonFlag = 0\n";
    const std::string rate = "OBJECT ERateWiz \"Grid Power\"\n  Name = \"Grid Power\"\n  RateType = 1\n"
                             "  ElecMeterNames[0] = \"EM1\"\n  HaveSecSeason = 0\n";
    const std::string out = ConvertChecked(ThreeSouthRooms("  ElecUtility = -1\n") + rate + proto);
    EXPECT_EQ(NamesOf(out, "SYSTEM"),
              (std::vector<std::string>{"Sys1 (SUM) (G.S1)", "Sys1 (SUM) (G.S2)", "Sys1 (SUM) (G.S3)"}));
    EXPECT_EQ(NamesOf(out, "REPORT-BLOCK"), (std::vector<std::string>{"HRB - Sys1 (SUM) (G.S1)", "HRB - Sys1 (SUM) (G.S2)",
                                                                      "HRB - Sys1 (SUM) (G.S3)"}));
}

// A hot water component's name leaves no room for the loop's, pump's and
// heater's endings from 28 characters on: each is named apart all the same,
// the loop names its pump and the heater its loop as written.
TEST_F(Names, LongHotWaterNamesGiveTheLoopPumpAndHeaterNamesOfTheirOwn) {
    for (const std::size_t length : {20u, 27u, 28u, 30u, 40u}) {
        const std::string component = std::string("Harbour Hall Main Plant Domestic Water Heating").substr(0, length);
        SCOPED_TRACE(component);
        const std::string heater = Replaced(ReadFile(kTests + "hot-water.nvk"), "  Name = \"Hall Water\" !\n",
                                            "  Name = \"" + component + "\" !\n") +
                                   "  DHWProcessFlow[0] = 1\n  DHWRecircPercent = 10\n";
        // With end-use detail the equipment's profile schedules the loop.
        std::string text = SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n  DHWEquipOccup[0] = 0 20 8\n");
        text = Replaced(text, "OBJECT ShellWiz \"Hall\"\n",
                        "OBJECT ShellWiz \"Hall\"\n  ModelEnduse[6] = 1\n  DHWModelInputs = 5\n  DHWShape[0] = 1\n"
                        "  DHWEquipOccup[0] = 0 10 4\n");
        const std::string out = ConvertChecked(text + heater);
        std::string loop, pump, loopPump, heaterLoop;
        for (const Command& c : Commands(out)) {
            if (c.kind == "CIRCULATION-LOOP" && c.keywords.count("LOOP-PUMP")) {
                loop = c.name;
                loopPump = c.keywords.at("LOOP-PUMP");
            } else if (c.kind == "PUMP") {
                pump = c.name;
            } else if (c.kind == "DW-HEATER") {
                heaterLoop = c.keywords.count("DHW-LOOP") ? c.keywords.at("DHW-LOOP") : "";
                EXPECT_NE(c.name, pump);
                EXPECT_NE(c.name, loop);
                EXPECT_LE(c.name.size(), 32u) << c.name;
            }
        }
        ASSERT_FALSE(loop.empty()) << out;
        EXPECT_NE(loop, pump);
        EXPECT_EQ(loopPump, "\"" + pump + "\"");
        EXPECT_EQ(heaterLoop, "\"" + loop + "\"");
        NorvikStandIn_Clear();
    }
}

// Two seasons whose time-of-use periods share short names: the second
// season's block charges carry their season, so neither season's prices
// replace the other's.
TEST_F(Names, TimeOfUseChargesOfTwoSeasonsWithOneShortNameAreBothWritten) {
    const std::string rate =
        "OBJECT ERateWiz \"Grid Power\"\n  Name = \"Grid Power\"\n  RateType = 1\n  ElecMeterNames[0] = \"EM1\"\n"
        "  HaveSecSeason = 1\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n"
        "  TOUDayAssignSeas1[0] = 0 0 0 0 0 0 0 0\n"
        "  TOUPeriodHrsSeas1[18] = 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 1 1 1 1 1 1\n"
        "  TOUPeriodSeas1[0] = 1 1\n  TOUChargeKWSeas1[0] = 0 12\n  TOUChargeKWHSeas1[0] = 0.08 0.2\n"
        "  TOUPerShortStrS1[0] = \"Off\" \"Peak\"\n"
        "  TOUDayAssignSeas2[0] = 0 0 0 0 0 0 0 0\n"
        "  TOUPeriodHrsSeas2[18] = 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 1 1 1 1 1 1\n"
        "  TOUPeriodSeas2[0] = 1 1\n  TOUChargeKWSeas2[0] = 0 18\n  TOUChargeKWHSeas2[0] = 0.09 0.3\n"
        "  TOUPerShortStrS2[0] = \"Off\" \"Peak\"\n";
    const std::string out = ConvertChecked(SmallBuilding("  ElecUtility = -1\n") + rate);
    EXPECT_EQ(NamesOf(out, "BLOCK-CHARGE"), (std::vector<std::string>{"Cust 1 Elec TOU Off", "Cust 1 Elec TOU Peak",
                                                                      "Cust 1 Elec TOU S2 Off",
                                                                      "Cust 1 Elec TOU S2 Peak"}));
    EXPECT_TRUE(Has(out, "   BLOCK-CHARGES    = ( \"Cust 1 Elec TOU Off\", \"Cust 1 Elec TOU Peak\",\r\n"
                         "                        \"Cust 1 Elec TOU S2 Off\", \"Cust 1 Elec TOU S2 Peak\" )\r\n"))
        << out;
}

// The three-shell sample carries no affixes: the second and third shells
// take "S2 " and "S3 ", said once each, and the first keeps its names.
TEST_F(Names, ShellsWithoutAffixesAfterTheFirstTakeTheirNumbers) {
    std::string messages;
    const std::string out = Checked(ThreeShells(), messages);
    for (const char* shell : {"Warehouse' has no component name prefix or suffix; its component names take the prefix 'S2 '.",
                              "Annex' has no component name prefix or suffix; its component names take the prefix 'S3 '."})
        EXPECT_EQ(Count(messages, std::string("Warning:  Shell '") + shell), 1u) << messages;
    EXPECT_FALSE(Has(messages, "written as")) << messages;
    for (const char* name : {"EWall Construction", "Floor Polygon", "S2 EWall Construction", "S2 Floor Polygon",
                             "S3 EWall Construction", "S3 Floor Polygon"})
        EXPECT_EQ(Count(out, std::string("\r\n\"") + name + "\" = "), 1u) << name;
}

// Shells whose affixes another shell has (given, or handed out by number)
// would write their components under that shell's names, and the references
// rebuilt from those names would find the other shell's floor outline,
// constructions and rooms: the later shell takes a number no shell uses.
TEST_F(Names, ShellsWithAnotherShellsAffixesTakeANumberNoShellUses) {
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a shell given the prefix the next one would take",
         Replaced(ReadFile(kFixtures + "three-shell-site.nvk"), "OBJECT ShellWiz \"Warehouse\"\n",
                  "OBJECT ShellWiz \"Warehouse\"\n  NamePrefix = \"S3 \"\n"),
         "Annex' has no component name prefix or suffix; its component names take the prefix 'S4 '."},
        {"two shells given the same prefix and suffix",
         Replaced(Replaced(ReadFile(kFixtures + "three-shell-site-affixes.nvk"), "  NamePrefix = \"A \"\n",
                           "  NamePrefix = \"O \"\n"),
                  "  NameSuffix = \" 3\"\n", "  NameSuffix = \" 1\"\n"),
         "Annex' has the component name prefix and suffix of another shell; its component names take the prefix "
         "'S3 '."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string messages;
        const std::string out = Checked(c.text, messages);
        EXPECT_EQ(Count(messages, std::string("Warning:  Shell '") + c.message), 1u) << messages;
        EXPECT_FALSE(Has(messages, "written as")) << messages;
        std::set<std::string> spaces;
        for (const Command& zone : Commands(out)) {
            if (zone.kind != "ZONE") continue;
            const auto space = zone.keywords.find("SPACE");
            ASSERT_NE(space, zone.keywords.end()) << zone.name;
            EXPECT_TRUE(spaces.insert(space->second).second) << space->second << " is the space of two zones";
        }
    }
}

// The reference building names every component as before: nothing is cut,
// numbered, prefixed or cleaned.
TEST_F(Names, TheReferenceBuildingKeepsItsNames) {
    LoadText(ReadFile(kFixtures + "reference.nvk"));
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    std::vector<std::string> names;
    for (const Command& c : Commands(Output())) names.push_back(c.name + " = " + c.kind);
    std::vector<std::string> expected;
    const std::string listed = ReadFile(kTests + "reference-names.txt");
    std::size_t start = 0;
    for (std::size_t end = listed.find('\n'); end != std::string::npos; end = listed.find('\n', start = end + 1))
        expected.push_back(listed.substr(start, end - start));
    EXPECT_EQ(names, expected);
    for (const char* said : {"written as", "take the prefix", "holds"})
        EXPECT_FALSE(Has(result.messages, said)) << result.messages;
}

// Double quotes, asterisks, control characters and bytes outside UTF-8 in
// every kind of quoted text a user gives: each line still reads as the
// command it was written to be, a quote in a name is a single quote and an
// asterisk in a *...* text a plus sign, the same in the definition and in
// every reference; each cleaned text is said once.
TEST_F(Names, QuotesAndAsterisksInUsersTextsCannotEndThemEarly) {
    const std::string shade = "OBJECT ShadeWiz \"Shade\"\n  Vexl_X = 10\n  Vexl_Y = -40\n  Vexl_Z = 12\n"
                              "  Vexl_Height = 20\n  Vexl_Width = 60\n  Vexl_Azimuth = 180\n  Vexl_Tilt = 90\n";
    const struct {
        const char* what;
        std::string shell;    // lines of the hall's ShellWiz object
        std::string project;  // the project's name
        std::string added;    // objects added to the building
        std::vector<std::string> lines;
        const char* said;               // a warning said once
        std::string projectLines = {};  // lines of the Project object
        // Lines in place of the hall system's SystemPerWhat line: a system
        // for the whole building is named with its own affixes.
        std::string systemLines = {};
        std::string mainWiz = {};  // lines added to the MainWiz object
    } cases[] = {
        {"a quote in the shell's prefix", "  NamePrefix = \"A\\\"B\"\n", "Quay", "",
         {"\"A'BEWall Construction\" = CONSTRUCTION", "   CONSTRUCTION     = \"A'BEWall Construction\"",
          "\"A'BSouth Perim Spc (G.S1)\" = SPACE"},
         "Warning:  The component name prefix of shell 'Hall' holds a double quote, written as a single quote (')."},
        {"a tab in the shell's suffix", "  NameSuffix = \"\t1\"\n", "Quay", "",
         {"\"EWall Construction 1\" = CONSTRUCTION", "   CONSTRUCTION     = \"EWall Construction 1\""},
         "Warning:  The component name suffix of shell 'Hall' holds a control character, written as a blank."},
        {"a shade that would declare a SPACE", "", "Quay",
         shade + "  Name = \"Tree \\\" = SPACE\"\n", {"\"Tree ' = SPACE\" = BUILDING-SHADE"},
         "Warning:  Simvra BUILDING-SHADE component name 'Tree ' = SPACE' holds a double quote"},
        {"an inch mark and a byte outside UTF-8", "", "Quay", shade + "  Name = \"Fin 18\\\" deep \xe9\"\n",
         {"\"Fin 18' deep \xe9\" = BUILDING-SHADE"}, "holds a double quote"},
        {"asterisks and quotes in the project's name", "", "Harbour *Hall* \\\"North\\\"", "",
         {"   LINE-1           = *Harbour +Hall+ \"North\"*"},
         "Warning:  Value of keyword LINE-1 holds an asterisk, written as a plus sign (+)."},
        {"a quote in the project's prefix", "", "Quay", "",
         {"\"Q'EWall Construction\" = CONSTRUCTION", "   CONSTRUCTION     = \"Q'EWall Construction\""},
         "Warning:  The project's component name prefix holds a double quote, written as a single quote (').",
         "  CompNamePfxSfx[0] = \"Q\\\"\" \"\"\n"},
        {"a quote in the system's suffix", "", "Quay", "", {"\"Sys (SUM)H'\" = SYSTEM"},
         "Warning:  The component name suffix of HVACWiz 'Hall Unit' holds a double quote, written as a single quote "
         "(').",
         "", "  NameSuffix = \"H\\\"\"\n  SystemPerWhat[0] = 3\n"},
        {"an inch mark in a custom rate's name", "", "Quay",
         "OBJECT ERateWiz \"Rate\"\n  Name = \"Harbour 18\\\" GS-1\"\n  UniformChargeKW = 3\n"
         "  ElecMeterNames[0] = \"EM1\"\n",
         {"\"Harbour 18' GS-1\" = UTILITY-RATE", "   BLOCK-CHARGES    = ( \"Cust 1 Elec Uniform Blk1\" )"},
         "Warning:  Simvra UTILITY-RATE component name 'Harbour 18' GS-1' holds a double quote, written as a single "
         "quote (').",
         "", "", "  ElecUtility = -1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Replaced(SmallBuilding(c.mainWiz), "OBJECT ShellWiz \"Hall\"\n", "OBJECT ShellWiz \"Hall\"\n" + c.shell);
        text = std::regex_replace(text, std::regex("\n  Name = \"Harbourside Civic[^\n]*\n"),
                                  "\n  Name = \"" + c.project + "\"\n" + c.projectLines);
        if (!c.systemLines.empty())
            text = Replaced(text, "  SystemPerWhat[0] = 1\n", c.systemLines);
        std::string messages;
        const std::vector<std::string> lines = Lines(Checked(text + c.added, messages));
        const std::set<std::string> written(lines.begin(), lines.end());
        for (const std::string& line : c.lines) EXPECT_TRUE(written.count(line)) << line;
        EXPECT_EQ(Count(messages, c.said), 1u) << messages;
    }
}

}  // namespace
