#include "scenes/demo/UiDemoScene.h"

#include "platform/object/Scene.h"
#include "platform/ui/UiShowcase.h"

namespace scenes {

void RegisterUiDemoScene() {
    engine::SceneManager::Register(kUiDemoScene, [](engine::SceneBuild& b) {
        engine::ui::UiShowcase* demo = engine::ui::BuildUiShowcase(&b.scene);
        // Left running on screen, the gauge sweeps so the radial fill can be watched.
        demo->animateGauge = true;
    });
}

}  // namespace scenes
