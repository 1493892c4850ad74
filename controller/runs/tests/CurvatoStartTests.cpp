/*
 * Runs CallCurvato against a shell script that takes the processor's place, and checks what is
 * passed on, refused and logged. SetUp lays out the run folder, the definition files and the two
 * hourly files, then builds the controller from an ini. The script appends its working folder and
 * arguments to calls.txt, which Calls reads back, so a missing calls.txt means that nothing was
 * started. Tests change the measure or the files first, then call, and read the new part of the
 * log. The last test starts nothing and checks how a load shape ID is derived.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "controller/runs/AnalysisController.h"
#include "controller/runs/tests/ControllerTestSupport.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Stands in for the processor: records its working folder and arguments, then
// sleeps or fails when the test leaves a file saying so.
const char* const kStandIn =
    "#!/bin/sh\n"
    "here=\"$(dirname \"$0\")\"\n"
    "{ echo \"cwd=$(pwd -P)\"; for a in \"$@\"; do echo \"arg=$a\"; done; } >> \"$here/calls.txt\"\n"
    "if [ -f \"$here/sleep\" ]; then sleep 30; echo finished >> \"$here/calls.txt\"; fi\n"
    "if [ -f \"$here/exitcode\" ]; then exit \"$(cat \"$here/exitcode\")\"; fi\n"
    "exit 0\n";

// The impact ID carries both cases, bCAv and eMsr, while each hourly file carries one of them,
// cCAv or cMsr. The three names have to agree in their other parts.
const std::string kImpactID = "SFM-w01-v75-hGF-tWt-bCAv-eMsr-mRE-HV-X";
const std::string kBaseFile = "SFM-w01-v75-hGF-tWt-cCAv-mRE-HV-X.csv";
const std::string kMeasFile = "SFM-w01-v75-hGF-tWt-cMsr-mRE-HV-X.csv";

class CurvatoStart : public ControllerFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it empties the per-user folder and sets the paths used
        // below. The ini must also be written before the controller is made, since it is read
        // during construction.
        ControllerFixture::SetUp();
        runDir = program.Path() + "/curvato";
        dataDir = program.Path() + "/data/SFM/w01/v75";
        WriteFile(runDir + "/Curvato", kStandIn);
        // Without execute permission the script could not be started as a program.
        chmod((runDir + "/Curvato").c_str(), 0755);
        WriteFile(runDir + "/DayTypeDefs/dt.txt", "day types");
        WriteFile(runDir + "/ReportDefs/rp.txt", "reports");
        WriteFile(dataDir + "/" + kBaseFile, "base");
        WriteFile(dataDir + "/" + kMeasFile, "measure");
        // Debug level 0 keeps the lines about the command out of the log, so that a test can
        // expect a successful call to log nothing. CommandIsLoggedAtTheDebugLevel raises it again.
        WriteIni("[preferences]\nErrorAction=2\nKesDebugLevel=0\n[paths]\nCurvatoRunDir=curvato\n");
        controller = std::make_unique<CAnalysisController>(programPath);
        // There are no measure lists in the program folder, so the vocabulary holds no TechIDs
        // until this one is added.
        controller->m_RunID.m_cTechID.AddValue("T08-RE-HV-X");
        // Keeps the wait for a missing hourly file down to a millisecond, so the test without a
        // base file does not stall.
        controller->m_iMissingFileWaitMs = 1;
        // Taken after construction, so NewLog leaves out what the constructor reported about the
        // missing lists and tables.
        logStart = LogText().size();

        measure.sTechID = "T08-RE-HV-X";
        measure.sDayTypeDefFile = "dt.txt";
        measure.sReportDefFile = "rp.txt";
        // The measure names itself with its own base case CAv as its load shape, so the derived
        // load shape ID equals the impact ID.
        measure.saCaseTextA[0] = "T08-RE-HV-X";
        measure.saCaseTextB[0] = "CAv";
    }

    int Call(float scale = 1.0f, bool noZip = false, bool delCsv = false, bool logDem = false, int waitMs = 120000) {
        return controller->CallCurvato(&measure, dataDir, kBaseFile, kMeasFile, kImpactID, scale,
                                       &controller->m_LogFile, false, "", "", "", false, noZip, delCsv, logDem, waitMs);
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> lines = plat::Split(ReadFile(runDir + "/calls.txt"), '\n');
        // The script ends each line with a line feed, so splitting leaves an empty last part that
        // is not a call line.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    std::vector<std::string> Expected(const std::vector<std::string>& values) {
        // The script prints its folder with links resolved (pwd -P), so the expected path has to
        // be resolved too, or a temporary folder reached through a link would not match.
        std::vector<std::string> lines = {"cwd=" + std::filesystem::canonical(runDir).string()};
        for (const std::string& v : values) lines.push_back("arg=" + v);
        return lines;
    }
    std::string NewLog() { return LogText().substr(logStart); }

    std::string runDir, dataDir;
    std::unique_ptr<CAnalysisController> controller;
    MeasureStruct measure;
    size_t logStart = 0;
};

}  // namespace

TEST_F(CurvatoStart, PassesTheElevenValuesAsArguments) {
    const auto cwdBefore = std::filesystem::current_path();
    measure.sEndUseShape = "InLt";
    ASSERT_EQ(Call(), 0);
    // The load shape ID repeats the impact ID, "na" stands for no reference impact, and the scale
    // is padded on the left to nine characters with four decimals.
    EXPECT_EQ(Calls(), Expected({"Standard", "InLt", "dt.txt", "rp.txt", dataDir + "/", kBaseFile, kMeasFile, kImpactID,
                                 kImpactID, "na", "   1.0000"}));
    // The processor runs in its own folder, but the calling program's working folder must not
    // change, because its relative paths depend on it.
    EXPECT_EQ(std::filesystem::current_path(), cwdBefore);
    EXPECT_EQ(NewLog().find("CallCurvato"), std::string::npos) << NewLog();
}

TEST_F(CurvatoStart, SwitchesFollowTheValues) {
    controller->m_bLoadOnlyMode = true;
    ASSERT_EQ(Call(1.0f, true, true, true), 0);
    const auto calls = Calls();
    // One line for the working folder, eleven values and four switches make 16, so the switches
    // start at index 12.
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls[2], "arg=none") << "an empty end-use text means no end-use shape";
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 12, calls.end()),
              (std::vector<std::string>{"arg=/nozip", "arg=/delcsv", "arg=/logdem", "arg=/loadonly"}));
}

// A scaled impact needs two further IDs. The load shape takes its base case from the measure,
// turning bCAv into bC05, and its TechID loses "T08-" for an "m". The reference keeps the impact's
// own cases and changes only the measure part. The scale 12345.5 needs ten characters and is
// passed in full, so the padding is a minimum width.
TEST_F(CurvatoStart, ScaleTakesItsReferenceImpact) {
    measure.sCalcType = "scale";
    measure.saRefTechID[0] = "T08-RE-HV-Ref";
    measure.saCaseTextA[0] = "T08-RE-HV-Shape";
    measure.saCaseTextB[0] = "C05";
    measure.sDayTypeDefFile = "";  // not needed for a scaled impact
    ASSERT_EQ(Call(12345.5f), 0);
    const std::string prefix = "SFM-w01-v75-hGF-tWt-bCAv-eMsr";
    EXPECT_EQ(Calls(), Expected({"scale", "none", "", "rp.txt", dataDir + "/", kBaseFile, kMeasFile, kImpactID,
                                 "SFM-w01-v75-hGF-tWt-bC05-eMsr-mRE-HV-Shape", prefix + "-mRE-HV-Ref", "12345.5000"}));
    // The other impact's load shape is not there yet: noted, not refused.
    EXPECT_NE(NewLog().find("CallCurvato w/ Missing LoadShapeID= SFM-w01-v75-hGF-tWt-bC05-eMsr-mRE-"
                            "HV-Shape for sOutputImpactIDFile = " +
                            kImpactID + " \r\n"),
              std::string::npos)
        << NewLog();
}

TEST_F(CurvatoStart, BadInputsAreLoggedAndNothingStarts) {
    struct Case {
        const char* name;
        std::function<void(MeasureStruct&, std::string&)> change;
        std::string logLine;
    };
    // Each case spoils one input and leaves the rest valid, so the logged line can only come from
    // that input. The path ../ReportDefs/rp.txt does lead to an existing file: it is refused for
    // its form and not because it is missing.
    const Case cases[] = {
        {"missing day type file", [](MeasureStruct& m, std::string&) { m.sDayTypeDefFile = "no.txt"; },
         "CallCurvato called with missing sDayTypeDefFile = no.txt for ImpactID = " + kImpactID + " \r\n"},
        {"missing report file", [](MeasureStruct& m, std::string&) { m.sReportDefFile = "no.txt"; },
         "CallCurvato called with missing sReportDefFile = no.txt for ImpactID = " + kImpactID + " \r\n"},
        {"unknown calculation type", [](MeasureStruct& m, std::string&) { m.sCalcType = "Smooth"; },
         "CallCurvato called with invalid ImpactCalcType = Smooth for ImpactID  = " + kImpactID + " \r\n"},
        {"day type file outside its folder",
         [](MeasureStruct& m, std::string&) { m.sDayTypeDefFile = "../ReportDefs/rp.txt"; },
         "CallCurvato refused DayTypeDefs = ../ReportDefs/rp.txt for ImpactID = " + kImpactID +
             " : not a plain file name \r\n"},
        {"ImpactID with a folder", [](MeasureStruct&, std::string& id) { id = "../" + kImpactID; },
         "CallCurvato refused ImpactID = ../" + kImpactID + " for ImpactID = ../" + kImpactID +
             " : not a plain file name \r\n"},
        {"scaled impact without reference", [](MeasureStruct& m, std::string&) { m.sCalcType = "Weight"; },
         "CallCurvato copy or scale calctype called with missing sReferenceImpactFile for impact ID = " + kImpactID +
             " \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on fresh copies, so one case's change cannot carry over into the next.
        MeasureStruct m = measure;
        std::string impactID = kImpactID;
        c.change(m, impactID);
        const size_t before = LogText().size();
        // The log file argument is null here, yet the reason still reaches the controller's own
        // log.
        EXPECT_EQ(controller->CallCurvato(&m, dataDir, kBaseFile, kMeasFile, impactID, 1.0f, nullptr, false, "", "", "",
                                          false, false, false, false),
                  -1);
        EXPECT_NE(LogText().substr(before).find(c.logLine), std::string::npos) << LogText().substr(before);
        EXPECT_FALSE(plat::PathExists(runDir + "/calls.txt"));
    }
}

TEST_F(CurvatoStart, MissingHourlyInputWaitsThreeTimesThenFails) {
    // Removed after SetUp, so the settings and the measure are valid and only the base hourly file
    // is lacking. The call gives up with -1 and starts nothing.
    std::filesystem::remove(dataDir + "/" + kBaseFile);
    EXPECT_EQ(controller->CallCurvato(&measure, dataDir, kBaseFile, kMeasFile, kImpactID, 1.0f, nullptr, false, "", "",
                                      "", true, false, false, false),
              -1);
    EXPECT_NE(NewLog().find("CallCurvato called with missing sBaseHourlyDataFile = " + kBaseFile +
                            " for ImpactID = " + kImpactID + " \r\n"),
              std::string::npos);
    EXPECT_FALSE(plat::PathExists(runDir + "/calls.txt"));
}

TEST_F(CurvatoStart, ExceptionValuesReplaceTheMeasureRecord) {
    WriteFile(runDir + "/DayTypeDefs/exc.txt", "x");
    // The true before the three texts makes them take the place of the measure's calculation type,
    // day type file and report file. Index 0 of the calls is the working folder, so the type is at
    // 1 and the day type file at 3.
    ASSERT_EQ(controller->CallCurvato(&measure, dataDir, kBaseFile, kMeasFile, kImpactID, 1.0f, nullptr, true,
                                      "DirMult", "exc.txt", "rp.txt", false, false, false, false),
              0);
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[1], "arg=DirMult");
    EXPECT_EQ(calls[3], "arg=exc.txt");
}

TEST_F(CurvatoStart, AProcessorPastTheTimeOutIsEndedAndLogged) {
    WriteFile(runDir + "/sleep", "");
    // The script would sleep for 30 seconds, far beyond the 300 milliseconds allowed. It records
    // its arguments before sleeping and "finished" afterwards, so a last line beginning with
    // "arg=" shows that it was stopped in between.
    EXPECT_EQ(Call(1.0f, false, false, false, 300), -1);
    const std::string log = NewLog();
    EXPECT_NE(log.find("CallCurvato WaitForSingleObject timed out 300 millisec with "
                       "sMeasHourlyDataFile = " +
                       kMeasFile + " for ImpactID = " + kImpactID + " \r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("CallCurvato ended the processor still running for ImpactID = " + kImpactID), std::string::npos);
    // Ended, not left to finish later.
    EXPECT_EQ(Calls().back().rfind("arg=", 0), 0u);
}

TEST_F(CurvatoStart, ANonZeroExitIsLoggedWithTheProcessorsLog) {
    // The log its settings name, else its default, in its own folder.
    for (const std::string& setting : {std::string(), std::string("[paths]\nLogFile=Out/Run.log\n")}) {
        SCOPED_TRACE(setting);
        WriteFile(runDir + "/Curvato.ini", setting);
        WriteFile(runDir + "/exitcode", "3");
        // Cleared so that the second round cannot pass on the path left by the first.
        controller->m_strFirstCauseLog.clear();
        // A non-zero exit code does not make the call fail: it returns 0, and the problem shows
        // only in the log line and in m_strFirstCauseLog. Callers cannot rely on the result alone.
        EXPECT_EQ(Call(), 0);
        const std::string log = runDir + (setting.empty() ? "/Logs/PostProcessing.log" : "/Out/Run.log");
        EXPECT_EQ(controller->CurvatoLogPath(), log);
        EXPECT_NE(NewLog().find("Curvato ended with exit code 3 for ImpactID = " + kImpactID + " (its log: " + log +
                                ") \r\n"),
                  std::string::npos);
        EXPECT_EQ(controller->m_strFirstCauseLog, log);
    }
}

TEST_F(CurvatoStart, CommandIsLoggedAtTheDebugLevel) {
    controller->m_BatchFile.m_iDebugLevel = 1;
    ASSERT_EQ(Call(), 0);
    const std::string log = NewLog();
    EXPECT_NE(log.find("Before Calling Curvato file=: " + kImpactID + " \r\n"), std::string::npos);
    // The arguments are joined with single blanks and without quotes, so this line is for reading
    // and does not show where a value containing blanks would end.
    EXPECT_NE(log.find("Curvato CommandLine =: " + runDir + "/Curvato Standard none dt.txt rp.txt " + dataDir + "/ "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("After Calling Curvato file=: " + kImpactID + " \r\n"), std::string::npos);
}

TEST(CreateLoadShapeID, PicksTheShapeOfTheBaseCase) {
    // Both texts decide the outcome. For base case CB8 the shape case C05 gives bCAv, but C08
    // gives bC08. For an impact based on CAv, C05 stays bC05, as the scaled test shows. Msr is no
    // base case and gives an empty ID.
    struct Case {
        const char* baseCase;
        const char* shapeCase;
        const char* expected;
    } cases[] = {
        {"CAv", "CAv", "SFM-w01-v75-bCAv-eMsr-mRE-HV-S"},
        {"CB8", "C05", "SFM-w01-v75-bCAv-eMsr-mRE-HV-S"},
        {"CB8", "C08", "SFM-w01-v75-bC08-eMsr-mRE-HV-S"},
        {"MAv", "CAv", "SFM-w01-v75-bCAv-eMsr-mRE-HV-S"},
        {"Msr", "CAv", ""},
    };
    testing_support::TempDir program;
    CAnalysisController c(program.Path() + "/Kestrun");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.baseCase) + "/" + k.shapeCase);
        MeasureStruct m;
        // All four slots get the same texts, so the result does not depend on which slot a base
        // case selects.
        for (int i = 0; i < 4; ++i) {
            m.saCaseTextA[i] = "T08-RE-HV-S";
            m.saCaseTextB[i] = k.shapeCase;
        }
        EXPECT_EQ(c.CreateLoadShapeID(&m, "SFM-w01-v75-bCAv-eMsr-mRE-HV-X", k.baseCase), k.expected);
    }
    // A null measure gives an empty ID instead of a crash.
    EXPECT_EQ(c.CreateLoadShapeID(nullptr, "SFM-w01-v75-bCAv-eMsr-mRE-HV-X", "CAv"), "");
}
