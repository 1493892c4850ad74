// MySQLDataStore: records, statements and load-shape blob reads.
#include <dbdriver.h>
#include <mysql++.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "log-ini/IniReader.h"
#include "platform/StringUtil.h"
#include "store/DataStore.h"
#include "store/StatementThread.h"
#include "store/StoreSql.h"

using halvern::AppendLiteral;
using halvern::ColumnText;
using halvern::Execute;
using halvern::Result;

namespace {

// Every data operation hands failures on as standard exceptions that carry
// the library's message.
[[noreturn]] void Rethrow(const std::exception& e) { throw std::runtime_error(e.what()); }

// The operations that report on standard output: a refused statement's
// message as it is, any other failure as "Error: " and a line.
void WriteFailure(const mysqlpp::Exception& e) {
    // The cast needs the exception by reference; a copy made as mysqlpp::Exception would no longer
    // be a BadQuery.
    if (dynamic_cast<const mysqlpp::BadQuery*>(&e))
        std::cout << e.what();
    else
        std::cout << "Error: " << e.what() << std::endl;
}

// A change with no condition would reach every row of the table: refused.
void RequireConditions(const FieldMap& conditions, const char* call, const std::string& table, const char* outcome) {
    // Throws std::invalid_argument, which the mysqlpp handlers of the callers do not catch. For
    // removeRecords on table t the text is "removeRecords: no condition given; every row of t
    // would go".
    if (conditions.empty())
        throw std::invalid_argument(std::string(call) + ": no condition given; every row of " + table + " would " +
                                    outcome);
}

// Runs a change that must not fail unseen: its failure is written and handed on.
template <typename Fn>
auto WrittenAndHandedOn(Fn change) -> decltype(change()) {
    // Rethrow() never returns, so the only value that leaves is the one from change(). Exceptions
    // other than the library's pass through unwritten.
    try {
        return change();
    } catch (const mysqlpp::Exception& e) {
        WriteFailure(e);
        Rethrow(e);
    }
}

// The data folder named by "../my.ini", relative to the current folder.
std::string DataFolderFromParentIni() {
    CIniReader reader("../my.ini");
    // The reader hands over a new[] array, hence the char[] form of unique_ptr. A missing key
    // gives an empty folder, and callers then use the bare file name.
    std::unique_ptr<char[]> value(reader.GetString("server", "datadir", ""));
    return value.get();
}

// Builds the statement up to the last value and leaves the bracket open for the caller. With
// fields a and b and a blob it gives "INSERT INTO t (a, b, LoadShape) VALUES (" plus two literals
// and ", ", so the blob literal and ")" must follow. Table and column names go in as they are and
// must be valid SQL names; only values pass through AppendLiteral().
std::string InsertText(mysqlpp::Connection& conn, const FieldMap& fields, const std::string& table, bool replace,
                       bool withBlob) {
    std::string sql = replace ? "REPLACE INTO " : "INSERT INTO ";
    sql += table;
    sql += " (";
    bool first = true;
    for (const auto& field : fields) {
        if (!first) sql += ", ";
        first = false;
        sql += field.first;
    }
    // LoadShape comes last because the caller appends its value last. With no other fields it
    // stands alone, without a comma.
    if (withBlob) sql += first ? "LoadShape" : ", LoadShape";
    sql += ") VALUES (";
    first = true;
    // The same unchanged map is walked in the same order as above, which is what pairs each value
    // with its column.
    for (const auto& field : fields) {
        if (!first) sql += ", ";
        first = false;
        AppendLiteral(sql, conn, field.second);
    }
    if (withBlob && !first) sql += ", ";
    return sql;
}

// Rows of a result as raw texts.
template <typename RowFn>
int ForEachRow(MYSQL_RES* res, RowFn fn) {
    // No result set counts as zero rows, and fn is not called.
    if (!res) return 0;
    unsigned columns = mysql_num_fields(res);
    int count = 0;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        // The lengths belong to the row just fetched, so they are asked for anew each time. fn
        // gets a zero-based index: three rows give 0, 1, 2 and a return value of 3.
        fn(row, mysql_fetch_lengths(res), columns, count);
        ++count;
    }
    return count;
}

// Sends the statement and reads its result on the connection's thread, where
// the result was made, so that its memory stays with that thread; read must
// show nothing (no progress steps, no boxes).
template <typename Read>
auto ExecuteAndRead(mysqlpp::Connection& conn, const std::string& sql, Read read) {
    return halvern::OnConnectionThread(conn, [&] {
        // The result is freed when this lambda ends, still on that thread, so read must copy what
        // it keeps and return nothing that points into the result.
        Result res = halvern::ExecuteHere(conn, sql);
        return read(res.get());
    });
}

// Appends one map per row to a vector or a list; what rows already holds stays. Columns that share
// a name collapse into one entry with the value of the later column, so a join may need aliases.
template <typename Container>
int ReadFieldMaps(MYSQL_RES* res, Container& rows, DataStoreProgress* progress) {
    if (!res) return 0;
    MYSQL_FIELD* fields = mysql_fetch_fields(res);
    return ForEachRow(res, [&](MYSQL_ROW row, const unsigned long* lengths, unsigned columns, int index) {
        FieldMap map;
        for (unsigned c = 0; c < columns; ++c) map[fields[c].name] = ColumnText(row, lengths, c);
        rows.push_back(std::move(map));
        // Steps on rows 0, 100, 200 and so on: 250 rows give three steps, and a single row gives
        // one.
        if (progress && index % 100 == 0) progress->step();
    });
}

std::string SingleSelect(mysqlpp::Connection& conn, const std::string& table, const std::string& id) {
    std::string sql = "SELECT LoadShape FROM " + table + " WHERE loadshapeid = ";
    AppendLiteral(sql, conn, id);
    return sql;
}

// UNION drops equal rows, so an id present in both tables yields one row when the blobs are the
// same and two when they differ. Without ORDER BY the order of those two is not fixed.
std::string UnionSelect(mysqlpp::Connection& conn, const std::string& id) {
    return "(" + SingleSelect(conn, halvern::kHourlySimTable, id) + ") UNION (" +
           SingleSelect(conn, halvern::kHourlyWtdTable, id) + ")";
}

// Used as a derived table, for which MySQL demands an alias: the statements that take it add "AS
// t1". UNION matches columns by position, so both tables must have the same number of columns.
const std::string kBothLoadShapeTables = "(SELECT * FROM " + halvern::kHourlySimTable + " UNION SELECT * FROM " +
                                         halvern::kHourlyWtdTable + ")";

}  // namespace

// Tests the pointer itself, since Conn() throws when there is no connection and this call should
// answer false.
bool MySQLDataStore::isConnected() { return m_connection && m_connection->connected(); }

int MySQLDataStore::addRecord(FieldMap& fields, std::string table, char* blob, int64_t blobLength, bool replace) {
    // A negative length would turn into a huge size in the cast below. A null blob with length 0
    // is allowed and is stored as an empty value.
    if (blobLength < 0 || (blobLength > 0 && !blob))
        throw std::invalid_argument("addRecord: no blob of the given length");
    try {
        std::string sql = InsertText(Conn(), fields, table, replace, true);
        // The length is passed on explicitly because a blob may contain zero bytes.
        AppendLiteral(sql, Conn(), blob ? blob : "", static_cast<size_t>(blobLength));
        sql += ")";
        Execute(Conn(), sql);
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
    return 0;
}

int MySQLDataStore::addRecord(FieldMap& fields, std::string table, bool replace) {
    try {
        // With replace set, MySQL first deletes any row that has the same primary or unique key.
        // An empty field map gives "() VALUES ()", which MySQL takes as a row of defaults.
        std::string sql = InsertText(Conn(), fields, table, replace, false);
        sql += ")";
        Execute(Conn(), sql);
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
    return 0;
}

uint64_t MySQLDataStore::modifySingleRecord(FieldMap& fields, FieldMap& conditions, std::string table) {
    // Comes before the check of the conditions: with nothing to set the call returns 0 even when
    // the conditions are empty too.
    if (fields.empty()) return 0;
    RequireConditions(conditions, "modifySingleRecord", table, "change");
    return WrittenAndHandedOn([&] {
        std::string sql = "UPDATE " + table + " SET ";
        halvern::AppendAssignments(sql, Conn(), fields, ", ");
        sql += " WHERE ";
        halvern::AppendAssignments(sql, Conn(), conditions, " AND ");
        Execute(Conn(), sql);
        // Describes the last statement on the connection, so nothing may run in between. By
        // MySQL's default, rows that already held the new values are not counted, and 0 need not
        // mean that no row matched.
        return Conn().driver()->affected_rows();
    });
}

// Unlike the overload above, this one only writes a library failure to standard output and returns
// 0 either way, so the return value tells the caller nothing about success.
int MySQLDataStore::modifySingleRecord(FieldMap& fields, std::string table, std::string keyColumn,
                                       std::string keyValue) {
    try {
        std::string sql = "UPDATE " + table + " SET ";
        halvern::AppendAssignments(sql, Conn(), fields, ", ");
        sql += " WHERE " + keyColumn + " = ";
        AppendLiteral(sql, Conn(), keyValue);
        Execute(Conn(), sql);
    } catch (const mysqlpp::Exception& e) {
        WriteFailure(e);
    }
    return 0;
}

uint64_t MySQLDataStore::removeRecords(FieldMap conditions, std::string table) {
    RequireConditions(conditions, "removeRecords", table, "go");
    return WrittenAndHandedOn([&] {
        std::string sql = "DELETE FROM " + table + " WHERE ";
        // The conditions are joined with AND, so each further entry narrows what is deleted.
        halvern::AppendAssignments(sql, Conn(), conditions, " AND ");
        Execute(Conn(), sql);
        return Conn().driver()->affected_rows();
    });
}

int MySQLDataStore::removeRecords(std::vector<std::string> values, std::string table, std::string column) {
    try {
        // An empty list leaves the statement incomplete: the server refuses it
        // and nothing is deleted.
        std::string sql = "DELETE FROM " + table + " WHERE ";
        // Values a and b for column c give "c = a OR c = b", with both values as literals.
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) sql += " OR ";
            sql += column + " = ";
            AppendLiteral(sql, Conn(), values[i]);
        }
        Execute(Conn(), sql);
    } catch (const mysqlpp::Exception& e) {
        WriteFailure(e);
    }
    return 0;
}

std::vector<std::string> MySQLDataStore::getFieldNames(std::string table) {
    std::vector<std::string> names;
    try {
        ExecuteAndRead(Conn(), "show columns from " + table, [&](MYSQL_RES* res) {
            // The first column of "show columns" is the field name. After a failure the caller
            // gets the names collected so far, normally an empty list.
            return ForEachRow(res, [&](MYSQL_ROW row, const unsigned long* lengths, unsigned, int) {
                names.push_back(ColumnText(row, lengths, 0));
            });
        });
    } catch (const mysqlpp::Exception& e) {
        WriteFailure(e);
    }
    return names;
}

int MySQLDataStore::dropTablesFromDatabase(std::vector<std::string> tables) {
    try {
        // Stops at the first table that cannot be dropped, a missing one included. Tables dropped
        // before it stay dropped, since MySQL commits each drop at once.
        for (const std::string& table : tables) Execute(Conn(), "drop table " + table);
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
    return 0;
}

void MySQLDataStore::addTablesToDatabase(std::vector<std::string> fileNames) {
    std::string dataFolder = DataFolderFromParentIni();
    // Folder and name are joined without a separator, so datadir must end in one, as in the
    // "data/" that modifyMyINIfile() writes. A statement that fails throws and ends the loop; the
    // tables already added remain.
    for (const std::string& name : fileNames) executeSQLStatement(getSQLStatementFromFile(dataFolder + name));
}

void MySQLDataStore::loadDayTypesData(std::string fileName) {
    std::string sql = "LOAD DATA INFILE ";
    try {
        // The path goes in as a literal so that quotes and backslashes in it survive. The server
        // opens this file, not the client, so the path must be valid on the server's machine.
        AppendLiteral(sql, Conn(), DataFolderFromParentIni() + fileName);
        // The doubled backslashes leave \r\n for MySQL to interpret. The file needs Windows line
        // ends, as plain \n would not separate its rows.
        sql += " INTO TABLE daytypes FIELDS TERMINATED BY ',' LINES TERMINATED BY '\\r\\n'";
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
    // Outside the try because executeSQLStatement() already turns library failures into
    // std::runtime_error.
    executeSQLStatement(sql);
}

int MySQLDataStore::executeSQLStatement(std::string statement, std::vector<std::string>& rows) {
    try {
        return ExecuteAndRead(Conn(), statement, [&](MYSQL_RES* res) {
            return ForEachRow(res, [&](MYSQL_ROW row, const unsigned long* lengths, unsigned columns, int) {
                std::string line;
                for (unsigned c = 0; c < columns; ++c) {
                    line += ColumnText(row, lengths, c);
                    // A blank follows each value, the last one too: a row of x and y becomes "x y
                    // ". Values that contain blanks cannot be told apart afterwards; the overload
                    // with a vector per row keeps them separate.
                    line += ' ';
                }
                rows.push_back(std::move(line));
            });
        });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

int MySQLDataStore::executeSQLStatement(std::string statement, std::vector<std::vector<std::string>>& rows) {
    try {
        return ExecuteAndRead(Conn(), statement, [&](MYSQL_RES* res) {
            return ForEachRow(res, [&](MYSQL_ROW row, const unsigned long* lengths, unsigned columns, int) {
                std::vector<std::string> values;
                values.reserve(columns);
                for (unsigned c = 0; c < columns; ++c) values.push_back(ColumnText(row, lengths, c));
                rows.push_back(std::move(values));
            });
        });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

int MySQLDataStore::executeSQLStatement(std::string statement, std::list<FieldMap>& rows) {
    try {
        // Passes no progress object, because the reading happens on the connection's thread, where
        // nothing may be shown.
        return ExecuteAndRead(Conn(), statement, [&](MYSQL_RES* res) { return ReadFieldMaps(res, rows, nullptr); });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

int MySQLDataStore::executeSQLStatement(std::string statement, std::vector<FieldMap>& rows) {
    try {
        // Uses Execute() rather than ExecuteAndRead() so that the rows are read on the calling
        // thread, where the progress steps are allowed.
        Result res = Execute(Conn(), statement);
        return ReadFieldMaps(res.get(), rows, &m_progress);
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

int MySQLDataStore::executeSQLStatement(std::string statement, std::string* firstValue) {
    try {
        return ExecuteAndRead(Conn(), statement, [&](MYSQL_RES* res) {
            return ForEachRow(res, [&](MYSQL_ROW row, const unsigned long* lengths, unsigned, int index) {
                // Later rows are still fetched, but only to be counted. With no rows *firstValue
                // keeps its old content, and a null pointer is accepted when only the count
                // matters.
                if (index == 0 && firstValue) *firstValue = ColumnText(row, lengths, 0);
            });
        });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

int MySQLDataStore::executeSQLStatement(std::string statement) {
    try {
        // The result, if there is one, is dropped; the return value is 0 and not a row count as in
        // the overloads that read rows.
        Execute(Conn(), statement);
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
    return 0;
}

// Points into the store itself, so it must not be used after the store is destroyed or be deleted
// by the caller.
DataStoreProgress* MySQLDataStore::getDataStoreProgress() { return &m_progress; }

namespace {

// Copies the blob of the first row into a new array that the caller must free with delete[]. With
// no rows it returns 0 and leaves buffer and length untouched, so callers must check the count
// before they use either.
unsigned int ReadFirstBlob(MYSQL_RES* res, char** buffer, unsigned int& length) {
    if (!res) return 0;
    unsigned int rows = static_cast<unsigned int>(mysql_num_rows(res));
    if (rows == 0) return 0;
    MYSQL_ROW row = mysql_fetch_row(res);
    const unsigned long* lengths = mysql_fetch_lengths(res);
    unsigned long size = row[0] ? lengths[0] : 0;
    // A NULL or empty blob still yields an array, of one byte that is not set, with length 0.
    char* copy = new char[size > 0 ? size : 1];
    if (size > 0) std::memcpy(copy, row[0], size);
    *buffer = copy;
    length = static_cast<unsigned int>(size);
    // The count of all rows found: 2 means that a second blob existed and was not copied.
    return rows;
}

}  // namespace

unsigned int MySQLDataStore::getSingleLoadShape(std::string loadShapeID, std::string table, char** buffer,
                                                unsigned int& length) {
    try {
        // The copy is made while the result still exists on the connection's thread; the buffer
        // outlives it and belongs to the caller.
        return ExecuteAndRead(Conn(), SingleSelect(Conn(), table, loadShapeID),
                              [&](MYSQL_RES* res) { return ReadFirstBlob(res, buffer, length); });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

unsigned int MySQLDataStore::getSingleLoadShape(std::string loadShapeID, char** buffer, unsigned int& length) {
    try {
        return ExecuteAndRead(Conn(), UnionSelect(Conn(), loadShapeID),
                              [&](MYSQL_RES* res) { return ReadFirstBlob(res, buffer, length); });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

unsigned int MySQLDataStore::getSingleLoadShape(std::string dumpFile, std::string loadShapeID, std::string table) {
    try {
        // The alias is needed when table is the derived table passed by the two-argument overload,
        // and does no harm for a plain name.
        std::string sql = "SELECT LoadShape FROM " + table + " AS t1 WHERE loadshapeid = ";
        AppendLiteral(sql, Conn(), loadShapeID);
        // The server writes this file, raw and without separators, on its own machine. It refuses
        // a file that already exists and a result of more than one row.
        sql += " INTO DUMPFILE ";
        AppendLiteral(sql, Conn(), dumpFile);
        Execute(Conn(), sql);
        return static_cast<unsigned int>(Conn().driver()->affected_rows());
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}

unsigned int MySQLDataStore::getSingleLoadShape(std::string dumpFile, std::string loadShapeID) {
    // UNION here compares whole rows, so an id whose rows differ in any column between the two
    // tables gives two rows, which DUMPFILE refuses.
    return MySQLDataStore::getSingleLoadShape(dumpFile, loadShapeID, kBothLoadShapeTables);
}

// Writes each matching load shape to "<ImpactID>.zip" in the current folder. The return value
// counts the rows read, including those for which no file was written.
unsigned long MySQLDataStore::getMultipleLoadShape(FieldMap& conditions) {
    if (conditions.empty())
        throw std::invalid_argument("getMultipleLoadShape: no condition given; every load shape would be written");
    try {
        std::string sql = std::string("SELECT ImpactID, LoadShape FROM ") + kBothLoadShapeTables + " AS t1 WHERE ";
        halvern::AppendAssignments(sql, Conn(), conditions, " AND ");
        // The rows are handled on the calling thread, since the loop below writes messages and
        // files.
        Result res = Execute(Conn(), sql);
        return ForEachRow(res.get(), [&](MYSQL_ROW row, const unsigned long* lengths, unsigned, int) {
            std::string impactID = ColumnText(row, lengths, 0);
            // The names come from the database: only plain names in this folder.
            if (!plat::IsPlainFileName(impactID)) {
                // Zero bytes are shown as \0 so that the message stays readable.
                std::cout << "getMultipleLoadShape: ImpactID "
                          << plat::ReplaceAll(impactID, std::string(1, '\0'), "\\0")
                          << " is not a plain file name; its load shape is not written" << std::endl;
                // Leaves only this row; ForEachRow() goes on and still counts it.
                return;
            }
            // "wb" replaces an existing file, so of several rows with the same ImpactID the last
            // one read remains. Binary mode keeps the bytes unchanged.
            FILE* out = std::fopen((impactID + ".zip").c_str(), "wb");
            if (!out) return;
            // A NULL load shape leaves an empty file. The length comes from the result because the
            // data may contain zero bytes.
            if (row[1]) std::fwrite(row[1], 1, lengths[1], out);
            std::fclose(out);
        });
    } catch (const mysqlpp::Exception& e) {
        Rethrow(e);
    }
}
