#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/Paths.h"

namespace plat {
namespace {

void ReportStartFailure(ProcessResult& r, int err) {
    r.started = false;
    r.error = err;
    r.errorText = ErrorText(err);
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
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child writes its errno here when chdir or exec fails; a successful
    // exec closes the pipe and the parent reads nothing.
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) {
        ReportStartFailure(r, errno);
        return r;
    }
    pid_t pid = fork();
    if (pid < 0) {
        int err = errno;
        close(pipefd[0]);
        close(pipefd[1]);
        ReportStartFailure(r, err);
        return r;
    }
    if (pid == 0) {
        setpgid(0, 0);
        close(pipefd[0]);
        int err = 0;
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) err = errno;
        if (err == 0) {
            execvp(args[0], args.data());
            err = errno;
        }
        ssize_t ignored = write(pipefd[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    setpgid(pid, pid);
    close(pipefd[1]);
    int childErr = 0;
    ssize_t n;
    do {
        n = read(pipefd[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    close(pipefd[0]);
    if (n == static_cast<ssize_t>(sizeof childErr)) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ReportStartFailure(r, childErr);
        return r;
    }
    r.started = true;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::milliseconds(1);
    int status = 0;
    for (;;) {
        pid_t w = waitpid(pid, &status, timeoutMs == kWaitInfinite ? 0 : WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) {
            r.error = errno;
            r.errorText = ErrorText(errno);
            return r;
        }
        if (timeoutMs != kWaitInfinite && std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            r.timedOut = true;
            r.signal = SIGKILL;
            return r;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(20)) pause *= 2;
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
