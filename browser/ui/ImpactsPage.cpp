// The energy impacts page: the impact list of the measure shown, its column
// filters, the detail panels of the current impact, the download options
// and the chart window.
#include "browser/ui/ImpactsPage.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "browser/core/ProgramSettings.h"
#include "browser/ui/DefinitionPanels.h"
#include "browser/ui/GridFilters.h"
#include "platform/StringUtil.h"

using namespace mirvane;

// Keeps one entry per edit, found by a linear search on the pointer. A later text replaces the
// earlier one, so after a run over 50 measures an edit still has a single pair, holding its last
// text.
void TImpactsPage::ImpactGroupRun::Hold(QLineEdit* edit, const QString& text) {
    for (auto& held : edits)
        if (held.first == edit) {
            held.second = text;
            return;
        }
    edits.emplace_back(edit, text);
}

// Writes an impact edit, or only notes the text while a group download runs. The name must be one
// the constructor put in enDefn_, because EnDefn looks it up with at(), which throws for an
// unknown key.
void TImpactsPage::SetEnText(const char* edit, const QString& text) {
    if (HeldRun)
        HeldRun->Hold(EnDefn(edit), text);
    else
        EnDefn(edit)->setText(text);
}

void TImpactsPage::ClearImpactView() {
    PgQ_EnImp.Close();
    dbG_EnImp->DefaultColumns();
    // The four names skipped are the header edits. LoadImpactRows fills them before it knows
    // whether the rows will load, and on failure this method runs after it; clearing them here
    // would lose the name of the measure just chosen.
    for (auto& [name, edit] : enDefn_)
        if (name != "edEnMeasDesc" && name != "edEnMeasID" && name != "edEnMeasIndex" && name != "edEnImpactID")
            SetEnText(name.c_str(), QString());
    // The held text becomes an empty string, not an unset optional: ShowHeldImpactView leaves the
    // label alone when the optional is unset, and the old unit text would stay.
    if (HeldRun)
        HeldRun->perNorm = QString();
    else
        lblPerNorm->clear();
    lblEnCount->setText("number of impacts in list: 0");
    spdGraph->setEnabled(false);
    // An open chart was given the address of this dataset, so it is told to load again once the
    // dataset is closed.
    if (Chart) Chart->btnLoadChartClick();
}

// Copies the current row into the detail edits. It does nothing while the dataset's controls are
// disabled, which is why LoadImpactRows enables them before it moves to the first row.
void TImpactsPage::PgQ_EnImpAfterScroll() {
    if (PgQ_EnImp.ControlsDisabled()) return;
    dbG_EnImp->FollowCurrentRow();
    Dataset& d = PgQ_EnImp;
    auto set = [&](const char* edit, const std::string& text) { SetEnText(edit, QString::fromStdString(text)); };
    // Rounds a numeric field for display: with 4 decimals, 0.12345678 is shown as 0.1235. A text
    // that does not parse as a number is shown unchanged instead of as a zero.
    auto fixed = [&](const char* field, int decimals) {
        auto v = ParseNumber(d.AsString(field));
        return v ? plat::Format("%.*f", decimals, *v) : d.AsString(field);
    };
    set("edEnImpID", "  " + d.AsString("EnergyImpactID"));
    set("edEnIndex", "  " + d.AsString("Index"));
    set("edEnVersion", "  " + d.AsString("Version"));
    set("edEnSource", "  " + d.AsString("VersionSrc"));
    set("edEnModified", "  " + d.AsString("LastMod"));
    // These edits are named after their fields with "ed" in front, so ACustWBkWh goes to
    // edACustWBkWh. The constructor builds the same names from its kinds and units; a name changed
    // in one place only would make the lookup throw.
    for (const char* f : {"ACustWBkWh", "ACustWBkW", "ACustWBtherm", "AStdWBkWh", "AStdWBkW", "AStdWBtherm",
                          "ACustEUkWh", "ACustEUkW", "ACustEUtherm", "AStdEUkWh", "AStdEUkW", "AStdEUtherm"})
        set(("ed" + std::string(f)).c_str(), fixed(f, 4));
    set("edEnIOU", d.AsString("IOUname"));
    set("edEnBldgType", d.AsString("BldgType_desc"));
    set("edEnBldgVint", d.AsString("BldgVint_desc"));
    set("edEnBldgLoc", d.AsString("BldgLoc_desc"));
    set("edEnBldgHVAC", d.AsString("BldgHVAC"));
    set("edEnNormUnit", d.AsString("NormUnit"));
    set("edEnNumUnits", fixed("NumUnits", 2));
    set("edEnMeasArea", fixed("MeasArea", 0));
    set("edEnScalBasis", d.AsString("ScalBasis"));
    const QString perNorm = QString::fromStdString("All impacts are \"per " + d.AsString("NormUnit") + "\"");
    if (HeldRun)
        HeldRun->perNorm = perNorm;
    else
        lblPerNorm->setText(perNorm);
}

// Starts a single-value filter from a column title. The range test comes first because
// EnTitlePopup has 8 entries, indexes 0 to 7; column 0 has no popup.
void TImpactsPage::dbG_EnImpTitleClick(int column) {
    if (column < 1 || column > 7 || !EnTitlePopup[column]) return;
    auto chosen = host_.Filters().PickColumnValue(dbG_EnImp, column);
    // Closing the popup without a choice leaves the pick list, the title mark and the rows as they
    // were.
    if (!chosen) return;
    GridColumn& col = dbG_EnImp->Columns[static_cast<size_t>(column)];
    dbG_EnImp->SetTitleFiltered(column, true);
    // With the box ticked the list shrinks to the chosen value, and ImpactFilterChange then
    // refills the lists from the rows that remain.
    if (chkUpdateOptions->isChecked()) {
        col.PickList = QStringList(*chosen);
    } else {
        // The chosen value goes to the front; the others stay on offer.
        int front = 0;
        // The value is swapped, not shifted: with A, B, C and C chosen, the list becomes C, B, A.
        // Being first is what matters, since ImpactFilterChange asks for firstValueOnly when the
        // box is not ticked.
        for (int i = 0; i < col.PickList.size(); ++i)
            if (col.PickList[i] == *chosen) col.PickList.swapItemsAt(i, front++);
    }
    ImpactFilterChange();
}

// Applies the pick lists of columns 1 up to BldgHVAC, which is looked up by field name rather than
// by a fixed position. Without that column nothing is filtered and the count keeps its text.
void TImpactsPage::ImpactFilterChange() {
    const int h = TGridFilters::FindGridColumn(dbG_EnImp, "BldgHVAC");
    if (h < 0) return;
    host_.Filters().ApplyColumnFilters(dbG_EnImp, 1, !chkUpdateOptions->isChecked(), h);
    // The refill has to follow the filtering, so that the lists offer values of the rows left. The
    // count below is read after the filter for the same reason.
    if (chkUpdateOptions->isChecked()) host_.Filters().FillColumnPickLists(dbG_EnImp, 1, h);
    lblEnCount->setText(QString("number of impacts in list: %1").arg(PgQ_EnImp.RecordCount()));
}

// Takes the filter off before the pick lists are refilled, so they are built from the full set of
// rows again. The count is updated even when the grid has no BldgHVAC column; the lists and title
// marks are then left alone.
void TImpactsPage::ResetImpactFilters() {
    PgQ_EnImp.SetFilter({});
    PgQ_EnImp.SetFiltered(false);
    PgQ_EnImp.First();
    lblEnCount->setText(QString("number of impacts in list: %1").arg(PgQ_EnImp.RecordCount()));
    const int h = TGridFilters::FindGridColumn(dbG_EnImp, "BldgHVAC");
    if (h < 0) return;
    host_.Filters().FillColumnPickLists(dbG_EnImp, 1, h);
    for (int c = 1; c <= h; ++c) dbG_EnImp->SetTitleFiltered(c, false);
}

// Toggles the options panel and shows the ">" button only while the panel is closed. isHidden
// tells whether the panel itself was hidden, so an open panel still counts as open when another
// tab covers the page.
void TImpactsPage::panEnFiltDblClick() {
    if (panEnFilt->width() >= 100 && !panEnFilt->isHidden()) {
        panEnFilt->setFixedWidth(1);
        panEnFilt->hide();
        imgShowEnOptions->show();
    } else {
        panEnFilt->setFixedWidth(145);
        panEnFilt->show();
        imgShowEnOptions->hide();
    }
}

// The detail panels show one to four parts, as on the measures tab.
void TImpactsPage::spdEnMoreClick() {
    // nEnPanels is both the number of panels shown and the index of the next one to show: with 2
    // shown, enPan[2] appears and the count becomes 3. Panels therefore open in array order.
    if (nEnPanels >= 4) return;
    enPan[nEnPanels]->show();
    // Leaving the one-panel state makes "Show Less Info" useful again; reaching four below hides
    // "Show More Info".
    if (nEnPanels == 1) spdEnLess->show();
    ++nEnPanels;
    if (nEnPanels == 4) spdEnMore->hide();
    ArrangeEnImpPanels();
}

// The reverse of spdEnMoreClick: with 4 shown, enPan[3] is hidden and the count becomes 3. It
// stops at one, so the first panel stays. The button tests use the old count and must come before
// the decrement.
void TImpactsPage::spdEnLessClick() {
    if (nEnPanels <= 1) return;
    enPan[nEnPanels - 1]->hide();
    if (nEnPanels == 2) spdEnLess->hide();
    if (nEnPanels == 4) spdEnMore->show();
    --nEnPanels;
    ArrangeEnImpPanels();
}

void TImpactsPage::RaiseChart() {
    if (!Chart) return;
    Chart->show();
    // Raising puts the window above its siblings; activating it asks for the keyboard focus as
    // well.
    Chart->raise();
    Chart->activateWindow();
}

void TImpactsPage::spdGraphClick() {
    if (Chart) {
        RaiseChart();
        return;
    }
    // The chart gets addresses of the page's dataset and measure texts, not copies. LoadImpactRows
    // changes these same objects for the next measure, so they must remain valid while the chart
    // uses them.
    Chart = new TfrmPelinorChart(&PgQ_EnImp, &ChartMeasureID, &ChartMeasureDesc, window());
    // Closing the window deletes it, and the QPointer then turns null. ChartOpen relies on that,
    // and so does the next click, which creates a new chart instead of raising a deleted one.
    Chart->setAttribute(Qt::WA_DeleteOnClose);
    Chart->show();
    Chart->btnLoadChartClick();
}

// Builds a top row of buttons above a body that holds the options panel and a vertical splitter;
// the splitter has the grid over the scrolling detail panels. The edits are registered in enDefn_
// as they are made, which SetEnText depends on.
TImpactsPage::TImpactsPage(TPageHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("TabImpacts");
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    imgShowEnOptions = new QToolButton(this);
    imgShowEnOptions->setText(">");
    imgShowEnOptions->setToolTip("Show Table Download Options");
    lblEnCount = new QLabel(this);
    chkUpdateOptions = new QCheckBox("update options", this);
    btnRemoveImpactFilters = new QPushButton("Remove Filters", this);
    spdViewMeasFromEn = new QPushButton("Measure Details", this);
    spdViewMeasFromEn->setToolTip("View measure details on the Measures tab");
    spdEnMore = new QPushButton("Show More Info", this);
    spdEnLess = new QPushButton("Show Less Info", this);
    connect(spdEnMore, &QPushButton::clicked, this, [this] { spdEnMoreClick(); });
    connect(spdEnLess, &QPushButton::clicked, this, [this] { spdEnLessClick(); });
    spdGraph = new QPushButton("Display Graph", this);
    spdGraph->setToolTip("Display or Hide a graph of the current Impacts");
    // LoadImpactRows enables the graph button once a load gives more than one row.
    spdGraph->setEnabled(false);
    top->addWidget(imgShowEnOptions);
    top->addWidget(new QLabel("Energy Impacts List", this));
    top->addWidget(lblEnCount);
    top->addWidget(new QLabel("click on column titles to filter the list of impacts", this));
    top->addStretch();
    top->addWidget(spdEnMore);
    top->addWidget(spdEnLess);
    // The casts give the braced list a single element type; a range-for cannot deduce one from
    // mixed pointer types.
    for (QWidget* w : {static_cast<QWidget*>(chkUpdateOptions), static_cast<QWidget*>(btnRemoveImpactFilters),
                       static_cast<QWidget*>(spdViewMeasFromEn), static_cast<QWidget*>(spdGraph)})
        top->addWidget(w);
    static_cast<QVBoxLayout*>(layout())->addLayout(top);
    connect(imgShowEnOptions, &QToolButton::clicked, this, [this] { panEnFiltDblClick(); });
    connect(btnRemoveImpactFilters, &QPushButton::clicked, this, [this] { ResetImpactFilters(); });
    connect(spdViewMeasFromEn, &QPushButton::clicked, this, [this] { emit measureDetailsWanted(); });
    connect(spdGraph, &QPushButton::clicked, this, [this] { spdGraphClick(); });

    auto* body = new QHBoxLayout;
    panEnFilt = new QWidget(this);
    panEnFilt->setObjectName("panEnFilt");
    auto* fl = new QVBoxLayout(panEnFilt);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel("Download Options", panEnFilt), 1);
    imgCloseEnOptions = new QToolButton(panEnFilt);
    imgCloseEnOptions->setObjectName("imgCloseEnOptions");
    imgCloseEnOptions->setText("x");
    header->addWidget(imgCloseEnOptions);
    fl->addLayout(header);
    connect(imgCloseEnOptions, &QToolButton::clicked, this, [this] { panEnFiltDblClick(); });
    cbExtendedInfo = new QCheckBox("Include extended Measure info with Energy Impact table", panEnFilt);
    cbAppendCsv = new QCheckBox("Append CSV file", panEnFilt);
    // The default utility of the settings file is this box's choice.
    cbDefIOU = new QComboBox(panEnFilt);
    cbDefIOU->setObjectName("cbDefIOU");
    cbDefIOU->addItems({"All", "PGE", "SCE", "SCG", "SDG"});
    btnSaveGroupImpacts = new QPushButton("Save Energy Impacts for Technology Group", panEnFilt);
    btnSaveGroupImpacts->setEnabled(false);
    btnSaveCurrentImpacts = new QPushButton("Save Energy Impacts for Current Measure", panEnFilt);
    for (QWidget* w : {static_cast<QWidget*>(cbExtendedInfo), static_cast<QWidget*>(cbAppendCsv)}) fl->addWidget(w);
    lblGroupIOU = new QLabel("IOU for Group Impacts download", panEnFilt);
    fl->addWidget(lblGroupIOU);
    fl->addWidget(cbDefIOU);
    fl->addWidget(btnSaveGroupImpacts);
    lblMeasSelected = new QLabel("number of measures selected: 1", panEnFilt);
    fl->addWidget(lblMeasSelected);
    fl->addWidget(btnSaveCurrentImpacts);
    fl->addStretch();
    // A double-click on the panel or on its strip closes it.
    lblCloseEnStrip = new QLabel("close panel", panEnFilt);
    lblCloseEnStrip->setObjectName("lblCloseEnStrip");
    lblCloseEnStrip->setAlignment(Qt::AlignCenter);
    lblCloseEnStrip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fl->addWidget(lblCloseEnStrip);
    // Labels do not handle double-clicks, so Qt passes these on to the parent panel, where this
    // filter sees them.
    panEnFilt->installEventFilter(this);
    // Width 1 and hidden is the closed state panEnFiltDblClick tests for, so the first click on
    // ">" opens the panel.
    panEnFilt->setFixedWidth(1);
    panEnFilt->hide();
    body->addWidget(panEnFilt);

    auto* split = new QSplitter(Qt::Vertical, this);
    dbG_EnImp = new TDBGrid(&PgQ_EnImp, split);
    dbG_EnImp->setObjectName("dbG_EnImp");
    connect(dbG_EnImp, &TDBGrid::titleClicked, this, [this](int c) { dbG_EnImpTitleClick(c); });
    // The dataset reports back through these two hooks: a row change refills the detail edits, a
    // data change refreshes the grid. The grid must exist before either one runs.
    PgQ_EnImp.AfterScroll = [this] { PgQ_EnImpAfterScroll(); };
    PgQ_EnImp.DataChanged = [this] { dbG_EnImp->DataChanged(); };
    auto* scroll = new QScrollArea(split);
    scroll->setObjectName("EnScrollBox");
    scroll->setWidgetResizable(true);
    auto* defn = new QWidget;
    auto* dl = new QHBoxLayout(defn);
    // Makes a named panel with a form layout and adds it to the row of detail panels. The edit
    // helper below casts the layout back to QFormLayout, so it fits only panels made here.
    auto panel = [&](const char* name) {
        auto* p = new QWidget(defn);
        p->setObjectName(name);
        p->setLayout(new QFormLayout);
        dl->addWidget(p);
        return p;
    };
    // Adds a read-only edit with its caption. The name serves both as object name and as the key
    // that EnDefn looks up.
    auto edit = [&](QWidget* p, const char* name, const char* caption) {
        auto* e = new QLineEdit(p);
        e->setObjectName(name);
        e->setReadOnly(true);
        static_cast<QFormLayout*>(p->layout())->addRow(caption, e);
        enDefn_[name] = e;
    };
    QWidget* p1 = enPan[0] = panel("EnPan1");
    edit(p1, "edEnMeasDesc", "Measure Description: ");
    edit(p1, "edEnMeasID", "Measure ID: ");
    edit(p1, "edEnMeasIndex", "Measure Index");
    edit(p1, "edEnImpactID", "Energy Impact ID: ");
    edit(p1, "edEnImpID", "Impact ID");
    edit(p1, "edEnIndex", "Impact Index");
    edit(p1, "edEnVersion", "Major Version:");
    edit(p1, "edEnSource", "Source:");
    edit(p1, "edEnModified", "Modified:");
    // The twelve values: a row per kind of impact, a column pair (value,
    // unit) per baseline, each cell three values per unit.
    QWidget* p2 = enPan[1] = new QWidget(defn);
    p2->setObjectName("enPan2");
    auto* values = new QGridLayout(p2);
    dl->addWidget(p2);
    values->addWidget(new QLabel("Tresk Energy Impact Values:", p2), 0, 0, 1, 5);
    values->addWidget(new QLabel("Above Pre-Existing", p2), 1, 1, 1, 2);
    values->addWidget(new QLabel("Above Code/Standard:", p2), 1, 3, 1, 2);
    const struct {
        const char* caption;
        const char* fields[2];  // above pre-existing, above code/standard
    } kinds[] = {{"Whole Building Impacts ", {"ACustWB", "AStdWB"}}, {"Direct End-Use Impacts ", {"ACustEU", "AStdEU"}}};
    // Rows 0 and 1 hold the headings, so the values start in row 2.
    int row = 2;
    for (const auto& kind : kinds) {
        values->addWidget(new QLabel(kind.caption, p2), row, 0, 3, 1);
        // Baseline 0 uses grid columns 1 and 2, baseline 1 uses columns 3 and 4. For the first
        // kind, base 1 and u 2 give edAStdWBtherm in row 4, with the value in column 3 and its
        // unit in column 4.
        for (int base = 0; base < 2; ++base)
            for (int u = 0; u < 3; ++u) {
                static const char* const kUnits[] = {"kWh", "kW", "therm"};
                const std::string name = std::string("ed") + kind.fields[base] + kUnits[u];
                auto* e = new QLineEdit(p2);
                e->setObjectName(QString::fromStdString(name));
                e->setReadOnly(true);
                enDefn_[name] = e;
                values->addWidget(e, row + u, 1 + 2 * base);
                values->addWidget(new QLabel(QString(kUnits[u]) + "/unit", p2), row + u, 2 + 2 * base);
            }
        // Three unit rows per kind put the second kind at row 5 and the "per unit" label at row 8.
        row += 3;
    }
    lblPerNorm = new QLabel(p2);
    values->addWidget(lblPerNorm, row, 0, 1, 5);
    QWidget* p3 = enPan[2] = panel("enPan3");
    edit(p3, "edEnIOU", "IOU");
    edit(p3, "edEnBldgType", "Building Type");
    edit(p3, "edEnBldgVint", "Building Vintage");
    edit(p3, "edEnBldgLoc", "Building Location");
    edit(p3, "edEnBldgHVAC", "Building HVAC Type");
    QWidget* p4 = enPan[3] = panel("enPan4");
    // This text describes the calculation, not a row: LoadImpactRows sets it once per load and
    // scrolling does not touch it.
    edit(p4, "edResultType", "Result Type");
    edit(p4, "edEnScalBasis", "Scale Basis");
    edit(p4, "edEnMeasArea", "Measure Area");
    edit(p4, "edEnNumUnits", "Number of Units");
    edit(p4, "edEnNormUnit", "Normalizing Units");
    // defn was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(defn);
    split->setChildrenCollapsible(false);
    dbG_EnImp->setMinimumHeight(120);
    // Lets eventFilter see the splitter's resizes, which call for a new arrangement of the detail
    // panels.
    split->installEventFilter(this);
    body->addWidget(split, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(body, 1);
}

void TImpactsPage::CloseQueries() {
    // Clearing the edits directly also empties the four header texts, which ClearImpactView
    // spares.
    for (auto& [name, edit] : enDefn_) edit->clear();
    ClearImpactView();
}

// Finds the scroll area by the object name set in the constructor; the two strings must stay
// equal.
void TImpactsPage::ArrangeEnImpPanels() { ArrangeDefinitionPanels(findChild<QScrollArea*>("EnScrollBox")); }

// Serves both the options panel and the splitter. The test for dbG_EnImp is needed because the
// panel's filter is installed before the grid exists. A handled double-click is consumed, while a
// resize goes on to the splitter's own handling.
bool TImpactsPage::eventFilter(QObject* watched, QEvent* event) {
    // Resizing the list and the detail panel arranges them anew.
    if (event->type() == QEvent::Resize && dbG_EnImp && watched == dbG_EnImp->parentWidget()) ArrangeEnImpPanels();
    // Double-clicks on the panel's labels and its strip reach the panel.
    if (event->type() == QEvent::MouseButtonDblClick && watched == panEnFilt) {
        panEnFiltDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
