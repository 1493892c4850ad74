#include "wizard-converter/core/ComponentNames.h"

#include "wizard-converter/core/VexlWriter.h"

std::string ProjectNamePrefix;
std::string ProjectNameSuffix;

void AddNamePrefixOrSuffix(std::string& name, const std::string& affix, bool isPrefix) {
    const size_t limit = kMaxComponentNameLength;
    if (name.size() >= limit) return;
    std::string part = affix.substr(0, limit - name.size());
    name = isPrefix ? part + name : name + part;
}

namespace {

// The order in which affixes go on: a later one is cut before an earlier one.
void ApplyAffixes(std::string& name, const CNamePrefixSuffix* affixes, bool prefix, bool suffix,
                  bool projectPrefix, bool projectSuffix) {
    if (affixes && prefix && !affixes->m_strPrefix.empty()) AddNamePrefixOrSuffix(name, affixes->m_strPrefix, true);
    if (affixes && suffix && !affixes->m_strSuffix.empty()) AddNamePrefixOrSuffix(name, affixes->m_strSuffix, false);
    if (projectPrefix && !ProjectNamePrefix.empty()) AddNamePrefixOrSuffix(name, ProjectNamePrefix, true);
    if (projectSuffix && !ProjectNameSuffix.empty()) AddNamePrefixOrSuffix(name, ProjectNameSuffix, false);
}

}  // namespace

void CNamePrefixSuffix::ApplyToName(std::string& name, int usePrefix, int useSuffix) const {
    ApplyAffixes(name, this, usePrefix != 0, useSuffix != 0, usePrefix != 0, useSuffix != 0);
}

void ApplyComponentNamePrefixSuffix(std::string& name, const CNamePrefixSuffix* affixes, int usePrefix,
                                    int useSuffix) {
    if (affixes)
        ApplyAffixes(name, affixes, true, true, true, true);
    else
        ApplyAffixes(name, nullptr, false, false, usePrefix != 0, useSuffix != 0);
}

int GetNameSuffixLength(const CNamePrefixSuffix* affixes) {
    size_t length = ProjectNameSuffix.size();
    if (affixes) length += affixes->m_strSuffix.size();
    return static_cast<int>(length);
}
