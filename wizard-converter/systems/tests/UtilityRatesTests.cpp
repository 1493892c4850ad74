/*
 * Loads utility rate records into the database, writes them as rates with their charges and
 * schedules, and compares the text and the collected messages. Electric and gas rates have
 * separate writers that go through the records of their kind. Faults in a record are reported, and
 * the writer then drops the smallest part it can: a block charge, a season or the whole record.
 * The last tests cover the choice of a free, numbered file name in a folder.
 */
#include <string>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/systems/UtilityRates.h"
#include "wizard-converter/model/tests/RatesTest.h"

namespace {

const char kUnnamedElectric[] = "Error retrieving custom electric utility rate name.";

class UtilityRates : public RatesTest {
protected:
    // Takes the fixture's text, not a file name; RatesFile supplies the text where it is kept in a
    // file. Loading replaces the earlier records, so a test can call this repeatedly and the
    // "Cust" numbers start at 1 again.
    std::string Electric(const std::string& fixture, int engineVersion = 2) {
        LoadBuildingText(fixture);
        return Write([&](CVexlOutputFile& f) { WriteElectricUtilityRates(engineVersion, f); });
    }
    std::string Gas(const std::string& fixture) {
        LoadBuildingText(fixture);
        return Write([&](CVexlOutputFile& f) { WriteGasUtilityRates(f); });
    }
};

TEST_F(UtilityRates, GoldenFiles) {
    struct Case {
        const char* fixture;
        const char* golden;
        int engineVersion;
    };
    // The third case alone uses engine version 1; MetersAndCustomerCharges writes the same fixture
    // with version 2 and finds the meters.
    const Case cases[] = {
        {"both-charges.nvk", "both-charges.vexl", 2},
        {"time-of-use.nvk", "time-of-use.vexl", 2},
        {"daily-charge.nvk", "daily-charge-v1.vexl", 1},
        {"whole-year-blocks.nvk", "whole-year-blocks.vexl", 2},
    };
    for (const Case& c : cases) {
        // Cleared before each case so that messages from one do not fail the next.
        messages.clear();
        EXPECT_EQ(Electric(RatesFile(c.fixture), c.engineVersion), RatesFile(c.golden)) << c.fixture;
        EXPECT_EQ(messages, "") << c.fixture;
    }
}

// One record without a name costs only that record: the others are written as usual.
TEST_F(UtilityRates, UnnamedRecordIsReportedAndSkipped) {
    EXPECT_EQ(Electric(RatesFile("uniform.nvk")), RatesFile("uniform.vexl"));
    EXPECT_EQ(messages, Collected({kUnnamedElectric}));
    // The writer makes records active as it goes and does not restore the earlier one, so a caller
    // that needs a certain rate active must set it again.
    EXPECT_EQ(Nvx_GetActiveObjectIndex(WizardDatabaseIDs.ERateWiz, 0), 2) << "the last record is left active";
}

// The second season covers the whole year, so the prices must come from the second element of each
// charge array. The test is skipped where the database cannot hold that element.
TEST_F(UtilityRates, WholeYearSecondSeasonPricesSeasonTwo) {
    LoadBuildingText("");
    if (!DatabaseHoldsElements("ERateWiz", "UniformChargeKW", 2) ||
        !DatabaseHoldsElements("ERateWiz", "UniformChargeKWH", 2))
        GTEST_SKIP() << "the database stand-in holds one element of UniformChargeKW and UniformChargeKWH";
    EXPECT_EQ(Electric(RatesFile("whole-year-uniform.nvk")), RatesFile("whole-year-uniform.vexl"));
    EXPECT_EQ(messages, "");
}

TEST_F(UtilityRates, MetersAndCustomerCharges) {
    // Engine version 2 names the meters.
    const std::string bytes = Electric(RatesFile("daily-charge.nvk"));
    // 310 and 280 fit a charge of 10 a day over the 31 days of January and the 28 of February.
    EXPECT_NE(bytes.find("   TYPE             = ELECTRICITY\r\n"
                         "   ELEC-METERS      = ( \"EM1\", \"Pump House\" )\r\n"
                         "   MONTH-CHGS       = ( 310, 280,"),
              std::string::npos)
        << bytes;

    struct Case {
        const char* what;
        const char* rate;
        const char* monthCharges;  // null: none
    };
    // &D stands for a month equal to the one before. In the last case June has 14 days at 10 and
    // 16 at 20, so 460 / 30 = 15.3333; October has 15 days at 20 and 16 at 10, so 460 / 31 =
    // 14.8387. Both the start and the end day belong to the second season.
    const Case cases[] = {
        {"season 2 charge without a second season", "  HaveSecSeason = 0\n  CustChargeAmt[0] = 0 5\n", nullptr},
        {"monthly charge when the type is absent", "  CustChargeAmt[0] = 7\n",
         "( 7, &D, &D, &D, &D, &D, &D, &D, &D, &D, &D, &D )"},
        {"second season shares its months",
         "  HaveSecSeason = 1\n  SecSeasStartMoDa = 615\n  SecSeasEndMoDa = 1015\n  CustChargeAmt[0] = 10 20\n",
         "( 10, &D, &D, &D, &D, 15.3333, 20, &D, &D, 14.8387, 10,\r\n                        &D )"},
    };
    for (const Case& c : cases) {
        const std::string written = Electric(std::string("OBJECT ERateWiz \"R\"\n  Name = \"Plain\"\n") + c.rate);
        const size_t at = written.find("   MONTH-CHGS       = ");
        if (!c.monthCharges) {
            EXPECT_EQ(at, std::string::npos) << c.what;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << c.what;
        // 22 is the length of the keyword text searched for, so the piece starts at the bracket;
        // the + 2 keeps the closing " )". A list wrapped onto a second line is taken whole, its
        // line break included.
        EXPECT_EQ(written.substr(at + 22, written.find(" )\r\n", at) + 2 - at - 22), c.monthCharges) << c.what;
    }
    EXPECT_EQ(messages, "");
}

// Dates are month * 100 + day, so 230 is February 30, which no year has. The rate falls back to
// one season: the charge of 10 holds for all months and the 20 is dropped.
TEST_F(UtilityRates, SecondSeasonOfNoRealDaysIsReported) {
    const std::string bytes = Electric(
        "OBJECT ERateWiz \"R\"\n  Name = \"No Day\"\n  HaveSecSeason = 1\n  SecSeasStartMoDa = 230\n"
        "  SecSeasEndMoDa = 930\n  CustChargeAmt[0] = 10 20\n");
    EXPECT_EQ(bytes, Crlf("\"No Day\" = UTILITY-RATE\n   TYPE             = ELECTRICITY\n"
                          "   MONTH-CHGS       = ( 10, &D, &D, &D, &D, &D, &D, &D, &D, &D, &D, &D )\n   ..\n\n"));
    EXPECT_EQ(messages, Collected({"Warning:  The second season of custom electric utility rate 'No Day' (230 to "
                                   "930) does not start and end\non days of the year; the rate is written with one "
                                   "season."}));
}

// The second season runs from 101 to 1231, so no day is left for the first, and nothing of it may
// appear. The hours of day type d start at element 18 + 24 * d, which is why the first season's
// type 0 is set at [18] and the second season's type 1 at [42].
TEST_F(UtilityRates, TimeOfUseWithWholeYearSecondSeasonTakesSeasonTwo) {
    const std::string bytes = Electric(
        "OBJECT ERateWiz \"TOU\"\n"
        "  Name = \"Year TOU\"\n  RateType = 1\n"
        "  HaveSecSeason = 1\n  SecSeasStartMoDa = 101\n  SecSeasEndMoDa = 1231\n"
        "  TOUDayAssignSeas1[0] = 0 0 0 0 0 0 0 0\n"
        "  TOUPeriodHrsSeas1[18] = 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n"
        "  TOUPeriodSeas1[0] = 1 1\n  TOUChargeKWSeas1[0] = 1 1\n  TOUChargeKWHSeas1[0] = 1 1\n"
        "  TOUPerShortStrS1[0] = \"Off1\" \"Peak1\"\n"
        "  TOUDayAssignSeas2[0] = 1 1 1 1 1 1 1 1\n"
        "  TOUPeriodHrsSeas2[42] = 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 1 1 1 1 1 1\n"
        "  TOUPeriodSeas2[0] = 1 1\n  TOUChargeKWSeas2[0] = 0 9\n  TOUChargeKWHSeas2[0] = 0.05 0\n"
        "  TOUPerShortStrS2[0] = \"Off2\" \"Peak2\"\n");
    EXPECT_EQ(bytes.find("Seas1"), std::string::npos) << bytes;
    // Flags are season.period: 2.1 is the first period of season two. Day type 1 is called Day2
    // because names count from one.
    EXPECT_NE(bytes.find("\"Cust 1 Elec TOU Seas2 Day2\" = DAY-SCHEDULE-QZ\r\n   TYPE             = FLAG\r\n"
                         "   VALUES           = ( 2.1,"),
              std::string::npos);
    EXPECT_NE(bytes.find("   WEEK-SCHEDULES   = ( \"Cust 1 Elec TOU Seas2 Week\" )\r\n"), std::string::npos);
    // A charge of zero gives no block: Off2 has 0 per kW and 0.05 per kWh, so only an ENERGY block
    // is written.
    EXPECT_NE(bytes.find(Crlf("\"Cust 1 Elec TOU Off2\" = BLOCK-CHARGE\n"
                              "   BLOCK-SCH        = \"Cust 1 Elec TOU Sched\"\n"
                              "   SCH-FLAG         = 2.1\n"
                              "   BLOCK1-TYPE      = ENERGY\n"
                              "   BLOCKS-1         = ( 1 )\n"
                              "   COSTS-1          = ( 0.05 )\n   ..\n")),
              std::string::npos)
        << bytes;
    // The reverse case: 9 per kW and 0 per kWh leave only a DEMAND block. Its flag must match the
    // value in the day schedule for the charge to apply in the hours of period 2.
    EXPECT_NE(bytes.find(Crlf("\"Cust 1 Elec TOU Peak2\" = BLOCK-CHARGE\n"
                              "   BLOCK-SCH        = \"Cust 1 Elec TOU Sched\"\n"
                              "   SCH-FLAG         = 2.2\n"
                              "   BLOCK1-TYPE      = DEMAND\n"
                              "   BLOCKS-1         = ( 1 )\n"
                              "   COSTS-1          = ( 9 )\n   ..\n")),
              std::string::npos);
    EXPECT_NE(bytes.find("   BLOCK-CHARGES    = ( \"Cust 1 Elec TOU Off2\", \"Cust 1 Elec TOU Peak2\" )\r\n"),
              std::string::npos);
}

// Type 4 is not one of the three day types, so the schedule would have no day at all. The charges
// depend on it and go with it, but the rate itself is still written under its name.
TEST_F(UtilityRates, TimeOfUseScheduleWithoutDaysGetsNoCharges) {
    const std::string bytes = Electric(
        "OBJECT ERateWiz \"TOU\"\n  Name = \"No Days\"\n  RateType = 1\n"
        "  TOUDayAssignSeas1[0] = 4 4 4 4 4 4 4 4\n"
        "  TOUPeriodSeas1[0] = 1\n  TOUChargeKWSeas1[0] = 5\n  TOUChargeKWHSeas1[0] = 0.1\n"
        "  TOUPerShortStrS1[0] = \"All\"\n");
    EXPECT_EQ(bytes, Crlf("\"No Days\" = UTILITY-RATE\n   TYPE             = ELECTRICITY\n   ..\n\n"));
    EXPECT_EQ(messages,
              Collected({"Error:  Season 1 of time-of-use schedule 'Cust 1 Elec TOU Sched' assigns no day "
                         "one of the three day types;\nthe schedule and the charges on it are not written."}));
}

// A double quote or a control character in a rate, meter or period name is
// cleaned by the writer's one rule, the same in the definition and in every
// reference, and said once; nothing is left out.
TEST_F(UtilityRates, NamesWithQuotesOrControlsAreCleanedWhereWritten) {
    // Inside the fixture a quote in a name is escaped with a backslash, which the C++ literal must
    // escape again. "Tab\there" puts a real tab before "here".
    const std::string bytes = Electric(
        "OBJECT ERateWiz \"Quoted\"\n  Name = \"Harbour 18\\\" GS-1\"\n  UniformChargeKW = 3\n"
        "OBJECT ERateWiz \"Tab\"\n  Name = \"Tab\there\"\n  UniformChargeKW = 3\n"
        "OBJECT ERateWiz \"Good\"\n  Name = \"Harbour TOU\"\n  RateType = 1\n"
        "  HaveSecSeason = 1\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n"
        "  ElecMeterNames[0] = \"EM1\" \"Bad\\\"Meter\" \"EM3\"\n"
        "  TOUDayAssignSeas1[0] = 0 0 0 0 0 0 0 0\n"
        "  TOUPeriodHrsSeas1[18] = 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 1 1 1 1 1 1\n"
        "  TOUPeriodSeas1[0] = 1 1\n  TOUChargeKWSeas1[0] = 4 12\n  TOUChargeKWHSeas1[0] = 0.1 0.2\n"
        "  TOUPerShortStrS1[0] = \"Off\" \"Pe\\\"ak\"\n"
        "  TOUDayAssignSeas2[0] = 1 1 1 1 1 1 1 1\n"
        "  TOUPeriodHrsSeas2[42] = 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 1 1 1 1 1 1\n"
        "  TOUPeriodSeas2[0] = 1 1\n  TOUChargeKWSeas2[0] = 0 9\n  TOUChargeKWHSeas2[0] = 0.05 0.3\n"
        "  TOUPerShortStrS2[0] = \"Off2\" \"Pe\\\"ak\"\n");
    EXPECT_NE(bytes.find("\"Harbour 18' GS-1\" = UTILITY-RATE\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"Tab here\" = UTILITY-RATE\r\n"), std::string::npos) << bytes;
    // The second season's period of the same short name carries its season.
    EXPECT_NE(bytes.find(Crlf("\"Harbour TOU\" = UTILITY-RATE\n   TYPE             = ELECTRICITY\n"
                              "   ELEC-METERS      = ( \"EM1\", \"Bad'Meter\", \"EM3\" )\n"
                              "   BLOCK-CHARGES    = ( \"Cust 3 Elec TOU Off\", \"Cust 3 Elec TOU Pe'ak\",\n"
                              "                        \"Cust 3 Elec TOU Off2\", \"Cust 3 Elec TOU S2 Pe'ak\" )\n"
                              "   ..\n\n")),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\"Cust 3 Elec TOU Pe'ak\" = BLOCK-CHARGE\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"Cust 3 Elec TOU S2 Pe'ak\" = BLOCK-CHARGE\r\n"), std::string::npos) << bytes;
    // The order is the writing order: each record in turn, and within the third its block charges
    // before the rate, since the rate refers to them. The meter name is reported by keyword
    // because it is a value, not the name of a component.
    EXPECT_EQ(messages,
              Collected({"Warning:  Simvra UTILITY-RATE component name 'Harbour 18' GS-1' holds a double quote, "
                         "written as a single quote (').",
                         "Warning:  Simvra UTILITY-RATE component name 'Tab here' holds a control character, "
                         "written as a blank.",
                         "Warning:  Simvra BLOCK-CHARGE component name 'Cust 3 Elec TOU Pe'ak' holds a double "
                         "quote, written as a single quote (').",
                         "Warning:  Simvra BLOCK-CHARGE component name 'Cust 3 Elec TOU S2 Pe'ak' holds a double "
                         "quote, written as a single quote (').",
                         "Warning:  Value of keyword ELEC-METERS holds a double quote, written as a single quote "
                         "(')."}));
}

// Type 7 is the energy charge's only block type, so leaving its blocks out empties the charge, and
// the rate must not refer to it. The demand charge beside it is not affected.
TEST_F(UtilityRates, BlocksOfUnknownTypeAreLeftOutAndReported) {
    const std::string bytes = Electric(
        "OBJECT ERateWiz \"Blocks\"\n  Name = \"Odd Blocks\"\n  RateType = 2\n  RateBlockType = 1\n"
        "  EBlockTypeSeas1 = 7\n  EBlockSizeSeas1[0] = 99999\n  EBlockCostSeas1[0] = 0.1\n"
        "  DBlockTypeSeas1 = 4\n  DBlockSizeSeas1[0] = 99999\n  DBlockCostSeas1[0] = 3\n");
    EXPECT_EQ(bytes.find("Energy Blk1"), std::string::npos) << "a charge of no known block is not written";
    EXPECT_NE(bytes.find("   BLOCK-CHARGES    = ( \"Cust 1 Elec Demand Blk1\" )\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(messages, Collected({"Warning:  Block charge 'Cust 1 Elec Energy Blk1' of utility rate 'Odd Blocks' "
                                   "holds blocks of type 7, which are left out."}));
}

// A run is a row of neighbouring blocks of one type. The types 1 2 1 2 1 2 1 change at every
// block, so seven blocks make seven runs; BLOCK5 is the last written and the sixth and seventh are
// dropped with a warning.
TEST_F(UtilityRates, RunsAfterTheFifthAreReported) {
    // The empty building is loaded first so that the question about array size is put to a fresh
    // database.
    LoadBuildingText("");
    if (!DatabaseHoldsElements("ERateWiz", "EBlockTypeSeas1", 7))
        GTEST_SKIP() << "the database stand-in holds one element of EBlockTypeSeas1";
    const std::string bytes = Electric(
        "OBJECT ERateWiz \"Blocks\"\n  Name = \"Many Blocks\"\n  RateType = 2\n  RateBlockType = 0\n"
        "  EBlockTypeSeas1[0] = 1 2 1 2 1 2 1\n  EBlockSizeSeas1[0] = 1 2 3 4 5 6 7\n"
        "  EBlockCostSeas1[0] = 1 2 3 4 5 6 7\n");
    EXPECT_NE(bytes.find("   BLOCK5-TYPE      = ENERGY\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("BLOCK6"), std::string::npos);
    EXPECT_EQ(messages, Collected({"Warning:  Block charge 'Cust 1 Elec Energy Blk1' of utility rate 'Many Blocks' "
                                   "holds 7 runs of blocks of one type;\nonly the first 5 are written."}));
}

TEST_F(UtilityRates, GasRate) {
    EXPECT_EQ(Gas(RatesFile("gas.nvk")), RatesFile("gas.vexl"));
    EXPECT_EQ(messages, "");

    messages.clear();
    // The only record has no name, so nothing at all is written, and the message is the one for
    // fuel rates.
    EXPECT_EQ(Gas("OBJECT FRateWiz \"Gas\"\n  UniformChargeUse = 0.5\n"), "");
    EXPECT_EQ(messages, Collected({"Error retrieving custom fuel utility rate name."}));
}

class UniqueFileNames : public RatesTest {};

// The limit of 60 includes the number but not the extension: 65 letters are cut to 59 to leave
// room for "1". The name is changed in place.
TEST_F(UniqueFileNames, CutNameTakesTheFirstFreeNumber) {
    const std::string folder = dir.Path() + "/";
    const std::string name65(65, 'r');
    std::string name = name65;
    ASSERT_EQ(MakeUniqueFileName(folder, name, ".ert", 60), 1);
    EXPECT_EQ(name, std::string(59, 'r') + "1");

    // With the first name now on disk, the same request goes on to 2. The name is set back to its
    // full length first, since the first call shortened it.
    testing_support::WriteFile(folder + name + ".ert", "");
    name = name65;
    ASSERT_EQ(MakeUniqueFileName(folder, name, ".ert", 60), 1);
    EXPECT_EQ(name, std::string(59, 'r') + "2");
}

TEST_F(UniqueFileNames, NoFreeNameLeavesTheNameAsItWas) {
    const std::string folder = dir.Path() + "/";
    // A limit of 1 leaves room for a single digit and nothing of the name. With 1 to 9 taken, 10
    // would be too long, so the search ends with 0 and the caller's name unchanged.
    for (int i = 1; i <= 9; ++i) testing_support::WriteFile(folder + std::to_string(i) + ".grt", "");
    std::string name = "Gas Tariff";
    EXPECT_EQ(MakeUniqueFileName(folder, name, ".grt", 1), 0);
    EXPECT_EQ(name, "Gas Tariff");
    EXPECT_EQ(MakeUniqueFileName(folder, name, ".grt", 0), 0) << "no cut to a negative length";
    EXPECT_EQ(name, "Gas Tariff");
}

TEST_F(UniqueFileNames, NamesThatLeaveTheFolderAreRefused) {
    // Both kinds of slash are refused, as is a name that is just two dots or one holding a line
    // break. The name comes back untouched, so the caller can still report it.
    for (const char* bad : {"../x", "..", "sub/rate", "sub\\rate", "line\nbreak"}) {
        std::string name = bad;
        EXPECT_EQ(MakeUniqueFileName(dir.Path() + "/", name, ".ert", 60), 0) << bad;
        EXPECT_EQ(name, bad);
    }
    // Two dots inside a longer name do not point to another folder and are accepted. The number is
    // added even though the plain name is free and well below the limit.
    std::string dots = "rate..2026";
    EXPECT_EQ(MakeUniqueFileName(dir.Path() + "/", dots, ".ert", 60), 1);
    EXPECT_EQ(dots, "rate..20261");
}

}  // namespace
