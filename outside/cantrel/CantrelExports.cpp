// The compiler stand-in's exports over its one set of compiler data.
#include <algorithm>
#include <cstring>

#include "outside/cantrel/CantrelStandIn.h"
#include "outside/cantrel/CompilerData.h"
#include "platform/Export.h"
#include "platform/StringUtil.h"

using cantrel::Data;

namespace {

// Requests for this command are answered from the parameter records, where the reference is a
// 1-based place, and not from component blocks.
constexpr int kParameterCommand = 28;
// Load sets or empties this text; Unload leaves it alone. A pointer from CantrelStandIn_LastError
// holds only until the next Load.
std::string g_lastError;

// Tests compare these lines, so the text and order of logged calls are part of the behaviour.
void Log(const std::string& line) { Data().callLog += line + "\n"; }

// Where one element of a component's keyword lives: its first value word and
// its status word; false when the element does not exist (a list element past
// the list's length, or a list without a block).
bool ElementAt(int command, int keyword, int reference, int element, int& value, int& status) {
    // Once these checks pass, Command() and Keyword() cannot return null for the same numbers, so
    // the code below dereferences them without further tests.
    auto& d = Data();
    VexlStruct* vs = d.Struct();
    if (!vs || !d.ReferenceInCommand(command, reference) || !d.KeywordInCommand(command, keyword) || element < 0)
        return false;
    const VexlKeywordRecord& k = *d.Keyword(keyword);
    const int row = d.Command(command)->rowLength;
    const int first = d.StatusWord(command, keyword, reference);
    // A list keeps only a block position in its value row. The word at that position is the length
    // and the elements follow it, so element 0 is at block + 1.
    if (cantrel::CompilerData::IsList(k)) {
        const int block = d.ListBlock(first + row);
        if (!block || element >= vs->values[block]) return false;
        value = block + 1 + element;
        // A list can be longer than its status words; elements past the last one share it. With 3
        // status words, element 5 uses the one at first + 2.
        status = first + std::min(element, d.KeywordWords(k) - 1);
        return true;
    }
    // Status and value rows have the same layout, one row length apart. With 2 words per element,
    // element 3 has its status at first + 6 and its value at first + 6 + row.
    if (element >= d.Elements(k)) return false;
    status = first + element * d.ElementWords(k);
    value = status + row;
    return true;
}

}  // namespace

extern "C" {

// Null paths become empty strings, and an empty building path loads the keyword tables without
// components. No C++ exception may leave through the C interface, so failures turn into 0 and an
// error text.
TRESK_EXPORT int CantrelStandIn_Load(const char* keyFile, const char* buildingFile) {
    try {
        g_lastError.clear();
        return Data().Load(keyFile ? keyFile : "", buildingFile ? buildingFile : "", g_lastError) ? 1 : 0;
    } catch (...) {
        // A load that broke off halfway must not leave partly filled tables behind.
        Data().Clear();
        g_lastError = "out of memory";
        return 0;
    }
}

// Pointers into the records or values taken before this call must not be used after it.
TRESK_EXPORT void CantrelStandIn_Unload() { Data().Clear(); }

TRESK_EXPORT const char* CantrelStandIn_LastError() { return g_lastError.c_str(); }

// The next logged call may move the string's buffer, so a caller that keeps the text has to copy
// it.
TRESK_EXPORT const char* CantrelStandIn_CallLog() { return Data().callLog.c_str(); }

TRESK_EXPORT void CantrelStandIn_ClearCallLog() { Data().callLog.clear(); }

TRESK_EXPORT VexlStruct* GetVexlStruct() { return Data().Struct(); }

TRESK_EXPORT int VexlDataValid() { return Data().Loaded() ? 1 : 0; }

// Copies a value into the buffer and returns its data status. A result of 0 means either that
// nothing was found or that the value is undefined; in the second case the words are copied all
// the same. The buffer size is not passed, so the caller must provide room for a whole element, or
// for the whole array or list when element is negative.
TRESK_EXPORT int CantrelRetrieveData(int command, int keyword, void* buffer, int reference, int element, int, int, int,
                                     int, int, int) {
    const auto& d = Data();
    VexlStruct* vs = Data().Struct();
    // Keyword 999992 asks for the type and 0 for the name. 999991 gives the 4-byte number when the
    // type is 1 and otherwise the text with its terminator, so callers need the type to know how
    // to read the buffer.
    if (vs && buffer && command == kParameterCommand && reference >= 1 && reference <= vs->numParameters) {
        const VexlParameterRecord& p = vs->parameters[reference - 1];
        if (keyword == 999992) {
            std::memcpy(buffer, &p.type, 4);
        } else if (keyword == 999991 && p.type != 1) {
            // NameOf cuts trailing blanks and the copy adds a terminator, so the buffer may need
            // one byte more than the field.
            const std::string text = cantrel::NameOf(p.text, sizeof p.text);
            std::memcpy(buffer, text.c_str(), text.size() + 1);
        } else if (keyword == 999991) {
            std::memcpy(buffer, &p.value, 4);
        } else if (keyword == 0) {
            const std::string name = cantrel::NameOf(p.name, 32);
            std::memcpy(buffer, name.c_str(), name.size() + 1);
        } else {
            return 0;
        }
        return cantrel::kUserStatus;
    }
    if (!vs || !buffer || !d.ReferenceInCommand(command, reference)) return 0;
    // Keyword 0 stands for the component's name. A name without text writes just the terminator
    // and returns 0.
    if (keyword == 0) {
        std::string name = d.ComponentName(reference);
        std::memcpy(buffer, name.c_str(), name.size() + 1);
        return name.empty() ? 0 : cantrel::kUserStatus;
    }
    if (!d.KeywordInCommand(command, keyword)) return 0;
    const VexlKeywordRecord& k = *d.Keyword(keyword);
    int value = 0, status = 0;
    // One element: its words are copied and its own status is returned.
    if (element >= 0) {
        if (!ElementAt(command, keyword, reference, element, value, status)) return 0;
        std::memcpy(buffer, vs->values + value, static_cast<size_t>(d.ElementWords(k)) * 4);
        return vs->values[status];
    }
    // Every element: a list's defined ones, an array's all.
    int count = cantrel::CompilerData::IsList(k)
                    ? VexlArrayOrListMaxOrNumDefined(command, keyword, reference, 0, 0, 0, 1)
                    : d.Elements(k);
    // An empty list has no element 0, so it ends here with the buffer untouched. Otherwise the
    // returned status is that of element 0 and speaks for the whole copy.
    if (!ElementAt(command, keyword, reference, 0, value, status)) return 0;
    // Three elements of one word each copy 12 bytes. Undefined array elements are copied along
    // with the defined ones.
    std::memcpy(buffer, vs->values + value, static_cast<size_t>(count * d.ElementWords(k)) * 4);
    return vs->values[status];
}

// Reads a default from the command's own block, so no component is needed. typeValue picks the
// keyword set, and a value outside the sets means the first one.
TRESK_EXPORT int VexlExpRetrieveDefault(int, int command, int keyword, void* value, int element, int typeValue) {
    const auto& d = Data();
    VexlStruct* vs = Data().Struct();
    if (!vs || !value || !d.KeywordInCommand(command, keyword)) return 0;
    const VexlKeywordRecord& k = *d.Keyword(keyword);
    // A negative element reads element 0.
    if (std::max(element, 0) >= d.Elements(k)) return 0;
    const int status = d.DefaultStatusWord(command, keyword, d.SetOfType(command, typeValue)) +
                       std::max(element, 0) * d.ElementWords(k);
    // The value row follows the status row, one row length further on.
    std::memcpy(value, vs->values + status + d.Command(command)->rowLength, static_cast<size_t>(d.ElementWords(k)) * 4);
    return cantrel::kDefaultStatus;
}

TRESK_EXPORT int IsVexlReservedValue(const void* value) {
    VexlStruct* vs = Data().Struct();
    if (!vs || !value) return 0;
    // The reserved value is recognised by its exact bit pattern, not by a float comparison; memcpy
    // also allows a buffer that is not aligned.
    std::int32_t bits;
    std::memcpy(&bits, value, 4);
    return bits == vs->reservedValue ? 2 : 0;
}

TRESK_EXPORT void Cantrel_ClearReferenceList() { Data().referenceList.clear(); }

// Returns the 0-based place of the new entry, or -1 when the list is full. The first add after a
// clear gives 0, and Cantrel_GetReferenceInList(0) then returns that reference.
TRESK_EXPORT int Cantrel_AddToReferenceList(int reference) {
    auto& list = Data().referenceList;
    if (static_cast<int>(list.size()) >= cantrel::kReferenceListLimit) return -1;
    list.push_back(reference);
    return static_cast<int>(list.size()) - 1;
}

// References start at 1, so 0 can mean that the place is empty.
TRESK_EXPORT int Cantrel_GetReferenceInList(int place) {
    const auto& list = Data().referenceList;
    return place >= 0 && place < static_cast<int>(list.size()) ? list[static_cast<size_t>(place)] : 0;
}

// Returns 0 when the command has no TYPE. TYPE decides which keyword set applies, so it has to be
// found before the set is known.
TRESK_EXPORT int VexlExpGetTypeCommandKeywordIdx(int command) {
    const auto* c = Data().Command(command);
    if (!c || !Data().Loaded()) return 0;
    // TYPE is looked for in the first keyword set.
    for (int k = c->firstKeyword; k < c->firstKeyword + c->numKeywords; ++k)
        if (Data().Keyword(k) && cantrel::NameOf(Data().Keyword(k)->name, 16) == "TYPE") return k;
    return 0;
}

TRESK_EXPORT int VexlExpGetSymbolTypeOfCommand(int command) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    return c ? c->symbolType : 0;
}

// For a component's name symbol the value is its reference; for a code word it is the number from
// the keyword definition file.
TRESK_EXPORT int VexlExpSymbolIndexToValue(int symbolIndex) {
    VexlStruct* vs = Data().Struct();
    return vs && symbolIndex >= 1 && symbolIndex <= vs->numSymbols ? vs->symbols[symbolIndex - 1].value : 0;
}

// A command of -1 searches the components of every command. The comparison is exact, so letter
// case counts and a name with trailing blanks finds nothing.
TRESK_EXPORT int VexlExpIsDuplicateUName(const char* name, int command) {
    VexlStruct* vs = Data().Struct();
    if (!vs || !name) return 0;
    for (int r = 1; r <= vs->numReferences; ++r) {
        if (command != -1 && !Data().ReferenceInCommand(command, r)) continue;
        if (Data().ComponentName(r) == name) return 1;
    }
    return 0;
}

// Word 0 is the number of records, word 1 is 0, and records of seven words follow. Adding a record
// may move the array, so the pointer must be fetched again after VexlExpAddVexlMod.
TRESK_EXPORT int* VexlExpGetVexlMods() { return Data().Loaded() ? Data().modifications.data() : nullptr; }

TRESK_EXPORT int VexlExpAddVexlMod(int reference, int keyword, int command, int element, int status, int a6, int a7) {
    if (!Data().Loaded()) return 0;
    Log(plat::Format("VexlExpAddVexlMod(%d,%d,%d,%d,%d,%d,%d)", reference, keyword, command, element, status, a6, a7));
    auto& mods = Data().modifications;
    // The record starts with command, keyword, reference, although the arguments and the log line
    // start with reference, keyword, command.
    mods.insert(mods.end(), {command, keyword, reference, element, status, a6, a7});
    Data().Rebind();
    // The count in word 0 must grow with the records; the new count is the result.
    return ++mods[0];
}

TRESK_EXPORT int GetVexlRefErrorFlag(int reference) {
    VexlStruct* vs = Data().Struct();
    // Entry 0 of the flags and of the components is a blank filler, so a reference indexes them
    // directly.
    return vs && reference >= 1 && reference <= vs->numReferences ? vs->referenceFlags[reference] : 0;
}

TRESK_EXPORT int VexlExpGetSymbolIndexOfReference(int reference) {
    VexlStruct* vs = Data().Struct();
    return vs && reference >= 1 && reference <= vs->numReferences ? vs->components[reference].symbolIndex : 0;
}

// Each command owns one unbroken range of references, so the first command that contains the
// reference is the only one.
TRESK_EXPORT int VexlExpGetCommandFromReference(int reference) {
    VexlStruct* vs = Data().Struct();
    for (int c = 1; vs && c <= vs->numCommands; ++c)
        if (Data().ReferenceInCommand(c, reference)) return c;
    return 0;
}

// Commands with a negative maxOccurrences are passed over, and a symbol type of 0 or less matches
// none. The loop counts from 0 while the result is a 1-based command number.
TRESK_EXPORT int VexlExpGetCommandFromSymbolType(int symbolType) {
    VexlStruct* vs = Data().Struct();
    for (int c = 0; vs && symbolType > 0 && c < vs->numCommands; ++c)
        if (vs->commands[c].symbolType == symbolType && vs->commands[c].maxOccurrences >= 0) return c + 1;
    return 0;
}

// For keywords of type 4 this field holds the words per text and not a symbol type.
TRESK_EXPORT int VexlExpGetKeywordSymbolType(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    return k ? k->symbolType : 0;
}

TRESK_EXPORT int VexlExpGetNumKeywords(int command) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    return c ? c->numKeywords : 0;
}

// The index counts from 1 through all keyword sets of the command, so keywords of later sets have
// larger ones.
TRESK_EXPORT int VexlExpGetKeywordValueIndex(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    return k ? k->valueIndex : 0;
}

TRESK_EXPORT int VexlExpGetKeywordValueLength(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    if (!k) return 0;
    // A list takes one value word here, the position of its block, whatever its capacity.
    // VexlExpGetNumArrayElems gives the capacity.
    return cantrel::CompilerData::IsList(*k) ? 1 : Data().Elements(*k);
}

// Records the call and reports success without touching the data, so a test can check that it was
// made and in which order.
TRESK_EXPORT int VexlExpRemoveDepListBySymbol(int symbolIndex) {
    Log(plat::Format("VexlExpRemoveDepListBySymbol(%d)", symbolIndex));
    return 1;
}

TRESK_EXPORT int ResetActiveVexlReferenceFollowingDeletion(int command, int reference) {
    Log(plat::Format("ResetActiveVexlReferenceFollowingDeletion(%d,%d)", command, reference));
    return 1;
}

// Nothing is evaluated; the log line is the only effect.
TRESK_EXPORT int VexlExpEvalAllDependencies(int a1, int a2, int a3, int a4) {
    Log(plat::Format("VexlExpEvalAllDependencies(%d,%d,%d,%d)", a1, a2, a3, a4));
    return 1;
}

TRESK_EXPORT int VexlExpCommandRequiresPhase2Default(int command) {
    const auto& p = Data().phase2Commands;
    return std::find(p.begin(), p.end(), command) != p.end() ? 1 : 0;
}

// Neither stores nor compares anything; the call is logged and reported as done.
TRESK_EXPORT int VexlExpStoreOrCompareVexlDefaultValues(int command, int reference, int compare) {
    Log(plat::Format("VexlExpStoreOrCompareVexlDefaultValues(%d,%d,%d)", command, reference, compare));
    return 1;
}

// Undefined values of the component take the defaults of its TYPE's set.
TRESK_EXPORT int VexlExpDefaultFillObject(int command, int reference, int phase) {
    // Logged before the checks, so a refused call shows up in the log too.
    Log(plat::Format("VexlExpDefaultFillObject(%d,%d,%d)", command, reference, phase));
    auto& d = Data();
    VexlStruct* vs = d.Struct();
    if (!vs || !d.ReferenceInCommand(command, reference)) return 0;
    const VexlCommandRecord& c = *d.Command(command);
    int typeValue = 1;
    // TYPE holds a symbol index, whose symbol's value selects the set. Without TYPE, or with TYPE
    // undefined, the type value stays 1, the first set.
    if (int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command)) {
        std::int32_t symbol = 0;
        if (CantrelRetrieveData(command, typeKeyword, &symbol, reference, 0, 0, -1, -1, -1, 0, 2) > 0)
            typeValue = VexlExpSymbolIndexToValue(symbol);
    }
    const int set = d.SetOfType(command, typeValue);
    // With firstKeyword 10, 4 keywords per set and set 2, filling starts at keyword 18. Only the
    // selected set is filled.
    const int first = c.firstKeyword + (c.typeSets < 0 ? set * c.numKeywords : 0);
    for (int k = first; k < first + c.numKeywords && d.Keyword(k); ++k) {
        const int statuses = d.StatusWord(command, k, reference);
        const int defaults = d.DefaultStatusWord(command, k, set);
        for (int w = 0; w < d.KeywordWords(*d.Keyword(k)); ++w) {
            // Status 0 marks an undefined value; words with another status keep what they have.
            if (vs->values[statuses + w] != 0) continue;
            vs->values[statuses + c.rowLength + w] = vs->values[defaults + c.rowLength + w];
            vs->values[statuses + w] = cantrel::kDefaultStatus;
        }
    }
    return 1;
}

// Replaces one existing element and its status. ElementAt refuses a negative element or one past a
// list's length, so a list cannot grow through this call. Only successful changes are logged.
TRESK_EXPORT int CantrelSetData(int command, int keyword, const void* value, int reference, int, int status,
                                int element, int, int, int, int, int, int, int, int) {
    auto& d = Data();
    int at = 0, statusAt = 0;
    if (!value || !ElementAt(command, keyword, reference, element, at, statusAt)) return 0;
    const int per = d.ElementWords(*d.Keyword(keyword));
    VexlStruct* vs = d.Struct();
    std::memcpy(vs->values + at, value, static_cast<size_t>(per) * 4);
    vs->values[statusAt] = status;
    Log(plat::Format("CantrelSetData(%d,%d,%d,%d,%d)", command, keyword, reference, status, element));
    return 1;
}

TRESK_EXPORT int CantrelRetrieveDefault(int command, int keyword, void* value, int element, int typeValue, int, int) {
    return VexlExpRetrieveDefault(0, command, keyword, value, element, typeValue);
}

// Returns the status of one element, taking a negative element as 0. The result 0 can mean
// undefined or no such element.
TRESK_EXPORT int CantrelGetVexlDataType(int command, int keyword, int element, int reference, int) {
    int at = 0, status = 0;
    if (!ElementAt(command, keyword, reference, std::max(element, 0), at, status)) return 0;
    return Data().Struct()->values[status];
}

TRESK_EXPORT int VexlExpGetVexlDataType(int command, int keyword, int element, int reference) {
    return CantrelGetVexlDataType(command, keyword, element, reference, 0);
}

TRESK_EXPORT int VexlExpSetVexlDataType(int command, int keyword, int element, int reference, int status) {
    int at = 0, statusAt = 0;
    if (!ElementAt(command, keyword, reference, std::max(element, 0), at, statusAt)) return 0;
    // Only the status changes; the value word stays as it was.
    Data().Struct()->values[statusAt] = status;
    Log(plat::Format("VexlExpSetVexlDataType(%d,%d,%d,%d,%d)", command, keyword, element, reference, status));
    return 1;
}

TRESK_EXPORT int VexlComRefToSymbolIndex(int command, int reference, int, int, int, int) {
    return Data().ReferenceInCommand(command, reference) ? Data().Struct()->components[reference].symbolIndex : 0;
}

TRESK_EXPORT int VexlExpGetNumArrayElems(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    return k ? Data().Elements(*k) : 0;
}

// Reports whether data are loaded; the path is only logged and no file is opened.
TRESK_EXPORT int CantrelInitLibFileIfNew(const char* path) {
    Log(plat::Format("CantrelInitLibFileIfNew(%s)", path ? path : ""));
    return Data().Loaded() ? 1 : 0;
}

TRESK_EXPORT int CantrelGetReferenceIndex(int command, int occurrenceOrReference, int mode) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    if (!c || c->componentCount == 0) return 0;
    // Mode 0 takes a 1-based occurrence: with firstReference 12, occurrence 3 becomes 14. In other
    // modes the number is already a reference and is just checked against the command.
    const int reference = mode == 0 ? c->firstReference + occurrenceOrReference - 1 : occurrenceOrReference;
    return Data().ReferenceInCommand(command, reference) ? reference : 0;
}

TRESK_EXPORT int VexlExpGetRefFromComAndSym(int command, int symbolIndex) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    if (!c) return 0;
    // A firstReference of 0 means that the command has no components; the test keeps the loop off
    // the filler entry.
    for (int r = c->firstReference; c->firstReference > 0 && r < c->firstReference + c->componentCount; ++r)
        if (Data().Struct()->components[r].symbolIndex == symbolIndex) return r;
    return 0;
}

// The buffer must hold 33 bytes, a full 32-character name and the terminator.
TRESK_EXPORT int VexlExpSymbolIndexToName(int symbolIndex, char* buffer) {
    VexlStruct* vs = Data().Struct();
    if (!vs || !buffer || symbolIndex < 1 || symbolIndex > vs->numSymbols) return 0;
    const std::string name = cantrel::NameOf(vs->symbols[symbolIndex - 1].name, 32);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 1;
}

TRESK_EXPORT int VexlExpGetKeywordType(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    return k ? k->type : 0;
}

// Minimum and maximum come from RANGE lines of the building file and are 0 for keywords without
// one.
TRESK_EXPORT float VexlExpGetKeywordMinValue(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    return k ? k->minValue : 0.0f;
}

TRESK_EXPORT float VexlExpGetKeywordMaxValue(int keyword) {
    const auto* k = Data().Loaded() ? Data().Keyword(keyword) : nullptr;
    return k ? k->maxValue : 0.0f;
}

// Mode 0 gives the capacity and needs no component, mode 2 the index of the value word in the
// values array, and other modes the number of defined elements.
TRESK_EXPORT int VexlArrayOrListMaxOrNumDefined(int command, int keyword, int reference, int element, int, int,
                                                int mode) {
    auto& d = Data();
    VexlStruct* vs = d.Struct();
    if (!vs || !d.KeywordInCommand(command, keyword)) return 0;
    const VexlKeywordRecord& k = *d.Keyword(keyword);
    const bool list = cantrel::CompilerData::IsList(k);
    const int per = d.ElementWords(k);
    if (mode == 0) return d.Elements(k);
    if (!d.ReferenceInCommand(command, reference)) return 0;
    const int status = d.StatusWord(command, keyword, reference);
    const int slot = status + d.Command(command)->rowLength;
    // A list has a single slot word, so its element is ignored. For an array with 2 words per
    // element, element 3 lies at slot + 6.
    if (mode == 2) return list ? slot : slot + std::max(element, 0) * per;
    if (list) {
        const int block = d.ListBlock(slot);
        return block ? vs->values[block] : 0;
    }
    // Counts up to the last defined element, gaps included: statuses 5, 0, 5 give 3.
    int defined = 0;
    for (int e = 0; e < d.Elements(k); ++e)
        if (vs->values[status + e * per] != 0) defined = e + 1;
    return defined;
}

// A component named in the input: the command's reference has a symbol of
// the command's symbol type.
TRESK_EXPORT int VexlExpIsVexlUserSymbol(int command, int reference, int, int, int, int) {
    VexlStruct* vs = Data().Struct();
    if (!vs || !Data().ReferenceInCommand(command, reference)) return 0;
    const int s = vs->components[reference].symbolIndex;
    // ReferenceInCommand has already proved that the command exists, so its record can be indexed
    // directly.
    return s >= 1 && s <= vs->numSymbols && vs->symbols[s - 1].symbolType == vs->commands[command - 1].symbolType ? 1
                                                                                                                  : 0;
}

// A symbolType of -1 accepts any type. The lowest index wins, which puts code words ahead of
// component names, since those are appended later. Trailing blanks do not matter.
TRESK_EXPORT int VexlExpSymbolNameToIndex(const char* name, int symbolType) {
    VexlStruct* vs = Data().Struct();
    if (!vs || !name) return 0;
    const std::string wanted = plat::TrimRight(name);
    for (int s = 1; s <= vs->numSymbols; ++s)
        if ((symbolType == -1 || vs->symbols[s - 1].symbolType == symbolType) &&
            cantrel::NameOf(vs->symbols[s - 1].name, 32) == wanted)
            return s;
    return 0;
}

// Component symbols carry their reference as value, so a reference and its command's symbol type
// lead back to the name.
TRESK_EXPORT int VexlExpSymbolValueAndTypeToIndex(int value, int symbolType) {
    VexlStruct* vs = Data().Struct();
    for (int s = 1; vs && s <= vs->numSymbols; ++s)
        if (vs->symbols[s - 1].symbolType == symbolType && vs->symbols[s - 1].value == value) return s;
    return 0;
}

TRESK_EXPORT int VexlExpGetCommandNumOccurences(int command) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    return c ? c->componentCount : 0;
}

TRESK_EXPORT int VexlExpGetFirstCommandReference(int command) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    return c ? c->firstReference : 0;
}

// Answers from a fixed list of type codes, so it works without loaded data.
TRESK_EXPORT int VexlExpKeyTypeNonAltSymbolic(int keywordType) {
    switch (keywordType) {
        case 2:
        case 3:
        case 8:
        case 10:
        case 12:
        case 13:
        case 18:
            return 1;
        default:
            return 0;
    }
}

// Returns the full number of values even when values is null or capacity is smaller, so a caller
// can ask for the size first. With values 1 and 3 and capacity 1, it writes 1 and returns 2.
TRESK_EXPORT int VexlGetSubtypeValues(int keyword, int* values, int capacity) {
    if (!Data().Loaded()) return 0;
    auto it = Data().subtypes.find(keyword);
    if (it == Data().subtypes.end()) return 0;
    for (int i = 0; values && i < capacity && i < static_cast<int>(it->second.size()); ++i)
        values[i] = it->second[static_cast<size_t>(i)];
    return static_cast<int>(it->second.size());
}

TRESK_EXPORT int VexlExpRecalcGeometryObject(int command, int reference, int a3) {
    Log(plat::Format("VexlExpRecalcGeometryObject(%d,%d,%d)", command, reference, a3));
    return Data().ReferenceInCommand(command, reference) ? 1 : 0;
}

// The 1-based keyword set that the component's TYPE value selects.
static int KeywordSetOf(int command, int reference) {
    const auto* c = Data().Command(command);
    // A negative typeSets is the number of sets: -3 means three.
    const int sets = c && c->typeSets < 0 ? -c->typeSets : 1;
    if (sets == 1) return 1;
    const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
    std::int32_t symbol = 0;
    // An undefined TYPE has status 0 and selects the first set.
    if (!typeKeyword || CantrelRetrieveData(command, typeKeyword, &symbol, reference, 0, 0, -1, -1, -1, 0, 2) <= 0)
        return 1;
    const int value = VexlExpSymbolIndexToValue(symbol);
    return value >= 1 && value <= sets ? value : 1;
}

// With firstKeyword 20, 5 keywords per set and set 3, the result is 30.
TRESK_EXPORT int VexlExpGetFirstKeyword(int command, int reference) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    if (!c || !Data().ReferenceInCommand(command, reference)) return 0;
    return c->firstKeyword + (KeywordSetOf(command, reference) - 1) * c->numKeywords;
}

// Takes a keyword of the first set and returns the one at the same place in the component's set:
// with the numbers 20, 5 and set 3, keyword 22 becomes 32. Keywords of later sets give 0.
TRESK_EXPORT int VexlExpGetTypeOffsetKeywordIndex(int command, int keyword, int reference) {
    const auto* c = Data().Loaded() ? Data().Command(command) : nullptr;
    if (!c || !Data().ReferenceInCommand(command, reference) || keyword < c->firstKeyword ||
        keyword >= c->firstKeyword + c->numKeywords)
        return 0;
    return keyword + (KeywordSetOf(command, reference) - 1) * c->numKeywords;
}

TRESK_EXPORT int Cantrel_GetSimvraVersion() { return Data().version; }

TRESK_EXPORT int VexlExpGetInputUnitsType() { return Data().inputUnits; }

TRESK_EXPORT int VexlExpGetOutputUnitsType() { return Data().outputUnits; }

TRESK_EXPORT int CantrelGetExpressionText(int command, int keyword, int element, int reference, char* buffer, int,
                                          int) {
    // The buffer is emptied first, so a call that finds no expression leaves an empty string. It
    // must hold 4096 bytes, as the size arguments are ignored and longer text is cut to 4095
    // characters.
    if (!buffer) return 0;
    buffer[0] = '\0';
    // The key order is command, keyword, reference, element, unlike the argument order, where
    // element comes before reference.
    auto it = Data().expressions.find({command, keyword, reference, element});
    if (it == Data().expressions.end()) return 0;
    const size_t n = std::min<size_t>(it->second.size(), 4095);
    std::memcpy(buffer, it->second.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // extern "C"
