/*
 * Loads tables of floats from files and finds values by matching parameters. A list creates each
 * table, has it read its file and passes lookups to it by position. A row is one vector with the
 * parameters first and the values after them, so the two counts given at construction fix both how
 * the file is cut into rows and where a lookup finds its value.
 */
#include "controller/identifiers/NumericTable.h"

#include <cstdio>

#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/StringUtil.h"

namespace {

constexpr float kWildcard = -99.0f;

}  // namespace

CTable::CTable(const std::string& name, const std::string& file, int numParams, int numValues)
    : m_sName(name), m_sFile(file), m_nNumParams(numParams), m_nNumValues(numValues) {}

bool CTable::ReadFile(CFile* log) {
    CTextioFile file;
    if (!table_file::OpenToRead(file, m_sFile)) {
        table_file::WriteToLog(log, "Error opening file: " + m_sFile);
        return false;
    }

    const int rowLength = m_nNumParams + m_nNumValues;
    // With a positive row length only a raised error leaves the loop; with zero or less the loop
    // is skipped and the table stays empty.
    table_file::ReadError error = table_file::CatchReadErrors([&] {
        // A stream of values: a row may span lines, and the file's end ends
        // the table, dropping a row that it cuts short.
        while (rowLength > 0) {
            std::vector<float> row(rowLength);
            for (float& value : row) {
                file.ExchangeFloat(value, 0);
                file.SkipToNextField(false);
            }
            // Only complete rows get here: seven numbers at row length 3 give two rows, and the
            // seventh is dropped.
            m_aRows.push_back(std::move(row));
        }
    });
    file.Abort();
    if (!error.raised || error.code == table_file::kEndOfFileError) return true;

    std::string text = table_file::ReadErrorText("Error Reading table: " + m_sName + "\r\n", m_sFile, error.message);
    table_file::WriteToLog(log, text);
    table_file::ShowWarning(text);
    return false;
}

bool CTable::Lookup(const std::vector<float>& params, int valueNumber, float& value, bool trace) const {
    if (valueNumber < 1 || valueNumber > m_nNumValues || params.size() < static_cast<size_t>(m_nNumParams))
        return false;
    if (trace) {
        std::string line = "            Table Lookup '" + m_sName + "'  Param(s):  ";
        for (int i = 0; i < m_nNumParams; ++i) line += (i > 0 ? ",  " : "") + plat::Format("%g", params[i]);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (const std::vector<float>& row : m_aRows) {
        bool matches = true;
        // Parameters must be exactly equal as floats unless one side is the wildcard: a row
        // starting 1, -99 matches parameters 1, 5.
        for (int i = 0; matches && i < m_nNumParams; ++i)
            matches = row[i] == params[i] || row[i] == kWildcard || params[i] == kWildcard;
        if (matches) {
            // Value numbers count from 1 behind the parameters: with two parameters, value 1 is
            // element 2.
            value = row[m_nNumParams + valueNumber - 1];
            return true;
        }
    }
    return false;
}

CTableList::~CTableList() { RemoveAllTables(); }

bool CTableList::AddTable(const std::string& name, const std::string& file, int numParams, int numValues, CFile* log) {
    auto table = std::make_unique<CTable>(name, file, numParams, numValues);
    bool ok = table->ReadFile(log);
    // Appending even after a failed read keeps the positions of tables added later from shifting.
    m_tables.push_back(std::move(table));
    return ok;
}

bool CTableList::Lookup(int position, const std::vector<float>& params, int valueNumber, float& value,
                        bool trace) const {
    if (position < 1 || position > GetCount()) return false;
    return m_tables[position - 1]->Lookup(params, valueNumber, value, trace);
}

void CTableList::RemoveAllTables() { m_tables.clear(); }
