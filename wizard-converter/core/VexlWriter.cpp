#include "wizard-converter/core/VexlWriter.h"

#include <cmath>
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

// A database text with every control character as a blank: a line break in a
// name or value would end the command early and let the rest of the text
// stand as commands of its own.
std::string Clean(std::string_view text, bool& mended) {
    std::string out(text);
    for (char& c : out) {
        if (IsControl(c)) {
            c = ' ';
            mended = true;
        }
    }
    return out;
}

void ReportMendedValue(CVexlOutputFile& file, const char* keyword) {
    ReportConversionMessage(
        file.m_nAppendMessages, file.m_strMessageText,
        plat::Format("Warning:  Value of keyword %s holds a control character, written as a blank.",
                     std::string(Text(keyword)).c_str()));
}

void ReportInvalidNumber(CVexlOutputFile& file, const char* keyword) {
    ReportConversionMessage(file.m_nAppendMessages, file.m_strMessageText,
                            plat::Format("ERROR:  Invalid numeric value for keyword %s.", std::string(Text(keyword)).c_str()));
}

void Put(CVexlOutputFile& file, const std::string& text) { file.Write(text, 0); }

void PutKeyword(CVexlOutputFile& file, const char* keyword) {
    Put(file, plat::Format("   %-16s = ", std::string(Text(keyword)).c_str()));
}

// The frame every list shares: the keyword part and "(", the element texts
// wrapped before column 78 under the first element, a line break at the end.
class ListWriter {
public:
    ListWriter(CVexlOutputFile& file, const char* keyword, int count) : file_(file), count_(count < 0 ? 0 : count) {
        PutKeyword(file_, keyword);
        Put(file_, "(");
    }
    int Count() const { return count_; }
    const char* Separator(int i) const { return i + 1 < count_ ? "," : " )"; }
    void Element(const std::string& text) {
        if (static_cast<int>(text.size()) + file_.m_nPos > kMaxLineColumn) {
            file_.WriteNewLine();
            Put(file_, std::string(kListIndent, ' '));
        }
        Put(file_, text);
    }
    void Marker(int i) { Element(std::string(" &D") + Separator(i)); }
    void Quoted(int i, const std::string& text) { Element(" \"" + text + "\"" + Separator(i)); }
    ~ListWriter() { file_.WriteNewLine(); }

private:
    CVexlOutputFile& file_;
    int count_;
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

int StringListCommon(CVexlOutputFile& file, const char* keyword, int count, int repeatMode, const char* defaultText,
                     const std::string_view* values) {
    bool mended = false;
    {
        ListWriter list(file, keyword, count);
        for (int i = 0; i < list.Count(); ++i) {
            std::string_view value = values[i];
            bool marker = false;
            if (defaultText && value == defaultText) {
                marker = true;
            } else if (i > 0) {
                if (repeatMode == 1)
                    marker = value == values[i - 1];
                else if (repeatMode == 2)
                    marker = (i == 6 || i == 7) ? value == values[i - 1] : value == values[0];
            }
            if (marker)
                list.Marker(i);
            else
                list.Quoted(i, Clean(value, mended));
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
    std::string commandText = Clean(Text(command), mended);
    if (!name) {
        file.Write(commandText, 1);
        return 0;
    }
    std::string nameText = Clean(Text(name), mended);
    if (mended)
        ReportConversionMessage(
            appendMessages, messageText,
            plat::Format("Warning:  Simvra %s component name '%s' holds a control character, written as a blank.",
                         commandText.c_str(), nameText.c_str()));
    if (nameText.size() > static_cast<size_t>(kMaxComponentNameLength))
        ReportConversionMessage(
            appendMessages, messageText,
            plat::Format("ERROR:  Simvra %s component name '%s' exceeds the maximum of %d characters.",
                         commandText.c_str(), nameText.c_str(), kMaxComponentNameLength));
    file.Write(plat::Format("\"%s\" = %s", nameText.c_str(), commandText.c_str()), 1);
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
    file.Write(rule, 1);
    file.Write(plat::Format("$ %s commands for %s component '%s'", Clean(Text(command), mended).c_str(),
                            Clean(Text(wizardKind), mended).c_str(), Clean(Text(name), mended).c_str()),
               1);
    file.Write(rule, 1);
}

int WriteNumericKeyword(CVexlOutputFile& file, const char* keyword, float value, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (!std::isfinite(value)) {
        ReportInvalidNumber(file, keyword);
        return 0;
    }
    PutKeyword(file, keyword);
    file.Write(plat::Format("%g", static_cast<double>(value)), 1);
    return 0;
}

int WriteNumericListKeyword(CVexlOutputFile& file, const char* keyword, const float* values, int count, int repeat,
                            int rounding, float defaultValue, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            ReportInvalidNumber(file, keyword);
            return 0;
        }
    }
    ListWriter list(file, keyword, count);
    for (int i = 0; i < list.Count(); ++i) {
        float value = values[i];
        bool marker = (repeat != 0 && i > 0 && value == values[i - 1]) ||
                      (defaultValue != kNoListDefault && value == defaultValue);
        if (marker)
            list.Marker(i);
        else
            list.Element(plat::Format(" %g%s", static_cast<double>(Rounded(value, rounding)), list.Separator(i)));
    }
    return 0;
}

int WriteIntListKeyword(CVexlOutputFile& file, const char* keyword, const int* values, int count,
                        const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    ListWriter list(file, keyword, count);
    for (int i = 0; i < list.Count(); ++i) list.Element(plat::Format(" %d%s", values[i], list.Separator(i)));
    return 0;
}

int WriteStringListKeyword(CVexlOutputFile& file, const char* keyword, const char* const* values, int count,
                           int repeatMode, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    std::vector<std::string_view> texts;
    for (int i = 0; i < count; ++i) texts.push_back(Text(values[i]));
    return StringListCommon(file, keyword, count, repeatMode, nullptr, texts.data());
}

int WriteCStringListKeyword(CVexlOutputFile& file, const char* keyword, const std::vector<std::string>& values,
                            int count, int repeatMode, const ExcludedKeywords* excluded, const char* defaultText) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (count > static_cast<int>(values.size())) count = static_cast<int>(values.size());
    std::vector<std::string_view> texts(values.begin(), values.begin() + (count > 0 ? count : 0));
    return StringListCommon(file, keyword, count, repeatMode, defaultText, texts.data());
}

int WriteSymbolListKeyword(CVexlOutputFile& file, const char* keyword, const std::vector<std::string>& values,
                           int count, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    if (count > static_cast<int>(values.size())) count = static_cast<int>(values.size());
    bool mended = false;
    {
        ListWriter list(file, keyword, count);
        for (int i = 0; i < list.Count(); ++i) list.Element(" " + Clean(values[i], mended) + list.Separator(i));
    }
    if (mended) ReportMendedValue(file, keyword);
    return 0;
}

int WriteStringKeyword(CVexlOutputFile& file, const char* keyword, const char* value, int quoting,
                       const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    bool mended = false;
    std::string text = Clean(Text(value), mended);
    PutKeyword(file, keyword);
    if (file.m_nPos + static_cast<int>(text.size()) + 2 > kMaxLineColumn) file.WriteNewLine();
    if (quoting == 1)
        text = "*" + text + "*";
    else if (quoting == 2)
        text = "\"" + text + "\"";
    file.Write(text, 1);
    if (mended) ReportMendedValue(file, keyword);
    return 0;
}

int WriteSymbolKeyword(CVexlOutputFile& file, const char* keyword, const char* value, const ExcludedKeywords* excluded) {
    if (IsKeywordExcluded(excluded, keyword)) return 1;
    bool mended = false;
    std::string text = Clean(Text(value), mended);
    PutKeyword(file, keyword);
    file.Write(text, 1);
    if (mended) ReportMendedValue(file, keyword);
    return 0;
}

void WriteStringParameter(CVexlOutputFile& file, const char* name, const char* value) {
    if (Text(name).empty() || Text(value).empty()) return;
    bool mended = false;
    std::string nameText = Clean(name, mended);
    std::string valueText = Clean(value, mended);
    file.Write("PARAMETER", 1);
    if (nameText.size() + valueText.size() >= 64) {
        file.Write(plat::Format("   \"%s\" =", nameText.c_str()), 1);
        file.Write(plat::Format("      \"%s\"  ..", valueText.c_str()), 1);
    } else {
        file.Write(plat::Format("   \"%s\" = \"%s\"  ..", nameText.c_str(), valueText.c_str()), 1);
    }
    if (mended)
        ReportConversionMessage(
            file.m_nAppendMessages, file.m_strMessageText,
            plat::Format("Warning:  PARAMETER '%s' holds a control character, written as a blank.", nameText.c_str()));
}

void WriteNumericParameter(CVexlOutputFile& file, const char* name, float value) {
    if (Text(name).empty()) return;
    bool mended = false;
    std::string nameText = Clean(name, mended);
    if (!std::isfinite(value)) {
        ReportInvalidNumber(file, nameText.c_str());
        return;
    }
    file.Write("PARAMETER", 1);
    file.Write(plat::Format("   \"%s\" = %g  ..", nameText.c_str(), static_cast<double>(value)), 1);
    if (mended)
        ReportConversionMessage(
            file.m_nAppendMessages, file.m_strMessageText,
            plat::Format("Warning:  PARAMETER '%s' holds a control character, written as a blank.", nameText.c_str()));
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
