#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <map>
#include <string>

#include "browser/core/Dataset.h"
#include "browser/core/MeasureQueries.h"
#include "browser/ui/DataGrid.h"
#include "browser/ui/PageHost.h"

// The "   Measures   " page: the measure list with its search and column
// filters, the definition panel of the current measure and the measure tree.
class TMeasuresPage : public QWidget {
    Q_OBJECT
public:
    TMeasuresPage(TPageHost& host, QWidget* parent);

    void OpenMeasureList();
    // Runs the measure-list query with the current search condition; throws PgError.
    void ReopenMeasureList();
    // Empties the search box and drops the server-side search.
    void ClearMeasureSearch();
    void PgQ_MeasDefnAfterScroll();
    void GetTechScaleBasis(const std::string& name, std::string& basisType, std::string& basisValue);
    void ApplyMeasureFilters();
    void MeasureFilterChange();
    void ResetMeasureFilters();
    void ClearMeasureListFilter();
    void ResetMeasureTree();
    void btnResetClick();
    void lblMeasSearchDblClick();
    void dbG_MeasListTitleClick(int column);
    void imgShowMeasTreeClick();
    void spdMoreClick();
    void spdLessClick();
    void UpdateMeasureCount();
    // The definition panel takes what its shown parts need; the list the rest.
    void ArrangeMeasurePanels();
    // Measure tree.
    void BuildMeasureTree(bool byTechnology);
    void FillTreeFromDataSet(QTreeWidget* tree, mirvane::Dataset& data, const std::string& childField,
                             const std::string& parentField);
    void SelectMeasureTreeNode(bool filter);
    void TreeMeasListDblClick();
    static QTreeWidgetItem* FindTreeNodeContaining(QTreeWidget* tree, const QString& text);
    static QTreeWidgetItem* FindChildNode(QTreeWidgetItem* node, const QString& text);
    // Narrows a column of the measure grid to one value when its pick list holds it.
    bool NarrowMeasureColumn(const std::string& field, const std::string& value);
    QLineEdit* Defn(const std::string& name) const { return defn_.at(name); }
    // No list, no search, no filter, no measure shown.
    void CloseQueries();

    mirvane::Dataset PgQ_MeasDefn;
    TDBGrid* dbG_MeasList;
    QWidget* panMeasure;
    QWidget* panMeasTree;
    QTreeWidget* TreeMeasList;
    QLabel* lblMeasTree1;
    QLabel* lblMeasTree2;
    QLabel* lblTechTypesHeading;
    QLineEdit* edDescText;
    QLabel* lblMeasSearch;
    QLabel* lblSearchFor;
    QToolButton* imgResetMeasFilters;
    QToolButton* imgShowMeasTree;
    QToolButton* imgRegrowMeasTree;  // on the tree's header, as the reset icon
    QToolButton* imgCloseMeasTree;   // on the tree's header, as the show/hide icon
    QLabel* lblMeasCount;
    QPushButton* sbGetEnImpacts;
    QPushButton* btnDownGroupImp;
    QPushButton* btnNewMsr;
    QPushButton* spdMore;
    QPushButton* spdLess;
    QScrollArea* sbMeasure = nullptr;
    QWidget* measPan[4];
    int measPanHeight[4] = {0, 0, 0, 0};
    int nMeasPanels = 4;
    QCheckBox* cbTechBased;
    bool TreeByTechnology = false;
    mirvane::MeasureSearch MeasSearch;  // the server-side search

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddDefnEdit(QWidget* panel, const char* name, const char* caption);

    TPageHost& host_;
    std::map<std::string, QLineEdit*> defn_;
};
