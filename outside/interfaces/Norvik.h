#pragma once
#include "outside/interfaces/NorvikRecords.h"
#include "outside/interfaces/NorvikRoof.h"

#include <string>

// The building description database Norvik as the wizard converter Fenmark
// reaches it (libNorvik.so, linked at load time). Norvik holds the wizard
// components of one building: objects of each component, one of them active,
// objects with children, and property values with a data status.
//
// Ids: a component id and a property id per (property name, component), both
// 1 or more; below 1 for a name not held. Element k of an array property has
// the property's id + k. An object index is 0-based; -1 means the
// component's active object.
//
// Arguments the converter passes as fixed numbers (the trailing zeros, the
// modes and flags) are taken and not acted on, unless said below. No call
// throws.

// --- Ids and types ---
NVX_NORVIK_MEMBER long Nvx_GetDBComponentID(const char* componentName);
// (property name, component id, 0, 0). A name "Prop[k]" gives the id of element k.
NVX_NORVIK_MEMBER long Nvx_GetDatabaseID(const char* propertyName, long componentId, int, int);
// The type record of the property an id (or an element's id) belongs to; null
// with error 1 for an id not held.
NVX_NORVIK_MEMBER const NvbPropertyType* Nvx_GetPropertyTypeFromDBID(long id, int& error);

// --- Reads (despite their names) ---
// Each answers nonzero when the object holds a value for the id and stores it
// in the output; 0 leaves the output as the caller preset it. Integer and
// float reads convert between the two numeric kinds; a text read answers a
// text, the name a code carries, or else a number as its "%g" text (codes are
// read both ways); an object read answers only a reference.
// (id, out, 0, -1 or 0, object index, 0, 0)
NVX_NORVIK_MEMBER int Nvx_SetDataInteger(long id, long& value, long defaultValue, int mode, int objectIndex, int, int);
// mode 1 asks for unit conversion; the stand-in keeps one unit system.
NVX_NORVIK_MEMBER int Nvx_SetDataFloat(long id, float& value, float defaultValue, int mode, int objectIndex, int, int);
// (id, out, 1 or 0, 0, -1 or a small code, object index, 0, 0, 0, 0)
NVX_NORVIK_MEMBER int Nvx_SetDataString(long id, std::string& value, int flag, int, int mode, int objectIndex, int, int,
                                        int, int);
// (id, out, -1 or 4, object index, 0, 0): the referenced object, which
// carries its component id.
NVX_NORVIK_MEMBER int Nvx_SetDataObject(long id, NvbObject*& object, int mode, int objectIndex, int, int);
// (id, out, 24, 0, 1, object index, 0, 0): elements id .. id + count - 1;
// nonzero only when every one of them is held (else the output is untouched).
NVX_NORVIK_MEMBER int Nvx_SetDataFloatArray(long id, float* values, int count, int, int, int objectIndex, int, int);

// (id, object index, 0, 0): the value's data status, 7 when the user entered
// it; 0 when no value is held.
NVX_NORVIK_MEMBER int Nvx_GetBDDataStatus(long id, int objectIndex, int, int);
// (id, out a, out b, out c, object index, 0, 0, 0): nonzero when a value is
// held; a its data status, b and c the marks the building gives the value
// (b 0 and c -1 when it gives none).
NVX_NORVIK_MEMBER int Nvx_GetBDData(long id, long& a, long& b, long& c, int objectIndex, int, int, int);

// --- Objects ---
// (component, 0, 0)
NVX_NORVIK_MEMBER int Nvx_GetNumObjects(long componentId, int, int);
// (component, out error, object index, 0, 0): the object, or null with error 1.
NVX_NORVIK_MEMBER NvbObject* Nvx_GetObject(long componentId, int& error, int objectIndex, int, int);
// (component, out error, name, 0, 0): the first object of that name, or null.
NVX_NORVIK_MEMBER NvbObject* Nvx_GetObjectByName(long componentId, int& error, const char* name, int, int);
// (component, object, 0): the object's index, -1 when it is not one of the component's.
NVX_NORVIK_MEMBER int Nvx_GetObjectIndex(long componentId, const NvbObject* object, int);
// (component, index, 0, 0): nonzero when the index names an object.
NVX_NORVIK_MEMBER int Nvx_SetActiveObjectIndex(long componentId, int index, int, int);
// (component, 0): -1 when the component has no objects.
NVX_NORVIK_MEMBER int Nvx_GetActiveObjectIndex(long componentId, int);
// (parent component, parent index, 0, child component, 0): the number of
// children of that component, as a floating value.
NVX_NORVIK_MEMBER double Nvx_GetNumChildren(long parentComponentId, int parentIndex, int, long childComponentId, int);
// (parent, child component, out error, out flag, child number from 1,
// parent index, 0, 0): the child's object index; negative, with error 1,
// when there is no such child.
NVX_NORVIK_MEMBER int Nvx_GetChildObjectIndex(long parentComponentId, long childComponentId, int& error, int& flag,
                                              int childNumber, int parentIndex, int, int);

// --- Writes ---
// (id, 3, text, 0, object index, 7, 0, 1, 0): stores the text with the given
// status (7: user entered); readable afterwards. Data kind 3 (text) on a text
// property is the only write taken; 0 for others or an id not held.
NVX_NORVIK_MEMBER int Nvx_SetBDData(long id, int dataKind, const char* text, int, int objectIndex, int status, int, int,
                                    int);
// (id, out error, object index, 0): forgets the object's value, so that the
// property answers its default again.
NVX_NORVIK_MEMBER int Nvx_DefaultProperty(long id, int& error, int objectIndex, int);

// --- Geometry ---
// Zones the active ShellWiz object's footprint into space polygons appended
// to spaces (the first one the footprint when there are several); the
// stand-in zones a rectangle of X by Y with perimeter zones PerimDepth deep,
// or the polygons its fixture gives: (spaces,
// ids of X, Y, Footprint, PerimDepth, MinSpaceArea, ZoningPattern, 1, ids of
// NumFloorVertices, FloorVertX, FloorVertY, 0, 1). 0 on failure.
NVX_NORVIK_MEMBER int Nvx_PerformZoning(CNvbZonePolygonList& spaces, long idX, long idY, long idFootprint,
                                        long idPerimDepth, long idMinSpaceArea, long idZoningPattern, int,
                                        long idNumFloorVertices, long idFloorVertX, long idFloorVertY, int, int);
// One shifted polygon per space polygon, in order. 0 on failure.
NVX_NORVIK_MEMBER int Nvx_ShiftSpacePolygons(const CNvbZonePolygonList& spaces, CNvbShiftedPolygonList& shifted);
// The active shell's skylight mode: 0 or 2 standard, 1 on roof surfaces, 3 custom.
NVX_NORVIK_MEMBER int Nvx_GetCustomSkyltFlags();
// Fills the placement record of the active shell's skylights (sizes and
// origins per space for standard placement, per skylight on roof surfaces).
// Nonzero on success; the caller reports a failure.
NVX_NORVIK_MEMBER int Nvx_PositionSkylights(CNvbSkylightGeometry& geometry, CNvbSkylightPlacement& skylights,
                                            long idSkyltZones, long idSkyltCoverage, long idDimensions, int,
                                            long idDebugSkyPosToLog, long idSkyltOption, int appendMessages,
                                            std::string& messages);
// The same with a size and origin per skylight.
NVX_NORVIK_MEMBER int Nvx_PositionCustomSkylights(CNvbSkylightPlacement& skylights);
// Nonzero when the active shell's roof is pitched.
NVX_NORVIK_MEMBER int Nvx_GetPitchedRoof();
// The angle in radians of the edge from one point to another (plan view),
// counter-clockwise from the x axis, in (-pi, pi].
NVX_NORVIK_MEMBER double Nvx_CalcVexlAngle(const Roof3DPoint& from, const Roof3DPoint& to);
// Degrees to one of 16 sectors of 22.5 degrees counted counter-clockwise from
// north: 0 North, 4 West, 8 South, 12 East.
NVX_NORVIK_MEMBER int Nvx_AzimuthToOrientation(double degrees);

// --- Simulation library ---
// The library of that name, or null; owned by Norvik.
NVX_NORVIK_MEMBER CBSLib_Library* Nvx_GetNvbSimLibrary(const char* libraryName);
// (library name, item name, property id): the item of that name, or null.
NVX_NORVIK_MEMBER CBSLib_Item* Nvx_GetNvbSimLibraryItem(const char* libraryName, const char* itemName, long propertyId);
NVX_NORVIK_MEMBER int Nvx_NvbSimLibraryItemExists(const char* libraryName, const char* itemName, long propertyId);
// ("Curve", 0, name, "NAME", out library): the first item of a library of
// that type whose property named by the keyword holds the name; null when none.
NVX_NORVIK_MEMBER CBSLib_Item* Nvx_GetNvbSimLibraryItemByTypeAndName(const char* libraryType, int, const char* name,
                                                                     const char* keyword, CBSLib_Library*& library);

// --- Diagnostics ---
// (text, 0, 0, 0): appends a line to the database's log.
NVX_NORVIK_MEMBER int Nvx_WriteLogFile(const char* text, int, int, int);
// Writes the building held to a file. Nonzero on success.
NVX_NORVIK_MEMBER int Nvx_WriteProjectFile(const char* path);
// Writes the active shell's skylight placement to a file. Nonzero on success.
NVX_NORVIK_MEMBER int DumpNvb_SkylightData(const char* path);
