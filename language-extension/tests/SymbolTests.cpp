/*
 * Checks how the symbol tables are loaded from two text files and kept in binary caches beside
 * them. A load takes a cache if the names, times and sizes stored in it still match the text file
 * and the key file; otherwise it parses the text and writes the cache anew. Each test builds its
 * own engine folder, changes a file, loads again and looks at the tables, the cache bytes or the
 * messages shown. All files get a fixed time, so a cache goes stale only through a change the test
 * makes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "language-extension/Tolvane.h"
#include "language-extension/tests/Bytes.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/tests/Compiler.h"
#include "platform/Archive.h"
#include "platform/Paths.h"

using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

constexpr std::time_t kTime = 1700000000;

// Two records of type 5 around one of type 7.
const char* const kSymbols =
    "; symbols\n"
    "\"S\", 5, 1, \"ONE\"\n"
    "\"S\", 7, 3, \"THREE\"\n"
    "\"S\", 5, 2, \"TWO\"\n"
    "\"END_SYMBOL_TABLE\"\n";
// The second row separates its numbers with blanks where the first uses commas, and both forms are
// read. Reading stops at the end tag, so the rest of that line has no effect.
const char* const kSeries =
    "\"H\", 2062, 1, \"Loop Flow\"\n"
    "\"H\", 2062 2 \"Loop Load\"\n"
    "\"END_SYMBOL_TABLE_HOURLY\", 9, 9, \"not read\"\n";

// An engine folder with both text files, a key file and the settings file
// that names them, bound to the library.
struct Engine {
    // The files must be in place before Tolvane_Init, which is given the settings file. A
    // constructor can't use ASSERT, so a failed binding throws and ends the test.
    Engine() {
        WriteFile(dir / "Tolvane.INI", "[paths]\nSimvraPath=engine\n[files]\nVexlKeyFile=vexl.bin\n");
        WriteText("Symbols.txt", kSymbols);
        WriteText("HourlySeries.txt", kSeries);
        WriteText("vexl.bin", "key file");
        if (!Tolvane_Init(dir / "Tolvane.INI")) throw std::runtime_error("not bound");
    }
    // Resets the time after each write. A rewritten file then differs from its cache entry only in
    // size, or not at all.
    void WriteText(const std::string& name, const std::string& text) {
        WriteFile(folder + "/" + name, text);
        plat::SetFileModTime(folder + "/" + name, kTime);
    }
    int Load(int showErrors = 1) { return Tolvane_LoadSymbolData(showErrors, nullptr); }
    // Gives each symbol as "name=value" in table order. A type without an array gives an empty
    // vector.
    static std::vector<std::string> Names(int type) {
        CVexlSymTypeArray* a = nullptr;
        std::vector<std::string> out;
        if (Tolvane_GetSymbolTypeArray(&a, type) && a)
            for (CVexlSymbol* s : a->m_symbols) out.push_back(s->m_strText + "=" + std::to_string(s->m_nValue));
        return out;
    }
    LoadedCompiler compiler;
    TempDir dir;
    // Must be declared after dir, since members are initialised in order and this one is built
    // from it.
    std::string folder = dir / "engine";
};

TEST(Symbols, FirstLoadParsesAndWritesCachesThatTheNextLoadReads) {
    Engine e;
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(5), (std::vector<std::string>{"ONE=1", "TWO=2"}));
    EXPECT_EQ(Engine::Names(7), (std::vector<std::string>{"THREE=3"}));
    EXPECT_EQ(Engine::Names(9), std::vector<std::string>{});

    // The expected cache, byte by byte. It starts with name, 64-bit time and 32-bit size for the
    // text file and then for the key file, whose content "key file" is 8 bytes long. A 16-bit
    // count of type arrays follows.
    Le cache;
    cache.str("Symbols.txt").n(std::int64_t{kTime}).n(static_cast<std::int32_t>(std::strlen(kSymbols)));
    cache.str("vexl.bin").n(std::int64_t{kTime}).n(std::int32_t{8});
    cache.n(std::uint16_t{2});
    // Each array is its symbol count, its type, then name and value for each symbol. The two
    // records of type 5 end up in one array although a record of type 7 stands between them.
    cache.n(std::uint16_t{2}).n(std::uint16_t{5}).str("ONE").n(std::uint16_t{1}).str("TWO").n(std::uint16_t{2});
    cache.n(std::uint16_t{1}).n(std::uint16_t{7}).str("THREE").n(std::uint16_t{3});
    EXPECT_EQ(ReadFile(e.folder + "/Symbols.bin"), cache.s);

    // Same time and size, other bytes: the cache is trusted.
    std::string same = kSymbols;
    // Three letters replace three, so the size stays the same and the cache still matches.
    same.replace(same.find("ONE"), 3, "UNO");
    e.WriteText("Symbols.txt", same);
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(5)[0], "ONE=1");

    // A touched key file makes both text files be read again.
    plat::SetFileModTime(e.folder + "/vexl.bin", kTime + 5);
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(5)[0], "UNO=1");

    // A text file renamed in the settings file is parsed even with equal contents.
    e.WriteText("Other.txt", same);
    // [files] is the last section of the settings file, so a line appended at the end belongs to
    // it.
    std::string settings = ReadFile(e.dir / "Tolvane.INI") + "SymbolsTextFile=Other.txt\n";
    WriteFile(e.dir / "Tolvane.INI", settings);
    ASSERT_EQ(e.Load(), 1);
    CArchive ar;
    ASSERT_TRUE(CArchive::LoadFile(e.folder + "/Symbols.bin", ar));
    std::string name;
    // The first string in the cache is the name of the text file it was made from.
    ar >> name;
    EXPECT_EQ(name, "Other.txt");

    // A damaged cache counts as stale.
    WriteFile(e.folder + "/Symbols.bin", cache.s.substr(0, cache.s.size() - 3));
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(5)[0], "UNO=1");
    CArchive back;
    ASSERT_TRUE(CArchive::LoadFile(e.folder + "/Symbols.bin", back));
    // "Other.txt" is two characters shorter than "Symbols.txt", so a complete new cache has
    // cache.s.size() - 2 bytes, one more than the cut file.
    EXPECT_GT(back.Remaining(), cache.s.size() - 3);
}

TEST(Symbols, HourlySeriesAndLookups) {
    Engine e;
    ASSERT_EQ(e.Load(), 1);
    CVexlSymTypeArray* a = nullptr;
    CVexlSymTypeArray* b = nullptr;
    // 62 and 2062 name the same series and lead to the same array object, not to two copies.
    EXPECT_EQ(Tolvane_GetHourlyResultSeriesArray(&a, 62), 1);
    EXPECT_EQ(Tolvane_GetHourlyResultSeriesArray(&b, 2062), 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetSize(), 2);
    // A type without series still returns 1 and sets the pointer to null, so a caller has to test
    // the pointer too.
    EXPECT_EQ(Tolvane_GetHourlyResultSeriesArray(&b, 2068), 1);
    EXPECT_EQ(b, nullptr);

    char buffer[40];
    // The filler shows which bytes the call writes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Tolvane_GetSymbolString(2, 5, buffer), 1);
    EXPECT_STREQ(buffer, "TWO");
    // No symbol of type 5 has the value 4. That, a negative value and a null buffer all give 0.
    EXPECT_EQ(Tolvane_GetSymbolString(4, 5, buffer), 0);
    EXPECT_EQ(Tolvane_GetSymbolString(-1, 5, buffer), 0);
    EXPECT_EQ(Tolvane_GetSymbolString(1, 5, nullptr), 0);

    // A name longer than the widest the key file holds is cut at 32 characters.
    e.WriteText("Symbols.txt", "\"S\", 5 1 \"" + std::string(40, 'N') + "\"\n\"END_SYMBOL_TABLE\"\n");
    ASSERT_EQ(e.Load(), 1);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Tolvane_GetSymbolString(1, 5, buffer), 1);
    EXPECT_EQ(std::string(buffer), std::string(32, 'N'));
    // The 32 characters fill indexes 0 to 31 and the terminator takes 32, so a buffer needs 33
    // bytes and index 33 stays untouched.
    EXPECT_EQ(buffer[33], 'x');

    // The compiler's own symbols of a type, by value or by index.
    CVexlSymTypeArray loops;
    // The last argument chooses what m_nValue receives: 1 the symbol's value, 0 its index. Calls
    // append to the array, so two calls that add two symbols each leave four.
    EXPECT_EQ(Tolvane_LoadVexlSymbolTypeArray(&loops, keyfile::sym::kLoopSubtype, 1), 2);
    EXPECT_EQ(Tolvane_LoadVexlSymbolTypeArray(&loops, keyfile::sym::kLoopSubtype, 0), 2);
    ASSERT_EQ(loops.GetSize(), 4);
    EXPECT_EQ(loops.GetAt(0)->m_strText, "PRIMARY");
    EXPECT_EQ(loops.GetAt(1)->m_nValue, 2);
    EXPECT_EQ(loops.GetAt(2)->m_nValue, 10);  // 1-based place in the compiler's table
    EXPECT_THROW(loops.GetAt(4), std::invalid_argument);
    EXPECT_EQ(Tolvane_LoadVexlSymbolTypeArray(nullptr, 5, 1), 0);
}

// The cache stores types and values in 16 bits, so 65535 is the largest that fits. With 70000 as a
// value or as a type no cache is written, and the load still succeeds from the text.
TEST(Symbols, TablesThatDoNotFitTheCacheAreParsedEachTime) {
    Engine e;
    e.WriteText("Symbols.txt", "\"S\", 5 70000 \"BIG\"\n\"END_SYMBOL_TABLE\"\n");
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(5), std::vector<std::string>{"BIG=70000"});
    EXPECT_FALSE(plat::PathExists(e.folder + "/Symbols.bin"));
    // Each text file has its own cache, so one that can't be written doesn't hold back the other.
    EXPECT_TRUE(plat::PathExists(e.folder + "/HourlySeries.bin"));
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(5), std::vector<std::string>{"BIG=70000"});

    e.WriteText("Symbols.txt", "\"S\", 70000 1 \"WIDE\"\n\"END_SYMBOL_TABLE\"\n");
    ASSERT_EQ(e.Load(), 1);
    EXPECT_EQ(Engine::Names(70000), std::vector<std::string>{"WIDE=1"});
    EXPECT_FALSE(plat::PathExists(e.folder + "/Symbols.bin"));
}

TEST(Symbols, BadOrMissingFilesGiveZero) {
    Engine e;
    // The end tag first: an empty table and a cache with no type arrays.
    e.WriteText("Symbols.txt", "\"END_SYMBOL_TABLE\"\n");
    ASSERT_EQ(e.Load(), 1);
    // Starts from a non-null pointer to show that the call itself sets it to null when it finds
    // nothing.
    CVexlSymTypeArray* a = reinterpret_cast<CVexlSymTypeArray*>(1);
    EXPECT_EQ(Tolvane_GetSymbolTypeArray(&a, 5), 0);
    EXPECT_EQ(a, nullptr);
    const std::string cache = ReadFile(e.folder + "/Symbols.bin");
    // The last two bytes are the 16-bit count of type arrays, here 0.
    EXPECT_EQ(cache.substr(cache.size() - 2), std::string(2, '\0'));

    struct Case {
        const char* what;
        const char* text;
        bool message;
    } cases[] = {
        {"syntax error", "\"S\", 5 1 \"ONE\"\n\"S\", five 2 \"TWO\"\n\"END_SYMBOL_TABLE\"\n", true},
        {"no end tag", "\"S\", 5 1 \"ONE\"\n", false},
    };
    for (const Case& c : cases) {
        // Removes any cache from an earlier load, so that the text has to be parsed and the check
        // for a missing cache below means something.
        std::remove((e.folder + "/Symbols.bin").c_str());
        e.WriteText("Symbols.txt", c.text);
        Messages().Clear();
        EXPECT_EQ(e.Load(1), 0) << c.what;
        // Symbols read before the failure stay in the table, so a result of 0 doesn't mean an
        // empty table. No cache is written, which keeps a partial table from being taken as
        // complete at the next load.
        EXPECT_EQ(Engine::Names(5), std::vector<std::string>{"ONE=1"}) << c.what;
        EXPECT_FALSE(plat::PathExists(e.folder + "/Symbols.bin")) << c.what;
        ASSERT_EQ(Messages().Messages().size(), c.message ? 1u : 0u) << c.what;
        Messages().Clear();
        EXPECT_EQ(e.Load(0), 0) << c.what;
        EXPECT_TRUE(Messages().Messages().empty()) << c.what;
    }
    Messages().Clear();
    e.WriteText("Symbols.txt", cases[0].text);
    e.Load(1);
    ASSERT_EQ(Messages().Messages().size(), 1u);
    EXPECT_EQ(Messages().Messages()[0].caption, "File Exception");
    // The message quotes the token that couldn't be read as a number.
    EXPECT_NE(Messages().Messages()[0].text.find("five"), std::string::npos);

    std::remove((e.folder + "/Symbols.txt").c_str());
    Messages().Clear();
    // A missing text file gives 0 without a message, even with error display on.
    EXPECT_EQ(e.Load(1), 0);
    EXPECT_TRUE(Messages().Messages().empty());

    // No cache and no key file: the table is filled, the result is 0.
    e.WriteText("Symbols.txt", kSymbols);
    std::remove((e.folder + "/vexl.bin").c_str());
    EXPECT_EQ(e.Load(1), 0);
    EXPECT_EQ(Engine::Names(5).size(), 2u);
}

}  // namespace
