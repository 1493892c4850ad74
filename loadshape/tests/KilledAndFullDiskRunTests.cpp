// What a quiet run leaves when it cannot finish: a disk that fills up under
// it, or a SIGKILL at some moment of the run. Either way no output stands
// under its final name, and the next run on the ImpactID cleans up.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Paths.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::Child;
using testing_support::ChildOptions;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

const char* const kOutputs[] = {".annual.csv", ".hourly.csv", ".hourly.zip", "_EU.hourly.csv", "_EU.hourly.zip"};

// A small tmpfs mounted over a folder for the object's life.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, const char* size) : folder_(folder) {
        fs::create_directories(folder);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    // Takes all but `left` bytes of the free space.
    void Fill(unsigned long long left) {
        struct statvfs st {};
        ASSERT_EQ(statvfs(folder_.c_str(), &st), 0);
        const unsigned long long free = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
        ASSERT_GT(free, left);
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        filler << std::string(free - left, 'x');
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

class QuietRunCut : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(CURVATO_PROGRAM, dir_ / "Curvato"); }
    void Prepare() {
        loadshape_inputs::WorkspaceOptions options;
        options.absolutePaths = false;
        workspace_ = loadshape_inputs::WriteWorkspace(dir_.Path(), options);
    }
    std::vector<std::string> Argv() const {
        std::vector<std::string> argv{dir_ / "Curvato"};
        argv.insert(argv.end(), workspace_.values.begin(), workspace_.values.end());
        return argv;
    }
    std::string Stem() const { return workspace_.dataRoot + workspace_.values[7]; }
    // The outputs that stand under their final names.
    std::vector<std::string> FinalOutputs() const {
        std::vector<std::string> present;
        for (const char* kind : kOutputs)
            if (plat::FileExists(Stem() + kind)) present.push_back(kind);
        return present;
    }
    std::vector<std::string> Partials() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(workspace_.dataRoot))
            if (entry.path().filename().string().find(".partial") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }
    // A run that ended by itself leaves all outputs. A killed one leaves
    // none, unless the kill came while they were being renamed into place:
    // the annual file goes last, so it never stands without the others.
    void ExpectAllOrNone(const testing_support::ChildEnd& end) const {
        const auto present = FinalOutputs();
        if (!end.killed) {
            EXPECT_EQ(present.size(), std::size(kOutputs)) << Log();
        } else if (!present.empty()) {
            EXPECT_NE(present.front(), ".annual.csv");
        }
    }
    void RemoveFinals() const {
        for (const char* kind : kOutputs) fs::remove(Stem() + kind);
    }
    std::string Log() const {
        const std::string path = dir_ / "Logs/PostProcessing.log";
        return plat::FileExists(path) ? ReadFile(path) : std::string();
    }

    TempDir dir_{"curvato-cut"};
    loadshape_inputs::Workspace workspace_;
};

TEST_F(QuietRunCut, AFullDiskFailsTheRunAndLeavesNoOutput) {
    // A disk that is full, where a tmpfs can be mounted; a file-size limit
    // on the run in any case.
    SmallDisk disk(dir_ / "data", "8m");
    struct Case {
        const char* name;
        bool tmpfs;
        unsigned long long bytes;  // left on the disk, or the file-size limit
    } cases[] = {
        {"a disk full at the first load shape", true, 96 * 1024},
        // The annual file and both CSVs fit, the whole-building zip does not.
        {"a disk full at the zip", true, 408 * 1024},
        {"a file-size limit below a load shape", false, 64 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tmpfs && !disk.Mounted()) continue;
        Prepare();
        RemoveFinals();
        ChildOptions options;
        options.workDir = dir_.Path();
        if (c.tmpfs)
            disk.Fill(c.bytes);
        else
            options.fileSizeLimit = static_cast<long long>(c.bytes);
        const auto end = Child(Argv(), options).Wait();
        ASSERT_TRUE(end.exited);
        EXPECT_NE(end.exitCode, 0);
        EXPECT_EQ(FinalOutputs(), std::vector<std::string>{}) << Log();
        EXPECT_EQ(Partials(), std::vector<std::string>{});
        EXPECT_NE(Log().find("could not be written"), std::string::npos) << Log();
        fs::remove(workspace_.dataRoot + "filler");
    }
}

TEST_F(QuietRunCut, AKilledRunLeavesNoOutputAndTheNextRunCleansUp) {
    Prepare();
    const auto started = std::chrono::steady_clock::now();
    ChildOptions options;
    options.workDir = dir_.Path();
    ASSERT_EQ(Child(Argv(), options).Wait().exitCode, 0) << Log();
    const auto full = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

    // Kills while a given output is being written, then at fixed-seed moments
    // of a whole run.
    int killed = 0;
    for (const char* writing : {".annual.csv.partial", ".hourly.csv.partial", "_EU.hourly.zip.partial"}) {
        SCOPED_TRACE(writing);
        RemoveFinals();
        Child run(Argv(), options);
        run.WaitForPath(Stem() + writing, 30s);
        const auto end = run.KillAfter(0ms);
        killed += end.killed;
        ExpectAllOrNone(end);
    }
    std::mt19937 random(19);
    std::uniform_int_distribution<long> moment(0, full.count());
    for (int i = 0; i < 6; ++i) {
        RemoveFinals();
        const auto delay = std::chrono::milliseconds(moment(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " ms");
        const auto end = Child(Argv(), options).KillAfter(delay);
        killed += end.killed;
        ExpectAllOrNone(end);
    }
    EXPECT_GT(killed, 0);

    // The next run removes what the killed ones left, also the zips it does
    // not write itself.
    RemoveFinals();
    auto csvOnly = Argv();
    csvOnly.push_back("/NOZIP");
    ASSERT_EQ(Child(csvOnly, options).Wait().exitCode, 0) << Log();
    EXPECT_EQ(FinalOutputs(), (std::vector<std::string>{".annual.csv", ".hourly.csv", "_EU.hourly.csv"}));
    EXPECT_EQ(Partials(), std::vector<std::string>{});
}

}  // namespace
