/*
 * Holds a year of hourly values with their header texts, turns them into blob text and writes that
 * text as a one-entry zip. Each object keeps two sets of data: its own texts with m_dHourlyData,
 * the working values that normalizing and weighting change, and structInputData, the record that
 * is taken in and handed out. SetInputData splits a record over the two, so working values reach
 * structInputData only after CopyHourlyDataToStruct. Both zip writers take their record as an
 * argument and format it through FormatLoadShapeBlobText.
 */
#include "controller/results/LoadShape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "controller/results/ResultsLog.h"
#include "platform/zip/Zip.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace {

using Member = CString LoadShapeTexts::*;
// The position here is the text number minus 1, so Text(4) is sImpactID. Text, CopyTextsFrom,
// GetStringData and SetStringData all go by this order. A list with too few entries would still
// compile and leave null member pointers at its end.
constexpr std::array<Member, LoadShapeTexts::kTextCount> kTextMembers = {
    &LoadShapeTexts::sTitle,
    &LoadShapeTexts::sTitle2,
    &LoadShapeTexts::sImpactIDLabel,
    &LoadShapeTexts::sImpactID,
    &LoadShapeTexts::sLoadshapeTypeLabel,
    &LoadShapeTexts::sLoadshapeType,
    &LoadShapeTexts::sDemandLabel,
    &LoadShapeTexts::sDemand1,
    &LoadShapeTexts::sDemand2,
    &LoadShapeTexts::sCalcTypeLabel,
    &LoadShapeTexts::sCalcType,
    &LoadShapeTexts::sBaseFileLabel,
    &LoadShapeTexts::sBaseFile,
    &LoadShapeTexts::sMeasureFileLabel,
    &LoadShapeTexts::sMeasureFile,
    &LoadShapeTexts::sDayDefFileLabel,
    &LoadShapeTexts::sDayDefFile,
    &LoadShapeTexts::sReportFileLabel,
    &LoadShapeTexts::sReportFile,
    &LoadShapeTexts::sRefImpactIDLabel,
    &LoadShapeTexts::sRefImpactID,
    &LoadShapeTexts::sYearBasisLabel,
    &LoadShapeTexts::sYearBasis,
    &LoadShapeTexts::sScaleBasisLabel,
    &LoadShapeTexts::sScaleBasis,
};

// "%f" of the C library, without its locale and its format parsing. A value
// whose millionths lie clearly off a half (the product's rounding cannot
// move them across it) is written from its rounded millionths; the rest, and
// values too large for that, go to to_chars.
void AppendFixed6(std::string& out, double value) {
    // 1e6 is exact in a double, so this product is rounded once, by at most about 1.1e-16 of its
    // size. The margin of 1e-15 used below is several times wider.
    const double millionths = std::fabs(value) * 1e6;
    // Below 1e15 a double still resolves eighths, so whole and fraction are exact. NaN and
    // infinity fail this test and go to to_chars.
    if (millionths < 1e15) {
        const double whole = std::floor(millionths);
        const double fraction = millionths - whole;
        // The margin grows with the value: from about 5e14 millionths on it exceeds 0.5, the
        // largest possible distance, so such values take the slow path too.
        if (std::fabs(fraction - 0.5) > millionths * 1e-15 + 1e-9) {
            // Rounds to the nearest millionth: 0.0000017 gives whole 1 and fraction 0.7, so n is 2
            // and the text 0.000002.
            const auto n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
            char buffer[32];
            char* end = std::to_chars(buffer, buffer + sizeof buffer, n / 1000000).ptr;
            *end++ = '.';
            std::uint64_t part = n % 1000000;
            // Fills the six places from the right, so leading zeros are kept: part 42 becomes
            // 000042.
            for (int digit = 5; digit >= 0; --digit, part /= 10) end[digit] = static_cast<char>('0' + part % 10);
            // The sign is taken from the value and not from n, so -4e-7 and -0.0 both give
            // -0.000000, as to_chars does.
            if (std::signbit(value)) out += '-';
            out.append(buffer, end + 6);
            return;
        }
    }
    // The largest double has 309 digits before the point; with the sign, the point and six
    // decimals that makes 317 characters.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

}  // namespace

// An n of 0 wraps to a huge index and 26 lies one past the end; at() throws std::out_of_range for
// both.
CString& LoadShapeTexts::Text(int n) { return this->*kTextMembers.at(static_cast<size_t>(n - 1)); }

const CString& LoadShapeTexts::Text(int n) const { return this->*kTextMembers.at(static_cast<size_t>(n - 1)); }

void LoadShapeTexts::CopyTextsFrom(const LoadShapeTexts& other) {
    for (Member m : kTextMembers) this->*m = other.*m;
}

std::string FormatLoadShapeBlobText(const LoadShapeInputData& inputData, bool withLineEnds) {
    std::string text;
    // Only an estimate that saves regrowth: 12 characters hold a value of up to ten characters and
    // its CR LF. Longer values just make the string grow.
    text.reserve(400 + inputData.dHourlyData.size() * 12);
    lsc::HourlyTextWriter writer(text, withLineEnds);
    writer.Header(inputData);
    for (double v : inputData.dHourlyData) writer.Value(v, AppendFixed6);
    return text;
}

// Removes one character at most: an ID ending in CR LF loses the LF and keeps the CR.
std::string LoadShapeNameStem(const std::string& impactID) {
    std::string stem = impactID;
    if (!stem.empty()) {
        // Without the cast, bytes above 0x7f would be negative where char is signed, and the last
        // byte of a UTF-8 letter would count as a control character.
        const unsigned char last = static_cast<unsigned char>(stem.back());
        if (last < 0x20 || last == 0x7f) stem.pop_back();
    }
    return stem;
}

// ---------------------------------------------------------------- LoadShapeBase

template <class Derived>
LoadShapeBase<Derived>::LoadShapeBase() : m_dHourlyData(kHoursPerYear, 0.0) {
    // Both value vectors start as a full year of zeros, because the copy and weighting loops stop
    // at the shorter length and never extend their target.
    structInputData.dHourlyData.assign(kHoursPerYear, 0.0);
}

template <class Derived>
const char* LoadShapeBase<Derived>::ClassName() const {
    return std::is_same_v<Derived, CLdShape> ? "CLdShape" : "CLoadshapeData";
}

template <class Derived>
bool LoadShapeBase<Derived>::CopyHourlyDataToStruct(CFile*, int) {
    structInputData.dHourlyData = m_dHourlyData;
    return true;
}

// Changes the ID of structInputData only. The object's own sImpactID, which the log messages name,
// stays as it was.
template <class Derived>
bool LoadShapeBase<Derived>::SetInputDataImpactID(CString impactID, CFile*, int) {
    structInputData.sImpactID = std::move(impactID);
    return true;
}

template <class Derived>
bool LoadShapeBase<Derived>::ZeroHourlyData(CFile*, int) {
    std::fill(m_dHourlyData.begin(), m_dHourlyData.end(), 0.0);
    return true;
}

// Values 1 and 3 become 0.25 and 0.75. A sum that is negative, NaN or not above the limit is
// refused before any value changes, so the shape stays usable after a false.
template <class Derived>
bool LoadShapeBase<Derived>::Normalize8760Data(CFile* logFile, int logLevel) {
    double sum = 0.0;
    for (double v : m_dHourlyData) sum += v;
    if (sum > 0.000001) {
        for (double& v : m_dHourlyData) v /= sum;
        return true;
    }
    LogAbove(logLevel, 1, logFile,
             "Failed Normalize8760Data,Sum of Hourly data was 0.0 for impactid = " + sImpactID + "\r\n");
    return false;
}

// Accumulates onto what is already there, so a weighted mix starts from ZeroHourlyData: adding 2
// with weight 0.3 and then 4 with weight 0.7 gives 3.4. If the other shape is shorter, the
// remaining hours keep their values.
template <class Derived>
bool LoadShapeBase<Derived>::AddWeightedHourlyData(const Derived& other, double weight, CFile*, int) {
    const size_t n = std::min(m_dHourlyData.size(), other.m_dHourlyData.size());
    for (size_t h = 0; h < n; ++h) {
        const double product = weight * other.m_dHourlyData[h];
        m_dHourlyData[h] = m_dHourlyData[h] + product;
    }
    return true;
}

// The copy is returned whatever its length, so a caller that depends on 8760 values has to check
// the size. m_strMessage changes only when the message is also logged.
template <class Derived>
std::vector<double> LoadShapeBase<Derived>::GetHourlyData(CFile* logFile, int logLevel) {
    std::vector<double> copy = m_dHourlyData;
    if (copy.size() != static_cast<size_t>(kHoursPerYear) && logLevel > 1) {
        m_strMessage = std::string(ClassName()) +
                       "::GetHourlyData did not return 8760 values for impactid = " + sImpactID + "\r\n";
        WriteLogLineQuietly(logFile, m_strMessage);
    }
    return copy;
}

// Reads the object's own texts, whereas CLdShape::SetStringData fills those of structInputData;
// the two are not a matching pair.
template <class Derived>
std::vector<std::string> LoadShapeBase<Derived>::GetStringData(CFile*, int) const {
    std::vector<std::string> texts;
    texts.reserve(kTextCount);
    for (int n = 1; n <= kTextCount; ++n) texts.push_back(Text(n));
    return texts;
}

// The values inside structInputData are not touched here. As inputData arrives by value, a caller
// may even pass this object's own record.
template <class Derived>
bool LoadShapeBase<Derived>::SetInputData(LoadShapeInputData inputData, CFile*, int) {
    structInputData.CopyTextsFrom(inputData);
    // Clearing first makes a short record end in zeros: with 3 values given, hours 4 to 8760 are
    // 0. Values past hour 8760 are dropped.
    std::fill(m_dHourlyData.begin(), m_dHourlyData.end(), 0.0);
    const size_t n = std::min({m_dHourlyData.size(), inputData.dHourlyData.size(), static_cast<size_t>(kHoursPerYear)});
    for (size_t h = 0; h < n; ++h) m_dHourlyData[h] += inputData.dHourlyData[h];
    return true;
}

template <class Derived>
bool LoadShapeBase<Derived>::FormatLoadShapeText(const LoadShapeInputData& inputData, CString& text, CFile*, int,
                                                 bool withLineEnds) const {
    text = FormatLoadShapeBlobText(inputData, withLineEnds);
    return true;
}

template <class Derived>
bool LoadShapeBase<Derived>::WriteStructBlobToCharPtr(const LoadShapeInputData& inputData, CFile* logFile,
                                                      int logLevel) {
    if (inputData.sImpactID.empty()) {
        LogAbove(logLevel, 1, logFile, "Failed WriteStructBlobToCharPtr,structInputData.sImpactID Was Empty   \r\n");
        return false;
    }
    // Archive and entry share one stem, so an ID read with its trailing CR still gives matching
    // names without it.
    const std::string stem = LoadShapeNameStem(inputData.sImpactID);
    const std::string archiveName = lsc::HourlyZipName(stem);
    // The archive goes into the current folder: an ID that names another
    // folder is refused.
    if (!plat::IsPlainFileName(archiveName)) {
        LogAbove(logLevel, 1, logFile,
                 "Failed WriteStructBlobToCharPtr,structInputData.sImpactID is not a "
                 "file name: " +
                     inputData.sImpactID + "   \r\n");
        return false;
    }
    std::string error;
    // The entry text always has its line ends here, as the blob is read back line by line.
    if (!plat::WriteSingleEntryZip(archiveName, lsc::HourlyCsvName(stem), FormatLoadShapeBlobText(inputData, true),
                                   plat::kZipDefaultLevel, &error)) {
        LogAbove(logLevel, 1, logFile,
                 "Failed WriteStructBlobToCharPtr, could not write " + archiveName + " with  " + error + " \r\n");
        return false;
    }
    return true;
}

// The image is built completely in memory before the output file is touched, so a failed build
// leaves an earlier testMFzip.zip alone.
template <class Derived>
bool LoadShapeBase<Derived>::WriteStructBlobToTestFile(const LoadShapeInputData& inputData, CFile* logFile,
                                                       int logLevel) {
    if (inputData.sImpactID.empty()) {
        LogAbove(logLevel, 1, logFile, "Failed WriteStructBlobToTestFile,structInputData.sImpactID Was Empty   \r\n");
        return false;
    }
    std::string image, error;
    if (!plat::BuildSingleEntryZip(lsc::HourlyCsvName(inputData.sImpactID), FormatLoadShapeBlobText(inputData, true),
                                   plat::kZipDefaultLevel, image, &error)) {
        LogAbove(logLevel, 1, logFile, "Failed WriteStructBlobToTestFile with  " + error + " \r\n");
        return false;
    }
    m_iBlobLength = static_cast<int>(image.size());
    m_pBlob = new char[image.size()];
    std::copy(image.begin(), image.end(), m_pBlob);
    std::printf("length is: %d\n", m_iBlobLength);
    // Pushes the length out at once even when standard output is buffered, for example into a
    // pipe.
    std::fflush(stdout);
    const bool written = plat::WriteFileBytesAtomic("testMFzip.zip", std::string(m_pBlob, image.size()));
    delete[] m_pBlob;
    // Only m_iBlobLength outlives the call; the pointer is reset so that it does not refer to the
    // freed buffer.
    m_pBlob = nullptr;
    if (!written) {
        LogAbove(logLevel, 1, logFile, "Failed WriteStructBlobToTestFile, could not write testMFzip.zip \r\n");
        return false;
    }
    return true;
}

// The member bodies exist only in this source, and the header declares these instances extern.
// Another derived class needs its own line here, or its users will not link.
template class LoadShapeBase<CLoadshapeData>;
template class LoadShapeBase<CLdShape>;

// ---------------------------------------------------------------- CLoadshapeData

bool CLoadshapeData::CopyInputDataFrom(const CLoadshapeData& other, CFile*, int, bool withValues) {
    structInputData.CopyTextsFrom(other.structInputData);
    if (withValues) {
        // The source is the other's structInputData, not its working values. Without withValues
        // this object's hourly values stay as they are.
        std::fill(m_dHourlyData.begin(), m_dHourlyData.end(), 0.0);
        const size_t n = std::min(
            {m_dHourlyData.size(), other.structInputData.dHourlyData.size(), static_cast<size_t>(kHoursPerYear)});
        for (size_t h = 0; h < n; ++h) m_dHourlyData[h] += other.structInputData.dHourlyData[h];
    }
    return true;
}

// ---------------------------------------------------------------------- CLdShape

bool CLdShape::CopyInputDataFrom(const CLdShape& other, CFile*, int, bool withValues) {
    structInputData.CopyTextsFrom(other.structInputData);
    if (withValues) {
        std::fill(m_dHourlyData.begin(), m_dHourlyData.end(), 0.0);
        const size_t n = std::min({structInputData.dHourlyData.size(), other.structInputData.dHourlyData.size(),
                                   static_cast<size_t>(kHoursPerYear)});
        for (size_t h = 0; h < n; ++h) structInputData.dHourlyData[h] += other.structInputData.dHourlyData[h];
    }
    return true;
}

bool CLdShape::SetHourlyData(std::vector<double> values, CFile* logFile, int logLevel) {
    // Anything but a full year would break the 8760-hour invariant that the
    // copy and weighting operations rely on: refuse it and keep the values.
    if (values.size() != static_cast<size_t>(kHoursPerYear)) {
        // The message is kept in m_strMessage at every log level, unlike in GetHourlyData.
        m_strMessage = "CLdShape::SetHourlyData did not recieve 8760 values for impactid = " + sImpactID + "\r\n";
        LogAbove(logLevel, 1, logFile, m_strMessage);
        return false;
    }
    m_dHourlyData = std::move(values);
    return true;
}

// Both accepted forms write to structInputData only. The count is checked before the first
// assignment, so a refused list leaves the old texts complete.
bool CLdShape::SetStringData(std::vector<std::string> texts, CFile* logFile, int logLevel) {
    if (texts.size() == static_cast<size_t>(kTextCount)) {
        for (int n = 1; n <= kTextCount; ++n) structInputData.Text(n) = texts[n - 1];
        return true;
    }
    if (texts.size() == static_cast<size_t>(kTextCount - 1)) {
        // The processor's 24-text header: a title line of one field.
        structInputData.Text(1) = texts[0];
        // Without this, the second title of an earlier header would remain beside the new one.
        structInputData.Text(2).clear();
        // Everything after the title moves up by one number: texts[1] becomes text 3 and texts[23]
        // becomes text 25.
        for (int n = 3; n <= kTextCount; ++n) structInputData.Text(n) = texts[n - 2];
        return true;
    }
    if (logLevel > 1) {
        m_strMessage = "CLdShape::SetStringData did not recieve 24 string values for impactid = " + sImpactID + "\r\n";
        WriteLogLineQuietly(logFile, m_strMessage);
    }
    return false;
}
