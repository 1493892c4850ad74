/*
 * Runs the INI functions on real files and compares exact values and exact bytes. Lookups go
 * through both the free functions and a ProfileSnapshot built on the same file, and the two have
 * to agree. The write test is a chain in which an edit starts from the bytes the earlier ones
 * left, so its order matters. Each test gets a new fixture, hence a new folder with no t.ini until
 * the test writes one.
 */
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

class IniTest : public ::testing::Test {
protected:
    // dir has to stay above ini: members are initialised in declaration order, and ini's path is
    // built from dir.
    TempDir dir;
    std::string ini = dir / "t.ini";
};

TEST_F(IniTest, LookupRules) {
    WriteFile(ini,
              "; comment\r\n[Paths]\r\nDataDir = /a/b \r\ndatadir=/second\r\nQuoted=\" x y \"\r\n"
              "Empty=\r\nNumber= 42abc\r\nWord=abc\r\n[ paths ]\r\nOther=1\r\n"
              "[Files]\r\nResidentialMeasureList=res.csv\r\n");
    struct Case {
        std::string section, key, def, want;
    } cases[] = {
        {"paths", "DATADIR", "d", "/a/b"},  // first match, any case, trimmed
        {"Paths", "Quoted", "d", " x y "},  // one pair of quotes removed
        {"Paths", "Empty", "d", ""},        // empty value is not absent
        {"Paths", "Missing", "d", "d"},
        {"Nowhere", "DataDir", "d", "d"},
        {"Paths", "Other", "d", "d"},                          // only the first section of that name counts
        {"Files", "ResidentialMeasureList ", "d", "res.csv"},  // key argument trimmed
    };
    const plat::ProfileSnapshot snapshot(ini);
    for (const auto& c : cases) {
        EXPECT_EQ(plat::GetProfileString(ini, c.section, c.key, c.def), c.want) << c.key;
        EXPECT_EQ(snapshot.GetString(c.section, c.key, c.def), c.want) << c.key;
    }
    // The limit counts a terminating place: with 4, the four characters of /a/b are cut to the
    // three of /a/.
    EXPECT_EQ(plat::GetProfileString(ini, "Paths", "DataDir", "", 4), "/a/");
    EXPECT_EQ(snapshot.GetString("Paths", "DataDir", "", 4), "/a/");
    EXPECT_EQ(plat::ProfileSnapshot(dir / "missing.ini").GetString("Paths", "DataDir", "d"), "d");
    EXPECT_EQ(plat::GetProfileInt(ini, "Paths", "Number", 7), 42);
    // Number gives 42 because digits are read up to the first other character; a value without
    // digits gives 0, and the default 7 is kept for an absent key.
    EXPECT_EQ(plat::GetProfileInt(ini, "Paths", "Word", 7), 0);
    EXPECT_EQ(plat::GetProfileInt(ini, "Paths", "None", 7), 7);
    EXPECT_EQ(plat::GetProfileSectionNames(ini), (std::vector<std::string>{"Paths", "paths", "Files"}));
    EXPECT_EQ(plat::GetProfileKeyNames(ini, "files"), (std::vector<std::string>{"ResidentialMeasureList"}));
}

TEST_F(IniTest, MissingOrUnreadableFileGivesDefaults) {
    EXPECT_EQ(plat::GetProfileString(dir / "none.ini", "a", "b", "def"), "def");
    EXPECT_EQ(plat::GetProfileString(dir.Path(), "a", "b", "def"), "def");
    EXPECT_EQ(plat::GetProfileInt(dir / "none.ini", "a", "b", 5), 5);
    EXPECT_TRUE(plat::GetProfileSectionNames(dir / "none.ini").empty());
}

TEST_F(IniTest, WritesKeepTheRestOfTheFile) {
    const std::string before = "[A]\r\nx = 1 ; keep\r\n\r\n[B]\nY=2\n";
    WriteFile(ini, before);
    ASSERT_TRUE(plat::WriteProfileString(ini, "b", "y", "3"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\n\r\n[B]\nY=3\n");
    // A new key goes after the section's last non-blank line, so the empty line before [B] stays a
    // separator.
    ASSERT_TRUE(plat::WriteProfileString(ini, "A", "z", "new"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\nz=new\r\n\r\n[B]\nY=3\n");
    ASSERT_TRUE(plat::WriteProfileString(ini, "C", "k", "v"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\nz=new\r\n\r\n[B]\nY=3\n[C]\r\nk=v\r\n");
    ASSERT_TRUE(plat::WriteProfileString(dir / "fresh.ini", "S", "k", "v"));
    EXPECT_EQ(ReadFile(dir / "fresh.ini"), "[S]\r\nk=v\r\n");
    ASSERT_TRUE(plat::DeleteProfileKey(ini, "A", "Z"));
    ASSERT_TRUE(plat::DeleteProfileSection(ini, "c"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\n\r\n[B]\nY=3\n");
}
