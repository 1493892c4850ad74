// The window's side of the energy impacts page: loading the impacts of the
// measure the measures page shows, its handler names, and the way back to
// the measure.
#include <QSignalBlocker>

#include "browser/core/ImpactQuery.h"
#include "browser/core/ProgramSettings.h"
#include "browser/core/SupportTables.h"
#include "browser/ui/Form1.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

using namespace mirvane;

// Turns the measure shown on the measures page into a statement. A false return means the user has
// already seen a message, and lines and params are then unchanged.
bool TForm1::BuildImpactSql(const std::string& T, const std::string& IOU, std::vector<std::string>& lines,
                            PgParams& params) {
    ImpactRequest request;
    request.calcType = T;
    request.impactId = plat::TrimLeft(Defn("edFirstImpact")->text().toStdString());
    request.measureIndex = plat::TrimLeft(Defn("edMeasIndex")->text().toStdString());
    request.local = Defn("edVersion")->text() == "Local";
    request.extended = ImpactsPage->cbExtendedInfo->isChecked();
    request.iou = IOU;
    // The scale edits are read only when the request uses them, so a text that is not a number
    // cannot block a calculation that ignores it.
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
    // Looking for the table first gives the user a message with its name instead of a failed
    // impact query.
    if (request.ReadsIeTable()) {
        request.ieTable = plat::TrimLeft(Defn("edIETable")->text().toStdString());
        const Statement exists = IeTableExistsStatement(request.ieTable);
        if (AWS_treskmirvane.Exec(exists.Text(), exists.params).Rows() == 0) {
            AfxMessageBox("The interactive-effects table ie." + QuotedIdentifier(request.ieTable) + " does not exist.");
            return false;
        }
    }
    Statement statement = ImpactStatement(request);
    // Lines are appended while params are replaced. The caller therefore passes an empty
    // statement, which keeps the text and its parameter values in step.
    lines.insert(lines.end(), statement.lines.begin(), statement.lines.end());
    params = std::move(statement.params);
    return true;
}

void TForm1::SetImpactTips() {
    FirstTip = LastTip = 8;
    ShowTips();
}

// The entry for the button and the double-click: it checks the connection first and drops the load
// result, since LoadImpactRows shows its own messages.
void TForm1::LoadEnergyImpacts(bool FillOptions, const std::string& IOU, const std::string& Prefix,
                               bool ShowImpactsTab) {
    if (!CheckConnection()) return;
    LoadShownMeasureImpacts(FillOptions, IOU, Prefix, ShowImpactsTab);
}

void TForm1::ShowImpactsPage() {
    const int tab = PageControl1->indexOf(TabImpacts);
    PageControl1->setTabEnabled(tab, true);
    // With the tab widget's signals blocked, nothing connected to its page change runs, so the
    // tips are set by hand afterwards.
    QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentWidget(TabImpacts);
    SetImpactTips();
}

// Shows what a group download held back. Unset optionals leave their controls alone. The switch to
// the measures page comes last, so that page stays in front when both switches were noted.
void TForm1::ShowHeldImpactView(ImpactGroupRun& run) {
    for (auto& [edit, text] : run.edits) edit->setText(text);
    if (run.perNorm) ImpactsPage->lblPerNorm->setText(*run.perNorm);
    if (run.sql) ShowSql(*run.sql);
    if (run.impactsShown) ShowImpactsPage();
    if (run.measuresShown) PageControl1->setCurrentWidget(TabMeasures);
}

TForm1::ImpactLoad TForm1::LoadShownMeasureImpacts(bool FillOptions, const std::string& IOU,
                                                   const std::string& Prefix, bool ShowImpactsTab) {
    // The header now names this measure: rows that are not its own must go.
    const ImpactLoad result = LoadImpactRows(FillOptions, IOU, Prefix, ShowImpactsTab);
    // This one test covers the early returns of LoadImpactRows as well as its failures. The header
    // survives because ClearImpactView leaves those edits out.
    if (result != ImpactLoad::Loaded) ClearImpactView();
    return result;
}

// Works in a fixed order: header texts, page or chart brought forward, calculation type, then the
// query. The header is thus already new when a later step fails, and LoadShownMeasureImpacts
// removes the old rows.
TForm1::ImpactLoad TForm1::LoadImpactRows(bool FillOptions, const std::string& IOU, const std::string& Prefix,
                                          bool ShowImpactsTab) {
    TImpactsPage& page = *ImpactsPage;
    Dataset& impacts = page.PgQ_EnImp;
    // The filter belongs to the previous measure's rows and must not narrow the new ones.
    if (impacts.Active()) impacts.SetFiltered(false);
    const std::string impactId = plat::TrimLeft(Defn("edFirstImpact")->text().toStdString());
    SetEnText("edEnMeasDesc", Defn("edMeasDesc")->text());
    SetEnText("edEnMeasID", Defn("edMeasID")->text());
    SetEnText("edEnMeasIndex", Defn("edMeasIndex")->text().trimmed());
    SetEnText("edEnImpactID", QString::fromStdString(impactId));
    page.ChartMeasureDesc = Defn("edMeasDesc")->text().toStdString();
    page.ChartMeasureID = Defn("edMeasID")->text().toStdString();
    // The impacts page comes forward unless the caller did not ask for it and a chart is open;
    // then only the chart is raised.
    if (ShowImpactsTab || !ChartOpen()) {
        if (page.HeldRun) {
            page.HeldRun->impactsShown = true;
            // A new switch to the impacts page cancels an earlier switch back, so the two flags
            // describe the last move only.
            page.HeldRun->measuresShown = false;
        } else {
            ShowImpactsPage();
        }
    } else {
        RaiseChart();
    }
    // A measure without an impact ID has nothing to query; the caller empties the list.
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
        // This return comes before DisableControls, so no enabling is owed.
        return ImpactLoad::NotLoaded;
    }
    // From here on the code must reach EnableControls below. That is why a failed build or a
    // PgError only sets the result instead of returning.
    impacts.DisableControls();
    // A group keeps one wait window up and changes its text per measure; its
    // cancel poll runs the event loop between measures.
    if (page.HeldRun && WaitWindow)
        UpdateWaitMessage(wait, false);
    else
        ShowWaitMessage(wait);
    SetEnText("edResultType", QString::fromStdString(resultType));
    ImpactLoad result = ImpactLoad::NotLoaded;
    try {
        Statement statement;
        if (BuildImpactSql(T, IOU, statement.lines, statement.params)) {
            // The SQL panel shows the statement, then its parameter values.
            if (page.HeldRun)
                page.HeldRun->sql = statement.WithBoundValues();
            else
                ShowSql(statement.WithBoundValues());
            impacts.Sql = statement.Text();
            impacts.Params = statement.params;
            impacts.Open(AWS_treskmirvane);
            result = ImpactLoad::Loaded;
            // The decimals are set after DefaultColumns, on the columns it leaves in the grid.
            // They apply to the list alone; the detail panel formats these fields with 4 decimals.
            page.dbG_EnImp->DefaultColumns();
            for (auto& col : page.dbG_EnImp->Columns) {
                const std::string& f = col.FieldName;
                if (f == "ACustWBkWh" || f == "AStdWBkWh") col.Decimals = 1;
                if (f == "ACustWBkW" || f == "AStdWBkW") col.Decimals = 3;
                if (f == "ACustWBtherm" || f == "AStdWBtherm") col.Decimals = 2;
            }
            // A graph needs at least two impacts, so a single row leaves the button disabled.
            page.spdGraph->setEnabled(impacts.RecordCount() > 1);
            if (FillOptions) {
                UpdateWaitMessage("Loading Impact Table control options ...");
                FillColumnPickLists(page.dbG_EnImp, 1, 5);
                page.lblEnCount->setText(QString("number of impacts in list: %1").arg(impacts.RecordCount()));
            }
        }
    } catch (const PgError& e) {
        // A group notices a server that went away here, not by a round trip
        // before every measure; the caller logs in again or stops.
        if (page.HeldRun && !AWS_treskmirvane.Connected())
            result = ImpactLoad::ServerLost;
        else
            AfxMessageBox(e.Message());
    }
    // Enabling comes before First, because PgQ_EnImpAfterScroll returns at once while the controls
    // are disabled and the detail panel would keep its old texts.
    impacts.EnableControls();
    if (!page.HeldRun) HideWaitMessage();
    impacts.First();
    return result;
}

void TForm1::spdViewMeasFromEnClick() {
    PageControl1->setCurrentWidget(TabMeasures);
    const std::string index = EnDefn("edEnMeasIndex")->text().trimmed().toStdString();
    // The measure may be missing from the list because a filter hides it. The filters are reset
    // only when the first search fails, so a measure still listed keeps the user's filters.
    if (!MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {index})) {
        ResetMeasureFilters();
        MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {index});
    }
    while (MeasuresPage->nMeasPanels < 4) spdMoreClick();
}

// The button asks for the impacts page; a double-click on the list does not, so with a chart open
// the user stays on the measures page and the chart comes forward.
void TForm1::BuildImpactsPage() {
    connect(MeasuresPage->sbGetEnImpacts, &QPushButton::clicked, this,
            [this] { LoadEnergyImpacts(true, "", "", true); });
    connect(MeasuresPage->dbG_MeasList, &QTableView::doubleClicked, this,
            [this] { LoadEnergyImpacts(true, "", "", false); });
    connect(ImpactsPage, &TImpactsPage::measureDetailsWanted, this, [this] { spdViewMeasFromEnClick(); });
}
