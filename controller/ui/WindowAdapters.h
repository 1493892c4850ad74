#pragma once
#include <memory>
#include <string>

#include "controller/identifiers/WindowInterfaces.h"

class QLabel;
class QProgressBar;
class QTableWidget;
class QWidget;
class CKestrunPropSht;

// The controller's window interfaces over the pages' widgets.

class CQtStatusText : public CStatusText {
public:
    explicit CQtStatusText(QLabel* label) : m_pLabel(label) {}
    void SetWindowText(const std::string& text) override;
    QLabel* Label() const { return m_pLabel; }

private:
    QLabel* m_pLabel;
};

class CQtProgressBar : public CProgressBar {
public:
    explicit CQtProgressBar(QProgressBar* bar) : m_pBar(bar) {}
    void SetRange(int lower, int upper) override;
    void SetPos(int position) override;

private:
    QProgressBar* m_pBar;
};

// The report-style list of folder counts; writes outside its rows and
// columns fail as on the list control.
class CQtRunList : public CRunList {
public:
    explicit CQtRunList(QTableWidget* table) : m_pTable(table) {}
    bool SetItemText(int row, int column, const std::string& text) override;

private:
    QTableWidget* m_pTable;
};

// The window a long operation disables: a page or the main window. Every
// long operation keeps the whole main window disabled from its start to its
// end (CKestrunPropSht::CLongOperation), so the enable calls of the poll
// loop change nothing while it runs; outside one they act on the window.
class CQtParentWnd : public CParentWnd {
public:
    // A null window stands for the main window.
    CQtParentWnd(CKestrunPropSht& sheet, QWidget* window) : m_sheet(sheet), m_pWindow(window) {}
    void EnableWindow(bool enable) override;
    std::unique_ptr<CCancelPoll> CreateCancelDialog(int templateId) override;
    void PumpWaitingMessages() override;
    QWidget* Window() const;

private:
    CKestrunPropSht& m_sheet;
    QWidget* m_pWindow;
};
