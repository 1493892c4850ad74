#include "controller/weighting/TstatWeighter.h"

#include <filesystem>
#include <system_error>

#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TextioFile.h"
#include "log-ini/TimeStampedLog.h"
#include "controller/identifiers/StringConstants.h"
#include "platform/Paths.h"

namespace {

// Splits name around the code of its first "-t<code>" field: prefix ends
// with the "t", suffix follows the code. Anchoring on the dash keeps a code
// such as "01" from being found inside another field ("-w01-"). False when
// the code is empty or not found.
bool SplitAtTstatCode(const std::string& name, const std::string& code, std::string& prefix, std::string& suffix) {
    const size_t at = code.empty() ? std::string::npos : name.find("-t" + code);
    if (at == std::string::npos) return false;
    prefix = name.substr(0, at + 2);
    suffix = name.substr(at + 2 + code.size());
    return true;
}

}  // namespace

bool CTstatWeighter::FindTstatFiles(const CString& path, CStringArray& files, int nVariants) {
    files.clear();
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t point = fileName.rfind('.');
    const std::string baseName = point == std::string::npos ? fileName : fileName.substr(0, point);
    const std::string extension = point == std::string::npos ? std::string() : fileName.substr(point);

    CRunID runID;
    if (!runID.ParseRunIDFields(baseName, false, false)) return false;
    std::string prefix, suffix;
    if (!SplitAtTstatCode(baseName, runID.m_cTstat.m_sValue, prefix, suffix)) return false;

    for (int i = 1; i <= nVariants; ++i) files.push_back(folder + prefix + std::to_string(i) + suffix + extension);
    files.push_back(folder + prefix + MeasureVocabulary::TstatWt + suffix + extension);
    return true;
}

bool CTstatWeighter::FindTstatRunDirs(const CString& path, CStringArray& dirs, int nVariants) {
    dirs.clear();
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);

    // Variant folders write the code with two digits ("t01"), which the
    // vocabulary lacks, so the parse result is not used: only the field.
    CRunID runID;
    runID.ParseRunIDFields(name, false, false);
    std::string prefix, suffix;
    if (!SplitAtTstatCode(name, runID.m_cTstat.m_sValue, prefix, suffix)) return false;

    for (int i = 1; i <= nVariants; ++i) dirs.push_back(parent + prefix + "0" + std::to_string(i) + suffix);
    dirs.push_back(parent + prefix + MeasureVocabulary::TstatWt + suffix);
    std::error_code ignored;  // an existing folder is what the caller wants
    std::filesystem::create_directory(dirs.back(), ignored);
    return true;
}

int CTstatWeighter::CheckWeightedFileCurrent(const CStringArray& files, CStringArray& missing) {
    missing.clear();
    if (files.empty()) return 0;

    int result = 1;
    const std::string& weighted = files.back();
    std::time_t weightedTime = 0;
    // A weighted file of unknown age cannot be shown current.
    if (!FileExists(weighted.c_str()) || !plat::GetFileModTime(weighted, weightedTime)) result = 0;

    for (size_t i = 0; i + 1 < files.size(); ++i) {
        if (!FileExists(files[i].c_str())) {
            missing.push_back(files[i]);
            return -1;
        }
        std::time_t variantTime = 0;
        const bool known = plat::GetFileModTime(files[i], variantTime);
        if (result == 1 && (!known || variantTime > weightedTime)) result = 0;
    }
    return result;
}

void CTstatWeighter::WriteLogLine(const CString& message, CFile* log) { WriteLogLineQuietly(log, message); }
