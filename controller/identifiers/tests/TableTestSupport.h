#pragma once
#include <string>

#include "platform/File.h"
#include "platform/testing/TestSupport.h"

// A log file that readers write into, as the controller opens it.
class TestLog {
public:
    explicit TestLog(const testing_support::TempDir& dir)
        : path_(dir / "reader.log"), file_(path_.c_str(), CFile::modeCreate | CFile::modeWrite) {}
    CFile* File() { return &file_; }
    std::string Text() const { return testing_support::ReadFile(path_); }

private:
    std::string path_;
    CFile file_;
};
