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
    if (!item) {
        item = new QTableWidgetItem;
        m_pTable->setItem(row, column, item);
    }
    item->setText(QString::fromStdString(text));
    return true;
}

void CQtParentWnd::EnableWindow(bool enable) {
    if (!m_sheet.IsBusy()) Window()->setEnabled(enable);
}

QWidget* CQtParentWnd::Window() const { return m_pWindow ? m_pWindow : m_sheet.MainWindow(); }

std::unique_ptr<CCancelPoll> CQtParentWnd::CreateCancelDialog(int templateId) {
    auto dialog = std::make_unique<CCancelDlg>();
    dialog->Create(templateId);
    m_sheet.SetRunningCancel(dialog.get());
    return dialog;
}
