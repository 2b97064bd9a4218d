/*
 * Owns the loaded scenes and carries out the queue of loads and unloads. A load goes through
 * Begin, which runs the builder, RunSteps, which runs the deferred work, and Finish, which unloads
 * the old scenes for a Single load, publishes the new one and awakens it. ProcessPending drives
 * queued operations through these stages, in one call for synchronous loads and over several for
 * asynchronous ones, while LoadSceneNow runs them directly. The scene list, the active, persistent
 * and building pointers and the queue live in one static Manager.
 */
#include "platform/object/Scene.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // The root list holds bare pointers into objects_, so it is emptied before the objects die.
    roots_.clear();
    // Children before parents, so that no object outlives the parent that lists it.
    while (!objects_.empty()) objects_.pop_back();
}

double Scene::timeSinceLoad() const {
    return Time::time() - loadedAt_;
}

void Scene::Own(std::unique_ptr<GameObject> object, bool asRoot) {
    if (asRoot) roots_.push_back(object.get());
    objects_.push_back(std::move(object));
}

// Hands ownership to the caller and drops the object from the root list. The result is null when
// this scene does not own the object.
std::unique_ptr<GameObject> Scene::Disown(GameObject* object) {
    RemoveRoot(object);
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [object](const std::unique_ptr<GameObject>& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::RemoveRoot(GameObject* object) {
    std::erase(roots_, object);
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    progress_ = 1.0f;
    done_ = true;
    // The list is moved out before the calls. A callback that calls OnCompleted again finds done_
    // set and runs the new one at once, so the vector being walked never grows.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb(*this);
}

// One queued load or unload and how far it has come. The scene under construction belongs to the
// operation until Finish moves it into the loaded list.
struct SceneManager::PendingOp {
    bool unload = false;
    bool async = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuild> build;
    size_t nextStep = 0;
    bool begun = false;
    bool built = false;  // every step has run; the swap happens in a later frame
};

namespace {

struct Manager {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    Scene* building = nullptr;
    // A deque keeps references to its elements valid when others are pushed at the back.
    // ProcessPending relies on this: it holds the front operation by reference while builders and
    // steps run, and these may queue further loads.
    std::deque<SceneManager::PendingOp> pending;
};

Manager& M() {
    static Manager manager;
    return manager;
}

}  // namespace

void SceneManager::UnloadNow(Scene* scene) {
    Manager& m = M();
    // A copy, because code run during teardown may change the scene's root list.
    const auto roots = scene->GetRootGameObjects();
    for (GameObject* go : roots) Lifecycle::Teardown(*go);
    auto it = std::find_if(m.scenes.begin(), m.scenes.end(),
                           [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (it == m.scenes.end()) return;
    // Taken out of the list before it is destroyed, so a lookup by name or index made while its
    // objects die no longer finds it.
    std::unique_ptr<Scene> owned = std::move(*it);
    m.scenes.erase(it);
    if (m.persistent == scene) m.persistent = nullptr;
    if (m.active == scene) {
        m.active = nullptr;
        // The most recently loaded ordinary scene takes over. With the persistent scene, A and B
        // loaded and B active, unloading B makes A active; unloading A as well leaves no active
        // scene.
        for (auto rit = m.scenes.rbegin(); rit != m.scenes.rend(); ++rit) {
            if (!(*rit)->isPersistent()) {
                m.active = rit->get();
                break;
            }
        }
    }
    owned.reset();
    Lifecycle::MarkOrderDirty();
}

void SceneManager::RunSteps(PendingOp& p, bool all) {
    Manager& m = M();
    m.building = p.scene.get();
    while (p.nextStep < p.build->steps.size()) {
        // The step is moved out and the counter advanced before the call, because a step may add
        // more steps with Then and so reallocate the vector. The size is read again on each pass,
        // so added steps run too.
        auto step = std::move(p.build->steps[p.nextStep]);
        ++p.nextStep;
        step();
        if (!all) break;
    }
    m.building = nullptr;
}

void SceneManager::Begin(PendingOp& p) {
    Manager& m = M();
    p.begun = true;
    p.scene = std::make_unique<Scene>(p.name);
    p.scene->building_ = true;
    p.build = std::make_unique<SceneBuild>(*p.scene);
    m.building = p.scene.get();
    auto it = m.builders.find(p.name);
    // The builder may have been forgotten since the load was queued; the scene then comes up
    // empty.
    if (it != m.builders.end()) it->second(*p.build);
    m.building = nullptr;
}

Scene* SceneManager::Finish(PendingOp& p) {
    Manager& m = M();
    if (p.mode == LoadSceneMode::Single) {
        // Collected first, because UnloadNow erases from m.scenes and would break a loop over it.
        std::vector<Scene*> old;
        for (auto& s : m.scenes)
            if (!s->isPersistent()) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(s);
    }
    Scene* scene = p.scene.get();
    scene->building_ = false;
    scene->loaded_ = true;
    // Stamped before the scene awakens, so Awake code can already use timeSinceLoad.
    scene->loadedAt_ = Time::time();
    m.scenes.push_back(std::move(p.scene));
    // An additive scene becomes active only when no other scene is.
    if (p.mode == LoadSceneMode::Single || !m.active) m.active = scene;
    Lifecycle::MarkOrderDirty();
    // Awake and OnEnable of the whole build run now, before any Start.
    Lifecycle::AwakenScene(*scene);
    return scene;
}

void SceneManager::Register(std::string name, Builder builder) {
    M().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return M().builders.find(name) != M().builders.end();
}

void SceneManager::ForgetRegistered() {
    M().builders.clear();
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("scene '" + std::string(name) + "' is not registered");
        return false;
    }
    PendingOp p;
    p.name = std::string(name);
    p.mode = mode;
    // The caller never sees this operation, but ProcessPending completes it in the same way as the
    // others.
    p.op = std::make_shared<AsyncOperation>();
    p.op->sceneName_ = p.name;
    M().pending.push_back(std::move(p));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    PendingOp p;
    p.async = true;
    p.name = std::string(name);
    p.mode = mode;
    p.op = std::make_shared<AsyncOperation>();
    p.op->sceneName_ = p.name;
    auto op = p.op;
    M().pending.push_back(std::move(p));
    return op;
}

// The name is not checked here. If it matches no loaded scene, or the persistent one, when its
// turn comes, the operation still completes, with failed() set.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    PendingOp p;
    p.unload = true;
    p.async = true;
    p.name = std::string(name);
    p.op = std::make_shared<AsyncOperation>();
    p.op->sceneName_ = p.name;
    auto op = p.op;
    M().pending.push_back(std::move(p));
    return op;
}

Scene* SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    // p.op stays null, which is fine because Begin, RunSteps and Finish do not touch it.
    PendingOp p;
    p.name = std::string(name);
    p.mode = mode;
    Begin(p);
    RunSteps(p, true);
    return Finish(p);
}

Scene* SceneManager::CreateScene(std::string name) {
    Manager& m = M();
    auto scene = std::make_unique<Scene>(std::move(name));
    scene->loaded_ = true;
    scene->loadedAt_ = Time::time();
    Scene* raw = scene.get();
    m.scenes.push_back(std::move(scene));
    if (!m.active) m.active = raw;
    return raw;
}

Scene* SceneManager::GetActiveScene() {
    return M().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene->isPersistent()) return false;
    M().active = scene;
    return true;
}

// When several loaded scenes share a name, the first in list order wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : M().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(M().scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = M().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

// Created on first use. Its flag keeps Single loads and queued unloads away from it and stops it
// from becoming the active scene.
Scene* SceneManager::PersistentScene() {
    Manager& m = M();
    if (!m.persistent) {
        auto scene = std::make_unique<Scene>("DontDestroyOnLoad");
        scene->loaded_ = true;
        scene->persistent_ = true;
        m.persistent = scene.get();
        // Kept first, so the process-wide services run before the scenes that use them.
        m.scenes.insert(m.scenes.begin(), std::move(scene));
        Lifecycle::MarkOrderDirty();
    }
    return m.persistent;
}

Scene* SceneManager::SceneBeingBuilt() {
    return M().building;
}

bool SceneManager::HasPendingOperations() {
    return !M().pending.empty();
}

// A false from the visitor ends the whole walk, not just the current scene.
void SceneManager::VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    for (auto& s : M().scenes) {
        for (GameObject* root : s->GetRootGameObjects())
            if (!root->VisitSubtree(includeInactive, visit)) return;
    }
}

void SceneManager::ProcessPending() {
    Manager& m = M();
    // Synchronous operations complete in this frame; an asynchronous one advances by one step a
    // frame and holds back the ones queued after it.
    while (!m.pending.empty()) {
        PendingOp& p = m.pending.front();
        if (p.unload) {
            Scene* scene = GetSceneByName(p.name);
            if (scene && !scene->isPersistent())
                UnloadNow(scene);
            else
                p.op->failed_ = true;
            // The operation is kept alive past pop_front, which destroys p. Callbacks run after
            // the pop, so they find the queue without this entry.
            auto op = p.op;
            m.pending.pop_front();
            op->Complete();
            continue;
        }
        if (!p.async) {
            Begin(p);
            RunSteps(p, true);
            auto op = p.op;
            Finish(p);
            m.pending.pop_front();
            op->Complete();
            continue;
        }
        if (!p.begun) {
            Begin(p);
        } else if (p.built) {
            if (p.op->allowSceneActivation) {
                auto op = p.op;
                Finish(p);
                m.pending.pop_front();
                op->Complete();
                continue;
            }
        } else {
            RunSteps(p, false);
        }
        // The extra one stands for the builder itself. With two steps the progress reads 0.3 after
        // Begin, then 0.6 and 0.9, and Finish waits for a later call. With no steps it is 0.9
        // straight after Begin. The total is recomputed each time because steps can add steps.
        const size_t total = p.build->steps.size() + 1;
        p.built = p.nextStep >= p.build->steps.size();
        p.op->progress_ = 0.9f * static_cast<float>(p.nextStep + 1) / static_cast<float>(total);
        break;
    }
}

void SceneManager::Reset() {
    Manager& m = M();
    // Dropped first, so no queued load can bring a scene back. Scenes then go from the back of the
    // list, which leaves the persistent one, kept at the front, until last.
    m.pending.clear();
    while (!m.scenes.empty()) UnloadNow(m.scenes.back().get());
    m.active = nullptr;
    m.persistent = nullptr;
    m.building = nullptr;
}

double Time::timeSinceLevelLoad() {
    Scene* active = SceneManager::GetActiveScene();
    return active ? active->timeSinceLoad() : Time::time();
}

}  // namespace engine
