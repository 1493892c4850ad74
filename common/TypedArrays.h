#pragma once
#include <cstdint>
#include <cstring>

#include "platform/Archive.h"

// Growable arrays of plain values. Callers read and write the elements through
// m_pData and m_nSize directly. A negative size, index or count is refused and
// leaves the array unchanged. Stored arrays start with a 16-bit count: storing
// more than 65,535 elements throws CArchiveException* and writes nothing.
template <typename T>
class TypedArray {
public:
    TypedArray() = default;
    virtual ~TypedArray() { delete[] m_pData; }
    TypedArray(const TypedArray&) = delete;
    TypedArray& operator=(const TypedArray&) = delete;

    // Arrays that are never stored keep this empty one.
    virtual void Serialize(CArchive&) {}

    // growBy -1 keeps the grow step. Growing beyond the capacity allocates the
    // larger of capacity + grow step and n; shrinking keeps the block.
    void SetSize(int n, int growBy = -1) {
        if (n < 0) return;
        if (growBy != -1) m_nGrowBy = growBy < 0 ? 0 : growBy;
        if (n == 0) {
            delete[] m_pData;
            m_pData = nullptr;
            m_nSize = m_nMaxSize = 0;
            return;
        }
        if (!m_pData) {
            m_pData = new T[n]();
            m_nSize = m_nMaxSize = n;
            return;
        }
        if (n > m_nMaxSize) {
            std::int64_t wanted = std::int64_t(m_nMaxSize) + m_nGrowBy;
            if (wanted < n) wanted = n;
            if (wanted > INT32_MAX) wanted = INT32_MAX;
            T* grown = new T[static_cast<std::size_t>(wanted)]();
            std::memcpy(static_cast<void*>(grown), m_pData, sizeof(T) * static_cast<std::size_t>(m_nSize));
            delete[] m_pData;
            m_pData = grown;
            m_nMaxSize = static_cast<int>(wanted);
            m_nSize = n;
            return;
        }
        for (int i = m_nSize; i < n; ++i) m_pData[i] = T();
        m_nSize = n;
    }

    void SetAtGrow(int index, T value) {
        if (index < 0) return;
        if (index >= m_nSize) SetSize(index + 1);
        m_pData[index] = value;
    }

    T* m_pData = nullptr;
    std::int32_t m_nSize = 0;
    std::int32_t m_nMaxSize = 0;
    std::int32_t m_nGrowBy = 0;
};

// 4-byte integer arrays: searching, inserting and removing; stored as a 16-bit
// count and one 16-bit word per element (values 0 to 65,535 survive a round
// trip; -1 comes back as 65,535).
template <typename T>
class WordArray : public TypedArray<T> {
public:
    using TypedArray<T>::m_pData;
    using TypedArray<T>::m_nSize;

    // n below 0, or above the size, means all elements.
    bool ContainsInFirst(T value, int n) const {
        if (n < 0 || n > m_nSize) n = m_nSize;
        for (int i = 0; i < n; ++i)
            if (m_pData[i] == value) return true;
        return false;
    }
    bool Contains(T value) const { return ContainsInFirst(value, -1); }

    // count copies of value before index; past the end the gap is zeroed.
    void InsertAt(int index, T value, int count = 1) {
        if (index < 0 || count < 0) return;
        if (index < m_nSize) {
            int oldSize = m_nSize;
            this->SetSize(m_nSize + count);
            std::memmove(m_pData + index + count, m_pData + index, sizeof(T) * (oldSize - index));
        } else {
            this->SetSize(index + count);
        }
        for (int i = index; i < index + count; ++i) m_pData[i] = value;
    }

    void RemoveAt(int index, int count = 1) {
        if (index < 0 || count < 0 || index + count > m_nSize) return;
        std::memmove(m_pData + index, m_pData + index + count, sizeof(T) * (m_nSize - index - count));
        m_nSize -= count;
    }

    // Into an ascending array; an equal value goes after the existing ones.
    void InsertSorted(T value) {
        if (m_nSize > 0 && value < m_pData[m_nSize - 1]) {
            int i = 0;
            while (!(value < m_pData[i])) ++i;
            InsertAt(i, value, 1);
        } else {
            this->SetAtGrow(m_nSize, value);
        }
    }

    void Serialize(CArchive& ar) override;
};

extern template class WordArray<int>;

class CIntArray : public WordArray<int> {};
class CLongArray : public WordArray<std::int32_t> {};

// IEEE single per element after the 16-bit count.
class CFloatArray : public TypedArray<float> {
public:
    void Serialize(CArchive& ar) override;
};

// IEEE double per element after the 16-bit count.
class CDoubleArray : public TypedArray<double> {
public:
    void Serialize(CArchive& ar) override;
};

// Owns its block of pointers, never the strings; never stored.
class CCharPtrArray : public TypedArray<char*> {};
