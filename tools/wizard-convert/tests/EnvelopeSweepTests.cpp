// The envelope of whole buildings: windows and doors on the walls they were
// placed on, wall pieces along their segment, walls shared by two shells
// written once, spaces closed above, crawl spaces under their floor,
// daylighting only behind glass, and surfaces naming only constructions and
// glass types the file defines.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// Sets a property of the ShellWiz object named, adding it when the object has
// none.
std::string SetShell(const std::string& text, const std::string& shell, const std::string& key,
                     const std::string& value) {
    const std::string head = "OBJECT ShellWiz \"" + shell + "\"\n";
    const std::size_t start = text.find(head);
    EXPECT_NE(start, std::string::npos) << shell;
    if (start == std::string::npos) return text;
    std::size_t end = text.find("\nOBJECT ", start);
    end = end == std::string::npos ? text.size() : end;
    std::string block = text.substr(start, end - start);
    const std::regex line("\n  " + std::regex_replace(key, std::regex("[\\[\\]]"), "\\$&") + " = [^\n]*");
    if (std::regex_search(block, line))
        block = std::regex_replace(block, line, "\n  " + key + " = " + value);
    else
        block.insert(head.size(), "  " + key + " = " + value + "\n");
    return text.substr(0, start) + block + text.substr(end);
}

std::string Without(const std::string& text, const std::string& pattern) {
    return std::regex_replace(text, std::regex("\n  " + pattern + "[^\n]*"), "");
}

// Window type 1 of a shell, by the percent of each facet direction's wall it
// glazes (north, south, east, west with footprint 1); no doors.
std::string WithWindows(std::string text, const std::string& shell, const char* north, const char* south,
                        const char* east, const char* west) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Footprint", "1"},
        {"FlrToCeiling", "9"},
        {"SideBySide12", "0"},
        {"SideBySide13", "0"},
        {"SideBySide23", "0"},
        {"GTCCategory[0]", "99 0 0"},
        {"GlassTypeCode[0]", "\"\" \"\" \"\""},
        {"GP_VexlShadingCoef[0]", "0.6 0 0"},
        {"WinAssignSpcType[0]", "0 0 0"},
        {"WindowHeight[0]", "5 5 5"},
        {"WinSillHeight[0]", "3 3 3"},
        {"WinFramePercent[0]", "0 0 0"},
        {"VexlWinFrameWidth[0]", "1 1 1"},
        {"TypWindowWidth[0]", "4 4 4"},
        {"WinWdPrecedence[0]", "0 0 0"},
        {"MinWindowWidth[0]", "1 1 1"},
        {"PercentGlass1[0]", std::string(north) + " 0 0"},
        {"PercentGlass2[0]", std::string(south) + " 0 0"},
        {"PercentGlass3[0]", std::string(east) + " 0 0"},
        {"PercentGlass4[0]", std::string(west) + " 0 0"},
        {"PercentGlass5[0]", "0 0 0"},
        {"WinFrameConduct[0]", "1 1 1"},
        {"WinSpacerType[0]", "1 1 1"},
        {"DoorType[0]", "0 0 0"},
        {"DoorHeight[0]", "7 7 7"},
        {"DoorWidth[0]", "3 3 3"},
        {"VexlDoorFrameWidth[0]", "0 0 0"},
        {"NumExtDoors1[0]", "0 0 0"},
        {"NumExtDoors2[0]", "0 0 0"},
        {"NumExtDoors3[0]", "0 0 0"},
        {"NumExtDoors4[0]", "0 0 0"},
        {"NumExtDoors5[0]", "0 0 0"},
        {"DoorFrameConduct[0]", "0 0 0"},
        {"DoorSpacerType[0]", "0 0 0"},
    };
    for (const auto& [key, value] : values) text = SetShell(text, shell, key, value);
    return text;
}

// The reference building (four perimeter zones round a core on two floors)
// glazing 40% of its south walls, 20% of the east, 30% of the west and none
// of the north.
std::string GlazedReference() {
    return WithWindows(ReadFile(kFixtures + "reference.nvk"), "Office Shell", "0", "40", "20", "30");
}

// The first word of a name: the way a wall or window faces.
std::string Way(const std::string& name) { return name.substr(0, name.find(' ')); }

std::vector<std::string> Problems(const std::string& out, bool closedAbove) {
    FileCheck check;
    check.Run(out);
    if (closedAbove) CheckEverySpaceClosedAbove(out, check.problems);
    return check.problems;
}

class EnvelopeSweep : public Entry {
protected:
    // Converts the text, fails on every problem of the whole-file check (and,
    // when asked, on spaces open above), and answers the file.
    std::string Converted(const std::string& text, bool closedAbove = true) {
        LoadText(text);
        const auto result = Run();
        EXPECT_EQ(result.result, 1) << result.messages;
        messages = result.messages;
        const std::string out = Output();
        for (const std::string& p : Problems(out, closedAbove)) ADD_FAILURE() << p;
        NorvikStandIn_Clear();
        return out;
    }
    std::string messages;
};

TEST_F(EnvelopeSweep, PlacedWindowsGlazeTheWallsOfTheirOwnDirection) {
    const std::string out = Converted(GlazedReference());
    std::map<std::string, double> glass, wall;
    std::map<std::string, double> spaceHeight;
    const auto commands = EnvelopeCommands(out);
    const auto polygons = Polygons(commands);
    std::vector<Point> space;
    double height = 0.0;
    std::string spaceName;
    std::map<std::string, int> windowsBySpace;
    for (const EnvelopeCommand& c : commands) {
        if (c.kind == "SPACE") {
            space = polygons.at(c.Text("POLYGON"));
            height = c.Number("HEIGHT");
            spaceName = c.name;
        } else if (c.kind == "EXTERIOR-WALL" && c.Text("LOCATION").rfind("SPACE-V", 0) == 0) {
            const std::size_t v = std::stoul(c.Text("LOCATION").substr(7));
            const Point a = space[v - 1], b = space[v % space.size()];
            wall[Way(c.name)] += std::hypot(b.x - a.x, b.y - a.y) * height;
        } else if (c.kind == "WINDOW") {
            glass[Way(c.name)] += c.Number("WIDTH") * c.Number("HEIGHT");
            ++windowsBySpace[spaceName];
        }
    }
    EXPECT_EQ(glass.count("North"), 0u);
    const std::map<std::string, double> percent = {{"South", 0.40}, {"East", 0.20}, {"West", 0.30}};
    for (const auto& [way, share] : percent) {
        ASSERT_GT(wall[way], 0.0) << way;
        EXPECT_NEAR(glass[way] / wall[way], share, 0.06) << way;
    }
    // The core has no outside wall, and so no window.
    for (const auto& [name, count] : windowsBySpace) EXPECT_EQ(name.find("Core"), std::string::npos) << name;
}

// Windows the user drew on a wall replace the placed ones of that wall and
// only of that wall: one on each side of a shell that is its footprint, and
// one on a side of each of two rooms.
TEST_F(EnvelopeSweep, DrawnWindowsStayOnTheWallTheyWereDrawnOn) {
    auto facet = [](const std::string& name, int zone, int segment, int width) {
        return "OBJECT FacetWiz \"" + name + "\"\n  ParentZoneIdx = " + std::to_string(zone) +
               "\n  SegmentNumber = " + std::to_string(segment) + "\n  CHILD WinWiz \"" + name +
               " Window\"\n    X = 2\n    Y = 3\n    Width = " + std::to_string(width) +
               "\n    Height = 4\n    FramePercent = 0\n    FrameWidth = 0\n    GlassTypeIdx = 0\n    IsDoor = 0\n"
               "    GroundFlrOnly = 0\n";
    };
    struct Case {
        const char* what;
        std::string polygons;
        std::vector<std::string> facets;  // zone, segment, width
        std::map<std::string, std::string> widthByWindowWay;
    };
    const std::string footprint = "  POLYGON -1 0  0 0 100 0 100 50 0 50\n";
    const Case cases[] = {
        {"the footprint is the only space",
         footprint,
         {facet("F South", 0, 0, 4), facet("F East", 0, 1, 3), facet("F North", 0, 2, 2), facet("F West", 0, 3, 1)},
         {{"South", "4"}, {"East", "3"}, {"North", "2"}, {"West", "1"}}},
        {"two rooms: the west room's south wall and the east room's east wall",
         footprint + "  POLYGON 0 1  0 0 50 0 50 50 0 50\n  POLYGON 1 1  50 0 100 0 100 50 50 50\n",
         {facet("West Room South", 0, 0, 4), facet("East Room East", 1, 1, 3)},
         {{"South", "4"}, {"East", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = WithWindows(SmallBuilding(), "Hall", "0", "0", "0", "0");
        text = std::regex_replace(text, std::regex("\n  POLYGON [^\n]*"), "");
        text = SetShell(text, "Hall", "NumZones", c.polygons.size() > footprint.size() ? "2" : "1");
        text = Replaced(text, "  CHILD ZnGrpWiz \"Hall Area\"\n", c.polygons + "  CHILD ZnGrpWiz \"Hall Area\"\n");
        std::string references;
        for (const std::string& f : c.facets) {
            const std::string name = f.substr(f.find('"') + 1, f.find('"', f.find('"') + 1) - f.find('"') - 1);
            references += (references.empty() ? "" : " ") + ("@FacetWiz:\"" + name + "\"");
            text += "\n" + f;
        }
        text = SetShell(text, "Hall", "GroundExtFacets[0]", references);
        const std::string out = Converted(text);
        std::map<std::string, std::string> found;
        std::string space;
        std::map<std::string, std::string> spaceOfWay;
        for (const EnvelopeCommand& w : EnvelopeCommands(out)) {
            if (w.kind == "SPACE") space = w.name;
            if (w.kind != "WINDOW") continue;
            EXPECT_EQ(found.count(Way(w.name)), 0u) << w.name;
            found[Way(w.name)] = w.keywords.at("WIDTH");
            spaceOfWay[Way(w.name)] = space;
        }
        EXPECT_EQ(found, c.widthByWindowWay);
        if (c.facets.size() == 2) {
            EXPECT_NE(spaceOfWay["South"], spaceOfWay["East"]);
        }
    }
}

TEST_F(EnvelopeSweep, DaylightingOnlyInSpacesWithGlass) {
    std::string text = GlazedReference();
    text = SetShell(text, "Office Shell", "Daylighting", "1");
    // Zone z of floor kind k (ground 0, top 2) is element 200 k + z.
    for (const char* element : {"[0]", "[400]"})
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"DayltZones", "2 2 2 2 2"},
                 {"VexlNumDayltCtrls", "1 1 1 1 1"},
                 {"VexlDayltZoneFrac1", "1 1 1 1 1"},
                 {"VexlDayltCtrl1X", "5 5 5 5 5"},
                 {"VexlDayltCtrl1Y", "5 5 5 5 5"}})
            text = SetShell(text, "Office Shell", key + element, value);
    text = SetShell(text, "Office Shell", "DesignLtLevel[0]", "50 50 50 50 50 50");
    text = SetShell(text, "Office Shell", "ControlHeight[0]", "2.5 2.5 2.5 2.5 2.5 2.5");
    const std::string out = Converted(text);
    std::vector<std::string> daylit;
    for (const EnvelopeCommand& c : EnvelopeCommands(out))
        if (c.kind == "SPACE" && c.Text("DAYLIGHTING") == "YES") daylit.push_back(Way(c.name));
    // South, east and west on both floors; the north zones and the cores
    // have no glass.
    std::sort(daylit.begin(), daylit.end());
    EXPECT_EQ(daylit, (std::vector<std::string>{"East", "East", "South", "South", "West", "West"}));
}

// The office and the warehouse of the three-shell building share the
// office's east wall on its ground floor; both describe it.
TEST_F(EnvelopeSweep, AWallSharedByTwoShellsIsWrittenOnceBetweenTheirSpaces) {
    std::string text = ThreeShells();
    // Their footprints, which the shared walls are found along.
    for (const auto& [shell, xs] : std::vector<std::pair<std::string, std::string>>{{"Office", "0 100 100 0"},
                                                                                   {"Warehouse", "0 120 120 0"}}) {
        text = SetShell(text, shell, "AdjShellWallCons", "\"Party Wall\"");
        text = SetShell(text, shell, "NumFloorVertices", "4");
        text = SetShell(text, shell, "FloorVertX[0]", xs);
        text = SetShell(text, shell, "FloorVertY[0]", "0 0 80 80");
    }
    text = Replaced(text, "  ZONING RECT 120 80 20\n",
                    "  ZONING RECT 120 80 20\n  CHILD AdjWall \"Warehouse West Wall\"\n    WallIdx = 3\n"
                    "    AdjShell = @ShellWiz:\"Office\"\n    AdjWallIdx = 1\n    Left = 0\n    Right = 80\n"
                    "    Bottom = 0\n    Top = 12\n");
    text += "\nOBJECT ConsWiz \"Party Wall\"\n  Type = 1\n  MatType[0] = 3\n  MatResistance[0] = 2\n";
    const std::string out = Converted(text, false);
    int shared = 0;
    std::string space;
    for (const EnvelopeCommand& c : EnvelopeCommands(out)) {
        if (c.kind == "SPACE") space = c.name;
        if (c.kind != "INTERIOR-WALL" || c.Text("CONSTRUCTION") != "Party Wall") continue;
        ++shared;
        EXPECT_EQ(c.Text("INT-WALL-TYPE"), "") << c.name;
        // The warehouse, converted second, writes it next to the office's
        // east zone.
        EXPECT_EQ(c.Text("NEXT-TO"), "East Perim Spc (G.E2)") << c.name;
        EXPECT_EQ(c.Number("AZIMUTH"), 270.0 - 360.0) << c.name;
    }
    EXPECT_EQ(shared, 1) << out;
}

// A construction given by its resistance gets the inverse as its U-VALUE.
TEST_F(EnvelopeSweep, UValuesAreTheInverseOfTheResistancesGiven) {
    const std::string out = Converted(SmallBuilding(), false);
    const std::map<std::string, double> resistance = {{"EWall Construction", 13}, {"Roof Construction", 20},
                                                      {"IWall Construction", 2},   {"GFlr Construction", 5},
                                                      {"IFlr Construction", 3},    {"Ceilg Construction", 2}};
    std::map<std::string, double> found;
    for (const EnvelopeCommand& c : EnvelopeCommands(out))
        if (c.kind == "CONSTRUCTION" && resistance.count(c.name)) found[c.name] = c.Number("U-VALUE");
    ASSERT_EQ(found.size(), resistance.size());
    for (const auto& [name, r] : resistance) EXPECT_NEAR(found[name], 1.0 / r, 1e-5) << name;
}

// One rule for what a surface names: a construction or glass type the file
// defines. What a shell would need and does not give is left out and said
// once.
TEST_F(EnvelopeSweep, SurfacesNameOnlyConstructionsAndGlassTheFileDefines) {
    const std::string layered = "  GFSHLConsNumLayers = 1\n  GFSHLConsLayer[0] = 1010\n  GFSHLConsRValue[0] = 4\n";
    struct Case {
        const char* what;
        std::function<std::string(std::string)> edit;
        const char* message;       // said, or null
        const char* present;       // a surface pattern that must be written, or null
        const char* absent;        // one that must not, or null
    };
    const Case cases[] = {
        {"no exterior wall construction", [](std::string t) { return Without(t, "ExtCons"); },
         "Warning:  Exterior wall construction of shell 'Hall' is not given; its exterior walls are not written.",
         nullptr, "Wall \\([^\"]*\\.E[0-9]+\\)\" = EXTERIOR-WALL"},
        {"a roof of resistance 0",
         [](std::string t) { return SetShell(t, "Hall", "RoofConsRValue[0]", "0"); },
         "Warning:  Roof construction of shell 'Hall' is not given; its roofs are not written.", nullptr,
         "\"Roof \\("},
        {"slab edges without their construction",
         [](std::string t) { return SetShell(t, "Hall", "GrndFlrPTSlabHt", "0.5"); },
         "Warning:  Ground floor slab edge construction of shell 'Hall' is not given; its ground floor slab edges "
         "are not written.",
         "Wall \\(", "Slab \\("},
        {"slab edges with a layered construction",
         [&](std::string t) {
             return Replaced(SetShell(t, "Hall", "GrndFlrPTSlabHt", "0.5"), "  ExtConsNumLayers = 0\n",
                             "  ExtConsNumLayers = 0\n" + layered);
         },
         nullptr, "Slab \\(", nullptr},
        {"supply plenums without their floor construction",
         [](std::string t) {
             t = SetShell(t, "Hall", "SupplyPlenumHt", "2");
             return std::regex_replace(t, std::regex("  POLYGON 0 1  "), "  POLYGON 0 1 PLENUMS 1 0  ");
         },
         "Warning:  Supply plenum floor construction of shell 'Hall' is not given; its floors over supply plenums "
         "are not written.",
         "SPln", nullptr},
        {"a library glass type code",
         [](std::string t) {
             t = WithWindows(t, "Hall", "10", "10", "10", "10");
             t = SetShell(t, "Hall", "GTCCategory[0]", "5 0 0");
             return SetShell(t, "Hall", "LibGlassTypeCode[0]", "\"2001\" \"\" \"\"");
         },
         nullptr, "Win \\(", nullptr},
        {"a glass type without a code",
         [](std::string t) {
             t = WithWindows(t, "Hall", "10", "10", "10", "10");
             return SetShell(t, "Hall", "GTCCategory[0]", "5 0 0");
         },
         "Warning:  The glass type of window type 1 of shell 'Hall' is not written; its windows are not written.",
         nullptr, "Win \\("},
        {"opaque doors without a construction",
         [](std::string t) {
             t = WithWindows(t, "Hall", "10", "10", "10", "10");
             t = SetShell(t, "Hall", "DoorType[0]", "1 0 0");
             return SetShell(t, "Hall", "NumExtDoors2[0]", "2 0 0");
         },
         "Warning:  The door construction of shell 'Hall' is not given and 'Default Construction U-VALUE' is not "
         "defined; its opaque doors are not written.",
         "Win \\(", "= DOOR"},
        // Every wall below grade meets the same missing factor.
        {"walls below grade without a C-factor",
         [](std::string t) {
             t = SetShell(t, "Hall", "FlrsBelowGrade", "1");
             return SetShell(t, "Hall", "UndWConsNumLayers", "0");
         },
         "Warning:  Underground wall C-factor of shell 'Hall' is not above 0; a soil resistance of 100 is used.",
         "UWCons", nullptr},
        {"ground floors on soil without an F-factor",
         [](std::string t) { return SetShell(t, "Hall", "GrndFlrExposure", "0"); },
         "Warning:  Ground floor F-factor of shell 'Hall' is not above 0; a soil resistance of 100 is used.",
         "UFCons", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Converted(c.edit(SmallBuilding()), false);
        if (c.message) {
            EXPECT_EQ(Count(messages, c.message), 1u) << messages;
        }
        if (c.present) {
            EXPECT_TRUE(std::regex_search(out, std::regex(c.present))) << c.present;
        }
        if (c.absent) {
            EXPECT_FALSE(std::regex_search(out, std::regex(c.absent))) << c.absent;
        }
    }
}

// A crawl space lies under its ground-floor space with a height, the floor
// between them the over-crawl construction; crawl constructions that are no
// construction-wizard entries are said to leave it without surfaces.
TEST_F(EnvelopeSweep, CrawlSpacesLieBelowTheirGroundFloor) {
    auto crawl = [this](bool entries) {
        std::string t = SmallBuilding();
        t = SetShell(t, "Hall", "ModelCrawlSpaces", "1");
        t = SetShell(t, "Hall", "CrawlSpaceCons[0]", "\"Crawl Ceiling\" \"Crawl Floor\" \"Crawl Wall\"");
        if (entries)
            for (const auto& [name, type] : std::vector<std::pair<std::string, int>>{
                     {"Crawl Ceiling", 5}, {"Crawl Floor", 10}, {"Crawl Wall", 1}})
                t += "\nOBJECT ConsWiz \"" + name + "\"\n  Type = 1\n  SurfaceType = " + std::to_string(type) +
                     "\n  MatType[0] = 3\n  MatResistance[0] = 3\n";
        return t;
    };
    const std::string out = Converted(crawl(true));
    int crawls = 0, crawlFloors = 0;
    std::string space;
    for (const EnvelopeCommand& c : EnvelopeCommands(out)) {
        if (c.kind == "SPACE") space = c.name;
        if (space.find("CrS") != std::string::npos && c.kind == "UNDERGROUND-WALL" && c.Text("LOCATION") == "BOTTOM")
            crawlFloors += c.Text("CONSTRUCTION") == "Crawl Floor";
        if (c.kind == "SPACE" && c.name.find("CrS") != std::string::npos) {
            ++crawls;
            EXPECT_EQ(c.Number("Z"), -3.0);
            EXPECT_EQ(c.Number("HEIGHT"), 3.0);
        }
        if (c.kind == "INTERIOR-WALL" && c.Text("NEXT-TO").find("CrS") != std::string::npos) {
            EXPECT_EQ(c.Text("CONSTRUCTION"), "Crawl Ceiling") << c.name;
        }
    }
    EXPECT_EQ(crawls, 2);
    EXPECT_EQ(crawlFloors, 2);

    Converted(crawl(false), false);
    EXPECT_EQ(Count(messages, "Warning:  The crawl space constructions of shell 'Hall' are not construction wizard "
                              "entries of a floor or wall kind; its crawl spaces have no floor or walls."),
              1u)
        << messages;
}

// Multi-level rooms with plenums and skylights, beside ordinary rooms with
// return plenums, under an exposed roof: every space is closed above, the
// room meets its plenum through an air wall and the top part keeps its
// skylight.
TEST_F(EnvelopeSweep, EverySpaceIsClosedAboveAndMultiLevelRoomsKeepTheirSkylights) {
    struct Case {
        const char* what;
        int above;
        std::string west, east;
    };
    const Case cases[] = {
        {"a one-level multi-level room with a plenum", 1, "ML 0 9 3 ", "PLENUMS 0 1 "},
        {"a two-level multi-level room with a plenum", 2, "ML 0 21 3 ", "PLENUMS 0 1 "},
        {"a two-level multi-level room without a plenum", 2, "ML 0 24 0 ", ""},
        {"ordinary rooms with supply and return plenums", 2, "PLENUMS 1 1 ", "PLENUMS 0 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = SmallBuilding();
        text = SetShell(text, "Hall", "FlrsAboveGrade", std::to_string(c.above));
        text = SetShell(text, "Hall", "SupplyPlenumHt", "2");
        text = SetShell(text, "Hall", "ZoneHasSupPlenum[201]", "1");
        text = SetShell(text, "Hall", "PlnmFlrConsLayer[0]", "12:\"Raised Deck Panel\"");
        text = SetShell(text, "Hall", "SkyltOption", "1");
        text = Replaced(text, "  POLYGON 0 1  0 0", "  POLYGON 0 1 " + c.west + " 0 0");
        text = Replaced(text, "  POLYGON 1 1  50 0", "  POLYGON 1 1 " + c.east + " 50 0");
        text = Replaced(text, "  CHILD ZnGrpWiz \"Hall Area\"\n",
                        "  SKYLIGHTS 0 0\n  SKYLIGHT 2 25 25 4 4 0 0 0\n  CHILD ZnGrpWiz \"Hall Area\"\n");
        LoadText(text);
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        NorvikStandIn_Clear();
        for (const std::string& p : Problems(out, true))
            // The supply plenum floor's layer is the simulator's own material.
            if (p != "MATERIAL names 'Raised Deck Panel' before it is defined") ADD_FAILURE() << p;
        const bool ml = c.west.rfind("ML", 0) == 0;
        const bool plenum = ml && c.west != "ML 0 24 0 ";
        EXPECT_EQ(Has(out, "\"MLCeilg ("), plenum);
        // The skylight follows the space under the roof: the room's plenum,
        // the room itself when it has none.
        std::string space, skylightIn;
        for (const EnvelopeCommand& cmd : EnvelopeCommands(out)) {
            if (cmd.kind == "SPACE") space = cmd.name;
            if (cmd.kind == "WINDOW" && cmd.name.find("Skylt") != std::string::npos) skylightIn = space;
        }
        if (ml) {
            EXPECT_EQ(skylightIn, plenum ? "South Perim ML Plnm (ML.S2)" : "South Perim ML Spc (ML.S1)");
        }
    }
}

// The roof-zone space of the office: at the origin of the top FLOOR, its
// residential infiltration taken from the coefficients the user gave (the
// first, not given, 0).
TEST_F(EnvelopeSweep, TheRoofZoneSpaceStandsAtItsFloorsOriginWithTheInfiltrationGiven) {
    std::string text = SetShell(ThreeShells(), "Office", "RoofSpaceInfMeth", "3");
    text = SetShell(text, "Office", "RoofSpaceInfil[1]", "0.02 0.03");
    const std::string out = Converted(text, false);
    for (const EnvelopeCommand& c : EnvelopeCommands(out)) {
        if (c.name != "Roof Space 1") continue;
        EXPECT_EQ(c.Text("X"), "0");
        EXPECT_EQ(c.Text("Y"), "0");
        EXPECT_EQ(c.Text("INF-METHOD"), "RESIDENTIAL");
        EXPECT_EQ(c.Text("RES-INF-COEF"), "( 0, 0.02, 0.03 )");
    }
    EXPECT_TRUE(Has(out, "\"Roof Space 1\" = SPACE"));
}

}  // namespace
