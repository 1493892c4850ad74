#pragma once
#include <cstdio>
#include <string>

// Text files as a Windows text-mode stream writes and reads them: a "\n"
// written becomes "\r\n" on disk; lines read come without "\r\n" or "\n".
namespace plat {

class TextWriter {
public:
    enum class Mode {
        Create,   // truncate or create
        Append,   // add at the end, create when missing
        Replace,  // write beside the target, rename over it on a clean Close()
    };

    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    bool Open(const std::string& path, Mode mode = Mode::Create);
    bool IsOpen() const { return file_ != nullptr; }
    // Writes text with every "\n" turned into "\r\n". False after any error.
    bool Write(const std::string& text);
    // Writes bytes unchanged.
    bool WriteRaw(const std::string& bytes);
    bool Flush();
    // Closes; in Replace mode renames into place only when nothing failed.
    bool Close();
    // Closes and throws the output away (Replace mode: the target is untouched).
    void Abandon();
    bool Failed() const { return failed_; }
    const std::string& Path() const { return path_; }
    // errno of the first failure, 0 when none.
    int Error() const { return error_; }

private:
    void Fail();
    FILE* file_ = nullptr;
    std::string path_;
    std::string writePath_;
    Mode mode_ = Mode::Create;
    bool failed_ = false;
    int error_ = 0;
};

class TextReader {
public:
    enum class Status { Line, End, TooLong, Error };

    TextReader() = default;
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Close();
    // Reads one line without its "\r\n" or "\n". With a limit, a line of more
    // than maxChars characters gives TooLong with its first maxChars characters;
    // the rest of that line is passed over so the next call reads the next line.
    Status ReadLine(std::string& line, size_t maxChars = std::string::npos);
    // 1-based number of the line last read.
    int LineNumber() const { return lineNumber_; }
    int Error() const { return error_; }

private:
    FILE* file_ = nullptr;
    int lineNumber_ = 0;
    int error_ = 0;
    char* buffer_ = nullptr;  // getline's, kept from line to line
    size_t capacity_ = 0;
};

// Whole-file helpers (binary, no line-end conversion).
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes to a temporary sibling and renames it over path.
bool WriteFileBytesAtomic(const std::string& path, const std::string& bytes);

}  // namespace plat
