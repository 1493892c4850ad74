/*
 * Stores and loads the numeric arrays, each routine serving both directions according to
 * ar.IsStoring(). A 16-bit count goes first, then the elements in index order. Loading sizes the
 * array from that count before filling m_pData, so a count of 0 leaves it empty.
 */
#include "common/TypedArrays.h"

namespace {

// A 16-bit count cannot describe more elements; storing them anyway would
// write a file that loads back wrong.
constexpr int kMaxStoredElements = 0xFFFF;

void StoreCount(CArchive& ar, int size) {
    if (size > kMaxStoredElements) throw new CArchiveException(CArchiveException::genericException);
    ar << static_cast<std::uint16_t>(size);
}

int LoadCount(CArchive& ar) {
    std::uint16_t count = 0;
    ar >> count;
    return count;
}

template <typename Real>
void SerializeReals(CArchive& ar, TypedArray<Real>& array) {
    if (ar.IsStoring()) {
        StoreCount(ar, array.m_nSize);
        for (int i = 0; i < array.m_nSize; ++i) ar << array.m_pData[i];
    } else {
        array.SetSize(LoadCount(ar));
        for (int i = 0; i < array.m_nSize; ++i) ar >> array.m_pData[i];
    }
}

}  // namespace

template <typename T>
void WordArray<T>::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreCount(ar, m_nSize);
        for (int i = 0; i < m_nSize; ++i) ar << static_cast<std::uint16_t>(m_pData[i]);
    } else {
        this->SetSize(LoadCount(ar));
        for (int i = 0; i < m_nSize; ++i) {
            std::uint16_t word = 0;
            ar >> word;
            m_pData[i] = static_cast<T>(word);
        }
    }
}

// The body of Serialize is visible only here, so another element type needs its own instantiation
// to link.
template class WordArray<int>;

void CFloatArray::Serialize(CArchive& ar) { SerializeReals(ar, *this); }

void CDoubleArray::Serialize(CArchive& ar) { SerializeReals(ar, *this); }
