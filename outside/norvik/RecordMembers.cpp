// Norvik's members of the records it shares with the converter.
#include "outside/interfaces/Norvik.h"

Roof3DPoint::Roof3DPoint() : x(0.0), y(0.0), z(0.0) {}
Roof3DPoint::Roof3DPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}
Roof3DPoint::Roof3DPoint(const Roof3DPoint& other) = default;
Roof3DPoint& Roof3DPoint::operator=(const Roof3DPoint& other) = default;

// An index out of range gives the point (0, 0, 0) and no error, so only a check against
// NumVertices() tells it from a real corner there.
Roof3DPoint CRoofSurface::GetVertex(int i) const { return i >= 0 && i < NumVertices() ? m_Vertices[i] : Roof3DPoint(); }

void CRoofSurface::Clear() {
    m_Lines.clear();
    m_Angles.clear();
}

CRoofZone::CRoofZone(const std::string& name) : m_sName(name) {}

// The zone owns its surfaces: each must come from new and be listed in one zone only, or it would
// be deleted twice.
CRoofZone::~CRoofZone() {
    for (CRoofSurface* s : m_Surfaces) delete s;
}

int CRoofZone::NumEdgeVertices() const { return static_cast<int>(m_EdgeVertices.size()); }

Roof3DPoint CRoofZone::GetEdgeVertex(int i) const {
    return i >= 0 && i < NumEdgeVertices() ? m_EdgeVertices[i] : Roof3DPoint();
}

CBSLib_Item::CBSLib_Item() = default;
CBSLib_Item::~CBSLib_Item() {
    for (auto* v : m_Values) delete v;
}

CBSLib_Library::~CBSLib_Library() {
    for (auto* f : m_Formats) delete f;
    for (auto* t : m_Types) delete t;
    for (auto* i : m_Items) delete i;
}

// A library still listed here is deleted with the array, so Store::libraries must not hold it too,
// as its unique_ptr would delete it again.
CBSLib_LibraryArray::~CBSLib_LibraryArray() {
    for (auto* l : m_Libraries) delete l;
}

CNvbCompNameTypeProp::~CNvbCompNameTypeProp() = default;

CNvbCompNameTypePropArray::~CNvbCompNameTypePropArray() {
    for (auto* e : m_Entries) delete e;
}

CBDProperty::CBDProperty() = default;
CBDProperty::~CBDProperty() = default;
