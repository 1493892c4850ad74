#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"

// The run controller, the weighter and the composites code reach their window
// only through these small interfaces, so that none of them depends on the GUI
// toolkit: the pages implement them over their widgets, tests and headless
// callers use the recorders at the end of this file. Every pointer to one of
// them may be null where the caller has no such window; the code then leaves
// that output out.

// A static or edit text that receives status and elapsed-time texts.
class CStatusText {
public:
    virtual ~CStatusText() = default;
    virtual void SetWindowText(const std::string& text) = 0;
};

// A progress bar; the callers set positions 0 to 100 unless they set a range.
class CProgressBar {
public:
    virtual ~CProgressBar() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
};

// The list control of folder counts: the page inserts its rows and columns,
// the code only writes cells (row and column counted from 0).
class CRunList {
public:
    virtual ~CRunList() = default;
    virtual bool SetItemText(int row, int column, const std::string& text) = 0;
};

// A window that is disabled while a long operation runs (the page, or the
// main window), and that can show the modeless cancel dialog of the operation.
class CCancelPoll;
class CParentWnd {
public:
    virtual ~CParentWnd() = default;
    virtual void EnableWindow(bool enable) = 0;
    // Creates and shows the modeless cancel dialog from the given dialog
    // template (229 for the weightings, 230 for the main run); null when the
    // window offers none. The dialog goes away with the returned object.
    virtual std::unique_ptr<CCancelPoll> CreateCancelDialog(int templateId) { return nullptr; }
    // Dispatches the thread's pending window messages: a long operation
    // without a cancel dialog still keeps the windows painted at each poll.
    virtual void PumpWaitingMessages() {}
};

// The modeless cancel dialog as the long loops poll it.
class CCancelPoll {
public:
    virtual ~CCancelPoll() = default;
    // Dispatches every pending window message of the thread, then answers the
    // cancel flag (non-zero once the user pressed Cancel).
    virtual int PumpAndCheckCancel() = 0;
    virtual void ResetCancel() = 0;
    // Refreshes the dialog's controls from its data (false) or the reverse.
    virtual void UpdateData(bool saveAndValidate) {}
};

// Where a long operation shows its message boxes; the default goes to the
// process-wide message sink, as a box without an owner window does.
class CMessageWnd {
public:
    virtual ~CMessageWnd() = default;
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) {
        return ::MessageBox(text, caption, type);
    }
};

// Recorders: keep what the code wrote, for tests and for callers without a
// window.

class CRecordingStatusText : public CStatusText {
public:
    void SetWindowText(const std::string& text) override {
        m_strText = text;
        m_saHistory.push_back(text);
    }
    std::string m_strText;
    std::vector<std::string> m_saHistory;
};

class CRecordingProgressBar : public CProgressBar {
public:
    void SetRange(int lower, int upper) override {
        m_nLower = lower;
        m_nUpper = upper;
    }
    void SetPos(int position) override {
        m_nPos = position;
        m_naHistory.push_back(position);
    }
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    std::vector<int> m_naHistory;
};

// Holds a fixed grid of cells; writes outside it fail as they would on a list
// control without that row or column.
class CRecordingRunList : public CRunList {
public:
    explicit CRecordingRunList(int rows = 3, int columns = 5) : m_cells(rows, std::vector<std::string>(columns)) {}
    bool SetItemText(int row, int column, const std::string& text) override {
        if (row < 0 || row >= static_cast<int>(m_cells.size()) || column < 0 ||
            column >= static_cast<int>(m_cells[row].size()))
            return false;
        m_cells[row][column] = text;
        ++m_nWrites;
        return true;
    }
    const std::string& Cell(int row, int column) const { return m_cells.at(row).at(column); }
    std::vector<std::vector<std::string>> m_cells;
    int m_nWrites = 0;
};

// Answers a cancel after a given number of polls (never when negative).
class CRecordingCancelPoll : public CCancelPoll {
public:
    explicit CRecordingCancelPoll(int cancelAfterPolls = -1) : m_nCancelAfter(cancelAfterPolls) {}
    int PumpAndCheckCancel() override {
        ++m_nPolls;
        if (m_nCancelAfter >= 0 && m_nPolls > m_nCancelAfter) m_nCancel = 1;
        return m_nCancel;
    }
    void ResetCancel() override {
        m_nCancel = 0;
        m_nCancelAfter = -1;
        ++m_nResets;
    }
    int m_nCancelAfter;
    int m_nCancel = 0;
    int m_nPolls = 0;
    int m_nResets = 0;
};

class CRecordingParentWnd : public CParentWnd {
public:
    void EnableWindow(bool enable) override {
        m_bEnabled = enable;
        m_baHistory.push_back(enable);
    }
    // Hands out a recording cancel dialog that cancels after cancelAfterPolls
    // polls; m_pLastCancel points to it while it lives.
    std::unique_ptr<CCancelPoll> CreateCancelDialog(int templateId) override {
        m_naDialogTemplates.push_back(templateId);
        auto dlg = std::make_unique<CRecordingCancelPoll>(m_nCancelAfterPolls);
        m_pLastCancel = dlg.get();
        return dlg;
    }
    bool m_bEnabled = true;
    std::vector<bool> m_baHistory;
    std::vector<int> m_naDialogTemplates;
    int m_nCancelAfterPolls = -1;
    CRecordingCancelPoll* m_pLastCancel = nullptr;
};
