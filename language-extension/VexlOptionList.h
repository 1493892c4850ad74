#pragma once
#include <string>

#include "platform/Export.h"

// An option list as the wizard converter builds one: count values preset to
// -1 and count texts preset to "(". Never stored.
class TRESK_EXPORT CVexlOptionList {
public:
    explicit CVexlOptionList(int count = 0);
    // Sets the count to 0 and frees both arrays.
    virtual ~CVexlOptionList();
    CVexlOptionList(const CVexlOptionList&) = delete;
    CVexlOptionList& operator=(const CVexlOptionList&) = delete;

    int m_nCount;
    int* m_pValues;            // null when the count is 0 or less
    std::string* m_pStrTexts;  // null when the count is 0 or less
};
