// The stand-in's own, hidden copies of the converter's members of the shared
// records, which it needs to build roofs and libraries (a database library
// carries its own). The converter exports its copies; this file builds with
// NVX_FENMARK_MEMBER empty so that none of these leaves libNorvik.so.
#include "outside/interfaces/Norvik.h"

CRoofSurface::CRoofSurface() : m_Vertices(2) {}
CRoofSurface::CRoofSurface(const std::string& name) : m_sName(name), m_Vertices(2) {}
CRoofSurface::~CRoofSurface() { Clear(); }

CRoofZone::CRoofZone() = default;

CBSLib_PropertyType::CBSLib_PropertyType() = default;
CBSLib_PropertyType::CBSLib_PropertyType(const CBSLib_PropertyType& other) = default;
CBSLib_PropertyType::~CBSLib_PropertyType() = default;

CBSLib_Property::CBSLib_Property() = default;
CBSLib_Property::CBSLib_Property(const CBSLib_Property& other) = default;
CBSLib_Property::~CBSLib_Property() = default;

CBSLib_DescriptionFormat::CBSLib_DescriptionFormat() = default;
CBSLib_DescriptionFormat::CBSLib_DescriptionFormat(const CBSLib_DescriptionFormat& other) = default;
CBSLib_DescriptionFormat::~CBSLib_DescriptionFormat() = default;

CBSLib_Library::CBSLib_Library() = default;
CBSLib_LibraryArray::CBSLib_LibraryArray() = default;
CNvbCompNameTypeProp::CNvbCompNameTypeProp() = default;
CNvbCompNameTypePropArray::CNvbCompNameTypePropArray() = default;
