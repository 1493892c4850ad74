/*
 * Builds keyword files from a vocabulary of commands, their keyword sets and symbols.
 * FixtureVocabulary makes the basic vocabulary and ConverterVocabulary extends a copy of it.
 * BuildRecords lays either out as three payloads of fixed-width entries, and KeyFileBytes puts a
 * byte count before and after each payload. Positions carry meaning throughout: a command's number
 * is its index plus one, and keywords are numbered in the order they are written.
 */
#include "tools/keyword-file/KeywordFile.h"

#include <cstring>

#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace keyfile {
namespace {

// Copies the four bytes as they lie in memory, so the file has the byte order of the machine that
// writes it.
void PutInt(std::string& out, std::int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

// Blank-padded to its width, cut when longer.
void PutText(std::string& out, const std::string& text, size_t width) {
    // There is no terminating zero: "SYMBOLS" in a field of 16 becomes seven letters and nine
    // blanks. Longer names lose their end without any error, so names must differ within the
    // width.
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    out += field;
}

// Counts four-byte words and not bytes: 5 adds 20 bytes.
void PutZeros(std::string& out, int words) {
    for (int i = 0; i < words; ++i) PutInt(out, 0);
}

// Type 1 marks a plain number. The last field is 0 because there is no symbol list or command to
// point to.
Keyword Num(const std::string& name, std::int32_t units = 0, std::int32_t arraySize = 1) {
    return {name, "", units, 1, arraySize, 0};
}

// A keyword naming a component of the given command.
Keyword Ref(const std::string& name, int command, std::int32_t type = 2) { return {name, "", 0, type, 1, command}; }

// Has the same shape as a default Ref, type 2 included. Only the last field tells them apart: here
// it is a symbol type, there a command number.
Keyword Code(const std::string& name, int symbolType) { return {name, "", 0, 2, 1, symbolType}; }

// A literal of length characters: its array size and its words per text both
// (length + 3) / 4, one text.
Keyword Text(const std::string& name, std::int32_t length) {
    // Rounds up to whole words of four characters: a length of 8 gives 2 words, a length of 9
    // gives 3.
    const std::int32_t words = (length + 3) / 4;
    return {name, "", 0, 4, words, words};
}

std::vector<Keyword> Keywords(std::initializer_list<const char*> names) {
    std::vector<Keyword> out;
    for (const char* n : names) out.push_back(Num(n));
    return out;
}

}  // namespace

Vocabulary FixtureVocabulary() {
    Vocabulary v;
    // Command n is at index n - 1 and kAlias is the last, so a higher command number needs a
    // larger size here first.
    v.commands.resize(cmd::kAlias);
    for (int i = 1; i <= cmd::kAlias; ++i) {
        Command& c = v.commands[i - 1];
        c.name = plat::Format("CMD-%03d", i);
        c.shortName = plat::Format("C%03d", i);
        // Equals the command's own number, which is also what Ref puts in its last field. The set
        // helper below leaves it alone, so renamed commands still match the references to them.
        c.symbolType = i;
        c.sets = {{Num("VALUE", 1), Text("LABEL", 8)}};
    }
    // Replaces the names and all keyword sets but keeps the symbol type and the parent classes.
    // The returned pointer leads into v.commands and holds because that vector is not resized
    // after this.
    auto set = [&](int index, const std::string& name, const std::string& shortName, std::vector<Keyword> keywords) {
        Command& c = v.commands[index - 1];
        c.name = name;
        c.shortName = shortName;
        c.sets = {std::move(keywords)};
        return &c;
    };
    const std::vector<const char*> boxXYZ = {"X", "Y", "Z", "HEIGHT", "WIDTH", "AZIMUTH", "TILT"};
    // Works on its own copy and appends, so the two added keywords come after all the geometry
    // keywords.
    auto withParent = [&](std::vector<Keyword> k) {
        k.push_back(Code("SURFACE-TYPE", sym::kSurfaceType));
        k.push_back(Ref("PARENT-SPACE", cmd::kSpace, 10));
        return k;
    };
    const std::vector<Keyword> wallKeys = withParent(
        Keywords({"X", "Y", "Z", "HEIGHT", "WIDTH", "AZIMUTH", "TILT", "LOCATION", "POLYGON"}));
    // One list serves both windows and doors, so a change here moves the keyword positions of
    // both.
    const std::vector<Keyword> openingKeys = Keywords({"X", "Y", "HEIGHT", "WIDTH", "SETBACK", "OVERHANG-A",
                                                       "OVERHANG-B", "OVERHANG-W", "OVERHANG-D", "OVERHANG-ANGLE",
                                                       "LEFT-FIN-A", "LEFT-FIN-B", "LEFT-FIN-H", "LEFT-FIN-D",
                                                       "RIGHT-FIN-A", "RIGHT-FIN-B", "RIGHT-FIN-H", "RIGHT-FIN-D"});

    set(cmd::kBuildingShade, "BUILDING-SHADE", "B-SH", Keywords({"X", "Y", "Z", "HEIGHT", "WIDTH", "AZIMUTH", "TILT"}));
    Command* space = set(cmd::kSpace, "SPACE", "SP",
                         Keywords({"ZONE-TYPE", "X", "Y", "Z", "AZIMUTH", "SHAPE", "WIDTH", "DEPTH", "POLYGON",
                                   "DAYLIGHTING", "LIGHT-REF-POINT1", "LIGHT-REF-POINT2", "VIEW-AZIMUTH"}));
    // The classes form a chain: FLOOR has class 1, SPACE requires 1 and has 2, walls require 2 and
    // have 3, and windows and doors require 3. A class changed in one place has to be changed on
    // the level below as well.
    space->requiredParentClass = 1;
    space->parentClass = 2;
    for (int wall : {cmd::kExteriorWall, cmd::kInteriorWall, cmd::kUndergroundWall}) {
        static const char* names[] = {"EXTERIOR-WALL", "INTERIOR-WALL", "UNDERGROUND-WALL"};
        static const char* shorts[] = {"EXTWALL", "INTWALL", "UGWALL"};
        // Turns the command number into an index for the two name tables, whose order is exterior,
        // interior, underground.
        int n = wall == cmd::kExteriorWall ? 0 : wall == cmd::kInteriorWall ? 1 : 2;
        Command* c = set(wall, names[n], shorts[n], wallKeys);
        c->requiredParentClass = 2;
        c->parentClass = 3;
    }
    // Added at the end for this one wall, so the keywords shared by the three walls keep the same
    // positions.
    v.commands[cmd::kInteriorWall - 1].sets[0].push_back(Ref("NEXT-TO", cmd::kSpace));
    set(cmd::kWindow, "WINDOW", "WIN", openingKeys)->requiredParentClass = 3;
    set(cmd::kDoor, "DOOR", "DOOR", openingKeys)->requiredParentClass = 3;
    set(cmd::kParameter, "PARAMETER", "PARAM", {});
    set(cmd::kFixedShade, "FIXED-SHADE", "F-SH",
        Keywords({"X-REF", "Y-REF", "Z-REF", "HEIGHT", "WIDTH", "AZIMUTH", "TILT"}));
    set(40, "POLYGON", "POLY", {Num("V1", 0, 3), Num("V2", 0, 3), Num("V3", 0, 3), Num("V4", 0, 3)});
    set(cmd::kFloor, "FLOOR", "FLR", Keywords({"X", "Y", "Z", "AZIMUTH", "POLYGON"}))->parentClass = 1;
    set(42, "CMD-042", "C042", Keywords({"AZIMUTH", "X-REF", "Y-REF"}));
    set(cmd::kCurveFit, "CURVE-FIT", "CURVE", {Code("TYPE", 2061), Keyword{"COEFFICIENTS", "", 0, 11, 4, 0}});
    set(cmd::kPump, "PUMP", "PUMP", Keywords({"FLOW", "HEAD"}));
    set(cmd::kCirculationLoop, "CIRCULATION-LOOP", "LOOP",
        {Code("TYPE", sym::kLoopType), Code("SUBTYPE", sym::kLoopSubtype), Ref("PRIMARY-LOOP", cmd::kCirculationLoop),
         Num("PROCESS-LOAD", 2, 3), Num("PROCESS-FLOW", 3, 3), Ref("LOOP-PUMP", cmd::kPump)});

    // Plant equipment and the loops and pumps each names.
    auto equipment = [&](int index, const std::string& name, std::vector<const char*> loops,
                         std::vector<const char*> pumps, bool hasType = true) {
        // The order is fixed: TYPE if there is one, then all loops, then all pumps.
        std::vector<Keyword> k;
        // The symbol type follows from the command number: command 66 gets 2066.
        if (hasType) k.push_back(Code("TYPE", 2000 + index));
        for (const char* l : loops) k.push_back(Ref(l, cmd::kCirculationLoop));
        for (const char* p : pumps) k.push_back(Ref(p, cmd::kPump));
        set(index, name, plat::Format("EQ%d", index), std::move(k));
    };
    equipment(cmd::kBoiler, "CMD-048",
              {"HTREC-DW-HEATER", "DESC-LOOP", "HW-LOOP", "PHW-LOOP", "CHW-LOOP", "CW-LOOP", "WSE-LOOP", "BBRD-LOOP",
               "DHW-LOOP", "REFG-CW-LOOP", "ZONE-HW-LOOP", "DESC-CHILLER"},
              {});
    equipment(cmd::kChiller, "CMD-055", {"HW-LOOP", "BBRD-LOOP", "CHW-LOOP", "CW-LOOP", "WSE-LOOP", "DHW-LOOP"}, {});
    {
        std::vector<Keyword> k = {Code("TYPE", 2065), Ref("AUX-METER", 80), Ref("ELEC-METER", 80),
                                  Ref("FUEL-METER", 80)};
        // Each loop is followed directly by its pump: CHW-LOOP, CHW-PUMP, HW-LOOP and so on. The
        // equipment helper would put all loops first, so this command is built by hand.
        for (const char* p : {"CHW", "HW", "CW", "HTREC"}) {
            k.push_back(Ref(std::string(p) + "-LOOP", cmd::kCirculationLoop));
            k.push_back(Ref(std::string(p) + "-PUMP", cmd::kPump));
        }
        set(65, "CMD-065", "EQ65", std::move(k));
    }
    equipment(66, "CMD-066", {"HW-LOOP"}, {"HW-PUMP"});
    equipment(67, "CMD-067", {"DHW-LOOP"}, {"DHW-PUMP"});
    equipment(68, "CMD-068", {"PAN-HEATER-LOOP", "DRY-HX", "CW-LOOP", "CW-HX"}, {"CW-PUMP"});
    equipment(70, "CMD-070", {"EXH-LOOP", "JAC-LOOP", "CW-LOOP", "STEAM-LOOP"}, {});
    equipment(72, "CMD-072", {}, {});
    equipment(77, "CMD-077", {"CIRCULATION-LOOP"}, {}, false);
    equipment(78, "CMD-078", {"CIRCULATION-LOOP"}, {}, false);
    {
        Command& c = v.commands[71 - 1];
        c.name = "CMD-071";
        c.shortName = "EQ71";
        std::vector<Keyword> k = {Code("TYPE", 2071), Ref("CHRG-LOOP", cmd::kCirculationLoop),
                                  Ref("DCHRG-LOOP", cmd::kCirculationLoop), Ref("FREEZE-LOOP", cmd::kCirculationLoop)};
        std::vector<Keyword> second = {Code("TYPE", 2071), Ref("CHRG-LOOP", cmd::kCirculationLoop),
                                       Ref("DCHRG-LOOP", cmd::kCirculationLoop), Num("CHRG-RATE")};
        // The sets differ only in the fourth keyword, FREEZE-LOOP or CHRG-RATE. Both must have
        // four, because BuildRecords writes one size for all sets of a command, taken from the
        // first.
        c.sets = {k, second};
    }
    {
        Command& c = v.commands[cmd::kHeatExchanger - 1];
        c.name = "CMD-082";
        c.shortName = "EQ82";
        std::vector<Keyword> k = {Code("TYPE", sym::kExchangerType), Ref("CIRCULATION-LOOP", cmd::kCirculationLoop),
                                  Ref("HX-PUMP", cmd::kPump)};
        // Five equal sets, so a given position means the same keyword in each of them.
        c.sets.assign(5, k);
    }
    // Refrigeration, found by name.
    set(83, "REFG-SYSTEM", "RSYS", {Ref("CIRCULATION-LOOP", cmd::kCirculationLoop)});
    set(84, "CONDENSER", "COND", {Ref("REFG-SYSTEM", 83)});
    set(85, "SUBCOOLER", "SUBC", {Ref("REFG-SYSTEM", 83)});
    set(87, "REFG-CIRCUIT", "RCIR", {Ref("REFG-SYSTEM", 83), Ref("SUCTION-GROUP", 88)});
    set(88, "SUCTION-GROUP", "SUCT", {Ref("REFG-SYSTEM", 83)});
    set(92, "DESUPERHEATER", "DSUP", {Ref("COMPRESSOR", 93)});
    set(93, "COMPRESSOR", "COMP", {Ref("SUCTION-GROUP", 88)});
    v.commands[cmd::kAlias - 1].maxOccurrences = -3;
    // An option list and a list of pumps.
    v.commands[cmd::kAlias - 1].sets[0].push_back({"OPTIONS", "", 0, 20, 5, 0});
    v.commands[cmd::kAlias - 1].sets[0].push_back({"ITEMS", "", 0, 12, 10, cmd::kPump});

    // Within each symbol type the values count up from 1. A keyword made with Code names the type
    // in its last field, and that type picks the list its values come from.
    v.symbols = {
        {"CHW", sym::kLoopType, 1},          {"2-PIPE", sym::kLoopType, 2},       {"HTREC", sym::kLoopType, 3},
        {"HW", sym::kLoopType, 4},           {"2-PIPEH", sym::kLoopType, 5},      {"STEAM", sym::kLoopType, 6},
        {"WLHP", sym::kLoopType, 7},         {"DHW", sym::kLoopType, 8},          {"CW", sym::kLoopType, 9},
        {"PRIMARY", sym::kLoopSubtype, 1},   {"SECONDARY", sym::kLoopSubtype, 2}, {"SURFACE-1", sym::kSurfaceType, 1},
        {"SURFACE-2", sym::kSurfaceType, 2}, {"SURFACE-3", sym::kSurfaceType, 3}, {"HX-1", sym::kExchangerType, 1},
        {"HX-2", sym::kExchangerType, 2},    {"HX-3", sym::kExchangerType, 3},    {"HX-4", sym::kExchangerType, 4},
        {"HX-5", sym::kExchangerType, 5},
    };
    return v;
}

// Starts from the fixture, so the command numbers and everything not touched here are the same in
// both vocabularies.
Vocabulary ConverterVocabulary() {
    Vocabulary v = FixtureVocabulary();
    // Changes only the names; the keyword sets stay, unlike with the set helper of the fixture.
    auto rename = [&](int index, const char* name, const char* shortName) -> Command& {
        Command& c = v.commands[index - 1];
        c.name = name;
        c.shortName = shortName;
        return c;
    };
    // SYSTEM keeps TYPE and its loop keywords first.
    Command& system = rename(cmd::kSystem, "SYSTEM", "SYS");
    // A copy of the first set, to which the rest is appended, so keywords already there keep their
    // positions.
    std::vector<Keyword> k = system.sets.front();
    // All these keywords share one symbol type instead of having a list each.
    for (const char* name : {"SIZING-OPTION", "COOL-SOURCE", "HEAT-SOURCE", "ZONE-HEAT-SOURCE", "BASEBOARD-SOURCE",
                             "RETURN-AIR-PATH", "CONDENSER-TYPE", "SYSTEM-REPORTS", "FAN-CONTROL", "SUPPLY-MTR-CLASS",
                             "RETURN-MTR-CLASS", "HSUPPLY-MTR-CLAS", "OA-CONTROL", "ECONO-LOCKOUT",
                             "HUMIDIFIER-TYPE", "HUMIDIFIER-LOC", "WS-ECONO", "WSE-VALVE-TYPE"})
        k.push_back(Code(name, sym::kSystemCode));
    k.push_back(Ref("SUPPLY-PLENUM", cmd::kSpace));
    k.push_back(Ref("CONTROL-ZONE", cmd::kZone));
    for (const char* name : {"COOL-CAP-FT", "COOL-SH-FT", "COOL-EIR-FT", "COOL-CLOSS-FPLR", "COIL-BF-FT",
                             "COIL-BF-FFLOW", "COIL-BF-FPLR", "COOL-EIR-FPLR", "FURNACE-HIR-FPLR", "HEAT-CAP-FT",
                             "HEAT-EIR-FT", "HEAT-EIR-FPLR", "OUTSIDE-FAN-CFLT"})
        k.push_back(Ref(name, cmd::kCurveFit));
    Keyword stageCurves = Ref("COOL-STAGE-FT", cmd::kCurveFit);
    // Ref always makes a single value, so the size is raised afterwards. It matches the three
    // entries of COOL-STAGES below.
    stageCurves.arraySize = 3;
    k.push_back(stageCurves);
    for (const char* name : {"COOLING-CAPACITY", "COOL-SH-CAP", "HEATING-CAPACITY", "COOLING-EIR", "HEATING-EIR",
                             "FURNACE-HIR", "SUPPLY-FLOW", "SUPPLY-STATIC", "SUPPLY-EFF", "RETURN-EFF", "HSUPPLY-EFF",
                             "DRYBULB-LIMIT", "ECONO-MIN-DEWPT", "ENTHALPY-LIMIT", "MAX-HUMIDITY", "MIN-HUMIDITY",
                             "OUTSIDE-FAN-ELEC"})
        k.push_back(Num(name));
    k.push_back(Num("COOL-STAGES", 0, 3));
    k.push_back(Num("HEAT-STAGES", 0, 3));
    // Every set gets the same full list, which keeps the sets equal in size as BuildRecords needs.
    system.sets.assign(cmd::kSystemKeywordSets, k);

    rename(cmd::kZone, "ZONE", "ZONE");
    // Only the first set grows, so this suits a command with a single set.
    rename(cmd::kHeatRejection, "HEAT-REJECTION", "HREJ").sets.front().push_back(Num("FAN-OFF-AIR-FLOW"));
    // Replaces the fixture's version completely: the coefficients grow from 4 to 10, and the
    // limits for input and output are added.
    v.commands[cmd::kCurveFit - 1].sets = {{Code("TYPE", sym::kCurveType), Keyword{"COEFFICIENTS", "", 0, 11, 10, 0},
                                            Num("INPUT-MIN", 0, 4), Num("INPUT-MAX", 0, 4), Num("OUTPUT-MIN"),
                                            Num("OUTPUT-MAX")}};

    // The position gives the value: SUM is 1, PSZ is 19. The entries that start with a star hold
    // the place of their number, so none may be taken out.
    static const char* const systemTypes[] = {
        "SUM",    "SZRH",    "MZS",   "DDS",    "SZCI",    "UVT",       "UHT",    "FPH",  "FC",     "*SYS-10", "IU",
        "*SYS-12", "VAVS",   "RHFS",  "HP",     "HVSYS",   "RESYS",     "CBVAV",  "PSZ",  "PMZS",   "PVAVS",   "PTAC",
        "PIU",    "FNSYS1",  "PTGSD", "EVAP-COOL", "RESVVT", "PVVT",    "RESYS2", "*SYS-30", "*SYS-31", "*SYS-32"};
    // The bound is written out and must equal the number of names above.
    for (int i = 0; i < 32; ++i) v.symbols.push_back({systemTypes[i], sym::kSystemType, i + 1});
    static const char* const curveTypes[] = {
        "LINEAR",      "BI-LINEAR",           "QUADRATIC",   "BI-QUADRATIC",         "CUBIC",
        "BI-LINEAR-T", "QUADRATIC-T",         "BI-QUADRATIC-T", "BI-QUADRATIC-DT&T", "BI-QUADRATIC-RATIO&T",
        "CUBIC-T",     "BI-QUADRATIC-T&RATIO", "QUADRATIC-DT", "BI-QUADRATIC-RATIO&DT"};
    // Values again start at 1, so LINEAR is 1 and CUBIC is 5. The 14 must follow the length of the
    // list.
    for (int i = 0; i < 14; ++i) v.symbols.push_back({curveTypes[i], sym::kCurveType, i + 1});
    return v;
}

// Always eleven words, 44 bytes: six that are written one by one and five zeros. The last keyword
// number comes before the first, in the parameters as in the payload.
std::string HeaderPayload(std::int32_t symbols, std::int32_t lastKeyword, std::int32_t firstKeyword,
                          std::int32_t commands) {
    std::string out;
    PutInt(out, 0);
    PutInt(out, symbols);
    PutInt(out, 0);
    PutInt(out, lastKeyword);
    PutInt(out, firstKeyword);
    PutInt(out, commands);
    PutZeros(out, 5);
    return out;
}

// Symbols, keywords and commands are collected in separate strings in one pass each and joined at
// the end, because a command's entry needs the numbers of keywords written in the same loop.
Records BuildRecords(const Vocabulary& v) {
    Records r;
    // Two entries of 36 bytes, one word and two texts of 16, so this payload is always 72 bytes.
    for (const char* entry : {"KEYWORDS", "SYMBOLS"}) {
        PutInt(r.first, 1);
        PutText(r.first, entry, 16);
        PutText(r.first, "FIXTURE", 16);
    }
    std::string symbols, keywords, commands;
    for (const Symbol& s : v.symbols) {
        // A symbol takes 64 bytes: 32 of text and eight words. The zeros keep the value at its
        // fixed place.
        PutText(symbols, s.name, 32);
        PutInt(symbols, s.symbolType);
        PutZeros(symbols, 2);
        PutInt(symbols, s.value);
        PutZeros(symbols, 4);
    }
    // Runs on across all commands, so each keyword in the file has its own number.
    std::int32_t next = v.firstKeyword;
    for (const Command& c : v.commands) {
        const std::int32_t first = next;
        // The first set speaks for all, so every set of a command must have the same number of
        // keywords. The test for no sets avoids calling front() on an empty vector.
        const size_t perSet = c.sets.empty() ? 0 : c.sets.front().size();
        for (const auto& set : c.sets) {
            for (const Keyword& k : set) {
                // A keyword takes 64 bytes: 16 and 8 of text, four words of data and six zeros.
                PutText(keywords, k.name, 16);
                PutText(keywords, k.shortName, 8);
                PutInt(keywords, k.units);
                PutInt(keywords, k.type);
                PutInt(keywords, k.arraySize);
                PutInt(keywords, k.symbolType);
                PutZeros(keywords, 6);
                ++next;
            }
        }
        // A command takes 96 bytes, 24 of text and 18 words. Any field added here must replace a
        // zero, or every later entry shifts.
        PutText(commands, c.name, 16);
        PutText(commands, c.shortName, 8);
        PutZeros(commands, 2);
        // A command without keywords, such as PARAMETER, gets the number at which the next
        // command's keywords begin; its size of 0 shows that none are its own.
        PutInt(commands, first);
        PutInt(commands, static_cast<std::int32_t>(perSet));
        PutInt(commands, c.symbolType);
        PutInt(commands, c.maxOccurrences);
        PutZeros(commands, 6);
        PutInt(commands, c.parentClass);
        PutInt(commands, c.requiredParentClass);
        PutZeros(commands, 3);
        // Several sets are written as a negative count, so command 71 with two sets gives -2. A
        // single set and no set at all both give 0.
        PutInt(commands, c.sets.size() > 1 ? -static_cast<std::int32_t>(c.sets.size()) : 0);
    }
    // After the loops next is one past the last keyword: starting from 1 with three keywords it is
    // 4, and 3 is written.
    r.header = HeaderPayload(static_cast<std::int32_t>(v.symbols.size()), next - 1, v.firstKeyword,
                             static_cast<std::int32_t>(v.commands.size()));
    // The tables are joined without separators, so a reader finds where each begins from the
    // counts in the header.
    r.tables = symbols + keywords + commands;
    return r;
}

// Takes the two counts separately and does not compare them with the payload, so a record with
// counts that disagree can be made as well.
std::string Record(const std::string& payload, std::int32_t leading, std::int32_t trailing) {
    std::string out;
    PutInt(out, leading);
    out += payload;
    PutInt(out, trailing);
    return out;
}

std::string Record(const std::string& payload) {
    // The count covers the payload alone and not the two count words: the 44-byte header gives a
    // record of 52 bytes with 44 at each end.
    const auto n = static_cast<std::int32_t>(payload.size());
    return Record(payload, n, n);
}

std::string KeyFileBytes(const Vocabulary& vocabulary) {
    Records r = BuildRecords(vocabulary);
    // The order is fixed: the header has to come before the tables whose sizes it gives.
    return Record(r.first) + Record(r.header) + Record(r.tables);
}

bool WriteKeyFile(const std::string& path, const Vocabulary& vocabulary) {
    return plat::WriteFileBytesAtomic(path, KeyFileBytes(vocabulary));
}

}  // namespace keyfile
