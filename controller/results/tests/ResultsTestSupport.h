#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/File.h"
#include "platform/testing/TestSupport.h"

namespace results_test {

// A log file as the callers open one, in its own temporary folder.
class TestLog {
public:
    TestLog() : path_(dir_ / "log.txt") { log_.Open(path_.c_str(), CFile::modeCreate | CFile::modeReadWrite); }
    CFile* File() { return &log_; }
    std::string Text() const { return testing_support::ReadFile(path_); }

private:
    testing_support::TempDir dir_{"results-log"};
    std::string path_;
    CFile log_;
};

// Runs the scope in another current folder (writers put their zip files there).
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDir() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

}  // namespace results_test
