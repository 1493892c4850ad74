/*
 * Checks the time texts, CLogWriter, LogAbove and CTimeStampedLog by writing logs into a temporary
 * folder and reading them back. Fixed moments from LocalTime allow exact comparison; where the
 * code under test takes the current time, a regular expression checks the form instead.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <filesystem>
#include <regex>

#include "log-ini/TimeStampedLog.h"
#include "log-ini/tests/LocalTime.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(LogTimeStamp, EnglishMonthUnderAnyProcessLocale) {
    std::time_t when = LocalTime(2010, 3, 5, 14, 3, 9);
    EXPECT_EQ(FormatLogTimeStamp(when), "2010-Mar-05 14:03:09 - ");
    // setlocale returns null when the German locale is not installed, and then these checks are
    // skipped. October tells the difference, since German shortens it to "Okt".
    if (setlocale(LC_ALL, "de_DE.utf8")) {
        EXPECT_EQ(FormatLogTimeStamp(LocalTime(2010, 10, 1, 1, 2, 3)), "2010-Oct-01 01:02:03 - ");
        EXPECT_EQ(FormatLongDate(when), "Friday, March 5, 2010");
        EXPECT_EQ(FormatLongTime(when), "2:03:09 PM");
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        setlocale(LC_ALL, "C");
    }
}

TEST(WriteLogLine, AppendsStampAndMessageWithoutAddingALineEnd) {
    TempDir dir;
    std::string path = dir / "log.txt";
    CFile log(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CLogWriter writer;
    // An empty message still gets a stamp and no line end, which is why the pattern below begins
    // with two stamps in a row.
    EXPECT_TRUE(writer.WriteLogLine("", &log));
    EXPECT_TRUE(writer.WriteLogLine("first", &log));
    EXPECT_TRUE(writer.WriteLogLine("second\r\n", &log));
    log.Close();
    std::string stamp = R"(\d{4}-[A-Z][a-z]{2}-\d{2} \d{2}:\d{2}:\d{2} - )";
    EXPECT_TRUE(std::regex_match(ReadFile(path), std::regex(stamp + stamp + "first" + stamp + "second\r\n")))
        << ReadFile(path);
}

TEST(WriteLogLine, FailedWriteThrowsTheFilesException) {
    CFile closed;
    CLogWriter writer;
    try {
        // The file was never opened, so the write fails. The exception arrives as a pointer and
        // has to be released with Delete.
        writer.WriteLogLine("x", &closed);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        e->Delete();
    }
    // A null file counts as success, unlike in LogAbove, which returns false for it.
    EXPECT_TRUE(writer.WriteLogLine("x", nullptr));
}

TEST(LogAbove, WritesOnlyAboveTheThresholdAndNeverFails) {
    TempDir dir;
    std::string path = dir / "log.txt";
    CFile log(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    const std::time_t when = LocalTime(2010, 3, 5, 14, 3, 9);
    // The level must be strictly greater than the threshold: 3 over 2 is written, 2 over 2 is not.
    const struct {
        int level;
        int threshold;
        bool written;
    } cases[] = {{0, 0, false}, {1, 0, true}, {2, 2, false}, {3, 2, true}, {-1, 0, false}, {5, 4, true}};
    std::string expected;
    for (const auto& c : cases) {
        const std::string line = std::to_string(c.level) + ">" + std::to_string(c.threshold) + "\r\n";
        EXPECT_EQ(LogAbove(c.level, c.threshold, &log, line, when), c.written) << line;
        if (c.written) expected += "2010-Mar-05 14:03:09 - " + line;
    }
    // Closing comes before reading the file back, and the closed object then serves for the
    // lost-line check.
    log.Close();
    EXPECT_EQ(ReadFile(path), expected);
    // A log that is closed or missing loses the line and raises nothing.
    EXPECT_FALSE(LogAbove(5, 0, &log, "lost\r\n", when));
    EXPECT_FALSE(LogAbove(5, 0, nullptr, "lost\r\n", when));
}

TEST(TimeStampedLog, AppendsCrLfLinesInTickAndDateForms) {
    TempDir dir;
    std::string path = dir / "rerid.log";
    WriteFile(path, "older line\r\n");
    { CTimeStampedLog log(path, "In store \nfailure", true); }
    {
        CTimeStampedLog log(path);
        log.WriteLine("tick line");
    }
    std::string text = ReadFile(path);
    // The existing line stays in front. The first new line has the date form, with the lone \n of
    // its text turned into \r\n; the second starts with a plain number.
    std::regex expected(
        "older line\r\n"
        R"([A-Z][a-z]+day, [A-Z][a-z]+ \d{1,2}, \d{4} : \d{1,2}:\d{2}:\d{2} [AP]M : In store \r\nfailure\r\n)"
        R"(\d+ : tick line\r\n)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(TimeStampedLog, MissingFolderWritesNothingAndRaisesNothing) {
    TempDir dir;
    std::string path = dir / "no/such/folder/log.txt";
    {
        CTimeStampedLog log(path, "text", false);
        log.WriteLine("more");
        log.Close();
        // Writing after Close must be harmless too.
        log.WriteLine("after close");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
