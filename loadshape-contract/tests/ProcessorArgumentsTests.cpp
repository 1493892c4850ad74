/*
 * Checks that a command line built by BuildArguments comes back through ParseArguments with its
 * values, count and switches, and how stray switches and empty arguments are counted. Each
 * round-trip case takes a sample command, changed or not, builds the argument list, parses it and
 * asks HasValue, ValueOf and HasSwitch about the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "loadshape-contract/ProcessorArguments.h"

using lsc::Switch;
using lsc::Value;

namespace {

// The blanks before the scale basis are there to be trimmed: ValueOf is expected to give "1.0000".
lsc::ProcessorCommand Sample() {
    lsc::ProcessorCommand c;
    c.program = "/opt/curvato/Curvato";
    c.calcType = "Standard";
    c.directEndUse = "Lighting";
    c.dayTypeFile = "StdDayTypes.txt";
    c.reportFile = "StdReport.txt";
    c.dataFolder = "/data/runs/";
    c.baseHourlyFile = "SFM-w03-cCAv-mRE.csv";
    c.measureHourlyFile = "SFM-w03-cMsr-mRE.csv";
    c.impactID = "SFM-w03-bCAv-eMsr-mRE";
    c.loadShapeID = "SFM-w03-bCAv-eMsr-mRE";
    c.referenceImpactID = "na";
    c.scaleBasis = "   1.0000";
    return c;
}

}  // namespace

// What the controller builds the processor reads back: each value at its
// position, each switch, and how many values there are.
TEST(ProcessorArguments, WhatIsBuiltParsesBack) {
    struct Case {
        const char* name;
        lsc::ProcessorCommand command;
        int positional;
        std::vector<std::pair<Value, std::string>> values;
        std::vector<Switch> switches;
    };
    // Changes a fresh sample for each case, so no case sees another's change.
    auto with = [](auto change) {
        lsc::ProcessorCommand c = Sample();
        change(c);
        return c;
    };
    const Case cases[] = {
        {"all eleven values",
         Sample(),
         11,
         {{Value::CalcType, "Standard"},
          {Value::DirectEndUse, "Lighting"},
          {Value::DayTypeFile, "StdDayTypes.txt"},
          {Value::ReportFile, "StdReport.txt"},
          {Value::DataFolder, "/data/runs/"},
          {Value::BaseHourlyFile, "SFM-w03-cCAv-mRE.csv"},
          {Value::MeasureHourlyFile, "SFM-w03-cMsr-mRE.csv"},
          {Value::ImpactID, "SFM-w03-bCAv-eMsr-mRE"},
          {Value::LoadShapeID, "SFM-w03-bCAv-eMsr-mRE"},
          {Value::ReferenceImpactID, "na"},
          {Value::ScaleBasis, "1.0000"}},
         {}},
        {"blanks inside a value keep every position",
         with([](auto& c) { c.dataFolder = "/data/my runs/"; }),
         11,
         {{Value::DataFolder, "/data/my runs/"}, {Value::ImpactID, "SFM-w03-bCAv-eMsr-mRE"}},
         {}},
        {"switches follow the values and are no values",
         with([](auto& c) { c.noZip = c.delCsv = c.logDem = c.loadOnly = true; }),
         11,
         {{Value::ScaleBasis, "1.0000"}},
         {Switch::NoZip, Switch::DelCsv, Switch::LogDem, Switch::LoadOnly}},
        {"an empty value is no argument: the later values move up",
         with([](auto& c) { c.loadShapeID.clear(); }),
         10,
         {{Value::LoadShapeID, "na"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> built = lsc::BuildArguments(c.command);
        EXPECT_EQ(built.front(), c.command.program);
        const lsc::ParsedArguments parsed = lsc::ParseArguments(built);
        EXPECT_EQ(parsed.positionalCount, c.positional);
        for (const auto& [value, text] : c.values) {
            EXPECT_TRUE(lsc::HasValue(parsed.positionalCount, value));
            EXPECT_EQ(lsc::ValueOf(parsed.arguments, value), text) << static_cast<int>(value);
        }
        // ScaleBasis is the last position, so it is given exactly when all eleven values are. With
        // an empty LoadShapeID, value 9, the "na" of position 10 moves to 9, the count is 10 and
        // position 11 is not given.
        EXPECT_EQ(lsc::HasValue(parsed.positionalCount, Value::ScaleBasis), c.positional == lsc::kValueCount);
        // Goes through the whole enum, so a switch that was not asked for has to be absent too;
        // Batch has no field in ProcessorCommand and is expected in none of these cases.
        for (Switch s : {Switch::NoZip, Switch::DelCsv, Switch::LogDem, Switch::LoadOnly, Switch::Batch}) {
            const bool expected = std::find(c.switches.begin(), c.switches.end(), s) != c.switches.end();
            EXPECT_EQ(lsc::HasSwitch(parsed.upper, s), expected) << static_cast<int>(s);
        }
    }
}

TEST(ProcessorArguments, SwitchesCountInAnyCaseAndAnyPlace) {
    // A switch before the values shifts them; "/Batch" counts as a switch.
    const auto parsed = lsc::ParseArguments({"Curvato", "/NoZip", "batch.txt", " /Batch ", "", "two"});
    // Only "batch.txt" and "two" count: the two texts with a slash are switches and the empty one
    // is left out.
    EXPECT_EQ(parsed.positionalCount, 2);
    EXPECT_EQ(parsed.arguments.size(), 5u);  // the empty argument is none
    EXPECT_EQ(parsed.upper[1], "/NOZIP");
    EXPECT_TRUE(lsc::HasSwitch(parsed.upper, Switch::NoZip));
    EXPECT_TRUE(lsc::HasSwitch(parsed.upper, Switch::Batch));
    // ValueOf goes by plain position and does not skip switches, whereas positionalCount leaves
    // them out. Value 3 is therefore not given, although four arguments follow the program.
    EXPECT_EQ(lsc::ValueOf(parsed.arguments, Value::CalcType), "/NoZip");
    EXPECT_FALSE(lsc::HasValue(parsed.positionalCount, Value::DayTypeFile));

    // Without arguments there is still an argument 0.
    const auto none = lsc::ParseArguments({});
    // An empty argument 0 stays, unlike empty ones after it, so a reader of the program's place
    // finds an element.
    EXPECT_EQ(none.arguments, std::vector<std::string>{""});
    EXPECT_EQ(none.positionalCount, 0);
}
