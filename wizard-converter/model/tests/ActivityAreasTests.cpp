#include <vector>

#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/tests/SystemsTest.h"

namespace {

// Equals the 2000 and 800 that LoadClinic gives to its two zone groups. Slot areas are percentages
// of it, so 50 % is 1400.
constexpr float kShellArea = 2800.0f;

// The shell loader's order: activity areas, zone-group records, totals.
void LoadClinic(CQzWizActAreaAssignments& assignments, int mode = 1) {
    const int types[] = {3, 5, 7};
    const float percents[] = {50, 30, 20};
    // The slots have to exist before a zone group loads, because a record with a share of a
    // missing slot fails to load; FailedZoneGroupIsReset covers that case.
    for (int slot = 0; slot < 3; ++slot) assignments.AddActArea(slot, types[slot], percents[slot], kShellArea, mode);
    assignments.AllocateAASpaces(2);
    // A failed ASSERT ends this helper and not the calling test, so the test would go on with
    // records that are not filled.
    ASSERT_EQ(assignments.m_pAASpaces[0].LoadFromDatabase(0, 2000.0f, assignments), 1);
    ASSERT_EQ(assignments.m_pAASpaces[1].LoadFromDatabase(1, 800.0f, assignments), 1);
    // Occupant counts and the values weighted by them rest on these totals, so this step follows
    // the loading.
    for (int i = 0; i < 2; ++i) assignments.m_pAASpaces[i].ComputeTotals();
}

class ActivityAreas : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuilding("building.nvk");
        // The shell is picked from the building just loaded, so this call cannot come before the
        // load.
        MakeActive("ShellWiz", "Clinic");
    }
    void TearDown() override { NorvikStandIn_Clear(); }
};

TEST_F(ActivityAreas, SlotsReadTheirElements) {
    CQzWizActAreaAssignments assignments;
    LoadClinic(assignments);
    ASSERT_EQ(assignments.m_ActAreas.size(), 3u);
    const CQzWizActArea& exam = *assignments.m_ActAreas[0];
    const CQzWizActArea& lobby = *assignments.m_ActAreas[1];
    const CQzWizActArea& flat = *assignments.m_ActAreas[2];
    EXPECT_EQ(exam.m_strAbbreviation, "Exam");
    EXPECT_EQ(flat.m_strAbbreviation, "Flat");
    EXPECT_EQ(lobby.m_iWizardSchedule, 1);
    // 50 % of 2800 is 1400. The share on the next line is kept as a fraction, 30 % becoming 0.3.
    EXPECT_FLOAT_EQ(exam.m_fSlotArea, 1400.0f);
    EXPECT_FLOAT_EQ(lobby.m_fAreaShare, 0.3f);
    EXPECT_FLOAT_EQ(exam.m_fUnoccOccupants, 0.05f);
    EXPECT_EQ(flat.m_iResidentialHotWater, 1);
    // Lighting kinds (ILtModelInputs 8) in place of the single intensity; the
    // multiplier 0.5 applies.
    EXPECT_FLOAT_EQ(flat.m_fLightingKind[3], 2.0f);
    EXPECT_EQ(flat.m_fInteriorLighting, 0.0f);
    // Laundry counts as miscellaneous although that end use is not modelled.
    EXPECT_FLOAT_EQ(flat.m_fMiscElecIntensity, 0.25f);

    // Without end-use detail nothing of it is read.
    CQzWizActArea plain(2, 7, 20, kShellArea, 0);
    EXPECT_EQ(plain.m_fLightingKind[3], 0.0f);
    EXPECT_EQ(plain.m_fMiscElecIntensity, 0.0f);
    // The occupant density is not part of the end-use detail, so mode 0 still reads it.
    EXPECT_FLOAT_EQ(plain.m_fOccupantDensity, 400.0f);

    // Slot -1 has no element to read, so the density stays 0, yet the area still follows from the
    // percentage: 40 % of 2800 is 1120.
    CQzWizActArea empty(-1, 3, 40, kShellArea, 2);
    EXPECT_EQ(empty.m_fOccupantDensity, 0.0f);
    EXPECT_FLOAT_EQ(empty.m_fSlotArea, 1120.0f);
}

TEST_F(ActivityAreas, ZoneGroupTotalsSharesAndWeightedValues) {
    CQzWizActAreaAssignments assignments;
    LoadClinic(assignments);
    // The wing covers 2000, so its three shares are areas of 1000, 600 and 400, which give 10, 0
    // and 1 occupants.
    const CQzWizAASpace& wing = assignments.m_pAASpaces[0];
    // 50 % at 100 per occupant, 30 % without occupants, 20 % residential at 400.
    EXPECT_FLOAT_EQ(wing.m_fOccupants, 11.0f);
    EXPECT_FLOAT_EQ(wing.m_fResidentialOccupants, 1.0f);
    EXPECT_FLOAT_EQ(wing.GetResidentialShare(), 1.0f / 11.0f);

    // GetActArea returns the slot and hands both shares back through its references. The lobby has
    // 30 % of the area but no occupants, so an occupant share of 0 does not mean that the slot is
    // absent; a null result does, as for the indexes 3 and -1.
    float areaShare = 0, occupantShare = 0;
    ASSERT_NE(wing.GetActArea(1, areaShare, occupantShare), nullptr);
    EXPECT_FLOAT_EQ(areaShare, 0.3f);
    EXPECT_EQ(occupantShare, 0.0f);
    EXPECT_EQ(wing.GetActArea(3, areaShare, occupantShare), nullptr);
    EXPECT_EQ(wing.GetActArea(-1, areaShare, occupantShare), nullptr);

    struct Case {
        const char* what;
        int code;
        float floor;
        float expected;
    };
    // The code picks both a value and its weighting. Density by occupants is (10 * 100 + 1 * 400)
    // / 11 = 1400 / 11. For the residential ventilation areas the flat alone adds to the sum while
    // the divisor stays at 11 occupants, hence 0.05 / 11 and 400 / 11. The floor is a lower bound
    // on the result: 0.05 / 11 is about 0.0045, so a floor of 0.1 wins.
    const Case cases[] = {
        {"occupant density by occupants", 0, 0, 1400.0f / 11},
        {"sensible gain by occupants", 5, 0, 2730.0f / 11},
        {"lighting by area", 2, 0, 1.2f},
        {"infiltration by area", 8, 0, 0.048f},
        {"miscellaneous electric by area", 9, 0, 0.05f},
        {"lighting kind 4 by area", 42, 0, 0.9f},
        // Kind 4 shares: 1000 / 1200 and 200 / 1200.
        {"kind 4 to space by its share", 46, 0, 0.8f * 5 / 6 + 0.6f / 6},
        {"ventilation of residential ventilation areas", 37, 0, 0.05f / 11},
        {"occupant density of residential ventilation areas", 38, 0, 400.0f / 11},
        {"the floor holds", 37, 0.1f, 0.1f},
        {"an unknown code gives the floor", 55, 3, 3},
        {"never below a floor of 0", -1, 0, 0},
    };
    // The tolerance is absolute. At 1e-4 it still tells the smallest expected quotient, about
    // 0.0045, from 0.
    for (const Case& c : cases) EXPECT_NEAR(wing.GetWeightedActAreaValue(c.code, c.floor), c.expected, 1e-4) << c.what;
}

TEST_F(ActivityAreas, ZoneGroupSettingsAndDefaults) {
    CQzWizActAreaAssignments assignments;
    LoadClinic(assignments);
    const CQzWizAASpace& wing = assignments.m_pAASpaces[0];
    const CQzWizAASpace& residence = assignments.m_pAASpaces[1];
    EXPECT_EQ(wing.m_strName, "ExWg");
    // The number in this name is the object index plus one; the bare zone group of
    // MissingPropertiesGiveTheDefaults gets Fmk-ZG1 in the same way.
    EXPECT_EQ(residence.m_strName, "Fmk-ZG2");
    EXPECT_FLOAT_EQ(wing.m_fTemperature, 72.0f);
    // -99 stands for a temperature that was not given and must not be used as a number. The bare
    // zone group further down ends up with the same value.
    EXPECT_FLOAT_EQ(residence.m_fTemperature, -99.0f);
    EXPECT_FLOAT_EQ(wing.m_fEquipmentToReturn, 0.2f);
    EXPECT_FLOAT_EQ(residence.m_fEquipmentToReturn, -99.0f);
    EXPECT_EQ(wing.m_iExhaustFans, 1);
    EXPECT_FLOAT_EQ(wing.m_fExhaustFlow, 350.0f);
    EXPECT_EQ(wing.m_strSpaceParamName, "WingSpace");
    EXPECT_EQ(wing.m_strPendingSpaceParamName, "WingSpace");
    EXPECT_EQ(wing.m_iCoolingAllowed, 0);
    EXPECT_EQ(residence.m_iCoolingAllowed, 1);
    EXPECT_EQ(residence.m_iHeatingSystemClass, -1);
    // Heaters are counted from 0 over the DHWWiz objects, so having none needs a value of its own,
    // -1.
    EXPECT_EQ(wing.m_iHotWaterSystem, -1);
    EXPECT_EQ(residence.m_iHotWaterSystem, 1) << "the second DHWWiz object";
    EXPECT_EQ(residence.m_iResidentialHotWater, 1);
    EXPECT_EQ(residence.m_iNonResidentialHotWater, 0);
    EXPECT_FLOAT_EQ(residence.GetResidentialShare(), 1.0f);
    EXPECT_EQ(residence.m_iObjectIndex, 1);
    EXPECT_NE(residence.m_pDatabaseObject, nullptr);
}

TEST_F(ActivityAreas, FailedZoneGroupIsReset) {
    CQzWizActAreaAssignments assignments;
    assignments.AddActArea(0, 3, 50, kShellArea, 1);
    assignments.AddActArea(1, 5, 30, kShellArea, 1);
    assignments.AllocateAASpaces(1);
    CQzWizAASpace& wing = assignments.m_pAASpaces[0];
    // The wing has 20 % of slot 2, which this shell lacks.
    EXPECT_EQ(wing.LoadFromDatabase(0, 2000.0f, assignments), 0);
    // A failed load leaves nothing half-filled. With the object index back at -1, a search for
    // object 0 does not meet this record.
    EXPECT_EQ(wing.m_fArea, 0.0f);
    EXPECT_EQ(wing.m_iObjectIndex, -1);
    EXPECT_EQ(wing.m_pDatabaseObject, nullptr);
    EXPECT_TRUE(wing.m_ActAreas.empty());
    EXPECT_EQ(wing.m_AreaShares.m_nSize, 0);
    EXPECT_EQ(wing.LoadFromDatabase(9, 2000.0f, assignments), 0) << "no ZnGrpWiz object 9";
    EXPECT_EQ(wing.m_iObjectIndex, -1);
}

TEST_F(ActivityAreas, LookupsAndTheirBounds) {
    CQzWizActAreaAssignments assignments;
    LoadClinic(assignments);
    EXPECT_EQ(assignments.GetAASpace(2, 0), nullptr) << "no index table yet";
    // The table maps a row and a column to the position of a zone-group record. Until it is
    // created, lookups answer null.
    assignments.CreateIndexTable(2);
    EXPECT_TRUE(assignments.SetIndex(2, 0, 0));
    EXPECT_TRUE(assignments.SetIndex(3, 1, 1));
    // The index is not checked when it is stored: 7 is accepted although there are two records,
    // and the lookups have to deal with it. Row 5 lies outside the table, so storing there is
    // refused.
    EXPECT_TRUE(assignments.SetIndex(4, 1, 7));
    EXPECT_FALSE(assignments.SetIndex(5, 0, 0));
    EXPECT_EQ(assignments.GetAASpace(2, 0), &assignments.m_pAASpaces[0]);
    EXPECT_EQ(assignments.GetZoneGroupObjectIndex(3, 1), 1);
    struct Cell {
        int row, column;
    };
    // Cell 0,0 was never set, cell 4,1 holds the unusable index 7, and the others lie outside the
    // table. Both lookups treat these cases alike.
    for (const Cell c : {Cell{0, 0}, Cell{4, 1}, Cell{5, 0}, Cell{-1, 0}, Cell{2, -1}, Cell{2, 2}}) {
        EXPECT_EQ(assignments.GetAASpace(c.row, c.column), nullptr) << c.row << "," << c.column;
        EXPECT_EQ(assignments.GetZoneGroupObjectIndex(c.row, c.column), -1) << c.row << "," << c.column;
    }
    EXPECT_EQ(assignments.FindAASpaceByObjectIndex(1), &assignments.m_pAASpaces[1]);
    EXPECT_EQ(assignments.FindAASpaceByObjectIndex(7), nullptr);

    // The index table goes together with the records, so the cell that answered before gives null
    // and not a pointer to a record that is gone.
    assignments.DeleteContents();
    EXPECT_TRUE(assignments.m_ActAreas.empty());
    EXPECT_EQ(assignments.m_iNumZoneGroups, 0);
    EXPECT_EQ(assignments.GetAASpace(2, 0), nullptr);
}

TEST_F(ActivityAreas, MostOccupiedZoneGroup) {
    CQzWizActAreaAssignments assignments;
    LoadClinic(assignments);  // 11 and 2 occupants
    CQzWizAASpace* wing = &assignments.m_pAASpaces[0];
    CQzWizAASpace* residence = &assignments.m_pAASpaces[1];
    // Sets the two records apart for the selector: -1 considers both, 0 the unconverted ones, 1
    // the converted ones, while 2 and -2 match nothing.
    wing->m_iConverted = 1;
    struct Case {
        int selector;
        CQzWizAASpace* expected;
    };
    for (const Case c : {Case{-1, wing}, Case{0, residence}, Case{1, wing}, Case{2, nullptr}, Case{-2, nullptr}})
        EXPECT_EQ(assignments.GetMaxOccupancyAASpace(c.selector), c.expected) << c.selector;

    residence->m_fOccupants = 11.0f;
    EXPECT_EQ(assignments.GetMaxOccupancyAASpace(-1), wing) << "a tie goes to the first";
    // A record needs occupants to be chosen, so with both at 0 the answer is null and not the
    // first record.
    wing->m_fOccupants = residence->m_fOccupants = 0.0f;
    EXPECT_EQ(assignments.GetMaxOccupancyAASpace(-1), nullptr);
}

TEST_F(ActivityAreas, LargestHotWaterZoneMustGainATenth) {
    CQzWizActAreaAssignments assignments;
    LoadClinic(assignments);
    CQzWizAASpace& residence = assignments.m_pAASpaces[1];  // residential, heater 1
    residence.m_fLargestZoneArea[kLargestConditionedZone] = 500.0f;
    residence.m_strLargestZoneName[kLargestConditionedZone] = "Flat Zn";
    struct Case {
        int system, kind;
        bool nonResidential;
        float best;
        bool found;
    };
    // The search starts from the caller's best area and wants a clear gain: 500 over 499.95 gains
    // 0.05 and is refused, 500 over 499.5 gains 0.5 and is taken. The other rows start at 0, so it
    // is the filter that stops them: a non-residential search, heater 0, kind 4 and heater -1.
    const Case cases[] = {
        {1, 0, false, 499.95f, false}, {1, 0, false, 499.5f, true}, {1, 0, true, 0.0f, false},
        {0, 0, false, 0.0f, false},    {1, 4, false, 0.0f, false},  {-1, 0, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Name and best area go in and come out. A search that finds nothing must leave both
        // alone, so that a caller can keep an earlier result.
        std::string name = "unchanged";
        float best = c.best;
        EXPECT_EQ(assignments.FindLargestDHWZnGrpZoneName(c.system, c.kind, c.nonResidential, name, best), c.found)
            << c.system << " " << c.best;
        EXPECT_EQ(name, c.found ? "Flat Zn" : "unchanged");
        EXPECT_EQ(best, c.found ? 500.0f : c.best);
    }
}

TEST(ActivityAreasEmpty, MissingPropertiesGiveTheDefaults) {
    LoadBuildingText("OBJECT ShellWiz \"Bare\"\n  CHILD ZnGrpWiz \"Empty\"\n");
    CQzWizActAreaAssignments assignments;
    const CQzWizActArea* area = assignments.AddActArea(0, 1, 100, 1000, 2);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->m_fOccupantDensity, 0.0f);
    EXPECT_EQ(area->m_strAbbreviation, "");
    assignments.AllocateAASpaces(1);
    CQzWizAASpace& group = assignments.m_pAASpaces[0];
    // A zone group without shares still counts as loaded; that differs from having a share of a
    // slot that does not exist.
    EXPECT_EQ(group.LoadFromDatabase(0, 500.0f, assignments), 1);
    group.ComputeTotals();
    EXPECT_EQ(group.m_strName, "Fmk-ZG1");
    EXPECT_TRUE(group.m_ActAreas.empty());
    EXPECT_EQ(group.m_fOccupants, 0.0f);
    // Without occupants the share is 0 instead of 0 / 0, and the weighted value falls back to the
    // floor passed in, here 42.
    EXPECT_EQ(group.GetResidentialShare(), 0.0f);
    EXPECT_EQ(group.GetWeightedActAreaValue(0, 42.0f), 42.0f);
    EXPECT_EQ(group.m_iHotWaterSystem, -1);
    EXPECT_EQ(group.m_fTemperature, -99.0f);
    EXPECT_EQ(group.m_iCoolingAllowed, 1);
    CIntArray indexes;
    CFloatArray values;
    std::vector<CQzWizAASpace*> records;
    EXPECT_EQ(assignments.LoadDHWZnGrpFloatArrays(-1, indexes, values, records, 1, 0), 0.0f);
    EXPECT_TRUE(records.empty());
    NorvikStandIn_Clear();
}

// Needs a database that holds every ModelEnduse element and the cooking
// values per slot.
TEST(ActivityAreasCooking, Mode1CooksOnlyInKitchensWithElement0) {
    LoadBuildingText("");
    if (!DatabaseHoldsElements("ShellWiz", "ModelEnduse", 14) || !DatabaseHoldsElements("ShellWiz", "CEDivEIntens", 8) ||
        !DatabaseHoldsElements("ShellWiz", "CEGSensFrac", 8))
        GTEST_SKIP() << "the database holds one element of ModelEnduse and of the cooking values";
    LoadBuildingText(R"(OBJECT ShellWiz "Diner"
  ModelEnduse[0] = 0 0 0 1
  CEIsKitchenArea[0] = 0 1 1
  CEDivEIntens[0] = 12 30 40
  CEGSensFrac[0] = 0.2 0.3 0.4
)");
    struct Case {
        int slot, mode;
        float electric, gasSensible;
    };
    // Mode 1 reads element 0 for each slot, with CEIsKitchenArea as a switch: slot 0 is no kitchen
    // and gets 0, slots 1 and 2 both get 12 and 0.2. Mode 2 reads the slot's own element whatever
    // the switch says, so slot 0 gets 12 and slot 2 gets 40. Mode 0 leaves the values at 0.
    for (const Case c : {Case{0, 1, 0, 0}, Case{1, 1, 12, 0.2f}, Case{2, 1, 12, 0.2f}, Case{0, 2, 12, 0.2f},
                         Case{2, 2, 40, 0.4f}, Case{1, 0, 0, 0}}) {
        CQzWizActArea area(c.slot, 1, 50, 1000, c.mode);
        EXPECT_FLOAT_EQ(area.m_fCookingElecIntensity, c.electric) << c.slot << " mode " << c.mode;
        EXPECT_FLOAT_EQ(area.m_fCookingGasSensibleFrac, c.gasSensible) << c.slot << " mode " << c.mode;
    }
    NorvikStandIn_Clear();
}

// Needs a database that holds the hot water flow rates per element.
TEST(ActivityAreasHotWater, FlowRatesOfTheGroupsOfOneHeater) {
    LoadBuildingText("");
    // The highest element used below has index 10, so 11 elements have to be there.
    if (!DatabaseHoldsElements("ZnGrpWiz", "NRDHWFlowRate", 11))
        GTEST_SKIP() << "the database holds one element of NRDHWFlowRate";
    LoadBuildingText(R"(OBJECT ShellWiz "Block"
  ActAreaType[0] = 1
  CHILD ZnGrpWiz "A"
    NRDHWFlowRate[9] = 3 0.5
    AssignedDHWSys = @DHWWiz:"H"
  CHILD ZnGrpWiz "B"
    NRDHWFlowRate[9] = 0 0.00005
    AssignedDHWSys = @DHWWiz:"H"
  CHILD ZnGrpWiz "C"
    NRDHWFlowRate[9] = 2 2
OBJECT DHWWiz "H"
)");
    MakeActive("ShellWiz", "Block");
    CQzWizActAreaAssignments assignments;
    assignments.AllocateAASpaces(3);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(assignments.m_pAASpaces[i].LoadFromDatabase(i, 100, assignments), 1);
    // A and B differ in their flow rates alone, so the flag follows from those: 3 and 0.5 set it,
    // 0 and 0.00005 do not.
    EXPECT_EQ(assignments.m_pAASpaces[0].m_iNonResidentialHotWater, 1);
    EXPECT_EQ(assignments.m_pAASpaces[1].m_iNonResidentialHotWater, 0);
    CIntArray indexes;
    CFloatArray values;
    std::vector<CQzWizAASpace*> records;
    const int flowRate = static_cast<int>(Nvx_GetDatabaseID("NRDHWFlowRate", Nvx_GetDBComponentID("ZnGrpWiz"), 0, 0));
    // Element 1 + 9: A's 0.5 counts, B's 0.00005 does not, C has no heater.
    EXPECT_FLOAT_EQ(assignments.LoadDHWZnGrpFloatArrays(0, indexes, values, records, flowRate, 1), 0.5f);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], &assignments.m_pAASpaces[0]);
    // The index array and the records run in parallel, with an entry for each zone group that
    // counted.
    EXPECT_EQ(indexes.m_nSize, 1);
    EXPECT_EQ(indexes.m_pData[0], 0);
    NorvikStandIn_Clear();
}

}  // namespace
