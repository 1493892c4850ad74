#pragma once
#include <libpq-fe.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The browser's database connection over libpq: one read-only session with a
// 5 second connection time-out. Errors arrive as PgError with the server's
// message, SQLSTATE and detail.
namespace mirvane {

// Codes of a PgError from Open when the server was reached and refused the log-in.
inline constexpr const char* kInvalidPassword = "28P01";
inline constexpr const char* kLogInRejected = "28000";
bool IsLogInRefused(const std::string& code);

class PgError : public std::runtime_error {
public:
    PgError(const std::string& message, std::string code, std::string detail)
        : std::runtime_error(message), code_(std::move(code)), detail_(std::move(detail)) {}
    std::string Message() const { return what(); }
    const std::string& Code() const { return code_; }
    const std::string& Detail() const { return detail_; }

private:
    std::string code_;
    std::string detail_;
};

// The rows of one statement, every value as the server's text.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* r) : r_(r, PQclear) {}
    int Rows() const { return r_ ? PQntuples(r_.get()) : 0; }
    int Columns() const { return r_ ? PQnfields(r_.get()) : 0; }
    std::string Name(int column) const { return PQfname(r_.get(), column); }
    Oid Type(int column) const { return PQftype(r_.get(), column); }
    // Declared length of char(n)/varchar(n) columns, -1 otherwise.
    int Modifier(int column) const { return PQfmod(r_.get(), column); }
    // -1 when absent.
    int Find(const std::string& name) const;
    bool IsNull(int row, int column) const { return PQgetisnull(r_.get(), row, column) != 0; }
    std::string Value(int row, int column) const {
        return std::string(PQgetvalue(r_.get(), row, column), static_cast<size_t>(PQgetlength(r_.get(), row, column)));
    }
    const char* Raw(int row, int column) const { return PQgetvalue(r_.get(), row, column); }
    std::string Value(int row, const std::string& name) const;

private:
    std::shared_ptr<PGresult> r_;
};

using PgParams = std::vector<std::optional<std::string>>;

class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    std::string Server;
    int Port = 5432;
    // libpq's sslmode for the connection; empty leaves libpq's default.
    std::string SslMode;
    std::string Database = "tresk_mirvane";
    std::string Username;
    std::string Password;
    // 2.0 may be chosen, but libpq speaks 3.0 only: every session uses 3.0.
    double ProtocolVersion = 3.0;
    // Called once when a statement finds the connection gone, before it throws.
    std::function<void()> OnConnectionLost;

    // Throws PgError.
    void Open();
    void Close();
    bool Connected() const;
    // The session is encrypted by the server's TLS.
    bool TlsInUse() const;
    // Runs one statement with bound text parameters; throws PgError.
    PgResult Exec(const std::string& sql, const PgParams& params = {});
    // The same, the statement prepared on the first call with its text and
    // kept for the session: a statement run once per item of a long list is
    // parsed once.
    PgResult ExecPrepared(const std::string& sql, const PgParams& params);
    PGconn* Handle() const { return conn_; }

private:
    PGconn* conn_ = nullptr;
    std::map<std::string, std::string> prepared_;  // statement text -> its name in this session
    PgResult Checked(PGresult* r);
};

// Sets the protocol version; an open connection is closed and opened again.
void ChangeProtocol(PgConnection* connection, double value);

}  // namespace mirvane
