/*
 * Checks how wall and roof constructions go from the loaded building to the output file. Loading
 * filters out the objects that cannot be expressed as layers and settles the names, writing emits
 * materials, layers and construction, and the lookup by wizard name then gives the name under
 * which each was written. Loading must therefore come before writing, and writing before that
 * lookup. The tests also cover the extra resistance layer placed among the others and the sharing
 * of one written construction by equal ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "outside/interfaces/Norvik.h"
#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

// Objects 1 to 3 cannot be written as layers; object 4 has a name of 27
// characters.
const char kConstructions[] = R"(OBJECT MainWiz "Building"
  PreventDupComps = 0
OBJECT ConsWiz "Mass Wall"
  Type = 1
  Absorptance = 0.7
  Roughness = 6.0
  InsideFilmRes = 0.68
  FictInsRVal = 5.0
  UEffective = 0.08
  MatType[0] = 1 3 1
  MatLibType[0] = 1 0 2
  MatThickness[0] = 0.667 !
  MatThickness[2] = 0.04
  MatConductivity[0] = 0.5
  MatResistance[0] = 0.0 11.0 0.45
  MatVexlLibEntry[0] = "Brick Face 4in" "" "Gypsum Board 1/2in"
OBJECT ConsWiz "Entered Conductivity"
  Type = 1
  MatType[0] = 1
  MatLibType[0] = 1
  MatConductivity[0] = 0.4 !
  MatVexlLibEntry[0] = "Concrete 8in"
OBJECT ConsWiz "Type Two"
  Type = 2
  MatType[0] = 3
  MatResistance[0] = 4.0
OBJECT ConsWiz "Material Type Two"
  Type = 1
  MatType[0] = 3 0 0 0 0 2
  MatResistance[0] = 4.0
OBJECT ConsWiz "Acoustic Party Wall Type BC"
  Type = 1
  Absorptance = 1.0
  Roughness = 7.0
  MatType[0] = 1
  MatLibType[0] = 2
  MatVexlLibEntry[0] = "Plywood 3/4in"
OBJECT ConsWiz "Acoustic Party Wall Type B"
  Type = 1
OBJECT ConsWiz "Entered Resistance"
  Type = 1
  MatType[0] = 1
  MatLibType[0] = 2
  MatResistance[0] = 1.5 !
  MatVexlLibEntry[0] = "Insulation Board"
OBJECT ConsWiz "No Library Entry"
  Type = 1
  MatType[0] = 1
  MatLibType[0] = 2
OBJECT ConsWiz "Library Type Three"
  Type = 1
  MatType[0] = 1
  MatLibType[0] = 3
  MatVexlLibEntry[0] = "Insulation Board"
)";

using Constructions = EnvelopeBuilding;

// Three of the nine objects load. The rejected ones show the rules: a conductivity or resistance
// marked with ! beside a library material, a Type of 2, a material type of 2 even in the sixth
// slot after zeros, a library type without an entry name, and a library type of 3. A marked
// thickness does not reject an object, as Mass Wall shows.
TEST_F(Constructions, UsableObjectsAreWrittenOnceUnderTheirBanner) {
    Load(kConstructions);
    CVexlConstructionArray constructions;
    EXPECT_EQ(constructions.LoadConsWizConstructions(1, messages, 1), 3);
    ASSERT_EQ(constructions.m_Constructions.size(), 3u);
    // The 27-character name is cut to 23 characters and given -5, its place among the ConsWiz
    // objects counted from 1, which makes 25. The next name has 26 characters and stays whole, so
    // the two cannot collide.
    EXPECT_EQ(constructions.m_Constructions[1]->m_sWrittenName, "Acoustic Party Wall Typ-5");
    EXPECT_EQ(constructions.m_Constructions[2]->m_sWrittenName, "Acoustic Party Wall Type B");
    EXPECT_EQ(constructions.m_Constructions[2]->m_sLayersName, "Acoustic Party Wall Type B Lyr");
    for (const char* unusable : {"Entered Conductivity", "Type Two", "Material Type Two", "Entered Resistance",
                                 "No Library Entry", "Library Type Three"})
        EXPECT_EQ(constructions.FindByName(unusable), nullptr) << unusable;

    // Nothing is found by its wizard name before it is written.
    std::string written = "unchanged";
    // Both outputs are passed by reference. The preset text in the other one shows that a failed
    // lookup leaves the name as it was.
    float u = 0;
    EXPECT_EQ(constructions.FindByWizardName("Mass Wall", written, u), 0);
    EXPECT_EQ(written, "unchanged");
    ASSERT_NE(constructions.FindByName("Mass Wall"), nullptr);

    // The loop calls each construction's own writer after the array has written them, so a second
    // copy of the text would make the file comparison fail.
    const std::string file = Write([&](CVexlOutputFile& f) {
        constructions.WriteConstructions(f);
        for (auto& c : constructions.m_Constructions) c->WriteConstruction(f);  // written once
    });
    EXPECT_EQ(file, testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/constructions/three-layers.vexl"));
    EXPECT_EQ(messages, "");

    EXPECT_EQ(constructions.FindByWizardName("Mass Wall", written, u), 1);
    EXPECT_EQ(written, "Mass Wall");
    EXPECT_FLOAT_EQ(u, 0.08f);
    EXPECT_EQ(constructions.FindByWizardName("Acoustic Party Wall Type BC", written, u), 1);
    EXPECT_EQ(written, "Acoustic Party Wall Typ-5");
    // This object has no UEffective, and the lookup reports that as -1 while still returning 1. A
    // caller has to test the value before using it as a U-factor.
    EXPECT_FLOAT_EQ(u, -1.0f);
    // The lookup is case-sensitive: the name differs from a written one in its capitals alone and
    // is not found.
    EXPECT_EQ(constructions.FindByWizardName("mass wall", written, u), 0);
    // Without layers it is kept but never written.
    EXPECT_EQ(constructions.FindByWizardName("Acoustic Party Wall Type B", written, u), 0);
}

TEST_F(Constructions, TheFictitiousLayerGoesInTheMiddle) {
    struct Case {
        int layers;
        int position;
    };
    // The expected index is (layers + 1) / 2 in whole numbers, counted from 0 in the list after
    // insertion: 2 layers give 3 / 2 = 1, 4 give 5 / 2 = 2 and 9 give 10 / 2 = 5.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{9, 5}}) {
        // The last line is left open so that the loop can append one material type per layer,
        // while the matching resistances grow in a second string that is joined on afterwards.
        std::string fixture = "OBJECT MainWiz \"B\"\nOBJECT ConsWiz \"W\"\n  Type = 1\n  FictInsRVal = 5.0\n  MatType[0] =";
        std::string resistances = "  MatResistance[0] =";
        for (int i = 0; i < c.layers; ++i) {
            fixture += " 3";
            resistances += " 1.0";
        }
        Load(fixture + "\n" + resistances + "\n");
        ConversionContext conversion;  // each case a conversion of its own
        CVexlConstructionArray constructions;
        ASSERT_EQ(constructions.LoadConsWizConstructions(1, messages, 1), 1);
        Write(conversion, [&](CVexlOutputFile& f) { constructions.WriteConstructions(f); });
        const auto& names = constructions.m_Constructions[0]->m_saMaterialNames;
        // The extra layer adds one name to the list. This has to be an ASSERT, since the next line
        // indexes the list.
        ASSERT_EQ(static_cast<int>(names.size()), c.layers + 1) << c.layers;
        EXPECT_EQ(names[static_cast<std::size_t>(c.position)], "W FRV") << c.layers;
    }
    // Ten layers leave no room for it.
    Load("OBJECT MainWiz \"B\"\nOBJECT ConsWiz \"W\"\n  Type = 1\n  FictInsRVal = 5.0\n  MatType[0] = 3 3 3 3 3 3 3 3 3 3\n"
         "  MatResistance[0] = 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0\n");
    CVexlConstructionArray constructions;
    ASSERT_EQ(constructions.LoadConsWizConstructions(1, messages, 1), 1);
    const std::string file = Write([&](CVexlOutputFile& f) { constructions.WriteConstructions(f); });
    EXPECT_EQ(file.find("FRV"), std::string::npos);
    EXPECT_EQ(constructions.m_Constructions[0]->m_saMaterialNames.size(), 10u);
}

TEST_F(Constructions, EqualConstructionsAreWrittenOnceWhenDuplicatesArePrevented) {
    // The roughnesses differ by 0.005 and nothing else but the name does, so the comparison has to
    // work with a tolerance for the two to count as equal.
    const char kTwins[] = R"(OBJECT MainWiz "Building"
  PreventDupComps = 1
OBJECT ConsWiz "Roof A"
  Type = 1
  Roughness = 3.0
  MatType[0] = 1 3
  MatLibType[0] = 2
  MatVexlLibEntry[0] = "Built-up Roofing"
  MatResistance[0] = 0.0 20.0
OBJECT ConsWiz "Roof B"
  Type = 1
  Roughness = 3.005
  MatType[0] = 1 3
  MatLibType[0] = 2
  MatVexlLibEntry[0] = "Built-up Roofing"
  MatResistance[0] = 0.0 20.0
)";
    Load(kTwins);
    CVexlConstructionArray constructions;
    // Both twins load and both stay in the array. Sharing shows in the names they carry and in the
    // text, not in the number of entries.
    ASSERT_EQ(constructions.LoadConsWizConstructions(1, messages, 1), 2);
    const std::string file = Write([&](CVexlOutputFile& f) { constructions.WriteConstructions(f); });
    const std::string once = Crlf(R"(
$ ----------------------------------------------------------------
$ CONSTRUCTION commands corresponding to ConsWiz components
$ ----------------------------------------------------------------
"Roof A M2" = MATERIAL
   TYPE             = RESISTANCE
   RESISTANCE       = 20
   ..

"Roof A Lyr" = LAYERS
   MATERIAL         = ( "Built-up Roofing", "Roof A M2" )
   ..

"Roof A" = CONSTRUCTION
   TYPE             = LAYERS
   LAYERS           = "Roof A Lyr"
   ROUGHNESS        = 3
   ..

)");
    EXPECT_EQ(file, once);
    std::string written;
    float u = 0;
    // The second roof is found under its own wizard name but answers with the first one's written
    // name, so whatever refers to Roof B points at a construction that exists in the file.
    EXPECT_EQ(constructions.FindByWizardName("Roof B", written, u), 1);
    EXPECT_EQ(written, "Roof A");
    // The layers name is taken over as well. Without that it would name a LAYERS command that the
    // file does not contain.
    EXPECT_EQ(constructions.m_Constructions[1]->m_sLayersName, "Roof A Lyr");
}

}  // namespace
