/*
 * Keeps the locations of the settings and catalogue files and creates the single application
 * object on first use. Start-up finds the library's folder, derives both file paths from it and
 * then reads the number format. Later calls can rename or move the files, and the profile readers
 * use whichever settings file is current.
 */
#include "language-extension/TolvaneApp.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace tolvane {
namespace {

constexpr const char* kSettingsName = "Tolvane.INI";
constexpr const char* kCatalogueName = "VexlLib.INI";

// The folder part of a path with its final "/", empty when it has none.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void IniPaths::SetIniPaths(const std::string& name) {
    // The first call and an empty name both reset to the library's folder, so moduleFolder must be
    // set beforehand.
    if (iniFolder.empty() || settingsFile.empty() || catalogueFile.empty() || name.empty()) {
        iniFolder = moduleFolder + "/";
        settingsFile = iniFolder + (name.empty() ? kSettingsName : name);
        catalogueFile = iniFolder + kCatalogueName;
        return;
    }
    // The search starts at the second character, so a leading "/" alone does not make a path.
    // "/etc/My.INI" does, and gives the folder "/etc/".
    const size_t slash = name.find('/', 1);
    if (slash != std::string::npos && slash + 1 < name.size()) {
        iniFolder = FolderPart(name);
        settingsFile = name;
        catalogueFile = iniFolder + kCatalogueName;
        return;
    }
    // A bare name stays beside the current file: "New.INI" after "/a/Old.INI" gives "/a/New.INI",
    // with the catalogue in "/a/" too.
    const std::string folder = FolderPart(settingsFile);
    const std::string base = folder.empty() ? iniFolder : folder;
    settingsFile = base + name;
    catalogueFile = base + kCatalogueName;
}

bool IniPaths::UpdateIniPaths(const char* folder) {
    if (!folder || !*folder) return false;
    const std::string f = folder;
    if (f.back() != '/') return false;
    iniFolder = f;
    // A file without a "/" after its first character stays where it is.
    for (std::string* file : {&settingsFile, &catalogueFile}) {
        const size_t slash = file->rfind('/');
        if (slash != std::string::npos && slash > 0) *file = f + file->substr(slash + 1);
    }
    return true;
}

std::string IniPaths::GetIniPathString(const std::string& section, const std::string& key, const std::string& def,
                                       bool absolute) const {
    std::string value = plat::GetProfileString(settingsFile, section, key, def, 260);
    // An empty value made absolute yields the INI folder itself.
    if (absolute && (value.empty() || value[0] != '/')) value = iniFolder + value;
    return value;
}

int IniPaths::GetIniInt(const std::string& section, const std::string& key, int def) const {
    return plat::GetProfileInt(settingsFile, section, key, def);
}

bool CTolvaneApp::InitInstance() {
    paths.moduleFolder = plat::ModuleFolder(reinterpret_cast<const void*>(&TheApp));
    paths.SetIniPaths("");
    numberFormat = ReadLocaleNumberFormat();
    return true;
}

CTolvaneApp& TheApp() {
    static CTolvaneApp app;
    // The static initialiser runs InitInstance once, after app is constructed. InitInstance must
    // not call TheApp(), since that would re-enter this initialisation; it only takes the
    // function's address.
    static const bool started = app.InitInstance();
    (void)started;
    return app;
}

}  // namespace tolvane
