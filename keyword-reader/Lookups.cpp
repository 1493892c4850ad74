/*
 * Answers questions about commands, keywords and symbols by scanning the tables it is given; it
 * keeps no state of its own. A name is first turned into a 1-based position by FindCommand or
 * FindKeyword, and that position then gives type, units, array size or symbol type. ParameterID
 * and DatabaseID build on both to pack command, keyword and array element into one number.
 * Positions are checked by small helpers that return null outside the table, so a bad position
 * leads to a neutral answer or an error code.
 */
#include "keyword-reader/Lookups.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/StringUtil.h"

namespace pallit {
namespace {

constexpr size_t kNameWidth = 16;

const CVexlCom* Command1(const VexlTables& t, int command) {
    return command >= 1 && command <= t.commands.GetSize() ? &t.commands[command - 1] : nullptr;
}

// 0-based positions, any int.
const CVexlCom* Command0(const VexlTables& t, int command0) {
    return command0 >= 0 && command0 < t.commands.GetSize() ? &t.commands[command0] : nullptr;
}

// Fixed codes such as VEXL_KEY_NAME, which is 0, have no table entry; KeywordType and
// KeywordArraySize turn to their switches when this returns null.
const CVexlKey* Keyword1(const VexlTables& t, int keyword) {
    return keyword >= 1 && keyword <= t.keywords.GetSize() ? &t.keywords[keyword - 1] : nullptr;
}

// The first 16 characters decide, case-sensitive.
template <typename Entry>
bool Matches(const char* name, const Entry& e) {
    // A shorter entry name must match whole, because its closing NUL is compared too: "ROO" does
    // not find "ROOF".
    return std::strncmp(name, e.m_strName.c_str(), kNameWidth) == 0 ||
           std::strncmp(name, e.m_strShortName.c_str(), kNameWidth) == 0;
}

// The field holds the number of sets as a negative: -3 means 3 sets, while -1, 0 and positive
// values mean one. It is widened before negating because INT32_MIN has no positive int.
std::int64_t SetsOf(const CVexlCom& c) {
    return c.m_lKeywordSets <= -2 ? -static_cast<std::int64_t>(c.m_lKeywordSets) : 1;
}

// A count from the key file that an int answer cannot carry counts as a bad command.
int IntOrZero(std::int64_t v) { return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v); }

// Returns -1 for an ordinary name, not 0, because 0 is the code of NAME; callers must test for >=
// 0.
int SpecialKeyword(const char* name) {
    static const struct {
        const char* name;
        int code;
    } kCodes[] = {
        {"NAMEOPT", VEXL_KEY_NAMEOPT},
        {"NAME", VEXL_KEY_NAME},
        {"PARAM-TYPE", VEXL_KEY_PARAM_TYPE},
        {"PARAM-VALUE", VEXL_KEY_PARAM_VALUE},
        {"NOTIMP", VEXL_NOTIMP},
        {"PARENT", VEXL_KEY_PARENT},
        {"GPARENT", VEXL_KEY_GPARENT},
        {"G2PARENT", VEXL_KEY_G2PARENT},
        {"G3PARENT", VEXL_KEY_G3PARENT},
        {"UNITS", VEXL_KEY_UNITS},
    };
    for (const auto& c : kCodes)
        if (std::strcmp(name, c.name) == 0) return c.code;
    return -1;
}

// The keyword types for which ParameterID looks up the command a value refers to; for other types
// it leaves referencedCommand alone.
bool IsSymbolicType(int type) {
    switch (type) {
        case 2:
        case 3:
        case 8:
        case 10:
        case 12:
        case 13:
        case 18:
        case 20:
            return true;
        default:
            return false;
    }
}

// ParameterID does not hold the element number of these keywords to the array size. Fixed codes
// outside the table are not lists.
bool IsList(const VexlTables& t, int keyword) {
    const CVexlKey* k = Keyword1(t, keyword);
    return k && k->m_lType > 10;
}

// The first command in table order wins. Symbol types below 1 are refused, so a keyword without
// one, which reports 0, is not paired with a command that also holds 0.
int CommandWithSymbolType(const VexlTables& t, int symbolType) {
    if (symbolType < 1) return 0;
    for (int i = 0; i < t.commands.GetSize(); ++i)
        if (t.commands[i].m_lSymbolType == symbolType) return i + 1;
    return 0;
}

// Refuses a name that is too long instead of cutting it. A 16-character name writes 17 bytes with
// its NUL, and the buffer must have room for that.
int CopyName(const std::string& name, char* buffer) {
    if (!buffer || name.size() > kNameWidth) return 0;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 1;
}

// Reads a decimal element number; -1 when there is none or it does not fit an int.
std::int64_t LeadingNumber(const std::string& text) {
    // Stops at the first non-digit, so "12]" gives 12 and "]" gives -1. Testing the limit after
    // each digit keeps n from overflowing on a long run of digits.
    std::int64_t n = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > INT32_MAX) return -1;
    }
    return i == 0 ? -1 : n;
}

// Stores 1-based positions in table order and stops when the array is full, so a count equal to
// capacity may mean there were more.
int CommandsWithClass(const VexlTables& t, std::int32_t cls, bool byParentClass, int* out, int capacity) {
    if (cls < 1 || capacity < 1 || !out) return 0;
    int count = 0;
    for (int i = 0; i < t.commands.GetSize() && count < capacity; ++i) {
        const CVexlCom& c = t.commands[i];
        if ((byParentClass ? c.m_lParentClass : c.m_lRequiredParentClass) == cls) out[count++] = i + 1;
    }
    return count;
}

}  // namespace

int FindCommand(const VexlTables& t, const char* name, int noAlias) {
    if (!name) return VEXL_NOT_FOUND;
    // Answered before the table is searched, so it works with empty tables too.
    if (std::strcmp(name, "NOTIMP") == 0) return VEXL_NOTIMP;
    const int n = t.commands.GetSize();
    for (int i = 0; i < n; ++i) {
        const CVexlCom& c = t.commands[i];
        if (!Matches(name, c)) continue;
        // A negative maximum marks an alias, and its size is the position of the real command: -5
        // answers 5 if the table has at least 5 commands. One step is taken, without looking
        // whether the target is an alias too. A nonzero noAlias gives the entry's own position.
        if (noAlias == 0 && c.m_lMaxOccurrences < 0 && -static_cast<std::int64_t>(c.m_lMaxOccurrences) <= n)
            return -c.m_lMaxOccurrences;
        return i + 1;
    }
    return VEXL_NOT_FOUND;
}

int FindKeyword(const VexlTables& t, const char* name, int command, int keywordSet) {
    if (!name || command == VEXL_NOT_FOUND) return VEXL_NOT_FOUND;
    // Special names come before the command is looked up, so they are found even for a command
    // position outside the table; just VEXL_NOT_FOUND is refused earlier.
    int code = SpecialKeyword(name);
    if (code >= 0) return code;
    const CVexlCom* c = Command1(t, command);
    if (!c) return VEXL_NOT_FOUND;
    // The command counts keywords in the file's numbering, which begins at t.firstKeyword. With
    // 101 there and 111 in the command, start is 10, the 0-based place of its first keyword.
    std::int64_t start = static_cast<std::int64_t>(c->m_lFirstKeyword) - t.firstKeyword;
    std::int64_t count = c->m_lNumKeywords;
    const std::int64_t sets = SetsOf(*c);
    // The sets lie one after the other, each count long. With start 10, count 20 and 3 sets, set 2
    // starts at 30, and -1 searches 60 keywords from 10. Any other set number falls back to the
    // first set.
    if (keywordSet > 1 && keywordSet <= sets)
        start += (std::int64_t(keywordSet) - 1) * count;
    else if (keywordSet == -1 && sets > 1)
        count *= sets;
    // The range comes from the file: clip it to the table.
    const std::int64_t end = std::min<std::int64_t>({start + count, t.lastKeyword, t.keywords.GetSize()});
    // start is negative when the command's first keyword lies below t.firstKeyword; the search
    // then begins at the table's first entry.
    for (std::int64_t p = std::max<std::int64_t>(start, 0); p < end; ++p)
        if (Matches(name, t.keywords[static_cast<int>(p)])) return static_cast<int>(p + 1);
    return VEXL_NOT_FOUND;
}

int KeywordAndArrayIndices(const VexlTables& t, const char* text, int* arrayIndex, int command, int keywordSet) {
    if (!text) return VEXL_NOT_FOUND;
    std::string name = text;
    size_t bracket = name.find('[');
    // The element number less one, wrapped as the int it answers in.
    if (arrayIndex)
        *arrayIndex = bracket == std::string::npos
                          ? 0
                          : static_cast<int>(static_cast<std::uint32_t>(plat::Atoi(name.substr(bracket + 1))) - 1u);
    if (bracket != std::string::npos) name.resize(bracket);
    return FindKeyword(t, name.c_str(), command, keywordSet);
}

// A table entry is preferred; the fixed codes get set types, and codes not listed, such as
// VEXL_KEY_UNITS, get 0.
int KeywordType(const VexlTables& t, int keyword) {
    if (const CVexlKey* k = Keyword1(t, keyword)) return k->m_lType;
    switch (keyword) {
        case VEXL_KEY_NAME:
        case VEXL_KEY_PARAM_VALUE:
            return 4;
        case VEXL_KEY_PARAM_TYPE:
        case VEXL_KEY_G3PARENT:
        case VEXL_KEY_G2PARENT:
        case VEXL_KEY_GPARENT:
        case VEXL_KEY_PARENT:
            return 2;
        default:
            return 0;
    }
}

int KeywordUnits(const VexlTables& t, int keyword) {
    const CVexlKey* k = Keyword1(t, keyword);
    return k ? k->m_lUnits : 0;
}

// The listed fixed codes count as arrays of one, so ParameterID accepts "PARENT[1]" and answers -3
// for "PARENT[2]".
int KeywordArraySize(const VexlTables& t, int keyword) {
    if (const CVexlKey* k = Keyword1(t, keyword)) return k->m_lArraySize;
    switch (keyword) {
        case VEXL_KEY_NAME:
        case VEXL_KEY_PARAM_VALUE:
        case VEXL_KEY_PARAM_TYPE:
        case VEXL_KEY_G3PARENT:
        case VEXL_KEY_G2PARENT:
        case VEXL_KEY_GPARENT:
        case VEXL_KEY_PARENT:
            return 1;
        default:
            return 0;
    }
}

int KeywordSymbolType(const VexlTables& t, int keyword) {
    const CVexlKey* k = Keyword1(t, keyword);
    return k && KeywordTypeHasSymbol(k->m_lType) ? k->m_lSymbolType : 0;
}

// Type, units, array size and symbol type of the record's keyword.
static void FillAttributes(const VexlTables& t, VexlInfo& info) {
    info.iKeywordType = KeywordType(t, info.iKeyword);
    info.iUnits = KeywordUnits(t, info.iKeyword);
    info.iArraySize = KeywordArraySize(t, info.iKeyword);
    info.iSymbolType = KeywordSymbolType(t, info.iKeyword);
}

// Without a command name the caller's iCommand is used as it stands; without either name nothing
// is changed and the answer is 1. When a keyword is not found, iKeyword has already been set to
// VEXL_NOT_FOUND.
int GetInfo(const VexlTables& t, VexlInfo* info, int keywordSet) {
    if (!info) return 0;
    if (info->pszCommand) {
        info->iCommand = FindCommand(t, info->pszCommand, 0);
        if (info->iCommand == VEXL_NOT_FOUND) return 0;
        // For a command alone, only iCommand and iSymbolType are written; the other fields keep
        // what the caller put there.
        if (!info->pszKeyword) {
            const CVexlCom* c = Command1(t, info->iCommand);
            info->iSymbolType = c ? c->m_lSymbolType : 0;
            return 1;
        }
    }
    if (!info->pszKeyword) return 1;
    info->iKeyword = FindKeyword(t, info->pszKeyword, info->iCommand, keywordSet);
    if (info->iKeyword == VEXL_NOT_FOUND) return 0;
    FillAttributes(t, *info);
    return 1;
}

// Takes table positions only: a fixed code outside the table answers 0 here, though GetInfo fills
// in attributes for it.
int GetInfoFromKeyIdx(const VexlTables& t, VexlInfo* info) {
    if (!info || !Keyword1(t, info->iKeyword)) return 0;
    FillAttributes(t, *info);
    return 1;
}

int NumKeywords0(const VexlTables& t, int command0, int allSets) {
    const CVexlCom* c = Command0(t, command0);
    if (!c) return 0;
    // Multiplied in 64 bits, as both factors come from the file; 20 keywords in 3 sets give 60.
    return IntOrZero(c->m_lNumKeywords * (allSets ? SetsOf(*c) : 1));
}

int FirstKeywordIdx0(const VexlTables& t, int command0, int keywordSet) {
    const CVexlCom* c = Command0(t, command0);
    if (!c) return 0;
    // Counts from the first command's first keyword, where FindKeyword counts from t.firstKeyword.
    // With 111 here and 101 for the first command the answer is 11; set 2 of 20 keywords gives 31.
    // An unknown set gives the first set's answer.
    std::int64_t idx = static_cast<std::int64_t>(c->m_lFirstKeyword) - t.commands[0].m_lFirstKeyword + 1;
    if (keywordSet > 1 && SetsOf(*c) >= keywordSet)
        idx += static_cast<std::int64_t>(keywordSet - 1) * c->m_lNumKeywords;
    return IntOrZero(idx);
}

// An answer of 0 leaves the buffer untouched.
int CommandName0(const VexlTables& t, int command0, char* buffer, int fullName) {
    const CVexlCom* c = Command0(t, command0);
    return c ? CopyName(fullName ? c->m_strName : c->m_strShortName, buffer) : 0;
}

int KeywordName0(const VexlTables& t, int keyword0, char* buffer, int fullName) {
    const CVexlKey* k = keyword0 >= 0 && keyword0 < t.keywords.GetSize() ? &t.keywords[keyword0] : nullptr;
    return k ? CopyName(fullName ? k->m_strName : k->m_strShortName, buffer) : 0;
}

int NumKeywordSets(const VexlTables& t, int command) {
    const CVexlCom* c = Command1(t, command);
    const std::int64_t sets = c ? SetsOf(*c) : 1;
    // Only a stored INT32_MIN gets here with too many sets, 2147483648; it counts as one, as a bad
    // command does.
    return sets > INT32_MAX ? 1 : static_cast<int>(sets);
}

// Returns the stored value as it is, so an alias, as FindCommand reads it, shows up as a negative
// number.
int MaxCommandOccurrences(const VexlTables& t, int command) {
    const CVexlCom* c = Command1(t, command);
    return c ? c->m_lMaxOccurrences : 0;
}

int SymbolType(const VexlTables& t, int command, int keyword) {
    const CVexlCom* c = Command1(t, command);
    // Keyword 0 asks about the command itself, although 0 is also the code of NAME.
    if (c && keyword == 0) return c->m_lSymbolType;
    return KeywordSymbolType(t, keyword);
}

int SymbolIndex(const VexlTables& t, int symbolType, const char* name) {
    if (symbolType < 1 || !name || !*name) return 0;
    // Compares whole names, without the short names and the 16-character limit that commands and
    // keywords have.
    for (int i = 0; i < t.symbols.GetSize(); ++i)
        if (t.symbols[i].m_lSymbolType == symbolType && t.symbols[i].m_strName == name) return i + 1;
    return 0;
}

int SymbolValue(const VexlTables& t, int* value, const char* name, int symbolType) {
    if (!name) return 0;
    for (int i = 0; i < t.symbols.GetSize(); ++i) {
        const CVexlSym& s = t.symbols[i];
        // A symbolType of -1 accepts any type, and the first entry in table order then decides.
        // value may be null to ask just whether the name exists; it is not written when nothing is
        // found.
        if ((symbolType == -1 || s.m_lSymbolType == symbolType) && s.m_strName == name) {
            if (value) *value = s.m_lValue;
            return 1;
        }
    }
    return 0;
}

// The child's m_lRequiredParentClass is held against the parent's m_lParentClass, so the order of
// the arguments matters.
int LegalParentChildPair(const VexlTables& t, int child, int parent) {
    const CVexlCom* c = Command1(t, child);
    const CVexlCom* p = Command1(t, parent);
    return c && p && c->m_lRequiredParentClass == p->m_lParentClass ? 1 : 0;
}

// Answers 1 when at least one command has the class this one asks for in a parent.
int ComponentRequiresParent(const VexlTables& t, int command) {
    const CVexlCom* c = Command1(t, command);
    if (!c) return 0;
    for (int i = 0; i < t.commands.GetSize(); ++i)
        if (t.commands[i].m_lParentClass == c->m_lRequiredParentClass) return 1;
    return 0;
}

int ParentComponentTypes(const VexlTables& t, int command, int* commands, int capacity) {
    const CVexlCom* c = Command1(t, command);
    return c ? CommandsWithClass(t, c->m_lRequiredParentClass, true, commands, capacity) : 0;
}

// The reverse of ParentComponentTypes: this command's own class is sought in the field where
// others name the parent they need.
int ChildComponentTypes(const VexlTables& t, int command, int* commands, int capacity) {
    const CVexlCom* c = Command1(t, command);
    return c ? CommandsWithClass(t, c->m_lParentClass, false, commands, capacity) : 0;
}

// The result is the keyword's place within its command times 10000, plus the element less one.
// Errors are -1 for a bad command or null text, -2 for an unknown keyword and -3 for a bad
// element.
std::int64_t ParameterID(const VexlTables& t, const char* text, int command, int* referencedCommand, int* keywordType,
                         int keywordSet) {
    if (keywordType) *keywordType = -1;
    const CVexlCom* c = Command1(t, command);
    if (!c || !text) return -1;
    static const struct {
        const char* text;
        std::int64_t id;
    } kPseudo[] = {{"Active", 1}, {"Name", 2}, {"Parent", 3}, {"PClass", 6}, {"Action", 9999880000LL}, {"Class", 8}};
    // The whole text must match, before a bracket is cut off. These return at once, with
    // keywordType still -1 and referencedCommand untouched.
    for (const auto& p : kPseudo)
        if (std::strcmp(text, p.text) == 0) return p.id;

    std::string name = text;
    const size_t bracket = name.find('[');
    if (bracket != std::string::npos) name.resize(bracket);
    const int k = FindKeyword(t, name.c_str(), command, keywordSet);
    if (k == VEXL_NOT_FOUND) return -2;
    // With k = 12, t.firstKeyword 101 and the command's first keyword 111, relative is 2 and the
    // id 20000. Fixed codes belong to no command and are used as they are.
    const std::int64_t relative = Keyword1(t, k) ? k + static_cast<std::int64_t>(t.firstKeyword) - c->m_lFirstKeyword
                                                 : k;
    std::int64_t id = relative * 10000;
    if (keywordType) *keywordType = KeywordType(t, k);
    if (referencedCommand && IsSymbolicType(KeywordType(t, k)))
        *referencedCommand = CommandWithSymbolType(t, KeywordSymbolType(t, k));
    if (bracket == std::string::npos) return id;
    const std::string element = std::string(text).substr(bracket + 1);
    // The closing bracket is part of the comparison. For id 20000 "[ALL]" gives 29999, the last
    // number before the next keyword, and "[3]" gives 20002.
    if (plat::EqualsNoCase(element, "ALL]")) return id + 9999;
    const std::int64_t e = LeadingNumber(element);
    if (e < 1 || (!IsList(t, k) && e > KeywordArraySize(t, k))) return -3;
    return id + e - 1;
}

// Takes "command:keyword" when command is 0, else just the keyword; either may be followed by a
// colon and a reference part. Errors run from -1 to -5, by the step that failed.
std::int64_t DatabaseID(const VexlTables& t, const char* text, int command, int* referencedCommand, int noAlias,
                        int report, int* keywordType, int keywordSet) {
    if (referencedCommand) *referencedCommand = 0;
    if (command < 0 || command > t.commands.GetSize()) return -1;
    if (!text) return -2;
    std::string rest = text;
    size_t colon = rest.find(':');
    if (colon == std::string::npos && command < 1) return -2;
    if (command == 0) {
        std::string name = rest.substr(0, colon);
        const size_t bracket = name.find('[');
        if (bracket != std::string::npos && bracket > 0) {
            // A number in brackets after the command name chooses the keyword set, but only if the
            // caller left it at -1.
            if (keywordSet == -1) keywordSet = plat::Atoi(name.substr(bracket + 1));
            name.resize(bracket);
        }
        command = FindCommand(t, name.c_str(), noAlias);
        rest = rest.substr(colon + 1);
    }
    if (command < 1) return -3;
    colon = rest.find(':');
    const bool referencePart = colon != std::string::npos;
    // The text after this colon is dropped; only its presence matters further down.
    if (referencePart) rest.resize(colon);
    int referenced = 0;
    const std::int64_t parameter = ParameterID(t, rest.c_str(), command, &referenced, keywordType, keywordSet);
    // Refuses an id of 0 along with ParameterID's negative errors.
    if (parameter < 1) return -4;
    // The command goes above the ten lowest digits: command 7 with parameter 20002 gives
    // 70000020002.
    const std::int64_t id = command * 10000000000LL + parameter;
    // A reference part demands a keyword that refers to a command, else -5. With report alone a
    // missing reference is no error, and referencedCommand stays 0.
    if ((report && referenced > 0) || referencePart) {
        if (referenced <= 0) return -5;
        if (referencedCommand) *referencedCommand = referenced;
    }
    return id;
}

}  // namespace pallit
