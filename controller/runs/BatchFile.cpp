/*
 * Gathers batch run lines in memory, writes them into the batch file and has the simulation engine
 * execute such a file. AddRunLine fills m_saRunLines, WriteBatchFile puts them into a new file or
 * in front of an existing footer, and RunBatchFile hands a file path to the engine. Writing does
 * not empty m_saRunLines, so ClearRunLines must come before the lines of another batch are
 * collected. The engine methods share m_bEngineReady: a successful InitializeEngineObject sets it,
 * a failed batch or a shutdown clears it, and EnsureEngineReady looks at it before a batch starts.
 */
#include "controller/runs/BatchFile.h"

#include <filesystem>
#include <system_error>

#include "log-ini/TimeStampedLog.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace {

// Initials of the change-history entries.
const char* const kChangeInitials = "TRK";

// Apart from comment lines starting with ";" there is one data line here, the batch version "1".
// FooterOffset passes over it because its first field is not the end marker.
std::vector<std::string> HeaderLines() {
    // One ";" and 30 commas make a row of 31 cells.
    const std::string blankComment = ";" + std::string(30, ',') + "\n";
    return {
        ";   Tresk-2008:  Batch Processing Run Definitions File,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        blankComment,
        ";,Change History:,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        std::string(";,,") + kChangeInitials + ",37924,Created first version" + std::string(26, ',') + "\n",
        std::string(";,,") + kChangeInitials + ",39364,Updated for Tresk-08 processing" + std::string(26, ',') + "\n",
        blankComment,
        blankComment,
        ";,Batch Version:,,Number denoting the version of batch processing mechanism this file written for "
        "(for backward compatibility),,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        blankComment,
        ";   Batch,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        ";    Ver,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        "1,,;,restarted numbering for Tresk-08 processing due to extent of differences,,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        blankComment,
        ";,,Measure,,,,,,,,,, Measure Performance Characteristics:,,,,,,,,Enduse,,,,Run,,,,,,\n",
        "; Process,Run,Group,Building,Building,HVAC,T-stat,Climate,,Measure,Measure,,,,,,,,,Storage,Hourly,Debug,,Do,"
        "Idx,,,,,Storage,Debug\n",
        ";    Run,Type,Type,Type,Oper.,Config.,Run ID,Zone,Vintage,Category,Sub-Categ,Measure,ID #1,ID #2,ID #3,"
        "ID #4,ID #5,Directory,Output File Run ID,Option,Results,Output,,It,0,Climate Zone,Measure Category,"
        "Measure Sub-Category,Measure,Option,Output\n",
    };
}

// FooterOffset looks for this text as a prefix, so the commas that FooterLines puts behind it do
// not matter.
const char* const kEndComment = "; END OF FILE";
const char* const kEndMarker = "-1";

// The order counts: FooterOffset takes the comment as part of the footer only when it is the last
// non-blank line before the marker.
std::vector<std::string> FooterLines() {
    return {
        std::string(kEndComment) + std::string(30, ',') + "\n",
        std::string(kEndMarker) + std::string(30, ',') + "\n",
    };
}

// Byte offset in an existing batch file where new run lines belong: the
// start of its footer (the "; END OF FILE" comment right before the first
// end marker line, or the marker line itself). npos when it has no marker.
size_t FooterOffset(const std::string& bytes) {
    // These two remember the last non-blank line, so blank lines between the end comment and the
    // marker do not separate them.
    size_t previousStart = std::string::npos;
    std::string previousLine;
    size_t start = 0;
    while (start < bytes.size()) {
        // A last line without a line break runs to the end of the bytes, and next then ends the
        // loop.
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        std::string line = bytes.substr(start, next - start);
        std::string trimmed = plat::Trim(line);
        // Comment lines can never be the marker, even when their text contains "-1".
        if (!trimmed.empty() && trimmed[0] != ';') {
            // The whole first field is compared, so "-1" alone or "-1,,," matches and "-10,,,"
            // does not.
            if (plat::Trim(trimmed.substr(0, trimmed.find(','))) == kEndMarker) {
                bool commentBefore = previousStart != std::string::npos &&
                                     plat::Trim(previousLine).rfind(kEndComment, 0) == 0;
                // For "1,a\n; END OF FILE,\n-1,\n" the lines start at 0, 4 and 19. The marker is
                // found at 19 and the result is 4, so new lines go in front of the comment.
                // Without that comment the result would be the marker's own start.
                return commentBefore ? previousStart : start;
            }
        }
        if (!trimmed.empty()) {
            previousStart = start;
            previousLine = line;
        }
        start = next;
    }
    return std::string::npos;
}

void ShowExclamation(const std::string& text) { MessageBox(text, "Error", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

CBatchFile::CBatchFile() : m_strProgramDir(plat::ExecutableFolder()) { Construct(); }

CBatchFile::CBatchFile(const std::string& programDir) : m_strProgramDir(programDir) { Construct(); }

CBatchFile::~CBatchFile() = default;

// Needs m_strProgramDir, which both constructors set in their initializer lists. The path and the
// fixed lines are set before the engine is tried, so a batch file can be written even when the
// engine fails to start. RunBatchFile tries the engine again through EnsureEngineReady.
void CBatchFile::Construct() {
    m_strBatchFilePath = plat::JoinPath(m_strProgramDir, "BatchFile.txt");
    m_saHeaderLines = HeaderLines();
    m_saFooterLines = FooterLines();
    if (!InitSimvraCOM()) AfxMessageBox("Failed To Create SimvraCOM object, Kes Tool will not function");
}

void CBatchFile::Log(CFile* log, const std::string& message) const {
    // A log that cannot be written must not stop the batch.
    WriteLogLineQuietly(log, message);
}

bool CBatchFile::AddRunLine(const std::vector<std::string>& fields, std::string* badField) {
    // A wrong count has no single bad field to give back, so badField receives a text such as "21
    // fields" instead.
    if (fields.size() != kRunLineFieldCount) {
        if (badField) *badField = plat::Format("%zu fields", fields.size());
        return false;
    }
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].find_first_of(",;\r\n") != std::string::npos) {
            if (badField) *badField = fields[i];
            return false;
        }
        if (i > 0) line += ",";
        line += fields[i];
    }
    // Reached only when all fields have passed, so a refused line leaves m_saRunLines unchanged.
    // The fields "1", "x" and so on become "1,x,...; \r\n", with the semicolon closing the last
    // column.
    m_saRunLines.push_back(line + "; \r\n");
    return true;
}

bool CBatchFile::WriteBatchFile(CFile* log, bool append) {
    const std::string& path = m_strBatchFilePath;
    auto openFailed = [&]() {
        ShowExclamation("Error opening Batch file: " + path);
        return false;
    };

    // In append mode the new run lines go before the existing footer, so the
    // engine, which stops at the first end marker, sees them.
    std::string existing;
    // Also serves as the switch between the two ways of writing: npos means a complete new file.
    // It stays npos in append mode too when the file does not exist or holds only white space, so
    // such a file gets its header and footer.
    size_t insertAt = std::string::npos;
    if (append && plat::FileExists(path)) {
        if (!plat::ReadFileBytes(path, existing)) return openFailed();
        if (!plat::Trim(existing).empty()) {
            insertAt = FooterOffset(existing);
            if (insertAt == std::string::npos) return openFailed();  // not a batch file: leave it alone
        }
    }

    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written batch file.
    plat::TextWriter writer;
    if (!writer.Open(path, plat::TextWriter::Mode::Replace)) return openFailed();

    if (m_iDebugLevel != 0) {
        Log(log, plat::Format("Opening  Batch Output file for writing: %s \n", path.c_str()));
        Log(log, plat::Format("Number of batch file batch run lines = %d \n", static_cast<int>(m_saRunLines.size())));
    }

    bool ok = true;
    if (insertAt != std::string::npos) {
        // The old bytes are copied unchanged on both sides of the insertion point, so the header,
        // earlier run lines and footer stay as they are.
        ok = writer.WriteRaw(existing.substr(0, insertAt));
        // Once a write has failed, the short circuit skips all later ones, and ok stays false up
        // to the check below.
        for (const auto& line : m_saRunLines) ok = ok && writer.Write(line);
        ok = ok && writer.WriteRaw(existing.substr(insertAt));
    } else {
        for (const auto& line : m_saHeaderLines) ok = ok && writer.Write(line);
        for (const auto& line : m_saRunLines) ok = ok && writer.Write(line);
        for (const auto& line : m_saFooterLines) ok = ok && writer.Write(line);
    }
    // Closing counts as part of the write: the result is a success only when it succeeds too.
    // After an earlier failure it is not called, and the writer is abandoned instead.
    ok = ok && writer.Close();
    if (!ok) {
        writer.Abandon();
        ShowExclamation("Error Writing Batch File to\r\n File: " + path + "\r\n");
        return openFailed();
    }
    return true;
}

void CBatchFile::ClearRunLines() { m_saRunLines.clear(); }

// False when there was nothing to delete as well as when deleting failed. The error_code overloads
// report file system errors without throwing, and a folder at that path is left alone.
bool CBatchFile::DeleteBatchFile() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_strBatchFilePath, ec)) return false;
    return std::filesystem::remove(m_strBatchFilePath, ec) && !ec;
}

bool CBatchFile::ProgramDirKnown() const {
    if (!m_strProgramDir.empty()) return true;
    MessageBox("Failed To Find Current Exe Dir, Cannot Load SimvraCOM object", "Error", MB_OK);
    return false;
}

// Starts with a new engine object, replacing one that is already held. When creation or
// initialization fails the pointer is reset, so afterwards it is either null or an initialized
// engine.
bool CBatchFile::InitSimvraCOM() {
    ProgramDirKnown();
    m_bEngineReady = false;
    try {
        m_pSimvraCOM = CreateSimvraCOM();
    } catch (...) {
        // An exception from the creation is turned into the same null pointer as a creation that
        // returns nothing, so the check below covers both.
        m_pSimvraCOM.reset();
    }
    if (!m_pSimvraCOM) return false;
    if (!InitializeEngineObject()) {
        m_pSimvraCOM.reset();
        return false;
    }
    return true;
}

// Precondition: m_pSimvraCOM is not null. It can be called again on an object that was shut down.
// The returned EngineResult alone decides readiness; the result output is not evaluated.
bool CBatchFile::InitializeEngineObject() {
    const std::string& dir = m_strProgramDir;
    std::int32_t result = 0;
    EngineResult hr = m_pSimvraCOM->InitializeEngine("", dir + "/Simvra/", dir + "/Tresk/Ruleset/Tresk Norvik.bin", "",
                                                     dir + "/Tresk/Ruleset/Tresk Rules.bin",
                                                     dir + "/Simvra/VIZI_Rules.bin", "", dir + "/Simvra/Arvolo_Lib.dat",
                                                     &result);
    m_bEngineReady = EngineSucceeded(hr);
    return m_bEngineReady;
}

// After a shutdown (a cancelled run) the engine is initialized again, or
// created again when it is gone, before it is given the next batch.
bool CBatchFile::EnsureEngineReady() {
    if (m_pSimvraCOM && m_bEngineReady) return true;
    // Keeps the existing object if it can be initialized again; otherwise InitSimvraCOM replaces
    // it.
    if (m_pSimvraCOM && InitializeEngineObject()) return true;
    return InitSimvraCOM();
}

// True means that the engine processed the batch, not that all its runs succeeded. Failed runs are
// added to *failedRuns, so the caller sets the counter to its start value and can sum over several
// batches; a null pointer is allowed. When the engine call itself fails, the counter is left
// alone.
bool CBatchFile::RunBatchFile(const std::string& batchFilePath, CFile* log, int* failedRuns, int outputMode) {
    if (m_iDebugLevel != 0)
        Log(log, plat::Format("Before Calling Batch Output file: %s \n", m_strBatchFilePath.c_str()));
    ProgramDirKnown();
    // Values below 3 and the value 5 pass unchanged, and the others fall back to 1: 2 stays 2, 4
    // becomes 1, 5 stays 5.
    const int mode = (outputMode < 3 || outputMode == 5) ? outputMode : 1;

    if (!EnsureEngineReady()) {
        Log(log, plat::Format("No SimvraCOM object, Batch Output file not run: %s \n", m_strBatchFilePath.c_str()));
        return false;
    }

    const std::string& dir = m_strProgramDir;
    std::int32_t failed = 0;
    EngineResult hr = m_pSimvraCOM->BatchProcess08MeasureAnalysis(
        0, batchFilePath, dir + "/Tresk/Prototypes/", dir + "/Simvra/", dir + "/SimvraR/", dir + "/Weather/",
        dir + "/Rates/", dir + "/Tresk/Processing/", EngineLogPath(),
        dir + "/Tresk/Processing/Tresk08 Batch Processing-Results.csv",
        dir + "/Tresk/Processing/Tresk Processing-Hourly.csv", "3.62.5833", 0, mode, &failed);
    if (!EngineSucceeded(hr)) {
        // The engine may be in any state now: it is set up again on next use.
        m_bEngineReady = false;
        Log(log, plat::Format("BatchProcess08MeasureAnalysis failed with result 0x%08X for Batch Output file: %s \n",
                              static_cast<unsigned>(hr), m_strBatchFilePath.c_str()));
        return false;
    }

    if (failed > 0) {
        if (failedRuns) *failedRuns += failed;
        Log(log, plat::Format("BatchProcess08MeasureAnalysis returned %d failed runs After Calling Batch Output "
                              "file: %s \n",
                              static_cast<int>(failed), m_strBatchFilePath.c_str()));
    }
    if (m_iDebugLevel != 0)
        Log(log, plat::Format("After Calling Batch Output file: %s \n", m_strBatchFilePath.c_str()));
    return true;
}

std::string CBatchFile::EngineLogPath() const {
    return m_strProgramDir + "/Tresk/Processing/Tresk08 Batch Processing-Log.txt";
}

// The object is kept and only marked as not ready, which lets EnsureEngineReady initialize it
// again instead of creating another. The result is true even when there was no engine to shut
// down.
bool CBatchFile::ReleaseSimvraCOM() {
    if (m_pSimvraCOM) {
        std::int32_t result = 0;
        m_pSimvraCOM->ShutdownEngine(&result);
    }
    m_bEngineReady = false;
    return true;
}
