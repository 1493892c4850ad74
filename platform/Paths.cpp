/*
 * Answers questions about folders, path text and file status through POSIX calls. Failures come
 * back as an empty string, false or a fallback folder, not as file system exceptions. The
 * functions that join and split paths work on the text alone and do not touch the disk. The status
 * checks ask the system afresh at each call, so an answer can be out of date by the time it is
 * used.
 */
#include "platform/Paths.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace plat {

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable set to an empty string counts as unset; without HOME either, the result is
    // "/.local/share".
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return JoinPath(home && *home ? home : "/", ".local/share");
}

std::string UserDataSubFolder(const std::string& sub) {
    std::string path = JoinPath(UserDataFolder(), sub);
    return DirectoryExists(path) ? path : std::string();
}

std::string ExecutablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutableFolder() {
    std::string exe = ExecutablePath();
    if (exe.empty()) return ".";
    return std::filesystem::path(exe).parent_path().string();
}

std::string ModuleFolder(const void* addressInModule) {
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname) return ExecutableFolder();
    // The loader may report a relative or symlinked path; canonical makes it absolute and resolves
    // links, and when that fails the reported path is used as it is.
    std::error_code ec;
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return FolderOf(info.dli_fname);
    return path.parent_path().string();
}

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool aSlash = a.back() == '/';
    bool bSlash = b.front() == '/';
    // Only one slash is dropped: "a/" and "/b" give "a/b".
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    return a + "/" + b;
}

std::string ResolveAgainst(const std::string& base, const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return JoinPath(base, path);
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/x" has its only slash at 0; cutting there would give an empty string instead of the root.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool GetFileSize(const std::string& path, std::int64_t& size) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    size = st.st_size;
    return true;
}

bool GetFileModTime(const std::string& path, std::time_t& seconds) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    seconds = st.st_mtime;
    return true;
}

bool SetFileModTime(const std::string& path, std::time_t seconds) {
    struct utimbuf times {
        seconds, seconds
    };
    return utime(path.c_str(), &times) == 0;
}

std::string ErrorText(int errnum) {
    char buf[256];
    // This is the GNU strerror_r, which returns the text and may leave buf unused.
    const char* text = strerror_r(errnum, buf, sizeof buf);
    return text ? text : "Unknown error";
}

bool GetFileStamp(const std::string& path, std::int64_t& seconds, std::int32_t& size32) {
    std::time_t t;
    std::int64_t size;
    if (!GetFileModTime(path, t) || !GetFileSize(path, size)) return false;
    seconds = t;
    // Sizes wrap at 32 bits: 5368709120 bytes (5 GiB) are stored as 1073741824, and 3 GiB comes
    // out negative.
    size32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
    return true;
}

}  // namespace plat
