/*
 * Turns the text of an hourly load shape into header texts and a vector of hourly values. The
 * three ParseBlob overloads share ReadLoadShapeText, which makes a single pass: header lines
 * first, then one value per remaining line, handed to a callback. Each overload's callback decides
 * how values are stored and when reading stops, so the overloads differ in how they treat short
 * and overlong texts. Two of them fill the caller's LoadShapeInputData, while the short-header one
 * fills the member m_inputData and so overwrites what an earlier call left there.
 */
#include <string_view>

#include "controller/results/Global.h"
#include "controller/results/ResultsLog.h"
#include "loadshape-contract/HourlyFile.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

// The full header, and the short one of the NUL-terminated reader (the
// load-shape type and demand lines absent), as indexes of header lines.
constexpr int kFullHeader[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kShortHeader[] = {0, 1, 4, 5, 6, 7, 8, 9};

// Reads the header lines, then hands each further line's value to onValue
// until it returns false.
template <size_t N, class OnValue>
void ReadLoadShapeText(std::string_view text, LoadShapeTexts& texts, const int (&header)[N], OnValue onValue) {
    lsc::HourlyTextReader reader(text);
    for (int lineIndex : header) reader.Header(lineIndex, texts);
    std::string_view line;
    while (reader.NextLine(line)) {
        if (!onValue(line)) return;
    }
}

}  // namespace

// A wrong number of values is not a failure here; the caller has to judge valuesRead. A text with
// 8759 values returns true, reports 8759 and leaves the last hour at 0.
bool CGlobal::ParseBlob(CZipAutoBuffer buffer, unsigned byteCount, LoadShapeInputData* inputData, CFile* logFile,
                        int logLevel, int* valuesRead) {
    // Cleared before any check, so a failed call reports 0 values.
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
        // The pointer stays valid because the vector already has its full size and the callback
        // only overwrites elements.
        double* hours = inputData->dHourlyData.data();
        ReadLoadShapeText(buffer, *inputData, kFullHeader, [&](std::string_view line) {
            if (count < kHoursPerYear) {
                // Only this overload rounds: 1e-20 becomes 0 here, while the other two store the
                // parsed value unchanged.
                double value = lsc::ParseValue(line);
                // Rounds away what lies below the precision of values near 1.
                if (value != 0.0) value = (value + 1.0) - 1.0;
                hours[count] = value;
            }
            // Counts lines beyond the last stored hour too, which lets the caller detect a
            // surplus.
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
        m_inputData.dHourlyData.push_back(lsc::ParseValue(line));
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
        // A surplus line only ends the reading: the size stays at 8760, so the check after the
        // loop still passes. That check therefore rejects texts with too few values.
        if (inputData->dHourlyData.size() >= static_cast<size_t>(kHoursPerYear)) {
            LogAbove(logLevel, 10, logFile,
                     plat::Format("ParseBlob failed with  iCount8760Data = %d \r\n", kHoursPerYear + 1));
            return false;
        }
        inputData->dHourlyData.push_back(lsc::ParseValue(line));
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
