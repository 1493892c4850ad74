/*
 * Carries local TCP connections to a remote host through one SSH session. Connect builds a session
 * that is kept just when the server's key matches the pinned one and the login succeeds;
 * OpenChannel then needs that session, opens a loopback listener and starts a thread in Run. Run
 * copies bytes both ways between each accepted socket and its SSH channel. The calling thread
 * stops it through the stop_ flag and a byte in the wake pipe, and a listenFd_ of -1 means that no
 * forwarder is set up.
 */
#include "browser/core/SshTunnel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Paths.h"

namespace mirvane {
namespace {

ssh_session S(void* p) { return static_cast<ssh_session>(p); }

// Frees the key on every way out of Connect, including the exceptions thrown by its fail helper.
struct KeyHolder {
    ssh_key key = nullptr;
    ~KeyHolder() {
        if (key) ssh_key_free(key);
    }
};

// send may take just part of the data, so the loop goes on from the first unsent byte and retries
// after a signal. MSG_NOSIGNAL turns a write to a closed socket into an error return, where
// SIGPIPE would by default end the whole program.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SshTunnel::SshTunnel() { ssh_init(); }

SshTunnel::~SshTunnel() { Disconnect(); }

// Any earlier session and its forwarder are shut down first. The new session stays in a local
// variable until the login has succeeded, so after a failure Connected() is false.
void SshTunnel::Connect(const SshOptions& o) {
    Disconnect();
    ssh_session s = ssh_new();
    if (!s) throw SshError("Could not create an SSH session.");
    // Releases the half-built session and always throws, so the code after a failed check never
    // runs. The text arrives as a std::string, which copies a message from ssh_get_error before
    // ssh_free destroys the session that owns it.
    auto fail = [&](const std::string& text) {
        ssh_disconnect(s);
        ssh_free(s);
        throw SshError(text);
    };
    int port = o.Port;
    long timeout = 10;
    int no = 0;
    ssh_options_set(s, SSH_OPTIONS_HOST, o.Host.c_str());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_USER, o.User.c_str());
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &timeout);
    // The user's and the system's SSH configuration and known-hosts files are kept out, so the
    // outcome depends on the given options and the pinned key alone.
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, "/dev/null");
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");

    KeyHolder pinned, priv, server;
    if (ssh_pki_import_pubkey_file(o.HostKeyFile.c_str(), &pinned.key) != SSH_OK)
        fail("The host key file could not be read: " + o.HostKeyFile);
    if (ssh_pki_import_privkey_file(o.PrivateKeyFile.c_str(), o.Passphrase.c_str(), nullptr, nullptr, &priv.key) !=
        SSH_OK)
        fail("The private key could not be read (missing file or wrong passphrase): " + o.PrivateKeyFile);
    // Offer only the pinned key's type, so the server shows the key we can check.
    const char* type = ssh_key_type_to_char(ssh_key_type(pinned.key));
    if (type) ssh_options_set(s, SSH_OPTIONS_HOSTKEYS, type);

    if (ssh_connect(s) != SSH_OK) fail(ssh_get_error(s));
    // This comparison stands in for the known-hosts check and must stay ahead of the login, so
    // that no authentication is tried with a server whose key differs.
    if (ssh_get_server_publickey(s, &server.key) != SSH_OK ||
        ssh_key_cmp(server.key, pinned.key, SSH_KEY_CMP_PUBLIC) != 0)
        fail("The SSH server's host key does not match the pinned key " + plat::FileNameOf(o.HostKeyFile) + ".");
    int fd = ssh_get_fd(s);
    int on = 1;
    // Keepalive probes let the system notice a dead peer even when no data flows through the
    // tunnel.
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    if (ssh_userauth_publickey(s, nullptr, priv.key) != SSH_AUTH_SUCCESS)
        fail(std::string("The SSH server refused the key: ") + ssh_get_error(s));
    session_ = s;
    host_ = o.Host;
}

// Closing the previous channel first also joins its thread; assigning to a std::thread that is
// still joinable would end the program.
void SshTunnel::OpenChannel(int localPort, const std::string& destHost, int destPort) {
    if (!session_) throw SshError("The SSH client is not connected.");
    CloseChannel();
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // Lets the same port be bound again soon after a close, while old connections still linger in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(localPort));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        // errno is saved before close, which may overwrite it.
        int err = errno;
        close(fd);
        throw SshError("Cannot listen on 127.0.0.1:" + std::to_string(localPort) + ": " + plat::ErrorText(err));
    }
    if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(fd);
        throw SshError("Cannot start the SSH forwarder.");
    }
    // Run reads these members from its own thread, so they are set before the thread starts. stop_
    // is cleared as well, since an earlier CloseChannel leaves it true.
    listenFd_ = fd;
    destHost_ = destHost;
    destPort_ = destPort;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void SshTunnel::CloseChannel() {
    if (listenFd_ < 0) return;
    // The flag is set before the byte is written, so a poll woken by the pipe finds it true. The
    // descriptors are closed after the join because Run still uses them until then. If Run has
    // already ended because the SSH connection was lost, the join returns at once and the cleanup
    // is the same.
    stop_ = true;
    ssize_t ignored = write(wakeFds_[1], "x", 1);
    (void)ignored;
    if (thread_.joinable()) thread_.join();
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
    listenFd_ = -1;
    wakeFds_[0] = wakeFds_[1] = -1;
}

void SshTunnel::Disconnect() {
    // The forwarder has to be gone before the session is freed, because Run works on that same
    // session.
    CloseChannel();
    if (!session_) return;
    ssh_disconnect(S(session_));
    ssh_free(S(session_));
    session_ = nullptr;
}

// The forwarder owns the session while it runs: libssh sessions are used
// from one thread only.
void SshTunnel::Run() {
    struct Pair {
        int fd;
        ssh_channel channel;
    };
    std::vector<Pair> pairs;
    std::vector<char> buffer(64 * 1024);
    ssh_session s = S(session_);
    // Ends one connection on both sides and removes it from the list. Later pairs move down by one
    // index, so callers must not step past index i afterwards.
    auto drop = [&](size_t i) {
        ssh_channel_send_eof(pairs[i].channel);
        ssh_channel_close(pairs[i].channel);
        ssh_channel_free(pairs[i].channel);
        close(pairs[i].fd);
        pairs.erase(pairs.begin() + static_cast<long>(i));
    };
    while (!stop_) {
        std::vector<pollfd> fds;
        // Slot 0 is the wake pipe, 1 the listener, 2 the SSH socket, and slot 3 + i belongs to
        // pair i as the list stands now.
        fds.push_back({wakeFds_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        fds.push_back({ssh_get_fd(s), POLLIN, 0});
        for (const auto& p : pairs) fds.push_back({p.fd, POLLIN, 0});
        // libssh may hold data it has read already, so the wait stays short.
        poll(fds.data(), fds.size(), 20);
        if (stop_) break;
        if (fds[1].revents & POLLIN) {
            sockaddr_in peer{};
            socklen_t len = sizeof peer;
            int client = accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
            if (client >= 0) {
                ssh_channel ch = ssh_channel_new(s);
                // If the server does not open the channel, the accepted socket is closed, so the
                // local program sees its connection end instead of hanging.
                if (ch && ssh_channel_open_forward(ch, destHost_.c_str(), destPort_, "127.0.0.1",
                                                   ntohs(peer.sin_port)) == SSH_OK) {
                    pairs.push_back({client, ch});
                } else {
                    if (ch) ssh_channel_free(ch);
                    close(client);
                }
            }
        }
        for (size_t i = 0; i < pairs.size();) {
            bool closed = false;
            pollfd* pf = &fds[3 + i];
            // A pair accepted in this round has no poll slot yet: with two pairs polled, fds holds
            // 5 entries, and a new pair at index 2 fails the test 2 < 5 - 3. Its socket is first
            // read in the next round. POLLHUP is included so that recv gets to report the end of
            // the stream.
            if (i < fds.size() - 3 && pf->fd == pairs[i].fd && (pf->revents & (POLLIN | POLLHUP))) {
                ssize_t n = recv(pairs[i].fd, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    closed = true;
                } else if (ssh_channel_write(pairs[i].channel, buffer.data(), static_cast<uint32_t>(n)) == SSH_ERROR) {
                    closed = true;
                }
            }
            // Runs for each pair whether or not the SSH socket was signalled, because libssh may
            // already have buffered data for any channel. It reads until nothing is left.
            while (!closed) {
                int n = ssh_channel_read_nonblocking(pairs[i].channel, buffer.data(),
                                                     static_cast<uint32_t>(buffer.size()), 0);
                if (n == SSH_ERROR) {
                    closed = true;
                } else if (n > 0) {
                    if (!SendAll(pairs[i].fd, buffer.data(), static_cast<size_t>(n))) closed = true;
                } else {
                    // No data can mean an idle channel or a finished one; just the finished one is
                    // dropped.
                    if (ssh_channel_is_eof(pairs[i].channel) || ssh_channel_is_closed(pairs[i].channel)) closed = true;
                    break;
                }
            }
            if (closed) {
                drop(i);
                // The poll slots no longer line up with the pairs; the next round rebuilds them.
                for (size_t j = 3 + i; j < fds.size(); ++j) fds[j].revents = 0;
            } else {
                // Advances only when the pair stays; after a drop the next pair already sits at
                // index i.
                ++i;
            }
        }
        if (!ssh_is_connected(s)) break;
    }
    while (!pairs.empty()) drop(pairs.size() - 1);
}

}  // namespace mirvane
