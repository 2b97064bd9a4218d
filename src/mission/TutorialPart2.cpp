#include "mission/TutorialPart2.h"

#include <set>

#include "menu/SliderDrag.h"
#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "player/ActionCamera.h"

namespace HX {

void TutorialPart2::Start() {
    StartRoutine(SetTutorial());  // on every play of its level
}

void TutorialPart2::SetEffect(const std::string& value) {
    TutorialPart1::SetEffect(value);
    auto show = [&](const engine::Ref<engine::GameObject>& effect,
                    const engine::Ref<engine::GameObject>& of) {
        if (auto* go = effect.get()) go->SetActive(!value.empty() && NameOf(of) == value);
    };
    show(InfraredEffect, InfraredButton);
    show(touchEffect, touch);
    auto* dial = ZoomSlider.get();
    const std::string dialName = dial ? dial->gameObject()->name : std::string();
    if (auto* go = zoomSliderEffect.get()) go->SetActive(dial && value == dialName);
    if (dial) dial->SetEnabled(value == dialName || value == NameOf(touch));
}

engine::Routine TutorialPart2::SetTutorial() {
    if (auto* banner = startIndicator.get()) banner->SetActive(true);
    Step("1_Intro");
    co_await engine::WaitForSeconds(1.0);

    enum class Stage { Aim, Infrared, Zoom, Fire };
    Stage stage = Stage::Aim;
    bool entered = false;  // the stage's controls are up
    std::set<Stage> announced;
    auto enter = [&](Stage s, const std::string& control, const char* event) {
        // The event goes once per stage; a return to aiming shows its controls again.
        if (announced.insert(s).second) Step(event);
        SetEffect(control);
    };
    for (;;) {
        const GameController* mission = GameController::Existing();
        if (Over()) break;
        if (stage == Stage::Fire) {
            ActionCamera* bullet = ActionCamera::Instance;
            if (bullet && bullet->IsPlay) {
                Step("1_Fire");
                break;
            }
        }
        if (stage != Stage::Aim && !mission->IsAim()) {
            stage = Stage::Aim;  // the scope went down: aiming comes first again
            entered = false;
        }
        bool next = false;
        switch (stage) {
            case Stage::Aim:
                if (!entered) enter(stage, NameOf(Aim), "1_AIM");
                next = mission->IsAim();
                break;
            case Stage::Infrared:
                if (!entered) enter(stage, NameOf(InfraredButton), "1_Infrared");
                // With the thermal budget spent the view cannot come on: the step is passed.
                next = mission->isThermal || mission->thermalTime <= 0.0f;
                break;
            case Stage::Zoom:
                if (!entered) {
                    auto* dial = ZoomSlider.get();
                    enter(stage, dial ? dial->gameObject()->name : std::string(), "1_ZOOM");
                }
                next = mission->zoomValue <= kZoomGoal;
                break;
            case Stage::Fire:
                SetEffect(mission->IsEnemy() ? NameOf(fireButton) : NameOf(touch));
                break;
        }
        entered = true;
        if (next) {
            // A condition already met passes at once, without waiting for the next look.
            stage = static_cast<Stage>(static_cast<int>(stage) + 1);
            entered = false;
            continue;
        }
        co_await engine::WaitForSeconds(kPollSeconds);
    }
    Restore();
}

}  // namespace HX
