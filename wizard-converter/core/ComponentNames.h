#pragma once
#include <string>

// Names of the components the converter writes: at most 32 characters, with
// the affixes a shell or HVAC component asks for and the project-wide ones.

// The prefix and suffix one shell or HVAC record asks for; its owner assigns
// them.
class CNamePrefixSuffix {
public:
    // This record's prefix and suffix, then the project-wide ones, each only
    // where its flag is nonzero.
    void ApplyToName(std::string& name, int usePrefix, int useSuffix) const;

    std::string m_strPrefix;
    std::string m_strSuffix;
};

// Project-wide affixes, set by the conversion entry at the start of each
// conversion.
extern std::string ProjectNamePrefix;
extern std::string ProjectNameSuffix;

// Adds one affix in place, cut so that the name keeps at most 32 characters;
// a name of 32 or more gets nothing.
void AddNamePrefixOrSuffix(std::string& name, const std::string& affix, bool isPrefix);
// With a record: its prefix and suffix and both project-wide affixes, whatever
// the flags. Without: the project-wide prefix and suffix as the flags say.
void ApplyComponentNamePrefixSuffix(std::string& name, const CNamePrefixSuffix* affixes, int usePrefix,
                                    int useSuffix);
// The characters suffixes will add: the project-wide suffix and the record's.
int GetNameSuffixLength(const CNamePrefixSuffix* affixes);
