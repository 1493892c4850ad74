// MySQLDataStore: construction over the embedded server, first-start set-up
// of the data folder and the database, and the four-value constructor.
#include <dbdriver.h>
#include <mysql++.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "log-ini/IniReader.h"
#include "log-ini/TimeStampedLog.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"
#include "store/DataStore.h"
#include "store/StatementThread.h"
#include "store/StoreSql.h"
#include "store/ScriptSplitter.h"

namespace fs = std::filesystem;

namespace {

const char* const kUserFolder = "Tresk_v3_0";
const char* const kStoreLog = "./rerid.log";

std::string ReadSetting(const std::string& file, const char* section, const char* key, const char* defaultValue) {
    CIniReader reader(file.c_str());
    std::unique_ptr<char[]> value(reader.GetString(section, key, defaultValue));
    return value.get();
}

// Whether a file can be created for writing there; the probe is removed.
bool CanCreateProbe(const std::string& path) {
    FILE* probe = std::fopen(path.c_str(), "w");
    if (!probe) return false;
    std::fclose(probe);
    std::remove(path.c_str());
    return true;
}

bool FolderIsEmpty(const std::string& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

// A data folder is written under this sibling name and renamed into place.
const char* const kCopySuffix = ".partial";
// In a data folder this library made from its template (the template
// carries it).
const char* const kMadeMark = "halvern.made";

std::string WithoutTrailingSeparator(std::string folder) {
    folder = plat::ReplaceAll(folder, "\\", "/");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Left by createDB once the database is whole.
std::string CreatedMark(const std::string& dataDir, const std::string& database) {
    return plat::JoinPath(WithoutTrailingSeparator(dataDir), database + ".created");
}

bool MadeByThisLibrary(const std::string& dataDir) {
    return plat::FileExists(plat::JoinPath(WithoutTrailingSeparator(dataDir), kMadeMark));
}

// A folder this library made that holds no database of the user's yet: the
// database was never created, or its creation did not finish. Once the mark
// is there the folder is the user's, even without the database.
bool HoldsNoUserData(const std::string& dataDir, const std::string& database) {
    return !database.empty() && MadeByThisLibrary(dataDir) && !plat::FileExists(CreatedMark(dataDir, database));
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(WithoutTrailingSeparator(a), WithoutTrailingSeparator(b), ec) && !ec;
}

// Puts every file and folder of the tree on the disk, so that a rename that
// makes the tree visible cannot outlive its contents in a power cut.
bool SyncTree(const fs::path& root) {
    bool ok = true;
    auto sync = [&](const fs::path& path, bool folder) {
        int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) ok = false;
        if (fd >= 0) ::close(fd);
    };
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        sync(it->path(), it->is_directory(ec));
    sync(root, true);
    return ok && !ec;
}

// "<folder>.set-aside-<date>-<time>", with a number added when that exists.
std::string SetAsideName(const std::string& folder) {
    const std::string base = folder + ".set-aside-" + plat::FormatTime("%Y%m%d-%H%M%S", std::time(nullptr));
    std::string name = base;
    for (int n = 2; plat::PathExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

void ReportToStoreLog(const std::string& message) {
    CTimeStampedLog(kStoreLog, message, true);
    std::cout << message << std::endl;
}

}  // namespace

MySQLDataStore::MySQLDataStore(std::string settingsFile, std::string section) : m_embedded(true) {
    std::string folder = plat::UserDataSubFolder(kUserFolder);
    if (folder.empty()) throw std::runtime_error("Failed to retrieve application data directory.");

    std::string settings = plat::JoinPath(folder, settingsFile);
    std::string database = ReadSetting(settings, section.c_str(), "database", "");
    std::string host = ReadSetting(settings, section.c_str(), "host", "localhost");
    std::string user = ReadSetting(settings, section.c_str(), "user", "root");
    std::string password = ReadSetting(settings, section.c_str(), "password", "");
    m_host = host;
    m_user = user;
    m_password = password;

    std::string myIni = plat::JoinPath(folder, "my.ini");
    std::string dataDir = ReadSetting(myIni, "server", "datadir", "missing");
    try {
        if (dataDir != "missing") {
            // A copy of the template that a killed start left behind.
            std::error_code ec;
            fs::remove_all(WithoutTrailingSeparator(dataDir) + kCopySuffix, ec);
        }
        const std::string templateDir = plat::JoinPath(folder, "data");
        if (dataDir == "missing") {
            modifyMyINIfile(folder, folder);
            createDB(folder, database);
        } else if (!CanCreateProbe(plat::JoinPath(dataDir, "000.tmp"))) {
            setupNewDatabaseDir(folder, dataDir);
            createDB(folder, database);
        } else if (HoldsNoUserData(dataDir, database) && plat::DirectoryExists(templateDir) &&
                   !SameFolder(templateDir, dataDir)) {
            // A first start that did not finish: the folder may never start
            // again (the server cannot be tried twice in one process), and
            // it holds nothing of the user's. It is set aside, never deleted.
            const std::string current = WithoutTrailingSeparator(dataDir);
            const std::string aside = SetAsideName(current);
            std::error_code ec;
            fs::rename(current, aside, ec);
            if (!ec) {
                ReportToStoreLog("The data folder " + current +
                                 " was left by a first start that did not finish and holds no data of the "
                                 "user's: it is set aside as " +
                                 aside + " and made again from the template.");
                setupNewDatabaseDir(folder, dataDir);
            }
            createDB(folder, database);
        } else if (!CanCreateProbe(plat::JoinPath(plat::JoinPath(dataDir, database), "000.tmp"))) {
            std::string baseDir = ReadSetting(myIni, "server", "basedir", "missing");
            if (baseDir == "missing") throw std::runtime_error("Can't find basedir tag in my.ini.");
            modifyMyINIfile(folder, baseDir);
            setupNewDatabaseDir(folder, dataDir);
            createDB(folder, database);
        } else if (HoldsNoUserData(dataDir, database)) {
            // The template itself serves as the data folder: the database that
            // an unfinished createDB left is made again.
            createDB(folder, database);
        }

        try {
            try {
                halvern::StartEmbeddedServer(myIni);
            } catch (const std::runtime_error& e) {
                // A server that will not start is the library's failure here.
                throw mysqlpp::ConnectionFailed(e.what());
            }
            m_connection = new halvern::StoreConnection();
            Connect(*m_connection, database, host, m_embedded);
            halvern::OnConnectionThread(*m_connection, [&] { return m_connection->select_db(database); });
            m_dBaseName = database;
        } catch (const mysqlpp::Exception& e) {
            CTimeStampedLog(kStoreLog, std::string("In MySQLDataStore(string inifile, string section) \n") + e.what(),
                            true);
            std::cout << "Error: " << e.what() << std::endl;
            throw;
        }
    } catch (const mysqlpp::Exception&) {
        delete m_connection;
        m_connection = nullptr;
        throw;  // logged above
    } catch (const std::exception& e) {
        // A start that failed before the connection (the data folder, the
        // first-start script) is recorded as well.
        CTimeStampedLog(kStoreLog, std::string("In MySQLDataStore(string inifile, string section) \n") + e.what(),
                        true);
        delete m_connection;
        m_connection = nullptr;
        throw;
    } catch (...) {
        delete m_connection;
        m_connection = nullptr;
        throw;
    }
}

// Connects the store's connection object: inside the process for the
// embedded store, else to the server named by host. Port 0, no compression,
// 60 seconds to connect.
void MySQLDataStore::Connect(mysqlpp::Connection& conn, const std::string& database, const std::string& host,
                             bool embedded) {
    halvern::OnConnectionThread(conn, [&] {
        // Options can only be set on a closed connection.
        if (conn.connected()) conn.disconnect();
        if (embedded)
            conn.set_option(new mysqlpp::UseEmbeddedConnectionOption());
        else
            conn.set_option(new mysqlpp::UseRemoteConnectionOption());
        conn.set_option(new mysqlpp::SetCharsetNameOption("latin1"));
        conn.set_option(new mysqlpp::ConnectTimeoutOption(60));
        if (m_reconnect >= 0) conn.set_option(new mysqlpp::ReconnectOption(m_reconnect == 1));
        conn.connect(database.c_str(), host.c_str(), m_user.c_str(), m_password.c_str(), 0);
    });
}

MySQLDataStore::MySQLDataStore(std::string database, std::string host, std::string user, std::string password)
    : m_host(host), m_user(user), m_password(password) {
    // Always a connection to a server: the client library would otherwise
    // answer "localhost" with an embedded server over the system's defaults.
    halvern::NoteClientConnection();
    m_connection = new halvern::StoreConnection();
    try {
        Connect(*m_connection, database, host, m_embedded);
        halvern::OnConnectionThread(*m_connection, [&] { return m_connection->select_db(database); });
    } catch (const mysqlpp::Exception& e) {
        std::cout << "Error: " << e.what() << std::endl;
    }
    m_dBaseName = database;
}

MySQLDataStore::~MySQLDataStore() {
    if (m_connection) {
        halvern::OnConnectionThread(*m_connection, [this] {
            m_connection->disconnect();
        });
        delete m_connection;
        m_connection = nullptr;
    }
}

mysqlpp::Connection& MySQLDataStore::Conn() {
    if (!m_connection) throw mysqlpp::ConnectionFailed("The store has no connection.");
    return *m_connection;
}

void MySQLDataStore::createDB(std::string folder, std::string database) {
    std::string myIni = plat::JoinPath(folder, "my.ini");
    try {
        halvern::StartEmbeddedServer(myIni);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("Error in createDb() : ") + e.what());
    }

    // A connection of its own: the store's connection, if it has one, stays
    // as it is.
    auto conn = std::make_unique<mysqlpp::Connection>(true);
    bool created = false;
    try {
        Connect(*conn, "", "", true);
        std::string sql = "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ";
        halvern::AppendLiteral(sql, *conn, database);
        halvern::Result found = halvern::Execute(*conn, sql);
        const std::string dataDir = ReadSetting(myIni, "server", "datadir", "missing");
        const bool unfinished = dataDir != "missing" && HoldsNoUserData(dataDir, database);
        if (found && mysql_num_rows(found.get()) > 0) {
            if (!unfinished) return;
            // Made by a createDB that did not finish: it holds nothing of the
            // user's yet and is made again.
            halvern::Execute(*conn, "DROP DATABASE " + halvern::QuoteIdentifier(database));
        }

        // The whole script is read and split before anything is created, so a
        // missing or unreadable script leaves no empty database behind.
        std::string scriptPath = plat::JoinPath(folder, database + ".dbdata");
        std::string script;
        if (!plat::ReadFileBytes(scriptPath, script))
            throw std::runtime_error("Error: Didn't open data source file: " + scriptPath);
        std::string splitError;
        std::vector<std::string> statements = halvern::SplitScript(script, &splitError);
        if (!splitError.empty())
            throw std::runtime_error("Error in createDb() : cannot read the statements of " + scriptPath + ": " +
                                     splitError);

        halvern::Execute(*conn, "CREATE DATABASE " + halvern::QuoteIdentifier(database));
        created = true;
        conn->select_db(database);
        for (size_t i = 0; i < statements.size(); ++i) {
            try {
                halvern::Execute(*conn, statements[i]);
            } catch (const mysqlpp::Exception& e) {
                throw mysqlpp::BadQuery(std::string(e.what()) + " (statement " + std::to_string(i + 1) + " of " +
                                        scriptPath + ": " + statements[i].substr(0, 80) + ")");
            }
            std::cout << "." << std::flush;
        }
        halvern::Execute(*conn, "flush tables");
        // The database is whole: from now on it may hold the user's data.
        if (dataDir != "missing" && !plat::WriteFileBytesAtomic(CreatedMark(dataDir, database), ""))
            throw mysqlpp::BadQuery("cannot write " + CreatedMark(dataDir, database));
    } catch (const mysqlpp::Exception& e) {
        // A database this call created and could not fill is removed again, so
        // that the next start does not take it for a good one.
        if (created) {
            try {
                halvern::Execute(*conn, "DROP DATABASE " + halvern::QuoteIdentifier(database));
            } catch (const mysqlpp::Exception&) {
            }
        }
        throw std::runtime_error(std::string("Error in createDb() : ") + e.what());
    }
}

bool MySQLDataStore::setupNewDatabaseDir(std::string sourceFolder, std::string dataFolder) {
    dataFolder = WithoutTrailingSeparator(dataFolder);
    std::error_code ec;
    // Never over existing files: a folder that holds anything may be a live
    // database.
    if (plat::PathExists(dataFolder) && !FolderIsEmpty(dataFolder)) return false;

    // The whole template (ibdata1 never without its redo log) is copied under
    // a temporary sibling name and renamed into place only when complete: a
    // kill leaves no half folder under the real name.
    const std::string copy = dataFolder + kCopySuffix;
    fs::remove_all(copy, ec);
    fs::create_directories(fs::path(copy).parent_path(), ec);
    ec.clear();
    fs::copy(plat::JoinPath(sourceFolder, "data"), copy, fs::copy_options::recursive, ec);
    if (ec || !SyncTree(copy)) {
        // The server's start that follows fails for it; the cause is kept.
        ReportToStoreLog("The data folder " + dataFolder + " could not be made from the template " +
                         plat::JoinPath(sourceFolder, "data") +
                         (ec ? ": " + ec.message() : std::string(": not synced")));
        fs::remove_all(copy, ec);
        fs::create_directories(dataFolder, ec);
        return false;
    }
    fs::remove(dataFolder, ec);  // an empty folder of that name
    fs::rename(copy, dataFolder, ec);
    if (ec) {
        fs::remove_all(copy, ec);
        return false;
    }
    SyncTree(fs::path(dataFolder).parent_path());
    return true;
}

bool MySQLDataStore::modifyMyINIfile(std::string folder, std::string baseFolder) {
    if (folder.empty() || baseFolder.empty()) return false;
    std::string myIni = plat::JoinPath(folder, "my.ini");
    {
        std::fstream probe(myIni, std::ios::in | std::ios::out);
        if (!plat::FileExists(myIni) || !probe) return false;
    }
    std::string base = plat::ReplaceAll(baseFolder, "\\", "/");
    bool ok = plat::WriteProfileString(myIni, "server", "basedir", base);
    ok = plat::WriteProfileString(myIni, "server", "datadir", base + "/" + "data/") && ok;
    ok = plat::WriteProfileString(myIni, "server", "language", base + "/" + "data") && ok;
    return ok;
}
