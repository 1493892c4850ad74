#include "controller/weighting/TstatWeightingSupport.h"

#include <cstdio>

#include "controller/identifiers/NumericTable.h"
#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace tstat_weighting {

void AddWeighted(float* sum, size_t count, const float* values, size_t first, double weight, double divisor) {
    for (size_t j = first; j < count; ++j) sum[j] = static_cast<float>(sum[j] + values[j] * weight / divisor);
}

CSVRowTable StartWeightedRows(CSVRowTable rows, size_t copied, double weight, double divisor) {
    // As AddWeighted onto a sum of zeros (0.0f + keeps a sum's -0 a +0).
    for (auto row : rows)
        for (size_t j = copied; j < row.size(); ++j) row[j] = static_cast<float>(0.0f + row[j] * weight / divisor);
    return rows;
}

bool ShorterThan(const CSVRowTable& rows, const CSVRowTable& sums) {
    if (rows.size() < sums.size()) return true;
    for (size_t r = 0; r < sums.size(); ++r)
        if (rows[r].size() < sums[r].size()) return true;
    return false;
}

std::string TablePath(const std::string& tableFolder) {
    // "." is what the program's folder look-up gives when it fails.
    if (tableFolder.empty() || tableFolder == ".") {
        AfxMessageBox("Failed To Find Current Exe Dir, Cannot Load WeightingFactors", MB_ICONEXCLAMATION);
        return {};
    }
    return plat::JoinPath(tableFolder, kTableName);
}

bool ReadWeights(const std::string& tablePath, const float keys[3], int nVariants, CFile* log,
                 std::vector<float>& weights, int& missing) {
    // A table that cannot be read has no rows: every look-up then fails.
    CTableList tables;
    tables.AddTable(kTableName, tablePath, 3, 5, log);
    const std::vector<float> params(keys, keys + 3);
    weights.clear();
    for (int i = 1; i <= nVariants; ++i) {
        float weight = kNoWeight;
        if (!tables.Lookup(1, params, i, weight, false) || weight == kNoWeight) {
            missing = i;
            return false;
        }
        weights.push_back(weight);
    }
    return true;
}

bool WriteReplacing(const std::string& outputPath, const std::function<void(CTextioFile&)>& write) {
    // Replace mode: the writer keeps the output's name (whose ending gives the
    // delimiter) and the file changes only on a clean close.
    CTextioFile out;
    try {
        CFileException error;
        if (!out.Open(outputPath.c_str(), CTextioFile::modeReplace, &error)) throw new CFileException(error);
        write(out);
        out.Close();
    } catch (CFileException* e) {
        e->Delete();
        out.Abort();
        AfxMessageBox("Error opening file: " + outputPath, MB_ICONEXCLAMATION);
        return false;
    } catch (CTextioException*) {
        out.Abort();
        AfxMessageBox("Error Writing Weighted Hourly Data to\r\nFrom File: " + outputPath + "n", MB_ICONEXCLAMATION);
        throw;
    }
    return true;
}

}  // namespace tstat_weighting
