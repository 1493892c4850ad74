#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/InputTextFile.h"

// The writer core: every command of the input file is written through these
// routines, which fix the layout (keyword column, wrapping before column 78,
// "&D" markers) and report problems through the conversion's message channel.

// The input file being written, with the message channel of the conversion
// that writes it: the keyword writers report what they refuse or mend there.
class CVexlOutputFile : public CInputTextFile {
public:
    CVexlOutputFile(int appendMessages, std::string& messageText)
        : m_nAppendMessages(appendMessages), m_strMessageText(messageText) {}

    int m_nAppendMessages;
    std::string& m_strMessageText;
    // Where the writers put a line together before they write it.
    std::string m_strLine;
    // Finds a name by std::string_view, without a string made per header.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Component names written to this file; true once a second use was
    // reported.
    std::unordered_map<std::string, bool, NameHash, std::equal_to<>> m_WrittenComponentNames;
    // Files the conversion copied into the project folder where none stood;
    // a conversion that stops removes them with its input file.
    std::vector<std::string> m_CopiedFiles;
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

// Appended to messageText (append nonzero) under the conversion heading, each
// message and each of its lines on a new line indented 23 blanks; with append
// 0 shown at once in a message box.
void ReportConversionMessage(int appendMessages, std::string& messageText, const std::string& message);

// The first line of a command: "\"name\" = COMMAND", or the command alone.
int WriteComponentHeader(CVexlOutputFile& file, const char* command, const char* name, int appendMessages,
                         std::string& messageText);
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
int WriteNumericKeyword(CVexlOutputFile& file, const char* keyword, float value, const ExcludedKeywords* excluded);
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
// The one form of a command's reference to a library entry, with no equals
// sign: "   LIBRARY-ENTRY " and the name, quoting 1 between asterisks, 2 in
// double quotes, other bare. Nothing when the keyword is excluded.
void WriteLibraryEntryKeyword(CVexlOutputFile& file, const char* entryName, int quoting,
                              const ExcludedKeywords* excluded);
int WriteSymbolKeyword(CVexlOutputFile& file, const char* keyword, const char* value, const ExcludedKeywords* excluded);

// PARAMETER commands; nothing is written for an empty name (or value).
void WriteStringParameter(CVexlOutputFile& file, const char* name, const char* value);
void WriteNumericParameter(CVexlOutputFile& file, const char* name, float value);

// The keyword, cut before a "[" that is not its first character, is in the list.
bool IsKeywordExcluded(const ExcludedKeywords* excluded, const char* keyword);
bool IsStringInArray(const std::vector<std::string>& array, const char* text);
