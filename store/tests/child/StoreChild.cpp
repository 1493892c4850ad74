// Starts the store in a process of its own, as a fresh program start does:
//   store_test_child <per-user data folder> <output file>
// Everything the store writes to standard output goes to the output file,
// followed by "TABLES <names>" after a good start or "EXCEPTION <text>".
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <vector>

#include "store/DataStore.h"

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    setenv("XDG_DATA_HOME", argv[1], 1);
    if (!std::freopen(argv[2], "w", stdout)) return 65;
    try {
        DataStoreFactory factory;
        std::unique_ptr<DataStore> store(factory.createMySQLppDataStore("tresk2008.ini", "tresk2008"));
        std::vector<std::vector<std::string>> rows;
        store->executeSQLStatement("SHOW FULL TABLES", rows);
        std::cout << "\nTABLES";
        for (const auto& row : rows) std::cout << ' ' << row[0];
        std::cout << std::endl;
    } catch (const std::exception& e) {
        std::cout << "\nEXCEPTION " << e.what() << std::endl;
        return 2;
    }
    return 0;
}
