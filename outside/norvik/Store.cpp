#include "outside/norvik/Store.h"

namespace norvik {

int Store::AddObject(long componentId, const std::string& name, long parentComponentId, int parentIndex) {
    auto& c = m_Components.at(componentId - 1);
    ObjectEntry e;
    e.object = std::make_unique<NvbObject>();
    e.object->m_sName = name;
    e.object->m_lComponentID = componentId;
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
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].parentComponent == parentComponentId && objects[i].parentIndex == parent && --number == 0)
            return static_cast<int>(i);
    return -1;
}

}  // namespace norvik
