#pragma once
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard-converter/core/VexlWriter.h"

// One command of the input file while it is written: the header goes out
// when the scope opens, the terminator when it ends, and every keyword written
// through it leaves out the keywords the command excludes (those a library
// entry already gives). Writers take a VexlCommand& to add to a command
// another writer opened.
//
// Each keyword method answers false when the command excludes the keyword
// (or there is no value to write) and nothing was written; a value the
// writer core refuses is reported and counts as written.
class VexlCommand {
public:
    // "\"name\" = COMMAND", or the command alone for a null name.
    VexlCommand(CVexlOutputFile& file, const char* command, const char* name,
                const ExcludedKeywords* excluded = nullptr);
    VexlCommand(CVexlOutputFile& file, const char* command, const std::string& name,
                const ExcludedKeywords* excluded = nullptr)
        : VexlCommand(file, command, name.c_str(), excluded) {}
    // A command whose first line the caller wrote in a form of its own.
    struct HeaderWritten {};
    VexlCommand(CVexlOutputFile& file, HeaderWritten, const ExcludedKeywords* excluded = nullptr)
        : m_file(file), m_excluded(excluded) {}
    // Writes the terminator unless End() did, or an exception is passing:
    // a command cut short is never closed as if it were whole. A failed write
    // of the terminator throws as any write does.
    ~VexlCommand() noexcept(false);
    VexlCommand(const VexlCommand&) = delete;
    VexlCommand& operator=(const VexlCommand&) = delete;

    // "   .." and an empty line; once.
    void End();

    CVexlOutputFile& File() const { return m_file; }
    ConversionContext& Context() const { return m_file.Context(); }
    const ExcludedKeywords* Excluded() const { return m_excluded; }
    // From here on these keywords are left out (null: none).
    void Exclude(const ExcludedKeywords* excluded) { m_excluded = excluded; }
    bool IsExcluded(const char* keyword) const { return IsKeywordExcluded(m_excluded, keyword); }

    bool Number(const char* keyword, float value) { return Ok(WriteNumericKeyword(m_file, keyword, value, m_excluded)); }
    // Nothing for no value.
    bool Number(const char* keyword, std::optional<float> value) {
        return value && Number(keyword, *value);
    }
    // A bare symbol; nothing for a null one.
    bool Symbol(const char* keyword, const char* value) {
        return value && Ok(WriteSymbolKeyword(m_file, keyword, value, m_excluded));
    }
    bool Symbol(const char* keyword, const std::string& value) { return Symbol(keyword, value.c_str()); }
    // A database text written bare: left out and reported unless it is one
    // word (see IsSingleWord).
    bool CheckedSymbol(const char* keyword, const std::string& value) {
        return Ok(WriteCheckedSymbolKeyword(m_file, keyword, value, m_excluded));
    }
    // In double quotes.
    bool Quoted(const char* keyword, const std::string& value) { return Text(keyword, value.c_str(), 2); }
    // quoting 1: *value*; 2: "value"; other: bare.
    bool Text(const char* keyword, const char* value, int quoting) {
        return Ok(WriteStringKeyword(m_file, keyword, value, quoting, m_excluded));
    }
    // A component the keyword names, quoted, when the file defines it by now;
    // otherwise left out, the name reported once (see DefinedName).
    bool Reference(const char* keyword, const std::string& name);
    // A schedule by the name it is written under (see
    // ConversionContext::ScheduleAlias), quoted; nothing for none. For a name
    // the user gives, which may come from an include file.
    bool Schedule(const char* keyword, const std::string& name);
    // A schedule the conversion wrote, by that name, when the file defines it
    // by now (see Reference).
    bool ScheduleReference(const char* keyword, const std::string& name);
    bool NumberList(const char* keyword, const float* values, int count, int repeat, int rounding,
                    float defaultValue = kNoListDefault) {
        return Ok(WriteNumericListKeyword(m_file, keyword, values, count, repeat, rounding, defaultValue, m_excluded));
    }
    bool IntList(const char* keyword, const int* values, int count) {
        return Ok(WriteIntListKeyword(m_file, keyword, values, count, m_excluded));
    }
    bool StringList(const char* keyword, const char* const* values, int count, int repeatMode) {
        return Ok(WriteStringListKeyword(m_file, keyword, values, count, repeatMode, m_excluded));
    }
    bool StringList(const char* keyword, const std::vector<std::string>& values, int count, int repeatMode,
                    const char* defaultText = nullptr) {
        return Ok(WriteCStringListKeyword(m_file, keyword, values, count, repeatMode, m_excluded, defaultText));
    }
    bool SymbolList(const char* keyword, const std::vector<std::string>& values, int count) {
        return Ok(WriteSymbolListKeyword(m_file, keyword, values, count, m_excluded));
    }
    void LibraryEntry(const char* entryName, int quoting) {
        WriteLibraryEntryKeyword(m_file, entryName, quoting, m_excluded);
    }
    // One POLYGON vertex; false when a coordinate was refused.
    bool Vertex(int number, double x, double y) { return WritePolygonVertex(m_file, number, x, y) != 0; }

private:
    static bool Ok(int result) { return result == 0; }

    CVexlOutputFile& m_file;
    const ExcludedKeywords* m_excluded;
    bool m_ended = false;
    int m_exceptionsAtOpen = std::uncaught_exceptions();
};
