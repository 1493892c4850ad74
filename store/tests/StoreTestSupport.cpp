/*
 * Prepares installation folders and gives the tests a store, either in this process or in a child.
 * Store() installs a folder under the test user's data root and opens its store there once, while
 * RunChild() runs a separate program and reads back its output file. Rows() and Scalar() pass SQL
 * to whichever store they are given.
 */
#include "store/tests/StoreTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/Process.h"
#include "platform/testing/TestSupport.h"

namespace fs = std::filesystem;

namespace store_testing {

std::string InstallUserFolder(const std::string& root) {
    std::string folder = root + "/Tresk_v3_0";
    fs::create_directories(root);
    // Existing files are not overwritten: a second call for the same root throws.
    fs::copy(STORE_TEMPLATE_DIR, folder, fs::copy_options::recursive);
    return folder;
}

std::string StoreFolder() { return testing_support::UserDataRoot() + "/Tresk_v3_0"; }

DataStore& Store() {
    // Built on the first call and kept until the process ends; if building throws, the next call
    // tries again.
    static std::unique_ptr<DataStore> store = [] {
        InstallUserFolder(testing_support::UserDataRoot());
        DataStoreFactory factory;
        return std::unique_ptr<DataStore>(factory.createMySQLppDataStore("tresk2008.ini", "tresk2008"));
    }();
    return *store;
}

ChildRun RunChild(const std::string& root, const std::string& workDir) {
    std::string outFile = workDir + "/child-output.txt";
    plat::ProcessResult result = plat::RunProcess({STORE_CHILD_PROGRAM, root, outFile}, workDir, 120000);
    ChildRun run;
    // A child that did not exit by itself gives -1, which no test takes for an exit code.
    run.exitCode = result.exited ? result.exitCode : -1;
    run.output = testing_support::ReadFile(outFile);
    return run;
}

std::vector<std::vector<std::string>> Rows(DataStore& store, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    store.executeSQLStatement(sql, rows);
    return rows;
}

std::string Scalar(DataStore& store, const std::string& sql) {
    std::string value;
    store.executeSQLStatement(sql, &value);
    return value;
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder) : previous_(fs::current_path().string()) {
    fs::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
    // The error code form keeps the destructor from throwing.
    std::error_code ec;
    fs::current_path(previous_, ec);
}

}  // namespace store_testing
