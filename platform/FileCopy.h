#pragma once
#include <string>

// File copies and renames that never leave a half-written or clobbered entry.
namespace plat {

// A hidden name beside path, unique in this process, for writing a file that
// is then renamed over path.
std::string TempSibling(const std::string& path);

// rename() that fails with EEXIST instead of replacing an existing entry.
// Answers 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to);

// Copies one file (or a symbolic link, as a link) to destination through a
// temporary sibling renamed into place, keeping the source's times and mode.
// A read-only or existing-when-refused destination is left alone. Answers 0
// or an errno value.
int CopyFileAtomic(const std::string& source, const std::string& destination, bool failIfExists);

}  // namespace plat
