#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "controller/runs/DirCopier.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

constexpr std::time_t kOld = 1262304000;  // 2010-01-01
constexpr std::time_t kNew = 1268000000;  // 2010-03-07

void WriteAt(const std::string& path, const std::string& bytes, std::time_t when) {
    WriteFile(path, bytes);
    ASSERT_TRUE(plat::SetFileModTime(path, when));
}

std::time_t ModTime(const std::string& path) {
    std::time_t t = 0;
    plat::GetFileModTime(path, t);
    return t;
}

class DirCopierTest : public ::testing::Test {
protected:
    void SetUp() override { log.Open((dir / "log.txt").c_str(), CFile::modeCreate | CFile::modeWrite); }
    std::string LogText() {
        log.Flush();
        return ReadFile(dir / "log.txt");
    }
    TempDir dir;
    std::string src = dir / "out/SFM/w01/v75";
    std::string dst = dir / "copy/SFM/w01/v75";
    CFile log;
};

}  // namespace

TEST(FileMask, WindowsWildcards) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"SFM-w01-v75-hGF-tWt-cMsr-mX.csv", R"(???-???-???-???-tWt*.*)", true},
        {"DMO-w01-v72-tWt-cMsr-mX.csv", R"(???-???-???-tWt*.*)", true},
        {"DMO-w01-v72-tWt-cMsr-mX.csv", R"(???-???-???-???-tWt*.*)", false},
        {"SFM-w01-v75-hGF-t1-cMsr.csv", R"(???-???-???-???-tWt*.*)", false},
        {"sfm-w01-v75-hgf-TWT.csv", R"(???-???-???-???-tWt*.*)", true},
        {"noextension", "*.*", true},
        {"SFM-w01-v75-tWt", R"(???-???-???-tWt*.*)", true},
        {"SFM-w01-v7-tWt.csv", R"(???-???-???-tWt*.*)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " against " << c.mask;
}

TEST_F(DirCopierTest, NewerOnlyCopiesNewerAndMissingFiles) {
    WriteAt(src + "/newer.csv", "new", kNew);
    WriteAt(dst + "/newer.csv", "old", kOld);
    WriteAt(src + "/older.csv", "stale", kOld);
    WriteAt(dst + "/older.csv", "kept", kNew);
    WriteAt(src + "/missing.csv", "fresh", kOld);
    std::filesystem::create_directories(src + "/sub");
    WriteFile(src + "/sub/deep.csv", "not copied");

    CDirCopier copier;
    ASSERT_TRUE(copier.CopyDirs(src, dst, &log, 1, true, false));
    EXPECT_EQ(ReadFile(dst + "/newer.csv"), "new");
    EXPECT_EQ(ModTime(dst + "/newer.csv"), kNew);
    EXPECT_EQ(ReadFile(dst + "/older.csv"), "kept");
    EXPECT_EQ(ReadFile(dst + "/missing.csv"), "fresh");
    EXPECT_FALSE(plat::PathExists(dst + "/sub"));

    // Without newer-only every file is copied again.
    ASSERT_TRUE(copier.CopyDirs(src, dst, &log, 1, false, false));
    EXPECT_EQ(ReadFile(dst + "/older.csv"), "stale");
    EXPECT_EQ(LogText(), "");
}

TEST_F(DirCopierTest, ThermostatMasksCopyOnlyWeightedFiles) {
    WriteAt(src + "/SFM-w01-v75-hGF-tWt-cMsr-mX.csv", "4", kNew);
    WriteAt(src + "/DMO-w01-v72-tWt-cMsr-mX.csv", "3", kNew);
    WriteAt(src + "/SFM-w01-v75-hGF-t1-cMsr-mX.csv", "variant", kNew);
    WriteAt(src + "/BatchFile.csv", "batch", kNew);

    CDirCopier copier;
    ASSERT_TRUE(copier.CopyDirs(src, dst, &log, 5, true, true));
    std::vector<std::string> copied;
    for (const auto& e : std::filesystem::directory_iterator(dst)) copied.push_back(e.path().filename().string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"DMO-w01-v72-tWt-cMsr-mX.csv", "SFM-w01-v75-hGF-tWt-cMsr-mX.csv"}));
    // Level 5 logs the command each step stands for, the four-group mask first.
    const std::string text = LogText();
    const size_t first = text.find("CopyDirs CommandLine =: XCOPY " + src + R"(/???-???-???-???-tWt*.* )" + dst +
                                   "/*.*  /Y /D /Q \r\n");
    const size_t second = text.find("CopyDirs CommandLine =: XCOPY " + src + R"(/???-???-???-tWt*.* )" + dst +
                                    "/*.*  /Y /D /Q \r\n");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

TEST_F(DirCopierTest, NoMatchingFileIsNoFailure) {
    WriteAt(src + "/SFM-w01-v75-hGF-t1-cMsr-mX.csv", "variant", kNew);
    CDirCopier copier;
    EXPECT_TRUE(copier.CopyDirs(src, dst, &log, 5, true, true));
    EXPECT_FALSE(plat::PathExists(dst));
}

TEST_F(DirCopierTest, ACopyOntoAReadOnlyTargetIsReported) {
    WriteAt(src + "/a.csv", "new", kNew);
    WriteAt(dst + "/a.csv", "old", kOld);
    ASSERT_EQ(chmod((dst + "/a.csv").c_str(), 0444), 0);

    CDirCopier copier;
    EXPECT_FALSE(copier.CopyDirs(src, dst, &log, 1, true, false));
    EXPECT_EQ(ReadFile(dst + "/a.csv"), "old");
    const std::string text = LogText();
    EXPECT_NE(text.find("CopyDirs failed to copy " + src + "/a.csv to " + dst + "/a.csv"), std::string::npos) << text;
    EXPECT_EQ(text.find("CommandLine"), std::string::npos) << "level 1 logs no command";
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dst), std::filesystem::directory_iterator()), 1);
}

TEST_F(DirCopierTest, FailuresAreLoggedOnlyAboveLevelZero) {
    CDirCopier copier;  // the source folder does not exist
    EXPECT_FALSE(copier.CopyDirs(src, dst, &log, 0, true, false));
    EXPECT_EQ(LogText(), "");
    EXPECT_FALSE(copier.CopyDirs(src, dst, &log, 1, true, false));
    EXPECT_NE(LogText().find("CopyDirs failed, source folder not found with sSourceDir = " + src), std::string::npos);
}

TEST_F(DirCopierTest, AClosedLogLosesOnlyTheLines) {
    WriteAt(src + "/a.csv", "new", kNew);
    CFile closed;
    CDirCopier copier;
    EXPECT_TRUE(copier.CopyDirs(src, dst, &closed, 5, true, false));
    EXPECT_EQ(ReadFile(dst + "/a.csv"), "new");
}
