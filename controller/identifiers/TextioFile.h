#pragma once
#include <string>
#include <vector>

#include "platform/File.h"

// Error texts indexed by CTextioException::m_nErrorCode.
extern const char* const TextioErrorMessages[11];
// Comparison operators; an operator's code is its index, 6 (the end marker)
// when absent.
extern const char* const TextioOperators[7];

// A read error of a text record file. Thrown by pointer as MFC does:
//   catch (CTextioException* e) { show(e->m_strMessage); e->Delete(); }
class CTextioException : public CException {
public:
    CTextioException(int errorCode, const std::string& fileName, int lineNumber, int columnNumber);
    std::string GetErrorMessage() const override { return m_strMessage; }

    int m_nErrorCode;
    std::string m_strFileName;
    int m_nLineNumber;
    int m_nColumnNumber;
    std::string m_strMessage;
};

// A text record file opened either to read or to write, one field at a time.
// ";" starts a comment wherever a field may start; the delimiter is "," when
// the name ends in ".csv" (any case) and a blank otherwise. A line holds at
// most 3069 characters and its line feed; a longer line that is not a comment
// is a read error (code 4), never split into records.
class CTextioFile {
public:
    // Open modes: 1 reads, anything else creates (truncating) and writes;
    // modeReplace writes beside the file and renames over it on a clean
    // Close() (Abort() leaves the file as it was).
    enum : unsigned { modeRead = 1, modeWrite = 2, modeReplace = 3 };
    static constexpr unsigned kLineBufferSize = 3072;
    static constexpr unsigned kMaxLineLength = 3070;  // characters per read, line feed included

    CTextioFile();
    // Opens; throws CFileException* (cause and system error) when that fails.
    CTextioFile(const char* path, unsigned mode);
    // Lines written and not yet handed to the stream go to it first.
    ~CTextioFile();
    CTextioFile(const CTextioFile&) = delete;
    CTextioFile& operator=(const CTextioFile&) = delete;

    bool Open(const char* path, unsigned mode, CFileException* error = nullptr);
    // Close throws the stream's CFileException* when buffered data could not
    // be written; Abort ignores errors.
    void Close();
    void Abort();
    int GetLineNumber() const { return m_nLineNumber; }

    // Reading. Every failure throws CTextioException* (or the stream's
    // CFileException* for a failing disk).
    char GetChar();
    void UngetChar();
    bool IsEndOfLine() const { return m_nPosition >= m_nLineLength; }
    void ReadNextLine();
    void SkipRestOfLongLine();
    void SkipSpaceAndComments(bool alsoDelimiters);
    void SkipToNextField(bool stopBeforeSecondComma);
    std::string ReadString(bool skipRestAfterQuote, bool skipLeading);
    std::string ReadQuotedString(bool multiLine);
    std::string ReadToEndOfLine();
    // The same into text, whose room is kept for the next line.
    void ReadToEndOfLine(std::string& text);
    long ReadInteger(bool emptyIsZero, bool skipNonNumeric);
    double ReadReal(bool emptyIsZero, bool skipNonNumeric);
    float ReadFloat();
    CTextioFile& ReadInt(int& value);
    std::string ReadName(bool allowDigitStart, bool skipDelimiters);
    void ReadBracketQualifier(std::string& name);
    int ReadPropertyName(std::string& name, bool allowDigitStart);
    int ReadOperator();
    static int FindOperatorIndex(const char* text);
    [[noreturn]] void ThrowError(int code);
    [[noreturn]] void ThrowFormatError();

    // Exchange: read the variable in read mode, write it in write mode.
    void ExchangeString(std::string& value, int width);
    void ExchangeInt(int& value, int width);
    void ExchangeInt(unsigned& value, int width);
    void ExchangeInt(long& value, int width);
    void ExchangeFloat(float& value, int width);
    void ExchangeDouble(double& value, int width);
    void ExchangeBool(bool& value);

    // Writing. Failures of the stream throw its CFileException*.
    void WriteChar(char c);
    void WriteDelimiter();
    void WriteNewLine();
    void EndLine();
    void WriteLine(const char* text);
    void WriteComment(const char* text);
    void WriteCommentBanner(const char* text);
    void WriteTextField(const char* text, unsigned width);
    void WriteQuotedField(const char* text, unsigned width);
    void WriteQuotedColumn(const char* text, int width);
    void WriteQuotedColumnSpaced(const char* text, int width);
    void WriteInteger(long value, int width);
    void WriteFloat(float value, int width);
    void WriteFloatValue(float value, int width);
    void WriteDouble(double value, int width);

    CStdioFile m_stdioFile;
    std::string m_strFileName;
    bool m_bReadMode = true;
    int m_nLineNumber = 0;
    char m_szLine[kLineBufferSize] = {};
    unsigned m_nPosition = 0;
    unsigned m_nLineLength = 0;
    bool m_bCSV = false;

private:
    char Delimiter() const { return m_bCSV ? ',' : ' '; }
    // Reads one piece of a line into m_szLine; throws code 3 at the end.
    void ReadPiece();
    // True when the next character is the line's last one (or none is
    // left); a line cut at the limit is a format error there instead.
    bool AtLastChar();
    // Takes the first character of a number into first; false when the field
    // reads as 0 without one (empty, or passed over as not numeric).
    bool StartNumber(bool emptyIsZero, bool skipNonNumeric, bool real, char& first);
    void CheckRoom(size_t fieldLength);
    void WriteText(const std::string& text);
    // "%*g" of the value, then the delimiter when delimited.
    void WriteNumber(double value, int width, bool delimited);
    // Writing collects a line and hands it to the stream at its line end
    // (longer runs in blocks); in read mode the stream refuses at once.
    void Put(const char* text, size_t length);
    void Put(const char* text);
    void FlushPending();
    void FlushPendingQuietly();
    void WriteQuoted(const char* text, int cut, int padTo);

    bool m_bLongLine = false;  // m_szLine holds only the first piece of a longer line

    // Reading takes the file in blocks of its own; the stream is read
    // nowhere else.
    static constexpr size_t kBlockSize = 1 << 16;
    bool FillBlock();  // false at the end of the file
    std::vector<char> m_block;
    size_t m_nBlockPosition = 0;
    size_t m_nBlockEnd = 0;
    std::string m_pending;
};

// True when the path opens for reading as a file.
bool FileExists(const char* path);
