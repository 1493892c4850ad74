#pragma once
#include <string>
#include <vector>

// Child processes in place of CreateProcess and WaitForSingleObject: an
// argument vector, never a shell string.
namespace plat {

constexpr int kWaitInfinite = -1;

struct ProcessResult {
    bool started = false;   // the program was found and began to run
    bool timedOut = false;  // still running at the time-out: it was ended and reaped
    bool exited = false;    // ended by itself with exitCode
    int exitCode = -1;
    int signal = 0;         // the signal that ended it, when it did not exit
    int error = 0;          // errno of a failure to start
    std::string errorText;  // the system's text for error
};

// Runs argv[0] (looked up in PATH when it has no "/") with argv, in workDir
// when it is not empty (the caller's own folder is left alone), and waits at
// most timeoutMs (kWaitInfinite: no limit). A child still running then is
// killed with everything it started, and reaped.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workDir, int timeoutMs);

}  // namespace plat
