#pragma once
#include <QPointer>
#include <QTabWidget>
#include <memory>
#include <string>

#include "controller/composites/WorkerThreads.h"
#include "controller/runs/AnalysisController.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/ui/CancelDlg.h"
#include "controller/ui/WindowAdapters.h"
#include "platform/qt/Choosers.h"

class CSelectionsPage;
class CSimOpsPage;
class CWtImpactsPage;

// The arguments of one CAnalysisController::RunMeasureAnalysis call, in order.
struct RunMeasureAnalysisArgs {
    std::string completedRunsRootDir;     // 1
    CFile* log = nullptr;                 // 2
    bool listRuns = false;                // 3
    bool writeBatch = false;              // 4
    bool runBatch = false;                // 5
    bool checkWeighted = false;           // 6
    bool reweight = false;                // 7
    bool includeCompleteRuns = false;     // 8
    bool checkImpactIDs = false;          // 9
    bool callCurvato = false;             // 10
    bool copyOutputDirs = false;          // 11
    bool reweightAllExisting = false;     // 12
    CStatusText* totalText = nullptr;     // 13
    CStatusText* elapsedText = nullptr;   // 14
    CProgressBar* progressBar = nullptr;  // 15
    CRunList* dirList = nullptr;          // 16
    CParentWnd* window = nullptr;         // 17
    bool showCancelDialog = false;        // 18
    bool loadDatabase = false;            // 19
    bool deleteImpacts = false;           // 20
    bool interactiveLoadShapes = false;   // 21
};

// The seam between the pages and the run controller's main run: the program
// runs it on the controller, tests record the arguments.
class CAnalysisRunner {
public:
    virtual ~CAnalysisRunner() = default;
    virtual bool RunMeasureAnalysis(CAnalysisController& controller, const RunMeasureAnalysisArgs& args);
};

// What the program hands its window: where the controller's program lives
// (empty: the running program), the choosers and the run seam (null: the
// real ones).
struct KestrunSetup {
    std::string programPath;
    plat::Choosers* choosers = nullptr;
    CAnalysisRunner* runner = nullptr;
};

// "Kes Control": the pages, the run controller and the option flags the
// pages set. A page is initialized when it is first shown. The worker
// threads post their messages here; they are handled on the GUI thread.
class CKestrunPropSht : public QTabWidget, public CNotifyWnd {
    Q_OBJECT
public:
    CKestrunPropSht(const std::string& caption, QWidget* parent, int firstPage, const KestrunSetup& setup);
    ~CKestrunPropSht() override;

    // Clears the Weight Impacts flags and initializes the first page shown.
    void OnInitDialog();
    // The Selections page changed the controller's selections.
    void SelectionChanged();

    // Every long operation of the pages holds one: the whole main window is
    // disabled from its start to its end, so nothing else starts inside it
    // and nothing is closed under it.
    class CLongOperation {
    public:
        explicit CLongOperation(CKestrunPropSht& sheet);
        ~CLongOperation();
        CLongOperation(const CLongOperation&) = delete;
        CLongOperation& operator=(const CLongOperation&) = delete;

    private:
        CKestrunPropSht& m_sheet;
    };
    bool IsBusy() const { return m_nBusy > 0; }
    // The cancel dialog of the running operation, while it lives.
    void SetRunningCancel(CCancelDlg* dialog);
    // Whether the user cancelled the last long operation (or main run).
    bool LastRunCancelled() const { return m_bRunCancelled; }
    // A close request while an operation runs: cancels it (at its next poll)
    // and answers false; true when nothing runs. A normalizing-units worker
    // is asked to end first and waited for, with the termination dialog
    // shown, so that nothing it uses is destroyed under it.
    bool RequestClose();

    // The main run with its arguments, through the seam.
    bool RunMeasureAnalysis(const RunMeasureAnalysisArgs& args);
    plat::Choosers& Choosers() { return *m_pChoosers; }
    // The choosers the program was handed (tests' scripts); null: the real ones.
    plat::Choosers* ScriptedChoosers() { return m_ownChoosers ? nullptr : m_pChoosers; }
    // The window that holds the sheet (the main dialog), or the sheet itself.
    QWidget* MainWindow();
    CParentWnd& MainWindowInterface() { return m_mainWindowInterface; }

    CSelectionsPage* m_selectionsPage = nullptr;
    CSimOpsPage* m_simOpsPage = nullptr;
    CWtImpactsPage* m_wtImpactsPage = nullptr;

    std::unique_ptr<CAnalysisController> m_analysisController;

    // Simulation Operations options; that page sets them again when it
    // is first used.
    bool m_bInteractiveLoadShapes = true;
    bool m_bSimulateCompleteRuns = true;
    bool m_bLoadDatabaseInWholeProcess = false;
    bool m_bDeleteExistingBatchFile = true;
    bool m_bReweightAllExisting = false;

    // Holds the controller's CGlobal without owning it (the Weight Impacts
    // page hands it over).
    CWeightImpacts m_weighter;

    // Weight Impacts options, cleared by OnInitDialog.
    bool m_bOnlyOutdatedCAWide = false;
    bool m_bOnlyOutdatedIOU = false;
    bool m_bOnlyOutdatedIOUCZ = false;

    std::string m_strCompositeMeasureFile;

    // --- The worker threads (their state lives in m_workers)

    void StartGenNormalizingUnitsThread();
    void KillGenNormalizingUnitsThread();
    // WM_USER+5: the connection back on this thread, the store controls and
    // "Strt Wrkr Thrd" enabled again.
    void OnGenNormalizingUnitsDone();
    // WM_USER+7: the thread forgotten, the termination dialog closed, the
    // array-mode weighting buttons enabled again.
    void OnGenNormalizingUnitsKilled();
    void StartRecalcThread();
    void StopRecalcThread();
    void OnRecalcProgress(int percent);
    void OnRecalcDone();
    // Disables every control that reaches the store (true) or gives each its
    // state from before back (false).
    void HoldStoreControls(bool hold);
    bool StoreControlsHeld() const { return m_bStoreControlsHeld; }
    // Queues a worker's message to the GUI thread.
    void PostMessage(unsigned message, int wParam, int lParam) override;
    // The sheet's message map.
    void OnMessage(unsigned message, int wParam);

    CSheetWorkers m_workers;

signals:
    void GenNormalizingUnitsWorkerEnded();

private:
    void InitPage(int index);

    std::unique_ptr<plat::QtChoosers> m_ownChoosers;
    plat::Choosers* m_pChoosers;
    CAnalysisRunner m_directRunner;
    CAnalysisRunner* m_pRunner;
    CQtParentWnd m_mainWindowInterface;
    int m_nBusy = 0;
    QPointer<CCancelDlg> m_pRunningCancel;
    bool m_bRunCancelled = false;
    std::vector<bool> m_initialized;
    bool m_bStoreControlsHeld = false;
};
