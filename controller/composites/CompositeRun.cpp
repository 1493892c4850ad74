#include "controller/composites/CompositeRun.h"

#include <cmath>

#include "controller/results/ResultsLog.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

constexpr int kCancelDialogTemplate = 229;

}  // namespace

double WeightTotal(const std::vector<float>& weights) {
    double total = 0.0;
    for (float weight : weights) total += static_cast<double>(weight);
    return total;
}

CompositeRun::CompositeRun(CWeightImpacts& weighter, CFile* log, int memberCount, CStatusText* status,
                           CStatusText* elapsed, CProgressBar* progress, CParentWnd* parent, bool showCancel)
    : m_weighter(weighter),
      m_log(log),
      m_nMembers(memberCount),
      m_pStatus(status),
      m_pElapsed(elapsed),
      m_pProgress(progress),
      m_pParent(parent),
      m_bShowCancel(showCancel) {}

CompositeRun::~CompositeRun() {
    if (m_bDisabled) m_pParent->EnableWindow(true);
    m_cancelDialog.reset();
    m_missingList.Abort();
}

std::time_t CompositeRun::Now() const {
    return m_weighter.m_pfnNow ? m_weighter.m_pfnNow() : std::time(nullptr);
}

void CompositeRun::FileError(const std::string& text, bool applicationBox) {
    results_log::Above(m_weighter.m_iLogLevel, 0, m_log, text);
    if (m_weighter.m_iLogLevel <= 2) return;
    if (applicationBox)
        AfxMessageBox(text);
    else
        MessageBox(text, "", MB_ICONEXCLAMATION);
}

bool CompositeRun::OpenMissingList() {
    const std::string& path = m_weighter.m_strMissingInputIDsFile;
    m_missingList.Abort();
    CFileException error;
    if (!m_missingList.Open(path.c_str(), CTextioFile::modeWrite, &error)) {
        FileError("Error opening file: " + path, true);
        return false;
    }
    results_log::Above(m_weighter.m_iLogLevel, 1, m_log,
                       plat::Format("Opening MissingInputImpactIDs Output file: %s \r\n", path.c_str()));
    return true;
}

void CompositeRun::ShowRunning() {
    if (m_bShowCancel && m_pParent) {
        m_cancelDialog = m_pParent->CreateCancelDialog(kCancelDialogTemplate);
        m_pParent->EnableWindow(false);
        m_bDisabled = true;
    }
    if (m_pStatus) m_pStatus->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", m_nMembers));
}

bool CompositeRun::ListMissing(const std::string& impactID) {
    const std::string& path = m_weighter.m_strMissingInputIDsFile;
    try {
        m_missingList.WriteLine(impactID.c_str());
        return true;
    } catch (CTextioException* e) {
        e->Delete();
        FileError("Error Writing Missing ImpactIDs to file " + path + "\r\n", false);
    } catch (CFileException* e) {
        e->Delete();
        FileError("Error opening file: " + path, true);
    }
    return false;
}

void CompositeRun::Report(const std::string& title) {
    if (m_bDisabled) {
        m_pParent->EnableWindow(true);
        m_bDisabled = false;
    }
    const int done = m_nComplete + m_nMissing;
    if (m_pStatus)
        m_pStatus->SetWindowText(plat::Format("Completed,Total Number Of ImpactIDs = %d \n", m_nMembers) +
                                 plat::Format("Number Of ImpactIDs Complete = %d \n", m_nComplete) +
                                 plat::Format("Number Of ImpactIDs Missing = %d \n", m_nMissing) +
                                 plat::Format("Number Of ImpactIDs Not Applicable = %d \n", 0));
    if (m_pProgress && m_nMembers > 0)
        m_pProgress->SetPos(static_cast<int>(static_cast<double>(done) / m_nMembers * 100.0));
    const float minutes = static_cast<float>(static_cast<double>(Now() - m_start) / 60.0);
    const double toGo = done > 0 ? (m_nMembers - done) * static_cast<double>(minutes) / done : 0.0;
    if (m_pElapsed)
        m_pElapsed->SetWindowText(title + plat::Format("Elapsed Time = %8.2f mins, Estimated Additional Time To Finish "
                                                       "= %8.2f mins \n",
                                                       static_cast<double>(minutes), toGo));
}
