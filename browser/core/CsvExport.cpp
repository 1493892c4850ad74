/*
 * Turns the visible rows of a Dataset into CSV text and puts it in a file. DataSetCsvBlock joins
 * title, created line, header and rows; WriteDataSetCsv places that block after the old bytes when
 * appending and writes the file as a whole. Header and rows get their quotes from the same helper,
 * so their format agrees. GridCsvNames proposes the names for a grid, and CanWriteToFile lets a
 * caller test the target beforehand.
 */
#include "browser/core/CsvExport.h"

#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>

#include "browser/core/VersionGate.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace mirvane {

// The prefix is compared in upper case but cut from the original, so "dbgSectors" gives "Sectors".
// The longer prefix is tested first; otherwise "DBG_UseCat" would give "_UseCat".
std::string CsvTableName(const std::string& gridName) {
    const std::string upper = plat::ToUpper(gridName);
    if (upper.rfind("DBG_", 0) == 0) return gridName.substr(4);
    if (upper.rfind("DBG", 0) == 0) return gridName.substr(3);
    return gridName;
}

std::string SafeFileNamePart(std::string text) {
    // Slashes go before the dots, because removing one can bring dots together: "./." becomes
    // "..", which the loop below then removes.
    text = plat::ReplaceAll(std::move(text), "/", "");
    text = plat::ReplaceAll(std::move(text), "\\", "");
    // Removing ".." can join two dots into a new pair.
    while (text.find("..") != std::string::npos) text = plat::ReplaceAll(std::move(text), "..", "");
    return text;
}

namespace {

// Built in place: a group download writes a line per impact row.
void AppendQuoted(std::string& line, const std::string& value) {
    line += '"';
    for (char c : value) {
        if (c == '"') line += '"';
        line += c;
    }
    line += "\",";
}

}  // namespace

std::string CsvQuotedLine(const std::vector<std::string>& values) {
    std::string line;
    for (const auto& v : values) AppendQuoted(line, v);
    return line + "\r\n";
}

std::string CsvCreatedText(const CsvOrigin& origin) {
    const QLocale locale;
    // The long time without its time zone.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In Qt's format a run of t stands for the time zone; it goes together with the blanks before
    // it, so "h:mm:ss AP t" becomes "h:mm:ss AP".
    timeFormat.remove(QRegularExpression("\\s*t+"));
    const std::string when = (locale.toString(origin.when.date(), QLocale::ShortFormat) + " " +
                              locale.toString(origin.when.time(), timeFormat))
                                 .toStdString();
    return "This file created on " + when + " while connected to " + origin.host + " as " + origin.user;
}

std::string CsvHeaderLine(const Dataset& data) {
    std::vector<std::string> names;
    for (const auto& f : data.Fields()) names.push_back(f.name);
    return CsvQuotedLine(names);
}

// A row number outside the visible rows still gives one empty quoted value per field, so the
// column count holds. A null is written the same way as an empty text.
std::string CsvRowLine(const Dataset& data, int visibleRow) {
    static const std::string kNone;
    const bool valid = visibleRow >= 0 && visibleRow < data.RecordCount();
    std::string line;
    for (size_t f = 0; f < data.Fields().size(); ++f) {
        const auto* v = valid ? &data.VisibleRow(visibleRow)[f] : nullptr;
        AppendQuoted(line, v && *v ? **v : kNone);
    }
    line += "\r\n";
    return line;
}

std::string DataSetCsvBlock(const Dataset& data, const std::string& tableName, const CsvOrigin& origin) {
    std::string block = "Tresk_Mirvane Database tables: " + tableName + "\r\n";
    block += CsvCreatedText(origin) + ".\r\n\r\n";
    block += CsvHeaderLine(data);
    // RecordCount counts only the rows that pass the filter, so an active filter also limits the
    // file.
    for (int row = 0; row < data.RecordCount(); ++row) block += CsvRowLine(data, row);
    return block + "\r\n";
}

std::string WriteDataSetCsv(const std::string& fileName, bool append, Dataset& data, const std::string& tableName,
                            const CsvOrigin& origin) {
    std::string bytes;
    // Returns before the controls are disabled, so the disable count stays balanced on this path.
    if (append && !plat::ReadFileBytes(fileName, bytes))
        return "Cannot open file \"" + fileName + "\". " + plat::ErrorText(errno);
    data.DisableControls();
    bytes += DataSetCsvBlock(data, tableName, origin);
    // Makes the first row current while the controls are still disabled, so AfterScroll does not
    // run for this move.
    data.First();
    data.EnableControls();
    if (!plat::WriteFileBytesAtomic(fileName, bytes))
        return "Cannot write file \"" + fileName + "\". " + plat::ErrorText(errno);
    return {};
}

namespace {

// Opened for reading and writing: nothing is created or cut short.
bool OpensForWriting(const std::string& fileName) {
    FILE* f = std::fopen(fileName.c_str(), "r+b");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

bool CanWriteToFile(const std::string& fileName, bool ask) {
    // A missing file passes without a test of its folder, so a later write can still fail.
    if (!plat::PathExists(fileName)) return true;
    if (OpensForWriting(fileName)) return true;
    if (!ask) return false;
    AfxMessageBox("Cannot write to the file: " + fileName +
                  "\r\r This file might already be open.  Please close the file if possible.");
    return OpensForWriting(fileName);
}

}  // namespace mirvane

namespace mirvane {

// Grid names must match in exact case. Entries ending in "_" get the cleaned shown name and no
// extension: "dbg_Support" with "a/b" gives "SupportTable_ab".
std::optional<CsvExportNames> GridCsvNames(const std::string& gridName, const std::string& shownName) {
    static const struct {
        const char* grid;
        const char* fileName;  // a prefix when it ends with "_"
    } kGrids[] = {{"dbgSectors", "Sectors.csv"},
                  {"dbgSubSector", "SubSectors.csv"},
                  {"dbgTechGroup", "TechGroups.csv"},
                  {"dbgTechType", "TechTypes.csv"},
                  {"DBG_UseCat", "UseCategories.csv"},
                  {"DBG_UseSubCat", "UseSubCategories.csv"},
                  {"dbG_EnImp", "EnergyImpacts_"},
                  {"dbg_Support", "SupportTable_"},
                  {"dbG_MeasList", "MeasureDefinitions.csv"}};
    for (const auto& g : kGrids) {
        if (gridName != g.grid) continue;
        std::string file = g.fileName;
        if (file.back() == '_') file += SafeFileNamePart(plat::TrimLeft(shownName));
        // The prefix rule would turn "dbG_EnImp" into "EnImp", so its table name is set by hand.
        return CsvExportNames{file, gridName == "dbG_EnImp" ? "EnImpact" : CsvTableName(gridName)};
    }
    return std::nullopt;
}

}  // namespace mirvane

namespace mirvane {

// CsvCreatedText ends without a full stop so that this title can continue the sentence with the
// program version; DataSetCsvBlock adds the stop itself.
std::string GroupImpactsTitle(const CsvOrigin& origin, const std::string& iou) {
    return "Tresk_Mirvane Database tables: Energy Impacts\r\n" + CsvCreatedText(origin) + " by Pelinor (v" +
           kProgramVersion + ").\r\nResults for Energy Impact records with IOU = " + iou + "\r\n";
}

}  // namespace mirvane
