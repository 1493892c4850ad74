// Database ids and the value-access exports: every value is read and written
// through the compiler library, keyword positions come from the keyword reader.
#include <climits>
#include <cmath>
#include <cstring>

#include "keyword-reader/Pallit.h"
#include "language-extension/KeywordTypes.h"
#include "language-extension/CompilerLayout.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/ValueBuffer.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/StringUtil.h"

using tolvane::TheApp;

namespace {

// An id is command * 10^10 + relative keyword * 10^4 + element, which leaves six digits for the
// keyword and four for the element. Command 5, keyword 12, element 3 gives 50000120003.
constexpr std::int64_t kCommandFactor = 10000000000LL, kKeywordFactor = 10000;
// Relative keywords from 1 to kMaxRelative are real keywords of the command. 0 and the numbers
// above it have special meanings and pass through the conversions unchanged.
constexpr int kMaxRelative = 999987, kWhole = 9999, kParameterCommand = 28;
constexpr int kParamValue = 999991, kParamType = 999992, kUnits = 999994, kParent = 999998;
// Status reported for names and parameter values, whose own retrieval status is not handed on.
constexpr int kUserStatus = 5;

// The parts of an id. relative counts from the command's first keyword, so it must go through
// PositionOf before it can index the keyword table.
struct Dbid {
    int command;
    int relative;
    int element;  // 9999: the whole array
};

// Takes the digits apart without checking them: 50000120003 gives command 5, rest 120003, keyword
// 12 and element 3. Callers have to test the command themselves.
Dbid Split(std::int64_t dbid) {
    const std::int64_t rest = dbid % kCommandFactor;
    return {static_cast<int>(dbid / kCommandFactor), static_cast<int>(rest / kKeywordFactor),
            static_cast<int>(rest % kKeywordFactor)};
}

// Turns a relative keyword into its table position: if the command's keywords begin at 101,
// relative 12 is position 112. The keyword reader counts commands from 0, hence the minus one.
int PositionOf(int command, int relative) {
    return relative >= 1 && relative <= kMaxRelative ? relative + PlkGetFirstKeywordIdx(command - 1, 1) - 1 : relative;
}

// The inverse of PositionOf: with the first keyword at 101, position 112 becomes 12 again.
int RelativeOf(int command, int position) {
    return position >= 1 && position <= kMaxRelative ? position - PlkGetFirstKeywordIdx(command - 1, 1) + 1 : position;
}

// A single read or write needs one element, so the whole array stands for its first.
int ElementOf(const Dbid& d) { return d.element == kWhole ? 0 : d.element; }

bool ValidCommand(int command) {
    const VexlStruct* vs = TheApp().vexl;
    return vs && command >= 1 && command <= vs->numCommands;
}

using tolvane::IsNumeric;
using tolvane::IsSymbolic;

// One raw value, which may be a float, a symbol index or text; the keyword's type decides how to
// read it. The float is copied out bytewise because reading the integer through a float pointer
// would be undefined. The text may lack a terminator, so its readers limit the length.
struct ValueBuffer {
    std::int32_t words[tolvane::kValueWords] = {};
    float AsFloat() const {
        float f;
        std::memcpy(&f, words, 4);
        return f;
    }
    const char* Text() const { return reinterpret_cast<const char*>(words); }
};

// Characters a text keyword holds; -1 when it is not a keyword of the table.
// Characters of one text of a literal keyword: four a word.
int TextLength(int position) {
    const VexlStruct* vs = TheApp().vexl;
    if (!vs || position < 1 || position > vs->numKeywords) return -1;
    // Eight words per text make 32 characters. Callers raise the -1 of an unknown keyword to 0 and
    // so get an empty text.
    return 4 * std::max(0, tolvane::WordsPerText(vs->keywords[position - 1]));
}

// The compiler's retrieval of one element; its data status.
int Read(const Dbid& d, int reference, ValueBuffer& b) {
    if (!ValidCommand(d.command)) return 0;
    const int position = PositionOf(d.command, d.relative);
    // The size check applies to keywords of the table; 0 and the special numbers have no entry
    // there and go straight to the compiler.
    if (position >= 1 && position <= TheApp().vexl->numKeywords && !tolvane::ValueFits(position, false)) return 0;
    // Cleared first, so that a buffer used before does not show old content if the retrieval
    // writes nothing.
    b = ValueBuffer{};
    return CantrelRetrieveData(d.command, position, b.words, reference, ElementOf(d), 0, -1, -1, -1, 0, 2);
}

// Type -1 asks for the type from the compiler; any other type is used as given.
int TypeOf(const Dbid& d, int type) {
    return type == -1 ? VexlExpGetKeywordType(PositionOf(d.command, d.relative)) : type;
}

struct TypedValue {
    ValueBuffer buffer;
    int status = 0;
    bool reserved = false;
    int type = 0;
};

// One element read with its reserved flag (stored when asked) and its type.
bool ReadTyped(std::int64_t dbid, int reference, int type, int* reserved, TypedValue& t) {
    const Dbid d = Split(dbid);
    t.status = Read(d, reference, t.buffer);
    // Status 0 means there is no value. The caller's reserved flag is then left as it was.
    if (t.status == 0) return false;
    t.reserved = IsVexlReservedValue(t.buffer.words) != 0;
    if (reserved) *reserved = t.reserved ? 1 : 0;
    t.type = TypeOf(d, type);
    return true;
}

// The target needs room for max + 1 characters. The source may lack a terminator within max, so
// its length is measured with a bound.
void CopyText(const char* from, size_t max, char* to) {
    const size_t n = strnlen(from, max);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

extern "C" {

std::int64_t VexlExt_ComKeyArrToDBID(int command, int keyword, int element) {
    if (element < 0) element = kWhole;
    // The factor is 64-bit, so the product is too; in 32 bits it would overflow from command 1 on.
    // A negative element has become 9999, the whole array, by now.
    return command * kCommandFactor + RelativeOf(command, keyword) * kKeywordFactor + element;
}

int VexlExt_DBIDToCommand(std::int64_t dbid) { return static_cast<int>(dbid / kCommandFactor); }

int VexlExt_DBIDToKeyword(std::int64_t dbid) {
    const Dbid d = Split(dbid);
    return PositionOf(d.command, d.relative);
}

int VexlExt_DBIDToArray(std::int64_t dbid, int defaultElement) {
    const int element = Split(dbid).element;
    return element == kWhole ? defaultElement : element;
}

// Keeps the command and element and replaces the keyword, which is passed as a table position, not
// as a relative number.
std::int64_t VexlExt_UpdateDBIDWithKeyword(std::int64_t dbid, int keyword) {
    const Dbid d = Split(dbid);
    return d.command * kCommandFactor + RelativeOf(d.command, keyword) * kKeywordFactor + d.element;
}

int VexlExt_DBIDIsTypeKeyword(std::int64_t dbid) {
    const Dbid d = Split(dbid);
    if (!ValidCommand(d.command)) return 0;
    const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(d.command);
    // The test for nonzero matters: the name of a component has relative keyword 0, which would
    // otherwise equal the 0 of a command without a TYPE keyword.
    return typeKeyword != 0 && typeKeyword == PositionOf(d.command, d.relative) ? 1 : 0;
}

int VexlRetrieveData(int a1, int a2, void* a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11) {
    return CantrelRetrieveData(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

int VexlSetData(int a1, int a2, const void* a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11,
                int a12, int a13, int a14, int a15) {
    // Counted before the call and whatever its result, so a failed write also counts as an edit.
    ++TheApp().compilerEdits;
    return CantrelSetData(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15);
}

int VexlRetrieveDefault(int a1, int a2, void* a3, int a4, int a5, int a6, int a7) {
    return CantrelRetrieveDefault(a1, a2, a3, a4, a5, a6, a7);
}

int VexlExt_IsVexlUserSymbol(int a1, int a2, int a3, int a4, int a5, int a6) {
    return VexlExpIsVexlUserSymbol(a1, a2, a3, a4, a5, a6);
}

int VexlExt_ArrayOrListMaxOrNumDefined(int command, int keyword, int a, int b, int mode, int reference, int c) {
    // The arguments change places here: reference moves up to third, and c goes before b.
    return VexlArrayOrListMaxOrNumDefined(command, keyword, reference, a, c, b, mode);
}

int VexlExt_RecalcGeometryObject(int a1, int a2, int a3) {
    ++TheApp().compilerEdits;
    return VexlExpRecalcGeometryObject(a1, a2, a3);
}

int VexlExt_GetFirstKeyword(int command, int index, int x) {
    // The compiler expects a reference, so the command's index is converted first.
    return VexlExpGetFirstKeyword(command, CantrelGetReferenceIndex(command, index, x));
}

int VexlExt_GetCommandTypeOffsetKeywordIndex(int command, int keyword, int index, int x) {
    return VexlExpGetTypeOffsetKeywordIndex(command, keyword, CantrelGetReferenceIndex(command, index, x));
}

const char* VexlExt_GetComponentName(int command, int reference) {
    // Shared by all calls: the next one overwrites the name, so a caller who needs it longer must
    // copy it. It holds 32 characters and the terminator.
    static char name[33];
    if (!ValidCommand(command)) return nullptr;
    ValueBuffer b;
    if (CantrelRetrieveData(command, 0, b.words, reference, 0, 0, -1, -1, -1, 0, 2) <= 0) return nullptr;
    CopyText(b.Text(), 32, name);
    return name;
}

int VexlExt_RetrieveFloat(std::int64_t dbid, float* value, int* reserved, int reference, int type) {
    TypedValue t;
    if (!ReadTyped(dbid, reference, type, reserved, t)) return 0;
    float v = 0;
    // A number is passed on even when reserved, so the caller has to look at the flag. A reserved
    // symbol gives 0, because its word is no symbol index to look up. Other types also give 0, but
    // with their status.
    if (IsNumeric(t.type))
        v = t.buffer.AsFloat();
    else if (IsSymbolic(t.type) && !t.reserved)
        v = static_cast<float>(VexlExpSymbolIndexToValue(t.buffer.words[0]));
    if (value) *value = v;
    return t.status;
}

int VexlExt_RetrieveLong(std::int64_t dbid, int* value, int* reserved, int reference, int type, int symbolIndex) {
    TypedValue t;
    if (!ReadTyped(dbid, reference, type, reserved, t)) return 0;
    int v = 0;
    if (IsNumeric(t.type)) {
        const float f = t.buffer.AsFloat();
        // Converting a float outside the int range is undefined, so such values, infinities and
        // NaN become 0. The bound is the largest float below 2^31. Others are cut toward zero: 3.9
        // gives 3.
        v = std::isfinite(f) && std::fabs(f) < 2147483520.0f ? static_cast<int>(f) : 0;
    } else if (IsSymbolic(t.type) && !t.reserved) {
        // With symbolIndex set, the caller gets the index itself instead of the value behind it.
        v = symbolIndex ? t.buffer.words[0] : VexlExpSymbolIndexToValue(t.buffer.words[0]);
    }
    if (value) *value = v;
    return t.status;
}

int VexlExt_RetrieveLiteral(std::int64_t dbid, char* text, int* reserved, int reference, int type) {
    const Dbid d = Split(dbid);
    if (!text) return 0;
    // Emptied before any check, so the caller has a valid string on the failures that follow. The
    // buffer must hold the keyword's full text plus a terminator, 33 characters for a component
    // name.
    text[0] = '\0';
    if (reserved) *reserved = 0;
    if (!ValidCommand(d.command)) return 0;
    // Keyword 0 stands for names: elements 0, 2 and 9999 give the component's name, 8 the
    // command's name without its trailing blanks. Other elements leave the text empty.
    if (d.relative == 0) {
        ValueBuffer b;
        if (d.element == 0 || d.element == 2 || d.element == kWhole) {
            if (CantrelRetrieveData(d.command, 0, b.words, reference, 0, 0, -1, -1, -1, 0, 2) > 0)
                CopyText(b.Text(), 32, text);
        } else if (d.element == 8) {
            const VexlCommandRecord& c = TheApp().vexl->commands[d.command - 1];
            const std::string name = plat::TrimRight(std::string(c.name, strnlen(c.name, sizeof c.name)));
            CopyText(name.c_str(), sizeof c.name, text);
        }
        // An empty name counts as undefined.
        return text[0] ? kUserStatus : 0;
    }
    if (TypeOf(d, type) != 4) return 0;
    ValueBuffer b;
    const int status = Read(d, reference, b);
    if (status == 0) return 0;
    if (reserved) *reserved = IsVexlReservedValue(b.words) ? 1 : 0;
    const int length = TextLength(PositionOf(d.command, d.relative));
    CopyText(b.Text(), static_cast<size_t>(std::max(length, 0)), text);
    return status;
}

int VexlExt_RetrieveAssignedComponentRef(std::int64_t dbid, int referencedCommand, int reference, int type) {
    const Dbid d = Split(dbid);
    if (referencedCommand <= 0 || !IsSymbolic(TypeOf(d, type))) return 0;
    ValueBuffer b;
    // Neither symbol 0 nor the reserved value names a component, so both stop here, before the
    // lookup.
    if (Read(d, reference, b) == 0 || b.words[0] == 0 || IsVexlReservedValue(b.words)) return 0;
    return VexlExpGetRefFromComAndSym(referencedCommand, b.words[0]);
}

int VexlExt_IsVexlReservedValue(std::int64_t dbid, int reference) {
    ValueBuffer b;
    // An undefined value gives 0, not 1; VexlExt_DataUndefinedOrReserved covers both cases.
    return Read(Split(dbid), reference, b) > 0 && IsVexlReservedValue(b.words) ? 1 : 0;
}

int VexlExt_GetDataStatus(std::int64_t dbid, int index) {
    const Dbid d = Split(dbid);
    if (!ValidCommand(d.command)) return 0;
    // The whole array is asked for as element -1 here, whereas Read would take element 0.
    return CantrelGetVexlDataType(d.command, PositionOf(d.command, d.relative), d.element == kWhole ? -1 : d.element,
                                  CantrelGetReferenceIndex(d.command, index, 0), 0);
}

// Undefined is settled first through the status; the value is then read just for the types that
// can be compared with the reserved value.
int VexlExt_DataUndefinedOrReserved(std::int64_t dbid, int index) {
    const Dbid d = Split(dbid);
    if (VexlExt_GetDataStatus(dbid, index) == 0) return 1;
    if (d.relative == kUnits) return 0;
    const int reference = CantrelGetReferenceIndex(d.command, index, 0);
    // The parameter value is no keyword of the table, so its type is set to 1, numeric, instead of
    // being looked up.
    const int type = d.command == kParameterCommand && d.relative == kParamValue ? 1 : TypeOf(d, -1);
    if (!IsNumeric(type) && !IsSymbolic(type) && type != 4) return 0;
    return VexlExt_IsVexlReservedValue(dbid, reference);
}

int VexlExt_RestoreDefault(std::int64_t dbid, int status, int reference) {
    const Dbid d = Split(dbid);
    if (!ValidCommand(d.command)) return 0;
    const float undefined = -99999.0f;
    ++TheApp().compilerEdits;
    // A nonzero result of the compiler becomes 1. For a whole array, element 0 is passed.
    return CantrelSetData(d.command, PositionOf(d.command, d.relative), &undefined, reference, 0, status, ElementOf(d),
                          0, 0, 1, 0, 0, 1, 1, 1) != 0
               ? 1
               : 0;
}

int VexlExt_RangeCheck(int keyword, float value, float* limit) {
    const int type = VexlExpGetKeywordType(keyword);
    const float minimum = VexlExpGetKeywordMinValue(keyword), maximum = VexlExpGetKeywordMaxValue(keyword);
    // Two limits that both round up to 0 mean no range, which also covers a minimum of -0.5 with a
    // maximum of 0. A maximum of 0.5 rounds up to 1 and is checked.
    if (std::ceil(minimum) == 0 && std::ceil(maximum) == 0) return 0;
    if (value < minimum) {
        if (limit) *limit = minimum;
        // Below the minimum gives 1, above the maximum 2; type 1 gives 3 and 4 instead. A value
        // equal to a limit passes, and so does NaN, for which both comparisons are false.
        return type == 1 ? 3 : 1;
    }
    if (value > maximum) {
        if (limit) *limit = maximum;
        return type == 1 ? 4 : 2;
    }
    return 0;
}

}  // extern "C"

int VexlExt_AppendComKeyString(std::int64_t dbid, std::string& text) {
    const Dbid d = Split(dbid);
    if (!ValidCommand(d.command)) return 0;
    const VexlStruct& vs = *TheApp().vexl;
    // Names are fixed fields that may lack a terminator: at most 16 characters are read and cut at
    // the first blank. Without a blank, find returns npos and the whole field stays.
    auto word = [](const char* field) {
        const std::string s(field, strnlen(field, 16));
        return s.substr(0, s.find(' '));
    };
    const VexlCommandRecord& c = vs.commands[d.command - 1];
    text += word(c.name) + ":";
    if (d.relative == 0) {
        text += "NAME";
    } else if (d.relative == kParent) {
        text += "PARENT";
    } else if (d.command != kParameterCommand) {
        const int position = PositionOf(d.command, d.relative);
        const int sets = c.typeSets < 0 ? -c.typeSets : 1;
        // A keyword outside the command's sets adds nothing, so the text ends after the colon, and
        // the result is still 1.
        if (position >= c.firstKeyword && position < c.firstKeyword + c.numKeywords * sets &&
            position <= vs.numKeywords) {
            const VexlKeywordRecord& k = vs.keywords[position - 1];
            text += word(k.name);
            const int element = ElementOf(d);
            // Shown counting from 1: element 2 becomes [3]. The whole array counts as element 0,
            // so an array reads [1] and a single value gets no index.
            if (element > 0 || k.arraySize > 1 || k.type >= 11) text += plat::Format("[%d]", element + 1);
        }
    } else if (d.relative == kParamType) {
        text += "TYPE";
    } else if (d.relative == kParamValue) {
        text += "VALUE";
    }
    return 1;
}

int VexlExt_RetrieveStringAndStatus(std::int64_t dbid, std::string& text, int* status, int* reserved, int type,
                                    int grouping, int decimals, int /*unused*/, int reference, int compilerNames,
                                    const char* defaultText) {
    text.clear();
    if (status) *status = 0;
    if (reserved) *reserved = 0;
    const Dbid d = Split(dbid);
    // Every failure ends with the default text and 0. The status and reserved flag keep what was
    // stored before it, so a caller can tell a reserved value from an undefined one.
    auto fail = [&] {
        text = defaultText ? defaultText : "";
        return 0;
    };
    if (!ValidCommand(d.command)) return fail();
    // For units the element field is not an array index but is passed on as the choice of unit.
    if (d.relative == kUnits) {
        const int found = VexlExt_SetUnitsString(d.element, text, Cantrel_GetSimvraVersion(),
                                                 VexlExpGetInputUnitsType());
        return found ? 1 : fail();
    }
    ValueBuffer b;
    if (d.command == kParameterCommand && d.relative == kParamValue) {
        if (CantrelRetrieveData(d.command, kParamValue, b.words, reference, 0, 0, -1, -1, -1, 0, 2) <= 0) return fail();
        // A parameter can hold text or a number, so its type is read as well: 0 is text, 1 a
        // number, and anything else is shown as unknown.
        ValueBuffer t;
        CantrelRetrieveData(d.command, kParamType, t.words, reference, 0, 0, -1, -1, -1, 0, 2);
        if (t.words[0] == 0)
            text = std::string(b.Text(), strnlen(b.Text(), sizeof b.words));
        else if (t.words[0] == 1)
            VexlExt_FloatToString(text, b.AsFloat(), decimals, grouping);
        else
            text = "unknown";
        if (status) *status = kUserStatus;
        return 1;
    }
    type = TypeOf(d, type);
    const int got = Read(d, reference, b);
    if (got == 0) return fail();
    const bool isReserved = IsVexlReservedValue(b.words) != 0;
    if (status) *status = got;
    if (reserved) *reserved = isReserved ? 1 : 0;
    if (IsNumeric(type)) {
        if (isReserved) return fail();
        const float v = b.AsFloat();
        // Decimals of -1 and -2 ask for a date, long or short, made from the value as a time in
        // seconds. Other negative numbers are raised to 0 decimals.
        if (decimals != -1 && decimals != -2) {
            VexlExt_FloatToString(text, v, std::max(decimals, 0), grouping);
        } else if (v > 0) {
            text = plat::FormatTime(decimals == -1 ? "%H:%M, %a, %b %d, %Y" : "%m/%d/%y", static_cast<time_t>(v));
        } else {
            // A time of 0 or less has no date to show, yet the call still succeeds.
            text = "undefined";
        }
        return 1;
    }
    if (IsSymbolic(type)) {
        if (isReserved) return fail();
        char name[33] = {};
        const int position = PositionOf(d.command, d.relative);
        const VexlStruct& vs = *TheApp().vexl;
        // A position outside the keyword table has no symbol type and is given 0.
        const int symbolType = position >= 1 && position <= vs.numKeywords ? vs.keywords[position - 1].symbolType : 0;
        // compilerNames chooses the compiler's own name for the symbol over the one from
        // Tolvane_GetSymbolString.
        const int ok = compilerNames ? VexlExpSymbolIndexToName(b.words[0], name)
                                     : Tolvane_GetSymbolString(b.words[0], symbolType, name);
        if (!ok) return fail();
        text = name;
        return 1;
    }
    if (type == 4) {
        const int length = TextLength(PositionOf(d.command, d.relative));
        // Stops at the terminator or at the keyword's length, whichever comes first. Unlike
        // numbers and symbols, a reserved text is returned as it is, with the flag set.
        text.assign(b.Text(), strnlen(b.Text(), static_cast<size_t>(std::max(length, 0))));
        return 1;
    }
    return fail();
}
