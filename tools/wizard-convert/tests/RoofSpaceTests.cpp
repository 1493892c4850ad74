// The office of the three-shell building under its gable roof zone: the roof
// zone's own SPACE with its walls, and how the top level meets it.
#include <regex>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

namespace {

using namespace entry_test;

std::string Crlf(const std::string& text) { return std::regex_replace(text, std::regex("\n"), "\r\n"); }

// The office's walls under its roof: an attic over the top floor whose floor
// is written by layers, or none.
std::string Office(bool attic) {
    std::string text = Replaced(ThreeShells(), "  HasAttic = 0\n",
                                attic ? "  HasAttic = 1\n  AFlrConsNumLayers = 1\n  AFlrConsLayer[0] = 1010\n"
                                        "  AFlrConsRValue[0] = 19\n"
                                      : "  HasAttic = 0\n");
    return Replaced(text, "  HasExposedRoof = 1\n", "  HasExposedRoof = 1\n  RoofEmiss = 0.8\n");
}

// The command named, with its keyword lines.
std::string Command(const std::string& out, const std::string& name) {
    const std::size_t at = out.find("\n\"" + name + "\" = ");
    if (at == std::string::npos) return {};
    return out.substr(at + 1, out.find("   ..\r\n", at) - at - 1);
}

// The surfaces written after a SPACE, up to the next SPACE or the summary.
std::string SurfacesAfter(const std::string& out, const std::string& space) {
    const std::size_t at = out.find("\n\"" + space + "\" = SPACE\r\n");
    if (at == std::string::npos) return {};
    const std::size_t body = out.find("   ..\r\n", at);
    const std::size_t next = std::min(out.find(" = SPACE\r\n", body), out.find("\n$-----", body));
    return out.substr(body, next == std::string::npos ? std::string::npos : next - body);
}

void ExpectWholeFileSound(const std::string& out, const char* what) {
    FileCheck check;
    check.Run(out);
    for (const std::string& p : check.problems) ADD_FAILURE() << what << ": " << p;
}

class RoofSpace : public Entry {};

TEST_F(RoofSpace, StandsOnTheTopFloorFollowedByItsRoofAndGableWalls) {
    LoadText(Office(false));
    const auto result = Run();
    ASSERT_EQ(result.result, 1) << result.messages;
    const std::string out = Output();
    ExpectWholeFileSound(out, "office without attic");

    // The top FLOOR stands at 12; the roof zone's floor is the shell's top
    // (24), its ridge 34 above the ground.
    EXPECT_EQ(Command(out, "Roof Space 1"), Crlf("\"Roof Space 1\" = SPACE\n"
                                                 "   SHAPE            = POLYGON\n"
                                                 "   POLYGON          = \"Roof Polygon 1\"\n"
                                                 "   LOCATION         = FLOOR-V1\n"
                                                 "   X                = 0\n"
                                                 "   Y                = 0\n"
                                                 "   Z                = 12\n"
                                                 "   HEIGHT           = 10\n"
                                                 "   VOLUME           = 40000\n"
                                                 "   ZONE-TYPE        = UNCONDITIONED\n"));
    const std::string walls = SurfacesAfter(out, "Roof Space 1");
    std::vector<std::string> names;
    const std::regex header("\n\"([^\"]*)\" = EXTERIOR-WALL\r\n");
    for (auto it = std::sregex_iterator(walls.begin(), walls.end(), header); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    // The slopes and gables round the perimeter, numbered on from the
    // shell's last exterior surface.
    ASSERT_EQ(names.size(), 4u) << walls;
    const std::regex numbered("(Roof|Gable) \\(RZ1\\.E(\\d+)\\)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(names[0], m, numbered)) << names[0];
    const int first = std::stoi(m[2]);
    const char* kinds[] = {"Roof", "Gable", "Roof", "Gable"};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(names[static_cast<std::size_t>(j)],
                  std::string(kinds[j]) + " (RZ1.E" + std::to_string(first + j) + ")");
    EXPECT_EQ(Command(out, names[0]), Crlf("\"" + names[0] + "\" = EXTERIOR-WALL\n"
                                           "   CONSTRUCTION     = \"Roof Construction\"\n"
                                           "   POLYGON          = \"Roof Polygon 1 Wall 1\"\n"
                                           "   AZIMUTH          = 180\n"
                                           "   TILT             = 14.0362\n"
                                           "   SHADING-SURFACE  = YES\n"
                                           "   X                = 0\n"
                                           "   Y                = 0\n"
                                           "   Z                = 0\n"
                                           "   OUTSIDE-EMISS    = 0.8\n"));
    // The east gable starts at the eave's east end; the north slope at its
    // lowest corner, seen from the north.
    EXPECT_EQ(Command(out, names[1]), Crlf("\"" + names[1] + "\" = EXTERIOR-WALL\n"
                                           "   CONSTRUCTION     = \"EWall Construction\"\n"
                                           "   POLYGON          = \"Roof Polygon 1 Wall 2\"\n"
                                           "   AZIMUTH          = 90\n"
                                           "   TILT             = 90\n"
                                           "   SHADING-SURFACE  = YES\n"
                                           "   X                = 100\n"
                                           "   Y                = 0\n"
                                           "   Z                = 0\n"
                                           "   OUTSIDE-EMISS    = 0.8\n"));
    EXPECT_TRUE(Has(Command(out, names[2]), "   X                = 100\r\n   Y                = 80\r\n"))
        << Command(out, names[2]);
}

// The topmost level of each column meets the roof zone over it, so the roof
// is the roof zone's alone: no flat roof on the top floor, and no space
// stacked on another without a surface between them.
TEST_F(RoofSpace, TheTopLevelMeetsTheRoofZoneOverIt) {
    struct Case {
        const char* what;
        bool attic;
    } cases[] = {{"office without attic", false}, {"office with attic", true}};
    for (const Case& c : cases) {
        LoadText(Office(c.attic));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << c.what << result.messages;
        const std::string out = Output();
        ExpectWholeFileSound(out, c.what);
        const std::size_t from = out.find("\n\"Top Flr\" = FLOOR"), to = out.find("\n\"Roof Space 1\" = SPACE");
        ASSERT_LT(from, to) << c.what;
        const std::string top = out.substr(from, to - from);
        // The only exterior surfaces at the top of a space are those carrying
        // skylights.
        const std::regex flatRoof("\n\"([^\"]*)\" = EXTERIOR-WALL\r\n(   [^\r]*\r\n)*?   LOCATION         = TOP\r\n");
        for (auto it = std::sregex_iterator(top.begin(), top.end(), flatRoof); it != std::sregex_iterator(); ++it)
            EXPECT_EQ((*it)[1].str().rfind("Skylt Roof", 0), 0u) << c.what << ": " << (*it)[1];

        const std::regex space("\n\"([^\"]* (Spc|Attc) \\(T[^\"]*)\" = SPACE\r\n");
        int spaces = 0, attics = 0;
        for (auto it = std::sregex_iterator(top.begin(), top.end(), space); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            const std::string own = SurfacesAfter(out, name);
            const bool isAttic = (*it)[2] == "Attc";
            (isAttic ? attics : spaces)++;
            std::smatch m;
            if (isAttic) {
                // An air wall into the roof zone.
                EXPECT_TRUE(std::regex_search(own, std::regex("\"UnderRf \\([^\"]*\" = INTERIOR-WALL\r\n"
                                                              "   CONSTRUCTION     = \"Default Air Wall Construction\"\r\n"
                                                              "   INT-WALL-TYPE    = AIR\r\n"
                                                              "   LOCATION         = TOP\r\n"
                                                              "   NEXT-TO          = \"Roof Space 1\"\r\n")))
                    << c.what << ": " << name << own;
                continue;
            }
            ASSERT_TRUE(std::regex_search(own, m, std::regex("\"Ceiling \\([^\"]*\" = INTERIOR-WALL\r\n"
                                                             "   CONSTRUCTION     = \"([^\"]*)\"\r\n"
                                                             "   LOCATION         = TOP\r\n"
                                                             "   NEXT-TO          = \"([^\"]*)\"\r\n")))
                << c.what << ": " << name << own;
            if (c.attic) {
                // Its own attic, the SPACE written next.
                std::smatch next;
                const std::size_t after = out.find("\n\"" + name + "\" = SPACE");
                const std::string rest = out.substr(after + 1);
                ASSERT_TRUE(std::regex_search(rest.cbegin() + 1, rest.cend(), next, std::regex("\n\"([^\"]*)\" = SPACE")));
                EXPECT_EQ(m[1], "AFlr Construction") << name;
                EXPECT_EQ(m[2], next[1].str()) << name;
                EXPECT_TRUE(Has(next[1].str(), " Attc (T.")) << name << " " << next[1];
            } else {
                EXPECT_EQ(m[1], "Ceilg Construction") << name;
                EXPECT_EQ(m[2], "Roof Space 1") << name;
            }
        }
        EXPECT_EQ(spaces, 5) << c.what;
        EXPECT_EQ(attics, c.attic ? 5 : 0) << c.what;
    }
}

}  // namespace
