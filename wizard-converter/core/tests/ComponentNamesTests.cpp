/*
 * Checks how project-wide and object-specific prefixes and suffixes are joined onto a component
 * name within 32 characters. The tests set the project affixes on the fixture's naming, and
 * Affixes ties an object's own pair to that same naming, so the functions under test reach both
 * sets through one pointer.
 */
#include <gtest/gtest.h>

#include "wizard-converter/core/ComponentNames.h"

namespace {

// A conversion's naming, whose project-wide affixes each test sets.
class Names : public ::testing::Test {
protected:
    CNamePrefixSuffix Affixes(const std::string& prefix, const std::string& suffix) {
        CNamePrefixSuffix affixes;
        affixes.m_strPrefix = prefix;
        affixes.m_strSuffix = suffix;
        // Only a pointer is kept, so the result must not outlive the fixture.
        affixes.m_pNaming = &naming;
        return affixes;
    }
    ConversionNaming naming;
};

TEST_F(Names, AffixesStayWithinThirtyTwoCharacters) {
    struct Case {
        const char* what;
        std::string name;
        std::string objectPrefix, objectSuffix;
        std::string projectPrefix, projectSuffix;
        bool withObject;
        int usePrefix, useSuffix;
        std::string expected;
    };
    const std::string n30(30, 'n'), n31(31, 'n'), n32(32, 'n');
    // The name is never cut; affixes share what is left of the 32 characters. A name of 31 leaves
    // one place, which the object suffix "ab" fills with its a before the project suffix gets a
    // turn. With an object given, all four affixes are added even when both flags are 0; the flags
    // decide only for the project affixes alone.
    const Case cases[] = {
        {"30 + 4: two suffix characters", n30, "", "", "", "SUFX", false, 1, 1, n30 + "SU"},
        {"32: no affix at all", n32, "P", "S", "Q", "T", true, 1, 1, n32},
        {"31 + 2 + 1: the object suffix's first character", n31, "", "ab", "", "c", true, 1, 1, n31 + "a"},
        {"project prefix before object prefix", "Zone", "o", "", "p", "", true, 1, 1, "poZone"},
        {"order of all four", "Zone", "op", "os", "pp", "ps", true, 1, 1, "ppopZoneosps"},
        {"object given, both flags 0: all four", "Zone", "op", "os", "pp", "ps", true, 0, 0, "ppopZoneosps"},
        {"no object: prefix flag only", "Zone", "", "", "pp", "ps", false, 1, 0, "ppZone"},
        {"no object: suffix flag only", "Zone", "", "", "pp", "ps", false, 0, 1, "Zoneps"},
        {"prefix cut keeps its beginning", n30, "", "", "ABCD", "", false, 1, 1, "AB" + n30},
    };
    for (const Case& c : cases) {
        // Both are set for every row, since naming is shared by the whole loop and an affix left
        // over would leak into the next row.
        naming.prefix = c.projectPrefix;
        naming.suffix = c.projectSuffix;
        CNamePrefixSuffix affixes = Affixes(c.objectPrefix, c.objectSuffix);
        std::string name = c.name;
        ApplyComponentNamePrefixSuffix(name, c.withObject ? &affixes : &naming.ProjectOnly(), c.usePrefix, c.useSuffix);
        EXPECT_EQ(name, c.expected) << c.what;
        EXPECT_LE(name.size(), 32u) << c.what;
    }
}

TEST_F(Names, ApplyToNameFollowsItsFlags) {
    naming.prefix = "pp";
    naming.suffix = "ps";
    const CNamePrefixSuffix affixes = Affixes("op", "os");
    struct Case {
        int usePrefix, useSuffix;
        const char* expected;
    };
    // Here the flags count even though an object is given: {1, 0} adds pp and op but neither
    // suffix.
    const Case cases[] = {{1, 1, "ppopZoneosps"}, {1, 0, "ppopZone"}, {0, 1, "Zoneosps"}, {0, 0, "Zone"}};
    for (const Case& c : cases) {
        std::string name = "Zone";
        affixes.ApplyToName(name, c.usePrefix, c.useSuffix);
        EXPECT_EQ(name, c.expected) << c.usePrefix << c.useSuffix;
    }
}

TEST_F(Names, SuffixLength) {
    EXPECT_EQ(GetNameSuffixLength(nullptr), 0);
    EXPECT_EQ(GetNameSuffixLength(&naming.ProjectOnly()), 0);
    naming.suffix = "abc";
    const CNamePrefixSuffix affixes = Affixes("long prefix", "xy");
    EXPECT_EQ(GetNameSuffixLength(&naming.ProjectOnly()), 3);
    // The object's xy and the project's abc make 2 + 3 = 5; the prefix does not count.
    EXPECT_EQ(GetNameSuffixLength(&affixes), 5);
}

}  // namespace
