/*
 * Checks which compliance values of a loaded building become keywords, and in what order. Each
 * test loads a small building, then either captures the text the glass writers put on a window
 * command or reads the parallel keyword, value and tolerance lists made for a construction. Text
 * and lists are compared whole, so order counts as much as content.
 */
#include <gtest/gtest.h>

#include "wizard-converter/envelope/ComplianceKeywords.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

class ComplianceKeywords : public EnvelopeBuilding {};

TEST_F(ComplianceKeywords, GlassKeywordsInOrderWhenTheirValuesQualify) {
    Load(R"(OBJECT ShellWiz "S"
  GP_T24UFctrMethod = 0
  GP_T24SHGCMethod = 1
  GP_T24SHGCCenter = 0.5
  GP_T24UFactor = 0
  GP_T24SHGC = 0.25
  DGP_T24UFctrMethod = -1
  DGP_T24SHGCMethod = 2
  DGP_T24SHGCCenter = 0
  DGP_T24UFactor = 0.41
  DGP_T24SHGC = 0.3
  SGP_T24SHGC = 0.44
OBJECT SkyTypWiz "Dome"
OBJECT SkyTypWiz "Flat"
  SGP_T24UFctrMethod = 3
  SGP_T24UFactor = 0.8
)");
    // Nothing is loaded for index 3, so the second call of each pair adds no text. A method of 0
    // is written and one of -1 is left out, whereas a centre value or U-factor of 0 is left out.
    std::string bytes = Keywords([](VexlCommand& window) {
        WriteGlassComplianceKeywords(window, 0);
        WriteGlassComplianceKeywords(window, 3);
        WriteDoorGlassComplianceKeywords(window, 0);
        WriteDoorGlassComplianceKeywords(window, 3);
        WriteShellSkylightComplianceKeywords(window);
        WriteSkyTypeComplianceKeywords(window, 1);
    });
    EXPECT_EQ(bytes, Crlf("   C-UFACTOR-METHOD = 0\n"
                          "   C-SHGC-METHOD    = 1\n"
                          "   C-SHGC-CENTER    = 0.5\n"
                          "   C-SHGC           = 0.25\n"
                          "   C-SHGC-METHOD    = 2\n"
                          "   C-UFACTOR        = 0.41\n"
                          "   C-SHGC           = 0.3\n"
                          "   C-SHGC           = 0.44\n"
                          "   C-UFACTOR-METHOD = 3\n"
                          "   C-UFACTOR        = 0.8\n"));
    EXPECT_EQ(messages, "");
}

TEST_F(ComplianceKeywords, ConstructionKeywordsAboveMinus999WithTolerances) {
    Load(R"(OBJECT ShellWiz "S"
  EWallVexlCTable = 4
  EWallVexlCRow = -998
  EWallVexlCColumn = -999
  EWallVexlCThickness = 6.5
  EWallVexlCInsRValue = 13
  RoofVexlCRow = -999
)");
    std::vector<std::string> keywords;
    std::vector<float> values, tolerances;
    GetConstructionComplianceKeywords(0, keywords, values, tolerances, messages, 1);
    // The limit is exclusive: -998 passes and -999 does not, so C-ROW is listed and the column is
    // absent. C-USE-TABLE comes last with value 1.
    EXPECT_EQ(keywords, (std::vector<std::string>{"C-TABLE", "C-ROW", "C-THICKNESS", "C-INS-RVALUE", "C-USE-TABLE"}));
    EXPECT_EQ(values, (std::vector<float>{4, -998, 6.5f, 13, 1}));
    EXPECT_EQ(tolerances, (std::vector<float>{0.1f, 0.1f, 0.001f, 0.01f, 0.1f}));

    // Nothing above -999 for the roof; IWall has no compliance properties.
    for (int kind : {1, 4}) {
        // Without this the list could still hold the names from the call before, and the check for
        // an empty list would prove nothing.
        keywords.clear();
        GetConstructionComplianceKeywords(kind, keywords, values, tolerances, messages, 1);
        EXPECT_TRUE(keywords.empty()) << kind;
    }
}

}  // namespace
