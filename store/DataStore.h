#pragma once
// Public face of the store library Halvern: the DataStore interface, its
// factory, the progress pair and the MySQL stores over the embedded server.
// Failures arrive as standard exceptions (see store/README.md).
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/Export.h"

namespace mysqlpp {
class Connection;
class StoreQueryResult;
class UseQueryResult;
}  // namespace mysqlpp

// Column name to value, taken in ascending key order.
using FieldMap = std::map<std::string, std::string>;

class TRESK_EXPORT Progress {
public:
    Progress() = default;
    Progress(const Progress&) = default;
    Progress& operator=(const Progress&) = default;
    virtual ~Progress();
    virtual void onStep() = 0;
};

// The registered clients, in registration order; they are not owned.
class TRESK_EXPORT DataStoreProgress {
public:
    DataStoreProgress();
    DataStoreProgress(const DataStoreProgress&);
    DataStoreProgress& operator=(const DataStoreProgress&);
    ~DataStoreProgress();

    // A client registered twice is called twice per step.
    void registerProgressClient(Progress* client);
    void step();

private:
    std::vector<Progress*> m_clients;
};

class TRESK_EXPORT DataStore {
public:
    DataStore() = default;
    DataStore(const DataStore&) = default;
    DataStore& operator=(const DataStore&) = default;
    virtual ~DataStore();

    virtual bool isConnected() = 0;

    // The blob goes into the column LoadShape, listed last.
    virtual int addRecord(FieldMap& fields, std::string table, char* blob, int64_t blobLength, bool replace) = 0;
    virtual int addRecord(FieldMap& fields, std::string table, bool replace) = 0;
    virtual uint64_t modifySingleRecord(FieldMap& fields, FieldMap& conditions, std::string table) = 0;
    virtual int modifySingleRecord(FieldMap& fields, std::string table, std::string keyColumn,
                                   std::string keyValue) = 0;
    virtual uint64_t removeRecords(FieldMap conditions, std::string table) = 0;
    virtual int removeRecords(std::vector<std::string> values, std::string table, std::string column) = 0;

    // In-memory reads hand over a new[] buffer that the caller delete[]s.
    virtual unsigned int getSingleLoadShape(std::string loadShapeID, std::string table, char** buffer,
                                            unsigned int& length) = 0;
    virtual unsigned int getSingleLoadShape(std::string loadShapeID, char** buffer, unsigned int& length) = 0;
    // Dump reads: the server writes the blob into dumpFile.
    virtual unsigned int getSingleLoadShape(std::string dumpFile, std::string loadShapeID, std::string table) = 0;
    virtual unsigned int getSingleLoadShape(std::string dumpFile, std::string loadShapeID) = 0;
    // Writes ImpactID + ".zip" in the current folder for every matching row.
    virtual unsigned long getMultipleLoadShape(FieldMap& conditions) = 0;

    virtual std::vector<std::string> getFieldNames(std::string table) = 0;
    virtual int dropTablesFromDatabase(std::vector<std::string> tables) = 0;
    virtual void addTablesToDatabase(std::vector<std::string> fileNames) = 0;

    virtual int executeSQLStatement(std::string statement, std::vector<std::string>& rows) = 0;
    virtual int executeSQLStatement(std::string statement, std::vector<std::vector<std::string>>& rows) = 0;
    virtual int executeSQLStatement(std::string statement, std::list<FieldMap>& rows) = 0;
    virtual int executeSQLStatement(std::string statement, std::vector<FieldMap>& rows) = 0;
    virtual int executeSQLStatement(std::string statement, std::string* firstValue) = 0;
    virtual int executeSQLStatement(std::string statement) = 0;

    virtual void loadDayTypesData(std::string fileName) = 0;
    virtual std::string showThyself();
    virtual bool modifyMyINIfile(std::string folder, std::string baseFolder) = 0;
    virtual DataStoreProgress* getDataStoreProgress() = 0;

    virtual bool CloseMySQLConnection() = 0;
    virtual bool OpenMySQLConnection() = 0;
    virtual bool SelectDBase(std::string dBaseName) = 0;
    virtual std::string GetDBaseName() = 0;
    virtual bool SetBoolConnectionOption(std::string optionName, bool value) = 0;

    // The file's lines joined without separators; stops at a line of 255
    // characters or more; empty when the file cannot be opened.
    std::string getSQLStatementFromFile(std::string path);
};

class TRESK_EXPORT DataStoreFactory {
public:
    DataStoreFactory();
    DataStoreFactory(const DataStoreFactory&);
    DataStoreFactory& operator=(const DataStoreFactory&);
    ~DataStoreFactory();

    // The store over the embedded server, from a settings file in the
    // per-user folder "Tresk_v3_0".
    DataStore* createDataStore(std::string settingsFile, std::string section);
    // A store connected to a server by host ("name", "name:port" or a socket
    // path), user and password; unconnected when the server refuses.
    DataStore* createDataStore(std::string database, std::string host, std::string user, std::string password);
    DataStore* createMySQLppDataStore(std::string settingsFile, std::string section);
};

class TRESK_EXPORT MySQLDataStore : public DataStore {
public:
    MySQLDataStore(std::string settingsFile, std::string section);
    MySQLDataStore(std::string database, std::string host, std::string user, std::string password);
    ~MySQLDataStore() override;
    MySQLDataStore(const MySQLDataStore&) = delete;
    MySQLDataStore& operator=(const MySQLDataStore&) = delete;

    bool isConnected() override;

    int addRecord(FieldMap& fields, std::string table, char* blob, int64_t blobLength, bool replace) override;
    int addRecord(FieldMap& fields, std::string table, bool replace) override;
    uint64_t modifySingleRecord(FieldMap& fields, FieldMap& conditions, std::string table) override;
    int modifySingleRecord(FieldMap& fields, std::string table, std::string keyColumn, std::string keyValue) override;
    uint64_t removeRecords(FieldMap conditions, std::string table) override;
    int removeRecords(std::vector<std::string> values, std::string table, std::string column) override;

    unsigned int getSingleLoadShape(std::string loadShapeID, std::string table, char** buffer,
                                    unsigned int& length) override;
    unsigned int getSingleLoadShape(std::string loadShapeID, char** buffer, unsigned int& length) override;
    unsigned int getSingleLoadShape(std::string dumpFile, std::string loadShapeID, std::string table) override;
    unsigned int getSingleLoadShape(std::string dumpFile, std::string loadShapeID) override;
    unsigned long getMultipleLoadShape(FieldMap& conditions) override;

    std::vector<std::string> getFieldNames(std::string table) override;
    int dropTablesFromDatabase(std::vector<std::string> tables) override;
    void addTablesToDatabase(std::vector<std::string> fileNames) override;

    int executeSQLStatement(std::string statement, std::vector<std::string>& rows) override;
    int executeSQLStatement(std::string statement, std::vector<std::vector<std::string>>& rows) override;
    int executeSQLStatement(std::string statement, std::list<FieldMap>& rows) override;
    int executeSQLStatement(std::string statement, std::vector<FieldMap>& rows) override;
    int executeSQLStatement(std::string statement, std::string* firstValue) override;
    int executeSQLStatement(std::string statement) override;

    void loadDayTypesData(std::string fileName) override;
    bool modifyMyINIfile(std::string folder, std::string baseFolder) override;
    DataStoreProgress* getDataStoreProgress() override;

    bool CloseMySQLConnection() override;
    bool OpenMySQLConnection() override;
    bool SelectDBase(std::string dBaseName) override;
    std::string GetDBaseName() override;
    bool SetBoolConnectionOption(std::string optionName, bool value) override;

    // Starts the embedded server from folder/my.ini and, when the database
    // does not exist, creates it and runs folder/<database>.dbdata.
    void createDB(std::string folder, std::string database);
    // Copies the template folder/data into a new or empty data folder.
    bool setupNewDatabaseDir(std::string sourceFolder, std::string dataFolder);

protected:
    mysqlpp::Connection& Conn();

private:
    void Connect(mysqlpp::Connection& conn, const std::string& database, const std::string& host, bool embedded);

    DataStoreProgress m_progress;
    mysqlpp::Connection* m_connection = nullptr;
    std::string m_dBaseName;
    // What the connection is opened with again after a close.
    bool m_embedded = false;
    std::string m_host, m_user, m_password;
    // The reconnect option as last set (-1: never set); it outlives a close.
    int m_reconnect = -1;
};

// The store the controller uses: MySQLDataStore's behaviour plus two
// statement forms that hand back the library's own result objects.
class TRESK_EXPORT MySQLppStore : public MySQLDataStore {
public:
    MySQLppStore(std::string settingsFile, std::string section);
    ~MySQLppStore() override;

    unsigned int getSingleLoadShape(std::string loadShapeID, std::string table, char** buffer,
                                    unsigned int& length) override;
    unsigned int getSingleLoadShape(std::string loadShapeID, char** buffer, unsigned int& length) override;
    unsigned int getSingleLoadShape(std::string dumpFile, std::string loadShapeID, std::string table) override;
    unsigned int getSingleLoadShape(std::string dumpFile, std::string loadShapeID) override;
    int executeSQLStatement(std::string statement) override;
    int executeSQLStatement(std::string statement, std::string* firstValue) override;
    int executeSQLStatement(std::string statement, std::vector<FieldMap>& rows) override;
    int executeSQLStatement(std::string statement, std::vector<std::string>& rows) override;
    using MySQLDataStore::executeSQLStatement;
    bool CloseMySQLConnection() override;
    bool OpenMySQLConnection() override;
    bool SelectDBase(std::string dBaseName) override;
    std::string GetDBaseName() override;
    bool SetBoolConnectionOption(std::string optionName, bool value) override;

    // Rows delivered one at a time as the caller reads them.
    void executeSQLStatement(std::string statement, mysqlpp::UseQueryResult& result);
    // The complete result read at once.
    void executeSQLStatement(std::string statement, mysqlpp::StoreQueryResult& result);
};
