#include "controller/ui/CancelDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

CCancelDlg::CCancelDlg() : QDialog(nullptr) {}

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
}

int CCancelDlg::PumpAndCheckCancel() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_bCancelled ? 1 : 0;
}

void CCancelDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
