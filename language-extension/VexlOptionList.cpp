// Construction of option lists; in a file of its own because the wizard
// converter compiles it too.
#include "language-extension/VexlOptionList.h"

CVexlOptionList::CVexlOptionList(int count) : m_nCount(count), m_pValues(nullptr), m_pStrTexts(nullptr) {
    if (count <= 0) return;
    m_pValues = new int[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i) m_pValues[i] = -1;
    m_pStrTexts = new std::string[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i) m_pStrTexts[i].assign(1, '(');
}

CVexlOptionList::~CVexlOptionList() {
    m_nCount = 0;
    delete[] m_pValues;
    delete[] m_pStrTexts;
    m_pValues = nullptr;
    m_pStrTexts = nullptr;
}
