/*
 * Weights office inputs of two climate zones into utility territory records and checks values,
 * labels, shapes and the handling of gaps. A test seeds inputs and territory weights, narrows the
 * selection where needed, calls Run and reads annual_wtd and hourly_wtd. A territory gets up to
 * three records: Ex from the five older vintages, and N5 and N8 from the inputs of those names.
 * Both zones flow into one record, so weights are normalized over the zones together.
 */
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

using namespace weighting_fixture;

namespace {

// The first five positions take the five weights passed to AddWeights; N5 and N8 have no weight
// row of their own.
const std::vector<std::string> kInputs = {"75", "85", "96", "03", "07", "N5", "N8"};

std::string TerritoryID(const std::string& utility, const std::string& vintage, const std::string& base = "CAv") {
    return "OfS-w" + utility + "-v" + vintage + "-b" + base + "-eMsr-mNE-InLt-CFL";
}

std::string ZoneInputID(const std::string& zone, const std::string& vintage, const std::string& base = "CAv") {
    return "OfS-w" + zone + "-v" + vintage + "-b" + base + "-eMsr-mNE-InLt-CFL";
}

}  // namespace

class TerritoryArray : public OfficeStoreTest {
protected:
    void SetUp() override {
        OfficeStoreTest::SetUp();
        sample_workspace::Measure m = OfficeMeasure();
        m.vintages = kInputs;
        m.caseFlags = {1, 1, 0, 0, 1};
        UseMeasures({}, {m});
        sample_workspace::SelectOnly(selection.m_cClimateZone, {"01", "02"});
        sample_workspace::SelectOnly(selection.m_cUtility, {"PGE"});
        // Each pair is a vintage and a base case that do not go together. N8 with C05 is the one
        // the C05 test depends on.
        applicability.invalid = {{"N8", "C05"}, {"11", "C05"}, {"11", "M05"}, {"N5", "C08"}};
    }
    // Inputs of both zones for a base case: impact001 = position + 1 in zone
    // 01 and + 11 in zone 02, a one-hot shape in hour position + 1.
    void AddInputs(const std::string& base = "CAv") {
        // Zone 01 gets impacts 1 to 7 and zone 02 gets 11 to 17, so a value also tells which zone
        // it came from.
        for (size_t p = 0; p < kInputs.size(); ++p) {
            AddInput(ZoneInputID("01", kInputs[p], base), p + 1.0, static_cast<int>(p) + 1);
            AddInput(ZoneInputID("02", kInputs[p], base), p + 11.0, static_cast<int>(p) + 1);
        }
    }
    // Each zone sums to 4 and the territory to 8. Only zone 01 weighs the newest existing vintage,
    // 07, which decides the N5 and N8 results.
    void AddTerritoryWeights(const std::string& utility) {
        AddWeights(utility, "01", {1, 1, 0, 0, 2});
        AddWeights(utility, "02", {0, 0, 2, 2, 0});
    }
    bool Run(bool onlyUpdateOutdated = false) {
        return weighter->AddIOUTerrWeightsToDbaseArrayMode(&selection, &log, &status1, &status2, &progress, &parent,
                                                           true, onlyUpdateOutdated);
    }
    // The column text goes into the query as it is, so expressions such as concat(...) or count(*)
    // work too.
    std::string Field(const std::string& id, const std::string& column) {
        return Scalar("select " + column + " from annual_wtd where ImpactID = '" + id + "'");
    }
};

TEST_F(TerritoryArray, ExistingAndNewVintagesAreWeightedOverTheZones) {
    AddInputs();
    AddTerritoryWeights("PGE");
    ASSERT_TRUE(Run()) << LogText();
    // Zone 01 gives 1 + 2 + 2 * 5 = 13 and zone 02 gives 2 * 13 + 2 * 14 = 54; 67 / 8 = 8.375.
    EXPECT_NEAR(WeightedValue(TerritoryID("PGE", "Ex")), 8.375, 1e-6);
    // New vintages take the zone weights of 07, here 2 and 0, so (2 * 6 + 0 * 16) / 2 = 6. An even
    // average of the zones would be 11.
    EXPECT_NEAR(WeightedValue(TerritoryID("PGE", "N5")), 6, 1e-6);
    EXPECT_NEAR(WeightedValue(TerritoryID("PGE", "N8")), 7, 1e-6);
    EXPECT_EQ(Field(TerritoryID("PGE", "Ex"), "concat(Vint, '|', CZ, '|', datasource, '|', LoadshapeID)"),
              "PGE Existing|PG&E Territory (Weighted)|2|" + TerritoryID("PGE", "Ex"));
    EXPECT_EQ(Field(TerritoryID("PGE", "N5"), "Vint"), "New 2005 Code");
    EXPECT_EQ(Field(TerritoryID("PGE", "N8"), "Vint"), "New 2008 Code");
    // Both zones put a vintage in the same hour, so the hours show weights summed over zones: 1,
    // 1, 2, 2 and 2, each divided by 8.
    EXPECT_EQ(WeightedHours(TerritoryID("PGE", "Ex"), 7), (std::vector<double>{0.125, 0.125, 0.25, 0.25, 0.25, 0, 0}));
    EXPECT_EQ(WeightedHours(TerritoryID("PGE", "N5"), 7), (std::vector<double>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(WeightedHours(TerritoryID("PGE", "N8"), 7), (std::vector<double>{0, 0, 0, 0, 0, 0, 1}));
    // Two zones times seven inputs.
    EXPECT_EQ(weighter->m_nComplete, 14);
    // The text holds the elapsed minutes to two decimals, so it matches only while the run rounds
    // to 0.00, below about 0.3 seconds.
    EXPECT_EQ(status2.m_strText,
              "Adding IOU Territory Wtd Impacts To mysql database\nElapsed Time =     0.00 mins\n, Finished "
              "AddIOUTerrWeightsToDBaseArrayMode \n");
    EXPECT_TRUE(parent.m_bEnabled);
}

TEST_F(TerritoryArray, ATerritoryAloneTakesItsOwnLabels) {
    AddInputs();
    AddTerritoryWeights("SCE");
    sample_workspace::SelectOnly(selection.m_cUtility, {"SCE"});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Field(TerritoryID("SCE", "Ex"), "concat(Vint, '|', CZ)"), "SCE Existing|SCE Territory (Weighted)");
    // The Ex, N5 and N8 records of SCE.
    EXPECT_EQ(Scalar("select count(*) from annual_wtd"), "3");
}

TEST_F(TerritoryArray, AMissingInputStopsTheGroupInEveryTerritory) {
    AddInputs();
    AddTerritoryWeights("PGE");
    AddTerritoryWeights("SCE");
    sample_workspace::SelectOnly(selection.m_cUtility, {"PGE", "SCE"});
    // Input 96 feeds only the Ex records, but N5 and N8 are held back with them. Two territories
    // need it, yet it is reported once.
    Exec("delete from annual_sim where ImpactID = '" + ZoneInputID("02", "96") + "'");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Scalar("select count(*) from annual_wtd"), "0");
    EXPECT_EQ(Scalar("select count(*) from hourly_wtd"), "0");
    EXPECT_EQ(testing_support::ReadFile(program / "MissingInputImpactIDs.txt"),
              "Missing ImpactID=" + ZoneInputID("02", "96") + "\r\n");
}

TEST_F(TerritoryArray, CodeCaseC05HasNo2008Record) {
    // This stores an N8 input for C05 as well, so the absent N8 record comes from the
    // applicability rule and not from a gap in the inputs.
    AddInputs("C05");
    AddTerritoryWeights("PGE");
    sample_workspace::SelectOnly(selection.m_cCase, {"C05", "Msr"});
    ASSERT_TRUE(Run()) << LogText();
    EXPECT_EQ(Field(TerritoryID("PGE", "N5", "C05"), "Vint"), "New 2005 Code");
    EXPECT_EQ(Field(TerritoryID("PGE", "N8", "C05"), "count(*)"), "0");
    EXPECT_NEAR(WeightedValue(TerritoryID("PGE", "Ex", "C05")), 8.375, 1e-6);
}

TEST_F(TerritoryArray, AMissingWeightLeavesItsTerritoryOutAndTheResultFalse) {
    AddInputs();
    AddTerritoryWeights("PGE");
    AddTerritoryWeights("SCE");
    sample_workspace::SelectOnly(selection.m_cUtility, {"PGE", "SCE"});
    // Unlike a missing input, a missing weight affects only the territory it belongs to and turns
    // the result false. The lookup reports it as -1, since 0 is a valid weight.
    Exec("delete from weightsbyczvintage where mode = 'PGE' and climate = 'CZ02' and vintage = '96'");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID like 'OfS-wPGE-%'"), "0");
    EXPECT_NEAR(WeightedValue(TerritoryID("SCE", "Ex")), 8.375, 1e-6);
    EXPECT_NE(LogText().find("GetWeight Failed returned -1 for CZ 02 Vintage 96 \r\n"), std::string::npos);
}

TEST_F(TerritoryArray, ACancelAtTheFirstTechIDEndsTheRun) {
    AddInputs();
    AddTerritoryWeights("PGE");
    parent.m_nCancelAfterPolls = 0;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(weighter->m_bCancelled);
    EXPECT_TRUE(parent.m_bEnabled);
    EXPECT_EQ(Scalar("select count(*) from annual_wtd"), "0");
}

TEST_F(TerritoryArray, OnlyOutdatedGroupsAreWeightedAgain) {
    AddInputs();
    AddTerritoryWeights("PGE");
    ASSERT_TRUE(Run());
    // The mark shows which records the second run leaves alone; all three must keep it, as no
    // input has changed.
    Exec("update annual_wtd set comment = 'kept'");
    ASSERT_TRUE(Run(true));
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where comment = 'kept'"), "3");
}
