/*
 * Runs the project-level part of the conversion on small projects and compares the text it writes,
 * the settings it returns and the messages it leaves. A test loads a project into the database,
 * calls Convert with an engine version, then looks at the bytes and at the settings that Convert
 * has stored in the fixture. Loading has to come first, because the conversion gets no project as
 * an argument. Whole texts are compared with reference files or a literal; the variants look for
 * single lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "wizard-converter/conversion/ProjectCommands.h"
#include "wizard-converter/core/tests/WizardBuildingFixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kProject = TEST_SOURCE_DIR "/project/";
const std::string kHeading = "Messages from conversion of Wizard Inputs to Vexl:";
const std::string kIndent = "\r\n" + std::string(23, ' ');

// Replaces the first hit alone. A missing text fails the test but still returns the input, since
// an ASSERT macro cannot be used in a function that returns a value.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Matches a whole line, with the line ends on both sides. The first line of a file has no line end
// before it and so cannot be found this way.
bool Has(const std::string& bytes, const std::string& line) { return bytes.find("\r\n" + line + "\r\n") != std::string::npos; }

class ProjectCommands : public WizardBuilding {
protected:
    // Returns the bytes and leaves the settings in the member, which the next call overwrites. A
    // null include folder means that there is no alternative place for include files.
    std::string Convert(int engineVersion, const char* includeFolder = nullptr) {
        return Write([&](CVexlOutputFile& f) {
            settings = WriteProjectLevelCommands(f, dir.Path() + "/", includeFolder, engineVersion);
        });
    }

    ProjectLevelSettings settings;
};

TEST_F(ProjectCommands, ComplianceProjectWithObservedHolidays) {
    Load(ReadFile(kProject + "compliance.nvk"));
    EXPECT_EQ(Convert(2), ReadFile(kProject + "compliance.vexl"));
    EXPECT_EQ(messages, "");
    EXPECT_EQ(settings.holidayName, "Observed Holidays");
    EXPECT_EQ(settings.analysisYear, 2019);
    EXPECT_EQ(settings.compliance, 10);
    EXPECT_EQ(settings.codeVintage, 2);
}

TEST_F(ProjectCommands, ComplianceOneWritesTheLocationAndNoWeatherFile) {
    // One value differs from the reference project, so the changes in the location lines and the
    // weather file come from it.
    Load(Replaced(ReadFile(kProject + "compliance.nvk"), "Compliance = 10", "Compliance = 1"));
    const std::string bytes = Convert(2);
    EXPECT_TRUE(Has(bytes, "   C-LOCATION       = 7"));
    EXPECT_TRUE(Has(bytes, "   C-REGION         = 37"));
    EXPECT_FALSE(Has(bytes, "   C-901-LOCATION   = 12"));
    EXPECT_EQ(bytes.find("C-WEATHER-FILE"), std::string::npos);
    EXPECT_TRUE(Has(bytes, "\"Compliance Data\" = COMPLIANCE"));
}

TEST_F(ProjectCommands, EngineVersionOneWritesNoComplianceData) {
    Load(ReadFile(kProject + "compliance.nvk"));
    const std::string bytes = Convert(1);
    EXPECT_EQ(bytes.find("COMPLIANCE"), std::string::npos);
    EXPECT_EQ(bytes.find("C-"), std::string::npos);
    EXPECT_TRUE(Has(bytes, "\"Site Data\" = SITE-PARAMETERS\r\n   ALTITUDE         = 120\r\n   .."));
    // The same project gives 2 under engine version 2; without compliance data the vintage is -1.
    EXPECT_EQ(settings.codeVintage, -1);
}

TEST_F(ProjectCommands, EmptyProjectTakesEveryDefault) {
    std::filesystem::create_directories(dir / "shared");
    WriteFile(dir / "shared/first.inc", "$ first\r\n");
    Load(R"(
OBJECT Project "Empty"
OBJECT MainWiz "Main"
  VexlInc_First[0] = "first.inc"
)");
    const std::string shared = dir / "shared/";
    // With no analysis year held, the run period carries year 0, and with no holiday checked the
    // library entry "US" is used.
    EXPECT_EQ(Convert(0, shared.c_str()),
              Crlf("INPUT ..\n"
                   "LIST COMMENTS ..\n\n"
                   "\n##include first.inc\n"
                   "TITLE\n   LINE-1           = **\n   ..\n\n"
                   "\"Entire Year\" = RUN-PERIOD-QZ\n"
                   "   BEGIN-MONTH      = 1\n   BEGIN-DAY        = 1\n   BEGIN-YEAR       = 0\n"
                   "   END-MONTH        = 12\n   END-DAY          = 31\n   END-YEAR         = 0\n   ..\n\n"
                   "\"Standard US Holidays\" = HOLIDAYS\n   LIBRARY-ENTRY \"US\"\n   ..\n\n"
                   "\"Site Data\" = SITE-PARAMETERS\n   ..\n\n"
                   "\"Building Data\" = BUILD-PARAMETERS\n   HOLIDAYS         = \"Standard US Holidays\"\n   ..\n\n"
                   "\"Baseline Data\" = BASELINE\n   ..\n\n"));
    EXPECT_EQ(messages, "");
    // The include file lay in the shared folder alone; the conversion has copied it beside the
    // project.
    EXPECT_EQ(ReadFile(dir / "first.inc"), "$ first\r\n");
}

TEST_F(ProjectCommands, MetricUnitsAndAListOption) {
    Load("OBJECT Project \"Metric\"\nOBJECT MainWiz \"Main\"\n  InputUnitsType = 1\n");
    EXPECT_TRUE(Convert(0).starts_with("INPUT Vexl INPUT-UNITS METRIC ..\r\nLIST COMMENTS ..\r\n\r\nTITLE\r\n"));

    // The new load replaces the old project: METRIC is gone from the first line.
    Load("OBJECT Project \"Metric\"\nOBJECT MainWiz \"Main\"\n  VexlListOption = \"NO-COMMENTS\"\n");
    EXPECT_TRUE(Convert(0).starts_with("INPUT ..\r\nLIST NO-COMMENTS ..\r\n\r\nTITLE\r\n"));
}

TEST_F(ProjectCommands, YearTheCalendarDoesNotKnowIsReportedWithUserHolidays) {
    const std::string base = "OBJECT Project \"P\"\nOBJECT MainWiz \"Main\"\n";
    Load(base + "  AnalysisYear = 2060.0\n  HolidayChecked[0] = 1 !\n");
    std::string bytes = Convert(0);
    EXPECT_EQ(settings.analysisYear, 2060);
    EXPECT_TRUE(Has(bytes, "   MONTHS = (\r\n      1\r\n   )"));  // written as computed
    EXPECT_EQ(messages, kHeading + kIndent +
                            "Warning:  The analysis year 2060 lies outside 1900 to 2050; the dates of the observed "
                            "holidays that fall on a weekday rule may be wrong.");

    messages.clear();
    // 1.0e30 does not fit an int. The year becomes 0, which is itself outside 1900 to 2050 and
    // brings the same warning.
    Load(base + "  AnalysisYear = 1.0e30\n  HolidayChecked[0] = 1 !\n");
    bytes = Convert(0);
    EXPECT_EQ(settings.analysisYear, 0);
    EXPECT_NE(messages.find("The analysis year 0 lies outside"), std::string::npos);

    messages.clear();
    // Without a checked holiday no observed dates are computed, so the same year passes without a
    // warning.
    Load(base + "  AnalysisYear = 2060.0\n");
    Convert(0);
    EXPECT_EQ(settings.holidayName, "Standard US Holidays");
    EXPECT_EQ(messages, "");
}

}  // namespace
