#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/TypedArrays.h"
#include "outside/interfaces/CObject.h"

class CVexlShellInfo;

// Floor records of a shell: groups of identical floors written once with a
// multiplier, or one floor each. Each keeps, per footprint edge, the part of
// the wall that is adiabatic or shared with another shell.
//
// Floors are numbered 1, 2, ... above grade and -1, -2, ... below; there is
// no floor 0. Elevations are measured from the base of floor 1.

// Floor kinds.
enum : int {
    kFloorBottomBelowGrade = 0,
    kFloorBelowGrade = 1,
    kFloorGround = 2,
    kFloorMiddle = 3,
    kFloorTop = 4,
};

// Adjacency kinds of an edge.
enum : int { kAdjacencyAdiabatic = 1, kAdjacencyWall = 2 };

class CVexlShellFloor : public CObject {
public:
    ~CVexlShellFloor() override;

    // Copies every per-edge array of other.
    void CopyEdgesFrom(const CVexlShellFloor& other);
    // The construction name of an edge; empty when the edge has none.
    std::string AdjacentWallCons(int edge) const;

    int m_iKind = 0;
    int m_iNumFloors = 0;
    int m_iFirstFloor = 0;
    int m_iLastFloor = 0;
    float m_fBaseElevation = 0.0f;
    int m_iRepresentativeFloor = 0;
    int m_iWholeZoneGroup = 0;  // set per record by the FLOOR writer
    std::string m_sCode;
    std::string m_sDescription;
    // Per footprint edge, grown to the highest edge set.
    CFloatArray m_faLeft;
    CFloatArray m_faRight;
    CFloatArray m_faBottom;  // offsets above the record's base elevation
    CFloatArray m_faTop;
    CIntArray m_iaAdjacencyKind;
    CIntArray m_iaShellIndex;
    CIntArray m_iaWallIndex;
    CIntArray m_iaAdjShellIndex;
    CIntArray m_iaAdjWallIndex;
    std::vector<std::string> m_saAdjWallCons;
};

class CVexlShellFloorArray : public CObject {
public:
    ~CVexlShellFloorArray() override;

    // Builds the records, lowest first; their number, 0 when building failed
    // (no records then).
    int BuildFloors(int appendMessages, std::string& messageText, int floorsAboveGrade, int floorsBelowGrade,
                    float floorHeight, CVexlShellInfo* shell);
    // A record with these values and, with a template, its per-edge arrays;
    // position negative appends, below the count inserts there. 1, or 0.
    int AddFloor(int appendMessages, std::string& messageText, int kind, int firstFloor, int numFloors,
                 float baseElevation, int representativeFloor, int position, const CVexlShellFloor* templateFloor);
    // Splits the record holding floor (and, with alsoNext, the next floor
    // above it) so that a record ends there. 1, or 0 when a record could not
    // be added.
    int SplitFloorsAt(int appendMessages, std::string& messageText, int floor, int alsoNext, float floorHeight);
    // The wall portion left..right, bottom..top (above floor 1's base) of an
    // edge, of a kind of adjacency; a wall shared with another shell names
    // both walls.
    struct WallAdjacency {
        int edge;
        float left, right, bottom, top;
        int kind;
        int shellIndex = -1;
        int wallIndex = -1;
        int adjShellIndex = -1;
        int adjWallIndex = -1;
    };
    // Marks the portion on the records it covers, splitting records where it
    // begins and ends.
    int AddWallAdjacency(int appendMessages, std::string& messageText, const WallAdjacency& wall, float floorHeight);
    // The first record of a kind; null when none.
    CVexlShellFloor* FindFloor(int kind) const;

    int GetSize() const { return static_cast<int>(m_Floors.size()); }
    CVexlShellFloor* GetAt(int i) const {
        return i >= 0 && i < GetSize() ? m_Floors[static_cast<std::size_t>(i)].get() : nullptr;
    }
    void DeleteContents() { m_Floors.clear(); }

    std::vector<std::unique_ptr<CVexlShellFloor>> m_Floors;

private:
    void NameFloors(int floorsBelowGrade);
    void SplitIntoSingleFloors(float floorHeight);
    int AddEdgeAdjacencies(int appendMessages, std::string& messageText, int floorsAboveGrade, int floorsBelowGrade,
                           float floorHeight);
};

// The floor an elevation lies on: on a boundary (onBoundary true) the floor
// whose top is there, otherwise the floor below the one holding it.
int FloorLevel(float elevation, float floorHeight, bool& onBoundary);
// The next floor above: -1 is followed by 1.
int NextFloorAbove(int floor);
// The letters of a floor-code counter: 1..26 a..z, 27..36 0..9, 37..60 C..Z,
// then pairs (61 "bb" .. 685 "zz"). Empty past that.
std::string FloorCodeLetters(int counter);

// Walls shared between shells: each side registers its portion and the space
// name on its side; the other side, matching it, gets that name once.
class CAdjWallArray : public CObject {
public:
    ~CAdjWallArray() override;

    void MatchOrAddWall(std::string& adjacentSpaceName, const std::string& spaceName, int ownShell, int ownWall,
                        int adjShell, int adjWall, float firstPosition, float secondPosition, float bottom,
                        float top);
    int GetSize() const { return m_iaAdjShell.m_nSize; }

    CIntArray m_iaAdjShell;
    CIntArray m_iaAdjWall;
    CIntArray m_iaOwnShell;
    CIntArray m_iaOwnWall;
    CFloatArray m_faFirst;
    CFloatArray m_faSecond;
    CFloatArray m_faBottom;
    CFloatArray m_faTop;
    std::vector<std::string> m_saSpaceName;
};

// What a matched side's space name becomes once handed out.
extern const char kAdjSpaceAlreadyReturned[];
