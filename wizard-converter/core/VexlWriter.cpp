#include "wizard-converter/core/VexlWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <string_view>

#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

const char kMessageHeading[] = "Messages from conversion of Wizard Inputs to Vexl:";

std::string_view Text(const char* text) { return text ? std::string_view(text) : std::string_view(); }

bool IsControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Whether the one rule changes anything in text. Without an early exit, so
// that the compiler can look at many characters at once: values are short,
// and nearly all are clean.
bool NeedsCleaning(std::string_view text, char delimiter) {
    // Without a delimiter the test for DEL stands in for it.
    const auto mark = delimiter != 0 ? static_cast<unsigned char>(delimiter) : static_cast<unsigned char>(0x7F);
    unsigned char found = 0;  // a byte, so that the pass takes many at once
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        found |= static_cast<unsigned char>((byte < 0x20) | (byte == 0x7F) | (byte == mark));
    }
    return found != 0;
}

// Appends text cleaned by the one rule (delimiter 0: a bare text, control
// characters only): a line break in a name or value would end the command
// early and let the rest of the text stand as commands of its own, a
// delimiter would end the text.
std::string& AppendClean(std::string& out, std::string_view text, char delimiter, TextMends& mends) {
    size_t start = out.size();
    out.append(text);
    if (!NeedsCleaning(text, delimiter)) return out;
    for (size_t i = start; i < out.size(); ++i) {
        if (IsControl(out[i])) {
            out[i] = ' ';
            mends.control = true;
        } else if (delimiter != 0 && out[i] == delimiter) {
            out[i] = delimiter == '*' ? kAsteriskStandIn : kQuoteStandIn;
            mends.delimiter = true;
        }
    }
    return out;
}

bool Mended(const TextMends& mends) { return mends.control || mends.delimiter; }

const char* DelimiterMend(char delimiter) {
    return delimiter == '*' ? "an asterisk, written as a plus sign (+)" : "a double quote, written as a single quote (')";
}

// True the first time a text is met in this file: its cleaning is said once.
bool FirstReport(CVexlOutputFile& file, std::string_view raw) {
    if (file.m_ReportedTexts.find(raw) != file.m_ReportedTexts.end()) return false;
    file.m_ReportedTexts.emplace(raw);
    return true;
}

void ReportMendedValue(CVexlOutputFile& file, const char* keyword, const TextMends& mends, char delimiter) {
    if (!Mended(mends)) return;  // nearly always: no subject text made
    ReportTextMends(file.m_nAppendMessages, file.m_strMessageText, "Value of keyword " + std::string(Text(keyword)),
                    mends, delimiter);
}

// One value of a keyword as it is written: raw itself, without a copy, when
// nothing is to be cleaned or looked up (most values), else put together in
// scratch. What the cleaning did joins mends unless the text was said before.
std::string_view CleanValue(CVexlOutputFile& file, std::string_view raw, char delimiter, TextMends& mends,
                            std::string& scratch) {
    const bool quotedName = delimiter == '"' && raw.size() > static_cast<size_t>(kMaxComponentNameLength);
    const bool clean = !NeedsCleaning(raw, delimiter);
    // A long quoted name is looked up among the cut ones, when there are any.
    if (clean && (!quotedName || file.m_CutNames.empty())) return raw;
    TextMends found;
    scratch.clear();
    AppendClean(scratch, raw, delimiter, found);
    if (Mended(found) && FirstReport(file, raw)) {
        mends.control |= found.control;
        mends.delimiter |= found.delimiter;
    }
    if (quotedName) {
        const auto cut = file.m_CutNames.find(scratch);
        if (cut != file.m_CutNames.end()) return cut->second;
    }
    return scratch;
}

void ReportMendedParameter(CVexlOutputFile& file, const std::string& name, const TextMends& mends) {
    ReportTextMends(file.m_nAppendMessages, file.m_strMessageText, "PARAMETER '" + name + "'", mends, '"');
}

// The first bytes of text, at most length, not ending inside a UTF-8
// sequence, nor on a blank with trimBlanks.
std::string Cut(const std::string& text, size_t length, bool trimBlanks) {
    if (text.size() <= length) return text;
    size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    while (trimBlanks && end > 1 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

// The rule of NameComponent: the name given is appended to out (the line
// a header is put together in, without a string of its own); header: the
// command's header is being written under the name.
void GiveName(CVexlOutputFile& file, std::string_view command, std::string_view wanted, bool header,
              std::string& out) {
    TextMends mends;
    const size_t start = out.size();
    AppendClean(out, wanted, '"', mends);
    const auto cleaned = [&out, start] { return std::string_view(out).substr(start); };
    if (Mended(mends) && FirstReport(file, wanted))
        ReportTextMends(file.m_nAppendMessages, file.m_strMessageText,
                        "Simvra " + std::string(command) + " component name '" + std::string(cleaned()) + "'", mends,
                        '"');
    // A command written without a name (a writer that could not make one
    // says so itself) takes none here either.
    if (out.size() == start) return;
    auto& book = file.m_ComponentNames;
    // The book holds names of at most 32 characters; the cut names hold
    // longer ones alone.
    if (cleaned().size() <= static_cast<size_t>(kMaxComponentNameLength)) {
        const auto [given, made] = book.emplace(cleaned(), CVexlOutputFile::ComponentName{header});
        if (made) return;
        if (header && !given->second.written) {
            given->second.written = true;
            return;
        }
    } else if (header && !file.m_CutNames.empty()) {
        // The header of a component named before under its long name.
        if (const auto cut = file.m_CutNames.find(cleaned()); cut != file.m_CutNames.end()) {
            const auto named = book.find(cut->second);
            if (named != book.end() && !named->second.written) {
                named->second.written = true;
                out.replace(start, std::string::npos, cut->second);
                return;
            }
        }
    }
    const std::string cleanedText(cleaned());
    out.resize(start);
    std::string renamed;
    const bool tooLong = cleanedText.size() > static_cast<size_t>(kMaxComponentNameLength);
    if (tooLong) {
        // Blanks stay: the engine, reading a reference's first 32
        // characters, still finds the component.
        renamed = Cut(cleanedText, kMaxComponentNameLength, false);
        if (book.find(renamed) != book.end()) renamed.clear();
    }
    for (int n = 2; renamed.empty(); ++n) {
        const std::string counter = plat::Format("~%d", n);
        std::string candidate = Cut(cleanedText, kMaxComponentNameLength - counter.size(), true) + counter;
        if (book.find(candidate) == book.end()) renamed = std::move(candidate);
    }
    book.emplace(renamed, CVexlOutputFile::ComponentName{header});
    // The first component of a long name is the one its references mean.
    if (tooLong) file.m_CutNames.emplace(cleanedText, renamed);
    const std::string commandText(command);
    ReportConversionMessage(
        file, tooLong
                  ? plat::Format("Warning:  Simvra %s component name '%s' exceeds the maximum of %d characters; "
                                 "written as '%s'.",
                                 commandText.c_str(), cleanedText.c_str(), kMaxComponentNameLength, renamed.c_str())
                  : plat::Format("Warning:  Simvra %s component name '%s' is given to another component; written as "
                                 "'%s'.",
                                 commandText.c_str(), cleanedText.c_str(), renamed.c_str()));
    out += renamed;
}

void ReportInvalidNumber(CVexlOutputFile& file, const std::string& keyword) {
    ReportConversionMessage(file, plat::Format("ERROR:  Invalid numeric value for keyword %s.", keyword.c_str()));
}

// The file's line buffer, emptied: lines are put together there and written
// whole, without an allocation per line.
std::string& NewLine(CVexlOutputFile& file) {
    file.m_strLine.clear();
    return file.m_strLine;
}

// Appends "   %-16s = ": the keyword left-aligned in 16 columns (longer ones
// whole).
std::string& AppendKeywordPart(std::string& line, const char* keyword) {
    const std::string_view name = Text(keyword);
    const size_t pad = name.size() < 16 ? 16 - name.size() : 0;
    const size_t at = line.size();
    line.resize(at + 3 + name.size() + pad + 3);
    char* out = line.data() + at;
    std::memcpy(out, "   ", 3);
    std::memcpy(out + 3, name.data(), name.size());
    std::memset(out + 3 + name.size(), ' ', pad);
    std::memcpy(out + 3 + name.size() + pad, " = ", 3);
    return line;
}

// "%g" for 1e-4 <= |value| < 1e6, the fixed-notation range: the six digits
// come from one scaled rounding. False (nothing written) when the scaled value
// lies near a rounding tie or the digit count comes out other than six; the
// exact path decides those.
bool FormatFixedG(double value, char (&buffer)[32], size_t& size) {
    static const double kPow10[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static const double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e6)) return false;
    int exponent = -4;  // 10^exponent <= magnitude, about
    while (exponent < 5 && magnitude >= kPow10[exponent + 5]) ++exponent;
    const int decimals = 5 - exponent;
    const double scaled = magnitude * kScale[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    const long digits = static_cast<long>(whole) + (fraction > 0.5 ? 1 : 0);
    if (digits < 100000 || digits > 999999) return false;
    char six[6];
    long rest = digits;
    for (int i = 5; i >= 0; --i, rest /= 10) six[i] = static_cast<char>('0' + rest % 10);
    int last = 5;  // trailing zeros of the fraction are dropped
    while (last > exponent && last > 0 && six[last] == '0') --last;
    char* out = buffer;
    if (value < 0) *out++ = '-';
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) *out++ = six[i];
        if (last > exponent) {
            *out++ = '.';
            for (int i = exponent + 1; i <= last; ++i) *out++ = six[i];
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = exponent; i < -1; ++i) *out++ = '0';
        for (int i = 0; i <= last; ++i) *out++ = six[i];
    }
    size = static_cast<size_t>(out - buffer);
    return true;
}

// The text "%g" gives, without a pass through printf: numbers make most of
// an input file.
std::string_view FormatG(double value, char (&buffer)[32]) {
    if (size_t size = 0; FormatFixedG(value, buffer, size)) return std::string_view(buffer, size);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
}

std::string_view FormatInt(int value, char (&buffer)[32]) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
}

// The frame every list shares: the keyword part and "(", the element texts
// (a blank, the value, "," or " )" after the last) wrapped before column 78
// under the first element, a line break at the end. Each line goes to the
// file whole; the column is the file's, as if each element had been written
// on its own.
class ListWriter {
public:
    ListWriter(CVexlOutputFile& file, const char* keyword, int count)
        : file_(file), count_(count < 0 ? 0 : count), line_(NewLine(file)), start_(file.m_nPos),
          uncaught_(std::uncaught_exceptions()) {
        AppendKeywordPart(line_, keyword) += '(';
    }
    // A full disk fails the last line's write: that failure goes to the
    // caller. After an earlier failure nothing more is written.
    ~ListWriter() noexcept(false) {
        if (std::uncaught_exceptions() == uncaught_) file_.WriteLine(line_);
    }
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;

    int Count() const { return count_; }
    void Plain(int i, std::string_view value) { Element(i, " ", value, ""); }
    void Marker(int i) { Element(i, " ", "&D", ""); }
    // Quoted, cleaned by the one rule.
    void Quoted(int i, std::string_view text, TextMends& mends) {
        Element(i, " \"", CleanValue(file_, text, '"', mends, file_.m_strScratch), "\"");
    }
    void Symbol(int i, std::string_view text, TextMends& mends) {
        Element(i, " ", CleanValue(file_, text, 0, mends, file_.m_strScratch), "");
    }

private:
    std::string_view Separator(int i) const { return i + 1 < count_ ? "," : " )"; }
    void Element(int i, std::string_view open, std::string_view value, std::string_view close) {
        std::string_view separator = Separator(i);
        size_t length = open.size() + value.size() + close.size() + separator.size();
        if (static_cast<int>(length + line_.size()) + start_ > kMaxLineColumn) {
            file_.WriteLine(line_);
            line_.assign(kListIndent, ' ');
            start_ = 0;
        }
        size_t at = line_.size();
        line_.resize(at + length);
        char* out = line_.data() + at;
        for (std::string_view piece : {open, value, close, separator}) out = std::copy(piece.begin(), piece.end(), out);
    }

    CVexlOutputFile& file_;
    int count_;
    std::string& line_;
    int start_;  // the file's column where line_ begins
    int uncaught_;
};

// Rounds to 0..5 decimals by adding 0.5 and truncating toward zero; the
// truncation is done in double, so values beyond the range of an int keep
// their magnitude. Other codes leave the value as it is.
float Rounded(float value, int rounding) {
    static const double kFactors[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0};
    if (rounding < 0 || rounding > 5) return value;
    double factor = kFactors[rounding];
    // Halves go away from zero on both sides of it, so -1 stays -1; + 0.0
    // keeps a value rounded to zero from printing as "-0".
    const double magnitude = std::trunc(std::fabs(static_cast<double>(value)) * factor + 0.5);
    double rounded = std::copysign(magnitude, static_cast<double>(value)) + 0.0;
    return static_cast<float>(rounded / factor);
}

// The quoted-text lists; value(i) gives element i.
template <typename Value>
int WriteQuotedList(CVexlOutputFile& file, const char* keyword, int count, int repeatMode, const char* defaultText,
                    Value value) {
    TextMends mends;
    {
        ListWriter list(file, keyword, count);
        for (int i = 0; i < list.Count(); ++i) {
            std::string_view text = value(i);
            bool marker = false;
            if (defaultText && text == defaultText) {
                marker = true;
            } else if (i > 0) {
                if (repeatMode == 1)
                    marker = text == value(i - 1);
                else if (repeatMode == 2)
                    marker = (i == 6 || i == 7) ? text == value(i - 1) : text == value(0);
            }
            if (marker)
                list.Marker(i);
            else
                list.Quoted(i, text, mends);
        }
    }
    ReportMendedValue(file, keyword, mends, '"');
    return 0;
}

}  // namespace

void ReportTextMends(int appendMessages, std::string& messageText, const std::string& subject, const TextMends& mends,
                     char delimiter) {
    if (mends.control)
        ReportConversionMessage(appendMessages, messageText,
                                "Warning:  " + subject + " holds a control character, written as a blank.");
    if (mends.delimiter)
        ReportConversionMessage(appendMessages, messageText,
                                "Warning:  " + subject + " holds " + DelimiterMend(delimiter) + ".");
}

std::string CleanDelimitedText(std::string_view text, char delimiter, TextMends* mends) {
    TextMends found;
    std::string out;
    AppendClean(out, text, delimiter, found);
    if (mends) *mends = found;
    return out;
}

void ReportConversionMessage(int appendMessages, std::string& messageText, const std::string& message) {
    if (appendMessages == 0) {
        AfxMessageBox(message, MB_OK);
        return;
    }
    const std::string lineStart = "\r\n" + std::string(kListIndent, ' ');
    if (messageText.empty()) messageText = kMessageHeading;
    messageText += lineStart;
    for (char c : message) {
        if (c == '\n')
            messageText += lineStart;
        else
            messageText += c;
    }
}

std::string CleanKeywordText(CVexlOutputFile& file, const char* keyword, std::string_view text, char delimiter) {
    TextMends mends;
    std::string scratch;
    std::string cleaned(CleanValue(file, text, delimiter, mends, scratch));
    ReportMendedValue(file, keyword, mends, delimiter);
    return cleaned;
}

std::string NameComponent(CVexlOutputFile& file, const char* command, std::string_view wanted) {
    std::string name;
    GiveName(file, Text(command), wanted, false, name);
    return name;
}

int WriteComponentHeader(CVexlOutputFile& file, const char* command, const char* name) {
    TextMends mends;
    std::string commandText;
    AppendClean(commandText, Text(command), 0, mends);
    std::string& line = NewLine(file);
    if (name) {
        line += '"';
        GiveName(file, commandText, name, true, line);
        line += "\" = ";
    }
    line += commandText;
    file.WriteLine(line);
    return 0;
}

int WriteCommandTerminator(CVexlOutputFile& file) {
    file.Write("   ..", 2);
    return 0;
}

void WriteComponentBanner(CVexlOutputFile& file, const char* command, const char* wizardKind, const char* name) {
    // A comment line: a line break in the name would let the rest of it
    // stand as input. The header written with the name reports it.
    TextMends mends;
    std::string commandText, kindText, nameText;
    AppendClean(commandText, Text(command), 0, mends);
    AppendClean(kindText, Text(wizardKind), 0, mends);
    AppendClean(nameText, Text(name), 0, mends);
    const std::string rule = "$ " + std::string(64, '-');
    file.WriteNewLine();
    file.WriteLine(rule);
    file.WriteLine(plat::Format("$ %s commands for %s component '%s'", commandText.c_str(), kindText.c_str(),
                                nameText.c_str()));
    file.WriteLine(rule);
}

int WritePolygonVertex(CVexlOutputFile& file, int number, double x, double y) {
    const float narrowX = static_cast<float>(x), narrowY = static_cast<float>(y);
    const std::string keyword = plat::Format("V%d", number);
    if (!std::isfinite(narrowX) || !std::isfinite(narrowY)) {
        ReportInvalidNumber(file, keyword);
        return 0;
    }
    file.WriteLine(plat::Format("   %s = ( %8.2f, %8.2f )", keyword.c_str(), static_cast<double>(narrowX),
                                static_cast<double>(narrowY)));
    return 1;
}

int WriteNumericKeyword(CVexlOutputFile& file, const char* keyword, std::optional<float> value,
                        const ExcludedKeywords* excluded) {
    return value ? WriteNumericKeyword(file, keyword, *value, excluded) : 1;
}

int WriteNumericKeyword(CVexlOutputFile& file, const char* keyword, float value, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (!std::isfinite(value)) {
        ReportInvalidNumber(file, std::string(Text(keyword)));
        return 0;
    }
    char number[32];
    file.WriteLine(AppendKeywordPart(NewLine(file), keyword).append(FormatG(value, number)));
    return 0;
}

int WriteNumericListKeyword(CVexlOutputFile& file, const char* keyword, const float* values, int count, int repeat,
                            int rounding, float defaultValue, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            ReportInvalidNumber(file, std::string(Text(keyword)));
            return 0;
        }
    }
    char number[32];
    ListWriter list(file, keyword, count);
    for (int i = 0; i < list.Count(); ++i) {
        float value = values[i];
        bool marker = (repeat != 0 && i > 0 && value == values[i - 1]) ||
                      (defaultValue != kNoListDefault && value == defaultValue);
        if (marker)
            list.Marker(i);
        else
            list.Plain(i, FormatG(Rounded(value, rounding), number));
    }
    return 0;
}

int WriteIntListKeyword(CVexlOutputFile& file, const char* keyword, const int* values, int count,
                        const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    char number[32];
    ListWriter list(file, keyword, count);
    for (int i = 0; i < list.Count(); ++i) list.Plain(i, FormatInt(values[i], number));
    return 0;
}

int WriteStringListKeyword(CVexlOutputFile& file, const char* keyword, const char* const* values, int count,
                           int repeatMode, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    return WriteQuotedList(file, keyword, count, repeatMode, nullptr, [values](int i) { return Text(values[i]); });
}

int WriteCStringListKeyword(CVexlOutputFile& file, const char* keyword, const std::vector<std::string>& values,
                            int count, int repeatMode, const ExcludedKeywords* excluded, const char* defaultText) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (count > static_cast<int>(values.size())) count = static_cast<int>(values.size());
    return WriteQuotedList(file, keyword, count, repeatMode, defaultText,
                           [&values](int i) { return std::string_view(values[i]); });
}

int WriteSymbolListKeyword(CVexlOutputFile& file, const char* keyword, const std::vector<std::string>& values,
                           int count, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (count > static_cast<int>(values.size())) count = static_cast<int>(values.size());
    TextMends mends;
    {
        ListWriter list(file, keyword, count);
        for (int i = 0; i < list.Count(); ++i) list.Symbol(i, values[i], mends);
    }
    ReportMendedValue(file, keyword, mends, 0);
    return 0;
}

int WriteStringKeyword(CVexlOutputFile& file, const char* keyword, const char* value, int quoting,
                       const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    std::string_view text = Text(value);
    std::string& line = AppendKeywordPart(NewLine(file), keyword);
    if (file.m_nPos + static_cast<int>(line.size() + text.size()) + 2 > kMaxLineColumn) {
        file.WriteLine(line);
        line.clear();
    }
    TextMends mends;
    const char delimiter = quoting == 1 ? '*' : quoting == 2 ? '"' : 0;
    if (delimiter) line += delimiter;
    line += CleanValue(file, text, delimiter, mends, file.m_strScratch);
    if (delimiter) line += delimiter;
    file.WriteLine(line);
    ReportMendedValue(file, keyword, mends, delimiter);
    return 0;
}

int WriteSymbolKeyword(CVexlOutputFile& file, const char* keyword, const char* value, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    TextMends mends;
    std::string& line = AppendKeywordPart(NewLine(file), keyword);
    line += CleanValue(file, Text(value), 0, mends, file.m_strScratch);
    file.WriteLine(line);
    ReportMendedValue(file, keyword, mends, 0);
    return 0;
}

bool IsSingleWord(std::string_view text) {
    if (text.empty() || text.find("..") != std::string_view::npos) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == '"' || c == 0x7f) return false;
    return true;
}

int WriteCheckedSymbolKeyword(CVexlOutputFile& file, const char* keyword, const std::string& text,
                              const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (!IsSingleWord(text)) {
        ReportConversionMessage(
            file, plat::Format("Warning:  Keyword %s left out: its value is not a single word.", keyword));
        return 1;
    }
    return WriteSymbolKeyword(file, keyword, text.c_str(), excluded);
}

void WriteStringParameter(CVexlOutputFile& file, const char* name, const char* value) {
    if (Text(name).empty() || Text(value).empty()) return;
    TextMends mends;
    std::string scratch;
    const std::string nameText(CleanValue(file, Text(name), '"', mends, scratch));
    const std::string valueText(CleanValue(file, Text(value), '"', mends, scratch));
    file.WriteLine("PARAMETER");
    if (nameText.size() + valueText.size() >= 64) {
        file.WriteLine("   \"" + nameText + "\" =");
        file.WriteLine("      \"" + valueText + "\"  ..");
    } else {
        file.WriteLine("   \"" + nameText + "\" = \"" + valueText + "\"  ..");
    }
    ReportMendedParameter(file, nameText, mends);
}

void WriteNumericParameter(CVexlOutputFile& file, const char* name, float value) {
    if (Text(name).empty()) return;
    TextMends mends;
    std::string scratch;
    const std::string nameText(CleanValue(file, Text(name), '"', mends, scratch));
    if (!std::isfinite(value)) {
        ReportInvalidNumber(file, nameText);
        return;
    }
    char number[32];
    file.WriteLine("PARAMETER");
    file.WriteLine("   \"" + nameText + "\" = " + std::string(FormatG(value, number)) + "  ..");
    ReportMendedParameter(file, nameText, mends);
}

bool IsKeywordExcluded(const ExcludedKeywords* excluded, const char* keyword) {
    if (!excluded || excluded->empty()) return false;
    std::string_view text = Text(keyword);
    size_t bracket = text.find('[');
    if (bracket != std::string_view::npos && bracket > 0) text = text.substr(0, bracket);
    return IsStringInArray(*excluded, std::string(text).c_str());
}

bool IsStringInArray(const std::vector<std::string>& array, const char* text) {
    std::string_view wanted = Text(text);
    for (const std::string& element : array)
        if (element == wanted) return true;
    return false;
}

void WriteLibraryEntryKeyword(CVexlOutputFile& file, const char* entryName, int quoting,
                              const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, "LIBRARY-ENTRY")) return;
    const char delimiter = quoting == 1 ? '*' : quoting == 2 ? '"' : 0;
    const std::string name = CleanKeywordText(file, "LIBRARY-ENTRY", Text(entryName), delimiter);
    const char* mark = quoting == 1 ? "*" : quoting == 2 ? "\"" : "";
    file.WriteLine(plat::Format("   LIBRARY-ENTRY %s%s%s", mark, name.c_str(), mark));
}

bool IsNameDefined(CVexlOutputFile& file, const std::string& name) {
    // The name as its component was written: cleaned, and cut when long.
    std::string written = CleanDelimitedText(name, '"');
    if (const auto cut = file.m_CutNames.find(written); cut != file.m_CutNames.end()) written = cut->second;
    const auto given = file.m_ComponentNames.find(written);
    return given != file.m_ComponentNames.end() && given->second.written;
}

std::string DefinedName(CVexlOutputFile& file, const std::string& name, const char* keyword) {
    if (name.empty()) return name;
    if (IsNameDefined(file, name)) return name;
    if (file.m_UndefinedNamesReported.insert(name).second)
        ReportConversionMessage(file, plat::Format("Warning:  %s names '%s', which the input file does not define; "
                                                   "keywords naming it are left out.",
                                                   keyword, name.c_str()));
    return {};
}
