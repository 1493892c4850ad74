/*
 * Shows a small modeless window whose cancel actions set a flag that a long operation polls on the
 * same thread.
 */
#include "controller/ui/CancelDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

CCancelDlg::CCancelDlg(QWidget* owner) : QDialog(owner) {}

// QDialog::reject is left out on purpose: it would hide the window while the operation is still
// running.
void CCancelDlg::reject() {
    m_bCancelled = true;
    emit cancelled();
}

// A template id other than 229 gets the run controller's window.
void CCancelDlg::Create(int templateId) {
    auto* layout = new QHBoxLayout(this);
    if (templateId == kWeightingTemplate) {
        setWindowTitle("Cancel ImpactID Weighting In Database");
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("1");
        ok->hide();
        layout->addWidget(ok);
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("2");
        layout->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, &CCancelDlg::reject);
    } else {
        setWindowTitle("Cancel Processing Dialog");
        setWindowFlag(Qt::WindowStaysOnTopHint);
        auto* cancel = new QPushButton("Cancel Processing", this);
        cancel->setObjectName("2");
        cancel->setDefault(true);
        layout->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, &CCancelDlg::reject);
    }
    show();
    // A window owned by a disabled one is disabled with it unless enabled
    // itself.
    setEnabled(true);
}

int CCancelDlg::PumpAndCheckCancel() {
    // A waiting click is handled inside this call, so reject has already set the flag when the
    // next line reads it. The flag stays set until ResetCancel.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_bCancelled ? 1 : 0;
}

void CCancelDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
