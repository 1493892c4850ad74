#pragma once
#include <string>
#include <vector>

// One identifier field: its allowed values, a selection flag per value, and
// the value (with its index) that the last parse or selection set.
class CNameField {
public:
    CNameField() = default;
    virtual ~CNameField() = default;
    CNameField(const CNameField&) = default;
    CNameField& operator=(const CNameField&) = default;

    // Appends a value with its selection flag (callers that keep no flags,
    // such as the TechID code lists, pass withFlag false).
    void AddValue(const std::string& value, bool withFlag = true, bool selected = true) {
        m_saValues.push_back(value);
        if (withFlag) m_abSelected.push_back(selected);
    }

    std::vector<bool> m_abSelected;
    std::vector<std::string> m_saValues;
    std::string m_sValue;
    int m_nIndex = -1;
};
