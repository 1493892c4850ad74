/*
 * Implements file access in the MFC manner on POSIX calls: CFile works directly on a descriptor,
 * CStdioFile on a stdio stream. Failures are thrown as heap-allocated CFileException pointers,
 * except that Open reports through its error argument. In text mode CStdioFile turns CR LF into a
 * line feed on reading and back on writing, optionally gathering output in a stage that must be
 * passed on before the stream is read, positioned or closed. A file opened with modeReplace is
 * written under a temporary name, and only Close puts it in place.
 */
#include "platform/File.h"

#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/FileCopy.h"
#include "platform/Paths.h"

// Several errno values share one cause, so the exact number is kept beside it in m_lOsError.
int CFileException::OsErrorToCause(int errnum) {
    switch (errnum) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
            return sharingViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        case ESPIPE:
        case EINVAL:
            return badSeek;
        case EIO:
            return hardIO;
        default:
            return genericException;
    }
}

void CFileException::ThrowOsError(int errnum, const std::string& fileName) {
    throw new CFileException(OsErrorToCause(errnum), errnum, fileName);
}

std::string CFileException::GetErrorMessage() const {
    std::string text;
    // The system's own text is preferred; the cause is consulted only when no errno was recorded.
    if (m_lOsError > 0)
        text = plat::ErrorText(static_cast<int>(m_lOsError));
    else if (m_cause == endOfFile)
        text = "Attempted to access beyond the end of the file";
    else
        text = "An unspecified error occurred";
    return m_strFileName.empty() ? text : m_strFileName + ": " + text;
}

// Call this only from inside a catch block: rethrowing with no exception in flight ends the
// program.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (CException* e) {
        std::string text = e->GetErrorMessage();
        // The exception is deleted here, after its text has been taken, so the calling handler
        // must not delete it again.
        e->Delete();
        return text;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

namespace {

int OpenFlagsToPosix(unsigned flags) {
    int access = O_RDONLY;
    // The access mode is compared as a value within the low two bits, and reading is the fallback.
    // O_CLOEXEC below keeps the descriptor from programs this process starts.
    if ((flags & 3) == CFile::modeWrite) access = O_WRONLY;
    if ((flags & 3) == CFile::modeReadWrite) access = O_RDWR;
    int posix = access | O_CLOEXEC;
    if (flags & CFile::modeCreate) {
        posix |= O_CREAT;
        // Creating also empties an existing file unless modeNoTruncate is given; without
        // modeCreate that flag has no effect.
        if (!(flags & CFile::modeNoTruncate)) posix |= O_TRUNC;
    }
    return posix;
}

void Describe(CFileException* error, int errnum, const char* path) {
    // A null error means the caller wants only the yes or no.
    if (!error) return;
    error->m_cause = CFileException::OsErrorToCause(errnum);
    error->m_lOsError = errnum;
    error->m_strFileName = path ? path : "";
}

// Opens a descriptor for the flags; -1 with the failure described in error.
int OpenDescriptor(const char* path, unsigned flags, CFileException* error) {
    if (!path || !*path) {
        Describe(error, ENOENT, path);
        return -1;
    }
    int fd = ::open(path, OpenFlagsToPosix(flags), 0666);
    if (fd < 0) {
        Describe(error, errno, path);
        return -1;
    }
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX, so it has to be detected afterwards and
    // turned into the error that writing would give.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        Describe(error, EISDIR, path);
        return -1;
    }
    return fd;
}

}  // namespace

CFile::CFile(const char* path, unsigned flags) {
    CFileException error;
    // Throws a heap copy, because handlers delete what they catch. The destructor does not run
    // after this throw, and need not: a failed Open holds no descriptor.
    if (!CFile::Open(path, flags, &error)) throw new CFileException(error);
}

CFile::~CFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool CFile::Open(const char* path, unsigned flags, CFileException* error) {
    // Reopening drops the earlier descriptor, and an error in closing it is not reported.
    if (m_fd >= 0) Abort();
    m_strFileName = path ? path : "";
    m_fd = OpenDescriptor(path, flags, error);
    return m_fd >= 0;
}

unsigned CFile::Read(void* buffer, unsigned count) {
    if (m_fd < 0) CFileException::ThrowOsError(EBADF, m_strFileName);
    unsigned done = 0;
    // One read may deliver less than asked. If 100 bytes are wanted and 60 arrive, the next round
    // asks for 40 at offset 60. An interrupted call is repeated, and a result below count means
    // the end of the file was reached.
    while (done < count) {
        ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) CFileException::ThrowOsError(errno, m_strFileName);
        if (n == 0) break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count) {
    if (m_fd < 0) CFileException::ThrowOsError(EBADF, m_strFileName);
    unsigned done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing sets no errno and could repeat forever, so it is reported as
        // a full disk.
        if (n <= 0) CFileException::ThrowOsError(n < 0 ? errno : ENOSPC, m_strFileName);
        done += static_cast<unsigned>(n);
    }
}

std::int64_t CFile::Seek(std::int64_t offset, unsigned from) {
    if (m_fd < 0) CFileException::ThrowOsError(EBADF, m_strFileName);
    // Any value other than end or current counts from the beginning.
    int whence = from == end ? SEEK_END : (from == current ? SEEK_CUR : SEEK_SET);
    off_t pos = ::lseek(m_fd, offset, whence);
    if (pos < 0) CFileException::ThrowOsError(errno, m_strFileName);
    return pos;
}

std::int64_t CFile::GetPosition() const {
    if (m_fd < 0) CFileException::ThrowOsError(EBADF, m_strFileName);
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) CFileException::ThrowOsError(errno, m_strFileName);
    return pos;
}

std::int64_t CFile::GetLength() const {
    if (m_fd < 0) CFileException::ThrowOsError(EBADF, m_strFileName);
    struct stat st {};
    if (fstat(m_fd, &st) != 0) CFileException::ThrowOsError(errno, m_strFileName);
    return st.st_size;
}

void CFile::Flush() {
    // Pipes and some special files cannot be synced and answer EINVAL; that and a read-only file
    // system are not treated as failures.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Close() {
    if (m_fd < 0) return;
    int fd = m_fd;
    // Forgotten before closing, so that after a throw the destructor does not close the same
    // number again, which may belong to another file by then. Linux has released the descriptor
    // even when close reports EINTR.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::string CFile::GetFileName() const { return plat::FileNameOf(m_strFileName); }

void CFile::Remove(const char* path) {
    struct stat st {};
    if (!path || !*path) CFileException::ThrowOsError(ENOENT, path ? path : "");
    // CFile::Remove deletes files only, never folders.
    if (::lstat(path, &st) == 0 && S_ISDIR(st.st_mode)) CFileException::ThrowOsError(EISDIR, path);
    if (::unlink(path) != 0) CFileException::ThrowOsError(errno, path);
}

void CFile::Rename(const char* oldPath, const char* newPath) {
    // An existing file at newPath is replaced, and the error names the old path whichever of the
    // two caused it.
    if (::rename(oldPath, newPath) != 0) CFileException::ThrowOsError(errno, oldPath);
}

// ---------------------------------------------------------------------------

CStdioFile::CStdioFile(const char* path, unsigned flags) {
    CFileException error;
    if (!CStdioFile::Open(path, flags, &error)) throw new CFileException(error);
}

// Going out of scope counts as giving up: a modeReplace file that was not closed explicitly loses
// its new text, and the file at the path stays as it was.
CStdioFile::~CStdioFile() { Abort(); }

bool CStdioFile::Open(const char* path, unsigned flags, CFileException* error) {
    if (m_pStream) Abort();
    m_strFileName = path ? path : "";
    m_bText = !(flags & typeBinary);
    m_pWriteBuffer.reset();
    m_nStaged = 0;
    m_strWritePath.clear();
    int fd;
    // Replacement applies to write-only access. With any other access the flag is passed over and
    // the file is opened in place.
    if ((flags & modeReplace) && (flags & 3) == modeWrite && path && *path) {
        // The replacement is written beside the file and keeps its permissions.
        fd = plat::CreateTempSibling(path, m_strWritePath);
        if (fd < 0) Describe(error, errno, path);
    } else {
        fd = OpenDescriptor(path, flags, error);
    }
    if (fd < 0) {
        if (error) error->m_strFileName = m_strFileName;
        m_strWritePath.clear();
        return false;
    }
    // fdopen does not truncate, even for "wb"; that was settled when the descriptor was opened.
    // Line ends are converted by this class, not by stdio.
    const char* how = "rb";
    if ((flags & 3) == modeWrite) how = "wb";
    if ((flags & 3) == modeReadWrite) how = "r+b";
    m_pStream = ::fdopen(fd, how);
    if (!m_pStream) {
        // Saved first because close may overwrite errno.
        int err = errno;
        ::close(fd);
        Describe(error, err, m_strFileName.c_str());
        if (!m_strWritePath.empty()) std::remove(m_strWritePath.c_str());
        m_strWritePath.clear();
        return false;
    }
    return true;
}

// A stream belongs to one object and one thread at a time: reads take the
// stream's buffer without its lock, a byte at a time costing no call.
int CStdioFile::GetTextChar() {
    int c = getc_unlocked(m_pStream);
    if (c == '\r' && m_bText) {
        // The character after a CR decides: "a\r\nb" reads as a, line feed, b, while in "a\rb" the
        // CR is kept and b is pushed back. One character of pushback is what stdio guarantees, and
        // no more is needed.
        int next = getc_unlocked(m_pStream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, m_pStream);
    }
    return c;
}

unsigned CStdioFile::Read(void* buffer, unsigned count) {
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    // Staged text belongs before the current position, so it has to reach the stream first.
    PassStagedText();
    char* out = static_cast<char*>(buffer);
    unsigned done = 0;
    if (!m_bText) {
        done = static_cast<unsigned>(fread_unlocked(out, 1, count, m_pStream));
    } else {
        while (done < count) {
            int c = GetTextChar();
            if (c == EOF) break;
            // count applies to converted characters, so a CR LF pair fills one place in the
            // buffer.
            out[done++] = static_cast<char>(c);
        }
    }
    if (std::ferror(m_pStream)) {
        // stdio may flag an error without leaving an errno; EIO stands in then. The flag is
        // cleared so that a later call is not blamed for this failure.
        int err = errno ? errno : EIO;
        std::clearerr(m_pStream);
        CFileException::ThrowOsError(err, m_strFileName);
    }
    return done;
}

void CStdioFile::Write(const void* buffer, unsigned count) {
    WriteText(static_cast<const char*>(buffer), count, false);
}

// stdio allows setvbuf only before the first operation on a stream, so this belongs directly after
// Open.
void CStdioFile::BufferLargeWrites() {
    if (!m_pStream) return;
    // The stage is the only buffer: a full one goes to the file in one write.
    std::setvbuf(m_pStream, nullptr, _IONBF, 0);
    if (!m_pWriteBuffer) m_pWriteBuffer = std::make_unique<char[]>(kStageSize);
    m_nStaged = 0;
    m_nUnsynced = 0;
}

bool CStdioFile::TryPassStagedText() const {
    if (m_nStaged == 0) return true;
    const size_t count = m_nStaged;
    // Emptied before the write, so text that failed is not sent a second time when the file is
    // closed.
    m_nStaged = 0;
    if (fwrite_unlocked(m_pWriteBuffer.get(), 1, count, m_pStream) != count) return false;
    m_nUnsynced += count;
    if (m_nUnsynced >= kWritebackStep) {
        m_nUnsynced = 0;
        // Only a start: the disk takes what was passed on so far while the
        // rest is put together. Close or fsync still waits for all of it and
        // reports any failure, so a failure here is left to them.
        ::sync_file_range(fileno(m_pStream), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    return true;
}

void CStdioFile::PassStagedText() const {
    if (TryPassStagedText()) return;
    int err = errno ? errno : EIO;
    std::clearerr(m_pStream);
    CFileException::ThrowOsError(err, m_strFileName);
}

void CStdioFile::Stage(const char* text, size_t count) {
    while (count > 0) {
        // A full stage is passed on only when more text arrives, so it may stay full until the
        // next write, Flush or Close.
        if (m_nStaged == kStageSize) PassStagedText();
        const size_t take = std::min(count, kStageSize - m_nStaged);
        std::memcpy(m_pWriteBuffer.get() + m_nStaged, text, take);
        m_nStaged += take;
        text += take;
        count -= take;
    }
}

void CStdioFile::WriteText(const char* in, size_t count, bool lineEnd) {
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    // The stream belongs to this object and one thread at a time (see
    // GetTextChar): no lock per call.
    bool ok = true;
    // The stage serves text mode only; binary writes take the direct path further down.
    if (m_bText && m_pWriteBuffer) {
        // Written whole: into the stage, each line feed made CR LF. Most text
        // holds none, which one pass over it finds without a call per line.
        unsigned char feeds = 0;  // a byte, so that the pass takes many at once
        for (size_t i = 0; i < count; ++i) feeds |= static_cast<unsigned char>(in[i] == '\n');
        if (feeds == 0) {
            Stage(in, count);
            if (lineEnd) Stage("\r\n", 2);
            return;
        }
        const char* end = in + count;
        while (in < end) {
            // "a\nb" is staged as a, CR LF, b. Only line feeds are looked at, so callers pass them
            // bare: a CR already in front of one is kept and gets another beside it.
            const char* feed = static_cast<const char*>(std::memchr(in, '\n', static_cast<size_t>(end - in)));
            const char* runEnd = feed ? feed : end;
            Stage(in, static_cast<size_t>(runEnd - in));
            in = runEnd;
            if (feed) {
                Stage("\r\n", 2);
                ++in;
            }
        }
        if (lineEnd) Stage("\r\n", 2);
        return;
    }
    PassStagedText();
    if (!m_bText) {
        ok = fwrite_unlocked(in, 1, count, m_pStream) == count;
        // In binary mode the line end is a single line feed.
        if (ok && lineEnd) ok = fwrite_unlocked("\n", 1, 1, m_pStream) == 1;
    } else {
        char chunk[4096];
        size_t used = 0;
        // Does nothing more once a write has failed, so ok keeps the first failure.
        auto flush = [&] {
            if (ok && used > 0) ok = fwrite_unlocked(chunk, 1, used, m_pStream) == used;
            used = 0;
        };
        const char* end = in + count;
        while (ok && in < end) {
            const char* feed = static_cast<const char*>(std::memchr(in, '\n', static_cast<size_t>(end - in)));
            const size_t run = static_cast<size_t>((feed ? feed : end) - in);
            // Two bytes are held back for the CR LF that may follow the run. With 4000 bytes used,
            // a run of 94 just fits the 4096, while one of 95 sends the chunk out first.
            if (used + run + 2 > sizeof chunk) flush();
            // A run over 4094 bytes never fits. The flush above has already emptied the chunk, so
            // the order is kept and there is room for its line end.
            if (run + 2 > sizeof chunk) {
                // A run longer than the buffer goes on its own.
                if (ok) ok = fwrite_unlocked(in, 1, run, m_pStream) == run;
            } else {
                std::memcpy(chunk + used, in, run);
                used += run;
            }
            in += run;
            if (feed) {
                chunk[used++] = '\r';
                chunk[used++] = '\n';
                ++in;
            }
        }
        if (lineEnd) {
            // The loop can leave the chunk filled to its last byte, so room for the final line end
            // is checked again.
            if (used + 2 > sizeof chunk) flush();
            chunk[used++] = '\r';
            chunk[used++] = '\n';
        }
        flush();
    }
    if (!ok) {
        int err = errno ? errno : EIO;
        std::clearerr(m_pStream);
        CFileException::ThrowOsError(err, m_strFileName);
    }
}

std::int64_t CStdioFile::Seek(std::int64_t offset, unsigned from) {
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    PassStagedText();
    int whence = from == end ? SEEK_END : (from == current ? SEEK_CUR : SEEK_SET);
    if (::fseeko(m_pStream, offset, whence) != 0) CFileException::ThrowOsError(errno, m_strFileName);
    // The answer is a byte offset in the file, where a converted line end counts as two.
    return ::ftello(m_pStream);
}

std::int64_t CStdioFile::GetPosition() const {
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    // The stage is passed on even in this const method, since the stream's position does not
    // include text still waiting there.
    PassStagedText();
    off_t pos = ::ftello(m_pStream);
    if (pos < 0) CFileException::ThrowOsError(errno, m_strFileName);
    return pos;
}

std::int64_t CStdioFile::GetLength() const {
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    PassStagedText();
    // fstat sees only what the system has received, so stdio's buffer has to be emptied first.
    std::fflush(m_pStream);
    struct stat st {};
    if (fstat(fileno(m_pStream), &st) != 0) CFileException::ThrowOsError(errno, m_strFileName);
    return st.st_size;
}

void CStdioFile::Flush() {
    // Hands the text to the system but does not wait for the disk, unlike CFile::Flush.
    if (m_pStream) PassStagedText();
    if (m_pStream && std::fflush(m_pStream) != 0) CFileException::ThrowOsError(errno, m_strFileName);
}

// The shared end of Close and Abort. keep decides only whether a replacement takes the file's
// place: a plain file still gets its staged and buffered text when aborted.
bool CStdioFile::Finish(bool keep, int& err) {
    // Cleared so that the value read below comes from these steps and not from an earlier call.
    errno = 0;
    bool failed = !TryPassStagedText();
    FILE* stream = m_pStream;
    // From here on the object counts as closed, whichever step fails.
    m_pStream = nullptr;
    m_pWriteBuffer.reset();
    m_nStaged = 0;
    if (std::ferror(stream) != 0) failed = true;
    if (std::fflush(stream) != 0) failed = true;
    // The content must be on disk before the rename, or a crash could leave the name pointing at
    // incomplete data. Files written in place skip this wait.
    if (keep && !failed && !m_strWritePath.empty() && ::fsync(fileno(stream)) != 0) failed = true;
    if (std::fclose(stream) != 0) failed = true;
    err = errno ? errno : EIO;
    if (!m_strWritePath.empty()) {
        // The rename swaps the files in one step, so a reader finds either the old content or the
        // complete new one. If anything failed earlier, the temporary file is removed and the old
        // one stays.
        if (keep && !failed && ::rename(m_strWritePath.c_str(), m_strFileName.c_str()) != 0) {
            failed = true;
            err = errno;
        }
        if (!keep || failed) std::remove(m_strWritePath.c_str());
        m_strWritePath.clear();
    }
    return !failed;
}

void CStdioFile::Close() {
    if (!m_pStream) return;
    int err = 0;
    // The file is already closed when this throws, so a second Close does nothing.
    if (!Finish(true, err)) CFileException::ThrowOsError(err, m_strFileName);
}

void CStdioFile::Abort() {
    if (!m_pStream) return;
    int err = 0;
    // The result is dropped, which lets the destructor use this without throwing.
    Finish(false, err);
}

char* CStdioFile::ReadString(char* buffer, unsigned max, unsigned* count) {
    if (count) *count = 0;
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    PassStagedText();
    // Without room for even the terminator nothing is read.
    if (max == 0) return nullptr;
    unsigned n = 0;
    // One place is kept for the terminator and the line feed is stored. With max 4, "abcdef\n"
    // comes as "abc", "def" and then "\n". A max of 1 leaves an empty string and answers null, the
    // same as at the end of the file.
    while (n + 1 < max) {
        int c = GetTextChar();
        if (c == EOF) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    if (count) *count = n;
    if (std::ferror(m_pStream)) {
        int err = errno ? errno : EIO;
        std::clearerr(m_pStream);
        CFileException::ThrowOsError(err, m_strFileName);
    }
    return n == 0 ? nullptr : buffer;
}

bool CStdioFile::ReadString(std::string& line) {
    if (!m_pStream) CFileException::ThrowOsError(EBADF, m_strFileName);
    PassStagedText();
    line.clear();
    // Tells an empty line from the end of the file: "a\n\nb" gives "a", "" and "b", each with
    // true, and then false. The line feed is dropped, and a last line without one still counts.
    bool any = false;
    for (;;) {
        int c = GetTextChar();
        if (c == EOF) break;
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(m_pStream)) {
        int err = errno ? errno : EIO;
        std::clearerr(m_pStream);
        CFileException::ThrowOsError(err, m_strFileName);
    }
    return any;
}

void CStdioFile::WriteString(const char* text) {
    // Null writes nothing, and no line end is added.
    if (text) Write(text, static_cast<unsigned>(std::strlen(text)));
}
