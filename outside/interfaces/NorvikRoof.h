#pragma once
#include "outside/interfaces/CObject.h"

#include <stdexcept>
#include <string>
#include <vector>

// Roof zone and roof surface records. Norvik computes the roof geometry and
// fills them (CRoofZone::PopulateFromNorvik); Fenmark owns the layouts and
// the accessors and its envelope writers read them. Both libraries work on
// the same objects, so the member order and widths are the interface: keep
// them as they stand.

// A point of the roof geometry. Its constructors and assignment are Norvik's.
struct Roof3DPoint {
    double x;
    double y;
    double z;

    NVX_NORVIK_MEMBER Roof3DPoint();
    NVX_NORVIK_MEMBER Roof3DPoint(double x, double y, double z);
    NVX_NORVIK_MEMBER Roof3DPoint(const Roof3DPoint& other);
    NVX_NORVIK_MEMBER Roof3DPoint& operator=(const Roof3DPoint& other);

    void Clear() { x = y = z = 0.0; }
};

// One line of Norvik's roof construction; only Norvik reads it.
struct RoofLine {
    Roof3DPoint from;
    Roof3DPoint to;
    int kind = 0;
};

class NVX_FENMARK_MEMBER CRoofSurface : public CObject {
public:
    NVX_FENMARK_MEMBER CRoofSurface();
    NVX_FENMARK_MEMBER explicit CRoofSurface(const std::string& name);
    NVX_FENMARK_MEMBER ~CRoofSurface() override;

    // Norvik's members.
    NVX_NORVIK_MEMBER Roof3DPoint GetVertex(int i) const;  // a zero point outside the vertices
    // Empties what Norvik keeps in the surface (its lines and angles).
    NVX_NORVIK_MEMBER void Clear();

    void PolyName(const std::string& name) { m_sPolyName = name; }
    const std::string& PolyName() const { return m_sPolyName; }
    void RoofZoneVert(int v) { m_lRoofZoneVert = v; }
    long RoofZoneVert() const { return m_lRoofZoneVert; }
    void Azimuth(float v) { m_fAzimuth = v; }
    float Azimuth() const { return m_fAzimuth; }
    void GableX(float v) { m_fGableX = v; }
    float GableX() const { return m_fGableX; }
    void GableY(float v) { m_fGableY = v; }
    float GableY() const { return m_fGableY; }
    double GableArea() const { return m_dGableArea; }
    const Roof3DPoint& GetMinProjectionVertex() const { return m_MinProjection; }
    void SetProjectionMinimumVertex(const Roof3DPoint& p) { m_MinProjection = p; }
    const Roof3DPoint& GetMaxProjectionVertex() const { return m_MaxProjection; }
    void SetProjectionMaximumVertex(const Roof3DPoint& p) { m_MaxProjection = p; }
    void SetEdgePoint1(const Roof3DPoint& p) { Edge(0) = p; }
    Roof3DPoint GetEdgePoint1() const { return EdgeAt(0); }
    void SetEdgePoint2(const Roof3DPoint& p) { Edge(1) = p; }
    Roof3DPoint GetEdgePoint2() const { return EdgeAt(1); }
    int NumVertices() const { return static_cast<int>(m_Vertices.size()); }
    int NumPolyVertices() const { return static_cast<int>(m_PolyVertices.size()); }
    Roof3DPoint GetPolyVertex(int i) const {
        if (i < 0) throw std::invalid_argument("CRoofSurface::GetPolyVertex: negative index");
        return i < NumPolyVertices() ? m_PolyVertices[i] : Roof3DPoint(0.0, 0.0, 0.0);
    }
    int AddMissingSegIdx(int idx) {
        m_SegIdxs.push_back(idx);
        return static_cast<int>(m_SegIdxs.size()) - 1;
    }
    void RemoveSegIdxs() { m_SegIdxs.clear(); }

    // The layout, in order.
    int m_iReserved[4] = {0, 0, 0, 0};
    int m_iFlag = 0;
    std::string m_sName;
    std::string m_sPolyName;
    std::vector<int> m_SegIdxs;
    std::vector<Roof3DPoint> m_Vertices;  // 0 and 1: the edge points
    std::vector<Roof3DPoint> m_PolyVertices;
    Roof3DPoint m_ReservedPoints[4];
    Roof3DPoint m_MinProjection;
    Roof3DPoint m_MaxProjection;
    std::vector<double> m_Angles;  // Norvik's: element 0 the surface's tilt in degrees
    long m_lRoofZoneVert = 0;
    float m_fAzimuth = 0.0f;
    float m_fGableX = 0.0f;
    float m_fGableY = 0.0f;
    double m_dGableArea = 0.0;
    std::vector<RoofLine> m_Lines;

private:
    Roof3DPoint& Edge(int i) {
        if (NumVertices() <= i) throw std::invalid_argument("CRoofSurface: edge point missing");
        return m_Vertices[i];
    }
    Roof3DPoint EdgeAt(int i) const {
        if (NumVertices() <= i) throw std::invalid_argument("CRoofSurface: edge point missing");
        return m_Vertices[i];
    }
};

class NVX_NORVIK_MEMBER CRoofZone : public CObject {
public:
    NVX_FENMARK_MEMBER CRoofZone();
    // Norvik's members.
    NVX_NORVIK_MEMBER explicit CRoofZone(const std::string& name);
    NVX_NORVIK_MEMBER ~CRoofZone() override;
    // Fills the zone from RoofZone object objectIndex: its surfaces, vertices,
    // polygon and edge vertices, volume, peak height, areas; adds the zone's
    // polygon area to roofTotal. Nonzero on success; the caller reports a
    // failure (messages is left as it was).
    NVX_NORVIK_MEMBER int PopulateFromNorvik(int objectIndex, std::string& messages, double& roofTotal);
    NVX_NORVIK_MEMBER int NumEdgeVertices() const;
    NVX_NORVIK_MEMBER Roof3DPoint GetEdgeVertex(int i) const;  // a zero point outside the edge vertices

    void Name(const std::string& name) { m_sName = name; }
    const std::string& Name() const { return m_sName; }
    void PolyName(const std::string& name) { m_sPolyName = name; }
    const std::string& PolyName() const { return m_sPolyName; }
    void RoofFloorVertIdx(long v) { m_lRoofFloorVertIdx = v; }
    long RoofFloorVertIdx() const { return m_lRoofFloorVertIdx; }
    double GetVolumeUnderRoofZone() const { return m_dVolume; }
    void SetVolumeUnderRoofZone(double v) { m_dVolume = v; }
    double GetPeakHeight() const { return m_dPeakHeight; }
    void SetPeakHeight(double v) { m_dPeakHeight = v; }
    double GetPolyArea() const { return m_dPolyArea; }
    void SetPolyArea(double v) { m_dPolyArea = v; }
    double GetSumOfGableAreas() const { return m_dSumGableAreas; }
    void SetSumOfGableAreas(double v) { m_dSumGableAreas = v; }
    int NumSurfaces() const { return static_cast<int>(m_Surfaces.size()); }
    int NumVertices() const { return static_cast<int>(m_Vertices.size()); }
    int NumPolyVertices() const { return static_cast<int>(m_PolyVertices.size()); }
    CRoofSurface* GetSurface(int i) const {
        if (i < 0) throw std::invalid_argument("CRoofZone::GetSurface: negative index");
        return i < NumSurfaces() ? m_Surfaces[i] : nullptr;
    }
    Roof3DPoint GetVertex(int i) const { return PointAt(m_Vertices, i); }
    Roof3DPoint GetPolyVertex(int i) const { return PointAt(m_PolyVertices, i); }
    int AddSurface(CRoofSurface* surface) {
        if (!surface) return -1;
        m_Surfaces.push_back(surface);
        return NumSurfaces() - 1;
    }
    int AddVertex(const Roof3DPoint& p) {
        m_Vertices.push_back(p);
        return NumVertices() - 1;
    }
    int AddPolyVertex(const Roof3DPoint& p) {
        m_PolyVertices.push_back(p);
        return NumPolyVertices() - 1;
    }
    void InsertVertex(int i, const Roof3DPoint& p) { m_Vertices.insert(m_Vertices.begin() + i, p); }
    void InsertPolyVertex(int i, const Roof3DPoint& p) { m_PolyVertices.insert(m_PolyVertices.begin() + i, p); }

    // The layout, in order. The zone owns its surfaces.
    long m_lRoofFloorVertIdx = 0;
    std::string m_sName;
    std::string m_sPolyName;
    std::vector<CRoofSurface*> m_Surfaces;
    std::vector<Roof3DPoint> m_Vertices;
    std::vector<Roof3DPoint> m_PolyVertices;
    std::vector<Roof3DPoint> m_EdgeVertices;
    double m_dVolume = 0.0;
    double m_dPeakHeight = 0.0;
    double m_dPolyArea = 0.0;
    double m_dSumGableAreas = 0.0;
    int m_iReserved = 0;

private:
    static Roof3DPoint PointAt(const std::vector<Roof3DPoint>& points, int i) {
        if (i < 0) throw std::invalid_argument("CRoofZone: negative vertex index");
        return i < static_cast<int>(points.size()) ? points[i] : Roof3DPoint(0.0, 0.0, 0.0);
    }
};
