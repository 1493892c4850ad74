#pragma once
#include <QDateTime>
#include <optional>
#include <string>
#include <vector>

#include "browser/core/Dataset.h"

// CSV files of the browser's grids: two title lines, an empty line, a header
// of quoted field names and one line of quoted values per row, each line
// ending with a comma and CR LF.
namespace mirvane {

// Where a file was made from: "This file created on <when> while connected to <host> as <user>".
struct CsvOrigin {
    std::string host;
    std::string user;
    QDateTime when = QDateTime::currentDateTime();
};

// The grid's name without its "DBG_" or "DBG" prefix (any case).
std::string CsvTableName(const std::string& gridName);
// Database text made safe as part of a proposed file name: no "/", "\" or "..".
std::string SafeFileNamePart(std::string text);
// Every value in double quotes followed by a comma; a double quote inside is doubled.
std::string CsvQuotedLine(const std::vector<std::string>& values);
std::string CsvCreatedText(const CsvOrigin& origin);
// The header and row lines of the dataset's visible rows, each ending with "\r\n".
std::string CsvHeaderLine(const Dataset& data);
std::string CsvRowLine(const Dataset& data, int visibleRow);

// The whole block for one table.
std::string DataSetCsvBlock(const Dataset& data, const std::string& tableName, const CsvOrigin& origin);
// Writes the block anew or after the end of an existing file; the file is
// replaced whole, so a failed write leaves it as it was. Appending to a file
// that does not exist is an error. Returns the error text, empty on success.
std::string WriteDataSetCsv(const std::string& fileName, bool append, Dataset& data, const std::string& tableName,
                            const CsvOrigin& origin);

// Whether the file can be opened: a missing file can; an existing one is
// opened for writing without change. With `ask`, a failure is reported and tried once more.
bool CanWriteToFile(const std::string& fileName, bool ask);

}  // namespace mirvane

namespace mirvane {

// The proposed file name and the table name of line 1 for a grid that saves;
// `shownName` is the measure ID or table name shown with it. Nothing for
// grids that save nothing.
struct CsvExportNames {
    std::string fileName;
    std::string tableName;
};
std::optional<CsvExportNames> GridCsvNames(const std::string& gridName, const std::string& shownName);

}  // namespace mirvane

namespace mirvane {

// The three title lines of a group impacts file, each ending with CR LF.
std::string GroupImpactsTitle(const CsvOrigin& origin, const std::string& iou);

}  // namespace mirvane
