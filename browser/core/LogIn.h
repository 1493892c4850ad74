#pragma once
#include <string>

// Texts and rules of the log-in that need no window.
namespace mirvane {

// The first rule that matches wins (case-sensitive), then DesiredUserStatus caps it.
int UserLevelFor(const std::string& userName, int desiredUserStatus);

std::string DatabaseErrorText(bool useSsh, const std::string& message, const std::string& code,
                              const std::string& detail);
std::string SshErrorText(const std::string& message);
extern const char* const kOtherLogInError;
extern const char* const kNotConnected;
extern const char* const kSecureConnection;
extern const char* const kStandardConnection;
extern const char* const kDirectConnectionNotice;
extern const char* const kUpdateNotice;
extern const char* const kLogInInfo;

}  // namespace mirvane
