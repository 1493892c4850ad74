// The classification page: technology groups and types, use categories and
// sub-categories, sectors and sub-sectors, each as two grids beside a tree
// that follow each other.
#include "browser/ui/ClassPage.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "browser/core/ClassificationQueries.h"
#include "browser/core/ProgramSettings.h"
#include "browser/ui/GridFilters.h"
#include "browser/ui/TechPage.h"
#include "platform/Messages.h"

using namespace mirvane;

namespace {

// Each tree node carries the Index of a data row and a mark that tells branches from leaves. A
// branch has the Index of the first row placed under it, so clicking it leads to that row.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kBranchRole = Qt::UserRole + 1;
const QColor kGrey(0x80, 0x80, 0x80);

// Makes a row filter that holds the dataset by reference, so the dataset must outlive it. The
// column is looked up for each row, and a missing column, a null or a text that is no number all
// count as unused.
std::function<bool(const Dataset::Row&)> UsedInMeasure(Dataset& d) {
    return [&d](const Dataset::Row& row) {
        int f = d.FieldIndex("NumMeas");
        return f >= 0 && row[static_cast<size_t>(f)] && ParseIntOr(*row[static_cast<size_t>(f)], 0) > 0;
    };
}

}  // namespace

// No node gives 0, as does a node without a stored Index.
int TClassPage::NodeIndex(const QTreeWidgetItem* node) { return node ? node->data(0, kIndexRole).toInt() : 0; }
bool TClassPage::NodeIsBranch(const QTreeWidgetItem* node) { return node && node->data(0, kBranchRole).toBool(); }

TClassPage::TClassPage(TPageHost& host, TTechPage& techPage, QWidget* parent)
    : QWidget(parent), host_(host), techPage_(techPage) {
    setObjectName("TabClass");
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName("PageControl3");
    layout()->addWidget(PageControl3);
    chkShowAllClass = new QCheckBox("Show All Classifications", this);
    chkShowAllClass->setToolTip(
        "If not selected, only Classifications used in the current measure definitions are shown.");
    // Place 0 puts the box above the tabs, which were added to the layout first.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, chkShowAllClass);
    connect(chkShowAllClass, &QCheckBox::clicked, this, [this] { PageControl3Change(); });
    miProposeNewItem = new QAction("Propose New Item", this);

    // One page: upper grid, lower grid, the tree with its search box and menu.
    auto page = [&](const char* name, const char* caption, Dataset& upper, Dataset& lower, TDBGrid*& upperGrid,
                    TDBGrid*& lowerGrid, QTreeWidget*& tree, QLineEdit** search, QLabel*& count) {
        // The grid, tree, search and label parameters refer to members of the class, so the
        // widgets made here are stored there directly.
        QWidget* w = new QWidget(PageControl3);
        w->setObjectName(name);
        PageControl3->addTab(w, caption);
        auto* layout = new QHBoxLayout(w);
        auto* split = new QSplitter(Qt::Horizontal, w);
        layout->addWidget(split);
        auto* grids = new QSplitter(Qt::Vertical, split);
        upperGrid = new TDBGrid(&upper, grids);
        lowerGrid = new TDBGrid(&lower, grids);
        for (TDBGrid* g : {upperGrid, lowerGrid}) {
            g->setContextMenuPolicy(Qt::ActionsContextMenu);
            g->addAction(miProposeNewItem);
        }
        auto* treePanel = new QWidget(split);
        auto* tl = new QVBoxLayout(treePanel);
        count = new QLabel(treePanel);
        tl->addWidget(count);
        // The sector page passes no search slot and gets no search row.
        if (search) {
            auto* row = new QHBoxLayout;
            *search = new QLineEdit(treePanel);
            auto* button = new QPushButton("Search", treePanel);
            row->addWidget(*search);
            row->addWidget(button);
            tl->addLayout(row);
            QLineEdit* edit = *search;
            // The tree is created only further down, so the handlers keep the address of the
            // member and read the pointer when they run.
            QTreeWidget** treeSlot = &tree;
            connect(button, &QPushButton::clicked, this,
                    [this, edit, treeSlot] { TreeSearch(*treeSlot, edit->text()); });
            connect(edit, &QLineEdit::returnPressed, this,
                    [this, edit, treeSlot] { TreeSearch(*treeSlot, edit->text()); });
        }
        tree = new QTreeWidget(treePanel);
        tree->setHeaderHidden(true);
        tree->setContextMenuPolicy(Qt::ActionsContextMenu);
        tl->addWidget(tree);
        // The grid pointer is copied into the handlers, so they must be set after the grid exists.
        // This first AfterScroll is replaced later in the constructor by one that also moves the
        // lower grid.
        upper.AfterScroll = [upperGrid] { upperGrid->FollowCurrentRow(); };
        upper.DataChanged = [upperGrid] { upperGrid->DataChanged(); };
        lower.DataChanged = [lowerGrid] { lowerGrid->DataChanged(); };
        QTreeWidget* t = tree;
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, t] { TreeChange(t); });
        // A click on the node that is already current changes nothing for the signal above, so
        // clicks are handled too. That brings the grid back to the node's row after the user has
        // scrolled away.
        connect(tree, &QTreeWidget::itemClicked, this, [this, t] { TreeChange(t); });
        // Returns a colouring function bound to one dataset; no value means the grid's normal
        // colour.
        auto state = [](Dataset& d) {
            return [&d](int row) -> std::optional<QColor> {
                const std::string s = d.Value(row, "State");
                if (s == "Proposed") return kGrey;
                if (s == "Legacy") return QColor(0, 0, 0xFF);
                return std::nullopt;
            };
        };
        lowerGrid->RowColor = state(lower);
        return w;
    };
    TabTechType = page("TabTechType", "Technology Groups and Types", PgTab_Groups, PgQ_TechType, dbgGroups, dbgTechType,
                       TechTree, &edTechSearch, lblTechCount);
    TabUseCat = page("TabUseCat", "Use Categories", PgT_UseCat, PgQ_UseSub, dbgUseCat, dbgUseSub, UseTree, &edUseSearch,
                     lblUseCount);
    TabSector = page("TabSector", "Sectors", PgTab_Sector, PgQ_SubSector, dbgSector, dbgSubSector, SectorTree, nullptr,
                     lblSectorCount);
    dbgGroups->RowColor = [this](int row) -> std::optional<QColor> {
        const std::string s = PgTab_Groups.Value(row, "State");
        if (s == "Proposed") return kGrey;
        if (s == "Legacy") return QColor(0, 0, 0xFF);
        return std::nullopt;
    };
    dbgUseCat->RowColor = nullptr;
    dbgSector->RowColor = nullptr;
    SectorTree->setToolTip("Click on an item to go to the table entry.");
    // Connected only after the three pages are added, because adding the first tab already changes
    // the current one and would start a load in the middle of construction.
    connect(PageControl3, &QTabWidget::currentChanged, this, [this] { PageControl3Change(); });

    // Only the query texts are set here. The data is opened on the first visit to each page.
    PgTab_Groups.Sql = classification::kTechGroups;
    PgQ_TechType.Sql = classification::kTechTypes;
    PgT_UseCat.Sql = classification::kUseCategories;
    PgQ_UseSub.Sql = classification::kUseSubCategories;
    PgTab_Sector.Sql = classification::kSectors;
    PgQ_SubSector.Sql = classification::kSubSectors;

    // Lower rows move the upper grid and the tree; upper rows move the lower grid.
    auto lowerMoved = [this](Dataset& lower, TDBGrid* grid, Dataset& upper, const char* linkField, const char* upperKey,
                             const char* leafField, QTreeWidget* tree) {
        grid->FollowCurrentRow();
        if (!lower.Active()) return;
        // Moving the upper grid runs its own handler, which would look up the first lower row with
        // that code and pull the user off the row just chosen. The switch stops that way back.
        if (SyncGrids) {
            SyncGrids = false;
            upper.Locate({upperKey}, {lower.AsString(linkField)});
            SyncGrids = true;
        }
        // Uses the name in the upper row, so it has to come after the upper grid has moved.
        if (SyncTree) {
            QTreeWidgetItem* leaf = FindBranchLeaf(tree, QString::fromStdString(upper.AsString("Name")),
                                                   QString::fromStdString(lower.AsString(leafField)));
            if (leaf) {
                // Selecting the leaf calls TreeChange, which does nothing while SyncGrids is off.
                // The old value is put back because it may have been off already.
                const bool saved = SyncGrids;
                SyncGrids = false;
                tree->setCurrentItem(leaf);
                SyncGrids = saved;
            }
        }
    };
    // The handlers outlive the constructor, so they take the local helper by copy.
    PgQ_TechType.AfterScroll = [=, this] {
        lowerMoved(PgQ_TechType, dbgTechType, PgTab_Groups, "Group Code", "Code", "Tech Type", TechTree);
    };
    PgQ_UseSub.AfterScroll = [=, this] {
        lowerMoved(PgQ_UseSub, dbgUseSub, PgT_UseCat, "CategoryCode", "Code", "Sub-Category", UseTree);
    };
    PgQ_SubSector.AfterScroll = [=, this] {
        lowerMoved(PgQ_SubSector, dbgSubSector, PgTab_Sector, "SectorCode", "Code", "Name", SectorTree);
    };
    auto upperMoved = [this](Dataset& upper, TDBGrid* grid, Dataset& lower, const char* linkField) {
        grid->FollowCurrentRow();
        // The lower grid goes to the first row with the upper row's code. Its own handler then
        // runs with SyncGrids off, so it leaves the upper grid alone but still moves the tree when
        // SyncTree is on.
        if (SyncGrids && lower.Active()) {
            SyncGrids = false;
            lower.Locate({linkField}, {upper.AsString("Code")});
            SyncGrids = true;
        }
    };
    PgTab_Groups.AfterScroll = [=, this] { upperMoved(PgTab_Groups, dbgGroups, PgQ_TechType, "Group Code"); };
    PgT_UseCat.AfterScroll = [=, this] { upperMoved(PgT_UseCat, dbgUseCat, PgQ_UseSub, "CategoryCode"); };
    PgTab_Sector.AfterScroll = [=, this] { upperMoved(PgTab_Sector, dbgSector, PgQ_SubSector, "SectorCode"); };

    // Tree menus.
    auto action = [&](QTreeWidget* tree, const char* text, bool checkable, auto handler) {
        // The trees show their actions as the context menu, so the order of these calls is the
        // order of the menu items.
        auto* a = new QAction(text, tree);
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, handler);
        tree->addAction(a);
        return a;
    };
    auto common = [&](QTreeWidget* tree) {
        action(tree, "Regrow Tree", false, [this] { ReGrowTree(); });
        action(tree, "Expand entire Tree", false, [this] {
            if (auto* t = CurrentClassTree()) t->expandAll();
        });
        action(tree, "Collapse entire Tree", false, [this] {
            if (auto* t = CurrentClassTree()) t->collapseAll();
        });
    };
    // The handler uses miFindMeasures, which is created further down; that works because it reads
    // the member only when the item is triggered. Finding measures from the menu is offered only
    // while the tree is limited to branches that have some.
    miMeasBranchesOnly = action(TechTree, "Only show branches used in a Measure", true, [this] {
        miFindMeasures->setEnabled(miMeasBranchesOnly->isChecked());
        ReGrowTree();
    });
    miTechBranchesOnly = action(TechTree, "Only show branches with defined Technologies", true, [this] {
        miViewTechs->setEnabled(miTechBranchesOnly->isChecked());
        ReGrowTree();
    });
    common(TechTree);
    miFindMeasures = action(TechTree, "Find Measures for the branch", false,
                            [this] { miFindMeasuresClick(Sender::Menu); });
    miViewTechs = action(TechTree, "View Technologies for this branch", false, [this] { miViewTechsClick(); });
    // Matches the two check items above, which start unchecked.
    miFindMeasures->setEnabled(false);
    miViewTechs->setEnabled(false);
    miUseOnlyInMeasure = action(UseTree, "Only include branches used in a Measure", true, [this] {
        miUseFindMeasures->setEnabled(miUseOnlyInMeasure->isChecked());
        ReGrowTree();
    });
    common(UseTree);
    miUseFindMeasures = action(UseTree, "Find Measures for the branch", false,
                               [this] { miUseFindMeasuresClick(Sender::Menu); });
    miUseFindMeasures->setEnabled(false);
    common(SectorTree);
    // The double clicks share one handler with the menu item; the sender tells it which level was
    // meant.
    connect(TechTree, &QTreeWidget::itemDoubleClicked, this, [this] { miFindMeasuresClick(Sender::Tree); });
    connect(dbgGroups, &QTableView::doubleClicked, this, [this] { miFindMeasuresClick(Sender::UpperGrid); });
    connect(dbgTechType, &QTableView::doubleClicked, this, [this] { miFindMeasuresClick(Sender::LowerGrid); });
    connect(UseTree, &QTreeWidget::itemDoubleClicked, this, [this] { miUseFindMeasuresClick(Sender::Tree); });
    connect(dbgUseCat, &QTableView::doubleClicked, this, [this] { miUseFindMeasuresClick(Sender::UpperGrid); });
    connect(dbgUseSub, &QTableView::doubleClicked, this, [this] { miUseFindMeasuresClick(Sender::LowerGrid); });
}

QTreeWidget* TClassPage::CurrentClassTree() {
    // The technologies page shows a tree of the same types, so the menu commands have to work on
    // that one while it is in front.
    if (host_.CurrentPage() == &techPage_) return techPage_.TechTree2;
    QWidget* page = PageControl3->currentWidget();
    if (page == TabTechType) return TechTree;
    if (page == TabUseCat) return UseTree;
    if (page == TabSector) return SectorTree;
    return nullptr;
}

// Runs on a change of tab and on a click on "Show All Classifications". It first turns the
// page-bound actions off, then lets the current page enable its own, loads the data if it isn't
// open, and brings the filter in line with the check box.
void TClassPage::PageControl3Change() {
    miProposeNewItem->setEnabled(false);
    miFindMeasures->setEnabled(false);
    miViewTechs->setEnabled(false);
    QWidget* page = PageControl3->currentWidget();
    // The view-only account can't propose items.
    const bool viewer = host_.Connection().Username == "mirvaneviewer";
    // Counts by Index of the lower rows, and of their upper rows found by code.
    auto count = [](Dataset& lower, Dataset& upper, const char* link, std::unordered_map<int, int>& lowerCounts,
                    std::unordered_map<int, int>& upperCounts, const char* missing) {
        // Both maps are keyed by the Index of the lower row, since that is what leaves and
        // branches carry. If the row with Index 3 belongs to a group whose NumMeas is 5,
        // upperCounts[3] becomes 5.
        lowerCounts.clear();
        upperCounts.clear();
        for (int i = 0; i < lower.RecordCount(); ++i)
            lowerCounts[ParseIntOr(lower.Value(i, "Index"), 0)] = ParseIntOr(lower.Value(i, "NumMeas"), 0);
        std::unordered_map<std::string, int> byCode;
        for (int i = 0; i < upper.RecordCount(); ++i)
            byCode[upper.Value(i, "Code")] = ParseIntOr(upper.Value(i, "NumMeas"), 0);
        for (int i = 0; i < lower.RecordCount(); ++i) {
            auto it = byCode.find(lower.Value(i, link));
            // The message comes once for each lower row without its upper row. Such a row gets no
            // entry, and GrowTree shows a branch without an entry in grey.
            if (it == byCode.end())
                AfxMessageBox(missing);
            else
                upperCounts[ParseIntOr(lower.Value(i, "Index"), 0)] = it->second;
        }
    };
    auto load = [&](Dataset& upper, Dataset& lower, TDBGrid* upperGrid, TDBGrid* lowerGrid, const char* wait,
                    const char* upperStretch, const char* lowerStretch, int lowerMin) {
        // Opening a dataset can move its current row before the other one is ready, so both
        // switches stay off until the caller has grown the tree and placed the first row.
        SyncGrids = SyncTree = false;
        if (!host_.CheckConnection()) return false;
        // On success the message stays up, and the caller takes it down when the tree is done. On
        // an exception it is hidden here, before the exception goes on.
        host_.ShowWaitMessage(wait);
        try {
            upper.Open(host_.Connection());
            upperGrid->DefaultColumns();
            TGridFilters::StretchGridColumn(upperGrid, upperStretch, page == TabSector ? 80 : 70);
            lower.Open(host_.Connection());
            lowerGrid->DefaultColumns();
            // Gives the first columns of both grids the same width, so that they line up.
            if (page != TabSector) lowerGrid->Columns[0].Width = upperGrid->Columns[0].Width;
            TGridFilters::StretchGridColumn(lowerGrid, lowerStretch, lowerMin);
        } catch (...) {
            host_.HideWaitMessage();
            throw;
        }
        return true;
    };
    if (page == TabTechType) {
        host_.SetScreenTips(1, 1);
        miProposeNewItem->setEnabled(!viewer);
        miFindMeasures->setEnabled(miMeasBranchesOnly->isChecked());
        miViewTechs->setEnabled(miTechBranchesOnly->isChecked());
        // Loaded once and kept; CloseQueries makes the next visit load again.
        if (!PgTab_Groups.Active()) {
            if (!load(PgTab_Groups, PgQ_TechType, dbgGroups, dbgTechType,
                      "Loading Technology Group and Type data from the server ...", "Comment", "Tech Type", 70))
                return;
            // The counts must be ready before the tree grows, because its grey marks are read from
            // them.
            count(PgQ_TechType, PgTab_Groups, "Group Code", TechTypeMeasures, TechGroupMeasures,
                  "oops, couldn't find that tech group");
            ReGrowTree();
            PgQ_TechType.First();
            // The switches are still off, so moving to the first type doesn't bring its group
            // along, and the group is located by hand.
            PgTab_Groups.Locate({"Code"}, {PgQ_TechType.AsString("Group Code")});
            host_.HideWaitMessage();
            SyncGrids = SyncTree = true;
        }
    } else if (page == TabUseCat) {
        host_.SetScreenTips(1, 1);
        miProposeNewItem->setEnabled(!viewer);
        miUseFindMeasures->setEnabled(miUseOnlyInMeasure->isChecked());
        if (!PgT_UseCat.Active()) {
            if (!load(PgT_UseCat, PgQ_UseSub, dbgUseCat, dbgUseSub, "Loading Technology Use data from the server ...",
                      "Comment", "Sub-Category", 240))
                return;
            count(PgQ_UseSub, PgT_UseCat, "CategoryCode", UseSubCatMeasures, UseCatMeasures,
                  "oops, couldn't find that Use Category");
            ReGrowTree();
            PgQ_UseSub.First();
            PgT_UseCat.Locate({"Code"}, {PgQ_UseSub.AsString("CategoryCode")});
            host_.HideWaitMessage();
            SyncGrids = SyncTree = true;
        }
    } else if (page == TabSector) {
        host_.SetScreenTips(0, 0);
        if (!PgTab_Sector.Active()) {
            if (!load(PgTab_Sector, PgQ_SubSector, dbgSector, dbgSubSector,
                      "Loading Sector information from the server ...", "Description", "Comment", 70))
                return;
            lblSectorCount->setText(QString("count: %1").arg(PgQ_SubSector.RecordCount()));
            ReGrowTree();
            PgQ_SubSector.First();
            host_.HideWaitMessage();
            SyncGrids = SyncTree = true;
        }
    }
    if (page == TabTechType || page == TabUseCat) {
        Dataset& upper = page == TabTechType ? PgTab_Groups : PgT_UseCat;
        Dataset& lower = page == TabTechType ? PgQ_TechType : PgQ_UseSub;
        const bool all = chkShowAllClass->isChecked();
        // True just when the check box and the filter disagree. After a first load with the box
        // unchecked both are false, so the filter is switched on; with the box checked and the
        // filter still on both are true, so it is switched off. Otherwise nothing is redone.
        if (all == lower.Filtered()) {
            for (Dataset* d : {&upper, &lower}) {
                d->SetFilter({}, UsedInMeasure(*d));
                d->SetFiltered(!all);
            }
            // The tree is built from the rows that pass the filter, so it has to be grown again.
            ReGrowTree();
        }
        (page == TabTechType ? lblTechCount : lblUseCount)->setText(QString("count: %1").arg(lower.RecordCount()));
    }
    host_.ShowTips();
}

void TClassPage::ReGrowTree() {
    // The technologies page grows its tree from the same type rows, and only with types that have
    // technologies, whatever the menu items here say.
    if (host_.CurrentPage() == &techPage_ && techPage_.isEnabled())
        GrowTree(techPage_.TechTree2, PgQ_TechType, "Group", "Tech Type", false, true);
    else if (PageControl3->currentWidget() == TabTechType)
        GrowTree(TechTree, PgQ_TechType, "Group", "Tech Type", miMeasBranchesOnly->isChecked(),
                 miTechBranchesOnly->isChecked());
    else if (PageControl3->currentWidget() == TabUseCat)
        GrowTree(UseTree, PgQ_UseSub, "Category", "Sub-Category", miUseOnlyInMeasure->isChecked(), false);
    else if (PageControl3->currentWidget() == TabSector)
        GrowTree(SectorTree, PgQ_SubSector, "SectorName", "Name", false, false);
}

// Builds the tree in one pass over the rows. A new branch begins whenever the parent name differs
// from the one before, so the rows of one parent must stand together or it gets several branches.
void TClassPage::GrowTree(QTreeWidget* tree, Dataset& data, const std::string& parentName, const std::string& childName,
                          bool hasMeasure, bool hasTech) {
    // Clearing the tree and moving the dataset would otherwise set off the handlers that tie grids
    // and tree together. The old values are restored because a load calls this with both already
    // off.
    const bool savedGrids = SyncGrids, savedTree = SyncTree;
    SyncGrids = SyncTree = false;
    tree->clear();
    data.DisableControls();
    const int pf = data.FieldIndex(parentName), cf = data.FieldIndex(childName);
    const int mf = data.FieldIndex("NumMeas"), tf = data.FieldIndex("NumTechs"), xf = data.FieldIndex("Index");
    // Grey marks: counts of the class behind each node.
    const bool tech = tree == TechTree || tree == techPage_.TechTree2;
    const bool use = tree == UseTree;
    // For the sector tree these fall to the use-category maps, but the marks below are set only
    // for the other trees, so they are not read.
    auto& leafCounts = tech ? TechTypeMeasures : UseSubCatMeasures;
    auto& branchCounts = tech ? TechGroupMeasures : UseCatMeasures;
    // A class without an entry is marked in the same way as one with a count of 0.
    auto grey = [&](std::unordered_map<int, int>& counts, int index) {
        auto it = counts.find(index);
        return it == counts.end() || it->second == 0;
    };
    QString lastParent;
    // Needed for a first row with an empty parent name: it equals the empty lastParent, so the
    // comparison alone would create no branch for the leaf.
    bool first = true;
    QTreeWidgetItem* branch = nullptr;
    for (int row = 0; row < data.RecordCount(); ++row) {
        const QString parent = QString::fromStdString(data.Value(row, pf));
        const QString child = QString::fromStdString(data.Value(row, cf));
        const int meas = ParseIntOr(data.Value(row, mf), 0), techs = ParseIntOr(data.Value(row, tf), 0);
        bool include = true;
        // The parent's field name decides which rule applies. Sector rows match neither and are
        // all included.
        if (parentName == "Category" && hasMeasure) include = meas != 0;
        if (parentName == "Group") {
            if (hasMeasure && hasTech)
                include = std::min(meas, techs) > 0;
            else if (hasMeasure)
                include = meas > 0;
            else if (hasTech)
                include = techs > 0;
        }
        // Skipped before the branch is made, so no branch is left without leaves.
        if (!include) continue;
        const int index = ParseIntOr(data.Value(row, xf), 0);
        if (first || parent != lastParent) {
            branch = new QTreeWidgetItem(tree, QStringList(parent));
            branch->setData(0, kIndexRole, index);
            branch->setData(0, kBranchRole, true);
            if ((tech || use) && grey(branchCounts, index)) branch->setForeground(0, kGrey);
        }
        auto* leaf = new QTreeWidgetItem(branch, QStringList(child));
        leaf->setData(0, kIndexRole, index);
        leaf->setData(0, kBranchRole, false);
        if ((tech || use) && grey(leafCounts, index)) leaf->setForeground(0, kGrey);
        lastParent = parent;
        first = false;
    }
    // Leaves the dataset on its first row, so the row that was current before is not kept.
    data.First();
    data.EnableControls();
    SyncGrids = savedGrids;
    SyncTree = savedTree;
}

void TClassPage::TreeChange(QTreeWidget* tree) {
    Dataset& lower = tree == UseTree ? PgQ_UseSub : tree == SectorTree ? PgQ_SubSector : PgQ_TechType;
    QTreeWidgetItem* node = tree->currentItem();
    // With SyncGrids off the selection was made by the program, for example to follow a grid, and
    // must not move the grid again.
    if (!lower.Active() || !node || !SyncGrids) return;
    // The lower grid's handler would select the leaf of the row it lands on, so a click on a
    // branch would jump to a leaf. SyncGrids stays on, so the upper grid follows.
    SyncTree = false;
    lower.Locate({"Index"}, {std::to_string(NodeIndex(node))});
    SyncTree = true;
}

// Compares both names without regard to case. If a matching branch lacks the leaf, the search goes
// on with later branches of the same name. A leaf that is found is also scrolled into view; null
// means there is none.
QTreeWidgetItem* TClassPage::FindBranchLeaf(QTreeWidget* tree, const QString& branch, const QString& leaf) {
    for (int b = 0; b < tree->topLevelItemCount(); ++b) {
        QTreeWidgetItem* node = tree->topLevelItem(b);
        if (node->text(0).compare(branch, Qt::CaseInsensitive) != 0) continue;
        for (int c = 0; c < node->childCount(); ++c)
            if (node->child(c)->text(0).compare(leaf, Qt::CaseInsensitive) == 0) {
                tree->scrollToItem(node->child(c));
                return node->child(c);
            }
    }
    return nullptr;
}

QTreeWidgetItem* TClassPage::FindNextTreeNode(QTreeWidget* tree, const QString& text, QTreeWidgetItem* start) {
    QTreeWidgetItemIterator it(tree);
    if (start) {
        while (*it && *it != start) ++it;
        // Steps past the start node, so that repeating a search moves on. If the start is not in
        // this tree, the iterator has run out by now and the result is null.
        if (*it) ++it;
    }
    for (; *it; ++it)
        if ((*it)->text(0).contains(text, Qt::CaseInsensitive)) return *it;
    return nullptr;
}

void TClassPage::TreeSearch(QTreeWidget* tree, const QString& text) {
    QTreeWidgetItem* start = tree->currentItem();
    // The iterator visits a branch before its leaves, so the search runs in the order shown on
    // screen. An empty text is contained in every name and simply leads to the next node.
    QTreeWidgetItem* found = start ? FindNextTreeNode(tree, text, start) : FindNextTreeNode(tree, text, nullptr);
    if (found) {
        tree->setFocus();
        tree->setCurrentItem(found);
        return;
    }
    QTreeWidgetItem* top = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr;
    // The question is asked only if the search began below the first node. Answering OK makes the
    // first node current, so the repeated search can't ask again and ends with a match or the
    // final message.
    if (start && start != top) {
        const int answer = AfxMessageBox("Bottom of Tree encountered, search again from the top of the Tree?",
                                         MB_OKCANCEL);
        tree->setFocus();
        if (answer == IDOK) {
            tree->setCurrentItem(top);
            TreeSearch(tree, text);
        }
        return;
    }
    AfxMessageBox("No matches found in the tree.");
}

void TClassPage::miFindMeasuresClick(Sender sender) {
    // The code of a type is in a field of its own name here, while the use sub-categories keep
    // theirs in "Code".
    FindClassMeasures(TechTree, sender, PgTab_Groups, PgQ_TechType, "TechType Code", "TechGroup", "TechType");
}

void TClassPage::miUseFindMeasuresClick(Sender sender) {
    FindClassMeasures(UseTree, sender, PgT_UseCat, PgQ_UseSub, "Code", "UseCategory", "UseSubCat");
}

// The measures of a class. The upper-level column is always narrowed; only
// the lower grid or a tree leaf narrows the lower-level column too. The menu
// item counts the measures of the current lower-level row, whatever the tree
// has selected.
void TClassPage::FindClassMeasures(QTreeWidget* tree, Sender sender, Dataset& upper, Dataset& lower,
                                   const char* lowerCodeField, const char* upperColumn, const char* lowerColumn) {
    using S = Sender;
    QTreeWidgetItem* node = tree->currentItem();
    if (sender == S::Tree && !node) return;
    const bool fromTree = sender == S::Tree;
    // A double click on a branch counts the upper row and narrows one column; on a leaf it counts
    // the lower row and narrows both. For the menu item both flags are false.
    const bool countUpper = sender == S::UpperGrid || (fromTree && NodeIsBranch(node));
    const bool narrowLower = sender == S::LowerGrid || (fromTree && !NodeIsBranch(node));
    // A class without measures ends here without a signal, so no empty search is started.
    if ((countUpper ? upper : lower).AsInteger("NumMeas") <= 0) return;
    // The codes come from the current rows of the datasets, not from the node, and so depend on
    // the grids having followed the tree.
    const std::string upperCode = upper.AsString("Code");
    const std::string lowerCode = lower.AsString(lowerCodeField);
    // The lower code is sent in either case; an empty column name marks that it is not to be used.
    emit measuresWanted(upperColumn, upperCode, narrowLower ? lowerColumn : "", lowerCode);
}

void TClassPage::miViewTechsClick() {
    // Taken from the current type row. With a branch selected, that is the first type under it
    // once the grid has followed.
    emit techTypeWanted(QString::fromStdString(PgQ_TechType.AsString("Group")),
                        QString::fromStdString(PgQ_TechType.AsString("Tech Type")),
                        QString::fromStdString(PgQ_TechType.AsString("Index")));
}

void TClassPage::CloseQueries() {
    for (Dataset* d : {&PgTab_Groups, &PgQ_TechType, &PgT_UseCat, &PgQ_UseSub, &PgTab_Sector, &PgQ_SubSector}) {
        // The filter goes before the dataset closes, so the next load begins unfiltered and
        // PageControl3Change sets the filter again according to the check box.
        d->SetFilter({});
        d->SetFiltered(false);
        d->Close();
    }
    // Cleared after the datasets are closed, so a change of the current node finds no active data
    // and TreeChange returns at once.
    for (QTreeWidget* tree : {TechTree, UseTree, SectorTree}) tree->clear();
}
