/*
 * Reads CSV result files into rows of hourly floats and keeps their heading lines so that they can
 * be written out again. Each data line goes through SplitRow, which parses plain numbers in place
 * and hands other fields to ParseNextCSVValue. The combined reader takes version, run case, hourly
 * header and rows in that fixed order, since each step goes on where the last one stopped; the
 * simpler reader looks for one heading line and takes the lines after it as rows. In both, rows of
 * unequal width fail the read. The lists create one reader per added path.
 */
#include "controller/results/CSVOutputFile.h"

#include <algorithm>
#include <charconv>

#include "log-ini/TimeStampedLog.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

constexpr size_t kHoursPerYear = 8760;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// True when nothing but the line end is left on the file's current line.
bool AtLineEnd(const CTextioFile& file) { return file.m_nPosition + 1 >= file.m_nLineLength; }

// True when a field starting here reads with std::from_chars as atof reads
// it: a digit or a point after an optional minus, no hex.
bool PlainNumberStart(const char* first, const char* last) {
    // Accepts "-.5" and "0.7" but refuses "+1", " 1" and "0x1F". A lone "." gets through and makes
    // from_chars report an error, so callers must check its result.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    return digits != last && ((*digits >= '0' && *digits <= '9') || *digits == '.') &&
           !(*digits == '0' && digits + 1 != last && (digits[1] == 'x' || digits[1] == 'X'));
}

// For "1,2.5,x" the 1 is read in place and position becomes 1, 2.5 moves it to 5, and x goes to
// ParseNextCSVValue, which yields 0 and position -1. A trailing comma adds one more value, 0.
void SplitRow(const CString& line, std::vector<float>& row) {
    row.clear();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    int position = 0;
    do {
        // A field that is one number up to its comma (or the line's end) is
        // read where it stands; any other goes the general way.
        const char* first = begin + (position == 0 ? 0 : position + 1);
        if (first < end && PlainNumberStart(first, end)) {
            double value = 0.0;
            const auto [stop, ec] = std::from_chars(first, end, value);
            // A last field followed by "\r\n" stops short of the end, so it takes the general way
            // and gives the same number.
            if (ec == std::errc() && (stop == end || *stop == ',')) {
                row.push_back(static_cast<float>(value));
                position = stop == end ? -1 : static_cast<int>(stop - begin);
                continue;
            }
        }
        row.push_back(ParseNextCSVValue(line, position));
    } while (position >= 0 && position < static_cast<int>(line.size()));
}

}  // namespace

// position is 0 at the start of a line and otherwise the index of the comma before the field. For
// "1.5,2,3" the calls give 1.5, 2 and 3 and leave position at 3, 5 and -1. Callers must stop at
// -1, because passing it back starts again at the first field.
float ParseNextCSVValue(const CString& line, int& position) {
    const int old = position;
    const size_t searchFrom = static_cast<size_t>(old) + 1;
    const size_t comma = searchFrom <= line.size() ? line.find(',', searchFrom) : std::string::npos;
    const size_t start = old == 0 ? 0 : static_cast<size_t>(old) + 1;
    size_t end = start;
    if (comma != std::string::npos) {
        end = comma;
        position = static_cast<int>(comma);
    } else {
        // After a trailing comma start equals the line's size, so the range is empty and the value
        // is 0.
        end = std::max(start, line.size());
        position = -1;
    }
    return static_cast<float>(start < end ? ParseCSVNumber(line.data() + start, line.data() + end) : 0.0);
}

double ParseCSVNumber(const char* first, const char* last) {
    // std::from_chars reads what atof reads wherever a field starts with a
    // digit or a point after an optional minus: the number of its longest
    // prefix, correctly rounded. Blanks, a plus sign, hex, words and numbers
    // out of range go to atof itself.
    if (PlainNumberStart(first, last)) {
        double value = 0.0;
        if (std::from_chars(first, last, value).ec == std::errc()) return value;
    }
    return plat::Atof(std::string(first, last));
}

// ------------------------------------------------------- CCSVCombinedOutputFile

CCSVCombinedOutputFile::CCSVCombinedOutputFile() = default;

CCSVCombinedOutputFile::CCSVCombinedOutputFile(CString path, CString name, int flag)
    : m_nCreatorFlag(flag), m_strFilePath(std::move(path)), m_strName(std::move(name)) {
    m_vecHourlyRows.reserve(kHoursPerYear);
}

bool CCSVCombinedOutputFile::ReadCSVFile(CString path, CFile* log) {
    if (path.empty() || !FileExists(path.c_str())) {
        WriteLogLine("Kes Output CSV File: " + path + " does not exist \r\n", log);
        return false;
    }
    try {
        CTextioFile file(path.c_str(), CTextioFile::modeRead);
        // Each false return inside has already logged its reason, so nothing is added here.
        const bool ok = ReadContents(file, path, log);
        file.Abort();
        return ok;
    } catch (CTextioException* e) {
        // The error's own text names the line and column that stopped the read.
        WriteLogLine("Error Reading CSV data for weighting.\r\nFrom File: " + path + "\r\n" + e->m_strMessage, log);
        e->Delete();
    } catch (CFileException* e) {
        WriteLogLine("Error opening Kes Output CSV file: " + path, log);
        e->Delete();
    }
    return false;
}

bool CCSVCombinedOutputFile::ReadContents(CTextioFile& file, const CString& path, CFile* log) {
    m_vecHourlyRows.clear();
    m_vecRunCaseValues.clear();
    m_saInfoValues.clear();
    m_saHourlyHeaderLines.clear();

    // Version.
    for (;;) {
        // This search, like those for the run case and the hourly header, ends only at a match or
        // when the file throws, which ReadCSVFile turns into false.
        CString line = file.ReadToEndOfLine();
        m_saHeaderLines.push_back(line);
        if (Contains(line, "Version:")) break;
    }
    // The version is the field after the one that holds "Version:".
    auto versionMissing = [&] {
        if (!AtLineEnd(file)) return false;
        WriteLogLine(plat::Format("Format Version String not found CSV Kes output File %s , "
                                  "Cannot Load Kes Output Info",
                                  path.c_str()),
                     log);
        return true;
    };
    // Goes back to the start of the version line, just taken whole, to read it again field by
    // field.
    file.m_nPosition = 0;
    for (;;) {
        if (versionMissing()) return false;
        CString field = file.ReadString(true, true);
        file.SkipToNextField(false);
        if (Contains(field, "Version:")) break;
    }
    // The matching field may be the last on its line, so the check is needed once more before the
    // number is read.
    if (versionMissing()) return false;
    m_nFormatVersion = static_cast<int>(file.ReadInteger(false, false));
    file.SkipToNextField(false);
    if (m_nFormatVersion != 2) {
        WriteLogLine(plat::Format("Format Version Read From CSV Kes output File %s Not Supported, "
                                  "Cannot Load Kes Output Info",
                                  path.c_str()),
                     log);
        return false;
    }

    // Run case: the rest of the version line counts as the first line.
    for (;;) {
        CString line = file.ReadToEndOfLine();
        m_saHeaderLines.push_back(line);
        if (Contains(line, "Run Case")) break;
    }
    file.SkipSpaceAndComments(false);
    // The info texts stand before the numbers in the file, so the two loops cannot change places.
    for (int i = 0; i < m_nInfoColumnCount; ++i) m_saInfoValues.push_back(file.ReadString(true, false));
    for (int i = 0; i < m_nValueColumnCount; ++i) {
        m_vecRunCaseValues.push_back(static_cast<float>(file.ReadReal(true, true)));
        file.SkipToNextField(true);
    }

    // Hourly header.
    for (;;) {
        CString line = file.ReadToEndOfLine();
        m_saHourlyHeaderLines.push_back(line);
        // Both words must be on one line; the lines before it are kept as well, for
        // WriteValueColumnNames.
        if (Contains(line, "DayType") && Contains(line, "COOL")) break;
    }

    // Hourly rows; the file must hold 8760 of them, later lines are not read.
    CString line;
    file.ReadToEndOfLine(line);
    while (!line.empty() && m_vecHourlyRows.size() < kHoursPerYear) {
        SplitRow(line, m_vecHourRow);
        if (m_nHourlyValueCount == 0) m_nHourlyValueCount = static_cast<int>(m_vecHourRow.size());
        // Rows stored before the bad one stay in m_vecHourlyRows, so a caller must not use them
        // after a false return.
        if (static_cast<int>(m_vecHourRow.size()) != m_nHourlyValueCount) {
            WriteLogLine(plat::Format("Incorrect number of hourly data values in CSV Kes output "
                                      "File %s , Cannot Load Kes Output Info",
                                      path.c_str()),
                         log);
            return false;
        }
        if (m_vecHourlyRows.empty()) m_vecHourlyRows.reserve(kHoursPerYear, m_vecHourRow.size());
        m_vecHourlyRows.push_back(m_vecHourRow);
        // Nothing is read after row 8760, so a file that ends there is not read past its end.
        if (m_vecHourlyRows.size() < kHoursPerYear) file.ReadToEndOfLine(line);
    }
    return true;
}

bool CCSVCombinedOutputFile::WriteHeaderLines(CTextioFile& out) {
    for (const auto& line : m_saHeaderLines) out.WriteLine(line.c_str());
    return true;
}

// Writes the run case's text values, not column headings.
bool CCSVCombinedOutputFile::WriteInfoColumnNames(CTextioFile& out) {
    for (const auto& text : m_saInfoValues) out.WriteQuotedColumn(text.c_str(), static_cast<int>(text.size()));
    return true;
}

// Writes the heading lines up to and including the one with DayType and COOL.
bool CCSVCombinedOutputFile::WriteValueColumnNames(CTextioFile& out) {
    for (const auto& line : m_saHourlyHeaderLines) out.WriteLine(line.c_str());
    return true;
}

bool CCSVCombinedOutputFile::WriteQuotedFields(CTextioFile& out, CStringArray& texts) {
    for (const auto& text : texts) out.WriteQuotedField(text.c_str(), static_cast<unsigned>(text.size()));
    return true;
}

float CCSVCombinedOutputFile::ParseNextValue(const CString& line, int& position) {
    return ParseNextCSVValue(line, position);
}

bool CCSVCombinedOutputFile::WriteLogLine(CString message, CFile* log) {
    WriteLogLineQuietly(log, message);
    return true;
}

// --------------------------------------------------------------- CCSVOutputFile

CCSVOutputFile::CCSVOutputFile() = default;

CCSVOutputFile::CCSVOutputFile(CString path, CString name)
    : m_strFilePath(std::move(path)), m_strName(std::move(name)) {
    m_vecHourlyRows.reserve(kHoursPerYear);
}

bool CCSVOutputFile::ReadCSVFile(CString path) {
    m_vecHourlyRows.clear();
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) {
        AfxMessageBox("Error opening file: " + path, MB_ICONEXCLAMATION);
        return false;
    }
    try {
        bool headerSeen = false;
        char piece[512];
        for (;;) {
            // Whole lines, however long: a row is never split into two.
            std::string line;
            // One call gives at most 511 characters, so a longer line arrives in pieces that are
            // joined until the line end. A last line without one is complete when ReadString
            // returns null.
            while (const char* got = file.ReadString(piece, sizeof piece)) {
                line += got;
                if (!line.empty() && line.back() == '\n') break;
            }
            // A blank line still holds its line end, so empty text means the end of the file.
            if (line.empty()) break;
            if (!headerSeen) {
                m_saHeaderLines.push_back(line);
                // The line with both names is the last heading. Without it every line counts as
                // heading, and the read returns true with no rows.
                headerSeen = Contains(line, "Month,") && Contains(line, "Day,");
                continue;
            }
            SplitRow(line, m_vecHourRow);
            // One more than the number of values: "1,2,3" counts as 4. Every row gets the same
            // extra one, so the comparison still holds.
            const int columns = static_cast<int>(m_vecHourRow.size()) + 1;
            if (m_nColumnCount == 0) m_nColumnCount = columns;
            if (columns != m_nColumnCount) {
                file.Abort();
                return false;
            }
            if (m_vecHourlyRows.empty()) m_vecHourlyRows.reserve(kHoursPerYear, m_vecHourRow.size());
            m_vecHourlyRows.push_back(m_vecHourRow);
        }
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
    file.Abort();
    return true;
}

int CCSVOutputFile::WriteHeaderFields(CTextioFile& out) {
    for (const auto& line : m_saHeaderLines) {
        // The whole line without its line end: the field's width is the text's plus its quotes.
        std::string text = line.substr(0, line.find_last_not_of("\r\n") + 1);
        // A line of nothing but line ends gives an empty text and is skipped; "Month,Day" has 9
        // characters and goes out with width 11.
        if (!text.empty()) out.WriteQuotedField(text.c_str(), static_cast<unsigned>(text.size() + 2));
    }
    return 1;
}

float CCSVOutputFile::ParseNextValue(const CString& line, int& position) { return ParseNextCSVValue(line, position); }

// ------------------------------------------------------------------------ lists

bool CCSVOutputFileList::AddFile(CString path) {
    auto* file = new CCSVOutputFile();
    // The file joins the list before it is read, so after a false return it is still there, with
    // whatever was read.
    AddTail(file);
    return file->ReadCSVFile(std::move(path));
}

bool CCSVCombinedOutputFileList::AddFile(CString path, CFile* log) {
    auto* file = new CCSVCombinedOutputFile();
    // Here too a file that fails to load stays in the list; the reason goes to the log.
    AddTail(file);
    return file->ReadCSVFile(std::move(path), log);
}
