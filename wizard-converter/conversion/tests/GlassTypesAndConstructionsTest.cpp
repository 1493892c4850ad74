/*
 * Checks the glass type and construction writers on small buildings given as fixture text. A test
 * loads its building, runs a writer into a file text, and then compares that text, the names and
 * flags left in the shell records, and the collected messages. Long outputs are compared with
 * golden files, short ones inline. The tests centre on equal components being written once and
 * shared by name, and on unusable input being reported and left out while the rest is still
 * written. The construction fixture builds on the glass one and shares its settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/conversion/GlassTypesAndConstructions.h"
#include "wizard-converter/conversion/tests/ConversionFixture.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/envelope/Constructions.h"

namespace {

// The name is relative to the test source folder, for example "glass/two-shells.vexl".
std::string Golden(const char* name) { return testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/" + name); }

class GlassTypes : public ConversionBuilding {
protected:
    // Makes the shell active first, because the writer is called here directly and not through the
    // routine that walks all shells. Each call gives only the text of its own shell.
    std::string WriteShellGlass(int shellIndex) {
        return Write([&](CVexlOutputFile& f) {
            Shell(shellIndex).MakeActive();
            WriteShellGlassTypes(f, Shell(shellIndex), shellIndex, settings);
        });
    }
    // Fresh for each test, so a test that sets compliance does not affect the others.
    GlassAndConstructionSettings settings;
};

TEST_F(GlassTypes, EqualWindowGlassOfTwoShellsIsWrittenOnce) {
    // The first window is category 99, described by its own shading values; the second is category
    // 5, named by library code "2204". The building turns PreventDupComps off and the shells turn
    // it on, so the sharing expected below rests on the shells' own setting.
    const std::string north = "  NamePrefix = \"N-\"\n  PreventDupComps = 1\n  GTCCategory[0] = 99 5\n"
                              "  GlassTypeCode[0] = \"\" \"\"\n  LibGlassTypeCode[0] = \"\" \"2204\"\n"
                              "  GP_VexlShadingCoef[0] = 0.61\n  GP_VexlGlassCond[0] = 0.48\n"
                              "  GP_VexlVisualTrans[0] = 0.55\n";
    // The window repeats the other shell's three values exactly. The door glass, with 0.4 and 0,
    // has no equal and must therefore keep a name of its own.
    const std::string south = "  NamePrefix = \"S-\"\n  PreventDupComps = 1\n  GTCCategory[0] = 99\n"
                              "  GlassTypeCode[0] = \"\"\n  GP_VexlShadingCoef[0] = 0.61\n"
                              "  GP_VexlGlassCond[0] = 0.48\n  GP_VexlVisualTrans[0] = 0.55\n"
                              "  DoorType[0] = 3\n  DGlassTypeCode[0] = \"\"\n  DGTCCategory[0] = 99\n"
                              "  DGP_VexlShadingCoef[0] = 0.4\n  DGP_VexlGlassCond[0] = 0\n";
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"Building\"\n  PreventDupComps = 0\n" + ShellObject("North Wing", north) +
                         ShellObject("South Wing", south)),
              2)
        << messages;
    // Drops whatever loading reported, so that the last check sees only messages of the writers.
    messages.clear();
    // Two separate statements fix the order: shell 0 writes and registers its glass before shell 1
    // looks for an equal one. That is why shell 1 ends up with the "N-" window name.
    std::string file = WriteShellGlass(0);
    file += WriteShellGlass(1);
    EXPECT_EQ(file, Golden("glass/two-shells.vexl"));
    EXPECT_EQ(Shell(1).m_sWinGlassTypeNames[0], "N-Window Type #1 GT");
    EXPECT_EQ(Shell(1).m_sDoorGlassTypeNames[0], "S-Door Type #1 GT");
    EXPECT_EQ(messages, "");
}

TEST_F(GlassTypes, EqualShellSkylightGlassIsWrittenOnceAndTheSecondShellKeepsTheFirstName) {
    // Both shells get this same text, so their glass differs in nothing but the prefix of its
    // name.
    const std::string dome = "  PreventDupComps = 1\n  CustomSkylights = 0\n  SkyltOption = 1\n"
                             "  SkyltCoverage = 0.03\n  GlazingCategory = 99\n  SkyltGlassType = \"Dome\"\n"
                             "  SGP_VexlShadingCoef = 0.7\n  SGP_VexlGlassCond = 1.1\n";
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"Building\"\n  PreventDupComps = 0\n" +
                         ShellObject("North Wing", "  NamePrefix = \"N-\"\n" + dome) +
                         ShellObject("South Wing", "  NamePrefix = \"S-\"\n" + dome)),
              2)
        << messages;
    const std::string file = WriteShellGlass(0) + WriteShellGlass(1);
    // The shells load in name order: South Wing writes first.
    EXPECT_NE(file.find("\"S-Dome\" = GLASS-TYPE"), std::string::npos) << file;
    // With the other name found above, its absence shows that one command was written for both
    // shells.
    EXPECT_EQ(file.find("N-Dome"), std::string::npos) << file;
    // Both records must hold the name that is in the file; otherwise the skylights of one shell
    // would refer to glass that was never written.
    EXPECT_EQ(Shell(0).m_sSkyGlassTypeName, "S-Dome");
    EXPECT_EQ(Shell(1).m_sSkyGlassTypeName, "S-Dome");
}

TEST_F(GlassTypes, SkylightTypesAreWrittenOrRecordedByCategory) {
    // Objects count from 0 in this order. The twin repeats the glass values of "Clear Dome" but
    // has another area and no frame type, and must still count as equal. "Clear Dome" also holds a
    // SkyltGlassType text, which must not become its name.
    Load(R"(OBJECT MainWiz "Building"
  PreventDupComps = 1
OBJECT SkyTypWiz "Report Dome"
  GlazingCategory = 98
  AssignedArea = 100
OBJECT SkyTypWiz "Library Dome"
  GlazingCategory = 5
  AssignedArea = 100
  SkyltGlassType = "Double Clear Dome"
OBJECT SkyTypWiz "Clear Dome"
  GlazingCategory = 99
  AssignedArea = 100
  SkyltGlassType = "Ignored For 99"
  SGP_VexlShadingCoef = 0.7
  SGP_VexlGlassCond = 1.1
  SGP_T24NumPanes = 2
  SGP_T24FrameType = -1
OBJECT SkyTypWiz "Clear Dome Twin"
  GlazingCategory = 99
  AssignedArea = 40
  SGP_VexlShadingCoef = 0.7
  SGP_VexlGlassCond = 1.1
  SGP_T24NumPanes = 2
OBJECT SkyTypWiz "Unused Dome"
  GlazingCategory = 99
  AssignedArea = 0.5
OBJECT SkyTypWiz "No Name Glass"
  GlazingCategory = 5
  AssignedArea = 10
)");
    // Stands for leftovers of an earlier run. The list checked below has no object 9, so the
    // writer must replace the list, not append to it.
    context.skylightGlassTypes = {{9, "from an earlier writer"}};
    settings.compliance = true;
    const std::string file = Write([&](CVexlOutputFile& f) { WriteSkylightTypeGlassTypes(f, settings); });
    // Only two commands are expected. The library dome is recorded under its library name without
    // one, and the frame type of -1 leaves no line. "No Name Glass" has no library name, so it
    // falls back to shading values under its object name.
    EXPECT_EQ(file, Crlf(R"(
$ ----------------------------------------------------------------
$ GLASS-TYPE commands for SkyTypWiz component 'Clear Dome'
$ ----------------------------------------------------------------
"Clear Dome" = GLASS-TYPE
   TYPE             = SHADING-COEF
   SHADING-COEF     = 0.7
   GLASS-CONDUCT    = 1.1
   C-NUM-PANES      = 2
   ..


$ ----------------------------------------------------------------
$ GLASS-TYPE commands for SkyTypWiz component 'No Name Glass'
$ ----------------------------------------------------------------
"No Name Glass" = GLASS-TYPE
   TYPE             = SHADING-COEF
   SHADING-COEF     = 0
   ..

)"));
    std::vector<std::string> names;
    std::vector<int> objects;
    for (const SkylightGlassType& type : context.skylightGlassTypes) {
        names.push_back(type.name);
        objects.push_back(type.object);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Double Clear Dome", "Clear Dome", "Clear Dome", "No Name Glass"}));
    // Object 0, the report dome, and object 4, with an area of 0.5, are missing. The twin, object
    // 3, is listed with the name of object 2, so later look-ups by object still find its glass.
    EXPECT_EQ(objects, (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(GlassTypes, ReportGlassThatCannotBeImportedIsLeftOutAndMarkedInvalid) {
    // Window 1 and the skylight ask for a report import (category 98) without a path to import
    // from. Window 2 is library glass and must come through unharmed.
    const std::string extra = "  GTCCategory[0] = 98 5\n  GlassTypeCode[0] = \"\" \"\"\n"
                              "  LibGlassTypeCode[0] = \"\" \"1000\"\n  T24WinProduct[0] = 1 2\n"
                              "  T24WinFrame[0] = 1 -1\n  CustomSkylights = 0\n  SkyltOption = 1\n"
                              "  SkyltCoverage = 0.03\n  GlazingCategory = 98\n  SkyltGlassType = \"\"\n";
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"Building\"\n" + ShellObject("Hall", extra)), 1) << messages;
    messages.clear();
    settings.compliance = true;  // the library glass takes its product and frame codes
    const std::string file = WriteShellGlass(0);
    // The flags are set per window, so one failed import does not spoil its neighbour. The good
    // window is still named "#2" in the text below, as names follow the window's position.
    EXPECT_EQ(Shell(0).m_iWinGlassTypeOK[0], 0);
    EXPECT_EQ(Shell(0).m_iWinGlassTypeOK[1], 1);
    EXPECT_EQ(Shell(0).m_iSkyGlassTypeOK, 0);
    EXPECT_EQ(file, Crlf(R"(
$ ----------------------------------------------------------------
$ GLASS-TYPE commands for ShellWiz component 'Hall'
$ ----------------------------------------------------------------
"Window Type #2 GT" = GLASS-TYPE
   TYPE             = GLASS-TYPE-CODE
   GLASS-TYPE-CODE  = "1000"
   C-PRODUCT-TYPE   = 2
   C-FRAME-TYPE     = -1
   ..

)"));
    // The heading appears once, and each message then starts a new line behind 23 spaces. The same
    // sentence is expected twice, once for the window and once for the skylight.
    const std::string heading = "Messages from conversion of Wizard Inputs to Vexl:";
    const std::string indent = "\r\n" + std::string(23, ' ');
    EXPECT_EQ(messages,
              heading + indent + "Window4/5 Report path unknown" + indent + "Window4/5 Report path unknown");
}

class ShellConstructions : public GlassTypes {
protected:
    // Runs the full writer over all shells at once, so constructions can be shared between shells
    // and the closing warnings are included.
    std::string WriteAll() {
        return Write(
            [&](CVexlOutputFile& f) { WriteGlassTypesAndConstructions(f, shells, userConstructions, true, settings); });
    }
    CVexlConstructionArray userConstructions;
};

TEST_F(ShellConstructions, LayeredUValueCustomAndPlenumFloorConstructions) {
    // Covers several ways to give a construction in one shell: layers with a library name, a bare
    // layer code with an R-value (1010 with 3.5), a single value with a layer count of 0, and
    // custom constructions by name. The roof has both a custom name and a value of 0.05.
    const std::string store = R"(  ExtConsNumLayers = 4
  ExtConsLayer[0] = 12:"Stucco 1in" 1010 15:"Concrete Block 8in" 20:"Gypsum Board 1/2in"
  ExtConsRValue[0] = 0 3.5 0 0
  EWallFictInsRVal = 13
  VertExtAbsorp = 0.7
  VertExtRough = 3
  UseCustCons[0] = 1 0 1
  RoofCustCons = "Metal Deck Roof"
  GrndFlrCustCons = "Metal Deck Roof"
  RoofConsNumLayers = 0
  RoofConsRValue[0] = 0.05
  IntWConsNumLayers = 0
  IntWConsRValue[0] = 0.25
  AFlrConsNumLayers = 0
  AFlrConsRValue[0] = 0.1
  ZoneHasSupPlenum[201] = 1
  PlnmFlrConsLayer[0] = 7:"Carpet" 9:"Plywood 3/4in" 0 11:"Not Reached"
)";
    // The custom construction must exist as an object of the building, since the roof and the
    // ground floor of the shell refer to it by this name.
    ASSERT_EQ(LoadShells(R"(OBJECT MainWiz "Building"
  PreventDupComps = 0
OBJECT ConsWiz "Metal Deck Roof"
  Type = 1
  MatType[0] = 1
  MatLibType[0] = 2
  MatVexlLibEntry[0] = "Metal Deck 1/16in"
)" + ShellObject("Store", store)),
              1)
        << messages;
    messages.clear();
    EXPECT_EQ(WriteAll(), Golden("constructions/store.vexl"));
    // The custom name wins over the roof value that the shell also gives.
    EXPECT_EQ(Shell(0).m_sConsNames[1], "Metal Deck Roof");
    // A custom ground floor stands without the kind's own values: no warning.
    EXPECT_EQ(Shell(0).m_sConsNames[6], "Metal Deck Roof");
    EXPECT_TRUE(Shell(0).m_bCustomCons[6]);
    EXPECT_EQ(messages, "");
}

TEST_F(ShellConstructions, UnusableLayersAndUValuesAreReportedAndLeftOut) {
    // Each kind fails in its own way. Exterior wall: layer 2000 cannot be loaded and 1010 has an
    // R-value of 0, so nothing is left. Interior wall: no layers and no value either. Ceiling:
    // 1010 drops out, but "Acoustic Tile" remains, so it is written although the count says 12.
    const std::string extra = R"(  ExtConsNumLayers = 2
  ExtConsLayer[0] = 2000 1010
  ExtConsRValue[0] = 0 0
  IntWConsNumLayers = 0
  CeilConsNumLayers = 12
  CeilConsLayer[0] = 1010 5:"Acoustic Tile"
  CeilConsRValue[0] = 0 0
  AFlrConsNumLayers = 0
  AFlrConsRValue[0] = 0.1
)";
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"Building\"\n" + ShellObject("Shed", extra)), 1) << messages;
    messages.clear();
    const std::string file = WriteAll();
    EXPECT_EQ(file, Crlf(R"(
$ ----------------------------------------------------------------
$ CONSTRUCTION commands for ShellWiz component 'Shed'
$ ----------------------------------------------------------------
"Ceilg Cons Layers" = LAYERS
   MATERIAL         = ( "Acoustic Tile" )
   ..

"Ceilg Construction" = CONSTRUCTION
   TYPE             = LAYERS
   LAYERS           = "Ceilg Cons Layers"
   ..

)"));
    const std::string heading = "Messages from conversion of Wizard Inputs to Vexl:";
    const std::string indent = "\r\n" + std::string(23, ' ');
    // The exact text also fixes the order: errors come up as each construction is tried, and the
    // warnings follow together at the end. The roof has no input at all and gets only its warning;
    // the ceiling was written and gets none.
    EXPECT_EQ(messages, heading + indent + "Error Loading Construction Layer!  'EWall Cons Layers', layer #1, ID 2000" +
                            indent + "Construction 'EWall Construction' has no usable layers and is not written." +
                            indent + "Error retrieving construction U-Value from Norvik!" + indent +
                            "ShellWiz object 'Shed' has no value for IntWConsRValue[0]." + indent +
                            "Warning:  Exterior wall construction of shell 'Shed' is not given; its exterior walls "
                            "are not written." +
                            indent + "Warning:  Roof construction of shell 'Shed' is not given; its roofs are not written." +
                            indent +
                            "Warning:  Interior wall construction of shell 'Shed' is not given; its interior walls "
                            "are not written." +
                            indent +
                            "Warning:  Ground floor construction of shell 'Shed' is not given; its ground floor is "
                            "not written.");
}

TEST_F(ShellConstructions, EqualShellConstructionsTakeTheFirstOnesNames) {
    // One construction is given by value and one by layers, so sharing is tested for both forms.
    // Only the suffix differs between the shells.
    const std::string walls = "  PreventDupComps = 1\n  IntWConsNumLayers = 0\n  IntWConsRValue[0] = 0.25\n"
                              "  CeilConsNumLayers = 1\n  CeilConsLayer[0] = 5:\"Acoustic Tile\"\n";
    ASSERT_EQ(LoadShells("OBJECT MainWiz \"Building\"\n" + ShellObject("East", "  NameSuffix = \"-E\"\n" + walls) +
                         ShellObject("West", "  NameSuffix = \"-W\"\n" + walls)),
              2)
        << messages;
    const std::string file = WriteAll();
    EXPECT_EQ(Shell(1).m_sConsNames[4], "IWall Construction-E");
    // The layers are shared under their own name as well, not just the construction that uses
    // them.
    EXPECT_EQ(Shell(1).m_sLayersNames[3], "Ceilg Cons Layers-E");
    EXPECT_EQ(Shell(1).m_sConsNames[3], "Ceilg Construction-E");
    // The closing quote is part of the search, so only names ending in the second shell's suffix
    // would match, not other text that mentions the shell.
    EXPECT_EQ(file.find("-W\""), std::string::npos) << file;
}

}  // namespace
