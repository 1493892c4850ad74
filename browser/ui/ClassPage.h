#pragma once
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <string>
#include <unordered_map>

#include "browser/core/Dataset.h"
#include "browser/ui/DataGrid.h"
#include "browser/ui/PageHost.h"

class TTechPage;

// The " Classification Trees" page: technology groups and types, use
// categories and sub-categories, sectors and sub-sectors, each as two grids
// beside a tree that follow each other. It also grows the technologies
// page's tree of types from its technology types.
class TClassPage : public QWidget {
    Q_OBJECT
public:
    enum class Sender { Tree, UpperGrid, LowerGrid, Menu };
    TClassPage(TPageHost& host, TTechPage& techPage, QWidget* parent);

    void PageControl3Change();
    void ReGrowTree();
    void GrowTree(QTreeWidget* tree, mirvane::Dataset& data, const std::string& parentName,
                  const std::string& childName, bool hasMeasure, bool hasTech);
    void TreeChange(QTreeWidget* tree);
    void TreeSearch(QTreeWidget* tree, const QString& text);
    static QTreeWidgetItem* FindBranchLeaf(QTreeWidget* tree, const QString& branch, const QString& leaf);
    static QTreeWidgetItem* FindNextTreeNode(QTreeWidget* tree, const QString& text, QTreeWidgetItem* start);
    void miFindMeasuresClick(Sender sender);
    void miUseFindMeasuresClick(Sender sender);
    void miViewTechsClick();
    // The index of the row a node stands for, and whether it is a branch.
    static int NodeIndex(const QTreeWidgetItem* node);
    static bool NodeIsBranch(const QTreeWidgetItem* node);
    QTreeWidget* CurrentClassTree();
    // Empties the six tables and the three trees.
    void CloseQueries();

    QTabWidget* PageControl3;
    QWidget* TabTechType;
    QWidget* TabUseCat;
    QWidget* TabSector;
    QCheckBox* chkShowAllClass;
    mirvane::Dataset PgTab_Groups, PgQ_TechType, PgT_UseCat, PgQ_UseSub, PgTab_Sector, PgQ_SubSector;
    TDBGrid *dbgGroups, *dbgTechType, *dbgUseCat, *dbgUseSub, *dbgSector, *dbgSubSector;
    QTreeWidget *TechTree, *UseTree, *SectorTree;
    QLabel *lblTechCount, *lblUseCount, *lblSectorCount;
    QLineEdit *edTechSearch, *edUseSearch;
    QAction *miMeasBranchesOnly, *miTechBranchesOnly, *miFindMeasures, *miViewTechs;
    QAction *miUseOnlyInMeasure, *miUseFindMeasures, *miProposeNewItem;
    // Measure counts by "Index".
    std::unordered_map<int, int> TechTypeMeasures, TechGroupMeasures, UseSubCatMeasures, UseCatMeasures;
    bool SyncGrids = false, SyncTree = false;

signals:
    // The measures of a class: the upper-level measure column narrowed to
    // its code, and the lower-level one too unless lowerColumn is empty.
    void measuresWanted(const std::string& upperColumn, const std::string& upperCode, const std::string& lowerColumn,
                        const std::string& lowerCode);
    // "View Technologies for this branch".
    void techTypeWanted(const QString& group, const QString& type, const QString& index);

private:
    void FindClassMeasures(QTreeWidget* tree, Sender sender, mirvane::Dataset& upper, mirvane::Dataset& lower,
                           const char* lowerCodeField, const char* upperColumn, const char* lowerColumn);

    TPageHost& host_;
    TTechPage& techPage_;
};
