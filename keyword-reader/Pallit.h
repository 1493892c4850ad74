#pragma once
#include <cstdint>

#include "platform/Export.h"

// The keyword definition reader: the commands, keywords and symbols of the
// input language, read from the engine's key file (or its cache) by
// LoadVexlKeyFile, and the lookups over them. Every export answers with a
// result code; none shows a message or throws.

// Fixed keyword codes and lookup results.
enum : std::int32_t {
    VEXL_NOT_FOUND = 999999,
    VEXL_NOTIMP = 1000000,
    VEXL_KEY_NAME = 0,
    VEXL_KEY_NAMEOPT = 999990,
    VEXL_KEY_PARAM_VALUE = 999991,
    VEXL_KEY_PARAM_TYPE = 999992,
    VEXL_KEY_UNITS = 999994,
    VEXL_KEY_G3PARENT = 999995,
    VEXL_KEY_G2PARENT = 999996,
    VEXL_KEY_GPARENT = 999997,
    VEXL_KEY_PARENT = 999998,
};

struct VexlInfo {
    const char* pszCommand;  // in, may be null
    const char* pszKeyword;  // in, may be null
    std::int32_t iCommand;   // 1-based; out when pszCommand is given, else in
    std::int32_t iKeyword;   // out: keyword position or fixed code
    std::int32_t iKeywordType;
    std::int32_t iUnits;
    std::int32_t iArraySize;
    std::int32_t iSymbolType;
};

extern "C" {

// 1 when the tables came from the cache or the key file's first record is
// sound; 0 otherwise (also for a key file that cannot be read, with empty tables).
TRESK_EXPORT int LoadVexlKeyFile(const char* keyFile, const char* version, const char* cacheFile);

TRESK_EXPORT int GetVexlInfo(VexlInfo* info, int keywordSet);
TRESK_EXPORT int GetVexlInfoFromKeyIdx(VexlInfo* info);
TRESK_EXPORT int PlkGetVexlCommandIndex(const char* name, int noAlias);
TRESK_EXPORT int Plk_GetVexlComponentID(const char* name, int noAlias);
TRESK_EXPORT int PlkGetVexlKeywordIndex(const char* name, int command, int keywordSet);
TRESK_EXPORT int PlkGetVexlKeywordAndArrayIndices(const char* text, int* arrayIndex, int command, int keywordSet);
TRESK_EXPORT int PlkGetNumCommands();
// 0-based command.
TRESK_EXPORT int PlkGetNumKeywords(int command, int allSets);
// 0-based command.
TRESK_EXPORT int PlkGetFirstKeywordIdx(int command, int keywordSet);
// 0-based command or keyword; the buffer must hold 17 bytes.
TRESK_EXPORT int PlkGetCommandName(int command, char* buffer, int fullName);
TRESK_EXPORT int PlkGetKeywordName(int keyword, char* buffer, int fullName);
TRESK_EXPORT int PlkGetKeywordType(int keyword);
TRESK_EXPORT int PlkGetKeywordUnits(int keyword);
TRESK_EXPORT int GetVexlNumKeywordSets(int command);
TRESK_EXPORT int Plk_GetMaxCommandOccurrences(int command);
TRESK_EXPORT int GetVexlSymbolType(int command, int keyword);
TRESK_EXPORT int GetVexlSymbolIndex(int symbolType, const char* name);
TRESK_EXPORT int PlkGetVexlSymbolValue(int* value, const char* name, int symbolType);
TRESK_EXPORT int Plk_LegalParentChildPair(int childCommand, int parentCommand);
TRESK_EXPORT int Plk_ComponentRequiresParent(int command);
TRESK_EXPORT int Plk_LoadParentComponentTypes(int command, int* commands, int capacity);
TRESK_EXPORT int Plk_LoadChildComponentTypes(int command, int* commands, int capacity);
TRESK_EXPORT std::int64_t Plk_GetVexlParameterID(const char* text, int command, int* referencedCommand,
                                                 int* keywordType, int keywordSet);
TRESK_EXPORT std::int64_t Plk_GetDatabaseID(const char* text, int command, int* referencedCommand, int noAlias,
                                            int report, int* keywordType, int keywordSet);

}  // extern "C"
