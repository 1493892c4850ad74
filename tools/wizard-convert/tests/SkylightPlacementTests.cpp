// The office of the three-shell building: each of its skylights is written
// once, among the surfaces of the space the database placed it in and at that
// space's origin; and a top-level space that no roof zone covers keeps its
// own exposed roof.
#include <map>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

namespace {

using namespace entry_test;

enum class Top { Plenum, Attic };

// The office with its plenum height (no plenum zones) or with an attic, under
// its roof zone or under one that covers only its west zone.
std::string Office(Top top, bool westRoofOnly) {
    std::string text = ThreeShells();
    if (top == Top::Attic)
        text =
            Replaced(text, "  HasAttic = 0\n",
                     "  HasAttic = 1\n  AFlrConsNumLayers = 1\n  AFlrConsLayer[0] = 1010\n  AFlrConsRValue[0] = 19\n");
    if (westRoofOnly) text = Replaced(text, "    ROOF 0 0 100 80 24 34\n", "    ROOF 0 0 30 80 24 34\n");
    return text;
}

// X, Y, WIDTH, HEIGHT of each skylight (without X and Y: sizes only), by the
// SPACE whose surfaces it follows.
using Skylights = std::map<std::string, std::vector<std::vector<std::string>>>;

Skylights SkylightsBySpace(const std::vector<Command>& commands, bool positions) {
    Skylights found;
    std::string space;
    for (const Command& c : commands) {
        if (c.kind == "SPACE") space = c.name;
        if (c.kind != "WINDOW" || c.name.rfind("Skylt (", 0) != 0) continue;
        std::vector<std::string> values;
        for (const char* k : {"X", "Y", "WIDTH", "HEIGHT"})
            if (positions || (k[0] != 'X' && k[0] != 'Y'))
                values.push_back(c.keywords.count(k) ? c.keywords.at(k) : std::string("-"));
        found[space].push_back(values);
    }
    return found;
}

void ExpectSound(const std::string& out) {
    FileCheck check;
    check.Run(out);
    for (const std::string& p : check.problems) ADD_FAILURE() << p;
}

class SkylightPlacement : public Entry {};

TEST_F(SkylightPlacement, EachSkylightIsWrittenOnceInTheSpaceItLiesIn) {
    // The core (origin 15, 15) has two 4 ft skylights centred at (40, 40) and
    // (60, 40), the south zone (origin 0, 0) one of 3 ft at (50, 8); both
    // spaces are on the top floor.
    const Skylights placed = {
        {"South Perim Spc (T.S11)", {{"48.5", "6.5", "3", "3"}}},
        {"Core Spc (T.C15)", {{"23", "23", "4", "4"}, {"43", "23", "4", "4"}}},
    };
    // On the roof zone's south slope X and Y are measured along the slope.
    const Skylights sized = {
        {"South Perim Spc (T.S11)", {{"3", "3"}}},
        {"Core Spc (T.C15)", {{"4", "4"}, {"4", "4"}}},
    };
    struct Variant {
        const char* what;
        Top top;
        bool westRoofOnly;
        const char* mode;
    };
    const Variant variants[] = {{"under the roof zone", Top::Plenum, false, "0 1"},
                                {"under exposed roofs", Top::Plenum, true, "0 1"},
                                {"under attics", Top::Attic, false, "0 1"},
                                {"placed one by one", Top::Plenum, false, "3 0"},
                                {"on the roof zone's slopes", Top::Plenum, false, "1 1"}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        const std::string mode = v.mode;
        LoadText(Replaced(Office(v.top, v.westRoofOnly), "  SKYLIGHTS 0 1\n", "  SKYLIGHTS " + mode + "\n"));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        ExpectSound(out);
        const bool onSlopes = mode == "1 1";
        EXPECT_EQ(SkylightsBySpace(Commands(out), !onSlopes), onSlopes ? sized : placed);
    }
}

TEST_F(SkylightPlacement, ATopLevelSpaceNoRoofZoneCoversHasAnExposedRoof) {
    for (const Top top : {Top::Plenum, Top::Attic}) {
        SCOPED_TRACE(top == Top::Attic ? "attic" : "plenum height");
        LoadText(Office(top, true));
        const auto result = Run();
        ASSERT_EQ(result.result, 1) << result.messages;
        const std::string out = Output();
        ExpectSound(out);

        // The surfaces at the top of each top-level space, beside the roof
        // piece its skylights need.
        std::map<std::string, std::vector<const Command*>> tops;
        std::string space;
        const std::vector<Command> commands = Commands(out);
        for (const Command& c : commands) {
            if (c.kind == "SPACE") space = c.name;
            const auto location = c.keywords.find("LOCATION");
            if (space.find(" (T.") == std::string::npos || location == c.keywords.end() || location->second != "TOP" ||
                c.name.rfind("Skylt Roof", 0) == 0)
                continue;
            tops[space].push_back(&c);
        }
        // What is top-most on the top floor: the spaces, or their attics.
        const std::string kind = top == Top::Attic ? " Attc (T." : " Spc (T.";
        int uppermost = 0, facingRoof = 0;
        for (const auto& [name, surfaces] : tops) {
            if (name.find(kind) == std::string::npos) continue;
            ++uppermost;
            ASSERT_EQ(surfaces.size(), 1u) << name;
            const Command& surface = *surfaces.front();
            const auto next = surface.keywords.find("NEXT-TO");
            if (name.rfind("West Perim", 0) == 0) {
                // Under the roof zone: it is the space above.
                EXPECT_EQ(surface.kind, "INTERIOR-WALL") << name;
                ASSERT_NE(next, surface.keywords.end()) << name;
                EXPECT_EQ(next->second, "\"Roof Space 1\"") << name;
                ++facingRoof;
            } else {
                EXPECT_EQ(surface.kind, "EXTERIOR-WALL") << name;
                EXPECT_EQ(surface.name.rfind("Roof (", 0), 0u) << name << ": " << surface.name;
                EXPECT_EQ(surface.keywords.at("CONSTRUCTION"), "\"Roof Construction\"") << name;
                EXPECT_EQ(surface.keywords.count("NEXT-TO"), 0u) << name;
            }
        }
        EXPECT_EQ(uppermost, 5);
        EXPECT_EQ(facingRoof, 1);
        EXPECT_EQ(Count(out, "NEXT-TO          = \"Roof Space 1\""), 1u);
    }
}

}  // namespace
