/*
 * Passes the controller's text, progress, list and window calls on to Qt widgets. The adapters
 * hold plain pointers and delete nothing, so the widgets must outlive them. The window adapter
 * also asks the sheet, which decides whether an enable call takes effect and supplies the main
 * window when no window was given.
 */
#include "controller/ui/WindowAdapters.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

#include "controller/ui/CancelDlg.h"
#include "controller/ui/KestrunPropSht.h"

void CQtStatusText::SetWindowText(const std::string& text) { m_pLabel->setText(QString::fromStdString(text)); }

void CQtProgressBar::SetRange(int lower, int upper) { m_pBar->setRange(lower, upper); }

void CQtProgressBar::SetPos(int position) { m_pBar->setValue(position); }

bool CQtRunList::SetItemText(int row, int column, const std::string& text) {
    if (row < 0 || row >= m_pTable->rowCount() || column < 0 || column >= m_pTable->columnCount()) return false;
    QTableWidgetItem* item = m_pTable->item(row, column);
    // A table cell has no item until one is set; setItem gives the new item to the table, which
    // deletes it.
    if (!item) {
        item = new QTableWidgetItem;
        m_pTable->setItem(row, column, item);
    }
    item->setText(QString::fromStdString(text));
    // A column widens to show its longest text whole.
    const int wanted = m_pTable->fontMetrics().horizontalAdvance(item->text()) + 2 * m_pTable->fontMetrics().averageCharWidth() + 4;
    if (wanted > m_pTable->columnWidth(column)) m_pTable->setColumnWidth(column, wanted);
    return true;
}

void CQtParentWnd::EnableWindow(bool enable) {
    if (!m_sheet.IsBusy()) Window()->setEnabled(enable);
}

QWidget* CQtParentWnd::Window() const { return m_pWindow ? m_pWindow : m_sheet.MainWindow(); }

void CQtParentWnd::PumpWaitingMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::unique_ptr<CCancelPoll> CQtParentWnd::CreateCancelDialog(int templateId) {
    // Owned by the main window: the main window runs modally, and a window
    // outside it would get no input while the operation polls.
    auto dialog = std::make_unique<CCancelDlg>(m_sheet.MainWindow());
    dialog->Create(templateId);
    // The sheet gets a plain pointer only. The caller owns the dialog and so decides how long it
    // lives.
    m_sheet.SetRunningCancel(dialog.get());
    return dialog;
}
