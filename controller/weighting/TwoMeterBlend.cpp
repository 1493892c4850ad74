/*
 * Turns rows that hold two meters' values side by side into rows with one blended set, by two
 * separate routes. The WeightTwoMeterToOneMeter forms take parsed numbers, check the column count
 * and leave the arithmetic to FoldRow with the caller's f and d. RewriteHourlyCSV works on a text
 * file line by line through WeightCSVLineHalves and ReadNextCSVNumber, with fixed shares of 0.4
 * and 0.6.
 */
#include "controller/results/CSVOutputFile.h"
#include "controller/weighting/TstatWeighter.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace {

const char kOddColumns[] =
    "Number of columns in CSV File (minus nonweighted columns) is not divisible by 2, does not permit 2 meter "
    "weighting";
const char kTooFewColumns[] =
    "Number of columns in CSV File is less than the number of nonweighted columns, does not permit 2 meter "
    "weighting \r\n";

// The leading values, then each second-meter value blended with its
// first-meter partner h columns before it.
std::vector<float> FoldRow(const std::vector<float>& row, double f, double d, size_t u, size_t h) {
    // The table form checks u against its first row only, so a later row may be shorter than u;
    // the min keeps the copy inside it.
    std::vector<float> folded(row.begin(), row.begin() + static_cast<long>(std::min(u, row.size())));
    // Starting at u + h keeps j - h at u or above, so a leading value is never blended. With u =
    // 1, h = 2, f = 1.5 and d = 1, the row 7, 10, 20, 30, 40 gives 7, then 30 * 0.5 + 10 * 0.5 =
    // 20 and 40 * 0.5 + 20 * 0.5 = 30.
    for (size_t j = u + h; j < row.size(); ++j)
        folded.push_back(static_cast<float>((row[j] * (2.0 - f) + row[j - h] * (f - 1.0)) / d));
    return folded;
}

}  // namespace

CSVRowTable CTstatWeighter::WeightTwoMeterToOneMeter(const CSVRowTable& rows, CFile* log, double f, double d, int u) {
    CSVRowTable folded;
    if (rows.empty()) return folded;
    const int count = static_cast<int>(rows.front().size());
    if (u < 0 || count < u) {
        WriteLogLine(kTooFewColumns, log);
        return folded;
    }
    if ((count - u) % 2 != 0) {
        WriteLogLine(kOddColumns, log);
        return folded;
    }
    const size_t h = static_cast<size_t>(count - u) / 2;
    folded.reserve(rows.size());
    for (const auto& row : rows) folded.push_back(FoldRow(row, f, d, static_cast<size_t>(u), h));
    return folded;
}

std::vector<float> CTstatWeighter::WeightTwoMeterToOneMeter(const std::vector<float>& row, CFile* log, double f,
                                                            double d, int u) {
    const int count = static_cast<int>(row.size());
    if (u < 0 || count < u || (count - u) % 2 != 0) {
        AfxMessageBox(kOddColumns, MB_ICONEXCLAMATION);
        return {};
    }
    return FoldRow(row, f, d, static_cast<size_t>(u), static_cast<size_t>(count - u) / 2);
}

bool CTstatWeighter::RewriteHourlyCSV(const CString& inputPath, const CString& outputPath, int) {
    plat::TextReader input;
    plat::TextWriter output;
    // Replace mode: the output takes its place only when the whole file was written.
    bool ok = input.Open(inputPath) && output.Open(outputPath, plat::TextWriter::Mode::Replace);
    bool blending = false;
    std::string line;
    while (ok) {
        // Whole lines, however long: a long row is blended as one row.
        const auto status = input.ReadLine(line);
        if (status == plat::TextReader::Status::End) break;
        if (status != plat::TextReader::Status::Line) {
            ok = false;
            break;
        }
        if (!blending) {
            ok = output.Write(line + "\n");
            // Tested after the write, so the header itself is copied and blending starts with the
            // next line. A file without such a header is copied unchanged and still counts as a
            // success.
            blending = line.find("Month,") != std::string::npos && line.find("Day,") != std::string::npos;
            continue;
        }
        m_strLine = line;
        m_strWeightedLine = WeightCSVLineHalves(m_strLine, 1);
        ok = output.Write(m_strWeightedLine + "\n");
    }
    input.Close();
    if (ok) {
        ok = output.Flush() && output.Close();
    } else {
        output.Abandon();
    }
    if (!ok) AfxMessageBox("Error opening file: " + inputPath + " and/or " + outputPath, MB_ICONEXCLAMATION);
    return ok;
}

CString CTstatWeighter::WeightCSVLineHalves(const CString& line, int u) {
    std::vector<float> values;
    int position = 0;
    while (position >= 0 && position < static_cast<int>(line.size()))
        values.push_back(ReadNextCSVNumber(line, position));

    const int count = static_cast<int>(values.size());
    // Integer division drops an odd last value. A line ending in a comma yields one more field,
    // read as 0: "1,10,20,30,40," has 6 values, h = 5 / 2 = 2, and the result is 1, 0.4 * 10 + 0.6
    // * 30 = 22 and 0.4 * 20 + 0.6 * 40 = 32. An empty line has end = 0 and stays empty.
    const int h = (count - u) / 2;
    const int end = std::min(u + h, count);
    std::string text;
    for (int i = 0; i < end; ++i) {
        const float value = i < u ? values[i] : 0.4f * values[i] + 0.6f * values[i + h];
        text += plat::Format("%f,", static_cast<double>(value));
    }
    return text;
}

float CTstatWeighter::ReadNextCSVNumber(const CString& line, int& position) {
    return ParseNextCSVValue(line, position);
}
