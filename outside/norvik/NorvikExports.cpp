// The database calls over the module's one building, and the stand-in's control.
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/Fixture.h"
#include "outside/norvik/Geometry.h"
#include "outside/norvik/Module.h"
#include "outside/norvik/NorvikStandIn.h"
#include "platform/StringUtil.h"

using norvik::Call;
using norvik::TheModule;
using norvik::Value;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Counts the call, keeps its arguments and answers whether it may go on.
template <typename... A>
inline bool Enter(Call c, A... args) {
    // The call is counted and its arguments kept even when it is set to fail, so a refused call
    // still shows in the records. Arguments are cut to whole numbers, 2.7 being kept as 2, and
    // callers pass 0 for references and pointers. There is room for Arguments::kMax of them, which
    // Nvx_PerformZoning uses up.
    auto& m = TheModule();
    const int i = static_cast<int>(c);
    ++m.count[i];
    auto& a = m.last[i];
    a.n = 0;
    a.outputs = 0;
    ((a.value[a.n++] = static_cast<long long>(args)), ...);
    return !m.fail[i];
}

// Must follow Enter, which clears the bits. Bit i stands for argument i counted from 0, so 2u
// marks the second argument.
void MarkOutputs(Call c, unsigned outputs) { TheModule().last[static_cast<int>(c)].outputs = outputs; }

// Copies the text, so the record does not depend on the caller's buffer; a null text is kept as an
// empty one. Format prints it in place of the number recorded at that position.
void MarkText(Call c, int at, const char* text, int at2 = -1, const char* text2 = nullptr) {
    auto& a = TheModule().last[static_cast<int>(c)];
    a.textAt = at;
    a.text = text ? text : "";
    a.text2At = at2;
    a.text2 = text2 ? text2 : "";
}

norvik::Store& TheStore() { return *TheModule().store; }

// The value of an id for an object (-1 the active one of the id's
// component); null when absent.
inline const Value* Read(long id, int objectIndex) {
    const norvik::Store& store = *norvik::g_module.store;
    const NvbPropertyType* type = store.Table().TypeOf(id);
    if (!type) return nullptr;
    // The id fixes the component, so an object index has a meaning only together with the id. A
    // negative result means no such object, and the lookup is skipped.
    const int object = store.Resolve(type->m_lComponentID, objectIndex);
    return object < 0 ? nullptr : store.Find(id, object);
}

// The number in brackets is the offset from the property's first id: with a first id of 120, id
// 122 ends in [2]. An id outside the table is shown as its bare number.
std::string ElementName(long id) {
    const auto& table = TheStore().Table();
    const NvbPropertyType* type = table.TypeOf(id);
    if (!type) return std::to_string(id);
    return table.ComponentName(type->m_lComponentID) + " " + type->m_sName + "[" + std::to_string(id - type->m_lID) +
           "]";
}

// The pointer stays good until the next text is handed out, because all of them share the one
// scratch string.
const char* Hand(const std::string& text) {
    auto& m = TheModule();
    m.scratch = text;
    return m.scratch.c_str();
}

// The ShellWiz object the shell-level geometry calls work on.
int ActiveShell() {
    auto& store = TheStore();
    return store.Active(store.Table().ComponentId("ShellWiz"));
}

// The pointer leads into the held store, so it must not be kept across a load or a clear, which
// replace that store.
const norvik::ShellGeometry* ActiveShellGeometry() {
    auto& shells = TheStore().shells;
    auto it = shells.find(ActiveShell());
    return it == shells.end() ? nullptr : &it->second;
}

// The null test comes first because comparing a std::string with a null pointer is undefined. The
// first library of that name wins.
CBSLib_Library* FindLibrary(const char* name) {
    if (!name) return nullptr;
    for (auto& lib : TheStore().libraries)
        if (lib->m_sName == name) return lib.get();
    return nullptr;
}

// Takes a null library, so it can be fed straight from FindLibrary and a missing library ends as a
// missing item.
CBSLib_Item* FindItem(CBSLib_Library* lib, const char* name) {
    if (!lib || !name) return nullptr;
    for (auto* item : lib->m_Items)
        if (item->m_sName == name) return item;
    return nullptr;
}

}  // namespace

// --- Ids and types ---

long Nvx_GetDBComponentID(const char* componentName) {
    // The lambda names its return type because a plain 0 is an int and the table's answer a long,
    // and the two would not deduce to one type.
    return plat::NoThrow(0L, [&]() -> long {
        if (!Enter(Call::GetDBComponentID, 0) || !componentName) return 0;
        MarkText(Call::GetDBComponentID, 0, componentName);
        auto& store = TheStore();
        // Components the fixture declares unknown are answered with 0 before the table is asked,
        // even when the table has them.
        if (store.unknownComponents.count(componentName)) return 0;
        return store.Table().ComponentId(componentName);
    });
}

long Nvx_GetDatabaseID(const char* propertyName, long componentId, int a2, int a3) {
    return plat::NoThrow(0L, [&]() -> long {
        if (!Enter(Call::GetDatabaseID, 0, componentId, a2, a3) || !propertyName) return 0;
        MarkText(Call::GetDatabaseID, 0, propertyName);
        auto& store = TheStore();
        // With no unknown properties the key is not built at all. Otherwise an index is cut off
        // first, so that a name such as Width[3] is looked up as Width under its component, and
        // one entry hides all elements.
        if (!store.unknownProperties.empty()) {
            std::string base = propertyName;
            base = base.substr(0, base.find('['));
            if (store.unknownProperties.count(store.Table().ComponentName(componentId) + "." + base)) return 0;
        }
        return store.Table().PropertyId(propertyName, componentId);
    });
}

const NvbPropertyType* Nvx_GetPropertyTypeFromDBID(long id, int& error) {
    return plat::NoThrow(static_cast<const NvbPropertyType*>(nullptr), [&]() -> const NvbPropertyType* {
        // Set before Enter, so that a call made to fail reports an error as well.
        error = 1;
        if (!Enter(Call::GetPropertyTypeFromDBID, id, 0)) return nullptr;
        MarkOutputs(Call::GetPropertyTypeFromDBID, 2u);
        const NvbPropertyType* type = TheStore().Table().TypeOf(id);
        if (type) error = 0;
        return type;
    });
}

// --- Reads ---

int Nvx_SetDataInteger(long id, long& value, long defaultValue, int mode, int objectIndex, int a5, int a6) {
    return plat::NoThrow(0, [&] {
        // The result goes out through value, which keeps its old content when 0 is answered. The
        // default is recorded but not applied, so the caller must supply it.
        if (!Enter(Call::SetDataInteger, id, 0, defaultValue, mode, objectIndex, a5, a6)) return 0;
        MarkOutputs(Call::SetDataInteger, 2u);
        const Value* v = Read(id, objectIndex);
        if (!v || (v->kind != kNvbInteger && v->kind != kNvbFloat)) return 0;
        // Rounded within long's range: beyond it the conversion is undefined.
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        // The largest long, 2^63 - 1, has no exact double, so the test is against 2^63 itself.
        // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and a value that is no number
        // becomes 0.
        value = v->kind == kNvbInteger      ? v->integer
                : std::isnan(v->real)       ? 0
                : v->real >= kLimit         ? std::numeric_limits<long>::max()
                : v->real <= -kLimit        ? std::numeric_limits<long>::min()
                                            : std::lround(v->real);
        return 1;
    });
}

int Nvx_SetDataFloat(long id, float& value, float defaultValue, int mode, int objectIndex, int a5, int a6) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::SetDataFloat, id, 0, defaultValue, mode, objectIndex, a5, a6)) return 0;
        MarkOutputs(Call::SetDataFloat, 2u);
        const norvik::Store& store = *norvik::g_module.store;
        const NvbPropertyType* type = store.Table().TypeOf(id);
        if (!type) return 0;
        const int object = store.Resolve(type->m_lComponentID, objectIndex);
        // Read into a local first, so that value is written on success alone.
        double number = 0.0;
        if (object < 0 || !store.FindNumber(id, object, number)) return 0;
        value = static_cast<float>(number);
        return 1;
    });
}

int Nvx_SetDataString(long id, std::string& value, int flag, int a3, int mode, int objectIndex, int a6, int a7, int a8,
                      int a9) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::SetDataString, id, 0, flag, a3, mode, objectIndex, a6, a7, a8, a9)) return 0;
        MarkOutputs(Call::SetDataString, 2u);
        const Value* v = Read(id, objectIndex);
        if (!v || v->kind == kNvbObject) return 0;
        // Text and named values give their text as it stands; other numbers are printed with six
        // significant digits, 1234567 becoming 1.23457e+06. Objects were refused above, having no
        // text form here.
        if (v->kind == kNvbText || v->named) {
            value = v->text;
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%g", v->real);
            value = text;
        }
        return 1;
    });
}

int Nvx_SetDataObject(long id, NvbObject*& object, int mode, int objectIndex, int a4, int a5) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::SetDataObject, id, 0, mode, objectIndex, a4, a5)) return 0;
        MarkOutputs(Call::SetDataObject, 2u);
        const Value* v = Read(id, objectIndex);
        // A value of another kind is a failure, and object then keeps what the caller had in it.
        if (!v || v->kind != kNvbObject) return 0;
        object = v->object;
        return 1;
    });
}

int Nvx_SetDataFloatArray(long id, float* values, int count, int a3, int a4, int objectIndex, int a6, int a7) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::SetDataFloatArray, id, 0, count, a3, a4, objectIndex, a6, a7) || !values || count < 1)
            return 0;
        MarkOutputs(Call::SetDataFloatArray, 2u);
        const auto& table = TheStore().Table();
        const NvbPropertyType* type = table.TypeOf(id);
        // The elements of a property have consecutive ids, so it is enough that the last one
        // belongs to the same type as the first. With id 200 and count 3 that is id 202; a count
        // running into the next property is refused.
        if (!type || table.TypeOf(id + count - 1) != type) return 0;
        // Collected aside and copied at the end, so a missing or non-numeric element in the middle
        // leaves the caller's array as it was.
        std::vector<float> read(count);
        for (int i = 0; i < count; ++i) {
            const Value* v = Read(id + i, objectIndex);
            if (!v || (v->kind != kNvbInteger && v->kind != kNvbFloat)) return 0;
            read[i] = static_cast<float>(v->real);
        }
        std::copy(read.begin(), read.end(), values);
        return 1;
    });
}

int Nvx_GetBDDataStatus(long id, int objectIndex, int a2, int a3) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::GetBDDataStatus, id, objectIndex, a2, a3)) return 0;
        const Value* v = Read(id, objectIndex);
        // An absent value gives 0, which looks the same as a stored status of 0. Nvx_GetBDData
        // tells the two apart by its return value.
        return v ? v->status : 0;
    });
}

int Nvx_GetBDData(long id, long& a, long& b, long& c, int objectIndex, int a5, int a6, int a7) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::GetBDData, id, 0, 0, 0, objectIndex, a5, a6, a7)) return 0;
        // Bits 1, 2 and 3 for a, b and c. They are marked even when the value turns out to be
        // absent and the three stay unwritten.
        MarkOutputs(Call::GetBDData, 2u | 4u | 8u);
        const Value* v = Read(id, objectIndex);
        if (!v) return 0;
        a = v->status;
        b = v->markB;
        c = v->markC;
        return 1;
    });
}

// --- Objects ---

int Nvx_GetNumObjects(long componentId, int a1, int a2) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::GetNumObjects, componentId, a1, a2)) return 0;
        return TheStore().NumObjects(componentId);
    });
}

NvbObject* Nvx_GetObject(long componentId, int& error, int objectIndex, int a3, int a4) {
    return plat::NoThrow(static_cast<NvbObject*>(nullptr), [&]() -> NvbObject* {
        // Starts as an error and is cleared only when an object is found, so each early return
        // needs no assignment of its own.
        error = 1;
        if (!Enter(Call::GetObject, componentId, 0, objectIndex, a3, a4)) return nullptr;
        MarkOutputs(Call::GetObject, 2u);
        NvbObject* o = TheStore().Object(componentId, objectIndex);
        if (o) error = 0;
        return o;
    });
}

NvbObject* Nvx_GetObjectByName(long componentId, int& error, const char* name, int a3, int a4) {
    return plat::NoThrow(static_cast<NvbObject*>(nullptr), [&]() -> NvbObject* {
        error = 1;
        if (!Enter(Call::GetObjectByName, componentId, 0, 0, a3, a4) || !name) return nullptr;
        MarkOutputs(Call::GetObjectByName, 2u);
        MarkText(Call::GetObjectByName, 2, name);
        auto& store = TheStore();
        // The name is turned into an index first, and the object is then fetched by it as in
        // Nvx_GetObject.
        const int i = store.FindByName(componentId, name);
        if (i < 0) return nullptr;
        error = 0;
        return store.Object(componentId, i);
    });
}

int Nvx_GetObjectIndex(long componentId, const NvbObject* object, int a2) {
    return plat::NoThrow(-1, [&] {
        // Failure is -1 here because 0 is the index of the first object. The object pointer itself
        // is recorded as 0.
        if (!Enter(Call::GetObjectIndex, componentId, 0, a2)) return -1;
        return TheStore().IndexOf(componentId, object);
    });
}

int Nvx_SetActiveObjectIndex(long componentId, int index, int a2, int a3) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::SetActiveObjectIndex, componentId, index, a2, a3)) return 0;
        // The active ShellWiz object decides which shell the zoning, skylight and pitched-roof
        // calls work on, so it must be set before them.
        return TheStore().SetActive(componentId, index) ? 1 : 0;
    });
}

int Nvx_GetActiveObjectIndex(long componentId, int a1) {
    return plat::NoThrow(-1, [&] {
        if (!Enter(Call::GetActiveObjectIndex, componentId, a1)) return -1;
        return TheStore().Active(componentId);
    });
}

double Nvx_GetNumChildren(long parentComponentId, int parentIndex, int a2, long childComponentId, int a4) {
    return plat::NoThrow(0.0, [&] {
        // The count is answered as a double, so the failure value and the cast below must both be
        // doubles for the lambda to deduce one type.
        if (!Enter(Call::GetNumChildren, parentComponentId, parentIndex, a2, childComponentId, a4)) return 0.0;
        return static_cast<double>(TheStore().NumChildren(parentComponentId, parentIndex, childComponentId));
    });
}

int Nvx_GetChildObjectIndex(long parentComponentId, long childComponentId, int& error, int& flag, int childNumber,
                            int parentIndex, int a6, int a7) {
    return plat::NoThrow(-1, [&] {
        error = 1;
        if (!Enter(Call::GetChildObjectIndex, parentComponentId, childComponentId, 0, 0, childNumber, parentIndex, a6,
                   a7))
            return -1;
        MarkOutputs(Call::GetChildObjectIndex, 4u | 8u);
        const int i = TheStore().ChildIndex(parentComponentId, parentIndex, childComponentId, childNumber);
        // error and flag are cleared together when the child exists; otherwise error stays 1 and
        // flag keeps the caller's value.
        if (i >= 0) {
            error = 0;
            flag = 0;
        }
        return i;
    });
}

// --- Writes ---

int Nvx_SetBDData(long id, int dataKind, const char* text, int a3, int objectIndex, int status, int a6, int a7,
                  int a8) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::SetBDData, id, dataKind, 0, a3, objectIndex, status, a6, a7, a8)) return 0;
        MarkText(Call::SetBDData, 2, text);
        auto& store = TheStore();
        const NvbPropertyType* type = store.Table().TypeOf(id);
        // Both the kind the caller names and the type of the property must be text; other kinds
        // are refused without touching the store.
        if (!type || dataKind != kNvbText || type->m_iType != kNvbText || !text) return 0;
        const int object = store.Resolve(type->m_lComponentID, objectIndex);
        if (object < 0) return 0;
        Value v;
        v.kind = kNvbText;
        v.text = text;
        // The status is stored with the value, so a later Nvx_GetBDDataStatus on the same element
        // answers it.
        v.status = status;
        store.Set(id, object, std::move(v));
        // Built from text, since v has been moved into the store. The index written is the
        // resolved one, so a write to the active object shows which object that was.
        TheModule().writeBacks += ElementName(id) + " " + std::to_string(object) + " " + std::to_string(status) +
                                  " \"" + text + "\"\n";
        return 1;
    });
}

int Nvx_DefaultProperty(long id, int& error, int objectIndex, int a3) {
    return plat::NoThrow(0, [&] {
        error = 1;
        if (!Enter(Call::DefaultProperty, id, 0, objectIndex, a3)) return 0;
        MarkOutputs(Call::DefaultProperty, 2u);
        auto& store = TheStore();
        const NvbPropertyType* type = store.Table().TypeOf(id);
        if (!type) return 0;
        const int object = store.Resolve(type->m_lComponentID, objectIndex);
        if (object < 0) return 0;
        // The stored value is removed and no default is put in its place. The outcome of the
        // removal is not looked at, so an element without a value also counts as a success.
        store.Erase(id, object);
        error = 0;
        TheModule().writeBacks += "DEFAULT " + ElementName(id) + " " + std::to_string(object) + "\n";
        return 1;
    });
}

// --- Geometry ---

int Nvx_PerformZoning(CNvbZonePolygonList& spaces, long idX, long idY, long idFootprint, long idPerimDepth,
                      long idMinSpaceArea, long idZoningPattern, int a7, long idNumFloorVertices, long idFloorVertX,
                      long idFloorVertY, int a11, int a12) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::PerformZoning, 0, idX, idY, idFootprint, idPerimDepth, idMinSpaceArea, idZoningPattern, a7,
                   idNumFloorVertices, idFloorVertX, idFloorVertY, a11, a12))
            return 0;
        MarkOutputs(Call::PerformZoning, 1u);
        // Of all the ids only idX, idY and idPerimDepth reach BuildSpaces, as width, depth and
        // perimeter depth; the rest are recorded for the last-arguments text. New spaces go behind
        // whatever the list already holds.
        return norvik::BuildSpaces(TheStore(), ActiveShell(), {idX, idY, idPerimDepth}, spaces) ? 1 : 0;
    });
}

int Nvx_ShiftSpacePolygons(const CNvbZonePolygonList& spaces, CNvbShiftedPolygonList& shifted) {
    return plat::NoThrow(0, [&] {
        // The first argument is recorded as the number of spaces, as a list has no number of its
        // own.
        if (!Enter(Call::ShiftSpacePolygons, spaces.size(), 0)) return 0;
        MarkOutputs(Call::ShiftSpacePolygons, 2u);
        if (spaces.empty()) return 0;
        norvik::ShiftSpaces(spaces, shifted);
        return 1;
    });
}

int Nvx_GetCustomSkyltFlags() {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::GetCustomSkyltFlags)) return 0;
        const auto* g = ActiveShellGeometry();
        // Without geometry for the active shell the answer is 0, the same as for skylight mode 0.
        return g ? g->skylightMode : 0;
    });
}

int Nvx_PositionSkylights(CNvbSkylightGeometry& geometry, CNvbSkylightPlacement& skylights, long idSkyltZones,
                          long idSkyltCoverage, long idDimensions, int a5, long idDebugSkyPosToLog, long idSkyltOption,
                          int appendMessages, std::string& messages) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::PositionSkylights, 0, 0, idSkyltZones, idSkyltCoverage, idDimensions, a5, idDebugSkyPosToLog,
                   idSkyltOption, appendMessages, 0))
            return 0;
        // Bits 0, 1 and 9 for geometry, skylights and messages.
        MarkOutputs(Call::PositionSkylights, 1u | 2u | 512u);
        const auto* g = ActiveShellGeometry();
        if (!g) return 0;
        // Only standard placement (modes 0 and 2) sizes skylights per space;
        // on roof surfaces the writer reads each skylight's own size.
        const bool perSkylight = g->skylightMode != 0 && g->skylightMode != 2;
        // The zoning comes from the caller's geometry record. A null or empty list there makes
        // PlaceSkylights answer false, and so this call 0.
        return norvik::PlaceSkylights(*g, geometry.m_pShifted, perSkylight, skylights) ? 1 : 0;
    });
}

int Nvx_PositionCustomSkylights(CNvbSkylightPlacement& skylights) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::PositionCustomSkylights, 0)) return 0;
        MarkOutputs(Call::PositionCustomSkylights, 1u);
        const auto* g = ActiveShellGeometry();
        if (!g) return 0;
        // This call gets no zoning from its caller, so the list is built from the store. It may be
        // local because PlaceSkylights copies the numbers it needs out of it.
        CNvbShiftedPolygonList shifted;
        if (!norvik::ShiftedZoning(TheStore(), ActiveShell(), shifted)) return 0;
        return norvik::PlaceSkylights(*g, &shifted, true, skylights) ? 1 : 0;
    });
}

int Nvx_GetPitchedRoof() {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::GetPitchedRoof)) return 0;
        const auto* g = ActiveShellGeometry();
        return g ? g->pitched : 0;
    });
}

double Nvx_CalcVexlAngle(const Roof3DPoint& from, const Roof3DPoint& to) {
    return plat::NoThrow(0.0, [&] {
        if (!Enter(Call::CalcVexlAngle, 0, 0)) return 0.0;
        // The angle is in radians, counter-clockwise from the x axis and between -pi and pi.
        // Height plays no part: from (0,0) to (0,5) gives pi / 2 whatever the z values.
        return std::atan2(to.y - from.y, to.x - from.x);
    });
}

int Nvx_AzimuthToOrientation(double degrees) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::AzimuthToOrientation, std::lround(degrees)) || !std::isfinite(degrees)) return 0;
        // std::fmod keeps the sign of its argument, so -90 stays -90 and needs the full turn added
        // to become 270.
        double d = std::fmod(degrees, 360.0);
        if (d < 0) d += 360.0;
        // The sixteen sectors of 22.5 degrees are centred on their directions, hence the half
        // added before flooring: 90 gives 4. The remainder joins the top half-sector to north, as
        // 350 gives 16 and so 0.
        return static_cast<int>(std::floor(d / 22.5 + 0.5)) % 16;
    });
}

// --- Simulation library ---

CBSLib_Library* Nvx_GetNvbSimLibrary(const char* libraryName) {
    return plat::NoThrow(static_cast<CBSLib_Library*>(nullptr), [&]() -> CBSLib_Library* {
        if (!Enter(Call::GetNvbSimLibrary, 0)) return nullptr;
        MarkText(Call::GetNvbSimLibrary, 0, libraryName);
        // The library remains owned by the store, so the pointer ends with the building.
        return FindLibrary(libraryName);
    });
}

CBSLib_Item* Nvx_GetNvbSimLibraryItem(const char* libraryName, const char* itemName, long propertyId) {
    return plat::NoThrow(static_cast<CBSLib_Item*>(nullptr), [&]() -> CBSLib_Item* {
        if (!Enter(Call::GetNvbSimLibraryItem, 0, 0, propertyId)) return nullptr;
        MarkText(Call::GetNvbSimLibraryItem, 0, libraryName, 1, itemName);
        // The search goes by the two names alone; propertyId is only recorded.
        return FindItem(FindLibrary(libraryName), itemName);
    });
}

int Nvx_NvbSimLibraryItemExists(const char* libraryName, const char* itemName, long propertyId) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::NvbSimLibraryItemExists, 0, 0, propertyId)) return 0;
        MarkText(Call::NvbSimLibraryItemExists, 0, libraryName, 1, itemName);
        return FindItem(FindLibrary(libraryName), itemName) ? 1 : 0;
    });
}

CBSLib_Item* Nvx_GetNvbSimLibraryItemByTypeAndName(const char* libraryType, int a1, const char* name,
                                                   const char* keyword, CBSLib_Library*& library) {
    return plat::NoThrow(static_cast<CBSLib_Item*>(nullptr), [&]() -> CBSLib_Item* {
        if (!Enter(Call::GetNvbSimLibraryItemByTypeAndName, 0, a1, 0, 0, 0)) return nullptr;
        MarkOutputs(Call::GetNvbSimLibraryItemByTypeAndName, 16u);
        MarkText(Call::GetNvbSimLibraryItemByTypeAndName, 0, libraryType, 2, name);
        if (!libraryType || !name || !keyword) return nullptr;
        for (auto& lib : TheStore().libraries) {
            // The name is compared with the value an item has under the keyword, not with the
            // item's own name. A keyword at position 2 of the library's types means the third
            // value of each item.
            if (lib->m_sType != libraryType) continue;
            for (std::size_t t = 0; t < lib->m_Types.size(); ++t) {
                if (lib->m_Types[t]->m_sKeyword != keyword) continue;
                // Items may have fewer values than the library has types, so the position is
                // tested before it is used.
                for (auto* item : lib->m_Items)
                    if (t < item->m_Values.size() && item->m_Values[t]->m_sValue == name) {
                        // Written on a match alone; when nothing is found library keeps the
                        // caller's pointer.
                        library = lib.get();
                        return item;
                    }
            }
        }
        return nullptr;
    });
}

// --- Diagnostics ---

int Nvx_WriteLogFile(const char* text, int a1, int a2, int a3) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::WriteLogFile, 0, a1, a2, a3)) return 0;
        MarkText(Call::WriteLogFile, 0, text);
        // Lines are gathered in memory and no file is written; NorvikStandIn_LogLines hands them
        // out. A null text adds an empty line.
        TheModule().logLines += std::string(text ? text : "") + "\n";
        return 1;
    });
}

int Nvx_WriteProjectFile(const char* path) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::WriteProjectFile, 0) || !path) return 0;
        MarkText(Call::WriteProjectFile, 0, path);
        std::ofstream out(path, std::ios::binary);
        auto& store = TheStore();
        const auto& table = store.Table();
        // Component ids start at 1, as 0 is the answer for an unknown component. The file lists
        // the names of the objects, not their values.
        for (long c = 1; c <= table.NumComponents(); ++c)
            for (int i = 0; i < store.NumObjects(c); ++i)
                out << "OBJECT " << table.ComponentName(c) << " \"" << store.Object(c, i)->m_sName << "\"\n";
        // A path that cannot be opened puts the stream in a failed state, the writes then do
        // nothing, and 0 is answered here.
        return out ? 1 : 0;
    });
}

int DumpNvb_SkylightData(const char* path) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::DumpSkylightData, 0) || !path) return 0;
        MarkText(Call::DumpSkylightData, 0, path);
        std::ofstream out(path, std::ios::binary);
        // Without geometry for the active shell the file is created empty, and the call still
        // succeeds.
        if (const auto* g = ActiveShellGeometry()) {
            out << "SKYLIGHTS " << g->skylightMode << " " << g->pitched << "\n";
            for (const auto& s : g->skylights)
                out << "SKYLIGHT " << s.space << " " << s.x << " " << s.y << " " << s.width << " " << s.length << " "
                    << s.skyltWiz << " " << s.skyTypWiz << " " << s.roofSurface << "\n";
        }
        return out ? 1 : 0;
    });
}

// --- Roof members ---

int CRoofZone::PopulateFromNorvik(int objectIndex, std::string& messages, double& roofTotal) {
    return plat::NoThrow(0, [&] {
        if (!Enter(Call::PopulateFromNorvik, objectIndex, 0, 0)) return 0;
        MarkOutputs(Call::PopulateFromNorvik, 2u | 4u);
        auto& roofs = TheStore().roofs;
        // The index is looked up as given, without being resolved, so -1 does not stand for the
        // active object here.
        auto it = roofs.find(objectIndex);
        if (it == roofs.end()) return 0;
        norvik::BuildRoof(it->second, *this);
        // Added and not assigned, so a caller can pass the same total for one zone after another;
        // it must set the total to 0 before the first.
        roofTotal += GetPolyArea();
        return 1;
    });
}

// --- Stand-in control ---

extern "C" {

TRESK_EXPORT int NorvikStandIn_Load(const char* fixturePath) {
    return plat::NoThrow(0, [&] {
        auto& m = TheModule();
        // Cleared before loading, so that after a success the error text is empty and not that of
        // an earlier attempt.
        m.lastError.clear();
        auto store = norvik::LoadFixtureFile(norvik::PropertyTable::Standard(), fixturePath ? fixturePath : "",
                                             m.lastError);
        if (!store) return 0;
        // The new store is complete before it replaces the old one, so a failed load leaves the
        // held building, its failures and its records as they were.
        m.Replace(std::move(store));
        return 1;
    });
}

TRESK_EXPORT int NorvikStandIn_LoadText(const char* text, const char* name) {
    return plat::NoThrow(0, [&] {
        auto& m = TheModule();
        m.lastError.clear();
        // The name serves in error messages and to place included files, so a text that includes
        // others needs one that leads to their folder.
        auto store = norvik::LoadFixtureText(norvik::PropertyTable::Standard(), text ? text : "",
                                             name ? name : "fixture", m.lastError);
        if (!store) return 0;
        m.Replace(std::move(store));
        return 1;
    });
}

TRESK_EXPORT void NorvikStandIn_Clear() {
    // Replace also drops the forced failures and the records, so the module is then as empty as
    // after a start. Exceptions are stopped here because the callers use C linkage.
    try {
        TheModule().Replace(std::make_unique<norvik::Store>(norvik::PropertyTable::Standard()));
    } catch (...) {
    }
}

TRESK_EXPORT const char* NorvikStandIn_LastError() { return TheModule().lastError.c_str(); }
// Points straight into the module's string, which later writes extend, so a caller must copy the
// text before making further calls.
TRESK_EXPORT const char* NorvikStandIn_WriteBacks() { return TheModule().writeBacks.c_str(); }
TRESK_EXPORT const char* NorvikStandIn_LogLines() { return TheModule().logLines.c_str(); }

TRESK_EXPORT int NorvikStandIn_CallCount(const char* call) {
    return plat::NoThrow(-1, [&] {
        const int c = norvik::CallByName(call ? call : "");
        // An unknown name gives -1, which sets it apart from a known call that has not been made.
        return c < 0 ? -1 : TheModule().count[c];
    });
}

TRESK_EXPORT const char* NorvikStandIn_LastArguments(const char* call) {
    return plat::NoThrow(static_cast<const char*>(""), [&] {
        const int c = norvik::CallByName(call ? call : "");
        // Without this test a known call not made since the last reset would answer "()", as if it
        // had been made without arguments.
        if (c < 0 || TheModule().count[c] == 0) return Hand("");
        return Hand(TheModule().last[c].Format());
    });
}

TRESK_EXPORT int NorvikStandIn_SetFail(const char* call, int fail) {
    return plat::NoThrow(0, [&] {
        const int c = norvik::CallByName(call ? call : "");
        if (c < 0) return 0;
        // Holds until it is changed here or a building is loaded or cleared. The call goes on
        // being counted, as Enter looks at this flag last.
        TheModule().fail[c] = fail != 0;
        return 1;
    });
}

// The building, the forced failures and the last error text are kept; counts, arguments,
// write-backs and log lines start again.
TRESK_EXPORT void NorvikStandIn_ResetRecords() { TheModule().ResetRecords(); }

}  // extern "C"
