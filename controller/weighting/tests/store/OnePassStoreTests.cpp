/*
 * Runs the one-pass weighting of a mobile-home measure against a database store and checks the
 * records and load shapes it adds. A test seeds inputs and weights, calls Run, then reads
 * annual_sim again, because weighted records land in the same table as their inputs. Impacts are
 * powers of two and each shape has a single hour set, so a result shows which weights went into
 * it. Seeding has to come before Run, which reads the store as it finds it.
 */
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

using namespace weighting_fixture;
using results_store_test::Global;

namespace {

const std::string kResTechID = "T08-RE-Appl-MH";
// The position in this list ties a vintage to its impact, description, shape hour and weight, so a
// change of order shifts all four.
const std::vector<std::string> kMobileVintages = {"72", "85", "00", "06"};

std::string MobileID(const std::string& zone, const std::string& vintage) {
    return "DMO-w" + zone + "-v" + vintage + "-hAC-tWt-bCAv-eMsr-mRE-Appl-MH";
}

}  // namespace

class OnePass : public WeightingStoreTest {
protected:
    void SetUp() override {
        WeightingStoreTest::SetUp();
        UseMeasures({sample_workspace::MobileHomeMeasure(kResTechID)}, {});
        sample_workspace::Select(selection, sample_workspace::MobileHomeSelection({"05", "06"}));
        selection.m_cTechID.m_saValues = {kResTechID};
        selection.m_cTechID.m_abSelected = {true};
    }
    // Stores one input per vintage, with impacts 8, 16, 32 and 64. descs is indexed by vintage
    // position and needs at least four entries.
    void AddZone(const std::string& zone, const std::vector<std::string>& descs = {"d", "d", "d", "d"}) {
        const std::vector<double> values = {8, 16, 32, 64};
        for (size_t k = 0; k < kMobileVintages.size(); ++k) {
            const std::string id = MobileID(zone, kMobileVintages[k]);
            Exec(
                "insert into annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, BaseTechDesc, "
                "impact001) values ('" +
                id + "','" + id + "','" + id + "','Residential - Double-Wide Mobile','" + kResTechID + "','" +
                descs[k] + "'," + std::to_string(values[k]) + ")");
            CLoadshapeData shape;
            shape.structInputData.sImpactID = shape.sImpactID = id;
            shape.structInputData.dHourlyData.assign(8760, 0.0);
            // With input k alone in hour k, the first four hours of a weighted shape are the
            // normalized weights themselves.
            shape.structInputData.dHourlyData[k] = 1.0;
            // A fatal assertion leaves only AddZone; the calling test would go on with the inputs
            // stored so far.
            ASSERT_TRUE(
                Global().LoadLoadShapeTableRecordByCompressingStruct("t", &shape, nullptr, "hourly_sim", 0, true));
        }
    }
    // Gives both zones the same weights in all five modes, so one expected value serves every mode
    // and zone.
    void AddMobileWeights(const std::vector<double>& weights) {
        for (const char* mode : {"vintage", "PGE", "SCE", "SDGE", "SCG"})
            for (const char* zone : {"05", "06"})
                for (size_t k = 0; k < kMobileVintages.size(); ++k)
                    Exec(std::string("insert into weightsbyczvintage values ('") + mode + "','CZ" + zone + "','" +
                         kMobileVintages[k] + "','DMO-HC'," + std::to_string(weights[k]) + ")");
    }
    bool Run() { return weighter->CreateAllCZ_IOUWtd(&selection, &log, &status1, &status2, &progress, &parent, true); }
    double Impact(const std::string& id) {
        return plat::Atof(Scalar("select impact001 from annual_sim where ImpactID = '" + id + "'"));
    }

    CRunID selection;
    CRecordingStatusText status1, status2;
    CRecordingProgressBar progress;
    CRecordingParentWnd parent;
};

TEST_F(OnePass, EveryModeAndZoneIsWeightedIntoAnnualSimWithItsShape) {
    AddZone("05");
    AddZone("06");
    // 8 * 0.25 + 16 * 0.25 + 32 * 0.5 + 64 * 0 = 22, and the weights already sum to 1.
    AddMobileWeights({0.25, 0.25, 0.5, 0});
    ASSERT_TRUE(Run()) << LogText();
    const std::vector<std::pair<std::string, std::string>> modes = {{"Ex", "Existing"},
                                                                    {"PGx", "PGE Existing"},
                                                                    {"SCx", "SCE Existing"},
                                                                    {"SDx", "SDGE Existing"},
                                                                    {"SGx", "SCG Existing"}};
    for (const char* zone : {"05", "06"})
        for (const auto& [code, label] : modes) {
            const std::string id = MobileID(zone, code);
            EXPECT_NEAR(Impact(id), 22, 1e-6) << id;
            EXPECT_EQ(Scalar("select concat(Vint, '|', LoadshapeID, '|', comment) from annual_sim where ImpactID = '" +
                             id + "'"),
                      label + "|" + id + "|Created by Varnholt Weighting");
            CLoadshapeData shape;
            ASSERT_TRUE(Global().GetLoadShape(id, &shape, nullptr, "hourly_sim", 0)) << id;
            // Exact comparison works because 0.25 and 0.5 have exact binary forms.
            EXPECT_EQ(std::vector<double>(shape.m_dHourlyData.begin(), shape.m_dHourlyData.begin() + 4),
                      (std::vector<double>{0.25, 0.25, 0.5, 0}));
        }
    // Counts one for each zone, not one for each of the ten records.
    EXPECT_EQ(weighter->m_nComplete, 2);
    // Finding the text at position 0 makes this a prefix check; the 10 is two zones times five
    // modes.
    EXPECT_EQ(status1.m_strText.rfind("Completed, Total Number Of ImpactIDs = 10 \n", 0), 0u);
}

TEST_F(OnePass, WeightsAreNormalizedBySumAndDifferingDescriptionsNoted) {
    AddZone("05", {"a", "b", "b", "b"});
    AddZone("06", {"b", "b", "b", "b"});  // the tracking carries "b" over from zone 05
    // The sum is 2, so 8 * 0.5 + 16 * 0.5 + 32 * 1 = 44 is divided by 2 and gives 22 again.
    AddMobileWeights({0.5, 0.5, 1.0, 0});
    ASSERT_TRUE(Run()) << LogText();
    EXPECT_NEAR(Impact(MobileID("05", "Ex")), 22, 1e-6);
    // The example in the note is the description of the first vintage, 72.
    EXPECT_EQ(Scalar("select BaseTechDesc from annual_sim where ImpactID = '" + MobileID("05", "Ex") + "'"),
              "multiple base efficiency levels used, example: a");
    EXPECT_EQ(Scalar("select BaseTechDesc from annual_sim where ImpactID = '" + MobileID("06", "Ex") + "'"), "b");
}

TEST_F(OnePass, AMissingInputWeightsNothingOfTheGroup) {
    AddZone("05");
    AddZone("06");
    AddMobileWeights({0.25, 0.25, 0.5, 0});
    // Only zone 06 loses an input, yet zone 05 gets no weighted records either, and the run still
    // answers true.
    Exec("delete from annual_sim where ImpactID = '" + MobileID("06", "00") + "'");
    ASSERT_TRUE(Run());
    // All five labels end in "Existing", while AddZone sets no Vint, so this counts weighted
    // records alone.
    EXPECT_EQ(Scalar("select count(*) from annual_sim where Vint like '%Existing'"), "0");
    EXPECT_EQ(weighter->m_nComplete, 1);
    EXPECT_EQ(weighter->m_nMissing, 1);
    EXPECT_EQ(testing_support::ReadFile(program / "MissingInputImpactIDs.txt"), MobileID("06", "00") + "\r\n");
}

TEST_F(OnePass, ACancelAtTheFirstTechIDEndsTheRun) {
    AddZone("05");
    AddMobileWeights({0.25, 0.25, 0.5, 0});
    // Zero lets no poll pass before the cancel. The parent window must be enabled again on this
    // way out too.
    parent.m_nCancelAfterPolls = 0;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(weighter->m_bCancelled);
    EXPECT_TRUE(parent.m_bEnabled);
}
