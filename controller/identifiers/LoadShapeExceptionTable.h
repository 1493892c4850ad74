#pragma once
#include <memory>
#include <string>
#include <vector>

// One row of the load-shape exception table. In a row, the text "-99" and
// the integer -99 match any key.
class CLoadShapeExceptionTableEntry {
public:
    virtual ~CLoadShapeExceptionTableEntry() = default;

    int nKey1 = 0;  // building-type number
    int nKey2 = 0;  // climate-zone number
    int nKey3 = 0;  // vintage number
    std::string sKey1;
    std::string sKey2;
    std::string sKey3;
    std::string sResult1;  // day-type definition file name
    std::string sResult2;  // report definition file name
    std::string sResult3;  // load-shape calculation type
};

// The load-shape exception table ("LoadShapeExceptionTable.csv").
class CLoadShapeExceptionTable {
public:
    CLoadShapeExceptionTable() = default;
    virtual ~CLoadShapeExceptionTable();
    CLoadShapeExceptionTable(const CLoadShapeExceptionTable&) = delete;
    CLoadShapeExceptionTable& operator=(const CLoadShapeExceptionTable&) = delete;

    // A missing file gives true and an empty table. Otherwise true when at
    // least one row was read before the end marker (a row starting with a
    // negative number other than the "-99" wildcard, or a row with an integer
    // key 0). Failures are shown in a message box; rows read before stay.
    bool ReadFile(const std::string& path);
    // The first row matching all six keys (texts case-sensitive) gives its
    // results; false leaves the outputs unchanged.
    bool LookupException(int key1, int key2, int key3, const std::string& sKey1, const std::string& sKey2,
                         const std::string& sKey3, std::string& result1, std::string& result2,
                         std::string& result3) const;

    std::vector<std::unique_ptr<CLoadShapeExceptionTableEntry>> m_aEntries;
};
