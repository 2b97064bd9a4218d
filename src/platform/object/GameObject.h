#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. The scene owns its
// objects; the hierarchy lives in the transforms.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0 .. 31, see Layers.h

    // A new object at the root of `scene` (default: the scene being built, else the active scene).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    // A new object as a child of `parent` (local placement at the origin).
    static GameObject* Create(std::string name, Transform* parent);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view value) const { return tag == value; }
    bool destroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->type_ = TypeInfoOf<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its parents up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that answers it. An inactive
    // object takes no messages. Nobody answering is not an error.
    void SendMessage(std::string_view operation, const MessageArg& arg = {});
    // The same for this object and all its active descendants.
    void BroadcastMessage(std::string_view operation, const MessageArg& arg = {});
    // The same for this object and its parents.
    void SendMessageUpwards(std::string_view operation, const MessageArg& arg = {});

    // Look-ups across every loaded scene (active objects only).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    // "Root/Child/Grandchild": a root object of any loaded scene, then children by name; finds
    // inactive objects too. The first root of that name that has the whole path wins.
    static GameObject* FindPath(std::string_view path);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Walks this object and its descendants depth first; `visit` returns false to stop.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const;

  private:
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    friend GameObject* CloneHierarchy(const GameObject&, Scene*);
    friend void DontDestroyOnLoad(GameObject*);

    explicit GameObject(std::string name);
    struct CopyTag {};
    GameObject(const GameObject& original, CopyTag);  // takes the reserved slot of a template copy
    template <class T>
    static Component::TypeInfo TypeInfoOf();
    void Attach(std::unique_ptr<Component> component);
    // Deletes a component whose teardown has run.
    void EraseComponent(const Component* component) {
        std::erase_if(components_,
                      [component](const std::unique_ptr<Component>& p) { return p.get() == component; });
    }
    GameObject* ParentObject() const;
    std::vector<GameObject*> ChildObjects() const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
};

// Copies of template objects: the whole hierarchy with all components and their fields, placed
// in the active scene (or under `parent`). Awake and OnEnable run at once for an active copy.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// The copy's component that corresponds to `component` on the template.
template <class T>
T* Instantiate(const T& component, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Marks for destruction at the end of this frame, or after `delay` seconds of game time.
void Destroy(GameObject* object, double delay = 0.0);
void Destroy(Component* component, double delay = 0.0);
// Moves the object (its root) to the persistent scene that survives every scene load.
void DontDestroyOnLoad(GameObject* object);

// Shows or hides the object `ref` holds (for a component: its game object), if it is still alive;
// a dead or empty reference is left alone.
template <class T>
void SetActiveIfAlive(const Ref<T>& ref, bool active);

// The first (all) components of a type on active objects of the loaded scenes, in scene order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "platform/object/GameObject.inl"
