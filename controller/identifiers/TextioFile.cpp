/*
 * Reads and writes delimited text records through one line buffer and one buffer of pending
 * output. When reading, FillBlock fetches blocks from the stream, ReadPiece cuts lines from them
 * into m_szLine, and the field readers step through that line by m_nPosition. When writing, the
 * field writers gather text in m_pending, which goes to the stream at a line end or once it fills
 * a block. The Exchange methods pick the direction from m_bReadMode, so one sequence of calls can
 * serve both. Close reports a failed last write, while the destructor drops it.
 */
#include "controller/identifiers/TextioFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/StringUtil.h"

// The readers below pass these positions as plain numbers (0 to 4), so inserting or reordering
// texts would mislabel their errors.
const char* const TextioErrorMessages[11] = {
    "Expected Quote",         "Expected Integer",  "Expected Floating Point Number", "Unexpected End Of File",
    "File Format Error",      "Bad Property Type", "Expected Equals Sign",           "Expected Open Parenthesis",
    "Bad Property Type Type", "Expected Comma",    "Expected New Record Header",
};

// The null entry ends the search in FindOperatorIndex, and its position is the code for no match:
// a new operator must go before it and shifts that code.
const char* const TextioOperators[7] = {"=", "<=", ">=", "<", ">", "!=", nullptr};

CTextioException::CTextioException(int errorCode, const std::string& fileName, int lineNumber, int columnNumber)
    : m_nErrorCode(errorCode), m_strFileName(fileName), m_nLineNumber(lineNumber), m_nColumnNumber(columnNumber) {
    // A code outside 0 to 10 gives an empty text instead of reading past the table.
    const char* text = errorCode >= 0 && errorCode < 11 ? TextioErrorMessages[errorCode] : "";
    m_strMessage = plat::Format("Error Reading File\r\n%s\r\nLine Number: %d\r\nColumn Number: %d\r\n%s\r\n",
                                fileName.c_str(), lineNumber, columnNumber, text);
}

namespace {

// Line feeds count as white, which lets SkipSpaceAndComments run from the end of one line into the
// next.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }
bool IsRealChar(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }
// Without the cast, bytes from 0x80 up would be negative where char is signed and would fail the
// comparison.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; }

// printf's "%*g" in the C locale into out; false when the form is not one
// std::to_chars gives (not finite, or a wide field). For finite numbers
// to_chars' general form at precision 6 is "%.6g", which "%g" is.
// "%.6g" of a finite value into out (at most 32 characters), from its
// shortest digits, which take half the time of to_chars at a precision. The
// shortest digits round to six as the exact value does, except when they are
// seven ending in 5: the exact value may then lie either side of the tie,
// and to_chars at precision 6 decides. A subnormal value's shortest digits
// are too few to stand for it: to_chars decides those too.
size_t General6(double value, char* out) {
    if (std::fpclassify(value) == FP_SUBNORMAL)
        return static_cast<size_t>(std::to_chars(out, out + 32, value, std::chars_format::general, 6).ptr - out);
    char sci[40];
    // A value that is a float rounds from its shortest float digits, which are
    // quicker to find: they lie within half a float step of the value, less
    // than the distance from any other seven-digit decimal to a tie.
    const auto single = static_cast<float>(value);
    // Zero, a value beyond the range of float and one that is subnormal as a float all fail the
    // FP_NORMAL test and take the digits of the double.
    const char* end = std::fpclassify(single) == FP_NORMAL && static_cast<double>(single) == value
                          ? std::to_chars(sci, sci + sizeof sci, single, std::chars_format::scientific).ptr
                          : std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a plus is stepped over first.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    if (count > 6) {
        if (count == 7 && digits[6] == '5')
            return static_cast<size_t>(std::to_chars(out, out + 32, value, std::chars_format::general, 6).ptr - out);
        // Shortest digits have no trailing zeros, so anything after a seventh digit of 5 puts the
        // value above the tie: 1.2345651 becomes 1.23457.
        const bool up = digits[6] > '5' || (digits[6] == '5' && count > 7);
        count = 6;
        if (up) {
            int i = 5;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // All six digits were nines and the carry runs out at the front: 999999.7 becomes
                // the digit 1 with exponent 6, which is then written as "1e+06".
                digits[0] = '1';
                count = 1;
                ++exponent;
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;
    char* o = out;
    if (negative) *o++ = '-';
    // The range in which "%g" uses plain notation at precision 6: 0.0001 stays as it is, while
    // 0.00001 is written "1e-05".
    if (exponent >= -4 && exponent < 6) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int z = -1; z > exponent; --z) *o++ = '0';
            for (int i = 0; i < count; ++i) *o++ = digits[i];
        } else {
            // Places before the point that have no digit left get zeros: digits "12" with exponent
            // 3 give 1200.
            for (int i = 0; i <= exponent; ++i) *o++ = i < count ? digits[i] : '0';
            if (count > exponent + 1) {
                *o++ = '.';
                for (int i = exponent + 1; i < count; ++i) *o++ = digits[i];
            }
        }
    } else {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i) *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) *o++ = '0';
        o = std::to_chars(o, o + 4, magnitude).ptr;
    }
    return static_cast<size_t>(o - out);
}

// Pads as printf does: 2.5 gets three blanks before it at width 6 and three after it at -6, and a
// longer number is not cut. The limit of 32 leaves room in out for the delimiter that WriteNumber
// adds behind the field.
bool FormatGeneral(double value, int width, char (&out)[64], size_t& length) {
    if (!std::isfinite(value) || width > 32 || width < -32) return false;
    char digits[32];
    const size_t count = General6(value, digits);
    const size_t field = std::max(count, static_cast<size_t>(width < 0 ? -width : width));
    const size_t pad = field - count;
    if (width < 0) {
        std::memcpy(out, digits, count);
        std::memset(out + count, ' ', pad);
    } else {
        std::memset(out, ' ', pad);
        std::memcpy(out + pad, digits, count);
    }
    length = field;
    return true;
}

}  // namespace

CTextioFile::CTextioFile() = default;

CTextioFile::CTextioFile(const char* path, unsigned mode) {
    CFileException error;
    // The error is filled in on the stack, so a heap copy is thrown: catchers receive a pointer
    // and call Delete on it.
    if (!Open(path, mode, &error)) throw new CFileException(error.m_cause, error.m_lOsError);
}

bool CTextioFile::Open(const char* path, unsigned mode, CFileException* error) {
    FlushPendingQuietly();  // into the file open before, as its stream's own buffer goes
    m_bReadMode = mode == modeRead;
    unsigned flags = m_bReadMode ? (CFile::modeRead | CFile::typeText)
                                 : (CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    if (mode == modeReplace) flags |= CFile::modeReplace;
    bool opened = m_stdioFile.Open(path, flags, error);
    m_strFileName = path ? path : "";
    m_szLine[0] = '\0';
    m_nLineNumber = 0;
    m_nPosition = 0;
    m_nLineLength = 0;
    m_bLongLine = false;
    // Drops what is left of the block read from the file open before.
    m_nBlockPosition = m_nBlockEnd = 0;
    m_bCSV = plat::EndsWithNoCase(m_strFileName, ".csv");
    return opened;
}

CTextioFile::~CTextioFile() { FlushPendingQuietly(); }

void CTextioFile::Close() {
    // Must come before the stream closes. If it throws, the stream's Close is not reached, so this
    // call does not put a modeReplace file in place.
    FlushPending();
    m_stdioFile.Close();
}

void CTextioFile::Abort() {
    FlushPendingQuietly();
    m_stdioFile.Abort();
}

// ---------------------------------------------------------------------------
// Reading

void CTextioFile::ThrowError(int code) {
    // The column is the number of characters taken from the line, so right after GetChar it is the
    // 1-based column of the character just read.
    throw new CTextioException(code, m_strFileName, m_nLineNumber, static_cast<int>(m_nPosition));
}

void CTextioFile::ThrowFormatError() { ThrowError(4); }

bool CTextioFile::FillBlock() {
    // Fetches only when the block is used up, so callers can also use this as a test for more data
    // without losing any.
    if (m_nBlockPosition < m_nBlockEnd) return true;
    if (m_block.empty()) m_block.resize(kBlockSize);
    FILE* stream = m_stdioFile.m_pStream;
    if (!stream) CFileException::ThrowOsError(EBADF, m_strFileName);
    m_nBlockPosition = 0;
    m_nBlockEnd = fread_unlocked(m_block.data(), 1, m_block.size(), stream);
    if (std::ferror(stream)) {
        // errno is saved before clearerr and the throw can disturb it; EIO stands in when the
        // stream failed without setting it.
        const int err = errno ? errno : EIO;
        std::clearerr(stream);
        CFileException::ThrowOsError(err, m_strFileName);
    }
    return m_nBlockEnd > 0;
}

void CTextioFile::ReadPiece() {
    // Up to kMaxLineLength characters as a text-mode stream reads them
    // ("\r\n" as "\n"), through the line feed when it fits, copied from
    // the block a run of bytes at a time.
    unsigned count = 0;
    bool lineFeed = false;
    // The limit of 3070 in a buffer of 3072 leaves two places, for the line feed that a last line
    // may be given below and for the terminating null.
    while (count < kMaxLineLength && FillBlock()) {
        const char* from = m_block.data() + m_nBlockPosition;
        const size_t take = std::min<size_t>(m_nBlockEnd - m_nBlockPosition, kMaxLineLength - count);
        const char* feed = static_cast<const char*>(std::memchr(from, '\n', take));
        const size_t length = feed ? static_cast<size_t>(feed - from) + 1 : take;
        std::memcpy(m_szLine + count, from, length);
        count += static_cast<unsigned>(length);
        m_nBlockPosition += length;
        if (feed) {
            lineFeed = true;
            // Looks at the copied line and not at the block, so a "\r\n" split between two blocks
            // is still joined. "a\r\n" has count 3, which becomes 2 with the line feed moved over
            // the carriage return.
            if (count >= 2 && m_szLine[count - 2] == '\r') m_szLine[--count - 1] = '\n';
            break;
        }
    }
    // A carriage return in the last place still takes the line feed after it.
    if (!lineFeed && count > 0 && m_szLine[count - 1] == '\r' && FillBlock() && m_block[m_nBlockPosition] == '\n') {
        ++m_nBlockPosition;
        m_szLine[count - 1] = '\n';
        lineFeed = true;
    }
    m_szLine[count] = '\0';
    m_nLineLength = count;
    m_bLongLine = false;
    // The loop copies at least one byte while the file has any, so a count of 0 means the end of
    // the file.
    if (count == 0) ThrowError(3);
    if (!lineFeed) {
        if (!FillBlock()) {
            // The file's last line without its line end: give it one, so that
            // its last field is read like any other.
            m_szLine[m_nLineLength++] = '\n';
            m_szLine[m_nLineLength] = '\0';
        } else {
            m_bLongLine = true;
        }
    }
}

void CTextioFile::ReadNextLine() {
    // At the end of the file this throws before the line number changes, so the error names the
    // last line read. The length is 0 by then, so a further read tries again and raises the same
    // error.
    ReadPiece();
    m_nPosition = 0;
    ++m_nLineNumber;
}

// Reads the remaining pieces through ReadPiece and not ReadNextLine, so that a long line counts
// once in m_nLineNumber.
void CTextioFile::SkipRestOfLongLine() {
    while (m_bLongLine) ReadPiece();
    m_nPosition = m_nLineLength;
}

// Field loops test this before they take a character, which leaves the line feed unread for the
// next reader to skip as white space. For "ab\n", of length 3, it turns true at position 2.
bool CTextioFile::AtLastChar() {
    if (m_nPosition + 1 < m_nLineLength) return false;
    if (m_bLongLine && m_nPosition < m_nLineLength) {
        // The field runs on past what one line may hold.
        m_nPosition = m_nLineLength;
        ThrowError(4);
    }
    return true;
}

char CTextioFile::GetChar() {
    while (IsEndOfLine()) ReadNextLine();
    // The last character of a cut piece is not handed out: the line goes on after it, so whatever
    // is being read would be incomplete.
    if (m_bLongLine && m_nPosition + 1 >= m_nLineLength) {
        m_nPosition = m_nLineLength;
        ThrowError(4);
    }
    return m_szLine[m_nPosition++];
}

void CTextioFile::UngetChar() {
    // Steps back within the current line only; the line before it has already been overwritten in
    // m_szLine.
    if (m_nPosition > 0) --m_nPosition;
}

void CTextioFile::SkipSpaceAndComments(bool alsoDelimiters) {
    for (;;) {
        while (IsEndOfLine()) ReadNextLine();
        char c = m_szLine[m_nPosition];
        // A quote directly followed by ";" starts a comment as well, so a quoted value that begins
        // with ";" is skipped by the readers that call this first.
        bool quotedComment = c == '"' && m_nPosition + 1 < m_nLineLength && m_szLine[m_nPosition + 1] == ';';
        if (c == ';' || quotedComment) {
            // Must come before ReadNextLine, or the next piece of a long comment would be read as
            // a line of its own.
            SkipRestOfLongLine();
            ReadNextLine();
            continue;
        }
        if (!IsWhite(c) && !(alsoDelimiters && c == Delimiter())) return;
        GetChar();
    }
}

// Passes blanks and commas, whatever the file's delimiter is, and stops on the next other
// character. With the flag it also stops at a second comma, which keeps an empty cell visible:
// from the start of ",,5" it rests on the second comma, and without the flag on the 5.
void CTextioFile::SkipToNextField(bool stopBeforeSecondComma) {
    int commas = 0;
    for (;;) {
        char c = GetChar();
        if (c == ',') {
            if (stopBeforeSecondComma && ++commas == 2) break;
            continue;
        }
        if (c != ' ') break;
    }
    UngetChar();
}

std::string CTextioFile::ReadString(bool skipRestAfterQuote, bool skipLeading) {
    if (skipLeading) SkipSpaceAndComments(false);
    char c = GetChar();
    bool wasLast = m_nPosition == m_nLineLength;
    if (wasLast) {
        // Just the line feed was left: the field is empty, and the line feed goes back so that the
        // line end is still there for the next read.
        UngetChar();
        return {};
    }
    if (!skipLeading && c == Delimiter()) return {};
    bool quoted = c == '"';
    if (!quoted) UngetChar();
    std::string text;
    bool endedAtLineEnd = true;
    while (!AtLastChar()) {
        c = GetChar();
        // Inside quotes the delimiter is ordinary text, so "a,b" in quotes is one field. The quote
        // or delimiter that ends the field is consumed.
        if ((quoted && c == '"') || (!quoted && c == Delimiter())) {
            endedAtLineEnd = false;
            break;
        }
        text += c;
    }
    // Moves past the delimiter behind a closing quote, so that the next field starts cleanly.
    // Without the flag the position stays right after the quote and the caller has to deal with
    // the delimiter.
    if (quoted && skipRestAfterQuote && !endedAtLineEnd) {
        while (!AtLastChar())
            if (GetChar() == Delimiter()) break;
    }
    return text;
}

std::string CTextioFile::ReadQuotedString(bool multiLine) {
    SkipSpaceAndComments(false);
    if (GetChar() != '"') ThrowError(0);
    std::string text;
    for (;;) {
        // The closing quote was not found on this line. In multi-line mode the line feed is added
        // by hand, since ReadNextLine drops the one still unread in the buffer; otherwise this is
        // an error.
        if (AtLastChar()) {
            if (!multiLine) ThrowError(0);
            text += '\n';
            ReadNextLine();
            continue;
        }
        char c = GetChar();
        if (c == '"') break;
        text += c;
    }
    return text;
}

std::string CTextioFile::ReadToEndOfLine() {
    std::string text;
    ReadToEndOfLine(text);
    return text;
}

void CTextioFile::ReadToEndOfLine(std::string& text) {
    // Passes blank lines and comments too, so a blank line gives no empty text: the result comes
    // from the next line that has content.
    SkipSpaceAndComments(false);
    // Everything before the line's last character, at once.
    text.clear();
    if (m_nPosition + 1 < m_nLineLength) {
        text.assign(m_szLine + m_nPosition, m_nLineLength - 1 - m_nPosition);
        m_nPosition = m_nLineLength - 1;
    }
    AtLastChar();  // a line longer than one may be is a format error
}

bool CTextioFile::StartNumber(bool emptyIsZero, bool skipNonNumeric, bool real, char& first) {
    SkipSpaceAndComments(false);
    first = GetChar();
    // The comma goes back, so the caller finds the field's end in the same place as after a
    // number.
    if (first == ',' && emptyIsZero) {
        UngetChar();
        return false;
    }
    // An integer may start with a digit or "-"; a real may also start with "+", "." or an exponent
    // letter.
    if (real ? IsRealChar(first) : (IsDigit(first) || first == '-')) return true;
    if (!skipNonNumeric || !IsPrintable(first)) ThrowError(real ? 2 : 1);
    // Not a number: pass over the field, leaving the character that ends it.
    bool quoted = first == '"';
    // The first character may itself be the delimiter of an empty field, so it is put back for the
    // loop to find.
    if (!quoted) UngetChar();
    while (!AtLastChar()) {
        char c = GetChar();
        if (quoted ? c == '"' : c == Delimiter()) {
            UngetChar();
            break;
        }
    }
    return false;
}

long CTextioFile::ReadInteger(bool emptyIsZero, bool skipNonNumeric) {
    char c = 0;
    if (!StartNumber(emptyIsZero, skipNonNumeric, false, c)) return 0;
    std::string text(1, c);
    // Needs no test for the line end: a line in the buffer closes with a line feed, which is no
    // digit and stops the loop, and UngetChar can still step back over it.
    for (;;) {
        c = GetChar();
        if (!IsDigit(c) && c != '-') break;
        text += c;
    }
    UngetChar();
    return plat::Atol(text);
}

double CTextioFile::ReadReal(bool emptyIsZero, bool skipNonNumeric) {
    char c = 0;
    if (!StartNumber(emptyIsZero, skipNonNumeric, true, c)) return 0.0;
    std::string text(1, c);
    for (;;) {
        c = GetChar();
        if (!IsRealChar(c)) break;
        text += c;
    }
    UngetChar();
    // Unlike ReadInteger, which stops at the first character that does not fit, this goes on to
    // the delimiter: in a ".csv" file "12.5kg,3" gives 12.5 and leaves the comma unread.
    if (c != Delimiter()) {
        // Trailing characters of the field are passed over.
        while (!AtLastChar()) {
            if (GetChar() == Delimiter()) {
                UngetChar();
                break;
            }
        }
    }
    return plat::Atof(text);
}

float CTextioFile::ReadFloat() { return static_cast<float>(ReadReal(false, false)); }

CTextioFile& CTextioFile::ReadInt(int& value) {
    value = static_cast<int>(ReadInteger(false, false));
    return *this;
}

std::string CTextioFile::ReadName(bool allowDigitStart, bool skipDelimiters) {
    SkipSpaceAndComments(skipDelimiters);
    char c = GetChar();
    if (!(IsAlpha(c) || c == '_' || (allowDigitStart && IsDigit(c)))) ThrowError(0);
    std::string name(1, c);
    while (!AtLastChar()) {
        c = GetChar();
        if (!IsNameChar(c)) {
            // The character that ends the name stays unread, as ReadPropertyName needs it to tell
            // a qualifier, a colon or an operator apart.
            UngetChar();
            break;
        }
        name += c;
    }
    return name;
}

// The caller has already taken the "[". Without a "]" the qualifier runs to the end of the line,
// and name then has no closing bracket.
void CTextioFile::ReadBracketQualifier(std::string& name) {
    name += '[';
    while (!AtLastChar()) {
        char c = GetChar();
        if (c == ']') {
            name += ']';
            return;
        }
        name += c;
    }
}

// Returns 1 for the word DEFAULT in any case, with the character after it unread, and 0 for other
// names. Qualifiers and further parts are joined into name, with blanks around a part after a
// colon dropped: "A: B [x]" becomes "A:B[x]".
int CTextioFile::ReadPropertyName(std::string& name, bool allowDigitStart) {
    name = ReadName(allowDigitStart, false);
    if (plat::EqualsNoCase(name, "DEFAULT")) return 1;
    char c = GetChar();
    if (c == '[') {
        ReadBracketQualifier(name);
        c = GetChar();
    }
    while (c == ':') {
        name += ":" + ReadName(allowDigitStart, false);
        do c = GetChar();
        while (c == ' ');
        if (c == ',' || c == '=' || c == '<' || c == '>' || c == '!') {
            // Left unread so that ReadOperator can take the operator from its first character.
            UngetChar();
            return 0;
        }
        if (c == '[') {
            ReadBracketQualifier(name);
            c = GetChar();
        }
    }
    if (c == ',') UngetChar();
    return 0;
}

// Collects the operator characters, then passes blanks and commas, so the next read starts at the
// value: "<= 5" returns 1 and rests on the 5. Text that matches no operator, or none at all,
// returns 6.
int CTextioFile::ReadOperator() {
    std::string text;
    char c = GetChar();
    while (c == '=' || c == '>' || c == '<' || c == '!') {
        text += c;
        c = GetChar();
    }
    while (c == ' ' || c == ',') c = GetChar();
    UngetChar();
    return FindOperatorIndex(text.c_str());
}

int CTextioFile::FindOperatorIndex(const char* text) {
    int index = 0;
    for (; TextioOperators[index]; ++index)
        if (text && std::strcmp(text, TextioOperators[index]) == 0) return index;
    return index;
}

// ---------------------------------------------------------------------------
// Exchange

void CTextioFile::ExchangeString(std::string& value, int width) {
    if (m_bReadMode) {
        value = ReadQuotedString(false);
        return;
    }
    // The two extra places are for the quotes: WriteQuotedField cuts the text to width - 2, so
    // "abc" gets width 5 and is kept whole.
    if (width == -1) width = static_cast<int>(value.size()) + 2;
    WriteQuotedField(value.c_str(), static_cast<unsigned>(width));
}

void CTextioFile::ExchangeInt(int& value, int width) {
    // Both flags are off in the numeric exchanges, so an empty or non-numeric cell raises an error
    // instead of reading as 0.
    if (m_bReadMode)
        value = static_cast<int>(ReadInteger(false, false));
    else
        WriteInteger(value, width);
}

void CTextioFile::ExchangeInt(unsigned& value, int width) {
    if (m_bReadMode)
        value = static_cast<unsigned>(ReadInteger(false, false));
    else
        WriteInteger(static_cast<long>(value), width);
}

void CTextioFile::ExchangeInt(long& value, int width) {
    if (m_bReadMode)
        value = ReadInteger(false, false);
    else
        WriteInteger(value, width);
}

void CTextioFile::ExchangeFloat(float& value, int width) {
    if (m_bReadMode)
        value = ReadFloat();
    else
        WriteFloat(value, width);
}

void CTextioFile::ExchangeDouble(double& value, int width) {
    if (m_bReadMode)
        value = ReadReal(false, false);
    else
        WriteDouble(value, width);
}

void CTextioFile::ExchangeBool(bool& value) {
    if (m_bReadMode) {
        std::string text = ReadQuotedString(false);
        // Only the first letter counts; an empty text and any other letter read as false.
        value = !text.empty() && (text[0] == 'Y' || text[0] == 'y');
    } else {
        WriteQuotedField(value ? "Y" : "N", 5);
    }
}

// ---------------------------------------------------------------------------
// Writing

void CTextioFile::Put(const char* text, size_t length) {
    if (m_bReadMode) {
        // Not a file to write: the stream says so.
        m_stdioFile.Write(text, static_cast<unsigned>(length));
        return;
    }
    m_pending.append(text, length);
    if (m_pending.size() >= kBlockSize) FlushPending();
}

void CTextioFile::Put(const char* text) {
    if (text) Put(text, std::strlen(text));
}

void CTextioFile::FlushPending() {
    if (m_pending.empty()) return;
    std::string lines;
    // Taken out before the write, so that lines whose write throws are not sent again by a later
    // flush from Abort or the destructor.
    lines.swap(m_pending);
    m_stdioFile.Write(lines.data(), static_cast<unsigned>(lines.size()));
    lines.clear();
    if (m_pending.empty()) m_pending.swap(lines);  // keeps the room
}

// For the destructor and the other callers that must go on after a failed write: an exception
// leaving a destructor would end the program.
void CTextioFile::FlushPendingQuietly() {
    try {
        FlushPending();
    } catch (CFileException* e) {
        e->Delete();
    }
}

void CTextioFile::WriteText(const std::string& text) {
    if (text.empty()) return;
    Put(text.data(), text.size());
    // In write mode m_nPosition is the length of the line so far, which CheckRoom relies on.
    // Whatever calls Put directly must move it too or end the line.
    m_nPosition += static_cast<unsigned>(text.size());
}

void CTextioFile::WriteChar(char c) {
    Put(&c, 1);
    ++m_nPosition;
}

void CTextioFile::WriteDelimiter() { WriteChar(Delimiter()); }

void CTextioFile::WriteNewLine() {
    // A line goes to the stream whole.
    Put("\n", 1);
    FlushPending();
    m_nPosition = 0;
    ++m_nLineNumber;
}

void CTextioFile::EndLine() {
    // Does nothing in read mode, so code that exchanges records can call it in both directions;
    // the readers pass line ends as white space.
    if (!m_bReadMode) WriteNewLine();
}

void CTextioFile::WriteLine(const char* text) {
    Put(text);
    WriteNewLine();
}

void CTextioFile::WriteComment(const char* text) {
    if (m_bReadMode) return;
    Put(";", 1);
    Put(text);
    EndLine();
}

void CTextioFile::WriteCommentBanner(const char* text) {
    if (m_bReadMode) return;
    // Finishes a line that has been started, without adding a blank one when the position is
    // already at a line start.
    if (m_nPosition != 0) EndLine();
    Put(std::string(79, ';').c_str());
    EndLine();
    Put(";; ");
    Put(text);
    EndLine();
    EndLine();
}

void CTextioFile::CheckRoom(size_t fieldLength) {
    // Moves the coming field to a new line when it would take this one past 3070 characters: at
    // position 3060 a field of 10 stays and one of 11 moves.
    if (m_nPosition + fieldLength >= kMaxLineLength + 1) EndLine();
}

void CTextioFile::WriteTextField(const char* text, unsigned width) {
    if (width == 0) return;
    width = std::min(width, kMaxLineLength);
    CheckRoom(width);
    std::string field(text ? text : "");
    if (field.size() > width) field.resize(width);
    // Pads to width - 1 and writes no delimiter: "ab" at width 5 becomes four characters. A text
    // of width or more has been cut to width and fills it.
    if (field.size() + 1 < width) field.append(width - 1 - field.size(), ' ');
    WriteText(field);
}

// The text cut to cut characters between quotes, blanks up to padTo
// characters of text and blanks, then the delimiter.
void CTextioFile::WriteQuoted(const char* text, int cut, int padTo) {
    std::string inner(text ? text : "");
    // A width of 1 in WriteQuotedField makes cut -1, which would turn into a huge size if it were
    // not raised to 0.
    if (inner.size() > static_cast<size_t>(std::max(cut, 0))) inner.resize(std::max(cut, 0));
    std::string field = "\"" + inner + "\"";
    if (static_cast<int>(inner.size()) < padTo) field.append(padTo - inner.size(), ' ');
    field += Delimiter();
    WriteText(field);
}

// Here width includes the two quotes when the text is cut: width 10 keeps up to 8 characters. The
// field takes 12 in all: the quotes, 9 of text and blanks, and the delimiter.
void CTextioFile::WriteQuotedField(const char* text, unsigned width) {
    if (width == 0) return;
    width = std::min(width, kMaxLineLength);
    CheckRoom(width);
    // A width of 1 leaves no room for any text: the quotes stay empty.
    WriteQuoted(text, static_cast<int>(width) - 2, static_cast<int>(width) - 1);
}

// Here width counts the text alone: "abc" at width 5 gets its quotes, two blanks and the
// delimiter, 8 characters in all. A negative width means the longest allowed.
void CTextioFile::WriteQuotedColumn(const char* text, int width) {
    if (width < 0 || width > static_cast<int>(kMaxLineLength)) width = kMaxLineLength;
    CheckRoom(width);
    WriteQuoted(text, width, width);
}

void CTextioFile::WriteQuotedColumnSpaced(const char* text, int width) {
    if (width < 0 || width > static_cast<int>(kMaxLineLength)) width = kMaxLineLength;
    CheckRoom(width);
    // Padding to one more than the cut leaves at least one blank between the closing quote and the
    // delimiter, even when the text fills the width.
    WriteQuoted(text, width, width + 1);
}

void CTextioFile::WriteInteger(long value, int width) {
    std::string field = plat::Format("%*ld", width, value);
    // Uses the formatted length, because width is a minimum and a longer number is written whole.
    CheckRoom(field.size());
    WriteText(field);
    WriteDelimiter();
}

void CTextioFile::WriteNumber(double value, int width, bool delimited) {
    char field[64];
    size_t length = 0;
    // Infinities, NaN and widths beyond 32 either way take the slower route through plat::Format.
    if (!FormatGeneral(value, width, field, length)) {
        const std::string text = plat::Format("%*g", width, value);
        CheckRoom(text.size());
        WriteText(text);
        if (delimited) WriteDelimiter();
        return;
    }
    CheckRoom(length);
    // The number and its delimiter in one write.
    if (delimited) field[length++] = Delimiter();
    Put(field, length);
    m_nPosition += static_cast<unsigned>(length);
}

void CTextioFile::WriteFloatValue(float value, int width) { WriteNumber(value, width, false); }

void CTextioFile::WriteFloat(float value, int width) { WriteNumber(value, width, true); }

void CTextioFile::WriteDouble(double value, int width) { WriteNumber(value, width, true); }

bool FileExists(const char* path) {
    if (!path || !*path) return false;
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    struct stat st {};
    // On POSIX systems a folder can be opened for reading too, so a successful fopen is not
    // enough. A file that exists but cannot be read has already counted as missing.
    bool isFolder = fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode);
    std::fclose(file);
    return !isFolder;
}
