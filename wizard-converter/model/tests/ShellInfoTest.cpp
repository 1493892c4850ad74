/*
 * Tests queries on a shell record whose floors, space names and zone groups are set by hand. The
 * fixture adds a ground and a top floor and connects the name affixes to the naming context, from
 * which the prefix comes, while the suffix is held by the shell. Space names are looked up by
 * floor index and zone column among the naming arguments recorded earlier. The hot-water query
 * goes from the floor records through the index table to the space records.
 */
#include <gtest/gtest.h>

#include <string>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

class ShellRecord : public EnvelopeBuilding {
protected:
    // The naming pointer has to be set before a test asks for a name. The floor at index 0 is
    // floor 1 at elevation 0 and the one at index 1 is floor 2 at 10, so the queries take record
    // indexes and not floor numbers.
    void SetUp() override {
        Load("OBJECT CustomZone \"Names\"\n");
        shell.m_NameAffix.m_pNaming = &context.naming;
        std::string m;
        shell.m_Floors.AddFloor(1, m, kFloorGround, 1, 1, 0, 1, -1, nullptr);
        shell.m_Floors.AddFloor(1, m, kFloorTop, 2, 1, 10, 2, -1, nullptr);
        shell.m_Floors.m_Floors[0]->m_sDescription = "Ground Flr";
        shell.m_NameAffix.m_strSuffix = "-E";
        north.m_bPerimeter = 1;
        north.m_dDirection = 0.0;
    }

    CVexlShellInfo shell;
    CNvbZonePolygon north, core;
};

// Records stay in place while more are added for column 1, so each new answer shows a kind that
// outranks the one before it. The exception is "ML Plnm", added last, which does not displace the
// "Plnm" record. The lookup clears the caller's string when it finds nothing.
TEST_F(ShellRecord, SpaceNamesOfAFloorInTheirOrder) {
    std::string name = "stale";
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 0);  // none recorded
    EXPECT_EQ(name, "");

    shell.AddSetSpaceNameArguments(0, &core, "G", 4, "Spc", 1, 0, 0, 0, 1);
    shell.AddSetSpaceNameArguments(0, &north, "G", 2, "Spc", 0, 1, 0, 0, 1);
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 1);
    EXPECT_EQ(name, "Core Zn (G.C4)-E");
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 0), 1);
    EXPECT_EQ(name, "North Perim Zn (G.N2)-E");

    // The floor's single space comes before the column asked for.
    shell.AddSetSpaceNameArguments(0, &core, "G", 7, "Spc", -1, 0, 0, 0, 1);
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 1);
    EXPECT_EQ(name, "Zn (G.7)-E");

    // A plenum comes before any space; multi-level spaces before ordinary ones.
    shell.AddSetSpaceNameArguments(0, &core, "G", 5, "ML Spc", 1, 0, 0, 0, 1);
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 1);
    EXPECT_EQ(name, "Core ML Zn (G.C5)-E");
    shell.AddSetSpaceNameArguments(0, &core, "G", 6, "Attc", 1, 0, 0, 0, 1);
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 1);
    EXPECT_EQ(name, "Core At Zn (G.C6)-E");
    shell.AddSetSpaceNameArguments(0, &core, "G", 3, "Plnm", 1, 0, 0, 0, 1);
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 1);
    EXPECT_EQ(name, "Core Pl Zn (G.C3)-E");
    shell.AddSetSpaceNameArguments(0, &core, "G", 8, "ML Plnm", 1, 0, 0, 0, 1);
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 1), 1);
    EXPECT_EQ(name, "Core Pl Zn (G.C3)-E");

    // Another floor, a column without records, floors that do not exist.
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 1, 1), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(shell.FindSpaceNameOnFloor(name, 0, 9), 1);  // the single space
    EXPECT_EQ(name, "Zn (G.7)-E");
    // Index 2 is one past the two floor records. Both bad indexes give 0 and an empty name.
    for (int floor : {-1, 2}) {
        name = "stale";
        EXPECT_EQ(shell.FindSpaceNameOnFloor(name, floor, 1), 0);
        EXPECT_EQ(name, "");
    }
}

// A floor name is the prefix, the description and the suffix joined: "P-" + "Ground Flr" + "-E". A
// null floor returns 0 and leaves the string alone.
TEST_F(ShellRecord, FloorQueries) {
    std::string name;
    context.naming.prefix = "P-";
    EXPECT_EQ(shell.GetFloorName(name, shell.m_Floors.GetAt(0)), 1);
    EXPECT_EQ(name, "P-Ground Flr-E");
    context.naming.prefix.clear();
    name = "kept";
    EXPECT_EQ(shell.GetFloorName(name, nullptr), 0);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(shell.IsTopFloor(1), 1);
    EXPECT_EQ(shell.IsTopFloor(0), 0);
    EXPECT_EQ(shell.HasSingleFloor(0), 0);
    shell.m_Floors.m_Floors.pop_back();
    EXPECT_EQ(shell.HasSingleFloor(0), 1);
    // The shell now has one floor, but index 1 no longer exists, so the answer is 0.
    EXPECT_EQ(shell.HasSingleFloor(1), 0);
}

}  // namespace

namespace {

TEST_F(ShellRecord, ZoneGroupsWithAHotWaterSystem) {
    // Ground floor: columns 0 and 1 in zone groups with systems 4 and 7; the
    // top floor's column 1 in the system-4 group.
    shell.m_iZonesPerFloor = 2;
    auto& a = shell.m_ActAreaAssignments;
    // Space records come first, since the table entries set below are positions in them: 0 for
    // system 4 and 1 for system 7.
    a.AllocateAASpaces(2);
    a.m_pAASpaces[0].m_iHotWaterSystem = 4;
    a.m_pAASpaces[1].m_iHotWaterSystem = 7;
    a.CreateIndexTable(2);
    a.SetIndex(kFloorGround, 0, 0);
    a.SetIndex(kFloorGround, 1, 1);
    a.SetIndex(kFloorTop, 1, 0);
    struct Case {
        int system, kind, column, result;
    };
    // A kind or column of -1 matches any. A column without a zone group (top, 0), a kind without a
    // floor (middle) and a column past the table (5) all give 0 instead of failing.
    const Case cases[] = {
        {7, -1, -1, 1}, {7, kFloorGround, 1, 1}, {7, kFloorGround, 0, 0}, {7, kFloorTop, -1, 0},
        {4, kFloorTop, 1, 1}, {4, kFloorTop, 0, 0}, {4, kFloorMiddle, -1, 0}, {9, -1, -1, 0}, {4, -1, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell.HasZoneGroupWithDHWSystem(c.system, c.kind, c.column), c.result)
            << c.system << " " << c.kind << " " << c.column;
    // A record without floors is passed over.
    shell.m_Floors.m_Floors[0]->m_iNumFloors = 0;
    EXPECT_EQ(shell.HasZoneGroupWithDHWSystem(7, -1, -1), 0);
}

}  // namespace
