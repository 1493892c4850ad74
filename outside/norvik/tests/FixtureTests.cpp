// Bad fixture input: an error naming the file and line, the building held
// before unchanged.
#include "outside/norvik/tests/NorvikTest.h"

using namespace norvik_test;

namespace {

TEST(NorvikFixture, ErrorsNameTheirLineAndLeaveTheBuildingAsItWas) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"OBJECT NoSuchWiz \"A\"\n", "bad.nvk:1: unknown component NoSuchWiz"},
        {"OBJECT ShellWiz \"A\"\n  NoSuchProperty = 1\n", "bad.nvk:2: unknown property ShellWiz.NoSuchProperty"},
        {"OBJECT ShellWiz \"A\"\n  Name = 5\n", "bad.nvk:2: Name takes a \"text\", not 5"},
        {"OBJECT ShellWiz \"A\"\n\n  FlrToFlr = \"tall\"\n", "bad.nvk:3: FlrToFlr takes a number, not \"tall\""},
        {"OBJECT ShellWiz \"A\"\n  NumZones = 2.5\n", "bad.nvk:2: NumZones takes a whole number or a date, not 2.5"},
        {"OBJECT ShellWiz \"A\"\n  GroundZnGrp = 3\n",
         "bad.nvk:2: GroundZnGrp takes a reference @Component:\"name\", not 3"},
        {"OBJECT ShellWiz \"A\"\n  GroundZnGrp = @ZnGrpWiz:\"Nowhere\"\n", "bad.nvk:2: no ZnGrpWiz object \"Nowhere\""},
        {"OBJECT ShellWiz \"A\"\n  GroundZnGrp = @NoWiz:\"B\"\n", "bad.nvk:2: unknown component NoWiz in a reference"},
        {"OBJECT ShellWiz \"A\"\n  OverhangDepth[5] = 1\n",
         "bad.nvk:2: element 5 past the 5 elements of OverhangDepth"},
        {"OBJECT ShellWiz \"A\"\n  OverhangDepth[3] = 1 2 3\n",
         "bad.nvk:2: element 5 past the 5 elements of OverhangDepth"},
        {"  FlrToFlr = 3\n", "bad.nvk:1: \"FlrToFlr\" outside an OBJECT"},
        {"CHILD ZnGrpWiz \"A\"\n", "bad.nvk:1: CHILD without an object above it"},
        {"OBJECT ShellWiz \"A\n", "bad.nvk:1: text without its closing quote"},
        {"FAIL Nvx_Nothing\n", "bad.nvk:1: FAIL of an unknown call Nvx_Nothing"},
        {"INCLUDE \"missing.nvk\"\n", "bad.nvk:1: cannot read"},
        {"OBJECT ShellWiz \"A\"\n  POLYGON 0 0 ML 0 0 3  0 0 1 0 1 1\n",
         "bad.nvk:2: POLYGON ML needs a space height above 0"},
        {"OBJECT ShellWiz \"A\"\n  POLYGON 0 0 ML 0 20  0 0 1 0 1 1\n", "bad.nvk:2: POLYGON <column>"},
        {"OBJECT ShellWiz \"A\"\n  POLYGON 0 0 PLENUMS 1  0 0 1 0 1 1\n", "bad.nvk:2: POLYGON <column>"},
    };
    for (const auto& c : cases) {
        Load(TestFile("roundtrip.nvk"));
        const long before = Nvx_GetNumObjects(Comp("ShellWiz"), 0, 0);
        EXPECT_EQ(0, NorvikStandIn_LoadText(c.text, "bad.nvk")) << c.text;
        EXPECT_EQ(0, std::string(NorvikStandIn_LastError()).rfind(c.error, 0))
            << "got: " << NorvikStandIn_LastError() << "\nwanted: " << c.error;
        EXPECT_EQ(before, Nvx_GetNumObjects(Comp("ShellWiz"), 0, 0));
        EXPECT_EQ(2, NorvikStandIn_CallCount("Nvx_GetNumObjects"));  // the records are kept too
    }
}

TEST(NorvikFixture, AnErrorInAnIncludedFileNamesThatFile) {
    const std::string text = "INCLUDE \"tests/bad-include.nvk\"\n";
    EXPECT_EQ(0, NorvikStandIn_LoadText(text.c_str(), (std::string(TEST_SOURCE_DIR) + "/../x.nvk").c_str()));
    EXPECT_NE(std::string::npos, std::string(NorvikStandIn_LastError()).find("bad-include.nvk:3: "))
        << NorvikStandIn_LastError();
}

}  // namespace
