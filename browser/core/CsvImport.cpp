/*
 * Reads measures from a text file into the local rows of a Dataset. ImportMeasureFile skips blank
 * and comment lines and hands the others to MeasureRowFromLine, which picks a reader by each
 * column's type. The readers go through NextCsvField and share one position, so fields have to be
 * read in column order, each exactly once. A field that does not parse gets a default or null;
 * only surplus text behind the last column refuses a line.
 */
#include "browser/core/CsvImport.h"

#include "browser/core/ProgramSettings.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace mirvane {
namespace {

// Type OIDs that the import reads by their own rules.
constexpr Oid kBool = 16, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042,
              kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184;

bool IsBlank(char c) { return c == ' '; }

// The character at a 1-based position, '\0' behind the line.
char At(const std::string& line, size_t position) {
    // Position 0 and positions behind the line both give '\0', so callers can test a character
    // without checking the length first.
    return position >= 1 && position <= line.size() ? line[position - 1] : '\0';
}

}  // namespace

bool IsCsvCommentLine(const std::string& line) {
    size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    return line[i] == '!' || line[i] == '$' || line[i] == ';';
}

void NextCsvField(const std::string& line, size_t& position, std::string& field) {
    field.clear();
    // Steps over the comma on which the previous call stopped. For the line "a, b" ,7 with its
    // quotes, the first call starts at 1, gives a, b and stops on the comma at 8; the second gives
    // 7 and stops at 10, behind the line.
    if (At(line, position) == ',') ++position;
    while (IsBlank(At(line, position))) ++position;
    // Within quotes a comma is part of the text, and blanks behind the closing quote are skipped.
    // An unquoted field loses its leading blanks but keeps trailing ones.
    if (At(line, position) == '"') {
        ++position;
        while (position <= line.size() && line[position - 1] != '"') field += line[position++ - 1];
        if (At(line, position) == '"') ++position;
        while (IsBlank(At(line, position))) ++position;
        return;
    }
    while (position <= line.size() && line[position - 1] != ',') field += line[position++ - 1];
}

// Sets the error flag on failure but does not clear it, unlike the other typed readers, so the
// caller must start with false.
int NextCsvInt(const std::string& line, size_t& position, int defaultValue, bool& error) {
    std::string field;
    NextCsvField(line, position, field);
    auto v = ParseInt(field);
    if (!v) {
        error = true;
        return defaultValue;
    }
    return *v;
}

double NextCsvFloat(const std::string& line, size_t& position, bool& error, double defaultValue) {
    error = false;
    std::string field;
    NextCsvField(line, position, field);
    auto v = ParseNumber(field);
    if (!v) {
        error = true;
        return defaultValue;
    }
    return *v;
}

void NextCsvBool(const std::string& line, size_t& position, const std::string& defaultValue, std::string& value,
                 bool& error) {
    error = false;
    std::string field;
    NextCsvField(line, position, field);
    field = plat::ToUpper(field);
    if (field == "T" || field == "1" || field == "Y" || field == "TRUE" || field == "YES") {
        value = "TRUE";
    } else if (field == "F" || field == "0" || field == "N" || field == "FALSE" || field == "NO") {
        value = "FALSE";
    } else {
        // Reports an error even though a usable default is given, so a caller can tell it from a
        // real value.
        value = defaultValue;
        error = true;
    }
}

void NextCsvString(const std::string& line, size_t& position, const std::string& defaultValue, std::string& value,
                   bool& error) {
    error = false;
    NextCsvField(line, position, value);
    if (value.empty()) {
        value = defaultValue;
        error = true;
    }
}

// A line with too few fields is accepted: behind its end each reader finds an empty field, so text
// cells become null, booleans "f" and dates today.
std::optional<Dataset::Row> MeasureRowFromLine(const std::string& line, const std::vector<Field>& fields,
                                               const QDate& today) {
    Dataset::Row row(fields.size());
    size_t position = 1;
    for (size_t c = 0; c < fields.size(); ++c) {
        std::optional<std::string> value;
        bool error = false;
        switch (fields[c].type) {
            case kInt2:
            case kInt4:
                value = std::to_string(NextCsvInt(line, position, 0, error));
                break;
            case kBool: {
                std::string b;
                NextCsvBool(line, position, "FALSE", b, error);
                // PostgreSQL writes booleans as t and f in text form, so imported cells look like
                // loaded ones.
                value = b == "TRUE" ? "t" : "f";
                break;
            }
            case kFloat4:
            case kFloat8:
                // Fifteen digits hide binary rounding: 0.1 stays "0.1" and does not become
                // "0.10000000000000001".
                value = plat::Format("%.15g", NextCsvFloat(line, position, error, 0));
                break;
            case kDate:
            case kTime:
            case kTimestamp:
            case kTimestampTz: {
                std::string ignored;
                // Read only to move the position on; the cell gets today's date whatever the field
                // holds.
                NextCsvString(line, position, "today", ignored, error);
                value = today.toString("yyyy-MM-dd").toStdString();
                break;
            }
            case kText:
            case kBpchar:
            case kVarchar: {
                std::string s;
                NextCsvString(line, position, "na", s, error);
                // An empty field leaves the cell null; the "na" default is not stored.
                if (!error) value = s;
                break;
            }
            default: {
                // Any other type (numeric, for one) takes its field as text, so
                // the fields after it stay in their columns.
                std::string s;
                NextCsvField(line, position, s);
                if (!s.empty()) value = s;
                break;
            }
        }
        // Later columns are still read, so that the position passes their fields, but their cells
        // stay null.
        if (static_cast<int>(c) < kImportedColumns) row[c] = value;
    }
    // These two cells replace whatever the file held there; the size tests cover lists with fewer
    // columns.
    if (kVersionColumn < static_cast<int>(row.size())) row[kVersionColumn] = "Local";
    if (kImpactTypeColumn < static_cast<int>(row.size())) row[kImpactTypeColumn] = "Deemed";
    // One trailing comma (as the list's own export writes) is allowed; more fields are not.
    if (At(line, position) == ',') ++position;
    while (IsBlank(At(line, position))) ++position;
    // The position is 1-based, so size + 1 means that the line is used up. With two columns,
    // "1,2," ends at 5 with size 4 and passes; "1,2,3" stops at 5 with size 5 and is refused.
    if (position <= line.size()) return std::nullopt;
    return row;
}

std::string MeasureImportResult::Report() const {
    std::string text = std::to_string(added) + (added == 1 ? " measure" : " measures") + " added to the list.";
    for (const auto& line : refused) text += "\nLine: \"" + line + "\" did not translate";
    return text;
}

std::optional<MeasureImportResult> ImportMeasureFile(const std::string& fileName, Dataset& list, const QDate& today) {
    plat::TextReader reader;
    if (!reader.Open(fileName)) return std::nullopt;
    MeasureImportResult result;
    std::string line;
    while (reader.ReadLine(line) == plat::TextReader::Status::Line) {
        if (plat::Trim(line).empty() || IsCsvCommentLine(line)) continue;
        if (auto row = MeasureRowFromLine(line, list.Fields(), today)) {
            // Each call rebuilds the visible rows and makes the first one current, so the
            // dataset's handlers can run once per added line. A refused line does not undo the
            // rows added before it.
            list.AppendLocal(std::move(*row));
            ++result.added;
        } else {
            result.refused.push_back(line);
        }
    }
    return result;
}

}  // namespace mirvane
