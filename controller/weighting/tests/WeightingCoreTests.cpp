/*
 * Plain values go into the weighting functions and the results are compared with figures worked
 * out by hand, so a failure here points to the arithmetic and not to the store. The path runs from
 * a table of weights by mode, zone and vintage, through sorting and dividing those weights, to
 * rows added up by them. The one-pass cases join these steps on a small group of records, and the
 * last case adds its inputs one at a time into a running sum. Throughout, a weight that is missing
 * stays distinct from a weight of zero.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "controller/weighting/WeightingCore.h"
#include "controller/weighting/WeightingRun.h"

// The weighting arithmetic on plain values and records: no store, no window.

using namespace weighting_core;

namespace {

// A weights table as rows (mode, zone, vintage) -> weight; absent rows answer
// -1.0 as the store does, and every question is recorded.
struct FakeWeights {
    std::map<std::tuple<std::string, std::string, std::string>, double> rows;
    std::vector<std::string> asked;
    // The returned function holds this object's address, so the FakeWeights must outlive it.
    // Lookups taken from the same object add to the same list of questions.
    WeightLookup Lookup() {
        return [this](const std::string& mode, const std::string& zone, const std::string& vintage) {
            asked.push_back(mode + "/" + zone + "/" + vintage);
            auto it = rows.find({mode, zone, vintage});
            // A row stored as 0.0 comes back as 0.0; only an absent row gives kNoWeight, which
            // lets the tests tell the two apart.
            return it == rows.end() ? kNoWeight : it->second;
        };
    }
};

}  // namespace

TEST(WeightTable, WeightsByModeZoneAndVintageKeepTheirPlacesWhenMissing) {
    FakeWeights table;
    // Two of the eight combinations are left out, vintage/12/85 and PGE/12/75, while PGE/12/85 is
    // present with weight 0.0 and must not be reported as a gap.
    table.rows = {{{"vintage", "03", "75"}, 0.5}, {{"vintage", "03", "85"}, 0.5}, {{"vintage", "12", "75"}, 1.0},
                  {{"PGE", "03", "75"}, 0.25},    {{"PGE", "03", "85"}, 0.75},    {{"PGE", "12", "85"}, 0.0}};
    // Gaps are reported as positions in the three input lists, not as names: {0, 1, 1} is mode
    // "vintage", zone "12", vintage "85".
    std::vector<std::tuple<size_t, size_t, size_t>> missing;
    const WeightTable weights = BuildWeightTable({"vintage", "PGE"}, {"03", "12"}, {"75", "85"}, table.Lookup(),
                                                 [&](size_t m, size_t z, size_t v) { missing.emplace_back(m, z, v); });

    // A gap holds its slot with kNoWeight, so the vintage index stays valid: the PGE weight for
    // "85" in zone "12" is still at position 1 although "75" has none.
    const WeightTable expected = {{{0.5, 0.5}, {1.0, kNoWeight}}, {{0.25, 0.75}, {kNoWeight, 0.0}}};
    EXPECT_EQ(weights, expected);
    // Read mode by mode, zone by zone, vintage by vintage; each gap told as it is met.
    EXPECT_EQ(table.asked, (std::vector<std::string>{"vintage/03/75", "vintage/03/85", "vintage/12/75", "vintage/12/85",
                                                     "PGE/03/75", "PGE/03/85", "PGE/12/75", "PGE/12/85"}));
    EXPECT_EQ(missing, (std::vector<std::tuple<size_t, size_t, size_t>>{{0, 1, 1}, {1, 1, 0}}));
}

TEST(WeightTable, NoModesZonesOrVintagesAskNothing) {
    FakeWeights table;
    // An empty list cuts the table off at its own level: no modes gives no entries, no zones gives
    // a mode without zones, and no vintages gives a zone without weights.
    EXPECT_EQ(BuildWeightTable({}, {"03"}, {"75"}, table.Lookup()).size(), 0u);
    const WeightTable noZones = BuildWeightTable({"vintage"}, {}, {"75"}, table.Lookup());
    ASSERT_EQ(noZones.size(), 1u);
    EXPECT_TRUE(noZones[0].empty());
    const WeightTable noVintages = BuildWeightTable({"vintage"}, {"03"}, {}, table.Lookup());
    ASSERT_EQ(noVintages.size(), 1u);
    // Reading [0][0] relies on zone "03" having its entry even when there are no vintages to fill
    // it.
    EXPECT_TRUE(noVintages[0][0].empty());
    EXPECT_TRUE(table.asked.empty());
}

// Whether the vintage applies is decided first. If it does, any weight found counts, even 0.0, and
// an absent one is Missing. If it does not, a weight above the floor is Stray, and one at or below
// it, kNoWeight included, is Unused.
TEST(WeightSums, EachVintageWeightIsSummedMissingStrayOrUnused) {
    struct Case {
        bool applies;
        double weight, floor;
        WeightUse use;
    } cases[] = {
        {true, 0.25, kZeroWeight, WeightUse::Summed},
        {true, 0.0, kZeroWeight, WeightUse::Summed},
        {true, kNoWeight, kZeroWeight, WeightUse::Missing},
        {false, kNoWeight, kZeroWeight, WeightUse::Unused},
        {false, 0.25, kZeroWeight, WeightUse::Stray},
        {false, 1e-07, kZeroWeight, WeightUse::Unused},  // at the floor is no weight
        {false, 2e-07, kZeroWeight, WeightUse::Stray},
        {false, 0.00005, kMinWeightSum, WeightUse::Unused},
        {false, 0.0002, kMinWeightSum, WeightUse::Stray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.applies << " " << c.weight << " " << c.floor);
        EXPECT_EQ(ClassifyWeight(c.applies, c.weight, c.floor), c.use);
    }
}

// The sum must be strictly above the floor, otherwise the weight is returned undivided. With a sum
// of 0.00005 the floor decides: above kZeroWeight it gives 0.25 / 0.00005 = 5000, but below
// kMinWeightSum it leaves 0.25. A missing weight gets no special treatment, -1 / 2 = -0.5, so
// callers have to recognise kNoWeight before dividing.
TEST(WeightSums, WeightsAreDividedOnlyByASumAboveTheFloor) {
    struct Case {
        double weight, sum, floor, normalized;
    } cases[] = {
        {0.25, 0.5, kZeroWeight, 0.5},      {0.25, 1e-07, kZeroWeight, 0.25},     {0.25, 0.0, kZeroWeight, 0.25},
        {0.25, 0.00005, kZeroWeight, 5000}, {0.25, 0.00005, kMinWeightSum, 0.25}, {kNoWeight, 2.0, kZeroWeight, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " / " << c.sum << " floor " << c.floor);
        EXPECT_DOUBLE_EQ(NormalizedWeight(c.weight, c.sum, c.floor), c.normalized);
    }
}

TEST(WeightedSums, RowsAddByTheirWeightsUpToTheWidth) {
    // Two records of three values; the second a short (partial) shape.
    const std::vector<std::vector<double>> rows = {{1, 2, 3}, {10, 20}};
    // The first value is 1 * 0.5 + 10 * 0.25 = 3 and the second 2 * 0.5 + 20 * 0.25 = 6. The short
    // row has no third value, so that one is 3 * 0.5 = 1.5 alone.
    EXPECT_EQ(WeightedSum(rows, {0.5, 0.25}, 3), (std::vector<double>{3, 6, 1.5}));
    // Wider than any row: the rest stays 0.
    EXPECT_EQ(WeightedSum(rows, {1, 1}, 4), (std::vector<double>{11, 22, 3, 0}));
    // A width below the row length cuts the rest off, leaving 1 + 10 = 11.
    EXPECT_EQ(WeightedSum(rows, {1, 1}, 1), (std::vector<double>{11}));
    EXPECT_EQ(WeightedSum({}, {}, 2), (std::vector<double>{0, 0}));
}

// Zero of zero inputs is None, although own equals inputs there, so the check for none has to win
// over the check for all.
TEST(WeightedSums, ShapeOwnershipDecidesWhatTheRecordNames) {
    struct Case {
        int own, inputs;
        ShapeOwnership ownership;
    } cases[] = {
        {3, 3, ShapeOwnership::All},  {0, 3, ShapeOwnership::None}, {1, 3, ShapeOwnership::Some},
        {2, 3, ShapeOwnership::Some}, {0, 0, ShapeOwnership::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " of " << c.inputs);
        EXPECT_EQ(Ownership(c.own, c.inputs), c.ownership);
    }
}

namespace {

// One zone of two records, of the first and third of three vintages, in two
// modes: the first with every weight, the second without the third's.
OnePassGroup TwoRecordGroup() {
    OnePassGroup g;
    OnePassZone zone;
    zone.floats = {{100, 8}, {200, 4}};
    // Positions tie records to weights: the second record is of vintage 2 and takes the weight at
    // index 2, not the one at its own index 1.
    zone.vintagePositions = {0, 2};
    g.zones.push_back(zone);
    // The middle vintage has weights but no record, so 0.5 must never reach a result. A lookup by
    // record index would pick it up and be noticed.
    g.weights = {{{0.2, 0.5, 0.6}}, {{1.0, 0.0, kNoWeight}}};
    // Sums go by mode and then zone. 0.8 is 0.2 + 0.6, the weights of the two vintages that have
    // records.
    g.sums = {{0.8}, {1.0}};
    return g;
}

}  // namespace

TEST(OnePassWeights, EachRecordTakesItsOwnVintagesWeightOverTheSum) {
    const OnePassGroup g = TwoRecordGroup();
    ZoneWeights out;
    ASSERT_TRUE(ZoneRecordWeights(g, 0, 0, out));
    EXPECT_FALSE(out.missing);
    ASSERT_EQ(out.weights.size(), 2u);
    // 0.2 / 0.8 = 0.25 and 0.6 / 0.8 = 0.75, so the record below becomes 100 * 0.25 + 200 * 0.75 =
    // 175 and 8 * 0.25 + 4 * 0.75 = 5.
    EXPECT_DOUBLE_EQ(out.weights[0], 0.25);
    EXPECT_DOUBLE_EQ(out.weights[1], 0.75);
    const std::vector<double> record = WeightedSum(g.zones[0].floats, out.weights, 2);
    EXPECT_DOUBLE_EQ(record[0], 175);
    EXPECT_DOUBLE_EQ(record[1], 5);

    // A missing weight is told through the flag while the call itself succeeds, so a caller has to
    // look at both. The same output object is used again and must be set anew.
    ASSERT_TRUE(ZoneRecordWeights(g, 1, 0, out));
    EXPECT_TRUE(out.missing);
}

TEST(OnePassWeights, AZeroSumLeavesWeightsAsReadAndAVintagePastTheWeightsFails) {
    OnePassGroup g = TwoRecordGroup();
    g.sums[0][0] = 0.0;
    ZoneWeights out;
    ASSERT_TRUE(ZoneRecordWeights(g, 0, 0, out));
    EXPECT_EQ(out.weights, (std::vector<double>{0.2, 0.6}));

    // The zone has three weights, at positions 0 to 2. Position 3 has no slot at all, which makes
    // the call fail, unlike a slot that holds kNoWeight.
    g.zones[0].vintagePositions = {0, 3};
    EXPECT_FALSE(ZoneRecordWeights(g, 0, 0, out));
}

TEST(Descriptions, InputsDifferOnceADescriptionDiffersFromTheLastOneRead) {
    struct Case {
        std::vector<const char*> descriptions;  // null: none read
        bool differs;
    } cases[] = {
        {{"a", "a", "a"}, false},
        {{"a", "b"}, true},
        {{"a", "b", "a"}, true},  // stays once seen
        {{"", "a"}, false},       // nothing before to differ from
        {{"a", ""}, true},        // an empty one differs from the one before
        {{"a", "", "a"}, true},
        {{"", "", "a"}, false},
        {{"a", nullptr, "a"}, false},
        {{"a", nullptr, "b"}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        // A new watch for each case, since both the flag and the last description carry over from
        // call to call.
        DescriptionWatch watch;
        std::string trace;
        for (const char* d : c.descriptions) {
            trace += d ? std::string("'") + d + "' " : "none ";
            // A null entry goes in as a null pointer and an empty one as a pointer to empty text.
            // The table shows that null is skipped, while empty text becomes the description that
            // the next one is compared with.
            const std::string text = d ? d : "";
            watch.See(d ? &text : nullptr);
        }
        EXPECT_EQ(watch.Differs(), c.differs) << trace;
    }
}

TEST(Descriptions, TheNextRecordComparesItsFirstWithTheLastRead) {
    DescriptionWatch watch;
    const std::string a = "a", b = "b";
    watch.See(&a);
    watch.See(&b);
    EXPECT_TRUE(watch.Differs());
    // This clears the flag. The "b" that follows equals the last one read and leaves it clear,
    // although the record before had begun with "a".
    watch.NextRecord();
    EXPECT_FALSE(watch.Differs());
    watch.See(&b);
    EXPECT_FALSE(watch.Differs());
    watch.See(&a);
    EXPECT_TRUE(watch.Differs());
}

// --- Weighted records and load shapes, input by input

namespace {

CImpactsTableRecord Record(std::vector<double> values) {
    CImpactsTableRecord r;
    r.m_aFloatValues = std::move(values);
    return r;
}

CLoadshapeData Shape(std::vector<double> hours) {
    CLoadshapeData s;
    s.m_dHourlyData = std::move(hours);
    return s;
}

}  // namespace

TEST(WeightedInputs, RecordsAndTheShapesThatAreWeightedAddByWeight) {
    weighting_run::WeightedInputs sum;
    // The shapes start at full length with zeros, while the record starts empty and takes its
    // width from the first input.
    sum.shape = Shape({0, 0, 0});
    sum.endUse = Shape({0, 0, 0});
    const CImpactsTableRecord first = Record({100, 8}), second = Record({200, 4});
    const CLoadshapeData firstShape = Shape({1, 0, 0}), secondShape = Shape({0, 1});  // a partial shape
    const CLoadshapeData firstEndUse = Shape({0, 0, 2});

    // The first input starts the empty record.
    sum.Add(first, &firstShape, &firstEndUse, 0.25, nullptr, 0);
    sum.Add(second, &secondShape, nullptr, 0.75, nullptr, 0);
    EXPECT_EQ(sum.record.m_aFloatValues, (std::vector<double>{175, 5}));
    // Each shape adds only the hours it has: 1 * 0.25 in the first hour and 1 * 0.75 in the
    // second, with the third untouched by the two-hour shape.
    EXPECT_EQ(sum.shape.m_dHourlyData, (std::vector<double>{0.25, 0.75, 0}));
    EXPECT_EQ(sum.endUse.m_dHourlyData, (std::vector<double>{0, 0, 0.5}));

    // Shapes that are not weighted stay as they were.
    sum.Add(first, nullptr, nullptr, 1, nullptr, 0);
    // The sum runs on from 175 and 5, with the first record added at full weight: 175 + 100 and 5
    // + 8.
    EXPECT_EQ(sum.record.m_aFloatValues, (std::vector<double>{275, 13}));
    EXPECT_EQ(sum.shape.m_dHourlyData, (std::vector<double>{0.25, 0.75, 0}));

    // Cleared for the next record; the end-use shape only when it is weighted.
    sum.Clear(false, nullptr, 0);
    // The record loses its values altogether, but the shapes keep their length and are only set to
    // 0.
    EXPECT_TRUE(sum.record.m_aFloatValues.empty());
    EXPECT_EQ(sum.shape.m_dHourlyData, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(sum.endUse.m_dHourlyData, (std::vector<double>{0, 0, 0.5}));
    sum.Clear(true, nullptr, 0);
    EXPECT_EQ(sum.endUse.m_dHourlyData, (std::vector<double>{0, 0, 0}));
}
