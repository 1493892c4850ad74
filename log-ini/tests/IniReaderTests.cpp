/*
 * Checks CIniReader's typed getters and GetAppDirFilePath against real files and folders. Each
 * reader test writes its own ini file into a fresh TempDir, opens a reader on it and compares what
 * the getters return, for keys that exist and for keys that fall back to a default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "log-ini/IniReader.h"
#include "platform/testing/TestSupport.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(IniReader, ReadsTypedValuesWithTheirDefaults) {
    TempDir dir;
    std::string path = dir / "store.ini";
    WriteFile(path,
              "[tresk]\r\ndatabase = tresk2008\r\ncount=42x\r\nratio=2.5\r\n"
              "a=True\r\nb=true\r\nc=TRUE\r\nd=1\r\n");
    CIniReader ini(path.c_str());
    // The text is "42x": the leading digits count and the rest is dropped.
    EXPECT_EQ(ini.GetInt("tresk", "count", 7), 42);
    EXPECT_EQ(ini.GetInt("tresk", "missing", 7), 7);
    EXPECT_DOUBLE_EQ(ini.GetDouble("tresk", "ratio", 1.0f), 2.5);
    EXPECT_DOUBLE_EQ(ini.GetDouble("tresk", "missing", 1.25f), 1.25);
    // "True" and "true" give true. "TRUE" and "1" give false even with a true fallback, so the
    // fallback serves missing keys and not unknown words.
    struct {
        const char* key;
        bool fallback;
        bool expected;
    } bools[] = {{"a", false, true}, {"b", false, true},      {"c", true, false},
                 {"d", true, false}, {"missing", true, true}, {"missing", false, false}};
    for (const auto& c : bools) EXPECT_EQ(ini.GetBool("tresk", c.key, c.fallback), c.expected) << c.key;

    // Section and key are asked for in another letter case than the file has. The caller owns the
    // returned array.
    std::unique_ptr<char[]> value(ini.GetString("TRESK", "Database", "none"));
    EXPECT_STREQ(value.get(), "tresk2008");
    std::unique_ptr<char[]> fallback(ini.GetString("tresk", "host", "localhost"));
    EXPECT_STREQ(fallback.get(), "localhost");
}

TEST(IniReader, LongStringIsCutToItsBuffer) {
    TempDir dir;
    std::string path = dir / "long.ini";
    WriteFile(path, "[s]\nk=" + std::string(6000, 'x') + "\n");
    // The reader is a temporary that dies with this statement, so the returned array must outlive
    // it.
    std::unique_ptr<char[]> value(CIniReader(path.c_str()).GetString("s", "k", ""));
    EXPECT_EQ(std::string(value.get()), std::string(4999, 'x'));
}

TEST(AppDirFilePath, FindsAnExistingFolderAndFailsForAMissingOne) {
    std::filesystem::create_directories(testing_support::UserDataRoot() + "/Tresk_v3_0");
    EXPECT_EQ(GetAppDirFilePath("Tresk_v3_0"), testing_support::UserDataRoot() + "/Tresk_v3_0");
    try {
        GetAppDirFilePath("NoSuchFolder");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to retrieve application data directory. (getAppDirFilePath)");
    }
}

}  // namespace
