/*
 * Starts child processes for tests and reports how they ended. The Child constructor forks and
 * executes a program; after that Running, WaitForPath, KillAfter and Wait all learn its state
 * through Reap, which collects the exit status once and keeps it. KillAfter finishes in Wait,
 * which sends the SIGKILL and builds the result. InBoundedChild works without a Child: it forks,
 * runs a function in the copy and reads its text back through a pipe.
 */
#include "platform/testing/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <filesystem>
#include <stdexcept>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. With either,
// InBoundedChild sets no address space limit.
#define TRESK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRESK_TEST_ASAN 1
#endif
#endif

namespace testing_support {

// argv[0] must be a path, since execve does not search PATH. An empty argv or a failed fork throws
// here; later failures show only as the child's exit code, 126 for the preparation and 127 for the
// exec.
Child::Child(const std::vector<std::string>& argv, const ChildOptions& options) {
    if (argv.empty()) throw std::invalid_argument("Child: no program");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The environment is made here: the child of a threaded process must not
    // allocate before exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // The comparison includes the equals sign: a change to HOME drops "HOME=/root" but keeps
        // "HOMEPAGE=x".
        for (const auto& change : options.environment)
            replaced = replaced || entry.compare(0, change.first.size() + 1, change.first + "=") == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : options.environment)
        if (!value.empty()) env.push_back(name + "=" + value);
    // Pointers are taken only once env is complete, because a growing vector may move its strings.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("Child: fork failed");
    // The parent leaves here. The child must never return into the test's code, so each path below
    // ends in execve or _exit, which skips the exit handlers and stdio buffers copied from the
    // parent.
    if (pid_ > 0) return;
    // The child: only async-signal-safe calls until exec.
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
    if (!options.outputFile.empty()) {
        // Opened after chdir, so a relative name is taken from workDir, and before the user
        // changes, so it is opened with the parent's rights.
        int fd = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) _exit(126);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    if (options.fileSizeLimit >= 0) {
        // Ignored, the signal lets the write fail instead of ending the child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // The user id goes last: once it is given up, the process may no longer change its groups.
    if (options.userId >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.userId)) != 0 ||
                                setuid(static_cast<uid_t>(options.userId)) != 0))
        _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

// The blocking Reap leaves no zombie. A child already reaped gets no signal, as its pid may belong
// to another process by then.
Child::~Child() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
}

// True once the end has been collected. waitpid reports an end only once, so reaped_ and status_
// keep it for later calls. False means nothing was collected, and an interrupted wait is repeated.
bool Child::Reap(bool block) {
    if (reaped_) return true;
    for (;;) {
        pid_t w = waitpid(pid_, &status_, block ? 0 : WNOHANG);
        if (w == pid_) return reaped_ = true;
        if (w < 0 && errno == EINTR) continue;
        return false;
    }
}

bool Child::Running() { return !Reap(false); }

bool Child::WaitForPath(const std::string& path, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::error_code ec;
    while (!std::filesystem::exists(path, ec)) {
        // The path is looked up once more because the child may have made it between the loop's
        // check and its own end.
        if (!Running() || std::chrono::steady_clock::now() >= end) return std::filesystem::exists(path, ec);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

ChildEnd Child::KillAfter(std::chrono::milliseconds delay) {
    const auto end = std::chrono::steady_clock::now() + delay;
    while (Running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    // With a limit of zero, Wait kills at once a child that is still running; one that has ended
    // just gets its status reported.
    return Wait(std::chrono::milliseconds(0));
}

ChildEnd Child::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (Running()) {
        kill(pid_, SIGKILL);
        killed_ = true;
        Reap(true);
    }
    ChildEnd result;
    result.exited = WIFEXITED(status_);
    result.exitCode = result.exited ? WEXITSTATUS(status_) : -1;
    // The child may end by itself just before the signal arrives; the status then shows an exit
    // and killed stays false. A SIGKILL from elsewhere does not count either, as killed_ is not
    // set.
    result.killed = killed_ && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    return result;
}

std::string InBoundedChild(const std::function<std::string()>& body, std::size_t extraBytes) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid < 0) return "no child";
    if (pid == 0) {
        close(fds[0]);
#ifndef TRESK_TEST_ASAN
        unsigned long long pages = 0;
        // The first field of statm is the current size in pages. With 10000 pages of 4096 bytes
        // and the default 256 MiB extra, the limit is 40960000 + 268435456 = 309395456 bytes.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes,
                     RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)extraBytes;
#endif
        std::string answer;
        try {
            answer = body();
        } catch (const std::bad_alloc&) {
            answer = "out of memory";
        }
        (void)!write(fds[1], answer.data(), answer.size());
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or read would never report the end.
    // Reading comes before waitpid because a child with an answer larger than the pipe holds
    // cannot exit until it is drained.
    close(fds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status));
    return answer;
}

}  // namespace testing_support
