// Bad fixture input: an error naming the file and line, the building held
// before unchanged.
#include <climits>

#include "outside/norvik/tests/NorvikTest.h"
#include "platform/testing/TestSupport.h"

using namespace norvik_test;

namespace {

// Each row starts from a freshly loaded good building and then tries one bad text. The load must
// return 0 with the expected error, and two further checks show that the refused text replaced
// neither the objects nor the call records.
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
        // What never ends, or is no file, is not read.
        {"INCLUDE \"/dev/zero\"\n", "bad.nvk:1: cannot read /dev/zero"},
        {"INCLUDE \"/tmp\"\n", "bad.nvk:1: cannot read /tmp"},
        {"OBJECT ShellWiz \"A\"\n  POLYGON 0 0 ML 0 0 3  0 0 1 0 1 1\n",
         "bad.nvk:2: POLYGON ML needs a space height above 0"},
        {"OBJECT ShellWiz \"A\"\n  POLYGON 0 0 ML 0 20  0 0 1 0 1 1\n", "bad.nvk:2: POLYGON <column>"},
        {"OBJECT ShellWiz \"A\"\n  POLYGON 0 0 PLENUMS 1  0 0 1 0 1 1\n", "bad.nvk:2: POLYGON <column>"},
    };
    for (const auto& c : cases) {
        // Reloading for each row also restarts the call records. Without that the count checked at
        // the end of the loop would grow by two with every row.
        Load(TestFile("roundtrip.nvk"));
        const long before = Nvx_GetNumObjects(Comp("ShellWiz"), 0, 0);
        // The second argument is the name the error gives for the text, which is why every
        // expected message begins with bad.nvk.
        EXPECT_EQ(0, NorvikStandIn_LoadText(c.text, "bad.nvk")) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "begins with" test. A message with something in front of the file name fails.
        EXPECT_EQ(0, std::string(NorvikStandIn_LastError()).rfind(c.error, 0))
            << "got: " << NorvikStandIn_LastError() << "\nwanted: " << c.error;
        EXPECT_EQ(before, Nvx_GetNumObjects(Comp("ShellWiz"), 0, 0));
        // The two calls are the ones made in this loop, before and after the bad load. A refused
        // load that cleared the records would leave 1 here, so this check must stay after both
        // calls.
        EXPECT_EQ(2, NorvikStandIn_CallCount("Nvx_GetNumObjects"));  // the records are kept too
    }
}

// Fixtures are short: a file past 4 MiB, or includes that together read past
// 16 MiB (a file that includes itself), are refused without growing further.
TEST(NorvikFixture, LongFixturesAndIncludesThatMultiplyAreRefused) {
    testing_support::TempDir dir;
    // One line is 2 + 1000 + 1 = 1003 bytes. It serves as padding that adds size without adding
    // objects.
    const std::string comment = "; " + std::string(1000, 'x') + "\n";
    // The loop stops at the first size above 4194304 bytes: 4182 lines make 4194546, only 242
    // bytes past the limit, so the refusal is tested close to its edge.
    std::string big;
    while (big.size() <= (std::size_t(4) << 20)) big += comment;
    testing_support::WriteFile(dir / "big.nvk", big);
    EXPECT_EQ(0, NorvikStandIn_Load((dir / "big.nvk").c_str()));
    EXPECT_NE(std::string::npos, std::string(NorvikStandIn_LastError()).find("longer than a fixture can be"))
        << NorvikStandIn_LastError();

    // Each copy is a little over 3 MiB, below the limit for a single file, so only the running
    // total can refuse it. Five readings come to about 15 MiB and the sixth passes 16 MiB. Without
    // that total, a file that includes itself twice would never finish loading.
    std::string twice = "INCLUDE \"twice.nvk\"\nINCLUDE \"twice.nvk\"\n";
    while (twice.size() < (std::size_t(3) << 20)) twice += comment;
    testing_support::WriteFile(dir / "twice.nvk", twice);
    EXPECT_EQ(0, NorvikStandIn_Load((dir / "twice.nvk").c_str()));
    EXPECT_NE(std::string::npos, std::string(NorvikStandIn_LastError()).find("longer than a fixture can be"))
        << NorvikStandIn_LastError();
}

// A float value read as a whole number is rounded within long's range:
// beyond it the cast would be undefined.
TEST(NorvikFixture, FloatsBeyondLongRangeReadAsTheNearestWholeNumber) {
    // The rows lie on both sides of the range of a 64-bit long, which the 1e18 row needs. 9.3e18
    // is just above LONG_MAX, about 9.22e18, and must be held at it. -2.9 gives -3, where a plain
    // cast would give -2. 1e18 is exact in a double but not in a 32-bit float, so the value may
    // not pass through one on its way.
    const struct {
        const char* value;
        long expected;
    } cases[] = {{"1e19", LONG_MAX}, {"9.3e18", LONG_MAX}, {"-1e300", LONG_MIN}, {"-2.9", -3}, {"1e18", 1000000000000000000L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(1, NorvikStandIn_LoadText((std::string("OBJECT ShellWiz \"A\"\n  FlrToFlr = ") + c.value + "\n").c_str(),
                                            "floats.nvk"))
            << NorvikStandIn_LastError();
        // No row expects 0, so a call that returns 1 without writing a value is still caught.
        long i = 0;
        // Despite its name the call reads the property of the building and stores it in i.
        EXPECT_EQ(1, Nvx_SetDataInteger(Id("ShellWiz", "FlrToFlr"), i, 0, -1, -1, 0, 0));
        EXPECT_EQ(c.expected, i);
    }
}

// A shell's floor area stated two ways that disagree: the later statement is
// refused with its line, naming the line of the other; statements that agree
// load.
TEST(NorvikFixture, AShellsFootprintStatedTwoWaysMustAgree) {
    const std::string shell = "OBJECT ShellWiz \"A\"\n";
    // The floor area follows from the sides: 150 by 100 is 15000, which contradicts a CalcArea of
    // 12000. The sides may come from ZONING RECT or from X and Y, and the order of the statements
    // decides only which one is refused. A value marked with ! is compared like any other, and the
    // message leaves the mark out. In the last row the polygon's 40 by 30 gives the 1200 of
    // CalcArea, so X and Y are not held against it.
    const struct {
        std::string text;
        const char* error;  // empty: it loads
    } cases[] = {
        {shell + "  ZONING RECT 150 100 15\n  X = 140\n",
         "bad.nvk:3: ZONING RECT 150 100 15 contradicts X = 140, stated at bad.nvk:2"},
        {shell + "  Y = 90\n  ZONING RECT 150 100 15\n",
         "bad.nvk:3: ZONING RECT 150 100 15 contradicts Y = 90, stated at bad.nvk:2"},
        {shell + "  PerimDepth = 12 !\n  ZONING RECT 150 100 15\n",
         "bad.nvk:3: ZONING RECT 150 100 15 contradicts PerimDepth = 12, stated at bad.nvk:2"},
        {shell + "  ZONING RECT 150 100 15\n  CalcArea = 12000\n",
         "bad.nvk:3: ZONING RECT 150 100 15 contradicts CalcArea = 12000, the floor area 15000, stated at bad.nvk:2"},
        {shell + "  X = 150\n  Y = 100\n  CalcArea = 12000\n",
         "bad.nvk:4: CalcArea = 12000 contradicts X = 150 and Y = 100, the floor area 15000, stated at bad.nvk:2"},
        {shell + "  X = 150 !\n  Y = 100 !\n  PerimDepth = 15\n  CalcArea = 15000\n  ZONING RECT 150 100 15\n", ""},
        // Zoned by polygons, the shell's X and Y do not lay out its spaces.
        {shell + "  X = 150\n  Y = 100\n  CalcArea = 1200\n  POLYGON -1 0  0 0 40 0 40 30 0 30\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int loaded = NorvikStandIn_LoadText(c.text.c_str(), "bad.nvk");
        // An empty error string means that the text must load, so the first character alone
        // decides between 0 and 1.
        EXPECT_EQ(loaded, *c.error ? 0 : 1);
        if (*c.error) {
            // The whole message is compared here, not just its start, because the second location
            // comes at its end.
            EXPECT_EQ(std::string(NorvikStandIn_LastError()), c.error);
        }
    }
}

TEST(NorvikFixture, AnErrorInAnIncludedFileNamesThatFile) {
    const std::string text = "INCLUDE \"tests/bad-include.nvk\"\n";
    // The name given to the text also sets the folder its includes start from. With x.nvk placed
    // one level above the test sources, tests/bad-include.nvk is looked up from there.
    EXPECT_EQ(0, NorvikStandIn_LoadText(text.c_str(), (std::string(TEST_SOURCE_DIR) + "/../x.nvk").c_str()));
    // The message is searched rather than compared from its start, so the folder in front of the
    // file name does not matter.
    EXPECT_NE(std::string::npos, std::string(NorvikStandIn_LastError()).find("bad-include.nvk:3: "))
        << NorvikStandIn_LastError();
}

}  // namespace
