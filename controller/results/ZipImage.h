#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Load-shape blobs are standard ZIP archives holding one deflated entry. This
// is the small layer over libzip that builds such an archive in memory or as a
// file and takes entry 0 back out of an image in memory.

// The byte buffer that the blob reader takes and owns (the entry's bytes).
using CZipAutoBuffer = std::string;

namespace zipimage {

// Deflate level of every archive written (zlib's default).
constexpr int kCompressionLevel = 6;

// Builds an archive holding data as the one entry entryName. False (image
// emptied, error set when given) when the archive could not be built.
bool Build(const std::string& entryName, std::string_view data, std::string& image,
           std::string* error = nullptr);

// Builds the archive and writes it to path through a temporary sibling, so
// that a failure never leaves a partial file behind.
bool WriteFile(const std::string& path, const std::string& entryName, std::string_view data,
               std::string* error = nullptr);

enum class ExtractStatus {
    Ok,
    NotAnArchive,  // the image does not open as an archive
    NoEntry,       // entry 0 is missing or cannot be opened
    ShortRead,     // entry 0 delivered fewer bytes than it declares, or fails its check
};

// Opens the image in place (no copy) and reads entry 0 whole into data,
// whatever the entry's name.
ExtractStatus ExtractFirstEntry(const void* image, std::size_t size, CZipAutoBuffer& data,
                                std::string* error = nullptr);

}  // namespace zipimage
