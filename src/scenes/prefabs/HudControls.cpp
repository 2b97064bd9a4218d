#include "scenes/prefabs/HudControls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/SliderDrag.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/StartCamera.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/UITouch.h"
#include "player/genericShooter.h"
#include "player/weaponselector.h"

namespace scenes::hud {
namespace {

bool Press(const engine::Ref<engine::ui::Button>& button) {
    auto* b = button.get();
    if (!b || !b->gameObject()->activeInHierarchy()) return false;
    b->Press();
    return true;
}

}  // namespace

void HudKeys::Update() {
    using Name = HX::GameplayUI::ScreenName;
    HX::GameplayUI* hud = ui.get();
    if (!hud) return;
    if (engine::Input::GetButtonDown("Cancel")) {
        if (hud->current == Name::Start) {
            if (auto* typing = intro.get()) typing->SkipTyping();
        } else if (hud->current == Name::Paused)
            Press(resumeButton);
        else
            Press(pauseButton);
    }
    if (engine::Input::GetButtonDown("Submit")) {
        if (hud->current == Name::Start)
            Press(playButton);
        else if (hud->current == Name::End)
            Press(nextButton) || Press(restartButton) || Press(homeButton);
    }
    // Wheel up zooms in (the dial toward its closest view), in the scope or out of it: out of it
    // the dial keeps the zoom the scope opens with.
    if (auto* dial = zoomDial.get(); dial && hud->current == Name::HUD) {
        const float wheel = engine::Input::mouseScrollDelta().y;
        if (wheel != 0.0f) {
            const float towardClose = dial->minLimit < dial->maxLimit ? -1.0f : 1.0f;
            dial->rotY += towardClose * wheel * wheelDegrees;
            dial->SetData();
        }
    }
}

// After every update of the frame, so the look controls (which run before the HUD) take it in
// the next frame as they take a finger's drag.
void HudKeys::LateUpdate() {
    const engine::Vec2 stick(engine::Input::GetAxis("LookX"), engine::Input::GetAxis("LookY"));
    const bool moving = std::abs(stick.x) > 0.0f || std::abs(stick.y) > 0.0f;
    if (moving && (!UITouch::isTouch || stickLook_)) {
        stickLook_ = true;
        UITouch::isTouch = true;
        UITouch::touchValue = stick * stickPixels * static_cast<float>(engine::Time::unscaledDeltaTime());
    } else if (stickLook_) {
        stickLook_ = false;
        UITouch::isTouch = false;
        UITouch::touchValue = engine::Vec2(0.0f);
    }
}

void ReserveRounds::Update() {
    HX::GameController* mission = HX::GameController::Existing();
    weaponselector* selector = mission ? mission->weaponSelector.get() : nullptr;
    const genericShooter* rifle = selector ? selector->currentweapon.get() : nullptr;
    engine::ui::Text* text = label.get();
    if (!rifle || !text || rifle->ammo == shown_) return;
    shown_ = rifle->ammo;
    text->text = "+" + std::to_string(std::max(0, shown_));
}

}  // namespace scenes::hud
