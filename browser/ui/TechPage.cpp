// The technologies page: the parameters of one technology type and its
// technologies pivoted to one column per parameter.
#include "browser/ui/TechPage.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "browser/core/ProgramSettings.h"
#include "browser/core/TechQueries.h"
#include "browser/ui/GridFilters.h"

using namespace mirvane;

// Builds the widgets, ties each grid to its dataset and sets the callbacks between them; no query
// runs here. Tree events are only passed on as signals.
TTechPage::TTechPage(TPageHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("TabTech");
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    cbTechGroup = new QLineEdit(this);
    cbTechGroup->setReadOnly(true);
    cbTechType = new QLineEdit(this);
    cbTechType->setReadOnly(true);
    edTechTypeIndex = new QLineEdit("1", this);
    edTechTypeIndex->setAlignment(Qt::AlignCenter);
    // Digits only, so no sign can be typed. An empty box is accepted too and is read as type 0 by
    // btnLoadTechsClick.
    edTechTypeIndex->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edTechTypeIndex));
    btnLoadTechs = new QPushButton("Load Tech Type", this);
    btnLoadTechs->hide();
    top->addWidget(new QLabel("Technology Group", this));
    top->addWidget(cbTechGroup);
    top->addWidget(new QLabel("Technology Type", this));
    top->addWidget(cbTechType);
    top->addWidget(edTechTypeIndex);
    top->addWidget(btnLoadTechs);
    static_cast<QVBoxLayout*>(layout())->addLayout(top);
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* treePanel = new QWidget(split);
    treePanel->setObjectName("panTechTree2");
    auto* tl = new QVBoxLayout(treePanel);
    tl->addWidget(new QLabel("Technology Tree", treePanel));
    auto* searchRow = new QHBoxLayout;
    edTech2Search = new QLineEdit(treePanel);
    auto* search = new QPushButton("Search", treePanel);
    searchRow->addWidget(edTech2Search);
    searchRow->addWidget(search);
    tl->addLayout(searchRow);
    TechTree2 = new QTreeWidget(treePanel);
    TechTree2->setObjectName("TechTree2");
    TechTree2->setHeaderHidden(true);
    tl->addWidget(TechTree2);
    connect(search, &QPushButton::clicked, this, [this] { emit treeSearchRequested(edTech2Search->text()); });
    connect(edTech2Search, &QLineEdit::returnPressed, this,
            [this] { emit treeSearchRequested(edTech2Search->text()); });
    connect(TechTree2, &QTreeWidget::itemDoubleClicked, this, [this] { emit treeDoubleClicked(); });

    auto* right = new QSplitter(Qt::Vertical, split);
    panTechParams = new QWidget(right);
    panTechParams->setObjectName("panTechParams");
    auto* pl = new QHBoxLayout(panTechParams);
    auto* params = new QVBoxLayout;
    params->addWidget(new QLabel("Parameters:", panTechParams));
    dbgTechParams = new TDBGrid(&PgQ_TechParams, panTechParams);
    params->addWidget(dbgTechParams);
    lblNumParams = new QLabel(panTechParams);
    params->addWidget(lblNumParams);
    pl->addLayout(params, 3);
    auto* values = new QVBoxLayout;
    values->addWidget(new QLabel("Parmeter Value List:", panTechParams));
    dbgParamValues = new TDBGrid(&PgQ_ParamValues, panTechParams);
    values->addWidget(dbgParamValues);
    pl->addLayout(values, 1);
    auto* list = new QWidget(right);
    list->setObjectName("panTechsList");
    list->setToolTip("Double-click outside the table to hide/show Parameters");
    auto* ll = new QVBoxLayout(list);
    auto* listTop = new QHBoxLayout;
    lblNumTechs = new QLabel(list);
    btnResetTechFilter = new QPushButton("Reset Filters", list);
    btnFindMeas = new QPushButton("Find Measures", list);
    listTop->addWidget(lblNumTechs);
    listTop->addStretch();
    listTop->addWidget(btnResetTechFilter);
    listTop->addWidget(btnFindMeas);
    ll->addLayout(listTop);
    dbg_Technologies = new TDBGrid(&PgQ_Technologies, list);
    dbg_Technologies->setObjectName("dbg_Technologies");
    ll->addWidget(dbg_Technologies);
    layout()->addWidget(split);
    split->setStretchFactor(1, 1);

    // Without centring, the column keeps the default alignment of GridColumn.
    auto column = [](const char* field, const char* title, int width, bool centred) {
        GridColumn c;
        c.FieldName = field;
        c.Title = title;
        c.Width = width;
        if (centred) c.Align = Qt::AlignCenter;
        return c;
    };
    dbgTechParams->SetColumns({column("Code", "Parameter Type", 174, false), column("Units", "Units", 80, true),
                               column("ValueType", "ValueType", 81, true), column("ValMin", "Min Value", 77, true),
                               column("ValMax", "Max Value", 77, true), column("List", "List Name", 95, false),
                               column("Required", "Required", 70, true)});
    dbgParamValues->SetColumns(
        {column("Code", "Param Code", 120, true), column("Description", "Description", 114, false)});
    // Parameters and values work as master and detail: a move to another parameter reloads its
    // value list. The other two AfterScroll callbacks just keep the grid on the dataset's current
    // row.
    PgQ_TechParams.AfterScroll = [this] { PgQ_TechParamsAfterScroll(); };
    PgQ_TechParams.DataChanged = [this] { dbgTechParams->DataChanged(); };
    PgQ_ParamValues.AfterScroll = [this] { dbgParamValues->FollowCurrentRow(); };
    PgQ_ParamValues.DataChanged = [this] { dbgParamValues->DataChanged(); };
    PgQ_Technologies.AfterScroll = [this] { dbg_Technologies->FollowCurrentRow(); };
    PgQ_Technologies.DataChanged = [this] { dbg_Technologies->DataChanged(); };
    connect(dbg_Technologies, &TDBGrid::titleClicked, this, [this](int c) { dbg_TechnologiesTitleClick(c); });
    connect(dbg_Technologies, &QTableView::doubleClicked, this, [this] { dbg_TechnologiesDblClick(); });
    connect(btnResetTechFilter, &QPushButton::clicked, this, [this] { ResetTechnologyFilters(); });
    connect(btnFindMeas, &QPushButton::clicked, this, [this] { btnFindMeasClick(); });
    // btnLoadTechsClick passes PgError on to its caller. Here the caller is Qt's signal delivery,
    // which exceptions must not cross, so the error is caught and shown.
    connect(btnLoadTechs, &QPushButton::clicked, this, [this] {
        try {
            btnLoadTechsClick();
        } catch (const PgError& e) {
            host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        }
    });
}

// Works in two steps, because the second query depends on the first: the parameter codes of the
// type become the columns of the technologies query. Both texts go to ShowSql before they run.
// Without a connection it returns quietly and the page keeps what it shows.
void TTechPage::btnLoadTechsClick() {
    if (!host_.CheckConnection()) return;
    const int t = ParseIntOr(edTechTypeIndex->text().toStdString(), 0);
    const Statement params = TechParamsStatement(t);
    host_.ShowSql(params.lines);
    PgQ_TechParams.Sql = params.Text();
    // The controls stay off until the technologies are loaded and their columns set up. Both catch
    // blocks turn them on again before passing the error on; otherwise a failed query would leave
    // them off.
    PgQ_TechParams.DisableControls();
    try {
        PgQ_TechParams.Open(host_.Connection());
    } catch (...) {
        PgQ_TechParams.EnableControls();
        throw;
    }
    lblNumParams->setText(QString("number of parameters: %1").arg(PgQ_TechParams.RecordCount()));

    std::vector<std::string> codes;
    // Runs parallel to codes: entry i of both belongs to parameter row i.
    std::vector<bool> required;
    for (int i = 0; i < PgQ_TechParams.RecordCount(); ++i) {
        codes.push_back(PgQ_TechParams.Value(i, "Code"));
        const std::string req = PgQ_TechParams.Value(i, "Required");
        // PostgreSQL sends a boolean as "t", but as "true" once it is cast to text.
        required.push_back(req == "t" || req == "true");
    }
    const Statement tech = TechnologiesStatement(t, codes);
    host_.ShowSql(tech.lines);
    // Filters set for the earlier type may name parameter columns that the new type lacks, so they
    // go before the query is opened.
    PgQ_Technologies.SetFilter({});
    PgQ_Technologies.SetFiltered(false);
    PgQ_Technologies.Sql = tech.Text();
    PgQ_Technologies.Params = tech.params;
    try {
        PgQ_Technologies.Open(host_.Connection());
    } catch (...) {
        PgQ_TechParams.EnableControls();
        throw;
    }
    lblNumTechs->setText(QString("number of technologies: %1").arg(PgQ_Technologies.RecordCount()));

    dbg_Technologies->DefaultColumns();
    QFontMetrics metrics(font());
    for (int c = 0; c < dbg_Technologies->ColumnCount(); ++c) {
        GridColumn& col = dbg_Technologies->Columns[static_cast<size_t>(c)];
        // The first two columns are not parameters, so column 2 belongs to required[0]. With
        // required holding true and false, column 2 is bold and column 3 is not. The size check
        // leaves any column beyond the parameters alone.
        if (c >= 2 && static_cast<size_t>(c - 2) < required.size()) col.Bold = required[static_cast<size_t>(c - 2)];
        if (col.Title == "Tech Name") {
            col.Width = 200;
            col.Align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (col.Title == "Index") {
            col.Width = 50;
            col.Align = Qt::AlignCenter;
            col.TextColor = QColor(0x80, 0x80, 0x80);
        } else {
            col.Width = 100;
            col.Align = Qt::AlignCenter;
        }
        // The title is measured in the page's own font, so a bold column gets 20 more. A title 110
        // pixels wide gives 114, or 134 when the parameter is required.
        col.Width = std::max(col.Width, metrics.horizontalAdvance(col.Title) + 4);
        if (col.Bold) col.Width += 20;
    }
    dbg_Technologies->ApplyWidths();
    PgQ_TechParams.EnableControls();
    // Comes after EnableControls: the first parameter becomes the current row, the one whose value
    // list PgQ_TechParamsAfterScroll loads.
    PgQ_TechParams.First();

    const Statement names = TechTypeNamesStatement(t);
    PgResult r = host_.Connection().Exec(names.Text(), names.params);
    // A type number without a row empties both boxes. An error in this last query reaches the
    // caller with the technologies already in the grid.
    cbTechType->setText(QString::fromStdString(r.Rows() ? r.Value(0, "Description") : ""));
    cbTechGroup->setText(QString::fromStdString(r.Rows() ? r.Value(0, "Name") : ""));
    // Needs the finished columns and rows, hence the end of the method. Pick lists start at column
    // 2, the first parameter.
    host_.Filters().FillColumnPickLists(dbg_Technologies, 2, dbg_Technologies->ColumnCount() - 1);
}

// Shows the permitted values of the current parameter. The old list is closed first, so a
// parameter without a list name leaves the value grid empty instead of showing its neighbour's
// values. Errors are shown here and not thrown, so a failed value list does not break off the load
// that moved the row.
void TTechPage::PgQ_TechParamsAfterScroll() {
    dbgTechParams->FollowCurrentRow();
    PgQ_ParamValues.Close();
    PgQ_ParamValues.Sql.clear();
    const std::string list = PgQ_TechParams.AsString("List");
    if (list.empty()) return;
    const Statement values = ParamValuesStatement(list);
    PgQ_ParamValues.Sql = values.Text();
    PgQ_ParamValues.Params = values.params;
    try {
        PgQ_ParamValues.Open(host_.Connection());
        TGridFilters::StretchGridColumn(dbgParamValues, "Description", 80);
    } catch (const PgError& e) {
        host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
}

// PickColumnValues returning false leaves filters, count and lists untouched.
void TTechPage::dbg_TechnologiesTitleClick(int column) {
    if (host_.Filters().PickColumnValues(dbg_Technologies, column)) ApplyTechnologyFilters();
}

// The filter has to be applied before the count is read and the pick lists are refilled, as both
// follow from it. Column 2 is again the first parameter.
void TTechPage::ApplyTechnologyFilters() {
    const int last = dbg_Technologies->ColumnCount() - 1;
    host_.Filters().ApplyColumnFilters(dbg_Technologies, 2, false, last);
    lblNumTechs->setText(QString("number of technologies: %1").arg(PgQ_Technologies.RecordCount()));
    host_.Filters().FillColumnPickLists(dbg_Technologies, 2, last);
}

// Switches filtering off without another query, then brings the count, the pick lists and the
// title marks back in line. With no columns last is -1 and the loop over the titles does not run.
void TTechPage::ResetTechnologyFilters() {
    const int last = dbg_Technologies->ColumnCount() - 1;
    PgQ_Technologies.SetFiltered(false);
    lblNumTechs->setText(QString("number of technologies: %1").arg(PgQ_Technologies.RecordCount()));
    host_.Filters().FillColumnPickLists(dbg_Technologies, 2, last);
    for (int c = 2; c <= last; ++c) dbg_Technologies->SetTitleFiltered(c, false);
}

void TTechPage::dbg_TechnologiesDblClick() {
    // Without rows there is no current technology whose name could be sent.
    if (PgQ_Technologies.IsEmpty()) return;
    emit measuresWanted({PgQ_Technologies.AsString("Tech Name")});
}

// Sends the names of the rows counted by RecordCount, the same number lblNumTechs shows, so a
// column filter narrows the measures too. With no rows the signal carries an empty list.
void TTechPage::btnFindMeasClick() {
    std::vector<std::string> names;
    for (int i = 0; i < PgQ_Technologies.RecordCount(); ++i) names.push_back(PgQ_Technologies.Value(i, "Tech Name"));
    emit measuresWanted(names);
}

// isHidden looks at the panel's own flag. isVisible would also be false while the whole page is
// out of sight, and the toggle would then go wrong.
void TTechPage::panTechsListDblClick() { panTechParams->setVisible(panTechParams->isHidden()); }

// Each filter is removed before its dataset is closed, so the next load starts without one. The
// labels and text boxes above the grids keep their last contents.
void TTechPage::CloseQueries() {
    for (Dataset* d : {&PgQ_TechParams, &PgQ_ParamValues, &PgQ_Technologies}) {
        d->SetFilter({});
        d->SetFiltered(false);
        d->Close();
    }
    TechTree2->clear();
}
