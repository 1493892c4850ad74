#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/envelope/Placement.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

// Facets of direction 0 with these widths, 10 feet high.
void AddFacets(CQzWizFacetList& facets, std::initializer_list<float> widths, int direction = 0) {
    int segment = static_cast<int>(facets.m_Facets.size());
    for (float w : widths) {
        CQzWizFacet* f = facets.AddFacet(0, segment++, direction, w, 10, 0, 0, w, 0, 0);
        facets.m_DirectionLists[direction].AddFacet(f);
    }
}

DoorEntry Door(int type, float width, int countDirection0) {
    DoorEntry e;
    e.type = type;
    e.height = 7;
    e.width = width;
    e.frameWidth = 2;
    e.counts[0] = countDirection0;
    return e;
}

std::vector<int> DoorCounts(const CQzWizFacetList& facets) {
    std::vector<int> counts;
    for (const auto& f : facets.m_Facets) counts.push_back(static_cast<int>(f->m_Doors.size()));
    return counts;
}

TEST(DoorPlacement, DirectionCountsSharedByWidth) {
    const struct {
        const char* what;
        std::initializer_list<float> widths;
        DoorEntry entries[kDoorEntries];
        std::vector<int> counts;
    } cases[] = {
        {"three doors on 10 and 30", {10, 30}, {Door(1, 3, 3), Door(0, 0, 0), Door(0, 0, 0)}, {1, 2}},
        {"one door to the widest", {10, 30}, {Door(1, 3, 1), Door(0, 0, 0), Door(0, 0, 0)}, {0, 1}},
        {"door type 0 places none", {10, 30}, {Door(0, 3, 4), Door(0, 0, 0), Door(0, 0, 0)}, {0, 0}},
        // A facet holds no door narrower than the writers keep (0.01 ft).
        {"walls of no width hold none", {0, 0}, {Door(1, 3, 3), Door(0, 0, 0), Door(0, 0, 0)}, {0, 0}},
        {"a wall 0.05 wide holds five", {0.05f}, {Door(1, 3, 7), Door(0, 0, 0), Door(0, 0, 0)}, {5}},
    };
    for (const auto& c : cases) {
        CQzWizFacetList facets;
        AddFacets(facets, c.widths);
        PlaceDoors(facets, c.entries);
        EXPECT_EQ(DoorCounts(facets), c.counts) << c.what;
    }

    // Facets whose width is used up (the list's total not above 0) leave every
    // door to the last of the list.
    CQzWizFacetList usedUp;
    AddFacets(usedUp, {10, 10});
    auto& list = usedUp.m_DirectionLists[0];
    for (auto& f : usedUp.m_Facets) f->m_fRemainingWidth = 0;
    list.m_fTotalWidth = 0;
    const DoorEntry three[kDoorEntries] = {Door(1, 3, 3), Door(0, 0, 0), Door(0, 0, 0)};
    EXPECT_EQ(PlaceDoors(usedUp, three), 0);
    // Equal widths list the newer first: the last of the list is the first made.
    EXPECT_EQ(DoorCounts(usedUp), (std::vector<int>{3, 0}));
}

// Counts read from the database are bounded by what the walls hold at the
// narrowest door the writers keep; the rest is counted as left out, with no
// arithmetic that could overflow.
TEST(DoorPlacement, HugeCountsAreBoundedByTheWallsAndCounted) {
    CQzWizFacetList facets;
    AddFacets(facets, {10, 30});
    DoorEntry entries[kDoorEntries] = {Door(1, 3, 1000000000), Door(4, 2, INT32_MAX), Door(2, 1, INT32_MAX)};
    for (auto& e : entries)
        for (int& n : e.counts) n = n ? n : INT32_MAX;
    AddFacets(facets, {20}, 3);
    const long long leftOut = PlaceDoors(facets, entries);
    // 10 / 0.01 + 30 / 0.01 doors on direction 0, 20 / 0.01 on direction 3.
    EXPECT_EQ(DoorCounts(facets), (std::vector<int>{1000, 3000, 2000}));
    EXPECT_EQ(leftOut, 1000000000LL + 5LL * INT32_MAX - 6000LL);
}

TEST(DoorPlacement, WidestEntryFirstLowerIndexOnTiesAndOpaqueDoorsWithoutFrames) {
    CQzWizFacetList facets;
    AddFacets(facets, {10, 30});
    DoorEntry entries[kDoorEntries] = {Door(1, 3, 1), Door(4, 3, 1), Door(2, 5, 1)};
    PlaceDoors(facets, entries);
    // Entry 2 is widest; entries 0 and 1 tie and 0 goes first. Each single
    // door goes to the facet with the most width left.
    const CQzWizFacet& wide = *facets.m_Facets[1];
    ASSERT_EQ(wide.m_Doors.size(), 3u);
    EXPECT_EQ(wide.m_Doors[0]->m_nEntry, 2);
    EXPECT_EQ(wide.m_Doors[1]->m_nEntry, 0);
    EXPECT_EQ(wide.m_Doors[2]->m_nEntry, 1);
    EXPECT_FLOAT_EQ(wide.m_Doors[0]->m_fFrameWidth, 0.0f);
    EXPECT_FLOAT_EQ(wide.m_Doors[2]->m_fFrameWidth, 2.0f);
    EXPECT_FLOAT_EQ(wide.m_fDoorStart, 9.5f);
    EXPECT_FLOAT_EQ(wide.m_fDoorEnd, 20.5f);
    EXPECT_FLOAT_EQ(wide.m_fGlassDoorArea, 21.0f);
}

TEST_F(EnvelopeBuilding, PlacementStopsWhenAWizardValueIsMissing) {
    Load("OBJECT ShellWiz \"S\"\n  DoorType = 1\n");
    CQzWizFacetList facets;
    AddFacets(facets, {10});
    EXPECT_EQ(Fmk_CalculateDoorPlacement(&facets, 0), 0);
    EXPECT_EQ(Fmk_CalculateWindowPlacement(&facets, 0), 0);
    EXPECT_TRUE(facets.m_Facets[0]->m_Doors.empty());
    EXPECT_TRUE(facets.m_Facets[0]->m_Windows.empty());
    EXPECT_EQ(Fmk_CalculateDoorPlacement(nullptr, 0), 0);
}

// One window type 0 on direction 0, on a building of two storeys.
WindowWizard OneType(float percent, float typical, int precedence, float minimum = 0) {
    WindowWizard w;
    w.floorsAboveGrade = 2;
    w.floorToCeiling = 10;
    WindowTypeWizard& t = w.types[0];
    t.category = 1;
    t.height = 5;
    t.sill = 3;
    t.typicalWidth = typical;
    t.widthPrecedence = precedence;
    t.minimumWidth = minimum;
    t.percentGlass[0] = percent;
    return w;
}

std::vector<std::pair<float, float>> Windows(const CQzWizFacet& f) {
    std::vector<std::pair<float, float>> out;
    for (const auto& w : f.m_Windows) out.emplace_back(w->m_fX, w->m_fWidth);
    return out;
}

void ExpectWindows(const CQzWizFacet& f, const std::vector<std::pair<float, float>>& expected, const char* what) {
    auto got = Windows(f);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 0.001) << what << " window " << i;
        EXPECT_NEAR(got[i].second, expected[i].second, 0.001) << what << " window " << i;
    }
}

TEST(WindowPlacement, CountsWidthsAndGaps) {
    const float g = 16.0f / 6.0f;
    std::vector<std::pair<float, float>> six;
    for (int k = 0; k < 6; ++k) six.emplace_back(g / 2 + k * (4 + g), 4.0f);
    std::vector<std::pair<float, float>> fractional;
    for (int k = 0; k < 6; ++k) fractional.emplace_back(1.5f + k * 7.0f, k == 5 ? 2.0f : 4.0f);
    std::vector<std::pair<float, float>> five;
    for (int k = 0; k < 5; ++k) five.emplace_back(2.0f + k * 8.0f, 4.0f);
    const struct {
        const char* what;
        WindowWizard wizard;
        std::vector<std::pair<float, float>> windows;
    } cases[] = {
        {"width precedence: 6 of 4 feet", OneType(30, 4, 1), six},
        {"count 5.5: a narrower sixth", OneType(27.5f, 4, 0), fractional},
        {"count 5.5, minimum width 3: five", OneType(27.5f, 4, 0, 3), five},
        {"no typical width: one window of the required width", OneType(25, 0, 0), {{10, 20}}},
    };
    for (const auto& c : cases) {
        CQzWizFacetList facets;
        AddFacets(facets, {40});
        EXPECT_EQ(PlaceWindows(facets, c.wizard, "S"), 1) << c.what;
        ExpectWindows(*facets.m_Facets[0], c.windows, c.what);
        EXPECT_FLOAT_EQ(facets.m_Facets[0]->m_fTargetGlassArea, 400.0f * c.wizard.types[0].percentGlass[0] / 100.0f);
        // Two storeys, no doors: the ground floor copies them.
        EXPECT_EQ(facets.m_Facets[0]->m_GroundFloorWindows.size(), c.windows.size()) << c.what;
    }
}

// A typical window width of a few millionths of a foot asks for millions of
// windows (1e-8 for more than an int counts): a facet gets no more than it
// holds at the width asked for, never more than at the narrowest window the
// writers keep, and the rest is counted.
TEST(WindowPlacement, TinyTypicalWidthsAreBoundedByTheWall) {
    const struct {
        float typical;
        int precedence;
        std::size_t windows;
    } cases[] = {
        {1e-5f, 1, 4000}, {1e-8f, 0, 4000}, {1e-30f, 1, 4000}, {0.02f, 1, 1200}, {0.5f, 0, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typical);
        CQzWizFacetList facets;
        AddFacets(facets, {40});
        long long leftOut = 0;
        EXPECT_EQ(PlaceWindows(facets, OneType(30, c.typical, c.precedence), "S", &leftOut), 1);
        const CQzWizFacet& f = *facets.m_Facets[0];
        EXPECT_EQ(f.m_Windows.size(), c.windows);
        const double asked = std::ceil(24.0 / static_cast<double>(c.typical) - (c.precedence ? 0.5 : 0.0));
        EXPECT_NEAR(static_cast<double>(leftOut), std::min(asked, 1e15) - static_cast<double>(c.windows),
                    asked * 1e-6);
        EXPECT_EQ(f.m_GroundFloorWindows.size(), c.windows);
    }
}

TEST(WindowPlacement, SingleStoreyRowsSplitAroundTheDoors) {
    CQzWizFacetList facets;
    AddFacets(facets, {30});
    CQzWizFacet& f = *facets.m_Facets[0];
    f.AddDoors(0, 1, 7, 3, 0, 0, 1, 0, 0);
    facets.PositionAllDoors();
    WindowWizard w = OneType(100.0f * 8 * 5 / 300, 4, 1);  // 8 feet of window: two
    w.floorsAboveGrade = 1;
    EXPECT_EQ(PlaceWindows(facets, w, "S"), 1);
    // Available 2 x (13.5 - 1) = 25: one window in 0..12.5, one from 17.5.
    ExpectWindows(f, {{4.25f, 4}, {21.75f, 4}}, "split row");
    EXPECT_EQ(f.m_GroundFloorWindows.size(), 2u);

    // A facet with too little room beside its doors gets none.
    CQzWizFacetList tight;
    AddFacets(tight, {4});
    tight.m_Facets[0]->AddDoors(0, 1, 7, 3, 0, 0, 1, 0, 0);
    tight.PositionAllDoors();
    EXPECT_EQ(PlaceWindows(tight, w, "S"), 1);
    EXPECT_TRUE(tight.m_Facets[0]->m_Windows.empty());
}

TEST(WindowPlacement, SingleStoreySharedRowPassesTheDoors) {
    WindowWizard w = OneType(100.0f * 8 * 5 / 300, 4, 1);  // two windows each
    w.floorsAboveGrade = 1;
    w.sideBySide12 = 1;
    w.types[1] = w.types[0];
    CQzWizFacetList facets;
    AddFacets(facets, {30});
    facets.m_Facets[0]->AddDoors(0, 1, 7, 3, 0, 0, 1, 0, 0);
    facets.PositionAllDoors();
    EXPECT_EQ(PlaceWindows(facets, w, "S"), 1);
    // The row is 25 feet: column 0 takes 0..12.5, column 1 is split at the
    // middle with nothing left of it, so its windows go right of the doors.
    ExpectWindows(*facets.m_Facets[0], {{1.125f, 4}, {7.375f, 4}, {18.625f, 4}, {24.875f, 4}}, "shared row");
}

TEST(WindowPlacement, SideBySideColumnsShareTheRow) {
    WindowWizard w = OneType(15, 4, 1);  // 12 feet: 3 windows
    w.sideBySide12 = 1;
    w.types[1] = w.types[0];
    w.types[1].percentGlass[0] = 10;  // 8 feet: 2 windows
    w.types[1].sill = 2;
    CQzWizFacetList facets;
    AddFacets(facets, {40});
    EXPECT_EQ(PlaceWindows(facets, w, "S"), 1);
    // Columns of 12 and 8 feet; the 20 feet left over are shared in
    // proportion: 12 + 12 and 8 + 8.
    ExpectWindows(*facets.m_Facets[0], {{2, 4}, {10, 4}, {18, 4}, {26, 4}, {34, 4}}, "columns");
    EXPECT_EQ(facets.m_Facets[0]->m_Windows[3]->m_nType, 1);
    EXPECT_FLOAT_EQ(facets.m_Facets[0]->m_Windows[3]->m_fSill, 2.0f);
}

TEST(WindowPlacement, TheWidestColumnLosesOneWindowPerIteration) {
    // 36, 16 and 8 feet of 4-foot windows side by side on 40 feet: type 0
    // gives up one window at a time until the row fits exactly.
    WindowWizard w = OneType(45, 4, 1);
    w.sideBySide12 = w.sideBySide13 = w.sideBySide23 = 1;
    w.types[1] = w.types[0];
    w.types[1].percentGlass[0] = 20;
    w.types[2] = w.types[0];
    w.types[2].percentGlass[0] = 10;
    CQzWizFacetList facets;
    AddFacets(facets, {40});
    EXPECT_EQ(PlaceWindows(facets, w, "S"), 1);
    std::vector<std::pair<float, float>> expected;
    for (int k = 0; k < 10; ++k) expected.emplace_back(4.0f * k, 4.0f);
    ExpectWindows(*facets.m_Facets[0], expected, "three columns");
    std::vector<int> types;
    for (const auto& window : facets.m_Facets[0]->m_Windows) types.push_back(window->m_nType);
    EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
    // Every type still asks for its full share of glass.
    EXPECT_FLOAT_EQ(facets.m_Facets[0]->m_fTargetGlassArea, 300.0f);
}

TEST_F(EnvelopeBuilding, SizingThatDoesNotSettleIsLogged) {
    Load("OBJECT ShellWiz \"Tower\"\n");
    WindowWizard w = OneType(100, 0.1f, 1);
    w.types[0].height = 1;  // 400 feet of windows on 40, cut one at a time
    CQzWizFacetList facets;
    AddFacets(facets, {40});
    facets.m_Facets[0]->m_fX2 = 40;
    EXPECT_EQ(PlaceWindows(facets, w, "Tower"), 0);
    EXPECT_TRUE(facets.m_Facets[0]->m_Windows.empty());
    EXPECT_NE(std::string(NorvikStandIn_LogLines())
                  .find("Error positioning windows for shell 'Tower', direction #0, facet #0, (0, 0) -> (40, 0)"),
              std::string::npos);
}

}  // namespace
