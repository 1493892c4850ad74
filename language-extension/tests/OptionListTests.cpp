/*
 * Exercises a command's option lists through the extension calls: growing a list into the shared
 * list area, shifting and copying its elements, and counting the symbols assigned to a keyword.
 * The fixture binds the library to a freshly loaded compiler for each test, so one test's changes
 * to the tables don't reach the next. Results are read back through CantrelRetrieveData or
 * straight from the VexlStruct tables, and one test also compares the log of write calls.
 */
#include <gtest/gtest.h>

#include "language-extension/Tolvane.h"
#include "language-extension/tests/Compiler.h"
#include "outside/interfaces/Cantrel.h"

namespace {

// CMD-094's keywords: OPTIONS 323 (an option list), ITEMS 324 (a list of pumps, 10 at most).
constexpr int kCommand = 94, kItems = 324, kOpts = 6, kFresh = 7;

// The compiler member is constructed before SetUp runs, so Tolvane_Init finds it loaded.
class OptionLists : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Tolvane_Init(""), 1); }
    // Asks first for the number of elements defined, then reads them by 0-based index. A list
    // without elements gives an empty vector.
    static std::vector<int> Items(int reference) {
        std::vector<int> out;
        const int n = VexlExt_ArrayOrListMaxOrNumDefined(kCommand, kItems, 0, 0, 1, reference, 0);
        for (int e = 0; e < n; ++e) {
            // Preset so that an element the call leaves unwritten shows up as -1.
            std::int32_t word = -1;
            CantrelRetrieveData(kCommand, kItems, &word, reference, e, 0, -1, -1, -1, 0, 2);
            out.push_back(word);
        }
        return out;
    }
    LoadedCompiler compiler{TEST_SOURCE_DIR "/lists.txt"};
};

// The count constructor allocates both arrays and fills them with -1 and "(". A default or
// negative count leaves the pointers null.
TEST(OptionList, PresetsItsElements) {
    CVexlOptionList three(3);
    EXPECT_EQ(three.m_nCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three.m_pValues[i], -1);
        EXPECT_EQ(three.m_pStrTexts[i], "(");
    }
    CVexlOptionList none;
    EXPECT_EQ(none.m_pValues, nullptr);
    EXPECT_EQ(none.m_pStrTexts, nullptr);
    CVexlOptionList negative(-2);
    EXPECT_EQ(negative.m_pValues, nullptr);
}

TEST_F(OptionLists, RelocationGrowsAListIntoTheListArea) {
    VexlStruct* vs = GetVexlStruct();
    // The option lists hold symbol indexes, so the expected elements are taken from the component
    // table and not written as fixed numbers.
    const int p1 = vs->components[1].symbolIndex, p2 = vs->components[2].symbolIndex;
    EXPECT_EQ(VexlExt_GetNumberOptionLists(kCommand), 1);
    EXPECT_EQ(VexlExt_GetNumberOptionLists(64), 0);
    EXPECT_EQ(VexlExt_GetNumberOptionLists(95), 0);

    // A list without a block gets five zeroed elements.
    EXPECT_EQ(Items(kFresh), std::vector<int>{});
    EXPECT_EQ(VexlExt_RelocateOptionalList(kCommand, kItems, kFresh, 2, 0, 0), 1);
    EXPECT_EQ(Items(kFresh), (std::vector<int>{0, 0, 0, 0, 0}));

    EXPECT_EQ(Items(kOpts), (std::vector<int>{p1, p2, p1}));
    // The count is an increase, not a new size: three elements plus two give five, with the old
    // ones first and zeros behind them.
    EXPECT_EQ(VexlExt_RelocateOptionalList(kCommand, kItems, kOpts, 2, 0, 0), 1);
    EXPECT_EQ(Items(kOpts), (std::vector<int>{p1, p2, p1, 0, 0}));
    const VexlCommandRecord& c = vs->commands[kCommand - 1];
    // Mode 2 returns a place in the values array, where mode 1 in Items returns a count. The value
    // at that place leads to the list's block, so it must change whenever the list moves.
    const int slot = VexlExt_ArrayOrListMaxOrNumDefined(kCommand, kItems, 0, 0, 2, kOpts, 0);
    // The same place in the command's second value area, counted from its first keyword.
    const int row = vs->keywords[kItems - 1].valueIndex - vs->keywords[c.firstKeyword - 1].valueIndex;
    EXPECT_EQ(vs->values[c.secondValueOffset + row], vs->values[slot]);
    // Fresh mode drops the old elements.
    EXPECT_EQ(VexlExt_RelocateOptionalList(kCommand, kItems, kOpts, 3, 0, 1), 1);
    EXPECT_EQ(Items(kOpts), (std::vector<int>{0, 0, 0}));

    // A full list area: nothing changes.
    const int next = vs->listNext, block = vs->values[slot];
    // The increase equals all the room left, and the three elements already in the list come on
    // top, so the request can't fit.
    EXPECT_EQ(VexlExt_RelocateOptionalList(kCommand, kItems, kOpts, vs->listLimit - vs->listNext, 0, 0), 0);
    EXPECT_EQ(vs->listNext, next);
    EXPECT_EQ(vs->values[slot], block);
    EXPECT_EQ(VexlExt_RelocateOptionalList(kCommand, kItems, 99, 2, 0, 0), 0) << "no such component";
}

TEST_F(OptionLists, ShiftsCopyInTheOrderThatKeepsTheElements) {
    ASSERT_EQ(VexlExt_RelocateOptionalList(kCommand, kItems, kOpts, 4, 0, 0), 1);  // 7 elements
    for (int e = 0; e < 7; ++e) {
        const std::int32_t v = 10 + e;
        ASSERT_EQ(CantrelSetData(kCommand, kItems, &v, kOpts, 0, 5, e, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    }
    // Drops the seven writes made above, so that the log holds only what the shift does.
    CantrelStandIn_ClearCallLog();
    // Moves elements 2 to 4 up by one, with 6 as the exclusive end of the destinations. The writes
    // go to 5, 4, 3 in that order; going upwards would overwrite 13 and 14 before they were read
    // and spread 12 over all three places. Element 6 keeps its 16.
    EXPECT_EQ(VexlExt_ShiftOptionalList(kCommand, kItems, 2, 1, 6, kOpts, 5), 1);
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()),
              "CantrelSetData(94,324,6,5,5)\nCantrelSetData(94,324,6,5,4)\nCantrelSetData(94,324,6,5,3)\n");
    EXPECT_EQ(Items(kOpts), (std::vector<int>{10, 11, 12, 12, 13, 14, 16}));
    // A shift down by one from element 1, where -1 as the end means the end of the list. The last
    // element has no successor and keeps its value, so 16 stands twice.
    EXPECT_EQ(VexlExt_ShiftOptionalList(kCommand, kItems, 1, -1, -1, kOpts, 5), 1);
    EXPECT_EQ(Items(kOpts), (std::vector<int>{11, 12, 12, 13, 14, 16, 16}));
    // Past the end of the list: the first failed copy stops the shift.
    EXPECT_EQ(VexlExt_ShiftOptionalList(kCommand, kItems, 0, 2, 8, kOpts, 5), 0);
    // Seven elements have indexes 0 to 6, so 7 is the first one refused.
    EXPECT_EQ(VexlExt_CopyOptionalListElement(kCommand, kItems, 0, 7, kOpts, 5), 0);
}

TEST_F(OptionLists, SymbolAssignmentsAndHourlyTypes) {
    VexlStruct* vs = GetVexlStruct();
    const int p1 = vs->components[1].symbolIndex;
    struct Case {
        // Keyword 233 names p1 twice: max 1 stops the count at one, and skip 3 leaves one of the
        // two. Keyword 231 doesn't name it at all.
        int keyword, skip, max, count;
    } cases[] = {{233, 0, 10, 2}, {233, 0, 1, 1}, {233, 3, 10, 1}, {231, 0, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(VexlExt_NumCurrentSymbolAssignments(64, c.keyword, p1, c.skip, c.max), c.count)
            << c.keyword << " " << c.skip << " " << c.max;

    int count = 0;
    EXPECT_EQ(VexlExt_GetNumHourlyReportSymTypes(&count), 1);
    EXPECT_EQ(count, 2);
    // Stops the test on a null pointer before the next line indexes it. With a count of 2, index 1
    // is the last entry.
    ASSERT_NE(VexlExt_GetPtrHourlyReportSymTypes(), nullptr);
    EXPECT_EQ(VexlExt_GetPtrHourlyReportSymTypes()[1], 2062);
}

}  // namespace
