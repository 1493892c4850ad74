/*
 * Declares the log-in dialog, whose widgets are public so that the caller can preset them before
 * it is shown and read them afterwards.
 */
#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "browser/core/ProgramSettings.h"

// The log-in dialog "Log-in Information".
class TServerDiag : public QDialog {
    Q_OBJECT
public:
    TServerDiag(const mirvane::ProgramSettings& program, const std::string& keyFolder, QWidget* parent = nullptr);

    QLineEdit* edUserName;
    QLineEdit* edPassword;
    QLineEdit* edServer;
    QLineEdit* edPort;
    QCheckBox* cbRemember;
    QCheckBox* cbUseSSH;
    QRadioButton* rbProtocol2;
    QRadioButton* rbProtocol3;
    QLineEdit* edKeyLocation;
    QPushButton* btnKeyFolder;
    QPushButton* btnOkay;
    QPushButton* btnCancel;
    QPushButton* btnSetDef;
    QToolButton* Image1;

    // Ticks or unticks "Use SSH Connection" and runs its handler either way.
    void SetUseSsh(bool on);
    // Runs on a user's click; after a setChecked in code, use SetUseSsh instead.
    void cbUseSSHClick();
    void btnSetDefClick();
    void Image1Click();

private:
    // Copies, so the caller's settings and folder string need not outlive the dialog, and later
    // changes to them do not show here.
    mirvane::ProgramSettings program_;
    std::string keyFolder_;
};
