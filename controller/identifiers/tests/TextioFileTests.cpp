/*
 * Exercises CTextioFile by writing small files and reading them back, in both its reading and its
 * writing role. Reader puts given bytes into a temporary file and opens it, Written returns the
 * bytes a writer produced, and Catch turns a raised read error into a value to compare. The file
 * name matters throughout, because its extension decides whether commas or blanks separate fields.
 * Reads share one position in the current line, so the order of calls within a test is part of
 * what it checks. The last tests compare number output with printf and cross the reader's block
 * boundary.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "controller/identifiers/TextioFile.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A file with the given name and bytes, opened to read.
class Reader {
public:
    // The bytes have to be on disk before the open, since opening a missing file to read throws.
    // The name is the caller's because its extension selects the delimiter.
    Reader(const std::string& name, const std::string& bytes) {
        path_ = dir_ / name;
        WriteFile(path_, bytes);
        file_.reset(new CTextioFile(path_.c_str(), CTextioFile::modeRead));
    }
    CTextioFile& operator*() { return *file_; }
    CTextioFile* operator->() { return file_.get(); }
    const std::string& Path() const { return path_; }

private:
    // Members are destroyed in reverse order, so the reader goes before the folder that holds its
    // file.
    TempDir dir_;
    std::string path_;
    std::unique_ptr<CTextioFile> file_;
};

// Runs a read and returns the exception it raised (code -1 when none).
CTextioException Catch(const std::function<void()>& read) {
    try {
        read();
    } catch (CTextioException* e) {
        // The exception is thrown as a pointer and Delete ends its life, so the copy has to be
        // taken first. Exceptions of other types pass through to the test.
        CTextioException copy = *e;
        e->Delete();
        return copy;
    }
    // The codes compared in these tests start at 0, so a read that fails to throw shows up as a
    // mismatch.
    return CTextioException(-1, "", 0, 0);
}

// What a writer produced, read back as bytes.
std::string Written(const std::string& name, const std::function<void(CTextioFile&)>& write) {
    TempDir dir;
    std::string path = dir / name;
    {
        CTextioFile file(path.c_str(), CTextioFile::modeWrite);
        write(file);
        // Closing inside this block makes sure that the output is on disk before ReadFile looks at
        // it.
        file.Close();
    }
    return ReadFile(path);
}

TEST(TextioFile, CsvNameInAnyCaseSelectsCommasElseBlanks) {
    struct {
        const char* name;
        // The first string read from "x,y z": a comma file stops at the comma and gives x, any
        // other stops at the blank and gives x,y. The name csv without a dot does not count as the
        // extension.
        const char* first;
    } cases[] = {{"a.csv", "x"},   {"a.CSV", "x"}, {"b.Csv", "x"},      {"a.cs", "x,y"},
                 {"a.txt", "x,y"}, {"csv", "x,y"}, {"a.csv.txt", "x,y"}};
    for (const auto& c : cases) {
        Reader file(c.name, "x,y z\r\n");
        EXPECT_EQ(file->ReadString(false, true), c.first) << c.name;
    }
}

TEST(TextioFile, CommentsAndBlankLinesAreSkippedWhereverAFieldMayStart) {
    struct {
        const char* bytes;
        // What remains once comments are dropped. A quoted cell that starts with a semicolon
        // comments out its whole line, so the 1 behind it is not read and 7 comes first.
        std::vector<long> values;
    } cases[] = {
        {"; header\r\n\r\n   \t\r\n42\r\n", {42}},
        {"\"; a comment cell\",1\r\n7\r\n", {7}},
        {"1,2 ; rest of the line, 99\r\n3\r\n", {1, 2, 3}},
        {"5\n6", {5, 6}},  // line feeds alone, and no line end at the end
    };
    for (const auto& c : cases) {
        Reader file("t.csv", c.bytes);
        for (long expected : c.values) {
            // Called before the first field as well, when no delimiter has been passed yet, and it
            // must not lose that field.
            file->SkipToNextField(false);
            EXPECT_EQ(file->ReadInteger(false, false), expected) << c.bytes;
        }
    }
}

TEST(TextioFile, QuotedAndBareStrings) {
    {
        Reader file("q.csv", "\"a, b\"  ,12\r\n");
        EXPECT_EQ(file->ReadString(true, true), "a, b");
        // Reading the quoted field also consumed the blanks after the closing quote and the comma,
        // so the next read starts right at 12.
        EXPECT_EQ(file->m_szLine[file->m_nPosition], '1');
        EXPECT_EQ(file->ReadInteger(false, false), 12);
    }
    {
        Reader file("e.csv", ",x,\"open to the end\r\n");
        // A comma at the start means an empty field. The comma is consumed, or the next read would
        // return the same empty field again.
        EXPECT_EQ(file->ReadString(false, false), "");
        EXPECT_EQ(file->m_nPosition, 1u);
        EXPECT_EQ(file->ReadString(false, false), "x");
        // A missing closing quote ends the string at the line end without an error, unlike
        // ReadQuotedString, which raises one.
        EXPECT_EQ(file->ReadString(false, false), "open to the end");
        EXPECT_EQ(file->ReadString(false, false), "");  // at the line end
    }
    {
        Reader file("m.txt", "  \"two\r\nlines\" \"one\" rest of line \r\n");
        // With true the string may run over the line end, and the CR LF inside it comes back as a
        // single line feed.
        EXPECT_EQ(file->ReadQuotedString(true), "two\nlines");
        EXPECT_EQ(file->ReadQuotedString(false), "one");
        EXPECT_EQ(file->ReadToEndOfLine(), "rest of line ");
    }
}

TEST(TextioFile, NumbersInCsvFields) {
    Reader file("n.csv", ",abc,ABC\r\n");
    // The first flag lets an empty field count as 0. Number reads leave the comma in place, so the
    // caller has to step over it with SkipToNextField before the next field.
    EXPECT_EQ(file->ReadInteger(true, false), 0);
    EXPECT_EQ(file->m_szLine[file->m_nPosition], ',');
    file->SkipToNextField(true);
    EXPECT_EQ(file->ReadInteger(false, true), 0);  // letters skipped, comma stays
    EXPECT_EQ(file->m_szLine[file->m_nPosition], ',');
    file->SkipToNextField(false);
    // With both flags off, the letters that gave 0 one field earlier raise error 1.
    EXPECT_EQ(Catch([&] { file->ReadInteger(false, false); }).m_nErrorCode, 1);

    Reader reals("r.csv", "1.5e3,12.5xy,-7,12.5\r\n");
    EXPECT_DOUBLE_EQ(reals->ReadReal(false, false), 1500.0);
    EXPECT_EQ(reals->m_szLine[reals->m_nPosition], ',');
    reals->SkipToNextField(false);
    // The letters after the number are dropped up to the comma, so they can't spoil the next
    // field.
    EXPECT_DOUBLE_EQ(reals->ReadReal(false, false), 12.5);
    EXPECT_EQ(reals->m_szLine[reals->m_nPosition], ',');
    reals->SkipToNextField(false);
    int whole = 0;
    reals->ReadInt(whole);
    EXPECT_EQ(whole, -7);
    reals->SkipToNextField(false);
    // An integer read stops at the point and does not round. What is left would be the start of
    // the next read.
    EXPECT_EQ(reals->ReadInteger(false, false), 12);  // the point and the 5 stay
    EXPECT_EQ(reals->m_szLine[reals->m_nPosition], '.');
}

TEST(TextioFile, NamesPropertiesAndOperators) {
    Reader file("p.txt", "Abc_1 DEFAULT Part:Sub[q 1] <= 9 2name\r\n");
    EXPECT_EQ(file->ReadName(false, false), "Abc_1");
    std::string name;
    // The word DEFAULT returns 1 and an ordinary name returns 0 with the text in name. The blank
    // in Part:Sub[q 1] does not end the name because it stands inside brackets.
    EXPECT_EQ(file->ReadPropertyName(name, false), 1);
    EXPECT_EQ(file->ReadPropertyName(name, false), 0);
    EXPECT_EQ(name, "Part:Sub[q 1]");
    EXPECT_EQ(file->ReadOperator(), 1);
    EXPECT_EQ(file->ReadInteger(false, false), 9);
    // A name can't start with a digit, so 2name raises error 0.
    EXPECT_EQ(Catch([&] { file->ReadName(false, false); }).m_nErrorCode, 0);

    struct {
        const char* text;
        // 6 is the answer for text that is no operator, including the reversed => and an empty
        // string.
        int code;
    } operators[] = {{"=", 0}, {"<=", 1}, {">=", 2}, {"<", 3}, {">", 4}, {"!=", 5}, {"=>", 6}, {"", 6}};
    for (const auto& c : operators) EXPECT_EQ(CTextioFile::FindOperatorIndex(c.text), c.code) << c.text;
}

TEST(TextioFile, EveryErrorCarriesItsCodeLineAndColumn) {
    struct {
        const char* bytes;
        std::function<void(CTextioFile&)> read;
        int code, line, column;
    } cases[] = {
        {"", [](CTextioFile& f) { f.ReadString(false, true); }, 3, 0, 0},
        {"1\r\n", [](CTextioFile& f) { f.ReadInteger(false, false), f.ReadInteger(false, false); }, 3, 1, 2},
        {";c\r\n x\r\n", [](CTextioFile& f) { f.ReadQuotedString(false); }, 0, 2, 2},
        {"\"open\r\n", [](CTextioFile& f) { f.ReadQuotedString(false); }, 0, 1, 5},
        {"\"open\r\n", [](CTextioFile& f) { f.ReadQuotedString(true); }, 3, 1, 5},
        {"1,\r\n  x\r\n", [](CTextioFile& f) { f.ReadInteger(false, false), f.ReadInteger(false, false); }, 1, 1, 2},
        {"ab,x\r\n", [](CTextioFile& f) { f.ReadReal(false, true), f.ReadReal(false, false); }, 2, 1, 3},
        {"x\r\n", [](CTextioFile& f) { f.ReadName(false, false), f.ThrowFormatError(); }, 4, 1, 1},
    };
    for (const auto& c : cases) {
        Reader file("e.csv", c.bytes);
        CTextioException e = Catch([&] { c.read(*file); });
        EXPECT_EQ(e.m_nErrorCode, c.code) << c.bytes;
        EXPECT_EQ(e.m_nLineNumber, c.line) << c.bytes;
        EXPECT_EQ(e.m_nColumnNumber, c.column) << c.bytes;
        EXPECT_EQ(e.m_strFileName, file.Path());
    }
    Reader file("e.txt", "x\r\n");
    for (int code = 5; code <= 10; ++code) {
        CTextioException e = Catch([&] { file->ThrowError(code); });
        EXPECT_EQ(e.m_strMessage, std::string("Error Reading File\r\n") + file.Path() +
                                      "\r\nLine Number: 0\r\nColumn Number: 0\r\n" + TextioErrorMessages[code] +
                                      "\r\n");
    }
}

TEST(TextioFile, OverlongLineIsAReadErrorUnlessItIsAComment) {
    // 5000 characters before the line end, well over what the reader holds for one line, while the
    // fitting line below just stays within it.
    std::string longData = "1," + std::string(4998, '7') + "\r\n";
    std::string longComment = ";" + std::string(4999, 'c') + "\r\n";
    std::string fitting = std::string(3066, ' ') + "8,9\r\n";  // 3069 characters and the line feed
    Reader file("l.csv", longComment + fitting + longData);
    EXPECT_EQ(file->ReadInteger(false, false), 8);
    EXPECT_EQ(file->GetLineNumber(), 2);
    file->SkipToNextField(false);
    EXPECT_EQ(file->ReadInteger(false, false), 9);
    file->SkipToNextField(false);
    // The overlong line still yields its first field. The error comes when a read runs into the
    // cut, here in the long row of sevens, and reports column 3070.
    EXPECT_EQ(file->ReadInteger(false, false), 1);
    file->SkipToNextField(false);
    CTextioException e = Catch([&] { file->ReadInteger(false, false); });
    EXPECT_EQ(e.m_nErrorCode, 4);
    EXPECT_EQ(e.m_nLineNumber, 3);
    EXPECT_EQ(e.m_nColumnNumber, 3070);

    // A comment that starts in the middle of a long line drops the rest of it.
    Reader tail("t.csv", "5 ;" + std::string(5000, 'c') + "\r\n6\r\n");
    EXPECT_EQ(tail->ReadInteger(false, false), 5);
    EXPECT_EQ(tail->ReadInteger(false, false), 6);
    // The dropped rest of the long line is not counted as further lines.
    EXPECT_EQ(tail->GetLineNumber(), 2);
}

// The layouts treat width differently. A quoted field counts its quotes, so abcdef at 5 keeps abc,
// while a quoted column does not, so ab at 4 gets two blanks after the quotes. A text field cuts
// at the width but pads to one less, so ab at 5 becomes four characters. Width 0 writes nothing
// for text, but for numbers it just means no padding, and a negative width aligns left.
TEST(TextioFile, WrittenFieldLayouts) {
    struct {
        const char* name;
        std::function<void(CTextioFile&)> write;
        std::string bytes;
    } cases[] = {
        {"b.csv",
         [](CTextioFile& f) {
             // ExchangeBool works in both directions through a reference, so it needs a variable
             // even when writing.
             bool y = true;
             f.ExchangeBool(y);
         },
         "\"Y\"   ,"},
        {"b.txt",
         [](CTextioFile& f) {
             bool n = false;
             f.ExchangeBool(n);
         },
         "\"N\"    "},
        {"s.csv",
         [](CTextioFile& f) {
             std::string s = "abc";
             f.ExchangeString(s, -1);
         },
         "\"abc\" ,"},
        {"q.csv", [](CTextioFile& f) { f.WriteQuotedField("abcdef", 5); }, "\"abc\" ,"},
        {"1.csv", [](CTextioFile& f) { f.WriteQuotedField("a", 1); }, "\"\","},
        {"0.csv", [](CTextioFile& f) { f.WriteQuotedField("a", 0), f.WriteTextField("a", 0); }, ""},
        {"c.csv", [](CTextioFile& f) { f.WriteQuotedColumn("ab", 4), f.WriteQuotedColumnSpaced("ab", 4); },
         "\"ab\"  ,\"ab\"   ,"},
        {"t.csv", [](CTextioFile& f) { f.WriteTextField("abcdef", 4), f.WriteTextField("ab", 5); }, "abcdab  "},
        {"n.csv", [](CTextioFile& f) { f.WriteInteger(-12, 5), f.WriteFloat(1.5f, 0), f.WriteDouble(0.25, -6); },
         "  -12,1.5,0.25  ,"},
        {"v.txt", [](CTextioFile& f) { f.WriteFloatValue(2.0f, 3), f.EndLine(), f.WriteLine("raw"); },
         "  2\r\nraw\r\n"},
        {"k.txt", [](CTextioFile& f) { f.WriteChar('x'), f.WriteCommentBanner("Title"), f.WriteComment(" c"); },
         "x\r\n" + std::string(79, ';') + "\r\n;; Title\r\n\r\n; c\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(c.name, c.write), c.bytes) << c.name;
}

TEST(TextioFile, WriterBreaksTheLineBeforeColumn3071) {
    std::string bytes = Written("w.csv", [](CTextioFile& f) {
        f.WriteTextField("", 3000);  // 2999 blanks
        f.WriteInteger(1, 70);       // ends at column 3069 plus the delimiter: still fits
        f.WriteInteger(2, 1);        // 3070 + 1 reaches 3071: new line first
        // The break inserted by the writer counts as a line, and the position restarts: 2 and its
        // comma give 2.
        EXPECT_EQ(f.GetLineNumber(), 1);
        EXPECT_EQ(f.m_nPosition, 2u);
    });
    EXPECT_EQ(bytes.size(), 3070u + 2 + 2);
    EXPECT_EQ(bytes.substr(3068), "1,\r\n2,");
}

TEST(TextioFile, ExchangeReadsBackWhatItWrote) {
    TempDir dir;
    // Blank-delimited: in read mode the exchange passes over blanks, not commas.
    std::string path = dir / "record.txt";
    std::string text = "Measure A";
    int count = 42;
    unsigned flags = 7;
    long big = -123456;
    float ratio = 0.5f;
    double value = 1234.5;
    bool on = true;
    // The same calls write or read depending on the mode the file was opened in, so the order of
    // fields can't differ between the two directions.
    auto exchange = [&](CTextioFile& f) {
        f.ExchangeString(text, 20);
        f.ExchangeInt(count, 4);
        f.ExchangeInt(flags, 0);
        f.ExchangeInt(big, 0);
        f.ExchangeFloat(ratio, 6);
        f.ExchangeDouble(value, 0);
        f.ExchangeBool(on);
        f.EndLine();
    };
    {
        CTextioFile out(path.c_str(), CTextioFile::modeWrite);
        out.WriteComment(" one record");
        exchange(out);
        out.Close();
    }
    std::string savedText = text;
    // Cleared so that an exchange that reads nothing can't pass by leaving the old values in
    // place.
    text.clear(), count = 0, flags = 0, big = 0, ratio = 0, value = 0, on = false;
    CTextioFile in(path.c_str(), CTextioFile::modeRead);
    exchange(in);
    EXPECT_EQ(text, savedText);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(flags, 7u);
    EXPECT_EQ(big, -123456);
    EXPECT_FLOAT_EQ(ratio, 0.5f);
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_TRUE(on);
}

TEST(TextioFile, OpenFailuresAndFileExists) {
    TempDir dir;
    std::string missing = dir / "missing.csv";
    try {
        CTextioFile file(missing.c_str(), CTextioFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ENOENT);
        // The constructor's exception carries the cause and system error, but no file name.
        EXPECT_EQ(e->m_strFileName, "");
        e->Delete();
    }
    CTextioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((dir / "no/folder.csv").c_str(), CTextioFile::modeWrite, &error));
    EXPECT_EQ(error.m_lOsError, ENOENT);
    // The delimiter mode is set from the name even though the open failed.
    EXPECT_TRUE(file.m_bCSV);

    WriteFile(dir / "there.txt", "");
    EXPECT_TRUE(FileExists((dir / "there.txt").c_str()));
    EXPECT_FALSE(FileExists(missing.c_str()));
    EXPECT_FALSE(FileExists(dir.Path().c_str()));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace

// Numbers are written as printf's "%*g" would write them, byte for byte: the
// weighted files' readers and the tests' hand-made files depend on it.
TEST(TextioFile, NumbersAreWrittenAsPrintfWritesThem) {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-5, 1e-4, 123456., 1234567, 999999.5, 9999995., 1e100,
                                  -2.5e-300, 4.9e-324, 0.1f, 1.0f / 3, 8760.25f, -3.40282e38f, 1e16, std::nan(""),
                                  -HUGE_VAL,
                                  // seven digits ending in 5, and nines that carry into a new digit
                                  1.234565, 0.1234565, 2.5e-5, 9.999995e-5, 99999.95, 9999995e10, 0.00999999, -999999.9,
                                  1e-4 - 1e-20, 123456.5, 0.0001234565};
    // A fixed seed gives the same values on each run, so a mismatch can be reproduced.
    std::mt19937_64 random(57);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double d;
        // Copying the raw bits yields doubles of all magnitudes, with NaN, infinities and
        // denormals possible among them.
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(
            i % 2 ? d : static_cast<float>(std::ldexp(static_cast<double>(bits % 2000000) - 1e6, i % 60 - 40)));
        // Seven-digit decimals, ties among them, from 1e-7 to 1e9.
        values.push_back(static_cast<double>(bits % 10000000) * std::pow(10.0, static_cast<int>(i % 17) - 14));
    }
    // 0 and 1 add no padding, -6 aligns left as printf does for a negative star argument, and 40
    // is wider than the numbers themselves.
    for (int width : {0, 1, 4, 12, -6, 40}) {
        std::string expected;
        for (double v : values) expected += plat::Format("%*g", width, v) + ",";
        const std::string got = Written("n.csv", [&](CTextioFile& f) {
            for (double v : values) f.WriteDouble(v, width);
        });
        // The writer breaks its lines; the numbers stay the same.
        EXPECT_EQ(plat::ReplaceAll(got, "\r\n", ""), expected) << "width " << width;
    }
}

// Floats beside a seven-digit tie (d.dddddd5): the float's shortest digits
// may lie on the other side of the tie than its exact value.
TEST(TextioFile, FloatsBesideSixDigitTiesAreWrittenAsPrintfWritesThem) {
    std::vector<float> values;
    std::mt19937_64 random(571);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        const double tie = (static_cast<double>(bits % 9000000 + 1000000) * 10 + 5) *
                           std::pow(10.0, static_cast<int>(bits % 19) - 14) * (i % 2 ? -1 : 1);
        float f = static_cast<float>(tie);
        // Goes two floats towards zero, and the next loop collects five neighbours moving away
        // from it: two below the start, the start itself and two above. Aiming at f * 2 keeps that
        // direction for negative values too.
        for (int step = 0; step < 2; ++step) f = std::nextafter(f, 0.0f);
        for (int step = 0; step < 5; ++step, f = std::nextafter(f, f * 2)) values.push_back(f);
    }
    std::string expected;
    for (float v : values) expected += plat::Format("%*g", 4, static_cast<double>(v)) + ",";
    const std::string got = Written("t.csv", [&](CTextioFile& f) {
        for (float v : values) f.WriteFloat(v, 4);
    });
    EXPECT_EQ(plat::ReplaceAll(got, "\r\n", ""), expected);
}

// Lines read the same wherever they fall in the reader's blocks: a CR LF
// split between two blocks, a lone CR, a CR at the end of the file.
TEST(TextioFile, LineEndsAcrossReadBlocks) {
    // 642 lines of 100 characters plus CR LF fill 65484 bytes. The 51 letters that follow bring
    // that to 65535, which puts their CR at index 65535 and the LF at 65536.
    std::vector<std::string> lines(642, std::string(100, 'a'));
    lines.push_back(std::string(51, 'b'));  // its CR is the block's last byte, its LF the next block's first
    // A CR without a line feed behind it does not end the line and stays in the text.
    lines.push_back("x\ry");
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    ASSERT_EQ(bytes[65535], '\r');
    bytes += "end\r";
    lines.push_back("end\r");
    Reader file("blocks.txt", bytes);
    // Stops at the first wrong line, since a line split or joined wrongly would shift the ones
    // after it.
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(file->ReadToEndOfLine(), lines[i]) << "line " << i + 1;
    EXPECT_EQ(file->GetLineNumber(), static_cast<int>(lines.size()));
    EXPECT_EQ(Catch([&] { file->ReadToEndOfLine(); }).m_nErrorCode, 3);
}
