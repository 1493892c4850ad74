#pragma once
#include <string>

// Zip archives of one entry: the load-shape files and their reference copies.
namespace curvato {

// Writes zipPath (replacing it) holding one deflated entry named entryName
// with bytes as its content; level 1..9 (other values are held to that
// range). A failed write leaves no archive. error tells why.
bool WriteSingleEntryZip(const std::string& zipPath, const std::string& entryName,
                         const std::string& bytes, int level, std::string& error);

// Opens the archive with a consistency check and reads every entry whole
// (which checks its CRC); with expected set, the archive must hold exactly
// one entry named entryName whose content is *expected.
bool TestZip(const std::string& zipPath, const std::string& entryName, const std::string* expected,
             std::string& error);

// Reads the entry named entryName of the archive into bytes.
bool ReadZipEntry(const std::string& zipPath, const std::string& entryName, std::string& bytes,
                  std::string& error);

}  // namespace curvato
