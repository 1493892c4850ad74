/*
 * Builds the weighting page and turns its button and check box clicks into calls on the sheet's
 * weighter. The constructor makes and wires the controls, and OnInitDialog must then run before
 * any click has an effect. OnCheck stores options in the sheet and the weighter, and OnButton
 * starts the operation that reads them. The operations run on the GUI thread and write to the
 * shared status labels and progress bar through the adapters. Starting the worker takes another
 * path: it hands over the database connection and holds back the controls that need it.
 */
#include "controller/ui/WtImpactsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "controller/identifiers/CompositeMeasure.h"
#include "controller/ui/Controls.h"
#include "controller/ui/WrapButton.h"
#include "controller/ui/KestrunPropSht.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

using kes_ui::Make;
using kes_ui::SetChecked;
using kes_ui::Static;

// Hidden by OnInitDialog when the expert interface is off. Both lists are looked up by object name
// and the result is used at once, so each id must belong to a control that the constructor makes;
// a wrong id would give a null pointer.
const int kExpertControls[] = {1021, 1019, 1020, 1023, 1017, 1010, 1031, 1032, 1022, 1033, 1037, 1035, 1018};
// Disabled by OnInitDialog when there is no database connection. Of these, 1015 is the one that
// stays visible without the expert interface.
const int kDatabaseButtons[] = {1015, 1019, 1020, 1018, 1033};

}  // namespace

// The text and progress adapters start on null because their widgets are made in the body; they
// are replaced there once the widgets exist. The window adapter needs only this page, so it is
// complete from the start.
CWtImpactsPage::CWtImpactsPage(CKestrunPropSht* sheet)
    : QWidget(sheet),
      m_terminateDlg(nullptr),
      m_pParentSheet(sheet),
      m_status1Text(nullptr),
      m_status2Text(nullptr),
      m_progress(nullptr),
      m_pageWindow(*sheet, this) {
    setWindowTitle("Weight Impacts");
    // Makes a button and wires it in one step, so each button made this way needs its id handled
    // in OnButton. The id is captured by value because the connection outlives this call.
    const auto button = [this](QWidget* parent, int id, const char* text) {
        auto* b = Make<kes_ui::CWrapButton>(parent, id, text);
        connect(b, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        return b;
    };
    // The clicked signal comes from the user's clicks and not from setChecked, so a state set by
    // code doesn't pass through OnCheck.
    const auto check = [this](QWidget* parent, int id, const char* text) {
        auto* box = Make<QCheckBox>(parent, id, text);
        connect(box, &QCheckBox::clicked, this, [this, id] { OnCheck(id); });
        return box;
    };

    auto* existing = new QGroupBox("Create Existing Vintage Tresk2008 Impact and Loadshape Records", this);
    m_createAll = button(existing, 1015, "Create All IOU-Weighted And Existing Vintages");
    m_arrayModeCZ = button(existing, 1019,
                           "ArrayMode,Create Existing Vintage for each Bldg/CZ/Measure Impact within an IOU Territory "
                           "and CZ using IOU-specific weights, e.g. OfS-w05-vPGx-...");
    m_arrayModeIOU = button(existing, 1020,
                            "ArrayMode,Create Existing Vintage for IOU territory by Bldg/Measure Impact using "
                            "IOU-specific weights, e.g. OfS-wPGE-vEx-...");
    m_onlyOutdatedCAWide = check(existing, 1006, "Only Update Outdated Existing Vintage CA-Wide Weighted ImpactIDs");
    m_onlyOutdatedIOU = check(existing, 1008, "Only Update Outdated Existing Vintage IOU-Specific  Weighted ImpactIDs");
    m_onlyOutdatedIOUCZ = check(existing, 1009,
                                "Only Update Outdated Existing Vintage  IOU+CZ-Specific Weighted ImpactIDs");
    QCheckBox* duringCreateAll = check(existing, 1016,
                                       "Only Update Outdated Existing Vintage, During Create All Existing Vintages");
    auto* existingLayout = new QVBoxLayout(existing);
    for (QWidget* w : std::vector<QWidget*>{m_createAll, m_arrayModeCZ, m_arrayModeIOU, m_onlyOutdatedCAWide,
                                            m_onlyOutdatedIOU, m_onlyOutdatedIOUCZ, duringCreateAll})
        existingLayout->addWidget(w);
    existingLayout->addStretch(1);
    // Hidden and not left out, so that the member pointers stay valid for OnCheck. The territory
    // group below is treated the same way, and OnInitDialog still ticks its boxes.
    for (QWidget* hidden :
         std::vector<QWidget*>{m_onlyOutdatedCAWide, m_onlyOutdatedIOU, m_onlyOutdatedIOUCZ, duringCreateAll})
        hidden->hide();

    auto* territories = new QGroupBox("IOU Territories To Weight", this);
    m_pge = check(territories, 1011, "Pacific Gas Electric");
    m_sce = check(territories, 1012, "Southern Cal Edison");
    m_sdge = check(territories, 1013, "San Diego Gas Elec");
    m_scg = check(territories, 1014, "Southern Cal Gas");
    auto* territoryLayout = new QVBoxLayout(territories);
    for (QCheckBox* box : {m_pge, m_sce, m_sdge, m_scg}) territoryLayout->addWidget(box);
    territories->hide();

    auto* composites = Make<QGroupBox>(this, 1032, "Create Composite Measures");
    m_compositeButton = button(composites, 1010, "Create Composite Measure From Selected .csv File");
    QLabel* fileLabel = Static(composites, 1031, "Enter or Browse Composite Measure .csv Filename");
    m_compositeFile = Make<QLineEdit>(composites, 1021);
    QPushButton* browse = button(composites, 1022, "Browse For CompMeas .csv File");
    auto* compositeLayout = new QVBoxLayout(composites);
    for (QWidget* w : std::vector<QWidget*>{m_compositeButton, fileLabel, m_compositeFile, browse})
        compositeLayout->addWidget(w);

    QPushButton* techIDUnits = button(this, 1018,
                                      "Generate Normalizing Units With Update Method and Update BaseTechDescs");
    QPushButton* impFieldUnits = button(this, 1033, "Gen NrmUnits Mysql");
    QPushButton* testWeighting = button(this, 1017, "Test New Weighting");
    QPushButton* compact = button(this, 1023, "Create Compact Measure Format Records From Tresk2008 Records");
    m_startWorker = button(this, 1037, "Strt Wrkr Thrd");
    m_killWorker = button(this, 1035, "Kill Wrkr Thrd");
    // Shown by StartWorker and hidden again by StopWorker, so it is on view only between a start
    // and a stop request.
    m_killWorker->hide();

    m_status1 = Static(this, 1003, "Not Started");
    m_status2 = Static(this, 1004, "Not Started");
    m_progressBar = Make<QProgressBar>(this, 1002);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    // These two are made without the button helper, so they have no connection to OnButton.
    for (auto [id, text] : {std::pair{1, "OK"}, std::pair{2, "Cancel"}}) Make<kes_ui::CWrapButton>(this, id, text)->hide();

    // Every control that reaches the store, so that none runs while the worker holds the connection.
    for (QWidget* w : std::vector<QWidget*>{m_createAll, m_arrayModeCZ, m_arrayModeIOU, m_compositeButton, techIDUnits,
                                            impFieldUnits, testWeighting, compact, m_startWorker})
        kes_ui::MarkReachesStore(w);

    // The operations receive the addresses of these members, so they must refer to the real
    // widgets before the first button press.
    m_status1Text = CQtStatusText(m_status1);
    m_status2Text = CQtStatusText(m_status2);
    m_progress = CQtProgressBar(m_progressBar);

    // The left column holds the existing-vintage group over three rows, beside the composites, the
    // tool buttons and the status report, with the territories below it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(existing, 0, 0, 3, 1);
    grid->addWidget(territories, 3, 0);
    grid->addWidget(composites, 0, 1);
    auto* tools = new QVBoxLayout;
    for (QWidget* w :
         std::vector<QWidget*>{techIDUnits, impFieldUnits, testWeighting, compact, m_startWorker, m_killWorker})
        tools->addWidget(w);
    grid->addLayout(tools, 1, 1);
    auto* report = new QVBoxLayout;
    for (QWidget* w : std::vector<QWidget*>{m_status1, m_status2, m_progressBar}) report->addWidget(w);
    grid->addLayout(report, 2, 1);
    // Row 4 is empty and takes the spare height, which keeps the groups together at the top of a
    // tall window.
    grid->setRowStretch(4, 1);
}

CWtImpactsPage::~CWtImpactsPage() = default;

// Sets the sheet pointer that OnButton and OnCheck test first. Until this has run the pointer is
// null and both return without doing anything.
bool CWtImpactsPage::OnInitDialog() {
    m_pcKestrunPropSht = m_pParentSheet;
    if (!m_pcKestrunPropSht) {
        AfxMessageBox("FATAL FAILURE. Failed to get WtImpactsPage PropertySheet pointer");
        return false;
    }
    for (QCheckBox* box : {m_pge, m_sce, m_sdge, m_scg}) SetChecked(box, true);
    const CAnalysisController& controller = *m_pcKestrunPropSht->m_analysisController;
    // Without a connection a null CGlobal is accepted and only the database buttons are disabled.
    // With a connection the weighter needs the pointer, so null ends the set-up with false.
    if (!controller.m_bConnectToMysqlDBase) {
        for (int id : kDatabaseButtons) findChild<QWidget*>(QString::number(id))->setEnabled(false);
    } else if (controller.m_pGlobal) {
        m_pcKestrunPropSht->m_weighter.SetGlobalPtr(controller.m_pGlobal);
    } else {
        AfxMessageBox("Fatal Error, Tried To use NULL pointer to Tresk2008 Database");
        return false;
    }
    if (!controller.m_bExpertInterface)
        for (int id : kExpertControls) findChild<QWidget*>(QString::number(id))->hide();
    return true;
}

bool CWtImpactsPage::EnableWeightingButtons(bool enable) {
    for (QPushButton* b : {m_createAll, m_arrayModeCZ, m_arrayModeIOU}) b->setEnabled(enable);
    return true;
}

// Only records choices; no weighting starts here. The outdated flags go to the sheet and are
// passed on by the later operations, while the territories change the utility selection of the
// weighter's own run ID.
void CWtImpactsPage::OnCheck(int id) {
    if (!m_pcKestrunPropSht) return;
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CRunID& vocabulary = sheet.m_weighter.m_RunID;
    // Brings one utility value in line with its box. Unticking 1012, for example, deselects value
    // 1, and ticking it again selects that value.
    const auto territory = [&](QCheckBox* box, int value) {
        if (box->isChecked())
            vocabulary.SelectValue(vocabulary.m_cUtility, value);
        else
            vocabulary.DeselectValue(vocabulary.m_cUtility, value);
    };
    switch (id) {
        case 1006:
            sheet.m_bOnlyOutdatedCAWide = m_onlyOutdatedCAWide->isChecked();
            break;
        case 1008:
            sheet.m_bOnlyOutdatedIOU = m_onlyOutdatedIOU->isChecked();
            break;
        case 1009:
            sheet.m_bOnlyOutdatedIOUCZ = m_onlyOutdatedIOUCZ->isChecked();
            break;
        case 1011:
            territory(m_pge, 0);
            break;
        case 1012:
            territory(m_sce, 1);
            break;
        case 1013:
            territory(m_sdge, 2);
            break;
        case 1014:
            territory(m_scg, 3);
            break;
        default:
            break;  // 1016 does nothing
    }
}

// Weights by climate zone for the button 1019. Button 1015 makes the same weighter call directly,
// because it must go on without a message when this one fails.
void CWtImpactsPage::AddCZModeArrayWeights() {
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CWeightImpacts& w = sheet.m_weighter;
    // One call covers five modes: the plain vintage mode and one for each of the four utilities.
    std::vector<enumVintageMode> modes = {eVintageModeVintage, eVintageModePGE, eVintageModeSCE, eVintageModeSDGE,
                                          eVintageModeSCG};
    if (!w.AddCZModeArrayWeightsToDbase(sheet.m_analysisController->m_RunID, w.m_errorLogFile, modes, &m_status1Text,
                                        &m_status2Text, &m_progress, &m_pageWindow, true, sheet.m_bOnlyOutdatedIOUCZ))
        AfxMessageBox("AddCZModeArrayWeightsToDbase Had Errors");
}

// Weights by territory for the button 1020. It passes the IOU outdated flag, where the
// climate-zone weighting passes the IOU+CZ one, so the two options work independently.
void CWtImpactsPage::AddIOUTerrWeightsArrayMode() {
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CWeightImpacts& w = sheet.m_weighter;
    if (!w.AddIOUTerrWeightsToDbaseArrayMode(&sheet.m_analysisController->m_RunID, &w.m_errorLogFile, &m_status1Text,
                                             &m_status2Text, &m_progress, &m_pageWindow, true,
                                             sheet.m_bOnlyOutdatedIOU))
        AfxMessageBox("AddIOUTerrWeightsToDbaseArrayMode Had Errors");
}

// Works in two rounds over the same two tables: first the normalizing units, then the base case
// descriptions. The argument chooses only where the units come from, the impact fields or the
// technology IDs; the second round is the same for both.
void CWtImpactsPage::NormalizingUnitsAndDescriptions(bool fromImpactFields) {
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CWeightImpacts& w = sheet.m_weighter;
    for (const char* table : {"annual_sim", "annual_wtd"}) {
        if (fromImpactFields)
            w.GenNormalizingUnitValuesFromImpField(&w.m_errorLogFile, &m_status1Text, &m_status2Text, &m_progress,
                                                   &m_pageWindow, true, table);
        else
            w.GenNormalizingUnitValuesFromTechID(&w.m_errorLogFile, &m_status1Text, &m_status2Text, &m_progress,
                                                 &m_pageWindow, true, table);
    }
    // Begins when the units of both tables have been processed, not after each table.
    for (const char* table : {"annual_sim", "annual_wtd"})
        w.UpdateBaseCaseDescValuesFromTechID(&w.m_errorLogFile, &m_status1Text, &m_status2Text, &m_progress,
                                             &m_pageWindow, true, sheet.m_bOnlyOutdatedIOU, table);
}

// Sends a button's id to its operation. An id without a case runs nothing.
void CWtImpactsPage::OnButton(int id) {
    if (!m_pcKestrunPropSht) return;
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CWeightImpacts& w = sheet.m_weighter;
    // These three return before the long operation begins. Choosing a file or starting and
    // stopping the worker therefore leaves the weight counters as they were and doesn't go through
    // the disabling of the main window.
    if (id == 1022) return BrowseCompositeFile();
    if (id == 1037) return StartWorker();
    if (id == 1035) return StopWorker();
    // This must be a named object: it lasts until the function returns, so the main window stays
    // disabled through the whole operation and the final message. An unnamed temporary would end
    // on this line.
    const CKestrunPropSht::CLongOperation operation(sheet);
    // Counted afresh for each press, so that SayWhenNoWeights judges this operation and not the
    // sum of earlier ones.
    w.m_nWeightLookups = w.m_nWeightsMissing = 0;
    switch (id) {
        case 1020:
            AddIOUTerrWeightsArrayMode();
            break;
        case 1019:
            AddCZModeArrayWeights();
            break;
        case 1015: {
            // The territory weighting runs whatever the climate-zone one gave; neither is reported.
            std::vector<enumVintageMode> modes = {eVintageModeVintage, eVintageModePGE, eVintageModeSCE,
                                                  eVintageModeSDGE, eVintageModeSCG};
            w.AddCZModeArrayWeightsToDbase(sheet.m_analysisController->m_RunID, w.m_errorLogFile, modes, &m_status1Text,
                                           &m_status2Text, &m_progress, &m_pageWindow, true,
                                           sheet.m_bOnlyOutdatedIOUCZ);
            const QString zones = m_status1->text();
            w.AddIOUTerrWeightsToDbaseArrayMode(&sheet.m_analysisController->m_RunID, &w.m_errorLogFile, &m_status1Text,
                                                &m_status2Text, &m_progress, &m_pageWindow, true,
                                                sheet.m_bOnlyOutdatedIOU);
            // The second weighting's end alone would hide what the first did.
            m_status1->setText("Climate Zone Weighting: " + zones + "\nIOU Territory Weighting: " + m_status1->text());
            // Filled only after a run that wasn't cancelled; after a cancel the bar stays where
            // the weighting left it.
            if (!sheet.LastRunCancelled()) m_progressBar->setValue(100);
            break;
        }
        case 1018:
            NormalizingUnitsAndDescriptions(false);
            break;
        case 1033:
            NormalizingUnitsAndDescriptions(true);
            break;
        case 1023:
            // The null stands where the other operations pass the progress bar, so this one has
            // only the two status texts to report through.
            if (!w.ConvertT08ToCompactMsrFormat(&w.m_errorLogFile, &m_status1Text, &m_status2Text, nullptr,
                                                &m_pageWindow, true))
                AfxMessageBox("ConvertT08ToCompactMsrFormat Had Errors");
            break;
        case 1010:
            CreateCompositeMeasure();
            break;
        case 1017:
            if (!w.CreateAllCZ_IOUWtd(&sheet.m_analysisController->m_RunID, &w.m_errorLogFile, &m_status1Text,
                                      &m_status2Text, &m_progress, &m_pageWindow, true))
                AfxMessageBox("CreateAllCZ_IOUWtd Had Errors");
            break;
        default:
            break;
    }
    // Called after every case, whatever its result. An operation that looked up no weights leaves
    // the count at zero, and the call then says nothing.
    SayWhenNoWeights();
}

void CWtImpactsPage::SayWhenNoWeights() {
    const CWeightImpacts& w = m_pcKestrunPropSht->m_weighter;
    // Speaks only when every lookup failed. With 12 lookups and 12 missing it goes on; with 12 and
    // 11 at least one weight was found and it returns, as it does with no lookups at all.
    if (w.m_nWeightLookups == 0 || w.m_nWeightsMissing < w.m_nWeightLookups) return;
    // Otherwise the counts alone ("Loaded OK = 0") leave the reason unsaid.
    m_status1->setText(m_status1->text() + "\nNo weights found in weightsbyczvintage: nothing was weighted");
    MessageBox(plat::Format("The weighting found no weights: the table weightsbyczvintage holds none of the %d it "
                            "looked for (mode, climate zone, vintage and building type of the selection), so nothing "
                            "was weighted.",
                            w.m_nWeightLookups),
               "Error", MB_OK | MB_ICONEXCLAMATION);
}

// Reads the definition file and lets its format version choose the routine: 1 weights impacts, 2
// and 3 write load shapes to CSV. A file that can't be read ends the operation before the weighter
// is called.
void CWtImpactsPage::CreateCompositeMeasure() {
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CWeightImpacts& w = sheet.m_weighter;
    // The name is taken from the field at each press, so a typed name works as well as a browsed
    // one.
    sheet.m_strCompositeMeasureFile = m_compositeFile->text().toStdString();
    CCompositeMeasure definition;
    if (!definition.ReadCompositeMeasureFile(sheet.m_strCompositeMeasureFile)) return;
    // The weighter takes these by non-const pointer, so it is given local copies of the IDs and
    // names.
    CStringArray ids = definition.m_saMemberIDs;
    CString newID = definition.m_strNewImpactID;
    CString text = definition.m_strNewImpactText;
    switch (definition.m_nFormatVersion) {
        case 1:
            w.WeightArbitraryImpacts(&w.m_errorLogFile, &ids, definition.m_vecMemberWeights, &newID, &text,
                                     &m_status1Text, &m_status2Text, &m_progress, &m_pageWindow, true, false);
            break;
        case 2:
            w.WeightArbitraryLoadshapesToCSVFile(&w.m_errorLogFile, &ids, definition.m_vecMemberWeights, &newID,
                                                 &definition, &m_status1Text, &m_status2Text, &m_progress,
                                                 &m_pageWindow, true, false);
            break;
        case 3:
            w.WeightArbitraryLoadshapesWB_EUToCSV(&w.m_errorLogFile, &ids, definition.m_vecMemberWeights, &newID,
                                                  &definition, &m_status1Text, &m_status2Text, &m_progress,
                                                  &m_pageWindow, true, false);
            break;
        default:
            break;
    }
}

void CWtImpactsPage::BrowseCompositeFile() {
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    plat::ChooserRequest request;
    request.folder = sheet.m_strCompositeMeasureFile;
    request.filter = "All Files(*.*) (*.*);;CSV Files(*.csv) (*.csv)";
    // When nothing is chosen the sheet keeps its earlier path, and the field is then filled from
    // the sheet in both cases.
    if (auto chosen = sheet.Choosers().OpenFile(nullptr, request)) sheet.m_strCompositeMeasureFile = *chosen;
    m_compositeFile->setText(QString::fromStdString(sheet.m_strCompositeMeasureFile));
}

// The connection is handed over before the thread starts, so the worker doesn't begin without it.
// The controls are switched afterwards, still within this one click, so no other button press can
// be handled in between.
void CWtImpactsPage::StartWorker() {
    CKestrunPropSht& sheet = *m_pcKestrunPropSht;
    CSheetWorkers::HandConnectionToWorker(sheet.m_weighter.m_pGlobal);
    sheet.StartGenNormalizingUnitsThread();
    m_startWorker->setEnabled(false);
    m_killWorker->show();
    EnableWeightingButtons(false);
    // Goes beyond this page's three weighting buttons to the controls that the constructor marked
    // as reaching the store.
    sheet.HoldStoreControls(true);
}

// Asks the worker to stop and returns without changing the start button or the held store
// controls, since the worker may still be finishing a database command.
void CWtImpactsPage::StopWorker() {
    m_pcKestrunPropSht->KillGenNormalizingUnitsThread();
    m_killWorker->hide();
    // Create builds the controls on the first stop only, so show is needed each time to bring the
    // notice back.
    m_terminateDlg.Create(this);
    m_terminateDlg.show();
}
