/*
 * Checks CFileTreeOps on real files: deleting, copying, moving and renaming, with links, read-only
 * files and name clashes. Each test builds its tree in a temporary folder through the fixture,
 * runs an operation and then compares the tree, the file contents and the error left on the
 * object. Answers to the read-only question are queued in the shared message recorder before the
 * call that asks it. Several tests reuse one object or the tree left by an earlier step, so the
 * order of their steps matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "controller/identifiers/FileTreeOps.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {

// Gives each test a new folder. The message recorder is shared between tests, so SetUp clears it;
// otherwise a count of boxes could include those of an earlier test.
class FileTreeOpsTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::Messages().Clear(); }
    std::string Path(const std::string& relative) const { return dir_ / relative; }
    // Creates the missing parent folders first, so a test can set up a deep file in one call.
    void Write(const std::string& relative, const std::string& bytes = "x") {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        WriteFile(Path(relative), bytes);
    }
    void MakeReadOnly(const std::string& relative) { ::chmod(Path(relative).c_str(), 0444); }
    // Looks at the entry itself and not at a link's target, so a link still counts as existing
    // when it points nowhere.
    bool Exists(const std::string& relative) const { return fs::exists(fs::symlink_status(Path(relative))); }
    // Every entry under a folder, relative to it, sorted.
    std::vector<std::string> Tree(const std::string& relative) const {
        std::vector<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(Path(relative)))
            entries.push_back(fs::relative(e.path(), Path(relative)).string());
        // Directory iteration has no fixed order; sorting makes the lists comparable.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    TempDir dir_;
};

// A missing path and a path that runs through a plain file give different codes, ENOENT and
// ENOTDIR. None of them brings up a message box.
TEST_F(FileTreeOpsTest, DeleteRefusesEmptyAndMissingPaths) {
    Write("file");
    struct {
        std::string path;
        std::uint32_t code;
    } cases[] = {{"", ENOENT}, {Path("missing"), ENOENT}, {Path("missing/"), ENOENT}, {Path("file/below"), ENOTDIR}};
    for (const auto& c : cases) {
        // A new object for each case, since an error stays on the object after later calls.
        CFileTreeOps ops;
        EXPECT_FALSE(ops.Delete(c.path)) << c.path;
        EXPECT_EQ(ops.m_dwError, c.code) << c.path;
        EXPECT_EQ(ops.m_strError, plat::ErrorText(static_cast<int>(c.code))) << c.path;
    }
    EXPECT_TRUE(Exists("file"));
    EXPECT_TRUE(testing_support::Messages().Texts().empty());
}

TEST_F(FileTreeOpsTest, DeleteAsksBeforeARemovingReadOnlyFile) {
    auto& messages = testing_support::Messages();
    // No: the file and the folders on its path stay, and that is no failure.
    Write("t/a/ro.txt");
    Write("t/a/plain.txt");
    Write("t/b/other.txt");
    MakeReadOnly("t/a/ro.txt");
    CFileTreeOps ops;
    // The answer has to be queued before Delete, which asks while it runs.
    messages.QueueAnswer(IDNO);
    EXPECT_TRUE(ops.Delete(Path("t")));
    // plain.txt and the whole of b are gone; a and t remain just because ro.txt is still inside
    // them.
    EXPECT_EQ(Tree("t"), (std::vector<std::string>{"a", "a/ro.txt"}));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "ro.txt is read olny. Do you want delete it?");
    EXPECT_EQ(messages.Messages()[0].caption, "Warning");
    EXPECT_EQ(messages.Messages()[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(ops.m_strError, "No error");
    // A later folder that cannot be removed is still no failure on this object.
    Write("u/ro2.txt");
    MakeReadOnly("u/ro2.txt");
    messages.QueueAnswer(IDNO);
    EXPECT_TRUE(ops.Delete(Path("u")));
    EXPECT_TRUE(Exists("u/ro2.txt"));

    // Cancel stops at once: true, with code 0.
    CFileTreeOps cancel;
    messages.QueueAnswer(IDCANCEL);
    EXPECT_TRUE(cancel.Delete(Path("u")));
    EXPECT_EQ(cancel.m_dwError, 0u);
    EXPECT_TRUE(Exists("u/ro2.txt"));

    // Yes clears the attribute and goes on.
    CFileTreeOps yes;
    messages.QueueAnswer(IDYES);
    // The tree still holds a/ro.txt from the first step, so this deletion meets the read-only file
    // again.
    EXPECT_TRUE(yes.Delete(Path("t")));
    EXPECT_FALSE(Exists("t"));
}

// outside stands for data beyond the tree. Links to it are placed inside the tree, to a folder and
// to a file, and one is deleted directly; its content must survive all three.
TEST_F(FileTreeOpsTest, LinksAreDeletedNeverFollowed) {
    Write("outside/keep.txt", "outside");
    Write("tree/sub/file.txt");
    fs::create_directory_symlink(Path("outside"), Path("tree/sub/to-folder"));
    fs::create_symlink(Path("outside/keep.txt"), Path("tree/to-file"));
    fs::create_directory_symlink(Path("outside"), Path("top-link"));
    CFileTreeOps ops;
    EXPECT_TRUE(ops.Delete(Path("tree")));
    EXPECT_TRUE(ops.Delete(Path("top-link/")));  // the trailing "/" does not lead into the target
    EXPECT_FALSE(Exists("tree"));
    EXPECT_FALSE(Exists("top-link"));
    EXPECT_EQ(ReadFile(Path("outside/keep.txt")), "outside");
}

// A folder cannot go onto a file, and a single file needs a destination that exists already. These
// refusals set a text of their own and leave the code at 0, unlike failures reported by the
// system.
TEST_F(FileTreeOpsTest, CopyFailuresNameTheirCause) {
    Write("src/f.txt");
    Write("file.txt");
    struct {
        std::string source, destination, text;
    } cases[] = {
        {Path("src"), Path("file.txt"), "Wrong operation"},
        {Path("src/f.txt"), Path("new.txt"), Path("new.txt") + " not found"},
        {Path("missing"), Path("src"), Path("missing") + " not found"},
        {"", Path("src"), " not found"},
    };
    for (const auto& c : cases) {
        CFileTreeOps ops;
        EXPECT_FALSE(ops.Copy(c.source, c.destination)) << c.source;
        EXPECT_EQ(ops.m_strError, c.text);
        EXPECT_EQ(ops.m_dwError, 0u);
    }
    EXPECT_FALSE(Exists("new.txt"));
}

// A folder is copied into the destination under its own name, so src lands in dst/src and merges
// with what is there. A file replaces a destination file or goes into a destination folder.
TEST_F(FileTreeOpsTest, CopyFilesAndFolders) {
    Write("src/top.txt", "top");
    Write("src/deep/er/leaf.txt", "leaf");
    Write("dst/src/top.txt", "old");
    Write("one.txt", "one");
    Write("two.txt", "two");
    CFileTreeOps ops;
    EXPECT_TRUE(ops.Copy(Path("src"), Path("dst")));
    EXPECT_EQ(Tree("dst"),
              (std::vector<std::string>{"src", "src/deep", "src/deep/er", "src/deep/er/leaf.txt", "src/top.txt"}));
    EXPECT_EQ(ReadFile(Path("dst/src/top.txt")), "top");  // replaced
    EXPECT_TRUE(ops.Copy(Path("one.txt"), Path("two.txt")));
    EXPECT_EQ(ReadFile(Path("two.txt")), "one");
    EXPECT_TRUE(ops.Copy(Path("one.txt"), Path("dst/")));
    EXPECT_EQ(ReadFile(Path("dst/one.txt")), "one");

    // Onto the source's own parent: nothing to copy, in either spelling.
    EXPECT_TRUE(ops.Copy(Path("dst/src"), Path("dst")));
    EXPECT_TRUE(ops.Copy(Path("dst/src/"), Path("dst")));
    // The five entries from the first copy plus one.txt; copying src onto its own parent added
    // nothing.
    EXPECT_EQ(Tree("dst").size(), 6u);
    // A file onto itself is refused.
    EXPECT_FALSE(ops.Copy(Path("one.txt"), dir_.Path()));
    EXPECT_EQ(ops.m_dwError, static_cast<std::uint32_t>(EINVAL));
    EXPECT_EQ(ReadFile(Path("one.txt")), "one");
}

// The destination lies inside the source. The copy contains sub, but empty: were a/sub/a copied as
// well, each level would produce another one.
TEST_F(FileTreeOpsTest, CopyIntoItsOwnSubfolderLeavesOutTheCopy) {
    Write("a/f1.txt");
    Write("a/s1/f2.txt");
    Write("a/s2/s3/f3.txt");
    fs::create_directory(Path("a/sub"));
    CFileTreeOps ops;
    EXPECT_TRUE(ops.Copy(Path("a"), Path("a/sub")));
    EXPECT_EQ(Tree("a/sub/a"),
              (std::vector<std::string>{"f1.txt", "s1", "s1/f2.txt", "s2", "s2/s3", "s2/s3/f3.txt", "sub"}));
}

TEST_F(FileTreeOpsTest, CopyAndMoveKeepLinksAsLinks) {
    Write("outside/big.txt", "outside");
    Write("src/real.txt", "real");
    fs::create_directory_symlink(Path("outside"), Path("src/dir-link"));
    // The link text is relative, so a copy that keeps it resolves to the real.txt beside the
    // copied link.
    fs::create_symlink("real.txt", Path("src/file-link"));
    fs::create_directory(Path("dst"));
    fs::create_directory(Path("moved"));
    CFileTreeOps ops;
    EXPECT_TRUE(ops.Copy(Path("src"), Path("dst")));
    EXPECT_TRUE(fs::is_symlink(Path("dst/src/dir-link")));
    EXPECT_EQ(fs::read_symlink(Path("dst/src/file-link")), "real.txt");
    EXPECT_EQ(ReadFile(Path("dst/src/file-link")), "real");

    EXPECT_TRUE(ops.Move(Path("src"), Path("moved")));
    EXPECT_FALSE(Exists("src"));
    // Moving removes the source tree after copying, and must remove the folder link there without
    // emptying the folder it points to.
    EXPECT_TRUE(fs::is_symlink(Path("moved/src/dir-link")));
    EXPECT_EQ(ReadFile(Path("outside/big.txt")), "outside");

    // An existing link where a copied folder goes would lead outside: refused.
    fs::create_directory(Path("again"));
    fs::create_directory_symlink(Path("outside"), Path("again/src"));
    // The move took src away, so this builds a new one with a single file for the refused copy.
    Write("src/x.txt");
    EXPECT_FALSE(ops.Copy(Path("src"), Path("again")));
    EXPECT_EQ(ops.m_dwError, static_cast<std::uint32_t>(ENOTDIR));
    EXPECT_FALSE(Exists("outside/x.txt"));
}

// An unnumbered copy name goes on to (1), and a numbered one counts up. "Copy (x.csv" has no
// number in brackets and is treated as an ordinary name.
TEST_F(FileTreeOpsTest, CopyWithoutOverwriteFindsTheNextCopyName) {
    struct {
        const char* path;
        const char* next;
    } names[] = {
        {"d/report.txt", "d/Copy of report.txt"},
        {"d/Copy of report.txt", "d/Copy (1) of report.txt"},
        {"d/Copy (3) of report.txt", "d/Copy (4) of report.txt"},
        {"Copy (x.csv", "Copy of Copy (x.csv"},
        {"noext", "Copy of noext"},
    };
    for (const auto& c : names) EXPECT_EQ(CFileTreeOps::NextCopyName(c.path), c.next) << c.path;

    Write("a.txt", "new");
    Write("dst/a.txt", "old");
    Write("dst/Copy of a.txt", "older");
    CFileTreeOps ops;
    ops.m_bOverwrite = false;
    EXPECT_TRUE(ops.Copy(Path("a.txt"), Path("dst")));
    EXPECT_EQ(ReadFile(Path("dst/a.txt")), "old");
    // a.txt and "Copy of a.txt" are both taken, so the third candidate is used and neither
    // existing file changes.
    EXPECT_EQ(ReadFile(Path("dst/Copy (1) of a.txt")), "new");
}

// Overwriting is left on here; the read-only attribute alone stops the replacement, with EACCES.
TEST_F(FileTreeOpsTest, ReadOnlyDestinationIsNotReplaced) {
    Write("a.txt", "new");
    Write("dst/a.txt", "old");
    MakeReadOnly("dst/a.txt");
    CFileTreeOps ops;
    EXPECT_FALSE(ops.Copy(Path("a.txt"), Path("dst")));
    EXPECT_EQ(ops.m_dwError, static_cast<std::uint32_t>(EACCES));
    EXPECT_EQ(ReadFile(Path("dst/a.txt")), "old");
    EXPECT_EQ(Tree("dst"), std::vector<std::string>{"a.txt"});  // no temporary left behind
}

// Deleting the source would normally ask about ro.txt. Move suspends that question and must turn
// it back on however it ends, so m_bAskReadOnly is checked after a success and after two different
// failures.
TEST_F(FileTreeOpsTest, MoveAsksNothingAndRestoresThePrompt) {
    Write("src/ro.txt", "ro");
    Write("src/in/plain.txt");
    MakeReadOnly("src/ro.txt");
    fs::create_directory(Path("dst"));
    CFileTreeOps ops;
    EXPECT_TRUE(ops.Move(Path("src"), Path("dst")));
    EXPECT_FALSE(Exists("src"));
    EXPECT_EQ(ReadFile(Path("dst/src/ro.txt")), "ro");
    EXPECT_TRUE(testing_support::Messages().Texts().empty());
    EXPECT_TRUE(ops.m_bAskReadOnly);

    // Into its own subfolder it would delete its own copy: refused, nothing lost.
    EXPECT_FALSE(ops.Move(Path("dst/src"), Path("dst/src/in")));
    EXPECT_EQ(ops.m_dwError, static_cast<std::uint32_t>(EINVAL));
    EXPECT_TRUE(ops.m_bAskReadOnly);
    EXPECT_EQ(Tree("dst/src"), (std::vector<std::string>{"in", "in/plain.txt", "ro.txt"}));
    EXPECT_FALSE(ops.Move(Path("missing"), Path("dst")));
    EXPECT_TRUE(ops.m_bAskReadOnly);
}

// Works for files across folders and for whole folders. An existing target gives EEXIST and keeps
// its content.
TEST_F(FileTreeOpsTest, RenameNeverReplaces) {
    Write("a.txt", "a");
    Write("b.txt", "b");
    fs::create_directory(Path("folder"));
    CFileTreeOps ops;
    EXPECT_TRUE(ops.Rename(Path("a.txt"), Path("folder/c.txt")));
    EXPECT_TRUE(ops.Rename(Path("folder"), Path("renamed")));
    EXPECT_EQ(ReadFile(Path("renamed/c.txt")), "a");
    EXPECT_FALSE(ops.Rename(Path("b.txt"), Path("renamed/c.txt")));
    EXPECT_EQ(ops.m_dwError, static_cast<std::uint32_t>(EEXIST));
    EXPECT_EQ(ReadFile(Path("renamed/c.txt")), "a");
    EXPECT_FALSE(ops.Rename(Path("missing"), Path("x")));
    EXPECT_EQ(ops.m_dwError, static_cast<std::uint32_t>(ENOENT));
    // A later success leaves the last failure on the object.
    EXPECT_TRUE(ops.Rename(Path("b.txt"), Path("d.txt")));
    // The error is still that of the missing source, so callers should go by the returned value
    // and read the error after a false.
    EXPECT_EQ(ops.m_strError, plat::ErrorText(ENOENT));
}

}  // namespace
