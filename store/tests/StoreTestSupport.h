#pragma once
// What the store's tests share: the installation folder made at build time,
// the one embedded-server store of the test process, and child processes
// that start the store afresh in a folder of their own.
#include <string>
#include <vector>

#include "store/DataStore.h"

namespace store_testing {

// Copies the installation folder (my.ini, script, settings, template "data")
// into root/Tresk_v3_0 and returns that folder.
std::string InstallUserFolder(const std::string& root);

// The process's store (a MySQLppStore over the database "tresk2008"), made on
// first use in this process's per-user folder.
DataStore& Store();
// The per-user folder of that store.
std::string StoreFolder();

struct ChildRun {
    int exitCode = -1;
    std::string output;  // what the store wrote to standard output, then TABLES or EXCEPTION
};
// Starts the store in a new process over the per-user data folder root, with
// workDir as its current folder.
ChildRun RunChild(const std::string& root, const std::string& workDir);

// Rows of a statement as texts.
std::vector<std::vector<std::string>> Rows(DataStore& store, const std::string& sql);
std::string Scalar(DataStore& store, const std::string& sql);

// A progress client that counts its calls.
class CountingClient : public Progress {
public:
    void onStep() override { ++steps; }
    int steps = 0;
};

// Sets the current folder for a scope.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();

private:
    std::string previous_;
};

}  // namespace store_testing
