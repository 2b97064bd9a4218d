#include "scenes/demo/UiDemoScene.h"

#include "platform/object/Scene.h"
#include "scenes/demo/UiShowcase.h"

namespace scenes {

void RegisterUiDemoScene() {
    engine::SceneManager::Register(kUiDemoScene, [](engine::SceneBuild& b) {
        UiShowcase* demo = BuildUiShowcase(&b.scene);
        // Left running on screen, the gauge sweeps so the radial fill can be watched.
        demo->animateGauge = true;
    });
}

}  // namespace scenes
