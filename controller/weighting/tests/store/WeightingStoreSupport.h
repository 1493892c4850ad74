/*
 * Sets up and feeds the embedded store for tests that run CWeightImpacts against it.
 * WeightingStoreTest empties the tables and builds a weighter over a temporary program folder, and
 * OfficeStoreTest adds one office measure and its selection. The helpers in weighting_fixture
 * insert simulated records, load shapes and weights through the same store and read weighted
 * results back. Since that store is shared between tests, their isolation rests on SetUp clearing
 * the tables.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controller/results/tests/store/GlobalStoreSupport.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/SqlText.h"
#include "platform/Clock.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "tools/sample-workspace/SampleWorkspace.h"

// The run controller's tests as a table: every building and HVAC pair and
// every vintage applies, case and vintage pairs listed as invalid do not, and
// base cases resolve through a map (else to themselves).
class FakeApplicability : public IWeightingApplicability {
public:
    bool CheckBldgHVACApplicability(const std::string&, const std::string&) override { return true; }
    bool CheckVintageApplicability(const MeasureStruct*, const std::string&, bool) override { return true; }
    bool IsCaseVintageCombinationValid(const std::string& vintage, const std::string& caseCode) override {
        return !invalid.count({vintage, caseCode});
    }
    // A code without an entry in resolve comes back unchanged and sets the flag to false, even if
    // that code is CB8 itself. The flag is true only when the map supplied CB8.
    std::string ResolveCaseCode(const MeasureStruct*, const std::string& caseCode, const std::string&,
                                const std::string&, bool& resolvedToCB8) override {
        auto it = resolve.find(caseCode);
        resolvedToCB8 = it != resolve.end() && it->second == "CB8";
        return it == resolve.end() ? caseCode : it->second;
    }
    // Vintage first, case code second; a pair entered the other way round would not be found.
    std::set<std::pair<std::string, std::string>> invalid;
    std::map<std::string, std::string> resolve;
};

// A weighter over the shared embedded store, with empty weighting tables, a
// program folder of its own and a log file the test can read.
class WeightingStoreTest : public ::testing::Test {
public:
    // Public and static so that the free helpers in weighting_fixture, which have no fixture
    // object, can reach the store too.
    static void Exec(const std::string& sql) { results_store_test::Store().executeSQLStatement(sql); }
    static std::string Scalar(const std::string& sql) { return results_store_test::Scalar(sql); }

protected:
    void SetUp() override {
        results_store_test::Global();  // the per-user folder exists from here on
        ClearTables();
        testing_support::Messages().Clear();
        programPath = program.Path() + "/Kestrun";
        UseMeasures({}, {});
        logPath = program / "test-log.txt";
        log.Open(logPath.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    // Writes the measure lists beside the program and makes a new weighter
    // over them, with the store, the fake controller and no cancel pause.
    void UseMeasures(const std::vector<sample_workspace::Measure>& res,
                     const std::vector<sample_workspace::Measure>& nonRes) {
        testing_support::WriteFile(program / "Tresk08MeasureList_Res.csv",
                                   sample_workspace::MeasureListText(true, res));
        testing_support::WriteFile(program / "Tresk08MeasureList_NonRes.csv",
                                   sample_workspace::MeasureListText(false, nonRes));
        // The former weighter is destroyed here, so anything set on it, such as m_RunID, has to be
        // set again after each call.
        weighter = std::make_unique<CWeightImpacts>(programPath);
        weighter->SetGlobalPtr(&results_store_test::Global());
        weighter->SetApplicability(&applicability);
        weighter->m_iCancelPollPauseMs = 0;
    }
    static void ClearTables() {
        for (const char* table :
             {"annual_sim", "annual_wtd", "hourly_sim", "hourly_wtd", "weightsbyczvintage", "custombuildingweights"})
            results_store_test::Store().executeSQLStatement(std::string("delete from ") + table);
    }
    // The file is read through its path while log is still open for writing, so buffered lines
    // have to be flushed first.
    std::string LogText() {
        log.Flush();
        return testing_support::ReadFile(logPath);
    }
    // Elapsed times stay 0.
    plat::FixedClock clock{1267797839};
    // Takes the address of clock and therefore has to be declared after it.
    plat::ScopedClock fixedClock{&clock};
    testing_support::TempDir program;
    std::string programPath;
    // The weighter is given the address of this member. Members are destroyed in reverse order, so
    // the fake has to stay declared before weighter to outlive it.
    FakeApplicability applicability;
    std::unique_ptr<CWeightImpacts> weighter;
    std::string logPath;
    CFile log;
};

namespace weighting_fixture {

using results_store_test::Global;

inline const std::string kTechID = "T08-NE-InLt-CFL";
// The order matters: AddWeights pairs its weights with these by position, and AddZone derives
// impact and hour from the index.
inline const std::vector<std::string> kVintages = {"75", "85", "96", "03", "07"};

inline sample_workspace::Measure OfficeMeasure() {
    sample_workspace::Measure m = sample_workspace::SampleNonResidentialMeasure();
    m.techID = kTechID;
    m.vintages = kVintages;
    return m;
}

// Zone 05 and vintage 75 give "OfS-w05-v75-bCAv-eMsr-mNE-InLt-CFL".
inline std::string InputID(const std::string& zone, const std::string& vintage, const std::string& tech = "InLt-CFL") {
    return "OfS-w" + zone + "-v" + vintage + "-bCAv-eMsr-mNE-" + tech;
}

// One input impact with its own one-hot load shape (1 in the given hour).
inline void AddInput(const std::string& id, double impact001, int hour, const std::string& desc = "base desc",
                     const std::string& techID = kTechID) {
    // The impact ID also fills both load shape columns, which ties this row to the hourly_sim
    // record stored below under the same ID.
    WeightingStoreTest::Exec(
        "insert into annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, time_stamp, datasource, "
        "BaseTechDesc, Vint, impact001) values (" +
        sqltext::Literal(id) + "," + sqltext::Literal(id) + "," + sqltext::Literal(id) + ",'Office - Small'," +
        sqltext::Literal(techID) + ",'2009-01-01 00:00:00','1'," + sqltext::Literal(desc) + ",'old'," +
        std::to_string(impact001) + ")");
    CLoadshapeData shape;
    shape.structInputData.sImpactID = id;
    shape.sImpactID = id;
    shape.structInputData.dHourlyData.assign(8760, 0.0);
    // Hours count from 1, so hour 3 sets index 2. The hour has to lie between 1 and 8760, as a 0
    // would turn into a huge index.
    shape.structInputData.dHourlyData[static_cast<size_t>(hour - 1)] = 1.0;
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(Global().LoadLoadShapeTableRecordByCompressingStruct("test", &shape, nullptr, "hourly_sim", 0, true));
}

// The loop runs over kVintages and indexes weights unchecked, so the caller has to pass at least
// five values.
inline void AddWeights(const std::string& mode, const std::string& zone, const std::vector<double>& weights) {
    for (size_t i = 0; i < kVintages.size(); ++i)
        WeightingStoreTest::Exec("insert into weightsbyczvintage values ('" + mode + "','CZ" + zone + "','" +
                                 kVintages[i] + "','OfS'," + std::to_string(weights[i]) + ")");
}

// The vintage weights add up to 1 and are exact in binary. With the impacts 10 to 50 from AddZone,
// weight times impact sums to 5 + 5 + 3.75 + 5 + 0 = 18.75. The PGE weights add up to 4, so they
// are not shares of 1. Without SDGE the zone simply has no rows for that mode.
inline void AddAllWeights(const std::string& zone, bool withSDGE = true) {
    AddWeights("vintage", zone, {0.5, 0.25, 0.125, 0.125, 0});
    AddWeights("PGE", zone, {1, 1, 0, 0, 2});
    AddWeights("SCE", zone, {1, 0, 0, 0, 0});
    if (withSDGE) AddWeights("SDGE", zone, {0, 1, 0, 0, 0});
    AddWeights("SCG", zone, {0, 0, 1, 0, 0});
}

inline double WeightedValue(const std::string& id, const std::string& column = "impact001") {
    return plat::Atof(
        WeightingStoreTest::Scalar("select " + column + " from annual_wtd where ImpactID = '" + id + "'"));
}

// An empty result means that the shape could not be read. The count must not exceed the hours the
// shape holds, since the end of the copied range is not checked.
inline std::vector<double> WeightedHours(const std::string& id, int count) {
    CLoadshapeData shape;
    if (!Global().GetLoadShape(id, &shape, nullptr, "hourly_wtd", 0)) return {};
    return std::vector<double>(shape.m_dHourlyData.begin(), shape.m_dHourlyData.begin() + count);
}

}  // namespace weighting_fixture

// One non-residential office measure, its selection (OfS, zone 05, HVAC
// PVAV, cases CAv and Msr) and the window recorders.
class OfficeStoreTest : public WeightingStoreTest {
protected:
    void SetUp() override {
        // Has to run first, because it sets the programPath that UseMeasures builds the weighter
        // with. The next call then replaces the weighter without measures by one made over the
        // office measure.
        WeightingStoreTest::SetUp();
        UseMeasures({}, {weighting_fixture::OfficeMeasure()});
        const sample_workspace::Selection s = sample_workspace::OfficeSelection();
        sample_workspace::Select(selection, s);
        selection.m_cTechID.m_saValues = {weighting_fixture::kTechID};
        selection.m_cTechID.m_abSelected = {true};
        // Writes into the weighter itself, so it has to follow the UseMeasures call that creates
        // it.
        sample_workspace::Select(weighter->m_RunID, s);
    }
    // Vintage 75 gets impact 10 and its load in hour 1, vintage 85 gets 20 in hour 2, and so on up
    // to 07 with 50 in hour 5. As no two vintages share an hour, the share of each can be told
    // apart in a weighted shape.
    void AddZone(const std::string& zone) {
        for (size_t i = 0; i < weighting_fixture::kVintages.size(); ++i)
            weighting_fixture::AddInput(weighting_fixture::InputID(zone, weighting_fixture::kVintages[i]),
                                        10.0 * (i + 1), static_cast<int>(i) + 1);
    }
    int Count(const std::string& table) { return plat::Atoi(Scalar("select count(*) from " + table)); }

    CRunID selection;
    CRecordingStatusText status1, status2;
    CRecordingProgressBar progress;
    CRecordingParentWnd parent;
};
