/*
 * Checks which plenum, attic or roof zone FindDuctZoneName picks for a system's ducts, and how
 * served zone groups are looked up. A shell is built from a layout and its spaces are adjusted;
 * PlanShellSpaces then has to run before a name is asked for, and again after a later change to a
 * space. The system record supplies the zone groups it serves, which limit the spaces that can be
 * chosen.
 */
#include "wizard-converter/systems/DuctZoneName.h"

#include <gtest/gtest.h>

#include "wizard-converter/systems/tests/HVACShell.h"

namespace {

// One row of the table: a shell, the system that serves it, and the zone name expected. An empty
// name means that no zone qualifies.
struct DuctCase {
    const char* what;
    ShellLayout layout;
    std::vector<int> returnPlenums;  // per column
    // Zero-based columns, turned into zone groups with the kind of the first floor record.
    std::vector<int> served;         // columns of the ground floor served
    int ductKind;
    int attic;
    int floorIndex;  // of the floor records given by the layout
    // Used by the kind 3 rows, where 1 means the second column; the other rows pass -1.
    int ductZoneIndex;
    bool roofZonesWritten;
    const char* expected;
};

// Plenum and attic zones are numbered after the spaces. With areas 500 and 800 the larger space is
// number 2, and 2 plus the 2 spaces gives C4; with three columns the first space gives 1 + 3,
// again C4. Roof zones count from 1, so areas 100, 300 and 200 give "Roof Zone 2".
const DuctCase kDuctCases[] = {
    {"no plenum height and no attic: the largest roof zone", {{500, 300}, {}, {2}, {100, 300, 200}, 0.0f}, {1, 1},
     {0, 1}, 2, 0, 0, -1, true, "Roof Zone 2"},
    {"no roof zone is written: none", {{500, 300}, {}, {2}, {100, 300, 200}, 0.0f}, {1, 1}, {0, 1}, 2, 0, 0, -1,
     false, ""},
    {"equal areas: the first in walk order", {{500, 500, 300}, {}, {2}, {}, 2.0f}, {1, 1, 1}, {0, 1, 2}, 1, 0, 0, -1,
     true, "Core Pl Zn (G.C4)"},
    {"the largest served space", {{500, 200, 800}, {}, {2}, {}, 2.0f}, {1, 1, 1}, {0, 1}, 1, 0, 0, -1, true,
     "Core Pl Zn (G.C4)"},
    {"the largest space without a plenum gives way to the next", {{500, 200, 800}, {}, {2}, {}, 2.0f}, {1, 1, 0},
     {0, 1, 2}, 1, 0, 0, -1, true, "Core Pl Zn (G.C4)"},
    {"no space has a plenum: the roof zone", {{500, 800}, {}, {2}, {40, 90}, 2.0f}, {0, 0}, {0, 1}, 2, 0, 0, -1, true,
     "Roof Zone 2"},
    {"an attic names an attic zone", {{500, 800}, {}, {2}, {}, 0.0f}, {0, 0}, {0, 1}, 2, 1, 0, -1, true,
     "Core At Zn (G.C4)"},
    {"below grade a perimeter zone's plenum is a core one", {{500, 800}, {1, 1}, {0}, {}, 2.0f}, {1, 1}, {0, 1}, 2, 0,
     0, -1, true, "Core Pl Zn (B.C4)"},
    {"kind 3 on an unserved zone group: the largest roof zone", {{500, 800}, {}, {2}, {40, 90}, 2.0f}, {1, 1}, {0},
     3, 0, 0, 1, true, "Roof Zone 2"},
    {"kind 3 on a served zone group: its plenum", {{500, 800}, {}, {2}, {40, 90}, 2.0f}, {1, 1}, {0, 1}, 3, 0, 0, 1,
     true, "Core Pl Zn (G.C4)"},
    {"kind 3 on a zone without a plenum: the largest roof zone", {{500, 800}, {}, {2}, {40, 90}, 2.0f}, {1, 0},
     {0, 1}, 3, 0, 0, 1, true, "Roof Zone 2"},
    {"kind 1 below the top floor: no roof zone", {{500}, {}, {2, 4}, {40}, 0.0f}, {0}, {0}, 1, 0, 0, -1, true, ""},
    {"kind 1 on the top floor: the roof zone", {{500}, {}, {2, 4}, {40}, 0.0f}, {0}, {0}, 1, 0, 1, -1, true,
     "Roof Zone 1"},
    {"other kinds: nothing", {{500}, {}, {2}, {40}, 2.0f}, {1}, {0}, 0, 0, 0, -1, true, ""},
};

TEST(DuctZoneName, PlenumAtticAndRoofZones) {
    for (const DuctCase& c : kDuctCases) {
        auto shell = BuildShell(c.layout);
        shell->m_iHasAttic = c.attic;
        // This kind goes into the served zone groups and into the call, even in the row that asks
        // about floor record 1.
        const int kind = c.layout.floorKinds[0];
        // Spaces are numbered from 1 while columns start at 0, hence z + 1.
        for (std::size_t z = 0; z < c.returnPlenums.size(); ++z)
            shell->m_Spaces[z + 1]->m_iReturnPlenum = c.returnPlenums[z];
        PlanShellSpaces(*shell);
        CQzVexlHVACInfo record;
        // Drops whatever groups a new record holds, so that it serves just the columns of the row.
        record.m_ZoneGroups.clear();
        for (int column : c.served) record.m_ZoneGroups.push_back(ZoneGroupIndex(kind, column));
        record.IndexZoneGroups();
        record.m_iDuctLossShell = 0;
        record.m_iDuctLossZoneIdx = c.ductZoneIndex;
        const CVexlShellFloor& floor = *shell->m_Floors.GetAt(c.floorIndex);
        // A leftover text shows that the function clears the name when it finds no zone; otherwise
        // the rows expecting "" would fail.
        std::string name = "stale";
        FindDuctZoneName(name, record, *shell, floor, c.ductKind, 0, kind, c.attic, c.floorIndex, c.roofZonesWritten);
        EXPECT_EQ(name, c.expected) << c.what;
    }
}

// Multi-level zones are numbered from the first one, each past the
// multi-level zones and plenums before it; a top-floor space of 100 ft or
// more has no attic.
TEST(DuctZoneName, MultiLevelZonesAndTallTopSpaces) {
    auto shell = BuildShell({{500, 900, 700}, {}, {2, 4}, {}, 2.0f});
    // Columns 0 and 1 become multi-level spaces with a plenum height of their own; column 2 stays
    // an ordinary space and gets a return plenum below.
    for (int c : {0, 1}) {
        shell->m_Spaces[static_cast<std::size_t>(c) + 1]->m_bMultiLevel = 1;
        shell->m_Spaces[static_cast<std::size_t>(c) + 1]->m_fPlenumHeight = 0.5f;
    }
    shell->m_Spaces[3]->m_iReturnPlenum = 1;
    shell->m_iSpaceCounts[0] = 2;
    shell->m_iSpaceCounts[1] = 2;
    shell->m_iSpaceCounts[2] = 2;
    PlanShellSpaces(*shell);
    CQzVexlHVACInfo record;
    Serve(record, {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1), ZoneGroupIndex(4, 2)});
    std::string name;
    // Spaces 1 and 3, plenums 2 and 4.
    FindDuctZoneName(name, record, *shell, *shell->m_Floors.GetAt(0), 1, 0, 2, 0, 0, true);
    // The space of 900 beats the one of 500. It is zone 3, so its plenum is 4.
    EXPECT_EQ(name, "Core ML PlZn (ML.C4)");
    // Above the first floor record no multi-level space qualifies: the top
    // floor's own plenum, space 6 + 1 + one level.
    FindDuctZoneName(name, record, *shell, *shell->m_Floors.GetAt(1), 1, 0, 4, 0, 1, true);
    EXPECT_EQ(name, "Core Pl Zn (T.C8)");
    // Exactly 100 tests the edge of the limit. The name still holds the zone found before, so the
    // empty result also shows that it was cleared.
    shell->m_Spaces[3]->m_fSpaceHeight = 100.0f;
    PlanShellSpaces(*shell);
    FindDuctZoneName(name, record, *shell, *shell->m_Floors.GetAt(1), 1, 0, 4, 0, 1, true);
    EXPECT_EQ(name, "");
}

TEST(DuctZoneName, ServedZoneGroupsAreFoundByIndex) {
    auto shell = BuildShell({{500, 900}, {}, {2, 3}, {}, 0.0f});
    CQzVexlHVACInfo record;
    // Besides a group of the layout, the record holds a number too large for 16 bits, which the
    // index must keep intact.
    Serve(record, {ZoneGroupIndex(3, 1), 70000});
    // A -1 matches any floor kind or any column, so with both at -1 one served group of the shell
    // is enough.
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, -1, -1), 1);
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 3, 1), 1);
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 3, 0), 0);
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 2, -1), 0);
    // A null record is allowed and serves nothing.
    EXPECT_EQ(shell->HasZoneGroupServedBy(nullptr, -1, -1), 0);
    EXPECT_TRUE(record.ServesZoneGroup(70000));
    // Zone groups added after the index are still found.
    record.m_ZoneGroups.push_back(ZoneGroupIndex(2, 0));
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 2, 0), 1);
}

}  // namespace
