#include "controller/runs/MainRun.h"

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
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

constexpr int kCancelDialogTemplate = 230;
constexpr int kResidentialSector = 0;
constexpr int kNonResidentialSector = 1;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}


bool IsResidentialBuilding(const std::string& bldgType) {
    return plat::EqualsNoCase(bldgType, "DMO") || plat::EqualsNoCase(bldgType, "SFM") ||
           plat::EqualsNoCase(bldgType, "MFM");
}

// One level; a failure shows later, when the folder is used.
void CreateFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
}

// root/B/wZ/vV
std::string ResultFolder(const std::string& root, const std::string& bldgType,
                         const std::string& zone, const std::string& folderVintage) {
    return plat::JoinPath(plat::JoinPath(plat::JoinPath(root, bldgType), "w" + zone),
                          "v" + folderVintage);
}

}  // namespace

MeasureIndex IndexMeasuresByTechID(const CMeasureList& list) {
    MeasureIndex index;
    index.reserve(list.m_aMeasures.size());
    for (const auto& measure : list.m_aMeasures) index.emplace(measure->sTechID, measure.get());
    return index;
}

// The walk of one main run: its selections, counters, list files, folders
// and cancel dialog live here for the length of the call.
class CMainRun {
public:
    CMainRun(CAnalysisController& controller, const MainRunArgs& args)
        : c(controller), a(args), m_weighted(controller, args) {}

    bool Run();

private:
    // Leaves the walk early: cancelled, a file error was reported, or a base
    // case had no scale basis.
    struct Stopped {};

    void OpenListFiles();
    void CloseListFiles(bool quietly);
    void ReportFileError();
    void Walk();
    void Folder(const std::string& bldgType, const std::string& zone, const std::string& vintage);
    void Pass(int pass);
    void WalkRuns(int pass);
    void TechIDRuns(int pass, const std::string& hvac, const std::string& tstat,
                    const std::string& schedule, const std::string& techID, MeasureStruct* record,
                    bool residential);
    bool VintageTest(MeasureStruct* record, const std::string& runCase, bool cb8Repeat);
    void RunListStep(const RunContext& run);
    void FlushPending();
    void WriteFolderBatch();
    void RunFolderBatch();
    void CopyFolder();
    void PollCancel(bool releaseEngine);
    void ShowSummary();
    void UpdateProgress(int pass);
    void RefreshTimeAtPassStart();
    void EndOfWalk();
    int RunsSeen() const { return m_nComplete + m_nMissing + m_nNotApplicable; }
    int ImpactsSeen() const { return c.m_nMissing + c.m_nComplete + c.m_nNotApplicable; }
    std::string Estimate(int done, int total) { return c.FormatTimeEstimate(m_nStart, done, total); }
    void SetTimeText(const std::string& text) {
        m_strTimeText = text;
        if (a.elapsedText) a.elapsedText->SetWindowText(text);
    }

    CAnalysisController& c;
    const MainRunArgs& a;
    CWeightedRunPass m_weighted;
    bool m_bResult = true;
    int m_nFinalPass = 0;

    // Selections, in vocabulary order.
    struct TechIDEntry {
        std::string techID;
        bool parsed = false;
        int sector = -1;
        MeasureStruct* record = nullptr;
    };
    std::vector<std::string> m_bldgTypes, m_zones, m_vintages, m_hvacs, m_tstats, m_schedules,
        m_cases;
    std::vector<TechIDEntry> m_techIDs;

    std::unique_ptr<CTextioFile> m_completedRuns, m_missingRuns, m_validWtd, m_outdatedWtd,
        m_completeImpacts, m_missingImpacts, m_missingWghtgInput;
    std::unique_ptr<CCancelPoll> m_cancel;
    bool m_bPageDisabled = false;

    // Counters of the run.
    int m_nTotal = 0;
    int m_nComplete = 0, m_nMissing = 0, m_nNotApplicable = 0;
    int m_nStep = 1;
    int m_nDone = 0;
    int m_nPercent = 0;
    int m_nStart = 0;
    std::string m_strPhase;
    std::string m_strTimeText;
    CDirRunTotals m_totals;

    FolderContext f;

    std::vector<StringTriple> m_pending;
    bool m_bMissingSeen = false;
};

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

bool CAnalysisController::RunMeasureAnalysis(
    std::string completedRunsRootDir, CFile* log, bool listRuns, bool writeBatch, bool runBatch,
    bool checkWeighted, bool reweight, bool includeCompleteRuns, bool checkImpactIDs,
    bool callCurvato, bool copyOutputDirs, bool reweightAllExisting, CStatusText* totalText,
    CStatusText* elapsedText, CProgressBar* progressBar, CRunList* dirList,
    CParentWnd* parentPage, bool showCancelDialog, bool loadDatabase, bool deleteImpacts,
    bool interactiveLoadShapes) {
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
    CMainRun run(*this, args);
    return run.Run();
}

bool CMainRun::Run() {
    c.m_nComplete = c.m_nMissing = c.m_nNotApplicable = c.m_nChecked = c.m_nTotal = 0;
    c.m_strLastCAvRunID.clear();
    c.m_strLastCodeRunID.clear();
    c.m_strLastMAvRunID.clear();
    m_nFinalPass = a.loadDatabase                     ? DatabaseLoadPass
                   : a.copyOutputDirs                 ? CopyPass
                   : a.callCurvato || a.deleteImpacts ? ImpactPass
                   : a.reweight || a.checkWeighted    ? WeightedCheckPass
                   : a.runBatch                       ? BatchRunPass
                                                      : RunListPass;

    const std::string& root = c.m_strCompletedRunsSearchRootDir;
    if (!c.DirectoryExists(root)) {
        if (a.runBatch || a.callCurvato || a.copyOutputDirs || a.loadDatabase) {
            CreateFolder(root);
        } else {
            c.LogAbove(1, plat::Format(" ini file specified Completed Runs Root Dir %s does not exist, "
                                "cannot check for RunIDs,etc.",
                                root.c_str()));
            return false;
        }
    }

    bool finished = false;
    try {
        OpenListFiles();
        if (a.showCancelDialog && a.parentPage) {
            m_cancel = a.parentPage->CreateCancelDialog(kCancelDialogTemplate);
            a.parentPage->EnableWindow(false);
            m_bPageDisabled = true;
        }
        Walk();
        EndOfWalk();
        CloseListFiles(false);
        finished = true;
    } catch (CFileException* e) {
        e->Delete();
        ReportFileError();
        m_bResult = false;
    } catch (Stopped&) {
        m_bResult = false;
    } catch (...) {
        CloseListFiles(true);
        if (m_bPageDisabled) a.parentPage->EnableWindow(true);
        throw;
    }
    CloseListFiles(true);
    if (m_bPageDisabled) a.parentPage->EnableWindow(true);
    if (finished && c.m_nFailedSimulations > 0 && c.m_iErrorAction > 3)
        MessageBox(plat::Format(" Number Of Failed Simulations Non-Zero = %d \r\n",
                                c.m_nFailedSimulations),
                   "Error", MB_OK | MB_ICONEXCLAMATION);
    return m_bResult;
}

void CMainRun::OpenListFiles() {
    auto create = [](const std::string& path) {
        return std::make_unique<CTextioFile>(path.c_str(), CTextioFile::modeWrite);
    };
    m_completedRuns = create(c.m_strCompletedRunIDsFile);
    m_missingRuns = create(c.m_strMissingRunIDsFile);
    m_validWtd = create(c.m_strValidWtdIDsFile);
    m_outdatedWtd = create(c.m_strMissingOrOutdatedWeightingIDsFile);
    m_completeImpacts = create(c.m_strCompleteImpactIDsFile);
    m_missingImpacts = create(c.m_strMissingImpactIDsFile);
    m_missingWghtgInput = create(c.m_strMissingWghtgInputFile);
    c.LogAbove(1, plat::Format("Opening CompleteRuns Output file: %s \r\n", c.m_strCompletedRunIDsFile.c_str()));
    c.LogAbove(1, plat::Format("Opening MissingRuns Output file: %s \r\n", c.m_strMissingRunIDsFile.c_str()));
}

void CMainRun::CloseListFiles(bool quietly) {
    for (auto* file : {&m_completedRuns, &m_missingRuns, &m_validWtd, &m_outdatedWtd,
                       &m_completeImpacts, &m_missingImpacts, &m_missingWghtgInput}) {
        if (!*file) continue;
        std::unique_ptr<CTextioFile> closing = std::move(*file);
        if (quietly)
            closing->Abort();
        else
            closing->Close();  // a failed flush is a file error of the walk
    }
}

void CMainRun::ReportFileError() {
    std::string message = "Error opening files: " + c.m_strCompletedRunIDsFile;
    for (const std::string* path :
         {&c.m_strMissingRunIDsFile, &c.m_strCompleteImpactIDsFile, &c.m_strMissingImpactIDsFile,
          &c.m_strMissingWghtgInputFile, &c.m_strValidWtdIDsFile,
          &c.m_strMissingOrOutdatedWeightingIDsFile})
        message += " Or" + *path;
    c.LogAbove(0, message);
    if (c.m_iErrorAction > 2) MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
}

void CMainRun::Walk() {
    CRunID& ids = c.m_RunID;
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
    const MeasureIndex resIndex = IndexMeasuresByTechID(c.m_ResMeasureList);
    const MeasureIndex nonResIndex = IndexMeasuresByTechID(c.m_NonResMeasureList);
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

    long long total = static_cast<long long>(m_techIDs.size());
    for (const auto* list : {&m_bldgTypes, &m_zones, &m_vintages, &m_hvacs, &m_tstats,
                             &m_schedules, &m_cases})
        total *= static_cast<long long>(list->size());
    m_nTotal = static_cast<int>(total);
    const long long cases = static_cast<long long>(m_cases.size());
    c.m_nTotal = cases == 0 ? 0 : static_cast<int>((cases - 1) * total / cases);
    m_nStep = std::max(1, m_nTotal / 100);
    if (a.totalText)
        a.totalText->SetWindowText(plat::Format("Total Number Of RunIDs = %d \n", m_nTotal));
    m_nStart = static_cast<int>(c.Now());
    if (!c.DirectoryExists(c.m_strSimulationOutputRootDir))
        CreateFolder(c.m_strSimulationOutputRootDir);

    for (const std::string& bldgType : m_bldgTypes)
        for (const std::string& zone : m_zones)
            for (const std::string& vintage : m_vintages) Folder(bldgType, zone, vintage);
}

void CMainRun::Folder(const std::string& bldgType, const std::string& zone,
                      const std::string& vintage) {
    f = FolderContext();
    f.bldgType = bldgType;
    f.zone = zone;
    f.vintage = vintage;
    f.folderVintage = plat::EqualsNoCase(bldgType, "DMO") && !vintage.empty() ? vintage.substr(1)
                                                                              : vintage;
    f.searchDir = ResultFolder(c.m_strCompletedRunsSearchRootDir, bldgType, zone, f.folderVintage);
    f.outputDir = ResultFolder(c.m_strSimulationOutputRootDir, bldgType, zone, f.folderVintage);
    f.databaseDir = ResultFolder(c.m_strMysqlSourceRootDir, bldgType, zone, f.folderVintage);
    f.waitForInputFiles = true;

    m_totals.SetCurrentDir(f.outputDir);
    if (a.dirList) {
        m_totals.ShowInListCtrl(a.dirList);
        m_totals.ShowCurrentCounts(a.dirList, 0, 0, 0);
    }

    if (c.DirectoryExists(f.searchDir)) {
        f.searchable = true;
    } else if (a.runBatch && !c.DirectoryExists(f.outputDir)) {
        const std::string bldgDir = plat::JoinPath(c.m_strSimulationOutputRootDir, bldgType);
        for (const std::string& dir : {bldgDir, plat::JoinPath(bldgDir, "w" + zone), f.outputDir})
            if (!c.DirectoryExists(dir)) CreateFolder(dir);
        f.searchable = true;
    }

    for (int pass = RunListPass; pass <= DatabaseLoadPass; ++pass) Pass(pass);

    m_totals.AddCounts(f.applicable, f.missing, f.failed);
    if (a.dirList) m_totals.ShowInListCtrl(a.dirList);
}

void CMainRun::Pass(int pass) {
    if (a.showCancelDialog) PollCancel(false);
    RefreshTimeAtPassStart();
    switch (pass) {
        case RunListPass:
            if (a.listRuns || a.writeBatch) {
                WalkRuns(pass);
                if (a.writeBatch) WriteFolderBatch();
            }
            break;
        case BatchRunPass:
            if (a.runBatch) RunFolderBatch();
            break;
        case WeightedCheckPass:
            if (a.checkWeighted || a.reweight) WalkRuns(pass);
            break;
        case ImpactPass:
            if (a.checkImpactIDs || a.callCurvato || a.deleteImpacts) WalkRuns(pass);
            break;
        case CopyPass:
            if (a.copyOutputDirs) CopyFolder();
            break;
        case DatabaseLoadPass:
            if (a.loadDatabase) WalkRuns(pass);
            break;
    }
}

void CMainRun::WalkRuns(int pass) {
    for (const std::string& hvac : m_hvacs)
        for (const std::string& tstat : m_tstats)
            for (const std::string& schedule : m_schedules)
                for (const TechIDEntry& entry : m_techIDs) {
                    m_bResult = entry.parsed && m_bResult;
                    if (!entry.record) {
                        c.LogAbove(0, plat::Format("Failed Find TechID pointer from MeasureList For TechID "
                                            "= %s \r\n",
                                            entry.techID.c_str()));
                        continue;
                    }
                    TechIDRuns(pass, hvac, tstat, schedule, entry.techID, entry.record,
                               entry.sector == kResidentialSector);
                }
}

void CMainRun::TechIDRuns(int pass, const std::string& hvac, const std::string& tstat,
                          const std::string& schedule, const std::string& techID,
                          MeasureStruct* record, bool residential) {
    // Tests that do not depend on the case.
    const bool hvacTest = residential ? c.CheckHVACApplicability(record, hvac, true)
                                      : hvac.empty() || c.CheckHVACApplicability(record, hvac, false);
    const bool tstatTest = residential || tstat.empty();
    const bool bldgHvacTest = hvac.empty() || c.CheckBldgHVACApplicability(f.bldgType, hvac);
    bool implementedTest = true;
    if (c.m_bIncludeImplementedMeasuresOnly) {
        implementedTest = Contains(record->sImplStatus, "implemented") ||
                          Contains(plat::ToUpper(record->sImplStatus), "IMPLEMENTED");
        if (!implementedTest)
            c.LogAbove(3, plat::Format("Measure Not Implemented For TechID %s BldgType %s HVACCat %s "
                                "VintCat %s  \r\n",
                                techID.c_str(), f.bldgType.c_str(), hvac.c_str(),
                                f.vintage.c_str()));
    }
    const bool otherCalculation = !IsStandardCalcType(record->sCalcType);

    std::vector<std::string> expanded;
    const std::vector<std::string>* cases = &m_cases;
    if (record->aiApplicCase[4] == 2) {
        expanded = m_cases;
        c.ExpandCodeCaseList(expanded);
        cases = &expanded;
        if (pass == RunListPass) ++m_nTotal;
    }
    bool cb8Seen = false;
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
    run.idPrefix = f.bldgType + "-w" + f.zone + "-v" + f.folderVintage;
    if (!hvac.empty()) run.idPrefix += "-h" + hvac;
    if (!tstat.empty() && residential) run.idPrefix += "-t" + tstat;
    if (!schedule.empty()) run.idPrefix += "-s" + schedule;
    run.idMeasure = "-m" + (techID.size() > 4 ? techID.substr(4) : std::string());

    // The tests that do not depend on the case decide for every case at once.
    const bool techIDApplies = c.CheckScheduleApplicability(record, schedule) && hvacTest &&
                               tstatTest && bldgHvacTest &&
                               c.CheckBldgTypeApplicability(record, f.bldgType) &&
                               implementedTest &&
                               !((pass == RunListPass || pass == WeightedCheckPass) &&
                                 otherCalculation);
    for (const std::string& caseCode : *cases) {
        bool applicable = false;
        std::string runCase;
        if (techIDApplies) {
            bool resolvedToCB8 = false;
            runCase = c.ResolveCaseCode(record, caseCode, f.bldgType, f.vintage, resolvedToCB8);
            const bool cb8Repeat = cb8Seen && plat::EqualsNoCase(runCase, "CB8") && resolvedToCB8;
            applicable = c.CheckCaseApplicability(record, caseCode) &&
                         VintageTest(record, runCase, cb8Repeat) && !cb8Repeat;
        }

        if (applicable) {
            if (plat::EqualsNoCase(runCase, "CB8")) cb8Seen = true;
            run.caseCode = caseCode;
            run.runCase = runCase;
            run.runID = run.idPrefix + "-c" + runCase + run.idMeasure;
            if (a.showCancelDialog) PollCancel(true);
            switch (pass) {
                case RunListPass:
                    RunListStep(run);
                    break;
                case WeightedCheckPass:
                    m_weighted.Step(f, run, m_strPhase, m_validWtd.get(), m_outdatedWtd.get());
                    break;
                case ImpactPass:
                case DatabaseLoadPass: {
                    CImpactSteps impacts(c, a, f, m_strPhase, m_completeImpacts.get(),
                                         m_missingImpacts.get());
                    const ImpactStepResult step = impacts.Step(pass, run, baseCases);
                    m_bResult = step.ok && m_bResult;
                    if (step.stop) throw Stopped();
                    break;
                }
            }
        } else if (pass == RunListPass) {
            ++f.notApplicable;
            ++m_nNotApplicable;
        } else if ((pass == DatabaseLoadPass || (pass == ImpactPass && a.checkImpactIDs)) &&
                   caseCode != "Msr") {
            ++c.m_nNotApplicable;
        }
        UpdateProgress(pass);
    }
}

bool CMainRun::VintageTest(MeasureStruct* record, const std::string& runCase, bool cb8Repeat) {
    bool test;
    auto fromFolderLists = [&] {
        return c.CheckVintageApplicability(record, f.vintage,
                                           !plat::EqualsNoCase(f.bldgType, "DMO")) &&
               c.IsCaseVintageCombinationValid(f.vintage, runCase);
    };
    if (c.m_bSelectFromDirectoryStructure) {
        test = fromFolderLists();
    } else {
        const int vintageAt =
            c.m_RunID.FindIndexNoCase(f.vintage, c.m_RunID.m_saExistingVintageCodes, 0);
        const int zoneAt = c.m_RunID.FindIndexNoCase(f.zone, c.m_RunID.m_saUtilityCodes, 0);
        if (vintageAt >= 0 && zoneAt >= 0)
            test = vintageAt == zoneAt;
        else if (plat::EqualsNoCase(f.vintage, "Ex") && zoneAt < 0)
            test = true;
        else
            test = fromFolderLists();
    }
    if (test && !cb8Repeat) test = c.IsCaseVintageCombinationValid(f.vintage, runCase);
    return test;
}

void CMainRun::RunListStep(const RunContext& run) {
    m_strPhase = (a.runBatch ? std::string("Checking Missing RunIDs/Writing Batch File \r\n")
                             : std::string("Checking Missing RunIDs \r\n")) +
                 plat::Format("Current Directory = %s \r\n", f.outputDir.c_str());

    const std::string& caseCode = run.caseCode;
    std::string runID = run.runID;
    bool runFlag = !c.m_bSimulationEfficiencyOn;
    if (c.m_bSimulationEfficiencyOn) {
        if (BaseCaseIndex(caseCode) >= 0) {
            runID = c.SubtractParams(runID, run.record, caseCode);
            if (runID.empty()) {
                // No run of that name can exist: the run failed before it
                // could be listed or simulated.
                c.LogAbove(0, plat::Format("SubtractParams found no base RunID for RunID %s, counted as "
                                    "a failed run \r\n",
                                    run.runID.c_str()));
                ++f.failed;
                ++c.m_nFailedSimulations;
                return;
            }
            std::string& last = caseCode == "CAv"   ? c.m_strLastCAvRunID
                                : caseCode == "MAv" ? c.m_strLastMAvRunID
                                                    : c.m_strLastCodeRunID;
            if (runID != last) {
                runFlag = true;
                last = runID;
            }
        } else if (caseCode == "Msr" || caseCode == "M05" || caseCode == "M08") {
            runFlag = true;
        }
    }
    const std::string runFile = runID + c.m_strCsvExt;
    const std::string batchCase = caseCode == "M05" || caseCode == "M08" ? "Msr" : run.runCase;
    const bool writeFlag = !plat::EqualsNoCase(run.tstat, "Wt");

    if (a.runBatch && !a.includeCompleteRuns && caseCode == "CAv") {
        m_pending.clear();
        m_bMissingSeen = false;
    }

    if (f.searchable && plat::FileExists(plat::JoinPath(f.searchDir, runFile))) {
        if (a.listRuns) {
            ++m_nComplete;
            ++f.applicable;
            if (a.dirList) m_totals.ShowCurrentCounts(a.dirList, f.applicable, f.missing, f.failed);
            c.WriteIDToFile(runID, m_completedRuns.get());
        }
    } else {
        m_bMissingSeen = true;
        runFlag = true;
        ++m_nMissing;
        ++f.missing;
        ++f.applicable;
        if (a.dirList) m_totals.ShowCurrentCounts(a.dirList, f.applicable, f.missing, f.failed);
        c.WriteIDToFile(runID, m_missingRuns.get());
    }

    if (!(a.writeBatch && writeFlag && runFlag && IsStandardCalcType(run.record->sCalcType))) return;
    if (a.includeCompleteRuns) {
        m_bResult = c.CreateBatchFileLine(&c.m_BatchFile, run.record, runID, f.outputDir, batchCase,
                                          true) &&
                    m_bResult;
        return;
    }
    m_pending.emplace_back(run.record, runID, f.outputDir, batchCase, true);
    // A code-case measure has its measure runs as "M05" and "M08": each of
    // them closes the lines held back before it, as "Msr" does.
    if (batchCase == "Msr" && m_bMissingSeen) FlushPending();
}

void CMainRun::FlushPending() {
    for (const StringTriple& entry : m_pending)
        m_bResult = c.CreateBatchFileLine(&c.m_BatchFile, entry.m_pMeasure, entry.m_strRunID,
                                          entry.m_strOutputDir, entry.m_strRunType,
                                          entry.m_bSymbolIDs) &&
                    m_bResult;
    // Written once: a later flush must not repeat them.
    m_pending.clear();
    m_bMissingSeen = false;
}

void CMainRun::WriteFolderBatch() {
    if (c.m_BatchFile.m_iDebugLevel != 0)
        c.LogAbove(1, plat::Format("Writing Batch file for  dir = %s \n", f.outputDir.c_str()));
    const bool written = c.m_BatchFile.WriteBatchFile(a.log, !a.runBatch);
    m_bResult = written && m_bResult;
    // Lines of this folder are in the file now; the next folder's write must
    // not repeat them. With a batch run they go once the engine has run them.
    m_pending.clear();
    m_bMissingSeen = false;
    if (written && !a.runBatch) c.m_BatchFile.ClearRunLines();
}

void CMainRun::RunFolderBatch() {
    m_strPhase = "Calling Batch File \r\n" +
                 plat::Format("Current Directory = %s \n", f.outputDir.c_str());
    SetTimeText(m_strPhase + Estimate(m_nDone, m_nTotal));

    CBatchFile& batch = c.m_BatchFile;
    if (!batch.m_saRunLines.empty()) {
        int engineFailed = 0;
        m_bResult = batch.RunBatchFile(batch.m_strBatchFilePath, a.log, &engineFailed,
                                       c.m_iKesRunTimeOutput) &&
                    m_bResult;
        batch.ClearRunLines();
        f.failed += engineFailed;
        c.m_nFailedSimulations += engineFailed;
        if (engineFailed > 0)
            c.LogAbove(0, plat::Format("SimvraCOM reported %d failed simulation runs, batch file with "
                                "failures in dir %s",
                                engineFailed, f.outputDir.c_str()));
    }
    CFileTreeOps().Copy(batch.m_strBatchFilePath, f.outputDir);
    if (m_bResult) c.DeleteBatchFileLogged(&batch, a.log);
}

void CMainRun::CopyFolder() {
    m_strPhase = plat::Format("Copying Directory %s \n", f.outputDir.c_str());
    SetTimeText(m_strPhase + Estimate(m_nDone, m_nTotal));
    if (!c.DirectoryExists(f.outputDir)) return;

    const std::string bldgDir = plat::JoinPath(c.m_strDBaseCopyPath, f.bldgType);
    const std::string destination = plat::JoinPath(bldgDir, "w" + f.zone);
    for (const std::string& dir : {c.m_strDBaseCopyPath, bldgDir, destination})
        if (!c.DirectoryExists(dir)) CreateFolder(dir);
    bool copied;
    if (!c.m_bCopyNewerOnly) {
        copied = CFileTreeOps().Copy(f.outputDir, destination);
    } else {
        CDirCopier copier;
        copied = copier.CopyDirs(f.outputDir, plat::JoinPath(destination, "v" + f.folderVintage),
                                 a.log, c.m_iErrorAction, true, IsResidentialBuilding(f.bldgType));
    }
    m_bResult = copied && m_bResult;
}

void CMainRun::PollCancel(bool releaseEngine) {
    if (!m_cancel) return;
    m_cancel->UpdateData(false);
    if (m_cancel->PumpAndCheckCancel()) {
        if (releaseEngine) c.m_BatchFile.ReleaseSimvraCOM();
        if (a.parentPage) a.parentPage->EnableWindow(true);
        m_bPageDisabled = false;
        m_cancel->ResetCancel();
        throw Stopped();
    }
    if (a.parentPage) a.parentPage->EnableWindow(true);
    if (c.m_iCancelPollPauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(c.m_iCancelPollPauseMs));
    if (a.parentPage) a.parentPage->EnableWindow(false);
}

void CMainRun::ShowSummary() {
    if (!a.totalText) return;
    if (a.listRuns)
        a.totalText->SetWindowText(
            plat::Format("Total Number Of RunIDs = %d \n", m_nTotal) +
            plat::Format("Number Of Runs Complete = %d \n", m_nComplete) +
            plat::Format("Number Of Runs Missing = %d \n", m_nMissing) +
            plat::Format("Number Of Runs Not Applicable = %d \n", m_nNotApplicable) +
            plat::Format("Number Of Failed Simulation RunIDs = %d \n", c.m_nFailedSimulations));
    else if (a.checkImpactIDs)
        a.totalText->SetWindowText(
            plat::Format("Total Number Of ImpactIDs = %d \n", c.m_nTotal) +
            plat::Format("Number Of ImpactIDs Complete = %d \n", c.m_nComplete) +
            plat::Format("Number Of Runs Missing = %d \n", c.m_nMissing) +
            plat::Format("Number Of Runs Not Applicable = %d \n", c.m_nNotApplicable));
}

void CMainRun::UpdateProgress(int pass) {
    const int runs = RunsSeen();
    const bool refresh =
        (a.listRuns && (runs % m_nStep == 0 || a.runBatch)) ||
        (!a.listRuns && a.checkImpactIDs && (ImpactsSeen() % m_nStep == 0 || a.runBatch));
    if (!refresh) return;
    ShowSummary();
    m_nDone = pass == m_nFinalPass ? runs : runs - f.applicable - f.notApplicable;
    if (m_nTotal != 0)
        m_nPercent = static_cast<int>(static_cast<double>(m_nDone) / m_nTotal * 100.0);
    if (a.progressBar) a.progressBar->SetPos(m_nPercent);
    if (m_nDone != 0) {
        SetTimeText(m_strPhase + Estimate(m_nDone, m_nTotal));
    } else if (a.loadDatabase || a.checkImpactIDs) {
        c.m_nChecked = ImpactsSeen();
        SetTimeText(m_strPhase + Estimate(c.m_nChecked, c.m_nTotal));
    } else {
        SetTimeText("");
    }
}

void CMainRun::RefreshTimeAtPassStart() {
    if (m_nDone != 0) {
        m_strTimeText = m_strPhase + Estimate(m_nDone, m_nTotal);
    } else if (a.loadDatabase && !a.listRuns) {
        c.m_nChecked = ImpactsSeen();
        const double elapsed = (static_cast<double>(c.Now()) - m_nStart) / 60.0;
        const double remaining =
            c.m_nChecked == 0 ? 0.0 : (c.m_nTotal - c.m_nChecked) * elapsed / c.m_nChecked;
        m_strTimeText = m_strPhase + plat::Format("Elapsed Time = %8.2f mins, Estimated Additional "
                                                  "Time To Finish = %8.2f mins \n",
                                                  elapsed, remaining);
    }
    if (a.elapsedText) a.elapsedText->SetWindowText(m_strTimeText);
}

void CMainRun::EndOfWalk() {
    ShowSummary();
    m_nDone = RunsSeen();
    if (m_nTotal != 0)
        m_nPercent = static_cast<int>(static_cast<double>(m_nDone) / m_nTotal * 100.0);
    if (a.progressBar) a.progressBar->SetPos(m_nPercent);
    if (m_nDone != 0) {
        SetTimeText("Finished \r\n" + Estimate(m_nDone, m_nTotal));
    } else if (a.loadDatabase || a.checkImpactIDs) {
        c.m_nChecked = ImpactsSeen();
        SetTimeText(m_strPhase + Estimate(c.m_nChecked, c.m_nTotal));
    } else {
        SetTimeText("");
    }
}
