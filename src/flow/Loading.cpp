#include "flow/Loading.h"

#include <algorithm>

#include "core/Controller.h"
#include "menu/SoundController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void Loading::Start() {
    StartRoutine(Sequence());
}

void Loading::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("SetScreen", &Loading::SetScreen);
    ops.Add("OnSceneLoad", &Loading::OnSceneLoad);
}

engine::Routine Loading::Sequence() {
    co_await engine::WaitForSeconds(std::max(0.0f, startDelay));
    OnSceneLoad();
}

void Loading::OnSceneLoad() {
    if (target == "MainMenu") {
        if (SoundController* sound = SoundController::Instance) sound->PlayMusic(0);
    }
    auto load = engine::SceneManager::LoadSceneAsync(target, engine::LoadSceneMode::Additive);
    sceneToLoad.push_back(load);
    std::shared_ptr<engine::AsyncOperation> unload;
    if (!load) {
        // Unloading the screen we stand on with nothing to replace it would leave the player
        // in an empty world; stay here instead.
        engine::Log::Error("Loading: scene '" + target + "' could not be loaded; '" + current + "' stays");
    } else if (engine::Scene* scene = engine::SceneManager::GetSceneByName(current);
               scene && scene->isLoaded()) {
        unload = engine::SceneManager::UnloadSceneAsync(current);
    }
    sceneToLoad.push_back(unload);
    StartRoutine(LoadProgress());
    if (Controller* game = Controller::Instance) {
        if (SplashEvent)
            game->TutorialEvent("Splash");
        else
            game->DesignEvent("Loading_" + target);
    }
}

engine::Routine Loading::LoadProgress() {
    size_t i = 0;
    float total = 0.0f;
    const float count = static_cast<float>(sceneToLoad.size());
    while (true) {
        while (i < sceneToLoad.size() && (!sceneToLoad[i] || sceneToLoad[i]->isDone())) ++i;
        if (i >= sceneToLoad.size()) co_return;
        total += sceneToLoad[i]->progress();
        engine::ui::Image* bar = Progress.get();
        const float fill = bar ? bar->fillAmount : fill_;
        // Eases toward the total; at a full bar the step would divide by zero, so it just holds.
        const float step =
            fill >= 1.0f ? 1.0f
                         : std::clamp(static_cast<float>(engine::Time::deltaTime()) * 0.5f / (1.0f - fill),
                                      0.0f, 1.0f);
        // The total runs past the number of entries; a fill amount never leaves 0 .. 1.
        fill_ = std::clamp(fill + (total / count - fill) * step, 0.0f, 1.0f);
        if (bar) bar->fillAmount = fill_;
        if (engine::ui::Text* label = Percentage.get())
            label->text = engine::text::FormatPattern(fill_ * 100.0f, "00.00");
        co_await engine::NextFrame();
    }
}

}  // namespace HX
