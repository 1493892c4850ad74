/*
 * Checks the path helpers: lookup of the user data folder, joining and splitting of path text, and
 * file status on real files. The lookup test works under the root that UserDataRoot returns, while
 * the status test has a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(Paths, UserDataFolderIsLookedUpNotCreated) {
    EXPECT_EQ(plat::UserDataFolder(), testing_support::UserDataRoot());
    EXPECT_EQ(plat::UserDataSubFolder("Tresk_v3_0"), "");
    EXPECT_FALSE(plat::DirectoryExists(testing_support::UserDataRoot() + "/Tresk_v3_0"));
    std::filesystem::create_directory(testing_support::UserDataRoot() + "/Tresk_v3_0");
    EXPECT_EQ(plat::UserDataSubFolder("Tresk_v3_0"), testing_support::UserDataRoot() + "/Tresk_v3_0");
    // Removed again because the root is not this test's own, and the first lookup above expects
    // the folder to be absent.
    std::filesystem::remove(testing_support::UserDataRoot() + "/Tresk_v3_0");
}

TEST(Paths, JoinResolveAndSplit) {
    EXPECT_EQ(plat::JoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(plat::JoinPath("a", "b"), "a/b");
    EXPECT_EQ(plat::ResolveAgainst("/base", "rel/x"), "/base/rel/x");
    EXPECT_EQ(plat::ResolveAgainst("/base", "/abs"), "/abs");
    EXPECT_EQ(plat::FileNameOf("/a/b.csv"), "b.csv");
    EXPECT_EQ(plat::FolderOf("/a/b.csv"), "/a");
    EXPECT_TRUE(plat::DirectoryExists(plat::ExecutableFolder()));
    // JoinPath is linked into the test program, so the module holding its address is the
    // executable itself.
    EXPECT_EQ(plat::ModuleFolder(reinterpret_cast<const void*>(&plat::JoinPath)), plat::ExecutableFolder());
}

TEST(Paths, FileStatus) {
    TempDir dir;
    WriteFile(dir / "f", "12345");
    std::int64_t size = 0;
    ASSERT_TRUE(plat::GetFileSize(dir / "f", size));
    EXPECT_EQ(size, 5);
    ASSERT_TRUE(plat::SetFileModTime(dir / "f", 1000000000));
    std::time_t t = 0;
    ASSERT_TRUE(plat::GetFileModTime(dir / "f", t));
    EXPECT_EQ(t, 1000000000);
    EXPECT_TRUE(plat::FileExists(dir / "f"));
    // A folder exists but is not a file, so the two checks give opposite answers for it.
    EXPECT_FALSE(plat::FileExists(dir.Path()));
    EXPECT_TRUE(plat::DirectoryExists(dir.Path()));
    EXPECT_FALSE(plat::GetFileSize(dir / "none", size));
}
