#pragma once
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

#include "outside/interfaces/NorvikRecords.h"

namespace norvik {

// The components and properties the database knows: name, component, kind
// and number of elements, with their ids. Element k of a property has the
// property's id + k.
class PropertyTable {
public:
    // The table generated into table/PropertyTable.txt, built into the library.
    static const PropertyTable& Standard();

    // Reads a table in the generated file's layout; false with the line named.
    bool Parse(std::string_view text, std::string& error);

    int NumComponents() const { return static_cast<int>(m_Components.size()); }
    int NumProperties() const { return static_cast<int>(m_Properties.size()); }
    const std::string& ComponentName(long componentId) const;
    // 0 for a name not held.
    long ComponentId(std::string_view name) const;
    // The id of a property of a component; "Prop[k]" gives element k's id.
    // 0 for a name not held or an element past the property's count.
    long PropertyId(std::string_view name, long componentId) const;
    // The property an id or element id belongs to; null when none.
    const NvbPropertyType* TypeOf(long id) const {
        const long off = id - m_FirstId;
        if (off < 0 || off >= static_cast<long>(m_ById.size())) return nullptr;
        const int i = m_ById[off];
        return i < 0 ? nullptr : &m_Properties[i];
    }
    // The properties of one component, in table order.
    std::vector<const NvbPropertyType*> PropertiesOf(long componentId) const;

private:
    // Finds by std::string_view without building a key string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    std::vector<std::string> m_Components;  // by component id - 1
    std::vector<NvbPropertyType> m_Properties;
    NameMap m_ComponentIds;
    std::vector<NameMap> m_PropertyIndex;  // by component id - 1: name -> property index
    long m_FirstId = 0;
    std::vector<int> m_ById;  // id - m_FirstId -> property index, -1 between
};

}  // namespace norvik
