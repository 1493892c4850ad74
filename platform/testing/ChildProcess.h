#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A program run as a child process that a test may end with SIGKILL at a
// moment it chooses, as a power cut or kill -9 would.
namespace testing_support {

struct ChildOptions {
    std::string workDir;           // the child's current folder, when not empty
    std::string outputFile;        // standard output and error go here, when not empty
    long long fileSizeLimit = -1;  // RLIMIT_FSIZE of the child; a write past it fails with EFBIG
    int userId = -1;               // run as this user and group id (a test run as root drops its rights)
    std::vector<std::pair<std::string, std::string>> environment;  // set in the child only; an empty value unsets
};

struct ChildEnd {
    bool exited = false;  // ended by itself with exitCode
    int exitCode = -1;
    bool killed = false;  // ended by the test's SIGKILL
};

class Child {
public:
    Child(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ~Child();  // kills and reaps a child still running
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running();
    // Waits until path exists, the child ends or the time is up; true when
    // the path exists.
    bool WaitForPath(const std::string& path, std::chrono::milliseconds limit);
    // Kills the child after delay unless it has ended by then; reaps it.
    ChildEnd KillAfter(std::chrono::milliseconds delay);
    // Waits for the end; a child still running at the limit is killed.
    ChildEnd Wait(std::chrono::milliseconds limit = std::chrono::minutes(2));

private:
    bool Reap(bool block);
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    bool killed_ = false;
};

// Runs body in a forked child whose address space may grow by extraBytes
// beyond the test's (under the address sanitizer, which reserves far more,
// nothing is limited: it refuses huge allocations itself). The child's answer
// comes back as text; a crash or a failed allocation gives a text saying so,
// so a regression that reserves what a hostile count asks for fails at once
// instead of swapping.
std::string InBoundedChild(const std::function<std::string()>& body, std::size_t extraBytes = std::size_t(256) << 20);

}  // namespace testing_support
