#include "controller/ui/KestrunPropSht.h"

#include "controller/ui/CancelDlg.h"
#include "controller/ui/SelectionsPage.h"
#include "controller/ui/SimOpsPage.h"

bool CAnalysisRunner::RunMeasureAnalysis(CAnalysisController& c, const RunMeasureAnalysisArgs& a) {
    return c.RunMeasureAnalysis(a.completedRunsRootDir, a.log, a.listRuns, a.writeBatch, a.runBatch,
                                a.checkWeighted, a.reweight, a.includeCompleteRuns, a.checkImpactIDs,
                                a.callCurvato, a.copyOutputDirs, a.reweightAllExisting, a.totalText,
                                a.elapsedText, a.progressBar, a.dirList, a.window, a.showCancelDialog,
                                a.loadDatabase, a.deleteImpacts, a.interactiveLoadShapes);
}

namespace {

std::unique_ptr<CAnalysisController> MakeController(const std::string& programPath) {
    return programPath.empty() ? std::make_unique<CAnalysisController>()
                               : std::make_unique<CAnalysisController>(programPath);
}

}  // namespace

CKestrunPropSht::CKestrunPropSht(const std::string& caption, QWidget* parent, int firstPage,
                                 const KestrunSetup& setup)
    : QTabWidget(parent),
      m_analysisController(MakeController(setup.programPath)),
      m_ownChoosers(setup.choosers ? nullptr : std::make_unique<plat::QtChoosers>()),
      m_pChoosers(setup.choosers ? setup.choosers : m_ownChoosers.get()),
      m_pRunner(setup.runner ? setup.runner : &m_directRunner),
      m_mainWindowInterface(*this, nullptr) {
    setWindowTitle(QString::fromStdString(caption));
    setObjectName("KesControl");
    m_selectionsPage = new CSelectionsPage(this);
    m_simOpsPage = new CSimOpsPage(this);
    addTab(m_selectionsPage, "Selections");
    addTab(m_simOpsPage, "Simulation Operations");
    m_initialized.assign(count(), false);
    setCurrentIndex(firstPage);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { InitPage(index); });
}

CKestrunPropSht::~CKestrunPropSht() = default;

void CKestrunPropSht::OnInitDialog() {
    m_bOnlyOutdatedCAWide = m_bOnlyOutdatedIOU = m_bOnlyOutdatedIOUCZ = false;
    InitPage(currentIndex());
}

void CKestrunPropSht::InitPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_initialized.size()) || m_initialized[index]) return;
    m_initialized[index] = true;
    if (widget(index) == m_selectionsPage) m_selectionsPage->OnInitDialog();
    if (widget(index) == m_simOpsPage) m_simOpsPage->OnInitDialog();
}

QWidget* CKestrunPropSht::MainWindow() { return window(); }

CKestrunPropSht::CLongOperation::CLongOperation(CKestrunPropSht& sheet) : m_sheet(sheet) {
    if (m_sheet.m_nBusy++ == 0) m_sheet.MainWindow()->setEnabled(false);
}

CKestrunPropSht::CLongOperation::~CLongOperation() {
    if (--m_sheet.m_nBusy == 0) m_sheet.MainWindow()->setEnabled(true);
}

bool CKestrunPropSht::RequestClose() {
    if (!IsBusy()) return true;
    if (m_pRunningCancel) m_pRunningCancel->reject();
    return false;
}

bool CKestrunPropSht::RunMeasureAnalysis(const RunMeasureAnalysisArgs& args) {
    CLongOperation operation(*this);
    return m_pRunner->RunMeasureAnalysis(*m_analysisController, args);
}
