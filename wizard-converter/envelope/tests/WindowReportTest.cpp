/*
 * Checks how a window report is read into a GlazingRecord and then written as a glass type include
 * file or a glass library. The record tests take the sample report, change a line, write it to a
 * temporary folder and read it back; the reader's own messages come first, those of
 * ParseWindowReportRecords after them. The file tests run the whole path from report to output and
 * compare it with files kept beside the sample reports. Time zone and clock are fixed, and
 * messages collects over calls, so tests that make several calls clear it in between.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/InputTextFile.h"
#include "outside/cantrel/CantrelStandIn.h"
#include "platform/Clock.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "tools/keyword-file/KeywordFile.h"
#include "wizard-converter/envelope/GlassTypeWriters.h"
#include "wizard-converter/envelope/WindowReport.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kReports = TEST_SOURCE_DIR "/reports/";

// Line ends are first made plain line feeds, so the lines come out the same however the sample was
// stored. The text must end with a line end: the split then leaves an empty last piece, and that
// is what pop_back drops.
std::vector<std::string> ReportLines(const std::string& name) {
    std::string text = ReadFile(kReports + name);
    std::vector<std::string> lines = plat::Split(plat::ReplaceAll(text, "\r\n", "\n"), '\n');
    lines.pop_back();
    return lines;
}

// Puts a CRLF after each line, the last one included. An empty list gives an empty file, which the
// test of a report without records relies on.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// The sample two-pane report with one line replaced (an empty key keeps it).
std::vector<std::string> Edited(const std::string& key, const std::string& replacement) {
    // The key is compared with the start of a line, blanks included, and each line that starts
    // with it is replaced. A key therefore needs enough characters to pick out one line, as in
    // "Tvis " with its blank.
    std::vector<std::string> lines = ReportLines("double.txt");
    for (auto& line : lines)
        if (!key.empty() && line.compare(0, key.size(), key) == 0) line = replacement;
    return lines;
}

class WindowReports : public ::testing::Test {
protected:
    // The clock below is a fixed UTC second. Without a fixed zone its local time would depend on
    // the machine; tzset makes the C library take up the changed variable.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // Reads the first entry of a report made of lines and checks the record.
    GlazingRecord Read(const std::vector<std::string>& lines, int* readResult = nullptr, bool check = true) {
        const std::string path = dir / "report.txt";
        WriteFile(path, Join(lines));
        CInputTextFile file;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(file.Open(path, 1));
        GlazingRecord record;
        std::vector<std::string> read;
        std::string current;
        // The 4 is the number that ends the glass type's name, as in "Sample Low-E Double-4". The
        // 0 leaves out the search for names already in use.
        int result = ReadWindowReportFile(file, record, read, current, path, messages, 4, 0);
        if (readResult) *readResult = result;
        // This second step looks at the finished record and reports values that were not read or
        // are out of range. Tests of an incomplete report turn it off.
        if (check) ParseWindowReportRecords(record, messages);
        return record;
    }

    TempDir dir;
    std::vector<std::string> messages;
    // 2011-03-03 14:05:09 UTC
    plat::FixedClock clock{1299161109};
    // Holds the address of clock, so it must be declared after it: members are built in order and
    // destroyed in reverse.
    plat::ScopedClock scope{&clock};
};

TEST_F(WindowReports, SampleReportReadsEveryValue) {
    int result = 0;
    GlazingRecord r = Read(ReportLines("double.txt"), &result);
    EXPECT_EQ(result, 1);
    // The streamed text is evaluated only when the check fails, and then there is a first message
    // to show.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(r.Name, "Sample Low-E Double-4");
    EXPECT_EQ(r.Description, "Sample Low-E Double");
    EXPECT_EQ(r.NumGlazings, 2);
    EXPECT_EQ(r.GapFill[0], "Argon");
    EXPECT_FLOAT_EQ(r.GapThickness[0], 12.7f);
    EXPECT_FLOAT_EQ(r.GapdDensity[0], -0.6f);
    EXPECT_FLOAT_EQ(r.GapdPrandtl[0], 0.0006f);
    // Rows 2 to 4 stand beyond the two panes: air and zeros.
    EXPECT_EQ(r.GapFill[3], "Air");
    EXPECT_FLOAT_EQ(r.GapThickness[3], 0.0f);
    EXPECT_FLOAT_EQ(r.Tsol[0], 0.602f);
    EXPECT_FLOAT_EQ(r.Tsol[10], 0.517f);
    EXPECT_FLOAT_EQ(r.RbsolHemis, 0.243f);
    EXPECT_FLOAT_EQ(r.RbvisHemis, 0.212f);
    EXPECT_FLOAT_EQ(r.ShadingCoefficient, 0.35f);
    EXPECT_FLOAT_EQ(r.PaneID[1], 9002.0f);
    EXPECT_FLOAT_EQ(r.PaneEmisBack[1], 0.04f);
    EXPECT_FLOAT_EQ(r.PaneConductance[0], 175.4f);
    EXPECT_FLOAT_EQ(r.UCenter, 1.79f);
    EXPECT_EQ(r.FilmFlag, 0);
    // With FilmFlag 0 the coefficients are not taken from the report and keep the marker for a
    // value not read. In this report of two panes Abs3 keeps it as well.
    EXPECT_FLOAT_EQ(r.FilmCoefficients[0], kNotRead);
    EXPECT_FLOAT_EQ(r.Abs3[0], kNotRead);
}

TEST_F(WindowReports, ProgramVersionDecidesFilmCoefficients) {
    // The flag does not simply rise with the version. Exactly v5.2.17 gives 0, while a letter
    // after it, a later number and the older v4.1.9 give 1. A version of only two parts, as v6.1,
    // gives 0 too.
    const struct {
        const char* version;
        int films;
    } cases[] = {{"v5.2.17", 0}, {"v5.2.17a", 1}, {"v5.2.18", 1}, {"v5.3.2", 1}, {"v6.1.3", 1}, {"v6.1", 0},
                 {"v4.1.9", 1}};
    for (const auto& c : cases) {
        messages.clear();
        // The "WINDOW 5.2" in front stays the same in each case, so the result depends on the v
        // text alone.
        GlazingRecord r = Read(Edited("WINDOW", std::string("WINDOW 5.2  ") + c.version + "  Glazing System Report"));
        EXPECT_EQ(r.FilmFlag, c.films) << c.version;
        EXPECT_TRUE(messages.empty()) << c.version << ": " << messages.front();
        if (c.films) {
            EXPECT_FLOAT_EQ(r.FilmCoefficients[0], 30.84f);
            EXPECT_FLOAT_EQ(r.FilmCoefficients[1], 7.7f);
            EXPECT_FLOAT_EQ(r.FilmCoefficients[2], 1.55f);
        }
    }
}

TEST_F(WindowReports, BadLinesGiveTheirMessages) {
    // 31 characters long, the length that the expected message gives. The numbers it does hold are
    // well formed, so only the length is at issue.
    const std::string tooShortGap = " 1Argon     12.7 0.01625  5.000";
    // A line that cannot be used often gives two messages: the reader tells why, and the record
    // check then finds the value missing. The text N/A gets its own explanation, other text the
    // record number. In the U-value row 6.70 instead of 6.71 is enough to be refused; its
    // 0.641.790 holds two numbers side by side, told apart by their columns. The last number of
    // the Rbsol line is the hemispherical value, so 1.243 is reported under that name.
    const struct {
        const char* key;
        std::string line;
        std::vector<std::string> expected;
    } cases[] = {
        {"Glazings", "Glazings  :  7", {"Number of Glazings out of range (7)", "Gap Fill #2 not found"}},
        {"SC:", "SC:   N/A",
         {"Invalid Shading Coefficient - likely due to NFRC Winter or non-NFRC conditions specified in the Window "
          "program.",
          "Shading Coefficient (SC) #1 not found"}},
        {"SC:", "SC:   0.3x", {"Invalid Shading Coefficient (record 21)", "Shading Coefficient (SC) #1 not found"}},
        {"SC:", "SC:", {"Shading Coefficient (SC) #1 not found"}},
        {"Tvis ", "Tvis  0.786 0.790",
         {"Invalid data record (17 has too few characters (17))", "Visible Transmittance (Tvis) #1 not found"}},
        {"Emis F", "Emis F            0.840    0.840",
         {"Invalid data record (25 has too few characters (32))", "Pane Front Emis. #1 not found",
          "Pane Front Emis. #2 not found"}},
        {" 1Argon", tooShortGap, {"Invalid Gap record (0 has too few characters (31))"}},
        {" 2 ", "99 Xenon", {"Invalid Gap Number (99)"}},
        {"Desc", "",
         {"Missing or invalid Glazing Description"}},
        {"   0        6.71", "   0        6.70  30.84  7.70  1.55  0.641.790  0.71",
         {"Invalid U-value Conditions - likely due to non-NFRC conditions being specified in the Window program.",
          "U-Center #1 not found"}},
        {"Rbsol", "Rbsol 0.250 0.249 0.248 0.249 0.250 0.256 0.278 0.334 0.470 1.000 1.243",
         {"Solar Reflectance (from inside) (Rbsol-Hemis) #1 (1.243) not in valid range (0 - 1)"}},
    };
    for (const auto& c : cases) {
        messages.clear();
        GlazingRecord r = Read(Edited(c.key, c.line));
        if (c.line == "Glazings  :  7") {
            // 7 is out of range and the record goes on with 5 panes. That is why gap 2 is now
            // looked for, which two panes do not need.
            EXPECT_EQ(r.NumGlazings, 5);
        }
        // The messages begin with these (a value not read adds one per element).
        std::vector<std::string> got = messages;
        // Only the front of the list is compared. If there are fewer messages than expected,
        // nothing is cut and the comparison fails on the length.
        if (got.size() > c.expected.size()) got.resize(c.expected.size());
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

TEST_F(WindowReports, GapChecksFollowThePaneCount) {
    // Xenon becomes Argon; only gap 1 of two panes is checked.
    std::vector<std::string> lines = Edited(" 1Argon", " 1Xenon     12.7 0.01625  5.000  2.100  6.300  1.700 -0.6000  0.680  0.0006");
    GlazingRecord r = Read(lines);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(r.GapFill[0], "Argon");

    // A report that ends after gap row 1: gaps 2 to 4 are never read.
    messages.clear();
    // Copies the sample up to the first line that starts like gap row 2, so the report ends in the
    // middle of the gap table.
    std::vector<std::string> cut;
    for (const auto& line : ReportLines("double.txt")) {
        if (line.compare(0, 2, " 2") == 0) break;
        cut.push_back(line);
    }
    // The record check is off because this report lacks most of its values, and its messages would
    // say nothing about the gaps.
    r = Read(cut, nullptr, false);
    EXPECT_EQ(r.GapFill[0], "Argon");
    EXPECT_FLOAT_EQ(r.GapThickness[1], kNotRead);
    EXPECT_EQ(r.GapFill[1], "");
}

// The sample text is 66 characters, so the blank and the 9 at its end are lost. The name is cut
// separately: 28 characters end inside "Glazing", and "-4" brings it to 30.
TEST_F(WindowReports, LongDescriptionsAreCut) {
    // The description to 64 characters, the name to 28 and the number.
    GlazingRecord r = Read(Edited("Desc", "Desc      :   " + std::string("Sample Reflective Triple Glazing With Argon Fill And Spacer Bars 9")),
             nullptr, false);
    EXPECT_EQ(r.Description, "Sample Reflective Triple Glazing With Argon Fill And Spacer Bars");
    EXPECT_EQ(r.Name, "Sample Reflective Triple Gla-4");
}

// An empty text counts as numeric but a null pointer does not. Blanks and tabs may stand around a
// number but not inside it, and a D may introduce the exponent. The decimal sign is a point, so a
// comma makes the text not numeric.
TEST_F(WindowReports, NumericTextIsReadInTheCLocale) {
    EXPECT_EQ(IsNumericText(nullptr), 0);
    EXPECT_EQ(IsNumericText(""), 1);
    EXPECT_EQ(IsNumericText("  0.350\t"), 1);
    EXPECT_EQ(IsNumericText("1.5D-02"), 1);
    EXPECT_EQ(IsNumericText("0.3x"), 0);
    EXPECT_EQ(IsNumericText("0,35"), 0);
    EXPECT_EQ(IsNumericText("1 2"), 0);
}

TEST_F(WindowReports, DuplicateNamesTakeTheNextNumber) {
    const std::string keyFile = dir / "keys.bin";
    ASSERT_TRUE(keyfile::WriteKeyFile(keyFile, keyfile::FixtureVocabulary()));
    // The names without a number, with 1 and with 2 are taken. They belong to spaces and not to
    // glass types, and they still count as used.
    WriteFile(dir / "building.txt",
              "COMPONENT SPACE \"Sample Low-E Double\"\nCOMPONENT SPACE \"Sample Low-E Double-1\"\n"
              "COMPONENT SPACE \"Sample Low-E Double-2\"\n");
    ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), (dir / "building.txt").c_str()), 1) << CantrelStandIn_LastError();
    const std::string path = dir / "report.txt";
    WriteFile(path, Join(ReportLines("double.txt")));
    // Both runs start from number 1. With the search on, 1 and 2 are passed over and 3 is the
    // first free number; with it off, the start number is used although the building has that
    // name.
    for (auto [check, expected] : {std::pair{1, "Sample Low-E Double-3"}, std::pair{0, "Sample Low-E Double-1"}}) {
        CInputTextFile file;
        ASSERT_TRUE(file.Open(path, 1));
        GlazingRecord record;
        std::vector<std::string> lines;
        std::string current;
        ReadWindowReportFile(file, record, lines, current, path, messages, 1, check);
        EXPECT_EQ(record.Name, expected);
    }
    CantrelStandIn_Unload();
}

// --- Include and library files ---

class GlassTypeFiles : public WindowReports {
protected:
    // The include file is written beside the report it comes from. Working on a copy keeps the
    // output in the temporary folder and out of the sample folder.
    std::string Copy(const std::string& name, const std::vector<std::string>& lines) {
        std::string path = dir / name;
        WriteFile(path, Join(lines));
        return path;
    }
};

TEST_F(GlassTypeFiles, IncludeFileMatchesTheGolden) {
    std::string path = Copy("double.txt", ReportLines("double.txt"));
    std::string name;
    ASSERT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 0, nullptr), 1) << messages.front();
    // The path argument works both ways: it goes in as the report and comes back as the include
    // file. A caller who still needs the report's name has to keep it.
    EXPECT_EQ(path, dir / "double.inc");
    EXPECT_EQ(name, "Sample Low-E Double-1");
    EXPECT_EQ(ReadFile(path), ReadFile(kReports + "double.inc"));
}

// Only a dot in the last part of the path starts an extension, so the one in the folder a.b is
// left alone. Of two extensions the last is replaced, and a dot at the very start of the name
// belongs to the name, so .inc is added after it.
TEST_F(GlassTypeFiles, IncludePathTakesTheExtensionOfTheFileName) {
    EXPECT_EQ(IncludePathForReport("/p/a.b/report"), "/p/a.b/report.inc");
    EXPECT_EQ(IncludePathForReport("/p/a.b/report.txt"), "/p/a.b/report.inc");
    EXPECT_EQ(IncludePathForReport("report.v2.txt"), "report.v2.inc");
    EXPECT_EQ(IncludePathForReport("/p/.report"), "/p/.report.inc");
}

// The seventh argument asks for the question before an existing file is overwritten. A refusal
// returns 0 with a message and leaves the old content; the same call answered with yes replaces
// it.
TEST_F(GlassTypeFiles, OverwriteQuestionAndFailures) {
    std::string report = Copy("double.txt", ReportLines("double.txt"));
    WriteFile(dir / "double.inc", "old");
    auto& sink = testing_support::Messages();
    sink.Clear();
    // Answers must be queued before the call, because the question is put and answered while the
    // call runs.
    sink.QueueAnswer(IDNO);
    std::string path = report, name;
    EXPECT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 1, nullptr), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"User chose not to overwrite file: '" + dir / "double.inc" + "'"});
    EXPECT_EQ(ReadFile(dir / "double.inc"), "old");
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, "OK to overwrite file:\n   " + dir / "double.inc");
    EXPECT_EQ(sink.Messages()[0].caption, "Overwrite?");

    messages.clear();
    sink.QueueAnswer(IDYES);
    // Set again before each call, since the function may change the path it is given.
    path = report;
    EXPECT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 1, nullptr), 1);
    EXPECT_EQ(ReadFile(dir / "double.inc"), ReadFile(kReports + "double.inc"));

    messages.clear();
    path = dir / "missing.txt";
    EXPECT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 0, nullptr), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Window Report File Not Found: '" + dir / "missing.txt" + "'"});

    messages.clear();
    // No lines at all make a file of zero bytes. It opens, so the message speaks of missing
    // records and not of a missing file.
    path = Copy("empty.txt", {});
    EXPECT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 0, nullptr), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"No records found in Window Report File: '" + dir / "empty.txt" + "'"});

    // A report with problems writes nothing.
    messages.clear();
    // This report opens and has its entry, but the one unusable value gives two messages, the
    // reason and the value not found, and either is enough to stop the writing.
    path = Copy("bad.txt", Edited("SC:", "SC:   N/A"));
    EXPECT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 0, nullptr), 0);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(testing_support::ReadFile(dir / "bad.inc").size());
}

TEST_F(GlassTypeFiles, QuotesInTheDescription) {
    // The quote falls after the name's 32 characters: written between asterisks.
    std::string path = Copy("quote.txt", Edited("Desc", "Desc      :   Sample Low-E Double Glazing, 1/2\" Argon"));
    std::string name;
    ASSERT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 2, 0, name, 0, nullptr), 1) << messages.front();
    EXPECT_EQ(name, "Sample Low-E Double Glazing,-2");
    // Asterisks as delimiters let the double quote in the description stand as it is. The name is
    // cut to 28 characters before the quote is reached.
    EXPECT_NE(ReadFile(path).find("DESCRIPTION=*Sample Low-E Double Glazing, 1/2\" Argon*\r\n"), std::string::npos);

    // Inside the name it is a single quote, in the include file as in the
    // input file that names it; an asterisk between asterisks is a plus
    // sign, a control character a blank in the description and the name.
    path = Copy("quote2.txt", Edited("Desc", "Desc      :   Clear 1/4\" Double\x01*Tinted*"));
    // The escape before *Tinted* ends at the asterisk. A hexadecimal digit in that place would be
    // taken into the escape and change the character.
    ASSERT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 2, 0, name, 0, nullptr), 1) << messages.front();
    EXPECT_EQ(name, "Clear 1/4' Double *Tinted*-2");
    // After a successful call path names the include file, so this reads the output and not the
    // report.
    const std::string include = ReadFile(path);
    EXPECT_NE(include.find("\r\n\"Clear 1/4' Double *Tinted*-2\" = GLASS-TYPE-CODE\r\n"
                           "DESCRIPTION=*Clear 1/4\" Double +Tinted+*\r\n"),
              std::string::npos)
        << include;
}

// The callback is a plain function pointer and cannot capture anything, so its calls are kept in a
// global. It outlives a test, which is why it is cleared before each run that looks at it.
std::vector<std::pair<std::string, int>> g_callbacks;
void Record(const char* text, int code) { g_callbacks.emplace_back(text, code); }

// Window reports are a few kilobytes: what is no regular file (a FIFO would
// block the open, a device never end) or is longer than a report can be is
// refused with the parse error without being read whole.
TEST_F(GlassTypeFiles, ReportsThatAreNoRegularFileOrTooLongAreRefusedUnread) {
    // The huge file begins with the complete sample report, so its length is the only thing that
    // can have it refused.
    const std::string fifo = dir / "fifo.txt", huge = dir / "huge.txt", folder = dir / "folder.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    WriteFile(huge, Join(ReportLines("double.txt")));
    std::filesystem::resize_file(huge, std::uintmax_t(3) << 30);  // sparse: nothing is written
    // The same refusal shows in two ways: the include file function returns 0 and adds to
    // messages, the library function returns -1 and tells its callback, with four blanks in front
    // and code 0.
    for (const std::string& report : {fifo, std::string("/dev/zero"), folder, huge}) {
        SCOPED_TRACE(report);
        messages.clear();
        std::string path = report, name;
        EXPECT_EQ(Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 0, nullptr), 0);
        EXPECT_EQ(messages, std::vector<std::string>{"Error Parsing Window Report File: '" + report + "'"});
        g_callbacks.clear();
        EXPECT_EQ(Fmk_GenerateWindowLibrary(report, dir / "glass.lib", "L", "ENGLISH", {"G1"}, {"A"}, {""}, {""},
                                            &Record),
                  -1);
        EXPECT_EQ(g_callbacks.back(), std::make_pair("    Error Parsing Window Report File: '" + report + "'", 0));
    }
}

// A report that grows while it is read stops at the bound.
TEST_F(WindowReports, AReportLongerThanTheBoundStopsWithTheParseError) {
    std::string text = Join(ReportLines("double.txt"));
    // With its line end a filler line is 101 bytes. It is added until the text is more than 4,096
    // bytes past the bound.
    const std::string filler = "Remark    " + std::string(90, 'x') + "\n";
    while (text.size() <= std::size_t(kMaxWindowReportBytes) + 4096) text += filler;
    WriteFile(dir / "long.txt", text);
    CInputTextFile file;
    ASSERT_TRUE(file.Open(dir / "long.txt", 1, nullptr, ';'));
    GlazingRecord record;
    std::vector<std::string> lines;
    std::string current;
    bool readError = false, headerFound = false;
    // The entry reader gets a file that is already open, so it has to keep to the bound while it
    // reads and cannot rely on a look at the size beforehand.
    EXPECT_EQ(ReadWindowReportEntry(file, record, lines, current, dir / "long.txt", messages, 1, 0, readError,
                                    headerFound),
              0);
    // The result 0 comes together with this flag, and the reason is in messages.
    EXPECT_TRUE(readError);
    EXPECT_LE(lines.size() * 100, std::size_t(kMaxWindowReportBytes) + 8192);
    EXPECT_EQ(messages, std::vector<std::string>{"Error Parsing Window Report File: '" + dir / "long.txt" + "'"});
}


// The lists run side by side, one element for each library entry, and their length decides how
// many entries are read. Two names therefore give a result of 2, and the third entry of the report
// is left alone.
TEST_F(GlassTypeFiles, LibraryMatchesTheGoldenAndReportsProgress) {
    std::string report = Copy("three.txt", ReportLines("three.txt"));
    std::string library = dir / "glass.lib";
    g_callbacks.clear();
    EXPECT_EQ(Fmk_GenerateWindowLibrary(report, library, "Sample Glass", "ENGLISH", {"G1", "G2"},
                                        {"Double One", "Double Two"}, {"first comment", ""}, {"none", "second's note"},
                                        &Record),
              2);
    EXPECT_EQ(ReadFile(library), ReadFile(kReports + "two-entries.lib"));
    // For each entry the callback gets a separator and then a line with the text from the second
    // list, both with code 10. The error lines in the other tests come with code 0.
    std::vector<std::pair<std::string, int>> expected = {{"----------", 10},
                                                         {"Processing window library entry:  Double One", 10},
                                                         {"----------", 10},
                                                         {"Processing window library entry:  Double Two", 10}};
    EXPECT_EQ(g_callbacks, expected);
}

TEST_F(GlassTypeFiles, LibraryStopsAtTheFirstBadEntry) {
    // Four names for three entries: the fourth finds no entry.
    std::string report = Copy("three.txt", ReportLines("three.txt"));
    std::string library = dir / "glass.lib";
    g_callbacks.clear();
    // One list serves for all four arguments, since only their length matters for the failure.
    std::vector<std::string> four = {"A", "B", "C", "D"};
    EXPECT_EQ(Fmk_GenerateWindowLibrary(report, library, "L", "METRIC", four, four, four, four, &Record), -1);
    EXPECT_EQ(g_callbacks.back(), std::make_pair("    Error Parsing Window Report File: '" + report + "'", 0));
    // The entries written so far stay.
    EXPECT_NE(ReadFile(library).find("$LIBRARY-ENTRY C "), std::string::npos);

    g_callbacks.clear();
    EXPECT_EQ(Fmk_GenerateWindowLibrary(dir / "none.txt", library, "L", "METRIC", four, four, four, four, &Record), -1);
    EXPECT_EQ(g_callbacks.back(),
              std::make_pair("    Error Opening Window Report File: '" + dir / "none.txt" + "'", 0));

    g_callbacks.clear();
    // The report itself can be opened here. The folder for the library does not exist, so the
    // failure is that of the output file, and its message names the library.
    EXPECT_EQ(Fmk_GenerateWindowLibrary(report, dir / "no/such/glass.lib", "L", "METRIC", four, four, four, four,
                                        &Record),
              -1);
    EXPECT_EQ(g_callbacks.back(),
              std::make_pair("    Error Opening Vexl Window Library File: '" + dir / "no/such/glass.lib" + "'", 0));
}

}  // namespace
