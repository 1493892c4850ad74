#pragma once
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

// The browser's own SSH tunnel over libssh: a client that logs in with a key
// and checks the server against a pinned host key, and a forwarder that
// listens on 127.0.0.1 and gives each accepted socket one channel to the
// database host.
namespace mirvane {

class SshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SshOptions {
    std::string Host;
    int Port = 22;
    std::string User;
    std::string PrivateKeyFile;  // OpenSSH form, protected by Passphrase
    std::string Passphrase;
    std::string HostKeyFile;  // the server's public key, OpenSSH form
};

class SshTunnel {
public:
    SshTunnel();
    ~SshTunnel();
    SshTunnel(const SshTunnel&) = delete;
    SshTunnel& operator=(const SshTunnel&) = delete;

    // Connects and logs in; throws SshError.
    void Connect(const SshOptions& options);
    // Listens on 127.0.0.1:localPort and forwards to destHost:destPort; throws SshError.
    void OpenChannel(int localPort, const std::string& destHost, int destPort);
    void CloseChannel();
    void Disconnect();
    bool Connected() const { return session_ != nullptr; }
    bool ChannelOpen() const { return listenFd_ >= 0; }
    const std::string& Host() const { return host_; }

private:
    struct Forwarder;
    void Run();
    void* session_ = nullptr;  // ssh_session, owned by the forwarder thread while it runs
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::string host_;
    std::string destHost_;
    int destPort_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace mirvane
