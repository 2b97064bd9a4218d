#pragma once
// The dispatch behind the lifecycle: activation, start queue, per-frame phases, delayed
// invocations and the destroy queue. Used by the object model and the frame loop.

#include <cstdint>
#include <string_view>

namespace engine {

class Component;
class GameObject;
class Scene;

class Lifecycle {
  public:
    // Object activation changed (or its parent's): deliver Awake/OnEnable/OnDisable below it.
    static void RefreshActive(GameObject& object);
    // A component was added to an object; awakens it unless its scene is being built.
    static void ComponentAdded(Component& component);
    static void EnabledChanged(Component& component);
    // Awake and OnEnable for a freshly built or copied hierarchy, in scene order.
    static void Awaken(GameObject& root);
    static void AwakenScene(Scene& scene);
    // Delivers OnDisable/OnDestroy below the object without freeing it (scene unload, destroy).
    static void Teardown(GameObject& object);
    static void TeardownComponent(Component& component);

    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunInvocations();
    static void RunDestroyQueue();
    static void MarkOrderDirty();

    static void QueueDestroy(GameObject& object, double delay);
    static void QueueDestroy(Component& component, double delay);

    static void Invoke(Component& component, std::string_view operation, double delay, double rate);
    static void CancelInvoke(const Component& component, std::string_view operation);
    static void CancelInvokeAll(const Component& component);
    static bool IsInvoking(const Component& component, std::string_view operation);

    static void Reset();

  private:
    static void Activate(Component& component);
    static void Deactivate(Component& component, bool stopRoutines);
    static void DestroyObjectNow(GameObject& object);
};

}  // namespace engine
