#pragma once
// Desktop and gamepad bindings of the mission HUD, doing what its touch controls do: "Cancel"
// pauses and resumes (during the intro it types the rest of the briefing, as a tap does),
// "Submit" presses the intro's play button or the results' way on, the mouse wheel turns the zoom
// dial during the hunt (up zooms in), and the look axes (right stick) drag the view as a finger on
// the look area would. Fire, aim, reload, thermal and the steps are named buttons that the
// bindings hold directly.

#include "platform/object/GameObject.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace HX {
class GameplayUI;
class SliderDrag;
class StartCamera;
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
    engine::Ref<HX::StartCamera> intro;  // "Cancel" during the intro types the rest at once
    float wheelDegrees = 6.0f;           // dial degrees per wheel step
    float stickPixels = 900.0f;          // look drag in pixels per second at full deflection

    void Update() override;
    void LateUpdate() override;

  private:
    bool stickLook_ = false;  // the stick, not a finger, is dragging the view
};

// The rounds the rifle has left outside its clip, beside the clip count ("+12"), read from the
// rifle in hand each frame and written when they change.
class ReserveRounds : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> label;

    void Update() override;

  private:
    int shown_ = -1;
};

}  // namespace scenes::hud
