/*
 * Checks the numbered selection files through which several PCs share out simulation work. The
 * writer puts one file per combination of zone and vintage into a shared folder, and each claimer
 * takes the lowest-numbered file left there into its own local folder. The tests compare whole
 * files byte for byte, count what stays in the folders, and read the messages that failures leave
 * in a shared recorder. The last test lets several threads claim at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "controller/runs/SelectionFiles.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

const std::vector<std::string> kTypes = {"Asm", "Gro", "OfS", "DMO", "ERC"};
const std::vector<std::string> kZones = {"01", "02"};
// The order matters: file numbers follow it, and layouts 0 and 2 treat the first eight entries
// differently from the last two.
const std::vector<std::string> kVintages = {"75", "85", "96", "03", "07", "11", "N5", "N8", "M72", "M85"};

// Builds the full expected text with CRLF line ends. Each type line gets its own line end, so a
// single empty string gives a blank line, while an empty vector would give no line at all.
std::string SelFile(const std::vector<std::string>& typeLines, const std::string& vintage, const std::string& zone) {
    std::string text =
        "; This ini file determines which Tresk simulation input selections should be selected "
        "on a particular PC at startup for the Quillet program\r\n[selection]\r\n";
    for (const std::string& line : typeLines) text += line + "\r\n";
    return text +
           "HVACSel1=none\r\nTstatSel1=none\r\nSchedSel1=none\r\nCaseSel1=all\r\n"
           "TechIDSel1=all\r\nVintageSel1=" +
           vintage + "\r\nClimateZoneSel1=" + zone + "\r\n";
}

// Counts the direct entries, subfolders included, and throws if the folder does not exist.
int CountFiles(const std::string& folder) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

}  // namespace

TEST(SelectionFiles, LayoutsWriteTheirFilesInOrder) {
    struct Expect {
        int file;
        std::vector<std::string> typeLines;
        const char* vintage;
        const char* zone;
    };
    struct LayoutCase {
        int layout;
        int files;
        std::vector<Expect> expect;
    };
    // Layout 2 leaves out Gro and DMO, layout 0 only DMO. The numbers at the line starts run
    // without gaps over the types that remain.
    const std::vector<std::string> layout2Types = {"BuildingTypeSel1=Asm", "BuildingTypeSel2=OfS",
                                                   "BuildingTypeSel3=ERC"};
    const std::vector<std::string> layout0Types = {"BuildingTypeSel1=Asm", "BuildingTypeSel2=Gro",
                                                   "BuildingTypeSel3=OfS", "BuildingTypeSel4=ERC"};
    // The zone is the outer loop and the vintage the inner one. In layout 2 files 1 to 8 are zone
    // 01 and file 9 starts zone 02 with 75 again; 2 * 8 + 2 = 18 files. Layout 1 has no second
    // group, so zone 02 starts at file 11 and there are 2 * 10 = 20 files.
    const LayoutCase cases[] = {
        // Group A: 2 zones x the first 8 vintages; group B: vintages 9 and 10.
        {2,
         18,
         {{1, layout2Types, "75", "01"},
          {8, layout2Types, "N8", "01"},
          {9, layout2Types, "75", "02"},
          {17, {"BuildingTypeSel1=DMO"}, "M72", "all"},
          {18, {"BuildingTypeSel1=DMO"}, "M85", "all"}}},
        {0, 18, {{1, layout0Types, "75", "01"}, {18, {"BuildingTypeSel1=DMO"}, "M85", "all"}}},
        {1,
         20,
         {{1, {"BuildingTypeSel1=all"}, "75", "01"},
          {10, {"BuildingTypeSel1=all"}, "M85", "01"},
          {11, {"BuildingTypeSel1=all"}, "75", "02"}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.layout);
        TempDir dir;
        const std::string shared = dir / "shared";  // created by the writer
        EXPECT_TRUE(WriteSelectionIniFiles(shared, "QltSel", 120, c.layout, kTypes, kZones, kVintages));
        EXPECT_EQ(CountFiles(shared), c.files);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.file);
            EXPECT_EQ(ReadFile(shared + "/QltSel" + std::to_string(e.file) + ".ini"),
                      SelFile(e.typeLines, e.vintage, e.zone));
        }
    }
}

TEST(SelectionFiles, NoLeftOutTypeGivesAnEmptySpecialLine) {
    TempDir dir;
    // One zone with eight vintages takes numbers 1 to 8, so the ninth vintage, M72, lands in file
    // 9. DMO is not among the types here, which leaves its line empty.
    EXPECT_TRUE(WriteSelectionIniFiles(dir.Path(), "QltSel", 120, 2, {"Asm", "OfS"}, {"01"},
                                       {"75", "85", "96", "03", "07", "11", "N5", "N8", "M72"}));
    EXPECT_EQ(ReadFile(dir / "QltSel9.ini"), SelFile({""}, "M72", "all"));
}

TEST(SelectionFiles, NumberingStopsBelowTheMaximumCount) {
    TempDir dir;
    testing_support::Messages().Clear();
    // The maximum is exclusive: with 5 the numbers 1 to 4 are written, then the call returns false
    // without a message, although the layout has 20 files.
    EXPECT_FALSE(WriteSelectionIniFiles(dir.Path(), "QltSel", 5, 1, kTypes, kZones, kVintages));
    EXPECT_EQ(CountFiles(dir.Path()), 4);
    EXPECT_TRUE(plat::FileExists(dir / "QltSel4.ini"));
    EXPECT_TRUE(testing_support::Messages().Texts().empty());
}

TEST(SelectionFiles, FailuresAreReported) {
    auto& messages = testing_support::Messages();
    TempDir dir;

    // The message recorder is shared between tests, so it is cleared before each call whose
    // messages are checked.
    messages.Clear();
    // An unknown layout is reported and writes nothing, yet the call returns true.
    EXPECT_TRUE(WriteSelectionIniFiles(dir.Path(), "QltSel", 120, 3, kTypes, kZones, kVintages));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"GenerateWriteSelIniFiles() called with invalid iFormatType = 3 \n"});
    EXPECT_EQ(CountFiles(dir.Path()), 0);

    // A folder that cannot be made: its parent is a file.
    WriteFile(dir / "plain", "x");
    messages.Clear();
    EXPECT_FALSE(WriteSelectionIniFiles(dir / "plain/shared", "QltSel", 120, 1, kTypes, kZones, kVintages));
    // Exactly one message for 20 wanted files: the writer stops at the first one it cannot open.
    // The assertion also guards the index below.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Error opening file: " + dir / "plain/shared/QltSel1.ini");
    EXPECT_EQ(messages.Messages()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST(SelectionFileClaim, TakesTheLowestNumberOnce) {
    TempDir dir;
    const std::string shared = dir / "shared";
    const std::string local = dir / "local";
    std::filesystem::create_directories(local);
    // Numbers 3 and 7 leave gaps, which a claim has to skip.
    WriteFile(shared + "/QltSel3.ini", "three");
    WriteFile(shared + "/QltSel7.ini", "seven");

    EXPECT_EQ(ClaimSelectionIniFile(shared, "QltSel", local), "QltSel3.ini");
    EXPECT_EQ(ReadFile(local + "/QltSel3.ini"), "three");
    EXPECT_FALSE(plat::PathExists(shared + "/QltSel3.ini"));
    EXPECT_EQ(ClaimSelectionIniFile(shared, "QltSel", local), "QltSel7.ini");
    // With no file left the claim returns an empty name.
    EXPECT_EQ(ClaimSelectionIniFile(shared, "QltSel", local), "");
    EXPECT_EQ(CountFiles(shared), 0);
}

TEST(SelectionFileClaim, NothingBeyondNumber119) {
    TempDir dir;
    WriteFile(dir / "QltSel120.ini", "x");
    // The claim looks only at numbers below 120, the same exclusive limit the other tests pass to
    // the writer.
    EXPECT_EQ(ClaimSelectionIniFile(dir.Path(), "QltSel", dir.Path()), "");
    EXPECT_TRUE(plat::FileExists(dir / "QltSel120.ini"));
}

TEST(SelectionFileClaim, ConcurrentClaimersNeverShareAFile) {
    TempDir dir;
    const std::string shared = dir / "shared";
    WriteFile(shared + "/QltSel1.ini", "1");
    WriteFile(shared + "/QltSel2.ini", "2");
    constexpr int kClaimers = 8;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<std::string> claimed(kClaimers);
    // Holds the threads back until all are created, so that their claims overlap as much as
    // possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClaimers; ++i) {
        const std::string local = dir / ("pc" + std::to_string(i));
        std::filesystem::create_directories(local);
        // The index and the local folder are captured by value because both change or end with
        // each turn of the loop.
        threads.emplace_back([&, i, local] {
            while (!go) std::this_thread::yield();
            claimed[i] = ClaimSelectionIniFile(shared, "QltSel", local);
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    // A multiset keeps duplicates, so a file claimed by two threads would show up twice; six of
    // the eight claimers must come away empty.
    std::multiset<std::string> names;
    for (const std::string& name : claimed)
        if (!name.empty()) names.insert(name);
    EXPECT_EQ(names, (std::multiset<std::string>{"QltSel1.ini", "QltSel2.ini"}));
    EXPECT_EQ(CountFiles(shared), 0);
}
