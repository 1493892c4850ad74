#pragma once
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <cstdint>
#include <string>
#include <vector>

#include "browser/core/PgConnection.h"
#include "browser/core/SshTunnel.h"
#include "browser/ui/Environment.h"
#include "browser/ui/HelpViewer.h"

// The status bar; a double-click anywhere on it asks for a new log-in.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    QLabel* Panels[6];
    QString Panel(int i) const { return Panels[i]->text(); }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The main window of MirvaneViewer.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    explicit TForm1(mirvane::BrowserEnvironment env, QWidget* parent = nullptr);
    ~TForm1() override;  // FormDestroy

    // Start-up (runs from the constructor).
    void FormCreate();
    // False when a "Port" that is not a number stopped it before any connection.
    bool LogInToDB(bool Startup, std::string& Msg);
    bool CheckConnection();
    void StatusBar1DblClick();
    void AWS_treskmirvaneConnectionLost();
    bool CheckProgramVersion(std::string& Msg);
    void btnGetUpdateClick(QPushButton* button);
    void LoadHelpScreens();
    void LoadOfflineHelp();
    void infoMirvaneClick();
    void SetColors();
    void btnLightBackgroundClick();
    void btnDarkBackgroundClick();
    void btnMenuColorClick();
    void btnDefaultColorsClick();
    void btnSQLpanelClick();
    void PageControl2Resize();
    void lblHeaderMainMouseEnter();
    void lblHeaderMainMouseLeave();
    // The page-change handling of the main page control.
    void PageControl1Change();
    // Appends statements to the "Latest SQL statement used:" memo.
    void ShowSql(const std::string& sql);

    // State the Parts name.
    mirvane::PgConnection AWS_treskmirvane;
    mirvane::SshTunnel TreskSSH;
    bool UseSSH = true;
    bool RememberPassword = false;
    std::string SavedUser;
    std::string SavedPassword;
    int DesiredUserStatus = 99;
    int UserLevel = 1;
    std::string IniFileName;
    std::uint32_t LightColor = 0, DarkColor = 0, MenuColor = 0;
    static constexpr std::uint32_t DefaultLightColor = 0xFCF7F4;
    static constexpr std::uint32_t DefaultDarkColor = 0xF2E4D7;
    static constexpr std::uint32_t DefaultMenuColor = 0xF0F0F0;
    std::string UpdateURL;

    // Controls.
    QWidget* panHeader;
    QLabel* lblHeaderMain;
    QPushButton* btnGetUpdate;
    QToolButton* infoMirvane;
    QTabWidget* PageControl1;
    QWidget* TabIntro;
    QWidget* TabMeasImp;
    QWidget* TabAddMeas;
    QWidget* TabWeights;
    QWidget* TabMeasures;
    QWidget* TabImpacts;
    QWidget* TabTech;
    QWidget* TabClass;
    QWidget* TabSupport;
    QTabWidget* PageControl2;
    QTabWidget* PageControl3;
    HelpViewer* HTMLIntro;
    QWidget* panBrowse;
    QWidget* panMeasures;
    QWidget* panEnergyImp;
    QWidget* panTechnologies;
    QWidget* panDownload;
    QWidget* panAbout;
    QWidget* panIssues;
    QGroupBox* gbColors;
    QLineEdit* edDownloadLink;
    QPushButton* btnGetIt;
    QPushButton* btnSQLpanel;
    QWidget* panSQL;
    QPlainTextEdit* memSQL;
    QPushButton* btnNewMsr;
    QComboBox* cbDefIOU;
    TStatusBar* StatusBar1;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    QWidget* AddPage(const char* name, const char* caption);
    void StartupLine(const std::string& line);
    void ReadSettings();
    void ApplyColor(const char* name, std::uint32_t color);
    void ChooseColor(std::uint32_t& color, const char* role);
    // Placeholders the later views fill.
    void BuildSupportPanels() {}
    void OpenEditableSupportTable() {}

    mirvane::BrowserEnvironment env_;
    int sqlStoredSize_ = 200;
    std::vector<HelpViewer*> helpViewers_;
};
