/*
 * Builds the compiler's tables from a keyword definition file and an optional building file, and
 * answers the index questions that the exported functions ask. Load turns the parsed definitions
 * into records and lays out each command's rows, ReadBuilding adds components, values, defaults
 * and modifications, and Rebind publishes the vectors through the VexlStruct. Values, statuses,
 * defaults and list blocks share one word array and refer to each other by index, since the array
 * moves as it grows. Commands, keywords, symbols and references count from 1, and 0 means none.
 */
#include "outside/cantrel/CompilerData.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "keyword-reader/KeyFile.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace cantrel {
namespace {

// The quoted mark keeps the text "RESERVED" or "12" apart from the bare word or number.
struct Token {
    std::string text;
    bool quoted = false;
};

// Blank-separated tokens and quoted strings, up to a ";" comment.
bool Tokenize(const std::string& line, std::vector<Token>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == ';') {
            break;
        } else if (c == '"') {
            // There is no escape for a quote inside a string. An unclosed one makes the whole line
            // fail.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            out.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else {
            // The equals sign does not end a word, so it needs blanks around it: TYPE=HW is one
            // token, TYPE = HW is three.
            size_t end = line.find_first_of(" \t\r;\"", i);
            if (end == std::string::npos) end = line.size();
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

std::int32_t FloatBits(float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Kept as bits so that it can be stored in the word array and compared exactly.
const std::int32_t kReserved = FloatBits(-99999.0f);

// The status is the one in force when the line was read, so a later STATUS line does not change
// earlier assignments.
struct Assignment {
    std::string keyword;
    std::vector<Token> values;
    int line;
    int status = kUserStatus;
};

struct Geometry {
    bool point;  // a light reference point: x, y, z and a fourth value
    int slot;
    std::vector<std::int32_t> words;
};

// Components wait here until the whole file is read, because references depend on command order
// and values may name components further down.
struct PendingComponent {
    int command;
    std::string name;
    std::vector<Assignment> assignments;
    int order;
    std::vector<Geometry> geometry = {};
    int flag = 0;
    int status = kUserStatus;                                  // of the values that follow
    std::vector<std::pair<Assignment, int>> expressions = {};  // keyword and text, element
};

// The set is 1-based as in the file; SetOfType makes it 0-based.
struct PendingDefault {
    int command;
    std::string keyword;
    int set;
    std::vector<Token> values;
    int line;
};

// Holds names, which can be resolved only when the components have their references.
struct PendingMod {
    int command;
    std::string keyword;
    std::string component;
    int line;
};

// The number must take up the whole text: "1.5" is a number, "42x" is not and is looked up as a
// symbol.
bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    plat::Strtod(text.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

// Fields are padded with blanks and have no terminator; longer text is cut. In a field of 8,
// "LOOP" is followed by four blanks.
void PutName(char* field, size_t width, const std::string& text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

// A full field has no terminator, so the length search must stop at the width. The blanks added by
// PutName are removed again.
std::string NameOf(const char* field, size_t width) {
    return plat::TrimRight(std::string(field, strnlen(field, width)));
}

// One instance is shared by all exported functions and created at first use. There is no locking
// around its tables.
CompilerData& Data() {
    static CompilerData data;
    return data;
}

// The struct is reset together with the vectors, so it holds no pointers to records that are gone.
void CompilerData::Clear() {
    loaded_ = false;
    vs_ = VexlStruct{};
    commands_.clear();
    keywords_.clear();
    symbols_.clear();
    components_.clear();
    referenceFlags_.clear();
    values_.clear();
    parameters_.clear();
    modifications.clear();
    expressions.clear();
    referenceList.clear();
    phase2Commands.clear();
    hourlySymbolTypes.clear();
    libLinks.clear();
    libraryTable.clear();
    subtypes.clear();
    inputUnits = outputUnits = version = 0;
}

const VexlCommandRecord* CompilerData::Command(int command) const {
    return command >= 1 && command <= static_cast<int>(commands_.size()) ? &commands_[command - 1] : nullptr;
}

const VexlKeywordRecord* CompilerData::Keyword(int keyword) const {
    return keyword >= 1 && keyword <= static_cast<int>(keywords_.size()) ? &keywords_[keyword - 1] : nullptr;
}

bool CompilerData::KeywordInCommand(int command, int keyword) const {
    const VexlCommandRecord* c = Command(command);
    if (!c || !Keyword(keyword)) return false;
    // With typeSets -3 and 4 keywords per set, the command owns 12 keywords in a row.
    const int sets = c->typeSets < 0 ? -c->typeSets : 1;
    return keyword >= c->firstKeyword && keyword < c->firstKeyword + c->numKeywords * sets;
}

// A name that occurs in several sets gives the keyword of the earliest set; store steps on to a
// later one for the "#n" form.
int CompilerData::KeywordOf(int command, const std::string& name) const {
    const VexlCommandRecord* c = Command(command);
    if (!c) return 0;
    const int sets = c->typeSets < 0 ? -c->typeSets : 1;
    for (int k = c->firstKeyword; k < c->firstKeyword + c->numKeywords * sets; ++k)
        if (Keyword(k) && NameOf(keywords_[k - 1].name, 16) == name) return k;
    return 0;
}

// The components of a command have consecutive references, which the sorting in ReadBuilding
// ensures. A firstReference of 0 means that there are none.
bool CompilerData::ReferenceInCommand(int command, int reference) const {
    const VexlCommandRecord* c = Command(command);
    return c && c->firstReference > 0 && reference >= c->firstReference &&
           reference < c->firstReference + c->componentCount;
}

// For type 4, symbolType is the number of words per text. With arraySize 8 and symbolType 4, a
// keyword has 2 elements of 4 words.
int CompilerData::ElementWords(const VexlKeywordRecord& k) const { return k.type == 4 ? std::max(1, k.symbolType) : 1; }

int CompilerData::Elements(const VexlKeywordRecord& k) const {
    if (k.type == 4) return k.symbolType > 0 ? k.arraySize / k.symbolType : 0;
    return std::max(1, k.arraySize);
}

// Counts words and not elements; it is the room a keyword takes in the status row and again in the
// value row.
int CompilerData::KeywordWords(const VexlKeywordRecord& k) const { return std::max(1, k.arraySize); }

int CompilerData::RowOffset(int command, int keyword, bool inSet) const {
    const VexlCommandRecord* c = Command(command);
    if (!c || !KeywordInCommand(command, keyword) || c->numKeywords <= 0) return 0;
    // Component rows run through all sets, so their offset is taken from the first set. Default
    // rows start anew for each set: with firstKeyword 10 and 4 keywords per set, keyword 19 gives
    // (19 - 10) / 4 * 4 = 8, so its set starts at keyword 18.
    const int first = inSet ? c->firstKeyword + (keyword - c->firstKeyword) / c->numKeywords * c->numKeywords
                            : c->firstKeyword;
    return keywords_[keyword - 1].valueIndex - keywords_[first - 1].valueIndex;
}

// The reference and command are not checked here, so callers must have validated them. The
// matching value word is rowLength further on.
int CompilerData::StatusWord(int command, int keyword, int reference) const {
    const VexlCommandRecord* c = Command(command);
    return components_[reference].valueBase + c->statusOffset + RowOffset(command, keyword, false);
}

int CompilerData::DefaultStatusWord(int command, int keyword, int set) const {
    const VexlCommandRecord* c = Command(command);
    // Each set has four rows, of which row 2 holds statuses and row 3 values. For set 1 and a row
    // length of 10, the statuses start at defaultBlock + 60 and the values at + 70.
    return c->defaultBlock + (4 * set + 2) * c->rowLength + RowOffset(command, keyword, true);
}

// Returns the index of a list's length word, or 0 if the slot holds no usable position. A header
// word comes before the length and word 0 of the array is kept free, so no block can lie below 2.
int CompilerData::ListBlock(int slot) const {
    if (slot < 1 || slot >= static_cast<int>(values_.size())) return 0;
    const std::int32_t at = values_[static_cast<size_t>(slot)];
    return at >= 2 && at < static_cast<int>(values_.size()) ? at : 0;
}

std::string CompilerData::ComponentName(int reference) const {
    if (reference < 1 || reference >= static_cast<int>(components_.size())) return {};
    int s = components_[reference].symbolIndex;
    return s >= 1 && s <= static_cast<int>(symbols_.size()) ? NameOf(symbols_[s - 1].name, 32) : std::string();
}

int CompilerData::SetOfType(int command, int typeValue) const {
    const VexlCommandRecord* c = Command(command);
    if (!c) return 0;
    const int sets = c->typeSets < 0 ? -c->typeSets : 1;
    // Turns a 1-based type value into a 0-based set; a value out of range selects set 0.
    return sets > 1 && typeValue >= 1 && typeValue <= sets ? typeValue - 1 : 0;
}

// Starts from empty tables, and on failure leaves them empty with the reason in error. The keyword
// tables must come first, as the building file refers to commands, keywords and symbols by name.
bool CompilerData::Load(const std::string& keyFile, const std::string& buildingFile, std::string& error) {
    Clear();
    pallit::VexlTables t;
    bool parsed = false;
    pallit::ParseVexlKeyFile(t, keyFile, parsed);
    if (!parsed) {
        error = "cannot read the keyword definition file " + keyFile;
        return false;
    }
    // Code words take the lowest symbol indices; component names are appended behind them in
    // ReadBuilding.
    for (int i = 0; i < t.symbols.GetSize(); ++i) {
        VexlSymbolRecord s{};
        PutName(s.name, 32, t.symbols[i].m_strName);
        s.symbolType = t.symbols[i].m_lSymbolType;
        s.value = t.symbols[i].m_lValue;
        symbols_.push_back(s);
    }
    for (int i = 0; i < t.keywords.GetSize(); ++i) {
        const pallit::CVexlKey& k = t.keywords[i];
        VexlKeywordRecord r{};
        PutName(r.name, 16, k.m_strName);
        PutName(r.shortName, 8, k.m_strShortName);
        r.units = k.m_lUnits;
        r.type = k.m_lType;
        r.arraySize = k.m_lArraySize;
        r.symbolType = k.m_lSymbolType;
        keywords_.push_back(r);
    }
    values_.assign(1, 0);  // value base 0 means "no block"
    for (int i = 0; i < t.commands.GetSize(); ++i) {
        const pallit::CVexlCom& c = t.commands[i];
        VexlCommandRecord r{};
        PutName(r.name, 16, c.m_strName);
        PutName(r.shortName, 8, c.m_strShortName);
        // The definition's keyword numbers need not start at 1. With a first number of 101, a
        // command starting at 105 gets keyword 5.
        r.firstKeyword = c.m_lFirstKeyword - t.firstKeyword + 1;
        r.numKeywords = c.m_lNumKeywords;
        r.symbolType = c.m_lSymbolType;
        r.maxOccurrences = c.m_lMaxOccurrences;
        r.parentClass = c.m_lParentClass;
        r.requiredParentClass = c.m_lRequiredParentClass;
        r.keywordSets = c.m_lKeywordSets;
        const int sets = c.m_lKeywordSets <= -2 ? -c.m_lKeywordSets : 1;
        // Value offsets count from 1 on through every set, so that each set
        // has words of its own in a component's rows; the status row follows
        // the geometry slots of a block.
        int offset = 1;
        // Keywords of 3 words and then 1 word get the value indices 1 and 4, and the row length
        // becomes 4.
        for (int k = r.firstKeyword; k < r.firstKeyword + r.numKeywords * sets; ++k) {
            if (k < 1 || k > static_cast<int>(keywords_.size())) continue;
            keywords_[k - 1].valueIndex = offset;
            offset += KeywordWords(keywords_[k - 1]);
        }
        const int rowLength = offset - 1;
        const bool typeFirst = r.numKeywords > 0 && r.firstKeyword >= 1 &&
                               r.firstKeyword <= static_cast<int>(keywords_.size()) &&
                               NameOf(keywords_[r.firstKeyword - 1].name, 16) == "TYPE";
        // A negative number is the count of sets, 1 marks a single set that starts with TYPE, and
        // 0 the rest.
        r.typeSets = sets > 1 ? -sets : (typeFirst ? 1 : 0);
        r.rowLength = rowLength;
        r.statusOffset = kGeometrySlots;
        r.defaultBlock = static_cast<int>(values_.size());
        // Zero-filled, so defaults that are not given have status 0.
        values_.resize(values_.size() + static_cast<size_t>(4 * sets * rowLength), 0);
        r.secondValueOffset = static_cast<int>(values_.size());
        values_.resize(values_.size() + static_cast<size_t>(rowLength), kReserved);
        commands_.push_back(r);
    }
    // Entry 0 is a blank filler, so that a reference can be used directly as an index.
    components_.assign(1, VexlComponentRecord{});
    referenceFlags_.assign(1, 0);
    if (!buildingFile.empty() && !ReadBuilding(buildingFile, error)) {
        // The error text belongs to the caller and outlives this clearing.
        Clear();
        return false;
    }
    vs_.listNext = static_cast<int>(values_.size());
    // Free words for lists are placed behind everything loaded. listNext and listLimit are indices
    // and mark its start and end.
    values_.resize(values_.size() + kListAreaWords, 0);
    vs_.listLimit = static_cast<int>(values_.size());
    // The header must exist even without a building file, since word 0 is the count that
    // VexlExpAddVexlMod raises.
    if (modifications.empty()) modifications = {0, 0};
    loaded_ = true;
    // Comes after the last growth of the vectors; pointers taken earlier could point to memory
    // that has been given up.
    Rebind();
    return true;
}

// Must run again whenever one of these vectors may have grown, since growth can move its storage
// and leave the struct with stale pointers.
void CompilerData::Rebind() {
    vs_.numCommands = static_cast<int>(commands_.size());
    vs_.commands = commands_.data();
    vs_.numKeywords = static_cast<int>(keywords_.size());
    vs_.keywords = keywords_.data();
    vs_.numSymbols = static_cast<int>(symbols_.size());
    vs_.symbols = symbols_.data();
    // The filler at entry 0 is not a reference.
    vs_.numReferences = static_cast<int>(components_.size()) - 1;
    vs_.components = components_.data();
    vs_.referenceFlags = referenceFlags_.data();
    vs_.numValues = static_cast<int>(values_.size());
    vs_.values = values_.data();
    vs_.reservedValue = kReserved;
    vs_.numParameters = static_cast<int>(parameters_.size());
    vs_.parameters = parameters_.data();
    vs_.numHourlySymbolTypes = static_cast<int>(hourlySymbolTypes.size());
    vs_.hourlySymbolTypes = hourlySymbolTypes.empty() ? nullptr : hourlySymbolTypes.data();
    libLinks.resize(kLibLinkCapacity);
    vs_.libLinks = libLinks.data();
    vs_.libLinkCapacity = kLibLinkCapacity;
    libraryTable.resize(kLibraryTableWords, 0);
    vs_.libraryTable = libraryTable.data();
}

// Works in two stages. The lines are first read into pending lists, with names kept as text; then
// references are given out and values, defaults and modifications are resolved against them. It
// returns at the first error and leaves clearing up to Load.
bool CompilerData::ReadBuilding(const std::string& path, std::string& error) {
    plat::TextReader in;
    if (!in.Open(path)) {
        error = "cannot read " + path;
        return false;
    }
    // Returns false so that callers can write return fail(...). The text looks like path(12):
    // unclosed quote.
    auto fail = [&](int line, const std::string& what) {
        error = plat::Format("%s(%d): %s", path.c_str(), line, what.c_str());
        return false;
    };
    auto commandOf = [&](const std::string& name) {
        for (size_t i = 0; i < commands_.size(); ++i)
            if (NameOf(commands_[i].name, 16) == name) return static_cast<int>(i) + 1;
        return 0;
    };
    std::vector<PendingComponent> pending;
    std::vector<PendingDefault> defaults;
    std::vector<PendingMod> mods;
    std::string line;
    std::vector<Token> tok;
    while (in.ReadLine(line) == plat::TextReader::Status::Line) {
        const int n = in.LineNumber();
        if (!Tokenize(line, tok)) return fail(n, "unclosed quote");
        if (tok.empty()) continue;
        const std::string& head = tok[0].text;
        // Both the first word and the number of tokens choose the branch. FLAG = 1 has three
        // tokens, misses the FLAG branch and is read as an assignment.
        if (head == "UNITS" && tok.size() == 2) {
            inputUnits = tok[1].text == "METRIC" ? 1 : 0;
        } else if (head == "OUTPUT-UNITS" && tok.size() == 2) {
            outputUnits = tok[1].text == "METRIC" ? 1 : 0;
        } else if (head == "VERSION" && tok.size() == 2) {
            version = plat::Atoi(tok[1].text);
        } else if (head == "PARAMETER" && tok.size() == 3) {
            VexlParameterRecord p{};
            PutName(p.name, 32, tok[1].text);
            p.type = tok[2].quoted ? 0 : 1;
            if (tok[2].quoted)
                PutName(p.text, sizeof p.text, tok[2].text);
            else
                p.value = static_cast<float>(plat::Atof(tok[2].text));
            parameters_.push_back(p);
        } else if (head == "RANGE" && tok.size() == 5) {
            // An unknown command gives 0, for which KeywordOf finds nothing, so this one check
            // covers both names.
            const int k = KeywordOf(commandOf(tok[1].text), tok[2].text);
            if (!k) return fail(n, "no keyword " + tok[2].text);
            keywords_[k - 1].minValue = static_cast<float>(plat::Atof(tok[3].text));
            keywords_[k - 1].maxValue = static_cast<float>(plat::Atof(tok[4].text));
        } else if (head == "SUBTYPES" && tok.size() >= 3) {
            const int k = KeywordOf(commandOf(tok[1].text), tok[2].text);
            if (!k) return fail(n, "no keyword " + tok[2].text);
            for (size_t i = 3; i < tok.size(); ++i) subtypes[k].push_back(plat::Atoi(tok[i].text));
        } else if (head == "HOURLY-TYPES") {
            for (size_t i = 1; i < tok.size(); ++i) hourlySymbolTypes.push_back(plat::Atoi(tok[i].text));
        } else if (head == "PHASE2" && tok.size() == 2) {
            if (!commandOf(tok[1].text)) return fail(n, "unknown command " + tok[1].text);
            phase2Commands.push_back(commandOf(tok[1].text));
        } else if (head == "COMPONENT" && tok.size() == 3) {
            int c = commandOf(tok[1].text);
            if (!c) return fail(n, "unknown command " + tok[1].text);
            pending.push_back({c, tok[2].text, {}, static_cast<int>(pending.size())});
        } else if (head == "DEFAULT" && tok.size() >= 5) {
            int c = commandOf(tok[1].text);
            if (!c) return fail(n, "unknown command " + tok[1].text);
            // The equals sign is token 3, or token 5 when SET and a number come before it. The
            // minimum of 5 or 7 tokens leaves at least one value behind it.
            size_t eq = 3;
            int set = 1;
            if (tok[3].text == "SET" && tok.size() >= 7) {
                set = plat::Atoi(tok[4].text);
                eq = 5;
            }
            if (tok[eq].text != "=") return fail(n, "expected =");
            defaults.push_back({c, tok[2].text, set, {tok.begin() + static_cast<long>(eq) + 1, tok.end()}, n});
        } else if (head == "MOD" && tok.size() == 4) {
            int c = commandOf(tok[1].text);
            if (!c) return fail(n, "unknown command " + tok[1].text);
            mods.push_back({c, tok[2].text, tok[3].text, n});
        } else if ((head == "VERTICES" || head == "POINT") && tok.size() >= 3 && !pending.empty()) {
            // Belongs to the latest COMPONENT line, like the FLAG, EXPR, STATUS and assignment
            // lines below.
            pending.back().geometry.push_back({head == "POINT", plat::Atoi(tok[1].text), {}});
            for (size_t i = 2; i < tok.size(); ++i)
                pending.back().geometry.back().words.push_back(
                    tok[i].text == "RESERVED" ? kReserved : FloatBits(static_cast<float>(plat::Atof(tok[i].text))));
        } else if (head == "FLAG" && tok.size() == 2 && !pending.empty()) {
            pending.back().flag = plat::Atoi(tok[1].text);
        } else if (head == "EXPR" && tok.size() == 4 && tok[3].quoted && !pending.empty()) {
            // A fixture line cannot contain a line end, so the two characters \n in the text stand
            // for one.
            const std::string text = plat::ReplaceAll(tok[3].text, "\\n", "\n");
            pending.back().expressions.push_back({{tok[1].text, {{text, true}}, n}, plat::Atoi(tok[2].text)});
        } else if (head == "STATUS" && tok.size() == 2 && !pending.empty()) {
            pending.back().status = plat::Atoi(tok[1].text);
        } else if (tok.size() >= 3 && tok[1].text == "=" && !pending.empty()) {
            pending.back().assignments.push_back({head, {tok.begin() + 2, tok.end()}, n, pending.back().status});
        } else {
            return fail(n, "cannot read: " + line);
        }
    }

    // References in command order, then file order; names become symbols.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingComponent& a, const PendingComponent& b) { return a.command < b.command; });
    std::map<std::string, int> referenceOf;
    for (const PendingComponent& p : pending) {
        VexlCommandRecord& c = commands_[p.command - 1];
        const int reference = static_cast<int>(components_.size());
        if (c.componentCount++ == 0) c.firstReference = reference;
        VexlSymbolRecord s{};
        PutName(s.name, 32, p.name);
        s.symbolType = c.symbolType;
        // The reference as value lets a symbol index lead back to its component.
        s.value = reference;
        symbols_.push_back(s);
        VexlComponentRecord r{};
        r.symbolIndex = static_cast<int>(symbols_.size());
        // Geometry slots, the status row, the value row.
        r.valueBase = static_cast<int>(values_.size());
        // Slots and statuses start at 0, meaning no block and undefined; the value row starts as
        // reserved.
        values_.resize(values_.size() + static_cast<size_t>(c.statusOffset + c.rowLength), 0);
        values_.resize(values_.size() + static_cast<size_t>(c.rowLength), kReserved);
        for (const Geometry& g : p.geometry) {
            if (g.slot < 0 || g.slot >= kGeometrySlots) continue;
            // The position is stored before the words are appended, so it names the block's first
            // word.
            values_[static_cast<size_t>(r.valueBase + g.slot)] = static_cast<std::int32_t>(values_.size());
            // A vertex list starts with its number of vertices: 9 numbers give 3. A point has no
            // count in front.
            if (!g.point) values_.push_back(static_cast<std::int32_t>(g.words.size() / 3));
            values_.insert(values_.end(), g.words.begin(), g.words.end());
        }
        components_.push_back(r);
        referenceFlags_.push_back(p.flag);
        referenceOf.emplace(p.name, reference);
    }

    // A value token into the words of one element.
    auto encode = [&](const VexlKeywordRecord& k, const Token& t, std::int32_t* words) {
        // The order of the tests matters: a bare RESERVED comes before everything, text keywords
        // then take any token as text, and numbers come before names. A quoted number is therefore
        // looked up as a name.
        if (t.text == "RESERVED" && !t.quoted) {
            words[0] = kReserved;
            return true;
        }
        if (k.type == 4) {
            // Text is filled up with zero bytes or cut to its words; 5 letters in 2 words leave 3
            // zero bytes.
            std::memset(words, 0, static_cast<size_t>(ElementWords(k)) * 4);
            std::memcpy(words, t.text.data(), std::min(t.text.size(), static_cast<size_t>(ElementWords(k)) * 4));
            return true;
        }
        if (!t.quoted && IsNumber(t.text)) {
            words[0] = FloatBits(static_cast<float>(plat::Atof(t.text)));
            return true;
        }
        // The symbol type must match as well as the name. Component names are already in the table
        // here, so a value may name a component that stands later in the file.
        for (size_t i = 0; i < symbols_.size(); ++i) {
            if (symbols_[i].symbolType == k.symbolType && NameOf(symbols_[i].name, 32) == t.text) {
                words[0] = static_cast<std::int32_t>(i) + 1;
                return true;
            }
        }
        return false;
    };
    // Values of a keyword from the status word of its element 0.
    auto store = [&](int command, const std::string& keyword, const std::vector<Token>& values,
                     std::function<int(int)> statusWordOf, int status, int line) {
        // "NAME#n" names the keyword of keyword set n.
        const size_t hash = keyword.find('#');
        int k = KeywordOf(command, keyword);
        if (hash != std::string::npos) {
            const VexlCommandRecord& c = commands_[command - 1];
            // For "#3" with firstKeyword 20 and 5 keywords per set, first is 30, and a name found
            // at 22 becomes 32. A set the command does not have ends as keyword 0 and is reported
            // as unknown.
            const int first = c.firstKeyword + (plat::Atoi(keyword.substr(hash + 1)) - 1) * c.numKeywords;
            k = KeywordOf(command, keyword.substr(0, hash));
            if (k) k = KeywordInCommand(command, first + (k - c.firstKeyword)) ? first + (k - c.firstKeyword) : 0;
        }
        if (!k) return fail(line, "no keyword " + keyword);
        const VexlKeywordRecord& key = keywords_[k - 1];
        const int per = ElementWords(key);
        const int elements = IsList(key) ? std::max(1, key.arraySize) : Elements(key);
        // This bound also keeps the status writes below within the keyword's own words.
        if (values.empty() || static_cast<int>(values.size()) > elements) return fail(line, "bad values of " + keyword);
        const VexlCommandRecord& c = commands_[command - 1];
        const int statusAt = statusWordOf(k);
        if (IsList(key)) {
            // A block of its own: header, length, elements.
            const int slot = statusAt + c.rowLength;
            // Points past the header to the length word, the position that ListBlock and ElementAt
            // work with.
            const int length = static_cast<int>(values_.size()) + 1;
            values_.push_back(0);
            values_.push_back(static_cast<std::int32_t>(values.size()));
            for (const Token& t : values) {
                values_.push_back(0);
                // The pointer is valid only until the next push_back, so each word is encoded as
                // soon as it is added.
                if (!encode(key, t, &values_.back())) return fail(line, "unknown value " + t.text);
            }
            // The slot is written by index and not through a saved reference, because the appends
            // above may have moved the array.
            values_[static_cast<size_t>(slot)] = length;
            for (size_t e = 0; e < values.size(); ++e) values_[statusAt + e] = status;
            return true;
        }
        for (size_t e = 0; e < values.size(); ++e) {
            // UNSET still takes up a place: "1 UNSET 3" fills elements 0 and 2 and leaves element
            // 1 undefined.
            if (values[e].text == "UNSET" && !values[e].quoted) continue;
            const int at = statusAt + static_cast<int>(e) * per;
            if (!encode(key, values[e], &values_[static_cast<size_t>(at + c.rowLength)]))
                return fail(line, "unknown value " + values[e].text);
            values_[static_cast<size_t>(at)] = status;
        }
        return true;
    };
    // Runs after every component has its reference, so links and values can point forward as well
    // as back.
    for (const PendingComponent& p : pending) {
        const int reference = referenceOf[p.name];
        VexlComponentRecord& r = components_[static_cast<size_t>(reference)];
        for (const auto& [a, element] : p.expressions) {
            const int k = KeywordOf(p.command, a.keyword);
            if (!k) return fail(a.line, "no keyword " + a.keyword);
            const VexlKeywordRecord& key = keywords_[k - 1];
            // Only the status is set; the value word keeps its content. Assignments come after
            // this loop, so one for the same element replaces the 6.
            values_[static_cast<size_t>(StatusWord(p.command, k, reference) + element * ElementWords(key))] = 6;
            expressions[{p.command, k, reference, element}] = a.values[0].text;
        }
        for (const Assignment& a : p.assignments) {
            // These two are links between components, kept in the component record and not in the
            // value rows.
            if (a.keyword == "LIKE" || a.keyword == "PARENT") {
                auto it = referenceOf.find(a.values[0].text);
                if (a.values.size() != 1 || it == referenceOf.end()) return fail(a.line, "unknown component");
                (a.keyword == "LIKE" ? r.likeReference : r.parentReference) = it->second;
            } else if (!store(
                           p.command, a.keyword, a.values,
                           [&, reference](int k) { return StatusWord(p.command, k, reference); }, a.status, a.line)) {
                return false;
            }
        }
    }
    // Uses the same store as components, with the status word taken from the command's default
    // rows instead of a component's block.
    for (const PendingDefault& d : defaults) {
        const int set = SetOfType(d.command, d.set);
        if (!store(
                d.command, d.keyword, d.values, [&](int k) { return DefaultStatusWord(d.command, k, set); },
                kDefaultStatus, d.line))
            return false;
    }
    // Word 0 is the number of records and seven words follow for each, so two MOD lines give 16
    // words.
    modifications = {static_cast<std::int32_t>(mods.size()), 0};
    for (const PendingMod& m : mods) {
        const int k = KeywordOf(m.command, m.keyword);
        auto it = referenceOf.find(m.component);
        if (!k || it == referenceOf.end()) return fail(m.line, "bad modification");
        // Same order as in VexlExpAddVexlMod: command, keyword, reference, then element, status
        // and two more words, here 0.
        modifications.insert(modifications.end(), {m.command, k, it->second, 0, 0, 0, 0});
    }
    return true;
}

}  // namespace cantrel
