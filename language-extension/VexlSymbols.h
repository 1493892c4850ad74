#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"

class CArchive;

// A count or value stored as a 16-bit word; throws CArchiveException* outside
// 0..65,535 (it would not come back).
std::uint16_t ArchiveWord(std::int64_t v);

// Symbols of the input language and of the engine's hourly result series:
// named integer codes grouped by symbol type. Exported: hosts and the wizard
// converter build and read them.

class TRESK_EXPORT CVexlSymbol {
public:
    CVexlSymbol();
    // A null text gives an empty one.
    CVexlSymbol(const char* text, int value);
    virtual ~CVexlSymbol();
    // The text as an archive string, the value as a 16-bit word. Storing a
    // value outside 0..65,535 throws CArchiveException* (it would not come back).
    virtual void Serialize(CArchive& ar);

    std::string m_strText;
    int m_nValue;
};

// The symbols of one symbol type; it owns them.
class TRESK_EXPORT CVexlSymTypeArray {
public:
    CVexlSymTypeArray();
    // Deletes the symbols it holds.
    virtual ~CVexlSymTypeArray();
    CVexlSymTypeArray(const CVexlSymTypeArray&) = delete;
    CVexlSymTypeArray& operator=(const CVexlSymTypeArray&) = delete;

    // Appends; the index it took.
    int Add(CVexlSymbol* symbol);
    CVexlSymbol* AddSymbol(const char* text, int value);
    // Throw std::invalid_argument outside 0..size-1.
    CVexlSymbol*& ElementAt(int index);
    CVexlSymbol* GetAt(int index) const;
    // Empties without deleting.
    void RemoveAll();
    int GetSize() const;
    // Deletes every symbol and empties.
    void DeleteContents();
    // 16-bit count, the symbol type as a 16-bit word, the symbols. Storing a
    // count or type outside 0..65,535 throws CArchiveException* before writing.
    virtual void Serialize(CArchive& ar);

    int m_nSymbolType;
    std::vector<CVexlSymbol*> m_symbols;
};

// What a symbol cache records of its two source files.
struct SymbolCacheHeader {
    std::string textFile;
    std::int64_t textTime = 0;
    std::int32_t textSize = 0;
    std::string keyFile;
    std::int64_t keyTime = 0;
    std::int32_t keySize = 0;

    bool operator==(const SymbolCacheHeader&) const = default;
};

// The type arrays of one table (symbols or hourly result series), in order of
// first appearance; it owns them.
class TRESK_EXPORT CVexlSymArray {
public:
    CVexlSymArray();
    virtual ~CVexlSymArray();
    CVexlSymArray(const CVexlSymArray&) = delete;
    CVexlSymArray& operator=(const CVexlSymArray&) = delete;

    // The header, then a 16-bit count of type arrays and each type array.
    // Storing writes m_header; loading fills it and replaces the table.
    // kind: 0 symbols, 1 hourly result series.
    virtual void SerializeTable(CArchive& ar, int kind);
    // The type array of a symbol type; null when none.
    CVexlSymTypeArray* Find(int symbolType) const;
    // The type array of a symbol type, appended when new.
    CVexlSymTypeArray& ForType(int symbolType);
    int GetSize() const;
    // Deletes every type array and its symbols.
    void DeleteContents();

    SymbolCacheHeader m_header;
    std::vector<CVexlSymTypeArray*> m_arrays;
};
