/*
 * Runs statements over one libpq session and turns failures into PgError. Open must come before
 * Exec or ExecPrepared; both pass their raw result to Checked, which hands it to a PgResult or
 * frees it and throws. Prepared statement names belong to the session, so Close forgets them along
 * with the connection. A connection found broken after a failed statement is closed before the
 * callback is told.
 */
#include "browser/core/PgConnection.h"

#include "platform/StringUtil.h"

namespace mirvane {
namespace {

// libpq returns null for a field the server did not send, and a std::string must not be built from
// null.
std::string Field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? v : "";
}

// libpq ends its messages with a line break, which would show in the middle of composed texts.
std::string Chomp(std::string s) { return plat::TrimRight(s); }

// libpq's view of bound values: a null pointer for SQL NULL.
std::vector<const char*> ValuesOf(const PgParams& params) {
    // The pointers refer into params, which must outlive the call that uses them. An empty string
    // stays an empty string; just a missing value becomes NULL.
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    return values;
}

}  // namespace

// Compares case-sensitively and returns the first match, so of two columns with the same name the
// second is reachable by number alone.
int PgResult::Find(const std::string& name) const {
    if (!r_) return -1;
    for (int c = 0; c < Columns(); ++c)
        if (Name(c) == name) return c;
    return -1;
}

// An absent column reads as empty text, as does SQL NULL; use Find and IsNull to tell them apart.
std::string PgResult::Value(int row, const std::string& name) const {
    int c = Find(name);
    return c < 0 ? std::string() : Value(row, c);
}

bool IsLogInRefused(const std::string& code) { return code == kInvalidPassword || code == kLogInRejected; }

PgConnection::~PgConnection() { Close(); }

void PgConnection::Open() {
    Close();
    const std::string port = std::to_string(Port);
    // Keys and values pair up by position. libpq stops at the first null key, so sslmode has to
    // stay last: when it is empty its null key ends the list, and an option placed after it would
    // be ignored.
    const char* keys[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "password",
                          "connect_timeout",
                          "options",
                          "client_encoding",
                          "application_name",
                          SslMode.empty() ? nullptr : "sslmode",
                          nullptr};
    const char* values[] = {Server.c_str(),
                            port.c_str(),
                            Database.c_str(),
                            Username.c_str(),
                            Password.c_str(),
                            "5",
                            "-c default_transaction_read_only=on",
                            "UTF8",
                            "MirvaneViewer",
                            SslMode.c_str(),
                            nullptr};
    conn_ = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn_) != CONNECTION_OK) {
        // Message and password flags are read before PQfinish, which frees what they come from. A
        // failed connection still has to be finished.
        std::string message = Chomp(PQerrorMessage(conn_));
        // A server that asked for a password, or answered with an error of
        // its own, was reached and turned the session down.
        const bool password = PQconnectionNeedsPassword(conn_) || PQconnectionUsedPassword(conn_);
        const bool answered = message.find("FATAL:") != std::string::npos;
        PQfinish(conn_);
        conn_ = nullptr;
        // An empty code means the server was not reached. A "FATAL:" answer without a password
        // exchange gets kLogInRejected whatever its cause.
        throw PgError(message, password ? kInvalidPassword : answered ? kLogInRejected : "", "");
    }
}

// May be called repeatedly. The names must be cleared, or ExecPrepared would use statements the
// next session does not know.
void PgConnection::Close() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
}

// Reports the state libpq last saw, without asking the server; a dropped link shows after the next
// statement fails.
bool PgConnection::Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

bool PgConnection::TlsInUse() const { return Connected() && PQsslInUse(conn_) == 1; }

// No parameter types are given, so the server infers them from the SQL, and results come back as
// text.
PgResult PgConnection::Exec(const std::string& sql, const PgParams& params) {
    if (!conn_) throw PgError("not connected", "08003", "");
    const std::vector<const char*> values = ValuesOf(params);
    return Checked(
        PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
}

PgResult PgConnection::ExecPrepared(const std::string& sql, const PgParams& params) {
    if (!conn_) throw PgError("not connected", "08003", "");
    auto it = prepared_.find(sql);
    // The exact SQL text is the key, so a different space prepares another statement. It is
    // recorded after PQprepare succeeds, so a failed one is tried again on the next call.
    if (it == prepared_.end()) {
        const std::string name = "mirvane_" + std::to_string(prepared_.size() + 1);
        Checked(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
        it = prepared_.emplace(sql, name).first;
    }
    const std::vector<const char*> values = ValuesOf(params);
    return Checked(
        PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
}

// Takes ownership of the result. A null one counts as a fatal error to libpq, and its message then
// comes from the connection.
PgResult PgConnection::Checked(PGresult* r) {
    auto status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return PgResult(r);
    std::string message = Chomp(r ? Field(r, PG_DIAG_MESSAGE_PRIMARY) : "");
    if (message.empty()) message = Chomp(PQerrorMessage(conn_));
    // Copies the fields before PQclear and Close release their sources.
    PgError error(message, r ? Field(r, PG_DIAG_SQLSTATE) : "", r ? Field(r, PG_DIAG_MESSAGE_DETAIL) : "");
    PQclear(r);
    // Closing first lets the callback find the connection closed; the error is thrown once it
    // returns.
    if (PQstatus(conn_) == CONNECTION_BAD) {
        Close();
        if (OnConnectionLost) OnConnectionLost();
    }
    throw error;
}

// An equal value leaves the session alone. Reopening drops prepared statements, and if Open
// throws, the new value stays set and the connection closed.
void ChangeProtocol(PgConnection* connection, double value) {
    if (!connection || connection->ProtocolVersion == value) return;
    if (connection->Connected()) {
        connection->Close();
        connection->ProtocolVersion = value;
        connection->Open();
    } else {
        connection->ProtocolVersion = value;
    }
}

}  // namespace mirvane
