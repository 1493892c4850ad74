#pragma once
#include <QDialog>

#include "controller/identifiers/WindowInterfaces.h"

// The modeless dialog a long operation shows and polls between items.
// Cancel (its button, Escape, the close box) only raises the flag; the
// window stays until the operation drops the object.
class CCancelDlg : public QDialog, public CCancelPoll {
    Q_OBJECT
public:
    // The two dialog templates of the long operations.
    static constexpr int kRunTemplate = 230;        // the run controller
    static constexpr int kWeightingTemplate = 229;  // weighting and composites

    // The owner is the main window; the dialog stays enabled while its
    // operation keeps the owner disabled.
    explicit CCancelDlg(QWidget* owner = nullptr);
    // Builds and shows the window of a template (230 or 229).
    void Create(int templateId);

    // Processes every pending event of the GUI thread, then answers the flag.
    int PumpAndCheckCancel() override;
    void ResetCancel() override { m_bCancelled = false; }
    bool IsCancelled() const { return m_bCancelled; }

signals:
    // Any cancel action; the owner keeps it after the flag is reset.
    void cancelled();

public slots:
    // Cancel, Escape and the close box arrive here.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_bCancelled = false;
};
