/*
 * Walks every selected combination of building type, zone and vintage as one result folder and
 * takes each folder through a fixed row of passes: listing runs, running the batch, checking
 * weighted results, impacts, copying and database loading. RunMeasureAnalysis packs its arguments,
 * checks the path settings and hands over to CMainRun, whose counters are published to the
 * controller afterwards, even after an exception. Most passes share one loop, WalkRuns and
 * TechIDRuns, which builds each RunID and calls the step of the pass. A cancel or a step that asks
 * to stop leaves the loops by throwing Stopped, which Run catches.
 */
#include "controller/runs/MainRun.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "controller/identifiers/FileTreeOps.h"
#include "controller/identifiers/RecordRules.h"
#include "controller/identifiers/TechID.h"
#include "controller/identifiers/TextioFile.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/runs/AnalysisController.h"
#include "controller/runs/DirCopier.h"
#include "controller/runs/DirRunTotals.h"
#include "controller/runs/MainRunSteps.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

constexpr int kCancelDialogTemplate = 230;
// These two are compared with the sector index of a parsed TechID to choose the measure list in
// which it is looked up.
constexpr int kResidentialSector = 0;
constexpr int kNonResidentialSector = 1;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool IsResidentialBuilding(const std::string& bldgType) {
    return plat::EqualsNoCase(bldgType, "DMO") || plat::EqualsNoCase(bldgType, "SFM") ||
           plat::EqualsNoCase(bldgType, "MFM");
}

// One level; a failure shows later, when the folder is used.
void CreateFolder(const std::string& path) {
    // The error_code form keeps create_directory from throwing. Callers that depend on the folder
    // test for it again.
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
}

// root/B/wZ/vV
std::string ResultFolder(const std::string& root, const std::string& bldgType, const std::string& zone,
                         const std::string& folderVintage) {
    return plat::JoinPath(plat::JoinPath(plat::JoinPath(root, bldgType), "w" + zone), "v" + folderVintage);
}

// Publishes what a main run counted to the controller's members.
void PublishCounters(const MainRunCounters& counters, CAnalysisController& controller) {
    controller.m_nTotal = counters.impactsTotal;
    controller.m_nComplete = counters.impactsComplete;
    controller.m_nMissing = counters.impactsMissing;
    controller.m_nNotApplicable = counters.impactsNotApplicable;
    controller.m_nChecked = counters.impactsChecked;
    // Added to what the controller already holds, while the other counters replace their old
    // values. Publishing the same run twice would therefore count its failures twice.
    controller.m_nFailedSimulations += counters.failedSimulations;
    controller.m_strLastCAvRunID = counters.lastCAvRunID;
    controller.m_strLastCodeRunID = counters.lastCodeRunID;
    controller.m_strLastMAvRunID = counters.lastMAvRunID;
}

}  // namespace

// The index holds plain pointers to measures that the list owns, so the list must stay unchanged
// for as long as the index, or a pointer taken from it, is in use.
MeasureIndex IndexMeasuresByTechID(const CMeasureList& list) {
    MeasureIndex index;
    index.reserve(list.m_aMeasures.size());
    for (const auto& measure : list.m_aMeasures) index.emplace(measure->sTechID, measure.get());
    return index;
}

// Gathers the controller's settings in one place for the walk. The log pointer leads into the
// controller itself, so the settings must not outlive it.
MainRunSettings::MainRunSettings(CAnalysisController& controller)
    : searchRoot(controller.m_strCompletedRunsSearchRootDir),
      outputRoot(controller.m_strSimulationOutputRootDir),
      databaseRoot(controller.m_strMysqlSourceRootDir),
      copyRoot(controller.m_strDBaseCopyPath),
      programDir(controller.m_strExeDir),
      completedRunsFile(controller.m_strCompletedRunIDsFile),
      missingRunsFile(controller.m_strMissingRunIDsFile),
      validWtdFile(controller.m_strValidWtdIDsFile),
      outdatedWtdFile(controller.m_strMissingOrOutdatedWeightingIDsFile),
      completeImpactsFile(controller.m_strCompleteImpactIDsFile),
      missingImpactsFile(controller.m_strMissingImpactIDsFile),
      missingWghtgInputFile(controller.m_strMissingWghtgInputFile),
      csvExt(controller.m_strCsvExt),
      hourlyZipExt(controller.m_strHourlyZipExt),
      annualCsvExt(controller.m_strAnnualCsvExt),
      loadShapeComment(controller.m_strLoadshapesDataBaseFieldComment),
      simulationEfficiency(controller.m_bSimulationEfficiencyOn),
      selectFromFolders(controller.m_bSelectFromDirectoryStructure),
      implementedOnly(controller.m_bIncludeImplementedMeasuresOnly),
      useExceptionTable(controller.m_bUseLoadShapeExceptionTable),
      tstatInputRuns(controller.m_bLdDBaseAndRunCurvatoForTstatInputRuns),
      copyNewerOnly(controller.m_bCopyNewerOnly),
      overwriteRecords(controller.m_bOverwriteMysqlDBaseRecords),
      errorAction(controller.m_iErrorAction),
      engineTimeOutput(controller.m_iKesRunTimeOutput),
      cancelPollPauseMs(controller.m_iCancelPollPauseMs),
      db(controller.m_pGlobal),
      controllerLog(&controller.m_LogFile) {}

namespace {

// The walk of one main run: its selections, counters, list files, folders
// and cancel dialog live here for the length of the call. It reads the
// controller's settings from the snapshot and counts into its own counters;
// the controller is used for its operations, vocabularies, measure lists and
// batch file.
class CMainRun {
public:
    // The weighted pass is given m_settings, so m_settings has to stay declared before m_weighted:
    // members are built in the order of their declaration. The arguments are held by reference and
    // must outlive the walk.
    CMainRun(CAnalysisController& controller, const MainRunArgs& args)
        : m_controller(controller), m_settings(controller), m_args(args), m_weighted(controller, m_settings, args) {}

    // False after a cancel, a file error or a missing search root, or when a
    // step failed.
    bool Run();
    // Whether the walk ran to its end.
    bool Finished() const { return m_bFinished; }
    // Also read after Run has thrown, so the counters have to make sense at every point of the
    // walk and not just at its end.
    const MainRunCounters& Counters() const { return m_counters; }

private:
    // Leaves the walk early: cancelled, a file error was reported, or a base
    // case had no scale basis.
    struct Stopped {};

    void OpenListFiles();
    void CloseListFiles(bool quietly);
    void ReportFileError();
    void Walk();
    void Folder(const std::string& bldgType, const std::string& zone, const std::string& vintage);
    void Pass(AnalysisPass pass);
    void WalkRuns(AnalysisPass pass);
    void TechIDRuns(AnalysisPass pass, const std::string& hvac, const std::string& tstat, const std::string& schedule,
                    const std::string& techID, MeasureStruct* record, bool residential);
    // cb8Repeat tells that an earlier case of the same TechID already took the CB8 run.
    bool VintageTest(MeasureStruct* record, const std::string& runCase, bool cb8Repeat);
    void RunListStep(const RunContext& run);
    void FlushPending();
    void WriteFolderBatch();
    void RunFolderBatch();
    void CopyFolder();
    // releaseEngine is true for polls between runs and false for the poll at the start of a pass;
    // it decides whether a cancel lets go of the simulation engine first.
    void PollCancel(bool releaseEngine);
    void ShowSummary();
    void UpdateProgress(AnalysisPass pass);
    void RefreshTimeAtPassStart();
    void EndOfWalk();
    // Runs counted so far in all folders. The three counters grow in the run list pass alone, so
    // the sum stands still during the later passes of a folder.
    int RunsSeen() const { return m_nComplete + m_nMissing + m_nNotApplicable; }
    int ImpactsSeen() const {
        return m_counters.impactsMissing + m_counters.impactsComplete + m_counters.impactsNotApplicable;
    }
    std::string Estimate(int done, int total) { return m_controller.FormatTimeEstimate(m_nStart, done, total); }
    void SetTimeText(const std::string& text) {
        m_strTimeText = text;
        if (m_args.elapsedText) m_args.elapsedText->SetWindowText(text);
    }

    CAnalysisController& m_controller;
    const MainRunSettings m_settings;
    const MainRunArgs& m_args;
    CWeightedRunPass m_weighted;
    MainRunCounters m_counters;
    // Once false it stays false. Steps are written as "call && m_bResult", with the call first, so
    // that an earlier failure does not keep a later step from running.
    bool m_bResult = true;
    bool m_bFinished = false;
    // The last pass the arguments ask for. A folder's runs count as done for the progress bar only
    // when this pass reaches them.
    AnalysisPass m_nFinalPass = RunListPass;

    // Selections, in vocabulary order.
    struct TechIDEntry {
        // One selected TechID with what Walk found out about it. The record stays null when the
        // sector is neither of the two known ones or the measure list lacks the TechID; WalkRuns
        // then skips the entry.
        std::string techID;
        bool parsed = false;
        int sector = -1;
        MeasureStruct* record = nullptr;
    };
    std::vector<std::string> m_bldgTypes, m_zones, m_vintages, m_hvacs, m_tstats, m_schedules, m_cases;
    std::vector<TechIDEntry> m_techIDs;

    // Null while not open. CloseListFiles empties them again, so it can be called a second time
    // without closing a file twice.
    std::unique_ptr<CTextioFile> m_completedRuns, m_missingRuns, m_validWtd, m_outdatedWtd, m_completeImpacts,
        m_missingImpacts, m_missingWghtgInput;
    std::unique_ptr<CCancelPoll> m_cancel;
    // True while Run still owes the page an EnableWindow(true). PollCancel clears it when it has
    // enabled the page itself on a cancel.
    bool m_bPageDisabled = false;

    // Counters of the run.
    int m_nTotal = 0;
    int m_nComplete = 0, m_nMissing = 0, m_nNotApplicable = 0;
    // Number of runs between two refreshes of the progress display. It is used as a divisor and so
    // is never below 1.
    int m_nStep = 1;
    int m_nDone = 0;
    int m_nPercent = 0;
    int m_nStart = 0;
    std::string m_strPhase;
    std::string m_strTimeText;
    CDirRunTotals m_totals;

    // Replaced as a whole at the start of each folder, so no count or path is carried over from
    // the folder before.
    FolderContext m_folder;

    // Batch lines held back until a measure run shows whether the group needs simulating, and
    // beside them whether a run of the group was found missing. The two are reset together.
    std::vector<StringTriple> m_pending;
    bool m_bMissingSeen = false;
};

}  // namespace

// Replaces the measure run of a code measure with one measure run per code case: CAv, C05, C08,
// Msr becomes CAv, C05, M05, C08, M08. Each new case directly follows its code case, so the code
// run's batch line is already held back when the measure run closes the group. Without C05 or C08
// in the list, Msr goes and nothing takes its place.
bool CAnalysisController::ExpandCodeCaseList(std::vector<std::string>& cases) {
    std::vector<std::string> expanded;
    expanded.reserve(cases.size() * 2);
    for (const std::string& code : cases) {
        if (plat::EqualsNoCase(code, "Msr")) continue;
        expanded.push_back(code);
        if (plat::EqualsNoCase(code, "C05")) expanded.push_back("M05");
        if (plat::EqualsNoCase(code, "C08")) expanded.push_back("M08");
    }
    cases = std::move(expanded);
    return true;
}

bool CAnalysisController::RunMeasureAnalysis(std::string completedRunsRootDir, CFile* log, bool listRuns,
                                             bool writeBatch, bool runBatch, bool checkWeighted, bool reweight,
                                             bool includeCompleteRuns, bool checkImpactIDs, bool callCurvato,
                                             bool copyOutputDirs, bool reweightAllExisting, CStatusText* totalText,
                                             CStatusText* elapsedText, CProgressBar* progressBar, CRunList* dirList,
                                             CParentWnd* parentPage, bool showCancelDialog, bool loadDatabase,
                                             bool deleteImpacts, bool interactiveLoadShapes) {
    MainRunArgs args;
    args.log = log;
    args.listRuns = listRuns;
    args.writeBatch = writeBatch;
    args.runBatch = runBatch;
    args.checkWeighted = checkWeighted;
    args.reweight = reweight;
    args.includeCompleteRuns = includeCompleteRuns;
    args.checkImpactIDs = checkImpactIDs;
    args.callCurvato = callCurvato;
    args.copyOutputDirs = copyOutputDirs;
    args.reweightAllExisting = reweightAllExisting;
    args.totalText = totalText;
    args.elapsedText = elapsedText;
    args.progressBar = progressBar;
    args.dirList = dirList;
    args.parentPage = parentPage;
    args.showCancelDialog = showCancelDialog;
    args.loadDatabase = loadDatabase;
    args.deleteImpacts = deleteImpacts;
    // The error notes belong to one run, so those of the run before are dropped even if this one
    // is refused below.
    m_saRunErrors.clear();
    m_nRunErrors = 0;
    m_strFirstCauseLog.clear();
    // Nothing is opened or created before the folders and files are known.
    std::vector<PathSetting> needed = SettingsOfRun(writeBatch || runBatch, copyOutputDirs, loadDatabase, callCurvato);
    if (RefuseWhenUnset(needed, "The run")) return false;
    CMainRun run(*this, args);
    bool ok = false;
    try {
        ok = run.Run();
    } catch (...) {
        // The counts up to the failure still reach the controller before the exception goes on to
        // the caller.
        PublishCounters(run.Counters(), *this);
        throw;
    }
    PublishCounters(run.Counters(), *this);
    // The box is kept for walks that reached their end; a cancel or a file error shows none here.
    // The number is the controller's sum, which PublishCounters has just added to.
    if (run.Finished() && m_nFailedSimulations > 0 && m_iErrorAction > 3)
        MessageBox(plat::Format(" Number Of Failed Simulations Non-Zero = %d \r\n", m_nFailedSimulations), "Error",
                   MB_OK | MB_ICONEXCLAMATION);
    return ok;
}

// Multiplies the numbers of selected values. 2 building types, 3 zones and 4 vintages make 24
// folders; with 2 HVAC codes, 1 thermostat, 1 schedule, 3 cases and 10 TechIDs that is 24 * 60 =
// 1440 RunIDs. A field with nothing selected makes the product 0.
CAnalysisController::SelectionSize CAnalysisController::SelectedRunCount() const {
    auto count = [](const CNameField& field) {
        // Widened here so that the products are formed as long long and do not overflow an int
        // with large selections.
        return static_cast<long long>(std::count(field.m_abSelected.begin(), field.m_abSelected.end(), true));
    };
    const CRunID& ids = m_RunID;
    SelectionSize size;
    size.folders = count(ids.m_cBldgType) * count(ids.m_cClimateZone) * count(ids.m_cVintage);
    size.runIDs = size.folders * count(ids.m_cHVAC) * count(ids.m_cTstat) * count(ids.m_cSchedule) *
                  count(ids.m_cCase) * count(ids.m_cTechID);
    return size;
}

// Settles the final pass and the search root, then does the walk with the list files open and the
// page disabled. Whichever way the walk ends, the files are closed and the page is enabled again
// before this method is left.
bool CMainRun::Run() {
    // Tested from the last pass backwards, so the first match is the latest one. With both a batch
    // run and a copy asked for, the copy pass is the final one.
    m_nFinalPass = m_args.loadDatabase                          ? DatabaseLoadPass
                   : m_args.copyOutputDirs                      ? CopyPass
                   : m_args.callCurvato || m_args.deleteImpacts ? ImpactPass
                   : m_args.reweight || m_args.checkWeighted    ? WeightedCheckPass
                   : m_args.runBatch                            ? BatchRunPass
                                                                : RunListPass;

    const std::string& root = m_settings.searchRoot;
    if (!m_controller.DirectoryExists(root)) {
        // These steps can fill or use a new folder, so the root is created for them. If that
        // fails, the walk still goes on, but the result is false.
        if (m_args.runBatch || m_args.callCurvato || m_args.copyOutputDirs || m_args.loadDatabase) {
            CreateFolder(root);
            if (!m_controller.DirectoryExists(root)) {
                m_controller.LogAbove(0, plat::Format("Completed Runs Root Dir %s could not be created \r\n",
                                                      root.c_str()));
                m_bResult = false;
            }
        } else {
            // With nothing but look-ups to do, a missing root leaves no work, and no list file has
            // been opened or emptied yet.
            m_controller.LogAbove(1, plat::Format(" ini file specified Completed Runs Root Dir %s does not exist, "
                                                  "cannot check for RunIDs,etc.",
                                                  root.c_str()));
            return false;
        }
    }

    try {
        OpenListFiles();
        if (m_args.showCancelDialog && m_args.parentPage) {
            m_cancel = m_args.parentPage->CreateCancelDialog(kCancelDialogTemplate);
            m_args.parentPage->EnableWindow(false);
            m_bPageDisabled = true;
        }
        Walk();
        EndOfWalk();
        // Closed inside the try block, because a failed flush throws and must be reported as a
        // file error. m_bFinished is set only after that.
        CloseListFiles(false);
        m_bFinished = true;
    } catch (CFileException* e) {
        // The exception is thrown by pointer, so the catcher has to free it.
        e->Delete();
        ReportFileError();
        m_bResult = false;
    } catch (Stopped&) {
        m_bResult = false;
    } catch (...) {
        // Unknown exceptions are not handled here. The files and the page are put in order first,
        // since the code after the catch blocks is not reached.
        CloseListFiles(true);
        if (m_bPageDisabled) m_args.parentPage->EnableWindow(true);
        throw;
    }
    // After a normal end all files are closed already and this does nothing. After a cancel or a
    // file error it drops those still open.
    CloseListFiles(true);
    if (m_bPageDisabled) m_args.parentPage->EnableWindow(true);
    return m_bResult;
}

// Creates the seven list files one by one. If one cannot be opened, the exception leaves its
// pointer null and the earlier files open, and Run closes those. The log lines come last and so
// appear only when every file was opened.
void CMainRun::OpenListFiles() {
    auto create = [](const std::string& path) {
        return std::make_unique<CTextioFile>(path.c_str(), CTextioFile::modeWrite);
    };
    m_completedRuns = create(m_settings.completedRunsFile);
    m_missingRuns = create(m_settings.missingRunsFile);
    m_validWtd = create(m_settings.validWtdFile);
    m_outdatedWtd = create(m_settings.outdatedWtdFile);
    m_completeImpacts = create(m_settings.completeImpactsFile);
    m_missingImpacts = create(m_settings.missingImpactsFile);
    m_missingWghtgInput = create(m_settings.missingWghtgInputFile);
    m_controller.LogAbove(1, plat::Format("Opening CompleteRuns Output file: %s \r\n",
                                          m_settings.completedRunsFile.c_str()));
    m_controller.LogAbove(1,
                          plat::Format("Opening MissingRuns Output file: %s \r\n", m_settings.missingRunsFile.c_str()));
}

// With quietly false a failing Close throws and the files after it stay open; the quiet call at
// the end of Run then takes care of them.
void CMainRun::CloseListFiles(bool quietly) {
    for (auto* file : {&m_completedRuns, &m_missingRuns, &m_validWtd, &m_outdatedWtd, &m_completeImpacts,
                       &m_missingImpacts, &m_missingWghtgInput}) {
        if (!*file) continue;
        // Taken out of the member first: if Close throws, the member is null already and the
        // second call does not touch this file again.
        std::unique_ptr<CTextioFile> closing = std::move(*file);
        if (quietly)
            closing->Abort();
        else
            closing->Close();  // a failed flush is a file error of the walk
    }
}

// Names all seven list files, because the exception has been deleted by now and nothing kept which
// file it was about. The message box needs an errorAction above 2, the log line does not.
void CMainRun::ReportFileError() {
    std::string message = "Error opening files: " + m_settings.completedRunsFile;
    for (const std::string* path :
         {&m_settings.missingRunsFile, &m_settings.completeImpactsFile, &m_settings.missingImpactsFile,
          &m_settings.missingWghtgInputFile, &m_settings.validWtdFile, &m_settings.outdatedWtdFile})
        message += " Or" + *path;
    m_controller.LogAbove(0, message);
    if (m_settings.errorAction > 2) MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
}

// Reads the selections, prepares the TechIDs and totals, and then visits the folders with the
// vintage changing fastest and the building type slowest.
void CMainRun::Walk() {
    CRunID& ids = m_controller.m_RunID;
    ids.GetSelectedValues(m_bldgTypes, ids.m_cBldgType);
    ids.GetSelectedValues(m_zones, ids.m_cClimateZone);
    ids.GetSelectedValues(m_vintages, ids.m_cVintage);
    ids.GetSelectedValues(m_hvacs, ids.m_cHVAC);
    ids.GetSelectedValues(m_tstats, ids.m_cTstat);
    ids.GetSelectedValues(m_schedules, ids.m_cSchedule);
    ids.GetSelectedValues(m_cases, ids.m_cCase);
    std::vector<std::string> techIDs;
    ids.GetSelectedValues(techIDs, ids.m_cTechID);
    // Each TechID is parsed and its measure found once for the whole run.
    const MeasureIndex resIndex = IndexMeasuresByTechID(m_controller.m_ResMeasureList);
    // Both indexes are used only in this method, but the measure pointers taken from them stay in
    // m_techIDs for the whole walk, so the controller's measure lists must not change before it
    // ends.
    const MeasureIndex nonResIndex = IndexMeasuresByTechID(m_controller.m_NonResMeasureList);
    for (const std::string& techID : techIDs) {
        TechIDEntry entry;
        entry.techID = techID;
        CTechID parser;
        entry.parsed = parser.ParseTechIDFields(techID, true);
        entry.sector = parser.m_cSector.m_nIndex;
        const MeasureIndex* index = entry.sector == kResidentialSector      ? &resIndex
                                    : entry.sector == kNonResidentialSector ? &nonResIndex
                                                                            : nullptr;
        if (index) {
            auto it = index->find(techID);
            if (it != index->end()) entry.record = it->second;
        }
        m_techIDs.push_back(std::move(entry));
    }

    const long long total = m_controller.SelectedRunCount().runIDs;
    m_nTotal = static_cast<int>(total);
    const long long cases = static_cast<long long>(m_cases.size());
    // One of the selected cases is the measure run, which has no impact of its own. With 4 cases
    // and 400 runs this gives 3 * 400 / 4 = 300. The product is formed as long long, and an empty
    // case list is caught before the division.
    m_counters.impactsTotal = cases == 0 ? 0 : static_cast<int>((cases - 1) * total / cases);
    // About one refresh per hundredth of the work: 1440 runs give a step of 14. Below 100 runs the
    // division gives 0, which is raised to 1 because UpdateProgress takes a remainder by it.
    m_nStep = std::max(1, m_nTotal / 100);
    if (m_args.totalText) m_args.totalText->SetWindowText(plat::Format("Total Number Of RunIDs = %d \n", m_nTotal));
    m_nStart = static_cast<int>(plat::GetClock().Now());
    if (!m_controller.DirectoryExists(m_settings.outputRoot)) {
        // Creates a single level, so the parent of the output root has to exist.
        CreateFolder(m_settings.outputRoot);
        // Every run below would fail for it; say why once.
        if ((m_args.runBatch || m_args.callCurvato) && !m_controller.DirectoryExists(m_settings.outputRoot)) {
            m_controller.LogAbove(0, plat::Format("Simulation Output Root Dir %s could not be created \r\n",
                                                  m_settings.outputRoot.c_str()));
            m_bResult = false;
        }
    }

    for (const std::string& bldgType : m_bldgTypes)
        for (const std::string& zone : m_zones)
            for (const std::string& vintage : m_vintages) Folder(bldgType, zone, vintage);
}

// Handles one folder from start to end: paths, display, all passes in turn, then its counts into
// the totals. The next folder starts only after that.
void CMainRun::Folder(const std::string& bldgType, const std::string& zone, const std::string& vintage) {
    m_folder = FolderContext();
    m_folder.bldgType = bldgType;
    m_folder.zone = zone;
    m_folder.vintage = vintage;
    // Folder names and RunIDs of DMO leave out the first character of the vintage: a code "A05"
    // would give "v05". The full code stays in m_folder.vintage for the applicability tests. An
    // empty vintage is left as it is, since substr(1) would throw on it.
    m_folder.folderVintage = plat::EqualsNoCase(bldgType, "DMO") && !vintage.empty() ? vintage.substr(1) : vintage;
    m_folder.searchDir = ResultFolder(m_settings.searchRoot, bldgType, zone, m_folder.folderVintage);
    m_folder.outputDir = ResultFolder(m_settings.outputRoot, bldgType, zone, m_folder.folderVintage);
    m_folder.databaseDir = ResultFolder(m_settings.databaseRoot, bldgType, zone, m_folder.folderVintage);
    m_folder.waitForInputFiles = true;

    m_totals.SetCurrentDir(m_folder.outputDir);
    if (m_args.dirList) {
        // The first call writes the folder names but also the last folder's counts beside the new
        // name. The second sets those counts to 0 at once and leaves the totals as they are.
        m_totals.ShowInListCtrl(m_args.dirList);
        m_totals.ShowCurrentCounts(m_args.dirList, 0, 0, 0);
    }

    if (m_controller.DirectoryExists(m_folder.searchDir)) {
        m_folder.searchable = true;
    } else if (m_args.runBatch && !m_controller.DirectoryExists(m_folder.outputDir)) {
        // CreateFolder makes one level only, so the building type, zone and vintage folders are
        // created from the top down.
        const std::string bldgDir = plat::JoinPath(m_settings.outputRoot, bldgType);
        for (const std::string& dir : {bldgDir, plat::JoinPath(bldgDir, "w" + zone), m_folder.outputDir})
            if (!m_controller.DirectoryExists(dir)) CreateFolder(dir);
        m_folder.searchable = true;
    }

    // The passes build on each other within a folder: the batch is written before it is run, and
    // it is run before its results are weighted, used for impacts, copied or loaded. The loop
    // needs the values of AnalysisPass to follow on in that order.
    for (int pass = RunListPass; pass <= DatabaseLoadPass; ++pass) Pass(static_cast<AnalysisPass>(pass));

    // Belongs to the SetCurrentDir call at the start of the folder and is made once, so that names
    // and counts move on to the previous row together.
    m_totals.AddCounts(m_folder.applicable, m_folder.missing, m_folder.failed);
    if (m_args.dirList) m_totals.ShowInListCtrl(m_args.dirList);
}

// Polls for a cancel and refreshes the time text even for a pass that was not asked for. The
// switch then decides from the arguments whether the pass has work.
void CMainRun::Pass(AnalysisPass pass) {
    PollCancel(false);
    RefreshTimeAtPassStart();
    switch (pass) {
        case RunListPass:
            if (m_args.listRuns || m_args.writeBatch) {
                WalkRuns(pass);
                if (m_args.writeBatch) WriteFolderBatch();
            }
            break;
        case BatchRunPass:
            if (m_args.runBatch) RunFolderBatch();
            break;
        case WeightedCheckPass:
            if (m_args.checkWeighted || m_args.reweight) WalkRuns(pass);
            break;
        case ImpactPass:
            if (m_args.checkImpactIDs || m_args.callCurvato || m_args.deleteImpacts) WalkRuns(pass);
            break;
        case CopyPass:
            if (m_args.copyOutputDirs) CopyFolder();
            break;
        case DatabaseLoadPass:
            if (m_args.loadDatabase) WalkRuns(pass);
            break;
    }
}

// Goes through every HVAC, thermostat, schedule and TechID combination for the current folder.
// TechIDRuns adds the cases as the innermost level.
void CMainRun::WalkRuns(AnalysisPass pass) {
    for (const std::string& hvac : m_hvacs)
        for (const std::string& tstat : m_tstats)
            for (const std::string& schedule : m_schedules)
                for (const TechIDEntry& entry : m_techIDs) {
                    // A TechID that did not parse spoils the result but is not skipped for it.
                    // Only a missing measure record leads to the continue below.
                    m_bResult = entry.parsed && m_bResult;
                    if (!entry.record) {
                        m_controller.LogAbove(0, plat::Format("Failed Find TechID pointer from MeasureList For TechID "
                                                              "= %s \r\n",
                                                              entry.techID.c_str()));
                        continue;
                    }
                    TechIDRuns(pass, hvac, tstat, schedule, entry.techID, entry.record,
                               entry.sector == kResidentialSector);
                }
}

// Handles all cases of one TechID in one pass. Tests that are the same for every case are made
// once, then each case is resolved, tested, named and passed to the step of the pass. A case that
// does not apply is still counted, so that the totals add up.
void CMainRun::TechIDRuns(AnalysisPass pass, const std::string& hvac, const std::string& tstat,
                          const std::string& schedule, const std::string& techID, MeasureStruct* record,
                          bool residential) {
    // Tests that do not depend on the case.
    const bool hvacTest = residential ? m_controller.CheckHVACApplicability(record, hvac, true)
                                      : hvac.empty() || m_controller.CheckHVACApplicability(record, hvac, false);
    // Non-residential measures have no thermostat runs: they apply only when the thermostat code
    // is blank.
    const bool tstatTest = residential || tstat.empty();
    const bool bldgHvacTest = hvac.empty() || m_controller.CheckBldgHVACApplicability(m_folder.bldgType, hvac);
    bool implementedTest = true;
    // The status only has to hold the word, in upper, lower or mixed case.
    if (m_settings.implementedOnly) {
        implementedTest = Contains(record->sImplStatus, "implemented") ||
                          Contains(plat::ToUpper(record->sImplStatus), "IMPLEMENTED");
        if (!implementedTest)
            m_controller.LogAbove(3, plat::Format("Measure Not Implemented For TechID %s BldgType %s HVACCat %s "
                                                  "VintCat %s  \r\n",
                                                  techID.c_str(), m_folder.bldgType.c_str(), hvac.c_str(),
                                                  m_folder.vintage.c_str()));
    }
    // Such a measure has nothing to list, simulate or weight here, so it counts as not applicable
    // in those two passes. The impact and database passes still take it.
    const bool otherCalculation = !IsStandardCalcType(record->sCalcType);

    std::vector<std::string> expanded;
    const std::vector<std::string>* cases = &m_cases;
    if (record->aiApplicCase[4] == 2) {
        // Expanded in a copy, because m_cases serves the next TechID as well.
        expanded = m_cases;
        m_controller.ExpandCodeCaseList(expanded);
        cases = &expanded;
        // Msr turning into M05 and M08 makes one run more: CAv, C05, C08, Msr are four cases, the
        // expanded list has five. Added in the run list pass alone, so the later passes do not add
        // it again.
        if (pass == RunListPass) ++m_nTotal;
    }
    // More than one case code can resolve to CB8. The first one that applies takes the run, and
    // cb8Seen keeps later ones from handling the same RunID again.
    bool cb8Seen = false;
    // CImpactSteps is built anew for each case, so this list, which is handed to every step of the
    // TechID, has to live outside the loop.
    std::vector<std::string> baseCases;
    if (pass == RunListPass) {
        // Held-back lines belong to one TechID; those of a TechID whose runs
        // were all complete are never written with another's.
        m_pending.clear();
        m_bMissingSeen = false;
    }

    RunContext run;
    run.record = record;
    run.techID = techID;
    run.hvac = hvac;
    run.tstat = tstat;
    run.schedule = schedule;
    run.residential = residential;
    run.endUse = !record->sEndUseShape.empty() && !plat::EqualsNoCase(record->sEndUseShape, "none");
    run.idPrefix = m_folder.bldgType + "-w" + m_folder.zone + "-v" + m_folder.folderVintage;
    if (!hvac.empty()) run.idPrefix += "-h" + hvac;
    // A RunID has a part for each code that is set, in fixed order. SFM, zone "06", vintage "05",
    // HVAC "AC" and thermostat "Wt" without a schedule would start with "SFM-w06-v05-hAC-tWt".
    // Result files are looked up by these names, so order and dashes must not change.
    if (!tstat.empty() && residential) run.idPrefix += "-t" + tstat;
    if (!schedule.empty()) run.idPrefix += "-s" + schedule;
    // The measure part leaves out the first four characters of the TechID: "ABCD123" would give
    // "-m123". A TechID of four characters or fewer gives just "-m".
    run.idMeasure = "-m" + (techID.size() > 4 ? techID.substr(4) : std::string());

    // The tests that do not depend on the case decide for every case at once.
    const bool techIDApplies = m_controller.CheckScheduleApplicability(record, schedule) && hvacTest && tstatTest &&
                               bldgHvacTest && m_controller.CheckBldgTypeApplicability(record, m_folder.bldgType) &&
                               implementedTest &&
                               !((pass == RunListPass || pass == WeightedCheckPass) && otherCalculation);
    for (const std::string& caseCode : *cases) {
        bool applicable = false;
        std::string runCase;
        if (techIDApplies) {
            bool resolvedToCB8 = false;
            runCase = m_controller.ResolveCaseCode(record, caseCode, m_folder.bldgType, m_folder.vintage,
                                                   resolvedToCB8);
            // Counts as a repeat only if this case code was itself resolved to CB8 and an earlier
            // case has taken that run.
            const bool cb8Repeat = cb8Seen && plat::EqualsNoCase(runCase, "CB8") && resolvedToCB8;
            applicable = m_controller.CheckCaseApplicability(record, caseCode) &&
                         VintageTest(record, runCase, cb8Repeat) && !cb8Repeat;
        }

        if (applicable) {
            // Set only for a case that applies. A CB8 case refused by the other tests does not
            // block a later one.
            if (plat::EqualsNoCase(runCase, "CB8")) cb8Seen = true;
            run.caseCode = caseCode;
            run.runCase = runCase;
            run.runID = run.idPrefix + "-c" + runCase + run.idMeasure;
            // Polled before each applicable run, so a cancel takes effect between two runs and not
            // in the middle of one.
            PollCancel(true);
            switch (pass) {
                case RunListPass:
                    RunListStep(run);
                    break;
                case WeightedCheckPass:
                    m_weighted.Step(m_folder, run, m_strPhase, m_validWtd.get(), m_outdatedWtd.get());
                    break;
                case ImpactPass:
                case DatabaseLoadPass: {
                    CImpactSteps impacts(m_controller, m_settings, m_args, m_counters, m_folder, m_strPhase,
                                         m_completeImpacts.get(), m_missingImpacts.get());
                    const ImpactStepResult step = impacts.Step(pass, run, baseCases);
                    m_bResult = step.ok && m_bResult;
                    // Leaves all the nested loops up to Run at once. The step's result has been
                    // merged into m_bResult just before.
                    if (step.stop) throw Stopped();
                    break;
                }
                case BatchRunPass:
                case CopyPass:
                    break;  // these passes have no per-run step
            }
        } else if (pass == RunListPass) {
            // Counted in the run list pass only, since the later passes meet the same case again.
            ++m_folder.notApplicable;
            ++m_nNotApplicable;
        } else if ((pass == DatabaseLoadPass || (pass == ImpactPass && m_args.checkImpactIDs)) && caseCode != "Msr") {
            // Msr is left out here just as it is left out of impactsTotal.
            ++m_counters.impactsNotApplicable;
        }
        UpdateProgress(pass);
    }
}

// Tells whether the folder's vintage suits the measure and the case. The answer for a CB8 repeat
// does not matter, as the caller turns that case down anyway.
bool CMainRun::VintageTest(MeasureStruct* record, const std::string& runCase, bool cb8Repeat) {
    bool test;
    auto fromFolderLists = [&] {
        return m_controller.CheckVintageApplicability(record, m_folder.vintage,
                                                      !plat::EqualsNoCase(m_folder.bldgType, "DMO")) &&
               m_controller.IsCaseVintageCombinationValid(m_folder.vintage, runCase);
    };
    if (m_settings.selectFromFolders) {
        test = fromFolderLists();
    } else {
        const int vintageAt = m_controller.m_RunID.FindIndexNoCase(m_folder.vintage,
                                                                   m_controller.m_RunID.m_saExistingVintageCodes, 0);
        const int zoneAt = m_controller.m_RunID.FindIndexNoCase(m_folder.zone, m_controller.m_RunID.m_saUtilityCodes,
                                                                0);
        // When both codes are in their lists, the positions have to agree: a vintage at index 2
        // goes with the zone at index 2 and with no other. The vintage "Ex" goes with every zone
        // outside the utility list. Whatever is left is judged by the measure and the case as in
        // folder selection.
        if (vintageAt >= 0 && zoneAt >= 0)
            test = vintageAt == zoneAt;
        else if (plat::EqualsNoCase(m_folder.vintage, "Ex") && zoneAt < 0)
            test = true;
        else
            test = fromFolderLists();
    }
    // The first two branches above have not looked at the case yet, so the combination of case and
    // vintage is tested here for them.
    if (test && !cb8Repeat) test = m_controller.IsCaseVintageCombinationValid(m_folder.vintage, runCase);
    return test;
}

// Looks for the result file of one run, counts the run as complete or missing, and decides whether
// it gets a batch line. Unless complete runs are to be included, the line is held back: a group of
// base and measure runs is written as a whole if one of its runs is missing, and not at all
// otherwise.
void CMainRun::RunListStep(const RunContext& run) {
    m_strPhase = (m_args.runBatch ? std::string("Checking Missing RunIDs/Writing Batch File \r\n")
                                  : std::string("Checking Missing RunIDs \r\n")) +
                 plat::Format("Current Directory = %s \r\n", m_folder.outputDir.c_str());

    const std::string& caseCode = run.caseCode;
    std::string runID = run.runID;
    // Tells whether the run deserves a batch line. Without the efficiency setting every run does.
    // With it, a base run does when its RunID differs from the last one of its kind, measure runs
    // do, and a missing result sets the flag in either case.
    bool runFlag = !m_settings.simulationEfficiency;
    if (m_settings.simulationEfficiency) {
        if (BaseCaseIndex(caseCode) >= 0) {
            // Measures can share a base run. The shared RunID replaces the measure's own from here
            // on, for the file look-up, the list files and the batch line alike.
            runID = m_controller.SubtractParams(runID, run.record, caseCode);
            if (runID.empty()) {
                // No run of that name can exist: the run failed before it
                // could be listed or simulated.
                m_controller.LogAbove(0, plat::Format("SubtractParams found no base RunID for RunID %s, counted as "
                                                      "a failed run \r\n",
                                                      run.runID.c_str()));
                ++m_folder.failed;
                ++m_counters.failedSimulations;
                return;
            }
            // One last RunID is kept for CAv, one for MAv and one for all other base cases, so
            // that alternating between the kinds does not make a repeated base run look new.
            std::string& last = caseCode == "CAv"   ? m_counters.lastCAvRunID
                                : caseCode == "MAv" ? m_counters.lastMAvRunID
                                                    : m_counters.lastCodeRunID;
            if (runID != last) {
                runFlag = true;
                last = runID;
            }
        } else if (caseCode == "Msr" || caseCode == "M05" || caseCode == "M08") {
            runFlag = true;
        }
    }
    const std::string runFile = runID + m_settings.csvExt;
    // In the batch file both code measure runs are plain measure runs; only the RunID tells them
    // apart.
    const std::string batchCase = caseCode == "M05" || caseCode == "M08" ? "Msr" : run.runCase;
    // Thermostat-weighted runs are looked up and counted like the others but get no batch line.
    const bool writeFlag = !plat::EqualsNoCase(run.tstat, "Wt");

    // CAv begins a new group. Lines still held back here belong to a group with no missing run at
    // its close, so they are dropped.
    if (m_args.runBatch && !m_args.includeCompleteRuns && caseCode == "CAv") {
        m_pending.clear();
        m_bMissingSeen = false;
    }

    // The file is looked up in the search folder, while batch lines name the output folder. The
    // two roots are separate settings.
    if (m_folder.searchable && plat::FileExists(plat::JoinPath(m_folder.searchDir, runFile))) {
        if (m_args.listRuns) {
            ++m_nComplete;
            ++m_folder.applicable;
            if (m_args.dirList)
                m_totals.ShowCurrentCounts(m_args.dirList, m_folder.applicable, m_folder.missing, m_folder.failed);
            m_controller.WriteIDToFile(runID, m_completedRuns.get());
        }
    } else {
        // Also reached without a look-up when the folder is not searchable: all its runs then
        // count as missing. The flag makes the next measure run write the whole group.
        m_bMissingSeen = true;
        runFlag = true;
        ++m_nMissing;
        ++m_folder.missing;
        ++m_folder.applicable;
        if (m_args.dirList)
            m_totals.ShowCurrentCounts(m_args.dirList, m_folder.applicable, m_folder.missing, m_folder.failed);
        m_controller.WriteIDToFile(runID, m_missingRuns.get());
    }

    if (!(m_args.writeBatch && writeFlag && runFlag && IsStandardCalcType(run.record->sCalcType))) return;
    // Complete runs are wanted too, so there is no need to wait for the rest of the group.
    if (m_args.includeCompleteRuns) {
        m_bResult = m_controller.CreateBatchFileLine(&m_controller.m_BatchFile, run.record, runID, m_folder.outputDir,
                                                     batchCase, true) &&
                    m_bResult;
        return;
    }
    // Whether the group is needed is known only at its measure run. With CAv complete, C05 missing
    // and Msr complete, and the efficiency setting off, all three lines are written at the Msr
    // step.
    m_pending.emplace_back(run.record, runID, m_folder.outputDir, batchCase, true);
    // A code-case measure has its measure runs as "M05" and "M08": each of
    // them closes the lines held back before it, as "Msr" does.
    if (batchCase == "Msr" && m_bMissingSeen) FlushPending();
}

// Adds the held-back lines to the batch object in the order they were found. A line that fails
// makes the result false, and the others are still added.
void CMainRun::FlushPending() {
    for (const StringTriple& entry : m_pending)
        m_bResult = m_controller.CreateBatchFileLine(&m_controller.m_BatchFile, entry.m_pMeasure, entry.m_strRunID,
                                                     entry.m_strOutputDir, entry.m_strRunType, entry.m_bSymbolIDs) &&
                    m_bResult;
    // Written once: a later flush must not repeat them.
    m_pending.clear();
    m_bMissingSeen = false;
}

// Called once per folder, after WalkRuns has gathered its lines. Lines still held back at this
// point belong to groups with nothing missing and are dropped.
void CMainRun::WriteFolderBatch() {
    if (m_controller.m_BatchFile.m_iDebugLevel != 0)
        m_controller.LogAbove(1, plat::Format("Writing Batch file for  dir = %s \n", m_folder.outputDir.c_str()));
    const bool written = m_controller.m_BatchFile.WriteBatchFile(m_args.log, !m_args.runBatch);
    m_bResult = written && m_bResult;
    // Lines of this folder are in the file now; the next folder's write must
    // not repeat them. With a batch run they go once the engine has run them.
    m_pending.clear();
    m_bMissingSeen = false;
    if (written && !m_args.runBatch) m_controller.m_BatchFile.ClearRunLines();
}

// Runs the lines the run list pass left in the batch object, counts the failures the engine
// reports, and puts a copy of the batch file into the output folder.
void CMainRun::RunFolderBatch() {
    m_strPhase = "Calling Batch File \r\n" + plat::Format("Current Directory = %s \n", m_folder.outputDir.c_str());
    SetTimeText(m_strPhase + Estimate(m_nDone, m_nTotal));

    CBatchFile& batch = m_controller.m_BatchFile;
    // With no lines for this folder the engine is not started at all.
    if (!batch.m_saRunLines.empty()) {
        int engineFailed = 0;
        m_bResult = batch.RunBatchFile(batch.m_strBatchFilePath, m_args.log, &engineFailed,
                                       m_settings.engineTimeOutput) &&
                    m_bResult;
        // Cleared whether or not the run succeeded, so that the next folder does not simulate them
        // again.
        batch.ClearRunLines();
        m_folder.failed += engineFailed;
        m_counters.failedSimulations += engineFailed;
        if (engineFailed > 0) {
            m_controller.NoteCauseLog(batch.EngineLogPath());
            m_controller.LogAbove(0, plat::Format("SimvraCOM reported %d failed simulation runs, batch file with "
                                                  "failures in dir %s (their causes: %s)",
                                                  engineFailed, m_folder.outputDir.c_str(),
                                                  batch.EngineLogPath().c_str()));
        }
    }
    // Copied before the delete below, so the folder keeps a record of its batch. The answer of
    // Copy does not affect the result.
    CFileTreeOps().Copy(batch.m_strBatchFilePath, m_folder.outputDir);
    // m_bResult covers the whole walk so far, so a failure in an earlier folder also keeps the
    // batch file in place.
    if (m_bResult) m_controller.DeleteBatchFileLogged(&batch, m_args.log);
}

void CMainRun::CopyFolder() {
    m_strPhase = plat::Format("Copying Directory %s \n", m_folder.outputDir.c_str());
    SetTimeText(m_strPhase + Estimate(m_nDone, m_nTotal));
    // An output folder that does not exist has nothing to copy and is not a failure.
    if (!m_controller.DirectoryExists(m_folder.outputDir)) return;

    const std::string bldgDir = plat::JoinPath(m_settings.copyRoot, m_folder.bldgType);
    const std::string destination = plat::JoinPath(bldgDir, "w" + m_folder.zone);
    // The list runs from the root down, because CreateFolder makes one level at a time.
    for (const std::string& dir : {m_settings.copyRoot, bldgDir, destination})
        if (!m_controller.DirectoryExists(dir)) CreateFolder(dir);
    bool copied;
    if (!m_settings.copyNewerOnly) {
        copied = CFileTreeOps().Copy(m_folder.outputDir, destination);
    } else {
        CDirCopier copier;
        // Copy above is given the zone folder, but CopyDirs puts files straight into its
        // destination and so needs the vintage folder itself, which it creates if there is
        // something to copy. For residential building types it takes only the thermostat-weighted
        // files.
        copied = copier.CopyDirs(m_folder.outputDir, plat::JoinPath(destination, "v" + m_folder.folderVintage),
                                 m_args.log, m_settings.errorAction, true, IsResidentialBuilding(m_folder.bldgType));
    }
    m_bResult = copied && m_bResult;
}

// Throws Stopped on a cancel, so callers need no check of their own, but it may only be called
// inside the try block of Run.
void CMainRun::PollCancel(bool releaseEngine) {
    if (!m_cancel) {
        // Without a cancel dialog the page still gets its messages handled, so that it goes on
        // repainting during a long walk.
        if (m_args.parentPage) m_args.parentPage->PumpWaitingMessages();
        return;
    }
    m_cancel->UpdateData(false);
    if (m_cancel->PumpAndCheckCancel()) {
        if (releaseEngine) m_controller.m_BatchFile.ReleaseSimvraCOM();
        if (m_args.parentPage) m_args.parentPage->EnableWindow(true);
        // The page is enabled again already, so Run must not do it a second time.
        m_bPageDisabled = false;
        m_cancel->ResetCancel();
        throw Stopped();
    }
    // The page is enabled for the length of the pause and disabled again before the walk goes on.
    if (m_args.parentPage) m_args.parentPage->EnableWindow(true);
    if (m_settings.cancelPollPauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_settings.cancelPollPauseMs));
    if (m_args.parentPage) m_args.parentPage->EnableWindow(false);
}

// The run counts win when both runs and impacts are asked for. With neither, the total written by
// Walk stays on display.
void CMainRun::ShowSummary() {
    if (!m_args.totalText) return;
    if (m_args.listRuns)
        m_args.totalText->SetWindowText(
            plat::Format("Total Number Of RunIDs = %d \n", m_nTotal) +
            plat::Format("Number Of Runs Complete = %d \n", m_nComplete) +
            plat::Format("Number Of Runs Missing = %d \n", m_nMissing) +
            plat::Format("Number Of Runs Not Applicable = %d \n", m_nNotApplicable) +
            plat::Format("Number Of Failed Simulation RunIDs = %d \n", m_counters.failedSimulations));
    else if (m_args.checkImpactIDs)
        m_args.totalText->SetWindowText(
            plat::Format("Total Number Of ImpactIDs = %d \n", m_counters.impactsTotal) +
            plat::Format("Number Of ImpactIDs Complete = %d \n", m_counters.impactsComplete) +
            plat::Format("Number Of Runs Missing = %d \n", m_counters.impactsMissing) +
            plat::Format("Number Of Runs Not Applicable = %d \n", m_counters.impactsNotApplicable));
}

// Called for every case in every pass, so it writes to the window only at each m_nStep-th count,
// or every time during a batch run.
void CMainRun::UpdateProgress(AnalysisPass pass) {
    const int runs = RunsSeen();
    const bool refresh = (m_args.listRuns && (runs % m_nStep == 0 || m_args.runBatch)) ||
                         (!m_args.listRuns && m_args.checkImpactIDs &&
                          (ImpactsSeen() % m_nStep == 0 || m_args.runBatch));
    if (!refresh) return;
    ShowSummary();
    // Until the final pass, the runs of this folder still have work ahead and are taken off again.
    // With 300 runs seen, 80 applicable and 20 not applicable in this folder, 200 count as done;
    // the final pass makes it 300.
    m_nDone = pass == m_nFinalPass ? runs : runs - m_folder.applicable - m_folder.notApplicable;
    if (m_nTotal != 0) m_nPercent = static_cast<int>(static_cast<double>(m_nDone) / m_nTotal * 100.0);
    if (m_args.progressBar) m_args.progressBar->SetPos(m_nPercent);
    // The estimate goes by runs where there are any done, and otherwise by impacts. With neither
    // it would have no rate to use, so the text is cleared.
    if (m_nDone != 0) {
        SetTimeText(m_strPhase + Estimate(m_nDone, m_nTotal));
    } else if (m_args.loadDatabase || m_args.checkImpactIDs) {
        m_counters.impactsChecked = ImpactsSeen();
        SetTimeText(m_strPhase + Estimate(m_counters.impactsChecked, m_counters.impactsTotal));
    } else {
        SetTimeText("");
    }
}

// Shows how far the walk has come before a pass starts, as some passes have no step that would
// refresh the text. When neither branch applies, the last text is shown again.
void CMainRun::RefreshTimeAtPassStart() {
    if (m_nDone != 0) {
        m_strTimeText = m_strPhase + Estimate(m_nDone, m_nTotal);
    } else if (m_args.loadDatabase && !m_args.listRuns) {
        m_counters.impactsChecked = ImpactsSeen();
        const double elapsed = (static_cast<double>(plat::GetClock().Now()) - m_nStart) / 60.0;
        // Scales the elapsed minutes by the impacts still open: 50 of 200 checked in 10 minutes
        // leaves 150 * 10 / 50 = 30 minutes. Before the first impact is checked the division is
        // avoided and 0 is shown.
        const double remaining = m_counters.impactsChecked == 0
                                     ? 0.0
                                     : (m_counters.impactsTotal - m_counters.impactsChecked) * elapsed /
                                           m_counters.impactsChecked;
        m_strTimeText = m_strPhase + plat::Format(
                                         "Elapsed Time = %8.2f mins, Estimated Additional "
                                         "Time To Finish = %8.2f mins \n",
                                         elapsed, remaining);
    }
    if (m_args.elapsedText) m_args.elapsedText->SetWindowText(m_strTimeText);
}

// Writes the final state regardless of the refresh step, so the last runs show even if their
// number is no multiple of it.
void CMainRun::EndOfWalk() {
    ShowSummary();
    // No folder is in progress any more, so nothing is taken off as in UpdateProgress.
    m_nDone = RunsSeen();
    if (m_nTotal != 0) m_nPercent = static_cast<int>(static_cast<double>(m_nDone) / m_nTotal * 100.0);
    if (m_args.progressBar) m_args.progressBar->SetPos(m_nPercent);
    if (m_nDone != 0) {
        SetTimeText("Finished \r\n" + Estimate(m_nDone, m_nTotal));
    } else if (m_args.loadDatabase || m_args.checkImpactIDs) {
        m_counters.impactsChecked = ImpactsSeen();
        SetTimeText(m_strPhase + Estimate(m_counters.impactsChecked, m_counters.impactsTotal));
    } else {
        SetTimeText("");
    }
}
