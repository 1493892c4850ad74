#pragma once
#include <optional>
#include <string>

// What MirvaneViewer is configured with: read from "MirvaneViewer.ini" beside
// the program. Nothing here is compiled in; a value missing from the file is
// empty (texts) or the usual port.
namespace mirvane {

struct ProgramSettings {
    std::string PublicHost;
    int DatabasePort = 5432;
    int TunnelPort = 5433;
    int SshPort = 22;
    std::string SshUser;
    std::string DefaultUser;
    std::string DefaultUserPassword;
    std::string PrivateKeyName;
    std::string KeyStoragePassword;
    int KeyCheckWaitMs = 1500;
    int SplashWaitMs = 3000;
    int NoticeWaitMs = 3000;  // a wait window that only informs
};

constexpr const char* kProgramSettingsFile = "MirvaneViewer.ini";

ProgramSettings LoadProgramSettings(const std::string& path);

// A whole decimal number (blanks around it allowed), or fallback.
int ParseIntOr(const std::string& text, int fallback);
// A whole integer or number (blanks around allowed, C locale); nothing otherwise.
std::optional<int> ParseInt(const std::string& text);
std::optional<double> ParseNumber(const std::string& text);

}  // namespace mirvane
