#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "language-extension/VexlLibrary.h"
#include "language-extension/VexlOptionList.h"
#include "language-extension/VexlSymbols.h"
#include "platform/Export.h"

class CLongArray;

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

// Appends "COMMAND:KEYWORD" (with "[n]" for array elements) for a database id.
TRESK_EXPORT int VexlExt_AppendComKeyString(std::int64_t dbid, std::string& text);
// The value as display text with its data status; 0 with the default text when
// there is none. Decimals -1 and -2 show a time in seconds.
TRESK_EXPORT int VexlExt_RetrieveStringAndStatus(std::int64_t dbid, std::string& text, int* status, int* reserved,
                                                 int type, int grouping, int decimals, int unused, int reference,
                                                 int compilerNames, const char* defaultText);

// Component names collected per symbol type while library entries are written.
struct VexlNameList {
    int count;
    int* symbolTypes;  // -1: a free slot
    std::string* texts;
};

// Appends a component to a library file as a library entry; the line number
// of the entry line, or 0 and below when the file cannot be opened. object is
// deleted before the call returns.
TRESK_EXPORT int VexlExt_LibraryWrite(const char* path, int command, int reference, const char* entryName,
                                      const char* category, const char* comment1, const char* comment2, int userValues,
                                      int defaults, int fourth, int libraryValues, int type20, int unused,
                                      CVexlSymTypeArray* object, VexlNameList* names, int derived);

// The command order of the settings file as command indices, appended.
TRESK_EXPORT int PopulateVexlCommandArray(std::vector<std::uint16_t>& commands);

extern "C" {

// Writes the compiler's building description as an input file: 1 when
// written, 0 (and no file) when it cannot be created or a write fails.
TRESK_EXPORT int WriteVexlToFile(const char* path, int userLibrary, int derived);

// Database ids: command x 10,000,000,000 + relative keyword x 10,000 +
// element (9999: the whole array). Keyword arguments are keyword positions.
TRESK_EXPORT std::int64_t VexlExt_ComKeyArrToDBID(int command, int keyword, int element);
TRESK_EXPORT int VexlExt_DBIDToCommand(std::int64_t dbid);
TRESK_EXPORT int VexlExt_DBIDToKeyword(std::int64_t dbid);
TRESK_EXPORT int VexlExt_DBIDToArray(std::int64_t dbid, int defaultElement);
TRESK_EXPORT std::int64_t VexlExt_UpdateDBIDWithKeyword(std::int64_t dbid, int keyword);
TRESK_EXPORT int VexlExt_DBIDIsTypeKeyword(std::int64_t dbid);

// Passed to the compiler unchanged.
TRESK_EXPORT int VexlRetrieveData(int a1, int a2, void* a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                                  int a11);
TRESK_EXPORT int VexlSetData(int a1, int a2, const void* a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                             int a11, int a12, int a13, int a14, int a15);
TRESK_EXPORT int VexlRetrieveDefault(int a1, int a2, void* a3, int a4, int a5, int a6, int a7);
TRESK_EXPORT int VexlExt_IsVexlUserSymbol(int a1, int a2, int a3, int a4, int a5, int a6);
TRESK_EXPORT int VexlExt_ArrayOrListMaxOrNumDefined(int command, int keyword, int a, int b, int mode, int reference,
                                                    int c);
TRESK_EXPORT int VexlExt_RecalcGeometryObject(int a1, int a2, int a3);
TRESK_EXPORT int VexlExt_GetFirstKeyword(int command, int index, int x);
TRESK_EXPORT int VexlExt_GetCommandTypeOffsetKeywordIndex(int command, int keyword, int index, int x);
// The name in a buffer of the library, valid until the next call; null when none.
TRESK_EXPORT const char* VexlExt_GetComponentName(int command, int reference);

// Type -1: the compiler's type of the keyword. Each answers the data status, 0 when absent.
TRESK_EXPORT int VexlExt_RetrieveFloat(std::int64_t dbid, float* value, int* reserved, int reference, int type);
TRESK_EXPORT int VexlExt_RetrieveLong(std::int64_t dbid, int* value, int* reserved, int reference, int type,
                                      int symbolIndex);
// text must hold the keyword's length in characters and its end (33 bytes for
// a name, 17 for a command name).
TRESK_EXPORT int VexlExt_RetrieveLiteral(std::int64_t dbid, char* text, int* reserved, int reference, int type);
TRESK_EXPORT int VexlExt_RetrieveAssignedComponentRef(std::int64_t dbid, int referencedCommand, int reference,
                                                      int type);
TRESK_EXPORT int VexlExt_IsVexlReservedValue(std::int64_t dbid, int reference);
TRESK_EXPORT int VexlExt_GetDataStatus(std::int64_t dbid, int index);
TRESK_EXPORT int VexlExt_DataUndefinedOrReserved(std::int64_t dbid, int index);
TRESK_EXPORT int VexlExt_RestoreDefault(std::int64_t dbid, int status, int reference);
// 0 inside the range or without one; 1 below, 2 above (3, 4 for keyword type 1).
TRESK_EXPORT int VexlExt_RangeCheck(int keyword, float value, float* limit);

// List keywords in the compiler's list area; each answers 0 when the data
// are not bound, an index is out of range or the list area is full.
TRESK_EXPORT int VexlExt_GetNumberOptionLists(int command);
TRESK_EXPORT int VexlExt_RelocateOptionalList(int command, int keyword, int reference, int extra, int element,
                                              int fresh);
TRESK_EXPORT int VexlExt_CopyOptionalListElement(int command, int keyword, int from, int to, int reference, int status);
// end -1: the number of elements defined.
TRESK_EXPORT int VexlExt_ShiftOptionalList(int command, int keyword, int first, int shift, int end, int reference,
                                           int status);
TRESK_EXPORT int VexlExt_NumCurrentSymbolAssignments(int command, int keyword, int value, int skip, int max);
TRESK_EXPORT int VexlExt_GetNumHourlyReportSymTypes(int* count);
TRESK_EXPORT int* VexlExt_GetPtrHourlyReportSymTypes();

// Geometry. Object types 0..19 (floors, spaces, shades, walls by SURFACE-TYPE,
// windows and doors twice, overhangs and fins); a vertex list is a count
// word, then x, y, z floats per vertex. Lists belong to the compiler.
TRESK_EXPORT int VexlExt_CommandHasGeometry(int command);
TRESK_EXPORT int VexlExt_VexlComKeyRequiresGeometryRecalc(int command, int keyword);
TRESK_EXPORT int VexlExt_VexlComKeyRequiresGeometryRefresh(int command, int keyword);
TRESK_EXPORT int VexlExt_VexlComKeyRequiresDaylightGeometryRefresh(int command, int keyword);
TRESK_EXPORT int VexlExt_VexlModRequiresGeometryRecalc();
TRESK_EXPORT int VexlExt_VexlModRequiresGeometryRefresh();
TRESK_EXPORT int VexlExt_VexlModRequiresDaylightGeometryRefresh();
TRESK_EXPORT int VexlExt_GetNumObjects(int type);
// number is 0-based; reference receives the object's reference (or that of a
// component whose error flag stopped the search).
TRESK_EXPORT int* VexlExt_GetGeometry(int type, int number, int* reference);
TRESK_EXPORT int VexlExt_GetGeometryRefsAndOffsets(int type, CLongArray* references, CLongArray* slots, int unused);
TRESK_EXPORT int VexlExt_GetGeometryPtrByRefIdx(int type, int reference, int slot);
TRESK_EXPORT int* VexlExt_GetGeometryByRefIdx(int type, int reference, int slot);
// 0 without a defined first light reference point, 1 with it, 2 with both.
TRESK_EXPORT int VexlExt_GetSpaceLRPGeometry(int reference, float* first, float* firstValue, float* second,
                                             float* secondValue);
TRESK_EXPORT int* VexlExt_GetGeometryWallChildInPlaneByRefIdx(int reference);

// Links, search by values, deletion and required keywords. Keywords are
// numbered from the first keyword of command 1 (starting at 1).
TRESK_EXPORT int VexlExt_ObjectIsLinked(int command, int occurrence, int third);
TRESK_EXPORT int VexlExt_GetSymbolIndexOfComponentByData(int command, int n, const int* keywords, const int* elements,
                                                         const int* kinds, const int* integers, const float* floats);
// Removes the component and renumbers every reference after it; answers 0.
TRESK_EXPORT int VexlExt_DeleteComponent(int command, int occurrence);
TRESK_EXPORT int VexlExt_DefaultEqualsRequired(int command, int keyword, int element, int reference, int typeArgument,
                                               int allTypes);
TRESK_EXPORT int VexlExt_GetNumRequiredKeywords(int command, int typeSymbol);
TRESK_EXPORT int VexlExt_GetRequiredKeyword(int command, int typeSymbol, int n, int* keyword, int* element);
TRESK_EXPORT int VexlExt_AreAnyRequiredDataUndefined(int command, int typeSymbol, int reference);
TRESK_EXPORT int VexlExt_GetRequiredValueData(int command, int reference, int countOnly, int n, int* keyword,
                                              int* element);
TRESK_EXPORT int VexlExt_GetTotalNumRequiredValues(int limit);
// 0 when a component may be created, else the (signed) command that blocks it.
TRESK_EXPORT int VexlExt_OKToCreateComponent(int command, int typeValue);

// Component libraries. A folder of null means simvraPath of "VexlLib.INI".
// 1 when loaded; 0 when a library file fault (codes 32 to 37) or another
// error stopped it, shown only when asked.
TRESK_EXPORT int VexlLib_InitLibraryData(int force, int showErrors, const char* folder);
TRESK_EXPORT int VexlLib_Init(const char* folder);
// 1 when the cache was written; 0 when it cannot be, or a count or number
// does not fit its 16-bit word.
TRESK_EXPORT int VexlLib_SaveLibraryBinFile(int refreshStamps, const char* folder);
// 0 for a name longer than 32 characters; throws std::invalid_argument for a bad library index.
TRESK_EXPORT int VexlLib_SaveToLibrary(int library, int command, std::int32_t line, std::int32_t symbolType,
                                       const char* name, const char* category, const char* comment1,
                                       const char* comment2);
TRESK_EXPORT int VexlLib_GetNumLibCategories(int command);
TRESK_EXPORT int VexlLib_GetLibCategoryArray(CVexlComLibCatArray** out, int command);
TRESK_EXPORT int VexlLib_GetLibrary(CVexlLibrary** out, int library, int command);
TRESK_EXPORT int VexlLib_GetLibraryByFilename(CVexlLibrary** out, const char* fileName, const char* folder);
TRESK_EXPORT int VexlLib_GetNumberOfLibraries();
TRESK_EXPORT int VexlLib_LibCategoryHasEntries(int command, int category);
TRESK_EXPORT int VexlLib_GetLibraryEntryIndex(const char* name, int command, int library);
TRESK_EXPORT int VexlLib_UNameInLibrary(const char* name, int command, int library);

// The compiler's library-entry table; null without compiler data.
TRESK_EXPORT int* VexlExt_GetLibraryTable();
// Copy a library's entries (at most 3,000) into the compiler's table.
TRESK_EXPORT int LoadVexlLibraryInfo(const char* fileName, const char* folder);
// folder null: [paths] SimvraPath of "Tolvane.INI".
TRESK_EXPORT int LoadVexlLibraryInfoFromIndex(int index, const char* folder);
// Check only: 1 when the component holds library values (the link is left
// alone). Break: library values become user values, the link goes; 1.
TRESK_EXPORT int VexlExt_CheckForOrBreakLibLink(int command, int checkOnly, int reference);
// A name links (0 when longer than 32 characters or the table is full); null unlinks.
TRESK_EXPORT int VexlExt_StoreLibLinkData(int command, int reference, const char* name, int userLink, int includeType);
TRESK_EXPORT int VexlExt_GetNumOrResetUserLibLinks(int count);
TRESK_EXPORT int VexlExt_GetLibLinkIndex(int command, int reference);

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

// Symbols an editor may offer for a keyword, appended to out as (name,
// symbol index); the number added. Keyword 999998 lists possible parents.
TRESK_EXPORT int VexlLoadSymbolList(CVexlSymTypeArray* out, int symbolType, int emptyFirst, int keyword, int command,
                                    int owner, int index, int typeValue, int own, int skipAssigned);
TRESK_EXPORT int VexlLoadSymbolListFromRef(CVexlSymTypeArray* out, int symbolType, int command, int reference);
TRESK_EXPORT int VexlLoadCommandSymbolList(CVexlSymTypeArray* out, int command, int emptyFirst, int keyword,
                                           int typeValue, int ownerCommand, int ownerReference, int index);

// Linkages between components of one command (index: the component's
// reference), keyword assignments and what a delete must recreate.
TRESK_EXPORT int VexlExt_IsComponentLinkable(int command, int index);
// target -1 reads the link; 0 removes it.
TRESK_EXPORT int VexlExt_GetSetLinkage(int command, int target, int index);
TRESK_EXPORT int VexlExt_GetNumLinkages(int command, int index, int* count, int* current, CVexlSymTypeArray* out,
                                        int candidates);
// Records of nine ints; 0 done, 1 capacity reached, 2 invalid component.
TRESK_EXPORT int VexlExt_GetNumKeywordAssignments(int command, int index, int* components, int* required, int* optional,
                                                  int* requiredNoAlternative, int* optionalNoAlternative, int* records,
                                                  int capacity);
TRESK_EXPORT int VexlExt_ComponentReferencedByKeywordAssignment(int command, int index);
TRESK_EXPORT int VexlGetNumChildrenAndOrAssignments(int command, int index, int collect, int children, int assignments,
                                                    int start, int anyClass);
TRESK_EXPORT int VexlGetChildRefs(int command, int capacity, std::int32_t* out, int index, int start, int anyClass);
// High word the number found, low word 1 when it equals the capacity.
TRESK_EXPORT std::int64_t VexlGetAssignedRefs(int command, int capacity, std::int32_t* out, int index);
// The number of records, -1 when recreating would pass a command's maximum occurrences.
TRESK_EXPORT int VexlLoadChildAndOrAssignmentRecreationInfo(int command, int index, int children, int assignments,
                                                            int* outChildren, int* outAssignments, int* outLists);
// Record numbers from 0. record: command, reference, keyword, element, owner, (unused), follow flag.
TRESK_EXPORT int VexlGetChildAndOrAssignmentRecreationInfo(int number, int* childFlag, std::int32_t* record);
// record: command, reference, keyword, element, assigned reference.
TRESK_EXPORT int VexlGetAssignedChildInfo(int number, std::int32_t* record);

TRESK_EXPORT int Tolvane_LoadSymbolData(int showErrors, const char* engineFolder);
// Copies the name (at most 32 characters and its end: the buffer must hold 33 bytes).
TRESK_EXPORT int Tolvane_GetSymbolString(int value, int symbolType, char* buffer);
// The arrays belong to the library and stay valid until the next load.
TRESK_EXPORT int Tolvane_GetSymbolTypeArray(CVexlSymTypeArray** out, int symbolType);
TRESK_EXPORT int Tolvane_GetHourlyResultSeriesArray(CVexlSymTypeArray** out, int blockType);
TRESK_EXPORT int Tolvane_LoadVexlSymbolTypeArray(CVexlSymTypeArray* out, int symbolType, int useValue);
TRESK_EXPORT int Tolvane_RepBlockTypeToResultSymType(int blockType);

}  // extern "C"
