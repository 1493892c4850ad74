#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controller/runs/SimvraCOM.h"
#include "platform/File.h"

// The batch run definitions file that the simulation engine reads, and the
// one engine object of the controller that runs it. The file's bytes are
// fixed: the engine parses them.
class CBatchFile {
public:
    // Number of fields of a run line.
    static constexpr size_t kRunLineFieldCount = 22;

    // Creates and initializes the engine object from the folders beside the
    // running program; shows a message and goes on when that fails.
    CBatchFile();
    // The same with the program folder given.
    explicit CBatchFile(const std::string& programDir);
    virtual ~CBatchFile();
    CBatchFile(const CBatchFile&) = delete;
    CBatchFile& operator=(const CBatchFile&) = delete;

    int m_iHourlyResults = 0;
    int m_iDebugLevel = 1;
    std::string m_strBatchFilePath;
    std::vector<std::string> m_saHeaderLines;
    std::vector<std::string> m_saRunLines;
    std::vector<std::string> m_saFooterLines;
    std::unique_ptr<ISimvraCOM> m_pSimvraCOM;

    // Appends one run line made of exactly kRunLineFieldCount fields. A field
    // holding ",", ";" or a line break would shift the engine's columns: the
    // line is then refused (false) and that field is given back in badField.
    bool AddRunLine(const std::vector<std::string>& fields, std::string* badField = nullptr);

    // Writes header, run lines and footer. With append an existing batch file
    // keeps its header and footer and receives the new run lines before its
    // end marker. False (after a message box) when the file cannot be written;
    // the run lines stay in memory and the old file is left as it was.
    bool WriteBatchFile(CFile* log, bool append);
    void ClearRunLines();
    bool DeleteBatchFile();

    // Creates and initializes the engine object; true when it is ready.
    bool InitSimvraCOM();
    // Has the engine run the given batch file and adds its failed runs to
    // *failedRuns. False when the batch could not be run at all.
    bool RunBatchFile(const std::string& batchFilePath, CFile* log, int* failedRuns, int outputMode);
    // The engine's batch processing log, where it gives the cause of each failed run.
    std::string EngineLogPath() const;
    // Asks the engine to shut down; it is initialized again on its next use.
    bool ReleaseSimvraCOM();

    const std::string& ProgramDir() const { return m_strProgramDir; }
    bool IsEngineReady() const { return m_pSimvraCOM && m_bEngineReady; }

private:
    void Construct();
    bool ProgramDirKnown() const;
    bool InitializeEngineObject();
    bool EnsureEngineReady();
    void Log(CFile* log, const std::string& message) const;

    std::string m_strProgramDir;
    bool m_bEngineReady = false;
};
