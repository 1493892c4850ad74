#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "browser/core/Dataset.h"
#include "browser/ui/DataGrid.h"
#include "browser/ui/PageHost.h"

// The " Technologies " page: the parameters of one technology type and its
// technologies pivoted to one column per parameter. The tree of types on the
// left is grown and searched by the classification page; the measures a
// technology is used by are shown by the measures page.
class TTechPage : public QWidget {
    Q_OBJECT
public:
    TTechPage(TPageHost& host, QWidget* parent);

    // Loads the technologies of the tech type in edTechTypeIndex; throws PgError.
    void btnLoadTechsClick();
    bool TechsLoaded() const { return PgQ_Technologies.Active(); }
    void PgQ_TechParamsAfterScroll();
    void dbg_TechnologiesTitleClick(int column);
    void ApplyTechnologyFilters();
    void ResetTechnologyFilters();
    void dbg_TechnologiesDblClick();
    void panTechsListDblClick();
    void btnFindMeasClick();
    // Empties the three queries and the tree.
    void CloseQueries();

    QLineEdit *cbTechGroup, *cbTechType, *edTechTypeIndex;
    QLineEdit* edTech2Search;
    QTreeWidget* TechTree2;
    mirvane::Dataset PgQ_TechParams, PgQ_ParamValues, PgQ_Technologies;
    TDBGrid *dbgTechParams, *dbgParamValues, *dbg_Technologies;
    QWidget* panTechParams;
    QLabel *lblNumParams, *lblNumTechs;
    QPushButton *btnResetTechFilter, *btnFindMeas, *btnLoadTechs;

signals:
    // "Search" or Enter in the tree's search box.
    void treeSearchRequested(const QString& text);
    void treeDoubleClicked();
    // The measures that use any of these technologies.
    void measuresWanted(const std::vector<std::string>& techNames);

private:
    TPageHost& host_;
};
