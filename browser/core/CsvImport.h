#pragma once
#include <QDate>
#include <optional>
#include <string>
#include <vector>

#include "browser/core/Dataset.h"

// Measures read from a local CSV file into the measure list's cache. Lines
// whose first non-blank character is "!", "$" or ";" are comments; every other
// non-empty line holds one field per column of the list, in column order.
namespace mirvane {

// The field readers take the line and a 1-based position that they advance:
// it is left on the comma that ends the field, or behind the line.
bool IsCsvCommentLine(const std::string& line);
void NextCsvField(const std::string& line, size_t& position, std::string& field);
int NextCsvInt(const std::string& line, size_t& position, int defaultValue, bool& error);
double NextCsvFloat(const std::string& line, size_t& position, bool& error, double defaultValue);
// Gives "TRUE" or "FALSE", or the default when the field is neither.
void NextCsvBool(const std::string& line, size_t& position, const std::string& defaultValue, std::string& value,
                 bool& error);
// An empty field gives the default and sets the error flag.
void NextCsvString(const std::string& line, size_t& position, const std::string& defaultValue, std::string& value,
                   bool& error);

// Columns of the list that receive a value: the measure's own columns.
constexpr int kImportedColumns = 39;
constexpr int kVersionColumn = 3;
constexpr int kImpactTypeColumn = 11;

// One measure row from a data line for the list's fields, or nothing when the
// line holds more fields than the list has columns.
std::optional<Dataset::Row> MeasureRowFromLine(const std::string& line, const std::vector<Field>& fields,
                                               const QDate& today);

struct MeasureImportResult {
    int added = 0;
    std::vector<std::string> refused;  // the lines that did not translate
    std::string Report() const;
};

// Adds the measures of the file's lines to the dataset's local cache.
// Returns nothing when the file cannot be read.
std::optional<MeasureImportResult> ImportMeasureFile(const std::string& fileName, Dataset& list, const QDate& today);

}  // namespace mirvane
