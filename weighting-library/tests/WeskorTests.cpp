/*
 * Loads the built weighting library at run time and calls its exports through their mangled C++
 * names, as a separate program would. One library handle serves the whole suite, while the weights
 * table object and the temporary folder are made anew for each test. The weighting tests write
 * small variant files into that folder, call an export on a path and read back what it wrote. Two
 * of them run the controller's weighter, linked into the test itself, on the same input and
 * require identical output; the others check return values and expected numbers.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/results/tests/ResultsTestSupport.h"
#include "controller/weighting/TstatWeighter.h"
#include "controller/weighting/tests/TstatTestFiles.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using results_test::ScopedCurrentDir;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
using namespace tstat_test;

namespace {

using Export = bool (*)(std::string);

const char* const kExports[] = {
    "Weskor_WeightRun",
    "Weskor_ParseTechID",
    "Weskor_ParseRunID",
    "Weskor_ReadCSVFileWriteNewWeightedCSVF",
    "Weskor_Find5TstatFiles",
    "Weskor_Weight5TstatFiles",
    "Weskor_Weight5Tstat2MeterFiles",
};

// The name a caller finds: a function of one std::string by value.
std::string Mangled(const std::string& name) {
    // Follows the Itanium C++ ABI with libstdc++'s newer string type: "Weskor_WeightRun" has 16
    // characters and becomes "_Z16Weskor_WeightRun" plus the parameter. The return type is not
    // part of such a name, so a lookup would still succeed if an export stopped returning bool,
    // and Export has to be kept in step by hand.
    return "_Z" + std::to_string(name.size()) + name + "NSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";
}

// The library as an outside caller loads it, with the weights table beside it.
class WeskorLibrary : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves the library's undefined functions here, so an unmet dependency fails
        // the load with a dlerror() text and not some later call. RTLD_LOCAL keeps its symbols out
        // of the lookup for libraries loaded afterwards.
        handle_ = dlopen(WESKOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    static void TearDownTestSuite() { dlclose(handle_); }
    static std::string TablePath() { return plat::FolderOf(WESKOR_LIBRARY) + "/Tresk08_ResTstatWtg.csv"; }

    // Null when the library exports no such name. Call() does not check for that, so a misspelled
    // name there crashes the test.
    static Export Find(const std::string& name) {
        return reinterpret_cast<Export>(dlsym(handle_, Mangled(name).c_str()));
    }
    static bool Call(const std::string& name, const std::string& path) { return Find(name)(path); }

    // Static because SetUpTestSuite runs before any fixture object exists; the two members below
    // belong to a single test.
    static void* handle_;
    WeightsTable table_{plat::FolderOf(WESKOR_LIBRARY)};
    TempDir dir_{"weskor"};
};
void* WeskorLibrary::handle_ = nullptr;

// The accepted run-ID cases depend on this measure being listed; the RE-Unlisted case differs in
// the measure alone and is refused.
const std::string kMeasure = "RE-Appl-EffCW-1p8mef-sml-ElecDHW-gasCDryer";

}  // namespace

// The exported set as a whole is checked by Weskor_exports (tests/Weskor.exports).
TEST_F(WeskorLibrary, CallersFindTheEntryPointsAndTheMeasureListByTheirCppNames) {
    for (const char* name : kExports) EXPECT_NE(Find(name), nullptr) << name;
    // Only looked up, not called: the member function taking a const std::string& and a CFile*.
    EXPECT_NE(dlsym(handle_,
                    "_ZN12CMeasureList22ReadMeasureListCSVFileERKNSt7__cxx1112basic_stringIcSt11char_traitsIcES"
                    "aIcEEEP5CFile"),
              nullptr);
}

TEST_F(WeskorLibrary, ParsersReadTheFileTitleAndTheFolderName) {
    // The run-ID cases turn on which folder name is cut out: a path ending in "/" still yields the
    // run's folder, "/data/Out/SFM-….csv" yields "Out", and a path without "/" yields nothing and
    // is refused.
    struct Case {
        const char* exportName;
        std::string path;
        bool expected;
    } cases[] = {
        {"Weskor_WeightRun", "/data/SFM/Run.csv", false},
        {"Weskor_WeightRun", "", false},
        {"Weskor_ParseTechID", "/any/folder/T08-RE-Appl-EffCW.txt", true},
        {"Weskor_ParseTechID", "T08-RE-Appl-EffCW", true},
        {"Weskor_ParseTechID", "/T08-RE-Appl-x/RE-Appl-EffCW.csv", false},  // no prefix in the title
        {"Weskor_ParseTechID", "/data/T08-QQ-Appl-EffCW.csv", false},
        {"Weskor_ParseRunID", "/data/SFM-w01-v75-hAC-t1-cMsr-m" + kMeasure + "/any name.csv", true},
        {"Weskor_ParseRunID", "/data/SFM-w01-v75-hAC-t1-cMsr-m" + kMeasure + "/", true},
        {"Weskor_ParseRunID", "/data/Out/SFM-w01-v75-hAC-t1-cMsr-m" + kMeasure + ".csv", false},
        {"Weskor_ParseRunID", "/data/SFM-w01-v75-hAC-t1-cMsr-mRE-Unlisted/x.csv", false},
        {"Weskor_ParseRunID", "SFM-w01-v75-hAC-t1-cMsr-m" + kMeasure, false},
        {"Weskor_Find5TstatFiles", "/data/SFM-w01-v75-hAC-t2-cMsr-mRE-HV-X.csv", true},
        {"Weskor_Find5TstatFiles", "/data/Run.csv", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.exportName, c.path), c.expected) << c.exportName << " " << c.path;
}

TEST_F(WeskorLibrary, WeightedCopyIsWrittenBesideTheInput) {
    const std::string hourly = "Hourly Results\r\nMonth,Day,Hour,A,B\r\n1,10,20,30,40\r\n";
    WriteFile(dir_ / "Run.csv", hourly);
    ASSERT_TRUE(Call("Weskor_ReadCSVFileWriteNewWeightedCSVF", dir_ / "Run.csv"));
    // The controller's own rewrite of the same file.
    ASSERT_TRUE(CTstatWeighter().RewriteHourlyCSV(dir_ / "Run.csv", dir_ / "own", 0));
    EXPECT_EQ(ReadFile(dir_ / "Run-Wghted"), ReadFile(dir_ / "own"));
    // Equal files alone would also pass if both sides copied the input unchanged; 22.000000 does
    // not occur in the input.
    EXPECT_NE(ReadFile(dir_ / "Run-Wghted").find("22.000000"), std::string::npos);

    EXPECT_FALSE(Call("Weskor_ReadCSVFileWriteNewWeightedCSVF", dir_ / "Missing.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Missing-Wghted"));
}

TEST_F(WeskorLibrary, FiveVariantWeightingEqualsTheControllersOwn) {
    const std::string pattern = "SFM-w01-v75-hAC-t%d-cMsr-mRE-HV-X";
    // For k = 2 and h = 8 the row is "8,21,0.74,0,40". The fourth column is nonzero in variant 1
    // alone.
    const RowMaker rows = [](int k, int h) {
        return plat::Format("%d,%d,%g,%d,%d", h, 10 * k + h % 7, 0.37 * k, k == 1 ? 5 : 0, 20 * k);
    };
    // A second folder with the same inputs lets both weighters write the same file name without
    // one overwriting the other's result.
    TempDir own("weskor-own");
    for (int k = 1; k <= 5; ++k) {
        WriteFile(dir_ / RunFile(pattern, std::to_string(k)), CombinedText(k, rows));
        WriteFile(own / RunFile(pattern, std::to_string(k)), CombinedText(k, rows));
    }
    WriteFile(dir_ / "WeskorErrorLog.txt", "earlier line\r\n");

    ASSERT_TRUE(Call("Weskor_Weight5TstatFiles", dir_ / RunFile(pattern, "Wt")));
    results_test::TestLog log;
    // The arguments after the log repeat those the export passes on; if either side changes, the
    // files may differ for that reason alone.
    ASSERT_TRUE(CTstatWeighter(plat::FolderOf(TablePath()))
                    .WeightCombinedTstatFilesIntoCombinedWeightedFile(own / RunFile(pattern, "Wt"), log.File(), 5, 1,
                                                                      1.0, 1.0, 3));
    EXPECT_EQ(ReadFile(dir_ / RunFile(pattern, "Wt")), ReadFile(own / RunFile(pattern, "Wt")));

    // The log is appended to: a failure (no weight for vintage "96" in zone 05) adds its line.
    const std::string noWeight = "SFM-w05-v96-hAC-t%d-cMsr-mRE-HV-X";
    // All five inputs exist, so the missing weight is what makes the call fail.
    for (int k = 1; k <= 5; ++k) WriteFile(dir_ / RunFile(noWeight, std::to_string(k)), CombinedText(k, rows));
    EXPECT_FALSE(Call("Weskor_Weight5TstatFiles", dir_ / RunFile(noWeight, "Wt")));
    EXPECT_FALSE(std::filesystem::exists(dir_ / RunFile(noWeight, "Wt")));
    const std::string logText = ReadFile(dir_ / "WeskorErrorLog.txt");
    // Searching backwards from position 0 can match only at the very start, so this proves the old
    // line was kept in front.
    EXPECT_EQ(logText.rfind("earlier line\r\n", 0), 0u);
    EXPECT_NE(logText.find("failed to GetValue from WghtgTable  " + TablePath()), std::string::npos) << logText;
}

TEST_F(WeskorLibrary, TwoMeterHourlyFilesFromAnAnnualFileName) {
    // Makes the "ErrorLog" read below land in the test's folder.
    ScopedCurrentDir cwd(dir_.Path());
    // Keys 0, 0, 0: the first building type, vintage and climate zone.
    auto name = [&](const std::string& code, const char* end) {
        return dir_ / ("Asm-w01-v75-hAC-t" + code + "-cMsr-mRE-HV-X" + end);
    };
    // The blended means for k = 1 to 5 are 20, 25, 30, 35 and 40; weighted they give 2 + 5 + 9 +
    // 5.25 + 10 = 31.25.
    for (int k = 1; k <= 5; ++k)
        WriteFile(name(std::to_string(k), ".Hourly.csv"),
                  "Month,Day,Hour,DayType,M1,M2\r\n1,1,1,1," + std::to_string(10 * k) + ",30\r\n");
    const std::string weighted = name("Wt", ".Hourly.csv");
    // No annual file is ever written here: the path serves only to derive the hourly names.
    ASSERT_TRUE(Call("Weskor_Weight5Tstat2MeterFiles", name("3", "_annual.csv"))) << ReadFile(dir_ / "ErrorLog");
    // Meters blended to their mean (5k + 15), weights 0.1, 0.2, 0.3, 0.15, 0.25.
    EXPECT_NE(ReadFile(weighted).find("\n1,1,1,1,31.25,\r\n"), std::string::npos) << ReadFile(weighted);

    // Without the table beside the library nothing is written.
    std::filesystem::remove(weighted);
    std::filesystem::rename(TablePath(), TablePath() + ".away");
    EXPECT_FALSE(Call("Weskor_Weight5Tstat2MeterFiles", weighted));
    // Put back for the tests that follow. The check above is an EXPECT because a failing ASSERT
    // would return early and leave the table renamed.
    std::filesystem::rename(TablePath() + ".away", TablePath());
    EXPECT_FALSE(std::filesystem::exists(weighted));
    EXPECT_NE(ReadFile(dir_ / "ErrorLog").find("failed to GetValue from WghtgTable"), std::string::npos);
}
