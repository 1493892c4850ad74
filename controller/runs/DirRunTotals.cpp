/*
 * Keeps the names and counts of two successive result folders plus running totals, writes them to
 * a list control, and turns a run's progress into time text. Names and counts shift from current
 * to previous separately, so each SetCurrentDir needs one matching AddCounts, or the name and the
 * counts of a row drift apart. Counts still being gathered go through ShowCurrentCounts, which
 * changes no member.
 */
#include "controller/runs/DirRunTotals.h"

#include <cstdint>

#include "controller/identifiers/WindowInterfaces.h"
#include "platform/StringUtil.h"

namespace {

void WriteRow(CRunList* list, int row, const char* label, const std::string& dir, int a, int b, int c) {
    list->SetItemText(row, 0, label);
    list->SetItemText(row, 1, dir);
    list->SetItemText(row, 2, plat::Format("%d", a));
    list->SetItemText(row, 3, plat::Format("%d", b));
    list->SetItemText(row, 4, plat::Format("%d", c));
}

// Leaves columns 0 and 1 alone, so ShowInListCtrl must have written the label and folder name of
// the row before.
void WriteCounts(CRunList* list, int row, int a, int b, int c) {
    list->SetItemText(row, 2, plat::Format("%d", a));
    list->SetItemText(row, 3, plat::Format("%d", b));
    list->SetItemText(row, 4, plat::Format("%d", c));
}

}  // namespace

bool CDirRunTotals::SetCurrentDir(const std::string& dir) {
    m_strPrevDir = m_strCurrentDir;
    m_strCurrentDir = dir;
    return true;
}

bool CDirRunTotals::AddCounts(int applicable, int missing, int failed) {
    m_nPrevApplicable = m_nCurrentApplicable;
    m_nPrevMissing = m_nCurrentMissing;
    m_nPrevFailed = m_nCurrentFailed;
    m_nCurrentApplicable = applicable;
    m_nCurrentMissing = missing;
    m_nCurrentFailed = failed;
    m_nTotalApplicable += applicable;
    m_nTotalMissing += missing;
    m_nTotalFailed += failed;
    return true;
}

bool CDirRunTotals::AddDirCounts(const std::string& dir, int applicable, int missing, int failed) {
    SetCurrentDir(dir);
    return AddCounts(applicable, missing, failed);
}

bool CDirRunTotals::ShowInListCtrl(CRunList* list) const {
    if (!list) return false;
    WriteRow(list, 0, "CurrentDir", m_strCurrentDir, m_nCurrentApplicable, m_nCurrentMissing, m_nCurrentFailed);
    WriteRow(list, 1, "PrevDir", m_strPrevDir, m_nPrevApplicable, m_nPrevMissing, m_nPrevFailed);
    WriteRow(list, 2, "RunningTotal", "", m_nTotalApplicable, m_nTotalMissing, m_nTotalFailed);
    return true;
}

bool CDirRunTotals::ShowCurrentCounts(CRunList* list, int applicable, int missing, int failed) const {
    if (!list) return false;
    WriteCounts(list, 0, applicable, missing, failed);
    WriteCounts(list, 2, m_nTotalApplicable + applicable, m_nTotalMissing + missing, m_nTotalFailed + failed);
    return true;
}

// Works in minutes and splits off hours only above 60. With 25 of 100 units done after 90 minutes,
// 75 / 25 * 90 gives 270 minutes: elapsed shows 1 hour 30, the rest 4 hours 30.
std::string FormatTimeEstimateAt(int startTime, int done, int total, std::time_t now) {
    // The clock is a 32-bit second count and the minutes single-precision, as
    // the estimate has always been computed.
    const int32_t nowSecs = static_cast<int32_t>(now);
    const float elapsed = static_cast<float>((nowSecs - startTime) / 60.0);
    int hours = 0;
    float mins = elapsed;
    if (elapsed > 60.0) {
        hours = static_cast<int>(elapsed / 60.0);
        mins = static_cast<float>(elapsed - hours * 60.0);
    }
    float remaining = 0.0f;
    // With nothing done there is no rate to go by, so the remaining time stays 0.
    if (done != 0) remaining = static_cast<float>(static_cast<double>(total - done) / done * elapsed);
    // Taken before remaining loses its whole hours in the split below.
    const std::time_t finish = static_cast<std::time_t>(nowSecs) + static_cast<std::time_t>(remaining * 60.0);
    int remHours = 0;
    int days = 0;
    if (remaining > 60.0) {
        remHours = static_cast<int>(remaining / 60.0);
        remaining = static_cast<float>(remaining - remHours * 60.0);
    }
    // Days are split off above 24 hours: 50 hours become 2 days and 2 hours, while exactly 24 stay
    // 24 hours.
    if (remHours > 24) {
        days = remHours / 24;
        remHours -= days * 24;
    }
    std::string text = plat::Format("Elapsed Time = %d hours, %5.2f mins \n", hours, mins);
    // A done count above total makes the remaining time negative; it is shown as 0.
    if (remaining < 0.0f) remaining = 0.0f;
    if (days > 0)
        text += plat::Format("Estimated Additional Time To Finish = %d days, %d hours, %8.2f mins \n", days, remHours,
                             remaining);
    else
        text += plat::Format("Estimated Additional Time To Finish = %d hours, %5.2f mins \n", remHours, remaining);
    // The 12-hour clock without a leading zero.
    text += "Estimated Finish Time Is " + plat::FormatTime("%-I:%M:%S %p , %a ,%b %d", finish) + " \n";
    return text;
}
