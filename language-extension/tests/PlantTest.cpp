/*
 * Builds a CVexlPlant from a loaded building and checks the network it forms: loops by type and
 * subtype, secondary loops under their primary, equipment under the loops it serves, and pumps
 * under both. Expected results are lists of reference numbers, since the objects themselves are
 * reached only by pointer. Further tests cover type lookups, renumbering after a deletion, and a
 * key file that lacks a needed keyword. Tolvane_Init must succeed before a plant is constructed.
 */
#include <gtest/gtest.h>

#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/VexlPlant.h"
#include "language-extension/tests/Compiler.h"

namespace {

using testing_support::Messages;

// Reduces the pointers to reference numbers in their stored order, so a comparison checks the
// order as well as the members.
std::vector<int> References(const std::vector<CVexlCirculationLoop*>& loops) {
    std::vector<int> out;
    for (auto* l : loops) out.push_back(l->m_iReference);
    return out;
}

std::vector<int> References(const std::vector<CVexlPlantEquipment*>& items) {
    std::vector<int> out;
    for (auto* e : items) out.push_back(e->m_iReference);
    return out;
}

class Plant : public ::testing::Test {
protected:
    // Clears the messages after binding, so that any found later come from the plant.
    void SetUp() override {
        ASSERT_EQ(Tolvane_Init(""), 1);
        Messages().Clear();
    }
    LoadedCompiler compiler{TEST_SOURCE_DIR "/plant.txt"};
};

TEST_F(Plant, LoopsEquipmentAssignmentsAndPumps) {
    CVexlPlant plant;
    EXPECT_TRUE(Messages().Messages().empty());

    std::vector<CVexlCirculationLoop*> chw;
    // The arguments after the vector are loop type and subtype, and -1 accepts either subtype. The
    // return value is the number of loops found.
    ASSERT_EQ(plant.GetLoops(chw, 1, -1), 2);
    CVexlCirculationLoop* primary = chw[0];
    EXPECT_EQ(primary->m_iReference, 4);
    EXPECT_EQ(primary->m_iSubtype, 1);
    EXPECT_EQ(primary->m_iProcess, 1);  // second PROCESS-FLOW element
    // The secondary loop is in its type's array and under its primary.
    EXPECT_EQ(References(primary->m_secondaryLoops), std::vector<int>{5});
    EXPECT_EQ(chw[1]->m_iSubtype, 2);
    CLongArray refs;
    // Subtype 2 narrows the two loops of type 1 to the secondary one.
    EXPECT_EQ(plant.GetLoopReferences(refs, 1, 2), 1);
    EXPECT_EQ(refs.m_pData[0], 5);
    EXPECT_EQ(plant.GetLoopReferences(refs, 10, -1), 0);

    ASSERT_NE(primary->m_pPump, nullptr);
    EXPECT_EQ(primary->m_pPump->m_iReference, 1);
    EXPECT_EQ(primary->m_pPump->m_iCommand, 63);
    // The first index of m_assignments separates the ways equipment is tied to a loop: 0 holds
    // what serves it and 2 holds heat recovery, as the hot-water loop below shows. One chiller can
    // therefore appear under two loops.
    EXPECT_EQ(References(primary->m_assignments[0]), std::vector<int>{8});

    std::vector<CVexlCirculationLoop*> hw;
    ASSERT_EQ(plant.GetLoops(hw, 4, -1), 1);
    EXPECT_EQ(hw[0]->m_iProcess, 0);
    EXPECT_EQ(hw[0]->m_pPump, nullptr);
    EXPECT_EQ(References(hw[0]->m_assignments[0]), std::vector<int>{9});  // the boiler serves it
    EXPECT_EQ(References(hw[0]->m_assignments[2]), std::vector<int>{8});  // heat recovery of the chiller
    EXPECT_TRUE(hw[0]->m_assignments[1].empty());

    // Only the exchanger of TYPE 3 is attached through its third keyword set.
    std::vector<CVexlCirculationLoop*> wlhp;
    ASSERT_EQ(plant.GetLoops(wlhp, 7, -1), 1);
    EXPECT_EQ(References(wlhp[0]->m_assignments[0]), std::vector<int>{10});

    // Equipment pumps in keyword order; the pump list of the exchanger's set 3.
    for (CVexlPlantEquipment* e : plant.m_equipment) {
        EXPECT_EQ(e->IsValid(), 1);
        // Chiller 8 has two pumps and exchanger 10 has one; the other five entries, the pumps
        // themselves among them, have none.
        const std::vector<int> expected = e->m_iReference == 8    ? std::vector<int>{2, 3}
                                          : e->m_iReference == 10 ? std::vector<int>{1}
                                                                  : std::vector<int>{};
        EXPECT_EQ(References(e->m_pumps), expected) << e->m_iReference;
    }
    // Pumps are equipment too: pumps 1 to 3 and items 8 to 11 make seven.
    EXPECT_EQ(plant.m_equipment.size(), 7u);
    // Reference numbers start at 1, so 0 finds no pump and gives null.
    EXPECT_EQ(plant.GetPumpPointer(0), nullptr);
}

TEST_F(Plant, EquipmentTypesAndAbbreviations) {
    CVexlPlant plant;
    // Command 64 looks up loops, so reference 1, a pump, gives 0 there. A result of 0 doesn't
    // prove that the item is missing: pump 2 exists under command 63 and still gives 0.
    struct Case {
        int command, reference, type;
    } cases[] = {
        {64, 6, 4}, {64, 7, 7}, {64, 1, 0}, {82, 10, 3}, {82, 11, 1}, {65, 8, 0}, {63, 2, 0}, {66, 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plant.GetEquipmentType(c.command, c.reference), c.type) << c.command << "/" << c.reference;
    // Types 1 to 9 have an abbreviation; the values on either side give a null pointer, which a
    // caller must check before using the text.
    EXPECT_STREQ(plant.GetLoopTypeAbbreviation(1), "CHW");
    EXPECT_STREQ(plant.GetLoopTypeAbbreviation(5), "2-PipeH");
    EXPECT_STREQ(plant.GetLoopTypeAbbreviation(9), "CW");
    EXPECT_EQ(plant.GetLoopTypeAbbreviation(0), nullptr);
    EXPECT_EQ(plant.GetLoopTypeAbbreviation(10), nullptr);
}

// Only references above the deleted one go down, and only among items of the same kind. The
// deleted object stays in the plant with its old number, so for a time two objects can share a
// reference.
TEST_F(Plant, ReferencesFollowADeletion) {
    CVexlPlant plant;
    plant.DecrementReferenceIndicesFollowingDeletion(5);  // a loop
    CLongArray refs;
    plant.GetLoopReferences(refs, 1, -1);
    EXPECT_EQ(std::vector<int>(refs.m_pData, refs.m_pData + refs.m_nSize), (std::vector<int>{4, 5}));  // 5 stays
    // Both the secondary loop and the moved hot-water loop now carry 5. The lookup answers with
    // type 1, that of the secondary loop.
    EXPECT_EQ(plant.GetEquipmentType(64, 5), 1);
    // The array is refilled and not appended to, so index 0 now belongs to the hot-water loop.
    EXPECT_EQ(plant.GetLoopReferences(refs, 4, -1), 1);
    EXPECT_EQ(refs.m_pData[0], 5);  // the HW loop moved down
    // The loop that was 7 is found as 6, and nothing answers to 7 any longer.
    EXPECT_EQ(plant.GetEquipmentType(64, 6), 7);
    EXPECT_EQ(plant.GetEquipmentType(64, 7), 0);
    EXPECT_EQ(plant.GetEquipmentType(82, 10), 3);  // equipment unchanged

    plant.DecrementReferenceIndicesFollowingDeletion(2);  // a pump
    std::vector<int> pumps;
    for (CVexlPlantEquipment* e : plant.m_equipment)
        if (e->m_iCommand == 63) pumps.push_back(e->m_iReference);
    // Pumps 1, 2 and 3 became 1, 2 and 2: the deleted one keeps its number and the third takes the
    // same.
    EXPECT_EQ(pumps, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(plant.GetEquipmentType(82, 10), 3);
}

// Writes a key file in which one keyword the plant looks up has another name, then constructs
// plants against it.
TEST(PlantWithoutKeywords, ShowsTheMessageAndStaysEmpty) {
    keyfile::Vocabulary v = keyfile::FixtureVocabulary();
    // Command numbers are 1-based and the vector is 0-based, hence the 1 taken off. The keyword is
    // renamed in every set, so that no set still offers it.
    auto& hx = v.commands[82 - 1].sets;
    for (auto& set : hx) set[2].name = "HX-PUMPS";  // no HX-PUMP any more
    testing_support::TempDir dir{"plant"};
    const std::string keyFile = dir / "vexl.bin";
    ASSERT_TRUE(keyfile::WriteKeyFile(keyFile, v));
    ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), TEST_SOURCE_DIR "/building.txt"), 1) << CantrelStandIn_LastError();
    LoadVexlKeyFile(keyFile.c_str(), "fixture", (dir / "vexl.cache").c_str());
    ASSERT_EQ(Tolvane_Init(""), 1);
    // The ids belong to the application object, which outlives a single test. Ids found earlier
    // would hide the renamed keyword.
    tolvane::TheApp().plantKeywordIds.clear();

    for (int i = 0; i < 2; ++i) {  // the lookup is tried again each time
        Messages().Clear();
        CVexlPlant plant;
        ASSERT_EQ(Messages().Messages().size(), 1u);
        EXPECT_EQ(Messages().Messages()[0].text, "CVexlPlant::Init() failed.");
        std::vector<CVexlCirculationLoop*> loops;
        EXPECT_EQ(plant.GetLoops(loops, 1, -1), 0);
        EXPECT_TRUE(plant.m_equipment.empty());
        // The abbreviations don't depend on the keyword lookup, so they work even in a plant that
        // failed to initialise.
        EXPECT_STREQ(plant.GetLoopTypeAbbreviation(4), "HW");
        EXPECT_EQ(plant.Init(), 0);
    }
    // This test loads the key file by hand and not through LoadedCompiler, so it has to unload it
    // as well.
    CantrelStandIn_Unload();
}

}  // namespace
