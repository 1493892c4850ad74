#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/TypedArrays.h"
#include "result-reader/ReaderSupport.h"

namespace ostrel {

// One entry of the report list: a result id and fourteen fields, in the
// order of the file.
struct CNHRListEntry {
    std::int32_t m_nResultID = 0;
    std::int32_t m_nReportNumber = 0;      // 1: matched against report header records
    std::int32_t m_nSpare2 = 0;            // 2
    std::int32_t m_nRecordType = 0;        // 3: type word of the data records that hold it
    std::int32_t m_nValuePosition = 0;     // 4: data word of the first value
    std::int32_t m_nValueType = 0;         // 5: 0 integer, 1 real, 2 text
    std::int32_t m_nItemCount = 0;         // 6
    std::int32_t m_nLength = 0;            // 7: 4-character words of one text value
    std::int32_t m_nLayout = 0;            // 8: nonzero: all items in one record
    std::int32_t m_nUnused9 = 0;           // 9
    std::int32_t m_nSecondKeyID = 0;       // 10: above 0: an item name is required
    std::int32_t m_nItemNameLength = 0;    // 11: in 4-character words
    std::int32_t m_nItemNamePosition = 0;  // 12
    std::int32_t m_nSpare13 = 0;           // 13
    std::int32_t m_nFirstKeyID = 0;        // 14: above 0: a key name is required

    std::int32_t* Fields() { return &m_nReportNumber; }
    static constexpr int kFieldCount = 14;
};

// The report list: three groups (result id / 1000000 = 1, 2, 3), each with
// its entries in file order and, for each run of entries of one report, the
// report number and the index of the run's first entry.
class CNHRListFileArray {
public:
    struct Group {
        std::vector<std::unique_ptr<CNHRListEntry>> entries;
        CIntArray reportNumbers;
        CIntArray firstEntries;
    };
    void RemoveAll();
    const CNHRListEntry* Find(int resultId) const;

    int m_nLoaded = 0;
    Group m_Groups[3];
};

struct CNHKeyObjectName {
    std::string m_strName;  // case kept
    std::int32_t m_nComponentType = -1;
    std::int32_t m_nTypeID = 0;
};

struct CNHKeyObject {
    std::int32_t m_nTypeID = 0;
    std::string m_strName;  // lower case
    std::vector<std::unique_ptr<CNHKeyObjectName>> m_Components;
};

class CNHKeyObjectArray {
public:
    void RemoveAll() { m_Objects.clear(); }
    // The first key object of the type id, or null.
    const CNHKeyObject* Find(int typeId) const;
    // Components of the first object of typeId that pass the filter (-1: all);
    // -1 when there is no such object.
    int CountComponents(int typeId, int componentType) const;
    // The n-th (0-based) component passing the filter; null when none.
    const CNHKeyObjectName* Component(int typeId, int componentType, int n) const;

    std::vector<std::unique_ptr<CNHKeyObject>> m_Objects;
};

// The report list as the exports keep it: the list and the status of the
// file it was read from.
struct ReportListState {
    CNHRListFileArray list;
    FileStamp stamp;
};

// 1 when read; 0 after a message box.
int ReadNHRListFile(const ReaderSettings& settings, const std::string& path, CNHRListFileArray& list);
// 0, -12 (no folder and nothing loaded) or -13 (unreadable). Rereads only when
// the file's modification time or size changed.
int LoadNHRListFile(const ReaderSettings& settings, ReportListState& state, const char* folder);
int ReadNHKFile(const ReaderSettings& settings, const std::string& path, CNHKeyObjectArray& list);
// 0, -1 (no file) or -2 (unreadable).
int LoadNHKData(const ReaderSettings& settings, CNHKeyObjectArray& list, const char* projectPath);

// Copies a name into a caller's buffer of size characters, cut to size - 1;
// answers the characters copied (0 and nothing copied when size is below 1).
int CopyName(const std::string& name, char* buffer, int size);

}  // namespace ostrel
