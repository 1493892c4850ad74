// A sweep over the building options: every pair of option values is met by
// at least one building, and every building converts to an input file the
// simulator accepts (the whole-file check). A few buildings that once named
// spaces never written follow the generated ones.
#include <cstdint>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// A library material: the simulator's own, so the file never defines it.
constexpr const char* kDeck = "Raised Deck Panel";

// What a room of the varied shell is: its plenum flags, or a multi-level
// room through every level, with or without a plenum of its own.
enum Room { kPlain, kReturn, kSupply, kBoth, kMultiLevel, kMultiLevelPlenum };
const char* const kRoomNames[] = {"plain", "return plenum", "supply plenum", "both plenums", "multi-level",
                                  "multi-level with plenum"};

// One building. The varied shell is the small hall, or the annex of the
// three-shell building; options marked "every shell" apply to all shells.
struct Options {
    bool threeShells = false;
    int above = 1, below = 0;  // the varied shell's floors
    int plenum = 0;            // its plenum height
    int supply = 0;            // its supply plenum height
    Room west = kPlain, east = kPlain;
    bool attic = false, crawl = false, exposedRoof = true;  // every shell
    int perWhat = 1;                                        // every system
    bool unserved = false;     // a second zone group, served by no system
    bool enduse = false, compliance = false;
    bool floorMultipliers = false;  // every shell
    bool customNames = false;       // the varied shell
    int flrToFlr = 0;               // the varied shell's, 0 leaves it
};

std::string Describe(const Options& o) {
    std::string d = o.threeShells ? "three shells" : "hall";
    d += ", " + std::to_string(o.above) + " up " + std::to_string(o.below) + " down, plenum " +
         std::to_string(o.plenum) + ", supply " + std::to_string(o.supply) + ", west " + kRoomNames[o.west] +
         ", east " + kRoomNames[o.east] + ", per what " + std::to_string(o.perWhat);
    auto flag = [&](bool on, const char* what) {
        if (on) d += std::string(", ") + what;
    };
    flag(o.attic, "attic");
    flag(o.crawl, "crawl spaces");
    flag(!o.exposedRoof, "no exposed roof");
    flag(o.unserved, "unserved zone group");
    flag(o.enduse, "end-use detail");
    flag(o.compliance, "compliance");
    flag(o.floorMultipliers, "floor multipliers");
    flag(o.customNames, "custom names");
    if (o.flrToFlr) d += ", floor to floor " + std::to_string(o.flrToFlr);
    return d;
}

// Sets a property of an object block, keeping its status mark; adds it
// after the OBJECT line when the block has none.
std::string Set(const std::string& block, const std::string& key, const std::string& value) {
    const std::regex line("\n  " + std::regex_replace(key, std::regex("[\\[\\]]"), "\\$&") + " = [^ \n!]*");
    if (std::regex_search(block, line)) return std::regex_replace(block, line, "\n  " + key + " = " + value);
    const std::size_t eol = block.find('\n');
    return block.substr(0, eol + 1) + "  " + key + " = " + value + "\n" + block.substr(eol + 1);
}

// Applies `edit` to each ShellWiz object block (up to the next OBJECT or
// LIBRARY line), or to the one named.
template <typename Edit>
std::string EditShells(const std::string& text, Edit edit, const std::string& only = "") {
    std::string out;
    std::size_t at = 0;
    const std::string head = "OBJECT ShellWiz \"";
    for (std::size_t start = text.find(head); start != std::string::npos; start = text.find(head, at)) {
        std::size_t end = text.size();
        for (const char* next : {"\nOBJECT ", "\nLIBRARY "})
            end = std::min(end, text.find(next, start) == std::string::npos ? text.size() : text.find(next, start) + 1);
        out += text.substr(at, start - at);
        std::string block = text.substr(start, end - start);
        if (only.empty() || block.rfind(head + only + "\"", 0) == 0) block = edit(block);
        out += block;
        at = end;
    }
    return out + text.substr(at);
}

// The hall comes from the project fixture of the entry tests.
std::string Building(const Options& o, const std::string& hall) {
    const std::string shell = o.threeShells ? "Annex" : "Hall";
    const std::string group = o.threeShells ? "Annex Rooms" : "Hall Area";
    const int flrToFlr = o.flrToFlr ? o.flrToFlr : o.threeShells ? 10 : 12;
    std::string text;
    if (o.threeShells) {
        text = ThreeShells();
        std::string main = "  WizardType = 1\n";
        if (o.enduse) main += "  EnduseDetails = 1\n  NumSeasons = 1\n";
        if (o.compliance) main += "  Compliance = 10\n  CodeVintage = 2\n";
        text = Replaced(text, "  WizardType = 1\n", main);
    } else {
        text = hall;
        if (o.enduse) text = Replaced(text, kMainWiz, kMainWiz + "  EnduseDetails = 1\n  NumSeasons = 1\n");
        if (!o.compliance) text = Replaced(text, "  Compliance = 10\n", "  Compliance = 0\n");
    }
    text = std::regex_replace(text, std::regex("  SystemPerWhat\\[0\\] = 1\n"),
                              "  SystemPerWhat[0] = " + std::to_string(o.perWhat) + "\n");

    text = EditShells(text, [&](std::string b) {
        if (o.attic) {
            b = Set(b, "HasAttic", "1");
            b = Set(b, "AFlrConsNumLayers", "1");
            b = Set(b, "AFlrConsLayer[0]", "1010");
            b = Set(b, "AFlrConsRValue[0]", "19");
        }
        if (o.crawl) {
            b = Set(b, "ModelCrawlSpaces", "1");
            b = Set(b, "CrawlSpaceCons[0]", "\"Crawl Ceiling\"");
            b = Set(b, "CrawlSpaceCons[1]", "\"Crawl Floor\"");
            b = Set(b, "CrawlSpaceCons[2]", "\"Crawl Wall\"");
        }
        if (!o.exposedRoof) b = Set(b, "HasExposedRoof", "0");
        if (o.floorMultipliers) {
            b = Set(b, "UseFloorMults", "1");
            b = Set(b, "AllowFloorMults", "1");
        }
        return b;
    });

    text = EditShells(
        text,
        [&](std::string b) {
            b = Set(b, "FlrsAboveGrade", std::to_string(o.above));
            b = Set(b, "FlrsBelowGrade", std::to_string(o.below));
            // Below grade its walls are underground walls.
            if (o.below > 0) {
                b = Set(b, "UndWConsNumLayers", "0");
                b = Set(b, "UndWConsRComb[0]", "8");
            }
            b = Set(b, "FlrToFlr", std::to_string(flrToFlr));
            b = Set(b, "PlenumHeight", std::to_string(o.plenum));
            b = Set(b, "SupplyPlenumHt", std::to_string(o.supply));
            if (o.west == kSupply || o.west == kBoth || o.east == kSupply || o.east == kBoth) {
                b = Set(b, "ZoneHasSupPlenum[201]", "1");
                b = Set(b, "PlnmFlrConsLayer[0]", std::string("12:\"") + kDeck + "\"");
            }
            // The rooms through every level; the multi-level plenum is 3 ft.
            auto room = [&](Room r) -> std::string {
                const int levels = o.above + o.below;
                switch (r) {
                    case kPlain: return "";
                    case kReturn: return "PLENUMS 0 1 ";
                    case kSupply: return "PLENUMS 1 0 ";
                    case kBoth: return "PLENUMS 1 1 ";
                    case kMultiLevel: return "ML 0 " + std::to_string(levels * flrToFlr) + " 0 ";
                    case kMultiLevelPlenum: return "ML 0 " + std::to_string(levels * flrToFlr - 3) + " 3 ";
                }
                return "";
            };
            b = std::regex_replace(b, std::regex("\n  POLYGON 0 ([01]) "), "\n  POLYGON 0 $1 " + room(o.west));
            b = std::regex_replace(b, std::regex("\n  POLYGON 1 ([01]) "), "\n  POLYGON 1 $1 " + room(o.east));
            // Zone groups by floor kind and column: the second group, when
            // there is one, takes the east room low down and the west room
            // higher up.
            b = std::regex_replace(b, std::regex("\n  [A-Za-z]+ZnGrp\\[0\\] = [^\n]*"), "");
            const std::string h = " @ZnGrpWiz:\"" + group + "\"", s = " @ZnGrpWiz:\"" + shell + " Store\"";
            for (const char* key : {"BotBelowZnGrp", "MidBelowZnGrp", "GroundZnGrp"})
                b = Set(b, std::string(key) + "[0]", (o.unserved ? h + s : h + h).substr(1));
            for (const char* key : {"MidAboveZnGrp", "TopAboveZnGrp"})
                b = Set(b, std::string(key) + "[0]", (o.unserved ? s + h : h + h).substr(1));
            if (o.unserved)
                b += "  CHILD ZnGrpWiz \"" + shell +
                     " Store\"\n    UnqShortName = \"Store\"\n    TotalArea = 600\n    ActAreaPct[0] = 100\n";
            if (o.customNames) b = Set(b, "ZoneNamingScheme", "1");
            return b;
        },
        shell);
    // Custom names for the first few spaces and zones of each level, by
    // kind; later spaces keep their built names.
    if (o.customNames)
        text +=
            "\nOBJECT CustomZone \"Named Rooms\"\n"
            "  CustName_AbvGrd[0] = \"Lobby\" \"Gallery\" \"Loft\" \"Deck\"\n"
            "  CustName_AbvGrdZn[0] = \"Lobby Zone\" \"Gallery Zone\" \"Loft Zone\" \"Deck Zone\"\n"
            "  CustName_AGPlnm[0] = \"Lobby Void\" \"Gallery Void\" \"Loft Void\" \"Deck Void\"\n"
            "  CustName_AGPlnmZn[0] = \"Lobby Void Zone\" \"Gallery Void Zone\" \"Loft Void Zone\" \"Deck Void Zone\"\n"
            "  CustName_BlwGrd[0] = \"Vault\" \"Cellar\"\n"
            "  CustName_BlwGrdZn[0] = \"Vault Zone\" \"Cellar Zone\"\n"
            "  CustName_BGPlnm[0] = \"Vault Void\" \"Cellar Void\"\n"
            "  CustName_BGPlnmZn[0] = \"Vault Void Zone\" \"Cellar Void Zone\"\n";
    return text;
}

// The option values, one dimension each.
struct Dimension {
    const char* what;
    std::vector<int> values;
    void (*set)(Options&, int);
};

const std::vector<Dimension>& Dimensions() {
    static const std::vector<Dimension> dimensions = {
        {"base", {0, 1}, [](Options& o, int v) { o.threeShells = v; }},
        {"above", {1, 2, 4}, [](Options& o, int v) { o.above = v; }},
        {"below", {0, 1}, [](Options& o, int v) { o.below = v; }},
        {"plenum", {0, 3}, [](Options& o, int v) { o.plenum = v; }},
        {"supply", {0, 2}, [](Options& o, int v) { o.supply = v; }},
        {"west", {kPlain, kReturn, kSupply, kBoth, kMultiLevel, kMultiLevelPlenum},
         [](Options& o, int v) { o.west = static_cast<Room>(v); }},
        {"east", {kPlain, kReturn, kSupply, kBoth}, [](Options& o, int v) { o.east = static_cast<Room>(v); }},
        {"attic", {0, 1}, [](Options& o, int v) { o.attic = v; }},
        {"crawl", {0, 1}, [](Options& o, int v) { o.crawl = v; }},
        {"per what", {0, 1, 2, 3}, [](Options& o, int v) { o.perWhat = v; }},
        {"unserved", {0, 1}, [](Options& o, int v) { o.unserved = v; }},
        {"end-use", {0, 1}, [](Options& o, int v) { o.enduse = v; }},
        {"compliance", {0, 1}, [](Options& o, int v) { o.compliance = v; }},
        {"exposed roof", {1, 0}, [](Options& o, int v) { o.exposedRoof = v; }},
        {"floor multipliers", {0, 1}, [](Options& o, int v) { o.floorMultipliers = v; }},
        {"custom names", {0, 1}, [](Options& o, int v) { o.customNames = v; }},
    };
    return dimensions;
}

// Rows of value indexes that meet every pair of values of two dimensions:
// greedily, each row the best of a few candidates drawn from a fixed seed
// (mt19937's sequence is the same everywhere).
std::vector<std::vector<std::size_t>> PairwiseRows() {
    const auto& dims = Dimensions();
    const std::size_t n = dims.size();
    std::set<std::vector<std::size_t>> open;  // {dim a, value a, dim b, value b}
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t va = 0; va < dims[a].values.size(); ++va)
                for (std::size_t vb = 0; vb < dims[b].values.size(); ++vb) open.insert({a, va, b, vb});
    auto covers = [&](const std::vector<std::size_t>& row) {
        std::size_t count = 0;
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b) count += open.count({a, row[a], b, row[b]});
        return count;
    };
    std::mt19937 random(56);
    std::vector<std::vector<std::size_t>> rows;
    while (!open.empty()) {
        // Each candidate starts from an open pair, so every row meets one.
        std::vector<std::size_t> best;
        std::size_t bestCount = 0;
        for (int candidate = 0; candidate < 60; ++candidate) {
            std::vector<std::size_t> row(n);
            for (std::size_t d = 0; d < n; ++d) row[d] = random() % dims[d].values.size();
            auto pick = open.begin();
            std::advance(pick, static_cast<std::ptrdiff_t>(random() % open.size()));
            row[(*pick)[0]] = (*pick)[1];
            row[(*pick)[2]] = (*pick)[3];
            if (const std::size_t c = covers(row); c > bestCount) {
                best = row;
                bestCount = c;
            }
        }
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b) open.erase({a, best[a], b, best[b]});
        rows.push_back(best);
    }
    return rows;
}

std::vector<Options> Variants() {
    std::vector<Options> variants;
    for (const auto& row : PairwiseRows()) {
        Options o;
        for (std::size_t d = 0; d < row.size(); ++d) Dimensions()[d].set(o, Dimensions()[d].values[row[d]]);
        variants.push_back(o);
    }
    // Known cases. A top-floor room of 100 ft or more gets no attic nor
    // plenum; its neighbours face it, not them.
    variants.push_back({.above = 2, .plenum = 3, .west = kReturn, .east = kReturn, .attic = true, .flrToFlr = 104});
    variants.push_back({.threeShells = true, .above = 1, .plenum = 3, .west = kReturn, .attic = true, .flrToFlr = 104});
    variants.push_back({.above = 1, .plenum = 3, .west = kMultiLevelPlenum, .east = kReturn, .attic = true,
                        .flrToFlr = 104});
    // Custom names for plenums and attics over several floors.
    variants.push_back({.above = 2, .below = 1, .plenum = 3, .west = kReturn, .east = kReturn, .attic = true,
                        .customNames = true});
    variants.push_back({.above = 2, .plenum = 3, .supply = 2, .west = kBoth, .east = kMultiLevelPlenum,
                        .customNames = true});
    return variants;
}

class BuildingSweep : public Entry {};

TEST_F(BuildingSweep, EveryBuildingConvertsToAFileTheSimulatorAccepts) {
    for (const Options& o : Variants()) {
        const std::string what = Describe(o);
        LoadText(Building(o, SmallBuilding()));
        const auto result = Run();
        EXPECT_EQ(result.result, 1) << what << "\n" << result.messages;
        FileCheck check;
        check.Run(Output());
        for (const std::string& p : check.problems) {
            // The simulator's own fraction schedule and library material,
            // which no file defines.
            if (p.find("'Schedule FRACTION'") != std::string::npos ||
                p == std::string("MATERIAL names '") + kDeck + "' before it is defined")
                continue;
            ADD_FAILURE() << what << ": " << p;
        }
        NorvikStandIn_Clear();
    }
}

}  // namespace
