// Saving grids as CSV files and adding measures from a local CSV file.
#include <QBoxLayout>
#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <cerrno>

#include "browser/core/CsvImport.h"
#include "browser/ui/Form1.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/qt/Choosers.h"

using namespace mirvane;

void TForm1::BuildTransferControls() {
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName("GridPopupMenu");
    // The classification page's own "Propose New Item", enabled by user level.
    GridPopupMenu->addAction(ClassPage->miProposeNewItem);
    GridPopupMenu->addAction("Add to \"Comment\" field");
    GridPopupMenu->addSeparator();
    connect(GridPopupMenu->addAction("Reload Table"), &QAction::triggered, this,
            [this] { ReloadTable1Click(PopupGrid); });
    connect(GridPopupMenu->addAction("Download Table as CSV"), &QAction::triggered, this,
            [this] { popDownloadClick(PopupGrid); });
    // The grids that carry the menu, named as their saved files' first lines say.
    const std::pair<TDBGrid*, const char*> grids[] = {
        {ClassPage->dbgSector, "dbgSectors"},   {ClassPage->dbgSubSector, "dbgSubSector"},
        {ClassPage->dbgGroups, "dbgTechGroup"}, {ClassPage->dbgTechType, "dbgTechType"},
        {ClassPage->dbgUseCat, "DBG_UseCat"},   {ClassPage->dbgUseSub, "DBG_UseSubCat"},
        {ImpactsPage->dbG_EnImp, "dbG_EnImp"},  {MeasuresPage->dbG_MeasList, "dbG_MeasList"}};
    for (const auto& [grid, name] : grids) {
        grid->setObjectName(name);
        AddGridPopupMenu(grid);
    }

    // The working import button, beside the placeholder of the same caption.
    sbCreateMeasure = new QPushButton("Add Measures from local CSV file", MeasuresPage->panMeasure);
    sbCreateMeasure->setObjectName("sbCreateMeasure");
    for (QBoxLayout* layout : MeasuresPage->panMeasure->findChildren<QBoxLayout*>()) {
        int at = layout->indexOf(MeasuresPage->btnNewMsr);
        if (at >= 0) layout->insertWidget(at + 1, sbCreateMeasure);
    }
    connect(sbCreateMeasure, &QPushButton::clicked, this, [this] { sbCreateMeasureClick(); });

    // The impact options panel's download controls.
    connect(ImpactsPage->btnSaveCurrentImpacts, &QPushButton::clicked, this,
            [this] { popDownloadClick(ImpactsPage->dbG_EnImp); });
    connect(MeasuresPage->btnDownGroupImp, &QPushButton::clicked, this, [this] { btnDownTechTypesClick(); });
    connect(ImpactsPage->btnSaveGroupImpacts, &QPushButton::clicked, this, [this] { btnDownGroupImpClick(); });
    connect(ImpactsPage->cbExtendedInfo, &QCheckBox::clicked, this, [this] { cbExtendedInfoClick(); });
}

void TForm1::AddGridPopupMenu(TDBGrid* grid) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        PopupGrid = grid;
        GridPopupMenu->popup(grid->viewport()->mapToGlobal(at));
    });
}

CsvOrigin TForm1::CsvOriginNow() const {
    CsvOrigin origin;
    origin.host = UseSSH ? TreskSSH.Host() : AWS_treskmirvane.Server;
    origin.user = AWS_treskmirvane.Username;
    return origin;
}

std::string TForm1::CsvFolder() const {
    if (!LastCsvFolder.empty()) return LastCsvFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return (documents.isEmpty() ? QDir::homePath() : documents).toStdString();
}

void TForm1::CsvSaved(const std::string& fileName) {
    StatusBar1->showMessage(QString::fromStdString("Saved " + fileName), kSavedMessageMs);
}

bool TForm1::AskCsvFileName(bool append, std::string& fileName) {
    plat::ChooserRequest request;
    request.folder = CsvFolder();
    request.fileName = fileName;
    request.filter = "CSV (*.csv)";
    request.defaultSuffix = "CSV";
    request.confirmOverwrite = !append;
    auto chosen = env_.choosers->SaveFile(this, request);
    if (!chosen) return false;
    fileName = *chosen;
    LastCsvFolder = plat::FolderOf(fileName);
    return CanWriteToFile(fileName, true);
}

void TForm1::popDownloadClick(TDBGrid* grid) {
    if (!grid || !grid->DataSet()->Active()) return;
    const std::string gridName = grid->objectName().toStdString();
    std::string shown;
    if (grid == SupportPage->dbg_Support) shown = SupportPage->edSupTableName->text().toStdString();
    if (grid == ImpactsPage->dbG_EnImp) shown = EnDefn("edEnMeasID")->text().toStdString();
    auto names = GridCsvNames(gridName, shown);
    if (!names) return;
    const bool append = ImpactsPage->cbAppendCsv->isChecked();
    std::string fileName = names->fileName;
    if (!AskCsvFileName(append, fileName)) return;
    const std::string error = WriteDataSetCsv(fileName, append, *grid->DataSet(), names->tableName, CsvOriginNow());
    if (!error.empty())
        AfxMessageBox(error);
    else
        CsvSaved(fileName);
}

void TForm1::sbCreateMeasureClick() {
    std::string fileName, report;
    ImportMeasuresCsv(MeasuresPage->PgQ_MeasDefn, fileName, report);
}

void TForm1::ImportMeasuresCsv(Dataset& query, std::string& fileName, std::string& report) {
    report = "no message";
    plat::ChooserRequest request;
    request.filter = "CSV (*.csv);;ALL (*)";
    auto chosen = env_.choosers->OpenFile(this, request);
    if (!chosen) return;
    fileName = *chosen;
    if (!query.Active()) {
        report = "The measure list is not loaded.";
        AfxMessageBox(report);
        return;
    }
    auto result = ImportMeasureFile(fileName, query, QDate::currentDate());
    report = result ? result->Report() : "Cannot read the file: " + fileName;
    UpdateMeasureCount();
    AfxMessageBox(report);
}

void TForm1::btnDownTechTypesClick() {
    if (AfxMessageBox("All Energy Impacts for the current measure list will be downloaded. Verify the "
                      "download specifications on the next screen.",
                      MB_OKCANCEL) != IDOK)
        return;
    ImpactsPage->lblMeasSelected->setText(
        QString("number of measures selected: %1").arg(MeasuresPage->PgQ_MeasDefn.RecordCount()));
    ImpactsPage->btnSaveGroupImpacts->setEnabled(true);
    ImpactsPage->btnSaveCurrentImpacts->setEnabled(false);
    LoadEnergyImpacts(true, "", "", true);
    ImpactsPage->lblGroupIOU->setStyleSheet("color: red; font-weight: bold");
    if (ImpactsPage->panEnFilt->isHidden() || ImpactsPage->panEnFilt->width() < 20) panEnFiltDblClick();
}

void TForm1::cbExtendedInfoClick() {
    LoadEnergyImpacts(true, "", "", true);
    ResetImpactFilters();
    // An open graph shows the columns the list now has.
    if (ImpactsPage->Chart) ImpactsPage->Chart->btnLoadChartClick();
}

void TForm1::btnDownGroupImpClick() {
    DownloadGroupImpacts();
    ImpactsPage->btnSaveGroupImpacts->setEnabled(false);
    ImpactsPage->btnSaveCurrentImpacts->setEnabled(true);
    ImpactsPage->lblGroupIOU->setStyleSheet("color: gray");
    ImpactsPage->lblMeasSelected->setText("number of measures selected: 1");
    if (!ImpactsPage->panEnFilt->isHidden() && ImpactsPage->panEnFilt->width() > 20) panEnFiltDblClick();
}

namespace {

// Redrawing of a window stays off for a scope, whatever ends it.
class SuspendedRedraw {
public:
    explicit SuspendedRedraw(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~SuspendedRedraw() { Resume(); }
    void Resume() {
        if (w_->updatesEnabled()) return;
        w_->setUpdatesEnabled(true);
        w_->update();
    }

private:
    QWidget* w_;
};

// A grid measures its columns once at the end of a scope, not at every
// reload within it, whatever ends it.
class HeldFitting {
public:
    explicit HeldFitting(TDBGrid* grid) : grid_(grid) { grid_->HoldFitting(); }
    ~HeldFitting() { Release(); }
    void Release() { grid_->ReleaseFitting(); }

private:
    TDBGrid* grid_;
};

// A dataset runs its statement prepared for a scope, whatever ends it.
class PreparedScope {
public:
    explicit PreparedScope(mirvane::Dataset& data) : data_(data) { data_.Prepared = true; }
    ~PreparedScope() { data_.Prepared = false; }

private:
    mirvane::Dataset& data_;
};

// Marks a group download as running for a scope, whatever ends it.
class GroupScope {
public:
    GroupScope(TForm1::ImpactGroupRun*& slot, TForm1::ImpactGroupRun& run) : slot_(slot) { slot_ = &run; }
    ~GroupScope() { End(); }
    void End() { slot_ = nullptr; }

private:
    TForm1::ImpactGroupRun*& slot_;
};

}  // namespace

void TForm1::DownloadGroupImpacts() {
    if (!CheckConnection()) return;
    if (!MeasuresPage->PgQ_MeasDefn.Active()) return;
    const bool append = ImpactsPage->cbAppendCsv->isChecked();
    plat::ChooserRequest request;
    request.folder = CsvFolder();
    request.fileName = "Mirvane_EnergyImpacts_" + SafeFileNamePart(MeasuresPage->PgQ_MeasDefn.AsString("TechGroup")) +
                       ".csv";
    request.filter = "CSV (*.csv)";
    request.defaultSuffix = "CSV";
    request.confirmOverwrite = !append;
    auto chosen = env_.choosers->SaveFile(this, request);
    if (chosen) LastCsvFolder = plat::FolderOf(*chosen);
    if (!chosen || !CanWriteToFile(*chosen, true)) return;
    const std::string fileName = *chosen;

    // Written beside the file and renamed over it when closed, so a failure
    // part-way leaves the earlier file whole.
    const bool existing = append && plat::FileExists(fileName);
    std::string earlier;
    if (existing && !plat::ReadFileBytes(fileName, earlier)) {
        AfxMessageBox("Cannot open file \"" + fileName + "\". " + plat::ErrorText(errno));
        return;
    }
    plat::TextWriter out;
    if (!out.Open(fileName, plat::TextWriter::Mode::Replace)) {
        AfxMessageBox("Cannot write file \"" + fileName + "\". " + plat::ErrorText(out.Error()));
        return;
    }
    out.WriteRaw(existing ? earlier
                          : GroupImpactsTitle(CsvOriginNow(), ImpactsPage->cbDefIOU->currentText().toStdString()));
    out.WriteRaw("\r\n");

    const int n = MeasuresPage->PgQ_MeasDefn.RecordCount();
    const std::string iou = ImpactsPage->cbDefIOU->currentText().toStdString();
    bool header = existing;
    // A filter left on the impacts grid must not drop rows from the file.
    ImpactsPage->PgQ_EnImp.SetFiltered(false);
    env_.cancel->Begin();
    MeasuresPage->PgQ_MeasDefn.First();
    // The main window is redrawn once at the end, not after every measure: the
    // wait window, a window of its own, shows the progress meanwhile.
    SuspendedRedraw redraw(this);
    ImpactGroupRun run;
    GroupScope scope(ImpactsPage->HeldRun, run);
    // Each measure reloads the impacts grid unseen; only the last one's
    // columns are shown, so they are measured once.
    HeldFitting fitting(ImpactsPage->dbG_EnImp);
    // One statement per measure, the same text each time.
    PreparedScope prepared(ImpactsPage->PgQ_EnImp);
    bool serverLost = false;
    try {
        for (int i = 1; i <= n; ++i) {
            if (env_.cancel->Cancelled()) break;
            // Closed first, so a measure that loads nothing cannot repeat the one before.
            ImpactsPage->PgQ_EnImp.Close();
            const std::string prefix = std::to_string(i) + "/" + std::to_string(n) + " (ESC to quit): ";
            ImpactLoad loaded = LoadShownMeasureImpacts(false, iou, prefix, true);
            // The connection was checked before the group; a server that went
            // away since is logged in to again (which says why it cannot), and
            // the measure taken again.
            if (loaded == ImpactLoad::ServerLost && CheckConnection())
                loaded = LoadShownMeasureImpacts(false, iou, prefix, true);
            if (loaded == ImpactLoad::ServerLost) {
                serverLost = true;
                break;
            }
            if (loaded == ImpactLoad::Loaded) {
                ImpactsPage->PgQ_EnImp.DisableControls();
                // The header comes from the first measure whose impacts loaded.
                if (!header) out.WriteRaw(CsvHeaderLine(ImpactsPage->PgQ_EnImp));
                header = true;
                std::string rows;
                for (int row = 0; row < ImpactsPage->PgQ_EnImp.RecordCount(); ++row)
                    rows += CsvRowLine(ImpactsPage->PgQ_EnImp, row);
                out.WriteRaw(rows);
                ImpactsPage->PgQ_EnImp.EnableControls();
            }
            // Back to the measure: it is still the list's current row.
            run.measuresShown = true;
            while (MeasuresPage->nMeasPanels < 4) spdMoreClick();
            MeasuresPage->PgQ_MeasDefn.Next();
        }
    } catch (const std::exception& e) {
        AfxMessageBox(e.what());
    }
    if (ImpactsPage->PgQ_EnImp.ControlsDisabled()) ImpactsPage->PgQ_EnImp.EnableControls();
    fitting.Release();
    scope.End();
    ShowHeldImpactView(run);
    HideWaitMessage();
    redraw.Resume();
    // Without the server the group is incomplete: the earlier file stays as it was.
    if (serverLost)
        out.Abandon();
    else if (!out.Close())
        AfxMessageBox("Cannot write file \"" + fileName + "\". " + plat::ErrorText(out.Error()));
    else
        CsvSaved(fileName);
    MeasuresPage->PgQ_MeasDefn.First();
}
