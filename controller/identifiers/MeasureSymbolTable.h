#pragma once
#include <memory>
#include <string>
#include <vector>

// One row of the measure symbol table: three symbol names of a measure and
// the numeric symbol IDs that the batch file carries for them.
class CT08MeasureSymbolEntry {
public:
    virtual ~CT08MeasureSymbolEntry() = default;

    int nGroup = 0;
    std::string sLabel;
    int nID1 = 0;
    std::string sName1;
    int nID2 = 0;
    std::string sName2;
    int nID3 = 0;
    std::string sName3;
};

// The measure symbol table ("T08MeasureSymbols.csv").
class CT08MeasureSymbolTable {
public:
    CT08MeasureSymbolTable() = default;
    virtual ~CT08MeasureSymbolTable();
    CT08MeasureSymbolTable(const CT08MeasureSymbolTable&) = delete;
    CT08MeasureSymbolTable& operator=(const CT08MeasureSymbolTable&) = delete;

    // True when the file was read to its end marker and holds an entry. A
    // missing file gives false silently; every other failure is shown in a
    // message box. Entries read before a failure stay.
    bool ReadSymbolDataFromCSVIntoStruct(const std::string& path);
    // IDs of the first entry of this group whose three names match, without
    // regard to case; false (outputs unchanged) when none does.
    bool GetMeasureSymbolIDs(int group, const std::string& name1, const std::string& name2, const std::string& name3,
                             int& id1, int& id2, int& id3) const;

    std::vector<std::unique_ptr<CT08MeasureSymbolEntry>> m_aEntries;
};
