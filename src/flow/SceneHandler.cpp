/*
 * Tracks which map scenes are loaded and tells waiting callers when the requested one is ready.
 * LoadMap turns an environment number into a scene name, drops the previous map and hands the name
 * to OnLoadScene, which starts an additive load. Its completion reaches Async_completed, which
 * runs the continuations and makes the map active. Callers must register before asking, because a
 * name already listed runs them within the call.
 */
#include "flow/SceneHandler.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/text/Log.h"

namespace HX {

void SceneHandler::Awake() {
    if (Instance && Instance != this) {
        // Only the extra component goes, not its object. Its OnDestroy leaves Instance alone,
        // since that still points to the first handler.
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void SceneHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SceneHandler::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("LoadMap", &SceneHandler::LoadMap);
    ops.Add("OnLoadScene", &SceneHandler::OnLoadScene);
    ops.Add("OnUnloadScene", &SceneHandler::OnUnloadScene);
    ops.Add("SetAcive", &SceneHandler::SetAcive);
}

void SceneHandler::LoadMap(int currentMap) {
    if (currentMap < 0 || currentMap >= static_cast<int>(mapsName.size())) {
        engine::Log::Error("SceneHandler: no map scene for environment " + std::to_string(currentMap) + " (" +
                           std::to_string(mapsName.size()) + " map names set)");
        return;
    }
    const std::string name = mapsName[static_cast<size_t>(currentMap)];
    // On the first call prevMap is empty, which OnUnloadScene ignores.
    if (prevMap != name) OnUnloadScene(prevMap);
    OnLoadScene(name);
}

void SceneHandler::OnLoadScene(const std::string& Name) {
    if (std::find(LoadedScenes.begin(), LoadedScenes.end(), Name) != LoadedScenes.end()) {
        // Already there: the continuation runs now; the active scene stays as it is.
        DeliverLoadLevel();
        return;
    }
    LoadedScenes.push_back(Name);
    prevMap = Name;
    engine::Log::Debug("Loading ..");
    auto op = engine::SceneManager::LoadSceneAsync(Name, engine::LoadSceneMode::Additive);
    if (!op) {
        // The game goes on without its backdrop rather than waiting for a map that never comes.
        engine::Log::Error("SceneHandler: map scene '" + Name + "' could not be loaded");
        // Taken off the list again, so that a later request for this map tries the load anew.
        std::erase(LoadedScenes, Name);
        DeliverLoadLevel();
        return;
    }
    mapLoad = op;
    // The callback holds a Ref instead of a bare pointer, so a load that completes after the
    // handler is gone does nothing.
    engine::Ref<SceneHandler> self(this);
    op->OnCompleted([self](engine::AsyncOperation&) {
        if (SceneHandler* handler = self.get()) handler->Async_completed();
    });
}

void SceneHandler::OnUnloadScene(const std::string& Name) {
    auto it = std::find(LoadedScenes.begin(), LoadedScenes.end(), Name);
    if (Name.empty() || it == LoadedScenes.end()) return;
    LoadedScenes.erase(it);
    engine::SceneManager::UnloadSceneAsync(Name);
}

void SceneHandler::SetAcive() {
    if (LoadedScenes.empty()) return;
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(LoadedScenes.front()))
        engine::SceneManager::SetActiveScene(scene);
}

void SceneHandler::Async_completed() {
    // The map becomes the active scene only when somebody was waiting for it.
    if (OnLoadLevel.Count() == 0) return;
    DeliverLoadLevel();
    SetAcive();
}

void SceneHandler::DeliverLoadLevel() {
    if (OnLoadLevel.Count() == 0) return;
    OnLoadLevel.Raise();
    // Emptied after each delivery, so that a continuation from one request does not run again with
    // the next map.
    OnLoadLevel.RemoveAll();
}

}  // namespace HX
