#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"
#include "wizard-converter/envelope/ReportGlassImport.h"
#include "wizard-converter/envelope/tests/EnvelopeFixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kReports = TEST_SOURCE_DIR "/reports/";

class ReportGlassImport : public EnvelopeBuilding {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        WriteFile(dir / "reports/sample.txt", ReadFile(kReports + "three.txt"));
        reportFolder = dir / "reports/";
        projectFolder = dir / "project/";
        WriteFile(projectFolder + "keep", "");
    }

    int Import(int kind, int shell, int index, std::string& included) {
        std::string name;
        int result = 0;
        included = Write([&](CVexlOutputFile& f) {
            result = ImportReportGlassType(kind, name, shell, index, reportFolder.c_str(), projectFolder.c_str(), f,
                                           messages, 1);
        });
        lastName = name;
        return result;
    }

    // 2011-03-03 14:05:09 UTC
    plat::FixedClock clock{1299161109};
    plat::ScopedClock scope{&clock};
    std::string reportFolder, projectFolder, lastName;
};

TEST_F(ReportGlassImport, UnknownFoldersAndUnnamedReports) {
    Load(R"(OBJECT ShellWiz "S"
  GTC_WindowFile = "sample"
)");
    std::string name, written;
    const std::string heading = "Messages from conversion of Wizard Inputs to Vexl:";
    const std::string nl = "\r\n" + std::string(23, ' ');
    written = Write([&](CVexlOutputFile& f) {
        ImportReportGlassType(1, name, 0, 0, "", projectFolder.c_str(), f, messages, 1);
        ImportReportGlassType(1, name, 0, 0, reportFolder.c_str(), nullptr, f, messages, 1);
        ImportReportGlassType(2, name, 1, 2, reportFolder.c_str(), projectFolder.c_str(), f, messages, 1);
    });
    EXPECT_EQ(written, "");
    EXPECT_EQ(messages, heading + nl + "Window4/5 Report path unknown" + nl +
                            "Window4/5 Report parsing error:  project path unknown" + nl +
                            "Window4/5 Report file not specified (Shell #2, Door glass type #3)");
}

}  // namespace
