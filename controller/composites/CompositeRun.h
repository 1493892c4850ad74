#pragma once
#include <ctime>
#include <memory>
#include <string>

#include "controller/identifiers/TextioFile.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/weighting/WeightImpacts.h"

// What the composite-measure operations share for one run: the missing-inputs
// file, the cancel dialog shown while the parent is disabled, the counts and
// the closing report on the page.
class CompositeRun {
public:
    CompositeRun(CWeightImpacts& weighter, CFile* log, int memberCount, CStatusText* status, CStatusText* elapsed,
                 CProgressBar* progress, CParentWnd* parent, bool showCancel);
    // Enables the parent again and closes the dialog and the list.
    ~CompositeRun();
    CompositeRun(const CompositeRun&) = delete;
    CompositeRun& operator=(const CompositeRun&) = delete;

    // The run's start, for the elapsed time.
    void Start(std::time_t at) { m_start = at; }
    std::time_t Now() const;
    // Creates the missing-inputs file anew; false after the failure was
    // logged (and shown at the weighter's level).
    bool OpenMissingList();
    // Shows the cancel dialog, disables the parent and shows the member count.
    void ShowRunning();
    // Lists a member that could not be read; false (after the failure was
    // logged and shown) when the list cannot be written.
    bool ListMissing(const std::string& impactID);
    // The closing status, progress and elapsed-time texts.
    void Report(const std::string& title);

    int m_nComplete = 0;
    int m_nMissing = 0;

private:
    void FileError(const std::string& text, bool applicationBox);

    CWeightImpacts& m_weighter;
    CFile* m_log;
    int m_nMembers;
    CStatusText* m_pStatus;
    CStatusText* m_pElapsed;
    CProgressBar* m_pProgress;
    CParentWnd* m_pParent;
    bool m_bShowCancel;
    bool m_bDisabled = false;
    std::time_t m_start = 0;
    std::unique_ptr<CCancelPoll> m_cancelDialog;
    CTextioFile m_missingList;
};

// The weight total of a composite, summed in double from the 32-bit weights.
double WeightTotal(const std::vector<float>& weights);
