#pragma once
#include <memory>
#include <string>
#include <vector>

#include "outside/interfaces/NorvikRecords.h"
#include "platform/Export.h"

// Facets: the straight exterior wall segments of a shell's floors, sorted
// into five direction lists, with the doors and windows placed on them.
// Lengths and positions are in feet along the facet from its start point;
// frame widths are in inches. The classes are exported: the host builds and
// fills facet lists itself.

constexpr int kFacetDirections = 5;
constexpr int kWindowTypes = 3;
constexpr int kDoorEntries = 3;
// Door types from this one on are glass doors.
constexpr int kFirstGlassDoorType = 3;

class TRESK_EXPORT CQzWizDoor : public CObject {
public:
    CQzWizDoor(int entry = -1, int doorType = 0, float height = 0.0f, float width = 0.0f, float frameWidth = 0.0f,
               float x = 0.0f, float frameConductance = 0.0f, long spacerType = 0);
    ~CQzWizDoor() override;

    int m_nEntry;
    int m_nDoorType;
    float m_fHeight;
    float m_fWidth;
    float m_fFrameWidth;
    float m_fX;
    float m_fFrameConductance;
    long m_lSpacerType;
};

class TRESK_EXPORT CQzWizWindow : public CObject {
public:
    CQzWizWindow(int type = -1, float sill = 0.0f, float height = 0.0f, float frameWidth = 0.0f, float width = 0.0f,
                 float x = 0.0f, float finGap = 0.0f, float sideClearance = 0.0f, float frameConductance = 0.0f,
                 long spacerType = 0, float framePercent = 0.0f);
    // Every field of other, the frame width then recomputed from the size.
    CQzWizWindow(const CQzWizWindow& other);
    ~CQzWizWindow() override;
    CQzWizWindow& operator=(const CQzWizWindow&) = delete;

    // With a frame percent, width and height all above 0: the width of the
    // frame band whose area is that percent of the window's, at most 0.65 of
    // the smaller side in all.
    void AdjustFrameWidthBasedOnPercentArea();

    int m_nType;
    float m_fX;
    float m_fSill;
    float m_fFramePercent;
    float m_fFrameWidth;
    float m_fHeight;
    float m_fWidth;
    float m_fFinGap;
    float m_fSideClearance;
    float m_fFrameConductance;
    long m_lSpacerType;
};

class TRESK_EXPORT CQzWizFacet : public CObject {
public:
    CQzWizFacet(int floor = -1, int segment = -1, int direction = -1, float width = 0.0f, float height = 0.0f,
                float x1 = 0.0f, float y1 = 0.0f, float x2 = 0.0f, float y2 = 0.0f, int mlSpace = 0);
    ~CQzWizFacet() override;
    CQzWizFacet(const CQzWizFacet&) = delete;
    CQzWizFacet& operator=(const CQzWizFacet&) = delete;

    void DeleteContents();
    // count doors of one entry; the remaining width drops by count x width.
    // The last door, or null for a count of 0 or less or on failure.
    CQzWizDoor* AddDoors(int entry, int doorType, float height, float width, float frameWidth, float x, int count,
                         float frameConductance, long spacerType);
    // One typical-floor window; the remaining width drops by its width. Null
    // on failure.
    CQzWizWindow* AddWindows(int type, float sill, float height, float frameWidth, float width, float x, float finGap,
                             float sideClearance, float frameConductance, long spacerType, float framePercent);
    // The ground-floor windows from the typical-floor ones, trimmed, raised or
    // split around the doors; minimumWidths is indexed by window type.
    void GenerateGroundFloorWindows(const float* minimumWidths);

    int m_nFloor;
    int m_nSegment;
    int m_nDirection;
    float m_fWidth;
    float m_fRemainingWidth;
    float m_fHeight;
    float m_fDoorStart;
    float m_fDoorEnd;
    float m_fMaxDoorHeight;
    float m_fGlassDoorArea;
    float m_fTargetGlassArea;
    float m_fX1;
    float m_fX2;
    float m_fY1;
    float m_fY2;
    int m_bMLSpace;
    std::vector<std::unique_ptr<CQzWizDoor>> m_Doors;
    std::vector<std::unique_ptr<CQzWizWindow>> m_Windows;
    std::vector<std::unique_ptr<CQzWizWindow>> m_GroundFloorWindows;
};

// The facets of one direction in ascending remaining width; owns none.
class TRESK_EXPORT CQzWizDirectionFacetList : public CObject {
public:
    CQzWizDirectionFacetList();
    ~CQzWizDirectionFacetList() override;

    // Before the first listed facet at least as wide (so among equal widths
    // the newest comes first); its remaining width is added to the total. 0
    // for a null facet, else 1.
    int AddFacet(CQzWizFacet* facet);
    void Clear();

    float m_fTotalWidth;
    std::vector<CQzWizFacet*> m_Facets;
};

class TRESK_EXPORT CQzWizFacetList : public CObject {
public:
    CQzWizFacetList();
    ~CQzWizFacetList() override;
    CQzWizFacetList(const CQzWizFacetList&) = delete;
    CQzWizFacetList& operator=(const CQzWizFacetList&) = delete;

    // Appended to m_Facets only (not to a direction list). Null on failure.
    CQzWizFacet* AddFacet(int floor, int segment, int direction, float width, float height, float x1, float y1,
                          float x2, float y2, int mlSpace);
    // The first facet with both numbers; null when none.
    CQzWizFacet* GetFacet(int floor, int segment);
    void DeleteContents();
    void ResetRemainingWidths();
    // The five lists again from m_Facets, by their lowered remaining widths.
    void ReOrganizeDirectionalFacets();
    // Each facet's doors centred as one block, shrunk when they overfill it.
    void PositionAllDoors();
    // Each facet's typical-floor windows spread with equal gaps.
    void PositionAllWindows();
    void GenerateGroundFloorWindows(const float* minimumWidths);

    std::vector<std::unique_ptr<CQzWizFacet>> m_Facets;
    CQzWizDirectionFacetList m_DirectionLists[kFacetDirections];
};

// Strict near-equality: within 0.000001, or within tolerance.
int IsNearlyEqual(double a, double b);
int IsWithinTolerance(double a, double b, double tolerance);

// The direction 0..4 of a wall segment's angle (radians) on a footprint, or
// -1. Footprint 999 reads the shell's EWallDirIndex at sourceIndex.
int FacetDirection(int footprint, double angle, int sourceIndex);

// The facets of the active shell from its space polygons (the first of
// several is the footprint, made into none). Always 0; an invalid footprint
// is reported through the message channel (a message box without one) and
// leaves the list empty.
int CreateFacets(const CNvbZonePolygonList* spacePolygons, CQzWizFacetList* facets);
int CreateFacets(const CNvbZonePolygonList* spacePolygons, CQzWizFacetList* facets, int appendMessages,
                 std::string& messageText);

extern "C" {
// CreateFacets after loading the id catalog when this process has not; 0
// when that fails.
TRESK_EXPORT int Fmk_CreateFacets(const CNvbZonePolygonList* spacePolygons, CQzWizFacetList* facets);
TRESK_EXPORT int Fmk_DoorTypeIsGlass(int doorType);
}
