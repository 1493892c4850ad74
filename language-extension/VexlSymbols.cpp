/*
 * Keeps named integer codes in memory and moves them to and from an archive. A type array owns its
 * symbols through plain pointers and passes storing and loading on to each of them. Numbers go
 * through ArchiveWord, which refuses what 16 bits cannot hold.
 */
#include "language-extension/VexlSymbols.h"

#include <stdexcept>

#include "platform/Archive.h"

std::uint16_t ArchiveWord(std::int64_t v) {
    // Thrown as a pointer, so handlers must catch CArchiveException*. 65,535 passes, 65,536 and -1
    // do not.
    if (v < 0 || v > 0xFFFF) throw new CArchiveException(CArchiveException::genericException);
    return static_cast<std::uint16_t>(v);
}

CVexlSymbol::CVexlSymbol() : m_nValue(0) {}

CVexlSymbol::CVexlSymbol(const char* text, int value) : m_strText(text ? text : ""), m_nValue(value) {}

CVexlSymbol::~CVexlSymbol() = default;

void CVexlSymbol::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Converted before anything is written, so a refused value does not leave its text alone
        // in the archive.
        const std::uint16_t value = ArchiveWord(m_nValue);
        ar << m_strText << value;
    } else {
        std::uint16_t value = 0;
        ar >> m_strText >> value;
        m_nValue = value;
    }
}

CVexlSymTypeArray::CVexlSymTypeArray() : m_nSymbolType(0) {}

CVexlSymTypeArray::~CVexlSymTypeArray() { DeleteContents(); }

// The array takes ownership: DeleteContents will delete this pointer.
int CVexlSymTypeArray::Add(CVexlSymbol* symbol) {
    m_symbols.push_back(symbol);
    return static_cast<int>(m_symbols.size()) - 1;
}

CVexlSymbol* CVexlSymTypeArray::AddSymbol(const char* text, int value) {
    auto* symbol = new CVexlSymbol(text, value);
    Add(symbol);
    return symbol;
}

// The reference lets a caller swap the pointer in place; the symbol it replaces is not deleted.
CVexlSymbol*& CVexlSymTypeArray::ElementAt(int index) {
    if (index < 0 || index >= GetSize()) throw std::invalid_argument("symbol index out of range");
    return m_symbols[static_cast<size_t>(index)];
}

CVexlSymbol* CVexlSymTypeArray::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) throw std::invalid_argument("symbol index out of range");
    return m_symbols[static_cast<size_t>(index)];
}

void CVexlSymTypeArray::RemoveAll() { m_symbols.clear(); }

int CVexlSymTypeArray::GetSize() const { return static_cast<int>(m_symbols.size()); }

void CVexlSymTypeArray::DeleteContents() {
    for (CVexlSymbol* s : m_symbols) delete s;
    m_symbols.clear();
}

void CVexlSymTypeArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const std::uint16_t count = ArchiveWord(GetSize()), type = ArchiveWord(m_nSymbolType);
        ar << count << type;
        for (CVexlSymbol* s : m_symbols) s->Serialize(ar);
    } else {
        DeleteContents();
        std::uint16_t count = 0, type = 0;
        ar >> count >> type;
        m_nSymbolType = type;
        m_symbols.reserve(count);
        // Each symbol is added empty and then reads itself, so the array already owns it if the
        // read throws.
        for (int i = 0; i < count; ++i) AddSymbol(nullptr, 0)->Serialize(ar);
    }
}
