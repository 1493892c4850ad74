#pragma once
#include <list>
#include <string>

// The INI wrapper that the run controller and the impact weighter hold: one
// file name, and the lists that the section reads fill.
class CProfileFile {
public:
    CProfileFile();
    ~CProfileFile();
    CProfileFile(const CProfileFile&) = delete;
    CProfileFile& operator=(const CProfileFile&) = delete;

    // The key's value (at most 799 characters), empty when absent.
    std::string GetString(std::string key, std::string section);
    // Nonzero on success.
    int SetString(std::string value, std::string key, std::string section);
    // True when the section holds at least one key.
    bool SectionExists(std::string section);
    // The file's section names, in file order; the list belongs to this object.
    std::list<std::string>* GetSectionNames();
    // The section's "key=value" entries, in file order; owned as above.
    std::list<std::string>* GetSection(std::string section);
    void SetFileName(std::string path) { m_strFileName = std::move(path); }
    // The per-user application-data folder with subFolder appended; throws
    // std::runtime_error when that folder does not exist.
    std::string getAppDirFilePath(std::string subFolder);

    std::list<std::string>* m_pSectionEntries = nullptr;
    std::list<std::string>* m_pSectionNames = nullptr;
    std::string m_strExtra1;
    int m_nLastResult = 0;
    std::string m_strFileName;
    std::string m_strExtra2;
};
