/*
 * Keeps the per-user settings between runs and moves the remembered password out of the INI file
 * into a SecretStore. The EncryptPass entry has three forms: "none", the marker saying that the
 * store holds the password, or a rotated password, which ReadSavedPassword converts to one of the
 * other two. WriteClosingSettings writes the entries that the pelinor_ini readers later take back,
 * so section names, keys and the date format must agree on both sides.
 */
#include "browser/core/UserSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <cstdio>
#include <filesystem>

#include "browser/core/ProgramSettings.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace mirvane {

const char* const kProtectedMarker = "{protected}";

std::string ScramblePassword(const std::string& text) {
    std::string out = text;
    // The branches exclude one another, so a shifted character is not shifted back by a later
    // test: '3' becomes '8' and 'a' becomes 'n'. Characters other than ASCII letters and digits
    // stay as they are.
    for (char& c : out) {
        if (c >= '0' && c <= '4')
            c = static_cast<char>(c + 5);
        else if (c >= '5' && c <= '9')
            c = static_cast<char>(c - 5);
        else if ((c >= 'A' && c <= 'M') || (c >= 'a' && c <= 'm'))
            c = static_cast<char>(c + 13);
        else if ((c >= 'N' && c <= 'Z') || (c >= 'n' && c <= 'z'))
            c = static_cast<char>(c - 13);
    }
    return out;
}

// The secret goes to a temporary file beside the target, which then takes the target's place by
// rename, so a failure before that leaves the previous secret untouched. Failures of the file
// calls return false, but create_directories is the throwing form here.
bool FileSecretStore::Save(const std::string& secret) {
    std::filesystem::create_directories(plat::FolderOf(path_));
    const std::string temp = path_ + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL insists on a new file, which is why a leftover one is unlinked first; the mode 0600
    // then applies from the moment it is created.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    // The call stands left of && so that it runs even after a failed write; the same holds for
    // close, which must release the descriptor in every case.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> FileSecretStore::Load() {
    struct stat st {};
    // Any permission for group or others makes the file count as absent: mode 0640 leaves 040
    // under the mask.
    if (::stat(path_.c_str(), &st) != 0 || (st.st_mode & 077) != 0) return std::nullopt;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

void FileSecretStore::Remove() { ::unlink(path_.c_str()); }

std::string PelinorFolder() {
    std::string folder = plat::JoinPath(plat::UserDataFolder(), "Brennic/Pelinor");
    std::error_code ec;
    // With the error code argument a failure does not throw; the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string PelinorIniPath() { return plat::JoinPath(PelinorFolder(), "Pelinor.ini"); }

// The text follows the current locale, so a date written under one locale may not read back under
// another; ParseShortDate then gives its fallback.
std::string FormatShortDate(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat).toStdString(); }

QDate ParseShortDate(const std::string& text, const QDate& fallback) {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QDate d = QLocale().toDate(QString::fromStdString(text), format);
    if (!d.isValid()) return fallback;
    // A two-digit year reads as 19xx; the settings were written this century.
    if (!format.contains(QLatin1String("yyyy")) && d.year() < 2000) d = d.addYears(100);
    return d;
}

namespace pelinor_ini {

namespace {
std::string Raw(const std::string& ini, const char* section, const char* key, const std::string& fallback) {
    return plat::GetProfileString(ini, section, key, fallback);
}
}  // namespace

QDate LastVisit(const std::string& ini) {
    return ParseShortDate(Raw(ini, "User", "LastVisit", ""), QDate::currentDate());
}
std::string User(const std::string& ini) { return Raw(ini, "LogIn", "User", "mirvaneviewer"); }
// Only an integer zero turns SSH off; text that is not a number counts as 1.
bool Ssh(const std::string& ini) { return ParseIntOr(Raw(ini, "LogIn", "SSH", "1"), 1) != 0; }
std::string SslMode(const std::string& ini) { return Raw(ini, "LogIn", "SSLMode", ""); }
std::string EncryptPass(const std::string& ini) { return Raw(ini, "LogIn", "EncryptPass", kNoSavedPassword); }
int DesiredUserStatus(const std::string& ini) { return ParseIntOr(Raw(ini, "User", "DesiredUserStatus", "99"), 99); }
std::string DefaultIOU(const std::string& ini) { return Raw(ini, "User", "DefaultIOU", "All"); }
std::optional<int> Placement(const std::string& ini, const char* key) {
    std::string v = Raw(ini, "Placement", key, "");
    // ParseIntOr has no separate sign for failure, and zero or negative positions are valid, so an
    // extreme value stands for "missing". A file that really holds this number reads as missing
    // too.
    int sentinel = -2147483647;
    int n = ParseIntOr(v, sentinel);
    if (n == sentinel) return std::nullopt;
    return n;
}

}  // namespace pelinor_ini

std::string ReadSavedPassword(const std::string& ini, SecretStore& store) {
    std::string value = pelinor_ini::EncryptPass(ini);
    // Tested before the rotation, which would otherwise turn "none" into "abar" and store that as
    // a password.
    if (value == kNoSavedPassword) return value;
    if (value == kProtectedMarker) return store.Load().value_or(kNoSavedPassword);
    // The password is returned even when the store refuses it; the entry then becomes "none", so
    // the next run finds nothing remembered.
    std::string password = ScramblePassword(value);
    // Never leave the old reversible form behind.
    plat::WriteProfileString(ini, "LogIn", "EncryptPass", store.Save(password) ? kProtectedMarker : kNoSavedPassword);
    return password;
}

void WriteClosingSettings(const std::string& ini, const ClosingValues& v, SecretStore& store) {
    plat::WriteProfileString(ini, "LogIn", "User", v.user);
    std::string encrypt = kNoSavedPassword;
    // The marker is written only after a successful save. If the user does not want the password
    // kept, or saving fails, any older secret is removed and the entry says "none", so file and
    // store agree.
    if (v.rememberPassword && store.Save(v.password))
        encrypt = kProtectedMarker;
    else
        store.Remove();
    plat::WriteProfileString(ini, "LogIn", "EncryptPass", encrypt);
    plat::WriteProfileString(ini, "LogIn", "SSH", v.useSsh ? "1" : "0");
    plat::WriteProfileString(ini, "User", "DefaultIOU", v.defaultIOU);
    plat::WriteProfileString(ini, "User", "LastVisit", FormatShortDate(v.today));
    plat::WriteProfileString(ini, "Placement", "Top", std::to_string(v.top));
    plat::WriteProfileString(ini, "Placement", "Left", std::to_string(v.left));
    plat::WriteProfileString(ini, "Placement", "Width", std::to_string(v.width));
    plat::WriteProfileString(ini, "Placement", "Height", std::to_string(v.height));
}

}  // namespace mirvane
