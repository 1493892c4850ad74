// The window's side of the measures page: its handler names, reloading a
// grid from the pop-up menu, and the measures a technology is used by.
#include "browser/core/MeasureQueries.h"
#include "browser/ui/Form1.h"

using namespace mirvane;

std::vector<std::string> TForm1::MeasureListSql(int userLevel) { return MeasureListQuery{userLevel, {}}.PanelLines(); }

void TForm1::ReloadTable1Click(TDBGrid* grid) {
    if (!CheckConnection()) return;
    try {
        if (grid == MeasuresPage->dbG_MeasList) {
            // The statement is built again: the user level may have changed since.
            if (MeasuresPage->PgQ_MeasDefn.Active())
                ReopenMeasureList();
            else
                OpenMeasureList();
        } else if (grid == ClassPage->dbgSector || grid == ClassPage->dbgSubSector || grid == ClassPage->dbgGroups ||
                   grid == ClassPage->dbgTechType || grid == ClassPage->dbgUseCat || grid == ClassPage->dbgUseSub) {
            grid->DataSet()->Refresh(AWS_treskmirvane);
        }
    } catch (const PgError& e) {
        ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
}

void TForm1::ShowMeasuresUsing(const std::vector<std::string>& names) {
    PageControl1->setCurrentWidget(TabMeasures);
    if (MeasuresPage->PgQ_MeasDefn.Active())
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
    const int m = MeasuresPage->PgQ_MeasDefn.FieldIndex("MeasTechID"),
              s = MeasuresPage->PgQ_MeasDefn.FieldIndex("StdTechID"),
              b = MeasuresPage->PgQ_MeasDefn.FieldIndex("BaseTechID");
    MeasuresPage->PgQ_MeasDefn.SetFilter({}, [names, m, s, b](const Dataset::Row& row) {
        for (int f : {m, s, b}) {
            if (f < 0 || !row[static_cast<size_t>(f)]) continue;
            for (const auto& n : names)
                if (*row[static_cast<size_t>(f)] == n) return true;
        }
        return false;
    });
    MeasuresPage->PgQ_MeasDefn.SetFiltered(true);
    UpdateMeasureCount();
}
