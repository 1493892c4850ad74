/*
 * Tests what the weighter reads from the store before it weights: the weights themselves, and
 * whether a weighted record is out of date. Each test inserts bare rows, calls the weighter and
 * compares the result, often together with the log text. The freshness checks return true when a
 * weighting is needed, be it for missing inputs, a missing or too old weighted record, or a failed
 * read. They tie inputs to a weighted record through its ID, so the IDs built here have to keep
 * their exact form.
 */
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

namespace {

void AddWeight(const std::string& mode, const std::string& climate, const std::string& vintage, const std::string& bldg,
               double weight) {
    WeightingStoreTest::Exec("insert into weightsbyczvintage values ('" + mode + "','" + climate + "','" + vintage +
                             "','" + bldg + "'," + std::to_string(weight) + ")");
}

// Sets just the ID and the time stamp, which is enough for the freshness tests.
void AddSim(const std::string& id, const std::string& stamp) {
    WeightingStoreTest::Exec("insert into annual_sim (ImpactID, time_stamp) values ('" + id + "','" + stamp + "')");
}

void AddWtd(const std::string& id, const std::string& stamp) {
    WeightingStoreTest::Exec("insert into annual_wtd (ImpactID, time_stamp) values ('" + id + "','" + stamp + "')");
}

// Ends in the measure code, so that a digit appended to an ID makes a longer code that starts with
// the wanted one. Zone 05 and vintage 75 give "OfS-w05-v75-hPVAV-bCAv-eMsr-mNE-Ltg-X".
const std::string kSuffix = "-hPVAV-bCAv-eMsr-mNE-Ltg-X";
std::string Id(const std::string& zone, const std::string& vintage) {
    return "OfS-w" + zone + "-v" + vintage + kSuffix;
}

}  // namespace

using Weights = WeightingStoreTest;

TEST_F(Weights, AWeightIsReadByModeZoneVintageAndBuildingType) {
    AddWeight("vintage", "CZ05", "85", "OfS", 0.25);
    AddWeight("vintage", "CZ06", "85", "OfS", 0.5);
    // The table holds "CZ05" but the method is asked for "05"; it adds the prefix itself. The CZ06
    // row would give 0.5 if the zone were ignored.
    EXPECT_FLOAT_EQ(weighter->ReadWeightsByCZVintage("vintage", "05", "85", "OfS", &log, 2), 0.25f);
    EXPECT_EQ(LogText(), "");
}

TEST_F(Weights, NoRowIsMinusOneAndLoggedAboveLevelOne) {
    // No row gives -1, which stays distinct from a stored weight of 0. The last argument is the
    // log level: the same miss is silent at 1 and logs its query at 2.
    EXPECT_FLOAT_EQ(weighter->ReadWeightsByCZVintage("vintage", "05", "85", "OfS", &log, 1), -1.0f);
    EXPECT_EQ(LogText(), "");
    EXPECT_FLOAT_EQ(weighter->ReadWeightsByCZVintage("vintage", "05", "85", "OfS", &log, 2), -1.0f);
    EXPECT_NE(LogText().find("read weightsbyczvintage Failed to return iNumRecs > 0  with query = select * from "
                             "weightsbyczvintage where ((mode = 'vintage') AND (climate = 'CZ05') AND (vintage = "
                             "'85') AND (bldgtype = 'OfS' )); \r\n"),
              std::string::npos);
}

TEST_F(Weights, AQuoteStaysInsideItsLiteral) {
    AddWeight("vintage", "CZ05", "85", "OfS", 0.25);
    EXPECT_FLOAT_EQ(weighter->ReadWeightsByCZVintage("vintage", "05", "85", "O'S", &log, 2), -1.0f);
    // If the quote ended the literal, the added condition would be true for the row above and the
    // result would be 0.25. The -1 shows that the whole text was compared as one building type.
    EXPECT_FLOAT_EQ(weighter->ReadWeightsByCZVintage("vintage", "05", "85", "OfS' or '1'='1", &log, 2), -1.0f);
    EXPECT_EQ(LogText().find("exception"), std::string::npos);
}

TEST_F(Weights, BuildingWeightsAreGroupedByTargetInFirstSeenOrder) {
    // The pair A and X comes twice. The later 0.7 replaces the 0.5 instead of adding up to 1.2,
    // and A keeps two sources.
    Exec("insert into custombuildingweights values ('A','X',0.5),('A','Y',0.25),('B','X',1),('A','X',0.7)");
    std::vector<BldgWeightEntry> weights;
    ASSERT_TRUE(weighter->GetBldgWts(weights, &log, 2));
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_EQ(weights[0].strBldgCode, "A");
    EXPECT_NEAR(weights[0].mapSrcBldgWts.at("X"), 0.7, 1e-6);
    EXPECT_NEAR(weights[0].mapSrcBldgWts.at("Y"), 0.25, 1e-6);
    EXPECT_EQ(weights[0].mapSrcBldgWts.size(), 2u);
    EXPECT_EQ(weights[1].strBldgCode, "B");
    EXPECT_NEAR(weights[1].mapSrcBldgWts.at("X"), 1.0, 1e-6);

    Exec("delete from custombuildingweights");
    EXPECT_FALSE(weighter->GetBldgWts(weights, &log, 2));
    EXPECT_NE(LogText().find("GetBldgWts Failed to get weighting records with iNumRec = 0  sqlQuery = "),
              std::string::npos);
}

using Freshness = WeightingStoreTest;

TEST_F(Freshness, TheWeightedRecordMustBeAMinuteNewerThanItsNewestInput) {
    const std::vector<std::string> vintages = {"75", "85"};
    struct Case {
        const char* weighted;
        const char* newestInput;
        bool expected;
    };
    // Whole clock minutes are what counts. In the first case the weighted record is 59 seconds
    // newer but in the same minute, so it is outdated; in the second it is one second newer but in
    // the next minute, so it is fresh.
    const std::vector<Case> cases = {
        {"2009-03-01 10:15:59", "2009-03-01 10:15:00", true},
        {"2009-03-01 10:16:00", "2009-03-01 10:15:59", false},
        {"2009-03-01 10:14:00", "2009-03-01 10:15:00", true},
    };
    for (const auto& c : cases) {
        ClearTables();
        AddSim(Id("05", "75"), "2009-01-01 00:00:00");
        // The other input is from January, so the outcome hangs on this one, the newest.
        AddSim(Id("05", "85"), c.newestInput);
        AddWtd(Id("05", "PGx"), c.weighted);
        // The final argument is 1 for the vintage code PGx, while the calls for Ex pass 0.
        EXPECT_EQ(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "PGx"), vintages, &log, 2, 1), c.expected)
            << c.weighted << " vs " << c.newestInput;
    }
}

TEST_F(Freshness, MissingInputsOrAMissingWeightedRecordAskForAWeighting) {
    const std::vector<std::string> vintages = {"75", "85", "96", "03", "07"};
    // Stops one short, so 07 has no input. Four of five are found, and the check asks for a
    // weighting although the weighted record is a year newer than they are.
    for (size_t i = 0; i + 1 < vintages.size(); ++i) AddSim(Id("05", vintages[i]), "2009-01-01 00:00:00");
    AddWtd(Id("05", "Ex"), "2010-01-01 00:00:00");
    EXPECT_TRUE(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "Ex"), vintages, &log, 2, 0));
    EXPECT_NE(LogText().find("CheckVintExistenceAndTimeStampForCZ Found missing inputImpactIDs for ImpactID " +
                             Id("05", "Ex") + " with iNumVintRecordsFound = 4  iNumVintsReqd = 5 \n"),
              std::string::npos);

    // Completes the five inputs, so the same call now returns false.
    AddSim(Id("05", "07"), "2009-01-01 00:00:00");
    EXPECT_FALSE(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "Ex"), vintages, &log, 2, 0));
    // With all inputs in place, the missing weighted record is the one reason left for a true
    // result.
    Exec("delete from annual_wtd");
    EXPECT_TRUE(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "Ex"), vintages, &log, 1, 0));
    EXPECT_EQ(LogText().find("Wtd ImpactID"), std::string::npos);  // level 1: no line
    EXPECT_TRUE(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "Ex"), vintages, &log, 2, 0));
    EXPECT_NE(LogText().find("Failed to get Timestamp for Wtd ImpactID " + Id("05", "Ex") +
                             " with incorrect number records returned iNumRec = 0 \n"),
              std::string::npos);
}

TEST_F(Freshness, RowsOfALongerMeasureCodeNeitherCountNorStamp) {
    const std::vector<std::string> vintages = {"75", "85"};
    AddSim(Id("05", "75"), "2009-01-01 00:00:00");
    AddSim(Id("05", "85"), "2009-01-01 00:00:00");
    AddWtd(Id("05", "Ex"), "2009-06-01 00:00:00");
    // The same inputs of measure "X2", newer than the weighted record of "X".
    AddSim(Id("05", "75") + "2", "2010-01-01 00:00:00");
    AddSim(Id("05", "85") + "2", "2010-01-01 00:00:00");
    // Differs from the wanted input only by a dot where that has a hyphen. It is newer than the
    // weighted record, so a loose pattern that matched it would turn the results below to true.
    AddSim("OfS-w05-v75-hPVAV-bCAv-eMsr-mNE-Ltg.X", "2010-01-01 00:00:00");
    EXPECT_FALSE(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "Ex"), vintages, &log, 2, 0));
    // This form takes a count and then the log level, and wants more matches than the count: the
    // two inputs exceed 1.
    EXPECT_FALSE(weighter->CheckVintExistenceAndTimeStampForCZ(Id("05", "Ex"), &log, 1, 2));
}

TEST_F(Freshness, TheTerritoryFormNeedsEveryZoneAndVintage) {
    const std::vector<std::string> vintages = {"75", "85", "96", "03"};
    const std::vector<std::string> zones = {"01", "02", "03"};
    // The territory stands where the input IDs have their zone, so the zones to look for have to
    // be passed separately.
    const std::string weighted = "OfS-wPGE-vEx" + kSuffix;
    AddWtd(weighted, "2010-01-01 00:00:00");
    // Three zones by four vintages make 12 inputs. Leaving out vintage 03 of zone 03 gives the 11
    // found in the log line.
    for (const auto& z : zones)
        for (const auto& v : vintages)
            if (z != "03" || v != "03") AddSim(Id(z, v), "2009-01-01 00:00:00");
    EXPECT_TRUE(weighter->CheckVintExistenceAndTimeStampForIOUwMode(weighted, vintages, zones, "PGE", &log, 2));
    EXPECT_NE(LogText().find("iNumVintRecordsFound = 11  iNumVintsReqd = 12 \n"), std::string::npos);
    AddSim(Id("03", "03"), "2009-01-01 00:00:00");
    EXPECT_FALSE(weighter->CheckVintExistenceAndTimeStampForIOUwMode(weighted, vintages, zones, "PGE", &log, 2));
}

TEST_F(Freshness, TheClimateZoneFormNeedsMoreMatchesThanRequired) {
    const std::vector<std::string> vintages = {"75", "85", "96", "03", "07", "11"};
    AddWtd(Id("05", "Ex"), "2010-01-01 00:00:00");
    for (size_t i = 0; i < 5; ++i) AddSim(Id("05", vintages[i]), "2009-01-01 00:00:00");
    // Five matches against a count of 5 still ask for a weighting; only the sixth input, added
    // below, makes the result false.
    EXPECT_TRUE(weighter->CheckVintExistenceAndTimeStampForCZ(Id("05", "Ex"), &log, 5, 2));
    EXPECT_NE(LogText().find("iNumVintRecordsFound = 5  iNumVintsReqd \r\n"), std::string::npos);
    AddSim(Id("05", "11"), "2009-01-01 00:00:00");
    EXPECT_FALSE(weighter->CheckVintExistenceAndTimeStampForCZ(Id("05", "Ex"), &log, 5, 2));
    // All six inputs are still found, but one is now 30 seconds newer than the weighted record, so
    // the time stamps alone decide.
    Exec("update annual_sim set time_stamp = '2010-01-01 00:00:30' where ImpactID = '" + Id("05", "11") + "'");
    EXPECT_TRUE(weighter->CheckVintExistenceAndTimeStampForCZ(Id("05", "Ex"), &log, 5, 2));
}

TEST_F(Freshness, ItReadsItsRowsByKeyNeverByScanning) {
    // Neighbours on both sides of the inputs in key order: a scan or a range
    // wider than the inputs reads them too.
    for (int m = 0; m < 100; ++m)
        for (const char* v : {"75", "85"})
            AddSim("OfS-w05-v" + std::string(v) + kSuffix + std::to_string(m), "2009-01-01 00:00:00");
    AddSim(Id("05", "75"), "2009-01-01 00:00:00");
    AddSim(Id("05", "85"), "2009-01-01 00:00:00");
    AddWtd(Id("05", "Ex"), "2010-01-01 00:00:00");
    // Resets the session's counters, so it has to come after the inserts and right before the
    // check; otherwise earlier reads would be counted too.
    Exec("flush status");
    EXPECT_FALSE(weighter->CheckVintExistenceAndTimeStampForCZwMode(Id("05", "Ex"), {"75", "85"}, &log, 2, 0));
    // These counters grow when rows are read by a table scan or by stepping along an index.
    // Lookups of a single key are counted in Handler_read_key, which is left out, so a sum of 0
    // means that each row was fetched by its exact key. The counters belong to a session, so the
    // weighter and this query have to share one connection.
    EXPECT_EQ(Scalar("select sum(variable_value) from information_schema.session_status where variable_name in "
                     "('Handler_read_rnd_next', 'Handler_read_next', 'Handler_read_first')"),
              "0");
}

TEST_F(Freshness, AFailedReadIsNamedInItsLine) {
    struct Case {
        const char* table;  // set aside while the check runs
        bool allInputs;
        const char* line;
    };
    const std::string id = Id("05", "Ex");
    const std::vector<Case> cases = {
        {"annual_sim", true, "Failed to check input impactIDs existence and timestamp =  "},
        {"annual_wtd", true, "Failed to get Timestamp for Wtd ImpactID =  "},
        // Too few inputs are found before the weighted record is read.
        {"annual_wtd", false, "Found missing inputImpactIDs for ImpactID "},
    };
    for (const auto& c : cases) {
        ClearTables();
        AddSim(Id("05", "75"), "2009-01-01 00:00:00");
        if (c.allInputs) AddSim(Id("05", "85"), "2009-01-01 00:00:00");
        AddWtd(id, "2010-01-01 00:00:00");
        // The log keeps growing over the cases, so its length so far is used to cut off the lines
        // of earlier ones.
        const std::string before = LogText();
        Exec(std::string("rename table ") + c.table + " to freshness_aside");
        const bool outdated = weighter->CheckVintExistenceAndTimeStampForCZwMode(id, {"75", "85"}, &log, 2, 0);
        // The name is restored before anything is checked, because ClearTables in the next case
        // and in later tests needs the table.
        Exec(std::string("rename table freshness_aside to ") + c.table);
        // A read that fails counts as outdated, so the record is weighted again rather than kept
        // with its age unknown.
        EXPECT_TRUE(outdated) << c.line;
        const std::string lines = LogText().substr(before.size());
        EXPECT_NE(lines.find("CheckVintExistenceAndTimeStampForCZ " + std::string(c.line) + id), std::string::npos)
            << lines;
        // The second search starts one character past the first hit and has to find nothing: one
        // check writes one line, even when the read fails.
        const size_t first = lines.find("CheckVintExistenceAndTimeStampForCZ");
        EXPECT_EQ(lines.find("CheckVintExistenceAndTimeStampForCZ", first + 1), std::string::npos) << lines;
    }
}
