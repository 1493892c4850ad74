#pragma once
#include <ctime>
#include <string>

class CRunList;

// Names and counts of the current and previous result folder of a main run and
// the running totals, shown in the three rows of the page's list control.
class CDirRunTotals {
public:
    CDirRunTotals() = default;

    bool SetCurrentDir(const std::string& dir);
    bool AddCounts(int applicable, int missing, int failed);
    bool AddDirCounts(const std::string& dir, int applicable, int missing, int failed);
    // Both write nothing and answer false without a list control.
    bool ShowInListCtrl(CRunList* list) const;
    // Shows counts of the current folder that are not added yet, with the
    // totals they would give; the members stay as they are.
    bool ShowCurrentCounts(CRunList* list, int applicable, int missing, int failed) const;

    std::string m_strCurrentDir;
    std::string m_strPrevDir;
    int m_nCurrentApplicable = 0;
    int m_nCurrentMissing = 0;
    int m_nCurrentFailed = 0;
    int m_nPrevApplicable = 0;
    int m_nPrevMissing = 0;
    int m_nPrevFailed = 0;
    int m_nTotalApplicable = 0;
    int m_nTotalMissing = 0;
    int m_nTotalFailed = 0;
};

// The elapsed-time and estimate text of a run that began at startTime and has
// done of total units finished, as seen at the time now.
std::string FormatTimeEstimateAt(int startTime, int done, int total, std::time_t now);
