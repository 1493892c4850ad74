/*
 * Reads and writes text definition files through one line buffer and one position. Reading pulls a
 * line into m_Line, and the token readers move m_nPos through it, fetching further lines as they
 * need them; in writing, m_nPos is the column reached and m_nLineCount the lines ended. A file
 * written anew goes to a temporary, and a non-empty m_strPendingTemp marks that state for Close,
 * Abort, Complete and the destructor. Syntax errors carry the reader's position and a code that
 * selects the message text.
 */
#include "common/InputTextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <exception>

#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

// Line ends count as blanks, so a line break separates tokens just as a space does.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// Only a digit or a minus sign marks a number: ".5" and "+5" do not start one here.
bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// The file a path names once its symbolic links are followed (the path itself
// when it names no link); a link's relative target counts from its folder.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    // The limit ends the walk when links point at each other in a circle. A dangling link yields
    // the name it points to, so the file is created there and the link stays.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        // readlink writes no terminating zero, so one byte is kept free for it.
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
        if (n <= 0) return at;
        target[n] = '\0';
        // Link "/a/b" with target "c" becomes "/a/c". An absolute target, or a link named without
        // a folder, is used as it is.
        const std::string::size_type slash = at.rfind('/');
        at = target[0] == '/' || slash == std::string::npos ? std::string(target) : at.substr(0, slash + 1) + target;
    }
    return at;
}

void Describe(CFileException* error, int err, const std::string& fileName) {
    if (error) *error = CFileException(CFileException::OsErrorToCause(err), err, fileName);
}

}  // namespace

CInputTextFile::CInputTextFile() = default;

CInputTextFile::CInputTextFile(const std::string& fileName, int mode) {
    CFileException error;
    // The error is copied to the heap because exceptions here are thrown by pointer and deleted by
    // the catcher.
    if (!Open(fileName, mode, &error)) throw new CFileException(error);
}

CInputTextFile::~CInputTextFile() {
    if (m_strPendingTemp.empty()) return;
    // Unwinding from a failure must not put a half-written file in place.
    bool keep = std::uncaught_exceptions() <= m_nUncaughtAtOpen;
    try {
        FinishWrite(keep);
    } catch (CException* e) {
        // A destructor cannot throw: the failure is shown instead.
        AfxMessageBox(e->GetErrorMessage(), MB_OK | MB_ICONERROR);
        e->Delete();
    }
}

int CInputTextFile::Open(const std::string& fileName, int mode, CFileException* error, char comment) {
    // After Complete() the stream is closed but the rename is still due, so IsOpen() alone would
    // miss an unfinished file. Closing here puts that earlier file in place before the members are
    // reused.
    if (IsOpen() || !m_strPendingTemp.empty()) Close();
    m_FileName = fileName;
    m_cComment = comment;
    m_nLineCount = 0;
    ResetLine();
    bool opened;
    if (mode == 1) {
        m_nReadMode = 1;
        opened = CStdioFile::Open(fileName.c_str(), modeRead | shareDenyWrite | typeText, error);
    } else if (mode == 2) {
        m_nReadMode = 0;
        opened = CStdioFile::Open(fileName.c_str(),
                                  modeCreate | modeNoTruncate | modeReadWrite | shareDenyWrite | typeText, error);
        if (opened) SeekToEnd();
    } else {
        m_nReadMode = 0;
        opened = OpenToReplace(fileName, error);
    }
    // Failures name the file the caller opened, not the temporary.
    m_strFileName = fileName;
    return opened ? 1 : 0;
}

// Written anew: to a temporary sibling of the file the name leads to (its
// links followed), renamed over it by Close(). What the file itself would
// refuse is refused here at once: a folder, a file that cannot be written, a
// folder that is missing or that refuses the temporary. The file is never
// opened in place: a write cut short there would lose the earlier file.
bool CInputTextFile::OpenToReplace(const std::string& fileName, CFileException* error) {
    const std::string target = FollowLinks(fileName);
    struct stat st {};
    // A failed stat is taken as no file yet, and the checks on an existing file are passed over.
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        Describe(error, EISDIR, fileName);
        return false;
    }
    // Renaming needs write permission on the folder only. Without this test a write-protected file
    // would be replaced all the same.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        Describe(error, errno, fileName);
        return false;
    }
    // Collected separately because the caller may pass no error object, and the temporary's name
    // must give way to the caller's.
    CFileException failure;
    const std::string temp = plat::TempSibling(target);
    if (!CStdioFile::Open(temp.c_str(), modeCreate | modeWrite | typeText, &failure)) {
        if (error) {
            *error = failure;
            error->m_strFileName = fileName;
        }
        return false;
    }
    // Written whole under a temporary name: in large pieces.
    BufferLargeWrites();
    // The replacement keeps the file's permissions, as truncating it would.
    if (exists) ::fchmod(fileno(m_pStream), st.st_mode & 07777);
    // Set only once the temporary is open, so a failed open leaves nothing for Close() or the
    // destructor to finish.
    m_strPendingTemp = temp;
    m_strTarget = target;
    m_bCompleted = false;
    // The count is compared, not tested for zero, so that an object opened while an exception is
    // already unwinding can still finish. With 1 at open, 1 at destruction keeps the file and 2
    // drops it.
    m_nUncaughtAtOpen = std::uncaught_exceptions();
    return true;
}

// Does nothing without a pending temporary or on a second call. On success m_strPendingTemp stays
// set, which tells FinishWrite that the rename is still to come.
void CInputTextFile::Complete() {
    if (m_strPendingTemp.empty() || m_bCompleted) return;
    // On disk before it takes the file's place.
    try {
        // Flush hands the stream's own buffer to the system; fsync alone would not cover what is
        // still held there.
        CStdioFile::Flush();
        if (::fsync(fileno(m_pStream)) != 0) CFileException::ThrowOsError(errno, m_FileName);
        // The base class is named on purpose: the override would lead through FinishWrite back
        // into this method.
        CStdioFile::Close();
    } catch (CException*) {
        // The pending name is cleared before the exception goes on, so neither Close() nor the
        // destructor later renames a temporary that is gone.
        CStdioFile::Abort();
        std::remove(m_strPendingTemp.c_str());
        m_strPendingTemp.clear();
        throw;
    }
    m_bCompleted = true;
}

void CInputTextFile::FinishWrite(bool keep) {
    if (!keep) {
        // Complete() has already closed the stream, in which case only the temporary is left to
        // remove.
        if (!m_bCompleted) CStdioFile::Abort();
        m_bCompleted = false;
        std::remove(m_strPendingTemp.c_str());
        m_strPendingTemp.clear();
        return;
    }
    Complete();
    std::string temp;
    // Emptied before the rename, so that after a failure the destructor does not try the same file
    // again.
    temp.swap(m_strPendingTemp);
    m_bCompleted = false;
    if (std::rename(temp.c_str(), m_strTarget.c_str()) != 0) {
        // Saved first, since remove may overwrite errno.
        int err = errno;
        std::remove(temp.c_str());
        CFileException::ThrowOsError(err, m_FileName);
    }
}

void CInputTextFile::Close() {
    if (!m_strPendingTemp.empty())
        FinishWrite(true);
    else
        CStdioFile::Close();
}

void CInputTextFile::Abort() {
    if (!m_strPendingTemp.empty())
        FinishWrite(false);
    else
        CStdioFile::Abort();
}

// Position and length both 0 make the next GetChar fetch a new line.
void CInputTextFile::ResetLine() {
    m_Line[0] = '\0';
    m_nPos = 0;
    m_nLineLength = 0;
}

// The buffered line is dropped too; otherwise its remaining characters would be read before the
// start of the file.
void CInputTextFile::Rewind() {
    SeekToBegin();
    m_nLineCount = 0;
    ResetLine();
}

// The column is where the reader stands now, usually behind the token at fault and not at its
// start.
void CInputTextFile::Raise(int code, const std::string& token) const {
    ThrowQzFileException(code, m_FileName, token, m_nLineCount, m_nPos);
}

// At the end of the file the counters keep their values. The -1 stands in the place of a system
// error code, as the end of a file has none.
void CInputTextFile::ReadLine() {
    unsigned count = 0;
    if (!ReadString(m_Line, kLineBufferSize, &count))
        throw new CFileException(CFileException::endOfFile, -1, m_FileName);
    m_nLineLength = static_cast<int>(count);
    m_nPos = 0;
    ++m_nLineCount;
}

char CInputTextFile::GetChar() {
    while (m_nPos >= m_nLineLength) ReadLine();
    return m_Line[m_nPos++];
}

void CInputTextFile::SkipSeparators() {
    for (;;) {
        char c = GetChar();
        if (IsBlank(c) || c == ',') continue;
        // The comment character counts only where a token could begin; inside an unquoted token,
        // as in "a;b", it is ordinary text. Jumping to the line's end makes the next GetChar read
        // on.
        if (c == m_cComment) {
            m_nPos = m_nLineLength;
            continue;
        }
        // Gives back the character just taken. Runs of commas are passed as one separator, so
        // "1,,2" reads as 1 and then 2, with no empty field between.
        --m_nPos;
        return;
    }
}

// A doubled quote stands for one quote, and a closing quote followed at once by "-" continues with
// the next quoted piece, even on a later line. So "ab""c" gives ab"c, while "ab"- and then "cd"
// gives abcd. Without a continuation the string must close on its own line.
void CInputTextFile::ReadQuotedString(std::string& out, bool skipToComma) {
    out.clear();
    SkipSeparators();
    char c = GetChar();
    // A missing opening quote is reported only after the text has been collected, so the message
    // can show it.
    bool missingOpen = c != '"';
    if (missingOpen) out += c;
    bool closed = false;
    while (!closed && m_nPos < m_nLineLength) {
        c = GetChar();
        bool lastOfLine = m_nPos >= m_nLineLength;
        if (c != '"') {
            if (c != '\n') out += c;
            if (lastOfLine) break;
            continue;
        }
        if (lastOfLine) {  // the file's last character
            closed = true;
            break;
        }
        char next = GetChar();
        if (next == '"') {
            out += '"';
        } else if (next == '-') {
            SkipSeparators();
            if (GetChar() != '"') Raise(qzMissingStartQuote, out);
        } else {
            // The character after the closing quote belongs to the next read.
            --m_nPos;
            closed = true;
        }
    }
    if (missingOpen) Raise(qzMissingStartQuote, out);
    if (!closed) Raise(qzMissingEndQuote, out);
    // Drops the rest of the field up to and including the comma, but never goes past the line's
    // end.
    if (skipToComma) {
        while (m_nPos < m_nLineLength)
            if (m_Line[m_nPos++] == ',') break;
    }
}

// Takes the character already read and stays within the current line. A comma is consumed but not
// stored. From "a b,c" it collects "a b" with blanks allowed, and "a", ending in Blank, without.
CInputTextFile::TokenEnd CInputTextFile::CollectToken(char first, bool blanksAllowed, std::string& out) {
    char c = first;
    for (;;) {
        bool lastOfLine = m_nPos >= m_nLineLength;
        if (c == ',') return TokenEnd::Comma;
        if (IsBlank(c) && (!blanksAllowed || lastOfLine)) return lastOfLine ? TokenEnd::LineEnd : TokenEnd::Blank;
        // The last character of a file without a final line break belongs to the token.
        out += c;
        if (lastOfLine) return TokenEnd::LineEnd;
        c = m_Line[m_nPos++];
    }
}

void CInputTextFile::ReadToken(std::string& out, bool numericAllowed, bool blanksAllowed) {
    out.clear();
    SkipSeparators();
    char first = GetChar();
    TokenEnd end = CollectToken(first, blanksAllowed, out);
    // Tested after collecting, so the message carries the whole token and not just its first
    // character.
    if (StartsNumber(first) && !numericAllowed) Raise(qzExpectingCharacter, out);
    // Brings the reader to the same place as a token that ends directly in a comma: "a ,b" and
    // "a,b" both leave it at b.
    if (end == TokenEnd::Blank) {
        while (m_nPos < m_nLineLength && IsBlank(m_Line[m_nPos])) ++m_nPos;
        if (m_nPos < m_nLineLength && m_Line[m_nPos] == ',') ++m_nPos;
    }
}

// Conversion stops at the first character that is not a digit: "12abc" and "12.7" both give 12,
// and a lone "-" gives 0. Values out of range are clamped without an error.
std::int32_t CInputTextFile::ReadLong() {
    SkipSeparators();
    std::string token;
    char first = GetChar();
    CollectToken(first, false, token);
    if (!StartsNumber(first)) Raise(qzExpectingInteger, token);
    bool negative = first == '-';
    std::int64_t value = 0;
    // Pinning the value at 2147483648 keeps a long run of digits from overflowing 64 bits. Being
    // one above the maximum, it still lets a negative number reach -2147483648 exactly, while a
    // positive one ends at 2147483647.
    for (size_t i = negative ? 1 : 0; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        if (value > INT32_MAX) value = std::int64_t(INT32_MAX) + 1;  // clamped below
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Advances the column, which the field writers compare with the line limit.
void CInputTextFile::Emit(const std::string& text) {
    CStdioFile::Write(text.data(), static_cast<unsigned>(text.size()));
    m_nPos += static_cast<int>(text.size());
}

int CInputTextFile::WriteNewLine() {
    if (m_nReadMode != 0) return 0;
    CStdioFile::Write("\n", 1);
    ++m_nLineCount;
    m_nPos = 0;
    return 1;
}

void CInputTextFile::WriteComment(const std::string& text) {
    if (m_nReadMode != 0) return;
    Emit(std::string(1, m_cComment) + text);
    WriteNewLine();
}

void CInputTextFile::WriteField(const std::string& text, int width, bool quoted) {
    if (width > kMaxLineChars) width = kMaxLineChars;
    // Below 2, width - 2 would turn negative and become a huge length when cast.
    if (width < 2) width = 2;
    std::string cut = text.substr(0, static_cast<size_t>(width - 2));
    if (m_nPos + width > kMaxLineChars) WriteNewLine();
    if (!quoted) {
        Emit(cut);
        return;
    }
    std::string field = "\"" + cut + "\"";
    // The quoted text is at most width characters, so at least one blank is added. For width 10,
    // "abc" takes 5 characters with its quotes, gets 6 blanks to make 11, and the comma follows.
    field.append(static_cast<size_t>(width + 1) - field.size(), ' ');
    field += ',';
    Emit(field);
}

// The width is a minimum: 42 in width 5 gets three leading blanks, while a longer number is
// written in full.
void CInputTextFile::WriteIntField(std::int32_t value, int width, bool comma) {
    if (width > kMaxLineChars) width = kMaxLineChars;
    std::string digits = plat::Format("%*ld", width, static_cast<long>(value));
    if (m_nPos + static_cast<int>(digits.size()) > kMaxLineChars) WriteNewLine();
    if (comma) digits += ',';
    Emit(digits);
}

void CInputTextFile::WriteLine(const std::string& text) {
    if (m_nReadMode != 0) {
        Emit(text);
        return;
    }
    // The line and its line end in one write.
    WriteText(text.data(), text.size(), true);
    ++m_nLineCount;
    m_nPos = 0;
}

void CInputTextFile::Write(const std::string& text, int lineBreaks) {
    // The 2 makes up for the width - 2 cut in WriteField, so text that fits the line limit is not
    // shortened.
    const int width = static_cast<int>(text.size()) + 2;
    if (m_nReadMode != 0 || lineBreaks <= 0 || width > kMaxLineChars) {
        WriteField(text, width, false);
        for (int i = 0; i < lineBreaks; ++i) WriteNewLine();
        return;
    }
    // As WriteField and the line breaks, in one write.
    if (m_nPos + width > kMaxLineChars) WriteNewLine();
    // Two line breaks append two line feeds and add 2 to the line count; the column then restarts
    // at 0.
    m_strOut.assign(text).append(static_cast<size_t>(lineBreaks), '\n');
    WriteText(m_strOut.data(), m_strOut.size(), false);
    m_nLineCount += lineBreaks;
    m_nPos = 0;
}

int FileExists(const std::string& fileName) {
    CFile file;
    return file.Open(fileName.c_str(), CFile::modeRead | CFile::shareDenyNone) ? 1 : 0;
}

// The position in the table is the error code, and QzFileError relies on it: entry 10 is the
// missing starting quote, entry 14 the expected character. A new message belongs at the end, with
// the count raised.
const char* const FileErrorMessages[kFileErrorMessageCount] = {
    "Invalid Control Heading: '%s'",
    "Non-Unique Control ID: '%s'",
    "Window Height must be <= 750. Control ID: '%s'",
    "Window Width must be <= 1,050. Control ID: '%s'",
    "Window Height must be <= 750 for scalable windows. Control ID: '%s'",
    "Window Width must be <= 1,050 for scalable windows. Control ID: '%s'",
    "Window Height must be <= 680. Control ID: '%s'",
    "Window Width must be <= 1,050. Control ID: '%s'",
    "Window Height must be <= 680 for scalable windows. Control ID: '%s'",
    "Window Width must be <= 1,050 for scalable windows. Control ID: '%s'",
    "Invalid Parameter: '%s' Missing starting quote.",
    "Invalid Parameter: '%s' Missing ending quote.",
    "Invalid Parameter: '%s' Expecting integer.",
    "Invalid Parameter: '%s' Expecting float.",
    "Invalid Parameter: '%s' Expecting character.",
    "Invalid Justification: '%s'",
    "Invalid Font Type: '%s'",
    "Invalid Arrow Type: '%s'",
    "Invalid Placement Parameter: '%s'",
    "No Tab-Dialog Defined: '%s'",
    "Invalid Spreadsheet Mode: '%s'",
    "Invalid Spreadsheet Header Type: '%s'",
    "Invalid Spreadsheet Key Type: '%s'",
    "Array Index Exceeds Defined Array Size. Control ID: '%s'",
    "ENDCASE Must Have A Corresponding CASE",
    "Only 5 Levels of CASE Statements Are Permitted",
    "Invalid Command Name: %s",
    "Invalid Command/Keyword. Control ID: '%s'",
    "Invalid Command/Keyword: %s",
    "Invalid Tree Configuration Type: '%s'",
    "Invalid Spreadsheet Display Parameter: '%s'",
    "Unable to create library category.",
    "Invalid library entry in file.",
    "Unable to find library file.",
    "Error loading file status information.",
    "Library Name not found in library file.",
    "Library Units indication not found.  Using default English units.",
    "Invalid Vexl Command in library file.",
    "Invalid Number of keywords for Command: %s",
    "Too few or many Install/Uninstall conditions listed in file.",
    "Invalid condition type: %s",
    "Invalid line header: '%s'",
    "Invalid key: '%s'",
};

std::string CQzFileException::GetErrorMessage() const {
    std::string text = "Error Reading File:\r\n" + m_strFileName + "\r\n";
    // The position is left out only when line and column are both 0.
    if (m_nLineNumber != 0 || m_nColumn != 0)
        text += plat::Format("Line Number: %d\r\nColumn Number: %d\r\n", m_nLineNumber, m_nColumn);
    // A code outside the table still gives the file and position, without a message.
    if (m_nErrorCode < 0 || m_nErrorCode >= kFileErrorMessageCount) return text;
    std::string entry = FileErrorMessages[m_nErrorCode];
    // The library-file entries (31 to 37, 39) are shown as they stand.
    bool plain = (m_nErrorCode >= 31 && m_nErrorCode <= 37) || m_nErrorCode == 39;
    // The token is put in by replacement, not by formatting, so a percent sign in it stays plain
    // text.
    size_t at = entry.find("%s");
    if (!plain && at != std::string::npos) entry.replace(at, 2, m_strToken);
    return text + entry;
}

void ThrowQzFileException(int code, const std::string& fileName, const std::string& token, int line, int column) {
    throw new CQzFileException(code, fileName, token, line, column);
}

void ThrowQzFileExceptionInt(int code, const std::string& fileName, int token, int line, int column) {
    ThrowQzFileException(code, fileName, plat::Format("%d", token), line, column);
}

// Does not delete the exception; that stays with the catcher.
void ShowQzFileException(const CQzFileException* e, const char* caption) {
    if (!e) return;
    MessageBox(e->GetErrorMessage(), caption ? caption : "File Exception", MB_OK | MB_ICONERROR);
}
