/*
 * Exercises CInputTextFile on real files in a temporary folder, together with FileExists and the
 * display of its read errors. Reading tests write bytes, open them in mode 1 and compare the
 * parsed values, the position and the errors, which are thrown as pointers that the catcher must
 * Delete. Writing tests compare the bytes that arrive: mode 0 writes to a temporary beside the
 * target and renames it on a successful close, so many tests look at the target and count folder
 * entries before and after. A replacement fsync in this program lets one test check the order of
 * sync and rename.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/InputTextFile.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Every fsync of this test program passes here: while a test records, each
// call notes the synced file's name and size and what the target holds then.
namespace {
bool g_recordSyncs = false;
// Set this before recording is switched on, since the hook reads the named file on every recorded
// call.
std::string g_syncTarget;
struct Sync {
    std::string file;
    // The size comes from fstat at the moment of the call, so bytes still waiting in a buffer of
    // the program are not counted.
    long long size;
    std::string target;
};
std::vector<Sync> g_syncs;
}  // namespace

// C linkage gives this the plain symbol name, so the program's calls to fsync bind here ahead of
// the C library's.
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    // RTLD_NEXT finds the definition that follows this one in the search order; calling fsync by
    // name would recurse. The static keeps the lookup to one.
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    if (g_recordSyncs) {
        char name[4096] = {};
        // Linux shows each open descriptor as a link to its file. readlink adds no terminating
        // zero, so the string is built from the returned length.
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
        struct stat st {};
        ::fstat(fd, &st);
        g_syncs.push_back({n > 0 ? std::string(name, static_cast<size_t>(n)) : std::string(),
                           static_cast<long long>(st.st_size), ReadFile(g_syncTarget)});
    }
    // The real sync runs after the snapshot, and its result goes back to the caller unchanged.
    return real(fd);
}

namespace {

struct Raised {
    // Stays -1 when the read raises nothing, so a comparison with an expected code then fails.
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
        // The fields are copied out before Delete, after which the exception must not be touched.
        r = {e->m_nErrorCode, e->m_strToken, e->m_nLineNumber, e->m_nColumn};
        e->Delete();
    }
    return r;
}

// The order of the members matters: path_ is built from dir_, and file_ is destroyed first, while
// the folder object still exists.
class TextFileTest : public ::testing::Test {
protected:
    // Opens a file holding bytes for reading.
    CInputTextFile& Reader(const std::string& bytes) {
        WriteFile(path_, bytes);
        // IntegersAndTokens calls this again without a Close, so Open must also succeed on an
        // object already in use. Every reference returned names the same file_.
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
    // A dash after the closing quote continues the string with the next quoted part, past the
    // comment line between them, and each doubled quote yields one. The dash inside the second
    // part's quotes is text. Four lines are consumed by then: two comments and two parts.
    f.ReadQuotedString(s, false);
    EXPECT_EQ(s, "say \"hi\"-there");
    EXPECT_EQ(f.m_nLineCount, 4);
    // The previous read stopped on the comma, which this one passes over. With skipToComma set it
    // also consumes the blanks and the comma after "next", so ReadLong starts at 42.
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
        // Running out of data raises a CFileException, not the CQzFileException used for malformed
        // text.
        EXPECT_EQ(e->m_cause, CFileException::endOfFile);
        e->Delete();
    }
}

TEST_F(TextFileTest, QuotedStringErrorsCarryTheTextRead) {
    // The expected token is what had been read when the error arose. In the third case the joined
    // part starts with x instead of a quote, so the token is "one", from the line before. In the
    // last case the file ends inside the string, which is a missing quote and not an end of file.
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
    // The number ends at the x, and the rest up to the comma is dropped: the next token is "name".
    EXPECT_EQ(f.ReadLong(), 7);
    std::string t;
    f.ReadToken(t, false, false);
    EXPECT_EQ(t, "name");
    // The comma after the blanks went with the token.
    EXPECT_EQ(f.m_Line[f.m_nPos], ' ');
    // With the last argument true, blanks belong to the token, which here runs to the end of the
    // line.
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
    // In "  x7, 5" the bad text has indexes 2 and 3, so the column reported lies past the token
    // and not at its start.
    EXPECT_EQ(r.column, 5);
    // The failed ReadLong has used up x7, so this read meets the 5, and a digit cannot begin a
    // token.
    r = Catch([&] { g.ReadToken(t, false, false); });
    EXPECT_EQ(r.code, qzExpectingCharacter);
    EXPECT_EQ(r.token, "5");

    auto& h = Reader("2147483648 -99999999999 z");
    // 2147483648 is one above the largest 32-bit value: numbers out of range stop at the nearest
    // limit instead of wrapping. The blank after each still ends it, so "z" is read intact.
    EXPECT_EQ(h.ReadLong(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal before the minus is
    // applied.
    EXPECT_EQ(h.ReadLong(), -2147483647 - 1);
    h.ReadToken(t, false, false);
    EXPECT_EQ(t, "z");
}

TEST_F(TextFileTest, RewindStartsAgainFromTheFirstLine) {
    auto& f = Reader("1\n2\n");
    f.ReadLong();
    f.ReadLong();
    f.Rewind();
    // The count is 0 until a read fetches the first line again, so a rewind must drop the buffered
    // line too.
    EXPECT_EQ(f.m_nLineCount, 0);
    EXPECT_EQ(f.ReadLong(), 1);
}

TEST_F(TextFileTest, WritesFieldsAndLinesInTextMode) {
    CInputTextFile out;
    ASSERT_TRUE(out.Open(path_, 0, nullptr, '!'));
    out.WriteComment(" made by a test");
    // The two quotes count in the width, so 8 of the 20 letters remain at width 10. Padding runs
    // one place past the width before the comma: "ab" at width 6 takes 4 places and 3 blanks.
    out.WriteField("abcdefghijklmnopqrst", 10, true);
    out.WriteField("ab", 6, true);
    // Numbers are aligned to the right: 42 at width 5 gets three blanks in front. The -7 at width
    // 1 is wider than its field and is still written whole.
    out.WriteIntField(42, 5, true);
    out.WriteIntField(-7, 1, false);
    out.WriteNewLine();
    out.Write("TEXT", 1);
    out.WriteLine("last");
    // The comment, the line of fields, TEXT and last make four; the 1 passed to Write is the line
    // break after its text.
    EXPECT_EQ(out.m_nLineCount, 4);
    out.WriteField("x", 1, false);  // width clipped: nothing of the text fits
    out.Close();
    EXPECT_EQ(ReadFile(path_),
              "! made by a test\r\n"
              "\"abcdefgh\" ,\"ab\"   ,   42,-7\r\n"
              "TEXT\r\n"
              "last\r\n");
}

// A file written whole goes out through a buffer of 64 KiB: over several of
// them every byte arrives once and in order, line feeds inside a written text
// made CR LF wherever the buffer ends.
TEST_F(TextFileTest, AFileWrittenWholeArrivesAcrossItsBuffer) {
    std::string expected;
    {
        CInputTextFile out(path_, 0);
        for (int i = 0; i < 8000; ++i) {
            // The changing length shifts the line ends against the buffer's end, so breaks fall at
            // many different places in it.
            const std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x');
            if (i % 7 == 0) {
                out.Write(line + "\nsplit", 1);
                expected += line + "\r\nsplit\r\n";
            } else {
                out.WriteLine(line);
                expected += line + "\r\n";
            }
        }
        out.Close();
    }
    // Proves that the data really passes three buffers, 3 * 65,536 = 196,608 bytes; a shorter file
    // would leave the boundaries untested.
    EXPECT_GT(expected.size(), size_t{3} << 16);
    EXPECT_EQ(ReadFile(path_), expected);
}

TEST_F(TextFileTest, LongLinesBreakBeforeTheLimit) {
    CInputTextFile out;
    ASSERT_TRUE(out.Open(path_, 0));
    out.WriteField(std::string(10000, 'a'), 10002, false);
    out.WriteField("b", 300, true);  // 10,000 + 300 would pass 10,239
    out.WriteIntField(5, 1, false);
    EXPECT_EQ(out.m_nLineCount, 1);
    // Only the new line counts. The field of width 300 takes 302 places with its extra blank and
    // comma, as width 6 took 8 in the test above, and the digit makes 303.
    EXPECT_EQ(out.m_nPos, 303);
    out.Close();
    // The first line holds just the 10,000 letters, so its break stands at index 10,000 and the
    // second field starts whole on the next line.
    EXPECT_EQ(ReadFile(path_).substr(10000, 4), "\r\n\"b");
}

TEST_F(TextFileTest, AWrittenFileReplacesTheOldOneOnlyWhenComplete) {
    WriteFile(path_, "old\n");
    try {
        CInputTextFile out(path_, 0);
        out.WriteLine("half");
        // Unwinding destroys the writer without a Close. Its destructor must then leave the old
        // file alone, although on a normal exit, as with "new" below, it completes the
        // replacement.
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
    // One entry is the target itself, so neither the failed, the aborted nor the finished write
    // left a temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator()),
              1);

    // Mode 2 adds to what is there, creating the file when missing.
    CInputTextFile more;
    ASSERT_TRUE(more.Open(path_, 2));
    more.WriteLine("more");
    more.Close();
    EXPECT_EQ(ReadFile(path_), "new\r\nmore\r\n");
}

// What cannot be replaced is refused by Open and the opening constructor at
// once, with the reason, and leaves nothing behind.
TEST_F(TextFileTest, WriteModeRefusesAtOnceWhatItCannotReplace) {
    const std::string folder = dir_ / "folder";
    std::filesystem::create_directory(folder);
    struct Case {
        const char* what;
        std::string path;
        int cause;
    } cases[] = {
        {"a folder", folder, CFileException::accessDenied},
        {"a missing folder", dir_ / "missing/x.txt", CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        CFileException error;
        EXPECT_EQ(file_.Open(c.path, 0, &error), 0) << c.what;
        EXPECT_EQ(error.m_cause, c.cause) << c.what;
        // The error names the path the caller asked for, not a temporary's.
        EXPECT_EQ(error.m_strFileName, c.path) << c.what;
        try {
            CInputTextFile opening(c.path, 0);
            ADD_FAILURE() << "opened " << c.what;
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, c.cause) << c.what;
            e->Delete();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The one entry is the folder created above.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator()),
              1);
}

// The written file is on disk before it takes the old one's place.
TEST_F(TextFileTest, TheTemporaryIsSyncedBeforeItsRename) {
    WriteFile(path_, "old\n");
    g_syncs.clear();
    g_syncTarget = path_;
    g_recordSyncs = true;
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("new");
        out.Close();
    }
    // Recording stops before the checks, so nothing later adds to the list.
    g_recordSyncs = false;
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(g_syncs.size(), 1u);
    EXPECT_NE(g_syncs[0].file, path_);
    // rfind with position 0 tests for a prefix. Being in the target's own folder keeps the
    // temporary on the same file system, which rename needs.
    EXPECT_EQ(g_syncs[0].file.rfind(dir_.Path() + "/", 0), 0u) << g_syncs[0].file;
    // "new" with CR LF is 5 bytes; a smaller size would mean that text was still buffered when the
    // sync ran.
    EXPECT_EQ(g_syncs[0].size, 5) << "everything written is flushed";
    EXPECT_EQ(g_syncs[0].target, "old\n") << "synced before the rename";
    EXPECT_EQ(ReadFile(path_), "new\r\n");
}

// A rename that fails is the writer's failure: Close() throws, the destructor
// shows it; the temporary goes either way.
TEST_F(TextFileTest, AFailedRenameIsReported) {
    // A file cannot be renamed over a directory. The block goes up only after the writer is open,
    // since Open itself refuses a folder.
    auto blockTarget = [&] {
        std::filesystem::create_directory(path_);
        WriteFile(path_ + "/inside", "x");
    };
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("text");
        blockTarget();
        try {
            out.Close();
            ADD_FAILURE() << "Close() renamed over a folder";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_strFileName, path_);
            e->Delete();
        }
    }
    // Clears the path so that the second writer can open it.
    std::filesystem::remove_all(path_);
    auto& sink = testing_support::Messages();
    sink.Clear();
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("text");
        blockTarget();
    }
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_NE(sink.Messages()[0].text.find(path_), std::string::npos);
    // Only the blocking folder is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator()),
              1);
}

// A symbolic link is followed: the file it names is replaced, the link stays,
// and the replacement keeps the file's permissions.
TEST_F(TextFileTest, AReplacedFileKeepsItsLinksAndPermissions) {
    std::filesystem::create_directory(dir_ / "real");
    const std::string real = dir_ / "real/defs.txt";
    WriteFile(real, "old\n");
    ::chmod(real.c_str(), 0600);
    // A relative link target is resolved from the link's own folder, not from the working
    // directory.
    std::filesystem::create_symlink("real/defs.txt", path_);
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("new");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ReadFile(real), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. 0600 is narrower than the mode a
    // new file usually gets, so it shows that the mode was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A link to a file not there yet creates it.
    const std::string dangling = dir_ / "later.txt";
    std::filesystem::create_symlink("real/later.txt", dangling);
    {
        CInputTextFile out(dangling, 0);
        out.WriteLine("made");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadFile(dir_ / "real/later.txt"), "made\r\n");
}

// In a folder that refuses new files no file is written, not even a writable
// one: writing it in place would lose it to a write cut short. Run as a user
// other than root, in a child process, so that the folder's mode holds.
TEST(TextFileReadOnlyFolder, AWritableFileThereIsRefusedAndKept) {
    char folder[] = "/tmp/tresk-readonly-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, hence the writable array.
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string dir = folder, file = dir + "/defs.txt", fresh = dir + "/new.txt";
    WriteFile(file, "old contents\n");
    ::chmod(file.c_str(), 0666);
    ::chmod(folder, 0755);
    // Giving up root cannot be undone, so only the child does it and the parent keeps the rights
    // to clean up. The child reports through its exit status: 10 and 11 mean the setup failed, 1
    // to 4 tell which check did.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An ordinary user owns the folder and takes away its own write permission. For root the
        // mode would not hold, so root changes to another user, whom the 0755 set above keeps from
        // writing. The group goes first: after setuid the process may no longer change it.
        if (::geteuid() != 0) {
            if (::chmod(folder, 0555) != 0) ::_exit(11);
        } else if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(10);
        }
        CFileException error;
        CInputTextFile out;
        if (out.Open(fresh, 0, &error) || error.m_cause != CFileException::accessDenied) ::_exit(1);
        // Cleared so that the second check cannot pass on the cause left by the first.
        error = CFileException();
        if (out.Open(file, 0, &error) || error.m_cause != CFileException::accessDenied) ::_exit(2);
        if (error.m_strFileName != file) ::_exit(3);
        ::_exit(ReadFile(file) == "old contents\n" ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder, 0755);
    // The mode is restored just before, since without write permission on the folder an ordinary
    // user could not delete its entries.
    std::filesystem::remove_all(dir);
    // A child killed by a signal has no exit code and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Files that belong together are all completed before any is renamed: a
// completed file stays under its temporary name until Close(), and Abort()
// still drops it.
TEST_F(TextFileTest, ACompletedFileReplacesTheEarlierOneOnlyWhenClosed) {
    WriteFile(path_, "earlier\n");
    auto names = [&] {
        return std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator());
    };
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("dropped");
        out.Complete();
        EXPECT_EQ(ReadFile(path_), "earlier\n");
        // The target and the completed temporary.
        EXPECT_EQ(names(), 2);
        out.Abort();
    }
    EXPECT_EQ(ReadFile(path_), "earlier\n");
    EXPECT_EQ(names(), 1);
    {
        CInputTextFile out(path_, 0);
        out.WriteLine("new");
        out.Complete();
        // A second Complete changes nothing, and Close still does the rename.
        out.Complete();
        EXPECT_EQ(ReadFile(path_), "earlier\n");
        out.Close();
    }
    EXPECT_EQ(ReadFile(path_), "new\r\n");
    EXPECT_EQ(names(), 1);
}

TEST_F(TextFileTest, OpeningAndExistence) {
    std::string missing = dir_ / "none.txt";
    EXPECT_EQ(FileExists(missing), 0);
    // A folder does not count as an existing file.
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
        // The integer form turns 77 into the text shown in the message; 3 and 9 are the line and
        // the column.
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
    // Pins an entry of the table by its index; the %s is where the token goes.
    EXPECT_STREQ(FileErrorMessages[42], "Invalid key: '%s'");
}

}  // namespace
