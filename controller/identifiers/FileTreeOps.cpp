/*
 * Deletes, copies, moves and renames files and folder trees with POSIX calls. The inner steps
 * throw CFExeption, and the public operations catch it, store its text and code through Fail and
 * answer with a bool. Copy and Move share CopyOrMove, which chooses a case by path kind and hands
 * the work to CopyTree or CopyOneFile; Move then runs DeleteTree on what is left of the source.
 * m_copyRoot is set for one tree copy and cleared afterwards, while m_bAborted stays set once a
 * deletion has been declined or cancelled.
 */
#include "controller/identifiers/FileTreeOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

CFExeption::CFExeption(std::uint32_t errorCode)
    : m_strError(plat::ErrorText(static_cast<int>(errorCode))), m_dwError(errorCode) {}

CFExeption::CFExeption(const std::string& text) : m_strError(text), m_dwError(0) {}

namespace {

// Code 0 must stay free for a cancel, which Delete reports as true, so an errno of 0 is thrown as
// EIO.
[[noreturn]] void ThrowErrno(int errnum) { throw CFExeption(static_cast<std::uint32_t>(errnum ? errnum : EIO)); }

// "a/b/" names the folder a/b; a trailing "/" must never make lstat look
// through a link.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "a/b//" becomes "a/b", while "/" keeps its one character and still names the root.
    return path;
}

// An empty path would turn into "/", so callers first check that the path is a folder, which an
// empty one never is.
std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool Lstat(const std::string& path, struct stat& st) {
    return !path.empty() && ::lstat(WithoutTrailingSlashes(path).c_str(), &st) == 0;
}

// The entries of a folder other than "." and "..", read before any of them is
// touched so that what an operation creates is never visited.
std::vector<std::string> ListFolder(const std::string& folder) {
    // The unique_ptr closes the folder on the throwing paths as well.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) ThrowErrno(errno);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error. Clearing errno before each call is
    // what tells the two apart.
    errno = 0;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    if (errno != 0) ThrowErrno(errno);
    std::sort(names.begin(), names.end());
    return names;
}

// Splits a path as _splitpath does: folder (with its "/"), base name, extension.
void SplitPath(const std::string& path, std::string& folder, std::string& base, std::string& extension) {
    size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is looked for in the name alone, so one in a folder name does not count.
    // "/d/a.tar.gz" splits into "/d/", "a.tar" and ".gz".
    size_t dot = name.find_last_of('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : name.substr(dot);
}

// substr throws when the start lies beyond the end; here a short text gives an empty string
// instead.
std::string Mid(const std::string& text, size_t from) {
    return from >= text.size() ? std::string() : text.substr(from);
}

}  // namespace

int CFileTreeOps::GetPathKind(const std::string& path, bool followLink) {
    struct stat st {};
    std::string p = WithoutTrailingSlashes(path);
    int result = p.empty() ? -1 : (followLink ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st));
    // No system call is made for an empty path, so errno is set by hand and the path counts as
    // missing.
    if (p.empty()) errno = ENOENT;
    // ENOTDIR means that a parent in the path is no folder, so nothing can exist there. On -1
    // errno is left as it was, and callers throw it.
    if (result != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    return S_ISDIR(st.st_mode) ? 2 : 1;
}

// Repeated calls on "a.txt" give "Copy of a.txt", then "Copy (1) of a.txt", then "Copy (2) of
// a.txt".
std::string CFileTreeOps::NextCopyName(const std::string& path) {
    std::string folder, base, extension;
    SplitPath(path, folder, base, extension);
    std::string name;
    size_t copy = base.find("Copy ");
    size_t open = base.find('(');
    size_t close = base.find(')');
    if (copy == std::string::npos) {
        name = "Copy of " + base + extension;
    } else if (open == std::string::npos) {
        // 8 is the length of "Copy of ", so what remains is the name before the first copy.
        name = "Copy (1) of " + Mid(base, 8) + extension;
    } else if (close == std::string::npos) {
        name = "Copy of " + base + extension;
    } else {
        std::string number = close > open ? base.substr(open + 1, close - open - 1) : std::string();
        int n = plat::Atoi(number);
        // close + 5 steps over ") of ": in "Copy (1) of a" the bracket is at 7 and the name starts
        // at 12.
        name = plat::Format("%s%d%s%s%s", "Copy (", n + 1, ") of ", Mid(base, close + 5).c_str(), extension.c_str());
    }
    return folder + name;
}

// A success does not reset these fields, so they can still describe an earlier failure.
void CFileTreeOps::Fail(const CFExeption& e) {
    m_strError = e.GetErrorText();
    m_dwError = e.GetErrorCode();
}

bool CFileTreeOps::Delete(std::string path) {
    try {
        DeleteTree(path);
    } catch (const CFExeption& e) {
        Fail(e);
        // On this path code 0 comes from Cancel in PrepareReadOnlyFile, as ThrowErrno never throws
        // 0.
        return e.GetErrorCode() == 0;
    }
    return true;
}

bool CFileTreeOps::Copy(std::string source, std::string destination) {
    // Copying "/a/b" into "/a" would land on "/a/b" itself, so it counts as already done.
    if (IsCopyOntoItself(source, destination)) return true;
    bool result = true;
    try {
        CopyOrMove(source, destination, false);
    } catch (const CFExeption& e) {
        Fail(e);
        result = false;
    }
    // Left in place, the remembered folder would be skipped as a source by a later copy.
    m_copyRoot = {};
    return result;
}

bool CFileTreeOps::Move(std::string source, std::string destination) {
    if (IsCopyOntoItself(source, destination)) return true;
    bool askReadOnly = m_bAskReadOnly;
    // With asking off, PrepareReadOnlyFile makes read-only files writable without a question. The
    // caller's setting is put back at the end, after a failure too.
    m_bAskReadOnly = false;
    bool result = true;
    try {
        // Deleting a folder after copying it into itself would delete the copy too.
        if (GetPathKind(source) == 2 && GetPathKind(destination, true) == 2) {
            std::error_code sourceError, destinationError;
            auto from = std::filesystem::canonical(WithoutTrailingSlashes(source), sourceError);
            auto to = std::filesystem::canonical(WithoutTrailingSlashes(destination), destinationError);
            auto inside = to.lexically_relative(from);
            // From "/a" to "/a/b" the relative path is "b" and the move is refused with EINVAL; to
            // "/c" it is "../c" and the move goes on.
            if (!sourceError && !destinationError && !inside.empty() && *inside.begin() != "..")
                throw CFExeption(static_cast<std::uint32_t>(EINVAL));
        }
        // In a tree each file is deleted right after its copy, so a failure midway leaves the
        // source with just the files not yet moved. The emptied folders remain for DeleteTree.
        CopyOrMove(source, destination, true);
        DeleteTree(source);
    } catch (const CFExeption& e) {
        Fail(e);
        result = false;
    }
    m_bAskReadOnly = askReadOnly;
    m_copyRoot = {};
    return result;
}

bool CFileTreeOps::Rename(std::string oldPath, std::string newPath) {
    try {
        MovePath(oldPath, newPath);
    } catch (const CFExeption& e) {
        Fail(e);
        return false;
    }
    return true;
}

bool CFileTreeOps::IsCopyOntoItself(const std::string& source, const std::string& destination) {
    if (GetPathKind(source) != 2) return false;
    size_t slash = source.find_last_of('/');
    // Paths here tell letter cases apart, so the comparison does too.
    if (slash != std::string::npos && source.substr(0, slash) == destination) return true;
    // The same parent written another way ("a/b/" to "a"): the copy would be
    // the source itself.
    std::string folder = WithoutTrailingSlashes(source);
    if (folder == "/" || GetPathKind(destination, true) != 2) return false;
    struct stat from {};
    struct stat to {};
    // An equal device and inode prove that both paths name one folder, however they are spelled.
    return ::stat(folder.c_str(), &from) == 0 &&
           ::stat((WithTrailingSlash(destination) + plat::FileNameOf(folder)).c_str(), &to) == 0 &&
           from.st_dev == to.st_dev && from.st_ino == to.st_ino;
}

bool CFileTreeOps::PrepareReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (!Lstat(path, st)) return false;
    // chmod follows links and would change the target's mode, so a link is passed as it is.
    if (S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR)) return true;
    std::string target = WithoutTrailingSlashes(path);
    // Adds the owner's write bit and keeps the other mode bits: 0444 becomes 0644.
    auto makeWritable = [&] { return ::chmod(target.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0; };
    if (!m_bAskReadOnly) return makeWritable();
    int answer = ::MessageBox(plat::FileNameOf(target) + " is read olny. Do you want delete it?", "Warning",
                              MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return makeWritable();
    if (answer == IDNO) return false;
    m_bAborted = true;
    // The throw unwinds the whole recursion of DeleteTree, so nothing more is deleted after
    // Cancel.
    throw CFExeption(static_cast<std::uint32_t>(0));
}

void CFileTreeOps::DeleteTree(const std::string& path) {
    std::string target = WithoutTrailingSlashes(path);
    int kind = GetPathKind(target);
    if (kind == 0 || kind == -1) ThrowErrno(target.empty() ? ENOENT : errno);
    if (kind == 1) {
        if (!PrepareReadOnlyFile(target)) {
            // Tells the calls further up that a file was kept, so their folders cannot be emptied.
            m_bAborted = true;
            return;
        }
        if (::unlink(target.c_str()) != 0) ThrowErrno(errno);
        return;
    }
    // rmdir needs an empty folder, so the contents go first.
    for (const std::string& name : ListFolder(target)) DeleteTree(plat::JoinPath(target, name));
    if (::rmdir(target.c_str()) != 0 && !m_bAborted) ThrowErrno(errno);
}

void CFileTreeOps::CopyOrMove(const std::string& source, const std::string& destination, bool deleteSource) {
    int sourceKind = GetPathKind(source);
    if (sourceKind == 0) throw CFExeption(source + " not found");
    int destinationKind = GetPathKind(destination, true);
    if (destinationKind == 0) throw CFExeption(destination + " not found");
    if (sourceKind == 2 && destinationKind == 1) throw CFExeption(std::string("Wrong operation"));

    if (sourceKind == 2 && destinationKind == 2) {
        std::string sourceFolder = WithoutTrailingSlashes(source);
        // Tested before mkdir, so an unreadable source leaves no empty folder behind.
        if (::access(sourceFolder.c_str(), R_OK | X_OK) != 0) throw CFExeption(source + " not found");
        std::string target = WithTrailingSlash(destination);
        std::string name = sourceFolder == "/" ? std::string() : plat::FileNameOf(sourceFolder);
        if (!name.empty()) {
            target += name;
            // An existing folder of that name is accepted, and the copy merges into it.
            if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) ThrowErrno(errno);
            // An existing link in its place would lead the copy out of the tree.
            if (GetPathKind(target) != 2) ThrowErrno(ENOTDIR);
            target += '/';
        }
        struct stat st {};
        // Copying "/a" into "/a/b" creates "/a/b/a". CopyTree meets that folder when it lists
        // "/a/b" and, without this record, would copy it into itself.
        if (::stat(target.c_str(), &st) == 0) m_copyRoot = {st.st_dev, st.st_ino, true};
        CopyTree(sourceFolder, target, deleteSource);
    } else if (sourceKind == 1 && destinationKind == 1) {
        // The single-file cases pass false because Move deletes the source itself afterwards.
        CopyOneFile(WithoutTrailingSlashes(source), WithoutTrailingSlashes(destination), false);
    } else if (sourceKind == 1 && destinationKind == 2) {
        std::string folder, base, extension;
        SplitPath(WithoutTrailingSlashes(source), folder, base, extension);
        CopyOneFile(WithoutTrailingSlashes(source), WithTrailingSlash(destination) + base + extension, false);
    }
}

void CFileTreeOps::CopyTree(const std::string& sourceFolder, const std::string& destinationFolder, bool deleteSource) {
    for (const std::string& name : ListFolder(sourceFolder)) {
        std::string entry = plat::JoinPath(sourceFolder, name);
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0) ThrowErrno(errno);
        if (!S_ISDIR(st.st_mode)) {
            CopyOneFile(entry, destinationFolder + name, deleteSource);
            continue;
        }
        if (m_copyRoot.valid && st.st_dev == m_copyRoot.dev && st.st_ino == m_copyRoot.ino) continue;
        std::string subFolder = destinationFolder + name;
        int kind = GetPathKind(subFolder);
        if (kind == 0 && ::mkdir(subFolder.c_str(), 0777) != 0) ThrowErrno(errno);
        // errno still comes from GetPathKind when kind is -1, since mkdir runs just for kind 0.
        if (kind == 1 || kind == -1) ThrowErrno(kind == 1 ? ENOTDIR : errno);
        CopyTree(entry, subFolder + "/", deleteSource);
    }
}

void CFileTreeOps::CopyOneFile(const std::string& source, const std::string& destination, bool deleteSource) {
    std::string target = destination;
    int err = 0;
    // Without overwriting, taken names are stepped through with NextCopyName until one is free.
    if (m_bOverwrite) {
        err = plat::CopyFileAtomic(source, target, false);
    } else {
        while (GetPathKind(target) != 0) target = NextCopyName(target);
        err = plat::CopyFileAtomic(source, target, true);
    }
    if (err) ThrowErrno(err);
    // Comes after the error check, so a failed copy keeps its source.
    if (deleteSource) DeleteTree(source);
}

void CFileTreeOps::MovePath(const std::string& oldPath, const std::string& newPath) {
    std::string from = WithoutTrailingSlashes(oldPath);
    std::string to = WithoutTrailingSlashes(newPath);
    if (from.empty() || to.empty()) ThrowErrno(ENOENT);
    int err = plat::RenameNoReplace(from, to);
    // A rename cannot cross file systems and gives EXDEV. For a folder that error is passed on to
    // the caller.
    if (err == EXDEV && GetPathKind(from) == 1) {
        // A file moves to another file system by copy and delete.
        err = plat::CopyFileAtomic(from, to, true);
        if (!err && ::unlink(from.c_str()) != 0) err = errno;
    }
    if (err) ThrowErrno(err);
}
