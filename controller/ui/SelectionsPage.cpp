/*
 * Builds the page of eight selection lists and keeps each list's selected rows in step with the
 * matching name field of the controller's m_RunID. OnInitDialog fills the lists from the fields,
 * then preselects from an ini file or from defaults. After that a user's change goes from list to
 * field through UpdateNameFieldSelection, and only then to the sheet through SelectionChanged. Row
 * numbers are the link between list and field, so rows must keep the order they were filled in.
 * Selections made by code run with the list's signals blocked and are written to the field
 * explicitly.
 */
#include "controller/ui/SelectionsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <type_traits>

#include "controller/identifiers/RunID.h"
#include "controller/ui/Controls.h"
#include "controller/ui/WrapButton.h"
#include "controller/ui/KestrunPropSht.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

const char kSection[] = "selection";
constexpr size_t kValueBuffer = 260;  // values are cut to 259 characters

using kes_ui::Make;

QListWidget* MakeList(QWidget* parent, int id) {
    auto* list = Make<QListWidget>(parent, id);
    // Extended selection gives the Ctrl and Shift behaviour that the lists' help tips describe.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

QLabel* Static(QWidget* parent, const char* text, int id = 0) { return kes_ui::Static(parent, id, text); }

}  // namespace

// Creates and wires the widgets but leaves the lists empty: their values come from the controller,
// which the page reaches only once OnInitDialog has set m_pcKestrunPropSht. The handlers test that
// pointer for this reason.
CSelectionsPage::CSelectionsPage(CKestrunPropSht* sheet) : QWidget(sheet), m_pParentSheet(sheet) {
    setWindowTitle("Selections");
    m_bldgTypes = MakeList(this, 1002);
    m_selAllBldgTypes = Make<QCheckBox>(this, 1012, "Sel All BldgTypes");
    m_climateZones = MakeList(this, 1004);
    m_techIDs = MakeList(this, 1014);
    m_cases = MakeList(this, 1008);
    m_hvac = MakeList(this, 1005);
    m_schedules = MakeList(this, 1007);
    m_tstats = MakeList(this, 1006);
    m_vintages = MakeList(this, 1003);
    m_selAllZones = Make<QCheckBox>(this, 1013, "Select All Climate Zones");
    m_noHVAC = Make<QCheckBox>(this, 1025, "Select No HVAC Option");
    m_selAllTstats = Make<QCheckBox>(this, 1019, "Sel All Tstat Options");
    m_noTstat = Make<QCheckBox>(this, 1020, "Sel No Tstat Option");
    m_selAllScheds = Make<QCheckBox>(this, 1021, "Sel All Sched Options");
    m_noSched = Make<QCheckBox>(this, 1022, "Sel No Sched Option");
    m_selAllTechIDs = Make<QCheckBox>(this, 1016, "Select All Tech IDs");
    m_techIDs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* loadRes = Make<kes_ui::CWrapButton>(this, 1015, "Load Residential TechIDs From MeasureList File");
    auto* loadNonRes = Make<kes_ui::CWrapButton>(this, 1028, "Load NonRes TechIDs From MeasList File");
    // Both buttons are still placed in the last column below, but a hidden widget takes up no room
    // in a Qt layout.
    loadRes->hide();
    loadNonRes->hide();

    auto* target = Make<QGroupBox>(this, 1026, "Simulation Results Search Target");
    // Sharing the group box as parent makes the two radio buttons exclude each other.
    m_searchDirs = Make<QRadioButton>(target, 1009, "Search Directory Structure");
    m_searchDatabase = Make<QRadioButton>(target, 1010, "Search mysql Database");
    auto* targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(m_searchDirs);
    targetLayout->addWidget(m_searchDatabase);

    // Columns as the lists stand on the page: each with its title, list and
    // boxes below it.
    auto* grid = new QGridLayout(this);
    // Stacks the widgets from row 0 downwards in one grid column. Only the row numbered listRow
    // gets a stretch, so the list takes the spare height while titles and boxes keep theirs. Each
    // call passes 1, because the title stands in row 0 and the list right under it.
    auto column = [grid](int col, std::initializer_list<QWidget*> widgets, int listRow) {
        int row = 0;
        for (QWidget* w : widgets) {
            grid->addWidget(w, row, col);
            if (row == listRow) grid->setRowStretch(row, 1);
            ++row;
        }
    };
    column(0, {Static(this, "Select Building Type(s)", 1001), m_bldgTypes, m_selAllBldgTypes}, 1);
    column(1, {Static(this, "Select Climate Zones"), m_climateZones, m_selAllZones}, 1);
    column(2, {Static(this, "Select Vintages"), m_vintages}, 1);
    column(3,
           {Static(this, "Select HVAC Type"), m_hvac, m_noHVAC,
            Static(this,
                   "Selecting No HVAC Option Will Create RunIDs With No HVAC Text Field and Default "
                   "HVAC Settings")},
           1);
    column(4,
           {Static(this, "Select Thermostat Options"), m_tstats, m_selAllTstats,
            Static(this, "(includes Default, no Field)"), m_noTstat,
            Static(this,
                   "Selecting No Tstat Option Will Create RunIDs With No Tstat Text Field and "
                   "Default Tstat Settings")},
           1);
    column(5,
           {Static(this, "Select Schedule Options", 1030), m_schedules, m_selAllScheds,
            Static(this, "(includes Default,no Field)", 1027), m_noSched,
            Static(this,
                   "Selecting No Sched Option Will Create RunIDs With No Sched Text Field and "
                   "Default Sched Settings",
                   1029)},
           1);
    column(6, {Static(this, "Select Case Options"), m_cases}, 1);
    column(7, {Static(this, "Select Tech ID Options"), m_techIDs, m_selAllTechIDs, loadRes, loadNonRes, target}, 1);
    // The tech ID column gets 3 of the 10 stretch shares, the other seven columns one each.
    grid->setColumnStretch(7, 3);
    for (int c = 0; c < 7; ++c) grid->setColumnStretch(c, 1);

    for (QListWidget* list :
         {m_bldgTypes, m_climateZones, m_vintages, m_hvac, m_tstats, m_schedules, m_cases, m_techIDs})
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { OnSelChange(list); });
    // The boxes use clicked, not toggled: clicked comes from the user and not from setChecked, so
    // a handler that unticks the opposite box does not set off that box's own handler.
    connect(m_selAllBldgTypes, &QCheckBox::clicked, this, [this] { OnSelectAll(m_bldgTypes); });
    connect(m_selAllZones, &QCheckBox::clicked, this, [this] { OnSelectAll(m_climateZones); });
    connect(m_selAllTechIDs, &QCheckBox::clicked, this, [this] { OnSelectAll(m_techIDs); });
    connect(m_selAllTstats, &QCheckBox::clicked, this, [this] { OnSelectAll(m_tstats); });
    connect(m_selAllScheds, &QCheckBox::clicked, this, [this] { OnSelectAll(m_schedules); });
    connect(m_noTstat, &QCheckBox::clicked, this, [this] { OnSelectNone(m_tstats); });
    connect(m_noSched, &QCheckBox::clicked, this, [this] { OnSelectNone(m_schedules); });
    connect(m_noHVAC, &QCheckBox::clicked, this, [this] { OnSelectNone(m_hvac); });
    connect(m_searchDirs, &QRadioButton::clicked, this, [this] { OnSearchTarget(true); });
    connect(m_searchDatabase, &QRadioButton::clicked, this, [this] { OnSearchTarget(false); });
}

// Maps a list to its name field inside the controller's m_RunID, so the pointer is good only as
// long as the controller is. The result is null before OnInitDialog has set the sheet, or for a
// list not named here. Callers dereference it unchecked, so a new list needs its line here before
// it is used in the loops below.
CNameField* CSelectionsPage::FieldOf(QListWidget* list) {
    if (!m_pcKestrunPropSht) return nullptr;
    CRunID& ids = m_pcKestrunPropSht->m_analysisController->m_RunID;
    if (list == m_bldgTypes) return &ids.m_cBldgType;
    if (list == m_climateZones) return &ids.m_cClimateZone;
    if (list == m_vintages) return &ids.m_cVintage;
    if (list == m_hvac) return &ids.m_cHVAC;
    if (list == m_tstats) return &ids.m_cTstat;
    if (list == m_schedules) return &ids.m_cSchedule;
    if (list == m_cases) return &ids.m_cCase;
    if (list == m_techIDs) return &ids.m_cTechID;
    return nullptr;
}

// Adds one row per value in the order GetAllValues delivers them, which makes row i stand for
// value i. With reset false the rows are appended, so the list must be empty beforehand, or the
// row numbers no longer match the field. The new rows are unselected; the field's own selection is
// not read back into the list.
bool CSelectionsPage::FillListFromNameField(QListWidget* list, CNameField& field, bool reset) {
    const QSignalBlocker quiet(list);
    if (reset) list->clear();
    std::vector<std::string> values;
    const bool ok = m_pcKestrunPropSht->m_analysisController->m_RunID.GetAllValues(values, field);
    for (const std::string& value : values) list->addItem(QString::fromStdString(value));
    return ok;
}

// Writes the state of every row, selected or not, so the field ends up equal to the list whatever
// it held before. Call it after each change made with signals blocked, since OnSelChange does not
// run then.
bool CSelectionsPage::UpdateNameFieldSelection(QListWidget* list, CNameField& field) {
    CRunID& ids = m_pcKestrunPropSht->m_analysisController->m_RunID;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            ids.SelectValue(field, i);
        else
            ids.DeselectValue(field, i);
    }
    return true;
}

// Finds the row with no text, the choice that the page's "No ... Option" boxes select. Gives -1
// when the list has none, which SelectEntry ignores.
int CSelectionsPage::FindEmptyEntry(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().isEmpty()) return i;
    return -1;
}

void CSelectionsPage::SelectAll(QListWidget* list, bool selected) {
    // Without the blocker itemSelectionChanged would run OnSelChange, which unticks the very box
    // the user has just clicked.
    const QSignalBlocker quiet(list);
    if (selected)
        list->selectAll();
    else
        list->clearSelection();
}

void CSelectionsPage::SelectEntry(QListWidget* list, int index) {
    const QSignalBlocker quiet(list);
    // Adds the row to the selection and leaves the others as they are, which lets several ini keys
    // build up one selection. An index out of range, such as the -1 of FindEmptyEntry, changes
    // nothing.
    if (index >= 0 && index < list->count()) list->item(index)->setSelected(true);
}

// Applies one ini key to one list: "all", "none", or the beginning of an entry's text, each
// without regard to case. Returns false, with list and field unchanged, when the value is empty or
// matches no entry; showErrors decides only whether the user is told.
bool CSelectionsPage::ApplySelectionKey(const std::string& path, const std::string& key, QListWidget* list,
                                        CNameField& field, bool showErrors) {
    const std::string value = plat::GetProfileString(path, kSection, key, "", kValueBuffer);
    // The default is an empty string, so a key that is absent and a key without a value are
    // treated alike.
    if (value.empty()) {
        if (showErrors)
            AfxMessageBox(
                plat::Format("ini file preselection string for TypeListBox %s was empty, cannot preselect BldgType",
                             key.c_str()));
        return false;
    }
    if (plat::EqualsNoCase(value, "all")) {
        SelectAll(list, true);
    } else if (plat::EqualsNoCase(value, "none")) {
        // Clearing also drops what earlier keys of the same list selected, so "none" in a later
        // key replaces them instead of adding to them.
        SelectAll(list, false);
        SelectEntry(list, FindEmptyEntry(list));
    } else {
        // The list's prefix search started after the first entry.
        const int n = list->count();
        int found = -1;
        // With three entries the rows are tried in the order 1, 2, 0. For the entries "A1", "B",
        // "A2" and the value "A", row 1 fails and row 2 matches, so "A2" is chosen although "A1"
        // stands first. An empty list skips the loop and counts as not found.
        for (int step = 1; step <= n && found < 0; ++step) {
            const int i = step % n;
            if (list->item(i)->text().startsWith(QString::fromStdString(value), Qt::CaseInsensitive)) found = i;
        }
        if (found < 0) {
            if (showErrors)
                AfxMessageBox(plat::Format(" Failed to find string %s for TypeListBox, cannot preselect ",
                                           (key + "=" + value).c_str()));
            return false;
        }
        SelectEntry(list, found);
    }
    // Writes the whole list, so the rows selected by earlier keys stay selected in the field too.
    UpdateNameFieldSelection(list, field);
    return true;
}

// Reads the numbered keys of each list, such as VintageSel1, VintageSel2 and so on. The first key
// is required: if it fails, the user is told and the result is false. The later ones are optional
// and fail silently. The lists must be filled already, because the values are looked up among
// their rows.
bool CSelectionsPage::LoadSelectionFile(const std::string& path) {
    const struct {
        QListWidget* list;
        const char* stem;
    } lists[] = {{m_bldgTypes, "BuildingTypeSel"},
                 {m_climateZones, "ClimateZoneSel"},
                 {m_vintages, "VintageSel"},
                 {m_hvac, "HVACSel"},
                 {m_tstats, "TstatSel"},
                 {m_schedules, "SchedSel"},
                 {m_cases, "CaseSel"},
                 {m_techIDs, "TechIDSel"}};
    bool result = true;
    for (const auto& [list, stem] : lists) {
        CNameField& field = *FieldOf(list);
        // The call stands before "&& result" so that it still runs after an earlier list has
        // failed; the other way round, the remaining lists would lose their first key.
        result = ApplySelectionKey(path, std::string(stem) + "1", list, field, true) && result;
        // The case list takes its first key only.
        if (list == m_cases) continue;
        // The number of entries limits the keys: a list of 4 is asked for keys 2, 3 and 4. A gap
        // in the numbering does not end the search.
        for (int k = 2; k <= list->count(); ++k) ApplySelectionKey(path, stem + std::to_string(k), list, field, false);
    }
    return result;
}

std::string CSelectionsPage::SelectionFilePath() const {
    const CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    // A per-PC file taken over at start-up waits where the controller put it.
    if (!c.m_strSelIniFileName.empty()) return c.m_strLocalSelIniDir + "/" + c.m_strSelIniFileName;
    // No separator is put in here, unlike in the path above, so m_strExeDir has to end with its
    // own.
    return c.m_strExeDir + "QltSel.ini";
}

// Meant to run once per page, since the lists are filled by appending. The sheet pointer comes
// first because FieldOf and the filling depend on it, and the lists are filled before the ini file
// is read because its values are matched against the rows.
void CSelectionsPage::OnInitDialog() {
    m_pcKestrunPropSht = m_pParentSheet;
    m_techIDs->setMinimumWidth(160);
    if (!m_pcKestrunPropSht) {
        AfxMessageBox("SelectionsPage Failed To Get Pointer to PropertySheet, Vovevu");
    } else {
        CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
        for (QListWidget* list :
             {m_bldgTypes, m_climateZones, m_vintages, m_hvac, m_tstats, m_schedules, m_cases, m_techIDs})
            FillListFromNameField(list, *FieldOf(list), false);

        const std::string path = SelectionFilePath();
        const bool found = plat::FileExists(path);
        // A partly understood file also lands here. Its successful keys have already selected
        // rows, and the defaults only add to them: if the file chose row 3 of the building types,
        // rows 0 and 3 are selected afterwards.
        if (!(found && LoadSelectionFile(path))) {
            SelectEntry(m_bldgTypes, 0);
            SelectEntry(m_climateZones, 0);
            // These five lists start with everything selected, while building types, climate zones
            // and tech IDs get their first entry only.
            for (QListWidget* list : {m_vintages, m_hvac, m_tstats, m_schedules, m_cases}) {
                const QSignalBlocker quiet(list);
                list->selectAll();
            }
            SelectEntry(m_techIDs, 0);
            for (QListWidget* list :
                 {m_bldgTypes, m_climateZones, m_vintages, m_hvac, m_tstats, m_schedules, m_cases, m_techIDs})
                UpdateNameFieldSelection(list, *FieldOf(list));
            // A file that was found is not said to be missing: its keys that
            // were not understood have been named already. What the defaults
            // widened the selection to is said before anything starts.
            const CAnalysisController::SelectionSize size = c.SelectedRunCount();
            AfxMessageBox(found ? plat::Format("Loaded ini file = %s , but not every selection above was understood: "
                                               "the default selections were added to it, and the selection now "
                                               "makes %lld RunIDs in %lld result folders",
                                               path.c_str(), size.runIDs, size.folders)
                                : plat::Format("Failed To Find and Load ini file = %s , using default selections",
                                               path.c_str()));
        }

        m_toolTip.SetMaxTipWidth(500);
        m_toolTip.SetDelayTime(1000);
        const char* const kListTip = ",hold Ctrl key for multi-select,Shift key for extend select";
        m_toolTip.AddToolForWindow(m_bldgTypes,
                                   std::string("Select the building types to simulate in this Listbox") + kListTip);
        m_toolTip.AddToolForWindow(m_climateZones,
                                   std::string("Select the climate zones to simulate in this Listbox") + kListTip);
        m_toolTip.AddToolForWindow(m_vintages,
                                   std::string("Select the Building Vintages to simulate in this listbox") + kListTip);
        m_toolTip.AddToolForWindow(
            m_hvac,
            "Select the Residential HVAC types to simulate in this listbox, NonResidential Building Types should "
            "have no HVAC type selected, Ctrl for multi-select,Shift for extend select");
        m_toolTip.AddToolForWindow(
            m_tstats,
            "Select Residential Thermostat Options (Select all TStat Options for TStat-weighted output) to "
            "simulate in this listbox, NonResidential Building Types should have no TStat Option selected, Ctrl "
            "for multi-select,Shift for extend select");
        m_toolTip.AddToolForWindow(m_schedules,
                                   "Select Schedule Options to simulate in this listbox (Currently Schedule "
                                   "Options are not enabled, select No Schedule Option)");
        m_toolTip.AddToolForWindow(
            m_cases,
            "Select Base and Measure case to simulate in this listbox, (Msr = Measure Case, CAv = Customer "
            "Average Case, CD5 = 2005 Code, CD8 = 2008 Code, CB8 = both 2005 and 2008 Code)\r\n Must Select at "
            "least one Base Case and the Measure Case for Impact Output");
        m_toolTip.AddToolForWindow(
            m_techIDs,
            "Select techIDs for the energy conservation measures to simulate in this listbox (T08-RG-... is a "
            "residential gas measure, T08-NE-... is a non-residential electric measure, T09-RB is a residential "
            "gas and electric measure(B= Both)  )");
        const char* const kTargetTip =
            "If the Search Directory Structure radio button is selected, Kestrun will search for Completed or "
            "Missing RunID and ImpactID files on the local hard drive \r\n If the Select mysql database radio "
            "button is selected then Kestrun will check for Impacts records in the local database";
        m_toolTip.AddToolForWindow(m_searchDirs, kTargetTip);
        m_toolTip.AddToolForWindow(m_searchDatabase, kTargetTip);
        // Until this call the tips are registered but the tool tip control never starts its timer.
        m_toolTip.Activate(true);

        if (!c.m_bExpertInterface) {
            // The numbers are looked up as object names: the schedule list with its boxes and
            // labels, and the two load buttons. Hiding the schedule list leaves its rows and
            // selection in force, so what the ini file or the defaults chose there still counts.
            for (const char* id : {"1007", "1021", "1022", "1027", "1029", "1030", "1015", "1028"})
                if (auto* w = findChild<QWidget*>(id)) w->hide();
        }
    }
    const QSignalBlocker quiet(m_searchDirs);
    // Setting the button from code emits no clicked signal, so OnSearchTarget does not run and the
    // vintages and climate zones just preselected are kept.
    m_searchDirs->setChecked(true);
}

// Runs for selection changes the user makes in a list. The field is updated before
// SelectionChanged, so that the sheet finds the new selection in the controller.
void CSelectionsPage::OnSelChange(QListWidget* list) {
    if (m_pcKestrunPropSht) UpdateNameFieldSelection(list, *FieldOf(list));
    if (m_pcKestrunPropSht) m_pcKestrunPropSht->SelectionChanged();
    // Its own boxes no longer tell the list's state.
    std::vector<QCheckBox*> boxes;
    if (list == m_bldgTypes) boxes = {m_selAllBldgTypes};
    if (list == m_climateZones) boxes = {m_selAllZones};
    if (list == m_hvac) boxes = {m_noHVAC};
    if (list == m_tstats) boxes = {m_selAllTstats, m_noTstat};
    if (list == m_schedules) boxes = {m_selAllScheds, m_noSched};
    if (list == m_techIDs) boxes = {m_selAllTechIDs};
    // Vintages and cases have no boxes, so nothing is unticked for them.
    for (QCheckBox* box : boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
}

// Handles the "all" boxes. The list's signals are blocked while it changes, so this method does
// the work of OnSelChange itself: field first, then the sheet.
void CSelectionsPage::OnSelectAll(QListWidget* list) {
    SelectAll(list, true);
    if (m_pcKestrunPropSht) UpdateNameFieldSelection(list, *FieldOf(list));
    if (m_pcKestrunPropSht) m_pcKestrunPropSht->SelectionChanged();
    // Only thermostats and schedules have both an "all" and a "none" box; for the other lists
    // there is no opposite box to untick.
    QCheckBox* none = list == m_tstats ? m_noTstat : list == m_schedules ? m_noSched : nullptr;
    if (none) {
        const QSignalBlocker quiet(none);
        none->setChecked(false);
    }
}

// Leaves just the entry without text selected. If the list has no such entry, nothing is selected,
// and the field is emptied to match.
void CSelectionsPage::OnSelectNone(QListWidget* list) {
    SelectAll(list, false);
    SelectEntry(list, FindEmptyEntry(list));
    if (m_pcKestrunPropSht) UpdateNameFieldSelection(list, *FieldOf(list));
    if (m_pcKestrunPropSht) m_pcKestrunPropSht->SelectionChanged();
    QCheckBox* all = list == m_tstats ? m_selAllTstats : list == m_schedules ? m_selAllScheds : nullptr;
    if (all) {
        const QSignalBlocker quiet(all);
        all->setChecked(false);
    }
}

// Switches where results are searched for and changes the available vintages and climate zones to
// suit. The user's earlier selection in these two lists is not kept: each ends with its first
// entry only.
void CSelectionsPage::OnSearchTarget(bool directoryStructure) {
    if (!m_pcKestrunPropSht) return;
    CAnalysisController& c = *m_pcKestrunPropSht->m_analysisController;
    CRunID& ids = c.m_RunID;
    c.m_bSelectFromDirectoryStructure = directoryStructure;
    // Changes the values of one field and rebuilds its list. Everything is selected in the field
    // before the change and again after the refill, then the selection is narrowed to row 0. The
    // last update is the one that counts, as it deselects every other row in the field.
    const auto adjust = [this](QListWidget* list, CNameField& field, auto&& change) {
        SelectAll(list, true);
        UpdateNameFieldSelection(list, field);
        change();
        // Here the list is cleared first, because it still shows the values from before the change
        // and its rows must match the field again.
        FillListFromNameField(list, field, true);
        SelectAll(list, true);
        UpdateNameFieldSelection(list, field);
        SelectAll(list, false);
        SelectEntry(list, 0);
        UpdateNameFieldSelection(list, field);
    };
    // Searching the directories removes the extra vintage codes and climate zones; searching the
    // database adds them.
    adjust(m_vintages, ids.m_cVintage,
           [&] { directoryStructure ? ids.RemoveExistingVintageCodes() : ids.AddExistingVintageCodes(); });
    adjust(m_climateZones, ids.m_cClimateZone,
           [&] { directoryStructure ? ids.RemoveUtilityClimateZones() : ids.AddUtilityClimateZones(); });
    // The sheet is told once, after both fields have reached their final state.
    m_pcKestrunPropSht->SelectionChanged();
}
