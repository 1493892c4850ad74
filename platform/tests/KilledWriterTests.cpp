// Writers that replace a file, killed between creating their temporary
// sibling and renaming it: the next writer of the same target removes what
// the killed one left, never what a running one is writing, and a
// replacement keeps the target's permissions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/File.h"
#include "platform/FileCopy.h"
#include "platform/TextFile.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// One way the system replaces a file: begin writes part of it and leaves it
// open (false when it cannot), finish writes the rest and puts it in place.
struct Writer {
    const char* name;
    std::function<bool(const std::string& target)> begin;
    std::function<bool()> finish;
};

plat::TextWriter textWriter;
CStdioFile stdioFile;
std::string siblingTemp, siblingTarget;
FILE* siblingStream = nullptr;

std::vector<Writer> Writers() {
    return {
        // The input-file writer and the browser's CSV exports.
        {"text writer",
         [](const std::string& target) {
             return textWriter.Open(target, plat::TextWriter::Mode::Replace) && textWriter.Write("new ") &&
                    textWriter.Flush();
         },
         [] { return textWriter.Write("text\n") && textWriter.Close(); }},
        // Thermostat weighting and composite CSV files (through CTextioFile).
        {"stdio file",
         [](const std::string& target) {
             if (!stdioFile.Open(target.c_str(), CFile::modeWrite | CFile::modeReplace | CFile::typeText)) return false;
             stdioFile.Write("new ", 4);
             stdioFile.Flush();
             return true;
         },
         [] {
             stdioFile.Write("text\n", 5);
             stdioFile.Close();
             return true;
         }},
        // Writers that rename for themselves (text definition files, copies).
        {"temporary sibling",
         [](const std::string& target) {
             siblingTarget = target;
             int fd = plat::CreateTempSibling(target, siblingTemp);
             siblingStream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
             return siblingStream && std::fputs("new ", siblingStream) >= 0 && std::fflush(siblingStream) == 0;
         },
         [] {
             bool ok = std::fputs("text\r\n", siblingStream) >= 0;
             ok = std::fclose(siblingStream) == 0 && ok;
             return ok && std::rename(siblingTemp.c_str(), siblingTarget.c_str()) == 0;
         }},
    };
}

// A process that begins the write, says so through the ready file and waits
// to be killed.
pid_t StartWriter(const Writer& writer, const std::string& target, const std::string& ready) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!writer.begin(target)) _exit(2);
        WriteFile(ready, "");
        for (;;) pause();
    }
    for (int i = 0; i < 1000 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid;
}

void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(KilledWriter, TheNextWriterOfTheTargetRemovesWhatAKilledOneLeft) {
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const std::string target = dir / "out.csv", other = dir / "other.csv";
        WriteFile(target, "old\r\n");
        WriteFile(other, "other\r\n");
        ::chmod(target.c_str(), 0600);

        // One writer still running, then one killed before its rename.
        pid_t running = StartWriter(writer, target, dir / "ready1");
        ASSERT_TRUE(fs::exists(dir / "ready1"));
        fs::remove(dir / "ready1");
        pid_t killed = StartWriter(writer, target, dir / "ready2");
        ASSERT_TRUE(fs::exists(dir / "ready2"));
        Kill(killed);
        fs::remove(dir / "ready2");
        // A writer killed after another was killed finds that one's leftover first.
        killed = StartWriter(writer, target, dir / "ready3");
        ASSERT_TRUE(fs::exists(dir / "ready3"));
        Kill(killed);
        fs::remove(dir / "ready3");
        // Another target's leftover is not this writer's to clean.
        pid_t killedOther = StartWriter(writer, other, dir / "ready4");
        ASSERT_TRUE(fs::exists(dir / "ready4"));
        Kill(killedOther);
        fs::remove(dir / "ready4");
        EXPECT_EQ(Names(dir.Path()).size(), 5u);  // two targets and three temporaries
        EXPECT_EQ(ReadFile(target), "old\r\n");
        EXPECT_EQ(ModeOf(target), 0600u);

        // The next good run.
        ASSERT_TRUE(writer.begin(target));
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(ReadFile(target), "new text\r\n");
        EXPECT_EQ(ModeOf(target), 0600u);
        std::vector<std::string> left = Names(dir.Path());
        ASSERT_EQ(left.size(), 4u);  // the running writer's and the other target's
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& n) { return n.rfind(".out.csv.tmp", 0) == 0; }),
                  1);

        // Once that writer is gone too, the next run leaves only the targets.
        Kill(running);
        ASSERT_TRUE(writer.begin(target));
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(Names(dir.Path()).size(), 3u);
        ASSERT_TRUE(writer.begin(other));
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"other.csv", "out.csv"}));
    }
}

TEST(KilledWriter, AReplacementKeepsTheTargetsPermissions) {
    TempDir dir;
    const mode_t previous = ::umask(022);
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        for (unsigned mode : {0600u, 0640u, 0664u, 0444u}) {
            const std::string target = dir / "kept.csv";
            WriteFile(target, "old");
            ::chmod(target.c_str(), mode);
            ASSERT_TRUE(writer.begin(target));
            ASSERT_TRUE(writer.finish());
            EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
            fs::remove(target);
        }
        const std::string fresh = dir / "fresh.csv";
        ASSERT_TRUE(writer.begin(fresh));
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(ModeOf(fresh), 0644u);
        fs::remove(fresh);
    }
    ::umask(previous);
}

}  // namespace
