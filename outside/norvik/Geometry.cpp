/*
 * Turns the geometry of a shell into the records the calls hand out: space polygons, their shifted
 * copies, skylight placements and gable roofs. BuildSpaces creates the polygons and links their
 * segments, ShiftSpaces re-bases them, and PlaceSkylights indexes the shifted list by position, so
 * order and length must stay the same from step to step. BuildRoof works apart from these, from a
 * RoofSpec alone. Outward normals and the pairing of shared edges rely on polygons running
 * counter-clockwise.
 */
#include "outside/norvik/Geometry.h"

#include <algorithm>
#include <cmath>

namespace norvik {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNear = 1e-6;

bool Near(double a, double b) { return std::fabs(a - b) < kNear; }

double ShellValue(const Store& store, int shellIndex, const char* property, double fallback) {
    const long comp = store.Table().ComponentId("ShellWiz");
    const long id = store.Table().PropertyId(property, comp);
    const Value* v = id > 0 ? store.Find(id, shellIndex) : nullptr;
    return v ? v->real : fallback;
}

// Shoelace formula: the cross products of successive corners add up to twice the signed area, and
// the absolute value removes the effect of the winding. For a 4 by 3 rectangle at the origin the
// terms are 0, 12, 12 and 0, so the area is 24 / 2 = 12.
double Area(const std::vector<std::pair<double, double>>& pts) {
    double a = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % pts.size()];
        a += p.first * q.second - q.first * p.second;
    }
    return std::fabs(a) / 2.0;
}

// True when the point lies on segment a-b.
bool OnSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    const double len = std::hypot(bx - ax, by - ay);
    // The cross product over the length is the point's distance from the line through a and b. The
    // length is tested first because a zero-length segment would divide by zero.
    if (len < kNear || std::fabs(cross) / len > kNear) return false;
    const double dot = (x - ax) * (bx - ax) + (y - ay) * (by - ay);
    return dot >= -kNear && dot <= len * len + kNear;
}

// With width 100, depth 60 and perimeter depth 15 the south zone is (0,0), (100,0), (85,15),
// (15,15) and the core runs from (15,15) to (85,45). Adjoining zones run along their shared edge
// in opposite directions, which BuildSpaces uses to pair them.
std::vector<SpaceSpec> RectSpaces(const ShellGeometry& g) {
    const double w = g.width, d = g.depth, p = g.perimDepth;
    std::vector<SpaceSpec> s;
    s.push_back({-1, 0, {{0, 0}, {w, 0}, {w, d}, {0, d}}});
    if (p <= 0) return s;
    s.push_back({0, 1, {{0, 0}, {w, 0}, {w - p, p}, {p, p}}});          // south
    s.push_back({1, 1, {{w, 0}, {w, d}, {w - p, d - p}, {w - p, p}}});  // east
    s.push_back({2, 1, {{w, d}, {0, d}, {p, d - p}, {w - p, d - p}}});  // north
    s.push_back({3, 1, {{0, d}, {0, 0}, {p, p}, {p, d - p}}});          // west
    s.push_back({4, 0, {{p, p}, {w - p, p}, {w - p, d - p}, {p, d - p}}});
    return s;
}

// The outward direction of a perimeter zone, in degrees counter-clockwise
// from north: that of its segment on the footprint.
double Direction(const CNvbZonePolygon& poly) {
    // The first exterior segment decides, so the exterior flags must be set before this runs. A
    // rectangle's south edge has the normal (0, -1) and gives 180; its east edge has (1, 0) and
    // gives -90, wrapped to 270.
    for (const auto& s : poly.m_Segments)
        if (s.m_bExterior) {
            // The outward normal of a counter-clockwise edge points right of it.
            const double nx = std::sin(s.m_dAngle), ny = -std::cos(s.m_dAngle);
            double deg = std::atan2(-nx, ny) * 180.0 / kPi;
            if (deg < 0) deg += 360.0;
            return deg;
        }
    return 0.0;
}

Roof3DPoint Sub(const Roof3DPoint& a, const Roof3DPoint& b) { return Roof3DPoint(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(const Roof3DPoint& a, const Roof3DPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A surface over the given corners; its polygon lies in its own plane with x
// along u and y along v, from the corner lowest along v (then along u), which
// becomes vertex 0; vertex 1 follows it.
CRoofSurface* NewSurface(const char* name, std::vector<Roof3DPoint> corners, const Roof3DPoint& u, const Roof3DPoint& v,
                         float azimuth, double tilt, double gableArea) {
    // A gable's top meets its bottom where the roof comes down to the eaves.
    auto same = [](const Roof3DPoint& a, const Roof3DPoint& b) {
        return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
    };
    // std::unique drops adjacent repeats alone, so the loop after it handles a last corner equal
    // to the first. For a gable over the full depth both wall tops fall on the eaves, and five
    // corners become a triangle.
    corners.erase(std::unique(corners.begin(), corners.end(), same), corners.end());
    while (corners.size() > 1 && same(corners.front(), corners.back())) corners.pop_back();
    // Corners level along v up to rounding count as equal, so the smaller u decides between them
    // and not the last digits.
    auto lowest = std::min_element(corners.begin(), corners.end(), [&](const auto& a, const auto& b) {
        const double av = Dot(a, v), bv = Dot(b, v);
        return av < bv - kNear || (av < bv + kNear && Dot(a, u) < Dot(b, u));
    });
    std::rotate(corners.begin(), lowest, corners.end());
    auto* s = new CRoofSurface(name);
    s->m_Vertices[0] = corners[0];
    s->m_Vertices[1] = corners[1];
    // Projecting each corner relative to vertex 0 puts that vertex at (0, 0). Lengths stay true
    // because the callers pass perpendicular unit vectors for u and v.
    for (const auto& p : corners)
        s->m_PolyVertices.emplace_back(Dot(Sub(p, corners[0]), u), Dot(Sub(p, corners[0]), v), 0.0);
    s->Azimuth(azimuth);
    s->GableX(static_cast<float>(corners[0].x));
    s->GableY(static_cast<float>(corners[0].y));
    s->m_dGableArea = gableArea;
    s->m_Angles = {tilt};
    return s;
}

// The two slopes and two gables of a gable roof, ridge along x.
struct RoofPlanes {
    explicit RoofPlanes(const RoofSpec& roof)
        : r(roof),
          ym(roof.y + roof.depth / 2.0),
          rise(roof.peak - roof.eave),
          slope(std::hypot(roof.depth / 2.0, roof.peak - roof.eave)),
          tilt(std::atan2(roof.peak - roof.eave, roof.depth / 2.0) * 180.0 / kPi) {}

    // The roof falls evenly from the ridge at ym to both eaves: with depth 40, eave 10 and peak 20
    // it is 20 at the ridge, 15 ten units away and 10 at the eaves.
    double Height(double y) const { return r.eave + rise * (1.0 - std::fabs(y - ym) / (r.depth / 2.0)); }

    // Side 0 the south slope, 1 the north one, over a plan polygon.
    CRoofSurface* Slope(const char* name, int side, const std::vector<std::pair<double, double>>& plan) const {
        std::vector<Roof3DPoint> corners;
        for (const auto& [x, y] : plan) corners.emplace_back(x, y, Height(y));
        // The horizontal and vertical parts of a unit vector up the slope, so that v measures true
        // length along the roof. For depth 40 and rise 15 the slope is 25 and they are 0.8 and
        // 0.6.
        const double run = r.depth / 2.0 / slope, up = rise / slope;
        // The u axis is reversed on the north side so that u cross v points out of the roof on
        // both. Azimuths go clockwise from north, unlike the result of Direction.
        return side == 0 ? NewSurface(name, corners, {1, 0, 0}, {0, run, up}, 180.0f, tilt, 0.0)
                         : NewSurface(name, corners, {-1, 0, 0}, {0, -run, up}, 0.0f, tilt, 0.0);
    }

    // The gable wall at x over the wall from ya to yb.
    CRoofSurface* Gable(const char* name, double x, double ya, double yb) const {
        std::vector<Roof3DPoint> corners = {{x, ya, r.eave}, {x, yb, r.eave}, {x, yb, Height(yb)}};
        // The product is negative just when the wall spans the ridge line, and then the outline
        // needs the peak as a further corner. A wall ending at the ridge already gets that height
        // from Height.
        if ((ym - ya) * (ym - yb) < 0) corners.emplace_back(x, ym, r.peak);
        corners.emplace_back(x, ya, Height(ya));
        // The order of ya and yb decides which way the wall faces: northward means east. A caller
        // that swaps them turns the gable round.
        const bool east = yb > ya;
        return NewSurface(name, corners, {0, east ? 1.0 : -1.0, 0}, {0, 0, 1}, east ? 90.0f : 270.0f, 90.0,
                          GableArea(ya, yb));
    }

    // The area of the gable above the eaves between ya and yb.
    double GableArea(double ya, double yb) const {
        // A span across the ridge is split there, as one trapezium would miss the peak. With depth
        // 40 and rise 10 the full span gives 100 + 100 = 200, while a single trapezium from eave
        // to eave would give 0.
        const double lo = std::min(ya, yb), hi = std::max(ya, yb);
        auto above = [&](double a, double b) { return (b - a) * (Height(a) + Height(b) - 2 * r.eave) / 2.0; };
        if (lo < ym && ym < hi) return above(lo, ym) + above(ym, hi);
        return above(lo, hi);
    }

    const RoofSpec& r;
    double ym, rise, slope, tilt;
};

}  // namespace

// Polygons are appended, so first marks where those of this shell begin, and false is answered
// before anything is added. The passes depend on each other: polygons first, then exterior flags
// and neighbours, then the directions that read those flags.
bool BuildSpaces(const Store& store, int shellIndex, const ZoningIds& ids, CNvbZonePolygonList& spaces) {
    ShellGeometry g;
    if (auto it = store.shells.find(shellIndex);
        it != store.shells.end() && (it->second.rect || !it->second.polygons.empty())) {
        g = it->second;
    } else {
        const Value* w = store.Find(ids.width, shellIndex);
        const Value* d = store.Find(ids.depth, shellIndex);
        const Value* p = store.Find(ids.perimDepth, shellIndex);
        if (!w || !d || w->kind == kNvbText || d->kind == kNvbText || w->real <= 0 || d->real <= 0) return false;
        g.rect = true;
        g.width = w->real;
        g.depth = d->real;
        // Twice the perimeter depth must stay below the shorter side, or no core would be left.
        // For a 40 by 30 shell a depth of 14 leaves a core of 12 by 2, while 15 becomes 0 and the
        // footprint stays undivided.
        g.perimDepth = p && p->kind != kNvbText && 2 * p->real < std::min(g.width, g.depth) ? std::max(0.0, p->real)
                                                                                            : 0.0;
    }
    const std::vector<SpaceSpec> zoneShapes = g.rect ? RectSpaces(g) : g.polygons;
    if (zoneShapes.empty()) return false;
    const double flrToFlr = ShellValue(store, shellIndex, "FlrToFlr", 10.0);
    const double plenum = ShellValue(store, shellIndex, "PlenumHeight", 0.0);
    const std::size_t first = spaces.size();
    for (const auto& shape : zoneShapes) {
        auto poly = std::make_unique<CNvbZonePolygon>();
        poly->m_iColumn = shape.column;
        poly->m_bPerimeter = shape.perimeter;
        poly->m_dArea = Area(shape.points);
        poly->m_fSpaceHeight = static_cast<float>(flrToFlr - plenum);
        poly->m_fPlenumHeight = static_cast<float>(plenum);
        poly->m_iSupplyPlenum = shape.supplyPlenum;
        poly->m_iReturnPlenum = shape.returnPlenum;
        // A multi-level space brings its own heights, which must be written after those derived
        // from the shell.
        if (shape.multiLevel) {
            poly->m_bMultiLevel = 1;
            poly->m_bMultiLevelBase = shape.multiLevelBase;
            poly->m_fSpaceHeight = static_cast<float>(shape.spaceHeight);
            poly->m_fPlenumHeight = static_cast<float>(shape.plenumHeight);
        }
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
            const auto& a = shape.points[i];
            const auto& b = shape.points[(i + 1) % shape.points.size()];
            CNvbWallSegment s;
            s.m_dX1 = a.first;
            s.m_dY1 = a.second;
            s.m_dX2 = b.first;
            s.m_dY2 = b.second;
            s.m_dLength = std::hypot(b.first - a.first, b.second - a.second);
            s.m_dAngle = std::atan2(b.second - a.second, b.first - a.first);
            // A segment without length is marked invalid but kept, so that segment i still starts
            // at point i, as ShiftSpaces expects.
            s.m_bValid = s.m_dLength > kNear;
            poly->m_Segments.push_back(s);
        }
        spaces.push_back(std::move(poly));
    }
    // Exterior segments lie on the footprint; interior ones meet a segment of
    // a neighbouring space running the other way.
    const CNvbZonePolygon& footprint = *spaces[first];
    for (std::size_t i = first; i < spaces.size(); ++i)
        for (auto& s : spaces[i]->m_Segments) {
            for (const auto& f : footprint.m_Segments)
                if (OnSegment(s.m_dX1, s.m_dY1, f.m_dX1, f.m_dY1, f.m_dX2, f.m_dY2) &&
                    OnSegment(s.m_dX2, s.m_dY2, f.m_dX1, f.m_dY1, f.m_dX2, f.m_dY2))
                    s.m_bExterior = 1;
            if (s.m_bExterior || i == first) continue;
            // Both ends must match, so the two spaces must share the whole edge. In the rectangle
            // of 100 by 60 with depth 15, the south zone's edge from (100,0) to (85,15) meets the
            // closing edge of the east zone running back, and gets neighbour 1, south itself being
            // 0.
            for (std::size_t j = first + 1; j < spaces.size(); ++j) {
                if (j == i) continue;
                for (const auto& o : spaces[j]->m_Segments)
                    if (Near(o.m_dX1, s.m_dX2) && Near(o.m_dY1, s.m_dY2) && Near(o.m_dX2, s.m_dX1) &&
                        Near(o.m_dY2, s.m_dY1))
                        s.m_iNeighbour = static_cast<int>(j - first - 1);  // the footprint is not counted
            }
        }
    for (std::size_t i = first; i < spaces.size(); ++i)
        if (spaces[i]->m_bPerimeter) spaces[i]->m_dDirection = Direction(*spaces[i]);
    return true;
}

// A polygon without segments still gets an entry, so that an index into the shifted list means the
// same space as in the zoning list.
void ShiftSpaces(const CNvbZonePolygonList& spaces, CNvbShiftedPolygonList& shifted) {
    for (const auto& poly : spaces) {
        auto s = std::make_unique<CNvbShiftedPolygon>();
        if (!poly->m_Segments.empty()) {
            s->m_dOriginX = poly->m_Segments[0].m_dX1;
            s->m_dOriginY = poly->m_Segments[0].m_dY1;
        }
        const int n = static_cast<int>(std::min<std::size_t>(poly->m_Segments.size(), kNvbMaxPolygonVertices));
        for (int i = 0; i < n; ++i) {
            s->m_dX[i] = poly->m_Segments[i].m_dX1 - s->m_dOriginX;
            s->m_dY[i] = poly->m_Segments[i].m_dY1 - s->m_dOriginY;
        }
        s->m_iNumVertices = n;
        shifted.push_back(std::move(s));
    }
}

bool ShiftedZoning(const Store& store, int shellIndex, CNvbShiftedPolygonList& shifted) {
    const PropertyTable& table = store.Table();
    const long shell = table.ComponentId("ShellWiz");
    CNvbZonePolygonList spaces;
    if (!BuildSpaces(store, shellIndex,
                     {table.PropertyId("X", shell), table.PropertyId("Y", shell),
                      table.PropertyId("PerimDepth", shell)},
                     spaces))
        return false;
    ShiftSpaces(spaces, shifted);
    return true;
}

bool PlaceSkylights(const ShellGeometry& shell, const CNvbShiftedPolygonList* shifted, bool perSkylight,
                    CNvbSkylightPlacement& p) {
    p = CNvbSkylightPlacement();
    // A space is numbered by its polygon's position in the zoning list from 1,
    // the footprint included, and its entry is that number - 1: the number the
    // surface writer indexes the record by. Skylights lie on the top floor, so
    // the floor plays no part.
    if (!shifted || shifted->empty()) return false;
    const int polygons = static_cast<int>(shifted->size());
    const int firstSpace = polygons > 1 ? 2 : 1;  // the footprint is no space
    std::vector<SkylightSpec> sky = shell.skylights;
    // The whole list is checked before anything is filled in, because the space number indexes the
    // per-space entries below.
    for (const auto& s : sky)
        if (s.space < firstSpace || s.space > polygons || !(*shifted)[s.space - 1]) return false;
    // m_SpaceFirst and m_SpaceCount describe a run, so the skylights of a space must lie together;
    // the stable sort keeps their given order within it. Skylights in spaces 6, 2, 6 over six
    // polygons give count 1 and first 0 at entry 1, and count 2 and first 1 at entry 5.
    std::stable_sort(sky.begin(), sky.end(), [](const auto& a, const auto& b) { return a.space < b.space; });
    p.m_SpaceCount.assign(polygons, 0);
    p.m_SpaceFirst.assign(polygons, 0);
    // Lengths are kept as whole hundredths, 12.34 becoming 1234, and negative ones become 0
    // because the result is unsigned.
    auto hundredths = [](double v) { return static_cast<std::uint32_t>(std::lround(std::max(0.0, v) * 100.0)); };
    // Per space, these arrays have one entry for each polygon and are filled by index; per
    // skylight they start empty and grow in sorted order.
    if (!perSkylight) {
        p.m_Width.assign(polygons, 0);
        p.m_Length.assign(polygons, 0);
        p.m_OriginX.assign(polygons, 0);
        p.m_OriginY.assign(polygons, 0);
    }
    for (std::size_t i = 0; i < sky.size(); ++i) {
        const SkylightSpec& s = sky[i];
        const int si = s.space - 1;
        const CNvbShiftedPolygon& space = *(*shifted)[si];
        if (p.m_SpaceCount[si]++ == 0) p.m_SpaceFirst[si] = static_cast<std::int16_t>(i);
        const auto w = static_cast<std::int16_t>(std::lround(s.width * 100.0));
        const auto l = static_cast<std::int16_t>(std::lround(s.length * 100.0));
        if (perSkylight) {
            p.m_Width.push_back(w);
            p.m_Length.push_back(l);
            p.m_OriginX.push_back(hundredths(space.m_dOriginX));
            p.m_OriginY.push_back(hundredths(space.m_dOriginY));
        } else if (p.m_SpaceCount[si] == 1) {
            p.m_Width[si] = w;
            p.m_Length[si] = l;
            p.m_OriginX[si] = hundredths(space.m_dOriginX);
            p.m_OriginY[si] = hundredths(space.m_dOriginY);
        }
        p.m_Reserved1.push_back(0);
        p.m_Reserved2.push_back(0);
        // Centres carry an offset that the origins lack: 25.5 is stored as 2550 + 1000000 =
        // 1002550.
        p.m_CentreX.push_back(hundredths(s.x) + 1000000u);
        p.m_CentreY.push_back(hundredths(s.y) + 1000000u);
        p.m_SkyltWiz.push_back(static_cast<std::int16_t>(s.skyltWiz));
        p.m_SkyTypWiz.push_back(static_cast<std::int16_t>(s.skyTypWiz));
        p.m_Space.push_back(static_cast<std::int16_t>(si));
        p.m_RoofSurface.push_back(static_cast<std::int16_t>(s.roofSurface));
    }
    return true;
}

// Expects a zone without surfaces, because the reordering below swaps fixed positions in the
// zone's list.
void BuildRoof(const RoofSpec& r, CRoofZone& zone) {
    const RoofPlanes planes(r);
    for (int side = 0; side < 2; ++side) {
        const double y = side == 0 ? r.y : r.y + r.depth;
        std::vector<std::pair<double, double>> plan = {{r.x, y}, {r.x + r.width, y}};
        plan.push_back({r.x + r.width, planes.ym});
        plan.push_back({r.x, planes.ym});
        zone.AddSurface(planes.Slope(side == 0 ? "South Roof" : "North Roof", side, plan));
    }
    zone.AddSurface(planes.Gable("East Gable", r.x + r.width, r.y, r.y + r.depth));
    zone.AddSurface(planes.Gable("West Gable", r.x, r.y + r.depth, r.y));
    // Order as the perimeter goes round: south, east, north, west.
    std::swap(zone.m_Surfaces[1], zone.m_Surfaces[2]);
    for (const Roof3DPoint& p :
         {Roof3DPoint(r.x, r.y, r.eave), Roof3DPoint(r.x + r.width, r.y, r.eave),
          Roof3DPoint(r.x + r.width, r.y + r.depth, r.eave), Roof3DPoint(r.x, r.y + r.depth, r.eave)}) {
        zone.AddVertex(p);
        zone.AddPolyVertex(p);
        zone.m_EdgeVertices.push_back(p);
    }
    // The volume is a triangular prism and each gable a triangle: 100 by 40 with a rise of 10
    // holds 20000, and the two gables add up to 400.
    const double rise = r.peak - r.eave;
    zone.SetVolumeUnderRoofZone(r.width * r.depth * rise / 2.0);
    zone.SetPeakHeight(r.peak);
    zone.SetPolyArea(r.width * r.depth);
    zone.SetSumOfGableAreas(2.0 * r.depth * rise / 2.0);
}

}  // namespace norvik
