#include "controller/runs/AnalysisController.h"

#include <sys/file.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstdint>
#include <exception>
#include <filesystem>

#include "log-ini/IniReader.h"
#include "platform/Clock.h"
#include "controller/identifiers/MeasureListLoading.h"
#include "controller/identifiers/TextioFile.h"
#include "controller/results/Global.h"
#include "controller/runs/DirRunTotals.h"
#include "log-ini/TimeStampedLog.h"
#include "controller/runs/SelectionFiles.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kAppDataSubDir = "Tresk_v3_0";
constexpr std::int64_t kMaxLogBytes = 100000000;
// Text keys are read as into a buffer of MAX_PATH characters.
constexpr size_t kValueBuffer = 260;

// The folder of a program path with its trailing "/", empty when unknown.
std::string FolderWithSlash(const std::string& programPath) {
    if (programPath.empty()) return {};
    std::string folder = plat::FolderOf(programPath);
    return folder.back() == '/' ? folder : folder + "/";
}

// Relative paths are taken against the program's folder.
std::string ResolveAgainstFolder(const std::string& folder, const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return folder + path;
}

}  // namespace

CAnalysisController::CAnalysisController() : CAnalysisController(plat::ExecutablePath()) {}

CAnalysisController::CAnalysisController(const std::string& programPath)
    : m_BatchFile(programPath.empty() ? plat::ExecutableFolder() : plat::FolderOf(programPath)),
      m_strProgramPath(programPath) {
    Construct();
}

CAnalysisController::~CAnalysisController() {
    try {
        if (m_LogFile.IsOpen()) m_LogFile.Abort();
    } catch (...) {
    }
    if (m_nLogLockFd >= 0) close(m_nLogLockFd);
    if (m_bConnectToMysqlDBase && m_pGlobal) {
        delete m_pGlobal;
        m_pGlobal = nullptr;
    }
}

// Log stamps and time estimates read the process clock (fixed in tests).
std::time_t CAnalysisController::Now() const { return plat::GetClock().Now(); }

void CAnalysisController::Construct() {
    m_strExeDir = FolderWithSlash(m_strProgramPath);

    // A missing per-user folder is reported and the controller goes on without
    // its log and INI file, as it does for every other loading failure.
    try {
        m_strAppDataDir = GetAppDirFilePath(kAppDataSubDir);
    } catch (const std::exception& e) {
        AfxMessageBox(e.what());
    }
    m_strLocalSelIniDir = m_strAppDataDir;
    m_strSelIniFileName.clear();

    OpenLogFile();

    if (!GetIniFilePath(kAppDataSubDir) || !plat::FileExists(m_strIniFile))
        AfxMessageBox("Failed To Find inifile Kestrun.ini \n");
    m_IniFile.SetFileName(m_strIniFile);
    ReadSettings();

    LoadReferenceTables();

    LoadMeasureLists(
        {m_ResMeasureList, m_strResMeasureListFile, m_NonResMeasureList, m_strNonResMeasureListFile},
        {m_bIncludePhase0Measures, m_bIncludePhase1Measures, m_bIncludePhase2Measures, m_bIncludePhase3Measures},
        m_LogFile.IsOpen() ? &m_LogFile : nullptr, [this](const std::string& line) { WriteLogLine(line); },
        m_RunID.m_cTechID);

    if (m_bUseRemoteQltSelIniFiles) {
        std::string claimed = ClaimRemoteSelectionIniFile(m_strRemoteIniFileDir, m_strSelIniFileBaseName,
                                                          m_strLocalSelIniDir);
        if (!claimed.empty()) m_strSelIniFileName = claimed;
    }

    // A failed connection is shown by CGlobal itself and leaves it without a
    // store; the controller goes on either way.
    if (m_bConnectToMysqlDBase) {
        try {
            m_pGlobal = new CGlobal(false, "tresk2008.ini", "tresk2008");
        } catch (...) {
            AfxMessageBox("Failed To Connect To Database tresk2008 : " + CurrentExceptionText());
        }
    }
}

void CAnalysisController::OpenLogFile() {
    if (m_strAppDataDir.empty()) return;
    const std::string path = plat::JoinPath(m_strAppDataDir, "QuilletErrorLog.txt");
    // Only one controller writes the log at a time; another one runs without.
    int lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return;
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        return;
    }
    if (!m_LogFile.Open(path.c_str(),
                        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite)) {
        close(lockFd);
        return;
    }
    m_nLogLockFd = lockFd;
    StartLogAtEnd(m_LogFile, path, kMaxLogBytes);
}

bool CAnalysisController::GetIniFilePath(const std::string& appDataSubDir) {
    return ProgramIniPath(m_strProgramPath, appDataSubDir, m_strIniFile);
}

bool CAnalysisController::GetIniFilePath() {
    if (m_strProgramPath.empty()) return false;
    m_strIniFile = m_strProgramPath + ".ini";
    return true;
}

std::string CAnalysisController::ResolveRelativePath(const std::string& path) {
    return ResolveAgainstFolder(FolderWithSlash(plat::ExecutablePath()), path);
}

void CAnalysisController::ReadSettings() {
    // Without an INI path every setting keeps its default.
    const std::string ini = m_strIniFile;
    auto readInt = [&](const char* section, const char* key, int def) {
        return ini.empty() ? def : plat::GetProfileInt(ini, section, key, def);
    };
    auto readText = [&](const char* section, const char* key, const char* def) {
        return ini.empty() ? std::string(def) : plat::GetProfileString(ini, section, key, def, kValueBuffer);
    };
    // An empty value leaves the flag at its default.
    auto readFlag = [&](const char* key, const char* def) {
        std::string text = readText("preferences", key, def);
        if (text.empty()) text = def;
        return plat::EqualsNoCase(text, "TRUE");
    };
    auto readPath = [&](const char* section, const char* key, const char* def, std::string& member) {
        std::string text = readText(section, key, def);
        if (!text.empty()) member = ResolveAgainstFolder(m_strExeDir, text);
    };
    auto readListFile = [&](const char* key, const char* def, std::string& member) {
        std::string text = readText("files", key, def);
        if (!text.empty()) member = m_strExeDir + text;
    };

    m_iErrorAction = readInt("preferences", "ErrorAction", 1);
    m_iKesRunTimeOutput = readInt("preferences", "KesRunTimeOutput", 1);
    m_iKesOutputOption = readInt("preferences", "KesOutputOption", 1);
    m_BatchFile.m_iDebugLevel = readInt("preferences", "KesDebugLevel", 1);
    m_bUseRemoteQltSelIniFiles = readFlag("UseRemoteQltSelIniFiles", "FALSE");
    m_bIncludePhase0Measures = readFlag("IncludePhase0Measures", "FALSE");
    m_bIncludePhase1Measures = readFlag("IncludePhase1Measures", "TRUE");
    m_bIncludePhase2Measures = readFlag("IncludePhase2Measures", "FALSE");
    m_bIncludePhase3Measures = readFlag("IncludePhase3Measures", "FALSE");
    m_bIncludeImplementedMeasuresOnly = readFlag("IncludeImplementedMeasuresOnly", "FALSE");
    m_bConnectToMysqlDBase = readFlag("ConnectToMysqlDBase", "FALSE");
    m_bOverwriteMysqlDBaseRecords = readFlag("OverwriteMysqlDBaseRecords", "FALSE");
    {
        std::string comment = readText("preferences", "LoadshapesDataBaseFieldComment", "Defaultcomment");
        if (!comment.empty()) m_strLoadshapesDataBaseFieldComment = comment;
    }
    m_bLdDBaseAndRunCurvatoForTstatInputRuns = readFlag("LdDBaseAndRunCurvatoForTstatInputRuns", "FALSE");
    m_bSimulationEfficiencyOn = readFlag("SimulationEfficiencyOn", "TRUE");
    m_bExpertInterface = readFlag("ExpertInterface", "FALSE");
    // The Windows defaults name drives that do not exist here; they stay
    // relative to the program's folder like any other relative value.
    readPath("paths", "CurvatoRunDir", "C:\\Projects\\Curvato\\test", m_strCurvatoRunDir);
    readPath("paths", "RemoteIniFileDir", "C:\\UniqueQltIniFiles", m_strRemoteIniFileDir);
    readListFile("ResidentialMeasureList ", "Tresk08MeasureList_Res.csv", m_strResMeasureListFile);
    readListFile("NonResidentialMeasureList  ", "Tresk08MeasureList_NonRes.csv", m_strNonResMeasureListFile);
    readPath("paths", "DBaseCopyPath", "J:\\", m_strDBaseCopyPath);
    readPath("paths", "CompletedRunsSearchRootDir", "C:\\Tresk08", m_strCompletedRunsSearchRootDir);
    readPath("paths", "SimulationOutputRootDir", "C:\\NewestTresk08", m_strSimulationOutputRootDir);
    readPath("paths", "MysqlSourceRootDir", "C:\\NewestTresk08", m_strMysqlSourceRootDir);
    readPath("files", "MissingRunIDsFile", "C:\\MissingRunIDs.txt", m_strMissingRunIDsFile);
    readPath("files", "CompletedRunIDsFile", "C:\\CompletedRunIDs.txt", m_strCompletedRunIDsFile);
    readPath("files", "MissingImpactIDsFile", "C:\\MissingImpactIDs.txt", m_strMissingImpactIDsFile);
    readPath("files", "CompleteImpactIDsFile", "C:\\CompleteImpactIDs.txt", m_strCompleteImpactIDsFile);
    readPath("files", "MissingOrOutdatedWeightingIDsFile", "C:\\MissingOrOutdatedWghtingIDs.txt",
             m_strMissingOrOutdatedWeightingIDsFile);
    readPath("files", "ValidWtdIDsFile", "C:\\ValidWtdIDs.txt", m_strValidWtdIDsFile);
    readPath("files", "MissingWghtgInputFile ", "C:\\MissingWghtgInputFile .txt", m_strMissingWghtgInputFile);
    readPath("files", "BatchFile", "C:\\BatchFile.csv", m_BatchFile.m_strBatchFilePath);
}

void CAnalysisController::LoadReferenceTables() {
    // Each reader reports its own failures; whatever escapes one of them is
    // logged, and the table stays as far as it was read.
    auto guarded = [this](const char* what, auto read) {
        try {
            return read();
        } catch (...) {
            WriteLogLine(std::string(what) + " : " + CurrentExceptionText() + "\r\n");
            return false;
        }
    };
    if (!guarded("T08MeasureSymbols.csv", [&] {
            return m_cT08MeasureSymbolTable.ReadSymbolDataFromCSVIntoStruct(m_strExeDir + "T08MeasureSymbols.csv");
        }))
        AfxMessageBox("Failed To ReadSymbolDataFromCSVIntoStruct(T08MeasureSymbols.csv) \n");
    if (!guarded("LoadShapeExceptionTable.csv",
                 [&] { return m_LoadShapeExceptionTable.ReadFile(m_strExeDir + "LoadShapeExceptionTable.csv"); }))
        AfxMessageBox("Failed To ReadSymbolDataFromCSVIntoStruct(LoadShapeExceptionTable.csv) \n");
    if (!guarded("BldgHVACSysApplic.csv", [&] {
            return m_Tables.AddTable("BldgHVACSysApplic", m_strExeDir + "BldgHVACSysApplic" + ".csv", 2, 1,
                                     m_LogFile.IsOpen() ? &m_LogFile : nullptr);
        }))
        AfxMessageBox("Load BuildingTypeHVACSystemApplicability table failed");
}

bool CAnalysisController::WriteLogLine(const std::string& message) {
    WriteLogLineQuietly(&m_LogFile, message, Now());
    return true;
}

void CAnalysisController::LogAbove(int threshold, const std::string& message) {
    if (threshold == 0) {
        ++m_nRunErrors;
        if (m_saRunErrors.size() < kKeptRunErrors) m_saRunErrors.push_back(plat::Trim(message));
    }
    ::LogAbove(m_iErrorAction, threshold, &m_LogFile, message, Now());
}

bool CAnalysisController::WriteIDToFile(std::string& id, CTextioFile* file) {
    try {
        file->WriteLine(id.c_str());
    } catch (CFileException* e) {
        const std::string message = "Error Writing ID= " + id + " to file " + file->m_strFileName + "\r\n";
        LogAbove(0, message);
        if (m_iErrorAction > 2) {
            MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
            WriteLogLine(message);
            throw;  // the main run stops as on any file error
        }
        e->Delete();
    }
    return true;
}

bool CAnalysisController::WriteWeightingOutputFile(const std::string& fileName, const std::vector<std::string>* lines) {
    plat::TextWriter out;
    if (!out.Open(fileName, plat::TextWriter::Mode::Create)) {
        if (m_iErrorAction > 2) MessageBox("Error opening file: " + fileName, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    LogAbove(3, plat::Format("Opening  Weighting Output file: %s \r\n", fileName.c_str()));
    bool written = true;
    if (lines)
        for (const std::string& line : *lines)
            if (!(written = out.Write(line + "\n"))) break;
    written = out.Close() && written;
    if (!written && m_iErrorAction > 2) {
        MessageBox("Error Writing RunIDs to\r\nFrom File: " + fileName + "\r\n", "Error", MB_OK | MB_ICONEXCLAMATION);
        MessageBox("Error opening file: " + fileName, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CAnalysisController::DeleteBatchFileLogged(CBatchFile* batchFile, CFile* log) {
    if (!batchFile) return true;
    const std::string& path = batchFile->m_strBatchFilePath;
    if (std::remove(path.c_str()) != 0) LogAbove(2, plat::Format("Delete BatchFile = %s failed \r\n", path.c_str()));
    return true;
}

bool CAnalysisController::GenerateWriteSelIniFiles(const std::string& folder, const std::string& baseName, int maxCount,
                                                   int formatType) {
    return WriteSelectionIniFiles(folder, baseName, maxCount, formatType, m_RunID.m_cBldgType.m_saValues,
                                  m_RunID.m_cClimateZone.m_saValues, m_RunID.m_cVintage.m_saValues);
}

std::string CAnalysisController::ClaimRemoteSelectionIniFile(const std::string& sharedFolder,
                                                             const std::string& baseName,
                                                             const std::string& localFolder) {
    return ClaimSelectionIniFile(sharedFolder, baseName, localFolder);
}

std::string CAnalysisController::FormatTimeEstimate(int startTime, int done, int total) {
    return FormatTimeEstimateAt(startTime, done, total, Now());
}
