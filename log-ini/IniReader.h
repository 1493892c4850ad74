#pragma once
#include <string>

// Reads values from an INI file with the Windows profile rules.
class CIniReader {
public:
    explicit CIniReader(const char* fileName);

    int GetInt(const char* section, const char* key, int defaultValue);
    // The value text converted in the C locale; the default goes in as "%f".
    double GetDouble(const char* section, const char* key, float defaultValue);
    // True only for a value of exactly "True" or "true".
    bool GetBool(const char* section, const char* key, bool defaultValue);
    // A new zero-filled buffer of 5000 characters; release it with delete[].
    char* GetString(const char* section, const char* key, const char* defaultValue);

private:
    std::string m_strFileName;
};

// The per-user application-data folder with subFolder appended (looked up,
// never created). Throws std::runtime_error("Failed to retrieve application
// data directory. (getAppDirFilePath)") when that folder does not exist.
std::string GetAppDirFilePath(const std::string& subFolder);

// The INI path of a program: the per-user folder subFolder + "/" + the
// program's file name + ".ini". False (iniPath unchanged) when the program
// path is empty or the folder does not exist.
bool ProgramIniPath(const std::string& programPath, const std::string& subFolder, std::string& iniPath);
