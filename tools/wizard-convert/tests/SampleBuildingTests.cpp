// The sample buildings shipped with the database stand-in, and generated
// buildings, converted with the host program as a user runs it: each
// converts (exit status 0) without an error message to a file the whole-file
// check accepts, and each sample's input file matches its golden file byte
// for byte. TRESK_UPDATE_GOLDEN=1 writes the golden files again instead of
// comparing (see tests/golden/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tools/wizard-buildings/WizardBuildings.h"
#include "tools/wizard-convert/tests/EntryTestSupport.h"
#include "tools/wizard-convert/tests/HostRun.h"

using namespace entry_test;

namespace {

const std::string kGolden = kTests + "golden/";

bool UpdatingGolden() {
    const char* update = std::getenv("TRESK_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// The buildings under the fixtures folder; fragments live in parts/.
std::vector<std::string> SampleBuildings() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kFixtures))
        if (entry.is_regular_file() && entry.path().extension() == ".nvk") names.push_back(entry.path().stem());
    std::sort(names.begin(), names.end());
    return names;
}

// Samples whose conversion warns today; every other sample converts without
// a warning.
const std::set<std::string> kWarnsToday = {
    "three-shell-site",  // shells without affixes write the same component names
};

bool HasError(const std::string& printout) {
    std::string lower = printout;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("error") != std::string::npos;
}

void ExpectCleanFile(const std::string& what, const std::string& out) {
    FileCheck check;
    check.Run(out);
    for (const std::string& p : check.problems) ADD_FAILURE() << what << ": " << p;
}

TEST(SampleBuildings, EachConvertsWithTheHostProgramAndMatchesItsGoldenFile) {
    testing_support::TempDir dir;
    const std::vector<std::string> samples = SampleBuildings();
    ASSERT_GE(samples.size(), 7u);
    for (const std::string& name : samples) {
        SCOPED_TRACE(name);
        const std::string input = dir / (name + ".inp");
        const HostRun run = RunHost({"outside/norvik/fixtures/" + name + ".nvk", input}, dir / (name + ".txt"));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(HasError(run.output)) << run.output;
        if (!kWarnsToday.count(name)) {
            EXPECT_EQ(run.output.find("Warning"), std::string::npos) << run.output;
        }
        EXPECT_NE(run.output.find(input + ": converted"), std::string::npos) << run.output;
        const std::string out = ReadFile(input);
        ExpectCleanFile(name, out);

        const std::string golden = kGolden + name + ".inp";
        if (UpdatingGolden()) {
            std::ofstream(golden, std::ios::binary) << out;
            continue;
        }
        ASSERT_TRUE(fs::exists(golden)) << "no golden file " << golden << "; TRESK_UPDATE_GOLDEN=1 writes it";
        // Compared line by line first, so a difference names its line.
        const std::vector<std::string> got = Lines(out), want = Lines(ReadFile(golden));
        for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << golden << " line " << i + 1 << ":\n  golden: " << want[i] << "\n  now:    " << got[i];
                break;
            }
        EXPECT_TRUE(out == ReadFile(golden)) << golden << " differs (" << got.size() << " lines now, " << want.size()
                                             << " in the golden file)";
    }
    // Every golden file belongs to a sample.
    for (const auto& entry : fs::directory_iterator(kGolden)) {
        if (entry.path().extension() != ".inp") continue;
        EXPECT_TRUE(std::count(samples.begin(), samples.end(), entry.path().stem().string()))
            << entry.path() << " belongs to no sample building";
    }
}

TEST(SampleBuildings, GeneratedBuildingsConvertWithTheHostProgram) {
    testing_support::TempDir dir;
    const wizbuild::BuildingSpec specs[] = {{1, 1, 1}, {3, 2, 4}, {2, 5, 1}, {12, 3, 2}};
    for (const wizbuild::BuildingSpec& size : specs) {
        const std::string name = "generated-" + std::to_string(size.shells) + "-" +
                                 std::to_string(size.zoneGroupsPerShell) + "-" + std::to_string(size.systems);
        SCOPED_TRACE(name);
        const std::string building = dir / (name + ".nvk"), input = dir / (name + ".inp");
        ASSERT_TRUE(wizbuild::WriteWizardBuilding(building, size));
        const HostRun run = RunHost({building, input}, dir / (name + ".txt"));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(HasError(run.output)) << run.output;
        EXPECT_EQ(run.output.find("Warning"), std::string::npos) << run.output;
        ExpectCleanFile(name, ReadFile(input));
    }
}

// The host as a user meets it: its help, a clear line for a building file it
// cannot read (missing, a folder, a FIFO) or an empty input file name, and
// exit status 0 only when the conversion answered 1, with the messages
// printed as the conversion returned them.
TEST(HostProgram, SaysWhatItDoesWhatItCannotReadAndWhetherItConverted) {
    testing_support::TempDir dir;
    const HostRun help = RunHost({"--help"}, dir / "help.txt");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("usage: wizard-convert <building file> <input file>\n", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("Exit status: 0 when the conversion answered 1"), std::string::npos);

    // A FIFO would hold the host waiting for a writer that never comes.
    const std::string fifo = dir / "fifo.nvk";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string reference = "outside/norvik/fixtures/reference.nvk";
    struct Case {
        const char* what;
        std::string building, input, line;
    } cases[] = {
        {"missing", dir / "none.nvk", dir / "out.inp",
         "wizard-convert: cannot read the building file " + (dir / "none.nvk") + ": No such file or directory\n"},
        {"a folder", dir.Path(), dir / "out.inp",
         "wizard-convert: cannot read the building file " + dir.Path() + ": it is a folder\n"},
        {"a FIFO", fifo, dir / "out.inp",
         "wizard-convert: cannot read the building file " + fifo + ": it is not a regular file\n"},
        {"no input file name", reference, "", "wizard-convert: the input file name is empty.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostRun run = RunHost({c.building, c.input}, dir / "run.txt");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, c.line);
        EXPECT_FALSE(fs::exists(dir / "out.inp"));
    }

    // A fragment holds no shell: the conversion answers 0.
    const HostRun stopped =
        RunHost({"outside/norvik/fixtures/parts/three-shells-systems.nvk", dir / "out.inp"}, dir / "run.txt");
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.output, "Messages from conversion of Wizard Inputs to Vexl:\r\n" + std::string(23, ' ') +
                                  "Error:  No ShellWiz components exist.\n" + (dir / "out.inp") + ": not converted\n");
    EXPECT_FALSE(fs::exists(dir / "out.inp"));
}

}  // namespace
