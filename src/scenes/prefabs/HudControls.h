#pragma once
// Desktop and gamepad bindings of the mission HUD, doing what its touch controls do: "Cancel"
// pauses and resumes, "Submit" presses the intro's play button or the results' way on, the mouse
// wheel turns the zoom dial during the hunt (up zooms in), and the look axes (right stick) drag the view
// as a finger on the look area would. Fire, aim, reload, thermal and the steps are named buttons
// that the bindings hold directly.

#include "platform/object/GameObject.h"

namespace engine::ui {
class Button;
}
namespace HX {
class GameplayUI;
class SliderDrag;
}  // namespace HX

namespace scenes::hud {

class HudKeys : public engine::Component {
  public:
    engine::Ref<HX::GameplayUI> ui;
    engine::Ref<engine::ui::Button> playButton;  // the intro's
    engine::Ref<engine::ui::Button> nextButton;  // the results' buttons, first shown first taken
    engine::Ref<engine::ui::Button> restartButton;
    engine::Ref<engine::ui::Button> homeButton;
    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<HX::SliderDrag> zoomDial;
    float wheelDegrees = 6.0f;   // dial degrees per wheel step
    float stickPixels = 900.0f;  // look drag in pixels per second at full deflection

    void Update() override;
    void LateUpdate() override;

  private:
    bool stickLook_ = false;  // the stick, not a finger, is dragging the view
};

}  // namespace scenes::hud
