// Option lists and the editing of list keywords in the compiler's list area.
#include <cstring>

#include "language-extension/CompilerLayout.h"
#include "language-extension/KeywordTypes.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/ValueBuffer.h"
#include "outside/interfaces/Cantrel.h"

using tolvane::TheApp;

namespace {

constexpr int kArrayModeNumDefined = 1, kArrayModeValueSlot = 2;

// Commands count from 1 and the array from 0, hence the shift. Null covers both a missing
// VexlStruct and a number out of range.
const VexlCommandRecord* CommandOf(int command) {
    const VexlStruct* vs = TheApp().vexl;
    return vs && command >= 1 && command <= vs->numCommands ? &vs->commands[command - 1] : nullptr;
}

const VexlKeywordRecord* KeywordOf(int keyword) {
    const VexlStruct* vs = TheApp().vexl;
    return vs && keyword >= 1 && keyword <= vs->numKeywords ? &vs->keywords[keyword - 1] : nullptr;
}

// Tells whether a run of words starting at position lies inside the value array. Position 0 is
// refused. With numValues 100 and two words, 98 is the last good start, covering 98 and 99.
bool InValues(std::int64_t position, int words = 1) {
    const VexlStruct* vs = TheApp().vexl;
    return vs && position >= 1 && words >= 0 && position <= static_cast<std::int64_t>(vs->numValues) - words;
}

}  // namespace

extern "C" {

int VexlExt_GetNumberOptionLists(int command) {
    const VexlCommandRecord* c = CommandOf(command);
    if (!c) return 0;
    int count = 0;
    for (int k = c->firstKeyword; k < c->firstKeyword + c->numKeywords; ++k)
        if (const VexlKeywordRecord* key = KeywordOf(k); key && key->type == 20) ++count;
    return count;
}

// Moves a list to unused space at listNext with room for extra elements, or starts an empty one
// when fresh. A list is one leading word, its element count, then the elements, and the slot holds
// the position of the count. Moving 3 elements with extra 2 to 1000 takes 7 words: the count 5
// goes to 1001, the slot becomes 1001 and listNext 1007. The old words are not reused here.
int VexlExt_RelocateOptionalList(int command, int keyword, int reference, int extra, int element, int fresh) {
    VexlStruct* vs = TheApp().vexl;
    const VexlCommandRecord* c = CommandOf(command);
    const VexlKeywordRecord* k = KeywordOf(keyword);
    if (!c || !k || extra < 0) return 0;
    const int slot = VexlArrayOrListMaxOrNumDefined(command, keyword, reference, element, 0, 0, kArrayModeValueSlot);
    if (!InValues(slot) || vs->listLimit <= 0) return 0;
    std::int32_t* values = vs->values;
    int old = 0, g = 0;
    // A reserved value means the slot points to no list yet, so there is nothing to copy and the
    // new list gets five elements whatever the caller asked for.
    if (IsVexlReservedValue(&values[slot])) {
        extra = 5;
        fresh = 1;
    } else if (!fresh) {
        old = values[slot];
        // The order matters: the leading word and the count must be in range before the count is
        // read, and the count is then used to check the elements.
        if (!InValues(old - 1, 2) || values[old] < 0 || !InValues(old + 1, values[old])) return 0;
        g = values[old];
    }
    const std::int64_t need = static_cast<std::int64_t>(g) + extra + 2;
    if (vs->listNext + need >= vs->listLimit) return 0;
    const int start = vs->listNext;
    ++TheApp().compilerEdits;
    vs->listNext += static_cast<int>(need);
    // Clearing first makes the added elements 0, and the leading word too when the list is fresh.
    std::memset(values + start, 0, static_cast<size_t>(need) * 4);
    if (!fresh) {
        values[start] = values[old - 1];
        std::memcpy(values + start + 2, values + old + 1, static_cast<size_t>(g) * 4);
    }
    values[start + 1] = g + extra;
    values[slot] = start + 1;
    // A command with a second value area has its slot there pointed at the same list, so the two
    // do not part.
    const std::int64_t second = c->secondValueOffset + tolvane::RowOffset(*vs, *c, keyword);
    if (c->secondValueOffset > 0 && InValues(second)) values[second] = start + 1;
    return 1;
}

int VexlExt_CopyOptionalListElement(int command, int keyword, int from, int to, int reference, int status) {
    std::int32_t word[tolvane::kValueWords] = {};
    // The value passes through a fixed buffer, so a keyword whose value does not fit is refused
    // before anything is retrieved.
    if (!tolvane::ValueFits(keyword, false) ||
        CantrelRetrieveData(command, keyword, word, reference, from, 0, -1, -1, -1, 0, 2) <= 0)
        return 0;
    ++TheApp().compilerEdits;
    return CantrelSetData(command, keyword, word, reference, 0, status, to, 0, 0, 0, 0, 0, 0, 0, 0) != 0 ? 1 : 0;
}

// Moves elements by shift places, with end as the bound. The first failed copy stops the work and
// leaves earlier copies in place.
int VexlExt_ShiftOptionalList(int command, int keyword, int first, int shift, int end, int reference, int status) {
    if (end == -1) end = VexlArrayOrListMaxOrNumDefined(command, keyword, reference, 0, 0, 0, kArrayModeNumDefined);
    if (shift < 0) {
        for (int i = first; i <= end - 1; ++i)
            if (!VexlExt_CopyOptionalListElement(command, keyword, i, i + shift, reference, status)) return 0;
    } else {
        // Moving up runs from the top so that no element is overwritten before it is copied. With
        // first 2, shift 1 and end 5 it copies 3 to 4, then 2 to 3; a move down needs the opposite
        // order.
        for (int i = end - shift - 1; i >= first; --i)
            if (!VexlExt_CopyOptionalListElement(command, keyword, i, i + shift, reference, status)) return 0;
    }
    return 1;
}

int VexlExt_NumCurrentSymbolAssignments(int command, int keyword, int value, int skip, int max) {
    const VexlCommandRecord* c = CommandOf(command);
    const VexlKeywordRecord* k = KeywordOf(keyword);
    if (!c || !k) return 0;
    if (!tolvane::IsSymbolic(k->type)) return 0;
    int count = 0;
    for (int r = c->firstReference; c->firstReference > 0 && r < c->firstReference + c->componentCount; ++r) {
        if (r == skip) continue;
        std::int32_t word = 0;
        if (CantrelRetrieveData(command, keyword, &word, r, 0, 0, -1, -1, -1, 0, 2) <= 0) continue;
        if (IsVexlReservedValue(&word) || word != value) continue;
        // The limit is tested after counting, so one match gives 1 even when max is 0.
        if (++count >= max) break;
    }
    return count;
}

int VexlExt_GetNumHourlyReportSymTypes(int* count) {
    const VexlStruct* vs = TheApp().vexl;
    if (!vs || vs->numHourlySymbolTypes < 1) return 0;
    if (count) *count = vs->numHourlySymbolTypes;
    return 1;
}

int* VexlExt_GetPtrHourlyReportSymTypes() {
    const VexlStruct* vs = TheApp().vexl;
    return vs ? vs->hourlySymbolTypes : nullptr;
}

}  // extern "C"
