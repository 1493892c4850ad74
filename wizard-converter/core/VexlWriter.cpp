#include "wizard-converter/core/VexlWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

// Appends a database text with every control character as a blank: a line
// break in a name or value would end the command early and let the rest of
// the text stand as commands of its own. mended tells that one was found.
std::string& AppendClean(std::string& out, std::string_view text, bool& mended) {
    size_t start = out.size();
    out.append(text);
    for (size_t i = start; i < out.size(); ++i) {
        if (IsControl(out[i])) {
            out[i] = ' ';
            mended = true;
        }
    }
    return out;
}

std::string Clean(std::string_view text, bool& mended) {
    std::string out;
    return AppendClean(out, text, mended);
}

void ReportMendedValue(CVexlOutputFile& file, const char* keyword) {
    ReportConversionMessage(
        file.m_nAppendMessages, file.m_strMessageText,
        plat::Format("Warning:  Value of keyword %s holds a control character, written as a blank.",
                     std::string(Text(keyword)).c_str()));
}

void ReportMendedParameter(CVexlOutputFile& file, const std::string& name) {
    ReportConversionMessage(
        file.m_nAppendMessages, file.m_strMessageText,
        plat::Format("Warning:  PARAMETER '%s' holds a control character, written as a blank.", name.c_str()));
}

void ReportInvalidNumber(CVexlOutputFile& file, const std::string& keyword) {
    ReportConversionMessage(file.m_nAppendMessages, file.m_strMessageText,
                            plat::Format("ERROR:  Invalid numeric value for keyword %s.", keyword.c_str()));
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
    std::string_view name = Text(keyword);
    line.append("   ").append(name);
    if (name.size() < 16) line.append(16 - name.size(), ' ');
    return line.append(" = ");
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
    // Quoted, control characters as blanks.
    void Quoted(int i, std::string_view text, bool& mended) {
        Element(i, " \"", text, "\"");
        size_t end = line_.size() - Separator(i).size() - 1;
        for (size_t k = end - text.size(); k < end; ++k) {
            if (IsControl(line_[k])) {
                line_[k] = ' ';
                mended = true;
            }
        }
    }
    void Symbol(int i, std::string_view text, bool& mended) {
        Element(i, " ", text, "");
        size_t end = line_.size() - Separator(i).size();
        for (size_t k = end - text.size(); k < end; ++k) {
            if (IsControl(line_[k])) {
                line_[k] = ' ';
                mended = true;
            }
        }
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
    // + 0.0 keeps a value truncated to zero from printing as "-0".
    double truncated = std::trunc(static_cast<double>(value) * factor + 0.5) + 0.0;
    return static_cast<float>(truncated / factor);
}

// The quoted-text lists; value(i) gives element i.
template <typename Value>
int WriteQuotedList(CVexlOutputFile& file, const char* keyword, int count, int repeatMode, const char* defaultText,
                    Value value) {
    bool mended = false;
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
                list.Quoted(i, text, mended);
        }
    }
    if (mended) ReportMendedValue(file, keyword);
    return 0;
}

}  // namespace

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

int WriteComponentHeader(CVexlOutputFile& file, const char* command, const char* name, int appendMessages,
                         std::string& messageText) {
    bool mended = false;
    std::string& line = NewLine(file);
    if (!name) {
        AppendClean(line, Text(command), mended);
        file.WriteLine(line);
        return 0;
    }
    line += '"';
    AppendClean(line, name, mended) += "\" = ";
    size_t nameLength = line.size() - 5;
    AppendClean(line, Text(command), mended);
    if (mended || nameLength > static_cast<size_t>(kMaxComponentNameLength)) {
        std::string nameText = line.substr(1, nameLength);
        std::string commandText = line.substr(nameLength + 5);
        if (mended)
            ReportConversionMessage(
                appendMessages, messageText,
                plat::Format("Warning:  Simvra %s component name '%s' holds a control character, written as a blank.",
                             commandText.c_str(), nameText.c_str()));
        if (nameLength > static_cast<size_t>(kMaxComponentNameLength))
            ReportConversionMessage(
                appendMessages, messageText,
                plat::Format("ERROR:  Simvra %s component name '%s' exceeds the maximum of %d characters.",
                             commandText.c_str(), nameText.c_str(), kMaxComponentNameLength));
    }
    // Two commands of one name: the second is kept as written, and said once.
    if (nameLength > 0) {
        std::string_view written(line.data() + 1, nameLength);
        auto& names = file.m_WrittenComponentNames;
        auto entry = names.find(written);
        if (entry == names.end()) {
            names.emplace(written, false);
        } else if (!entry->second) {
            entry->second = true;
            ReportConversionMessage(appendMessages, messageText,
                                    plat::Format("Warning:  Component name '%s' is written more than once.",
                                                 entry->first.c_str()));
        }
    }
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
    bool mended = false;
    const std::string rule = "$ " + std::string(64, '-');
    file.WriteNewLine();
    file.WriteLine(rule);
    file.WriteLine(plat::Format("$ %s commands for %s component '%s'", Clean(Text(command), mended).c_str(),
                            Clean(Text(wizardKind), mended).c_str(), Clean(Text(name), mended).c_str()));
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
    bool mended = false;
    {
        ListWriter list(file, keyword, count);
        for (int i = 0; i < list.Count(); ++i) list.Symbol(i, values[i], mended);
    }
    if (mended) ReportMendedValue(file, keyword);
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
    bool mended = false;
    const char* mark = quoting == 1 ? "*" : quoting == 2 ? "\"" : "";
    line += mark;
    AppendClean(line, text, mended) += mark;
    file.WriteLine(line);
    if (mended) ReportMendedValue(file, keyword);
    return 0;
}

int WriteSymbolKeyword(CVexlOutputFile& file, const char* keyword, const char* value, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    bool mended = false;
    file.WriteLine(AppendClean(AppendKeywordPart(NewLine(file), keyword), Text(value), mended));
    if (mended) ReportMendedValue(file, keyword);
    return 0;
}

void WriteStringParameter(CVexlOutputFile& file, const char* name, const char* value) {
    if (Text(name).empty() || Text(value).empty()) return;
    bool mended = false;
    std::string nameText = Clean(name, mended);
    std::string valueText = Clean(value, mended);
    file.WriteLine("PARAMETER");
    if (nameText.size() + valueText.size() >= 64) {
        file.WriteLine("   \"" + nameText + "\" =");
        file.WriteLine("      \"" + valueText + "\"  ..");
    } else {
        file.WriteLine("   \"" + nameText + "\" = \"" + valueText + "\"  ..");
    }
    if (mended) ReportMendedParameter(file, nameText);
}

void WriteNumericParameter(CVexlOutputFile& file, const char* name, float value) {
    if (Text(name).empty()) return;
    bool mended = false;
    std::string nameText = Clean(name, mended);
    if (!std::isfinite(value)) {
        ReportInvalidNumber(file, nameText);
        return;
    }
    char number[32];
    file.WriteLine("PARAMETER");
    file.WriteLine("   \"" + nameText + "\" = " + std::string(FormatG(value, number)) + "  ..");
    if (mended) ReportMendedParameter(file, nameText);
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
    const char* mark = quoting == 1 ? "*" : quoting == 2 ? "\"" : "";
    file.WriteLine(plat::Format("   LIBRARY-ENTRY %s%s%s", mark, entryName ? entryName : "", mark));
}
