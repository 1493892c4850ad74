#pragma once
#include <array>
#include <string>
#include <vector>

#include "browser/core/PgConnection.h"

// The support tables: a catalogue in the database names each table, its
// category panel, its query and how its columns are laid out.
namespace mirvane {

constexpr int kLayoutEntries = 31;
using IntList = std::array<int, kLayoutEntries>;
using CharList = std::array<char, kLayoutEntries>;

// Column widths from "80,*,40": up to 31 entries from the left; an entry that
// is not an integer gives -1 (the column takes the rest of the width).
void ParseIntList(const std::string& text, IntList& out);
// Single letters separated by single commas: up to 31 from the left.
void ParseCharList(const std::string& text, CharList& out);

// How the columns of a support table are laid out; defaults width 60, L, S.
struct SupportLayout {
    IntList widths;
    CharList aligns;
    CharList formats;
    SupportLayout();
    // Each list is read only when its text is longer than one character.
    void Read(const std::string& fldWidth, const std::string& fldAlign, const std::string& fldFormat);
};

// One row of the catalogue.
struct SupportTableRow {
    std::string label, group, sql, tableName, schema, usage, fldWidth, fldAlign, fldFormat;
    int order = 0;
    bool display = false;
    bool allowEditComment = false;
};

// Reads the catalogue in its stored order; throws PgError.
std::vector<SupportTableRow> ReadSupportCatalogue(PgConnection& connection);

// The upper-cased search text split at its first " AND " into one or two terms.
std::vector<std::string> SearchTerms(const std::string& upperText);

// A search over the support query's columns: each column must contain every
// term (upper-cased); with two columns, either column may match.
struct SupportSearch {
    std::string condition;  // over the columns of "t", terms as $1, $2
    PgParams params;
};
SupportSearch SupportSearchCondition(const std::vector<std::string>& columns, const std::string& upperText);

// The catalogue query as a subquery, so that only a query reading rows runs,
// narrowed by the condition when there is one.
std::string SupportQueryText(const std::string& catalogueSql, const std::string& condition);

// A double-quoted identifier with each double quote doubled.
std::string QuotedIdentifier(const std::string& name);

}  // namespace mirvane
