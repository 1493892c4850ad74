#include "controller/identifiers/ProfileFile.h"

#include <new>
#include <vector>

#include "log-ini/IniReader.h"
#include "platform/IniFile.h"

namespace {

constexpr size_t kValueBuffer = 800;
constexpr size_t kKeyNamesBuffer = 90;
constexpr size_t kListBuffer = 2000;

// Lays the items out as the system's profile calls do, each ended by a NUL in a
// buffer of bufferSize characters: an overflow is cut and reported as
// bufferSize - 2 characters. Fills list (when given) with the non-empty pieces
// and answers the count of characters.
int FillFromBuffer(const std::vector<std::string>& items, size_t bufferSize, std::list<std::string>* list) {
    std::string buffer;
    for (const std::string& item : items) {
        buffer += item;
        buffer += '\0';
    }
    if (buffer.size() + 1 > bufferSize) buffer.resize(bufferSize - 2);
    if (list) {
        size_t start = 0;
        while (start < buffer.size()) {
            size_t nul = buffer.find('\0', start);
            if (nul == std::string::npos) nul = buffer.size();
            if (nul > start) list->push_back(buffer.substr(start, nul - start));
            start = nul + 1;
        }
    }
    return static_cast<int>(buffer.size());
}

}  // namespace

// Both lists are made here and owned by the object.
CProfileFile::CProfileFile() {
    m_pSectionNames = new (std::nothrow) std::list<std::string>();
    m_pSectionEntries = new (std::nothrow) std::list<std::string>();
}

CProfileFile::~CProfileFile() {
    delete m_pSectionNames;
    delete m_pSectionEntries;
}

std::string CProfileFile::GetString(std::string key, std::string section) {
    std::string value = plat::GetProfileString(m_strFileName, section, key, "", kValueBuffer);
    m_nLastResult = static_cast<int>(value.size());
    return value;
}

int CProfileFile::SetString(std::string value, std::string key, std::string section) {
    m_nLastResult = plat::WriteProfileString(m_strFileName, section, key, value) ? 1 : 0;
    return m_nLastResult;
}

bool CProfileFile::SectionExists(std::string section) {
    m_nLastResult = FillFromBuffer(plat::GetProfileKeyNames(m_strFileName, section), kKeyNamesBuffer, nullptr);
    return m_nLastResult > 0;
}

std::list<std::string>* CProfileFile::GetSectionNames() {
    if (!m_pSectionNames) return nullptr;
    m_pSectionNames->clear();
    m_nLastResult = FillFromBuffer(plat::GetProfileSectionNames(m_strFileName), kListBuffer, m_pSectionNames);
    return m_pSectionNames;
}

std::list<std::string>* CProfileFile::GetSection(std::string section) {
    if (!m_pSectionEntries) return nullptr;
    m_pSectionEntries->clear();
    m_nLastResult = FillFromBuffer(plat::GetProfileSection(m_strFileName, section), kListBuffer, m_pSectionEntries);
    return m_pSectionEntries;
}

std::string CProfileFile::getAppDirFilePath(std::string subFolder) { return GetAppDirFilePath(subFolder); }
