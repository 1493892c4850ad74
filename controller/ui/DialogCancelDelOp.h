#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QPlainTextEdit;

// Lists the impact records a deletion would remove and asks to go on:
// "OK To Del" accepts, "Cancel Del", Escape and the close box reject.
class CDialogCancelDelOp : public QDialog {
    Q_OBJECT
public:
    explicit CDialogCancelDelOp(QWidget* parent);
    // Fills the count text and the list from the members; call before exec().
    void OnInitDialog();

    int m_nImpactCount = 0;
    std::string m_strListFile;

    QPlainTextEdit* m_richEdit;  // 1002
    QLabel* m_message;           // 1003
};
