#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "result-reader/OstrelApp.h"
#include "tools/result-files/ResultFiles.h"

namespace ostrel::testing {

// A project folder with its own reader state; the reader never waits between
// open attempts and the current directory is the folder while a test runs.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() {
        app.settings.retryWaitMs = 0;
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
        EXPECT_EQ(chdir(dir.Path().c_str()), 0);
        testing_support::Messages().Clear();
    }
    ~ReaderTest() override {
        if (!previous_.empty()) (void)!chdir(previous_.c_str());
    }

    void Write(const std::string& name, const std::string& bytes) { testing_support::WriteFile(dir / name, bytes); }
    std::vector<std::string> MessageTexts() const { return testing_support::Messages().Texts(); }

    testing_support::TempDir dir{"ostrel"};
    std::string folder = dir.Path() + "/";
    std::string base = dir / "proj";
    COstrelApp app;

private:
    std::string previous_;
};

}  // namespace ostrel::testing
