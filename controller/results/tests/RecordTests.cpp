/*
 * Checks the in-memory records of annual results without touching a store: which column types
 * count as numeric, how typed values become a map of names to texts, and how records are searched,
 * summed, copied and reconciled. A record keeps its strings and its floats in two separate arrays,
 * and the list of field types decides which array supplies the next field. Counts that disagree
 * with the types make a conversion fail, and the log level passed in decides whether a line is
 * written. Expected values are exact, including the wording and spacing of log lines.
 */
#include <gtest/gtest.h>

#include "controller/results/AnnualRecord.h"
#include "controller/results/tests/ResultsTestSupport.h"

using results_test::TestLog;

// The cases fit a comparison of the first four characters that ignores case: "DECI" is enough,
// "Flo" is one short. double and int(11) are not numeric here, so such columns travel with the
// strings.
TEST(NumericFieldType, FollowsTheFourCharacterRule) {
    const struct {
        const char* type;
        bool numeric;
    } cases[] = {
        {"FLOAT", true},   {"float", true},    {"FLOAT(12,4)", true},  {"decimal(10,4)", true},
        {"Decimal", true}, {"DECI", true},     {"varchar(50)", false}, {"Flo", false},
        {"double", false}, {"int(11)", false}, {"text", false},        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumericFieldType(c.type), c.numeric) << c.type;
}

TEST(AnnualRecord, ConvertsToMapWithFixedSixDecimals) {
    CAnnualRecord record({"varchar(45)", "FLOAT", "decimal(10,2)", "FLOAT"}, {"ImpactID", "kwh", "therms", "kw"});
    EXPECT_EQ(record.m_nStringFieldCount, 1);
    EXPECT_EQ(record.m_nFloatFieldCount, 3);
    record.SetStringValues({"T08-x"});
    // Six decimals cannot show 1e-7, so it prints as 0.000000, while -1e-7 also rounds to zero but
    // keeps its sign.
    record.SetFloatValues({1.5, 1e-7, -1e-7});
    TestLog log;
    auto fields = record.ConvertToMap(log.File(), 5);
    const std::map<std::string, std::string> expected = {{"ImpactID", "T08-x"},
                                                         {"kwh", "1.500000"},
                                                         {"therms", "0.000000"},
                                                         {"kw", "-0.000000"}};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(log.Text(), "");
}

TEST(AnnualRecord, IncompleteRecordGivesEmptyMapAndLogsOnlyAboveLevelOne) {
    // The empty record fails at both levels. Only level 2 leaves a line, and with no strings to
    // name the record by, it says Unknown.
    for (int level : {1, 2}) {
        TestLog log;
        CAnnualRecord empty;
        EXPECT_TRUE(empty.ConvertToMap(log.File(), level).empty());
        if (level == 1) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_NE(log.Text().find("Failed AnnualRecord::ConvertToMap,Field Types/FieldNames "
                                      "arrays different size Writing  to ImpactID Unknown   \r\n"),
                      std::string::npos);
        }
    }
    // With two string values the line names them.
    CAnnualRecord record({"varchar(5)", "varchar(5)", "FLOAT"}, {"id", "ImpactID", "kwh"});
    // The one FLOAT type has no value, so the counts disagree and the conversion is refused.
    record.SetStringValues({"7", "T08-y"});
    TestLog log;
    EXPECT_TRUE(record.ConvertToMap(log.File(), 2).empty());
    EXPECT_NE(log.Text().find("to id = 7  ImpactID= T08-y  \r\n"), std::string::npos);
    // The prefix is 34 characters long. The message kept in the record says CAnnualRecord, while
    // the log line says AnnualRecord.
    EXPECT_EQ(record.m_strMessage.substr(0, 34), "Failed CAnnualRecord::ConvertToMap");
}

TEST(AnnualRecord, FieldIndexesCountCaseAndSkipNumericFields) {
    CAnnualRecord record({"varchar(5)", "FLOAT", "varchar(5)", "FLOAT"}, {"id", "kwh", "ImpactID", "kw"});
    // GetFieldIndex counts every column, GetStringFieldIndex only the text ones: ImpactID is 2 in
    // the first and 1 in the second, because kwh is passed over. A numeric name gives -1 just like
    // a missing one.
    EXPECT_EQ(record.GetFieldIndex("ImpactID"), 2);
    EXPECT_EQ(record.GetFieldIndex("impactid"), -1);
    EXPECT_EQ(record.GetStringFieldIndex("id"), 0);
    EXPECT_EQ(record.GetStringFieldIndex("ImpactID"), 1);
    EXPECT_EQ(record.GetStringFieldIndex("kwh"), -1);
    EXPECT_EQ(record.GetStringFieldIndex("missing"), -1);
}

namespace {

// Sets the value arrays directly and gives no types or names, so tests can pair records of any
// lengths.
CImpactsTableRecord Record(std::vector<std::string> strings, std::vector<double> floats) {
    CImpactsTableRecord r;
    r.m_saStringValues = std::move(strings);
    r.m_aFloatValues = std::move(floats);
    return r;
}

}  // namespace

TEST(ImpactsTableRecord, WeightedSumStartsAnEmptyRecordAndThenAdds) {
    TestLog log;
    CImpactsTableRecord sum;
    // 0.25 * {4, 8} gives {1, 2}; the next call adds 0.75 * {4, 4} = {3, 3} to reach {4, 5}. These
    // numbers are exact in binary, so plain equality holds.
    sum.AddWeightedFloatField(Record({"a"}, {4.0, 8.0}), 0.25, log.File(), 5);
    EXPECT_EQ(sum.m_aFloatValues, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(log.Text(), "");  // an empty record is how a sum starts
    sum.AddWeightedFloatField(Record({"a"}, {4.0, 4.0}), 0.75, log.File(), 5);
    EXPECT_EQ(sum.m_aFloatValues, (std::vector<double>{4.0, 5.0}));

    // A count that differs restarts the sum and says so.
    sum.m_saStringValues = {"id", "T08-z"};
    // One value meets a sum of two, so {4, 5} is dropped and the sum becomes 2.0 * 2.0 = 4.
    sum.AddWeightedFloatField(Record({"b"}, {2.0}), 2.0, log.File(), 2);
    EXPECT_EQ(sum.m_aFloatValues, (std::vector<double>{4.0}));
    EXPECT_NE(log.Text().find("to id = id  ImpactID= T08-z   \r\n"), std::string::npos);
}

TEST(ImpactsTableRecord, StringFieldCopyAndReconciliation) {
    TestLog log;
    CImpactsTableRecord target = Record({"x", "y"}, {});
    // A source without strings fails the copy and also empties the target, so the old "x" and "y"
    // do not survive.
    EXPECT_FALSE(target.CopyStringFields(Record({}, {}), log.File(), 2));
    EXPECT_TRUE(target.m_saStringValues.empty());
    EXPECT_NE(log.Text().find("Failed CopyStringFields,zero size input StringFields To copy"), std::string::npos);

    EXPECT_TRUE(target.CopyStringFields(Record({"Gas", "SCE", "x"}, {}), log.File(), 2));
    // The comparison minds case: "Gas" against "gas" is replaced just like "x" against "y", and
    // only the equal "SCE" stays.
    EXPECT_TRUE(target.ReplaceNonIdenticalStringFieldVals(Record({"gas", "SCE", "y"}, {}), "Multiple CompMeas Wtd",
                                                          log.File(), 2));
    EXPECT_EQ(target.m_saStringValues, (CStringArray{"Multiple CompMeas Wtd", "SCE", "Multiple CompMeas Wtd"}));
    EXPECT_FALSE(target.ReplaceNonIdenticalStringFieldVals(Record({"a"}, {}), "r", log.File(), 2));
    CImpactsTableRecord none;
    // Two empty lists match in size, yet there is nothing to reconcile and the call fails.
    EXPECT_FALSE(none.ReplaceNonIdenticalStringFieldVals(Record({}, {}), "r", log.File(), 2));
}

TEST(ImpactsTableRecord, FieldMapFollowsTypesAndRefusesAMismatch) {
    CStringArray types = {"varchar(45)", "float", "Decimal(8,2)", "int(11)"};
    // Five names meet four types; the name without a type is dropped, which the size check below
    // confirms.
    CStringArray names = {"ImpactID", "kwh", "kw", "techindex", "ignored"};
    CImpactsTableRecord record(types, names);
    ASSERT_EQ(record.m_saFieldNames.size(), 4u);
    // Unlike CAnnualRecord, this lookup ignores case.
    EXPECT_EQ(record.GetFieldIndex("impactid"), 0);
    EXPECT_EQ(record.GetFieldIndex("nope"), -1);

    TestLog log;
    record.m_saStringValues = {"T08-a", "12"};
    // float and Decimal need two values and only one is given. The refusal must come before any
    // field is written, so the map still holds just its comment.
    record.m_aFloatValues = {2.5};
    record.m_RecordFieldsMap["comment"] = "kept";
    EXPECT_FALSE(record.WriteFloatsAndStringsIntoRecordFieldsMap(log.File(), 2));
    EXPECT_EQ(record.m_RecordFieldsMap.size(), 1u);
    EXPECT_NE(log.Text().find("Failed WriteFloatsAndStringsIntoRecordFieldsMap"), std::string::npos);

    // Each type draws from its own array in order: the strings fill ImpactID and techindex, the
    // floats fill kwh and kw. An entry that is no column, such as comment, is kept.
    record.m_aFloatValues = {2.5, 0.125};
    EXPECT_TRUE(record.WriteFloatsAndStringsIntoRecordFieldsMap(log.File(), 2));
    const std::map<std::string, std::string> expected = {
        {"ImpactID", "T08-a"}, {"kwh", "2.500000"}, {"kw", "0.125000"}, {"techindex", "12"}, {"comment", "kept"}};
    EXPECT_EQ(record.m_RecordFieldsMap, expected);

    // ClearValues empties the map but keeps the types, so the record can be filled again; Clear
    // drops the field names too.
    EXPECT_TRUE(record.ClearValues());
    EXPECT_TRUE(record.m_RecordFieldsMap.empty());
    EXPECT_EQ(record.m_saFieldTypes.size(), 4u);
    EXPECT_TRUE(record.Clear());
    EXPECT_TRUE(record.m_saFieldNames.empty());
}
