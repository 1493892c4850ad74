/*
 * Checks how normalizing units and base-case descriptions get from the technologies rows into
 * annual_sim. A test sets calculation types, constants and field names with Set, runs a method of
 * weighter, then reads rows back with Annual and searches the log. TechIDs T and U start with the
 * same impacts, so results can be worked out by hand and U shows whether a run wrote more than it
 * should. The routes are not interchangeable: a constant of 0 gives 1.0 in the walk by TechID but
 * leaves NULL in the set-based pass. The store is shared, so a test that closes the connection or
 * adds a trigger has to undo that itself.
 */
#include <gtest/gtest.h>

#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/SqlText.h"
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

using testing_support::Messages;

namespace {

// These strings must match the basecase texts in the expected WHERE clauses exactly. Five cases
// for two TechIDs make the 10 ImpactIDs that the per-impact test counts.
const char* const kBaseCases[] = {"Customer Average", "2005 Code/Standard", "2008 Code/Standard",
                                  "2005 and 2008 Code/Standard", "Market Average"};

// TechID T (id 7) with one annual_sim row per base case (impact001 2,
// impact002 6), and TechID U (id 8) with rows of its own.
class NormalizingUnits : public WeightingStoreTest {
protected:
    // The base SetUp has to run first, since weighter and the store are used right after it.
    void SetUp() override {
        WeightingStoreTest::SetUp();
        weighter->m_iCancelPollPauseMs = 0;
        weighter->m_iUpdatePauseMs = 0;
        Exec("delete from technologies");
        Exec(
            "insert into technologies (id, techid, ImpFld1A, ImpFld1B, ImpFld2A, ImpFld2B) values "
            "(7, 'T', 'impact001', 'impact002', 'impact001', 'impact002'), "
            "(8, 'U', 'impact001', 'impact002', 'impact001', 'impact002')");
        // The techindex of 7 or 8 repeats the ids inserted above. The unit columns are left out,
        // so a row no run has written reads as NULL, and the description 'old' marks one that was
        // not replaced.
        for (const char* tech : {"T", "U"})
            for (const char* baseCase : kBaseCases)
                Exec(std::string("insert into annual_sim (ImpactID, techid, techindex, basecase, impact001, impact002, "
                                 "BaseTechDesc) values ('") +
                     tech + "-" + baseCase + "', '" + tech + "', " + (tech[0] == 'T' ? "7" : "8") + ", '" + baseCase +
                     "', 2, 6, 'old')");
    }
    // Only the value is turned into an SQL literal, which lets tests store quotes and backticks.
    // The column and the TechID are pasted in as they stand, so pass plain names.
    static void Set(const std::string& column, const std::string& value, const std::string& tech = "T") {
        Exec("update technologies set " + column + " = " + sqltext::Literal(value) + " where techid = '" + tech + "'");
    }
    // Calculation types and constants of TechID T that both set-based passes read.
    static void SetTypes() {
        // With impacts 2 and 6, type Calc1 gives the product over the constant: 2 * 6 / 4 = 3.
        Set("UnitCalcType1CA", "Calc1-CA");
        Set("ImpCst1CA", "4");
        // Calc2 divides the first impact alone, so 4 gives 2 / 4 = 0.5 here and the 8 for CD5
        // gives 0.25.
        Set("UnitCalcType2CD8", "Calc2-CS");
        Set("ImpCst2CD8", "4");
        Set("UnitCalcType2CD5", "Calc2-CS");
        Set("ImpCst2CD5", "8");
        // Calc3 uses no impact field: the constant 7 is itself the unit.
        Set("UnitCalcType1MA", "Calc3-MA");
        Set("ImpCst1MA", "7");
        // A zero divisor, on which the two passes differ: 1.0 by TechID, NULL in the set-based
        // one.
        Set("UnitCalcType1CD5", "Calc1-CS");
        Set("ImpCst1CD5", "0");
        // "NA" means no calculation and is passed over without a log line, whereas the lower-case
        // "calc1-ca" below is reported as invalid.
        Set("UnitCalcType2CA", "NA");
        Set("UnitCalcType2MA", "calc1-ca");
    }
    // NULL comes back as the text 'NULL', so an unwritten unit can be compared like any other
    // value. Numbers are compared as text too, with six decimals.
    static std::string Annual(const std::string& column, const std::string& baseCase, const std::string& tech = "T") {
        return Scalar("select IFNULL(" + column + ", 'NULL') from annual_sim where techid = '" + tech +
                      "' and basecase = '" + baseCase + "'");
    }
    // Cancel polls of the last run: each enables the parent for its pause
    // and disables it again, between the run's first disable and last enable.
    size_t Polls() const { return (parent.m_baHistory.size() - 2) / 2; }
    CRecordingStatusText status, elapsed;
    CRecordingParentWnd parent;
};

}  // namespace

TEST_F(NormalizingUnits, UpdateQueriesByTypeUnitAndCase) {
    const std::string ca = " WHERE techid = 'T' AND basecase='Customer Average'";
    struct Case {
        int index, unit;
        const char* caseName;
        const char* constantColumn;
        const char* constant;
        std::string expected;
        const char* logged;
    } cases[] = {
        {0, 1, "CAv", "ImpCst1CA", "3",
         "update annual_sim set unit1val = ((`impact001` * `impact002`) /   3.0000 )" + ca, nullptr},
        {4, 2, "C08", "ImpCst2CD8", "2",
         "update annual_sim set unit2val = ((`impact001`) /   2.0000 ) WHERE techid = 'T' AND basecase='2008 "
         "Code/Standard'",
         nullptr},
        {7, 1, "CB8", "ImpCst1CD5", "5",
         "update annual_sim set unit1val = (  5.0000 ) WHERE techid = 'T' AND basecase='2005 and 2008 Code/Standard'",
         nullptr},
        {0, 1, "CAv", "ImpCst1CA", "0.0001",
         "update annual_sim set unit1val = 1.0 where techid = 'T' AND basecase='Customer Average'", nullptr},
        {0, 1, "CAv", "ImpCst1CA", "na",
         "update annual_sim set unit1val = 1.0 where techid = 'T' AND basecase='Customer Average'", nullptr},
        {0, 1, "CAv", "ImpCst1CA", "0.00011",
         "update annual_sim set unit1val = ((`impact001` * `impact002`) /   0.0001 )" + ca, nullptr},
        {6, 1, "CAv", "ImpCst1CA", "1000", "update annual_sim set unit1val = (1000.0000 )" + ca, nullptr},
        {6, 1, "CAv", "ImpCst1CA", "-2", "update annual_sim set unit1val = ( -2.0000 )" + ca, nullptr},
        {0, 1, "c08", "ImpCst1CA", "3", "",
         "GenNormUnitUpdateQuery Failed to Find BaseCase String for impacts table for Case =  c08  \r\n"},
        {0, 3, "CAv", "ImpCst1CA", "3", "",
         "GenNormUnitUpdateQuery Called With Invalid iEnergyUnitsIndex, should be 1 or 2, for techid = T for Case =  "
         "CAv  \r\n"},
        {9, 1, "CAv", "ImpCst1CA", "3", "", "GenNormUnitUpdateQuery called with invalid iCalcTypeIndex=  9  \n"},
        {-1, 1, "CAv", "ImpCst1CA", "3", "", nullptr},
    };
    for (const Case& c : cases) {
        Set(c.constantColumn, c.constant);
        // The log grows over all cases, so each one looks only at what was added after this point.
        const size_t before = LogText().size();
        EXPECT_EQ(weighter->GenNormUnitUpdateQuery(c.index, c.unit, "T", c.caseName, &log, "annual_sim", 3), c.expected)
            << c.index << " " << c.caseName << " " << c.constant;
        // Silence is checked as well: index -1 yields an empty query without a message, while
        // index 9 yields one with a message.
        EXPECT_EQ(LogText().substr(before).empty(), c.logged == nullptr) << c.caseName << " " << c.index;
        if (c.logged) {
            EXPECT_NE(LogText().find(c.logged, before), std::string::npos) << LogText();
        }
    }
}

// Walks the TechIDs one after the other, T before U, and polls for a cancel once for each TechID
// it works on.
TEST_F(NormalizingUnits, UnitsByTechIDFollowTheTechnologiesRow) {
    SetTypes();

    ASSERT_TRUE(
        weighter->GenNormalizingUnitValuesFromTechID(&log, &status, &elapsed, nullptr, &parent, true, "annual_sim"));
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "3.000000");    // 2 * 6 / 4
    EXPECT_EQ(Annual("unit2val", "2008 Code/Standard"), "0.500000");  // 2 / the 2008 constant
    EXPECT_EQ(Annual("unit2val", "2005 Code/Standard"), "0.250000");
    EXPECT_EQ(Annual("unit1val", "Market Average"), "7.000000");
    EXPECT_EQ(Annual("unit1val", "2005 Code/Standard"), "1.000000");  // constant 0
    EXPECT_EQ(Annual("unit2val", "Customer Average"), "NULL");
    EXPECT_EQ(Annual("unit1val", "2005 and 2008 Code/Standard"), "NULL");  // no case of the walk
    // U has rows but no calculation types, so nothing is written for it, though the status below
    // still counts it as complete.
    EXPECT_EQ(Annual("unit1val", "Customer Average", "U"), "NULL");
    const std::string text = LogText();
    EXPECT_NE(text.find("GenNormalizingUnitValuesFromTech called with invalid sUnit2CalcType string = calc1-ca for "
                        "techid = T\r\n"),
              std::string::npos);
    // This searches the whole log, so a new message containing "NA" in capitals would fail here
    // even if it had nothing to do with the type.
    EXPECT_EQ(text.find("NA"), std::string::npos);
    EXPECT_NE(text.find("GenNormalizingUnitValuesFromTechID Starting Time = Adding Normalizing Units To mysql database "
                        "table = annual_sim\nElapsed Time =     0.00 mins, \n"),
              std::string::npos);
    EXPECT_NE(text.find("GenNormalizingUnitValuesFromTechID Ending Time = "), std::string::npos);
    EXPECT_EQ(status.m_strText, "Total Number Of TechIDs = 2 \nTotal Number Of TechIDs Complete = 2\nLast TechID = U");
    // A first disable, two polls of two entries each and a last enable make six entries: (6 - 2) /
    // 2 = 2.
    EXPECT_EQ(Polls(), 2u);
    EXPECT_TRUE(parent.m_bEnabled);

    // A TechID without rows in the table is not worked on.
    Exec("delete from annual_sim where techid = 'U'");
    // The history carries on from run to run. Without clearing it, the second run's four entries
    // would make ten, and Polls would give 4 instead of 1.
    parent.m_baHistory.clear();
    ASSERT_TRUE(
        weighter->GenNormalizingUnitValuesFromTechID(&log, &status, &elapsed, nullptr, &parent, true, "annual_sim"));
    // The total still comes to 2 because U keeps its technologies row; only the completed count
    // drops.
    EXPECT_EQ(status.m_strText, "Total Number Of TechIDs = 2 \nTotal Number Of TechIDs Complete = 1\nLast TechID = T");
    EXPECT_EQ(Polls(), 1u);
}

// Field names are data in technologies but become identifiers in the query, so they are checked
// against the columns of the table first.
TEST_F(NormalizingUnits, ANameFromTechnologiesThatIsNoColumnNeverReachesTheServer) {
    Set("UnitCalcType1CA", "Calc1-CA");
    Set("ImpCst1CA", "4");
    // The backtick would close the quoted identifier and turn the rest into SQL of its own.
    Set("ImpFld1A", "impact001`; DROP TABLE technologies; --");
    EXPECT_EQ(weighter->GenNormUnitUpdateQuery(0, 1, "T", "CAv", &log, "annual_sim", 3), "");
    // A bad name costs only the update that needs it; the run itself still succeeds.
    ASSERT_TRUE(
        weighter->GenNormalizingUnitValuesFromTechID(&log, nullptr, nullptr, nullptr, nullptr, false, "annual_sim"));
    EXPECT_EQ(Scalar("select count(*) from technologies"), "2");
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "NULL");
    EXPECT_NE(LogText().find("ImpFld1A \"impact001`; DROP TABLE technologies; --\" is not a column of annual_sim"),
              std::string::npos);
}

// Both TechIDs get work to do, so an untouched U can only mean that the walk stopped.
TEST_F(NormalizingUnits, CancelAfterTheFirstTechIDStops) {
    Set("UnitCalcType1CA", "Calc3-CA", "T");
    Set("UnitCalcType1CA", "Calc3-CA", "U");
    Set("ImpCst1CA", "4", "T");
    Set("ImpCst1CA", "4", "U");
    Set("CustBasDesc_CA", "desc", "T");
    Set("CustBasDesc_CA", "desc", "U");
    // With 0 the first poll already cancels. T is written all the same, which shows that the poll
    // comes after a TechID's work and not before it.
    parent.m_nCancelAfterPolls = 0;
    EXPECT_FALSE(
        weighter->GenNormalizingUnitValuesFromTechID(&log, &status, &elapsed, nullptr, &parent, true, "annual_sim"));
    EXPECT_FALSE(weighter->UpdateBaseCaseDescValuesFromTechID(&log, &status, &elapsed, nullptr, &parent, true, false,
                                                              "annual_sim"));
    // A cancelled run must also hand the parent window back enabled.
    EXPECT_TRUE(parent.m_bEnabled);
    EXPECT_EQ(Annual("unit1val", "Customer Average", "T"), "4.000000");
    EXPECT_EQ(Annual("BaseTechDesc", "Customer Average", "T"), "desc");
    EXPECT_EQ(Annual("unit1val", "Customer Average", "U"), "NULL");
    EXPECT_EQ(Annual("BaseTechDesc", "Customer Average", "U"), "old");
    // The ending line belongs to completed runs, so neither cancelled pass may log it.
    EXPECT_EQ(LogText().find("Ending Time"), std::string::npos);
}

TEST_F(NormalizingUnits, BaseCaseDescriptionsByCase) {
    // Both kinds of quote must survive the trip from technologies through the update into
    // annual_sim.
    Set("CustBasDesc_CA", "it's \"quoted\"");
    Set("CustBasDesc_CD5", "D5");
    // The check for "na" depends on case: "NA" is written as a description like any other, while
    // "na" in the next line leaves the old text in place.
    Set("CustBasDesc_CD8", "NA");
    Set("CustBasDesc_MA", "na");
    ASSERT_TRUE(weighter->UpdateBaseCaseDescValuesFromTechID(&log, &status, &elapsed, nullptr, &parent, true, false,
                                                             "annual_sim"));
    EXPECT_EQ(Annual("BaseTechDesc", "Customer Average"), "it's \"quoted\"");
    EXPECT_EQ(Annual("BaseTechDesc", "2005 Code/Standard"), "D5");
    EXPECT_EQ(Annual("BaseTechDesc", "2008 Code/Standard"), "NA");
    EXPECT_EQ(Annual("BaseTechDesc", "Market Average"), "old");
    EXPECT_EQ(Annual("BaseTechDesc", "2005 and 2008 Code/Standard"), "old");
    EXPECT_EQ(status.m_strText, "Total Number Of TechIDs = 2 \nTotal Number Of TechIDs Complete = 2\n");
    // Only the start is compared, because the elapsed time that follows varies.
    EXPECT_EQ(elapsed.m_strText.rfind("Updating BaseCaseDesc In mysql database\nElapsed Time = ", 0), 0u);

    // Without m_pGlobal the description pass fails with a message, but the units by TechID below
    // still run.
    weighter->m_pGlobal = nullptr;
    EXPECT_FALSE(weighter->UpdateBaseCaseDescValuesFromTechID(&log, nullptr, nullptr, nullptr, nullptr, false, false,
                                                              "annual_sim"));
    EXPECT_NE(LogText().find(
                  "UpdateBaseCaseDescValuesFromTechID Failed due to no pointer m_pGlobal to mysql database \n"),
              std::string::npos);
    EXPECT_TRUE(
        weighter->GenNormalizingUnitValuesFromTechID(&log, nullptr, nullptr, nullptr, nullptr, false, "annual_sim"));
}

TEST_F(NormalizingUnits, UnitsFromImpactFieldsBySetBasedUpdates) {
    SetTypes();
    // SetTypes gives this case only a unit-2 type. With 3 as divisor, unit 1 becomes 2 * 6 / 3 =
    // 4.
    Set("UnitCalcType1CD8", "Calc1-CS");
    Set("ImpCst1CD8", "3");
    CRecordingStatusText progressText;
    // Disabled beforehand, so that finding it enabled afterwards proves the run did it.
    parent.EnableWindow(false);
    ASSERT_TRUE(weighter->GenNormalizingUnitValuesFromImpField(&log, nullptr, &progressText, nullptr, &parent, true,
                                                               "annual_sim"));
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "3.000000");
    EXPECT_EQ(Annual("unit2val", "2008 Code/Standard"), "0.500000");
    EXPECT_EQ(Annual("unit1val", "2008 Code/Standard"), "4.000000");  // its own "-CS" constant
    EXPECT_EQ(Annual("unit1val", "Market Average"), "7.000000");
    EXPECT_EQ(Annual("unit1val", "2005 Code/Standard"), "NULL");           // constant 0 blocks the division
    EXPECT_EQ(Annual("unit1val", "2005 and 2008 Code/Standard"), "NULL");  // "-CS" types never reach CB8
    EXPECT_EQ(Annual("unit1val", "Customer Average", "U"), "NULL");
    EXPECT_TRUE(parent.m_bEnabled);
    EXPECT_EQ(progressText.m_strText.rfind("Adding Normalizing Units To mysql database table = annual_sim\nElapsed "
                                           "Time = ",
                                           0),
              0u);
    EXPECT_NE(LogText().find("GenNormalizingUnitValuesFromImpFld FinishingTime = "), std::string::npos);

    // A field name that is no column of the table never reaches the server.
    Exec("update annual_sim set unit1val = NULL");
    Set("ImpFld1A", "impact001`; DROP TABLE technologies; --");
    ASSERT_TRUE(
        weighter->GenNormalizingUnitValuesFromImpField(&log, nullptr, nullptr, nullptr, nullptr, false, "annual_sim"));
    EXPECT_EQ(Scalar("select count(*) from technologies"), "2");
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "NULL");
    // Calc3 reads no impact field, so the bad name in ImpFld1A does not hold it up.
    EXPECT_EQ(Annual("unit1val", "Market Average"), "7.000000");
    EXPECT_NE(LogText().find("\"impact001`; DROP TABLE technologies; --\" is not a column of table annual_sim"),
              std::string::npos);

    weighter->m_pGlobal = nullptr;
    EXPECT_FALSE(
        weighter->GenNormalizingUnitValuesFromImpField(&log, nullptr, nullptr, nullptr, nullptr, false, "annual_sim"));
    EXPECT_FALSE(weighter->GenNormalizingUnitValuesFromImpFldNoGUI(&log, "annual_sim"));
    EXPECT_NE(LogText().find("GenNormalizingUnitValuesFromImpFieldNoGUI Failed to get m_pGlobal pointer to database, "
                             "FATAL ERROR \r\n"),
              std::string::npos);
}

// This form closes the store's connection when it ends, even though it returns true.
TEST_F(NormalizingUnits, TheMemberFormWithoutWindowsReconnectsAndCloses) {
    SetTypes();
    EXPECT_TRUE(weighter->GenNormalizingUnitValuesFromImpFldNoGUI(&log, "annual_sim"));
    EXPECT_FALSE(results_store_test::Store().isConnected());
    // Reopen and select the database before the next query; Annual uses this same connection.
    results_store_test::Store().OpenMySQLConnection();
    results_store_test::Store().SelectDBase(results_store_test::Store().GetDBaseName());
    // Its switch leaves out the walk.
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "NULL");
    EXPECT_NE(LogText().find("GenNormalizingUnitValuesFromImpFld Starting Time = "), std::string::npos);
}

// Here each ImpactID is calculated and written on its own, and Calc3-MA is refused as index 8,
// unlike in the other two passes.
TEST_F(NormalizingUnits, UnitsPerImpactKeepEachUnitInItsColumn) {
    Set("UnitCalcType1CA", "Calc1-CA");
    Set("ImpCst1CA", "4");
    Set("UnitCalcType2CA", "Calc2-CA");
    Set("ImpCst2CA", "8");
    Set("UnitCalcType1CD8", "Calc1-CS");
    Set("ImpCst1CD8", "0.0001");
    Set("UnitCalcType1MA", "Calc3-MA");
    ASSERT_TRUE(weighter->GenNormalizingUnitValues(&log, &status, &elapsed, nullptr, &parent, true, false));
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "3.000000");
    EXPECT_EQ(Annual("unit2val", "Customer Average"), "0.250000");
    EXPECT_EQ(Annual("unit1val", "2008 Code/Standard"), "1.000000");  // divisor not above 0.0001
    EXPECT_EQ(Annual("unit1val", "Market Average"), "NULL");
    // The three values written are 3 and 0.25 for Customer Average and 1 for the 2008 case.
    EXPECT_EQ(weighter->m_nLoadedOK, 3);
    EXPECT_NE(LogText().find("CalcAndLoadNormalizingUnits called with invalid iCalcTypeIndex=  8  \n"),
              std::string::npos);
    EXPECT_EQ(status.m_strText,
              "Total Number Of ImpactIDsLoaded = 3 \nTotal Number Of ImpactIDs Processed = 10 "
              "\nTotal Number Of ImpactIDs In Database 10 \n");

    // A refused write is logged and not counted.
    Exec("update annual_sim set unit1val = NULL, unit2val = NULL");
    Exec(
        "CREATE TRIGGER refuse_annual_updates BEFORE UPDATE ON annual_sim FOR EACH ROW SIGNAL SQLSTATE '45000' "
        "SET MESSAGE_TEXT = 'update refused by the test'");
    // The result is kept and checked only after the trigger is dropped, so that the trigger does
    // not stay behind in the shared store.
    const bool ran = weighter->GenNormalizingUnitValues(&log, nullptr, nullptr, nullptr, nullptr, false, false);
    Exec("DROP TRIGGER refuse_annual_updates");
    // Refused writes do not fail the run; only the count of 0 and the log show them.
    EXPECT_TRUE(ran);
    EXPECT_EQ(weighter->m_nLoadedOK, 0);
    EXPECT_EQ(Annual("unit1val", "Customer Average"), "NULL");
    EXPECT_NE(LogText().find("CWeightImpacts::CalcAndLoadNormalizingUnits Failed   with exception =  exception: "),
              std::string::npos);
}
