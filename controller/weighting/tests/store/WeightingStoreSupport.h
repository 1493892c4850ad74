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
    std::string ResolveCaseCode(const MeasureStruct*, const std::string& caseCode, const std::string&,
                                const std::string&, bool& resolvedToCB8) override {
        auto it = resolve.find(caseCode);
        resolvedToCB8 = it != resolve.end() && it->second == "CB8";
        return it == resolve.end() ? caseCode : it->second;
    }
    std::set<std::pair<std::string, std::string>> invalid;
    std::map<std::string, std::string> resolve;
};

// A weighter over the shared embedded store, with empty weighting tables, a
// program folder of its own and a log file the test can read.
class WeightingStoreTest : public ::testing::Test {
public:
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
        weighter = std::make_unique<CWeightImpacts>(programPath);
        weighter->SetGlobalPtr(&results_store_test::Global());
        weighter->SetApplicability(&applicability);
        weighter->m_iCancelPollPauseMs = 0;
    }
    static void ClearTables() {
        for (const char* table : {"annual_sim", "annual_wtd", "hourly_sim", "hourly_wtd", "weightsbyczvintage",
                                  "custombuildingweights"})
            results_store_test::Store().executeSQLStatement(std::string("delete from ") + table);
    }
    std::string LogText() {
        log.Flush();
        return testing_support::ReadFile(logPath);
    }
    testing_support::TempDir program;
    std::string programPath;
    FakeApplicability applicability;
    std::unique_ptr<CWeightImpacts> weighter;
    std::string logPath;
    CFile log;
};
