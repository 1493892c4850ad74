/*
 * The weightings that are started one at a time, by climate zone, by utility territory and by a
 * single mode, run here against a real store and are judged by the rows they leave. Each call gets
 * inputs and weights from the fixture, and its records and shapes are then read back from the
 * weighted tables. Some tests pass no windows, so the same calls have to work without them. The
 * last ones change how shapes are stored and hide a table, to check where the rows go and what the
 * log says.
 */
#include <filesystem>

#include "controller/weighting/tests/store/WeightingStoreSupport.h"

using namespace weighting_fixture;

namespace {

// Zip files the load-shape writers would leave in the current folder.
int ZipFilesInCurrentFolder() {
    int n = 0;
    // Looks only at the current folder, not below it. Each comparison adds 1 when the name matches
    // and 0 when it does not.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        n += entry.path().string().find(".hourly.zip") != std::string::npos;
    return n;
}

}  // namespace

using Classic = OfficeStoreTest;

TEST_F(Classic, ClimateZoneWeightingWritesRecordAndShapeToTheWeightedTables) {
    AddZone("05");
    AddAllWeights("05");
    ASSERT_TRUE(weighter->AddCZWeightsToDbase(&log, &status1, &status2, &progress, &parent, true, false)) << LogText();
    const std::string id = InputID("05", "Ex");
    // The same figure and hours as the array weighting gives for this zone, so the two ways must
    // agree.
    EXPECT_NEAR(WeightedValue(id), 18.75, 1e-6);
    EXPECT_EQ(Scalar("select concat(Vint, '|', datasource, '|', LoadshapeID) from annual_wtd where ImpactID = '" + id +
                     "'"),
              "Existing|2|" + id);
    EXPECT_EQ(WeightedHours(id, 5), (std::vector<double>{0.5, 0.25, 0.125, 0.125, 0}));
    // The weighted shape belongs in hourly_wtd. A sixth row here would mean that it had gone in
    // among the inputs.
    EXPECT_EQ(Count("hourly_sim"), 5);  // only the inputs
    EXPECT_EQ(ZipFilesInCurrentFolder(), 0);
    EXPECT_EQ(weighter->m_nComplete, 5);  // every applicable vintage is read, also one weighted 0
}

TEST_F(Classic, TerritoryWeightingLabelsByTheUtilityNotItsPlaceInTheSelection) {
    AddZone("05");
    AddAllWeights("05");
    // With one utility selected its place is 0, so a label taken from the place in the selection
    // would name another utility. The result must still say SCE.
    sample_workspace::SelectOnly(weighter->m_RunID.m_cUtility, {"SCE"});
    ASSERT_TRUE(weighter->AddIOUTerrWeightsToDbase(&log, &status1, &status2, &progress, &parent, true, false))
        << LogText();
    // The utility stands where a zone's number would, and the vintage part is plain "vEx", because
    // the ID already names the utility.
    const std::string id = "OfS-wSCE-vEx-bCAv-eMsr-mNE-InLt-CFL";
    EXPECT_NEAR(WeightedValue(id), 10, 1e-6);
    EXPECT_EQ(Scalar("select concat(Vint, '|', CZ) from annual_wtd where ImpactID = '" + id + "'"),
              "SCE Existing|SCE Territory (Weighted)");
    // The whole weight lies on the first vintage, hence a value of 10 and a shape filled in its
    // first hour only.
    EXPECT_EQ(WeightedHours(id, 2), (std::vector<double>{1, 0}));
    EXPECT_EQ(status1.m_strText.rfind("Completed, Total Number Of ImpactIDs = 5 \n", 0), 0u);
}

TEST_F(Classic, TerritoryWeightingNeedsEveryZonesInputs) {
    AddZone("05");
    AddZone("06");
    AddAllWeights("05");
    AddAllWeights("06");
    sample_workspace::SelectOnly(weighter->m_RunID.m_cClimateZone, {"05", "06"});
    sample_workspace::SelectOnly(weighter->m_RunID.m_cUtility, {"PGE"});
    // One vintage of one zone is enough: zone 05 is complete, but a territory is a sum over its
    // zones, so a partial one is not written.
    Exec("delete from annual_sim where ImpactID = '" + InputID("06", "75") + "'");
    // A missing input is no error for the result. It is told only through the file checked below.
    ASSERT_TRUE(weighter->AddIOUTerrWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false));
    EXPECT_EQ(Count("annual_wtd"), 0);
    EXPECT_EQ(testing_support::ReadFile(program / "MissingInputImpactIDs.txt"), InputID("06", "75") + "\r\n");
}

TEST_F(Classic, ModeWeightingWritesTheModesVintageAndRejectsAnInvalidMode) {
    AddZone("05");
    AddAllWeights("05");
    // Mode 2 is SCE, as the "SCx" ID and the label show, and only that mode's row is written.
    ASSERT_TRUE(weighter->AddCZModeWeightsToDbase(&log, &status1, &status2, &progress, &parent, true, false, 2));
    EXPECT_NEAR(WeightedValue(InputID("05", "SCx")), 10, 1e-6);
    EXPECT_EQ(Scalar("select Vint from annual_wtd"), "SCE Existing");
    EXPECT_EQ(Count("annual_wtd"), 1);

    // The call before created this file. With it removed, its absence afterwards proves that a
    // mode out of range is turned away before any output is opened.
    std::filesystem::remove(program / "MissingInputImpactIDs.txt");
    EXPECT_FALSE(weighter->AddCZModeWeightsToDbase(&log, &status1, &status2, &progress, &parent, true, false, 5));
    EXPECT_FALSE(std::filesystem::exists(program / "MissingInputImpactIDs.txt"));
    EXPECT_NE(LogText().find("AddCZModeWeightsToDbase called with invalid  enumVintageMode = 5 \n"), std::string::npos);
}

TEST_F(Classic, AMissingWeightRowWritesNothingForTheCombinationAndTheRunHadErrors) {
    AddZone("05");
    AddWeights("SCE", "05", {1, 0, 0, 0, 0});
    // The row for 96 had weight 0 and would have added nothing to the sum. Its absence still stops
    // the combination, because a missing row is not read as 0.
    Exec("delete from weightsbyczvintage where vintage = '96'");
    EXPECT_FALSE(weighter->AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false, 2));
    EXPECT_EQ(Count("annual_wtd"), 0);
    EXPECT_NE(LogText().find("GetWeight Failed returned -1 for CZ 05 Vintage 96 \r\n"), std::string::npos);
}

// With the compressing switch cleared the weighted shape goes the zip-file
// way into hourly_sim, the record naming it; no file is left behind.
TEST_F(Classic, WithTheCompressingSwitchClearedTheShapeIsLoadedFromItsZipFile) {
    AddZone("05");
    AddAllWeights("05");
    weighter->m_bLoadByCompressingStruct = false;
    // Both modes and the territories below go through the zip files, so each kind of ID is loaded
    // this way.
    for (int mode : {0, 2}) {
        ASSERT_TRUE(weighter->AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false, mode))
            << LogText();
    }
    ASSERT_TRUE(weighter->AddIOUTerrWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false));
    const std::string id = InputID("05", "SCx");
    EXPECT_EQ(Scalar("select LoadshapeID from annual_wtd where ImpactID = '" + id + "'"), id);
    CLoadshapeData shape;
    // Read from hourly_sim, where this way of loading puts the shape, although the record itself
    // is in annual_wtd.
    ASSERT_TRUE(Global().GetLoadShape(id, &shape, nullptr, "hourly_sim", 0));
    // Only the first two hours are compared, enough to show the weight of 1 on the first vintage
    // and 0 on the second.
    EXPECT_EQ(std::vector<double>(shape.m_dHourlyData.begin(), shape.m_dHourlyData.begin() + 2),
              (std::vector<double>{1, 0}));
    EXPECT_EQ(Count("hourly_wtd"), 0);
    EXPECT_EQ(Count("annual_wtd"), 2 + 4);  // the two modes and the four utilities
    // Counts records that name a shape not held in hourly_sim. With 0, none of the six points to
    // nothing.
    EXPECT_EQ(Scalar("select count(*) from annual_wtd a where not exists (select 1 from hourly_sim h where "
                     "h.loadshapeid = a.LoadshapeID)"),
              "0");
    EXPECT_EQ(ZipFilesInCurrentFolder(), 0);
}

// The field layout of annual_sim cannot be read: the lines carry the store's
// error; the array walk ends with false, the one-mode walk goes on.
TEST_F(Classic, FieldLayoutFailuresAreLoggedWithTheStoresError) {
    AddZone("05");
    AddAllWeights("05");
    // Renaming the table makes reading its fields fail while its rows stay intact for the rename
    // back.
    Exec("rename table annual_sim to annual_sim_hidden");
    std::vector<enumVintageMode> modes;
    const bool array = weighter->AddCZModeArrayWeightsToDbase(weighter->m_RunID, log, modes, nullptr, nullptr, nullptr,
                                                              nullptr, false, false);
    const bool mode = weighter->AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false, 0);
    // The table gets its name back before anything is checked, and the two results are kept in
    // variables until then, so a failed check cannot leave the store without it.
    Exec("rename table annual_sim_hidden to annual_sim");
    // The same failure ends differently: the array way gives up with false, while the single mode
    // still returns true, so only the log tells that caller of it.
    EXPECT_FALSE(array);
    EXPECT_TRUE(mode);
    const std::string text = LogText();
    // The log is searched for the exact text, double spaces included, so a change to the wording
    // of these messages has to be made here too.
    EXPECT_NE(text.find("GetFieldTypes In AddCZWeightsToDbase Failed to read getfieldtypes with exception exception: "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("GetFieldTypes In AddCZWeightsToDbase Failed to read getfield types  for "
                        "cSummingImpactsTableRecord ImpactID  with exception exception: "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("GetFieldNames In AddCZWeightsToDbase Failed to read getfield names  for "
                        "cSummingImpactsTableRecord ImpactID  with exception "),
              std::string::npos)
        << text;
}
