// The office of the three-shell building under its gable roof zone, whose
// roof is modelled once: by the roof zone's own walls, while each top-level
// space meets what lies over it through one surface.
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

namespace {

using namespace entry_test;

enum class Top { Plenum, Flat, Attic };

struct Variant {
    const char* what;
    Top top;
};

// The office with its plenum height (no plenum zones), with none, or with an
// attic whose floor is written by layers.
std::string Office(Top top) {
    std::string text = ThreeShells();
    if (top == Top::Flat) text = Replaced(text, "  PlenumHeight = 3\n", "  PlenumHeight = 0\n");
    if (top == Top::Attic)
        text = Replaced(text, "  HasAttic = 0\n",
                        "  HasAttic = 1\n  AFlrConsNumLayers = 1\n  AFlrConsLayer[0] = 1010\n  AFlrConsRValue[0] = 19\n");
    return text;
}

class RoofGeometry : public Entry {};

TEST_F(RoofGeometry, TheRoofIsWrittenOnceAndEveryTopLevelMeetsWhatLiesOverIt) {
    const Variant variants[] = {{"office with a plenum height", Top::Plenum},
                                {"office without plenum", Top::Flat},
                                {"office with attic", Top::Attic}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        LoadText(Office(v.top));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        FileCheck check;
        check.Run(out);
        for (const std::string& p : check.problems) ADD_FAILURE() << p;

        const std::vector<Command> commands = Commands(out);
        // The only pitched surfaces of the building are the roof zone's four
        // walls, each polygon used once; no space has roof polygons of its own.
        std::map<std::string, int> pitched;
        for (const Command& c : commands) {
            EXPECT_FALSE(c.kind == "POLYGON" && (c.name.rfind("Space Roof Poly", 0) == 0 ||
                                                 c.name.rfind("Space Ceiling Poly", 0) == 0 ||
                                                 std::regex_match(c.name, std::regex("Space Poly \\d+ Int .*"))))
                << c.name;
            if ((c.kind == "EXTERIOR-WALL" || c.kind == "INTERIOR-WALL") && c.keywords.count("TILT")) {
                EXPECT_TRUE(std::regex_match(c.name, std::regex("(Roof|Gable) \\(RZ1\\.E\\d+\\)"))) << c.name;
                ++pitched[c.keywords.at("POLYGON")];
            }
        }
        EXPECT_EQ(pitched, (std::map<std::string, int>{{"\"Roof Polygon 1 Wall 1\"", 1},
                                                        {"\"Roof Polygon 1 Wall 2\"", 1},
                                                        {"\"Roof Polygon 1 Wall 3\"", 1},
                                                        {"\"Roof Polygon 1 Wall 4\"", 1}}));

        // Each top-level space has one surface at its top (beside the roof
        // piece its skylights need), facing the roof zone or its own attic;
        // the roof zone is faced once per column.
        std::string space;
        std::map<std::string, std::vector<const Command*>> tops;
        std::map<std::string, std::string> nextSpace;
        for (const Command& c : commands) {
            if (c.kind == "SPACE") {
                if (!space.empty()) nextSpace[space] = c.name;
                space = c.name;
            }
            const auto location = c.keywords.find("LOCATION");
            if (location == c.keywords.end() || location->second != "TOP") continue;
            if (c.kind == "EXTERIOR-WALL" && c.name.rfind("Skylt Roof", 0) == 0) continue;
            tops[space].push_back(&c);
        }
        int facingRoof = 0;
        for (const Command& c : commands) {
            const auto next = c.keywords.find("NEXT-TO");
            if (next != c.keywords.end() && next->second == "\"Roof Space 1\"") ++facingRoof;
        }
        EXPECT_EQ(facingRoof, 5);
        int topSpaces = 0;
        for (const auto& [name, surfaces] : tops) {
            if (name.find(" (T.") == std::string::npos) continue;
            ++topSpaces;
            ASSERT_EQ(surfaces.size(), 1u) << name;
            const Command& top = *surfaces.front();
            EXPECT_EQ(top.kind, "INTERIOR-WALL") << name;
            const bool attic = name.find(" Attc (T.") != std::string::npos;
            std::string construction = "\"Default Air Wall Construction\"", neighbour = "\"Roof Space 1\"";
            if (v.top == Top::Plenum) construction = "\"Ceilg Construction\"";
            if (v.top == Top::Attic && !attic) {
                // Its own attic, written right after it.
                construction = "\"AFlr Construction\"";
                neighbour = "\"" + nextSpace[name] + "\"";
                EXPECT_TRUE(Has(neighbour, " Attc (T.")) << name << ": " << neighbour;
            }
            EXPECT_EQ(top.keywords.at("NEXT-TO"), neighbour) << name;
            EXPECT_EQ(top.keywords.at("CONSTRUCTION"), construction) << name;
            EXPECT_EQ(top.name.rfind(construction == "\"Default Air Wall Construction\"" ? "UnderRf (" : "Ceiling (", 0),
                      0u)
                << name << ": " << top.name;
            EXPECT_EQ(top.keywords.count("POLYGON"), 0u) << name;
        }
        EXPECT_EQ(topSpaces, v.top == Top::Attic ? 10 : 5);
    }
}

}  // namespace
