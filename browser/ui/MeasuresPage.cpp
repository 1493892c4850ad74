// The measures page: the measure list, its search and column filters, the
// definition panel of the current measure and the measure tree.
#include "browser/ui/MeasuresPage.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "browser/core/MeasureQueries.h"
#include "browser/core/ProgramSettings.h"
#include "browser/ui/DefinitionPanels.h"
#include "browser/ui/GridFilters.h"
#include "platform/StringUtil.h"

using namespace mirvane;

namespace {

// Builds the page's widgets and keeps them in step with one dataset, PgQ_MeasDefn, which feeds the
// grid, the definition fields and the tree. OpenMeasureList runs the query, after which each move
// to another row refills the definition fields through the AfterScroll callback. Narrowing happens
// in two stages: MeasSearch becomes part of the SQL, while the pick lists of the grid columns
// filter the fetched rows. The tree is built from those same rows, and a double-click in it turns
// a node into column filters. Code that resets several of these clears the filters first, because
// the pick lists and the tree are read from the dataset.
std::string General5(double v) { return plat::Format("%.5g", v); }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// The name serves twice, as the Qt object name and as the key in defn_ that Defn looks up. Both
// keep their own copy, so the constructor may pass the c_str() of a temporary string. Defn uses
// at(), which throws for an unknown name, so each name that PgQ_MeasDefnAfterScroll sets must be
// added through here first.
QLineEdit* TMeasuresPage::AddDefnEdit(QWidget* panel, const char* name, const char* caption) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // The cast is unchecked: the panel must already have a QFormLayout, which the constructor
    // gives each measPan before it adds the first field.
    static_cast<QFormLayout*>(panel->layout())->addRow(caption, edit);
    defn_[name] = edit;
    return edit;
}

// Creates and connects everything but loads no data; the buttons that need a list start disabled
// until OpenMeasureList or a filter enables them. The statement order matters in places: the form
// layouts come before their fields, and the grid comes before the callbacks that use it.
TMeasuresPage::TMeasuresPage(TPageHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("TabMeasures");
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    // panMeasure is another name for the page itself, so widgets parented to it are direct
    // children of the page and it must not be deleted separately.
    panMeasure = this;
    btnNewMsr = new QPushButton("Add Measures from local CSV file", this);
    btnNewMsr->setObjectName("btnNewMsr");
    btnNewMsr->setEnabled(false);
    btnNewMsr->hide();
    auto* top = new QHBoxLayout;
    lblSearchFor = new QLabel("Search for Measures with:", panMeasure);
    edDescText = new QLineEdit("<any text>", panMeasure);
    edDescText->setObjectName("edDescText");
    lblMeasSearch = new QLabel("in the Measure ID", panMeasure);
    lblMeasSearch->setObjectName("lblMeasSearch");
    imgResetMeasFilters = new QToolButton(panMeasure);
    imgResetMeasFilters->setText("x");
    imgResetMeasFilters->setToolTip("Remove Measure List Filters");
    imgResetMeasFilters->hide();
    imgShowMeasTree = new QToolButton(panMeasure);
    imgShowMeasTree->setText("Tree");
    lblMeasCount = new QLabel(panMeasure);
    sbGetEnImpacts = new QPushButton("View Energy Impacts", panMeasure);
    sbGetEnImpacts->setEnabled(false);
    btnDownGroupImp = new QPushButton("Download Group Impacts", panMeasure);
    btnDownGroupImp->setEnabled(false);
    auto* resetFilters = new QPushButton("Reset Filters", panMeasure);
    // A braced list in a range-for needs one element type, and these pointers have several, hence
    // the cast of each to QWidget*. The list order is the left-to-right order in the bar.
    for (QWidget* w : {static_cast<QWidget*>(imgShowMeasTree), static_cast<QWidget*>(lblSearchFor),
                       static_cast<QWidget*>(edDescText), static_cast<QWidget*>(lblMeasSearch),
                       static_cast<QWidget*>(imgResetMeasFilters), static_cast<QWidget*>(resetFilters),
                       static_cast<QWidget*>(lblMeasCount)})
        top->addWidget(w);
    top->addStretch();
    top->addWidget(sbGetEnImpacts);
    top->addWidget(btnDownGroupImp);
    top->addWidget(btnNewMsr);
    static_cast<QVBoxLayout*>(panMeasure->layout())->addLayout(top);
    // The search runs on Enter and not on each keystroke, since a changed search can mean another
    // query to the server.
    connect(edDescText, &QLineEdit::returnPressed, this, [this] { ApplyMeasureFilters(); });
    // A QLabel has no click signal, so mouse events on the two labels reach the page through
    // eventFilter, which switches the searched field.
    lblMeasSearch->installEventFilter(this);
    lblSearchFor->installEventFilter(this);
    connect(imgResetMeasFilters, &QToolButton::clicked, this, [this] { btnResetClick(); });
    connect(resetFilters, &QPushButton::clicked, this, [this] { ResetMeasureFilters(); });
    connect(imgShowMeasTree, &QToolButton::clicked, this, [this] { imgShowMeasTreeClick(); });

    auto* split = new QSplitter(Qt::Horizontal, panMeasure);
    panMeasTree = new QWidget(split);
    panMeasTree->setObjectName("panMeasTree");
    auto* tl = new QVBoxLayout(panMeasTree);
    // The tree's header: regrow it by use category, or close it.
    auto* treeHeader = new QHBoxLayout;
    imgRegrowMeasTree = new QToolButton(panMeasTree);
    imgRegrowMeasTree->setObjectName("imgRegrowMeasTree");
    imgRegrowMeasTree->setText("Regrow");
    imgRegrowMeasTree->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    imgRegrowMeasTree->setToolTip("Regrow Use Category Tree");
    imgCloseMeasTree = new QToolButton(panMeasTree);
    imgCloseMeasTree->setObjectName("imgCloseMeasTree");
    imgCloseMeasTree->setText("x");
    treeHeader->addWidget(imgRegrowMeasTree);
    treeHeader->addStretch(1);
    treeHeader->addWidget(imgCloseMeasTree);
    tl->addLayout(treeHeader);
    // Regrowing shares the handler of the reset icon, so it also drops the search and the column
    // filters before it builds the use category tree.
    connect(imgRegrowMeasTree, &QToolButton::clicked, this, [this] { btnResetClick(); });
    connect(imgCloseMeasTree, &QToolButton::clicked, this, [this] { imgShowMeasTreeClick(); });
    lblTechTypesHeading = new QLabel("Technology Types", panMeasTree);
    lblTechTypesHeading->hide();
    lblMeasTree1 = new QLabel("Double-click on tree to select", panMeasTree);
    lblMeasTree2 = new QLabel("a Use Category", panMeasTree);
    TreeMeasList = new QTreeWidget(panMeasTree);
    TreeMeasList->setObjectName("TreeMeasList");
    TreeMeasList->setHeaderHidden(true);
    for (QWidget* w : {static_cast<QWidget*>(lblTechTypesHeading), static_cast<QWidget*>(lblMeasTree1),
                       static_cast<QWidget*>(lblMeasTree2), static_cast<QWidget*>(TreeMeasList)})
        tl->addWidget(w);
    connect(TreeMeasList, &QTreeWidget::itemClicked, this, [this] { SelectMeasureTreeNode(false); });
    connect(TreeMeasList, &QTreeWidget::itemDoubleClicked, this, [this] { TreeMeasListDblClick(); });
    panMeasTree->setMinimumWidth(0);
    // imgShowMeasTreeClick takes a width below 20 as closed, so starting at 1 makes its next call
    // open the tree.
    panMeasTree->resize(1, panMeasTree->height());

    auto* right = new QSplitter(Qt::Vertical, split);
    dbG_MeasList = new TDBGrid(&PgQ_MeasDefn, right);
    dbG_MeasList->setObjectName("dbG_MeasList");
    // The order of these columns is part of the logic. Index and Description, columns 0 and 1,
    // take no value filter, and calls elsewhere pass 2 (Type) and 11 (Status) as plain numbers.
    // TechType must stay directly after TechGroup, because ClearMeasureListFilter reaches it as
    // group + 1.
    struct C {
        const char* field;
        const char* title;
        int width;
    } cols[] = {{"Index", "Index", 45},
                {"Description", "Measure Description", 200},
                {"MeasImpactType", "Type", 70},
                {"IOU", "IOU", 45},
                {"Sector", "Sector", 50},
                {"UseCategory", "Use Category", 80},
                {"UseSubCat", "Use Sub-category", 100},
                {"TechGroup", "Tech Group", 75},
                {"TechType", "Tech Type", 75},
                {"Version", "Version", 70},
                {"VersionSrc", "Source", 70},
                {"Status", "Status", 70},
                {"Comment", "Comment", 120}};
    std::vector<GridColumn> columns;
    for (const auto& c : cols) {
        GridColumn g;
        g.FieldName = c.field;
        g.Title = c.title;
        g.Width = c.width;
        columns.push_back(g);
    }
    columns[0].TextColor = QColor(Qt::gray);
    dbG_MeasList->SetColumns(columns);
    connect(dbG_MeasList, &TDBGrid::titleClicked, this, [this](int c) { dbG_MeasListTitleClick(c); });
    // Runs when the dataset's current row changes: the grid follows to that row, then the
    // definition fields are filled from it. The lambda uses dbG_MeasList, so the grid has to exist
    // before the dataset is opened.
    PgQ_MeasDefn.AfterScroll = [this] {
        dbG_MeasList->FollowCurrentRow();
        PgQ_MeasDefnAfterScroll();
    };
    PgQ_MeasDefn.DataChanged = [this] { dbG_MeasList->DataChanged(); };

    sbMeasure = new QScrollArea(right);
    sbMeasure->setObjectName("sbMeasure");
    sbMeasure->setWidgetResizable(true);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto* defn = new QWidget;
    defn->setObjectName("panMeasDefn");
    auto* dl = new QVBoxLayout(defn);
    for (int i = 0; i < 4; ++i) {
        measPan[i] = new QWidget(defn);
        measPan[i]->setObjectName(QString("measPan%1").arg(i + 1));
        measPan[i]->setLayout(new QFormLayout);
        dl->addWidget(measPan[i]);
    }
    AddDefnEdit(measPan[0], "edMeasDesc", "Measure Description: ");
    AddDefnEdit(measPan[0], "edMeasID", "Measure ID: ");
    AddDefnEdit(measPan[0], "edMeasIndex", "Index")->setToolTip("Measure Index (auto-assigned)");
    AddDefnEdit(measPan[0], "edVersion", "Major Version: ");
    AddDefnEdit(measPan[0], "edSource", "Source: ");
    AddDefnEdit(measPan[0], "edModified", "Modified: ");
    AddDefnEdit(measPan[0], "edMeasType", "Measure Type: ");
    AddDefnEdit(measPan[0], "edIOU", "IOU: ");
    AddDefnEdit(measPan[0], "edReference", "Reference: ");
    AddDefnEdit(measPan[0], "edApplications", "Supported Applications");
    AddDefnEdit(measPan[1], "edBaseDesc", "Pre-existing Technology: ");
    AddDefnEdit(measPan[1], "edStdDesc", "Code/Standard Technology: ");
    AddDefnEdit(measPan[1], "edMeasTechDesc", "Measure Technology: ");
    AddDefnEdit(measPan[1], "edEUL", "EUL/RUL ID: ");
    // The field is hidden but still registered in defn_, because PgQ_MeasDefnAfterScroll fills
    // edRUL for each measure and Defn would throw without it.
    AddDefnEdit(measPan[1], "edRUL", "RUL ID: ")->hide();
    AddDefnEdit(measPan[1], "edMeasCost", "Measure Cost ID: ");
    AddDefnEdit(measPan[1], "edCodeCost", "Code Cost ID: ");
    AddDefnEdit(measPan[2], "edEnImpType", "Energy Impact Type: ");
    AddDefnEdit(measPan[2], "edScaleBasis", "Scale Basis: ");
    AddDefnEdit(measPan[2], "edCodeScale", "Above Code/Std Scale Value: ");
    AddDefnEdit(measPan[2], "edCustScale", "Above Pre-existing Scale Value: ");
    AddDefnEdit(measPan[2], "edFirstImpact", "First Impact ID: ");
    AddDefnEdit(measPan[2], "edSecondImpact", "Second Impact ID: ");
    AddDefnEdit(measPan[2], "edInterpFrac", "Fraction of (Second Impact - First Impact) added to the First Impact ");
    AddDefnEdit(measPan[2], "edWeightGroup", "Weighting Group ID: ");
    AddDefnEdit(measPan[2], "edIETable", "IE Table: ");
    cbTechBased = new QCheckBox("Technology Based Measure Definition", measPan[3]);
    cbTechBased->setEnabled(false);
    static_cast<QFormLayout*>(measPan[3]->layout())->addRow(cbTechBased);
    // Creates nine fields whose names are put together from the prefix, such as edMeasTechID,
    // edBaseBasisType and edStdBasisVal. PgQ_MeasDefnAfterScroll composes the same names, so the
    // prefixes must match there.
    for (const char* who : {"Meas", "Base", "Std"}) {
        std::string w = who;
        AddDefnEdit(measPan[3], ("ed" + w + "TechID").c_str(), (w + " Technology ID: ").c_str());
        AddDefnEdit(measPan[3], ("ed" + w + "BasisType").c_str(), (w + " Scale Basis Type: ").c_str());
        AddDefnEdit(measPan[3], ("ed" + w + "BasisVal").c_str(), (w + " Scale Basis Value: ").c_str());
    }
    AddDefnEdit(measPan[3], "edTechEUL", "Technology EUL ID: ");
    AddDefnEdit(measPan[3], "edTechRUL", "Technology RUL ID: ");
    AddDefnEdit(measPan[3], "edTechMeasCost", "Technology Measure Cost ID: ");
    AddDefnEdit(measPan[3], "edTechCodeCost", "Technology Code Cost ID: ");
    sbMeasure->setWidget(defn);
    auto* more = new QHBoxLayout;
    spdMore = new QPushButton("Show More Info", panMeasure);
    spdLess = new QPushButton("Show Less Info", panMeasure);
    more->addWidget(spdMore);
    more->addWidget(spdLess);
    more->addStretch();
    connect(spdMore, &QPushButton::clicked, this, [this] { spdMoreClick(); });
    connect(spdLess, &QPushButton::clicked, this, [this] { spdLessClick(); });
    panMeasure->layout()->addWidget(split);
    static_cast<QVBoxLayout*>(panMeasure->layout())->addLayout(more);
    // Index 1 is the right-hand splitter with the list and the definitions, so it takes the extra
    // width when the window grows and the tree keeps its own.
    split->setStretchFactor(1, 1);
    // The list keeps room for a few rows whatever the divider does.
    right->setChildrenCollapsible(false);
    dbG_MeasList->setMinimumHeight(120);
    // eventFilter watches this splitter for resizes, recognising it as the parent widget of
    // sbMeasure.
    right->installEventFilter(this);
}

// The statement is built afresh from the current user level and MeasSearch, so a caller sets
// MeasSearch before calling. The pick lists, the tree and the count are not touched here; callers
// bring those up to date as they need.
void TMeasuresPage::ReopenMeasureList() {
    const Statement list = MeasureListQuery{host_.CurrentUserLevel(), MeasSearch}.Build();
    PgQ_MeasDefn.Sql = list.Text();
    PgQ_MeasDefn.Params = list.params;
    PgQ_MeasDefn.Open(host_.Connection());
}

// The full first load: query, tree, count and pick lists, in that order because the later steps
// read the fetched rows. ReopenMeasureList alone is enough when just the statement has changed.
void TMeasuresPage::OpenMeasureList() {
    host_.ShowWaitMessage("Loading Measure information from the server");
    host_.ShowSql(MeasureListQuery{host_.CurrentUserLevel(), {}}.PanelLines());
    // A failed query must not leave the wait message on screen, so it is hidden before the error
    // goes on to the caller, which reports it.
    try {
        ReopenMeasureList();
    } catch (...) {
        host_.HideWaitMessage();
        throw;
    }
    TGridFilters::StretchGridColumn(dbG_MeasList, "Measure Description", 200);
    imgResetMeasFilters->hide();
    imgShowMeasTreeClick();
    BuildMeasureTree(TreeByTechnology);
    UpdateMeasureCount();
    sbGetEnImpacts->setEnabled(true);
    host_.UpdateWaitMessage("Loading Measure List Options ... ");
    // Fills the pick lists for the columns from Type (2) to Status (11); Index and Description
    // hold values too individual to pick from a list.
    host_.Filters().FillColumnPickLists(dbG_MeasList, 2, 11);
    host_.HideWaitMessage();
}

void TMeasuresPage::UpdateMeasureCount() {
    lblMeasCount->setText(QString("number of measures in list: %1").arg(PgQ_MeasDefn.RecordCount()));
}

// Looks up one technology's scale basis on the server. No matching row gives two empty strings and
// a database error gives "unknown" for both, so a failed lookup does not stop the rest of the
// definition panel from being filled.
void TMeasuresPage::GetTechScaleBasis(const std::string& name, std::string& basisType, std::string& basisValue) {
    const Statement scale = TechScaleBasisStatement(name);
    try {
        PgResult r = host_.Connection().Exec(scale.Text(), scale.params);
        basisType = r.Rows() > 0 ? r.Value(0, "ScaleBas") : "";
        basisValue = r.Rows() > 0 ? r.Value(0, "ScaleVal") : "";
    } catch (const PgError&) {
        basisType = basisValue = "unknown";
    }
}

void TMeasuresPage::PgQ_MeasDefnAfterScroll() {
    // While controls are disabled, as during FillTreeFromDataSet, filling the fields would be
    // wasted work and could start a server lookup for each row passed.
    if (PgQ_MeasDefn.ControlsDisabled()) return;
    Dataset& d = PgQ_MeasDefn;
    // Most texts stay as they were from one measure to the next; setting one
    // lays it out again.
    auto set = [&](const char* edit, const std::string& text) {
        QLineEdit* shown = Defn(edit);
        const QString value = QString::fromStdString(text);
        if (shown->text() != value) shown->setText(value);
    };
    auto field = [&](const char* name) { return d.AsString(name); };
    const std::string T = field("EnImpCalcType");
    // A boolean column arrives as text, and both spellings of true are accepted; any other value,
    // an empty one included, counts as false.
    const bool techBased = field("TechBased") == "t" || field("TechBased") == "true";
    cbTechBased->setChecked(techBased);
    set("edMeasDesc", "  " + field("Description"));
    set("edMeasID", "  " + field("MeasureID"));
    set("edMeasIndex", field("Index"));
    set("edVersion", field("Version"));
    set("edSource", field("VersionSrc"));
    set("edModified", field("LastMod"));
    set("edMeasType", field("MeasImpactType"));
    set("edIOU", field("IOU"));
    set("edReference", field("SourceDesc"));
    set("edApplications", field("MeasAppType"));
    set("edBaseDesc", "  " + field("BaseDesc"));
    set("edStdDesc", "  " + field("StdDesc"));
    set("edMeasTechDesc", "  " + field("MeasDesc"));
    set("edEUL", "  " + field("EUL_ID"));
    set("edRUL", "  " + field("RUL_ID"));
    set("edMeasCost", "  " + field("MeasCostID"));
    set("edCodeCost", "  " + field("CodeCostID"));
    set("edEnImpType", T);
    set("edFirstImpact", "  " + field("PrimImpactID"));

    // Each calculation type with "Scale" somewhere in its name counts as scaled. This decides both
    // whether the technologies' basis values are fetched and whether the scale fields are filled.
    const bool scaled = Contains(T, "Scale");
    std::string measVal = "na", baseVal = "na", stdVal = "na";
    if (techBased) {
        // A missing technology, whether empty or the text NULL, becomes "  na". The two leading
        // spaces matter, because the checks before the lookups compare the shown text with exactly
        // that string.
        auto techId = [&](const char* name) {
            std::string v = field(name);
            return v.empty() || v == "NULL" ? std::string("  na") : "  " + v;
        };
        set("edMeasTechID", "  " + field("MeasTechID"));
        set("edBaseTechID", techId("BaseTechID"));
        set("edStdTechID", techId("StdTechID"));
        std::string types[3] = {"na", "na", "na"};
        std::string values[3] = {"na", "na", "na"};
        // Each lookup is a query of its own, so moving to a scaled technology-based measure costs
        // up to three. Unscaled measures and absent technologies skip it and keep "na".
        if (scaled) {
            GetTechScaleBasis(field("MeasTechID"), types[0], values[0]);
            if (Defn("edBaseTechID")->text() != "  na") GetTechScaleBasis(field("BaseTechID"), types[1], values[1]);
            if (Defn("edStdTechID")->text() != "  na") GetTechScaleBasis(field("StdTechID"), types[2], values[2]);
        }
        const char* names[3] = {"Meas", "Base", "Std"};
        for (int i = 0; i < 3; ++i) {
            set(("ed" + std::string(names[i]) + "BasisType").c_str(), types[i]);
            set(("ed" + std::string(names[i]) + "BasisVal").c_str(), values[i]);
        }
        // Kept for the scale calculation further down, where the measure's value is compared first
        // with the standard and then with the base technology.
        measVal = values[0];
        baseVal = values[1];
        stdVal = values[2];
        for (const char* e : {"edTechEUL", "edTechRUL", "edTechMeasCost", "edTechCodeCost"}) set(e, "  not available");
    } else {
        for (const char* e : {"edMeasTechID", "edBaseTechID", "edStdTechID", "edMeasBasisType", "edBaseBasisType",
                              "edStdBasisType", "edTechEUL", "edTechRUL", "edTechMeasCost", "edTechCodeCost"})
            set(e, "  na");
        for (const char* e : {"edMeasBasisVal", "edBaseBasisVal", "edStdBasisVal"}) set(e, "na");
    }

    if (!scaled) {
        set("edScaleBasis", "none");
        set("edCodeScale", "0");
        set("edCustScale", "0");
        btnNewMsr->setEnabled(false);
    } else {
        btnNewMsr->setEnabled(true);
        const std::string basis = field("ImpScaleBasis");
        set("edScaleBasis", basis);
        // Technology-based measures have their scale values computed from the three technologies;
        // the others carry them ready-made in CodeScaleVal and CustScaleVal.
        if (techBased) {
            // Works out the scale value against another technology, the standard or the base one.
            // With a measure value of 10, Delta against 12 gives 12 - 10 = 2, and BaseRatio
            // against 1.5 gives 10 * (1.5 - 1) = 5. Another basis gives "unknown", and a value
            // that is not a number, such as "na", gives "0".
            auto scaleValue = [&](const std::string& other) -> std::string {
                if (basis != "Delta" && basis != "BaseRatio") return "unknown";
                auto m = ParseNumber(measVal);
                auto o = ParseNumber(other);
                if (!m || !o) return "0";
                // General5 keeps five significant digits, so 1234.567 shows as 1234.6 and 123456
                // as 1.2346e+05.
                return General5(basis == "Delta" ? *o - *m : *m * (*o - 1));
            };
            set("edCodeScale", scaleValue(stdVal));
            set("edCustScale", scaleValue(baseVal));
        } else {
            set("edCodeScale", field("CodeScaleVal"));
            set("edCustScale", field("CustScaleVal"));
        }
    }
    // Just this exact type uses a second impact and a fraction; the others get fixed texts so that
    // nothing remains from the previous measure.
    if (T == "Interpolated") {
        set("edInterpFrac", field("InterpFrac"));
        set("edSecondImpact", "  " + field("SecImpactID"));
    } else {
        set("edInterpFrac", "  0.0");
        set("edSecondImpact", "  not used");
    }
    set("edWeightGroup", T == "IM-Weighting" ? field("WeightGroupID") : "  na");
    set("edIETable", Contains(T, "DirectIE") ? "  " + field("IETableName") : "  na");
}

// Applies both stages: first the search text, which may fetch the list again, then the column
// filters over the rows it holds. The searched field is read from the label's wording, so that
// text must match lblMeasSearchDblClick exactly.
void TMeasuresPage::ApplyMeasureFilters() {
    // The previous search is kept because ReopenMeasureList reads MeasSearch, which has to hold
    // the new one before the comparison. Built statements are compared rather than the typed
    // texts, so an edit that leads to the same SQL costs no query.
    const MeasureSearch old = MeasSearch;
    MeasSearch = MeasureSearchFor(edDescText->text().toStdString(),
                                  lblMeasSearch->text() == "in the Measure Description");
    // The search narrows on the server: a changed search fetches the list again.
    if (PgQ_MeasDefn.Active() && MeasureListQuery{host_.CurrentUserLevel(), MeasSearch}.Build() !=
                                     MeasureListQuery{host_.CurrentUserLevel(), old}.Build()) {
        try {
            ReopenMeasureList();
        } catch (const PgError& e) {
            host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        }
    }
    // This must follow the possible reload, so that the column filters work on the rows of the new
    // search.
    host_.Filters().ApplyColumnFilters(dbG_MeasList, 2, false, dbG_MeasList->ColumnCount() - 1);
    UpdateMeasureCount();
    const int group = TGridFilters::FindGridColumn(dbG_MeasList, "TechGroup");
    // A group download needs one definite technology group, so the button is enabled when the
    // TechGroup pick list is down to a single value. A negative index means the grid has no such
    // column and is tested before it is used as a subscript.
    btnDownGroupImp->setEnabled(group >= 0 && dbG_MeasList->Columns[static_cast<size_t>(group)].PickList.size() == 1);
}

// Filtering comes before the refill: the choice made in a pick list has to take effect first, and
// the lists are then filled again from the resulting data.
void TMeasuresPage::MeasureFilterChange() {
    ApplyMeasureFilters();
    host_.Filters().FillColumnPickLists(dbG_MeasList, 2, 11);
    imgResetMeasFilters->show();
}

void TMeasuresPage::dbG_MeasListTitleClick(int column) {
    // Columns 0 and 1, Index and Description, offer no value list.
    if (column < 2) return;
    if (host_.Filters().PickColumnValues(dbG_MeasList, column)) MeasureFilterChange();
}

// The label's text is itself the setting; no separate flag exists. Switching it does not search
// again, so the new field takes effect at the next ApplyMeasureFilters.
void TMeasuresPage::lblMeasSearchDblClick() {
    lblMeasSearch->setText(lblMeasSearch->text() == "in the Measure ID" ? "in the Measure Description"
                                                                        : "in the Measure ID");
}

void TMeasuresPage::ClearMeasureSearch() {
    edDescText->clear();
    // With no terms in force the loaded list is already the unsearched one, so the server is
    // spared a query.
    if (MeasSearch.terms.empty()) return;
    MeasSearch = {};
    if (!PgQ_MeasDefn.Active()) return;
    try {
        ReopenMeasureList();
    } catch (const PgError& e) {
        host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
}

// Removes the search and all column filters. The dataset's filter is switched off before the pick
// lists are filled, since they would otherwise lack the values the filter hides. The tree is left
// as it is; btnResetClick rebuilds it as well.
void TMeasuresPage::ResetMeasureFilters() {
    ClearMeasureSearch();
    PgQ_MeasDefn.SetFilter({});
    PgQ_MeasDefn.SetFiltered(false);
    UpdateMeasureCount();
    host_.Filters().FillColumnPickLists(dbG_MeasList, 2, dbG_MeasList->ColumnCount() - 1);
    for (int c = 1; c < dbG_MeasList->ColumnCount(); ++c) dbG_MeasList->SetTitleFiltered(c, false);
    const int group = TGridFilters::FindGridColumn(dbG_MeasList, "TechGroup");
    btnDownGroupImp->setEnabled(group >= 0 && dbG_MeasList->Columns[static_cast<size_t>(group)].PickList.size() == 1);
    imgResetMeasFilters->hide();
}

// A lighter reset for a click in the tree: the search and row filter go, but pick lists and title
// marks are renewed just for TechGroup and the column after it, TechType.
void TMeasuresPage::ClearMeasureListFilter() {
    ClearMeasureSearch();
    PgQ_MeasDefn.SetFilter({});
    PgQ_MeasDefn.SetFiltered(false);
    UpdateMeasureCount();
    const int group = TGridFilters::FindGridColumn(dbG_MeasList, "TechGroup");
    if (group >= 0) {
        host_.Filters().FillColumnPickLists(dbG_MeasList, group, group + 1);
        dbG_MeasList->SetTitleFiltered(group, false);
        dbG_MeasList->SetTitleFiltered(group + 1, false);
        btnDownGroupImp->setEnabled(dbG_MeasList->Columns[static_cast<size_t>(group)].PickList.size() == 1);
    }
    imgResetMeasFilters->hide();
}

// Returns to use categories after a double-click has switched the tree to technologies. The flag
// must change along with the tree, because SelectMeasureTreeNode reads it to know which fields a
// node stands for.
void TMeasuresPage::ResetMeasureTree() {
    TreeByTechnology = false;
    lblMeasTree1->setText("Double-click on tree to select");
    lblMeasTree2->setText("a Use Category");
    BuildMeasureTree(false);
}

// The filters go first because the tree is built from the dataset, and a tree grown from a
// filtered list would miss categories.
void TMeasuresPage::btnResetClick() {
    ResetMeasureFilters();
    ResetMeasureTree();
}

// A toggle that judges by the current width and not by a flag: 20 pixels or more counts as open.
void TMeasuresPage::imgShowMeasTreeClick() {
    if (panMeasTree->width() >= 20) {
        // The minimum of 260 set on opening has to be dropped first, or the panel could not shrink
        // to 1.
        panMeasTree->setMinimumWidth(0);
        panMeasTree->resize(1, panMeasTree->height());
        panMeasTree->hide();
    } else {
        panMeasTree->show();
        panMeasTree->setMinimumWidth(260);
        panMeasTree->resize(260, panMeasTree->height());
    }
}

void TMeasuresPage::spdMoreClick() {
    // nMeasPanels is the number of panels shown and also the index of the next hidden one. With
    // two shown, measPan[2] appears and the count becomes 3; at 4 that index would lie past the
    // end of the array.
    if (nMeasPanels >= 4) return;
    measPan[nMeasPanels]->show();
    if (nMeasPanels == 1) spdLess->show();
    ++nMeasPanels;
    if (nMeasPanels == 4) spdMore->hide();
    ArrangeMeasurePanels();
}

void TMeasuresPage::spdLessClick() {
    // The first panel stays visible. The last one shown is at nMeasPanels - 1, so with three shown
    // measPan[2] is hidden and the count drops to 2.
    if (nMeasPanels <= 1) return;
    measPan[nMeasPanels - 1]->hide();
    if (nMeasPanels == 2) spdLess->hide();
    if (nMeasPanels == 4) spdMore->show();
    --nMeasPanels;
    ArrangeMeasurePanels();
}

// Searches all levels in tree order and returns the first item whose text contains the given text,
// ignoring case; null when none does.
QTreeWidgetItem* TMeasuresPage::FindTreeNodeContaining(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).contains(text, Qt::CaseInsensitive)) return *it;
    return nullptr;
}

// Unlike FindTreeNodeContaining, this looks at direct children and wants the whole text to match,
// apart from case.
QTreeWidgetItem* TMeasuresPage::FindChildNode(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) return node->child(i);
    return nullptr;
}

// Builds a two-level tree with one top node per parent value and its distinct child values below.
// Rows (Heating, Pump), (Heating, Pump), (Cooling, Fan) give Heating with one Pump, then Cooling
// with Fan. The rows need not be sorted by parent, since the tree is searched for each.
void TMeasuresPage::FillTreeFromDataSet(QTreeWidget* tree, Dataset& data, const std::string& childField,
                                        const std::string& parentField) {
    tree->clear();
    data.DisableControls();
    QTreeWidgetItem* current = nullptr;
    // This entry stands at the top level beside the categories, not above them.
    // SelectMeasureTreeNode recognises it by this exact text.
    if (parentField == "UseCatName") {
        current = new QTreeWidgetItem(tree, QStringList("All Use Categories"));
    }
    const int pf = data.FieldIndex(parentField), cf = data.FieldIndex(childField);
    for (int row = 0; row < data.RecordCount(); ++row) {
        const QString parent = QString::fromStdString(data.Value(row, pf));
        const QString child = QString::fromStdString(data.Value(row, cf));
        // A row without a parent or child name has no place in the tree and would add a blank
        // node.
        if (parent.isEmpty() || child.isEmpty()) continue;
        QTreeWidgetItem* node = current ? FindTreeNodeContaining(tree, parent) : nullptr;
        if (!node) {
            node = new QTreeWidgetItem(tree, QStringList(parent));
            new QTreeWidgetItem(node, QStringList(child));
        } else if (!FindChildNode(node, child)) {
            new QTreeWidgetItem(node, QStringList(child));
        }
        current = node;
    }
    // Going back to the first row happens while controls are still disabled, so
    // PgQ_MeasDefnAfterScroll does no work for the move itself.
    data.First();
    data.EnableControls();
}

void TMeasuresPage::BuildMeasureTree(bool byTechnology) {
    if (byTechnology)
        FillTreeFromDataSet(TreeMeasList, PgQ_MeasDefn, "TechTypeName", "TechGroupName");
    else
        FillTreeFromDataSet(TreeMeasList, PgQ_MeasDefn, "UseSubCatName", "UseCatName");
    // Counts the items of both levels: a tree of up to 25 opens fully, while one of 26 or more
    // starts collapsed to stay readable.
    int nodes = 0;
    for (QTreeWidgetItemIterator it(TreeMeasList); *it; ++it) ++nodes;
    if (nodes < 26)
        TreeMeasList->expandAll();
    else
        TreeMeasList->collapseAll();
    lblTechTypesHeading->setVisible(byTechnology);
}

// Returns false and leaves the column alone when it does not exist or its pick list lacks the
// value. It just prepares the filter by cutting the pick list to one entry and marking the title;
// ApplyMeasureFilters must follow to narrow the rows.
bool TMeasuresPage::NarrowMeasureColumn(const std::string& field, const std::string& value) {
    const int c = TGridFilters::FindGridColumn(dbG_MeasList, field);
    if (c < 0) return false;
    GridColumn& col = dbG_MeasList->Columns[static_cast<size_t>(c)];
    if (!col.PickList.contains(QString::fromStdString(value))) return false;
    col.PickList = QStringList(QString::fromStdString(value));
    dbG_MeasList->SetTitleFiltered(c, true);
    return true;
}

// Moves the list to the first measure of the current node, and with filter set also narrows the
// list to it. Even without filter, earlier filters and the search are dropped.
void TMeasuresPage::SelectMeasureTreeNode(bool filter) {
    QTreeWidgetItem* node = TreeMeasList->currentItem();
    if (!node) return;
    // The "All" entry has no category to locate, so just the two labels change and the present
    // filters stay.
    if (!TreeByTechnology && node->text(0) == "All Use Categories" && !node->parent()) {
        lblMeasTree1->setText("All Use Categories and ");
        lblMeasTree2->setText("  Sub-Categories");
        return;
    }
    // Must come before Locate, or a measure hidden by an earlier filter could not be found. It
    // does not rebuild the tree, so node remains valid below.
    ClearMeasureListFilter();
    std::vector<std::string> fields, keys;
    // A leaf is a sub-category or technology type and needs its parent's name too, as the same
    // child name may occur under several parents. A top node is located by its own name alone.
    const bool leaf = node->childCount() == 0 && node->parent() &&
                      !(node->parent()->text(0) == "All Use Categories" && !node->parent()->parent());
    if (leaf) {
        keys = {node->parent()->text(0).toStdString(), node->text(0).toStdString()};
        fields = TreeByTechnology ? std::vector<std::string>{"TechGroupName", "TechTypeName"}
                                  : std::vector<std::string>{"UseCatName", "UseSubCatName"};
    } else {
        keys = {node->text(0).toStdString()};
        fields = {TreeByTechnology ? "TechGroupName" : "UseCatName"};
    }
    if (!TreeByTechnology) {
        lblMeasTree1->setText(QString::fromStdString(keys[0]));
        lblMeasTree2->setText(leaf ? QString::fromStdString(keys[1]) : "All Use Sub-Categories");
    }
    const bool found = PgQ_MeasDefn.Locate(fields, keys);
    if (filter && found) {
        // The tree shows the name fields, such as UseCatName, but the grid column holds
        // UseCategory. The row found by Locate links the two: its UseCategory value is the one to
        // filter by.
        NarrowMeasureColumn(TreeByTechnology ? "TechGroup" : "UseCategory",
                            PgQ_MeasDefn.AsString(TreeByTechnology ? "TechGroup" : "UseCategory"));
        if (leaf)
            NarrowMeasureColumn(TreeByTechnology ? "TechType" : "UseSubCat",
                                PgQ_MeasDefn.AsString(TreeByTechnology ? "TechType" : "UseSubCat"));
        ApplyMeasureFilters();
    }
}

// The double-click drills down: the first narrows the list by use category and regrows the tree by
// technology from that dataset. Later ones filter by technology and keep the tree, until
// ResetMeasureTree goes back. The rebuild comes last because it deletes the node that
// SelectMeasureTreeNode reads.
void TMeasuresPage::TreeMeasListDblClick() {
    SelectMeasureTreeNode(true);
    if (!TreeByTechnology) {
        TreeByTechnology = true;
        BuildMeasureTree(true);
    }
}

void TMeasuresPage::ArrangeMeasurePanels() { ArrangeDefinitionPanels(sbMeasure); }

// Brings the page back to its unloaded state. The pick lists are emptied too, since values from
// the closed list could otherwise filter the next one, and the buttons that need a list are
// disabled.
void TMeasuresPage::CloseQueries() {
    PgQ_MeasDefn.SetFilter({});
    PgQ_MeasDefn.SetFiltered(false);
    PgQ_MeasDefn.Close();
    TreeMeasList->clear();
    // No search, no column filter, no measure shown.
    MeasSearch = {};
    edDescText->setText("<any text>");
    for (int c = 0; c < dbG_MeasList->ColumnCount(); ++c) {
        dbG_MeasList->Columns[static_cast<size_t>(c)].PickList.clear();
        dbG_MeasList->SetTitleFiltered(c, false);
    }
    // The fields are cleared directly because with the dataset closed there is no current row to
    // fill them from.
    for (auto& [name, edit] : defn_) edit->clear();
    UpdateMeasureCount();
    sbGetEnImpacts->setEnabled(false);
    btnDownGroupImp->setEnabled(false);
    imgResetMeasFilters->hide();
}

bool TMeasuresPage::eventFilter(QObject* watched, QEvent* event) {
    // Resizing the list and the definition panel arranges them anew.
    if (event->type() == QEvent::Resize && sbMeasure && watched == sbMeasure->parentWidget()) ArrangeMeasurePanels();
    // A double-click on lblMeasSearch arrives as release, double-click, release, which makes three
    // switches, so the setting ends up changed just as after one click. On lblSearchFor a single
    // click does nothing.
    if ((watched == lblMeasSearch &&
         (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) ||
        (watched == lblSearchFor && event->type() == QEvent::MouseButtonDblClick))
        lblMeasSearchDblClick();
    // The event is passed on after the switch, so the labels and the splitter still handle it as
    // usual.
    return QWidget::eventFilter(watched, event);
}
