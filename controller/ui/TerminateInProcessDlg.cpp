/*
 * Builds and hides a small notice window. The constructor makes a bare dialog, Create fills it
 * with the text and two buttons the first time, and DestroyWindow hides it with its controls kept
 * for later use.
 */
#include "controller/ui/TerminateInProcessDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTerminateInProcessDlg::CTerminateInProcessDlg(QWidget* parent) : QDialog(parent) {}

void CTerminateInProcessDlg::Create(QWidget* parent) {
    // A later call stops here, since a second pass would add the text and buttons again; the
    // parent given the first time stays in force.
    if (m_bCreated) return;
    m_bCreated = true;
    // The explicit flag keeps this a separate dialog window; setParent without flags would embed
    // it in the parent.
    if (parent) setParent(parent, Qt::Dialog);
    setObjectName(QString::number(kTemplate));
    setWindowTitle("Background Processing Termination Iniitiated");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        "Message to terminate Background Processing has been sent. Termination will wait for slow database "
        "commands to finish (up to 15 mins). Kestrun functions that don't access the database can be used while "
        "waiting for termination. Selecting the Exit Kestrun",
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(420, 140);
}

void CTerminateInProcessDlg::DestroyWindow() { hide(); }
