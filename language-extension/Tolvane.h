#pragma once
#include <cstdint>
#include <string>

#include "language-extension/VexlSymbols.h"
#include "platform/Export.h"

// The input-language extension library: settings, number texts, symbols and
// units labels over the compiler's data (libCantrel.so) and the keyword
// definitions (libPallit.so). No exception reaches the host.

// 1 when the compiler's structure was bound. A name other than empty names
// the settings file: a bare name beside the current one, or a path.
TRESK_EXPORT int Tolvane_Init(std::string name);
// The value as the user's number format writes it: decimals 0..10 fixed, any
// other as "%g"; grouping nonzero inserts thousand separators.
TRESK_EXPORT void VexlExt_FloatToString(std::string& out, float value, int decimals, int grouping);
// The label of a units code (1..141), variant (0..2, -1 as 0) and units type
// (0 English, 1 metric, -1 the compiler's input units); 0 and empty otherwise.
TRESK_EXPORT int VexlExt_SetUnitsString(int code, std::string& out, int variant, int unitsType);

extern "C" {

// The folder must end in "/"; both settings files move into it.
TRESK_EXPORT int Tolvane_UpdateINIPaths(const char* folder);
TRESK_EXPORT std::int32_t VexlExt_StringToLong(const char* text);
TRESK_EXPORT float VexlExt_StringToFloat(const char* text);
TRESK_EXPORT int VexlExt_IsNumericChar(char c, int mode);
TRESK_EXPORT int VexlExt_IsValidVexlCommand(int command);
TRESK_EXPORT int GetVexlCommandFromSymbolIdx(int symbolIndex);
// Fills the compiler's reference list with the command's components (of one
// TYPE value, -1: all); the number placed.
TRESK_EXPORT int VexlExt_CreateVexlReferenceList(int command, int typeValue);
TRESK_EXPORT int VexlExt_DefaultFillModifiedComponents(int phase, int storeCompare);

TRESK_EXPORT int Tolvane_LoadSymbolData(int showErrors, const char* engineFolder);
// Copies the name (at most 32 characters and its end: the buffer must hold 33 bytes).
TRESK_EXPORT int Tolvane_GetSymbolString(int value, int symbolType, char* buffer);
// The arrays belong to the library and stay valid until the next load.
TRESK_EXPORT int Tolvane_GetSymbolTypeArray(CVexlSymTypeArray** out, int symbolType);
TRESK_EXPORT int Tolvane_GetHourlyResultSeriesArray(CVexlSymTypeArray** out, int blockType);
TRESK_EXPORT int Tolvane_LoadVexlSymbolTypeArray(CVexlSymTypeArray* out, int symbolType, int useValue);
TRESK_EXPORT int Tolvane_RepBlockTypeToResultSymType(int blockType);

}  // extern "C"
