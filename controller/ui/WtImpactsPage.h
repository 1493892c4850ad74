#pragma once
#include <QWidget>

#include "controller/ui/TerminateInProcessDlg.h"
#include "controller/ui/WindowAdapters.h"

class CKestrunPropSht;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Weight Impacts": the impact weighter's operations on the GUI thread, the
// composite measures, and the start and stop of the normalizing-units worker.
class CWtImpactsPage : public QWidget {
    Q_OBJECT
public:
    explicit CWtImpactsPage(CKestrunPropSht* sheet);
    ~CWtImpactsPage() override;

    // Hides the expert controls, disables the database buttons without a
    // database and hands the weighter the controller's CGlobal. False when
    // the page cannot work (no sheet, or a database without CGlobal).
    bool OnInitDialog();

    // Buttons and check boxes by id.
    void OnButton(int id);
    void OnCheck(int id);
    // 1015, 1019 and 1020 together; always true.
    bool EnableWeightingButtons(bool enable);

    QProgressBar* m_progressBar;     // 1002
    QLabel* m_status1;               // 1003
    QLabel* m_status2;               // 1004
    QPushButton* m_compositeButton;  // 1010
    CTerminateInProcessDlg m_terminateDlg;
    CKestrunPropSht* m_pcKestrunPropSht = nullptr;
    QCheckBox* m_onlyOutdatedCAWide;  // 1006
    QCheckBox* m_onlyOutdatedIOU;     // 1008
    QCheckBox* m_onlyOutdatedIOUCZ;   // 1009
    QCheckBox* m_pge;                 // 1011
    QPushButton* m_killWorker;        // 1035
    QPushButton* m_startWorker;       // 1037
    QPushButton* m_createAll;         // 1015
    QPushButton* m_arrayModeCZ;       // 1019
    QPushButton* m_arrayModeIOU;      // 1020
    QLineEdit* m_compositeFile;       // 1021
    QCheckBox* m_scg;                 // 1014
    QCheckBox* m_sdge;                // 1013
    QCheckBox* m_sce;                 // 1012

private:
    void AddCZModeArrayWeights();
    void AddIOUTerrWeightsArrayMode();
    void NormalizingUnitsAndDescriptions(bool fromImpactFields);
    void CreateCompositeMeasure();
    // Says so when the last weighting looked for weights and found none.
    void SayWhenNoWeights();
    void BrowseCompositeFile();
    void StartWorker();
    void StopWorker();

    CKestrunPropSht* m_pParentSheet;
    CQtStatusText m_status1Text;
    CQtStatusText m_status2Text;
    CQtProgressBar m_progress;
    CQtParentWnd m_pageWindow;
};
