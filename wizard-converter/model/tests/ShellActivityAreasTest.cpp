/*
 * Tests how a shell's activity areas, zone groups and the table linking them are read from the
 * database, and the searches that run across shells afterwards. The fixture loads a small building
 * text, fills a shell record by hand and makes it active. Tests then choose zone groups by object
 * index and call LoadActivityAreas with an optional system lookup and a mode number. That call
 * fills the space records, the index table and the schedules that the tests read. The last test
 * skips loading and builds its shells directly.
 */
#include <gtest/gtest.h>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

// Slots 0-3 give no activity area (type 0, percent missing, 0 and below 0);
// slot 5 gives one. "Offices" fills ground columns 0 and 1; "Unused" has no
// area and is in no zone-group list, so column 2 stays unassigned.
const char kBuilding[] = R"(OBJECT MainWiz "M"
  NumSeasons = 1
  AnalysisYear = 2026
OBJECT ZnGrpWiz "Offices"
  ActAreaPct[5] = 100.0
  ResVentAreaFrac = 0.2
OBJECT ZnGrpWiz "Unused"
OBJECT ZnGrpWiz "Bad"
  ActAreaPct[2] = 50.0
OBJECT ShellWiz "S"
  ActAreaType[0] = 0 3 3 3
  ActAreaType[5] = 4
  Percent[2] = 0.0 -5.0
  Percent[5] = 100.0
  OccupDensity[5] = 200.0
  GroundZnGrp[0] = @ZnGrpWiz:"Offices"
  GroundZnGrp[1] = @ZnGrpWiz:"Offices"
  GroundZnGrp[2] = @ZnGrpWiz:"Unused"
  PreventDupComps = 1
OBJECT ShellWiz "Other"
)";

class ShellActivityAreas : public EnvelopeBuilding {
protected:
    // The building text is loaded before the shell is made active. A single ground-floor record is
    // enough, because the text assigns zone groups to ground columns only; the other rows of the
    // table then have to stay at -1.
    void SetUp() override {
        Load(kBuilding);
        shell.m_iObjectIndex = 0;
        shell.m_iZonesPerFloor = 3;
        shell.m_fTotalFloorArea = 10000.0f;
        auto ground = std::make_unique<CVexlShellFloor>();
        ground->m_iKind = kFloorGround;
        ground->m_iNumFloors = 1;
        shell.m_Floors.m_Floors.push_back(std::move(ground));
        shell.MakeActive();
    }
    // The zone groups by ZnGrpWiz object index.
    void ZoneGroups(std::initializer_list<int> objects) {
        // Empties the list first, so a test can call this again for a second load. Each index is
        // then appended at the current size.
        shell.m_iaZoneGroups.SetSize(0);
        for (int o : objects) shell.m_iaZoneGroups.SetAtGrow(shell.m_iaZoneGroups.m_nSize, o);
    }
    // The table is stored row by row, one row for a floor kind and one column for a zone. With 3
    // columns, ground row 2 and column 1 give entry 2 * 3 + 1 = 7. An entry is a position in the
    // space records, or -1 where no zone group is assigned.
    int Entry(int row, int column) const {
        const auto& a = shell.m_ActAreaAssignments;
        return a.m_IndexTable[static_cast<std::size_t>(row * a.m_iNumColumns + column)];
    }
    CVexlShellInfo shell;
};

TEST_F(ShellActivityAreas, SlotsZoneGroupsAndTheirTable) {
    ZoneGroups({0});
    ASSERT_EQ(shell.LoadActivityAreas(nullptr, 1), 1);
    const CQzWizActAreaAssignments& a = shell.m_ActAreaAssignments;
    ASSERT_EQ(a.m_ActAreas.size(), 1u);
    // The single area sits at position 0 of the list but keeps its database slot number, 5, so
    // list position and slot must not be mixed up.
    EXPECT_EQ(a.m_ActAreas[0]->m_iSlot, 5);
    ASSERT_EQ(a.m_iNumZoneGroups, 1);
    // The record points at the affixes held by the shell instead of holding its own, so the shell
    // has to outlive its records.
    EXPECT_EQ(a.m_pAASpaces[0].m_pNameAffixes, &shell.m_NameAffix);
    // Zone group object 0 is also record 0, so ground columns 0 and 1 hold 0. Column 2 names
    // "Unused", which was not passed to ZoneGroups, and keeps -1.
    const int expected[kZoneGroupRows][3] = {{-1, -1, -1}, {-1, -1, -1}, {0, 0, -1}, {-1, -1, -1}, {-1, -1, -1}};
    for (int row = 0; row < kZoneGroupRows; ++row)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Entry(row, c), expected[row][c]) << row << "," << c;
    // The lookup by floor kind and column goes through the table and returns the record itself,
    // not a copy.
    EXPECT_EQ(a.GetAASpace(kFloorGround, 1), &a.m_pAASpaces[0]);
}

// An empty list is a success that still leaves a full table of -1 entries. A failed load returns 0
// and drops the table, even though the first group, "Offices", is valid by itself.
TEST_F(ShellActivityAreas, NoZoneGroupsAndFailedZoneGroups) {
    ZoneGroups({});
    ASSERT_EQ(shell.LoadActivityAreas(nullptr, 0), 1);
    EXPECT_EQ(shell.m_ActAreaAssignments.m_iNumZoneGroups, 0);
    for (int row = 0; row < kZoneGroupRows; ++row)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Entry(row, c), -1);
    // A zone group naming a slot the shell has no activity area for.
    ZoneGroups({0, 2});
    EXPECT_EQ(shell.LoadActivityAreas(nullptr, 0), 0);
    EXPECT_TRUE(shell.m_ActAreaAssignments.m_IndexTable.empty());
}

// The same shell is reloaded for each case. The first case leaves an infiltration schedule of type
// 4, so the -1 expected afterwards also shows that a reload clears earlier results.
TEST_F(ShellActivityAreas, SchedulesByModeAreaAndServingSystem) {
    struct Case {
        int mode;
        bool served;
        int lookups;  // zone groups asked about
        int infiltrationType;
    };
    const Case cases[] = {
        {0, true, 2, 4},
        {0, false, 2, -1},
        {1, true, 0, -1},
    };
    // Neither zone group has area: no totals and no zone-group schedules, but
    // outside end-use detail mode the system step runs for both.
    ZoneGroups({0, 1});
    for (const Case& c : cases) {
        int lookups = 0;
        // Fills in a system number even when it reports the zone group as not served. The second
        // case therefore shows that the return value decides whether an infiltration schedule is
        // set, not the number.
        const ZoneGroupSystemLookup systems = [&](int, ZoneGroupSystem& system) {
            ++lookups;
            system.m_iSystemNumber = 0;
            return c.served;
        };
        ASSERT_EQ(shell.LoadActivityAreas(systems, c.mode), 1);
        EXPECT_EQ(lookups, c.lookups) << c.mode;
        const CQzWizAASpace* records = shell.m_ActAreaAssignments.m_pAASpaces.get();
        EXPECT_FLOAT_EQ(records[0].m_fOccupants, 0.0f);
        EXPECT_FLOAT_EQ(records[1].m_fOccupants, 0.0f);
        const CQzWizAASpaceSchedules& schedules = shell.m_pZoneGroupSchedules[1];
        EXPECT_EQ(schedules.m_ZoneGroupSchedules[0].m_iType, -1);
        EXPECT_EQ(schedules.m_InfiltrationSchedule.m_iType, c.infiltrationType) << c.mode << c.served;
        if (c.infiltrationType == 4) {
            EXPECT_EQ(schedules.m_InfiltrationSchedule.m_iDuplicateCheck, 1);
        }
    }
}

// "Sized" is the fourth ZnGrpWiz object, index 3. Its 5000 of area, wholly in slot 5 with a
// density of 200, gives 5000 / 200 = 25 occupants. The total is the same in both modes, while the
// zone-group schedules are set in mode 0 and stay at -1 in mode 1.
TEST_F(ShellActivityAreas, TotalsAndZoneGroupSchedulesOfAZoneGroupWithArea) {
    ASSERT_EQ(NorvikStandIn_LoadText((std::string(kBuilding) +
                                      "OBJECT ZnGrpWiz \"Sized\"\n  ActAreaPct[5] = 100.0\n  TotalArea = 5000.0\n")
                                         .c_str(),
                                     (dir / "sized.nvk").c_str()),
              1)
        << NorvikStandIn_LastError();
    // The text loaded above replaces the building from SetUp, so the shell is made active again
    // before it is read.
    shell.MakeActive();
    ZoneGroups({3});
    for (int mode : {1, 0}) {
        ASSERT_EQ(shell.LoadActivityAreas(nullptr, mode), 1);
        EXPECT_FLOAT_EQ(shell.m_ActAreaAssignments.m_pAASpaces[0].m_fOccupants, 25.0f);
        for (int s = 0; s < 3; ++s) {
            const CQzVexlSchedule& schedule = shell.m_pZoneGroupSchedules[0].m_ZoneGroupSchedules[s];
            EXPECT_EQ(schedule.m_iType, mode < 1 ? 7 : -1);
            EXPECT_EQ(schedule.m_iIndex, mode < 1 ? s : -1);
        }
    }
}

// With a tie at 10 occupants the first shell's record wins, so a later record must be strictly
// larger to replace it, as 11 does. The argument 1 does not select the second shell: that shell
// has a record with 10 occupants, yet the result is null.
TEST_F(ShellActivityAreas, SearchesAcrossShells) {
    CVexlShellInfoArray shells;
    for (float occupants : {10.0f, 10.0f, 8.0f}) {
        auto s = std::make_unique<CVexlShellInfo>();
        s->m_ActAreaAssignments.AllocateAASpaces(1);
        s->m_ActAreaAssignments.m_pAASpaces[0].m_fOccupants = occupants;
        shells.m_Shells.push_back(std::move(s));
    }
    EXPECT_EQ(shells.GetMaxOccupancyAASpacePtr(-1), &shells.m_Shells[0]->m_ActAreaAssignments.m_pAASpaces[0]);
    shells.m_Shells[2]->m_ActAreaAssignments.m_pAASpaces[0].m_fOccupants = 11.0f;
    EXPECT_EQ(shells.GetMaxOccupancyAASpacePtr(-1), &shells.m_Shells[2]->m_ActAreaAssignments.m_pAASpaces[0]);
    EXPECT_EQ(shells.GetMaxOccupancyAASpacePtr(1), nullptr);

    CIntArray objects;
    CFloatArray values;
    // All three lists start with an entry, so the checks below show that they are emptied even
    // when nothing is found.
    std::vector<CQzWizAASpace*> records{nullptr};
    objects.SetAtGrow(0, 4);
    values.SetAtGrow(0, 1.0f);
    EXPECT_FLOAT_EQ(shells.LoadDHWZnGrpFloatArrays(0, objects, values, records, 0, 0), 0.0f);
    EXPECT_EQ(objects.m_nSize, 0);
    EXPECT_EQ(values.m_nSize, 0);
    EXPECT_TRUE(records.empty());
    std::string name = "kept";
    // When no zone is found, the caller's string is left as it was and the result is 0.
    EXPECT_EQ(shells.FindLargestDHWZnGrpZoneName(0, 0, 1, name), 0);
    EXPECT_EQ(name, "kept");
}

}  // namespace
