/*
 * Exercises CFile and CStdioFile on real files: line end translation, the replace mode, error
 * reports and binary access. What was written is checked by reading the file separately, not
 * through the object that wrote it. Open reports a failure by returning false and filling a
 * CFileException, while the constructor and Remove throw one as a pointer that the catcher must
 * Delete.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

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
    // Both kinds of line end and a last line without one, to cover each way a line can finish.
    WriteFile(path, "abcdef\r\nx\ny");
    CStdioFile in(path.c_str(), CFile::modeRead | CFile::typeText);
    char buffer[8];
    // fgets rules: at most max - 1 characters, the line feed kept when it fits.
    EXPECT_STREQ(in.ReadString(buffer, 5), "abcd");
    // Continues in the middle of the line: "ef" is left, and its CR LF arrives as a single line
    // feed.
    EXPECT_STREQ(in.ReadString(buffer, 5), "ef\n");
    std::string line;
    // This overload drops the line end. The unfinished last line "y" still counts as a line, and
    // only the call after it returns false.
    EXPECT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "x");
    EXPECT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "y");
    EXPECT_FALSE(in.ReadString(line));
    EXPECT_EQ(in.ReadString(buffer, 5), nullptr);
}

TEST(StdioFile, ReplaceModeTouchesTheFileOnlyOnACleanClose) {
    TempDir dir;
    const std::string path = dir / "w.csv";
    const unsigned replace = CFile::modeWrite | CFile::typeText | CFile::modeReplace;
    WriteFile(path, "old\r\n");
    {
        CStdioFile out(path.c_str(), replace);
        out.WriteString("new\n");
        // The old text must still be there while new data is pending, so a reader never sees a
        // half-written file.
        EXPECT_EQ(ReadFile(path), "old\r\n");  // nothing seen before the close
        out.Close();
    }
    EXPECT_EQ(ReadFile(path), "new\r\n");
    // Abort, and an object dropped while open, throw the new data away.
    {
        CStdioFile out(path.c_str(), replace);
        out.WriteString("lost\n");
        out.Abort();
    }
    { CStdioFile(path.c_str(), replace).WriteString("lost too\n"); }
    EXPECT_EQ(ReadFile(path), "new\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    // Checked after one close, one Abort and one dropped object, so none of the three ways leaves
    // an extra file.
    EXPECT_EQ(names, std::vector<std::string>{"w.csv"});  // no temporary left behind
    // A folder that is missing fails the open under the file's own name.
    CFileException error;
    CStdioFile out;
    const std::string missing = dir / "none/w.csv";
    EXPECT_FALSE(out.Open(missing.c_str(), replace, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // The error must name the file that was asked for, whatever name the data would be written
    // under first.
    EXPECT_EQ(error.m_strFileName, missing);
}

TEST(File, FailuresCarryTheCauseAndTheSystemError) {
    TempDir dir;
    std::string missing = dir / "missing/file.txt";
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    // The same error object is used again, so the second failure must overwrite fileNotFound.
    // Opening a folder as a file counts as accessDenied.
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
        // The message has to contain the system's own text for ENOENT.
        EXPECT_NE(e->GetErrorMessage().find("No such file"), std::string::npos);
        e->Delete();
    }
}

TEST(File, BinaryWritesGoStraightToTheFile) {
    TempDir dir;
    std::string path = dir / "b.bin";
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("a\nb", 3);
    // Read while the file is still open, so the bytes cannot be waiting in a buffer. The line feed
    // stays a single byte without text mode.
    EXPECT_EQ(ReadFile(path), "a\nb");
    EXPECT_EQ(file.GetLength(), 3);
    file.SeekToBegin();
    // Four bytes are asked for but three exist, so Read returns 3 and the last zero ends the
    // string.
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 3u);
    EXPECT_STREQ(buffer, "a\nb");
}

}  // namespace
