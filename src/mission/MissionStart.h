#pragma once
// A small briefing panel with a start button. Nothing in the mission flow opens it; Show does.

#include "mission/StartMessage.h"
#include "platform/object/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace HX {

class MissionStart : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> Detail;
    engine::Ref<engine::ui::Text> enemy;  // "05"
    engine::Ref<engine::ui::Text> time;   // "01 : 30"
    engine::Ref<engine::ui::Button> startButton;

    void Start() override;

    void Show(const StartMessage& message);
    void OnStartClick();

    // Minutes and seconds of a time in seconds, each "00", joined by " : " (90 -> "01 : 30").
    static std::string FormatTime(float seconds);
};

}  // namespace HX
