/*
 * Loads rows of three text keys, three integer keys and three result texts, and finds the row that
 * fits a given set of keys. ReadFile appends rows in file order, and LookupException walks them in
 * that order, with -99 in a row standing for any value.
 */
#include "controller/identifiers/LoadShapeExceptionTable.h"

#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/StringUtil.h"

namespace {

const char kWildcardText[] = "-99";
constexpr int kWildcard = -99;

}  // namespace

CLoadShapeExceptionTable::~CLoadShapeExceptionTable() {
    while (!m_aEntries.empty()) m_aEntries.pop_back();
}

bool CLoadShapeExceptionTable::ReadFile(const std::string& path) {
    // A missing file is no failure and gives true, whereas a file that yields no rows gives false.
    if (!FileExists(path.c_str())) return true;
    CTextioFile file;
    if (!table_file::OpenToRead(file, path)) return false;

    bool rowsAdded = false;
    table_file::ValueStream values(file);
    table_file::ReadError error = table_file::CatchReadErrors([&] {
        for (;;) {
            auto row = std::make_unique<CLoadShapeExceptionTableEntry>();
            row->sKey1 = values.Text();
            // A negative first value ends the table; "-99" there is the
            // wildcard, or a row matching any first key could never be read.
            if (plat::Atoi(row->sKey1) < 0 && row->sKey1 != kWildcardText) return;
            row->sKey2 = values.Text();
            row->sKey3 = values.Text();
            row->nKey1 = values.Integer();
            row->nKey2 = values.Integer();
            row->nKey3 = values.Integer();
            row->sResult1 = values.Text();
            row->sResult2 = values.Text();
            row->sResult3 = values.Text();
            // A zero integer key also ends the table, and the row holding it is not stored.
            if (row->nKey1 == 0 || row->nKey2 == 0 || row->nKey3 == 0) return;
            // Stored once all nine values are read, so an error midway drops the unfinished row
            // but keeps the earlier ones.
            m_aEntries.push_back(std::move(row));
            rowsAdded = true;
        }
    });
    file.Abort();
    if (error.raised) {
        // The end of the file before the end marker is an error too.
        table_file::ShowWarning(table_file::ReadErrorText("Error Reading symbols\r\n", path, error.message));
        return false;
    }
    return rowsAdded;
}

bool CLoadShapeExceptionTable::LookupException(int key1, int key2, int key3, const std::string& sKey1,
                                               const std::string& sKey2, const std::string& sKey3, std::string& result1,
                                               std::string& result2, std::string& result3) const {
    auto textMatches = [](const std::string& row, const std::string& given) {
        return row == given || row == kWildcardText;
    };
    auto intMatches = [](int row, int given) { return row == given || row == kWildcard; };

    // The first match wins: a row of wildcards placed above a specific row hides it.
    for (const auto& row : m_aEntries) {
        if (textMatches(row->sKey1, sKey1) && textMatches(row->sKey2, sKey2) && textMatches(row->sKey3, sKey3) &&
            intMatches(row->nKey1, key1) && intMatches(row->nKey2, key2) && intMatches(row->nKey3, key3)) {
            result1 = row->sResult1;
            result2 = row->sResult2;
            result3 = row->sResult3;
            return true;
        }
    }
    // Without a match the result strings keep what the caller had in them.
    return false;
}
