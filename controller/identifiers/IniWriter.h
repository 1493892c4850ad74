#pragma once
#include <string>

// Writes values into an INI file; the rest of the file keeps its bytes. Each
// write answers nonzero on success.
class CIniWriter {
public:
    // The path is kept whole, however long: a cut path would write to
    // another file.
    explicit CIniWriter(const char* fileName);

    int WriteInt(const char* section, const char* key, int value);
    int WriteFloat(const char* section, const char* key, float value);
    int WriteBool(const char* section, const char* key, bool value);
    // A null value removes the key, as the system's profile write does.
    int WriteString(const char* section, const char* key, const char* value);

private:
    std::string m_szFileName;
};
