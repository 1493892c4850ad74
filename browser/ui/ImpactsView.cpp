// The energy impacts of the measure shown: the impact query by calculation
// type and the energy impacts tab.
#include <QFormLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include "browser/core/ImpactQuery.h"
#include "browser/core/ProgramSettings.h"
#include "browser/core/SupportTables.h"
#include "browser/ui/Form1.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

using namespace mirvane;

bool TForm1::BuildImpactSql(const std::string& T, const std::string& IOU, std::vector<std::string>& lines,
                            PgParams& params) {
    ImpactRequest request;
    request.calcType = T;
    request.impactId = plat::TrimLeft(Defn("edFirstImpact")->text().toStdString());
    request.measureIndex = plat::TrimLeft(Defn("edMeasIndex")->text().toStdString());
    request.local = Defn("edVersion")->text() == "Local";
    request.extended = cbExtendedInfo->isChecked();
    request.iou = IOU;
    if (request.ShownScalesApply()) {
        for (const char* edit : {"edCustScale", "edCodeScale"}) {
            const std::string text = Defn(edit)->text().toStdString();
            auto v = ParseNumber(text);
            if (!v) {
                AfxMessageBox("The scale value \"" + plat::Trim(text) + "\" is not a number.");
                return false;
            }
            (std::string(edit) == "edCustScale" ? request.custScale : request.codeScale) = *v;
        }
    }
    if (request.ReadsIeTable()) {
        request.ieTable = plat::TrimLeft(Defn("edIETable")->text().toStdString());
        const Statement exists = IeTableExistsStatement(request.ieTable);
        if (AWS_treskmirvane.Exec(exists.Text(), exists.params).Rows() == 0) {
            AfxMessageBox("The interactive-effects table ie." + QuotedIdentifier(request.ieTable) +
                          " does not exist.");
            return false;
        }
    }
    Statement statement = ImpactStatement(request);
    lines.insert(lines.end(), statement.lines.begin(), statement.lines.end());
    params = std::move(statement.params);
    return true;
}

void TForm1::SetImpactTips() {
    FirstTip = LastTip = 8;
    ShowTips();
}

void TForm1::LoadEnergyImpacts(bool FillOptions, const std::string& IOU, const std::string& Prefix,
                               bool ShowImpactsTab) {
    if (!CheckConnection()) return;
    LoadShownMeasureImpacts(FillOptions, IOU, Prefix, ShowImpactsTab);
}

void TForm1::ImpactGroupRun::Hold(QLineEdit* edit, const QString& text) {
    for (auto& held : edits)
        if (held.first == edit) {
            held.second = text;
            return;
        }
    edits.emplace_back(edit, text);
}

void TForm1::SetEnText(const char* edit, const QString& text) {
    if (impactGroup_)
        impactGroup_->Hold(EnDefn(edit), text);
    else
        EnDefn(edit)->setText(text);
}

void TForm1::ShowImpactsPage() {
    const int tab = PageControl1->indexOf(TabImpacts);
    PageControl1->setTabEnabled(tab, true);
    QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentWidget(TabImpacts);
    SetImpactTips();
}

void TForm1::ShowHeldImpactView(ImpactGroupRun& run) {
    for (auto& [edit, text] : run.edits) edit->setText(text);
    if (run.perNorm) lblPerNorm->setText(*run.perNorm);
    if (run.sql) ShowSql(*run.sql);
    if (run.impactsShown) ShowImpactsPage();
    if (run.measuresShown) PageControl1->setCurrentWidget(TabMeasures);
}

void TForm1::ClearImpactView() {
    PgQ_EnImp.Close();
    dbG_EnImp->DefaultColumns();
    for (auto& [name, edit] : enDefn_)
        if (name != "edEnMeasDesc" && name != "edEnMeasID" && name != "edEnMeasIndex" && name != "edEnImpactID")
            SetEnText(name.c_str(), QString());
    if (impactGroup_)
        impactGroup_->perNorm = QString();
    else
        lblPerNorm->clear();
    lblEnCount->setText("number of impacts in list: 0");
    spdGraph->setEnabled(false);
    if (Chart) Chart->btnLoadChartClick();
}

TForm1::ImpactLoad TForm1::LoadShownMeasureImpacts(bool FillOptions, const std::string& IOU,
                                                   const std::string& Prefix, bool ShowImpactsTab) {
    // The header now names this measure: rows that are not its own must go.
    const ImpactLoad result = LoadImpactRows(FillOptions, IOU, Prefix, ShowImpactsTab);
    if (result != ImpactLoad::Loaded) ClearImpactView();
    return result;
}

TForm1::ImpactLoad TForm1::LoadImpactRows(bool FillOptions, const std::string& IOU, const std::string& Prefix,
                                          bool ShowImpactsTab) {
    if (PgQ_EnImp.Active()) PgQ_EnImp.SetFiltered(false);
    const std::string impactId = plat::TrimLeft(Defn("edFirstImpact")->text().toStdString());
    SetEnText("edEnMeasDesc", Defn("edMeasDesc")->text());
    SetEnText("edEnMeasID", Defn("edMeasID")->text());
    SetEnText("edEnMeasIndex", Defn("edMeasIndex")->text().trimmed());
    SetEnText("edEnImpactID", QString::fromStdString(impactId));
    ChartMeasureDesc = Defn("edMeasDesc")->text().toStdString();
    ChartMeasureID = Defn("edMeasID")->text().toStdString();
    if (ShowImpactsTab || !ChartOpen()) {
        if (impactGroup_) {
            impactGroup_->impactsShown = true;
            impactGroup_->measuresShown = false;
        } else {
            ShowImpactsPage();
        }
    } else {
        RaiseChart();
    }
    if (impactId.empty()) return ImpactLoad::NotLoaded;
    const std::string T = Defn("edEnImpType")->text().toStdString();
    std::string wait, resultType;
    if (T == "Standard") {
        wait = Prefix + "Loading Energy Impact data ...";
        resultType = " Direct";
    } else if (T == "Scaled") {
        wait = Prefix + "Loading and Scaling Energy Impact data ...";
        resultType = " Scaled";
    } else if (T == "DirectIE" || T == "ScaledDirectIE") {
        wait = Prefix + (Prefix.empty() ? "" : ": ") + "Loading IE table and Energy Impact data ...";
        resultType = " Scaled+IE";
    } else {
        AfxMessageBox("Energy Impact Calculation Type not yet supported: " + T);
        return ImpactLoad::NotLoaded;
    }
    PgQ_EnImp.DisableControls();
    // A group keeps one wait window up and changes its text per measure; its
    // cancel poll runs the event loop between measures.
    if (impactGroup_ && WaitWindow)
        UpdateWaitMessage(wait, false);
    else
        ShowWaitMessage(wait);
    SetEnText("edResultType", QString::fromStdString(resultType));
    ImpactLoad result = ImpactLoad::NotLoaded;
    try {
        Statement statement;
        if (BuildImpactSql(T, IOU, statement.lines, statement.params)) {
            // The SQL panel shows the statement, then its parameter values.
            if (impactGroup_)
                impactGroup_->sql = statement.WithBoundValues();
            else
                ShowSql(statement.WithBoundValues());
            PgQ_EnImp.Sql = statement.Text();
            PgQ_EnImp.Params = statement.params;
            PgQ_EnImp.Open(AWS_treskmirvane);
            result = ImpactLoad::Loaded;
            dbG_EnImp->DefaultColumns();
            for (auto& col : dbG_EnImp->Columns) {
                const std::string& f = col.FieldName;
                if (f == "ACustWBkWh" || f == "AStdWBkWh") col.Decimals = 1;
                if (f == "ACustWBkW" || f == "AStdWBkW") col.Decimals = 3;
                if (f == "ACustWBtherm" || f == "AStdWBtherm") col.Decimals = 2;
            }
            spdGraph->setEnabled(PgQ_EnImp.RecordCount() > 1);
            if (FillOptions) {
                UpdateWaitMessage("Loading Impact Table control options ...");
                FillColumnPickLists(dbG_EnImp, 1, 5);
                lblEnCount->setText(QString("number of impacts in list: %1").arg(PgQ_EnImp.RecordCount()));
            }
        }
    } catch (const PgError& e) {
        // A group notices a server that went away here, not by a round trip
        // before every measure; the caller logs in again or stops.
        if (impactGroup_ && !AWS_treskmirvane.Connected())
            result = ImpactLoad::ServerLost;
        else
            AfxMessageBox(e.Message());
    }
    PgQ_EnImp.EnableControls();
    if (!impactGroup_) HideWaitMessage();
    PgQ_EnImp.First();
    return result;
}

void TForm1::PgQ_EnImpAfterScroll() {
    if (PgQ_EnImp.ControlsDisabled()) return;
    dbG_EnImp->FollowCurrentRow();
    Dataset& d = PgQ_EnImp;
    auto set = [&](const char* edit, const std::string& text) { SetEnText(edit, QString::fromStdString(text)); };
    auto fixed = [&](const char* field, int decimals) {
        auto v = ParseNumber(d.AsString(field));
        return v ? plat::Format("%.*f", decimals, *v) : d.AsString(field);
    };
    set("edEnImpID", "  " + d.AsString("EnergyImpactID"));
    set("edEnIndex", "  " + d.AsString("Index"));
    set("edEnVersion", "  " + d.AsString("Version"));
    set("edEnSource", "  " + d.AsString("VersionSrc"));
    set("edEnModified", "  " + d.AsString("LastMod"));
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
    if (impactGroup_)
        impactGroup_->perNorm = perNorm;
    else
        lblPerNorm->setText(perNorm);
}

void TForm1::dbG_EnImpTitleClick(int column) {
    if (column < 1 || column > 7 || !EnTitlePopup[column]) return;
    auto chosen = PickColumnValue(dbG_EnImp, column);
    if (!chosen) return;
    GridColumn& col = dbG_EnImp->Columns[static_cast<size_t>(column)];
    dbG_EnImp->SetTitleFiltered(column, true);
    if (chkUpdateOptions->isChecked()) {
        col.PickList = QStringList(*chosen);
    } else {
        // The chosen value goes to the front; the others stay on offer.
        int front = 0;
        for (int i = 0; i < col.PickList.size(); ++i)
            if (col.PickList[i] == *chosen) col.PickList.swapItemsAt(i, front++);
    }
    ImpactFilterChange();
}

void TForm1::ImpactFilterChange() {
    const int h = FindGridColumn(dbG_EnImp, "BldgHVAC");
    if (h < 0) return;
    ApplyColumnFilters(dbG_EnImp, 1, !chkUpdateOptions->isChecked(), h);
    if (chkUpdateOptions->isChecked()) FillColumnPickLists(dbG_EnImp, 1, h);
    lblEnCount->setText(QString("number of impacts in list: %1").arg(PgQ_EnImp.RecordCount()));
}

void TForm1::ResetImpactFilters() {
    PgQ_EnImp.SetFilter({});
    PgQ_EnImp.SetFiltered(false);
    PgQ_EnImp.First();
    lblEnCount->setText(QString("number of impacts in list: %1").arg(PgQ_EnImp.RecordCount()));
    const int h = FindGridColumn(dbG_EnImp, "BldgHVAC");
    if (h < 0) return;
    FillColumnPickLists(dbG_EnImp, 1, h);
    for (int c = 1; c <= h; ++c) dbG_EnImp->SetTitleFiltered(c, false);
}

void TForm1::panEnFiltDblClick() {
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

void TForm1::spdViewMeasFromEnClick() {
    PageControl1->setCurrentWidget(TabMeasures);
    const std::string index = EnDefn("edEnMeasIndex")->text().trimmed().toStdString();
    if (!PgQ_MeasDefn.Locate({"Index"}, {index})) {
        ResetMeasureFilters();
        PgQ_MeasDefn.Locate({"Index"}, {index});
    }
    while (nMeasPanels < 4) spdMoreClick();
}

// The detail panels show one to four parts, as on the measures tab.
void TForm1::spdEnMoreClick() {
    if (nEnPanels >= 4) return;
    enPan[nEnPanels]->show();
    if (nEnPanels == 1) spdEnLess->show();
    ++nEnPanels;
    if (nEnPanels == 4) spdEnMore->hide();
    ArrangeEnImpPanels();
}

void TForm1::spdEnLessClick() {
    if (nEnPanels <= 1) return;
    enPan[nEnPanels - 1]->hide();
    if (nEnPanels == 2) spdEnLess->hide();
    if (nEnPanels == 4) spdEnMore->show();
    --nEnPanels;
    ArrangeEnImpPanels();
}

void TForm1::RaiseChart() {
    if (!Chart) return;
    Chart->show();
    Chart->raise();
    Chart->activateWindow();
}

void TForm1::spdGraphClick() {
    if (Chart) {
        RaiseChart();
        return;
    }
    Chart = new TfrmPelinorChart(&PgQ_EnImp, &ChartMeasureID, &ChartMeasureDesc, this);
    Chart->setAttribute(Qt::WA_DeleteOnClose);
    Chart->show();
    Chart->btnLoadChartClick();
}

void TForm1::BuildImpactsPage() {
    auto* top = new QHBoxLayout;
    imgShowEnOptions = new QToolButton(TabImpacts);
    imgShowEnOptions->setText(">");
    imgShowEnOptions->setToolTip("Show Table Download Options");
    lblEnCount = new QLabel(TabImpacts);
    chkUpdateOptions = new QCheckBox("update options", TabImpacts);
    btnRemoveImpactFilters = new QPushButton("Remove Filters", TabImpacts);
    spdViewMeasFromEn = new QPushButton("Measure Details", TabImpacts);
    spdViewMeasFromEn->setToolTip("View measure details on the Measures tab");
    spdEnMore = new QPushButton("Show More Info", TabImpacts);
    spdEnLess = new QPushButton("Show Less Info", TabImpacts);
    connect(spdEnMore, &QPushButton::clicked, this, [this] { spdEnMoreClick(); });
    connect(spdEnLess, &QPushButton::clicked, this, [this] { spdEnLessClick(); });
    spdGraph = new QPushButton("Display Graph", TabImpacts);
    spdGraph->setToolTip("Display or Hide a graph of the current Impacts");
    spdGraph->setEnabled(false);
    top->addWidget(imgShowEnOptions);
    top->addWidget(new QLabel("Energy Impacts List", TabImpacts));
    top->addWidget(lblEnCount);
    top->addWidget(new QLabel("click on column titles to filter the list of impacts", TabImpacts));
    top->addStretch();
    top->addWidget(spdEnMore);
    top->addWidget(spdEnLess);
    for (QWidget* w : {static_cast<QWidget*>(chkUpdateOptions), static_cast<QWidget*>(btnRemoveImpactFilters),
                       static_cast<QWidget*>(spdViewMeasFromEn), static_cast<QWidget*>(spdGraph)})
        top->addWidget(w);
    static_cast<QVBoxLayout*>(TabImpacts->layout())->addLayout(top);
    connect(imgShowEnOptions, &QToolButton::clicked, this, [this] { panEnFiltDblClick(); });
    connect(btnRemoveImpactFilters, &QPushButton::clicked, this, [this] { ResetImpactFilters(); });
    connect(spdViewMeasFromEn, &QPushButton::clicked, this, [this] { spdViewMeasFromEnClick(); });
    connect(spdGraph, &QPushButton::clicked, this, [this] { spdGraphClick(); });

    auto* body = new QHBoxLayout;
    panEnFilt = new QWidget(TabImpacts);
    panEnFilt->setObjectName("panEnFilt");
    auto* fl = new QVBoxLayout(panEnFilt);
    fl->addWidget(new QLabel("Download Options", panEnFilt));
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
    panEnFilt->setFixedWidth(1);
    panEnFilt->hide();
    body->addWidget(panEnFilt);

    auto* split = new QSplitter(Qt::Vertical, TabImpacts);
    dbG_EnImp = new TDBGrid(&PgQ_EnImp, split);
    dbG_EnImp->setObjectName("dbG_EnImp");
    connect(dbG_EnImp, &TDBGrid::titleClicked, this, [this](int c) { dbG_EnImpTitleClick(c); });
    PgQ_EnImp.AfterScroll = [this] { PgQ_EnImpAfterScroll(); };
    PgQ_EnImp.DataChanged = [this] { dbG_EnImp->DataChanged(); };
    auto* scroll = new QScrollArea(split);
    scroll->setObjectName("EnScrollBox");
    scroll->setWidgetResizable(true);
    auto* defn = new QWidget;
    auto* dl = new QHBoxLayout(defn);
    auto panel = [&](const char* name) {
        auto* p = new QWidget(defn);
        p->setObjectName(name);
        p->setLayout(new QFormLayout);
        dl->addWidget(p);
        return p;
    };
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
    QWidget* p2 = enPan[1] = panel("enPan2");
    static_cast<QFormLayout*>(p2->layout())->addRow(new QLabel("Tresk Energy Impact Values:", p2));
    for (const char* f : {"ACustWBkWh", "ACustWBkW", "ACustWBtherm", "AStdWBkWh", "AStdWBkW", "AStdWBtherm",
                          "ACustEUkWh", "ACustEUkW", "ACustEUtherm", "AStdEUkWh", "AStdEUkW", "AStdEUtherm"})
        edit(p2, ("ed" + std::string(f)).c_str(), f);
    lblPerNorm = new QLabel(p2);
    static_cast<QFormLayout*>(p2->layout())->addRow(lblPerNorm);
    QWidget* p3 = enPan[2] = panel("enPan3");
    edit(p3, "edEnIOU", "IOU");
    edit(p3, "edEnBldgType", "Building Type");
    edit(p3, "edEnBldgVint", "Building Vintage");
    edit(p3, "edEnBldgLoc", "Building Location");
    edit(p3, "edEnBldgHVAC", "Building HVAC Type");
    QWidget* p4 = enPan[3] = panel("enPan4");
    edit(p4, "edResultType", "Result Type");
    edit(p4, "edEnScalBasis", "Scale Basis");
    edit(p4, "edEnMeasArea", "Measure Area");
    edit(p4, "edEnNumUnits", "Number of Units");
    edit(p4, "edEnNormUnit", "Normalizing Units");
    scroll->setWidget(defn);
    split->setChildrenCollapsible(false);
    dbG_EnImp->setMinimumHeight(120);
    split->installEventFilter(this);
    body->addWidget(split, 1);
    static_cast<QVBoxLayout*>(TabImpacts->layout())->addLayout(body, 1);

    connect(sbGetEnImpacts, &QPushButton::clicked, this, [this] { LoadEnergyImpacts(true, "", "", true); });
    connect(dbG_MeasList, &QTableView::doubleClicked, this, [this] { LoadEnergyImpacts(true, "", "", false); });
}
