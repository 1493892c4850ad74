/*
 * Reads the catalogue of support tables and turns its text fields into column layouts and search
 * queries. A row's width, align and format lists go through SupportLayout::Read, which overwrites
 * defaults from the left. For a search, SupportSearchCondition produces a condition with its bound
 * values, and SupportQueryText wraps the row's SQL as subquery "t" and appends that condition; the
 * alias "t" and the $n numbering tie the two together.
 */
#include "browser/core/SupportTables.h"

#include <algorithm>
#include <cctype>

#include "browser/core/ProgramSettings.h"
#include "platform/StringUtil.h"

namespace mirvane {

// Entries beyond the end of the text keep what out held before. "80,*,40" sets 80, -1 and 40 and
// leaves the other 28 alone; an empty entry between two commas gives -1.
void ParseIntList(const std::string& text, IntList& out) {
    std::string rest = text;
    for (int i = 0; i < kLayoutEntries && !rest.empty(); ++i) {
        size_t comma = rest.find(',');
        out[static_cast<size_t>(i)] = ParseIntOr(plat::Trim(rest.substr(0, comma)), -1);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
}

void ParseCharList(const std::string& text, CharList& out) {
    std::string rest = text;
    for (int i = 0; i < kLayoutEntries && !rest.empty(); ++i) {
        out[static_cast<size_t>(i)] = rest[0];
        // With no comma after the current letter this was the last entry. Otherwise the letter and
        // its comma are skipped: "L,R" becomes "R".
        if (rest.find(',', 1) == std::string::npos) break;
        rest = rest.substr(std::min<size_t>(2, rest.size()));
    }
}

SupportLayout::SupportLayout() {
    widths.fill(60);
    aligns.fill('L');
    formats.fill('S');
}

void SupportLayout::Read(const std::string& fldWidth, const std::string& fldAlign, const std::string& fldFormat) {
    if (fldWidth.size() > 1) ParseIntList(fldWidth, widths);
    if (fldAlign.size() > 1) ParseCharList(fldAlign, aligns);
    if (fldFormat.size() > 1) ParseCharList(fldFormat, formats);
}

std::vector<SupportTableRow> ReadSupportCatalogue(PgConnection& connection) {
    // The catalogue in its own order: the start-up table is its first row allowing comments.
    PgResult r = connection.Exec("SELECT * FROM mirvane.\"SupportTables\";");
    std::vector<SupportTableRow> rows;
    for (int i = 0; i < r.Rows(); ++i) {
        SupportTableRow row;
        row.label = r.Value(i, "Label");
        row.group = r.Value(i, "Group");
        row.order = ParseIntOr(r.Value(i, "Order"), 0);
        // PostgreSQL writes a boolean as "t" or "f" in text form; any other text reads as false
        // here.
        row.display = r.Value(i, "Display") == "t";
        row.sql = r.Value(i, "SQL");
        row.tableName = r.Value(i, "TableName");
        row.schema = r.Value(i, "Schema");
        row.usage = r.Value(i, "Usage");
        row.fldWidth = r.Value(i, "FldWidth");
        row.fldAlign = r.Value(i, "FldAlign");
        row.fldFormat = r.Value(i, "FldFormat");
        row.allowEditComment = r.Value(i, "AllowEditComment") == "t";
        rows.push_back(std::move(row));
    }
    return rows;
}

// Just the first " AND " splits, and the 5 skipped are its characters: "A AND B AND C" gives "A"
// and "B AND C".
std::vector<std::string> SearchTerms(const std::string& upperText) {
    size_t at = upperText.find(" AND ");
    if (at == std::string::npos) return {upperText};
    return {plat::TrimRight(upperText.substr(0, at)), plat::Trim(upperText.substr(at + 5))};
}

// Without the doubling, a quote inside the name would end the identifier early.
std::string QuotedIdentifier(const std::string& name) { return "\"" + plat::ReplaceAll(name, "\"", "\"\"") + "\""; }

// Each term is bound once and its $n is reused for every column. For columns A and B and the text
// "X AND Y", the values are "%X%" and "%Y%", and the condition has the form (A like $1 AND A like
// $2) OR (B like $1 AND B like $2). Both terms must therefore be found in the same column.
SupportSearch SupportSearchCondition(const std::vector<std::string>& columns, const std::string& upperText) {
    SupportSearch search;
    const std::vector<std::string> terms = SearchTerms(upperText);
    for (const auto& term : terms) search.params.push_back("%" + term + "%");
    std::vector<std::string> tests;
    for (const auto& column : columns) {
        std::string test;
        for (size_t k = 0; k < terms.size(); ++k) {
            if (k > 0) test += " AND ";
            // The cast lets numbers and dates be searched as text, and UPPER matches the terms,
            // which the caller has already upper-cased.
            test += "UPPER(CAST(t." + QuotedIdentifier(column) + " AS text)) LIKE $" + std::to_string(k + 1);
        }
        tests.push_back(test);
    }
    if (tests.size() == 1) search.condition = tests[0];
    for (size_t i = 0; tests.size() > 1 && i < tests.size(); ++i)
        search.condition += (i > 0 ? " OR (" : "(") + tests[i] + ")";
    return search;
}

std::string SupportQueryText(const std::string& catalogueSql, const std::string& condition) {
    std::string sql = plat::TrimRight(catalogueSql);
    while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back())))) sql.pop_back();
    // A semicolon inside the parentheses would be a syntax error, hence the stripping above. The
    // line break before the closing parenthesis keeps a trailing "--" comment in the catalogue's
    // SQL from swallowing it.
    std::string text = "SELECT * FROM (" + sql + "\n) t";
    if (!condition.empty()) text += " WHERE " + condition;
    return text;
}

}  // namespace mirvane
