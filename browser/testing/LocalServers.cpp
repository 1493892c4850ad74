/*
 * Runs throwaway PostgreSQL and OpenSSH servers as child processes on the loopback address. Each
 * constructor prepares a temporary folder, picks a free port, starts the server and returns only
 * once that server answers; otherwise it stops everything and throws with the log text. The
 * process helpers at the top are shared by both classes: a child is started in its own process
 * group, polled with waitpid, and its pid variable goes back to -1 once it is reaped. That -1
 * drives both the retry loops and the repeatable Stop. The /proc search at the end lets the sshd
 * start-up confirm who holds the port.
 */
#include "browser/testing/LocalServers.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/Loopback.h"
#include "platform/Process.h"

namespace mirvane_testing {
namespace {

namespace fs = std::filesystem;

const char* const kPgBin = "/usr/lib/postgresql/15/bin/";

// A file that cannot be opened gives an empty string, not an error; CreateDatabase and the /proc
// search build on that.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is closed first so the bytes are on file before a server reads them, and chmod then
// sets the exact mode regardless of the umask.
void WriteAll(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    chmod(path.c_str(), mode);
}

// mkdtemp replaces the six X characters inside the string itself, so tmpl holds the real path
// afterwards.
std::string MakeTempFolder(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    // The postgres user must reach what lies inside.
    chmod(tmpl.c_str(), 0755);
    return tmpl;
}

// The alphabet has 56 characters (24 lower-case, 24 upper-case, 8 digits), matching the modulus.
// With letters and digits only, ConnInfo can place the secret in a connection string without
// quoting.
std::string RandomSecret() {
    std::random_device rd;
    std::string s;
    const char* digits = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 24; ++i) s += digits[rd() % 56];
    return s;
}

bool RunningAsRoot() { return geteuid() == 0; }

// The argument vector that runs a PostgreSQL program as its own user when we are root.
std::vector<std::string> AsPostgres(std::vector<std::string> argv) {
    // PostgreSQL refuses to run as root, hence the change of user. setpriv replaces itself with
    // the program, so the pid from StartBackground is still the server's own.
    if (!RunningAsRoot()) return argv;
    // The parent-death signal is set again after the change of user.
    std::vector<std::string> out = {"setpriv",       "--reuid=postgres", "--regid=postgres",
                                    "--init-groups", "--pdeathsig=TERM", "--"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

// Does nothing for an ordinary user, whose servers run under the same account that made the files.
void ChownToPostgres(const std::string& path) {
    if (!RunningAsRoot()) return;
    passwd* pw = getpwnam("postgres");
    if (!pw) throw std::runtime_error("no postgres user");
    if (chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown failed: " + path);
}

// The result includes its quotes: Dornley_a becomes "Dornley_a" as an identifier and 'Dornley_a'
// as a literal. Escaping follows the connection's settings, so c must be open. libpq allocates the
// buffer, hence the copy before PQfreemem.
std::string Quoted(PGconn* c, const std::string& text, bool identifier) {
    char* q = identifier ? PQescapeIdentifier(c, text.c_str(), text.size())
                         : PQescapeLiteral(c, text.c_str(), text.size());
    std::string out = q ? q : "";
    PQfreemem(q);
    return out;
}

// Uses the error-code form because it is reached from destructors, where a file system exception
// would end the program.
void RemoveTree(const std::string& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

// Returns as soon as the fork is done. A program that cannot be executed still yields a pid and
// shows up later as exit status 127, so callers must watch the child with waitpid. argv needs at
// least the program name.
pid_t StartBackground(const std::vector<std::string>& argv, const std::string& logFile) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The child leads its own group, so StopBackground can reach its descendants with a
        // negative pid.
        setpgid(0, 0);
        // A test that dies without its clean-up takes its servers with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Append mode lets several start attempts share one log, and keeps the earlier output for
        // the error text.
        int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit leaves without running the exit handlers or flushing the stream buffers copied
        // from the parent.
        _exit(127);
    }
    return pid;
}

// Polls for about 5 seconds (500 times 10 ms) before it resorts to SIGKILL. Setting pid to -1
// after reaping makes a second call harmless and keeps a number the system may reuse from being
// signalled.
void StopBackground(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Takes the whole group first, so that workers do not outlive their parent; the blocking wait
    // below then reaps the child.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

// Every failure path reads the log before calling Stop, which deletes it, and calls Stop itself,
// because the destructor does not run for an object whose constructor throws.
LocalPostgres::LocalPostgres() : superPassword_(RandomSecret()) {
    dir_ = MakeTempFolder("tresk-pg");
    const std::string data = dir_ + "/data";
    fs::create_directory(data);
    chmod(data.c_str(), 0700);
    ChownToPostgres(data);
    // The server creates its socket in this folder, so its user must be able to write there.
    ChownToPostgres(dir_);
    const std::string pwfile = dir_ + "/pw";
    // initdb reads the superuser password from this file, which keeps it off the command line.
    WriteAll(pwfile, superPassword_ + "\n", 0600);
    ChownToPostgres(pwfile);
    const std::string log = dir_ + "/server.log";
    WriteAll(log, "");
    ChownToPostgres(log);
    pid_t init = StartBackground(AsPostgres({std::string(kPgBin) + "initdb", "-D", data, "-U", "postgres", "-A",
                                             "scram-sha-256", "--pwfile=" + pwfile, "-E", "UTF8", "--locale=C", "-N"}),
                                 log);
    int status = -1;
    if (init < 0 || waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string text = ReadAll(log);
        Stop();
        throw std::runtime_error("initdb failed: " + text);
    }
    // A free port may be taken by another process before the server binds it:
    // the server then ends and starts again on another. It is pinged through
    // its own socket folder, which only answers once its TCP port is bound, so
    // a server of another test on the same port is never taken for ours.
    const std::string ping = "host=" + dir_ + " dbname=postgres user=postgres connect_timeout=2";
    // A pid_ of -1 means no server is running: it leads to another attempt, while a positive value
    // keeps the loop from starting a second server on the same data folder.
    for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
        port_ = plat::FreeLoopbackPort();
        // The settings that turn off syncing trade crash safety for speed, which costs nothing
        // here because the data folder is deleted on Stop.
        pid_ = StartBackground(AsPostgres({std::string(kPgBin) + "postgres", "-D", data, "-p", std::to_string(port_),
                                           "-k", dir_, "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                                           "synchronous_commit=off", "-c", "full_page_writes=off", "-c",
                                           "max_connections=40", "-c", "shared_buffers=32MB"}),
                               log);
        const std::string portPing = ping + " port=" + std::to_string(port_);
        // Waits at least 12 seconds (600 times 20 ms), plus the time of the pings. PQping needs no
        // password. If the server has ended, waitpid reaps it and the next attempt picks a new
        // port.
        for (int i = 0; i < 600 && pid_ > 0; ++i) {
            if (PQping(portPing.c_str()) == PQPING_OK) return;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                pid_ = -1;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) break;  // running but never answered
    }
    std::string text = ReadAll(log);
    Stop();
    throw std::runtime_error("postgres did not start: " + text);
}

LocalPostgres::~LocalPostgres() { Stop(); }

void LocalPostgres::Stop() {
    // SIGINT asks PostgreSQL for a fast shutdown that drops open sessions; SIGTERM would wait for
    // clients to leave.
    StopBackground(pid_, SIGINT);
    if (!dir_.empty()) RemoveTree(dir_);
    // An empty dir_ marks the folder as gone, so the destructor can follow an explicit Stop.
    dir_.clear();
}

std::string LocalPostgres::ConnInfo(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + database +
           " user=postgres password=" + superPassword_;
}

// Opens a fresh connection for each call, so session settings do not carry over. A string of
// several statements runs as one implicit transaction unless it controls transactions itself, and
// the last result is the one checked.
void LocalPostgres::Exec(const std::string& database, const std::string& sql) {
    PGconn* c = PQconnectdb(ConnInfo(database).c_str());
    std::string error;
    if (PQstatus(c) != CONNECTION_OK) {
        // Copied at once, since the text belongs to the connection and goes with PQfinish, which
        // is needed after a failed connect too.
        error = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) error = PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(c);
    if (!error.empty()) throw std::runtime_error(error);
}

// No rows and an SQL NULL both come back as an empty string, so a query that must tell them apart
// has to say so in its value.
std::string LocalPostgres::Value(const std::string& database, const std::string& sql) {
    PGconn* c = PQconnectdb(ConnInfo(database).c_str());
    std::string out, error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            error = PQresultErrorMessage(r);
        else if (PQntuples(r) > 0)
            out = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    PQfinish(c);
    if (!error.empty()) throw std::runtime_error(error);
    return out;
}

void LocalPostgres::CreateDatabase(const std::string& name, const std::vector<Role>& roles,
                                   const std::vector<std::string>& sqlFiles) {
    // This connection serves only the quoting; the statements themselves go through Exec.
    PGconn* c = PQconnectdb(ConnInfo("postgres").c_str());
    std::string setup = "CREATE DATABASE " + Quoted(c, name, true) + ";";
    for (const auto& role : roles) {
        setup += "CREATE ROLE " + Quoted(c, role.name, true) + " LOGIN" + (role.superuser ? " SUPERUSER" : "") +
                 " PASSWORD " + Quoted(c, role.password, false) + ";";
    }
    PQfinish(c);
    // CREATE DATABASE cannot run inside the implicit transaction of a multi-statement string.
    size_t first = setup.find(';');
    Exec("postgres", setup.substr(0, first + 1));
    // Without roles nothing follows the first semicolon, and the second call is skipped. Roles
    // belong to the whole server, so a second database cannot be created with the same role names.
    if (first + 1 < setup.size()) Exec("postgres", setup.substr(first + 1));
    for (const auto& file : sqlFiles) {
        std::string sql = ReadAll(file);
        if (sql.empty()) throw std::runtime_error("empty or missing SQL file " + file);
        Exec(name, sql);
    }
    c = PQconnectdb(ConnInfo(name).c_str());
    std::string grants;
    // The doubled backslash reaches SQL as one and makes the underscore literal, so just names
    // starting with pg_ are left out. The query comes after the SQL files because the grants cover
    // only schemas and tables that exist by then.
    PGresult* r = PQexec(c,
                         "SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                         "AND nspname <> 'information_schema'");
    for (const auto& role : roles) {
        for (int i = 0; i < PQntuples(r); ++i) {
            std::string schema = Quoted(c, PQgetvalue(r, i, 0), true);
            std::string who = Quoted(c, role.name, true);
            grants += "GRANT USAGE ON SCHEMA " + schema + " TO " + who + ";";
            grants += "GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + who + ";";
        }
    }
    PQclear(r);
    PQfinish(c);
    if (!grants.empty()) Exec(name, grants);
}

// Makes three key pairs: the server's host key, a spare host key and the user's key. The client
// side gets the public host key and the private user key in keyFolder, which must already exist;
// the public user key becomes the server's authorized_keys.
LocalSshd::LocalSshd(int forwardPort, const std::string& keyFolder, const std::string& hostKeyFileName,
                     const std::string& privateKeyFileName, const std::string& passphrase) {
    dir_ = MakeTempFolder("tresk-sshd");
    chmod(dir_.c_str(), 0700);
    auto keygen = [&](const std::string& file, const std::string& pass) {
        auto r = plat::RunProcess({"ssh-keygen", "-q", "-t", "ed25519", "-N", pass, "-C", "tresk-test", "-f", file},
                                  dir_, 60000);
        if (!r.exited || r.exitCode != 0) throw std::runtime_error("ssh-keygen failed");
    };
    keygen(dir_ + "/host", "");
    keygen(dir_ + "/other", "");
    keygen(dir_ + "/user", passphrase);
    fs::copy_file(dir_ + "/user.pub", dir_ + "/authorized_keys");
    fs::copy_file(dir_ + "/host.pub", keyFolder + "/" + hostKeyFileName, fs::copy_options::overwrite_existing);
    fs::copy_file(dir_ + "/user", keyFolder + "/" + privateKeyFileName, fs::copy_options::overwrite_existing);
    // sshd started as root may need this folder for privilege separation. The result is ignored
    // because the folder may well exist already.
    mkdir("/run/sshd", 0755);
    // As for the PostgreSQL server: a port taken before sshd binds it ends
    // sshd, which starts again on another; the port counts as ours only when
    // our own sshd holds it.
    for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
        port_ = plat::FreeLoopbackPort();
        std::string config =
            "ListenAddress 127.0.0.1\n"
            "Port " +
            std::to_string(port_) +
            "\n"
            "HostKey " +
            dir_ +
            "/host\n"
            "PidFile none\n"
            "AuthorizedKeysFile " +
            dir_ +
            "/authorized_keys\n"
            "StrictModes no\n"
            "UsePAM no\n"
            "PasswordAuthentication no\n"
            "KbdInteractiveAuthentication no\n"
            "PubkeyAuthentication yes\n"
            "PermitRootLogin prohibit-password\n"
            "AllowUsers " +
            User() +
            "\n"
            "AllowTcpForwarding local\n"
            "PermitOpen 127.0.0.1:" +
            std::to_string(forwardPort) +
            "\n"
            "X11Forwarding no\n"
            "PermitTTY no\n"
            "AllowAgentForwarding no\n"
            "LogLevel ERROR\n";
        // Rewritten on each attempt, since the port is part of it. StrictModes is off so that sshd
        // accepts a key file below a shared temporary folder.
        WriteAll(dir_ + "/sshd_config", config, 0600);
        // sshd must be called by absolute path because it executes itself again. -D keeps it in
        // the foreground, so pid_ stays the listener's pid, and -e sends its messages to the log.
        pid_ = StartBackground({"/usr/sbin/sshd", "-D", "-e", "-f", dir_ + "/sshd_config"}, dir_ + "/sshd.log");
        for (int i = 0; i < 500 && pid_ > 0; ++i) {
            if (plat::LoopbackPortAnswers(port_)) {
                // An answer alone could come from a stranger on the same port, so pid_ must be
                // among the holders. If it is not, the loop goes on until our sshd listens, ends
                // or runs out of tries.
                const std::vector<pid_t> holders = ProcessesWithLocalPort(port_, "sshd");
                if (std::find(holders.begin(), holders.end(), pid_) != holders.end()) return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                pid_ = -1;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) break;  // running but never listening
    }
    std::string text = ReadAll(dir_ + "/sshd.log");
    Stop();
    throw std::runtime_error("sshd did not start: " + text);
}

LocalSshd::~LocalSshd() { Stop(); }

void LocalSshd::Stop() {
    StopBackground(pid_, SIGTERM);
    if (!dir_.empty()) RemoveTree(dir_);
    dir_.clear();
}

// Goes by the effective user, and falls back to root when the account has no passwd entry.
std::string LocalSshd::User() const {
    passwd* pw = getpwuid(geteuid());
    return pw ? pw->pw_name : "root";
}

std::string LocalSshd::OtherHostPublicKey() const { return ReadAll(dir_ + "/other.pub"); }

// Joins two views of /proc: the TCP table gives the socket inodes for a port, and each process's
// fd links tell who holds them. Only IPv4 sockets are seen. Listening and connected sockets both
// count, and a process holding several matching sockets is listed once for each.
std::vector<pid_t> ProcessesWithLocalPort(int port, const std::string& name) {
    // Socket inodes bound to the local port, from /proc/net/tcp.
    std::vector<std::string> inodes;
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    // Skips the column headings.
    std::getline(tcp, line);
    while (std::getline(tcp, line)) {
        std::istringstream in(line);
        std::string sl, local, remote, st, queues, tr, retr, uid, timeout, inode;
        in >> sl >> local >> remote >> st >> queues >> tr >> retr >> uid >> timeout >> inode;
        size_t colon = local.find(':');
        if (colon == std::string::npos) continue;
        // The table writes ports in hexadecimal: a local field ending in :1538 is port 5432.
        if (std::stoi(local.substr(colon + 1), nullptr, 16) == port) inodes.push_back(inode);
    }
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (!proc) return pids;
    while (dirent* e = readdir(proc)) {
        pid_t pid = atoi(e->d_name);
        if (pid <= 0) continue;
        std::string comm = ReadAll("/proc/" + std::to_string(pid) + "/comm");
        // A prefix test, because comm ends in a newline. The kernel cuts comm to 15 characters, so
        // a longer name never matches.
        if (comm.rfind(name, 0) != 0) continue;
        std::error_code ec;
        // A process that has ended or whose fd folder may not be read sets ec and is passed over.
        for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::string target = fs::read_symlink(it->path(), ec).string();
            for (const auto& inode : inodes)
                if (target == "socket:[" + inode + "]") pids.push_back(pid);
        }
    }
    closedir(proc);
    return pids;
}

}  // namespace mirvane_testing
