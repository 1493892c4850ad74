#pragma once
#include <memory>
#include <string>
#include <vector>

// INI files with the Windows profile rules: sections and keys match without
// regard to case and surrounding blanks, the first match wins, values are
// trimmed and lose one pair of surrounding quotes, and the default applies only
// when the key is absent. A missing or unreadable file reads as empty.
namespace plat {

// bufferSize as the caller's buffer: at most bufferSize - 1 characters come
// back (0 means no limit).
std::string GetProfileString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue, size_t bufferSize = 0);
// A file read once for many look-ups: the answers GetProfileString gives
// while the file stays as it was read.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const std::string& file);
    ~ProfileSnapshot();
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          size_t bufferSize = 0) const;

private:
    struct Lines;
    std::unique_ptr<Lines> lines_;
};

// The leading integer of the value (0 when it has none); the default when absent.
int GetProfileInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue);
bool HasProfileKey(const std::string& file, const std::string& section, const std::string& key);

std::vector<std::string> GetProfileSectionNames(const std::string& file);
std::vector<std::string> GetProfileKeyNames(const std::string& file, const std::string& section);
// "key=value" lines of a section, values as GetProfileString gives them.
std::vector<std::string> GetProfileSection(const std::string& file, const std::string& section);

// Sets key to value, creating file and section when missing; the rest of the
// file keeps its bytes. The file is replaced atomically.
bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);
bool DeleteProfileKey(const std::string& file, const std::string& section, const std::string& key);
bool DeleteProfileSection(const std::string& file, const std::string& section);

}  // namespace plat
