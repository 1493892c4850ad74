#pragma once
#include <QDialog>

// The modeless notice shown after the user asked the normalizing-units
// worker to stop; the sheet closes it when the worker has ended. Its OK and
// Cancel only close it.
class CTerminateInProcessDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 134;
    explicit CTerminateInProcessDlg(QWidget* parent = nullptr);
    // Builds the window's controls once (template 134).
    void Create(QWidget* parent);
    bool HasWindow() const { return m_bCreated; }
    // Closes the window; the next Create builds nothing new but shows it again.
    void DestroyWindow();

private:
    bool m_bCreated = false;
};
