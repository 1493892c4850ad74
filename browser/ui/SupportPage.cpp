// The support tables tab: buttons from the catalogue in eight category
// panels, the chosen table in a read-only grid, its search.
#include "browser/ui/SupportPage.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "browser/ui/GridFilters.h"
#include "platform/StringUtil.h"

using namespace mirvane;

namespace {

// The name is what a catalogue row's group is matched with; the caption is only shown.
struct PanelName {
    const char* name;
    const char* caption;
};
// The order here is the order on the page from top to bottom. cpTrack and cpImplement have to stay
// in the list, because BuildSupportPanels looks both up and uses the result directly.
constexpr PanelName kCategoryPanels[] = {{"cpCostEff", "Cost Effectiveness"}, {"cpApplic", "Applicability Tables"},
                                         {"cpMeasure", "Measure Definition"}, {"cpTrack", "Tracking Data Support"},
                                         {"cpOther", "Other Support Tables"}, {"cpMeasCost", "Measure Cost"},
                                         {"cpImpacts", "Energy Impacts"},     {"cpImplement", "Implemention Support"}};

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

}  // namespace

// Builds the widgets and connects them, but reads nothing from the database. The panels stay
// without buttons until BuildSupportPanels runs on an open connection.
TSupportPage::TSupportPage(TPageHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("TabSupport");
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout()->addWidget(split);

    auto* buttons = new QScrollArea(split);
    buttons->setObjectName("panSuppBtns");
    buttons->setWidgetResizable(true);
    buttons->setMinimumWidth(200);
    CategoryPanelGroup1 = new QWidget(buttons);
    CategoryPanelGroup1->setObjectName("CategoryPanelGroup1");
    auto* group = new QVBoxLayout(CategoryPanelGroup1);
    group->setContentsMargins(2, 2, 2, 2);
    auto* heading = new QLabel("Mirvanedb Support Tables", CategoryPanelGroup1);
    heading->setAlignment(Qt::AlignCenter);
    group->addWidget(heading);
    for (const auto& p : kCategoryPanels) {
        auto* panel = new TCategoryPanel(p.name, p.caption, CategoryPanelGroup1);
        connect(panel, &TCategoryPanel::expanded, this, [this](TCategoryPanel* e) { CategoryPanelExpand(e); });
        CategoryPanels.push_back(panel);
        group->addWidget(panel);
    }
    group->addStretch();
    buttons->setWidget(CategoryPanelGroup1);

    auto* area = new QWidget(split);
    area->setObjectName("panSuppGrid");
    auto* al = new QVBoxLayout(area);
    auto* info = new QFormLayout;
    edSupTableName = ReadOnlyEdit(area, "edSupTableName");
    edSupSchema = ReadOnlyEdit(area, "edSupSchema");
    edSupUsage = ReadOnlyEdit(area, "edSupUsage");
    info->addRow("Table Name: ", edSupTableName);
    info->addRow("db Schema: ", edSupSchema);
    info->addRow("Table Usage: ", edSupUsage);
    al->addLayout(info);
    al->addWidget(new QLabel("SQL statement used to retrieve db table", area));
    memSupSQL = new QPlainTextEdit(area);
    memSupSQL->setObjectName("memSupSQL");
    memSupSQL->setReadOnly(true);
    memSupSQL->setMaximumHeight(80);
    al->addWidget(memSupSQL);
    auto* searchRow = new QHBoxLayout;
    lblSupRows = new QLabel("Number of rows in table:", area);
    searchRow->addWidget(lblSupRows);
    searchRow->addStretch();
    imgSupRemoveFilt = new QToolButton(area);
    imgSupRemoveFilt->setText("x");
    imgSupRemoveFilt->setToolTip("Remove Filter");
    searchRow->addWidget(imgSupRemoveFilt);
    searchRow->addWidget(new QLabel("Search for Records with: ", area));
    ledSupportSearch = new QLineEdit(area);
    ledSupportSearch->setObjectName("ledSupportSearch");
    ledSupportSearch->setPlaceholderText("<any text>");
    searchRow->addWidget(ledSupportSearch);
    btnSupportSearch = new QPushButton("Search", area);
    searchRow->addWidget(btnSupportSearch);
    al->addLayout(searchRow);
    // The grid reads straight from PgQ_Support. No callback is set on the dataset here, so
    // LoadSupportTable itself tells the grid when the data has changed.
    dbg_Support = new TDBGrid(&PgQ_Support, area);
    dbg_Support->setObjectName("dbg_Support");
    dbg_Support->setSelectionMode(QAbstractItemView::ExtendedSelection);
    al->addWidget(dbg_Support, 1);
    split->setStretchFactor(1, 1);

    connect(btnSupportSearch, &QPushButton::clicked, this, [this] { btnSupportSearchClick(); });
    connect(ledSupportSearch, &QLineEdit::returnPressed, this, [this] { btnSupportSearchClick(); });
    connect(imgSupRemoveFilt, &QToolButton::clicked, this, [this] { imgSupRemoveFiltClick(); });
}

// Compares without regard to case and returns null for a group that has no panel; callers that
// pass a catalogue group check for that.
TCategoryPanel* TSupportPage::FindCategoryPanel(const std::string& name) const {
    for (TCategoryPanel* p : CategoryPanels)
        if (plat::EqualsNoCase(p->objectName().toStdString(), name)) return p;
    return nullptr;
}

// Keeps at most one panel open: each panel's expanded signal leads here and the others are
// collapsed.
void TSupportPage::CategoryPanelExpand(TCategoryPanel* panel) {
    for (TCategoryPanel* p : CategoryPanels)
        if (p != panel) p->Collapse();
}

// Reads the catalogue before touching the panels, so a failed read leaves the present buttons as
// they were.
void TSupportPage::BuildSupportPanels() {
    std::vector<SupportTableRow> catalogue;
    try {
        catalogue = ReadSupportCatalogue(host_.Connection());
    } catch (const PgError& e) {
        host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        return;
    }
    // A new log-in replaces the buttons of the earlier one.
    for (TCategoryPanel* p : CategoryPanels) {
        // Deleted at once rather than with deleteLater, so no old button is left when the new ones
        // are placed. findChildren returns a list of its own, which the deletions do not disturb.
        for (QPushButton* b : p->Client()->findChildren<QPushButton*>()) delete b;
        p->SetClientHeight(10);
        p->Collapse();
    }
    for (const auto& row : catalogue) {
        TCategoryPanel* panel = FindCategoryPanel(row.group);
        if (!panel) continue;
        auto* button = new QPushButton(QString::fromStdString(row.label), panel->Client());
        // Buttons are placed by hand, 43 high with a gap of 10, hence the step of 53: order 0 sits
        // at 10, order 2 at 116. The panel height grows by the number of buttons, not by their
        // order, so the orders within a group should run 0, 1, 2 without gaps. Three buttons then
        // end at 159 in a panel 169 high.
        button->setGeometry(10, row.order * 53 + 10, 166, 43);
        // A table that is not for display keeps its place as a greyed button, so the others do not
        // move.
        button->setEnabled(row.display);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        button->show();
        connect(button, &QPushButton::clicked, this, [this, button] { sbSupportClick(button); });
        panel->SetClientHeight(panel->ClientHeight() + 53);
    }
    // An empty panel is 10 high and one with a single button 63, so a height above 20 means there
    // is a button. Only these two are hidden when empty, and each log-in decides anew.
    for (const char* name : {"cpTrack", "cpImplement"}) {
        TCategoryPanel* p = FindCategoryPanel(name);
        p->setVisible(p->ClientHeight() > 20);
    }
}

// The button text is the key: LoadSupportTable looks for the catalogue row with exactly this label
// and takes the first match. It is kept in SupportTableLabel for the search and the filter reset.
void TSupportPage::sbSupportClick(QObject* sender) {
    auto* button = qobject_cast<QPushButton*>(sender);
    if (!button) return;
    SupportTableLabel = button->text().toStdString();
    LoadSupportTable(SupportTableLabel);
}

void TSupportPage::OpenEditableSupportTable() {
    try {
        for (const auto& row : ReadSupportCatalogue(host_.Connection())) {
            // Only the first editable row counts. The loop ends there even if its group has no
            // panel, and then no table is opened.
            if (!row.allowEditComment) continue;
            if (TCategoryPanel* panel = FindCategoryPanel(row.group)) {
                panel->Expand();
                // The start-up table is the current one, so search and "Remove Filter" act on it.
                SupportTableLabel = row.label;
                LoadSupportTable(row.label);
            }
            return;
        }
    } catch (const PgError& e) {
        host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
}

// Reads the catalogue again, runs the table's query with the search condition worked in, then
// styles the grid from the row's layout fields. A label not in the catalogue runs no query; the
// steps after the lookup still go over the columns the grid has.
void TSupportPage::LoadSupportTable(const std::string& label, const SupportSearch& filter) {
    if (!host_.CheckConnection()) return;
    host_.ShowWaitMessage("Loading Support table data from the server ...");
    std::vector<SupportTableRow> catalogue;
    try {
        catalogue = ReadSupportCatalogue(host_.Connection());
    } catch (const PgError& e) {
        // Each way out after ShowWaitMessage has to take the message down, this early return
        // included.
        host_.HideWaitMessage();
        host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        return;
    }
    SupportLayout layout;
    auto row = std::find_if(catalogue.begin(), catalogue.end(),
                            [&](const SupportTableRow& r) { return r.label == label; });
    if (row != catalogue.end()) {
        // Drops the previous table's columns; DefaultColumns makes new ones once the query has
        // been tried.
        dbg_Support->SetColumns({});
        edSupTableName->setText(QString::fromStdString(row->tableName));
        edSupSchema->setText(QString::fromStdString(row->schema));
        edSupUsage->setText(QString::fromStdString(row->usage));
        layout.Read(row->fldWidth, row->fldAlign, row->fldFormat);
        memSupSQL->setPlainText(QString::fromStdString(row->sql));
        // The search is part of the SQL, so the server does the filtering. Params is assigned even
        // when there is no search, which clears the values left by an earlier one.
        PgQ_Support.Sql = SupportQueryText(row->sql, filter.condition);
        PgQ_Support.Params = filter.params;
        try {
            PgQ_Support.Open(host_.Connection());
        } catch (const PgError& e) {
            // No return here: the grid, the row count and the wait message still have to be
            // brought up to date after a failed query.
            host_.ShowTableLoadError(e.Message(), e.Code(), e.Detail());
        }
        dbg_Support->DefaultColumns();
    }

    QFont titleFont = dbg_Support->font();
    titleFont.setPointSize(8);
    const QFontMetrics metrics(titleFont);
    std::vector<QString> stretched;
    // One fresh style per column, so nothing carries over from the previous table and the index k
    // below is always in range.
    dbg_Support->Styles.assign(static_cast<size_t>(dbg_Support->ColumnCount()), ColumnStyle{});
    for (int k = 0; k < dbg_Support->ColumnCount(); ++k) {
        GridColumn& col = dbg_Support->Columns[static_cast<size_t>(k)];
        ColumnStyle& style = dbg_Support->Styles[static_cast<size_t>(k)];
        // The layout describes only the first kLayoutEntries columns. Later ones fall back to
        // format S, left alignment and width 60.
        const bool listed = k < kLayoutEntries;
        const char format = listed ? layout.formats[static_cast<size_t>(k)] : 'S';
        const char align = listed ? layout.aligns[static_cast<size_t>(k)] : 'L';
        const int width = listed ? layout.widths[static_cast<size_t>(k)] : 60;
        style.TitlePointSize = 8;
        col.TextColor.reset();
        col.Bold = false;
        if (format == 'I') {
            style.TitleColor = QColor(Qt::gray);
            col.TextColor = QColor(Qt::gray);
        } else if (format == 'C') {
            col.Bold = true;
            style.CellColor = QColor(0xC0, 0xDC, 0xC0);  // money green
        }
        // The title always fits: with a title 90 pixels wide, a layout width of 60 gives 94 and
        // one of 150 gives 150. A width of -1 also gives 94 here, and the column is stretched
        // further down.
        col.Width = std::max(metrics.horizontalAdvance(col.Title) + 4, width);
        col.Align = (align == 'C'   ? Qt::AlignHCenter
                     : align == 'R' ? Qt::AlignRight
                                    : Qt::AlignLeft) |
                    Qt::AlignVCenter;
        if (width == -1) stretched.push_back(col.Title);
    }
    dbg_Support->DataChanged();
    dbg_Support->ApplyWidths();
    // Stretching waits until the loop has fixed every width and ApplyWidths has passed them to the
    // grid.
    for (const QString& title : stretched) TGridFilters::StretchGridColumn(dbg_Support, title, 70);
    // After a search this counts the rows the search found, since the query itself was narrowed.
    lblSupRows->setText(QString("Number of rows in table: %1").arg(PgQ_Support.RecordCount()));
    host_.HideWaitMessage();
}

// Searches the second and third columns of the table now in the grid, so a table must have been
// loaded before. With two columns only the second is searched; with one or none nothing happens
// and the grid stays as it is.
void TSupportPage::btnSupportSearchClick() {
    const std::string text = ledSupportSearch->text().toStdString();
    if (text.empty()) {
        LoadSupportTable(SupportTableLabel);
        return;
    }
    std::vector<std::string> columns;
    for (int c = 1; c <= 2 && c < dbg_Support->ColumnCount(); ++c)
        columns.push_back(dbg_Support->Columns[static_cast<size_t>(c)].FieldName);
    if (columns.empty()) return;
    LoadSupportTable(SupportTableLabel,
                     SupportSearchCondition(columns, ledSupportSearch->text().toUpper().toStdString()));
}

// Loads the current table without a condition. The text stays in the search box, so "Search"
// applies it again.
void TSupportPage::imgSupRemoveFiltClick() { LoadSupportTable(SupportTableLabel); }

void TSupportPage::CloseQueries() {
    PgQ_Support.SetFilter({});
    PgQ_Support.SetFiltered(false);
    PgQ_Support.Close();
}
