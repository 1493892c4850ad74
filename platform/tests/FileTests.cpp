#include <gtest/gtest.h>

#include <cerrno>

#include "platform/File.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(StdioFile, TextModeWritesCrLfAndReadsLineFeeds) {
    TempDir dir;
    std::string path = dir / "t.txt";
    {
        CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        out.WriteString("one\ntwo\n");
        out.Close();
    }
    EXPECT_EQ(ReadFile(path), "one\r\ntwo\r\n");
    WriteFile(path, "abcdef\r\nx\ny");
    CStdioFile in(path.c_str(), CFile::modeRead | CFile::typeText);
    char buffer[8];
    // fgets rules: at most max - 1 characters, the line feed kept when it fits.
    EXPECT_STREQ(in.ReadString(buffer, 5), "abcd");
    EXPECT_STREQ(in.ReadString(buffer, 5), "ef\n");
    std::string line;
    EXPECT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "x");
    EXPECT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "y");
    EXPECT_FALSE(in.ReadString(line));
    EXPECT_EQ(in.ReadString(buffer, 5), nullptr);
}

TEST(File, FailuresCarryTheCauseAndTheSystemError) {
    TempDir dir;
    std::string missing = dir / "missing/file.txt";
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_FALSE(file.Open(dir.Path().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    try {
        CStdioFile opened(missing.c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
    try {
        CFile::Remove(missing.c_str());
        FAIL() << "removed a missing file";
    } catch (CFileException* e) {
        EXPECT_NE(e->GetErrorMessage().find("No such file"), std::string::npos);
        e->Delete();
    }
}

TEST(File, BinaryWritesGoStraightToTheFile) {
    TempDir dir;
    std::string path = dir / "b.bin";
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("a\nb", 3);
    EXPECT_EQ(ReadFile(path), "a\nb");
    EXPECT_EQ(file.GetLength(), 3);
    file.SeekToBegin();
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 3u);
    EXPECT_STREQ(buffer, "a\nb");
}

}  // namespace
