// Starts the store in a process of its own, as a fresh program start does:
//   store_test_child <per-user data folder> <output file> [hold <ImpactID>]
// Everything the store writes to standard output goes to the output file,
// followed by "TABLES <names>" and "ROWS <annual_sim rows>" after a good
// start or "EXCEPTION <text>". With hold, it then stores a row of that
// ImpactID, writes "HELD" and waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "store/DataStore.h"

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "hold")) return 64;
    setenv("XDG_DATA_HOME", argv[1], 1);
    if (!std::freopen(argv[2], "w", stdout)) return 65;
    try {
        DataStoreFactory factory;
        std::unique_ptr<DataStore> store(factory.createMySQLppDataStore("tresk2008.ini", "tresk2008"));
        std::vector<std::vector<std::string>> rows;
        store->executeSQLStatement("SHOW FULL TABLES", rows);
        std::cout << "\nTABLES";
        for (const auto& row : rows) std::cout << ' ' << row[0];
        std::string count;
        store->executeSQLStatement("SELECT COUNT(*) FROM annual_sim", &count);
        std::cout << "\nROWS " << count << std::endl;
        if (argc == 5) {
            FieldMap fields{{"ImpactID", argv[4]}};
            store->addRecord(fields, "annual_sim", false);
            std::cout << "HELD" << std::endl;
            for (;;) pause();
        }
    } catch (const std::exception& e) {
        std::cout << "\nEXCEPTION " << e.what() << std::endl;
        return 2;
    }
    return 0;
}
