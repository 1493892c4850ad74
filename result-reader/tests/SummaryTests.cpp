#include <cstring>

#include "ReaderFixture.h"

namespace ostrel::testing {
namespace {

using resultfiles::ListEntry;
using resultfiles::SummaryFile;

std::int32_t R(float v) { return SummaryFile::RealWord(v); }
std::int32_t T(const char* four) { return SummaryFile::TextWord(four); }

// id: report, spare, record type, position, value type, items, length, layout,
// unused, second key, item name length, item name position, spare, first key
const std::vector<ListEntry> kList = {
    {1001001, {1001, 0, 10, 1, 1, 3, 1, 1, 0, 0, 0, 0, 0, 2001}},  // three reals of a key object
    {1001002, {1001, 0, 11, 1, 0, 1, 1, 0, 0, 5, 2, 2, 0, 0}},     // an integer per item name
    {1001003, {1001, 0, 12, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2001}},  // one real of a key object
    {1001004, {1001, 0, 11, 1, 0, 1, 1, 0, 0, 5, 2, 2, 0, 2001}},  // both names required
    {1002001, {1002, 0, 10, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0}},     // a text of two words
    {2001001, {2001, 0, 10, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},     // in the missing ".srp"
};

// Report 1001 of ZONE A first as a design-day instance (uid 1) and then a
// normal one (2); ZONE B (3); ZONE C only for a design day (5); report 1002 (4).
std::string Summary() {
    SummaryFile f("2.3.1");
    f.Header(1, 1001).Header(2, 1001).Header(3, 1001).Header(4, 1002).Header(5, 1001);
    f.Title(1, "ZONE A", true).Data(1, 10, {R(9), R(9), R(9)}).Data(1, 11, {7, T("LIGH"), T("TS")}).End(1);
    f.Title(2, "ZONE A").Data(2, 10, {R(1.5f), R(2.5f), R(3.5f)}).Data(2, 12, {R(2.25f)}).Separator(2);
    f.Data(2, 11, {42, T("ligh"), T("ts")}).Data(2, 11, {43, T("FANS"), T("")}).End(2);
    f.Title(3, "ZONE B").Data(3, 10, {R(4), R(5), R(6)}).End(3);
    f.Title(4, "BUILDING").Data(4, 10, {T("ABCD"), T("EFGH")}).End(4);
    f.Title(5, "ZONE C", true).Data(5, 12, {R(8.5f)}).End(5);
    return f.Bytes();
}

class SummaryTest : public ReaderTest {
protected:
    SummaryTest() {
        Write("NHRList.txt", resultfiles::ReportListText(kList));
        Write("proj.lrp", Summary());
    }
    int Single(int id, int count, const char* key, const char* item) {
        values.assign(8, 1.0f);
        return app.GetSingleResult(folder.c_str(), base.c_str(), id, values.data(), count, key, item);
    }
    static ResultRequestEntry Request(int id, const char* key, const char* item) {
        ResultRequestEntry e{};
        e.resultId = id;
        e.status = 99;
        std::strncpy(e.keyName, key, sizeof e.keyName);
        std::strncpy(e.itemName, item, sizeof e.itemName);
        return e;
    }
    std::vector<float> values;
};

TEST_F(SummaryTest, ValuesOfEachTypeAndLayout) {
    // Reals of one record; the design-day instance of ZONE A is passed over.
    EXPECT_EQ(Single(1001001, 5, "ZONE A", nullptr), 3);
    EXPECT_EQ(values, (std::vector<float>{1.5f, 2.5f, 3.5f, -99999, -99999, 1, 1, 1}));
    EXPECT_EQ(Single(1001001, 2, "ZONE B", nullptr), 2);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[1], 5);
    EXPECT_EQ(values[2], 1);  // beyond the buffer count

    // One integer per record, picked by item name regardless of case.
    EXPECT_EQ(Single(1001002, 1, "", "Lights"), 1);
    EXPECT_EQ(values[0], 42);
    EXPECT_EQ(Single(1001002, 1, "", "FANS"), 1);
    EXPECT_EQ(values[0], 43);
    EXPECT_EQ(Single(1001002, 1, "", "PUMPS"), 1);
    EXPECT_EQ(values[0], -99999);  // the instance holds no such item

    // Text: copied as characters, never beyond the caller's buffer.
    EXPECT_EQ(Single(1002001, 2, nullptr, nullptr), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(values.data()), 8), "ABCDEFGH");
    EXPECT_EQ(Single(1002001, 1, nullptr, nullptr), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(values.data()), 4), "ABCD");
    EXPECT_EQ(values[1], 1);

    // Only a design-day instance: the single read finds nothing and gives zeros.
    EXPECT_EQ(Single(1001003, 1, "ZONE C", nullptr), 1);
    EXPECT_EQ(values[0], 0);
}

TEST_F(SummaryTest, EveryNegativeCode) {
    EXPECT_EQ(Single(1001001, 3, "", nullptr), kKeyNameRequired);
    EXPECT_EQ(Single(1001002, 1, "ZONE A", ""), kItemNameRequired);
    EXPECT_EQ(Single(1001004, 1, "", nullptr), kItemNameRequired);  // wins over the missing key name
    EXPECT_EQ(values[0], -99999);
    EXPECT_EQ(Single(1001999, 1, nullptr, nullptr), kResultIdUnknown);
    EXPECT_EQ(Single(2001001, 1, nullptr, nullptr), kResultFileMissing);
    EXPECT_EQ(app.GetSingleResult(folder.c_str(), "", 1001001, nullptr, 0, "ZONE A", nullptr), kEmptyBaseName);
    EXPECT_EQ(app.GetSingleResult(folder.c_str(), base.c_str(), 1001001, nullptr, 0, "ZONE A", nullptr),
              kNoValueBuffer);
    float v[2];
    EXPECT_EQ(app.GetMultipleResult(folder.c_str(), base.c_str(), 9, v, 2, 0, nullptr), kBadFileType);
    ResultRequestEntry mixed[] = {Request(1001001, "ZONE A", ""), Request(1001003, "ZONE A", "")};
    EXPECT_EQ(app.GetMultipleResult(folder.c_str(), base.c_str(), 0, v, 2, 2, mixed), kItemCountsDiffer);
    EXPECT_EQ(mixed[1].status, 0);

    COstrelApp noList;
    EXPECT_EQ(noList.GetSingleResult("", base.c_str(), 1001001, v, 1, "ZONE A", nullptr), -12);
    Write("cut/NHRList.txt", "1001001 1 2");
    EXPECT_EQ(noList.GetSingleResult((dir / "cut/").c_str(), base.c_str(), 1001001, v, 1, "ZONE A", nullptr), -13);

    // A cut record, or a trailing length that differs: unreadable, and no slot keeps it.
    std::string whole = Summary();
    std::string unequal = whole;
    unequal[unequal.size() - 1] = 9;
    for (const std::string& bad : {whole.substr(0, whole.size() - 6), unequal}) {
        Write("proj.lrp", bad);
        EXPECT_EQ(Single(1001001, 3, "ZONE A", nullptr), kFileUnreadable);
        for (const CNhrFile& slot : app.summaryCache.slots) EXPECT_TRUE(slot.path.empty());
    }
}

TEST_F(SummaryTest, MultipleRequestsReplaceDesignDayInstances) {
    ResultRequestEntry entries[] = {Request(1001003, "ZONE C", ""), Request(1001999, "", ""),
                                    Request(1001003, "ZONE A", ""), Request(1001002, "", "fans")};
    float v[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(app.GetMultipleResult(folder.c_str(), base.c_str(), 0, v, 5, 4, entries), 3);
    EXPECT_EQ(entries[1].status, kResultIdUnknown);
    EXPECT_EQ(entries[0].status, 0);
    EXPECT_EQ(v[0], 8.5f);   // only a design-day instance: taken
    EXPECT_EQ(v[1], 2.25f);  // the design-day instance replaced by the normal one
    EXPECT_EQ(v[2], 43);
    EXPECT_EQ(v[3], -99999);
    std::string listing = testing_support::ReadFile(dir / "FindUniqueID_Mult Dbg.txt");
    EXPECT_EQ(listing.rfind("   UID Cod  PrimID / Title\r\n ---------------------------\r\n     1   41001\r\n", 0), 0u)
        << listing.substr(0, 120);
}

TEST_F(SummaryTest, VersionText) {
    char text[16];
    EXPECT_EQ(app.GetResultFileVersion((base + ".lrp").c_str(), text, sizeof text), 5);
    EXPECT_STREQ(text, "2.3.1");
    EXPECT_EQ(app.GetResultFileVersion((base + ".lrp").c_str(), text, 3), 2);
    EXPECT_STREQ(text, "2.");
    EXPECT_EQ(app.GetResultFileVersion((base + ".lin").c_str(), text, sizeof text), 0);
    Write("short.srp", SummaryFile().Header(1, 1).Bytes());
    EXPECT_EQ(app.GetResultFileVersion((dir / "short.srp").c_str(), text, sizeof text), 0);
}

TEST_F(SummaryTest, TheCacheReloadsChangedFilesAndReusesTheOldestSlot) {
    std::string path = base + ".lrp";
    ASSERT_NE(LoadSummaryReportFile(app.settings, app.summaryCache, path), nullptr);
    ASSERT_NE(LoadSummaryReportFile(app.settings, app.summaryCache, path), nullptr);
    EXPECT_EQ(app.summaryCache.loads, 1u);

    // Rewritten within the same second with another size: read again.
    Write("proj.lrp",
          SummaryFile("9.9").Header(1, 1001).Title(1, "ZONE A").Data(1, 10, {R(7), R(8), R(9)}).End(1).Bytes());
    EXPECT_EQ(Single(1001001, 3, "ZONE A", nullptr), 3);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(app.summaryCache.loads, 2u);

    CNhrFile* first = LoadSummaryReportFile(app.settings, app.summaryCache, path);
    for (int i = 0; i < 10; ++i) {
        std::string other = dir / ("other" + std::to_string(i) + ".erp");
        testing_support::WriteFile(other, Summary());
        ASSERT_NE(LoadSummaryReportFile(app.settings, app.summaryCache, other), nullptr);
    }
    EXPECT_EQ(first->path, dir / "other9.erp");
    EXPECT_EQ(app.summaryCache.slots[1].path, dir / "other0.erp");
}

}  // namespace
}  // namespace ostrel::testing
