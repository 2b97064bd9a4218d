#pragma once
// Keeps the map of the selected level loaded beside the menu and gameplay scenes, which come and
// go around it. One handler for the whole run: it survives every scene load, and a second one
// removes its own component when created.
//
// Callers register their continuation on OnLoadLevel, then call LoadMap; the continuation runs
// once when the map is ready (at once when it is loaded already).

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Event.h"

namespace engine {
class AsyncOperation;
}

namespace HX {

class SceneHandler : public engine::Component {
  public:
    static inline SceneHandler* Instance = nullptr;  // the live scene handler

    std::vector<std::string> LoadedScenes;            // map scenes loaded through this handler, in load order
    std::vector<std::string> mapsName;                // map scene name per environment number (scene setting)
    std::string prevMap;                              // the map scene loaded last
    engine::Event<> OnLoadLevel;                      // run once the requested map is ready, then cleared
    std::shared_ptr<engine::AsyncOperation> mapLoad;  // the latest map load (a loading screen shows it)

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Makes the map of environment `currentMap` the loaded map, unloading the previous one when
    // it differs. A number without a map name is logged and ignored.
    void LoadMap(int currentMap);
    // Load or unload one map scene by name (additively; nothing for a name already in that state).
    void OnLoadScene(const std::string& Name);
    void OnUnloadScene(const std::string& Name);
    // Makes the first loaded map the active scene.
    void SetAcive();

  private:
    void Async_completed();
    // Runs every registered continuation once and forgets them.
    void DeliverLoadLevel();
};

}  // namespace HX
