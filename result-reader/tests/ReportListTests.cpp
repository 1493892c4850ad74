/*
 * Checks how report lists and key objects load from text files and how they answer lookups
 * afterwards. Each test writes a file with ReportListText or KeyObjectText into the fixture's
 * folder, loads it through app, then compares return codes, lookups and recorded messages. Loading
 * comes first because lookups read what app kept from it. Every test gets a new fixture with its
 * own folder, app and cleared messages, so tests can run in any order.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include "ReaderFixture.h"

namespace ostrel::testing {
namespace {

using resultfiles::KeyObjectText;
using resultfiles::ListEntry;
using resultfiles::ReportListText;

// id, report, spare, record type, position, value type, items, length, layout,
// unused, second key, item name length, item name position, spare, first key
ListEntry Entry(int id, int items, int length, int firstKey = 0) {
    // The report number is the id without its last three digits, so 1001002 belongs to report
    // 1001.
    return {id, {id / 1000, 0, 10, 1, 1, items, length, 1, 0, 0, 0, 0, 0, firstKey}};
}

class ReportListTest : public ReaderTest {};

TEST_F(ReportListTest, ListsLoadWithTheirQueriesAndRunsOfOneReport) {
    // With no list loaded yet, an empty folder is refused instead of falling back to the current
    // directory.
    EXPECT_EQ(app.LoadNHRList(""), -12);
    // Report 1001 split by report 1002: its second run is found from its first.
    Write("NHRList.txt", ReportListText({Entry(1001001, 1, 1), Entry(1002001, 2, 1), Entry(1001002, 3, 8, 2001),
                                         Entry(2005001, 4, 1), Entry(3009001, 5, 1)}));
    ASSERT_EQ(app.LoadNHRList(folder.c_str()), 0);
    // key2 starts at -5 so that the 0 expected below proves it was written.
    int items = 0, total = 0, type = 0, key1 = 0, key2 = -5;
    EXPECT_EQ(app.GetNumItemsLengthTypeAndKeyIDs(1001002, &items, &total, &type, &key1, &key2), 1);
    EXPECT_EQ(items, 3);
    // The total is items times length, here 3 * 8.
    EXPECT_EQ(total, 24);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(key1, 2001);
    EXPECT_EQ(key2, 0);
    for (int id : {1001001, 1002001, 2005001, 3009001}) EXPECT_NE(app.reportList.list.Find(id), nullptr) << id;
    items = -1;
    // An unknown id returns 0 and leaves the outputs alone, so items keeps its -1.
    EXPECT_EQ(app.GetNumItemsLengthTypeAndKeyIDs(1001003, &items, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(items, -1);
    EXPECT_EQ(app.reportList.list.Find(4001001), nullptr);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ReportListTest, AListWithoutItsClosingIdIsReportedAndNotLoaded) {
    Write("NHRList.txt", ReportListText({Entry(1001001, 1, 1)}, false));
    EXPECT_EQ(app.LoadNHRList(folder.c_str()), -13);
    auto shown = testing_support::Messages().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Unexpected Error Reading NHRList File: " + folder + "NHRList.txt");
    EXPECT_EQ(shown[0].caption, "Ostrel.dll: ReadNHRListFile()");
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONERROR);
    // The entry read before the missing end does not count as loaded.
    EXPECT_EQ(app.reportList.list.m_nLoaded, 0);

    // Not loaded and no file: the folder's list is missing.
    COstrelApp fresh;
    EXPECT_EQ(fresh.LoadNHRList((dir / "none/").c_str()), -13);
}

TEST_F(ReportListTest, TheListIsReadAgainOnlyWhenItsTimeOrSizeChanged) {
    std::string path = folder + "NHRList.txt";
    Write("NHRList.txt", ReportListText({Entry(1001001, 1, 1)}));
    ASSERT_EQ(app.LoadNHRList(folder.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    // Same size, same modification time: the old answers stay.
    Write("NHRList.txt", ReportListText({Entry(1001002, 1, 1)}));
    // The rewrite changed the modification time, so the saved one is put back. Both ids have seven
    // digits, which keeps the size equal too.
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(app.LoadNHRList(folder.c_str()), 0);
    EXPECT_NE(app.reportList.list.Find(1001001), nullptr);

    // Touched: read again.
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(app.LoadNHRList(folder.c_str()), 0);
    EXPECT_EQ(app.reportList.list.Find(1001001), nullptr);
    EXPECT_NE(app.reportList.list.Find(1001002), nullptr);

    // Once loaded, an empty folder means the current directory's list.
    EXPECT_EQ(app.LoadNHRList(""), 0);
    EXPECT_EQ(app.LoadNHRList(nullptr), 0);
}

TEST_F(ReportListTest, KeyObjectsWithTheirComponents) {
    Write("proj.NHK", KeyObjectText({{2001, "Zone 1", {{"LIGHTS", 3}, {"FAN", 4}, {"Plugs", 3}}},
                                     {2002, "Other", {}},
                                     {2001, "second", {{"X", 3}}}}));
    ASSERT_EQ(app.LoadNHK(base.c_str()), 0);
    // Of two blocks with id 2001 the first is found, and its name is held in lower case.
    EXPECT_EQ(app.keyObjects.Find(2001)->m_strName, "zone 1");
    EXPECT_EQ(app.keyObjects.CountComponents(2001, -1), 3);
    // Type -1 counts all components; type 3 matches only LIGHTS and Plugs. An object without
    // components gives 0, an unknown one -1.
    EXPECT_EQ(app.keyObjects.CountComponents(2001, 3), 2);
    EXPECT_EQ(app.keyObjects.CountComponents(2002, -1), 0);
    EXPECT_EQ(app.keyObjects.CountComponents(2999, -1), -1);

    char name[16] = "untouched";
    int type = 0;
    struct Case {
        int componentType, n, size, result;
        const char* copied;
    } cases[] = {{-1, 0, 5, 4, "LIGH"}, {-1, 0, 7, 6, "LIGHTS"}, {3, 1, 16, 5, "Plugs"}, {-1, 0, 0, 0, "Plugs"}};
    // The size includes the terminator, so 5 leaves room for "LIGH". The index counts from zero
    // among components of the wanted type, making Plugs number 1 of type 3. Size 0 writes nothing,
    // so the last case still sees the previous name and must stay after it.
    for (const Case& c : cases) {
        EXPECT_EQ(app.GetComponentName(2001, c.componentType, c.n, name, c.size, &type), c.result);
        EXPECT_STREQ(name, c.copied);
    }
    EXPECT_EQ(type, 3);
    std::string before = name;
    // FAN is the only component of type 4, so index 1 is past the end.
    EXPECT_EQ(app.GetComponentName(2001, 4, 1, name, 16, nullptr), -2);
    EXPECT_EQ(app.GetComponentName(2999, -1, 0, name, 16, nullptr), -1);
    EXPECT_EQ(before, name);
}

TEST_F(ReportListTest, KeyObjectFilesThatCannotBeRead) {
    EXPECT_EQ(app.LoadNHK(base.c_str()), -1);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"numeric", KeyObjectText({{2001, "a", {{"B", 1}}}}, "12")},
        {"unended", KeyObjectText({{2001, "a", {{"B", 1}}}}, "")},
    };
    for (const Case& c : cases) {
        // Cleared per case, since exactly one message is expected each time.
        testing_support::Messages().Clear();
        Write("proj.NHK", c.text);
        EXPECT_EQ(app.LoadNHK(base.c_str()), -2) << c.name;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Unexpected Error Reading NHK File: " + base + ".NHK"})
            << c.name;
    }
    // The blocks read before the failure stay.
    EXPECT_EQ(app.keyObjects.CountComponents(2001, -1), 1);
}

}  // namespace
}  // namespace ostrel::testing
