/*
 * Stores load shapes as zip images and reads them back, from processor files as well as from
 * shapes held in memory. GetLoadShape reverses the storing: it fetches the image, opens the zip
 * and parses the text into header texts and 8760 hourly values. Damaged images are put straight
 * into the table to see how reading fails. The last test refuses inserts by trigger and checks
 * that a failed replacement leaves the old row and the source file in place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/results/tests/ResultsTestSupport.h"
#include "controller/results/tests/store/GlobalStoreSupport.h"
#include "platform/zip/Zip.h"
#include "platform/StringUtil.h"

using namespace results_store_test;
using results_test::ScopedCurrentDir;
using results_test::TestLog;
using testing_support::TempDir;

namespace {

// The processor's text: a one-field title line (24 texts), values in
// general notation.
std::string ProcessorText(const std::string& id, int values) {
    std::string text = "2008 Tresk Hourly Impacts\r\nTresk Impact ID," + id +
                       "\r\nLoadshape Type,Whole Building Normalized\r\n"
                       "Normalized Demand Savings (W/annual-kWh-savings),0,0\r\n"
                       "Calculation Type,Standard\r\nSimvra Base File,b.hrl,Simvra Measure "
                       "File,m.hrl\r\nDay Definition File,d.txt,Report Configuration File,r.txt\r\n"
                       "Reference Impact ID,na\r\nYear Basis,1991\r\nScale Basis,   1.0000\r\n";
    // The divisor makes small values that print in both notations: hour 1 is about 2.606e-08,
    // while from hour 3838 on the value exceeds 0.0001 and prints as a plain decimal.
    for (int h = 1; h <= values; ++h) text += plat::Format("%.15g\r\n", h / 38372180.0);
    return text;
}

// Writes an image through the store itself, past the checks of the Global loads, so that damaged
// ones can be placed too. The old row is removed first, which lets a test use an ID again.
void StoreBlob(const std::string& table, const std::string& id, const std::string& image) {
    FieldMap fields = {{"LoadshapeID", id}, {"comment", "test"}};
    Store().removeRecords({{"LoadshapeID", id}}, table);
    Store().addRecord(fields, table, const_cast<char*>(image.data()), static_cast<int64_t>(image.size()), false);
}

std::string StoredBlob(const std::string& table, const std::string& id) {
    char* buffer = nullptr;
    unsigned int length = 0;
    // Anything but exactly one row gives an empty string.
    if (Store().getSingleLoadShape(id, table, &buffer, length) != 1) return {};
    // The length is passed on because an image may contain zero bytes. The buffer belongs to the
    // caller, hence the delete[] after copying.
    std::string bytes(buffer, length);
    delete[] buffer;
    return bytes;
}

}  // namespace

TEST(LoadShapeStore, ProcessorZipFileComesBackThroughGetLoadShape) {
    TempDir dir("results-shape");
    const std::string id = "T08-Asm-CZ01-file";
    const std::string text = ProcessorText(id, 8760);
    ASSERT_TRUE(
        plat::WriteSingleEntryZip(dir / (id + ".hourly.zip"), id + ".hourly.csv", text, plat::kZipDefaultLevel));
    // Read now, because the load below deletes the file.
    const std::string zipBytes = testing_support::ReadFile(dir / (id + ".hourly.zip"));

    TestLog log;
    // The first flag lets the load replace a row, the second has the zip file deleted once it is
    // stored.
    ASSERT_TRUE(Global().LoadLoadshapesTableRecord(id, dir / id, "from the processor", log.File(), true, true, 2))
        << log.Text();
    EXPECT_EQ(StoredBlob("hourly_sim", id), zipBytes);                  // stored unchanged
    EXPECT_FALSE(std::filesystem::exists(dir / (id + ".hourly.zip")));  // stored, then deleted

    CLoadshapeData shape;
    ASSERT_TRUE(Global().GetLoadShape(id, &shape, log.File(), "hourly_sim", 2)) << log.Text();
    CZipAutoBuffer entry;
    LoadShapeInputData expected;
    // Parsing the same text directly gives the expected shape without zip or store, so a
    // difference below points to one of those two.
    ASSERT_TRUE(CGlobal::ParseBlob(text, static_cast<unsigned>(text.size()), &expected, nullptr, 0));
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(shape.structInputData.Text(n), expected.Text(n)) << n;
    EXPECT_EQ(shape.structInputData.sImpactID, id);
    // The title line has a single field, so the second title stays empty and the later texts must
    // not move up into its place.
    EXPECT_EQ(shape.structInputData.sTitle2, "");
    EXPECT_EQ(shape.m_dHourlyData, expected.dHourlyData);
    // Hour 8760 sits at index 8759.
    EXPECT_NEAR(shape.m_dHourlyData[8759], 8760 / 38372180.0, 1e-15);
}

TEST(LoadShapeStore, InMemoryFormsComeBackWithTheirTextsAndValues) {
    CLoadshapeData shape;
    shape.sImpactID = "T08-Gro-CZ03-wtd";
    for (int n = 1; n <= 25; ++n) shape.structInputData.Text(n) = plat::Format("text %d", n);
    shape.structInputData.sImpactID = shape.sImpactID;
    // A daily pattern with more digits than six decimals can hold: hour 23 is 0.0028395041.
    for (int h = 0; h < 8760; ++h) shape.structInputData.dHourlyData[h] = (h % 24) * 0.0001234567;
    TestLog log;
    ASSERT_TRUE(Global().LoadLoadShapeTableRecordByCompressingStruct("Created by Varnholt", &shape, log.File(),
                                                                     "hourly_wtd", 2, true))
        << log.Text();
    // The call leaves the length of the compressed image in the shape it was given.
    EXPECT_GT(shape.m_iBlobLength, 0);

    CLoadshapeData back;
    ASSERT_TRUE(Global().GetLoadShape(shape.sImpactID, &back, log.File(), "hourly_wtd", 2));
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(back.structInputData.Text(n), shape.structInputData.Text(n)) << n;
    // The tolerance is half a unit of the sixth decimal, enough for rounding to six places:
    // 0.0028395041 against 0.002840 differs by just under 5e-7.
    for (int h = 0; h < 8760; ++h) ASSERT_NEAR(back.m_dHourlyData[h], shape.structInputData.dHourlyData[h], 5e-7) << h;

    CLdShape ld;
    ld.sImpactID = "T08-Gro-CZ03-ld";
    ld.structInputData.sImpactID = ld.sImpactID;
    ld.structInputData.dHourlyData[42] = 0.5;
    ASSERT_TRUE(Global().LoadLoadShapeTableRecordByCompressingStruct("ld", &ld, log.File(), "hourly_wtd", 2, false));
    // Reads into the shape used before, so the old contents must be overwritten: hour 42 held
    // about 0.00222 and must now be 0.5.
    ASSERT_TRUE(Global().GetLoadShape(ld.sImpactID, &back, log.File(), "hourly_wtd", 2));
    EXPECT_EQ(back.m_dHourlyData[42], 0.5);

    // The object form stores the image a load shape holds, under its impact ID.
    CLoadshapeData holder;
    holder.sImpactID = "T08-object-form";
    std::string image;
    ASSERT_TRUE(plat::BuildSingleEntryZip("x.hourly.csv", ProcessorText("x", 8760), plat::kZipDefaultLevel, image));
    // The image is allocated with new[] and handed over in the shape. After the load m_pBlob is
    // null, so nothing is left here to free.
    holder.m_pBlob = new char[image.size()];
    std::copy(image.begin(), image.end(), holder.m_pBlob);
    holder.m_iBlobLength = static_cast<int>(image.size());
    ASSERT_TRUE(Global().LoadLoadshapesTableRecord("object", &holder, log.File(), 2, true));
    EXPECT_EQ(holder.m_pBlob, nullptr);
    // This form writes to LoadShapes, which is keyed by ImpactID, where the hourly tables use
    // LoadshapeID.
    EXPECT_EQ(Scalar("select length(LoadShape) from LoadShapes where ImpactID = 'T08-object-form'"),
              std::to_string(image.size()));
}

TEST(LoadShapeStore, BadBlobsFailGetLoadShapeWithTheirLine) {
    std::string shortShape, notZip = "this is no zip archive";
    ASSERT_TRUE(
        plat::BuildSingleEntryZip("s.hourly.csv", ProcessorText("s", 8000), plat::kZipDefaultLevel, shortShape));
    // Three ways for a stored image to fail: a sound zip with 760 values too few, bytes that are
    // no zip at all, and an image of 1048576 bytes that is refused for its length.
    StoreBlob("hourly_sim", "T08-bad-8000", shortShape);
    StoreBlob("hourly_sim", "T08-bad-nozip", notZip);
    StoreBlob("hourly_sim", "T08-bad-large", std::string(1048576, 'z'));
    const struct {
        const char* id;
        int level;
        const char* line;
    } cases[] = {
        {"T08-bad-8000", 2,
         "GetLoadShape Failed to get 8760 values for 8760 data, n =  8000 for impactID = "
         "T08-bad-8000 \r\n"},
        {"T08-bad-nozip", 2, "GetLoadShape Failed Zip.Open(mf) for impactID = T08-bad-nozip \r\n"},
        {"T08-bad-large", 2,
         "GetLoadShape Failed returned bad buffer length = 1048576 impactID =  T08-bad-large  \r\n"},
        {"T08-no-such-row", 3,
         "GetLoadShape Failed to get loadshape impactID =  T08-no-such-row with iNumRec = 0 \r\n"},
        {"T08-no-such-row", 2, nullptr},  // the row-count line needs a level above 2
    };
    for (const auto& c : cases) {
        CLoadshapeData shape;
        // Filled with 3.0 so that the zeros expected below prove that a failing call clears the
        // values, even when no row was found.
        shape.m_dHourlyData.assign(8760, 3.0);
        TestLog log;
        EXPECT_FALSE(Global().GetLoadShape(c.id, &shape, log.File(), "hourly_sim", c.level)) << c.id;
        EXPECT_EQ(shape.m_dHourlyData, std::vector<double>(8760, 0.0)) << c.id;
        // A case without a line expects an empty log, not just the absence of one message.
        if (c.line)
            EXPECT_NE(log.Text().find(c.line), std::string::npos) << c.id << ": " << log.Text();
        else
            EXPECT_EQ(log.Text(), "");
    }
}

TEST(LoadShapeStore, FileOfTenBytesOrFewerIsUnreadable) {
    TempDir dir("results-shape");
    TestLog log;
    // Ten bytes is the largest size still refused. The call fails although replacing is allowed.
    testing_support::WriteFile(dir / "ten.hourly.zip", "0123456789");
    EXPECT_FALSE(Global().LoadLoadshapesTableRecord("T08-ten", dir / "ten", "c", log.File(), true, true, 2));
    EXPECT_NE(log.Text().find("LoadLoadshapesTableRecord Failed to read zip file char data from "
                              "file " +
                              (dir / "ten") + "  \r\n"),
              std::string::npos);
    // Deletion was asked for, but a file that was not stored must stay.
    EXPECT_TRUE(std::filesystem::exists(dir / "ten.hourly.zip"));
    // A file that does not exist fails in the same way.
    EXPECT_FALSE(Global().LoadLoadshapesTableRecord("T08-none", dir / "none", "c", log.File(), true, true, 2));

    // One byte more is accepted although it is no zip: the load checks the size and stores the
    // bytes as they are. A bad image shows up only when GetLoadShape reads it.
    testing_support::WriteFile(dir / "eleven.hourly.zip", "0123456789A");
    EXPECT_TRUE(Global().LoadLoadshapesTableRecord("T08-eleven", dir / "eleven", "c", log.File(), true, false, 2));
    EXPECT_EQ(StoredBlob("hourly_sim", "T08-eleven"), "0123456789A");
}

TEST(FailingStore, InsertRefusedKeepsTheOldRowAndTheZipFile) {
    TempDir dir("results-shape");
    // The ID alone serves as a relative path below, so the current folder must be the temporary
    // one. Declared after dir, this object is destroyed first and the process leaves the folder
    // before dir goes.
    ScopedCurrentDir cwd(dir.Path());
    const std::string id = "T08-refused";
    // Each of the four tables gets an old row first, so that a lost one can be told from a kept
    // one.
    StoreBlob("hourly_sim", id, "old image bytes");
    StoreBlob("hourly_wtd", id, "old weighted bytes");
    Store().executeSQLStatement("REPLACE INTO annual_wtd (ImpactID, comment) VALUES ('" + id + "', 'old')");
    Store().executeSQLStatement("REPLACE INTO annual_sim (ImpactID, comment) VALUES ('" + id + "', 'old')");

    CLoadshapeData shape;
    shape.sImpactID = id;
    shape.structInputData.sImpactID = id;
    // Leaves the zip file for this ID in the current folder, where the first load below picks it
    // up.
    ASSERT_TRUE(shape.WriteStructBlobToCharPtr(shape.structInputData, nullptr, 0));
    TestLog log;
    {
        // The trigger lives only inside these braces, so it is gone before the next step.
        RefuseInserts refuse("hourly_sim");
        // Replacing deletes the old row and then inserts. When the insert is refused, the delete
        // has to be undone as well, and the zip file, now the only copy of the new shape, must not
        // be deleted.
        EXPECT_FALSE(Global().LoadLoadshapesTableRecord(id, id, "new", log.File(), true, true, 2));
    }
    EXPECT_NE(log.Text().find("LoadLoadShapesTableRecord exception from m_store->addRecord"), std::string::npos);
    EXPECT_NE(log.Text().find("insert refused by the test"), std::string::npos);
    EXPECT_EQ(StoredBlob("hourly_sim", id), "old image bytes");
    EXPECT_TRUE(std::filesystem::exists(dir / (id + ".hourly.zip")));

    {
        RefuseInserts refuse("hourly_wtd");
        // The same rule for a shape compressed from memory, which has no source file to keep.
        EXPECT_FALSE(
            Global().LoadLoadShapeTableRecordByCompressingStruct("new", &shape, log.File(), "hourly_wtd", 2, true));
    }
    EXPECT_EQ(StoredBlob("hourly_wtd", id), "old weighted bytes");

    CImpactsTableRecord record;
    // Only the map is filled, since this form of the load stores from it.
    record.m_RecordFieldsMap = {{"ImpactID", id}, {"comment", "new"}};
    {
        RefuseInserts refuse("annual_wtd");
        EXPECT_FALSE(Global().LoadImpactsTableRecord(id, &record, log.File(), "annual_wtd", 2));
    }
    EXPECT_EQ(Scalar("select comment from annual_wtd where ImpactID = '" + id + "'"), "old");

    // The load passes over the first line, so any text will do there.
    testing_support::WriteFile(dir / "refused.annual.csv", "skipped\r\n" + AnnualLine(id, "new") + "\r\n");
    {
        RefuseInserts refuse("annual_sim");
        // Overwriting is allowed here, so the load gets as far as the refused insert; the old
        // comment shows that the row came through.
        EXPECT_FALSE(Global().LoadImpactsTableRecord(dir / "refused.annual.csv", id, log.File(), true, 2));
    }
    EXPECT_EQ(Scalar("select comment from annual_sim where ImpactID = '" + id + "'"), "old");

    // With the store willing again, the same call stores and then deletes.
    EXPECT_TRUE(Global().LoadLoadshapesTableRecord(id, id, "new", log.File(), true, true, 2));
    EXPECT_FALSE(std::filesystem::exists(dir / (id + ".hourly.zip")));
}
