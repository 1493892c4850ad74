#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/tests/Compiler.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace {

using testing_support::Messages;

const std::string kFixtures = TEST_SOURCE_DIR "/writer/";

// The fixture vocabulary with two commands of the writer's own: CMD-020 with
// an array, a list of pumps, a text of 100 characters (25 words)
// and a loop; CMD-021 without names.
keyfile::Vocabulary WriterVocabulary() {
    keyfile::Vocabulary v = keyfile::FixtureVocabulary();
    // Command numbers count from 1, so CMD-020 sits at index 19. The 63 and 64 in the PUMPS and
    // LOOP rows are the commands whose components these keywords refer to.
    v.commands[20 - 1].sets = {
        {{"A", "", 0, 1, 3, 0}, {"PUMPS", "", 0, 12, 10, 63}, {"NOTE", "", 0, 4, 25, 25}, {"LOOP", "", 0, 2, 1, 64}}};
    v.commands[21 - 1].symbolType = 0;
    return v;
}

std::string Read(const std::string& path) {
    std::string bytes;
    plat::ReadFileBytes(path, bytes);
    return bytes;
}

// A golden file as the writer puts it on disk: every line ends in CR LF.
std::string Golden(const std::string& name) { return plat::ReplaceAll(Read(kFixtures + name), "\n", "\r\n"); }

// Shared setup for the writer tests. The compiler data and the library's paths are global, so
// SetUp builds them anew for each test and TearDown releases them.
class InputFileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(keyfile::WriteKeyFile(keyFile, WriterVocabulary()));
        ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), (kFixtures + "building.txt").c_str()), 1)
            << CantrelStandIn_LastError();
        LoadVexlKeyFile(keyFile.c_str(), "fixture", (dir / "vexl.cache").c_str());
        ASSERT_EQ(Tolvane_Init(ini), 1);
        // Drops messages from the setup, so that MessageTexts returns only what the test itself
        // caused.
        Messages().Clear();
    }
    // GoogleTest calls this even when an ASSERT in SetUp or in the test has failed, so it must
    // cope with a setup that is only half done.
    void TearDown() override {
        CantrelStandIn_Unload();
        Tolvane_Init(dir / "none.INI");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // writer runs. A second call replaces the earlier settings.
    void UseSettings(const std::string& text) { std::ofstream(ini, std::ios::binary) << text; }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : Messages().Messages()) out.push_back(m.text);
        return out;
    }

    // Members are initialised in the order of declaration, and the paths below are built from dir,
    // so it has to stay first.
    testing_support::TempDir dir{"writer"};
    std::string keyFile = dir / "vexl.bin";
    std::string ini = dir / "Tolvane.INI";
    std::string out = dir / "out.inp";
};

TEST_F(InputFileWriter, WritesTheBuildingInTheSettingsOrder) {
    UseSettings(Read(kFixtures + "Tolvane.INI"));
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    EXPECT_EQ(Read(out), Golden("building.inp"));
    // The long value and the long expression are reported as messages, yet the call above still
    // returns 1 and the file is complete as the golden one has it.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "Cantrel AddToOutString() Error:  Keyword Value Too Long.",
                                  "Expression too long.  Modify Vexl input file before retrieving this file again"}));

    // Derived values asked for: the pump holding only derived values is written in full.
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 1), 1);
    const std::string derived = Read(out);
    // The command name is padded to 16 characters, so PUMP is followed by 12 spaces before the
    // line end. Keywords are padded the same way before their equals sign.
    EXPECT_NE(derived.find("\"D1\" = PUMP            \r\n   FLOW             = 7\r\n   ..\r\n"), std::string::npos);
    // The golden file is the output without derived values, so the absence of D1 there shows that
    // the flag alone brought it in.
    EXPECT_EQ(Golden("building.inp").find("\"D1\""), std::string::npos);

    // A component linked to a library entry names it.
    ASSERT_EQ(VexlExt_StoreLibLinkData(63, 8, "Lib Pump", 0, 0), 1);
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    EXPECT_NE(Read(out).find("\"Pump Number One With A Long Name\" = PUMP            \r\n"
                             "   LIBRARY-ENTRY \"Lib Pump\"\r\n   FLOW             = 100000\r\n   ..\r\n"),
              std::string::npos);
}

TEST_F(InputFileWriter, RefrigerationInDependencyOrder) {
    ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), (kFixtures + "refrigeration.txt").c_str()), 1)
        << CantrelStandIn_LastError();
    // Loading another building replaces the data bound in SetUp, so the library is bound again
    // before anything uses it.
    ASSERT_EQ(Tolvane_Init(ini), 1);
    UseSettings("[CommandOrder]\nMaxCommand=1\nCommand1=REFG-SYSTEM\n");
    // References: RS1 1, C1 2, SG1 3, DS1 4, CP1 5, CP2 6, CP3 7.
    ASSERT_EQ(VexlExt_GetSetLinkage(93, 7, 6), 6);
    ASSERT_EQ(VexlExt_GetSetLinkage(93, 6, 7), 7);
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    EXPECT_EQ(Read(out), Golden("refrigeration.inp"));  // the linked pair never
}

TEST_F(InputFileWriter, RefrigerationComponentsIgnoreTheDerivedValuesFlag) {
    ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), (kFixtures + "refrigeration.txt").c_str()), 1)
        << CantrelStandIn_LastError();
    ASSERT_EQ(Tolvane_Init(ini), 1);
    UseSettings("[CommandOrder]\nMaxCommand=1\nCommand1=REFG-SYSTEM\n");
    // The condenser C1 (reference 2) holds only a derived value.
    const int condenser = 84, keyword = GetVexlStruct()->commands[condenser - 1].firstKeyword;
    // Marks the value as derived, so that the condenser holds nothing a user entered.
    ASSERT_EQ(VexlExpSetVexlDataType(condenser, keyword, 0, 2, 13), 1);
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    // Both runs write to the same path, so the first result must be read before the second run
    // replaces it.
    const std::string plain = Read(out);
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 1), 1);
    EXPECT_EQ(Read(out), plain);
    // As both outputs are equal, this also shows that C1 is absent with the flag set, unlike the
    // pump D1 in the building test.
    EXPECT_EQ(plain.find("\"C1\""), std::string::npos);
}

// One library file, pumps.lib, in an engine folder that "VexlLib.INI" names.
std::string MakeLibrary(const std::string& dir, const std::string& keyFile, const std::string& text) {
    const std::string engine = dir + "/engine", library = engine + "/pumps.lib";
    // The result is ignored because a test may call this repeatedly for one folder, where the
    // directory then already exists. The streams below truncate, so each call starts from a fresh
    // library.
    mkdir(engine.c_str(), 0755);
    std::ofstream(engine + "/vexl.bin", std::ios::binary) << Read(keyFile);
    std::ofstream(library, std::ios::binary) << text;
    // The catalogue goes into the same folder as Tolvane.INI, because that is where the library
    // looks for it once Tolvane_Init has been given the settings path.
    std::ofstream(dir + "/VexlLib.INI") << "[paths]\nsimvraPath=" << engine
                                        << "\n[files]\nvexlkeyfile=vexl.bin\nvexllibbinfile=VexlLib.bin\n"
                                           "[libraries]\nLib1=pumps.lib\n";
    return library;
}

TEST_F(InputFileWriter, ComponentsUnchangedFromTheLibrary) {
    ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), (kFixtures + "library.txt").c_str()), 1)
        << CantrelStandIn_LastError();
    ASSERT_EQ(Tolvane_Init(ini), 1);
    std::string entry = "$LIBRARY-ENTRY Lib Pump";
    // The command name of an entry line starts after 47 characters: 15 for "$LIBRARY-ENTRY " and
    // 32 for the padded entry name. "Lib Pump" therefore gets 24 spaces after it.
    entry.resize(47, ' ');
    std::string chiller = "$LIBRARY-ENTRY Lib Chiller";
    chiller.resize(47, ' ');
    MakeLibrary(dir.Path(), keyFile,
                "$LIBRARY-NAME Pumps\n$UNITS ENGLISH\n" + entry + "PUMP\n   FLOW = 5\n   ..\n" + chiller +
                    "CMD-065\n   ..\n");
    // Reads the catalogue and library just made, so it must follow MakeLibrary. Without it the
    // writer would have no entries to compare the components with.
    ASSERT_EQ(VexlLib_InitLibraryData(1, 0, nullptr), 1);
    UseSettings("[CommandOrder]\nMaxCommand=2\nCommand1=PUMP\nCommand2=CMD-065\n");

    // The pump is left out; the chiller's command is written in full all the same.
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    // The chiller still refers to the pump by name although the pump itself is not in the output,
    // as the name can be found in the library.
    EXPECT_EQ(Read(out),
              "INPUT ..\r\n\r\n\r\n\"Lib Chiller\" = CMD-065         \r\n"
              "   CHW-PUMP         = \"Lib Pump\"\r\n   ..\r\n");

    // One user value and a link: the pump in full, its library values left to the entry.
    const float flow = 7;
    // The entry has FLOW = 5, so the 7 is a real difference and must appear in the file beside the
    // link.
    ASSERT_EQ(VexlSetData(63, PlkGetVexlKeywordIndex("FLOW", 63, 1), &flow, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(VexlExt_StoreLibLinkData(63, 1, "Lib Pump", 0, 0), 1);
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    EXPECT_EQ(Read(out),
              "INPUT ..\r\n\r\n\r\n\"Lib Pump\" = PUMP            \r\n"
              "   LIBRARY-ENTRY \"Lib Pump\"\r\n   FLOW             = 7\r\n   ..\r\n"
              "\"Lib Chiller\" = CMD-065         \r\n   CHW-PUMP         = \"Lib Pump\"\r\n   ..\r\n");
}

TEST_F(InputFileWriter, LibraryEntriesAreAppendedAndReadBack) {
    const std::string library = MakeLibrary(dir.Path(), keyFile, "$LIBRARY-NAME Pumps\n$UNITS METRIC\n");
    const std::string engine = dir / "engine";
    int types[2] = {5, -1};
    std::string texts[2] = {"\"Other\"", ""};
    VexlNameList names{2, types, texts};
    EXPECT_EQ(VexlExt_LibraryWrite(library.c_str(), 63, 8, "My Pump", "Small", "first comment", "", 1, 0, 0, 0, 0, 0,
                                   new CVexlSymTypeArray, &names, 0),
              3);
    // The comment line is padded to 80 characters after the dollar sign: 13 of text and 67 spaces.
    // The lines already in the file keep their bare LF, while the appended ones end in CR LF.
    EXPECT_EQ(Read(library),
              "$LIBRARY-NAME Pumps\n$UNITS METRIC\n"
              "$LIBRARY-ENTRY My Pump                         PUMP            Small\r\n"
              "$first comment" +
                  std::string(67, ' ') +
                  "\r\n"
                  "   FLOW             = 100000\r\n   ..\r\n");
    EXPECT_EQ(types[1], 63);
    EXPECT_EQ(texts[1], "\"My Pump\"");
    EXPECT_EQ(texts[0], "\"Other\"");

    // Loading the library again proves that the appended entry can be parsed, not just that its
    // text looks right.
    ASSERT_EQ(VexlLib_InitLibraryData(1, 0, nullptr), 1);
    EXPECT_GT(VexlLib_GetLibraryEntryIndex("My Pump", 63, 0), 0);

    // Nothing the flags ask for: no entry, the line number all the same.
    EXPECT_EQ(VexlExt_LibraryWrite(library.c_str(), 63, 9, "Empty", "", "", "", 1, 0, 0, 0, 0, 0, nullptr, nullptr, 0),
              7);
    EXPECT_EQ(Read(library).find("Empty"), std::string::npos);
    const std::string missing = engine + "/missing.lib";
    EXPECT_LE(VexlExt_LibraryWrite(missing.c_str(), 63, 8, "My Pump", "", "", "", 1, 0, 0, 0, 0, 0, nullptr, nullptr,
                                   0),
              0);
    // A library that does not exist must not be created by the attempt to append to it.
    EXPECT_FALSE(plat::FileExists(missing));
}

// Lines are counted as text lines: CR LF ends one, and a line is counted in
// pieces of at most 99 characters.
TEST_F(InputFileWriter, LibraryLinesAreCountedAsTextLines) {
    struct Case {
        const char* what;
        std::string text;
        int first;
    } cases[] = {
        {"98 characters and CR LF", std::string(98, 'x') + "\r\n", 2},
        {"98 characters and LF", std::string(98, 'x') + "\n", 2},
        {"99 characters and CR LF", std::string(99, 'x') + "\r\n", 3},
        {"two lines, the last unended", "a\r\nb", 3},
        {"a CR alone ends no line", "a\rb\n", 2},
        {"empty", "", 1},
    };
    // Component 9 yields no entry, so the result is just the number of counted lines plus one. The
    // line end counts as one character: 98 and a line end make 99 and fit one piece, giving 2,
    // while 99 and a line end need two pieces, giving 3.
    for (const Case& c : cases) {
        const std::string library = MakeLibrary(dir.Path(), keyFile, c.text);
        EXPECT_EQ(VexlExt_LibraryWrite(library.c_str(), 63, 9, "Empty", "", "", "", 1, 0, 0, 0, 0, 0, nullptr, nullptr,
                                       0),
                  c.first)
            << c.what;
    }
}

TEST_F(InputFileWriter, WithoutSettingsOnlyTheHeader) {
    // No UseSettings call comes first, so there is no command order and no component is written,
    // though a building is loaded. That still counts as success.
    ASSERT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
    EXPECT_EQ(Read(out), "INPUT Vexl INPUT-UNITS=METRIC OUTPUT-UNITS=METRIC ..\r\n\r\n\r\n");
}

TEST_F(InputFileWriter, AFileThatCannotBeCreatedGivesZeroAndNoFile) {
    UseSettings(Read(kFixtures + "Tolvane.INI"));
    const std::string notAFolder = dir / "plain";
    std::ofstream(notAFolder) << "x";
    // Three ways to fail: a folder that does not exist, a plain file used as a folder, and an
    // empty path.
    for (const std::string& path : {dir / "missing/out.inp", notAFolder + "/out.inp", std::string()})
        EXPECT_EQ(WriteVexlToFile(path.c_str(), 0, 0), 0) << path;
    EXPECT_FALSE(plat::FileExists(dir / "missing/out.inp"));

    // Root writes whatever the folder's mode says; a read-only file system refuses root too.
    const std::string locked = dir / "locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    const bool root = geteuid() == 0;
    // Mounting can be refused even to root, for example in a container. The check is then skipped,
    // since the folder's mode alone would not stop root from writing.
    const bool mounted = root && mount("tmpfs", locked.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    if (!root || mounted) {
        // These checks are EXPECTs so that a failure does not leave the test before the unmount
        // below.
        EXPECT_EQ(WriteVexlToFile((locked + "/out.inp").c_str(), 0, 0), 0);
        EXPECT_FALSE(plat::FileExists(locked + "/out.inp"));
    }
    // MNT_DETACH takes the mount out of the tree at once, even if something still holds it open.
    if (mounted) umount2(locked.c_str(), MNT_DETACH);
}

TEST_F(InputFileWriter, CommandOrderAsIndices) {
    UseSettings(Read(kFixtures + "Tolvane.INI") + "\n");
    // The 7 put in beforehand shows that the call appends and does not clear the array. Command 64
    // appears twice in the result, so duplicates are kept.
    std::vector<std::uint16_t> commands = {7};
    EXPECT_EQ(PopulateVexlCommandArray(commands), 1);
    EXPECT_EQ(commands, (std::vector<std::uint16_t>{7, 28, 1, 8, 10, 12, 64, 20, 21, 63, 64}));
}

}  // namespace
