#pragma once
#include <string>

// File copies and renames that never leave a half-written or clobbered entry.
namespace plat {

// A hidden name beside path, unique in this process, for writing a file that
// is then renamed over path: ".<name>.tmp<pid>_<n>". Siblings of that form
// left by a writer whose process has gone (killed between creating and
// renaming) are removed first, so the next writer of a target cleans up after
// a killed one.
std::string TempSibling(const std::string& path);

// Removes path's temporary siblings whose writer process no longer runs.
void RemoveStaleTempSiblings(const std::string& path);

// Creates a fresh temporary sibling of path for writing (its name in temp).
// It gets path's permission bits when path exists, so a replacement keeps
// them (a 0600 file is never readable by others, not even while written);
// a new file gets 0666 less the umask. Answers the descriptor, or -1 with errno set.
int CreateTempSibling(const std::string& path, std::string& temp);

// rename() that fails with EEXIST instead of replacing an existing entry.
// Answers 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to);

// Copies one file (or a symbolic link, as a link) to destination through a
// temporary sibling renamed into place, keeping the source's times and mode.
// A read-only or existing-when-refused destination is left alone. Answers 0
// or an errno value.
int CopyFileAtomic(const std::string& source, const std::string& destination, bool failIfExists);

}  // namespace plat
