#pragma once
#include <memory>
#include <string>
#include <vector>

class CFile;

// A file of rows of reals: each row holds m_nNumParams parameters and then
// m_nNumValues values. -99 in a row or in a lookup's parameters matches any
// parameter.
class CTable {
public:
    CTable(const std::string& name, const std::string& file, int numParams, int numValues);
    virtual ~CTable() = default;

    // Reads every row; the file's end drops an incomplete last row. False when
    // the file cannot be opened or holds a value that is not a number (shown,
    // and written to the log, which may be null); rows read before stay.
    bool ReadFile(CFile* log);
    // Value valueNumber (1 to m_nNumValues) of the first matching row. False,
    // the output unchanged, when no row matches, the value number is out of
    // range or fewer than m_nNumParams parameters are given.
    bool Lookup(const std::vector<float>& params, int valueNumber, float& value, bool trace) const;

    std::string m_sName;
    std::string m_sFile;
    int m_nNumParams;
    int m_nNumValues;
    std::vector<std::vector<float>> m_aRows;
};

// Numeric tables by position, counted from 1, in the order they were added.
class CTableList {
public:
    CTableList() = default;
    virtual ~CTableList();
    CTableList(const CTableList&) = delete;
    CTableList& operator=(const CTableList&) = delete;

    // Creates the table, reads it and appends it whatever the read gave;
    // returns the read's result.
    bool AddTable(const std::string& name, const std::string& file, int numParams, int numValues, CFile* log);
    // False when the position is outside 1 to GetCount().
    bool Lookup(int position, const std::vector<float>& params, int valueNumber, float& value, bool trace) const;
    void RemoveAllTables();
    int GetCount() const { return static_cast<int>(m_tables.size()); }

private:
    std::vector<std::unique_ptr<CTable>> m_tables;
};
