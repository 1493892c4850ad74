/*
 * Tests how a building's height, floor counts and adjacent walls become floor records, and the
 * helpers for floor codes, floor levels and shared walls. The table-driven test loads a footprint,
 * calls BuildFloors on a fresh shell and compares each record's range, elevation, code and wall
 * portions. Further tests cover the indexes stored for a shared wall, and heights and counts that
 * must give no floors. The last ones call the code, level and wall-matching helpers without a
 * database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

// One edge's wall portion on a record: left, right, bottom, top.
struct Portion {
    int edge;
    float left, right, bottom, top;
};

// Values of one record in the order the cases list them. The kinds run upwards through the
// building: 0 bottom below grade, 1 other below grade, 2 ground, 3 middle, 4 top. Floor numbers
// are negative below grade and there is no floor 0, so the first floor below grade is -1 and the
// ground floor is 1.
struct Expected {
    int kind, first, number;
    // Measured from the ground floor's base: with a height of 10, floor -2 starts at -20 and floor
    // 5 at 40.
    float base;
    // Without multipliers this equals the floor number. With them, the floors that share a
    // multiplier count once: for five floors above grade the middle record has 2 and the top floor
    // has 3, not 5. Middle records split off by an adjacent wall all keep 2.
    int representative;
    // Further records with the same base code take a letter counted from the second one: "M",
    // "Mb", "Mc".
    const char* code;
    const char* description;
    std::vector<Portion> portions;  // edges not listed carry nothing (top 0)
};

struct FloorCase {
    const char* what;
    int above, below;
    float height;
    // Sets both the use flag and the allow flag of the shell, so the cases do not cover one
    // without the other.
    bool multipliers;
    std::string footprint;  // ShellWiz lines of the footprint, adjacencies and AdjWall children
    std::vector<Expected> floors;
};

// A square footprint 10 x 10: edge 0 runs (0,0)-(10,0).
const char kSquare[] = R"(  NumFloorVertices = 4
  FloorVertX[0] = 0.0 10.0 10.0 0.0
  FloorVertY[0] = 0.0 0.0 10.0 10.0
)";

class ShellFloors : public EnvelopeBuilding {
protected:
    // Builds the floors of a shell whose ShellWiz lines are given.
    int Build(CVexlShellInfo& shell, const FloorCase& c) {
        // "Other" is loaded first and becomes object 0, which makes the shell under test object 1.
        // The footprint text must come last, because its lines belong to the object opened just
        // before them.
        Load(std::string("OBJECT ShellWiz \"Other\"\nOBJECT ShellWiz \"Shell\"\n") + c.footprint);
        // Object 1 is made active so that the footprint and the walls are read from "Shell" and
        // not from "Other".
        EXPECT_TRUE(Nvx_SetActiveObjectIndex(WizardDatabaseIDs.ShellWiz, 1, 0, 0));
        shell.m_iUseFloorMults = shell.m_iAllowFloorMults = c.multipliers ? 1 : 0;
        return shell.m_Floors.BuildFloors(1, messages, c.above, c.below, c.height, &shell);
    }
};

// With multipliers, equal middle floors merge into one record, and an adjacent portion that ends
// among them splits them. A portion from 0 to 35 on six floors of 10 covers floors 2-3 fully,
// floor 4 for its lower 5 and floor 5 not at all, which gives three middle records. Portions are
// stored relative to the base of the record, so the merged floors 2-3 carry 0 to 20.
TEST_F(ShellFloors, RecordsCodesAndAdjacentPortions) {
    const std::string square = kSquare;
    // The width of an adiabatic portion is wall height * edge length * percent / portion height.
    // For six floors that is 60 * 10 * 0.5 / 35, about 8.57, so a portion starting at 1 ends near
    // 9.57. A result wider than the edge is cut at its end: 20 * 10 * 1.0 / 10 = 20 from 4 ends at
    // 10. An AdjWall child must fit the wall: with a base of 5 and three floors the limit is 35,
    // so "Too tall" at 36 is passed over and "Large" (8 * 15) beats "Small" (2 * 10).
    const std::vector<FloorCase> cases = {
        {"one floor above grade", 1, 0, 10, true, kSquare, {{2, 1, 1, 0, 1, "G", "Ground Flr", {}}}},
        {"2 below, 5 above, multipliers", 5, 2, 10, true, kSquare,
         {{0, -2, 1, -20, -2, "BB", "Bottom Below-Grade Flr", {}},
          {1, -1, 1, -10, -1, "UB", "Upper Below-Grade Flr", {}},
          {2, 1, 1, 0, 1, "G", "Ground Flr", {}},
          {3, 2, 3, 10, 2, "M", "Above-Grade Flrs", {}},
          {4, 5, 1, 40, 3, "T", "Top Abv-Grade Flr", {}}}},
        {"4 above, no multipliers", 4, 0, 10, false, kSquare,
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {}},
          {3, 2, 1, 10, 2, "M", "Floor 2", {}},
          {3, 3, 1, 20, 3, "Mb", "Floor 3", {}},
          {4, 4, 1, 30, 4, "T", "Top Flr", {}}}},
        {"3 below, no multipliers", 0, 3, 10, false, kSquare,
         {{0, -3, 1, -30, -3, "BB", "Bottom Below-Grade Flr", {}},
          {1, -2, 1, -20, -2, "B", "2 Below-Grade Flr", {}},
          {1, -1, 1, -10, -1, "Bb", "1 Below-Grade Flr", {}}}},
        {"3 below, multipliers", 0, 3, 10, true, kSquare,
         {{0, -3, 1, -30, -2, "BB", "Bottom Below-Grade Flr", {}},
          {1, -2, 2, -20, -1, "UB", "Upper Below-Grade Flrs", {}}}},
        {"adiabatic 0-15 on three floors", 3, 0, 10, true,
         (square + "  AdiabaticPercent[0] = 50.0\n  AdiabaticHeight[0] = 15.0\n  AdiabaticX[0] = 0.0\n"),
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {{0, 0, 10, 0, 10}}},
          {3, 2, 1, 10, 2, "M", "Mid Flr", {{0, 0, 10, 0, 5}}},
          {4, 3, 1, 20, 3, "T", "Top Flr", {}}}},
        {"0-35 on six floors with multipliers", 6, 0, 10, true,
         (square + "  AdiabaticPercent[0] = 50.0\n  AdiabaticHeight[0] = 35.0\n  AdiabaticX[0] = 1.0\n"),
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 10}}},
          {3, 2, 2, 10, 2, "M", "Floors 2-3", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 20}}},
          {3, 4, 1, 30, 2, "Mb", "Floor 4", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 5}}},
          {3, 5, 1, 40, 2, "Mc", "Floor 5", {}},
          {4, 6, 1, 50, 3, "T", "Top Flr", {}}}},
        {"the same without multipliers", 6, 0, 10, false,
         (square + "  AdiabaticPercent[0] = 50.0\n  AdiabaticHeight[0] = 35.0\n  AdiabaticX[0] = 1.0\n"),
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 10}}},
          {3, 2, 1, 10, 2, "M", "Floor 2", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 10}}},
          {3, 3, 1, 20, 3, "Mb", "Floor 3", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 10}}},
          {3, 4, 1, 30, 4, "Mc", "Floor 4", {{0, 1, 1 + 60.0f * 10 * 0.5f / 35, 0, 5}}},
          {3, 5, 1, 40, 5, "Md", "Floor 5", {}},
          {4, 6, 1, 50, 6, "T", "Top Flr", {}}}},
        {"a portion wider than the rest of the edge", 2, 0, 10, true,
         (square + "  AdiabaticPercent[0] = 100.0\n  AdiabaticHeight[0] = 10.0\n  AdiabaticX[0] = 4.0\n"),
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {{0, 4, 10, 0, 10}}}, {4, 2, 1, 10, 2, "T", "Top Flr", {}}}},
        {"zero-length edge skipped", 2, 0, 10, true,
         R"(  NumFloorVertices = 5
  FloorVertX[0] = 0.0 10.0 10.004 10.0 0.0
  FloorVertY[0] = 0.0 0.0 0.003 10.0 10.0
  AdiabaticPercent[0] = 0.0 50.0
  AdiabaticHeight[0] = 0.0 10.0
  AdiabaticX[0] = 0.0 0.0
)",
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {}}, {4, 2, 1, 10, 2, "T", "Top Flr", {}}}},
        {"adiabatic above the top: AdjWall children not consulted", 2, 0, 10, true,
         (square + R"(  AdiabaticPercent[0] = 50.0
  AdiabaticHeight[0] = 25.0
  AdiabaticX[0] = 0.0
  CHILD AdjWall "W"
    WallIdx = 0
    AdjShell = @ShellWiz:"Other"
    AdjWallIdx = 2
    Left = 0.0
    Right = 5.0
    Bottom = 0.0
    Top = 10.0
)"),
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {}}, {4, 2, 1, 10, 2, "T", "Top Flr", {}}}},
        {"the largest fitting AdjWall child, above the building's base", 3, 0, 10, true,
         (square + R"(  BldgZ = 5.0
  CHILD AdjWall "Small"
    WallIdx = 1
    AdjShell = @ShellWiz:"Other"
    AdjWallIdx = 7
    Left = 0.0
    Right = 2.0
    Bottom = 5.0
    Top = 15.0
  CHILD AdjWall "Too tall"
    WallIdx = 1
    Left = 0.0
    Right = 10.0
    Bottom = 5.0
    Top = 36.0
  CHILD AdjWall "Large"
    WallIdx = 1
    AdjShell = @ShellWiz:"Other"
    AdjWallIdx = 2
    Left = 1.0
    Right = 9.0
    Bottom = 5.0
    Top = 20.0
  CHILD AdjWall "Other edge"
    WallIdx = 2
    Left = 0.0
    Right = 10.0
    Bottom = 5.0
    Top = 35.0
)"),
         {{2, 1, 1, 0, 1, "G", "Ground Flr", {{1, 1, 9, 0, 10}, {2, 0, 10, 0, 10}}},
          {3, 2, 1, 10, 2, "M", "Mid Flr", {{1, 1, 9, 0, 5}, {2, 0, 10, 0, 10}}},
          {4, 3, 1, 20, 3, "T", "Top Flr", {{2, 0, 10, 0, 10}}}}},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh shell for each case keeps records of an earlier case out of the comparison.
        CVexlShellInfo shell;
        ASSERT_EQ(Build(shell, c), static_cast<int>(c.floors.size()));
        for (std::size_t r = 0; r < c.floors.size(); ++r) {
            SCOPED_TRACE(plat::Format("record %zu", r));
            const Expected& e = c.floors[r];
            const CVexlShellFloor& f = *shell.m_Floors.GetAt(static_cast<int>(r));
            EXPECT_EQ(f.m_iKind, e.kind);
            EXPECT_EQ(f.m_iFirstFloor, e.first);
            EXPECT_EQ(f.m_iNumFloors, e.number);
            // The range is inclusive: two floors starting at -2 end at -2 + 2 - 1 = -1.
            EXPECT_EQ(f.m_iLastFloor, e.first + e.number - 1);
            EXPECT_FLOAT_EQ(f.m_fBaseElevation, e.base);
            EXPECT_EQ(f.m_iRepresentativeFloor, e.representative);
            EXPECT_EQ(f.m_sCode, e.code);
            EXPECT_EQ(f.m_sDescription, e.description);
            int set = 0;
            // Counts the edges that carry a portion, so one on an edge the case does not list also
            // fails, instead of going unnoticed by the loop below.
            for (int edge = 0; edge < f.m_faTop.m_nSize; ++edge) set += f.m_faTop.m_pData[edge] != 0.0f;
            EXPECT_EQ(set, static_cast<int>(e.portions.size()));
            for (const Portion& p : e.portions) {
                ASSERT_LT(p.edge, f.m_faTop.m_nSize);
                EXPECT_FLOAT_EQ(f.m_faLeft.m_pData[p.edge], p.left);
                // The right end comes from a division, so it is compared with a tolerance instead
                // of exactly.
                EXPECT_NEAR(f.m_faRight.m_pData[p.edge], p.right, 1e-4);
                EXPECT_FLOAT_EQ(f.m_faBottom.m_pData[p.edge], p.bottom);
                EXPECT_NEAR(f.m_faTop.m_pData[p.edge], p.top, 1e-4);
                // BuildFloors leaves a single space as the construction of an edge with a portion.
                // It is not the empty string, which stands for an edge without one once the shells
                // are loaded.
                EXPECT_EQ(f.AdjacentWallCons(p.edge), " ");
            }
        }
        // None of these cases may report anything, including those where a portion or an AdjWall
        // child is rejected.
        EXPECT_EQ(messages, "");
    }
}

// A shared wall records both sides: shell 1, wall 1 here and shell 0, wall 3 opposite. An
// adiabatic portion has no other side, so its shell indexes stay at -1, and an edge without a
// portion has kind 0.
TEST_F(ShellFloors, AdjacencyKindsAndShellIndexes) {
    CVexlShellInfo shell;
    const FloorCase c{"", 1, 0, 10, true,
                      R"(  NumFloorVertices = 4
  FloorVertX[0] = 0.0 10.0 10.0 0.0
  FloorVertY[0] = 0.0 0.0 10.0 10.0
  AdiabaticPercent[0] = 0.0 0.0 0.0 20.0
  AdiabaticHeight[0] = 0.0 0.0 0.0 10.0
  AdiabaticX[0] = 0.0 0.0 0.0 2.0
  CHILD AdjWall "Shared"
    WallIdx = 1
    AdjShell = @ShellWiz:"Other"
    AdjWallIdx = 3
    Left = 0.0
    Right = 10.0
    Bottom = 0.0
    Top = 10.0
)",
                      {}};
    ASSERT_EQ(Build(shell, c), 1);
    const CVexlShellFloor& f = *shell.m_Floors.GetAt(0);
    ASSERT_EQ(f.m_iaAdjacencyKind.m_nSize, 4);
    EXPECT_EQ(f.m_iaAdjacencyKind.m_pData[1], kAdjacencyWall);
    EXPECT_EQ(f.m_iaShellIndex.m_pData[1], 1);
    EXPECT_EQ(f.m_iaWallIndex.m_pData[1], 1);
    EXPECT_EQ(f.m_iaAdjShellIndex.m_pData[1], 0);
    EXPECT_EQ(f.m_iaAdjWallIndex.m_pData[1], 3);
    EXPECT_EQ(f.m_iaAdjacencyKind.m_pData[3], kAdjacencyAdiabatic);
    EXPECT_EQ(f.m_iaShellIndex.m_pData[3], -1);
    EXPECT_EQ(f.m_iaAdjShellIndex.m_pData[3], -1);
    EXPECT_FLOAT_EQ(f.m_faLeft.m_pData[3], 2.0f);
    EXPECT_FLOAT_EQ(f.m_faRight.m_pData[3], 4.0f);  // 10 x 10 x 20% / 10
    EXPECT_EQ(f.m_iaAdjacencyKind.m_pData[0], 0);
    EXPECT_EQ(shell.m_Floors.FindFloor(kFloorGround), &f);
    // A building of one floor has a ground record and no top record, so callers looking for the
    // top floor must handle null.
    EXPECT_EQ(shell.m_Floors.FindFloor(kFloorTop), nullptr);
}

// A height or a count that cannot be turned into levels is reported and returns 0 with no partial
// records left behind.
TEST_F(ShellFloors, HeightsThatGiveNoLevelsBuildNoFloors) {
    // NaN compares false with every number, so a check for "height <= 0" alone would let it
    // through.
    for (float height : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN()}) {
        CVexlShellInfo shell;
        messages.clear();
        EXPECT_EQ(Build(shell, {"", 3, 1, height, true, kSquare, {}}), 0);
        EXPECT_EQ(shell.m_Floors.GetSize(), 0);
        EXPECT_NE(messages.find("Invalid floor-to-floor height."), std::string::npos) << height;
    }
    CVexlShellInfo shell;
    messages.clear();
    // Without multipliers each floor would need a record of its own. A count this large is refused
    // with a message different from the one for heights.
    EXPECT_EQ(Build(shell, {"", 100000, 0, 10, false, kSquare, {}}), 0);
    EXPECT_NE(messages.find("Invalid number of floors."), std::string::npos);
}

// Codes use one character for 1 to 60: 26 small letters, then the 10 digits up to 36, then the 24
// capitals from C to Z. From 61 on they are pairs of the 25 letters b to z, so 61 is "bb", 86 is
// "cb" and the last is 60 + 25 * 25 = 685, "zz". Beyond that, and at 0, the result is empty.
TEST(FloorCodes, LettersOfTheCounter) {
    const std::pair<int, const char*> cases[] = {{1, "a"},   {26, "z"},  {27, "0"},  {36, "9"},  {37, "C"}, {60, "Z"},
                                                 {61, "bb"}, {85, "bz"}, {86, "cb"}, {685, "zz"}, {686, ""}, {0, ""}};
    for (const auto& [counter, letters] : cases) EXPECT_EQ(FloorCodeLetters(counter), letters) << counter;
}

// The level is the highest floor that lies wholly below the elevation. With a height of 10, both
// 10 and 15 give floor 1, while 5 gives -1 because floor 1 is not yet complete. The flag tells
// whether the elevation falls on a floor line, with a small tolerance: 20.004 still counts as 20.
TEST(FloorCodes, LevelsOfElevations) {
    struct Case {
        float elevation;
        int level;
        bool boundary;
    };
    const Case cases[] = {{15, 1, false}, {10, 1, true}, {0, -1, true}, {5, -1, false},
                          {-5, -2, false}, {-10, -2, true}, {35, 3, false}, {20.004f, 2, true}};
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so the check fails if the function does
        // not set the flag.
        bool boundary = !c.boundary;
        EXPECT_EQ(FloorLevel(c.elevation, 10, boundary), c.level) << c.elevation;
        EXPECT_EQ(boundary, c.boundary) << c.elevation;
    }
    // Stepping up from -1 skips the missing floor 0 and gives 1. From level 3 it gives 4, the
    // floor that a portion ending at 35 covers in part.
    EXPECT_EQ(NextFloorAbove(-1), 1);
    EXPECT_EQ(NextFloorAbove(-2), -1);
    EXPECT_EQ(NextFloorAbove(3), 4);
}

// The first side of a shared wall is registered with its space name and gets nothing back. The
// second side finds it by the swapped shell and wall numbers and receives that name.
TEST(AdjacentWalls, SecondSideGetsTheNameOnce) {
    CAdjWallArray walls;
    std::string out = "unchanged";
    walls.MatchOrAddWall(out, "Core Zn (G.C1)", 0, 1, 1, 3, 0, 10, 0, 12);
    EXPECT_EQ(out, "unchanged");
    ASSERT_EQ(walls.GetSize(), 1);

    // The other side: its own and adjacent indexes swapped, heights within 0.1.
    walls.MatchOrAddWall(out, "Warehouse Zn (G.C1)", 1, 3, 0, 1, 5, 7, 0.05f, 11.95f);
    EXPECT_EQ(out, "Core Zn (G.C1)");
    EXPECT_EQ(walls.GetSize(), 1);
    // The stored name is replaced by a marker, so the same side asking again gets no name and adds
    // no second entry.
    EXPECT_EQ(walls.m_saSpaceName[0], kAdjSpaceAlreadyReturned);

    out = "kept";
    walls.MatchOrAddWall(out, "Warehouse Zn (G.C1)", 1, 3, 0, 1, 5, 7, 0, 12);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(walls.GetSize(), 1);

    // Heights 0.1 apart are another portion: registered as a new side.
    walls.MatchOrAddWall(out, "Upper", 1, 3, 0, 1, 0, 10, 0.1f, 12);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(walls.GetSize(), 2);
}

}  // namespace
