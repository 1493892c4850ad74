#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controller/results/tests/store/GlobalStoreSupport.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/testing/TestSupport.h"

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
        weighter = std::make_unique<CWeightImpacts>(programPath);
        weighter->SetGlobalPtr(&results_store_test::Global());
        logPath = program / "test-log.txt";
        log.Open(logPath.c_str(), CFile::modeCreate | CFile::modeWrite);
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
    std::unique_ptr<CWeightImpacts> weighter;
    std::string logPath;
    CFile log;
};
