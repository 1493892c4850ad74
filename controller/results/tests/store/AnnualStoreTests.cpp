/*
 * Runs annual results through the real store and reads them back: from a processor file, from a
 * filled record and from a plain field map. The tests share one database, so each uses its own
 * impact IDs and counts rows by ID. They pin down when a second load replaces a row, and that a
 * row is found once and never twice. The last test wraps an annual load and a load-shape load in
 * one unit, where EndImpactUnit settles the fate of both.
 */
#include <gtest/gtest.h>

#include "controller/results/tests/ResultsTestSupport.h"
#include "controller/results/tests/store/GlobalStoreSupport.h"
#include "platform/StringUtil.h"
#include "platform/zip/Zip.h"

using namespace results_store_test;
using results_test::TestLog;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// An annual results file as the processor leaves it: a first line that the
// load skips, then the impact's line; CR LF.
std::string AnnualFile(const std::string& dir, const std::string& name, const std::string& id, double offset) {
    // The skipped first line is a complete row with another ImpactID, so a load that failed to
    // skip it would leave a row that can be looked up.
    const std::string path = dir + "/" + name;
    WriteFile(path, AnnualLine("T08-first-line", "skip") + "\r\n" + AnnualLine(id, "v", offset) + "\r\n");
    return path;
}

// Reads one column of one annual_sim row as text, with no log.
std::string Field(const std::string& id, const std::string& column) {
    return Global().GetFieldValFromTableByFieldNameAndKeyValue(column, "annual_sim", "ImpactID", id, nullptr, 0);
}

}  // namespace

TEST(AnnualLoad, ProcessorFileLoadsAndReadsBackFieldByField) {
    TempDir dir("results-annual");
    const std::string id = "T08-OfL-CZ12-load";
    TestLog log;
    ASSERT_TRUE(
        Global().LoadImpactsTableRecord(AnnualFile(dir.Path(), "a.annual.csv", id, 0), id, log.File(), false, 2))
        << log.Text();
    // No row under the first line's ID shows that the load passed over that line.
    EXPECT_EQ(Global().GetFieldRowCountFromTableByKeyFieldAndKeyValue("annual_sim", "ImpactID", "T08-first-line",
                                                                      nullptr, 0),
              0);

    CAnnualRecord record(AnnualTypes(), AnnualNames());
    // Pins the width of annual_sim: the text and numeric columns together must come to 330, so a
    // change to the table has to be matched here.
    ASSERT_EQ(record.m_nStringFieldCount + record.m_nFloatFieldCount, 330);
    ASSERT_TRUE(Global().GetAnnualRecord(id, &record, log.File(), "annual_sim", 2)) << log.Text();
    ASSERT_EQ(record.m_vecStringValues.size(), static_cast<size_t>(record.m_nStringFieldCount));
    ASSERT_EQ(record.m_vecFloatValues.size(), static_cast<size_t>(record.m_nFloatFieldCount));
    // Field by field against the line that was loaded.
    const std::vector<std::string> expected = plat::Split(AnnualLine(id, "v"), ',');
    // The record holds texts and numbers in separate arrays while the line mixes them in column
    // order. Each counter therefore moves only when its own kind of field comes up; kind 1 marks a
    // numeric one.
    size_t text = 0, number = 0;
    for (size_t i = 0; i < AnnualNames().size(); ++i) {
        if (record.m_vecFieldKinds[i] == 1)
            EXPECT_DOUBLE_EQ(record.m_vecFloatValues[number++], plat::Atof(expected[i])) << AnnualNames()[i];
        else
            EXPECT_EQ(record.m_vecStringValues[text++], expected[i]) << AnnualNames()[i];
    }
    // ConvertToMap returns an empty map on failure, and at() would then throw, so this also checks
    // that the conversion worked.
    EXPECT_EQ(record.ConvertToMap(log.File(), 2).at("ImpactID"), id);

    // The impacts reader takes its types from annual_sim, whatever it reads.
    CImpactsTableRecord impacts;
    ASSERT_TRUE(Global().GetImpactsTableRecord(id, &impacts, log.File(), "annual_sim", 2, true));
    EXPECT_EQ(impacts.m_saFieldNames, AnnualNames());
    EXPECT_EQ(impacts.m_aFloatValues, record.m_vecFloatValues);
    EXPECT_EQ(impacts.m_saStringValues, record.m_vecStringValues);
}

TEST(AnnualLoad, OverwriteSettingDecidesWhetherASecondLoadReplaces) {
    TempDir dir("results-annual");
    const std::string id = "T08-OfL-CZ12-again";
    // The last column must be one of those to which AnnualLine adds its offset, or the difference
    // of 100 below would not appear.
    const std::string column = AnnualNames().back();
    ASSERT_TRUE(Global().LoadImpactsTableRecord(AnnualFile(dir.Path(), "1.csv", id, 0), id, nullptr, false, 2));
    const std::string first = Field(id, column);

    TestLog log;
    // With the overwrite setting false, an ID already stored makes the load fail, and the first
    // value stays.
    EXPECT_FALSE(Global().LoadImpactsTableRecord(AnnualFile(dir.Path(), "2.csv", id, 100), id, log.File(), false, 2));
    EXPECT_NE(log.Text().find("LoadImpactsTableRecord Failed to load "), std::string::npos);
    EXPECT_EQ(Field(id, column), first);

    // With the setting true the row is replaced, not added to: the value rises by the offset of
    // 100 and the count stays at 1.
    EXPECT_TRUE(Global().LoadImpactsTableRecord(AnnualFile(dir.Path(), "3.csv", id, 100), id, nullptr, true, 2));
    EXPECT_DOUBLE_EQ(plat::Atof(Field(id, column)), plat::Atof(first) + 100);
    EXPECT_EQ(Global().GetFieldRowCountFromTableByKeyFieldAndKeyValue("annual_sim", "ImpactID", id, nullptr, 0), 1);
}

TEST(AnnualLoad, PlainPathWithQuoteAndBackslashNamesItsOwnFile) {
    TempDir dir("results-annual");
    const std::string folder = dir / "O'Brien's \\ results";
    const std::string id = "T08-quoted-path";
    // On disk the name is x\'y.annual.csv, inside a folder that has quotes and a backslash of its
    // own. These characters are special in SQL text, and the path must still lead to this very
    // file.
    const std::string path = AnnualFile(folder, "x\\'y.annual.csv", id, 0);
    TestLog log;
    EXPECT_TRUE(Global().LoadImpactsTableRecord(path, id, log.File(), true, 2)) << log.Text();
    EXPECT_EQ(Field(id, "ImpactID"), id);
}

TEST(AnnualRecords, RecordFormAndFieldMapReplaceTheImpactsRow) {
    const std::string id = "T08-weighted-record";
    CImpactsTableRecord record(AnnualTypes(), AnnualNames());
    const std::vector<std::string> values = plat::Split(AnnualLine(id, "w"), ',');
    // Sorts the line's values into the two arrays by the same type rule that the map writer
    // follows. Column order has to be kept within each array; datetime and int columns go with the
    // strings.
    for (size_t i = 0; i < values.size(); ++i) {
        if (IsNumericFieldType(AnnualTypes()[i]))
            record.m_aFloatValues.push_back(plat::Atof(values[i]));
        else
            record.m_saStringValues.push_back(values[i]);
    }
    // The load below stores what the fields map holds, so the arrays must be written into it
    // first. That is also why changing only the map's comment is enough to change the stored row.
    ASSERT_TRUE(record.WriteFloatsAndStringsIntoRecordFieldsMap(nullptr, 0));
    TestLog log;
    ASSERT_TRUE(Global().LoadImpactsTableRecord(id, &record, log.File(), "annual_wtd", 2)) << log.Text();
    record.m_RecordFieldsMap["comment"] = "second";
    ASSERT_TRUE(Global().LoadImpactsTableRecord(id, &record, log.File(), "annual_wtd", 2));
    // Two loads under one ID leave one row, and it carries the second comment.
    EXPECT_EQ(Scalar("select count(*) from annual_wtd where ImpactID = '" + id + "'"), "1");
    EXPECT_EQ(Scalar("select comment from annual_wtd where ImpactID = '" + id + "'"), "second");

    CImpactsTableRecord back;
    ASSERT_TRUE(Global().GetImpactsTableRecord(id, &back, log.File(), "annual_wtd", 2, true));
    // The numeric texts end in .25, which binary floating point holds exactly, so the values can
    // be compared without a tolerance.
    EXPECT_EQ(back.m_aFloatValues, record.m_aFloatValues);

    // The map names its own row through ImpactID and may leave out the other columns. Loading it
    // again replaces the row.
    std::map<std::string, std::string> fields = {{"ImpactID", id + "-map"}, {"comment", "one"}};
    EXPECT_TRUE(Global().LoadAnnualRecordMap(fields, log.File(), "annual_wtd", 2));
    fields["comment"] = "two";
    EXPECT_TRUE(Global().LoadAnnualRecordMap(fields, log.File(), "annual_wtd", 2));
    EXPECT_EQ(Scalar("select comment from annual_wtd where ImpactID = '" + id + "-map'"), "two");
}

// An impact unit: the annual row and the load shapes are stored together or
// not at all, whichever way the inner loads would commit on their own.
TEST(ImpactUnit, StoresTheRowAndTheShapesTogetherOrNothing) {
    TempDir dir("results-unit");
    struct Case {
        const char* name;
        bool replace;     // the loads' own delete-then-insert transactions
        bool shapeIsZip;  // else a zip file cut short
        bool commit;
    } cases[] = {
        {"both loads stored, committed", false, true, true},
        {"with replace, committed", true, true, true},
        {"a short zip: rolled back", false, false, false},
        {"with replace, rolled back after both loads", true, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ID for each case keeps the counts at 0 or 1 whatever the earlier cases stored.
        const std::string id = "T08-unit-" + std::to_string(++n);
        const std::string annual = AnnualFile(dir.Path(), id + ".annual.csv", id, 0);
        // The cut file has the four signature bytes and little else: 8 bytes, too few for the
        // shape load to accept.
        if (c.shapeIsZip)
            ASSERT_TRUE(plat::WriteSingleEntryZip(dir / (id + ".hourly.zip"), id + ".hourly.csv", "x\r\n",
                                                  plat::kZipDefaultLevel));
        else
            WriteFile(dir / (id + ".hourly.zip"), "PK\3\4 cut");
        TestLog log;
        // The unit must be opened before both loads. From here on their own commits are held back
        // until EndImpactUnit.
        ASSERT_TRUE(Global().BeginImpactUnit(id, log.File(), 2));
        const bool rowLoaded = Global().LoadImpactsTableRecord(annual, id, log.File(), c.replace, 2);
        // The path is given without an ending; the load finds the .hourly.zip file by itself.
        const bool shapeLoaded = Global().LoadLoadshapesTableRecord(id, dir / id, "unit", log.File(), c.replace, false,
                                                                    2);
        // The row loads in every case, even those rolled back, so a count of 0 below comes from
        // the rollback and not from a failed load.
        EXPECT_TRUE(rowLoaded) << log.Text();
        EXPECT_EQ(shapeLoaded, c.shapeIsZip) << log.Text();
        // EndImpactUnit returns true for the commits and false for the rollbacks, so false here is
        // the expected answer and not a sign of trouble.
        EXPECT_EQ(Global().EndImpactUnit(c.commit, id, log.File(), 2), c.commit) << log.Text();
        const std::string stored = c.commit ? "1" : "0";
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM annual_sim WHERE ImpactID = '" + id + "'"), stored);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM hourly_sim WHERE loadshapeid = '" + id + "'"), stored);
    }
    // Outside a unit each load commits on its own again.
    const std::string id = "T08-unit-after";
    TestLog log;
    ASSERT_TRUE(Global().LoadImpactsTableRecord(AnnualFile(dir.Path(), "after.csv", id, 0), id, log.File(), true, 2));
    // With no unit open there is nothing to roll back: the call returns false and the row, already
    // committed by its own load, stays.
    EXPECT_FALSE(Global().EndImpactUnit(false, id, log.File(), 2));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM annual_sim WHERE ImpactID = '" + id + "'"), "1");
}
