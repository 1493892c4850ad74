/*
 * Turns numbers and strings into a flat byte buffer and back. The constructor decides whether an
 * archive stores or loads, and using it the other way throws. The typed operators go through Put
 * and Get, which check that direction; a string adds a length prefix in front of its bytes.
 * Loading moves a single position forward and the buffer records no types, so values must be read
 * in the order and with the widths they were stored.
 */
#include "platform/Archive.h"

#include <bit>
#include <cstring>

#include "platform/TextFile.h"

// Put and Get copy memory without swapping bytes, so a big-endian host would produce a different
// layout.
static_assert(std::endian::native == std::endian::little, "archive numbers are stored as the host holds them");

std::string CArchiveException::GetErrorMessage() const {
    switch (m_cause) {
        case readOnly:
            return "Tried to write to an archive opened for loading.";
        case endOfFile:
            return "Reached end of file while reading an object.";
        case writeOnly:
            return "Tried to read from an archive opened for storing.";
        case badIndex:
            return "Invalid file format.";
        case badClass:
            return "Tried to read an object into an object of the wrong type.";
        case badSchema:
            return "Tried to read an object with a different version of the class.";
        default:
            return "An unknown error occurred while accessing an archive.";
    }
}

CArchive::CArchive() : storing_(true) {}

CArchive::CArchive(std::string bytes) : bytes_(std::move(bytes)), storing_(false) {}

void CArchive::Put(const void* data, std::size_t n) {
    if (!storing_) throw new CArchiveException(CArchiveException::readOnly);
    bytes_.append(static_cast<const char*>(data), n);
}

void CArchive::Get(void* data, std::size_t n) {
    if (storing_) throw new CArchiveException(CArchiveException::writeOnly);
    // Checking before the copy means a short read changes neither the value nor the position.
    if (Remaining() < n) throw new CArchiveException(CArchiveException::endOfFile);
    std::memcpy(data, bytes_.data() + pos_, n);
    pos_ += n;
}

CArchive& CArchive::operator<<(std::uint8_t v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(std::int16_t v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint16_t v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(std::int32_t v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(std::uint32_t v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(std::int64_t v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(float v) {
    Put(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator<<(double v) {
    Put(&v, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(std::uint8_t& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(std::int16_t& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(std::uint16_t& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(std::int32_t& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(std::uint32_t& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(std::int64_t& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(float& v) {
    Get(&v, sizeof v);
    return *this;
}
CArchive& CArchive::operator>>(double& v) {
    Get(&v, sizeof v);
    return *this;
}

CArchive& CArchive::operator<<(const std::string& v) {
    if (!storing_) throw new CArchiveException(CArchiveException::readOnly);
    // 254 bytes take the prefix FE. 255 bytes take FF, FF 00, because FF alone announces a longer
    // form. 65534 bytes take FF, FF FF, FE FF 00 00, because 0xFFFE is kept out of the 16-bit
    // form.
    if (v.size() < 0xFF) {
        *this << static_cast<std::uint8_t>(v.size());
    } else if (v.size() < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(v.size());
    } else if (v.size() < 0xFFFFFFFFu) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(v.size());
    } else {
        // Thrown before any prefix is written, so the buffer stays as it was.
        throw new CArchiveException(CArchiveException::genericException);
    }
    Put(v.data(), v.size());
    return *this;
}

CArchive& CArchive::operator>>(std::string& v) {
    std::uint8_t b = 0;
    *this >> b;
    std::size_t n = b;
    // 0xFF is never a length itself but says that a 16-bit one follows, and 0xFFFF there says the
    // same of a 32-bit one.
    if (b == 0xFF) {
        std::uint16_t w = 0;
        *this >> w;
        n = w;
        if (w == 0xFFFE) throw new CArchiveException(CArchiveException::badIndex);  // wide text
        if (w == 0xFFFF) {
            std::uint32_t d = 0;
            *this >> d;
            if (d == 0xFFFFFFFFu) throw new CArchiveException(CArchiveException::badIndex);
            n = d;
        }
    }
    // The length comes from the data, so it is held against the bytes left before anything is
    // allocated. On failure v is unchanged, but the position has already moved past the prefix.
    if (Remaining() < n) throw new CArchiveException(CArchiveException::endOfFile);
    v.assign(bytes_, pos_, n);
    pos_ += n;
    return *this;
}

bool CArchive::LoadFile(const std::string& path, CArchive& archive) {
    std::string bytes;
    if (!plat::ReadFileBytes(path, bytes)) return false;
    // The archive is replaced only once the whole file has been read, so a failed load leaves it
    // as it was.
    archive = CArchive(std::move(bytes));
    return true;
}

// A loading archive answers false here without touching the file.
bool CArchive::SaveFile(const std::string& path) const { return storing_ && plat::WriteFileBytesAtomic(path, bytes_); }
