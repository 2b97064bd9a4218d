/*
 * Registers a builder that puts up one canvas with a loading screen, which leads on to
 * kGamePlayScene.
 */
#include "scenes/RestartScene.h"

#include "flow/Loading.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/GamePlayScene.h"
#include "scenes/StartUpScene.h"

namespace scenes {

void RegisterRestartScene() {
    engine::SceneManager::Register(kRestartScene, BuildRestart);
}

// The SceneBuild argument stays unnamed because the canvas comes from the UI factory instead.
void BuildRestart(engine::SceneBuild&) {
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas("RestartCanvas", 100);
    HX::Loading* loading = AddLoadingScreen(engine::ui::RectTransform::Of(canvas->gameObject()),
                                            kGamePlayScene, kRestartScene, kRestartLoadingDelay, false);
    // Enabled last, after AddLoadingScreen has received both scene names and the delay.
    loading->SetEnabled(true);
}

}  // namespace scenes
