/*
 * Checks the leading parts of an identifier against short code lists that the constructor fills.
 * ParseTechIDFields cuts one part at a time off its own copy of the text and leaves the positions
 * found for the second part in m_cSector and m_cFuel.
 */
#include "controller/identifiers/TechID.h"

#include "controller/identifiers/StringConstants.h"

CTechID::CTechID() {
    // Code lists only: they carry no selection flags.
    m_cPrefix.AddValue(MeasureVocabulary::T08, false);
    for (const char* s : {"R", "N", "A", "I"}) m_cSector.AddValue(s, false);
    for (const char* s : {"E", "G", "B"}) m_cFuel.AddValue(s, false);
    for (const char* s : {"HW", "InLt", "OutLt", "Appl", "BS", "HV", "OutD"}) m_cEndUse.AddValue(s, false);
}

int CTechID::FindIndex(const std::string& value, const std::vector<std::string>& list) const {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    return -1;
}

bool CTechID::ParseTechIDFields(std::string techID, bool withPrefix) {
    bool ok = true;
    // Without a prefix the count starts at 1, so "RE-Appl-x" and "T08-RE-Appl-x" both look up "R"
    // and "E".
    for (int part = withPrefix ? 0 : 1; ok && part < 3; ++part) {
        size_t dash = techID.find('-');
        if (dash == std::string::npos) {
            ok = false;
            break;
        }
        std::string field = techID.substr(0, dash);
        techID.erase(0, dash + 1);
        if (part == 1) {
            // An empty part has no letters to look up.
            std::string sector = field.empty() ? std::string() : field.substr(0, 1);
            // The last letter is the fuel; a one-letter part supplies both letters.
            std::string fuel = field.empty() ? std::string() : field.substr(field.size() - 1);
            m_cSector.m_nIndex = FindIndex(sector, m_cSector.m_saValues);
            m_cFuel.m_nIndex = FindIndex(fuel, m_cFuel.m_saValues);
            if (m_cSector.m_nIndex < 0 || m_cFuel.m_nIndex < 0) ok = false;
        }
    }
    return ok;
}
