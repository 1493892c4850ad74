// The symbol tables of the library (not part of the symbol classes that the
// wizard converter compiles too).
#include "language-extension/VexlSymbols.h"

#include "platform/Archive.h"

CVexlSymArray::CVexlSymArray() = default;

CVexlSymArray::~CVexlSymArray() { DeleteContents(); }

// The kind is ignored here: both tables are stored in the same form.
void CVexlSymArray::SerializeTable(CArchive& ar, int /*kind*/) {
    SymbolCacheHeader& h = m_header;
    if (ar.IsStoring()) {
        ar << h.textFile << h.textTime << h.textSize << h.keyFile << h.keyTime << h.keySize;
        ar << ArchiveWord(GetSize());
        for (CVexlSymTypeArray* a : m_arrays) a->Serialize(ar);
    } else {
        DeleteContents();
        ar >> h.textFile >> h.textTime >> h.textSize >> h.keyFile >> h.keyTime >> h.keySize;
        std::uint16_t count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            // The new array joins the table before it is read, so if reading throws, the table
            // already owns it and its destructor frees it.
            m_arrays.push_back(new CVexlSymTypeArray);
            m_arrays.back()->Serialize(ar);
        }
    }
}

// A linear search in order of first appearance.
CVexlSymTypeArray* CVexlSymArray::Find(int symbolType) const {
    for (CVexlSymTypeArray* a : m_arrays)
        if (a->m_nSymbolType == symbolType) return a;
    return nullptr;
}

CVexlSymTypeArray& CVexlSymArray::ForType(int symbolType) {
    if (CVexlSymTypeArray* a = Find(symbolType)) return *a;
    // Each type array is allocated on its own, so references returned earlier stay valid when the
    // vector grows. They end with DeleteContents or a load.
    m_arrays.push_back(new CVexlSymTypeArray);
    m_arrays.back()->m_nSymbolType = symbolType;
    return *m_arrays.back();
}

int CVexlSymArray::GetSize() const { return static_cast<int>(m_arrays.size()); }

void CVexlSymArray::DeleteContents() {
    for (CVexlSymTypeArray* a : m_arrays) delete a;
    m_arrays.clear();
}
