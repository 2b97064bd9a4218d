/*
 * Loads MainMenu in Single mode as soon as its scene starts.
 */
#include "flow/TestScene.h"

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"

namespace HX {

void TestScene::Start() {
    engine::SceneManager::LoadScene("MainMenu", engine::LoadSceneMode::Single);
}

}  // namespace HX
