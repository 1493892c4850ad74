// Links between components, the search by values, the deletion with its
// renumbering, and the required keywords and values of the compiler's data.
#include <algorithm>
#include <cstring>
#include <set>

#include "language-extension/CompilerLayout.h"
#include "language-extension/KeywordTypes.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/ValueBuffer.h"
#include "outside/interfaces/Cantrel.h"

using tolvane::TheApp;

namespace {

// Command 28 is kept out of the link test and the search by data. Its keyword 999992 is answered
// in VexlExt_DefaultEqualsRequired before any table lookup.
constexpr int kParameterCommand = 28, kParamType = 999992;

// Null when there is no valid compiler data; the lookups below turn that into a null or 0 result.
VexlStruct* Bound() { return VexlDataValid() ? TheApp().vexl : nullptr; }

// Commands count from 1, the table from 0. A non-null result also proves that Bound() was not
// null, which is why callers test the command and then use vs without a check of its own.
const VexlCommandRecord* CommandOf(int command) {
    const VexlStruct* vs = Bound();
    return vs && command >= 1 && command <= vs->numCommands ? &vs->commands[command - 1] : nullptr;
}

const VexlKeywordRecord* KeywordOf(int keyword) {
    const VexlStruct* vs = Bound();
    return vs && keyword >= 1 && keyword <= vs->numKeywords ? &vs->keywords[keyword - 1] : nullptr;
}

// A negative typeSets holds the number of keyword sets with its sign turned: -3 means three sets,
// while 0 or a positive number means one.
int SetsOf(const VexlCommandRecord& c) { return c.typeSets < 0 ? -c.typeSets : 1; }

// References count from 1 and index the components array directly, without the minus one that
// commands, keywords and symbols need.
bool ValidReference(const VexlStruct& vs, int r) { return r >= 1 && r <= vs.numReferences; }

// The value word at a position, or nothing when it lies outside the value words.
const std::int32_t* WordAt(std::int64_t position) {
    // Position 0 and numValues itself are both rejected, so a zero or overrunning layout position
    // ends as null instead of a read outside the array.
    const VexlStruct* vs = Bound();
    return vs && position >= 1 && position < vs->numValues ? vs->values + position : nullptr;
}

// A null word counts as not reserved, so a position outside the value words never makes a keyword
// required. The test also comes first because a non-null word proves that vexl is set.
bool IsReserved(const std::int32_t* word) { return word && *word == TheApp().vexl->reservedValue; }

// The 0-based keyword set that a component's TYPE value selects; 0 when none.
int TypeSetOf(int command, int reference, int typeArgument) {
    const VexlCommandRecord* c = CommandOf(command);
    const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
    if (!c || !typeKeyword || !tolvane::ValueFits(typeKeyword, false)) return 0;
    // The buffer has a fixed size of kValueWords, so keywords that ValueFits rejects are turned
    // away before the retrieval writes to it.
    std::int32_t word[tolvane::kValueWords] = {};
    if (CantrelRetrieveData(command, typeKeyword, word, reference, 0, typeArgument, -1, -1, -1, 0, 2) <= 0 ||
        IsVexlReservedValue(word))
        return 0;
    // TYPE values count from 1 and sets from 0: a symbol with value 3 selects set 2. A value
    // beyond the command's sets falls back to set 0.
    const int set = VexlExpSymbolIndexToValue(word[0]) - 1;
    return set >= 0 && set < SetsOf(*c) ? set : 0;
}

using tolvane::WordsPerElement;

// The default value word of a keyword element in keyword set s.
std::int64_t DefaultValueWord(const VexlCommandRecord& c, int set, int keyword, int element) {
    // The keyword must already lie in the table, as it is indexed here unchecked. With
    // defaultBlock 1000, rowLength 10, set 1 and a numeric keyword at place 3, the status word is
    // 1000 + 6 * 10 + 3 = 1063, the value word 1073, and element 2 is at 1075.
    const VexlKeywordRecord& k = TheApp().vexl->keywords[keyword - 1];
    return tolvane::DefaultStatusWord(*TheApp().vexl, c, set, keyword) + c.rowLength +
           static_cast<std::int64_t>(element) * WordsPerElement(k);
}

// Required elements of a command (its defaults are the reserved value); the
// n-th one's keyword and element when finding.
int FindRequiredKeywords(int command, int typeSymbol, bool countOnly, int n, int* outKeyword, int* outElement) {
    // When finding, a hit returns n + 1 and fills the outputs. If n is too large, the total comes
    // back, which is at most n, and the outputs stay untouched; callers that ignore the result
    // must therefore keep n below the count.
    const VexlCommandRecord* c = CommandOf(command);
    if (!c) return 0;
    const int sets = SetsOf(*c);
    const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
    // Without a TYPE the set is unknown, so the TYPE keyword itself is reported as the single
    // requirement.
    if (sets > 1 && typeSymbol == 0) {
        if (!countOnly && n == 0) {
            if (outKeyword) *outKeyword = typeKeyword;
            if (outElement) *outElement = -1;
        }
        return 1;
    }
    int d = typeSymbol && sets > 1 ? VexlExpSymbolIndexToValue(typeSymbol) - 1 : 0;
    if (d < 0 || d >= sets) d = 0;
    // Each set occupies numKeywords consecutive keywords. With firstKeyword 100, numKeywords 20
    // and a TYPE of value 2, d is 1 and the set runs from 120 to 139.
    int first = c->firstKeyword + d * c->numKeywords;
    // Taken before first moves past the TYPE keyword; computed afterwards it would reach one
    // keyword into the next set.
    const int end = first + c->numKeywords;
    if (typeSymbol) ++first;  // the set's TYPE keyword
    int count = 0, lastIndex = -1;
    for (int k = first; k < end; ++k) {
        const VexlKeywordRecord* key = KeywordOf(k);
        // Keywords that share a value word with an earlier one must not count twice, so valueIndex
        // has to rise: with indexes 0, 1, 1, 2 the third keyword is skipped. Starting lastIndex at
        // -1 lets index 0 through.
        if (!key || key->type >= 20 || key->type == 7 || key->valueIndex <= lastIndex) continue;
        lastIndex = key->valueIndex;
        for (int e = 0; e < tolvane::ElementCount(*key); ++e) {
            if (!IsReserved(WordAt(DefaultValueWord(*c, d, k, e)))) continue;
            if (!countOnly && count == n) {
                if (outKeyword) *outKeyword = k;
                // An array size of 1 is reported as element -1, so callers raise it to 0 before
                // they read the value.
                if (outElement) *outElement = key->arraySize == 1 ? -1 : e;
                return count + 1;
            }
            ++count;
        }
    }
    return count;
}

// Elements of a component whose value is the reserved value.
int FindRequiredValues(int command, int reference, bool countOnly, int n, int* outKeyword, int* outElement) {
    const VexlCommandRecord* c = CommandOf(command);
    if (!c) return 0;
    // The component's own TYPE value picks the set here, unlike FindRequiredKeywords, which gets
    // the TYPE symbol from its caller and looks at defaults instead of stored values.
    const int d = c->typeSets < 0 ? TypeSetOf(command, reference, 0) : 0;
    const int first = c->firstKeyword + d * c->numKeywords;
    int count = 0, lastIndex = -1;
    for (int k = first; k < first + c->numKeywords; ++k) {
        const VexlKeywordRecord* key = KeywordOf(k);
        if (!key || key->type > 10 || key->type == 7) continue;
        const int index = VexlExpGetKeywordValueIndex(k);
        if (index <= lastIndex) continue;
        lastIndex = index;
        // A literal is tested on its first text alone; other keywords are tested over their full
        // value length.
        const int elements = key->type == 4 ? 1 : VexlExpGetKeywordValueLength(k);
        // ValueFits stands in the loop condition, so a keyword that does not fit the buffer
        // contributes no elements.
        for (int e = 0; e < elements && tolvane::ValueFits(k, false); ++e) {
            // Cleared for each element, so that the value of the previous one cannot be taken for
            // this one.
            std::int32_t word[tolvane::kValueWords] = {};
            // An undefined value reads as the reserved value with status 0.
            CantrelRetrieveData(command, k, word, reference, e, 0, -1, -1, -1, 0, 2);
            if (!IsVexlReservedValue(word)) continue;
            if (!countOnly && count == n) {
                if (outKeyword) *outKeyword = k;
                // The element is given as it is, 0 for a single value too, where
                // FindRequiredKeywords would report -1.
                if (outElement) *outElement = e;
                return count + 1;
            }
            ++count;
        }
    }
    return count;
}

bool HasLibraryCategory(int command) { return VexlLib_GetNumLibCategories(command) > 0; }

}  // namespace

extern "C" {

// A component is linked when its LIKE reference points into its own command's range. With
// firstReference 10 and three components, 10 to 12 count as linked and 0 does not.
int VexlExt_ObjectIsLinked(int command, int occurrence, int third) {
    const VexlStruct* vs = Bound();
    const VexlCommandRecord* c = CommandOf(command);
    if (!c || command == kParameterCommand) return 0;
    const int r = CantrelGetReferenceIndex(command, occurrence, third);
    if (!ValidReference(*vs, r)) return 0;
    const int like = vs->components[r].likeReference;
    return like > c->firstReference - 1 && like <= c->firstReference - 1 + c->componentCount ? 1 : 0;
}

int VexlExt_GetSymbolIndexOfComponentByData(int command, int n, const int* keywords, const int* elements,
                                            const int* kinds, const int* integers, const float* floats) {
    // Walks the command's components in order and returns the symbol index of the first that meets
    // all compared entries, or 0. With n = 0 nothing is compared, so the first component with a
    // symbol is returned.
    const VexlStruct* vs = Bound();
    const VexlCommandRecord* c = CommandOf(command);
    if (!c || command == kParameterCommand || n < 0 ||
        (n > 0 && (!keywords || !elements || !kinds || !integers || !floats)))
        return 0;
    // 1 numeric, 0 symbolic, -1 a type the match does not compare.
    auto kindOf = [](int type) { return tolvane::IsNumeric(type) ? 1 : tolvane::IsSymbolic(type) ? 0 : -1; };
    for (int r = c->firstReference; c->firstReference > 0 && r < c->firstReference + c->componentCount; ++r) {
        bool match = true;
        for (int i = 0; i < n && match; ++i) {
            // An entry whose kind disagrees with the keyword's type is passed over; it does not
            // rule the component out.
            if (kindOf(VexlExpGetKeywordType(keywords[i])) != kinds[i]) continue;
            std::int32_t word[tolvane::kValueWords] = {};
            // A value that is undefined or does not fit the buffer cannot match, so the component
            // is dropped.
            if (!tolvane::ValueFits(keywords[i], false) ||
                CantrelRetrieveData(command, keywords[i], word, r, elements[i], 0, -1, -1, -1, 0, 2) <= 0) {
                match = false;
            } else if (kinds[i] == 0) {
                match = word[0] == integers[i];
            } else {
                float f;
                // The word holds the bits of a float, so it is copied, not converted. The
                // comparison is exact, with no tolerance for rounding.
                std::memcpy(&f, word, 4);
                match = f == floats[i];
            }
        }
        // A matching component without a symbol index does not end the search; later ones still
        // get their chance.
        if (match && ValidReference(*vs, r) && VexlExpGetSymbolIndexOfReference(r) > 0)
            return VexlExpGetSymbolIndexOfReference(r);
    }
    return 0;
}

// The order matters: everything that depends on the old numbering (last, the symbol, the keywords,
// all references to renumber) is handled before the records move down. The result is 0 on success
// and on failure alike.
int VexlExt_DeleteComponent(int command, int occurrence) {
    VexlStruct* vs = Bound();
    const VexlCommandRecord* cp = CommandOf(command);
    if (!cp) return 0;
    const int r = CantrelGetReferenceIndex(command, occurrence, 0);
    if (!ValidReference(*vs, r)) return 0;
    VexlCommandRecord& c = vs->commands[command - 1];
    // The last reference of the command before the deletion. It bounds both the renumbering and
    // the move, and is held to the size of the table.
    const int last = std::min(c.firstReference + c.componentCount - 1, vs->numReferences);
    const int s = vs->components[r].symbolIndex;
    const bool hasSymbol = s >= 1 && s <= vs->numSymbols;
    // Kept now because the symbol's value is set to 0 further down, while the later renumbering
    // compares against the old one.
    const int v = hasSymbol ? vs->symbols[s - 1].value : 0;
    const int t = VexlExpGetSymbolTypeOfCommand(command);
    // A reference to r (none left) becomes 0; one into r + 1 .. last drops by one.
    auto renumber = [&](std::int32_t& ref, bool deletedBecomesZero) {
        // With r = 12 and last = 15, 12 becomes 0, 14 becomes 13, and 16 stays, since components
        // of other commands do not move.
        if (ref == r && deletedBecomesZero)
            ref = 0;
        else if (ref > r && ref <= last)
            --ref;
    };
    // Visits the components of one command and does nothing for a command without any. It relies
    // on firstReference and componentCount, so it has to run before the deleted component is taken
    // out of them.
    auto eachComponent = [&](int cmd, auto&& fn) {
        const VexlCommandRecord* other = CommandOf(cmd);
        if (!other || other->firstReference <= 0) return;
        for (int q = other->firstReference; q < other->firstReference + other->componentCount; ++q)
            if (ValidReference(*vs, q)) fn(vs->components[q]);
    };

    ++TheApp().compilerEdits;
    // The dependency list goes first, while the symbol record still describes the component.
    VexlExpRemoveDepListBySymbol(s);
    // Children named through type-10 keywords of the component.
    std::set<int> referenced;
    const int firstKeyword = VexlExpGetFirstKeyword(command, r);
    for (int k = firstKeyword; k > 0 && k < firstKeyword + VexlExpGetNumKeywords(command); ++k)
        if (VexlExpGetKeywordType(k) == 10)
            referenced.insert(VexlExpGetCommandFromSymbolType(VexlExpGetKeywordSymbolType(k)));
    for (int cmd : referenced) eachComponent(cmd, [&](VexlComponentRecord& q) { renumber(q.parentReference, true); });
    // LIKE within the command; a LIKE of the deleted component itself is dropped too.
    eachComponent(command, [&](VexlComponentRecord& q) { renumber(q.likeReference, true); });
    // Children by parent class; a parent that was the deleted component is dropped too.
    if (c.parentClass > 0)
        for (int i = 1; i <= vs->numCommands; ++i)
            if (vs->commands[i - 1].requiredParentClass == c.parentClass)
                eachComponent(i, [&](VexlComponentRecord& q) { renumber(q.parentReference, true); });
    if (command == 89) {
        for (int cmd : {90, 91}) {
            const VexlCommandRecord* other = CommandOf(cmd);
            if (!other || other->statusOffset <= 0) continue;
            eachComponent(cmd, [&](VexlComponentRecord& q) {
                // For command 89 the references also sit in the value words of commands 90 and 91,
                // in the word at each component's valueBase. A base outside the value words is
                // skipped.
                if (q.valueBase > 0 && q.valueBase < vs->numValues) renumber(vs->values[q.valueBase], true);
            });
        }
    }
    // The records after r move down; the command has one component less.
    for (int q = r; q < last; ++q) {
        // Records and flags move in step, since both are indexed by reference. The slot at last
        // keeps its old content but falls outside the command's range once the count drops.
        vs->components[q] = vs->components[q + 1];
        vs->referenceFlags[q] = vs->referenceFlags[q + 1];
    }
    --c.componentCount;
    // A firstReference of 0 marks a command without components; the loops over components test for
    // it.
    if (c.componentCount == 0) c.firstReference = 0;
    for (int i = 0; i < vs->numSymbols; ++i)
        if (vs->symbols[i].symbolType == t && vs->symbols[i].value > v) --vs->symbols[i].value;
    if (hasSymbol) {
        // The symbol stays in the table, so the indexes of the symbols after it remain valid. Its
        // new type and the value 0 detach it from the command.
        VexlSymbolRecord& sym = vs->symbols[s - 1];
        sym.symbolType = 1000000;
        sym.value = 0;
        sym.reserved36[0] = sym.reserved36[1] = -1;
        // The name moves six characters to make room for the prefix and loses its last six. The
        // two ranges overlap, which memmove allows and memcpy does not.
        std::memmove(sym.name + 6, sym.name, sizeof sym.name - 6);
        std::memcpy(sym.name, " Del: ", 6);
    }
    ResetActiveVexlReferenceFollowingDeletion(command, r);
    VexlExpAddVexlMod(0, VexlExpGetTypeCommandKeywordIdx(command), command, 0, 5, 0, 1);
    // Dependencies are evaluated last, when the tables and the active reference already reflect
    // the deletion.
    VexlExpEvalAllDependencies(0, 0, 0, 1);
    return 0;
}

int VexlExt_DefaultEqualsRequired(int command, int keyword, int element, int reference, int typeArgument,
                                  int allTypes) {
    if (command == kParameterCommand && keyword == kParamType) return 1;
    const VexlCommandRecord* c = CommandOf(command);
    const VexlKeywordRecord* k = KeywordOf(keyword);
    if (!c || !k) return 0;
    const int sets = SetsOf(*c);
    // The keyword may belong to any of the command's sets, so the range spans all of them.
    if (keyword < c->firstKeyword || keyword >= c->firstKeyword + c->numKeywords * sets) return 0;
    // The sets whose default rows are examined. The keyword's place is counted from its own set:
    // with firstKeyword 100 and 20 keywords per set, keyword 125 is place 5 in whichever row is
    // read, and one reserved default is enough for a 1.
    std::vector<int> looked;
    if (!VexlExpGetTypeCommandKeywordIdx(command))
        looked = {0};
    else if (allTypes)
        for (int s = 0; s < sets; ++s) looked.push_back(s);
    else
        looked = {TypeSetOf(command, reference, typeArgument)};
    // The keyword's place in its row, in each set's value row.
    for (int s : looked)
        if (IsReserved(WordAt(DefaultValueWord(*c, s, keyword, std::max(element, 0))))) return 1;
    return 0;
}

int VexlExt_GetNumRequiredKeywords(int command, int typeSymbol) {
    return FindRequiredKeywords(command, typeSymbol, true, 0, nullptr, nullptr);
}

// Returns n + 1 when the n-th requirement (from 0) exists; otherwise the total, with the outputs
// unchanged.
int VexlExt_GetRequiredKeyword(int command, int typeSymbol, int n, int* keyword, int* element) {
    return FindRequiredKeywords(command, typeSymbol, false, n, keyword, element);
}

// With typeSymbol 0 on a command with type sets, the single requirement is the TYPE keyword, so
// the check covers nothing else.
int VexlExt_AreAnyRequiredDataUndefined(int command, int typeSymbol, int reference) {
    const int count = VexlExt_GetNumRequiredKeywords(command, typeSymbol);
    for (int n = 0; n < count; ++n) {
        int keyword = 0, element = 0;
        FindRequiredKeywords(command, typeSymbol, false, n, &keyword, &element);
        std::int32_t word[tolvane::kValueWords] = {};
        // A value that does not fit the buffer gets status 0 and so counts as undefined.
        const int status = tolvane::ValueFits(keyword, false)
                               ? CantrelRetrieveData(command, keyword, word, reference, std::max(element, 0), 0, -1, -1,
                                                     -1, 0, 2)
                               : 0;
        // Statuses 0 to 2, 7 and 8 fall outside both ranges, and one such requirement settles the
        // answer.
        const bool defined = (status >= 3 && status <= 6) || (status >= 9 && status <= 15);
        if (!defined) return 1;
    }
    return 0;
}

int VexlExt_GetRequiredValueData(int command, int reference, int countOnly, int n, int* keyword, int* element) {
    return FindRequiredValues(command, reference, countOnly != 0, n, keyword, element);
}

int VexlExt_GetTotalNumRequiredValues(int limit) {
    const VexlStruct* vs = Bound();
    if (!vs || limit <= 0) return 0;
    int sum = 0;
    for (int cmd = 1; cmd <= vs->numCommands; ++cmd) {
        const VexlCommandRecord& c = vs->commands[cmd - 1];
        if (c.symbolType < 1 || c.symbolType > 98 || c.firstReference <= 0) continue;
        for (int r = c.firstReference; r < c.firstReference + c.componentCount; ++r) {
            sum += FindRequiredValues(cmd, r, true, 0, nullptr, nullptr);
            // The limit is tested after a whole component, so the sum can pass it: with limit 5
            // and components of 3 and 4 required values the result is 7. Read a result at or above
            // the limit as "at least this many".
            if (sum >= limit) return sum;
        }
    }
    return sum;
}

// Returns 0 when nothing stands in the way, r when a required keyword refers to command r and that
// has no components yet, and -r when it has components but none is available.
int VexlExt_OKToCreateComponent(int command, int typeValue) {
    const VexlStruct* vs = Bound();
    const VexlCommandRecord* c = CommandOf(command);
    if (!c) return 0;
    // The TYPE symbol of the value.
    int typeSymbol = 0;
    // Turns the TYPE value into a symbol index, which counts from 1. If no symbol is found it
    // stays 0, and a command with type sets is then checked for its TYPE keyword alone.
    if (const VexlKeywordRecord* typeKey = KeywordOf(VexlExpGetTypeCommandKeywordIdx(command));
        typeKey && typeValue > 0)
        for (int i = 0; i < vs->numSymbols && !typeSymbol; ++i)
            if (vs->symbols[i].symbolType == typeKey->symbolType && vs->symbols[i].value == typeValue)
                typeSymbol = i + 1;
    const int count = VexlExt_GetNumRequiredKeywords(command, typeSymbol);
    for (int n = 0; n < count; ++n) {
        int keyword = 0, element = 0;
        FindRequiredKeywords(command, typeSymbol, false, n, &keyword, &element);
        const VexlKeywordRecord* k = KeywordOf(keyword);
        if (!k) continue;
        const int r = VexlExpGetCommandFromSymbolType(k->symbolType);
        const VexlCommandRecord* rc = CommandOf(r);
        // Keywords that refer to no command cannot block the creation, nor can commands with
        // library categories.
        if (!rc || HasLibraryCategory(r)) continue;
        if (k->symbolType > 0 && rc->componentCount == 0) return r;
        // Availability matters for type 10 alone; for the other types it is enough that the
        // referenced command has a component.
        if (k->type != 10) continue;
        bool available = false;
        for (int q = rc->firstReference; q < rc->firstReference + rc->componentCount && !available; ++q)
            available = ValidReference(*vs, q) && (vs->referenceFlags[q] & kRefUnavailable) == 0;
        if (!available) return -r;
    }
    return 0;
}

}  // extern "C"
