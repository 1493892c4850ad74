#include "platform/FileCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/Paths.h"

namespace plat {

std::string TempSibling(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(path) + "/." + FileNameOf(path) + ".tmp" + std::to_string(::getpid()) + "_" +
           std::to_string(counter++);
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: link and unlink keeps the rule for files.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (::lstat(from.c_str(), &st) != 0) return errno;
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
        timespec times[2] = {src.st_atim, src.st_mtim};
        if (!err && ::futimens(out, times) != 0) err = errno;
        if (!err && ::fchmod(out, src.st_mode & 07777) != 0) err = errno;
        if (::close(out) != 0 && !err) err = errno;
        if (err) {
            ::unlink(temp.c_str());
            return err;
        }
    } else {
        return EINVAL;  // devices, pipes and sockets are not copied
    }
    int err = failIfExists ? RenameNoReplace(temp, destination)
                           : (::rename(temp.c_str(), destination.c_str()) == 0 ? 0 : errno);
    if (err) ::unlink(temp.c_str());
    return err;
}

}  // namespace plat
