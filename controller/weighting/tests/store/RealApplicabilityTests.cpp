#include <filesystem>

#include "controller/runs/AnalysisController.h"
#include "controller/runs/SimvraCOM.h"
#include "controller/weighting/tests/store/WeightedShapeCheck.h"
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

// The weightings with the run controller's own applicability rules, over a
// sample workspace: the residential territory path with its weight keys and
// new-vintage inputs, end-use shapes, the CB8 resolution of code cases and
// the classic weightings' counters and freshness.

using weighted_shape_check::AddShape;
using weighted_shape_check::Column;
using weighted_shape_check::Fault;
using weighted_shape_check::Tables;
using namespace weighting_fixture;

namespace {

const Tables kWtd{"annual_wtd", "hourly_wtd", "1"};
const Tables kOnePass{"annual_sim", "hourly_sim", "ImpactID regexp '-v(Ex|PGx|SCx|SDx|SGx)-'"};

}  // namespace

class RealApplicability : public WeightingStoreTest {
protected:
    void TearDown() override {
        // The store's per-user folder is shared with the other tests.
        std::filesystem::remove(w.iniPath);
        SetSimvraCOMCreator({});
    }
    // Writes the workspace of the measures and selection, seeds the weights
    // of its keys and makes the controller and a weighter over the store.
    void Build(const sample_workspace::Measure& measure, const sample_workspace::Selection& s) {
        options.selection = s;
        (measure.techID[4] == 'R' ? options.residential : options.nonResidential) = {measure};
        (measure.techID[4] == 'R' ? options.nonResidential : options.residential).clear();
        options.userDataDir = testing_support::UserDataRoot();
        options.connectToDatabase = false;
        ASSERT_TRUE(sample_workspace::WriteWorkspace(workspace.Path(), options, w));
        for (const std::string& sql : sample_workspace::WeightingSeedStatements(options)) Exec(sql);
        SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(); });
        controller = std::make_unique<CAnalysisController>(w.programPath);
        weighter = std::make_unique<CWeightImpacts>(w.programPath);
        weighter->SetGlobalPtr(&results_store_test::Global());
        weighter->SetApplicability(controller.get());
        weighter->m_iCancelPollPauseMs = 0;
        for (CRunID* ids : {&selection, &weighter->m_RunID}) {
            sample_workspace::Select(*ids, s);
            sample_workspace::SelectOnly(ids->m_cUtility, {"PGE"});
            ids->m_cTechID.m_saValues = {measure.techID};
            ids->m_cTechID.m_abSelected = {true};
        }
    }
    // One input with its own shapes (and end-use shapes "<id>_EU"): 1 in the
    // column and hour k.
    void AddInput(const std::string& id, const std::string& bldgType, const std::string& techID, int k) {
        const std::string bldg = CRunID().m_mapBldgTypeToName.at(bldgType);
        Exec(
            "replace into annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, time_stamp, "
            "BaseTechDesc, " +
            Column(k) + ") values (" + sqltext::Literal(id) + "," + sqltext::Literal(id) + "," +
            sqltext::Literal(id + "_EU") + "," + sqltext::Literal(bldg) + "," + sqltext::Literal(techID) +
            ",'2009-01-01 00:00:00','d',1)");
        AddShape(id, k);
        AddShape(id + "_EU", k);
    }
    double Value(const Tables& t, const std::string& id, int k) {
        return plat::Atof(Scalar("select ifnull(" + Column(k) + ", -1) from " + t.annual +
                                 " where ImpactID = " + sqltext::Literal(id)));
    }
    int Count(const Tables& t, const std::string& like) {
        return plat::Atoi(Scalar("select count(*) from " + t.annual + " where " + t.weighted + " and ImpactID like " +
                                 sqltext::Literal(like)));
    }

    testing_support::TempDir workspace{"real-applicability"};
    sample_workspace::WorkspaceOptions options;
    sample_workspace::Workspace w;
    std::unique_ptr<CAnalysisController> controller;
    CRunID selection;
};

// A single-family measure for both HVAC types with an end-use shape: "AC"
// takes the weights of "SFM-HC", "GF" those of "SFM-HO"; the territory
// weighting reads the 07 and 11 inputs for the new vintages.
TEST_F(RealApplicability, ResidentialKeysNewVintageInputsAndEndUseShapes) {
    sample_workspace::Measure m = sample_workspace::SampleMeasure();
    m.vintages = {"75", "85", "96", "03", "07", "11"};
    m.hvacs = {"AC", "GF"};
    sample_workspace::Selection s;
    s.zones = {"03", "12"};
    s.vintages = m.vintages;
    s.hvacs = {"AC", "GF"};
    s.tstats = {"Wt"};
    Build(m, s);
    // The heating key weighs only 85, the cooling key 75 (0.6) and 07 (0.4).
    Exec("update weightsbyczvintage set weight = if(vintage = '85', 1, 0) where bldgtype = 'SFM-HO'");
    for (size_t z = 0; z < s.zones.size(); ++z)
        for (size_t v = 0; v < m.vintages.size(); ++v)
            for (const std::string& hvac : s.hvacs)
                AddInput("SFM-w" + s.zones[z] + "-v" + m.vintages[v] + "-h" + hvac + "-tWt-bCAv-eMsr-mRE-Appl-EffCW",
                         "SFM", m.techID, static_cast<int>(6 * z + v));
    const std::string suffix = "-tWt-bCAv-eMsr-mRE-Appl-EffCW";

    std::vector<enumVintageMode> modes;
    ASSERT_TRUE(
        weighter->AddCZModeArrayWeightsToDbase(selection, log, modes, nullptr, nullptr, nullptr, nullptr, false, false))
        << LogText();
    EXPECT_EQ(Fault(kWtd), "");
    EXPECT_NEAR(Value(kWtd, "SFM-w03-vEx-hAC" + suffix, 0), 0.6, 1e-6);
    EXPECT_NEAR(Value(kWtd, "SFM-w03-vEx-hAC" + suffix, 4), 0.4, 1e-6);
    EXPECT_NEAR(Value(kWtd, "SFM-w12-vEx-hGF" + suffix, 7), 1.0, 1e-6);
    EXPECT_EQ(Scalar("select LoadShapeID_EU from annual_wtd where ImpactID = 'SFM-w03-vEx-hAC" + suffix + "'"),
              "SFM-w03-vEx-hAC" + suffix + "_EU");
    EXPECT_EQ(Count(kWtd, "SFM-w%"), 2 * 2 * 5);

    ASSERT_TRUE(
        weighter->AddIOUTerrWeightsToDbaseArrayMode(&selection, &log, nullptr, nullptr, nullptr, nullptr, false, false))
        << LogText();
    EXPECT_EQ(Fault(kWtd), "");
    // Over both zones: the cooling key's 75 and 07, the heating key's 85.
    EXPECT_NEAR(Value(kWtd, "SFM-wPGE-vEx-hAC" + suffix, 6 + 4), 0.25, 1e-6);
    EXPECT_NEAR(Value(kWtd, "SFM-wPGE-vEx-hGF" + suffix, 1), 0.5, 1e-6);
    // The new-vintage records weigh the 11 inputs of every zone.
    EXPECT_NEAR(Value(kWtd, "SFM-wPGE-vN8-hAC" + suffix, 6 + 5), 0.5, 1e-6);

    ASSERT_TRUE(weighter->CreateAllCZ_IOUWtd(&selection, &log, nullptr, nullptr, nullptr, nullptr, false)) << LogText();
    EXPECT_EQ(Fault(kOnePass), "");
    EXPECT_EQ(Count(kOnePass, "SFM-w%"), 2 * 2 * 5);
}

// Code cases that the building type runs as CB8: one weighted record set for
// the first of them, named "-bCB8-".
TEST_F(RealApplicability, CodeCasesResolvedToCB8AreWeightedOnce) {
    sample_workspace::Measure m = OfficeMeasure();
    m.buildingFlag = 2;
    m.caseFlags = {0, 1, 1, 0, 1};
    sample_workspace::Selection s = sample_workspace::OfficeSelection();
    s.vintages = m.vintages;
    s.cases = {"C05", "C08", "Msr"};
    Build(m, s);
    for (size_t v = 0; v < kVintages.size(); ++v)
        AddInput("OfS-w05-v" + kVintages[v] + "-bCB8-eMsr-mNE-InLt-CFL", "OfS", m.techID, static_cast<int>(v));
    std::vector<enumVintageMode> modes;
    ASSERT_TRUE(
        weighter->AddCZModeArrayWeightsToDbase(selection, log, modes, nullptr, nullptr, nullptr, nullptr, false, false))
        << LogText();
    EXPECT_EQ(Fault(kWtd), "");
    EXPECT_EQ(Count(kWtd, "%-bCB8-%"), 5);
    EXPECT_EQ(Count(kWtd, "%-bC0%"), 0);
    EXPECT_EQ(weighter->m_nComplete, 2);  // once each input that some mode weighs: 75 and 07
}

// The classic one-mode weighting with the controller's rules: its counters,
// and the runs that only renew what is outdated.
TEST_F(RealApplicability, ClassicCountersAndOnlyOutdatedRecordsRenewed) {
    sample_workspace::Measure m = OfficeMeasure();
    sample_workspace::Selection s = sample_workspace::OfficeSelection();
    s.zones = {"05", "06"};
    s.vintages = m.vintages;
    Build(m, s);
    for (size_t z = 0; z < s.zones.size(); ++z)
        for (size_t v = 0; v < kVintages.size(); ++v)
            AddInput(InputID(s.zones[z], kVintages[v]), "OfS", m.techID, static_cast<int>(5 * z + v));
    ASSERT_TRUE(weighter->AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false, 0))
        << LogText();
    EXPECT_EQ(Fault(kWtd), "");
    EXPECT_EQ(weighter->m_nComplete, 10);
    EXPECT_EQ(weighter->m_nMissing + weighter->m_nNotApplicable, 0);
    EXPECT_EQ(weighter->m_nLoadedOK, 2);

    Exec("update annual_wtd set comment = 'kept'");
    ASSERT_TRUE(weighter->AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, true, 0));
    EXPECT_EQ(weighter->m_nComplete, 0);
    EXPECT_EQ(Count(kWtd, "%"), 2);
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where comment = 'kept'"), "2");

    // A newer input of zone 06 renews that zone's record only.
    Exec("update annual_sim set time_stamp = now() + interval 1 hour where ImpactID = " +
         sqltext::Literal(InputID("06", "85")));
    ASSERT_TRUE(weighter->AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, true, 0));
    EXPECT_EQ(weighter->m_nComplete, 5);
    EXPECT_EQ(Scalar("select group_concat(ImpactID) from annual_wtd where comment = 'kept'"), InputID("05", "Ex"));
    EXPECT_EQ(Fault(kWtd), "");
}
