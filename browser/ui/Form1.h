#pragma once
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/core/CsvExport.h"
#include "browser/core/PgConnection.h"
#include "browser/core/SshTunnel.h"
#include "browser/core/SupportTables.h"
#include "browser/ui/ClassPage.h"
#include "browser/ui/DataGrid.h"
#include "browser/ui/Environment.h"
#include "browser/ui/GridFilters.h"
#include "browser/ui/HelpViewer.h"
#include "browser/ui/ImpactsPage.h"
#include "browser/ui/MeasuresPage.h"
#include "browser/ui/PageHost.h"
#include "browser/ui/SupportPage.h"
#include "browser/ui/TechPage.h"

// The status bar; a double-click anywhere on it asks for a new log-in.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    QLabel* Panels[6];
    QString Panel(int i) const { return Panels[i]->text(); }

signals:
    void doubleClicked();
    void mouseLeft();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The main window of MirvaneViewer.
class TForm1 : public QMainWindow, public TPageHost {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    explicit TForm1(mirvane::BrowserEnvironment env, QWidget* parent = nullptr);
    ~TForm1() override;  // FormDestroy

    // Start-up (runs from the constructor).
    void FormCreate();
    // False when a "Port" that is not a number stopped it before any connection.
    bool LogInToDB(bool Startup, std::string& Msg);
    bool CheckConnection() override;
    mirvane::PgConnection& Connection() override { return AWS_treskmirvane; }
    TGridFilters& Filters() override { return *filters_; }
    void StatusBar1DblClick();
    // Closes every query of the views and empties what they showed.
    void CloseQueries();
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
    // The definition panel below the measure list takes what its shown parts
    // need; the list takes the rest.
    void ArrangeMeasurePanels() { MeasuresPage->ArrangeMeasurePanels(); }
    // The page-change handling of the main page control.
    void PageControl1Change();
    // Replaces the "Latest SQL statement used:" memo with these lines.
    void ShowSql(const std::vector<std::string>& lines) override;

    // Page switching, screen tips and the shared view helpers.
    void LoadScreenTips();
    void StatusBar1MouseLeave();
    void ShowTips() override;
    void SetScreenTips(int first, int last) override {
        FirstTip = first;
        LastTip = last;
    }
    int CurrentUserLevel() const override { return UserLevel; }
    QWidget* CurrentPage() const override { return PageControl1->currentWidget(); }
    bool ShowWaitMessage(const std::string& text) override;
    // runEvents false: the caller runs the event loop itself between steps.
    void UpdateWaitMessage(const std::string& text, bool runEvents = true) override;
    bool HideWaitMessage() override;
    // The column filters of TGridFilters, under the window's names.
    static int FindGridColumn(const TDBGrid* grid, const std::string& fieldName) {
        return TGridFilters::FindGridColumn(grid, fieldName);
    }
    void FillColumnPickLists(TDBGrid* grid, int first, int last) { filters_->FillColumnPickLists(grid, first, last); }
    void StretchGridColumn(TDBGrid* grid, const QString& caption, int minWidth) {
        TGridFilters::StretchGridColumn(grid, caption, minWidth);
    }
    void ShowTableLoadError(const std::string& message, const std::string& code, const std::string& detail) override;

    std::optional<QString> PickColumnValue(TDBGrid* grid, int column) {
        return filters_->PickColumnValue(grid, column);
    }
    std::string ApplyColumnFilters(TDBGrid* grid, int first, bool firstValueOnly, int last) {
        return filters_->ApplyColumnFilters(grid, first, firstValueOnly, last);
    }

    // Measures view: the page, and its handlers under the window's names.
    TMeasuresPage* MeasuresPage = nullptr;
    static std::vector<std::string> MeasureListSql(int userLevel);
    void OpenMeasureList() { MeasuresPage->OpenMeasureList(); }
    // Throws PgError.
    void ReopenMeasureList() { MeasuresPage->ReopenMeasureList(); }
    void GetTechScaleBasis(const std::string& name, std::string& basisType, std::string& basisValue) {
        MeasuresPage->GetTechScaleBasis(name, basisType, basisValue);
    }
    void ApplyMeasureFilters() { MeasuresPage->ApplyMeasureFilters(); }
    void ResetMeasureFilters() { MeasuresPage->ResetMeasureFilters(); }
    void btnResetClick() { MeasuresPage->btnResetClick(); }
    void lblMeasSearchDblClick() { MeasuresPage->lblMeasSearchDblClick(); }
    void dbG_MeasListTitleClick(int column) { MeasuresPage->dbG_MeasListTitleClick(column); }
    void imgShowMeasTreeClick() { MeasuresPage->imgShowMeasTreeClick(); }
    void spdMoreClick() { MeasuresPage->spdMoreClick(); }
    void spdLessClick() { MeasuresPage->spdLessClick(); }
    void ReloadTable1Click(TDBGrid* grid);
    void UpdateMeasureCount() { MeasuresPage->UpdateMeasureCount(); }
    void BuildMeasureTree(bool byTechnology) { MeasuresPage->BuildMeasureTree(byTechnology); }
    void SelectMeasureTreeNode(bool filter) { MeasuresPage->SelectMeasureTreeNode(filter); }
    void TreeMeasListDblClick() { MeasuresPage->TreeMeasListDblClick(); }
    bool NarrowMeasureColumn(const std::string& field, const std::string& value) {
        return MeasuresPage->NarrowMeasureColumn(field, value);
    }
    QLineEdit* Defn(const std::string& name) const { return MeasuresPage->Defn(name); }

    // Classification trees: the page, and its handlers under the window's names.
    TClassPage* ClassPage = nullptr;
    using Sender = TClassPage::Sender;
    void BuildClassPage();
    void PageControl3Change() { ClassPage->PageControl3Change(); }
    void ReGrowTree() { ClassPage->ReGrowTree(); }
    void TreeSearch(QTreeWidget* tree, const QString& text) { ClassPage->TreeSearch(tree, text); }
    static QTreeWidgetItem* FindBranchLeaf(QTreeWidget* tree, const QString& branch, const QString& leaf) {
        return TClassPage::FindBranchLeaf(tree, branch, leaf);
    }
    void miFindMeasuresClick(Sender sender) { ClassPage->miFindMeasuresClick(sender); }
    void miUseFindMeasuresClick(Sender sender) { ClassPage->miUseFindMeasuresClick(sender); }
    void miViewTechsClick() { ClassPage->miViewTechsClick(); }
    void ShowFoundMeasures();
    static int NodeIndex(const QTreeWidgetItem* node) { return TClassPage::NodeIndex(node); }
    static bool NodeIsBranch(const QTreeWidgetItem* node) { return TClassPage::NodeIsBranch(node); }

    // Technologies view: the page, and its handlers under the window's names.
    TTechPage* TechPage = nullptr;
    void BuildTechPage();
    // Throws PgError.
    void btnLoadTechsClick() { TechPage->btnLoadTechsClick(); }
    bool TechsLoaded() const { return TechPage->TechsLoaded(); }
    static std::string MakeColumnAlias(const std::string& code);
    void dbg_TechnologiesTitleClick(int column) { TechPage->dbg_TechnologiesTitleClick(column); }
    void ResetTechnologyFilters() { TechPage->ResetTechnologyFilters(); }
    void dbg_TechnologiesDblClick() { TechPage->dbg_TechnologiesDblClick(); }
    void TechTree2DblClick();
    // Lists the measures whose technologies are among the names.
    void ShowMeasuresUsing(const std::vector<std::string>& techNames);

    // Energy impacts.
    void BuildImpactsPage();
    void LoadEnergyImpacts(bool FillOptions, const std::string& IOU, const std::string& Prefix, bool ShowImpactsTab);
    // LoadEnergyImpacts without the connection check, for a caller that has
    // checked already. ServerLost only comes within a group download, where
    // the server error is left to the caller.
    enum class ImpactLoad { NotLoaded, Loaded, ServerLost };
    ImpactLoad LoadShownMeasureImpacts(bool FillOptions, const std::string& IOU, const std::string& Prefix,
                                       bool ShowImpactsTab);
    using ImpactGroupRun = TImpactsPage::ImpactGroupRun;
    // The part of LoadShownMeasureImpacts that may refuse, leaving the header on a new measure.
    ImpactLoad LoadImpactRows(bool FillOptions, const std::string& IOU, const std::string& Prefix, bool ShowImpactsTab);
    void ShowImpactsPage();
    void ShowHeldImpactView(ImpactGroupRun& run);
    // The impact statement for the measure shown and its parameters; false
    // (with the message shown) when it cannot be built.
    bool BuildImpactSql(const std::string& T, const std::string& IOU, std::vector<std::string>& lines,
                        mirvane::PgParams& params);
    void spdViewMeasFromEnClick();
    void SetImpactTips();
    // The page, and its handlers under the window's names.
    TImpactsPage* ImpactsPage = nullptr;
    void SetEnText(const char* edit, const QString& text) { ImpactsPage->SetEnText(edit, text); }
    void ClearImpactView() { ImpactsPage->ClearImpactView(); }
    void dbG_EnImpTitleClick(int column) { ImpactsPage->dbG_EnImpTitleClick(column); }
    void ImpactFilterChange() { ImpactsPage->ImpactFilterChange(); }
    void ResetImpactFilters() { ImpactsPage->ResetImpactFilters(); }
    void panEnFiltDblClick() { ImpactsPage->panEnFiltDblClick(); }
    bool ChartOpen() const { return ImpactsPage->ChartOpen(); }
    void RaiseChart() { ImpactsPage->RaiseChart(); }
    void spdGraphClick() { ImpactsPage->spdGraphClick(); }
    void spdEnLessClick() { ImpactsPage->spdEnLessClick(); }
    QLineEdit* EnDefn(const std::string& name) const { return ImpactsPage->EnDefn(name); }
    // Support tables: the page, and its handlers under the window's names.
    TSupportPage* SupportPage = nullptr;
    void BuildSupportPage();
    void BuildSupportPanels() { SupportPage->BuildSupportPanels(); }
    void OpenEditableSupportTable() { SupportPage->OpenEditableSupportTable(); }
    void LoadSupportTable(const std::string& label, const mirvane::SupportSearch& filter = {}) {
        SupportPage->LoadSupportTable(label, filter);
    }
    void btnSupportSearchClick() { SupportPage->btnSupportSearchClick(); }
    TCategoryPanel* FindCategoryPanel(const std::string& name) const { return SupportPage->FindCategoryPanel(name); }

    // Grid CSV export and measure import (CsvTransfer.cpp).
    void BuildTransferControls();
    // The grid pop-up menu on a grid.
    void AddGridPopupMenu(TDBGrid* grid);
    // "Download Table as CSV" for the grid the menu was opened on.
    void popDownloadClick(TDBGrid* grid);
    bool AskCsvFileName(bool append, std::string& fileName);
    // Where the save chooser opens: the folder last saved to, else the user's documents.
    std::string CsvFolder() const;
    // Tells in the status bar that a file was saved.
    void CsvSaved(const std::string& fileName);
    static constexpr int kSavedMessageMs = 10000;
    std::string LastCsvFolder;
    mirvane::CsvOrigin CsvOriginNow() const;
    void sbCreateMeasureClick();
    void ImportMeasuresCsv(mirvane::Dataset& query, std::string& fileName, std::string& report);
    void btnDownTechTypesClick();
    void cbExtendedInfoClick();
    void btnDownGroupImpClick();
    void DownloadGroupImpacts();
    QMenu* GridPopupMenu;
    TDBGrid* PopupGrid = nullptr;  // the grid the menu was last opened on
    QPushButton* sbCreateMeasure;

    std::vector<std::string> ScreenTips;
    int FirstTip = 0, LastTip = 0, CurrentTip = 0;
    std::vector<std::string> WaitHistory;  // every text the wait window was given
    QWidget* WaitWindow = nullptr;
    QLabel* WaitLabel = nullptr;
    std::chrono::steady_clock::time_point WaitShownAt;  // when the wait window last painted a text

    bool ImpactsLoaded() const { return ImpactsPage->ImpactsLoaded(); }

    // The connection, and the state of the log-in, the settings and the colours.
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
    // Shrinks the window (and its minimum) to the screen's work area and
    // keeps a saved position on it.
    void FitToWorkArea(const QRect& area);
    void ApplyColor(const char* name, std::uint32_t color);
    void ChooseColor(std::uint32_t& color, const char* role);

    mirvane::BrowserEnvironment env_;
    std::unique_ptr<TGridFilters> filters_;
    int sqlStoredSize_ = 200;
};
