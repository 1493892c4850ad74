/*
 * Checks the POLYGON commands written for roof zones and gables, and the names they leave behind.
 * A zone or surface is built by hand and written through the fixture's Write, then both the bytes
 * and the object are examined, because the writers store the polygon name in the object for the
 * surface writers that run later. The tests also cover names over the length limit and corners
 * that cannot be written as numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/testing/TestSupport.h"
#include "wizard-converter/envelope/RoofPolygons.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

namespace {

class RoofPolygons : public EnvelopeBuilding {};

TEST_F(RoofPolygons, ZonesSurfacesGablesAndLibraryEntries) {
    // The bare zone has neither edge vertices nor surfaces, and the ceiling further down has no
    // vertices, so the writers also meet empty input here.
    CRoofZone zone, bare;
    zone.Name("Roof Space 1");
    // The coordinates carry more decimals than the two that a vertex line shows, so rounding is
    // part of what is compared. The third coordinate has no place in such a line.
    zone.m_EdgeVertices = {Roof3DPoint(12.345678, -2.999999, 9), Roof3DPoint(120, 0.5, 9)};
    auto* wall = new CRoofSurface("S1");
    wall->m_PolyVertices = {Roof3DPoint(0, 0, 0), Roof3DPoint(10, 0, 0), Roof3DPoint(5, 4.25, 3)};
    zone.AddSurface(wall);
    zone.AddSurface(new CRoofSurface("S2"));
    CRoofSurface gable, ceiling;
    gable.m_PolyVertices = {Roof3DPoint(1234.5678, -0.0051, 0)};

    const ExcludedKeywords none;
    const std::string written = Write([&](CVexlOutputFile& file) {
        WriteRoofPolygon(file, &zone, "Roof Polygon 1");
        WriteRoofPolygon(file, &bare, "Roof Polygon 2");
        WriteGablePolygon(file, &gable, "Space Roof Poly 1 Wall 1");
        // The name is 36 characters long; the first 32 end in "Thirty-T", which is the form
        // expected in the warning and in the surface.
        WriteGablePolygon(file, &ceiling, "A Gable Polygon Name Of Thirty-Three");
        WriteLibraryEntryKeyword(file, "Tariff A", 0, &none);
        WriteLibraryEntryKeyword(file, "Tariff A", 1, nullptr);
        WriteLibraryEntryKeyword(file, "Tariff A", 2, nullptr);
        const ExcludedKeywords excluded{"UTILITY-RATE", "LIBRARY-ENTRY"};
        WriteLibraryEntryKeyword(file, "Tariff B", 2, &excluded);
    });
    // The whole output is compared byte for byte, so any change of layout or order in the writers
    // needs the same change in roof.vexl.
    EXPECT_EQ(written, testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/polygons/roof.vexl"));

    // The names are stored back where the surface writers read them.
    EXPECT_EQ(zone.Name(), "Roof Space 1");
    EXPECT_EQ(zone.PolyName(), "Roof Polygon 1");
    // Surface names come from the polygon's name with a number counted from 1, not from the
    // surface's own name such as "S1".
    EXPECT_EQ(zone.GetSurface(0)->PolyName(), "Roof Polygon 1 Wall 1");
    EXPECT_EQ(zone.GetSurface(1)->PolyName(), "Roof Polygon 1 Wall 2");
    EXPECT_EQ(bare.PolyName(), "Roof Polygon 2");
    EXPECT_EQ(gable.PolyName(), "Space Roof Poly 1 Wall 1");
    // Only the name over 32 characters is reported, and written cut, as
    // the surface keeps it.
    EXPECT_EQ(messages.find("Warning:  Simvra POLYGON component name 'A Gable Polygon Name Of Thirty-Three' exceeds "
                            "the maximum of 32 characters; written as 'A Gable Polygon Name Of Thirty-T'."),
              messages.rfind("Warning:"));
    EXPECT_EQ(ceiling.PolyName(), "A Gable Polygon Name Of Thirty-T");
}

// A corner beyond single precision (or a NaN) is refused as a keyword value
// is: reported, its line not written, never "inf" in the file.
TEST_F(RoofPolygons, CornersThatAreNoFiniteNumberAreRefusedAndReported) {
    // 1e300 and -4e38 are finite as doubles but lie beyond the largest float, about 3.4e38. The
    // corner at 3e38 further down still fits and must be written.
    const double nan = std::nan("");
    const struct {
        const char* what;
        Roof3DPoint corner;
    } cases[] = {{"beyond float range", Roof3DPoint(1e300, 0, 0)},
                 {"negative beyond float range", Roof3DPoint(0, -4e38, 0)},
                 {"not a number", Roof3DPoint(nan, 1, 0)},
                 {"infinite", Roof3DPoint(0, HUGE_VAL, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        CRoofZone zone("Roof Space 1");
        // The bad corner is second in the zone and first in the gable, which is why the messages
        // name V2 and V1.
        zone.m_EdgeVertices = {Roof3DPoint(0, 0, 0), c.corner, Roof3DPoint(3e38, -3e38, 0)};
        CRoofSurface gable;
        gable.m_PolyVertices = {c.corner, Roof3DPoint(1, 2, 0)};
        const std::string written = Write([&](CVexlOutputFile& file) {
            WriteRoofPolygon(file, &zone, "Roof Polygon 1");
            WriteGablePolygon(file, &gable, "Gable 1");
        });
        EXPECT_EQ(written.find("inf"), std::string::npos) << written;
        EXPECT_EQ(written.find("nan"), std::string::npos) << written;
        // V3 follows V1 directly: a refused corner leaves a gap, and the later corners keep their
        // own numbers.
        EXPECT_NE(written.find("   V1 = (     0.00,     0.00 )\r\n   V3 = ("), std::string::npos) << written;
        EXPECT_NE(written.find("   V2 = (     1.00,     2.00 )"), std::string::npos) << written;
        EXPECT_NE(messages.find("ERROR:  Invalid numeric value for keyword V2."), std::string::npos) << messages;
        EXPECT_NE(messages.find("ERROR:  Invalid numeric value for keyword V1."), std::string::npos) << messages;
    }
}

TEST_F(RoofPolygons, TheWrittenPolygonReplacesThePolygonNameTheDatabaseGaveTheZone) {
    // The zone's SPACE names the polygon written for it; its surfaces
    // continue that name.
    CRoofZone zone("Roof Space 3");
    zone.PolyName("Attic Poly");
    zone.AddSurface(new CRoofSurface);
    // The write comes before the checks because it is what replaces the zone's polygon name and
    // gives the surface one; the surface was added with no name at all.
    Write([&](CVexlOutputFile& file) { WriteRoofPolygon(file, &zone, "Roof Polygon 3"); });
    EXPECT_EQ(zone.Name(), "Roof Space 3");
    EXPECT_EQ(zone.PolyName(), "Roof Polygon 3");
    EXPECT_EQ(zone.GetSurface(0)->PolyName(), "Roof Polygon 3 Wall 1");
}

}  // namespace
