/*
 * Checks the occupancy summary of a space and the two mappings from occupancy codes to schedule
 * types. The summary writer gets three parallel lists, prints them and also rewrites them, so the
 * tests look at the text, the returned verdict and the changed lists. The verdict turns on how
 * large a minor type is beside the dominant one. The mappings are plain functions, tested row by
 * row without a file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/conversion/OccupancySummary.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/tests/InputFileUnderTest.h"

namespace {

using testing_support::ReadFile;

struct Space {
    std::vector<float> areas;
    std::vector<int> types;
    std::vector<int> codes;
};

class OccupancySummary : public ::testing::Test, protected InputFileUnderTest {
protected:
    OccupancySummary() { fileName = "summary.inp"; }
};

TEST_F(OccupancySummary, MovesMinorTypesToTheDominantOneAndMergesEqualCodes) {
    Space t1{{900, 100}, {0, 1}, {35, 15}};
    Space tie{{500, 500}, {1, 0}, {23, 35}};
    Space a901{{800, 50}, {1, 2}, {1, 102}};
    Space merged{{300, 100, 200, 25}, {0, 0, 0, 7}, {35, 13, 35, 99}};
    std::vector<int> verdicts;
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        // The pairs hold pointers because the elements of a braced list are const copies: a copied
        // space could not show the in-place changes checked below.
        for (auto [space, set] : {std::pair{&t1, kOccTablesT1}, {&tie, kOccTablesT1}, {&a901, kOccTablesA},
                                  {&merged, kOccTablesT2}})
            verdicts.push_back(WriteOccupancySummary(f, space->areas, space->types, space->codes, set));
    });
    EXPECT_EQ(bytes, ReadFile(TEST_SOURCE_DIR "/summary/occupancy.vexl"));
    // 100/900 is above a tenth; a tie is as much; 50/800 is not.
    EXPECT_EQ(verdicts, (std::vector<int>{0, 0, 1, 1}));
    // The lists are changed in place.
    EXPECT_EQ(t1.types, (std::vector<int>{0, 0}));
    EXPECT_EQ(t1.codes, (std::vector<int>{35, 15}));
    // The two entries with type 0 and code 35 become one of 300 + 200 = 500, at the place of the
    // first. Type 7 keeps its own entry, as 25 is far below a tenth of 500.
    EXPECT_EQ(merged.areas, (std::vector<float>{500, 100, 25}));
    EXPECT_EQ(merged.types, (std::vector<int>{0, 0, 7}));
    EXPECT_EQ(messages, "");
}

TEST_F(OccupancySummary, ExactlyOneTenthStillPasses) {
    Space s{{1000, 100}, {0, 4}, {35, 38}};
    Write([&](CVexlOutputFile& f) { EXPECT_EQ(WriteOccupancySummary(f, s.areas, s.types, s.codes, kOccTablesT2), 1); });
    // The limit is taken from the dominant area, not the total: 100.5 is above a tenth of 1000 and
    // gives 0, though it is just 9.1 percent of 1100.5.
    Space r{{1000, 100.5f}, {0, 4}, {35, 38}};
    Write([&](CVexlOutputFile& f) { EXPECT_EQ(WriteOccupancySummary(f, r.areas, r.types, r.codes, kOccTablesT2), 0); });
}

TEST(OccupancyMappings, T1AndT2Codes) {
    struct Row {
        int dominant, code, own, t1, t2;
    } rows[] = {
        {1, 0, 0, 0, 0},     {1, 13, 0, 13, 51},   {2, 35, 0, 24, 23},  {3, 35, 1, 22, 24},  {1, 30, 0, 29, 29},
        {1, 39, 0, 5, 23},   {4, 40, 0, 41, 38},   {0, 41, 1, 41, 42},  {0, 29, 1, 29, 30},  {0, 51, 1, 42, 13},
        {0, 7, 2, 42, -1},   {1, 7, 2, 23, -1},    {4, 7, 2, -1, -1},   {2, 7, 3, 24, -1},   {4, 7, 3, -1, 38},
        {0, 7, 3, 42, 42},   {0, 7, 4, -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MapOccTypeToScheduleType(r.dominant, r.code, r.own), r.t1)
            << "D " << r.dominant << " C " << r.code << " S " << r.own;
        // Here the dominant type comes last, not first. All three arguments are int, so a swapped
        // order would still compile.
        EXPECT_EQ(MapOccTypeToScheduleType2(r.code, r.own, r.dominant), r.t2)
            << "D " << r.dominant << " C " << r.code << " S " << r.own;
    }
}

}  // namespace
