// The records shared with the converter keep the member order and widths the
// converter relies on; written out here member by member.
#include <cstdint>
#include <type_traits>

#include "outside/norvik/tests/NorvikTest.h"

using namespace norvik_test;

namespace {

// The checks with Same run at compile time and accept only the exact type, so int16_t in place of
// uint16_t stops the build. Types alone do not show the order of members, which the test at the
// end checks on real objects.
template <typename A, typename B>
constexpr bool Same = std::is_same_v<A, B>;

// Widths: 16-bit counts, sizes and indexes, 32-bit positions of the skylight
// placement record, in its order.
static_assert(Same<decltype(CNvbSkylightPlacement::m_SpaceCount)::value_type, std::int16_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_SpaceFirst)::value_type, std::int16_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_Width)::value_type, std::int16_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_Length)::value_type, std::int16_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_Reserved1)::value_type, std::int32_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_Reserved2)::value_type, std::int32_t>);
// Positions need the wider type: a centre such as 1005000 in the geometry tests does not fit in 16
// bits.
static_assert(Same<decltype(CNvbSkylightPlacement::m_OriginX)::value_type, std::uint32_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_CentreY)::value_type, std::uint32_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_SkyltWiz)::value_type, std::int16_t>);
static_assert(Same<decltype(CNvbSkylightPlacement::m_RoofSurface)::value_type, std::int16_t>);
// A vector takes the same space whatever integer it holds, so fourteen of them and nothing else
// give this size. An added or removed member is caught here, but two swapped members are not.
static_assert(sizeof(CNvbSkylightPlacement) == 14 * sizeof(std::vector<int>));

// Library records: int; string; int; int; string; int; int and string; int; int; float.
static_assert(Same<decltype(CBSLib_PropertyType::m_iKind), int> &&
              Same<decltype(CBSLib_PropertyType::m_sCommand), std::string> &&
              Same<decltype(CBSLib_PropertyType::m_sKeyword), std::string> &&
              Same<decltype(CBSLib_PropertyType::m_iCapacity), int>);
static_assert(Same<decltype(CBSLib_Property::m_sValue), std::string> &&
              Same<decltype(CBSLib_Property::m_fValue), float>);

// The size check also rules out a virtual function, whose hidden pointer would move x away from
// the start.
static_assert(Same<decltype(Roof3DPoint::x), double> && sizeof(Roof3DPoint) == 3 * sizeof(double));
static_assert(Same<decltype(CRoofSurface::m_lRoofZoneVert), long> && Same<decltype(CRoofSurface::m_fAzimuth), float> &&
              Same<decltype(CRoofSurface::m_dGableArea), double>);
static_assert(Same<decltype(CRoofZone::m_lRoofFloorVertIdx), long> &&
              Same<decltype(CRoofZone::m_dSumGableAreas), double>);
// Being polymorphic is what puts the virtual table's pointer at the front of the record. The test
// below counts on it when it expects the first member one pointer in.
static_assert(std::is_polymorphic_v<CRoofZone> && std::is_base_of_v<CObject, CRoofSurface>);

// Returns true only if the members are passed in the order of their addresses. Equal addresses
// fail too. At least one member must be given, since the array takes its size from the pack.
template <typename... P>
bool Ascending(const P*... members) {
    // The members have different types, so their addresses are compared as integers.
    const std::uintptr_t at[] = {reinterpret_cast<std::uintptr_t>(members)...};
    for (std::size_t i = 1; i < sizeof...(P); ++i)
        if (at[i] <= at[i - 1]) return false;
    return true;
}

TEST(NorvikLayout, RoofRecordsKeepTheirMemberOrder) {
    Load(FixtureFile("parts/three-shells.nvk"));
    CRoofZone zone("Roof Space 1");
    std::string messages;
    double total = 0;
    int error = 0, flag = 0;
    const int roof = Nvx_GetChildObjectIndex(Comp("ShellWiz"), Comp("RoofZone"), error, flag, 1, 0, 0, 0);
    // The zone has to be filled first, because the second half of the test needs a real surface
    // from GetSurface(0).
    ASSERT_EQ(1, zone.PopulateFromNorvik(roof, messages, total));
    // The virtual table's pointer first, then the members.
    EXPECT_EQ(reinterpret_cast<const char*>(&zone) + sizeof(void*),
              reinterpret_cast<const char*>(&zone.m_lRoofFloorVertIdx));
    // This proves order but not distance: a new member slipped in between two of these would still
    // pass.
    EXPECT_TRUE(Ascending(reinterpret_cast<const char*>(&zone), &zone.m_lRoofFloorVertIdx, &zone.m_sName,
                          &zone.m_sPolyName, &zone.m_Surfaces, &zone.m_Vertices, &zone.m_PolyVertices,
                          &zone.m_EdgeVertices, &zone.m_dVolume, &zone.m_dPeakHeight, &zone.m_dPolyArea,
                          &zone.m_dSumGableAreas, &zone.m_iReserved));
    const CRoofSurface& s = *zone.GetSurface(0);
    // For the reserved array both the first and the last element are listed, so the whole array
    // must lie before m_iFlag.
    EXPECT_TRUE(Ascending(reinterpret_cast<const char*>(&s), &s.m_iReserved[0], &s.m_iReserved[3], &s.m_iFlag,
                          &s.m_sName, &s.m_sPolyName, &s.m_SegIdxs, &s.m_Vertices, &s.m_PolyVertices,
                          &s.m_ReservedPoints[3], &s.m_MinProjection, &s.m_MaxProjection, &s.m_Angles,
                          &s.m_lRoofZoneVert, &s.m_fAzimuth, &s.m_fGableX, &s.m_fGableY, &s.m_dGableArea, &s.m_Lines));
    // A fresh surface's two edge points; Norvik's vertex read outside them.
    EXPECT_EQ(4, s.NumVertices() + 2);
    EXPECT_DOUBLE_EQ(0.0, s.GetVertex(2).x);
    EXPECT_DOUBLE_EQ(0.0, s.GetVertex(-1).y);
}

}  // namespace
