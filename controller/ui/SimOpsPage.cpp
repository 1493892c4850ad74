/*
 * Builds the page that starts the runs and turns a button click into a filled
 * RunMeasureAnalysisArgs for the property sheet. Clicks on options go through OnOption, which only
 * stores flags in the sheet or its analysis controller; OnButton reads those flags later, when a
 * run is asked for. Run adds the folder, log and progress outputs common to its callers, checks
 * the settings, starts the work and passes the outcome to ShowRunEnd. OnInitDialog has to come
 * after construction and before use, since it sets the sheet pointer that the handlers test.
 * Counts and errors of a run live in the analysis controller, so they must be read or saved before
 * another run starts.
 */
#include "controller/ui/SimOpsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <type_traits>

#include "controller/ui/BrowseForFolder.h"
#include "controller/ui/Controls.h"
#include "controller/ui/WrapButton.h"
#include "controller/ui/DialogCancelDelOp.h"
#include "controller/ui/KestrunPropSht.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

using kes_ui::Make;
using kes_ui::SetChecked;
using kes_ui::Static;

// QString::fromStdString reads the bytes as UTF-8, so text in another encoding would show wrongly.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A number listed here gets two things: the constructor marks its button as reaching the store,
// and OnButton demands an entry selected in each list before it acts. 1001 needs both as well but
// is added by hand in each place. 1041, 1045 and 1023 work without a selection and stay out.
const int kRunButtons[] = {1009, 1010, 1011, 1026, 1027, 1044, 1040, 1042, 1046};
// Controls hidden from users without the expert interface, which leaves them the push buttons
// 1009, 1042 and 1023. Each number must be the object name of an existing child, because
// OnInitDialog uses the result of findChild directly.
const int kExpertControls[] = {1010, 1043, 1011, 1041, 1026, 1027, 1058, 1044, 1050, 1040, 1045, 1046, 1001};

}  // namespace

// Creates the widgets, connects their signals and lays them out. The text, progress and list
// adapters start on null because their widgets do not exist until the body has run; they are
// replaced further down.
CSimOpsPage::CSimOpsPage(CKestrunPropSht* sheet)
    : QWidget(sheet),
      m_pParentSheet(sheet),
      m_totalText(nullptr),
      m_elapsedText(nullptr),
      m_progress(nullptr),
      m_runList(nullptr),
      m_pageWindow(*sheet, this) {
    setWindowTitle("Simulation Operations");
    const struct {
        int id;
        const char* text;
    } buttons[] = {
        {1009, "Create List Of Completed and Missing Runs With Current Selected Options"},
        {1010, "Create Batch File To Simulate All Missing Runs With Current Selected Options"},
        {1011, "Create Batch File To Simulate All Runs w/ Current Selected Options (Overwrite existing results)"},
        {1026, "Create List of Missing Or Outdated Weighted RunIDs w/ Current Selected Options"},
        {1027, "Reweight All Missing or Outdated Weighted RunIDs For Current Selected IDs"},
        {1040, "Copy Database To Dest Dir"},
        {1041, "Run Kes Batch"},
        {1042, "Run Whole Process For Selected IDs (Kes,Weight,LoadShape,CopyFiles)"},
        {1044, "Call Curvato For Selected IDs"},
        {1045, "Generate Multi-PC Unique Selection Ini Files"},
        {1046, "Load Selected IDs To Tresk2008 Database"},
        {1001, "Delete Selected Impacts and Loadshapes Fom Tresk2008 Database"},
        {1023, "Browse Sim Out Dir"},
    };
    // Lets the layout code below pick buttons by number. Indexing a map with an unknown key
    // inserts a null pointer, so the layout loops may use only numbers from the table above.
    std::map<int, QPushButton*> push;
    for (const auto& [id, text] : buttons) {
        push[id] = Make<kes_ui::CWrapButton>(this, id, text);
        // The capture is written id = id because a structured binding cannot be captured by plain
        // name before C++20. It also gives each lambda its own copy, which outlives the loop.
        connect(push[id], &QPushButton::clicked, this, [this, id = id] { OnButton(id); });
    }
    // The main run may search, load, weight into or delete from the store.
    for (int id : kRunButtons) kes_ui::MarkReachesStore(push[id]);
    kes_ui::MarkReachesStore(push[1001]);

    m_deleteBatch = Make<QCheckBox>(this, 1043, "Delete Existing BatchFile, else append");
    m_loadDatabase = Make<QCheckBox>(this, 1049, "Load Mysql DBase While Running Whole Process");
    m_loadOnly = Make<QCheckBox>(this, 1050, "Curvato LoadOnlyMode");
    m_copyOutputDirs = Make<QCheckBox>(this, 1057, "Copy OutputDirs After Processing");
    m_reweightAll = Make<QCheckBox>(this, 1058, "Reweight All Existing Wtd");
    m_copyNewerOnly = Make<QCheckBox>(this, 1014, "Copy Newer Output Files Only");
    for (QCheckBox* box :
         {m_deleteBatch, m_loadDatabase, m_loadOnly, m_copyOutputDirs, m_reweightAll, m_copyNewerOnly}) {
        // Rests on Make using the number as object name, as the findChild calls in OnInitDialog
        // do. A name that is not a number would give 0, which OnOption ignores.
        const int id = box->objectName().toInt();
        // The clicked signal comes from a click and not from setChecked, so presetting a box does
        // not store its flag. InitSimOpsPage therefore sets the sheet's flags separately.
        connect(box, &QCheckBox::clicked, this, [this, id] { OnOption(id); });
    }

    // Radio buttons exclude each other within one parent. With a group box for each pair, choosing
    // 1048 clears 1047 but leaves 1012 and 1013 alone.
    auto* simulateBox = new QGroupBox(this);
    Make<QRadioButton>(simulateBox, 1047, "Simulate Missing and Complete RunIDs, ImpactIDs");
    Make<QRadioButton>(simulateBox, 1048, "Simulate Missing RunIDs,ImpactIDs Only");
    auto* shapesBox = new QGroupBox(this);
    Make<QRadioButton>(shapesBox, 1012, "Interactive and NonInteractive LoadShapes");
    Make<QRadioButton>(shapesBox, 1013, "NonInteractive LoadShapes Only");
    for (QGroupBox* box : {simulateBox, shapesBox}) {
        auto* layout = new QVBoxLayout(box);
        for (QRadioButton* radio : box->findChildren<QRadioButton*>()) {
            layout->addWidget(radio);
            const int id = radio->objectName().toInt();
            connect(radio, &QRadioButton::clicked, this, [this, id] { OnOption(id); });
        }
    }

    auto* timeBox = new QGroupBox("Time/Progress Report", this);
    m_runTotals = Static(timeBox, 1032, "Total Number Of RunIds = 0");
    m_elapsedTime = Static(timeBox, 1036, "Elapsed Time = 0 minutes");
    // Room for the run's summary lines and the whole process's end summary.
    m_runTotals->setMinimumHeight(m_runTotals->fontMetrics().lineSpacing() * 12);
    m_elapsedTime->setMinimumHeight(m_elapsedTime->fontMetrics().lineSpacing() * 5);
    m_progressBar = Make<QProgressBar>(timeBox, 1030);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    auto* timeLayout = new QVBoxLayout(timeBox);
    timeLayout->addWidget(m_runTotals);
    timeLayout->addWidget(m_elapsedTime);
    timeLayout->addWidget(m_progressBar);

    auto* runsBox = new QGroupBox("RunIDs/ImpactIDs Completed", this);
    m_dirList = Make<QTableWidget>(runsBox, 1053);
    m_dirList->verticalHeader()->hide();
    m_dirList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(runsBox))->addWidget(m_dirList);

    auto* dirsBox = new QGroupBox("Data/Copy Directories", this);
    m_outputDirStatic = Static(dirsBox, 1024, "Simulation Output Root Dir = ?");
    m_copyDirStatic = Static(dirsBox, 1054, "Sim File Copy DirRoot = ?");
    m_searchDirStatic = Static(dirsBox, 1055, "Completed Run Search Root Dir = ?");
    m_loadDirStatic = Static(dirsBox, 1056, "Database Load Source Root Dir = ?");
    auto* dirsLayout = new QVBoxLayout(dirsBox);
    // The casts give the list a single element type; with labels and a button mixed, the compiler
    // could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(m_outputDirStatic), static_cast<QWidget*>(push[1023]),
                       static_cast<QWidget*>(m_copyDirStatic), static_cast<QWidget*>(m_searchDirStatic),
                       static_cast<QWidget*>(m_loadDirStatic)})
        dirsLayout->addWidget(w);
    for (QLabel* label : {m_outputDirStatic, m_copyDirStatic, m_searchDirStatic, m_loadDirStatic})
        label->setMinimumHeight(label->fontMetrics().lineSpacing() * 2);

    // The widgets exist now, so the adapters can be bound to them. Run hands out the addresses of
    // these members, so they have to stay in place as long as a run can report.
    m_totalText = CQtStatusText(m_runTotals);
    m_elapsedText = CQtStatusText(m_elapsedTime);
    m_progress = CQtProgressBar(m_progressBar);
    m_runList = CQtRunList(m_dirList);

    // Run buttons in two columns, then the options; the folders below them;
    // the reports on the right. It fits a 1280 x 720 screen.
    auto* grid = new QGridLayout(this);
    // The column layouts are made without a parent. The addLayout calls below pass them to the
    // grid, which then owns them.
    auto* first = new QVBoxLayout;
    for (int id : {1009, 1010, 1011, 1026, 1027, 1042}) first->addWidget(push[id]);
    first->addWidget(m_deleteBatch);
    first->addStretch(1);
    auto* second = new QVBoxLayout;
    for (int id : {1044, 1041, 1046, 1040, 1045, 1001}) second->addWidget(push[id]);
    second->addStretch(1);
    auto* options = new QVBoxLayout;
    options->addWidget(simulateBox);
    options->addWidget(shapesBox);
    for (QCheckBox* box : {m_loadDatabase, m_loadOnly, m_copyOutputDirs, m_copyNewerOnly, m_reweightAll})
        options->addWidget(box);
    options->addStretch(1);
    grid->addLayout(first, 0, 0);
    grid->addLayout(second, 0, 1);
    grid->addLayout(options, 0, 2);
    // The folders sit in row 1 across columns 0 to 2, and the reports take column 3 over both
    // rows. A further column of buttons would mean changing both spans.
    grid->addWidget(dirsBox, 1, 0, 1, 3);
    auto* reports = new QVBoxLayout;
    reports->addWidget(timeBox);
    reports->addWidget(runsBox, 1);
    grid->addLayout(reports, 0, 3, 2, 1);
    // Columns 0 and 1 have no stretch, so spare width is shared 1 to 2 between options and
    // reports: of 300 spare pixels, about 100 go to the options and 200 to the reports.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 2);
}

// Defined in this file because the type behind m_browser is complete here, as its deletion
// requires.
CSimOpsPage::~CSimOpsPage() = default;

// Sets the sheet pointer that the handlers test, runs the one-time set-up, then presets the
// controls and adds their tips. The pointer has to come first, because InitSimOpsPage skips the
// folder texts and default flags without it.
void CSimOpsPage::OnInitDialog() {
    m_pcKestrunPropSht = m_pParentSheet;
    if (!m_pcKestrunPropSht) {
        AfxMessageBox("FATAL FAILURE, Failed to SimOps PropertyPage pointer");
        return;
    }
    if (!m_bInitialized) m_bInitialized = InitSimOpsPage();
    // On the first call these presets agree with the flags InitSimOpsPage has just stored: 1047
    // with m_bSimulateCompleteRuns true, 1012 with m_bInteractiveLoadShapes true, and so on. Box
    // 1058 needs no line, since a new check box is unchecked and m_bReweightAllExisting starts
    // false. A changed default has to be changed in both places.
    SetChecked(findChild<QRadioButton*>("1047"), true);
    SetChecked(findChild<QRadioButton*>("1012"), true);
    SetChecked(m_deleteBatch, true);
    SetChecked(m_loadDatabase, false);
    SetChecked(m_loadOnly, false);
    SetChecked(m_copyOutputDirs, true);
    SetChecked(m_copyNewerOnly, true);

    m_toolTip.SetMaxTipWidth(500);
    m_toolTip.SetDelayTime(1000);
    const auto tip = [this](int id, const char* text) {
        m_toolTip.AddToolForWindow(findChild<QWidget*>(QString::number(id)), text);
    };
    tip(1009,
        "Create List Of Complete and Runs button will put results in files in application "
        "directory\\Tresk\\Processing with Filenames MissingRunIDs.txt, CompleteRunIDs.txt, MissingImpactIDs.txt, "
        "and CompleteImpactIDs.txt \r\n Either local hard drive dir or mysql database will be searched for Missing "
        "and Complete runs depending on radio button setting from Selections Tab");
    tip(1042,
        "The Run Whole Process For Selected IDs button will run the following process steps \r\n1) Create List of "
        "Missing RunIDs and ImpactIDs \r\n 2) Simulate either Missing RunIDs or All RunIDs (depending on radio "
        "buttons) for current listbox selections using Simvra \r\n3) Weight up any residential results requiring "
        "multiple thermostat setpoints simulations to be added to weighted summations \r\n4) Run Curvato to smooth "
        "hourly results and create impacts by subtracting BaseCase results from Measure Results \r\n 5) Copy "
        "simulation results to a backup directory if checkbox is checked\r\n 6) Load results to the mysql "
        "database if the \"Load Mysql Database while running Whole Process \"checkbox is checked \r\n ");
    const char* const kSimulateTip =
        "If the \"Simulate Missing RunIDs,ImpactIDs Only \" radio button is selected only those RunIDs missing in "
        "the searched directories will be simulated \r\nIf the \"Simulate Missing and Complete RunIDs,ImpactIDs\" "
        "radio button is selected then all selected RunIDs will be simulated, whether existing results are "
        "missing or complete, overwriting any older results \r\n ";
    tip(1047, kSimulateTip);
    tip(1048, kSimulateTip);
    tip(1057,
        "If the \"Copy Output Dirs\" check box is checked, All simulation output files will be copied from  "
        "\r\nthe Simulation Output directory tree (set via SimulationOutputRootDir=... line in Kestrun.ini) to "
        "\r\nthe Simlation Output Backup Directory tree(set via DBaseCopyPath=... line in Kestrun.ini), allowing "
        "runs from multiple computers can be combined");
    tip(1014,
        "If the \"Copy Newer Output Files Only \" checkbox is checked only simulation output files that are newer "
        "than those in the backup directory destination \r\n will be copied to the backup directory (preventing "
        "older simulation results from overwriting newer results during directory copying \r\n ");
    const char* const kShapesTip =
        "If the \"Non Interactive Loadshapes Only \" radio button is selected only direct end-use loadshapes will "
        "be created (ie., whole building impacts on heating/cooling loads of reduced lighting energy in building "
        "interiors will be ignored) \r\nIf the \"Interactive and NonInteractive Loadshapes \" radio button is "
        "selected both whole-building loadshapes and  direct end-use loadshapes will be created  \r\n";
    tip(1012, kShapesTip);
    tip(1013, kShapesTip);
    const char* const kOutputDirTip =
        "The Simulation Output Root Directory is the root directory where results files are written (both "
        "Measure and BaseCase runs and Impacts which represent the difference between BaseCase and Measure runs) "
        "\r\nBelow the root dir, subdirectories of results are arranged by building type, climate zone, and "
        "building vintage, like \"C:\\Tresk-DataFiles\\OfL\\w13\\v75\\\"  \r\nClick the \"Browse Sim Out Dir\" "
        "button to review and/or change the Simulation Output Root Dir which is initially set by the "
        "\"SimulationOutputRootDir=...\" line in the Kestrun.ini file  \r\n";
    tip(1023, kOutputDirTip);
    tip(1024, kOutputDirTip);
    m_toolTip.Activate(true);

    // Hiding removes the control but not its flag, so the whole process still reads the hidden
    // options at their stored values, such as m_bReweightAllExisting false.
    if (!m_pcKestrunPropSht->m_analysisController->m_bExpertInterface)
        for (int id : kExpertControls) findChild<QWidget*>(QString::number(id))->hide();
    ShowSelectedRunCount();
}

// Prepares the run table, the folder texts and the sheet's default flags. The result is true even
// when the sheet pointer is null and the second half was skipped, and callers then take the page
// as initialized; they must check the pointer before calling. OnOption and OnButton also call it,
// in case a click comes before the set-up.
bool CSimOpsPage::InitSimOpsPage() {
    m_dirList->setShowGrid(true);
    m_dirList->setColumnCount(5);
    m_dirList->setHorizontalHeaderLabels({"DataType", "Working Dir", "ApplicableRuns", "MissingRuns", "FailedRuns"});
    m_dirList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    const int widths[] = {70, 270, 90, 70, 70};
    // No narrower than its heading; the user can widen a column further.
    for (int c = 0; c < 5; ++c)
        m_dirList->setColumnWidth(c, std::max(widths[c], m_dirList->horizontalHeader()->sectionSizeHint(c)));
    m_dirList->setRowCount(3);
    const char* const rows[] = {"CurrentDir", "PrevDir", "RunningTotal"};
    for (int r = 0; r < 3; ++r) m_runList.SetItemText(r, 0, rows[r]);

    if (m_pcKestrunPropSht) {
        ShowFolders();
        // A disabled box cannot be clicked, so without a database connection OnOption has no way
        // to turn on m_bLoadDatabaseInWholeProcess, which is set to false just below.
        if (!m_pcKestrunPropSht->m_analysisController->m_bConnectToMysqlDBase) {
            findChild<QWidget*>("1046")->setEnabled(false);
            m_loadDatabase->setEnabled(false);
        }
        CKestrunPropSht& sheet = *m_pcKestrunPropSht;
        sheet.m_bSimulateCompleteRuns = true;
        sheet.m_bReweightAllExisting = false;
        sheet.m_bLoadDatabaseInWholeProcess = false;
        sheet.m_bDeleteExistingBatchFile = true;
        sheet.m_bInteractiveLoadShapes = true;
    }
    return true;
}

// Rewrites the four folder labels from the controller's present paths. Other code on this page
// changes single labels itself: 1009 clears the copy folder, 1045 rewrites it, and BrowseSimOutDir
// updates the output folder.
void CSimOpsPage::ShowFolders() {
    const CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    m_outputDirStatic->setText(
        Q(plat::Format(" Simulation Output Root Dir =  %s \n", c.m_strSimulationOutputRootDir.c_str())));
    m_copyDirStatic->setText(
        Q(plat::Format(" Simulation Output File Copy Destination Root Dir =  %s \n", c.m_strDBaseCopyPath.c_str())));
    m_searchDirStatic->setText(
        Q(plat::Format(" Completed Runs Search Root Dir =  %s \n", c.m_strCompletedRunsSearchRootDir.c_str())));
    m_loadDirStatic->setText(
        Q(plat::Format(" Source Root Dir For mysql Database Load =  %s \n", c.m_strMysqlSourceRootDir.c_str())));
}

// Stores the clicked option and starts nothing. The radio buttons need no isChecked, because a
// click always leaves a radio button on; the number alone tells the new value.
void CSimOpsPage::OnOption(int id) {
    if (!m_pcKestrunPropSht) {
        if (id == 1043) AfxMessageBox("Onbutton Called ptr Null");
        return;
    }
    // The set-up must come before the switch, since it resets the sheet's flags. If the first
    // click clears 1043, the set-up stores true and the switch then stores false; in the reverse
    // order the click would be lost.
    if (id == 1043 || id == 1058) {
        if (!m_bInitialized) m_bInitialized = InitSimOpsPage();
    }
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CAnalysisController& c = *sheet.m_analysisController;
    switch (id) {
        case 1043:
            sheet.m_bDeleteExistingBatchFile = m_deleteBatch->isChecked();
            break;
        case 1058:
            sheet.m_bReweightAllExisting = m_reweightAll->isChecked();
            break;
        case 1049:
            sheet.m_bLoadDatabaseInWholeProcess = m_loadDatabase->isChecked();
            break;
        case 1047:
            sheet.m_bSimulateCompleteRuns = true;
            break;
        case 1048:
            sheet.m_bSimulateCompleteRuns = false;
            break;
        case 1012:
            sheet.m_bInteractiveLoadShapes = true;
            break;
        case 1013:
            sheet.m_bInteractiveLoadShapes = false;
            break;
        // This option and the next two are kept on the analysis controller, not on the sheet, so
        // InitSimOpsPage does not reset them.
        case 1050:
            c.m_bLoadOnlyMode = m_loadOnly->isChecked();
            break;
        case 1057:
            c.m_bCopyOutputDirs = m_copyOutputDirs->isChecked();
            break;
        case 1014:
            c.m_bCopyNewerOnly = m_copyNewerOnly->isChecked();
            break;
        default:
            break;
    }
}

// Completes the arguments and performs one run. The caller must have set its flags already,
// because they decide which settings are checked. The arguments point into this page and the
// controller, so they are good for this call and not for keeping. The result is true only if the
// run succeeded, was not cancelled and added no failed simulation; a refusal returns false before
// any work.
bool CSimOpsPage::Run(RunMeasureAnalysisArgs& args, bool mainWindow) {
    CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    args.completedRunsRootDir = c.m_strCompletedRunsSearchRootDir;
    args.log = &c.m_LogFile;
    args.totalText = &m_totalText;
    args.elapsedText = &m_elapsedText;
    args.progressBar = &m_progress;
    args.dirList = &m_runList;
    // 1026, 1027 and 1042 ask for the main window here; the other callers report to the page's
    // own.
    args.window = mainWindow ? &m_pcKestrunPropSht->MainWindowInterface() : &m_pageWindow;
    // A refused run ends with the refusal alone.
    m_bLastRunRefused = true;
    if (c.RefuseWhenUnset(CAnalysisController::SettingsOfRun(args.writeBatch || args.runBatch, args.copyOutputDirs,
                                                             args.loadDatabase, args.callCurvato),
                          "The run"))
        return false;
    m_bLastRunRefused = false;
    // Failures are measured as a difference, so ones counted earlier are not blamed on this run: 3
    // before and 5 after means 2 failed.
    const int failedBefore = c.m_nFailedSimulations;
    const bool ok = m_pcKestrunPropSht->RunMeasureAnalysis(args);
    ShowRunEnd(ok, failedBefore);
    return ok && !m_pcKestrunPropSht->LastRunCancelled() && c.m_nFailedSimulations == failedBefore;
}

// Tells whether each of the eight lists has at least one selected entry, and otherwise names the
// ones that do not. It reads the controller's fields, not the list boxes. A field with no entries
// at all counts as unselected too, because the search then ends where it began.
bool CSimOpsPage::SelectionMakesRuns() {
    const CRunID& ids = m_pcKestrunPropSht->m_analysisController->m_RunID;
    const std::pair<const CNameField*, const char*> lists[] = {
        {&ids.m_cBldgType, "Building Type"}, {&ids.m_cClimateZone, "Climate Zone"},
        {&ids.m_cVintage, "Vintage"},        {&ids.m_cHVAC, "HVAC Type"},
        {&ids.m_cTstat, "Thermostat"},       {&ids.m_cSchedule, "Schedule"},
        {&ids.m_cCase, "Case"},              {&ids.m_cTechID, "Tech ID"},
    };
    // Collects the names with a comma before all but the first: with nothing chosen in Vintage and
    // Case it becomes "Vintage, Case".
    std::string empty;
    for (const auto& [field, name] : lists)
        if (std::find(field->m_abSelected.begin(), field->m_abSelected.end(), true) == field->m_abSelected.end())
            empty += std::string(empty.empty() ? "" : ", ") + name;
    if (empty.empty()) return true;
    // A run over an empty selection would only empty the list files.
    AfxMessageBox("Nothing is selected in the Selections list(s): " + empty +
                  ".\nSelect at least one entry in each list (the empty entry where a list offers one); "
                  "nothing was run and no file was changed.");
    return false;
}

// Corrects the texts the run left behind and reports its errors in a message box. A cancelled run
// is handled first and gets no error message, since its counts are incomplete anyway. failedBefore
// must be the counter's value from before the run.
void CSimOpsPage::ShowRunEnd(bool ok, int failedBefore) {
    const CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    if (m_pcKestrunPropSht->LastRunCancelled()) {
        m_elapsedTime->setText("Cancelled \r\nThe run stopped before its end; its counts above are partial.");
        return;
    }
    const int failed = c.m_nFailedSimulations - failedBefore;
    // All three conditions are needed for silence. If ok is false the message appears even with no
    // failed simulation and no recorded error, and then opens with just "The run had errors."
    if (ok && failed == 0 && c.m_nRunErrors == 0) return;
    QString time = m_elapsedTime->text();
    // The 8 is the length of "Finished", so only that word is replaced and the time after it
    // stays. Any other text is kept whole below a new first line.
    if (time.startsWith("Finished")) time.replace(0, 8, "Finished With Errors");
    else time.prepend("Finished With Errors \r\n");
    m_elapsedTime->setText(time);
    QString totals = m_runTotals->text();
    // Adds the failure count only if the run has not already written such a line, so it does not
    // appear twice.
    if (!totals.contains("Failed Simulation RunIDs"))
        m_runTotals->setText(totals + Q(plat::Format("Number Of Failed Simulation RunIDs = %d \n", failed)));
    std::string message = "The run had errors";
    if (failed > 0) message += plat::Format(": %d simulation runs failed", failed);
    message += ".\n";
    for (const std::string& line : c.m_saRunErrors) message += "\n" + line;
    // The counter can be higher than the number of stored lines: 25 errors with 20 lines end in
    // "... and 5 more". The cast keeps the comparison and the subtraction signed.
    if (c.m_nRunErrors > static_cast<int>(c.m_saRunErrors.size()))
        message += plat::Format("\n... and %d more", c.m_nRunErrors - static_cast<int>(c.m_saRunErrors.size()));
    if (!c.m_strFirstCauseLog.empty())
        message += "\n\nThe cause of the first of them is in the log " + c.m_strFirstCauseLog + " .";
    if (!c.m_LogFile.GetFilePath().empty()) message += "\n\nThe log " + c.m_LogFile.GetFilePath() + " has them all.";
    MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
}

// Adds the state after the whole process to its totals. It calls RunMeasureAnalysis directly and
// not Run, so the recount brings no second settings check and no second error message.
void CSimOpsPage::ShowWholeProcessSummary() {
    CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    // The run found its counts before it simulated; look again without the
    // cancel dialog (a quick walk), keeping its texts.
    const QString time = m_elapsedTime->text();
    const int progress = m_progressBar->value();
    RunMeasureAnalysisArgs recount;
    recount.listRuns = recount.checkImpactIDs = recount.interactiveLoadShapes = true;
    recount.completedRunsRootDir = c.m_strCompletedRunsSearchRootDir;
    recount.log = &c.m_LogFile;
    recount.totalText = &m_totalText;
    recount.dirList = &m_runList;
    recount.window = &m_pcKestrunPropSht->MainWindowInterface();
    // The recount uses the same controller fields as the real run. The errors are copied here and
    // put back afterwards, so that they still describe the process the user started.
    const std::vector<std::string> errors = c.m_saRunErrors;
    const int errorCount = c.m_nRunErrors;
    const std::string causeLog = c.m_strFirstCauseLog;
    m_pcKestrunPropSht->RunMeasureAnalysis(recount);
    c.m_saRunErrors = errors;
    c.m_nRunErrors = errorCount;
    c.m_strFirstCauseLog = causeLog;
    m_elapsedTime->setText(time);
    m_progressBar->setValue(progress);
    // Has to follow the recount, which is where these two counts come from; read earlier, they
    // would describe the state before the simulations.
    std::string summary = plat::Format("Number Of ImpactIDs Complete = %d \n", c.m_nComplete) +
                          plat::Format("Number Of ImpactIDs Missing = %d \n", c.m_nMissing);
    // Without an open store the database lines are left out and the summary ends with the two
    // counts above.
    if (c.m_pGlobal && c.m_pGlobal->m_store) {
        // Counts all rows of a table, not just those of the selected IDs, and gives "?" if the
        // query returns nothing. The name is pasted into the statement, so pass only fixed table
        // names.
        const auto count = [&c](const char* table) {
            std::vector<std::vector<std::string>> rows;
            c.m_pGlobal->m_store->executeSQLStatement(std::string("SELECT COUNT(*) FROM ") + table, rows);
            return rows.empty() || rows[0].empty() ? std::string("?") : rows[0][0];
        };
        summary += "Impacts In Database (annual_sim) = " + count("annual_sim") + " \n" +
                   "Load Shapes In Database (hourly_sim) = " + count("hourly_sim") + " \n" +
                   "Weighted Impacts In Database (annual_wtd) = " + count("annual_wtd") + " \n";
    }
    // Appends to what the recount has just written into the label, so this line must stay after
    // it.
    m_runTotals->setText(m_runTotals->text() + Q(summary));
}

// Shows how many runs the present selection would make, without starting any. The format expects
// long long for both numbers, so the fields of SelectionSize must keep that type.
void CSimOpsPage::ShowSelectedRunCount() {
    if (!m_pcKestrunPropSht) return;  // its set-up shows it
    const CAnalysisController::SelectionSize size = m_pcKestrunPropSht->m_analysisController->SelectedRunCount();
    m_runTotals->setText(Q(plat::Format("Total Number Of RunIDs = %lld \n(the selection, in %lld result folders; "
                                        "not run yet) \n",
                                        size.runIDs, size.folders)));
}

// Drops the collected run lines in any case, and the batch file on disk only on request. 1010 and
// 1011 pass the user's choice, so an unticked 1043 keeps the file for appending; 1026, 1027 and
// 1042 always delete it.
void CSimOpsPage::ClearBatch(bool deleteFile) {
    CBatchFile& batch = m_pcKestrunPropSht->m_analysisController->m_BatchFile;
    batch.ClearRunLines();
    if (deleteFile) batch.DeleteBatchFile();
}

// Works in three stages: leave if there is no sheet, check the selection and settings for the run
// buttons, then fill the arguments for the one clicked. Flags a case does not mention keep the
// defaults of RunMeasureAnalysisArgs.
void CSimOpsPage::OnButton(int id) {
    if (!m_pcKestrunPropSht) {
        if (id == 1009) AfxMessageBox("m_pcKestrunPropSht == NULL,simopspage");
        return;
    }
    // The set-up comes before the cases below because they read flags that it resets.
    if (std::find(std::begin(kRunButtons), std::end(kRunButtons), id) != std::end(kRunButtons) || id == 1001) {
        if (!m_bInitialized) m_bInitialized = InitSimOpsPage();
        // Before anything is cleared or deleted.
        if (!SelectionMakesRuns()) return;
        // These are exactly the numbers whose cases call ClearBatch, and the two must be kept in
        // step. Run checks settings too, but only after ClearBatch; without this earlier check, a
        // missing batch setting would be refused when the old batch was already gone. For 1026 and
        // 1027 this is also the only check of that setting, as they set neither writeBatch nor
        // runBatch.
        const bool clearsBatch = id == 1010 || id == 1011 || id == 1026 || id == 1027 || id == 1042;
        if (m_pcKestrunPropSht->m_analysisController->RefuseWhenUnset(
                CAnalysisController::SettingsOfRun(clearsBatch, false, false, false), "The run"))
            return;
    }
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CAnalysisController& c = *sheet.m_analysisController;
    RunMeasureAnalysisArgs a;
    switch (id) {
        case 1009:
            m_copyDirStatic->clear();
            a.checkImpactIDs = a.interactiveLoadShapes = true;
            // The search target decides the shape of this run: with directories the RunIDs are
            // listed and no cancel dialog appears, with the database only ImpactIDs are checked
            // and the dialog is shown.
            a.listRuns = c.m_bSelectFromDirectoryStructure;
            a.showCancelDialog = !c.m_bSelectFromDirectoryStructure;
            Run(a, false);
            break;
        case 1010:
        case 1011:
            ClearBatch(sheet.m_bDeleteExistingBatchFile);
            a.listRuns = a.writeBatch = a.showCancelDialog = a.interactiveLoadShapes = true;
            // The only difference between the two buttons: 1011 also takes in runs whose results
            // already exist.
            a.includeCompleteRuns = id == 1011;
            a.copyOutputDirs = c.m_bCopyOutputDirs;
            Run(a, false);
            break;
        case 1026:
        case 1027:
            ClearBatch(true);
            a.listRuns = a.checkWeighted = a.showCancelDialog = a.interactiveLoadShapes = true;
            // 1026 stops at the list while 1027 goes on to reweight; the rest of their arguments
            // are the same.
            a.reweight = id == 1027;
            a.includeCompleteRuns = sheet.m_bSimulateCompleteRuns;
            a.copyOutputDirs = c.m_bCopyOutputDirs;
            a.reweightAllExisting = sheet.m_bReweightAllExisting;
            Run(a, true);
            break;
        case 1044: {
            // The wait is cut to 1 for this run alone and put back after it. Run returns here on
            // refusal and failure as well, so keep the two assignments around it and add no early
            // exit between them.
            const int wait = c.m_iMissingFileWaitMs;
            c.m_iMissingFileWaitMs = 1;
            a.checkImpactIDs = a.callCurvato = a.showCancelDialog = true;
            a.includeCompleteRuns = sheet.m_bSimulateCompleteRuns;
            a.copyOutputDirs = c.m_bCopyOutputDirs;
            a.interactiveLoadShapes = sheet.m_bInteractiveLoadShapes;
            Run(a, false);
            c.m_iMissingFileWaitMs = wait;
            break;
        }
        case 1040:
            a.copyOutputDirs = a.showCancelDialog = a.interactiveLoadShapes = true;
            Run(a, false);
            break;
        case 1042:
            ClearBatch(true);
            // Combines the steps that the other buttons start one by one. Copying, loading,
            // reweighting of existing results and the kind of load shapes follow the stored
            // options.
            a.listRuns = a.writeBatch = a.runBatch = a.checkWeighted = a.reweight = true;
            a.checkImpactIDs = a.callCurvato = a.showCancelDialog = true;
            a.includeCompleteRuns = sheet.m_bSimulateCompleteRuns;
            a.copyOutputDirs = c.m_bCopyOutputDirs;
            a.reweightAllExisting = sheet.m_bReweightAllExisting;
            a.loadDatabase = sheet.m_bLoadDatabaseInWholeProcess;
            a.interactiveLoadShapes = sheet.m_bInteractiveLoadShapes;
            Run(a, true);
            // Must directly follow Run, as both tests describe the latest run. A run that finished
            // with errors still gets its summary; a cancelled or refused one does not.
            if (!sheet.LastRunCancelled() && !m_bLastRunRefused) ShowWholeProcessSummary();
            break;
        case 1046:
            a.showCancelDialog = a.loadDatabase = a.interactiveLoadShapes = true;
            Run(a, false);
            break;
        case 1041: {
            // This button runs the batch file as it stands, so it needs the file's path but no
            // selection.
            if (c.RefuseWhenUnset({CAnalysisController::PathSetting::BatchFile}, "Run Kes Batch")) break;
            int failed = 0;
            // Needs its name: an unnamed temporary would be destroyed at the end of this line,
            // before the batch starts. As written, it lasts until the case's closing brace.
            const CKestrunPropSht::CLongOperation operation(sheet);
            c.m_BatchFile.RunBatchFile(c.m_BatchFile.m_strBatchFilePath, &c.m_LogFile, &failed, 1);
            break;
        }
        case 1045:
            m_copyDirStatic->setText(
                Q(plat::Format(" Inside ptr != null,Simulation Output File Copy Destination Root Dir =  \n %s \n",
                               c.m_strDBaseCopyPath.c_str())));
            if (c.RefuseWhenUnset({CAnalysisController::PathSetting::RemoteIniFileDir},
                                  "Generate Multi-PC Unique Selection Ini Files"))
                break;
            c.GenerateWriteSelIniFiles(c.m_strRemoteIniFileDir, "QltSel", 120, c.m_iSelIniFormatType);
            break;
        case 1001:
            DeleteImpacts();
            break;
        case 1023:
            BrowseSimOutDir();
            break;
        default:
            break;
    }
}

// Deletes the selected impacts in three steps: a run that counts them, a dialog that shows the
// count, and a second run that erases once the user accepts. Both runs go through Run, so they
// report on the page like the others.
void CSimOpsPage::DeleteImpacts() {
    CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    const bool searchedDirectories = c.m_bSelectFromDirectoryStructure;
    // Makes the count look in the database whichever radio button is chosen, since that is where
    // the deletion takes place. The setting must hold until the second run is over.
    c.m_bSelectFromDirectoryStructure = false;
    RunMeasureAnalysisArgs count;
    count.checkImpactIDs = count.showCancelDialog = count.interactiveLoadShapes = true;
    Run(count, false);

    CDialogCancelDelOp confirm(this);
    confirm.m_nImpactCount = c.m_nComplete;
    confirm.m_strListFile = c.m_strCompleteImpactIDsFile;
    // Called by hand, after the count and the list file are set and before exec shows the dialog;
    // Qt does not call a method of this name itself.
    confirm.OnInitDialog();
    if (confirm.exec() == QDialog::Accepted) {
        // A fresh set of arguments, so that checkImpactIDs from the count does not carry over into
        // the deletion.
        RunMeasureAnalysisArgs erase;
        erase.showCancelDialog = erase.deleteImpacts = erase.interactiveLoadShapes = true;
        Run(erase, false);
    }
    // Reached whether the user accepts or declines, so the chosen search target comes back either
    // way.
    c.m_bSelectFromDirectoryStructure = searchedDirectories;
}

// Lets the user change the folder for simulation output. The chooser is made on first use and then
// kept, but its starting folder is set anew each time, so it opens at the present path.
void CSimOpsPage::BrowseSimOutDir() {
    if (!m_browser) m_browser = std::make_unique<CSBDestination>(m_pcKestrunPropSht->ScriptedChoosers(), this);
    m_browser->SetBrowseFlags(5);
    m_browser->SetTitleText("Select Simulation Output Root Directory Location");
    CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    m_browser->SetInitialSelection(c.m_strSimulationOutputRootDir);
    // Leaving without a choice keeps both the path and its label.
    if (!m_browser->BrowseForFolder()) return;
    // Changes the path in memory and writes no settings file here. The folder searched for
    // completed runs is a separate field and does not move along.
    c.m_strSimulationOutputRootDir = m_browser->GetChosenFolder();
    m_outputDirStatic->setText(
        Q(plat::Format(" Simulation Output Root Dir =  %s \n", c.m_strSimulationOutputRootDir.c_str())));
}
