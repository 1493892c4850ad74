#pragma once
// Internal helpers of the store: SQL text building, the first-start script
// splitter, the embedded server's start and per-thread set-up.
#include <mysql.h>

#include <memory>
#include <string>
#include <vector>

#include "store/DataStore.h"

namespace halvern {

// Sends one statement over the store's connection. Throws mysqlpp::BadQuery
// with the server's message when the statement fails, and
// mysqlpp::ConnectionFailed when the connection is closed. Returns the
// complete result, or an empty pointer for a statement without result rows.
struct ResultDeleter {
    void operator()(MYSQL_RES* res) const { mysql_free_result(res); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultDeleter>;
Result Execute(mysqlpp::Connection& conn, const std::string& sql);
// Execute on the thread the caller is on, whichever it is.
Result ExecuteHere(mysqlpp::Connection& conn, const std::string& sql);
// A column's raw text as the library gives it: "NULL" for SQL NULL.
std::string ColumnText(MYSQL_ROW row, const unsigned long* lengths, unsigned column);

// Appends the value as an SQL string literal, escaped by the connection's own
// rules (quotes, backslashes and NUL bytes cannot end it).
void AppendLiteral(std::string& sql, mysqlpp::Connection& conn, const char* data, size_t length);
inline void AppendLiteral(std::string& sql, mysqlpp::Connection& conn, const std::string& value) {
    AppendLiteral(sql, conn, value.data(), value.size());
}
// "`name`" with every backquote doubled: a name from settings as an identifier.
std::string QuoteIdentifier(const std::string& name);

// Appends "c1 = 'v1' <joiner> c2 = 'v2' ...", columns in key order.
void AppendAssignments(std::string& sql, mysqlpp::Connection& conn, const FieldMap& fields, const char* joiner);

// Starts the embedded server once per process with "--defaults-file=" + the
// option file. Throws std::runtime_error with the reason when it cannot.
void StartEmbeddedServer(const std::string& optionFile);
// Marks the process as a client of outside servers; the embedded server can no
// longer start in it (the client library would pick the system's defaults).
void NoteClientConnection();

// Makes the calling thread ready for the database library; the thread's
// library state is released when the thread ends.
void EnsureThreadReady();

// The two load-shape tables a load-shape read looks in, simulated first.
inline const std::string kHourlySimTable = "hourly_sim";
inline const std::string kHourlyWtdTable = "hourly_wtd";

}  // namespace halvern
