/*
 * Runs child processes through RunProcess and checks what a caller can rely on: arguments and
 * folder arrive unchanged, the exit code comes back, a time limit is enforced, and a failed start
 * is told apart from a failed run. The child is CHILD_PROGRAM, which records its folder and
 * arguments in the file it is given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(Process, PassesArgumentsAndWorkingFolderAndExitCode) {
    TempDir dir;
    const std::string record = dir / "record.txt";
    const std::string before = std::filesystem::current_path().string();
    auto r = plat::RunProcess({CHILD_PROGRAM, record, "3", "0", "   1.0000", "a b", "C:\\x\\"}, dir.Path(), 10000);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 3);
    // Compared with the folder saved before the run: the change of folder must not leak into this
    // process.
    EXPECT_EQ(std::filesystem::current_path().string(), before);
    EXPECT_EQ(ReadFile(record), "cwd=" + dir.Path() + "\narg=[   1.0000]\narg=[a b]\narg=[C:\\x\\]\n");
}

TEST(Process, ChildPastItsTimeOutIsEndedAndReported) {
    auto start = std::chrono::steady_clock::now();
    auto r = plat::RunProcess({CHILD_PROGRAM, "-", "0", "30000"}, "", 200);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    // timedOut and exited exclude each other here, so exitCode means nothing after a time-out.
    EXPECT_FALSE(r.exited);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Process, StartFailuresAreClearErrors) {
    TempDir dir;
    auto missing = plat::RunProcess({dir / "no-such-program"}, "", 1000);
    EXPECT_FALSE(missing.started);
    // The system's error number is passed through to the caller, beside a readable text.
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.errorText.empty());
    auto badDir = plat::RunProcess({CHILD_PROGRAM, "-", "0", "0"}, dir / "none", 1000);
    EXPECT_FALSE(badDir.started);
    EXPECT_NE(badDir.errorText.find("working folder"), std::string::npos);
    // A shell string is one program name, never run through a shell.
    auto shell = plat::RunProcess({"true; touch " + (dir / "pwned")}, "", 1000);
    EXPECT_FALSE(shell.started);
    EXPECT_FALSE(plat::FileExists(dir / "pwned"));
    EXPECT_FALSE(plat::RunProcess({}, "", 1000).started);
}
