/*
 * Exercises the platform layer from the outside: number formatting, string helpers, text files,
 * INI files, paths, child processes, events and message boxes. Tests that touch the disk mostly
 * work in a TempDir of their own and compare whole files byte for byte, so line ends count as much
 * as text. Process-wide state is changed in three places, the locale, the user data root and the
 * message sink, and each is put back before its test ends. The process tests start the program
 * named by CHILD_PROGRAM and judge it by its exit code and the record it writes.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Event.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Switches the process to a locale with a decimal comma for one test.
class CommaLocale {
public:
    // Machines differ in the locales installed, so several names are tried and the first that
    // setlocale accepts wins. When all are refused, setlocale has changed nothing and active_
    // stays false.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        }
    }
    // Goes back to "C", the locale a C++ program starts in, not to whatever was set before;
    // without this the later tests would format numbers with a comma.
    ~CommaLocale() { setlocale(LC_ALL, "C"); }
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace

TEST(Format, NumbersUseThePointUnderACommaLocale) {
    CommaLocale comma;
    // Skipping returns from the test body, and the destructor of comma still runs.
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    char native[32];
    // A control on the set-up: unless the C library itself now writes a comma, the checks below
    // would pass without proving anything.
    snprintf(native, sizeof native, "%f", 0.5);
    ASSERT_STREQ(native, "0,500000") << "the locale did not take";
    EXPECT_EQ(plat::Format("%f", 0.5), "0.500000");
    // Widths are part of the contract: 1.0000 has six characters and gets three blanks to reach 9,
    // and 1e-07 has five and gets seven to reach 12.
    EXPECT_EQ(plat::Format("%9.4f|%g|%12g|%d|%s|%-16s|", 1.0, 0.25, 1e-7, -3, "x", "ab"),
              "   1.0000|0.25|       1e-07|-3|x|ab              |");
    // The C library's own atof would stop at the point under this locale and return 2.
    EXPECT_DOUBLE_EQ(plat::Atof("2.75"), 2.75);
    // LC_ALL also changes the language of month names, yet the English Jan is required here.
    EXPECT_EQ(plat::FormatTime("%Y-%b-%d", 0, false), "1970-Jan-01");
}

TEST(Format, LongOutputIsNotCut) {
    // With the two brackets the result has 1002 characters, so a fixed buffer of a thousand or
    // less would show up as a cut.
    std::string big(1000, 'q');
    EXPECT_EQ(plat::Format("<%s>", big.c_str()), "<" + big + ">");
}

TEST(StringUtil, CaseInsensitiveCompareAndFind) {
    EXPECT_TRUE(plat::EqualsNoCase("Annual_Sim", "ANNUAL_sim"));
    // A common beginning is not enough: the lengths have to match too.
    EXPECT_FALSE(plat::EqualsNoCase("annual", "annual_sim"));
    EXPECT_EQ(plat::FindNoCase("abc.CSV", ".csv"), 3u);
    EXPECT_EQ(plat::FindNoCase("abc", "x"), std::string::npos);
    EXPECT_TRUE(plat::EndsWithNoCase("List.Csv", ".csv"));
    // Blanks, tabs and line ends go from both ends, while the blank between a and b stays.
    EXPECT_EQ(plat::Trim(" \t a b \r\n"), "a b");
}

TEST(StringUtil, PlainFileNames) {
    // A plain name is a single path component that can be put under a folder without leaving it.
    // The name with a NUL is built with an explicit length of 3, since a bare literal would end at
    // the a. The last case shows that leading dots are allowed; just the exact names "." and ".."
    // are refused.
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {{"T08-R-HV.1", true}, {"", false},       {".", false},
                 {"..", false},        {"a/b", false},    {std::string("a\0b", 3), false},
                 {"..x", true}};
    for (const auto& c : cases) EXPECT_EQ(plat::IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(TextFile, WriterTurnsLineFeedsIntoCrLf) {
    TempDir dir;
    plat::TextWriter w;
    ASSERT_TRUE(w.Open(dir / "a.txt"));
    EXPECT_TRUE(w.Write("x\n"));
    EXPECT_TRUE(w.Write("y\r\n"));
    EXPECT_TRUE(w.Close());
    // Every line feed gets a carriage return, even one that already has it, so y\r\n ends as
    // y\r\r\n. Callers should therefore pass bare line feeds.
    EXPECT_EQ(ReadFile(dir / "a.txt"), std::string("x\r\ny\r\r\n"));
    const std::string bytes = ReadFile(dir / "a.txt");
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x0D);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x0A);
}

TEST(TextFile, AppendAndReplaceModes) {
    TempDir dir;
    const std::string path = dir / "log.txt";
    // Two separate writers, neither closed by hand: the destructor has to put the text on disk,
    // and the second Open has to continue after the first line instead of truncating.
    for (int i = 0; i < 2; ++i) {
        plat::TextWriter w;
        ASSERT_TRUE(w.Open(path, plat::TextWriter::Mode::Append));
        w.Write("line\n");
    }
    EXPECT_EQ(ReadFile(path), "line\r\nline\r\n");

    {
        plat::TextWriter w;
        ASSERT_TRUE(w.Open(path, plat::TextWriter::Mode::Replace));
        w.Write("new\n");
        // Replace collects the new text elsewhere, so a reader of the path sees the complete old
        // file until Close.
        EXPECT_EQ(ReadFile(path), "line\r\nline\r\n") << "target untouched until Close";
        // Abandon gives up the replacement; the old two lines must survive the writer's
        // destruction.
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
    // One entry in the folder means that neither the abandoned nor the completed replacement left
    // a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TextFile, WriterReportsAFullDisk) {
    // /dev/full is a Linux device on which writes fail with "no space left"; systems without it
    // skip the test.
    if (!plat::PathExists("/dev/full")) GTEST_SKIP();
    plat::TextWriter w;
    ASSERT_TRUE(w.Open("/dev/full"));
    // The result of Write is ignored on purpose: buffered output may fail later, and Close is
    // where a caller must learn of it.
    w.Write(std::string(100000, 'z'));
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
    // The line has 13 characters against a limit of 9, so the first nine come back, including the
    // blank after "is". The rest is dropped, not handed out as another line: the next call gives
    // "last", and the long line counts once.
    EXPECT_EQ(r.ReadLine(line, 9), plat::TextReader::Status::TooLong);
    EXPECT_EQ(line, "three is ");
    EXPECT_EQ(r.LineNumber(), 3);
    EXPECT_EQ(r.ReadLine(line, 9), plat::TextReader::Status::Line);
    // The final line has no line end and still comes back as a normal Line; End follows on the
    // next call.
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
    // The limit leaves out the line end: abcd fits 4 although CR and LF follow it, and abcde is
    // one too many.
    EXPECT_EQ(r.ReadLine(line, 4), plat::TextReader::Status::Line);
    EXPECT_EQ(r.ReadLine(line, 4), plat::TextReader::Status::TooLong);
}

// Gives the INI tests a fresh folder and a path in it; the file itself does not exist until a test
// writes it. ini is built from dir, so their order of declaration matters.
class IniTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string ini = dir / "t.ini";
};

TEST_F(IniTest, LookupRules) {
    WriteFile(ini,
              "; comment\r\n[Paths]\r\nDataDir = /a/b \r\ndatadir=/second\r\nQuoted=\" x y \"\r\n"
              "Empty=\r\nNumber= 42abc\r\nWord=abc\r\n[ paths ]\r\nOther=1\r\n"
              "[Files]\r\nResidentialMeasureList=res.csv\r\n");
    struct Case {
        std::string section, key, def, want;
    } cases[] = {
        {"paths", "DATADIR", "d", "/a/b"},  // first match, any case, trimmed
        {"Paths", "Quoted", "d", " x y "},  // one pair of quotes removed
        {"Paths", "Empty", "d", ""},        // empty value is not absent
        {"Paths", "Missing", "d", "d"},
        {"Nowhere", "DataDir", "d", "d"},
        {"Paths", "Other", "d", "d"},  // only the first section of that name counts
        {"Files", "ResidentialMeasureList ", "d", "res.csv"},  // key argument trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::GetProfileString(ini, c.section, c.key, c.def), c.want) << c.key;
    // A size of 4 leaves room for three characters, the last place being kept for a terminator.
    EXPECT_EQ(plat::GetProfileString(ini, "Paths", "DataDir", "", 4), "/a/");
    EXPECT_EQ(plat::GetProfileInt(ini, "Paths", "Number", 7), 42);
    EXPECT_EQ(plat::GetProfileInt(ini, "Paths", "Word", 7), 0);
    // The default is for a missing key; Word above exists without digits and so gives 0.
    EXPECT_EQ(plat::GetProfileInt(ini, "Paths", "None", 7), 7);
    // Names come back trimmed but in their own case, and a repeated section is listed again
    // although lookups stop at the first.
    EXPECT_EQ(plat::GetProfileSectionNames(ini), (std::vector<std::string>{"Paths", "paths", "Files"}));
    EXPECT_EQ(plat::GetProfileKeyNames(ini, "files"),
              (std::vector<std::string>{"ResidentialMeasureList"}));
}

TEST_F(IniTest, MissingOrUnreadableFileGivesDefaults) {
    EXPECT_EQ(plat::GetProfileString(dir / "none.ini", "a", "b", "def"), "def");
    // A folder given as the file exists but cannot be read as one, and counts as missing.
    EXPECT_EQ(plat::GetProfileString(dir.Path(), "a", "b", "def"), "def");
    EXPECT_EQ(plat::GetProfileInt(dir / "none.ini", "a", "b", 5), 5);
    EXPECT_TRUE(plat::GetProfileSectionNames(dir / "none.ini").empty());
}

TEST_F(IniTest, WritesKeepTheRestOfTheFile) {
    const std::string before = "[A]\r\nx = 1 ; keep\r\n\r\n[B]\nY=2\n";
    WriteFile(ini, before);
    // Section and key match in any case, and just the value changes: the file's own spelling Y and
    // the bare line feed remain.
    ASSERT_TRUE(plat::WriteProfileString(ini, "b", "y", "3"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\n\r\n[B]\nY=3\n");
    ASSERT_TRUE(plat::WriteProfileString(ini, "A", "z", "new"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\nz=new\r\n\r\n[B]\nY=3\n");
    // An unknown section is added at the end with CR LF line ends, even after a line that ends in
    // LF alone.
    ASSERT_TRUE(plat::WriteProfileString(ini, "C", "k", "v"));
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\nz=new\r\n\r\n[B]\nY=3\n[C]\r\nk=v\r\n");
    ASSERT_TRUE(plat::WriteProfileString(dir / "fresh.ini", "S", "k", "v"));
    EXPECT_EQ(ReadFile(dir / "fresh.ini"), "[S]\r\nk=v\r\n");
    ASSERT_TRUE(plat::DeleteProfileKey(ini, "A", "Z"));
    ASSERT_TRUE(plat::DeleteProfileSection(ini, "c"));
    // Both deletions ignore case, and together they bring back the exact bytes that stood after
    // the first write.
    EXPECT_EQ(ReadFile(ini), "[A]\r\nx = 1 ; keep\r\n\r\n[B]\nY=3\n");
}

TEST(Paths, UserDataFolderIsLookedUpNotCreated) {
    EXPECT_EQ(plat::UserDataFolder(), testing_support::UserDataRoot());
    EXPECT_EQ(plat::UserDataSubFolder("Tresk_v3_0"), "");
    EXPECT_FALSE(plat::DirectoryExists(testing_support::UserDataRoot() + "/Tresk_v3_0"));
    std::filesystem::create_directory(testing_support::UserDataRoot() + "/Tresk_v3_0");
    EXPECT_EQ(plat::UserDataSubFolder("Tresk_v3_0"), testing_support::UserDataRoot() + "/Tresk_v3_0");
    // Leaves the root as it was found; a leftover folder would make the first lookup fail on a
    // rerun against the same root.
    std::filesystem::remove(testing_support::UserDataRoot() + "/Tresk_v3_0");
}

TEST(Paths, JoinResolveAndSplit) {
    EXPECT_EQ(plat::JoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(plat::JoinPath("a", "b"), "a/b");
    EXPECT_EQ(plat::ResolveAgainst("/base", "rel/x"), "/base/rel/x");
    EXPECT_EQ(plat::ResolveAgainst("/base", "/abs"), "/abs");
    EXPECT_EQ(plat::FileNameOf("/a/b.csv"), "b.csv");
    EXPECT_EQ(plat::FolderOf("/a/b.csv"), "/a");
    EXPECT_TRUE(plat::DirectoryExists(plat::ExecutableFolder()));
    // The address of a function linked into this program leads to the program's own folder.
    EXPECT_EQ(plat::ModuleFolder(reinterpret_cast<const void*>(&plat::JoinPath)),
              plat::ExecutableFolder());
}

TEST(Paths, FileStatus) {
    TempDir dir;
    WriteFile(dir / "f", "12345");
    std::int64_t size = 0;
    ASSERT_TRUE(plat::GetFileSize(dir / "f", size));
    EXPECT_EQ(size, 5);
    ASSERT_TRUE(plat::SetFileModTime(dir / "f", 1000000000));
    std::time_t t = 0;
    ASSERT_TRUE(plat::GetFileModTime(dir / "f", t));
    EXPECT_EQ(t, 1000000000);
    EXPECT_TRUE(plat::FileExists(dir / "f"));
    EXPECT_FALSE(plat::FileExists(dir.Path()));
    EXPECT_TRUE(plat::DirectoryExists(dir.Path()));
    EXPECT_FALSE(plat::GetFileSize(dir / "none", size));
}

TEST(Process, PassesArgumentsAndWorkingFolderAndExitCode) {
    TempDir dir;
    const std::string record = dir / "record.txt";
    const std::string before = std::filesystem::current_path().string();
    // The last three arguments are ones that quoting tends to spoil: leading blanks, an inner
    // blank and a trailing backslash. Each must reach the child as one unchanged argument.
    auto r = plat::RunProcess({CHILD_PROGRAM, record, "3", "0", "   1.0000", "a b", "C:\\x\\"},
                              dir.Path(), 10000);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 3);
    // The working folder applies to the child alone; the calling process stays where it was.
    EXPECT_EQ(std::filesystem::current_path().string(), before);
    EXPECT_EQ(ReadFile(record), "cwd=" + dir.Path() +
                                    "\narg=[   1.0000]\narg=[a b]\narg=[C:\\x\\]\n");
}

TEST(Process, ChildPastItsTimeOutIsEndedAndReported) {
    auto start = std::chrono::steady_clock::now();
    // The child is given 30000 and the limit is 200 ms. Finishing in under 20 seconds shows it was
    // ended early, with ample room for a slow machine.
    auto r = plat::RunProcess({CHILD_PROGRAM, "-", "0", "30000"}, "", 200);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.exited);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Process, StartFailuresAreClearErrors) {
    TempDir dir;
    auto missing = plat::RunProcess({dir / "no-such-program"}, "", 1000);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.errorText.empty());
    auto badDir = plat::RunProcess({CHILD_PROGRAM, "-", "0", "0"}, dir / "none", 1000);
    EXPECT_FALSE(badDir.started);
    // The text has to name the working folder, so that a bad folder is not mistaken for a missing
    // program.
    EXPECT_NE(badDir.errorText.find("working folder"), std::string::npos);
    // A shell string is one program name, never run through a shell.
    auto shell = plat::RunProcess({"true; touch " + (dir / "pwned")}, "", 1000);
    EXPECT_FALSE(shell.started);
    EXPECT_FALSE(plat::FileExists(dir / "pwned"));
    // An empty list names no program and is reported as a failed start.
    EXPECT_FALSE(plat::RunProcess({}, "", 1000).started);
}

TEST(Event, AutoAndManualReset) {
    // The first argument selects manual reset and the second the starting state: this one is
    // automatic and unset.
    plat::Event autoEv(false, false);
    EXPECT_FALSE(autoEv.Wait(0));
    autoEv.Set();
    EXPECT_TRUE(autoEv.Wait(0));
    EXPECT_FALSE(autoEv.Wait(0)) << "auto-reset clears after one wait";

    plat::Event manual(true, true);
    EXPECT_TRUE(manual.Wait(0));
    // A manual event stays set through both waits, until Reset.
    EXPECT_TRUE(manual.Wait(10));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(10));

    plat::Event cross(false, false);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cross.Set();
    });
    // Safe in either order: if Set came before the wait, the event would stay set until this wait
    // takes it.
    EXPECT_TRUE(cross.Wait(plat::kWaitInfinite));
    t.join();
}

TEST(Messages, RecordingSinkAnswersFromItsScript) {
    plat::RecordingMessageSink sink;
    // scope is declared after sink and so destroyed first, while the sink it refers to still
    // exists.
    plat::ScopedMessageSink scope(&sink);
    sink.QueueAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("Delete?", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The one queued answer was used by the first box; with the queue empty, the sink answers with
    // the first button of the set, Yes here and Abort next.
    EXPECT_EQ(MessageBox("Again?", "Cap", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox("Stop", "Cap", MB_ABORTRETRYIGNORE), IDABORT);
    ASSERT_EQ(sink.Messages().size(), 3u);
    EXPECT_EQ(sink.Messages()[1].caption, "Cap");
    EXPECT_EQ(sink.Texts()[0], "Delete?");
}
