#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// Folders and file status in place of the Windows shell and file API.
namespace plat {

// $XDG_DATA_HOME, else $HOME/.local/share. Looked up, never created.
std::string UserDataFolder();
// UserDataFolder() + "/" + sub; empty when the folder does not exist.
std::string UserDataSubFolder(const std::string& sub);
// Path of the running executable; empty when it cannot be found.
std::string ExecutablePath();
// Folder of the running executable (no trailing "/").
std::string ExecutableFolder();
// Folder of the shared object that holds the given address.
std::string ModuleFolder(const void* addressInModule);

// Joins with exactly one "/" between the parts.
std::string JoinPath(const std::string& a, const std::string& b);
// Relative paths are taken against base; absolute ones stay.
std::string ResolveAgainst(const std::string& base, const std::string& path);
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

bool FileExists(const std::string& path);       // a regular file
bool DirectoryExists(const std::string& path);  // a folder
bool PathExists(const std::string& path);
bool GetFileSize(const std::string& path, std::int64_t& size);
// Modification time in whole seconds.
bool GetFileModTime(const std::string& path, std::time_t& seconds);
bool SetFileModTime(const std::string& path, std::time_t seconds);
// Modification time and the low 32 bits of the size, as the libraries'
// caches record a source file.
bool GetFileStamp(const std::string& path, std::int64_t& seconds, std::int32_t& size32);

// The system's text for an errno value.
std::string ErrorText(int errnum);

}  // namespace plat
