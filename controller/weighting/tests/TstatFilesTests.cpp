/*
 * Checks how CTstatWeighter works out the members of a thermostat set from the name of any one of
 * them, and how it decides whether the weighted file is still up to date. The lists hold the
 * variants in order with the weighted member last, and CheckWeightedFileCurrent is handed a list
 * in that order. The file name tests create nothing on disk; the folder and time tests work in
 * temporary folders.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "controller/weighting/TstatWeighter.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

const std::string kRun = "SFM-w01-v75-hAC-t%s-cMsr-mRE-HV-X";

// Swaps the two characters of "%s" for the code, which may be longer or shorter.
std::string RunName(const std::string& code) {
    std::string id = kRun;
    return id.replace(id.find("%s"), 2, code);
}

}  // namespace

TEST(FindTstatFiles, AnyMemberOfTheSetGivesTheSameList) {
    const CStringArray expected = {
        "/data/SFM/" + RunName("1") + ".csv", "/data/SFM/" + RunName("2") + ".csv",
        "/data/SFM/" + RunName("3") + ".csv", "/data/SFM/" + RunName("4") + ".csv",
        "/data/SFM/" + RunName("5") + ".csv", "/data/SFM/" + RunName("Wt") + ".csv",
    };
    for (const std::string code : {"2", "Wt", "5"}) {
        CTstatWeighter weighter;
        // The old entry has to vanish, which shows that the list is replaced and not added to.
        CStringArray files = {"stale entry"};
        ASSERT_TRUE(weighter.FindTstatFiles("/data/SFM/" + RunName(code) + ".csv", files, 5)) << code;
        EXPECT_EQ(files, expected) << code;
    }
}

TEST(FindTstatFiles, KeepsExtensionAndReplacesOnlyTheThermostatField) {
    CTstatWeighter weighter;
    CStringArray files;
    // "t2" also stands inside the measure; the hourly name carries two points.
    ASSERT_TRUE(weighter.FindTstatFiles("out/SFM-w12-v85-hGF-t2-cCAv-mRE-t2X.Hourly.csv", files, 3));
    EXPECT_EQ(files, (CStringArray{"out/SFM-w12-v85-hGF-t1-cCAv-mRE-t2X.Hourly.csv",
                                   "out/SFM-w12-v85-hGF-t2-cCAv-mRE-t2X.Hourly.csv",
                                   "out/SFM-w12-v85-hGF-t3-cCAv-mRE-t2X.Hourly.csv",
                                   "out/SFM-w12-v85-hGF-tWt-cCAv-mRE-t2X.Hourly.csv"}));
}

// The first name lacks the thermostat field, the second is no run ID at all, and the third has
// "-t1" but not the fields around it.
TEST(FindTstatFiles, NamesWithoutThermostatOrRunIDGiveFalseAndNoList) {
    for (const std::string path : {"/d/SFM-w01-v75-hAC-cMsr-mRE-HV-X.csv", "/d/summary.csv", "/d/SFM-w01-t1.csv"}) {
        CTstatWeighter weighter;
        CStringArray files = {"stale entry"};
        EXPECT_FALSE(weighter.FindTstatFiles(path, files, 5)) << path;
        EXPECT_TRUE(files.empty()) << path;
    }
}

TEST(FindTstatRunDirs, VariantFoldersUseTwoDigitCodesAndTheWeightedOneIsCreated) {
    TempDir dir("tstat-dirs");
    // Folder names use "t02" where file names use "t2". None of the variant folders exists here,
    // so the list has to come from the name alone.
    const std::string variant = dir / "SFM-w01-v75-hAC-t02-cMsr-mRE-HV-X";
    const CStringArray expected = {
        dir / "SFM-w01-v75-hAC-t01-cMsr-mRE-HV-X", dir / "SFM-w01-v75-hAC-t02-cMsr-mRE-HV-X",
        dir / "SFM-w01-v75-hAC-t03-cMsr-mRE-HV-X", dir / "SFM-w01-v75-hAC-t04-cMsr-mRE-HV-X",
        dir / "SFM-w01-v75-hAC-t05-cMsr-mRE-HV-X", dir / "SFM-w01-v75-hAC-tWt-cMsr-mRE-HV-X",
    };
    // "01" also stands in the climate-zone field.
    for (const std::string& path : {variant, variant + "/", expected.front(), expected.back()}) {
        CTstatWeighter weighter;
        CStringArray dirs;
        ASSERT_TRUE(weighter.FindTstatRunDirs(path, dirs, 5)) << path;
        EXPECT_EQ(dirs, expected) << path;
        // The first pass proves the creation; later passes find the folder already there.
        EXPECT_TRUE(plat::DirectoryExists(expected.back()));
    }

    CTstatWeighter weighter;
    CStringArray dirs = {"stale entry"};
    EXPECT_FALSE(weighter.FindTstatRunDirs(dir / "SFM-w01-v75-hAC-cMsr-mRE-HV-X", dirs, 5));
    EXPECT_TRUE(dirs.empty());
}

// The answer is 1 for up to date, 0 for outdated or absent, and -1 when a variant is missing,
// which outranks the other two. Equal times count as up to date.
TEST(CheckWeightedFileCurrent, AnswersFromPresenceAndModificationTimes) {
    // Modification times of variants 1 to 5 and of the weighted file (last);
    // nullopt leaves the file out.
    using Times = std::vector<std::optional<std::time_t>>;
    // A fixed base time keeps the cases independent of the clock.
    const std::time_t t0 = 1600000000;
    const std::optional<std::time_t> none;
    struct Case {
        const char* what;
        Times times;
        int result;
        // Only the first gap is reported: with variants at index 3 and 4 both absent, the answer
        // names index 3.
        int missing;  // index of the reported missing variant, -1 for none
    } cases[] = {
        {"weighted as new as the newest variant", {t0, t0 + 5, t0, t0, t0, t0 + 5}, 1, -1},
        {"weighted newer than every variant", {t0, t0, t0, t0, t0, t0 + 60}, 1, -1},
        {"one variant newer", {t0, t0, t0 + 61, t0, t0, t0 + 60}, 0, -1},
        {"weighted missing", {t0, t0, t0, t0, t0, none}, 0, -1},
        {"newer variant, then a missing one", {t0, t0 + 99, t0, none, none, t0 + 60}, -1, 3},
        {"weighted and a variant missing", {none, t0, t0, t0, t0, none}, -1, 0},
    };
    for (const Case& c : cases) {
        TempDir dir("tstat-fresh");
        CTstatWeighter weighter;
        CStringArray files;
        ASSERT_TRUE(weighter.FindTstatFiles(dir / (RunName("1") + ".csv"), files, 5));
        for (size_t i = 0; i < files.size(); ++i) {
            if (!c.times[i]) continue;
            WriteFile(files[i], "x");
            // Writing the file sets its time to now, so the wanted time has to be set afterwards.
            ASSERT_TRUE(plat::SetFileModTime(files[i], *c.times[i]));
        }
        CStringArray missing = {"stale entry"};
        EXPECT_EQ(weighter.CheckWeightedFileCurrent(files, missing), c.result) << c.what;
        EXPECT_EQ(missing, c.missing < 0 ? CStringArray{} : CStringArray{files[c.missing]}) << c.what;
    }
}
