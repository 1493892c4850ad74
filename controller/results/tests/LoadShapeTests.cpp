/*
 * Checks the two load-shape classes, which hold a year of 8760 hourly values next to an input
 * struct with its own hourly values and 25 texts. The typed tests run the same body for both
 * classes and cover normalizing, weighted adding and the moves between the values and the struct.
 * The plain tests after them pin where the classes part ways when copying with values, and what
 * CLdShape accepts as hourly values and as header texts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controller/results/LoadShape.h"
#include "controller/results/tests/ResultsTestSupport.h"

using results_test::TestLog;

// What both load-shape classes share behaves the same in each.
template <class T>
class LoadShapeCommon : public ::testing::Test {};
using LoadShapeClasses = ::testing::Types<CLoadshapeData, CLdShape>;
// Tests declared for this suite run once per listed class, so a class added to the list must have
// all the members they use.
TYPED_TEST_SUITE(LoadShapeCommon, LoadShapeClasses);

TYPED_TEST(LoadShapeCommon, NewShapeHoldsAYearOfZerosAndDoesNotNormalize) {
    TypeParam shape;
    TestLog log;
    EXPECT_EQ(shape.GetHourlyData(log.File(), 5), std::vector<double>(8760, 0.0));
    EXPECT_EQ(shape.structInputData.dHourlyData.size(), 8760u);
    EXPECT_EQ(shape.GetStringData(log.File(), 5), std::vector<std::string>(25));
    EXPECT_EQ(log.Text(), "");
    // The message names the shape's own sImpactID, which is a separate member from the one inside
    // structInputData.
    shape.sImpactID = "T08-zero";
    EXPECT_FALSE(shape.Normalize8760Data(log.File(), 2));
    EXPECT_EQ(shape.m_dHourlyData, std::vector<double>(8760, 0.0));
    EXPECT_NE(log.Text().find("Failed Normalize8760Data,Sum of Hourly data was 0.0 for impactid = "
                              "T08-zero\r\n"),
              std::string::npos);
}

// A single hour carries the whole sum, so a value of 2.0 must become 2.0 / 2.0 = 1. The limit
// itself, 0.000001, is refused, as are negative sums, and a refused shape keeps its values.
TYPED_TEST(LoadShapeCommon, NormalizesOnlyASumAboveOneMillionth) {
    const struct {
        double value;
        bool normalizes;
    } cases[] = {{2.0, true}, {0.0000011, true}, {0.000001, false}, {-3.0, false}};
    for (const auto& c : cases) {
        TypeParam shape;
        shape.m_dHourlyData[100] = c.value;
        EXPECT_EQ(shape.Normalize8760Data(nullptr, 0), c.normalizes) << c.value;
        EXPECT_DOUBLE_EQ(shape.m_dHourlyData[100], c.normalizes ? 1.0 : c.value);
        EXPECT_EQ(shape.m_dHourlyData[99], 0.0);
    }
    // One NaN makes the whole sum NaN, and a NaN is not greater than the limit. Turning the
    // comparison round to reject small sums would let it through.
    TypeParam nan;
    nan.m_dHourlyData[0] = std::nan("");
    EXPECT_FALSE(nan.Normalize8760Data(nullptr, 0));
}

TYPED_TEST(LoadShapeCommon, AddsWeightedHoursThatBothShapesHold) {
    TypeParam sum, other;
    // Half of a whole number is exact in a double, so adding 0.5 * h twice gives h again and the
    // vectors can be compared without a tolerance.
    for (int h = 0; h < 8760; ++h) other.m_dHourlyData[h] = h;
    sum.AddWeightedHourlyData(other, 0.5, nullptr, 0);
    sum.AddWeightedHourlyData(other, 0.5, nullptr, 0);
    EXPECT_EQ(sum.m_dHourlyData, other.m_dHourlyData);

    TypeParam shortOther, target;
    // With ten hours in the other shape, hours 0 to 9 get 1.0 * 3.0 and the rest stay 0. The
    // target keeps its full year.
    shortOther.m_dHourlyData.assign(10, 1.0);
    target.AddWeightedHourlyData(shortOther, 3.0, nullptr, 0);
    EXPECT_EQ(target.m_dHourlyData[9], 3.0);
    EXPECT_EQ(target.m_dHourlyData[10], 0.0);
    EXPECT_EQ(target.m_dHourlyData.size(), 8760u);
}

// The hourly values exist twice, in m_dHourlyData and in structInputData, and a change to one does
// not show in the other until a call carries it over. SetInputData fills the struct and the hourly
// values together.
TYPED_TEST(LoadShapeCommon, InputDataMovesBetweenValuesAndStruct) {
    TypeParam shape;
    shape.m_dHourlyData[5] = 7.0;
    shape.CopyHourlyDataToStruct(nullptr, 0);
    EXPECT_EQ(shape.structInputData.dHourlyData[5], 7.0);
    shape.SetInputDataImpactID("T08-new", nullptr, 0);
    EXPECT_EQ(shape.GetInputData()->sImpactID, "T08-new");

    LoadShapeInputData given;
    given.sTitle = "title";
    given.sScaleBasis = "1.0000";
    given.dHourlyData.assign(8760, 0.5);
    shape.SetInputData(given, nullptr, 0);
    EXPECT_EQ(shape.structInputData.sTitle, "title");
    EXPECT_EQ(shape.structInputData.sScaleBasis, "1.0000");
    EXPECT_EQ(shape.m_dHourlyData, std::vector<double>(8760, 0.5));

    // Without values only the 25 texts travel.
    TypeParam copy;
    copy.m_dHourlyData[0] = 9.0;
    copy.CopyInputDataFrom(shape, nullptr, 0, false);
    EXPECT_EQ(copy.structInputData.sTitle, "title");
    // Both sets of values in the copy must stay as they were: the 9.0 set above and the zeros in
    // its struct.
    EXPECT_EQ(copy.m_dHourlyData[0], 9.0);
    EXPECT_EQ(copy.structInputData.dHourlyData[0], 0.0);
}

TEST(LoadshapeData, CopyWithValuesTakesTheOthersInputValuesAsHourlyValues) {
    CLoadshapeData source, target;
    source.structInputData.dHourlyData.assign(8760, 2.0);
    target.m_dHourlyData.assign(8760, 5.0);
    // The source's own m_dHourlyData is still all zeros, so the 2.0 can come from its struct
    // alone. The 5.0 in the target is replaced, not added to.
    target.CopyInputDataFrom(source, nullptr, 0, true);
    EXPECT_EQ(target.m_dHourlyData, std::vector<double>(8760, 2.0));
}

TEST(LdShape, CopyWithValuesAddsIntoInputValuesAndZeroesHourlyValues) {
    CLdShape source, target;
    source.structInputData.dHourlyData.assign(8760, 2.0);
    target.structInputData.dHourlyData.assign(8760, 1.0);
    target.m_dHourlyData.assign(8760, 5.0);
    // The same call differs here: the input values become 1.0 + 2.0 = 3.0, and the hourly values
    // are zeroed instead of filled. Code that handles both classes must not rely on either
    // outcome.
    target.CopyInputDataFrom(source, nullptr, 0, true);
    EXPECT_EQ(target.structInputData.dHourlyData, std::vector<double>(8760, 3.0));
    EXPECT_EQ(target.m_dHourlyData, std::vector<double>(8760, 0.0));
}

// The level decides about the message alone, not about the refusal: at 0 and 1 the call fails
// silently, at 2 it also logs. The old values stay in place.
TEST(LdShape, SetHourlyDataRefusesAnythingButAFullYearAtEveryLevel) {
    for (int level : {0, 1, 2}) {
        CLdShape shape;
        shape.sImpactID = "T08-s";
        TestLog log;
        EXPECT_FALSE(shape.SetHourlyData(std::vector<double>(8759, 1.0), log.File(), level));
        EXPECT_EQ(shape.m_dHourlyData, std::vector<double>(8760, 0.0)) << level;
        // Compares presence with the expected presence, so a message at level 0 or 1 fails the
        // test just as a missing one at level 2 does.
        EXPECT_EQ(log.Text().find("CLdShape::SetHourlyData did not recieve 8760 values for "
                                  "impactid = T08-s\r\n") != std::string::npos,
                  level > 1);
    }
    CLdShape shape;
    EXPECT_TRUE(shape.SetHourlyData(std::vector<double>(8760, 1.0), nullptr, 0));
    EXPECT_EQ(shape.m_dHourlyData[8759], 1.0);
}

TEST(LdShape, SetStringDataFillsTheTwentyFourOrTwentyFiveTextHeader) {
    std::vector<std::string> texts;
    for (int i = 1; i <= 25; ++i) texts.push_back("t" + std::to_string(i));

    CLdShape full;
    EXPECT_TRUE(full.SetStringData(texts, nullptr, 0));
    // Text(n) counts from 1, so text n stands at index n - 1 of the vector.
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(full.structInputData.Text(n), texts[n - 1]);

    // 24 texts are the processor's header with a one-field title line.
    std::vector<std::string> processor = texts;
    // Drops "t2", the second title. The texts after it must still reach their own fields: "t4" is
    // now third in the list but has to end up in sImpactID, with sTitle2 left empty.
    processor.erase(processor.begin() + 1);
    CLdShape shape;
    EXPECT_TRUE(shape.SetStringData(processor, nullptr, 0));
    EXPECT_EQ(shape.structInputData.sTitle, "t1");
    EXPECT_EQ(shape.structInputData.sTitle2, "");
    EXPECT_EQ(shape.structInputData.sImpactID, "t4");
    EXPECT_EQ(shape.structInputData.sScaleBasis, "t25");

    CLdShape refused;
    refused.sImpactID = "T08-r";
    TestLog log;
    EXPECT_FALSE(refused.SetStringData({"a", "b"}, log.File(), 2));
    EXPECT_EQ(refused.structInputData.sTitle, "");
    EXPECT_NE(log.Text().find("did not recieve 24 string values for impactid = T08-r"), std::string::npos);
    // A refusal leaves the struct whole, so a caller still gets a full year of input values from
    // it.
    EXPECT_EQ(refused.GetInputDataCopy().dHourlyData.size(), 8760u);
}
