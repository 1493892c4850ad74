#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/InputTextFile.h"
#include "wizard-converter/core/ConversionMessages.h"
#include "wizard-converter/core/DelimitedText.h"
#include "wizard-converter/core/NameBook.h"

// The writer core: every command of the input file is written through these
// routines, which fix the layout (keyword column, wrapping before column 78,
// "&D" markers) and report problems through the conversion's message channel.

class ConversionContext;

// The input file being written, with the message channel and the context of
// the conversion that writes it: the keyword writers report what they refuse
// or mend there, and the writers find there what the conversion wrote before.
class CVexlOutputFile : public CInputTextFile, public ConversionMessages {
public:
    CVexlOutputFile(ConversionContext& context, int appendMessages, std::string& messageText)
        : ConversionMessages{appendMessages, messageText}, m_Context(context) {}

    ConversionContext& Context() const { return m_Context; }

    // Where the writers put a line together before they write it, and a
    // cleaned value that differs from its text.
    std::string m_strLine;
    std::string m_strScratch;
    // Finds a name by std::string_view, without a string made per header.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The component names given out in this file: by NameComponent before
    // the command is written, or by the command's header.
    struct ComponentName {
        bool written = false;
    };
    NameBook<ComponentName> m_ComponentNames;
    // Names longer than 32 characters, cleaned, and the names written for
    // them: a quoted reference by the long name is written as the name the
    // component was given (looked up, never made again).
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> m_CutNames;
    // Texts whose cleaning was reported: each is said once per file, however
    // often it is referred to.
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_ReportedTexts;
    // Files the conversion copied into the project folder where none stood;
    // a conversion that stops removes them with its input file.
    std::vector<std::string> m_CopiedFiles;
    // Names a keyword was kept from naming, each reported once.
    std::set<std::string> m_UndefinedNamesReported;

private:
    ConversionContext& m_Context;
};

// Keywords a caller does not want written; null or empty excludes none.
using ExcludedKeywords = std::vector<std::string>;

constexpr int kMaxComponentNameLength = 32;
// No element of a list ends past this column; continuation lines start with
// kListIndent blanks.
constexpr int kMaxLineColumn = 78;
constexpr int kListIndent = 23;
// A numeric list default that means "no default".
constexpr float kNoListDefault = -999999.0f;

// A keyword's text cleaned by that rule for a writer that lays out its own
// line; what was cleaned is reported once.
std::string CleanKeywordText(CVexlOutputFile& file, const char* keyword, std::string_view text, char delimiter);

// Names one component of the file: answers the name to write it under and
// to refer to it by. A cleaned name of at most 32 characters not yet given
// out is kept as it is; a longer one is cut to 32, and one already given out
// is cut to leave room for "~2", "~3", ... (the first free). Each renaming
// and each cleaning is reported once as a warning.
std::string NameComponent(CVexlOutputFile& file, const char* command, std::string_view wanted);

// The first line of a command: "\"name\" = COMMAND", or the command alone.
// A name that NameComponent did not give out is named here by the same rule;
// a caller that refers to its component names it with NameComponent first.
int WriteComponentHeader(CVexlOutputFile& file, const char* command, const char* name);
// "   .." and an empty line.
int WriteCommandTerminator(CVexlOutputFile& file);
// An empty line and a three-line comment banner naming the wizard component.
void WriteComponentBanner(CVexlOutputFile& file, const char* command, const char* wizardKind, const char* name);

// The keyword writers return nonzero when the keyword is excluded and nothing
// was written.
// One vertex line of a POLYGON, "   V%d = ( %8.2f, %8.2f )", the coordinates
// narrowed to single precision as the engine reads them. A coordinate that is
// not a finite number there is refused like a keyword's value: reported, the
// line not written; 0 then, else 1.
int WritePolygonVertex(CVexlOutputFile& file, int number, double x, double y);
int WriteNumericKeyword(CVexlOutputFile& file, const char* keyword, float value,
                        const ExcludedKeywords* excluded = nullptr);
// A value that may be absent: nothing is written for none (1).
int WriteNumericKeyword(CVexlOutputFile& file, const char* keyword, std::optional<float> value,
                        const ExcludedKeywords* excluded = nullptr);
// repeat nonzero: a value equal to the one before is "&D"; rounding 0..5
// decimals, any other none; a value equal to defaultValue is "&D" unless the
// default is kNoListDefault.
int WriteNumericListKeyword(CVexlOutputFile& file, const char* keyword, const float* values, int count, int repeat,
                            int rounding, float defaultValue, const ExcludedKeywords* excluded);
int WriteIntListKeyword(CVexlOutputFile& file, const char* keyword, const int* values, int count,
                        const ExcludedKeywords* excluded);
// mode 1: "&D" for a text equal to the one before; mode 2: equal to the first
// (positions 6 and 7: to the one before); other modes: every text quoted.
int WriteStringListKeyword(CVexlOutputFile& file, const char* keyword, const char* const* values, int count,
                           int repeatMode, const ExcludedKeywords* excluded);
// As above; a text equal to defaultText (when given) is always "&D".
int WriteCStringListKeyword(CVexlOutputFile& file, const char* keyword, const std::vector<std::string>& values,
                            int count, int repeatMode, const ExcludedKeywords* excluded, const char* defaultText);
int WriteSymbolListKeyword(CVexlOutputFile& file, const char* keyword, const std::vector<std::string>& values,
                           int count, const ExcludedKeywords* excluded);
// quoting 1: *value*; 2: "value"; other: bare.
int WriteStringKeyword(CVexlOutputFile& file, const char* keyword, const char* value, int quoting,
                       const ExcludedKeywords* excluded);
// The same in double quotes.
inline int WriteQuotedKeyword(CVexlOutputFile& file, const char* keyword, const std::string& value,
                              const ExcludedKeywords* excluded = nullptr) {
    return WriteStringKeyword(file, keyword, value.c_str(), 2, excluded);
}
// The one form of a command's reference to a library entry, with no equals
// sign: "   LIBRARY-ENTRY " and the name, quoting 1 between asterisks, 2 in
// double quotes, other bare. Nothing when the keyword is excluded.
void WriteLibraryEntryKeyword(CVexlOutputFile& file, const char* entryName, int quoting,
                              const ExcludedKeywords* excluded);
int WriteSymbolKeyword(CVexlOutputFile& file, const char* keyword, const char* value,
                       const ExcludedKeywords* excluded = nullptr);
// Database texts written bare must be one word: no blank, quote or control
// character and no ".." that would end the command.
bool IsSingleWord(std::string_view text);
// A database text written bare when it is one word; otherwise reported and
// left out (nonzero).
int WriteCheckedSymbolKeyword(CVexlOutputFile& file, const char* keyword, const std::string& text,
                              const ExcludedKeywords* excluded = nullptr);

// PARAMETER commands; nothing is written for an empty name (or value).
void WriteStringParameter(CVexlOutputFile& file, const char* name, const char* value);
void WriteNumericParameter(CVexlOutputFile& file, const char* name, float value);

// The keyword, cut before a "[" that is not its first character, is in the list.
bool IsKeywordExcluded(const ExcludedKeywords* excluded, const char* keyword);
bool IsStringInArray(const std::vector<std::string>& array, const char* text);

// Whether the file defines a component of that name by now.
bool IsNameDefined(CVexlOutputFile& file, const std::string& name);

// The name a keyword refers to, when the file defines a component of that
// name by now; otherwise empty, and the keyword is to be left out: the first
// time a name is missed it is reported, naming the keyword.
std::string DefinedName(CVexlOutputFile& file, const std::string& name, const char* keyword);
