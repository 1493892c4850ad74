/*
 * Writes and reads text files through stdio, adding "\r" before each "\n" on the way out and
 * dropping line ends on the way in. A writer remembers its first failure in failed_ and error_, so
 * a caller may write many pieces and check only what Close() returns. In Replace mode the bytes go
 * to writePath_, a temporary beside the target, and Close() renames it over path_ if nothing
 * failed. A reader keeps one growing buffer across lines and files.
 */
#include "platform/TextFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/FileCopy.h"

namespace plat {

TextWriter::~TextWriter() {
    if (file_) {
        // A Replace writer destroyed without Close() may hold half the content, so the target
        // keeps its old bytes. The other modes keep what was written.
        if (mode_ == Mode::Replace)
            Abandon();
        else
            Close();
    }
}

bool TextWriter::Open(const std::string& path, Mode mode) {
    if (file_) Close();
    path_ = path;
    mode_ = mode;
    failed_ = false;
    error_ = 0;
    writePath_ = path;
    const char* how = "wb";
    if (mode == Mode::Append) how = "ab";
    if (mode == Mode::Replace) {
        int fd = CreateTempSibling(path, writePath_);
        file_ = fd < 0 ? nullptr : ::fdopen(fd, how);
        if (fd >= 0 && !file_) {
            // close() and remove() may change errno, which error_ is read from below.
            int err = errno;
            ::close(fd);
            std::remove(writePath_.c_str());
            errno = err;
        }
    } else {
        file_ = std::fopen(writePath_.c_str(), how);
    }
    if (!file_) {
        error_ = errno;
        failed_ = true;
        return false;
    }
    return true;
}

void TextWriter::Fail() {
    // The first error stays. EIO stands in when errno is 0, so Error() is not 0 after a failed
    // call.
    if (!failed_) error_ = errno ? errno : EIO;
    failed_ = true;
}

bool TextWriter::Write(const std::string& text) {
    if (!file_) {
        failed_ = true;
        return false;
    }
    // "a\nb" goes out as "a", "\r\n", "b". Text ending in "\n" leaves start at text.size(), which
    // ends the loop.
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl;
        if (end > start && std::fwrite(text.data() + start, 1, end - start, file_) != end - start) Fail();
        if (nl == std::string::npos) break;
        if (std::fwrite("\r\n", 1, 2, file_) != 2) Fail();
        start = nl + 1;
    }
    return !failed_;
}

bool TextWriter::WriteRaw(const std::string& bytes) {
    if (!file_) {
        failed_ = true;
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
    return !failed_;
}

bool TextWriter::Flush() {
    if (file_ && std::fflush(file_) != 0) Fail();
    return !failed_;
}

bool TextWriter::Close() {
    if (!file_) return !failed_;
    if (std::fflush(file_) != 0) Fail();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (mode_ == Mode::Replace && !failed_ && fsync(fileno(file_)) != 0) Fail();
    if (std::fclose(file_) != 0) Fail();
    // The stream is gone even when fclose fails, so it must not be closed again.
    file_ = nullptr;
    if (mode_ == Mode::Replace) {
        if (failed_) {
            std::remove(writePath_.c_str());
        } else if (std::rename(writePath_.c_str(), path_.c_str()) != 0) {
            Fail();
            std::remove(writePath_.c_str());
        }
    }
    return !failed_;
}

void TextWriter::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    // An appended file stays, since it may have held text before Open().
    if (mode_ == Mode::Replace || mode_ == Mode::Create) std::remove(writePath_.c_str());
    failed_ = true;
}

TextReader::~TextReader() {
    Close();
    // getline allocates with malloc, so the buffer needs free.
    std::free(buffer_);
}

bool TextReader::Open(const std::string& path) {
    Close();
    lineNumber_ = 0;
    error_ = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) error_ = errno;
    return file_ != nullptr;
}

void TextReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

TextReader::Status TextReader::ReadLine(std::string& line, size_t maxChars) {
    line.clear();
    if (!file_) return Status::Error;
    // getline reads a line straight from the stream's buffer, where getc went
    // through the stream's lock for every character.
    const ssize_t read = getline(&buffer_, &capacity_, file_);
    // getline returns -1 both at the end and on an error, so the error is tested first.
    if (std::ferror(file_)) {
        error_ = errno ? errno : EIO;
        return Status::Error;
    }
    if (read <= 0) return Status::End;
    size_t length = static_cast<size_t>(read);
    if (buffer_[length - 1] == '\n') --length;
    bool tooLong = false;
    // With maxChars 3, "abc\r\n" has length 4 here and is still a Line, while "abcd\n" gives
    // TooLong with "abc".
    if (maxChars != std::string::npos && length > maxChars) {
        // A CR right after the limit is the line end, not more text.
        for (size_t i = maxChars; i < length && !tooLong; ++i) tooLong = buffer_[i] != '\r';
        length = maxChars;
    }
    line.assign(buffer_, length);
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return tooLong ? Status::TooLong : Status::Line;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 at the end and on an error alike; after an error, bytes keeps what was read
    // so far.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteFileBytesAtomic(const std::string& path, const std::string& bytes) {
    TextWriter w;
    if (!w.Open(path, TextWriter::Mode::Replace)) return false;
    // The result can be ignored because Close() reports an earlier failure too.
    w.WriteRaw(bytes);
    return w.Close();
}

}  // namespace plat
