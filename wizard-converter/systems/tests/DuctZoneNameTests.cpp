#include "wizard-converter/systems/DuctZoneName.h"

#include <gtest/gtest.h>

#include "wizard-converter/systems/tests/HVACShell.h"

namespace {

struct DuctCase {
    const char* what;
    ShellLayout layout;
    std::vector<int> served;  // columns of the ground floor served
    int ductKind;
    int attic;
    int floorIndex;  // of the floor records given by the layout
    int ductZoneIndex;
    const char* expected;
};

const DuctCase kDuctCases[] = {
    {"no plenum height and no attic: the largest roof zone", {{500, 300}, {}, {2}, {100, 300, 200}, 0.0f},
     {0, 1}, 2, 0, 0, -1, "Roof Zone 2"},
    {"equal areas: the first in walk order", {{500, 500, 300}, {}, {2}, {}, 2.0f}, {0, 1, 2}, 1, 0, 0, -1,
     "Core Pl Zn (G.C4)"},
    {"the largest served space", {{500, 200, 800}, {}, {2}, {}, 2.0f}, {0, 1}, 1, 0, 0, -1, "Core Pl Zn (G.C4)"},
    {"an attic names an attic zone", {{500, 800}, {}, {2}, {}, 0.0f}, {0, 1}, 2, 1, 0, -1, "Core At Zn (G.C5)"},
    {"kind 3 on an unserved zone group: the largest roof zone", {{500, 800}, {}, {2}, {40, 90}, 2.0f}, {0}, 3, 0, 0,
     1, "Roof Zone 2"},
    {"kind 3 on a served zone group: its plenum", {{500, 800}, {}, {2}, {40, 90}, 2.0f}, {0, 1}, 3, 0, 0, 1,
     "Core Pl Zn (G.C5)"},
    {"kind 1 below the top floor: no roof zone", {{500}, {}, {2, 4}, {40}, 0.0f}, {0}, 1, 0, 0, -1, ""},
    {"kind 1 on the top floor: the roof zone", {{500}, {}, {2, 4}, {40}, 0.0f}, {0}, 1, 0, 1, -1, "Roof Zone 1"},
    {"other kinds: nothing", {{500}, {}, {2}, {40}, 2.0f}, {0}, 0, 0, 0, -1, ""},
};

TEST(DuctZoneName, PlenumAtticAndRoofZones) {
    for (const DuctCase& c : kDuctCases) {
        auto shell = BuildShell(c.layout);
        shell->m_iSpaceWriterCounters[1] = 0;  // numbers from the base alone
        CQzVexlHVACInfo record;
        record.m_ZoneGroups.clear();
        for (int column : c.served) record.m_ZoneGroups.push_back(ZoneGroupIndex(2, column));
        record.IndexZoneGroups();
        record.m_iDuctLossShell = 0;
        record.m_iDuctLossZoneIdx = c.ductZoneIndex;
        const CVexlShellFloor& floor = *shell->m_Floors.GetAt(c.floorIndex);
        std::string name = "stale";
        FindDuctZoneName(name, record, *shell, floor, c.ductKind, 0, 2, c.attic, 4, c.floorIndex);
        EXPECT_EQ(name, c.expected) << c.what;
    }
}

TEST(DuctZoneName, MultiLevelSpacesCountPastTheOrdinaryOnes) {
    auto shell = BuildShell({{500, 900}, {}, {2}, {}, 2.0f});
    CNvbZonePolygon& space = *shell->m_Spaces[2];
    space.m_bMultiLevel = 1;
    space.m_fPlenumHeight = 0.5f;
    shell->m_iSpaceCounts[1] = 2;
    shell->m_iSpaceCounts[2] = 3;
    shell->m_iSpaceWriterCounters[1] = 1;
    CQzVexlHVACInfo record;
    Serve(record, {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)});
    std::string name;
    FindDuctZoneName(name, record, *shell, *shell->m_Floors.GetAt(0), 1, 0, 2, 0, 0, 0);
    // 1 + 3 + 2 + base 0 + column 1.
    EXPECT_EQ(name, "Core ML PlZn (ML.C7)");
    // Above the first floor record a multi-level base space does not qualify.
    shell->m_Floors.m_Floors.push_back(std::make_unique<CVexlShellFloor>());
    FindDuctZoneName(name, record, *shell, *shell->m_Floors.GetAt(0), 1, 0, 2, 0, 0, 1);
    EXPECT_EQ(name, "Core Pl Zn (G.C1)");
}

TEST(DuctZoneName, ServedZoneGroupsAreFoundByIndex) {
    auto shell = BuildShell({{500, 900}, {}, {2, 3}, {}, 0.0f});
    CQzVexlHVACInfo record;
    Serve(record, {ZoneGroupIndex(3, 1), 70000});
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, -1, -1), 1);
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 3, 1), 1);
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 3, 0), 0);
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 2, -1), 0);
    EXPECT_EQ(shell->HasZoneGroupServedBy(nullptr, -1, -1), 0);
    EXPECT_TRUE(record.ServesZoneGroup(70000));
    // Zone groups added after the index are still found.
    record.m_ZoneGroups.push_back(ZoneGroupIndex(2, 0));
    EXPECT_EQ(shell->HasZoneGroupServedBy(&record, 2, 0), 1);
}

}  // namespace
