/*
 * Checks text writing and reading against files on disk. The writing tests cover the bytes that
 * reach the file, the moment a replaced file changes and the report of a failed write; the reading
 * tests cover line splitting and the length limit. No state is shared, so the tests can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(TextFile, WriterTurnsLineFeedsIntoCrLf) {
    TempDir dir;
    plat::TextWriter w;
    ASSERT_TRUE(w.Open(dir / "a.txt"));
    EXPECT_TRUE(w.Write("x\n"));
    // A CR goes in before the LF without a look at what precedes it, so a CR already in the text
    // is doubled.
    EXPECT_TRUE(w.Write("y\r\n"));
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(ReadFile(dir / "a.txt"), std::string("x\r\ny\r\r\n"));
    const std::string bytes = ReadFile(dir / "a.txt");
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x0D);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x0A);
}

TEST(TextFile, AppendAndReplaceModes) {
    TempDir dir;
    const std::string path = dir / "log.txt";
    for (int i = 0; i < 2; ++i) {
        plat::TextWriter w;
        ASSERT_TRUE(w.Open(path, plat::TextWriter::Mode::Append));
        // There is no Close here: the writer's destructor has to bring the line to the file before
        // the next round appends to it.
        w.Write("line\n");
    }
    EXPECT_EQ(ReadFile(path), "line\r\nline\r\n");

    {
        plat::TextWriter w;
        ASSERT_TRUE(w.Open(path, plat::TextWriter::Mode::Replace));
        w.Write("new\n");
        EXPECT_EQ(ReadFile(path), "line\r\nline\r\n") << "target untouched until Close";
        w.Abandon();
    }
    EXPECT_EQ(ReadFile(path), "line\r\nline\r\n");
    {
        plat::TextWriter w;
        ASSERT_TRUE(w.Open(path, plat::TextWriter::Mode::Replace));
        w.Write("new\n");
        EXPECT_TRUE(w.Close());
    }
    EXPECT_EQ(ReadFile(path), "new\r\n");
    // A single directory entry means that neither Abandon nor Close left a temporary file beside
    // the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TextFile, WriterReportsAFullDisk) {
    if (!plat::PathExists("/dev/full")) GTEST_SKIP();
    plat::TextWriter w;
    ASSERT_TRUE(w.Open("/dev/full"));
    w.Write(std::string(100000, 'z'));
    // Write's result is not checked above, since buffered data may fail only once Close flushes
    // it.
    EXPECT_FALSE(w.Close());
    EXPECT_NE(w.Error(), 0);
}

TEST(TextFile, ReaderGivesLinesWithoutTheirEnds) {
    TempDir dir;
    WriteFile(dir / "r.txt", "one\r\ntwo\nthree is long\r\nlast");
    plat::TextReader r;
    ASSERT_TRUE(r.Open(dir / "r.txt"));
    std::string line;
    EXPECT_EQ(r.ReadLine(line, 9), plat::TextReader::Status::Line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(r.ReadLine(line, 9), plat::TextReader::Status::Line);
    EXPECT_EQ(line, "two");
    // Of 13 characters the first 9 are delivered and the rest are skipped, so the next call gives
    // "last" and the long line counts as one.
    EXPECT_EQ(r.ReadLine(line, 9), plat::TextReader::Status::TooLong);
    EXPECT_EQ(line, "three is ");
    EXPECT_EQ(r.LineNumber(), 3);
    EXPECT_EQ(r.ReadLine(line, 9), plat::TextReader::Status::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(r.ReadLine(line), plat::TextReader::Status::End);
    EXPECT_FALSE(r.Open(dir / "missing.txt"));
}

TEST(TextFile, ExactlyTheLimitIsNotTooLong) {
    TempDir dir;
    WriteFile(dir / "r.txt", "abcd\r\nabcde\r\n");
    plat::TextReader r;
    ASSERT_TRUE(r.Open(dir / "r.txt"));
    std::string line;
    // The limit covers the text alone: "abcd" fits in 4 although CR LF follow it.
    EXPECT_EQ(r.ReadLine(line, 4), plat::TextReader::Status::Line);
    EXPECT_EQ(r.ReadLine(line, 4), plat::TextReader::Status::TooLong);
}
