#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/TypedArrays.h"
#include "platform/Export.h"

class CArchive;

// The catalogue of component libraries: library files listed in
// "VexlLib.INI", their entries, and per command the entry categories.

class TRESK_EXPORT CVexlLibEntry {
public:
    CVexlLibEntry();
    virtual ~CVexlLibEntry();
    virtual void Serialize(CArchive& ar);

    int m_nCommand;
    int m_nCategory;
    std::int32_t m_lLine;
    std::int32_t m_lSymbolType;
    std::string m_strName;
    std::string m_strComment1;
    std::string m_strComment2;
};

class TRESK_EXPORT CVexlLibEntryArray {
public:
    CVexlLibEntryArray();
    // Deletes the entries.
    virtual ~CVexlLibEntryArray();
    CVexlLibEntryArray(const CVexlLibEntryArray&) = delete;
    CVexlLibEntryArray& operator=(const CVexlLibEntryArray&) = delete;
    virtual void Serialize(CArchive& ar);

    int Add(CVexlLibEntry* entry);
    // Throw std::invalid_argument outside 0..size-1.
    CVexlLibEntry*& ElementAt(int index);
    CVexlLibEntry* GetAt(int index) const;
    // Empties without deleting.
    void RemoveAll();
    int GetSize() const;
    void DeleteContents();

    std::vector<CVexlLibEntry*> m_entries;
};

class TRESK_EXPORT CVexlLibrary {
public:
    CVexlLibrary();
    virtual ~CVexlLibrary();
    CVexlLibrary(const CVexlLibrary&) = delete;
    CVexlLibrary& operator=(const CVexlLibrary&) = delete;
    // Throws CArchiveException* when storing a number its 16-bit word cannot hold.
    virtual void Serialize(CArchive& ar);

    std::string m_strFileName;
    std::int64_t m_tModified;
    std::int32_t m_nSize;
    int m_nEnglishUnits;
    std::string m_strName;
    CIntArray m_commands;
    CVexlLibEntryArray m_entries;
    bool m_bListed = false;  // seen in the settings file by the current load
};

struct CVexlComLibCategory {
    std::string m_strName = " ";
    std::uint16_t m_values[3] = {0, 0, 0};  // kept and cached for the host
};

// The categories of one command; category 0 is "(uncategorized)".
struct CVexlComLibCatArray {
    int m_nCommand = 0;
    std::vector<CVexlComLibCategory> m_categories;
};

namespace tolvane {

struct LibraryCatalogue {
    std::int64_t keyTime = 0;
    std::int32_t keySize = 0;
    std::vector<std::unique_ptr<CVexlLibrary>> libraries;
    std::vector<CVexlComLibCatArray> categories;
    int lastCopied = -1;

    void Clear();
    CVexlComLibCatArray* CategoriesOf(int command);
};

}  // namespace tolvane
