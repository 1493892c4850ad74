// Messages of the conversion as the host program prints them: a stop names
// what is missing, a file that cannot be created says why, and the settings
// the wizard shows in a box come through the message text when the host
// collects messages there.
#include <gtest/gtest.h>

#include <string>

#include "tools/wizard-convert/tests/EntryTestSupport.h"
#include "tools/wizard-convert/tests/HostRun.h"

using namespace entry_test;

namespace {

// A message as the message text holds it: each line after the first on a
// line of its own, indented as the conversion indents.
std::string Indented(std::string message) {
    for (std::size_t at = message.find('\n'); at != std::string::npos; at = message.find('\n', at))
        message.replace(at, 1, "\r\n" + std::string(23, ' ')), at += 25;
    return "\r\n" + std::string(23, ' ') + message;
}

HostRun Convert(const testing_support::TempDir& dir, const std::string& building, const std::string& input) {
    testing_support::WriteFile(dir / "building.nvk", building);
    return RunHost({dir / "building.nvk", input}, dir / "printout.txt");
}

const std::string kReference = ReadFile(kFixtures + "reference.nvk");

TEST(ConversionMessages, AStopNamesTheObjectAndThePropertyThatLacksAValue) {
    const struct {
        const char *what, *from, *to, *message;
    } cases[] = {
        {"system without SystemPerWhat", "  SystemPerWhat[0] = 1\n", "",
         "Error:  No HVACWiz components exist.\nHVACWiz object 'Packaged Units' has no value for SystemPerWhat[0]."},
        {"system without CreateHeatTempSch", "  CreateHeatTempSch[0] = 1\n", "",
         "Error:  No HVACWiz components exist.\nHVACWiz object 'Packaged Units' has no value for "
         "CreateHeatTempSch[0]."},
        {"shell without FlrToFlr", "  FlrToFlr = 13 !\n", "",
         "Error retrieving ShellWiz properties.\nShellWiz object 'Office Shell' has no value for FlrToFlr."},
        {"shell without zone groups", "  ZoneGroupsOK = 1\n", "  ZoneGroupsOK = 0\n",
         "Error retrieving ShellWiz properties.\nShellWiz object 'Office Shell' has ZoneGroupsOK = 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const HostRun p = Convert(dir, Replaced(kReference, c.from, c.to), dir / "out.inp");
        EXPECT_EQ(p.exitCode, 1);
        EXPECT_NE(p.output.find(Indented(c.message)), std::string::npos) << p.output;
        EXPECT_FALSE(fs::exists(dir / "out.inp"));
    }
}

// A value the conversion reads and does not find names its object and
// property on the line after the message, as a stop does.
TEST(ConversionMessages, AMissedPropertyIsNamed) {
    testing_support::TempDir dir;
    const HostRun p = Convert(dir, Replaced(kReference, "  ExtConsRValue[0] = 13\n", ""), dir / "out.inp");
    EXPECT_NE(p.output.find(Indented("Error retrieving construction U-Value from Norvik!\nShellWiz object 'Office "
                                     "Shell' has no value for ExtConsRValue[0].")),
              std::string::npos)
        << p.output;
}

TEST(ConversionMessages, AnInputFileThatCannotBeCreatedSaysWhy) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "plain", "a file");
    fs::create_directory(dir / "taken.inp");
    const struct {
        const char* what;
        std::string input, reason;
    } cases[] = {
        {"missing folder", dir / "none/out.inp", "Its folder does not exist."},
        {"a folder in its place", dir / "taken.inp", "A folder of that name is in its place."},
        {"a file in place of its folder", dir / "plain/out.inp", "A file stands where its folder should be."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HostRun p = Convert(dir, kReference, c.input);
        EXPECT_EQ(p.exitCode, 1);
        EXPECT_NE(p.output.find(Indented("Error:  Unable to create Vexl input file '" + c.input + "'.\n" + c.reason)),
                  std::string::npos)
            << p.output;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.inp"));
}

// Settings the wizard once showed in a box go to the message text the host
// collects; the conversion goes on.
TEST(ConversionMessages, SettingsOnceShownInABoxComeThroughTheMessageText) {
    const std::string enduse = Replaced(kReference, "  EnduseDetails = 0\n", "  EnduseDetails = 1\n");
    const struct {
        const char* what;
        std::string building, message;
    } cases[] = {
        {"footprint", Replaced(kReference, "  Footprint = 0\n", "  Footprint = 12\n"),
         "Error in CreateFacets():  Invalid Footprint."},
        {"refrigeration",
         Replaced(enduse, "  Footprint = 0\n", "  Footprint = 0\n  ModelEnduse[4] = 1\n  RRfModelInputs = 7\n"),
         "Unknown refrigeration modeling setting: 7."},
        {"hot water", Replaced(enduse, "  Footprint = 0\n", "  Footprint = 0\n  ModelEnduse[6] = 1\n  DHWModelInputs = 2\n"),
         "Unknown DHW modeling setting: 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const HostRun p = Convert(dir, c.building, dir / "out.inp");
        EXPECT_EQ(p.exitCode, 0) << p.output;
        EXPECT_NE(p.output.find(Indented(c.message)), std::string::npos) << p.output;
        // A box would be printed by the platform's message sink, once per shell.
        EXPECT_EQ(Count(p.output, c.message), 1u) << p.output;
    }
}

}  // namespace
