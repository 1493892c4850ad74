#pragma once
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "controller/identifiers/TextioFile.h"
#include "controller/weighting/TstatWeighter.h"

// Steps shared by the thermostat weightings of combined and per-run files.
namespace tstat_weighting {

inline constexpr char kTableName[] = "Tresk08_ResTstatWtg.csv";
inline constexpr float kNoKey = -99.0f;
inline constexpr float kNoWeight = -1.0f;

// Whole numbers and numbers too small to tell from 0 are written as short as
// they go; the rest pad to four characters.
inline int NumberWidth(float value) {
    const float fraction = value - std::trunc(value);
    return std::fabs(value) < FLT_EPSILON || std::fabs(fraction) < FLT_EPSILON ? 1 : 4;
}

// Weighted sum: values from position first on get value * weight / divisor
// added; the others keep what the sum holds.
void AddWeighted(float* sum, size_t count, const float* values, size_t first, double weight, double divisor);
inline void AddWeighted(std::vector<float>& sum, const std::vector<float>& values, size_t first, double weight,
                        double divisor) {
    AddWeighted(sum.data(), sum.size(), values.data(), first, weight, divisor);
}
inline void AddWeighted(CSVRowTable::Row sum, CSVRowTable::ConstRow values, size_t first, double weight,
                        double divisor) {
    AddWeighted(sum.data(), sum.size(), values.data(), first, weight, divisor);
}

// The weighted rows of the first variant: the first copied values of each
// row as they are, the others times weight / divisor. Weighted where they
// stand: the variant's rows are not needed after.
CSVRowTable StartWeightedRows(CSVRowTable rows, size_t copied, double weight, double divisor);

// True when rows has fewer rows than sums, or a row fewer values than its sum.
bool ShorterThan(const CSVRowTable& rows, const CSVRowTable& sums);

// The path of the weights table, "" after the message box that says the
// folder holding it is unknown.
std::string TablePath(const std::string& tableFolder);

// Reads weights 1 to nVariants for the three keys; false at the first key
// set without a row (or with the weight -1.0), whose variant is in missing.
bool ReadWeights(const std::string& tablePath, const float keys[3], int nVariants, CFile* log,
                 std::vector<float>& weights, int& missing);

// Writes outputPath through write() under a temporary name beside it and
// renames it into place when complete. A file error shows "Error opening
// file: " and gives false; a CTextioException* is shown and passed on. The
// temporary file never stays.
bool WriteReplacing(const std::string& outputPath, const std::function<void(CTextioFile&)>& write);

}  // namespace tstat_weighting
