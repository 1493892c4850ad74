#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// The three tables of the key file, as the cache stores them.
namespace pallit {

class CVexlCom {
public:
    void Serialize(CArchive& ar);
    std::string m_strName;
    std::string m_strShortName;
    std::int32_t m_lFirstKeyword = 0;
    std::int32_t m_lNumKeywords = 0;  // of one keyword set
    std::int32_t m_lSymbolType = 0;
    std::int32_t m_lKeywordSets = 0;     // -n (n >= 2) for n sets, else one
    std::int32_t m_lMaxOccurrences = 0;  // -n: an alias of command n
    std::int32_t m_lParentClass = 0;
    std::int32_t m_lRequiredParentClass = 0;
};

class CVexlKey {
public:
    void Serialize(CArchive& ar);
    std::string m_strName;
    std::string m_strShortName;
    std::int32_t m_lUnits = 0;
    std::int32_t m_lType = 0;
    std::int32_t m_lArraySize = 0;
    std::int32_t m_lSymbolType = 0;
};

class CVexlSym {
public:
    void Serialize(CArchive& ar);
    std::string m_strName;
    std::int32_t m_lSymbolType = 0;
    std::int32_t m_lValue = 0;
};

// An owning array of records stored as a 16-bit count and the records.
template <typename T>
class CVexlArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    const T& operator[](int i) const { return *m_items[static_cast<size_t>(i)]; }
    T& Add() { return *m_items.emplace_back(std::make_unique<T>()); }
    void RemoveAll() { m_items.clear(); }
    // Throws CArchiveException* when storing more than a 16-bit count holds.
    void Serialize(CArchive& ar);

private:
    std::vector<std::unique_ptr<T>> m_items;
};

using CVexlComArray = CVexlArray<CVexlCom>;
using CVexlKeyArray = CVexlArray<CVexlKey>;
using CVexlSymArray = CVexlArray<CVexlSym>;

// What one load gives: the tables and the key file's keyword numbering.
struct VexlTables {
    CVexlComArray commands;
    CVexlKeyArray keywords;
    CVexlSymArray symbols;
    std::int32_t firstKeyword = 0;  // KF
    std::int32_t lastKeyword = 0;   // KL

    void Clear();
    // The cache body after the header: KF, KL and the three tables.
    void Serialize(CArchive& ar);
};

// The symbol-type word counts only for these keyword types.
bool KeywordTypeHasSymbol(std::int32_t type);

}  // namespace pallit
