// The exported entry points: each answers from the module's one set of
// tables and lets no exception reach the host.
#include "keyword-reader/KeyFile.h"
#include "keyword-reader/Lookups.h"
#include "keyword-reader/Pallit.h"
#include "platform/Export.h"

namespace {

// Empty until a load succeeds, and emptied again at the start of the next one. Nothing here locks
// it, so lookups must not run on another thread during a load.
pallit::VexlTables g_tables;

}  // namespace

using namespace pallit;

extern "C" {

// Null arguments become empty strings, since a std::string cannot be built from null. The strings
// are built before the inner function's own try block begins, so the outer guard covers running
// out of memory there.
int LoadVexlKeyFile(const char* keyFile, const char* version, const char* cacheFile) {
    return plat::NoThrow(0, [&] {
        return pallit::LoadVexlKeyFile(g_tables, keyFile ? keyFile : "", version ? version : "",
                                       cacheFile ? cacheFile : "");
    });
}

int GetVexlInfo(VexlInfo* info, int keywordSet) {
    return plat::NoThrow(0, [&] { return GetInfo(g_tables, info, keywordSet); });
}

int GetVexlInfoFromKeyIdx(VexlInfo* info) { return GetInfoFromKeyIdx(g_tables, info); }

// Gives the same answer as Plk_GetVexlComponentID; a change to one should be made to both.
int PlkGetVexlCommandIndex(const char* name, int noAlias) { return FindCommand(g_tables, name, noAlias); }

int Plk_GetVexlComponentID(const char* name, int noAlias) { return FindCommand(g_tables, name, noAlias); }

// Needs no guard: the search compares C strings in place and allocates nothing. The array version
// below copies its text, which can throw.
int PlkGetVexlKeywordIndex(const char* name, int command, int keywordSet) {
    return FindKeyword(g_tables, name, command, keywordSet);
}

int PlkGetVexlKeywordAndArrayIndices(const char* text, int* arrayIndex, int command, int keywordSet) {
    // The cast gives the fallback the same int type as the lambda's result.
    return plat::NoThrow(static_cast<int>(VEXL_NOT_FOUND),
                         [&] { return KeywordAndArrayIndices(g_tables, text, arrayIndex, command, keywordSet); });
}

int PlkGetNumCommands() { return g_tables.commands.GetSize(); }

// Takes a 0-based command, so lower the position from PlkGetVexlCommandIndex by one.
int PlkGetNumKeywords(int command, int allSets) { return NumKeywords0(g_tables, command, allSets); }

int PlkGetFirstKeywordIdx(int command, int keywordSet) { return FirstKeywordIdx0(g_tables, command, keywordSet); }

int PlkGetCommandName(int command, char* buffer, int fullName) {
    return CommandName0(g_tables, command, buffer, fullName);
}

int PlkGetKeywordName(int keyword, char* buffer, int fullName) {
    return KeywordName0(g_tables, keyword, buffer, fullName);
}

int PlkGetKeywordType(int keyword) { return KeywordType(g_tables, keyword); }

int PlkGetKeywordUnits(int keyword) { return KeywordUnits(g_tables, keyword); }

// A command outside the table answers 1, so this cannot be used to test whether a command exists.
int GetVexlNumKeywordSets(int command) { return NumKeywordSets(g_tables, command); }

int Plk_GetMaxCommandOccurrences(int command) { return MaxCommandOccurrences(g_tables, command); }

// Pass keyword 0 for the command's own symbol type.
int GetVexlSymbolType(int command, int keyword) { return SymbolType(g_tables, command, keyword); }

int GetVexlSymbolIndex(int symbolType, const char* name) { return SymbolIndex(g_tables, symbolType, name); }

int PlkGetVexlSymbolValue(int* value, const char* name, int symbolType) {
    return SymbolValue(g_tables, value, name, symbolType);
}

int Plk_LegalParentChildPair(int childCommand, int parentCommand) {
    return LegalParentChildPair(g_tables, childCommand, parentCommand);
}

int Plk_ComponentRequiresParent(int command) { return ComponentRequiresParent(g_tables, command); }

// A result equal to capacity may mean the list was cut; call again with a larger array to be sure.
int Plk_LoadParentComponentTypes(int command, int* commands, int capacity) {
    return ParentComponentTypes(g_tables, command, commands, capacity);
}

int Plk_LoadChildComponentTypes(int command, int* commands, int capacity) {
    return ChildComponentTypes(g_tables, command, commands, capacity);
}

std::int64_t Plk_GetVexlParameterID(const char* text, int command, int* referencedCommand, int* keywordType,
                                    int keywordSet) {
    // The fallback is the code ParameterID also uses for a bad command or null text, so a host
    // cannot tell these apart.
    return plat::NoThrow(std::int64_t{-1}, [&] {
        return ParameterID(g_tables, text, command, referencedCommand, keywordType, keywordSet);
    });
}

// Call with command 0 when the text itself names the command, else with its 1-based position.
// keywordType may be left unwritten when the text is refused early, so read it only after a
// positive answer.
std::int64_t Plk_GetDatabaseID(const char* text, int command, int* referencedCommand, int noAlias, int report,
                               int* keywordType, int keywordSet) {
    return plat::NoThrow(std::int64_t{-1}, [&] {
        return DatabaseID(g_tables, text, command, referencedCommand, noAlias, report, keywordType, keywordSet);
    });
}

}  // extern "C"
