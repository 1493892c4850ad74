#include "store/DataStore.h"

#include <fstream>

Progress::~Progress() = default;

DataStoreProgress::DataStoreProgress() = default;
DataStoreProgress::DataStoreProgress(const DataStoreProgress&) = default;
DataStoreProgress& DataStoreProgress::operator=(const DataStoreProgress&) = default;
DataStoreProgress::~DataStoreProgress() = default;

void DataStoreProgress::registerProgressClient(Progress* client) { m_clients.push_back(client); }

void DataStoreProgress::step() {
    for (Progress* client : m_clients) client->onStep();
}

DataStore::~DataStore() = default;

std::string DataStore::showThyself() { return std::string(); }

std::string DataStore::getSQLStatementFromFile(std::string path) {
    std::ifstream in(path);
    std::string result;
    if (!in) return result;
    // A line must fit a 255-character buffer with its terminator; the first
    // one that does not ends the text.
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 255) break;
        result += line;
    }
    return result;
}

DataStoreFactory::DataStoreFactory() = default;
DataStoreFactory::DataStoreFactory(const DataStoreFactory&) = default;
DataStoreFactory& DataStoreFactory::operator=(const DataStoreFactory&) = default;
DataStoreFactory::~DataStoreFactory() = default;

// A constructor that throws releases its partly built store itself; the
// exception passes on to the caller.
DataStore* DataStoreFactory::createDataStore(std::string settingsFile, std::string section) {
    return new MySQLDataStore(settingsFile, section);
}

DataStore* DataStoreFactory::createDataStore(std::string database, std::string host, std::string user,
                                             std::string password) {
    return new MySQLDataStore(database, host, user, password);
}

DataStore* DataStoreFactory::createMySQLppDataStore(std::string settingsFile, std::string section) {
    return new MySQLppStore(settingsFile, section);
}
