/*
 * Checks how the library binds itself to the compiler's data, how it works out the paths of its
 * settings and catalogue files, and how its exports answer from the bound structure. Tests that
 * need data create a LoadedCompiler first and call Tolvane_Init after it, because the binding can
 * only succeed in that order. The tests of path rules need no compiler: they work on IniPaths
 * objects of their own and leave the shared one in TheApp alone.
 */
#include <gtest/gtest.h>

#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/tests/Compiler.h"
#include "outside/interfaces/Cantrel.h"

using testing_support::Messages;

namespace {

TEST(Frame, InitBindsTheCompilerDataOrSaysItCannot) {
    Messages().Clear();
    // This half has to run before the LoadedCompiler below exists: with no data to bind,
    // Tolvane_Init returns 0 and shows exactly one message, and the two exports called after it
    // answer 0.
    EXPECT_EQ(Tolvane_Init(""), 0);
    ASSERT_EQ(Messages().Messages().size(), 1u);
    EXPECT_EQ(Messages().Messages()[0].text, "Tolvane_Init(): Error initializing VexlStruct pointers.");
    EXPECT_EQ(Messages().Messages()[0].caption, "Tolvane Error");
    // The type also carries the choice of buttons, so the mask keeps just the icon bits for the
    // comparison.
    EXPECT_EQ(Messages().Messages()[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(VexlExt_IsValidVexlCommand(1), 0);
    EXPECT_EQ(VexlExt_CreateVexlReferenceList(64, -1), 0);

    LoadedCompiler compiler;
    Messages().Clear();
    EXPECT_EQ(Tolvane_Init(""), 1);
    EXPECT_TRUE(Messages().Messages().empty());
    // An empty name keeps the settings file beside the library.
    const tolvane::IniPaths& p = tolvane::TheApp().paths;
    EXPECT_EQ(p.settingsFile, p.moduleFolder + "/Tolvane.INI");
    EXPECT_EQ(p.catalogueFile, p.moduleFolder + "/VexlLib.INI");
    EXPECT_EQ(VexlExt_IsValidVexlCommand(94), 1);
    EXPECT_EQ(VexlExt_IsValidVexlCommand(95), 0);
    EXPECT_EQ(VexlExt_IsValidVexlCommand(0), 0);
}

TEST(Frame, SettingsPathsFollowTheNameGiven) {
    struct Case {
        const char* settings;  // before
        const char* name;
        const char* iniFolder;
        const char* settingsAfter;
        const char* catalogue;
    } cases[] = {
        {"", "Other.INI", "/lib/", "/lib/Other.INI", "/lib/VexlLib.INI"},
        {"/a/Tolvane.INI", "", "/lib/", "/lib/Tolvane.INI", "/lib/VexlLib.INI"},
        {"/a/Tolvane.INI", "/b/c/Mine.INI", "/b/c/", "/b/c/Mine.INI", "/b/c/VexlLib.INI"},
        {"/a/Tolvane.INI", "Mine.INI", "/ini/", "/a/Mine.INI", "/a/VexlLib.INI"},
        {"Tolvane.INI", "Mine.INI", "/ini/", "/ini/Mine.INI", "/ini/VexlLib.INI"},
        {"/a/Tolvane.INI", "sub/", "/ini/", "/a/sub/", "/a/VexlLib.INI"},
    };
    // A name with a folder, /b/c/Mine.INI, moves all three paths to /b/c/. A bare name stays in
    // the folder of the settings file before it, so Mine.INI after /a/Tolvane.INI gives
    // /a/Mine.INI while iniFolder remains /ini/. If the earlier settings path has no folder
    // either, iniFolder supplies it. An empty name, or no earlier settings file, leads back to the
    // module folder.
    for (const Case& c : cases) {
        tolvane::IniPaths p;
        p.moduleFolder = "/lib";
        p.iniFolder = "/ini/";
        p.settingsFile = c.settings;
        // The folder /x/ appears in no expected result: the catalogue has to follow the settings
        // file, not stay where it was.
        p.catalogueFile = *c.settings ? "/x/VexlLib.INI" : "";
        p.SetIniPaths(c.name);
        EXPECT_EQ(p.iniFolder, c.iniFolder) << c.name;
        EXPECT_EQ(p.settingsFile, c.settingsAfter) << c.name;
        EXPECT_EQ(p.catalogueFile, c.catalogue) << c.name;
    }

    tolvane::IniPaths p;
    p.iniFolder = "/ini/";
    p.settingsFile = "/ini/Tolvane.INI";
    p.catalogueFile = "Bare.INI";
    // A folder is accepted only with its closing slash. A refused one, null included, must leave
    // the paths as they were, which the next check of settingsFile confirms.
    for (const char* refused : {"", "/new"}) EXPECT_FALSE(p.UpdateIniPaths(refused)) << refused;
    EXPECT_FALSE(p.UpdateIniPaths(nullptr));
    EXPECT_EQ(p.settingsFile, "/ini/Tolvane.INI");
    EXPECT_TRUE(p.UpdateIniPaths("/new/"));
    EXPECT_EQ(p.iniFolder, "/new/");
    EXPECT_EQ(p.settingsFile, "/new/Tolvane.INI");
    // A catalogue name without a folder is not given one by the update.
    EXPECT_EQ(p.catalogueFile, "Bare.INI");
}

TEST(Frame, SettingsValuesAreReadFromTheSettingsFile) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "Tolvane.INI",
                               "[paths]\nSimvraPath=engine\n[files]\nSymbolsFile=S.bin\n"
                               "[CommandOrder]\nMaxCommand=7\n");
    tolvane::IniPaths p;
    p.moduleFolder = dir.Path();
    p.SetIniPaths("");
    // With true as the last argument a relative value is put behind the settings folder, so a
    // missing key with an empty default yields that folder and its slash. With false the value or
    // the default comes back as it stands.
    EXPECT_EQ(p.GetIniPathString("paths", "SimvraPath", "", true), dir / "engine");
    EXPECT_EQ(p.GetIniPathString("paths", "Missing", "", true), dir.Path() + "/");
    EXPECT_EQ(p.GetIniPathString("files", "SymbolsFile", "Symbols.bin", false), "S.bin");
    EXPECT_EQ(p.GetIniPathString("files", "SymbolsTextFile", "Symbols.txt", false), "Symbols.txt");
    EXPECT_EQ(p.GetIniInt("CommandOrder", "MaxCommand", 0), 7);
    // Rewriting the file between two reads of the same key shows that the earlier value is not
    // kept, and that an absolute path gets no folder in front.
    testing_support::WriteFile(dir / "Tolvane.INI", "[paths]\nSimvraPath=/abs/engine\n");
    EXPECT_EQ(p.GetIniPathString("paths", "SimvraPath", "", true), "/abs/engine");
}

TEST(Frame, CompilerDataExportsAnswerFromTheBoundStructure) {
    LoadedCompiler compiler;
    ASSERT_EQ(Tolvane_Init(""), 1);
    VexlStruct* vs = GetVexlStruct();
    // Component names are symbols of their command's symbol type.
    int loopSymbol = 0, codeWord = 0;
    for (int i = 0; i < vs->numSymbols; ++i) {
        // The name is a fixed-size field, so its length is passed explicitly instead of relying on
        // a terminating zero.
        const std::string name(vs->symbols[i].name, sizeof vs->symbols[i].name);
        if (name.rfind("HW Loop 1 ", 0) == 0) loopSymbol = i + 1;
        // Symbol numbers count from 1, hence i + 1. The type check is what picks a code word here,
        // since a component's name can begin with the same letters.
        if (name.rfind("HW ", 0) == 0 && vs->symbols[i].symbolType == keyfile::sym::kLoopType) codeWord = i + 1;
    }
    ASSERT_GT(loopSymbol, 0);
    ASSERT_GT(codeWord, 0);
    EXPECT_EQ(GetVexlCommandFromSymbolIdx(loopSymbol), 64);
    EXPECT_EQ(GetVexlCommandFromSymbolIdx(codeWord), 0);
    EXPECT_EQ(GetVexlCommandFromSymbolIdx(0), 0);
    EXPECT_EQ(GetVexlCommandFromSymbolIdx(vs->numSymbols + 1), 0);

    struct Case {
        int command;
        int typeValue;
        std::vector<int> references;
    } cases[] = {
        {64, -1, {2, 3, 4}},                // the pump took reference 1
        {64, 4, {2, 4}},                    // HW
        {64, 1, {3}},                       // CHW
        {64, 9, {}},         {63, 4, {1}},  // no TYPE keyword: every component
        {5, -1, {}},                        // no components
        {28, -1, {1, 2}},                   // the parameters
        {95, -1, {}},
    };
    for (const Case& c : cases) {
        // Each call replaces the list that Cantrel_GetReferenceInList reads, so the entries are
        // checked before the next case. The list is indexed from 0, while the references in it
        // count from 1.
        EXPECT_EQ(VexlExt_CreateVexlReferenceList(c.command, c.typeValue), static_cast<int>(c.references.size()))
            << c.command << " " << c.typeValue;
        for (size_t i = 0; i < c.references.size(); ++i)
            EXPECT_EQ(Cantrel_GetReferenceInList(static_cast<int>(i)), c.references[i]) << c.command;
    }
}

TEST(Frame, ModifiedComponentsAreDefaultFilledOnce) {
    LoadedCompiler compiler;
    ASSERT_EQ(Tolvane_Init(""), 1);
    CantrelStandIn_ClearCallLog();
    // Two components are handled, reference 3 of command 64 and reference 1 of command 63.
    // Comparing the whole log fixes the order of the three calls for each and would expose a
    // second fill.
    EXPECT_EQ(VexlExt_DefaultFillModifiedComponents(1, 1), 2);
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()),
              "VexlExpStoreOrCompareVexlDefaultValues(64,3,0)\n"
              "VexlExpDefaultFillObject(64,3,1)\n"
              "VexlExpStoreOrCompareVexlDefaultValues(64,3,1)\n"
              "VexlExpStoreOrCompareVexlDefaultValues(63,1,0)\n"
              "VexlExpDefaultFillObject(63,1,1)\n"
              "VexlExpStoreOrCompareVexlDefaultValues(63,1,1)\n");
    CantrelStandIn_ClearCallLog();
    // Phase 2 handles only the commands that take part in it.
    EXPECT_EQ(VexlExt_DefaultFillModifiedComponents(2, 0), 1);
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()), "VexlExpDefaultFillObject(63,1,2)\n");
}

}  // namespace
