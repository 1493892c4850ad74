#pragma once
#include <string>

// Texts and rules of the log-in that need no window.
namespace mirvane {

// The first rule that matches wins (case-sensitive), then DesiredUserStatus caps it.
int UserLevelFor(const std::string& userName, int desiredUserStatus);

// A server that could not be reached; sshPort is the tunnel's SSH port, port
// the database port tried directly.
std::string DatabaseErrorText(bool useSsh, int sshPort, int port, const std::string& message,
                              const std::string& code, const std::string& detail);
// A server that was reached and turned the log-in down.
std::string LogInRefusedText(const std::string& host, int port, const std::string& user, const std::string& message,
                             const std::string& code, const std::string& detail);
// A tunnel that could not be opened over sshPort; databasePort is the direct one.
std::string SshErrorText(int sshPort, int databasePort, const std::string& message);
extern const char* const kOtherLogInError;
extern const char* const kNotConnected;
extern const char* const kSecureConnection;
extern const char* const kStandardConnection;
extern const char* const kDirectConnectionNotice;
extern const char* const kUpdateNotice;
extern const char* const kLogInInfo;

}  // namespace mirvane
