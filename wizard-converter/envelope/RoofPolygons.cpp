#include "wizard-converter/envelope/RoofPolygons.h"

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlCommand.h"

namespace {

void WriteVertex(VexlCommand& polygon, int number, const Roof3DPoint& p) { polygon.Vertex(number, p.x, p.y); }

// The surface keeps the name written, which its walls refer to.
void WriteSurfacePolygon(CVexlOutputFile& file, CRoofSurface& surface, const std::string& wanted) {
    const std::string name = NameComponent(file, "POLYGON", wanted);
    surface.PolyName(name);
    VexlCommand polygon(file, "POLYGON", name);
    for (int v = 0; v < surface.NumPolyVertices(); ++v) WriteVertex(polygon, v + 1, surface.GetPolyVertex(v));
}

}  // namespace

void WriteRoofPolygon(CVexlOutputFile& file, CRoofZone* roofZone, const char* polygonName) {
    if (!roofZone) return;
    const std::string name = NameComponent(file, "POLYGON", polygonName ? polygonName : "");
    {
        VexlCommand polygon(file, "POLYGON", name);
        // The zone keeps its own name, which its SPACE and ZONE carry: a SPACE
        // named like its POLYGON would give the file one name twice.
        roofZone->PolyName(name);
        for (int v = 0; v < roofZone->NumEdgeVertices(); ++v) WriteVertex(polygon, v + 1, roofZone->GetEdgeVertex(v));
    }

    // Surface polygons continue the polygon name just written, so that the
    // surfaces of two zones never share a name.
    const std::string& base = name;
    for (int j = 0; j < roofZone->NumSurfaces(); ++j)
        if (CRoofSurface* surface = roofZone->GetSurface(j))
            WriteSurfacePolygon(file, *surface, plat::Format("%s Wall %d", base.c_str(), j + 1));
}

void WriteGablePolygon(CVexlOutputFile& file, CRoofSurface* surface, const char* polygonName) {
    if (!surface) return;
    WriteSurfacePolygon(file, *surface, polygonName ? polygonName : "");
}
