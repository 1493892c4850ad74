#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// ZIP archives of one deflated entry, the form of every load-shape file and
// blob: built in memory or as a file, read back from a file or from an image
// in memory. The one layer over libzip for every program.
namespace plat {

// Deflate level of the archives the controller writes (zlib's default).
constexpr int kZipDefaultLevel = 6;

// Builds an archive holding data as the one entry entryName, deflated at
// level (held to 1..9). False (image emptied, error set when given) when the
// archive could not be built.
bool BuildSingleEntryZip(const std::string& entryName, std::string_view data, int level, std::string& image,
                         std::string* error = nullptr);

// Builds the archive and writes it to path through a temporary sibling, so
// that a failure never leaves a partial file behind.
bool WriteSingleEntryZip(const std::string& path, const std::string& entryName, std::string_view data, int level,
                         std::string* error = nullptr);

// Opens the archive with a consistency check and reads every entry whole
// (which checks its CRC); with expected set, the archive must hold exactly
// one entry named entryName whose content is *expected.
bool TestZip(const std::string& path, const std::string& entryName, const std::string* expected,
             std::string* error = nullptr);

// Reads the entry named entryName of the archive at path into bytes.
bool ReadZipEntry(const std::string& path, const std::string& entryName, std::string& bytes,
                  std::string* error = nullptr);

enum class ZipExtractStatus {
    Ok,
    NotAnArchive,  // the image does not open as an archive
    NoEntry,       // entry 0 is missing or cannot be opened
    ShortRead,     // entry 0 delivered fewer bytes than it declares, or fails its check
};

// Opens the image in place (no copy) and reads entry 0 whole into data,
// whatever the entry's name.
ZipExtractStatus ExtractFirstZipEntry(const void* image, std::size_t size, std::string& data,
                                      std::string* error = nullptr);

}  // namespace plat
