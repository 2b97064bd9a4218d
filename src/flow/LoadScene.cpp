#include "flow/LoadScene.h"

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/text/Log.h"

namespace HX {

void LoadScene::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("LoadMyScene", &LoadScene::LoadMyScene);
}

void LoadScene::LoadMyScene(const std::string& sceneName) {
    // An unknown name is reported by the scene manager and loads nothing.
    if (engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single))
        engine::Log::Debug("Scene (" + sceneName + ") Loaded");
}

}  // namespace HX
