#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "common/InputTextFile.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

struct Raised {
    int code = -1;
    std::string token;
    int line = 0, column = 0;
};

// Runs a read and returns the syntax error it raised.
template <typename Read>
Raised Catch(Read read) {
    Raised r;
    try {
        read();
    } catch (CQzFileException* e) {
        r = {e->m_nErrorCode, e->m_strToken, e->m_nLineNumber, e->m_nColumn};
        e->Delete();
    }
    return r;
}

class TextFileTest : public ::testing::Test {
protected:
    // Opens a file holding bytes for reading.
    CInputTextFile& Reader(const std::string& bytes) {
        WriteFile(path_, bytes);
        EXPECT_TRUE(file_.Open(path_, 1));
        return file_;
    }
    TempDir dir_;
    std::string path_ = dir_ / "defs.txt";
    CInputTextFile file_;
};

TEST_F(TextFileTest, QuotedStringsJoinAndUnescapeAcrossLinesAndComments) {
    auto& f = Reader(
        "; heading comment\r\n"
        "  \"say \"\"hi\"\"\"-\n"
        "; between the parts\n"
        "   \"-there\",  \"next\"  , 42\n"
        "\"a\",\"b\"\n");
    std::string s;
    f.ReadQuotedString(s, false);
    EXPECT_EQ(s, "say \"hi\"-there");
    EXPECT_EQ(f.m_nLineCount, 4);
    f.ReadQuotedString(s, true);
    EXPECT_EQ(s, "next");
    EXPECT_EQ(f.ReadLong(), 42);

    // Without skipToComma the reader stays right after the closing quote.
    f.ReadQuotedString(s, false);
    EXPECT_EQ(f.m_Line[f.m_nPos], ',');
    f.ReadQuotedString(s, true);
    EXPECT_EQ(s, "b");
    try {
        f.ReadQuotedString(s, false);
        FAIL() << "read past the end";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::endOfFile);
        e->Delete();
    }
}

TEST_F(TextFileTest, QuotedStringErrorsCarryTheTextRead) {
    struct Case {
        const char* file;
        int code;
        const char* token;
    } cases[] = {
        {"abc\"\n", qzMissingStartQuote, "abc"},
        {"\"open ended\n", qzMissingEndQuote, "open ended"},
        {"\"one\"-\n x\"two\"\n", qzMissingStartQuote, "one"},
        {"\"ends at the file's end", qzMissingEndQuote, "ends at the file's end"},
    };
    for (const Case& c : cases) {
        CInputTextFile& f = Reader(c.file);
        std::string s;
        Raised r = Catch([&] { f.ReadQuotedString(s, false); });
        EXPECT_EQ(r.code, c.code) << c.file;
        EXPECT_EQ(r.token, c.token) << c.file;
        f.Close();
    }
}

TEST_F(TextFileTest, IntegersAndTokens) {
    auto& f = Reader("-12 7x,\tname  ,  two words here\n; skipped\n-  \n123");
    EXPECT_EQ(f.ReadLong(), -12);
    EXPECT_EQ(f.ReadLong(), 7);
    std::string t;
    f.ReadToken(t, false, false);
    EXPECT_EQ(t, "name");
    // The comma after the blanks went with the token.
    EXPECT_EQ(f.m_Line[f.m_nPos], ' ');
    f.ReadToken(t, false, true);
    EXPECT_EQ(t, "two words here");
    EXPECT_EQ(f.ReadLong(), 0);    // a lone "-"
    EXPECT_EQ(f.ReadLong(), 123);  // last digits of a file without a final line break

    auto& g = Reader("ok\n  x7, 5\n");
    g.ReadToken(t, false, false);
    Raised r = Catch([&] { g.ReadLong(); });
    EXPECT_EQ(r.code, qzExpectingInteger);
    EXPECT_EQ(r.token, "x7");
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.column, 5);
    r = Catch([&] { g.ReadToken(t, false, false); });
    EXPECT_EQ(r.code, qzExpectingCharacter);
    EXPECT_EQ(r.token, "5");

    auto& h = Reader("2147483648 -99999999999 z");
    EXPECT_EQ(h.ReadLong(), 2147483647);
    EXPECT_EQ(h.ReadLong(), -2147483647 - 1);
    h.ReadToken(t, false, false);
    EXPECT_EQ(t, "z");
}

TEST_F(TextFileTest, RewindStartsAgainFromTheFirstLine) {
    auto& f = Reader("1\n2\n");
    f.ReadLong();
    f.ReadLong();
    f.Rewind();
    EXPECT_EQ(f.m_nLineCount, 0);
    EXPECT_EQ(f.ReadLong(), 1);
}

TEST_F(TextFileTest, WritesFieldsAndLinesInTextMode) {
    CInputTextFile out;
    ASSERT_TRUE(out.Open(path_, 0, nullptr, '!'));
    out.WriteComment(" made by a test");
    out.WriteField("abcdefghijklmnopqrst", 10, true);
    out.WriteField("ab", 6, true);
    out.WriteIntField(42, 5, true);
    out.WriteIntField(-7, 1, false);
    out.WriteNewLine();
    out.Write("TEXT", 1);
    out.WriteLine("last");
    EXPECT_EQ(out.m_nLineCount, 4);
    out.WriteField("x", 1, false);  // width clipped: nothing of the text fits
    out.Close();
    EXPECT_EQ(ReadFile(path_),
              "! made by a test\r\n"
              "\"abcdefgh\" ,\"ab\"   ,   42,-7\r\n"
              "TEXT\r\n"
              "last\r\n");
}

TEST_F(TextFileTest, LongLinesBreakBeforeTheLimit) {
    CInputTextFile out;
    ASSERT_TRUE(out.Open(path_, 0));
    out.WriteField(std::string(10000, 'a'), 10002, false);
    out.WriteField("b", 300, true);  // 10,000 + 300 would pass 10,239
    out.WriteIntField(5, 1, false);
    EXPECT_EQ(out.m_nLineCount, 1);
    EXPECT_EQ(out.m_nPos, 303);
    out.Close();
    EXPECT_EQ(ReadFile(path_).substr(10000, 4), "\r\n\"b");
}

TEST_F(TextFileTest, AWrittenFileReplacesTheOldOneOnlyWhenComplete) {
    WriteFile(path_, "old\n");
    try {
        CInputTextFile out(path_, 0);
        out.WriteLine("half");
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadFile(path_), "old\n");
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("new");
        out.Abort();
    }
    EXPECT_EQ(ReadFile(path_), "old\n");
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("new");
    }
    EXPECT_EQ(ReadFile(path_), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator()),
              1);

    // Mode 2 adds to what is there, creating the file when missing.
    CInputTextFile more;
    ASSERT_TRUE(more.Open(path_, 2));
    more.WriteLine("more");
    more.Close();
    EXPECT_EQ(ReadFile(path_), "new\r\nmore\r\n");
}

TEST_F(TextFileTest, OpeningAndExistence) {
    std::string missing = dir_ / "none.txt";
    EXPECT_EQ(FileExists(missing), 0);
    EXPECT_EQ(FileExists(dir_.Path()), 0);
    CFileException error;
    EXPECT_EQ(file_.Open(missing, 1, &error), 0);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(file_.Open(dir_ / "no/folder.txt", 0, &error), 0);
    EXPECT_EQ(error.m_strFileName, dir_ / "no/folder.txt");
    try {
        CInputTextFile opening(missing, 1);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
    WriteFile(path_, "");
    EXPECT_EQ(FileExists(path_), 1);
}

TEST(QzFileException, ShownThroughTheMessageSink) {
    auto& sink = testing_support::Messages();
    sink.Clear();
    try {
        ThrowQzFileExceptionInt(12, "/data/Symbols.txt", 77, 3, 9);
    } catch (CQzFileException* e) {
        ShowQzFileException(e, "Symbols");
        e->Delete();
    }
    try {
        ThrowQzFileException(33, "lib.txt", "ignored", 0, 0);
    } catch (CQzFileException* e) {
        ShowQzFileException(e);
        e->Delete();
    }
    try {
        ThrowQzFileException(28, "f", "SPACE", 1, 0);
    } catch (CQzFileException* e) {
        ShowQzFileException(e);
        e->Delete();
    }
    auto shown = sink.Messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text,
              "Error Reading File:\r\n/data/Symbols.txt\r\nLine Number: 3\r\nColumn Number: 9\r\n"
              "Invalid Parameter: '77' Expecting integer.");
    EXPECT_EQ(shown[0].caption, "Symbols");
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(shown[1].text, "Error Reading File:\r\nlib.txt\r\nUnable to find library file.");
    EXPECT_EQ(shown[1].caption, "File Exception");
    EXPECT_EQ(shown[2].text,
              "Error Reading File:\r\nf\r\nLine Number: 1\r\nColumn Number: 0\r\nInvalid Command/Keyword: SPACE");
    EXPECT_STREQ(FileErrorMessages[42], "Invalid key: '%s'");
}

}  // namespace
