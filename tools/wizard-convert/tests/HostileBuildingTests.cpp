// Buildings whose database values would exhaust the machine or make the
// writers disagree: the conversion stays within a fixed memory limit, says
// what it left out, and every reference names a command it wrote.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/ChildProcess.h"
#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// The reference building with three door entries and two window types whose
// values the test replaces.
std::string WithOpenings(const std::string& doors, const std::string& windows) {
    return Replaced(ReadFile(kFixtures + "reference.nvk"), "OBJECT ShellWiz \"Office Shell\"\n",
                    "OBJECT ShellWiz \"Office Shell\"\n"
                    "  GlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n"
                    "  LibGlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n  DGTCCategory[0] = 1 1 1\n"
                    "  DGlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n"
                    "  DLibGlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n"
                    "  DoorHeight[0] = 7 7 7\n  VexlDoorFrameWidth[0] = 0 0 2\n"
                    "  NumExtDoors3[0] = 0 0 0\n  NumExtDoors4[0] = 0 0 0\n  NumExtDoors5[0] = 0 0 0\n"
                    "  DoorFrameConduct[0] = 0 0 0\n  DoorSpacerType[0] = 0 0 0\n"
                    "  WindowFinDist = 0\n  SideBySide12 = 0\n  SideBySide13 = 0\n  SideBySide23 = 0\n"
                    "  WindowFinDepth[0] = 0 0 0 0 0\n  WinAssignSpcType[0] = 0 0 0\n"
                    "  WindowHeight[0] = 5 5 5\n  WinSillHeight[0] = 3 3 3\n  WinFramePercent[0] = 0 0 0\n"
                    "  VexlWinFrameWidth[0] = 0 0 0\n  FinsPresent[0] = 0 0 0\n  MinWindowWidth[0] = 0 0 0\n"
                    "  PercentGlass1[0] = 30 30 0\n  PercentGlass2[0] = 30 30 0\n  PercentGlass3[0] = 30 30 0\n"
                    "  PercentGlass4[0] = 30 30 0\n  PercentGlass5[0] = 0 0 0\n"
                    "  WinFrameConduct[0] = 0 0 0\n  WinSpacerType[0] = 0 0 0\n" +
                        doors + windows);
}

class HostileBuilding : public Entry {
protected:
    void SetUp() override {
        conversion.windowReportFolder = folder.c_str();
        conversion.userRateFolder = folder.c_str();
        conversion.includeFolder = folder.c_str();
    }
    const std::string folder = kFixtures;  // the reports, rates and includes of the fixtures
};

TEST_F(HostileBuilding, TinyOpeningsAndHugeDoorCountsConvertWithinAMemoryLimitAndSayWhatWasLeftOut) {
    const struct {
        const char* what;
        std::string doors, windows;
        bool doorsLeftOut, windowsLeftOut;
    } cases[] = {
        {"a million doors of each entry, one of them 1e-6 wide",
         "  DoorType[0] = 1 2 4\n  DoorWidth[0] = 3 1e-6 6\n"
         "  NumExtDoors1[0] = 1000000 1000000 1000000\n  NumExtDoors2[0] = 2147483647 0 1000000\n",
         "  GTCCategory[0] = 1 0 0\n  TypWindowWidth[0] = 4 4 4\n  WinWdPrecedence[0] = 1 1 1\n", true, false},
        {"typical window widths of 1e-5 and 1e-8",
         "  DoorType[0] = 4 0 0\n  DoorWidth[0] = 3 3 3\n  NumExtDoors1[0] = 1 0 0\n  NumExtDoors2[0] = 0 0 0\n",
         "  GTCCategory[0] = 1 1 0\n  TypWindowWidth[0] = 1e-5 1e-8 4\n  WinWdPrecedence[0] = 1 0 1\n", false, true},
        {"a typical window width of 1e-6 without width precedence",
         "  DoorType[0] = 4 0 0\n  DoorWidth[0] = 3 3 3\n  NumExtDoors1[0] = 1 0 0\n  NumExtDoors2[0] = 0 0 0\n",
         "  GTCCategory[0] = 1 0 0\n  TypWindowWidth[0] = 1e-6 4 4\n  WinWdPrecedence[0] = 0 1 1\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadText(WithOpenings(c.doors, c.windows));
        // 96 MiB beyond the test's own: the openings of one wall are bounded
        // by its width, not by the counts asked for.
        const std::string answer = testing_support::InBoundedChild(
            [&] {
                const auto result = Run();
                return std::to_string(result.result) + "\n" + result.messages;
            },
            std::size_t(96) << 20);
        ASSERT_EQ(answer.substr(0, 2), "1\n") << answer;
        EXPECT_EQ(Has(answer, "doors of shell 'Office Shell' are left out: its walls cannot hold them."),
                  c.doorsLeftOut)
            << answer;
        EXPECT_EQ(Has(answer, "windows of shell 'Office Shell' are left out: its walls cannot hold them."),
                  c.windowsLeftOut)
            << answer;
        FileCheck check;
        check.Run(Output());
        for (const std::string& p : check.problems) ADD_FAILURE() << p;
        NorvikStandIn_Clear();
    }
}

// One reading of each shell value for every writer: a zone count other than
// the zoning's is refused (the writers would name spaces never written), and
// a negative crawl-space switch is off everywhere.
TEST_F(HostileBuilding, ZoneCountsAndCrawlSpaceSwitchesMeanOneThingToEveryWriter) {
    const std::string reference = ReadFile(kFixtures + "reference.nvk");
    for (const char* zones : {"3", "4", "6", "2147483647"}) {
        SCOPED_TRACE(zones);
        LoadText(Replaced(reference, "NumZones = 5", std::string("NumZones = ") + zones));
        const auto result = Run();
        EXPECT_EQ(result.result, 0);
        EXPECT_TRUE(Has(result.messages, "Invalid number of zones per floor.")) << result.messages;
        EXPECT_FALSE(fs::exists(InputPath()));
        NorvikStandIn_Clear();
    }
    for (const char* crawl : {"-1", "-2147483648"}) {
        SCOPED_TRACE(crawl);
        const std::string out = ConvertChecked(Replaced(
            Replaced(reference, "ModelCrawlSpaces = 0", std::string("ModelCrawlSpaces = ") + crawl),
            "GrndFlrExposure = 1", "GrndFlrExposure = 2"));
        EXPECT_FALSE(Has(out, "Crawl")) << crawl;
    }
}

}  // namespace
