/*
 * Checks the weighting of several impacts into one composite, in three output forms: a database
 * record with its load shape, one load shape file, and separate whole-building and end-use files.
 * The fixture stores two members whose shapes have a single nonzero hour, so each weight can be
 * read directly from one hour of the result. Tests run the weighter, then inspect the tables, the
 * written files, the missing-inputs file, the log and the recording controls. Many first store an
 * earlier result or file, to show that a failed run leaves it in place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/identifiers/CompositeMeasure.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/LoadShape.h"
#include "controller/weighting/tests/store/WeightingStoreSupport.h"
#include "platform/StringUtil.h"

using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// A load shape with the given values in the first hours, stored in table
// under shapeID.
void StoreShape(const std::string& table, const std::string& shapeID, std::vector<double> firstHours) {
    CLoadshapeData shape;
    for (size_t h = 0; h < firstHours.size(); ++h) shape.m_dHourlyData[h] = firstHours[h];
    shape.sImpactID = shapeID;
    shape.SetInputDataImpactID(shapeID, nullptr, 0);
    // The struct takes its copy of the hourly values here, so this has to follow the loop that
    // sets them and precede the store call.
    shape.CopyHourlyDataToStruct(nullptr, 0);
    // A failed ASSERT_TRUE leaves only this function, not the test that called it, and needs a
    // function returning void.
    ASSERT_TRUE(results_store_test::Global().LoadLoadShapeTableRecordByCompressingStruct("test", &shape, nullptr, table,
                                                                                         0, true));
}

std::vector<double> ReadShape(const std::string& table, const std::string& shapeID) {
    CLoadshapeData shape;
    // An empty vector means the shape could not be read.
    if (!results_store_test::Global().GetLoadShape(shapeID, &shape, nullptr, table, 0)) return {};
    return shape.m_dHourlyData;
}

// Two members; M1 and M2 differ in impact001 and in sched only.
class Composites : public WeightingStoreTest {
protected:
    void SetUp() override {
        WeightingStoreTest::SetUp();
        for (const char* table : {"annual_sim", "annual_wtd"})
            Exec(std::string("insert into ") + table +
                 " (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, sched, impact001, impact002) values "
                 "('M1', 'LS1', 'EU1', 'Office', 'a', 4, 1), ('M2', 'LS2', 'EU2', 'Office', 'b', 8, 1)");
        // Whole-building shapes one-hot in hours 1 and 2 (M2's at twice its
        // normalized size), end-use shapes the other way round.
        for (const char* table : {"hourly_sim", "hourly_wtd"}) {
            StoreShape(table, "LS1", {1});
            // The 2 shows whether shapes are normalized before weighting. With weights 1 and 3 the
            // normalized shapes give 0.25 and 0.75; the raw ones would give 1 / 7 and 6 / 7.
            StoreShape(table, "LS2", {0, 2});
            StoreShape(table, "EU1", {0, 1});
            StoreShape(table, "EU2", {1});
        }
        // These shapes are keyed by the impact IDs themselves and go into hourly_sim only.
        StoreShape("hourly_sim", "M1", {1});
        StoreShape("hourly_sim", "M2", {0, 1});
        missingPath = program / "MissingInputImpactIDs.txt";
    }

    bool WeightV1(CStringArray ids, std::vector<float> weights, std::string comment = "") {
        // The output ID is fixed, so a second call in one test meets the record and shape of the
        // first. The lists come in by value because the weighter takes a non-const pointer to the
        // IDs.
        CString newID = "Comp1";
        return weighter->WeightArbitraryImpacts(&log, &ids, weights, &newID, &comment, &status, &elapsed, &progress,
                                                &parent, true, false);
    }

    CCompositeMeasure Definition(const std::string& output, bool wholeBuilding = true, bool endUse = false) {
        CCompositeMeasure d;
        d.m_strOutputCsvFile = output;
        d.m_saHeaderLines = {"H1", "H2", "H3", "H4", "H5"};
        d.m_bWholeBuilding = wholeBuilding;
        d.m_bEndUse = endUse;
        return d;
    }

    // The file of a composite of shapes one-hot in hours 1 and 2.
    static std::string Golden(const std::string& first, const std::string& second, char delimiter) {
        // Five header lines, then one line per hour. The nonzero values are right-aligned to 12
        // characters, so 0.25 has eight spaces ahead of it, while a zero hour is a bare 0 and the
        // delimiter.
        std::string t = "H1\r\nH2\r\nH3\r\nH4\r\nH5\r\n" +
                        plat::Format("%12s%c\r\n%12s%c\r\n", first.c_str(), delimiter, second.c_str(), delimiter);
        for (int h = 3; h <= 8760; ++h) t += std::string("0") + delimiter + "\r\n";
        return t;
    }

    CRecordingStatusText status, elapsed;
    CRecordingProgressBar progress;
    CRecordingParentWnd parent;
    std::string missingPath;
};

}  // namespace

TEST_F(Composites, FormatOneStoresTheWeightedRecordAndLoadShape) {
    for (const std::string comment : {"", "given comment"}) {
        ASSERT_TRUE(WeightV1({"M1", "M2"}, {3, 1}, comment)) << LogText();
        // The weighted means are (3 * 4 + 1 * 8) / 4 = 5 for impact001 and (3 * 1 + 1 * 1) / 4 = 1
        // for impact002.
        EXPECT_EQ(Scalar("select impact001 from annual_wtd where ImpactID = 'Comp1'"), "5.000000");
        EXPECT_EQ(Scalar("select impact002 from annual_wtd where ImpactID = 'Comp1'"), "1.000000");
        // Both members share bldgtype, so it is kept; their sched values differ, so a fixed text
        // takes its place. An empty comment is replaced by a default one.
        EXPECT_EQ(results_store_test::Rows("select bldgtype, sched, Vint, datasource, LoadshapeID, comment from "
                                           "annual_wtd where ImpactID = 'Comp1'"),
                  (std::vector<std::vector<std::string>>{
                      {"Office", "Multiple CompMeas Wtd", "CompositeMeasure Wtd Vintage", "2", "Comp1",
                       comment.empty() ? "Created by Varnholt Weighting" : comment}}));
        const std::vector<double> shape = ReadShape("hourly_wtd", "Comp1");
        ASSERT_EQ(shape.size(), 8760u);
        EXPECT_DOUBLE_EQ(shape[0], 0.75);
        EXPECT_DOUBLE_EQ(shape[1], 0.25);
        EXPECT_EQ(Scalar("select comment from hourly_wtd where loadshapeid = 'Comp1'"), "From Varnholt ArbWting");
    }
    // The second pass of the loop replaced the record of the first and added none.
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID = 'Comp1'"), "1");
    EXPECT_EQ(ReadFile(missingPath), "");
    EXPECT_EQ(status.m_strText,
              "Completed,Total Number Of ImpactIDs = 2 \nNumber Of ImpactIDs Complete = 2 \n"
              "Number Of ImpactIDs Missing = 0 \nNumber Of ImpactIDs Not Applicable = 0 \n");
    EXPECT_EQ(elapsed.m_strText.rfind("Adding Arbitrary  Weighted Impacts To mysql databaseElapsed Time = ", 0), 0u);
    EXPECT_EQ(progress.m_nPos, 100);
    EXPECT_EQ(parent.m_naDialogTemplates, (std::vector<int>{229, 229}));
    // The first recorded state is disabled and the last is enabled: the parent window is locked
    // during a run and released after it.
    EXPECT_FALSE(parent.m_baHistory.front());
    EXPECT_TRUE(parent.m_bEnabled);
}

TEST_F(Composites, WeightTotalsAndListsAreCheckedFirst) {
    // As a double, 0.0001f is about 0.0000999999997, just under the limit, so it is refused
    // although the log prints 0.000100. Empty lists add up to 0 and fail on the total. Two IDs
    // with one weight of 1 pass the total and fail on the count.
    struct Case {
        CStringArray ids;
        std::vector<float> weights;
        bool expected;
        std::string logged;
    } cases[] = {
        {{"M1"}, {0.0001f}, false, "WeightArbitraryImpacts called with weight total < 0.0001 = 0.000100 \n"},
        {{"M1"}, {0.0002f}, true, ""},
        {{}, {}, false, "WeightArbitraryImpacts called with weight total < 0.0001 = 0.000000 \n"},
        {{"M1", "M2"}, {1}, false, "WeightArbitraryImpacts called with unequal number of wts andimpactids \n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeightV1(c.ids, c.weights), c.expected) << c.logged;
        if (!c.logged.empty()) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
        }
    }
}

TEST_F(Composites, AMissingMemberStoresNothing) {
    Exec("insert into annual_wtd (ImpactID, comment) values ('Comp1', 'earlier')");
    // The earlier shape has its value in hour 3, where a composite of M1 and M2 would have 0, so
    // the check below can tell the two apart.
    StoreShape("hourly_wtd", "Comp1", {0, 0, 1});
    const std::string earlierFile = program / "Comp.csv";
    WriteFile(earlierFile, "earlier\r\n");
    const CStringArray ids = {"M1", "Gone", "M2"};
    const std::vector<float> weights = {1, 1, 1};

    EXPECT_FALSE(WeightV1(ids, weights));
    EXPECT_EQ(ReadFile(missingPath), "Gone\r\n");
    EXPECT_EQ(Scalar("select comment from annual_wtd where ImpactID = 'Comp1'"), "earlier");
    EXPECT_DOUBLE_EQ(ReadShape("hourly_wtd", "Comp1").at(2), 1.0);
    EXPECT_NE(status.m_strText.find("Number Of ImpactIDs Missing = 1 \n"), std::string::npos);
    EXPECT_NE(LogText().find(
                  "WeightArbitraryImpacts Failed to read impacts,loadshape for CompositeMeas ImpactID Comp1  \n"),
              std::string::npos);
    EXPECT_TRUE(parent.m_bEnabled);

    // The load-shape files likewise: the earlier file stays.
    CCompositeMeasure definition = Definition(earlierFile);
    CStringArray csvIDs = ids;
    EXPECT_FALSE(weighter->WeightArbitraryLoadshapesToCSVFile(&log, &csvIDs, weights, nullptr, &definition, &status,
                                                              &elapsed, &progress, &parent, true, false));
    EXPECT_EQ(ReadFile(earlierFile), "earlier\r\n");
    // The ID is listed once although two runs missed it, so each run starts the file anew.
    EXPECT_EQ(ReadFile(missingPath), "Gone\r\n");
}

TEST_F(Composites, FormatTwoWritesTheNormalizedWeightedShape) {
    // The extension picks the delimiter: a comma for .csv, a space for .txt.
    for (const char* name : {"Comp.csv", "Comp.txt"}) {
        CCompositeMeasure definition = Definition(program / name);
        CStringArray ids = {"M1", "M2"};
        ASSERT_TRUE(weighter->WeightArbitraryLoadshapesToCSVFile(&log, &ids, {1, 3}, nullptr, &definition, &status,
                                                                 &elapsed, &progress, &parent, true, false))
            << LogText();
        // Compared whole, reported short.
        EXPECT_TRUE(ReadFile(program / name) == Golden("0.25", "0.75", std::string(name) == "Comp.csv" ? ',' : ' '))
            << name << ": " << ReadFile(program / name).substr(0, 80);
    }
    EXPECT_EQ(elapsed.m_strText.rfind("Adding composite  Weighted loadshapes To csv fileElapsed Time = ", 0), 0u);
    // Weights above 1e-06 in total pass here.
    CCompositeMeasure definition = Definition(program / "Small.csv");
    CStringArray ids = {"M1"};
    // WeightArbitraryImpacts would refuse this total of 0.00005, as its limit is 0.0001. The call
    // also shows that the four window arguments may be null when the flag after them is false.
    EXPECT_TRUE(weighter->WeightArbitraryLoadshapesToCSVFile(&log, &ids, {0.00005f}, nullptr, &definition, nullptr,
                                                             nullptr, nullptr, nullptr, false, false));
}

TEST_F(Composites, FormatThreeWritesTheScopesItAsksFor) {
    struct Case {
        bool wholeBuilding, endUse;
        std::string folder;  // dotted folders keep their name
    } cases[] = {{true, true, "both.v1"}, {false, true, "enduse"}, {true, false, "whole"}};
    // The dot in both.v1 checks that _EU goes ahead of the file's extension and not into the
    // folder name.
    for (const Case& c : cases) {
        std::filesystem::create_directory(program / c.folder);
        CCompositeMeasure definition = Definition(program / c.folder + "/Comp.csv", c.wholeBuilding, c.endUse);
        CStringArray ids = {"M1", "M2"};
        ASSERT_TRUE(weighter->WeightArbitraryLoadshapesWB_EUToCSV(&log, &ids, {1, 3}, nullptr, &definition, &status,
                                                                  &elapsed, &progress, &parent, true, false))
            << LogText();
        const std::string whole = program / c.folder + "/Comp.csv";
        const std::string endUse = program / c.folder + "/Comp_EU.csv";
        // Comparing existence with the flag also proves that no file appears for a scope that was
        // not asked for.
        EXPECT_EQ(std::filesystem::exists(whole), c.wholeBuilding) << c.folder;
        EXPECT_EQ(std::filesystem::exists(endUse), c.endUse) << c.folder;
        if (c.wholeBuilding) {
            EXPECT_TRUE(ReadFile(whole) == Golden("0.25", "0.75", ',')) << c.folder;
        }
        if (c.endUse) {
            // The end-use hours are swapped: EU2 with weight 3 fills hour 1 and EU1 with weight 1
            // fills hour 2, so a mix-up of the scopes would show.
            EXPECT_TRUE(ReadFile(endUse) == Golden("0.75", "0.25", ',')) << c.folder;
        }
    }
    EXPECT_EQ(elapsed.m_strText.rfind("Adding composite Weighted loadshapes To csv fileElapsed Time = ", 0), 0u);

    // The missing-inputs file holds the misses of the end-use pass.
    Exec("update annual_wtd set LoadshapeID = 'nothing' where ImpactID = 'M1'");
    Exec("update annual_wtd set LoadShapeID_EU = 'nothing' where ImpactID = 'M2'");
    CCompositeMeasure definition = Definition(program / "Comp.csv", true, true);
    CStringArray ids = {"M1", "M2"};
    EXPECT_FALSE(weighter->WeightArbitraryLoadshapesWB_EUToCSV(&log, &ids, {1, 3}, nullptr, &definition, &status,
                                                               &elapsed, &progress, &parent, true, false));
    EXPECT_EQ(ReadFile(missingPath), "M2\r\n");
}

TEST_F(Composites, WithoutAStoreNothingIsReadOrStored) {
    weighter->m_pGlobal = nullptr;
    CCompositeMeasure definition = Definition(program / "Zero.csv");
    CStringArray ids = {"M1", "M2"};
    // Without a store the run still answers true and writes a full file of 8760 zero hours.
    EXPECT_TRUE(weighter->WeightArbitraryLoadshapesToCSVFile(&log, &ids, {1, 3}, nullptr, &definition, &status,
                                                             &elapsed, &progress, &parent, true, false));
    std::string zeros = "H1\r\nH2\r\nH3\r\nH4\r\nH5\r\n";
    for (int h = 1; h <= 8760; ++h) zeros += "0,\r\n";
    EXPECT_TRUE(ReadFile(program / "Zero.csv") == zeros);
    // The answer is left unchecked; what counts is that no record appears.
    WeightV1({"M1", "M2"}, {3, 1});
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID = 'Comp1'"), "0");
}

TEST_F(Composites, AMissingInputsFileThatCannotBeMadeEndsTheRun) {
    weighter->m_strMissingInputIDsFile = program / "no-such-folder/MissingInputImpactIDs.txt";
    const std::string error = "Error opening file: " + weighter->m_strMissingInputIDsFile;
    Messages().Clear();
    EXPECT_FALSE(WeightV1({"M1", "M2"}, {3, 1}));
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID = 'Comp1'"), "0");
    CCompositeMeasure definition = Definition(program / "Comp.csv", true, true);
    CStringArray ids = {"M1", "M2"};
    EXPECT_FALSE(weighter->WeightArbitraryLoadshapesWB_EUToCSV(&log, &ids, {1, 3}, nullptr, &definition, &status,
                                                               &elapsed, &progress, &parent, true, false));
    EXPECT_FALSE(std::filesystem::exists(program / "Comp.csv"));
    EXPECT_FALSE(std::filesystem::exists(program / "Comp_EU.csv"));
    // Shown once per run at the weighter's level: the end-use pass does not start.
    EXPECT_EQ(Messages().Texts(), (std::vector<std::string>{error, error}));
    EXPECT_NE(LogText().find(error), std::string::npos);
}

// A composite whose load shape cannot be stored keeps no record either (an
// earlier one stays as it was) and answers false.
TEST_F(Composites, AShapeThatIsNotStoredTakesItsRecordBackAndAnswersFalse) {
    // Equal weights put 0.5 in hour 1, while the refused run with 3 and 1 would put 0.75 there, so
    // the last check can tell which shape is stored.
    ASSERT_TRUE(WeightV1({"M1", "M2"}, {1, 1}, "first"));
    {
        // The refusal lasts as long as this object, so it needs a name and a block: an unnamed
        // temporary would be gone before the call below.
        results_store_test::RefuseInserts refuse("hourly_wtd");
        EXPECT_FALSE(WeightV1({"M1", "M2"}, {3, 1}, "second"));
    }
    EXPECT_EQ(Scalar("select comment from annual_wtd where ImpactID = 'Comp1'"), "first");
    EXPECT_EQ(ReadShape("hourly_wtd", "Comp1")[0], 0.5);
}
