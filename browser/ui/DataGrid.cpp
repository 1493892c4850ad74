/*
 * Shows a dataset as a read-only table whose cell text is read on demand: the model keeps no copy
 * and asks the grid for formats, colours and text each time the view needs them. A change of rows
 * or columns resets the model, widens the columns to sampled text and selects the dataset's
 * current row, while a new selection in the view moves the dataset instead. While fitting is held,
 * changes only note what is owed and the release measures it.
 */
#include "browser/ui/DataGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

DatasetModel::DatasetModel(TDBGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_->DataSet()->Active()) return 0;
    return grid_->DataSet()->RecordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_->ColumnCount(); }

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    const GridColumn& col = grid_->Columns[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) return grid_->CellText(index.row(), col);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(col.Align);
    if (role == Qt::ForegroundRole) {
        // The row's colour wins over the column's; a row function that returns nothing falls
        // through to the column colour.
        if (grid_->RowColor)
            if (auto c = grid_->RowColor(index.row())) return *c;
        if (col.TextColor) return *col.TextColor;
    }
    if (role == Qt::BackgroundRole && grid_->StyleOf(index.column()).CellColor)
        return *grid_->StyleOf(index.column()).CellColor;
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The empty answer for the vertical header leaves it blank, where the base class would supply
    // row numbers.
    if (orientation != Qt::Horizontal || section >= grid_->ColumnCount()) return {};
    const GridColumn& col = grid_->Columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return col.Title;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(col.Align);
    const ColumnStyle& style = grid_->StyleOf(section);
    if (role == Qt::FontRole && (col.Filtered || col.Bold || style.TitlePointSize > 0)) {
        QFont f = grid_->font();
        f.setBold(col.Filtered || col.Bold);
        if (style.TitlePointSize > 0) f.setPointSize(style.TitlePointSize);
        return f;
    }
    if (role == Qt::ForegroundRole && col.Filtered) return QColor(Qt::blue);
    if (role == Qt::ForegroundRole && style.TitleColor) return *style.TitleColor;
    return {};
}

void DatasetModel::Reset() {
    beginResetModel();
    endResetModel();
}

void DatasetModel::TitlesChanged() {
    if (grid_->ColumnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, grid_->ColumnCount() - 1);
}

TDBGrid::TDBGrid(mirvane::Dataset* dataset, QWidget* parent)
    : QTableView(parent), dataset_(dataset), model_(new DatasetModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(11);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::titleClicked);
    // Connected after setModel, which installs the selection model used here. The following_ test
    // keeps a selection made by FollowCurrentRow from being sent back to the dataset.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!following_ && current.isValid() && current.row() != dataset_->RecNo()) dataset_->MoveTo(current.row());
    });
}

// With two decimals "3.14159" shows as "3.14"; an empty value or text that is no number is shown
// as stored, as is everything in a column with Decimals at -1.
QString TDBGrid::CellText(int row, const GridColumn& format) const {
    const std::string value = dataset_->Value(row, format.FieldName);
    if (format.Decimals >= 0 && !value.empty()) {
        bool ok = false;
        const double v = QString::fromStdString(value).toDouble(&ok);
        if (ok) return QString::number(v, 'f', format.Decimals);
    }
    return QString::fromStdString(value);
}

void TDBGrid::SetColumns(std::vector<GridColumn> columns) {
    Columns = std::move(columns);
    DataChanged();
    if (holding_) {
        // Measured later in the format they have now: callers set decimals after.
        owedColumns_ = Columns;
        // The copy just taken already covers the present rows, so only row changes that follow it
        // count.
        owedRows_ = false;
    }
    ApplyWidths();
}

void TDBGrid::HoldFitting() { holding_ = true; }

void TDBGrid::ReleaseFitting() {
    if (!holding_) return;
    holding_ = false;
    // Columns set anew drop the widths of every fit before; a fit after them
    // with rows widens them further.
    if (owedColumns_ && owedColumns_->size() == Columns.size()) Fit(*owedColumns_);
    // The second case is a hold in which rows changed but no columns were set.
    if (owedRows_ || (!owedColumns_ && owedChange_)) FitToContents();
    owedColumns_.reset();
    owedRows_ = owedChange_ = false;
}

void TDBGrid::DefaultColumns() {
    std::vector<GridColumn> cols;
    for (const auto& f : dataset_->Fields()) {
        GridColumn c;
        c.FieldName = f.name;
        c.Title = QString::fromStdString(f.name);
        cols.push_back(c);
    }
    SetColumns(cols);
}

// Only the header is repainted, without a new fit, because Fit already measures titles in bold. A
// column out of range is ignored.
void TDBGrid::SetTitleFiltered(int column, bool filtered) {
    if (column < 0 || column >= ColumnCount()) return;
    Columns[static_cast<size_t>(column)].Filtered = filtered;
    model_->TitlesChanged();
}

void TDBGrid::DataChanged() {
    model_->Reset();
    if (holding_) {
        owedChange_ = true;
        // Row changes count here only after columns were set within this hold, and only when there
        // are rows to measure.
        owedRows_ = owedRows_ || (owedColumns_ && model_->rowCount() > 0);
    } else {
        FitToContents();
    }
    FollowCurrentRow();
}

void TDBGrid::FitToContents() { Fit(Columns); }

// The formats are matched to Columns by position, so there must be at least as many of them. A
// text 100 pixels wide asks for 112, one of 400 is capped at 320, and a column that is already
// wider keeps its width.
void TDBGrid::Fit(const std::vector<GridColumn>& formats) {
    // Enough rows to see what a column holds without measuring a large table.
    constexpr int kSampleRows = 500;
    constexpr int kPadding = 12;
    const int rows = std::min(model_->rowCount(), kSampleRows);
    const QFontMetrics plain(font());
    bool changed = false;
    for (int c = 0; c < ColumnCount(); ++c) {
        GridColumn& col = Columns[static_cast<size_t>(c)];
        QFont title = font();
        title.setBold(true);  // a title may turn bold when filtered
        if (StyleOf(c).TitlePointSize > 0) title.setPointSize(StyleOf(c).TitlePointSize);
        int need = QFontMetrics(title).horizontalAdvance(col.Title);
        for (int r = 0; r < rows; ++r)
            need = std::max(need, plain.horizontalAdvance(CellText(r, formats[static_cast<size_t>(c)])));
        const int width = std::min(need + kPadding, kFitLimit);
        if (width > col.Width) {
            col.Width = width;
            changed = true;
        }
    }
    if (changed) ApplyWidths();
}

// Keeps the current column if there is one; after a model reset there is none, so column 0 is
// taken. A record number outside the rows leaves the selection alone.
void TDBGrid::FollowCurrentRow() {
    following_ = true;
    int row = dataset_->RecNo();
    if (row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, currentIndex().isValid() ? currentIndex().column() : 0));
    following_ = false;
}

void TDBGrid::ApplyWidths() {
    for (int c = 0; c < ColumnCount(); ++c) setColumnWidth(c, Columns[static_cast<size_t>(c)].Width);
}

const ColumnStyle& TDBGrid::StyleOf(int column) const {
    // One shared default, so that the returned reference stays valid for columns beyond the end of
    // Styles.
    static const ColumnStyle plain;
    return column >= 0 && column < static_cast<int>(Styles.size()) ? Styles[static_cast<size_t>(column)] : plain;
}

int TDBGrid::ClientWidth() const { return viewport()->width(); }
