#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A PostgreSQL server and an OpenSSH server of our own on 127.0.0.1, for the
// browser's tests, benchmarks and the local start tool. Each lives in its own
// temporary folder and is stopped when the object goes.
namespace mirvane_testing {

struct Role {
    std::string name;
    std::string password;
    bool superuser = false;
};

class LocalPostgres {
public:
    // Starts initdb and postgres (as the postgres user when run as root) with
    // scram passwords. Throws std::runtime_error with the server's output on failure.
    LocalPostgres();
    ~LocalPostgres();
    LocalPostgres(const LocalPostgres&) = delete;
    LocalPostgres& operator=(const LocalPostgres&) = delete;

    int Port() const { return port_; }
    const std::string& SuperPassword() const { return superPassword_; }
    // Creates the database with the roles (each may read every table of it)
    // and runs the SQL files in order as the superuser.
    void CreateDatabase(const std::string& name, const std::vector<Role>& roles,
                        const std::vector<std::string>& sqlFiles);
    // Runs SQL as the superuser on a database; throws with the server's text.
    void Exec(const std::string& database, const std::string& sql);
    // The first value of a query run as the superuser.
    std::string Value(const std::string& database, const std::string& sql);
    std::string Folder() const { return dir_; }
    void Stop();

private:
    std::string ConnInfo(const std::string& database) const;
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string superPassword_;
};

// sshd taking key log-in only for the current user and forwarding only to
// 127.0.0.1:<forwardPort>. Writes the host's public key and the user's
// passphrase-protected private key (OpenSSH form) into keyFolder under the
// given file names.
class LocalSshd {
public:
    LocalSshd(int forwardPort, const std::string& keyFolder, const std::string& hostKeyFileName,
              const std::string& privateKeyFileName, const std::string& passphrase);
    ~LocalSshd();
    LocalSshd(const LocalSshd&) = delete;
    LocalSshd& operator=(const LocalSshd&) = delete;

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string User() const;
    // A second host key of the same type that the server does not use.
    std::string OtherHostPublicKey() const;
    void Stop();

private:
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// Pids of the processes named like `name` that hold a TCP socket whose local
// port is `port` (read from /proc); the test uses it to see who connected.
std::vector<pid_t> ProcessesWithLocalPort(int port, const std::string& name);

// Runs a program in the background with its output in logFile; -1 when it
// could not start.
pid_t StartBackground(const std::vector<std::string>& argv, const std::string& logFile);
// Ends a background process (signal, then SIGKILL after a while) and reaps it.
void StopBackground(pid_t& pid, int signal);

}  // namespace mirvane_testing
