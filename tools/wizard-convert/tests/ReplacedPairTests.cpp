// A conversion over an earlier input file and its ".xeu": out of disk or
// refused its folder, it leaves the earlier pair whole and matching. Killed,
// it leaves the earlier pair or the new pair whole, except in the instant
// between the two renames (the ".xeu" goes first), where the earlier input
// file stands beside the new ".xeu"; never a new input file beside an
// earlier ".xeu", never a cut file. The next conversion leaves no temporary
// behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestSupport.h"
#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;
using testing_support::Child;
using testing_support::ChildOptions;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

struct Pair {
    std::string inp, xeu;
    bool operator==(const Pair&) const = default;
};

class ReplacedPair : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(dir.Path().c_str(), 0755);  // the read-only case runs the host as another user
        fs::create_directories(fixtures);
        for (const auto& entry : fs::directory_iterator(kFixtures))
            if (entry.is_regular_file()) fs::copy(entry.path(), fixtures);
        // Two buildings with end-use detail whose both files differ.
        const std::string detailed =
            Replaced(ReadFile(kFixtures + "reference.nvk"), "EnduseDetails = 0", "EnduseDetails = 1");
        WriteFile(fixtures + "/old.nvk", detailed);
        WriteFile(fixtures + "/new.nvk", Replaced(detailed, "  NamePrefix = \"\"\n", "  NamePrefix = \"N\"\n"));
        fs::create_directories(out);
        ASSERT_EQ(Convert("old.nvk").exitCode, 0);
        earlier = Read();
        ASSERT_EQ(Convert("new.nvk").exitCode, 0);
        later = Read();
        ASSERT_NE(earlier.inp, later.inp);
        ASSERT_NE(earlier.xeu, later.xeu);
        Restore();
    }

    testing_support::ChildEnd Convert(const std::string& fixture, ChildOptions options = {},
                                      const std::string& folder = "") {
        options.outputFile = dir.Path() + "/host.txt";
        Child child({WIZARD_CONVERT_PROGRAM, fixtures + "/" + fixture, (folder.empty() ? out : folder) + "/b.inp"},
                    options);
        return child.Wait();
    }
    Pair Read(const std::string& folder = "") const {
        const std::string at = folder.empty() ? out : folder;
        return {ReadFile(at + "/b.inp"), ReadFile(at + "/b.xeu")};
    }
    void Restore(const std::string& folder = "") const {
        const std::string at = folder.empty() ? out : folder;
        WriteFile(at + "/b.inp", earlier.inp);
        WriteFile(at + "/b.xeu", earlier.xeu);
    }
    static std::vector<std::string> Hidden(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
        return names;
    }
    std::string HostOutput() const { return ReadFile(dir.Path() + "/host.txt"); }

    TempDir dir;
    const std::string fixtures = dir.Path() + "/fixtures";
    const std::string out = dir.Path() + "/out";
    Pair earlier, later;
};

TEST_F(ReplacedPair, KillsAtManyMomentsLeaveTheEarlierPairOrTheNewOne) {
    // How long a whole run takes, so that the kills cover it and a little more.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Convert("new.nvk").exitCode, 0);
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    int kept = 0, replaced = 0, xeuFirst = 0;
    constexpr int kKills = 240;
    for (int i = 0; i < kKills; ++i) {
        Restore();
        ChildOptions options;
        options.outputFile = dir.Path() + "/host.txt";
        Child child({WIZARD_CONVERT_PROGRAM, fixtures + "/new.nvk", out + "/b.inp"}, options);
        std::this_thread::sleep_for(whole * i * 5 / (kKills * 4));
        child.Wait(std::chrono::milliseconds(0));
        const Pair now = Read();
        if (now == earlier) {
            ++kept;
        } else if (now == later) {
            ++replaced;
        } else if (now.inp == earlier.inp && now.xeu == later.xeu) {
            // Killed between the two renames: the ".xeu" goes first, so a new
            // input file never stands beside an old ".xeu".
            ++xeuFirst;
        } else {
            ADD_FAILURE() << "kill " << i << ": input file " << now.inp.size() << " bytes ("
                          << (now.inp == earlier.inp ? "earlier" : now.inp == later.inp ? "new" : "cut") << "), .xeu "
                          << now.xeu.size() << " bytes ("
                          << (now.xeu == earlier.xeu ? "earlier" : now.xeu == later.xeu ? "new" : "cut") << ")";
        }
    }
    std::printf("%d kills: %d kept the earlier pair, %d left the new one, %d came between the renames\n", kKills, kept,
                replaced, xeuFirst);
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);
    EXPECT_LT(xeuFirst, kKills / 4);  // the two renames follow one another
    // What the killed ones left, the next conversion removes.
    ASSERT_EQ(Convert("new.nvk").exitCode, 0);
    EXPECT_EQ(Read(), later);
    EXPECT_EQ(Hidden(out), std::vector<std::string>{});
}

// A disk too full for the new pair: the conversion answers 0 and keeps the
// earlier pair, whichever of the two files ran out of room. The room is cut
// by a file size limit (the ".xeu" fits below the input file's size) and,
// where a small file system can be mounted, by a full one.
TEST_F(ReplacedPair, AFullDiskKeepsTheEarlierPair) {
    const long long inp = static_cast<long long>(later.inp.size()), xeu = static_cast<long long>(later.xeu.size());
    for (long long limit : {xeu / 2, xeu + 16, inp / 2, inp - 1}) {
        SCOPED_TRACE(limit);
        Restore();
        ChildOptions options;
        options.fileSizeLimit = limit;
        const auto end = Convert("new.nvk", options);
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 1) << HostOutput();
        EXPECT_TRUE(Has(HostOutput(), "File too large")) << HostOutput();
        EXPECT_EQ(Read(), earlier);
        EXPECT_EQ(Hidden(out), std::vector<std::string>{});
    }

    const std::string disk = dir.Path() + "/disk";
    fs::create_directories(disk);
    const std::string size = "size=" + std::to_string((earlier.inp.size() + earlier.xeu.size()) * 3);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        std::printf("no small file system could be mounted: the file size limit stood in for it\n");
        return;
    }
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{disk};
    // Room left for: neither file, the ".xeu" only, most of the input file,
    // both.
    const std::size_t rooms[] = {0, later.xeu.size() + 100, later.inp.size() - 4096,
                                 later.inp.size() + later.xeu.size() + 8192};
    for (std::size_t room : rooms) {
        SCOPED_TRACE(room);
        fs::remove(disk + "/filler");
        Restore(disk);
        {
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(512, 'x');
            while (filler.write(block.data(), block.size()) && filler.flush()) {
            }
        }
        const auto full = fs::file_size(disk + "/filler");
        fs::resize_file(disk + "/filler", full > room ? full - room : 0);
        const auto end = Convert("new.nvk", {}, disk);
        const Pair now = Read(disk);
        if (end.exitCode == 0) {
            EXPECT_EQ(now, later);
        } else {
            EXPECT_EQ(end.exitCode, 1) << HostOutput();
            EXPECT_TRUE(Has(HostOutput(), "No space left on device")) << HostOutput();
            EXPECT_EQ(now, earlier);
        }
        EXPECT_EQ(Hidden(disk), std::vector<std::string>{});
        EXPECT_EQ(end.exitCode == 0, room == rooms[3]);
    }
}

// A folder the user cannot write, holding an input file and ".xeu" that the
// user may write: nothing is written in place; the conversion answers 0 with
// the system's reason and keeps both.
TEST_F(ReplacedPair, AFolderThatRefusesNewFilesKeepsTheEarlierPair) {
    ::chmod((out + "/b.inp").c_str(), 0666);
    ::chmod((out + "/b.xeu").c_str(), 0666);
    ::chmod(out.c_str(), 0555);
    ChildOptions options;
    if (::geteuid() == 0) options.userId = 65534;  // root writes any folder
    const auto end = Convert("new.nvk", options);
    ::chmod(out.c_str(), 0755);
    EXPECT_EQ(end.exitCode, 1) << HostOutput();
    EXPECT_TRUE(Has(HostOutput(), "Error:  Unable to create Vexl input file '" + out + "/b.inp'.")) << HostOutput();
    EXPECT_TRUE(Has(HostOutput(), "Permission denied")) << HostOutput();
    EXPECT_EQ(Read(), earlier);
    EXPECT_EQ(Hidden(out), std::vector<std::string>{});
}

}  // namespace
