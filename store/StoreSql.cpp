#include "store/StoreSql.h"

#include <dbdriver.h>
#include <mysql++.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <stdexcept>

#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "store/StatementThread.h"

namespace halvern {

Result ExecuteHere(mysqlpp::Connection& conn, const std::string& sql) {
    if (!conn.connected()) throw mysqlpp::ConnectionFailed("The store's connection is closed.");
    mysqlpp::DBDriver* driver = conn.driver();
    if (!driver->execute(sql.data(), sql.size())) throw mysqlpp::BadQuery(driver->error(), driver->errnum());
    Result result(driver->store_result());
    if (!result && !driver->result_empty()) throw mysqlpp::BadQuery(driver->error(), driver->errnum());
    return result;
}

Result Execute(mysqlpp::Connection& conn, const std::string& sql) {
    return OnConnectionThread(conn, [&] { return ExecuteHere(conn, sql); });
}

std::string ColumnText(MYSQL_ROW row, const unsigned long* lengths, unsigned column) {
    if (!row[column]) return "NULL";
    return std::string(row[column], lengths[column]);
}

void AppendLiteral(std::string& sql, mysqlpp::Connection& conn, const char* data, size_t length) {
    size_t start = sql.size();
    // The escaped text needs at most two bytes per byte.
    sql.resize(start + 2 * length + 2);
    sql[start] = '\'';
    size_t written = conn.driver()->escape_string(&sql[start + 1], data, length);
    sql[start + 1 + written] = '\'';
    sql.resize(start + written + 2);
}

std::string QuoteIdentifier(const std::string& name) { return "`" + plat::ReplaceAll(name, "`", "``") + "`"; }

void AppendAssignments(std::string& sql, mysqlpp::Connection& conn, const FieldMap& fields, const char* joiner) {
    bool first = true;
    for (const auto& [column, value] : fields) {
        if (!first) sql += joiner;
        first = false;
        sql += column;
        sql += " = ";
        AppendLiteral(sql, conn, value);
    }
}

namespace {

enum class LibraryState { Untouched, Embedded, Client };
std::mutex g_libraryMutex;
LibraryState g_libraryState = LibraryState::Untouched;
std::atomic<std::thread::id> g_serverThread;

// A starting server deletes every "#sql" file in its temporary folder,
// which in a shared one are the live temporary tables of other processes'
// servers: each server has a folder of its own, removed after it stops.
std::string& ServerTempFolder() {
    static std::string folder;
    return folder;
}

// A new InnoDB data folder does not survive a process that ends without
// shutting the server down; an orderly end of the program shuts it down.
void ShutDownServer() {
    mysql_library_end();
    std::error_code ec;
    if (!ServerTempFolder().empty()) std::filesystem::remove_all(ServerTempFolder(), ec);
}

// The server says why it did not start on standard error only. While it
// starts, standard error goes to a file as well, so that its words can go
// with the failure into the caller's log; they still reach standard error.
class StandardErrorCopy {
public:
    StandardErrorCopy() {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? ::dup(STDERR_FILENO) : -1;
        if (m_saved >= 0) ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~StandardErrorCopy() { Finish(); }
    // What was written meanwhile, at most the last kKept bytes.
    std::string Finish() {
        if (m_saved < 0) {
            if (m_file) std::fclose(m_file);
            m_file = nullptr;
            return {};
        }
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
        std::string text;
        std::rewind(m_file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;) {
            text.append(buffer, n);
            if (text.size() > 2 * kKept) text.erase(0, text.size() - kKept);
        }
        std::fclose(m_file);
        m_file = nullptr;
        std::fwrite(text.data(), 1, text.size(), stderr);
        if (text.size() > kKept) text.erase(0, text.size() - kKept);
        return plat::Trim(text);
    }

private:
    static constexpr size_t kKept = 2000;
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

}  // namespace

void StartEmbeddedServer(const std::string& optionFile) {
    std::lock_guard<std::mutex> lock(g_libraryMutex);
    if (g_libraryState == LibraryState::Embedded) return;  // the first start holds for the process
    if (g_libraryState == LibraryState::Client)
        throw std::runtime_error("The embedded server cannot start in a process that already connected to a server.");
    if (!plat::FileExists(optionFile))
        throw std::runtime_error("The server option file " + optionFile + " does not exist.");
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "halvern-XXXXXX").string();
    if (ec || !mkdtemp(folder.data()))
        throw std::runtime_error("The embedded server has no temporary folder of its own.");
    // The server keeps pointers into its arguments for the life of the process.
    static std::string program = "server";
    static std::string defaults;
    static std::string temporary;
    defaults = "--defaults-file=" + optionFile;
    temporary = "--tmpdir=" + folder;
    static char* argv[4];
    argv[0] = program.data();
    argv[1] = defaults.data();
    argv[2] = temporary.data();
    argv[3] = nullptr;
    StandardErrorCopy serverWords;
    const int started = mysql_library_init(3, argv, nullptr);
    const std::string words = serverWords.Finish();
    if (started != 0) {
        std::filesystem::remove_all(folder, ec);
        throw std::runtime_error("The embedded server did not start with " + defaults + "." +
                                 (words.empty() ? std::string() : " It said: " + words));
    }
    ServerTempFolder() = folder;
    g_libraryState = LibraryState::Embedded;
    g_serverThread = std::this_thread::get_id();
    std::atexit(ShutDownServer);
}

void NoteClientConnection() {
    std::lock_guard<std::mutex> lock(g_libraryMutex);
    if (g_libraryState == LibraryState::Untouched) g_libraryState = LibraryState::Client;
}

namespace {

struct ThreadGuard {
    bool ready = false;
    ~ThreadGuard() {
        if (ready) mysql_thread_end();
    }
};

}  // namespace

void EnsureThreadReady() {
    // The thread that started the server was made ready by the start itself.
    if (std::this_thread::get_id() == g_serverThread) return;
    static thread_local ThreadGuard guard;
    if (!guard.ready) guard.ready = mysql_thread_init() == 0;
}

}  // namespace halvern
