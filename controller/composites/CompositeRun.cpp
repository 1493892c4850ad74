/*
 * Keeps the bookkeeping that surrounds one composite weighting. The caller sets the start time,
 * opens the missing-inputs list, shows the window, and then raises the two counters itself while
 * it goes through the members. Report closes the run and works out progress and remaining time
 * from those counters. List, window and counters belong to the run object, so a new run starts
 * from zero.
 */
#include "controller/composites/CompositeRun.h"

#include "platform/StringUtil.h"
#include "log-ini/TimeStampedLog.h"

// An empty list gives 0.0, which the threshold check in CheckMembers then refuses.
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

std::time_t CompositeRun::Now() const { return m_weighter.Now(); }

bool CompositeRun::OpenMissingList() {
    const std::string& path = m_weighter.m_strMissingInputIDsFile;
    if (!m_missingList.Create(path, m_log, m_weighter.m_iLogLevel)) return false;
    LogAbove(m_weighter.m_iLogLevel, 1, m_log,
             plat::Format("Opening MissingInputImpactIDs Output file: %s \r\n", path.c_str()));
    return true;
}

void CompositeRun::ShowRunning() {
    // The composites do not poll the dialog: no pause.
    m_window = std::make_unique<weighting_run::RunWindow>(m_pParent, m_bShowCancel, 0);
    if (m_pStatus) m_pStatus->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", m_nMembers));
}

bool CompositeRun::ListMissing(const std::string& impactID) {
    return m_missingList.Write(impactID, m_log, m_weighter.m_iLogLevel);
}

void CompositeRun::Report(const std::string& title) {
    // The window exists only after ShowRunning, so a run reported without it leaves the parent as
    // it is.
    if (m_window) m_window->EnableParent();
    const int done = m_nComplete + m_nMissing;
    if (m_pStatus)
        m_pStatus->SetWindowText(plat::Format("Completed,Total Number Of ImpactIDs = %d \n", m_nMembers) +
                                 plat::Format("Number Of ImpactIDs Complete = %d \n", m_nComplete) +
                                 plat::Format("Number Of ImpactIDs Missing = %d \n", m_nMissing) +
                                 plat::Format("Number Of ImpactIDs Not Applicable = %d \n", 0));
    // A run without members leaves the bar alone, which also avoids dividing by zero.
    if (m_pProgress && m_nMembers > 0)
        m_pProgress->SetPos(static_cast<int>(static_cast<double>(done) / m_nMembers * 100.0));
    const float minutes = static_cast<float>(weighting_run::ElapsedMinutes(Now(), m_start));
    // Scales the time used so far by the members left: 4 of 10 done in 2 minutes gives 6 * 2 / 4 =
    // 3 minutes. With none done the estimate is 0.
    const double toGo = done > 0 ? (m_nMembers - done) * static_cast<double>(minutes) / done : 0.0;
    if (m_pElapsed)
        m_pElapsed->SetWindowText(title + plat::Format("Elapsed Time = %8.2f mins, Estimated Additional Time To Finish "
                                                       "= %8.2f mins \n",
                                                       static_cast<double>(minutes), toGo));
}
