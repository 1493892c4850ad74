/*
 * Replaces files by building the new content under a hidden temporary name in the destination's
 * own folder and renaming it into place, so the final name goes from the old entry to the new one
 * in a single step. TempSibling makes those names and first sweeps out leftovers of the same
 * target, using the process id embedded in each name to tell whether its writer is still alive.
 * CopyFileAtomic takes its name from there, fills it, and finishes with a plain rename or with
 * RenameNoReplace. The functions keep no state between calls except the counter that numbers the
 * temporary names.
 */
#include "platform/FileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "platform/Paths.h"

namespace plat {

namespace {

constexpr const char* kTempMark = ".tmp";

// The writer's process id of a temporary sibling's name, 0 when the name is
// not ".<name>.tmp<pid>_<n>" for this target.
pid_t WriterOf(const std::string& entry, const std::string& prefix) {
    // For the target "a.txt" the prefix is ".a.txt.tmp", so ".a.txt.tmp123_4" leaves "123_4" and
    // answers 123.
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    std::string rest = entry.substr(prefix.size());
    size_t bar = rest.find('_');
    // The limit of ten digits keeps std::stoll below from throwing on an overlong number.
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (bar == std::string::npos || !digits(rest.substr(0, bar)) || !digits(rest.substr(bar + 1))) return 0;
    long long pid = std::stoll(rest.substr(0, bar));
    // Zero must not get through as a process id: it is the "no match" answer here, and kill()
    // would take it as the caller's process group.
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to another user.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

// Best effort: a folder that cannot be opened or an entry that cannot be removed is passed over
// without an error.
void RemoveStaleTempSiblings(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = "." + FileNameOf(path) + kTempMark;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (dirent* entry = ::readdir(dir)) {
        pid_t writer = WriterOf(entry->d_name, prefix);
        // This process's own may be in use by another of its writers.
        if (writer == 0 || writer == self || ProcessRuns(writer)) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string TempSibling(const std::string& path) {
    // Shared by all threads, so two writers of the same target in this process get different
    // names.
    static std::atomic<unsigned> counter{0};
    RemoveStaleTempSiblings(path);
    return FolderOf(path) + "/." + FileNameOf(path) + kTempMark + std::to_string(::getpid()) + "_" +
           std::to_string(counter++);
}

int CreateTempSibling(const std::string& path, std::string& temp) {
    struct stat target {};
    // stat() follows a symbolic link, so the mode kept is that of the file behind it.
    bool keep = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    temp = TempSibling(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keep ? 0600 : 0666);
    if (fd < 0) return -1;
    // fchmod sets the exact bits, whereas the mode given to open() is reduced by the umask.
    if (keep && ::fchmod(fd, target.st_mode & 07777) != 0) {
        // close() and unlink() may overwrite errno, and the caller needs the cause of the fchmod
        // failure.
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = err;
        return -1;
    }
    return fd;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only "flag or call not supported" leads to the fallback; any other error, EEXIST included,
    // is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: link and unlink keeps the rule for files.
    struct stat st {};
    // lstat() also finds a symbolic link whose target is missing, which counts as an existing
    // entry.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (::lstat(from.c_str(), &st) != 0) return errno;
    // link() itself fails with EEXIST when the name is taken, so a file stays protected even if
    // the entry appears after the check above. Directories cannot be hard-linked and are renamed.
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        ::unlink(from.c_str());
        return 0;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int CopyFileAtomic(const std::string& source, const std::string& destination, bool failIfExists) {
    struct stat src {};
    if (::lstat(source.c_str(), &src) != 0) return errno;
    struct stat dst {};
    bool destinationExists = ::lstat(destination.c_str(), &dst) == 0;
    if (destinationExists && failIfExists) return EEXIST;
    if (destinationExists && S_ISDIR(dst.st_mode)) return EISDIR;
    // Two hard links to one file share device and inode too, so they are refused like identical
    // paths.
    if (destinationExists && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino) return EINVAL;  // onto itself
    // A read-only destination is not replaced, as on the system this was made for.
    if (destinationExists && S_ISREG(dst.st_mode) && !(dst.st_mode & S_IWUSR)) return EACCES;

    std::string temp = TempSibling(destination);
    if (S_ISLNK(src.st_mode)) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink(source, ec);
        if (ec) return ec.value();
        if (::symlink(target.c_str(), temp.c_str()) != 0) return errno;
    } else if (S_ISREG(src.st_mode)) {
        // O_NOFOLLOW makes the open fail if the source has become a symbolic link since the lstat
        // above.
        int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0) return errno;
        int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0) {
            int err = errno;
            ::close(in);
            return err;
        }
        int err = 0;
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) err = errno;
            if (n <= 0) break;
            // write() may take only part of the data: if 40000 of 65536 bytes go out, the next
            // round starts at buffer + 40000 with 25536 left.
            for (ssize_t done = 0; done < n && !err;) {
                ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0)
                    err = w < 0 ? errno : ENOSPC;
                else
                    done += w;
            }
            if (err) break;
        }
        ::close(in);
        // The times are set after the last write, which would otherwise move the modification time
        // to now.
        timespec times[2] = {src.st_atim, src.st_mtim};
        if (!err && ::futimens(out, times) != 0) err = errno;
        if (!err && ::fchmod(out, src.st_mode & 07777) != 0) err = errno;
        // Some file systems report a failed write only on close, so its result counts, but an
        // earlier error takes precedence.
        if (::close(out) != 0 && !err) err = errno;
        if (err) {
            ::unlink(temp.c_str());
            return err;
        }
    } else {
        return EINVAL;  // devices, pipes and sockets are not copied
    }
    // The destination may have appeared while the data were copied, so the refusal is enforced
    // again at the rename.
    int err = failIfExists ? RenameNoReplace(temp, destination)
                           : (::rename(temp.c_str(), destination.c_str()) == 0 ? 0 : errno);
    if (err) ::unlink(temp.c_str());
    return err;
}

}  // namespace plat
