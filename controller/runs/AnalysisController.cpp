/*
 * Brings an analysis run's surroundings up at construction and then serves the run with settings,
 * logging and small file writes. Construct works in a fixed order: program and per-user folders,
 * log, INI settings, reference tables, measure lists, selection file and last the database, with
 * later steps using paths and flags set by earlier ones. Loading failures are shown or logged and
 * leave the controller usable with less. An empty path member means "not set", and RefuseWhenUnset
 * turns that into a refusal before a run. The log file, m_iErrorAction and the run-error counters
 * are shared by the reporting methods.
 */
#include "controller/runs/AnalysisController.h"

#include <sys/file.h>
#include <unistd.h>
#include <fcntl.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>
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
// In bytes, 100 million. It is handed to StartLogAtEnd once, when the log is opened.
constexpr std::int64_t kMaxLogBytes = 100000000;
// Text keys are read as into a buffer of MAX_PATH characters.
constexpr size_t kValueBuffer = 260;

// The folder of a program path with its trailing "/", empty when unknown.
std::string FolderWithSlash(const std::string& programPath) {
    if (programPath.empty()) return {};
    std::string folder = plat::FolderOf(programPath);
    // Callers append names by plain concatenation, so the slash must be there exactly once:
    // "/opt/app" becomes "/opt/app/", while a folder already ending in "/" is kept.
    return folder.back() == '/' ? folder : folder + "/";
}

// Relative paths are taken against the program's folder.
std::string ResolveAgainstFolder(const std::string& folder, const std::string& path) {
    // An empty path has to stay empty, because that marks a setting as unset; joined to the folder
    // it would look like a valid value.
    if (path.empty() || path.front() == '/') return path;
    // The folder must end with "/": "/opt/app/" and "runs/out" give "/opt/app/runs/out". With an
    // empty folder the path stays relative to the working directory.
    return folder + path;
}

using PathSetting = CAnalysisController::PathSetting;

// Ties a setting to its place in the INI file. A new path setting needs three things together: the
// enum value, a row in the table below and a case in PathSettingValue; the lookups throw when the
// row or the case is absent.
struct PathSettingEntry {
    PathSetting setting;
    const char* section;
    const char* key;  // exact, trailing blanks included
};

// In the order they are read.
constexpr PathSettingEntry kPathSettings[] = {
    {PathSetting::CurvatoRunDir, "paths", "CurvatoRunDir"},
    {PathSetting::RemoteIniFileDir, "paths", "RemoteIniFileDir"},
    {PathSetting::DBaseCopyPath, "paths", "DBaseCopyPath"},
    {PathSetting::CompletedRunsSearchRootDir, "paths", "CompletedRunsSearchRootDir"},
    {PathSetting::SimulationOutputRootDir, "paths", "SimulationOutputRootDir"},
    {PathSetting::MysqlSourceRootDir, "paths", "MysqlSourceRootDir"},
    {PathSetting::MissingRunIDsFile, "files", "MissingRunIDsFile"},
    {PathSetting::CompletedRunIDsFile, "files", "CompletedRunIDsFile"},
    {PathSetting::MissingImpactIDsFile, "files", "MissingImpactIDsFile"},
    {PathSetting::CompleteImpactIDsFile, "files", "CompleteImpactIDsFile"},
    {PathSetting::MissingOrOutdatedWeightingIDsFile, "files", "MissingOrOutdatedWeightingIDsFile"},
    {PathSetting::ValidWtdIDsFile, "files", "ValidWtdIDsFile"},
    {PathSetting::MissingWghtgInputFile, "files", "MissingWghtgInputFile "},
    {PathSetting::BatchFile, "files", "BatchFile"},
};

// The result refers to an entry of the constant table, so it stays valid for the life of the
// program.
const PathSettingEntry& EntryOf(PathSetting setting) {
    for (const PathSettingEntry& entry : kPathSettings)
        if (entry.setting == setting) return entry;
    throw std::logic_error("a path setting without its entry");
}

// A drive letter, a network share or a backslash: taken here it would
// make files and folders named so in the program's folder.
bool IsOtherPlatformPath(const std::string& text) {
    // The cast is needed because isalpha is undefined for negative char values, which bytes of
    // non-ASCII text can be. "C:/runs" is caught here by its drive letter, while "runs/a:b" passes
    // because its second character is not a colon.
    const bool drive = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
    return drive || text.find('\\') != std::string::npos;
}

}  // namespace

CAnalysisController::CAnalysisController() : CAnalysisController(plat::ExecutablePath()) {}

// The initializers read the parameter and not m_strProgramPath, because m_BatchFile is declared
// earlier and so is built before that member. An empty path gives the batch file the running
// program's folder, but m_strProgramPath stays empty and no INI path can be derived from it.
CAnalysisController::CAnalysisController(const std::string& programPath)
    : m_BatchFile(programPath.empty() ? plat::ExecutableFolder() : plat::FolderOf(programPath)),
      m_strProgramPath(programPath) {
    Construct();
}

// The log is given up before its lock, so another controller cannot take the lock while this one
// still has the file open. Exceptions are swallowed because one leaving a destructor would end the
// program.
CAnalysisController::~CAnalysisController() {
    try {
        if (m_LogFile.IsOpen()) m_LogFile.Abort();
    } catch (...) {
    }
    if (m_nLogLockFd >= 0) close(m_nLogLockFd);
    // The flag doubles as the mark of ownership: Construct creates the object only when it is set.
    // It must therefore keep its start-up value, and a pointer put in from outside with the flag
    // off is left to its owner.
    if (m_bConnectToMysqlDBase && m_pGlobal) {
        delete m_pGlobal;
        m_pGlobal = nullptr;
    }
}

// Log stamps and time estimates read the process clock (fixed in tests).
std::time_t CAnalysisController::Now() const { return plat::GetClock().Now(); }

void CAnalysisController::Construct() {
    // Comes first because ReadSettings and LoadReferenceTables put this folder in front of file
    // names.
    m_strExeDir = FolderWithSlash(m_strProgramPath);

    // A missing per-user folder is reported and the controller goes on without
    // its log and INI file, as it does for every other loading failure.
    try {
        // If this throws, m_strAppDataDir stays empty, and OpenLogFile takes that as the sign to
        // do nothing.
        m_strAppDataDir = GetAppDirFilePath(kAppDataSubDir);
    } catch (const std::exception& e) {
        AfxMessageBox(e.what());
    }
    m_strLocalSelIniDir = m_strAppDataDir;
    m_strSelIniFileName.clear();

    // The log is opened before the settings are read so that complaints about them can be written
    // to it. Until ReadSettings has run, m_iErrorAction holds its initial 4.
    OpenLogFile();

    // False leaves m_strIniFile empty, which makes ReadSettings use the defaults without touching
    // a file.
    const bool iniPathKnown = GetIniFilePath(kAppDataSubDir);
    if (!iniPathKnown || !plat::FileExists(m_strIniFile))
        AfxMessageBox(std::string("Failed To Find inifile Kestrun.ini \n") +
                      (iniPathKnown ? "It is expected at " + m_strIniFile + " .\n" : std::string()) +
                      "Until it gives the folders and files, runs that need them are refused.");
    m_IniFile.SetFileName(m_strIniFile);
    ReadSettings();
    if (!m_saUnsetAtStart.empty()) {
        std::string names;
        for (const std::string& name : m_saUnsetAtStart) names += "\n" + name;
        const std::string message = m_strIniFile + " gives no usable value for:" + names +
                                    "\nRuns that need them are refused until it does.";
        // Logged as well as shown, and written without regard to m_iErrorAction.
        WriteLogLine(message + "\r\n");
        AfxMessageBox(message);
    }

    LoadReferenceTables();

    // Needs the list file names and phase flags from ReadSettings. The log is passed as null when
    // it is not open.
    LoadMeasureLists(
        {m_ResMeasureList, m_strResMeasureListFile, m_NonResMeasureList, m_strNonResMeasureListFile},
        {m_bIncludePhase0Measures, m_bIncludePhase1Measures, m_bIncludePhase2Measures, m_bIncludePhase3Measures},
        m_LogFile.IsOpen() ? &m_LogFile : nullptr, [this](const std::string& line) { WriteLogLine(line); },
        m_RunID.m_cTechID);

    if (m_bUseRemoteQltSelIniFiles) {
        std::string claimed = ClaimRemoteSelectionIniFile(m_strRemoteIniFileDir, m_strSelIniFileBaseName,
                                                          m_strLocalSelIniDir);
        // When nothing is claimed the name stays empty, as it was cleared at the start.
        if (!claimed.empty()) m_strSelIniFileName = claimed;
    }

    // A failed connection is shown by CGlobal itself and leaves it without a
    // store; the controller goes on either way.
    if (m_bConnectToMysqlDBase) {
        // There are two ways to fail, and they leave different states. If the constructor throws,
        // m_pGlobal stays null; if only the connection fails, the object exists with m_bConnected
        // false. Code that uses the database must check both.
        try {
            m_pGlobal = new CGlobal(false, "tresk2008.ini", "tresk2008");
            if (!m_pGlobal->m_bConnected)
                WriteLogLine("Failed To Connect To Database tresk2008 : " +
                             (m_pGlobal->m_strConnectError.empty() ? std::string("no store")
                                                                   : m_pGlobal->m_strConnectError) +
                             "\r\n");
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
    // On each early return m_LogFile stays closed and m_nLogLockFd stays -1, so the destructor has
    // nothing to release.
    if (lockFd < 0) return;
    // LOCK_NB makes a second controller go on at once instead of hanging at start-up. The lock
    // belongs to this one open call, so a second controller in the same process is turned away
    // too.
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        return;
    }
    // This is a second handle on the path just locked. modeNoTruncate keeps the earlier log text;
    // modeCreate alone would empty the file.
    if (!m_LogFile.Open(path.c_str(),
                        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite)) {
        close(lockFd);
        return;
    }
    // The descriptor is kept although nothing is written through it, because closing it would
    // release the lock.
    m_nLogLockFd = lockFd;
    StartLogAtEnd(m_LogFile, path, kMaxLogBytes);
}

bool CAnalysisController::GetIniFilePath(const std::string& appDataSubDir) {
    return ProgramIniPath(m_strProgramPath, appDataSubDir, m_strIniFile);
}

// Gives the INI file beside the program, for example "/opt/app/kestrun" leads to
// "/opt/app/kestrun.ini". It changes only the path: settings already read are not read again.
bool CAnalysisController::GetIniFilePath() {
    if (m_strProgramPath.empty()) return false;
    m_strIniFile = m_strProgramPath + ".ini";
    return true;
}

// Works from the program really running, not from the path given to the constructor. For a
// controller built with another path, the result can differ from one based on m_strExeDir.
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
        // Any text other than TRUE, in any case, means false, even for a flag whose default is
        // TRUE: IncludePhase1Measures=1 turns phase 1 off.
        std::string text = readText("preferences", key, def);
        if (text.empty()) text = def;
        return plat::EqualsNoCase(text, "TRUE");
    };
    auto readListFile = [&](const char* key, const char* def, std::string& member) {
        std::string text = readText("files", key, def);
        // The value is taken as a name inside the program's folder. An empty one leaves the member
        // as it was.
        if (!text.empty()) member = m_strExeDir + text;
    };

    m_iErrorAction = readInt("preferences", "ErrorAction", 1);
    m_iKesRunTimeOutput = readInt("preferences", "KesRunTimeOutput", 1);
    m_iKesOutputOption = readInt("preferences", "KesOutputOption", 1);
    // The debug level is kept in the batch file object, not in the controller.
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
    // The blanks at the end of this key and the next belong to the text looked up, so they must
    // not be tidied away.
    readListFile("ResidentialMeasureList ", "Tresk08MeasureList_Res.csv", m_strResMeasureListFile);
    readListFile("NonResidentialMeasureList  ", "Tresk08MeasureList_NonRes.csv", m_strNonResMeasureListFile);
    for (const PathSettingEntry& entry : kPathSettings) {
        std::string& member = PathSettingValue(entry.setting);
        // Trimmed before the test, so a value made only of blanks counts as unset.
        const std::string text = plat::Trim(readText(entry.section, entry.key, ""));
        if (text.empty() || IsOtherPlatformPath(text)) {
            // Left unset: a run that needs it is refused, naming it.
            member.clear();
            // Names are collected only when the INI file exists. Without it Construct has already
            // shown a box, and a second one listing all 14 settings would add nothing.
            if (!ini.empty() && plat::FileExists(ini)) m_saUnsetAtStart.push_back(SettingName(entry.setting));
            continue;
        }
        member = ResolveAgainstFolder(m_strExeDir, text);
    }
}

void CAnalysisController::LoadReferenceTables() {
    // Each reader reports its own failures; whatever escapes one of them is
    // logged, and the table stays as far as it was read.
    auto guarded = [this](const char* what, auto read) {
        // Both returns must have the same type for the lambda to compile, so each reader passed in
        // has to return exactly bool.
        try {
            return read();
        } catch (...) {
            WriteLogLine(std::string(what) + " : " + CurrentExceptionText() + "\r\n");
            return false;
        }
    };
    // The box appears for a plain false and for an exception alike; the exception's text goes only
    // to the log. A failed table does not keep the next ones from being read.
    if (!guarded("T08MeasureSymbols.csv", [&] {
            return m_cT08MeasureSymbolTable.ReadSymbolDataFromCSVIntoStruct(m_strExeDir + "T08MeasureSymbols.csv");
        }))
        AfxMessageBox("Failed To ReadSymbolDataFromCSVIntoStruct(T08MeasureSymbols.csv) \n");
    if (!guarded("LoadShapeExceptionTable.csv",
                 [&] { return m_LoadShapeExceptionTable.ReadFile(m_strExeDir + "LoadShapeExceptionTable.csv"); }))
        AfxMessageBox("Failed To ReadSymbolDataFromCSVIntoStruct(LoadShapeExceptionTable.csv) \n");
    if (!guarded("BldgHVACSysApplic.csv", [&] {
            // The table is stored under this name without the extension, and lookups have to use
            // the same name.
            return m_Tables.AddTable("BldgHVACSysApplic", m_strExeDir + "BldgHVACSysApplic" + ".csv", 2, 1,
                                     m_LogFile.IsOpen() ? &m_LogFile : nullptr);
        }))
        AfxMessageBox("Load BuildingTypeHVACSystemApplicability table failed");
}

std::string CAnalysisController::SettingName(PathSetting setting) {
    const PathSettingEntry& entry = EntryOf(setting);
    // The key is trimmed for display only, so "MissingWghtgInputFile " is shown as "[files]
    // MissingWghtgInputFile".
    return std::string("[") + entry.section + "] " + plat::Trim(entry.key);
}

// Returns the member itself, so ReadSettings fills the settings through the same mapping by which
// UnsetSettings tests them. The batch file's path is the one that lives in another object, and
// changing it here changes the file m_BatchFile refers to.
std::string& CAnalysisController::PathSettingValue(PathSetting setting) {
    switch (setting) {
        case PathSetting::CurvatoRunDir: return m_strCurvatoRunDir;
        case PathSetting::RemoteIniFileDir: return m_strRemoteIniFileDir;
        case PathSetting::DBaseCopyPath: return m_strDBaseCopyPath;
        case PathSetting::CompletedRunsSearchRootDir: return m_strCompletedRunsSearchRootDir;
        case PathSetting::SimulationOutputRootDir: return m_strSimulationOutputRootDir;
        case PathSetting::MysqlSourceRootDir: return m_strMysqlSourceRootDir;
        case PathSetting::MissingRunIDsFile: return m_strMissingRunIDsFile;
        case PathSetting::CompletedRunIDsFile: return m_strCompletedRunIDsFile;
        case PathSetting::MissingImpactIDsFile: return m_strMissingImpactIDsFile;
        case PathSetting::CompleteImpactIDsFile: return m_strCompleteImpactIDsFile;
        case PathSetting::MissingOrOutdatedWeightingIDsFile: return m_strMissingOrOutdatedWeightingIDsFile;
        case PathSetting::ValidWtdIDsFile: return m_strValidWtdIDsFile;
        case PathSetting::MissingWghtgInputFile: return m_strMissingWghtgInputFile;
        case PathSetting::BatchFile: return m_BatchFile.m_strBatchFilePath;
    }
    throw std::logic_error("a path setting without its member");
}

// Names come back in the order of the given list, and a setting listed twice is named twice.
std::vector<std::string> CAnalysisController::UnsetSettings(const std::vector<PathSetting>& settings) {
    std::vector<std::string> unset;
    for (PathSetting setting : settings)
        if (PathSettingValue(setting).empty()) unset.push_back(SettingName(setting));
    return unset;
}

// True means refused, so the caller must stop; false means that each setting asked for has a
// value. The message says nothing was run, so the call belongs before the first step of the
// action.
bool CAnalysisController::RefuseWhenUnset(const std::vector<PathSetting>& settings, const std::string& what) {
    const std::vector<std::string> unset = UnsetSettings(settings);
    if (unset.empty()) return false;
    std::string message = what + " needs settings that " +
                          (m_strIniFile.empty() ? std::string("Kestrun.ini") : m_strIniFile) + " does not give:";
    for (const std::string& name : unset) message += "\n" + name;
    message += "\nSet them there and start Kestrun again; nothing was run.";
    // Threshold 0 also counts the refusal as a run error and keeps its text for the window.
    LogAbove(0, message + "\r\n");
    MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
    return true;
}

std::vector<CAnalysisController::PathSetting> CAnalysisController::SettingsOfRun(bool batch, bool copyOutputDirs,
                                                                                 bool loadDatabase, bool callCurvato) {
    // These nine are needed whatever the flags say, and each flag adds one more: batch and
    // loadDatabase alone give 11. RemoteIniFileDir is left out because it is used while the
    // controller is built, not by a run.
    std::vector<PathSetting> settings = {
        PathSetting::CompletedRunsSearchRootDir, PathSetting::SimulationOutputRootDir,
        PathSetting::MissingRunIDsFile,          PathSetting::CompletedRunIDsFile,
        PathSetting::MissingImpactIDsFile,       PathSetting::CompleteImpactIDsFile,
        PathSetting::MissingOrOutdatedWeightingIDsFile, PathSetting::ValidWtdIDsFile,
        PathSetting::MissingWghtgInputFile};
    if (batch) settings.push_back(PathSetting::BatchFile);
    if (copyOutputDirs) settings.push_back(PathSetting::DBaseCopyPath);
    if (loadDatabase) settings.push_back(PathSetting::MysqlSourceRootDir);
    if (callCurvato) settings.push_back(PathSetting::CurvatoRunDir);
    return settings;
}

// Ignores m_iErrorAction. The result is true whatever became of the line, so it says nothing about
// whether the log was written.
bool CAnalysisController::WriteLogLine(const std::string& message) {
    WriteLogLineQuietly(&m_LogFile, message, Now());
    return true;
}

void CAnalysisController::LogAbove(int threshold, const std::string& message) {
    // Errors are counted without limit, but only the first four texts are kept: after six errors
    // m_nRunErrors is 6 and m_saRunErrors holds 4. This happens before the level is looked at, so
    // an error counts even when it is not logged.
    if (threshold == 0) {
        ++m_nRunErrors;
        if (m_saRunErrors.size() < kKeptRunErrors) m_saRunErrors.push_back(plat::Trim(message));
    }
    ::LogAbove(m_iErrorAction, threshold, &m_LogFile, message, Now());
}

// A failed write reaches the caller only as an exception, and only with m_iErrorAction above 2; at
// lower levels the error is logged and the result is still true.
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
        // Whoever ends the handling of the exception must delete it. That happens here only when
        // it is not passed on; deleting it before the rethrow would hand the next handler a dead
        // object.
        e->Delete();
    }
    return true;
}

// Replaces the whole file with the given lines. A null list is allowed and leaves an empty file.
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
    // Close stands first on purpose: after a failed write, the other order would skip it and leave
    // the file open. Its result counts too, since buffered text may fail to reach the disk only at
    // this point.
    written = out.Close() && written;
    if (!written && m_iErrorAction > 2) {
        MessageBox("Error Writing RunIDs to\r\nFrom File: " + fileName + "\r\n", "Error", MB_OK | MB_ICONEXCLAMATION);
        MessageBox("Error opening file: " + fileName, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CAnalysisController::DeleteBatchFileLogged(CBatchFile* batchFile, CFile* log) {
    // Having no batch file counts as done. A failed delete, including that of a file which is not
    // there, is logged at threshold 2 and does not change the result.
    if (!batchFile) return true;
    const std::string& path = batchFile->m_strBatchFilePath;
    if (std::remove(path.c_str()) != 0) LogAbove(2, plat::Format("Delete BatchFile = %s failed \r\n", path.c_str()));
    return true;
}

bool CAnalysisController::GenerateWriteSelIniFiles(const std::string& folder, const std::string& baseName, int maxCount,
                                                   int formatType) {
    // The building types, climate zones and vintages come from the vocabularies in m_RunID, so
    // those must be filled before this is called.
    return WriteSelectionIniFiles(folder, baseName, maxCount, formatType, m_RunID.m_cBldgType.m_saValues,
                                  m_RunID.m_cClimateZone.m_saValues, m_RunID.m_cVintage.m_saValues);
}

std::string CAnalysisController::ClaimRemoteSelectionIniFile(const std::string& sharedFolder,
                                                             const std::string& baseName,
                                                             const std::string& localFolder) {
    return ClaimSelectionIniFile(sharedFolder, baseName, localFolder);
}

std::string CAnalysisController::FormatTimeEstimate(int startTime, int done, int total) {
    // The current time comes from Now(), so a fixed test clock gives the same text each time.
    return FormatTimeEstimateAt(startTime, done, total, Now());
}
