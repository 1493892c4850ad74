#pragma once
#include <string>

#include "platform/File.h"
#include "platform/testing/TestSupport.h"

namespace weighting_test {

// A log file as the main run opens one, in its own temporary folder.
class TestLog {
public:
    TestLog() : path_(dir_ / "log.txt") { log_.Open(path_.c_str(), CFile::modeCreate | CFile::modeReadWrite); }
    CFile* File() { return &log_; }
    std::string Text() const { return testing_support::ReadFile(path_); }

private:
    testing_support::TempDir dir_{"weighting-log"};
    std::string path_;
    CFile log_;
};

}  // namespace weighting_test
