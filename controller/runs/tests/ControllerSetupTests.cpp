/*
 * Constructs a controller in a throwaway program folder and checks what construction leaves
 * behind: settings, tables, message boxes and log text. The fixture empties the per-user folder
 * and the recorded messages first, so a test must write its ini, measure lists or tables before it
 * constructs the controller that is to read them. Results are then read from public members, from
 * Shown, which counts boxes with exactly a given text, and from the log file. Tests that compare
 * whole log lines stop the clock first and remember the log's length after construction, because
 * the constructor writes lines of its own.
 */
#include <sys/file.h>
#include <unistd.h>
#include <fcntl.h>

#include <fstream>

#include "controller/identifiers/TextioFile.h"
#include "controller/results/Global.h"
#include "controller/runs/AnalysisController.h"
#include "controller/runs/tests/ControllerTestSupport.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Yields 5 March 2010, 14:03:07 local time, which the log prints as "2010-Mar-05 14:03:07".
// tm_year counts from 1900 and tm_mon from 0, so 2 is March. With tm_isdst at -1, mktime works out
// daylight saving itself and the hour stays 14 in the zone the test runs in.
std::time_t FixedNow() {
    std::tm parts{};
    parts.tm_year = 2010 - 1900;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = 14;
    parts.tm_min = 3;
    parts.tm_sec = 7;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// The process clock stopped at FixedNow for a test's scope.
struct FixedTime {
    // The clock must be declared before the scope that takes its address: members are built in
    // this order and destroyed in reverse, so the scope ends while the clock still exists.
    plat::FixedClock clock{FixedNow()};
    plat::ScopedClock scope{&clock};
};

// ftruncate sets the length without writing data, so a log of 100 million bytes costs next to no
// time or disk space, and the stretch reads as zero bytes. The ASSERT macros return from this
// helper only; the calling test carries on and notices a failure through its own checks.
void MakeSparseFile(const std::string& path, off_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

// Bytes of a file from offset on, without reading what lies before.
std::string ReadFrom(const std::string& path, std::int64_t offset) {
    std::ifstream in(path, std::ios::binary);
    // An offset equal to the file's length gives an empty string, so a comparison with expected
    // text fails cleanly when nothing was appended.
    in.seekg(offset);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

using ControllerSetup = ControllerFixture;

// No ini is written here, so each value below is one the program supplies itself. The two measure
// lists get default names in the program folder although neither file exists.
TEST_F(ControllerSetup, WithoutAnIniEverySettingTakesItsDefault) {
    CAnalysisController c(programPath);
    const std::string dir = program.Path() + "/";
    EXPECT_EQ(c.m_strExeDir, dir);
    EXPECT_EQ(c.m_strAppDataDir, appData);
    EXPECT_EQ(c.m_strIniFile, appData + "/Kestrun.ini");
    EXPECT_EQ(c.m_iErrorAction, 1);
    EXPECT_FALSE(c.m_bIncludePhase0Measures);
    EXPECT_TRUE(c.m_bIncludePhase1Measures);
    EXPECT_FALSE(c.m_bIncludePhase2Measures);
    EXPECT_FALSE(c.m_bIncludePhase3Measures);
    EXPECT_TRUE(c.m_bSimulationEfficiencyOn);
    EXPECT_FALSE(c.m_bConnectToMysqlDBase);
    EXPECT_EQ(c.m_pGlobal, nullptr);
    EXPECT_EQ(c.m_strLoadshapesDataBaseFieldComment, "Defaultcomment");
    EXPECT_EQ(c.m_strResMeasureListFile, dir + "Tresk08MeasureList_Res.csv");
    EXPECT_EQ(c.m_strNonResMeasureListFile, dir + "Tresk08MeasureList_NonRes.csv");
    EXPECT_EQ(c.m_BatchFile.m_iDebugLevel, 1);
    EXPECT_EQ(c.m_strSelIniFileName, "");
    EXPECT_EQ(c.m_strLocalSelIniDir, appData);
    // The box says where the file is expected; no folder or file has a value.
    EXPECT_EQ(Shown("Failed To Find inifile Kestrun.ini \nIt is expected at " + appData +
                    "/Kestrun.ini .\nUntil it gives the folders and files, runs that need them are refused."),
              1);
    // Paths other than the measure lists have no built-in default: they stay empty, which is what
    // later lets a run be refused instead of working in a guessed folder.
    for (const std::string* path : {&c.m_strCurvatoRunDir, &c.m_strRemoteIniFileDir, &c.m_strDBaseCopyPath,
                                    &c.m_strCompletedRunsSearchRootDir, &c.m_strSimulationOutputRootDir,
                                    &c.m_strMysqlSourceRootDir, &c.m_strMissingRunIDsFile, &c.m_BatchFile.m_strBatchFilePath})
        EXPECT_EQ(*path, "");
    // Both lists are missing: each is reported and construction went on.
    EXPECT_EQ(Shown("Called LoadTechIDs Failed"), 2);
}

// One ini exercises the different forms of value: mixed case in names and values, an empty value,
// a relative path and an absolute one. A relative path is put behind the program folder, so "runs"
// becomes dir + "runs", while "/data/out" is kept as it stands.
TEST_F(ControllerSetup, SettingsFollowTheProfileRules) {
    // Keys are matched as the Windows profile functions match them: without
    // regard to case or the blanks around the names the program asks for.
    WriteIni(
        "[preferences]\n"
        "errorACTION=3\n"
        "KesDebugLevel=0\n"
        "IncludePhase0Measures=true\n"
        "IncludePhase1Measures=yes\n"
        "IncludePhase2Measures=\n"
        "LoadshapesDataBaseFieldComment=run of March\n"
        "SimulationEfficiencyOn=FALSE\n"
        "[paths]\n"
        "CompletedRunsSearchRootDir=runs\n"
        "SimulationOutputRootDir=/data/out\n"
        "[files]\n"
        "ResidentialMeasureList=ResList.csv\n"
        "NonResidentialMeasureList=\n"
        "MissingWghtgInputFile=lists/missing.txt\n"
        "BatchFile=batch/BatchFile.csv\n");
    CAnalysisController c(programPath);
    const std::string dir = program.Path() + "/";
    EXPECT_EQ(c.m_iErrorAction, 3);
    EXPECT_EQ(c.m_BatchFile.m_iDebugLevel, 0);
    EXPECT_TRUE(c.m_bIncludePhase0Measures);
    // This flag is true by default, so false shows that "yes" was read and does not count as true;
    // a value has to spell TRUE, in upper or lower case, to switch a flag on.
    EXPECT_FALSE(c.m_bIncludePhase1Measures);
    EXPECT_FALSE(c.m_bIncludePhase2Measures) << "an empty value keeps the default";
    EXPECT_FALSE(c.m_bSimulationEfficiencyOn);
    EXPECT_EQ(c.m_strLoadshapesDataBaseFieldComment, "run of March");
    EXPECT_EQ(c.m_strCompletedRunsSearchRootDir, dir + "runs");
    EXPECT_EQ(c.m_strSimulationOutputRootDir, "/data/out");
    EXPECT_EQ(c.m_strResMeasureListFile, dir + "ResList.csv");
    // An empty value differs from a missing key here: without the key the path would be the
    // default NonRes list in the program folder, as the first test shows.
    EXPECT_EQ(c.m_strNonResMeasureListFile, "") << "an empty list value leaves the path empty";
    EXPECT_EQ(c.m_strMissingWghtgInputFile, dir + "lists/missing.txt");
    EXPECT_EQ(c.m_BatchFile.m_strBatchFilePath, dir + "batch/BatchFile.csv");
    EXPECT_EQ(Shown("Failed To Find inifile Kestrun.ini \n"), 0);
}

// Follows unusable paths from the ini to a refused run. A value with a drive letter or a backslash
// is treated like a missing key: the setting stays empty and its section and key are named in one
// box.
TEST_F(ControllerSetup, PathsOfAnotherPlatformAndMissingKeysStayUnsetAndAreNamed) {
    // BatchFile is left out on purpose, and three paths have a foreign form. The others are usable
    // relative or absolute paths, so they must not turn up in the message.
    WriteIni(
        "[paths]\n"
        "CurvatoRunDir=curvato\n"
        "CompletedRunsSearchRootDir=C:\\Tresk08\n"
        "SimulationOutputRootDir=runs\\out\n"
        "DBaseCopyPath=J:\\\n"
        "MysqlSourceRootDir=/data/src\n"
        "RemoteIniFileDir=sel\n"
        "[files]\n"
        "MissingRunIDsFile=lists/m.txt\nCompletedRunIDsFile=lists/c.txt\nMissingImpactIDsFile=lists/mi.txt\n"
        "CompleteImpactIDsFile=lists/ci.txt\nMissingOrOutdatedWeightingIDsFile=lists/o.txt\n"
        "ValidWtdIDsFile=lists/v.txt\nMissingWghtgInputFile=lists/w.txt\n");
    CAnalysisController c(programPath);
    EXPECT_EQ(c.m_strCurvatoRunDir, program.Path() + "/curvato");
    EXPECT_EQ(c.m_strCompletedRunsSearchRootDir, "");
    EXPECT_EQ(c.m_strSimulationOutputRootDir, "");
    EXPECT_EQ(c.m_strDBaseCopyPath, "");
    EXPECT_EQ(c.m_BatchFile.m_strBatchFilePath, "");
    const std::string ini = appData + "/Kestrun.ini";
    // The order is the program's own and not that of the ini, where DBaseCopyPath comes after the
    // other two. The text is compared whole, so a change of order breaks the test.
    const std::string named = ini +
                              " gives no usable value for:\n[paths] DBaseCopyPath\n[paths] CompletedRunsSearchRootDir\n"
                              "[paths] SimulationOutputRootDir\n[files] BatchFile\n"
                              "Runs that need them are refused until it does.";
    EXPECT_EQ(Shown(named), 1);
    EXPECT_NE(LogText().find(named), std::string::npos);

    // A run is refused before anything is made, naming what it lacks.
    testing_support::Messages().Clear();
    // Even at this high error level the refusal comes back as false with a box and an entry in
    // m_saRunErrors; no exception leaves the call.
    c.m_iErrorAction = 4;
    EXPECT_FALSE(c.RunMeasureAnalysis(c.m_strCompletedRunsSearchRootDir, &c.m_LogFile, true, true, true, false, false,
                                      false, true, true, true, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      false, false, false, true));
    EXPECT_EQ(Shown("The run needs settings that " + ini +
                    " does not give:\n[paths] CompletedRunsSearchRootDir\n[paths] SimulationOutputRootDir\n"
                    "[files] BatchFile\n[paths] DBaseCopyPath\n"
                    "Set them there and start Kestrun again; nothing was run."),
              1);
    ASSERT_EQ(c.m_saRunErrors.size(), 1u);
    EXPECT_NE(c.m_saRunErrors[0].find("[files] BatchFile"), std::string::npos);
    // Nothing named after another platform's path anywhere in the program's folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(program.Path()))
        EXPECT_EQ(entry.path().filename().string().find_first_of(":\\"), std::string::npos) << entry.path();
    // The list files were configured under lists/, but neither reading the settings nor the
    // refused run may create that folder.
    EXPECT_FALSE(std::filesystem::exists(program.Path() + "/lists"));
}

TEST_F(ControllerSetup, AStoreThatDoesNotStartIsLoggedWithItsCause) {
    // The per-user folder holds no store installation.
    WriteIni("[preferences]\nConnectToMysqlDBase=TRUE\n");
    CAnalysisController c(programPath);
    // With the connection switched on, the object exists even though connecting failed, so its
    // error text can be read. With the switch off the pointer is null, as the first test checks.
    ASSERT_NE(c.m_pGlobal, nullptr);
    EXPECT_EQ(c.m_pGlobal->m_bConnected, 0);
    // The cause is taken from the object and looked for in the log, so the test ties the two
    // together without fixing the wording of the cause.
    const std::string cause = c.m_pGlobal->m_strConnectError;
    ASSERT_FALSE(cause.empty());
    EXPECT_NE(LogText().find("Failed To Connect To Database tresk2008 : " + cause), std::string::npos) << LogText();
}

TEST_F(ControllerSetup, TechIDVocabularyKeepsTheIncludedPhases) {
    // The phase text has to match exactly: "1" is kept, while "01" and " 1" are dropped although
    // they have the same numeric value. Phase 0 is off by default and phase 3 is switched on by
    // the ini below.
    WriteFile(program.Path() + "/Res.csv", MeasureListText(true, {{"T08-RE-HV-Res1", "1"},
                                                                  {"T08-RE-HV-Res0", "0"},
                                                                  {"T08-RE-HV-Shared", "1"},
                                                                  {"T08-RE-HV-Padded", "01"},
                                                                  {"T08-RE-HV-Blank", " 1"},
                                                                  {"T08-RE-HV-Res3", "3"}}));
    // Phase 2 stays off, so Non2 must drop out. The shared TechID stands in both lists to show
    // what happens to a duplicate.
    WriteFile(program.Path() + "/NonRes.csv",
              MeasureListText(false, {{"T08-NE-HV-Non2", "2"}, {"T08-RE-HV-Shared", "1"}}));
    WriteIni(
        "[preferences]\nIncludePhase3Measures=TRUE\n"
        "[files]\nResidentialMeasureList=Res.csv\nNonResidentialMeasureList=NonRes.csv\n");
    CAnalysisController c(programPath);
    // Residential entries come first, then the non-residential ones, each in file order.
    // Duplicates are not merged, so the shared TechID appears twice and the vocabulary has four
    // entries.
    EXPECT_EQ(c.m_RunID.m_cTechID.m_saValues,
              (std::vector<std::string>{"T08-RE-HV-Res1", "T08-RE-HV-Shared", "T08-RE-HV-Res3", "T08-RE-HV-Shared"}));
    // Each entry starts out selected, and the flags must stay as long as the list of values they
    // belong to.
    EXPECT_EQ(c.m_RunID.m_cTechID.m_abSelected, std::vector<bool>(4, true));
    // Every record stays in its list.
    EXPECT_EQ(c.m_ResMeasureList.m_aMeasures.size(), 6u);
    EXPECT_EQ(c.m_NonResMeasureList.m_aMeasures.size(), 2u);
    EXPECT_EQ(Shown("Called LoadTechIDs Failed"), 0);
}

// Covers two ways for a list to be unreadable: a format version other than the 8 that
// MeasureListText writes, and a file with no content. Each gives its own box, hence the count of
// 2.
TEST_F(ControllerSetup, BrokenListIsReportedAndConstructionGoesOn) {
    WriteFile(program.Path() + "/Tresk08MeasureList_Res.csv", "Format Version,99\r\n");
    WriteFile(program.Path() + "/Tresk08MeasureList_NonRes.csv", "");
    // The controller lives only inside this statement. The boxes can still be counted afterwards
    // because they are recorded outside it.
    EXPECT_NO_THROW({ CAnalysisController c(programPath); });
    EXPECT_EQ(Shown("Called LoadTechIDs Failed"), 2);
}

TEST_F(ControllerSetup, MissingPerUserFolderIsReported) {
    // Undoes what the fixture's SetUp prepared. Without this folder there is no place for the ini
    // or the log, so the settings fall back on defaults and the log stays closed.
    std::filesystem::remove_all(appData);
    EXPECT_NO_THROW({
        CAnalysisController c(programPath);
        EXPECT_EQ(c.m_strAppDataDir, "");
        EXPECT_EQ(c.m_iErrorAction, 1);
        EXPECT_FALSE(c.m_LogFile.IsOpen());
    });
    EXPECT_EQ(Shown("Failed to retrieve application data directory. (getAppDirFilePath)"), 1);
    // Differs from the box of the first test: the line saying where the ini is expected is left
    // out, since there is no folder to name.
    EXPECT_EQ(Shown("Failed To Find inifile Kestrun.ini \n"
                    "Until it gives the folders and files, runs that need them are refused."),
              1);
}

// Claiming moves the file: its contents arrive unchanged in the per-user folder and the shared
// copy disappears, so the same file cannot be claimed a second time.
TEST_F(ControllerSetup, ClaimsASelectionFileWhenAsked) {
    const std::string shared = program.Path() + "/shared";
    WriteFile(shared + "/QltSel2.ini", "[selection]\r\n");
    WriteIni("[preferences]\nUseRemoteQltSelIniFiles=TRUE\n[paths]\nRemoteIniFileDir=shared\n");
    CAnalysisController c(programPath);
    EXPECT_EQ(c.m_strRemoteIniFileDir, shared);
    EXPECT_EQ(c.m_strSelIniFileName, "QltSel2.ini");
    EXPECT_EQ(ReadFile(appData + "/QltSel2.ini"), "[selection]\r\n");
    EXPECT_FALSE(plat::PathExists(shared + "/QltSel2.ini"));
}

TEST_F(ControllerSetup, GeneratedSelectionFilesUseTheVocabulary) {
    CAnalysisController c(programPath);
    // The standard vocabulary has more shares than 119 numbers.
    EXPECT_FALSE(
        c.GenerateWriteSelIniFiles(program.Path() + "/sel", c.m_strSelIniFileBaseName, 120, c.m_iSelIniFormatType));
    // A false result does not mean that nothing was written: the files up to number 119 are there,
    // and only the shares beyond them are lacking.
    EXPECT_TRUE(plat::FileExists(program.Path() + "/sel/QltSel119.ini"));
    EXPECT_FALSE(plat::FileExists(program.Path() + "/sel/QltSel120.ini"));
    const std::string last = ReadFile(program.Path() + "/sel/QltSel119.ini");
    EXPECT_NE(last.find("VintageSel1=N5\r\nClimateZoneSel1=15\r\n"), std::string::npos) << last;
}

TEST_F(ControllerSetup, LogLinesCarryTheTimeAndTheirOwnLineEnds) {
    const FixedTime fixed;
    size_t start = 0;
    {
        // The inner scope destroys the controller before the log is read again, so the comparison
        // sees all that it wrote.
        CAnalysisController c(programPath);
        start = LogText().size();  // past what the list readers wrote
        c.WriteLogLine("Opening CompleteRuns Output file: x \r\n");
        // The time is put before each call's text and not before each line. As "first " has no
        // line end, the next call continues the same line with a second time stamp in its middle.
        c.WriteLogLine("first ");
        c.WriteLogLine("second\r\n");
    }
    EXPECT_EQ(LogText().substr(start),
              "2010-Mar-05 14:03:07 - Opening CompleteRuns Output file: x \r\n"
              "2010-Mar-05 14:03:07 - first 2010-Mar-05 14:03:07 - second\r\n");
}

TEST_F(ControllerSetup, LogIsEmptiedOnlyAboveItsSizeLimit) {
    const FixedTime fixed;
    const std::string log = appData + "/QuilletErrorLog.txt";
    // The two sizes lie on either side of the limit: a log of exactly 100,000,000 bytes is kept,
    // and one byte more empties it.
    for (off_t size : {off_t(100000000), off_t(100000001)}) {
        SCOPED_TRACE(size);
        MakeSparseFile(log, size);
        std::int64_t afterOpen = 0;
        {
            CAnalysisController c(programPath);
            ASSERT_TRUE(plat::GetFileSize(log, afterOpen));
            c.WriteLogLine("x\r\n");
        }
        // The readers' lines follow the kept (or emptied) contents.
        const std::int64_t kept = size > 100000000 ? 0 : size;
        EXPECT_GT(afterOpen, kept);
        // The 10,000 bytes are leeway for the lines written during construction, whose exact
        // length does not matter here. For the larger file this also proves the emptying, since
        // the old contents would exceed it by far.
        EXPECT_LT(afterOpen, kept + 10000);
        // The old contents are all zero bytes, so a non-zero byte at this position shows that new
        // text starts right behind the kept part, or at the very beginning after emptying.
        EXPECT_NE(ReadFrom(log, kept).front(), '\0');
        std::int64_t after = 0;
        ASSERT_TRUE(plat::GetFileSize(log, after));
        const std::string line = "2010-Mar-05 14:03:07 - x\r\n";
        // The log must grow by just this one line, 26 bytes: 20 for the time, 3 for the separator,
        // 1 for the text and 2 for the line end.
        EXPECT_EQ(after, afterOpen + static_cast<std::int64_t>(line.size()));
        EXPECT_EQ(ReadFrom(log, afterOpen), line);
    }
}

// While the first controller has the log open, a second one on the same per-user folder finds it
// unavailable. It is still constructed, and its log lines are dropped without an error.
TEST_F(ControllerSetup, ASecondControllerRunsWithoutTheLog) {
    const FixedTime fixed;
    CAnalysisController first(programPath);
    const size_t start = LogText().size();
    {
        CAnalysisController second(programPath);
        EXPECT_FALSE(second.m_LogFile.IsOpen());
        second.WriteLogLine("from the second\r\n");
    }
    first.WriteLogLine("from the first\r\n");
    // The first controller is still alive, so its buffered text has to be flushed before the file
    // is read.
    first.m_LogFile.Flush();
    EXPECT_EQ(LogText().substr(start), "2010-Mar-05 14:03:07 - from the first\r\n");
}

TEST_F(ControllerSetup, IDListWriteFailuresFollowTheErrorLevel) {
    // Writes to a full device fail when the stream is flushed.
    if (!plat::PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        // Each round starts with a new log and no recorded messages, otherwise the second count
        // would include the first round's entries. The previous controller has already gone out of
        // scope.
        std::filesystem::remove(appData + "/QuilletErrorLog.txt");
        testing_support::Messages().Clear();
        CAnalysisController c(programPath);
        c.m_iErrorAction = level;
        CTextioFile list("/dev/full", 2);
        std::string id(70000, 'x');  // more than the stream buffers
        const std::string message = "Error Writing ID= " + id + " to file /dev/full\r\n";
        bool passedOn = false;
        try {
            // At level 1 the call returns true although the write failed, so a caller cannot tell
            // from the result; the log is the only trace.
            EXPECT_TRUE(c.WriteIDToFile(id, &list));
        } catch (CFileException* e) {
            // The exception is thrown as a pointer, so whoever catches it has to release it with
            // Delete.
            e->Delete();
            passedOn = true;
        }
        c.m_LogFile.Flush();
        const std::string log = LogText();
        size_t count = 0;
        for (size_t at = log.find(message); at != std::string::npos; at = log.find(message, at + 1)) ++count;
        // Level 1 logs the message once and carries on. Level 3 logs it twice, shows one box and
        // lets the exception reach the caller.
        EXPECT_EQ(count, level > 2 ? 2u : 1u);
        EXPECT_EQ(passedOn, level > 2);
        EXPECT_EQ(Shown(message), level > 2 ? 1 : 0);
        list.m_stdioFile.Abort();
    }
}

TEST_F(ControllerSetup, WeightingOutputFileAndBatchFileDelete) {
    const FixedTime fixed;
    CAnalysisController c(programPath);
    const size_t start = LogText().size();
    c.m_iErrorAction = 4;
    const std::vector<std::string> lines = {"a-1", "b-2"};
    const std::string out = program.Path() + "/wtd.txt";
    EXPECT_TRUE(c.WriteWeightingOutputFile(out, &lines));
    EXPECT_EQ(ReadFile(out), "a-1\r\nb-2\r\n");
    // A file that cannot be opened gives false and a box, even at level 4, and no exception. It
    // leaves no line in the log, as the comparison at the end shows.
    EXPECT_FALSE(c.WriteWeightingOutputFile(program.Path() + "/no/such/folder/w.txt", &lines));
    EXPECT_EQ(Shown("Error opening file: " + program.Path() + "/no/such/folder/w.txt"), 1);

    c.m_iErrorAction = 3;
    c.m_BatchFile.m_strBatchFilePath = program.Path() + "/gone.csv";
    // Deleting a batch file that does not exist counts as success. The failed attempt is only
    // logged.
    EXPECT_TRUE(c.DeleteBatchFileLogged(&c.m_BatchFile, nullptr));
    WriteFile(program.Path() + "/there.csv", "1,x\r\n");
    c.m_BatchFile.m_strBatchFilePath = program.Path() + "/there.csv";
    EXPECT_TRUE(c.DeleteBatchFileLogged(&c.m_BatchFile, nullptr));
    EXPECT_FALSE(plat::PathExists(program.Path() + "/there.csv"));
    c.m_LogFile.Flush();
    // The exact match also proves what is not logged: the failed open and the successful delete
    // add nothing. The two blanks after "Opening" belong to the text.
    EXPECT_EQ(LogText().substr(start), "2010-Mar-05 14:03:07 - Opening  Weighting Output file: " + out +
                                           " \r\n2010-Mar-05 14:03:07 - Delete BatchFile = " + program.Path() +
                                           "/gone.csv failed \r\n");
}

TEST_F(ControllerSetup, ReferenceTablesLoadFromTheProgramFolder) {
    const std::string dir = program.Path() + "/";
    // These files must be in place before the controller is constructed, because the tables are
    // loaded during construction.
    WriteFile(dir + "T08MeasureSymbols.csv",
              "1,1\r\n1,100,Residential,0\r\n-1\r\n0,1,Res,10,Cat,20,Sub,30,Name\r\n-1\r\n");
    WriteFile(dir + "LoadShapeExceptionTable.csv", "Lgt,-99,-99,23,-99,-99,dt.txt,rp.txt,Standard\r\n-1\r\n");
    WriteFile(dir + "BldgHVACSysApplic.csv", "23,1,1\r\n24,2,0\r\n");
    CAnalysisController c(programPath);
    int id1 = 0, id2 = 0, id3 = 0;
    EXPECT_TRUE(c.m_cT08MeasureSymbolTable.GetMeasureSymbolIDs(1, "Cat", "Sub", "Name", id1, id2, id3));
    // The 30 is the number standing directly before "Name" in the symbol row written above.
    EXPECT_EQ(id3, 30);
    // The closing -1 row ends the table and is not counted as an entry.
    EXPECT_EQ(c.m_LoadShapeExceptionTable.m_aEntries.size(), 1u);
    // Starts at -1 so that the 0 expected below can only come from the row "24,2,0" and not from a
    // value left unset.
    float value = -1;
    EXPECT_TRUE(c.m_Tables.Lookup(1, {24, 2}, 1, value, false));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Shown("Failed To ReadSymbolDataFromCSVIntoStruct(T08MeasureSymbols.csv) \n"), 0);
    EXPECT_EQ(Shown("Failed To ReadSymbolDataFromCSVIntoStruct(LoadShapeExceptionTable.csv) \n"), 0);
    EXPECT_EQ(Shown("Load BuildingTypeHVACSystemApplicability table failed"), 0);
}

// Each table is spoilt in its own way and reported in its own box. One bad table does not keep the
// others from being tried, and construction still finishes.
TEST_F(ControllerSetup, BrokenTablesAreReportedAndConstructionGoesOn) {
    const std::string dir = program.Path() + "/";
    WriteFile(dir + "T08MeasureSymbols.csv", "1,1\r\n3,100,Bad,0\r\n");
    // A word stands where the valid table has 23, and the row breaks off after it.
    WriteFile(dir + "LoadShapeExceptionTable.csv", "Lgt,-99,-99,twenty");
    WriteFile(dir + "BldgHVACSysApplic.csv", "23,x,1\r\n");
    EXPECT_NO_THROW({ CAnalysisController c(programPath); });
    EXPECT_EQ(Shown("Failed To ReadSymbolDataFromCSVIntoStruct(T08MeasureSymbols.csv) \n"), 1);
    EXPECT_EQ(Shown("Failed To ReadSymbolDataFromCSVIntoStruct(LoadShapeExceptionTable.csv) \n"), 1);
    EXPECT_EQ(Shown("Load BuildingTypeHVACSystemApplicability table failed"), 1);
}
