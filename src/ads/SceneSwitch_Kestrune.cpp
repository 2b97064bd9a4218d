/*
 * Start schedules Switch by name after TimeDelay, and Switch then loads the scene.
 */
#include "ads/SceneSwitch_Kestrune.h"

#include "platform/object/Scene.h"

namespace HX {

void SceneSwitch_Kestrune::Start() {
    Invoke("Switch", TimeDelay);
}

void SceneSwitch_Kestrune::Switch() {
    engine::SceneManager::LoadScene(SceneName);
}

void SceneSwitch_Kestrune::RegisterOperations(engine::OperationTable& ops) {
    // The same string that Start passes to Invoke.
    ops.Add("Switch", &SceneSwitch_Kestrune::Switch);
}

}  // namespace HX
