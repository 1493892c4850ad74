#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/core/Dataset.h"

// A column of a data grid: its field, title, width and the filter state the
// column filters keep in it (pick list, bold blue title when filtered).
struct GridColumn {
    std::string FieldName;
    QString Title;
    int Width = 80;
    QStringList PickList;
    bool Filtered = false;  // the title is bold and blue
    bool Bold = false;      // the title is bold whatever its filter
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QColor> TextColor;
    int Decimals = -1;  // shown with this many decimals when the value is a number
};

// Title colour and size and cell colour of a column (support tables).
struct ColumnStyle {
    std::optional<QColor> TitleColor;
    int TitlePointSize = 0;  // 0: the grid's
    std::optional<QColor> CellColor;
};

class TDBGrid;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(TDBGrid* grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset();
    void TitlesChanged();

private:
    TDBGrid* grid_;
};

// A read-only grid over a dataset that follows its current row.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    TDBGrid(mirvane::Dataset* dataset, QWidget* parent = nullptr);
    mirvane::Dataset* DataSet() const { return dataset_; }
    std::vector<GridColumn> Columns;
    // By column index; columns without an entry are plain.
    std::vector<ColumnStyle> Styles;
    const ColumnStyle& StyleOf(int column) const;
    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    // Sets the columns; without any, one per field of the open dataset.
    void SetColumns(std::vector<GridColumn> columns);
    void DefaultColumns();
    void SetTitleFiltered(int column, bool filtered);
    // Rows or values changed; the current row moved.
    void DataChanged();
    void FollowCurrentRow();
    void ApplyWidths();
    // Widens each column to its title and values, up to kFitLimit; never narrows one.
    void FitToContents();
    // While held, changes of rows or columns measure nothing; the release
    // widens the columns as the last of those changes would have. For a run
    // that reloads the grid many times unseen and shows only the end.
    void HoldFitting();
    void ReleaseFitting();
    // The text a cell shows, in the given column's format.
    QString CellText(int row, const GridColumn& format) const;
    static constexpr int kFitLimit = 320;
    int ClientWidth() const;
    // Row colour by visible row (classification grids).
    std::function<std::optional<QColor>(int row)> RowColor;

signals:
    void titleClicked(int column);

private:
    mirvane::Dataset* dataset_;
    DatasetModel* model_;
    bool following_ = false;
    // Fitting held: the columns as last set, whose fit is owed, whether rows
    // changed since, and whether anything changed at all.
    bool holding_ = false;
    std::optional<std::vector<GridColumn>> owedColumns_;
    bool owedRows_ = false;
    bool owedChange_ = false;
    void Fit(const std::vector<GridColumn>& formats);
};
