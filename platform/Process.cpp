#include "platform/Process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/Paths.h"

extern char** environ;

namespace plat {
namespace {

void ReportStartFailure(ProcessResult& r, int err) {
    r.started = false;
    r.error = err;
    r.errorText = ErrorText(err);
}

// Spawns argv in a process group of its own (so a time-out ends everything it
// started), in workDir when given. Answers 0 or the errno of a failed start:
// the spawn reports a failed chdir or exec itself.
int Spawn(const std::vector<std::string>& argv, const std::string& workDir, pid_t& pid) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    int err = posix_spawn_file_actions_init(&actions);
    if (err != 0) return err;
    err = posix_spawnattr_init(&attr);
    if (err != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return err;
    }
    if (!workDir.empty()) err = posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    if (err == 0) err = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    if (err == 0) err = posix_spawnattr_setpgroup(&attr, 0);
    if (err == 0) err = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return err;
}

// Answers 0 or the errno of a failed wait.
int Reap(pid_t pid, int& status) {
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Waits for the child's exit and reaps it: a process descriptor becomes
// readable the moment the child ends, so nothing polls. Answers false,
// leaving the child unreaped, at the time-out.
bool WaitForExit(pid_t pid, int timeoutMs, int& status, int& waitError) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return ms.count() > 0 ? static_cast<int>(ms.count()) : 0;
    };
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        int n;
        do {
            pollfd p{fd, POLLIN, 0};
            n = poll(&p, 1, left());
        } while (n < 0 && errno == EINTR);
        close(fd);
        if (n <= 0) return false;
        waitError = Reap(pid, status);
        return true;
    }
    // Kernels without process descriptors: short naps.
    for (;;) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) return true;
        if (w < 0 && errno != EINTR) {
            waitError = errno;
            return true;
        }
        if (left() == 0) return false;
        usleep(1000);
    }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workDir, int timeoutMs) {
    ProcessResult r;
    if (argv.empty() || argv[0].empty()) {
        ReportStartFailure(r, ENOENT);
        return r;
    }
    if (!workDir.empty() && !DirectoryExists(workDir)) {
        ReportStartFailure(r, ENOENT);
        r.errorText = "working folder not found: " + workDir;
        return r;
    }
    pid_t pid = 0;
    if (int err = Spawn(argv, workDir, pid); err != 0) {
        ReportStartFailure(r, err);
        return r;
    }
    r.started = true;

    int status = 0;
    int waitError = 0;
    if (timeoutMs == kWaitInfinite) {
        waitError = Reap(pid, status);
    } else if (!WaitForExit(pid, timeoutMs, status, waitError)) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        Reap(pid, status);
        r.timedOut = true;
        r.signal = SIGKILL;
        return r;
    }
    if (waitError != 0) {
        r.error = waitError;
        r.errorText = ErrorText(waitError);
        return r;
    }
    if (WIFEXITED(status)) {
        r.exited = true;
        r.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.signal = WTERMSIG(status);
    }
    return r;
}

}  // namespace plat
