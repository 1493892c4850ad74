#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "controller/ui/MyToolTipCtrl.h"
#include "controller/ui/WindowAdapters.h"

class CKestrunPropSht;
class CSBDestination;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
struct RunMeasureAnalysisArgs;

// "Simulation Operations": the steps of the main run for the selected run
// IDs, each button one call of the main run with its step flags.
class CSimOpsPage : public QWidget {
    Q_OBJECT
public:
    explicit CSimOpsPage(CKestrunPropSht* sheet);
    ~CSimOpsPage() override;

    void OnInitDialog();
    // Static 1032 before a start: how many RunIDs and result folders the
    // selection makes.
    void ShowSelectedRunCount();
    // The one-time set-up: the run list's columns and rows, the folder
    // statics, the database controls and the sheet's option flags.
    bool InitSimOpsPage();

    // Buttons by id (1009, 1010, 1011, 1026, 1027, 1044, 1040, 1042, 1046,
    // 1041, 1045, 1001, 1023) and option controls.
    void OnButton(int id);
    void OnOption(int id);

    // The page's window interfaces, handed to every run as arguments 13 to 17.
    CStatusText& TotalText() { return m_totalText; }
    CStatusText& ElapsedText() { return m_elapsedText; }
    CProgressBar& ProgressBar() { return m_progress; }
    CRunList& RunList() { return m_runList; }
    CParentWnd& PageWindow() { return m_pageWindow; }

    CMyToolTipCtrl m_toolTip;
    QLabel* m_runTotals;          // 1032
    QLabel* m_elapsedTime;        // 1036
    QProgressBar* m_progressBar;  // 1030
    QTableWidget* m_dirList;      // 1053
    QCheckBox* m_deleteBatch;     // 1043
    QLabel* m_copyDirStatic;      // 1054
    QLabel* m_searchDirStatic;    // 1055
    QLabel* m_loadDirStatic;      // 1056
    QCheckBox* m_reweightAll;     // 1058
    QCheckBox* m_loadOnly;        // 1050
    QCheckBox* m_copyOutputDirs;  // 1057
    QCheckBox* m_loadDatabase;    // 1049
    QCheckBox* m_copyNewerOnly;   // 1014
    QLabel* m_outputDirStatic;    // 1024
    bool m_bInitialized = false;
    CKestrunPropSht* m_pcKestrunPropSht = nullptr;

private:
    // One main run; false when it was cancelled or had errors.
    bool Run(RunMeasureAnalysisArgs& args, bool mainWindow);
    // Refuses (with a message) a run that has no entry selected in a list.
    bool SelectionMakesRuns();
    // How the run ended, where the run's own texts leave it unsaid.
    void ShowRunEnd(bool ok, int failedBefore);
    // After the whole process: the counts found again and what the store holds.
    void ShowWholeProcessSummary();
    void ClearBatch(bool deleteFile);
    void DeleteImpacts();
    void BrowseSimOutDir();
    void ShowFolders();

    CKestrunPropSht* m_pParentSheet;
    CQtStatusText m_totalText;
    CQtStatusText m_elapsedText;
    CQtProgressBar m_progress;
    CQtRunList m_runList;
    CQtParentWnd m_pageWindow;
    std::unique_ptr<CSBDestination> m_browser;
    bool m_bLastRunRefused = false;  // for want of a setting
};
