// What the interior surfaces of a space face: only spaces the file defines.
// A multi-level room's plenum beside a room without a return plenum, and
// rooms beside, over or under a zone group that no system serves.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// A library material: the simulator's own, so the file never defines it.
constexpr const char* kDeck = "Raised Deck Panel";

constexpr const char* kWestRoom = "  POLYGON 0 1  0 0 50 0 50 50 0 50\n";
constexpr const char* kEastRoom = "  POLYGON 1 1  50 0 100 0 100 50 50 50\n";

std::string Rooms(std::string text, const std::string& westRoom, const std::string& eastRoom) {
    return Replaced(text, std::string(kWestRoom) + kEastRoom, westRoom + eastRoom);
}

std::string ShellLine(std::string text, const std::string& from, const std::string& to) {
    return Replaced(std::move(text), "  " + from + "\n", "  " + to + "\n");
}

// The hall stretched to three rooms of 50 ft by 50 ft, west to east.
std::string ThreeRooms(const std::string& text, const std::string& rooms) {
    std::string out = ShellLine(text, "X = 100 !", "X = 150 !");
    out = ShellLine(out, "NumZones = 2", "NumZones = 3");
    out = ShellLine(out, "ZoneIsPerim[0] = 1 1", "ZoneIsPerim[0] = 1 1 1");
    for (const char* key : {"GroundZnGrp", "TopAboveZnGrp"})
        out = Replaced(out, std::string(key) + "[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n",
                       std::string(key) +
                           "[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n");
    return Replaced(out, std::string("  POLYGON -1 0  0 0 100 0 100 50 0 50\n") + kWestRoom + kEastRoom,
                    "  POLYGON -1 0  0 0 150 0 150 50 0 50\n" + rooms);
}

// The hall's interior surfaces of one space, up to the next SPACE or FLOOR:
// "<surface> -> <space it is next to>", or "-> ADIABATIC".
std::vector<std::string> Faces(const std::string& out, const std::string& space) {
    std::vector<std::string> found;
    const std::size_t at = out.find("\n\"" + space + "\" = SPACE\r\n");
    EXPECT_NE(at, std::string::npos) << space;
    if (at == std::string::npos) return found;
    const std::string rest = out.substr(at + 1);
    std::smatch m;
    const std::string own = std::regex_search(rest, m, std::regex("\n\"[^\"]*\" = (SPACE|FLOOR)\r\n"))
                                ? rest.substr(0, static_cast<std::size_t>(m.position(0)))
                                : rest;
    const std::regex surface("\n\"([^\"(]*) \\([^\"]*\" = INTERIOR-WALL\r\n((   [^\r]*\r\n)*)");
    for (auto it = std::sregex_iterator(own.begin(), own.end(), surface); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[2];
        std::smatch next;
        if (std::regex_search(body, next, std::regex("NEXT-TO *= \"([^\"]*)\"")))
            found.push_back((*it)[1].str() + " -> " + next[1].str());
        else if (Has(body, "INT-WALL-TYPE    = ADIABATIC"))
            found.push_back((*it)[1].str() + " -> ADIABATIC");
    }
    return found;
}

using Expected = std::vector<std::pair<std::string, std::vector<std::string>>>;

class Neighbours : public Entry {
protected:
    std::string Convert(const std::string& text) {
        // The simulator's own fraction schedule and library material, which
        // no file defines.
        return ConvertChecked(text, [](const std::string& p) {
            return p.find("'Schedule FRACTION'") != std::string::npos ||
                   p == std::string("MATERIAL names '") + kDeck + "' before it is defined";
        });
    }

    void ExpectFaces(const std::string& out, const Expected& expected) {
        for (const auto& [space, faces] : expected) EXPECT_EQ(Faces(out, space), faces) << space;
    }
};

// The hall's east room rises as a multi-level room of 9 ft under a 3 ft
// plenum; the west room has a return plenum or not. The multi-level plenum
// faces the west room's plenum where there is one, else the west room, as a
// plenum on the same level does; an attic is there for every room.
TEST_F(Neighbours, PlenumsFaceWhatLiesBesideThem) {
    struct Case {
        const char* name;
        std::string building;
        Expected faces;
    } cases[] = {
        {"west room with a return plenum",
         Rooms(SmallBuilding(), "  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n",
               "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n"),
         {{"South Perim ML Spc (ML.S1)",
           {"Flr -> ADIABATIC", "West Wall -> South Perim Spc (G.S3)", "MLCeilg -> South Perim ML Plnm (ML.S2)"}},
          {"South Perim ML Plnm (ML.S2)", {"West Wall -> South Perim Plnm (G.S4)"}}}},
        {"west room without a plenum",
         Rooms(SmallBuilding(), kWestRoom, "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n"),
         {{"South Perim ML Plnm (ML.S2)", {"West Wall -> South Perim Spc (G.S3)"}}}},
        // Two levels: the room's body faces the ground level's plenum band
        // too, where the west room has none.
        {"two levels, west rooms without plenums",
         Rooms(ShellLine(SmallBuilding(), "FlrsAboveGrade = 1 !", "FlrsAboveGrade = 2 !"), kWestRoom,
               "  POLYGON 1 1 ML 0 21 3  50 0 100 0 100 50 50 50\n"),
         {{"South Perim ML Spc (ML.S1)",
           {"Flr -> ADIABATIC", "West Wall -> South Perim Spc (G.S3)", "West Wall -> South Perim Spc (G.S3)",
            "West Wall -> South Perim Spc (T.S5)", "MLCeilg -> South Perim ML Plnm (ML.S2)"}},
          {"South Perim ML Plnm (ML.S2)", {"West Wall -> South Perim Spc (T.S5)"}}}},
        {"attic over a west room without a plenum flag",
         Rooms(ShellLine(SmallBuilding(), "HasAttic = 0", "HasAttic = 1"), kWestRoom,
               "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n"),
         {{"South Perim ML Plnm (ML.S2)", {"West Wall -> South Perim Attc (G.S4)"}}}},
        // The multi-level room takes no number on the level: the middle
        // room's plenum faces the east room, the level's second space.
        {"plenum beside a room without one, past a multi-level room",
         ThreeRooms(SmallBuilding(),
                    "  POLYGON 0 1 ML 0 9 3  0 0 50 0 50 50 0 50\n"
                    "  POLYGON 1 1 PLENUMS 0 1  50 0 100 0 100 50 50 50\n"
                    "  POLYGON 2 1  100 0 150 0 150 50 100 50\n"),
         {{"South Perim Plnm (G.S5)",
           {"East Wall -> South Perim Spc (G.S4)", "West Wall -> South Perim ML Plnm (ML.S2)"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFaces(Convert(c.building), c.faces);
    }
}

// The hall with a second zone group, "Store Area", that no system serves,
// laid out per floor kind (ground, middle, top) by column.
std::string WithStore(std::string text, const char* ground, const char* middle = nullptr, const char* top = nullptr) {
    auto row = [](const char* key, const char* layout) {
        std::string line = std::string("  ") + key + "[0] =";
        for (const char* c = layout; *c; ++c)
            line += *c == 'S' ? " @ZnGrpWiz:\"Store Area\"" : " @ZnGrpWiz:\"Hall Area\"";
        return line + "\n";
    };
    text = Replaced(text,
                    "  GroundZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n"
                    "  TopAboveZnGrp[0] = @ZnGrpWiz:\"Hall Area\" @ZnGrpWiz:\"Hall Area\"\n",
                    row("GroundZnGrp", ground) + (middle ? row("MidAboveZnGrp", middle) : std::string()) +
                        row("TopAboveZnGrp", top ? top : ground));
    return Replaced(text, "    AssignedSystem = @HVACWiz:\"Hall Unit\"\n",
                    "    AssignedSystem = @HVACWiz:\"Hall Unit\"\n"
                    "  CHILD ZnGrpWiz \"Store Area\"\n    UnqShortName = \"Store\"\n    TotalArea = 2500\n"
                    "    ActAreaPct[0] = 100\n");
}

// A space of a zone group no system serves is not written: what faces it
// (a wall beside it, a floor over it, a ceiling under it, the plenums of
// either) is adiabatic and names nothing; what faces a written space still
// names it.
TEST_F(Neighbours, NothingNamesASpaceThatIsNotWritten) {
    const std::string threeLevels = ShellLine(SmallBuilding(), "FlrsAboveGrade = 1 !", "FlrsAboveGrade = 3 !");
    const std::string withPlenums = Rooms(SmallBuilding(), "  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n",
                                          "  POLYGON 1 1 PLENUMS 0 1  50 0 100 0 100 50 50 50\n");
    std::string supply = Rooms(ShellLine(SmallBuilding(), "FlrsAboveGrade = 1 !", "FlrsAboveGrade = 2 !"),
                               "  POLYGON 0 1 PLENUMS 1 0  0 0 50 0 50 50 0 50\n",
                               "  POLYGON 1 1 PLENUMS 1 0  50 0 100 0 100 50 50 50\n");
    supply = ShellLine(supply, "SupplyPlenumHt = 0", "SupplyPlenumHt = 2");
    supply = ShellLine(supply, "ZoneHasSupPlenum[201] = 0",
                       std::string("ZoneHasSupPlenum[201] = 1\n  PlnmFlrConsLayer[0] = 12:\"") + kDeck + "\"");
    struct Case {
        const char* name;
        std::string building;
        std::vector<std::string> unwritten;
        Expected faces;
    } cases[] = {
        {"one level",
         WithStore(SmallBuilding(), "HS"),
         {"South Perim Spc (G.S2)"},
         {{"South Perim Spc (G.S1)", {"Flr -> ADIABATIC", "East Wall -> ADIABATIC"}}}},
        {"three levels",
         WithStore(threeLevels, "HS", "HS", "SH"),
         {"South Perim Spc (G.S2)", "South Perim Spc (M.S6)", "South Perim Spc (T.S9)"},
         {{"South Perim Spc (G.S1)",
           {"Flr -> ADIABATIC", "East Wall -> ADIABATIC", "Ceiling -> South Perim Spc (M.S5)"}},
          {"South Perim Spc (M.S5)",
           {"Flr -> South Perim Spc (G.S1)", "East Wall -> ADIABATIC", "Ceiling -> ADIABATIC"}},
          {"South Perim Spc (T.S10)", {"Flr -> ADIABATIC", "West Wall -> ADIABATIC"}}}},
        {"return plenums",
         WithStore(withPlenums, "HS"),
         {"South Perim Spc (G.S2)", "South Perim Plnm (G.S4)"},
         {{"South Perim Spc (G.S1)",
           {"Flr -> ADIABATIC", "East Wall -> ADIABATIC", "Ceiling -> South Perim Plnm (G.S3)"}},
          {"South Perim Plnm (G.S3)", {"East Wall -> ADIABATIC"}}}},
        {"supply plenums",
         WithStore(supply, "HS", nullptr, "SH"),
         {"South Perim Spc (G.S2)", "South Perim SPln (G.S4)", "South Perim Spc (T.S5)", "South Perim SPln (T.S7)"},
         {{"South Perim Spc (G.S1)",
           {"Flr -> South Perim SPln (G.S3)", "East Wall -> ADIABATIC", "Ceiling -> ADIABATIC"}},
          {"South Perim SPln (G.S3)", {"Flr -> ADIABATIC", "East Wall -> ADIABATIC"}},
          {"South Perim SPln (T.S8)", {"Flr -> ADIABATIC", "West Wall -> ADIABATIC"}}}},
        {"multi-level room with a plenum",
         WithStore(Rooms(SmallBuilding(), "  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n",
                         "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n"),
                   "HS"),
         {"South Perim ML Spc (ML.S1)", "South Perim ML Plnm (ML.S2)"},
         {{"South Perim Spc (G.S3)",
           {"Flr -> ADIABATIC", "East Wall -> ADIABATIC", "Ceiling -> South Perim Plnm (G.S4)"}},
          {"South Perim Plnm (G.S4)", {"East Wall -> ADIABATIC"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = Convert(c.building);
        for (const std::string& space : c.unwritten) EXPECT_FALSE(Has(out, "\"" + space + "\" = SPACE")) << space;
        ExpectFaces(out, c.faces);
    }
}

// When another system serves the multi-level room, the hall's system still
// counts the room's plenum before it numbers the west room's zones.
TEST_F(Neighbours, ZonesBesideAnotherSystemsMultiLevelRoomNameTheirSpaces) {
    std::string text = WithStore(Rooms(SmallBuilding(), "  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n",
                                       "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n"),
                                 "HS");
    text = Replaced(text, "    ActAreaPct[0] = 100\n\nOBJECT HVACWiz \"Hall Unit\"\n",
                    "    ActAreaPct[0] = 100\n    AssignedSystem = @HVACWiz:\"Store Unit\"\n\n"
                    "OBJECT HVACWiz \"Hall Unit\"\n");
    const std::size_t unit = text.find("OBJECT HVACWiz \"Hall Unit\"\n");
    ASSERT_NE(unit, std::string::npos);
    std::string store = text.substr(unit);
    store = Replaced(Replaced(store, "\"Hall Unit\"\n", "\"Store Unit\"\n"), "\"Hall Unit\" !", "\"Store Unit\" !");
    const std::string out = Convert(text + "\n" + store);
    EXPECT_TRUE(Has(out, "\"South Perim ML Plnm (ML.S2)\" = SPACE"));
    EXPECT_TRUE(Has(out, "   SPACE            = \"South Perim Spc (G.S3)\"\r\n"));
    EXPECT_TRUE(Has(out, "   SPACE            = \"South Perim Plnm (G.S4)\"\r\n"));
}

}  // namespace
