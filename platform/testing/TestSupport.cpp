#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

std::string g_userData;
plat::RecordingMessageSink g_sink;

}  // namespace

TempDir::TempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Read-only files and folders made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink())
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

const std::string& UserDataRoot() { return g_userData; }

plat::RecordingMessageSink& Messages() { return g_sink; }

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // What the process and its children put in the temporary folder (the
    // folders of children killed on purpose, sockets, servers' files) goes
    // with it. Readable, so that a server run as another user reaches the
    // folder made for it inside.
    static testing_support::TempDir temporary("tresk-tmp");
    chmod(temporary.Path().c_str(), 0755);
    setenv("TMPDIR", temporary.Path().c_str(), 1);
    // Static, so that the folders go only after what the tests left running
    // at exit (the embedded store's server, which shuts down from atexit)
    // has stopped writing into them.
    static testing_support::TempDir userData("tresk-xdg");
    testing_support::g_userData = userData.Path();
    setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
    // Settings that libraries keep for the user (file dialog history) stay
    // with this process too, not in the real home where runs would race.
    static testing_support::TempDir userConfig("tresk-xdg-config");
    setenv("XDG_CONFIG_HOME", userConfig.Path().c_str(), 1);
    plat::SetMessageSink(&testing_support::g_sink);
    int rc = RUN_ALL_TESTS();
    plat::SetMessageSink(nullptr);
    return rc;
}
