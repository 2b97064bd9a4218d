/*
 * Runs two coroutine lessons that poll the mission and narrow the hunt controls to the one the
 * current step needs. SetEffect switches the controls by object name, Step records and reports
 * progress, and Restore undoes the narrowing on the way out of either routine. The second lesson
 * extends SetEffect with its own highlights and the zoom dial, and replaces the straight sequence
 * with a stage machine that can fall back to aiming.
 */
#include "mission/HuntTutorials.h"

#include <set>

#include "core/Controller.h"
#include "menu/SliderDrag.h"
#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "player/ActionCamera.h"

namespace HX {

std::string TutorialPart1::NameOf(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* o = go.get();
    return o ? o->name : std::string();
}

bool TutorialPart1::Over() {
    const GameController* mission = GameController::Existing();
    return !mission || mission->IsGameEnd;
}

// Pairs each switchable control with its highlight; an empty second member means SetEffect and
// Restore have no highlight to switch for it here.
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

// Matching is by object name, so controls that share a name would show together. A missing control
// counts as no match, which also hides its highlight.
void TutorialPart1::SetEffect(const std::string& value) {
    for (const Entry& e : Entries()) {
        engine::GameObject* control = e.control.get();
        const bool on = control && control->name == value;
        if (control) control->SetActive(on);
        if (auto* effect = e.effect.get()) effect->SetActive(on);
    }
    if (auto* pause = pauseButton.get()) pause->SetActive(true);
}

// Also resets the thermal, touch and zoom highlights and the dial, which only the second lesson's
// SetEffect changes, so both routines can end here.
void TutorialPart1::Restore() {
    for (const Entry& e : Entries()) {
        if (auto* control = e.control.get()) control->SetActive(true);
        if (auto* effect = e.effect.get()) effect->SetActive(false);
    }
    for (const auto& effect : {zoomSliderEffect, InfraredEffect, touchEffect})
        if (auto* go = effect.get()) go->SetActive(false);
    if (auto* pause = pauseButton.get()) pause->SetActive(true);
    if (auto* dial = ZoomSlider.get()) dial->SetEnabled(true);
}

void TutorialPart1::Step(const std::string& name) {
    steps.push_back(name);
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
        // Over() is also true when there is no mission, so this check must come before the pointer
        // is used below.
        if (Over()) break;
        if (mission->IsAim()) {
            Step("0_Fire");
            SetEffect(NameOf(fireButton));
            // A first shot that misses must not leave the fire button alone on the screen.
            if (auto* look = touch.get()) look->SetActive(true);
            // The count is taken before waiting, so earlier shots don't end the step: with 2
            // already fired, the third does. The condition looks the mission up again each time
            // because it may be gone by then.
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

void TutorialPart2::Start() {
    StartRoutine(SetTutorial());  // on every play of its level
}

void TutorialPart2::SetEffect(const std::string& value) {
    TutorialPart1::SetEffect(value);
    auto show = [&](const engine::Ref<engine::GameObject>& effect,
                    const engine::Ref<engine::GameObject>& of) {
        // A missing control's name is empty, so without the empty check an empty value would match
        // it and light its highlight.
        if (auto* go = effect.get()) go->SetActive(!value.empty() && NameOf(of) == value);
    };
    show(InfraredEffect, InfraredButton);
    show(touchEffect, touch);
    auto* dial = ZoomSlider.get();
    const std::string dialName = dial ? dial->gameObject()->name : std::string();
    if (auto* go = zoomSliderEffect.get()) go->SetActive(dial && value == dialName);
    // The dial also works while the look area is shown, so the player can change the zoom while
    // searching for the animal.
    if (dial) dial->SetEnabled(value == dialName || value == NameOf(touch));
}

engine::Routine TutorialPart2::SetTutorial() {
    if (auto* banner = startIndicator.get()) banner->SetActive(true);
    Step("1_Intro");
    co_await engine::WaitForSeconds(1.0);

    enum class Stage { Aim, Infrared, Zoom, Fire };
    Stage stage = Stage::Aim;
    bool entered = false;  // the stage's controls are up
    // Outlives a fall back to aiming, so repeated stages don't report their events twice.
    std::set<Stage> announced;
    auto enter = [&](Stage s, const std::string& control, const char* event) {
        // The event goes once per stage; a return to aiming shows its controls again.
        if (announced.insert(s).second) Step(event);
        SetEffect(control);
    };
    for (;;) {
        const GameController* mission = GameController::Existing();
        if (Over()) break;
        // Tested before the scope check below: if the scope is already down when the bullet camera
        // plays, the lesson ends instead of returning to aiming.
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
                // A smaller value is a closer zoom: 30 keeps waiting, 24 or less passes.
                next = mission->zoomValue <= kZoomGoal;
                break;
            case Stage::Fire:
                // Chosen again at every look, not just on entry, since the animal can move on or
                // off the crosshair. This stage never sets next, so the stage number cannot run
                // past Fire.
                SetEffect(mission->IsEnemy() ? NameOf(fireButton) : NameOf(touch));
                break;
        }
        entered = true;
        // With the scope up, the thermal view on and the zoom at 20, Aim, Infrared and Zoom all
        // pass in one go, each still reporting its event.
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
