#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// A library material: the simulator's own, so the file never defines it.
constexpr const char* kDeck = "Raised Deck Panel";
// The annex is the third shell and carries no affixes of its own.
const std::string kAnnexPrefix = "S3 ";

// The annex of the three-shell building raised to three floors of two rooms
// with a plenum band over each level: its ground floor is the lobby of the
// office's system, its upper floors the rooms of the warehouse's, so each
// system walks past a floor it does not serve.
std::string Annex(const std::string& westRoom, const std::string& eastRoom, const char* supplyPlenumHeight = "0") {
    std::string text = Replaced(ThreeShells(),
                                "  FlrsAboveGrade = 1\n  FlrsBelowGrade = 0\n  FlrToFlr = 10\n  PlenumHeight = 0\n",
                                "  FlrsAboveGrade = 3\n  FlrsBelowGrade = 0\n  FlrToFlr = 10\n  PlenumHeight = 2\n");
    // With supply plenums the shell says so, and gives their floor's layers.
    const bool supply = std::string(supplyPlenumHeight) != "0";
    text = Replaced(
        text,
        "  CalcArea = 1200\n  HasAttic = 0\n  Daylighting = 0\n  SupplyPlenumHt = 0\n  ZoneHasSupPlenum[201] = 0\n",
        std::string("  CalcArea = 1200\n  HasAttic = 0\n  Daylighting = 0\n  SupplyPlenumHt = ") + supplyPlenumHeight +
            "\n  ZoneHasSupPlenum[201] = " + (supply ? "1" : "0") + "\n" +
            (supply ? "  PlnmFlrConsLayer[0] = 12:\"" + std::string(kDeck) + "\"\n" : ""));
    text = Replaced(text, "  GroundZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n",
                    "  GroundZnGrp[0] = @ZnGrpWiz:\"Annex Lobby\" @ZnGrpWiz:\"Annex Lobby\"\n"
                    "  MidAboveZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n"
                    "  TopAboveZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n");
    text = Replaced(text, "  POLYGON 0 0  0 0 20 0 20 30 0 30\n",
                    "  POLYGON 0 0 " + westRoom + " 0 0 20 0 20 30 0 30\n");
    text = Replaced(text, "  POLYGON 1 0  20 0 40 0 40 30 20 30\n",
                    "  POLYGON 1 0 " + eastRoom + " 20 0 40 0 40 30 20 30\n");
    // The engine version whose SYSTEMs name their supply plenum zone.
    text = "OBJECT Project \"Quayside\"\n  SimvraVersion = 2\n" + text;
    return Replaced(
        text, "  CHILD ZnGrpWiz \"Annex Rooms\"\n",
        "  CHILD ZnGrpWiz \"Annex Lobby\"\n    TotalArea = 1200\n    AssignedSystem = @HVACWiz:\"Office VAV\"\n"
        "  CHILD ZnGrpWiz \"Annex Rooms\"\n");
}

std::string PerWhat(const std::string& text, int perWhat) {
    return std::regex_replace(text, std::regex("  SystemPerWhat\\[0\\] = 1\n"),
                              "  SystemPerWhat[0] = " + std::to_string(perWhat) + "\n");
}

// The commands of one kind, by name, each with its keyword lines.
std::map<std::string, std::string> Commands(const std::string& out, const std::string& kind) {
    std::map<std::string, std::string> found;
    const std::regex command("\n\"([^\"]*)\" = " + kind + "\r\n((   [^\r]*\r\n)*)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), command); it != std::sregex_iterator(); ++it)
        found[(*it)[1]] = (*it)[2];
    return found;
}

// The annex's part of the FLOOR and SPACE section.
std::string AnnexSection(const std::string& out) {
    const std::size_t at = out.find("FLOOR, SPACE... commands for ShellWiz component 'Annex'");
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return {};
    return out.substr(at, out.find("$ Activity Area Summary:", at) - at);
}

// The surfaces written with a SPACE, up to the next SPACE or FLOOR: what
// each of its floor ("BOTTOM"), ceiling ("TOP") and interior walls ("WALL")
// is next to.
std::vector<std::string> Faces(const std::string& out, const std::string& space, const std::string& side) {
    std::vector<std::string> found;
    const std::size_t at = out.find("\"" + space + "\" = SPACE\r\n");
    EXPECT_NE(at, std::string::npos) << space;
    if (at == std::string::npos) return found;
    const std::regex next("\n\"[^\"]*\" = (SPACE|FLOOR)\r\n");
    std::smatch m;
    const std::string rest = out.substr(at + 1);
    const std::string own = std::regex_search(rest, m, next) ? rest.substr(0, m.position(0)) : rest;
    const std::regex surface("= INTERIOR-WALL\r\n((   [^\r]*\r\n)*)");
    for (auto it = std::sregex_iterator(own.begin(), own.end(), surface); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[1];
        std::smatch location, neighbour;
        if (!std::regex_search(body, neighbour, std::regex("NEXT-TO *= \"([^\"]*)\""))) continue;
        std::regex_search(body, location, std::regex("LOCATION *= ([A-Z]+)"));
        const std::string where = location.empty() ? "" : location[1].str();
        if (where == side || (side == "WALL" && where == "SPACE")) found.push_back(neighbour[1]);
    }
    return found;
}

class SpaceNumbering : public Entry {
protected:
    std::string Convert(const std::string& text, const std::string& what) {
        LoadText(text);
        const auto result = Run();
        EXPECT_EQ(result.result, 1) << what << result.messages;
        const std::string out = Output();
        FileCheck check;
        check.Run(out);
        for (const std::string& p : check.problems)
            if (p != std::string("MATERIAL names '") + kDeck + "' before it is defined")
                ADD_FAILURE() << what << ": " << p;
        return out;
    }
};

// Every ZONE names a SPACE written before it (the whole-file check), and each
// of the annex's SPACEs has exactly one ZONE, whatever system serves which
// floor and whether a room has a plenum.
TEST_F(SpaceNumbering, ZonesNameTheSpacesBelowUnservedFloorsAndReturnPlenums) {
    const struct {
        const char* what;
        const char* west;
        const char* east;
        int perWhat;
        int rooms, plenums;
        bool lobbyAlsoOnTheMidFloor = false;
        bool attic = false;
    } cases[] = {
        {"per floor, no plenum flags", "", "", 1, 6, 0},
        {"per floor, west room plenum", "PLENUMS 0 1", "", 1, 6, 3},
        {"per floor, both plenums", "PLENUMS 0 1", "PLENUMS 0 1", 1, 6, 6},
        {"per zone, west room plenum", "PLENUMS 0 1", "", 0, 6, 3},
        {"per zone, both plenums", "PLENUMS 0 1", "PLENUMS 0 1", 0, 6, 6},
        {"per shell, east room plenum", "", "PLENUMS 0 1", 2, 6, 3},
        {"whole building, west room plenum", "PLENUMS 0 1", "", 3, 6, 3},
        // The lobby's west room rises through two levels: numbered first,
        // once, on the ground floor, which the rooms' system does not serve.
        {"per floor, a multi-level west room", "ML 0 20 0", "PLENUMS 0 1", 1, 4, 3},
        {"per zone, a multi-level west room", "ML 0 20 0", "PLENUMS 0 1", 0, 4, 3},
        {"per floor, a multi-level west room, the top floor alone the rooms'", "ML 0 20 0", "PLENUMS 0 1", 1, 4, 3,
         true},
        // An attic over every top-floor room, whether or not it has a plenum
        // below; a shared system zones each one.
        {"per floor, an attic over the top floor", "PLENUMS 0 1", "", 1, 6, 4, false, true},
        {"whole building, an attic over the top floor", "", "", 3, 6, 2, false, true},
    };
    for (const auto& c : cases) {
        std::string text = Annex(c.west, c.east);
        if (c.lobbyAlsoOnTheMidFloor)
            text = Replaced(text, "  MidAboveZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n",
                            "  MidAboveZnGrp[0] = @ZnGrpWiz:\"Annex Lobby\" @ZnGrpWiz:\"Annex Lobby\"\n");
        // The attic floor, named by the top-floor ceilings, is written only
        // with layers: one resistive layer.
        if (c.attic)
            text = Replaced(text, "  CalcArea = 1200\n  HasAttic = 0\n",
                            "  CalcArea = 1200\n  HasAttic = 1\n  AFlrConsNumLayers = 1\n  AFlrConsLayer[0] = 1010\n"
                            "  AFlrConsRValue[0] = 4\n");
        const std::string out = Convert(PerWhat(text, c.perWhat), c.what);
        std::map<std::string, int> zonesOf;
        for (const auto& [zone, body] : Commands(out, "ZONE")) {
            std::smatch m;
            if (std::regex_search(body, m, std::regex("   SPACE *= \"([^\"]*)\""))) ++zonesOf[m[1]];
        }
        const auto spaces = Commands(AnnexSection(out), "SPACE");
        int plenums = 0;
        for (const auto& [space, body] : spaces) {
            if (space.find("Plnm") != std::string::npos || space.find("Attc") != std::string::npos) ++plenums;
            EXPECT_EQ(zonesOf[space], 1) << c.what << ": " << space;
        }
        // The rooms, a plenum over each flagged room and the attics.
        EXPECT_EQ(static_cast<int>(spaces.size()), c.rooms + plenums) << c.what;
        EXPECT_EQ(plenums, c.plenums) << c.what;
    }
}

// A space stands on its supply plenum and under its return plenum; the
// plenums' walls face the neighbour's plenum of the same kind, or the
// neighbour itself when it has none; the levels above and below face the
// plenums between them.
TEST_F(SpaceNumbering, SpacesAndNeighboursFaceThePlenumsBetweenThem) {
    struct Facing {
        const char* space;
        const char* side;
        std::vector<std::string> nextTo;
    };
    const struct {
        const char* what;
        const char* west;
        const char* east;
        const char* supplyHeight;
        int perWhat;
        std::vector<Facing> facings;
    } cases[] = {
        {"supply plenums under both rooms, a return plenum over the west one",
         "PLENUMS 1 1",
         "PLENUMS 1 0",
         "1.5",
         0,
         {{"Core Spc (G.C1)", "BOTTOM", {"Core SPln (G.C3)"}},
          {"Core Spc (G.C1)", "TOP", {"Core Plnm (G.C3)"}},
          {"Core SPln (G.C3)", "WALL", {"Core SPln (G.C4)"}},
          {"Core Plnm (G.C3)", "WALL", {"Core Spc (G.C2)"}},
          {"Core Spc (G.C2)", "TOP", {"Core SPln (M.C8)"}},
          {"Core SPln (M.C7)", "BOTTOM", {"Core Plnm (G.C3)"}},
          {"Core SPln (M.C8)", "BOTTOM", {"Core Spc (G.C2)"}},
          {"Core Spc (M.C6)", "BOTTOM", {"Core SPln (M.C8)"}}}},
        {"a supply plenum under the west room only",
         "PLENUMS 1 0",
         "",
         "1.5",
         0,
         {{"Core SPln (G.C3)", "WALL", {"Core Spc (G.C2)"}},
          {"Core Spc (G.C2)", "WALL", {"Core Spc (G.C1)"}},
          {"Core Spc (G.C2)", "TOP", {"Core Spc (M.C6)"}},
          {"Core Spc (M.C5)", "BOTTOM", {"Core SPln (M.C7)"}}}},
        {"return plenums over both rooms, one system per floor",
         "PLENUMS 0 1",
         "PLENUMS 0 1",
         "0",
         1,
         {{"Core Spc (G.C1)", "TOP", {"Core Plnm (G.C3)"}},
          {"Core Plnm (G.C3)", "WALL", {"Core Plnm (G.C4)"}},
          {"Core Spc (M.C6)", "BOTTOM", {"Core Plnm (G.C4)"}},
          {"Core Spc (T.C10)", "BOTTOM", {"Core Plnm (M.C8)"}},
          {"Core Spc (T.C10)", "TOP", {"Core Plnm (T.C12)"}}}},
        {"a return plenum over the east room, one system per zone",
         "",
         "PLENUMS 0 1",
         "0",
         0,
         {{"Core Plnm (M.C8)", "WALL", {"Core Spc (M.C5)"}},
          {"Core Spc (M.C5)", "TOP", {"Core Spc (T.C9)"}},
          {"Core Spc (T.C10)", "BOTTOM", {"Core Plnm (M.C8)"}}}},
    };
    for (const auto& c : cases) {
        const std::string out = Convert(PerWhat(Annex(c.west, c.east, c.supplyHeight), c.perWhat), c.what);
        const std::string annex = AnnexSection(out);
        for (const Facing& f : c.facings) {
            std::vector<std::string> nextTo;
            for (const std::string& name : f.nextTo) nextTo.push_back(kAnnexPrefix + name);
            EXPECT_EQ(Faces(annex, kAnnexPrefix + f.space, f.side), nextTo) << c.what << ": " << f.space << " " << f.side;
        }

        // Plenums are plenum zones without loads; a space on a supply
        // plenum starts above it.
        const auto zones = Commands(out, "ZONE");
        for (const auto& [space, body] : Commands(annex, "SPACE")) {
            const bool supply = space.find("SPln") != std::string::npos;
            if (supply || space.find("Plnm") != std::string::npos) {
                EXPECT_TRUE(Has(body, "   ZONE-TYPE        = PLENUM\r\n")) << c.what << ": " << space;
                for (const char* load : {"AREA/PERSON", "LIGHTING-W/AREA", "EQUIPMENT-W/AREA"})
                    EXPECT_FALSE(Has(body, load)) << c.what << ": " << space;
                EXPECT_TRUE(Has(body, supply ? "   HEIGHT           = 1.5\r\n" : "   HEIGHT           = 2\r\n"))
                    << c.what << ": " << space;
            } else {
                const std::vector<std::string> below = Faces(annex, space, "BOTTOM");
                const bool raised = !below.empty() && Has(below.front(), "SPln");
                EXPECT_EQ(Has(body, "   Z                = 1.5\r\n"), raised) << c.what << ": " << space;
                EXPECT_TRUE(Has(body, raised ? "   HEIGHT           = 6.5\r\n" : "   HEIGHT           = 8\r\n"))
                    << c.what << ": " << space;
            }
        }
        // The west room's own system takes the air through its supply plenum.
        const bool supplied = *c.supplyHeight == '1';
        EXPECT_EQ(zones.count(kAnnexPrefix + "Core SP Zn (G.C3)"), supplied ? 1u : 0u) << c.what;
        EXPECT_EQ(Has(out, "   SUPPLY-PLENUM    = \"" + kAnnexPrefix + "Core SP Zn (G.C3)\"\r\n"), supplied) << c.what;
    }
}

}  // namespace
