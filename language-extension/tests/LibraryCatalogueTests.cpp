/*
 * Checks the library catalogue end to end: small library files are written to a temporary folder,
 * loaded with VexlLib_InitLibraryData, and the query answers, the cache file and the compiler's
 * table are compared with exact values. The Libraries fixture builds that folder and binds the
 * extension, so a test constructs one before its first catalogue call. Loaded entries and recorded
 * messages outlive the call that made them, so the order of steps within a test matters. The later
 * tests carry the loaded entries on into the table copy, the link records and the check for
 * required components.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "common/InputTextFile.h"
#include "language-extension/Tolvane.h"
#include "language-extension/tests/Bytes.h"
#include "language-extension/tests/Compiler.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Key file and libraries share one fixed time, so a file differs in time from what the cache
// recorded only where a test changes it.
constexpr std::time_t kTime = 1700000000;

// "$LIBRARY-ENTRY ", the name in 32 columns, the command in 16, the category.
std::string Entry(const std::string& name, const std::string& command, const std::string& category = "") {
    // The prefix is 15 characters, so counted from 0 the name fills columns 15 to 46, the command
    // starts at 47 and a category at 63. Without a category the line ends right after the command,
    // unpadded.
    std::string line = "$LIBRARY-ENTRY " + name;
    line.resize(15 + 32, ' ');
    line += command;
    if (!category.empty()) {
        line.resize(15 + 32 + 16, ' ');
        line += category;
    }
    return line + "\n";
}

const std::string kWalls = "$LIBRARY-NAME Walls\n$UNITS ENGLISH\n" + Entry("Brick Wall", "EXTERIOR-WALL", "Masonry") +
                           "$Heavy\n$Two leaves\n   X = 1\n   ..\n" + Entry("Stud Wall", "EXTERIOR-WALL") +
                           "   X = 2\n   ..\n";
const std::string kGlass = "$LIBRARY-NAME Glass\n$UNITS METRIC\n" + Entry("Clear", "WINDOW", "Masonry") + "   ..\n";

// Members are initialized in declaration order before the constructor body runs: the compiler is
// loaded first, and engine is built from dir, so dir must stay above it.
struct Libraries {
    Libraries() {
        WriteFile(dir / "Tolvane.INI", "");
        SetLibraries({"walls.lib", "glass.lib"});
        Write("walls.lib", kWalls);
        Write("glass.lib", kGlass);
        // The key file is copied so that a test can change its time without touching the one the
        // compiler loaded.
        WriteFile(engine + "/vexl.bin", ReadFile(compiler.keyFile));
        plat::SetFileModTime(engine + "/vexl.bin", kTime);
        // Binding comes last, when the files are in place. The ASSERT macros cannot be used in a
        // constructor, so a failure is thrown and ends the test.
        if (!Tolvane_Init(dir / "Tolvane.INI")) throw std::runtime_error("not bound");
    }
    // Keys are numbered from 1: the two default names become Lib1=walls.lib and Lib2=glass.lib. An
    // empty name still writes its key but no value, which is how a test makes a gap in the list.
    void SetLibraries(const std::vector<std::string>& names) {
        std::string ini = "[paths]\nsimvraPath=" + engine +
                          "\n[files]\nvexlkeyfile=vexl.bin\nvexllibbinfile=VexlLib.bin\n"
                          "[libraries]\n";
        for (size_t i = 0; i < names.size(); ++i) ini += plat::Format("Lib%zu=%s\n", i + 1, names[i].c_str());
        WriteFile(dir / "VexlLib.INI", ini);
    }
    // The time is set after the write, because writing stamps the file with the current time.
    void Write(const std::string& name, const std::string& text, std::time_t time = kTime) {
        WriteFile(engine + "/" + name, text);
        plat::SetFileModTime(engine + "/" + name, time);
    }
    std::string Cache() const { return engine + "/VexlLib.bin"; }
    // Both indexes count from 0. A missing library or entry gives "", so a comparison fails
    // instead of reading beyond the array.
    static std::string EntryName(int library, int entry) {
        CVexlLibrary* l = nullptr;
        if (!VexlLib_GetLibrary(&l, library, 0) || entry >= l->m_entries.GetSize()) return "";
        return l->m_entries.GetAt(entry)->m_strName;
    }
    LoadedCompiler compiler;
    TempDir dir;
    std::string engine = dir / "engine";
};

TEST(LibraryCatalogue, FirstLoadReadsEveryLibraryAndWritesTheCache) {
    Libraries l;
    ASSERT_EQ(VexlLib_InitLibraryData(0, 1, nullptr), 1);

    // The expected cache is built in file order: the categories of each command, then time and
    // size of the key file, then the libraries in list order. A change to the layout has to be
    // repeated here, since the comparison is byte for byte.
    Le cache;
    cache.w(2);
    for (int command : {10, 12})
        cache.w(command).w(2).str("(uncategorized)").w(0).w(0).w(0).str("Masonry").w(0).w(0).w(0);
    const std::string key = ReadFile(l.engine + "/vexl.bin");
    cache.n(std::int64_t{kTime}).n(static_cast<std::int32_t>(key.size())).w(2);
    // Time and size of the library file are stored with its name; a later load compares them to
    // decide whether to read the file again. The last value is the unit system, 1 for ENGLISH and
    // 0 for METRIC.
    cache.str("walls.lib").n(std::int64_t{kTime}).n(static_cast<std::int32_t>(kWalls.size())).str("Walls").w(1);
    cache.w(1).w(10).w(2);
    cache.w(10).w(1).n(std::int32_t{3}).n(std::int32_t{10}).str("Brick Wall").str("Heavy").str("Two leaves");
    cache.w(10).w(0).n(std::int32_t{8}).n(std::int32_t{10}).str("Stud Wall").str("").str("");
    cache.str("glass.lib").n(std::int64_t{kTime}).n(static_cast<std::int32_t>(kGlass.size())).str("Glass").w(0);
    cache.w(1).w(12).w(1);
    cache.w(12).w(1).n(std::int32_t{3}).n(std::int32_t{12}).str("Clear").str("").str("");
    EXPECT_EQ(ReadFile(l.Cache()), cache.s);

    EXPECT_EQ(VexlLib_GetNumberOfLibraries(), 2);
    // Command 10 has "(uncategorized)" and "Masonry"; a command without entries has no categories
    // at all, not even the first.
    EXPECT_EQ(VexlLib_GetNumLibCategories(10), 2);
    EXPECT_EQ(VexlLib_GetNumLibCategories(64), 0);
    CVexlComLibCatArray* cats = nullptr;
    EXPECT_EQ(VexlLib_GetLibCategoryArray(&cats, 12), 1);
    EXPECT_EQ(cats->m_categories[1].m_strName, "Masonry");
    // Names match by exact case and only within the given command and library.
    EXPECT_EQ(VexlLib_UNameInLibrary("Brick Wall", 10, 0), 1);
    EXPECT_EQ(VexlLib_UNameInLibrary("brick wall", 10, 0), 0);
    EXPECT_EQ(VexlLib_UNameInLibrary("Brick Wall", 12, 0), 0);
    // Entry indexes count from 1 here, so the second wall gives 2 and -1 means not found, while
    // the library argument counts from 0.
    EXPECT_EQ(VexlLib_GetLibraryEntryIndex("Stud Wall", 10, 0), 2);
    EXPECT_EQ(VexlLib_GetLibraryEntryIndex("Clear", 12, 0), -1);
    EXPECT_EQ(VexlLib_GetLibraryEntryIndex("Clear", 12, 1), 1);
    CVexlLibrary* glass = nullptr;
    // File names, unlike entry names, are found in any case: GLASS.LIB finds glass.lib.
    EXPECT_EQ(VexlLib_GetLibraryByFilename(&glass, (l.engine + "/GLASS.LIB").c_str(), nullptr), 1);
    EXPECT_EQ(glass->m_strName, "Glass");
    EXPECT_EQ(glass->m_nEnglishUnits, 0);
    EXPECT_EQ(VexlLib_GetLibraryByFilename(&glass, "glass.lib", ""), -1);
    EXPECT_EQ(VexlLib_LibCategoryHasEntries(10, 1), 1);
    EXPECT_EQ(VexlLib_LibCategoryHasEntries(64, 1), 0);
}

TEST(LibraryCatalogue, OnlyChangedLibrariesAreReadAgain) {
    Libraries l;
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    // Same time and size, other names: a file that is read shows it.
    std::string walls2 = kWalls, glass2 = kGlass;
    // The replacement has five letters like the original, so the file size stays the same and only
    // the time can give the change away.
    walls2.replace(walls2.find("Brick"), 5, "Stone");
    glass2.replace(glass2.find("Clear"), 5, "Frost");
    l.Write("walls.lib", walls2);
    l.Write("glass.lib", glass2);
    // The cache gets a time no save would produce, so an unchanged time later proves that it was
    // not rewritten.
    plat::SetFileModTime(l.Cache(), kTime - 100);

    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    // The old name shows that the entry came from the cache, although the file now says "Stone
    // Wall".
    EXPECT_EQ(Libraries::EntryName(0, 0), "Brick Wall");
    std::time_t cacheTime = 0;
    plat::GetFileModTime(l.Cache(), cacheTime);
    EXPECT_EQ(cacheTime, kTime - 100) << "nothing changed: the cache stays";

    l.Write("walls.lib", walls2, kTime + 10);  // touched
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    EXPECT_EQ(Libraries::EntryName(0, 0), "Stone Wall");
    // Glass.lib also has new text, but its time is unchanged: one touched library does not cause
    // the others to be read.
    EXPECT_EQ(Libraries::EntryName(1, 0), "Clear");
    plat::GetFileModTime(l.Cache(), cacheTime);
    EXPECT_NE(cacheTime, kTime - 100);

    // A different key file time makes the whole cache stale, so even the untouched glass.lib is
    // read and "Frost" appears at last.
    plat::SetFileModTime(l.engine + "/vexl.bin", kTime + 20);  // a new key file
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    EXPECT_EQ(Libraries::EntryName(1, 0), "Frost");

    // A damaged cache counts as none: everything is read and the load succeeds.
    WriteFile(l.Cache(), ReadFile(l.Cache()).substr(0, 20));
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    EXPECT_EQ(VexlLib_GetNumberOfLibraries(), 2);
    EXPECT_GT(ReadFile(l.Cache()).size(), 20u);

    // The list ends at the first gap.
    l.SetLibraries({"walls.lib", "", "glass.lib"});
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    EXPECT_EQ(VexlLib_GetNumberOfLibraries(), 1);
}

TEST(LibraryCatalogue, FaultyLibraryFilesStopTheLoad) {
    // In the last case the text before WINDOW is 15 + 5 + 26 = 46 characters, so the command
    // starts one column early and the name field is only 31 wide.
    struct Case {
        const char* what;
        std::string text;  // of the second library; empty: missing
        // Index into FileErrorMessages of the text that the message must contain.
        int code;
    } cases[] = {
        {"short entry line", "$LIBRARY-NAME G\n$UNITS METRIC\n$LIBRARY-ENTRY Clear\n", 32},
        {"missing file", "", 33},
        {"no library name", "$UNITS METRIC\n", 35},
        {"no units", "$LIBRARY-NAME G\n", 36},
        {"31-column name",
         "$LIBRARY-NAME G\n$UNITS METRIC\n" + std::string("$LIBRARY-ENTRY Clear").append(26, ' ') + "WINDOW\n", 37},
    };
    for (const Case& c : cases) {
        // A new fixture for each case means a new folder, so no cache of an earlier case can hide
        // the faulty file.
        Libraries l;
        if (c.text.empty())
            std::remove((l.engine + "/glass.lib").c_str());
        else
            l.Write("glass.lib", c.text);
        Messages().Clear();
        // With both flags 0 the failure shows only in the return value; the second load below,
        // with both flags 1, must also raise exactly one message.
        EXPECT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 0) << c.what;
        EXPECT_TRUE(Messages().Messages().empty()) << c.what;
        EXPECT_FALSE(plat::PathExists(l.Cache())) << c.what;
        // walls.lib is first in the list, so it has been read when glass.lib fails.
        EXPECT_GE(VexlLib_GetNumberOfLibraries(), 1) << c.what << ": the libraries read before stay";
        EXPECT_EQ(VexlLib_InitLibraryData(1, 1, nullptr), 0) << c.what;
        ASSERT_EQ(Messages().Messages().size(), 1u) << c.what;
        EXPECT_EQ(Messages().Messages()[0].caption, "Vexl Library File Exception") << c.what;
        EXPECT_NE(Messages().Messages()[0].text.find(FileErrorMessages[c.code]), std::string::npos) << c.what;
    }
}

// A cache that cannot be written is a file error: the load answers 0 and says
// nothing.
TEST(LibraryCatalogue, ACacheThatCannotBeWrittenFailsTheLoad) {
    Libraries l;
    // A folder cannot be opened for writing even by root, whereas permission bits would not stop
    // root.
    ASSERT_EQ(mkdir(l.Cache().c_str(), 0755), 0);  // a folder where the cache goes
    Messages().Clear();
    EXPECT_EQ(VexlLib_InitLibraryData(0, 1, nullptr), 0);
    EXPECT_TRUE(Messages().Messages().empty());
    EXPECT_EQ(VexlLib_SaveLibraryBinFile(0, nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_directory(l.Cache()));
}

TEST(LibraryCatalogue, EntriesAndCachesThatDoNotFit) {
    Libraries l;
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    // The limit is the 32-column name field: 33 characters are refused, 32 are taken.
    EXPECT_EQ(VexlLib_SaveToLibrary(0, 10, 9, 10, std::string(33, 'x').c_str(), "", "", ""), 0);
    EXPECT_EQ(VexlLib_SaveToLibrary(0, 10, 9, 10, std::string(32, 'x').c_str(), "walls", "", ""), 1);
    EXPECT_EQ(VexlLib_GetNumLibCategories(10), 3) << "\"walls\" is not \"Masonry\"";
    // A library index out of range throws, while a name that is too long only answers 0.
    EXPECT_THROW(VexlLib_SaveToLibrary(5, 10, 9, 10, "x", "", "", ""), std::invalid_argument);
    const std::string before = ReadFile(l.Cache());
    // Memory accepts the wide command, as 70000 is above 65535 only the save fails. The failed
    // save must leave the previous cache file byte for byte as it was.
    EXPECT_EQ(VexlLib_SaveToLibrary(0, 70000, 9, 10, "wide", "", "", ""), 1);
    EXPECT_EQ(VexlLib_SaveLibraryBinFile(0, nullptr), 0) << "a command beyond 16 bits is not cached";
    EXPECT_EQ(ReadFile(l.Cache()), before);
}

}  // namespace

namespace {

// table[0] is the number of records, and each record is 10 ints: 8 ints hold the 32 name
// characters, then come symbol type and line. Record 1 therefore starts at table[11]. Names are
// padded with spaces and have no terminator, so the length is given.
std::string TableName(const int* table, int record) {
    return std::string(reinterpret_cast<const char*>(table + 1 + record * 10), 32);
}

TEST(LibraryLinks, ALibraryIsCopiedIntoTheCompilersTable) {
    Libraries l;
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    CantrelStandIn_ClearCallLog();
    ASSERT_EQ(LoadVexlLibraryInfoFromIndex(0, l.engine.c_str()), 1);
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()), "CantrelInitLibFileIfNew(" + l.engine + "/walls.lib)\n");
    const int* table = VexlExt_GetLibraryTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 2);
    EXPECT_EQ(TableName(table, 0), "Brick Wall" + std::string(22, ' '));
    EXPECT_EQ(table[1 + 8], 10);  // symbol type
    EXPECT_EQ(table[1 + 9], 3);   // line
    // 3000 records of 10 ints fill table[1] to table[30000]; this is the int right after them.
    EXPECT_EQ(table[30001], 0);

    EXPECT_EQ(LoadVexlLibraryInfo((l.engine + "/glass.lib").c_str(), nullptr), 1);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(TableName(table, 0), "Clear" + std::string(27, ' '));
    // The shorter library must not leave "Stud Wall" behind: unused records are reset to spaces
    // and zeros. The pointer fetched earlier stays valid, as the same table is refilled.
    EXPECT_EQ(TableName(table, 1), std::string(32, ' '));
    EXPECT_EQ(table[1 + 10 + 9], 0);
    // An unknown path answers -1, an unknown index 0.
    EXPECT_EQ(LoadVexlLibraryInfo((l.engine + "/none.lib").c_str(), nullptr), -1);
    EXPECT_EQ(LoadVexlLibraryInfoFromIndex(7, l.engine.c_str()), 0);

    for (int i = 0; i < 3001; ++i)
        ASSERT_EQ(VexlLib_SaveToLibrary(1, 12, i, 12, plat::Format("G%d", i).c_str(), "", "", ""), 1);
    ASSERT_EQ(LoadVexlLibraryInfoFromIndex(1, l.engine.c_str()), 1);
    // "Clear" and the 3001 new entries make 3002, but the table stops at 3000 and the call still
    // succeeds. "Clear" takes record 0, so the last record, 2999, holds G2998.
    EXPECT_EQ(table[0], 3000);
    EXPECT_EQ(TableName(table, 2999).substr(0, 5), "G2998");
}

TEST(LibraryLinks, ComponentsLinkAndUnlink) {
    Libraries l;  // references: Pump 1 1, the loops 2, 3, 4
    constexpr int kLoop = 64, kLoad = 231, kLoopRef = 2;
    EXPECT_EQ(VexlExt_StoreLibLinkData(kLoop, kLoopRef, std::string(33, 'x').c_str(), 1, 0), 0);
    EXPECT_EQ(VexlExt_StoreLibLinkData(kLoop, kLoopRef, "Brick Wall", 1, 0), 1);
    EXPECT_EQ(VexlExt_GetLibLinkIndex(kLoop, kLoopRef), 1);
    EXPECT_EQ(VexlExt_StoreLibLinkData(kLoop, 99, "x", 1, 0), 0) << "no such component";

    const float value = 7;
    ASSERT_EQ(CantrelSetData(kLoop, kLoad, &value, kLoopRef, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(VexlExt_CheckForOrBreakLibLink(kLoop, 1, kLoopRef), 1);
    EXPECT_EQ(VexlExt_GetLibLinkIndex(kLoop, kLoopRef), 1) << "a check leaves the link";
    EXPECT_EQ(VexlExt_CheckForOrBreakLibLink(kLoop, 0, kLoopRef), 1);
    EXPECT_EQ(VexlExt_GetLibLinkIndex(kLoop, kLoopRef), 0);
    // Breaking the link keeps the value but changes its type: it was set with 3 and now reads 5.
    EXPECT_EQ(CantrelGetVexlDataType(kLoop, kLoad, 0, kLoopRef, 0), 5);
    EXPECT_EQ(VexlExt_CheckForOrBreakLibLink(kLoop, 1, kLoopRef), 0);

    // Unlinking drops the library values.
    ASSERT_EQ(VexlExt_StoreLibLinkData(kLoop, 3, "Stud Wall", 0, 0), 1);
    ASSERT_EQ(CantrelSetData(kLoop, kLoad, &value, 3, 0, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(VexlExt_StoreLibLinkData(kLoop, 3, nullptr, 0, 0), 1);
    EXPECT_EQ(VexlExt_GetLibLinkIndex(kLoop, 3), 0);
    EXPECT_EQ(CantrelGetVexlDataType(kLoop, kLoad, 1, 3, 0), 0);

    // Eight link records: the ninth link is refused and leaves the symbol unlinked.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(VexlExt_StoreLibLinkData(kLoop, 4, "Clear", 1, 0), 1) << i;
    // References 2 and 3 used one record each and reference 4 used six, which makes eight.
    // Unlinking or linking again does not free a record, so there is none left even though only
    // one link is in force.
    EXPECT_EQ(VexlExt_StoreLibLinkData(63, 1, "Clear", 1, 0), 0);
    EXPECT_EQ(VexlExt_GetLibLinkIndex(63, 1), 0);
    EXPECT_EQ(VexlExt_GetNumOrResetUserLibLinks(1), 1);  // the last link of reference 4
    EXPECT_EQ(VexlExt_GetNumOrResetUserLibLinks(0), 0);
    EXPECT_EQ(VexlExt_GetLibLinkIndex(kLoop, 4), 0);
}

TEST(LibraryLinks, ACommandWithLibraryEntriesNeedsNoComponent) {
    Libraries l;  // a loop requires a pump (LOOP-PUMP defaults to the reserved value)
    WriteFile(l.dir / "building.txt", "DEFAULT CIRCULATION-LOOP LOOP-PUMP = RESERVED\n");
    // This load replaces the building that the fixture's compiler brought, so that the default
    // requiring a pump applies.
    ASSERT_EQ(CantrelStandIn_Load(l.compiler.keyFile.c_str(), (l.dir / "building.txt").c_str()), 1);
    ASSERT_EQ(VexlLib_InitLibraryData(0, 0, nullptr), 1);
    // The answer is the number of the command that is lacking, 63 for the pump, or 0 when nothing
    // is. A library entry for that command satisfies the requirement although no pump exists in
    // the building.
    EXPECT_EQ(VexlExt_OKToCreateComponent(64, 4), 63);
    ASSERT_EQ(VexlLib_SaveToLibrary(0, 63, 1, 63, "Library Pump", "", "", ""), 1);
    EXPECT_EQ(VexlExt_OKToCreateComponent(64, 4), 0);
}

}  // namespace
