#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browser/core/PgConnection.h"

// The browser's datasets over libpq: the rows of one statement held as
// text, a current row with an after-scroll handler, controls that can be
// switched off, local filters evaluated on the loaded rows, and rows added
// only to the local cache.
namespace mirvane {

enum class FieldKind { Text, Integer, Float, Boolean, Date };

struct Field {
    std::string name;
    FieldKind kind = FieldKind::Text;
    Oid type = 0;  // the server's type
};

// A local filter term: the row's value of `field` is one of `accepted`.
struct FieldFilter {
    std::string field;
    std::vector<std::string> accepted;
};

class Dataset {
public:
    using Row = std::vector<std::optional<std::string>>;

    std::string Sql;
    PgParams Params;
    // Sql is prepared once on the connection and run again with new Params.
    bool Prepared = false;

    // Runs Sql on the connection and holds its rows; the current row is the
    // first. Throws PgError (the dataset then stays as it was).
    void Open(PgConnection& connection);
    void Close();
    bool Active() const { return active_; }
    // Fetches the rows again, keeping the filter.
    void Refresh(PgConnection& connection) { Open(connection); }

    const std::vector<Field>& Fields() const { return fields_; }
    int FieldIndex(const std::string& name) const;  // -1 when absent

    // Visible rows (those the filter lets through while filtering is on).
    int RecordCount() const { return static_cast<int>(visible_.size()); }
    int RecNo() const { return current_; }  // -1 when empty
    bool IsEmpty() const { return visible_.empty(); }
    const Row& VisibleRow(int i) const { return rows_[visible_[static_cast<size_t>(i)]]; }
    std::string Value(int visibleRow, int field) const;
    std::string Value(int visibleRow, const std::string& field) const;
    bool IsNull(int visibleRow, int field) const;
    // The current row's value of a field, "" when there is no row.
    std::string AsString(const std::string& field) const;
    int AsInteger(const std::string& field) const;

    void First() { MoveTo(visible_.empty() ? -1 : 0); }
    void Next() {
        if (current_ + 1 < RecordCount()) MoveTo(current_ + 1);
    }
    void MoveTo(int visibleRow);
    // Moves to the first visible row whose fields equal the values; false when none.
    bool Locate(const std::vector<std::string>& fields, const std::vector<std::string>& values);

    void DisableControls() { ++disabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }
    std::function<void()> AfterScroll;
    // Called when the set or order of visible rows changes.
    std::function<void()> DataChanged;

    // Local filtering: every term must hold, and the predicate when set.
    void SetFilter(std::vector<FieldFilter> terms, std::function<bool(const Row&)> predicate = {});
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }
    const std::vector<FieldFilter>& FilterTerms() const { return terms_; }

    // Every loaded row, whatever the filter.
    int AllRowCount() const { return static_cast<int>(rows_.size()); }
    const Row& AllRow(int i) const { return rows_[static_cast<size_t>(i)]; }

    // Adds a row to the local cache only (nothing is written to the server).
    void AppendLocal(Row row);

private:
    void Rebuild();
    bool Accepts(const Row& row) const;
    std::vector<Field> fields_;
    std::vector<Row> rows_;
    std::vector<size_t> visible_;
    int current_ = -1;
    bool active_ = false;
    int disabled_ = 0;
    bool filtered_ = false;
    std::vector<FieldFilter> terms_;
    std::function<bool(const Row&)> predicate_;
};

// Kind of a column from its type.
FieldKind KindOfType(Oid type);

}  // namespace mirvane
