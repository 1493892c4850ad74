#pragma once
#include <QDialog>

#include "controller/ui/KestrunPropSht.h"

class QAction;
class QLabel;

// The About box.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);
};

// The main window: the sheet "Kes Control" on its whole client area, and
// "Exit Kes Control". Exit and the close box end the program; while a long
// operation runs they cancel it instead. Escape does nothing here: a stray
// key must not end the program unasked.
class CKestrunDlg : public QDialog {
    Q_OBJECT
public:
    explicit CKestrunDlg(const KestrunSetup& setup = {});

    // Creates the sheet's window inside the dialog.
    void OnInitDialog();
    void OnAbout();

    CKestrunPropSht m_propSheet;
    QAction* m_aboutAction = nullptr;

public slots:
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The application: no command line is read.
class CKestrunApp {
public:
    // Runs the main window modally; the returned FALSE ends the program.
    bool InitInstance(int argc, char** argv, const KestrunSetup& setup = {});
};
