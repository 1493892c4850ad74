#pragma once
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"

// What the composite-measure operations share for one run: the missing-inputs
// file, the window (cancel dialog shown, parent disabled), the counts and the
// closing report on the page.
class CompositeRun {
public:
    CompositeRun(CWeightImpacts& weighter, CFile* log, int memberCount, CStatusText* status, CStatusText* elapsed,
                 CProgressBar* progress, CParentWnd* parent, bool showCancel);
    CompositeRun(const CompositeRun&) = delete;
    CompositeRun& operator=(const CompositeRun&) = delete;

    // The run's start, for the elapsed time.
    void Start(std::time_t at) { m_start = at; }
    std::time_t Now() const;
    // Creates the missing-inputs file anew; false after the failure was
    // logged (and shown at the weighter's level).
    bool OpenMissingList();
    // Shows the cancel dialog (never polled), disables the parent and shows
    // the member count.
    void ShowRunning();
    // Lists a member that could not be read; false when the run must end.
    bool ListMissing(const std::string& impactID);
    // Enables the parent, then the closing status, progress and elapsed-time
    // texts.
    void Report(const std::string& title);

    int m_nComplete = 0;
    int m_nMissing = 0;

private:
    CWeightImpacts& m_weighter;
    CFile* m_log;
    int m_nMembers;
    CStatusText* m_pStatus;
    CStatusText* m_pElapsed;
    CProgressBar* m_pProgress;
    CParentWnd* m_pParent;
    bool m_bShowCancel;
    std::time_t m_start = 0;
    weighting_run::MissingInputsFile m_missingList;
    std::unique_ptr<weighting_run::RunWindow> m_window;
};

// The weight total of a composite, summed in double from the 32-bit weights.
double WeightTotal(const std::vector<float>& weights);
