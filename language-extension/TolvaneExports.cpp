// The exported entry points over the module's one application object.
#include <algorithm>
#include <climits>
#include <cstring>

#include "language-extension/SymbolData.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/UnitsLabels.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Messages.h"

using tolvane::TheApp;

namespace {

// Null when the last Tolvane_Init got no structure, so its callers here test it before use.
VexlStruct* Bound() { return TheApp().vexl; }

// A record counts as an alias when its maxOccurrences is -n with n from 1 to numCommands: with 50
// commands, -7 does and -60 does not. Widening before the negation keeps the lowest 32-bit value
// from overflowing.
bool IsAlias(const VexlStruct& vs, const VexlCommandRecord& c) {
    return c.maxOccurrences < 0 && -static_cast<std::int64_t>(c.maxOccurrences) <= vs.numCommands;
}

// The symbol value of a component's TYPE.
int TypeValueOf(int command, int typeKeyword, int reference) {
    std::int32_t symbol = 0;
    // A retrieval that returns 0 or less gives the value 0, which the caller's type filter then
    // compares like any other.
    if (CantrelRetrieveData(command, typeKeyword, &symbol, reference, 0, 0, -1, -1, -1, 0, 2) <= 0) return 0;
    return VexlExpSymbolIndexToValue(symbol);
}

// The result 1 only says that the table holds some types. A type it lacks still gives 1 with a
// null *out, so callers must test both.
int GetTypeArray(const CVexlSymArray& table, CVexlSymTypeArray** out, int symbolType) {
    if (!out) return 0;
    *out = nullptr;
    if (table.GetSize() == 0) return 0;
    *out = table.Find(symbolType);
    return 1;
}

}  // namespace

int Tolvane_Init(std::string name) {
    return plat::NoThrow(0, [&] {
        auto& app = TheApp();
        // Paths are set before the structure is fetched, so they stay set even when the call then
        // fails. An empty name leaves them as they were.
        if (!name.empty()) app.paths.SetIniPaths(name);
        app.vexl = GetVexlStruct();
        if (!app.vexl) {
            MessageBox("Tolvane_Init(): Error initializing VexlStruct pointers.", "Tolvane Error",
                       MB_OK | MB_ICONERROR);
            return 0;
        }
        return 1;
    });
}

void VexlExt_FloatToString(std::string& out, float value, int decimals, int grouping) {
    plat::NoThrow(0, [&] {
        out = tolvane::FloatToString(TheApp().numberFormat, value, decimals, grouping != 0);
        return 0;
    });
}

int VexlExt_SetUnitsString(int code, std::string& out, int variant, int unitsType) {
    // The two -1 defaults must be resolved before the lookup, because UnitsLabel answers null to
    // negative arguments. A null label clears the output string and returns 0.
    if (variant == -1) variant = 0;
    if (unitsType == -1) unitsType = VexlExpGetInputUnitsType();
    const char* label = tolvane::UnitsLabel(code, variant, unitsType);
    return plat::NoThrow(0, [&] {
        out = label ? label : "";
        return label ? 1 : 0;
    });
}

extern "C" {

int Tolvane_UpdateINIPaths(const char* folder) {
    return plat::NoThrow(0, [&] { return TheApp().paths.UpdateIniPaths(folder) ? 1 : 0; });
}

std::int32_t VexlExt_StringToLong(const char* text) {
    return plat::NoThrow(std::int32_t{0}, [&] {
        const long v = tolvane::StringToLong(TheApp().numberFormat, text);
        // Where long has 64 bits, a plain cast could wrap; clamping turns 3000000000 into
        // 2147483647 instead.
        return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    });
}

float VexlExt_StringToFloat(const char* text) {
    return plat::NoThrow(0.0f, [&] { return tolvane::StringToFloat(TheApp().numberFormat, text); });
}

int VexlExt_IsNumericChar(char c, int mode) { return tolvane::IsNumericChar(TheApp().numberFormat, c, mode); }

int VexlExt_IsValidVexlCommand(int command) {
    VexlStruct* vs = Bound();
    return vs && command >= 1 && command <= vs->numCommands ? 1 : 0;
}

int GetVexlCommandFromSymbolIdx(int symbolIndex) {
    VexlStruct* vs = Bound();
    if (!vs || symbolIndex < 1 || symbolIndex > vs->numSymbols) return 0;
    // Symbol indexes are 1-based for callers and the array is 0-based, so index 1 reads
    // symbols[0].
    const int type = vs->symbols[symbolIndex - 1].symbolType;
    if (type < 1) return 0;
    // The first command with the symbol's type wins. Aliases are passed over so that the number
    // returned is that of a command in its own right.
    for (int i = 0; i < vs->numCommands; ++i)
        if (!IsAlias(*vs, vs->commands[i]) && vs->commands[i].symbolType == type) return i + 1;
    return 0;
}

// Returns the last place the list handed back plus one, or 0 when nothing was added. The old list
// is cleared even if the command then proves invalid.
int VexlExt_CreateVexlReferenceList(int command, int typeValue) {
    return plat::NoThrow(0, [&] {
        Cantrel_ClearReferenceList();
        VexlStruct* vs = Bound();
        if (!vs || command < 1 || command > vs->numCommands) return 0;
        int last = -1;
        // Without a type filter, command 28 lists references 1 to numParameters and does not use
        // the range in its command record.
        if (command == 28 && typeValue == -1) {
            for (int r = 1; r <= vs->numParameters; ++r) {
                const int place = Cantrel_AddToReferenceList(r);
                if (place < 0) break;
                last = place;
            }
            return last + 1;
        }
        const VexlCommandRecord& c = vs->commands[command - 1];
        const int typeKeyword = typeValue != -1 ? VexlExpGetTypeCommandKeywordIdx(command) : 0;
        // The references are consecutive: a firstReference of 5 with 3 components gives 5, 6 and
        // 7. A firstReference of 0 or less starts the range at 1.
        const int first = c.firstReference > 0 ? c.firstReference : 1;
        for (int r = first; r < first + c.componentCount; ++r) {
            // A keyword index of 0 switches the filter off, both for typeValue -1 and when the
            // lookup of the command's type keyword gives 0.
            if (typeKeyword && TypeValueOf(command, typeKeyword, r) != typeValue) continue;
            const int place = Cantrel_AddToReferenceList(r);
            if (place < 0) break;
            last = place;
        }
        return last + 1;
    });
}

int VexlExt_DefaultFillModifiedComponents(int phase, int storeCompare) {
    return plat::NoThrow(0, [&] {
        const int* mods = VexlExpGetVexlMods();
        if (!mods) return 0;
        std::vector<int> handled;
        for (int i = 0; i < mods[0]; ++i) {
            // mods[0] is the record count and the records of seven ints start at index 2, so
            // record 1 starts at index 9.
            const int* record = mods + 2 + 7 * i;
            const int command = record[0], reference = record[2];
            if (reference <= 0 || std::find(handled.begin(), handled.end(), reference) != handled.end()) continue;
            if (phase == 2 && !VexlExpCommandRequiresPhase2Default(command)) continue;
            handled.push_back(reference);
            ++TheApp().compilerEdits;
            // The calls with 0 and 1 must stay on either side of the fill, so that values from
            // before it can be set against those after it.
            if (storeCompare) VexlExpStoreOrCompareVexlDefaultValues(command, reference, 0);
            VexlExpDefaultFillObject(command, reference, phase);
            if (storeCompare) VexlExpStoreOrCompareVexlDefaultValues(command, reference, 1);
        }
        return static_cast<int>(handled.size());
    });
}

int Tolvane_LoadSymbolData(int showErrors, const char* engineFolder) {
    return plat::NoThrow(0, [&] { return tolvane::LoadSymbolData(TheApp(), showErrors, engineFolder); });
}

int Tolvane_GetSymbolString(int value, int symbolType, char* buffer) {
    const CVexlSymArray& table = TheApp().symbols;
    if (!buffer || value < 0 || table.GetSize() == 0) return 0;
    const CVexlSymTypeArray* a = table.Find(symbolType);
    if (!a) return 0;
    for (const CVexlSymbol* s : a->m_symbols) {
        if (s->m_nValue != value) continue;
        // At most 32 characters are copied and a terminator follows, so the caller's buffer needs
        // room for 33 bytes.
        const size_t n = std::min<size_t>(s->m_strText.size(), 32);
        std::memcpy(buffer, s->m_strText.data(), n);
        buffer[n] = '\0';
        return 1;
    }
    return 0;
}

int Tolvane_GetSymbolTypeArray(CVexlSymTypeArray** out, int symbolType) {
    return GetTypeArray(TheApp().symbols, out, symbolType);
}

int Tolvane_GetHourlyResultSeriesArray(CVexlSymTypeArray** out, int blockType) {
    return GetTypeArray(TheApp().hourlySeries, out, tolvane::RepBlockTypeToResultSymType(blockType));
}

int Tolvane_LoadVexlSymbolTypeArray(CVexlSymTypeArray* out, int symbolType, int useValue) {
    return plat::NoThrow(0, [&] {
        VexlStruct* vs = Bound();
        if (!vs || !out) return 0;
        int added = 0;
        for (int i = 0; i < vs->numSymbols; ++i) {
            const VexlSymbolRecord& s = vs->symbols[i];
            if (s.symbolType != symbolType) continue;
            // The name field has a fixed width and may lack a terminator, so strnlen bounds the
            // read.
            std::string name(s.name, strnlen(s.name, sizeof s.name));
            // For a name of blanks alone the search gives npos, which wraps to 0 when 1 is added,
            // and the whole name is erased.
            name.erase(name.find_last_not_of(' ') + 1);
            out->AddSymbol(name.c_str(), useValue ? s.value : i + 1);
            ++added;
        }
        return added;
    });
}

int Tolvane_RepBlockTypeToResultSymType(int blockType) { return tolvane::RepBlockTypeToResultSymType(blockType); }

}  // extern "C"
