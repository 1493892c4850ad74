/*
 * Checks how CCompositeMeasure reads its three definition formats and writes the hourly output
 * file. The reading tests go through Definition, which puts the text in a temporary file and
 * clears the recorded messages before each read. The writing tests go through Output, which fills
 * the composite's fields directly and so needs no definition file. Message boxes land in the
 * shared recorder behind Messages(), where the tests look for the exact texts. Failures are
 * checked for what they leave on disk as well as for their result.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controller/identifiers/CompositeMeasure.h"
#include "controller/identifiers/tests/TableTestSupport.h"

using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// One composite with its own temporary folder. dir has to stay declared before path, because
// members are initialised in declaration order and path is built from dir.
struct Definition {
    TempDir dir;
    std::string path = dir / "composite.csv";
    CCompositeMeasure composite;

    // Clearing just before the read means that whatever Messages() holds afterwards came from this
    // read. A second call overwrites the same definition file.
    bool Read(const std::string& content) {
        WriteFile(path, content);
        Messages().Clear();
        return composite.ReadCompositeMeasureFile(path);
    }
};

// Format 1 names the new ImpactID and text on its second line, then lists ID, weight and text up
// to the "-1" line. A weight of 0.000001 is left out and 2e-6 is kept, which pins the threshold as
// exclusive. Comment lines and blank lines are passed over, and a quoted text may contain a comma.
TEST(CompositeMeasure, FormatOneKeepsMembersAboveTheThreshold) {
    Definition d;
    ASSERT_TRUE(
        d.Read("; composite definition\r\n"
               "Format Version,1\r\n"
               "T08-Comp-New,New composite text\r\n"
               "T08-A,0.5,Member A\r\n"
               "; T08-X,0.9,commented out\r\n"
               "\r\n"
               "T08-B,0.000001,at the threshold\r\n"
               "T08-C,2e-6,\"tiny, but kept\"\r\n"
               "T08-A,0.25,Member A again\r\n"
               "-1\r\n"
               "T08-D,0.5,after the end\r\n"))
        << (Messages().Texts().empty() ? "" : Messages().Texts()[0]);
    const CCompositeMeasure& c = d.composite;
    EXPECT_EQ(c.m_nFormatVersion, 1);
    EXPECT_TRUE(c.m_bImpactIDComposite);
    EXPECT_EQ(c.m_strNewImpactID, "T08-Comp-New");
    EXPECT_EQ(c.m_strNewImpactText, "New composite text");
    // The three vectors run in parallel and keep file order and repeats: T08-A stands at index 0
    // and again at index 2, while the dropped T08-B takes no slot in any of them.
    EXPECT_EQ(c.m_saMemberIDs, (std::vector<std::string>{"T08-A", "T08-C", "T08-A"}));
    EXPECT_EQ(c.m_vecMemberWeights, (std::vector<float>{0.5f, 2e-6f, 0.25f}));
    EXPECT_EQ(c.m_saMemberTexts, (std::vector<std::string>{"Member A", "tiny, but kept", "Member A again"}));
    // The maps keep one entry per ImpactID, with its last weight and text.
    ASSERT_EQ(c.m_mapMemberWeights.size(), 2u);
    // 0.25 is exact in binary, so the comparison holds whether the weight went through float or
    // not.
    EXPECT_EQ(c.m_mapMemberWeights.at("T08-A"), 0.25);
    EXPECT_EQ(c.m_mapMemberTexts.at("T08-A"), "Member A again");
    EXPECT_FALSE(c.m_bWholeBuilding || c.m_bEndUse);
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST(CompositeMeasure, FormatTwoReadsOutputFileHeaderLinesAndMembers) {
    Definition d;
    ASSERT_TRUE(
        d.Read("Format Version,2,,\r\n"
               "out/composite.hourly.csv\r\n"
               "2008 Tresk Hourly Impacts\r\n"
               "Tresk Impact ID,T08-Comp\r\n"
               "; passed over\r\n"
               "\r\n"
               "Line 3\r\n"
               "Line 4\r\n"
               "Line 5\r\n"
               "T08-A,0.6\r\n"
               "T08-B,0\r\n"
               "T08-C,0.4,ignored\r\n"
               "-1\r\n"));
    const CCompositeMeasure& c = d.composite;
    EXPECT_FALSE(c.m_bImpactIDComposite);
    EXPECT_EQ(c.m_strOutputCsvFile, "out/composite.hourly.csv");
    EXPECT_EQ(c.m_saHeaderLines, (std::vector<std::string>{"2008 Tresk Hourly Impacts", "Tresk Impact ID,T08-Comp",
                                                           "Line 3", "Line 4", "Line 5"}));
    // T08-B has weight 0 and falls under the threshold here too.
    EXPECT_EQ(c.m_saMemberIDs, (std::vector<std::string>{"T08-A", "T08-C"}));
    EXPECT_EQ(c.m_vecMemberWeights, (std::vector<float>{0.6f, 0.4f}));
    EXPECT_TRUE(c.m_saMemberTexts.empty());
    EXPECT_TRUE(c.m_mapMemberTexts.empty());
}

// Format 3 adds a scope line between the output file name and the header. An unknown word such as
// "Neither" selects both scopes instead of failing the read.
TEST(CompositeMeasure, FormatThreeScopeKeywordsWithoutRegardToCase) {
    struct Case {
        const char* scope;
        bool wholeBuilding, endUse;
    };
    const Case cases[] = {{"WholeBuilding", true, false}, {"wholebuilding", true, false}, {"ENDUSE", false, true},
                          {"BOth", true, true},           {"both", true, true},           {"Neither", true, true}};
    for (const Case& c : cases) {
        Definition d;
        ASSERT_TRUE(d.Read(std::string("Format Version,3\r\nout.csv\r\nScope,") + c.scope +
                           "\r\nH1\r\nH2\r\nH3\r\nH4\r\nH5\r\nT08-A,1\r\n-1\r\n"))
            << c.scope;
        EXPECT_EQ(d.composite.m_bWholeBuilding, c.wholeBuilding) << c.scope;
        EXPECT_EQ(d.composite.m_bEndUse, c.endUse) << c.scope;
        // H1 in front shows that the scope line was not counted as a header line.
        EXPECT_EQ(d.composite.m_saHeaderLines.front(), "H1");
        EXPECT_EQ(d.composite.m_saMemberIDs, std::vector<std::string>{"T08-A"});
    }
}

// Each case must fail with exactly one message box. A quoted empty name counts as blank, and a
// member list without its "-1" line is an error even though its members are readable.
TEST(CompositeMeasure, BadDefinitionsShowTheirMessageAndFail) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
        std::string message;  // %s: the definition's path
    };
    const Case cases[] = {
        {"Missing", nullptr, "Error opening file: %s"},
        {"VersionTooHigh", "Format Version,4\r\n",
         "Format Version = 4 Read From Composite Measure  File %s Not Supported, Cannot Load Measure Info"},
        {"VersionZero", "Format Version,0\r\n",
         "Format Version = 0 Read From Composite Measure  File %s Not Supported, Cannot Load Measure Info"},
        {"BlankImpactID", "Format Version,1\r\n,New text\r\nT08-A,1,a\r\n-1\r\n",
         "New Composite Measure ImpactID Read From Composite Measure  File %s Is Blank, Cannot Load Measure Info"},
        {"BlankOutputFile", "Format Version,2\r\n\"\"\r\nH\r\n",
         "New Composite Measure Output .csv file name Read From Composite Measure  File %s Is Blank, Cannot Load "
         "Measure Info"},
        {"NoEndMarker", "Format Version,1\r\nT08-New,text\r\nT08-A,0.5,a\r\n",
         "Error Reading composite measure data\r\nFrom File: %s\r\nError Reading File\r\n"},
        {"NoVersion", "Title only\r\n", "Error Reading composite measure data\r\nFrom File: %s\r\n"},
        {"WeightNotANumber", "Format Version,2\r\nout.csv\r\nH1\r\nH2\r\nH3\r\nH4\r\nH5\r\nT08-A,half\r\n-1\r\n",
         "Error Reading composite measure data\r\nFrom File: %s\r\n"},
    };
    for (const Case& c : cases) {
        Definition d;
        std::string expected = c.message;
        // Every message needs one "%s": without it find gives npos and replace throws.
        expected.replace(expected.find("%s"), 2, d.path);
        if (c.content != nullptr) {
            EXPECT_FALSE(d.Read(c.content)) << c.name;
        } else {
            // The folder is new and nothing was written to it, so the path does not exist.
            Messages().Clear();
            EXPECT_FALSE(d.composite.ReadCompositeMeasureFile(d.path)) << c.name;
        }
        std::vector<std::string> texts = Messages().Texts();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        // Only the beginning is compared, because read errors carry further detail after the part
        // listed in the table.
        EXPECT_EQ(texts[0].substr(0, expected.size()), expected) << c.name;
    }
}

TEST(CompositeMeasure, ReadErrorMessageLayout) {
    Definition d;
    EXPECT_FALSE(d.Read("Format Version,1\r\nT08-New,text\r\nT08-A,0.5,a\r\n"));
    ASSERT_EQ(Messages().Texts().size(), 1u);
    const std::string text = Messages().Texts()[0];
    EXPECT_NE(text.find("Unexpected End Of File\r\n\r\n\t\r\n\r\n"), std::string::npos) << text;
    EXPECT_EQ(Messages().Messages()[0].type, MB_ICONEXCLAMATION);
}

// A composite ready for writing, with a log in the same temporary folder. dir must be declared
// before log, which is constructed from it.
struct Output {
    TempDir dir;
    TestLog log{dir};
    CCompositeMeasure composite;
    Output() {
        composite.m_strOutputCsvFile = dir / "composite.hourly.csv";
        composite.m_saHeaderLines = {"2008 Tresk Hourly Impacts", "Tresk Impact ID,T08-Comp", "Line 3", "Line 4",
                                     "Line 5"};
    }
};

TEST(CompositeMeasure, WritesHourlyValuesExactly) {
    Output out;
    std::vector<double> values = {0.5, 1e-20, 0.0, -2.25, 123456.789, 1.0 / 3};
    ASSERT_TRUE(out.composite.WriteCompositeCSVOutputFile(values, out.log.File(), 3));
    EXPECT_EQ(ReadFile(out.composite.m_strOutputCsvFile),
              "2008 Tresk Hourly Impacts\r\n"
              "Tresk Impact ID,T08-Comp\r\n"
              "Line 3\r\n"
              "Line 4\r\n"
              "Line 5\r\n"
              "         0.5,\r\n"
              "1e-20,\r\n"
              "0,\r\n"
              "       -2.25,\r\n"
              "      123457,\r\n"
              "    0.333333,\r\n");
    // The last argument governs the log: 3 leaves it empty, while 4 below adds the opening line.
    EXPECT_EQ(out.log.Text(), "");
    // The output is gathered under the "~part-" name, which must be gone once the write has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(out.dir / "~part-composite.hourly.csv"));

    ASSERT_TRUE(out.composite.WriteCompositeCSVOutputFile(values, out.log.File(), 4));
    std::string log = out.log.Text();
    // What stands before the first " - " is cut off and not compared.
    EXPECT_EQ(log.substr(log.find(" - ") + 3),
              "Opening Composite CSV Output file: " + out.composite.m_strOutputCsvFile);
}

TEST(CompositeMeasure, OutputThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    Output out;
    // Each value takes 15 bytes with its comma and CR LF, about 131,000 bytes in all, far beyond
    // the 4096 allowed below. The failure therefore comes in the middle of writing, not on
    // opening.
    std::vector<double> values(8760, 0.25);
    WriteFile(out.composite.m_strOutputCsvFile, "previous output\r\n");

    // A file-size limit makes the disk refuse the rest of the output.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Lowering just the soft limit lets the process raise it again afterwards.
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead.
    sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Messages().Clear();
    // The result is stored and checked later, so that the limit and the signal handler are back in
    // place before any expectation can fail or other files are written.
    bool written = out.composite.WriteCompositeCSVOutputFile(values, out.log.File(), 0);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"Error opening file: " + out.composite.m_strOutputCsvFile});
    // The old output must survive, which rules out writing straight into the final file.
    EXPECT_EQ(ReadFile(out.composite.m_strOutputCsvFile), "previous output\r\n");
    EXPECT_FALSE(std::filesystem::exists(out.dir / "~part-composite.hourly.csv"));

    // Here opening itself fails, for want of the folder, with the same message as above.
    out.composite.m_strOutputCsvFile = out.dir / "no-such-folder/out.csv";
    Messages().Clear();
    EXPECT_FALSE(out.composite.WriteCompositeCSVOutputFile(values, out.log.File(), 0));
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"Error opening file: " + out.composite.m_strOutputCsvFile});
}

}  // namespace
