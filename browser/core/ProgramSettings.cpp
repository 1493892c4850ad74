/*
 * Turns the text of an INI file into typed settings, keeping the defaults set in ProgramSettings
 * wherever a number is missing, malformed or out of range. The parsers accept a value just when
 * the whole trimmed text is used up, and the loader's port and wait helpers add their range checks
 * on top of that.
 */
#include "browser/core/ProgramSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/IniFile.h"
#include "platform/StringUtil.h"

namespace mirvane {

std::optional<int> ParseInt(const std::string& text) {
    std::string t = plat::Trim(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol reports overflow through errno, which a success does not reset, so it is cleared
    // first. The end pointer must reach the terminator, so "12abc" is refused rather than read as
    // 12.
    errno = 0;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

int ParseIntOr(const std::string& text, int fallback) { return ParseInt(text).value_or(fallback); }

std::optional<double> ParseNumber(const std::string& text) {
    std::string t = plat::Trim(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = plat::Strtod(t.c_str(), &end);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

ProgramSettings LoadProgramSettings(const std::string& path) {
    ProgramSettings s;
    auto text = [&](const char* section, const char* key) { return plat::GetProfileString(path, section, key, ""); };
    auto port = [&](const char* key, int fallback) {
        int v = ParseIntOr(text("Server", key), fallback);
        // A port outside 1 to 65535 counts as missing: 70000 for SshPort gives 22.
        return v > 0 && v < 65536 ? v : fallback;
    };
    auto wait = [&](const char* key, int fallback) {
        int v = ParseIntOr(text("Waits", key), fallback);
        // Zero is a valid wait, unlike a port; a negative value gives the default.
        return v >= 0 ? v : fallback;
    };
    s.PublicHost = text("Server", "PublicHost");
    s.DatabasePort = port("DatabasePort", s.DatabasePort);
    s.TunnelPort = port("TunnelPort", s.TunnelPort);
    s.SshPort = port("SshPort", s.SshPort);
    s.SshUser = text("Server", "SshUser");
    s.DefaultUser = text("Server", "DefaultUser");
    s.DefaultUserPassword = text("Server", "DefaultUserPassword");
    s.PrivateKeyName = text("Server", "PrivateKeyName");
    s.KeyStoragePassword = text("Server", "KeyStoragePassword");
    s.KeyCheckWaitMs = wait("KeyCheckWait", s.KeyCheckWaitMs);
    s.SplashWaitMs = wait("SplashWait", s.SplashWaitMs);
    s.NoticeWaitMs = wait("NoticeWait", s.NoticeWaitMs);
    return s;
}

}  // namespace mirvane
