/*
 * Reads typed values from an INI file and works out where a program's INI file lies in the
 * per-user data folder. Each getter passes the stored file name, the section, the key and a
 * default to the platform's profile functions and converts the text that comes back. The reader
 * keeps nothing but the file name, so each call is a lookup of its own. The two path functions are
 * independent of the reader and supply a name it can be given.
 */
#include "log-ini/IniReader.h"

#include <cstring>
#include <stdexcept>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {
constexpr size_t kValueBuffer = 255;
constexpr size_t kStringBuffer = 5000;
}  // namespace

// A null name becomes an empty one, because building a std::string from a null pointer is
// undefined.
CIniReader::CIniReader(const char* fileName) : m_strFileName(fileName ? fileName : "") {}

int CIniReader::GetInt(const char* section, const char* key, int defaultValue) {
    return plat::GetProfileInt(m_strFileName, section ? section : "", key ? key : "", defaultValue);
}

double CIniReader::GetDouble(const char* section, const char* key, float defaultValue) {
    // The default passes through text with six decimals, so 0.0000001 would come back as 0.
    std::string fallback = plat::Format("%f", static_cast<double>(defaultValue));
    return plat::Atof(
        plat::GetProfileString(m_strFileName, section ? section : "", key ? key : "", fallback, kValueBuffer));
}

bool CIniReader::GetBool(const char* section, const char* key, bool defaultValue) {
    std::string value = plat::GetProfileString(m_strFileName, section ? section : "", key ? key : "",
                                               defaultValue ? "True" : "False", kValueBuffer);
    // The default counts only when the lookup falls back to it. A value such as "TRUE" or "1"
    // gives false even if the default is true.
    return value == "True" || value == "true";
}

char* CIniReader::GetString(const char* section, const char* key, const char* defaultValue) {
    std::string value = plat::GetProfileString(m_strFileName, section ? section : "", key ? key : "",
                                               defaultValue ? defaultValue : "", kStringBuffer);
    char* buffer = new char[kStringBuffer]();
    // At most 4999 bytes are copied, so the last zero of the buffer always remains as the
    // terminator.
    std::memcpy(buffer, value.data(), std::min(value.size(), kStringBuffer - 1));
    return buffer;
}

std::string GetAppDirFilePath(const std::string& subFolder) {
    std::string folder = plat::UserDataSubFolder(plat::ReplaceAll(subFolder, "\\", "/"));
    if (folder.empty()) throw std::runtime_error("Failed to retrieve application data directory. (getAppDirFilePath)");
    return folder;
}

bool ProgramIniPath(const std::string& programPath, const std::string& subFolder, std::string& iniPath) {
    if (programPath.empty()) return false;
    std::string folder;
    // The exception for a missing folder becomes a plain false. The output is assigned only after
    // this point, which keeps it unchanged on failure.
    try {
        folder = GetAppDirFilePath(subFolder);
    } catch (const std::exception&) {
        return false;
    }
    iniPath = plat::JoinPath(folder, plat::FileNameOf(programPath) + ".ini");
    return true;
}
