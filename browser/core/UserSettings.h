#pragma once
#include <QDate>
#include <optional>
#include <string>

// The per-user settings file "Pelinor.ini" and the remembered password.
namespace mirvane {

// Digits rotate by 5 and letters by 13; applying it twice gives the text back.
std::string ScramblePassword(const std::string& text);

// Where a remembered password is kept: the desktop keyring, or a file only
// the user can read.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool Save(const std::string& secret) = 0;
    virtual std::optional<std::string> Load() = 0;
    virtual void Remove() = 0;
};

// A 0600 file, replaced atomically.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::string path) : path_(std::move(path)) {}
    bool Save(const std::string& secret) override;
    std::optional<std::string> Load() override;
    void Remove() override;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// EncryptPass holds this marker when the password lives in a SecretStore.
extern const char* const kProtectedMarker;
// EncryptPass and the saved password when no password is remembered.
constexpr const char* kNoSavedPassword = "none";

// "<per-user folder>/Brennic/Pelinor", created with its parents.
std::string PelinorFolder();
// PelinorFolder() + "/Pelinor.ini".
std::string PelinorIniPath();

// Dates in the locale's short format; a value that does not read gives fallback.
std::string FormatShortDate(const QDate& date);
QDate ParseShortDate(const std::string& text, const QDate& fallback);

// Reads of the settings file, each with the table's default for a missing or bad value.
namespace pelinor_ini {
QDate LastVisit(const std::string& ini);
std::string User(const std::string& ini);
bool Ssh(const std::string& ini);
// libpq's sslmode of a direct connection ("LogIn", "SSLMode"); empty: libpq's default.
std::string SslMode(const std::string& ini);
std::string EncryptPass(const std::string& ini);
int DesiredUserStatus(const std::string& ini);
std::string DefaultIOU(const std::string& ini);
std::optional<int> Placement(const std::string& ini, const char* key);
}  // namespace pelinor_ini

// EncryptPass turned back into the password, or kNoSavedPassword. A rotated value is
// moved into the store and the file then holds the marker.
std::string ReadSavedPassword(const std::string& ini, SecretStore& store);

struct ClosingValues {
    std::string user;
    bool rememberPassword = false;
    std::string password;
    bool useSsh = true;
    std::string defaultIOU;
    QDate today;
    int top = 0, left = 0, width = 0, height = 0;
};

// Writes the closing values in the file's order.
void WriteClosingSettings(const std::string& ini, const ClosingValues& values, SecretStore& store);

}  // namespace mirvane
