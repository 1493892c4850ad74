#pragma once
#include <cstdint>

// The input-language compiler library Cantrel as the language extension and
// the wizard converter reach it: the shared structure they read and the
// functions they import. Commands, keywords and symbols are numbered from 1 as
// in the keyword definition file; a reference names one component (1-based,
// the components of a command are consecutive from its first reference).

// A command: the key file's 96-byte command entry, with the words the key
// file leaves unused holding the compiler's data of the command.
struct VexlCommandRecord {
    char name[16];
    char shortName[8];
    std::int32_t componentCount;
    std::int32_t firstReference;  // 0 when the command has no components
    std::int32_t firstKeyword;    // keyword number of its first keyword
    std::int32_t numKeywords;     // of one keyword set
    std::int32_t symbolType;
    std::int32_t maxOccurrences;  // -n: an alias of command n
    std::int32_t defaultBlock;    // position in the value words of the default rows
    std::int32_t rowLength;       // value words of one component or default row
    std::int32_t statusOffset;    // status words follow a block's values at this offset
    std::int32_t typeSets;        // -n: n keyword sets chosen by the TYPE value; else 1
    std::int32_t secondValueOffset;
    std::int32_t reserved68;
    std::int32_t parentClass;
    std::int32_t requiredParentClass;
    std::int32_t reserved80[3];
    std::int32_t keywordSets;
};
static_assert(sizeof(VexlCommandRecord) == 96);

// A keyword: the key file's 64-byte keyword entry, with the position of its
// first value word within a value row.
struct VexlKeywordRecord {
    char name[16];
    char shortName[8];
    std::int32_t units;
    std::int32_t type;
    std::int32_t arraySize;
    std::int32_t symbolType;
    std::int32_t valueIndex;
    float minValue;  // both 0: no range
    float maxValue;
    std::int32_t reserved52[3];
};
static_assert(sizeof(VexlKeywordRecord) == 64);

// A symbol: the key file's 64-byte symbol entry. Component names are symbols
// too, of their command's symbol type.
struct VexlSymbolRecord {
    char name[32];  // blank-padded
    std::int32_t symbolType;
    std::int32_t reserved36[2];
    std::int32_t value;
    std::int32_t libraryLink;  // 1-based record of the library link table, 0: none
    std::int32_t reserved52[3];
};
static_assert(sizeof(VexlSymbolRecord) == 64);

// One component (reference).
// The first kGeometrySlots words of every value row are the geometry slots:
// positions of vertex lists (a count, then x, y, z floats per vertex) or of
// light reference points (x, y, z and a fourth value); 0 when none.
constexpr int kGeometrySlots = 10;

struct VexlComponentRecord {
    std::int32_t symbolIndex;      // its name
    std::int32_t valueBase;        // position of its value block in the value words, 0 when none
    std::int32_t likeReference;    // 0 when none
    std::int32_t parentReference;  // 0 when none
    std::int32_t link;             // linkage: another component of the same command, 0 when none
};
static_assert(sizeof(VexlComponentRecord) == 20);

// One parameter of the parameter command (28), its reference the 1-based
// place in the table; keywords 999991 (its value) and 999992 (its TYPE).
struct VexlParameterRecord {
    char name[32];      // blank-padded
    std::int32_t type;  // 0 text, 1 number
    float value;
    char text[28];  // a text value, NUL-padded
};
static_assert(sizeof(VexlParameterRecord) == 68);

// A link of a component (by its symbol) to a library entry.
struct VexlLibLinkRecord {
    char name[32];  // blank-padded
    std::int32_t userLink;
    std::int32_t symbolIndex;
};

// The library-entry table: word 0 the number of entries, then kLibraryEntries
// records of ten words (the name in eight, blank-padded; symbol type; line
// number), then one more word.
constexpr int kLibraryEntries = 3000, kLibraryTableWords = 1 + kLibraryEntries * 10 + 1;

struct VexlStruct {
    std::int32_t numCommands;
    VexlCommandRecord* commands;  // [numCommands]
    std::int32_t numKeywords;
    VexlKeywordRecord* keywords;  // [numKeywords]
    std::int32_t numSymbols;
    VexlSymbolRecord* symbols;  // [numSymbols]
    std::int32_t numReferences;
    VexlComponentRecord* components;  // [numReferences + 1], entry 0 unused
    std::int32_t* referenceFlags;     // [numReferences + 1]: kRefError, kRefUnavailable
    std::int32_t numValues;
    std::int32_t* values;        // value words: component blocks, default rows, the list area
    std::int32_t reservedValue;  // the bits of "undefined"
    std::int32_t listNext;       // next free word of the list area
    std::int32_t listLimit;      // first word past the list area
    std::int32_t numParameters;
    VexlParameterRecord* parameters;
    std::int32_t numHourlySymbolTypes;
    std::int32_t* hourlySymbolTypes;
    VexlLibLinkRecord* libLinks;  // [libLinkCapacity]
    std::int32_t numLibLinks;     // records in use
    std::int32_t libLinkCapacity;
    std::int32_t* libraryTable;  // [kLibraryTableWords]
};

constexpr std::int32_t kRefError = 1, kRefUnavailable = 2;

extern "C" {

VexlStruct* GetVexlStruct();
int VexlDataValid();

// Fills buffer with the value (keyword > 0; element -1: every element) or the
// name (keyword 0) of a component; answers its data status, 0 when absent.
int CantrelRetrieveData(int command, int keyword, void* buffer, int reference, int element, int a6, int a7, int a8,
                        int a9, int a10, int a11);
// Stores value (one element's words) with a data status; nonzero when stored.
int CantrelSetData(int command, int keyword, const void* value, int reference, int a5, int status, int element, int a8,
                   int a9, int a10, int a11, int a12, int a13, int a14, int a15);
// Default value of a keyword for a TYPE value into value; answers its data status.
int VexlExpRetrieveDefault(int a1, int command, int keyword, void* value, int element, int typeValue);
int CantrelRetrieveDefault(int command, int keyword, void* value, int element, int typeValue, int a6, int a7);
// The data status of one element (element -1: element 0).
int CantrelGetVexlDataType(int command, int keyword, int element, int reference, int a5);
// Sets the data status of one element; nonzero when set.
int VexlExpSetVexlDataType(int command, int keyword, int element, int reference, int status);
// The symbol index of a component (reference -1: the active component, none here).
int VexlComRefToSymbolIndex(int command, int reference, int a3, int a4, int a5, int a6);
int VexlExpGetNumArrayElems(int keyword);
// Nonzero when the library file is to be copied into the library-entry table.
int CantrelInitLibFileIfNew(const char* path);
// A component's reference: mode 0 takes the 1-based occurrence in its command,
// any other mode a reference; 0 when there is none.
int CantrelGetReferenceIndex(int command, int occurrenceOrReference, int mode);
// The command's component of a symbol (a component name), 0 when none.
int VexlExpGetRefFromComAndSym(int command, int symbolIndex);
// Copies the symbol's name (blanks cut, at most 32 characters and its end); 0 when none.
int VexlExpSymbolIndexToName(int symbolIndex, char* buffer);
int VexlExpGetKeywordType(int keyword);
float VexlExpGetKeywordMinValue(int keyword);
float VexlExpGetKeywordMaxValue(int keyword);
// Mode 0: the keyword's element count; 1: the number of elements defined;
// 2: the position in the value words of the component's value slot.
int VexlArrayOrListMaxOrNumDefined(int command, int keyword, int reference, int element, int c, int b, int mode);
// 1 when the symbol names a component (a user symbol) of the given symbol type (-1: any).
int VexlExpIsVexlUserSymbol(int symbolIndex, int symbolType, int a3, int a4, int a5, int a6);
int VexlExpRecalcGeometryObject(int command, int reference, int a3);
// referenceFlags of the reference: 0 or 2 are sound.
int GetVexlRefErrorFlag(int reference);
int VexlExpGetSymbolIndexOfReference(int reference);
int VexlExpGetCommandFromReference(int reference);
int VexlExpGetCommandFromSymbolType(int symbolType);
int VexlExpGetKeywordSymbolType(int keyword);
int VexlExpGetNumKeywords(int command);
// A keyword's first word in a value row, and its words per element.
int VexlExpGetKeywordValueIndex(int keyword);
int VexlExpGetKeywordValueLength(int keyword);
int VexlExpRemoveDepListBySymbol(int symbolIndex);
int ResetActiveVexlReferenceFollowingDeletion(int command, int reference);
int VexlExpEvalAllDependencies(int a1, int a2, int a3, int a4);
// The first keyword of the component's keyword set (chosen by its TYPE).
int VexlExpGetFirstKeyword(int command, int reference);
// A keyword of the first set moved into the component's keyword set.
int VexlExpGetTypeOffsetKeywordIndex(int command, int keyword, int reference);
// 2 for the reserved value ("undefined"), else 0.
int IsVexlReservedValue(const void* value);

void Cantrel_ClearReferenceList();
// The 0-based place the reference took, negative when the list is full.
int Cantrel_AddToReferenceList(int reference);
int Cantrel_GetReferenceInList(int place);

// The keyword number of the command's TYPE keyword, 0 when it has none.
int VexlExpGetTypeCommandKeywordIdx(int command);
int VexlExpGetSymbolTypeOfCommand(int command);
int VexlExpSymbolIndexToValue(int symbolIndex);
// Nonzero when a component of that name exists (command -1: any command).
int VexlExpIsDuplicateUName(const char* name, int command);

// The recorded modifications: a count, one further word, then records of
// seven words (command, keyword, reference, element, three more); null when none.
int* VexlExpGetVexlMods();
// Records a modification: the record holds command, keyword, reference, element, status, a6, a7.
int VexlExpAddVexlMod(int reference, int keyword, int command, int element, int status, int a6, int a7);
int VexlExpCommandRequiresPhase2Default(int command);
int VexlExpStoreOrCompareVexlDefaultValues(int command, int reference, int compare);
int VexlExpDefaultFillObject(int command, int reference, int phase);

// 0..2.
int Cantrel_GetSimvraVersion();
// 1 metric, 0 English.
int VexlExpGetInputUnitsType();
int VexlExpGetOutputUnitsType();
// The expression text of a value into a 4,096-character buffer; its length, 0 when none.
int CantrelGetExpressionText(int command, int keyword, int element, int reference, char* buffer, int a6, int a7);

}  // extern "C"
