#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The failure record of CFileTreeOps: a system error (errno) with its text, or
// a text of the class's own with code 0.
class CFExeption {
public:
    explicit CFExeption(std::uint32_t errorCode);
    explicit CFExeption(const std::string& text);
    std::string GetErrorText() const { return m_strError; }
    std::uint32_t GetErrorCode() const { return m_dwError; }

    std::string m_strError;
    std::uint32_t m_dwError;
};

// Deletes, copies, moves and renames files and folder trees. Each public
// operation answers with a bool and leaves the last failure's text and code on
// the object. Symbolic links are never followed inside a tree: a link is
// deleted, copied or moved as a link. One object per use.
class CFileTreeOps {
public:
    CFileTreeOps() = default;

    // Deletes a file or a folder with everything in it. A read-only file is
    // deleted only when the user agrees (Yes); No keeps it and is no failure;
    // Cancel stops at once and answers true with code 0.
    bool Delete(std::string path);
    // Copies a file onto an existing file or into an existing folder, or a
    // folder with everything in it into an existing folder (as a folder of the
    // same name). A copy into the source's own subfolder leaves out the copy.
    bool Copy(std::string source, std::string destination);
    // Copy, then delete the source without asking about read-only files.
    bool Move(std::string source, std::string destination);
    // Renames one file or folder; an existing new path is a failure.
    bool Rename(std::string oldPath, std::string newPath);

    std::string m_strError = "No error";
    std::uint32_t m_dwError = 0;
    bool m_bAskReadOnly = true;
    bool m_bOverwrite = true;
    bool m_bAborted = false;

    // Path kinds: 0 missing, 1 a file (or a link or other non-folder entry),
    // 2 a folder, -1 not known. followLink looks through a link at the path.
    static int GetPathKind(const std::string& path, bool followLink = false);
    // The next "Copy of " name for a file path, in the same folder.
    static std::string NextCopyName(const std::string& path);

private:
    struct FolderId {
        dev_t dev = 0;
        ino_t ino = 0;
        bool valid = false;
    };

    void Fail(const CFExeption& e);
    bool IsCopyOntoItself(const std::string& source, const std::string& destination);
    bool PrepareReadOnlyFile(const std::string& path);
    void CopyOneFile(const std::string& source, const std::string& destination, bool deleteSource);
    void CopyTree(const std::string& sourceFolder, const std::string& destinationFolder, bool deleteSource);
    void CopyOrMove(const std::string& source, const std::string& destination, bool deleteSource);
    void DeleteTree(const std::string& path);
    void MovePath(const std::string& oldPath, const std::string& newPath);

    FolderId m_copyRoot;  // the folder a tree copy is making; never entered as a source
};
