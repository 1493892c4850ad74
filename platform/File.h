#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// MFC-style file objects: CFile (unbuffered, binary) and CStdioFile (buffered,
// text or binary). As in MFC, failures are thrown as heap objects by pointer:
//   catch (CFileException* e) { ... e->Delete(); }

// Base of the exceptions thrown by pointer.
class CException {
public:
    virtual ~CException() = default;
    // Frees an exception caught by pointer.
    void Delete() { delete this; }
    virtual std::string GetErrorMessage() const = 0;
};

// Inside a catch block: the message of what was caught ("unknown error" for
// anything that carries none). A CException caught by pointer is freed.
std::string CurrentExceptionText();

class CFileException : public CException {
public:
    // MFC's causes.
    enum {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause = none, long osError = -1, const std::string& fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause that fits an errno value.
    static int OsErrorToCause(int errnum);
    [[noreturn]] static void ThrowOsError(int errnum, const std::string& fileName = {});
    // "<file>: <system text>", or the system text alone without a file name.
    std::string GetErrorMessage() const override;

    int m_cause;
    long m_lOsError;  // errno, -1 when none
    std::string m_strFileName;
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // CStdioFile only, with modeWrite: the data go to a temporary sibling
        // that a clean Close() renames over the path; Abort(), a failed Close()
        // and the destructor throw it away and leave the path untouched.
        modeReplace = 0x10000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException*.
    CFile(const char* path, unsigned flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False on failure, described in error when given. Sharing flags are
    // accepted and ignored: POSIX files are always shared.
    virtual bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
    virtual bool IsOpen() const { return m_fd >= 0; }
    virtual unsigned Read(void* buffer, unsigned count);
    // Writes everything or throws CFileException*.
    virtual void Write(const void* buffer, unsigned count);
    virtual std::int64_t Seek(std::int64_t offset, unsigned from);
    void SeekToBegin() { Seek(0, begin); }
    std::int64_t SeekToEnd() { return Seek(0, end); }
    virtual std::int64_t GetPosition() const;
    virtual std::int64_t GetLength() const;
    virtual void Flush();
    // Throws CFileException* when closing reports a failure.
    virtual void Close();
    // Closes and ignores every failure.
    virtual void Abort();
    const std::string& GetFilePath() const { return m_strFileName; }
    std::string GetFileName() const;

    // Throw CFileException* on failure.
    static void Remove(const char* path);
    static void Rename(const char* oldPath, const char* newPath);

protected:
    std::string m_strFileName;

private:
    int m_fd = -1;
};

// Buffered stream. With typeText (the default unless typeBinary is given) a
// "\n" written becomes "\r\n" and a "\r\n" read comes back as "\n".
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const char* path, unsigned flags);
    ~CStdioFile() override;

    bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;
    bool IsOpen() const override { return m_pStream != nullptr; }
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    std::int64_t Seek(std::int64_t offset, unsigned from) override;
    std::int64_t GetPosition() const override;
    std::int64_t GetLength() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // As fgets: at most max - 1 characters, the line feed included when it
    // fits, then a NUL. Null at the end of the file; a read failure throws.
    // count, when given, receives the number of characters stored.
    char* ReadString(char* buffer, unsigned max, unsigned* count = nullptr);
    // One whole line without its line end; false at the end of the file.
    bool ReadString(std::string& line);
    void WriteString(const char* text);

    FILE* m_pStream = nullptr;

protected:
    // Writes count bytes and, with lineEnd, a line end ("\r\n" in text mode):
    // in text mode the bytes go to the stream a buffer full at a time, each
    // line feed made CR LF on the way, so that a line costs one stream call.
    void WriteText(const char* text, size_t count, bool lineEnd);
    // Right after Open, for a file written whole: text is put together in a
    // 64 KiB stage of this object, line ends made CR LF on the way, and goes
    // to the file a stage at a time, past the stream's buffer; the disk
    // starts writing every 8 MiB, so that the fsync before the file takes its
    // place waits for the last part only. Whatever else uses the stream
    // passes the stage on first. A log keeps the stream's buffer alone, so
    // that little of it is lost when the process dies.
    void BufferLargeWrites();

private:
    int GetTextChar();
    // Closes the stream; with replace mode, renames or removes the temporary.
    bool Finish(bool keep, int& err);
    bool m_bText = true;
    std::string m_strWritePath;  // the temporary of replace mode, else empty
    static constexpr size_t kStageSize = size_t{1} << 16;
    static constexpr size_t kWritebackStep = size_t{8} << 20;
    // After BufferLargeWrites: the stage, the bytes in it, and the bytes
    // passed on since the disk was last started.
    std::unique_ptr<char[]> m_pWriteBuffer;
    mutable size_t m_nStaged = 0;
    mutable size_t m_nUnsynced = 0;
    void Stage(const char* text, size_t count);
    // Passes the stage on to the stream; false (errno set) when it fails.
    bool TryPassStagedText() const;
    // The same, throwing CFileException* on failure.
    void PassStagedText() const;
};
