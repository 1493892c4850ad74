/*
 * The array weighting runs here against a real store, and the tests read back what it wrote: rows,
 * shapes, counters, the log and the file of missing inputs. Each test first adds a zone's inputs
 * and weights through the fixture, then changes one thing and runs. The return value and the
 * written rows are checked separately, because a run can write rows and still return false, or
 * write none and return true. Counters are read from the weighter after a run and describe that
 * run alone.
 */
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

#include <filesystem>

using testing_support::ReadFile;

using namespace weighting_fixture;

class ArrayMode : public OfficeStoreTest {
protected:
    bool Run(bool onlyUpdateOutdated = false) {
        // One mode is named, yet the first test finds rows for five, so this list does not limit
        // what is written.
        std::vector<enumVintageMode> modes = {eVintageModeVintage};
        return weighter->AddCZModeArrayWeightsToDbase(selection, log, modes, &status1, &status2, &progress, &parent,
                                                      true, onlyUpdateOutdated);
    }
};

TEST_F(ArrayMode, FiveModesAreWeightedFromOneReadOfEachInput) {
    AddZone("05");
    AddAllWeights("05");
    ASSERT_TRUE(Run()) << LogText();
    // The figures fit inputs of 10, 20, 30, 40 and 50 in vintage order: 10 * 0.5 + 20 * 0.25 + 30
    // * 0.125 + 40 * 0.125 = 18.75. For PGx it is 10 * 0.25 + 20 * 0.25 + 50 * 0.5 = 32.5.
    EXPECT_NEAR(WeightedValue(InputID("05", "Ex")), 18.75, 1e-6);
    EXPECT_NEAR(WeightedValue(InputID("05", "PGx")), 32.5, 1e-6);
    EXPECT_NEAR(WeightedValue(InputID("05", "SCx")), 10, 1e-6);
    EXPECT_NEAR(WeightedValue(InputID("05", "SDx")), 20, 1e-6);
    EXPECT_NEAR(WeightedValue(InputID("05", "SGx")), 30, 1e-6);
    // The hours read back are the weights themselves in vintage order, so a swapped or dropped
    // input would show by its place.
    EXPECT_EQ(WeightedHours(InputID("05", "Ex"), 5), (std::vector<double>{0.5, 0.25, 0.125, 0.125, 0}));
    EXPECT_EQ(WeightedHours(InputID("05", "PGx"), 5), (std::vector<double>{0.25, 0.25, 0, 0, 0.5}));

    const auto rows = results_store_test::Rows(
        "select ImpactID, Vint, comment, datasource, LoadshapeID, LoadShapeID_EU from annual_wtd order by Vint");
    // Has to stop the test when it fails, since the loop below uses the row number as an index
    // into five labels.
    ASSERT_EQ(rows.size(), 5u);
    // In the order of the query, which sorts by Vint: SCG comes before SDGE, unlike in the checks
    // above.
    const std::vector<std::string> labels = {"Existing", "PGE Existing", "SCE Existing", "SCG Existing",
                                             "SDGE Existing"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][1], labels[i]);
        EXPECT_EQ(rows[i][2], "Created by Varnholt Weighting");
        EXPECT_EQ(rows[i][3], "2");
        EXPECT_EQ(rows[i][4], rows[i][0]);
        EXPECT_EQ(rows[i][5], rows[i][0]);  // no end-use shape: the same ID
    }
    EXPECT_EQ(Count("hourly_wtd"), 5);
    EXPECT_EQ(Scalar("select comment from hourly_wtd limit 1"), "Created by Varnholt");
    // Five inputs were read, not 25 for five modes of five vintages. The next counter is also 5
    // but counts the weighted records.
    EXPECT_EQ(weighter->m_nComplete, 5);
    EXPECT_EQ(weighter->m_nLoadedOK, 5);
    EXPECT_EQ(weighter->m_nMissing, 0);
    // The file is created even when nothing is missing, and is then empty.
    EXPECT_EQ(ReadFile(program / "MissingInputImpactIDs.txt"), "");
    EXPECT_EQ(status1.m_strText.rfind("Completed,Total Number Of ImpactIDs = 5 \n", 0), 0u) << status1.m_strText;
    EXPECT_NE(status2.m_strText.find("Finished CZModeArrayWeights \r\n"), std::string::npos);
    EXPECT_EQ(parent.m_naDialogTemplates, std::vector<int>{229});
    // The parent window must be usable again after the run.
    EXPECT_TRUE(parent.m_bEnabled);
}

TEST_F(ArrayMode, AMissingInputWritesNothingAndIsTheOnlyMissingLine) {
    AddZone("05");
    AddAllWeights("05");
    // Takes away the third of the five vintages. As one set of inputs serves all the modes, none
    // of them gets a row, but the run itself still counts as a success.
    Exec("delete from annual_sim where ImpactID = '" + InputID("05", "96") + "'");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Count("annual_wtd"), 0);
    EXPECT_EQ(Count("hourly_wtd"), 0);
    EXPECT_EQ(weighter->m_nMissing, 1);
    EXPECT_EQ(weighter->m_nComplete, 2);  // the reads stop at the first missing input
    EXPECT_EQ(ReadFile(program / "MissingInputImpactIDs.txt"), InputID("05", "96") + "\r\n");
}

TEST_F(ArrayMode, AModeWithoutWeightRowsIsLeftOutTheOthersWrittenAndTheRunHadErrors) {
    AddZone("05");
    // With false the fixture leaves one mode without weight rows, which the count for SDx below
    // confirms.
    AddAllWeights("05", false);
    // The result reports that an error occurred, not that nothing was written: the other four
    // modes have their rows.
    EXPECT_FALSE(Run());
    EXPECT_EQ(Count("annual_wtd"), 4);
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID = '" + InputID("05", "SDx") + "'"), "0");
    EXPECT_NEAR(WeightedValue(InputID("05", "Ex")), 18.75, 1e-6);
    EXPECT_EQ(weighter->m_nLoadedOK, 4);
    EXPECT_NE(LogText().find("GetWeight Failed returned -1 for CZ 05 Vintage 75 \r\n"), std::string::npos);
}

TEST_F(ArrayMode, OnlyOutdatedCombinationsAreWeightedAgain) {
    AddZone("05");
    AddAllWeights("05");
    ASSERT_TRUE(Run());
    // The comment serves as a marker. A row written again gets the usual comment back, so "kept"
    // shows which rows the run left alone.
    Exec("update annual_wtd set comment = 'kept'");
    ASSERT_TRUE(Run(true));
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where comment = 'kept'"), "5");
    // The combinations were skipped before any input was read, and the count of 5 from the first
    // run was reset.
    EXPECT_EQ(weighter->m_nComplete, 0);
    // A newer input makes the combination outdated in every mode.
    Exec("update annual_sim set time_stamp = now() + interval 1 hour where ImpactID = '" + InputID("05", "85") + "'");
    // The input's time was moved an hour ahead, so it is later than the weighted rows however
    // quickly the two runs follow each other.
    ASSERT_TRUE(Run(true));
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where comment = 'kept'"), "0");
}

TEST_F(ArrayMode, AMeasureWithoutAMeasureListIsNotWeighted) {
    AddZone("05");
    AddAllWeights("05");
    const std::string sectorA = "T08-AE-InLt-CFL";
    // This measure gets a full set of inputs, so its missing rows can only come from its absence
    // in the measure list.
    for (size_t i = 0; i < kVintages.size(); ++i)
        AddInput("OfS-w05-v" + kVintages[i] + "-bCAv-eMsr-mAE-InLt-CFL", 1.0, 1, "d", sectorA);
    selection.m_cTechID.m_saValues = {kTechID, sectorA};
    selection.m_cTechID.m_abSelected = {true, true};
    ASSERT_TRUE(Run());
    EXPECT_EQ(Count("annual_wtd"), 5);
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID like '%-mAE-%'"), "0");
    EXPECT_NE(LogText().find("Failed Find TechID pointer from MeasureList For TechID = T08-AE-InLt-CFL, TechID will "
                             "not be weighted !! \r\n"),
              std::string::npos);
    // One zone and five vintages make 5 here, so the measure counts with two cases.
    EXPECT_EQ(weighter->m_nNotApplicable, 5);  // (cases - 1) x zones x vintages
}

TEST_F(ArrayMode, ACancelAtTheSecondZoneKeepsTheFirstZonesRows) {
    AddZone("05");
    AddZone("06");
    AddAllWeights("05");
    AddAllWeights("06");
    sample_workspace::SelectOnly(selection.m_cClimateZone, {"05", "06"});
    // The first poll lets zone 05 through and the next one cancels, before zone 06 has written
    // anything.
    parent.m_nCancelAfterPolls = 1;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(weighter->m_bCancelled);
    // A cancelled run has to give the window back just as a finished one does.
    EXPECT_TRUE(parent.m_bEnabled);
    EXPECT_EQ(Count("annual_wtd"), 5);
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID like 'OfS-w05-%'"), "5");
}

TEST_F(ArrayMode, DifferingVariableDescriptionsAreNotedAndLongOnesKeptWhole) {
    sample_workspace::Measure m = OfficeMeasure();
    // The placeholder makes the base description one that may vary between inputs, which is the
    // case where differences are noted.
    m.baseCaseDescs[0] = "%s lamps";
    UseMeasures({}, {m});
    const std::string longDesc(300, 'd');
    // Only the first vintage says "first"; the other four share the 300-character text. One change
    // is enough for the note, and the example it quotes is the later text, not the first.
    for (size_t i = 0; i < kVintages.size(); ++i)
        AddInput(InputID("05", kVintages[i]), 1.0, 1, i == 0 ? "first" : longDesc);
    AddAllWeights("05");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Scalar("select BaseTechDesc from annual_wtd where ImpactID = '" + InputID("05", "Ex") + "'"),
              "multiple base efficiency levels used, example: " + longDesc);
}

TEST_F(ArrayMode, WithoutTheControllerOrTheStoreNothingIsWeighted) {
    AddZone("05");
    AddAllWeights("05");
    // The two conditions are tried one at a time, so the applicability is put back before the
    // global pointer is cleared.
    weighter->SetApplicability(nullptr);
    EXPECT_FALSE(Run());
    weighter->SetApplicability(&applicability);
    weighter->m_pGlobal = nullptr;
    // Without the global object there is nothing to do and the run returns true, while a missing
    // applicability returns false. A caller cannot take true to mean that rows were written.
    EXPECT_TRUE(Run());
    EXPECT_EQ(weighter->m_nComplete + weighter->m_nMissing + weighter->m_nNotApplicable, 0);
    EXPECT_EQ(Count("annual_wtd"), 0);
}

TEST_F(ArrayMode, AnUncreatableMissingInputsFileEndsTheRun) {
    // The folder does not exist, so creating the file fails, and the run ends with the path in the
    // log.
    weighter->m_strMissingInputIDsFile = program / "no-such-folder/MissingInputImpactIDs.txt";
    EXPECT_FALSE(Run());
    EXPECT_NE(LogText().find("Error opening file: " + weighter->m_strMissingInputIDsFile), std::string::npos);
}
