// The technologies page: the parameters of one technology type and its
// technologies pivoted to one column per parameter.
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QVBoxLayout>

#include "browser/core/TechQueries.h"
#include "browser/ui/Form1.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

using namespace mirvane;

std::string TForm1::MakeColumnAlias(const std::string& code) { return mirvane::MakeColumnAlias(code); }

void TForm1::BuildTechPage() {
    auto* top = new QHBoxLayout;
    cbTechGroup = new QLineEdit(TabTech);
    cbTechGroup->setReadOnly(true);
    cbTechType = new QLineEdit(TabTech);
    cbTechType->setReadOnly(true);
    edTechTypeIndex = new QLineEdit("1", TabTech);
    edTechTypeIndex->setAlignment(Qt::AlignCenter);
    edTechTypeIndex->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edTechTypeIndex));
    btnLoadTechs = new QPushButton("Load Tech Type", TabTech);
    btnLoadTechs->hide();
    top->addWidget(new QLabel("Technology Group", TabTech));
    top->addWidget(cbTechGroup);
    top->addWidget(new QLabel("Technology Type", TabTech));
    top->addWidget(cbTechType);
    top->addWidget(edTechTypeIndex);
    top->addWidget(btnLoadTechs);
    static_cast<QVBoxLayout*>(TabTech->layout())->addLayout(top);
    auto* split = new QSplitter(Qt::Horizontal, TabTech);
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
    connect(search, &QPushButton::clicked, this, [this] { TreeSearch(TechTree2, edTech2Search->text()); });
    connect(edTech2Search, &QLineEdit::returnPressed, this, [this] { TreeSearch(TechTree2, edTech2Search->text()); });
    connect(TechTree2, &QTreeWidget::itemDoubleClicked, this, [this] { TechTree2DblClick(); });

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
    TabTech->layout()->addWidget(split);
    split->setStretchFactor(1, 1);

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
    connect(btnLoadTechs, &QPushButton::clicked, this, [this] {
        try {
            btnLoadTechsClick();
        } catch (const PgError& e) {
            ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        }
    });
}

void TForm1::btnLoadTechsClick() {
    if (!CheckConnection()) return;
    const int t = ParseIntOr(edTechTypeIndex->text().toStdString(), 0);
    const Statement params = TechParamsStatement(t);
    ShowSql(params.lines);
    PgQ_TechParams.Sql = params.Text();
    PgQ_TechParams.DisableControls();
    try {
        PgQ_TechParams.Open(AWS_treskmirvane);
    } catch (...) {
        PgQ_TechParams.EnableControls();
        throw;
    }
    lblNumParams->setText(QString("number of parameters: %1").arg(PgQ_TechParams.RecordCount()));

    std::vector<std::string> codes;
    std::vector<bool> required;
    for (int i = 0; i < PgQ_TechParams.RecordCount(); ++i) {
        codes.push_back(PgQ_TechParams.Value(i, "Code"));
        const std::string req = PgQ_TechParams.Value(i, "Required");
        required.push_back(req == "t" || req == "true");
    }
    const Statement tech = TechnologiesStatement(t, codes);
    ShowSql(tech.lines);
    PgQ_Technologies.SetFilter({});
    PgQ_Technologies.SetFiltered(false);
    PgQ_Technologies.Sql = tech.Text();
    PgQ_Technologies.Params = tech.params;
    try {
        PgQ_Technologies.Open(AWS_treskmirvane);
    } catch (...) {
        PgQ_TechParams.EnableControls();
        throw;
    }
    lblNumTechs->setText(QString("number of technologies: %1").arg(PgQ_Technologies.RecordCount()));

    dbg_Technologies->DefaultColumns();
    QFontMetrics metrics(font());
    for (int c = 0; c < dbg_Technologies->ColumnCount(); ++c) {
        GridColumn& col = dbg_Technologies->Columns[static_cast<size_t>(c)];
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
        col.Width = std::max(col.Width, metrics.horizontalAdvance(col.Title) + 4);
        if (col.Bold) col.Width += 20;
    }
    dbg_Technologies->ApplyWidths();
    PgQ_TechParams.EnableControls();
    PgQ_TechParams.First();

    const Statement names = TechTypeNamesStatement(t);
    PgResult r = AWS_treskmirvane.Exec(names.Text(), names.params);
    cbTechType->setText(QString::fromStdString(r.Rows() ? r.Value(0, "Description") : ""));
    cbTechGroup->setText(QString::fromStdString(r.Rows() ? r.Value(0, "Name") : ""));
    FillColumnPickLists(dbg_Technologies, 2, dbg_Technologies->ColumnCount() - 1);
}

void TForm1::PgQ_TechParamsAfterScroll() {
    dbgTechParams->FollowCurrentRow();
    PgQ_ParamValues.Close();
    PgQ_ParamValues.Sql.clear();
    const std::string list = PgQ_TechParams.AsString("List");
    if (list.empty()) return;
    const Statement values = ParamValuesStatement(list);
    PgQ_ParamValues.Sql = values.Text();
    PgQ_ParamValues.Params = values.params;
    try {
        PgQ_ParamValues.Open(AWS_treskmirvane);
        StretchGridColumn(dbgParamValues, "Description", 80);
    } catch (const PgError& e) {
        ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
}

void TForm1::dbg_TechnologiesTitleClick(int column) {
    if (PickColumnValues(dbg_Technologies, column)) ApplyTechnologyFilters();
}

void TForm1::ApplyTechnologyFilters() {
    const int last = dbg_Technologies->ColumnCount() - 1;
    ApplyColumnFilters(dbg_Technologies, 2, false, last);
    lblNumTechs->setText(QString("number of technologies: %1").arg(PgQ_Technologies.RecordCount()));
    FillColumnPickLists(dbg_Technologies, 2, last);
}

void TForm1::ResetTechnologyFilters() {
    const int last = dbg_Technologies->ColumnCount() - 1;
    PgQ_Technologies.SetFiltered(false);
    lblNumTechs->setText(QString("number of technologies: %1").arg(PgQ_Technologies.RecordCount()));
    FillColumnPickLists(dbg_Technologies, 2, last);
    for (int c = 2; c <= last; ++c) dbg_Technologies->SetTitleFiltered(c, false);
}

void TForm1::ShowMeasuresUsing(const std::vector<std::string>& names) {
    PageControl1->setCurrentWidget(TabMeasures);
    if (PgQ_MeasDefn.Active())
        ResetMeasureFilters();
    else
        PageControl1Change();
    // The filter text as the measure list would show it; the rows are chosen by value.
    std::string text;
    for (const auto& n : names) {
        if (!text.empty()) text += " OR ";
        text += "MeasTechID = \"" + n + "\" OR StdTechID = \"" + n + "\" OR BaseTechID = \"" + n + "\"";
    }
    ShowSql({text});
    const int m = PgQ_MeasDefn.FieldIndex("MeasTechID"), s = PgQ_MeasDefn.FieldIndex("StdTechID"),
              b = PgQ_MeasDefn.FieldIndex("BaseTechID");
    PgQ_MeasDefn.SetFilter({}, [names, m, s, b](const Dataset::Row& row) {
        for (int f : {m, s, b}) {
            if (f < 0 || !row[static_cast<size_t>(f)]) continue;
            for (const auto& n : names)
                if (*row[static_cast<size_t>(f)] == n) return true;
        }
        return false;
    });
    PgQ_MeasDefn.SetFiltered(true);
    UpdateMeasureCount();
}

void TForm1::dbg_TechnologiesDblClick() {
    if (PgQ_Technologies.IsEmpty()) return;
    ShowMeasuresUsing({PgQ_Technologies.AsString("Tech Name")});
}

void TForm1::btnFindMeasClick() {
    std::vector<std::string> names;
    for (int i = 0; i < PgQ_Technologies.RecordCount(); ++i) names.push_back(PgQ_Technologies.Value(i, "Tech Name"));
    ShowMeasuresUsing(names);
}

void TForm1::panTechsListDblClick() { panTechParams->setVisible(panTechParams->isHidden()); }

void TForm1::TechTree2DblClick() {
    QTreeWidgetItem* node = TechTree2->currentItem();
    if (!node || NodeIsBranch(node)) return;
    edTechTypeIndex->setText(QString::number(NodeIndex(node)));
    try {
        btnLoadTechsClick();
    } catch (const PgError& e) {
        ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        return;
    }
    dbg_Technologies->setFocus();
}
