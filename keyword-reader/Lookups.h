/*
 * Declares functions that share nothing but the tables they are given and only read them. The
 * usual path runs from a name through FindCommand to a command position, which FindKeyword needs,
 * and on to the attribute functions with the keyword position it returns. The two searches report
 * failure as VEXL_NOT_FOUND, not 0.
 */
#pragma once
#include <cstdint>

#include "keyword-reader/Pallit.h"
#include "keyword-reader/VexlTables.h"

// The lookups behind the exports, over tables passed in. Indices are 1-based
// unless the name says otherwise; nothing reads outside the tables.
namespace pallit {

int FindCommand(const VexlTables& t, const char* name, int noAlias);
int FindKeyword(const VexlTables& t, const char* name, int command, int keywordSet);
int KeywordAndArrayIndices(const VexlTables& t, const char* text, int* arrayIndex, int command, int keywordSet);
int GetInfo(const VexlTables& t, VexlInfo* info, int keywordSet);
int GetInfoFromKeyIdx(const VexlTables& t, VexlInfo* info);

// The functions ending in 0 take 0-based positions, so an answer from FindCommand must be lowered
// by one first.
int NumKeywords0(const VexlTables& t, int command0, int allSets);
int FirstKeywordIdx0(const VexlTables& t, int command0, int keywordSet);
int CommandName0(const VexlTables& t, int command0, char* buffer, int fullName);
int KeywordName0(const VexlTables& t, int keyword0, char* buffer, int fullName);

// Attributes of a keyword position or fixed code.
int KeywordType(const VexlTables& t, int keyword);
int KeywordUnits(const VexlTables& t, int keyword);
int KeywordArraySize(const VexlTables& t, int keyword);
int KeywordSymbolType(const VexlTables& t, int keyword);

int NumKeywordSets(const VexlTables& t, int command);
int MaxCommandOccurrences(const VexlTables& t, int command);
int SymbolType(const VexlTables& t, int command, int keyword);
int SymbolIndex(const VexlTables& t, int symbolType, const char* name);
int SymbolValue(const VexlTables& t, int* value, const char* name, int symbolType);

int LegalParentChildPair(const VexlTables& t, int child, int parent);
int ComponentRequiresParent(const VexlTables& t, int command);
// Returns how many positions were stored, never more than capacity; a null array gives 0.
int ParentComponentTypes(const VexlTables& t, int command, int* commands, int capacity);
int ChildComponentTypes(const VexlTables& t, int command, int* commands, int capacity);

std::int64_t ParameterID(const VexlTables& t, const char* text, int command, int* referencedCommand, int* keywordType,
                         int keywordSet);
// A negative result is an error code; referencedCommand and keywordType may be null.
std::int64_t DatabaseID(const VexlTables& t, const char* text, int command, int* referencedCommand, int noAlias,
                        int report, int* keywordType, int keywordSet);

}  // namespace pallit
