/*
 * Checks how a glazing report named in the database becomes an include file and one include line
 * in the output, by comparing the written bytes, the glass type name and the messages. SetUp lays
 * out a report folder and a project folder under the fixture's directory, and a fixed clock makes
 * the stamped file names predictable. Most tests go through Import, which runs
 * ImportReportGlassFile on an output file of its own and keeps the resulting name in lastName.
 * Messages gather from call to call, so a test that wants a clean check clears them first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/Clock.h"
#include "wizard-converter/envelope/ReportGlassImport.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kReports = TEST_SOURCE_DIR "/reports/";

class ReportGlassImport : public EnvelopeBuilding {
protected:
    void SetUp() override {
        // The stamps expected below are the fixed clock's moment as read in UTC, 14:05:09, so the
        // zone is pinned before anything is imported.
        setenv("TZ", "UTC", 1);
        tzset();
        WriteFile(dir / "reports/sample.txt", ReadFile(kReports + "three.txt"));
        // Both folder strings end in a slash, since the report name is joined straight onto the
        // folder, as the path in the "not found" message shows.
        reportFolder = dir / "reports/";
        projectFolder = dir / "project/";
        WriteFile(projectFolder + "keep", "");
    }

    // Imports the named report; the input file's bytes come back in included.
    int Import(int kind, int shell, int index, const std::string& report, std::string& included) {
        // Starting from an empty name on each call means lastName never shows the name of an
        // earlier import.
        std::string name;
        int result = 0;
        included = Write([&](CVexlOutputFile& f) {
            // Shell and index go in counted from 0, while file names and messages count from 1:
            // shell 0, index 1 comes out as WG-1-2.
            result = ImportReportGlassFile(kind, name, shell, index, reportFolder.c_str(), projectFolder.c_str(),
                                           report, f);
        });
        lastName = name;
        return result;
    }

    // 2011-03-03 14:05:09 UTC
    plat::FixedClock clock{1299161109};
    // Declared after the clock it points to, so it is destroyed first and never refers to a dead
    // clock.
    plat::ScopedClock scope{&clock};
    std::string reportFolder, projectFolder, lastName;
};

// Three calls, each lacking one thing: the report folder, the project folder, and a report name
// for the third door glass type of shell 2. None may write a byte, and the three messages share
// one heading.
TEST_F(ReportGlassImport, UnknownFoldersAndUnnamedReports) {
    Load(R"(OBJECT ShellWiz "S"
  GTC_WindowFile = 99:"sample"
)");
    std::string name, written;
    const std::string heading = "Messages from conversion of Wizard Inputs to Vexl:";
    const std::string nl = "\r\n" + std::string(23, ' ');
    written = Write([&](CVexlOutputFile& f) {
        ImportReportGlassType(1, name, 0, 0, "", projectFolder.c_str(), f);
        ImportReportGlassType(1, name, 0, 0, reportFolder.c_str(), nullptr, f);
        ImportReportGlassType(2, name, 1, 2, reportFolder.c_str(), projectFolder.c_str(), f);
    });
    EXPECT_EQ(written, "");
    EXPECT_EQ(messages, heading + nl + "Window4/5 Report path unknown" + nl +
                            "Window4/5 Report parsing error:  project path unknown" + nl +
                            "Window4/5 Report file not specified (Shell #2, Door glass type #3)");
}

TEST_F(ReportGlassImport, WindowReportBecomesAStampedIncludeFile) {
    std::string written;
    // The include file read below exists only if the import worked, so a failure stops the test
    // here.
    ASSERT_EQ(Import(1, 0, 1, "sample", written), 1) << messages;
    EXPECT_EQ(written, "##include WG-1-2_110303-140509.inc\r\n\r\n");
    EXPECT_EQ(lastName, "Sample Low-E Double-2");
    // Only the report's first entry is imported.
    std::string include = ReadFile(projectFolder + "WG-1-2_110303-140509.inc");
    EXPECT_NE(include.find("DESCRIPTION=\"Sample Low-E Double\""), std::string::npos);
    EXPECT_EQ(include.find("Second Glazing\""), std::string::npos);

    // Door entry 1 of shell 3: name number 3 + 14 + 0 + 1.
    ASSERT_EQ(Import(2, 2, 0, "sample", written), 1) << messages;
    EXPECT_EQ(written, "##include DG-3-1_110303-140509.inc\r\n\r\n");
    EXPECT_EQ(lastName, "Sample Low-E Double-18");
    ASSERT_EQ(Import(3, 1, 0, "sample", written), 1) << messages;
    EXPECT_EQ(lastName, "Sample Low-E Double-14");
    EXPECT_EQ(messages, "");
}

TEST_F(ReportGlassImport, ReportNamesStayInTheReportFolder) {
    // The report does exist outside the folder, so the two refusals below come from the name
    // leading out of it, once by ".." and once by an absolute path, and not from a file that
    // cannot be found. The third name stays inside, and its message gives the full path instead.
    WriteFile(dir / "secret.txt", ReadFile(kReports + "double.txt"));
    std::string written;
    const std::string nl = "\r\n" + std::string(23, ' ');
    EXPECT_EQ(Import(2, 1, 0, "../secret", written), 0);
    EXPECT_EQ(Import(2, 1, 0, dir / "secret", written), 0);
    EXPECT_EQ(Import(3, 0, 0, "missing", written), 0);
    EXPECT_EQ(written, "");
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:" + nl +
                            "Unable to retrieve Window4/5 Report file name (Shell #2, Door glass type #1)" + nl +
                            "Unable to retrieve Window4/5 Report file name (Shell #2, Door glass type #1)" + nl +
                            "Window4/5 Report file not found (Shell #1, Skylight glass type):" + nl + "   " +
                            reportFolder + "missing.txt");
}

// A link inside the report folder may lead out of it as ".." would: refused
// the same way; a link to a report inside the folder is read.
TEST_F(ReportGlassImport, ReportLinksLeavingTheReportFolderAreRefused) {
    WriteFile(dir / "secret.txt", ReadFile(kReports + "double.txt"));
    std::filesystem::create_symlink(dir / "secret.txt", dir / "reports/outside.txt");
    // The target climbs out of the folder and comes straight back to sample.txt, so what counts is
    // where a link ends, not whether ".." occurs in it.
    std::filesystem::create_symlink("../reports/sample.txt", dir / "reports/inside.txt");
    std::filesystem::create_directory(dir / "reports/sub");
    // From reports/sub, two steps up end at the secret beside the report folder, although the
    // report name "sub/up" itself holds no "..".
    std::filesystem::create_symlink("../../secret.txt", dir / "reports/sub/up.txt");
    std::string written;
    const std::string nl = "\r\n" + std::string(23, ' ');
    EXPECT_EQ(Import(1, 0, 0, "outside", written), 0);
    EXPECT_EQ(Import(1, 0, 1, "sub/up", written), 0);
    EXPECT_EQ(written, "");
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:" + nl +
                            "Unable to retrieve Window4/5 Report file name (Shell #1, Window glass type #1)" + nl +
                            "Unable to retrieve Window4/5 Report file name (Shell #1, Window glass type #2)");
    messages.clear();
    EXPECT_EQ(Import(1, 0, 2, "inside", written), 1) << messages;
}

TEST_F(ReportGlassImport, ParserMessagesAreListedUnderOneHeading) {
    WriteFile(dir / "reports/bad.txt", "WINDOW 5.2  v5.2.17  Glazing System Report\r\nSC:   N/A\r\n");
    std::string written;
    EXPECT_EQ(Import(1, 0, 0, "bad", written), 0);
    EXPECT_EQ(written, "");
    const std::string nl = "\r\n" + std::string(23, ' ');
    // Only the messages up to and including the phrase searched for are compared; 38 is its
    // length. Were the phrase absent, npos + 38 would wrap to 37 and the short prefix would fail
    // the comparison.
    EXPECT_EQ(messages.substr(0, messages.find("Missing or invalid Glazing Description") + 38),
              "Messages from conversion of Wizard Inputs to Vexl:" + nl +
                  "29 Error(s) Encountered Parsing Window Report File (Shell #1, Window glass type #1):" + nl + "   " +
                  reportFolder + "bad.txt" + nl +
                  "      Invalid Shading Coefficient - likely due to NFRC Winter or non-NFRC conditions specified in "
                  "the Window program." +
                  nl + "      Missing or invalid Glazing Description");
}

}  // namespace
