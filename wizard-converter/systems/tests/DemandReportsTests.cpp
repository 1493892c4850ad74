/*
 * Feeds short building texts to WriteDemandHourlyReports and checks the bytes written and the
 * messages left behind. Each text joins a rate object to a TreskProto object that carries the
 * meter count and names. Reports loads the text and captures the output, and ReportBlocks then
 * picks the block names out of it for comparison. Options 1 and 2 give one block per meter and
 * option 3 one block per system, while the season cases look at the schedule the reports refer to.
 */
#include <string>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/systems/DemandReports.h"
#include "wizard-converter/model/tests/RatesTest.h"

namespace {

// A rate whose every day is of day kind 0, period 2 from noon to 6 pm.
const char kRate[] =
    "OBJECT ERateWiz \"TOU\"\n"
    "  Name = \"Ridge Valley Time of Use\"\n"
    "  TOUDayAssignSeas1[0] = 0 0 0 0 0 0 0 0\n"
    "  TOUPeriodHrsSeas1[18] = 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 1 1 1 1 1 1\n"
    "  TOUDayAssignSeas2[0] = 0 0 0 0 0 0 0 0\n";

class DemandReports : public RatesTest {
protected:
    // The writer is handed an option, a rate index and system names but no building, so the
    // fixture has to be loaded before the write. The list of systems matters to option 3 and is
    // left empty by the meter cases.
    std::string Reports(const std::string& fixture, int option, int rateIndex,
                        const std::vector<std::string>& systems = {}) {
        LoadBuildingText(fixture);
        return Write([&](CVexlOutputFile& f) { WriteDemandHourlyReports(f, option, rateIndex, systems); });
    }
};

// Starts a new object after the text before it. kRate leaves its own object open, so attribute
// lines placed between kRate and Proto still belong to the rate, which SeasonsOfTheRate relies on.
std::string Proto(const std::string& meters) { return "OBJECT TreskProto \"Proto\"\n" + meters; }

// The quoted names of each HOURLY-REPORT's REPORT-BLOCK list, by report.
std::vector<std::vector<std::string>> ReportBlocks(const std::string& bytes) {
    std::vector<std::vector<std::string>> reports;
    // The opening bracket is part of the key, so the header line of a block, which ends in "=
    // REPORT-BLOCK", does not match.
    const std::string key = "   REPORT-BLOCK     = (";
    for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        const size_t end = bytes.find(" )\r\n", at);
        std::vector<std::string> names;
        // The search yields npos when no quote is left; as the largest size_t it also fails q <
        // end, so the loop stops.
        for (size_t q = bytes.find('"', at); q < end; q = bytes.find('"', q + 1)) {
            const size_t close = bytes.find('"', q + 1);
            names.push_back(bytes.substr(q + 1, close - q - 1));
            // Moving to the closing quote makes the next search begin behind it. For ( "A", "B" )
            // the names are A and B, and the comma between them is not taken for a name.
            q = close;
        }
        reports.push_back(names);
    }
    return reports;
}

// Compares the whole output byte for byte with a stored file, so spacing, line ends and order
// count here, where the other tests look at fragments.
TEST_F(DemandReports, OneBlockPerMeterInOneReport) {
    EXPECT_EQ(Reports(RatesFile("demand.nvk"), 1, 0), RatesFile("demand.vexl"));
    EXPECT_EQ(messages, "");
}

TEST_F(DemandReports, MeterNames) {
    struct Case {
        const char* what;
        const char* proto;
        int option;
        std::vector<std::string> blocks;  // empty: nothing written
        // Stays null where nothing is written; the loop leaves such a case before this pointer
        // reaches Format.
        const char* variables;
    };
    // A missing or empty first name falls back to EM1 and the report is still written. A missing
    // second name has no such fallback: with two meters and only "Main" given, the whole report is
    // dropped.
    const Case cases[] = {
        {"one meter without a name", "  NumMeters = 1\n", 1, {"Tresk Demand HRB - EM1"}, "( 20 )"},
        {"an empty first name",
         "  NumMeters = 2\n  ElecMeterNames[0] = \"\" \"Sub\"\n",
         2,
         {"Tresk Demand HRB - EM1", "Tresk Demand HRB - Sub"},
         "( 5, 8 )"},
        {"second name missing", "  NumMeters = 2\n  ElecMeterNames[0] = \"Main\"\n", 1, {}, nullptr},
        {"no meters", "  NumMeters = 0\n", 1, {}, nullptr},
        {"more meters than names held", "  NumMeters = 30\n  ElecMeterNames[0] = \"Main\"\n", 1, {}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string bytes = Reports(std::string(kRate) + Proto(c.proto), c.option, 0);
        if (c.blocks.empty()) {
            EXPECT_EQ(bytes, "") << c.what;
            continue;
        }
        // The outer list has one element, so this also proves that all meters share a single
        // report and keep their order.
        EXPECT_EQ(ReportBlocks(bytes), std::vector<std::vector<std::string>>{c.blocks}) << c.what;
        // Each block carries its own variable list, so two meters under option 2 must give "( 5, 8
        // )" twice.
        EXPECT_EQ(Occurrences(bytes, plat::Format("   VARIABLE-LIST    = %s\r\n", c.variables)),
                  static_cast<int>(c.blocks.size()))
            << c.what;
        EXPECT_NE(bytes.find("\"Tresk Demand Hrly Rpt\" = HOURLY-REPORT\r\n"
                             "   REPORT-SCHEDULE  = \"Tresk Demand Season Sched\"\r\n"),
                  std::string::npos)
            << c.what;
    }
    // The cases that write nothing are silent too: they count as nothing to report, not as errors.
    EXPECT_EQ(messages, "");
}

TEST_F(DemandReports, NothingForOtherOptionsOrRates) {
    struct Case {
        const char* what;
        int option, rateIndex;
    };
    // The text holds one rate, so index 0 is the only valid one; 1 lies just past it and -1 just
    // before it.
    const Case cases[] = {{"option 4", 4, 0}, {"option 0", 0, 0}, {"no such rate", 1, 1}, {"rate -1", 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Reports(std::string(kRate) + Proto("  NumMeters = 1\n"), c.option, c.rateIndex), "") << c.what;
    EXPECT_EQ(messages, "");

    // Option and rate are valid here but NumMeters is absent. That is an error with a message,
    // unlike NumMeters = 0, which is skipped silently.
    EXPECT_EQ(Reports(std::string(kRate) + Proto("  DemandResultOpt = 1\n"), 1, 0), "");
    EXPECT_EQ(messages, Collected({"Error:  The number of electric meters for the demand hourly reports is missing;\n"
                                   "no demand hourly report is written."}));
}

TEST_F(DemandReports, SystemsInReportsOfTwenty) {
    std::vector<std::string> systems;
    // 45 systems fill two reports of 20 and leave 5 for a third, so system 21 opens the second
    // report and system 45 is the fifth entry of the last.
    for (int i = 1; i <= 45; ++i) systems.push_back(plat::Format("Sys %d", i));
    const std::string bytes = Reports(std::string(kRate) + Proto("  NumMeters = 1\n"), 3, 0, systems);
    const auto reports = ReportBlocks(bytes);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].size(), 20u);
    EXPECT_EQ(reports[1].size(), 20u);
    ASSERT_EQ(reports[2].size(), 5u);
    EXPECT_EQ(reports[0][0], "HRB - Sys 1");
    EXPECT_EQ(reports[1][0], "HRB - Sys 21");
    EXPECT_EQ(reports[2][4], "HRB - Sys 45");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Occurrences(bytes, plat::Format("\"Tresk Demand Hrly Rpt %d\" = HOURLY-REPORT\r\n", r)), 1);
    // The block's own name gets the "HRB - " prefix, while VARIABLE-TYPE must keep the bare system
    // name because it refers to the system itself.
    EXPECT_NE(bytes.find(Crlf("\"HRB - Sys 45\" = REPORT-BLOCK\n   VARIABLE-TYPE    = \"Sys 45\"\n"
                              "   VARIABLE-LIST    = ( 47, 49, 210 )\n   ..\n")),
              std::string::npos);
    EXPECT_EQ(Occurrences(bytes, "= REPORT-BLOCK\r\n"), 45);

    // Without systems the schedules are still written, but neither a report nor a block.
    const std::string none = Reports(std::string(kRate) + Proto("  NumMeters = 1\n"), 3, 0);
    EXPECT_NE(none.find("= SCHEDULE-QZ"), std::string::npos);
    EXPECT_EQ(none.find("REPORT"), std::string::npos);
}

TEST_F(DemandReports, SeasonsOfTheRate) {
    const std::string proto = Proto("  NumMeters = 1\n");
    // Dates are month times 100 plus day: 601 to 930 is 1 June to 30 September. The year then
    // splits into periods ending 5/31, 9/30 and 12/31, and the first season's week is used again
    // for the last one.
    const std::string twoSeasons =
        Reports(std::string(kRate) + "  HaveSecSeason = 1\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n" + proto,
                1, 0);
    EXPECT_NE(twoSeasons.find(Crlf("\"Tresk Demand Season Sched\" = SCHEDULE-QZ\n   TYPE             = ON/OFF\n"
                                   "   MONTH            = ( 5, 9, 12 )\n   DAY              = ( 31, 30, 31 )\n"
                                   "   WEEK-SCHEDULES   = ( \"Tresk Demand Seas1 Week\", \"Tresk Demand Seas2 Week\",\n"
                                   "                        \"Tresk Demand Seas1 Week\" )\n")),
              std::string::npos)
        << twoSeasons;

    // Two ways to have one season: a second season that covers the whole year, or one that is
    // switched off, whose dates must then be ignored.
    for (const char* oneSeason : {"  HaveSecSeason = 1\n  SecSeasStartMoDa = 101\n  SecSeasEndMoDa = 1231\n",
                                  "  HaveSecSeason = 0\n  SecSeasStartMoDa = 601\n  SecSeasEndMoDa = 930\n"}) {
        const std::string bytes = Reports(std::string(kRate) + oneSeason + proto, 1, 0);
        EXPECT_EQ(bytes.find("Seas2"), std::string::npos) << oneSeason;
        EXPECT_NE(bytes.find("   WEEK-SCHEDULES   = ( \"Tresk Demand Seas1 Week\" )\r\n"), std::string::npos);
    }
}

// A meter name holding a double quote is cleaned where it is written, in the
// block's name and in its reference to the meter alike; no report is lost.
TEST_F(DemandReports, MeterNameThatWouldBreakTheFileIsCleaned) {
    const std::string bytes =
        Reports(std::string(kRate) + Proto("  NumMeters = 1\n  ElecMeterNames[0] = \"Main\\\"\"\n"), 1, 0);
    EXPECT_EQ(ReportBlocks(bytes), std::vector<std::vector<std::string>>{{"Tresk Demand HRB - Main'"}});
    EXPECT_NE(bytes.find("   VARIABLE-TYPE    = \"Main'\"\r\n"), std::string::npos) << bytes;
    // Exactly two warnings are expected, one for the block's name and one for VARIABLE-TYPE. The
    // same name in the report's list is cleaned without a third.
    EXPECT_EQ(messages, Collected({"Warning:  Simvra REPORT-BLOCK component name 'Tresk Demand HRB - Main'' holds a "
                                   "double quote, written as a single quote (').",
                                   "Warning:  Value of keyword VARIABLE-TYPE holds a double quote, written as a "
                                   "single quote (')."}));
}

}  // namespace
