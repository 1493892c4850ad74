#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "outside/interfaces/NorvikRecords.h"
#include "outside/norvik/PropertyTable.h"

namespace norvik {

// One value of one element of one object.
struct Value {
    int kind = 0;  // NvbDataKind
    long integer = 0;
    double real = 0.0;
    std::string text;    // a text, or the name a number carries
    bool named = false;  // a number carrying a name
    NvbObject* object = nullptr;
    int status = 1;  // 7: entered by the user
    long markB = 0;  // what Nvx_GetBDData answers beside the status
    long markC = -1;
};

// A space polygon as a fixture gives it (POLYGON), or one that rectangular
// zoning generates: its corner points counter-clockwise.
struct SpaceSpec {
    int column = -1;
    int perimeter = 0;
    std::vector<std::pair<double, double>> points;
    // A multi-level space (ML): its two flags and its own heights.
    int multiLevel = 0, multiLevelBase = 0;
    double spaceHeight = 0.0, plenumHeight = 0.0;
    int supplyPlenum = 0, returnPlenum = 0;  // the space's plenum flags
};

struct SkylightSpec {
    int space = 1;                                       // space number from 1
    double x = 0.0, y = 0.0, width = 0.0, length = 0.0;  // centre and size
    int skyltWiz = 0;
    int skyTypWiz = 0;
    int roofSurface = 0;
};

// The geometry of one ShellWiz object.
struct ShellGeometry {
    bool rect = false;  // ZONING RECT: footprint width x depth, perimeter depth
    double width = 0.0, depth = 0.0, perimDepth = 0.0;
    std::vector<SpaceSpec> polygons;  // POLYGON lines, the first the footprint
    int skylightMode = 0;
    int pitched = 0;
    std::vector<SkylightSpec> skylights;
};

// The roof of one RoofZone object: a gable roof over a rectangle, the ridge
// along x.
struct RoofSpec {
    double x = 0.0, y = 0.0, width = 0.0, depth = 0.0, eave = 0.0, peak = 0.0;
};

// The building the database holds: objects per component (one active),
// children, values keyed by (id + element, object), geometry and libraries.
class Store {
public:
    explicit Store(const PropertyTable& table) : m_Table(&table), m_Components(table.NumComponents()) {}

    const PropertyTable& Table() const { return *m_Table; }

    // Appends an object of a component; its index.
    int AddObject(long componentId, const std::string& name, long parentComponentId, int parentIndex);
    int NumObjects(long componentId) const {
        return ValidComponent(componentId) ? static_cast<int>(m_Components[componentId - 1].objects.size()) : 0;
    }
    // The object at an index, -1 the active one; null when none.
    NvbObject* Object(long componentId, int index) const;
    // -1 becomes the active index; -1 when the component has no such object.
    int Resolve(long componentId, int index) const {
        if (!ValidComponent(componentId)) return -1;
        const auto& c = m_Components[componentId - 1];
        if (index == -1) index = c.active;
        return index >= 0 && index < static_cast<int>(c.objects.size()) ? index : -1;
    }
    int Active(long componentId) const {
        return ValidComponent(componentId) ? m_Components[componentId - 1].active : -1;
    }
    bool SetActive(long componentId, int index);
    int IndexOf(long componentId, const NvbObject* object) const;
    int FindByName(long componentId, const std::string& name) const;
    int NumChildren(long parentComponentId, int parentIndex, long childComponentId) const;
    // The index of child number (from 1); -1 when none.
    int ChildIndex(long parentComponentId, int parentIndex, long childComponentId, int number) const;

    // The value of an id for an object index already resolved; null when absent.
    const Value* Find(long id, int objectIndex) const {
        if (m_Slots.empty()) return nullptr;
        const std::uint64_t key = Key(id, objectIndex);
        for (std::size_t i = Hash(key);; i = (i + 1) & m_Mask) {
            const Slot& s = m_Slots[i];
            if (s.key == key) return s.value < 0 ? nullptr : &m_Values[s.value];
            if (s.key == kEmpty) return nullptr;
        }
    }
    // A number of an id for an object index already resolved: false when
    // absent or not a number. It reads the probe table alone.
    bool FindNumber(long id, int objectIndex, double& number) const {
        if (m_Slots.empty()) return false;
        const std::uint64_t key = Key(id, objectIndex);
        for (std::size_t i = Hash(key);; i = (i + 1) & m_Mask) {
            const Slot& s = m_Slots[i];
            if (s.key == key) {
                number = s.number;
                return s.value >= 0 && s.numeric;
            }
            if (s.key == kEmpty) return false;
        }
    }
    void Set(long id, int objectIndex, Value v);
    // Changes a value held; null when absent.
    Value* Mutable(long id, int objectIndex) { return const_cast<Value*>(Find(id, objectIndex)); }
    bool Erase(long id, int objectIndex);

    static std::uint64_t Key(long id, int objectIndex) {
        return (static_cast<std::uint64_t>(id) << 32) | static_cast<std::uint32_t>(objectIndex);
    }

    std::map<int, ShellGeometry> shells;  // by ShellWiz object index
    std::map<int, RoofSpec> roofs;        // by RoofZone object index
    std::vector<std::unique_ptr<CBSLib_Library>> libraries;
    std::set<std::string> unknownComponents;
    std::set<std::string> unknownProperties;  // "Component.Property"
    std::set<std::string> failCalls;

private:
    bool ValidComponent(long id) const { return id >= 1 && id <= static_cast<long>(m_Components.size()); }

    struct ObjectEntry {
        std::unique_ptr<NvbObject> object;
        long parentComponent = 0;
        int parentIndex = -1;
    };
    struct Component {
        std::vector<ObjectEntry> objects;
        int active = -1;
    };

    // Values live in one vector, found through an open-addressing table of
    // keys (linear probing, at most half full): a read is one probe or two.
    struct Slot {
        std::uint64_t key;
        int value;    // position in m_Values; -1 once erased
        int numeric;  // the value is an int or a float, which number holds
        double number;
    };
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::size_t Hash(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & m_Mask;
    }
    void Grow();

    const PropertyTable* m_Table;
    std::vector<Component> m_Components;
    std::vector<Slot> m_Slots;
    std::size_t m_Mask = 0;
    std::size_t m_Used = 0;
    std::vector<Value> m_Values;
};

}  // namespace norvik
