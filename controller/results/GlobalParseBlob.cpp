#include <charconv>
#include <cstring>
#include <string_view>

#include "controller/results/Global.h"
#include "controller/results/ResultsLog.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

// The full header, and the short one of the NUL-terminated reader (the
// load-shape type and demand lines absent), as indexes of header lines.
constexpr int kFullHeader[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kShortHeader[] = {0, 1, 4, 5, 6, 7, 8, 9};

// A decimal number in the C locale: leading white space skipped, the number
// read as far as it goes, 0 when there is none.
double ParseValue(std::string_view token) {
    size_t i = 0;
    while (i < token.size() && std::strchr(" \t\n\v\f\r", token[i]) && token[i] != '\0') ++i;
    if (i < token.size() && token[i] == '+') ++i;
    double value = 0.0;
    auto result = std::from_chars(token.data() + i, token.data() + token.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        std::string copy(token.substr(i));
        value = plat::Strtod(copy.c_str(), nullptr);
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return value;
}

// Walks the text line by line (LF ends a line, a CR before it is dropped).
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Gives a header line's fields to its texts: fewer fields leave the rest
// empty, more join the surplus onto the line's last text. The last text is cut
// at a line end left inside it.
void ReadHeaderLine(std::string_view line, LoadShapeTexts& texts, int lineIndex) {
    int first = 1;
    for (int i = 0; i < lineIndex; ++i) first += kHeaderLineTextCounts[static_cast<size_t>(i)];
    const int count = kHeaderLineTextCounts[static_cast<size_t>(lineIndex)];
    size_t pos = 0;
    for (int k = 0; k < count; ++k) {
        CString& text = texts.Text(first + k);
        if (pos > line.size()) {
            text.clear();
            continue;
        }
        size_t comma = k + 1 < count ? line.find(',', pos) : std::string_view::npos;
        if (comma == std::string_view::npos) comma = line.size();
        text.assign(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
    CString& last = texts.Text(first + count - 1);
    const size_t cut = last.find_first_of("\r\n");
    if (cut != std::string::npos) last.erase(cut);
}

// Reads the header lines, then hands each further line's value to onValue
// until it returns false.
template <size_t N, class OnValue>
void ReadLoadShapeText(std::string_view text, LoadShapeTexts& texts, const int (&header)[N], OnValue onValue) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    LineReader reader(text);
    std::string_view line;
    for (int lineIndex : header) {
        if (!reader.Next(line)) line = {};
        ReadHeaderLine(line, texts, lineIndex);
    }
    while (reader.Next(line)) {
        if (!onValue(line)) return;
    }
}

}  // namespace

bool CGlobal::ParseBlob(CZipAutoBuffer buffer, unsigned byteCount, LoadShapeInputData* inputData, CFile* logFile,
                        int logLevel, int* valuesRead) {
    if (valuesRead) *valuesRead = 0;
    if (byteCount != buffer.size()) {
        AfxMessageBox("Sizes not Equal???");
        return false;
    }
    if (!inputData) {
        WriteLogLineQuietly(logFile, "ParseBlob failed, Bad Blob Pointer \r\n");
        return false;
    }
    try {
        inputData->dHourlyData.assign(kHoursPerYear, 0.0);
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 "ParseBlob failed initialization with  " + results_log::ExceptionText(e) + " \r\n");
        return false;
    }
    int count = 0;
    try {
        double* hours = inputData->dHourlyData.data();
        ReadLoadShapeText(buffer, *inputData, kFullHeader, [&](std::string_view line) {
            if (count < kHoursPerYear) {
                double value = ParseValue(line);
                // Rounds away what lies below the precision of values near 1.
                if (value != 0.0) value = (value + 1.0) - 1.0;
                hours[count] = value;
            }
            ++count;
            return true;
        });
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile, "ParseBlob failed with  " + results_log::ExceptionText(e) + " \r\n");
        return false;
    }
    if (valuesRead) *valuesRead = count;
    return true;
}

bool CGlobal::ParseBlob(const char* text, CFile* logFile, int logLevel) {
    if (!text) {
        WriteLogLineQuietly(logFile, "ParseBlob failed, Bad Blob Pointer \r\n");
        return false;
    }
    m_inputData.dHourlyData.clear();
    bool tooMany = false;
    ReadLoadShapeText(text, m_inputData, kShortHeader, [&](std::string_view line) {
        if (m_inputData.dHourlyData.size() >= static_cast<size_t>(kHoursPerYear + 10)) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("ParseBlob failed with  iCount8760Data = %d \r\n",
                                  static_cast<int>(m_inputData.dHourlyData.size()) + 1));
            tooMany = true;
            return false;
        }
        m_inputData.dHourlyData.push_back(ParseValue(line));
        return true;
    });
    return !tooMany;
}

bool CGlobal::ParseBlob(const char* text, LoadShapeInputData* inputData, CFile* logFile, int logLevel) {
    if (!text || !inputData) {
        WriteLogLineQuietly(logFile, "ParseBlob failed, Bad Blob Pointer \r\n");
        return false;
    }
    inputData->dHourlyData.clear();
    ReadLoadShapeText(text, *inputData, kFullHeader, [&](std::string_view line) {
        if (inputData->dHourlyData.size() >= static_cast<size_t>(kHoursPerYear)) {
            LogAbove(logLevel, 10, logFile,
                     plat::Format("ParseBlob failed with  iCount8760Data = %d \r\n", kHoursPerYear + 1));
            return false;
        }
        inputData->dHourlyData.push_back(ParseValue(line));
        return true;
    });
    if (inputData->dHourlyData.size() != static_cast<size_t>(kHoursPerYear)) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("ParseBlob failed, incorrect number of hourly values = %d "
                              "for impact ID =  %s \r\n",
                              static_cast<int>(inputData->dHourlyData.size()), inputData->sImpactID.c_str()));
        return false;
    }
    return true;
}
