/*
 * Checks how a key file and its cache turn into tables. The tests write key files into a temporary
 * folder, byte by byte or through the keyfile builders, load them, and then look at the answer,
 * the tables and the cache left behind. A load that can use the cache answers 1; a parse answers 1
 * or 0 depending on the first record. Since 0 also stands for a failed load, the table sizes tell
 * the two apart.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "keyword-reader/KeyFile.h"
#include "platform/Paths.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestSupport.h"
#include "tools/keyword-file/KeywordFile.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Little-endian bytes written field by field.
struct Le {
    std::string s;
    // Copies the value as it lies in memory, so the bytes are little-endian only on a
    // little-endian host; u16 shifts and does not depend on that.
    Le& i32(std::int32_t v) {
        char b[4];
        std::memcpy(b, &v, 4);
        s.append(b, 4);
        return *this;
    }
    Le& i64(std::int64_t v) {
        char b[8];
        std::memcpy(b, &v, 8);
        s.append(b, 8);
        return *this;
    }
    Le& u16(std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    // A blank-padded field of the key file.
    Le& field(const std::string& text, size_t width) {
        std::string f = text;
        // Pads short text and cuts long text, so the columns after it stay in place.
        f.resize(width, ' ');
        s += f;
        return *this;
    }
    // An archive string shorter than 255.
    Le& str(const std::string& text) {
        // One length byte comes first: "PUMP" becomes 04 50 55 4D 50, and an empty string a single
        // zero byte.
        s.push_back(static_cast<char>(text.size()));
        s += text;
        return *this;
    }
    Le& zeros(int words) {
        for (int i = 0; i < words; ++i) i32(0);
        return *this;
    }
};

// A key file written from the byte layout: keyword numbers 11 to 13, two
// symbols, two commands; its first record says 72 bytes before and 36 after.
std::string HandKeyFile() {
    Le f;
    // The payload is 4 + 32 + 4 + 32 = 72 bytes, as the leading length says. The trailing 36
    // differs, for which a parse answers 0 while still filling the tables.
    f.i32(72).i32(1).field("A", 16).field("B", 16).i32(2).field("C", 16).field("D", 16).i32(36);
    // Eleven words make the 44 bytes. The second is the symbol count, the fourth and fifth the
    // last and first keyword number, the sixth the command count. The keyword count follows as 13
    // - 11 + 1 = 3.
    f.i32(44).i32(0).i32(2).i32(0).i32(13).i32(11).i32(2).zeros(5).i32(44);
    f.i32(2 * 64 + 3 * 64 + 2 * 96);
    // The type is the first word after the name and the value the fourth. A load trims the leading
    // blanks here and the tab, CR and LF at the end of the next name, but keeps the tab inside it.
    f.field("   LOOP-A", 32).i32(5).zeros(2).i32(7).zeros(4);
    f.field("TAB\tIN\t\r\n", 32).i32(6).zeros(2).i32(-2).zeros(4);
    // numeric keyword whose symbol word holds 7; text keyword keeping 7; reference
    f.field("   FLOW", 16).field("FL", 8).i32(3).i32(1).i32(1).i32(7).zeros(6);
    f.field("", 16).field("  X", 8).i32(0).i32(4).i32(10).i32(7).zeros(6);
    f.field("LOOP", 16).field("LP", 8).i32(0).i32(2).i32(1).i32(5).zeros(6);
    // After two zero words come first keyword, keyword count, symbol type and maximum occurrences;
    // after six more the parent class and required parent class. The last word holds the keyword
    // sets.
    f.field("PUMP", 16).field("PMP", 8).zeros(2).i32(11).i32(2).i32(5).i32(10).zeros(6).i32(1).i32(0).zeros(3).i32(0);
    f.field("LOOP-CMD", 16)
        .field("LC", 8)
        .zeros(2)
        .i32(13)
        .i32(1)
        .i32(6)
        .i32(-1)
        .zeros(6)
        .i32(0)
        .i32(1)
        .zeros(3)
        .i32(-2);
    f.i32(512);
    return f.s;
}

// A fixed time makes the cache header predictable, so the whole cache can be compared byte for
// byte.
constexpr std::time_t kKeyTime = 1700000000;

struct Files {
    // Must stay first: key and cache are built from it, and members are initialised in declaration
    // order.
    TempDir dir;
    std::string key = dir / "vexl.bin";
    std::string cache = dir / "vexl.cache";
};

int Load(pallit::VexlTables& t, const Files& f, const char* version = "v1.0") {
    return pallit::LoadVexlKeyFile(t, f.key, version, f.cache);
}

TEST(KeyFile, HandWrittenFileLoadsIntoTheTablesAndItsCacheIsReusedAfterwards) {
    Files f;
    WriteFile(f.key, HandKeyFile());
    ASSERT_TRUE(plat::SetFileModTime(f.key, kKeyTime));
    pallit::VexlTables t;
    EXPECT_EQ(Load(t, f), 0);  // 72 before, 36 after

    EXPECT_EQ(t.firstKeyword, 11);
    EXPECT_EQ(t.lastKeyword, 13);
    ASSERT_EQ(t.symbols.GetSize(), 2);
    EXPECT_EQ(t.symbols[0].m_strName, "LOOP-A");
    EXPECT_EQ(t.symbols[0].m_lSymbolType, 5);
    EXPECT_EQ(t.symbols[0].m_lValue, 7);
    EXPECT_EQ(t.symbols[1].m_strName, "TAB\tIN");
    EXPECT_EQ(t.symbols[1].m_lValue, -2);
    ASSERT_EQ(t.keywords.GetSize(), 3);
    EXPECT_EQ(t.keywords[0].m_strName, "FLOW");
    EXPECT_EQ(t.keywords[0].m_lUnits, 3);
    EXPECT_EQ(t.keywords[0].m_lSymbolType, 0);  // type 1 drops the symbol word
    EXPECT_EQ(t.keywords[1].m_strName, "");
    EXPECT_EQ(t.keywords[1].m_strShortName, "X");
    EXPECT_EQ(t.keywords[1].m_lArraySize, 10);
    EXPECT_EQ(t.keywords[1].m_lSymbolType, 7);  // type 4 keeps it
    EXPECT_EQ(t.keywords[2].m_lSymbolType, 5);
    ASSERT_EQ(t.commands.GetSize(), 2);
    const pallit::CVexlCom& pump = t.commands[0];
    EXPECT_EQ(pump.m_strName, "PUMP");
    EXPECT_EQ(pump.m_strShortName, "PMP");
    EXPECT_EQ(pump.m_lFirstKeyword, 11);
    EXPECT_EQ(pump.m_lNumKeywords, 2);
    EXPECT_EQ(pump.m_lSymbolType, 5);
    EXPECT_EQ(pump.m_lMaxOccurrences, 10);
    EXPECT_EQ(pump.m_lParentClass, 1);
    const pallit::CVexlCom& loop = t.commands[1];
    EXPECT_EQ(loop.m_lMaxOccurrences, -1);
    EXPECT_EQ(loop.m_lRequiredParentClass, 1);
    EXPECT_EQ(loop.m_lKeywordSets, -2);

    Le cache;
    // The header is the version, a 64-bit file time and a 32-bit file size; KF and KL follow.
    // Commands come next, although the key file puts symbols first.
    cache.str("v1.0").i64(kKeyTime).i32(static_cast<std::int32_t>(HandKeyFile().size())).i32(11).i32(13);
    cache.u16(2).str("PUMP").str("PMP").i32(11).i32(2).i32(5).i32(0).i32(10).i32(1).i32(0);
    cache.str("LOOP-CMD").str("LC").i32(13).i32(1).i32(6).i32(-2).i32(-1).i32(0).i32(1);
    // FLOW ends in 0, not 7: its symbol word is dropped before the cache is written.
    cache.u16(3).str("FLOW").str("FL").i32(3).i32(1).i32(1).i32(0);
    cache.str("").str("X").i32(0).i32(4).i32(10).i32(7);
    cache.str("LOOP").str("LP").i32(0).i32(2).i32(1).i32(5);
    cache.u16(2).str("LOOP-A").i32(5).i32(7).str("TAB\tIN").i32(6).i32(-2);
    EXPECT_EQ(ReadFile(f.cache), cache.s);

    // From the cache, twice in a row, in any letter case of the version: one copy.
    EXPECT_EQ(Load(t, f, "V1.0"), 1);
    EXPECT_EQ(Load(t, f, "v1.0"), 1);
    // Unchanged sizes show that loading into filled tables replaces the records instead of adding
    // to them.
    EXPECT_EQ(t.commands.GetSize(), 2);
    EXPECT_EQ(t.keywords.GetSize(), 3);
    EXPECT_EQ(t.symbols.GetSize(), 2);
    EXPECT_EQ(t.symbols[1].m_strName, "TAB\tIN");
    EXPECT_EQ(ReadFile(f.cache), cache.s);
}

TEST(KeyFile, StaleOrDamagedCachesAreReplacedByAParse) {
    Files f;
    WriteFile(f.key, HandKeyFile());
    ASSERT_TRUE(plat::SetFileModTime(f.key, kKeyTime));
    pallit::VexlTables t;
    ASSERT_EQ(Load(t, f), 0);
    const std::string good = ReadFile(f.cache);
    // A parse answers 0 for this file, the cache 1.
    EXPECT_EQ(Load(t, f, "v2.0"), 0);
    // The v2.0 load has overwritten the cache, so v1.0 parses again and brings back the first
    // bytes.
    EXPECT_EQ(Load(t, f, "v1.0"), 0);
    EXPECT_EQ(ReadFile(f.cache), good);

    // The cache holds the file time, so a new time alone forces a parse. That parse stores the new
    // time, and the next load uses the cache.
    ASSERT_TRUE(plat::SetFileModTime(f.key, kKeyTime + 60));  // touched, same bytes
    EXPECT_EQ(Load(t, f), 0);
    EXPECT_EQ(Load(t, f), 1);

    // 3 ends inside the version string, and size - 1 lacks only the last byte of the last symbol's
    // value. Each pass starts from a whole cache because the parse before it rewrote the file.
    for (size_t cut : {size_t{0}, size_t{3}, good.size() / 2, good.size() - 1}) {
        WriteFile(f.cache, ReadFile(f.cache).substr(0, cut));
        EXPECT_EQ(Load(t, f), 0) << cut;
        EXPECT_EQ(t.commands.GetSize(), 2) << cut;
        EXPECT_EQ(Load(t, f), 1) << cut;
    }
    // A string prefix the archive never writes.
    std::string bad = ReadFile(f.cache);
    bad[0] = '\xFF';
    WriteFile(f.cache, bad);
    EXPECT_EQ(Load(t, f), 0);
    EXPECT_EQ(t.keywords.GetSize(), 3);
}

TEST(KeyFile, FirstRecordIsSkippedByItsExactLength) {
    keyfile::Records r = keyfile::BuildRecords(keyfile::FixtureVocabulary());
    Files f;
    WriteFile(f.key, keyfile::Record(r.first.substr(0, 40)) + keyfile::Record(r.header) + keyfile::Record(r.tables));
    pallit::VexlTables t;
    EXPECT_EQ(Load(t, f), 1);
    EXPECT_EQ(t.commands.GetSize(), keyfile::cmd::kAlias);
    EXPECT_EQ(t.commands[keyfile::cmd::kCirculationLoop - 1].m_strName, "CIRCULATION-LOOP");
}

TEST(KeyFile, BrokenKeyFilesGiveEmptyTablesAndNoCache) {
    using keyfile::Record;
    const keyfile::Vocabulary v = keyfile::FixtureVocabulary();
    const keyfile::Records r = keyfile::BuildRecords(v);
    const std::string first = Record(r.first);
    const std::string good = first + Record(r.header) + Record(r.tables);
    const auto ns = static_cast<std::int32_t>(v.symbols.size());
    const auto nc = static_cast<std::int32_t>(v.commands.size());
    const std::int32_t kl = 324;
    // Varies the header alone; the first and third records stay whole, so a rejection comes from
    // the numbers in the header.
    auto withHeader = [&](std::int32_t s, std::int32_t last, std::int32_t firstKey, std::int32_t c) {
        return first + Record(keyfile::HeaderPayload(s, last, firstKey, c)) + Record(r.tables);
    };
    const auto l3 = static_cast<std::int32_t>(r.tables.size());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the first length", good.substr(0, 3)},
        {"first record longer than the file", Record(r.first, 100000, 100000)},
        {"negative first record, no header", Le().i32(-5).i32(-5).s},
        {"no header record", first},
        {"header without payload", first + Record("")},
        {"header of ten words", first + Record(r.header.substr(0, 40)) + Record(r.tables)},
        {"header longer than the file", first + Le().i32(1000).s + r.header},
        {"cut before the tables' length", first + Record(r.header)},
        {"negative symbol count", withHeader(-1, kl, 1, nc)},
        {"negative command count", withHeader(ns, kl, 1, -3)},
        {"last keyword before the first", withHeader(ns, -5, 1, nc)},
        {"entries longer than the record", first + Record(r.header) + Record(r.tables, l3 - 1, l3)},
        {"entries past the end of the file", good.substr(0, good.size() - 100)},
        {"counts far beyond the file", withHeader(0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        // In a child of bounded memory: a count that sized memory fails instead of swapping.
        std::string answer = testing_support::InBoundedChild([&] {
            Files f;
            WriteFile(f.key, c.bytes);
            pallit::VexlTables t;
            // A leftover record: the expected total of 0 holds only if a failed load also empties
            // the tables it was given.
            t.commands.Add();
            int loaded = Load(t, f);
            return std::to_string(loaded) + " " +
                   std::to_string(t.commands.GetSize() + t.keywords.GetSize() + t.symbols.GetSize()) +
                   (plat::PathExists(f.cache) ? " cache" : " no cache");
        });
        EXPECT_EQ(answer, "0 0 no cache") << c.what;
    }
    Files f;
    pallit::VexlTables t;
    EXPECT_EQ(Load(t, f), 0) << "missing key file";
    EXPECT_FALSE(plat::PathExists(f.cache));
    EXPECT_EQ(pallit::LoadVexlKeyFile(t, f.dir.Path(), "v", f.cache), 0) << "a folder as key file";
    EXPECT_FALSE(plat::PathExists(f.cache));
}

TEST(KeyFile, TablesThatDoNotFitTheCacheOrAnUnwritableCacheKeepTheParse) {
    keyfile::Vocabulary v = keyfile::FixtureVocabulary();
    Files f;
    ASSERT_TRUE(keyfile::WriteKeyFile(f.key, v));
    pallit::VexlTables t;
    // The cache's folder does not exist, so storing fails, yet the answer and tables stand.
    // f.cache is not created here, which the last check relies on.
    EXPECT_EQ(pallit::LoadVexlKeyFile(t, f.key, "v", f.dir / "missing-folder/vexl.cache"), 1);
    EXPECT_EQ(t.commands.GetSize(), keyfile::cmd::kAlias);

    // 70000 exceeds the 65535 a 16-bit count can hold; a plain cast would give 70000 - 65536 =
    // 4464. Symbols are stored last, so the throw comes after the other tables have gone to the
    // archive, and the last check shows that no partial cache stays.
    v.symbols.resize(70000, keyfile::Symbol{"S", 1, 70000});
    ASSERT_TRUE(keyfile::WriteKeyFile(f.key, v));
    EXPECT_EQ(Load(t, f), 1);
    ASSERT_EQ(t.symbols.GetSize(), 70000);
    EXPECT_EQ(t.symbols[69999].m_lValue, 70000);
    EXPECT_FALSE(plat::PathExists(f.cache));
}

}  // namespace
