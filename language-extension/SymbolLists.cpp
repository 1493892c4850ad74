// Lists of the components an editor may offer for a keyword: possible
// parents, components filtered by TYPE, the entries of list keywords.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "keyword-reader/Pallit.h"
#include "language-extension/KeywordTypes.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Export.h"

using tolvane::TheApp;

namespace {

constexpr int kDoorCommand = 33, kInteriorWallCommand = 13;

// Null until the compiler's data are valid, so the entry points below answer 0 instead of reading
// unbound tables.
VexlStruct* Bound() { return VexlDataValid() ? TheApp().vexl : nullptr; }

// A command's components occupy one unbroken run of references: first reference 12 with 3
// components covers 12 to 14. A first reference of 0 means there is no run.
bool InCommand(const VexlCommandRecord& c, int reference) {
    return c.firstReference > 0 && reference >= c.firstReference && reference < c.firstReference + c.componentCount;
}

// The symbols a component's keyword holds, every element.
std::vector<int> HeldSymbols(int command, int keyword, int reference) {
    std::vector<int> out;
    const VexlStruct* vs = Bound();
    if (!vs || keyword < 1 || keyword > vs->numKeywords) return out;
    const VexlKeywordRecord& k = vs->keywords[keyword - 1];
    // Keyword types above 10 have no fixed size, so the number of defined elements is asked for.
    // Other types use the declared array size, and a size of 0 still reads one element.
    const int n = k.type > 10 ? VexlArrayOrListMaxOrNumDefined(command, keyword, reference, 0, 0, 0, 1)
                              : std::max(1, k.arraySize);
    for (int e = 0; e < n; ++e) {
        std::int32_t value = 0;
        // An element counts only when the retrieval status is positive and the value is neither 0
        // nor a reserved value, so the result holds real symbol indices, duplicates included.
        if (CantrelRetrieveData(command, keyword, &value, reference, e, 0, -1, -1, -1, 0, 2) > 0 && value != 0 &&
            !IsVexlReservedValue(&value))
            out.push_back(value);
    }
    return out;
}

// Answers -1 when the command has no TYPE keyword or the component has no usable value there. A
// positive filter value therefore never matches such a component.
int TypeValue(int command, int reference) {
    const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
    std::int32_t symbol = 0;
    if (!typeKeyword || CantrelRetrieveData(command, typeKeyword, &symbol, reference, 0, 0, -1, -1, -1, 0, 2) <= 0 ||
        IsVexlReservedValue(&symbol))
        return -1;
    return VexlExpSymbolIndexToValue(symbol);
}

// A symbol whose name cannot be found is left out, and the callers don't count it. The buffer
// takes 32 characters and the end.
bool AddByName(CVexlSymTypeArray& out, int symbol) {
    char name[33] = {};
    if (!VexlExpSymbolIndexToName(symbol, name)) return false;
    out.AddSymbol(name, symbol);
    return true;
}

}  // namespace

extern "C" {

// Works in two modes. The parent keyword walks the commands of the required class; any other
// keyword passes every symbol of symbolType through the TYPE filter, the list rule, the
// own-component rule and the assigned set, in that order.
int VexlLoadSymbolList(CVexlSymTypeArray* out, int symbolType, int emptyFirst, int keyword, int command, int owner,
                       int index, int typeValue, int own, int skipAssigned) {
    return plat::NoThrow(0, [&] {
        const VexlStruct* vs = Bound();
        if (!vs || !out) return 0;
        // Emptied before the command is checked, so a request that finds nothing still clears the
        // old entries.
        if (emptyFirst) out->DeleteContents();
        const bool validCommand = command >= 1 && command <= vs->numCommands;
        int added = 0;
        if (keyword == VEXL_KEY_PARENT) {
            // Commands without a required parent class have no parents to offer.
            if (!validCommand || vs->commands[command - 1].requiredParentClass == 0) return 0;
            const int wanted = vs->commands[command - 1].requiredParentClass;
            for (int cc = 1; cc <= vs->numCommands; ++cc) {
                const VexlCommandRecord& c = vs->commands[cc - 1];
                // Skips the command itself, commands with a negative maximum, those of another
                // class or without a symbol type, and interior walls as parents of doors.
                if (cc == command || c.maxOccurrences < 0 || c.parentClass != wanted || c.symbolType <= 0 ||
                    (cc == kInteriorWallCommand && command == kDoorCommand))
                    continue;
                for (int s = 1; s <= vs->numSymbols; ++s)
                    if (vs->symbols[s - 1].symbolType == c.symbolType && AddByName(*out, s)) ++added;
            }
            return added;
        }
        // An empty set means no filtering. An explicit typeValue takes precedence over the
        // subtypes the keyword allows.
        std::set<int> filter;
        if (typeValue > 0) {
            filter.insert(typeValue);
        } else if (keyword >= 1 && keyword <= vs->numKeywords) {
            int subtypes[3] = {};
            // The returned count is held to 0..3 because the array has three places; without this
            // a negative or larger count would give a bad range.
            const int n = std::min(std::max(VexlGetSubtypeValues(keyword, subtypes, 3), 0), 3);
            filter.insert(subtypes, subtypes + n);
        }
        const int ownReference = validCommand ? CantrelGetReferenceIndex(command, owner, 1) : 0;
        (void)index;
        const bool listKeyword = keyword >= 1 && keyword <= vs->numKeywords && vs->keywords[keyword - 1].type == 10;
        // From here owner is a reference, no longer the argument passed in. With own zero it
        // becomes 0, which matches no parent, so components that have a parent are all dropped
        // below.
        if (listKeyword) owner = own ? ownReference : 0;
        const std::vector<int> ownerList = listKeyword && owner > 0 ? HeldSymbols(command, keyword, owner)
                                                                    : std::vector<int>();
        std::set<int> assigned;
        if (skipAssigned && validCommand) {
            const VexlCommandRecord& c = vs->commands[command - 1];
            // The owner's own component is passed over, so the symbol it already holds stays on
            // offer.
            for (int r = c.firstReference; c.firstReference > 0 && r < c.firstReference + c.componentCount; ++r)
                if (r != ownReference)
                    for (int s : HeldSymbols(command, keyword, r)) assigned.insert(s);
        }
        for (int s = 1; s <= vs->numSymbols; ++s) {
            if (vs->symbols[s - 1].symbolType != symbolType) continue;
            const int target = GetVexlCommandFromSymbolIdx(s);
            const int reference = target ? VexlExpGetRefFromComAndSym(target, s) : 0;
            // With a filter of {5}, a component whose TYPE is 5 stays, while one without a TYPE
            // (-1) and a symbol without a component (reference 0) go. Without a filter, all three
            // stay.
            if (!filter.empty() && (reference <= 0 || !filter.count(TypeValue(target, reference)))) continue;
            if (listKeyword && reference > 0) {
                // Components are indexed by the reference itself, unlike commands, keywords and
                // symbols, which are stored from position 0.
                const int parent = vs->components[reference].parentReference;
                // A component without a parent may be offered to anyone; a child only to its own
                // parent, and only if that parent's list already holds it.
                if (parent != 0 &&
                    (parent != owner || std::find(ownerList.begin(), ownerList.end(), s) == ownerList.end()))
                    continue;
            }
            if (!own && ownReference > 0 && reference == ownReference) continue;
            if (assigned.count(s)) continue;
            if (AddByName(*out, s)) ++added;
        }
        return added;
    });
}

// Works the other way round: collects what one component's symbolic keywords already hold. It
// appends to out without emptying it.
int VexlLoadSymbolListFromRef(CVexlSymTypeArray* out, int symbolType, int command, int reference) {
    return plat::NoThrow(0, [&] {
        const VexlStruct* vs = Bound();
        if (!vs || !out || command < 1 || command > vs->numCommands || !InCommand(vs->commands[command - 1], reference))
            return 0;
        const int first = VexlExpGetFirstKeyword(command, reference);
        // A symbol held by two keywords, or twice in one list, is added and counted once.
        std::set<int> seen;
        int added = 0;
        for (int k = first; k > 0 && k < first + vs->commands[command - 1].numKeywords && k <= vs->numKeywords; ++k) {
            const VexlKeywordRecord& key = vs->keywords[k - 1];
            if (!tolvane::IsSymbolic(key.type) || key.symbolType != symbolType) continue;
            for (int s : HeldSymbols(command, k, reference))
                if (s <= vs->numSymbols && seen.insert(s).second && AddByName(*out, s)) ++added;
        }
        return added;
    });
}

// Takes the symbol type from the command whose components are wanted, while ownerCommand becomes
// the command being edited. The owner itself stays on offer and symbols assigned elsewhere are
// kept. A failed check returns before emptyFirst takes effect, leaving out unchanged.
int VexlLoadCommandSymbolList(CVexlSymTypeArray* out, int command, int emptyFirst, int keyword, int typeValue,
                              int ownerCommand, int ownerReference, int index) {
    const VexlStruct* vs = Bound();
    if (!vs || command < 1 || command > vs->numCommands || vs->commands[command - 1].symbolType <= 0) return 0;
    return VexlLoadSymbolList(out, vs->commands[command - 1].symbolType, emptyFirst, keyword, ownerCommand,
                              ownerReference, index, typeValue, 1, 0);
}

}  // extern "C"
