/*
 * Pins how the results database object behaves when it has no store, along with its text, file and
 * SQL helpers. One test lets a connection fail and compares the message box with the reason kept
 * in the object; another runs the operations on an object built without a store and expects
 * failure values, emptied outputs and an untouched log. The rest need no connection: cutting line
 * ends, reading a packed file whole, and quoting names and values in join queries.
 */
#include <gtest/gtest.h>

#include "controller/results/Global.h"
#include "controller/results/tests/ResultsTestSupport.h"

using results_test::TestLog;

TEST(GlobalConnection, FailedConnectShowsOneBoxAndLeavesNoStore) {
    // This process's per-user folder holds no store folder: the settings
    // store cannot be made.
    testing_support::Messages().Clear();
    CGlobal global(false, "tresk2008.ini", "tresk2008");
    EXPECT_EQ(global.m_bConnected, 0);
    EXPECT_EQ(global.m_store, nullptr);
    // The box and the object say why.
    ASSERT_FALSE(global.m_strConnectError.empty());
    EXPECT_EQ(testing_support::Messages().Texts(),
              std::vector<std::string>{"bConnected False, Failed To Connect to Tresk2008 database, "
                                       "database loads will fail\n" +
                                       global.m_strConnectError});
}

// Outputs are filled with stale content first, so the test can tell a cleared result from one that
// was never touched. The flag and the log level differ between calls, but the result must be the
// same failure.
TEST(GlobalConnection, WithoutAStoreEveryOperationFailsAtOnceAndSilently) {
    CGlobal global(nullptr);
    TestLog log;
    CFile* f = log.File();
    CImpactsTableRecord impacts;
    impacts.m_saStringValues = {"x"};
    CAnnualRecord annual;
    annual.m_vecFloatValues = {1.0};
    CLoadshapeData shape;
    // Given non-zero hours so that the failed GetLoadShape below can be seen to reset them to a
    // full year of zeros, not to an empty list.
    shape.m_dHourlyData.assign(8760, 2.0);
    // Needed to get past the check for an empty impact ID, which comes before the connection check
    // and writes to the log.
    shape.structInputData.sImpactID = "T08-x";
    CLdShape ld;
    ld.structInputData.sImpactID = "T08-x";
    std::map<std::string, std::string> fields = {{"ImpactID", "T08-x"}};
    CStringArray names = {"stale"};
    std::vector<std::string> n2, t2;

    EXPECT_FALSE(global.LoadImpactsTableRecord("/tmp/none.csv", "T08-x", f, true, 5));
    EXPECT_FALSE(global.LoadImpactsTableRecord("T08-x", &impacts, f, "annual_wtd", 5));
    EXPECT_FALSE(global.GetImpactsTableRecord("T08-x", &impacts, f, "annual_sim", 5, true));
    EXPECT_TRUE(impacts.m_saStringValues.empty());
    EXPECT_FALSE(global.GetAnnualRecord("T08-x", &annual, f, "annual_sim", 5));
    EXPECT_TRUE(annual.m_vecFloatValues.empty());
    EXPECT_FALSE(global.LoadAnnualRecordMap(fields, f, "annual_sim", 5));
    EXPECT_FALSE(global.LoadLoadshapesTableRecord("T08-x", "/tmp/none", "c", f, true, true, 5));
    EXPECT_FALSE(global.LoadLoadshapesTableRecord("c", &shape, f, 5, true));
    EXPECT_FALSE(global.LoadLoadShapeTableRecordByCompressingStruct("c", &shape, f, "hourly_wtd", 5, true));
    EXPECT_GT(shape.m_iBlobLength, 0);  // the archive is built before the check
    EXPECT_FALSE(global.LoadLoadShapeTableRecordByCompressingStruct("c", &ld, f, "hourly_wtd", 5, true));
    EXPECT_FALSE(global.GetLoadShape("T08-x", &shape, f, "hourly_sim", 5));
    EXPECT_EQ(shape.m_dHourlyData, std::vector<double>(8760, 0.0));
    EXPECT_FALSE(global.getFieldTypes("annual_sim", names, f, 5));
    EXPECT_FALSE(global.GetFieldNamesTypes("annual_sim", n2, t2, f, 5));
    EXPECT_FALSE(global.GetFieldNames("annual_sim", names, f, 5));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(global.IsColumnOfTable("annual_sim", "ImpactID", f, 5));
    // A failed count is -1, which callers can tell from the 0 of an empty table. The text lookups
    // return "" instead.
    EXPECT_EQ(global.CountTableRows("annual_sim", f, 5), -1);
    EXPECT_EQ(global.GetTechIDFromImpactsTableByIndex(0, f, 5), "");
    EXPECT_EQ(global.GetFieldValFromTableByFieldNameAndIndex("techid", "annual_sim", 0, f, 5), "");
    EXPECT_EQ(global.GetFieldValFromTableByFieldNameAndKeyValue("techid", "annual_sim", "ImpactID", "T08-x", f, 5), "");
    EXPECT_EQ(global.GetFieldRowCountFromTableByKeyFieldAndKeyValue("annual_sim", "ImpactID", "T08-x", f, 5), -1);
    EXPECT_FALSE(global.DeleteRecord("annual_sim", "ImpactID", "T08-x", f, 5));
    // Covers all the calls above at once, as they share one log.
    EXPECT_EQ(log.Text(), "");

    // Only the empty impact ID is reported before the connection check.
    CLdShape unnamed;
    // With no impact ID the call stops before the archive is built, so the blob length stays 0,
    // while the named shape above got its archive although there was no store.
    EXPECT_FALSE(global.LoadLoadShapeTableRecordByCompressingStruct("c", &unnamed, f, "hourly_wtd", 2, true));
    EXPECT_NE(log.Text().find("Failed LoadLoadShapeTableRecordByCompressingStruct,structInputData."
                              "sImpactID Was Empty   \r\n"),
              std::string::npos);
    EXPECT_EQ(unnamed.m_iBlobLength, 0);
}

// CR and LF both count, whichever comes first: "a\nb\rc" is cut after "a", so later lines are lost
// and not joined on.
TEST(GlobalText, StripLineEndCutsAtTheFirstLineEnd) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"abc\r\n", "abc"}, {"a\nb\rc", "a"}, {"abc", "abc"}, {"\r\n", ""}};
    for (const auto& c : cases) EXPECT_EQ(CGlobal::StripLineEnd(c.in), c.out) << c.in;
}

// The function adds ".hourly.zip" to the name it is given. A missing file leaves size as it was,
// here -1, while a file that is too short sets size to 10 and still returns null, so the pointer
// and not the size tells success.
TEST(GlobalText, ReadWholeFileTakesFilesAboveTenBytes) {
    testing_support::TempDir dir("results-read");
    testing_support::WriteFile(dir / "ten.hourly.zip", "0123456789");
    testing_support::WriteFile(dir / "eleven.hourly.zip", "0123456789A");
    int64_t size = -1;
    EXPECT_EQ(ReadWholeFile(dir / "none", size), nullptr);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(ReadWholeFile(dir / "ten", size), nullptr);
    EXPECT_EQ(size, 10);
    // The caller owns the returned array, which unique_ptr<char[]> frees with delete[]. The text
    // is built from the reported size, so no closing zero byte is relied on.
    std::unique_ptr<char[]> bytes(ReadWholeFile(dir / "eleven", size));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes.get(), static_cast<size_t>(size)), "0123456789A");
}

TEST(TechJoinQueries, NamesAreIdentifiersAndValuesLiterals) {
    CTechJoinQueries queries;
    // "kwh`x" is used in both roles: as a column its backtick is doubled inside backticks, as a
    // value it stays as it is inside quotes. In the base case name the quote and the backslash are
    // each doubled. The WHERE part leaves out rows whose ImpCst1CA is 'na' or 0, because that
    // column is the divisor.
    EXPECT_EQ(queries.BuildRatioUpdateQuery("annual_sim", "UnitCalcType1CA", "Calc2-CA", "unit1val", "Bob's \\ base",
                                            "ImpCst1CA", "kwh`x", "ImpFld1A"),
              "UPDATE `annual_sim` JOIN `technologies` ON `annual_sim`.`techindex` = "
              "`technologies`.`id` SET `unit1val` = `kwh``x` / `ImpCst1CA` WHERE "
              "`UnitCalcType1CA` = 'Calc2-CA' AND `ImpCst1CA` != 'na' AND `ImpCst1CA` != 0 AND "
              "`basecase` = 'Bob''s \\\\ base' AND `ImpFld1A` = 'kwh`x'");
    // This query joins on the shared techid column, whereas the update above matches techindex
    // with id.
    EXPECT_EQ(queries.BuildCountJoinTechQuery("annual_wtd", "k", "v", "b"),
              "SELECT COUNT(*) FROM `annual_wtd` JOIN `technologies` USING (`techid`) WHERE `k` = "
              "'v' AND `basecase` = 'b'");
}
