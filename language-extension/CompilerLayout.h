#pragma once
#include <algorithm>
#include <cstdint>

#include "outside/interfaces/Cantrel.h"

// Where the compiler keeps a keyword's status and value words (the layout
// outside/interfaces/Cantrel.h describes). Positions are 64-bit so that words
// read from the structure cannot overflow on the way; callers check them
// against the value words before reading.
namespace tolvane {

// The first keyword of the keyword set that holds keyword (its own set's TYPE
// keyword when the command has type sets).
inline int FirstKeywordOfSet(const VexlCommandRecord& c, int keyword) {
    if (c.numKeywords <= 0 || keyword < c.firstKeyword) return c.firstKeyword;
    return c.firstKeyword + (keyword - c.firstKeyword) / c.numKeywords * c.numKeywords;
}

// A keyword's value offset less that of another keyword.
inline std::int64_t OffsetFrom(const VexlStruct& vs, int keyword, int first) {
    if (keyword < 1 || keyword > vs.numKeywords || first < 1 || first > vs.numKeywords) return 0;
    return static_cast<std::int64_t>(vs.keywords[keyword - 1].valueIndex) - vs.keywords[first - 1].valueIndex;
}

// A keyword's place in a component's rows (and in the second value area):
// counted from the command's first keyword.
inline std::int64_t RowOffset(const VexlStruct& vs, const VexlCommandRecord& c, int keyword) {
    return OffsetFrom(vs, keyword, c.firstKeyword);
}

// Status word of element 0 of a keyword of a component; its value word is a
// row length further.
inline std::int64_t StatusWord(const VexlStruct& vs, const VexlCommandRecord& c, int reference, int keyword) {
    return static_cast<std::int64_t>(vs.components[reference].valueBase) + c.statusOffset + RowOffset(vs, c, keyword);
}

// Status word of a keyword in the default block, keyword set s (0-based):
// the keyword's place counted from its set's first keyword.
inline std::int64_t DefaultStatusWord(const VexlStruct& vs, const VexlCommandRecord& c, int set, int keyword) {
    return static_cast<std::int64_t>(c.defaultBlock) + (4 * static_cast<std::int64_t>(set) + 2) * c.rowLength +
           OffsetFrom(vs, keyword, FirstKeywordOfSet(c, keyword));
}

// Words per text of a literal keyword: its per-type attribute.
inline int WordsPerText(const VexlKeywordRecord& k) { return k.symbolType; }

// Texts of a literal keyword: its array size over its words per text.
inline int LiteralTexts(const VexlKeywordRecord& k) { return WordsPerText(k) > 0 ? k.arraySize / WordsPerText(k) : 0; }

// Words from one element to the next.
inline int WordsPerElement(const VexlKeywordRecord& k) { return k.type == 4 ? std::max(1, WordsPerText(k)) : 1; }

// Elements of a keyword that is no list: texts of a literal, else its array size.
inline int ElementCount(const VexlKeywordRecord& k) { return k.type == 4 ? LiteralTexts(k) : std::max(1, k.arraySize); }

}  // namespace tolvane
