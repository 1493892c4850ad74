/*
 * Checks how result CSV files are read, split into numbers and written. For combined files, a
 * fixture composes a file text with one part changed, and a helper writes it to a temporary
 * folder, reads it and hands back the outcome, the log and the path. Number parsing is held to
 * atof bit for bit, first on single fields and then through whole rows of a per-run file, so that
 * the row reader and the field splitter cannot drift apart. The per-run tests cover header
 * detection, row widths and the file list, and the last test pins the exact text the writers put
 * out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "controller/results/CSVOutputFile.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "platform/StringUtil.h"

using results_test::TestLog;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A combined output file as the runs leave it, CR LF line ends.
struct CombinedFixture {
    // Text() puts this on the third line of the file. With "" the line is left out altogether, and
    // what follows moves up by one.
    std::string versionLine = "\"Kes Output\",\"Format Version:\",2,\"engine\"";  // "" for none
    // 365 days of 24 hours. The tests below show that one row fewer fails the read, while one row
    // more is ignored.
    int rows = 8760;
    // Replaces hourly row h (1-based) when it returns a non-empty text.
    std::function<std::string(int)> row = [](int) { return std::string(); };

    std::string Text() const {
        std::string t = "; combined results of one run\r\n\"Tresk Combined Output\"\r\n";
        if (!versionLine.empty()) t += versionLine + "\r\n";
        t += "\"Run Case Information\"\r\n";
        t += "\"SFM\",\"CZ12\",\"\",\"Ex\",\"rDXGF\",\"t1\",\"s1\",\"CAv\",\"T08-a\",\"b\",\"c\",";
        // Value v is written as v.5 and should land at index v - 1, so a lost or doubled field
        // shows up as a shift. Halves are exact in a float, which lets the tests compare with
        // EXPECT_EQ.
        for (int v = 1; v <= 158; ++v) {
            if (v == 2)
                t += ",";  // empty field
            else if (v == 3)
                t += "n/a,";  // text in a value field
            else
                t += plat::Format("%d.5,", v);
            if (v == 80) t += "\r\n";  // the fields run over two lines
        }
        t += "\r\n\"Hourly values\"\r\n\"Month\",\"Day\",\"Hour\",\"DayType\",\"COOL\",\"HEAT\"\r\n";
        for (int h = 1; h <= rows; ++h) {
            std::string r = row(h);
            // For h = 101 this gives "1,5,6,2,101.25,0.5": the COOL column carries the row number,
            // so a test can tell which row it got. An override that returns "" falls back to this
            // row.
            if (r.empty()) r = plat::Format("%d,%d,%d,2,%d.25,0.5", 1 + h / 745, 1 + h / 24 % 31, 1 + h % 24, h);
            t += r + "\r\n";
            if (h == 100) t += "; a comment between rows\r\n";
        }
        return t;
    }
};

struct CombinedRead {
    bool ok;
    std::string log;
    std::string path;
    CCSVCombinedOutputFile file;
};

// Writes the fixture to a file, reads it and fills in all of out. The log and the temporary folder
// are local, so the log text is copied out before they go away; the path is kept so that a test
// can look for it in the log.
void ReadCombined(const CombinedFixture& fixture, CombinedRead& out) {
    // Counts over all calls in the process, so no two reads share a file name and a path found in
    // a log belongs to that read.
    static int counter = 0;
    TempDir dir("results-csv");
    out.path = dir / plat::Format("run%d.csv", ++counter);
    WriteFile(out.path, fixture.Text());
    TestLog log;
    out.ok = out.file.ReadCSVFile(out.path, log.File());
    out.log = log.Text();
}

}  // namespace

TEST(CombinedOutputFile, ReadsHeadRunCaseAndAYearOfRows) {
    CombinedRead r;
    ReadCombined(CombinedFixture(), r);
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(r.log, "");
    EXPECT_EQ(r.file.m_nFormatVersion, 2);
    // The leading comment line is not kept. The text after the version number gets an entry of its
    // own, besides the whole version line that already contains it.
    EXPECT_EQ(r.file.m_saHeaderLines,
              (CStringArray{"\"Tresk Combined Output\"", "\"Kes Output\",\"Format Version:\",2,\"engine\"",
                            "\"engine\"", "\"Run Case Information\""}));
    ASSERT_EQ(r.file.m_saInfoValues.size(), 11u);
    EXPECT_EQ(r.file.m_saInfoValues[1], "CZ12");
    EXPECT_EQ(r.file.m_saInfoValues[2], "");
    EXPECT_EQ(r.file.m_saInfoValues[10], "c");
    ASSERT_EQ(r.file.m_vecRunCaseValues.size(), 158u);
    EXPECT_EQ(r.file.m_vecRunCaseValues[0], 1.5f);
    // The empty field and the "n/a" both read as 0 and keep their places, so the values behind
    // them do not move up.
    EXPECT_EQ(r.file.m_vecRunCaseValues[1], 0.0f);
    EXPECT_EQ(r.file.m_vecRunCaseValues[2], 0.0f);
    // Value 81 is the first one on the second line of fields: the line break neither ends the list
    // nor adds an empty value.
    EXPECT_EQ(r.file.m_vecRunCaseValues[80], 81.5f);
    EXPECT_EQ(r.file.m_vecRunCaseValues[157], 158.5f);
    EXPECT_EQ(r.file.m_saHourlyHeaderLines.back(), "\"Month\",\"Day\",\"Hour\",\"DayType\",\"COOL\",\"HEAT\"");
    ASSERT_EQ(r.file.m_vecHourlyRows.size(), 8760u);
    EXPECT_EQ(r.file.m_nHourlyValueCount, 6);
    EXPECT_EQ(r.file.m_vecHourlyRows[100][4], 101.25f);  // the row after the comment
    EXPECT_EQ(r.file.m_vecHourlyRows[8759][4], 8760.25f);
}

TEST(CombinedOutputFile, KeepsTheFirst8760RowsOfALongerFile) {
    CombinedFixture fixture;
    fixture.rows = 8761;
    CombinedRead r;
    ReadCombined(fixture, r);
    ASSERT_TRUE(r.ok) << r.log;
    ASSERT_EQ(r.file.m_vecHourlyRows.size(), 8760u);
    // Row 8760 is still the last one, so the surplus row is dropped from the end and not from the
    // start.
    EXPECT_EQ(r.file.m_vecHourlyRows.back()[4], 8760.25f);
}

TEST(CombinedOutputFile, RefusesBadFilesWithTheirMessage) {
    // The overlong row case captures this string by reference, so it has to outlive the table and
    // the loop below.
    const std::string longRow = "1,1,1,2," + std::string(4000, '7') + ",0.5";
    const struct {
        const char* name;
        std::function<void(CombinedFixture&)> change;
        std::vector<std::string> expected;
    } cases[] = {
        {"version 3",
         [](CombinedFixture& f) { f.versionLine = "\"Format Version:\",3"; },
         {"Not Supported, Cannot Load Kes Output Info"}},
        {"no version",
         [](CombinedFixture& f) { f.versionLine = ""; },
         {"Error Reading CSV data for weighting.\r\nFrom File: ", "Unexpected End Of File"}},
        {"version last",
         [](CombinedFixture& f) { f.versionLine = "\"a\",\"Format Version:\""; },
         {"Format Version String not found CSV Kes output File"}},
        {"8759 rows",
         [](CombinedFixture& f) { f.rows = 8759; },
         {"Error Reading CSV data for weighting.", "Unexpected End Of File"}},
        {"uneven row",
         [](CombinedFixture& f) { f.row = [](int h) { return h == 50 ? "1,2,3" : ""; }; },
         {"Incorrect number of hourly data values in CSV Kes output File"}},
        // A row longer than a record line is reported with its line number.
        {"overlong row",
         [&](CombinedFixture& f) { f.row = [&](int h) { return h == 7 ? longRow : ""; }; },
         {"Error Reading CSV data for weighting.", "Line Number: 15", "File Format Error"}},
    };
    for (const auto& c : cases) {
        CombinedFixture fixture;
        c.change(fixture);
        CombinedRead r;
        ReadCombined(fixture, r);
        EXPECT_FALSE(r.ok) << c.name;
        for (const auto& e : c.expected) EXPECT_NE(r.log.find(e), std::string::npos) << c.name << ": " << r.log;
        // Whatever the reason for the refusal, the log must also name the file that was read.
        EXPECT_NE(r.log.find(r.path), std::string::npos) << c.name;
    }

    CCSVCombinedOutputFile missing;
    TestLog log;
    EXPECT_FALSE(missing.ReadCSVFile("/nonexistent/run.csv", log.File()));
    EXPECT_NE(log.Text().find("Kes Output CSV File: /nonexistent/run.csv does not exist \r\n"), std::string::npos);
}

TEST(CSVValues, SplitAtCommasAsTheRowReaderDoes) {
    const struct {
        const char* line;
        std::vector<float> values;
    } cases[] = {
        {"1,2,3", {1, 2, 3}}, {"1,2,3,", {1, 2, 3, 0}},
        {",1,2", {0, 2}},  // the first field runs to the second comma
        {"a,2.5e1", {0, 25}}, {"", {0}},
    };
    for (const auto& c : cases) {
        std::vector<float> got;
        int position = 0;
        const std::string line = c.line;
        // The position is carried from call to call, and the loop ends once it is negative or past
        // the text. For "1,2,3," the third call must leave it below 6, or the final empty field
        // would never be read as 0. A do loop is needed because an empty line still yields one
        // value, 0.
        do {
            got.push_back(ParseNextCSVValue(line, position));
        } while (position >= 0 && position < static_cast<int>(line.size()));
        EXPECT_EQ(got, c.values) << c.line;
    }
}

// Fields are read as atof reads them in the C locale, to the last bit, for
// the forms that take the quick path and for those that do not.
TEST(CSVValues, EveryFieldReadsAsAtofReadsIt) {
    // Picked for the edges of the syntax and of the range: signs, bare points, unfinished
    // exponents, hex, infinities and trailing text. 3.4028236e38 is just above the largest float,
    // and 1e-46 is below the smallest one.
    std::vector<std::string> fields = {"0",
                                       "-0",
                                       "1.5",
                                       "-.25",
                                       ".5e3",
                                       "1e",
                                       "1e+",
                                       "2.5E-3",
                                       "007",
                                       "1.5 kWh",
                                       " 1.5",
                                       "+1.5",
                                       "0x1A",
                                       "-0x10",
                                       "inf",
                                       "-nan",
                                       "1e400",
                                       "-1e-400",
                                       "4.9e-324",
                                       "2e-310",
                                       ".",
                                       "-",
                                       "n/a",
                                       "12345678901234567890123",
                                       "0.1000000000000000055511151231257827",
                                       "1.5\n",
                                       "3.4028235e38",
                                       "3.4028236e38",
                                       "1e-46"};
    // The fixed seed makes each run test the same fields, so a failure can be repeated.
    std::mt19937_64 random(57);
    const char* forms[] = {"%.17g", "%g", "%f", "%.3e", "%.9g", "%a"};
    for (int i = 0; i < 30000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Two of three numbers are scaled to a moderate size: up to eight digits times a power of
        // two from -40 to 23. The others keep their raw bits, which may be NaN, infinite or
        // denormal. As i % 3 is 0 just where i % 6 is 0 or 3, raw bits are printed with "%.17g" or
        // "%.3e", not with "%f", which could run to hundreds of digits.
        if (i % 3) d = std::ldexp(static_cast<double>(bits % 100000000), static_cast<int>(bits >> 58) - 40);
        fields.push_back(plat::Format(forms[i % 6], d));
    }
    for (const std::string& field : fields) {
        // The expected value goes through double and is then narrowed. Parsing straight to float
        // can round differently in the last bit.
        const float expected = static_cast<float>(plat::Atof(field));
        int position = 0;
        const float got = ParseNextCSVValue(field, position);
        // Comparing bytes tells -0 from 0 and lets a NaN match itself, neither of which == would
        // do.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << field;
        const double exact = ParseCSVNumber(field.data(), field.data() + field.size());
        const double atof = plat::Atof(field);
        EXPECT_EQ(std::memcmp(&exact, &atof, sizeof exact), 0) << field;
    }

    // The same fields eight to a row of a per-run file: each row reads as
    // the field-by-field split of its line does.
    std::string text = "Month,Day,\r\n";
    std::vector<std::string> lines;
    // Fields left over after the last full group of eight are not put in a row.
    for (size_t i = 0; i + 8 <= fields.size(); i += 8) {
        std::string line;
        // The line feed inside "1.5\n" is taken out here, as it would break the row in two.
        for (size_t k = i; k < i + 8; ++k) line += (k > i ? "," : "") + plat::ReplaceAll(fields[k], "\n", "");
        // The expected split works on a line that ends in a bare "\n", though the file has CR LF;
        // the per-run reader keeps header lines in that same form, as "Run x\n" further down
        // shows.
        lines.push_back(line + "\n");
        text += line + "\r\n";
    }
    TempDir dir("csv-values");
    const std::string path = dir / "values.csv";
    WriteFile(path, text);
    CCSVOutputFile file(path, "values");
    ASSERT_TRUE(file.ReadCSVFile(path));
    ASSERT_EQ(file.m_vecHourlyRows.size(), lines.size());
    for (size_t r = 0; r < lines.size(); ++r) {
        std::vector<float> expected;
        int position = 0;
        do {
            expected.push_back(ParseNextCSVValue(lines[r], position));
        } while (position >= 0 && position < static_cast<int>(lines[r].size()));
        // The sizes must agree before the bytes are compared, or memcmp could read past the
        // shorter row.
        ASSERT_EQ(file.m_vecHourlyRows[r].size(), expected.size()) << lines[r];
        EXPECT_EQ(std::memcmp(file.m_vecHourlyRows[r].data(), expected.data(), expected.size() * sizeof(float)), 0)
            << lines[r];
    }
}

// The column count comes out one above the number of values in the first row: "1,2,3" gives 4, and
// "1,2,3," gives 5 because the trailing comma adds a 0. It need not match the column names.
// Without a Month line all the text counts as header, and the read still succeeds. An uneven row
// fails the read but leaves the rows before it in place.
TEST(PerRunOutputFile, ReadsHeaderLinesAndRowsOfAnyLength) {
    TempDir dir("results-csv");
    std::string wide = "1,1,1";
    for (int i = 0; i < 300; ++i) wide += ",0.123456";
    const struct {
        const char* name;
        std::string text;
        bool ok;
        size_t headers;
        size_t rows;
        int columns;
    } cases[] = {
        {"plain", "Run x\r\nMonth,Day,Hour,kWh\r\n1,2,3\r\n4,5,6\r\n", true, 2, 2, 4},
        {"trailing comma", "Month,Day,\r\n1,2,3,\r\n", true, 1, 1, 5},
        {"no column header", "a\r\nb,c\r\n1,2\r\n", true, 3, 0, 0},
        {"uneven row", "Month,Day,Hour\r\n1,2\r\n1,2,3\r\n4,5\r\n", false, 1, 1, 3},
        // A row of more than 512 characters stays one row.
        {"wide rows", "Month,Day,Hour\r\n" + wide + "\r\n" + wide + "\r\n", true, 1, 2, 304},
    };
    for (const auto& c : cases) {
        const std::string path = dir / (std::string(c.name) + ".csv");
        WriteFile(path, c.text);
        CCSVOutputFile file(path, c.name);
        // Cleared for each case, so the check at the end of the loop sees this read alone: even
        // the uneven file must fail without a message.
        testing_support::Messages().Clear();
        EXPECT_EQ(file.ReadCSVFile(path), c.ok) << c.name;
        EXPECT_EQ(file.m_saHeaderLines.size(), c.headers) << c.name;
        EXPECT_EQ(file.m_vecHourlyRows.size(), c.rows) << c.name;
        EXPECT_EQ(file.m_nColumnCount, c.columns) << c.name;
        EXPECT_TRUE(testing_support::Messages().Texts().empty()) << c.name;
    }
    // Reads the plain.csv that the loop above left in the folder, so that case has to keep its
    // name.
    CCSVOutputFile plain;
    ASSERT_TRUE(plain.ReadCSVFile(dir / "plain.csv"));
    EXPECT_EQ(plain.m_saHeaderLines[0], "Run x\n");
    EXPECT_EQ(plain.m_vecHourlyRows[1], (std::vector<float>{4, 5, 6}));

    testing_support::Messages().Clear();
    CCSVOutputFileList list;
    EXPECT_FALSE(list.AddFile(dir / "missing.csv"));
    // A file that fails to open still takes a place in the list, so the count alone does not tell
    // how many files were loaded.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(testing_support::Messages().Texts(),
              std::vector<std::string>{"Error opening file: " + (dir / "missing.csv")});
    EXPECT_TRUE(list.AddFile(dir / "plain.csv"));
    EXPECT_EQ(list.GetTail()->m_vecHourlyRows.size(), 2u);
    list.RemoveAllFiles();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ResultCSVWriters, CopyTheHeadIntoAWeightedFile) {
    TempDir dir("results-csv");
    CCSVCombinedOutputFile combined;
    combined.m_saHeaderLines = {"head 1", "head 2"};
    combined.m_saInfoValues = {"SFM", "", "CZ12"};
    combined.m_saHourlyHeaderLines = {"\"Month\",\"DayType\",\"COOL\""};
    CCSVOutputFile perRun;
    // The two entries without text must leave no field behind, and the line feed of the first must
    // not get inside the quotes.
    perRun.m_saHeaderLines = {"Hourly Results\n", "", "\n", "Run x"};
    // WriteQuotedFields drops the last two characters of a text, so "abcd" comes out as "ab", and
    // it skips the empty one. WriteInfoColumnNames, in contrast, writes an empty value as "".
    CStringArray quoted = {"abcd", ""};
    {
        CTextioFile out((dir / "weighted.csv").c_str(), CTextioFile::modeWrite);
        combined.WriteHeaderLines(out);
        combined.WriteInfoColumnNames(out);
        out.EndLine();
        // No EndLine follows this call, unlike the info names above: the expected text shows that
        // the column name line brings its own line end.
        combined.WriteValueColumnNames(out);
        combined.WriteQuotedFields(out, quoted);
        out.EndLine();
        EXPECT_EQ(perRun.WriteHeaderFields(out), 1);
        out.Close();
    }
    EXPECT_EQ(testing_support::ReadFile(dir / "weighted.csv"),
              "head 1\r\nhead 2\r\n\"SFM\",\"\",\"CZ12\",\r\n\"Month\",\"DayType\",\"COOL\"\r\n"
              "\"ab\" ,\r\n\"Hourly Results\" ,\"Run x\" ,");
}
