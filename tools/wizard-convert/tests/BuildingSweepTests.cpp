// A sweep over the building options: every pair of option values is met by
// at least one building, and every building converts to an input file the
// simulator accepts (the whole-file check). A few buildings that once named
// spaces never written follow the generated ones.
#include <algorithm>
#include <iterator>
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
// room (through every level, or one level with its plenum, or a base).
enum Room { kPlain, kReturn, kSupply, kBoth, kMultiLevel, kMultiLevelPlenum, kMultiLevelOneLevel, kMultiLevelBase };
const char* const kRoomNames[] = {"plain",       "return plenum",          "supply plenum",
                                  "both plenums", "multi-level",            "multi-level with plenum",
                                  "multi-level one level", "multi-level base"};

enum Attic { kNoAttic, kAtticLayers, kAtticRValue };

// One building. The varied shell is the small hall, or the annex of the
// three-shell building, laid out as one to three rooms side by side, west to
// east; options marked "every shell" apply to all shells.
struct Options {
    bool threeShells = false;
    int above = 1, below = 0;  // the varied shell's floors
    int plenum = 0;            // its plenum height
    int supply = 0;            // its supply plenum height
    int rooms = 2;             // 1: the footprint is the only space
    Room west = kPlain, middle = kPlain, east = kPlain;
    Attic attic = kNoAttic;                   // every shell
    bool crawl = false, exposedRoof = true;  // every shell
    int perWhat = 1;                          // every system
    // A second zone group, served by no system or by a second one.
    enum Store { kNoStore, kUnserved, kOtherSystem } store = kNoStore;
    bool otherEngine = false;  // the hall without engine version 2, the three shells with it
    bool enduse = false, compliance = false;
    bool floorMultipliers = false;  // every shell
    bool customNames = false;       // the varied shell
    int shellMultiplier = 1;        // the varied shell
    bool affixes = false;           // every shell
    int flrToFlr = 0;               // the varied shell's, 0 leaves it
    // Duct losses of every system, in the varied shell: 0 none, else the
    // duct-loss zone kind 1-3, with zone index 0; 4 is kind 3 on the last room.
    int ducts = 0;
    const char* ductShell = nullptr;  // the shell the ducts lie in; null: the varied shell
    bool roofZone = false;            // a roof zone over the varied shell (with floors above grade)
    bool undergroundWalls = true;     // the varied shell describes its walls below grade
    int groundExposure = -1;          // the varied shell's ground floor exposure; -1 leaves the fixture's
    bool groundFloorCons = true;      // the varied shell describes its ground floor
    bool interiorFloorCons = true;    // and its floors over other spaces
    bool interiorWallCons = true;     // and its walls between spaces
};

std::string Describe(const Options& o) {
    std::string d = o.threeShells ? "three shells" : "hall";
    d += ", " + std::to_string(o.above) + " up " + std::to_string(o.below) + " down, plenum " +
         std::to_string(o.plenum) + ", supply " + std::to_string(o.supply) + ", rooms: " + kRoomNames[o.west];
    if (o.rooms == 3) d += std::string(" | ") + kRoomNames[o.middle];
    if (o.rooms >= 2) d += std::string(" | ") + kRoomNames[o.east];
    d += ", per what " + std::to_string(o.perWhat);
    auto flag = [&](bool on, const char* what) {
        if (on) d += std::string(", ") + what;
    };
    flag(o.attic == kAtticLayers, "attic");
    flag(o.attic == kAtticRValue, "attic with an R-value floor");
    flag(o.crawl, "crawl spaces");
    flag(!o.exposedRoof, "no exposed roof");
    flag(o.store == Options::kUnserved, "unserved zone group");
    flag(o.store == Options::kOtherSystem, "zone group of a second system");
    flag(o.otherEngine, o.threeShells ? "engine version 2" : "no engine version");
    flag(o.enduse, "end-use detail");
    flag(o.compliance, "compliance");
    flag(o.floorMultipliers, "floor multipliers");
    flag(o.customNames, "custom names");
    flag(o.shellMultiplier != 1, "shell multiplier");
    flag(o.affixes, "shell affixes");
    if (o.flrToFlr) d += ", floor to floor " + std::to_string(o.flrToFlr);
    if (o.ducts) d += ", duct losses " + std::to_string(o.ducts) + (o.ductShell ? std::string(" in ") + o.ductShell : "");
    flag(o.roofZone, "roof zone");
    flag(!o.undergroundWalls, "no underground wall construction");
    if (o.groundExposure >= 0) d += ", ground floor exposure " + std::to_string(o.groundExposure);
    flag(!o.groundFloorCons, "no ground floor construction");
    flag(!o.interiorFloorCons, "no interior floor construction");
    flag(!o.interiorWallCons, "no interior wall construction");
    return d;
}

// Sets a property of an object block, keeping its status mark; adds it
// after the OBJECT line when the block has none.
std::string Set(const std::string& block, const std::string& key, const std::string& value) {
    const std::regex line("\n  " + std::regex_replace(key, std::regex("[\\[\\]]"), "\\$&") + " = [^\n!]*");
    if (std::regex_search(block, line)) return std::regex_replace(block, line, "\n  " + key + " = " + value + " ");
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

std::string Corners(int x0, int x1, int depth) {
    return std::to_string(x0) + " 0 " + std::to_string(x1) + " 0 " + std::to_string(x1) + " " +
           std::to_string(depth) + " " + std::to_string(x0) + " " + std::to_string(depth);
}

// The hall comes from the project fixture of the entry tests.
std::string Building(const Options& o, const std::string& hall) {
    const std::string shell = o.threeShells ? "Annex" : "Hall";
    const std::string group = o.threeShells ? "Annex Rooms" : "Hall Area";
    const int flrToFlr = o.flrToFlr ? o.flrToFlr : o.threeShells ? 10 : 12;
    // Rooms of the hall are 50 ft by 50 ft on the perimeter, the annex's
    // 20 ft by 30 ft in its core.
    const int width = o.threeShells ? 20 : 50, depth = o.threeShells ? 30 : 50;
    const char* perimeter = o.threeShells ? "0" : "1";
    std::vector<Room> rooms = {o.west};
    if (o.rooms == 3) rooms.push_back(o.middle);
    if (o.rooms >= 2) rooms.push_back(o.east);
    auto has = [&](Room a, Room b) {
        for (Room r : rooms)
            if (r == a || r == b) return true;
        return false;
    };

    std::string text;
    if (o.threeShells) {
        text = ThreeShells();
        std::string main = "  WizardType = 1\n";
        if (o.enduse) main += "  EnduseDetails = 1\n  NumSeasons = 1\n";
        if (o.compliance) main += "  Compliance = 10\n  CodeVintage = 2\n";
        text = Replaced(text, "  WizardType = 1\n", main);
        if (o.otherEngine) text = "OBJECT Project \"Quayside\"\n  SimvraVersion = 2\n" + text;
    } else {
        text = hall;
        if (o.enduse) text = Replaced(text, kMainWiz, kMainWiz + "  EnduseDetails = 1\n  NumSeasons = 1\n");
        if (!o.compliance) text = Replaced(text, "  Compliance = 10\n", "  Compliance = 0\n");
        if (o.otherEngine) text = Replaced(text, "  SimvraVersion = 2\n", "");
        // The second system: a copy of the hall's own.
        if (o.store == Options::kOtherSystem) {
            const std::size_t unit = text.find("OBJECT HVACWiz \"Hall Unit\"\n");
            std::string copy = text.substr(unit, text.find("\nOBJECT ", unit + 1) - unit);
            copy = std::regex_replace(copy, std::regex("Hall Unit"), "Store Unit");
            text += "\n" + copy + "\n";
        }
    }
    text = std::regex_replace(text, std::regex("  SystemPerWhat\\[0\\] = 1\n"),
                              "  SystemPerWhat[0] = " + std::to_string(o.perWhat) + "\n");
    if (o.ducts) {
        // A system of summed zones writes no fans, nor ducts; fans run by
        // the system's schedule.
        text = std::regex_replace(text, std::regex("  HVACSysType\\[0\\] = 1\n  SystemType\\[0\\] = 1\n"),
                                  "  HVACSysType[0] = 2\n  SystemType[0] = 2\n");
        const std::string system = ReadFile(kTests + "system.nvk");
        const std::size_t from = system.find("  SchHaveSecSeas"), to = system.find("  IntWCons");
        text = std::regex_replace(text, std::regex("(OBJECT HVACWiz \"(Hall|Store) Unit\"\n)"),
                                  "$1" + system.substr(from, to - from));
        text = std::regex_replace(
            text, std::regex("  EnableDuctLosses\\[0\\] = 0\n  ModelDuctLosses\\[0\\] = 0\n"),
            "  EnableDuctLosses[0] = 1\n  ModelDuctLosses[0] = 1\n  DuctAirLoss[0] = 5\n  DuctAirLossOA[0] = 0\n"
            "  DuctLossZone[0] = " + std::to_string(std::min(o.ducts, 3)) + "\n  DuctLossZoneIdx[0] = " +
                std::to_string(o.ducts == 4 ? o.rooms - 1 : 0) + "\n  DuctLossShell[0] = @ShellWiz:\"" +
                (o.ductShell ? o.ductShell : shell) + "\"\n");
    }

    int shellNumber = 0;
    text = EditShells(text, [&](std::string b) {
        if (o.attic != kNoAttic) {
            // An attic floor of layers is written; one of an R-value alone
            // is not, and the attic meets its spaces through air walls.
            b = Set(b, "HasAttic", "1");
            b = Set(b, "AFlrConsNumLayers", o.attic == kAtticLayers ? "1" : "0");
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
        if (o.affixes) {
            const std::string n = std::to_string(++shellNumber);
            b = Set(b, "NamePrefix", "\"S" + n + " \"");
            b = Set(b, "NameSuffix", "\" " + n + "\"");
        }
        return b;
    });

    text = EditShells(
        text,
        [&](std::string b) {
            b = Set(b, "FlrsAboveGrade", std::to_string(o.above));
            b = Set(b, "FlrsBelowGrade", std::to_string(o.below));
            // Below grade its walls are underground walls.
            if (o.below > 0 && o.undergroundWalls) {
                b = Set(b, "UndWConsNumLayers", "0");
                b = Set(b, "UndWConsRComb[0]", "8");
            }
            if (o.groundExposure >= 0) b = Set(b, "GrndFlrExposure", std::to_string(o.groundExposure));
            if (!o.groundFloorCons) b = std::regex_replace(b, std::regex("\n  GFlrCons[^\n]*"), "");
            if (!o.interiorFloorCons) b = std::regex_replace(b, std::regex("\n  IFlrCons[^\n]*"), "");
            if (!o.interiorWallCons) b = std::regex_replace(b, std::regex("\n  IntWCons[^\n]*"), "");
            b = Set(b, "FlrToFlr", std::to_string(flrToFlr));
            b = Set(b, "PlenumHeight", std::to_string(o.plenum));
            b = Set(b, "SupplyPlenumHt", std::to_string(o.supply));
            b = Set(b, "ShellMult", std::to_string(o.shellMultiplier));
            if (has(kSupply, kBoth)) {
                b = Set(b, "ZoneHasSupPlenum[201]", "1");
                b = Set(b, "PlnmFlrConsLayer[0]", std::string("12:\"") + kDeck + "\"");
            }
            // The rooms, each as wide as the others; multi-level plenums are
            // 3 ft.
            const int levels = o.above + o.below;
            auto flags = [&](Room r) -> std::string {
                switch (r) {
                    case kPlain: return "";
                    case kReturn: return "PLENUMS 0 1 ";
                    case kSupply: return "PLENUMS 1 0 ";
                    case kBoth: return "PLENUMS 1 1 ";
                    case kMultiLevel: return "ML 0 " + std::to_string(levels * flrToFlr) + " 0 ";
                    case kMultiLevelPlenum: return "ML 0 " + std::to_string(levels * flrToFlr - 3) + " 3 ";
                    case kMultiLevelOneLevel: return "ML 0 " + std::to_string(flrToFlr - 3) + " 3 ";
                    case kMultiLevelBase: return "ML 1 " + std::to_string(levels * flrToFlr) + " 0 ";
                }
                return "";
            };
            const int total = width * static_cast<int>(rooms.size());
            b = std::regex_replace(b, std::regex("\n  POLYGON [^\n]*"), "");
            std::string polygons;
            if (rooms.size() == 1) {
                // A single space: its flags, but not multi-level.
                polygons = "  POLYGON -1 " + std::string(perimeter) + " " + (rooms[0] <= kBoth ? flags(rooms[0]) : "") +
                           " " + Corners(0, total, depth) + "\n";
            } else {
                polygons = "  POLYGON -1 0  " + Corners(0, total, depth) + "\n";
                for (std::size_t c = 0; c < rooms.size(); ++c)
                    polygons += "  POLYGON " + std::to_string(c) + " " + perimeter + " " + flags(rooms[c]) + " " +
                                Corners(static_cast<int>(c) * width, static_cast<int>(c + 1) * width, depth) + "\n";
            }
            const std::size_t zones = rooms.size();
            b = Set(b, "NumZones", std::to_string(zones));
            std::string perimeters;
            for (std::size_t c = 0; c < zones; ++c) perimeters += std::string(c ? " " : "") + perimeter;
            b = Set(b, "ZoneIsPerim[0]", perimeters);
            if (!o.threeShells) b = Set(b, "X", std::to_string(total));
            // Zone groups by floor kind and column: the second group, when
            // there is one, takes the east room low down and the west room
            // higher up (a single room low down only).
            b = std::regex_replace(b, std::regex("\n  [A-Za-z]+ZnGrp\\[0\\] = [^\n]*"), "");
            const std::string h = "@ZnGrpWiz:\"" + group + "\"", s = "@ZnGrpWiz:\"" + shell + " Store\"";
            auto row = [&](bool low) {
                std::string r;
                for (std::size_t c = 0; c < zones; ++c) {
                    const bool store = o.store != Options::kNoStore && (low ? c + 1 == zones : c == 0 && zones > 1);
                    r += (c ? " " : "") + (store ? s : h);
                }
                return r;
            };
            for (const char* key : {"BotBelowZnGrp", "MidBelowZnGrp", "GroundZnGrp"})
                b = Set(b, std::string(key) + "[0]", row(true));
            for (const char* key : {"MidAboveZnGrp", "TopAboveZnGrp"}) b = Set(b, std::string(key) + "[0]", row(false));
            // The polygons go before the shell's children.
            const std::size_t child = b.find("\n  CHILD ");
            b.insert(child == std::string::npos ? b.size() : child + 1, polygons);
            if (o.store != Options::kNoStore)
                // Its activity areas are the shell's, as the served group's.
                b += "  CHILD ZnGrpWiz \"" + shell + " Store\"\n    UnqShortName = \"Store\"\n    TotalArea = 600\n" +
                     (o.threeShells ? "" : "    ActAreaPct[0] = 100\n") +
                     (o.store == Options::kOtherSystem
                          ? "    AssignedSystem = @HVACWiz:\"" + std::string(o.threeShells ? "Office VAV" : "Store Unit") + "\"\n"
                          : "");
            if (o.customNames) b = Set(b, "ZoneNamingScheme", "1");
            if (o.roofZone && o.above > 0)
                b += "  CHILD RoofZone \"" + shell + " Roof\"\n    ROOF 0 0 " + std::to_string(total) + " " +
                     std::to_string(depth) + " " + std::to_string(o.above * flrToFlr) + " " +
                     std::to_string(o.above * flrToFlr + 8) + "\n";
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
        {"above", {0, 1, 2, 4}, [](Options& o, int v) { o.above = v; }},
        {"below", {0, 1, 2}, [](Options& o, int v) { o.below = v; }},
        {"plenum", {0, 3}, [](Options& o, int v) { o.plenum = v; }},
        {"supply", {0, 2, 20}, [](Options& o, int v) { o.supply = v; }},
        {"rooms", {1, 2, 3}, [](Options& o, int v) { o.rooms = v; }},
        {"west", {kPlain, kReturn, kSupply, kBoth, kMultiLevel, kMultiLevelPlenum, kMultiLevelOneLevel, kMultiLevelBase},
         [](Options& o, int v) { o.west = static_cast<Room>(v); }},
        {"middle", {kPlain, kReturn, kMultiLevelPlenum, kMultiLevelBase},
         [](Options& o, int v) { o.middle = static_cast<Room>(v); }},
        {"east", {kPlain, kReturn, kSupply, kBoth, kMultiLevelPlenum},
         [](Options& o, int v) { o.east = static_cast<Room>(v); }},
        {"attic", {kNoAttic, kAtticLayers, kAtticRValue}, [](Options& o, int v) { o.attic = static_cast<Attic>(v); }},
        {"crawl", {0, 1}, [](Options& o, int v) { o.crawl = v; }},
        {"per what", {0, 1, 2, 3}, [](Options& o, int v) { o.perWhat = v; }},
        {"second zone group", {Options::kNoStore, Options::kUnserved, Options::kOtherSystem},
         [](Options& o, int v) { o.store = static_cast<Options::Store>(v); }},
        {"other engine", {0, 1}, [](Options& o, int v) { o.otherEngine = v; }},
        {"end-use", {0, 1}, [](Options& o, int v) { o.enduse = v; }},
        {"compliance", {0, 1}, [](Options& o, int v) { o.compliance = v; }},
        {"exposed roof", {1, 0}, [](Options& o, int v) { o.exposedRoof = v; }},
        {"floor multipliers", {0, 1}, [](Options& o, int v) { o.floorMultipliers = v; }},
        {"custom names", {0, 1}, [](Options& o, int v) { o.customNames = v; }},
        {"shell multiplier", {1, 2}, [](Options& o, int v) { o.shellMultiplier = v; }},
        {"affixes", {0, 1}, [](Options& o, int v) { o.affixes = v; }},
        // Top-floor rooms of 100 ft or more get no attic nor plenum.
        {"floor to floor", {0, 104}, [](Options& o, int v) { o.flrToFlr = v; }},
        {"duct losses", {0, 1, 2, 3, 4}, [](Options& o, int v) { o.ducts = v; }},
        {"roof zone", {0, 1}, [](Options& o, int v) { o.roofZone = v; }},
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
        // A shell without floors is not converted: none above grade is a
        // basement.
        if (o.above + o.below == 0) o.below = 1;
        variants.push_back(o);
    }
    // Known cases. A top-floor room of 100 ft or more gets no attic nor
    // plenum; its neighbours face it, not them.
    variants.push_back({.above = 2, .plenum = 3, .west = kReturn, .east = kReturn, .attic = kAtticLayers,
                        .flrToFlr = 104});
    variants.push_back({.threeShells = true, .plenum = 3, .west = kReturn, .attic = kAtticLayers, .flrToFlr = 104});
    variants.push_back({.plenum = 3, .west = kMultiLevelPlenum, .east = kReturn, .attic = kAtticLayers,
                        .flrToFlr = 104});
    // A room's walls toward a multi-level room past a polygon of another
    // that carries no space.
    variants.push_back({.below = 1, .rooms = 3, .west = kMultiLevelBase, .east = kMultiLevelPlenum});
    // Below grade every space is a core space, as the HVAC section names its
    // zones, plenums included.
    variants.push_back({.below = 2, .plenum = 3, .west = kReturn, .east = kBoth});
    // Custom names over several floors, for plenums, attics and the spaces
    // beside a multi-level room.
    variants.push_back({.above = 2, .below = 1, .plenum = 3, .west = kReturn, .east = kReturn,
                        .attic = kAtticLayers, .customNames = true});
    variants.push_back({.above = 2, .plenum = 3, .supply = 2, .west = kBoth, .east = kMultiLevelPlenum,
                        .customNames = true});
    // Walls below grade that the shell does not describe are left out.
    variants.push_back({.threeShells = true, .below = 2, .plenum = 3, .west = kReturn, .undergroundWalls = false});
    // So are ground floors, on grade, adiabatic or exposed, under rooms with
    // supply plenums (the other shells would write a construction of the
    // same name).
    for (const int exposure : {0, 1, 2})
        variants.push_back({.above = 2, .plenum = 3, .supply = 2, .west = kSupply, .east = kBoth,
                            .groundExposure = exposure, .groundFloorCons = false});
    // And floors over other spaces: floors, plenums and crawl spaces below.
    variants.push_back({.above = 2, .below = 1, .plenum = 3, .supply = 2, .west = kSupply, .east = kBoth,
                        .crawl = true, .interiorFloorCons = false});
    // And walls between spaces, multi-level ones and plenums included.
    variants.push_back({.above = 2, .plenum = 3, .rooms = 3, .west = kReturn, .middle = kMultiLevelPlenum,
                        .east = kBoth, .interiorWallCons = false});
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
            // The supply plenum floor's library material is the simulator's
            // own, which no file defines.
            if (p == std::string("MATERIAL names '") + kDeck + "' before it is defined") continue;
            ADD_FAILURE() << what << ": " << p;
        }
        NorvikStandIn_Clear();
    }
}

// A shell below grade that describes no construction for its walls there
// says so, and writes none of them rather than name a construction that the
// file does not define; the walls above grade stay.
TEST_F(BuildingSweep, WallsBelowGradeWithoutAConstructionAreLeftOut) {
    for (const bool described : {true, false}) {
        Options o{.below = 1};
        o.undergroundWalls = described;
        LoadText(Building(o, SmallBuilding()));
        const auto result = Run();
        EXPECT_EQ(result.result, 1);
        const std::string out = Output();
        const std::string warning =
            "Warning:  Underground wall construction of shell 'Hall' is not given; its walls below grade are not "
            "written.";
        EXPECT_EQ(Has(result.messages, warning), !described) << result.messages;
        EXPECT_EQ(std::regex_search(out, std::regex("Wall[^\"]*\\.U[0-9]+\\)\" = UNDERGROUND-WALL")), described);
        EXPECT_TRUE(std::regex_search(out, std::regex("Wall[^\"]*\\.E[0-9]+\\)\" = EXTERIOR-WALL")));
        FileCheck check;
        check.Run(out);
        EXPECT_EQ(check.problems, std::vector<std::string>{}) << (described ? "described" : "not described");
        NorvikStandIn_Clear();
    }
}

// A ground floor whose construction the shell does not give says so and is
// left out rather than name a construction the file does not define; a
// custom construction stands without the kind's own values.
TEST_F(BuildingSweep, GroundFloorsWithoutAConstructionAreLeftOut) {
    enum Given { kValues, kNothing, kCustom };
    const std::string slab = std::string("OBJECT ConsWiz \"Slab Deck\"\n  Type = 1\n  MatType[0] = 1\n") +
                             "  MatLibType[0] = 2\n  MatVexlLibEntry[0] = \"" + kDeck + "\"\n";
    const std::string warning =
        "Warning:  Ground floor construction of shell 'Hall' is not given; its ground floor is not written.";
    for (const int exposure : {0, 2})
        for (const Given given : {kValues, kNothing, kCustom}) {
            const std::string what = "exposure " + std::to_string(exposure) + ", given " + std::to_string(given);
            Options o{.groundExposure = exposure, .groundFloorCons = given == kValues};
            std::string text = Building(o, SmallBuilding());
            if (given == kCustom)
                text = EditShells(text, [](std::string b) {
                           b = Set(b, "UseCustCons[0]", "0 0 1");
                           return Set(b, "GrndFlrCustCons", "\"Slab Deck\"");
                       }) + slab;
            LoadText(text);
            const auto result = Run();
            EXPECT_EQ(result.result, 1) << what;
            const std::string out = Output();
            EXPECT_EQ(Has(result.messages, warning), given == kNothing) << what << "\n" << result.messages;
            const std::regex floor(exposure == 0 ? "\"Flr[^\"]*\\.U[0-9]+\\)\" = UNDERGROUND-WALL"
                                                 : "\"Flr[^\"]*\\.I[0-9]+\\)\" = EXTERIOR-WALL");
            EXPECT_EQ(std::regex_search(out, floor), given != kNothing) << what;
            EXPECT_EQ(Has(out, "CONSTRUCTION     = \"Slab Deck\""), given == kCustom) << what;
            FileCheck check;
            check.Run(out);
            for (const std::string& p : check.problems)
                if (p != std::string("MATERIAL names '") + kDeck + "' before it is defined")
                    ADD_FAILURE() << what << ": " << p;
            NorvikStandIn_Clear();
        }
}

// Floors over other spaces without a construction likewise: the ceilings
// below still join the spaces.
TEST_F(BuildingSweep, InteriorFloorsWithoutAConstructionAreLeftOut) {
    for (const bool given : {true, false}) {
        const Options o{.above = 2, .interiorFloorCons = given};
        LoadText(Building(o, SmallBuilding()));
        const auto result = Run();
        EXPECT_EQ(result.result, 1);
        const std::string out = Output();
        EXPECT_EQ(Has(result.messages, "Warning:  Interior floor construction of shell 'Hall' is not given; its "
                                       "interior floors are not written."),
                  !given)
            << result.messages;
        EXPECT_EQ(std::regex_search(out, std::regex("\"Flr[^\"]*\" = INTERIOR-WALL\r\n   CONSTRUCTION")), given);
        EXPECT_TRUE(std::regex_search(out, std::regex("\"Ceiling[^\"]*\" = INTERIOR-WALL")));
        FileCheck check;
        check.Run(out);
        EXPECT_EQ(check.problems, std::vector<std::string>{}) << (given ? "given" : "not given");
        NorvikStandIn_Clear();
    }
}

// And walls between spaces: the outside walls stay.
TEST_F(BuildingSweep, InteriorWallsWithoutAConstructionAreLeftOut) {
    for (const bool given : {true, false}) {
        const Options o{.interiorWallCons = given};
        LoadText(Building(o, SmallBuilding()));
        const auto result = Run();
        EXPECT_EQ(result.result, 1);
        const std::string out = Output();
        EXPECT_EQ(Has(result.messages, "Warning:  Interior wall construction of shell 'Hall' is not given; its "
                                       "interior walls are not written."),
                  !given)
            << result.messages;
        EXPECT_EQ(std::regex_search(out, std::regex("Wall[^\"]*\\.I[0-9]+\\)\" = INTERIOR-WALL")), given);
        EXPECT_TRUE(std::regex_search(out, std::regex("Wall[^\"]*\\.E[0-9]+\\)\" = EXTERIOR-WALL")));
        FileCheck check;
        check.Run(out);
        EXPECT_EQ(check.problems, std::vector<std::string>{}) << (given ? "given" : "not given");
        NorvikStandIn_Clear();
    }
}

// The zone holding a system's ducts is one the file writes: a plenum or
// attic only over a room that has one, multi-level zones numbered as written,
// the roof zone only when a system writes it; else no DUCT-ZONE.
struct DuctCase {
    const char* what;
    Options o;
    const char* ductZones;  // of the SYSTEMs in file order, "; " between
};

TEST_F(BuildingSweep, DuctsLieInAZoneTheFileWrites) {
    const DuctCase cases[] = {
        {"the plenum of the only room that has one", {.plenum = 3, .east = kReturn, .perWhat = 3, .ducts = 1},
         "\"South Perim Pl Zn (G.S4)\""},
        {"both rooms have one: the first of equal areas",
         {.plenum = 3, .west = kReturn, .east = kReturn, .perWhat = 3, .ducts = 1}, "\"South Perim Pl Zn (G.S3)\""},
        {"no room has a plenum: the roof zone of the top floor",
         {.plenum = 3, .perWhat = 3, .ducts = 1, .roofZone = true}, "\"Roof Zone 1\""},
        {"no room has a plenum and there is no roof zone: none", {.plenum = 3, .perWhat = 3, .ducts = 1}, ""},
        {"a top room of 100 ft has no attic",
         {.attic = kAtticLayers, .perWhat = 3, .flrToFlr = 104, .ducts = 1, .roofZone = true}, "\"Roof Zone 1\""},
        {"the attic over a room", {.attic = kAtticLayers, .perWhat = 3, .ducts = 1}, "\"South Perim At Zn (G.S3)\""},
        {"a multi-level room", {.plenum = 3, .west = kMultiLevel, .east = kReturn, .perWhat = 3, .ducts = 1},
         "\"South Perim ML Zn (ML.S1)\""},
        {"a multi-level plenum after a multi-level room",
         {.plenum = 3, .west = kMultiLevel, .east = kMultiLevelPlenum, .perWhat = 3, .ducts = 4},
         "\"South Perim ML PlZn (ML.S3)\""},
        {"a plenum after a multi-level room and its plenum",
         {.plenum = 3, .west = kMultiLevelPlenum, .east = kReturn, .perWhat = 3, .ducts = 4},
         "\"South Perim Pl Zn (G.S4)\""},
        {"below grade the plenum is a core zone's",
         {.below = 1, .plenum = 3, .west = kReturn, .east = kReturn, .perWhat = 3, .ducts = 1},
         "\"Core Pl Zn (B.C3)\""},
        {"custom names", {.plenum = 3, .west = kReturn, .perWhat = 3, .customNames = true, .ducts = 1},
         "\"Lobby Void Zone\""},
        {"the chosen room has no plenum: the roof zone",
         {.plenum = 3, .west = kReturn, .perWhat = 3, .ducts = 4, .roofZone = true}, "\"Roof Zone 1\""},
        {"per shell: the floor of the duct-loss kind",
         {.above = 2, .plenum = 3, .west = kReturn, .perWhat = 2, .ducts = 2}, "\"South Perim Pl Zn (G.S3)\""},
        {"a shell whose top floor no system serves has no roof zone",
         {.threeShells = true, .perWhat = 3, .ducts = 2, .ductShell = "Office"}, ""},
    };
    for (const DuctCase& c : cases) {
        const std::string what = c.what + std::string(": ") + Describe(c.o);
        LoadText(Building(c.o, SmallBuilding()));
        EXPECT_EQ(Run().result, 1) << what;
        std::string zones;
        for (const Command& command : Commands(Output()))
            if (command.kind == "SYSTEM" && command.keywords.count("DUCT-ZONE"))
                zones += (zones.empty() ? "" : "; ") + command.keywords.at("DUCT-ZONE");
        EXPECT_EQ(zones, c.ductZones) << what;
        FileCheck check;
        check.Run(Output());
        for (const std::string& p : check.problems) ADD_FAILURE() << what << ": " << p;
        NorvikStandIn_Clear();
    }
}

}  // namespace
