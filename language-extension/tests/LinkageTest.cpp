/*
 * Checks how the components of a building refer to one another: links between components of one
 * command, references made by keywords, parents and children, and the symbol lists offered for a
 * keyword. Most tests use the Linkage fixture, which loads linkage.txt into the compiler and then
 * binds the extension to it. The expected numbers are component references in that building, so
 * they change with its order of components. Tests that need another vocabulary or building load
 * their own and bind again.
 */
#include <gtest/gtest.h>

#include "language-extension/Linkage.h"
#include "language-extension/Tolvane.h"
#include "language-extension/tests/Compiler.h"

namespace {

// References run through all commands of linkage.txt: S1 and S2 are 1 and 2, W1 to W3 are 3 to 5,
// the window is 6, the interior wall 7, P1 and P2 are 8 and 9, and L1 to L3 are 10 to 12.
constexpr int kSpace = 8, kWall = 10, kWindow = 12, kInteriorWall = 13, kPump = 63, kLoop = 64;

class Linkage : public ::testing::Test {
protected:
    // The compiler member is constructed before SetUp runs, so the building is loaded when
    // Tolvane_Init binds to it.
    void SetUp() override { ASSERT_EQ(Tolvane_Init(""), 1); }
    LoadedCompiler compiler{TEST_SOURCE_DIR "/linkage.txt"};
};

// Flattens the array to its values, keeping their order, so that a whole list can be compared at
// once.
std::vector<int> Values(const CVexlSymTypeArray& a) {
    std::vector<int> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(a.GetAt(i)->m_nValue);
    return out;
}

// A component is linkable when its command has another component and, if the command has a TYPE
// keyword, one of the same TYPE. L1 can be linked because L2 is also HW.
TEST_F(Linkage, WhichComponentsMayBeLinked) {
    struct Case {
        int command, reference, linkable;
    } cases[] = {
        {kWindow, 6, 0},  // the only component of its command
        {kLoop, 10, 1},   // another loop of the same TYPE
        {kLoop, 12, 0},   // the only CHW loop
        {kSpace, 1, 1},   // no TYPE keyword
        {kSpace, 6, 0},   // not a space
    };
    for (const Case& c : cases)
        EXPECT_EQ(VexlExt_IsComponentLinkable(c.command, c.reference), c.linkable) << c.command << "/" << c.reference;
}

// The second argument selects the action: -1 reads the link, 0 removes it, and a reference sets
// it. A successful change answers the component's own reference, here 10, and a refused one 0.
// When reading, 0 stands both for no link and for a component that is not of the command.
TEST_F(Linkage, SettingAndReadingLinks) {
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, 10, 10), 0);  // itself
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, -1, 10), 0);
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, 8, 10), 0);  // a pump
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, 11, 10), 10);
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, -1, 10), 11);
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, 0, 10), 10);
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, -1, 10), 0);
    EXPECT_EQ(VexlExt_GetSetLinkage(kLoop, -1, 8), 0);  // not a loop
}

TEST_F(Linkage, CandidatesLinkedComponentsAndCycles) {
    CVexlSymTypeArray out;
    int count = -1, current = -1;
    // Walls under one space: only those of a smaller reference are candidates.
    ASSERT_EQ(VexlExt_GetNumLinkages(kWall, 4, &count, &current, &out, 1), 1);
    // The list is replaced by each call, not appended to: the next call gives 3 and 4, with 3 only
    // once.
    EXPECT_EQ(Values(out), std::vector<int>{3});
    EXPECT_EQ(count, 0);
    ASSERT_EQ(VexlExt_GetNumLinkages(kWall, 5, &count, &current, &out, 1), 1);
    EXPECT_EQ(Values(out), (std::vector<int>{3, 4}));

    // W3 linked to W2: W2 now has one linked component, W3 its current link.
    ASSERT_EQ(VexlExt_GetSetLinkage(kWall, 4, 5), 5);
    // With 0 as the last argument the list holds the components linked to this one; with 1 it
    // holds the candidates it could link to.
    ASSERT_EQ(VexlExt_GetNumLinkages(kWall, 4, &count, &current, &out, 0), 1);
    EXPECT_EQ(Values(out), std::vector<int>{5});
    EXPECT_EQ(count, 1);
    ASSERT_EQ(VexlExt_GetNumLinkages(kWall, 5, &count, &current, &out, 1), 1);
    EXPECT_EQ(current, 4);

    // W1 linked to W3 would let W2 -> W1 -> W3 -> W2 loop: W1 is no candidate
    // of W2 and, W3 being linked to it, W2 answers 0.
    ASSERT_EQ(VexlExt_GetSetLinkage(kWall, 5, 3), 3);
    EXPECT_EQ(VexlExt_GetNumLinkages(kWall, 4, &count, &current, &out, 1), 0);
    EXPECT_EQ(out.GetSize(), 0);

    // A cycle already in the data ends the walk.
    ASSERT_EQ(VexlExt_GetSetLinkage(kWall, 3, 5), 5);
    ASSERT_EQ(VexlExt_GetSetLinkage(kWall, 5, 3), 3);
    // The answer is 1 although the list is empty, so it must not be taken for the number of
    // candidates.
    EXPECT_EQ(VexlExt_GetNumLinkages(kWall, 4, &count, &current, &out, 1), 1);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(Linkage, KeywordAssignments) {
    // The counts start at -1 so that one the call leaves unset fails the comparison.
    int n[5] = {-1, -1, -1, -1, -1};
    // Room for four records of nine ints each; the last argument of the call is that number of
    // records, not of ints.
    int records[9 * 4] = {};
    ASSERT_EQ(VexlExt_GetNumKeywordAssignments(kPump, 8, &n[0], &n[1], &n[2], &n[3], &n[4], records, 4), 0);
    EXPECT_EQ(std::vector<int>(n, n + 5), (std::vector<int>{2, 0, 2, 0, 0}));
    const int loopPump = 233;  // keyword number of LOOP-PUMP
    // P1 is the pump of both L1 and L2. Within a record, position 2 is the referring command, 3
    // the keyword and 5 the referring component, so the second record has 11 at index 9 + 5.
    EXPECT_EQ(std::vector<int>(records, records + 9), (std::vector<int>{0, 1, kLoop, loopPump, 0, 10, 0, 0, 0}));
    EXPECT_EQ(records[9 + 5], 11);

    // Two assignments do not fit into one record: the answer is 1 and n[2] drops to 1. An unknown
    // component answers 2 below, while a pump that nobody names still answers 0.
    EXPECT_EQ(VexlExt_GetNumKeywordAssignments(kPump, 8, &n[0], &n[1], &n[2], &n[3], &n[4], records, 1), 1);
    EXPECT_EQ(n[2], 1);
    EXPECT_EQ(VexlExt_GetNumKeywordAssignments(kPump, 9, &n[0], &n[1], &n[2], &n[3], &n[4], records, 4), 0);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(VexlExt_GetNumKeywordAssignments(kPump, 99, &n[0], &n[1], &n[2], &n[3], &n[4], records, 4), 2);

    EXPECT_EQ(VexlExt_ComponentReferencedByKeywordAssignment(kPump, 8), 1);
    EXPECT_EQ(VexlExt_ComponentReferencedByKeywordAssignment(kPump, 9), 0);
    EXPECT_EQ(VexlExt_ComponentReferencedByKeywordAssignment(kLoop, 10), 1);  // L2's primary
}

// The index is built in one pass and must give the same answers as a separate lookup for each
// component.
TEST_F(Linkage, TheOnePassIndexAgreesWithTheLookups) {
    const tolvane::ReferenceIndex index = tolvane::BuildReferenceIndex();
    // Position r - 1 holds the command of reference r, so this array has to follow the order of
    // linkage.txt.
    const int commands[] = {kSpace,        kSpace, kWall, kWall, kWall, kWindow,
                            kInteriorWall, kPump,  kPump, kLoop, kLoop, kLoop};
    int referenced = 0, parents = 0;
    for (int r = 1; r <= 12; ++r) {
        const int c = commands[r - 1];
        EXPECT_EQ(index.Referenced(c, r), VexlExt_ComponentReferencedByKeywordAssignment(c, r) != 0) << r;
        EXPECT_EQ(index.HasChildren(c, r), VexlGetNumChildrenAndOrAssignments(c, r, 0, 1, 0, -1, 0) != 0) << r;
        // A reference is asked for under a command it does not belong to, which shows that the
        // index checks the pair and not the number alone.
        EXPECT_FALSE(index.Referenced(c == kPump ? kLoop : kPump, r)) << r;  // not of that command
        referenced += index.Referenced(c, r);
        parents += index.HasChildren(c, r);
    }
    // The totals guard against both sides agreeing on the same wrong answer, such as no references
    // at all.
    EXPECT_EQ(referenced, 3);  // S2 (NEXT-TO), P1, L1
    EXPECT_EQ(parents, 2);     // S1, W1
}

TEST_F(Linkage, ChildAndAssignedReferences) {
    EXPECT_EQ(VexlGetNumChildrenAndOrAssignments(kSpace, 1, 0, 1, 0, -1, 0), 4);  // three walls and IW
    EXPECT_EQ(VexlGetNumChildrenAndOrAssignments(kWindow, 6, 0, 1, 1, -1, 0), 0);
    // The -7 lies beyond the room given to the calls and must survive them.
    std::int32_t refs[4] = {0, 0, 0, -7};
    // S1 has three walls and there is room for two: the first two are stored and the answer 0 says
    // that the list is incomplete. With room for three it is 1.
    EXPECT_EQ(VexlGetChildRefs(kSpace, 2, refs, 1, kWall, 0), 0);  // 2 of 3 stored
    EXPECT_EQ(std::vector<int>(refs, refs + 4), (std::vector<int>{3, 4, 0, -7}));
    EXPECT_EQ(VexlGetChildRefs(kSpace, 3, refs, 1, kWall, 0), 1);
    EXPECT_EQ(refs[2], 5);

    std::int32_t assigned[2] = {};
    // The upper 32 bits hold the number of references and the lowest bit tells whether all fitted.
    // L2 names L1 and P1, giving 2 and 1; with room for one, the upper half is still 2 and the
    // lower half 0.
    EXPECT_EQ(VexlGetAssignedRefs(kLoop, 2, assigned, 11), (std::int64_t{2} << 32) | 1);
    EXPECT_EQ(std::vector<int>(assigned, assigned + 2), (std::vector<int>{10, 8}));
    EXPECT_EQ(VexlGetAssignedRefs(kLoop, 1, assigned, 11), (std::int64_t{2} << 32));
}

TEST_F(Linkage, RecreationRecords) {
    int children = -1, assignments = -1, lists = -1;
    // Loading fills a list that later calls read by index from 0, and the next load replaces it.
    // The answer is the number of records: five children and one assignment make 6.
    ASSERT_EQ(VexlLoadChildAndOrAssignmentRecreationInfo(kSpace, 1, 1, 1, &children, &assignments, &lists), 6);
    EXPECT_EQ(children, 5);
    EXPECT_EQ(assignments, 1);
    EXPECT_EQ(lists, 0);
    // The order is depth first: the window follows its wall, reference 3, before the next wall of
    // the space. The owner is the component through which the record was reached, so the window
    // has 3 and the NEXT-TO record has 7.
    struct Expected {
        int child, command, reference, keyword, owner, follow;
    } expected[] = {
        {1, kWall, 3, 0, 1, 1},         {1, kWindow, 6, 0, 3, 1}, {1, kWall, 4, 0, 1, 1}, {1, kWall, 5, 0, 1, 1},
        {1, kInteriorWall, 7, 0, 1, 1}, {0, kSpace, 2, 12, 7, 0},  // NEXT-TO is recorded, never followed
    };
    for (int i = 0; i < 6; ++i) {
        int child = -1;
        std::int32_t r[7] = {-1, -1, -1, -1, -1, -1, -1};
        ASSERT_EQ(VexlGetChildAndOrAssignmentRecreationInfo(i, &child, r), 1);
        const Expected& e = expected[i];
        EXPECT_EQ((std::vector<int>{child, r[0], r[1], r[2], r[3], r[4], r[6]}),
                  (std::vector<int>{e.child, e.command, e.reference, e.keyword, 0, e.owner, e.follow}))
            << i;
        // Position 5 is not written by the call and keeps its starting value.
        EXPECT_EQ(r[5], -1);
    }
    // An index outside the list answers 0, also with null for both outputs.
    EXPECT_EQ(VexlGetChildAndOrAssignmentRecreationInfo(6, nullptr, nullptr), 0);
    EXPECT_EQ(VexlGetChildAndOrAssignmentRecreationInfo(-1, nullptr, nullptr), 0);

    // L2 names L1 and P1, L1 names P1 again: P1 is recorded once.
    ASSERT_EQ(VexlLoadChildAndOrAssignmentRecreationInfo(kLoop, 11, 1, 1, &children, &assignments, nullptr), 2);
    std::int32_t r[7] = {};
    ASSERT_EQ(VexlGetChildAndOrAssignmentRecreationInfo(1, nullptr, r), 1);
    // The owner is 10 because L1 is followed before L2's own pump is looked at, so P1 is first met
    // through L1.
    EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[4]}), (std::vector<int>{kPump, 8, 6, 10}));
    EXPECT_EQ(VexlLoadChildAndOrAssignmentRecreationInfo(99, 1, 1, 1, &children, &assignments, nullptr), 0);
}

TEST(LinkageLimits, PassingTheMaximumOccurrencesGivesMinusOne) {
    keyfile::Vocabulary v = keyfile::FixtureVocabulary();
    // Command numbers start at 1 and the vector at 0. The building already has its one window, so
    // recreating S1 with the window below it would go past the limit.
    v.commands[kWindow - 1].maxOccurrences = 1;
    testing_support::TempDir dir{"limits"};
    const std::string keyFile = dir / "vexl.bin";
    ASSERT_TRUE(keyfile::WriteKeyFile(keyFile, v));
    ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), TEST_SOURCE_DIR "/linkage.txt"), 1) << CantrelStandIn_LastError();
    LoadVexlKeyFile(keyFile.c_str(), "fixture", (dir / "vexl.cache").c_str());
    ASSERT_EQ(Tolvane_Init(""), 1);
    int children = 0, assignments = 0;
    EXPECT_EQ(VexlLoadChildAndOrAssignmentRecreationInfo(kSpace, 1, 1, 1, &children, &assignments, nullptr), -1);
    // W2 has nothing below it and names nothing, so the window limit plays no part and the answer
    // is 0, not -1.
    EXPECT_EQ(VexlLoadChildAndOrAssignmentRecreationInfo(kWall, 4, 1, 1, &children, &assignments, nullptr), 0);
    // No LoadedCompiler is used here, so the test unloads the building itself.
    CantrelStandIn_Unload();
}

}  // namespace

namespace {

std::vector<std::string> Names(const CVexlSymTypeArray& a) {
    std::vector<std::string> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(a.GetAt(i)->m_strText);
    return out;
}

TEST_F(Linkage, SymbolListsForAKeyword) {
    CVexlSymTypeArray out;
    using V = std::vector<std::string>;
    // Possible parents: spaces for walls; walls for doors, but no interior wall.
    EXPECT_EQ(VexlLoadSymbolList(&out, 0, 1, 999998, kWall, 0, 0, 0, 0, 0), 2);
    EXPECT_EQ(Names(out), (V{"S1", "S2"}));
    EXPECT_EQ(VexlLoadSymbolList(&out, 0, 1, 999998, 33, 0, 0, 0, 0, 0), 3);
    EXPECT_EQ(Names(out), (V{"W1", "W2", "W3"}));
    // The answer 0 comes with a cleared list, since the third argument is 1 here.
    EXPECT_EQ(VexlLoadSymbolList(&out, 0, 1, 999998, kSpace, 0, 0, 0, 0, 0), 0);  // no parent class required

    const int loopPump = 233, primaryLoop = 230;
    EXPECT_EQ(VexlLoadSymbolList(&out, kPump, 1, loopPump, kLoop, 10, 0, 0, 0, 0), 2);
    EXPECT_EQ(Names(out), (V{"P1", "P2"}));
    // Values in a symbol list are not plain references: P1 is 8 but appears as 27.
    EXPECT_EQ(out.GetAt(0)->m_nValue, 19 + 8);  // names follow the vocabulary's 19 code words
    // P1 is already L2's pump.
    EXPECT_EQ(VexlLoadSymbolList(&out, kPump, 1, loopPump, kLoop, 10, 0, 0, 0, 1), 1);
    EXPECT_EQ(Names(out), V{"P2"});
    // HW loops other than L1 itself; then with L1 (own set), appended.
    EXPECT_EQ(VexlLoadSymbolList(&out, kLoop, 1, primaryLoop, kLoop, 10, 0, 4, 0, 0), 1);
    EXPECT_EQ(VexlLoadSymbolList(&out, kLoop, 0, primaryLoop, kLoop, 10, 0, 4, 1, 0), 2);
    // The answer counts the symbols added by the call, 2, and not the list, which now has 3. With
    // 0 as the third argument the "L2" of the previous call stays in front.
    EXPECT_EQ(Names(out), (V{"L2", "L1", "L2"}));
    EXPECT_EQ(VexlLoadSymbolList(nullptr, kLoop, 1, primaryLoop, kLoop, 10, 0, 4, 1, 0), 0);

    // The calls by reference only append, so the list is emptied first.
    out.DeleteContents();
    EXPECT_EQ(VexlLoadSymbolListFromRef(&out, kPump, kLoop, 11), 1);  // L2's pump, appended
    EXPECT_EQ(VexlLoadSymbolListFromRef(&out, kLoop, kLoop, 11), 1);
    EXPECT_EQ(Names(out), (V{"P1", "L1"}));

    EXPECT_EQ(VexlLoadCommandSymbolList(&out, kPump, 1, loopPump, 0, kLoop, 10, 0), 2);
    // This call cleared the list, so P1 and L1 from the calls above are gone.
    EXPECT_EQ(Names(out), (V{"P1", "P2"}));
}

// The compiler's subtype values of PRIMARY-LOOP (the TYPE values it may name)
// filter its choices and decide whether a referring loop has an alternative.
TEST(LinkageSubtypes, SubtypesFilterChoicesAndAlternatives) {
    const int primaryLoop = 230;
    struct Case {
        const char* subtypes;
        std::vector<std::string> choices;
        int alternative;
    } cases[] = {
        {"", {"L1", "L2", "L3"}, 1},  // none: every loop, and L1 is the alternative
        {"1", {"L2", "L3"}, 1},       // CHW: L3 (CHW) may stand in for L2
        {"1 99", {"L2", "L3"}, 1},
        {"99", {}, 0},  // no other loop has the subtype
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const std::string building = dir / "b.txt";
        // Without subtypes the SUBTYPES line is left out completely. References start at 1 in this
        // building, so L1 to L3 are 1 to 3.
        testing_support::WriteFile(building, std::string(*c.subtypes ? "SUBTYPES CIRCULATION-LOOP PRIMARY-LOOP " : "") +
                                                 c.subtypes +
                                                 "\nCOMPONENT CIRCULATION-LOOP \"L1\"\n  TYPE = HW\n"
                                                 "COMPONENT CIRCULATION-LOOP \"L2\"\n  TYPE = CHW\n"
                                                 "COMPONENT CIRCULATION-LOOP \"L3\"\n  TYPE = CHW\n"
                                                 "  PRIMARY-LOOP = \"L2\"\n");
        LoadedCompiler compiler(building);
        ASSERT_EQ(Tolvane_Init(""), 1);
        CVexlSymTypeArray out;
        // Reference 0 stands for no particular loop, so no loop is left out as the one being
        // edited.
        VexlLoadSymbolList(&out, kLoop, 1, primaryLoop, kLoop, 0, 0, 0, 1, 0);
        EXPECT_EQ(Names(out), c.choices) << c.subtypes;

        // Only L3 names another loop, so one record of nine ints is enough.
        int n[5] = {}, records[9] = {};
        ASSERT_EQ(VexlExt_GetNumKeywordAssignments(kLoop, 2, &n[0], &n[1], &n[2], &n[3], &n[4], records, 1), 0);
        EXPECT_EQ(records[1], c.alternative) << c.subtypes;
        EXPECT_EQ(records[5], 3) << "L3 refers to L2";
    }
}

}  // namespace
