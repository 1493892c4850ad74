/*
 * Tests how occupancy shapes of activity areas are mixed into zone group schedules, when a mix is
 * reused and how it is named, and which categories load from the building. The ActAreaMixes
 * fixture stands in for the loader: AddSlot gives a slot a flat shape, SetZoneGroups builds groups
 * from shares of those slots, and WriteAll writes the groups in order and returns the bytes.
 * AddSlot must come before SetZoneGroups, which takes its area pointers. The profiles object lives
 * for the whole test, so a second WriteAll meets the mixes of the first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/systems/ActAreaSchedules.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"
#include "wizard-converter/model/tests/SystemsTest.h"

namespace {

constexpr int kOcc = 0, kILt = 1, kInf = 5, kIL1 = 6;

// A shell whose activity areas sit in the given slots, with zone groups of
// the shares given (slot, share), and per-slot occupancy shapes of one level
// each.
class ActAreaMixes : public ::testing::Test, protected ScheduleOutput {
protected:
    // One season in one period up to 31 December covers the year, so each schedule needs a single
    // set of days. Only occupancy is marked as loaded, which keeps the other categories out of the
    // output.
    void SetUp() override {
        profiles->m_Seasons.m_iNumSeasons = 1;
        profiles->m_Seasons.m_iNumPeriods = 1;
        profiles->m_Seasons.m_iEndMonth[0] = 12, profiles->m_Seasons.m_iEndDay[0] = 31;
        profiles->m_Seasons.m_iSeason[0] = 0;
        profiles->m_iLoaded[kOcc] = 1;
    }

    // The schedule number is the slot plus 1, so slot 3 is named "Occ-4 Sch". The raw pointer kept
    // in areas stays valid after the move, because the vector takes over the pointer and not the
    // object.
    void AddSlot(int slot, float level) {
        auto area = std::make_unique<CQzWizActArea>(-1, 3, 0.0f, 0.0f, 0);
        area->m_iSlot = slot;
        areas[slot] = area.get();
        assignments.m_ActAreas.push_back(std::move(area));
        CSeasonalHourlyProfiles& p = profiles->SlotProfile(kOcc, slot);
        p.m_strName = plat::Format("Occ-%d", slot + 1);
        p.m_strScheduleName = p.m_strName + " Sch";
        for (auto& day : p.m_fValues[0]) std::fill(std::begin(day), std::end(day), level);
    }

    // Area and occupant shares are set alike, so the mix is the same whichever of the two the
    // writer weighs by. Writing at index m_nSize appends, which keeps both lists in step with
    // m_ActAreas.
    void SetZoneGroups(const std::vector<std::vector<std::pair<int, float>>>& groups) {
        assignments.AllocateAASpaces(static_cast<int>(groups.size()));
        assignments.m_iNumZoneGroups = static_cast<int>(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            CQzWizAASpace& group = assignments.m_pAASpaces[g];
            group.m_strName = plat::Format("ZG%d", static_cast<int>(g) + 1);
            group.m_fArea = 100.0f;
            for (const auto& [slot, share] : groups[g]) {
                group.m_ActAreas.push_back(areas[slot]);
                group.m_AreaShares.SetAtGrow(group.m_AreaShares.m_nSize, share);
                group.m_OccupantShares.SetAtGrow(group.m_OccupantShares.m_nSize, share);
            }
        }
    }

    // Writes every zone group in order.
    std::string WriteAll() {
        // The list of shells holds just this one, which is why the shell index passed below is 0.
        const std::vector<const CQzWizActAreaAssignments*> shells{&assignments};
        return Write([&](CVexlOutputFile& f) {
            for (int g = 0; g < assignments.m_iNumZoneGroups; ++g)
                profiles->WriteActivityAreaSchedules(assignments.m_pAASpaces[g], shells, 0, g, f, nullptr);
        });
    }
    std::string ScheduleOf(int group) const { return assignments.m_pAASpaces[group].m_strCategoryScheduleNames[kOcc]; }

    std::unique_ptr<CWizSeasonalActAreaHourlyProfile> profiles = std::make_unique<CWizSeasonalActAreaHourlyProfile>();
    CQzWizActAreaAssignments assignments;
    CQzWizActArea* areas[kActAreaSlots] = {};
};

TEST_F(ActAreaMixes, ReuseByWeightsAndByValuesAndNamesOfOneArea) {
    // Slots 0 and 1 share the level 0.5 on purpose: a mix of the two is 0.5 at any shares adding
    // up to 1, as in 0.6 x 0.5 + 0.4 x 0.5 and 0.3 x 0.5 + 0.7 x 0.5.
    AddSlot(0, 0.5f), AddSlot(1, 0.5f), AddSlot(3, 0.8f);
    SetZoneGroups({
        {{3, 1.0f}},             // one area in slot 3: the slot's own name
        {{0, 0.6f}, {1, 0.4f}},  // a mix: "-C2" (the single area took slot 1)
        {{0, 0.6f}, {1, 0.4f}},  // the same shares
        {{0, 0.3f}, {1, 0.7f}},  // other shares, the same values
        {{0, 0.3f}, {3, 0.7f}},  // other values: a new mix
    });
    const std::string bytes = WriteAll();
    EXPECT_EQ(ScheduleOf(0), "Occ-4 Sch");
    EXPECT_EQ(ScheduleOf(1), "Occ-C2 Sch");
    EXPECT_EQ(ScheduleOf(2), "Occ-C2 Sch");
    // The weights differ from those of group 1, so this reuse can come only from the equal values.
    EXPECT_EQ(ScheduleOf(3), "Occ-C2 Sch");
    EXPECT_EQ(ScheduleOf(4), "Occ-C3 Sch");
    // Five groups yield three sets of day, week and annual schedules, as reused ones are not
    // written again.
    EXPECT_EQ(Names(bytes),
              "Occ-4 All\nOcc-4 Wk\nOcc-4 Sch\nOcc-C2 All\nOcc-C2 Wk\nOcc-C2 Sch\nOcc-C3 All\nOcc-C3 Wk\nOcc-C3 Sch\n");
    // The mix of the last: 0.3 x 0.5 + 0.7 x 0.8.
    EXPECT_NE(bytes.find("( 0.71, &D,"), std::string::npos);
    // The group keeps the mixed values themselves, checked here at the last hour of day type 6.
    EXPECT_FLOAT_EQ(assignments.m_pAASpaces[4].m_CategoryProfiles[kOcc].m_fValues[0][6][23], 0.71f);
}

TEST_F(ActAreaMixes, SixtyFiveMixesGetSixtyFiveNames) {
    // With levels 1 and 0 the mixed value equals the first share. It runs from 0.2 to 0.2 + 0.005
    // x 64 = 0.52 in steps of 0.005, so no two mixes agree in weights or values.
    AddSlot(0, 1.0f), AddSlot(1, 0.0f);
    std::vector<std::vector<std::pair<int, float>>> groups;
    for (int i = 0; i < 65; ++i) groups.push_back({{0, 0.2f + 0.005f * i}, {1, 0.8f - 0.005f * i}});
    SetZoneGroups(groups);
    const std::string bytes = WriteAll();
    for (int i = 0; i < 65; ++i) EXPECT_EQ(ScheduleOf(i), plat::Format("Occ-C%d Sch", i + 1)) << i;
    // The first and the last place found are the same, so the 64th schedule is defined once and
    // the 65th has not taken over its name.
    EXPECT_EQ(bytes.find("\"Occ-C64 Sch\" = SCHEDULE-QZ"), bytes.rfind("\"Occ-C64 Sch\" = SCHEDULE-QZ"));
    EXPECT_NE(bytes.find("\"Occ-C65 Sch\" = SCHEDULE-QZ"), std::string::npos);

    // Written again in that order, every mix is found by its weights.
    const std::string again = WriteAll();
    // Nothing new is written the second time, yet the groups still receive their schedule names.
    EXPECT_EQ(again, "");
    EXPECT_EQ(ScheduleOf(64), "Occ-C65 Sch");
}

TEST_F(ActAreaMixes, ShapesLoadByTheModelInputOfEachCategory) {
    struct Case {
        int lightingInputs;
        std::vector<int> loaded;
    };
    // Lighting input 8 loads kIL1 and input 7 loads kILt, though the building gives shapes for
    // both. Occupancy has a shape as well and is expected in neither case.
    const Case cases[] = {{8, {kInf, kIL1}}, {7, {kILt, kInf}}};
    for (const Case& c : cases) {
        LoadBuildingText(
            "OBJECT MainWiz \"M\"\n  NumSeasons = 1\n"
            "OBJECT ShapeWiz \"Shape\"\n"
            "OBJECT ShellWiz \"S\"\n  ModelEnduse = 1\n  ILtModelInputs = " +
            std::to_string(c.lightingInputs) +
            "\n  InfilSchedOption = 7\n  AAILShape = 1\n  AAIL1Shape = 1\n  AAInfShape = 1\n"
            "  AAOccShape = 1\n");
        MakeActive("ShellWiz", "S");
        CQzWizActAreaAssignments shell;
        shell.AddActArea(0, 3, 100, 1000, 1);
        auto loader = std::make_unique<CWizSeasonalActAreaHourlyProfile>();
        // Without activity area assignments there is nothing to load for, and the loader answers
        // 0.
        EXPECT_EQ(loader->LoadProfiles(nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(loader->LoadProfiles(nullptr, &shell, nullptr), 1);
        std::vector<int> loaded;
        // Collected in rising category order, so the expected lists must be sorted the same way.
        for (int k = 0; k < kActAreaCategories; ++k)
            if (loader->m_iLoaded[k]) loaded.push_back(k);
        EXPECT_EQ(loaded, c.loaded) << c.lightingInputs;
        EXPECT_EQ(loader->SlotProfile(kInf, 0).m_strScheduleName, "Inf-1 Sch");
        EXPECT_EQ(loader->m_Seasons.m_iNumPeriods, 1);
        NorvikStandIn_Clear();
    }
}

}  // namespace
