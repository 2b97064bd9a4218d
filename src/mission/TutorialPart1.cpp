/*
 * Teaches aiming and firing by showing one control at a time. Start launches the SetTutorial
 * routine up to a maximum level; the routine shows the aim control, polls until the player aims,
 * then shows the fire control and waits for a shot. SetEffect and Restore both walk the pairs from
 * Entries, the first to single out a control, the second to bring them all back when the loop
 * ends.
 */
#include "mission/TutorialPart1.h"

#include "core/Controller.h"
#include "menu/SliderDrag.h"
#include "mission/GameController.h"
#include "platform/object/GameObject.h"

namespace HX {

std::string TutorialPart1::NameOf(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* o = go.get();
    return o ? o->name : std::string();
}

// A mission that no longer exists counts as over, so once this returns false the caller may use
// the GameController it has just fetched.
bool TutorialPart1::Over() {
    const GameController* mission = GameController::Existing();
    return !mission || mission->IsGameEnd;
}

std::vector<TutorialPart1::Entry> TutorialPart1::Entries() const {
    return {{fireButton, fireButtonEffect},
            {Aim, ZoomButtonEffect},
            {LeftButton, {}},
            {RightButton, {}},
            {InfraredButton, {}},
            {touch, {}}};
}

void TutorialPart1::Start() {
    auto* game = Controller::Instance;
    if (game && game->Level() <= kMaxLevel) StartRoutine(SetTutorial());
}

// Controls are matched by object name, so two controls sharing the name are both shown. The pause
// button stays up whatever the step.
void TutorialPart1::SetEffect(const std::string& value) {
    for (const Entry& e : Entries()) {
        engine::GameObject* control = e.control.get();
        const bool on = control && control->name == value;
        if (control) control->SetActive(on);
        if (auto* effect = e.effect.get()) effect->SetActive(on);
    }
    if (auto* pause = pauseButton.get()) pause->SetActive(true);
}

void TutorialPart1::Restore() {
    for (const Entry& e : Entries()) {
        if (auto* control = e.control.get()) control->SetActive(true);
        if (auto* effect = e.effect.get()) effect->SetActive(false);
    }
    // These highlights are not in Entries, so the loop above does not reach them.
    for (const auto& effect : {zoomSliderEffect, InfraredEffect, touchEffect})
        if (auto* go = effect.get()) go->SetActive(false);
    if (auto* pause = pauseButton.get()) pause->SetActive(true);
    if (auto* dial = ZoomSlider.get()) dial->SetEnabled(true);
}

void TutorialPart1::Step(const std::string& name) {
    steps.push_back(name);
    // The step is recorded in steps even when there is no Controller to tell.
    if (auto* game = Controller::Instance) game->TutorialEvent(name);
}

engine::Routine TutorialPart1::SetTutorial() {
    if (auto* banner = startIndicator.get()) banner->SetActive(true);
    Step("0_Intro");
    co_await engine::WaitForSeconds(1.0);
    SetEffect(NameOf(Aim));
    Step("0_AIM");
    for (;;) {
        const GameController* mission = GameController::Existing();
        if (Over()) break;
        if (mission->IsAim()) {
            Step("0_Fire");
            SetEffect(NameOf(fireButton));
            // A first shot that misses must not leave the fire button alone on the screen.
            if (auto* look = touch.get()) look->SetActive(true);
            // Taken before the wait: with 3 shots fired so far, the wait ends at the fourth, or
            // when the mission ends or disappears.
            const int shots = mission->shotsFired;
            co_await engine::WaitUntil([shots] {
                const GameController* m = GameController::Existing();
                return !m || m->IsGameEnd || m->shotsFired > shots;
            });
            break;
        }
        co_await engine::WaitForSeconds(kPollSeconds);
    }
    Restore();
}

}  // namespace HX
