/*
 * Column filtering for a data grid, where each column's PickList is the shared state.
 * FillColumnPickLists gathers the distinct values of the loaded rows into it, and PickColumnValues
 * lets the user cut that list down and marks the column as filtered. ApplyColumnFilters then turns
 * the marked columns into dataset filter terms and a readable text for the SQL panel. The lists
 * must therefore be filled before a picker is opened, and picking alone does not narrow the rows
 * until the filters are applied.
 */
#include "browser/ui/GridFilters.h"

#include <QCollator>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <unordered_set>

#include "browser/ui/SelectPopups.h"

using namespace mirvane;

TGridFilters::TGridFilters(QWidget* owner, PopupRunner& popups, SqlPanel showSql)
    : owner_(owner), popups_(popups), showSql_(std::move(showSql)) {}

// Ignores case and returns the first match. The pickers take the -1 for no match as nothing
// chosen, but ApplyColumnFilters would raise a first of -1 to column 0.
int TGridFilters::FindGridColumn(const TDBGrid* grid, const std::string& fieldName) {
    const QString name = QString::fromStdString(fieldName);
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (QString::fromStdString(grid->Columns[static_cast<size_t>(c)].FieldName)
                .compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void TGridFilters::SortStrings(QStringList& list) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps values that the collator ranks as equal in the order they arrived.
    std::stable_sort(list.begin(), list.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

// Rebuilds only the pick lists and leaves the Filtered marks alone, so a choice made earlier in
// these columns is lost while its mark stays. The dataset ends on its first row.
void TGridFilters::FillColumnPickLists(TDBGrid* grid, int first, int last) {
    Dataset* ds = grid->DataSet();
    last = std::min(last, grid->ColumnCount() - 1);
    if (first < 0 || first > last) return;
    ds->DisableControls();
    for (int c = first; c <= last; ++c) {
        GridColumn& col = grid->Columns[static_cast<size_t>(c)];
        col.PickList.clear();
        const int field = ds->FieldIndex(col.FieldName);
        std::unordered_set<QString> seen;
        for (int row = 0; row < ds->RecordCount(); ++row) {
            QString value = QString::fromStdString(ds->Value(row, field));
            // Values that differ only in case count as one, and the spelling met first is kept:
            // Gas, GAS, Elec gives Elec, Gas after sorting.
            if (seen.insert(value.toCaseFolded()).second) col.PickList << value;
        }
        SortStrings(col.PickList);
    }
    ds->EnableControls();
    ds->First();
}

void TGridFilters::StretchGridColumn(TDBGrid* grid, const QString& caption, int minWidth) {
    // Three columns, the other two 100 and 150 wide, reserve 3 + 11 + 250 = 264, so a client width
    // of 600 leaves 336 for the captioned column, or minWidth if that is larger.
    int reserved = grid->ColumnCount() + 11;
    for (const auto& col : grid->Columns)
        if (col.Title != caption) reserved += col.Width;
    for (auto& col : grid->Columns)
        if (col.Title == caption) col.Width = std::max(grid->ClientWidth() - reserved, minWidth);
    grid->ApplyWidths();
}

namespace {

// Position rule of both popups: left at the cursor, top at the cursor unless
// the form would then end below the work area.
void PlacePopup(QDialog& form, QPoint cursor, int height) {
    // Resized first because the limit below uses the form's new height: a 300 high form in a 1040
    // high work area starts no lower than 740.
    form.resize(form.width(), height);
    int top = cursor.y();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        top = std::min(top, screen->availableGeometry().height() - form.height());
    form.move(cursor.x(), top);
}

}  // namespace

bool TGridFilters::PickColumnValues(TDBGrid* grid, int column) {
    if (column < 0 || column >= grid->ColumnCount()) return false;
    GridColumn& col = grid->Columns[static_cast<size_t>(column)];
    const QPoint cursor = QCursor::pos();
    TSelectBoxForm form(owner_);
    form.Panel4->setText(QString::fromStdString(col.FieldName));
    form.CheckListBox1->clear();
    // With fewer than two values there is nothing to choose between, so no popup is shown.
    if (col.PickList.size() < 2) return false;
    form.CheckBox1->setVisible(col.PickList.size() > 4);
    PlacePopup(form, cursor,
               16 * static_cast<int>(col.PickList.size()) + form.Panel2->height() + form.Panel1->height() + 12);
    form.AddItems(col.PickList);
    if (!popups_.Run(form)) return false;
    // Keeping every value is no restriction, so the column is left unmarked and its list
    // unchanged.
    if (form.SelectChkList.size() >= col.PickList.size()) return false;
    col.PickList = form.SelectChkList;
    grid->SetTitleFiltered(column, true);
    return true;
}

// Picks a single value and hands it back; unlike PickColumnValues it changes neither the pick list
// nor the filtered mark.
std::optional<QString> TGridFilters::PickColumnValue(TDBGrid* grid, int column) {
    if (column < 0 || column >= grid->ColumnCount()) return std::nullopt;
    GridColumn& col = grid->Columns[static_cast<size_t>(column)];
    const QPoint cursor = QCursor::pos();
    TSelectListForm form(owner_);
    form.Panel4->setText(QString::fromStdString(col.FieldName));
    if (col.PickList.size() < 2) return std::nullopt;
    PlacePopup(form, cursor, 16 * static_cast<int>(col.PickList.size()) + form.Panel2->height() + 12);
    form.ListBox1->addItems(col.PickList);
    if (!popups_.Run(form) || form.SelectList.isEmpty()) return std::nullopt;
    return form.SelectList.first();
}

std::string TGridFilters::ApplyColumnFilters(TDBGrid* grid, int first, bool firstValueOnly, int last) {
    std::string text;
    std::vector<FieldFilter> terms;
    bool firstTerm = true;
    last = std::min(last, grid->ColumnCount() - 1);
    // Bounds outside the grid are clamped here, not refused as in FillColumnPickLists.
    for (int c = std::max(first, 0); c <= last; ++c) {
        const GridColumn& col = grid->Columns[static_cast<size_t>(c)];
        if (!col.Filtered) continue;
        const std::string& f = col.FieldName;
        std::string term = " ";
        FieldFilter filter{f, {}};
        int count = 0;
        if (firstValueOnly) {
            const std::string v = col.PickList.isEmpty() ? "" : col.PickList.first().toStdString();
            term += f + " = \"" + v + "\" ";
            if (!col.PickList.isEmpty()) filter.accepted.push_back(v);
            count = 1;
        } else {
            for (const QString& value : col.PickList) {
                const std::string v = value.toStdString();
                if (count > 0) term += "OR ";
                term += f + " = \"" + v + "\" ";
                filter.accepted.push_back(v);
                ++count;
            }
        }
        // Brackets keep the OR values of one column together once columns are joined by AND: A and
        // B in column X give ( X = "A" OR X = "B" ).
        if (count > 1) term = "(" + term + ")";
        if (!firstTerm) term = " AND " + term;
        firstTerm = false;
        text += term;
        // The rows are narrowed by the values themselves; the text is for the SQL panel only.
        terms.push_back(std::move(filter));
    }
    showSql_({text});
    // The new terms cover only the marked columns between first and last; with none marked, the
    // text and the list of terms are both empty.
    grid->DataSet()->SetFilter(std::move(terms));
    grid->DataSet()->SetFiltered(true);
    return text;
}
