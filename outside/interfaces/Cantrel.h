#pragma once
#include <cstdint>

// The input-language compiler library Cantrel as the language extension and
// the wizard converter reach it: the shared structure they read and the
// functions they import. Commands, keywords and symbols are numbered from 1 as
// in the keyword definition file; a reference names one component (1-based,
// the components of a command are consecutive from its first reference).

// The compiler's data as the compiler lays them out. Positions are indices
// into VexlStruct::values (the value words); commands, keywords, references
// and symbols are 1-based.
//
// Component block of reference r of command c, keyword k (of any keyword
// set), element e, with f the command's first keyword (c.firstKeyword):
//   status word  = components[r].valueBase + c.statusOffset
//                  + (k.valueIndex - f.valueIndex) + e x words per element
//   value word   = status word + c.rowLength
// The words of a block before c.statusOffset hold its geometry slots (below).
//
// Default block of command c, keyword set s (0-based), with fs the first
// keyword of the set (c.firstKeyword + s x c.numKeywords when c.typeSets is
// negative, else c.firstKeyword): four rows of c.rowLength words per set from
// c.defaultBlock; the set's statuses are in row 4s + 2 and its values in row
// 4s + 3, each keyword at its value offset relative to the set's first keyword:
//   default status word = c.defaultBlock + (4s + 2) x c.rowLength
//                         + (k.valueIndex - fs.valueIndex) + e x words per element
//   default value word  = default status word + c.rowLength
//
// Data status: the status word's remainder after division by 32, the sign
// kept. Odd codes are plain values, the even code after each the same kind
// given as an expression: 3/4 from a component library, 5/6 entered by the
// user, 7/8 from a SET-DEFAULT block, 9/10 a fourth kind, 11 to 15 derived.
//
// Element sizes: one word per element (a 4-byte float or a symbol index),
// except literal keywords (type 4): the keyword's words are arraySize, each
// text takes k.symbolType words (the per-type attribute, "words per text"),
// so it holds arraySize / words per text texts (none when that is 0) of four
// characters a word.
//
// Lists (type code above 10): the value word holds the position L of the
// list's length word in the list area; the block there is a header word
// (L - 1), the length word (L, the element count) and the elements from
// L + 1; the status row keeps a status word per element. A value word holding
// the reserved value has no block yet. The same
// position is kept in the command's second value area at
// c.secondValueOffset + (k.valueIndex - f.valueIndex), f the command's first keyword.

// A command: the key file's 96-byte command entry, with the words the key
// file leaves unused holding the compiler's data of the command.
struct VexlCommandRecord {
    char name[16];  // blank-padded
    char shortName[8];
    std::int32_t componentCount;  // number of components (occurrences)
    std::int32_t firstReference;  // 0 when the command has no components
    std::int32_t firstKeyword;    // keyword number of its first keyword
    std::int32_t numKeywords;     // keywords per keyword set
    std::int32_t symbolType;      // of its components' names, 0: they have none
    std::int32_t maxOccurrences;  // -n: an alias of command n
    std::int32_t defaultBlock;    // position of the first word of its default block
    std::int32_t rowLength;       // words from a keyword's status word to its value word
    std::int32_t statusOffset;    // position of the status row within a component block
    // Number of type sets: -n: n keyword sets, one after another, the
    // component's TYPE value choosing its set; 0: one set without a TYPE
    // keyword (counts as one set); n > 0: one set. Whenever it is nonzero the
    // first keyword of each set is the TYPE keyword.
    std::int32_t typeSets;
    std::int32_t secondValueOffset;  // position of the command's second value area
    std::int32_t reserved68;
    std::int32_t parentClass;
    std::int32_t requiredParentClass;
    std::int32_t reserved80[3];
    std::int32_t keywordSets;  // the key file's keyword sets code
};
static_assert(sizeof(VexlCommandRecord) == 96);

// A keyword: the key file's 64-byte keyword entry; its 11th word (offset 40)
// holds the keyword's value offset.
struct VexlKeywordRecord {
    char name[16];  // blank-padded; a first "*" marks a keyword never written
    char shortName[8];
    std::int32_t units;
    std::int32_t type;       // type code; above 10 a list
    std::int32_t arraySize;  // elements; for a literal (type 4) its words
    // The per-type attribute: the symbol type of a symbolic keyword, the
    // words per text of a literal keyword (type 4).
    std::int32_t symbolType;
    // Value offset: where the keyword's first status (and value) word lies in
    // a row, counted like the other keywords of its set. A keyword that
    // shares storage with the keyword before it has an offset not above it.
    std::int32_t valueIndex;
    float minValue;  // both 0: no range (read through VexlExpGetKeywordMin/MaxValue)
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
// The first kGeometrySlots words of every component block (value base + slot,
// before its status row) are the geometry slots: positions of vertex lists (a
// count, then x, y, z floats per vertex) or of light reference points (x, y, z
// and a fourth value); 0 when none. Commands 90 and 91 keep a reference in
// the first word of their blocks.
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
// 68 bytes: the name, the type, then the value in the same place for both
// types: a 4-byte float for type 1, else 32 characters (blank-padded).
struct VexlParameterRecord {
    char name[32];      // blank-padded
    std::int32_t type;  // 1 number, else text
    union {
        float value;
        char text[32];
    };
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

// Arguments named aN are passed as the callers give them and not otherwise
// used by the callers; a real compiler library gives them its own meaning.
extern "C" {

// The shared structure, null before the compiler data exist.
VexlStruct* GetVexlStruct();
// Nonzero while compiler data are loaded.
int VexlDataValid();

// Fills buffer with the value (keyword > 0: one element, or every element for
// element -1; texts NUL-terminated) or the name (keyword 0) of a component:
// (command, keyword number, buffer, reference, element, 0, -1, -1, -1, 0, 2).
// Answers the data status, 0 when absent.
int CantrelRetrieveData(int command, int keyword, void* buffer, int reference, int element, int a6, int a7, int a8,
                        int a9, int a10, int a11);
// Stores one element's words with a data status: (command, keyword, value,
// reference, 0, status, element, 0, 0, 1, 0, 0, 1, 1, 1). Nonzero when stored.
int CantrelSetData(int command, int keyword, const void* value, int reference, int a5, int status, int element, int a8,
                   int a9, int a10, int a11, int a12, int a13, int a14, int a15);
// The default of a keyword for a TYPE value: (0, command, keyword, value out,
// element, TYPE value). Answers its data status, 0 when none.
int VexlExpRetrieveDefault(int a1, int command, int keyword, void* value, int element, int typeValue);
// (command, keyword, value out, element, TYPE value, a6, a7): as VexlExpRetrieveDefault.
int CantrelRetrieveDefault(int command, int keyword, void* value, int element, int typeValue, int a6, int a7);
// The data status of one element (element -1: element 0) of a component:
// (command, keyword, element, reference, 0).
int CantrelGetVexlDataType(int command, int keyword, int element, int reference, int a5);
// The same without the fifth argument: (command, keyword, element, reference).
int VexlExpGetVexlDataType(int command, int keyword, int element, int reference);
// Sets the data status of one element: (command, keyword, element, reference,
// status). Nonzero when set.
int VexlExpSetVexlDataType(int command, int keyword, int element, int reference, int status);
// The symbol index of a component: (command, reference (-1: the active
// component), 0, -1, -1, -1); 0 when it has none.
int VexlComRefToSymbolIndex(int command, int reference, int a3, int a4, int a5, int a6);
// Elements of a keyword: its array size; texts for a literal keyword.
int VexlExpGetNumArrayElems(int keyword);
// Nonzero when the library file is to be copied into the library-entry table.
int CantrelInitLibFileIfNew(const char* path);
// A component's reference: mode 0 takes the 1-based occurrence in its command,
// any other mode a reference; 0 or less when there is none.
int CantrelGetReferenceIndex(int command, int occurrenceOrReference, int mode);
// The command's component named by a symbol, 0 when none.
int VexlExpGetRefFromComAndSym(int command, int symbolIndex);
// Copies the symbol's name (trailing blanks cut, at most 32 characters and a
// NUL); 0 when there is no such symbol.
int VexlExpSymbolIndexToName(int symbolIndex, char* buffer);
// The index of the symbol of that name (trailing blanks ignored) and symbol
// type (-1: any), 0 when none.
int VexlExpSymbolNameToIndex(const char* name, int symbolType);
// The index of the first symbol with that value in that symbol type, 0 when none.
int VexlExpSymbolValueAndTypeToIndex(int value, int symbolType);
// The keyword's type code (above 10: a list), 0 for no such keyword.
int VexlExpGetKeywordType(int keyword);
// The keyword's range; both 0: none.
float VexlExpGetKeywordMinValue(int keyword);
float VexlExpGetKeywordMaxValue(int keyword);
// (command, keyword, reference, element, c, b, mode). Mode 0: the keyword's
// element count (a list's capacity); 1: the number of elements defined;
// 2: the position in the value words of the component's value slot.
int VexlArrayOrListMaxOrNumDefined(int command, int keyword, int reference, int element, int c, int b, int mode);
// The compiler's user-symbol test: (command, reference (-1: the active
// component), 0, -1, -1, -1); 1 when the component has a name of the
// command's symbol type that the input gave.
int VexlExpIsVexlUserSymbol(int command, int reference, int a3, int a4, int a5, int a6);
// Recomputes a component's geometry: (command, reference, 0). Nonzero when done.
int VexlExpRecalcGeometryObject(int command, int reference, int a3);
// referenceFlags of the reference: 0 or 2 are sound.
int GetVexlRefErrorFlag(int reference);
// The symbol index of a reference's name, 0 when none.
int VexlExpGetSymbolIndexOfReference(int reference);
// The command whose references hold the reference, 0 when none.
int VexlExpGetCommandFromReference(int reference);
// The first command (not an alias) whose components carry the symbol type, 0 when none.
int VexlExpGetCommandFromSymbolType(int symbolType);
// The keyword's symbol type (its per-type attribute for symbolic keywords).
int VexlExpGetKeywordSymbolType(int keyword);
// Keywords per keyword set of the command.
int VexlExpGetNumKeywords(int command);
// The command's number of components, and its first reference (0: none).
int VexlExpGetCommandNumOccurences(int command);
int VexlExpGetFirstCommandReference(int command);
// A keyword's value offset, and its elements (texts for a literal keyword).
int VexlExpGetKeywordValueIndex(int keyword);
int VexlExpGetKeywordValueLength(int keyword);
// Nonzero for the keyword type codes whose values are symbol indices and
// that are no alternative form: 2, 3, 8, 10, 12, 13, 18.
int VexlExpKeyTypeNonAltSymbolic(int keywordType);
// The subtype values of a keyword (the TYPE values of the components it may
// name): copies at most capacity of them into values and answers how many
// the keyword has, 0 when none.
int VexlGetSubtypeValues(int keyword, int* values, int capacity);
// After a deletion: drops the dependencies of the deleted component's symbol,
// resets the command's active component, then evaluates every dependency
// again: (0, 0, 0, 1).
int VexlExpRemoveDepListBySymbol(int symbolIndex);
int ResetActiveVexlReferenceFollowingDeletion(int command, int reference);
int VexlExpEvalAllDependencies(int a1, int a2, int a3, int a4);
// The first keyword of the component's keyword set (chosen by its TYPE).
int VexlExpGetFirstKeyword(int command, int reference);
// A keyword of the first set moved into the component's keyword set.
int VexlExpGetTypeOffsetKeywordIndex(int command, int keyword, int reference);
// 2 for the reserved value ("undefined"), else 0.
int IsVexlReservedValue(const void* value);

// The compiler's reference list: emptied, added to, read by 0-based place
// (0 outside the list).
void Cantrel_ClearReferenceList();
// The 0-based place the reference took, negative when the list is full.
int Cantrel_AddToReferenceList(int reference);
int Cantrel_GetReferenceInList(int place);

// The keyword number of the command's TYPE keyword, 0 when it has none.
int VexlExpGetTypeCommandKeywordIdx(int command);
// The symbol type of the command's components' names, 0 when they have none.
int VexlExpGetSymbolTypeOfCommand(int command);
// The symbol's value (a code word's value, a component's reference), 0 when none.
int VexlExpSymbolIndexToValue(int symbolIndex);
// Nonzero when a component of that name exists (command -1: any command).
int VexlExpIsDuplicateUName(const char* name, int command);

// The recorded modifications: a count, one further word, then records of
// seven words (command, keyword, reference, element, three more); null when none.
int* VexlExpGetVexlMods();
// Records a modification (reference, keyword, command, element, status, a6,
// a7); the record holds command, keyword, reference, element, status, a6, a7.
int VexlExpAddVexlMod(int reference, int keyword, int command, int element, int status, int a6, int a7);
// Nonzero when the command takes part in the second default phase.
int VexlExpCommandRequiresPhase2Default(int command);
// Stores a component's default values (compare 0) or compares them with the
// stored ones (compare 1).
int VexlExpStoreOrCompareVexlDefaultValues(int command, int reference, int compare);
// Gives a component's undefined values their defaults for a phase (1 or 2).
int VexlExpDefaultFillObject(int command, int reference, int phase);

// 0..2.
int Cantrel_GetSimvraVersion();
// 1 metric, 0 English.
int VexlExpGetInputUnitsType();
int VexlExpGetOutputUnitsType();
// The expression text of a value into a 4,096-character buffer: (command,
// keyword, element, reference, buffer, a6, a7); components pass reference
// position + 1 and -1, -1, defaults reference 0 and 8, type set + 1. Its
// length, 0 when none.
int CantrelGetExpressionText(int command, int keyword, int element, int reference, char* buffer, int a6, int a7);

}  // extern "C"
