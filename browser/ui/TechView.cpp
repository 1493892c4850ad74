// The window's side of the technologies page: its handler names, the tree
// of types it shares with the classification page, and the way to the
// measures a technology is used by.
#include "browser/core/TechQueries.h"
#include "browser/ui/Form1.h"

using namespace mirvane;

std::string TForm1::MakeColumnAlias(const std::string& code) { return mirvane::MakeColumnAlias(code); }

void TForm1::BuildTechPage() {
    connect(TechPage, &TTechPage::treeSearchRequested, this,
            [this](const QString& text) { TreeSearch(TechPage->TechTree2, text); });
    connect(TechPage, &TTechPage::treeDoubleClicked, this, [this] { TechTree2DblClick(); });
    connect(TechPage, &TTechPage::measuresWanted, this,
            [this](const std::vector<std::string>& names) { ShowMeasuresUsing(names); });
}

void TForm1::TechTree2DblClick() {
    QTreeWidgetItem* node = TechPage->TechTree2->currentItem();
    if (!node || NodeIsBranch(node)) return;
    TechPage->edTechTypeIndex->setText(QString::number(NodeIndex(node)));
    try {
        btnLoadTechsClick();
    } catch (const PgError& e) {
        ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        return;
    }
    TechPage->dbg_Technologies->setFocus();
}
