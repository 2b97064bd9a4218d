/*
 * Swaps one scene for another while showing how far the swap has got. Start runs Sequence, which
 * waits and then calls OnSceneLoad; that requests the load, and the unload only if the load was
 * accepted. Both handles go into sceneToLoad, and LoadProgress refreshes the display each frame
 * until they are done. RealProgress works out the fill from the same handles, plus a map load
 * taken from the SceneHandler.
 */
#include "flow/Loading.h"

#include <algorithm>

#include "core/Controller.h"
#include "flow/SceneHandler.h"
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
    // Added even when empty: an empty handle counts as a finished step, so the bar still reaches
    // full when there was nothing to unload.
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
    while (true) {
        // Drawn before the check for the end, so the full bar is written once more before the
        // routine returns.
        ShowProgress();
        while (i < sceneToLoad.size() && (!sceneToLoad[i] || sceneToLoad[i]->isDone())) ++i;
        if (i >= sceneToLoad.size()) co_return;
        co_await engine::NextFrame();
    }
}

float Loading::RealProgress() {
    // A map load under way before the swap begins is the first step; one that starts later is
    // not this screen's.
    if (!mapLoad_ && sceneToLoad.empty()) {
        // The handle is kept in mapLoad_, so a later map load that replaces the handler's own
        // handle does not alter this bar.
        if (SceneHandler* handler = SceneHandler::Instance;
            handler && handler->mapLoad && !handler->mapLoad->isDone())
            mapLoad_ = handler->mapLoad;
    }
    auto share = [](const std::shared_ptr<engine::AsyncOperation>& op) {
        return !op || op->isDone() ? 1.0f : std::clamp(op->progress(), 0.0f, 1.0f);
    };
    float done = mapLoad_ ? share(mapLoad_) : 0.0f;
    for (const auto& op : sceneToLoad) done += share(op);
    // The load and the unload count before they start.
    const size_t swap = std::max<size_t>(2, sceneToLoad.size());
    // With the map finished, the target half loaded and the unload at 0, done is 1.5 of 3 steps
    // and the fill is 0.5. Without a map load the same state gives 0.5 of 2, or 0.25.
    const float steps = static_cast<float>(swap + (mapLoad_ ? 1 : 0));
    // The maximum stops the bar from falling back when steps are added, as when a second
    // OnSceneLoad raises the entries from two to four.
    fill_ = std::max(fill_, std::clamp(done / steps, 0.0f, 1.0f));
    return fill_;
}

void Loading::ShowProgress() {
    const float fill = RealProgress();
    if (engine::ui::Image* bar = Progress.get()) bar->fillAmount = fill;
    if (engine::ui::Text* label = Percentage.get())
        label->text = engine::text::FormatPattern(fill * 100.0f, "00.00");
}

}  // namespace HX
