/*
 * Exercises the impact weighter from its construction to complete weighting runs, with no data
 * store behind it. The constructor reads the ini file, both measure lists and the error log's
 * size, so each test writes its files first and builds the weighter afterwards. The later tests
 * call the applicability checks, the identifier rewriting, the two classic weightings and the
 * cursor that pairs a TechID with its measure. Results are judged by return values, public
 * members, the shown messages and the text of the error log, which has to be flushed or closed
 * before it is read.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"
#include "tools/sample-workspace/SampleWorkspace.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

sample_workspace::Measure MeasureOfPhase(const std::string& techID, const std::string& phase) {
    sample_workspace::Measure m;
    m.techID = techID;
    m.phase = phase;
    return m;
}

// A program folder of its own, both measure lists and a fresh per-user folder
// per test.
class WeighterSetup : public ::testing::Test {
protected:
    // The per-user folder is shared by the tests, so it is emptied and made anew here, while the
    // program folder is a temporary one. The program path needs no file behind it: its folder part
    // locates the measure lists and its last part, Kestrun, names the ini file.
    void SetUp() override {
        appData = testing_support::UserDataRoot() + "/Tresk_v3_0";
        std::filesystem::remove_all(appData);
        std::filesystem::create_directories(appData);
        programPath = program.Path() + "/Kestrun";
        WriteLists({MeasureOfPhase("T08-RE-Appl-A", "1")}, {MeasureOfPhase("T08-NE-InLt-B", "1")});
        testing_support::Messages().Clear();
    }
    // Counts the messages equal to the whole text, so a test can tell one box from two.
    int Shown(const std::string& text) const {
        int n = 0;
        for (const std::string& t : testing_support::Messages().Texts()) n += t == text;
        return n;
    }
    void WriteLists(const std::vector<sample_workspace::Measure>& res,
                    const std::vector<sample_workspace::Measure>& nonRes) {
        WriteFile(program / "Tresk08MeasureList_Res.csv", sample_workspace::MeasureListText(true, res));
        WriteFile(program / "Tresk08MeasureList_NonRes.csv", sample_workspace::MeasureListText(false, nonRes));
    }

    testing_support::TempDir program;
    std::string programPath;
    std::string appData;
};

// Sets the length without writing data, so a log of a hundred million bytes takes almost no time
// or disk space. The function returns void because the ASSERT macros need that; a failed one
// leaves this helper, not the calling test.
void MakeSparseFile(const std::string& path, off_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

}  // namespace

// A missing ini file in an existing per-user folder is no error: the path is still set there,
// defaults apply and no box appears. The error log already exists once the constructor returns.
TEST_F(WeighterSetup, WithoutKeysTheListsAreTheDefaultsBesideTheProgram) {
    CWeightImpacts w(programPath);
    const std::string dir = program.Path() + "/";
    EXPECT_EQ(w.m_strExeDir, dir);
    EXPECT_EQ(w.m_strAppDataDir, appData);
    EXPECT_EQ(w.m_strIniFile, appData + "/Kestrun.ini");
    EXPECT_EQ(w.m_strResMeasureListFile, dir + "Tresk08MeasureList_Res.csv");
    EXPECT_EQ(w.m_strNonResMeasureListFile, dir + "Tresk08MeasureList_NonRes.csv");
    EXPECT_EQ(w.m_strMissingInputIDsFile, dir + "MissingInputImpactIDs.txt");
    EXPECT_TRUE(w.m_bConnectToMysqlDBase);
    EXPECT_EQ(w.m_iLogLevel, 3);
    EXPECT_EQ(w.m_saCZWtdImpactVintageField, (CStringArray{"Ex", "PGx", "SCx", "SDx", "SGx"}));
    EXPECT_EQ(w.m_mapCaseToCustBaseDescKey.at("CB8"), "CustBasDesc_CD5");
    EXPECT_TRUE(std::filesystem::exists(appData + "/WeightImpactsErrorLog.txt"));
    EXPECT_TRUE(testing_support::Messages().Texts().empty());
}

// The first key has one blank before the equals sign and the second has two, and both are still
// found. The values are bare file names, so they are joined to the program's folder and not to the
// ini file's.
TEST_F(WeighterSetup, ListKeysKeepTheirTrailingBlanksAndNameFilesBesideTheProgram) {
    WriteFile(appData + "/Kestrun.ini",
              "[files]\r\nResidentialMeasureList =res.csv\r\nNonResidentialMeasureList  =nonres.csv\r\n");
    CWeightImpacts w(programPath);
    EXPECT_EQ(w.m_strResMeasureListFile, program.Path() + "/res.csv");
    EXPECT_EQ(w.m_strNonResMeasureListFile, program.Path() + "/nonres.csv");
    // Neither list exists: one box per list.
    EXPECT_EQ(Shown("Called LoadTechIDs Failed"), 2);
}

// This is no general yes/no parser: "1" counts as false just like "no". An empty value gives true,
// the same as an absent key. The ini file is read at construction, hence a new weighter for each
// value.
TEST_F(WeighterSetup, ConnectFlagIsTrueOnlyForTrueInAnyCaseOrAnEmptyValue) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"true", true}, {"FALSE", false}, {"1", false}, {"", true}, {"no", false}};
    for (const auto& [value, expected] : cases) {
        WriteFile(appData + "/Kestrun.ini", "[preferences]\r\nConnectToMysqlDBase=" + value + "\r\n");
        CWeightImpacts w(programPath);
        EXPECT_EQ(w.m_bConnectToMysqlDBase, expected) << "value '" << value << "'";
    }
}

// Phases are compared as text, not as numbers, so " 1" and "01" are left out although both would
// read as 1. Residential TechIDs come first, then the non-residential ones, each in list order,
// and all of them start out selected.
TEST_F(WeighterSetup, OnlyMeasuresOfPhasesOneToThreeExactlyJoinTheTechIDs) {
    WriteLists({MeasureOfPhase("T08-RE-Appl-P0", "0"), MeasureOfPhase("T08-RE-Appl-P1", "1"),
                MeasureOfPhase("T08-RE-Appl-P3", "3"), MeasureOfPhase("T08-RE-Appl-PB", " 1"),
                MeasureOfPhase("T08-RE-Appl-PZ", "01")},
               {MeasureOfPhase("T08-NE-Ltg-P2", "2"), MeasureOfPhase("T08-RE-Appl-P1", "1")});
    CWeightImpacts w(programPath);
    // The same TechID in both lists is there twice.
    EXPECT_EQ(w.m_RunID.m_cTechID.m_saValues,
              (CStringArray{"T08-RE-Appl-P1", "T08-RE-Appl-P3", "T08-NE-Ltg-P2", "T08-RE-Appl-P1"}));
    EXPECT_EQ(w.m_RunID.m_cTechID.m_abSelected, std::vector<bool>(4, true));
}

// The limit itself is still allowed: 100000000 bytes stay, and one byte more brings the size to 0.
TEST_F(WeighterSetup, AnErrorLogAboveOneHundredMillionBytesIsEmptied) {
    const std::string log = appData + "/WeightImpactsErrorLog.txt";
    for (off_t size : {off_t(100000000), off_t(100000001)}) {
        MakeSparseFile(log, size);
        { CWeightImpacts w(programPath); }
        // The inner block has ended the weighter's life by now, so its log file is closed when the
        // size is taken. Starting at -1 keeps an unset size from passing as an emptied file.
        std::int64_t after = -1;
        ASSERT_TRUE(plat::GetFileSize(log, after));
        EXPECT_EQ(after, size == 100000000 ? 100000000 : 0) << size;
    }
}

// Here the folder itself is gone, not just the ini file. That is reported once, the ini path falls
// back to the one beside the program, and the error log stays closed because its folder is not
// created.
TEST_F(WeighterSetup, WithoutThePerUserFolderTheIniIsReportedAndDefaultsApply) {
    std::filesystem::remove_all(appData);
    CWeightImpacts w(programPath);
    EXPECT_EQ(Shown("Failed To Find inifile Kestrun.ini \n"), 1);
    EXPECT_EQ(w.m_strIniFile, programPath + ".ini");
    EXPECT_TRUE(w.m_bConnectToMysqlDBase);
    EXPECT_FALSE(w.m_errorLogFile.IsOpen());
}

// Null is refused with false whether or not a pointer was set before, and it does not clear one
// that was.
TEST_F(WeighterSetup, SetGlobalPtrKeepsAnEarlierPointerAgainstNull) {
    CWeightImpacts w(programPath);
    // The cast gives the null a type, so the constructor taking a DataStore pointer is chosen.
    CGlobal global(static_cast<DataStore*>(nullptr));
    EXPECT_FALSE(w.SetGlobalPtr(nullptr));
    EXPECT_EQ(w.m_pGlobal, nullptr);
    EXPECT_TRUE(w.SetGlobalPtr(&global));
    EXPECT_FALSE(w.SetGlobalPtr(nullptr));
    EXPECT_EQ(w.m_pGlobal, &global);
}

// Each lookup has its own answer for "no data": -1 for a weight, false with an emptied list for
// the building weights, and true, meaning there is work to do, for the three checks. The list
// starts with an entry to show that the old content is dropped. The checks also get a null log,
// which they must accept.
TEST_F(WeighterSetup, WithoutAStoreLookupsAnswerTheirNoDataValuesSilently) {
    CWeightImpacts w(programPath);
    std::vector<BldgWeightEntry> weights{BldgWeightEntry{{{"X", 1.0}}, "A"}};
    EXPECT_FLOAT_EQ(w.ReadWeightsByCZVintage("vintage", "05", "85", "OfS", &w.m_errorLogFile, 3), -1.0f);
    EXPECT_FALSE(w.GetBldgWts(weights, &w.m_errorLogFile, 3));
    EXPECT_TRUE(weights.empty());
    EXPECT_TRUE(w.CheckVintExistenceAndTimeStampForCZwMode("OfS-w05-vEx-bCAv-eMsr-mX", {"75"}, nullptr, 3, 0));
    EXPECT_TRUE(w.CheckVintExistenceAndTimeStampForCZ("OfS-w05-vEx-bCAv-eMsr-mX", nullptr, 5, 3));
    EXPECT_TRUE(
        w.CheckVintExistenceAndTimeStampForIOUwMode("OfS-wPGE-vEx-bCAv-eMsr-mX", {"75"}, {"01"}, "PGE", nullptr, 3));
    EXPECT_EQ(ReadFile(appData + "/WeightImpactsErrorLog.txt"), "");
}

// The mode is tested before the store: the same call with mode 0 answers true without a store, but
// mode 5 answers false.
TEST_F(WeighterSetup, AnInvalidModeIsNothingToDoEvenWithoutAStore) {
    CWeightImpacts w(programPath);
    EXPECT_FALSE(
        w.CheckVintExistenceAndTimeStampForCZwMode("OfS-w05-vEx-bCAv-eMsr-mX", {"75"}, &w.m_errorLogFile, 1, 5));
    w.m_errorLogFile.Flush();
    // The line follows the weighter's own level, not the one given.
    EXPECT_NE(ReadFile(appData + "/WeightImpactsErrorLog.txt")
                  .find("CheckVintExistenceAndTimeStampForCZwMode called with invalid  enumVintageMode = 5 \n"),
              std::string::npos);
}

// --- Applicability

namespace {

// One applicability question and its answer. The test field picks the method to call: hvacR and
// hvacN are the HVAC check with its residential flag true or false, and std and mh are the vintage
// check for standard or mobile-home vintages. With an empty line, the log must be wholly empty,
// not merely lack a certain text.
struct ApplicabilityCase {
    const char* what;
    const char* test;  // "bldg", "hvacR", "hvacN", "std", "mh", "case"
    const char* techID;
    const char* code;
    bool expected;
    const char* line;  // a line the log must hold at level 3, or ""
};

// Builds a measure with few flags set, so that a wrong index shows up as a wrong answer. Building
// types go through the run ID's own map; the HVAC, vintage and case flags rely on fixed positions
// and must follow if those orders change.
MeasureStruct FixtureMeasure(const std::string& techID) {
    CRunID ids;
    MeasureStruct m;
    m.sTechID = techID;
    m.nApplicMFM = 1;
    m.aiApplicBldgType[ids.m_mapBldgTypeToInt.at("OfL")] = 1;
    m.aiApplicBldgType[ids.m_mapBldgTypeToInt.at("OfS")] = 0;
    m.aiApplicHVAC[0] = 1;        // AC
    m.aiApplicHVAC[4] = 1;        // DXGF
    m.aiApplicVintage[6] = 1;     // "11"
    m.aiApplicMobHomVint[5] = 1;  // the fourth mobile-home flag: "M06"
    m.aiApplicMobHomVint[1] = 0;
    m.aiApplicCase = {1, 0, 0, 0, 1};
    return m;
}

}  // namespace

// A set flag is not enough. AC and DXGF are both flagged, yet AC applies only in the residential
// check and DXGF only in the non-residential one. Likewise MFM suits residential measures and OfL
// the non-residential ones, while sector A or a TechID without a sector lifts that limit. Codes
// match in any case here, as "ac" and "msr" show, and an empty HVAC code applies.
TEST_F(WeighterSetup, ApplicabilityFollowsTheRecordFlagsAndTheSectorRules) {
    const std::vector<ApplicabilityCase> cases = {
        {"residential measure on MFM", "bldg", "T08-RE-Appl-X", "MFM", true, ""},
        {"residential measure on OfL", "bldg", "T08-RE-Appl-X", "OfL", false, ""},
        {"non-residential measure on sfm", "bldg", "T08-NE-Ltg-X", "sfm", false, ""},
        {"non-residential measure on OfL", "bldg", "T08-NE-Ltg-X", "OfL", true, ""},
        {"flag 0", "bldg", "T08-NE-Ltg-X", "OfS", false, ""},
        {"sector A has no restriction", "bldg", "T08-AE-Ltg-X", "MFM", true, ""},
        {"no sector has no restriction", "bldg", "Y", "OfL", true, ""},
        {"unknown building type", "bldg", "T08-NE-Ltg-X", "Zzz", false, ""},
        {"ac in lower case", "hvacR", "T08-RE-Appl-X", "ac", true, ""},
        {"DXGF for a residential measure", "hvacR", "T08-RE-Appl-X", "DXGF", false, ""},
        {"DXGF non-residential", "hvacN", "T08-NE-Ltg-X", "DXGF", true, ""},
        {"AC non-residential", "hvacN", "T08-NE-Ltg-X", "AC", false, ""},
        {"empty HVAC", "hvacN", "T08-NE-Ltg-X", "", true, ""},
        {"standard vintage 11", "std", "T08-NE-Ltg-X", "11", true, ""},
        {"standard vintage 75 flag 0", "std", "T08-NE-Ltg-X", "75", false, ""},
        {"mobile-home 06", "mh", "T08-RE-Appl-X", "06", true, ""},
        {"mobile-home 72 flag 0", "mh", "T08-RE-Appl-X", "72", false, ""},
        {"mobile-home 75", "mh", "T08-RE-Appl-X", "75", false,
         "CWeightImpacts::CheckVintageCatApplicability Failed For vintstring = 75 iIndex = 0 not found among "
         "vintage names\r\n"},
        {"M72 as a standard vintage", "std", "T08-RE-Appl-X", "M72", false,
         "CWeightImpacts::CheckVintageCatApplicability Failed For vintstring = M72 iIndex = 9 not found among "
         "vintage names\r\n"},
        {"case Msr", "case", "T08-RE-Appl-X", "msr", true, ""},
        {"case C05 flag 0", "case", "T08-RE-Appl-X", "C05", false, ""},
        {"case CB8", "case", "T08-RE-Appl-X", "CB8", false,
         "CheckCaseApplicability Failed For casestring = CB8 not found among case names\r\n"},
    };
    const std::string logPath = appData + "/WeightImpactsErrorLog.txt";
    for (const auto& c : cases) {
        // Construction opens the log, and the log is closed and deleted at the end of each round,
        // so every case needs its own weighter.
        CWeightImpacts w(programPath);
        MeasureStruct m = FixtureMeasure(c.techID);
        const std::string test = c.test;
        bool got = test == "bldg"    ? w.CheckBldgTypeApplicability(&m, c.code)
                   : test == "hvacR" ? w.CheckHVACApplicability(&m, c.code, true)
                   : test == "hvacN" ? w.CheckHVACApplicability(&m, c.code, false)
                   : test == "std"   ? w.CheckVintageCatApplicability(&m, c.code, true)
                   : test == "mh"    ? w.CheckVintageCatApplicability(&m, c.code, false)
                                     : w.CheckCaseApplicability(&m, c.code);
        EXPECT_EQ(got, c.expected) << c.what;
        // This runs before the log is read, so where an empty log is expected it must not write
        // anything either.
        EXPECT_TRUE(w.CheckAlwaysApplicable(&m, c.code));
        w.m_errorLogFile.Close();
        const std::string log = ReadFile(logPath);
        if (*c.line)
            EXPECT_NE(log.find(c.line), std::string::npos) << c.what << "\n" << log;
        else
            EXPECT_EQ(log, "") << c.what;
        std::filesystem::remove(logPath);
    }
    // A null measure is answered with false and is not dereferenced.
    CWeightImpacts w(programPath);
    EXPECT_FALSE(w.CheckBldgTypeApplicability(nullptr, "OfL"));
}

// One log collects both halves of the test. The two refusals at level 2 must leave no "not found"
// line, though the same calls write one at level 3. The two calls at level 5 must each leave a
// line. The logged index depends on the form: the standard 11 is at 6, and 06 as a mobile-home
// vintage is at 12.
TEST_F(WeighterSetup, VintageAndCaseLinesFollowTheWeighterLevel) {
    CWeightImpacts w(programPath);
    MeasureStruct m = FixtureMeasure("T08-RE-Appl-X");
    w.m_iLogLevel = 2;  // "not found" lines are written above 2 only
    EXPECT_FALSE(w.CheckCaseApplicability(&m, "CB8"));
    EXPECT_FALSE(w.CheckVintageCatApplicability(&m, "75", false));
    w.m_iLogLevel = 5;  // every call is logged above 4
    EXPECT_TRUE(w.CheckVintageCatApplicability(&m, "11", true));
    EXPECT_TRUE(w.CheckVintageCatApplicability(&m, "06", false));
    w.m_errorLogFile.Close();
    const std::string log = ReadFile(appData + "/WeightImpactsErrorLog.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos);
    EXPECT_NE(log.find("StdVints called with vintstring = 11 iVintCatIndex = 6 bRetVal = 1 \r\n"), std::string::npos);
    EXPECT_NE(log.find("MHVints called with vintstring = 06 iVintCatIndex = 12 bRetVal = 1 \r\n"), std::string::npos);
}

// --- Weighted identifiers

TEST(WeightedIdentifiers, VintageAndClimateFieldsAreRewritten) {
    // The vintage field begins at the first "-v" in lower case and runs to the next hyphen or the
    // end, so in "OfS-w05-v85-mRE-v2" the 85 is replaced and the later v2 stays. An upper-case V85
    // is not recognised and the result is empty, in both forms. An empty vintage leaves the bare
    // letter v. The form with a climate also turns w05 into wPGE.
    struct Case {
        const char* id;
        const char* vintage;
        const char* climate;  // null: one-field form
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"OfS-w05-v85-hPVAV-bCAv-eMsr-mNE-Ltg", "PGx", nullptr, "OfS-w05-vPGx-hPVAV-bCAv-eMsr-mNE-Ltg"},
        {"OfS-w05-v85-hPVAV-bCAv-eMsr-mNE-Ltg", "Ex", "PGE", "OfS-wPGE-vEx-hPVAV-bCAv-eMsr-mNE-Ltg"},
        {"OfS-w05-V85-bCAv", "Ex", nullptr, ""},
        {"OfS-w05-V85-bCAv", "Ex", "PGE", ""},
        {"OfS-w05-v85", "SCx", nullptr, "OfS-w05-vSCx"},
        {"OfS-w05-v85-mRE-v2", "Ex", nullptr, "OfS-w05-vEx-mRE-v2"},
        {"OfS-v85-bCAv", "Ex", nullptr, "OfS-vEx-bCAv"},
        {"OfS-w05-v85-bCAv", "", nullptr, "OfS-w05-v-bCAv"},
    };
    for (const auto& c : cases) {
        CString got = c.climate ? CWeightImpacts::ConvertLShapeToWtdForm(c.id, c.vintage, c.climate)
                                : CWeightImpacts::ConvertLShapeToWtdForm(c.id, c.vintage);
        EXPECT_EQ(got, c.expected) << c.id << " " << c.vintage;
    }
}

// Each percent sign is judged by the next character alone, and a doubled one is not skipped as a
// pair. In "100%%d" the second sign is followed by d, so the answer is true, unlike printf's
// reading. A tab is not a blank here, and a sign at the very end does not count.
TEST(WeightedIdentifiers, FormatPlaceholdersNeedACharacterOtherThanPercentOrBlank) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},        {"no percent", false}, {"end %", false}, {"50 % off", false},  {"%%", false},
        {"%d units", true}, {"%5.1f", true},       {"100%%d", true}, {"tab%\there", true}, {"a %% b %s", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CWeightImpacts::HasFormatPlaceholder(text), expected) << "'" << text << "'";
}

// --- Counters of a weighting without a store

namespace {

// Applies to one building type and two vintages, so the expected counts below stay small enough to
// work out by hand.
sample_workspace::Measure OfficeMeasure(const std::string& techID) {
    sample_workspace::Measure m = MeasureOfPhase(techID, "1");
    m.buildingTypes = {"OfS"};
    m.vintages = {"75", "85"};
    m.caseFlags = {1, 0, 0, 0, 1};  // CAv and Msr
    return m;
}

// Replaces the whole selection of a field: everything is deselected first, because all values may
// start out selected. The field must belong to the given run ID. A value not in the list fails the
// test by name instead of being passed over.
void Select(CRunID& ids, CNameField& field, const std::vector<std::string>& values) {
    for (size_t i = 0; i < field.m_saValues.size(); ++i) ids.DeselectValue(field, static_cast<int>(i));
    for (const std::string& v : values) {
        const auto& all = field.m_saValues;
        const auto it = std::find(all.begin(), all.end(), v);
        ASSERT_NE(it, all.end()) << v;
        ids.SelectValue(field, static_cast<int>(it - all.begin()));
    }
}

}  // namespace

// Without a store no weight is found: the classic weightings count what
// does not apply, show their progress and end with what they counted.
TEST_F(WeighterSetup, WithoutWeightsTheClassicWeightingsCountWhatDoesNotApply) {
    WriteLists({}, {OfficeMeasure("T08-NE-InLt-B"), OfficeMeasure("T08-NE-InLt-C")});
    CWeightImpacts w(programPath);
    w.m_iCancelPollPauseMs = 0;
    Select(w.m_RunID, w.m_RunID.m_cBldgType, {"OfS"});
    Select(w.m_RunID, w.m_RunID.m_cClimateZone, {"03", "12"});
    Select(w.m_RunID, w.m_RunID.m_cCase, {"CAv", "C05", "Msr"});
    Select(w.m_RunID, w.m_RunID.m_cUtility, {"PGE", "SCE"});
    // The two lambdas give both weightings one signature, so a single table and loop can run them.
    const auto climateZone = [](CWeightImpacts& x, CStatusText* s, CStatusText* t, CProgressBar* p) {
        return x.AddCZWeightsToDbase(&x.m_errorLogFile, s, t, p, nullptr, false, false);
    };
    const auto territory = [](CWeightImpacts& x, CStatusText* s, CStatusText* t, CProgressBar* p) {
        return x.AddIOUTerrWeightsToDbase(&x.m_errorLogFile, s, t, p, nullptr, false, false);
    };
    // Expected outcome of one weighting. The not-applicable counts are products: 2 TechIDs x 2
    // zones x C05 alone = 4, and 2 utilities x 2 TechIDs x the cases C05 and Msr = 8. The last
    // progress value agrees with their share of the total of 40: 4 of 40 is 10 percent and 8 of 40
    // is 20 percent.
    struct Case {
        const char* what;
        std::function<bool(CWeightImpacts&, CStatusText*, CStatusText*, CProgressBar*)> run;
        bool result;  // false: a weighted ImpactID went unwritten for want of a weight
        int notApplicable;
        std::string lastStatus;
        std::vector<int> progress;
        int missingWeightLines;
    } cases[] = {
        // C05 does not apply (2 TechIDs x 2 zones); each Msr record lacks its
        // weights and is left out, its first missing weight logged.
        {"climate zone",
         climateZone,
         false,
         4,
         "Completed,Total Number Of ImpactIDs = 40 \nNumber Of ImpactIDs Complete = 0 \n"
         "Number Of ImpactIDs Missing = 0 \nNumber Of ImpactIDs Not Applicable = 4 \n",
         {10},
         4},
        // Per utility and TechID: C05 does not apply, and Msr weights to nothing.
        {"territory",
         territory,
         true,
         8,
         "Completed, Total Number Of ImpactIDs = 40 \nNumber Of ImpactIDs Complete = 0 \n"
         "Number Of ImpactIDs Missing = 0 \nNumber Of ImpactIDs Not Applicable = 8 \n",
         {12, 20},
         0},
    };
    const std::string logPath = appData + "/WeightImpactsErrorLog.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.m_nLoadedOK = 7;  // every classic weighting starts its counters from 0
        w.m_errorLogFile.Flush();
        // Both weightings write to the same open log, so its length before the run marks where
        // this case's lines begin.
        const size_t logStart = ReadFile(logPath).size();
        CRecordingStatusText status, time;
        CRecordingProgressBar progress;
        EXPECT_EQ(c.run(w, &status, &time, &progress), c.result);
        EXPECT_EQ(w.m_nMissing, 0);
        EXPECT_EQ(w.m_nComplete, 0);
        EXPECT_EQ(w.m_nNotApplicable, c.notApplicable);
        // The member holds what was counted, here just the not-applicable ones, and not the 40
        // that the status text gives as the total.
        EXPECT_EQ(w.m_nTotal, c.notApplicable);
        EXPECT_EQ(w.m_nLoadedOK, 0);
        EXPECT_EQ(status.m_strText, c.lastStatus);
        EXPECT_EQ(progress.m_naHistory, c.progress);
        w.m_errorLogFile.Flush();
        const std::string log = ReadFile(logPath).substr(logStart);
        int lines = 0;
        for (size_t at = log.find("GetWeight Failed returned -1 for CZ "); at != std::string::npos;
             at = log.find("GetWeight Failed returned -1 for CZ ", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.missingWeightLines) << log;
    }
}

// --- The walks' cursor over TechIDs and their measures

namespace {

// The run controller's building and HVAC test: no HVAC type in any building.
struct FakeBuildingHvac : IWeightingApplicability {
    bool CheckBldgHVACApplicability(const std::string&, const std::string&) override {
        ++asked;
        return false;
    }
    bool CheckVintageApplicability(const MeasureStruct*, const std::string&, bool) override { return true; }
    bool IsCaseVintageCombinationValid(const std::string&, const std::string&) override { return true; }
    std::string ResolveCaseCode(const MeasureStruct*, const std::string& caseCode, const std::string&,
                                const std::string&, bool&) override {
        return caseCode;
    }
    int asked = 0;
};

}  // namespace

// The cursor holds one TechID at a time: Parse splits it, Find looks up its measure in the list of
// its sector, and SystemApplies then answers for that measure. The calls have to come in this
// order.
TEST_F(WeighterSetup, CursorFindsEachSectorsMeasureAndTestsItsSystems) {
    sample_workspace::Measure res = MeasureOfPhase("T08-RE-Appl-A", "1");
    res.hvacs = {"AC"};
    sample_workspace::Measure nonRes = MeasureOfPhase("T08-NE-InLt-B", "1");
    nonRes.hvacs = {"PVAV"};
    WriteLists({res}, {nonRes});
    CWeightImpacts w(programPath);
    FakeBuildingHvac controller;
    w.SetApplicability(&controller);
    weighting_run::MeasureCursor cursor(w, w.m_RunID);
    weighting_run::SectorLists lists;

    struct Case {
        const char* techID;
        bool parsed;
        int sector;
        bool found;
        std::string measureCode;
    } cases[] = {
        {"T08-RE-Appl-A", true, kResidentialSector, true, "RE-Appl-A"},
        {"T08-NE-InLt-B", true, kNonResidentialSector, true, "NE-InLt-B"},
        {"T08-NE-InLt-Z", true, kNonResidentialSector, false, "NE-InLt-Z"},  // not in the list
        {"T08-AE-Appl-A", true, 2, false, "AE-Appl-A"},                      // no list for the sector
        {"Appl", false, -1, false, ""},
    };
    // The order of the cases matters. The last one fails to parse right after a TechID of sector
    // 2, so sector and measure code must be reset and not left over. Measure() has to agree with
    // the latest Find, including when that found nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.techID);
        EXPECT_EQ(cursor.Parse(c.techID), c.parsed);
        EXPECT_EQ(cursor.Sector(), c.sector);
        EXPECT_EQ(cursor.MeasureCode(), c.measureCode);
        EXPECT_EQ(cursor.Find(c.techID, lists) != nullptr, c.found);
        EXPECT_EQ(cursor.Measure() != nullptr, c.found);
    }

    // One question to SystemApplies. HP is refused because the residential measure lists only AC,
    // while an empty HVAC type passes for either sector. With buildingHvac set, PVAV turns from
    // true to false, since the controller is then asked and says no.
    struct System {
        const char* techID;
        const char* hvac;
        const char* tstat;
        bool buildingHvac, applies;
    } systems[] = {
        {"T08-RE-Appl-A", "AC", "Wt", false, true},    {"T08-RE-Appl-A", "HP", "Wt", false, false},
        {"T08-RE-Appl-A", "", "Wt", false, true},      {"T08-RE-Appl-A", "PVAV", "Wt", false, false},
        {"T08-NE-InLt-B", "", "", false, true},        {"T08-NE-InLt-B", "PVAV", "", false, true},
        {"T08-NE-InLt-B", "PVAV", "Wt", false, false},  // a thermostat only for residential measures
        {"T08-NE-InLt-B", "AC", "", false, false},     {"T08-NE-InLt-B", "PVAV", "", true, false},
        {"T08-NE-InLt-B", "", "", true, true},  // no HVAC type asks the controller nothing
    };
    for (const System& s : systems) {
        SCOPED_TRACE(testing::Message() << s.techID << " " << s.hvac << " " << s.tstat << " " << s.buildingHvac);
        // The loop above ended on a TechID that cannot be parsed, so the cursor is set again for
        // each system.
        ASSERT_TRUE(cursor.Parse(s.techID));
        ASSERT_NE(cursor.Find(s.techID, lists), nullptr);
        controller.asked = 0;
        EXPECT_EQ(cursor.SystemApplies("OfS", s.hvac, s.tstat, s.buildingHvac), s.applies);
        // One question at most is expected, and only if the building test is on and an HVAC type
        // is given.
        EXPECT_EQ(controller.asked, s.buildingHvac && *s.hvac ? 1 : 0);
    }
}

// Two modes, two zones and two vintages make eight readings, which end in a table of two by two
// entries, all without a weight. The flag starts as true to prove that the call itself clears it.
TEST_F(WeighterSetup, WithoutAStoreEveryWeightIsMissingLoggedInReadingOrder) {
    CWeightImpacts w(programPath);
    const std::string logPath = appData + "/WeightImpactsErrorLog.txt";
    w.m_errorLogFile.Flush();
    const size_t start = ReadFile(logPath).size();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        bool allFound = true;
        const weighting_core::WeightTable table = weighting_run::ReadWeightTableLogged(w, {"vintage", "PGE"},
                                                                                       {"03", "12"}, {"75", "85"},
                                                                                       "OfS", &w.m_errorLogFile, level,
                                                                                       allFound);
        EXPECT_FALSE(allFound);
        const std::vector<double> none(2, weighting_core::kNoWeight);
        EXPECT_EQ(table, (weighting_core::WeightTable{{none, none}, {none, none}}));
    }
    w.m_errorLogFile.Flush();
    // Only above level 1, each mode's zones and vintages in turn.
    std::string expected;
    // The mode is the outermost loop but does not appear in the text, so the same four lines are
    // expected twice. They are built for one pass only, because level 1 must add nothing.
    for (int mode = 0; mode < 2; ++mode)
        for (const char* zone : {"03", "12"})
            for (const char* vintage : {"75", "85"})
                expected += std::string("GetWeight Failed returned -1 for CZ ") + zone + " Vintage " + vintage +
                            " \r\n";
    std::string lines;
    const std::string log = ReadFile(logPath).substr(start);
    // Drops what stands before " - " in each log line and keeps the rest with its line feed. The
    // length is the distance from at + 3 to the line feed plus one, hence the - 2.
    for (size_t at = 0; (at = log.find(" - ", at)) != std::string::npos; at += 3)
        lines += log.substr(at + 3, log.find('\n', at) - at - 2);
    EXPECT_EQ(lines, expected);
}
