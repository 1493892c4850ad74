/*
 * Adds up the hourly CSV rows of several tstat variants of one run, each with its own weight, and
 * writes the result as one CSV file. Two entry points, one starting from a run folder and one from
 * a single CSV file, make the log, list the files and derive a run ID text, then hand over to
 * WeightRunHourlyFiles. There the run ID gives the keys into the weights table, variant 1 starts
 * the sums and the later variants are added to them. In the file list the first nVariants entries
 * are inputs and the last entry is the output.
 */
#include <memory>
#include <utility>

#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TextioFile.h"
#include "controller/results/CSVOutputFile.h"
#include "controller/weighting/TstatWeighter.h"
#include "controller/weighting/TstatWeightingSupport.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using namespace tstat_weighting;

namespace {

const char kErrorLogName[] = "ErrorLog";

// The log of one call: "ErrorLog" in the current folder, made anew.
class CallLog {
public:
    CallLog() {
        if (!file_.Open(kErrorLogName, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite)) {
            AfxMessageBox("Failed To Open Error File", MB_ICONEXCLAMATION);
            open_ = false;
        }
    }
    // Abort closes the file without throwing on an error, as a destructor needs.
    ~CallLog() { file_.Abort(); }
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;
    // Null when it could not be made: later lines are then lost.
    CFile* File() { return open_ ? &file_ : nullptr; }

private:
    CFile file_;
    bool open_ = true;
};

// Cuts text before the first occurrence of part, when it occurs.
std::string CutBefore(const std::string& text, const char* part) {
    // The first match counts: "a.csv.csv" cut at ".csv" gives "a". Without a match the text comes
    // back whole.
    const size_t at = text.find(part);
    return at == std::string::npos ? text : text.substr(0, at);
}

void WriteRunHourlyFile(CTextioFile& out, CCSVOutputFile& first, const CSVRowTable& rows) {
    first.WriteHeaderFields(out);
    // The header fields end no line; the rows start on their own.
    out.EndLine();
    for (const auto& row : rows) {
        for (float value : row) out.WriteFloat(value, NumberWidth(value));
        out.EndLine();
    }
}

}  // namespace

CString CTstatWeighter::TableFolder() const {
    return m_strTableFolder.empty() ? plat::ExecutableFolder() : m_strTableFolder;
}

bool CTstatWeighter::WeightTstatRunDirs(const CString& runDir, int nVariants, int nMeters, double divisor, double) {
    CallLog log;
    CStringArray dirs;
    // The result is not tested here. WeightRunHourlyFiles receives it as listed and refuses the
    // run if it is false.
    const bool listed = FindTstatRunDirs(runDir, dirs, nVariants);
    CStringArray files;
    for (const auto& dir : dirs) files.push_back(plat::JoinPath(dir, plat::FileNameOf(dir) + ".hourly.csv"));

    // Trailing slashes go first, so that "/runs/A//" yields the name "A". The size test keeps a
    // lone "/" from being emptied.
    std::string folder = runDir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The list can be empty after a search without results, and back() on an empty list is
    // undefined.
    const std::string output = files.empty() ? std::string() : files.back();
    return WeightRunHourlyFiles("WeightTstatRunDirs", plat::FileNameOf(folder), true, files, listed, nVariants, nMeters,
                                divisor, plat::Format("Opening  Weighting Output file: %s \r\n ", output.c_str()),
                                log.File());
}

bool CTstatWeighter::WeightTstatCSVFiles(const CString& path, const CString&, int nVariants, int nMeters,
                                         double divisor, double, int) {
    CallLog log;
    // The match is case-sensitive, and ".Hourly.csv" wins if both parts occur. An annual file only
    // points to the hourly ones: "A_annual.csv" has the stem "A", and the search starts from
    // "A.Hourly.csv".
    const char* kind = path.find(".Hourly.csv") != std::string::npos   ? ".Hourly.csv"
                       : path.find("_annual.csv") != std::string::npos ? "_annual.csv"
                                                                       : nullptr;
    if (!kind) {
        WriteLogLine(plat::Format(" Input File is not hourly or annual, weighting failed for file %s \r\n",
                                  path.c_str()),
                     log.File());
        AfxMessageBox("Input File is not hourly or annual, cannot find matching files", MB_ICONEXCLAMATION);
        return false;
    }
    const std::string stem = CutBefore(path, kind);
    // The cuts work from the end of the name inwards: "A.Hourly.csv" becomes "A.Hourly", then "A",
    // and the "_annual" cut leaves that unchanged.
    const std::string runID = CutBefore(CutBefore(CutBefore(plat::FileNameOf(path), ".csv"), ".Hourly"), "_annual");

    CStringArray files;
    const bool listed = FindTstatFiles(stem + ".Hourly.csv", files, nVariants);
    const std::string output = files.empty() ? std::string() : files.back();
    return WeightRunHourlyFiles("WeightTstatCSVFiles", runID, false, files, listed, nVariants, nMeters, divisor,
                                "Opening  Weighting Output file: " + output, log.File());
}

bool CTstatWeighter::WeightRunHourlyFiles(const char* operation, const CString& runIDText, bool strictMeasure,
                                          const CStringArray& files, bool listed, int nVariants, int nMeters,
                                          double divisor, const CString& openingLine, CFile* log) {
    const std::string tablePath = TablePath(TableFolder());
    if (tablePath.empty()) return false;

    CRunID runID;
    const bool parsed = runID.ParseRunIDFields(runIDText, strictMeasure, false);
    // At least one variant is required, because the output takes its header from variant 1 and
    // kept would otherwise have no head.
    if (!parsed || !listed || nVariants < 1) return false;

    // Keys: vocabulary positions counted from 0.
    const float keys[3] = {static_cast<float>(runID.m_cBldgType.m_nIndex),
                           static_cast<float>(runID.m_cVintage.m_nIndex),
                           static_cast<float>(runID.m_cClimateZone.m_nIndex)};
    std::vector<float> weights;
    int missing = 0;
    if (!ReadWeights(tablePath, keys, nVariants, log, weights, missing)) {
        WriteLogLine(plat::Format("%s failed to GetValue from WghtgTable  %s, for bldgtype %d,vintage %d ,cz %d "
                                  "(no weight for variant %d) \r\n",
                                  operation, tablePath.c_str(), runID.m_cBldgType.m_nIndex, runID.m_cVintage.m_nIndex,
                                  runID.m_cClimateZone.m_nIndex, missing),
                     log);
        return false;
    }

    CCSVOutputFileList kept;  // variant 1, whose header heads the output
    CSVRowTable sums;
    for (int k = 0; k < nVariants; ++k) {
        const std::string& path = files[static_cast<size_t>(k)];
        auto file = std::make_unique<CCSVOutputFile>(plat::FileNameOf(path), plat::FolderOf(path));
        if (!file->ReadCSVFile(path)) {
            WriteLogLine(plat::Format("%s failed to read input file  %s, \r\n", operation, path.c_str()), log);
            return false;
        }

        CSVRowTable folded;
        // Two-meter rows are folded before they are weighted, while one-meter rows are used in
        // place. The meter count is tested inside the loop, so an unreadable first file is
        // reported before a wrong count.
        if (nMeters == 2) {
            folded = WeightTwoMeterToOneMeter(file->m_vecHourlyRows, log, 1.5, 1.0, 4);
        } else if (nMeters != 1) {
            AfxMessageBox("Invalid Number Of Meters in 2Meter Weighting Function, does not permit 2 meter weighting",
                          MB_ICONEXCLAMATION);
            return false;
        }
        // This refers either to folded or to the file's own table. The branch for k == 0 moves
        // that table away, so rows must not be used after the move; the continue there sees to
        // that.
        const CSVRowTable& rows = nMeters == 2 ? folded : file->m_vecHourlyRows;
        if (rows.empty()) {
            WriteLogLine(plat::Format("%s found no hourly rows to weight in input file  %s, failed \r\n", operation,
                                      path.c_str()),
                         log);
            return false;
        }

        const double weight = weights[static_cast<size_t>(k)];
        if (k == 0) {
            // The first two values of a row are copied, not weighted.
            sums = StartWeightedRows(nMeters == 2 ? std::move(folded) : std::move(file->m_vecHourlyRows), 2, weight,
                                     divisor);
            // The list takes the pointer, so that variant 1 is still there when the header is
            // written at the end. Its one-meter rows have gone into sums by then.
            kept.AddTail(file.release());
            continue;
        }
        // Matched by position with variant 1: a shorter variant is an error,
        // never read past its end.
        if (ShorterThan(rows, sums)) {
            WriteLogLine(plat::Format("%s input file  %s has fewer hourly rows or values than  %s, failed \r\n",
                                      operation, path.c_str(), files.front().c_str()),
                         log);
            return false;
        }
        // The loop runs over the rows of variant 1, so additional rows of a longer variant are
        // left out.
        for (size_t r = 0; r < sums.size(); ++r) AddWeighted(sums[r], rows[r], 2, weight, divisor);
    }

    // Reached after the last input has been added, so a call that fails on an input neither logs
    // this line nor starts on the output file.
    WriteLogLine(openingLine, log);
    return WriteReplacing(files.back(), [&](CTextioFile& out) { WriteRunHourlyFile(out, *kept.GetHead(), sums); });
}
