/*
 * Checks skylight positioning, the naming of its debug dumps, the POLYGON commands of the shells
 * and the building shades. A fixture loads a project into the Norvik test library and builds the
 * shell records from it; the code under test then fills those records or writes text from them.
 * The library counts calls, keeps the last arguments as text and can be told to fail, which lets
 * the tests see which call was chosen and what is left after a failure. Messages gather in the
 * fixture until a test clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/conversion/SkylightsPolygonsShades.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/conversion/tests/ConversionFixture.h"

namespace {

// The names of the POLYGON commands in the text, in order.
std::vector<std::string> PolygonNames(const std::string& text) {
    std::vector<std::string> names;
    // The tail begins with the closing quote of the name, so a hit marks the end of the name
    // itself.
    const std::string tail = "\" = POLYGON\r\n";
    for (std::size_t at = text.find(tail); at != std::string::npos; at = text.find(tail, at + 1)) {
        // The name starts two characters after the line feed found here, past the opening quote.
        // With the line feed at 1 and the closing quote at 5, the name is the 5 - 1 - 2 = 2
        // characters from 3 on. In the very first line rfind gives npos, and the unsigned sums
        // wrap to start 1 and length at - 1, which is again the name.
        const std::size_t start = text.rfind("\n\"", at);
        names.push_back(text.substr(start + 2, at - start - 2));
    }
    return names;
}

const std::string kFailed = "Wizard Skylight Positioning Failed!";

class ThreeShellBuilding : public ConversionBuilding {
protected:
    // Loads the database, looks up the property ids in it and then builds the three shell records.
    // The function is void because the ASSERT macros return from it on failure.
    void LoadThreeShells() {
        ASSERT_EQ(NorvikStandIn_Load((std::string(FIXTURE_DIR) + "/parts/three-shells.nvk").c_str()), 1)
            << NorvikStandIn_LastError();
        std::string message;
        ASSERT_EQ(EnsureNorvikDatabaseIDs(message), 1) << message;
        ASSERT_EQ(shells.InitShellInfoArray(1, messages, 1), 3) << messages;
        // Drops what the setup reported, so that a test sees the messages of the code under test
        // alone.
        messages.clear();
    }
    std::string Input(const char* name) const { return dir / name; }
};

TEST_F(ThreeShellBuilding, PlacedSkylightsGoIntoTheShellRecords) {
    LoadThreeShells();
    PositionSkylights(shells, Input("x.inp"), 1, messages);
    EXPECT_EQ(messages, "");
    // One call for each of the three shells, also for the two that end up without skylights. The
    // dump call stays at 0.
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_PositionSkylights"), 3);
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_PositionCustomSkylights"), 0);
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_WriteProjectFile"), 0);

    // Space 2 (the south zone, after the footprint) has one 3 ft skylight,
    // space 6 (the core) two of 4 ft; hundredths, centres offset by 1,000,000.
    const CNvbSkylightPlacement& office = Shell(0).m_Skylights;
    // Entry 0 belongs to the footprint and entries 1 to 5 to the zones, hence six for five zones.
    ASSERT_EQ(office.m_SpaceCount.size(), 6u);
    EXPECT_EQ(office.m_SpaceCount[1], 1);
    EXPECT_EQ(office.m_SpaceCount[5], 2);
    // The skylights of a space stand together in the skylight lists: the core's two begin at entry
    // 1, after the single one of the south zone.
    EXPECT_EQ(office.m_SpaceFirst[5], 1);
    // Sizes are looked up by space here, entry 1 for the 3 ft skylight and entry 5 for the 4 ft
    // ones, while the centres below have one entry per skylight.
    EXPECT_EQ(office.m_Width[1], 300);
    EXPECT_EQ(office.m_Length[5], 400);
    // 1005000 less the offset is 5000 hundredths, a centre at 50 ft; in the next list 1000800
    // stands for 8 ft.
    EXPECT_EQ(office.m_CentreX, (std::vector<std::uint32_t>{1005000, 1004000, 1006000}));
    EXPECT_EQ(office.m_CentreY, (std::vector<std::uint32_t>{1000800, 1004000, 1004000}));
    // Leads back from a skylight to its space, and so has to agree with the counts and first
    // entries above.
    EXPECT_EQ(office.m_Space, (std::vector<std::int16_t>{1, 5, 5}));
    EXPECT_TRUE(Shell(1).m_Skylights.m_CentreX.empty());
    EXPECT_TRUE(Shell(2).m_Skylights.m_CentreX.empty());

    // The ids of the properties are handed over, not their values.
    const auto& ids = WizardDatabaseIDs;
    // Pointers are recorded as "&", so the text does not depend on addresses and can be compared
    // as a whole.
    const std::string expected = "(&, &, " + std::to_string(ids.ShellWiz_SkyltZones) + ", " +
                                 std::to_string(ids.ShellWiz_SkyltCoverage) + ", " +
                                 std::to_string(ids.ShellWiz_Dimensions) + ", 1, " +
                                 std::to_string(ids.ShellWiz_DebugSkyPosToLog) + ", " +
                                 std::to_string(ids.ShellWiz_SkyltOption) + ", 1, &)";
    EXPECT_EQ(NorvikStandIn_LastArguments("Nvx_PositionSkylights"), expected);
}

TEST_F(ThreeShellBuilding, AFailedPositioningIsReportedAndLeavesNoSkylights) {
    LoadThreeShells();
    // What a failing call might leave behind.
    Shell(0).m_Skylights.m_SpaceCount = {7};
    Shell(0).m_Skylights.m_CentreX = {1};
    NorvikStandIn_SetFail("Nvx_PositionSkylights", 1);
    PositionSkylights(shells, Input("x.inp"), 1, messages);
    const std::string line = "\r\n" + std::string(23, ' ') + kFailed;
    // The heading comes once and the failure three times: a shell that fails does not keep the
    // next ones from being tried.
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:" + line + line + line);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(Shell(s).m_Skylights.m_SpaceCount.empty()) << s;
        EXPECT_TRUE(Shell(s).m_Skylights.m_CentreX.empty()) << s;
    }
}

TEST(SkylightDumps, AreNamedFromTheInputFileWithoutItsExtension) {
    struct Case {
        const char* path;
        const char* base;
    };
    // A dot counts as the start of an extension just after the last slash, so "a.b/x" keeps its
    // folder and gains a dot. The base ends in a dot in each case, and the dump's own ending is
    // put right behind it. A name that is all extension, ".inp", leaves the dot alone.
    for (const Case c : {Case{"x.inp", "x."}, Case{"a.b/x.inp", "a.b/x."}, Case{"x", "x."}, Case{"a.b/x", "a.b/x."},
                         Case{"/p/x.vexl", "/p/x."}, Case{"a.b/.inp", "a.b/."}})
        EXPECT_EQ(SkylightDumpBase(c.path), c.base) << c.path;
}

class SkylightBuilding : public ConversionBuilding {};

TEST_F(SkylightBuilding, DebugDumpsAreWrittenBeforeAndAfterPositioning) {
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"B\"\n" + ShellObject("Hall", "  DebugSkyPosToLog = 0\n") +
                         ShellObject("Shop", "  DebugSkyPosToLog = 1\n  SKYLIGHTS 0 0\n"
                                             "  SKYLIGHT 5 20 15 4 4 0 0 0\n")),
              2)
        << messages;
    // The dumps go beside the input file, so its folder has to exist. The dot in the folder name
    // must not be taken for an extension.
    std::filesystem::create_directories(dir / "a.b");
    PositionSkylights(shells, dir / "a.b/x.inp", 1, messages);
    // Hall has the debug flag at 0 and Shop at 1, so one dump is written on either side of
    // positioning, not two.
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_WriteProjectFile"), 1);
    EXPECT_EQ(NorvikStandIn_CallCount("DumpNvb_SkylightData"), 1);
    const std::string base = dir / "a.b/x.";
    EXPECT_TRUE(std::filesystem::exists(base + "Qz2D2-1"));
    // The second dump already holds the placed skylight, which shows that it is written after the
    // positioning call.
    EXPECT_NE(testing_support::ReadFile(base + "Qz2D3-1").find("SKYLIGHT 5 20 15 4 4 0 0 0"), std::string::npos);

    // A name without an extension keeps all of it.
    PositionSkylights(shells, dir / "x", 1, messages);
    EXPECT_EQ(NorvikStandIn_LastArguments("DumpNvb_SkylightData"), "(\"" + (dir / "x.Qz2D3-1") + "\")");
    EXPECT_TRUE(std::filesystem::exists(dir / "x.Qz2D2-1"));
}

TEST_F(SkylightBuilding, CustomSkylightsArePlacedOneByOne) {
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"B\"\n" + ShellObject("Hall", "  SKYLIGHTS 3 0\n"
                                                                        "  SKYLIGHT 5 20 15 4 2 0 0 0\n"
                                                                        "  SKYLIGHT 5 10 15 3 3 0 0 0\n")),
              1)
        << messages;
    PositionSkylights(shells, "x.inp", 1, messages);
    // This shell, with a 3 after SKYLIGHTS, goes to the custom call and not to the standard one. A
    // single call covers both of its skylights.
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_PositionSkylights"), 0);
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_PositionCustomSkylights"), 1);
    // Custom skylights may differ within one space, so here the sizes have one entry per skylight:
    // 4 by 2 ft, then 3 by 3 ft.
    EXPECT_EQ(Shell(0).m_Skylights.m_Width, (std::vector<std::int16_t>{400, 300}));
    EXPECT_EQ(Shell(0).m_Skylights.m_Length, (std::vector<std::int16_t>{200, 300}));

    // The records still hold the two skylights just placed. A failure has to clear these too, or
    // the old placement would pass for the new one.
    NorvikStandIn_SetFail("Nvx_PositionCustomSkylights", 1);
    messages.clear();
    PositionSkylights(shells, "x.inp", 1, messages);
    EXPECT_NE(messages.find(kFailed), std::string::npos);
    EXPECT_TRUE(Shell(0).m_Skylights.m_Width.empty());
}

TEST_F(ThreeShellBuilding, PolygonsAreNamedForTheFloorsSpacesAndRoofsThatUseThem) {
    LoadThreeShells();
    const std::string file = Write([&](CVexlOutputFile& f) { WritePolygons(f, shells); });
    // The shells carry no affixes: the second and third take the prefixes
    // of their numbers, so their floor and space polygons have names of
    // their own.
    EXPECT_EQ(messages.find("written as"), std::string::npos) << messages;
    // No space reaches into a roof: the office's roof is its roof zone's
    // polygon and walls; the warehouse has no roof zone, the annex none either.
    const std::vector<std::string> expected = {
        "Floor Polygon", "Space Polygon 1", "Space Polygon 2", "Space Polygon 3", "Space Polygon 4",
        "Space Polygon 5", "Roof Polygon 1", "Roof Polygon 1 Wall 1", "Roof Polygon 1 Wall 2",
        "Roof Polygon 1 Wall 3", "Roof Polygon 1 Wall 4",
        // Warehouse
        "S2 Floor Polygon", "S2 Space Polygon 1", "S2 Space Polygon 2", "S2 Space Polygon 3", "S2 Space Polygon 4",
        "S2 Space Polygon 5",
        // Annex: its footprint and two rooms
        "S3 Floor Polygon", "S3 Space Polygon 1", "S3 Space Polygon 2"};
    // The order counts as well: for each shell the floor, then its spaces, then its roofs with
    // their walls.
    EXPECT_EQ(PolygonNames(file), expected);
    EXPECT_NE(file.find("$ POLYGON commands for ShellWiz component 'Annex'\r\n"), std::string::npos);
    // The annex's second room, shifted to its own origin, and the empty line
    // after the last shell.
    EXPECT_NE(file.find("\"S3 Space Polygon 2\" = POLYGON\r\n   V1 = (     0.00,     0.00 )\r\n"
                        "   V2 = (    20.00,     0.00 )\r\n   V3 = (    20.00,    30.00 )\r\n"
                        "   V4 = (     0.00,    30.00 )\r\n   ..\r\n\r\n\r\n"),
              std::string::npos)
        << file;
    // The last 11 characters are three spaces, two dots and three line ends, so nothing may follow
    // the closing empty line.
    EXPECT_EQ(file.substr(file.size() - 11), "   ..\r\n\r\n\r\n");
}

// Surfaces of a space that reaches into its roof, as the database would give
// them: slopes and a gable, a plenum-level wall, an interior plenum and an
// under-roof surface, and its ceiling.
void ReachIntoTheRoof(CNvbZonePolygon& space) {
    // The surfaces are appended and owned by the space, so a second call on the same space would
    // double them. Their names do not reach the expected polygon names, which are built from
    // numbers.
    for (const char* name : {"South Roof", "North Roof", "East Gable"})
        space.m_RoofSurfaces.push_back(std::make_unique<CRoofSurface>(name));
    space.m_RoofPlenumSurfaces.push_back(std::make_unique<CRoofSurface>("Plenum Wall"));
    space.m_IntPlenumSurfaces.push_back(std::make_unique<CRoofSurface>("Int Plenum"));
    space.m_IntRoofSurfaces.push_back(std::make_unique<CRoofSurface>("Under Roof"));
    space.m_pCeiling = std::make_unique<CRoofSurface>("Ceiling");
}

TEST_F(SkylightBuilding, SpaceRoofListsAreNamedAndOneFloorCeilingsNumberedFromOneOnlyUnderAPitch) {
    const std::string roofed = "  NamePrefix = \"A-\"\n  NameSuffix = \"-z\"\n  NumZones = 2\n  ZoneIsPerim[0] = 0 0\n"
                               "  POLYGON -1 0  0 0 40 0 40 30 0 30\n  POLYGON 0 0  0 0 20 0 20 30 0 30\n"
                               "  POLYGON 1 0  20 0 40 0 40 30 20 30\n"
                               "  CHILD RoofZone \"Roof\"\n    ROOF 0 0 40 30 12 20\n";
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"B\"\n" + ShellObject("Hall", roofed)), 1) << messages;
    // Starts at 1 because entry 0 is the footprint, the polygon given with -1. It runs once,
    // before the cases, which then change the pitch alone.
    for (std::size_t i = 1; i < Shell(0).m_Spaces.size(); ++i) ReachIntoTheRoof(*Shell(0).m_Spaces[i]);
    struct Case {
        double pitch;
        bool ceiling;
    };
    // A ceiling polygon is expected for a pitch above 0 and below 100; both ends are excluded, as
    // the cases 0.0 and 100.0 show.
    for (const Case c : {Case{30.0, true}, Case{99.9, true}, Case{0.0, false}, Case{100.0, false},
                         Case{-5.0, false}}) {
        for (std::size_t i = 1; i < Shell(0).m_Spaces.size(); ++i) Shell(0).m_Spaces[i]->m_dRoofPitch = c.pitch;
        const std::vector<std::string> names = PolygonNames(
            Write([&](CVexlOutputFile& f) { WriteShellPolygons(f, Shell(0)); }));
        std::vector<std::string> expected = {"A-Floor Polygon-z"};
        for (const int n : {1, 2}) {
            // The space's own lists take no affixes and count from 0.
            const std::string id = std::to_string(n);
            for (const std::string& name :
                 {"A-Space Polygon " + id + "-z", "Space Roof Poly " + id + " Wall 0", "Space Roof Poly " + id + " Wall 1",
                  "Space Roof Poly " + id + " Wall 2", "Space Roof Poly " + id + " Plnm 0",
                  "Space Poly " + id + " Int Plnm 0", "Space Poly " + id + " Int Roof 0"})
                expected.push_back(name);
            // Ceilings are numbered one higher than the other polygons of their space: spaces 1
            // and 2 give "Space Ceiling Poly 2" and "Space Ceiling Poly 3".
            if (c.ceiling) expected.push_back("Space Ceiling Poly " + std::to_string(n + 1));
        }
        // The polygons of the roof zone follow after both spaces. They do take the affixes, and
        // the suffix stands before "Wall", whose numbers start at 1 and not at 0.
        for (const char* name : {"A-Roof Polygon 1-z", "A-Roof Polygon 1-z Wall 1", "A-Roof Polygon 1-z Wall 2",
                                 "A-Roof Polygon 1-z Wall 3", "A-Roof Polygon 1-z Wall 4"})
            expected.push_back(name);
        EXPECT_EQ(names, expected) << c.pitch;
    }
}

TEST_F(ThreeShellBuilding, BuildingShadesOfTheFixture) {
    LoadThreeShells();
    // "Canopy Trans" was found equal to "Canopy Sched" when it was written.
    const std::vector<std::string> weeks = {"Canopy Week"};
    const std::vector<int> months = {12}, days = {31};
    std::string first = "Canopy Sched", second = "Canopy Trans";
    // The first schedule is new and gives 0; the second has the same content under another name
    // and gives 1. Both are registered by hand because no schedules are written in this test.
    ASSERT_EQ(context.registries.annualSchedules.FindOrAdd(first, 1, 0, "MULTIPLIER", weeks, months, days, 1), 0);
    ASSERT_EQ(context.registries.annualSchedules.FindOrAdd(second, 1, 0, "MULTIPLIER", weeks, months, days, 1), 1);
    const std::string file = Write([&](CVexlOutputFile& f) { WriteBuildingShades(f); });
    EXPECT_EQ(file, testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/shades/three-shells.vexl"));
    EXPECT_EQ(messages, "");
}

}  // namespace
