/*
 * Starts the menu music, then asks the scene handler for the selected map and waits for its
 * OnLoadLevel event. OnLoading is the second half: it runs from that event, or at once when no
 * handler exists, and sets the quality, then enables the loading screen, then applies the
 * settings.
 */
#include "flow/StartUp.h"

#include <string>

#include "core/Controller.h"
#include "flow/Loading.h"
#include "flow/SceneHandler.h"
#include "menu/SoundController.h"
#include "platform/app/Application.h"
#include "platform/text/Log.h"

namespace HX {

void StartUp::Start() {
    if (SoundController* sound = SoundController::Instance) sound->PlayMusic(0);
    SceneHandler* handler = SceneHandler::Instance;
    if (!handler) {
        engine::Log::Warning("StartUp: no scene handler; starting without a map");
        OnLoading();
        return;
    }
    engine::Ref<StartUp> self(this);
    // Subscribed before LoadMap so that a map ready within that call is not missed; the Ref is
    // checked in case the component is gone by then.
    handler->OnLoadLevel.Add([self] {
        if (StartUp* s = self.get()) s->OnLoading();
    });
    const Controller* game = Controller::Instance;
    handler->LoadMap(game ? game->selectedEnvironment() : 0);
}

void StartUp::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnLoading", &StartUp::OnLoading);
}

int StartUp::QualityForMemory(int megabytes) {
    // Both limits are strict: 3999 gives 2, 4000 gives 1 and 6000 gives 0.
    if (megabytes < 4000) return 2;
    if (megabytes < 6000) return 1;
    return 0;
}

void StartUp::OnLoading() {
    Controller* game = Controller::Instance;
    if (game && game->Level() == 0) {
        const int memory = engine::Application::Instance().SystemMemoryMB();
        engine::Log::Debug("Mobile Memory :" + std::to_string(memory));
        game->SetQuality(QualityForMemory(memory));
    }
    if (Loading* screen = loading.get()) screen->SetEnabled(true);
    if (game) game->SetSettings();
}

}  // namespace HX
