#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// The annex of the three-shell building raised to three floors of two rooms
// with a plenum band over each level: its ground floor is the lobby of the
// office's system, its upper floors the rooms of the warehouse's, so each
// system walks past a floor it does not serve.
std::string Annex(const std::string& westRoom, const std::string& eastRoom, const std::string& extra = "") {
    std::string text = Replaced(ThreeShells(), "  FlrsAboveGrade = 1\n  FlrsBelowGrade = 0\n  FlrToFlr = 10\n  PlenumHeight = 0\n",
                                "  FlrsAboveGrade = 3\n  FlrsBelowGrade = 0\n  FlrToFlr = 10\n  PlenumHeight = 2\n" + extra);
    text = Replaced(text, "  GroundZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n",
                    "  GroundZnGrp[0] = @ZnGrpWiz:\"Annex Lobby\" @ZnGrpWiz:\"Annex Lobby\"\n"
                    "  MidAboveZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n"
                    "  TopAboveZnGrp[0] = @ZnGrpWiz:\"Annex Rooms\" @ZnGrpWiz:\"Annex Rooms\"\n");
    text = Replaced(text, "  POLYGON 0 0  0 0 20 0 20 30 0 30\n", "  POLYGON 0 0 " + westRoom + " 0 0 20 0 20 30 0 30\n");
    text = Replaced(text, "  POLYGON 1 0  20 0 40 0 40 30 20 30\n", "  POLYGON 1 0 " + eastRoom + " 20 0 40 0 40 30 20 30\n");
    return Replaced(text, "  CHILD ZnGrpWiz \"Annex Rooms\"\n",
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

class SpaceNumbering : public Entry {
protected:
    std::string Convert(const std::string& text, const std::string& what) {
        LoadText(text);
        const auto result = Run();
        EXPECT_EQ(result.result, 1) << what << result.messages;
        const std::string out = Output();
        FileCheck check;
        check.Run(out);
        for (const std::string& p : check.problems) ADD_FAILURE() << what << ": " << p;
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
    } cases[] = {
        {"per floor, no plenum flags", "", "", 1},
        {"per floor, west room plenum", "PLENUMS 0 1", "", 1},
        {"per floor, both plenums", "PLENUMS 0 1", "PLENUMS 0 1", 1},
        {"per zone, west room plenum", "PLENUMS 0 1", "", 0},
        {"per zone, both plenums", "PLENUMS 0 1", "PLENUMS 0 1", 0},
        {"per shell, east room plenum", "", "PLENUMS 0 1", 2},
        {"whole building, west room plenum", "PLENUMS 0 1", "", 3},
    };
    for (const auto& c : cases) {
        const std::string out = Convert(PerWhat(Annex(c.west, c.east), c.perWhat), c.what);
        std::map<std::string, int> zonesOf;
        for (const auto& [zone, body] : Commands(out, "ZONE")) {
            std::smatch m;
            if (std::regex_search(body, m, std::regex("   SPACE *= \"([^\"]*)\""))) ++zonesOf[m[1]];
        }
        const auto spaces = Commands(AnnexSection(out), "SPACE");
        int plenums = 0;
        for (const auto& [space, body] : spaces) {
            if (space.find("Plnm") != std::string::npos) ++plenums;
            EXPECT_EQ(zonesOf[space], 1) << c.what << ": " << space;
        }
        // Six rooms, and a plenum over each flagged room on every floor.
        EXPECT_EQ(spaces.size(), 6u + plenums) << c.what;
        EXPECT_EQ(plenums, (*c.west ? 3 : 0) + (*c.east ? 3 : 0)) << c.what;
    }
}

}  // namespace
