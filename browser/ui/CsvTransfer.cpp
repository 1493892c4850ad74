// Saving grids as CSV files and adding measures from a local CSV file.
#include <QBoxLayout>
#include <QDate>

#include "browser/core/CsvImport.h"
#include "browser/ui/Form1.h"
#include "platform/Messages.h"
#include "platform/qt/Choosers.h"

using namespace mirvane;

void TForm1::BuildTransferControls() {
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName("GridPopupMenu");
    // The classification page's own "Propose New Item", enabled by user level.
    GridPopupMenu->addAction(miProposeNewItem);
    GridPopupMenu->addAction("Add to \"Comment\" field");
    GridPopupMenu->addSeparator();
    connect(GridPopupMenu->addAction("Reload Table"), &QAction::triggered, this,
            [this] { ReloadTable1Click(PopupGrid); });
    connect(GridPopupMenu->addAction("Download Table as CSV"), &QAction::triggered, this,
            [this] { popDownloadClick(PopupGrid); });
    // The grids that carry the menu, named as their saved files' first lines say.
    const std::pair<TDBGrid*, const char*> grids[] = {
        {dbgSector, "dbgSectors"},  {dbgSubSector, "dbgSubSector"}, {dbgGroups, "dbgTechGroup"},
        {dbgTechType, "dbgTechType"}, {dbgUseCat, "DBG_UseCat"},     {dbgUseSub, "DBG_UseSubCat"},
        {dbG_EnImp, "dbG_EnImp"},   {dbG_MeasList, "dbG_MeasList"}};
    for (const auto& [grid, name] : grids) {
        grid->setObjectName(name);
        AddGridPopupMenu(grid);
    }

    // The working import button, beside the placeholder of the same caption.
    sbCreateMeasure = new QPushButton("Add Measures from local CSV file", panMeasure);
    sbCreateMeasure->setObjectName("sbCreateMeasure");
    for (QBoxLayout* layout : panMeasure->findChildren<QBoxLayout*>()) {
        int at = layout->indexOf(btnNewMsr);
        if (at >= 0) layout->insertWidget(at + 1, sbCreateMeasure);
    }
    connect(sbCreateMeasure, &QPushButton::clicked, this, [this] { sbCreateMeasureClick(); });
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

bool TForm1::AskCsvFileName(bool append, std::string& fileName) {
    plat::ChooserRequest request;
    request.folder = env_.programFolder;
    request.fileName = fileName;
    request.filter = "CSV (*.csv)";
    request.defaultSuffix = "CSV";
    request.confirmOverwrite = !append;
    auto chosen = env_.choosers->SaveFile(this, request);
    if (!chosen) return false;
    fileName = *chosen;
    return CanWriteToFile(fileName, true);
}

void TForm1::popDownloadClick(TDBGrid* grid) {
    if (!grid || !grid->DataSet()->Active()) return;
    const std::string gridName = grid->objectName().toStdString();
    const std::string shown = grid == dbg_Support ? edSupTableName->text().toStdString() : std::string();
    auto names = GridCsvNames(gridName, shown);
    if (!names) return;
    const bool append = cbAppendCsv->isChecked();
    std::string fileName = names->fileName;
    if (!AskCsvFileName(append, fileName)) return;
    const std::string error = WriteDataSetCsv(fileName, append, *grid->DataSet(), names->tableName, CsvOriginNow());
    if (!error.empty()) AfxMessageBox(error);
}

void TForm1::sbCreateMeasureClick() {
    std::string fileName, report;
    ImportMeasuresCsv(PgQ_MeasDefn, fileName, report);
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
