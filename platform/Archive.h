#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/File.h"

// The MFC archive's byte layout for the caches the libraries keep: numbers
// little-endian, strings with the archive's length prefix, no class tags.
// An archive either stores into a byte buffer or loads from one; files are
// read whole and written whole (through a temporary name, renamed into place).
// As in MFC, a failure throws by pointer: catch (CArchiveException* e) { e->Delete(); }

class CArchiveException : public CException {
public:
    enum { none = 0, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}
    std::string GetErrorMessage() const override;
    int m_cause;
};

class CArchive {
public:
    // Stores into an empty buffer.
    CArchive();
    // Loads from bytes.
    explicit CArchive(std::string bytes);

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }

    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    // Length prefix (one byte below 255; else 0xFF and a 16-bit length below
    // 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length), then the bytes.
    CArchive& operator<<(const std::string& v);

    // Each throws CArchiveException*: endOfFile when the bytes run out,
    // badIndex for a string prefix this archive never writes.
    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& v);

    // What a storing archive holds so far.
    const std::string& Bytes() const { return bytes_; }
    // Loading: bytes not yet read.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // Reads a whole file into a loading archive; false when it cannot be read.
    static bool LoadFile(const std::string& path, CArchive& archive);
    // Writes what a storing archive holds under a temporary name and renames
    // it over path; false (and path untouched) on any failure.
    bool SaveFile(const std::string& path) const;

private:
    void Put(const void* data, std::size_t n);
    void Get(void* data, std::size_t n);
    std::string bytes_;
    std::size_t pos_ = 0;
    bool storing_;
};
