/*
 * Keeps a building's objects and property values in memory and finds them by index, name, parent
 * or id. Objects are appended per component, and parents, the active object and the value keys all
 * refer to them by index. Lookups that take -1 for the active object go through Resolve, while Set
 * and Erase need an index already resolved. Set, Erase and Grow maintain the probe table that Find
 * and FindNumber read.
 */
#include "outside/norvik/Store.h"

namespace norvik {

int Store::AddObject(long componentId, const std::string& name, long parentComponentId, int parentIndex) {
    // An unknown component throws std::out_of_range here, where the lookups below answer -1, 0 or
    // null.
    auto& c = m_Components.at(componentId - 1);
    ObjectEntry e;
    e.object = std::make_unique<NvbObject>();
    e.object->m_sName = name;
    e.object->m_lComponentID = componentId;
    // The parent index is stored as given. NumChildren and ChildIndex compare it with a resolved
    // one, so a child added under -1 is found under no parent.
    e.parentComponent = parentComponentId;
    e.parentIndex = parentIndex;
    c.objects.push_back(std::move(e));
    if (c.active < 0) c.active = 0;
    return static_cast<int>(c.objects.size()) - 1;
}

NvbObject* Store::Object(long componentId, int index) const {
    const int i = Resolve(componentId, index);
    return i < 0 ? nullptr : m_Components[componentId - 1].objects[i].object.get();
}

bool Store::SetActive(long componentId, int index) {
    if (!ValidComponent(componentId) || index < 0 || index >= NumObjects(componentId)) return false;
    m_Components[componentId - 1].active = index;
    return true;
}

int Store::IndexOf(long componentId, const NvbObject* object) const {
    if (!ValidComponent(componentId) || !object) return -1;
    const auto& objects = m_Components[componentId - 1].objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].object.get() == object) return static_cast<int>(i);
    return -1;
}

int Store::FindByName(long componentId, const std::string& name) const {
    if (!ValidComponent(componentId)) return -1;
    const auto& objects = m_Components[componentId - 1].objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].object->m_sName == name) return static_cast<int>(i);
    return -1;
}

int Store::NumChildren(long parentComponentId, int parentIndex, long childComponentId) const {
    const int parent = Resolve(parentComponentId, parentIndex);
    if (parent < 0 || !ValidComponent(childComponentId)) return 0;
    int n = 0;
    for (const auto& e : m_Components[childComponentId - 1].objects)
        if (e.parentComponent == parentComponentId && e.parentIndex == parent) ++n;
    return n;
}

int Store::ChildIndex(long parentComponentId, int parentIndex, long childComponentId, int number) const {
    const int parent = Resolve(parentComponentId, parentIndex);
    if (parent < 0 || !ValidComponent(childComponentId) || number < 1) return -1;
    const auto& objects = m_Components[childComponentId - 1].objects;
    // number drops only on a match: with children at 0, 2 and 5, number 2 becomes 1 at index 0 and
    // 0 at index 2, so the answer is 2.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].parentComponent == parentComponentId && objects[i].parentIndex == parent && --number == 0)
            return static_cast<int>(i);
    return -1;
}

void Store::Set(long id, int objectIndex, Value v) {
    // Growing first keeps an empty slot in the table, without which a probe for an absent key
    // would never end. 1024 slots take 512 keys.
    if (2 * (m_Used + 1) > m_Slots.size()) Grow();
    const std::uint64_t key = Key(id, objectIndex);
    std::size_t i = Hash(key);
    while (m_Slots[i].key != key && m_Slots[i].key != kEmpty) i = (i + 1) & m_Mask;
    Slot& s = m_Slots[i];
    if (s.key == kEmpty) ++m_Used;
    s.key = key;
    s.numeric = v.kind == kNvbInteger || v.kind == kNvbFloat;
    // FindNumber reads this copy and not m_Values, so an integer must carry its number in v.real
    // as well.
    s.number = v.real;
    // True for a new key and for an erased one. Adding to m_Values may move it, which ends
    // pointers got from Find or Mutable.
    if (s.value < 0) {
        s.value = static_cast<int>(m_Values.size());
        m_Values.push_back(std::move(v));
    } else {
        m_Values[s.value] = std::move(v);
    }
}

bool Store::Erase(long id, int objectIndex) {
    if (m_Slots.empty()) return false;
    const std::uint64_t key = Key(id, objectIndex);
    for (std::size_t i = Hash(key);; i = (i + 1) & m_Mask) {
        Slot& s = m_Slots[i];
        if (s.key == key) {
            const bool held = s.value >= 0;
            s.value = -1;  // the slot stays, so that probes pass it
            return held;
        }
        if (s.key == kEmpty) return false;
    }
}

void Store::Grow() {
    std::vector<Slot> old = std::move(m_Slots);
    m_Slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{kEmpty, -1, 0, 0.0});
    // The size stays a power of two, so size - 1 masks a hash to a valid slot. Hash uses the mask,
    // so it must be set before the loop.
    m_Mask = m_Slots.size() - 1;
    for (const Slot& s : old) {
        // Erased keys move along too, which keeps m_Used right without a recount.
        if (s.key == kEmpty) continue;
        std::size_t i = Hash(s.key);
        while (m_Slots[i].key != kEmpty) i = (i + 1) & m_Mask;
        m_Slots[i] = s;
    }
}

}  // namespace norvik
