// The converter's members of the roof records; the layouts and the inline
// accessors are in the database interface, which both libraries build from.
#include "outside/interfaces/Norvik.h"

CRoofSurface::CRoofSurface() : m_Vertices(2) {}

CRoofSurface::CRoofSurface(const std::string& name) : m_sName(name), m_Vertices(2) {}

// What the database keeps in the surface goes first, through its own member.
CRoofSurface::~CRoofSurface() { Clear(); }

CRoofZone::CRoofZone() = default;
