// A conversion that stops leaves the project folder as it found it: its input
// file and the include files it copied there go, an earlier input file stays
// whole; one that runs to its end keeps its copies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// Gives the bare names directly inside the folder, without descending into subfolders. A set makes
// two listings comparable whatever order the directory iterator returns.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST_F(Entry, AStoppedConversionLeavesTheProjectFolderAsItFoundIt) {
    testing_support::TempDir library;
    testing_support::WriteFile(library / "site-loads.inc", "$ site loads\r\n");
    testing_support::WriteFile(library / "late-loads.inc", "$ late loads\r\n");
    testing_support::WriteFile(dir / "own.inc", "$ the project's own\r\n");
    // The conversion is handed a raw pointer into this string, so the string has to outlive every
    // Run() below.
    const std::string includeFolder = library.Path() + "/";
    conversion.includeFolder = includeFolder.c_str();
    const std::string building =
        Replaced(ReadFile(kFixtures + "reference.nvk"), "  WriteToSim_BldgShds = 1\n",
                 "  VexlInc_First[0] = \"site-loads.inc\" \"own.inc\"\n  VexlInc_PreGeom[0] = \"late-loads.inc\"\n"
                 "  WriteToSim_BldgShds = 1\n");
    testing_support::WriteFile(InputPath(), "earlier input file\r\n");

    // Each case changes one line of a building that otherwise converts: the first sets
    // ZoneGroupsOK to 0, the second drops SystemPerWhat[0] altogether.
    const struct {
        const char* what;
        std::string from, to;
    } stops[] = {
        {"no shell", "  ZoneGroupsOK = 1\n", "  ZoneGroupsOK = 0\n"},
        {"no system", "  SystemPerWhat[0] = 1\n", ""},
    };
    // Taken once own.inc and the earlier input file are in place, so a stopped run fails the
    // comparison both when it leaves a copied include behind and when it removes either of these.
    const std::set<std::string> before = Listing(dir.Path());
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.what);
        LoadText(Replaced(building, stop.from, stop.to));
        EXPECT_EQ(Run().result, 0);
        EXPECT_EQ(Listing(dir.Path()), before);
        EXPECT_EQ(ReadFile(InputPath()), "earlier input file\r\n");
        EXPECT_EQ(ReadFile(dir / "own.inc"), "$ the project's own\r\n");
        NorvikStandIn_Clear();
    }

    // The unedited building has to come last: its copies stay in the folder, which would then no
    // longer match the listing taken before.
    LoadText(building);
    EXPECT_EQ(Run().result, 1);
    EXPECT_EQ(ReadFile(dir / "site-loads.inc"), "$ site loads\r\n");
    EXPECT_EQ(ReadFile(dir / "late-loads.inc"), "$ late loads\r\n");
    EXPECT_TRUE(Has(Output(), "##include site-loads.inc\r\n"));
}

}  // namespace
