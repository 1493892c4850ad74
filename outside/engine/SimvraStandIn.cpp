/*
 * Plays back stored simulation results in place of a simulation. InitializeEngine works out the
 * library folder and sets the initialized flag; BatchProcess08MeasureAnalysis refuses to work
 * without that flag, then reads the batch file line by line and hands each run to PlaceRunResults.
 * That method answers with a cause text, empty on success, which the batch loop turns into a
 * failure count and a log line. A failed run therefore doesn't stop the batch: the return code
 * speaks for the batch file, the count for the runs.
 */
#include "outside/engine/SimvraStandIn.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Fields of a run line (counted from 0) that the stand-in reads.
constexpr size_t kRunLineFields = 22;
constexpr size_t kDirectoryField = 17;
constexpr size_t kRunIDField = 18;
constexpr int kSupportedBatchVersion = 1;

// The data fields of a line: everything before its trailing ";" comment.
std::vector<std::string> DataFields(const std::string& line) {
    // With no semicolon, find answers npos and substr keeps the whole line. The first semicolon
    // anywhere ends the data, so neither the output folder nor the run ID can contain one.
    return plat::Split(line.substr(0, line.find(';')), ',');
}

// Stops at a comma or semicolon, so both "-1,,,," and "-1; end" give "-1".
std::string FirstField(const std::string& line) { return plat::Trim(line.substr(0, line.find_first_of(",;"))); }

// The batch processing log: one line for each run that failed, with its cause.
void LogFailedRun(const std::string& logFile, const std::string& runID, const std::string& cause) {
    if (logFile.empty()) return;
    std::error_code ec;
    // The error code is ignored on purpose: if the folder can't be made, the stream doesn't open
    // and the line is dropped, but the run still counts as failed.
    fs::create_directories(fs::path(logFile).parent_path(), ec);
    std::ofstream log(logFile, std::ios::app);
    log << "Run " << (runID.empty() ? std::string("(no run ID)") : runID) << " failed: " << cause << "\n";
}

}  // namespace

EngineResult CSimvraStandIn::InitializeEngine(const std::string&, const std::string& engineDir, const std::string&,
                                              const std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&, std::int32_t* result) {
    std::string settings = plat::JoinPath(engineDir, kSettingsFile);
    std::string library = plat::GetProfileString(settings, kSettingsSection, kLibraryKey, "");
    // An unset key stays an empty string, which PlaceRunResults takes as "no library".
    // Initialization still succeeds, and each run then fails with that cause.
    m_strLibraryDir = library.empty() ? std::string() : plat::ResolveAgainst(engineDir, library);
    m_bInitialized = true;
    if (result) *result = 0;
    return ENGINE_S_OK;
}

EngineResult CSimvraStandIn::ShutdownEngine(std::int32_t* result) {
    // The library folder is kept, but it goes unused until InitializeEngine sets the flag again,
    // and that call works the folder out afresh.
    m_bInitialized = false;
    if (result) *result = 0;
    return ENGINE_S_OK;
}

EngineResult CSimvraStandIn::BatchProcess08MeasureAnalysis(std::int32_t, const std::string& batchFile,
                                                           const std::string&, const std::string&, const std::string&,
                                                           const std::string&, const std::string&, const std::string&,
                                                           const std::string& logFile, const std::string&,
                                                           const std::string&, const std::string&, std::int32_t,
                                                           std::int32_t, std::int32_t* failedRuns) {
    // Zeroed before the first check, so a refused batch reports 0; the real count is stored only
    // once the whole batch has been read.
    if (failedRuns) *failedRuns = 0;
    if (!m_bInitialized) return ENGINE_E_UNEXPECTED;

    plat::TextReader reader;
    if (!reader.Open(batchFile)) return ENGINE_E_FAIL;

    // The first data line names the batch version; run lines follow until
    // the end marker "-1". Lines after it are never read, as by the engine.
    bool versionSeen = false;
    int failed = 0;
    std::string line;
    plat::TextReader::Status status;
    while ((status = reader.ReadLine(line)) == plat::TextReader::Status::Line) {
        std::string trimmed = plat::TrimLeft(line);
        if (trimmed.empty() || trimmed[0] == ';') continue;
        std::string first = FirstField(trimmed);
        if (!versionSeen) {
            if (plat::Atoi(first) != kSupportedBatchVersion || first.empty()) return ENGINE_E_FAIL;
            versionSeen = true;
            continue;
        }
        // Leaves status at Line, so the check after the loop sees no read error. A file that ends
        // without the marker is accepted too.
        if (first == "-1") break;
        if (first != "1") {
            // A run not to be processed ("0") is skipped; anything else is a
            // line the engine cannot read, which fails as a run.
            if (first != "0") {
                ++failed;
                LogFailedRun(logFile, "", "the line \"" + first + "\" cannot be read");
            }
            continue;
        }
        std::vector<std::string> fields = DataFields(line);
        // The size test must come first, because fields 17 and 18 are indexed without a further
        // check. "1,Msr,Res" has 3 fields, not 22, and fails here.
        const std::string cause = fields.size() < kRunLineFields
                                      ? "the run line has too few fields"
                                      : PlaceRunResults(fields[kRunIDField], fields[kDirectoryField]);
        if (!cause.empty()) {
            ++failed;
            // A short line may still reach the run ID: with 19 to 21 fields it is logged by its
            // ID, with fewer as "(no run ID)".
            LogFailedRun(logFile, fields.size() > kRunIDField ? fields[kRunIDField] : "", cause);
        }
    }
    if (status == plat::TextReader::Status::Error || !versionSeen) return ENGINE_E_FAIL;
    if (failedRuns) *failedRuns = failed;
    return ENGINE_S_OK;
}

// Checks everything about the source before touching the target, so a run that the library can't
// serve doesn't even create its output folder.
std::string CSimvraStandIn::PlaceRunResults(const std::string& runID, const std::string& outputDir) const {
    if (m_strLibraryDir.empty()) return "no results library is set";
    if (outputDir.empty()) return "the run line names no output folder";
    // The ID becomes a path component below the library, so one like "../library/A" must be turned
    // down before the join.
    if (!plat::IsPlainFileName(runID)) return "the run ID is not a plain name";
    fs::path source = fs::path(m_strLibraryDir) / runID;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return "the results library " + m_strLibraryDir + " holds no such run";

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        // Only regular files directly in the run's folder count; a folder holding nothing but
        // subfolders fails like an empty one.
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    if (ec || files.empty()) return "the results library holds no files for it";
    // Directory iteration has no defined order. Sorting fixes which files are placed before a
    // failure and which file the cause names.
    std::sort(files.begin(), files.end());

    fs::path target(outputDir);
    fs::create_directories(target, ec);
    if (ec || !fs::is_directory(target, ec))
        return "the output folder " + outputDir + " cannot be made" + (ec ? ": " + ec.message() : std::string());

    // Each file is copied under a temporary name and renamed into place; on
    // any failure every file already placed for this run is taken back.
    std::vector<fs::path> placed;
    for (const auto& file : files) {
        fs::path final = target / file.filename();
        const int error = plat::CopyFileAtomic(file.string(), final.string(), false);
        if (error != 0) {
            std::error_code ignored;
            // Removal errors go to a separate code, so the cause returned is still the copy error
            // that started the rollback.
            for (const auto& done : placed) fs::remove(done, ignored);
            return final.string() + " cannot be written: " + std::generic_category().message(error);
        }
        placed.push_back(final);
    }
    return {};
}
