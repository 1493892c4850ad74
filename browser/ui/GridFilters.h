#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/ui/DataGrid.h"
#include "browser/ui/Environment.h"

// The column filters every page's grids share: pick lists of the values a
// column shows, the choice popups on a column title, and the narrowing of
// the rows by the values chosen.
class TGridFilters {
public:
    using SqlPanel = std::function<void(const std::vector<std::string>&)>;
    // The popups open over owner; the filter text goes to the SQL panel.
    TGridFilters(QWidget* owner, mirvane::PopupRunner& popups, SqlPanel showSql);

    static int FindGridColumn(const TDBGrid* grid, const std::string& fieldName);
    static void SortStrings(QStringList& list);
    static void StretchGridColumn(TDBGrid* grid, const QString& caption, int minWidth);
    void FillColumnPickLists(TDBGrid* grid, int first, int last);
    // The several-choice popup; true when it narrowed the column's pick list.
    bool PickColumnValues(TDBGrid* grid, int column);
    // The single-choice popup; the chosen value, or nothing.
    std::optional<QString> PickColumnValue(TDBGrid* grid, int column);
    // Narrows the grid's rows to the pick lists of its filtered columns; the
    // filter text (also shown in the SQL panel) is returned.
    std::string ApplyColumnFilters(TDBGrid* grid, int first, bool firstValueOnly, int last);

private:
    QWidget* owner_;
    mirvane::PopupRunner& popups_;
    SqlPanel showSql_;
};
