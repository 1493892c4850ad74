/*
 * Checks the writing and reading of ini files on real files in a temporary folder. CIniWriter
 * output is compared byte by byte and then read back through CIniReader, while CProfileFile is
 * tested for single values, section lists, the size limit of those lists and the lookup of an
 * application folder. Results of the writer are compared with 0 only, which means failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "log-ini/IniReader.h"
#include "controller/identifiers/IniWriter.h"
#include "controller/identifiers/ProfileFile.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Holds what a careless rewrite would lose: a comment line, indentation, blanks around "=", a
// trailing comment, an empty line and a quoted value.
const char* const kOtherSections =
    "; settings of the run controller\r\n"
    "[paths]\r\n"
    "  CurvatoRunDir = C:\\Tresk\\run  ; kept as written\r\n"
    "\r\n"
    "[files]\r\n"
    "BatchFile=\"batch file.csv\"\r\n";

TEST(IniWriter, RoundTripThroughTheReaderKeepsOtherSectionsByteForByte) {
    TempDir dir;
    std::string path = dir / "Kestrun.ini";
    WriteFile(path, kOtherSections);
    CIniWriter writer(path.c_str());
    EXPECT_NE(writer.WriteInt("preferences", "ErrorAction", -3), 0);
    // Floats are written with six decimals, so 2.5 becomes "2.500000" in the file.
    EXPECT_NE(writer.WriteFloat("preferences", "Scale", 2.5f), 0);
    EXPECT_NE(writer.WriteBool("preferences", "Flag", true), 0);
    EXPECT_NE(writer.WriteBool("preferences", "Other", false), 0);
    EXPECT_NE(writer.WriteString("preferences", "Name", "a = b"), 0);
    EXPECT_NE(writer.WriteString("preferences", "Gone", "x"), 0);
    // A null value removes the key: "Gone" was just written and must be absent from the expected
    // bytes below.
    EXPECT_NE(writer.WriteString("preferences", "Gone", nullptr), 0);

    EXPECT_EQ(ReadFile(path),
              std::string(kOtherSections) +
                  "[preferences]\r\nErrorAction=-3\r\nScale=2.500000\r\nFlag=True\r\nOther=False\r\nName=a = b\r\n");
    CIniReader reader(path.c_str());
    EXPECT_EQ(reader.GetInt("preferences", "ErrorAction", 0), -3);
    EXPECT_DOUBLE_EQ(reader.GetDouble("preferences", "Scale", 0.0f), 2.5);
    EXPECT_TRUE(reader.GetBool("preferences", "Flag", false));
    EXPECT_FALSE(reader.GetBool("preferences", "Other", true));
    // The reader hands over an array that the caller must release with delete[], hence
    // unique_ptr<char[]>. Only the first "=" of a line separates key and value, so "a = b" comes
    // back whole.
    std::unique_ptr<char[]> name(reader.GetString("preferences", "Name", ""));
    EXPECT_STREQ(name.get(), "a = b");
    // The quotes stay in the file but are taken off when the value is read.
    std::unique_ptr<char[]> batch(reader.GetString("files", "BatchFile", ""));
    EXPECT_STREQ(batch.get(), "batch file.csv");
}

TEST(IniWriter, UnwritableFileAnswersZeroAndLeavesNothing) {
    TempDir dir;
    std::string path = dir / "missing/folder.ini";
    // The writer does not create the missing folder; it returns 0, and the last check confirms
    // that no folder appeared.
    EXPECT_EQ(CIniWriter(path.c_str()).WriteInt("s", "k", 1), 0);
    EXPECT_EQ(CIniWriter("").WriteInt("s", "k", 1), 0);
    EXPECT_FALSE(plat::PathExists(dir / "missing"));
}

TEST(ProfileFile, ReadsWritesAndListsSections) {
    TempDir dir;
    std::string path = dir / "QltSel.ini";
    WriteFile(path, "[empty]\r\n; only a comment\r\n[selection]\r\nA=1\r\nB = two \r\n[Other]\r\n");
    CProfileFile profile;
    profile.SetFileName(path);
    // The key comes before the section, and the section name matches in any letter case. Blanks
    // around the value are dropped, so m_nLastResult is 3, the length of "two".
    EXPECT_EQ(profile.GetString("B", "SELECTION"), "two");
    EXPECT_EQ(profile.m_nLastResult, 3);
    EXPECT_EQ(profile.GetString("missing", "selection"), "");
    EXPECT_TRUE(profile.SectionExists("selection"));
    // A section without keys does not count as existing here, although GetSectionNames lists it.
    EXPECT_FALSE(profile.SectionExists("empty"));
    EXPECT_FALSE(profile.SectionExists("nowhere"));
    EXPECT_EQ(*profile.GetSectionNames(), (std::list<std::string>{"empty", "selection", "Other"}));
    EXPECT_EQ(*profile.GetSection("selection"), (std::list<std::string>{"A=1", "B=two"}));
    // Both calls return the same list, which belongs to the profile. A caller who needs the
    // entries after another GetSection call must copy them.
    EXPECT_EQ(profile.GetSection("selection"), profile.m_pSectionEntries);  // refilled, not grown
    EXPECT_EQ(profile.m_pSectionEntries->size(), 2u);

    // SetString takes the value first, then the key and the section.
    EXPECT_NE(profile.SetString("3", "C", "selection"), 0);
    EXPECT_EQ(profile.GetString("C", "selection"), "3");

    profile.SetFileName(dir / "missing.ini");
    // A missing file gives an empty list, not a null pointer, and the names of the previous file
    // are gone.
    EXPECT_TRUE(profile.GetSectionNames()->empty());
    WriteFile(dir / "empty.ini", "");
    profile.SetFileName(dir / "empty.ini");
    EXPECT_TRUE(profile.GetSectionNames()->empty());
}

TEST(ProfileFile, ListsAreCutAtTheirBuffer) {
    TempDir dir;
    std::string path = dir / "many.ini";
    std::string bytes;
    // Counting from 1000 keeps each name at 11 characters, which makes the cut position easy to
    // work out.
    for (int i = 0; i < 300; ++i) bytes += "[Section" + std::to_string(1000 + i) + "]\r\n";
    WriteFile(path, bytes);
    CProfileFile profile;
    profile.SetFileName(path);
    std::list<std::string>* names = profile.GetSectionNames();
    // 12 characters per name with its NUL: 166 whole names in 1998 characters,
    // then the first 6 characters of the next.
    EXPECT_EQ(profile.m_nLastResult, 1998);
    ASSERT_EQ(names->size(), 167u);
    EXPECT_EQ(names->front(), "Section1000");
    // The last entry is a fragment of "Section1166", so a caller cannot rely on it when the list
    // fills the buffer.
    EXPECT_EQ(names->back(), "Sectio");
}

TEST(ProfileFile, AppDirFilePathNeedsAnExistingFolder) {
    CProfileFile profile;
    // The folder must be there before the call: for a name without a folder the method throws
    // instead of returning a path.
    std::filesystem::create_directories(testing_support::UserDataRoot() + "/Tresk_v3_0");
    EXPECT_EQ(profile.getAppDirFilePath("Tresk_v3_0"), testing_support::UserDataRoot() + "/Tresk_v3_0");
    EXPECT_THROW(profile.getAppDirFilePath("Missing_v9"), std::runtime_error);
}

}  // namespace
