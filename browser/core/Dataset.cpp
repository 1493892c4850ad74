/*
 * Keeps the rows of one statement in memory and offers a filtered view of them. Loading, appending
 * and filter changes while filtering is on lead to Rebuild, which refills visible_ with indexes
 * into rows_, calls DataChanged and moves to the first row. The current row and the row numbers in
 * lookups count visible rows, not loaded ones. Disabled controls are counted, and they hold back
 * AfterScroll but not DataChanged.
 */
#include "browser/core/Dataset.h"

#include <unordered_map>

#include "browser/core/ProgramSettings.h"

namespace mirvane {
namespace {

// Type OIDs of the server's catalogue.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042,
              kDate = 1082, kNumeric = 1700;

}  // namespace

// Types not listed, such as timestamps and varchar, count as text.
FieldKind KindOfType(Oid type) {
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8:
            return FieldKind::Integer;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return FieldKind::Float;
        case kBool:
            return FieldKind::Boolean;
        case kDate:
            return FieldKind::Date;
        default:
            return FieldKind::Text;
    }
}

void Dataset::Open(PgConnection& connection) {
    PgResult r = Prepared ? connection.ExecPrepared(Sql, Params) : connection.Exec(Sql, Params);
    // The new fields and rows are built in locals and moved in at the end, so an exception on the
    // way leaves the old contents in place.
    std::vector<Field> fields;
    std::vector<bool> padded;
    for (int c = 0; c < r.Columns(); ++c) {
        fields.push_back({r.Name(c), KindOfType(r.Type(c)), r.Type(c)});
        padded.push_back(r.Type(c) == kBpchar);
    }
    std::vector<Row> rows(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        row.resize(fields.size());
        for (int c = 0; c < r.Columns(); ++c) {
            // The cell stays without a value, which keeps a null apart from an empty text.
            if (r.IsNull(i, c)) continue;
            std::string v = r.Value(i, c);
            // char(n) comes without its pad blanks.
            if (padded[static_cast<size_t>(c)]) {
                size_t end = v.find_last_not_of(' ');
                v.resize(end == std::string::npos ? 0 : end + 1);
            }
            row[static_cast<size_t>(c)] = std::move(v);
        }
    }
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    active_ = true;
    Rebuild();
}

// Statement, parameters and filter are kept for a later Open. current_ is set directly, so
// AfterScroll does not run.
void Dataset::Close() {
    active_ = false;
    fields_.clear();
    rows_.clear();
    visible_.clear();
    current_ = -1;
    if (DataChanged) DataChanged();
}

int Dataset::FieldIndex(const std::string& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Dataset::Value(int visibleRow, int field) const {
    // A field of -1, which FieldIndex gives for an unknown name, is accepted here; other numbers
    // must be valid columns.
    if (visibleRow < 0 || visibleRow >= RecordCount() || field < 0) return {};
    const auto& v = VisibleRow(visibleRow)[static_cast<size_t>(field)];
    return v ? *v : std::string();
}

std::string Dataset::Value(int visibleRow, const std::string& field) const {
    return Value(visibleRow, FieldIndex(field));
}

bool Dataset::IsNull(int visibleRow, int field) const {
    if (visibleRow < 0 || visibleRow >= RecordCount() || field < 0) return true;
    return !VisibleRow(visibleRow)[static_cast<size_t>(field)].has_value();
}

std::string Dataset::AsString(const std::string& field) const { return Value(current_, field); }

// No row, a null or text that is not an integer gives 0.
int Dataset::AsInteger(const std::string& field) const { return ParseIntOr(AsString(field), 0); }

void Dataset::MoveTo(int visibleRow) {
    // Set before the handler runs, so that AfterScroll reads the new row. The number is not
    // checked, and the handler also runs when the row stays the same.
    current_ = visibleRow;
    if (!ControlsDisabled() && AfterScroll) AfterScroll();
}

// Needs a value for each field. A null equals an empty text here, and without a match or with an
// unknown field the current row stays.
bool Dataset::Locate(const std::vector<std::string>& fields, const std::vector<std::string>& values) {
    std::vector<int> index;
    for (const auto& f : fields) {
        index.push_back(FieldIndex(f));
        if (index.back() < 0) return false;
    }
    for (int i = 0; i < RecordCount(); ++i) {
        bool all = true;
        for (size_t k = 0; k < index.size() && all; ++k) all = Value(i, index[k]) == values[k];
        if (all) {
            MoveTo(i);
            return true;
        }
    }
    return false;
}

void Dataset::EnableControls() {
    // A surplus call does nothing. Moves made while disabled are not reported afterwards.
    if (disabled_ > 0) --disabled_;
}

void Dataset::SetFilter(std::vector<FieldFilter> terms, std::function<bool(const Row&)> predicate) {
    terms_ = std::move(terms);
    predicate_ = std::move(predicate);
    // While filtering is off the terms are only stored; SetFiltered(true) applies them.
    if (filtered_) Rebuild();
}

void Dataset::SetFiltered(bool on) {
    filtered_ = on;
    Rebuild();
}

bool Dataset::Accepts(const Row& row) const {
    for (const auto& term : terms_) {
        int f = FieldIndex(term.field);
        // A null or an unknown field counts as empty text, so it passes only if the term accepts
        // that. A term with no accepted values lets no row through.
        const std::string value = f >= 0 && row[static_cast<size_t>(f)] ? *row[static_cast<size_t>(f)] : "";
        bool found = false;
        for (const auto& a : term.accepted)
            if (a == value) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return !predicate_ || predicate_(row);
}

void Dataset::AppendLocal(Row row) {
    // Pads with nulls or cuts, so that each row has one cell per field and column indexes stay
    // valid.
    row.resize(fields_.size());
    rows_.push_back(std::move(row));
    Rebuild();
}

void Dataset::Rebuild() {
    visible_.clear();
    visible_.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!filtered_ || Accepts(rows_[i])) visible_.push_back(i);
    // Handlers still see the old current row number here, which may lie beyond the new rows; First
    // then sets it, to -1 when no row is visible.
    if (DataChanged) DataChanged();
    First();
}

}  // namespace mirvane
