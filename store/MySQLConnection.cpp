// Connection control of MySQLDataStore and the pass-through MySQLppStore.
#include <dbdriver.h>
#include <mysql++.h>

#include <stdexcept>

#include "platform/Messages.h"
#include "store/DataStore.h"
#include "store/StatementThread.h"
#include "store/StoreSql.h"

namespace {

// Opens, closes and re-points the connection of a MySQLDataStore, and forwards the calls of
// MySQLppStore to that base class. The connection operations go through Guarded(), which turns a
// failure into std::runtime_error, in most cases after a message box. Work on the connection
// object is handed to OnConnectionThread(), here or inside Connect(). MySQLppStore adds two
// statement calls that fill mysqlpp result objects and raise the same exception type with no box.
const char* const kLibraryError = "Mysqlpp::Exception Error in MySQLDataStore.";
const char* const kGeneralError = "General Exception Error in MySQLDataStore.";

// Shows the text the way the store reports connection failures, then raises it.
[[noreturn]] void ShowAndThrow(const std::string& text, bool show) {
    if (show) MessageBox(text, "Error", MB_OK | MB_ICONERROR);
    throw std::runtime_error(text);
}

// Runs one library call under the two handlers of the connection operations.
template <typename Call>
auto Guarded(const char* libraryName, const char* generalName, bool showGeneral, Call call) {
    // mysqlpp::Exception derives from std::exception, so its handler must stay first or the
    // general one would take every library failure. Both handlers end in a [[noreturn]] call,
    // which lets the return type be that of call() alone.
    try {
        // Inside the try, so that a failure here is reported like one of the call itself.
        halvern::EnsureThreadReady();
        return call();
    } catch (const mysqlpp::Exception& e) {
        // For SelectDBase the text reads "Mysqlpp::Exception Error in MySQLDataStore.SelectDBase()
        // : " followed by the library's message.
        ShowAndThrow(std::string(kLibraryError) + libraryName + "() : " + e.what(), true);
    } catch (const std::exception& e) {
        ShowAndThrow(std::string(kGeneralError) + generalName + "() : " + e.what(), showGeneral);
    }
}

}  // namespace

bool MySQLDataStore::CloseMySQLConnection() {
    // The false means that a general failure is thrown without a box; a library failure still
    // shows one.
    return Guarded("CloseMySQLConnection", "CloseMySQLConnection", false, [this] {
        return halvern::OnConnectionThread(Conn(), [this] {
            Conn().disconnect();
            return !Conn().connected();
        });
    });
}

bool MySQLDataStore::OpenMySQLConnection() {
    return Guarded("OpemMySQLConnection", "OpenMySQLConnection", true, [this] {
        // The same server as before (the embedded one, or the store's host),
        // with no database selected.
        Connect(Conn(), "", m_embedded ? std::string() : m_host, m_embedded);
        // Connect() returns nothing and reports failure by throwing, so a caller gets true or an
        // exception, never false.
        return true;
    });
}

bool MySQLDataStore::SelectDBase(std::string dBaseName) {
    // Checked before Guarded(), whose general handler would otherwise catch this exception, wrap
    // its text and show a second box.
    if (dBaseName.empty()) ShowAndThrow("MySQLDataStore.SelectDBase() called with empty dBaseName string: ", true);
    return Guarded("SelectDBase", "SelectDBase", true, [&] {
        return halvern::OnConnectionThread(Conn(), [&] {
            Conn().select_db(dBaseName);
            return true;
        });
    });
}

std::string MySQLDataStore::GetDBaseName() { return m_dBaseName; }

bool MySQLDataStore::SetBoolConnectionOption(std::string optionName, bool value) {
    // An unknown option is answered with false and touches neither the connection nor the stored
    // state.
    if (optionName != "opt_reconnect") return false;
    return Guarded("SetBoolConnectionOption", "SetBoolConnectionOption", true, [&] {
        // Kept in the store because Connect() sets the option again on each connect when the value
        // is 0 or 1; a negative value means it was never chosen.
        m_reconnect = value ? 1 : 0;
        return halvern::OnConnectionThread(Conn(), [&] {
            // A closed connection is left alone: the stored value reaches it with the next
            // Connect(). The connection takes ownership of the option object.
            if (Conn().connected()) Conn().set_option(new mysqlpp::ReconnectOption(value));
            return true;
        });
    });
}

MySQLppStore::MySQLppStore(std::string settingsFile, std::string section) : MySQLDataStore(settingsFile, section) {}

MySQLppStore::~MySQLppStore() = default;

unsigned int MySQLppStore::getSingleLoadShape(std::string loadShapeID, std::string table, char** buffer,
                                              unsigned int& length) {
    // The class name in front is needed here and in the forwards below: without it the call would
    // find this same method and recurse without end.
    return MySQLDataStore::getSingleLoadShape(loadShapeID, table, buffer, length);
}

unsigned int MySQLppStore::getSingleLoadShape(std::string loadShapeID, char** buffer, unsigned int& length) {
    return MySQLDataStore::getSingleLoadShape(loadShapeID, buffer, length);
}

unsigned int MySQLppStore::getSingleLoadShape(std::string dumpFile, std::string loadShapeID, std::string table) {
    return MySQLDataStore::getSingleLoadShape(dumpFile, loadShapeID, table);
}

unsigned int MySQLppStore::getSingleLoadShape(std::string dumpFile, std::string loadShapeID) {
    return MySQLDataStore::getSingleLoadShape(dumpFile, loadShapeID);
}

int MySQLppStore::executeSQLStatement(std::string statement) { return MySQLDataStore::executeSQLStatement(statement); }

int MySQLppStore::executeSQLStatement(std::string statement, std::string* firstValue) {
    return MySQLDataStore::executeSQLStatement(statement, firstValue);
}

int MySQLppStore::executeSQLStatement(std::string statement, std::vector<FieldMap>& rows) {
    return MySQLDataStore::executeSQLStatement(statement, rows);
}

int MySQLppStore::executeSQLStatement(std::string statement, std::vector<std::string>& rows) {
    return MySQLDataStore::executeSQLStatement(statement, rows);
}

bool MySQLppStore::CloseMySQLConnection() { return MySQLDataStore::CloseMySQLConnection(); }
bool MySQLppStore::OpenMySQLConnection() { return MySQLDataStore::OpenMySQLConnection(); }
bool MySQLppStore::SelectDBase(std::string dBaseName) { return MySQLDataStore::SelectDBase(dBaseName); }
std::string MySQLppStore::GetDBaseName() { return MySQLDataStore::GetDBaseName(); }
bool MySQLppStore::SetBoolConnectionOption(std::string optionName, bool value) {
    return MySQLDataStore::SetBoolConnectionOption(optionName, value);
}

void MySQLppStore::executeSQLStatement(std::string statement, mysqlpp::UseQueryResult& result) {
    try {
        // use() does not buffer the rows: the caller fetches them from the server afterwards and
        // must read to the end before the connection can take another statement.
        result = halvern::OnConnectionThread(Conn(), [&] {
            return Conn().query().use(statement.data(), statement.size());
        });
    } catch (const mysqlpp::Exception& e) {
        throw std::runtime_error(e.what());
    }
}

void MySQLppStore::executeSQLStatement(std::string statement, mysqlpp::StoreQueryResult& result) {
    try {
        result = halvern::OnConnectionThread(Conn(), [&] {
            // store() brings all rows over before it returns, so the connection is free again at
            // once. The explicit size keeps zero bytes in the statement.
            return Conn().query().store(statement.data(), statement.size());
        });
    } catch (const mysqlpp::Exception& e) {
        throw std::runtime_error(e.what());
    }
}
