#pragma once
#include <cstdint>
#include <string>

#include "platform/File.h"

// Reader and writer of the comment-marked text definition files. Readers run
// across lines; the end of the file shows as CFileException* with the cause
// endOfFile, syntax errors as CQzFileException*.
//
// A file opened to write (mode other than 1 and 2) is written under a hidden
// temporary name beside the file its name leads to (symbolic links followed),
// flushed to disk and renamed into place by Close() or by the destructor; when
// the object is destroyed by an exception, or Abort() is called, the earlier
// file stays untouched. A file that cannot be replaced fails Open at once; a
// failed Close() throws CFileException*, a failure in the destructor is shown
// through the message sink. A file is never written in place: when the folder
// refuses the temporary, Open fails with the folder's reason.
class CInputTextFile : public CStdioFile {
public:
    static constexpr int kLineBufferSize = 10240;
    static constexpr int kMaxLineChars = kLineBufferSize - 1;

    CInputTextFile();
    // Opens with ";" as the comment character; throws CFileException* when the
    // open fails.
    CInputTextFile(const std::string& fileName, int mode);
    ~CInputTextFile() override;

    // Mode 1: read (others may read, not write). Mode 2: read and write,
    // created when missing, contents kept, positioned at the end. Other modes:
    // written anew. Nonzero when opened.
    int Open(const std::string& fileName, int mode, CFileException* error = nullptr, char comment = ';');
    void Close() override;
    // Closes and drops what a write-mode object wrote.
    void Abort() override;
    // Write mode: puts what was written on disk and closes it under its
    // temporary name; Close() then only renames it into place and Abort()
    // drops it, so that files that belong together are all written before
    // any replaces its earlier one. Throws CFileException* (the temporary
    // dropped) when the disk refuses the rest.
    void Complete();
    void Rewind();

    // Reads the next line; CFileException* (endOfFile) at the end of the file.
    void ReadLine();
    // The next character; reads on to the next line that is not empty.
    char GetChar();
    // Passes white space, commas and comments; the next read starts after them.
    void SkipSeparators();
    void ReadQuotedString(std::string& out, bool skipToComma);
    void ReadToken(std::string& out, bool numericAllowed, bool blanksAllowed);
    std::int32_t ReadLong();

    // Nonzero when a line feed was written (write mode only).
    int WriteNewLine();
    void WriteComment(const std::string& text);
    // The text cut to width - 2 characters; quoted: '"', text, '"', blanks up
    // to width + 1 columns, then ",". Widths are kept within 2 .. 10,239.
    void WriteField(const std::string& text, int width, bool quoted);
    void WriteIntField(std::int32_t value, int width, bool comma);
    void WriteLine(const std::string& text);
    void Write(const std::string& text, int lineBreaks);

    std::string m_FileName;
    int m_nReadMode = 0;
    int m_nLineCount = 0;
    char m_Line[kLineBufferSize] = {};
    int m_nPos = 0;
    int m_nLineLength = 0;
    char m_cComment = ';';

private:
    enum class TokenEnd { Comma, Blank, LineEnd };
    TokenEnd CollectToken(char first, bool blanksAllowed, std::string& out);
    void ResetLine();
    void Emit(const std::string& text);
    [[noreturn]] void Raise(int code, const std::string& token) const;
    bool OpenToReplace(const std::string& fileName, CFileException* error);
    void FinishWrite(bool keep);

    std::string m_strOut;          // write mode: text put together for one write
    std::string m_strPendingTemp;  // write mode: the temporary being written
    std::string m_strTarget;       // write mode: the file it replaces
    bool m_bCompleted = false;     // write mode: the temporary is closed, not yet renamed
    int m_nUncaughtAtOpen = 0;
};

// 1 when the file can be opened to read, else 0.
int FileExists(const std::string& fileName);

// Message formats indexed by CQzFileException::m_nErrorCode; "%s" is the token.
constexpr int kFileErrorMessageCount = 43;
extern const char* const FileErrorMessages[kFileErrorMessageCount];

enum QzFileError {
    qzMissingStartQuote = 10,
    qzMissingEndQuote = 11,
    qzExpectingInteger = 12,
    qzExpectingCharacter = 14,
};

class CQzFileException : public CException {
public:
    CQzFileException(int code, const std::string& fileName, const std::string& token, int line, int column)
        : m_nErrorCode(code), m_strFileName(fileName), m_strToken(token), m_nLineNumber(line), m_nColumn(column) {}
    // The text ShowQzFileException shows.
    std::string GetErrorMessage() const override;

    int m_nErrorCode;
    std::string m_strFileName;
    std::string m_strToken;
    int m_nLineNumber;
    int m_nColumn;
};

// Throw a new CQzFileException by pointer; the catcher deletes it.
[[noreturn]] void ThrowQzFileException(int code, const std::string& fileName, const std::string& token, int line,
                                       int column);
[[noreturn]] void ThrowQzFileExceptionInt(int code, const std::string& fileName, int token, int line, int column);

// A modal error box through the message sink; caption "File Exception" when null.
void ShowQzFileException(const CQzFileException* e, const char* caption = nullptr);
