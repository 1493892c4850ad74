/*
 * Checks file copying and renaming against a real temporary folder, where success is 0 and failure
 * an errno value. Besides the result, the tests look at what is left on disk: contents, times,
 * mode and the list of names. That list shows that neither a finished nor a refused copy leaves a
 * temporary behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileCopy.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace fs = std::filesystem;

namespace {

// A directory iterator gives no fixed order, so the names are sorted to be comparable.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileCopy, CopiesContentTimesAndModeThroughATemporary) {
    TempDir dir;
    const std::string source = dir / "a.csv", copy = dir / "b.csv";
    WriteFile(source, std::string(200000, 'x') + "end\r\n");
    ::chmod(source.c_str(), 0640);
    // Thirty hours back, so a copy that simply got the current time cannot pass.
    const auto when = fs::last_write_time(source) - std::chrono::hours(30);
    fs::last_write_time(source, when);

    ASSERT_EQ(plat::CopyFileAtomic(source, copy, true), 0);
    EXPECT_EQ(ReadFile(copy), ReadFile(source));
    EXPECT_EQ(fs::last_write_time(copy), when);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Replacing is allowed unless refused; a refused copy leaves the old file.
    WriteFile(copy, "old");
    // True as the last argument refuses an existing target; false, two lines below, replaces it.
    EXPECT_EQ(plat::CopyFileAtomic(source, copy, true), EEXIST);
    EXPECT_EQ(ReadFile(copy), "old");
    EXPECT_EQ(plat::CopyFileAtomic(source, copy, false), 0);
    EXPECT_EQ(ReadFile(copy), ReadFile(source));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.csv", "b.csv"}));  // no temporary left
}

TEST(FileCopy, RefusedCopiesLeaveEverythingAsItWas) {
    TempDir dir;
    const std::string source = dir / "a.csv";
    WriteFile(source, "new\r\n");
    // A plain rename over this file would succeed, since that depends on the folder's rights and
    // not the file's. The EACCES expected below must come from a check of the file itself.
    const std::string readOnly = dir / "ro.csv";
    WriteFile(readOnly, "kept");
    ::chmod(readOnly.c_str(), 0444);
    fs::create_directory(dir / "folder");
    const struct {
        std::string from, to;
        int error;
    } cases[] = {
        {source, readOnly, EACCES},        // a read-only file is not replaced
        {source, dir / "folder", EISDIR},  // nor a folder
        {source, source, EINVAL},          // nor the source itself
        {dir / "missing.csv", dir / "x.csv", ENOENT},
        {source, dir / "no-folder/x.csv", ENOENT},
        {dir / "folder", dir / "y", EINVAL},  // folders are not copied as files
    };
    // Replacing is allowed here, so no row fails merely because its target exists.
    for (const auto& c : cases) EXPECT_EQ(plat::CopyFileAtomic(c.from, c.to, false), c.error) << c.to;
    EXPECT_EQ(ReadFile(readOnly), "kept");
    EXPECT_EQ(ReadFile(source), "new\r\n");
    // Neither x.csv nor y was made.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.csv", "folder", "ro.csv"}));
}

TEST(FileCopy, ALinkIsCopiedAsALink) {
    TempDir dir;
    WriteFile(dir / "target.csv", "t");
    // The target is relative, and the copy must hold the same text, not a resolved path.
    fs::create_symlink("target.csv", dir / "link.csv");
    ASSERT_EQ(plat::CopyFileAtomic(dir / "link.csv", dir / "copy.csv", true), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "copy.csv"));
    EXPECT_EQ(fs::read_symlink(dir / "copy.csv"), "target.csv");
}

TEST(FileCopy, RenameNoReplaceKeepsAnExistingEntry) {
    TempDir dir;
    WriteFile(dir / "a", "a");
    WriteFile(dir / "b", "b");
    // An ordinary rename would silently replace b.
    EXPECT_EQ(plat::RenameNoReplace(dir / "a", dir / "b"), EEXIST);
    EXPECT_EQ(ReadFile(dir / "b"), "b");
    EXPECT_EQ(plat::RenameNoReplace(dir / "a", dir / "c"), 0);
    EXPECT_EQ(ReadFile(dir / "c"), "a");
    EXPECT_FALSE(fs::exists(dir / "a"));
}

}  // namespace
