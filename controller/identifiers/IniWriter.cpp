/*
 * Turns typed values into text and stores them in an INI file, with the typed writes all passing
 * through WriteString.
 */
#include "controller/identifiers/IniWriter.h"

#include "platform/IniFile.h"
#include "platform/StringUtil.h"

CIniWriter::CIniWriter(const char* fileName) : m_szFileName(fileName ? fileName : "") {}

int CIniWriter::WriteInt(const char* section, const char* key, int value) {
    return WriteString(section, key, plat::Format("%d", value).c_str());
}

int CIniWriter::WriteFloat(const char* section, const char* key, float value) {
    // %f writes six decimals, so 0.5 becomes 0.500000 and 0.0000001 becomes 0.000000.
    return WriteString(section, key, plat::Format("%f", static_cast<double>(value)).c_str());
}

int CIniWriter::WriteBool(const char* section, const char* key, bool value) {
    return WriteString(section, key, value ? "True" : "False");
}

int CIniWriter::WriteString(const char* section, const char* key, const char* value) {
    // A null file name was stored as empty, so it ends here with 0 too.
    if (m_szFileName.empty() || !section || !key) return 0;
    if (!value) return plat::DeleteProfileKey(m_szFileName, section, key) ? 1 : 0;
    return plat::WriteProfileString(m_szFileName, section, key, value) ? 1 : 0;
}
