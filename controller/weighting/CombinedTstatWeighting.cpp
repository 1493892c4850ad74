/*
 * Merges the hourly CSV results of several thermostat variants of one run into a single weighted
 * CSV file. The name of the weighted file is parsed as a run ID, whose building type, vintage and
 * climate zone become the three keys for looking up the variants' weights. The variants are then
 * read in order into one WeightedVariantSums: the first sets the size of the sums and supplies the
 * header texts, and later ones are added to it by position. Output starts only after the reading
 * and summing have succeeded.
 */
#include <memory>
#include <utility>

#include "controller/identifiers/RunID.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TextioFile.h"
#include "controller/results/CSVOutputFile.h"
#include "controller/weighting/TstatWeighter.h"
#include "controller/weighting/TstatWeightingSupport.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

using namespace tstat_weighting;

constexpr int kMaxInfoTextToKeep = 6;  // the seventh run-case text names the variant

// The building-type, vintage and climate-zone keys of the weights table.
struct TableKeys {
    float keys[3] = {kNoKey, kNoKey, kNoKey};
    int vintageValue = -1;  // as the log reports them
    int zoneValue = -1;
};

// A failed lookup is logged but does not stop the run here. The key keeps the kNoKey of its
// initializer and goes to ReadWeights like the others.
TableKeys MakeKeys(const CRunID& runID, CTstatWeighter& weighter, CFile* log) {
    TableKeys k;
    const std::string& building = runID.m_cBldgType.m_sValue;
    if (auto it = runID.m_mapBldgTypeToInt.find(building); it != runID.m_mapBldgTypeToInt.end()) {
        k.keys[0] = static_cast<float>(it->second);
    } else {
        weighter.WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile failed to get int for "
                                           "BuildingType %s from  m_mapMobHomVintToInt \r\n",
                                           building.c_str()),
                              log);
    }

    if (building == MeasureVocabulary::BldgDMO) {
        // A mobile-home run ID writes its vintage without the "M".
        const std::string& vintage = runID.m_cVintage.m_sValue;
        if (auto it = runID.m_mapMobHomVintToInt.find("M" + vintage); it != runID.m_mapMobHomVintToInt.end()) {
            k.vintageValue = it->second;
            k.keys[1] = static_cast<float>(it->second);
        } else {
            // Only the value for the log is set here, as keys[1] still holds kNoKey.
            k.vintageValue = static_cast<int>(kNoKey);
            weighter.WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile failed to get int "
                                               "for Mobile Home Vint %s from  m_mapMobHomVintToInt \r\n",
                                               vintage.c_str()),
                                  log);
        }
    } else {
        // The index is shifted by one to make the key: index 2 is logged as 2 but looked up as 3.
        // The mobile-home branch has no shift, since the map's value serves as both.
        k.vintageValue = runID.m_cVintage.m_nIndex;
        k.keys[1] = static_cast<float>(k.vintageValue + 1);
    }
    k.zoneValue = runID.m_cClimateZone.m_nIndex;
    // Same shift as for the vintage: index 0 becomes key 1, while zoneValue keeps the 0 for the
    // log.
    k.keys[2] = static_cast<float>(k.zoneValue + 1);
    return k;
}

// Writes the weighted file from variant 1's texts and the weighted numbers.
void WriteWeightedFile(CTextioFile& out, CCSVCombinedOutputFile& first, const std::vector<float>& info,
                       const CSVRowTable& rows) {
    first.WriteHeaderLines(out);
    // Index 6 exists only when there are at least seven texts, so a shorter list is left as it is.
    // The swap changes the kept file object itself and has to come before the info section is
    // written.
    if (static_cast<int>(first.m_saInfoValues.size()) > kMaxInfoTextToKeep)
        first.m_saInfoValues[kMaxInfoTextToKeep] = "Wtd";
    first.WriteInfoColumnNames(out);
    // The vector is empty for two-meter input, so no numbers are written here and only the line
    // end follows.
    for (float value : info) out.WriteFloat(value, NumberWidth(value));
    out.EndLine();
    first.WriteValueColumnNames(out);
    for (const auto& row : rows) {
        if (row.empty()) continue;
        // Stops one short of the end because the last value is written by a different call below.
        // A row of one value skips this loop and goes straight to that call.
        for (size_t j = 0; j + 1 < row.size(); ++j) out.WriteFloat(row[j], NumberWidth(row[j]));
        out.WriteFloatValue(row.back(), 4);
        out.EndLine();
    }
}

}  // namespace

struct CTstatWeighter::WeightedVariantSums {
    CCSVCombinedOutputFileList kept;  // variant 1, whose texts head the output
    CSVRowTable rows;                 // the weighted hourly rows
    // Stays empty for two-meter input. For one meter it has as many values as variant 1's run-case
    // list, and later variants must have at least that many.
    std::vector<float> infoSums;      // the weighted run-case values (one meter)
};

// Paths and weights are matched by index, so files needs at least one path per weight, in the same
// order. After a false return, out may be partly filled and must not be written.
bool CTstatWeighter::ReadAndWeightVariants(const CStringArray& files, const std::vector<float>& weights, int nMeters,
                                           double divisor, bool runIDParsed, CFile* log, WeightedVariantSums& out) {
    const int nVariants = static_cast<int>(weights.size());
    // Starting from the run-ID result means that an unparsed ID ends the loop at the first
    // variant, even if its file reads well.
    bool success = runIDParsed;
    CCSVCombinedOutputFileList& kept = out.kept;
    CSVRowTable& sums = out.rows;
    std::vector<float>& infoSums = out.infoSums;
    for (int k = 0; k < nVariants; ++k) {
        const std::string& path = files[static_cast<size_t>(k)];
        auto file = std::make_unique<CCSVCombinedOutputFile>(plat::FileNameOf(path), plat::FolderOf(path), nMeters);
        const bool read = file->ReadCSVFile(path, log);
        success = success && read;
        if (!success) {
            WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile failed to read input file  "
                                      "%s, \r\n",
                                      plat::FileNameOf(path).c_str()),
                         log);
            return false;
        }

        CSVRowTable folded;
        if (nMeters == 2) {
            // Folded before any weight is applied, so the sums hold one-meter rows whichever kind
            // of input was given.
            folded = WeightTwoMeterToOneMeter(file->m_vecHourlyRows, log, 1.5, 1.0, 4);
        } else if (nMeters != 1) {
            AfxMessageBox(
                "Invalid Number Of Meters in 1 or 2Meter Weighting Function, does not permit 2 meter "
                "weighting",
                MB_ICONEXCLAMATION);
            return false;
        }
        // A reference, not a copy: it is valid only while folded and file are alive and their
        // tables have not been moved.
        const CSVRowTable& rows = nMeters == 2 ? folded : file->m_vecHourlyRows;
        // An empty table (an odd two-meter file, logged by the fold) leaves nothing to weight.
        if (rows.empty()) {
            WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile found no hourly rows to "
                                      "weight in input file  %s, failed \r\n",
                                      plat::FileNameOf(path).c_str()),
                         log);
            return false;
        }

        const double weight = weights[static_cast<size_t>(k)];
        // Variant 1 becomes the base of the sums. Its table is moved out, so rows must not be read
        // after this, and the continue below sees to that.
        if (k == 0) {
            // The first value of a row (its hour) is copied, not weighted.
            sums = StartWeightedRows(nMeters == 2 ? std::move(folded) : std::move(file->m_vecHourlyRows), 1, weight,
                                     divisor);
            if (nMeters == 1) {
                infoSums.assign(file->m_vecRunCaseValues.size(), 0.0f);
                AddWeighted(infoSums, file->m_vecRunCaseValues, 0, weight, divisor);
            }
            // The list takes over the raw pointer. Without release() the file would be deleted at
            // the end of this pass, although its texts are needed for the output.
            kept.AddTail(file.release());
            continue;
        }

        // Matched by position with variant 1: a shorter variant is an error,
        // never read past its end.
        if (ShorterThan(rows, sums)) {
            WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile input file  %s has fewer "
                                      "hourly rows or values than  %s, failed \r\n",
                                      plat::FileNameOf(path).c_str(), plat::FileNameOf(files.front()).c_str()),
                         log);
            return false;
        }
        if (nMeters == 1 && file->m_vecRunCaseValues.size() < infoSums.size()) {
            WriteLogLine(plat::Format("Overran unweighted vectors in WeightCombinedTstatFilesIntoCombinedWeightedFile "
                                      "file =%s, failed",
                                      plat::FileNameOf(files.back()).c_str()),
                         log);
            return false;
        }
        // Start index 1 leaves the hour copied from variant 1 untouched. The loop follows variant
        // 1's row count: if that is 100 and this file has 102 rows, the last two are ignored.
        for (size_t r = 0; r < sums.size(); ++r) AddWeighted(sums[r], rows[r], 1, weight, divisor);
        if (nMeters == 1) AddWeighted(infoSums, file->m_vecRunCaseValues, 0, weight, divisor);
    }

    return true;
}

bool CTstatWeighter::WeightCombinedTstatFilesIntoCombinedWeightedFile(const CString& weightedPath, CFile* log,
                                                                      int nVariants, int nMeters, double divisor,
                                                                      double, int verbosity) {
    const std::string fileName = plat::FileNameOf(weightedPath);
    if (fileName.find(".csv") == std::string::npos) {
        WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile Called with non .csv file "
                                  "input %s, failed",
                                  fileName.c_str()),
                     log);
        return false;
    }
    // At least one variant is needed, because the first one supplies the header texts and the size
    // of the sums.
    if (nVariants < 1) {
        WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile Called with %d thermostat "
                                  "variants, failed \r\n",
                                  nVariants),
                     log);
        return false;
    }

    const std::string tablePath = TablePath(TableFolder());
    if (tablePath.empty()) return false;

    CRunID runID;
    // A parse failure does not return at once. It is carried in success to ReadAndWeightVariants,
    // which then fails.
    bool success = runID.ParseRunIDFields(fileName, false, false);
    const TableKeys keys = MakeKeys(runID, *this, log);

    std::vector<float> weights;
    int missing = 0;
    if (!ReadWeights(tablePath, keys.keys, nVariants, log, weights, missing)) {
        WriteLogLine(plat::Format("WeightCombinedTstatFilesIntoCombinedWeightedFile failed to GetValue from "
                                  "WghtgTable  %s, for bldgtype %d,vintage %d ,cz %d \r\n",
                                  tablePath.c_str(), static_cast<int>(keys.keys[0]), keys.vintageValue, keys.zoneValue),
                     log);
        return false;
    }

    CStringArray files;
    // The list holds the variants' paths first and the path of the weighted file last, which is
    // why the output path is taken from files.back() below.
    const bool listed = FindTstatFiles(weightedPath, files, nVariants);
    success = success && listed;
    if (!listed) return false;

    // Lives until the end of the function because the writing callback still reads the kept
    // variant's texts and both sums.
    WeightedVariantSums weighted;
    if (!ReadAndWeightVariants(files, weights, nMeters, divisor, success, log, weighted)) return false;

    // Replaced whole, so that a failure never leaves a partial weighted file.
    const std::string& outputPath = files.back();
    if (verbosity > 3) WriteLogLine("Opening  Weighting Output file: " + outputPath, log);
    if (!WriteReplacing(outputPath, [&](CTextioFile& out) {
            WriteWeightedFile(out, *weighted.kept.GetHead(), weighted.infoSums, weighted.rows);
        }))
        return false;
    return success;
}
