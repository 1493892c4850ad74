/*
 * Fixes the behaviour of the roof surface and zone records that other code relies on. Reading one
 * past the end of a list gives a zero point or a null surface, while a negative index throws
 * std::invalid_argument. Calls that append return the position of the new entry.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "outside/interfaces/Norvik.h"

namespace {

void ExpectPoint(const Roof3DPoint& p, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

// The edge points are the first two entries of m_Vertices, which the constructor creates, so a new
// surface already has two vertices.
TEST(RoofRecords, NewSurfaceHasTwoZeroEdgePoints) {
    CRoofSurface surface("Gable");
    EXPECT_EQ(surface.m_sName, "Gable");
    EXPECT_EQ(surface.m_iFlag, 0);
    EXPECT_TRUE(surface.PolyName().empty());
    EXPECT_EQ(surface.NumVertices(), 2);
    ExpectPoint(surface.GetEdgePoint1(), 0, 0, 0);
    ExpectPoint(surface.GetEdgePoint2(), 0, 0, 0);
    surface.SetEdgePoint2(Roof3DPoint(1, 2, 3));
    ExpectPoint(surface.GetEdgePoint2(), 1, 2, 3);

    // Without its vertices a surface has no edge points to give.
    surface.m_Vertices.resize(1);
    // With one vertex left the second edge point is gone but the first can still be read.
    EXPECT_THROW(surface.GetEdgePoint2(), std::invalid_argument);
    EXPECT_NO_THROW(surface.GetEdgePoint1());

    EXPECT_EQ(CRoofSurface().m_sName, "");
}

TEST(RoofRecords, SurfaceIndexesPastTheEndGiveZeroPointsAndBelowZeroAnError) {
    CRoofSurface surface;
    surface.m_PolyVertices.push_back(Roof3DPoint(4, 5, 6));
    ExpectPoint(surface.GetPolyVertex(0), 4, 5, 6);
    ExpectPoint(surface.GetPolyVertex(1), 0, 0, 0);
    EXPECT_THROW(surface.GetPolyVertex(-1), std::invalid_argument);
    // The result is the position in the list, not the segment number passed in.
    EXPECT_EQ(surface.AddMissingSegIdx(7), 0);
    EXPECT_EQ(surface.AddMissingSegIdx(9), 1);
    surface.RemoveSegIdxs();
    EXPECT_TRUE(surface.m_SegIdxs.empty());
}

TEST(RoofRecords, ZoneAccessors) {
    CRoofZone zone;
    EXPECT_EQ(zone.RoofFloorVertIdx(), 0);
    EXPECT_TRUE(zone.Name().empty());
    EXPECT_EQ(zone.m_iReserved, 0);

    EXPECT_EQ(zone.GetSurface(zone.NumSurfaces()), nullptr);
    EXPECT_THROW(zone.GetSurface(-1), std::invalid_argument);
    // A null surface is refused with -1 and the count stays 0.
    EXPECT_EQ(zone.AddSurface(nullptr), -1);
    EXPECT_EQ(zone.NumSurfaces(), 0);
    auto* surface = new CRoofSurface("S1");
    EXPECT_EQ(zone.AddSurface(surface), 0);
    // The zone hands back the same pointer, not a copy.
    EXPECT_EQ(zone.GetSurface(0), surface);

    EXPECT_EQ(zone.AddVertex(Roof3DPoint(1, 1, 0)), 0);
    EXPECT_EQ(zone.AddVertex(Roof3DPoint(3, 1, 0)), 1);
    // Inserting at 1 moves the old second vertex to 2, so x runs 1, 2, 3.
    zone.InsertVertex(1, Roof3DPoint(2, 1, 0));
    ExpectPoint(zone.GetVertex(1), 2, 1, 0);
    ExpectPoint(zone.GetVertex(zone.NumVertices()), 0, 0, 0);
    EXPECT_THROW(zone.GetVertex(-1), std::invalid_argument);
    // Polygon vertices are a list of their own and start again at 0 although the zone already has
    // three vertices.
    EXPECT_EQ(zone.AddPolyVertex(Roof3DPoint(5, 5, 5)), 0);
    zone.InsertPolyVertex(0, Roof3DPoint(6, 6, 6));
    ExpectPoint(zone.GetPolyVertex(0), 6, 6, 6);
    ExpectPoint(zone.GetPolyVertex(2), 0, 0, 0);
    EXPECT_THROW(zone.GetPolyVertex(-1), std::invalid_argument);

    zone.SetPeakHeight(12.5);
    zone.SetSumOfGableAreas(40);
    EXPECT_DOUBLE_EQ(zone.GetPeakHeight(), 12.5);
    EXPECT_DOUBLE_EQ(zone.GetSumOfGableAreas(), 40);
}

}  // namespace
