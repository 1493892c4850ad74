/*
 * Holds the three pages together with the run controller, the weighter and the worker threads they
 * share. Pages are initialized when first shown, runs go through a replaceable runner while the
 * main window is disabled, and worker messages are queued to the sheet's thread before they touch
 * a control. Closing depends on the same state: a busy operation is cancelled and refuses the
 * close, while a running normalizing-units worker is stopped and waited for.
 */
#include "controller/ui/KestrunPropSht.h"

#include "controller/ui/CancelDlg.h"
#include "controller/ui/Controls.h"
#include "controller/ui/SelectionsPage.h"
#include "controller/ui/SimOpsPage.h"
#include "controller/ui/WtImpactsPage.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

#include "platform/Paths.h"

// The arguments go by position and many neighbours are flags, so a swapped pair would still
// compile; keep this order in step with the controller's parameters.
bool CAnalysisRunner::RunMeasureAnalysis(CAnalysisController& c, const RunMeasureAnalysisArgs& a) {
    return c.RunMeasureAnalysis(a.completedRunsRootDir, a.log, a.listRuns, a.writeBatch, a.runBatch, a.checkWeighted,
                                a.reweight, a.includeCompleteRuns, a.checkImpactIDs, a.callCurvato, a.copyOutputDirs,
                                a.reweightAllExisting, a.totalText, a.elapsedText, a.progressBar, a.dirList, a.window,
                                a.showCancelDialog, a.loadDatabase, a.deleteImpacts, a.interactiveLoadShapes);
}

namespace {

std::unique_ptr<CAnalysisController> MakeController(const std::string& programPath) {
    return programPath.empty() ? std::make_unique<CAnalysisController>()
                               : std::make_unique<CAnalysisController>(programPath);
}

}  // namespace

// Choosers and runner from the setup are borrowed; without them the sheet uses its own. Members
// are initialized in the order the class declares them, so m_ownChoosers must be declared before
// m_pChoosers, which reads it.
CKestrunPropSht::CKestrunPropSht(const std::string& caption, QWidget* parent, int firstPage, const KestrunSetup& setup)
    : QTabWidget(parent),
      m_analysisController(MakeController(setup.programPath)),
      m_weighter(setup.programPath.empty() ? plat::ExecutablePath() : setup.programPath),
      m_ownChoosers(setup.choosers ? nullptr : std::make_unique<plat::QtChoosers>()),
      m_pChoosers(setup.choosers ? setup.choosers : m_ownChoosers.get()),
      m_pRunner(setup.runner ? setup.runner : &m_directRunner),
      m_mainWindowInterface(*this, nullptr) {
    setWindowTitle(QString::fromStdString(caption));
    setObjectName("KesControl");
    // The weighter asks the run controller which combinations apply.
    m_weighter.SetApplicability(m_analysisController.get());
    m_selectionsPage = new CSelectionsPage(this);
    m_simOpsPage = new CSimOpsPage(this);
    m_wtImpactsPage = new CWtImpactsPage(this);
    addTab(m_selectionsPage, "Selections");
    addTab(m_simOpsPage, "Simulation Operations");
    addTab(m_wtImpactsPage, "Weight Impacts");
    // Sized after the tabs are added, one entry per page. The signal is connected last, so
    // choosing the first page here does not initialize it; OnInitDialog does that.
    m_initialized.assign(count(), false);
    setCurrentIndex(firstPage);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { InitPage(index); });
}

CKestrunPropSht::~CKestrunPropSht() {
    // A worker still running (a window dropped without its exit) ends before
    // the weighter and the store go.
    if (m_workers.IsGenNUWorkerRunning()) m_workers.KillGenNormalizingUnitsThread();
}

void CKestrunPropSht::OnInitDialog() {
    m_bOnlyOutdatedCAWide = m_bOnlyOutdatedIOU = m_bOnlyOutdatedIOUCZ = false;
    InitPage(currentIndex());
}

void CKestrunPropSht::SelectionChanged() {
    if (m_simOpsPage) m_simOpsPage->ShowSelectedRunCount();
}

// Runs a page's OnInitDialog at most once. Qt reports index -1 when no tab is current, which the
// range check drops, and the mark is set first so that a nested call returns at once.
void CKestrunPropSht::InitPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_initialized.size()) || m_initialized[index]) return;
    m_initialized[index] = true;
    if (widget(index) == m_selectionsPage) m_selectionsPage->OnInitDialog();
    if (widget(index) == m_simOpsPage) m_simOpsPage->OnInitDialog();
    if (widget(index) == m_wtImpactsPage) m_wtImpactsPage->OnInitDialog();
}

QWidget* CKestrunPropSht::MainWindow() { return window(); }

// Operations can nest: the count going from 0 to 1 disables the window and clears the cancel mark,
// while 1 to 2 changes neither. The destructor enables the window again when the count is back at
// 0, on early returns too.
CKestrunPropSht::CLongOperation::CLongOperation(CKestrunPropSht& sheet) : m_sheet(sheet) {
    if (m_sheet.m_nBusy++ == 0) {
        m_sheet.MainWindow()->setEnabled(false);
        m_sheet.m_bRunCancelled = false;
    }
}

CKestrunPropSht::CLongOperation::~CLongOperation() {
    if (--m_sheet.m_nBusy == 0) m_sheet.MainWindow()->setEnabled(true);
}

// True lets the caller close the window.
bool CKestrunPropSht::RequestClose() {
    if (IsBusy()) {
        if (m_pRunningCancel) m_pRunningCancel->reject();
        return false;
    }
    if (m_workers.IsGenNUWorkerRunning()) {
        QEventLoop waiting;
        // Connected before the kill request, so the end signal cannot slip by unheard.
        connect(this, &CKestrunPropSht::GenNormalizingUnitsWorkerEnded, &waiting, &QEventLoop::quit);
        KillGenNormalizingUnitsThread();
        m_wtImpactsPage->m_terminateDlg.Create(m_wtImpactsPage);
        m_wtImpactsPage->m_terminateDlg.show();
        // Checked again because a quit sent before exec has no effect, and the loop would then
        // wait for a signal already gone. While it runs, the queued worker messages are delivered.
        if (m_workers.IsGenNUWorkerRunning()) waiting.exec();
    }
    return true;
}

void CKestrunPropSht::SetRunningCancel(CCancelDlg* dialog) {
    m_pRunningCancel = dialog;
    // Keeps the cancel in the sheet, where it outlasts the dialog and its ResetCancel.
    connect(dialog, &CCancelDlg::cancelled, this, [this] { m_bRunCancelled = true; });
}

bool CKestrunPropSht::RunMeasureAnalysis(const RunMeasureAnalysisArgs& args) {
    CLongOperation operation(*this);
    // Needed although CLongOperation clears the mark too: inside an outer operation its
    // constructor leaves the mark alone.
    m_bRunCancelled = false;
    return m_pRunner->RunMeasureAnalysis(*m_analysisController, args);
}

void CKestrunPropSht::StartGenNormalizingUnitsThread() { m_workers.StartGenNormalizingUnitsThread(m_weighter, this); }

void CKestrunPropSht::KillGenNormalizingUnitsThread() { m_workers.KillGenNormalizingUnitsThread(); }

void CKestrunPropSht::OnGenNormalizingUnitsDone() {
    m_wtImpactsPage->m_killWorker->setEnabled(true);
    m_workers.OnGenNormalizingUnitsDone(m_weighter.m_pGlobal);
    HoldStoreControls(false);
    // Comes after the controls are restored, so a saved disabled state cannot leave the start
    // button off.
    m_wtImpactsPage->m_startWorker->setEnabled(true);
}

void CKestrunPropSht::OnGenNormalizingUnitsKilled() {
    m_workers.OnGenNormalizingUnitsKilled(m_weighter.m_pGlobal);
    if (m_bStoreControlsHeld) {  // a start the ending worker never took
        HoldStoreControls(false);
        m_wtImpactsPage->m_startWorker->setEnabled(true);
    }
    m_wtImpactsPage->m_terminateDlg.DestroyWindow();
    // Without a database they stay disabled, as the page made them.
    if (m_analysisController->m_bConnectToMysqlDBase) m_wtImpactsPage->EnableWeightingButtons(true);
    // Sent last, so the wait in RequestClose ends with the dialog and buttons already settled.
    emit GenNormalizingUnitsWorkerEnded();
}

void CKestrunPropSht::StartRecalcThread() { m_workers.StartRecalcThread(this); }

void CKestrunPropSht::StopRecalcThread() { m_workers.StopRecalcThread(); }

void CKestrunPropSht::OnRecalcProgress(int percent) {
    m_workers.OnRecalcProgress(percent);
    m_wtImpactsPage->m_status2->setText(QString::fromStdString(m_workers.RecalcProgressText()));
}

void CKestrunPropSht::OnRecalcDone() { m_workers.OnRecalcDone(); }

void CKestrunPropSht::HoldStoreControls(bool hold) {
    // A second hold would record the already disabled controls as disabled, and the release would
    // then leave them all off.
    if (hold == m_bStoreControlsHeld) return;
    m_bStoreControlsHeld = hold;
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!kes_ui::ReachesStore(control)) continue;
        if (hold) {
            // The state is stored on the control itself, so one that was disabled before the hold
            // is still disabled after the release.
            control->setProperty("kesEnabledBeforeWorker", !control->testAttribute(Qt::WA_Disabled));
            control->setEnabled(false);
        } else {
            control->setEnabled(control->property("kesEnabledBeforeWorker").toBool());
        }
    }
}

// The call returns at once, and the handler runs later on the sheet's own thread, where widgets
// may be changed. The values are copied into the call; the last parameter is dropped.
void CKestrunPropSht::PostMessage(unsigned message, int wParam, int) {
    QMetaObject::invokeMethod(
        this, [this, message, wParam] { OnMessage(message, wParam); }, Qt::QueuedConnection);
}

void CKestrunPropSht::OnMessage(unsigned message, int wParam) {
    switch (message) {
        case WM_RECALC_PROGRESS:
        case WM_RECALC_PROGRESS_2:
            OnRecalcProgress(wParam);
            break;
        case WM_RECALC_DONE:
            OnRecalcDone();
            break;
        case WM_GEN_NU_DONE:
            OnGenNormalizingUnitsDone();
            break;
        case WM_GEN_NU_KILLED:
            OnGenNormalizingUnitsKilled();
            break;
        // Unknown messages are ignored.
        default:
            break;
    }
}
