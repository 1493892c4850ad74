/*
 * Loads whole shells from database text through InitShellInfoArray and checks the resulting
 * records, messages and shell count. Shell() writes a complete ShellWiz object that the tests
 * alter by one line at a time, and LoadShells puts the building object in front, connects the
 * naming and runs the load. The global allocation operators are replaced so that one test can make
 * the building of a shell record fail. The last tests cover walls shared by two shells and the
 * reference building.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

// Allocations of one size can be made to fail, so that a shell record cannot
// be built.
namespace {
// Size of the allocation to refuse; it has no effect while the failure count is 0.
std::atomic<std::size_t> failSize{0};
// How many more allocations of that size fail. It starts at 0, so the replaced operators behave
// normally until a test sets it.
std::atomic<int> failures{0};
}  // namespace

void* operator new(std::size_t size) {
    if (size == failSize.load() && failures.load() > 0) {
        // Counts down before throwing, so with a count of 1 a later allocation of the same size
        // succeeds and loading can go on with the next shell.
        --failures;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, but operator new must return a usable pointer for size 0, so at
    // least one byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form is replaced, so that no allocation made by a form left to the
// runtime (a sanitizer's own, say) is freed by these.
void* operator new[](std::size_t size) { return ::operator new(size); }
// Goes through the throwing form so that the forced failures apply here too. The exception has to
// be caught, because one leaving a noexcept function ends the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// The replacement pair is malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// A shell with every required property, one zone group and a roof zone.
std::string Shell(const std::string& name, const std::string& extra = "", const std::string& children = "") {
    // The extra lines go in before the first CHILD, where they still belong to the shell itself.
    // The children text follows "Main Roof", so a roof zone added there is the second one. "Empty"
    // takes zone group index 0 on purpose, which makes the group with area index 1.
    return "OBJECT ShellWiz \"" + name + R"("
  Name = ")" + name + R"("
  BldgAzimuth = 15.0
  ZoneGroupsOK = 1
  Daylighting = 0
  FlrsAboveGrade = 3.0
  FlrsBelowGrade = 1.0
  FlrToFlr = 13.0
  PlenumHeight = 4.0
  SupplyPlenumHt = 0.0
  ZoneHasSupPlenum[201] = 1
  PlnmFlrInsLayer = 2
  CalcArea = 5000.0
  CalcBldgArea[0] = 20000.0 20000.0
  PerimInfil = 0.038
  CoreInfil = 0.02
  HasAttic = 0
  AtticHeight = 0.0
  PerimInfMethod = 1
  CoreInfMethod = 1
  GrndFlrExposure = 1
  ModelCrawlSpaces = 1
  CrawlSpaceCons[0] = "Crawl Wall" "Crawl Floor"
  IntFlrPTSlabHt = 0.0
  GrndFlrPTSlabHt = 0.0
  MinResVentArea = 0.0
  MinResVentFrac = 0.0
  ResVentACH = 0.0
  ShellMult = 1.0
  InfilOption = 0
  InfilSchedOption = 0
  AtticDesCoolTemp = 95.0
  AtticDesHeatTemp = 65.0
  ZoneNamingScheme = 0
  UseFloorMults = 1
  AllowFloorMults = 1
  NumZones = 5
  ZoneIsPerim[0] = 1 1 1 1 0
  OverhangDepth[0] = 1.0 0.0 0.0 0.0 0.0
  WindowFinDepth[0] = 0.0 0.0 0.0 0.0 0.5
  OverhangOption = 0
  WindowFinOption = 0
  WindowOverDist = 0.5
  WindowFinDist = 0.0
  OverhangPresent[0] = 1 0 0
  FinsPresent[0] = 0 0 1
  VexlWinShadeType[0] = 1 5 -1
  VexlWinShadeSch[0] = "Blinds"
  DiagLink = 7:"Diagram 7"
  ZONING RECT 100.0 50.0 15.0
)" + extra + R"(  CHILD ZnGrpWiz "Empty"
    TotalArea = 0.0
  CHILD ZnGrpWiz "Offices"
    TotalArea = 20000.0
  CHILD RoofZone "Main Roof"
    ROOF 0 0 100 50 30 40
)" + children;
}

class ShellLoading : public EnvelopeBuilding {
protected:
    // Returns the number of shells loaded. The naming is connected before the load, since
    // component names are built during it, and the messages are cleared so that a test can load
    // several texts in turn into the same array.
    int LoadShells(const std::string& fixture, long wizardType = 1) {
        Load("OBJECT MainWiz \"Building\"\n" + fixture);
        shells.UseNaming(context.naming);
        messages.clear();
        return shells.InitShellInfoArray(1, messages, wizardType);
    }
    // Ends forced failures first, so a test that stopped early does not make the base class or the
    // next test fail to allocate.
    void TearDown() override {
        failures = 0;
        EnvelopeBuilding::TearDown();
    }

    CVexlShellInfoArray shells;
};

// The affixes "Ab" and "-C" add up to 4 characters, the longest sum that gives no warning, so the
// messages stay empty.
TEST_F(ShellLoading, OneShellWithEverythingItHolds) {
    ASSERT_EQ(LoadShells(Shell("Office", "  NamePrefix = \"Ab\"\n  NameSuffix = \"-C\"\n  T24SepRoofConsReq = 0.6\n")), 1)
        << messages;
    EXPECT_EQ(messages, "");
    CVexlShellInfo& s = *shells.GetShell(0);
    EXPECT_EQ(s.m_iObjectIndex, 0);
    EXPECT_EQ(s.m_sName, "Office");
    EXPECT_FLOAT_EQ(s.m_fBldgAzimuth, 15.0f);
    EXPECT_EQ(s.m_iZoneHasSupPlenum, 1);
    EXPECT_EQ(s.m_iPlnmFlrInsLayer, 2);
    // The value is kept twice, as a number and as its text.
    EXPECT_EQ(s.m_sPlnmFlrInsLayer, "2");
    EXPECT_FLOAT_EQ(s.m_fBldgArea, 20000.0f);
    EXPECT_FLOAT_EQ(s.m_fTotalFloorArea, 20000.0f);
    EXPECT_EQ(s.m_iHasExposedRoof, 0);
    // 0.6 sets the flag; 0.5, in the roof zone test below, does not.
    EXPECT_EQ(s.m_iSepRoofCons, 1);
    EXPECT_FLOAT_EQ(s.m_fAtticDesCoolTemp, 95.0f);
    EXPECT_EQ(s.m_iPrcBTULoadType, 2);  // not given
    // The link is given as a number and a text, and the text is what is kept.
    EXPECT_EQ(s.m_sDiagLink, "Diagram 7");
    // Floors: bottom below grade, ground, middle, top; the codes are named.
    ASSERT_EQ(s.m_Floors.GetSize(), 4);
    // One floor below grade changes the wording: the middle floor is "Above-Grade Flr" here, but
    // "Mid Flr" in a building of three floors that are all above grade.
    EXPECT_EQ(s.m_Floors.GetAt(2)->m_sDescription, "Above-Grade Flr");
    // The zone group with area only, by object index.
    ASSERT_EQ(s.m_iaZoneGroups.m_nSize, 1);
    EXPECT_EQ(s.m_iaZoneGroups.m_pData[0], 1);
    EXPECT_EQ(shells.GetShellByChildZoneGroupIdx(1), &s);
    // "Empty" has no area and is left out of the shell's list, so its index leads to no shell.
    EXPECT_EQ(shells.GetShellByChildZoneGroupIdx(0), nullptr);
    // Zoning: the footprint and five spaces.
    EXPECT_EQ(s.m_Spaces.size(), 6u);
    EXPECT_EQ(s.m_ShiftedSpaces.size(), 6u);
    EXPECT_EQ(s.m_iZonesPerFloor, 5);
    const int perimeter[] = {1, 1, 1, 1, 0, 0};
    // Index -1 is outside the zones and must give 0. Index 5 is one past the five zones and gives
    // 0 as well.
    for (int z = -1; z < 6; ++z) EXPECT_EQ(s.IsPerimeterZone(z), z < 0 ? 0 : perimeter[z]) << z;
    // Only two crawl-space constructions: crawl spaces are not modelled.
    EXPECT_EQ(s.m_iModelCrawlSpaces, 0);
    // Switching crawl spaces off does not clear the constructions that were read.
    EXPECT_EQ(s.m_sCrawlSpaceCons[1], "Crawl Floor");
    // Names with the shell's affixes.
    EXPECT_EQ(s.m_sWinGlassTypeNames[2], "AbWindow Type #3 GT-C");
    EXPECT_EQ(s.m_sDoorGlassTypeNames[0], "AbDoor Type #1 GT-C");
    // One sum covers a window, a door and the skylight flag: 3 when each is 1.
    EXPECT_EQ(s.m_iWinGlassTypeOK[0] + s.m_iDoorGlassTypeOK[2] + s.m_iSkyGlassTypeOK, 3);
    EXPECT_EQ(s.m_sMaterialNames[0], "AbEWall R-val Material-C");
    EXPECT_EQ(s.m_sLayersNames[13], "AbSPlFl Cons Layers-C");
    EXPECT_EQ(s.m_sConsNames[9], "AbGFSHL Construction-C");
    // Window settings.
    EXPECT_FLOAT_EQ(s.m_fOverhangDepth[0], 1.0f);
    EXPECT_FLOAT_EQ(s.m_fFinDepth[4], 0.5f);
    EXPECT_EQ(s.m_iFinsPresent[2], 1);
    EXPECT_EQ(s.m_sWinShadeSch[0], "Blinds");
    // Type 1 has a keyword. Both 5 and -1 give an empty string, so an unknown type is not an
    // error.
    EXPECT_EQ(s.m_sWinShadeType[0], "MOVABLE-INTERIOR");
    EXPECT_EQ(s.m_sWinShadeType[1], "");  // 5
    EXPECT_EQ(s.m_sWinShadeType[2], "");  // -1
    // The roof zone, named and filled by the database.
    ASSERT_EQ(s.m_RoofZones.size(), 1u);
    // The name is built from the position among the roof zones and the affixes; the database name
    // "Main Roof" is not used.
    EXPECT_EQ(s.m_RoofZones[0]->Name(), "AbRoof Space 1-C");
    EXPECT_GT(s.m_dRoofTotal, 0.0);
    // Nothing is written back by loading.
    EXPECT_STREQ(NorvikStandIn_WriteBacks(), "");
}

// Changes one thing at a time in a valid shell. Missing required properties, zone groups without
// area, wrong zone counts and failed zoning give no shell, while long affixes, missing window
// settings and a bad floor height are reported and the shell is kept.
TEST_F(ShellLoading, FailuresAndWarnings) {
    struct Case {
        const char* what;
        std::string fixture;
        // Serves as both the return value and the number of shells left in the array.
        int result;
        const char* message;  // the messages, in full
    };
    // Removes a line together with its line break, hence the extra character. The text must be the
    // whole line with its indent.
    auto without = [](const std::string& text, const std::string& line) {
        std::string out = text;
        const auto at = out.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        out.erase(at, line.size() + 1);
        return out;
    };
    auto with = [](const std::string& text, const std::string& line, const std::string& replacement) {
        std::string out = text;
        const auto at = out.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        out.replace(at, line.size(), replacement);
        return out;
    };
    const std::string shell = Shell("S");
    // Stands once before the first message; the messages after it are joined by a line break and
    // an indent.
    const std::string heading = "Messages from conversion of Wizard Inputs to Vexl:";
    // A missing perimeter flag fails with no message at all, so callers cannot rely on the text to
    // detect failure. The zone count has to equal the five polygons made by the zoning: 3 is
    // refused as well as 100000. Affixes of 2 + 3 characters pass the limit of 4, while 2 + 2 do
    // not. A missing FinsPresent line gives three messages, one for each of its three flags.
    const std::vector<Case> cases = {
        {"ZoneGroupsOK 0", with(shell, "ZoneGroupsOK = 1", "ZoneGroupsOK = 0"), 0,
         "Error retrieving ShellWiz properties.\r\n                       ShellWiz object 'S' has ZoneGroupsOK = 0."},
        {"the last required property missing", without(shell, "  ZoneNamingScheme = 0"), 0,
         "Error retrieving ShellWiz properties.\r\n                       ShellWiz object 'S' has no value for "
         "ZoneNamingScheme."},
        {"the plenum flag missing", without(shell, "  ZoneHasSupPlenum[201] = 1"), 0,
         "Error retrieving ShellWiz properties.\r\n                       ShellWiz object 'S' has no value for "
         "ZoneHasSupPlenum[201]."},
        {"zone groups without area", with(shell, "TotalArea = 20000.0", "TotalArea = 0.0"), 0,
         "ShellWiz has no valid ZnGrpWiz children."},
        {"NumZones 0", with(shell, "NumZones = 5", "NumZones = 0"), 0, "Invalid number of zones per floor."},
        {"NumZones missing", without(shell, "  NumZones = 5"), 0, "Invalid number of zones per floor."},
        {"a perimeter flag missing", with(shell, "ZoneIsPerim[0] = 1 1 1 1 0", "ZoneIsPerim[0] = 1 1 1 1"), 0, ""},
        // The zoning made five zone polygons: another count would name
        // spaces that are never written.
        {"more zones than flags the database holds", with(shell, "NumZones = 5", "NumZones = 100000"), 0,
         "Invalid number of zones per floor."},
        {"fewer zones than the zoning made", with(shell, "NumZones = 5", "NumZones = 3"), 0,
         "Invalid number of zones per floor."},
        {"zoning fails", shell + "FAIL Nvx_PerformZoning\n", 0, "Wizard Zoning Failed!"},
        {"shifting fails", shell + "FAIL Nvx_ShiftSpacePolygons\n", 0, "Wizard Space Polygon Shifting Failed!"},
        {"affixes of 5 characters", with(shell, "  BldgAzimuth", "  NamePrefix = \"Ab\"\n  NameSuffix = \"Cde\"\n  BldgAzimuth"),
         1,
         "Warning:  The sum of the lengths of the shell component name prefix and\r\n                       suffix "
         "strings exceeds 4 characters.  This may cause some component names\r\n                       to exceed "
         "their maximum length of 32 characters."},
        {"affixes of 4 characters", with(shell, "  BldgAzimuth", "  NamePrefix = \"Ab\"\n  NameSuffix = \"Cd\"\n  BldgAzimuth"),
         1, ""},
        {"window settings missing", without(without(shell, "  WindowOverDist = 0.5"), "  FinsPresent[0] = 0 0 1"), 1,
         "Error Loading Window Overhang/Fin Distances!\r\n                       Error Loading Window Overhang/Fin "
         "Present flags!\r\n                       Error Loading Window Overhang/Fin Present flags!\r\n          "
         "             Error Loading Window Overhang/Fin Present flags!"},
        {"a floor-to-floor height of 0", with(shell, "FlrToFlr = 13.0", "FlrToFlr = 0.0"), 1,
         "Invalid floor-to-floor height."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadShells(c.fixture), c.result);
        EXPECT_EQ(shells.NumShells(), c.result);
        // Where no message is expected the heading must be absent too.
        EXPECT_EQ(messages, *c.message ? heading + "\r\n                       " + c.message : "");
    }
}

// Crawl spaces are on above 0 for every writer: a negative value is off, a
// large one on, read once here.
TEST_F(ShellLoading, CrawlSpacesAreOnOnlyAboveZero) {
    const std::string shell = Shell("S");
    for (const auto& [value, on] : std::vector<std::pair<std::string, int>>{{"-1", 0}, {"-2147483648", 0}, {"0", 0}}) {
        SCOPED_TRACE(value);
        std::string text = shell;
        // 20 is the length of the text being replaced, "ModelCrawlSpaces = 1".
        text.replace(text.find("ModelCrawlSpaces = 1"), 20, "ModelCrawlSpaces = " + value);
        ASSERT_EQ(LoadShells(text), 1);
        EXPECT_EQ(shells.GetShell(0)->m_iModelCrawlSpaces, on);
    }
}

// The second roof zone has no geometry. It is reported and kept without surfaces, and the shell
// still loads. Dropping it would shift the position, and so the number in the name, of roof zones
// after it.
TEST_F(ShellLoading, RoofZonesAreKeptInChildOrderEvenWhenOneFails) {
    ASSERT_EQ(LoadShells(Shell("S", "  T24SepRoofConsReq = 0.5\n", "  CHILD RoofZone \"No Geometry\"\n")), 1);
    const CVexlShellInfo& s = *shells.GetShell(0);
    EXPECT_EQ(s.m_iSepRoofCons, 0);
    ASSERT_EQ(s.m_RoofZones.size(), 2u);
    EXPECT_EQ(s.m_RoofZones[0]->Name(), "Roof Space 1");
    EXPECT_EQ(s.m_RoofZones[1]->Name(), "Roof Space 2");
    EXPECT_EQ(s.m_RoofZones[1]->NumSurfaces(), 0);
    EXPECT_NE(messages.find("Error Loading RoofZone Information!"), std::string::npos);
}

TEST_F(ShellLoading, ShellsOfTheBuilding) {
    const std::string two = Shell("First") + Shell("Second");
    // Wizard type 0 accepts a single shell, so two are refused with a message instead of loading
    // the first.
    EXPECT_EQ(LoadShells(two, 0), 0);
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:\r\n                       Schematic Design "
                        "wizard projects can only have one ShellWiz component.");
    EXPECT_EQ(LoadShells(two, 1), 2);
    EXPECT_EQ(shells.GetShell(1)->m_sName, "Second");
    EXPECT_EQ(shells.GetShell(1)->m_iObjectIndex, 1);
    // Indexes on either side of the valid range give null, so callers can probe without checking
    // the count.
    EXPECT_EQ(shells.GetShell(-1), nullptr);
    EXPECT_EQ(shells.GetShell(shells.NumShells()), nullptr);

    // One shell that cannot load discards the others.
    std::string broken = Shell("Second");
    // 18 characters are the whole ShellMult line with its indent and line break. Without this
    // required property the second shell fails, and the valid first shell is dropped with it.
    broken.erase(broken.find("  ShellMult = 1.0\n"), 18);
    EXPECT_EQ(LoadShells(Shell("First") + broken, 1), 0);
    EXPECT_EQ(shells.NumShells(), 0);
    EXPECT_NE(messages.find("Error retrieving ShellWiz properties."), std::string::npos);

    // A building without shells returns 0 like a failure; the empty messages tell the two apart
    // here.
    EXPECT_EQ(LoadShells("", 1), 0);
    EXPECT_EQ(messages, "");
}

// Unlike a shell with bad data, one that cannot be allocated is skipped and the rest are kept. The
// array has no gap: "Second" moves to index 0, while its prefix "S2 " still follows its object
// number, so array index and object index differ.
TEST_F(ShellLoading, AShellThatCannotBeBuiltIsReported) {
    const std::string two = Shell("First") + Shell("Second");
    // Set after the texts are built, just before loading, so that the first shell record is the
    // allocation that fails.
    failSize = sizeof(CVexlShellInfo);
    failures = 1;
    EXPECT_EQ(LoadShells(two, 1), 1);
    // Shows that the forced failure was used up, and that the result of 1 does not come from
    // something else.
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(shells.GetShell(0)->m_sName, "Second");
    // The second object keeps the prefix of a second shell.
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:\r\n                       Error loading "
                        "ShellWiz object #1.\r\n                       Warning:  Shell 'Second' has no component name "
                        "prefix or suffix; its component names take the prefix 'S2 '.");
}

// The shells name each other: edge 1 of "Office" and edge 3 of "Warehouse", both 50 long. "Office"
// refers to a shell that comes later in the text, so the construction can be settled only when
// both are known. The two sides must end up with the same one.
TEST_F(ShellLoading, AdjacentShellWallsGetTheirConstruction) {
    const std::string footprint = R"(  NumFloorVertices = 4
  FloorVertX[0] = 0.0 100.0 100.0 0.0
  FloorVertY[0] = 0.0 0.0 50.0 50.0
)";
    const std::string wall = R"(  CHILD AdjWall "East"
    WallIdx = 1
    AdjShell = @ShellWiz:"Warehouse"
    AdjWallIdx = 3
    Left = 0.0
    Right = 50.0
    Bottom = 0.0
    Top = 13.0
)";
    const std::string back = R"(  CHILD AdjWall "West"
    WallIdx = 3
    AdjShell = @ShellWiz:"Office"
    AdjWallIdx = 1
    Left = 0.0
    Right = 50.0
    Bottom = 0.0
    Top = 13.0
)";
    ASSERT_EQ(LoadShells(Shell("Office", footprint + "  AdjShellWallCons = \"X\"\n", wall) +
                             Shell("Warehouse", footprint + "  AdjShellWallCons = \"Party Wall\"\n", back),
                         1),
              2)
        << messages;
    for (int i = 0; i < 2; ++i) {
        const CVexlShellFloor* ground = shells.GetShell(i)->m_Floors.FindFloor(kFloorGround);
        ASSERT_NE(ground, nullptr);
        // "Party Wall" comes from "Warehouse"; the "X" given by "Office" is used on neither side.
        EXPECT_EQ(ground->AdjacentWallCons(i == 0 ? 1 : 3), "Party Wall") << i;
        // Edge 0 touches no other shell, so its construction is empty and not the single space
        // left by BuildFloors.
        EXPECT_EQ(ground->AdjacentWallCons(0), "") << i;
        // The floors above are not next to the other shell.
        EXPECT_EQ(shells.GetShell(i)->m_Floors.FindFloor(kFloorTop)->AdjacentWallCons(1), "") << i;
    }
}

}  // namespace

namespace {

// The database's reference building loads as one shell of two floors.
TEST_F(ShellLoading, TheReferenceBuilding) {
    // Reads the building from a file instead of through LoadShells, so the database IDs are set up
    // here before the shells are loaded.
    ASSERT_EQ(NorvikStandIn_Load(TEST_SOURCE_DIR "/../../../outside/norvik/fixtures/reference.nvk"), 1)
        << NorvikStandIn_LastError();
    std::string message;
    ASSERT_EQ(EnsureNorvikDatabaseIDs(message), 1) << message;
    ASSERT_EQ(shells.InitShellInfoArray(1, messages, 1), 1) << messages;
    EXPECT_EQ(messages, "");
    CVexlShellInfo& s = *shells.GetShell(0);
    EXPECT_EQ(s.m_sName, "Office Shell");
    ASSERT_EQ(s.m_Floors.GetSize(), 2);
    EXPECT_EQ(s.m_Floors.GetAt(0)->m_sCode, "G");
    EXPECT_EQ(s.m_Floors.GetAt(1)->m_sDescription, "Top Flr");
    EXPECT_EQ(s.m_iZonesPerFloor, 5);
    // The footprint plus the five zones of a floor.
    EXPECT_EQ(s.m_Spaces.size(), 6u);
    EXPECT_EQ(s.m_iaZoneGroups.m_nSize, 1);
}

}  // namespace
