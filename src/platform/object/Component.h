#pragma once
// The base of every component. A component belongs to one GameObject. Its lifecycle, written once:
//
//   Awake      when its object is instantiated or its scene is built (for an inactive object, at
//              its first activation); every Awake of a scene build runs before any Start
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first update, in the first frame it is enabled
//   per frame  FixedUpdate (per fixed step) -> Update -> LateUpdate, only for components that
//              override them: per-frame work is opt-in and costs nothing otherwise
//   OnDisable  when it is disabled, its object deactivated or its scene unloaded
//   OnDestroy  last, when it or its object is destroyed (at the end of the frame)
//
// Within a phase objects run in scene order (hierarchy, depth first) and components in the order
// they were added. Components are copyable: copies of templates copy their fields, and Refs that
// point into the template are redirected to the copy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Message.h"
#include "platform/object/Object.h"
#include "platform/object/Operations.h"
#include "platform/time/Routine.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

enum UpdateFlags : uint8_t {
    kNoUpdate = 0,
    kUpdate = 1,
    kLateUpdate = 2,
    kFixedUpdate = 4,
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Named operations (see Operations.h). Returns true when this component answered the name.
    bool CallOperation(std::string_view operation, const MessageArg& arg = {});
    bool HasOperation(std::string_view operation) const;
    // Messages to this component's object (all its components).
    void SendMessage(std::string_view operation, const MessageArg& arg = {}) const;
    void BroadcastMessage(std::string_view operation, const MessageArg& arg = {}) const;

    // Delayed invocation of one of this component's named operations, in game time.
    void Invoke(std::string_view operation, double delay);
    void InvokeRepeating(std::string_view operation, double delay, double rate);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Filled in by GameObject::AddComponent<T>.
    struct TypeInfo {
        uint8_t updateFlags = kNoUpdate;
        const OperationTable* operations = nullptr;
        std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    };
    const TypeInfo& typeInfo() const { return type_; }

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend GameObject* CloneHierarchy(const GameObject&, Scene*);

    GameObject* owner_ = nullptr;
    TypeInfo type_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and no OnDisable since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
