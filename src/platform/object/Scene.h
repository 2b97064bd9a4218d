#pragma once
// Scenes: registered by name, built by builder functions, loaded replacing all or additively,
// synchronously (applied at the end of the frame) or asynchronously spread over frames with
// progress, a done flag and completion callbacks. One scene is the active scene; new objects go
// to the scene being built, else to the active one. Objects marked to survive scene loads live in
// the persistent scene, which is never unloaded by a scene load.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class SceneManager;

class Scene {
  public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    bool isBuilding() const { return building_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Seconds of game time since this scene finished loading.
    double timeSinceLoad() const;

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Lifecycle;
    friend GameObject* CloneHierarchy(const GameObject&, Scene*);
    friend void DontDestroyOnLoad(GameObject*);

    void Own(std::unique_ptr<GameObject> object, bool asRoot);
    std::unique_ptr<GameObject> Disown(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    bool loaded_ = false;
    bool persistent_ = false;
    bool building_ = false;  // lifecycle calls wait until the build is finished
    double loadedAt_ = 0.0;
};

// What a scene builder gets: the scene to fill, and a way to spread the rest of the work over
// later frames of an asynchronous load (a synchronous load runs every step at once).
class SceneBuild {
  public:
    Scene& scene;
    void Then(std::function<void()> step) { steps.push_back(std::move(step)); }

    explicit SceneBuild(Scene& s) : scene(s) {}
    std::vector<std::function<void()>> steps;
};

class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    // The load holds at 0.9 until this is true, then finishes.
    bool allowSceneActivation = true;
    // Called once when the operation is done; added after it is done, it runs at once.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

  private:
    friend class SceneManager;
    void Complete();

    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
  public:
    using Builder = std::function<void(SceneBuild&)>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Forgets every registered builder, so a test starts from no scenes at all; Reset keeps them.
    static void ForgetRegistered();

    // Applied at the end of the current frame (pending scene operations). False for a name that
    // was never registered (logged).
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Spread over the coming frames; null for an unregistered name (logged).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Builds and loads at once, outside the frame loop (start-up and tests).
    static Scene* LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty loaded scene, made active when no other scene is.
    static Scene* CreateScene(std::string name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();  // loaded scenes, the persistent one included
    static Scene* GetSceneAt(int index);
    static Scene* PersistentScene();
    static Scene* SceneBeingBuilt();
    static bool HasPendingOperations();

    // Depth-first over the objects of every loaded scene; `visit` returns false to stop.
    static void VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);

    // Frame loop: advances the pending loads and unloads.
    static void ProcessPending();
    // Destroys every scene, the persistent one included, and forgets pending operations (tests).
    static void Reset();

    struct PendingOp;  // internal

  private:
    static void UnloadNow(Scene* scene);
    static void RunSteps(PendingOp& p, bool all);
    static void Begin(PendingOp& p);
    static Scene* Finish(PendingOp& p);
};

}  // namespace engine
