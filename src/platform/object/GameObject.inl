#pragma once
// Template members of GameObject and the object-model free functions.

#include <utility>

#include "platform/object/Scene.h"
#include "platform/object/Transform.h"

namespace engine {

template <class T>
Component::TypeInfo GameObject::TypeInfoOf() {
    Component::TypeInfo info;
    // A type takes part in a per-frame phase only when it (or a base below Component) declares it.
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) info.updateFlags |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        info.updateFlags |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        info.updateFlags |= kFixedUpdate;
    if constexpr (requires { T::RegisterOperations(std::declval<OperationTable&>()); }) {
        static const OperationTable table = [] {
            OperationTable t;
            T::RegisterOperations(t);
            return t;
        }();
        info.operations = &table;
    }
    if constexpr (std::is_copy_constructible_v<T>) {
        info.clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return info;
}

template <class F>
bool GameObject::VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(const_cast<GameObject&>(*this))) return false;
    for (Transform* child : transform_->children()) {
        if (!child->gameObject()->VisitSubtree(includeInactive, visit)) return false;
    }
    return true;
}

// Index of `component` in the depth-first list of components of `root`'s hierarchy, -1 if absent.
int ComponentIndexInHierarchy(const GameObject& root, const Component& component);
Component* ComponentAtIndexInHierarchy(const GameObject& root, int index);

template <class T>
T* Instantiate(const T& component, Vec3 position, Quat rotation, Transform* parent) {
    const GameObject* source = component.gameObject();
    const GameObject* sourceRoot = source;
    // Copy from the object that owns the component, as in a template of one object.
    int index = ComponentIndexInHierarchy(*sourceRoot, component);
    GameObject* copy = Instantiate(*sourceRoot, position, rotation, parent);
    return copy ? dynamic_cast<T*>(ComponentAtIndexInHierarchy(*copy, index)) : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    SceneManager::VisitLoadedObjects(includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    SceneManager::VisitLoadedObjects(includeInactive, [&](GameObject& go) {
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
void SetActiveIfAlive(const Ref<T>& ref, bool active) {
    T* object = ref.get();
    if (!object) return;
    if constexpr (std::is_base_of_v<GameObject, T>)
        object->SetActive(active);
    else
        object->gameObject()->SetActive(active);
}

}  // namespace engine
