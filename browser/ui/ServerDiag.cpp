/*
 * Builds the log-in dialog and fills its fields from the program settings. The SSH box decides
 * which server and port are shown: the local end of the tunnel, or the public host with the
 * database port. The dialog does not connect or save by itself; the values stay in the public
 * widgets for the caller to read after it closes.
 */
#include "browser/ui/ServerDiag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "browser/core/LogIn.h"
#include "platform/Messages.h"

TServerDiag::TServerDiag(const mirvane::ProgramSettings& program, const std::string& keyFolder, QWidget* parent)
    : QDialog(parent), program_(program), keyFolder_(keyFolder) {
    setObjectName("ServerDiag");
    setWindowTitle("Log-in Information");
    resize(408, 285);
    auto* grid = new QGridLayout(this);
    auto row = [&](int r, const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(w, r, 1, 1, 2);
    };
    edUserName = new QLineEdit(this);
    edPassword = new QLineEdit(this);
    edPassword->setEchoMode(QLineEdit::Password);
    edServer = new QLineEdit(this);
    edPort = new QLineEdit(this);
    // Lets through digits only. Empty text passes as well, so whoever reads the port must be ready
    // for it.
    edPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edPort));
    row(0, "User Name", edUserName);
    row(1, "Password", edPassword);
    row(2, "Server", edServer);
    row(3, "Port", edPort);
    cbRemember = new QCheckBox("Remember password", this);
    cbRemember->setChecked(true);
    cbUseSSH = new QCheckBox("Use SSH Connection", this);
    // setChecked does not send clicked, so server, port and key location stay empty until
    // SetUseSsh, the "defaults" button or a click on the box fills them.
    cbUseSSH->setChecked(true);
    grid->addWidget(cbRemember, 4, 1);
    grid->addWidget(cbUseSSH, 5, 1);
    auto* protocol = new QGroupBox("Connection Protocol", this);
    protocol->setToolTip("PostgresQL connection protocol");
    auto* pl = new QHBoxLayout(protocol);
    rbProtocol2 = new QRadioButton("2.0 ", protocol);
    rbProtocol3 = new QRadioButton("3.0 ", protocol);
    rbProtocol3->setChecked(true);
    pl->addWidget(rbProtocol2);
    pl->addWidget(rbProtocol3);
    grid->addWidget(protocol, 4, 2, 2, 1);
    edKeyLocation = new QLineEdit(this);
    // Display only: cbUseSSHClick writes the key folder here, and the user cannot edit it.
    edKeyLocation->setEnabled(false);
    btnKeyFolder = new QPushButton("...", this);
    btnKeyFolder->setEnabled(false);
    grid->addWidget(new QLabel("SSH Key Location", this), 6, 0);
    grid->addWidget(edKeyLocation, 6, 1);
    grid->addWidget(btnKeyFolder, 6, 2);
    auto* buttons = new QHBoxLayout;
    btnOkay = new QPushButton("Okay", this);
    btnOkay->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnSetDef = new QPushButton("defaults", this);
    Image1 = new QToolButton(this);
    Image1->setText("i");
    buttons->addWidget(Image1);
    buttons->addWidget(btnSetDef);
    buttons->addStretch();
    buttons->addWidget(btnOkay);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 7, 0, 1, 3);
    // Both buttons only close the dialog with a result. The fields keep what was typed after
    // Cancel too, so the caller has to check the result before using them.
    connect(btnOkay, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSetDef, &QPushButton::clicked, this, [this] { btnSetDefClick(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
    connect(cbUseSSH, &QCheckBox::clicked, this, [this] { cbUseSSHClick(); });
}

// The handler is called by hand because setChecked alone would change the tick and leave the old
// server and port in place.
void TServerDiag::SetUseSsh(bool on) {
    cbUseSSH->setChecked(on);
    cbUseSSHClick();
}

// Overwrites whatever was typed into server and port, so a caller with values of its own must set
// them after this has run. Without SSH the key location is emptied, as no key applies.
void TServerDiag::cbUseSSHClick() {
    if (cbUseSSH->isChecked()) {
        edServer->setText("localhost");
        edPort->setText(QString::number(program_.TunnelPort));
        edKeyLocation->setText(QString::fromStdString(keyFolder_));
    } else {
        edServer->setText(QString::fromStdString(program_.PublicHost));
        edPort->setText(QString::number(program_.DatabasePort));
        edKeyLocation->clear();
    }
}

// Resets the account, protocol, remember box and connection together. Ticking 3.0 clears 2.0,
// since the two buttons share a parent and exclude each other.
void TServerDiag::btnSetDefClick() {
    edUserName->setText(QString::fromStdString(program_.DefaultUser));
    edPassword->setText(QString::fromStdString(program_.DefaultUserPassword));
    rbProtocol3->setChecked(true);
    cbRemember->setChecked(true);
    // Ticking fills the tunnel's server and port.
    SetUseSsh(true);
}

void TServerDiag::Image1Click() { AfxMessageBox(mirvane::kLogInInfo); }
