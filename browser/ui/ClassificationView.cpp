// The window's side of the classification page: its handler names, and the
// way to the measures of a class and to the technologies of a type.
#include "browser/ui/Form1.h"

using namespace mirvane;

void TForm1::BuildClassPage() {
    connect(ClassPage, &TClassPage::measuresWanted, this,
            [this](const std::string& upperColumn, const std::string& upperCode, const std::string& lowerColumn,
                   const std::string& lowerCode) {
                ShowFoundMeasures();
                NarrowMeasureColumn(upperColumn, upperCode);
                if (!lowerColumn.empty()) NarrowMeasureColumn(lowerColumn, lowerCode);
                ApplyMeasureFilters();
            });
    connect(ClassPage, &TClassPage::techTypeWanted, this,
            [this](const QString& group, const QString& type, const QString& index) {
                // The page's first showing loads its default type; the chosen type is set after it.
                PageControl1->setCurrentWidget(TabTech);
                TechPage->cbTechGroup->setText(group);
                TechPage->cbTechType->setText(type);
                TechPage->edTechTypeIndex->setText(index);
                try {
                    btnLoadTechsClick();
                } catch (const PgError& e) {
                    ShowTableLoadError(e.Message(), e.Code(), e.Detail());
                }
                TechPage->dbg_Technologies->setFocus();
            });
}

void TForm1::ShowFoundMeasures() {
    PageControl1->setCurrentWidget(TabMeasures);
    if (MeasuresPage->PgQ_MeasDefn.Active())
        ResetMeasureFilters();
    else
        PageControl1Change();
}
