#pragma once
#include <string>
#include <vector>

#include "controller/identifiers/NameField.h"

// Checks a TechID ("T08-RE-Appl-...") against the code lists of its first
// three parts. Only the sector and fuel letters are looked up.
class CTechID {
public:
    CTechID();
    ~CTechID() = default;

    // True when the sector and fuel letters of the second part are listed and
    // the prefix (when withPrefix) and end-use parts are each followed by "-".
    bool ParseTechIDFields(std::string techID, bool withPrefix);
    // Index of the first entry equal to value (case-sensitive), -1 when none.
    int FindIndex(const std::string& value, const std::vector<std::string>& list) const;

    CNameField m_cPrefix;
    CNameField m_cSector;
    CNameField m_cFuel;
    CNameField m_cEndUse;
};
