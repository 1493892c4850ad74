#pragma once
#include "outside/interfaces/NorvikRoof.h"
#include "outside/interfaces/CObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Records of the building description database Norvik that the converter
// reads (outside/interfaces/Norvik.h has the calls).

// Data kinds of a property.
enum NvbDataKind : int { kNvbInteger = 1, kNvbFloat = 2, kNvbText = 3, kNvbObject = 4 };

// The type record of a property: its data kind and its number of elements
// (1 for a single value), which bounds a loop over an array property.
struct NvbPropertyType {
    long m_lID;  // of element 0
    long m_lComponentID;
    int m_iType;  // NvbDataKind
    int m_iNumValues;
    std::string m_sName;
};

// An object of a component: its name and the component it belongs to.
struct NvbObject {
    std::string m_sName;
    long m_lComponentID = 0;

    const std::string& Name() const { return m_sName; }
};

// One wall segment of a space polygon.
struct CNvbWallSegment {
    double m_dX1 = 0.0, m_dY1 = 0.0, m_dX2 = 0.0, m_dY2 = 0.0;
    double m_dLength = 0.0;
    double m_dAngle = 0.0;  // radians, counter-clockwise from the x axis
    int m_bValid = 0;
    int m_bExterior = 0;
    int m_iNeighbour = -1;  // the neighbouring space of an interior segment
    int m_bShading = 0;
    std::string m_sIntWallCons;  // construction wizard name of the interior wall
};

// One space polygon that zoning makes of a floor footprint (the first
// polygon of a list of several is the footprint itself). The roof surfaces
// are Norvik's; the polygon owns them.
struct CNvbZonePolygon {
    int m_iColumn = -1;  // zone column on the floor; -1 for the footprint
    int m_bPerimeter = 0;
    double m_dDirection = 0.0;  // degrees, the outward direction of a perimeter zone
    std::vector<CNvbWallSegment> m_Segments;
    int m_bMultiLevel = 0;         // the first flag
    int m_bMultiLevelBase = 0;     // the second flag
    float m_fPlenumHeight = 0.0f;  // the third value
    float m_fSpaceHeight = 0.0f;
    float m_fFloorZ = 0.0f;
    double m_dArea = 0.0;
    int m_iSupplyPlenum = 0;
    int m_iReturnPlenum = 0;
    // Construction wizard names the user gave this space's surfaces.
    std::string m_sGroundFloorCons;
    std::string m_sCrawlFloorCons;  // floor over a crawl space
    std::string m_sInteriorFloorCons;
    std::string m_sExtWallCons;
    std::string m_sRoofCons;
    std::string m_sCrawlSpaceFloorCons;
    std::string m_sCrawlSpaceWallCons;
    int m_iInfilMethod = -1;  // -1: none of its own
    float m_fInfil = 0.0f;
    // Surfaces above the space.
    std::vector<std::unique_ptr<CRoofSurface>> m_RoofSurfaces;        // roof walls (roofs, gables, soffits)
    std::vector<std::unique_ptr<CRoofSurface>> m_RoofPlenumSurfaces;  // plenum-level walls under the roof
    std::vector<std::unique_ptr<CRoofSurface>> m_IntPlenumSurfaces;
    std::vector<std::unique_ptr<CRoofSurface>> m_IntRoofSurfaces;  // under-roof surfaces
    std::unique_ptr<CRoofSurface> m_pCeiling;
    double m_dRoofPitch = 0.0;
    float m_fPctCeilingUnderRoof = 0.0f;
};
using CNvbZonePolygonList = std::vector<std::unique_ptr<CNvbZonePolygon>>;

// A space polygon moved to its own origin: the vertex table the input file's
// SPACE-V<n> locations count in.
constexpr int kNvbMaxPolygonVertices = 120;
struct CNvbShiftedPolygon {
    double m_dX[kNvbMaxPolygonVertices] = {};
    double m_dY[kNvbMaxPolygonVertices] = {};
    int m_iNumVertices = 0;
    int m_iFirstVertex = 0;  // offset of the first vertex
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    double m_dAzimuth = 0.0;  // degrees
};
using CNvbShiftedPolygonList = std::vector<std::unique_ptr<CNvbShiftedPolygon>>;

// What the shell hands to skylight positioning: its space polygons.
struct CNvbSkylightGeometry {
    const CNvbZonePolygonList* m_pSpaces = nullptr;
    const CNvbShiftedPolygonList* m_pShifted = nullptr;
};

// Where the skylights of a shell go: fourteen arrays. The first two are per
// space (index space number - 1, the number being the polygon's 1-based
// position in the zoning list, footprint included; the space index array
// holds the same index), the others per skylight; with standard
// placement width, length and origin are per space as well. Lengths are in
// hundredths; a centre is in hundredths plus 1,000,000.
struct CNvbSkylightPlacement {
    std::vector<std::int16_t> m_SpaceCount;
    std::vector<std::int16_t> m_SpaceFirst;
    std::vector<std::int16_t> m_Width;
    std::vector<std::int16_t> m_Length;
    std::vector<std::int32_t> m_Reserved1;
    std::vector<std::int32_t> m_Reserved2;
    std::vector<std::uint32_t> m_OriginX;
    std::vector<std::uint32_t> m_OriginY;
    std::vector<std::uint32_t> m_CentreX;
    std::vector<std::uint32_t> m_CentreY;
    std::vector<std::int16_t> m_SkyltWiz;   // SkyltWiz object index
    std::vector<std::int16_t> m_SkyTypWiz;  // SkyTypWiz object index
    std::vector<std::int16_t> m_Space;      // space index
    std::vector<std::int16_t> m_RoofSurface;
};

// --- Simulation library records (layouts shared with Fenmark) ---

// A property type of a library.
class NVX_FENMARK_MEMBER CBSLib_PropertyType : public CObject {
public:
    NVX_FENMARK_MEMBER CBSLib_PropertyType();
    NVX_FENMARK_MEMBER CBSLib_PropertyType(const CBSLib_PropertyType& other);
    NVX_FENMARK_MEMBER ~CBSLib_PropertyType() override;
    CBSLib_PropertyType& operator=(const CBSLib_PropertyType&) = default;

    int m_iKind = 0;         // 2: a keyword of the input language
    std::string m_sCommand;  // command name
    int m_iUnits = 0;
    int m_iDataType = 0;
    std::string m_sKeyword;  // keyword name, "NAME[3]" for element 3
    int m_iCapacity = 0;     // nonzero: copied only with the library capacity flag
    int m_iReserved = 0;
};

// A value of an item: kind 3 text, 2 real, 1 integer.
class NVX_FENMARK_MEMBER CBSLib_Property : public CObject {
public:
    NVX_FENMARK_MEMBER CBSLib_Property();
    NVX_FENMARK_MEMBER CBSLib_Property(const CBSLib_Property& other);
    NVX_FENMARK_MEMBER ~CBSLib_Property() override;
    CBSLib_Property& operator=(const CBSLib_Property&) = default;

    std::string m_sValue;
    int m_iKind = 0;
    int m_iValue = 0;
    float m_fValue = 0.0f;
};

class NVX_FENMARK_MEMBER CBSLib_DescriptionFormat : public CObject {
public:
    NVX_FENMARK_MEMBER CBSLib_DescriptionFormat();
    NVX_FENMARK_MEMBER CBSLib_DescriptionFormat(const CBSLib_DescriptionFormat& other);
    NVX_FENMARK_MEMBER ~CBSLib_DescriptionFormat() override;

    std::string m_sFormat;
    std::vector<int> m_Properties;
};

// An item of a library: one value per property type of its library, in order.
class NVX_NORVIK_MEMBER CBSLib_Item : public CObject {
public:
    NVX_NORVIK_MEMBER CBSLib_Item();
    NVX_NORVIK_MEMBER ~CBSLib_Item() override;

    std::string m_sName;
    std::vector<CBSLib_Property*> m_Values;  // owned
};

class NVX_NORVIK_MEMBER CBSLib_Library : public CObject {
public:
    NVX_FENMARK_MEMBER CBSLib_Library();
    NVX_NORVIK_MEMBER ~CBSLib_Library() override;

    std::string m_sName;
    int m_iVersion = 0;
    std::string m_sType;  // e.g. "Curve"
    std::string m_sFile;
    std::vector<CBSLib_DescriptionFormat*> m_Formats;  // owned
    std::vector<CBSLib_PropertyType*> m_Types;         // owned
    std::vector<CBSLib_Item*> m_Items;                 // owned
};

class NVX_NORVIK_MEMBER CBSLib_LibraryArray : public CObject {
public:
    NVX_FENMARK_MEMBER CBSLib_LibraryArray();
    NVX_NORVIK_MEMBER ~CBSLib_LibraryArray() override;

    std::vector<CBSLib_Library*> m_Libraries;  // owned
};

// Component-name records.
class NVX_NORVIK_MEMBER CNvbCompNameTypeProp : public CObject {
public:
    NVX_FENMARK_MEMBER CNvbCompNameTypeProp();
    NVX_NORVIK_MEMBER ~CNvbCompNameTypeProp() override;

    std::string m_sName;
    int m_iCompType = 0;
    int m_iPropID = 0;
    int m_iReserved = 0;
};

class NVX_NORVIK_MEMBER CNvbCompNameTypePropArray : public CObject {
public:
    NVX_FENMARK_MEMBER CNvbCompNameTypePropArray();
    NVX_NORVIK_MEMBER ~CNvbCompNameTypePropArray() override;

    std::vector<CNvbCompNameTypeProp*> m_Entries;  // owned
    std::vector<std::string> m_Names;
    std::string m_sTitle;
    int m_iReserved1 = 0;
    int m_iReserved2 = 0;
};

// One property value as the database hands it out.
class NVX_NORVIK_MEMBER CBDProperty : public CObject {
public:
    NVX_NORVIK_MEMBER CBDProperty();
    NVX_NORVIK_MEMBER ~CBDProperty() override;

    const NvbPropertyType* m_pType = nullptr;
    int m_iDataStatus = 0;
    long m_lValue = 0;
    double m_dValue = 0.0;
    std::string m_sValue;
    NvbObject* m_pObject = nullptr;
};
