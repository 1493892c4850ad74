/*
 * Checks three tables loaded from text files: measure symbols, load-shape exceptions and numeric
 * parameters. Each test writes a small file, loads it and then compares the rows kept, the lookup
 * results and the message boxes shown. The tables differ in how they treat missing files,
 * wildcards and letter case, so a rule seen in one must not be carried over to another. Message
 * records are shared, so they are cleared before a load whose messages are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/identifiers/LoadShapeExceptionTable.h"
#include "controller/identifiers/MeasureSymbolTable.h"
#include "controller/identifiers/NumericTable.h"
#include "controller/identifiers/tests/TableTestSupport.h"

using testing_support::Messages;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- measure symbol table ----

const char kSymbolsTwoGroups[] =
    "; T08 measure symbols\r\n"
    "2,3,0\r\n"
    "1,100,Residential,0\r\n"
    "0,1,SFM\r\n"
    "2,200,NonResidential,0\r\n"
    "0,1,OfS\r\n"
    "-1\r\n"
    "1,1,1,ResLabel,11,Lighting,12,CFL,13,Indoor\r\n"
    "\r\n"
    "2,1,2,NonLabel,21,HVAC,22,Duct,23,Seal\r\n"
    "3,2,1,ResLabel2,31,Lighting,32,cfl,33,OUTDOOR\r\n"
    "-1\r\n";

// A symbol file has a line of counts, then group rows up to a negative number, then entries up to
// -1. In the cases below, entries start with two leading values when group 2 is present and with
// one otherwise: "2,1,2,NonLabel" has group 2 in third place, "7,1,L" has group 1 in second place.
struct SymbolFileCase {
    const char* name;
    std::string content;
    bool result;
    // Checked apart from result, because a failed read can leave entries behind: without an end
    // marker the read gives false but one complete entry stays.
    size_t entries;
    std::string message;  // start of the one message box expected, empty for none
};

// GoogleTest picks this overload up by argument-dependent lookup, so a failure shows the case name
// instead of raw bytes.
void PrintTo(const SymbolFileCase& c, std::ostream* os) { *os << c.name; }

class SymbolFile : public testing::TestWithParam<SymbolFileCase> {};

TEST_P(SymbolFile, ReadsEntriesAfterTheirLeadingValues) {
    const SymbolFileCase& c = GetParam();
    TempDir dir;
    std::string path = dir / "T08MeasureSymbols.csv";
    WriteFile(path, c.content);
    Messages().Clear();
    CT08MeasureSymbolTable table;
    EXPECT_EQ(table.ReadSymbolDataFromCSVIntoStruct(path), c.result);
    EXPECT_EQ(table.m_aEntries.size(), c.entries);
    std::vector<std::string> texts = Messages().Texts();
    if (c.message.empty()) {
        // The text after << is evaluated only when the check fails, so texts[0] is not touched
        // while the vector is empty.
        EXPECT_TRUE(texts.empty()) << texts[0];
    } else {
        ASSERT_EQ(texts.size(), 1u);
        // Only the start is compared, since the messages go on with the path of a temporary folder
        // that changes from run to run.
        EXPECT_EQ(texts[0].substr(0, c.message.size()), c.message);
        EXPECT_EQ(Messages().Messages()[0].type, MB_ICONWARNING);
    }
    // These two values depend on the number of leading values: with one too many or too few, the
    // group and the names would come from neighbouring cells.
    if (c.entries > 0) {
        EXPECT_EQ(table.m_aEntries[0]->nGroup, 1);
        EXPECT_EQ(table.m_aEntries[0]->sName3, "Indoor");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolFile,
    testing::Values(
        SymbolFileCase{"TwoGroupsTwoLeadingValues", kSymbolsTwoGroups, true, 3, ""},
        SymbolFileCase{"NoGroupOneLeadingValue", "1,1\r\n-1\r\n7,1,L,11,A,12,B,13,Indoor\r\n-1\r\n", true, 1, ""},
        SymbolFileCase{"GroupOneOnlyOneLeadingValue",
                       "1,1\r\n1,100,Res,0\r\n0,1,SFM\r\n-5\r\n7,1,L,11,A,12,B,13,Indoor\r\n-1\r\n", true, 1, ""},
        SymbolFileCase{"MemberRowBeforeAnyGroup", "1,1\r\n0,1,SFM\r\n-1\r\n7,1,L,11,A,12,B,13,Indoor\r\n-1\r\n", true,
                       1, ""},
        SymbolFileCase{"EmptyEntrySection", "1,1\r\n-1\r\n-1\r\n", false, 0, ""},
        SymbolFileCase{"CountBelowOne", "1,0\r\n-1\r\n7,1,L,11,A,12,B,13,Indoor\r\n-1\r\n", false, 0, ""},
        SymbolFileCase{"GroupThreeIsInvalid", "1,1\r\n3,300,Other,0\r\n-1\r\n7,1,L,11,A,12,B,13,Indoor\r\n-1\r\n",
                       false, 0, "\tInvalid DBID group value (3 header) on line: 2 of '"},
        // Without its end marker the file ends in a read error: shown, and the
        // complete entry before it stays.
        SymbolFileCase{"NoEndMarker", "1,1\r\n-1\r\n7,1,L,11,A,12,B,13,Indoor\r\n8,1,L,11,A\r\n", false, 1,
                       "Error Reading symbols\r\nFrom File: "},
        SymbolFileCase{"TextWhereANumberBelongs", "1,1\r\n-1\r\n7,1,L,eleven,A,12,B,13,Indoor\r\n-1\r\n", false, 0,
                       "Error Reading symbols\r\nFrom File: "}),
    [](const testing::TestParamInfo<SymbolFileCase>& info) { return std::string(info.param.name); });

TEST(SymbolTable, ReadErrorMessageCarriesTheReadersReport) {
    TempDir dir;
    std::string path = dir / "T08MeasureSymbols.csv";
    // The file breaks off inside the entry, after the first of its three names.
    WriteFile(path, "1,1\r\n-1\r\n7,1,L,11,A\r\n");
    Messages().Clear();
    CT08MeasureSymbolTable table;
    EXPECT_FALSE(table.ReadSymbolDataFromCSVIntoStruct(path));
    ASSERT_EQ(Messages().Texts().size(), 1u);
    const std::string text = Messages().Texts()[0];
    // The cut goes through the first tab, which ends the fixed part of the message: heading, path
    // and an empty line. What follows is the report of the CSV reader.
    EXPECT_EQ(text.substr(0, text.find("\r\n\t") + 3), "Error Reading symbols\r\nFrom File: " + path + "\r\n\r\n\t");
    EXPECT_TRUE(Contains(text, "Unexpected End Of File\r\n\r\n\r\n")) << text;
}

// Unlike a read error, a missing file shows no box, so the return value is the only sign of it.
TEST(SymbolTable, MissingFileIsFalseWithoutMessage) {
    TempDir dir;
    Messages().Clear();
    CT08MeasureSymbolTable table;
    EXPECT_FALSE(table.ReadSymbolDataFromCSVIntoStruct(dir / "none.csv"));
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST(SymbolTable, LookupMatchesGroupExactlyAndNamesWithoutCase) {
    TempDir dir;
    WriteFile(dir / "s.csv", kSymbolsTwoGroups);
    CT08MeasureSymbolTable table;
    ASSERT_TRUE(table.ReadSymbolDataFromCSVIntoStruct(dir / "s.csv"));

    int id1 = -1, id2 = -1, id3 = -1;
    EXPECT_TRUE(table.GetMeasureSymbolIDs(1, "LIGHTING", "cfl", "indoor", id1, id2, id3));
    EXPECT_EQ((std::vector<int>{id1, id2, id3}), (std::vector<int>{11, 12, 13}));
    // The file spells these names "cfl" and "OUTDOOR"; letter case is ignored on both sides. The
    // third name decides between the two group 1 entries and leads to 31, 32, 33.
    EXPECT_TRUE(table.GetMeasureSymbolIDs(1, "Lighting", "CFL", "Outdoor", id1, id2, id3));
    EXPECT_EQ((std::vector<int>{id1, id2, id3}), (std::vector<int>{31, 32, 33}));

    // The value -7 occurs in no entry, so finding it afterwards proves that a failed lookup leaves
    // the three results alone. The first call fails on the group, the second because "Indoo" is
    // only the start of a name.
    id1 = id2 = id3 = -7;
    EXPECT_FALSE(table.GetMeasureSymbolIDs(2, "Lighting", "CFL", "Indoor", id1, id2, id3));
    EXPECT_FALSE(table.GetMeasureSymbolIDs(1, "Lighting", "CFL", "Indoo", id1, id2, id3));
    EXPECT_EQ((std::vector<int>{id1, id2, id3}), (std::vector<int>{-7, -7, -7}));
}

// ---- load-shape exception table ----

struct ExceptionFile {
    TempDir dir;
    std::string path = dir / "LoadShapeExceptionTable.csv";
    CLoadShapeExceptionTable table;

    // Clearing the messages after writing the file leaves only those of this load to be counted.
    bool Read(const std::string& content) {
        WriteFile(path, content);
        Messages().Clear();
        return table.ReadFile(path);
    }
    // The day-type result of a lookup, "-" when none matched.
    std::string Find(int k1, int k2, int k3, const std::string& s1, const std::string& s2, const std::string& s3) {
        // A lookup without a match does not write its results, so the dash survives and stands for
        // "not found".
        std::string r1 = "-", r2 = "-", r3 = "-";
        table.LookupException(k1, k2, k3, s1, s2, s3, r1, r2, r3);
        return r1;
    }
};

// A row lists its three texts before its three integers, whereas LookupException takes the
// integers first. The first row therefore asks for text 1 "Duct" and integer 1 equal to 23, and
// its -99 cells accept anything.
TEST(ExceptionTable, RowsMatchWithWildcardsInFileOrder) {
    ExceptionFile f;
    ASSERT_TRUE(
        f.Read("; keys and results\r\n"
               "Duct,-99,-99,23,-99,-99,DayA.txt,RepA.txt,Scale\r\n"
               "-99,Lit,-99,-99,5,-99,DayB.txt,RepB.txt,Copy\r\n"
               "\"-99\",-99,Tail,-99,-99,8,DayC.txt,RepC.txt,None\r\n"
               "-1,,,,,,,,\r\n"
               "Never,-99,-99,1,1,1,X,Y,Z\r\n"));
    // The comment line is not counted, and the row "Never" is not loaded because it stands behind
    // the -1 line.
    EXPECT_EQ(f.table.m_aEntries.size(), 3u);

    std::string r1, r2, r3;
    EXPECT_TRUE(f.table.LookupException(23, 3, 1, "Duct", "x", "y", r1, r2, r3));
    EXPECT_EQ(r1 + "|" + r2 + "|" + r3, "DayA.txt|RepA.txt|Scale");

    struct Lookup {
        int k1, k2, k3;
        const char *s1, *s2, *s3, *day;
    };
    // For the second lookup the first row fails on 24 against 23, so the next row answers, with
    // "Lit" and 5. In the fifth, -99 is an ordinary value on the caller's side: it does not meet
    // the 23 of the first row, and the other rows fail on their texts.
    const Lookup lookups[] = {
        {23, 5, 1, "Duct", "Lit", "y", "DayA.txt"},  // first matching row wins
        {24, 5, 1, "Duct", "Lit", "y", "DayB.txt"},
        {24, 5, 1, "Duct", "lit", "y", "-"},  // texts compare with case
        {23, 3, 1, "duct", "x", "y", "-"},
        {-99, 5, 2, "Duct", "x", "y", "-"},           // a -99 given matches only -99
        {1, 2, 8, "any", "any", "Tail", "DayC.txt"},  // "-99" first key is a wildcard
        {1, 1, 1, "Never", "x", "y", "-"},            // after the end marker
    };
    for (const Lookup& l : lookups) EXPECT_EQ(f.Find(l.k1, l.k2, l.k3, l.s1, l.s2, l.s3), l.day) << l.s1 << " " << l.k1;
}

// Rows are tried from the top, so a row of wildcards answers each lookup and specific rows must
// stand above it. The second lookup shows that negative numbers, zero and empty texts also meet a
// wildcard.
TEST(ExceptionTable, CatchAllRowHidesTheRowsAfterIt) {
    ExceptionFile f;
    ASSERT_TRUE(
        f.Read("-99,-99,-99,-99,-99,-99,DayAll.txt,RepAll.txt,None\r\n"
               "Duct,-99,-99,23,-99,-99,DayA.txt,RepA.txt,Scale\r\n"
               "-1\r\n"));
    EXPECT_EQ(f.Find(23, 1, 1, "Duct", "", ""), "DayAll.txt");
    EXPECT_EQ(f.Find(-5, 0, 99, "", "a", "b"), "DayAll.txt");
}

TEST(ExceptionTable, EndsAndFailures) {
    struct Case {
        const char* name;
        const char* content;
        bool result;
        size_t rows;
        bool message;
    };
    // An integer key of 0 ends the table like an end marker: row B has 0 as its second integer, so
    // only A is kept and C is not read, with a result of true. A table without rows gives false
    // but shows no message, while a read error gives false with one message and keeps the rows
    // before it.
    const Case cases[] = {
        {"EndMarkerFirst", "-1,,,,,,,,\r\n", false, 0, false},
        {"ZeroKeyEndsTable", "A,-99,-99,1,2,3,D,R,C\r\nB,-99,-99,1,0,3,D,R,C\r\nC,-99,-99,1,2,3,D,R,C\r\n-1\r\n", true,
         1, false},
        {"NoEndMarker", "A,-99,-99,1,2,3,D,R,C\r\nB,-99,-99,1,2\r\n", false, 1, true},
        {"TextIntegerKey", "A,-99,-99,one,2,3,D,R,C\r\n-1\r\n", false, 0, true},
    };
    for (const Case& c : cases) {
        ExceptionFile f;
        EXPECT_EQ(f.Read(c.content), c.result) << c.name;
        EXPECT_EQ(f.table.m_aEntries.size(), c.rows) << c.name;
        ASSERT_EQ(Messages().Texts().size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix.
            EXPECT_EQ(Messages().Texts()[0].rfind("Error Reading symbols\r\nFrom File: " + f.path, 0), 0u);
        }
    }

    TempDir dir;
    CLoadShapeExceptionTable missing;
    // A missing file counts as a successful load of an empty table, the opposite of the symbol
    // table. Lookups then find nothing, even with -99 for each key, and leave r1 as it was.
    EXPECT_TRUE(missing.ReadFile(dir / "none.csv"));
    std::string r1 = "kept", r2, r3;
    EXPECT_FALSE(missing.LookupException(-99, -99, -99, "-99", "-99", "-99", r1, r2, r3));
    EXPECT_EQ(r1, "kept");
}

// ---- numeric parameter tables ----

struct NumericFile {
    // Must come before log, which is initialised from it.
    TempDir dir;
    TestLog log{dir};
    std::string Write(const std::string& name, const std::string& content) {
        WriteFile(dir / name, content);
        return dir / name;
    }
};

TEST(NumericTable, LookupWithWildcardsInRowsAndParameters) {
    NumericFile f;
    // Rows may span lines and hold empty cells; the incomplete last row is dropped.
    std::string path = f.Write("BldgHVACSysApplic.csv",
                               "; bldg, hvac, applicable\r\n"
                               "1,2,10\r\n"
                               "1,-99,20\r\n"
                               "-99,3,\r\n30\r\n"
                               "4,4,,,40\r\n"
                               "5,5\r\n");
    CTableList tables;
    // The numbers 2 and 1 are the parameters and values per row, so each three numbers make a row
    // wherever the lines end. "5,5" supplies only two and is dropped, which is why the lookup of
    // {5, 5} fails.
    ASSERT_TRUE(tables.AddTable("BldgHVACSysApplic", path, 2, 1, f.log.File()));
    ASSERT_TRUE(tables.AddTable("Other", f.Write("other.tbl", "7 8 70 71\n"), 1, 3, f.log.File()));
    EXPECT_EQ(tables.GetCount(), 2);

    struct Case {
        std::vector<float> params;
        bool found;
        float value;
    };
    // Here -99 works as a wildcard in the row and in the parameters, and the first fitting row
    // wins. {-99, 3} passes over (1, 2) and takes (1, -99) with 20; {2, -99} fails on both rows
    // starting with 1 and takes (-99, 3) with 30.
    const Case cases[] = {
        {{1, 2}, true, 10},   {{1, 7}, true, 20},   {{9, 3}, true, 30}, {{4, 4}, true, 40},
        {{-99, 3}, true, 20}, {{2, -99}, true, 30}, {{5, 5}, false, 0}, {{-99, -99}, true, 10},
    };
    for (const Case& c : cases) {
        float value = -1;
        EXPECT_EQ(tables.Lookup(1, c.params, 1, value, false), c.found) << c.params[0] << "," << c.params[1];
        // A miss must leave the -1 set before the call.
        EXPECT_EQ(value, c.found ? c.value : -1.0f);
    }

    float value = -1;
    EXPECT_TRUE(tables.Lookup(2, {7}, 3, value, false));
    EXPECT_EQ(value, 71.0f);  // blank-delimited: "7 8 70 71" is one parameter and three values
    // Tables are numbered from 1 in the order they were added, and values within a row from 1 as
    // well. With two tables, positions 0 and 3 are out of range; the first table has one value, so
    // value numbers 0 and 2 are too.
    for (int position : {0, 3}) EXPECT_FALSE(tables.Lookup(position, {1, 2}, 1, value, false));
    for (int valueNumber : {0, 2}) EXPECT_FALSE(tables.Lookup(1, {1, 2}, valueNumber, value, false));
    EXPECT_FALSE(tables.Lookup(1, {1}, 1, value, false));  // too few parameters
    // None of the refused lookups wrote to value, which still holds the 71 found before, and none
    // of them wrote to the log.
    EXPECT_EQ(value, 71.0f);
    EXPECT_TRUE(f.log.Text().empty());
}

TEST(NumericTable, FailuresAreReportedAndTheTableStillAdded) {
    NumericFile f;
    CTableList tables;
    Messages().Clear();
    std::string missing = f.dir / "missing.csv";
    // The failed table still takes position 1, so the tables added later keep the positions their
    // callers expect: 2 for "Empty" and 3 for "Bad".
    EXPECT_FALSE(tables.AddTable("Missing", missing, 2, 1, f.log.File()));
    EXPECT_TRUE(tables.AddTable("Empty", f.Write("empty.csv", ""), 2, 1, f.log.File()));
    std::string bad = f.Write("bad.csv", "1,2,3\r\n4,x,6\r\n");
    EXPECT_FALSE(tables.AddTable("Bad", bad, 2, 1, f.log.File()));
    EXPECT_EQ(tables.GetCount(), 3);

    float value = 0;
    // An empty file loads without an error but has no rows, so even a lookup made only of
    // wildcards finds nothing.
    EXPECT_FALSE(tables.Lookup(2, {-99, -99}, 1, value, false));
    EXPECT_TRUE(tables.Lookup(3, {1, 2}, 1, value, false));  // the row read before the error stays
    EXPECT_EQ(value, 3.0f);

    std::vector<std::string> texts = Messages().Texts();
    // Only the missing and the damaged file are reported; the empty one is not.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Error opening file: " + missing);
    EXPECT_EQ(texts[1].rfind("Error Reading table: Bad\r\nFrom File: " + bad + "\r\n\r\n\t", 0), 0u) << texts[1];
    EXPECT_TRUE(Contains(texts[1], "Expected Floating Point Number"));
    // Each report goes to the box and to the log with the same text, in the order of the AddTable
    // calls.
    EXPECT_EQ(f.log.Text(), texts[0] + texts[1]);
}

}  // namespace
