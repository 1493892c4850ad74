/*
 * Checks the keyword text written for spaces (infiltration, daylighting, underground
 * constructions, crawl space surfaces) and the decision whether a space has daylighting glazing. A
 * test sets a few round numbers, runs a writer through Keywords or Write, and compares the bytes
 * that come back with text passed through Crlf. Input takes two ways: values held as fields go
 * into the shell and polygon objects, values looked up by element name go in through Load, and
 * some tests need both. What the writers report collects in messages, so a case that checks it has
 * to start from an empty string.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "outside/interfaces/NorvikRecords.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/envelope/CrawlSpaceInfiltration.h"
#include "wizard-converter/envelope/Daylighting.h"
#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/UndergroundConstructions.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"
#include "wizard-converter/model/ActivityAreas.h"

namespace {

// GoogleTest builds a new fixture for each test, so shell starts fresh there. Within one test its
// fields keep their values from case to case, and a loop has to set again whatever a case changes.
class SpaceKeywords : public EnvelopeBuilding {
protected:
    CVexlShellInfo shell;
};

// A square space of 1,000 ft2 whose exterior segments add up to 100 ft.
CNvbZonePolygon SquareSpace() {
    CNvbZonePolygon space;
    space.m_dArea = 1000.0;
    for (int i = 0; i < 4; ++i) {
        CNvbWallSegment s;
        s.m_bValid = 1;
        // Segments 0 and 1 are exterior, which makes 2 * 50 = 100 ft. The soil cases divide by
        // this length, so a change here moves their expected resistances.
        s.m_bExterior = i < 2;
        s.m_dLength = 50.0;
        // The angles go up by a quarter turn. The crawl space test expects angle 0 to be named
        // south and a quarter turn to be named east.
        s.m_dAngle = i * M_PI / 2.0;
        space.m_Segments.push_back(s);
    }
    return space;
}

struct InfiltrationCase {
    const char* name;
    int method;
    float rate;
    float area;
    float ventilationACH;  // the shell's ResVentACH; negative: no zone group
    const char* expected;
    // Looked for as a part of the messages. An empty string is found in any text, so a row that
    // leaves it empty checks the bytes alone.
    const char* message;
};

TEST_F(SpaceKeywords, InfiltrationFlowPerArea) {
    // Method 0 takes the rate as air changes: 0.5 * 10,000 ft3 / 60 is 83.3 cfm, or 0.0833333 over
    // 1,000 ft2. Method 1 takes it as flow per area, so 0.04 passes through unchanged; both write
    // AIR-CHANGE. In the ventilation row 0.18 * 10,000 / 60 = 30 cfm becomes 50 cfm, which is 0.05
    // per ft2 or 0.3 ACH, and 0.0833333 + 0.05 gives 0.133333.
    const InfiltrationCase cases[] = {
        {"air changes", 0, 0.5f, 1000.0f, -1.0f,
         "   INF-FLOW/AREA    = 0.0833333\n   INF-METHOD       = AIR-CHANGE\n   INF-SCHEDULE     = \"Inf Sch\"\n", ""},
        {"30 cfm of residential ventilation raised to 50", 0, 0.5f, 1000.0f, 0.18f,
         "$ Adjusting INF-FLOW/AREA by 0.050 (0.300 ACH) to account for residential zone ventilation\n"
         "   INF-FLOW/AREA    = 0.133333\n   INF-METHOD       = AIR-CHANGE\n   INF-SCHEDULE     = \"Inf Sch\"\n",
         ""},
        {"flow per area", 1, 0.04f, 1000.0f, -1.0f,
         "   INF-FLOW/AREA    = 0.04\n   INF-METHOD       = AIR-CHANGE\n   INF-SCHEDULE     = \"Inf Sch\"\n", ""},
        {"rate 0", 0, 0.0f, 1000.0f, -1.0f, "", ""},
        {"method 3", 3, 0.5f, 1000.0f, -1.0f, "", ""},
        {"no floor area", 0, 0.5f, 0.0f, -1.0f, "", "A space without floor area or volume gets no infiltration."},
    };
    for (const InfiltrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The text of an earlier case would otherwise still be there and could satisfy the search
        // of a later one.
        messages.clear();
        shell.m_iPerimInfMethod = c.method;
        shell.m_fPerimInfil = c.rate;
        shell.m_fResVentACH = c.ventilationACH;
        shell.m_fMinResVentFrac = 0.5f;
        // Handed over only when the row's ventilationACH is not negative. The other rows pass a
        // null pointer, and their -1 in the shell then leaves no trace in the bytes.
        CQzWizAASpace zoneGroup;
        zoneGroup.m_fResidentialVentAreaFraction = 1.0f;
        std::string bytes = Keywords([&](VexlCommand& space) {
            WriteSpaceInfiltration({.command = space,
                                    .shell = shell,
                                    .floorArea = c.area,
                                    .volume = 10000.0f,
                                    .perimeter = 1,
                                    .zoneGroup = c.ventilationACH < 0.0f ? nullptr : &zoneGroup,
                                    .scheduleName = "Inf Sch"});
        });
        EXPECT_EQ(bytes, Crlf(c.expected));
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    }
}

// The power returned for method 1 is 0.25 * 100 cfm = 25, taken from the airflow before it is
// halved. Methods 0 and 3 return 0, yet the infiltration is adjusted in the same way for all three
// methods.
TEST_F(SpaceKeywords, ResidentialVentilationFanPowerOnlyForVentilatingSystems) {
    CQzWizAASpace zoneGroup;
    zoneGroup.m_fResidentialVentAreaFraction = 1.0f;
    shell.m_iPerimInfMethod = 1;
    shell.m_fPerimInfil = 0.1f;
    shell.m_fResVentACH = 0.6f;  // 100 cfm in 10,000 ft3
    for (int method : {0, 1, 3}) {
        SpaceVentilationSystem system{method, 0.25f, 0.5f};
        // Neither expected result is -1, so a value that was not assigned inside the lambda would
        // fail the check.
        float power = -1.0f;
        std::string bytes = Keywords([&](VexlCommand& space) {
            power = WriteSpaceInfiltration({.command = space,
                                            .shell = shell,
                                            .floorArea = 1000.0f,
                                            .volume = 10000.0f,
                                            .perimeter = 1,
                                            .zoneGroup = &zoneGroup,
                                            .system = &system});
        });
        EXPECT_FLOAT_EQ(power, method == 1 ? 25.0f : 0.0f) << method;
        // 0.6 ACH halved by the system's adjustment.
        EXPECT_NE(bytes.find("by 0.050 (0.300 ACH)"), std::string::npos) << bytes;
    }
}

TEST_F(SpaceKeywords, DaylightingOfTopFloorZoneUsesThePassedStride) {
    // 20 zones per floor: the top floor's zone 1 is element 41.
    Load(R"(OBJECT ShellWiz "S"
  DayltZones[41] = 2
  DesignLtLevel[0] = 40 40 40 40 50 30
  ControlHeight[0] = 3 3 3 3 2.5 2.5
  LtgControlMethod[4] = 2 26
  VexlNumDayltCtrls[41] = 2
  VexlDayltZoneFrac1[41] = 0.6
  VexlDayltCtrl1X[41] = 12.345
  VexlDayltCtrl1Y[41] = 12.344
  VexlDayltViewAz[41] = 400
  VexlDayltZoneFrac2[41] = 0.3
  VexlDayltCtrl2X[41] = 4
  VexlDayltCtrl2Y[41] = 5
  VexlDayltViewAz2[41] = -90
  DayltZones[1] = 2
  VexlNumDayltCtrls[1] = 1
  VexlDayltZoneFrac1[1] = 0
  VexlDayltCtrl1X[1] = 1
  VexlDayltCtrl1Y[1] = 1
  DayltZones[21] = 2
  VexlNumDayltCtrls[21] = 1
  VexlDayltZoneFrac1[21] = 0.5
  VexlDayltCtrl1X[21] = 1
)");
    CVexlShellFloor top, ground, middle;
    top.m_iKind = kFloorTop;
    ground.m_iKind = kFloorGround;
    middle.m_iKind = kFloorMiddle;
    std::string bytes = Keywords([&](VexlCommand& space) {
        // Both calls write into the same command, so the one expected text also shows that the
        // ground floor adds nothing to it.
        WriteDaylighting(space, &top, 1, 1, 20);
        WriteDaylighting(space, &ground, 0, 1, 20);  // fraction 0: nothing
    });
    // 12.345 and 12.344 fall on either side of the rounding to two decimals. The azimuth 400 and
    // the control method 26 leave no line, while the azimuth -90 is written as it stands.
    EXPECT_EQ(bytes, Crlf("   DAYLIGHTING      = YES\n"
                          "   LIGHT-REF-POINT1 = ( 12.35, 12.34, 2.5 )\n"
                          "   ZONE-FRACTION1   = 0.6\n"
                          "   LIGHT-SET-POINT1 = 50\n"
                          "   LTG-CTRL-METHOD1 = On/Off\n"
                          "   LIGHT-REF-POINT2 = ( 4, 5, 2.5 )\n"
                          "   ZONE-FRACTION2   = 0.3\n"
                          "   LIGHT-SET-POINT2 = 30\n"
                          "   VIEW-AZIMUTH2    = -90\n"));
    EXPECT_EQ(messages, "");

    // Element 21 has an X but no Y for its first control. The missing coordinate stops the writer
    // before any keyword, so the command stays empty and the message names control 1.
    bytes = Keywords([&](VexlCommand& space) { WriteDaylighting(space, &middle, 0, 1, 20); });
    EXPECT_EQ(bytes, "");
    EXPECT_NE(messages.find("Error retrieving daylighting control #1 wizard data."), std::string::npos);
    messages.clear();
    // Here even the number of controls is missing, so the failure comes earlier and the message is
    // the general one, without a control number.
    Load(R"(OBJECT ShellWiz "S"
  DayltZones[1] = 2
)");
    bytes = Keywords([&](VexlCommand& space) { WriteDaylighting(space, &ground, 0, 1, 20); });
    EXPECT_EQ(bytes, "");
    EXPECT_NE(messages.find("Error retrieving general daylighting wizard data."), std::string::npos);
}

TEST_F(SpaceKeywords, DaylightGlazingNeedsMoreThanATenthOfArea) {
    Load(R"(OBJECT ShellWiz "S"
)");
    CNvbZonePolygon space = SquareSpace();
    CVexlShellFloor floor;
    floor.m_iKind = kFloorMiddle;
    CNvbShiftedPolygon shifted;
    shifted.m_iNumVertices = 4;
    // The two widths lie on either side of the limit, a tenth of 1,000 ft2. Over the 100 ft of
    // exterior segments 100 * 3.0 * 0.3 = 90 stays below 100, and 100 * 3.0 * 0.4 = 120 passes it.
    for (float width : {0.3f, 0.4f}) {
        CQzWizFacetList facets;
        CQzWizFacet* facet = facets.AddFacet(0, 1, 0, 50.0f, 10.0f, 0, 0, 50, 0, 0);
        facet->AddWindows(0, 3.0f, 0.3f, 0.0f, width, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f);
        EXPECT_EQ(SpaceHasDaylightingGlazing(&space, &floor, 1, 0, 1, &facets, nullptr, shell, &shifted),
                  width > 0.35f ? 1 : 0)
            << width;
    }
    // Skylights count on the top floor of a shell with an exposed roof.
    CNvbSkylightPlacement skylights;
    // One skylight of 40 by 30 makes 1,200, far above the limit of 100, so in the calls below the
    // result turns on the roof and the space number and not on the size.
    skylights.m_SpaceCount = {1};
    skylights.m_Width = {40};
    skylights.m_Length = {30};
    CQzWizFacetList none;
    // The facet list is empty, so only skylights can count. Without an exposed roof they do not,
    // and the same call gives 1 as soon as the flag is set.
    EXPECT_EQ(SpaceHasDaylightingGlazing(&space, &floor, 1, 1, 1, &none, &skylights, shell, &shifted), 0);
    shell.m_iHasExposedRoof = 1;
    EXPECT_EQ(SpaceHasDaylightingGlazing(&space, &floor, 1, 1, 1, &none, &skylights, shell, &shifted), 1);
    // A space number outside the placement record has none.
    EXPECT_EQ(SpaceHasDaylightingGlazing(&space, &floor, 1, 1, 7, &none, &skylights, shell, &shifted), 0);
}

struct SoilCase {
    const char* name;
    int kind;
    int floorKind;
    float floorsBelowGrade;
    float factor;  // F2 or C
    const char* resistance;
    // The factor handed back to the caller, which is not always the one that went in.
    float factorOut;
    const char* message;
};

TEST_F(SpaceKeywords, SoilResistanceOfUndergroundConstructions) {
    // For a floor the resistance is area / (factor * exterior length) - GFlrConsRValue: 1000 /
    // (0.5 * 100) - 2 = 18. With factor 10 that would be 1 - 2 = -1, so 0.1 is written. For a wall
    // it is height / factor - UndWConsRComb: 8 / 0.1 - 5 = 75. The other rows get the fixed pair
    // 100 and 0.0001, and a factor of 0 adds a message.
    const SoilCase cases[] = {
        {"ground floor", 6, 2, 0.0f, 0.5f, "18", 0.5f, ""},
        {"raised to 0.1", 6, 2, 0.0f, 10.0f, "0.1", 10.0f, ""},
        {"floor below grade", 6, 0, 1.0f, 0.5f, "100", 0.0001f, ""},
        {"F-factor 0", 6, 2, 0.0f, 0.0f, "100", 0.0001f, "F-factor of shell 'S' is not above 0"},
        {"basement wall", 7, 1, 1.0f, 0.1f, "75", 0.1f, ""},
        {"third floor of four below grade", 7, 1, 4.0f, 0.1f, "75", 0.1f / 3.0f, ""},
        {"bottom of two below grade", 7, 0, 2.0f, 0.1f, "100", 0.0001f, ""},
        {"C-factor 0", 7, 1, 1.0f, 0.0f, "100", 0.0001f, "C-factor of shell 'S' is not above 0"},
    };
    CNvbZonePolygon space = SquareSpace();
    shell.m_sName = "S";
    for (const SoilCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's factor goes into both the floor and the wall element, so one text serves kind
        // 6 and kind 7. The layer counts of 0 keep both constructions on the resistance path
        // instead of a list of layers.
        Load(plat::Format(R"(OBJECT ShellWiz "S"
  GFlrConsNumLayers = 0
  UndWConsNumLayers = 0
  GFlrConsF2 = %g
  GFlrConsRValue = 2
  UndWConsF2 = %g
  UndWConsRComb = 5
)",
                          static_cast<double>(c.factor), static_cast<double>(c.factor)));
        messages.clear();
        shell.m_fFlrsBelowGrade = c.floorsBelowGrade;
        UndergroundConstruction written;
        std::string bytes = Write([&](CVexlOutputFile& f) {
            written = WriteUndergroundConstruction(f, shell,
                                                   {.namePiece = " (G.C1",
                                                    .counter = 1,
                                                    .kind = c.kind,
                                                    .floorKind = c.floorKind,
                                                    .space = &space,
                                                    .wallHeight = 8.0f});
        });
        const std::string& name = written.name;
        const float factor = written.factor;
        EXPECT_NE(bytes.find(Crlf(std::string("   RESISTANCE       = ") + c.resistance + "\n")), std::string::npos)
            << bytes;
        // Raising the resistance to 0.1 does not touch the factor, which stays 10. With four
        // floors below grade the wall's factor is divided by 3 while its resistance remains 75.
        EXPECT_FLOAT_EQ(factor, c.factorOut);
        EXPECT_EQ(name, c.kind == 6 ? "UFCons (G.C1.U1)" : "UWCons (G.C1.U1)");
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        // Dividing by a factor of 0 would print inf into the keyword file, so the rows with factor
        // 0 have to take the fixed values.
        EXPECT_EQ(bytes.find("nan"), std::string::npos);
        EXPECT_EQ(bytes.find("inf"), std::string::npos);
    }
}

// The two walls are equal (8 / 0.1 - 5 = 75) and differ only in the counter that goes into their
// names. With PreventDupComps set, the second call returns the name of the first and writes
// nothing, so no component ending in U2 appears.
TEST_F(SpaceKeywords, EqualUndergroundWallsWrittenOnceWhenDuplicatesArePrevented) {
    // The wall's layer count of -3 leads to a LAYERS list of three: the soil resistance, layer 0
    // and layer 1. Layer 1 has no entry here, which leaves its name blank in the list.
    Load(R"(OBJECT ShellWiz "S"
  PreventDupComps = 1
  UndWConsNumLayers = -3
  UndWConsLayer[0] = 5:"Concrete 8in" 0
  UndWConsF2 = 0.1
  UndWConsRComb = 5
  GFlrConsNumLayers = 2
)");
    // Index 6 is the kind that the floor call below passes.
    shell.m_sConsNames[6] = "S GFlr Construction";
    shell.m_fFlrsBelowGrade = 1.0f;
    std::string first, second, floorName;
    std::string bytes = Write([&](CVexlOutputFile& f) {
        const std::string piece = " (B1.C1";
        const auto wall = [&](int counter) {
            return WriteUndergroundConstruction(
                       f, shell,
                       {.namePiece = piece, .counter = counter, .kind = 7, .floorKind = 1, .wallHeight = 8.0f})
                .name;
        };
        first = wall(1);
        second = wall(2);
        // Neither a space nor a wall height is passed. The floor's layer count of 2 leads straight
        // to the shell's construction name, and nothing is written for it.
        floorName =
            WriteUndergroundConstruction(f, shell, {.namePiece = piece, .counter = 3, .kind = 6, .floorKind = 1}).name;
    });
    EXPECT_EQ(bytes, Crlf("\"UWMat (B1.C1.U1.M1)\" = MATERIAL\n"
                          "   TYPE             = RESISTANCE\n"
                          "   RESISTANCE       = 75\n"
                          "   ..\n\n"
                          "\"UWLyrs (B1.C1.U1)\" = LAYERS\n"
                          "   MATERIAL         = ( \"UWMat (B1.C1.U1.M1)\", \"Concrete 8in\", \"\" )\n"
                          "   ..\n\n"
                          "\"UWCons (B1.C1.U1)\" = CONSTRUCTION\n"
                          "   TYPE             = LAYERS\n"
                          "   LAYERS           = \"UWLyrs (B1.C1.U1)\"\n"
                          "   ..\n\n"));
    EXPECT_EQ(first, "UWCons (B1.C1.U1)");
    EXPECT_EQ(second, first);
    // A layered ground floor is the shell's own.
    EXPECT_EQ(floorName, "S GFlr Construction");
    // The second layer reads no material code.
    EXPECT_NE(messages.find("Error Loading Undergound Construction Layer!"), std::string::npos);
}

TEST_F(SpaceKeywords, CrawlSpaceSurfacesByTheirConstructionsSurfaceTypes) {
    CVexlConstructionArray constructions;
    // The array holds pointers, so the raw pointer returned here stays valid when a later
    // push_back moves the array's storage. The test uses these pointers to change surface types
    // between calls.
    auto add = [&](const char* name, const char* written, int surfaceType, float u) {
        auto c = std::make_unique<CVexlConstruction>();
        c->m_iWritten = 1;
        c->m_sName = name;
        c->m_sWrittenName = written;
        c->m_iSurfaceType = surfaceType;
        c->m_fUEffective = u;
        constructions.m_Constructions.push_back(std::move(c));
        return constructions.m_Constructions.back().get();
    };
    // The space refers to a construction by its first name, and the keyword text uses the second,
    // written one. Surface types 10 and 15 lead to an underground floor and underground walls. The
    // U-value 0.5 gets a U-EFFECTIVE line, and -1 gets none.
    CVexlConstruction* floor = add("Crawl Floor", "CF Cons", 10, 0.5f);
    CVexlConstruction* wall = add("Crawl Wall", "CW Cons", 15, -1.0f);
    CNvbZonePolygon space = SquareSpace();
    space.m_Segments[0].m_dAngle = 0.0;         // south
    space.m_Segments[1].m_dAngle = M_PI / 2.0;  // east
    space.m_Segments[2].m_bExterior = 1;
    space.m_Segments[2].m_bValid = 0;  // passed over, still counted
    space.m_Segments[3].m_bExterior = 0;
    space.m_sCrawlSpaceFloorCons = "Crawl Floor";
    space.m_sCrawlSpaceWallCons = "Crawl Wall";
    // Passed by address, so the writer moves them on and the numbering continues over several
    // calls.
    int exterior = 1, underground = 1;
    std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteCrawlSpaceSurfaces(f, &exterior, &underground, " (G.C1", &space, shell, 0, &constructions);
    });
    // The floor and both walls take their numbers from the underground counter, U1 to U3, in the
    // order in which they are written.
    EXPECT_EQ(bytes, Crlf("\"Flr (G.C1.U1)\" = UNDERGROUND-WALL\n"
                          "   U-EFFECTIVE      = 0.5\n"
                          "   CONSTRUCTION     = \"CF Cons\"\n"
                          "   LOCATION         = BOTTOM\n"
                          "   ..\n\n"
                          "\"South Wall (G.C1.U2)\" = UNDERGROUND-WALL\n"
                          "   CONSTRUCTION     = \"CW Cons\"\n"
                          "   LOCATION         = SPACE-V1\n"
                          "   ..\n\n"
                          "\"East Wall (G.C1.U3)\" = UNDERGROUND-WALL\n"
                          "   CONSTRUCTION     = \"CW Cons\"\n"
                          "   LOCATION         = SPACE-V2\n"
                          "   ..\n\n"));
    // A floor construction of another surface type writes no floor; walls of
    // surface type 1 are exterior walls.
    floor->m_iSurfaceType = 1;
    wall->m_iSurfaceType = 1;
    space.m_Segments[1].m_bExterior = 0;
    bytes = Write([&](CVexlOutputFile& f) {
        // The first call wrote no exterior wall, so the exterior counter still stands at 1 and the
        // south wall becomes E1.
        WriteCrawlSpaceSurfaces(f, &exterior, &underground, " (G.C1", &space, shell, 1, &constructions);
    });
    EXPECT_EQ(bytes, Crlf("\"South Wall (G.C1.E1)\" = EXTERIOR-WALL\n"
                          "   SHADING-SURFACE  = YES\n"
                          "   CONSTRUCTION     = \"CW Cons\"\n"
                          "   LOCATION         = SPACE-V1\n"
                          "   ..\n\n"));
    // Any other surface type writes no walls.
    wall->m_iSurfaceType = 4;
    // The floor construction still has surface type 1 from the step before, so neither a floor nor
    // a wall is left to write.
    EXPECT_EQ(Write([&](CVexlOutputFile& f) {
                  WriteCrawlSpaceSurfaces(f, &exterior, &underground, " (G.C1", &space, shell, 0, &constructions);
              }),
              "");
}

}  // namespace
