#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "controller/identifiers/LoadShapeExceptionTable.h"
#include "controller/identifiers/MeasureList.h"
#include "controller/identifiers/MeasureSymbolTable.h"
#include "controller/identifiers/NumericTable.h"
#include "controller/identifiers/ProfileFile.h"
#include "controller/identifiers/RunID.h"
#include "controller/runs/BatchFile.h"
#include "controller/weighting/WeightingApplicability.h"
#include "loadshape-contract/HourlyFile.h"
#include "platform/File.h"

class CGlobal;
class CTextioFile;
class CStatusText;
class CProgressBar;
class CRunList;
class CParentWnd;

// The object behind every analysis run: the program settings read from
// "Kestrun.ini" in the per-user folder, the folders and list files they name,
// the run and impact ID vocabularies, the measure lists, the reference tables,
// the batch file with its engine, the controller's log and, when the database
// is in use, the database access object. Everything is read at construction;
// all members are public for the pages and the other parts of the run.
class CAnalysisController : public IWeightingApplicability {
public:
    CAnalysisController();
    // The same as if the running program were programPath (folder and base
    // name), for tests and tools that keep the program's files elsewhere.
    explicit CAnalysisController(const std::string& programPath);
    ~CAnalysisController() override;
    CAnalysisController(const CAnalysisController&) = delete;
    CAnalysisController& operator=(const CAnalysisController&) = delete;

    // m_strIniFile = the per-user folder appDataSubDir + "/" + program base
    // name + ".ini"; false (unchanged) when the folder or program is unknown.
    bool GetIniFilePath(const std::string& appDataSubDir);
    // m_strIniFile = the program's path + ".ini".
    bool GetIniFilePath();
    // A relative path taken against the running program's folder.
    static std::string ResolveRelativePath(const std::string& path);

    // The folders and files where runs read and write. None has a built-in
    // value: one that Kestrun.ini does not give, or gives as another
    // platform's path ("C:\..."), stays empty, and a run that needs it is
    // refused before it starts.
    enum class PathSetting {
        CurvatoRunDir,
        RemoteIniFileDir,
        DBaseCopyPath,
        CompletedRunsSearchRootDir,
        SimulationOutputRootDir,
        MysqlSourceRootDir,
        MissingRunIDsFile,
        CompletedRunIDsFile,
        MissingImpactIDsFile,
        CompleteImpactIDsFile,
        MissingOrOutdatedWeightingIDsFile,
        ValidWtdIDsFile,
        MissingWghtgInputFile,
        BatchFile,
    };
    // "[section] key" of a setting.
    static std::string SettingName(PathSetting setting);
    std::string& PathSettingValue(PathSetting setting);
    // The names of those of the settings that hold no value.
    std::vector<std::string> UnsetSettings(const std::vector<PathSetting>& settings);
    // False, with a message box and an error line naming the unset settings
    // and the INI file, when one of the settings is unset; what names the
    // refused action.
    bool RefuseWhenUnset(const std::vector<PathSetting>& settings, const std::string& what);
    // The settings a main run with these steps reads and writes through.
    static std::vector<PathSetting> SettingsOfRun(bool batch, bool copyOutputDirs, bool loadDatabase, bool callCurvato);

    // Log and ID list files.
    bool WriteLogLine(const std::string& message);
    // Writes the line only when m_iErrorAction is above threshold. Errors
    // (threshold 0) are also kept for the window, logged or not.
    void LogAbove(int threshold, const std::string& message);
    // The errors of the last main run, the first few of them in full.
    static constexpr size_t kKeptRunErrors = 4;
    std::vector<std::string> m_saRunErrors;
    int m_nRunErrors = 0;
    // The log of another program (the engine's, the load-shape processor's)
    // that holds the cause of the last main run's first error it names.
    std::string m_strFirstCauseLog;
    void NoteCauseLog(const std::string& path) {
        if (m_strFirstCauseLog.empty()) m_strFirstCauseLog = path;
    }
    // The processing log the load-shape processor writes its stopping errors to.
    std::string CurvatoLogPath() const;
    bool WriteIDToFile(std::string& id, CTextioFile* file);
    bool WriteWeightingOutputFile(const std::string& fileName, const std::vector<std::string>* lines);
    bool DeleteBatchFileLogged(CBatchFile* batchFile, CFile* log);

    // Per-PC selection files.
    bool GenerateWriteSelIniFiles(const std::string& folder, const std::string& baseName, int maxCount, int formatType);
    std::string ClaimRemoteSelectionIniFile(const std::string& sharedFolder, const std::string& baseName,
                                            const std::string& localFolder);

    // The elapsed-time and estimate text of a run that began at startTime.
    std::string FormatTimeEstimate(int startTime, int done, int total);

    // The load-shape processor.
    int CallCurvato(MeasureStruct* pMeasure, const std::string& sDataDir, const std::string& sBaseHourlyDataFile,
                    const std::string& sMeasHourlyDataFile, const std::string& sImpactID, float fScaleBasis, CFile* log,
                    bool bUseExceptionValues, const std::string& sExcCalcType, const std::string& sExcDayTypeDefFile,
                    const std::string& sExcReportDefFile, bool bWaitForInputFiles, bool bNoZip, bool bDelCsv,
                    bool bLogDem, int iWaitMs = 120000);
    std::string CreateLoadShapeID(MeasureStruct* pMeasure, const std::string& sImpactID, const std::string& sBaseCase);

    // The main run: walks every run ID of the current selections and, per
    // result folder, does the steps its flags ask for (run lists and batch
    // lines, the engine run, weighted thermostat runs, ImpactIDs and the
    // load-shape processor, folder copies, database loads). The window is
    // reached only through the given interfaces, each of which may be null.
    // True when every step that reports success succeeded; false after a
    // cancel, a file error or a missing search root.
    bool RunMeasureAnalysis(std::string completedRunsRootDir, CFile* log, bool listRuns, bool writeBatch, bool runBatch,
                            bool checkWeighted, bool reweight, bool includeCompleteRuns, bool checkImpactIDs,
                            bool callCurvato, bool copyOutputDirs, bool reweightAllExisting, CStatusText* totalText,
                            CStatusText* elapsedText, CProgressBar* progressBar, CRunList* dirList,
                            CParentWnd* parentPage, bool showCancelDialog, bool loadDatabase, bool deleteImpacts,
                            bool interactiveLoadShapes);
    // What a main run over the current selections walks: its RunIDs (every
    // combination of the selected values) and its result folders (one per
    // building type, climate zone and vintage).
    struct SelectionSize {
        long long runIDs = 0;
        long long folders = 0;
    };
    SelectionSize SelectedRunCount() const;
    // "C05" and "C08" each followed by their measure case "M05", "M08"; "Msr"
    // removed (all compared without regard to case).
    bool ExpandCodeCaseList(std::vector<std::string>& cases);

    // Batch run lines (BatchFileLine.cpp) and run applicability (RunApplicability.cpp).
    // Appends the run line of runID to batchFile: false, with a log line,
    // when the record is missing, the run ID or TechID does not parse, the
    // measure's symbols are not found or a field would shift the engine's
    // columns.
    bool CreateBatchFileLine(CBatchFile* batchFile, const MeasureStruct* pMeasure, const std::string& runID,
                             const std::string& outputDir, const std::string& runType, bool useSymbolIDs);

    // Whether the measure applies to a building type, HVAC type, building
    // type and HVAC pair, vintage, case or schedule. A missing record or an
    // unknown code is "not applicable" (an empty HVAC code applies).
    bool CheckBldgTypeApplicability(const MeasureStruct* pMeasure, const std::string& bldgType);
    // Whether the building-type flag is 2: code cases of existing vintages run as "CB8".
    bool CheckBldgTypeCB8Applicability(const MeasureStruct* pMeasure, const std::string& bldgType);
    bool CheckHVACApplicability(const MeasureStruct* pMeasure, const std::string& hvac, bool residential);
    bool CheckBldgHVACApplicability(const std::string& bldgType, const std::string& hvac);
    bool CheckVintageApplicability(const MeasureStruct* pMeasure, const std::string& vintage, bool standardVintages);
    bool CheckCaseApplicability(const MeasureStruct* pMeasure, const std::string& caseCode);
    bool CheckScheduleApplicability(const MeasureStruct* pMeasure, const std::string& schedule);
    bool IsCaseVintageCombinationValid(const std::string& vintage, const std::string& caseCode);

    // The case code actually run: "CB8" (with resolvedToCB8 set) for a code
    // case of an existing vintage when the building-type flag is 2.
    std::string ResolveCaseCode(const MeasureStruct* pMeasure, const std::string& caseCode, const std::string& bldgType,
                                const std::string& vintage, bool& resolvedToCB8);
    // The run ID of the base run that a run of baseCase shares: runID (without
    // ".csv") with the measure's last parameters cut off; empty when a
    // parameter is missing from it.
    std::string SubtractParams(const std::string& runID, const MeasureStruct* pMeasure, const std::string& baseCase);
    bool DirectoryExists(const std::string& path);

    // Walks the selection over the result folders under
    // m_strCompletedRunsSearchRootDir and weights the thermostat files of the
    // applicable residential runs found there: a weighted file that is current
    // only with reweightAll, any other with reweight or reweightAll. Both lists
    // are emptied; the text and the number are not used. False when the root
    // folder is missing, no thermostat is selected, a selection could not be
    // read or a TechID did not parse (the walk still runs in the last two cases).
    bool CheckRunApplicability(const std::string& text, std::vector<std::string>& list1,
                               std::vector<std::string>& list2, int number, bool reweight, bool reweightAll);

    CGlobal* m_pGlobal = nullptr;
    int m_nFailedSimulations = 0;
    bool m_bUseRemoteQltSelIniFiles = false;
    bool m_bIncludePhase0Measures = false;
    bool m_bIncludePhase1Measures = true;
    bool m_bIncludePhase2Measures = false;
    bool m_bIncludePhase3Measures = false;
    bool m_bIncludeImplementedMeasuresOnly = false;
    bool m_bConnectToMysqlDBase = false;
    bool m_bOverwriteMysqlDBaseRecords = false;
    int m_iKesRunTimeOutput = 1;
    int m_iKesOutputOption = 1;
    int m_nSymbolLookupFailures = 0;
    int m_iSelIniFormatType = 2;
    std::string m_strLoadshapesDataBaseFieldComment = "Defaultcomment";
    std::string m_strSelIniFileBaseName = "QltSel";
    std::string m_strLocalSelIniDir;
    std::string m_strRemoteIniFileDir;
    std::string m_strSelIniFileName;
    std::string m_strCurvatoRunDir;
    std::string m_strCompletedRunsSearchRootDir;
    std::string m_strSimulationOutputRootDir;
    std::string m_strMysqlSourceRootDir;
    std::string m_strDBaseCopyPath;
    std::string m_strIniFile;
    std::string m_strExeDir;      // the program's folder, ending with "/"
    std::string m_strAppDataDir;  // the per-user folder, no trailing "/"
    std::string m_strResMeasureListFile;
    std::string m_strNonResMeasureListFile;
    std::string m_strMissingRunIDsFile;
    std::string m_strCompletedRunIDsFile;
    std::string m_strMissingImpactIDsFile;
    std::string m_strCompleteImpactIDsFile;
    std::string m_strMissingOrOutdatedWeightingIDsFile;
    std::string m_strValidWtdIDsFile;
    std::string m_strMissingWghtgInputFile;
    bool m_bLoadOnlyMode = false;
    bool m_bCopyOutputDirs = true;
    bool m_bCopyNewerOnly = true;
    bool m_bUseLoadShapeExceptionTable = true;
    bool m_bLdDBaseAndRunCurvatoForTstatInputRuns = false;
    bool m_bSelectFromDirectoryStructure = true;
    bool m_bSimulationEfficiencyOn = true;
    bool m_bExpertInterface = false;
    int m_iMissingFileWaitMs = 2000;
    CRunID m_RunID;
    CMeasureList m_ResMeasureList{eResidentialList};
    CMeasureList m_NonResMeasureList{eNonResidentialList};
    CBatchFile m_BatchFile;
    CFile m_LogFile;
    CT08MeasureSymbolTable m_cT08MeasureSymbolTable;
    CLoadShapeExceptionTable m_LoadShapeExceptionTable;
    CTableList m_Tables;     // holds "BldgHVACSysApplic"
    CProfileFile m_IniFile;  // the settings are read directly, not through it
    std::string m_strLastCAvRunID;
    std::string m_strLastCodeRunID;
    std::string m_strLastMAvRunID;
    std::string m_strMsg;
    std::vector<std::string> m_saCalcTypes = {"Standard", "Scale", "Copy", "Weight", "Interpolate", "None", "DirMult"};
    std::string m_strCsvExt = ".csv";
    std::string m_strHourlyZipExt{lsc::kHourlyZipSuffix};
    std::string m_strAnnualCsvExt = ".annual.csv";
    int m_nComplete = 0;
    int m_nMissing = 0;
    int m_nTotal = 0;
    int m_nNotApplicable = 0;
    int m_nChecked = 0;
    int m_iErrorAction = 4;
    // Pause of each cancel poll with the page enabled, so that it repaints.
    int m_iCancelPollPauseMs = 20;

private:
    void Construct();
    std::time_t Now() const;
    void OpenLogFile();
    void ReadSettings();
    void LoadReferenceTables();

    // The steps of CallCurvato (CurvatoStart.cpp): the checked values of one
    // start, the argument vector they make, and the run with its report.
    struct CurvatoInputs {
        std::string calcType;
        bool standard = false;  // definition files and hourly inputs required
        std::string dayTypeFile;
        std::string reportFile;
        std::string loadShapeID;
        std::string referenceID;
    };
    bool CheckCurvatoInputs(MeasureStruct& measure, const std::string& dataDir, const std::string& baseHourlyFile,
                            const std::string& measHourlyFile, const std::string& impactID, bool useExceptionValues,
                            const std::string& excCalcType, const std::string& excDayTypeDefFile,
                            const std::string& excReportDefFile, bool waitForInputFiles, CurvatoInputs& inputs);
    std::vector<std::string> CurvatoArguments(const MeasureStruct& measure, const CurvatoInputs& inputs,
                                              const std::string& dataDir, const std::string& baseHourlyFile,
                                              const std::string& measHourlyFile, const std::string& impactID,
                                              float scaleBasis, bool noZip, bool delCsv, bool logDem) const;
    int RunCurvato(const std::vector<std::string>& argv, const std::string& impactID, const std::string& measHourlyFile,
                   int waitMs);

    std::string m_strProgramPath;
    // Path settings the INI file did not give, named for the start-up box.
    std::vector<std::string> m_saUnsetAtStart;
    int m_nLogLockFd = -1;  // keeps other controllers from writing the same log
};
